#include "shell/outlook_bar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QToolTip>

namespace tarvo {

namespace {
constexpr int kIconSize = 32;
}

OUTLOOKBARITEM::OUTLOOKBARITEM(QString name, QString caption, int image)
    : name_(std::move(name)), caption_(std::move(caption)), image_(image) {}

void OUTLOOKBARITEM::ENABLE() {
    enabled_ = true;
    if (bar_) bar_->update();
}

void OUTLOOKBARITEM::DISABLE() {
    enabled_ = false;
    if (bar_) {
        if (bar_->pressed_ == this) bar_->pressed_ = nullptr;
        bar_->update();
    }
}

OUTLOOKBARHEADER::OUTLOOKBARHEADER(QString name, QString caption, int value, int image)
    : name_(std::move(name)), caption_(std::move(caption)), value_(value), image_(image) {}

void OUTLOOKBARHEADER::ADDITEM(std::unique_ptr<OUTLOOKBARITEM> item) {
    item->bar_ = bar_;
    items_.push_back(std::move(item));
}

OUTLOOKBARITEM* OUTLOOKBARHEADER::GETITEMFROMSYMBOL(const QString& name) const {
    for (const auto& i : items_)
        if (i->name_.compare(name, Qt::CaseInsensitive) == 0) return i.get();
    return nullptr;
}

OUTLOOKBAR::OUTLOOKBAR(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

OUTLOOKBAR::~OUTLOOKBAR() = default;

void OUTLOOKBAR::IMAGELIST(std::vector<QPixmap> images) {
    images_ = std::move(images);
    update();
}

void OUTLOOKBAR::ADDHEADER(std::unique_ptr<OUTLOOKBARHEADER> header) {
    header->bar_ = this;
    for (auto& i : header->items_) i->bar_ = this;
    headers_.push_back(std::move(header));
    if (active_ < 0) active_ = 0;
    update();
}

OUTLOOKBARHEADER* OUTLOOKBAR::GETHEADERFROMSYMBOL(const QString& name) const {
    for (const auto& h : headers_)
        if (h->name_.compare(name, Qt::CaseInsensitive) == 0) return h.get();
    return nullptr;
}

QString OUTLOOKBAR::ACTIVEHEADER() const {
    if (active_ < 0 || active_ >= static_cast<int>(headers_.size())) return {};
    return headers_[static_cast<std::size_t>(active_)]->name_;
}

void OUTLOOKBAR::ACTIVEHEADER(const QString& name) {
    for (std::size_t i = 0; i < headers_.size(); ++i) {
        if (headers_[i]->name_.compare(name, Qt::CaseInsensitive) == 0) {
            active_ = static_cast<int>(i);
            pressed_ = hover_ = nullptr;
            update();
            return;
        }
    }
}

int OUTLOOKBAR::itemHeight() const {
    return itemSpacing_ + kIconSize + 5 + fontMetrics().height();
}

QRect OUTLOOKBAR::headerRect(const OUTLOOKBARHEADER* header) const {
    const int n = static_cast<int>(headers_.size());
    for (int i = 0; i < n; ++i) {
        if (headers_[static_cast<std::size_t>(i)].get() != header) continue;
        if (i <= active_) return QRect(0, i * headerHeight_, width(), headerHeight_);
        // Headers after the open one sit at the bottom of the bar.
        const int fromBottom = n - i;
        return QRect(0, height() - fromBottom * headerHeight_, width(), headerHeight_);
    }
    return {};
}

QRect OUTLOOKBAR::itemRect(const OUTLOOKBARITEM* item) const {
    if (active_ < 0) return {};
    const auto& h = headers_[static_cast<std::size_t>(active_)];
    const int top = (active_ + 1) * headerHeight_;
    const int bottom = height() - (static_cast<int>(headers_.size()) - active_ - 1) * headerHeight_;
    for (std::size_t i = 0; i < h->items_.size(); ++i) {
        if (h->items_[i].get() != item) continue;
        QRect r(0, top + static_cast<int>(i) * itemHeight(), width(), itemHeight());
        if (r.top() >= bottom) return {};
        return r;
    }
    return {};
}

OUTLOOKBARHEADER* OUTLOOKBAR::headerAt(const QPoint& p) const {
    for (const auto& h : headers_)
        if (headerRect(h.get()).contains(p)) return h.get();
    return nullptr;
}

OUTLOOKBARITEM* OUTLOOKBAR::itemAt(const QPoint& p) const {
    if (active_ < 0) return nullptr;
    for (const auto& i : headers_[static_cast<std::size_t>(active_)]->items_) {
        const QRect r = itemRect(i.get());
        if (r.isEmpty()) continue;
        // Only the icon and its caption react, not the whole row.
        const QRect hot(r.center().x() - r.width() / 2 + 4, r.top() + itemSpacing_ / 2, r.width() - 8,
                        r.height() - itemSpacing_ / 2);
        if (hot.contains(p)) return i.get();
    }
    return nullptr;
}

void OUTLOOKBAR::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    p.setRenderHint(QPainter::Antialiasing);

    for (const auto& h : headers_) {
        const QRect r = headerRect(h.get());
        if (style_ == Style::Own) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, QColor(236, 236, 250));
            g.setColorAt(1, QColor(176, 176, 214));
            p.fillRect(r, g);
        } else {
            p.fillRect(r, palette().button());
        }
        p.setPen(QColor(90, 90, 120));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topLeft(), r.topRight());
        const int img = h->image_;
        int textLeft = r.left() + 6;
        if (img >= 1 && img <= static_cast<int>(images_.size())) {
            const int s = qMin(24, r.height() - 6);
            p.drawPixmap(QRect(r.left() + 4, r.top() + (r.height() - s) / 2, s, s),
                         images_[static_cast<std::size_t>(img - 1)]);
            textLeft += s + 2;
        }
        QFont f = font();
        f.setBold(headers_[static_cast<std::size_t>(active_)].get() == h.get());
        p.setFont(f);
        p.setPen(QColor(20, 20, 60));
        p.drawText(QRect(textLeft, r.top(), r.right() - textLeft - 2, r.height()),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, h->caption_);
    }
    p.setFont(font());

    if (active_ < 0) return;
    const int top = (active_ + 1) * headerHeight_;
    const int bottom = height() - (static_cast<int>(headers_.size()) - active_ - 1) * headerHeight_;
    p.setClipRect(QRect(0, top, width(), qMax(0, bottom - top)));
    for (const auto& i : headers_[static_cast<std::size_t>(active_)]->items_) {
        const QRect r = itemRect(i.get());
        if (r.isEmpty()) continue;
        const QRect icon(r.center().x() - kIconSize / 2, r.top() + itemSpacing_, kIconSize, kIconSize);
        if (i->enabled_ && (hover_ == i.get() || pressed_ == i.get())) {
            p.fillRect(icon.adjusted(-3, -3, 3, 3), hilite_.lighter(pressed_ == i.get() ? 90 : 125));
            p.setPen(Qt::white);
            p.drawRect(icon.adjusted(-3, -3, 3, 3));
        }
        const int img = i->image_;
        if (img >= 1 && img <= static_cast<int>(images_.size())) {
            QPixmap pm = images_[static_cast<std::size_t>(img - 1)];
            if (!i->enabled_) {
                QIcon ic(pm);
                pm = ic.pixmap(kIconSize, kIconSize, QIcon::Disabled);
            }
            p.drawPixmap(icon, pm);
        }
        p.setPen(i->enabled_ ? QColor(Qt::white) : QColor(190, 190, 190));
        const QRect text(r.left() + 2, icon.bottom() + 3, r.width() - 4, fontMetrics().height() + 2);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                   fontMetrics().elidedText(i->caption_, Qt::ElideRight, text.width()));
    }
}

void OUTLOOKBAR::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (OUTLOOKBARHEADER* h = headerAt(e->position().toPoint())) {
        ACTIVEHEADER(h->name_);
        return;
    }
    OUTLOOKBARITEM* i = itemAt(e->position().toPoint());
    pressed_ = (i && i->enabled_) ? i : nullptr;
    update();
}

void OUTLOOKBAR::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    OUTLOOKBARITEM* down = pressed_;
    pressed_ = nullptr;
    update();
    OUTLOOKBARITEM* up = itemAt(e->position().toPoint());
    if (down && up == down && up->enabled_) emit itemClicked(up);
}

void OUTLOOKBAR::mouseMoveEvent(QMouseEvent* e) {
    OUTLOOKBARITEM* i = itemAt(e->position().toPoint());
    if (i != hover_) {
        hover_ = i;
        update();
    }
}

bool OUTLOOKBAR::event(QEvent* e) {
    // A caption cut short by a narrow pane shows whole as a tooltip.
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (OUTLOOKBARITEM* i = itemAt(help->pos()))
            QToolTip::showText(help->globalPos(), i->caption_, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void OUTLOOKBAR::leaveEvent(QEvent*) {
    hover_ = nullptr;
    update();
}

}  // namespace tarvo
