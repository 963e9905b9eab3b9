// One editor per file: whichever road shows a file in the report editor
// (Ctrl+T, the last report after a solve or a text list, Open, a drop),
// an editor already open on that file comes forward with its unsaved text
// instead of a second editor whose save would write over the first one's.
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <functional>

#include "editor_fixture.h"
#include "foundation/settings_store.h"
#include "platform/dbf/table.h"
#include "reports/text_lists.h"
#include "shell/report_commands.h"

namespace tarvo::test {
namespace {

class OneEditorPerFile : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        shell::registerReportCommands();
        settingValues().GLVIEWPAD = true;
        QApplication::setActiveWindow(shell_.get());
        QApplication::processEvents();
        report_ = data("HAFTA1.TXT");
        ASSERT_TRUE(RFILEANDTEXT(nullptr, report_, "FEED FORMULA\r\n"));
    }

    void drop(const paths::Path& file) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(gui::pathToQ(file))});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shell_.get(), &enter);
        QDropEvent event(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shell_.get(), &event);
    }
    // Ctrl+T where the focus rests, as the keyboard sends it.
    void ctrlT() {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : shell_.get(), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
    }
    std::size_t editorsOnReport() {
        std::size_t n = 0;
        for (const auto& e : editors().APADWINDOWS())
            if (e && e->CFNAME() == "HAFTA1.TXT") ++n;
        return n;
    }

    paths::Path report_;
};

// Each road opens the editor first and then again, with the report's
// editor behind a new text in between: the second open must bring it
// forward, whatever road opened it first.
TEST_F(OneEditorPerFile, EveryRoadBringsTheOpenEditorForwardWithItsText) {
    struct Road {
        const char* name;
        std::function<void()> open;
        bool tells;        // Open says the file is open already
        bool opensFirst;   // tried as the first open too
    };
    const paths::Path link = folders_.path("links/REPORT.TXT");
    std::filesystem::create_directories(link.parent().fs());
    std::filesystem::create_symlink(report_.fs(), link.fs());
    const Road roads[] = {
        {"Ctrl+T", [this] { ctrlT(); }, false, true},
        {"the last report after Feed Formula or a text list", [this] { shell_->route("REPORTPAD"); }, false, true},
        {"File > Open",
         [this] {
             ui_->file(report_);
             shell_->route("RE_FILEOPEN");
         },
         true, true},
        {"File > Open, the name typed in other letters",
         [this] {
             ui_->file(data("hafta1.txt"));
             shell_->route("RE_FILEOPEN");
         },
         true, false},
        {"a drop", [this] { drop(report_); }, false, true},
        {"a drop of a link to the file", [this, link] { drop(link); }, false, false},
    };
    for (const Road& first : roads) {
        if (!first.opensFirst) continue;
        for (const Road& second : roads) {
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            first.open();
            ASSERT_EQ(editorsOnReport(), 1u);
            PADWIN* opened = last();
            QTest::keyClicks(opened->ODCRICHEDIT(), "AAAONE");
            ASSERT_TRUE(opened->LCHANGE());
            shell_->route("RE_FILENEW");  // another editor in front
            ASSERT_NE(shell_->mdiArea()->activeSubWindow(), opened);
            ui_->clear();

            second.open();
            EXPECT_EQ(editorsOnReport(), 1u);
            EXPECT_EQ(editors().APADWINDOWS().size(), 2u);
            EXPECT_EQ(shell_->mdiArea()->subWindowList().size(), 2);
            EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), opened);
            EXPECT_TRUE(opened->isVisible());
            EXPECT_TRUE(text(opened).find("AAAONE") != std::string::npos) << text(opened);
            EXPECT_TRUE(opened->LCHANGE());
            if (second.tells) {
                ASSERT_EQ(ui_->messages().size(), 1u);
                EXPECT_EQ(ui_->messages()[0].text, "This file is currently open...");
            } else {
                EXPECT_TRUE(ui_->messages().empty());
            }

            // One question on the way out, and its Yes keeps what was typed.
            ui_->clear();
            ui_->answer(ui::Answer::Yes);
            EXPECT_TRUE(shell_->CLOSEWINDOWSEXIST());
            QApplication::processEvents();
            EXPECT_TRUE(ui_->scriptDone());
            EXPECT_EQ(ui_->messages().size(), 1u);
            EXPECT_TRUE(readFile(report_).find("AAAONE") != std::string::npos);
            ASSERT_TRUE(RFILEANDTEXT(nullptr, report_, "FEED FORMULA\r\n"));
        }
    }
}

// Ctrl+T again and again on an unchanged report stacks nothing: the one
// editor stays, and the limit of ten is never reached.
TEST_F(OneEditorPerFile, CtrlTAgainStacksNoCopies) {
    ctrlT();
    ASSERT_EQ(editorsOnReport(), 1u);
    PADWIN* opened = last();
    for (int i = 0; i < 12; ++i) ctrlT();
    EXPECT_EQ(editors().APADWINDOWS().size(), 1u);
    EXPECT_EQ(last(), opened);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_FALSE(opened->LCHANGE());
}

// The open editor that comes forward without unsaved text shows its file
// as it is now: a report written anew over it (a new solve, a text list
// again) is what it shows, still one editor.
TEST_F(OneEditorPerFile, AnUnchangedEditorComesForwardWithTheFileWrittenAnew) {
    shell_->route("REPORTPAD");
    PADWIN* opened = last();
    ASSERT_EQ(text(opened), "FEED FORMULA\n");
    ASSERT_TRUE(RFILEANDTEXT(nullptr, report_, "SECOND SOLVE\r\n"));
    shell_->route("REPORTPAD");
    EXPECT_EQ(editors().APADWINDOWS().size(), 1u);
    EXPECT_EQ(last(), opened);
    EXPECT_EQ(text(opened), "SECOND SOLVE\n");
    EXPECT_FALSE(opened->LCHANGE());
    // Its Save writes over the version it now shows, unasked.
    opened->ODCRICHEDIT()->setPlainText("EDITED");
    EXPECT_TRUE(opened->RTFSAVE());
    EXPECT_EQ(readFile(report_), "EDITED");
    EXPECT_TRUE(ui_->messages().empty());
}

// Save As cannot make a second editor of an open file: the two would
// write over each other's text.
TEST_F(OneEditorPerFile, SaveAsOntoAFileOpenInAnotherEditorIsRefused) {
    shell_->route("REPORTPAD");
    PADWIN* report = last();
    QTest::keyClicks(report->ODCRICHEDIT(), "AAAONE");
    shell_->route("RE_FILENEW");
    PADWIN* untitled = last();
    QTest::keyClicks(untitled->ODCRICHEDIT(), "BBBTWO");
    ui_->file(report_);
    EXPECT_FALSE(untitled->RTFSAVEAS());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "This file is currently open...");
    EXPECT_EQ(untitled->CFNAME(), "Untitled1");
    EXPECT_TRUE(untitled->LCHANGE());
    EXPECT_EQ(readFile(report_), "FEED FORMULA\r\n");
    EXPECT_TRUE(ui_->scriptDone());
}

// An editor shows its file as it is on disk, by every road, never the text
// kept when the report was written: a report written (and shown) by the
// report's viewer or a text list, edited and saved in its editor, which is
// then closed, shows the saved text when it is opened again, and its Save
// keeps that text too.
TEST_F(OneEditorPerFile, EveryRoadShowsTheFileAsItIsOnDiskAndItsSaveKeepsIt) {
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
    const paths::Path priceList = sys / reports::kTempFolder / reports::kPriceListFile;
    struct Written {
        const char* name;
        std::function<void()> write;  // writes the report and shows it in an editor
        paths::Path file;
    };
    const Written written[] = {
        {"the report's viewer after Report Information's tick",
         [this] {
             ASSERT_TRUE(RFILEANDTEXT(nullptr, report_, "FEED FORMULA\r\n"));
             shell_->route("CURRENTVIEWER");
         },
         report_},
        {"a text list", [this] { shell_->route("HMFIATLIST"); }, priceList},
    };
    for (const Written& w : written) {
        struct Road {
            const char* name;
            std::function<void()> open;
        };
        const Road roads[] = {
            {"Ctrl+T", [this] { ctrlT(); }},
            {"the last report in the editor", [this] { shell_->route("REPORTPAD"); }},
            {"File > Open",
             [this, &w] {
                 ui_->file(w.file);
                 shell_->route("RE_FILEOPEN");
             }},
            {"a drop", [this, &w] { drop(w.file); }},
        };
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(w.name) + ", saved, closed, then " + road.name);
            ui_->clear();
            w.write();
            ASSERT_EQ(editors().APADWINDOWS().size(), 1u);
            const std::string asWritten = readFile(w.file);
            QTest::keyClick(last()->ODCRICHEDIT(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(last()->ODCRICHEDIT(), "AAAONE");
            ui_->answer(ui::Answer::Yes);  // the editor's text saved as it closes
            ASSERT_TRUE(shell_->CLOSEWINDOWSEXIST());
            QApplication::processEvents();
            const std::string saved = readFile(w.file);
            ASSERT_NE(saved, asWritten);
            ASSERT_NE(saved.find("AAAONE"), std::string::npos);

            road.open();
            ASSERT_EQ(editors().APADWINDOWS().size(), 1u);
            PADWIN* opened = last();
            EXPECT_EQ(gui::plainTextToFile(opened->ODCRICHEDIT()->toPlainText()), saved);
            EXPECT_FALSE(opened->LCHANGE());
            QTest::keyClick(opened->ODCRICHEDIT(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(opened->ODCRICHEDIT(), " CCCTHREE");
            EXPECT_TRUE(opened->RTFSAVE());
            EXPECT_EQ(readFile(w.file), saved + " CCCTHREE");
            EXPECT_TRUE(ui_->scriptDone());
            EXPECT_TRUE(ui_->messages().size() == 1u && ui_->messages()[0].text.find("has changed") != std::string::npos);
            ASSERT_TRUE(shell_->CLOSEWINDOWSEXIST());
            QApplication::processEvents();
        }
    }
}

// Whether a text has a file is the editor's state, not its name: a text
// saved under the name Save proposes ("Untitled1") opens with its text, is
// saved in place, and is one editor with a Save As of another editor.
TEST_F(OneEditorPerFile, ATextSavedUnderAnUntitledNameIsAFileLikeAnyOther) {
    shell_->route("RE_FILENEW");
    PADWIN* made = last();
    QTest::keyClicks(made->ODCRICHEDIT(), "UUU111");
    ui_->acceptProposed();
    ASSERT_TRUE(made->RTFSAVE());
    const paths::Path saved = data("Untitled1.TXT");
    ASSERT_EQ(readFile(saved), "UUU111");
    ASSERT_TRUE(closeEditor(made));

    ui_->file(saved);
    shell_->route("RE_FILEOPEN");
    ASSERT_EQ(captions(), std::vector<std::string>{"Untitled1.TXT"});
    PADWIN* opened = last();
    EXPECT_EQ(text(opened), "UUU111");
    EXPECT_FALSE(opened->LCHANGE());
    // Its Save writes the file, asking no name.
    QTest::keyClick(opened->ODCRICHEDIT(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(opened->ODCRICHEDIT(), " more");
    EXPECT_TRUE(opened->RTFSAVE());
    EXPECT_EQ(readFile(saved), "UUU111 more");
    EXPECT_TRUE(ui_->messages().empty());

    // Opened again by any road, it is the one editor.
    drop(saved);
    ui_->file(saved);
    shell_->route("RE_FILEOPEN");
    EXPECT_EQ(captions(), std::vector<std::string>{"Untitled1.TXT"});

    // Another editor's Save As onto it is refused, its text kept.
    shell_->route("RE_FILENEW");
    PADWIN* other = last();
    QTest::keyClicks(other->ODCRICHEDIT(), "OTHER");
    ui_->clear();
    ui_->file(saved);
    EXPECT_FALSE(other->RTFSAVEAS());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "This file is currently open...");
    EXPECT_EQ(readFile(saved), "UUU111 more");
    EXPECT_TRUE(other->LCHANGE());
    EXPECT_EQ(captions().size(), 2u);
    EXPECT_TRUE(ui_->scriptDone());
}

}  // namespace
}  // namespace tarvo::test
