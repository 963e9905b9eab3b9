#include "platform/gui/cell_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/gui/qtext.h"

namespace tarvo::gui {

void putCellOnClipboard(const std::string& cell) { QGuiApplication::clipboard()->setText(toQ(cell).trimmed()); }

std::string clipboardText() { return fromQ(QGuiApplication::clipboard()->text()); }

}  // namespace tarvo::gui
