// The web update's HTTP client against a web server of ours on 127.0.0.1.
#include <gtest/gtest.h>

#include "foundation/update_client.h"
#include "platform/clock/clock.h"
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
        std::uint32_t size;
        std::vector<std::string> waits;
        int sleeps;
    } cases[] = {
        {"", "f0", 0, {"Checking the update status, Plese Wait!"}, 0},
        {"", "f2499", 2499, {"Checking the update status, Plese Wait!"}, 0},
        {"", "f5000", 5000, {"Checking the update status, Plese Wait!"}, 0},
        {"/trickle", "f5000", 5000, {"Checking the update status, Plese Wait!"}, 0},
        {"/chunked", "f5000", 5000, {"Checking the update status, Plese Wait!"}, 0},
        // A body cut after 2500 of 5000 bytes: the bytes before the failed read.
        {"/cut", "f5000", 2500, {"Checking the update status, Plese Wait!"}, 0},
        {"", "missing", 0, {"Checking the update status, Plese Wait!", "Internet connection failed..."}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "/" + c.file);
        ui_->clear();
        const int sleepsBefore = clock_.sleeps();
        QOHTTP client(nullptr, "TARVO_Lun 2.7E Update Interface");
        ASSERT_TRUE(client.CONNECTREMOTE(base_ + c.prefix, "", ""));
        EXPECT_EQ(client.GETSIZE(c.file), c.size);
        EXPECT_EQ(ui_->waits(), c.waits);
        EXPECT_FALSE(ui_->waitShown());
        EXPECT_EQ(clock_.sleeps() - sleepsBefore, c.sleeps);
        EXPECT_TRUE(ui_->messages().empty());
    }
}

TEST_F(UpdateClientTest, AnUnreachableServerGivesZeroAfterTheNotice) {
    QOHTTP client(nullptr, "t");
    ASSERT_TRUE(client.CONNECTREMOTE("http://127.0.0.1:1", "", ""));
    const std::int64_t before = clock_.nowMs();
    EXPECT_EQ(client.GETSIZE("f5000"), 0u);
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
