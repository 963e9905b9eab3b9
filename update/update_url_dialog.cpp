/*
 * Builds a fixed-size dialog, laid out in dialog units, with one address field and Save and Close
 * buttons. It fills the field from the application's stored update address, using
 * kDefaultUpdateAddress when that address is blank or only spaces. Save passes the trimmed field
 * text to the application's UPDATEURL and ends with 1; Close ends with 0.
 */
#include "update/update_url_dialog.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/update_address.h"
#include "platform/gui/qtext.h"
#include "shell/app.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

namespace {

// Only the space character is stripped, not tabs or line breaks. Example: "  a b " becomes "a b",
// and a string of spaces only becomes empty.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

DLGSETUPDATEURL::DLGSETUPDATEURL(QWidget* owner) : QDialog(owner) {
    setObjectName("dlgSetUpdateURL");
    setWindowTitle("Set Update Source URL");
    setFont(QFont("MS Shell Dlg", 8));
    // Only the size of this rectangle is used; its position is ignored.
    const QRect frame = gui::dluRect(12, 25, 322, 48);
    setFixedSize(frame.size());

    QFont bold("Microsoft Sans Serif", 8);
    bold.setBold(true);

    OPBCLOSE = new QPushButton("Close", this);
    OPBCLOSE->setObjectName("PBCLOSE");
    OPBCLOSE->setGeometry(gui::dluRect(276, 25, 40, 15));
    OPBCLOSE->setFont(bold);

    OFIXEDTEXT1 = new QLabel("Update Path", this);
    OFIXEDTEXT1->setObjectName("FIXEDTEXT1");
    OFIXEDTEXT1->setGeometry(gui::dluRect(4, 11, 54, 10));
    OFIXEDTEXT1->setFont(bold);

    OSLEDOWNLOADPATH = new QLineEdit(this);
    OSLEDOWNLOADPATH->setObjectName("SLEDOWNLOADPATH");
    OSLEDOWNLOADPATH->setGeometry(gui::dluRect(64, 11, 252, 11));

    OPBSAVE = new QPushButton("Save", this);
    OPBSAVE->setObjectName("PBSAVE");
    OPBSAVE->setGeometry(gui::dluRect(232, 25, 40, 15));
    OPBSAVE->setFont(bold);

    // Tab moves from the address field to Save and then to Close.
    setTabOrder(OSLEDOWNLOADPATH, OPBSAVE);
    setTabOrder(OPBSAVE, OPBCLOSE);
    connect(OPBSAVE, &QPushButton::clicked, this, &DLGSETUPDATEURL::PBSAVE);
    connect(OPBCLOSE, &QPushButton::clicked, this, &DLGSETUPDATEURL::PBCLOSE);
    // Runs last because it writes into the line edit created above.
    POSTINIT();
}

void DLGSETUPDATEURL::POSTINIT() {
    // Without an application object the stored address reads as empty, which falls back to the
    // default.
    std::string address = MYAPPOBJECT() ? MYAPPOBJECT()->UPDATEURL() : std::string();
    if (trimmed(address).empty()) address = kDefaultUpdateAddress;
    OSLEDOWNLOADPATH->setText(gui::toQ(address));
    OSLEDOWNLOADPATH->setFocus();
}

std::string DLGSETUPDATEURL::WEBSITE() const { return trimmed(gui::fromQ(OSLEDOWNLOADPATH->text())); }

void DLGSETUPDATEURL::SAVEDATA() {
    // With no application object nothing is stored, but PBSAVE still ends the dialog with 1.
    if (QOAPP* app = MYAPPOBJECT()) app->UPDATEURL(WEBSITE());
}

void DLGSETUPDATEURL::PBSAVE() {
    SAVEDATA();
    done(1);
}

void DLGSETUPDATEURL::PBCLOSE() { done(0); }

}  // namespace tarvo
