#include "refdata/ym_yaz_wind.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <map>

#include "dialogs/enter_moves_on.h"
#include "dialogs/icon_push_button.h"
#include "foundation/composition_equations.h"
#include "foundation/composition_rules.h"
#include "foundation/files.h"
#include "foundation/matrix_handoff.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "platform/text/number_entry.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"
#include "platform/paths/paths.h"
#include "refdata/refdata_look.h"

namespace tarvo {

using gui::fromQ;
using gui::toQ;

namespace {

constexpr const char* kNoType = "< Select a Feed Ing. Type >";
constexpr const char* kAllNutrients = "All Nutrients";
// Fields of a composition row.
constexpr int kKod = 1, kAbrre = 3, kOriginal = 5;
// The width of a fixed field of the matrix (YM_ADI keeps the name, GRUBU
// the group).
int matrixFieldWidth(const char* name) {
    for (const auto& f : matrixFixedFields())
        if (f.name == name) return f.length;
    return 0;
}

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

std::string rtrimmed(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string codeText(int n) { return gui::ArrayServer::formatNumber(n, 3, 0); }

// Places of the controls in dialog units, per form: the two resources
// differ only in places, the note of the new form and its missing Save as.
struct Place {
    int x, y, w, h;
};
using Places = std::map<std::string, Place>;

const Places& editPlaces() {
    static const Places p = {
        {"FIXEDTEXT1", {8, 3, 20, 15}},     {"KOD", {32, 7, 44, 11}},          {"FIXEDTEXT2", {84, 3, 24, 15}},
        {"YM_ADI", {108, 7, 139, 11}},      {"FIXEDTEXT3", {256, 3, 20, 15}},  {"FIATI", {280, 7, 59, 11}},
        {"FIXEDTEXT4", {88, 25, 24, 15}},   {"BROWSER", {4, 44, 376, 284}},    {"CB_GRUB", {116, 25, 68, 12}},
        {"FIXEDTEXT5", {196, 25, 40, 15}},  {"CB_HAYTUR", {240, 25, 124, 12}}, {"PBKAYDET", {328, 332, 24, 22}},
        {"PBIPTAL", {356, 332, 24, 22}},    {"FORMUL_ON", {4, 332, 64, 11}},   {"PBFKAYDET", {300, 332, 24, 22}},
        {"GB_FORMUL", {4, 347, 84, 44}},    {"RB_GFORMUL", {12, 361, 48, 11}}, {"RB_YM_SPF", {12, 372, 72, 12}},
        {"CB_BOSBM", {100, 361, 60, 11}},   {"GROUPBOX1", {92, 347, 76, 44}},  {"CB_TUMBM", {100, 372, 52, 12}},
        {"PB_CALC_FRML", {176, 354, 52, 15}}, {"CB_YM_TIPI", {144, 332, 152, 12}}, {"FT_YM_TIPI", {88, 332, 52, 11}},
        {"size", {0, 0, 384, 400}}};
    return p;
}

const Places& newPlaces() {
    static const Places p = {
        {"FIXEDTEXT1", {8, 3, 20, 15}},     {"KOD", {32, 7, 36, 11}},          {"FIXEDTEXT2", {76, 3, 24, 15}},
        {"YM_ADI", {104, 7, 124, 11}},      {"FIXEDTEXT3", {236, 3, 20, 15}},  {"FIATI", {260, 7, 59, 11}},
        {"FIXEDTEXT4", {8, 22, 24, 14}},    {"BROWSER", {4, 44, 332, 262}},    {"CB_GRUB", {36, 25, 68, 12}},
        {"FIXEDTEXT5", {112, 22, 40, 14}},  {"CB_HAYTUR", {156, 25, 124, 12}}, {"PBKAYDET", {312, 310, 24, 22}},
        {"PBIPTAL", {312, 336, 24, 22}},    {"FORMUL_ON", {4, 310, 64, 11}},   {"GB_FORMUL", {4, 324, 84, 45}},
        {"RB_GFORMUL", {12, 339, 48, 11}},  {"RB_YM_SPF", {12, 350, 72, 11}},  {"CB_BOSBM", {100, 339, 60, 11}},
        {"GROUPBOX1", {92, 324, 76, 45}},   {"CB_TUMBM", {100, 350, 52, 11}},  {"PB_CALC_FRML", {176, 328, 52, 15}},
        {"CB_YM_TIPI", {144, 310, 156, 12}}, {"FT_YM_TIPI", {88, 310, 52, 11}}, {"FT_VGIRIS", {176, 354, 124, 12}},
        {"size", {0, 0, 340, 378}}};
    return p;
}

template <class W>
W* named(W* w, const char* name, const char* tip = nullptr) {
    w->setObjectName(name);
    if (tip) w->setToolTip(tip);
    return w;
}

}  // namespace

YM_YAZ_WIND::YM_YAZ_WIND(QWidget* owner, gui::ArrayServer* matrix, int recNo)
    : YM_YAZ_WIND(owner, matrix, recNo, Mode::Edit) {}

YM_YAZ_WIND::YM_YAZ_WIND(QWidget* owner, gui::ArrayServer* matrix, int recNo, Mode mode)
    : QDialog(owner), mode_(mode), matrix_(matrix), recNo_(recNo) {
    setObjectName(isNewForm() ? "YM_YAZ_YENI_WIND" : "YM_YAZ_WIND");
    setWindowTitle(isNewForm() ? "Write Feed Ingredient Composition and Add to Matrix"
                               : "Write the Selected Feed Ingredient in the Form/Save As...");
    setWindowIcon(gui::loadIcon("ZUV_MAIN"));
    setModal(true);
    refdata::paintBackground(*this);
    buildControls();
    placeControls();
    POSTINIT();
}

YM_YAZ_WIND::~YM_YAZ_WIND() {
    // Focus moving while the children go must not reach a half-gone form.
    for (QWidget* w : watched_) w->removeEventFilter(this);
    // The grid goes before the rows it shows.
    QOY_BBROWSER* grid = grid_;
    grid_ = nullptr;
    delete grid;
}

int YM_YAZ_WIND::valueColumn() const { return isNewForm() ? 5 : 6; }

QPushButton* YM_YAZ_WIND::calculateButton() const { return PB_CALC_FRML_; }

void YM_YAZ_WIND::buildControls() {
    // Group boxes first: they stand behind the buttons placed over them.
    GB_FORMUL_ = named(new QGroupBox("Open equations:", this), "GB_FORMUL");
    GROUPBOX1_ = named(new QGroupBox("Execute process:", this), "GROUPBOX1");
    refdata::paintBackground(*GB_FORMUL_, QColor(225, 255, 255));
    refdata::paintBackground(*GROUPBOX1_, QColor(255, 255, 225));
    FIXEDTEXT1_ = named(new QLabel("Code:", this), "FIXEDTEXT1");
    KOD_ = named(new QLineEdit(this), "KOD");
    KOD_->setReadOnly(true);
    // The code is never edited: clicks and Tab pass it by.
    KOD_->setFocusPolicy(Qt::NoFocus);
    FIXEDTEXT2_ = named(new QLabel("Name:", this), "FIXEDTEXT2");
    YM_ADI_ = named(new QLineEdit(this), "YM_ADI");
    gui::stopTypingAtWidth(YM_ADI_, matrixFieldWidth("YM_ADI"));
    FIXEDTEXT3_ = named(new QLabel("Price:", this), "FIXEDTEXT3");
    FIATI_ = named(new QLineEdit(this), "FIATI");
    // No length limit: a long paste is judged whole when the field is left.
    FIXEDTEXT4_ = named(new QLabel("Group:", this), "FIXEDTEXT4");
    grid_ = new QOY_BBROWSER(this);
    grid_->setObjectName("BROWSER");
    CB_GRUB_ = named(new QComboBox(this), "CB_GRUB");
    CB_GRUB_->setEditable(true);
    CB_GRUB_->setInsertPolicy(QComboBox::NoInsert);
    FIXEDTEXT5_ = named(new QLabel("Animal type:", this), "FIXEDTEXT5");
    CB_HAYTUR_ = named(new QComboBox(this), "CB_HAYTUR");
    PBKAYDET_ = refdata::imageButton(this, "PBKAYDET", "KRVOK2", "Save");
    PBIPTAL_ = refdata::imageButton(this, "PBIPTAL", "KRVIPTAL2", "Cancel");
    FORMUL_ON_ = named(new QCheckBox("Interpolation off", this), "FORMUL_ON",
                       "Change others depending on DM and CP change");
    if (!isNewForm()) PBFKAYDET_ = refdata::imageButton(this, "PBFKAYDET", "KRVATLA", "Save as");
    RB_GFORMUL_ = named(new QRadioButton("General", this), "RB_GFORMUL", "Execute general equations calculation");
    RB_YM_SPF_ = named(new QRadioButton("Feed Ing. Spesific", this), "RB_YM_SPF",
                       "Execute feed ingredient specific equations");
    CB_BOSBM_ = named(new QCheckBox("For Empty Nut.", this), "CB_BOSBM", "Calculate empty nutrients");
    CB_TUMBM_ = named(new QCheckBox("For All Nut.", this), "CB_TUMBM", "Calculate all computable nutrients");
    PB_CALC_FRML_ = named(new COARITMEPBUTTON(this, "Calculate"), "PB_CALC_FRML", "Execute selected operations");
    // Calculate runs when pressed, never on an Enter the grid leaves unused.
    // As the form's default button it ran on the Enter a user presses after
    // pasting onto a cell, as after typing a value, computing from the
    // values entered so far; For Empty Nut. then kept those results.
    PB_CALC_FRML_->setAutoDefault(false);
    CB_YM_TIPI_ = named(new QComboBox(this), "CB_YM_TIPI", "Select a feedstuff type for this feed");
    FT_YM_TIPI_ = named(new QLabel("Feed Ing. Type:", this), "FT_YM_TIPI");
    if (isNewForm()) FT_VGIRIS_ = named(new QLabel("Don't run the calc. without data entry!", this), "FT_VGIRIS");
    // Exactly one of the two scope boxes is ticked; a click on the ticked
    // one leaves it ticked.
    scope_ = new QButtonGroup(this);
    scope_->setExclusive(true);
    scope_->addButton(CB_BOSBM_);
    scope_->addButton(CB_TUMBM_);

    connect(PBKAYDET_, &QPushButton::clicked, this, &YM_YAZ_WIND::PBKAYDET);
    connect(PBIPTAL_, &QPushButton::clicked, this, &YM_YAZ_WIND::PBIPTAL);
    if (PBFKAYDET_) connect(PBFKAYDET_, &QPushButton::clicked, this, &YM_YAZ_WIND::PBFKAYDET);
    connect(PB_CALC_FRML_, &QPushButton::clicked, this, &YM_YAZ_WIND::PB_CALC_FRML);
    connect(FORMUL_ON_, &QCheckBox::clicked, this, [this] {
        setInterpolationCaption();
        if (grid_->isVisible()) grid_->setFocus();
        else if (lastControl_) lastControl_->setFocus();
    });
    connect(RB_GFORMUL_, &QRadioButton::clicked, this, [this] {
        CB_YM_TIPI_->setCurrentIndex(0);
        CB_YM_TIPI_->setEnabled(false);
        FT_YM_TIPI_->setEnabled(false);
    });
    connect(RB_YM_SPF_, &QRadioButton::clicked, this, [this] {
        CB_YM_TIPI_->setEnabled(true);
        FT_YM_TIPI_->setEnabled(true);
    });
    connect(CB_HAYTUR_, &QComboBox::activated, this, &YM_YAZ_WIND::chooseAnimalType);
    connect(CB_GRUB_, &QComboBox::currentTextChanged, this, [this] {
        if (!guard_) changed_ = true;
    });
    // An editable list passes its focus to its edit field: both are watched.
    watched_ = {YM_ADI_, FIATI_, CB_GRUB_, CB_GRUB_->lineEdit(), CB_HAYTUR_};
    price_.emplace(FIATI_, matrixFieldSign("FIATI"), kNumberTextWidth, 3);  // SDAYA(text, 3)
    for (QWidget* w : watched_) w->installEventFilter(this);
    EnterMovesOn::install(this, {YM_ADI_, FIATI_, CB_GRUB_, CB_HAYTUR_});
    // The header leads to the grid: leaving the animal-type list opens it.
    setTabOrder(YM_ADI_, FIATI_);
    setTabOrder(FIATI_, CB_GRUB_);
    setTabOrder(CB_GRUB_, CB_HAYTUR_);
    setTabOrder(CB_HAYTUR_, grid_);

    grid_->mayEdit = [this](int rec, int pos) {
        if (pos != valueColumn()) return false;
        before_ = rows_->get(rec, pos);
        return true;
    };
    grid_->validateEdit = [this](int rec, int pos, std::string& text) {
        text = acceptedCellValue(rows_->get(rec, kAbrre), text, rowDecimals(rec));
        (void)pos;
        changed_ = true;
        valueAccepted_ = true;
        return true;
    };
}

void YM_YAZ_WIND::placeControls() {
    const Places& places = isNewForm() ? newPlaces() : editPlaces();
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w) continue;
        auto it = places.find(fromQ(w->objectName()));
        if (it == places.end()) continue;
        QRect r = gui::dluRect(it->second.x, it->second.y, it->second.w, it->second.h);
        // A caption never ends cut off: labels and boxes take the room their
        // text needs in the font at hand.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            r.setWidth(std::max(r.width(), w->sizeHint().width()));
        w->setGeometry(r);
    }
    const Place size = places.at("size");
    resize(gui::dluSize(size.w, size.h));
}

std::string YM_YAZ_WIND::matrixValue(const std::string& shortName) const {
    if (isNewForm() || !matrix_) return blankNumberText();
    const int pos = matrix_->fieldPos(trimmed(shortName));
    if (pos <= kMatrixFixedFields) return blankNumberText();
    return matrix_->get(recNo_, pos);
}

std::vector<std::string> YM_YAZ_WIND::GETGRUPDATA() const {
    std::vector<std::string> groups;
    if (!matrix_) return groups;
    const int field = matrix_->fieldPos("GRUBU");
    // Read by record number: the editor's row pointer stays where it is.
    for (int rec = 1; rec <= matrix_->recCount(); ++rec) {
        const std::string g = trimmed(matrix_->get(rec, field));
        if (!g.empty() && std::find(groups.begin(), groups.end(), g) == groups.end()) groups.push_back(g);
    }
    return groups;
}

std::optional<std::vector<std::vector<std::string>>> YM_YAZ_WIND::GETBROWDATA() {
    decimals_.clear();
    const auto definitions = readNutrientDefinitions();
    if (!definitions) return std::nullopt;
    std::vector<std::vector<std::string>> rows;
    for (const NutrientDefinition& d : *definitions) {
        if (trimmed(d.ABRRE).empty()) continue;
        std::vector<std::string> row = {codeText(d.KOD), d.NAME, d.ABRRE, d.UNIT};
        const std::string v = matrixValue(d.ABRRE);
        if (!isNewForm()) row.push_back(v);
        row.push_back(v);
        rows.push_back(std::move(row));
        decimals_.push_back(d.DECIM);
    }
    return rows;
}

void YM_YAZ_WIND::POSTINIT() {
    guard_ = true;
    CB_YM_TIPI_->clear();
    CB_YM_TIPI_->addItem(kNoType);
    std::vector<std::string> types = GETYMTIPI();
    std::sort(types.begin(), types.end(), [](const std::string& a, const std::string& b) { return TURKCE(a) < TURKCE(b); });
    for (const auto& t : types) CB_YM_TIPI_->addItem(toQ(t));
    CB_YM_TIPI_->setCurrentIndex(0);
    RB_GFORMUL_->setChecked(true);
    CB_YM_TIPI_->setEnabled(false);
    FT_YM_TIPI_->setEnabled(false);
    CB_BOSBM_->setChecked(true);

    if (mode_ == Mode::Edit) {
        KOD_->setText(toQ(codeText(static_cast<int>(matrix_ ? matrix_->number(recNo_, 1) : 0))));
        YM_ADI_->setText(toQ(matrix_ ? matrix_->get(recNo_, "YM_ADI") : std::string()));
        FIATI_->setText(toQ(matrix_ ? matrix_->get(recNo_, "FIATI") : std::string()));
    } else {
        KOD_->setText(toQ(codeText(mode_ == Mode::New ? (matrix_ ? matrix_->recCount() : 0) + 1 : recNo_)));
    }
    matrixHandOff().GAHTBMKODS.reset();
    aminoAcids_ = AA18();

    CB_HAYTUR_->clear();
    if (HTKDATAFOPEN()) {
        DBSERVERR& t = *tableServers().GOHTKODSERVER;
        CB_HAYTUR_->addItem(kAllNutrients, 0);
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted() || trimmed(t.get("HTNAME")).empty()) continue;
            CB_HAYTUR_->addItem(toQ(trimmed(t.get("HTNAME"))), static_cast<int>(numberTextValue(t.get("KOD"))));
        }
        t.close();
        tableServers().GOHTKODSERVER.reset();
        CB_HAYTUR_->setCurrentIndex(0);
    }

    std::vector<std::string> groups = GETGRUPDATA();
    std::sort(groups.begin(), groups.end(), [](const std::string& a, const std::string& b) { return TURKCE(a) < TURKCE(b); });
    CB_GRUB_->clear();
    for (const auto& g : groups) CB_GRUB_->addItem(toQ(g));
    if (mode_ == Mode::Edit) CB_GRUB_->setCurrentText(toQ(trimmed(matrix_ ? matrix_->get(recNo_, "GRUBU") : "")));
    else CB_GRUB_->setCurrentIndex(groups.empty() ? -1 : 0);

    auto rows = GETBROWDATA();
    if (!rows || rows->empty()) {
        rowsBuilt_ = false;
        infoBox(this, "Warning...", "Could not retrieve data...\r\nTry again later!");
        guard_ = false;
        return;
    }
    rowsBuilt_ = true;
    if (mode_ == Mode::Edit) {
        const bool allEmpty = std::all_of(rows->begin(), rows->end(),
                                          [](const auto& r) { return isBlankNumberText(r[kOriginal - 1]); });
        // Nothing to rescale and nothing worth a copy.
        if (allEmpty) {
            delete FORMUL_ON_;
            FORMUL_ON_ = nullptr;
            delete PBFKAYDET_;
            PBFKAYDET_ = nullptr;
        }
    }
    // The nutrients show from the start: a form whose grid appears only
    // after the header is passed reads as one without nutrients.
    COLUMNFORMAT(std::move(*rows), false);
    guard_ = false;
}

void YM_YAZ_WIND::COLUMNFORMAT(std::vector<std::vector<std::string>> rows, bool hide) {
    std::vector<gui::FieldDesc> fields = {{"KOD", 'N', 3, 0}, {"NAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0},
                                          {"UNIT", 'C', 15, 0}};
    if (!isNewForm()) fields.push_back({"OVALUE", 'C', 11, 0});
    fields.push_back({"AVALUE", 'C', 11, 0});
    gui::ArrayServer* old = rows_;
    rows_ = new gui::ArrayServer(std::move(fields), std::move(rows), this);
    rows_->goTop();
    grid_->use(rows_);
    delete old;

    struct Caption {
        const char* text;
        Qt::Alignment align;
    };
    const std::vector<Caption> captions = [this] {
        std::vector<Caption> c = {{"\r\nCod", Qt::AlignCenter},
                                  {"\r\nNutrient Name", Qt::AlignLeft | Qt::AlignVCenter},
                                  {"\r\nShort Name", Qt::AlignLeft | Qt::AlignVCenter},
                                  {"\r\nUnit", Qt::AlignLeft | Qt::AlignVCenter}};
        if (!isNewForm()) c.push_back({"Orginal  \r\nValue  ", Qt::AlignRight | Qt::AlignVCenter});
        c.push_back({"Actual  \r\nValue  ", Qt::AlignRight | Qt::AlignVCenter});
        return c;
    }();
    for (int c = 1; c <= grid_->columnCount(); ++c) {
        gui::GridColumn* col = grid_->column(c);
        col->caption = captions[static_cast<std::size_t>(c - 1)].text;
        col->alignment = captions[static_cast<std::size_t>(c - 1)].align;
        col->editable = c == valueColumn();
        col->selectable = c == valueColumn();
    }
    // Every row is a nutrient field of the matrix: its sign rule is theirs.
    grid_->column(valueColumn())->number = kMatrixNutrientSign;
    grid_->column(valueColumn())->decimals = [this](int rec) { return keptDecimals(rowDecimals(rec), 4); };
    grid_->column(1)->width = 40;
    // Value columns hold 11 characters, blank at first in a new form.
    const int valueWidth = grid_->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")) + 12;
    for (int c = kOriginal; c <= grid_->columnCount(); ++c) grid_->column(c)->width = valueWidth;
    if (!isNewForm()) {
        // A value that existed at opening and has been changed stands out;
        // the same number typed again ("90" over "90.0000") has not changed.
        grid_->column(valueColumn())->rules.push_back(
            {[](const gui::ArrayServer& s, int rec) {
                 const std::string o = s.get(rec, kOriginal), a = s.get(rec, kOriginal + 1);
                 return !isBlankNumberText(o) && (isBlankNumberText(a) || numberTextValue(o) != numberTextValue(a));
             },
             gui::predefinedColour(4), std::nullopt});
    }
    grid_->setEditable(true);
    grid_->setFrozenColumns(2);
    refdata::applyMaintenanceLook(*grid_, QColor(128, 128, 128));
    grid_->recalculate();
    grid_->setCurrentColumn(valueColumn());
    grid_->refresh();
    if (hide) grid_->hide();
}

void YM_YAZ_WIND::chooseAnimalType(int index) {
    if (index < 0 || index >= CB_HAYTUR_->count()) return;
    CB_HAYTUR_->setCurrentIndex(index);
    const int type = CB_HAYTUR_->itemData(index).toInt();
    if (type == 0) {
        // Reload from the matrix row; the change flag keeps its value and
        // the new form keeps the name and price typed so far.
        const bool changed = changed_;
        POSTINIT();
        changed_ = changed;
        return;
    }
    changed_ = true;
    HAYTURBMFILTRELE(type);
}

void YM_YAZ_WIND::HAYTURBMFILTRELE(int type) {
    // The short names ticked for the type, in the lists table's order.
    std::vector<std::string> ticked;
    matrixHandOff().GAHTBMKODS = std::vector<int>{};
    if (HTBMSDFOPEN()) {
        DBSERVERR& t = *tableServers().GOHTBMSSERVER;
        const std::string column = std::to_string(type);
        if (t.fieldPos(column) > 0) {
            for (t.goTop(); !t.eof(); t.skip()) {
                if (t.deleted() || trimmed(t.get("BMNAME")).empty() || !t.getLogical(column)) continue;
                ticked.push_back(trimmed(t.get("ABRRE")));
            }
        }
        t.close();
        tableServers().GOHTBMSSERVER.reset();
    }
    const auto definitions = readNutrientDefinitions();
    // Without the definitions the grid keeps its rows and their decimals.
    if (!definitions) return;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> decimals, codes;
    for (const std::string& name : ticked) {
        auto d = std::find_if(definitions->begin(), definitions->end(),
                              [&name](const NutrientDefinition& n) { return trimmed(n.ABRRE) == name; });
        if (name.empty() || d == definitions->end()) continue;
        std::vector<std::string> row = {codeText(d->KOD), d->NAME, d->ABRRE, d->UNIT};
        const std::string v = matrixValue(d->ABRRE);
        if (!isNewForm()) row.push_back(v);
        row.push_back(v);
        rows.push_back(std::move(row));
        decimals.push_back(d->DECIM);
        codes.push_back(d->KOD);
    }
    decimals_ = std::move(decimals);
    matrixHandOff().GAHTBMKODS = std::move(codes);
    const bool visible = grid_->isVisible();
    guard_ = true;
    COLUMNFORMAT(std::move(rows), false);
    grid_->setVisible(visible);
    guard_ = false;
}

void YM_YAZ_WIND::enterGrid() {
    gridEntered_ = true;
    setClipperKeys(false);
    grid_->setCurrentColumn(valueColumn());
    grid_->show();
    grid_->setFocus();
}

int YM_YAZ_WIND::rowDecimals(int recNo) const {
    const std::size_t i = static_cast<std::size_t>(recNo - 1);
    return recNo >= 1 && i < decimals_.size() ? decimals_[i] : 4;
}

bool YM_YAZ_WIND::eventFilter(QObject* watched, QEvent* event) {
    if (!grid_) return false;
    if (event->type() == QEvent::FocusIn) {
        if (watched == YM_ADI_ || watched == FIATI_) entryText_ = fromQ(static_cast<QLineEdit*>(watched)->text());
        if (watched == FIATI_ && price_) price_->keep(FIATI_->text());
        if (rows_ && grid_->isVisible()) rows_->goTop();
        setClipperKeys(true);
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The list's own popup takes the focus for a moment: not a leave.
        if (reason == Qt::PopupFocusReason) return QDialog::eventFilter(watched, event);
        lastControl_ = qobject_cast<QWidget*>(watched);
        // Compared as typed: letters the tables lack would all read '?'.
        if (watched == YM_ADI_ && YM_ADI_->text() != toQ(entryText_)) {
            changed_ = true;
        } else if (watched == FIATI_ && fromQ(FIATI_->text()) != entryText_ && price_) {
            // Taken whole or not at all: a refused price gives the old one
            // back, the field getting the focus again once the leave is over.
            const std::optional<std::string> price = price_->read(NumberField::Tell::Later);
            if (!price) return QDialog::eventFilter(watched, event);
            if (!price->empty()) FIATI_->setText(toQ(SDAYA(*price, 3)));
            price_->keep(FIATI_->text());
            changed_ = true;
        } else if (watched == CB_HAYTUR_ && isVisible()) {
            QTimer::singleShot(0, this, [this] { enterGrid(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void YM_YAZ_WIND::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show clears the flag: a later return of the focus
    // (from a message box) must not drop the edits.
    if (shown_) return;
    shown_ = true;
    changed_ = false;
    YM_ADI_->setFocus();
}

void YM_YAZ_WIND::setInterpolationCaption() {
    if (FORMUL_ON_) FORMUL_ON_->setText(FORMUL_ON_->isChecked() ? "Interpolation on" : "Interpolation off");
}

namespace {

CompositionValues valuesOf(const gui::ArrayServer& rows, int valueField, const std::vector<int>& decimals) {
    CompositionValues v;
    for (int rec = 1; rec <= rows.recCount(); ++rec) {
        const std::size_t i = static_cast<std::size_t>(rec - 1);
        v.push_back({rows.get(rec, kAbrre), rows.get(rec, valueField), i < decimals.size() ? decimals[i] : 4});
    }
    return v;
}

// Writes the changed values back without notices: they mark nothing and
// start no rescaling.
void writeBack(gui::ArrayServer& rows, int valueField, const CompositionValues& v) {
    for (int rec = 1; rec <= rows.recCount() && rec <= static_cast<int>(v.size()); ++rec) {
        const std::string& text = v[static_cast<std::size_t>(rec - 1)].AVALUE;
        if (rows.get(rec, valueField) != text) rows.put(rec, valueField, text);
    }
}

}  // namespace

void YM_YAZ_WIND::INTERPOLATION() {
    if (!valueAccepted_) return;
    valueAccepted_ = false;
    if (!FORMUL_ON_ || !FORMUL_ON_->isChecked() || !rows_) return;
    // Asked once the edit has ended, not from inside the grid's store; a
    // button pressed before that asks first.
    pendingRescale_ = std::make_pair(grid_->currentRecNo(), before_);
    QTimer::singleShot(0, this, [this] { runPendingRescale(); });
}

void YM_YAZ_WIND::runPendingRescale() {
    if (!pendingRescale_) return;
    const auto [rec, before] = *pendingRescale_;
    pendingRescale_.reset();
    askRescale(rec, before);
}

void YM_YAZ_WIND::askRescale(int rec, std::string before) {
    if (!rows_ || rec < 1 || rec > rows_->recCount()) return;
    CompositionValues v = valuesOf(*rows_, valueColumn(), decimals_);
    const auto request = rescaleRequest(v, rec - 1, before);
    if (!request || !askBeforeLoss(this, "Warning...", request->question())) return;
    const ComputedCells cells = applyRescale(v, rec - 1, *request, aminoAcids_);
    grid_->suspendUpdate();
    rows_->suspendNotification();
    writeBack(*rows_, valueColumn(), v);
    rows_->goTo(rec);
    rows_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
    if (!cells.empty()) infoBox(this, "Warning...", cells.notice());
}

bool YM_YAZ_WIND::noValueEntered() const {
    if (!rows_) return true;
    for (int rec = 1; rec <= rows_->recCount(); ++rec)
        if (!isBlankNumberText(rows_->get(rec, valueColumn()))) return false;
    return true;
}

void YM_YAZ_WIND::PB_CALC_FRML() {
    // The run reads the rows: a value still in the cell's editor, typed or
    // pasted without Enter, is stored first, and one the cell refused is said
    // before anything runs, so every value the run reads is one the form shows.
    if (!grid_->finishEdit()) return;
    runPendingRescale();
    if (isNewForm() && noValueEntered()) {
        ERRMESS(this, std::nullopt, "Data entry has not been done yet!");
        return;
    }
    if (FORMUL_ON_ && FORMUL_ON_->isChecked()) {
        FORMUL_ON_->setChecked(false);
        setInterpolationCaption();
    }
    runEquations();
}

void YM_YAZ_WIND::runEquations() {
    std::vector<FormEquation> equations;
    const EquationRun run = RB_GFORMUL_->isChecked() ? EquationRun::General : EquationRun::IngredientType;
    if (run == EquationRun::General) {
        const auto table = readGeneralEquations();
        if (!table) return;
        equations = generalRunEquations(*table);
    } else {
        const auto table = readTypeEquations();
        if (!table) return;
        const std::string type = trimmed(fromQ(CB_YM_TIPI_->currentText()));
        if (type == kNoType) {
            infoBox(this, "Warning...", "Feed Ing. type not selected...");
            return;
        }
        equations = typeRunEquations(*table, type);
    }
    // A Calculate that runs nothing must say why, or it looks like one that
    // found everything in place.
    if (equations.empty()) {
        infoBox(this, "Warning...", noEquationToRunText(run));
        return;
    }
    if (!rows_) return;
    CompositionValues v = valuesOf(*rows_, valueColumn(), decimals_);
    const EquationRunOutcome outcome = runFormEquations(v, equations, CB_BOSBM_->isChecked(), run);
    const int current = rows_->recNo();
    grid_->suspendUpdate();
    rows_->suspendNotification();
    writeBack(*rows_, valueColumn(), v);
    rows_->goTo(current);
    rows_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    for (const std::string& m : outcome.messages) ERRMESS(this, std::nullopt, m);
    if (const std::string kept = notComputedText(outcome); !kept.empty()) infoBox(this, "Warning...", kept);
    if (!outcome.computed.empty()) infoBox(this, "Warning...", outcome.computed.notice());
    if (changedAfterRun(run, outcome)) changed_ = true;
}

// ---- saving and closing

void YM_YAZ_WIND::PBKAYDET() {
    // A value refused as the click left its cell is said, and the form stays
    // on it: nothing is saved with the value before it.
    if (!grid_->finishEdit()) return;
    runPendingRescale();
    if (refuseUnkeptText()) return;
    if (changed_ && refuseNameInMatrix(false)) return;
    if (changed_) DOKAYDET(false);
    else DOIPTAL();
    accept();
}

void YM_YAZ_WIND::PBFKAYDET() {
    if (!PBFKAYDET_) return;
    // A copy is made only of a form whose values have been gone through.
    if (!gridEntered_) {
        if (lastControl_) lastControl_->setFocus();
        return;
    }
    if (!grid_->finishEdit()) return;
    runPendingRescale();
    if (refuseUnkeptText() || refuseNameInMatrix(true)) return;
    if (matrix_ && matrix_->recCount() >= kMaxMatrixIngredients) {
        infoBox(this, "Warning...", tooManyIngredientsText());
        return;
    }
    if (!askYesNo(this, "Warning...",
                  "Feed ingredient content will be recorded differently...\r\n\r\nDo you confirm it..."))
        return;
    DOKAYDET(true);
    accept();
}

void YM_YAZ_WIND::PBIPTAL() {
    if (!SONKONT()) return;
    QDialog::reject();
}

void YM_YAZ_WIND::reject() { PBIPTAL(); }

void YM_YAZ_WIND::closeEvent(QCloseEvent* e) {
    if (!SONKONT()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool YM_YAZ_WIND::SONKONT() {
    if (done_) return true;
    // A refused value, in the grid or the price field, is said before the
    // question, while the form is up.
    const bool settled = grid_->finishEdit() && (!price_ || price_->settle());
    runPendingRescale();
    // Nothing is saved without a value refused on the way out, and the Yes
    // says so; the form stays on the value even when it was the only change.
    return answerSaveQuestion(
        {.owner = this,
         .question = "The content of the selected feed item has changed!\r\n\r\nDoyo wat to save it?",
         .changed = changed_,
         .settled = settled,
         .save =
             [this] {
                 if (refuseUnkeptText() || refuseNameInMatrix(false)) return false;
                 DOKAYDET(false);
                 return true;
             },
         .discard = [this] { DOIPTAL(); }});
}

bool YM_YAZ_WIND::refuseUnkeptText() {
    // A price refused as its field was left has its message still to come;
    // one typed and saved without leaving is judged here.
    if (price_ && (price_->pending() || !price_->read(NumberField::Tell::Now))) return true;
    // One spreadsheet cell pasted brings its line end: not part of the name,
    // dropped where the user sees it, as the name cells of the grids drop it.
    for (QLineEdit* e : {YM_ADI_, CB_GRUB_->lineEdit()}) gui::dropCellEnd(e);
    struct Field {
        QWidget* widget;
        QString text;
        const char* what;
        int width;  // of the matrix field that keeps it
    };
    for (const Field& f : {Field{YM_ADI_, YM_ADI_->text(), "feed ingredient name", matrixFieldWidth("YM_ADI")},
                           Field{CB_GRUB_, CB_GRUB_->currentText(), "group name", matrixFieldWidth("GRUBU")}}) {
        if (const auto refusal = paths::tableNameRefusal(f.text.toStdString(), f.what, f.width)) {
            ERRMESS(this, "Error...", *refusal);
            f.widget->setFocus();
            return true;
        }
    }
    return false;
}

bool YM_YAZ_WIND::refuseNameInMatrix(bool copy) {
    if (!matrix_) return false;
    std::string name = fromQ(YM_ADI_->text());
    if (copy) name = copyName(name);
    std::vector<std::string> names;
    for (int r = 1; r <= matrix_->recCount(); ++r)
        names.push_back(matrix_->isDeleted(r) ? std::string() : matrix_->get(r, "YM_ADI"));
    int skip = 0;
    if (mode_ == Mode::Edit && !copy) {
        // The row's own name, kept or typed again in other letters, is no
        // second ingredient.
        if (nameKey(name) == nameKey(matrix_->get(recNo_, "YM_ADI"))) return false;
        skip = recNo_;
    }
    const int found = matrixRowNamed(names, name, skip);
    if (found == 0) return false;
    // Named as the matrix holds it: "maize" is refused as Maize.
    ui::current().message({"Warning...", nameInMatrixText(names[static_cast<std::size_t>(found - 1)]),
                           ui::Icon::Information, ui::Buttons::Ok, static_cast<QWidget*>(this)});
    // The typed name stays, selected: the next key replaces it, and a slip
    // of one letter can be mended.
    YM_ADI_->setFocus();
    YM_ADI_->selectAll();
    return true;
}

void YM_YAZ_WIND::DOKAYDET(bool saveAs) {
    if (done_) return;
    // A form without its rows hands nothing over: no value of another
    // ingredient may reach the matrix.
    if (!rowsBuilt_ || !rows_) {
        DOIPTAL();
        return;
    }
    done_ = true;
    MatrixHandOff& h = matrixHandOff();
    h.GCRMYMGROUP = rtrimmed(fromQ(CB_GRUB_->currentText()));
    h.GCRMYMNAME = rtrimmed(fromQ(YM_ADI_->text()));
    // A price typed and saved without leaving its field is normalised too.
    const std::string price = fromQ(FIATI_->text());
    const std::optional<std::string> number = text::numberEntry(price, matrixFieldSign("FIATI"));
    h.GCRMYMPRICE = rtrimmed(!number || number->empty() ? price : SDAYA(*number, 3));
    h.GARMYMVALUES = rows_->data();
    RESULT = true;
    saveAs_ = saveAs;
    changed_ = false;
}

void YM_YAZ_WIND::DOIPTAL() {
    if (done_) return;
    done_ = true;
    MatrixHandOff& h = matrixHandOff();
    h.GCRMYMGROUP.reset();
    h.GCRMYMNAME.reset();
    h.GCRMYMPRICE.reset();
    h.GARMYMVALUES.clear();
    h.GAHTBMKODS.reset();
    RESULT = false;
    changed_ = false;
}

void YM_YAZ_WIND::WIN_HESMAK() {
    startCalculator(static_cast<QWidget*>(this));
}

YM_YAZ_YENI_WIND::YM_YAZ_YENI_WIND(QWidget* owner, gui::ArrayServer* matrix, const std::string& start, int recNo)
    : YM_YAZ_WIND(owner, matrix, recNo, start == "New" ? Mode::New : Mode::Insert) {}

}  // namespace tarvo
