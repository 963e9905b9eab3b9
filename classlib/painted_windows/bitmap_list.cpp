/*
 * Draws and manages a list whose rows each carry only a node ID, while the node data lives in a
 * vector kept in ascending ID order. Lookups from a row go through its item data and TREESEEK to
 * the node. Lookups from an ID to a row scan the rows, since rows can be inserted anywhere. The
 * delegate paints each row from its node, choosing the highlight from the focus flag and
 * NACTIVEINDEX, which the focus and current-row handlers keep up to date. REMOVENODE raises
 * removing_ around taking an item out, so the caret move this causes does not change the active
 * row.
 */
#include "classlib/painted_windows/bitmap_list.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "platform/gui/qtext.h"

namespace tarvo::classlib {

namespace {

constexpr int IdRole = Qt::UserRole;

// Halves rounded toward minus infinity, so a 32 x 32 icon on a smaller cell
// sits at the same offset whatever the sign.
int floorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

// A binary search over 1-based positions, so 0 can mean not found. It relies on the nodes being
// sorted by ID, which ADDNODE keeps by always appending a larger ID. An empty vector gives high 0
// and answers 0 at once.
int TREESEEK(const std::vector<BitmapListNode>& nodes, std::int32_t id) {
    int low = 1;
    int high = int(nodes.size());
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const std::int32_t here = nodes[std::size_t(middle - 1)].id;
        if (here == id) return middle;
        if (here < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;
}

bool DRAWCENTERTEXT(QPainter* p, const QString& text, QRect rect) {
    // Measuring in a zero-height rectangle of the same width gives the wrapped block's real
    // height.
    const QRect measured = p->boundingRect(QRect(rect.left(), rect.top(), rect.width(), 0), Qt::AlignLeft, text);
    QRect draw = rect;
    // Only the top moves. A negative shift puts it above the rectangle: a 30-pixel block in a
    // 16-pixel row gives shift -14 and a top 7 pixels higher.
    const int shift = rect.height() - measured.height();
    draw.setTop(rect.top() + floorHalf(shift));
    p->drawText(draw, Qt::AlignLeft | Qt::AlignTop, text);
    return true;
}

// ---- delegate --------------------------------------------------------------

BitmapListDelegate::BitmapListDelegate(BITMAPLISTBOX* list) : QStyledItemDelegate(list), list_(list) {}

QSize BitmapListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row is NBITMAPHEIGHT tall, its text included; the width falls back to the image cell
    // when the view offers none.
    return {option.rect.width() > 0 ? option.rect.width() : list_->NBITMAPWIDTH, list_->NBITMAPHEIGHT};
}

void BitmapListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const BitmapListNode* node = list_->nodeOfRow(index.row());
    if (!node) return;
    bool highlighted = false;
    bool frame = false;
    if (list_->hasInputFocus()) {
        // With the focus, the caret row is the one the user is on.
        const bool current = index.row() == list_->currentRow();
        highlighted = current;
        frame = current;
    } else {
        // Without it, the active row stays marked.
        highlighted = index.row() == list_->NACTIVEINDEX;
    }
    // save and restore keep pen changes made by DRAWITEMTEXT or an override from reaching the next
    // row.
    p->save();
    DRAWITEMTEXT(p, option.rect, *node, highlighted, frame);
    p->restore();
}

void BitmapListDelegate::DRAWITEMTEXT(QPainter* p, QRect rect, const BitmapListNode& node, bool highlighted,
                                      bool focusFrame) const {
    const QPalette& pal = list_->palette();
    const QColor fill = pal.color(highlighted ? QPalette::Highlight : QPalette::Base);
    const QColor ink = pal.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
    p->fillRect(rect, fill);
    QRect textRect = rect;
    // The text starts two pixels right of the image cell.
    textRect.setLeft(rect.left() + list_->NBITMAPWIDTH + 2);
    p->setPen(ink);
    if (list_->MULTILINE) {
        QString text = gui::toQ(node.text);
        text.replace(QLatin1Char(';'), QLatin1Char('\n'));
        DRAWCENTERTEXT(p, text, textRect);
    } else {
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, gui::toQ(node.text));
    }
    if (focusFrame) {
        QStyleOptionFocusRect o;
        o.initFrom(list_);
        o.rect = rect;
        o.backgroundColor = fill;
        list_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, p, list_);
    }
    // The image goes last, over the fill and the focus frame.
    DRAWBITMAP(p, rect, node);
}

void BitmapListDelegate::DRAWBITMAP(QPainter* p, QRect rect, const BitmapListNode& node) const {
    const int w = list_->NBITMAPWIDTH;
    const int h = list_->NBITMAPHEIGHT;
    const QPoint corner = rect.topLeft();
    switch (node.kind) {
    case NodeBitmap:
        // Only the top-left NBITMAPWIDTH by NBITMAPHEIGHT of the bitmap is drawn; a larger one is
        // cropped, not scaled.
        if (!node.bitmap.isNull()) p->drawPixmap(corner, node.bitmap, QRect(0, 0, w, h));
        break;
    case NodeIcon:
        if (!node.icon.isNull())
            node.icon.paint(p, QRect(corner.x() + floorHalf(w - 32), corner.y() + floorHalf(h - 32), 32, 32));
        break;
    case NodeBitmapFile: {
        // Read at every drawing: the file may change while the list shows it.
        const QPixmap file(gui::pathToQ(node.filePath));
        if (!file.isNull()) p->drawPixmap(corner, file, QRect(0, 0, w, h));
        break;
    }
    default:
        break;
    }
}

// ---- list ------------------------------------------------------------------

BITMAPLISTBOX::BITMAPLISTBOX(QWidget* owner) : QListWidget(owner) {
    // The delegate is parented to the list, so the list owns it.
    setItemDelegate(new BitmapListDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A focused row that the user selects becomes the active one.
    // The caret that the list itself moves while a row goes is no choice of
    // the user's: a removal leaves the active index as it was.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // currentRowChanged sends -1 when no row is current, so negative rows are ignored.
        if (focus_ && !removing_ && row >= 0) NACTIVEINDEX = row;
    });
}

std::int32_t BITMAPLISTBOX::ADDNODE(const std::string& text, const Value& value, const QPixmap& bitmap,
                                    const QIcon& icon, int kind, const paths::Path& filePath,
                                    std::optional<int> row) {
    // When the list is full, nothing is created and lastId_ does not advance.
    if (nodes_.size() >= std::size_t(MaxNodes)) return 0;
    // lastId_ starts at 1, so the first node gets 2, and each later node gets an ID larger than
    // any in the vector.
    const std::int32_t id = ++lastId_;
    nodes_.push_back(BitmapListNode{id, text, value, bitmap, icon, kind, filePath});
    auto* item = new QListWidgetItem;
    item->setData(IdRole, id);
    // An out-of-range row is clamped, so a large row appends.
    if (row)
        insertItem(std::clamp(*row, 0, count()), item);
    else
        addItem(item);
    return id;
}

BITMAPLISTBOX& BITMAPLISTBOX::REMOVENODE(std::optional<std::int32_t> id) {
    // With no active row the target is -1, which matches no row and no node, so nothing is
    // removed, though BONDELETE is still asked when the list is not empty.
    const std::int32_t target = id ? *id : GETACTIVEID();
    if (EMPTY()) return *this;
    if (BONDELETE && BONDELETE(*this)) return *this;
    const int row = rowOfId(target);
    if (row >= 0) {
        // The flag is restored rather than cleared, so a nested removal leaves the outer call's
        // guard in place.
        const bool wasRemoving = removing_;
        removing_ = true;
        delete takeItem(row);
        removing_ = wasRemoving;
    }
    // An unknown ID makes TREESEEK answer 0, which skips the erase.
    if (const int pos = TREESEEK(nodes_, target)) nodes_.erase(nodes_.begin() + (pos - 1));
    return *this;
}

BITMAPLISTBOX& BITMAPLISTBOX::LISTCLEAR() {
    // lastId_ is kept, so IDs handed out before the clear stay unique after it.
    nodes_.clear();
    clear();
    return *this;
}

std::int32_t BITMAPLISTBOX::GETACTIVEID() const {
    // item answers null for a row out of range, negative ones included, which gives -1.
    const QListWidgetItem* it = item(NACTIVEINDEX);
    return it ? it->data(IdRole).toInt() : -1;
}

const BitmapListNode* BITMAPLISTBOX::nodeOfRow(int row) const {
    const QListWidgetItem* it = item(row);
    if (!it) return nullptr;
    // Rows hold IDs, not positions, so a node is still found after nodes before it were erased.
    const int pos = TREESEEK(nodes_, it->data(IdRole).toInt());
    return pos ? &nodes_[std::size_t(pos - 1)] : nullptr;
}

BitmapListNode* BITMAPLISTBOX::nodeOfId(std::int32_t id) {
    const int pos = TREESEEK(nodes_, id);
    return pos ? &nodes_[std::size_t(pos - 1)] : nullptr;
}

int BITMAPLISTBOX::rowOfId(std::int32_t id) const {
    // Rows may have been inserted anywhere, so their order need not follow the IDs, and only a
    // full scan finds one.
    for (int r = 0; r < count(); ++r)
        if (item(r)->data(IdRole).toInt() == id) return r;
    return -1;
}

Value BITMAPLISTBOX::valueOfRow(int row) const {
    const BitmapListNode* n = nodeOfRow(row);
    return n ? n->value : Value(std::string());
}

Value BITMAPLISTBOX::GETACTIVEVALUE() const { return valueOfRow(NACTIVEINDEX); }

BITMAPLISTBOX& BITMAPLISTBOX::SETACTIVETEXT(const std::string& text) {
    // Only the node changes; nothing here repaints, and REFRESH does.
    if (BitmapListNode* n = nodeOfId(GETACTIVEID())) n->text = text;
    return *this;
}

BITMAPLISTBOX& BITMAPLISTBOX::SETACTIVEVALUE(const Value& value) {
    if (BitmapListNode* n = nodeOfId(GETACTIVEID())) n->value = value;
    return *this;
}

std::int32_t BITMAPLISTBOX::GETDROPPEDID() const {
    // Read the same way as GETACTIVEID, from NDROPINDEX instead.
    const QListWidgetItem* it = item(NDROPINDEX);
    return it ? it->data(IdRole).toInt() : -1;
}

Value BITMAPLISTBOX::GETDROPPEDVALUE() const { return valueOfRow(NDROPINDEX); }

BITMAPLISTBOX& BITMAPLISTBOX::REDRAW(bool on) {
    setUpdatesEnabled(on);
    return *this;
}

BITMAPLISTBOX& BITMAPLISTBOX::REFRESH() {
    viewport()->update();
    return *this;
}

bool BITMAPLISTBOX::TVKEYDOWN(QKeyEvent* e) {
    // With no current row the caret counts as row 0.
    const int caret = currentRow() < 0 ? 0 : currentRow();
    switch (e->key()) {
    case Qt::Key_Down:
        // Down past the last row and Up at row 0 still answer true, so the base class does not act
        // on them either.
        if (caret + 1 < count()) {
            setCurrentRow(caret + 1);
            scrollToItem(item(caret + 1), QAbstractItemView::EnsureVisible);
        }
        return true;
    case Qt::Key_Up:
        if (caret != 0) setCurrentRow(caret - 1);
        return true;
    case Qt::Key_Delete:
        // Delete removes the active node, which moving the caret while the list has the focus also
        // sets.
        REMOVENODE();
        return true;
    default:
        return false;
    }
}

void BITMAPLISTBOX::keyPressEvent(QKeyEvent* e) {
    if (!TVKEYDOWN(e)) QListWidget::keyPressEvent(e);
}

void BITMAPLISTBOX::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    // The base class handles the click first; the callback then gets the value of the current
    // row's node, and it is skipped without a node or a callback.
    if (const BitmapListNode* n = nodeOfRow(currentRow()); n && BONMOUSEDBLCLK) BONMOUSEDBLCLK(*this, n->value);
}

void BITMAPLISTBOX::focusInEvent(QFocusEvent* e) {
    // focus_ is set before the base handler, so a current-row change that handler makes already
    // counts as the user's choice. The repaint switches the highlight from the active row to the
    // caret row.
    focus_ = true;
    QListWidget::focusInEvent(e);
    viewport()->update();
}

void BITMAPLISTBOX::focusOutEvent(QFocusEvent* e) {
    // focus_ is cleared first; the repaint brings back the active row's highlight.
    focus_ = false;
    QListWidget::focusOutEvent(e);
    viewport()->update();
}

}  // namespace tarvo::classlib
