/*
 * Exercises the editor windows' Save and Save As against real files and a scripted UI. Before a
 * command runs, ui_ is given queued answers for the file dialog and the message boxes. The test
 * then checks the bytes on disk, the changed flag (LCHANGE), the window name (CFNAME) and title,
 * the status-bar notice, and every message shown. A disk-call hook and a while-up callback let
 * tests change the target file in the middle of a save, which covers races with other writers.
 * Looping tests clear the script on each pass and close their windows so later cases start alike.
 */
#include <QFontInfo>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <functional>

#include "editor_fixture.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"
#include "platform/gui/rich_text_io.h"

namespace tarvo::test {
namespace {

// Parses saved RTF bytes into a document and returns its plain text in the string form the tests
// compare with. A parse failure is reported with the first 40 bytes, but whatever text was read is
// still returned.
std::string rtfTextOf(const std::string& bytes) {
    QTextDocument doc;
    EXPECT_TRUE(gui::readRtf(bytes, doc)) << bytes.substr(0, 40);
    return gui::fromQ(doc.toPlainText());
}

// One row of the save table: the starting file, the command, the dialog's answer, and where and in
// what form the text must land.
struct SaveCase {
    const char* what;
    const char* opened;     // file the editor opened ("" for a new text)
    const char* command;    // RTFSAVE or RTFSAVEAS
    const char* typed;      // name typed in the save dialog ("" when no dialog)
    int filter;             // filter chosen: 1 "*.TXT", 2 "*.RTF"
    const char* written;    // file that must hold the text afterwards ("" for none)
    bool rtf;               // written as Rich Text
};

// The rows pin the naming rules. An opened file keeps its name and form. A typed .rtf extension in
// lower case gives RTF even under the text filter. A typed .doc keeps its name but is written as
// plain text even under the RTF filter. "page.html" gets the filter's .TXT appended.
const SaveCase kSaves[] = {
    {"a new text: Save asks for a name", "", "RTFSAVE", "NEW.TXT", 1, "NEW.TXT", false},
    {"Save of a .txt opened in lower case", "notes.txt", "RTFSAVE", "", 1, "notes.txt", false},
    {"Save of a .rtf opened in lower case", "notes.rtf", "RTFSAVE", "", 1, "notes.rtf", true},
    {"Save As with the RTF filter and no extension", "", "RTFSAVEAS", "PLAIN", 2, "PLAIN.RTF", true},
    {"Save As .rtf in lower case with the text filter", "", "RTFSAVEAS", "low.rtf", 1, "low.rtf", true},
    {"Save As .doc is plain text under that name", "", "RTFSAVEAS", "letter.doc", 2, "letter.doc", false},
    {"Save As .html is no extension: the filter's is added", "", "RTFSAVEAS", "page.html", 1,
     "page.html.TXT", false},
};

TEST_F(EditorTest, SaveAndSaveAsChooseTheFileAndItsForm) {
    for (const SaveCase& c : kSaves) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        // The opened file is seeded with old contents in the form its extension names, so Save
        // must replace an existing file rather than create one.
        if (*c.opened) {
            const bool rtf = std::string(c.opened).ends_with("rtf");
            ASSERT_TRUE(writeFile(data(c.opened), rtf ? "{\\rtf1 old}" : "old"));
            ASSERT_TRUE(editors().RE_NEWEDITWINDOW(data(c.opened)));
        } else {
            editors().RE_FILENEW();
        }
        PADWIN* w = last();
        // Setting the text marks the editor changed, which a good save must clear.
        w->ODCRICHEDIT()->setPlainText(gui::toQ("Saved \xFE" "ekerli text"));  // s-cedilla
        // A file answer is queued only for rows where a dialog is expected, because an unused
        // answer would make scriptDone fail.
        if (*c.typed) ui_->file(data(c.typed), c.filter);
        EXPECT_TRUE(w->runCommand(c.command));
        const std::string bytes = readFile(data(c.written));
        if (c.rtf) {
            EXPECT_TRUE(bytes.starts_with("{\\rtf1"));
            EXPECT_EQ(rtfTextOf(bytes), "Saved \xFE" "ekerli text");
            // Text without a font of its own is written in the report font.
            const std::string face = gui::fromQ(QFontInfo(CREATEFONT(14, 14)).family());
            EXPECT_NE(bytes.find(" " + face + ";}"), std::string::npos) << bytes.substr(0, 200);
        } else {
            EXPECT_EQ(bytes, "Saved \xFE" "ekerli text");
        }
        // After a good save, the flag is clear, CFNAME holds only the file name without its
        // folder, and the title shows that same name.
        EXPECT_FALSE(w->LCHANGE());
        EXPECT_EQ(w->CFNAME(), data(c.written).name());
        EXPECT_EQ(gui::fromQ(w->windowTitle()), w->CFNAME());
        EXPECT_TRUE(ui_->scriptDone());
        EXPECT_TRUE(ui_->messages().empty());
        closeEditor(w);
    }
}

TEST_F(EditorTest, TheStatusBarConfirmsAPlainTextSave) {
    ASSERT_TRUE(writeFile(data("a.txt"), "x"));
    editors().RE_NEWEDITWINDOW(data("a.txt"));
    EXPECT_TRUE(last()->RTFSAVE());
    EXPECT_EQ(shell_->statusBar()->currentMessage(), "File saved successfully!");
}

// "File saved successfully!" speaks of the text as it was saved: it goes
// when the text changes, another window comes in front, or a later save
// of it fails; it stays while the saved editor stays in front unchanged.
TEST_F(EditorTest, TheSavedNoticeGoesWhenItIsNoLongerSo) {
    // The failed-save case removes the whole reports folder, so each pass writes a.txt again
    // before opening it.
    const paths::Path file = folders_.path("reports/a.txt");
    const struct {
        const char* end;
        std::function<void(PADWIN&)> make;
    } ends[] = {
        {"typing after the save", [](PADWIN& w) { QTest::keyClicks(w.ODCRICHEDIT(), "more"); }},
        {"a new text in front", [this](PADWIN&) { editors().RE_FILENEW(); }},
        {"another editor brought forward",
         [this](PADWIN&) {
             // The first listed editor is one opened before w, so activating it puts another
             // window in front.
             PADWIN* other = editors().APADWINDOWS().front().data();
             shell_->mdiArea()->setActiveSubWindow(other);
         }},
        {"a later save that failed",
         [&file](PADWIN& w) {
             // With the folder gone, the next save of the open file cannot be written.
             std::filesystem::remove_all(file.parent().fs());
             EXPECT_FALSE(w.RTFSAVE());
         }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.end);
        ui_->clear();
        editors().RE_FILENEW();  // another editor, behind the saved one
        ASSERT_TRUE(writeFile(file, "x"));
        ASSERT_TRUE(editors().RE_NEWEDITWINDOW(file));
        PADWIN* w = last();
        ASSERT_TRUE(w->RTFSAVE());
        ASSERT_EQ(shell_->statusBar()->currentMessage(), "File saved successfully!");
        shell_->mdiArea()->setActiveSubWindow(w);  // in front again: still so
        EXPECT_EQ(shell_->statusBar()->currentMessage(), "File saved successfully!");
        e.make(*w);
        // Lets pending events run so the status bar reacts to the edit or focus change before it
        // is read.
        QApplication::processEvents();
        EXPECT_EQ(shell_->statusBar()->currentMessage(), "");
        // Clearing every flag lets CLOSEWINDOWSEXIST close all editors without asking, so nothing
        // is left queued for the next pass.
        for (const auto& open : editors().APADWINDOWS())
            if (open) open->LCHANGE(false);
        ASSERT_TRUE(shell_->CLOSEWINDOWSEXIST());
        QApplication::processEvents();
    }
}

// Save of a file opened outside the data folder writes back to that path and turns the editor's
// newline into CRLF. No copy appears under data().
TEST_F(EditorTest, ATextFromAnotherFolderIsSavedInPlace) {
    const paths::Path away = folders_.path("away/R.TXT");
    ASSERT_TRUE(writeFile(away, "old"));
    editors().RE_NEWEDITWINDOW(away);
    last()->ODCRICHEDIT()->setPlainText("line 1\nline 2");
    EXPECT_TRUE(last()->RTFSAVE());
    EXPECT_EQ(readFile(away), "line 1\r\nline 2");
    EXPECT_FALSE(std::filesystem::exists(data("R.TXT").fs()));
}

// Three saves of one new text: No at Overwrite?, then a cancelled dialog, then Yes. The first two
// must leave THERE.TXT, the changed flag and the Untitled1 name as they were.
TEST_F(EditorTest, OverwriteNoAndCancelledDialogsWriteNothingAndKeepTheFlag) {
    ASSERT_TRUE(writeFile(data("THERE.TXT"), "keep"));
    editors().RE_FILENEW();
    PADWIN* w = last();
    w->ODCRICHEDIT()->setPlainText("new");
    ui_->file(data("THERE.TXT"), 1);
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(w->RTFSAVE());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "THERE.TXT file exist!\n\nDo you want it to be overwritten?");
    EXPECT_EQ(ui_->messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);  // Enter keeps the file
    EXPECT_EQ(readFile(data("THERE.TXT")), "keep");
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(w->CFNAME(), "Untitled1");

    // A cancelled dialog counts as a failed save and the text stays unsaved.
    ui_->cancelFile();
    EXPECT_FALSE(w->RTFSAVE());
    EXPECT_TRUE(w->LCHANGE());

    ui_->file(data("THERE.TXT"), 1);
    ui_->answer(ui::Answer::Yes);
    // Save As asks Overwrite? as well, and Yes writes over the kept file.
    EXPECT_TRUE(w->RTFSAVEAS());
    EXPECT_EQ(readFile(data("THERE.TXT")), "new");
}

TEST_F(EditorTest, AFailedWriteSaysSoAndKeepsTheFlag) {
    editors().RE_FILENEW();
    PADWIN* w = last();
    w->ODCRICHEDIT()->setPlainText("text");
    // A folder that does not exist makes the write fail with ENOENT. The error message ends with
    // the shown path and that error's text.
    ui_->file(folders_.path("no/such/folder/X.TXT"), 1);
    EXPECT_FALSE(w->RTFSAVE());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Error...");
    EXPECT_EQ(ui_->messages()[0].text, "Report file creation failed!\n\n" +
                                           paths::shown(folders_.path("no/such/folder/X.TXT")) + "\nError: " +
                                           std::strerror(ENOENT));
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(w->CFNAME(), "Untitled1");
}

// One answer to the unsaved-text question at close, and what must follow: whether the window goes
// and whether KEPT.TXT appears.
struct CloseCase {
    ui::Answer answer;
    const char* typed;  // Save As answer for Yes ("" cancels the dialog)
    bool closes;
    bool written;
};

const CloseCase kCloses[] = {
    {ui::Answer::Yes, "KEPT.TXT", true, true},
    {ui::Answer::Yes, "", false, false},  // Yes, but no file: the text stays
    {ui::Answer::No, "", true, false},
    {ui::Answer::Cancel, "", false, false},
};

TEST_F(EditorTest, TheUnsavedTextQuestionDecidesTheClose) {
    for (const CloseCase& c : kCloses) {
        ui_->clear();
        // Removed on each pass so that exists() reflects only this pass's save.
        std::filesystem::remove(data("KEPT.TXT").fs());
        editors().RE_FILENEW();
        PADWIN* w = last();
        // A QPointer becomes null when the window is destroyed, which is how the test sees that
        // the close happened.
        QPointer<PADWIN> alive(w);
        w->ODCRICHEDIT()->setPlainText("changed");
        ui_->answer(c.answer);
        // Only Yes leads to the save dialog, so only then is a file answer or a cancel queued.
        if (c.answer == ui::Answer::Yes) {
            if (*c.typed)
                ui_->file(data(c.typed), 1);
            else
                ui_->cancelFile();
        }
        EXPECT_EQ(closeEditor(w), c.closes);
        EXPECT_EQ(alive.isNull(), c.closes);
        EXPECT_EQ(std::filesystem::exists(data("KEPT.TXT").fs()), c.written);
        EXPECT_TRUE(ui_->scriptDone());
        // A window that stayed must keep its text and flag. The flag is then cleared so the
        // cleanup close asks nothing.
        if (alive) {
            EXPECT_TRUE(alive->LCHANGE());
            EXPECT_EQ(text(alive), "changed");
            alive->LCHANGE(false);
            closeEditor(alive);
        }
    }
}

// The editor's Save and Save As take the one save road: a text saved
// elsewhere since the editor read it (or since the user agreed to write over
// it at Save As), however close to the save, is asked about with nothing
// held; No keeps the other's text on disk and this text in the editor, Yes
// writes this one.
TEST_F(EditorTest, ASaveOverATextChangedElsewhereIsAsked) {
    // When the other writer changes R.TXT: before the save starts, at the save's first disk write,
    // or while Save As shows its Overwrite? question.
    enum class When { SinceRead, WhileWriting, AfterTheOverwriteLook };
    const struct {
        const char* what;
        When when;
        ui::Answer answer;
    } cases[] = {
        {"Save, saved elsewhere since it was read: No", When::SinceRead, ui::Answer::No},
        {"Save, saved elsewhere since it was read: Yes", When::SinceRead, ui::Answer::Yes},
        {"Save, saved elsewhere while the new file is written: No", When::WhileWriting, ui::Answer::No},
        {"Save, saved elsewhere while the new file is written: Yes", When::WhileWriting, ui::Answer::Yes},
        {"Save As, saved elsewhere while Overwrite? is up: No", When::AfterTheOverwriteLook, ui::Answer::No},
        {"Save As, saved elsewhere while Overwrite? is up: Yes", When::AfterTheOverwriteLook, ui::Answer::Yes},
    };
    const paths::Path file = data("R.TXT");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        ASSERT_TRUE(writeFile(file, "MINE AS READ"));
        // Only the Save As cases start from a new text. The others open R.TXT so the editor has
        // read "MINE AS READ".
        const bool saveAs = c.when == When::AfterTheOverwriteLook;
        if (saveAs)
            editors().RE_FILENEW();
        else
            ASSERT_TRUE(editors().RE_NEWEDITWINDOW(file));
        PADWIN* w = last();
        w->ODCRICHEDIT()->setPlainText("OURS");
        auto theirs = [&] { ASSERT_TRUE(writeFile(file, "THEIRS")); };
        if (c.when == When::SinceRead) theirs();
        bool written = false;
        if (c.when == When::WhileWriting)
            files::setDiskCallHook([&](files::DiskCall call) {
                if (call == files::DiskCall::Write && !std::exchange(written, true)) theirs();
            });
        bool lockedAtAQuestion = false;
        // At every message shown, the test tries to take the save lock with no wait. Failing to
        // get it means the save was holding the lock while asking, which the test forbids. The
        // Overwrite? message is also where the other writer strikes in the Save As cases.
        ui_->whileUp([&](const ScriptedUi::Shown& shown) {
            if (files::SaveLock::take(file, 0).state() != files::SaveLock::State::Held) lockedAtAQuestion = true;
            if (shown.text.find("Do you want it to be overwritten?") != std::string::npos) theirs();
        });
        // Save As needs a file answer and Yes to Overwrite? before the changed-elsewhere question
        // receives c.answer.
        if (saveAs) {
            ui_->file(file);
            ui_->answer(ui::Answer::Yes);  // Overwrite?
        }
        ui_->answer(c.answer);
        const bool yes = c.answer == ui::Answer::Yes;
        // The save reports true only when this text was written, which happens only after Yes.
        EXPECT_EQ(saveAs ? w->RTFSAVEAS() : w->RTFSAVE(), yes);
        // The hooks are removed before the checks so the later saves in this pass run undisturbed.
        files::setDiskCallHook({});
        ui_->whileUp({});
        EXPECT_TRUE(ui_->scriptDone());
        EXPECT_FALSE(lockedAtAQuestion);
        ASSERT_FALSE(ui_->messages().empty());
        const ScriptedUi::Shown& asked = ui_->messages().back();
        EXPECT_EQ(asked.text.rfind("R.TXT has been changed by another program or computer", 0), 0u) << asked.text;
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(asked.defaultAnswer, ui::Answer::No);  // Enter keeps the other's text
        EXPECT_EQ(readFile(file), yes ? "OURS" : "THEIRS");
        EXPECT_EQ(w->LCHANGE(), !yes);
        EXPECT_EQ(text(w), "OURS");
        // A refused Save As keeps Untitled1, while a refused Save keeps R.TXT because the editor
        // opened it.
        EXPECT_EQ(w->CFNAME(), yes || !saveAs ? "R.TXT" : "Untitled1");
        if (yes) {
            // What this editor wrote is what it knows: the next Save asks nothing.
            ui_->clear();
            w->ODCRICHEDIT()->setPlainText("OURS AGAIN");
            EXPECT_TRUE(w->RTFSAVE());
            EXPECT_TRUE(ui_->messages().empty());
            EXPECT_EQ(readFile(file), "OURS AGAIN");
        } else if (!saveAs) {
            // Yes at the close's question, then No: the window stays with its text.
            ui_->clear();
            // The first Yes answers the close's save question, and the No answers the
            // changed-elsewhere question that follows.
            ui_->answer(ui::Answer::Yes);
            ui_->answer(ui::Answer::No);
            EXPECT_FALSE(closeEditor(w));
            EXPECT_EQ(text(w), "OURS");
            EXPECT_EQ(readFile(file), "THEIRS");
            EXPECT_TRUE(ui_->scriptDone());
        }
        // The flag is cleared so the final close needs no answers.
        w->LCHANGE(false);
        closeEditor(w);
    }
}

// A name free when Save As chose it is looked at again just before the
// rename: a file another program made there meanwhile is never written over.
TEST_F(EditorTest, SaveAsNeverWritesOverAFileMadeUnderAFreeNameMeanwhile) {
    const paths::Path file = data("FREE.TXT");
    editors().RE_FILENEW();
    PADWIN* w = last();
    w->ODCRICHEDIT()->setPlainText("OURS");
    bool made = false;
    // The first disk write creates FREE.TXT after the dialog found the name free. Save As must
    // then refuse, leave THEIRS on disk, and keep the text unsaved as Untitled1.
    files::setDiskCallHook([&](files::DiskCall call) {
        if (call == files::DiskCall::Write && !std::exchange(made, true)) ASSERT_TRUE(writeFile(file, "THEIRS"));
    });
    ui_->file(file);
    EXPECT_FALSE(w->RTFSAVEAS());
    files::setDiskCallHook({});
    EXPECT_EQ(readFile(file), "THEIRS");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("FREE.TXT has been made by another program or computer", 0), 0u)
        << ui_->messages()[0].text;
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(w->CFNAME(), "Untitled1");
}

}  // namespace
}  // namespace tarvo::test
