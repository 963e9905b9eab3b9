#include "dialogs/about_box.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/image_classes.h"
#include "platform/gui/dialog_look.h"

namespace tarvo {

const char* KRVHAKKINDA::termsOfUse() {
    return "\r\n  In this program; numerous variable exist and selection of inputs"
           "\n  and inerpretation of results need basic knowledge. Because of that,"
           "\n  each user has own risk. The author accepts no responsibility.";
}

KRVHAKKINDA::KRVHAKKINDA(QWidget* owner) : QDialog(owner) {
    setObjectName("KRVHAKKINDA");
    setWindowTitle("About...");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    // Title lines.
    auto* logo = new QLabel(this);
    logo->setPixmap(KRVICO().pixmap(48, 48));
    auto* title = gui::label(this, "TITLE1", "TARVO_Lun 2.7E", Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSize(18);
    big.setBold(true);
    title->setFont(big);
    auto* subtitle =
        gui::label(this, "TITLE2", "Least-Cost Formulation of Compound Feed", Qt::AlignCenter);
    QFont mid = subtitle->font();
    mid.setPointSize(12);
    subtitle->setFont(mid);
    auto* line3 = gui::label(this, "TITLE3", "for farm animals", Qt::AlignCenter);

    FIXEDTEXT10 = gui::label(this, "FIXEDTEXT10", "Terms of Use:");
    FIXEDTEXT8 = gui::label(this, "FIXEDTEXT8", gui::displayText(termsOfUse()),
                            Qt::AlignLeft | Qt::AlignTop);
    FIXEDTEXT8->setTextFormat(Qt::PlainText);
    FIXEDTEXT8->setAutoFillBackground(true);
    QPalette pal = FIXEDTEXT8->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 225));
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    FIXEDTEXT8->setPalette(pal);
    FIXEDTEXT8->setFrameShape(QFrame::Panel);
    FIXEDTEXT8->setFrameShadow(QFrame::Sunken);

    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBTAMAM->setDefault(true);
    connect(OPBTAMAM, &QPushButton::clicked, this, &KRVHAKKINDA::PBTAMAM);

    auto* box = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(logo, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(subtitle);
    titles->addWidget(line3);
    top->addLayout(titles, 1);
    box->addLayout(top);
    box->addSpacing(12);
    box->addWidget(FIXEDTEXT10);
    box->addWidget(FIXEDTEXT8);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OPBTAMAM);
    row->addStretch();
    box->addLayout(row);
}

void KRVHAKKINDA::PBTAMAM() { done(1); }

}  // namespace tarvo
