#include "equations/formulas_win.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <algorithm>
#include <map>

#include "dialogs/enter_moves_on.h"
#include "dialogs/icon_push_button.h"
#include "equations/frml_yardim_dlg.h"
#include "equations/test_data_dlg.h"
#include "foundation/composition_equations.h"
#include "foundation/composition_rules.h"
#include "foundation/equation_store.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "foundation/row_list.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "refdata/refdata_look.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_window.h"

namespace tarvo {

namespace {

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }
std::string textOf(const QLineEdit* e) { return gui::fromQ(e->text()); }
std::string textOf(const QComboBox* b) { return gui::fromQ(b->currentText()); }

QPushButton* makeButton(QWidget* owner, const std::string& name, const QString& caption) {
    static const std::map<std::string, std::function<QPushButton*(QWidget*, const QString&)>> classes{
        {"PB_TEST", [](QWidget* o, const QString& c) { return new COARITMEPBUTTON(o, c); }},
        {"PB_EKLE", [](QWidget* o, const QString& c) { return new EKLEPBUTTON(o, c); }},
        {"PB_TEMIZ", [](QWidget* o, const QString& c) { return new BMCPBUTTON(o, c); }},
        {"PB_SIL", [](QWidget* o, const QString& c) { return new COPKUTPUSHBUTTON(o, c); }},
        {"PB_SEC", [](QWidget* o, const QString& c) { return new ARGIRPBUTTON(o, c); }},
        {"PB_KAYDIR", [](QWidget* o, const QString& c) { return new ARGIRPBUTTON(o, c); }},
        {"PB_HELP", [](QWidget* o, const QString& c) { return new HELPPUSHBUTTON(o, c); }},
        {"PB_TAMAM", [](QWidget* o, const QString& c) { return new OKPUSHBUTTON(o, c); }},
        {"PB_IPTAL", [](QWidget* o, const QString& c) { return new CANCELPUSHBUTTON(o, c); }},
        {"PBHSEC", [](QWidget* o, const QString& c) { return new HSECPUSHBUTTON(o, c); }},
        {"PBHKALDIR", [](QWidget* o, const QString& c) { return new HKALPUSHBUTTON(o, c); }},
    };
    static const std::map<std::string, const char*> images{
        {"PBGOTOP", "SOLBAS"}, {"PBGOPREVIOUS", "SOLAKAY"}, {"PBGONEXT", "SAGAKAY"}, {"PBGOBOTTOM", "SAGBAS"}};
    QPushButton* b = nullptr;
    if (auto c = classes.find(name); c != classes.end()) b = c->second(owner, caption);
    else b = new QPushButton(gui::loadIcon(images.at(name)), QString(), owner);
    b->setAutoDefault(false);
    return b;
}

using Command = void (FORMULAS_WIN::*)();
const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> map{
        {"PB_TEST", &FORMULAS_WIN::PB_TEST},       {"PB_EKLE", &FORMULAS_WIN::PB_EKLE},
        {"PB_TEMIZ", &FORMULAS_WIN::PB_TEMIZ},     {"PB_SIL", &FORMULAS_WIN::PB_SIL},
        {"PB_SEC", &FORMULAS_WIN::PB_SEC},         {"PB_KAYDIR", &FORMULAS_WIN::PB_KAYDIR},
        {"PB_HELP", &FORMULAS_WIN::PB_HELP},       {"PB_TAMAM", &FORMULAS_WIN::PB_TAMAM},
        {"PB_IPTAL", &FORMULAS_WIN::PB_IPTAL},     {"PBHSEC", &FORMULAS_WIN::PBHSEC},
        {"PBHKALDIR", &FORMULAS_WIN::PBHKALDIR},   {"PBGOTOP", &FORMULAS_WIN::PBGOTOP},
        {"PBGOPREVIOUS", &FORMULAS_WIN::PBGOPREVIOUS}, {"PBGONEXT", &FORMULAS_WIN::PBGONEXT},
        {"PBGOBOTTOM", &FORMULAS_WIN::PBGOBOTTOM},
    };
    return map;
}

}  // namespace

FORMULAS_WIN::FORMULAS_WIN(QWidget* owner, const EquationEditorSpec& spec) : QDialog(owner), spec_(spec) {
    setObjectName(spec.objectName);
    setWindowTitle(gui::toQ(spec.caption));
    setWindowIcon(gui::loadIcon("MAYMUNCUK"));
    setModal(true);
    // A sizing border and the minimise and maximise boxes.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, refdata::windowBackground());
    setPalette(p);
    {
        // The editors' templates are wider than a small screen at the
        // font's units; the whole layout shrinks with them to fit.
        const gui::FitTemplateToScreen fit(QSize(spec.width, spec.height));
        setFont(fit.font());
        resize(gui::dluSize(spec.width, spec.height));
        buildControls();
    }
    fillPickers();
    auto loaded = loadEquationTable(spec.kind, static_cast<QWidget*>(this));
    if (!loaded) return;
    if (CBE_YM_TIPI) {
        for (const std::string& type : loaded->types) CBE_YM_TIPI->addItem(gui::toQ(type));
        CBE_YM_TIPI->setCurrentIndex(-1);
        CBE_YM_TIPI->setEditText(QString());
    }
    tableRead_ = loaded->read;
    setUpGrid(loaded->fields, std::move(loaded->rows));
    new QShortcut(QKeySequence(Qt::Key_F1), this, [this] { CONTEXTHELP(); });
}

FORMULAS_WIN::~FORMULAS_WIN() {
    // The grid goes before the list it shows.
    delete grid_;
}

QWidget* FORMULAS_WIN::control(const char* name) const { return findChild<QWidget*>(name); }

void FORMULAS_WIN::buildControls() {
    QFont large("Microsoft Sans Serif", 10);
    // As much smaller as the window's own font, when the window was fitted
    // to a small screen.
    const double appSize = QApplication::font().pointSizeF();
    if (appSize > 0 && font().pointSizeF() > 0 && font().pointSizeF() < appSize)
        large.setPointSizeF(10 * font().pointSizeF() / appSize);
    for (const EquationControl& c : spec_.controls) {
        const std::string name = c.name;
        QWidget* w = nullptr;
        if (name == "BROWSER") {
            grid_ = spec_.makeGrid(this);
            w = grid_;
        } else if (name.rfind("FT_", 0) == 0) {
            auto* label = new QLabel(gui::toQ(c.caption), this);
            label->setWordWrap(c.h >= 18);  // only the two-line labels
            if (name == "FT_FORMUL" || name == "FT_ESIT") label->setFont(large);
            w = label;
        } else if (name.rfind("CB", 0) == 0) {
            auto* box = new QComboBox(this);
            box->setEditable(name == "CBE_YM_TIPI");
            if (name == "CBE_YM_TIPI") CBE_YM_TIPI = box;
            if (name == "CB_RESP") CB_RESP = box;
            if (name == "CB_OPERAT") CB_OPERAT = box;
            if (name == "CB_ISLEM") CB_ISLEM = box;
            w = box;
        } else if (name.rfind("SLE_", 0) == 0) {
            auto* edit = new QLineEdit(this);
            if (name == "SLE_RNAME") SLE_RNAME = edit;
            if (name == "SLE_RAKGIR") SLE_RAKGIR = edit;
            if (name == "SLE_FORMUL") SLE_FORMUL = edit;
            if (name == "SLE_TSONUC") SLE_TSONUC = edit;
            w = edit;
        } else {
            auto* b = makeButton(this, name, gui::toQ(c.caption));
            const Command command = commands().at(name);
            connect(b, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
            if (name == "PB_KAYDIR") shift_ = b;
            w = b;
        }
        w->setObjectName(c.name);
        if (*c.tooltip) w->setToolTip(gui::toQ(c.tooltip));
        w->setGeometry(gui::dluRect(c.x, c.y, c.w, c.h));
    }
    SLE_TSONUC->setReadOnly(true);
    SLE_TSONUC->setAlignment(Qt::AlignRight);
    shift_->setEnabled(false);

    for (const EquationOperator& op : equationOperators()) CB_OPERAT->addItem(op.shown);
    CB_OPERAT->setCurrentIndex(0);
    for (QComboBox* box : {CB_RESP, CB_OPERAT, CB_ISLEM})
        connect(box, &QComboBox::activated, this, [this, box] { LISTBOXSELECT(box); });

    // Typing stops at the field's width; the pickers may go beyond it, and
    // Add then refuses the line instead of storing it cut.
    connect(SLE_FORMUL, &QLineEdit::textEdited, this, [this](const QString& now) {
        const int width = equationTableInfo(spec_.kind).formulaWidth;
        if (now.size() > width && now.size() > lastEquation_.size()) SLE_FORMUL->setText(lastEquation_);
        lastEquation_ = SLE_FORMUL->text();
    });
    // Equations hold negative constants too, written by SDAYA3 with four
    // decimals in 11 characters.
    number_.emplace(SLE_RAKGIR, text::NumberSign::Signed, kNumberTextWidth, 4);
    SLE_RAKGIR->installEventFilter(this);
    EnterMovesOn* keys = EnterMovesOn::install(this, {SLE_RNAME, SLE_RAKGIR, SLE_FORMUL});
    if (CBE_YM_TIPI) keys->watch(CBE_YM_TIPI);
}

void FORMULAS_WIN::fillPickers() {
    auto definitions = readNutrientDefinitions();
    if (!definitions) return;
    std::vector<std::string> names;
    for (const NutrientDefinition& d : *definitions) {
        const std::string name = trimmed(d.ABRRE);
        if (!name.empty()) nutrients_.push_back(name);
        // An empty short name would only give an empty response or "[]".
        if (!name.empty() && !refusedEquationResponse(name)) names.push_back(name);
    }
    if (spec_.sortedPickers) std::sort(names.begin(), names.end());
    for (QComboBox* box : {CB_RESP, CB_ISLEM}) {
        for (const std::string& name : names) box->addItem(gui::toQ(name));
        box->setCurrentIndex(names.empty() ? -1 : 0);
    }
}

void FORMULAS_WIN::setUpGrid(const std::vector<dbf::FieldDef>& fields, TableRows rows) {
    std::vector<gui::FieldDesc> structure;
    for (const dbf::FieldDef& f : fields) structure.push_back({f.name, f.type, f.length, f.decimals});
    list_ = new gui::ArrayServer(std::move(structure), std::move(rows), this);
    grid_->use(list_);
    for (int c = 1; c <= grid_->columnCount() && c <= static_cast<int>(spec_.columnCaptions.size()); ++c) {
        gui::GridColumn* col = grid_->column(c);
        col->caption = spec_.columnCaptions[static_cast<std::size_t>(c - 1)];
        col->editable = c != 1;
        col->selectable = c != 1;
        if (c == 1) col->alignment = Qt::AlignCenter;
    }
    grid_->setEditable(true);
    refdata::applyMaintenanceLook(*grid_, QColor(190, 190, 190));
    grid_->mayEdit = [](int, int pos) { return pos != 1; };
    // A response or an equation typed into a row is held to what Add holds
    // it to.
    grid_->validateEdit = [this](int rec, int pos, std::string& text) {
        if (!list_) return true;
        if (pos == list_->fieldPos("FORMUL")) {
            if (const auto refused = unreadableEquation(text, list_->get(rec, "CEV_BM"))) {
                warn(*refused, nullptr);
                return false;
            }
            return true;
        }
        if (pos != list_->fieldPos("CEV_BM")) return true;
        if (trimmed(text).empty()) {
            warn(spec_.noResponseText, nullptr);
            return false;
        }
        if (const auto refused = refusedEquationResponse(text, nutrients_)) {
            warn(*refused, nullptr);
            return false;
        }
        return true;
    };
    grid_->recalculate();
    list_->goTop();
    grid_->setCurrentColumn(spec_.currentColumn);
    grid_->refresh();
    grid_->setFocus();
}

void FORMULAS_WIN::LISTBOXSELECT(QComboBox* box) {
    if (box == CB_RESP) {
        SLE_RNAME->setText(box->currentText());
    } else if (box == CB_OPERAT) {
        const int i = box->currentIndex();
        if (i >= 0) appendToEquation(equationOperators()[static_cast<std::size_t>(i)].appended);
    } else if (box == CB_ISLEM && box->currentIndex() >= 0) {
        appendToEquation("[" + trimmed(textOf(box)) + "]");
    }
}

void FORMULAS_WIN::appendToEquation(const std::string& piece) {
    SLE_FORMUL->setText(gui::toQ(trimmed(textOf(SLE_FORMUL)) + piece));
    lastEquation_ = SLE_FORMUL->text();
}

bool FORMULAS_WIN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SLE_RAKGIR && event->type() == QEvent::FocusOut) numberFieldLeft();
    return QDialog::eventFilter(watched, event);
}

void FORMULAS_WIN::numberFieldLeft() {
    // A number goes into the line once per entry: the field left again
    // untouched (its text is the number appended) appends nothing, or the
    // line would read "2.00002.0000". A refused text appends nothing and the
    // number before it comes back.
    if (!SLE_RAKGIR->isModified()) return;
    const std::optional<std::string> typed = number_->read(NumberField::Tell::Later);
    if (!typed) return;
    const std::string number = SDAYA3(*typed, 4);
    SLE_RAKGIR->setText(gui::toQ(number));
    number_->keep(SLE_RAKGIR->text());
    appendToEquation(trimmed(number));
}

std::optional<std::string> FORMULAS_WIN::unreadableEquation(const std::string& equation,
                                                             const std::string& response) const {
    const auto reason = equationTextRefusal(trimmed(equation), nutrients_);
    if (!reason) return std::nullopt;
    // Said as Calculate would say it for every ingredient, only now.
    const EquationRun run =
        spec_.kind == EquationTableKind::General ? EquationRun::General : EquationRun::IngredientType;
    return formEquationMessage(run, *reason, trimmed(response));
}

bool FORMULAS_WIN::refuseUnreadableRow() {
    for (int rec = 1; rec <= list_->recCount(); ++rec) {
        const auto refused = unreadableEquation(list_->get(rec, "FORMUL"), list_->get(rec, "CEV_BM"));
        if (!refused) continue;
        grid_->gotoRecord(rec);
        grid_->setCurrentColumn(list_->fieldPos("FORMUL"));
        warn(*refused, grid_);
        return true;
    }
    return false;
}

void FORMULAS_WIN::warn(const std::string& message, QWidget* focus) {
    UYARI(static_cast<QWidget*>(this), "Warning...", message);
    if (focus) focus->setFocus();
}

void FORMULAS_WIN::PB_TEST() {
    const std::string equation = trimmed(textOf(SLE_FORMUL));
    if (equation.empty()) return warn(spec_.noEquationTestText, SLE_FORMUL);
    if (auto result = runEquationTest(this, equation, spec_.testLook)) SLE_TSONUC->setText(gui::toQ(*result));
}

void FORMULAS_WIN::PB_EKLE() {
    if (!list_) return;
    const std::string response = trimmed(textOf(SLE_RNAME));
    const std::string equation = trimmed(textOf(SLE_FORMUL));
    const std::string type = CBE_YM_TIPI ? trimmed(textOf(CBE_YM_TIPI)) : std::string();
    const int width = equationTableInfo(spec_.kind).formulaWidth;
    if (response.empty()) return warn(spec_.noResponseText, SLE_RNAME);
    if (equation.empty()) return warn(spec_.noEquationAddText, SLE_FORMUL);
    if (static_cast<int>(equation.size()) > width)
        return warn("The equation is longer than " + std::to_string(width) + " characters...", SLE_FORMUL);
    if (response.size() > 12) return warn("The response nutrient name is longer than 12 characters...", SLE_RNAME);
    // A typed response must keep to what the pickers offer.
    if (const auto refused = refusedEquationResponse(response, nutrients_)) return warn(*refused, SLE_RNAME);
    if (type.size() > 30) return warn("The feed ingredient type is longer than 30 characters...", CBE_YM_TIPI);
    // A text the buttons built is no equation yet: the evaluator reads it now.
    if (const auto refused = unreadableEquation(equation, response)) return warn(*refused, SLE_FORMUL);
    // A value the list's cell refuses is said, and nothing is added past it.
    if (!grid_->finishEdit()) return;
    gui::Row row = list_->emptyRow();
    const int no = list_->recCount() + 1;
    row[0] = numberText(no, 0);
    auto set = [&](const char* field, const std::string& value) {
        if (const int pos = list_->fieldPos(field); pos > 0) row[static_cast<std::size_t>(pos - 1)] = value;
    };
    set("CHK", "F");
    set("INGTIP", type);
    set("CEV_BM", response);
    set("FORMUL", equation);
    TableRows rows = list_->data();
    rows.push_back(std::move(row));
    setRows(std::move(rows), no);
    changed_ = true;
}

void FORMULAS_WIN::PB_TEMIZ() {
    SLE_RNAME->setText(QString(10, ' '));
    // The picker shows no response either: a name left there reads as the
    // response of the next line.
    CB_RESP->setCurrentIndex(-1);
    SLE_FORMUL->setText(QString(equationTableInfo(spec_.kind).formulaWidth, ' '));
    lastEquation_ = SLE_FORMUL->text();
    // The number goes with the line it was appended to: one left standing
    // would look entered, yet leaving it untouched appends nothing.
    SLE_RAKGIR->clear();
    SLE_RAKGIR->setModified(false);
    number_->keep(QString());
}

void FORMULAS_WIN::setRows(TableRows rows, int current) {
    grid_->suspendUpdate();
    list_->suspendNotification();
    RowList renumbered{std::move(rows), 1, 3, {}};
    renumber(renumbered);
    list_->setRows(std::move(renumbered.rows));
    list_->resetNotification();
    grid_->restoreUpdate();
    if (current > 0) grid_->gotoRecord(std::min(current, list_->recCount()));
    grid_->refresh();
    grid_->setFocus();
}

void FORMULAS_WIN::PB_SIL() {
    if (!list_ || list_->recCount() == 0) return;
    grid_->commitEdit();
    const int p = grid_->currentRecNo();
    if (p < 1 || !askBeforeLoss(static_cast<QWidget*>(this), "Warning...", spec_.deleteQuestion)) return;
    RowList rows{list_->data(), 1, 3, list_->emptyRow()};
    if (!removeRow(rows, p)) return;
    // After the last row the new last row is current.
    setRows(std::move(rows.rows), p);
    changed_ = true;
}

void FORMULAS_WIN::PB_SEC() {
    if (!list_ || list_->recCount() < 2) return;
    selected_ = grid_->currentRecNo();
    shift_->setEnabled(true);
}

void FORMULAS_WIN::PB_KAYDIR() {
    if (!list_) return;
    grid_->commitEdit();
    const int count = list_->recCount();
    // No room for the blank row of the move: Shift stays as it is.
    if (count < spec_.minRowsToShift || count == 0) return;
    const int t = grid_->currentRecNo();
    const int s = selected_;
    shift_->setEnabled(false);
    // A selected row deleted since, or the cursor on itself: nothing moves.
    if (s < 1 || s > count || t < 1 || t == s) return;
    RowList rows{list_->data(), 1, 3, list_->emptyRow()};
    const int landed = moveRow(rows, s, t);
    if (landed == 0) return;
    setRows(std::move(rows.rows), landed);
    changed_ = true;
}

void FORMULAS_WIN::setAllMarks(bool on) {
    if (!list_ || !spec_.hasCheck || list_->recCount() == 0) return;
    grid_->commitEdit();
    TableRows rows = list_->data();
    const auto pos = static_cast<std::size_t>(list_->fieldPos("CHK") - 1);
    for (auto& row : rows) row[pos] = on ? "T" : "F";
    setRows(std::move(rows), 1);
    changed_ = true;
}

void FORMULAS_WIN::PBHSEC() { setAllMarks(true); }
void FORMULAS_WIN::PBHKALDIR() { setAllMarks(false); }

void FORMULAS_WIN::PBGOTOP() {
    if (list_ && list_->recCount() > 0) grid_->gotoRecord(1);
}
void FORMULAS_WIN::PBGOPREVIOUS() {
    if (list_ && grid_->currentRecNo() > 1) grid_->gotoRecord(grid_->currentRecNo() - 1);
}
void FORMULAS_WIN::PBGONEXT() {
    if (list_ && grid_->currentRecNo() < list_->recCount()) grid_->gotoRecord(grid_->currentRecNo() + 1);
}
void FORMULAS_WIN::PBGOBOTTOM() {
    if (list_ && list_->recCount() > 0) grid_->gotoRecord(list_->recCount());
}

bool FORMULAS_WIN::save() {
    // Every equation written is one Calculate can read; a row from before
    // that it cannot is shown and nothing is written.
    if (refuseUnreadableRow()) return false;
    if (!FRMDATAKAYDI(spec_.kind, list_->data(), tableRead_)) return false;
    changed_ = false;
    saved_ = true;
    // The reference matrix is not computed again by a save: a user who
    // changed an equation would otherwise take the old values for new ones.
    infoBox(static_cast<QWidget*>(this), "Warning...", spec_.savedText);
    return true;
}

void FORMULAS_WIN::PB_TAMAM() {
    if (!list_) return;
    // A text refused as the click left its cell is said, and nothing is
    // saved without it.
    if (!grid_->finishEdit()) return;
    if (changed_) save();
}

bool FORMULAS_WIN::SONKONT() {
    if (!list_) return true;
    // A refused text is said before the question.
    const bool settled = grid_->finishEdit();
    // A save that did not happen (a text refused on the way out, the table
    // saved elsewhere and kept, a write failed) leaves the window open with
    // its edits.
    if (!answerSaveQuestion({.owner = static_cast<QWidget*>(this),
                             .question = "There is change...\n\nDo you want to save?",
                             .changed = changed_,
                             .settled = settled,
                             .save = [this] { return save(); }}))
        return false;
    // Only a table written while the window was open is offered for backup.
    if (saved_) YEDEKLENSINMI(static_cast<QWidget*>(this));
    return true;
}

void FORMULAS_WIN::PB_IPTAL() {
    // Exit offers the backup after a save as the close box does: a save
    // left unbacked-up is one the restore cannot bring back.
    if (!SONKONT()) return;
    closing_ = true;
    QDialog::reject();
}

void FORMULAS_WIN::reject() {
    if (closing_) QDialog::reject();
    else PB_IPTAL();
}

void FORMULAS_WIN::closeEvent(QCloseEvent* e) {
    if (!closing_) {
        if (!SONKONT()) {
            e->ignore();
            return;
        }
        closing_ = true;
    }
    QDialog::closeEvent(e);
}

void FORMULAS_WIN::PB_HELP() {
    FRML_YARDIM_DLG help(this, spec_.helpLook);
    help.exec();
}

void FORMULAS_WIN::CONTEXTHELP() {
    helpTopic_ = "Equation Writing";
    MESS("Help \"" + helpTopic_ + "\": the help display is not available yet.");
}

void registerEquationEditors() {
    auto factory = [](const EquationEditorSpec& spec) {
        return [&spec](SSHELLWINDOW& owner) -> QDialog* {
            auto* editor = new FORMULAS_WIN(&owner, spec);
            if (editor->isUsable()) return editor;
            delete editor;
            return nullptr;
        };
    };
    shell::registerMaintenanceDialog("GLOBAL_FORMULAS", factory(generalEquationEditor()));
    shell::registerMaintenanceDialog("YMS_FORMULAS", factory(ingredientEquationEditor()));
}

}  // namespace tarvo
