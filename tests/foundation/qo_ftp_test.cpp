/*
 * Tests the FTP wrapper: decoding a directory record into a listing entry, and a live session
 * against a local test server serving a temporary folder tree. A subclass overrides the status
 * callback to record each status code, so the callbacks of a refused connection can be checked.
 */
#include "foundation/qo_ftp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/test_server.h"

using namespace tarvo;

namespace {

class RecordingQoFtp : public QOFTP {
public:
    using QOFTP::QOFTP;
    void INTERNETSTATUS(std::uintptr_t, std::uint32_t status, const void*, std::uint32_t) override {
        statuses.push_back(status);
    }
    std::vector<std::uint32_t> statuses;
};

}  // namespace

TEST(QoFtpFindData, FoldersAndFiles) {
    const struct {
        std::uint32_t word;
        const char* name;
        const char* attributes;
    } cases[] = {
        {0, "folder", "D"},     // no dot, no attributes: a folder
        {0, "file.txt", ""},    // a dot: a file without letters
        {0x20, "plain", "A"},
        {0x10, "x.d", "D"},
    };
    for (const auto& c : cases) {
        // A zero attribute word is judged by the name alone: a dot makes it a file, otherwise a
        // folder.
        const auto e = __GETFILEDATA(FtpFindData{c.word, 0, 0x100000005ull, c.name});
        EXPECT_EQ(e.attributes, c.attributes) << c.name;
        EXPECT_EQ(e.size, 0x100000005ull);  // as the server gave it, not its low 32 bits
        EXPECT_EQ(e.name, c.name);
    }
    // The second field counts seconds from 1970: 86400 + 3661 gives 2 January 1970 at 01:01:01.
    const auto e = __GETFILEDATA(FtpFindData{0x20, 86400 + 3661, 1, "a.b"});
    EXPECT_EQ(e.date, (std::chrono::year_month_day{std::chrono::year{1970}, std::chrono::month{1}, std::chrono::day{2}}));
    EXPECT_EQ(e.time, "01:01:01");
}

TEST(QoFtpLive, ConnectListingsAndFailures) {
    test::TempFolders folders;
    test::ScopedScriptedUi ui;
    ASSERT_TRUE(test::writeFile(folders.path("ftp/public_html/a b.txt"), "x"));
    ASSERT_TRUE(test::writeFile(folders.path("ftp/public_html/plain.txt"), "xy"));
    ASSERT_TRUE(test::writeFile(folders.path("ftp/empty/.keep"), ""));
    test::TestServer server("ftp_server.py", folders.path("ftp"), folders.path("ftp.log"));
    ASSERT_GT(server.port(), 0);

    RecordingQoFtp ftp(nullptr, "TARVO FTP Receiver");
    ASSERT_TRUE(ftp.CONNECTREMOTE("127.0.0.1:" + std::to_string(server.port()), "tester", "T3st!pass"));
    EXPECT_EQ(ftp.USERNAME, "tester");
    const auto list = ftp.DIRECTORY();
    // After connecting and listing, the session's current folder is /public_html.
    EXPECT_EQ(ftp.GETCURDIR(), "/public_html");
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b.txt", "plain.txt"}));  // "a b.txt" loses its first word

    EXPECT_EQ(ftp.DIRECTORY2().size(), 2u);
    EXPECT_EQ(ftp.ERROR(), 0);
    ASSERT_TRUE(ftp.SETCURDIR("/"));
    ASSERT_TRUE(ftp.SETCURDIR("/empty"));
    EXPECT_TRUE(ftp.DIRECTORY2("*.exe").empty());
    // A pattern that matches nothing returns an empty list and sets the error code to 18.
    EXPECT_EQ(ftp.ERROR(), 18);
    EXPECT_TRUE(ftp.__GETDIREX(list).empty());

    RecordingQoFtp refused(nullptr, "TARVO FTP Receiver");
    // Nothing listens on port 1, so the connection fails and its last recorded status is 51.
    EXPECT_FALSE(refused.CONNECTREMOTE("127.0.0.1:1", "tester", "x"));
    EXPECT_NE(refused.ERROR(), 0);
    ASSERT_FALSE(refused.statuses.empty());
    EXPECT_EQ(refused.statuses.back(), 51u);
    // A session that never connected lists nothing.
    EXPECT_TRUE(refused.DIRECTORY2().empty());
}
