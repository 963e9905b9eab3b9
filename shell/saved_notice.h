#pragma once
// What a save says on the main window's status line ("Changes have been
// saved...", "File saved successfully!") speaks of one thing: the open
// problem, or the text of one report editor, as it stood when it was
// written. The line speaks only of what is so, so the notice goes as soon
// as that ends: the thing changes, another problem or window comes to the
// front, or a later save of it fails. Every save notice is shown here, and
// every end of its state is told here; a message that has replaced it on
// the line is left alone.
#include <QString>

class QObject;

namespace tarvo {

class SSHELLWINDOW;

namespace shell {

// Shows `text` as the notice of `editor`'s text, or of the open problem
// when `editor` is null.
void showSavedNotice(SSHELLWINDOW& shell, const QString& text, const QObject* editor = nullptr);
// The state the notice of `editor` (null: the open problem) spoke of has
// ended: the notice goes when it is on the line.
void endSavedNotice(SSHELLWINDOW& shell, const QObject* editor = nullptr);

}  // namespace shell
}  // namespace tarvo
