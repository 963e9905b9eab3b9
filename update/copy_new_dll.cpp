/*
 * A dialog that asks whether to fetch a newer file and, on Yes, runs downloadSetupFile through the
 * client it was given, acting itself as the download's view for the status line, the bar and the
 * stop flag. The caller sets the file name, client and size before exec. The download runs inside
 * the Yes handler. While it runs, No, Escape and the close box only ask it to stop, and the dialog
 * ends after the download returns.
 */
#include "update/copy_new_dll.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "foundation/update_client.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "platform/ui/pump.h"
#include "shell/app.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

namespace {

QLabel* centredText(QWidget* parent, const char* name, const QRect& at) {
    auto* text = new QLabel(parent);
    text->setObjectName(name);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    text->setGeometry(at);
    return text;
}

}  // namespace

COPYNEWDLL::COPYNEWDLL(QWidget* owner) : QDialog(owner) {
    setObjectName("CopyNewDLL");
    setWindowTitle("Software Update Detected");
    setFont(QFont("MS Shell Dlg", 8));
    // Only the size of the dialog-unit rectangle is used; its position is ignored.
    setFixedSize(gui::dluRect(14, 27, 260, 93).size());

    QFont bold("Microsoft Sans Serif", 8);
    bold.setBold(true);

    OFTDLL = centredText(this, "FTDLL", gui::dluRect(24, 22, 212, 18));

    OPBYES = new QPushButton("&Yes", this);
    OPBYES->setObjectName("PBYES");
    OPBYES->setGeometry(gui::dluRect(88, 73, 40, 15));
    OPBYES->setFont(bold);
    OPBYES->setDefault(true);

    OPBNO = new QPushButton("&No", this);
    OPBNO->setObjectName("PBNO");
    OPBNO->setGeometry(gui::dluRect(132, 73, 40, 15));
    OPBNO->setFont(bold);

    OFTDOWNLOADSITE = centredText(this, "FTDOWNLOADSITE", gui::dluRect(5, 3, 250, 12));

    OFTPSTATUS = centredText(this, "FTPSTATUS", gui::dluRect(24, 40, 212, 12));
    OFTPSTATUS->hide();

    OFTPBAR = new QProgressBar(this);
    OFTPBAR->setObjectName("FTPBAR");
    OFTPBAR->setGeometry(gui::dluRect(24, 55, 212, 15));
    OFTPBAR->setTextVisible(false);
    OFTPBAR->hide();

    setTabOrder(OPBYES, OPBNO);
    connect(OPBYES, &QPushButton::clicked, this, &COPYNEWDLL::PBYES);
    connect(OPBNO, &QPushButton::clicked, this, &COPYNEWDLL::PBNO);
    POSTINIT();
}

void COPYNEWDLL::POSTINIT() {
    copied_ = false;
    // With no application object the address line stays empty.
    OFTDOWNLOADSITE->setText(gui::toQ(MYAPPOBJECT() ? MYAPPOBJECT()->UPDATEURL() : std::string()));
}

void COPYNEWDLL::DLL(const std::string& fileName) {
    dll_ = fileName;
    OFTDLL->setText(gui::displayText(fileName + " is not up to date.\r\nDo you wish to get the latest version?"));
}

void COPYNEWDLL::FTPSTATUS(const std::string& text) { OFTPSTATUS->setText(gui::displayText(text)); }

void COPYNEWDLL::PBYES() {
    // Guards against a second Yes while the download is still inside this handler.
    if (downloading_) return;
    downloading_ = true;
    stopAsked_ = false;
    OPBYES->setEnabled(false);
    OPBNO->setText(QStringLiteral("&Cancel"));
    OFTDLL->setText(gui::displayText("Copying " + dll_ + " ...."));
    ui::YIELD();
    // The result is kept in copied_ because the dialog always ends through done(0).
    copied_ = GETLOWLEVEL();
    downloading_ = false;
    ENDDIALOG();
}

void COPYNEWDLL::PBNO() {
    // During a download the No button reads Cancel and stops the download instead of closing.
    if (downloading_) return stopDownload();
    ENDDIALOG();
}

void COPYNEWDLL::stopDownload() {
    // Only the first request acts; later ones, and the disabled button, do nothing more.
    if (stopAsked_) return;
    stopAsked_ = true;
    OPBNO->setEnabled(false);
    FTPSTATUS("Stopping the download ...");
    // A read waiting for the server ends at once.
    if (http_) http_->STOP();
}

bool COPYNEWDLL::GETLOWLEVEL() {
    // Without a client nothing is fetched and copied_ ends false.
    if (!http_) return false;
    return downloadSetupFile(*http_, dll_, fileSize_, paths::setupFolder(), *this);
}

void COPYNEWDLL::ENDDIALOG() {
    if (http_) http_->CLOSEREMOTE();
    // The exit code is always 0, so callers must read COPIED() to learn the outcome.
    done(0);
}

void COPYNEWDLL::reject() {
    // Escape arrives here, so it follows the same rule as No.
    if (downloading_) return stopDownload();
    ENDDIALOG();
}

void COPYNEWDLL::closeEvent(QCloseEvent* event) {
    if (downloading_) {
        // The dialog closes once the stopped download has returned.
        stopDownload();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void COPYNEWDLL::showStatus() { OFTPSTATUS->show(); }

void COPYNEWDLL::setBarRange(int low, int high) { OFTPBAR->setRange(low, high); }

// The system's bar keeps its position inside the range; Qt's would ignore
// a position outside it.
void COPYNEWDLL::setBarPosition(int position) {
    // With a range of 1 to 10, a position of 12 is shown as 10 and 0 is shown as 1.
    OFTPBAR->setValue(std::clamp(position, OFTPBAR->minimum(), OFTPBAR->maximum()));
}

// Stepping at the maximum leaves the bar at the maximum.
void COPYNEWDLL::stepBar() { setBarPosition(OFTPBAR->value() + 1); }

void COPYNEWDLL::showBar(bool shown) { OFTPBAR->setVisible(shown); }

}  // namespace tarvo
