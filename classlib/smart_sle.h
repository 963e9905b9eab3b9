#pragma once
// SMARTSLE: an edit for forms filled in field after field. The first
// character typed replaces the pre-filled text (LEMPTIED records that it
// has), and Enter moves to the next SMARTSLE among the owner's controls.
//
// The owner's controls are its child widgets in creation order; a control
// is found by its object name, the first of that name counting. After the
// last control the search wraps to the first. A next control that is not a
// SMARTSLE keeps the focus where it is.
#include <QLineEdit>

namespace tarvo {

class SMARTSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit SMARTSLE(QWidget* owner = nullptr);

    // True once the first character has cleared the text; set it back to
    // false to have the next character clear it again.
    bool LEMPTIED = false;

    // Selects the whole text of the SMARTSLE after `edit` and focuses it.
    void NEXTSLE(QWidget* edit);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
};

}  // namespace tarvo
