#include "shell/saved_notice.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>

#include "shell/padwin.h"
#include "shell/shell_window.h"

namespace tarvo::shell {

namespace {

// The notice on the line and what it speaks of; a child of the main window,
// made with the first notice, which also starts watching which window is
// in front.
class SavedNotice : public QObject {
public:
    // The notice of `shell`; none before its first notice, and none asked
    // for is made: an end told while the main window is taken down finds
    // nothing to do.
    static SavedNotice* find(SSHELLWINDOW& shell) {
        return dynamic_cast<SavedNotice*>(shell.findChild<QObject*>("SAVEDNOTICE", Qt::FindDirectChildrenOnly));
    }
    static SavedNotice& of(SSHELLWINDOW& shell) {
        if (SavedNotice* found = find(shell)) return *found;
        return *new SavedNotice(shell);
    }

    void show(const QString& text, const QObject* editor) {
        text_ = text;
        editor_ = const_cast<QObject*>(editor);
        aboutProblem_ = editor == nullptr;
        if (bar_) bar_->showMessage(text);
    }

    void end(const QObject* editor) {
        if (text_.isEmpty()) return;
        if (aboutProblem_ ? editor == nullptr : editor == editor_.data()) clear();
    }

private:
    // The status line is held by a guarded pointer: windows leaving while the
    // main window is taken down may still come forward.
    explicit SavedNotice(SSHELLWINDOW& shell) : QObject(&shell), bar_(shell.statusBar()) {
        setObjectName("SAVEDNOTICE");
        if (QMdiArea* area = shell.mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { cameForward(w); });
    }

    // A report editor speaks for its own text; every other window (or none)
    // shows the open problem.
    void cameForward(QMdiSubWindow* w) {
        if (text_.isEmpty()) return;
        const QObject* editor = qobject_cast<PADWIN*>(w);
        const bool same = aboutProblem_ ? editor == nullptr : (editor && editor == editor_.data());
        if (!same) clear();
    }

    void clear() {
        if (bar_ && bar_->currentMessage() == text_) bar_->clearMessage();
        text_.clear();
        editor_ = nullptr;
    }

    QPointer<QStatusBar> bar_;
    QString text_;
    QPointer<QObject> editor_;
    bool aboutProblem_ = true;
};

}  // namespace

void showSavedNotice(SSHELLWINDOW& shell, const QString& text, const QObject* editor) {
    SavedNotice::of(shell).show(text, editor);
}

void endSavedNotice(SSHELLWINDOW& shell, const QObject* editor) {
    if (SavedNotice* notice = SavedNotice::find(shell)) notice->end(editor);
}

}  // namespace tarvo::shell
