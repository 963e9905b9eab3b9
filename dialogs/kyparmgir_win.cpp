/*
 * Collects a problem's report information (mixer capacity, currency and weight units, three names
 * and the report type) and hands it back through ask only when Ok accepts it. POSTINIT fills the
 * fields from the stored settings and from the problem's GAPRM items. Edits the user types or
 * picks set the model's GLPRMCHANGED flag, and any ending other than Ok puts that flag back to its
 * value at opening. The capacity is normalised when its field is left after an edit, or when Ok is
 * pressed. Ok then checks each name, copies the trimmed values into the exported members, and
 * writes GAPRM items 1 to 6 only while the flag is set.
 */
#include "dialogs/kyparmgir_win.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/controls.h"
#include "dialogs/enter_moves_on.h"
#include "dialogs/image_classes.h"
#include "foundation/arrays.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"

namespace tarvo {

namespace report_information {

// Returns the text as SDAYA gives it, unless that is blank: then the seven characters "1000.00"
// are returned, preceded by kNumberTextWidth - 7 blanks so the result fills the number width.
std::string normalisedCapacity(const std::string& typed) {
    const std::string s = SDAYA(typed, 2);
    if (isBlankNumberText(s)) return std::string(kNumberTextWidth - 7, ' ') + "1000.00";
    return s;
}

// Nullopt when the name holds no comma; otherwise a message built around `what`, such as "company
// name".
std::optional<std::string> commaRefusal(const std::string& name, const std::string& what) {
    if (name.find(',') == std::string::npos) return std::nullopt;
    return "The " + what +
           " holds a comma: the problem file keeps the report information in one line parted by commas, "
           "where it would cut the " +
           what + " in two.\n\nPlease change this " + what + "...";
}

// ASCANEXACT gives a 1-based position, or 0 when not found, so a hit is turned into a 0-based
// combo index. The stored setting is tried before the problem's own item, and with neither in the
// list the first item is taken. Example: items {"A","B"}, a setting not in the list and a problem
// item "B": the first scan gives 0, the second gives 2, so the index is 1.
int unitIndex(const std::vector<std::string>& items, const std::string& setting, const std::string& problem) {
    if (const int i = ASCANEXACT(items, setting); i > 0) return i - 1;
    if (const int i = ASCANEXACT(items, problem); i > 0) return i - 1;
    return 0;
}

}  // namespace report_information

namespace {

const QColor kBackground(204, 204, 255);
const QColor kGroupBackground(224, 224, 255);  // the report-type box, a shade lighter
const QColor kNoteBackground(255, 255, 225);   // the viewer note, pale yellow

const char* const kViewerNote =
    "\r\n   Determine the report viewing/printing tool from Maintenance->Settings,\r\n"
    "   taking into account the tools on your computer (TARVO Editor, Windows\r\n"
    "   Notepad/WordPad, Html, PDF, Excel). The TARVO Editor is selected as\r\n"
    "   default maner.";

// The Window colour is only drawn behind a label, radio or group box once auto-fill is on; without
// it the parent's background shows through.
void paint(QWidget* w, const QColor& colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(gui::toQ(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    paint(l, kBackground);
    return l;
}

// A template, so the capacity field (a QOSLE) and the plain QLineEdit name fields come from one
// maker.
template <class Edit>
Edit* makeEdit(QWidget* parent, const char* name, const char* tip) {
    auto* e = new Edit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(gui::toQ(tip));
    return e;
}

QComboBox* makeList(QWidget* parent, const char* name, const std::vector<std::string>& items) {
    auto* c = new QOCOMBOBOX(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    for (const std::string& item : items) c->addItem(gui::toQ(item));
    return c;
}

QPushButton* makeImageButton(QWidget* parent, const char* name, const QIcon& icon, const char* tip) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QRadioButton* makeRadio(QWidget* parent, const char* name, const char* text, const char* tip) {
    auto* r = new QRadioButton(QString::fromLatin1(text), parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setToolTip(QString::fromLatin1(tip));
    r->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    paint(r, kBackground);
    return r;
}

// An index past the end of GAPRM yields an empty string, so a problem with fewer items opens with
// empty fields and the unit lookup falls back to the setting or the first item.
std::string gaprmItem(std::size_t i) {
    const auto& prm = model().GAPRM.get();
    return i < prm.size() ? prm[i] : std::string();
}

}  // namespace

KYPARMGIR_WIN::KYPARMGIR_WIN(QWidget* owner) : QDialog(owner) {
    setObjectName("KYParmGir_Win");
    setWindowTitle("Report Information");
    setWindowIcon(KRVLU27());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    paint(this, kBackground);
    // Kept so that Cancel, Escape or the close box can restore the flag, and edits abandoned here
    // do not mark the parameters for the next save.
    changedAtOpen_ = model().GLPRMCHANGED;

    MIXCAPA = makeEdit<QOSLE>(this, "MIXCAPA", "Enter mixer capacity");
    FIXEDTEXT1 = makeLabel(this, "FIXEDTEXT1", "Mixer capacity:");
    FIXEDTEXT2 = makeLabel(this, "FIXEDTEXT2", "Currency unit:");
    FIXEDTEXT3 = makeLabel(this, "FIXEDTEXT3", "Weight unit:");
    FIXEDTEXT4 = makeLabel(this, "FIXEDTEXT4", "Company name:");
    SLE_SKADI = makeEdit<QLineEdit>(this, "SLE_SKADI", "Enter company name");
    SLE_KYADI = makeEdit<QLineEdit>(this, "SLE_KYADI", "Enter mixed feed name");
    FIXEDTEXT5 = makeLabel(this, "FIXEDTEXT5", "Mixed feed name:");
    FIXEDTEXT6 = makeLabel(this, "FIXEDTEXT6", "Prepared  by:");
    SLE_HAZIR = makeEdit<QLineEdit>(this, "SLE_HAZIR", "Enter the preparer tecnican");
    for (QLineEdit* e : {SLE_SKADI, SLE_KYADI, SLE_HAZIR}) gui::stopTypingAtWidth(e, kNameMaxLength);
    RBG_RTIPI = new QGroupBox("Report Type:", this);
    RBG_RTIPI->setObjectName("RBG_RTIPI");
    paint(RBG_RTIPI, kGroupBackground);
    PBTAMAM_ = makeImageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    PBIPTAL_ = makeImageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    RB_DETAY = makeRadio(RBG_RTIPI, "RB_DETAY", "Detail", "Get detailed report");
    RB_OZET = makeRadio(RBG_RTIPI, "RB_OZET", "Summary", "Get summary report");
    CB_PARBIR = makeList(this, "CB_PARBIR", report_information::currencies());
    CB_AGRBIR = makeList(this, "CB_AGRBIR", report_information::weightUnits());
    FT_RAP_ARACI = new QLabel(this);
    FT_RAP_ARACI->setObjectName("FT_RAP_ARACI");
    FT_RAP_ARACI->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FT_RAP_ARACI->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paint(FT_RAP_ARACI, kNoteBackground);

    // "Summary" stands above "Detail".
    reportType_ = new QButtonGroup(this);
    // The ids 2 and 1 match the NRTIPI values Ok writes, though Ok derives NRTIPI from RB_DETAY
    // alone.
    reportType_->setExclusive(true);
    reportType_->addButton(RB_OZET, 2);
    reportType_->addButton(RB_DETAY, 1);
    auto* typeLayout = new QVBoxLayout(RBG_RTIPI);
    typeLayout->addWidget(RB_OZET);
    typeLayout->addWidget(RB_DETAY);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FIXEDTEXT1, 0, 0);
    grid->addWidget(MIXCAPA, 0, 1);
    grid->addWidget(FIXEDTEXT2, 1, 0);
    grid->addWidget(CB_PARBIR, 1, 1);
    grid->addWidget(FIXEDTEXT3, 2, 0);
    grid->addWidget(CB_AGRBIR, 2, 1);
    // The report-type box spans rows 0 to 2 across columns 2 and 3, beside the capacity and unit
    // lines.
    grid->addWidget(RBG_RTIPI, 0, 2, 3, 2);
    grid->addWidget(FIXEDTEXT4, 3, 0);
    grid->addWidget(SLE_SKADI, 3, 1, 1, 3);
    grid->addWidget(PBTAMAM_, 3, 4, 2, 1);
    grid->addWidget(FIXEDTEXT5, 4, 0);
    grid->addWidget(SLE_KYADI, 4, 1, 1, 2);
    grid->addWidget(PBIPTAL_, 5, 4, 2, 1);
    grid->addWidget(FIXEDTEXT6, 5, 0);
    grid->addWidget(SLE_HAZIR, 5, 1, 1, 3);
    grid->addWidget(FT_RAP_ARACI, 7, 0, 1, 5);
    grid->setColumnStretch(3, 1);

    // The fields come first, then Ok and Cancel, then the two lists; the radios take no tab stop.
    setTabOrder(MIXCAPA, SLE_SKADI);
    setTabOrder(SLE_SKADI, SLE_KYADI);
    setTabOrder(SLE_KYADI, SLE_HAZIR);
    setTabOrder(SLE_HAZIR, PBTAMAM_);
    setTabOrder(PBTAMAM_, PBIPTAL_);
    setTabOrder(PBIPTAL_, CB_PARBIR);
    setTabOrder(CB_PARBIR, CB_AGRBIR);

    // Enter moves on; the Ok button is no default button Enter would press.
    PBTAMAM_->setAutoDefault(false);
    PBIPTAL_->setAutoDefault(false);
    EnterMovesOn::install(this, {MIXCAPA, SLE_SKADI, SLE_KYADI, SLE_HAZIR, CB_PARBIR, CB_AGRBIR});

    connect(PBTAMAM_, &QPushButton::clicked, this, &KYPARMGIR_WIN::PBTAMAM);
    connect(PBIPTAL_, &QPushButton::clicked, this, &KYPARMGIR_WIN::PBIPTAL);
    // A change typed by the user marks the report parameters for the next save.
    connect(MIXCAPA, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only on typing, not on setText, so the filling done in POSTINIT marks
        // nothing. capacityEdited_ tells the focus-out filter and Ok that the capacity needs
        // normalising.
        capacityEdited_ = true;
        model().GLPRMCHANGED = true;
    });
    for (QLineEdit* e : {SLE_SKADI, SLE_KYADI, SLE_HAZIR}) {
        connect(e, &QLineEdit::textEdited, this, [] { model().GLPRMCHANGED = true; });
    }
    for (QComboBox* c : {CB_PARBIR, CB_AGRBIR}) {
        // activated fires only on a user's choice, not on the setCurrentIndex calls in POSTINIT.
        connect(c, &QComboBox::activated, this, [] { model().GLPRMCHANGED = true; });
    }
    MIXCAPA->installEventFilter(this);
    POSTINIT();
    // Created only after POSTINIT has set the starting text, so capacity_ is empty until here;
    // that is why the event filter checks it.
    capacity_.emplace(MIXCAPA, text::NumberSign::Unsigned, kNumberTextWidth, report_information::kCapacityDecimals);
}

void KYPARMGIR_WIN::POSTINIT() {
    const SettingValues& settings = settingValues();
    // A capacity kept in the settings takes precedence over the problem's GAPRM item 1.
    MIXCAPA->setText(gui::toQ(!settings.GCMIXCAPA.empty() ? settings.GCMIXCAPA : gaprmItem(1)));
    CB_PARBIR->setCurrentIndex(
        report_information::unitIndex(report_information::currencies(), settings.GCCURRENCY, gaprmItem(2)));
    CB_AGRBIR->setCurrentIndex(
        report_information::unitIndex(report_information::weightUnits(), settings.GCWEIGHTUNIT, gaprmItem(3)));
    // A problem keeps 40 blanks for a name it has not got; shown as they are,
    // they would fill the field and leave no room for a key.
    SLE_SKADI->setText(gui::toQ(trimBlanks(gaprmItem(4))));
    SLE_KYADI->setText(gui::toQ(trimBlanks(gaprmItem(5))));
    SLE_HAZIR->setText(gui::toQ(trimBlanks(gaprmItem(6))));
    // The report type opens on Detail whatever was chosen before.
    RB_DETAY->setChecked(true);
    // The note's CR LF pairs become plain line feeds for the label.
    FT_RAP_ARACI->setText(gui::toQ(kViewerNote).replace("\r\n", "\n"));
}

std::string KYPARMGIR_WIN::GETPARBIR() const { return gui::fromQ(CB_PARBIR->currentText()); }
std::string KYPARMGIR_WIN::GETAGIRBIR() const { return gui::fromQ(CB_AGRBIR->currentText()); }

// The units are read again from the lists rather than from CPBIRIX and CABIRIX. Both give the same
// text once Ok has run.
ReportInformation KYPARMGIR_WIN::information() const {
    ReportInformation info;
    info.CMCAPAX = CMCAPAX;
    info.GETPARBIR = GETPARBIR();
    info.GETAGIRBIR = GETAGIRBIR();
    info.CSKADIX = CSKADIX;
    info.CKYADIX = CKYADIX;
    info.CHAZIRX = CHAZIRX;
    info.NRTIPI = NRTIPI;
    return info;
}

// capacityEdited_ is cleared before the read, whatever its outcome, so one refused edit is not
// read again at every later focus-out. A failed read leaves the field as typed. On success the
// normalised text replaces it and is handed back to the number field through keep().
bool KYPARMGIR_WIN::normaliseCapacity(NumberField::Tell tell) {
    capacityEdited_ = false;
    const std::optional<std::string> number = capacity_->read(tell);
    if (!number) return false;
    MIXCAPA->setText(gui::toQ(report_information::normalisedCapacity(*number)));
    capacity_->keep(MIXCAPA->text());
    return true;
}

bool KYPARMGIR_WIN::eventFilter(QObject* watched, QEvent* event) {
    // Only an edited capacity is normalised on leaving its field, and any refusal is told later
    // (Tell::Later) rather than in the middle of the focus change.
    if (watched == MIXCAPA && event->type() == QEvent::FocusOut && capacityEdited_ && capacity_)
        normaliseCapacity(NumberField::Tell::Later);
    return QDialog::eventFilter(watched, event);
}

void KYPARMGIR_WIN::PBTAMAM() {
    // A click moves the focus first, which normalises an edited capacity (or
    // refuses it, the message still to come); a comma left in it would split
    // the problem file's parameter line.
    if (capacity_->pending()) return;
    // Normalised now even without an edit when the text holds a comma, as a starting value from
    // the settings might; a refusal leaves the dialog open.
    if ((capacityEdited_ || MIXCAPA->text().contains(',')) && !normaliseCapacity(NumberField::Tell::Now)) return;
    // The names are kept in the problem file: taken whole or refused. One
    // spreadsheet cell pasted brings its line end, not part of the name.
    for (auto [field, what] : {std::pair{SLE_SKADI, "company name"}, std::pair{SLE_KYADI, "mixed feed name"},
                               std::pair{SLE_HAZIR, "preparer's name"}}) {
        // Each name is checked in turn. The first refused one is said, gets the focus, and Ok
        // stops there, so later names wait until it is mended.
        gui::dropCellEnd(field);
        const std::string typed = field->text().toStdString();
        std::optional<std::string> refusal = paths::tableNameRefusal(typed, what, kNameMaxLength);
        if (!refusal) refusal = report_information::commaRefusal(typed, what);
        if (refusal) {
            ERRMESS(this, "Error...", *refusal);
            field->setFocus();
            return;
        }
    }
    // The exported values are trimmed of blanks; the units are the list texts as shown.
    CMCAPAX = trimBlanks(gui::fromQ(MIXCAPA->text()));
    CPBIRIX = GETPARBIR();
    CABIRIX = GETAGIRBIR();
    CSKADIX = trimBlanks(gui::fromQ(SLE_SKADI->text()));
    CKYADIX = trimBlanks(gui::fromQ(SLE_KYADI->text()));
    CHAZIRX = trimBlanks(gui::fromQ(SLE_HAZIR->text()));
    // Detail gives 1, Summary gives 2.
    NRTIPI = RB_DETAY->isChecked() ? 1 : 2;
    ProblemModel& m = model();
    // GAPRM is written only when something was edited here, or the flag was already set at
    // opening. It is grown to eight items so that indexes 1 to 6 exist; items 0 and 7 are left as
    // they are.
    if (m.GLPRMCHANGED) {
        auto& prm = m.GAPRM.make();
        if (prm.size() < 8) prm.resize(8);
        prm[1] = CMCAPAX;
        prm[2] = CPBIRIX;
        prm[3] = CABIRIX;
        prm[4] = CSKADIX;
        prm[5] = CKYADIX;
        prm[6] = CHAZIRX;
    }
    // Calls the base done directly, skipping the override, so an accepted dialog keeps the flag as
    // the edits set it.
    QDialog::done(QDialog::Accepted);
}

// Goes through the override, which restores the flag.
void KYPARMGIR_WIN::PBIPTAL() { done(QDialog::Rejected); }

void KYPARMGIR_WIN::done(int r) {
    // Escape and the close box also arrive here, through QDialog::reject, so every ending but Ok
    // restores GLPRMCHANGED to its value at opening.
    if (r != QDialog::Accepted) model().GLPRMCHANGED = changedAtOpen_;
    QDialog::done(r);
}

// Nullopt for any ending but Ok. The information is read after exec returns, while the dialog
// object still exists, and is returned as a copy.
std::optional<ReportInformation> KYPARMGIR_WIN::ask(ui::Owner owner) {
    KYPARMGIR_WIN dialog(static_cast<QWidget*>(owner));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.information();
}

}  // namespace tarvo
