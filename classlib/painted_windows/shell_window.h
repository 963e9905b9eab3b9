#pragma once
// ACF_SHELLWINDOW: a main window whose MDI area paints its own background
// (shell_painting.h) and whose status bar shows the keyboard-state items
// "INS", "CAPS", "NUM" and "SCROLL" coloured by whether the key is on. It
// also owns its tool bar: a new one given through ACF_TOOLBAR replaces and
// destroys the old; a child window's tool bar is swapped in with one
// height-change notice.
//
// The properties are write-only, as for the program's callers; the
// settings() reader is for tests.
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/paths/paths.h"
#include "classlib/painted_windows/shell_painting.h"

class QMdiArea;
class QStatusBar;
class QToolBar;

namespace tarvo::classlib {

enum class KeyItem { Insert, CapsLock, NumLock, ScrollLock };

// Tells whether a key's state is on. The shell's own one reads the keyboard
// LEDs and the shell's insert state; tests hand in their own.
class KeyStateProvider {
public:
    virtual ~KeyStateProvider() = default;
    virtual bool isOn(KeyItem item) const = 0;
};

// Reads /sys/class/leds/*::capslock (numlock, scrolllock) brightness; the
// insert state is the one given.
class LedKeyStateProvider : public KeyStateProvider {
public:
    explicit LedKeyStateProvider(const bool* insertMode, paths::Path ledFolder = paths::Path("/sys/class/leds"));
    bool isOn(KeyItem item) const override;

private:
    const bool* insertMode_;
    paths::Path folder_;
};

// The text of a status item by its name ("INS", "CAPS", "NUM", "SCROLL");
// any other item has none.
std::string keyItemText(const std::string& itemName);
// Draws one status item at the bottom of `rect` (less `itemBorder`), in the
// on or off colour; answers 1, drawn or not, as the item is handled.
int drawKeyItem(QPainter& p, QRect rect, const std::string& itemName, bool on, QColor onColour, QColor offColour,
                int itemBorder = 1);

class ACF_SHELLWINDOW : public QMainWindow {
    Q_OBJECT
public:
    explicit ACF_SHELLWINDOW(QWidget* owner = nullptr);
    ~ACF_SHELLWINDOW() override;

    void TITLE(const std::string& t);
    void COPYRIGHT1(const std::string& t);
    void COPYRIGHT2(const std::string& t);
    void COLORINI(QColor c);
    void COLOREND(QColor c);
    void TITLETEXTCOLOR(QColor c);
    void TITLESHADOWCOLOR(QColor c);
    void COPYTEXTCOLOR(QColor c);
    void TITLEOFFSET(QPoint offset);
    void BITMAPSTYLE(std::uint32_t style);
    // A bitmap object: a style of 0 becomes 2, any other stays.
    void BITMAP(const QPixmap& bitmap);
    // A file: when it loads, it becomes the file bitmap and the style 2.
    void BITMAP(const paths::Path& path);
    void BITMAPPOSITION(QPoint position);
    void BITMAPTOLOWERLEFT(bool on);
    const ShellPaintSettings& settings() const { return paint_; }

    QMdiArea* mdiArea() const { return mdi_; }
    // Paints the background into `p` as the MDI area does.
    void paintMdiBackground(QPainter& p, QRect client, int logicalDpiY) const;

    // The status bar with its key items (switched off at construction).
    void ENABLESTATUSBAR(bool on);
    void setKeyStateProvider(std::shared_ptr<KeyStateProvider> provider);
    const KeyStateProvider& keyStates() const { return *keys_; }
    bool insertMode() const { return insert_; }
    void setInsertMode(bool on);
    QColor KEYINDICATORCOLOR = QColor(0, 0, 0);
    QColor DISABLEDKEYINDICATORCOLOR = QColor(128, 128, 128);

    // Tool bars.
    void ACF_TOOLBAR(QToolBar* toolBar);
    QToolBar* OLDTOOLBAR() const { return toolBar_; }
    void setOLDTOOLBAR(QToolBar* toolBar) { toolBar_ = toolBar; }
    // The program's __SETCHILDTOOLBAR (a name C++ reserves): swaps a child's
    // tool bar in when the child-tool-bar location is 1; the current one after.
    QToolBar* SETCHILDTOOLBAR(QToolBar* toolBar);
    int childToolBarLocation = 1;
    // The shell's height-change handling; held back while a swap shows and
    // hides tool bars.
    virtual void TOOLBARHEIGHTCHANGED(QToolBar* toolBar);
    int heightChanges() const { return heightChanges_; }

    bool CLOSE();

signals:
    void toolBarHeightChanged(QToolBar* toolBar);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    ShellPaintSettings paint_;
    QMdiArea* mdi_;
    bool insert_ = true;
    std::shared_ptr<KeyStateProvider> keys_;
    QToolBar* toolBar_ = nullptr;
    bool swapping_ = false;
    int heightChanges_ = 0;
};

}  // namespace tarvo::classlib
