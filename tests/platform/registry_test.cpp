/*
 * Tests a registry kept in text files, where registry::fileOf gives a root its file and a ".lock"
 * file sits beside it. It is reached in two ways: through the _CLASS_REGISTRY family of objects,
 * and through lower-level registry:: calls that read and write the same data. The objects hold a
 * working subkey that is joined to the subkey of each call, and they report failures as numeric
 * codes that LASTERROR reads back. The tests cover round trips, type separation, length limits,
 * key trees, hand-edited lines kept byte for byte, writes through links, lock timeouts and the
 * wording of failures.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

// Each test gets its own TempFolders; several tests put their hand-made files under it.
class Registry : public ::testing::Test {
protected:
    test::TempFolders folders;
};

}  // namespace

// Trimming strips blanks and backslashes from both ends, yet an input made only of backslashes
// keeps one, while one made only of blanks becomes empty.
TEST_F(Registry, WorkingSubkeyIsTrimmedOfBlanksAndBackslashes) {
    struct Case {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"  \\Applications\\AcroRD32.EXE\\Shell\\Read\\Command\\  ",
         "Applications\\AcroRD32.EXE\\Shell\\Read\\Command"},
        {"\\\\Software\\X\\\\", "Software\\X"},
        {"\\\\\\", "\\"},
        {"   ", ""},
        {"Software", "Software"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so no earlier working subkey can leak into the next case.
        _CLASS_REGISTRY reg;
        EXPECT_EQ(reg.WORKING_SUBKEY(c.given), c.stored) << c.given;
        // Called with no argument, WORKING_SUBKEY returns what the setter stored.
        EXPECT_EQ(reg.WORKING_SUBKEY(), c.stored);
    }
}

// The call's subkey is cleaned the same way and joined with one backslash. An empty result adds
// nothing, and an empty working subkey adds no leading backslash: "\\A\\B\\" gives "A\\B".
TEST_F(Registry, FullSubkeyJoinsWorkingAndCleanedSubkey) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("Software\\Pelvar_Int");
    EXPECT_EQ(reg.BUILD_FULL_SUBKEY(""), "Software\\Pelvar_Int");
    EXPECT_EQ(reg.BUILD_FULL_SUBKEY("\\"), "Software\\Pelvar_Int");
    EXPECT_EQ(reg.BUILD_FULL_SUBKEY(" \\VQ7ESetings\\ "), "Software\\Pelvar_Int\\VQ7ESetings");
    reg.WORKING_SUBKEY("");
    EXPECT_EQ(reg.BUILD_FULL_SUBKEY("\\A\\B\\"), "A\\B");
}

TEST_F(Registry, StringValuesRoundTripAndMissingOnesAreEmpty) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("Software\\Pelvar_Int\\VQ7ESetings");
    // Trailing blanks are written here but do not come back; see the read below.
    EXPECT_EQ(reg.WRITESTRING("", "VQpath", "/opt/tarvo  "), 0);
    // An empty value name is the key's default value, stored apart from the named ones.
    EXPECT_EQ(reg.WRITESTRING("", "", "default value"), 0);
    // Quotes, a backslash, CR LF and high bytes must survive whatever escaping the file applies on
    // write and undoes on read.
    EXPECT_EQ(reg.WRITESTRING("", "Quoted", "a \"b\" \\c\r\nd \xFE\xDD"), 0);

    CLASS_HKLM again;  // a new object sees what was stored
    // Key paths match whatever their case, and so do value names on the next reads.
    again.WORKING_SUBKEY("software\\PELVAR_INT\\vq7esetings");
    EXPECT_EQ(again.GETSTRING("", "VQpath"), "/opt/tarvo");  // trailing blanks removed
    EXPECT_EQ(again.LASTERROR(), 0);
    EXPECT_EQ(again.GETSTRING("", "vqpath"), "/opt/tarvo");
    EXPECT_EQ(again.GETSTRING("", ""), "default value");
    EXPECT_EQ(again.GETSTRING("", "Quoted"), "a \"b\" \\c\r\nd \xFE\xDD");

    // A missing value and a missing key look the same to the caller: an empty string with code 2.
    EXPECT_EQ(again.GETSTRING("", "Missing"), "");
    EXPECT_EQ(again.LASTERROR(), 2);
    EXPECT_EQ(again.GETSTRING("NoSuchKey", "VQpath"), "");
    EXPECT_EQ(again.LASTERROR(), 2);
    // The same names under another root are not there.
    CLASS_HKCU user;
    user.WORKING_SUBKEY("Software\\Pelvar_Int\\VQ7ESetings");
    // Each root is separate; the same path under HKCU does not see what HKLM stored.
    EXPECT_EQ(user.GETSTRING("", "VQpath"), "");
}

TEST_F(Registry, ValueTypesAreKeptApart) {
    CLASS_HKCU reg;
    reg.WORKING_SUBKEY("Software\\T");
    ASSERT_EQ(reg.WRITEINT("", "Number", -42), 0);
    ASSERT_EQ(reg.WRITESTRING("", "Text", "12"), 0);
    // Built with an explicit length of 7 so that the trailing NUL byte is part of the data.
    ASSERT_EQ(registry::setValue(registry::Root::CurrentUser, "Software\\T", "Expand",
                                 {registry::kRegExpandSz, std::string("%HOME%\0", 7)}),
              0);
    EXPECT_EQ(reg.GETINT("", "Number"), -42);
    // Reads check the stored type: a number asked for as text gives "" and text asked for as a
    // number gives 0.
    EXPECT_EQ(reg.GETSTRING("", "Number"), "");  // a number is no text
    EXPECT_EQ(reg.GETINT("", "Text"), 0);        // nor a text a number
    EXPECT_EQ(reg.GETSTRING("", "Expand"), "");  // only REG_SZ is read
    EXPECT_EQ(reg.GETINT("", "Missing"), 0);
    EXPECT_EQ(reg.LASTERROR(), 2);
}

TEST_F(Registry, LongTextsAreCutOnWriteAndRefusedOnRead) {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("Software\\Long");
    // A 3000-character text is cut to 2046 when written, so the later read succeeds.
    ASSERT_EQ(reg.WRITESTRING("", "V", std::string(3000, 'x')), 0);
    EXPECT_EQ(reg.GETSTRING("", "V"), std::string(2046, 'x'));
    // Written raw through setValue to pass the cut, 2048 characters are then refused on read with
    // code 234, not shortened.
    ASSERT_EQ(registry::setValue(registry::Root::LocalMachine, "Software\\Long", "W",
                                 registry::stringValue(std::string(2048, 'y'))),
              0);
    EXPECT_EQ(reg.GETSTRING("", "W"), "");
    EXPECT_EQ(reg.LASTERROR(), 234);
}

TEST_F(Registry, KeysAreCreatedListedAndDeleted) {
    CLASS_HKCU reg;
    reg.WORKING_SUBKEY("Software\\Tree");
    // Writing below missing keys creates them.
    ASSERT_EQ(reg.WRITESTRING("A\\B", "x", "1"), 0);
    ASSERT_EQ(reg.CREATEKEY("C"), 0);
    // With an empty subkey, this call lists the subkeys A and C of the working key.
    EXPECT_EQ(reg.GET_SUBKEY_VALUENAMES(""), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(reg.LASTERROR(), 0);
    EXPECT_TRUE(reg.GET_SUBKEY_VALUENAMES("C").empty());
    EXPECT_EQ(reg.LASTERROR(), 0);
    EXPECT_TRUE(reg.GET_SUBKEY_VALUENAMES("Missing").empty());
    EXPECT_EQ(reg.LASTERROR(), 2);

    // A key that still has a subkey is refused with code 5. B has to go first, then A.
    EXPECT_EQ(reg.DELETESUBKEY("A"), 5);  // it still has a subkey
    EXPECT_EQ(reg.DELETEVALUE("A\\B", "x"), 0);
    EXPECT_EQ(reg.GETSTRING("A\\B", "x"), "");
    // The value is already gone, so asking to delete it again gives 2.
    EXPECT_EQ(reg.DELETEVALUENAME("A\\B", "x"), 2);
    EXPECT_EQ(reg.DELETESUBKEY("A\\B"), 0);
    EXPECT_EQ(reg.DELETESUBKEY("A"), 0);
    EXPECT_EQ(reg.GET_SUBKEY_VALUENAMES(""), (std::vector<std::string>{"C"}));
    EXPECT_EQ(reg.DELETESUBKEY("A"), 2);
    EXPECT_EQ(reg.FLUSH(), 0);
}

TEST_F(Registry, RootsOfSubclassesCannotBeChanged) {
    _CLASS_REGISTRY base;
    EXPECT_EQ(base.HKEY(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(base.HKEY(HKEY_CURRENT_USER), HKEY_CURRENT_USER);
    // A root the base class does not accept resets it to HKEY_LOCAL_MACHINE instead of keeping
    // HKEY_CURRENT_USER from the line before. An unknown number does the same.
    EXPECT_EQ(base.HKEY(HKEY_PERFORMANCE_DATA), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(base.HKEY(0x1234u), HKEY_LOCAL_MACHINE);

    CLASS_HKCR cr;
    // Even when called through a base reference, a subclass keeps its own root.
    _CLASS_REGISTRY& asBase = cr;
    EXPECT_EQ(asBase.HKEY(HKEY_CURRENT_USER), HKEY_CLASSES_ROOT);
    EXPECT_EQ(cr.HKEY(), HKEY_CLASSES_ROOT);
    EXPECT_EQ(CLASS_HKCU().HKEY(), HKEY_CURRENT_USER);
}

TEST_F(Registry, WritesLeaveNoTemporaryFilesBehind) {
    CLASS_HKLM reg;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(reg.WRITEINT("K", "n" + std::to_string(i), i), 0);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(registry::folder().fs()))
        files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    // After three writes only the file and its lock file remain; no temporary copy is left in the
    // folder.
    EXPECT_EQ(files, (std::vector<std::string>{"HKLM.reg", "HKLM.reg.lock"}));
}

// The file is edited by hand: what the reader does not understand (a
// comment, a value in single quotes or without quotes, a broken heading) is
// kept as it stands through writes, and never taken for a value.
TEST_F(Registry, HandEditedLinesAreKeptThroughWrites) {
    const paths::Path file = registry::fileOf(registry::Root::LocalMachine);
    // The line "[Software\\Broken" lacks its closing bracket, so it is no heading, and "Lost"
    // below it belongs to no key.
    const std::string handWritten =
        "TARVO registry 1\n"
        "; set up by the mill's installer\n"
        "[Software\\Pelvar_Int\\VQ7ESetings]\n"
        "# program folder below\n"
        "\"VQpath\"=\"/opt/tarvo\"\n"
        "\"DefaultUser\"='MILL'\n"
        "\"DefaultPassword\"=SECRET\n"
        "FtpHost=\"ftp.example\"\n"
        "\"FtpCipherKey\"=\"k1\" ; old key\n"
        "\"Count\"=dword:2azz\n"
        "\n"
        "[Software\\Broken\n"
        "\"Lost\"=\"not a value of any key\"\n"
        "[Software\\Other]   ; set by hand\n"
        "\"Kept\"=dword:0000002a\n";
    ASSERT_TRUE(test::writeFile(file, handWritten));

    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(paths::kSettingsKey);
    EXPECT_EQ(reg.GETSTRING("", "VQpath"), "/opt/tarvo");
    // Nothing of a line is taken unless the whole line is read.
    for (const char* unread : {"DefaultUser", "DefaultPassword", "FtpHost", "FtpCipherKey", "Count"}) {
        registry::Value v;
        EXPECT_EQ(registry::getValue(registry::Root::LocalMachine, paths::kSettingsKey, unread, v),
                  registry::kFileNotFound)
            << unread;
    }
    EXPECT_FALSE(registry::keyExists(registry::Root::LocalMachine, "Software\\Broken"));
    // A heading with a comment after its bracket still counts; dword 0000002a is 0x2a, which is
    // 42.
    EXPECT_EQ(CLASS_HKLM().GETINT("Software\\Other", "Kept"), 42);

    ASSERT_EQ(reg.WRITESTRING("", "VQpath", "/srv/tarvo"), 0);
    // Split into two literals so that \xDE does not take EF into one escape. The 'MILL' line was
    // never a value, so this write appends a new quoted line after the last line of the section
    // instead of changing it.
    ASSERT_EQ(reg.WRITESTRING("", "DefaultUser", "\xDE" "EF"), 0);
    ASSERT_EQ(CLASS_HKLM().WRITEINT("Software\\Other", "New", 7), 0);
    EXPECT_EQ(test::readFile(file),
              "TARVO registry 1\n"
              "; set up by the mill's installer\n"
              "[Software\\Pelvar_Int\\VQ7ESetings]\n"
              "# program folder below\n"
              "\"VQpath\"=\"/srv/tarvo\"\n"
              "\"DefaultUser\"='MILL'\n"
              "\"DefaultPassword\"=SECRET\n"
              "FtpHost=\"ftp.example\"\n"
              "\"FtpCipherKey\"=\"k1\" ; old key\n"
              "\"Count\"=dword:2azz\n"
              "\"DefaultUser\"=\"\xDE" "EF\"\n"
              "\n"
              "[Software\\Broken\n"
              "\"Lost\"=\"not a value of any key\"\n"
              "[Software\\Other]   ; set by hand\n"
              "\"Kept\"=dword:0000002a\n"
              "\"New\"=dword:00000007\n");
    // Of the two DefaultUser lines, only the new quoted one is read.
    EXPECT_EQ(reg.GETSTRING("", "DefaultUser"), "\xDE" "EF");
}

// A program write changes only the line of the value it sets: CRLF endings,
// spellings the program would not use, escapes in names, and lines whose
// type is malformed (not values at all) stay byte for byte; the new line
// takes the file's endings.
TEST_F(Registry, AWriteKeepsEveryOtherLineByteForByte) {
    const paths::Path file = registry::fileOf(registry::Root::LocalMachine);
    // The lines end in CRLF, so the inserted line must end in CRLF as well.
    const std::string head =
        "TARVO registry 1\r\n"
        "[Software\\Pelvar_Int\\VQ7ESetings]\r\n"
        "\"VQpath\"=\"/opt/tarvo\"\r\n";
    // Uppercase hex, hex(02), an escape in a name, malformed types and a last line with no newline
    // must all come back unchanged after the writes.
    const std::string rest =
        "[Software\\Other]\r\n"
        "\"UpperDword\"=dword:2A\r\n"
        "\"Expand\"=hex(02):41,00\r\n"
        "\"a\\x41b\"=\"x\"\r\n"
        "\"BadType\"=hex(zz):41\r\n"
        "\"Negative\"=hex(-1):41\r\n"
        "\"Blank\"=hex(2 ):41\r\n"
        "\"NoEnd\"=\"last\"";
    ASSERT_TRUE(test::writeFile(file, head + rest));
    // A type that is not a readable number makes the whole line no value.
    for (const char* malformed : {"BadType", "Negative", "Blank"}) {
        registry::Value v;
        EXPECT_EQ(registry::getValue(registry::Root::LocalMachine, "Software\\Other", malformed, v),
                  registry::kFileNotFound)
            << malformed;
    }
    EXPECT_EQ(CLASS_HKLM().GETINT("Software\\Other", "UpperDword"), 42);
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(paths::kSettingsKey);
    ASSERT_EQ(reg.WRITESTRING("", "ServerUser", "DEGIRMEN"), 0);
    // A new value goes right after the last value line of its section, before the next heading.
    EXPECT_EQ(test::readFile(file), head + "\"ServerUser\"=\"DEGIRMEN\"\r\n" + rest);
    // Setting a value rewrites that line alone.
    ASSERT_EQ(reg.WRITESTRING("", "VQpath", "/srv/tarvo"), 0);
    EXPECT_EQ(test::readFile(file), "TARVO registry 1\r\n[Software\\Pelvar_Int\\VQ7ESetings]\r\n"
                                    "\"VQpath\"=\"/srv/tarvo\"\r\n\"ServerUser\"=\"DEGIRMEN\"\r\n" + rest);
}

// The registry file reached through a link is written where the link
// points, and the link stays.
TEST_F(Registry, AWriteThroughALinkReachesItsTarget) {
    const paths::Path file = registry::fileOf(registry::Root::LocalMachine);
    const paths::Path target = folders.path("kurulum/HKLM.reg");
    ASSERT_TRUE(test::writeFile(target, "TARVO registry 1\n"));
    std::filesystem::create_directories(file.fs().parent_path());
    std::filesystem::create_symlink(target.fs(), file.fs());
    ASSERT_EQ(registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey, "ServerUser",
                                 registry::stringValue("DEGIRMEN")),
              registry::kSuccess);
    // The write must leave the link a link, so the data reach the target behind it.
    EXPECT_TRUE(std::filesystem::is_symlink(file.fs()));
    EXPECT_NE(test::readFile(target).find("\"ServerUser\"=\"DEGIRMEN\""), std::string::npos);
}

// Another program that holds the registry's lock and never lets go makes a
// change give up after its bound, saying so, instead of waiting for ever.
TEST_F(Registry, AHeldLockEndsInBusyWithinItsBound) {
    const paths::Path lockFile = registry::fileOf(registry::Root::LocalMachine).withSuffix(".lock");
    std::filesystem::create_directories(lockFile.fs().parent_path());
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // Zero-filling leaves l_start and l_len at 0, so the lock covers the whole file.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // F_OFD_SETLK ties the lock to this open file description. It therefore conflicts with a lock
    // taken through another open of the file even inside this same process, where a per-process
    // POSIX lock would not.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    clock::FakeClock fake;
    // The wait for the lock is measured on the fake clock. Afterwards its reading must lie between
    // kLockWaitMs and kLockWaitMs + 100.
    clock::install(&fake);
    const long rc = registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey, "ServerUser",
                                       registry::stringValue("DEGIRMEN"));
    // Removed again before the checks, so later code does not run on the fake clock.
    clock::install(nullptr);
    ::close(fd);
    EXPECT_EQ(rc, registry::kBusy);
    EXPECT_GE(fake.nowMs(), registry::kLockWaitMs);
    EXPECT_LT(fake.nowMs(), registry::kLockWaitMs + 100);
    // Once it is free, the change goes through.
    EXPECT_EQ(registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey, "ServerUser",
                                 registry::stringValue("DEGIRMEN")),
              registry::kSuccess);
}

// A file written by hand keeps its head as it stands: the program's header
// line goes only into a file it starts itself, and a byte-order mark an
// editor put before the header does not make the header unknown.
TEST_F(Registry, AHandMadeFileKeepsItsHead) {
    const paths::Path file = registry::fileOf(registry::Root::LocalMachine);
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::string key = "[Software\\Pelvar_Int\\VQ7ESetings]\n";
    const std::string value = "\"ServerUser\"=\"DEGIRMEN\"\n";
    // In "new file" the program writes its header and also makes the parent keys Software and
    // Software\\Pelvar_Int before the settings key.
    const Case cases[] = {
        {"new file", "", "TARVO registry 1\n[Software]\n[Software\\Pelvar_Int]\n" + key + value},
        {"no header", key + "\"VQpath\"=\"/opt/tarvo\"\n", key + "\"VQpath\"=\"/opt/tarvo\"\n" + value},
        {"comment first", "; kurulum\n" + key, "; kurulum\n" + key + value},
        {"mark, no header", "\xEF\xBB\xBF" + key, "\xEF\xBB\xBF" + key + value},
        {"mark and header", "\xEF\xBB\xBFTARVO registry 1\n" + key, "\xEF\xBB\xBFTARVO registry 1\n" + key + value},
    };
    for (const Case& c : cases) {
        // Each case starts with no file; an empty "before" stays absent so the program creates the
        // file itself.
        std::filesystem::remove(file.fs());
        if (!c.before.empty()) {
            ASSERT_TRUE(test::writeFile(file, c.before));
        }
        ASSERT_EQ(registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey, "ServerUser",
                                     registry::stringValue("DEGIRMEN")),
                  registry::kSuccess)
            << c.name;
        EXPECT_EQ(test::readFile(file), c.after) << c.name;
        registry::Value v;
        EXPECT_EQ(registry::getValue(registry::Root::LocalMachine, paths::kSettingsKey, "ServerUser", v),
                  registry::kSuccess)
            << c.name;
    }
}

// A refused change says which file refused and why, in words: a loop of
// links is named as one, not as an error number.
TEST_F(Registry, ARefusedChangeNamesItsFileAndReason) {
    const paths::Path file = registry::fileOf(registry::Root::LocalMachine);
    const paths::Path other = folders.path("kurulum/HKLM.reg");
    std::filesystem::create_directories(file.fs().parent_path());
    std::filesystem::create_directories(other.fs().parent_path());
    // The two links point at each other, so resolving the registry file never ends.
    std::filesystem::create_symlink(other.fs(), file.fs());
    std::filesystem::create_symlink(file.fs(), other.fs());
    const long rc = registry::setValue(registry::Root::LocalMachine, paths::kSettingsKey, "ServerUser",
                                       registry::stringValue("DEGIRMEN"));
    ASSERT_EQ(rc, registry::kCantWrite);
    const std::string text = registry::failureText(registry::Root::LocalMachine, rc);
    EXPECT_NE(text.find(paths::shown(file)), std::string::npos) << text;
    EXPECT_NE(text.find("loop"), std::string::npos) << text;
    // The reason must be given in words; the number 1013 must not appear.
    EXPECT_EQ(text.find("1013"), std::string::npos) << text;
    // Success has no failure text.
    EXPECT_TRUE(registry::failureText(registry::Root::LocalMachine, registry::kSuccess).empty());
}
