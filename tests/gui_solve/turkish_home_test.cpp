// A formulator whose home folder holds Turkish letters: new, save as, solve
// with the HTML report, backup. Every file and folder the program makes
// there has a UTF-8 name.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "dialogs/kyparmgir_win.h"
#include "dialogs/small_dialogs.h"
#include "foundation/feed_codes.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/reference_backup.h"
#include "foundation/sample_data.h"
#include "gui_dialogs/modal.h"
#include "platform/gui/qtext.h"
#include "shell/problem_files.h"
#include "solve_fixtures.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// HOME for the lifetime of the object.
class ScopedHome {
public:
    explicit ScopedHome(const paths::Path& home) {
        if (const char* h = std::getenv("HOME")) old_ = h, had_ = true;
        ::setenv("HOME", home.c_str(), 1);
    }
    ~ScopedHome() {
        if (had_) ::setenv("HOME", old_.c_str(), 1);
        else ::unsetenv("HOME");
    }

private:
    std::string old_;
    bool had_ = false;
};

// Confirms the report information dialog as soon as it shows.
void confirmNextDialog(QObject* parent) {
    auto* timer = new QTimer(parent);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        QWidget* w = QApplication::activeModalWidget();
        auto* ok = w ? w->findChild<QPushButton*>("PBTAMAM") : nullptr;
        if (!ok) return;
        timer->stop();
        ok->click();
    });
    timer->start(0);
}

TEST(TurkishHomeRoad, NewSaveAsSolveReportAndBackupLeaveOnlyUtf8Names) {
    test::SolveEnvironment env;
    const paths::Path home = env.tmp.path("g\u00fcl");
    fs::create_directories(home.fs());
    ScopedHome scopedHome(home);
    // The folders that follow HOME take their defaults.
    paths::folders().dataRoot = {};
    paths::folders().setupFolder = {};
    paths::folders().documents = home / "Belgeler";
    paths::folders().desktop = home / "Masa\u00fcst\u00fc";
    env.sys = paths::documentsFolder() / "TARVO_Lun27E SysData";
    paths::folders().GCSYSDATADIR = env.sys;
    paths::folders().GCDATADIR = env.sys / "Data";
    fs::create_directories((env.sys / "Data").fs());
    setReferenceFolderSource([&env] { return env.sys; });
    setProblemFileSource([] { return openProblemPath(); });
    const paths::Path source = paths::Path(TARVO_SOURCE_DIR) / "data";
    ASSERT_TRUE(installReferenceData(source, env.sys).ok);
    ASSERT_TRUE(installExampleProblems(source, env.sys, env.sys / "Data").ok);
    ASSERT_TRUE(FKODDFKONTROL());
    resetTableServers();

    shell::installProblemFiles();
    settingValues().GLVIEWHTML = true;
    reports::TextSolveReports reports(&KYPARMGIR_WIN::ask);
    installSolveReports(&reports);
    SSHELLWINDOW window(nullptr, SSHELLWINDOW::Formulation);
    window.show();

    // New from an animal type, in the data folder below the home folder.
    test::onModal([](QWidget* w) {
        auto* d = qobject_cast<YENIDOSYADLG*>(w);
        ASSERT_NE(d, nullptr);
        d->SLE_DADI->setText(QString::fromUtf8("\u015feker \u0131\u011fd\u0131r"));
        d->SLE_KYKODU->setText("SK1");
        d->CB_HTURU->setCurrentIndex(1);
        d->PBTAMAM();
    });
    window.runCommand("YENIDOSYAGIR");
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(openProblemPath(), env.sys / "Data" / "\u015eEKER I\u011eDIR.VQD");
    ASSERT_TRUE(shell::FILECLOSE(window));

    // A shipped example, saved as "Broiler finisher" on the desktop.
    const paths::Path desk = paths::desktopFolder() / "Yemler \u00fcr\u00fcn";
    fs::create_directories(desk.fs());
    env.ui->file(env.sys / "Data" / "BROILER_STARTER.VQD");
    window.runCommand("FILEOPEN");
    ASSERT_TRUE(problemOpen()) << (env.ui->messages().empty() ? std::string() : env.ui->messages().back().text);
    env.ui->file(desk / "Broiler finisher");
    window.runCommand("FKAYDET");
    const paths::Path saved = desk / "BRO\u0130LER F\u0130N\u0130SHER.VQD";
    ASSERT_EQ(openProblemPath(), saved);

    // Solve: the text report beside the problem, the HTML one in Html_Out.
    window.MI_ENADISABLE();
    QAction* formula = window.action("VQ_COZUM");
    ASSERT_TRUE(formula->isEnabled()) << model().GAYMNAMES.size() << " " << model().GABMNAMES.size() << " "
                                      << model().GAAMAT.size();
    confirmNextDialog(&window);
    formula->trigger();
    EXPECT_TRUE(fs::exists((desk / "BRO\u0130LER F\u0130N\u0130SHER.TXT").fs()));
    ASSERT_FALSE(env.desktop.calls.empty());
    const std::vector<std::string>& opened = env.desktop.calls.back();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(paths::Path(opened[1]).parent(), env.sys / "Html_Out");
    EXPECT_TRUE(fs::exists(opened[1]));

    // Backup of the reference tables to a folder of the home folder.
    fs::create_directories((home / "Yedek \u00e7\u00f6p").fs());
    EXPECT_EQ(backupReferenceTables(nullptr, home / "Yedek \u00e7\u00f6p"), BackupOutcome::Done);
    // The solve changed the problem; its save question names it in 1254.
    env.ui->answer(ui::Answer::Yes);
    ASSERT_TRUE(shell::FILECLOSE(window));
    ASSERT_EQ(env.ui->messages().size(), 1u);
    EXPECT_EQ(env.ui->messages()[0].text,
              "The data in the file BRO\xDDLER F\xDDN\xDDSHER.VQD has changed!\n\nDo you want to save?");
    env.ui->clear();
    window.hide();

    for (const auto& m : env.ui->messages()) ADD_FAILURE() << "unexpected message: " << m.text;
    int names = 0;
    for (const auto& e : fs::recursive_directory_iterator(home.fs())) {
        ++names;
        EXPECT_TRUE(paths::isUtf8(e.path().filename().string())) << e.path();
    }
    EXPECT_GT(names, 10);
    setReferenceFolderSource(nullptr);
}

}  // namespace
}  // namespace tarvo
