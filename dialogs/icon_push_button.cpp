#include "dialogs/icon_push_button.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

#include "dialogs/image_classes.h"

namespace tarvo {

IconButtonFace iconButtonFace(int W, int H, bool hasIcon, bool pressed, bool focused, int border) {
    // left, top, right, bottom of one rectangle changed step by step
    int l = 0, t = 0, r = W, b = H;
    if (pressed || focused) {
        l += 1;
        t += 1;
    } else {
        r += 1;
        b += 1;
    }
    IconButtonFace face;
    face.frame = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    const int S = hasIcon ? H - 4 : 0;
    if (hasIcon) face.icon = QRect(border, 2, S, S);
    t += 2;
    b -= 3;
    r -= 4;
    l += S + 4;
    if (pressed) {
        t += 1;
        l += 1;
    }
    face.caption = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    return face;
}

ICONPUSHBUTTON::ICONPUSHBUTTON(QWidget* owner, const QString& caption)
    : QPushButton(caption, owner) {}

const QIcon& ICONPUSHBUTTON::ICONUP(const QIcon& icon) {
    up_ = icon;
    if (down_.isNull()) down_ = icon;
    update();
    return up_;
}

const QIcon& ICONPUSHBUTTON::ICONDOWN(const QIcon& icon) {
    down_ = icon;
    if (up_.isNull()) up_ = icon;
    update();
    return down_;
}

const QIcon& ICONPUSHBUTTON::ICONDISABLED(const QIcon& icon) {
    disabledIcon_ = icon;
    update();
    return disabledIcon_;
}

QRgb ICONPUSHBUTTON::BUTTONTEXTCOLOR(QRgb colour) {
    textColour_ = colour & 0xFFFFFFu;
    return colour;
}

int ICONPUSHBUTTON::LEFTICONBORDER(int pixels) {
    leftBorder_ = pixels;
    return pixels;
}

void ICONPUSHBUTTON::ENABLE() {
    if (disabled_) {
        disabled_ = false;
        update();
    }
    setEnabled(true);
}

void ICONPUSHBUTTON::DISABLE() {
    if (!disabled_) {
        disabled_ = true;
        update();
    }
    setEnabled(false);
}

const QIcon& ICONPUSHBUTTON::shownIcon() const {
    if (isDown()) return down_;
    if (disabled_ && !disabledIcon_.isNull()) return disabledIcon_;
    return up_;
}

QColor ICONPUSHBUTTON::captionColour() const {
    return textColour_ ? QColor::fromRgb(textColour_) : palette().color(QPalette::ButtonText);
}

void ICONPUSHBUTTON::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    update();
}

void ICONPUSHBUTTON::focusOutEvent(QFocusEvent* e) {
    QPushButton::focusOutEvent(e);
    update();
}

void ICONPUSHBUTTON::paintEvent(QPaintEvent*) { DRAWTHEBUTTON(); }

void ICONPUSHBUTTON::DRAWTHEBUTTON() {
    const bool pressed = isDown();
    const bool focused = hasFocus();
    const IconButtonFace face =
        iconButtonFace(width(), height(), !up_.isNull(), pressed, focused, leftBorder_);
    QPainter p(this);
    const QPalette& pal = palette();

    if (pressed || focused) {
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }
    QStyleOptionButton bevel;
    bevel.initFrom(this);
    bevel.rect = face.frame;
    bevel.state &= ~QStyle::State_HasFocus;
    bevel.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &bevel, &p, this);

    if (!face.icon.isEmpty()) {
        // Stretched to the square box in both directions: QIcon::paint would
        // only shrink, leaving a small icon small on a tall button.
        const QPixmap pm = shownIcon().pixmap(face.icon.size(), QIcon::Normal);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(face.icon, pm);
        p.restore();
    }

    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (disabled_) {
        p.setPen(pal.color(QPalette::Light));
        p.drawText(face.caption.translated(1, 1), flags, text());
        p.setPen(pal.color(QPalette::Dark));
        p.drawText(face.caption, flags, text());
    } else {
        p.setPen(captionColour());
        p.drawText(face.caption, flags, text());
    }

    if (focused) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = face.caption;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

#define TARVO_ICON_BUTTON3(Name, Up, Down, Disabled)                       \
    Name::Name(QWidget* owner, const QString& caption)                      \
        : ICONPUSHBUTTON(owner, caption) {                                  \
        ICONUP(Up());                                                       \
        ICONDOWN(Down());                                                   \
        ICONDISABLED(Disabled());                                           \
    }
#define TARVO_ICON_BUTTON2(Name, Up, Down)                                 \
    Name::Name(QWidget* owner, const QString& caption)                      \
        : ICONPUSHBUTTON(owner, caption) {                                  \
        ICONUP(Up());                                                       \
        ICONDOWN(Down());                                                   \
    }
TARVO_ICON_BUTTON3(OKPUSHBUTTON, ICOOKUP, ICOOKDOWN, ICOOKDISABLED)
TARVO_ICON_BUTTON2(CANCELPUSHBUTTON, ICOCANCELUP, ICOCANCELDOWN)
TARVO_ICON_BUTTON3(NOPUSHBUTTON, ICONOUP, ICONODOWN, ICONODISABLED)
TARVO_ICON_BUTTON3(HELPPUSHBUTTON, ICOHELPUP, ICOHELPDOWN, ICOHELPDISABLED)
TARVO_ICON_BUTTON2(COLORPBUTTON, YMEKLE, YMEKLEDOWN)
TARVO_ICON_BUTTON2(BMCPBUTTON, BMMUHT, BMMUHTDOWN)
TARVO_ICON_BUTTON2(URTDETAYPBUTTON, URTDETAY, URTDETAYDOWN)
TARVO_ICON_BUTTON3(RUNPUSHBUTTON, RUNRUN, RUNRUNDOWN, RUNRUNDISABLE)
TARVO_ICON_BUTTON3(SILPUSHBUTTON, COPKUTUBMP, COPKUTUDOWN, COPKUTUDISABLE)
TARVO_ICON_BUTTON3(NRCPUSHBUTTON, COWCOW, COWCOWDOWN, COWCOWDISABLE)
TARVO_ICON_BUTTON3(CKTLPUSHBUTTON, CKATILIM, CKATILIMDOWN, CKATILIMDISABLE)
TARVO_ICON_BUTTON2(STKPUSHBUTTON, STKUP, STKDOWN)
TARVO_ICON_BUTTON3(HTANIPUSHBUTTON, HTANIUP, HTANIDOWN, HTANIDISABLE)
TARVO_ICON_BUTTON2(FORMPBUTTON, FORMUP, FORMDOWN)
TARVO_ICON_BUTTON2(COARITMEPBUTTON, COARITMEUP, COARITMEDOWN)
TARVO_ICON_BUTTON2(INTERPOLPBUTTON, INTERPOLUP, INTERPOLDOWN)
TARVO_ICON_BUTTON3(ARGIRPBUTTON, ARGIRUP, ARGIRDOWN, ARGIRDISABLED)
TARVO_ICON_BUTTON2(KAPIPBUTTON, KAPIUP, KAPIDOWN)
TARVO_ICON_BUTTON3(COPKUTPUSHBUTTON, COPKUTUUP, COPKUTUDOWN, COPKUTUDISABLE)
TARVO_ICON_BUTTON3(PRINTERPBUTTON, PRINTERUP, PRINTERDOWN, PRINTERDISABLE)
TARVO_ICON_BUTTON3(NOTEPADPUSHBUTTON, GREENNOTEPAD, GREENNOTEPADDOWN, GREENNOTEPADDISABLE)
TARVO_ICON_BUTTON2(HMAKPUSHBUTTON, HESMAK, HESMAKDOWN)
TARVO_ICON_BUTTON3(HSECPUSHBUTTON, HEPSECUP, HEPSECDOWN, HEPSECDISABLE)
TARVO_ICON_BUTTON3(HKALPUSHBUTTON, HEPKALUP, HEPKALDOWN, HEPKALDISABLE)
TARVO_ICON_BUTTON2(EKLEPBUTTON, YMEKLE, YMEKLEDOWN)
TARVO_ICON_BUTTON2(MEKOANALPBUTTON, MEKOANAL, MEKOANALDOWN)
TARVO_ICON_BUTTON2(BHAMMADPBUTTON, BENZHMOUP, BENZHMODOWN)
TARVO_ICON_BUTTON2(RAPORALPBUTTON, RAPORALUP, RAPORALDOWN)
TARVO_ICON_BUTTON2(AMDONPBUTTON, AMDONUP, AMDONDOWN)
TARVO_ICON_BUTTON3(NONOPUSHBUTTON, NOUP, NODOWN, NODISABLED)
TARVO_ICON_BUTTON3(KAYDETPBUTTON, DISKUP, DISKDOWN, DISKDISABLED)
TARVO_ICON_BUTTON2(ORANPUSHBUTTON, PYPYDUP, PYPYDDOWN)
TARVO_ICON_BUTTON2(GRPPUSHBUTTON, GRPUP, GRPDOWN)
TARVO_ICON_BUTTON2(GBELIRPUSHBUTTON, GRUPBELIRUP, GRUPBELIRDOWN)
#undef TARVO_ICON_BUTTON2
#undef TARVO_ICON_BUTTON3

// The search button has only its up icon, which serves as the down icon too.
SEARCHPBUTTON::SEARCHPBUTTON(QWidget* owner, const QString& caption)
    : ICONPUSHBUTTON(owner, caption) {
    ICONUP(SEARCH());
}

}  // namespace tarvo
