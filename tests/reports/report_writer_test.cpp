// Interactive solves that write their report: the file next to the problem
// (or in the data root for WordPad), the failure box, and the shadow prices
// of the report against the solver's own result lists.
#include "reports/report_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "report_fixtures.h"
#include "reports/cells.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using namespace tarvo::reports;
using test::FeedProblem;

namespace {

// Three ingredients, protein at least 15, fibre at most 9, a group and a
// 30:70 combination.
FeedProblem smallProblem(double ionLower = 0.0) {
    FeedProblem p;
    p.ingredients = {{"Corn", 1.0, {}, {}, {}}, {"Soybean meal", 2.0, {}, {}, {}}, {"Bran", 5.0, {}, {}, 30.0}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"DM", {}, {}, {}}, {"PROT", {}, 15.0, 25.0}, {"FIB", {}, {}, 9.0}};
    p.contents = {{1, 1, 1}, {90, 80, 85}, {10, 30, 5}, {2, 6, 12}};
    if (ionLower != 0.0) {
        p.nutrients.push_back({"ION", {}, ionLower, {}});
        p.contents.push_back({-10, -20, -5});
    }
    p.ratios = {{"PROT", "FIB", {}, 1.0, {}}};
    p.groups = {{"Grains", {}, {}, 60.0, {0, 2}}};
    test::FeedCombination k;
    k.name = "Corn+Bran";
    k.first = 0;
    k.second = 2;
    k.lower = 5.0;
    p.combinations = {k};
    return p;
}

ReportInformation information(std::uint16_t type) {
    ReportInformation info;
    info.CMCAPAX = "2000.00";
    info.GETPARBIR = "TL";
    info.GETAGIRBIR = "Kg";
    info.CSKADIX = "Acme";
    info.CKYADIX = "Layer";
    info.CHAZIRX = "Ali";
    info.NRTIPI = type;
    return info;
}

class ReportWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettingValues();
        SettingValues& v = settingValues();
        v.GLRPTSELYM = v.GLRPTUNSELYM = v.GLRPTBM = v.GLRPTBMO = v.GLRPTYMLIM = v.GLRPTYMG = v.GLRPTYMK = true;
        folder_ = folders.path("Formulas");
        std::filesystem::create_directories(folder_.fs());
        problem_ = folder_ / "My Feed.VQD";
        setProblemFileSource([this] { return problem_; });
        installSolveReports(&reports_);
        clock_.setWall(std::chrono::system_clock::from_time_t(1772719629));
        clock::install(&clock_);
    }
    void TearDown() override {
        clock::install(nullptr);
        installSolveReports(nullptr);
        setProblemFileSource(nullptr);
        resetProblemModel();
        resetSettingValues();
        resetLastReport();
        resetReportExportTables();
    }

    int solve(std::uint16_t type) {
        answer_ = information(type);
        KY_OPTIMIZER s(nullptr, false);
        return s.RESULT();
    }

    test::TempFolders folders;
    test::ScopedScriptedUi ui;
    clock::FakeClock clock_;
    paths::Path folder_;
    paths::Path problem_;
    std::optional<ReportInformation> answer_;
    TextSolveReports reports_{[this](ui::Owner) { return answer_; }};
};

std::string readAll(const paths::Path& path) { return test::readFile(path); }

}  // namespace

TEST_F(ReportWriterTest, FullReportLiesNextToTheProblem) {
    test::loadIntoModel(smallProblem());
    ASSERT_EQ(solve(1), 1);
    const paths::Path path = folder_ / "My Feed.TXT";
    const std::string text = readAll(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(lastReport().GCLASTREPORT, path);
    EXPECT_EQ(lastReport().GCLASTREPORTTEXT, text);
    const std::vector<std::string> lines = test::reportLines(text);
    EXPECT_EQ(lines[4], left("        \xA7 FILE: Data File..: My Feed.VQD", 100));
    EXPECT_EQ(lines[6], left("                 Data/Report File Directory: " + paths::shown(folder_), 100));
    // The date and time of the program's clock.
    const std::time_t t = std::chrono::system_clock::to_time_t(clock_.wallNow());
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "Date: %d/%m/%Y  Time: %H:%M:%S", &tm);
    EXPECT_EQ(trimmed(lines[2]), stamp);
    EXPECT_EQ(text.substr(text.size() - 102), centredLine("<>"));
    EXPECT_FALSE(reportExportTables().GLRPTSUMMARY);
    EXPECT_FALSE(reportExportTables().GARPTYMK.empty());
}

TEST_F(ReportWriterTest, SummaryForWordPadGoesToTheDataRootWithoutBlanks) {
    settingValues().GLVIEWWORDPAD = true;
    std::filesystem::create_directories(paths::dataRoot().fs());
    test::loadIntoModel(smallProblem());
    ASSERT_EQ(solve(2), 1);
    EXPECT_EQ(reportFilePath(PROBFILEBASE(), true).native(), "C:\\TARVO_LData\\My_Feed.TXT");
    const paths::Path path = paths::dataRoot() / "My_Feed.TXT";
    EXPECT_EQ(lastReport().GCLASTREPORT, path);
    EXPECT_FALSE(readAll(path).empty());
    EXPECT_FALSE(std::filesystem::exists((folder_ / "My Feed.TXT").fs()));
    EXPECT_TRUE(reportExportTables().GLRPTSUMMARY);
}

// A problem in a folder with Turkish letters: the reports lie beside it and
// in the data root under UTF-8 names; the heading names it in 1254.
TEST_F(ReportWriterTest, TurkishLettersInTheFolderAndTheName) {
    folder_ = folders.path("g\u00fcl/Masa\u00fcst\u00fc");
    std::filesystem::create_directories(folder_.fs());
    problem_ = folder_ / "BRO\u0130LER F\u0130N\u0130SHER.VQD";
    test::loadIntoModel(smallProblem());
    ASSERT_EQ(solve(1), 1);
    const paths::Path path = folder_ / "BRO\u0130LER F\u0130N\u0130SHER.TXT";
    EXPECT_EQ(lastReport().GCLASTREPORT, path);
    const std::vector<std::string> lines = test::reportLines(readAll(path));
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[4], left("        \xA7 FILE: Data File..: BRO\xDDLER F\xDDN\xDDSHER.VQD", 100));
    EXPECT_EQ(lines[6], left("                 Data/Report File Directory: " + paths::shown(folder_), 100));

    settingValues().GLVIEWWORDPAD = true;
    std::filesystem::create_directories(paths::dataRoot().fs());
    ASSERT_EQ(solve(2), 1);
    EXPECT_EQ(lastReport().GCLASTREPORT, paths::dataRoot() / "BRO\u0130LER_F\u0130N\u0130SHER.TXT");
    EXPECT_FALSE(readAll(lastReport().GCLASTREPORT).empty());
}

// A problem whose folder is gone cannot have its report written, whoever
// runs the program.
TEST_F(ReportWriterTest, UnwritableReportFailsAndKeepsTheLastReport) {
    lastReport().GCLASTREPORT = paths::Path("/earlier/report.TXT");
    test::loadIntoModel(smallProblem());
    problem_ = folders.path("Gone/My Feed.VQD");
    EXPECT_EQ(solve(1), 0);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "Error...");
    EXPECT_EQ(ui->messages()[0].text, "Report file creation failed!\n\n" + paths::shown(folders.path("Gone/My Feed.TXT")) +
                                          "\nError: " + std::strerror(ENOENT) + "\n\nTry again later...");
    EXPECT_EQ(lastReport().GCLASTREPORT.native(), "/earlier/report.TXT");
    EXPECT_FALSE(reportExportTables().GARPTSEL.empty());
    EXPECT_FALSE(reportExportTables().GARPTBM.empty());
}

TEST_F(ReportWriterTest, CancelledDialogWritesNothing) {
    test::loadIntoModel(smallProblem());
    answer_.reset();
    KY_OPTIMIZER s(nullptr, false);
    EXPECT_EQ(s.RESULT(), 0);
    EXPECT_FALSE(std::filesystem::exists((folder_ / "My Feed.TXT").fs()));
}

// Each shadow-price cell of the report is the solver's result-list entry of
// the same limit, also for a row negated for its negative lower limit.
TEST_F(ReportWriterTest, ShadowPricesEqualTheResultLists) {
    for (double ionLower : {0.0, -15.0}) {
        SCOPED_TRACE(ionLower);
        test::loadIntoModel(smallProblem(ionLower));
        answer_ = information(1);
        KY_OPTIMIZER s(nullptr, false);
        ASSERT_EQ(s.RESULT(), 1);
        ASSERT_TRUE(s._LOPTI);
        const ProblemModel& m = model();
        const ReportExportTables& t = reportExportTables();
        // Each report row shows its own limit's price; a range's own entry
        // shows the price of the end that binds: its row's, or where that is
        // 0 its Upper copy's (a later row of the same name). PROT binds at
        // its maximum.
        const auto same = [](const ResultEntry& e, const ExportTable& table, std::size_t i) {
            std::string price = trimmed(table[i][5]);
            for (std::size_t j = i + 1; j < table.size() && price == "0.0000"; ++j)
                if (table[j][1] == table[i][1]) price = trimmed(table[j][5]);
            const std::string expected = trimmed(e.second).empty() ? "-" : trimmed(e.second);
            EXPECT_EQ(price, expected) << table[i][1];
        };
        ASSERT_GE(t.GARPTBM.size(), m.GARESBM.size());
        for (std::size_t i = 0; i < m.GARESBM.size(); ++i) same(m.GARESBM[i], t.GARPTBM, i);
        ASSERT_EQ(t.GARPTBMO.size(), m.GARESBMO.size());
        for (std::size_t i = 0; i < m.GARESBMO.size(); ++i) same(m.GARESBMO[i], t.GARPTBMO, i);
        ASSERT_EQ(t.GARPTYMG.size(), m.GARESYMG.size());
        for (std::size_t i = 0; i < m.GARESYMG.size(); ++i) same(m.GARESYMG[i], t.GARPTYMG, i);
        ASSERT_EQ(t.GARPTYMK.size(), m.GARESYMK.size());
        for (std::size_t i = 0; i < m.GARESYMK.size(); ++i) same(m.GARESYMK[i], t.GARPTYMK, i);
        // Some limit binds with a price other than 0 (the test means something).
        bool priced = false;
        for (const ExportRow& r : t.GARPTBM) priced = priced || (trimmed(r[5]) != "0.0000" && trimmed(r[5]) != "-");
        EXPECT_TRUE(priced);
    }
}
