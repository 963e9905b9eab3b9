#include "platform/gui/dialog_look.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace tarvo::gui {

void applyDialogBackground(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, dialogBackground());
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QPushButton* imageButton(QWidget* parent, const QString& objectName, const QIcon& image,
                         const QString& tooltip, int width, int height) {
    auto* b = new QPushButton(parent);
    b->setObjectName(objectName);
    b->setIcon(image);
    b->setIconSize(QSize(std::min(width, height) - 8, std::min(width, height) - 8));
    b->setToolTip(tooltip);
    b->setFixedSize(width, height);
    return b;
}

QLabel* label(QWidget* parent, const QString& objectName, const QString& text,
              Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setAlignment(align);
    // Labels show names the user typed; a name that looks like markup must
    // show as typed, never be rendered.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace tarvo::gui

#include "platform/gui/qtext.h"

namespace tarvo::gui {

QString displayText(const std::string& cp1254) {
    QString s = toQ(cp1254);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace tarvo::gui
