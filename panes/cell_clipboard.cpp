#include "panes/cell_clipboard.h"

#include "platform/gui/cell_clipboard.h"

namespace tarvo::panes {

void copyCell(const std::string& value) {
    rules::GUCLIPCELL() = value;
    gui::putCellOnClipboard(value);
}

std::optional<rules::PasteText> textToPaste() {
    const gui::ClipboardContent now = gui::clipboardContent();
    return rules::pasteSource(now.ownCopy, now.text);
}

}  // namespace tarvo::panes
