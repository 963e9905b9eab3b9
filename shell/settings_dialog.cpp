/*
 * Builds a fixed-size settings dialog from absolute dialog-unit rectangles, loads it from
 * settingValues() and records user changes in changed_. The constructor runs buildControls, which
 * makes the widgets and wires their clicks. It then runs POSTINIT, which loads the values, fills
 * the lists, and only afterwards connects the list and capacity change signals. Save goes through
 * save(): it settles the capacity field and, when changed_ is set, calls saveAll, which writes
 * each setting in turn. finished_ marks a dialog already ended by a button, so Escape and the
 * close box neither end it again nor ask the save question.
 */
#include "shell/settings_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "dialogs/image_classes.h"
#include "dialogs/kyparmgir_win.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "foundation/settings_writers.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

using gui::toQ;
using gui::dluRect;

namespace {

// The list items, shown in this order.
const char* const kWeightUnits[] = {"Kg", "Ton"};
const char* const kCurrencies[] = {"Kr\xFE", "TL", "Cent", "$"};
// POSTINIT matches the stored GCMIXCAPA exactly against these texts. A stored "1000" matches no
// item and ends up as the edit text instead.
const char* const kCapacities[] = {"1000.00", "2000.00", "3000.00", "4000.00", "5000.00",
                                   "6000.00", "7000.00", "8000.00", "9000.00", "10000.00"};

// Shown in FT_ACIKLAMA through gui::displayText; its lines end in CR LF.
const char* const kExplanation =
    "\r\n"
    "  - If Data File is selected as Formula Data Source, a formula file\r\n"
    "    obtained externally can be entered to the solution.\r\n"
    "\r\n"
    "  - Changes need to be saved in order to take effect.";

struct SectionBox {
    const char* name;
    const char* caption;
    int x, y, w, h;
};
// Index i here is index i of sectionFlags in POSTINIT and of sectionsOn() in saveAll. The row
// order must therefore follow the flag order from GLRPTSELYM to GLRPTYMK. x, y, w and h are dialog
// units.
const SectionBox kSections[7] = {
    {"CB_CGIRYM", "Feed Ingredients Entered the Solution", 24, 228, 136, 12},
    {"CB_GMEYENYM", "Feed Ingredients not in the solution", 24, 243, 128, 11},
    {"CB_CBMAD", "Solution Nutrients", 24, 258, 100, 11},
    {"CB_BMADOR", "Nutrient Ratios", 24, 273, 84, 11},
    {"CB_YMSINIR", "Feed Ingredientl Restrictions", 24, 288, 108, 11},
    {"CB_YMGRUP", "Feed Ingredient Groups", 168, 228, 88, 12},
    {"CB_YMKOMBI", "Feed Ingredient Combinations", 168, 243, 112, 11},
};

// Report tools in the order of their numbers 1 to 6, with their places.
struct ToolButton {
    const char* name;
    const char* caption;
    const char* tooltip;
    int y;
};
// tools_ is indexed by number minus one, so the row order fixes which radio stands for each number
// read from the GLVIEW flags and written by SETREPORTVIEWER. y is the top in dialog units; every
// radio sits at x 172.
const ToolButton kTools[6] = {
    {"RB_TEDITOR", "TARVO Editor", "TARVO editor", 92},
    {"RB_WNOTEPAD", "Windows NotePad", "Windows NotePad", 107},
    {"RB_WWORDPAD", "Windows WordPad", "Windows WordPad", 121},
    {"RB_HTML", "Html", "Web browser", 136},
    {"RB_PDF", "PDF", "Adobe reader", 151},
    {"RB_EXCEL", "Excel", "MS Excel", 166},
};
// tools_[kWordPad - 1] is the RB_WWORDPAD radio.
constexpr int kWordPad = 3;

// Used only for group boxes made with ownFont set; every other control keeps the dialog's font.
QFont groupFont() {
    QFont f("Microsoft Sans Serif");
    f.setPointSize(9);
    return f;
}

}  // namespace

AYARLAR_DLG_WIND::AYARLAR_DLG_WIND(QWidget* owner) : QDialog(owner) {
    setObjectName("Ayarlar_Dlg_Wind");
    setWindowTitle("Ayarlar Diyalogu");
    setWindowIcon(KRVLU27());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    gui::applyDialogBackground(this);
    // No layout is used: every control is placed at a fixed rectangle inside this fixed size.
    setFixedSize(gui::dluSize(297, 387));
    // buildControls must come first, because POSTINIT sets and connects the controls it creates.
    buildControls();
    POSTINIT();
}

void AYARLAR_DLG_WIND::buildControls() {
    // Controls are made in template order, which is also the tab order; a
    // group box is made before the controls it frames, so it lies behind them.
    auto group = [this](const char* name, const char* caption, QRect r, bool ownFont) {
        auto* g = new QGroupBox(toQ(caption), this);
        g->setObjectName(name);
        if (ownFont) g->setFont(groupFont());
        g->setGeometry(r);
        return g;
    };
    auto check = [this](const char* name, const char* caption, const char* tip, QRect r) {
        auto* c = new QCheckBox(toQ(caption), this);
        c->setObjectName(name);
        if (*tip) c->setToolTip(toQ(tip));
        // The template's width was measured for another font; the caption
        // keeps its room.
        r.setWidth(std::max(r.width(), c->sizeHint().width()));
        c->setGeometry(r);
        return c;
    };
    auto text = [this](const char* name, const char* caption, QRect r) {
        QLabel* l = gui::label(this, name, toQ(caption));
        l->setWordWrap(true);
        l->setGeometry(r);
        return l;
    };
    auto list = [this](const char* name, const char* tip, QRect r, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setToolTip(toQ(tip));
        c->setEditable(editable);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Only x, y and width of the rectangle are used. The height is always 12 dialog units, so
        // the larger heights passed in (41, 51, 65) never show.
        c->setGeometry(r.x(), r.y(), r.width(), gui::dluY(12));
        return c;
    };

    PBTAMAM_ = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Save", gui::dluX(32), gui::dluY(26));
    PBTAMAM_->move(gui::dluX(256), gui::dluY(317));
    PBIPTAL_ = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel", gui::dluX(32), gui::dluY(26));
    PBIPTAL_->move(gui::dluX(256), gui::dluY(350));
    // Focus never makes these buttons the default, so Enter pressed in a field does not press Save
    // or Cancel.
    for (QPushButton* b : {PBTAMAM_, PBIPTAL_}) b->setAutoDefault(false);

    group("GBVKAYN", "Formula Data Sorce:", dluRect(8, 51, 112, 56), true);
    CB_RMATRIS = check("CB_RMATRIS", "Ready-Made Matrix", "Verileri, fiyat dahil, i\xFEletme haz\xFDr matrisinden al",
                       dluRect(20, 70, 80, 14));
    CB_VDOSYASI = check("CB_VDOSYASI", "Data File", "Get formula data from the open data file", dluRect(20, 84, 56, 13));

    group("GB_BRIMLER", "Units:", dluRect(8, 114, 144, 89), true);
    CB_AGRBIR = list("CB_AGRBIR", "Weight unit", dluRect(68, 132, 53, 41), false);
    CB_PARABIR = list("CB_PARABIR", "Currency unit", dluRect(68, 155, 53, 51), false);
    CBE_MIXCAPA = list("CBE_MIXCAPA", "Mixer capacity", dluRect(68, 177, 64, 65), true);
    text("FT_AGRBIR", "Weight Unit:", dluRect(20, 132, 44, 14));
    text("FT_PARA_BIRIMI", "Currency:", dluRect(20, 155, 40, 12));
    text("FT_MIXKAPA", "Mixer Capacity:", dluRect(20, 173, 40, 22));

    group("GBUPENBOY", "At the exit, the window size:", dluRect(160, 7, 128, 55), true);
    CBSAKLA = check("CBSAKLA", "Save", "Save the application window size on exit", dluRect(176, 25, 64, 11));
    CBSAKMA = check("CBSAKMA", "Don't Save", "Don't save application window dimensions", dluRect(176, 40, 44, 11));

    group("GB_VIEWER", "Select Report Tool:", dluRect(160, 70, 128, 118), true);
    // n is the tool number 1 to 6. Each radio lands in tools_[n - 1] whatever order it is made in.
    // All six share the dialog as parent, so Qt's auto-exclusivity keeps at most one of them on.
    auto tool = [this](int n) {
        const ToolButton& t = kTools[n - 1];
        auto* r = new QRadioButton(toQ(t.caption), this);
        r->setObjectName(t.name);
        r->setToolTip(toQ(t.tooltip));
        r->setFocusPolicy(Qt::ClickFocus);  // no tab stop
        QRect place = dluRect(172, t.y, 80, 11);
        place.setWidth(std::max(place.width(), r->sizeHint().width()));
        r->setGeometry(place);
        tools_[n - 1] = r;
    };
    // The radios are made 1, 2, 3, then the explanation label, then 6, 5, 4. This order only
    // decides stacking, since tools_ is filled by number and the radios take no tab stop.
    tool(1);
    tool(2);
    tool(3);
    FT_ACIKLAMA = text("FT_ACIKLAMA", "", dluRect(8, 317, 240, 59));
    FT_ACIKLAMA->setAutoFillBackground(true);
    tool(6);
    tool(5);
    tool(4);

    group("GB_RAPFORMBELIRLE", "Set Report Format:", dluRect(8, 210, 280, 100), true);
    // sections_[i] follows kSections[i], which sectionsOn() and the flag arrays rely on.
    for (int i = 0; i < 7; ++i) {
        const SectionBox& s = kSections[i];
        sections_[i] = check(s.name, s.caption, "", dluRect(s.x, s.y, s.w, s.h));
    }
    PB_HSEC_ = new QPushButton("Select All", this);
    PB_HSEC_->setObjectName("PB_HSEC");
    PB_HSEC_->setToolTip("Select all report elements.");
    PB_HSEC_->setGeometry(dluRect(168, 262, 68, 16));
    PB_HKALDIR_ = new QPushButton("Deselect All", this);
    PB_HKALDIR_->setObjectName("PB_HKALDIR");
    PB_HKALDIR_->setToolTip("Remove the selection from all report elements.");
    PB_HKALDIR_->setGeometry(dluRect(168, 284, 68, 16));
    for (QPushButton* b : {PB_HSEC_, PB_HKALDIR_}) b->setAutoDefault(false);

    // ownFont is false here, so this group keeps the dialog's own font, unlike the other groups.
    group("GB_BASLARKEN", "When the Program Starts:", dluRect(6, 8, 130, 36), false);
    CB_GUNCELLE = check("CB_GUNCELLE", "Update", "\xDDnternetten g\xFCncel Kur dosyas\xFDn\xFD indir.",
                        dluRect(16, 25, 48, 11));
    // Two blanks before "indirmeye", as the program has it.
    CB_GUNCELLEME = check("CB_GUNCELLEME", "Don't Update", "G\xFCncel kur dosyas\xFDn\xFD  indirmeye ara ver.",
                          dluRect(68, 25, 60, 13));

    connect(PBTAMAM_, &QPushButton::clicked, this, &AYARLAR_DLG_WIND::PBTAMAM);
    connect(PBIPTAL_, &QPushButton::clicked, this, &AYARLAR_DLG_WIND::PBIPTAL);
    connect(PB_HSEC_, &QPushButton::clicked, this, &AYARLAR_DLG_WIND::PB_HSEC);
    connect(PB_HKALDIR_, &QPushButton::clicked, this, &AYARLAR_DLG_WIND::PB_HKALDIR);
    const std::pair<QCheckBox*, QCheckBox*> pairs[] = {
        {CB_RMATRIS, CB_VDOSYASI}, {CBSAKLA, CBSAKMA}, {CB_GUNCELLE, CB_GUNCELLEME}};
    // Each pair is wired both ways: a click on either box calls pairClicked with that box first.
    for (auto [a, b] : pairs) {
        connect(a, &QCheckBox::clicked, this, [this, a, b] { pairClicked(a, b); });
        connect(b, &QCheckBox::clicked, this, [this, a, b] { pairClicked(b, a); });
    }
    // A section box or radio clicked counts as a change even when it ends in the state it started
    // in.
    for (QCheckBox* s : sections_) connect(s, &QCheckBox::clicked, this, [this] { changed_ = true; });
    for (QRadioButton* r : tools_) connect(r, &QRadioButton::clicked, this, [this, r] { toolClicked(r); });
}

void AYARLAR_DLG_WIND::POSTINIT() {
    const SettingValues& v = settingValues();
    CB_GUNCELLE->setChecked(v.GLUPDATEATSTART);
    CB_GUNCELLEME->setChecked(!v.GLUPDATEATSTART);
    CB_RMATRIS->setChecked(v.GLRMSOURCE);
    CB_VDOSYASI->setChecked(!v.GLRMSOURCE);
    CBSAKLA->setChecked(v.GLSAVEONEXIT);
    CBSAKMA->setChecked(!v.GLSAVEONEXIT);

    // findText returns -1 when the stored value is no item. setCurrentIndex(-1) then leaves the
    // list with no selection, which saveAll's listText writes as an empty string.
    auto fill = [](QComboBox* box, const auto& items, const std::string& value) {
        for (const char* item : items) box->addItem(toQ(item));
        box->setCurrentIndex(box->findText(toQ(value), Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    fill(CB_AGRBIR, kWeightUnits, v.GCWEIGHTUNIT);
    fill(CB_PARABIR, kCurrencies, v.GCCURRENCY);
    fill(CBE_MIXCAPA, kCapacities, v.GCMIXCAPA);
    // A capacity typed earlier matches no item; the field still shows it, so
    // a later save keeps it.
    if (CBE_MIXCAPA->currentIndex() < 0) CBE_MIXCAPA->setEditText(toQ(v.GCMIXCAPA));
    // Emplaced only here, after the edit text holds the stored capacity. save() and saveAll use
    // capacity_ without checking it, which works because the constructor always runs POSTINIT.
    capacity_.emplace(CBE_MIXCAPA->lineEdit(), text::NumberSign::Unsigned, kNumberTextWidth,
                      report_information::kCapacityDecimals);

    const bool toolFlags[6] = {v.GLVIEWPAD, v.GLVIEWNOTEPAD, v.GLVIEWWORDPAD,
                               v.GLVIEWHTML, v.GLVIEWPDF, v.GLVIEWEXCEL};
    // With several flags on, auto-exclusivity leaves the last one checked. With none on, no radio
    // is checked and saveAll writes no tool.
    for (int i = 0; i < 6; ++i)
        if (toolFlags[i]) tools_[i]->setChecked(true);
    const bool sectionFlags[7] = {v.GLRPTSELYM, v.GLRPTUNSELYM, v.GLRPTBM, v.GLRPTBMO,
                                  v.GLRPTYMLIM, v.GLRPTYMG, v.GLRPTYMK};
    for (int i = 0; i < 7; ++i) sections_[i]->setChecked(sectionFlags[i]);

    for (QWidget* w : {static_cast<QWidget*>(PB_HSEC_), static_cast<QWidget*>(PB_HKALDIR_),
                       static_cast<QWidget*>(FT_ACIKLAMA)}) {
        // One fixed colour for the two section buttons and the label. The label shows it because
        // autoFillBackground was set on it in buildControls.
        QPalette pal = w->palette();
        pal.setColor(QPalette::Button, QColor(230, 230, 255));
        pal.setColor(QPalette::Window, QColor(230, 230, 255));
        w->setPalette(pal);
    }
    FT_ACIKLAMA->setText(gui::displayText(kExplanation));

    // Changes from here on are the user's: another item chosen in a list,
    // or a capacity typed.
    auto changed = [this] { changed_ = true; };
    // Connected only after filling, because addItem on an empty list makes item 0 current and
    // emits currentIndexChanged, as setCurrentIndex does; those emissions must not set changed_.
    connect(CB_AGRBIR, &QComboBox::currentIndexChanged, this, changed);
    connect(CB_PARABIR, &QComboBox::currentIndexChanged, this, changed);
    connect(CBE_MIXCAPA, &QComboBox::currentIndexChanged, this, changed);
    // textEdited fires on typing only, not on setEditText, so the normalising rewrite in
    // eventFilter does not count as a change.
    connect(CBE_MIXCAPA->lineEdit(), &QLineEdit::textEdited, this, changed);
    // The list takes the focus for its edit field (the field's focus proxy).
    CBE_MIXCAPA->installEventFilter(this);
}

bool AYARLAR_DLG_WIND::eventFilter(QObject* watched, QEvent* e) {
    // The focus loss is seen on the combo, which is the line edit's focus proxy.
    if (e->type() == QEvent::FocusOut && watched == CBE_MIXCAPA && capacity_) {
        // Only a text that reads as a number is rewritten with two decimals and kept as the
        // fallback; when read gives nothing, this filter changes nothing.
        if (const auto number = capacity_->read(NumberField::Tell::Later)) {
            CBE_MIXCAPA->setEditText(toQ(SDAYA(*number, 2)));
            capacity_->keep(CBE_MIXCAPA->currentText());
        }
    }
    // The event always goes on to QDialog's filter; the focus loss is never swallowed.
    return QDialog::eventFilter(watched, e);
}

void AYARLAR_DLG_WIND::pairClicked(QCheckBox* clicked, QCheckBox* other) {
    // The click has already toggled the box, so a click on a box that was on turned it off.
    // Setting it on again keeps exactly one box of the pair on.
    clicked->setChecked(true);
    other->setChecked(false);
    changed_ = true;
}

void AYARLAR_DLG_WIND::toolClicked(QRadioButton* clicked) {
    clicked->setChecked(true);
    // With WordPad missing from the system, choosing it gives a message and moves the choice to
    // tool 1. Exclusivity then turns the WordPad radio off.
    if (clicked == tools_[kWordPad - 1] && !HASWORDPAD()) {
        MESS("WordPad is not exist in your system!\nLet's select the TARVO Editor instead of him...");
        tools_[0]->setChecked(true);
    }
    changed_ = true;
}

void AYARLAR_DLG_WIND::PB_HSEC() {
    for (QCheckBox* s : sections_) s->setChecked(true);
    changed_ = true;
}

void AYARLAR_DLG_WIND::PB_HKALDIR() {
    for (QCheckBox* s : sections_) s->setChecked(false);
    changed_ = true;
}

std::array<bool, 7> AYARLAR_DLG_WIND::sectionsOn() const {
    std::array<bool, 7> on{};
    for (int i = 0; i < 7; ++i) on[i] = sections_[i]->isChecked();
    return on;
}

// Writes run in a fixed order: data source, window size on exit, report tool, report sections,
// units, then the update check. The first writer that fails stops the rest, so the settings after
// it stay unwritten.
bool AYARLAR_DLG_WIND::saveAll() {
    // A store that cannot be opened says why at the first writer; the
    // writers after it would only say it again.
    if (CB_RMATRIS->isChecked()) {
        if (!ACTMATKAYCONT(true)) return false;
    } else if (CB_VDOSYASI->isChecked() && !ACTMATKAYCONT(false)) {
        return false;
    }

    if (CBSAKLA->isChecked()) {
        if (!CIKISEBSAKLA(true)) return false;
    } else if (CBSAKMA->isChecked() && !CIKISEBSAKLA(false)) {
        return false;
    }

    // tool becomes the number of the first checked radio, or 0 when none is checked. For example,
    // if the fourth radio (Html) is checked, tool is 4.
    int tool = 0;
    for (int i = 0; i < 6 && tool == 0; ++i)
        if (tools_[i]->isChecked()) tool = i + 1;
    if (tool == kWordPad && !HASWORDPAD()) tool = 1;
    if (tool != 0) {
        if (!SETREPORTVIEWER(tool)) return false;
        // The in-memory tool flags change only after SETREPORTVIEWER has succeeded.
        setReportToolFlags(settingValues(), tool);
    }

    const std::array<bool, 7> on = sectionsOn();
    // Built from the seven boxes in kSections order and kept in crapfor_ for CRAPFOR().
    crapfor_ = reportSectionText(on);
    setReportSectionFlags(settingValues(), on);
    if (!RAPFORMATKAYDET(crapfor_)) return false;

    auto listText = [](QComboBox* box) {
        // A list with no selection writes an empty string, not leftover text.
        return box->currentIndex() < 0 ? std::string() : gui::fromQ(box->currentText());
    };
    // The capacity as leaving the field leaves it, also when Save is pressed
    // while the field still has the focus; a refused text leaves the value
    // it replaced.
    const std::optional<std::string> typed = capacity_->read(NumberField::Tell::Now);
    // A number read now wins. Otherwise the text capacity_ last kept is used. Both pass through
    // SDAYA with 2.
    const std::string capacity = SDAYA(typed ? *typed : gui::fromQ(capacity_->kept()), 2);
    if (!UNITSSAKLA(listText(CB_PARABIR), listText(CB_AGRBIR), capacity)) return false;

    // The update writer's result is the result of the whole save. With neither box on, the save
    // succeeds.
    if (CB_GUNCELLE->isChecked()) return GUNCELLESAKLA(true);
    if (CB_GUNCELLEME->isChecked()) return GUNCELLESAKLA(false);
    return true;
}

bool AYARLAR_DLG_WIND::save() {
    // A refused capacity keeps the dialog open with the old value shown.
    if (capacity_->pending() || !capacity_->read(NumberField::Tell::Now)) return false;
    // With no change, nothing is written and the save still succeeds. A failed saveAll keeps
    // changed_ set, so a later attempt writes again.
    if (changed_ && !saveAll()) return false;
    changed_ = false;
    return true;
}

void AYARLAR_DLG_WIND::PBTAMAM() {
    // A failed save returns before finished_ and done, leaving the dialog open with its choices.
    if (!save()) return;
    finished_ = true;
    done(1);
}

void AYARLAR_DLG_WIND::PBIPTAL() {
    finished_ = true;
    done(0);
}

// Escape is the Cancel button.
void AYARLAR_DLG_WIND::reject() {
    // Once a button has ended the dialog, a later reject does nothing.
    if (!finished_) PBIPTAL();
}

// Returns what answerSaveQuestion returns. The discard step clears changed_, so no later save
// finds anything to write.
bool AYARLAR_DLG_WIND::SONKONT() {
    // A capacity refused as the dialog is left is said now, while the dialog
    // is up, not on top of the question when the box takes the focus.
    const bool settled = !capacity_ || capacity_->settle();
    // Yes saves as Save does, and a save that did not happen keeps the
    // dialog open with its choices, as Save does.
    return answerSaveQuestion({.owner = this,
                               .question = "The selection has been made..!\n\nDo you want to save?",
                               .changed = changed_,
                               .settled = settled,
                               .save = [this] { return save(); },
                               .discard = [this] { changed_ = false; }});
}

// Ended from the close box, the dialog's result is 0 even when Yes at the question saved. After a
// button has ended it, the event is accepted without asking.
void AYARLAR_DLG_WIND::closeEvent(QCloseEvent* e) {
    if (!finished_) {
        if (!SONKONT()) {
            e->ignore();
            return;
        }
        finished_ = true;
        done(0);
    }
    e->accept();
}

}  // namespace tarvo
