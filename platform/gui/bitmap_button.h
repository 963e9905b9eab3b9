#pragma once
// The kit's bitmap push button: a push button that draws the first picture
// of its image list together with its caption, the caption placed left,
// right, above, below or over the picture.
//
//   auto* b = new BITMAPBUTTON(owner, 101, {10, 10}, {90, 26}, "Tamam", 0);
//   b->setCAPTIONPOS(BITMAPBUTTON::CaptionPos::Right);
//   b->setIMAGELIST(ImageList({16, 16}, {ICOOKUP()}));
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <string>
#include <vector>

namespace tarvo::gui {

// Pictures of one size; an added icon is held at that size.
class ImageList {
public:
    explicit ImageList(QSize size = {16, 16}, const std::vector<QIcon>& icons = {});
    void add(const QIcon& icon);
    QSize size() const { return size_; }
    int count() const { return int(pictures_.size()); }
    // The picture at `index` (0-based); a null pixmap outside the list.
    QPixmap picture(int index) const;

private:
    QSize size_;
    std::vector<QPixmap> pictures_;
};

class BITMAPBUTTON : public QPushButton {
    Q_OBJECT
public:
    enum class CaptionPos { Left, Right, Top, Bottom, Centre };

    // Owner, control identifier, position, size, caption (1254 bytes) and the
    // window style (kept; Qt draws the push-button look itself).
    BITMAPBUTTON(QWidget* owner, int id, QPoint position, QSize size, const std::string& caption, int style);

    CaptionPos CAPTIONPOS() const { return captionPos_; }
    void setCAPTIONPOS(CaptionPos pos);
    const ImageList& IMAGELIST() const { return images_; }
    void setIMAGELIST(const ImageList& images);
    int controlId() const { return id_; }
    int windowStyle() const { return style_; }

    // Where the picture and the caption are drawn inside the button.
    struct Face {
        QRect picture;  // empty without a picture
        QRect caption;
    };
    Face face() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int id_;
    int style_;
    CaptionPos captionPos_ = CaptionPos::Centre;
    ImageList images_;
};

// The layout rule alone: the picture and the caption box as one block,
// centred in `area`, with `gap` pixels between them.
BITMAPBUTTON::Face bitmapButtonFace(QRect area, QSize picture, QSize caption, BITMAPBUTTON::CaptionPos pos,
                                    int gap = 4);

}  // namespace tarvo::gui
