/*
 * Tests for the foundation file helpers. They cover splitting path texts, comparing file names,
 * reading command lines, and mapping attribute letters to bits. They also cover deleting and
 * copying tables with their companion files, the guarded DELETEFILES, CHANGETOCDX, report writing,
 * folder lookups, the open problem file's parts and finding programs to launch. The table-driven
 * tests need no setup, but the Files fixture points the program folders into a fresh temporary
 * tree and creates the program and data folders. Several helpers keep process-wide state, such as
 * the last report, the problem-file source, launcher settings and the current directory, so each
 * test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "platform/dbf/table.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;
using test::readFile;
using test::writeFile;

namespace {

// The fixture gives each test its own temporary tree. The tmp member is built before the
// constructor body runs, so tmp.path can be used there.
class Files : public ::testing::Test {
protected:
    // setProgramFolders must come first, because folders().GCDATADIR is read afterwards and has to
    // reflect the folders just set.
    Files() {
        paths::setProgramFolders(tmp.path("prog"));
        fs::create_directories(tmp.path("prog").fs());
        fs::create_directories(paths::folders().GCDATADIR.fs());
    }
    // Resets the shared state that tests in this fixture change, so a later test starts from the
    // defaults whatever order gtest runs them in.
    ~Files() override {
        resetLastReport();
        setProblemFileSource(nullptr);
        launcher::resetSettings();
    }
    // Returns bare names sorted by byte value, so upper-case names come before lower-case ones
    // ("OTHER.CDX" before "krvrefmat.txt"). Expected vectors therefore do not depend on the order
    // directory_iterator yields.
    std::vector<std::string> listing(const paths::Path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.fs())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempFolders tmp;
};

}  // namespace

TEST(FilePaths, PathTexts) {
    struct Case {
        std::string path, name, ext, base, cleaned;
    };
    // Columns are path, file name, extension, base and cleaned text. "A.html" gets no extension
    // while ".VQD" and ".vqd" do. Leading spaces stay in the base, and trailing ones stay in the
    // name but not in the cleaned text. Cleaning raises only the last segment, turns inner dots
    // into "_" and keeps the extension as written. Raising follows Turkish rules ("mix" becomes
    // "MİX", "ı" becomes "I") and leaves the Cyrillic letter as it is.
    const Case cases[] = {
        {"C:\\Data\\A.VQD", "A.VQD", ".VQD", "C:\\Data\\A", "C:\\Data\\A.VQD"},
        {"C:\\Data\\", "", "", "C:\\Data\\", "C:\\Data\\"},
        {"A.html", "A.html", "", "A.html", "A_HTML"},
        {".VQD", ".VQD", ".VQD", "", ".VQD"},
        {"C:\\X.VQD\\A.VQD", "A.VQD", ".VQD", "C:\\X.VQD\\A", "C:\\X.VQD\\A.VQD"},
        {"  C:\\A.TXT  ", "A.TXT  ", ".TXT", "  C:\\A", "  C:\\A.TXT"},
        {"README", "README", "", "README", "README"},
        {"", "", "", "", ""},
        {"C:\\Data\\new data.vqd", "new data.vqd", ".vqd", "C:\\Data\\new data", "C:\\Data\\NEW DATA.vqd"},
        {"C:\\Data\\a.b.VQD", "a.b.VQD", ".VQD", "C:\\Data\\a.b", "C:\\Data\\A_B.VQD"},
        {"C:\\Data\\mix.VQD", "mix.VQD", ".VQD", "C:\\Data\\mix", "C:\\Data\\M\u0130X.VQD"},
        {"/home/g\u00fcl/\u015feker \u0131\u011fd\u0131r.VQD", "\u015feker \u0131\u011fd\u0131r.VQD", ".VQD",
         "/home/g\u00fcl/\u015feker \u0131\u011fd\u0131r", "/home/g\u00fcl/\u015eEKER I\u011eDIR.VQD"},
        {"/tmp/\u0434/\u0434 feed.vqd", "\u0434 feed.vqd", ".vqd", "/tmp/\u0434/\u0434 feed", "/tmp/\u0434/\u0434 FEED.vqd"},
    };
    // GETFILENAME and GETFILENAMEEX are expected to agree on every row. Each expectation streams
    // the path so a failing row names itself.
    for (const Case& c : cases) {
        EXPECT_EQ(GETFILENAME(c.path), c.name) << c.path;
        EXPECT_EQ(GETFILENAMEEX(c.path), c.name) << c.path;
        EXPECT_EQ(SFILEEXT(c.path), c.ext) << c.path;
        EXPECT_EQ(SFILEBASE(c.path), c.base) << c.path;
        EXPECT_EQ(SCHARFROMBASE(c.path), c.cleaned) << c.path;
    }
}

TEST(FilePaths, SameFile) {
    struct Case {
        const char *a, *b;
        bool same;
    };
    // The extension is compared without case but the rest is not, so a lower-case drive and name
    // make a different file. Different extensions never match.
    const Case cases[] = {
        {"C:\\A.VQD", "C:\\A.vqd", true},
        {"C:\\A.VQD", "c:\\a.VQD", false},
        {"C:\\AB.VQD", "C:\\A.VQD", true},  // the first base begins with the second
        {"C:\\A.VQD", "C:\\A.TXT", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ISSAMEFILE(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(FilePaths, CommandLine) {
    struct Case {
        std::string line, rest, file;
    };
    // rest keeps the leading space and quotes after a quoted program part, while file comes back
    // unquoted. file can be found even when rest is empty, as with the one-letter argument.
    const Case cases[] = {
        {"C:\\P\\X.EXE D:\\A.VQD", "D:\\A.VQD", "D:\\A.VQD"},
        {"\"C:\\P\\X.EXE\" \"D:\\My Data\\A B.VQD\"", " \"D:\\My Data\\A B.VQD\"", "D:\\My Data\\A B.VQD"},
        {"C:\\P\\X.EXE", "", ""},
        {"C:\\P\\X.EXE a", "", "a"},
        {"c:\\p\\x.exe D:\\A.VQD", "", "D:\\A.VQD"},  // lower case: no program part found
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GETCOMANDLINE(c.line), c.rest) << c.line;
        EXPECT_EQ(GETCOMANDLINEFILE(c.line), c.file) << c.line;
    }
    // A quoted program path comes back without its arguments. An unquoted command is returned
    // whole, arguments included, and a lone opening quote is dropped.
    EXPECT_EQ(QOGETCMDEXE("\"C:\\Program Files\\R\\r.exe\" \"%1\""), "C:\\Program Files\\R\\r.exe");
    EXPECT_EQ(QOGETCMDEXE("C:\\R\\r.exe /p %1"), "C:\\R\\r.exe /p %1");
    EXPECT_EQ(QOGETCMDEXE("\"C:\\R\\r.exe"), "C:\\R\\r.exe");
}

TEST(FileAttributes, LettersAndBits) {
    // A path that does not exist gives all bits set. As a result, CATTRIBUTES lists every letter
    // and the read-only flag cannot be cleared.
    FILEATTRIBUTES none(paths::Path("/no/such/file/anywhere"));
    EXPECT_EQ(none.DWATTRIBUTES, 0xFFFFFFFFu);
    EXPECT_EQ(none.CATTRIBUTES, "TCAOSHDRrs");
    EXPECT_FALSE(none.CLEARRO());
    EXPECT_FALSE(FACLEARRO(paths::Path("/no/such/file/anywhere")));
    struct Case {
        const char* letters;
        std::uint32_t bits;
    };
    // Letters are case-sensitive ("r" and "O" together give 0x400). With N the result is 0x80
    // alone, even beside R, whose bit shows in the "RH" row.
    const Case cases[] = {{"RH", 0x3}, {"NR", 0x80}, {"", 0}, {"E", 0x40}, {"rO", 0x400}, {"CsT", 0xB00}};
    for (const Case& c : cases) EXPECT_EQ(none.STRING2DW(c.letters), c.bits) << c.letters;
    // Bits turn back into letters in a fixed order, so 0x400 reads "Or", not the "rO" that was
    // parsed. The bits produced by N and E show no letters at all.
    EXPECT_EQ(none.DW2STRING(0x400), "Or");
    EXPECT_EQ(none.DW2STRING(0x80 | 0x40), "");
}

TEST_F(Files, AttributesFollowTheFile) {
    const paths::Path f = tmp.path("prog/a.dbf");
    ASSERT_TRUE(writeFile(f, "x"));
    // A fresh writable file reports 0x80, the same value STRING2DW gives for "N".
    EXPECT_EQ(FILEATTRIBUTES(f).DWATTRIBUTES, 0x80u);
    ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    FILEATTRIBUTES ro(f);
    EXPECT_EQ(ro.CATTRIBUTES, "R");
    EXPECT_TRUE(ro.CLEARRO());
    EXPECT_EQ(ro.DWATTRIBUTES, 0x80u);
    // stat checks that CLEARRO changed the owner write bit on disk, not only the object's cached
    // bits.
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(ro.FASET("R"));
    EXPECT_EQ(FILEATTRIBUTES(f).CATTRIBUTES, "R");
    // FACLEARRO finds the file through a differently cased path and returns true once it has
    // cleared the flag.
    EXPECT_TRUE(FACLEARRO(tmp.path("PROG/A.DBF")));  // found whatever the case
    EXPECT_EQ(FILEATTRIBUTES(f).CATTRIBUTES, "");

    ASSERT_TRUE(writeFile(tmp.path("prog/.hidden"), "x"));
    EXPECT_EQ(FILEATTRIBUTES(tmp.path("prog/.hidden")).CATTRIBUTES, "H");
    EXPECT_EQ(FILEATTRIBUTES(tmp.path("prog")).CATTRIBUTES, "D");
    fs::create_symlink(f.fs(), tmp.path("prog/link").fs());
    // A symbolic link reports the letters of the 0x400 bit, not the attributes of the file it
    // points to.
    EXPECT_EQ(FILEATTRIBUTES(tmp.path("prog/link")).CATTRIBUTES, "Or");
}

TEST_F(Files, DeleteTablesAndFiles) {
    const paths::Path dir = tmp.path("prog");
    // Table, index and memo share one base in mixed case. The text file and OTHER.CDX must survive
    // the table delete.
    for (const char* n : {"krvrefmat.dbf", "KRVREFMAT.CDX", "krvrefmat.fpt", "krvrefmat.txt", "OTHER.CDX"})
        ASSERT_TRUE(writeFile(dir / n, "x"));
    ::chmod((dir / "krvrefmat.dbf").c_str(), 0444);
    // A backslash is a letter of a Linux name: "prog\KRVREFMAT.DBF" beside
    // the folder is a file of its own, and only it goes.
    const paths::Path lookalike(dir.native() + "\\KRVREFMAT.DBF");
    ASSERT_TRUE(writeFile(lookalike, "x"));
    EXPECT_TRUE(SFDELETE(lookalike));
    EXPECT_FALSE(fs::exists(lookalike.fs()));
    // Deleting the lookalike touched none of the five files inside the folder.
    EXPECT_EQ(listing(dir).size(), 5u);
    EXPECT_TRUE(SFDELETE(dir / "KRVREFMAT.DBF"));  // found whatever the case
    // The read-only table went together with its index and memo, while files with another base or
    // extension stayed.
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"OTHER.CDX", "krvrefmat.txt"}));
    EXPECT_TRUE(SFDELETE(dir / "KRVREFMAT.DBF"));  // gone already

    ASSERT_TRUE(writeFile(dir / "USERS.DBF", "x"));
    EXPECT_TRUE(SFDELETE(dir / "users"));  // ".DBF" is added
    EXPECT_FALSE(fs::exists((dir / "USERS.DBF").fs()));

    // SFDELETEX removes only the named file, found whatever its case. A second call on a file
    // already gone still reports true.
    EXPECT_TRUE(SFDELETEX(dir / "KRVREFMAT.TXT"));
    EXPECT_TRUE(SFDELETEX(dir / "KRVREFMAT.TXT"));
    EXPECT_EQ(listing(dir), (std::vector<std::string>{"OTHER.CDX"}));
}

TEST_F(Files, CopyTablesWithTheirIndexes) {
    const paths::Path src = tmp.path("prog/src"), dst = tmp.path("prog/bak");
    fs::create_directories(dst.fs());
    // A missing source gives false and leaves the target folder empty.
    EXPECT_FALSE(SFCOPY(src / "KRVBMDESC.DBF", dst / "KRVBMDESC.DBF"));
    EXPECT_TRUE(listing(dst).empty());

    ASSERT_TRUE(writeFile(src / "krvbmdesc.dbf", "table"));
    ASSERT_TRUE(writeFile(src / "krvbmdesc.cdx", "index"));
    // An older target with a memo file that the source does not have.
    ASSERT_TRUE(writeFile(dst / "KRVBMDESC.DBF", "old table"));
    ASSERT_TRUE(writeFile(dst / "KRVBMDESC.FPT", "old memo"));
    EXPECT_TRUE(SFCOPY(src / "KRVBMDESC.DBF", dst / "KRVBMDESC.DBF"));
    // The index is copied along with the table, and the stale memo that the source lacks is
    // removed. Target names keep the case the target path was given in.
    EXPECT_EQ(listing(dst), (std::vector<std::string>{"KRVBMDESC.CDX", "KRVBMDESC.DBF"}));
    EXPECT_EQ(readFile(dst / "KRVBMDESC.DBF"), "table");
    EXPECT_EQ(readFile(dst / "KRVBMDESC.CDX"), "index");
    // Into a folder that does not exist: nothing, and false.
    EXPECT_FALSE(SFCOPY(src / "KRVBMDESC.DBF", tmp.path("prog/none/KRVBMDESC.DBF")));
}

TEST_F(Files, DeleteFilesRefusesAnythingOutsideTheProgramFolders) {
    const paths::Path data = paths::folders().GCDATADIR;
    const paths::Path outside = tmp.path("elsewhere");
    for (const char* n : {"a.txt", "B.TXT", "c.vqd"}) {
        ASSERT_TRUE(writeFile(data / n, "x"));
        ASSERT_TRUE(writeFile(outside / n, "x"));
    }
    fs::create_directories((data / "sub.txt").fs());
    fs::create_symlink(outside.fs(), (data / "link").fs());

    // An empty path, the root, a bare drive letter and an outside folder are all refused.
    EXPECT_FALSE(DELETEFILES(paths::Path()));
    EXPECT_FALSE(DELETEFILES(paths::Path("/")));
    EXPECT_FALSE(DELETEFILES(paths::Path("C")));
    EXPECT_FALSE(DELETEFILES(outside));
    EXPECT_FALSE(DELETEFILES(data / "link"));  // leads outside
    EXPECT_FALSE(DELETEFILES(data, "../elsewhere/*.*"));
    EXPECT_FALSE(DELETEFILES(data, std::vector<std::string>{"a.txt", "../elsewhere/c.vqd"}));
    EXPECT_FALSE(DELETEFILES(data, std::vector<std::string>{".."}));
    EXPECT_EQ(listing(outside), (std::vector<std::string>{"B.TXT", "a.txt", "c.vqd"}));
    // Five entries remain, so even the list whose first name was valid removed nothing.
    EXPECT_EQ(listing(data).size(), 5u);

    EXPECT_TRUE(DELETEFILES(data, "*.txt"));  // case-insensitive, files only
    // The folder named sub.txt survives the pattern, and the link is deleted as an entry of its
    // own.
    EXPECT_EQ(listing(data), (std::vector<std::string>{"c.vqd", "link", "sub.txt"}));
    EXPECT_EQ(listing(outside).size(), 3u);  // the link is gone, not what it led to

    // One missing name makes the whole list fail, and c.vqd is still there afterwards.
    EXPECT_FALSE(DELETEFILES(data, std::vector<std::string>{"missing.vqd", "c.vqd"}));
    EXPECT_TRUE(fs::exists((data / "c.vqd").fs()));
    EXPECT_TRUE(DELETEFILES(data, std::vector<std::string>{"c.vqd"}));
    EXPECT_TRUE(DELETEFILES(data, std::vector<std::string>{}));
    // The call with no pattern succeeds when only a folder remains and leaves that folder in
    // place.
    EXPECT_TRUE(DELETEFILES(data));  // only a folder is left: nothing to delete
    EXPECT_EQ(listing(data), (std::vector<std::string>{"sub.txt"}));
}

TEST_F(Files, ChangeToCdxCopiesStructureAndRecordsButNeverEmptiesItsSource) {
    const paths::Path dir = tmp.path("prog");
    const std::vector<dbf::FieldDef> fields = {{"YMADI", 'C', 30, 0}, {"YMFIAT", 'N', 11, 3}};
    const paths::Path source = dir / "old.dbf";
    ASSERT_TRUE(dbf::Table::create(source, fields));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(source, dbf::Share::Exclusive));
        for (const char* name : {"CORN", "BARLEY"}) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.put("YMADI", name));
            ASSERT_TRUE(t.putNumber("YMFIAT", 1.25));
        }
    }
    // Cuts YMADI at its first space so the fixed-width character field compares as a bare name. A
    // table that cannot be opened yields an empty list, so a missing target fails the comparison
    // instead of the test crashing.
    auto names = [](const paths::Path& path) {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly)) return out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.get("YMADI").substr(0, t.get("YMADI").find(' ')));
        return out;
    };
    const std::vector<std::string> both = {"CORN", "BARLEY"};

    CHANGETOCDX(source, dir / "NEW.DBF");
    EXPECT_EQ(names(dir / "NEW.DBF"), both);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir / "NEW.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        // field() counts from 1, so field(2) is YMFIAT, whose type and decimal count must carry
        // over.
        ASSERT_EQ(t.fieldCount(), 2);
        EXPECT_EQ(t.field(2).type, 'N');
        EXPECT_EQ(t.field(2).decimals, 3);
    }

    // A target that is the source itself, however it is spelled, must not
    // be created anew over the records it is about to take them from.
    for (const paths::Path& same : {source, dir / "OLD.DBF"}) {
        CHANGETOCDX(source, same);
        EXPECT_EQ(names(source), both) << same.native();
    }
}

TEST_F(Files, DeleteFilesFindsListedNamesWhateverTheirCase) {
    const paths::Path data = paths::folders().GCDATADIR;
    for (const char* n : {"krvrefmat.dbf", "KrvRefMat.Cdx", "keep.dbf"}) ASSERT_TRUE(writeFile(data / n, "x"));
    // Listed names are matched against the folder without case, and unlisted keep.dbf is left
    // alone.
    EXPECT_TRUE(DELETEFILES(data, std::vector<std::string>{"KRVREFMAT.DBF", "KRVREFMAT.CDX"}));
    EXPECT_EQ(listing(data), (std::vector<std::string>{"keep.dbf"}));
}

TEST_F(Files, ReportFilesAndTexts) {
    test::ScopedScriptedUi ui;
    const paths::Path report = tmp.path("prog/A.TXT");
    ASSERT_TRUE(writeFile(report, "old"));
    // Overwriting succeeds silently and records both the path and the text as the last report.
    EXPECT_TRUE(RFILEANDTEXT(nullptr, report, "new\r\ntext"));
    EXPECT_EQ(readFile(report), "new\r\ntext");
    EXPECT_EQ(lastReport().GCLASTREPORT, report);
    EXPECT_EQ(lastReport().GCLASTREPORTTEXT, "new\r\ntext");
    EXPECT_TRUE(ui->messages().empty());

    // Failing to create the file shows exactly one error, built from the shown path and the system
    // error text. The last report keeps its earlier path.
    EXPECT_FALSE(RFILEANDTEXT(nullptr, tmp.path("prog/none/B.TXT"), "x"));
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "Error...");
    EXPECT_EQ(ui->messages()[0].text, "Report file creation failed!\n\n" + paths::shown(tmp.path("prog/none/B.TXT")) +
                                          "\nError: " + std::strerror(ENOENT) + "\n\nTry again later...");
    EXPECT_EQ(ui->messages()[0].icon, ui::Icon::Error);
    EXPECT_EQ(lastReport().GCLASTREPORT, report);

    // WRITETEXT rewrites the existing file found without case. Its failure adds no message and
    // creates no file.
    EXPECT_TRUE(WRITETEXT(tmp.path("PROG/a.txt"), "again"));  // the existing file, whatever the case
    EXPECT_EQ(readFile(report), "again");
    EXPECT_FALSE(WRITETEXT(tmp.path("prog/none/B.TXT"), "x"));
    EXPECT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(listing(tmp.path("prog")), (std::vector<std::string>{"A.TXT"}));
}

TEST_F(Files, LastReportNamesTheFileThatWasWritten) {
    test::ScopedScriptedUi ui;
    // The data root must exist before a report can be written under it.
    fs::create_directories(paths::dataRoot().fs());
    ASSERT_TRUE(writeFile(tmp.path("prog/broiler.txt"), "old"));
    const struct {
        paths::Path given, written;
    } cases[] = {
        {tmp.path("PROG/Broiler.TXT"), tmp.path("prog/broiler.txt")},  // an existing file in another case
        // A report path as the Windows data root names it.
        {paths::Path("C:\\TARVO_LData\\R.TXT"), paths::join(paths::dataRoot(), "R.TXT")},
    };
    // GCLASTREPORT holds the path actually written, either the existing file's own spelling or the
    // Windows data-root path mapped under paths::dataRoot().
    for (const auto& c : cases) {
        ASSERT_TRUE(RFILEANDTEXT(nullptr, c.given, "report")) << c.given.native();
        EXPECT_EQ(lastReport().GCLASTREPORT, c.written);
        EXPECT_EQ(readFile(lastReport().GCLASTREPORT), "report");
    }
}

TEST_F(Files, Folders) {
    // ISDIR finds folders whatever their case. Empty, blank and file paths all give false.
    EXPECT_TRUE(ISDIR(tmp.path("prog")));
    EXPECT_TRUE(ISDIR(tmp.path("PROG")));
    EXPECT_FALSE(ISDIR(tmp.path("none")));
    EXPECT_FALSE(ISDIR(paths::Path()));
    EXPECT_FALSE(ISDIR(paths::Path("   ")));
    ASSERT_TRUE(writeFile(tmp.path("prog/f"), "x"));
    EXPECT_FALSE(ISDIR(tmp.path("prog/f")));

    // A bare drive letter or drive root counts as ready, an empty text does not, and a typed
    // folder is ready only when it exists.
    EXPECT_TRUE(ISDRIVEREADY("C"));
    EXPECT_TRUE(ISDRIVEREADY("d:\\"));
    EXPECT_FALSE(ISDRIVEREADY(""));
    EXPECT_TRUE(ISDRIVEREADY(tmp.path("prog").native()));  // a typed folder
    EXPECT_FALSE(ISDRIVEREADY(tmp.path("none").native()));

    // Each folder lookup resolves inside the temporary tree. GetFolderPath(99) and MYCOMMDOCQO
    // give an empty path.
    EXPECT_EQ(GETWINDOWSDIR(), paths::configFolder());
    EXPECT_TRUE(fs::is_directory(GETWINDOWSDIR().fs()));
    EXPECT_EQ(MYDOCUMENTQO(), tmp.path("Documents"));
    EXPECT_EQ(GetFolderPath(0), tmp.path("Desktop"));
    EXPECT_EQ(GetFolderPath(28), tmp.path("local"));
    EXPECT_EQ(CAPPDATAFOLDER(), tmp.path("common"));
    EXPECT_EQ(MYCOMMDOCQO(), paths::Path());
    EXPECT_EQ(GetFolderPath(99), paths::Path());
    EXPECT_EQ(GETPROGFOLDERPATH(), tmp.path("local/VirtualStore/Program Files/TARVO_Lun 2.7E"));

    // The current directory is shared by the whole process, so it is saved here and restored at
    // the end.
    const fs::path before = fs::current_path();
    fs::create_directories(tmp.path("prog/sub").fs());
    fs::current_path(tmp.path("prog/sub").fs());
    // KRVDEFAULTS leaves a directory inside the program folder alone but moves one outside it back
    // to the program folder.
    KRVDEFAULTS();  // inside the program folder: stays
    EXPECT_EQ(fs::current_path(), tmp.path("prog/sub").fs());
    fs::current_path(tmp.path("Documents").fs());
    KRVDEFAULTS();
    EXPECT_EQ(fs::current_path(), tmp.path("prog").fs());
    fs::current_path(before);
}

TEST_F(Files, OpenProblemFileParts) {
    // With no source set, every part is empty.
    EXPECT_EQ(PROBFILEDIR(), paths::Path());
    EXPECT_EQ(PROBFILENAME(), "");
    setProblemFileSource([] { return paths::Path("/home/u/Data/Broiler 1.VQD"); });
    // The directory, the name without its extension, and the directory joined with that name all
    // come from one source path.
    EXPECT_EQ(PROBFILEDIR(), paths::Path("/home/u/Data"));
    EXPECT_EQ(PROBFILENAME(), "Broiler 1");
    EXPECT_EQ(PROBFILEBASE(), paths::Path("/home/u/Data/Broiler 1"));
    // The name stays the file system's (UTF-8): a message takes it through paths::shown.
    setProblemFileSource([] { return paths::Path("/home/u/Data/G\u00fcl.VQD"); });
    EXPECT_EQ(PROBFILENAME(), "G\u00fcl");
}

TEST_F(Files, ProgramForPdfFiles) {
    // Nothing registered and no desktop answer.
    launcher::settings().mimeQuery = {"no-such-query-program"};
    // A query program that cannot run gives no application and an empty result.
    EXPECT_EQ(COMMPATHANDEXE(".pdf"), "");

    // The desktop's default application.
    const std::string viewer = test::helperPath("argv_recorder");
    ASSERT_TRUE(writeFile(tmp.path("local/applications/test-viewer.desktop"),
                          "[Desktop Action x]\nExec=/bin/false\n[Desktop Entry]\nName=V\nExec=\"" + viewer +
                              "\" %U\n"));
    launcher::settings().mimeQuery = {test::helperPath("print_first_arg"), "test-viewer.desktop"};
    // The program comes from the Exec line of the [Desktop Entry] group, unquoted and without %U.
    // The earlier [Desktop Action x] Exec is ignored.
    EXPECT_EQ(COMMPATHANDEXE(".pdf"), viewer);
    launcher::settings().mimeQuery = {test::helperPath("print_first_arg"), "../x.desktop"};
    // A desktop name that climbs out with "../" gives no program.
    EXPECT_EQ(COMMPATHANDEXE(".pdf"), "");

    // A command in the registry store comes first.
    CLASS_HKCR cr;
    cr.WORKING_SUBKEY(".pdf");
    ASSERT_EQ(cr.WRITESTRING("", "", "AcroExch.Document"), 0);
    cr.WORKING_SUBKEY("AcroExch.Document\\Shell\\Open\\Command");
    ASSERT_EQ(cr.WRITESTRING("", "", "\"/opt/acro/reader\" \"%1\""), 0);
    // The registry command is chosen even though the desktop query is still set.
    EXPECT_EQ(COMMPATHANDEXE(".pdf"), "/opt/acro/reader");
}

namespace {

// No calculator installed: the user hears which ones were looked for.
TEST(Calculator, NoneInstalledSaysWhichWereLookedFor) {
    // The recording launcher is installed for this scope and collects launches instead of running
    // them.
    test::ScopedScriptedUi ui;
    launcher::RecordingLauncher rec;
    launcher::ScopedLauncher installed(rec);
    launcher::settings().calculators = {{"no-such-calculator-1"}, {"no-such-calculator-2", "--x"}};
    EXPECT_FALSE(startCalculator());
    EXPECT_TRUE(rec.calls.empty());
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "Warning...");
    // Only the first word of each candidate is listed, joined by ", " after a "\r\n", so the "--x"
    // argument does not appear.
    EXPECT_EQ(ui->messages()[0].text,
              "No calculator could be started.\r\nInstall one of these programs: no-such-calculator-1, "
              "no-such-calculator-2");
    launcher::settings().calculators = {{"sh", "-c", "exit 0"}};
    // A working candidate starts, records one launch and adds no further message.
    EXPECT_TRUE(startCalculator());
    EXPECT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(ui->messages().size(), 1u);
    // This test has no fixture destructor, so it resets the launcher settings itself.
    launcher::resetSettings();
}

}  // namespace
