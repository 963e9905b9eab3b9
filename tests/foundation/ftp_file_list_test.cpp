/*
 * Tests the helpers that turn an FTP listing into the download window's rows and its update check.
 * Raw server entries (net::FileEntry) become ListEntry records through listEntry. __GETDIR orders
 * them into the display list with a "[..]" row first, and listRow turns an entry into a ListRow
 * that MYSORT compares under a ListSort. For the update check, file stamps and list facts are
 * gathered into an UpdateFacts record; updateVerdict decides the outcome from it and updateMessage
 * words that outcome. Other cases pin the name/type split, the exact-name size lookup, the cut
 * folder-field text and the day-first date texts.
 */
#include "foundation/ftp_file_list.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo;
using namespace std::chrono;

namespace {

// Builds a raw server entry; left out, the size is 0, the date is year_month_day{} and the time
// and attribute texts are empty.
net::FileEntry file(std::string name, std::uint64_t size = 0, year_month_day date = {}, std::string time = "",
                    std::string attr = "") {
    return {std::move(name), size, date, std::move(time), std::move(attr)};
}

// Fixed "today" handed to __GETDIR, which it uses only for a parent row it has to make up.
constexpr year_month_day kToday{year{2024}, month{5}, day{6}};

std::vector<std::string> names(const std::vector<ListEntry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.name);
    return out;
}

}  // namespace

TEST(FtpFileList, NameAndTypeSplit) {
    const struct {
        const char* name;
        const char* part;
        const char* type;
    } cases[] = {
        {"KRV_Lun27-setup.exe", "KRV_Lun27-setup", "exe"},
        {"a.b.c", "a", "b.c"},      // the second dot stays in the type
        {".x", "", "x"},            // a leading dot: empty name part
        {"README", "README", ""},   // no dot
        {"[..]", "[..]", ""},       // folder rows are never split
        {"[my.dir]", "[my.dir]", ""},
    };
    // The split is at the first dot, so "a.b.c" keeps "b.c" as its type and ".x" has an empty name
    // part; bracketed folder rows stay whole even with dots inside.
    for (const auto& c : cases) {
        const auto [part, type] = splitNameType(c.name);
        EXPECT_EQ(part, c.part) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
    }
}

TEST(FtpFileList, DisplayListPutsParentThenFoldersThenFiles) {
    const year_month_day d1{year{2023}, month{1}, day{2}};
    const year_month_day d2{year{2023}, month{3}, day{4}};
    const std::vector<net::FileEntry> raw = {
        file("b.txt", 5),
        file("..", 0, d1, "01:00:00", "D"),
        file("sub", 0, d1, "", "D"),
        file(".hidden", 0, d1, "", "D"),   // dot folders are left out
        file("..", 0, d2, "02:00:00", "DR"),  // the later ".." wins
        file("[x]", 0, d1, "", "D"),        // already bracketed
        file("a.exe", 7),
    };
    // Expected order: the parent row, then folders bracketed in input order ("[x]" is not
    // bracketed again), then files in input order; the ".hidden" folder is dropped, and of the two
    // ".." rows the later one's date, time and "DR" attribute are kept. Folders get "<Dir>" as
    // their size, while files keep their number.
    std::vector<ListEntry> in;
    for (const auto& e : raw) in.push_back(listEntry(e));
    const auto out = __GETDIR(in, kToday, "10:11:12");
    EXPECT_EQ(names(out), (std::vector<std::string>{"[..]", "[sub]", "[x]", "b.txt", "a.exe"}));
    EXPECT_EQ(out[0], (ListEntry{"[..]", std::string("<Dir>"), d2, "02:00:00", "DR"}));
    EXPECT_EQ(out[1].size, (std::variant<std::uint64_t, std::string>(std::string("<Dir>"))));
    EXPECT_EQ(out[3].size, (std::variant<std::uint64_t, std::string>(std::uint64_t{5})));

    // With no ".." in the list, a parent row is made from the given today and time, with attribute
    // "D".
    const auto made = __GETDIR(std::vector<ListEntry>{listEntry(file("z"))}, kToday, "10:11:12");
    EXPECT_EQ(made[0], (ListEntry{"[..]", std::string("<Dir>"), kToday, "10:11:12", "D"}));
}

TEST(FtpFileList, OnlyTheExactSetupNameIsShown) {
    const auto rows = __GETDIR(std::vector<net::FileEntry>{file("KRV_Lun27-setup.exe", 3), file("krv_lun27-setup.exe"),
                                                           file("KRV_Lun27-setup.exe.bak"), file("other.exe")});
    // onlyNamed keeps only rows whose name matches exactly and with case: the lower-case name and
    // the ".bak" name are both dropped.
    const auto shown = onlyNamed(rows, "KRV_Lun27-setup.exe");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].name, "KRV_Lun27-setup.exe");
}

TEST(FtpFileList, SizeComesFromTheWholeName) {
    const std::vector<net::FileEntry> raw = {file("setup.exe.old", 99), file("setup.exe", 42)};
    // The lookup matches whole names: "setup.exe.old" (99) lies first but is not taken, and a
    // prefix such as "setup" finds nothing and gives 0, as a missing name does.
    EXPECT_EQ(__GETSIZE(raw, "setup.exe"), 42u);  // not the longer name's size
    EXPECT_EQ(__GETSIZE(raw, "setup"), 0u);
    EXPECT_EQ(__GETSIZE(raw, "missing"), 0u);
    // Sizes of 2^32 and above as the server gave them.
    const std::vector<net::FileEntry> big = {file("big.bin", 4294967297)};
    // 4294967297 is 2^32 + 1: both the size and its row text keep all 64 bits instead of wrapping
    // to 1.
    EXPECT_EQ(__GETSIZE(big, "big.bin"), 4294967297u);
    EXPECT_EQ(listRow(__GETDIR(big).back()).sizeText, "4294967297");
}

TEST(FtpFileList, SortingByColumns) {
    auto entry = [](std::string name, std::variant<std::uint64_t, std::string> size, year_month_day d, std::string t) {
        return listRow(ListEntry{std::move(name), std::move(size), d, std::move(t), ""});
    };
    const year_month_day dec15{year{2023}, month{12}, day{15}};
    const year_month_day jan2{year{2024}, month{1}, day{2}};
    std::vector<ListRow> rows = {
        entry("b.exe", std::uint64_t{30}, dec15, "09:00:00"),
        entry("[dir]", std::string("<Dir>"), jan2, "08:00:00"),
        entry("a.exe", std::uint64_t{10}, jan2, "07:00:00"),
        entry("c.txt", std::uint64_t{20}, dec15, "06:00:00"),
    };
    // Sorts a copy with stable_sort, so rows that MYSORT calls equal keep their order in `rows`; a
    // negative MYSORT result puts a before b.
    auto order = [&](ListSort s) {
        auto r = rows;
        std::stable_sort(r.begin(), r.end(),
                         [&](const ListRow& a, const ListRow& b) { return MYSORT(a, b, s.column, s.ascending) < 0; });
        std::vector<std::string> out;
        for (const auto& x : r) out.push_back(x.fullName);
        return out;
    };
    ListSort s;
    s.COLUMNNAME(ListColumn::SIZE);  // a new column: ascending; "<Dir>" counts as 0
    // Sizes 0 ("[dir]"), 10, 20, 30 in ascending order.
    EXPECT_EQ(order(s), (std::vector<std::string>{"[dir]", "a.exe", "c.txt", "b.exe"}));
    s.COLUMNNAME(ListColumn::SIZE);  // the same again: descending
    EXPECT_EQ(order(s), (std::vector<std::string>{"b.exe", "c.txt", "a.exe", "[dir]"}));
    s.COLUMNNAME(ListColumn::DATE);  // date texts sort day first: 02/01/2024 before 15/12/2023; time breaks ties
    EXPECT_TRUE(s.ascending);
    // "02/01/2024" texts come first: a.exe at 07:00 before "[dir]" at 08:00, then c.txt at 06:00
    // before b.exe at 09:00 on "15/12/2023".
    EXPECT_EQ(order(s), (std::vector<std::string>{"a.exe", "[dir]", "c.txt", "b.exe"}));
    s.COLUMNNAME(ListColumn::EXT);  // equal types fall back to the whole names
    // "[dir]" has an empty type and comes first; a.exe and b.exe share "exe" and fall back to
    // their names; "txt" comes last.
    EXPECT_EQ(order(s), (std::vector<std::string>{"[dir]", "a.exe", "b.exe", "c.txt"}));
    s.COLUMNNAME(ListColumn::ATTR);  // all equal: the order stays
    EXPECT_EQ(order(s), (std::vector<std::string>{"b.exe", "[dir]", "a.exe", "c.txt"}));
}

TEST(FtpFileList, FolderFieldShowsTheLast41CharactersOfALongText) {
    const std::string forty(40, 'a');
    // Forty characters or fewer stay as they are; a longer text becomes "..." plus its last 41
    // bytes, so 41 characters are kept whole and 44 lose their first three.
    EXPECT_EQ(folderFieldText(forty), forty);
    const std::string fortyOne = "b" + forty;
    EXPECT_EQ(folderFieldText(fortyOne), "..." + fortyOne);
    const std::string longer = "xyz" + fortyOne;
    EXPECT_EQ(folderFieldText(longer), "..." + fortyOne);
    // A local folder in UTF-8 is cut before a whole letter; a 1254 text
    // (the server's folder) byte by byte as before.
    EXPECT_EQ(folderFieldText("/g\u00fc" + forty), "..." + forty);
    // Here the text is 42 bytes and the last 41 begin exactly at "ü", so the whole letter is kept.
    EXPECT_EQ(folderFieldText("/\u00fc" + forty.substr(1)), "...\u00fc" + forty.substr(1));
    // "\xFC\xFC" is not valid UTF-8, so the last 41 bytes are taken as they are, keeping one
    // "\xFC".
    EXPECT_EQ(folderFieldText("/g\xFC\xFC" + forty), "...\xFC" + forty);
    // The local folder field takes the path itself by the same rule.
    EXPECT_EQ(folderFieldText(paths::Path("/\u00fc" + forty.substr(1))), paths::Path("...\u00fc" + forty.substr(1)));
    EXPECT_EQ(folderFieldText(paths::Path("/x")), paths::Path("/x"));
}

TEST(FtpFileList, DateTextsRoundTrip) {
    // Dates are written day/month/year with zero padding, and an empty date gives an empty text;
    // dateFromText turns an impossible date such as 31 February, and an empty text, into
    // year_month_day{}.
    EXPECT_EQ(dateText(year_month_day{year{2024}, month{3}, day{5}}), "05/03/2024");
    EXPECT_EQ(dateText({}), "");
    EXPECT_EQ(dateFromText("05/03/2024"), (year_month_day{year{2024}, month{3}, day{5}}));
    EXPECT_EQ(dateFromText("31/02/2024"), year_month_day{});
    EXPECT_EQ(dateFromText(""), year_month_day{});
}

TEST(FtpFileList, UpdateDecision) {
    using V = UpdateVerdict;
    const auto at = [](int d, const char* time) {
        return fileStamp(year_month_day{year{2024}, month{5}, day{unsigned(d)}}, time);
    };
    // The server's setup file is dated 6 May at 12:00; an unreadable stamp has neither a date nor
    // a time.
    const FileStamp server = at(6, "12:00:00");
    const FileStamp unreadable = fileStamp(year_month_day{}, "");
    const struct {
        const char* what;
        bool listRead;
        bool localRows;
        std::optional<FileStamp> program;
        bool remoteIsSetup;
        FileStamp remote;
        std::optional<FileStamp> localSetup;
        V verdict;
    } cases[] = {
        {"no local setup file", true, false, at(6, "12:00:00"), true, server, std::nullopt, V::Fetch},
        {"program as new to the second", true, true, at(6, "12:00:00"), true, server, at(1, "12:00:00"),
         V::ProgramCurrent},
        // Same day, earlier hour: a day alone would call it current.
        {"program of the server's day, earlier", true, true, at(6, "08:00:00"), true, server, at(1, "12:00:00"),
         V::Fetch},
        {"program older, local setup newer", true, true, at(1, "12:00:00"), true, server, at(7, "00:00:00"),
         V::LocalCopyCurrent},
        {"both older", true, true, at(1, "12:00:00"), true, server, at(2, "12:00:00"), V::Fetch},
        {"program missing", true, true, std::nullopt, true, server, at(2, "12:00:00"), V::Fetch},
        // What the program cannot know, it does not call current.
        {"the list could not be read", false, true, at(1, "12:00:00"), false, unreadable, at(7, "12:00:00"),
         V::ListUnread},
        {"no setup file on the server", true, true, at(1, "12:00:00"), false, unreadable, at(7, "12:00:00"),
         V::NotListed},
        {"no setup file on the server, none here", true, false, at(1, "12:00:00"), false, unreadable, std::nullopt,
         V::NotListed},
        {"the server's date unreadable", true, true, at(7, "12:00:00"), true, unreadable, at(7, "12:00:00"),
         V::CannotCompare},
        {"same day, the server's time unreadable", true, true, at(6, "12:00:00"), true, at(6, "10 o'clock"),
         at(2, "12:00:00"), V::CannotCompare},
        {"another day, the server's time unreadable", true, true, at(7, "12:00:00"), true, at(6, ""),
         at(2, "12:00:00"), V::ProgramCurrent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases fill UpdateFacts in field order: list read, local rows, program stamp, remote is
        // setup, remote stamp, local setup stamp. An unread list or a setup file missing on the
        // server decides before any stamp is compared; an unreadable server date gives
        // CannotCompare. An unreadable server time matters only on the server's own day, so a
        // program dated 7 May is still current.
        UpdateFacts f{c.listRead, c.localRows, c.program, c.remoteIsSetup, c.remote, c.localSetup,
                      paths::Path("/s/KRV_Lun27-setup.exe"), "KRV_Lun27-setup.exe"};
        EXPECT_EQ(updateVerdict(f), c.verdict);
    }
    UpdateFacts f;
    f.localSetupPath = paths::Path("/s/KRV_Lun27-setup.exe");
    f.setupName = "KRV_Lun27-setup.exe";
    // Fetch has no message; LocalCopyCurrent names the local setup path, and NotListed names the
    // setup file and splits its two sentences with CRLF.
    EXPECT_EQ(updateMessage(V::Fetch, f), "");
    EXPECT_EQ(updateMessage(V::ProgramCurrent, f), "Your program is up to date ...");
    EXPECT_EQ(updateMessage(V::LocalCopyCurrent, f), "/s/KRV_Lun27-setup.exe setup file is update...");
    EXPECT_EQ(updateMessage(V::NotListed, f), "KRV_Lun27-setup.exe is not in the server's folder.\r\nNothing was downloaded ...");
}

TEST(FtpFileList, FileStampsReadTheListsTimes) {
    const year_month_day d{year{2024}, month{5}, day{6}};
    // Times are read as seconds since midnight: 10:15:30 gives 36930, and a time without seconds
    // counts them as 0.
    EXPECT_EQ(fileStamp(d, "10:15:30").time, std::chrono::seconds(10 * 3600 + 15 * 60 + 30));
    EXPECT_EQ(fileStamp(d, "10:15").time, std::chrono::seconds(10 * 3600 + 15 * 60));
    for (const char* unreadable : {"", "24:00", "10:15 PM", "1015", "10:15:30x"})
        EXPECT_FALSE(fileStamp(d, unreadable).time.has_value()) << unreadable;
    // An impossible date such as 30 February is stored as year_month_day{}, even when the time
    // text is readable.
    EXPECT_EQ(fileStamp(year_month_day{year{2024}, month{2}, day{30}}, "10:15").date, year_month_day{});
}
