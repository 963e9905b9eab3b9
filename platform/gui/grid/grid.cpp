#include "platform/gui/grid/grid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/gui/grid/grid_parts.h"
#include "platform/gui/qtext.h"

namespace tarvo::gui {

QColor predefinedColour(int n) {
    switch (n) {
    case 0: return QColor(0, 0, 0);
    case 1: return QColor(0, 0, 128);
    case 2: return QColor(0, 128, 0);
    case 3: return QColor(0, 128, 128);
    case 4: return QColor(128, 0, 0);
    case 5: return QColor(128, 0, 128);
    case 6: return QColor(128, 128, 0);
    default: return QColor(255, 255, 255);
    }
}

Grid::Grid(QWidget* parent) : QTableView(parent) {
    model_ = new detail::GridModel(this);
    setModel(model_);
    delegate_ = new detail::GridDelegate(this);
    setItemDelegate(delegate_);

    setShowGrid(false);  // the delegate draws the cell lines in the grid's colour
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setTabKeyNavigation(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);  // a caption click never moves the record
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setFixedHeight(captionHeight_);
    horizontalHeader()->setMinimumSectionSize(16);

    frozenView_ = new detail::FrozenView(this);
    footer_ = new detail::FooterBar(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    frozenView_->horizontalHeader()->viewport()->installEventFilter(this);

    // A reset (a bulk change) loses the cell cursor; put it back on the
    // server's record, in the same column.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { keptColumn_ = currentIndex().isValid() ? currentIndex().column() : keptColumn_; });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { followServer(keptColumn_); });

    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenView_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozenView_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this](int lo, int hi) {
        frozenView_->verticalScrollBar()->setRange(lo, hi);
    });
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, footer_, [this] { footer_->update(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (c < frozen_ && frozenView_->columnWidth(c) != size) frozenView_->setColumnWidth(c, size);
        layoutParts();
        footer_->update();
    });
    connect(frozenView_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (c < frozen_ && columnWidth(c) != size) setColumnWidth(c, size);
    });
}

Grid::~Grid() {
    detach();
    // The frozen part and the footer call back into this grid as they go
    // (captions, sizes, the scroll range, the columns). Left to QWidget's
    // teardown of children they would go after this grid's members and read
    // freed memory, so they go first, while everything is whole.
    delete frozenView_;
    frozenView_ = nullptr;
    delete footer_;
    footer_ = nullptr;
}

// ---------------------------------------------------------------- server

void Grid::detach() {
    if (server_ && clientId_) server_->removeClient(clientId_);
    clientId_ = 0;
    if (server_) disconnect(server_, nullptr, this, nullptr);
    server_ = nullptr;
}

void Grid::use(ArrayServer* server) {
    commitEdit();
    detach();
    server_ = server;
    columns_.clear();
    if (server_) {
        clientId_ = server_->addClient([this](int code, const std::string& d) { return notify(code, d); });
        connect(server_, &QObject::destroyed, this, [this] {
            server_ = nullptr;
            clientId_ = 0;
            model_->attach();
        });
        for (const FieldDesc& f : server_->dbStruct()) columns_.push_back(fieldColumn(f.name));
    }
    model_->attach();
    recalculate();
    if (server_ && !server_->eof()) notify(notice::RecordChanged, {});
}

// ---------------------------------------------------------------- columns

GridColumn* Grid::column(int pos) {
    return (pos >= 1 && pos <= columnCount()) ? &columns_[static_cast<size_t>(pos - 1)] : nullptr;
}

const GridColumn* Grid::column(int pos) const {
    return (pos >= 1 && pos <= columnCount()) ? &columns_[static_cast<size_t>(pos - 1)] : nullptr;
}

int Grid::columnPos(std::string_view name) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string& n = columns_[i].name;
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

GridColumn* Grid::getOpenColumn(std::string_view name) { return column(columnPos(name)); }

GridColumn Grid::fieldColumn(std::string_view fieldName) const {
    GridColumn c;
    c.kind = GridColumn::Kind::Field;
    if (!server_) return c;
    c.field = server_->fieldPos(fieldName);
    c.name = c.field ? server_->fieldName(c.field) : std::string(fieldName);
    c.caption = c.name;
    switch (server_->fieldType(c.field)) {
    case 'N': c.alignment = Qt::AlignRight | Qt::AlignVCenter; break;
    case 'L': c.alignment = Qt::AlignCenter; break;
    default: c.alignment = Qt::AlignLeft | Qt::AlignVCenter; break;
    }
    return c;
}

void Grid::openColumn(GridColumn c, int pos) {
    commitEdit();
    const int cur = currentColumn();
    if (pos < 1 || pos > columnCount()) pos = columnCount() + 1;
    if (c.kind == GridColumn::Kind::Field && !c.field && server_) c.field = server_->fieldPos(c.name);
    columns_.insert(columns_.begin() + (pos - 1), std::move(c));
    model_->resetAll();
    recalculate();
    if (cur) setCurrentColumn(cur >= pos ? cur + 1 : cur);
}

void Grid::closeColumn(int pos) {
    if (!column(pos)) return;
    commitEdit();
    columns_.erase(columns_.begin() + (pos - 1));
    model_->resetAll();
    recalculate();
}

void Grid::closeAllColumns() {
    commitEdit();
    columns_.clear();
    model_->resetAll();
    recalculate();
}

void Grid::recalculate() {
    const int n = columnCount();
    if (n > 0) {
        emit model_->headerDataChanged(Qt::Horizontal, 0, n - 1);
        if (model_->rowCount() > 0)
            emit model_->dataChanged(model_->index(0, 0), model_->index(model_->rowCount() - 1, n - 1));
    }
    horizontalHeader()->setFixedHeight(captionHeight_);
    for (int c = 0; c < n; ++c) {
        const GridColumn& col = columns_[static_cast<size_t>(c)];
        horizontalHeader()->setSectionResizeMode(c, col.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        if (col.width >= 0) {
            setColumnWidth(c, col.width);
        } else {
            int content = sizeHintForColumn(c);
            // What is shown now does not tell the width of what is coming
            // where the user types (empty limit cells of a new ration) or
            // where there are no rows yet: the field's own width does, so a
            // value typed or added is read whole from the start, not only
            // after a solve or a reopening.
            const bool typedInto = editable_ && col.editable;
            if ((typedInto || model_->rowCount() == 0) && server_ && col.kind == GridColumn::Kind::Field &&
                col.field > 0 && col.field <= static_cast<int>(server_->dbStruct().size())) {
                const FieldDesc& f = server_->dbStruct()[static_cast<std::size_t>(col.field - 1)];
                const QChar widest = numberCell(c + 1) ? QLatin1Char('0') : QLatin1Char('n');
                if (f.type != 'L')
                    content = std::max(content, fontMetrics().horizontalAdvance(QString(std::min(f.length, 30), widest)));
            }
            const int caption = horizontalHeader()->sectionSizeHint(c);
            const QFontMetrics fm(footerStyle_.font ? *footerStyle_.font : horizontalHeader()->font());
            const int foot = col.footer.empty() ? 0 : fm.horizontalAdvance(toQ(col.footer)) + 12;
            setColumnWidth(c, std::max({content + 6, caption + 6, foot, 24}));
        }
    }
    syncFrozen();
    layoutParts();
    refresh();
}

// ---------------------------------------------------------------- look

void Grid::setFrozenColumns(int n) {
    frozen_ = std::max(0, n);
    syncFrozen();
    layoutParts();
    footer_->update();
}

void Grid::setCaptionHeight(int px) {
    captionHeight_ = std::max(0, px);
    horizontalHeader()->setFixedHeight(captionHeight_);
    syncFrozen();
    updateGeometries();
}

void Grid::setFooterHeight(int px) {
    footerHeight_ = std::max(0, px);
    updateGeometries();
    footer_->update();
}

void Grid::setCaptionStyle(const BandStyle& s) {
    captionStyle_ = s;
    horizontalHeader()->setDefaultAlignment(s.alignment);
    if (columnCount() > 0) emit model_->headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void Grid::setFooterStyle(const BandStyle& s) {
    footerStyle_ = s;
    footer_->update();
}

void Grid::setDataAlignment(Qt::Alignment a) {
    for (GridColumn& c : columns_) c.alignment = a;
    refresh();
}

void Grid::setGridLineColour(const QColor& c) {
    gridLine_ = c;
    refresh();
}

void Grid::addRowRule(ColourRule rule) {
    rowRules_.push_back(std::move(rule));
    refresh();
}

void Grid::clearRowRules() {
    rowRules_.clear();
    refresh();
}

void Grid::setFooter(int pos, const std::string& text) {
    if (GridColumn* c = column(pos)) {
        c->footer = text;
        footer_->update();
    }
}

std::string Grid::footer(int pos) const {
    const GridColumn* c = column(pos);
    return c ? c->footer : std::string();
}

Grid::CellLook Grid::cellLook(int recNo, int pos, bool withIcon) const {
    CellLook look;
    const GridColumn* c = column(pos);
    if (!c || !server_ || recNo < 1 || recNo > server_->recCount()) return look;
    const ArrayServer& s = *server_;
    switch (c->kind) {
    case GridColumn::Kind::Field:
        if (s.fieldType(c->field) == 'L') look.checked = s.logical(recNo, c->field);
        else look.text = ArrayServer::trimmed(s.get(recNo, c->field));
        break;
    case GridColumn::Kind::Expression:
        if (c->value) look.text = c->value(s, recNo);
        break;
    case GridColumn::Kind::Check: look.checked = c->checked.count(recNo) > 0; break;
    }
    look.hasIcon = withIcon && c->icon && !c->icon(s, recNo).isNull();
    look.textColour = c->textColour;
    auto apply = [&](const ColourRule& r) {
        if (!r.when || !r.when(s, recNo)) return;
        if (r.text) look.textColour = r.text;
        if (r.background) look.background = r.background;
    };
    for (const ColourRule& r : rowRules_) apply(r);
    for (const ColourRule& r : c->rules) apply(r);
    return look;
}

// ---------------------------------------------------------------- behaviour

void Grid::setEditable(bool on) {
    editable_ = on;
    setEditTriggers(on ? (AnyKeyPressed | DoubleClicked | EditKeyPressed) : NoEditTriggers);
    frozenView_->setEditTriggers(editTriggers());
}

void Grid::bindKey(int key, Qt::KeyboardModifiers mods, std::function<void()> command) {
    keys_[{key, static_cast<int>(mods)}] = std::move(command);
}

void Grid::unbindKey(int key, Qt::KeyboardModifiers mods) { keys_.erase({key, static_cast<int>(mods)}); }

bool Grid::allowEdit(const QModelIndex& index) const {
    if (!index.isValid() || !(model_->flags(index) & Qt::ItemIsEditable)) return false;
    const int rec = server_ ? server_->recordOfRow(index.row()) : 0;
    if (!rec) return false;
    return !mayEdit || mayEdit(rec, index.column() + 1);
}

bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opening = trigger != NoEditTriggers && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opening && state() != EditingState && !allowEdit(index)) return false;
    // A frozen cell is edited where it is seen: in the frozen part.
    if (opening && index.isValid() && index.column() < frozen_ && frozenView_->isVisible())
        return frozenView_->editCell(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

bool Grid::isEditing() const { return state() == EditingState || (frozenView_ && frozenView_->editing()); }

bool Grid::toggleable(int pos) const {
    const GridColumn* c = column(pos);
    if (!c) return false;
    if (c->kind == GridColumn::Kind::Check) return true;
    return c->kind == GridColumn::Kind::Field && c->editable && editable_ && server_ &&
           server_->fieldType(c->field) == 'L';
}

bool Grid::selectableColumn(int col) const {
    const GridColumn* c = column(col + 1);
    return c && c->selectable;
}

// ---------------------------------------------------------------- position

int Grid::currentRecNo() const {
    if (!server_) return 0;
    const QModelIndex i = currentIndex();
    if (i.isValid()) return server_->recordOfRow(i.row());
    return server_->eof() ? 0 : server_->recNo();
}

int Grid::currentColumn() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

QModelIndex Grid::indexOf(int recNo, int pos) const {
    if (!server_) return {};
    const int row = server_->rowOfRecord(recNo);
    if (row < 0 || row >= model_->rowCount() || pos < 1 || pos > columnCount()) return {};
    return model_->index(row, pos - 1);
}

void Grid::setCurrentColumn(int pos) {
    if (!column(pos)) return;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row < 0 && server_ && !server_->eof()) row = server_->rowOfRecord(server_->recNo());
    if (row < 0 && model_->rowCount() > 0) row = 0;
    if (row < 0) return;
    selectionModel()->setCurrentIndex(model_->index(row, pos - 1), QItemSelectionModel::ClearAndSelect);
}

bool Grid::gotoRecord(int recNo) { return server_ && server_->goTo(recNo); }

int Grid::rowNo() const {
    if (!server_ || server_->eof()) return 0;
    return server_->rowOfRecord(server_->recNo()) + 1;
}

int Grid::frozenWidth() const {
    int w = 0;
    const int n = std::min(frozen_, columnCount());
    for (int c = 0; c < n; ++c)
        if (!isColumnHidden(c)) w += columnWidth(c);
    return w;
}

Grid::Cell Grid::cellAt(QPoint p) const {
    Cell cell;
    const int fw = frozenWidth();
    int col = -1;
    if (frozen_ > 0 && p.x() >= 0 && p.x() < fw) col = frozenView_->columnAt(p.x());
    else if (p.x() >= fw) col = columnAt(p.x());
    cell.column = col >= 0 ? col + 1 : 0;
    const int dataBottom = viewport()->height() - footerHeight_;
    const int row = (p.y() >= 0 && p.y() < dataBottom) ? rowAt(p.y()) : -1;
    cell.row = row >= 0 ? row + 1 : 0;
    cell.recNo = (row >= 0 && server_) ? server_->recordOfRow(row) : 0;
    return cell;
}

QRect Grid::cellRect(int recNo, int pos) const {
    const QModelIndex i = indexOf(recNo, pos);
    if (!i.isValid()) return {};
    if (pos - 1 < frozen_ && frozenView_->isVisible()) return frozenView_->visualRect(i);
    return visualRect(i);
}

bool Grid::isActive() const {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == this || isAncestorOf(f));
}

bool Grid::deleteCurrent() {
    if (!server_ || server_->eof()) return false;
    commitEdit();
    const int rec = currentRecNo();
    if (rec && rec != server_->recNo()) server_->goTo(rec);
    return server_->deleteRecord();
}

bool Grid::commitEdit() {
    const QModelIndex i = currentIndex();
    auto finish = [&i](QAbstractItemView* v) {
        QWidget* ed = v->indexWidget(i);
        if (!ed) ed = v->findChild<QWidget*>(QStringLiteral("gridCellEditor"));
        if (!ed) return;
        QMetaObject::invokeMethod(v, "commitData", Q_ARG(QWidget*, ed));
        QMetaObject::invokeMethod(v, "closeEditor", Q_ARG(QWidget*, ed),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    };
    ++committing_;
    if (state() == EditingState) finish(this);
    if (frozenView_ && frozenView_->editing()) finish(frozenView_);
    --committing_;
    const bool refused = direct_.refused.recNo != 0;
    if (!committing_) tell(std::exchange(direct_, Telling{}));
    return !refused;
}

bool Grid::enterText(const QString& typed) {
    if (!server_ || isEditing()) return false;
    const QModelIndex at = currentIndex();
    if (!at.isValid() || !allowEdit(at)) return false;
    const int pos = at.column() + 1;
    const int rec = server_->recordOfRow(at.row());
    const GridColumn* c = column(pos);
    if (!rec || !c) return false;
    QString now = detail::cellEntry(typed);
    bool stored = false, refused = false;
    ++committing_;
    if (!c->choices.empty()) {
        // A drop-down takes only its own texts.
        const std::string wanted = ArrayServer::trimmed(fromQ(now));
        const auto choice = std::find_if(c->choices.begin(), c->choices.end(),
                                         [&](const std::string& t) { return ArrayServer::trimmed(t) == wanted; });
        if (choice == c->choices.end()) {
            afterCommit({{text::kIncompatibleEntryCaption,
                          std::string(text::kIncompatibleEntryText) +
                              "\r\n\r\nThis cell takes one of the texts of its list.",
                          ui::Icon::Error, ui::Buttons::Ok, window()}},
                        Cell{pos, 0, rec});
            refused = true;
        } else {
            now = toQ(*choice);
        }
    }
    if (refused) {
        stored = false;
    } else if (now == at.data(Qt::EditRole).toString()) {
        stored = true;  // nothing changes, as an editor left unchanged
    } else {
        stored = detail::commitEntry(*this, rec, pos, now, c->choices.empty() ? typed : now);
    }
    --committing_;
    if (!committing_) tell(std::exchange(direct_, Telling{}));
    return stored;
}

bool Grid::pasteClipboard() {
    const QString text = QGuiApplication::clipboard()->text();
    return !text.isEmpty() && enterText(text);
}

bool Grid::finishEdit() {
    if (!commitEdit()) return false;
    if (committing_) return true;
    Telling held = std::exchange(queued_, Telling{});
    const bool refused = held.refused.recNo != 0;
    tell(std::move(held));
    return !refused;
}

void Grid::afterCommit(std::vector<ui::Message> notes, Cell refused) {
    Telling& t = committing_ ? direct_ : queued_;
    for (ui::Message& m : notes) {
        QPointer<QWidget> owner(static_cast<QWidget*>(m.owner));
        t.notes.push_back({std::move(m), owner});
    }
    if (refused.recNo) t.refused = refused;
    if (committing_ || tellQueued_ || (t.notes.empty() && !t.refused.recNo)) return;
    tellQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        tellQueued_ = false;
        tell(std::exchange(queued_, Telling{}));
    });
}

void Grid::tell(Telling t) {
    const Cell& refused = t.refused;
    if (refused.recNo && server_ && refused.recNo <= server_->recCount() && column(refused.column)) {
        const QModelIndex at = indexOf(refused.recNo, refused.column);
        if (at.isValid()) setCurrentIndex(at);
        setFocus(Qt::OtherFocusReason);
    }
    const QPointer<Grid> self(this);
    for (HeldNote& n : t.notes) {
        n.message.owner = n.owner.data();
        ui::current().message(n.message);
        if (!self) return;
    }
    // The box gives the focus back to its window's last field; the refused
    // cell keeps it.
    if (refused.recNo && !t.notes.empty()) setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- check marks

bool Grid::isChecked(int pos, int recNo) const {
    if (!recNo) recNo = currentRecNo();
    const GridColumn* c = column(pos);
    if (!c || !recNo) return false;
    if (c->kind == GridColumn::Kind::Check) return c->checked.count(recNo) > 0;
    return server_ && c->kind == GridColumn::Kind::Field && server_->logical(recNo, c->field);
}

int Grid::checkedCount(int pos) const {
    const GridColumn* c = column(pos);
    if (!c) return 0;
    if (c->kind == GridColumn::Kind::Check) return static_cast<int>(c->checked.size());
    int n = 0;
    if (server_ && c->kind == GridColumn::Kind::Field)
        for (int r = 1; r <= server_->recCount(); ++r) n += server_->logical(r, c->field) ? 1 : 0;
    return n;
}

void Grid::check(int pos, int recNo) {
    if (!recNo) recNo = currentRecNo();
    if (!recNo || isChecked(pos, recNo)) return;
    toggleCheck(pos, recNo);
}

void Grid::uncheck(int pos, int recNo) {
    if (!recNo) recNo = currentRecNo();
    if (!recNo || !isChecked(pos, recNo)) return;
    toggleCheck(pos, recNo);
}

void Grid::uncheckAll(int pos) {
    GridColumn* c = column(pos);
    if (!c) return;
    if (c->kind == GridColumn::Kind::Check) {
        c->checked.clear();
        refresh();
        return;
    }
    if (server_ && c->kind == GridColumn::Kind::Field)
        for (int r = 1; r <= server_->recCount(); ++r)
            if (server_->logical(r, c->field)) server_->put(r, c->field, "F");
}

bool Grid::toggleCheck(int pos, int recNo) {
    if (!recNo) recNo = currentRecNo();
    GridColumn* c = column(pos);
    if (!c || !server_ || recNo < 1 || recNo > server_->recCount()) return false;
    if (c->kind == GridColumn::Kind::Check) {
        if (!c->checked.erase(recNo)) c->checked.insert(recNo);
        const int row = server_->rowOfRecord(recNo);
        if (row >= 0) model_->cellChanged(row, pos - 1);
        return true;
    }
    if (c->kind == GridColumn::Kind::Field && server_->fieldType(c->field) == 'L')
        return server_->put(recNo, c->field, server_->logical(recNo, c->field) ? "F" : "T");
    return false;
}

std::optional<text::NumberSign> Grid::numberCell(int pos) const {
    const GridColumn* c = column(pos);
    if (!c || c->kind != GridColumn::Kind::Field) return std::nullopt;
    if (c->number) return c->number;
    if (server_ && server_->fieldType(c->field) == 'N') return text::NumberSign::Signed;
    return std::nullopt;
}

std::optional<int> Grid::keptDecimals(int recNo, int pos) const {
    const GridColumn* c = column(pos);
    if (!c) return std::nullopt;
    if (c->decimals) return c->decimals(recNo);
    if (server_ && server_->fieldType(c->field) == 'N')
        return server_->dbStruct()[static_cast<std::size_t>(c->field - 1)].decimals;
    return std::nullopt;
}

std::optional<std::string> Grid::numberRefusal(int recNo, int pos, const std::string& typed) const {
    const std::optional<text::NumberSign> sign = numberCell(pos);
    if (!sign) return std::nullopt;
    const std::optional<std::string> text = text::numberEntry(typed, *sign);
    if (!text) return text::entryRefusal(typed, *sign);
    const std::optional<int> kept = keptDecimals(recNo, pos);
    if (!kept) return std::nullopt;
    // More decimals than the cell keeps, or a number wider than its field
    // there, would be stored cut, rounded or blank.
    const GridColumn* c = column(pos);
    const int width = server_ ? server_->dbStruct()[static_cast<std::size_t>(c->field - 1)].length : 0;
    return text::fieldRefusal(*text, width, *kept);
}

std::string Grid::numberTaken(int recNo, int pos, const std::string& typed) const {
    const std::optional<text::NumberSign> sign = numberCell(pos);
    const std::optional<std::string> text = sign ? text::numberEntry(typed, *sign) : std::nullopt;
    if (!text) return std::string();
    const std::optional<int> kept = keptDecimals(recNo, pos);
    return kept ? text::numberAt(*text, *kept) : *text;
}

bool Grid::userToggle(int pos, int recNo) {
    const GridColumn* c = column(pos);
    if (!c || !server_ || recNo < 1 || recNo > server_->recCount()) return false;
    if (c->kind != GridColumn::Kind::Field) return toggleCheck(pos, recNo);
    // The window's veto, check and follow-up hold for a flipped mark as they
    // do for typed text; otherwise a click could change a row it locks.
    if (mayEdit && !mayEdit(recNo, pos)) return false;
    std::string text = server_->logical(recNo, c->field) ? "F" : "T";
    if (validateEdit && !validateEdit(recNo, pos, text)) return false;
    if (!server_->put(recNo, c->field, text)) return false;
    if (afterEdit) afterEdit(recNo, pos);
    return true;
}

// ---------------------------------------------------------------- updates

void Grid::suspendUpdate() {
    if (updateSuspend_++ == 0) setUpdatesEnabled(false);
}

void Grid::restoreUpdate() {
    if (updateSuspend_ == 0) return;
    if (--updateSuspend_ == 0) {
        setUpdatesEnabled(true);
        refresh();
    }
}

void Grid::refresh() {
    viewport()->update();
    if (!frozenView_) return;
    horizontalHeader()->viewport()->update();
    frozenView_->viewport()->update();
    frozenView_->horizontalHeader()->viewport()->update();
    footer_->update();
}

// ---------------------------------------------------------------- events

bool Grid::notify(int code, const std::string&) {
    switch (code) {
    case notice::IntentToMove:
        // A value still in the editor belongs to the record being left.
        commitEdit();
        return true;
    case notice::RecordChanged:
    case notice::GoTop:
    case notice::GoBottom:
    case notice::Appended:
    case notice::DataChanged:
        if (!syncing_) followServer(currentIndex().isValid() ? currentIndex().column() : -1);
        break;
    default: break;
    }
    refresh();
    return true;
}

void Grid::followServer(int col) {
    if (!server_ || server_->eof()) return;
    const int row = server_->rowOfRecord(server_->recNo());
    if (row < 0 || row >= model_->rowCount()) return;
    if (col < 0 || col >= columnCount() || !selectableColumn(col)) {
        col = -1;
        for (int c = 0; c < columnCount() && col < 0; ++c)
            if (selectableColumn(c)) col = c;
    }
    if (col < 0) return;
    const QModelIndex at = model_->index(row, col);
    if (at == currentIndex()) return;
    syncing_ = true;
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void Grid::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    mouseButtonDown(e);
}

void Grid::mouseButtonDown(QMouseEvent* e) {
    if (!e || e->button() != Qt::LeftButton || !checkToggle_) return;
    const Cell c = cellAt(e->position().toPoint());
    if (c.row > 0 && c.column > 0 && toggleable(c.column)) userToggle(c.column, c.recNo);
}

void Grid::keyPressEvent(QKeyEvent* e) { keyDown(e); }

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        for (QHeaderView* header : {horizontalHeader(), frozenView_->horizontalHeader()}) {
            if (watched != header->viewport() || me->button() != Qt::LeftButton) continue;
            const int section = header->logicalIndexAt(me->position().toPoint());
            if (section >= 0) emit captionClicked(section + 1);
        }
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::keyDown(QKeyEvent* e) {
    const int mods = static_cast<int>(e->modifiers() & ~Qt::KeypadModifier);
    const auto it = keys_.find({e->key(), mods});
    if (it != keys_.end() && it->second) {
        commitEdit();
        it->second();
        e->accept();
        return;
    }
    // A paste onto the selected cell, by the window's own road when it has
    // one; an open editor pastes on its own.
    if (e->matches(QKeySequence::Paste) && !isEditing()) {
        if (paste) paste();
        else pasteClipboard();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Space && mods == Qt::NoModifier && checkToggle_ && toggleable(currentColumn())) {
        userToggle(currentColumn(), currentRecNo());
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!frozenView_) return;  // still being built
    frozenView_->viewport()->update();
    if (syncing_ || !current.isValid()) return;
    if (!selectableColumn(current.column())) {
        // The cell cursor never rests on an unselectable column.
        int col = (previous.isValid() && selectableColumn(previous.column())) ? previous.column() : -1;
        for (int d = 1; col < 0 && d < columnCount(); ++d) {
            if (selectableColumn(current.column() + d)) col = current.column() + d;
            else if (current.column() - d >= 0 && selectableColumn(current.column() - d)) col = current.column() - d;
        }
        if (col >= 0) {
            syncing_ = true;
            selectionModel()->setCurrentIndex(model_->index(current.row(), col), QItemSelectionModel::ClearAndSelect);
            syncing_ = false;
        }
    }
    if (server_) {
        const int rec = server_->recordOfRow(current.row());
        if (rec && (rec != server_->recNo() || server_->eof())) {
            syncing_ = true;
            server_->goTo(rec);
            syncing_ = false;
        }
    }
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers mods) {
    const QModelIndex cur = currentIndex();
    QModelIndex next = QTableView::moveCursor(action, mods);
    int step = 0;
    switch (action) {
    case MoveLeft:
    case MovePrevious:
    case MoveEnd: step = -1; break;
    case MoveRight:
    case MoveNext:
    case MoveHome: step = 1; break;
    default: break;
    }
    for (int guard = columnCount(); next.isValid() && !selectableColumn(next.column()) && guard > 0; --guard) {
        if (step == 0) break;
        const int col = next.column() + step;
        if (col < 0 || col >= columnCount()) return cur;
        next = model_->index(next.row(), col);
    }
    return next;
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    if (index.column() < frozen_) {
        // A frozen cell is always in sight sideways: scroll only up or down.
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
    } else {
        QTableView::scrollTo(index, hint);
        const int fw = frozenWidth();
        const QRect r = visualRect(index);
        if (frozen_ > 0 && r.left() < fw)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (fw - r.left()));
    }
    if (footerHeight_ > 0) {
        const QRect r = visualRect(index);
        const int limit = viewport()->height() - footerHeight_;
        if (r.bottom() >= limit) verticalScrollBar()->setValue(verticalScrollBar()->value() + r.bottom() - limit + 1);
    }
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    layoutParts();
}

void Grid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Rows follow the font; the frozen part follows the grid.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
        syncFrozen();
    }
}

void Grid::updateGeometries() {
    const int kept = verticalScrollBar()->value();
    QTableView::updateGeometries();
    if (footerHeight_ > 0) {
        // The footer covers the bottom of the data area; let the last rows
        // scroll up above it.
        const int content = verticalHeader()->length();
        const int room = viewport()->height() - footerHeight_;
        verticalScrollBar()->setRange(0, std::max(0, content - room));
        verticalScrollBar()->setPageStep(std::max(1, room));
        // The base clamped the position to its own range, which knows
        // nothing of the footer: the last rows would slip under it.
        verticalScrollBar()->setValue(std::min(kept, verticalScrollBar()->maximum()));
    }
    layoutParts();
}

void Grid::syncFrozen() {
    if (frozen_ > 0 && columnCount() > 0) {
        frozenView_->follow();
        frozenView_->show();
    } else {
        frozenView_->hide();
    }
}

void Grid::layoutParts() {
    if (!frozenView_ || !footer_) return;
    const QRect vg = viewport()->geometry();
    if (frozenView_->isVisible() || (frozen_ > 0 && columnCount() > 0)) {
        frozenView_->setGeometry(vg.left(), vg.top() - horizontalHeader()->height(), frozenWidth(),
                                 vg.height() + horizontalHeader()->height());
        frozenView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    }
    if (footerHeight_ > 0) {
        footer_->setGeometry(vg.left(), vg.bottom() + 1 - footerHeight_, vg.width(), footerHeight_);
        footer_->show();
        footer_->raise();
    } else {
        footer_->hide();
    }
}

QTableView* Grid::frozenView() const { return frozenView_; }
QWidget* Grid::footerBar() const { return footer_; }
QAbstractItemModel* Grid::gridModel() const { return model_; }

}  // namespace tarvo::gui
