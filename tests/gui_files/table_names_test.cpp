// Names typed or chosen where a table must keep them (a problem file's
// name, a formula code) are taken whole or refused with one message: a
// letter the tables have no byte for is never kept as '?'.
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>

#include "dialogs/kod_gir_win.h"
#include "dialogs/small_dialogs.h"
#include "files_fixture.h"
#include "foundation/feed_codes.h"
#include "foundation/formula_codes.h"
#include "gui_dialogs/modal.h"
#include "platform/paths/paths.h"
#include "support/refused_edit.h"
#include "support/table_names.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

using TableNamesTest = FilesTest;

std::vector<std::string> namesIn(const paths::Path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder.fs())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// New with a typed file name and code; true when the dialog took them.
bool runNew(SSHELLWINDOW& shell, const QString& file, const QString& code) {
    auto taken = std::make_shared<bool>(true);
    onModal([=](QWidget* w) {
        auto* d = qobject_cast<YENIDOSYADLG*>(w);
        ASSERT_NE(d, nullptr);
        d->SLE_DADI->setText(file);
        d->SLE_KYKODU->setText(code);
        d->PBTAMAM();
        if (d->isVisible()) {
            *taken = false;
            d->PBIPTAL();
        }
    });
    shell.runCommand("YENIDOSYAGIR");
    return *taken;
}

TEST_F(TableNamesTest, NewTakesANameOrCodeWholeOrRefusesIt) {
    int n = 0;
    for (const TableName& name : kTableNames) {
        for (const bool asCode : {false, true}) {
            SCOPED_TRACE(std::string(name.typed) + (asCode ? " as the code" : " as the file name"));
            ui_->clear();
            const std::string plainCode = "C" + std::to_string(++n);
            const std::string plainFile = "feed " + std::to_string(n);
            const std::vector<std::string> before = namesIn(data_.dataFolder());
            const std::size_t codes = formulaCodes().GAFKODLIST.size();
            const bool taken = runNew(shell(), asCode ? QString::fromStdString(plainFile) : QString::fromUtf8(name.typed),
                                      asCode ? QString::fromUtf8(name.typed) : QString::fromStdString(plainCode));
            if (!name.kept) {
                EXPECT_FALSE(taken);
                EXPECT_EQ(texts(), std::vector<std::string>{
                                       *paths::tableNameRefusal(name.typed, asCode ? "code" : "file name")});
                EXPECT_EQ(namesIn(data_.dataFolder()), before);
                EXPECT_EQ(formulaCodes().GAFKODLIST.size(), codes);
                EXPECT_FALSE(feedCodeRegistered(plainCode));
                EXPECT_FALSE(problemOpen());
                continue;
            }
            EXPECT_TRUE(taken);
            EXPECT_TRUE(texts().empty());
            ASSERT_TRUE(problemOpen());
            if (asCode) {
                EXPECT_EQ(KODBUL(openProblemPath()), name.kept);
            } else {
                EXPECT_EQ(openProblemPath(), data_.problem(name.fileName));
                EXPECT_EQ(KODBUL(openProblemPath()), plainCode);
            }
            ASSERT_TRUE(shell::FILECLOSE(shell()));
        }
    }
}

// A name is one line. One cell pasted from a spreadsheet brings its own
// line end, which is not part of the name; a line break inside a name is
// refused whole with a word, nothing made.
TEST_F(TableNamesTest, NewDropsAPastedCellsLineEndAndRefusesABreakInside) {
    EXPECT_TRUE(runNew(shell(), "feed 9\n", "C9\r\n"));
    EXPECT_TRUE(texts().empty());
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(openProblemPath(), data_.problem("FEED 9.VQD"));
    EXPECT_EQ(KODBUL(openProblemPath()), "C9");
    ASSERT_TRUE(shell::FILECLOSE(shell()));
    struct Case {
        const char* file;
        const char* code;
        const char* what;
    };
    for (const Case& c : {Case{"feed\n10", "C10", "file name"}, Case{"feed 10", "C1\n0\n", "code"}}) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        const std::vector<std::string> before = namesIn(data_.dataFolder());
        const std::size_t codes = formulaCodes().GAFKODLIST.size();
        EXPECT_FALSE(runNew(shell(), c.file, c.code));
        EXPECT_EQ(texts(), std::vector<std::string>{*paths::tableNameRefusal("a\nb", c.what)});
        EXPECT_NE(texts().front().find("line break"), std::string::npos);
        EXPECT_FALSE(problemOpen());
        EXPECT_EQ(namesIn(data_.dataFolder()), before);
        EXPECT_EQ(formulaCodes().GAFKODLIST.size(), codes);
    }
}

TEST_F(TableNamesTest, SaveAsOfAProblemRefusesANameTheCodesCannotKeep) {
    ui_->file(data_.problem("BROILER_STARTER.VQD"));
    shell().runCommand("FILEOPEN");
    ASSERT_TRUE(problemOpen());
    for (const TableName& name : kTableNames) {
        SCOPED_TRACE(name.typed);
        ui_->clear();
        const paths::Path open = openProblemPath();
        const std::vector<std::string> before = namesIn(data_.dataFolder());
        ui_->file(data_.problem(name.typed));
        shell().runCommand("FKAYDET");
        if (!name.kept) {
            EXPECT_EQ(texts(), std::vector<std::string>{*paths::tableNameRefusal(name.typed, "file name")});
            EXPECT_EQ(namesIn(data_.dataFolder()), before);
            EXPECT_EQ(openProblemPath(), open);
            continue;
        }
        EXPECT_TRUE(texts().empty());
        EXPECT_EQ(status(), "The file was successfully saved as...");
        EXPECT_EQ(openProblemPath(), data_.problem(name.fileName));
    }
}

// The code cell of the code window, typed and pasted as the user does, with
// the program's real message boxes: a refused code leaves its cell blank and
// nothing is stored for it.
TEST_F(TableNamesTest, TheCodeWindowTakesACodeWholeOrRefusesIt) {
    for (const TableName& name : kTableNames) {
        for (const Entry how : {Entry::Typed, Entry::Pasted}) {
            SCOPED_TRACE(std::string(name.typed) + " " + entryName(how));
            KOD_GIR_WIN d(&shell(), true);
            ASSERT_FALSE(d.wasClosedAtOnce());
            d.show();
            const std::vector<CodeRow> rows = d.rows();
            const auto pig = std::find_if(rows.begin(), rows.end(),
                                          [](const CodeRow& r) { return r.file == "PIG_GROWER.VQD"; });
            ASSERT_NE(pig, rows.end());
            const int rec = static_cast<int>(pig - rows.begin()) + 1;
            const LeftCell left = enterAndLeave(*d.BROWSER, rec, 1, QString::fromUtf8(name.typed), Qt::Key_Return, how);
            ASSERT_TRUE(left.editorOpened);
            const std::string code = d.rows()[static_cast<std::size_t>(rec - 1)].code;
            d.PBTAMAM();
            if (!name.kept) {
                EXPECT_EQ(left.boxes, QStringList{gui::toQ(*paths::tableNameRefusal(name.typed, "entry"))});
                EXPECT_EQ(code, std::string(15, ' '));
                EXPECT_EQ(d.RESULT, 0);
                EXPECT_EQ(KODBUL(paths::Path("PIG_GROWER.VQD")), "");
                continue;
            }
            EXPECT_TRUE(left.boxes.isEmpty());
            EXPECT_EQ(d.RESULT, 1);
            EXPECT_EQ(KODBUL(paths::Path("PIG_GROWER.VQD")), name.kept);
            removeFeedCode(name.kept);
        }
    }
    EXPECT_TRUE(ui_->messages().empty());
}

// Problem files another program put in the data folder under names the
// codes cannot keep cannot take a code: the code window names them once as
// it opens instead of leaving them out without a word.
TEST_F(TableNamesTest, TheCodeWindowNamesFilesThatCannotTakeACode) {
    const paths::Path shipped = data_.problem("BROILER_STARTER.VQD");
    for (const TableName& name : kTableNames)
        fs::copy_file(shipped.fs(), data_.problem(std::string(name.typed) + ".VQD").fs());
    std::vector<std::string> files;
    onModal([&files](QWidget* w) {
        auto* d = qobject_cast<KOD_GIR_WIN*>(w);
        ASSERT_NE(d, nullptr);
        for (const CodeRow& r : d->rows()) files.push_back(r.file);
        d->PBIPTAL();
    });
    shell().runCommand("EXDOKODEKLE");
    ASSERT_EQ(texts().size(), 1u);
    const std::string said = texts()[0];
    std::vector<std::string> unkept;
    for (const TableName& name : kTableNames)
        if (!name.kept) unkept.push_back(std::string(name.typed) + ".VQD");
    // Named in folder order, each on a line of its own as a message shows it.
    for (const std::string& file : unkept) EXPECT_NE(said.find("\n" + paths::shown(file)), std::string::npos) << said;
    std::vector<std::string> inFolderOrder;
    for (const auto& e : fs::directory_iterator(data_.dataFolder().fs()))
        if (std::find(unkept.begin(), unkept.end(), e.path().filename().string()) != unkept.end())
            inFolderOrder.push_back(e.path().filename().string());
    EXPECT_EQ(said, unkeptProblemNamesText(inFolderOrder));
    // The file whose name the codes keep is listed as before.
    EXPECT_NE(std::find(files.begin(), files.end(), std::string("\xDEim\xFE" "ek \xFD\xF0\xFC.VQD")), files.end());
    EXPECT_EQ(files.size(), 4u);
}

}  // namespace
}  // namespace tarvo::test
