// The web update's local listing, its converters and the error text.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/ftp_connections.h"
#include "foundation/local_listing.h"
#include "foundation/setup_download.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

using namespace std::chrono;

// Sets a path's last-write time to a UTC moment.
void setWritten(const paths::Path& path, std::time_t moment) {
    const struct timespec times[2] = {{moment, 0}, {moment, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileAttribFromDword, OneLetterPerKnownBitInAFixedOrder) {
    const struct {
        std::uint32_t bits;
        const char* letters;
    } cases[] = {
        {0, ""},
        {0x80, ""},  // "normal" and the other bits add nothing
        {0x20, "A"},
        {0x10, "D"},
        {0x01 | 0x10, "DR"},
        {0x04 | 0x02 | 0x20, "AHS"},
        {0x37, "ADHRS"},
        {0xFFFFFFFFu, "ADHRS"},
    };
    for (const auto& c : cases) EXPECT_EQ(FILEATTRIBFROMDWORD(c.bits), c.letters) << std::hex << c.bits;
}

TEST(SystemDateTime, UtcDateAndTwentyFourHourTime) {
    // 2024-02-29 23:59:58 UTC, whatever the machine's time zone.
    const SystemDateTime t = systemDateTimeFromUtc(1709251198);
    EXPECT_EQ(SYSTEMDATETIMETODATE(t), year_month_day(year(2024), month(2), day(29)));
    EXPECT_EQ(SYSTEMDATETIMETOTIME(t), "23:59:58");
    EXPECT_EQ(SYSTEMDATETIMETOTIME(systemDateTimeFromUtc(7 * 3600 + 5 * 60 + 9)), "07:05:09");
}

TEST(OurDirApi, EntriesForAFileAndAFolder) {
    test::TempFolders folders;
    const paths::Path dir = folders.path("KRV-Setup");
    ASSERT_TRUE(test::writeFile(dir / "KRV_Lun27E-setup.exe", std::string(1234, 's')));
    std::filesystem::create_directories((dir / "Old").fs());
    ASSERT_TRUE(test::writeFile(dir / "readme.txt", "r"));
    ::chmod((dir / "readme.txt").c_str(), 0444);
    setWritten(dir / "KRV_Lun27E-setup.exe", 1709251198);
    setWritten(dir / "Old", 946684800);  // 2000-01-01 00:00:00

    // Names and folders are matched without regard to case.
    auto file = OURDIRAPI(folders.path("krv-setup") / "krv_lun27e-SETUP.EXE");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0], (net::FileEntry{"KRV_Lun27E-setup.exe", 1234, year(2024) / 2 / 29, "23:59:58", ""}));

    auto folder = OURDIRAPI(dir / "o*");
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0], (net::FileEntry{"Old", 0, year(2000) / 1 / 1, "00:00:00", "D"}));

    auto readOnly = OURDIRAPI(dir / "*.txt");
    ASSERT_EQ(readOnly.size(), 1u);
    EXPECT_EQ(readOnly[0].attributes, "R");

    EXPECT_EQ(OURDIRAPI(dir / "*").size(), 3u);
    // A backslash is a letter of a Linux name: "KRV-Setup\*" is a mask
    // beside the folder, not in it.
    EXPECT_TRUE(OURDIRAPI(paths::Path(dir.native() + "\\*")).empty());
    EXPECT_TRUE(OURDIRAPI(dir / "missing.exe").empty());
    EXPECT_TRUE(OURDIRAPI(folders.path("nowhere") / "*").empty());
}

TEST(XInetErrorMsg, SystemTextOrItsOwnFallback) {
    EXPECT_EQ(XINETERRORMSG(0), "");
    ASSERT_TRUE(systemErrorText(2).has_value());
    EXPECT_EQ(XINETERRORMSG(2), *systemErrorText(2));
    EXPECT_EQ(XINETERRORMSG(12007), "Internet Error 12007");
    EXPECT_EQ(XINETERRORMSG(12030), "Internet Error 12030");
}

TEST(SetupCheck, OfferedWhenLargerOrMissing) {
    const struct {
        std::uint32_t remote;
        bool exists;
        std::uint32_t local;
        SetupCheck outcome;
    } cases[] = {
        {5000, false, 0, SetupCheck::Offer},
        {10, false, 0, SetupCheck::Offer},  // no local copy: whatever the sizes
        {5000, true, 4999, SetupCheck::Offer},
        {5000, true, 5000, SetupCheck::UpToDate},  // equal counts as up to date
        {5000, true, 9000, SetupCheck::UpToDate},
        {0, false, 0, SetupCheck::Nothing},  // empty, missing or unreachable
        {0, true, 100, SetupCheck::Nothing},
        {0xFFFFFFFFu, true, 0x7FFFFFFFu, SetupCheck::Offer},  // unsigned comparison
    };
    for (const auto& c : cases)
        EXPECT_EQ(setupCheckOutcome(c.remote, c.exists, c.local), c.outcome) << c.remote << " " << c.exists << " " << c.local;
}

}  // namespace
}  // namespace tarvo
