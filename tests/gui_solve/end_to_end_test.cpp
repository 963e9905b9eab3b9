// A formulator's way through, offscreen: a shipped example problem is open,
// the PDF viewer is chosen, "Feed Formula" runs from the menu and the
// Report Information dialog is confirmed. The text report lies beside the
// problem, headless Chromium prints a real PDF that goes to the desktop's
// opener, and the section rows hold the new results.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "dialogs/kyparmgir_win.h"
#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/sample_data.h"
#include "solve_fixtures.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Real processes for the browser; the desktop's opener only recorded.
class OpenerRecorder final : public launcher::Launcher {
public:
    launcher::Started start(const std::vector<std::string>& argv) override {
        if (!argv.empty() && argv[0] == "xdg-open") {
            opened.push_back(argv);
            return {true, 1, ""};
        }
        return real_.start(argv);
    }
    std::optional<std::uint32_t> exitCode(long pid) override { return real_.exitCode(pid); }
    bool stop(long pid) override { return real_.stop(pid); }

    std::vector<std::vector<std::string>> opened;

private:
    launcher::ProcessLauncher real_;
};

TEST(EndToEnd, FeedFormulaFromTheMenuToAPdf) {
    if (launcher::findProgram("chromium").empty()) GTEST_SKIP() << "chromium is not installed (tools/deps.sh)";
    test::SolveEnvironment env;
    OpenerRecorder desktop;
    launcher::install(&desktop);

    // Open a shipped example through the problem reader.
    const paths::Path source = paths::Path(TARVO_SOURCE_DIR) / "data";
    ASSERT_TRUE(installReferenceData(source, env.sys).ok);
    const SampleInstall probs = installExampleProblems(source, env.sys, env.sys / "Data");
    ASSERT_TRUE(probs.ok) << probs.message;
    ASSERT_FALSE(probs.written.empty());
    env.problemPath = probs.written[0];
    {
        dbf::Table t, refmat, defs;
        ASSERT_TRUE(t.open(env.problemPath));
        ASSERT_TRUE(refmat.open(env.sys / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        ASSERT_TRUE(defs.open(env.sys / "KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        model().GLRMSOURCE = true;
        ASSERT_EQ(APRODIZOLUSTUR(nullptr, t, refmat, defs).RESULT, 1);
    }
    tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>(env.problemPath, true, false);

    // The settings: the PDF viewer and the whole report.
    settingValues().GLVIEWPDF = true;
    settingValues().GLRPTSELYM = settingValues().GLRPTUNSELYM = settingValues().GLRPTBM = true;
    reports::TextSolveReports reports(&KYPARMGIR_WIN::ask);
    installSolveReports(&reports);
    // The program's poll, with room for a slow first start of the browser.
    shell::registerReportCommands(reports::PdfWait{200});

    SSHELLWINDOW window(nullptr, SSHELLWINDOW::Formulation);
    window.MI_ENADISABLE();
    window.show();
    QAction* formula = window.action("VQ_COZUM");
    ASSERT_TRUE(formula->isEnabled());
    EXPECT_EQ(formula->text().section('\t', 0, 0), "Feed &Formula");

    bool confirmed = false;
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        auto* ok = w ? w->findChild<QPushButton*>("PBTAMAM") : nullptr;
        if (!ok) return;
        timer->stop();
        confirmed = true;
        ok->click();
    });
    timer->start(0);
    formula->trigger();
    EXPECT_TRUE(confirmed);

    // The text report beside the problem.
    EXPECT_TRUE(fs::exists(env.problemPath.withExtension(".TXT").fs()));
    // A real PDF, handed to the opener.
    ASSERT_EQ(desktop.opened.size(), 1u);
    const paths::Path pdf(desktop.opened[0][1]);
    EXPECT_EQ(pdf.parent(), env.sys / "PDF_Out");
    EXPECT_TRUE(test::readFile(pdf).starts_with("%PDF"));
    // The results are in the rows.
    EXPECT_EQ(model().GCSOLSTATE, "E");
    double total = 0.0;
    for (const ModelRow& r : model().GAYM) total += numberTextValue(r.cell(7));
    EXPECT_NEAR(total, 100.0, 0.01);
    for (const auto& m : env.ui->messages()) ADD_FAILURE() << "unexpected message: " << m.text;
    window.hide();
    launcher::install(nullptr);
}

}  // namespace
}  // namespace tarvo
