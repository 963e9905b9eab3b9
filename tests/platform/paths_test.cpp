#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include "platform/files/legacy_names.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/number_entry.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

TEST(Paths, ResolveFindsFilesCaseInsensitively) {
    const fs::path dir = fs::temp_directory_path() / "tarvo_paths_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "SysData");
    std::ofstream(dir / "SysData" / "krvrefmat.dbf") << "x";
    EXPECT_EQ(paths::resolve(paths::Path(dir / "sysdata" / "KRVREFMAT.DBF")).native(),
              (dir / "SysData" / "krvrefmat.dbf").string());
    // A backslash is a letter of a name: it parts nothing, and is matched
    // as itself.
    std::ofstream(dir / "SysData" / "a\\b.dbf") << "x";
    EXPECT_EQ(paths::resolve(paths::Path(dir.string() + "/SYSDATA/A\\B.DBF")).native(),
              (dir / "SysData" / "a\\b.dbf").string());
    EXPECT_EQ(paths::resolve(paths::Path(dir.string() + "\\SYSDATA\\KrvRefMat.dbf")).native(),
              dir.string() + "\\SYSDATA\\KrvRefMat.dbf");
    // Nothing matches: the path comes back unchanged.
    EXPECT_EQ(paths::resolve(paths::Path(dir / "none.dbf")).native(), (dir / "none.dbf").string());
    fs::remove_all(dir);
}

TEST(Paths, Join) {
    EXPECT_EQ(paths::join(paths::Path("/a/b/"), "c").native(), "/a/b/c");
    EXPECT_EQ(paths::join(paths::Path("/a/b"), "/c//d/").native(), "/a/b/c/d");
    EXPECT_EQ(paths::join(paths::Path("/a/b"), "").native(), "/a/b");
    EXPECT_EQ(paths::join(paths::Path("/"), "c").native(), "/c");
    // A name's backslashes are its letters.
    EXPECT_EQ(paths::join(paths::Path("/a/b"), "\\c\\d").native(), "/a/b/\\c\\d");
    EXPECT_EQ((paths::Path("/a\\") / "b").native(), "/a\\/b");
}

// Repeated separators, "." parts and a trailing separator make no other
// path; ".." stays, since the part before it may be a link.
TEST(Paths, OneFileHasOnePath) {
    const struct {
        const char* given;
        const char* native;
    } cases[] = {
        {"/a//b", "/a/b"},
        {"/a/b/", "/a/b"},
        {"//a///b//", "/a/b"},
        {"/a/./b/.", "/a/b"},
        {"./a", "a"},
        {"a/./", "a"},
        {"/", "/"},
        {"//", "/"},
        {"/.", "/"},
        {".", "."},
        {"./", "."},
        {"", ""},
        {"a/../b", "a/../b"},
        {"/a/b/..", "/a/b/.."},
        {"/a/.../b", "/a/.../b"},
        {"/data/.hidden/", "/data/.hidden"},
        {"/a/ /b/", "/a/ /b"},
        {"/a\\b\\", "/a\\b\\"},
        {"a\\\\b", "a\\\\b"},
        {"/home/\u015eim\u015fek //\u0130lkiz/./", "/home/\u015eim\u015fek /\u0130lkiz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(paths::Path(c.given).native(), c.native);
        EXPECT_EQ(paths::Path(std::string_view(c.given)).native(), c.native);
        EXPECT_EQ(paths::Path(std::string(c.given)).native(), c.native);
        if (*c.given) {
            EXPECT_EQ(paths::Path(fs::path(c.given)).native(), c.native);
        }
        // Taking it again changes nothing.
        EXPECT_EQ(paths::Path(paths::Path(c.given).native()).native(), c.native);
    }
    // The same file is the same key.
    EXPECT_EQ(paths::Path("/a//b/"), paths::Path("/a/b"));
    EXPECT_EQ(std::hash<paths::Path>()(paths::Path("/a/./b")), std::hash<paths::Path>()(paths::Path("/a/b")));
    EXPECT_EQ(paths::Path("/a/b/").name(), "b");
    EXPECT_EQ(paths::Path("/a/b/").parent(), paths::Path("/a"));
    EXPECT_EQ(paths::Path("/a/b/").withSuffix(".tmp").native(), "/a/b.tmp");
    EXPECT_EQ(paths::Path("/a/X.DBF").withName("Y.DBF/").native(), "/a/Y.DBF");
}

// A path typed the Windows way (a field, the settings, an old problem file)
// enters through one door; a Linux path passes it unchanged.
TEST(Paths, AWindowsPathEntersWithSlashesAndALinuxPathAsItIs) {
    test::TempFolders tmp;
    const std::string root = paths::dataRoot().native();
    const struct {
        const char* typed;
        std::string native;
    } cases[] = {
        {"C:\\TARVO_LData\\RMD_Yed", root + "/RMD_Yed"},
        {"c:/tarvo_ldata/RMD_Yed/", root + "/RMD_Yed"},
        {"C:\\TARVO_LData\\", root},
        {"c:\\tarvo_ldata", root},
        {"C:\\TARVO_LData\\Yedek\\\\a.DBF", root + "/Yedek/a.DBF"},
        {"C:\\TARVO_LDataX\\a", "C:/TARVO_LDataX/a"},
        {"D:\\Veri\\.\\a.VQD", "D:/Veri/a.VQD"},
        {"\\Veri\\a.VQD", "/Veri/a.VQD"},
        // Written the Linux way: every backslash stays a letter.
        {"/data/a\\b.VQD", "/data/a\\b.VQD"},
        {"/data//C:\\TARVO_LData\\x", "/data/C:\\TARVO_LData\\x"},
        {"a\\b.VQD", "a\\b.VQD"},
        {"C:", "C:"},
        {"1:\\x", "1:\\x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(paths::mapDataRoot(c.typed).native(), c.native) << c.typed;
}


TEST(Paths, ProgramFolderComesFromTheRegistry) {
    test::TempFolders tmp;
    EXPECT_EQ(registry::readProgramFolder().native(), "");  // not installed
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY("Software\\Pelvar_Int\\VQ7ESetings");
    ASSERT_EQ(reg.WRITESTRING("", "VQpath", tmp.path("prog").native() + " "), 0);
    EXPECT_EQ(registry::readProgramFolder().native(), tmp.path("prog").native());

    paths::setProgramFolders(tmp.path("prog"));
    EXPECT_EQ(paths::folders().GCPROGDIR.native(), tmp.path("prog").native());
    EXPECT_EQ(paths::folders().GCPROGDRIVE, "");
    EXPECT_EQ(paths::folders().GCSYSDATADIR.native(), tmp.path("Documents/TARVO_Lun27E SysData").native());
    EXPECT_EQ(paths::folders().GCDATADIR.native(), tmp.path("Documents/TARVO_Lun27E SysData/Data").native());

    // A store taken over from Windows holds the folder the Windows way; a
    // Linux folder's backslash is a letter of its name.
    ASSERT_EQ(reg.WRITESTRING("", "VQpath", "D:\\TARVO_Lun27E\\"), 0);
    EXPECT_EQ(registry::readProgramFolder().native(), "D:/TARVO_Lun27E");
    ASSERT_EQ(reg.WRITESTRING("", "VQpath", tmp.path("a\\b").native()), 0);
    EXPECT_EQ(registry::readProgramFolder(), tmp.path("a\\b"));
}

TEST(Paths, FoldersFollowOverridesAndReset) {
    {
        test::TempFolders tmp;
        EXPECT_EQ(paths::dataRoot().native(), tmp.path("TARVO_LData").native());
        EXPECT_EQ(paths::mapDataRoot("C:\\TARVO_LData\\RMD_Yed").native(), tmp.path("TARVO_LData/RMD_Yed").native());
        EXPECT_EQ(paths::mapDataRoot("c:\\tarvo_ldata").native(), tmp.path("TARVO_LData").native());
        EXPECT_EQ(paths::mapDataRoot("C:\\TARVO_LDataX\\a").native(), "C:/TARVO_LDataX/a");
        const paths::Path t = paths::makeTempFolder("x_");
        ASSERT_FALSE(t.empty());
        EXPECT_TRUE(fs::is_directory(t.fs()));
        EXPECT_TRUE(files::isInside(t, tmp.path("tmp")));
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        EXPECT_EQ(paths::dataRoot().native(), std::string(home) + "/TARVO_LData");
    }
    EXPECT_TRUE(paths::folders().GCPROGDIR.empty());
}

TEST(Paths, IsInside) {
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b", true},     {"/a/b", "/a/b/", true},   {"/a/bc", "/a/b", false},
        {"/a/b/../x", "/a/b", false}, {"/a", "/a/b", false},     {"", "/a", false},
        {"/a/./b/c", "/a/b", true},
    };
    for (const Case& c : cases) EXPECT_EQ(files::isInside(paths::Path(c.path), paths::Path(c.folder)), c.inside) << c.path;
}

// Inside is where the system finds a path: a link inside the folder that
// leads out of it is outside, whether or not its target is there yet, and
// a link from elsewhere into the folder is inside.
TEST(Paths, IsInsideFollowsLinksAsTheSystemDoes) {
    test::TempFolders tmp;
    const paths::Path folder = tmp.path("Veri \u015eube");
    const paths::Path elsewhere = tmp.path("Ba\u015fka");
    fs::create_directories((folder / "Alt").fs());
    fs::create_directories(elsewhere.fs());
    std::ofstream((folder / "A.DBF").fs()) << "a";
    std::ofstream((elsewhere / "B.DBF").fs()) << "b";
    fs::create_symlink("../Ba\u015fka/B.DBF", (folder / "out.DBF").fs());
    fs::create_symlink("../Ba\u015fka/YENI.DBF", (folder / "out-new.DBF").fs());  // not there yet
    fs::create_symlink("../Ba\u015fka", (folder / "outFolder").fs());
    fs::create_symlink("../Veri \u015eube/A.DBF", (elsewhere / "in.DBF").fs());
    fs::create_symlink("loop", (folder / "loop").fs());
    const struct {
        paths::Path path;
        bool inside;
    } cases[] = {
        {folder / "A.DBF", true},
        {folder / "Alt/../A.DBF", true},
        {folder / "Alt/YENI.DBF", true},
        {folder / "out.DBF", false},
        {folder / "out-new.DBF", false},
        {folder / "outFolder/YENI.DBF", false},
        {folder / "outFolder/../A.DBF", false},  // ".." from where the link points
        {elsewhere / "in.DBF", true},
        {folder / "loop", false},  // cannot be followed: cannot tell
    };
    for (const auto& c : cases) EXPECT_EQ(files::isInside(c.path, folder), c.inside) << c.path.native();
}

// ---------------------------------------------------------------------------
// Names at the file-system boundary: UTF-8 on the disk, 1254 in the tables.

namespace {

std::vector<std::string> namesIn(const paths::Path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder.fs())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(PathNames, TableNamesAndSystemNamesCrossBothWays) {
    struct Case {
        std::string table;  // 1254, as a table keeps it
        std::string disk;   // UTF-8, as the file system names it
    };
    const Case cases[] = {
        {"PLAIN.VQD", "PLAIN.VQD"},
        {"F\xDDN\xDDSHER.VQD", "F\u0130N\u0130SHER.VQD"},
        {"Yemler \xFCr\xFCn", "Yemler \u00fcr\u00fcn"},
        {"Masa\xFCst\xFC", "Masa\u00fcst\u00fc"},
        {"\xDE" "eker \xFD\xF0" "d\xFDr", "\u015eeker \u0131\u011fd\u0131r"},
        {"YEM\xDD \xC7\xD0.VQD", "YEM\u0130 \u00c7\u011e.VQD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disk);
        EXPECT_EQ(paths::fromTable(c.table), c.disk);
        EXPECT_EQ(paths::toTable(c.disk), c.table);
        EXPECT_EQ(paths::shown(c.disk), c.table);
        EXPECT_TRUE(paths::isUtf8(c.disk));
        // A raw 1254 name of an earlier build is 1254 already.
        EXPECT_EQ(paths::toTable(c.table), c.table);
        EXPECT_EQ(paths::decodedName(c.table), c.disk);
    }
    // A letter 1254 lacks cannot be kept in a table; a message shows '?'.
    EXPECT_EQ(paths::toTable("/tmp/\u0434/A.VQD"), std::nullopt);
    EXPECT_EQ(paths::shown("/tmp/\u0434/A.VQD"), "/tmp/?/A.VQD");
    // A path that joins UTF-8 folders and a raw 1254 name: each part as it is.
    const std::string mixed = "/home/g\u00fcl/F\xDDN\xDDSHER.VQD";
    EXPECT_EQ(paths::decodedName(mixed), "/home/g\u00fcl/F\u0130N\u0130SHER.VQD");
    EXPECT_EQ(paths::shown(mixed), "/home/g\xFCl/F\xDDN\xDDSHER.VQD");
    EXPECT_EQ(paths::toTable(mixed), "/home/g\xFCl/F\xDDN\xDDSHER.VQD");
    EXPECT_FALSE(paths::isUtf8("F\xDDN"));
    EXPECT_FALSE(paths::isUtf8("\xC0\xAF"));  // an overlong '/'
}

// A name a table must keep is refused whole when it holds a letter or sign
// 1254 lacks; Turkish and Western European letters are kept.
TEST(PathNames, ANameATableCannotKeepIsRefusedInOneMessage) {
    const std::pair<const char*, bool> cases[] = {
        {"\u043a\u04341", false},
        {"\u0434\u043e\u043c.VQD", false},
        {"yem \U0001F414", false},
        {"\u015eim\u015fek \u0131\u011f\u00fc", true},
        {"Cr\u00e8me br\u00fbl\u00e9e \u20ac5", true},
        {"", true},
    };
    for (const auto& [name, kept] : cases) {
        SCOPED_TRACE(name);
        const std::optional<std::string> refusal = paths::tableNameRefusal(name, "code");
        EXPECT_EQ(!refusal, kept);
        if (refusal) {
            EXPECT_EQ(*refusal,
                      "The code holds a letter or sign that the program's tables cannot keep: they keep Turkish "
                      "and Western European letters.\n\nPlease change this code...");
        }
    }
}

// A name is one cell: cells copied side by side from a spreadsheet come
// joined by a tab, which a name field would keep unseen inside the name.
// Refused whole in the number cells' words, wherever the tab stands; a
// line break keeps its own word, and a name without either is taken.
TEST(PathNames, ANameHoldingATabIsRefusedAsMoreThanOneCell) {
    const std::string oneCell =
        std::string(text::kMoreThanOneCellText) + "\n\nPlease change this animal type name...";
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"a\tb", oneCell},
        {"BROILER\t", oneCell},
        {"\tLAYER", oneCell},
        {"\u015eim\u015fek\t\u0131\u011f", oneCell},
        {"a\tb\nc", "The animal type name holds a line break: it is one line.\n\nPlease change this animal type "
                     "name..."},
        {"BROILER GROWER", std::nullopt},
    };
    for (const auto& [name, refusal] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        EXPECT_EQ(paths::tableNameRefusal(name, "animal type name"), refusal);
        EXPECT_EQ(paths::tableNameRefusal(name, "animal type name", 30), refusal);
    }
}

TEST(PathNames, TurkishUpperCaseOfNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"broiler finisher", "BRO\u0130LER F\u0130N\u0130SHER"},
        {"\u015feker \u0131\u011fd\u0131r", "\u015eEKER I\u011eDIR"},
        {"yemler \u00fcr\u00fcn \u00e7\u00f6p", "YEMLER \u00dcR\u00dcN \u00c7\u00d6P"},
        {"\u0434 feed", "\u0434 FEED"},  // kept as it is
        {"f\xFDn", "FIN"},                // a raw 1254 name is decoded first
    };
    for (const auto& [name, upper] : cases) {
        EXPECT_EQ(paths::upperTurkishName(name), upper) << name;
        EXPECT_TRUE(paths::isUtf8(paths::upperTurkishName(name)));
    }
}

TEST(PathNames, LookUpComparesTurkishCaseOnDecodedNames) {
    test::TempFolders tmp;
    const std::string root = tmp.path("t").native();
    const std::string folder = root + "/Masa\u00fcst\u00fc/Yemler \u00fcr\u00fcn";
    fs::create_directories(folder);
    fs::create_directories(root + "/\u0434");
    std::ofstream(folder + "/finisher.vqd") << "x";
    std::ofstream(folder + "/\u015eEKER I\u011eDIR.VQD") << "x";
    std::ofstream(root + "/\u0434/\u0434 feed.vqd") << "x";
    const std::pair<std::string, std::string> cases[] = {
        {root + "/MASA\u00dcST\u00dc/YEMLER \u00dcR\u00dcN/F\u0130N\u0130SHER.VQD", folder + "/finisher.vqd"},
        {root + "/masa\u00fcst\u00fc/yemler \u00fcr\u00fcn/FINISHER.VQD", folder + "/finisher.vqd"},
        {folder + "/\u015feker \u0131\u011fd\u0131r.vqd", folder + "/\u015eEKER I\u011eDIR.VQD"},
        {folder + "/\u015eeker i\u011fdir.VQD", folder + "/\u015eEKER I\u011eDIR.VQD"},
        {root + "/\u0434/\u0434 FEED.VQD", root + "/\u0434/\u0434 feed.vqd"},
        // A 1254 name handed over raw is found too.
        {folder + "/F\xDDN\xDDSHER.VQD", folder + "/finisher.vqd"},
    };
    for (const auto& [typed, found] : cases) EXPECT_EQ(paths::resolve(paths::Path(typed)).native(), found) << typed;
    // Other letters stay apart.
    EXPECT_EQ(paths::resolve(paths::Path(folder + "/SEKER IGDIR.VQD")).native(), folder + "/SEKER IGDIR.VQD");
}

// Files an earlier build wrote with raw 1254 bytes in their names take
// their UTF-8 names when the program meets them, but only the files the
// caller knows are its own: another program's Latin-1 name (not UTF-8
// either) and a folder stay as they are.
TEST(PathNames, RawNamesOfAnEarlierBuildAreRenamedToUtf8) {
    test::TempFolders tmp;
    const std::string folder = tmp.path("Data").native();
    fs::create_directories(folder);
    auto problem = [](const std::string& decoded) { return decoded.ends_with(".VQD"); };
    std::ofstream(folder + "/F\xDDN\xDDSHER.VQD") << "one";
    std::ofstream(folder + "/YEM\xDD \xC7\xD0.VQD") << "two";
    std::ofstream(folder + "/A\xFD.VQD") << "raw";
    std::ofstream(folder + "/A\u0131.VQD") << "taken";  // its UTF-8 name is taken: left alone
    std::ofstream(folder + "/r\xE9sum\xE9.doc") << "a letter";  // another program's Latin-1 name
    fs::create_directories(folder + "/Yedek \xFCr\xFCn.VQD");
    const files::LegacyNames got = files::adoptLegacyNames(paths::Path(folder), problem);
    EXPECT_EQ(got.renamed, 2);
    EXPECT_EQ(got.kept, std::vector<std::string>{"A\xFD.VQD"});
    EXPECT_EQ(namesIn(paths::Path(folder)),
              (std::vector<std::string>{"A\u0131.VQD", "A\xFD.VQD", "F\u0130N\u0130SHER.VQD", "YEM\u0130 \u00c7\u011e.VQD",
                                        "Yedek \xFCr\xFCn.VQD", "r\xE9sum\xE9.doc"}));
    EXPECT_EQ(test::readFile(paths::Path(folder + "/F\u0130N\u0130SHER.VQD")), "one");

    // A look-up finds a raw name under its decoded name and renames nothing;
    // the caller that knows the file is its own renames it.
    std::ofstream(folder + "/BRO\xDDLER.VQD") << "three";
    const paths::Path found = paths::resolve(paths::Path(folder + "/" + paths::fromTable("BRO\xDDLER.VQD")));
    EXPECT_EQ(found.native(), folder + "/BRO\xDDLER.VQD");
    EXPECT_EQ(paths::resolve(paths::Path(folder + "/R\u00c9SUM\u00c9.DOC")).native(), folder + "/r\xE9sum\xE9.doc");
    EXPECT_EQ(files::adoptLegacyName(found).native(), folder + "/BRO\u0130LER.VQD");
    EXPECT_EQ(test::readFile(paths::Path(folder + "/BRO\u0130LER.VQD")), "three");
    EXPECT_EQ(files::adoptLegacyName(paths::Path(folder + "/A\xFD.VQD")).native(), folder + "/A\xFD.VQD");  // name taken
    EXPECT_TRUE(fs::exists(folder + "/r\xE9sum\xE9.doc"));

    // A folder under such a name is found but keeps its name.
    std::ofstream(folder + "/Yedek \xFCr\xFCn.VQD/A.DBF") << "four";
    EXPECT_EQ(files::adoptLegacyNames(paths::Path(folder), problem).renamed, 0);
    EXPECT_EQ(paths::resolve(paths::Path(folder + "/YEDEK \u00dcR\u00dcN.vqd/a.dbf")).native(),
              folder + "/Yedek \xFCr\xFCn.VQD/A.DBF");
}

// A path is no text: it cannot become a std::string, nor be glued to one,
// so a message takes it only through shown().
template <class A, class B>
concept Gluable = requires(A a, B b) { a + b; };
static_assert(!std::is_convertible_v<paths::Path, std::string>);
static_assert(!std::is_convertible_v<std::string, paths::Path>);
static_assert(!Gluable<std::string, paths::Path> && !Gluable<paths::Path, std::string>);
static_assert(!Gluable<const char*, paths::Path> && !Gluable<paths::Path, const char*>);

TEST(Paths, APathJoinsAndIsShownInTheUsersLetters) {
    const paths::Path home("/home/\u015eim\u015fek \u0130lkiz \u0131\u015f\u0131k");
    const paths::Path file = home / "Data/F\u0130N\u0130SHER.VQD";
    EXPECT_EQ(file.native(), "/home/\u015eim\u015fek \u0130lkiz \u0131\u015f\u0131k/Data/F\u0130N\u0130SHER.VQD");
    EXPECT_EQ(file.name(), "F\u0130N\u0130SHER.VQD");
    EXPECT_EQ(file.parent(), home / "Data");
    EXPECT_EQ(paths::Path("/a").parent(), paths::Path("/"));
    EXPECT_TRUE(paths::Path("a").parent().empty());
    // 1254 text, which the box decodes back to the same letters.
    EXPECT_EQ(paths::shown(file), "/home/\xDEim\xFE" "ek \xDDlkiz \xFD\xFE\xFDk/Data/F\xDDN\xDDSHER.VQD");
    EXPECT_EQ(paths::shown(paths::Path("/tmp/\u0434")), "/tmp/?");
    // A name kept in a table becomes the path the file system knows.
    EXPECT_EQ(paths::fromTablePath("F\xDDN\xDDSHER.VQD"), paths::Path("F\u0130N\u0130SHER.VQD"));
}

// The parts of a path and the paths beside it: only the last part counts, a
// dot in a folder's name is no extension, and a leading dot starts no
// extension either.
TEST(Paths, APathsLastPartAndThePathsBesideIt) {
    struct Case {
        const char* path;
        const char* name;
        const char* parent;
        const char* extension;
        const char* stem;
        const char* withCdx;     // withExtension(".CDX")
        const char* bare;        // withExtension("")
        const char* withName;    // withName("X.DBF")
        const char* withSuffix;  // withSuffix(".tmp")
        bool absolute;
    };
    const Case cases[] = {
        {"/data/FEED.DBF", "FEED.DBF", "/data", ".DBF", "FEED", "/data/FEED.CDX", "/data/FEED", "/data/X.DBF",
         "/data/FEED.DBF.tmp", true},
        {"/data/archive.tar.gz", "archive.tar.gz", "/data", ".gz", "archive.tar", "/data/archive.tar.CDX",
         "/data/archive.tar", "/data/X.DBF", "/data/archive.tar.gz.tmp", true},
        {"/my.folder/README", "README", "/my.folder", "", "README", "/my.folder/README.CDX", "/my.folder/README",
         "/my.folder/X.DBF", "/my.folder/README.tmp", true},
        {"/data/.hidden", ".hidden", "/data", "", ".hidden", "/data/.hidden.CDX", "/data/.hidden", "/data/X.DBF",
         "/data/.hidden.tmp", true},
        {"/FEED.DBF", "FEED.DBF", "/", ".DBF", "FEED", "/FEED.CDX", "/FEED", "/X.DBF", "/FEED.DBF.tmp", true},
        {"FEED.DBF", "FEED.DBF", "", ".DBF", "FEED", "FEED.CDX", "FEED", "X.DBF", "FEED.DBF.tmp", false},
        {"Data/FEED.DBF", "FEED.DBF", "Data", ".DBF", "FEED", "Data/FEED.CDX", "Data/FEED", "Data/X.DBF",
         "Data/FEED.DBF.tmp", false},
        {"/home/g\u00fcl \u015eim\u015fek/F\u0130N\u0130SHER.VQD", "F\u0130N\u0130SHER.VQD", "/home/g\u00fcl \u015eim\u015fek",
         ".VQD", "F\u0130N\u0130SHER", "/home/g\u00fcl \u015eim\u015fek/F\u0130N\u0130SHER.CDX",
         "/home/g\u00fcl \u015eim\u015fek/F\u0130N\u0130SHER", "/home/g\u00fcl \u015eim\u015fek/X.DBF",
         "/home/g\u00fcl \u015eim\u015fek/F\u0130N\u0130SHER.VQD.tmp", true},
        // A backslash is a letter of a Linux name, not a separator.
        {"/data/a\\b.VQD", "a\\b.VQD", "/data", ".VQD", "a\\b", "/data/a\\b.CDX", "/data/a\\b", "/data/X.DBF",
         "/data/a\\b.VQD.tmp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const paths::Path p(c.path);
        EXPECT_EQ(p.native(), c.path);
        EXPECT_EQ(p.name(), c.name);
        EXPECT_EQ(p.parent().native(), c.parent);
        EXPECT_EQ(p.parent().empty(), *c.parent == '\0');
        EXPECT_EQ(p.extension(), c.extension);
        EXPECT_EQ(p.stem(), c.stem);
        EXPECT_EQ(p.stem() + p.extension(), p.name());
        EXPECT_EQ(p.withExtension(".CDX").native(), c.withCdx);
        EXPECT_EQ(p.withExtension("").native(), c.bare);
        EXPECT_EQ(p.withName("X.DBF").native(), c.withName);
        EXPECT_EQ(p.withSuffix(".tmp").native(), c.withSuffix);
        EXPECT_EQ(p.isAbsolute(), c.absolute);
        EXPECT_FALSE(p.empty());
        // The path itself does not change.
        EXPECT_EQ(p, paths::Path(c.path));
    }
    EXPECT_TRUE(paths::Path().empty());
    EXPECT_FALSE(paths::Path().isAbsolute());
    EXPECT_TRUE(paths::Path().parent().empty());
    EXPECT_EQ(paths::Path().name(), "");
}
