#include "dialogs/komb_belir_dlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/enter_moves_on.h"
#include "dialogs/image_classes.h"
#include "foundation/arrays.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"

namespace tarvo {

namespace {

const char* const kInstructions =
    "  1.- This dialog is accessed by selecting a Comb. apply command.\r\n"
    "  2.- The two feed ing. names to be combined are selected by clicking.\r\n"
    "  3.- The desired level is given to each feed ing. Like 2 Barley, 3 Corn.\r\n"
    "  4.- Comb. name is entered and saved by clicking the <OK> button.\r\n"
    "  5.- A solution is requested in the window (by lower/upper limit (%) or not).\r\n"
    "  6.- The first solution results are examined (in the window or report).\r\n"
    "  7.- If there is no solution, the levels are changed and tried again.";

constexpr int kNameLength = 20;
constexpr int kNameColumn = 2;
constexpr int kLevelColumn = 3;

QFont sansSerif9() { return QFont(QStringLiteral("Microsoft Sans Serif"), 9); }

}  // namespace

KOMB_BELIR_DLG::KOMB_BELIR_DLG(QWidget* owner, std::optional<CombinationRef> existing) : QDialog(owner) {
    setObjectName("KOMB_BELIR_DLG");
    setWindowTitle("Combination Determination Dialog");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    BROWSER = new YK_DLG_BBROWSER(this);
    BROWSER->setObjectName("BROWSER");
    FT_KADI = gui::label(this, "FT_KADI", "Combination Name:");
    FT_KADI->setFont(sansSerif9());
    SLE_KADI = new QLineEdit(this);
    SLE_KADI->setObjectName("SLE_KADI");
    FT_ACIKBASLIK = gui::label(this, "FT_ACIKBASLIK", "Application:", Qt::AlignCenter);
    FT_ACIKBASLIK->setFont(sansSerif9());
    FT_ACIKLAMA = gui::label(this, "FT_ACIKLAMA", gui::displayText(kInstructions), Qt::AlignLeft | Qt::AlignTop);
    FT_ACIKLAMA->setAutoFillBackground(true);
    QPalette cyan = FT_ACIKLAMA->palette();
    cyan.setColor(QPalette::Window, gui::predefinedColour(3));
    FT_ACIKLAMA->setPalette(cyan);
    FT_ACIKLAMA->setMargin(4);
    FIXEDTEXT2 = gui::label(this, "FIXEDTEXT2",
                            "Note: It should not be forgotten that feed ingredient combination is an "
                            "expensive application.",
                            Qt::AlignCenter);
    FIXEDTEXT2->setWordWrap(true);
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel", 36, 36);
    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok", 36, 36);
    for (QPushButton* b : {OPBIPTAL, OPBTAMAM}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(OPBTAMAM, &QPushButton::clicked, this, &KOMB_BELIR_DLG::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &KOMB_BELIR_DLG::PBIPTAL);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(12, 10, 12, 10);
    BROWSER->setMinimumHeight(72);
    BROWSER->setMaximumHeight(80);
    box->addWidget(BROWSER);
    auto* nameLine = new QHBoxLayout;
    nameLine->addStretch(1);
    nameLine->addWidget(FT_KADI);
    nameLine->addWidget(SLE_KADI, 2);
    nameLine->addStretch(1);
    box->addLayout(nameLine);
    box->addSpacing(6);
    box->addWidget(FT_ACIKBASLIK);
    box->addWidget(FT_ACIKLAMA, 1);
    box->addWidget(FIXEDTEXT2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OPBTAMAM);
    buttons->addWidget(OPBIPTAL);
    buttons->addStretch();
    box->addLayout(buttons);
    resize(440, 370);

    // Enter moves on as Tab does, in the grid and in the name field.
    EnterMovesOn::install(this, {BROWSER, SLE_KADI});
    BROWSER->installEventFilter(this);
    // From the name, Enter (as Tab) reaches Ok first.
    setTabOrder(BROWSER, SLE_KADI);
    setTabOrder(SLE_KADI, OPBTAMAM);
    setTabOrder(OPBTAMAM, OPBIPTAL);

    POSTINIT(existing);
}

void KOMB_BELIR_DLG::POSTINIT(const std::optional<CombinationRef>& existing) {
    gui::stopTypingAtWidth(SLE_KADI, kNameLength);
    isNew_ = !existing.has_value();
    if (existing) {
        SLE_KADI->setText(gui::toQ(existing->name));
        SLE_KADI->setEnabled(false);
    }
    connect(SLE_KADI, &QLineEdit::textEdited, this, [this] { GIRDEG(true); });
    SLE_KADI->installEventFilter(this);

    std::vector<CombinationRow> rows;
    if (!existing)
        rows = {emptyCombinationRow(), emptyCombinationRow()};
    else if (auto stored = combinationRows(existing->row))
        rows = std::move(*stored);
    setUpGrid(std::move(rows));
    changed_ = false;
}

void KOMB_BELIR_DLG::setUpGrid(std::vector<CombinationRow> rows) {
    auto* server = new gui::ArrayServer({{"YMKOD", 'N', 3, 0},
                                         {"INGNAME", 'C', static_cast<int>(kCombinationNameWidth), 0},
                                         {"AGRKAT", 'C', static_cast<int>(kCombinationLevelWidth), 0}},
                                        std::move(rows), this);
    BROWSER->use(server);
    BROWSER->setFrozenColumns(1);
    BROWSER->setEditable(true);
    // Tab, and so Enter, moves from cell to cell here.
    BROWSER->setTabKeyNavigation(true);
    BROWSER->setCaptionHeight(22);
    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    BROWSER->setCaptionStyle({bold, gui::predefinedColour(0), gui::predefinedColour(3), Qt::AlignCenter});

    gui::GridColumn* code = BROWSER->getOpenColumn("YMKOD");
    code->caption = "Cod";
    code->alignment = Qt::AlignCenter;
    code->selectable = false;
    code->editable = false;
    gui::GridColumn* name = BROWSER->getOpenColumn("INGNAME");
    name->caption = "Feed Ingredient Name";
    name->editable = true;
    name->choices = model().GAYMNAMES.get();
    // Wide enough for a long ingredient name while the cells are still blank.
    name->width = 270;
    gui::GridColumn* level = BROWSER->getOpenColumn("AGRKAT");
    level->caption = "Level";
    level->editable = true;
    level->alignment = Qt::AlignCenter;
    // A level is typed as it stands: what is not a whole number the cell
    // holds the grid refuses whole ("2.5", or wider than the cell, which was
    // stored blank), and a level not above 0 the check below. "2.0" is 2.
    level->number = text::NumberSign::Unsigned;
    level->decimals = [](int) { return 0; };

    BROWSER->validateEdit = [this](int recNo, int pos, std::string& text) { return validateCell(recNo, pos, text); };
    BROWSER->afterEdit = [server](int, int) { server->commit(); };

    BROWSER->recalculate();
    BROWSER->setCurrentColumn(kNameColumn);
    BROWSER->refresh();
    BROWSER->setFocus();
}

bool KOMB_BELIR_DLG::validateCell(int recNo, int pos, std::string& text) {
    gui::ArrayServer* server = BROWSER->server();
    if (pos == kNameColumn) {
        const std::string name = trimBlanks(text);
        if (ingredientTakenByOtherRow(gridRows(), recNo, name)) {
            BROWSER->setFocus();
            return false;  // the cell keeps its ingredient, without a word
        }
        text = name + std::string(kCombinationNameWidth > name.size() ? kCombinationNameWidth - name.size() : 0, ' ');
        const ProblemModel& m = model();
        const int p = ASCANEXACT(m.GAYMNAMES.get(), name);
        if (p > 0 && static_cast<std::size_t>(p) <= m.GAYM.size())
            server->put(recNo, "YMKOD", std::to_string(m.GAYM[static_cast<std::size_t>(p - 1)].code));
        GIRDEG(true);
        return true;
    }
    if (pos == kLevelColumn) {
        const LevelInput level = combinationLevel(text);
        if (!level.accepted) {
            ERRBEEP();
            UYARI(this, std::nullopt, kLevelRefused);
            BROWSER->setFocus();
            return false;
        }
        text = level.text;
        GIRDEG(true);
        return true;
    }
    return true;
}

bool KOMB_BELIR_DLG::GIRDEG(bool value) {
    changed_ = value || changed_;
    return value;
}

std::vector<CombinationRow> KOMB_BELIR_DLG::gridRows() const {
    const gui::ArrayServer* server = BROWSER->server();
    return server ? server->data() : std::vector<CombinationRow>{};
}

// ---------------------------------------------------------------- the name field

bool KOMB_BELIR_DLG::eventFilter(QObject* watched, QEvent* event) {
    // Tab (or Enter) on the last level leaves the grid for the name field,
    // or for Ok when the name is fixed, instead of going round again. A
    // level still being typed is stored first; a refused one keeps the
    // cursor on it.
    if (watched == BROWSER && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier && BROWSER->server() &&
        BROWSER->currentColumn() == kLevelColumn &&
        BROWSER->currentRecNo() == BROWSER->server()->recCount()) {
        if (!BROWSER->commitEdit()) return true;
        if (SLE_KADI->isEnabled())
            SLE_KADI->setFocus(Qt::TabFocusReason);
        else
            OPBTAMAM->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The buttons take no default role (Enter in the fields moves on), so
    // Enter on a focused button presses it here.
    if ((watched == OPBTAMAM || watched == OPBIPTAL) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier)) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    const bool handled = QDialog::eventFilter(watched, event);
    if (watched == SLE_KADI && event->type() == QEvent::FocusOut) EDITFOCUSCHANGE();
    return handled;
}

void KOMB_BELIR_DLG::EDITFOCUSCHANGE() {
    if (isNew_ && SLE_KADI->isEnabled()) nameRefused();
}

bool KOMB_BELIR_DLG::nameRefused() {
    const std::string name = gui::fromQ(gui::lineOf(SLE_KADI->text()));
    if (isBlankText(name) || !combinationNameTaken(name)) return false;
    ui::current().message({"Warning...", kCombinationNameTaken, ui::Icon::Information, ui::Buttons::Ok, this});
    // The typed name stays, selected: the next key replaces it, and a
    // slip of one letter can be mended.
    SLE_KADI->setFocus();
    SLE_KADI->selectAll();
    // Leaving the field deselects it after this check; select again then.
    QTimer::singleShot(0, SLE_KADI, [field = SLE_KADI] {
        field->setFocus();
        field->selectAll();
    });
    return true;
}

// ---------------------------------------------------------------- leaving

bool KOMB_BELIR_DLG::CHKGIRSTATUS() {
    // A level refused as the click on Ok left its cell is said first, and
    // the dialog stays on it.
    if (!BROWSER->finishEdit()) return false;
    if (isNew_)
        if (const auto refusal =
                paths::tableNameRefusal(gui::lineOf(SLE_KADI->text()).toStdString(), "combination name", kNameLength)) {
            ERRMESS(this, "Error...", *refusal);
            SLE_KADI->setFocus();
            return false;
        }
    const std::optional<CombinationFault> fault = combinationFault(gridRows(), gui::fromQ(gui::lineOf(SLE_KADI->text())));
    if (!fault) return true;
    UYARI(this, std::nullopt, fault->message);
    if (fault->column == 0) {
        SLE_KADI->setFocus();
    } else {
        if (BROWSER->server() && fault->row <= BROWSER->server()->recCount()) BROWSER->gotoRecord(fault->row);
        BROWSER->setCurrentColumn(fault->column);
        BROWSER->setFocus();
    }
    return false;
}

void KOMB_BELIR_DLG::PBTAMAM() {
    if (!CHKGIRSTATUS()) return;
    if (changed_) {
        if (isNew_ && nameRefused()) return;
        DOKAYDET();
    }
    leaving_ = true;
    accept();
}

void KOMB_BELIR_DLG::PBIPTAL() { reject(); }

void KOMB_BELIR_DLG::reject() {
    if (!leaving_) {
        leaving_ = true;
        if (!SONKONT()) {
            leaving_ = false;
            return;
        }
    }
    QDialog::reject();
}

bool KOMB_BELIR_DLG::SONKONT() {
    // A level refused as the click on Cancel left its cell is said before
    // the question, and the dialog stays on it even when it was the only
    // change: nothing typed is lost.
    const bool settled = BROWSER->finishEdit();
    return answerSaveQuestion({.owner = this,
                               .question = "Will the changes be saved?",
                               .changed = changed_,
                               .settled = settled,
                               .save =
                                   [this] {
                                       if (!CHKGIRSTATUS()) return false;
                                       if (isNew_ && nameRefused()) return false;
                                       DOKAYDET();
                                       return true;
                                   },
                               .discard = [this] { DOIPTAL(); }});
}

void KOMB_BELIR_DLG::DOKAYDET() {
    RESULT = 1;
    AKMBDATA = gridRows();
    CKMBNAME = trimBlanks(gui::fromQ(gui::lineOf(SLE_KADI->text())));
}

void KOMB_BELIR_DLG::DOIPTAL() {
    RESULT = 0;
    AKMBDATA.clear();
}

}  // namespace tarvo
