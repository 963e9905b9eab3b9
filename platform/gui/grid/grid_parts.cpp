#include "platform/gui/grid/grid_parts.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "platform/gui/grid/grid.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"

namespace tarvo::gui::detail {

namespace {

QString captionText(const std::string& caption) {
    QString s = toQ(caption);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

// ================================================================ HeldNotes

ui::Answer HeldNotes::message(const ui::Message& m) {
    if (m.buttons != ui::Buttons::Ok) return next_.message(m);
    held_.push_back(m);
    return ui::Answer::Ok;
}

// ================================================================ GridModel

GridModel::GridModel(Grid* grid) : QAbstractTableModel(grid), grid_(grid) {}

void GridModel::attach() {
    for (const auto& c : links_) disconnect(c);
    links_.clear();
    ArrayServer* s = grid_->server();
    if (s) {
        links_ << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        links_ << connect(s, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        links_ << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this,
                          [this](const QModelIndex&, int a, int b) { beginInsertRows({}, a, b); });
        links_ << connect(s, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        links_ << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                          [this](const QModelIndex&, int a, int b) { beginRemoveRows({}, a, b); });
        links_ << connect(s, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        // Computed columns may depend on any field: a changed record repaints
        // its whole row.
        links_ << connect(s, &QAbstractItemModel::dataChanged, this,
                          [this](const QModelIndex& tl, const QModelIndex& br) {
                              if (columnCount() > 0)
                                  emit dataChanged(index(tl.row(), 0), index(br.row(), columnCount() - 1));
                          });
    }
    resetAll();
}

void GridModel::resetAll() {
    beginResetModel();
    endResetModel();
}

void GridModel::cellChanged(int row, int col) {
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !grid_->server()) return 0;
    return static_cast<int>(grid_->server()->order().size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_->columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const ArrayServer* s = grid_->server();
    const GridColumn* c = grid_->column(index.column() + 1);
    if (!s || !c) return {};
    const int rec = s->recordOfRow(index.row());
    if (!rec) return {};
    switch (role) {
    case Qt::DisplayRole: {
        const Grid::CellLook look = grid_->cellLook(rec, index.column() + 1, false);
        if (look.checked) return {};
        return toQ(look.text);
    }
    case Qt::EditRole:
        if (c->kind == GridColumn::Kind::Field) return toQ(ArrayServer::trimmed(s->get(rec, c->field)));
        return {};
    case Qt::CheckStateRole: {
        const Grid::CellLook look = grid_->cellLook(rec, index.column() + 1, false);
        if (!look.checked) return {};
        return *look.checked ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::DecorationRole:
        if (c->icon) {
            const QIcon icon = c->icon(*s, rec);
            if (!icon.isNull()) return icon;
        }
        return {};
    case Qt::ForegroundRole: {
        const auto col = grid_->cellLook(rec, index.column() + 1, false).textColour;
        return col ? QVariant(QBrush(*col)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const auto col = grid_->cellLook(rec, index.column() + 1, false).background;
        return col ? QVariant(QBrush(*col)) : QVariant();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(c->alignment);
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ArrayServer* s = grid_->server();
    const GridColumn* c = grid_->column(index.column() + 1);
    if (!s || !c || c->kind != GridColumn::Kind::Field || role != Qt::EditRole) return false;
    const int rec = s->recordOfRow(index.row());
    return rec && s->put(rec, c->field, fromQ(value.toString()));
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Vertical) {
        if (role == Qt::DisplayRole && grid_->server()) return grid_->server()->recordOfRow(section);
        return {};
    }
    const GridColumn* c = grid_->column(section + 1);
    if (!c) return {};
    const BandStyle& st = grid_->captionStyle();
    switch (role) {
    case Qt::DisplayRole: return captionText(c->caption);
    case Qt::ToolTipRole: return c->tooltip.empty() ? QVariant() : QVariant(toQ(c->tooltip));
    case Qt::DecorationRole: return c->captionIcon.isNull() ? QVariant() : QVariant(c->captionIcon);
    case Qt::FontRole: return st.font ? QVariant(*st.font) : QVariant();
    case Qt::ForegroundRole: return st.text ? QVariant(QBrush(*st.text)) : QVariant();
    case Qt::BackgroundRole: return st.background ? QVariant(QBrush(*st.background)) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(c->captionAlignment ? *c->captionAlignment : st.alignment);
    default: return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    const GridColumn* c = grid_->column(index.column() + 1);
    if (!index.isValid() || !c) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (c->selectable) f |= Qt::ItemIsSelectable;
    const ArrayServer* s = grid_->server();
    // A column whose field the server lacks has nothing to store into.
    if (grid_->isEditable() && c->editable && c->kind == GridColumn::Kind::Field && s && s->fieldPos(c->field) &&
        s->fieldType(c->field) != 'L')
        f |= Qt::ItemIsEditable;
    return f;
}

// ================================================================ GridDelegate

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QVariant checkState = index.data(Qt::CheckStateRole);
    const GridColumn* c = grid_->column(index.column() + 1);
    const bool iconCell = c && c->icon;
    if (checkState.isValid() || iconCell) {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QIcon icon = opt.icon;
        opt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                          QStyleOptionViewItem::HasDisplay);
        opt.text.clear();
        opt.icon = QIcon();
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        if (checkState.isValid()) {
            QStyleOptionViewItem box(option);
            const int iw = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, w);
            const int ih = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, w);
            box.rect = QRect(option.rect.center().x() - iw / 2, option.rect.center().y() - ih / 2, iw, ih);
            box.state = QStyle::State_Enabled |
                        (checkState.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, p, w);
        }
        if (!icon.isNull()) {
            const int side = std::min(16, option.rect.height() - 2);
            const QRect r(option.rect.center().x() - side / 2, option.rect.center().y() - side / 2, side, side);
            icon.paint(p, r, Qt::AlignCenter);
        }
    } else {
        QStyledItemDelegate::paint(p, option, index);
    }
    // Cell lines on the right and at the bottom of every cell.
    p->save();
    p->setPen(grid_->gridLineColour());
    const QRect r = option.rect;
    p->drawLine(r.topRight(), r.bottomRight());
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->restore();
}

namespace {

QString withoutSurroundingBlanks(const QString& text) {
    return toQ(ArrayServer::trimmed(fromQ(text)));
}

// The drop-down editor of a column with choices.
QComboBox* choiceEditor(QWidget* parent, const GridColumn& c) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("gridCellEditor"));
    box->setEditable(false);
    for (const std::string& choice : c.choices) box->addItem(toQ(choice));
    // A choice picked from the list is taken at once, as a typed text is
    // taken on Enter; only the view that opened the editor is told (the
    // frozen part shares the delegate).
    QObject::connect(box, &QComboBox::activated, box, [box] {
        for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, box));
                return;
            }
    });
    return box;
}

}  // namespace

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (const GridColumn* c = grid_->column(index.column() + 1);
        c && c->kind == GridColumn::Kind::Field && !c->choices.empty())
        return choiceEditor(parent, *c);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("gridCellEditor"));
    e->setFrame(false);
    if (const GridColumn* c = grid_->column(index.column() + 1)) e->setAlignment(c->alignment);
    // Typing in a text cell stops at the field's width; a longer paste is
    // kept whole, for the commit to refuse naming the width (a length limit
    // of the editor would cut it). A number cell takes a paste uncut too.
    if (!grid_->numberCell(index.column() + 1)) stopTypingAtWidth(e, textCellWidth(*grid_, index.column() + 1));
    // The typing filter sees every change the user makes; its own rewrite
    // goes through setText, which does not come back here.
    connect(e, &QLineEdit::textEdited, e, [g = grid_, e](const QString& text) {
        if (!g->editFilter) return;
        const QString kept = toQ(g->editFilter(fromQ(text)));
        if (kept != text) {
            e->setText(kept);
            e->setSelection(kept.size(), 0);
            e->setCursorPosition(kept.size());
        }
    });
    return e;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QString text = withoutSurroundingBlanks(index.data(Qt::EditRole).toString());
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
        box->setProperty("gridOriginal", text);
        return;
    }
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e) return;
    const QString text = index.data(Qt::EditRole).toString();
    e->setText(text);
    e->setProperty("gridOriginal", text);
    e->selectAll();
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* e = qobject_cast<QLineEdit*>(editor);
    auto* box = qobject_cast<QComboBox*>(editor);
    ArrayServer* s = grid_->server();
    const GridColumn* c = grid_->column(index.column() + 1);
    if ((!e && !box) || !s || !c || c->kind != GridColumn::Kind::Field) return;
    if (box && box->currentIndex() < 0) return;  // nothing chosen
    // One trailing line end is a pasted cell's own end (text::withoutCellEnd).
    const QString now =
        e ? QString::fromStdString(std::string(text::withoutCellEnd(e->text().toStdString()))) : box->currentText();
    if (now == editor->property("gridOriginal").toString()) return;  // nothing changed
    editor->setProperty("gridOriginal", now);  // a second commit of the same text does nothing
    const int rec = s->recordOfRow(index.row());
    if (!rec) return;
    commitEntry(*grid_, rec, index.column() + 1, now, e ? e->text() : now);
}

int textCellWidth(const Grid& grid, int pos) {
    const ArrayServer* s = grid.server();
    const GridColumn* c = grid.column(pos);
    if (!s || !c || c->kind != GridColumn::Kind::Field) return 0;
    const auto& fields = s->dbStruct();
    return c->field >= 1 && c->field <= static_cast<int>(fields.size()) ? fields[static_cast<size_t>(c->field - 1)].length
                                                                        : 0;
}

QString cellEntry(const QString& typed) {
    return QString::fromStdString(std::string(text::withoutCellEnd(typed.toStdString())));
}

bool commitEntry(Grid& grid, int rec, int pos, const QString& now, const QString& typed) {
    ArrayServer* s = grid.server();
    const GridColumn* c = grid.column(pos);
    if (!s || !c || c->kind != GridColumn::Kind::Field) return false;
    std::string text = fromQ(now);
    bool stored = false;
    std::vector<ui::Message> notes;
    // A number cell speaks of numbers; any other cell is a one-line name
    // whose letters a table must keep: the server keeps 1254 text, and a
    // letter it has no byte for would be stored as '?', another value than
    // the one typed; a line break would be stored where the cell shows none.
    // A name longer than its field, pasted into the editor or onto the
    // selected cell, is refused naming the width, never cut to it.
    const int width = grid.numberCell(pos) ? 0 : textCellWidth(grid, pos);
    // A number is judged on the text as typed or pasted (its one cell end
    // and all): "7.75\n\n" is two cells, not 7.75.
    const std::optional<std::string> numberRefusal = grid.numberRefusal(rec, pos, fromQ(typed));
    if (numberRefusal) {
        notes.push_back({text::kIncompatibleEntryCaption, *numberRefusal, ui::Icon::Error, ui::Buttons::Ok,
                         grid.window()});
    } else if (const auto refusal = paths::tableNameRefusal(now.toStdString(), "entry", width)) {
        notes.push_back({"Error...", *refusal, ui::Icon::Error, ui::Buttons::Ok, grid.window()});
    } else {
        // A number is read once: what the reader took is what the window
        // stores, written with the cell's decimals.
        if (grid.numberCell(pos)) {
            const std::string number = grid.numberTaken(rec, pos, fromQ(typed));
            if (!number.empty()) text = number;
        }
        HeldNotes held;
        stored = (!grid.validateEdit || grid.validateEdit(rec, pos, text)) && s->put(rec, c->field, text);
        if (stored && grid.afterEdit) grid.afterEdit(rec, pos);
        notes = held.take();
    }
    grid.afterCommit(std::move(notes), stored ? Grid::Cell{} : Grid::Cell{pos, 0, rec});
    return stored;
}

// ================================================================ FrozenView

FrozenView::FrozenView(Grid* grid) : QTableView(grid), grid_(grid) {
    setObjectName(QStringLiteral("frozenColumns"));
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    hide();
}

void FrozenView::follow() {
    if (model() != grid_->model()) {
        setModel(grid_->model());
        setSelectionModel(grid_->selectionModel());
        // A delegate of its own: one shared with the grid would announce
        // this view's edits to the grid too, which then refuses an editor it
        // did not open (and says so on every edit).
        if (!delegate_) delegate_ = new GridDelegate(grid_);
        setItemDelegate(delegate_);
    }
    setSelectionBehavior(grid_->selectionBehavior());
    setSelectionMode(grid_->selectionMode());
    setEditTriggers(grid_->editTriggers());
    setPalette(grid_->palette());
    setFont(grid_->font());
    verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->defaultSectionSize());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(grid_->horizontalHeader()->height());
    const int n = grid_->columnCount();
    for (int c = 0; c < n; ++c) {
        setColumnHidden(c, c >= grid_->frozenColumns());
        if (c < grid_->frozenColumns()) setColumnWidth(c, grid_->columnWidth(c));
    }
    updateGeometries();
}

void FrozenView::updateGeometries() {
    QScrollBar* mine = verticalScrollBar();
    QScrollBar* theirs = grid_->verticalScrollBar();
    // The base clamps this part to a range without the footer's room, and
    // the clamp would drag the grid along; the grid's position stands.
    const int kept = theirs->value();
    QTableView::updateGeometries();
    theirs->setValue(kept);
    // The rows scroll with the grid, whose range also makes room for the footer.
    mine->setRange(theirs->minimum(), theirs->maximum());
    mine->setValue(theirs->value());
    horizontalScrollBar()->setValue(0);
}

void FrozenView::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    grid_->setFocus(Qt::MouseFocusReason);
    const QPointF at = grid_->viewport()->mapFromGlobal(viewport()->mapToGlobal(e->position()));
    QMouseEvent mapped(e->type(), at, e->globalPosition(), e->button(), e->buttons(), e->modifiers());
    grid_->mouseButtonDown(&mapped);
}

void FrozenView::contextMenuEvent(QContextMenuEvent* e) {
    // The frozen columns (code, name) are where a user points at a row: the
    // request goes to the grid as if made on its own cells, so the window's
    // menu opens here too, at the same place.
    const QPoint at = grid_->viewport()->mapFromGlobal(viewport()->mapToGlobal(e->pos()));
    QContextMenuEvent mapped(e->reason(), at, e->globalPos(), e->modifiers());
    QApplication::sendEvent(grid_->viewport(), &mapped);
    e->setAccepted(mapped.isAccepted());
}

void FrozenView::focusInEvent(QFocusEvent* e) {
    // Keys always go to the grid, also when an editor here closes.
    QTableView::focusInEvent(e);
    grid_->setFocus(e->reason());
}

void FrozenView::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    // A firmer line marks where the frozen part ends.
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::Dark));
    const int x = viewport()->width() - 1;
    p.drawLine(x, 0, x, viewport()->height());
}

bool FrozenView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Only a trigger that would open an editor asks the window's veto: the
    // view is told of every current-cell change too, and a veto that speaks
    // (a reserved cell) must not speak when the user merely moves onto it.
    const bool opening = trigger != NoEditTriggers && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opening && !grid_->allowEdit(index)) return false;
    return QTableView::edit(index, trigger, event);
}

void FrozenView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Only the grid scrolls; the frozen part follows it.
    if (index.isValid()) grid_->scrollTo(index, hint);
}

// ================================================================ FooterBar

FooterBar::FooterBar(Grid* grid) : QWidget(grid), grid_(grid) {
    setObjectName(QStringLiteral("gridFooter"));
    hide();
}

void FooterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const BandStyle& st = grid_->footerStyle();
    QStyle* style = grid_->style();
    QFont font = st.font ? *st.font : grid_->horizontalHeader()->font();
    p.setFont(font);

    auto section = [&](const QRect& r, const QString& text) {
        QStyleOptionHeader opt;
        opt.initFrom(grid_->horizontalHeader());
        opt.rect = r;
        opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        opt.orientation = Qt::Horizontal;
        opt.position = QStyleOptionHeader::Middle;
        opt.textAlignment = st.alignment;
        opt.text = text;
        opt.fontMetrics = QFontMetrics(font);
        if (st.background) {
            opt.palette.setBrush(QPalette::Button, *st.background);
            opt.palette.setBrush(QPalette::Window, *st.background);
        }
        if (st.text) {
            opt.palette.setBrush(QPalette::ButtonText, *st.text);
            opt.palette.setBrush(QPalette::WindowText, *st.text);
        }
        style->drawControl(QStyle::CE_HeaderSection, &opt, &p, grid_);
        opt.rect = r.adjusted(4, 0, -4, 0);
        style->drawControl(QStyle::CE_HeaderLabel, &opt, &p, grid_);
    };

    const int n = grid_->columnCount();
    const int frozen = std::min(grid_->frozenColumns(), n);
    const int fw = grid_->frozenWidth();
    int right = 0;
    // Scrolling columns first, clipped to the right of the frozen part.
    p.save();
    p.setClipRect(QRect(fw, 0, width() - fw, height()));
    for (int c = frozen; c < n; ++c) {
        if (grid_->isColumnHidden(c)) continue;
        const QRect r(grid_->columnViewportPosition(c), 0, grid_->columnWidth(c), height());
        section(r, toQ(grid_->columns_[static_cast<size_t>(c)].footer));
        right = std::max(right, r.right() + 1);
    }
    p.restore();
    int x = 0;
    for (int c = 0; c < frozen; ++c) {
        const QRect r(x, 0, grid_->columnWidth(c), height());
        section(r, toQ(grid_->columns_[static_cast<size_t>(c)].footer));
        x += r.width();
    }
    right = std::max(right, x);
    if (right < width()) section(QRect(right, 0, width() - right, height()), QString());
}

}  // namespace tarvo::gui::detail
