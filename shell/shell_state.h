#pragma once
// Program-wide values of the application shell and the places where later
// parts of the program plug into the main window.
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo {

class SSHELLWINDOW;
class DataWindow;

struct ShellState {
    // The main window's caption, kept for the windows that change it. A Qt
    // string: a file's path in it shows every letter, even one 1254 lacks.
    QString GCSHELLCAPTION;
    // True only while the solve command shows its report.
    bool GLAFTERSOLVE = false;
    // The main window of the current pass (set at its set-up).
    SSHELLWINDOW* mainWindow = nullptr;
    // The help file the help display shows (the maintenance application
    // installs its own).
    paths::Path helpFile;
};

ShellState& shellState();
void resetShellState();

namespace shell {

// Where the main window rectangle (setting VQScrPos) is kept.
class ScreenPositionStore {
public:
    virtual ~ScreenPositionStore() = default;
    // The stored text (trimmed, may be empty); nullopt when the store cannot
    // be opened (it has said why).
    virtual std::optional<std::string> readScreenPosition() = 0;
    // False when the store cannot be opened.
    virtual bool writeScreenPosition(const std::string& value) = 0;
};

// The store in use; nullptr (the default) keeps nothing.
void setScreenPositionStore(ScreenPositionStore* store);
ScreenPositionStore* screenPositionStore();

// Data windows the main window can open, by the command that opens them.
using DataWindowFactory = std::function<DataWindow*(SSHELLWINDOW* owner)>;
void registerDataWindow(const QString& command, DataWindowFactory factory);
DataWindowFactory dataWindowFactory(const QString& command);

// Further commands of the main window (file commands, reports, maintenance
// commands...), run on the main window by name.
using ShellCommand = std::function<void(SSHELLWINDOW& shell)>;
void registerShellCommand(const QString& name, ShellCommand command);
ShellCommand shellCommand(const QString& name);

// Closes the report editors (the second child list); empty until the report
// editor is present. False when an editor was kept open at its save
// question: the road that closed them stops there.
void setReportEditorCloser(std::function<bool()> closer);
bool closeReportEditors();

// Files dropped on the main window (in drop order); nothing happens with
// them until a handler is set.
using DropHandler = std::function<void(SSHELLWINDOW& shell, const std::vector<paths::Path>& files)>;
void setDropHandler(DropHandler handler);
void dropFiles(SSHELLWINDOW& shell, const std::vector<paths::Path>& files);

// The open problem's part of the formulation window: its set-up (the
// formula-code box) and the quit step of the close query, which offers to
// save and closes the problem; false keeps the window open.
using ShellSetUp = std::function<void(SSHELLWINDOW& shell)>;
void setFormulationSetUp(ShellSetUp setUp);
void formulationSetUp(SSHELLWINDOW& shell);
using QuitStep = std::function<bool(SSHELLWINDOW& shell)>;
void setQuitStep(QuitStep step);
QuitStep quitStep();

// Forgets every registration above (tests).
void resetShellRegistrations();

}  // namespace shell
}  // namespace tarvo
