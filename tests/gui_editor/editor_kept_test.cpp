// A report editor kept open at its save question stops whatever closed it:
// the left bar's items, the main window's close box, File > Close, New,
// Feed Formula, the text lists and the maintenance commands each close the
// windows first, and each stops where the user kept the editor, asking
// once. The editor stays with its text beside the problem, which stays
// open with its own changes unasked.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "dialogs/qt_ui_service.h"
#include "entry/bym_gir_win.h"
#include "foundation/problem_files.h"
#include "gui_dialogs/modal.h"
#include "refdata/rm_edit_window.h"
#include "reports/report_writer.h"
#include "shell/maintenance_commands.h"
#include "shell/nav_dialog.h"
#include "shell/outlook_bar.h"
#include "shell/padwin.h"
#include "shell/qorichedit.h"
#include "shell/report_commands.h"
#include "shell/report_editors.h"
#include "support/shell_window_fixture.h"

namespace tarvo::test {
namespace {

// How the user keeps the editor at its question.
enum class Keep { Escape, CancelButton, CloseBox };

// Leaves the real boxes shown while it lives: the first one the way given,
// any later one with No, as a user would who was asked again about a text
// already kept. A modal window that is no message box (the road went on)
// is closed and counted.
class BoxLeaver {
public:
    explicit BoxLeaver(Keep keep) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, keep] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == last_) return;
            last_ = w;
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                ++dialogs;
                w->close();
                return;
            }
            asked.append(box->text());
            if (asked.size() > 1) {
                if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
                else box->close();
                return;
            }
            switch (keep) {
                case Keep::Escape: {
                    QWidget* focused = QApplication::focusWidget();
                    pressKey(focused && box->isAncestorOf(focused) ? focused : box, Qt::Key_Escape);
                    break;
                }
                case Keep::CancelButton: box->button(QMessageBox::Cancel)->click(); break;
                case Keep::CloseBox: box->close(); break;
            }
        });
        timer_.start();
    }

    QStringList asked;
    int dialogs = 0;

private:
    QTimer timer_;
    QPointer<QWidget> last_;
};

class KeptEditor : public ShellWindowTest<entry::BYM_GIR_WIN> {
protected:
    void installWindows() override {
        entry::installIngredientWindow();
        shell::installReportEditor();
        shell::registerReportCommands();
        installSolveReports(&reports_);
        settingValues().GLVIEWPAD = true;
        // The report goes beside the open problem, as the program names it.
        setProblemFileSource([] { return openProblemPath(); });
        shell::registerMaintenanceDialog("TESTEDITOR", [this](SSHELLWINDOW&) -> QDialog* {
            ++maintenanceEditorsMade_;
            return nullptr;
        });
    }
    const char* openCommand() const override { return "YM_GIRIS"; }
    const char* windowClass() const override { return "BYM_GIR_WIN"; }
    void TearDown() override {
        for (const auto& e : editors().APADWINDOWS())
            if (e) e->LCHANGE(false);
        ShellWindowTest::TearDown();
        installSolveReports(nullptr);
        setProblemFileSource(nullptr);
        resetSettingValues();
        resetLastReport();
    }

    ReportEditors& editors() { return ReportEditors::of(*shell_); }
    PADWIN* editor() {
        const auto& list = editors().APADWINDOWS();
        return list.size() == 1 ? list.front().data() : nullptr;
    }
    OUTLOOKBARITEM* leftBarItem(const char* header, const char* item) {
        OUTLOOKBARHEADER* h = shell_->GETOBDLG()->ODCOOBAR()->GETHEADERFROMSYMBOL(header);
        return h ? h->GETITEMFROMSYMBOL(item) : nullptr;
    }

    reports::TextSolveReports reports_{[](ui::Owner) {
        return std::optional<ReportInformation>(ReportInformation{"1000.00", "TL", "Kg", "Acme", "Layer", "A. Y", 1});
    }};
    int maintenanceEditorsMade_ = 0;
};

TEST_F(KeptEditor, EveryRoadThatClosesTheWindowsFirstStopsAtAKeptEditor) {
    openWindow("LAYING_HEN.VQD");
    ASSERT_NE(window(), nullptr);
    // Feed Formula: the report opens in the editor, the default viewer.
    shell_->runCommand("VQ_COZUM");
    gridtest::settle();
    ASSERT_NE(editor(), nullptr);
    const std::string report = editor()->CFNAME();
    EXPECT_EQ(report, "LAYING_HEN.TXT");
    const int solves = model().GNSOLCOUNT;
    ASSERT_TRUE(problemChanged());  // the solve's results are not saved yet
    EXPECT_TRUE(ui_->messages().empty());

    const struct {
        const char* road;
        std::function<void()> run;
        std::function<bool()> stopped;  // what the road would have done did not happen
    } roads[] = {
        {"left bar, Feed Ingredients",
         [&] { shell_->GETOBDLG()->OLBITEMCLICKED(leftBarItem("AKTIF_PROBLEM_GIRISLERI", "YM_GIRIS")); },
         [&] { return shell_->GETDATAWINDOWS().empty(); }},
        {"main window's close box", [&] { shell_->close(); }, [&] { return shell_->isVisible(); }},
        {"File > Close", [&] { shell_->runCommand("FILECLOSE"); }, [&] { return problemOpen(); }},
        {"New", [&] { shell_->runCommand("YENIDOSYAGIR"); }, [] { return true; }},
        {"Feed Formula", [&] { shell_->runCommand("VQ_COZUM"); },
         [&] { return model().GNSOLCOUNT == solves; }},
        {"price list", [&] { shell_->runCommand("HMFIATLIST"); }, [] { return true; }},
        {"a maintenance editor", [&] { shell_->runCommand("TESTEDITOR"); },
         [&] { return maintenanceEditorsMade_ == 0; }},
        {"backup", [&] { shell::TUMDBF_YEDEKLE(*shell_); }, [] { return true; }},
    };
    gui::QtUiService boxes;
    for (const auto& road : roads) {
        for (Keep keep : {Keep::Escape, Keep::CancelButton, Keep::CloseBox}) {
            SCOPED_TRACE(std::string(road.road) + " / keep " + std::to_string(static_cast<int>(keep)));
            if (!editor()) shell_->route("REPORTPAD");
            PADWIN* kept = editor();
            ASSERT_NE(kept, nullptr);
            kept->ODCRICHEDIT()->setPlainText("typed over the report");
            {
                ui::ScopedService real(boxes);
                BoxLeaver leaver(keep);
                road.run();
                gridtest::settle();
                EXPECT_EQ(leaver.asked,
                          QStringList{gui::toQ(" The text in the " + report + " file has changed.\n\nDo you want to save?")});
                EXPECT_EQ(leaver.dialogs, 0);
            }
            EXPECT_TRUE(road.stopped());
            ASSERT_EQ(editor(), kept);
            EXPECT_TRUE(kept->isVisible());
            EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), kept);
            EXPECT_TRUE(kept->LCHANGE());
            EXPECT_EQ(kept->ODCRICHEDIT()->toPlainText(), "typed over the report");
            // Beside it the problem stays open with its changes, unasked.
            EXPECT_TRUE(problemOpen());
            EXPECT_TRUE(problemChanged());
            EXPECT_TRUE(ui_->messages().empty());
        }
    }
}

// The last report waits for the data windows to close: one kept open at its
// save question stays in front, and no editor is laid over its edits.
TEST_F(KeptEditor, TheLastReportStopsAtADataWindowKeptAtItsQuestion) {
    registerReferenceMatrixEditor();
    shell_->runCommand("RM_YAZIM");
    gridtest::settle();
    auto* matrix = qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"));
    ASSERT_NE(matrix, nullptr);
    ProgramGrid& grid = *matrix->browser();
    grid.gotoRecord(1);
    grid.setCurrentColumn(8);
    grid.setFocus();
    gridtest::typeText(grid, "5");
    if (QLineEdit* e = gridtest::editor(grid)) gridtest::key(e, Qt::Key_Return, "\r");
    gridtest::settle();
    ASSERT_TRUE(matrix->RMCHANGE());

    ui_->answer(ui::Answer::Cancel);
    shell_->runCommand("CURRENTVIEWER");  // In Editor/Viewer
    gridtest::settle();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("Do you want to save it?"), std::string::npos);
    EXPECT_TRUE(editors().APADWINDOWS().empty());
    EXPECT_EQ(shell_->GETDWINDOW("RM_EDIT_WINDOW"), matrix);
    EXPECT_TRUE(matrix->isVisible());
    EXPECT_TRUE(matrix->RMCHANGE());

    ui_->answer(ui::Answer::No);
    shell_->runCommand("CURRENTVIEWER");
    gridtest::settle();
    EXPECT_TRUE(shell_->GETDATAWINDOWS().empty());
    EXPECT_EQ(editors().APADWINDOWS().size(), 1u);
}

}  // namespace
}  // namespace tarvo::test
