#include "dialogs/path_field.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "dialogs/image_classes.h"
#include "platform/gui/qtext.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

paths::Path joinBrowsedFolder(const paths::Path& folder, const std::string& fileName) {
    if (fileName.empty()) return folder;
    return folder / fileName;
}

PathFieldGeometry pathFieldGeometry(const QRect& given) {
    const int x = given.x(), y = given.y(), w = given.width(), h = given.height();
    return {QRect(x, y, w - 30, h), QRect(x + w - 28, y - 1, 30, h + 1)};
}

// --- FILESLE ------------------------------------------------------------------

FILESLE::FILESLE(QWidget* owner) : RIGHTSLE(owner) {}

// The field holds a path: it crosses as the file system names it.
paths::Path FILESLE::TEXTVALUE() const { return gui::pathFromQ(text()); }
void FILESLE::TEXTVALUE(const paths::Path& value) { setText(gui::pathToQ(value)); }

void FILESLE::MOUSEBUTTONDOUBLECLICK() {
    std::vector<ui::FileFilter> filters;
    for (std::size_t i = 0; i < XFILTER.size(); ++i)
        filters.push_back({i < XFILTERDESC.size() ? XFILTERDESC[i] : XFILTER[i], XFILTER[i]});
    if (filters.empty()) filters.push_back({"All FIles", "*.*"});

    std::optional<paths::Path> chosen;
    if (NDIALOGTYPE == 1) {
        chosen = ui::current().openFileName(this, "", TEXTVALUE(), filters);
    } else if (NDIALOGTYPE == 2) {
        chosen = ui::current().folderName(this, SFDIALOGCAPTION, paths::Path());
        if (chosen && !chosen->empty()) chosen = joinBrowsedFolder(*chosen, SDBFNAME);
    } else {
        chosen = ui::current().saveFileName(this, "", TEXTVALUE(), filters);
    }
    if (chosen && !chosen->empty()) TEXTVALUE(*chosen);
}

void FILESLE::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && !isReadOnly()) {
        e->accept();
        MOUSEBUTTONDOUBLECLICK();
        return;
    }
    RIGHTSLE::mouseDoubleClickEvent(e);
}

// --- WMBITMAPBUTTON -----------------------------------------------------------

WMBITMAPBUTTON::WMBITMAPBUTTON(QWidget* owner) : QPushButton(owner) {}

void WMBITMAPBUTTON::pressed(bool down) {
    if (!LTWOSTATE) {
        LDOWN = down;
    } else if (down) {
        if (!LDOWN) LINSTATE = LDOWN = true;
    } else if (LINSTATE) {
        LINSTATE = false;  // latched by this press: stays down
    } else {
        LDOWN = false;
    }
    update();
}

void WMBITMAPBUTTON::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed(true);
    QPushButton::mousePressEvent(e);
}

void WMBITMAPBUTTON::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) pressed(false);
    QPushButton::mouseReleaseEvent(e);
}

void WMBITMAPBUTTON::paintEvent(QPaintEvent*) {
    // The bitmap is a whole face with its frame: copied from its top-left
    // corner, unscaled; no caption and no focus rectangle.
    QPainter p(this);
    const QPixmap& pm = face();
    if (!pm.isNull()) p.drawPixmap(QPoint(0, 0), pm);
}

// --- FILEPB ---------------------------------------------------------------------

FILEPB::FILEPB(QWidget* owner, FILESLE* field) : WMBITMAPBUTTON(owner), field_(field) {
    setObjectName("FILEPB");
    setFocusPolicy(Qt::StrongFocus);
    HBITMAPUP = gui::loadPixmap("IBM_MAGNIFUP");
    HBITMAPDOWN = gui::loadPixmap("IBM_MAGNIFDN");
}

void FILEPB::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        WMBITMAPBUTTON::mouseReleaseEvent(e);
        return;
    }
    // The button comes up, then the dialog opens; the platform button never
    // sees the release, so no click follows.
    LDOWN = false;
    setDown(false);
    update();
    e->accept();
    if (field_ && !field_->isReadOnly()) field_->MOUSEBUTTONDOUBLECLICK();
}

void FILEPB::keyPressEvent(QKeyEvent* e) {
    // Space on the focused button browses as a click does.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        e->accept();
        if (field_ && !field_->isReadOnly()) field_->MOUSEBUTTONDOUBLECLICK();
        return;
    }
    WMBITMAPBUTTON::keyPressEvent(e);
}

// --- PBFILESLE --------------------------------------------------------------------

PBFILESLE::PBFILESLE(QWidget* owner, const QRect& given) : FILESLE(owner) {
    const PathFieldGeometry g = pathFieldGeometry(given);
    setGeometry(g.field);
    auto* button = new FILEPB(owner, this);
    button->setGeometry(g.button);
    button->show();
    companion = button;
}

FILEPB* PBFILESLE::button() const { return static_cast<FILEPB*>(companion); }

}  // namespace tarvo
