#pragma once
// A small open problem and an ingredient entry window over it, for the
// entry-window tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <memory>

#include "entry/bym_gir_win.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "platform/gui/grid/array_server.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"

namespace tarvo::entrytest {

inline const std::string B = blankNumberText();

// CORN, CORN GLUTEN and SOY in file order; CORN GLUTEN has the largest
// saved share, so the grid shows it first when the file holds a saved
// solution.
inline void loadIngredients(bool savedSolution) {
    test::loadSmallModel({{1, "CORN", B}, {2, "CORN GLUTEN", B}, {3, "SOY", B}},
                         {{"WEIGHT", "Kg/Kg"}, {"DM", "%"}},
                         {{"     1.0000", "     1.0000", "     1.0000"}, {"    88.0000", "    90.0000", "    89.0000"}});
    ProblemModel& m = model();
    const char* prices[] = {"      7.000", "     12.000", "     15.000"};
    const char* saved[] = {"     30.000", "     50.000", "     20.000"};
    for (std::size_t i = 0; i < 3; ++i) {
        m.GAYM[i].cell(3) = prices[i];
        if (savedSolution) m.GAYM[i].cell(11) = saved[i];
    }
    m.GAYMSTOK.assign({true, true, true});
    m.GAPRM.assign({"K", "1000.00", "TL", "Kg", "", "", "", B});
    m.GLYMSAVED = savedSolution;
    m.GLRMSOURCE = true;
}

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        rules::GUCLIPCELL().reset();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        window_.reset();
        gridtest::settle();
        entry::BYM_GIR_WIN::setIngredientPicker(nullptr);
        entry::BYM_GIR_WIN::setContentViewer(nullptr);
        rules::GUCLIPCELL().reset();
        QGuiApplication::clipboard()->clear();
        resetTableServers();
        resetProblemModel();
    }

    entry::BYM_GIR_WIN& open() {
        window_.reset(new entry::BYM_GIR_WIN(nullptr));
        window_->resize(1000, 500);
        window_->show();
        gridtest::settle();
        return *window_;
    }
    // Closes the window by its Close command and lets it go.
    void close() {
        window_->runCommand("CLOSE");
        window_.release();  // CLOSE deletes it later
        gridtest::settle();
    }
    ProgramGrid& grid() { return *window_->pane()->BROWSER(); }
    gui::ArrayServer& server() { return *window_->pane()->server(); }
    // The record of an ingredient in the grid (0 when not shown).
    int recordOf(const std::string& name) {
        for (int r = 1; r <= server().recCount(); ++r)
            if (trimBlanks(server().get(r, 2)) == name) return r;
        return 0;
    }
    int columnOf(const char* field) { return grid().columnPos(field); }
    // Types a text into a cell as the user does and ends the edit with Enter.
    void type(int rec, const char* field, const QString& text, bool enter = true) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(columnOf(field));
        grid().setFocus();
        gridtest::typeText(grid(), text);
        if (enter) {
            if (QLineEdit* e = gridtest::editor(grid())) gridtest::key(e, Qt::Key_Return);
        }
        gridtest::settle();
    }
    void goTo(int rec, const char* field) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(columnOf(field));
    }

    test::ScopedScriptedUi ui_;
    std::unique_ptr<entry::BYM_GIR_WIN> window_;
};

}  // namespace tarvo::entrytest
