#pragma once
// XTABCONTROL: a tab widget with a lock on each tab appended through
// APPENDTAB. The mouse cannot select a locked tab, and no key (nor the mouse
// wheel, which Qt's tab bar would use) changes the tab at all; the program
// still selects any tab with setCurrentIndex. Locking repaints nothing and
// keeps the current tab.
#include <QTabWidget>
#include <vector>

namespace tarvo {

class XTABCONTROL : public QTabWidget {
    Q_OBJECT
public:
    explicit XTABCONTROL(QWidget* owner = nullptr);

    // Appends an unlocked tab; the page's object name becomes `name`.
    int APPENDTAB(const QString& name, const QString& caption, QWidget* page);
    void PREVENTSELECTION(int index);
    void ALLOWSELECTION(int index);
    // Tabs not appended through APPENDTAB count as selectable.
    bool selectable(int index) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    std::vector<bool> selectable_;
};

}  // namespace tarvo
