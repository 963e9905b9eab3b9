/*
 * Collects sample values for the references of one equation and evaluates the equation with them.
 * The constructor takes one row per reference from GETFOMULDAT and shows the rows in a
 * three-column grid over an in-memory list, in which only the Data column can be edited. PB_TAMAM
 * settles any open edit, copies the Data column into AFDATA and accepts. runEquationTest runs the
 * dialog, then evaluates the text through testBinder with the confirmed rows and reports an
 * evaluator error in a message box.
 */
#include "equations/test_data_dlg.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "dialogs/icon_push_button.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/grid/grid.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "refdata/refdata_look.h"

namespace tarvo {

const TestDialogLook& generalTestLook() {
    static const TestDialogLook look{"TEST_DATA_DLG", "Test Diyalogu", "Tamam", "\xDDptal", "No", 65};
    return look;
}

const TestDialogLook& ingredientTestLook() {
    static const TestDialogLook look{"INGRE_TEST_DATA_DLG", "Feed Ing. EquationTest Diyalo\xF0u", "Okey",
                                     "Cancel", "No:", 68};
    return look;
}

// rows_ is filled in the initialiser list, so the body can build the grid rows from it.
TEST_DATA_DLG::TEST_DATA_DLG(QWidget* owner, const std::string& equationText, const TestDialogLook& look)
    : QDialog(owner), rows_(GETFOMULDAT(equationText)) {
    setObjectName(look.objectName);
    setWindowTitle(gui::toQ(look.caption));
    setWindowIcon(gui::loadIcon("MAYMUNCUK"));
    setModal(true);
    resize(gui::dluSize(128, 137));

    std::vector<gui::Row> rows;
    // Each reference becomes a list row of three texts: its number, its name and its current data.
    for (const ReferenceRow& r : rows_) rows.push_back({std::to_string(r.NO), r.BMFLD, r.DATA});
    // The list's fields are NO (numeric, width 2), BMFLD (character, 10) and DATA (character, 11).
    list_ = new gui::ArrayServer({{"NO", 'N', 2, 0}, {"BMFLD", 'C', 10, 0}, {"DATA", 'C', 11, 0}}, std::move(rows),
                                 this);
    grid_ = new gui::Grid(this);
    grid_->setObjectName("BROWSER");
    grid_->use(list_);
    const char* captions[] = {look.noCaption, "Nutrient Name", "Data"};
    // Grid columns are 1-based. Only Data is editable, and the No column is centred and cannot be
    // selected.
    for (int c = 1; c <= 3; ++c) {
        gui::GridColumn* col = grid_->column(c);
        col->caption = captions[c - 1];
        col->editable = c == 3;
        col->selectable = c != 1;
        if (c == 1) col->alignment = Qt::AlignCenter;
    }
    grid_->column(3)->number = text::NumberSign::Signed;
    grid_->column(3)->decimals = [](int) { return 4; };  // SDAYA3(text, 4)
    grid_->setEditable(true);
    refdata::applyMaintenanceLook(*grid_, QColor(190, 190, 190));
    // Although the whole grid is made editable, this hook lets an edit start only in column 3.
    grid_->mayEdit = [](int, int pos) { return pos == 3; };
    // A blank cell is left as typed; any other text is replaced by SDAYA3 with 4 decimals. This
    // hook accepts every text.
    grid_->validateEdit = [](int, int, std::string& text) {
        if (!gui::ArrayServer::trimmed(text).empty()) text = SDAYA3(text, 4);
        return true;
    };
    grid_->recalculate();

    ok_ = new OKPUSHBUTTON(this, gui::toQ(look.okCaption));
    ok_->setObjectName("PB_TAMAM");
    ok_->setToolTip(ok_->text());
    cancel_ = new CANCELPUSHBUTTON(this, gui::toQ(look.cancelCaption));
    cancel_->setObjectName("PB_IPTAL");
    cancel_->setToolTip(cancel_->text());
    for (QPushButton* b : {ok_, cancel_}) {
        // With autoDefault off, Enter pressed while a cell is being edited does not press Ok or
        // Cancel.
        b->setAutoDefault(false);
        b->setFixedSize(gui::dluSize(45, 13));
    }
    connect(ok_, &QPushButton::clicked, this, &TEST_DATA_DLG::PB_TAMAM);
    connect(cancel_, &QPushButton::clicked, this, &TEST_DATA_DLG::PB_IPTAL);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The dialog opens on the first row with the Data column current, so typing goes straight into
    // a value.
    list_->goTop();
    grid_->setCurrentColumn(3);
    grid_->refresh();
    grid_->setFocus();
}

// Both objects are children of the dialog, and Qt deletes children in creation order, which would
// delete the list first.
TEST_DATA_DLG::~TEST_DATA_DLG() {
    // The grid goes before the list it shows.
    delete grid_;
}

void TEST_DATA_DLG::PB_TAMAM() {
    // The test is computed from the values the grid shows: one still in the
    // editor, or refused as the click left its cell, is settled first, and a
    // refused one keeps the dialog open on it with nothing computed.
    if (!grid_->finishEdit()) return;
    // Copying rows_ keeps each row's number and its full name. Only DATA is replaced, from list
    // row i + 1, column 3.
    AFDATA = rows_;
    for (std::size_t i = 0; i < AFDATA.size(); ++i)
        AFDATA[i].DATA = list_->get(static_cast<int>(i) + 1, 3);
    accept();
}

void TEST_DATA_DLG::PB_IPTAL() { reject(); }

// The dialog sits in its own scope, so it is gone before the evaluation and any error box; only
// AFDATA is carried out.
std::optional<std::string> runEquationTest(QWidget* owner, const std::string& text, const TestDialogLook& look) {
    std::vector<ReferenceRow> rows;
    {
        TEST_DATA_DLG dialog(owner, text, look);
        dialog.exec();
        rows = dialog.AFDATA;
    }
    // An empty AFDATA means the dialog was cancelled or closed, or the text had no reference.
    // Nothing is evaluated and nothing is said.
    if (rows.empty()) return std::nullopt;
    const EquationResult result = evaluateEquation(text, testBinder(std::move(rows)));
    if (!result.ok()) {
        // The evaluator's error is shown over the owner, and the caller gets nothing.
        ERRMESS(owner, std::nullopt, processErrorMessage(result.error));
        return std::nullopt;
    }
    return result.text();
}

}  // namespace tarvo
