/*
 * Keeps a copied cell in rules::GUCLIPCELL() and on the system clipboard, reads a paste through
 * rules::pasteSource, and reports an empty paste on the owning window's status line.
 */
#include "panes/cell_clipboard.h"

#include <QStatusBar>

#include "foundation/messages.h"
#include "platform/gui/cell_clipboard.h"
#include "platform/gui/qtext.h"
#include "shell/shell_window.h"

namespace tarvo::panes {

void copyCell(const std::string& value) {
    rules::GUCLIPCELL() = value;
    gui::putCellOnClipboard(value);
}

std::optional<std::string> textToPaste() { return rules::pasteSource(gui::clipboardText()); }

void sayNothingToPaste(QWidget* from) {
    ERRBEEP();
    // The search stops at the first DataWindow found, even one without an owner; the tone sounds
    // either way.
    for (QObject* o = from; o; o = o->parent()) {
        if (auto* window = qobject_cast<DataWindow*>(o)) {
            if (SSHELLWINDOW* main = window->owner()) main->statusBar()->showMessage(gui::toQ(kNothingToPasteText));
            return;
        }
    }
}

}  // namespace tarvo::panes
