// Builds a sample ingredient grid the way an entry window does and saves a
// picture of it (build/grid_sample.png) for a look by eye.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QVBoxLayout>

#include "grid_helpers.h"
#include "platform/gui/qtext.h"
#include "support/temp_folders.h"

using namespace gridtest;
using tarvo::gui::BandStyle;
using tarvo::gui::GridColumn;

// The window is built like an entry window and grabbed twice, first wide and then narrowed and
// scrolled. Only the saving of both pictures and the solution footer text are checked; the rest is
// for the eye.
TEST(GridSample, IngredientWindowPicture) {
    // Field order matters below: server.number(r, 7) and logical(rec, 8) count fields from 1, so 7
    // is YMACOZUM and 8 is STOK.
    std::vector<FieldDesc> fields = {{"YMKOD", 'N', 3, 0},    {"YMNAME", 'C', 30, 0},  {"YMPRICE", 'C', 11, 0},
                                     {"YMFIX", 'C', 11, 0},   {"YMLLIMIT", 'C', 11, 0}, {"YMULIMIT", 'C', 11, 0},
                                     {"YMACOZUM", 'C', 11, 0}, {"STOK", 'L', 1, 0}};
    // The YMACOZUM values add up to 28.5 + 22 + 20 + 17.3 + 10 + 1.2 + 1.0 = 100, with the last
    // row's blank adding nothing. That gives the "# 100.000" footer checked below.
    std::vector<Row> rows = {
        {"  1", "Arpa", "      7.250", "", "     10.000", "     40.000", "     28.500", "T"},
        {"  2", "Bu\xF0" "day", "      8.100", "", "", "     30.000", "     22.000", "T"},
        {"  3", "M\xFDs\xFDr", "      6.900", "", "     20.000", "", "     20.000", "T"},
        {"  4", "Soya k\xFCsp\xFCs\xFC", "     15.400", "", "", "", "     17.300", "T"},
        {"  5", "Ay\xE7i\xE7" "ek k\xFCsp\xFCs\xFC", "      9.800", "", "", "     10.000", "     10.000", "T"},
        {"  6", "Mermer tozu", "      0.900", "      1.200", "", "", "      1.200", "T"},
        {"  7", "Tuz", "      1.500", "      1.000", "", "", "      1.000", "T"},
        {"  8", "Bal\xFDk unu", "     32.000", "", "", "      5.000", "", "F"},
    };
    ArrayServer server(fields, rows);

    QWidget window;
    window.setWindowTitle("Feed Ingredient Data Entry");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* title = new QLabel("Feed ingredients of the open problem");
    layout->addWidget(title);
    auto* grid = new Grid(&window);
    layout->addWidget(grid);

    grid->use(&server);
    grid->setEditable(true);
    struct Dress {
        const char* field;
        const char* caption;
        bool editable;
        const char* tip;
    };
    // Captions hold "\r\n" to split each header into two lines, which the caption height set below
    // makes room for.
    const Dress dress[] = {
        {"YMKOD", "\r\nCod", false, "Ingredient code"},
        {"YMNAME", "Feed Ingredient\r\nName", false, "Ingredient name"},
        {"YMPRICE", "Price,\r\nTL/Kg", true, "Price"},
        {"YMFIX", "Fixed,\r\n %", true, "Fixed share"},
        {"YMLLIMIT", "Lower\r\nLimit, %", true, "Lower limit"},
        {"YMULIMIT", "Upper\r\nLimit, %", true, "Upper limit"},
        {"YMACOZUM", "Solution,\r\n %", false, "Share in the solution"},
        {"STOK", "In\r\nStock", true, "In stock"},
    };
    for (const Dress& d : dress) {
        GridColumn* c = grid->getOpenColumn(d.field);
        c->caption = d.caption;
        c->editable = d.editable;
        c->tooltip = d.tip;
        // Every column except the name and the stock flag is right-aligned, and editable columns
        // other than the stock flag get dark blue text.
        if (std::string(d.field) != "YMNAME" && std::string(d.field) != "STOK")
            c->alignment = Qt::AlignRight | Qt::AlignVCenter;
        if (d.editable && std::string(d.field) != "STOK") c->textColour = QColor(0, 0, 160);
    }
    // The code column is dressed after the loop, so its centred alignment replaces the right
    // alignment the loop gave it.
    GridColumn* code = grid->getOpenColumn("YMKOD");
    code->alignment = Qt::AlignCenter;
    code->selectable = false;
    code->width = 40;
    code->footer = "# ";
    grid->getOpenColumn("YMPRICE")->footer = "# ";
    double total = 0;
    // Sums field 7 over all records, then formats the total 11 wide with 3 decimals and trims the
    // padding, so 100 becomes "100.000".
    for (int r = 1; r <= server.recCount(); ++r) total += server.number(r, 7);
    grid->getOpenColumn("YMACOZUM")->footer = "# " + ArrayServer::trimmed(ArrayServer::formatNumber(total, 11, 3));
    grid->getOpenColumn("YMACOZUM")->rules.push_back(
        {[](const ArrayServer& s, int rec) { return s.number(rec, 7) >= 20; }, QColor(150, 0, 0), {}});

    // Records whose STOK is false, here only record 8, get teal text, and odd record numbers get a
    // pale background; empty braces leave that colour unset.
    grid->addRowRule({[](const ArrayServer& s, int rec) { return !s.logical(rec, 8); }, QColor(0, 128, 128), {}});
    grid->addRowRule({[](const ArrayServer&, int rec) { return rec % 2 > 0; }, {}, QColor(240, 244, 250)});
    QFont bold = grid->font();
    bold.setBold(true);
    grid->setCaptionStyle({bold, {}, {}, Qt::AlignCenter});
    grid->setFooterStyle({bold, {}, {}, Qt::AlignRight | Qt::AlignVCenter});
    // The footer is as tall as one row, and captions get two text lines plus 10 px.
    grid->setFooterHeight(grid->verticalHeader()->defaultSectionSize());
    grid->setCaptionHeight(2 * grid->fontMetrics().height() + 10);
    grid->setGridLineColour(QColor(210, 210, 210));
    // Freezes code and name, which the narrowed, scrolled picture relies on.
    grid->setFrozenColumns(2);
    grid->recalculate();

    window.resize(560, 300);
    window.show();
    settle();
    // The cursor is set after showing and settling, so the picture shows record 3's price cell as
    // current.
    grid->gotoRecord(3);
    grid->setCurrentColumn(3);
    grid->setFocus();
    settle();

    // mkpath creates the picture folder when it is missing; save returns false when writing fails,
    // which fails the check.
    const QString out = tarvo::gui::pathToQ(tarvo::test::picturePath("grid_sample"));
    QDir().mkpath(QFileInfo(out).absolutePath());
    EXPECT_TRUE(window.grab().save(out));
    EXPECT_EQ(grid->footer(7), "# 100.000");

    // Narrower and scrolled sideways: code and name stay in place.
    window.resize(400, 300);
    settle();
    // Scrolls fully right only after the narrower layout has settled, so the maximum reflects the
    // new width.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(window.grab().save(tarvo::gui::pathToQ(tarvo::test::picturePath("grid_sample_scrolled"))));
}
