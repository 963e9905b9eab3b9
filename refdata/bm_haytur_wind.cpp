/*
 * Shows the nutrient lists table as a grid with one row per nutrient and one tick column per
 * animal type, with the selected type's name shown below it. POSTINIT reads the type names and the
 * table, builds an in-memory ArrayServer from its fields and rows, and has HTBM_BBROWSER show it;
 * setUpColumns then sets the captions and tooltips from those names. Saves go through HTBMSPKAYDI
 * with the table version kept in listsRead_. closeCheck routes its Yes through KAYDET, so a failed
 * save keeps the window open. When loading fails, loaded_ stays false and the registered factory
 * deletes the window instead of opening it.
 */
#include "refdata/bm_haytur_wind.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <map>

#include "foundation/messages.h"
#include "panes/context_menus.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "refdata/animal_type_menus.h"
#include "refdata/refdata_look.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

using gui::toQ;

namespace {

// The first tick column; code, nutrient name and short name come before it.
constexpr int kFirstTypeColumn = kTypeColumnOffset + 1;

// A label in a fixed font whose width yields to the layout, so long hint texts are cut rather than
// stretching the window.
QLabel* fixedText(const char* name, const char* text, int points, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    QFont f("Microsoft Sans Serif");
    f.setPointSize(points);
    label->setFont(f);
    // The hints may be cut on a narrow window; they never widen it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    return label;
}

}  // namespace

BM_HAYTUR_WIND::BM_HAYTUR_WIND(SSHELLWINDOW* owner) : MaintenanceWindow(owner, "BM_HAYTUR_WIND", "Animal Nutrient Lists") {
    setWindowTitle("Animal Type  (AT) Nutrient Lists");
    setWindowIcon(gui::loadIcon("ZUV_MAIN"));
    menu_ = new panes::TableWindowMenu(this, refdata::htBmsMenuTable(), refdata::htBmsMenuKeys(),
                                       refdata::htBmsMenuToolbar(), "HT_BMS_MENU_TOOLBAR");
    auto* context = new panes::TableContextMenu(this, refdata::htBmSpecContMenuTable());
    context->setObjectName("HT_BM_SPEC_CONT_MENU");
    context_ = context;

    QWidget* body = makeBody();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 4);
    grid_ = new HTBM_BBROWSER(this);
    layout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    QLabel* selectedLabel = fixedText("FIXEDTEXT1", "Animal Type Selected:", 10, body);
    // Unlike the hints, this caption keeps its full width; only the hint texts give way.
    selectedLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    bottom->addWidget(selectedLabel);
    SLE_HAYTUR_ = new QLineEdit(body);
    SLE_HAYTUR_->setObjectName("SLE_HAYTUR");
    SLE_HAYTUR_->setReadOnly(true);
    SLE_HAYTUR_->setAlignment(Qt::AlignCenter);
    SLE_HAYTUR_->setFixedWidth(180);
    SLE_HAYTUR_->setToolTip(toQ("Se\xE7ilen hayvan t\xFCr\xFC g\xF6r\xFCn\xFCr"));
    bottom->addWidget(SLE_HAYTUR_);
    bottom->addSpacing(12);
    // Both hint halves get the same stretch factor of 3, so they share the spare width equally.
    bottom->addWidget(fixedText("FIXEDTEXT2",
                                "AT: Animal type (species); when approacing by mouse to the column head ", 9, body), 3);
    bottom->addWidget(fixedText("FIXEDTEXT3",
                                "the name can be seen. When click head and check box it is selected.", 9, body), 3);
    layout->addLayout(bottom);
    setWidget(body);
    POSTINIT();
}

BM_HAYTUR_WIND::~BM_HAYTUR_WIND() {
    // The grid goes before the in-memory table it shows.
    delete grid_;
    // Cleared so the members that test grid_ (CELLTOOLTIP, CAPTIONCLICK, HTGOSTER) find no grid
    // during the rest of the teardown.
    grid_ = nullptr;
}

// Each failed read returns before loaded_ is set, leaving the window unloaded; the failing call is
// expected to have reported the error.
void BM_HAYTUR_WIND::POSTINIT() {
    std::optional<std::vector<std::string>> names = HTLISTAL();
    if (!names) return;
    names_ = std::move(*names);
    std::optional<NutrientListTable> table = loadNutrientLists();
    if (!table) return;
    std::vector<gui::FieldDesc> fields;
    for (const auto& f : table->fields) fields.push_back({f.name, f.type, f.length, f.decimals});
    // The grid gets its columns from this server, so the server must exist before use() and
    // setUpColumns.
    server_ = new gui::ArrayServer(std::move(fields), std::move(table->rows), this);
    listsRead_ = table->read;
    grid_->use(server_);
    // Tooltips are built here from names_, so names_ must already be filled.
    setUpColumns();
    // Rows seeded from the definitions are no change: they reach the table
    // only through a save.
    changed_ = false;
    server_->goTop();
    grid_->setCurrentColumn(kFirstTypeColumn);
    grid_->refresh();
    grid_->setFocus();
    loaded_ = true;
}

void BM_HAYTUR_WIND::setUpColumns() {
    const char* captions[] = {"Code", "Nutrient Name", "Short Name"};
    for (int c = 1; c <= grid_->columnCount(); ++c) {
        gui::GridColumn* col = grid_->column(c);
        // No cell takes typed text; ticks change only through the grid's own press and key
        // handling, enabled below by setEditable.
        col->editable = false;
        if (c < kFirstTypeColumn) {
            col->caption = captions[c - 1];
            col->selectable = false;
        } else {
            // "AT >01" .. "AT >50": the field name, two digits.
            std::string field = col->name;
            if (field.size() == 1) field.insert(0, "0");
            col->caption = "AT >" + field;
            col->alignment = Qt::AlignCenter;
        }
        col->tooltip = CELLTOOLTIP(c);
    }
    grid_->column(1)->width = 40;
    grid_->setEditable(true);
    // Keeps code, name and short name in view while the type columns scroll.
    grid_->setFrozenColumns(kTypeColumnOffset);
    refdata::applyMaintenanceLook(*grid_, refdata::shadedRowColour());
    grid_->recalculate();
    connect(grid_, &gui::Grid::captionClicked, this, &BM_HAYTUR_WIND::CAPTIONCLICK);
}

// Type n sits in column n + offset; with names_ holding 30 entries, column 4 gives names_[0] and a
// column past the last name gives no tooltip.
std::string BM_HAYTUR_WIND::CELLTOOLTIP(int column) const {
    const gui::GridColumn* col = grid_ ? grid_->column(column) : nullptr;
    if (!col) return {};
    if (column < kFirstTypeColumn) return col->caption;
    const int type = column - kTypeColumnOffset;
    if (type <= static_cast<int>(names_.size())) return names_[static_cast<std::size_t>(type - 1)];
    return {};
}

// A column of a type code with no name blanks the field with 20 spaces instead of leaving the
// previous type's name.
void BM_HAYTUR_WIND::showType(int column) {
    const int type = column - kTypeColumnOffset;
    if (type <= 0) return;  // code and names have no type
    const std::string name =
        type <= static_cast<int>(names_.size()) ? names_[static_cast<std::size_t>(type - 1)] : std::string(20, ' ');
    SLE_HAYTUR_->setText(toQ(name));
}

void BM_HAYTUR_WIND::CAPTIONCLICK(int column) {
    // Passes the column's field rather than the clicked position, so the name follows the data
    // column even when the grid's order differs.
    if (grid_ && grid_->column(column)) showType(grid_->column(column)->field);
}

void BM_HAYTUR_WIND::HTGOSTER() {
    if (grid_) showType(grid_->currentColumn());
}

// ---- commands

bool BM_HAYTUR_WIND::runCommand(const QString& name) {
    // Built once, on the first call; names are upper-cased first, so lookups ignore case.
    static const std::map<QString, void (BM_HAYTUR_WIND::*)()> commands = {
        {"KAYDET", &BM_HAYTUR_WIND::KAYDET},
        {"CIKIS", &BM_HAYTUR_WIND::CIKIS},
        {"GOTOP", &BM_HAYTUR_WIND::GOTOP},
        {"GOPREVIOUS", &BM_HAYTUR_WIND::GOPREVIOUS},
        {"GONEXT", &BM_HAYTUR_WIND::GONEXT},
        {"GOBOTTOM", &BM_HAYTUR_WIND::GOBOTTOM},
        {"HELPINDEX", &BM_HAYTUR_WIND::HELPINDEX},
        {"HELPCONTENTS", &BM_HAYTUR_WIND::HELPCONTENTS},
        {"CONTEXTHELP", &BM_HAYTUR_WIND::CONTEXTHELP},
        {"HAKKINDA", &BM_HAYTUR_WIND::HAKKINDA},
    };
    const QString n = name.toUpper();
    // CLOSE is handled apart from the table, which maps only this class's own operations.
    if (n == "CLOSE") {
        CLOSE();
        return true;
    }
    if (auto it = commands.find(n); it != commands.end()) {
        (this->*(it->second))();
        return true;
    }
    // Unknown names return false so the caller can offer them elsewhere.
    return false;
}

std::vector<QMenu*> BM_HAYTUR_WIND::childMenus() { return menu_->popups(); }
QToolBar* BM_HAYTUR_WIND::childToolBar() { return menu_->toolBar(); }

void BM_HAYTUR_WIND::KAYDET() {
    // Without a loaded table there is nothing to save.
    if (!server_) return;
    // A refused entry is said and nothing is saved without it.
    if (!grid_->finishEdit()) return;
    // A failed save leaves the table as it was and the window changed.
    if (HTBMSPKAYDI(liveRows(), listsRead_)) changed_ = false;
}

void BM_HAYTUR_WIND::CIKIS() {
    // As the close box: the window leaves the child list too.
    CLOSE();
}

// With no table loaded the window closes without a question.
bool BM_HAYTUR_WIND::closeCheck(bool settled) {
    if (!server_) return true;
    // A save that did not happen (a refused entry, the table saved elsewhere
    // and kept, a write failed) leaves the window open.
    return answerSaveQuestion({.owner = this,
                               .question = "Animal type nutrient definations were changed.\n\nDo you want to save it?",
                               .changed = changed_,
                               .settled = settled,
                               .save =
                                   [this] {
                                       KAYDET();
                                       // Yes counts as handled only if KAYDET cleared changed_; a
                                       // failed save answers false and the window stays open.
                                       return !changed_;
                                   }});
}

void registerNutrientListsEditor() {
    shell::registerDataWindow("HTBMSSELWIN", [](SSHELLWINDOW* owner) -> DataWindow* {
        auto* w = new BM_HAYTUR_WIND(owner);
        // A window whose tables could not be read is dropped, and the caller receives nullptr.
        if (w->loaded()) return w;
        delete w;
        return nullptr;
    });
}

}  // namespace tarvo
