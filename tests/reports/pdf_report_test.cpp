// The PDF conversion with fake browsers (shell scripts) and with the real
// headless Chromium.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <utility>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_process.h"
#include "html_fixtures.h"
#include "platform/clock/clock.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "report_fixtures.h"
#include "reports/html_report.h"
#include "reports/pdf_report.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using namespace tarvo::reports;
namespace fs = std::filesystem;

namespace {

// Short looks at the fake browsers.
constexpr PdfWait kShortWait{20};

class PdfConversion : public ::testing::Test {
protected:
    void SetUp() override {
        launcher::resetSettings();
        html = tmp.path("page.html");
        pdf = tmp.path("out/Report.pdf");
        fs::create_directories(tmp.path("out").fs());
        ASSERT_TRUE(test::writeFile(html, "<html><body>x</body></html>"));
        log = tmp.path("browsers.log");
    }
    void TearDown() override { launcher::resetSettings(); }

    // A fake browser: logs its name and arguments, then does `body` with
    // $PDF set to the file it was asked to print to.
    std::string browser(const std::string& name, const std::string& body) {
        const paths::Path path = tmp.path("bin/" + name);
        const std::string script = "#!/bin/sh\n"
                                   "echo \"" + name + " $*\" >> '" + log.native() + "'\n"
                                   "for a in \"$@\"; do case \"$a\" in --print-to-pdf=*) PDF=\"${a#--print-to-pdf=}\";; esac; done\n" +
                                   body + "\n";
        EXPECT_TRUE(test::writeFile(path, script));
        fs::permissions(path.fs(), fs::perms::owner_all);
        return path.native();
    }
    // The profile folder the first browser started was given.
    std::string firstProfile() {
        std::ifstream logged(log.fs());
        std::string line;
        std::getline(logged, line);
        const auto at = line.find("--user-data-dir=");
        if (at == std::string::npos) return {};
        const auto end = line.rfind(" " + html.native());
        if (end == std::string::npos || end < at) return {};
        return line.substr(at + 16, end - at - 16);
    }
    std::vector<std::string> ran() {
        std::vector<std::string> names;
        std::ifstream f(log.fs());
        for (std::string l; std::getline(f, l);) names.push_back(l.substr(0, l.find(' ')));
        return names;
    }

    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    paths::Path html, pdf, log;
};

TEST_F(PdfConversion, BrowsersInTurn) {
    const std::string good = "printf '%%PDF-1.4 fake' > \"$PDF\"";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> browsers;  // name, body ("" = not installed)
        std::vector<std::string> ran;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"missing candidates are skipped", {{"edge", ""}, {"chrome", ""}, {"chromium", good}}, {"chromium"}, true},
        {"a zero-byte file does not count", {{"edge", ": > \"$PDF\""}, {"chromium", good}}, {"edge", "chromium"}, true},
        {"a failing browser", {{"edge", "exit 3"}, {"chromium", good}}, {"edge", "chromium"}, true},
        // A slow browser is waited for: it still writes the report.
        {"a slow browser", {{"edge", "{ sleep 0.3; " + good + "; } 2>/dev/null"}, {"chromium", good}}, {"edge"}, true},
        {"the first that succeeds ends the tries", {{"edge", good}, {"chromium", good}}, {"edge"}, true},
        {"none installed", {{"edge", ""}, {"chromium", ""}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(log.fs());
        fs::remove(pdf.fs());
        ui->clear();
        launcher::settings().browsers.clear();
        for (const auto& [name, body] : c.browsers)
            launcher::settings().browsers.push_back(body.empty() ? tmp.path("bin/absent-" + name).native()
                                                                 : browser(name, body));
        EXPECT_EQ(CONVERTWITHANYBROWSER(html, pdf, kShortWait), c.ok);
        EXPECT_EQ(ran(), c.ran);
        EXPECT_EQ(ui->stopWaits(), std::vector<std::string>{"The PDF report is being prepared! Please wait..."});
        if (c.ok) {
            EXPECT_TRUE(ui->messages().empty());
        } else {
            ASSERT_EQ(ui->messages().size(), 1u);
            EXPECT_EQ(ui->messages()[0].caption, "Error...");
            EXPECT_EQ(ui->messages()[0].text, "Error: The PDF report could not be created...");
        }
    }
}

// A PDF left by an earlier report of the same minute is removed before the
// browser starts, so a browser that writes nothing cannot pass on it.
TEST_F(PdfConversion, AStalePdfIsRemovedFirst) {
    ASSERT_TRUE(test::writeFile(pdf, "%PDF old report"));
    launcher::settings().browsers = {browser("edge", "exit 0")};
    EXPECT_FALSE(CONVERTWITHANYBROWSER(html, pdf, kShortWait));
    EXPECT_FALSE(fs::exists(pdf.fs()));
}

// Program time that runs only while the program waits: each sleep moves it
// on at once (giving the browser a moment of real time) and then runs
// `step` with the time reached, until `step` says it is done.
class StagedClock final : public clock::Clock {
public:
    explicit StagedClock(std::function<bool(std::int64_t nowMs)> step) : step_(std::move(step)) {
        clock::install(this);
    }
    ~StagedClock() override { clock::install(nullptr); }
    std::int64_t nowMs() override { return now_; }
    std::chrono::system_clock::time_point wallNow() override {
        return std::chrono::system_clock::time_point{} + std::chrono::milliseconds(now_);
    }
    void sleepMs(std::int64_t ms) override {
        now_ += ms;
        if (step_ && step_(now_)) step_ = nullptr;
        ::usleep(2000);
    }

private:
    std::int64_t now_ = 0;
    std::function<bool(std::int64_t)> step_;
};

// What the stand-in browsers below leave behind them: their process number
// and the profile folder they were given.
struct BrowserTrace {
    long pid = 0;
    paths::Path profile;
};

// True when `pid` is no child of ours any more: collected, not a zombie.
bool collected(long pid) {
    int status = 0;
    errno = 0;
    return ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG) == -1 && errno == ECHILD;
}

// A browser that has not finished after the six seconds a fixed wait gave
// it is still waited for, and its report taken; the browser is collected
// and its profile folder removed.
TEST_F(PdfConversion, ABrowserSlowerThanSixSecondsIsWaitedFor) {
    const paths::Path go = tmp.path("go"), trace = tmp.path("trace");
    launcher::settings().browsers = {browser(
        "edge", "echo $$ > '" + trace.native() + "'\n"
                "while [ ! -e '" + go.native() + "' ]; do sleep 0.01; done\n"
                "printf '%%PDF-1.4 late' > \"$PDF\"")};
    StagedClock clk([&](std::int64_t now) { return now >= 8000 && test::writeFile(go, "8 s"); });
    EXPECT_TRUE(CONVERTWITHANYBROWSER(html, pdf, kShortWait));
    EXPECT_GE(clk.nowMs(), 8000);
    EXPECT_TRUE(ui->messages().empty());
    EXPECT_EQ(test::readFile(pdf), "%PDF-1.4 late");
    const long pid = std::stol(test::readFile(trace));
    EXPECT_TRUE(collected(pid)) << pid;
    const std::string profile = firstProfile();
    ASSERT_FALSE(profile.empty());
    EXPECT_FALSE(fs::exists(profile)) << profile;
}

// Stop ends a browser that never finishes, with the helper it started, and
// tries no other browser; the browser is collected and its profile removed.
TEST_F(PdfConversion, StopEndsTheBrowserAndItsHelpers) {
    const paths::Path trace = tmp.path("trace"), helper = tmp.path("helper");
    launcher::settings().browsers = {
        browser("edge", "sleep 1000 & echo $! > '" + helper.native() + "'\n"
                        "echo $$ > '" + trace.native() + "'\nwait"),
        browser("chromium", "printf '%%PDF-1.4 fake' > \"$PDF\"")};
    // Stop, once the browser has started its helper.
    StagedClock clk([&](std::int64_t) {
        if (test::readFile(trace).empty() || test::readFile(helper).empty()) return false;
        ui->stopAtPass(0);
        return true;
    });
    std::string why;
    EXPECT_FALSE(CONVERTWITHANYBROWSER(html, pdf, kShortWait, &why));
    EXPECT_EQ(why, "the printing of the PDF by " + paths::shown(tmp.path("bin/edge")) + " was stopped.");
    EXPECT_EQ(ran(), std::vector<std::string>{"edge"});
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].text, "Error: The PDF report could not be created...");
    EXPECT_TRUE(collected(std::stol(test::readFile(trace))));
    // The helper is gone too (at most a zombie waiting for whoever adopted it).
    // A killed process leaves a moment after the signal: looked at for up to
    // two seconds.
    const paths::Path helperStat("/proc/" + std::to_string(std::stol(test::readFile(helper))) + "/stat");
    std::string stat = test::readFile(helperStat);
    for (int i = 0; i < 200 && !stat.empty() && stat.find(") Z ") == std::string::npos; ++i) {
        ::usleep(10000);
        stat = test::readFile(helperStat);
    }
    EXPECT_TRUE(stat.empty() || stat.find(") Z ") != std::string::npos) << stat;
    const std::string profile = firstProfile();
    ASSERT_FALSE(profile.empty());
    EXPECT_FALSE(fs::exists(profile)) << profile;
}

TEST_F(PdfConversion, TheBrowserGetsOneArgumentPerSwitchAndFreshProfile) {
    const std::vector<std::string> argv = browserPrintCommand("/usr/bin/chromium", paths::Path("/a b/p.html"),
                                                                paths::Path("/c d/r.pdf"), paths::Path("/t/prof"), true);
    const std::vector<std::string> expected{"/usr/bin/chromium", "--headless", "--disable-gpu", "--print-to-pdf=/c d/r.pdf",
                                            "--no-pdf-header-footer", "--print-to-pdf-no-header", "--no-sandbox", "--disable-background-networking",
                                            "--disable-component-update", "--no-first-run", "--disable-sync",
                                            "--user-data-dir=/t/prof", "/a b/p.html"};
    EXPECT_EQ(argv, expected);
    const auto asUser = browserPrintCommand("chromium", paths::Path("p.html"), paths::Path("r.pdf"),
                                            paths::Path("/t/prof"), false);
    EXPECT_EQ(std::count(asUser.begin(), asUser.end(), "--no-sandbox"), 0);
}

TEST(BrowserOrder, EdgeThenChromeThenChromium) {
    launcher::resetSettings();
    EXPECT_EQ(launcher::settings().browsers,
              (std::vector<std::string>{"microsoft-edge", "google-chrome", "chromium"}));
}

// The full golden page printed by the real browser; pdftotext reads it back.
TEST(RealPdf, ChromiumPrintsTheFullPage) {
    const std::string chromium = launcher::findProgram("chromium");
    if (chromium.empty() || launcher::findProgram("pdftotext").empty())
        GTEST_SKIP() << "chromium or pdftotext is not installed (tools/deps.sh installs them)";
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    launcher::resetSettings();
    launcher::settings().browsers = {"chromium"};
    const paths::Path html = tmp.path("Report_20240307_0905.html");
    const paths::Path pdf = tmp.path("Report_20240307_0905.pdf");
    // The page shows the installed logo.
    HtmlPageText page = test::pageText();
    page.logoPath = tmp.path("Logo_In/TLogox.png");
    fs::create_directories(tmp.path("Logo_In").fs());
    fs::copy_file(std::string(TARVO_SOURCE_DIR) + "/resources/images/KRVICO.png", page.logoPath.fs());
    ASSERT_TRUE(test::writeFile(html, buildHtmlPage(test::fullTables(), page)));
    // The program's own wait, with room for a slow first start.
    ASSERT_TRUE(CONVERTWITHANYBROWSER(html, pdf, PdfWait{200}));
    int code = -1;
    const std::string text = test::runCapture({launcher::findProgram("timeout"), "60", launcher::findProgram("pdftotext"), "-layout", pdf.native(), "-"}, &code);
    ASSERT_EQ(code, 0);
    for (const char* expected : {"M\xC4\xB1s\xC4\xB1r", "\xC5\x9E" "eker pancar\xC4\xB1 posas\xC4\xB1",
                                 "Unit cost = 6.380 TL/Kg", "\xC5\x9E" "ahin Yem", "-0.120", "-5.000",
                                 "Yem Maddesi Ad\xC4\xB1", "<b>&\"'"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // No browser header or footer: neither the page's path nor its address.
    EXPECT_EQ(text.find("Report_20240307_0905"), std::string::npos) << text;
    EXPECT_EQ(text.find("file:"), std::string::npos) << text;
    const std::string info = test::runCapture({launcher::findProgram("pdfinfo"), pdf.native()}, &code);
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    if (const std::string pdfimages = launcher::findProgram("pdfimages"); !pdfimages.empty()) {
        const std::string images = test::runCapture({pdfimages, "-list", pdf.native()}, &code);
        EXPECT_NE(images.find(" image "), std::string::npos) << "the logo is missing\n" << images;
    }
}

}  // namespace
