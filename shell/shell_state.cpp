#include "shell/shell_state.h"

#include <map>

namespace tarvo {

ShellState& shellState() {
    static ShellState state;
    return state;
}

void resetShellState() { shellState() = ShellState{}; }

namespace shell {

namespace {
struct Registrations {
    ScreenPositionStore* positions = nullptr;
    std::map<QString, DataWindowFactory> windows;
    std::map<QString, ShellCommand> commands;
    std::function<bool()> reportCloser;
    DropHandler drop;
    ShellSetUp setUp;
    QuitStep quit;
};
Registrations& regs() {
    static Registrations r;
    return r;
}
}  // namespace

void setScreenPositionStore(ScreenPositionStore* store) { regs().positions = store; }
ScreenPositionStore* screenPositionStore() { return regs().positions; }

void registerDataWindow(const QString& command, DataWindowFactory factory) {
    regs().windows[command.toUpper()] = std::move(factory);
}

DataWindowFactory dataWindowFactory(const QString& command) {
    auto it = regs().windows.find(command.toUpper());
    return it == regs().windows.end() ? DataWindowFactory{} : it->second;
}

void registerShellCommand(const QString& name, ShellCommand command) {
    regs().commands[name.toUpper()] = std::move(command);
}

ShellCommand shellCommand(const QString& name) {
    auto it = regs().commands.find(name.toUpper());
    return it == regs().commands.end() ? ShellCommand{} : it->second;
}

void setReportEditorCloser(std::function<bool()> closer) { regs().reportCloser = std::move(closer); }

bool closeReportEditors() { return !regs().reportCloser || regs().reportCloser(); }

void setDropHandler(DropHandler handler) { regs().drop = std::move(handler); }

void dropFiles(SSHELLWINDOW& shell, const std::vector<paths::Path>& files) {
    if (regs().drop) regs().drop(shell, files);
}

void setFormulationSetUp(ShellSetUp setUp) { regs().setUp = std::move(setUp); }

void formulationSetUp(SSHELLWINDOW& shell) {
    if (regs().setUp) regs().setUp(shell);
}

void setQuitStep(QuitStep step) { regs().quit = std::move(step); }
QuitStep quitStep() { return regs().quit; }

void resetShellRegistrations() { regs() = Registrations{}; }

}  // namespace shell
}  // namespace tarvo
