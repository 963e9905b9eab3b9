#pragma once
// Small helpers shared by the grid tests: a sample ingredient table and
// synthetic input events.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/gui/grid/array_server.h"
#include "platform/gui/grid/grid.h"

namespace gridtest {

using tarvo::gui::ArrayServer;
using tarvo::gui::FieldDesc;
using tarvo::gui::Grid;
using tarvo::gui::Row;

inline std::vector<FieldDesc> ingredientFields() {
    return {{"CODE", 'N', 3, 0},  {"NAME", 'C', 30, 0}, {"PRICE", 'C', 11, 0},
            {"SHARE", 'C', 11, 0}, {"STOCK", 'L', 1, 0}};
}

inline std::vector<Row> ingredientRows() {
    // "Arpa" (barley), "Buğday" (wheat) in 1254, "Mısır" (maize), soybean meal.
    return {{"  1", "Arpa", "      7.250", "     20.000", "T"},
            {"  2", "Bu\xF0" "day", "      8.100", "     35.000", "F"},
            {"  3", "M\xFDs\xFDr", "      6.900", "     30.000", "T"},
            {"  4", "Soya k\xFCsp\xFCs\xFC", "     15.400", "     15.000", "T"}};
}

inline void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

inline void key(QWidget* w, int k, const QString& text = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(w, &release);
}

inline QLineEdit* editor(Grid& g) { return g.findChild<QLineEdit*>(QStringLiteral("gridCellEditor")); }

// Types on the grid as a user does: the first key opens the editor, the
// rest go to the editor.
inline void typeText(Grid& g, const QString& text) {
    for (QChar ch : text) {
        QWidget* target = editor(g) ? static_cast<QWidget*>(editor(g)) : static_cast<QWidget*>(&g);
        key(target, ch.toUpper().unicode(), QString(ch));
    }
}

inline void click(QWidget* viewport, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, b, b, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// Clicks the middle of a cell, in whichever view shows it.
inline void clickCell(Grid& g, int recNo, int pos, Qt::MouseButton b = Qt::LeftButton) {
    const QRect r = g.cellRect(recNo, pos);
    const bool frozen = pos <= g.frozenColumns() && g.frozenView()->isVisible();
    click(frozen ? g.frozenView()->viewport() : g.viewport(), r.center(), b);
}

// A window with a grid over the ingredient rows whose `editable` columns
// take entries, `numbers` of them number cells with their sign;
// `validated` counts the calls of the window's validateEdit.
struct EditableGrid {
    QWidget window;
    ArrayServer server{ingredientFields(), ingredientRows()};
    Grid* grid = new Grid(&window);
    int validated = 0;

    EditableGrid(std::initializer_list<const char*> editable,
                 std::initializer_list<std::pair<const char*, tarvo::text::NumberSign>> numbers) {
        grid->resize(520, 220);
        grid->use(&server);
        grid->setEditable(true);
        for (const char* name : editable) grid->getOpenColumn(name)->editable = true;
        for (const auto& [name, sign] : numbers) grid->getOpenColumn(name)->number = sign;
        grid->recalculate();
        grid->validateEdit = [this](int, int, std::string&) {
            ++validated;
            return true;
        };
        window.resize(560, 260);
        window.show();
        settle();
    }
};

}  // namespace gridtest
