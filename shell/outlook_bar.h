#pragma once
// An outlook-style navigation bar: headers stacked one above the other, one
// of them open with a column of icon items under it. Clicking a header opens
// it; pressing and releasing the mouse on the same enabled item reports a
// click. Headers and items are found by their names.
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace tarvo {

class OUTLOOKBAR;

class OUTLOOKBARITEM {
public:
    OUTLOOKBARITEM(QString name, QString caption, int image);
    const QString& NAMESYM() const { return name_; }
    const QString& CAPTION() const { return caption_; }
    int IMAGEINDEX() const { return image_; }
    bool ISENABLED() const { return enabled_; }
    void ENABLE();
    void DISABLE();

private:
    friend class OUTLOOKBAR;
    friend class OUTLOOKBARHEADER;
    QString name_;
    QString caption_;
    int image_;
    bool enabled_ = true;
    OUTLOOKBAR* bar_ = nullptr;
};

class OUTLOOKBARHEADER {
public:
    OUTLOOKBARHEADER(QString name, QString caption, int value, int image);
    const QString& NAMESYM() const { return name_; }
    const QString& CAPTION() const { return caption_; }
    int VALUE() const { return value_; }
    int IMAGEINDEX() const { return image_; }
    void ADDITEM(std::unique_ptr<OUTLOOKBARITEM> item);
    OUTLOOKBARITEM* GETITEMFROMSYMBOL(const QString& name) const;
    const std::vector<std::unique_ptr<OUTLOOKBARITEM>>& items() const { return items_; }

private:
    friend class OUTLOOKBAR;
    QString name_;
    QString caption_;
    int value_;
    int image_;
    std::vector<std::unique_ptr<OUTLOOKBARITEM>> items_;
    OUTLOOKBAR* bar_ = nullptr;
};

class OUTLOOKBAR : public QWidget {
    Q_OBJECT
public:
    enum class Style { Standard, Own };

    explicit OUTLOOKBAR(QWidget* parent = nullptr);
    ~OUTLOOKBAR() override;

    // Images that headers and items refer to by position, counting from 1.
    void IMAGELIST(std::vector<QPixmap> images);
    const std::vector<QPixmap>& imageList() const { return images_; }

    void ADDHEADER(std::unique_ptr<OUTLOOKBARHEADER> header);
    OUTLOOKBARHEADER* GETHEADERFROMSYMBOL(const QString& name) const;
    const std::vector<std::unique_ptr<OUTLOOKBARHEADER>>& headers() const { return headers_; }

    // The open group, by header name (empty when there is no header).
    QString ACTIVEHEADER() const;
    void ACTIVEHEADER(const QString& name);

    void STYLE(Style s) { style_ = s; update(); }
    Style STYLE() const { return style_; }
    void ITEMSPACING(int px) { itemSpacing_ = px; update(); }
    int ITEMSPACING() const { return itemSpacing_; }
    void HEADERHEIGHT(int px) { headerHeight_ = px; update(); }
    int HEADERHEIGHT() const { return headerHeight_; }
    void BACKGROUNDCOLOR(const QColor& c) { background_ = c; update(); }
    QColor BACKGROUNDCOLOR() const { return background_; }
    void HILITEBACKGROUNDCOLOR(const QColor& c) { hilite_ = c; update(); }
    QColor HILITEBACKGROUNDCOLOR() const { return hilite_; }

    // Where a header or an item of the open group is drawn (empty when not
    // visible).
    QRect headerRect(const OUTLOOKBARHEADER* header) const;
    QRect itemRect(const OUTLOOKBARITEM* item) const;

signals:
    void itemClicked(OUTLOOKBARITEM* item);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    friend class OUTLOOKBARITEM;
    OUTLOOKBARHEADER* headerAt(const QPoint& p) const;
    OUTLOOKBARITEM* itemAt(const QPoint& p) const;
    int itemHeight() const;

    std::vector<QPixmap> images_;
    std::vector<std::unique_ptr<OUTLOOKBARHEADER>> headers_;
    int active_ = -1;
    Style style_ = Style::Standard;
    int itemSpacing_ = 10;
    int headerHeight_ = 30;
    QColor background_{127, 127, 127};
    QColor hilite_{127, 127, 127};
    OUTLOOKBARITEM* pressed_ = nullptr;
    OUTLOOKBARITEM* hover_ = nullptr;
};

}  // namespace tarvo
