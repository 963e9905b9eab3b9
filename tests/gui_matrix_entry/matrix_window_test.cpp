// The ingredient x nutrient matrix window over a small problem written into
// the model: its rows and columns, typed and pasted contents, the nutrient
// interpolation with every way out of it, the write-back, and its menus.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <memory>

#include "panes/cell_clipboard.h"
#include "dialogs/choice_lists.h"
#include "dialogs/controls.h"
#include "dialogs/small_dialogs.h"
#include "entry/bamat_gir_win.h"
#include "entry/matrix_menus.h"
#include "foundation/computed_values.h"
#include "foundation/formula_codes.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "platform/text/number_entry.h"
#include "support/refused_edit.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"

namespace tarvo::matrixtest {
namespace {

const std::string B = blankNumberText();

// Acts on each modal dialog that opens, in turn, one step per dialog; what
// it saw stays readable. Steps left over mean a dialog did not come.
class ModalScript {
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == last_ || next_ >= steps_.size()) return;
            last_ = w;
            steps_[next_++](w);
        });
        timer_.start();
    }
    std::size_t done() const { return next_; }

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QWidget* last_ = nullptr;
    QTimer timer_;
};

// The names a choice dialog offers.
std::vector<std::string> offered(QWidget* w) {
    std::vector<std::string> out;
    auto* d = qobject_cast<ChoiceListDialog*>(w);
    if (!d) return out;
    gui::ArrayServer* s = d->BROWSER->server();
    for (int r = 1; r <= s->recCount(); ++r) out.push_back(trimBlanks(s->get(r, "NAME")));
    return out;
}

void checkRow(ChoiceListDialog* d, const std::vector<std::string>& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    ASSERT_NE(it, names.end()) << name;
    d->BROWSER->gotoRecord(static_cast<int>(it - names.begin()) + 1);
    d->CHKSELECT();
}

class MatrixWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        rules::GUCLIPCELL().reset();
        formulaCodes().GABMDESC = {{1, "WEIGHT", 4}, {3, "CP", 2}, {5, "CA", 3}};
        test::loadSmallModel({{1, "CORN", B}, {2, "SOYBEAN MEAL", B}},
                             {{"WEIGHT", "Kg/Kg"}, {"DM", "%"}, {"CP", "%"}, {"ME", ""}, {"CA", "%"}},
                             {{"     1.0000", "     1.0000"},
                              {"    88.0000", "    90.0000"},
                              {"    10.0000", "    44.0000"},
                              {"  3300.0000", "     0.0000"},
                              {B, "     0.3000"}});
        std::vector<ModelRow> bm;
        for (long code : {1L, 2L, 3L, 4L, 5L}) {
            ModelRow r(kBmCells);
            r.code = code * 10;
            bm.push_back(r);
        }
        model().GABM.assign(bm);
        model().GCSOLSTATE = "E";
        model().GNSOLCOUNT = 1;
    }
    void TearDown() override {
        window_.reset();
        gridtest::settle();
        formulaCodes().GABMDESC.clear();
        rules::GUCLIPCELL().reset();
        resetProblemModel();
    }
    entry::BAMAT_GIR_WIN& open() {
        window_.reset(new entry::BAMAT_GIR_WIN(nullptr));
        window_->resize(900, 500);
        window_->show();
        gridtest::settle();
        return *window_;
    }
    ProgramGrid& grid() { return *window_->pane()->BROWSER(); }
    gui::ArrayServer& server() { return *window_->pane()->server(); }
    void goTo(int rec, int column) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(column);
    }
    void type(int rec, int column, const QString& text, bool commit = true) {
        goTo(rec, column);
        grid().setFocus();
        gridtest::typeText(grid(), text);
        if (QLineEdit* e = gridtest::editor(grid()); e && commit) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }
    // The contents of ingredient k (from 1) in the grid, row by row.
    std::vector<std::string> column(int k) {
        std::vector<std::string> out;
        for (int r = 1; r <= server().recCount(); ++r) out.push_back(server().get(r, k + 2));
        return out;
    }

    test::ScopedScriptedUi ui_;
    std::unique_ptr<entry::BAMAT_GIR_WIN> window_;
};

TEST_F(MatrixWindowTest, ARefusedValueLeftByEnterOrTabWarnsAfterTheCommitAndKeepsTheCell) {
    open();
    const int corn = grid().columnPos(server().fieldName(3));  // CORN's column
    ASSERT_GT(corn, 0);
    for (const int leaveKey : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(leaveKey == Qt::Key_Tab ? "Tab" : "Enter");
        // Nine whole digits leave no room for CP's two decimals.
        const test::LeftCell left = test::typeAndLeave(grid(), 3, corn, "123456789", leaveKey);
        ASSERT_TRUE(left.editorOpened);
        // The refusal names the largest number the cell holds.
        EXPECT_EQ(left.boxes, QStringList{gui::displayText(text::widthRefusal(kNumberTextWidth, 2))});
        EXPECT_EQ(server().get(3, 3), "    10.0000");
        EXPECT_EQ(grid().currentRecNo(), 3);
        EXPECT_EQ(grid().currentColumn(), corn);
        EXPECT_TRUE(left.onlyCurrentSelected);
    }
}

TEST_F(MatrixWindowTest, JunkTypedOrPastedIntoAValueIsRefusedAndTheValueKept) {
    open();
    const int corn = grid().columnPos(server().fieldName(3));
    ASSERT_GT(corn, 0);
    // Matrix values may be negative: "5-" stands where "-5" would pass.
    test::expectNumberJunkRefused(grid(), 3, corn, true, [this] { return server().get(3, 3); });
    EXPECT_EQ(server().get(3, 3), "    10.0000");
}

TEST_F(MatrixWindowTest, ShowsOneRowPerNutrientAndOneColumnPerIngredient) {
    open();
    ASSERT_EQ(server().recCount(), 5);
    ASSERT_EQ(grid().columnCount(), 4);
    EXPECT_EQ(server().fieldName(1), "MFLDKOD");
    EXPECT_EQ(server().fieldName(2), "MFLDUNIT");
    EXPECT_EQ(server().fieldName(3), "MFLDNAME1");
    EXPECT_EQ(server().fieldName(4), "MFLDNAME2");
    EXPECT_EQ(server().get(3, 1), " 30");
    EXPECT_EQ(server().get(1, 2), "WEIGHT, Kg/Kg");
    EXPECT_EQ(server().get(4, 2), "ME");  // no unit: the name alone
    EXPECT_EQ(column(1), (std::vector<std::string>{"     1.0000", "    88.0000", "    10.0000", "  3300.0000", B}));
    EXPECT_EQ(grid().column(1)->caption, "\r\nCod");
    EXPECT_EQ(grid().column(2)->caption, "\r\nNutrients");
    EXPECT_EQ(grid().column(3)->caption, "\r\nCORN");
    EXPECT_EQ(grid().column(4)->caption, "SOYBEAN\r\nMEAL");
    EXPECT_EQ(grid().currentColumn(), 3);
    EXPECT_EQ(grid().frozenColumns(), 2);
    EXPECT_FALSE(grid().column(1)->selectable || grid().column(2)->selectable);
    EXPECT_FALSE(grid().column(1)->editable || grid().column(2)->editable);
    EXPECT_TRUE(grid().column(3)->editable && grid().column(4)->editable);
    EXPECT_FALSE(grid().column(3)->textColour.has_value());
    // The interpolation goes by the column: columns stay where they are.
    EXPECT_FALSE(grid().horizontalHeader()->sectionsMovable());
    // Odd records carry the stripe.
    EXPECT_EQ(grid().cellLook(1, 3).background, gui::predefinedColour(6));
    EXPECT_FALSE(grid().cellLook(2, 3).background.has_value());
    // A window that does not solve: no state button, no costs, no solve.
    EXPECT_EQ(window_->strip(), nullptr);
    EXPECT_FALSE(window_->runCommand("PBCOZUM"));
    EXPECT_EQ(window_->windowTitle(), "Feed Ingredient X Nutrient Matrix Writing Window");
    EXPECT_EQ(window_->decimals(), (std::vector<int>{4, 4, 2, 4, 3}));
}

TEST_F(MatrixWindowTest, TypedContentsKeepTheRowsDecimalsAndMayBeNegative) {
    open();
    struct Case {
        int row;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {3, "12,34", "    12.3400"},  // CP: 2 decimals
        {4, "12,345", "    12.3450"},  // ME: no definition, 4 decimals
        {5, "-0,123", "    -0.1230"},  // CA: 3 decimals, the minus kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.row, 4, QString::fromLatin1(c.typed));
        EXPECT_EQ(server().get(c.row, 4), c.stored);
    }
    // A decimal more than the row keeps would be stored cut: refused whole.
    type(3, 4, "12,345");
    EXPECT_EQ(server().get(3, 4), "    12.3400");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, text::decimalsRefusal(2));
    ui_->clear();
    EXPECT_TRUE(window_->MATGDEG());
    // Nothing here touches the solution state.
    EXPECT_EQ(model().GCSOLSTATE, "E");
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(MatrixWindowTest, ClipboardPastesWithTheRowsDecimalsAndDeleteBlanks) {
    open();
    // A price copied in another window is read as typed here: the same
    // number, written with the content's decimals.
    panes::copyCell("      7.250");
    goTo(3, 3);
    window_->runCommand("PASTE");
    EXPECT_EQ(server().get(3, 3), "     7.2500");

    goTo(2, 4);
    window_->runCommand("CUT");
    EXPECT_EQ(server().get(2, 4), B);
    EXPECT_EQ(rules::GUCLIPCELL(), "    90.0000");
    goTo(4, 3);
    gridtest::key(&grid(), Qt::Key_Delete);
    EXPECT_EQ(server().get(4, 3), B);

    // The lead columns take no cell cursor, so nothing acts on them.
    grid().setCurrentColumn(2);
    EXPECT_EQ(grid().currentColumn(), 3);
    EXPECT_EQ(model().GCSOLSTATE, "E");
}

// One run of the interpolation on SOYBEAN MEAL (column 4): which dialogs
// answer how, and what the column holds afterwards.
struct Interpolation {
    const char* what;
    const char* macro;       // nullptr: the macro choice is cancelled
    const char* value;       // nullptr: the value entry is cancelled
    std::vector<std::string> affiliated;  // empty: the marks are cancelled
    std::vector<std::string> column;      // SOYBEAN MEAL afterwards
    std::size_t dialogs;                  // dialogs that came
    bool refused;                         // the old value was refused with a message
    std::string rounded;                  // the box naming the values rounded, if any
};

TEST_F(MatrixWindowTest, InterpolationScalesThePickedNutrientsOfTheCurrentIngredient) {
    const std::vector<std::string> before{"     1.0000", "    90.0000", "    44.0000", "     0.0000", "     0.3000"};
    const Interpolation runs[] = {
        // CP keeps 2 decimals and CA 3: 45.2222 and 0.3083 are rounded to
        // them and named
        {"DM 90 -> 92.5 with CP and CA", "DM", "92.5", {"CP", "CA"},
         {"     1.0000", "    92.5000", "    45.2200", "     0.0000", "     0.3080"}, 3, false,
         std::string(kResultsRounded) + "\r\n\r\nCP: 45.2222 rounded to 45.22\r\nCA: 0.3083 rounded to 0.308"},
        {"macro choice cancelled", nullptr, nullptr, {}, before, 1, false, ""},
        {"value entry cancelled", "DM", nullptr, {}, before, 2, false, ""},
        {"same value entered", "DM", "90", {}, before, 2, false, ""},
        {"affiliated marks cancelled", "CP", "50", {}, before, 3, false, ""},
        {"old value 0 refused", "ME", nullptr, {}, before, 1, true, ""},
    };
    for (const Interpolation& run : runs) {
        SCOPED_TRACE(run.what);
        SetUp();
        open();
        ui_->clear();
        goTo(1, 4);
        std::vector<std::string> macroList, affiliatedList;
        std::vector<ModalScript::Step> steps;
        steps.push_back([&](QWidget* w) {
            auto* d = qobject_cast<BCHOICE*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "Select Macro Nut.");
            macroList = offered(w);
            if (!run.macro) return d->PBIPTAL();
            checkRow(d, macroList, run.macro);
            d->PBTAMAM();
        });
        steps.push_back([&](QWidget* w) {
            auto* d = qobject_cast<MBM_WIND*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(gui::fromQ(d->FIXEDTEXT1->text()), std::string("SOYBEAN MEAL->") + run.macro + " Value Enter:");
            if (!run.value) return d->PBIPTAL();
            d->MBM_EDIT->setText(run.value);
            d->MBM_EDIT->setModified(true);
            d->PBTAMAM();
        });
        steps.push_back([&](QWidget* w) {
            auto* d = qobject_cast<BMARKTOPBOT*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), "Select Affiliated Nut.");
            affiliatedList = offered(w);
            for (const std::string& n : run.affiliated) checkRow(d, affiliatedList, n);
            if (run.affiliated.empty()) return d->PBIPTAL();
            d->PBTAMAM();
        });
        model().GLAMATCHANGED = false;
        {
            ModalScript script(steps);
            window_->runCommand("BMBAGLA");
            EXPECT_EQ(script.done(), run.dialogs);
        }
        EXPECT_EQ(column(2), run.column);
        EXPECT_EQ(column(1)[1], "    88.0000");  // the other ingredient is left alone
        EXPECT_EQ(ui_->messages().size(), run.refused || !run.rounded.empty() ? 1u : 0u);
        if (!run.rounded.empty() && !ui_->messages().empty()) {
            EXPECT_EQ(ui_->messages()[0].text, run.rounded);
        }
        const bool changed = run.column != before;
        EXPECT_EQ(model().GLAMATCHANGED, changed);
        EXPECT_EQ(window_->MATGDEG(), changed);
        // WEIGHT is never offered; the macro nutrient is not its own affiliate.
        if (!macroList.empty()) {
            EXPECT_EQ(macroList, (std::vector<std::string>{"DM", "CP", "ME", "CA"}));
        }
        if (!affiliatedList.empty()) {
            std::vector<std::string> rest{"DM", "CP", "ME", "CA"};
            rest.erase(std::find(rest.begin(), rest.end(), run.macro));
            EXPECT_EQ(affiliatedList, rest);
        }
        window_.reset();
        gridtest::settle();
    }
}

// The macro's new value is read as its cell reads a typed one: a value
// with more decimals than its nutrient keeps is refused naming them, the
// dialog staying open; a value it keeps is stored as typed.
TEST_F(MatrixWindowTest, TheMacroValueKeepsItsNutrientsDecimals) {
    struct Case {
        int column;  // 3 CORN, 4 SOYBEAN MEAL
        const char* macro;
        int row;
        const char* refusedText;
        int decimals;  // named by the refusal
        const char* takenText;
        const char* stored;
    };
    const Case cases[] = {
        {4, "CP", 3, "45.123", 2, "45.12", "    45.1200"},
        {3, "CP", 3, "13.555", 2, "13.55", "    13.5500"},
        {3, "ME", 4, "3300.5", 0, "3350", "  3350.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + " " + c.refusedText);
        SetUp();
        formulaCodes().GABMDESC.push_back({4, "ME", 0});  // a whole-number nutrient
        open();
        ui_->clear();
        goTo(1, c.column);
        bool stayedOpen = false;
        std::vector<std::string> refusals;
        const std::vector<ModalScript::Step> steps = {
            [&](QWidget* w) {
                auto* d = qobject_cast<BCHOICE*>(w);
                ASSERT_NE(d, nullptr);
                checkRow(d, offered(w), c.macro);
                d->PBTAMAM();
            },
            [&](QWidget* w) {
                auto* d = qobject_cast<MBM_WIND*>(w);
                ASSERT_NE(d, nullptr);
                d->MBM_EDIT->setText(c.refusedText);
                d->MBM_EDIT->setModified(true);
                d->PBTAMAM();
                stayedOpen = d->isVisible();
                for (const auto& m : ui_->messages()) refusals.push_back(m.text);
                d->MBM_EDIT->setText(c.takenText);
                d->MBM_EDIT->setModified(true);
                d->PBTAMAM();
            },
            [&](QWidget* w) {
                auto* d = qobject_cast<BMARKTOPBOT*>(w);
                ASSERT_NE(d, nullptr);
                checkRow(d, offered(w), "DM");
                d->PBTAMAM();
            },
        };
        {
            ModalScript script(steps);
            window_->runCommand("BMBAGLA");
            EXPECT_EQ(script.done(), 3u);
        }
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(refusals, std::vector<std::string>{text::decimalsRefusal(c.decimals)});
        EXPECT_EQ(server().get(c.row, c.column), c.stored);
        window_.reset();
        gridtest::settle();
    }
}

TEST_F(MatrixWindowTest, WritesBackOnSaveAndCloseOnlyWhenChanged) {
    const TextMatrix original = model().GAAMAT;
    open();
    panes::copyCell("     1.0000");
    window_->CLOSE();
    gridtest::settle();
    EXPECT_EQ(model().GAAMAT.get(), original.get());
    EXPECT_FALSE(model().GLAMATCHANGED);
    EXPECT_EQ(rules::GUCLIPCELL(), "     1.0000");  // the copy outlasts the window
    window_.release();  // CLOSE deletes it

    open();
    // A value still in the cell editor when the problem is saved.
    type(3, 3, "11", false);
    ASSERT_TRUE(grid().isEditing());
    window_->SONKONT2();
    EXPECT_EQ(model().GAAMAT.get()[2][0], "    11.0000");
    EXPECT_TRUE(model().GLAMATCHANGED);
    EXPECT_FALSE(window_->MATGDEG());
    ASSERT_EQ(model().GAAMAT.get().size(), 5u);
    EXPECT_EQ(model().GAAMAT.get()[4], (TextRow{B, "     0.3000"}));
}

TEST_F(MatrixWindowTest, MenusRunTheirOwnItems) {
    open();
    // Item text as shown ("\t" before the key), command, description, help key.
    struct Item {
        int id;
        const char* text;
        const char* name;
        const char* description;
        const char* help;
    };
    const Item windowItems[] = {
        {29115, "&Close", "CLOSE", "Close the window", ""},
        {29117, "&Cut...\tCtrl+X", "CUT", "Panoya kopyala ve sil", "Cut"},
        {29118, "Co&py\tCtrl+C", "COPY", "Copy to clipboard", "Copy"},
        {29119, "&Paste\tCtrl+V", "PASTE", "Past from the clipboard", "Paste"},
        {29121, "Go &Top\tCtrl+Home", "GOTOP", "Go to the first record", "GoTop"},
        {29122, "&Previous", "GOPREVIOUS", "Go to the previous record", "SkipPrevious"},
        {29123, "&Next", "GONEXT", "Soraki kayda git", "SkipNext"},
        {29124, "Go &Bottom\tCtrl+End", "GOBOTTOM", "Go to the last record", "GoBottom"},
        {29126, "&Calculator", "WIN_HESMAK", "Call the windows calculator", ""},
        {29128, "&Nutrient Interpolation", "BMBAGLA", "Nutrient interpolation", ""},
        {29130, "&Index\tF1", "HELPINDEX", "Help index", ""},
        {29131, "&Help Contents\tF2", "HELPCONTENTS", "Help content list", ""},
        {29132, "&Context Help\tF3", "CONTEXTHELP", "Related help", ""},
        {29134, "&About...\tF4", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""},
    };
    panes::TableWindowMenu* menu = window_->windowMenu();
    ASSERT_NE(menu, nullptr);
    for (const Item& i : windowItems) {
        SCOPED_TRACE(i.id);
        QAction* a = menu->action(i.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), i.text);
        EXPECT_EQ(a->objectName(), i.name);
        EXPECT_EQ(a->statusTip(), i.description);
        EXPECT_EQ(a->property("helpContext").toString(), i.help);
        EXPECT_EQ(a->shortcut(), QKeySequence(a->text().section('\t', 1)));
        EXPECT_TRUE(a->isEnabled());
    }
    std::vector<QString> popups;
    for (QMenu* p : menu->popups()) popups.push_back(p->title());
    EXPECT_EQ(popups, (std::vector<QString>{"&Window", "&Edit", "&Tools", "&Help"}));

    const Item contextItems[] = {
        {29117, "&Cut...", "CUT", "Copy to clipboard and delete", ""},
        {29118, "Co&py", "COPY", "Copy to clipboard", ""},
        {29119, "&Paste", "PASTE", "Past from the clipboard", ""},
        {29121, "&Nutrient Interpolation", "BMBAGLA", "Nutrient interpolation", ""},
    };
    panes::TableContextMenu* context = window_->pane()->contextMenu();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->title(), "&Edit");
    EXPECT_EQ(context->menuAction()->statusTip(), "Active matrix writing operations");
    for (const Item& i : contextItems) {
        SCOPED_TRACE(i.id);
        QAction* a = context->action(i.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), i.text);
        EXPECT_EQ(a->objectName(), i.name);
        EXPECT_EQ(a->statusTip(), i.description);
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    // The toolbar: Close | Cut, Copy, Paste | four moves | Calculator,
    // Interpolation | Index; no solution button.
    std::vector<int> bar;
    for (const shell::ToolbarEntry& e : entry::amatGirMenuToolbar()) bar.push_back(e.id);
    EXPECT_EQ(bar, (std::vector<int>{29115, 0, 29117, 29118, 29119, 0, 29121, 29122, 29123, 29124, 0, 29126, 29128,
                                     0, 29130}));

    // The main window runs a window-menu item by its name on the window:
    // 29121 there moves to the first row, while the context menu's 29121
    // (which runs itself) starts the interpolation.
    const auto run = [&](int id) { window_->runCommand(menu->action(id)->objectName()); };
    goTo(4, 3);
    run(29124);
    EXPECT_EQ(grid().currentRecNo(), 5);
    run(29122);
    EXPECT_EQ(grid().currentRecNo(), 4);
    run(29121);
    EXPECT_EQ(grid().currentRecNo(), 1);
    run(29123);
    EXPECT_EQ(grid().currentRecNo(), 2);
    EXPECT_EQ(grid().currentColumn(), 3);
    ModalScript script({[](QWidget* w) {
        auto* d = qobject_cast<BCHOICE*>(w);
        ASSERT_NE(d, nullptr);
        d->PBIPTAL();
    }});
    context->action(29121)->trigger();
    EXPECT_EQ(script.done(), 1u);
    EXPECT_EQ(grid().currentRecNo(), 2);
}

}  // namespace
}  // namespace tarvo::matrixtest
