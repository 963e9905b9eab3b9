// The program's entry: makes the application, installs the message service
// and the program's own start-up environment, and runs start-up.
#include <QApplication>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "classlib/calendar_dialog.h"
#include "dialogs/kyparmgir_win.h"
#include "entry/bamat_gir_win.h"
#include "entry/bbm_gir_win.h"
#include "entry/bbmo_gir_win.h"
#include "entry/bym_gir_win.h"
#include "entry/bym_grubu_win.h"
#include "entry/entry_window.h"
#include "equations/formulas_win.h"
#include "dialogs/qt_ui_service.h"
#include "platform/gui/images.h"
#include "platform/gui/notice_board.h"
#include "platform/gui/qtext.h"
#include "platform/gui/tooltips.h"
#include "platform/log/program_log.h"
#include "refdata/bm_edit_win.h"
#include "refdata/bm_haytur_wind.h"
#include "refdata/hay_tur_kod_wind.h"
#include "refdata/rm_edit_window.h"
#include "reports/report_writer.h"
#include "shell/app.h"
#include "shell/maintenance_commands.h"
#include "shell/problem_files.h"
#include "shell/real_environment.h"
#include "shell/report_commands.h"
#include "shell/report_editors.h"
#include "shell/shell_state.h"
#include "compact/ky_compact_win.h"
#include "twopane/two_pane_window.h"
#include "update/ftp_window.h"
#include "update/web_update.h"
#include "compact/ym_kombin_wind.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication takes the user's locale for everything. The system's
    // reasons for a failure (strerror) go into the program's own messages,
    // which are English 1254 text: in a Turkish locale they would come in
    // Turkish UTF-8 and show garbled, so they stay in the C locale's words.
    std::setlocale(LC_MESSAGES, "C");
    QApplication::setApplicationName("TARVO_Lun27E");
    // Every end of the program leaves its line in the log; a crash its stack.
    // A log that cannot be kept is said once, where no window is yet.
    if (std::string why; !tarvo::programlog::open(tarvo::paths::configFolder(), &why))
        std::cerr << "tarvo: " << why << "\n";
    tarvo::programlog::installEndWatch();
    // The program ends when start-up returns, not when its last window closes.
    QObject endGuard;
    tarvo::guardProgramEnd(endGuard);

    tarvo::gui::installToolTipRule();
    tarvo::gui::ignoreDesktopIconTheme();
    tarvo::gui::QtUiService messages;
    tarvo::ui::ScopedService installed(messages);
    // What a viewer says long after the report was handed to it waits for a
    // moment when the user is free.
    tarvo::gui::NoticeBoard lateNotices;

    // An interactive solve asks for the report information and writes its report.
    tarvo::reports::TextSolveReports reports(&tarvo::KYPARMGIR_WIN::ask);
    tarvo::installSolveReports(&reports);
    tarvo::shell::registerReportCommands();

    tarvo::shell::SettingsStorePosition positions;
    tarvo::shell::setScreenPositionStore(&positions);
    tarvo::shell::registerMaintenanceCommands();
    tarvo::registerReferenceMatrixEditor();
    tarvo::registerEquationEditors();
    tarvo::registerFtpWindow();
    tarvo::registerNutrientDefinitionEditor();
    tarvo::registerAnimalTypesEditor();
    tarvo::registerNutrientListsEditor();

    // The arguments are file names: their bytes are the file system's, as
    // given (QApplication has taken its own options out of argv).
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);

    tarvo::shell::installReportEditor();
    tarvo::shell::installProblemFiles();
    tarvo::entry::installMatrixWindow();
    tarvo::entry::installIngredientWindow();
    tarvo::entry::installNutrientWindow();
    tarvo::entry::installGroupWindow();
    tarvo::entry::installRatioWindow();
    tarvo::twopane::installTwoPaneWindows();
    tarvo::installCombinationWindow();
    tarvo::compact::installCompactWindow();
    tarvo::entry::EntryWindow::setProblemOpener(
        [](tarvo::SSHELLWINDOW& shell, const tarvo::paths::Path& path, const std::string& mode) {
            tarvo::shell::DOOPENFILE(shell, path, mode);
        });
    tarvo::installDateFieldCalendar();

    tarvo::shell::RealStartupEnvironment environment;
    tarvo::WebUpdateService updates;
    tarvo::QOAPP qoapp(environment, &updates);
    qoapp.START(tarvo::commandLineFile(arguments));
    tarvo::programlog::endedNormally(qoapp.endReason(), 0);
    return 0;
}
