#pragma once
// The solver's progress box and the wait box.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace tarvo {

// Base of the program's own dialog windows. Qt reports the mouse entering
// and leaving each control by itself (enterEvent / leaveEvent), so the base
// needs no tracking of its own.
class NEWDIALOGWINDOW : public QDialog {
    Q_OBJECT
public:
    explicit NEWDIALOGWINDOW(QWidget* owner = nullptr);
};

// "iteration: n" box with a Stop button, shown while the simplex runs.
// It is application-modal but runs no loop of its own: the solver calls
// ITERATION, which repaints it and lets pending input (a Stop click) run.
class ACTALERT : public NEWDIALOGWINDOW {
    Q_OBJECT
public:
    explicit ACTALERT(QWidget* owner = nullptr);

    QLabel* OFTBASLIK = nullptr;        // FT_BASLIK
    QPushButton* OPBDURDUR = nullptr;   // PBDURDUR
    std::uint32_t NITERATION = 0;
    bool LDURDUR = false;               // Stop was pressed
    QString fixedText;                  // shown instead of the count when set
    bool closeStops = false;            // Escape and the close box stop (a wait)

    // One refresh: counts, shows "iteration: n" (or the fixed text of a
    // wait), lets pending input run.
    void ITERATION();
    // Makes the box a wait with a Stop button: it shows `text` from now on
    // instead of the count, and Escape and the close box ask to stop as
    // Stop does (a wait is the user's to leave; the solve's box refuses
    // them).
    void showText(const QString& text);
    // Lets every pending event run; always true.
    bool YIELD();

public slots:
    void PBDURDUR();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

// The modeless "Processing Message..." box. It takes no input and cannot be
// closed by the user; the caller hides and deletes it.
class ALERT : public QDialog {
    Q_OBJECT
public:
    explicit ALERT(QWidget* owner = nullptr);

    QLabel* FTMESAGE = nullptr;

    // Replaces the text (1254 bytes); shows at once when the box is visible.
    void AMESS(const std::string& text);
    // Shows the box centred on its owner (or the screen) and returns at once.
    void showCentred();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

}  // namespace tarvo
