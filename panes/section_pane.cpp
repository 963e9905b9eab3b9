/*
 * Shows one problem section as an editable grid driven by a PaneDescriptor. It copies the
 * section's rows from the model and builds an ArrayServer over them. It dresses the columns and
 * wires edit hooks, and it writes the edited copy back into the model on request. Typing, paste,
 * cut and delete all pass through the rules' entry checks, then set changed_ and call the host's
 * BASDURUM. POSTINIT is the single rebuild path (take rows, build server, dress columns, wire
 * hooks, set footers). It runs at set-up, after a refused write-back, on a retake and after a
 * solve. Focus and the context menu keep the host's active pane on this pane.
 */
#include "panes/section_pane.h"

#include "panes/context_menus.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "panes/cell_clipboard.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"
#include "panes/pane_host.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "shell/menu_tables.h"

namespace tarvo::panes {

namespace {

// Grid cell 1 is the code formatted as a number, and the texts follow in order; toModelRow
// reverses this.
gui::Row toGridRow(const ModelRow& r) {
    gui::Row out;
    out.reserve(static_cast<std::size_t>(r.cellCount()));
    out.push_back(gui::ArrayServer::formatNumber(static_cast<double>(r.code), 3, 0));
    for (const std::string& t : r.texts) out.push_back(t);
    return out;
}

// An empty grid row gives a default ModelRow. The code is read back through numberValue and
// truncated to long.
ModelRow toModelRow(const gui::Row& r) {
    ModelRow out;
    if (r.empty()) return out;
    out.code = static_cast<long>(gui::ArrayServer::numberValue(r[0]));
    out.texts.assign(r.begin() + 1, r.end());
    return out;
}

// Joins GAPRM entries 2 and 3 (0-based), trimmed, with "/". A missing entry reads as empty, so a
// short list gives just "/".
std::string unitText() {
    const auto& prm = model().GAPRM.get();
    const std::string currency = prm.size() > 2 ? trimBlanks(prm[2]) : "";
    const std::string weight = prm.size() > 3 ? trimBlanks(prm[3]) : "";
    return currency + "/" + weight;
}

// Only the first "{unit}" in a caption is replaced.
std::string withUnit(std::string caption) {
    const std::string mark = "{unit}";
    const auto at = caption.find(mark);
    if (at != std::string::npos) caption.replace(at, mark.size(), unitText());
    return caption;
}

std::string total(double v) { return trimBlanks(fittedNumberText(v, 3)); }

}  // namespace

// Without a command window the pane itself receives its commands and messages.
SectionPane::SectionPane(const PaneDescriptor& descriptor, PaneHost* host, QWidget* parent, QWidget* commandWindow)
    : QWidget(parent), d_(descriptor), host_(host), commandWindow_(commandWindow ? commandWindow : this) {
    setObjectName(QString::fromStdString(d_.name) + "_PANE");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The descriptor's grid factory wins; otherwise a YM_BBROWSER is used.
    grid_ = d_.makeGrid ? d_.makeGrid(this) : new YM_BBROWSER(this);
    grid_->setObjectName("BROWSER");
    layout->addWidget(grid_);
    if (d_.contextMenu) {
        context_ = new TableContextMenu(commandWindow_, *d_.contextMenu);
        grid_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) {
                    // The menu's commands act on this pane, whichever grid
                    // had the focus before the click.
                    if (host_) host_->setActivePane(this);
                    context_->popup(grid_->viewport()->mapToGlobal(p));
                });
        bindContextKeys();
    }
    // Focus entering the grid or any child of it, such as its cell editor, makes this the active
    // pane. The connection is bound to this pane, so it ends with it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && host_ && (now == grid_ || grid_->isAncestorOf(now))) host_->setActivePane(this);
    });
}

// The grid's hooks capture this pane, so they are cleared here. The host's active pointer is also
// reset, so activePane falls back to the first pane.
SectionPane::~SectionPane() {
    // The menu is parented to the command window, not to the pane, so it is deleted here; data()
    // is null if it went first.
    delete context_.data();
    if (grid_) {
        grid_->mayEdit = nullptr;
        grid_->validateEdit = nullptr;
        grid_->afterEdit = nullptr;
        grid_->paste = nullptr;
    }
    if (host_ && host_->activePane() == this) host_->setActivePane(nullptr);
}

// Keys come from the descriptor, or else from the menu's clipboard entries. An entry with an
// unparsable key or no menu method is skipped, and only the first chord of a sequence is bound.
// Each bound key is recorded so eventFilter can claim it.
void SectionPane::bindContextKeys() {
    const std::vector<shell::AcceleratorEntry> keys =
        d_.contextKeys ? *d_.contextKeys : clipboardKeysOf(*d_.contextMenu);
    for (const shell::AcceleratorEntry& k : keys) {
        const QKeySequence seq(QString::fromStdString(k.key));
        const QString method = shell::methodOf(*d_.contextMenu, k.id);
        if (seq.isEmpty() || method.isEmpty()) continue;
        const QKeyCombination key = seq[0];
        grid_->bindKey(key.key(), key.keyboardModifiers(), [this, method] {
            if (commandWindow_) shell::runOnWindow(commandWindow_, method);
        });
        contextKeys_.push_back(key);
    }
    grid_->installEventFilter(this);
}

bool SectionPane::eventFilter(QObject* watched, QEvent* event) {
    // The main window may bind the same keys to its own items (Ctrl+X is
    // its Exit); on the grid the pane's keys win.
    if (watched == grid_ && event->type() == QEvent::ShortcutOverride) {
        const auto* e = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked, so a keypad key matches the same binding as its
        // main-keyboard twin.
        const QKeyCombination pressed(e->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(e->key()));
        if (std::find(contextKeys_.begin(), contextKeys_.end(), pressed) != contextKeys_.end()) {
            // Accepting ShortcutOverride delivers the key to the grid as a key press instead of
            // firing the window's shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- rows

void SectionPane::takeRows() {
    // The descriptor's row source wins. For stock-locked panes the stock view is rebuilt to match
    // the row order: by names when SORTYMGIR reports a sort, otherwise as a plain copy. inStock
    // indexes this view by record number, so it must follow every retake.
    ProblemModel& m = model();
    if (d_.rowsFromModel) {
        taken_ = d_.rowsFromModel();
        return;
    }
    taken_ = rules::sectionRows(d_.section).get();
    if (!d_.stockLock) return;
    if (d_.sortRows && rules::SORTYMGIR(taken_, m.GNSOLCOUNT, d_.sortBySavedShare && m.GLYMSAVED))
        m.GAYMSTOKVIEW.assign(rules::stockViewOf(taken_, m.GAYMNAMES.get(), m.GAYMSTOK.get()));
    else
        m.GAYMSTOKVIEW.assign(m.GAYMSTOK.get());
}

// Reads every field of each non-deleted record, in record order; hidden deleted records are
// skipped.
std::vector<ModelRow> SectionPane::rows() const {
    std::vector<ModelRow> out;
    if (!server_) return out;
    for (int rec = 1; rec <= server_->recCount(); ++rec) {
        if (server_->isDeleted(rec)) continue;
        gui::Row r;
        for (int f = 1; f <= server_->fieldCount(); ++f) r.push_back(server_->get(rec, f));
        out.push_back(toModelRow(r));
    }
    return out;
}

bool SectionPane::appendRow(const ModelRow& row) { return server_ && server_->appendRow(toGridRow(row)); }

// Appends only the model rows past the grid's current count, each with up to three tries. For
// example, a grid of 4 with 6 model rows appends rows 5 and 6. A failure does not stop the loop;
// the result is false if any row failed.
bool SectionPane::appendRowsPastGrid(const std::vector<ModelRow>& sectionRows) {
    bool failed = false;
    for (std::size_t i = static_cast<std::size_t>(rowCount()); i < sectionRows.size(); ++i) {
        bool added = false;
        for (int attempt = 0; attempt < 3 && !added; ++attempt) added = appendRow(sectionRows[i]);
        failed = failed || !added;
    }
    return !failed;
}

// The pane is written back first and then rebuilt from the model, so the grid shows what the model
// holds before the warning. The descriptor's text wins over the default.
void SectionPane::retakeAfterShortAdd(const std::string& defaultText, QWidget* owner) {
    SONKONT2();
    POSTINIT();
    const std::string& text = descriptor().addFailedText.empty() ? defaultText : descriptor().addFailedText;
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

int SectionPane::rowCount() const { return server_ ? server_->recCount() : 0; }

std::string SectionPane::cell(int recNo, int cellNo) const {
    return server_ ? server_->get(recNo, cellNo) : std::string();
}

void SectionPane::setCell(int recNo, int cellNo, const std::string& text) {
    if (server_) server_->put(recNo, cellNo, text);
}

// ---------------------------------------------------------------- set-up

void SectionPane::POSTINIT(bool afterSolve) {
    // building_ makes GIRDEG leave changed_ alone during the rebuild. With afterSolve true, the
    // caller has already filled taken_.
    building_ = true;
    if (!afterSolve) takeRows();
    buildServer();
    dressColumns();
    wireHooks();
    updateFooters();
    grid_->recalculate();
    // startColumn is a cell number, mapped here to its grid position.
    if (d_.startColumn > 0) grid_->setCurrentColumn(gridColumnOfCell(d_.startColumn));
    grid_->refresh();
    building_ = false;
}

void SectionPane::buildServer() {
    std::vector<gui::FieldDesc> fields;
    for (const PaneColumn& c : d_.columns) fields.push_back({c.field, c.type, c.width, 0});
    std::vector<gui::Row> rows;
    rows.reserve(taken_.size());
    for (const ModelRow& r : taken_) rows.push_back(toGridRow(r));
    // The grid switches to the fresh server before the old one is released through deleteLater.
    // Records marked deleted are hidden from view.
    auto* fresh = new gui::ArrayServer(fields, std::move(rows), this);
    fresh->setHideDeleted(true);
    grid_->use(fresh);
    if (server_) server_->deleteLater();
    server_ = fresh;
    server_->goTop();
}

void SectionPane::dressColumns() {
    grid_->setFrozenColumns(d_.frozenColumns);
    grid_->setEditable(true);
    grid_->setCaptionHeight(32);
    // A pane without totals (the nutrient panes), or one that asks for none,
    // shows no footer band.
    const bool footers = d_.footers && std::any_of(d_.columns.begin(), d_.columns.end(),
                                     [](const PaneColumn& c) { return c.footer != FooterKind::None; });
    grid_->setFooterHeight(footers ? 18 : 0);
    grid_->setGridLineColour(QColor(190, 190, 190));
    QFont bold("Arial", 8);
    bold.setBold(true);
    grid_->setCaptionStyle({bold, gui::predefinedColour(0), gui::predefinedColour(3), Qt::AlignCenter});
    grid_->setFooterStyle({bold, gui::predefinedColour(0), gui::predefinedColour(3), Qt::AlignRight | Qt::AlignVCenter});
    grid_->setDataAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->clearRowRules();
    // Out-of-stock rows get a colour rule. Odd records are striped with stripeColour, or grey when
    // it is negative.
    if (d_.stockLock)
        grid_->addRowRule({[this](const gui::ArrayServer&, int rec) { return !inStock(rec); },
                           gui::predefinedColour(3), std::nullopt});
    grid_->addRowRule({[](const gui::ArrayServer&, int rec) { return rec % 2 > 0; }, std::nullopt,
                       d_.stripeColour >= 0 ? gui::predefinedColour(d_.stripeColour) : QColor(128, 128, 128)});

    for (const PaneColumn& c : d_.columns) {
        gui::GridColumn* col = grid_->getOpenColumn(c.field);
        if (!col) continue;
        col->caption = withUnit(c.caption);
        col->tooltip = c.tooltip;
        col->editable = editableRole(c.role);
        // Every value cell is a number cell: the grid refuses what it cannot
        // take whole, by the sign rule the section's rules store it with.
        if (col->editable)
            col->number = c.role == ColumnRole::Content && d_.limits.normaliser == rules::Normaliser::Signed
                              ? text::NumberSign::Signed
                              : text::NumberSign::Unsigned;
        // "# " is only a placeholder; updateFooters fills the totals in.
        col->footer = c.footer == FooterKind::None ? "" : "# ";
        if (c.role == ColumnRole::Name && !d_.leadColumnsSelectable) col->selectable = false;
        switch (c.role) {
            case ColumnRole::Code:
                col->alignment = Qt::AlignCenter;
                col->selectable = false;
                col->width = 40;
                break;
            case ColumnRole::Name:
            case ColumnRole::Text:
                col->alignment = Qt::AlignLeft | Qt::AlignVCenter;
                col->captionAlignment = Qt::AlignCenter;
                if (c.role == ColumnRole::Name && d_.nameInInputColour) col->textColour = gui::predefinedColour(1);
                break;
            case ColumnRole::Price:
            case ColumnRole::Fixed:
            case ColumnRole::Lower:
            case ColumnRole::Upper:
                col->textColour = gui::predefinedColour(1);
                break;
            // A result cell whose trimmed text starts with '*' gets colour 4.
            case ColumnRole::Result: {
                const int field = c.cell;
                col->rules.push_back({[field](const gui::ArrayServer& s, int rec) {
                                          const std::string t = trimBlanks(s.get(rec, field));
                                          return !t.empty() && t[0] == '*';
                                      },
                                      gui::predefinedColour(4), std::nullopt});
                break;
            }
            case ColumnRole::OtherResult:
            case ColumnRole::Content: break;
        }
    }

    // The icon column is added once; a rebuild finds the label already open and skips it.
    if (d_.iconColumnAt > 0 && grid_->columnPos(d_.iconLabel) == 0) {
        gui::GridColumn icon;
        icon.kind = gui::GridColumn::Kind::Expression;
        icon.name = d_.iconLabel;
        icon.tooltip = "Orientation";
        icon.selectable = false;
        icon.resizable = false;
        icon.editable = false;
        icon.alignment = Qt::AlignCenter;
        icon.footer = footers ? "# " : "";
        icon.captionIcon = gui::loadIcon("URTDETAY", 16, 16);
        icon.icon = [this](const gui::ArrayServer& s, int rec) -> QIcon {
            // Reads the Result cell, the cell after it and the three limit cells. GETPIX picks
            // Down, Up or None from these, the solve count and the solve state.
            const int sol = d_.cellOf(ColumnRole::Result);
            const rules::IconCells cells{s.get(rec, sol), s.get(rec, sol + 1), s.get(rec, d_.cellOf(ColumnRole::Fixed)),
                                         s.get(rec, d_.cellOf(ColumnRole::Lower)),
                                         s.get(rec, d_.cellOf(ColumnRole::Upper))};
            const ProblemModel& m = model();
            switch (rules::GETPIX(rules::iconRule(d_.section), cells, m.GNSOLCOUNT, m.GCSOLSTATE)) {
                case rules::ResultIcon::Down: return gui::loadIcon("ASOK", 16, 16);
                case rules::ResultIcon::Up: return gui::loadIcon("YUKOK", 16, 16);
                case rules::ResultIcon::None: break;
            }
            return QIcon();
        };
        grid_->openColumn(icon, d_.iconColumnAt);
    }
}

// The current and saved totals need at least one solve, and the previous ones need two. For
// example, with GNSOLCOUNT 1 a PreviousTotal footer stays "# ", or becomes empty under
// emptyUnsolvedTotals. Columns the grid does not show are skipped.
void SectionPane::updateFooters() {
    const ProblemModel& m = model();
    for (const PaneColumn& c : d_.columns) {
        const int pos = grid_->columnPos(c.field);
        if (pos == 0) continue;
        std::string text = c.footer == FooterKind::None ? "" : "# ";
        bool unsolved = false;  // a total whose solve has not come yet
        switch (c.footer) {
            case FooterKind::SolutionTotal:
                if (m.GNSOLCOUNT >= 1) text += total(m.GFTOTAL);
                else unsolved = true;
                break;
            case FooterKind::PreviousTotal:
                if (m.GNSOLCOUNT >= 2) text += total(m.GFPREVTOTAL);
                else unsolved = true;
                break;
            case FooterKind::PreviousDifference:
                // The difference goes through MROUND with 3 before it is formatted.
                if (m.GNSOLCOUNT >= 2) text += total(MROUND(m.GFTOTAL - m.GFPREVTOTAL, 3));
                else unsolved = true;
                break;
            case FooterKind::SavedTotal:
                if (m.GNSOLCOUNT >= 1) text += total(m.GFSAVEDTOTAL);
                else unsolved = true;
                break;
            case FooterKind::SavedDifference:
                if (m.GNSOLCOUNT >= 1) text += total(MROUND(m.GFTOTAL - m.GFSAVEDTOTAL, 3));
                else unsolved = true;
                break;
            default: break;
        }
        if (unsolved && d_.emptyUnsolvedTotals) text.clear();
        grid_->setFooter(pos, text);
    }
}

// ---------------------------------------------------------------- editing

int SectionPane::cellOfGridColumn(int pos) const {
    const gui::GridColumn* col = grid_->column(pos);
    if (!col || col->kind != gui::GridColumn::Kind::Field) return 0;
    const PaneColumn* c = d_.columnOfField(col->name);
    return c ? c->cell : 0;
}

int SectionPane::gridColumnOfCell(int cellNo) const {
    const PaneColumn* c = d_.columnOfCell(cellNo);
    return c ? grid_->columnPos(c->field) : 0;
}

// An unknown column reads as Text, which editableRole rejects.
ColumnRole SectionPane::roleOfGridColumn(int pos) const {
    const PaneColumn* c = d_.columnOfCell(cellOfGridColumn(pos));
    return c ? c->role : ColumnRole::Text;
}

bool SectionPane::editableRole(ColumnRole r) const {
    return r == ColumnRole::Price || r == ColumnRole::Fixed || r == ColumnRole::Lower || r == ColumnRole::Upper ||
           r == ColumnRole::Content;
}

// An unlocked pane is always in stock. Records outside the view also count as in stock: with a
// view of 3, record 5 gives true.
bool SectionPane::inStock(int recNo) const {
    if (!d_.stockLock) return true;
    const auto& view = model().GAYMSTOKVIEW.get();
    return recNo < 1 || static_cast<std::size_t>(recNo) > view.size() || view[static_cast<std::size_t>(recNo - 1)];
}

// A Fixed cell is locked only in rows whose trimmed cell-2 name is listed in fixedLockedRows.
bool SectionPane::fixedLocked(int recNo, int pos) const {
    if (recNo == 0 || roleOfGridColumn(pos) != ColumnRole::Fixed) return false;
    const std::string name = trimBlanks(cell(recNo, 2));
    return std::find(d_.fixedLockedRows.begin(), d_.fixedLockedRows.end(), name) != d_.fixedLockedRows.end();
}

// An empty text refuses silently.
void SectionPane::lockedMessage(const std::string& text) {
    if (text.empty()) return;
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, commandWindow_.data()});
}

// An empty text falls back to the descriptor's clipboard lock text.
bool SectionPane::clipboardRefused(const std::string& text) {
    if (!fixedLocked(grid_->currentRecNo(), grid_->currentColumn())) return false;
    lockedMessage(text.empty() ? d_.fixedLockedClipText : text);
    return true;
}

// The per-record function wins, then the per-name one; without either the default is 4.
int SectionPane::decimalsOf(int recNo) const {
    if (d_.recordDecimals) return d_.recordDecimals(recNo);
    return d_.rowDecimals ? d_.rowDecimals(trimBlanks(cell(recNo, 2))) : 4;
}

rules::LimitCells SectionPane::limitCells(int recNo) const {
    return {cell(recNo, d_.cellOf(ColumnRole::Fixed)), cell(recNo, d_.cellOf(ColumnRole::Lower)),
            cell(recNo, d_.cellOf(ColumnRole::Upper))};
}

namespace {
rules::CellRole ruleRole(ColumnRole r) {
    switch (r) {
        case ColumnRole::Price: return rules::CellRole::Price;
        case ColumnRole::Fixed: return rules::CellRole::Fixed;
        case ColumnRole::Lower: return rules::CellRole::Lower;
        case ColumnRole::Upper: return rules::CellRole::Upper;
        case ColumnRole::Content: return rules::CellRole::Content;
        default: return rules::CellRole::Other;
    }
}
}  // namespace

// The limit cells the rules asked to empty are blanked and any tone sounds before the message. The
// caller then stores the entered text only when o.store holds.
void SectionPane::applyOutcome(int recNo, const rules::CellOutcome& o, ColumnRole role) {
    const std::string blank = blankNumberText();
    if (o.emptyFixed) setCell(recNo, d_.cellOf(ColumnRole::Fixed), blank);
    if (o.emptyLower) setCell(recNo, d_.cellOf(ColumnRole::Lower), blank);
    if (o.emptyUpper) setCell(recNo, d_.cellOf(ColumnRole::Upper), blank);
    if (o.tone) ERRBEEP();
    showMessage(o, role);
}

void SectionPane::showMessage(const rules::CellOutcome& o, ColumnRole role) {
    ui::Owner owner = commandWindow_.data();
    switch (o.message) {
        case rules::LimitMessage::FixedFirst:
            ui::current().message({rules::kFixedFirstCaption, rules::kFixedFirstText, ui::Icon::Information,
                                   ui::Buttons::Ok, owner});
            break;
        case rules::LimitMessage::Incompatible: {
            // The class's own wording of a refused upper limit, typed or
            // pasted, where no reason beyond it is said; the limit the entry
            // met is named under it, so the user knows which to change.
            const bool ownWords = role == ColumnRole::Upper && !d_.upperIncompatibleText.empty() &&
                                  (o.refusal.empty() || o.refusal == rules::kIncompatibleText);
            // For example, a refused upper limit with no reason of its own, or with the rules'
            // default reason, and a descriptor text set, shows the descriptor text. Otherwise the
            // rules' refusal or their default is shown.
            std::string text = ownWords           ? d_.upperIncompatibleText
                               : o.refusal.empty() ? std::string(rules::kIncompatibleText)
                                                   : o.refusal;
            if (!o.otherLimit.empty()) text += "\r\n\r\n" + o.otherLimit;
            ERRMESS(owner, std::string(rules::kIncompatibleCaption), text);
            break;
        }
        case rules::LimitMessage::Decimals:
        case rules::LimitMessage::Width:
            ERRMESS(owner, std::string(rules::kIncompatibleCaption), o.refusal);
            break;
        case rules::LimitMessage::None: break;
    }
}

// Runs on every POSTINIT and replaces the grid's previous hooks.
void SectionPane::wireHooks() {
    grid_->mayEdit = [this](int rec, int pos) {
        if (!inStock(rec)) return false;
        if (roleOfGridColumn(pos) != ColumnRole::Fixed) return true;
        // A reserved row's fixed value (WEIGHT) is not the user's to type.
        if (!fixedLocked(rec, pos)) return true;
        // One key press may ask the grid's views more than once; the
        // refusal is said once for it.
        if (!lockedSaid_) {
            lockedSaid_ = true;
            lockedMessage(d_.fixedLockedEditText);
            // The zero-delay timer clears the flag once the event loop resumes, after the current
            // key press is handled.
            QTimer::singleShot(0, this, [this] { lockedSaid_ = false; });
        }
        return false;
    };
    grid_->validateEdit = [this](int rec, int pos, std::string& text) {
        const ColumnRole role = roleOfGridColumn(pos);
        const rules::CellOutcome o =
            rules::typedEntry(d_.limits, ruleRole(role), text, limitCells(rec), decimalsOf(rec));
        // The grid holds the message and says it after its commit; a
        // refused limit leaves the cell and the row's other limit as they
        // were.
        applyOutcome(rec, o, role);
        // A refused value changed nothing: the copy is as it was.
        if (!o.store) return false;
        changed_ = true;
        // The grid stores the rules' normalised text, not the typed text.
        text = o.text;
        if (o.priceTyped && onPriceTyped) onPriceTyped();
        return true;
    };
    grid_->afterEdit = [this](int, int pos) {
        // Only a committed edit in a value column puts the state button back.
        if (editableRole(roleOfGridColumn(pos)) && host_) host_->BASDURUM();
    };
    grid_->bindKey(Qt::Key_Delete, Qt::NoModifier, [this] { FDELETE(); });
    // The paste keys take the road of the menus, the toolbar and the
    // context menu.
    grid_->paste = [this] {
        // A paste from the keys goes through the command window's PASTE, so that window's checks
        // apply. A pane that is its own command window pastes directly.
        if (commandWindow_ && commandWindow_ != this) shell::runOnWindow(commandWindow_, "PASTE");
        else PASTE();
    };
}

// ---------------------------------------------------------------- clipboard

void SectionPane::COPY() {
    // Copying needs a value column and a current record.
    if (!server_ || !editableRole(roleOfGridColumn(grid_->currentColumn()))) return;
    const int rec = grid_->currentRecNo();
    if (rec == 0) return;
    copyCell(cell(rec, cellOfGridColumn(grid_->currentColumn())));
}

void SectionPane::CUT() {
    if (!server_ || !editableRole(roleOfGridColumn(grid_->currentColumn()))) return;
    if (clipboardRefused()) return;
    const int rec = grid_->currentRecNo();
    if (rec == 0) return;
    const int cellNo = cellOfGridColumn(grid_->currentColumn());
    copyCell(cell(rec, cellNo));
    // Cut leaves blank number text, not an empty string.
    setCell(rec, cellNo, blankNumberText());
    changed_ = true;
    grid_->refresh();
    if (host_) host_->BASDURUM();
}

void SectionPane::FDELETE() {
    if (!server_ || !editableRole(roleOfGridColumn(grid_->currentColumn()))) return;
    // Delete has its own lock message.
    if (clipboardRefused(d_.fixedLockedDeleteText)) return;
    const int rec = grid_->currentRecNo();
    if (rec == 0) return;
    setCell(rec, cellOfGridColumn(grid_->currentColumn()), blankNumberText());
    changed_ = true;
    grid_->refresh();
    if (host_) host_->BASDURUM();
}

void SectionPane::CLEAR() { FDELETE(); }

void SectionPane::PASTE() {
    if (!server_) return;
    const ColumnRole role = roleOfGridColumn(grid_->currentColumn());
    if (!editableRole(role)) return;
    // The locked cell is refused before the clipboard is looked at.
    if (clipboardRefused(d_.fixedLockedPasteText)) return;
    // A value still in the cell editor is settled first, by the road every
    // command from outside the grid's keys takes: the paste would otherwise
    // be written over by it, or the editor's refusal lost.
    if (!grid_->finishEdit()) return;
    const int rec = grid_->currentRecNo();
    if (rec == 0) return;
    // The program's copy and another program's text take one road, as a
    // typed text: read by the one number reader, with the cell's decimals.
    const std::optional<std::string> pasted = textToPaste();
    if (!pasted) {
        sayNothingToPaste(this);
        return;
    }
    const rules::CellOutcome o =
        rules::pastedEntry(d_.limits, ruleRole(role), *pasted, limitCells(rec), decimalsOf(rec));
    applyOutcome(rec, o, role);
    // A refused paste leaves the cell as it was; its message was already shown by applyOutcome.
    if (!o.store) return;
    setCell(rec, cellOfGridColumn(grid_->currentColumn()), o.text);
    changed_ = true;
    grid_->refresh();
    if (o.priceTyped && onPriceTyped) onPriceTyped();
    if (host_) host_->BASDURUM();
}

// ---------------------------------------------------------------- write-back

bool SectionPane::GIRDEG(bool value) {
    // Ignored while building, and the current flag is returned either way.
    if (!building_) changed_ = value;
    return changed_;
}

bool SectionPane::ISACTIVE() const { return host_ && host_->activePane() == this; }

void SectionPane::STATUSMESSAGE(const std::string& text) {
    if (host_) host_->statusMessage(text);
}

// Commits the editor's text, does skip(0) on the server and sends a DataChanged notice.
void SectionPane::TRICKSERVER() {
    if (!server_) return;
    grid_->commitEdit();
    server_->skip(0);
    server_->notify(gui::notice::DataChanged);
}

// The close-time variant uses writeBackLastCellOnClose when it is non-zero, and writeBackLastCell
// otherwise.
bool SectionPane::SONKONT2() { return writeBack(d_.writeBackLastCell); }

void SectionPane::SONKONT() {
    writeBack(d_.writeBackLastCellOnClose != 0 ? d_.writeBackLastCellOnClose : d_.writeBackLastCell);
}

bool SectionPane::writeBack(int lastCell) {
    // Text still in the cell editor is an edit like any other.
    if (server_ && grid_->isEditing()) TRICKSERVER();
    if (!changed_ || !server_) return false;
    TRICKSERVER();
    const std::vector<ModelRow> copy = rows();
    rules::SectionFlag flag = rules::SectionFlag::None;
    // Custom hands the rows to the descriptor and leaves the flag at None.
    switch (d_.writeBack) {
        case WriteBack::Custom:
            if (d_.writeBackRows) d_.writeBackRows(copy);
            break;
        case WriteBack::ByName:
            flag = rules::writeBackByName(copy, model().GAYMSTOKVIEW.get(), d_.writeBackFirstCell, lastCell);
            break;
        case WriteBack::Replace: flag = rules::writeBackReplace(d_.section, copy, commandWindow_.data()); break;
        case WriteBack::ByPosition: flag = rules::writeBackByPosition(d_.section, copy); break;
        case WriteBack::ByIdentity:
            flag = rules::writeBackByIdentity(d_.section, copy, commandWindow_.data());
            break;
    }
    if (flag == rules::SectionFlag::Refused) {
        // The copy no longer fits the problem: it is dropped, and the grid
        // shows what the problem holds, so it cannot be offered again.
        changed_ = false;
        POSTINIT();
        return false;
    }
    // The returned section flag is set in the model before afterWriteBack and the member alignment
    // run.
    rules::flagOf(flag) = true;
    if (d_.afterWriteBack) d_.afterWriteBack();
    if (d_.memberFlow) alignMemberLists(*d_.memberFlow, commandWindow_.data());
    changed_ = false;
    return true;
}

// The cursor position survives the rebuild, with the record clamped to the new row count: row 7
// with 5 rows left becomes row 5.
void SectionPane::retakeFromModel() {
    if (!server_) return;
    const int rec = grid_->currentRecNo();
    const int column = grid_->currentColumn();
    POSTINIT();
    // The grid is the model's list now: nothing is pending.
    changed_ = false;
    if (rowCount() > 0 && rec > 0) grid_->gotoRecord(std::min(rec, rowCount()));
    if (column > 0) grid_->setCurrentColumn(column);
}

// Compares code and trimmed name per row (plus the second name for ratios), sorted when the pane
// sorts its rows. Panes fed by rowsFromModel always give false, so afterListChange always rebuilds
// them.
bool SectionPane::namesFollowModel() const {
    if (d_.rowsFromModel || !server_) return false;
    auto namesOf = [this](const std::vector<ModelRow>& rows) {
        std::vector<std::string> out;
        for (const ModelRow& r : rows) {
            std::string key = r.cellCount() >= 2 ? trimBlanks(r.cell(2)) : std::string();
            if (d_.section == rules::Section::Ratios && r.cellCount() >= 3) key += '\n' + trimBlanks(r.cell(3));
            out.push_back(std::to_string(r.code) + '\n' + key);
        }
        // The ingredient copy stands sorted by share.
        if (d_.sortRows) std::sort(out.begin(), out.end());
        return out;
    };
    return namesOf(rows()) == namesOf(rules::sectionRows(d_.section).get());
}

// Rebuild retakes the rows from the model. Otherwise only the result cells are copied into the
// current copy, so unsent edits survive and changed_ is restored after POSTINIT.
void SectionPane::afterSolve() {
    if (d_.afterSolve == AfterSolve::Rebuild) {
        takeRows();
        POSTINIT(true);
        return;
    }
    std::vector<ModelRow> current = rows();
    rules::copyResultCells(d_.section, rules::sectionRows(d_.section).get(), current);
    taken_ = current;
    const bool was = changed_;
    POSTINIT(true);
    changed_ = was;
}

// Clipboard commands run even during a solve; any other command is refused then. Member-flow
// commands come before the descriptor's own commands.
bool SectionPane::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (n == "COPY") COPY();
    else if (n == "CUT") CUT();
    else if (n == "PASTE") PASTE();
    else if (n == "CLEAR") CLEAR();
    else if (n == "FDELETE") FDELETE();
    else if (host_ && host_->solving()) return false;
    else if (d_.memberFlow && runMemberCommand(*this, *d_.memberFlow, n)) return true;
    else if (d_.commands) return d_.commands(*this, n);
    else return false;
    return true;
}

}  // namespace tarvo::panes
