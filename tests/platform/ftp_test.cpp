// The FTP connection against a pyftpdlib server on 127.0.0.1, and the
// listing readers.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/net/ftp.h"
#include "platform/net/net_errors.h"
#include "support/temp_folders.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

using namespace std::chrono;
using net::CFTP;
using net::FileEntry;
using net::HINTERNET;

constexpr const char* kUser = "tester";
constexpr const char* kPassword = "T3st!pass";

std::string bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('A' + i % 23);
    return s;
}

void setTime(const paths::Path& path, std::time_t t) {
    timespec times[2] = {{t, 0}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class FtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = folders_.path("ftp");
        test::writeFile(root_ / "f5000.bin", bytes(5000));
        test::writeFile(root_ / "sub/inner.txt", "inner");
        setTime(root_ / "f5000.bin", 1704164645);  // 2024-01-02 03:04:05 UTC
        setTime(root_ / "sub", 1718451000);       // 2024-06-15 11:30:00 UTC
        server_ = std::make_unique<test::TestServer>("ftp_server.py", root_, folders_.path("ftp.log"));
        ASSERT_GT(server_->port(), 0);
        host_ = "127.0.0.1:" + std::to_string(server_->port());
    }
    std::string commandsSent() const { return server_->log(); }

    test::TempFolders folders_;
    paths::Path root_;
    std::unique_ptr<test::TestServer> server_;
    std::string host_;
};

TEST_F(FtpTest, LogsInListsAndReadsPassiveAndActive) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "active" : "passive");
        CFTP ftp("TARVO FTP Receiver");
        ASSERT_TRUE(ftp.CONNECTREMOTE(host_, kUser, kPassword, active)) << ftp.ERRORMSG();
        EXPECT_EQ(ftp.GETCURDIR(), "/");
        EXPECT_TRUE(ftp.offersMlsd());
        auto entries = ftp.DIRECTORY("*.*");
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0], (FileEntry{"f5000.bin", 5000, 2024y / January / 2, "03:04:05", ""}));
        EXPECT_EQ(entries[1], (FileEntry{"sub", 0, 2024y / June / 15, "11:30:00", "D"}));
        EXPECT_EQ(ftp.DIRECTORY("*.BIN").size(), 1u);

        const HINTERNET f = ftp.OPENFILE("f5000.bin", net::kGenericRead);
        ASSERT_NE(f, 0u) << ftp.ERRORMSG();
        std::string body;
        std::vector<std::uint32_t> counts;
        char buf[2500];
        for (int i = 0; i < 10; ++i) {
            std::uint32_t got = 0;
            ASSERT_TRUE(ftp.READFILE(f, buf, sizeof buf, &got));
            counts.push_back(got);
            body.append(buf, got);
            if (!got) break;
        }
        EXPECT_EQ(counts, (std::vector<std::uint32_t>{2500, 2500, 0}));
        EXPECT_EQ(body, bytes(5000));
        EXPECT_TRUE(ftp.CLOSEFILE(f));
        ftp.CLOSEREMOTE();
        EXPECT_EQ(ftp.GETCURDIR(), "");
    }
    EXPECT_NE(commandsSent().find("<- EPRT "), std::string::npos);  // the active run
}

// A download is counted against the size the server's SIZE reply
// announced, both ways: never stopped at that size and taken whole when the
// file goes on past it, never a short file taken for the whole. A server
// without SIZE announces nothing; the caller compares its listed size.
TEST_F(FtpTest, AReadIsCountedAgainstTheSizeTheServerAnnounced) {
    const struct {
        const char* what;
        std::vector<std::string> options;
        const char* replacement;  // f5000.bin.next, put in place at RETR; "" for none
        std::optional<std::uint64_t> announced;
        std::vector<std::uint32_t> reads;
        int error;  // 0: the file is read whole
        const char* said;
    } cases[] = {
        {"as announced", {}, "", 5000, {2500, 2500, 0}, 0, ""},
        {"SIZE smaller than the file", {"--size-offset", "-1000"}, "", 4000, {2500}, net::error::kExtendedError,
         "The server sent more bytes than it announced: the server announced 4000 bytes and sent 5000"},
        {"SIZE larger than the file", {"--size-offset", "1000"}, "", 6000, {2500, 2500},
         net::error::kConnectionAborted,
         "The connection with the server was ended: the server announced 6000 bytes and sent 5000"},
        {"replaced by a longer file after SIZE", {"--swap-at-retr"}, "7000", 5000, {2500, 2500},
         net::error::kExtendedError,
         "The server sent more bytes than it announced: the server announced 5000 bytes and sent 7000"},
        {"replaced by a shorter file after SIZE", {"--swap-at-retr"}, "3000", 5000, {2500},
         net::error::kConnectionAborted,
         "The connection with the server was ended: the server announced 5000 bytes and sent 3000"},
        {"no SIZE", {"--no-size"}, "", std::nullopt, {2500, 2500, 0}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(root_ / "f5000.bin", bytes(5000));
        if (*c.replacement) test::writeFile(root_ / "f5000.bin.next", bytes(std::stoul(c.replacement)));
        test::TestServer bent("ftp_server.py", root_, folders_.path("bent.log"), c.options);
        ASSERT_GT(bent.port(), 0);
        CFTP ftp("t");
        ASSERT_TRUE(ftp.CONNECTREMOTE("127.0.0.1:" + std::to_string(bent.port()), kUser, kPassword));
        const HINTERNET f = ftp.OPENFILE("f5000.bin", net::kGenericRead);
        ASSERT_NE(f, 0u) << ftp.ERRORMSG();
        EXPECT_EQ(ftp.announcedSize(f), c.announced);
        std::vector<std::uint32_t> reads;
        std::string body;
        bool failed = false;
        char buf[2500];
        for (int i = 0; i < 10; ++i) {
            std::uint32_t got = 0;
            if (!ftp.READFILE(f, buf, sizeof buf, &got)) {
                failed = true;
                break;
            }
            reads.push_back(got);
            body.append(buf, got);
            if (!got) break;
        }
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(failed, c.error != 0);
        EXPECT_EQ(ftp.ERROR(), c.error);
        if (c.error) {
            EXPECT_EQ(ftp.ERRORMSG(), c.said);
        } else {
            EXPECT_TRUE(body == bytes(5000));
        }
        ftp.CLOSEFILE(f);
    }
}

TEST_F(FtpTest, RefusedLogInsSayWhy) {
    struct Case {
        std::string server;
        const char* password;
        int error;
    } cases[] = {
        {host_, "wrong", net::error::kIncorrectPassword},
        {"127.0.0.1:1", kPassword, net::error::kCannotConnect},
        {"http://" + host_, kPassword, net::error::kInvalidUrl},
        {"ftp://" + host_ + "/pub", kPassword, net::error::kInvalidUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        CFTP ftp("t");
        EXPECT_FALSE(ftp.CONNECTREMOTE(c.server, kUser, c.password));
        EXPECT_EQ(ftp.ERROR(), c.error);
        EXPECT_EQ(ftp.ERRORMSG().find(kPassword), std::string::npos);
        EXPECT_EQ(ftp.GETCURDIR(), "");
    }
    EXPECT_EQ(commandsSent().find(kPassword), std::string::npos);
}

TEST_F(FtpTest, TheCurrentFolderChangesOnlyWhenTheServerAgrees) {
    CFTP ftp("t");
    ASSERT_TRUE(ftp.CONNECTREMOTE("ftp://" + host_, kUser, kPassword));
    EXPECT_TRUE(ftp.SETCURDIR("sub"));
    EXPECT_EQ(ftp.GETCURDIR(), "/sub");
    auto entries = ftp.DIRECTORY();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "inner.txt");
    EXPECT_FALSE(ftp.SETCURDIR("nope"));
    EXPECT_EQ(ftp.ERROR(), net::error::kExtendedError);
    EXPECT_EQ(ftp.GETCURDIR(), "/sub");
    EXPECT_TRUE(ftp.SETCURDIR(".."));
    EXPECT_EQ(ftp.GETCURDIR(), "/");
    EXPECT_TRUE(ftp.SETCURDIR("/sub"));
    EXPECT_EQ(ftp.GETCURDIR(), "/sub");
}

TEST_F(FtpTest, UploadsAreReadBackAndReadOnlyUsersRefused) {
    CFTP ftp("t");
    ASSERT_TRUE(ftp.CONNECTREMOTE(host_, kUser, kPassword));
    ASSERT_TRUE(ftp.SETCURDIR("sub"));
    const HINTERNET f = ftp.OPENFILE("up.bin", net::kGenericWrite);
    ASSERT_NE(f, 0u) << ftp.ERRORMSG();
    const std::string data = bytes(5123);
    for (std::size_t at = 0; at < data.size(); at += 2500) {
        const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(2500, data.size() - at));
        std::uint32_t written = 0;
        ASSERT_TRUE(ftp.WRITEFILE(f, data.data() + at, n, &written));
        EXPECT_EQ(written, n);
    }
    EXPECT_TRUE(ftp.CLOSEFILE(f));
    EXPECT_EQ(test::readFile(root_ / "sub/up.bin"), data);

    CFTP reader("t");
    ASSERT_TRUE(reader.CONNECTREMOTE(host_, "reader", "r3ad"));
    EXPECT_EQ(reader.OPENFILE("ro.bin", net::kGenericWrite), 0u);
    EXPECT_EQ(reader.ERROR(), net::error::kExtendedError);
    EXPECT_FALSE(std::filesystem::exists((root_ / "ro.bin").fs()));
}

TEST_F(FtpTest, DeleteCreateAndRemove) {
    CFTP ftp("t");
    ASSERT_TRUE(ftp.CONNECTREMOTE(host_, kUser, kPassword));
    EXPECT_TRUE(ftp.CREATEDIR("made"));
    EXPECT_TRUE(std::filesystem::is_directory((root_ / "made").fs()));
    EXPECT_TRUE(ftp.REMOVEDIR("made"));
    EXPECT_FALSE(std::filesystem::exists((root_ / "made").fs()));
    ASSERT_TRUE(ftp.SETCURDIR("sub"));
    EXPECT_TRUE(ftp.DELETEFILE("inner.txt"));
    EXPECT_FALSE(std::filesystem::exists((root_ / "sub/inner.txt").fs()));
    EXPECT_FALSE(ftp.DELETEFILE("inner.txt"));
    EXPECT_EQ(ftp.ERROR(), net::error::kExtendedError);
}

TEST_F(FtpTest, UnsafeNamesAreRefusedUnsent) {
    CFTP ftp("t");
    ASSERT_TRUE(ftp.CONNECTREMOTE(host_, kUser, kPassword));
    const std::string names[] = {"", ".", "..", "../f5000.bin", "sub/inner.txt", "sub\\inner.txt",
                                 "x\r\nDELE f5000.bin", std::string("f5000.bin\0x", 11)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ftp.DELETEFILE(name));
        EXPECT_EQ(ftp.ERROR(), net::error::kInvalidOperation);
        EXPECT_FALSE(ftp.CREATEDIR(name));
        EXPECT_FALSE(ftp.REMOVEDIR(name));
        EXPECT_EQ(ftp.OPENFILE(name, net::kGenericRead), 0u);
        EXPECT_EQ(ftp.ERROR(), net::error::kInvalidOperation);
    }
    EXPECT_FALSE(ftp.SETCURDIR("sub\r\nDELE f5000.bin"));
    const std::string log = commandsSent();
    EXPECT_EQ(log.find("DELE"), std::string::npos);
    EXPECT_EQ(log.find("MKD"), std::string::npos);
    EXPECT_EQ(log.find("RMD"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists((root_ / "f5000.bin").fs()));
}

TEST(FtpListing, ListFormsAndMasks) {
    const auto today = 2024y / March / 10;
    const std::string unix =
        "drwxr-xr-x    2 ftp      ftp          4096 Jan 05 14:20 public_html\r\n"
        "-rw-r--r--    1 ftp      ftp       5000 Dec 24  2023 KRV_Lun27-setup.exe\r\n"
        "-rw-r--r--    1 ftp      ftp         12 Apr 01 09:00 name with blanks.txt\r\n"
        "lrwxrwxrwx    1 ftp      ftp          4 Feb 01 10:00 link -> target\r\n"
        "drwxr-xr-x    2 ftp      ftp          4096 Jan 05 14:20 ..\r\n"
        "total 12\r\n";
    EXPECT_EQ(net::parseList(unix, today),
              (std::vector<FileEntry>{{"public_html", 4096, 2024y / January / 5, "14:20:00", "D"},
                                      {"KRV_Lun27-setup.exe", 5000, 2023y / December / 24, "00:00:00", ""},
                                      // A date after today without a year is last year's.
                                      {"name with blanks.txt", 12, 2023y / April / 1, "09:00:00", ""},
                                      {"link", 4, 2024y / February / 1, "10:00:00", ""}}));
    const std::string dos =
        "01-02-24  03:04PM       <DIR>          public_html\r\n"
        "12-31-99  12:15AM                 2499 old.exe\r\n";
    EXPECT_EQ(net::parseList(dos, today),
              (std::vector<FileEntry>{{"public_html", 0, 2024y / January / 2, "15:04:00", "D"},
                                      {"old.exe", 2499, 1999y / December / 31, "00:15:00", ""}}));
    const std::string mlsd =
        "type=cdir;modify=20240101000000; .\r\n"
        "Type=file;Size=4294967301;Modify=20240102030405; big.bin\r\n"
        "type=dir;modify=20240615113000;perm=el; sub dir\r\n";
    EXPECT_EQ(net::parseMlsd(mlsd),
              (std::vector<FileEntry>{{"big.bin", 4294967301, 2024y / January / 2, "03:04:05", ""},
                                      {"sub dir", 0, 2024y / June / 15, "11:30:00", "D"}}));

    struct Mask {
        const char* name;
        const char* mask;
        bool match;
    } masks[] = {{"noext", "*.*", true}, {"a.EXE", "*.exe", true}, {"a.exe.bak", "*.exe", false},
                 {"KRV_Lun27-setup.exe", "krv_*-SETUP.EXE", true}, {"ab", "a?", true}, {"abc", "a?", false}};
    for (const Mask& m : masks) EXPECT_EQ(net::matchesMask(m.name, m.mask), m.match) << m.name << " " << m.mask;
}

// A server's listing is outside input: a line whose numbers cannot be read is
// skipped, the lines around it kept, and nothing is thrown.
TEST(FtpListing, LinesWithNumbersOutOfRangeAreSkipped) {
    const auto today = 2024y / March / 10;
    const std::string unix =
        "-rw-r--r-- 1 u g 1234567 Feb 4294967296 2024 KRV_Lun27-setup.exe\r\n"
        "-rw-r--r-- 1 u g 1234567 Feb 99999999999999999999 10:00 day.exe\r\n"
        "-rw-r--r-- 1 u g 1234567 Feb 0 2024 zero.exe\r\n"
        "-rw-r--r-- 1 u g 1234567 Feb 32 2024 late.exe\r\n"
        "-rw-r--r-- 1 u g 1234567 Feb 4 99999999999999999999 year.exe\r\n"
        "-rw-r--r-- 1 u g 1234567 Feb 4 99999999999:00 hour.exe\r\n"
        "-rw-r--r-- 1 u g 5 Feb 4 2024 good.exe\r\n";
    EXPECT_EQ(net::parseList(unix, today),
              (std::vector<FileEntry>{{"good.exe", 5, 2024y / February / 4, "00:00:00", ""}}));
    const std::string dos =
        "99999999999-02-24  03:04PM  12 a.exe\r\n"
        "01-02-24  99999999999:04PM  12 b.exe\r\n"
        "13-02-24  03:04PM  12 c.exe\r\n"
        "01-02-24  03:04PM  12 good.exe\r\n";
    EXPECT_EQ(net::parseList(dos, today),
              (std::vector<FileEntry>{{"good.exe", 12, 2024y / January / 2, "15:04:00", ""}}));
}

// A size is the server's own number, however large; one beyond 64 bits is no
// size and its line is not read.
TEST(FtpListing, SizesAreReadAsTheServerGaveThem) {
    const auto today = 2024y / March / 10;
    EXPECT_EQ(net::parseList("-rw-r--r-- 1 u g 4294967297 Feb 4 2024 big.bin\r\n"
                             "-rw-r--r-- 1 u g 18446744073709551616 Feb 4 2024 huge.bin\r\n",
                             today),
              (std::vector<FileEntry>{{"big.bin", 4294967297, 2024y / February / 4, "00:00:00", ""}}));
    EXPECT_EQ(net::parseList("01-02-24  03:04PM  4294967297 big.bin\r\n"
                             "01-02-24  03:04PM  18446744073709551616 huge.bin\r\n",
                             today),
              (std::vector<FileEntry>{{"big.bin", 4294967297, 2024y / January / 2, "15:04:00", ""}}));
    EXPECT_EQ(net::parseMlsd("type=file;size=4294967297; big.bin\r\n"
                             "type=file;size=18446744073709551616; huge.bin\r\n"),
              (std::vector<FileEntry>{{"big.bin", 4294967297, {}, "", ""}}));
}

TEST(FtpListing, FolderArithmetic) {
    EXPECT_EQ(net::joinFolder("/a/b", "c"), "/a/b/c");
    EXPECT_EQ(net::joinFolder("/a/b", "../c/./"), "/a/c");
    EXPECT_EQ(net::joinFolder("/a", "/x//y/"), "/x/y");
    EXPECT_EQ(net::joinFolder("/", "../.."), "/");
    EXPECT_EQ(net::encodePath("/a b/%#?"), "/a%20b/%25%23%3F");
}

}  // namespace
}  // namespace tarvo
