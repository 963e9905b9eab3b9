#pragma once
// The path field: an edit for a file or folder path with a small browse
// button at its right end. A double click in the field, or a click on the
// button, asks for a path through the ui service and writes it into the
// field; a read-only field asks nothing.
//
//   auto* path = new PBFILESLE(dialog, QRect(12, 29, 372, 18));
//   path->NDIALOGTYPE = 2;                  // the folder dialog
//   path->SFDIALOGCAPTION = "Select ...";
//   path->SDBFNAME = "KRVREFMAT.DBF";       // added to a chosen folder
//
// FILESLE is the field (a RIGHTSLE without a field spec, so a plain text
// field), PBFILESLE the field that makes its own browse button FILEPB beside
// it (from the rectangle the field was given) and keeps it as its companion
// button, and
// WMBITMAPBUTTON the button that paints one of two bitmaps, unscaled, for
// its up and down states. Texts are 1254 bytes.
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <string>
#include <vector>

#include "dialogs/right_sle.h"
#include "platform/paths/paths.h"

namespace tarvo {

// A chosen folder with the file name added: one separator between them, none
// added when the folder already ends with one (a root such as "/").
paths::Path joinBrowsedFolder(const paths::Path& folder, const std::string& fileName);

// Where the field and its button go, from the rectangle the field was given:
// the field loses 30 pixels of width; the button (30 wide, one pixel taller)
// starts 2 pixels right of the field's new right edge, one pixel higher.
struct PathFieldGeometry {
    QRect field;
    QRect button;
};
PathFieldGeometry pathFieldGeometry(const QRect& given);

class FILESLE : public RIGHTSLE {
    Q_OBJECT
public:
    explicit FILESLE(QWidget* owner = nullptr);

    std::string SDBFNAME;            // file name (UTF-8) added to a chosen folder (folder dialog)
    int NDIALOGTYPE = 1;             // 1 open-file, 2 folder, other save-as
    std::string SFDIALOGCAPTION;     // caption of the folder dialog
    std::vector<std::string> XFILTER;      // "*.DBF", "*.*"
    std::vector<std::string> XFILTERDESC;  // their descriptions, same order

    // The field's text is a path as the file system names it.
    paths::Path TEXTVALUE() const;
    void TEXTVALUE(const paths::Path& value);

    // Asks for a path with the dialog NDIALOGTYPE chooses and writes the
    // answer into the field; a cancelled dialog changes nothing.
    void MOUSEBUTTONDOUBLECLICK();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class WMBITMAPBUTTON : public QPushButton {
    Q_OBJECT
public:
    explicit WMBITMAPBUTTON(QWidget* owner = nullptr);

    bool LDOWN = false;      // shown pressed
    QPixmap HBITMAPUP;       // face when up
    QPixmap HBITMAPDOWN;     // face when down
    bool LTWOSTATE = false;  // a click latches it down, the next releases it
    bool LINSTATE = false;   // toggle mode: latched by the press in progress

    // The face to paint now.
    const QPixmap& face() const { return LDOWN ? HBITMAPDOWN : HBITMAPUP; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void pressed(bool down);
};

class FILEPB : public WMBITMAPBUTTON {
    Q_OBJECT
public:
    FILEPB(QWidget* owner, FILESLE* field);

protected:
    // The release of the left button asks the field for its dialog (unless
    // the field is read-only) instead of clicking.
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    FILESLE* field_;
};

class PBFILESLE : public FILESLE {
    Q_OBJECT
public:
    // The field on `owner` in the rectangle `given`, with its browse button
    // beside it (pathFieldGeometry).
    PBFILESLE(QWidget* owner, const QRect& given);

    FILEPB* button() const;
};

}  // namespace tarvo
