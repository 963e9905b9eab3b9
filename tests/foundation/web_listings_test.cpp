/*
 * Checks the code that turns web and FTP directory listing text into ListEntry records. It starts
 * with the month, weekday, time, size and date helpers, then the single-line readers for Apache,
 * IIS and FTP-style lines, then whole-page searches and readListingPage, which picks a reader from
 * the response headers. Each case feeds in a literal string and compares the parsed fields. A size
 * may come back as text or as a number, so sizeText folds both into one comparable string. The
 * last test only calls every parser on cut and random lines, and it passes when each call returns.
 */
#include "foundation/web_listings.h"

#include <gtest/gtest.h>

#include <random>

using namespace tarvo;
using namespace std::chrono;

namespace {
// Expected dates are written as y, m, d. Where a parse must fail, the result is compared with
// year_month_day{}, whose year, month and day are all value-initialised to zero.
constexpr year_month_day ymd(int y, unsigned m, unsigned d) { return year_month_day{year{y}, month{m}, day{d}}; }
// ListEntry::size holds either text or a number. Text comes back as it is, and a number gets a
// leading '#' so a test can tell which one was filled: an FTP "1,234,567" gives "#1234567", while
// an Apache "1.2K" stays "1.2K".
std::string sizeText(const ListEntry& e) {
    if (const auto* s = std::get_if<std::string>(&e.size)) return *s;
    return "#" + std::to_string(std::get<std::uint64_t>(e.size));
}
}  // namespace

TEST(WebListingTexts, MonthsDaysTimesAndSizes) {
    EXPECT_EQ(CMONTH2NUM("MA"), 3);  // MARCH before MAY
    EXPECT_EQ(CMONTH2NUM("ju"), 6);  // JUNE before JULY, upper-cased first
    // Blanks around the name are trimmed before the lookup.
    EXPECT_EQ(CMONTH2NUM(" Sep "), 9);
    // An unknown name and an empty string both give 0 rather than failing.
    EXPECT_EQ(CMONTH2NUM("XYZ"), 0);
    EXPECT_EQ(CMONTH2NUM(""), 0);
    // The pair is (text with the month taken out, month found). The month is removed together with
    // the one character after it: "MAY-" leaves "12-2021".
    EXPECT_EQ(STRIPMONTHFROM("JANUARY 12, 2021"), (std::pair<std::string, std::string>{"12, 2021", "JANUARY"}));
    EXPECT_EQ(STRIPMONTHFROM("12-MAY-2021"), (std::pair<std::string, std::string>{"12-2021", "MAY"}));
    // Lower-case text is not matched here, so the input comes back untouched with an empty month.
    EXPECT_EQ(STRIPMONTHFROM(" january 1 "), (std::pair<std::string, std::string>{" january 1 ", ""}));
    // Only the first weekday found in search order is removed. The blank after SUNDAY stays, while
    // the ", " after TUESDAY in the next case goes with the name.
    EXPECT_EQ(STRIPDAYFROM("MONDAY, SUNDAY X"), "MONDAY,  X");  // SUNDAY is searched first
    EXPECT_EQ(STRIPDAYFROM("TUESDAY, JANUARY 12"), "JANUARY 12");
    EXPECT_EQ(STRIPDAYFROM(" none "), " none ");

    // Expected results: __GETVOTIME always gives HH:MM:SS. PM adds 12 hours (10:15 PM gives
    // 22:15:00), 12 AM becomes 00 and 12 PM stays 12, seconds already present are kept, and text
    // it cannot read comes back upper-cased.
    const std::pair<const char*, const char*> times[] = {
        {"10:15", "10:15:00"},   {"10:15AM", "10:15:00"}, {"10:15 AM", "10:15:00"}, {"10:15 PM", "22:15:00"},
        {"12:05 AM", "00:05:00"}, {"12:05 PM", "12:05:00"}, {"09:08:07", "09:08:07"}, {"junk", "JUNK"},
    };
    for (const auto& [in, out] : times) EXPECT_EQ(__GETVOTIME(in), out) << in;

    // K multiplies by 1024 and M by 1024000 (2M gives 2048000), in either case. Fractions are cut,
    // not rounded: 1.2k is 1228.8, giving 1228. "-" and "" both give 0. The last value is 2^54+1,
    // past the 2^53 limit where a double still holds every integer, so a parse through floating
    // point would lose the final 1.
    const std::pair<const char*, std::uint64_t> sizes[] = {
        {"12KB", 12288}, {"1.5K", 1536}, {"2M", 2048000}, {"-", 0}, {"12345", 12345}, {"1.2k", 1228}, {"", 0},
        {"4294967297", 4294967297}, {"18014398509481985", 18014398509481985}};  // no wrap, no rounding
    for (const auto& [in, out] : sizes) EXPECT_EQ(MAKEFILESIZE(in), out) << in;
}

// The separator names the character between day, month and year. Month names are matched whole and
// in any case. Two-digit years land in 1999 or 2005, and a date that does not exist gives the
// empty date.
TEST(WebListingTexts, HttpDates) {
    const struct {
        const char* text;
        const char* separator;
        year_month_day date;
    } cases[] = {
        {"12-JAN-2021", "-", ymd(2021, 1, 12)},
        {"12-Jan-2021", "-", ymd(2021, 1, 12)},
        {"JANUARY 12, 2021", " ", ymd(2021, 1, 12)},
        {"12-JAN-99", "-", ymd(1999, 1, 12)},  // two-digit years
        {"12-JAN-05", "-", ymd(2005, 1, 12)},
        {"12 JAN 2021", "-", {}},             // no separator
        {"12-JAN", "-", {}},                  // no year
        {"JAN 12, 2021", " ", {}},            // month names must be whole
        {"31-FEB-2021", "-", {}},             // impossible
    };
    for (const auto& c : cases) EXPECT_EQ(HTTPDATE2DATE(c.text, c.separator), c.date) << c.text;
}

// __GETFILEAPACHE starts from the link position findLink reports. It reads the name from the
// anchor, then the date, the time (given seconds) and the size, which stays text.
TEST(WebListingLines, ApacheIisAndFtpLines) {
    const std::string apache = R"(<a href="KRV_Lun27-setup.exe">KRV_Lun27-setup.exe</a>   06-May-2024 10:15  1.2K  )";
    const auto a = __GETFILEAPACHE(apache, *findLink(apache));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "KRV_Lun27-setup.exe");
    EXPECT_EQ(a->date, ymd(2024, 5, 6));
    EXPECT_EQ(a->time, "10:15:00");
    EXPECT_EQ(sizeText(*a), "1.2K");
    // A link to ".." yields no entry.
    EXPECT_FALSE(__GETFILEAPACHE(R"(<A HREF="..">..</A>)", 0));
    // With no closing </A>, __GETFILE still returns the name, just without a date.
    const auto noClose = __GETFILE(R"(<A HREF="x.txt">x.txt)", 0);
    ASSERT_TRUE(noClose);
    EXPECT_EQ(noClose->name, "x.txt");
    EXPECT_EQ(noClose->date, year_month_day{});

    // In IIS lines, the date, time and size come before the link. The weekday is dropped and 10:15
    // PM becomes 22:15:00.
    const std::string iis = R"(TUESDAY, JANUARY 12, 2021 10:15 PM        1234 <A HREF="/pub/SETUP.EXE">SETUP.EXE</A>)";
    const auto i = __GETFILEIIS(iis);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->name, "SETUP.EXE");
    EXPECT_EQ(i->date, ymd(2021, 1, 12));
    EXPECT_EQ(i->time, "22:15:00");
    EXPECT_EQ(sizeText(*i), "1234");
    // A line with no colon still gives an entry, only with an empty time.
    const auto noColon = __GETFILEIIS(R"(x <A HREF="a.b">a</A>)");
    ASSERT_TRUE(noColon);
    EXPECT_EQ(noColon->time, "");

    // The FTP date is month-day-two-digit-year, so 05-06-24 is 6 May 2024. Commas are taken out of
    // the size, which is then stored as a number, and a plain file gets attribute "A".
    const std::string ftp = R"(05-06-24 10:15AM 1,234,567 <A HREF="/dir/file.zip">file.zip</A>)";
    const auto f = __GETFILEFTP(ftp, *findLink(ftp));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->name, "file.zip");
    EXPECT_EQ(f->date, ymd(2024, 5, 6));
    EXPECT_EQ(f->time, "10:15:00");
    EXPECT_EQ(f->attributes, "A");
    EXPECT_EQ(sizeText(*f), "#1234567");
    // 4,294,967,297 is 2^32+1; the "#" result shows it is kept whole, not cut to 32 bits.
    const std::string big = R"(05-06-24 10:15AM 4,294,967,297 <A HREF="/dir/big.bin">big.bin</A>)";
    EXPECT_EQ(sizeText(*__GETFILEFTP(big, *findLink(big))), "#4294967297");
    // The word "Directory" in the size field gives attribute "D", and the name comes from the
    // link.
    const std::string dir = R"(05-06-24 10:15AM Directory <A HREF="/dir/sub/">sub</A>)";
    const auto d = __GETFILEFTP(dir, *findLink(dir));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "sub");
    EXPECT_EQ(d->attributes, "D");
    // With two blanks between date and time, no time is read, though the entry is still returned.
    const std::string twoBlanks = R"(05-06-24  10:15AM 12 <A HREF="f">f</A>)";
    EXPECT_EQ(__GETFILEFTP(twoBlanks, *findLink(twoBlanks))->time, "");
}

// The match on the file name ignores case. An unsupported server kind and an absent name both give
// an empty result.
TEST(WebListingPages, FindingAFileAndTheDisplayList) {
    const std::string page = "<html>\n<pre>\n<A HREF=\"a.txt\">a.txt</A> 01-JAN-2024 01:00 5 \n"
                             "<A HREF=\"Setup.exe\">Setup.exe</A> 02-FEB-2024 02:00 7K \n</pre>";
    const auto apache = FINDFILEINPAGE(page, "APACHE", "http://h", "setup.exe");
    ASSERT_EQ(apache.size(), 1u);
    EXPECT_EQ(apache[0].name, "SETUP.EXE");  // read from the upper-cased page
    EXPECT_EQ(apache[0].date, ymd(2024, 2, 2));
    EXPECT_TRUE(FINDFILEINPAGE(page, "NGINX", "http://h", "setup.exe").empty());
    EXPECT_TRUE(FINDFILEINPAGE(page, "APACHE", "http://h", "missing.exe").empty());

    // This search keeps the file name in the case the page wrote it.
    const auto direct = FINDFILEINDIRECTORY(page, "Setup.exe");
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].name, "Setup.exe");
    // The name appears as plain text and again in the href, yet only one entry results.
    EXPECT_EQ(FINDFILEINDIRECTORY("Setup.exe <A HREF=\"Setup.exe\"></A>", "Setup.exe").size(), 1u);

    // GETHTTPDIR and __GETDIR must give lists of the same length and agree from index 1 on.
    // Element 0 is left out of the comparison.
    const std::vector<ListEntry> entries = {ListEntry{"x", std::string("1K"), {}, "", ""},
                                            ListEntry{"d", std::string(""), {}, "", "D"}};
    const auto a = GETHTTPDIR(entries);
    const auto b = __GETDIR(entries);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 1; k < a.size(); ++k) EXPECT_EQ(a[k], b[k]);
}

TEST(WebListingPages, ListingPageByServerKind) {
    // Only a header named exactly "Server" counts; "X-Origin-Server" gives an empty kind.
    EXPECT_EQ(serverKind("HTTP/1.1 200 OK\r\nServer: Apache/2.4\r\n"), "APACHE");
    EXPECT_EQ(serverKind("HTTP/1.1 200 OK\r\nX-Origin-Server: Microsoft-IIS/7.5\r\n"), "");
    const std::string page =
        "<a href=\"?C=N;O=D\">Name</a>\n<a href=\"/\">Parent Directory</a> -\n"
        "<a href=\"sub/\">sub/</a> 01-Jan-2024 01:00  - \n"
        "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a> 06-May-2024 10:15 4.9K \n";
    // The sort link (?C=...) and the parent-directory link give no entry. "sub/" becomes "sub"
    // with attribute "D", and the text size becomes a number.
    const auto entries = readListingPage(page, "Server: Apache\r\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "sub");
    EXPECT_EQ(entries[0].attributes, "D");
    EXPECT_EQ(entries[1].name, "KRV_Lun27-setup.exe");
    EXPECT_EQ(entries[1].size, 5017u);  // 4.9 x 1024, cut
    EXPECT_EQ(entries[1].date, ymd(2024, 5, 6));
}

// Four layouts of the same file must parse to one result: the plain Apache form with an ISO date,
// the table form with date and size in their own cells, nginx with an exact byte count, and a
// dotted day-first date.
TEST(WebListingPages, CurrentListingsWithIsoDatesTablesAndNginx) {
    const struct {
        const char* what;
        const char* headers;
        const char* line;
        std::uint32_t size;
    } cases[] = {
        {"Apache 2.4, plain form", "Server: Apache/2.4.57\r\n",
         "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>   2024-05-06 10:15  4.9K  ", 5017},
        {"Apache 2.4, table form", "Server: Apache/2.4.57\r\n",
         "<tr><td valign=\"top\"><img src=\"/icons/unknown.gif\" alt=\"[   ]\"></td><td><a "
         "href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a></td><td align=\"right\">2024-05-06 10:15  </td>"
         "<td align=\"right\">4.9K</td><td>&nbsp;</td></tr>",
         5017},
        // nginx writes the exact size last on the line.
        {"nginx", "Server: nginx/1.22.1\r\n",
         "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>            06-May-2024 10:15     5000", 5000},
        // A server set to a day-first locale writes the date with dots.
        {"Apache 2.4, dotted day-first date", "Server: Apache/2.4.57\r\n",
         "<a href=\"KRV_Lun27-setup.exe\">KRV_Lun27-setup.exe</a>   06.05.2024 10:15  4.9K  ", 5017},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a single line closed by a newline, so exactly one entry is expected.
        const auto entries = readListingPage(std::string(c.line) + "\n", c.headers);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "KRV_Lun27-setup.exe");
        EXPECT_EQ(entries[0].date, ymd(2024, 5, 6));
        EXPECT_EQ(entries[0].time, "10:15:00");
        EXPECT_EQ(entries[0].size, c.size);
    }
}

// Only that nothing crashes or throws is checked here. Each sample is cut at every length from 0
// to its full size. When there is no link, the start position is the line's end, and the position
// past the end (size + 5) tries an out-of-range start.
TEST(WebListingPages, RandomAndCutLinesReadSafely) {
    const std::string samples[] = {
        R"(<A HREF="KRV.exe">KRV.exe</A> 06-May-2024 10:15 1.2K )",
        R"(MONDAY, JANUARY 12, 2021 10:15 AM 1234 <A HREF="/x/KRV.exe">KRV.exe</A>)",
        R"(05-06-24 10:15AM 1,234 <A HREF="/d/KRV.exe">KRV.exe</A>)",
    };
    // The fixed seed makes the random lines the same on every run.
    std::mt19937 rng(7);
    // The alphabet is drawn from link, date and size characters, so random lines often come close
    // to a valid entry.
    const std::string alphabet = "<>\"AHREF= :-/,.0123456789PMADIRK\n";
    for (const std::string& s : samples) {
        for (std::size_t cut = 0; cut <= s.size(); ++cut) {
            const std::string line = s.substr(0, cut);
            const std::size_t pos = findLink(line).value_or(line.size());
            (void)__GETFILEAPACHE(line, pos);
            (void)__GETFILEIIS(line);
            (void)__GETFILEFTP(line, pos);
            (void)__GETFILEFTP(line, line.size() + 5);
            (void)FINDFILEINPAGE(line, "IIS", "http://h", "KRV.exe");
            (void)FINDFILEINPAGE(line, "APACHE", "ftp://h", "KRV.exe");
            (void)FINDFILEINDIRECTORY(line, "KRV");
            (void)HTTPDATE2DATE(line, "-");
            (void)MAKEFILESIZE(line);
            (void)__GETVOTIME(line);
        }
    }
    // 2000 lines of 0 to 59 characters. Start positions run up to 69, so many lie past the line's
    // end.
    for (int round = 0; round < 2000; ++round) {
        std::string line;
        const int n = int(rng() % 60);
        for (int k = 0; k < n; ++k) line += alphabet[rng() % alphabet.size()];
        (void)__GETFILEIIS(line);
        (void)__GETFILEAPACHE(line, rng() % 70);
        (void)__GETFILEFTP(line, rng() % 70);
        (void)readListingPage(line, "Server: IIS");
        (void)readListingPage(line, "Server: Apache");
        (void)FTPDIRECTORY(line);
        (void)FINDFILEINPAGE(line, "LITESPEED", "http://h", "A");
    }
    // Reaching this point is the whole check: every call above returned.
    SUCCEED();
}
