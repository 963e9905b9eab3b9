#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "dialogs/kod_gir_win.h"
#include "files_fixture.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/log/program_log.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

using CodeBoxTest = FilesTest;

// Types `code` into row `rec` of the code window as an accepted edit does.
void type(KOD_GIR_WIN& d, int rec, const std::string& code) {
    std::string text = code;
    ASSERT_TRUE(d.BROWSER->validateEdit(rec, 1, text));
    d.BROWSER->server()->put(rec, 1, text);
}

int recordOf(KOD_GIR_WIN& d, const std::string& file) {
    const auto rows = d.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].file == file) return static_cast<int>(i) + 1;
    return 0;
}

TEST_F(CodeBoxTest, ACodeGivenToAShippedProblemAppearsInTheBoxAndOpensIt) {
    // The shipped catalogue names no file of the data folder: its codes went
    // at the window's set-up.
    EXPECT_EQ(shell().OCB()->count(), 1);
    EXPECT_EQ(boxText(), "< Mixed feed codes >");

    onModal([this](QWidget* w) {
        auto* d = qobject_cast<KOD_GIR_WIN*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Code Entry to Externally Imported Formulas");
        std::vector<std::string> files;
        for (const CodeRow& r : d->rows()) files.push_back(r.file);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"BROILER_STARTER.VQD", "LAYING_HEN.VQD", "PIG_GROWER.VQD"}));
        type(*d, recordOf(*d, "PIG_GROWER.VQD"), "PG-1");
        // The same code again in this use, in another case: refused.
        const int hen = recordOf(*d, "LAYING_HEN.VQD");
        type(*d, hen, "pg-1");
        EXPECT_EQ(d->rows()[static_cast<std::size_t>(hen - 1)].code, std::string(15, ' '));
        d->PBTAMAM();
    });
    shell().runCommand("EXDOKODEKLE");
    EXPECT_EQ(texts(), std::vector<std::string>{"This mixed feed code is available!"});
    ASSERT_EQ(shell().OCB()->count(), 2);
    EXPECT_EQ(gui::fromQ(shell().OCB()->itemText(1)), "    1.- PG-1");
    EXPECT_EQ(boxText(), "< Mixed feed codes >");

    // Choosing it opens its file; the heading then puts the box back.
    emit shell().OCB()->activated(1);
    ASSERT_TRUE(problemOpen());
    EXPECT_TRUE(sameFile(openProblemPath(), data_.problem("PIG_GROWER.VQD")));
    EXPECT_EQ(boxText(), "    1.- PG-1");
    shell().OCB()->setCurrentIndex(0);
    emit shell().OCB()->activated(0);
    EXPECT_EQ(boxText(), "    1.- PG-1");
    // Choosing the open file again reloads nothing.
    model().GLYMCHANGED = true;
    emit shell().OCB()->activated(1);
    EXPECT_TRUE(model().GLYMCHANGED);

    // The view mode lists it, read-only; leaving it changes nothing.
    onModal([](QWidget* w) {
        auto* d = qobject_cast<KOD_GIR_WIN*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Registered Formula Codes and File Names");
        EXPECT_EQ(d->rows(), (std::vector<CodeRow>{{"PG-1", "PIG_GROWER.VQD"}}));
        EXPECT_FALSE(d->BROWSER->isEditable());
        d->PBIPTAL();
    });
    shell().runCommand("EXDOKODFILESHOW");
    EXPECT_EQ(boxText(), "    1.- PG-1");

    // Closing from the menu puts the box on its heading.
    ui_->answer(ui::Answer::No);
    shell().runCommand("FILECLOSE");
    EXPECT_EQ(boxText(), "< Mixed feed codes >");
}

// Cancel (Escape or the close box at the question) keeps the window open
// with the code typed; No leaves it without recording; Yes records.
TEST_F(CodeBoxTest, LeavingTheCodeWindowAsksWhetherToRecord) {
    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No, ui::Answer::Yes}) {
        ui_->clear();
        ui_->answer(answer);
        KOD_GIR_WIN d(&shell(), true);
        ASSERT_FALSE(d.wasClosedAtOnce());
        d.show();
        const int rec = recordOf(d, "BROILER_STARTER.VQD");
        type(d, rec, "BR");
        d.PBIPTAL();
        EXPECT_EQ(texts(), std::vector<std::string>{"Code entered!\r\n\r\nWill you record?"});
        EXPECT_EQ(d.RESULT, answer == ui::Answer::Yes ? 1 : 0);
        EXPECT_EQ(KODBUL(paths::Path("BROILER_STARTER.VQD")), answer == ui::Answer::Yes ? "BR" : "");
        EXPECT_EQ(d.isVisible(), answer == ui::Answer::Cancel);
        if (answer == ui::Answer::Cancel) {
            EXPECT_TRUE(d.changed());
            EXPECT_EQ(d.rows()[static_cast<std::size_t>(rec - 1)].code.substr(0, 2), "BR");
        }
    }
    // Nothing typed: Ok stores nothing.
    KOD_GIR_WIN d(&shell(), true);
    d.PBTAMAM();
    EXPECT_EQ(d.RESULT, 0);
}

// A code refused in its cell as Ok is clicked (a quick click: the press
// commits the editor, the release clicks before the refusal is said) is
// said by Ok itself, and nothing is recorded: the window stays on the cell.
TEST_F(CodeBoxTest, OkSaysACodeRefusedAsItsCellWasLeftAndRecordsNothing) {
    for (const bool focusLeftFirst : {false, true}) {
        SCOPED_TRACE(focusLeftFirst ? "focus left first" : "a quick click");
        ui_->clear();
        auto owned = std::make_unique<KOD_GIR_WIN>(&shell(), true);
        KOD_GIR_WIN& d = *owned;
        ASSERT_FALSE(d.wasClosedAtOnce());
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        gridtest::settle();
        ASSERT_TRUE(d.isActiveWindow());
        const int rec = recordOf(d, "BROILER_STARTER.VQD");
        ASSERT_GT(rec, 0);
        ASSERT_GT(recordOf(d, "PIG_GROWER.VQD"), 0);
        type(d, recordOf(d, "PIG_GROWER.VQD"), "PG");  // a change to record
        d.BROWSER->gotoRecord(rec);
        d.BROWSER->setCurrentColumn(1);
        d.BROWSER->setFocus();
        // A letter no table keeps.
        gridtest::typeText(*d.BROWSER, QString::fromUtf8("B\xE2\x9C\x93"));
        ASSERT_NE(gridtest::editor(*d.BROWSER), nullptr);
        if (focusLeftFirst) {
            d.OPBTAMAM->setFocus(Qt::MouseFocusReason);
            ASSERT_FALSE(d.BROWSER->isEditing());
            d.OPBTAMAM->click();
        } else {
            QTest::mouseClick(d.OPBTAMAM, Qt::LeftButton);
        }
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Error...");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.RESULT, 0);
        EXPECT_EQ(KODBUL(paths::Path("BROILER_STARTER.VQD")), "");
        EXPECT_EQ(KODBUL(paths::Path("PIG_GROWER.VQD")), "");
        EXPECT_EQ(d.BROWSER->currentRecNo(), rec);
        gridtest::settle();
        EXPECT_EQ(ui_->messages().size(), 1u);
        // Gone, and its going over, before the next window is activated.
        owned.reset();
        gridtest::settle();
    }
}

// A code whose file is not found stays in the box, marked; choosing it
// says which file is missing in which folder and asks, No by default,
// whether to remove the code. No keeps it; Yes removes it and logs it.
TEST_F(CodeBoxTest, ACodeWhoseFileIsMissingLeavesOnlyOnTheUsersWord) {
    ASSERT_TRUE(programlog::open(data_.folders().path("config")));
    ASSERT_TRUE(ADDFEEDKOD("HEN", "LAYING_HEN.VQD"));
    ASSERT_TRUE(ADDFEEDKOD("PIG", "PIG_GROWER.VQD"));
    shell::REFILLCB(shell());
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("PIG_GROWER.VQD"), "E"));
    fs::remove(data_.problem("LAYING_HEN.VQD").fs());
    const std::string missing = *problemFileMissingText(data_.problem("LAYING_HEN.VQD"));
    EXPECT_NE(missing.find(paths::shown(data_.dataFolder())), std::string::npos) << missing;
    ui_->answer(ui::Answer::No);
    emit shell().OCB()->activated(codeItemIndex(formulaCodes().GAFKODLIST, "HEN"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, missing + "\r\n\r\nRemove the formula code HEN? No keeps it, and it opens its "
                                                 "problem again once the file is back.");
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
    // The open problem stays open, the box back on its code; the code
    // chosen stays, marked.
    EXPECT_TRUE(sameFile(openProblemPath(), data_.problem("PIG_GROWER.VQD")));
    EXPECT_EQ(boxText(), "    2.- PIG");
    ASSERT_EQ(shell().OCB()->count(), 3);
    EXPECT_EQ(gui::fromQ(shell().OCB()->itemText(1)), "    1.- HEN   (file not found)");
    EXPECT_EQ(KODBUL(paths::Path("LAYING_HEN.VQD")), "HEN");

    ui_->clear();
    ui_->answer(ui::Answer::Yes);
    emit shell().OCB()->activated(1);
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_EQ(KODBUL(paths::Path("LAYING_HEN.VQD")), "");
    ASSERT_EQ(shell().OCB()->count(), 2);
    EXPECT_EQ(gui::fromQ(shell().OCB()->itemText(1)), "    1.- PIG");
    EXPECT_EQ(boxText(), "    1.- PIG");
    const std::string log = readFile(programlog::file());
    programlog::close();
    EXPECT_NE(log.find("formula code HEN removed at the user's word: its problem file LAYING_HEN.VQD was not found"),
              std::string::npos)
        << log;
}

// An entry marked when the box was filled whose file is back opens, and
// loses its mark.
TEST_F(CodeBoxTest, AMarkedCodeWhoseFileIsBackOpensAndLosesItsMark) {
    const paths::Path aside = data_.folders().path("PIG_GROWER.VQD");
    fs::rename(data_.problem("PIG_GROWER.VQD").fs(), aside.fs());
    ASSERT_TRUE(ADDFEEDKOD("PIG", "PIG_GROWER.VQD"));
    shell::REFILLCB(shell());
    EXPECT_EQ(gui::fromQ(shell().OCB()->itemText(1)), "    1.- PIG   (file not found)");
    fs::rename(aside.fs(), data_.problem("PIG_GROWER.VQD").fs());
    emit shell().OCB()->activated(1);
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(gui::fromQ(shell().OCB()->itemText(1)), "    1.- PIG");
    EXPECT_EQ(boxText(), "    1.- PIG");
}

TEST_F(CodeBoxTest, TheCodeWindowLooksRight) {
    KOD_GIR_WIN d(&shell(), true);
    d.show();
    QApplication::processEvents();
    const QString out = qEnvironmentVariable("TARVO_PICTURES");
    if (!out.isEmpty()) d.grab().save(out + "/kod_gir_win.png");
    EXPECT_GT(d.BROWSER->width(), 300);
}

}  // namespace
}  // namespace tarvo::test
