/*
 * Builds the solver's progress box (ACTALERT) and the modeless wait box (ALERT). ACTALERT runs no
 * loop of its own: the caller calls ITERATION, which updates the label and lets pending events
 * run, so a Stop click can set LDURDUR while the caller's work is still running. Neither box
 * closes on a close request or Escape. After showText, those requests count as Stop. ALERT's text
 * changes through AMESS and it appears through showCentred. Whoever created a box hides and
 * deletes it.
 */
#include "dialogs/progress_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "dialogs/image_classes.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"

namespace tarvo {

NEWDIALOGWINDOW::NEWDIALOGWINDOW(QWidget* owner) : QDialog(owner) {}

ACTALERT::ACTALERT(QWidget* owner) : NEWDIALOGWINDOW(owner) {
    setObjectName("ACTALERT");
    setWindowTitle("Calculations are being made! Please wait.");
    setWindowIcon(KRVLU27());
    setWindowModality(Qt::ApplicationModal);
    gui::applyDialogBackground(this);

    OFTBASLIK = gui::label(this, "FT_BASLIK", "Getting ready...", Qt::AlignCenter);
    QFont f("Microsoft Sans Serif");
    f.setPointSize(11);
    f.setBold(true);
    OFTBASLIK->setFont(f);
    QPalette pal = OFTBASLIK->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    OFTBASLIK->setPalette(pal);
    OFTBASLIK->setMinimumWidth(200);

    OPBDURDUR = gui::imageButton(this, "PBDURDUR", RUNSTOP(), "Stop", 40, 32);
    OPBDURDUR->setAutoDefault(false);
    connect(OPBDURDUR, &QPushButton::clicked, this, &ACTALERT::PBDURDUR);

    auto* box = new QVBoxLayout(this);
    box->addWidget(OFTBASLIK);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(OPBDURDUR);
    row->addStretch();
    box->addLayout(row);
    // The box is at least 420 by 90 and grows only when its contents need more.
    setFixedSize(sizeHint().expandedTo(QSize(420, 90)));
    NITERATION = 0;
}

void ACTALERT::ITERATION() {
    ++NITERATION;
    // The count rises on every call. The third call shows "iteration: 3", but once showText has
    // set fixedText the label keeps that text.
    OFTBASLIK->setText(fixedText.isEmpty() ? QStringLiteral("iteration: %1").arg(NITERATION) : fixedText);
    YIELD();
}

void ACTALERT::showText(const QString& text) {
    fixedText = text;
    closeStops = true;
    OFTBASLIK->setText(text);
    // A wait's text is longer than a count: the box grows to show it whole.
    setFixedSize(sizeHint().expandedTo(size()));
}

bool ACTALERT::YIELD() {
    // All events run, user input included, which is how a Stop click reaches PBDURDUR while the
    // solver is still on the stack.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

void ACTALERT::PBDURDUR() { LDURDUR = true; }

// The box belongs to the running work: it hides and deletes the box
// itself, so a close request never closes it. The solve refuses it; a wait
// takes it (and Escape) as Stop.
void ACTALERT::closeEvent(QCloseEvent* e) {
    if (closeStops) PBDURDUR();
    // Ignoring the event keeps the window open in both modes; only the flag differs.
    e->ignore();
}

void ACTALERT::reject() {
    // QDialog::reject is not called, so Escape never hides the box.
    if (closeStops) PBDURDUR();
}

ALERT::ALERT(QWidget* owner) : QDialog(owner) {
    setObjectName("ALERT");
    setWindowTitle("Processing Message...");
    setWindowIcon(MAYMUNCUK());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    gui::applyDialogBackground(this);

    FTMESAGE = gui::label(this, "FTMESAGE", "Process is being carried out. Please wait!",
                          Qt::AlignCenter);
    QFont f("Microsoft Sans Serif");
    f.setPointSize(11);
    FTMESAGE->setFont(f);
    QPalette pal = FTMESAGE->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
    FTMESAGE->setPalette(pal);
    FTMESAGE->setWordWrap(true);

    auto* box = new QVBoxLayout(this);
    box->addWidget(FTMESAGE);
    setMinimumSize(QSize(400, 60));
}

void ALERT::AMESS(const std::string& text) {
    FTMESAGE->setText(gui::displayText(text));
    // The text is drawn now rather than at the next pass of events, because the caller may block
    // right after.
    if (isVisible()) FTMESAGE->repaint();
}

void ALERT::showCentred() {
    adjustSize();
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // An owner frame centred at (500, 400) and a box 400 by 60 put the box at (300, 370). With no
    // owner and no screen the area is invalid and the box stays where it is.
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
}

// Only the caller removes the box (hide and delete).
void ALERT::closeEvent(QCloseEvent* e) { e->ignore(); }

// Escape does nothing, since the user cannot dismiss this box.
void ALERT::reject() {}

}  // namespace tarvo
