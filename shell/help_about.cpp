#include "shell/help_about.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/image_classes.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

HELPABOUT::HELPABOUT(QWidget* owner) : QDialog(owner) {
    setObjectName("HELPABOUT");
    setWindowTitle("About...");
    setWindowIcon(ZUV_MAIN());
    gui::applyDialogBackground(this);
    setFixedSize(gui::dluSize(268, 167));

    FIXEDTEXT1 = gui::label(this, "FIXEDTEXT1", "  TARVO_Bak 1.0", Qt::AlignCenter);
    QFont f("Microsoft Sans Serif");
    f.setPointSize(14);
    FIXEDTEXT1->setFont(f);
    // The title line keeps colours of its own: window text on the light face.
    FIXEDTEXT1->setAutoFillBackground(true);
    QPalette pal = FIXEDTEXT1->palette();
    pal.setColor(QPalette::Window, QColor(Qt::white));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    FIXEDTEXT1->setPalette(pal);
    FIXEDTEXT1->setGeometry(gui::dluRect(80, 18, 112, 26));

    auto* icon = new QLabel(this);
    icon->setObjectName("ZUV_MAIN");
    icon->setPixmap(ZUV_MAIN().pixmap(32, 32));
    icon->setGeometry(gui::dluX(8), gui::dluY(140), 32, 32);

    PB_OK_ = gui::imageButton(this, "PB_OK", KRVOK2(), "Tamam", gui::dluX(28), gui::dluY(22));
    PB_OK_->move(gui::dluX(232), gui::dluY(136));
    PB_OK_->setDefault(true);
    connect(PB_OK_, &QPushButton::clicked, this, &HELPABOUT::PB_OK);
}

void HELPABOUT::PB_OK() { accept(); }

}  // namespace tarvo
