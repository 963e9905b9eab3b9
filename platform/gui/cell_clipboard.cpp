#include "platform/gui/cell_clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/gui/qtext.h"

namespace tarvo::gui {

namespace {

constexpr const char* kOwnCopyFormat = "application/x-tarvo-cell";

// The id of this run: a mark left by another run of the program is another
// program's copy to this one.
QByteArray ownMark() { return QByteArray::number(QCoreApplication::applicationPid()); }

}  // namespace

void putCellOnClipboard(const std::string& cell) {
    auto* data = new QMimeData;
    data->setText(toQ(cell).trimmed());
    data->setData(kOwnCopyFormat, ownMark());
    QGuiApplication::clipboard()->setMimeData(data);
}

ClipboardContent clipboardContent() {
    ClipboardContent out;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return out;
    out.ownCopy = data->hasFormat(kOwnCopyFormat) && data->data(kOwnCopyFormat) == ownMark();
    out.text = fromQ(data->text());
    return out;
}

}  // namespace tarvo::gui
