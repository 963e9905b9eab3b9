// The HTTP connection against a web server of ours on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/net/http.h"
#include "platform/net/net_errors.h"
#include "support/temp_folders.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

using net::CHTTP;
using net::HINTERNET;

std::string bytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile(folders_.path("www/f5000.bin"), bytes(5000));
        test::writeFile(folders_.path("www/page.html"), "<html>hello</html>");
        server_ = std::make_unique<test::TestServer>("http_server.py", folders_.path("www"), folders_.path("log.txt"),
                                                     std::vector<std::string>{"--user", "upd", "--password", "Pw!23*"});
        ASSERT_GT(server_->port(), 0);
        base_ = "http://127.0.0.1:" + std::to_string(server_->port());
    }
    // Reads the open file in chunks of `chunk` bytes; the counts read.
    static std::vector<std::uint32_t> readAll(CHTTP& h, HINTERNET f, std::uint32_t chunk, std::string* body,
                                              bool* failed) {
        std::vector<std::uint32_t> counts;
        std::vector<char> buf(chunk);
        *failed = false;
        for (int i = 0; i < 1000; ++i) {
            std::uint32_t got = 0;
            if (!h.READFILE(f, buf.data(), chunk, &got)) {
                *failed = true;
                break;
            }
            counts.push_back(got);
            body->append(buf.data(), got);
            if (got == 0) break;
        }
        return counts;
    }
    test::TempFolders folders_;
    std::unique_ptr<test::TestServer> server_;
    std::string base_;
};

TEST_F(HttpTest, ConnectChecksTheAddressOnly) {
    struct Case {
        const char* address;
        bool ok;
        int error;
        const char* url;
    } cases[] = {
        {"http://127.0.0.1:1/x/", true, 0, "http://127.0.0.1:1/x"},  // nothing listens there: no I/O yet
        {"  www.example.com/upd ", true, 0, "http://www.example.com/upd"},
        {"https://www.example.com", true, 0, "https://www.example.com"},
        {"ftp://www.example.com", false, net::error::kUnrecognizedScheme, ""},
        {"http://user:pw@www.example.com", false, net::error::kInvalidUrl, ""},
        {"http://", false, net::error::kInvalidUrl, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        CHTTP h("t");
        EXPECT_EQ(h.CONNECTREMOTE(c.address, "", ""), c.ok);
        EXPECT_EQ(h.ERROR(), c.error);
        if (c.ok) {
            EXPECT_EQ(h.__GETURL(), c.url);
        }
    }
}

TEST_F(HttpTest, ReadsFillTheRequestedCountUntilTheEnd) {
    for (const char* prefix : {"", "/chunked", "/trickle"}) {
        SCOPED_TRACE(prefix);
        CHTTP h("t");
        ASSERT_TRUE(h.CONNECTREMOTE(base_ + prefix, "", ""));
        const HINTERNET f = h.OPENFILE("f5000.bin", net::kGenericRead);
        ASSERT_NE(f, 0u);
        std::string body;
        bool failed = false;
        EXPECT_EQ(readAll(h, f, 2500, &body, &failed), (std::vector<std::uint32_t>{2500, 2500, 0}));
        EXPECT_FALSE(failed);
        EXPECT_EQ(body, bytes(5000));
        EXPECT_TRUE(h.CLOSEFILE(f));
        EXPECT_EQ(h.lastStatus(), 200);
    }
}

TEST_F(HttpTest, FailuresLeaveNoHandleAndSayWhy) {
    struct Case {
        std::string address;
        const char* name;
        int error;
    } cases[] = {
        {base_, "missing.bin", net::error::kExtendedError},
        {base_ + "/status/500", "f5000.bin", net::error::kExtendedError},
        {base_ + "/auth", "f5000.bin", net::error::kExtendedError},  // no account given: 401
        {"http://127.0.0.1:1", "f5000.bin", net::error::kCannotConnect},
        {base_, "../www/f5000.bin", net::error::kInvalidOperation},  // not a plain name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + " " + c.name);
        CHTTP h("t");
        ASSERT_TRUE(h.CONNECTREMOTE(c.address, "", ""));
        EXPECT_EQ(h.OPENFILE(c.name, net::kGenericRead), 0u);
        EXPECT_EQ(h.ERROR(), c.error);
        EXPECT_FALSE(h.ERRORMSG().empty());
    }
}

TEST_F(HttpTest, ACutBodyFailsTheReadThatReachesTheCut) {
    CHTTP h("t");
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/cut", "", ""));
    const HINTERNET f = h.OPENFILE("f5000.bin", net::kGenericRead);
    ASSERT_NE(f, 0u);
    std::string body;
    bool failed = false;
    EXPECT_EQ(readAll(h, f, 2000, &body, &failed), (std::vector<std::uint32_t>{2000}));
    EXPECT_TRUE(failed);
    EXPECT_EQ(h.ERROR(), net::error::kConnectionAborted);
    h.CLOSEFILE(f);
}

// A body that goes on past the length its reply announced is not the file
// announced: no read hands out a byte past that length, the one that would
// fails, and the error names both counts; a body without end is counted a
// bounded way past the length, never read for ever.
TEST_F(HttpTest, ABodyLongerThanAnnouncedFailsTheReadThatPassesTheLength) {
    const struct {
        const char* prefix;
        const char* said;  // the whole message, or its start when it ends in "than "
    } cases[] = {
        {"/excess", "The server sent more bytes than it announced: the server announced 5000 bytes and sent 6000"},
        // More than a read's worth past the length: the read that would
        // pass it fails, not a later one.
        {"/double", "The server sent more bytes than it announced: the server announced 5000 bytes and sent 10000"},
        {"/runon", "The server sent more bytes than it announced: the server announced 5000 bytes and sent more than "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        CHTTP h("t");
        ASSERT_TRUE(h.CONNECTREMOTE(base_ + c.prefix, "", ""));
        const HINTERNET f = h.OPENFILE("f5000.bin", net::kGenericRead);
        ASSERT_NE(f, 0u);
        EXPECT_EQ(h.announcedSize(f), 5000u);
        std::string body;
        bool failed = false;
        EXPECT_EQ(readAll(h, f, 2500, &body, &failed), (std::vector<std::uint32_t>{2500, 2500}));
        EXPECT_TRUE(failed);
        EXPECT_TRUE(body == bytes(5000));  // never a byte past the length
        EXPECT_EQ(h.ERROR(), net::error::kExtendedError);
        const std::string said = c.said;
        if (said.ends_with("than ")) {
            ASSERT_EQ(h.ERRORMSG().rfind(said, 0), 0u) << h.ERRORMSG();
            EXPECT_GT(std::stoull(h.ERRORMSG().substr(said.size())), 5000u);
        } else {
            EXPECT_EQ(h.ERRORMSG(), said);
        }
        h.CLOSEFILE(f);
    }
}

TEST_F(HttpTest, AStalledServerEndsTheCallWithATimeOut) {
    CHTTP h("t");
    h.setTimeouts(2000, 1000);
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/stall", "", ""));
    const HINTERNET f = h.OPENFILE("f5000.bin", net::kGenericRead);
    ASSERT_NE(f, 0u);  // the header came
    char buf[100];
    std::uint32_t got = 0;
    EXPECT_FALSE(h.READFILE(f, buf, sizeof buf, &got));
    EXPECT_EQ(h.ERROR(), net::error::kTimeout);
}

TEST_F(HttpTest, StopEndsAStalledReadAtOnceAndTheConnectionGoesOn) {
    CHTTP h("t");
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/stall", "", ""));
    const HINTERNET f = h.OPENFILE("f5000.bin", net::kGenericRead);
    ASSERT_NE(f, 0u);
    int rounds = 0;
    h.setIdleHook([&] {
        if (++rounds == 3) h.STOP();  // as a Disconnect click in the window's message pump
    });
    const auto start = std::chrono::steady_clock::now();
    char buf[100];
    std::uint32_t got = 0;
    EXPECT_FALSE(h.READFILE(f, buf, sizeof buf, &got));
    EXPECT_EQ(h.ERROR(), net::error::kOperationCancelled);
    // Well before the 30-second stall limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    h.CLOSEFILE(f);
    h.setIdleHook(nullptr);
    h.STOP();  // between calls: nothing to stop, and the next call is not stopped
    ASSERT_TRUE(h.CONNECTREMOTE(base_, "", ""));
    EXPECT_EQ(h.GETDOCUMENTBYURL(base_ + "/page.html"), "<html>hello</html>");
}

TEST_F(HttpTest, ReachServerConnectsAndSendsNothing) {
    CHTTP h("t");
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/auth", "upd", "Pw!23*"));
    EXPECT_TRUE(h.REACHSERVER());
    EXPECT_EQ(h.ERROR(), 0);
    CHTTP nobody("t");
    ASSERT_TRUE(nobody.CONNECTREMOTE("http://127.0.0.1:1/x", "upd", "Pw!23*"));  // nothing listens there
    EXPECT_FALSE(nobody.REACHSERVER());
    EXPECT_EQ(nobody.ERROR(), net::error::kCannotConnect);
    EXPECT_EQ(server_->log(), "");
}

TEST_F(HttpTest, TheAccountIsSentOnlyWhenTheServerAsksForIt) {
    CHTTP h("t");
    ASSERT_TRUE(h.CONNECTREMOTE(base_, "upd", "Pw!23*"));
    // An open page: asked for without the account.
    EXPECT_EQ(h.GETDOCUMENTBYURL(base_ + "/page.html"), "<html>hello</html>");
    // A page behind a 401 challenge: the account answers it.
    EXPECT_EQ(h.GETDOCUMENTBYURL(base_ + "/auth/page.html"), "<html>hello</html>");
    EXPECT_EQ(h.lastStatus(), 200);
    // A file behind the challenge opens and reads whole.
    CHTTP a("t");
    ASSERT_TRUE(a.CONNECTREMOTE(base_ + "/auth", "upd", "Pw!23*"));
    const HINTERNET f = a.OPENFILE("f5000.bin", net::kGenericRead);
    ASSERT_NE(f, 0u) << a.ERRORMSG();
    std::string body;
    bool failed = false;
    readAll(a, f, 2500, &body, &failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(body, bytes(5000));
    a.CLOSEFILE(f);
    // A wrong account: the second 401 is the answer.
    CHTTP wrong("t");
    ASSERT_TRUE(wrong.CONNECTREMOTE(base_ + "/auth", "upd", "nope"));
    EXPECT_EQ(wrong.OPENFILE("f5000.bin", net::kGenericRead), 0u);
    EXPECT_EQ(wrong.lastStatus(), 401);
    // Log lines: METHOD PATH HOST AUTHORIZATION.
    const std::string log = server_->log();
    EXPECT_NE(log.find("GET /page.html 127.0.0.1:" + std::to_string(server_->port()) + " -\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("GET /page.html 127.0.0.1:" + std::to_string(server_->port()) + " Basic"), std::string::npos)
        << log;
    EXPECT_NE(log.find("GET /auth/page.html 127.0.0.1:" + std::to_string(server_->port()) + " -\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("GET /auth/page.html 127.0.0.1:" + std::to_string(server_->port()) + " Basic"), std::string::npos)
        << log;
}

TEST_F(HttpTest, TheAccountGoesOnlyToTheConnectedServer) {
    CHTTP h("t");
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/auth", "upd", "Pw!23*"));
    EXPECT_EQ(h.GETDOCUMENTBYURL(base_ + "/auth/page.html"), "<html>hello</html>");
    // Redirected to another host, the account is not sent: 401 there.
    EXPECT_EQ(h.GETDOCUMENTBYURL(base_ + "/redirect/auth/page.html"), "");
    EXPECT_EQ(h.lastStatus(), 401);
    // A page of another host is asked for without the account.
    EXPECT_EQ(h.GETDOCUMENTBYURL("http://localhost:" + std::to_string(server_->port()) + "/auth/page.html"), "");
    // Log lines: METHOD PATH HOST AUTHORIZATION.
    const std::string log = server_->log();
    EXPECT_EQ(log.find("Pw!23*"), std::string::npos);
    int toLocalhost = 0, withAccount = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const bool other = line.find(" localhost:") != std::string::npos;
        const bool account = line.find(" Basic ") != std::string::npos;
        toLocalhost += other;
        withAccount += account;
        EXPECT_FALSE(other && account) << line;
    }
    EXPECT_EQ(toLocalhost, 2);
    EXPECT_EQ(withAccount, 2) << log;  // the answers to the page's and the redirect's own challenges
    EXPECT_EQ(h.ERRORMSG().find("Pw!23*"), std::string::npos);
}

// Content-Length headers that differ, in two lines or in one list, or one
// that is no number, leave a reply without a length to trust.
TEST(HttpLengths, ConflictingOrUnreadableLengthsAreFaults) {
    const struct {
        const char* headers;
        bool fault;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 30000\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 30000\r\ncontent-length:30000\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 30000, 030000\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 30000\r\nContent-Length: 20000\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nCONTENT-LENGTH: 30000, 20000\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3e4\r\n\r\n", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999999\r\nContent-Length: 1\r\n\r\n", true},
    };
    for (const auto& c : cases) EXPECT_EQ(!net::lengthFaultOf(c.headers).empty(), c.fault) << c.headers;
    EXPECT_EQ(net::lengthFaultOf("Content-Length: 30000\r\nContent-Length: 20000\r\n"),
              "the server's reply gives two different lengths (Content-Length: 30000 and 20000)");
}

// The length a reply announces is read whole or not at all: the largest
// count there is, but nothing that does not fit, nor a length beside
// chunks, which carry their own.
TEST(HttpLengths, TheAnnouncedLengthIsReadWholeOrNotAtAll) {
    const struct {
        const char* headers;
        std::optional<std::uint64_t> length;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 30000\r\n\r\n", 30000},
        {"HTTP/1.1 200 OK\r\nContent-Length: 030000, 30000\r\n\r\n", 30000},
        {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551615\r\n\r\n", 18446744073709551615u},
        {"HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551616\r\n\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Length: 30000\r\n\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(net::announcedLengthOf(c.headers), c.length) << c.headers;
}

// A body of 5,000 bytes announced as both 5,000 and 3,333 is refused at
// the open: never read up to the smaller length and taken as whole.
TEST_F(HttpTest, AReplyWithTwoLengthsIsRefused) {
    net::CHTTP http("t");
    ASSERT_TRUE(http.CONNECTREMOTE(base_ + "/twolengths", "", ""));
    EXPECT_EQ(http.OPENFILE("f5000.bin", net::kGenericRead), 0u);
    EXPECT_EQ(http.ERROR(), net::error::kExtendedError);
    EXPECT_NE(http.ERRORMSG().find("two different lengths"), std::string::npos) << http.ERRORMSG();
}

TEST_F(HttpTest, KeepsTheLastRepliesHeaders) {
    CHTTP h("t");
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/s/iis", "", ""));
    EXPECT_EQ(h.GETDOCUMENTBYURL(h.__GETURL() + "/page.html"), "<html>hello</html>");
    EXPECT_NE(h.lastHeaders().find("Server: Microsoft-IIS/10.0"), std::string::npos);
}

TEST_F(HttpTest, FolderCallsReadListingPages) {
    test::writeFile(folders_.path("www/sub/a.exe"), "x");
    CHTTP::setListingReader([](const std::string& page, const std::string&) {
        std::vector<net::FileEntry> out;
        for (std::size_t at = page.find("HREF=\""); at != std::string::npos; at = page.find("HREF=\"", at + 1)) {
            const auto end = page.find('"', at + 6);
            out.push_back({page.substr(at + 6, end - at - 6), 0, {}, "", ""});
        }
        return out;
    });
    CHTTP h("t");
    h.FTPREQUEST = true;
    EXPECT_EQ(h.GETCURDIR(), "");
    ASSERT_TRUE(h.CONNECTREMOTE(base_, "", ""));
    EXPECT_EQ(h.GETCURDIR(), "/");
    EXPECT_TRUE(h.SETCURDIR("sub"));
    EXPECT_EQ(h.GETCURDIR(), "/sub");
    const auto entries = h.DIRECTORY("*.EXE");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.exe");
    const HINTERNET f = h.OPENFILE("a.exe", net::kGenericRead);
    EXPECT_NE(f, 0u);
    h.CLOSEFILE(f);
    EXPECT_TRUE(h.SETCURDIR(".."));
    EXPECT_EQ(h.GETCURDIR(), "/");
    CHTTP::setListingReader(nullptr);
}

TEST_F(HttpTest, ACloseAskedForDuringAReadWaitsForIt) {
    CHTTP h("t");
    // Pieces 50 ms apart: the read has to wait, and the hook runs meanwhile.
    ASSERT_TRUE(h.CONNECTREMOTE(base_ + "/slow", "", ""));
    const HINTERNET f = h.OPENFILE("f5000.bin", net::kGenericRead);
    ASSERT_NE(f, 0u);
    int refusedWith = -1;
    h.setIdleHook([&] {
        if (refusedWith >= 0) return;
        h.CLOSEREMOTE();
        h.CLOSEFILE(f);
        EXPECT_EQ(h.OPENFILE("page.html", net::kGenericRead), 0u);
        refusedWith = h.ERROR();
    });
    char buf[2500];
    std::uint32_t got = 0;
    EXPECT_TRUE(h.READFILE(f, buf, sizeof buf, &got));  // the running read ends as it would have
    EXPECT_EQ(got, 2500u);
    EXPECT_EQ(refusedWith, net::error::kInvalidOperation);
    EXPECT_FALSE(h.connected());
    EXPECT_FALSE(h.READFILE(f, buf, sizeof buf, &got));
    h.CLOSEREMOTE();  // a second close is harmless
}

}  // namespace
}  // namespace tarvo
