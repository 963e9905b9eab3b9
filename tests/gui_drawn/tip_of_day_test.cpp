// The tip-of-the-day dialog over a list source and a server source; the
// modal run is left out (prepareShow is what SHOW does before it).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "classlib/core/array_server.h"
#include "classlib/tip_of_day.h"
#include "platform/gui/grid/grid.h"
#include "platform/gui/qtext.h"

using namespace tarvo;
using namespace tarvo::classlib;

namespace {

// Builds n rows of heading, text and a show-more flag. A row whose index falls beyond the more
// vector gets false.
Value tipList(int n, std::vector<bool> more = {}) {
    ValueList rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(Value::list({Value("H" + std::to_string(i)), Value("Text " + std::to_string(i)),
                                    Value(i - 1 < int(more.size()) && more[i - 1])}));
    return Value::list(rows);
}

std::string heading(const WINTIPOFDAY& d) { return gui::fromQ(d.ODCTIPHEADING->text()); }

// Counts NOTIFYCLOSE notifications and answers every code with an empty Value.
struct CloseWatch : DataClient {
    int closes = 0;
    Value NOTIFY(int code, const Value&) override {
        if (code == NOTIFYCLOSE) ++closes;
        return {};
    }
};

// One structure row: field name, type letter, length and 0.
Value field(const char* name, const char* type, int len) {
    return Value::list({Value(name), Value(type), Value(len), Value(0)});
}

// A three-field server whose records are S1 to Sn, all with the text "Server tip". Only record 2
// has its show-more flag set.
std::unique_ptr<ARRAYSERVER> tipServer(int n) {
    auto structure = Value::list({field("HEADING", "C", 20), field("TIPTEXT", "C", 60), field("SHOWMORE", "L", 1)});
    auto rows = std::make_shared<ValueList>();
    for (int i = 1; i <= n; ++i)
        rows->push_back(Value::list({Value("S" + std::to_string(i)), Value("Server tip"), Value(i == 2)}));
    return std::make_unique<ARRAYSERVER>(structure.listRef(), rows);
}

}  // namespace

// The template sets the window's title, name and icon. It also sets each button's name, caption
// and tooltip, makes Close the default button, makes the tip text read-only and takes three
// colours from predefined indexes.
TEST(TipOfDay, TheTemplateControlsAndTexts) {
    WINTIPOFDAY d;
    EXPECT_EQ(gui::fromQ(d.windowTitle()), "G\xFCn\xFCn T\xFCyosu");
    EXPECT_EQ(d.objectName(), "WINTIPOFDAY");
    EXPECT_FALSE(d.windowIcon().isNull());
    EXPECT_EQ(heading(d), "Biliyor muydunuz?");
    struct Case {
        QPushButton* b;
        const char* name;
        const char* caption;
        const char* tip;
    } cases[] = {
        {d.OCCPBPREVIOUS, "PBPREVIOUS", "< &\xD6nceki", "\xD6nceki t\xFCyoyu g\xF6r"},
        {d.OCCPBNEXT, "PBNEXT", "&Sonraki >", "Sonraki t\xFCyoyu g\xF6r"},
        {d.OCCPBCLOSE, "PBCLOSE", "&Kapat", "G\xFCn\xFCn t\xFCyosunu kapat"},
        {d.OCCPBMORE, "PBMORE", "&Daha fazla bilgi", "Bu t\xFCyo hakk\xFDnda daha fazla bilgi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.b->objectName(), c.name);
        EXPECT_EQ(gui::fromQ(c.b->text()), c.caption);
        EXPECT_EQ(gui::fromQ(c.b->toolTip()), c.tip);
    }
    EXPECT_TRUE(d.OCCPBCLOSE->isDefault());
    EXPECT_EQ(gui::fromQ(d.ODCSHOWONSTARTUP->text()), "Ba\xFElarken g\xF6ster");
    EXPECT_EQ(gui::fromQ(d.ODCSHOWONSTARTUP->toolTip()),
              "Program ba\xFEla" "d\xFD\xF0\xFDnda g\xFCn\xFCn t\xFCyosunu g\xF6ster");
    EXPECT_TRUE(d.ODCTIPTEXT->isReadOnly());
    EXPECT_EQ(d.ODCTIPHEADING->palette().color(QPalette::WindowText), gui::predefinedColour(4));
    EXPECT_EQ(d.ODCTIPTEXT->palette().color(QPalette::Text), gui::predefinedColour(1));
    EXPECT_EQ(d.ODCBACKDROP->palette().color(QPalette::Window), gui::predefinedColour(7));
    EXPECT_FALSE(d.lightBulb->pixmap().isNull());
}

// Starting from LASTTIP 0, the dialog shows tip 1. Previous is disabled on the first tip and Next
// on the last, and More is hidden unless the tip's flag is set. Close accepts the dialog and keeps
// LASTTIP and the startup flag for the next showing.
TEST(TipOfDay, AListSourceStepsWithoutWrappingBack) {
    WINTIPOFDAY d;
    d.setTIP(tipList(3, {false, true, false}));
    d.prepareShow();
    EXPECT_EQ(d.LASTTIP, 1u);
    EXPECT_EQ(heading(d), "H1");
    EXPECT_EQ(d.ODCTIPTEXT->toPlainText(), "Text 1");
    EXPECT_FALSE(d.OCCPBPREVIOUS->isEnabled());
    EXPECT_TRUE(d.OCCPBNEXT->isEnabled());
    EXPECT_TRUE(d.OCCPBMORE->isHidden());

    d.OCCPBNEXT->click();
    EXPECT_EQ(d.LASTTIP, 2u);
    EXPECT_FALSE(d.OCCPBMORE->isHidden());  // shown again for a tip with more
    EXPECT_TRUE(d.OCCPBPREVIOUS->isEnabled());
    d.OCCPBNEXT->click();
    EXPECT_EQ(heading(d), "H3");
    EXPECT_FALSE(d.OCCPBNEXT->isEnabled());
    EXPECT_TRUE(d.OCCPBMORE->isHidden());
    // More does nothing of its own.
    d.PBMORE();
    EXPECT_EQ(d.LASTTIP, 3u);
    d.OCCPBPREVIOUS->click();
    d.OCCPBPREVIOUS->click();
    EXPECT_EQ(d.LASTTIP, 1u);
    d.PREVIOUSTIP();  // no wrap to the last tip
    EXPECT_EQ(d.LASTTIP, 1u);

    d.setSHOWONSTARTUP(true);
    d.OCCPBNEXT->click();
    d.OCCPBCLOSE->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.LASTTIP, 2u);
    EXPECT_TRUE(d.SHOWONSTARTUP());
}

// prepareShow moves one past the last tip shown. From the last of three tips it goes back to 1, so
// wrapping happens only when the dialog is shown, not when stepping.
TEST(TipOfDay, StartsAfterTheTipShownLast) {
    struct Case {
        std::uint32_t last;
        std::uint32_t shown;
    } cases[] = {{0, 1}, {1, 2}, {3, 1}};
    for (const Case& c : cases) {
        WINTIPOFDAY d;
        d.setTIP(tipList(3));
        d.LASTTIP = c.last;
        d.prepareShow();
        EXPECT_EQ(d.LASTTIP, c.shown) << c.last;
    }
    // A single tip: both directions closed.
    WINTIPOFDAY one;
    one.setTIP(tipList(1));
    one.prepareShow();
    EXPECT_FALSE(one.OCCPBNEXT->isEnabled());
    EXPECT_FALSE(one.OCCPBPREVIOUS->isEnabled());
}

// A Value that is neither a list nor a server leaves LASTTIP at 0. The template heading and an
// empty text remain, even after NEXTTIP.
TEST(TipOfDay, AnythingElseShowsNoTip) {
    WINTIPOFDAY d;
    d.setTIP(Value("not a source"));
    d.prepareShow();
    d.NEXTTIP();
    EXPECT_EQ(d.LASTTIP, 0u);
    EXPECT_EQ(heading(d), "Biliyor muydunuz?");
    EXPECT_TRUE(d.ODCTIPTEXT->toPlainText().isEmpty());
}

// LASTTIP 3 is the last record, so showing starts back at record 1. Close notifies the server's
// clients with NOTIFYCLOSE only when CLOSESERVER is set.
TEST(TipOfDay, AServerSourceAndClosingIt) {
    for (bool closeServer : {true, false}) {
        auto server = tipServer(3);
        CloseWatch watch;
        server->RegisterClient(&watch);
        WINTIPOFDAY d;
        d.setTIP(Value(ServerRef{server.get()}));
        d.CLOSESERVER = closeServer;
        d.LASTTIP = 3;
        d.prepareShow();  // past the last record: back to the first
        EXPECT_EQ(d.LASTTIP, 1u);
        EXPECT_EQ(heading(d), "S1");
        d.NEXTTIP();
        EXPECT_EQ(d.LASTTIP, 2u);
        EXPECT_FALSE(d.OCCPBMORE->isHidden());
        EXPECT_EQ(d.ODCTIPTEXT->toPlainText(), "Server tip");
        d.PREVIOUSTIP();
        EXPECT_EQ(d.LASTTIP, 1u);
        EXPECT_FALSE(d.OCCPBPREVIOUS->isEnabled());
        d.OCCPBCLOSE->click();
        EXPECT_EQ(watch.closes, closeServer ? 1 : 0) << closeServer;
        // Unregisters because watch is destroyed before server at the end of each pass, which
        // would otherwise leave the server holding a pointer to it.
        server->UnRegisterClient(&watch);
    }
}

// LIGHTBULB is 48 x 48. A file that cannot be read gives a null picture, and a readable one keeps
// its own 5 x 7 size.
TEST(TipOfDay, PicturesFromTheCatalogueAndFromDisk) {
    EXPECT_EQ(LIGHTBULB().size(), QSize(48, 48));
    EXPECT_TRUE(UFBITMAPFROMDISK(Value(), paths::Path("/nonexistent.bmp")).isNull());
    const QString path = QDir::tempPath() + "/tip_picture_test.png";
    QImage img(5, 7, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(path));
    EXPECT_EQ(UFBITMAPFROMDISK(Value(), gui::pathFromQ(path)).size(), QSize(5, 7));
    QFile::remove(path);
}
