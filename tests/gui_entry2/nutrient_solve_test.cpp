// The nutrient window on the shipped example problems: opened from the main
// window's command, solved twice from its own menu, its rows then equal to
// the model's nutrient rows cell by cell.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <filesystem>
#include <unistd.h>

#include "entry/bbm_gir_win.h"
#include "entry/entry_menus.h"
#include "foundation/formula_codes.h"
#include "foundation/problem_file.h"
#include "foundation/sample_data.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "panes/pane_host.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"

namespace fs = std::filesystem;

namespace tarvo::entry2test {
namespace {

// Reference data and the example problems are installed under a folder named with the process id,
// so other processes running the same test get their own folder.
class NutrientSolve : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        dir_ = fs::temp_directory_path() / ("tarvo_entry2_" + std::to_string(::getpid()));
        // An earlier run with the same process id may have left the folder behind; it is cleared
        // before installing.
        fs::remove_all(dir_);
        const paths::Path source = paths::Path(TARVO_SOURCE_DIR) / "data";
        sys_ = paths::Path(dir_ / "SysData");
        ASSERT_TRUE(installReferenceData(source, sys_).ok);
        // The problems are written under SysData/Data; the list in written is what the test loops
        // over.
        const SampleInstall probs = installExampleProblems(source, sys_, sys_ / "Data");
        ASSERT_TRUE(probs.ok) << probs.message;
        examples_ = probs.written;
    }
    // Shell registrations, the clipboard cell, the table servers and the model are process-wide,
    // so they are reset before the next test.
    void TearDown() override {
        shell::resetShellRegistrations();
        rules::GUCLIPCELL().reset();
        resetTableServers();
        resetProblemModel();
        fs::remove_all(dir_);
    }
    // The reference matrix and nutrient descriptions are opened read-only beside the problem
    // table; the read must report 1 and leave GLDATAREADY set.
    void read(const paths::Path& path) {
        dbf::Table refmat, defs, t;
        ASSERT_TRUE(refmat.open(sys_ / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        ASSERT_TRUE(defs.open(sys_ / "KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        ASSERT_TRUE(t.open(path));
        resetProblemModel();
        model().GLRMSOURCE = true;
        ASSERT_EQ(APRODIZOLUSTUR(nullptr, t, refmat, defs).RESULT, 1);
        MI_ENADISABLE(true);
        ASSERT_TRUE(model().GLDATAREADY);
    }

    test::ScopedScriptedUi ui_;
    fs::path dir_;
    paths::Path sys_;
    std::vector<paths::Path> examples_;
};

TEST_F(NutrientSolve, OpenedFromTheMainWindowAndSolvedTwice) {
    ASSERT_FALSE(examples_.empty());
    SSHELLWINDOW main(nullptr, 1);
    main.show();
    entry::installNutrientWindow();
    // The problem server is installed once for every example and reset after the loop.
    tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>();
    for (const paths::Path& path : examples_) {
        SCOPED_TRACE(path.native());
        read(path);
        // Enabling is refreshed after each read so that BM_GIRIS reflects the newly loaded data
        // before it is routed.
        main.MI_ENADISABLE();
        ASSERT_TRUE(main.action("BM_GIRIS")->isEnabled());
        main.route("BM_GIRIS");
        gridtest::settle();
        auto* w = dynamic_cast<entry::BBM_GIR_WIN*>(main.GETDWINDOW("BBM_GIR_WIN"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(main.mdiArea()->activeSubWindow(), w);
        ASSERT_TRUE(w->windowMenu()->action(entry::kNutrientSolutionItem)->isEnabled());
        // Two solves check that GNSOLCOUNT counts each one and that after each the pane's rows
        // equal GABM in code and texts.
        for (int solve = 1; solve <= 2; ++solve) {
            SCOPED_TRACE(solve);
            w->windowMenu()->action(entry::kNutrientSolutionItem)->trigger();
            EXPECT_EQ(model().GNSOLCOUNT, solve);
            EXPECT_EQ(w->stateText(), "Solution optimum");
            const std::vector<ModelRow> copy = w->pane()->rows();
            ASSERT_EQ(copy.size(), model().GABM.size());
            for (std::size_t i = 0; i < copy.size(); ++i) {
                EXPECT_EQ(copy[i].code, model().GABM[i].code);
                EXPECT_EQ(copy[i].texts, model().GABM[i].texts) << i;
            }
        }
        // The nutrient window is closed so that the next example opens a fresh one, which
        // GETDWINDOW returning null confirms.
        main.CLOSECHILDREN();
        gridtest::settle();
        EXPECT_EQ(main.GETDWINDOW("BBM_GIR_WIN"), nullptr);
    }
    tableServers().GOPROBSERVER.reset();
    main.hide();
}

}  // namespace
}  // namespace tarvo::entry2test
