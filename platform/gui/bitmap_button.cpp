#include "platform/gui/bitmap_button.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/gui/qtext.h"

namespace tarvo::gui {

ImageList::ImageList(QSize size, const std::vector<QIcon>& icons) : size_(size) {
    for (const QIcon& icon : icons) add(icon);
}

void ImageList::add(const QIcon& icon) {
    // A picture of another size is scaled, as an image list holds one size.
    QPixmap p = icon.pixmap(size_);
    if (!p.isNull() && p.size() != size_) p = p.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pictures_.push_back(p);
}

QPixmap ImageList::picture(int index) const {
    if (index < 0 || index >= count()) return {};
    return pictures_[std::size_t(index)];
}

BITMAPBUTTON::Face bitmapButtonFace(QRect area, QSize picture, QSize caption, BITMAPBUTTON::CaptionPos pos,
                                    int gap) {
    using P = BITMAPBUTTON::CaptionPos;
    if (picture.isEmpty()) {
        picture = QSize(0, 0);
        gap = 0;
    }
    QSize block;
    switch (pos) {
    case P::Left:
    case P::Right:
        block = {picture.width() + gap + caption.width(), std::max(picture.height(), caption.height())};
        break;
    case P::Top:
    case P::Bottom:
        block = {std::max(picture.width(), caption.width()), picture.height() + gap + caption.height()};
        break;
    case P::Centre:
        block = picture.expandedTo(caption);
        break;
    }
    const QPoint origin(area.x() + (area.width() - block.width()) / 2, area.y() + (area.height() - block.height()) / 2);
    const QRect b(origin, block);
    auto centredV = [&](int x, QSize s) { return QRect(QPoint(x, b.y() + (b.height() - s.height()) / 2), s); };
    auto centredH = [&](int y, QSize s) { return QRect(QPoint(b.x() + (b.width() - s.width()) / 2, y), s); };
    BITMAPBUTTON::Face f;
    switch (pos) {
    case P::Right:
        f.picture = centredV(b.x(), picture);
        f.caption = centredV(b.x() + picture.width() + gap, caption);
        break;
    case P::Left:
        f.caption = centredV(b.x(), caption);
        f.picture = centredV(b.x() + caption.width() + gap, picture);
        break;
    case P::Bottom:
        f.picture = centredH(b.y(), picture);
        f.caption = centredH(b.y() + picture.height() + gap, caption);
        break;
    case P::Top:
        f.caption = centredH(b.y(), caption);
        f.picture = centredH(b.y() + caption.height() + gap, picture);
        break;
    case P::Centre:
        f.picture = QRect(QPoint(b.x() + (b.width() - picture.width()) / 2, b.y() + (b.height() - picture.height()) / 2),
                          picture);
        f.caption = QRect(QPoint(b.x() + (b.width() - caption.width()) / 2, b.y() + (b.height() - caption.height()) / 2),
                          caption);
        break;
    }
    if (picture.isEmpty()) f.picture = QRect();
    return f;
}

BITMAPBUTTON::BITMAPBUTTON(QWidget* owner, int id, QPoint position, QSize size, const std::string& caption,
                           int style)
    : QPushButton(toQ(caption), owner), id_(id), style_(style) {
    setGeometry(QRect(position, size));
}

void BITMAPBUTTON::setCAPTIONPOS(CaptionPos pos) {
    captionPos_ = pos;
    update();
}

void BITMAPBUTTON::setIMAGELIST(const ImageList& images) {
    images_ = images;
    update();
}

BITMAPBUTTON::Face BITMAPBUTTON::face() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    const QPixmap pic = images_.picture(0);
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    return bitmapButtonFace(area, pic.isNull() ? QSize() : pic.size(), textSize, captionPos_);
}

void BITMAPBUTTON::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const Face f = face();
    const QPixmap pic = images_.picture(0);
    if (!pic.isNull()) p.drawPixmap(f.picture.topLeft(), pic);
    p.drawItemText(f.caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                   QPalette::ButtonText);
}

}  // namespace tarvo::gui
