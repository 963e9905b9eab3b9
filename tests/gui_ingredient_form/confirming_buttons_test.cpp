// Every confirming button of a window with a cell editor settles the editor
// first: a value the cell refuses is said and the button does nothing, the
// window staying open on the cell, however the click reaches the program.
#include <QPushButton>
#include <QTest>

#include <memory>

#include "equations/formulas_win.h"
#include "equations/test_data_dlg.h"
#include "form_fixture.h"
#include "platform/text/number_entry.h"
#include "refdata/fiat_stok_yaz_win.h"
#include "refdata/hay_tur_kod_wind.h"

namespace tarvo::formtest {
namespace {

// A window opened for the test, with the cell to type the refused value in
// and the button to confirm with.
struct ConfirmingWindow {
    std::unique_ptr<QWidget> window;
    gui::Grid* grid = nullptr;
    int rec = 0, pos = 0;
    QString typed;          // left in the editor, no Enter
    ui::Message refusal;    // the caption and text said
    QAbstractButton* button = nullptr;
    std::function<void()> expectNothingDone;
};

// How the click on the button reaches the program.
enum class ConfirmClick {
    QuickClick,      // press and release together: the press takes the focus
    FocusLeftFirst,  // Qt has already committed the editor; the refusal waits
};

class ConfirmingButtonsTest : public FormTest {
protected:
    // Types `text` into the cell and ends it with Enter.
    static void enter(gui::Grid& grid, int rec, int pos, const QString& text) {
        grid.gotoRecord(rec);
        grid.setCurrentColumn(pos);
        grid.setFocus();
        typeText(grid, text);
        if (QLineEdit* e = gridtest::editor(grid)) key(e, Qt::Key_Return, "\r");
        settle();
    }
    static int recordOf(const gui::ArrayServer& s, int field, const std::string& value) {
        for (int r = 1; r <= s.recCount(); ++r)
            if (gui::ArrayServer::trimmed(s.get(r, field)) == value) return r;
        return 0;
    }
    std::string bytesOf(const char* file) const { return test::readFile(dir_ / file); }

    ConfirmingWindow testData() {
        // A nitrogen-free extract: the values of DM, CP, EE and CF entered,
        // ASH typed and Ok clicked at once.
        auto* d = new TEST_DATA_DLG(nullptr, "([DM]-[CP]-[EE]-[CF]-[ASH])*0.98");
        ConfirmingWindow o{std::unique_ptr<QWidget>(d)};
        d->show();
        settle();
        gui::Grid& g = *d->grid();
        for (const auto& [name, value] : {std::pair{"DM", "90"}, {"CP", "40"}, {"EE", "2"}, {"CF", "6"}})
            enter(g, recordOf(*g.server(), 2, name), 3, value);
        o.grid = &g;
        o.rec = recordOf(*g.server(), 2, "ASH");
        o.pos = 3;
        o.typed = "6.12345";
        o.refusal = {text::kIncompatibleEntryCaption, text::decimalsRefusal(4)};
        o.button = d->findChild<QPushButton*>("PB_TAMAM");
        o.expectNothingDone = [d] { EXPECT_TRUE(d->AFDATA.empty()); };
        return o;
    }

    ConfirmingWindow priceStock(const QString& typed, const std::string& refusal) {
        matrix_ = std::make_unique<gui::ArrayServer>(
            std::vector<gui::FieldDesc>{{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                        {"STOKDA", 'L', 1, 0}},
            std::vector<gui::Row>{{"  1", "BARLEY", "      7.250", "T"}, {"  2", "WHEAT", "      8.100", "F"}});
        auto* d = new FIAT_STOK_YAZ_WIN(nullptr, matrix_.get(), 1);
        ConfirmingWindow o{std::unique_ptr<QWidget>(d)};
        d->show();
        settle();
        o.grid = d->browser();
        o.rec = 2;
        o.pos = 3;
        o.typed = typed;
        o.refusal = {text::kIncompatibleEntryCaption, refusal};
        o.button = d->findChild<QPushButton*>("PBKAYDET");
        o.expectNothingDone = [d] {
            EXPECT_FALSE(d->RESULT);
            EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
            EXPECT_EQ(d->list()->get(2, 3), "      8.100");
        };
        return o;
    }

    ConfirmingWindow compositionForm() {
        RM_EDIT_WINDOW* editor = open();
        auto* f = new YM_YAZ_WIND(editor, editor->matrix(), 1);
        ConfirmingWindow o{std::unique_ptr<QWidget>(f)};
        f->show();
        settle();
        o.grid = f->browser();
        o.rec = recordOf(*f->rows(), 3, "CP");
        o.pos = f->valueColumn();
        o.typed = "10.12345";
        o.refusal = {text::kIncompatibleEntryCaption, text::decimalsRefusal(4)};
        o.button = f->findChild<QPushButton*>("PBKAYDET");
        const std::string matrix = bytesOf("KRVREFMAT.DBF");
        o.expectNothingDone = [this, f, matrix] {
            EXPECT_FALSE(f->RESULT);
            EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
            EXPECT_EQ(bytesOf("KRVREFMAT.DBF"), matrix);
        };
        return o;
    }

    ConfirmingWindow animalTypes() {
        auto* d = new HAY_TUR_KOD_WIND(nullptr);
        ConfirmingWindow o{std::unique_ptr<QWidget>(d)};
        EXPECT_TRUE(d->loaded());
        d->QDialog::show();
        settle();
        o.grid = d->browser();
        o.rec = 1;
        o.pos = o.grid->columnPos("HTNAME");
        // A letter no table keeps.
        o.typed = QString::fromUtf8("Broiler \xE2\x9C\x93");
        const int width = o.grid->server()->dbStruct()[static_cast<std::size_t>(o.grid->column(o.pos)->field - 1)].length;
        o.refusal = {"Error...", paths::tableNameRefusal(o.typed.toStdString(), "entry", width).value_or("")};
        o.button = d->findChild<QPushButton*>("PBKAYDET");
        const std::string types = bytesOf("KRVHATUKOD.DBF");
        o.expectNothingDone = [this, types] { EXPECT_EQ(bytesOf("KRVHATUKOD.DBF"), types); };
        return o;
    }

    ConfirmingWindow generalEquations() {
        auto* d = new FORMULAS_WIN(nullptr, generalEquationEditor());
        ConfirmingWindow o{std::unique_ptr<QWidget>(d)};
        d->show();
        settle();
        d->findChild<QPushButton*>("PBHSEC")->click();  // a change to save
        o.grid = d->findChild<gui::Grid*>("BROWSER");
        o.rec = 1;
        o.pos = o.grid->columnPos("CEV_BM");
        o.typed = "ME";
        o.refusal = {"Warning...", "ME is not a defined nutrient, it cannot be the response of an equation..."};
        o.button = d->findChild<QPushButton*>("PB_TAMAM");
        const std::string table = bytesOf("GBMFORMULAS.DBF");
        o.expectNothingDone = [this, d, table] {
            EXPECT_FALSE(d->saved());
            EXPECT_EQ(bytesOf("GBMFORMULAS.DBF"), table);
        };
        return o;
    }

    std::unique_ptr<gui::ArrayServer> matrix_;
};

TEST_F(ConfirmingButtonsTest, ARefusedValueLeftInTheEditorStopsTheButtonHoweverTheClickComes) {
    struct Case {
        const char* name;
        std::function<ConfirmingWindow()> open;
    } cases[] = {
        {"equation test data, Ok", [this] { return testData(); }},
        {"price-stock list, a fourth decimal",
         [this] { return priceStock("10.1255", text::decimalsRefusal(3)); }},
        {"price-stock list, a negative price",
         [this] {
             return priceStock("-0.5", text::entryRefusal("-0.5", text::NumberSign::Unsigned));
         }},
        {"composition form, Save", [this] { return compositionForm(); }},
        {"animal types, Save", [this] { return animalTypes(); }},
        {"general equations, Save", [this] { return generalEquations(); }},
    };
    for (const ConfirmClick road : {ConfirmClick::QuickClick, ConfirmClick::FocusLeftFirst}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (road == ConfirmClick::QuickClick ? ", a quick click" : ", focus left first"));
            ConfirmingWindow o = c.open();
            ASSERT_NE(o.grid, nullptr);
            ASSERT_NE(o.button, nullptr);
            ASSERT_GT(o.rec, 0);
            ASSERT_GT(o.pos, 0);
            ASSERT_FALSE(o.refusal.text.empty());
            o.window->activateWindow();
            settle();
            ASSERT_TRUE(o.window->isActiveWindow());
            ui_->clear();
            o.grid->gotoRecord(o.rec);
            o.grid->setCurrentColumn(o.pos);
            o.grid->setFocus();
            typeText(*o.grid, o.typed);
            ASSERT_NE(gridtest::editor(*o.grid), nullptr);
            if (road == ConfirmClick::QuickClick) {
                QTest::mouseClick(o.button, Qt::LeftButton);
            } else {
                o.button->setFocus(Qt::MouseFocusReason);
                ASSERT_FALSE(o.grid->isEditing());
                o.button->click();
            }
            // Said by the button itself, before it would have gone on.
            EXPECT_EQ(ui_->messages().size(), 1u);
            if (!ui_->messages().empty()) {
                EXPECT_EQ(ui_->messages()[0].caption, o.refusal.caption);
                EXPECT_EQ(ui_->messages()[0].text, o.refusal.text);
            }
            EXPECT_TRUE(o.window->isVisible());
            EXPECT_EQ(o.grid->currentRecNo(), o.rec);
            EXPECT_EQ(o.grid->currentColumn(), o.pos);
            o.expectNothingDone();
            settle();
            EXPECT_EQ(ui_->messages().size(), 1u);  // said once
            o.window.reset();
            settle();
        }
    }
}

// The reference matrix saves from its menu or toolbar, which takes no focus:
// the editor is still open when Save runs, and a value it refuses is said
// and nothing is written; the matrix keeps its change to save later.
TEST_F(ConfirmingButtonsTest, TheMatrixSaveSaysARefusedValueAndWritesNothing) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    gui::Grid& g = *w->browser();
    const int cp = g.columnPos("CP");
    ASSERT_GT(cp, 0);
    enter(g, 1, cp, "11");  // a change to save
    const std::string file = bytesOf("KRVREFMAT.DBF");
    ui_->clear();
    g.gotoRecord(2);
    g.setCurrentColumn(cp);
    g.setFocus();
    typeText(g, "10.12345");
    ASSERT_TRUE(g.isEditing());
    w->runCommand("KAYDET");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, text::decimalsRefusal(4));
    EXPECT_EQ(bytesOf("KRVREFMAT.DBF"), file);
    EXPECT_EQ(w->matrix()->get(2, "CP"), "    10.0000");
    EXPECT_EQ(g.currentRecNo(), 2);
    EXPECT_EQ(g.currentColumn(), cp);
    // Asked again, it saves what the grid shows.
    w->runCommand("KAYDET");
    EXPECT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(bytesOf("KRVREFMAT.DBF"), file);
    ui_->answer(ui::Answer::No);  // no backup
    closeEditor(w);
}

}  // namespace
}  // namespace tarvo::formtest
