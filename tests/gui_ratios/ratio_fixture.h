#pragma once
// The two windows that show the ratio list with their ratio commands: the
// ratio entry window and the nutrient + ratio two-pane window, over a small
// problem written into the model. The choice lists are answered by a
// scripted chooser that records what it was offered.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <deque>
#include <memory>

#include "entry/bbmo_gir_win.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/ratio_flow.h"
#include "platform/gui/grid/array_server.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"
#include "twopane/host_table.h"
#include "twopane/pane_descriptors.h"
#include "twopane/two_pane_window.h"

namespace tarvo::ratiotest {

inline ModelRow ratio(long code, const std::string& top, const std::string& bottom) {
    ModelRow r(kBmoCells);
    r.code = code;
    r.cell(2) = test::padTo(top, 15);
    r.cell(3) = test::padTo(bottom, 15);
    return r;
}

// Answers each choice list with the position of a scripted name ("" or a
// name not offered: cancelled) and keeps what each list offered.
struct ScriptedChooser {
    struct Call {
        std::string caption;
        std::vector<std::string> names;
    };
    std::vector<Call> calls;
    std::deque<std::string> picks;

    ScriptedChooser() {
        panes::setRatioChooser([this](QWidget*, const std::string& caption, const std::vector<std::string>& names) {
            calls.push_back({caption, names});
            if (picks.empty()) return 0u;
            const std::string pick = picks.front();
            picks.pop_front();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == pick) return static_cast<unsigned>(i + 1);
            return 0u;
        });
    }
    ~ScriptedChooser() { panes::setRatioChooser(nullptr); }
    void pick(std::initializer_list<const char*> names) {
        for (const char* n : names) picks.emplace_back(n);
    }
};

enum class Window { Entry, TwoPane };

inline const char* windowName(Window w) { return w == Window::Entry ? "BBMO_GIR_WIN" : "BBM_BMO_WIN"; }

class RatioWindowTest : public ::testing::TestWithParam<Window> {
protected:
    void SetUp() override {
        resetProblemModel();
        rules::GUCLIPCELL().reset();
    }
    void TearDown() override {
        entry_.reset();
        twoPane_.reset();
        gridtest::settle();
        rules::GUCLIPCELL().reset();
        resetTableServers();
        resetProblemModel();
    }
    // WEIGHT, DM and `more` over two ingredients, with the given ratios.
    void load(const std::vector<ModelRow>& ratios,
              const std::vector<std::string>& more = {"P", "CA", "C", "AP", "ME"}) {
        const std::string B = blankNumberText();
        std::vector<test::SmallNutrient> nutrients{{"WEIGHT", "Kg/Kg"}, {"DM", "%"}};
        std::vector<std::vector<std::string>> contents{{"     1.0000", "     1.0000"}, {"    88.0000", "    90.0000"}};
        for (const std::string& n : more) {
            nutrients.push_back({n, "%"});
            contents.push_back({"     1.0000", "     2.0000"});
        }
        test::loadSmallModel({{1, "CORN", B}, {2, "SOY", B}}, nutrients, contents);
        ProblemModel& m = model();
        long code = 0;
        for (const auto& n : nutrients) {
            ModelRow r(kBmCells);
            r.code = ++code;
            r.cell(2) = test::padTo(n.name, 15);
            r.cell(3) = test::padTo(n.unit, 11);
            m.GABM.make().push_back(r);
        }
        m.GABMO.assign(ratios);
        m.GAPRM.assign({"K", "1000.00", "TL", "Kg", "", "", "", B});
    }
    // Ratios P/DM, CA/P, ME/DM and DM/ME.
    void loadFour() { load({ratio(1, "P", "DM"), ratio(2, "CA", "P"), ratio(3, "ME", "DM"), ratio(4, "DM", "ME")}); }

    panes::SectionPane& open() {
        if (GetParam() == Window::Entry) {
            entry_.reset(new entry::BBMO_GIR_WIN(nullptr));
            entry_->resize(1000, 500);
            entry_->show();
        } else {
            twoPane_.reset(new twopane::TwoPaneWindow(nullptr, *twopane::hostSpec("BBM_BMO_WIN")));
            twoPane_->resize(1000, 600);
            twoPane_->show();
        }
        gridtest::settle();
        grid().setFocus();
        // The commands go to the pane the user was in last.
        if (twoPane_) twoPane_->setActivePane(twoPane_->secondPane());
        return pane();
    }
    panes::SectionPane& pane() { return entry_ ? *entry_->pane() : *twoPane_->secondPane(); }
    panes::PaneHost& host() {
        if (entry_) return *entry_;
        return *twoPane_;
    }
    const panes::RatioTexts& texts() const {
        return GetParam() == Window::Entry ? panes::entryRatioTexts() : panes::twoPaneRatioTexts();
    }
    // The command as the window's menu or the pane's context menu runs it.
    void run(const char* command) {
        if (entry_) entry_->runCommand(command);
        else twoPane_->runCommand(command);
        gridtest::settle();
    }
    ProgramGrid& grid() { return *pane().BROWSER(); }
    gui::ArrayServer& server() { return *pane().server(); }
    void type(int rec, const char* field, const QString& text) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(grid().columnPos(field));
        grid().setFocus();
        gridtest::typeText(grid(), text);
        if (QLineEdit* e = gridtest::editor(grid())) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }
    // "code num/den" of every grid row.
    std::vector<std::string> gridRatios() {
        std::vector<std::string> out;
        for (int r = 1; r <= server().recCount(); ++r)
            out.push_back(trimBlanks(server().get(r, 1)) + " " + trimBlanks(server().get(r, 2)) + "/" +
                          trimBlanks(server().get(r, 3)));
        return out;
    }
    std::vector<std::string> messageTexts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.text);
        return out;
    }

    test::ScopedScriptedUi ui_;
    ScriptedChooser chooser_;
    std::unique_ptr<entry::BBMO_GIR_WIN> entry_;
    std::unique_ptr<twopane::TwoPaneWindow> twoPane_;
};

}  // namespace tarvo::ratiotest
