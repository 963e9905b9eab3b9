#pragma once
// Dialog units of the program's dialog templates in pixels, as the templates
// are laid out on Windows: a quarter of the dialog font's average character
// width across, an eighth of its line height down. The font is the
// application's, so the program's fixed dialogs grow with it and their
// captions keep room, while the templates' places read as given.
//
// A template larger than some screens (the equation editors, the compact
// window) is built inside a FitTemplateToScreen: while it lives, the units
// shrink (across and down separately) until that template and its frame fit
// the screen's free area, so the window keeps its proportions and all its
// controls stay on the screen; its text shrinks with it. Other dialogs keep
// the font's units.
#include <QFont>
#include <QRect>
#include <QSize>

namespace tarvo::gui {

struct DialogBaseUnits {
    double x;
    double y;
};

// The units from the font alone.
DialogBaseUnits fontBaseUnits();
// The units the program lays out with now: the innermost living
// FitTemplateToScreen's, else the font's.
DialogBaseUnits dialogBaseUnits();

class FitTemplateToScreen {
public:
    // Room a top-level window's frame takes, and a child of the main
    // window's work area also the main window's frame, menu, tool and status bars.
    static constexpr QSize kDialogFrame{16, 40};
    static constexpr QSize kMainWindowFrame{24, 130};

    // `templateSize` in dialog units; `available` is the free area of the
    // screen (the primary screen's when empty).
    explicit FitTemplateToScreen(QSize templateSize, QSize reserved = kDialogFrame, QSize available = QSize());
    ~FitTemplateToScreen();
    FitTemplateToScreen(const FitTemplateToScreen&) = delete;
    FitTemplateToScreen& operator=(const FitTemplateToScreen&) = delete;

    const DialogBaseUnits& units() const { return units_; }
    // The application's font made as much smaller as the units were, so
    // that captions keep the room the template gives them.
    QFont font() const;

private:
    DialogBaseUnits units_;
    const FitTemplateToScreen* outer_;
};

inline int dluX(int x) { return static_cast<int>(x * dialogBaseUnits().x / 4); }
inline int dluY(int y) { return static_cast<int>(y * dialogBaseUnits().y / 8); }
inline QRect dluRect(int x, int y, int w, int h) { return QRect(dluX(x), dluY(y), dluX(w), dluY(h)); }
inline QSize dluSize(int w, int h) { return QSize(dluX(w), dluY(h)); }

}  // namespace tarvo::gui
