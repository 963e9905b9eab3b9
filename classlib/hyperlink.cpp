/*
 * Colours the label as a link and, on a left press, hands target() to the report layer's
 * default-application opener. MOUSEENTER and MOUSEEXIT only swap the cursor.
 */
#include "classlib/hyperlink.h"

#include <QMouseEvent>

#include "platform/gui/qtext.h"
#include "reports/report_files.h"

namespace tarvo {

FIXEDTEXTHYPERLINK::FIXEDTEXTHYPERLINK(QWidget* owner, const QString& text) : QLabel(text, owner) {
    setObjectName("FIXEDTEXTHYPERLINK");
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    p.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(p);
    // QLabel paints its Window colour only when background filling is on.
    setAutoFillBackground(true);
}

std::string FIXEDTEXTHYPERLINK::target() const { return LINK.empty() ? gui::fromQ(text()) : LINK; }

void FIXEDTEXTHYPERLINK::MOUSEENTER() { setCursor(Qt::PointingHandCursor); }

void FIXEDTEXTHYPERLINK::MOUSEEXIT() { unsetCursor(); }

void FIXEDTEXTHYPERLINK::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) reports::OPENWITHDEFAULTAPP(target());
    QLabel::mousePressEvent(e);
}

}  // namespace tarvo
