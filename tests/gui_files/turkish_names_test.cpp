// Folders and problem names with Turkish letters (and one with a letter the
// Turkish code page lacks): every road reaches the same file, the names on
// the disk are UTF-8 and the file opens again.
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

#include "dialogs/small_dialogs.h"
#include "files_fixture.h"
#include "foundation/feed_codes.h"
#include "foundation/files.h"
#include "foundation/formula_codes.h"
#include "foundation/reference_backup.h"
#include "gui_dialogs/modal.h"
#include "platform/paths/paths.h"
#include "reports/report_writer.h"
#include "shell/app.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

class TurkishNamesTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        setProblemFileSource([] { return openProblemPath(); });
    }
    void TearDown() override {
        setProblemFileSource(nullptr);
        FilesTest::TearDown();
    }
    void runNew(const std::string& file, const std::string& code, int typeIndex) {
        onModal([=](QWidget* w) {
            auto* d = qobject_cast<YENIDOSYADLG*>(w);
            ASSERT_NE(d, nullptr);
            d->SLE_DADI->setText(QString::fromStdString(file));
            d->SLE_KYKODU->setText(gui::toQ(code));
            d->CB_HTURU->setCurrentIndex(typeIndex);
            d->PBTAMAM();
        });
        shell().runCommand("YENIDOSYAGIR");
    }
    paths::Path shipped() const { return data_.problem("BROILER_STARTER.VQD"); }
};

// Every name below `root`, folders and files.
std::vector<std::string> allNames(const paths::Path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root.fs())) out.push_back(e.path().filename().string());
    return out;
}

const char* const kFolders[] = {
    "plain",
    "Yemler \u00fcr\u00fcn",
    "Masa\u00fcst\u00fc/Yemler \u00fcr\u00fcn",
    "\u015eeker \u0131\u011fd\u0131r",
    "\u0434 folder",
};

TEST_F(TurkishNamesTest, EveryRoadReachesTheSameFileWhateverLettersTheFolderHolds) {
    const paths::Path root = data_.folders().path("g\u00fcl");
    int n = 0;
    for (const char* f : kFolders) {
        SCOPED_TRACE(f);
        ++n;
        const paths::Path folder = root / f;
        fs::create_directories(folder.fs());
        const paths::Path problem = folder / "BROILER_STARTER.VQD";
        fs::copy_file(shipped().fs(), problem.fs());

        // Open from the dialog's path.
        ui_->file(problem);
        shell().runCommand("FILEOPEN");
        ASSERT_TRUE(problemOpen());
        EXPECT_EQ(openProblemPath(), problem);
        EXPECT_EQ(caption(), "TARVO_Lun 2.7E - " + paths::shown(problem));
        ASSERT_TRUE(shell::FILECLOSE(shell()));

        // From the command line, typed in other letter cases.
        const std::string typed = root.native() + "/" + paths::upperTurkishName(f) + "/broiler_starter.vqd";
        const std::optional<paths::Path> argument = commandLineFile({"\"" + typed + "\""});
        ASSERT_TRUE(argument);
        ASSERT_TRUE(shell::DOOPENFILE(shell(), *argument, "E"));
        EXPECT_EQ(openProblemPath(), problem);

        // Save.
        model().GLPRMCHANGED = true;
        EXPECT_TRUE(shell::KAYDET(shell()));

        // Save as with a typed name: Turkish upper case, UTF-8 on the disk.
        const paths::Path saved = folder / "BRO\u0130LER F\u0130N\u0130SHER.VQD";
        ui_->file(folder / "broiler finisher");
        shell().runCommand("FKAYDET");
        EXPECT_EQ(status(), "The file was successfully saved as...");
        ASSERT_TRUE(fs::exists(saved.fs()));
        EXPECT_EQ(openProblemPath(), saved);
        // Save as onto itself, typed in small letters, is seen as such.
        ui_->file(folder / "broiler finisher.vqd");
        shell().runCommand("FKAYDET");
        EXPECT_EQ(status(), "Attempt to save open file onto itself...");

        // The report lies beside the problem and names it in its heading.
        const paths::Path report = reports::reportFilePath(PROBFILEBASE(), false);
        EXPECT_EQ(report, folder / "BRO\u0130LER F\u0130N\u0130SHER.TXT");
        EXPECT_TRUE(RFILEANDTEXT(nullptr, report, "report"));
        EXPECT_EQ(readFile(folder / "BRO\u0130LER F\u0130N\u0130SHER.TXT"), "report");
        EXPECT_EQ(reports::currentHeading().problemName, "BRO\xDDLER F\xDDN\xDDSHER");
        EXPECT_EQ(reports::currentHeading().problemFolder, paths::shown(folder));

        // It opens again.
        ASSERT_TRUE(shell::FILECLOSE(shell()));
        ui_->file(saved);
        shell().runCommand("FILEOPEN");
        EXPECT_EQ(openProblemPath(), saved);
        ASSERT_TRUE(shell::FILECLOSE(shell()));

        // A backup of the reference tables to the folder.
        fs::create_directories((folder / "Backup").fs());
        EXPECT_EQ(backupReferenceTables(nullptr, folder / "Backup"), BackupOutcome::Done);
        EXPECT_TRUE(fs::exists((folder / "Backup/KRVREFMAT.DBF").fs()));

        // New from an animal type in a data folder there.
        paths::folders().GCDATADIR = folder / "Data";
        fs::create_directories((paths::folders().GCDATADIR).fs());
        // The code made in the folder before stays while this one does not
        // hold its problem, marked in the box (one code's file not found
        // says nothing of the folder); here the user then takes it out, as
        // its file's name is made again below.
        shell::REFILLCB(shell());
        if (n > 1) {
            const std::string before = "FIN" + std::to_string(n - 1);
            EXPECT_TRUE(feedCodeRegistered(before));
            const int at = codeItemIndex(formulaCodes().GAFKODLIST, before);
            ASSERT_GT(at, 0);
            EXPECT_EQ(formulaCodes().GAFKODLIST[static_cast<std::size_t>(at)].file, CodeFile::NotFound);
            removeFeedCode(before);
            EXPECT_TRUE(ui_->messages().empty());
        }
        runNew("finisher", "FIN" + std::to_string(n), 1);
        ASSERT_TRUE(problemOpen());
        EXPECT_EQ(openProblemPath(), folder / "Data/F\u0130N\u0130SHER.VQD");
        EXPECT_EQ(caption(), "TARVO_Lun 2.7E - F\xDDN\xDDSHER.VQD");
        EXPECT_EQ(KODBUL(openProblemPath()), "FIN" + std::to_string(n));
        EXPECT_TRUE(boxText().ends_with("- FIN" + std::to_string(n))) << boxText();
        ASSERT_TRUE(shell::FILECLOSE(shell()));
        // ... and from the code box after that.
        shell::REFILLCB(shell());
        const int at = codeItemIndex(formulaCodes().GAFKODLIST, "FIN" + std::to_string(n));
        ASSERT_GT(at, 0);
        emit shell().OCB()->activated(at);
        EXPECT_EQ(openProblemPath(), folder / "Data/F\u0130N\u0130SHER.VQD");
        ASSERT_TRUE(shell::FILECLOSE(shell()));
        paths::folders().GCDATADIR = data_.dataFolder();
        resetTableServers();
    }
    for (const auto& m : ui_->messages()) ADD_FAILURE() << "unexpected message: " << m.text;
    for (const std::string& name : allNames(root)) EXPECT_TRUE(paths::isUtf8(name)) << name;
}

// A problem an earlier build saved with the 1254 byte of "İ" in its name is
// renamed to UTF-8 the first time the program meets it; its code keeps
// working.
TEST_F(TurkishNamesTest, RawNamesOfAnEarlierBuildAreRenamedAndKeepTheirCodes) {
    const paths::Path raw = data_.problem("F\xDDN\xDDSHER.VQD");
    const paths::Path utf8 = data_.problem("F\u0130N\u0130SHER.VQD");
    fs::copy_file(shipped().fs(), raw.fs());
    fs::copy_file(shipped().fs(), data_.problem("YEM\xDD \xC7\xD0.VQD").fs());
    ASSERT_TRUE(ADDFEEDKOD("FIN", "F\xDDN\xDDSHER.VQD"));
    shell::REFILLCB(shell());
    const int at = codeItemIndex(formulaCodes().GAFKODLIST, "FIN");
    ASSERT_GT(at, 0);

    // Through the code box.
    emit shell().OCB()->activated(at);
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(openProblemPath(), utf8);
    EXPECT_FALSE(fs::exists(raw.fs()));
    EXPECT_EQ(boxText(), codeItemText(at, "FIN"));
    ASSERT_TRUE(shell::FILECLOSE(shell()));

    // The open dialog lists the folder under UTF-8 names only.
    ui_->file(data_.problem("YEM\u0130 \u00c7\u011e.VQD"));
    shell().runCommand("FILEOPEN");
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(openProblemPath(), data_.problem("YEM\u0130 \u00c7\u011e.VQD"));
    for (const std::string& name : allNames(data_.dataFolder())) EXPECT_TRUE(paths::isUtf8(name)) << name;
    // The code stays with its file.
    EXPECT_EQ(KODBUL(utf8), "FIN");
    EXPECT_TRUE(ui_->messages().empty());
}

// The open command renames only the program's own raw names: another
// program's Latin-1 file in the data folder keeps its name. A raw problem
// name that cannot take its UTF-8 name (here that name is taken) is one the
// dialog cannot list, so the user hears which file and why before the
// dialog opens.
TEST_F(TurkishNamesTest, TheOpenCommandRenamesOnlyProblemsAndNamesThoseItCannot) {
    const paths::Path raw = data_.problem("YEM\xDD.VQD");
    const paths::Path letter = data_.problem("r\xE9sum\xE9.doc");
    fs::copy_file(shipped().fs(), raw.fs());
    fs::copy_file(shipped().fs(), data_.problem("YEM\u0130.VQD").fs());
    fs::copy_file(shipped().fs(), data_.problem("B\xDDR.VQD").fs());
    ASSERT_TRUE(writeFile(letter, "a letter"));
    ui_->cancelFile();
    shell().runCommand("FILEOPEN");
    EXPECT_FALSE(problemOpen());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, keptLegacyNamesText({"YEM\xDD.VQD"}));
    EXPECT_NE(ui_->messages()[0].text.find("\nYEM\xDD.VQD\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(raw.fs()));
    EXPECT_TRUE(fs::exists(data_.problem("B\u0130R.VQD").fs()));
    EXPECT_EQ(readFile(letter), "a letter");
    EXPECT_FALSE(fs::exists(data_.problem("r\u00e9sum\u00e9.doc").fs()));
}

// Messages are 1254 texts: a name from the disk is shown in its letters.
TEST_F(TurkishNamesTest, MessagesNameTheFileInItsLetters) {
    const paths::Path folder = data_.folders().path("Masa\u00fcst\u00fc");
    fs::create_directories(folder.fs());
    EXPECT_FALSE(shell::DOOPENFILE(shell(), folder / "\u015eEKER.VQD", "E"));
    EXPECT_FALSE(shell::DOOPENFILE(shell(), folder / "\u00d6RNEK.TXT", "E"));
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "\xDE" "EKER.VQD file could not find...\r\n\r\nFolder: " + paths::shown(folder) +
                               "\r\n\r\nIt may have been moved, renamed or deleted; or the folder is on a share or "
                               "a removable disk that is not connected now, and the folder seen here stands in its "
                               "place.",
                           "\xD6RNEK.TXT file is not a TARVO_Lun 2.7E data file..."}));
}

// A name whose letters the formula codes cannot keep is refused where it
// would be stored; a folder holding such letters is no problem.
TEST_F(TurkishNamesTest, ANewNameTheCodesCannotKeepIsRefused) {
    onModal([](QWidget* w) {
        auto* d = qobject_cast<YENIDOSYADLG*>(w);
        ASSERT_NE(d, nullptr);
        d->SLE_DADI->setText(QString::fromUtf8("\u0434 feed"));
        d->SLE_KYKODU->setText("D1");
        d->PBTAMAM();
        EXPECT_TRUE(d->isVisible());
        d->PBIPTAL();
    });
    shell().runCommand("YENIDOSYAGIR");
    EXPECT_EQ(texts(), std::vector<std::string>{*paths::tableNameRefusal("\u0434 feed", "file name")});
    EXPECT_FALSE(feedCodeRegistered("D1"));
    EXPECT_FALSE(problemOpen());
}

}  // namespace
}  // namespace tarvo::test
