/*
 * Drives the text editors through the main window's routed commands and the scripted message and
 * file-dialog service of the EditorTest fixture. These include creating new texts and their
 * numbering, opening files by extension and content, dropping files, and opening the report file.
 * They also include closing all editors, the editor's merged menus and toolbar, Escape, writing
 * text lists, and starting the calculator and help. Messages accumulate in ui_ across commands
 * within a test until clear() is called, and scripted answers are used up in order.
 */
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "editor_fixture.h"
#include "platform/launcher/launcher.h"
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace tarvo::test {
namespace {

// At most ten editors open. The eleventh New shows an information message and opens nothing, but
// still advances the counter, so after one editor closes the next new text is Untitled12, not
// Untitled11.
TEST_F(EditorTest, TheEleventhNewIsRefusedButStillCounted) {
    for (int i = 0; i < 10; ++i) shell_->route("RE_FILENEW");
    ASSERT_EQ(captions().size(), 10u);
    EXPECT_EQ(captions().front(), "Untitled1");
    EXPECT_EQ(captions().back(), "Untitled10");
    EXPECT_TRUE(ui_->messages().empty());

    shell_->route("RE_FILENEW");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "You're pushing dynamic memory...");
    EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Information);
    EXPECT_EQ(captions().size(), 10u);

    ASSERT_TRUE(closeEditor(editor(0)));
    shell_->route("RE_FILENEW");
    EXPECT_EQ(captions().back(), "Untitled12");
}

// Closing an editor while another stays open keeps the counter at 2. Only when the list is empty
// does the next New start again at Untitled1.
TEST_F(EditorTest, NumberingRestartsOnlyWhenTheLastEditorCloses) {
    shell_->route("RE_FILENEW");
    shell_->route("RE_FILENEW");
    PADWIN* first = editor(0);
    PADWIN* second = editor(1);
    ASSERT_TRUE(closeEditor(first));
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled2"});
    EXPECT_EQ(editors().NUNTITLEDCOUNT(), 2);
    ASSERT_TRUE(closeEditor(second));
    EXPECT_TRUE(editors().APADWINDOWS().empty());
    shell_->route("RE_FILENEW");
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled1"});
}

// After 99 New calls the counter stands at 99. Closing one editor frees a slot without emptying
// the list, so the next New is named Untitled100, and clearing ui_ drops the refusal messages
// first.
TEST_F(EditorTest, TheHundredthNewTextIsUntitled100) {
    for (int i = 0; i < 99; ++i) editors().RE_FILENEW();  // ninety refused, all counted
    ui_->clear();
    closeEditor(editor(0));
    editors().RE_FILENEW();
    EXPECT_EQ(captions().back(), "Untitled100");
}

// message is tested with *c.message, so an empty string means no message is expected.
struct OpenCase {
    const char* what;
    const char* fileName;
    const char* content;
    bool opens;
    const char* message;  // "" for none
};

// The extension is matched regardless of case, as Notes.Rtf and empty.TXT show. A .doc file is
// refused by type and an empty text file by content. A file named like a new text opens as an
// ordinary file.
const OpenCase kOpenCases[] = {
    {"text file", "report.txt", "line one\r\nline two\r\n", true, ""},
    {"rich text with a mixed-case ending", "Notes.Rtf", "{\\rtf1\\ansi Hello {\\b bold}\\par}", true, ""},
    {"a .doc file", "letter.doc", "text", false, "letter.doc is not an TARVO_Lun 2.7E report file..."},
    {"an empty text file", "empty.TXT", "", false, "empty.TXT file cannot open..."},
    {"a real file named Untitled", "Untitled7.txt", "kept on disk", true, ""},
};

// Each file is written under "elsewhere/", and ui_->file scripts the file dialog's answer. Only
// the three opening cases add an editor, so editors 0, 1 and 2 hold report.txt, Notes.Rtf and
// Untitled7.txt. CRLF line ends come back as "\n", and no loaded editor counts as changed.
TEST_F(EditorTest, OpenChecksTheTypeAndTheContent) {
    for (const OpenCase& c : kOpenCases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        const paths::Path path = folders_.path(std::string("elsewhere/") + c.fileName);
        ASSERT_TRUE(writeFile(path, c.content));
        const std::size_t before = captions().size();
        ui_->file(path);
        shell_->route("RE_FILEOPEN");
        EXPECT_EQ(captions().size(), before + (c.opens ? 1 : 0));
        if (*c.message) {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].caption, "Error...");
            EXPECT_EQ(ui_->messages()[0].text, c.message);
        } else {
            EXPECT_TRUE(ui_->messages().empty());
        }
        if (c.opens) {
            EXPECT_EQ(last()->CFNAME(), c.fileName);
        }
    }
    // The loaded contents: plain text by lines, RTF without its codes, and
    // a file named like a new text is a file all the same.
    EXPECT_EQ(text(editor(0)), "line one\nline two\n");
    EXPECT_EQ(text(editor(1)), "Hello bold");
    EXPECT_EQ(text(editor(2)), "kept on disk");
    for (const auto& e : editors().APADWINDOWS()) EXPECT_FALSE(e->LCHANGE());
}

// Captions are compared exactly. The same name from another folder is refused with a warning, a
// name differing only in case opens, and a cancelled dialog returns false.
TEST_F(EditorTest, OpenRefusesACaptionAlreadyOpenComparedExactly) {
    ASSERT_TRUE(writeFile(folders_.path("a/R.TXT"), "one"));
    ASSERT_TRUE(writeFile(folders_.path("b/R.TXT"), "two"));
    ASSERT_TRUE(writeFile(folders_.path("b/r.txt"), "three"));
    ui_->file(folders_.path("a/R.TXT"));
    EXPECT_TRUE(editors().RE_FILEOPEN());
    ui_->file(folders_.path("b/R.TXT"));  // another folder, same name
    EXPECT_FALSE(editors().RE_FILEOPEN());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "This file is currently open...");
    ui_->file(folders_.path("b/r.txt"));  // differs in case only: not the same
    EXPECT_TRUE(editors().RE_FILEOPEN());
    ui_->cancelFile();
    EXPECT_FALSE(editors().RE_FILEOPEN());
    EXPECT_EQ(captions(), (std::vector<std::string>{"R.TXT", "r.txt"}));
}

// Each URL of the drop is handled in order. The .txt and .rtf files open, the .doc file is named
// in the only message, and the missing file adds neither an editor nor a message.
TEST_F(EditorTest, ADropOfThreeFilesOpensTheReportFilesAndNamesTheOther) {
    ASSERT_TRUE(writeFile(folders_.path("d/one.txt"), "1"));
    ASSERT_TRUE(writeFile(folders_.path("d/two.doc"), "2"));
    ASSERT_TRUE(writeFile(folders_.path("d/three.rtf"), "{\\rtf1 three}"));
    QMimeData mime;
    QList<QUrl> urls;
    for (const char* f : {"d/one.txt", "d/two.doc", "d/missing.txt", "d/three.rtf"})
        urls << QUrl::fromLocalFile(gui::pathToQ(folders_.path(f)));
    mime.setUrls(urls);
    // Entered first, as a real drag is: the drop goes to the entered target.
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shell_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(shell_.get(), &drop);
    EXPECT_EQ(captions(), (std::vector<std::string>{"one.txt", "three.rtf"}));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "two.doc is not an TARVO_Lun 2.7E report file...");
}

// The report's editor shows the file, changed by another program since
// the report was written, not the text kept when it was written.
TEST_F(EditorTest, ReportPadShowsTheReportFileAsItIsOnDisk) {
    // RFILEANDTEXT records the report file and its text, and the file is then overwritten.
    // REPORTPAD loads the file as it now is, and the editor starts unchanged.
    const paths::Path report = data("REPORT.TXT");
    ASSERT_TRUE(RFILEANDTEXT(nullptr, report, "REPORT LINE\r\n"));
    ASSERT_TRUE(writeFile(report, "changed on disk"));
    shell_->route("REPORTPAD");
    ASSERT_EQ(captions(), std::vector<std::string>{"REPORT.TXT"});
    EXPECT_EQ(text(last()), "changed on disk");
    EXPECT_FALSE(last()->LCHANGE());

    // Saving it writes the file but leaves the last report's text alone.
    last()->ODCRICHEDIT()->setPlainText("EDITED");
    EXPECT_TRUE(last()->RTFSAVE());
    EXPECT_EQ(readFile(report), "EDITED");
    EXPECT_EQ(lastReport().GCLASTREPORTTEXT, "REPORT LINE\r\n");
}

// With no report recorded, or with the recorded file gone, REPORTPAD falls back to a new text.
TEST_F(EditorTest, ReportPadWithoutAReportOpensANewText) {
    shell_->route("REPORTPAD");
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled1"});
    lastReport().GCLASTREPORT = data("GONE.TXT");  // deleted since
    shell_->route("REPORTPAD");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Untitled1", "Untitled2"}));
}

// Closing all editors asks each changed one; one kept at its question
// (Cancel, Escape, the box's close box) stops the close, and whatever
// closed the editors stops with it.
TEST_F(EditorTest, ClosingAllEditorsStopsAtAnEditorKeptAtItsQuestion) {
    // The changed Untitled1 asks with Yes, No and Cancel. Cancel makes CLOSEWINDOWSEXIST return
    // false, and both editors remain with Untitled1 active. Answering No closes every editor,
    // which empties the list, so numbering restarts.
    shell_->route("RE_FILENEW");
    shell_->route("RE_FILENEW");
    editor(0)->ODCRICHEDIT()->setPlainText("unsaved");
    ui_->answer(ui::Answer::Cancel);
    EXPECT_FALSE(shell_->CLOSEWINDOWSEXIST());
    QApplication::processEvents();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, " The text in the Untitled1 file has changed.\n\nDo you want to save?");
    EXPECT_EQ(ui_->messages()[0].buttons, ui::Buttons::YesNoCancel);
    // Enter saves the typed text; Escape and the close box cancel the close.
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::Yes);
    EXPECT_EQ(ui_->messages()[0].escapeAnswer, ui::Answer::Cancel);
    EXPECT_TRUE(ui_->scriptDone());
    // The kept editor and the one after it are back, the kept one in front.
    ASSERT_EQ(captions(), (std::vector<std::string>{"Untitled1", "Untitled2"}));
    EXPECT_TRUE(editor(0)->isVisible());
    EXPECT_TRUE(editor(1)->isVisible());
    EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), editor(0));
    EXPECT_EQ(text(editor(0)), "unsaved");

    ui_->answer(ui::Answer::No);
    EXPECT_TRUE(shell_->CLOSEWINDOWSEXIST());
    QApplication::processEvents();
    EXPECT_TRUE(editors().APADWINDOWS().empty());
    EXPECT_TRUE(ui_->scriptDone());
    shell_->route("RE_FILENEW");
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled1"});
}

// CLOSEALL from an editor closes the unchanged Untitled1 and keeps the cancelled Untitled2. The
// counter stays at 2 because the list is not empty.
TEST_F(EditorTest, CloseAllUnlistsOnlyTheEditorsThatClosed) {
    shell_->route("RE_FILENEW");
    shell_->route("RE_FILENEW");
    editor(1)->ODCRICHEDIT()->setPlainText("keep me");
    ui_->answer(ui::Answer::Cancel);
    editor(0)->runCommand("CLOSEALL");
    QApplication::processEvents();
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled2"});
    EXPECT_EQ(editors().NUNTITLEDCOUNT(), 2);
}

// The editor's menus replace the main window's. Arrange item 1 centres the text through the Edit
// menu, and File item 0 runs New on the main window, adding a second editor. Only toolbar actions
// that are not separators are collected, and only the editor's actions with both a name and a
// shortcut are counted.
TEST_F(EditorTest, TheEditorBringsItsMenusAndToolbarAndForwardsWhatItLacks) {
    shell_->route("RE_FILENEW");
    QApplication::processEvents();
    QStringList titles;
    for (QAction* a : shell_->menuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Tools", "&Help"}));
    QMenu* edit = shell_->menuBar()->actions()[1]->menu();
    QMenu* arrange = edit->findChild<QMenu*>("EDIT_ARRANGE");
    ASSERT_NE(arrange, nullptr);
    // An arrange item reaches the editor through the menus above it.
    QAction* centre = arrange->actions()[1];
    EXPECT_EQ(centre->objectName(), "EDIT_ARRANGE_CENTER");
    centre->trigger();
    EXPECT_EQ(last()->ODCRICHEDIT()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // New from the editor's File menu runs on the main window.
    QMenu* file = shell_->menuBar()->actions()[0]->menu();
    file->actions()[0]->trigger();
    EXPECT_EQ(captions().size(), 2u);

    QToolBar* bar = last()->childToolBar();
    ASSERT_NE(bar, nullptr);
    QStringList tips;
    for (QAction* a : bar->actions())
        if (!a->isSeparator()) tips << a->toolTip();
    EXPECT_EQ(tips, (QStringList{"Exit", "Create a new file and open", "Open an existing file", "Close", "Save",
                                 "Save as", "Print", "Font setings", "Cut", "Copy", "Paste", "Lean left",
                                 "Center", "Lean right", "Calculator", "Help index"}));
    // F3 is the editor's own key; F1, F2 and F4 stay the main window's,
    // which runs the same commands.
    QStringList keys;
    for (QAction* a : last()->actions())
        if (!a->shortcut().isEmpty() && !a->objectName().isEmpty()) keys << a->objectName() + "=" + a->shortcut().toString();
    EXPECT_EQ(keys, QStringList{"RE_CONTEXTHELP=F3"});
    // The context menu keeps its own texts.
    QMenu* context = last()->ODCRICHEDIT()->contextMenu();
    EXPECT_EQ(context->actions()[1]->statusTip(), "Copy to clpboard");
}

// Escape on the changed editor asks once, and Cancel keeps it changed. Escape on the unchanged
// editor closes it after events are processed, without adding a second message.
TEST_F(EditorTest, EscapeClosesAnUnchangedEditorAndAsksForAChangedOne) {
    shell_->route("RE_FILENEW");
    shell_->route("RE_FILENEW");
    PADWIN* changed = editor(1);
    changed->ODCRICHEDIT()->setPlainText("x");
    ui_->answer(ui::Answer::Cancel);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(changed->ODCRICHEDIT(), &esc);
    EXPECT_EQ(captions().size(), 2u);
    EXPECT_TRUE(changed->LCHANGE());
    QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor(0)->ODCRICHEDIT(), &esc2);
    QApplication::processEvents();
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled2"});
    EXPECT_EQ(ui_->messages().size(), 1u);
}

// The price list is built from a reference table created here with one row, code 4. It is written
// into Temp_Data under SysData and opened in an editor whose text, converted back with
// plainTextToFile, matches the written bytes.
TEST_F(EditorTest, TheTextListsWriteIntoTheWorkFolderAndOpenInTheEditor) {
    // The price list from a reference matrix made here; "Temp_Data" is made.
    const paths::Path sys = folders_.path("SysData");
    std::filesystem::create_directories(sys.fs());
    {
        dbf::Table t;
        ASSERT_TRUE(dbf::Table::create(paths::join(sys, "KRVREFMAT.DBF"),
                                       {{"KOD", 'N', 5, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0}}));
        ASSERT_TRUE(t.open(paths::join(sys, "KRVREFMAT.DBF")));
        t.append();
        t.putNumber("KOD", 4);
        t.put("YM_ADI", "ARPA");
        t.put("FIATI", "      0.900");
        t.commit();
    }
    shell_->route("HMFIATLIST");
    const paths::Path list = sys / "Temp_Data" / "Yem_Maddesi_Fiyat_Listesi.TXT";
    const std::string written = readFile(list);
    EXPECT_NE(written.find("  4  ARPA"), std::string::npos);
    ASSERT_EQ(captions(), std::vector<std::string>{"Yem_Maddesi_Fiyat_Listesi.TXT"});
    EXPECT_EQ(gui::plainTextToFile(last()->ODCRICHEDIT()->toPlainText()), written);

    // The matrix list closes the open editor first.
    model().GAYMNAMES.make() = {"YM1", "YM2"};
    model().GABMNAMES.make() = {"PROTEIN", "ENERGY"};
    model().GAAMAT.make() = {{"     12.000", "      1.000"}, {"      2.000", "      3.000"}};
    tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>();
    shell_->MI_ENADISABLE();
    shell_->route("AMATREPORT");
    QApplication::processEvents();
    ASSERT_EQ(captions(), std::vector<std::string>{"Aktif_Matris_Muhteva_Raporu.TXT"});
    EXPECT_NE(text(last()).find("12.000"), std::string::npos);
}

// The recording launcher, installed for this scope, captures the program and arguments instead of
// starting them. After the settings are reset, context help shows a message containing "not
// available yet".
TEST_F(EditorTest, TheCalculatorAndHelpReachTheirPrograms) {
    launcher::RecordingLauncher rec;
    launcher::ScopedLauncher installed(rec);
    launcher::settings().calculators = {{"/bin/true", "calculator"}};
    shell_->route("RE_FILENEW");
    EXPECT_TRUE(shell_->route("WIN_HESMAK"));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"/bin/true", "calculator"}));
    launcher::resetSettings();
    EXPECT_TRUE(shell_->route("RE_CONTEXTHELP"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("not available yet"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::test
