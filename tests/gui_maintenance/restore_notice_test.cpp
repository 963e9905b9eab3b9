// Get From The Backup takes back the set the editors' recommended backup
// wrote, and says so when it is done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include "dialogs/path_field.h"
#include "foundation/backup_set.h"
#include "foundation/reference_backup.h"
#include "gui_dialogs/modal.h"
#include "platform/clock/clock.h"
#include "refdata/bm_edit_win.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/backed_up_set.h"

namespace tarvo {
namespace {

// Sets up a shell as the maintenance fixture does, plus the nutrient definition editor. It then
// points the import dialog at the set's reference matrix and expects a single message naming the
// backup folder.
TEST(GetFromTheBackup, TheRecommendedBackupComesBackAndThatIsSaid) {
    {
        test::BackedUpShippedSet set;
        ASSERT_TRUE(set.ready());
        resetShellState();
        shell::resetShellRegistrations();
        shell::resetSettings();
        shell::registerMaintenanceCommands();
        registerNutrientDefinitionEditor();
        SSHELLWINDOW shell(nullptr, 2);
        shell.show();
        // The handler is installed before the command fires, because the dialog opens modally.
        test::onModal([](QWidget* w) {
            w->findChild<PBFILESLE*>()->TEXTVALUE(backupSetFolder() / "KRVREFMAT.DBF");
            w->findChild<QPushButton*>("PBTAMAM")->click();
        });
        shell.action("VQ_27DONUS")->trigger();
        QApplication::processEvents();
        std::vector<std::string> texts;
        for (const auto& m : set.ui().messages()) texts.push_back(m.text);
        EXPECT_EQ(texts, std::vector<std::string>{"The database files have been taken over from\n" +
                                                  paths::shown(backupSetFolder())});
        // Registrations are cleared while the shell still exists, and the shell is destroyed at
        // the end of the block.
        setReferenceImporter({});
        shell::resetShellRegistrations();
        resetShellState();
    }
    std::error_code ec;
    // The error_code overload keeps a failure to move the working directory from throwing.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
}

}  // namespace
}  // namespace tarvo
