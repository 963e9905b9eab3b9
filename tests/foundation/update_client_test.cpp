// The web update's HTTP client against a web server of ours on 127.0.0.1.
#include <gtest/gtest.h>

#include "foundation/setup_download.h"
#include "foundation/update_client.h"

#include <filesystem>
#include "platform/clock/clock.h"
#include "platform/net/ftp.h"
#include "platform/net/net_errors.h"
#include "platform/ui/pump.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

class UpdateClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        ui::setPump([this] { ++pumps_; });
        for (std::size_t n : {0, 2499, 5000}) test::writeFile(folders_.path("www/f" + std::to_string(n)), std::string(n, 'x'));
        test::writeFile(folders_.path("www/public_html/KRV_Lun27E-setup.exe"), "listing page");
        server_ = std::make_unique<test::TestServer>("http_server.py", folders_.path("www"), folders_.path("log.txt"));
        ASSERT_GT(server_->port(), 0);
        base_ = "http://127.0.0.1:" + std::to_string(server_->port());
    }
    void TearDown() override {
        ui::setPump(nullptr);
        clock::install(nullptr);
    }
    int requestsFor(const std::string& path) const {
        int n = 0;
        const std::string log = server_->log();
        for (auto at = log.find("GET " + path + " "); at != std::string::npos; at = log.find("GET " + path + " ", at + 1)) ++n;
        return n;
    }
    clock::FakeClock clock_;
    test::ScopedScriptedUi ui_;
    int pumps_ = 0;
    test::TempFolders folders_;
    std::unique_ptr<test::TestServer> server_;
    std::string base_;
};

TEST_F(UpdateClientTest, GetSizeCountsTheWholeFile) {
    struct Case {
        const char* prefix;
        const char* file;
        std::optional<std::uint32_t> size;
        std::vector<std::string> waits;
        int sleeps;
        const char* error;  // the start of the box's text; "" for none
    } cases[] = {
        {"", "f0", 0, {}, 0, ""},
        {"", "f2499", 2499, {}, 0, ""},
        {"", "f5000", 5000, {}, 0, ""},
        {"/trickle", "f5000", 5000, {}, 0, ""},
        {"/chunked", "f5000", 5000, {}, 0, ""},
        // A body cut after 2500 of 5000 bytes cannot be measured: said so,
        // never taken for the size.
        {"/cut", "f5000", std::nullopt, {}, 0, "Internet Error 12030: The connection with the server was ended"},
        {"", "missing", std::nullopt, {"Internet connection failed..."}, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "/" + c.file);
        ui_->clear();
        const int sleepsBefore = clock_.sleeps();
        const int boxesBefore = ui_->progressBoxes();
        QOHTTP client(nullptr, "TARVO_Lun 2.7E Update Interface");
        ASSERT_TRUE(client.CONNECTREMOTE(base_ + c.prefix, "", ""));
        EXPECT_EQ(client.GETSIZE(c.file), c.size);
        EXPECT_EQ(ui_->progressBoxes() - boxesBefore, 1);  // the box with Stop
        // It says what it waits for; the solver's count of passes means nothing here.
        ASSERT_FALSE(ui_->stopWaits().empty());
        EXPECT_EQ(ui_->stopWaits().back(), kSizeCheckCaption);
        EXPECT_EQ(ui_->waits(), c.waits);
        EXPECT_FALSE(ui_->waitShown());
        EXPECT_EQ(clock_.sleeps() - sleepsBefore, c.sleeps);
        if (*c.error) {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].caption, "ERROR");
            EXPECT_EQ(ui_->messages()[0].text.rfind(c.error, 0), 0u) << ui_->messages()[0].text;
        } else {
            EXPECT_TRUE(ui_->messages().empty());
        }
    }
}

// Servers that would keep the check going or make it count a part: a huge
// announced length that stalls after a little, headers and then nothing,
// and a body without end. Each is reported with its number and cause and
// gives no size. The servers end on their own after a few seconds, so that
// a check without a bound ends too.
TEST_F(UpdateClientTest, AMeasureThatCannotEndIsStoppedAndReported) {
    test::writeFile(folders_.path("www/f10000"), std::string(10000, 'x'));
    test::TestServer bounded("http_server.py", folders_.path("www"), folders_.path("bounded.log"), {"--limit", "6"});
    ASSERT_GT(bounded.port(), 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(bounded.port());
    const struct {
        const char* what;
        const char* prefix;
        const char* error;
    } cases[] = {
        {"10^12 bytes announced, 10 kB sent, then a stall", "/huge",
         "Internet Error 12003: f10000 on the server is larger than 100000 bytes, too large for a setup file"},
        {"headers, then a stall", "/stall", "Internet Error 12002: "},
        {"a body without end", "/endless",
         "Internet Error 12003: f10000 on the server is larger than 100000 bytes, too large for a setup file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        QOHTTP client(nullptr, "t");
        client.setTimeouts(2000, 1000);
        client.setSizeLimit(100000);
        ASSERT_TRUE(client.CONNECTREMOTE(base + c.prefix, "", ""));
        EXPECT_EQ(client.GETSIZE("f10000"), std::nullopt);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "ERROR");
        EXPECT_EQ(ui_->messages()[0].text.rfind(c.error, 0), 0u) << ui_->messages()[0].text;
    }
}

TEST_F(UpdateClientTest, StopEndsTheMeasureWithoutAWord) {
    for (const char* prefix : {"/slow", "/stall"}) {
        SCOPED_TRACE(prefix);
        ui_->clear();
        QOHTTP client(nullptr, "t");
        client.setTimeouts(2000, 1000);
        ASSERT_TRUE(client.CONNECTREMOTE(base_ + prefix, "", ""));
        ui_->stopAtPass(3);
        EXPECT_EQ(client.GETSIZE("f5000"), std::nullopt);
        ui_->stopAtPass(-1);
        EXPECT_EQ(client.ERROR(), net::error::kOperationCancelled);
        EXPECT_TRUE(ui_->messages().empty());
        EXPECT_TRUE(ui_->waits().empty());
    }
}

// What the download shows, noted; the test may ask it to stop.
class NotedView : public DownloadView {
public:
    std::string status;
    int steps = 0;
    void setStatus(const std::string& text) override { status = text; }
    void showStatus() override {}
    void setBarRange(int, int) override {}
    void setBarPosition(int) override {}
    void stepBar() override { ++steps; }
    void showBar(bool) override {}
    ui::Owner owner() override { return nullptr; }
    bool stopAsked() override { return steps >= stopAfter; }
    int stopAfter = 1 << 30;
};

// The file the download reads has no end (it is not the one measured):
// the download stops as soon as it passes the measured size, and nothing
// lands in the folder. (The server ends after a few seconds, so that a
// download without the bound ends too.)
TEST_F(UpdateClientTest, TheDownloadStopsOncePastTheMeasuredSize) {
    test::TestServer bounded("http_server.py", folders_.path("www"), folders_.path("bounded.log"), {"--limit", "6"});
    ASSERT_GT(bounded.port(), 0);
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE("http://127.0.0.1:" + std::to_string(bounded.port()) + "/endless", "", ""));
    NotedView view;
    const paths::Path folder = folders_.path("setup");
    EXPECT_FALSE(downloadSetupFile(client, "f5000", 5000, folder, view));
    EXPECT_LE(view.steps, 2);  // 2500 and 2500 bytes; the next read passes the size
    EXPECT_EQ(client.ERROR(), net::error::kExtendedError);
    ASSERT_EQ(ui_->messages().size(), 1u);
    // What happened, not a connection the server ended.
    EXPECT_EQ(ui_->messages()[0].text,
              "Internet Error 12003: f5000 on the server grew past the 5000 bytes measured before the download; "
              "the download was stopped\r\n" +
                  std::string(kSetupNotDownloaded));
    EXPECT_TRUE(std::filesystem::is_empty(folder.fs()));
}

// The setup file comes only when its bytes add up to both the size measured
// before the download and the size the server announces for it, over HTTP
// and FTP alike; else the box says which it was not, and the folder is left
// as it was. A reply that goes on past its own length is told as that, never
// as a file that grew; a file that grew since the measure is told as that.
TEST_F(UpdateClientTest, ADownloadIsTheMeasuredAndAnnouncedSizeOrNothing) {
    const struct {
        const char* what;
        bool ftp;
        std::vector<std::string> options;  // the FTP server's
        const char* prefix;                // the web address's
        std::size_t size;                  // of the file on the server
        const char* said;                  // "" when the file comes
    } cases[] = {
        {"HTTP, as measured", false, {}, "", 5000, ""},
        {"HTTP, a reply twice its length", false, {}, "/double", 5000,
         "Internet Error 12003: The server sent more bytes than it announced: the server announced 5000 bytes and "
         "sent 10000"},
        {"HTTP, grown since the measure", false, {}, "", 6000,
         "Internet Error 12003: setup.exe on the server grew past the 5000 bytes measured before the download; the "
         "download was stopped"},
        {"HTTP, shrunk since the measure", false, {}, "", 4000,
         "Internet Error 12030: setup.exe came with 4000 bytes, not the 5000 measured before the download"},
        {"FTP, as measured", true, {}, "", 5000, ""},
        {"FTP, SIZE smaller than the file", true, {"--size-offset", "-1000"}, "", 5000,
         "Internet Error 12003: The server sent more bytes than it announced: the server announced 4000 bytes and "
         "sent 5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        test::writeFile(folders_.path("www/setup.exe"), std::string(c.size, 's'));
        const paths::Path folder = folders_.path("setup");
        test::writeFile(folder / "setup.exe", "older copy");
        std::unique_ptr<net::CSESSION> client;
        std::unique_ptr<test::TestServer> ftpServer;
        if (c.ftp) {
            ftpServer = std::make_unique<test::TestServer>("ftp_server.py", folders_.path("www"),
                                                           folders_.path("ftp.log"), c.options);
            ASSERT_GT(ftpServer->port(), 0);
            client = std::make_unique<net::CFTP>("t");
            ASSERT_TRUE(client->CONNECTREMOTE("127.0.0.1:" + std::to_string(ftpServer->port()), "tester", "T3st!pass"));
        } else {
            client = std::make_unique<QOHTTP>(nullptr, "t");
            ASSERT_TRUE(client->CONNECTREMOTE(base_ + c.prefix, "", ""));
        }
        NotedView view;
        const bool received = downloadSetupFile(*client, "setup.exe", 5000, folder, view);
        EXPECT_EQ(received, !*c.said);
        if (*c.said) {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].caption, "ERROR");
            EXPECT_EQ(ui_->messages()[0].text, std::string(c.said) + "\r\n" + kSetupNotDownloaded);
            EXPECT_EQ(test::readFile(folder / "setup.exe"), "older copy");
        } else {
            EXPECT_EQ(view.status, "File received");
            EXPECT_EQ(test::readFile(folder / "setup.exe"), std::string(5000, 's'));
        }
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.fs())) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"setup.exe"});
        client->CLOSEREMOTE();
    }
}

TEST_F(UpdateClientTest, ADownloadAskedToStopEndsWithoutAWordAndLeavesNothing) {
    test::writeFile(folders_.path("www/f50000"), std::string(50000, 'x'));
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE(base_ + "/slow", "", ""));
    NotedView view;
    view.stopAfter = 2;
    const paths::Path folder = folders_.path("setup");
    EXPECT_FALSE(downloadSetupFile(client, "f50000", 50000, folder, view));
    EXPECT_EQ(view.steps, 2);
    EXPECT_EQ(view.status, "Download stopped");
    EXPECT_EQ(client.ERROR(), net::error::kOperationCancelled);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.fs()));
}

TEST_F(UpdateClientTest, AnUnreachableServerGivesNoSizeAfterTheNotice) {
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE("http://127.0.0.1:1", "", ""));
    const std::int64_t before = clock_.nowMs();
    EXPECT_EQ(client.GETSIZE("f5000"), std::nullopt);
    EXPECT_EQ(ui_->waits().back(), "Internet connection failed...");
    EXPECT_EQ(clock_.nowMs() - before, 1000);
    EXPECT_EQ(client.ERROR(), net::error::kCannotConnect);
}

TEST_F(UpdateClientTest, GetSizePumpsAfterEveryChunkAndKeepsTheHandle) {
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE(base_, "", ""));
    pumps_ = 0;
    EXPECT_EQ(client.GETSIZE("f5000"), 5000u);
    EXPECT_GE(pumps_, 3);  // after the text and after each of the two full chunks
    EXPECT_NE(client.requestHandle, 0u);
    // The handle is read again, not reopened: nothing is left in it.
    EXPECT_EQ(client.GETSIZE("f5000"), 0u);
    EXPECT_EQ(requestsFor("/f5000"), 1);
}

TEST_F(UpdateClientTest, GetResponseReadsTheRestOfTheRequest) {
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE(base_, "", ""));
    client.requestHandle = client.OPENFILE("f5000", net::kGenericRead);
    ASSERT_NE(client.requestHandle, 0u);
    EXPECT_EQ(client.GETRESPONSE(), std::string(5000, 'x'));
    EXPECT_EQ(client.responseText.size(), 5000u);
}

TEST_F(UpdateClientTest, TheDocumentIsFetchedOnceAndNamesTheServer) {
    struct Case {
        const char* kind;
        const char* expectedKind;
        const char* version;
    } cases[] = {
        {"apache", "APACHE", ""},
        {"iis", "IIS", "10."},
        {"litespeed", "LITESPEED", ""},
        {"both", "APACHE", ""},
        {"other", "IIS", "7.5"},  // "SERVER" inside another header's name counts too
        {"none", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        QOHTTP client(nullptr, "t");
        // The stored address has no trailing slash; one "/" joins the path.
        ASSERT_TRUE(client.CONNECTREMOTE(base_ + "/s/" + c.kind, "", ""));
        EXPECT_EQ(client.DOCUMENT(), "listing page");
        EXPECT_EQ(client.DOCUMENT(), "listing page");
        EXPECT_EQ(requestsFor(std::string("/s/") + c.kind + "/public_html/KRV_Lun27E-setup.exe"), 1);
        EXPECT_EQ(client.serverKind[0], c.expectedKind);
        EXPECT_EQ(client.serverKind[1], c.version);
    }
}

TEST_F(UpdateClientTest, AnEmptyDocumentIsFetchedAgain) {
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE(base_ + "/status/404", "", ""));
    EXPECT_EQ(client.DOCUMENT(), "");
    EXPECT_EQ(client.DOCUMENT(), "");
    EXPECT_EQ(requestsFor("/status/404/public_html/KRV_Lun27E-setup.exe"), 2);
}

}  // namespace
}  // namespace tarvo
