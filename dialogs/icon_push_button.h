#pragma once
// The owner-drawn push button with an icon at the left of its face and the
// caption centred in the rest, and the predefined buttons that only choose
// its up, down and disabled icons.
//
//   auto* add = new OKPUSHBUTTON(this, "Add");
//   add->DISABLE();      // disabled look (embossed caption, disabled icon)
#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QRgb>

namespace tarvo {

// Face geometry of a W x H button (right and bottom edges exclusive, as the
// frame and caption boxes are computed). `frame` may reach one pixel
// beyond the button on the right and bottom.
struct IconButtonFace {
    QRect frame;
    QRect icon;     // empty without an up icon
    QRect caption;  // also the focus rectangle
};
IconButtonFace iconButtonFace(int width, int height, bool hasIcon, bool pressed, bool focused,
                              int leftIconBorder);

class ICONPUSHBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit ICONPUSHBUTTON(QWidget* owner = nullptr, const QString& caption = QString());

    // Stores the up icon; without a down icon it becomes the down icon too.
    const QIcon& ICONUP(const QIcon& icon);
    // Stores the down icon; without an up icon it becomes the up icon too.
    const QIcon& ICONDOWN(const QIcon& icon);
    const QIcon& ICONDISABLED(const QIcon& icon);
    // Caption colour; 0 means the system button-text colour.
    QRgb BUTTONTEXTCOLOR(QRgb colour);
    // x position of the icon inside the face (4 by default).
    int LEFTICONBORDER(int pixels);

    void ENABLE();
    void DISABLE();

    const QIcon& iconUp() const { return up_; }
    const QIcon& iconDown() const { return down_; }
    const QIcon& iconDisabled() const { return disabledIcon_; }
    bool disabledLook() const { return disabled_; }
    // The icon the face shows in the button's present state.
    const QIcon& shownIcon() const;
    // The caption colour the face uses when enabled.
    QColor captionColour() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void DRAWTHEBUTTON();

    QIcon up_, down_, disabledIcon_;
    int leftBorder_ = 4;
    QRgb textColour_ = 0;
    bool disabled_ = false;
};

#define TARVO_ICON_BUTTON(Name)                                                   \
    class Name : public ICONPUSHBUTTON {                                          \
    public:                                                                       \
        explicit Name(QWidget* owner = nullptr, const QString& caption = QString()); \
    };
TARVO_ICON_BUTTON(OKPUSHBUTTON)
TARVO_ICON_BUTTON(CANCELPUSHBUTTON)
TARVO_ICON_BUTTON(NOPUSHBUTTON)
TARVO_ICON_BUTTON(HELPPUSHBUTTON)
TARVO_ICON_BUTTON(COLORPBUTTON)
TARVO_ICON_BUTTON(BMCPBUTTON)
TARVO_ICON_BUTTON(URTDETAYPBUTTON)
TARVO_ICON_BUTTON(RUNPUSHBUTTON)
TARVO_ICON_BUTTON(SILPUSHBUTTON)
TARVO_ICON_BUTTON(NRCPUSHBUTTON)
TARVO_ICON_BUTTON(CKTLPUSHBUTTON)
TARVO_ICON_BUTTON(STKPUSHBUTTON)
TARVO_ICON_BUTTON(HTANIPUSHBUTTON)
TARVO_ICON_BUTTON(FORMPBUTTON)
TARVO_ICON_BUTTON(COARITMEPBUTTON)
TARVO_ICON_BUTTON(INTERPOLPBUTTON)
TARVO_ICON_BUTTON(ARGIRPBUTTON)
TARVO_ICON_BUTTON(KAPIPBUTTON)
TARVO_ICON_BUTTON(COPKUTPUSHBUTTON)
TARVO_ICON_BUTTON(PRINTERPBUTTON)
TARVO_ICON_BUTTON(NOTEPADPUSHBUTTON)
TARVO_ICON_BUTTON(HMAKPUSHBUTTON)
TARVO_ICON_BUTTON(HSECPUSHBUTTON)
TARVO_ICON_BUTTON(HKALPUSHBUTTON)
TARVO_ICON_BUTTON(SEARCHPBUTTON)
TARVO_ICON_BUTTON(EKLEPBUTTON)
TARVO_ICON_BUTTON(MEKOANALPBUTTON)
TARVO_ICON_BUTTON(BHAMMADPBUTTON)
TARVO_ICON_BUTTON(RAPORALPBUTTON)
TARVO_ICON_BUTTON(AMDONPBUTTON)
TARVO_ICON_BUTTON(NONOPUSHBUTTON)
TARVO_ICON_BUTTON(KAYDETPBUTTON)
TARVO_ICON_BUTTON(ORANPUSHBUTTON)
TARVO_ICON_BUTTON(GRPPUSHBUTTON)
TARVO_ICON_BUTTON(GBELIRPUSHBUTTON)
#undef TARVO_ICON_BUTTON

}  // namespace tarvo
