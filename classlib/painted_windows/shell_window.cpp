/*
 * Implements the shell window. Each property setter stores into the paint settings and asks the
 * MDI viewport to repaint, and the viewport's paint event hands its painter back to the shell,
 * which draws the whole background from those settings. Status-bar key items ask the shell's
 * key-state provider on every paint. Tool bars are changed by replacing the held pointer, and
 * height-change notices are held back while a swap shows and hides bars.
 */
#include "classlib/painted_windows/shell_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>

#include "platform/gui/qtext.h"

namespace tarvo::classlib {

namespace {

// The MDI area paints nothing of its own: the shell paints it whole.
class PaintedMdiArea : public QMdiArea {
public:
    explicit PaintedMdiArea(ACF_SHELLWINDOW* shell) : QMdiArea(shell), shell_(shell) {}

protected:
    // Every repaint draws the full background from the shell's current settings, so a setter only
    // has to call update() for its change to show.
    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        shell_->paintMdiBackground(p, viewport()->rect(), viewport()->logicalDpiY());
    }

private:
    ACF_SHELLWINDOW* shell_;
};

// One key item of the status bar.
class KeyItemWidget : public QWidget {
public:
    KeyItemWidget(ACF_SHELLWINDOW* shell, std::string name, KeyItem item)
        : shell_(shell), name_(std::move(name)), item_(item) {
        setMinimumWidth(fontMetrics().horizontalAdvance(gui::toQ(name_)) + 8);
        setObjectName(gui::toQ(name_));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The key state is asked for on each paint, so a new provider or insert mode shows as soon
        // as the status bar repaints.
        drawKeyItem(p, rect(), name_, shell_->keyStates().isOn(item_), shell_->KEYINDICATORCOLOR,
                    shell_->DISABLEDKEYINDICATORCOLOR);
    }

private:
    ACF_SHELLWINDOW* shell_;
    std::string name_;
    KeyItem item_;
};

// Answers true when any entry of `folder` whose name ends in `suffix` has a brightness file
// holding a positive integer. The error-code overload keeps a missing folder from throwing: the
// loop then runs zero times and the answer is false. A brightness file that cannot be parsed
// leaves that LED counted as off.
bool readLed(const paths::Path& folder, const char* suffix) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.fs(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < std::char_traits<char>::length(suffix) ||
            name.compare(name.size() - std::char_traits<char>::length(suffix), std::string::npos, suffix) != 0)
            continue;
        std::ifstream in(entry.path() / "brightness");
        int value = 0;
        if (in >> value && value > 0) return true;
    }
    return false;
}

}  // namespace

LedKeyStateProvider::LedKeyStateProvider(const bool* insertMode, paths::Path ledFolder)
    : insertMode_(insertMode), folder_(std::move(ledFolder)) {}

bool LedKeyStateProvider::isOn(KeyItem item) const {
    switch (item) {
    case KeyItem::Insert: return insertMode_ && *insertMode_;
    case KeyItem::CapsLock: return readLed(folder_, "::capslock");
    case KeyItem::NumLock: return readLed(folder_, "::numlock");
    case KeyItem::ScrollLock: return readLed(folder_, "::scrolllock");
    }
    return false;
}

// Returns the name itself for the four known items, so the drawn text equals the item name; any
// other name draws nothing.
std::string keyItemText(const std::string& itemName) {
    for (const char* known : {"INS", "CAPS", "NUM", "SCROLL"})
        if (itemName == known) return known;
    return {};
}

int drawKeyItem(QPainter& p, QRect rect, const std::string& itemName, bool on, QColor onColour, QColor offColour,
                int itemBorder) {
    const std::string text = keyItemText(itemName);
    p.save();
    p.setPen(on ? onColour : offColour);
    p.setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Lifting the bottom by `itemBorder` keeps the bottom-aligned text off the lower edge; with
    // the default of 1, a bottom of 20 becomes 19.
    rect.setBottom(rect.bottom() - itemBorder);
    if (!text.empty()) p.drawText(rect, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, gui::toQ(text));
    p.restore();
    return 1;
}

ACF_SHELLWINDOW::ACF_SHELLWINDOW(QWidget* owner) : QMainWindow(owner) {
    mdi_ = new PaintedMdiArea(this);
    setCentralWidget(mdi_);
    // The default provider reads insert_ through a pointer, so setInsertMode takes effect without
    // replacing the provider.
    keys_ = std::make_shared<LedKeyStateProvider>(&insert_);
    const std::pair<const char*, KeyItem> items[] = {{"INS", KeyItem::Insert},
                                                     {"CAPS", KeyItem::CapsLock},
                                                     {"NUM", KeyItem::NumLock},
                                                     {"SCROLL", KeyItem::ScrollLock}};
    for (const auto& [name, item] : items) statusBar()->addPermanentWidget(new KeyItemWidget(this, name, item));
    ENABLESTATUSBAR(false);
}

ACF_SHELLWINDOW::~ACF_SHELLWINDOW() = default;

void ACF_SHELLWINDOW::paintMdiBackground(QPainter& p, QRect client, int logicalDpiY) const {
    paintShellArea(p, client, paint_, logicalDpiY);
}

void ACF_SHELLWINDOW::TITLE(const std::string& t) { paint_.title = t; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::COPYRIGHT1(const std::string& t) { paint_.copyright1 = t; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::COPYRIGHT2(const std::string& t) { paint_.copyright2 = t; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::COLORINI(QColor c) { paint_.colorIni = c; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::COLOREND(QColor c) { paint_.colorEnd = c; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::TITLETEXTCOLOR(QColor c) { paint_.titleTextColor = c; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::TITLESHADOWCOLOR(QColor c) { paint_.titleShadowColor = c; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::COPYTEXTCOLOR(QColor c) { paint_.copyTextColor = c; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::TITLEOFFSET(QPoint offset) { paint_.titleOffset = offset; mdi_->viewport()->update(); }
void ACF_SHELLWINDOW::BITMAPSTYLE(std::uint32_t style) { paint_.bitmapStyle = style; mdi_->viewport()->update(); }

void ACF_SHELLWINDOW::BITMAP(const QPixmap& bitmap) {
    paint_.bitmapObject = bitmap;
    // Only an unset style (0) becomes centred; a style chosen earlier, such as tiled, is kept.
    if (paint_.bitmapStyle == 0) paint_.bitmapStyle = 2;
    mdi_->viewport()->update();
}

void ACF_SHELLWINDOW::BITMAP(const paths::Path& path) {
    QPixmap loaded;
    // A file that fails to load changes nothing and causes no repaint. While a bitmap object is
    // set, that object is painted instead of this file bitmap.
    if (!loaded.load(gui::pathToQ(path))) return;
    paint_.fileBitmap = loaded;
    paint_.bitmapStyle = 2;
    mdi_->viewport()->update();
}

void ACF_SHELLWINDOW::BITMAPPOSITION(QPoint position) {
    paint_.bitmapStyle = 4;
    paint_.bitmapPosition = position;
    mdi_->viewport()->update();
}

void ACF_SHELLWINDOW::BITMAPTOLOWERLEFT(bool on) {
    // false leaves style and position alone; true acts as BITMAPPOSITION with (0, 0), the
    // lower-left corner.
    if (!on) return;
    paint_.bitmapStyle = 4;
    paint_.bitmapPosition = QPoint(0, 0);
    mdi_->viewport()->update();
}

void ACF_SHELLWINDOW::ENABLESTATUSBAR(bool on) { statusBar()->setVisible(on); }

void ACF_SHELLWINDOW::setKeyStateProvider(std::shared_ptr<KeyStateProvider> provider) {
    // A null provider brings back the default LED provider, so keys_ is never left empty for
    // keyStates() to dereference.
    keys_ = provider ? std::move(provider) : std::make_shared<LedKeyStateProvider>(&insert_);
    statusBar()->update();
}

void ACF_SHELLWINDOW::setInsertMode(bool on) {
    insert_ = on;
    statusBar()->update();
}

void ACF_SHELLWINDOW::ACF_TOOLBAR(QToolBar* toolBar) {
    // A different previous bar is removed and deleted, even when the new one is null; passing the
    // current bar again keeps it.
    if (toolBar_ && toolBar_ != toolBar) {
        removeToolBar(toolBar_);
        delete toolBar_;
    }
    toolBar_ = toolBar;
    if (toolBar_ && toolBar_->parent() != this) addToolBar(toolBar_);
}

QToolBar* ACF_SHELLWINDOW::SETCHILDTOOLBAR(QToolBar* toolBar) {
    // Outside location 1, or when the bar is already current, nothing changes and the current bar
    // is returned.
    if (childToolBarLocation != 1 || toolBar == toolBar_) return toolBar_;
    QToolBar* old = toolBar_;
    toolBar_ = toolBar;
    if (toolBar_) addToolBar(toolBar_);
    // While swapping_ is set, TOOLBARHEIGHTCHANGED returns at once, so calls made during the show
    // and hide are dropped. The single call after the swap gives one notice for the new bar, even
    // a null one.
    swapping_ = true;
    if (toolBar_) toolBar_->show();
    // The old bar is hidden, not removed or deleted.
    if (old) old->hide();
    swapping_ = false;
    TOOLBARHEIGHTCHANGED(toolBar_);
    return toolBar_;
}

void ACF_SHELLWINDOW::TOOLBARHEIGHTCHANGED(QToolBar* toolBar) {
    if (swapping_) return;
    ++heightChanges_;
    emit toolBarHeightChanged(toolBar);
}

bool ACF_SHELLWINDOW::CLOSE() {
    // The file bitmap is released even when the close is then refused; close() answers false if
    // the close event is ignored.
    paint_.fileBitmap = QPixmap();
    return close();
}

void ACF_SHELLWINDOW::closeEvent(QCloseEvent* e) {
    // Closing by any route releases the file bitmap, while the bitmap object is kept.
    paint_.fileBitmap = QPixmap();
    QMainWindow::closeEvent(e);
}

}  // namespace tarvo::classlib
