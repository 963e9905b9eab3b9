// The INI-file class and the file object.
#include <gtest/gtest.h>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "classlib/core/file_object.h"
#include "classlib/core/ini_file.h"
#include "support/temp_folders.h"

namespace tarvo::classlib {
namespace {

// The file is written with CRLF line ends. The checks show that GETSTRING trims the spaces around
// "  abc  ", and that an empty value and a missing key both read as "".
TEST(IniFileClass, ReadsWritesAndDeletes) {
    test::TempFolders tmp;
    const paths::Path path = tmp.path("app.ini");
    ASSERT_TRUE(test::writeFile(path,
                                "[S]\r\nname=  abc  \r\nempty=\r\na=1\r\nbb=two\r\n"
                                "l1=yes\r\nl2=On\r\nl3=tRUe\r\nl4=1\r\nl5=Y\r\nl6=T\r\n"));
    INIFILE ini(path);
    EXPECT_EQ(ini.GETSTRING("S", "name"), "abc");
    EXPECT_EQ(ini.GETSTRING("S", "empty"), "");
    EXPECT_EQ(ini.GETSTRING("S", "missing"), "");
    EXPECT_EQ(ini.GETSTRINGUPPER("S", "bb"), "TWO");
    EXPECT_EQ(ini.GETINT("S", "a"), 1);
    // GETLOGIC reads yes, on and true as true in any mix of case. "1", "Y", "T" and a missing key
    // all read as false.
    const std::pair<const char*, bool> logic[] = {{"l1", true},  {"l2", true},  {"l3", true},     {"l4", false},
                                                  {"l5", false}, {"l6", false}, {"nope", false}};
    for (auto [key, want] : logic) EXPECT_EQ(ini.GETLOGIC("S", key), want) << key;

    // SETLOGIC stores the text "FALSE" and SETINT stores the signed decimal text "-12". Both read
    // back through GETSTRING.
    EXPECT_TRUE(ini.SETLOGIC("T", "flag", false));
    EXPECT_EQ(ini.GETSTRING("T", "flag"), "FALSE");
    EXPECT_FALSE(ini.GETLOGIC("T", "flag"));
    EXPECT_TRUE(ini.SETINT("T", "n", -12));
    EXPECT_EQ(ini.GETSTRING("T", "n"), "-12");

    // GETSECTION keeps the file's order, so "a" is at index 2 after "name" and "empty". The size
    // check comes first so that indexing 2 and 3 is in range.
    auto section = ini.GETSECTION("S");
    ASSERT_GE(section.size(), 4u);
    EXPECT_EQ(section[2], (std::pair<std::string, std::string>{"a", "1"}));
    EXPECT_EQ(section[3], (std::pair<std::string, std::string>{"bb", "two"}));
    EXPECT_TRUE(ini.GETSECTION("none").empty());

    // Deleting a key that is not there still returns true, and the file stays byte for byte the
    // same.
    const std::string before = test::readFile(path);
    EXPECT_TRUE(ini.DELETEENTRY("S", "missing"));
    EXPECT_EQ(test::readFile(path), before);
    EXPECT_TRUE(ini.DELETEENTRY("S", "bb"));
    EXPECT_EQ(ini.GETSTRING("S", "bb"), "");
    EXPECT_TRUE(ini.DELETESECTION("T"));
    EXPECT_EQ(ini.GETSTRING("T", "n"), "");

    // CREATE on an existing file leaves it empty rather than failing.
    EXPECT_TRUE(ini.CREATE());
    EXPECT_EQ(test::readFile(path), "");
    // For the padded name "  win ", CREATE reports false.
    INIFILE win(paths::Path("  win "));
    EXPECT_FALSE(win.CREATE());
}

// With only owner_read left, CREATE fails and the contents stay as they were. Through a relative
// symlink, CREATE empties the target while the link itself stays a link.
TEST(IniFileClass, CreateRefusesAReadOnlyFileAndEmptiesALinksTarget) {
    namespace fs = std::filesystem;
    test::TempFolders tmp;
    const paths::Path locked = tmp.path("locked.ini");
    ASSERT_TRUE(test::writeFile(locked, "[s]\r\nk=1\r\n"));
    fs::permissions(locked.fs(), fs::perms::owner_read);
    EXPECT_FALSE(INIFILE(locked).CREATE());
    EXPECT_EQ(test::readFile(locked), "[s]\r\nk=1\r\n");

    const paths::Path target = tmp.path("target.ini");
    ASSERT_TRUE(test::writeFile(target, "[s]\r\nk=1\r\n"));
    fs::create_symlink("target.ini", tmp.path("link.ini").fs());
    EXPECT_TRUE(INIFILE(tmp.path("link.ini")).CREATE());
    EXPECT_TRUE(fs::is_symlink(tmp.path("link.ini").fs()));
    EXPECT_EQ(test::readFile(target), "");
}

// a.ini and b.ini point at each other, and self.ini points at itself. Writes and CREATE fail on
// both kinds of loop, and no link is replaced by a plain file; read_symlink confirms the targets
// afterwards.
TEST(IniFileClass, ALinkLoopIsReportedAndStaysALink) {
    namespace fs = std::filesystem;
    test::TempFolders tmp;
    fs::create_symlink("b.ini", tmp.path("a.ini").fs());
    fs::create_symlink("a.ini", tmp.path("b.ini").fs());
    fs::create_symlink("self.ini", tmp.path("self.ini").fs());
    for (const char* name : {"a.ini", "self.ini"}) {
        SCOPED_TRACE(name);
        INIFILE ini(tmp.path(name));
        EXPECT_FALSE(ini.SETSTRING("s", std::string("k"), std::string("1")));
        EXPECT_FALSE(ini.CREATE());
        EXPECT_TRUE(fs::is_symlink(tmp.path(name).fs()));
    }
    EXPECT_EQ(fs::read_symlink(tmp.path("a.ini").fs()), "b.ini");
    EXPECT_EQ(fs::read_symlink(tmp.path("b.ini").fs()), "a.ini");
}

// The derived reads and writes go through the virtual GETSTRING/SETSTRING.
TEST(IniFileClass, DerivedOperationsUseTheOverriddenSlots) {
    // The overrides never touch the disk, so what is recorded shows how each derived call maps
    // onto SETSTRING. DELETEENTRY passes a key with no value, and DELETESECTION passes neither a
    // key nor a value.
    struct Recording : INIFILE {
        using INIFILE::INIFILE;
        std::vector<std::string> writes;
        std::string GETSTRING(const std::string&, const std::string& key) override { return key == "k" ? "on" : "x"; }
        bool SETSTRING(const std::string&, const std::optional<std::string>& key,
                       const std::optional<std::string>& value) override {
            writes.push_back(key.value_or("<none>") + "=" + value.value_or("<none>"));
            return true;
        }
    } r(paths::Path("unused.ini"));
    // GETLOGIC and GETSTRINGUPPER get their text from the overridden GETSTRING. "on" reads as true
    // and upper-cases to "ON".
    EXPECT_TRUE(r.GETLOGIC("s", "k"));
    EXPECT_EQ(r.GETSTRINGUPPER("s", "k"), "ON");
    r.SETINT("s", "i", 7);
    r.SETLOGIC("s", "b", true);
    r.DELETEENTRY("s", "e");
    r.DELETESECTION("s");
    EXPECT_EQ(r.writes, (std::vector<std::string>{"i=7", "b=TRUE", "e=<none>", "<none>=<none>"}));
}

// Before any OPEN there is no error and the code is 0. The failed OPEN returns F_ERROR and records
// ENOENT, with strerror's text as ERRSTRING.
TEST(FileObject, MissingFileLineCountsAndReads) {
    test::TempFolders tmp;
    FILEOBJECT missing(tmp.path("none.txt"));
    EXPECT_FALSE(missing.ERROR());
    EXPECT_EQ(missing.ERRORCODE(), 0u);
    EXPECT_EQ(missing.LINECOUNT(), 0);  // never opened
    EXPECT_EQ(missing.OPEN(), FILEOBJECT::F_ERROR);
    EXPECT_TRUE(missing.ERROR());
    EXPECT_EQ(missing.ERRORCODE(), std::uint32_t(ENOENT));
    EXPECT_EQ(missing.ERRSTRING(), std::strerror(ENOENT));
    EXPECT_EQ(missing.LINECOUNT(), 0);  // a failed open's handle counts as none
    EXPECT_FALSE(missing.EXISTS());

    // PUTS adds CRLF, so "two" gives 3 + 2 = 5 bytes. WRITELINE writes only the first 5
    // characters, "three", plus CRLF, giving 7 bytes. After the writes the position is at the end,
    // so EOF_ is true.
    FILEOBJECT f(tmp.path("three.txt"));
    ASSERT_GT(f.CREATE(), 0);
    EXPECT_EQ(f.WRITE("one\r\n"), 5);
    EXPECT_EQ(f.PUTS("two"), 5);
    EXPECT_EQ(f.WRITELINE("three and more", 5), 7);
    EXPECT_EQ(f.LINECOUNT(), 3);
    EXPECT_TRUE(f.EOF_());
    EXPECT_FALSE(f.ERROR());

    // READ takes its count from the buffer's size, here 3. GETS then returns the empty rest of
    // line one and uses up its CRLF. GETS(2) stops mid-line at "tw", which leaves "o\r\n" for
    // READSTR(3).
    f.GOTOP();
    std::string buffer(3, '.');
    EXPECT_EQ(f.READ(buffer), 3);
    EXPECT_EQ(buffer, "one");
    EXPECT_EQ(f.GETS(), "");  // the rest of line one
    EXPECT_EQ(f.GETS(2), "tw");
    EXPECT_EQ(f.READSTR(3), "o\r\n");
    // A read at the end returns 0 and sets kReadAtEnd. A seek before the start returns -1 with
    // EINVAL, and the later TELL leaves that code as it is.
    f.GOBOTTOM();
    EXPECT_EQ(f.READ(buffer), 0);
    EXPECT_EQ(f.ERRORCODE(), FILEOBJECT::kReadAtEnd);
    EXPECT_EQ(f.ERRSTRING(), "EOF was already reached when a read was tried");
    EXPECT_EQ(f.SEEK(-100, FILEOBJECT::FS_SET), -1);
    EXPECT_EQ(f.ERRORCODE(), std::uint32_t(EINVAL));
    f.TELL();
    EXPECT_EQ(f.ERRORCODE(), std::uint32_t(EINVAL));  // TELL records nothing
    // CLOSE returns 0 and resets FILEHANDLE to 0.
    EXPECT_EQ(f.CLOSE(), 0u);
    EXPECT_EQ(f.FILEHANDLE(), 0);
}

// The child exits with one bit set for each failed check, so the status shows which ones failed.
// Every bit fits in the 8-bit exit status, and _exit keeps gtest's teardown from running in the
// child.
TEST(FileObject, LineCountEndsAtAFailedReadAndAFolderIsNoFile) {
    test::TempFolders tmp;
    const paths::Path path = tmp.path("three.txt");
    ASSERT_TRUE(test::writeFile(path, "one\r\ntwo\r\nthree\r\n"));
    // In a child with an alarm: a count that never ends fails the test
    // instead of hanging it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        int failures = 0;
        FILEOBJECT writeOnly(path);
        if (writeOnly.OPEN(FILEOBJECT::FO_WRITE) <= 0) failures |= 1;
        // On a write-only handle, LINECOUNT returns 0 and records EBADF instead of reading.
        if (writeOnly.LINECOUNT() != 0 || writeOnly.ERRORCODE() != std::uint32_t(EBADF)) failures |= 2;
        // tmp.path("") names the folder itself. OPEN refuses it with EISDIR, and read-write OPEN
        // refuses it as well.
        FILEOBJECT folder(tmp.path(""));
        if (folder.OPEN() != FILEOBJECT::F_ERROR || folder.ERRORCODE() != std::uint32_t(EISDIR)) failures |= 4;
        if (folder.LINECOUNT() != 0) failures |= 8;
        if (folder.OPEN(FILEOBJECT::FO_READWRITE) != FILEOBJECT::F_ERROR) failures |= 16;
        FILEOBJECT readable(path);
        if (readable.OPEN() <= 0 || readable.LINECOUNT() != 3 || readable.ERROR()) failures |= 32;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the count did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// SIGXFSZ is ignored, so a write past the 16-byte limit fails instead of ending the child. The
// 64-byte write goes past the limit and must read as kDiskFull with the text "Disk Full". The
// later write "more" must still show kDiskFull.
TEST(FileObject, FileSizeLimitReadsAsDiskFull) {
    test::TempFolders tmp;
    const paths::Path path = tmp.path("big.bin");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        FILEOBJECT f(path);
        f.CREATE();
        f.WRITE(std::string(64, 'x'));
        const bool full = f.ERRORCODE() == FILEOBJECT::kDiskFull && f.ERRSTRING() == "Disk Full";
        f.WRITE("more");
        const bool stillFull = f.ERRORCODE() == FILEOBJECT::kDiskFull;
        _exit(full && stillFull ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The FIFO is made with mode 0600, and the checks run in a forked child with a 5-second alarm. If
// an open blocked, SIGALRM would end the child, and WIFEXITED would then fail.
TEST(FileObject, ANamedPipeOpensWithoutWaitingForItsFarEnd) {
    test::TempFolders tmp;
    const paths::Path pipe = tmp.path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // In a child with an alarm: an open that waits for a writer fails the
    // test instead of hanging it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        int failures = 0;
        FILEOBJECT reader(pipe);
        if (reader.OPEN() <= 0 || reader.ERROR()) failures |= 1;
        std::string buffer(4, '.');
        // No writer: the read ends at once, at the end.
        if (reader.READ(buffer) != 0 || reader.ERRORCODE() != FILEOBJECT::kReadAtEnd) failures |= 2;
        FILEOBJECT writer(pipe);
        // A reader is there now (the object above): the write-only open succeeds.
        if (writer.OPEN(FILEOBJECT::FO_WRITE) <= 0 || writer.WRITE("ab") != 2) failures |= 4;
        // The reader object still holds the pipe open, so the two bytes written come back through
        // READSTR.
        if (reader.READSTR(2) != "ab") failures |= 8;
        reader.CLOSE();
        writer.CLOSE();
        // No reader: a write-only open is refused at once.
        FILEOBJECT lonely(pipe);
        // After both ends are closed, a write-only open finds no reader and is refused at once
        // with ENXIO.
        if (lonely.OPEN(FILEOBJECT::FO_WRITE) != FILEOBJECT::F_ERROR || lonely.ERRORCODE() != std::uint32_t(ENXIO))
            failures |= 16;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "an open waited for the pipe's far end";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Counts far past the file's size read only what exists. READ grows the two-character buffer to
// the 5 bytes it read and sets no error. SEEK(1) counts from the start, so READSTR returns "bcde".
// The next READSTR returns "" and sets kReadAtEnd.
TEST(FileObject, HugeReadCountsReadWhatThereIs) {
    test::TempFolders tmp;
    const paths::Path path = tmp.path("five.txt");
    ASSERT_TRUE(test::writeFile(path, "abcde"));
    FILEOBJECT f(path);
    ASSERT_GT(f.OPEN(), 0);
    for (long count : {LONG_MAX, LONG_MAX / 2, long(1) << 40}) {
        SCOPED_TRACE(count);
        f.GOTOP();
        std::string buffer = "..";
        EXPECT_EQ(f.READ(buffer, count), 5);
        EXPECT_EQ(buffer, "abcde");
        EXPECT_FALSE(f.ERROR());
        f.SEEK(1);
        EXPECT_EQ(f.READSTR(count), "bcde");
        EXPECT_EQ(f.READSTR(count), "");
        EXPECT_EQ(f.ERRORCODE(), FILEOBJECT::kReadAtEnd);
    }
    // Longer than one piece of the read, the whole file comes back.
    const std::string big(300000, 'q');
    ASSERT_TRUE(test::writeFile(path, big + "z"));
    f.GOTOP();
    EXPECT_EQ(f.READSTR(LONG_MAX), big + "z");
    f.GOTOP();
    EXPECT_EQ(f.READSTR(long(big.size())), big);
    EXPECT_EQ(f.READSTR(1), "z");
}

// FC_READONLY gives both a new and an existing file mode 0444, but the open handle can still
// write. The old contents are replaced, so only "kept" remains.
TEST(FileObject, CreateReadOnlyMakesAnExistingFileReadOnlyToo) {
    namespace fs = std::filesystem;
    test::TempFolders tmp;
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing" : "new");
        const paths::Path path = tmp.path(existing ? "old.txt" : "new.txt");
        if (existing) {
            ASSERT_TRUE(test::writeFile(path, "old contents"));
        }
        FILEOBJECT f(path);
        ASSERT_GT(f.CREATE(FILEOBJECT::FC_READONLY), 0);
        EXPECT_EQ(f.WRITE("kept"), 4);  // the handle still writes
        f.CLOSE();
        EXPECT_EQ(fs::status(path.fs()).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(test::readFile(path), "kept");
    }
}

}  // namespace
}  // namespace tarvo::classlib
