#include "shell/report_editors.h"

#include <QMdiArea>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_files.h"
#include "platform/paths/paths.h"
#include "shell/padwin.h"
#include "shell/report_files.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "shell/text_list_commands.h"

namespace tarvo {

namespace {

using shell::onDisk;
using shell::upperTail;

void information(void* owner, const std::string& caption, const std::string& text) {
    ui::current().message({caption, text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

}  // namespace

ReportEditors& ReportEditors::of(SSHELLWINDOW& shell) {
    if (auto* found = shell.findChild<ReportEditors*>("APADWINDOWS", Qt::FindDirectChildrenOnly)) return *found;
    return *new ReportEditors(shell);
}

ReportEditors::ReportEditors(SSHELLWINDOW& shell) : QObject(&shell), shell_(shell) {
    setObjectName("APADWINDOWS");
}

void ReportEditors::RE_ADDCHILD(PADWIN* w) {
    if (!w) return;
    for (const auto& e : list_)
        if (e == w) return;
    list_.emplace_back(w);
}

void ReportEditors::RE_REMOVECHILD(PADWIN* w) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        if (*it != w) continue;
        list_.erase(it);
        if (list_.empty()) RETURNTOMAIN();
        return;
    }
}

void ReportEditors::RETURNTOMAIN() {
    untitled_ = 0;
    list_.clear();
}

bool ReportEditors::roomForAnother() {
    if (list_.size() > 9) {
        information(&shell_, "Warning...", "You're pushing dynamic memory...");
        return false;
    }
    return true;
}

void ReportEditors::RE_FILENEW() {
    // A refused New still counts.
    ++untitled_;
    const std::string name = "Untitled" + std::to_string(untitled_);
    if (!roomForAnother()) return;
    // A new text has no file, whatever files its name meets on disk.
    place(addEditor(name, {}));
}

bool ReportEditors::RE_FILEOPEN() {
    const paths::Path dataDir = paths::folders().GCDATADIR;
    const std::vector<ui::FileFilter> filters = {
        {"Text File(*.TXT)", "*.TXT"}, {"Rich Text File(*.RTF)", "*.RTF"}, {"All Files(*.*)", "*.*"}};
    const std::optional<paths::Path> chosen = ui::current().openFileName(&shell_, "Open...", dataDir, filters);
    KRVDEFAULTS();
    if (!chosen || chosen->empty()) return false;
    const std::string name = chosen->name();
    PADWIN* open = editorOn(*chosen);
    const bool captionTaken =
        std::any_of(list_.begin(), list_.end(), [&name](const QPointer<PADWIN>& e) { return e && e->CFNAME() == name; });
    if (open || captionTaken) {
        // The file itself is open: its editor is what the user looks for.
        if (open) bringForward(open);
        information(&shell_, "Warning...", "This file is currently open...");
        return false;
    }
    return RE_DOOPENFILE(*chosen, false);
}

bool ReportEditors::RE_DOOPENFILE(const paths::Path& path, bool readOnly) {
    const std::string tail = upperTail(path.name(), 4);
    if (path.native().size() > 3 && (tail == ".RTF" || tail == ".TXT")) {
        // A file already open takes no new room: its editor comes forward.
        if (!editorOn(path) && !roomForAnother()) return false;
        return RE_NEWEDITWINDOW(path, readOnly);
    }
    ERRMESS(&shell_, std::nullopt, paths::shown(path.name()) + " is not an TARVO_Lun 2.7E report file...");
    return false;
}

PADWIN* ReportEditors::editorOn(const paths::Path& path) const {
    if (path.empty()) return nullptr;
    // The one test of "the same file", on the files the paths name on disk.
    const paths::Path wanted = onDisk(path);
    for (const auto& e : list_)
        if (e && !e->filePath().empty() && sameResolvedFile(onDisk(e->filePath()), wanted)) return e.data();
    return nullptr;
}

void ReportEditors::bringForward(PADWIN* w) {
    w->showFileAgainIfChanged();
    if (w->isMinimized()) w->showNormal();
    else w->show();
    if (QMdiArea* area = w->mdiArea()) area->setActiveSubWindow(w);
    w->setFocus();
}

PADWIN* ReportEditors::addEditor(const std::string& name, const paths::Path& path) {
    auto* w = new PADWIN(&shell_, this, name, path);
    RE_ADDCHILD(w);
    return w;
}

void ReportEditors::place(PADWIN* w) {
    QMdiArea* area = shell_.mdiArea();
    area->addSubWindow(w);
    w->resize(area->viewport()->size());
    w->move(0, 0);
    w->show();
    area->setActiveSubWindow(w);
    w->LCHANGE(false);
}

bool ReportEditors::RE_NEWEDITWINDOW(const paths::Path& path, bool readOnly) {
    (void)readOnly;  // editors always allow editing; Save decides where it goes
    if (path.empty()) return false;
    if (PADWIN* open = editorOn(path)) {
        bringForward(open);
        return true;
    }
    // The file as it is on disk now, whatever was written there before.
    PADWIN* w = addEditor(path.name(), path);
    if (!w->loadFile()) {
        ERRMESS(&shell_, std::nullopt, paths::shown(path.name()) + " file cannot open...");
        RE_REMOVECHILD(w);
        delete w;
        return false;
    }
    place(w);
    return true;
}

void ReportEditors::REPORTPAD() {
    if (!shellState().GCSHELLCAPTION.isEmpty()) shell_.setWindowTitle(shellState().GCSHELLCAPTION);
    // A data window kept open at its save question stays the one in front:
    // no report is laid over the edits the user chose to keep.
    if (!shell_.CLOSECHILDREN()) return;
    const paths::Path& report = lastReport().GCLASTREPORT;
    std::error_code ec;
    if (!report.empty() && std::filesystem::is_regular_file(onDisk(report).fs(), ec))
        RE_NEWEDITWINDOW(report);
    else
        RE_FILENEW();
}

bool ReportEditors::CLOSINGCHILD2() {
    for (const auto& e : list_)
        if (e) e->hide();
    while (!list_.empty()) {
        QPointer<PADWIN> head = list_.front();
        if (!head) {
            list_.erase(list_.begin());
            continue;
        }
        // Its close takes it out of the list.
        if (head->close() || !head) continue;
        // Kept by the user at its save question: it and the editors after
        // it come back, and whatever closed them stops. Asking again would
        // only bring the same question back until Yes or No.
        for (const QPointer<PADWIN>& kept : list_)
            if (kept) kept->show();
        if (QMdiArea* area = head->mdiArea()) area->setActiveSubWindow(head);
        return false;
    }
    RETURNTOMAIN();
    return true;
}

void ReportEditors::DROP(const std::vector<paths::Path>& files) {
    for (const paths::Path& f : files) {
        std::error_code ec;
        if (!std::filesystem::exists(onDisk(f).fs(), ec)) continue;
        RE_DOOPENFILE(f, false);
    }
}

void ReportEditors::FILEPRINTERSETUP() {
    // A fresh printer each time: what is chosen here is not kept.
    QPrinter printer;
    QPrintDialog dialog(&printer, &shell_);
    dialog.exec();
}

void ReportEditors::RE_CONTEXTHELP() {
    // The help file is not shipped yet; the help items say so alike.
    MESS("Context Help: this window is not available yet.");
}

namespace shell {

void installReportEditor() {
    auto on = [](void (ReportEditors::*f)()) {
        return [f](SSHELLWINDOW& s) { (ReportEditors::of(s).*f)(); };
    };
    registerShellCommand("RE_FILENEW", on(&ReportEditors::RE_FILENEW));
    registerShellCommand("RE_FILEOPEN", [](SSHELLWINDOW& s) { ReportEditors::of(s).RE_FILEOPEN(); });
    registerShellCommand("REPORTPAD", on(&ReportEditors::REPORTPAD));
    registerShellCommand("CLOSINGCHILD2", [](SSHELLWINDOW& s) { ReportEditors::of(s).CLOSINGCHILD2(); });
    registerShellCommand("FILEPRINTERSETUP", on(&ReportEditors::FILEPRINTERSETUP));
    registerShellCommand("RE_CONTEXTHELP", on(&ReportEditors::RE_CONTEXTHELP));
    registerShellCommand("RETURNTOMAIN", on(&ReportEditors::RETURNTOMAIN));
    setReportEditorCloser([] {
        SSHELLWINDOW* s = shellState().mainWindow;
        if (!s) return true;
        ReportEditors& list = ReportEditors::of(*s);
        return list.APADWINDOWS().empty() || list.CLOSINGCHILD2();
    });
    setDropHandler([](SSHELLWINDOW& s, const std::vector<paths::Path>& files) {
        ReportEditors::of(s).DROP(files);
    });
    installTextListCommands();
}

}  // namespace shell

}  // namespace tarvo
