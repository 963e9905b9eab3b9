// The owner-drawn bitmap list: node IDs and lookups, removal with its veto,
// the caret keys, the double click and how a row is drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "classlib/painted_windows/bitmap_list.h"
#include "platform/gui/qtext.h"

using namespace tarvo;
using namespace tarvo::classlib;

namespace {

// A list of `n` nodes "N1".."Nn" with values 10, 20, ...
void fill(BITMAPLISTBOX& l, int n) {
    for (int i = 1; i <= n; ++i) l.ADDNODE("N" + std::to_string(i), Value(i * 10));
}

std::vector<std::int32_t> rowIds(const BITMAPLISTBOX& l) {
    std::vector<std::int32_t> ids;
    for (int r = 0; r < l.count(); ++r) ids.push_back(l.item(r)->data(Qt::UserRole).toInt());
    return ids;
}

std::vector<std::int32_t> nodeIds(const BITMAPLISTBOX& l) {
    std::vector<std::int32_t> ids;
    for (const auto& n : l.ALISTBOX()) ids.push_back(n.id);
    return ids;
}

void giveFocus(BITMAPLISTBOX& l) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&l, &in);
}

QImage render(BITMAPLISTBOX& l) {
    l.resize(200, 120);
    QPalette pal = l.palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Highlight, Qt::blue);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    l.setPalette(pal);
    l.viewport()->setPalette(pal);
    const int fw = l.frameWidth();
    return l.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(fw, fw, 200 - 2 * fw, 120 - 2 * fw);
}

}  // namespace

TEST(TreeSeek, FindsEachIdAndNothingElse) {
    std::vector<BitmapListNode> nodes;
    EXPECT_EQ(TREESEEK(nodes, 2), 0);
    for (int id : {2, 3, 5, 8, 13}) {
        BitmapListNode node;
        node.id = id;
        nodes.push_back(node);
    }
    struct Case { int id, pos; };
    for (const Case c : {Case{2, 1}, {3, 2}, {5, 3}, {8, 4}, {13, 5}, {1, 0}, {4, 0}, {9, 0}, {14, 0}})
        EXPECT_EQ(TREESEEK(nodes, c.id), c.pos) << c.id;
}

TEST(BitmapList, IdsStartAtTwoAndContinueAfterClear) {
    BITMAPLISTBOX l;
    EXPECT_TRUE(l.EMPTY());
    EXPECT_EQ(l.ADDNODE("a", Value(1)), 2);
    EXPECT_EQ(l.ADDNODE("b", Value(2)), 3);
    l.NACTIVEINDEX = 1;
    l.LISTCLEAR();
    EXPECT_TRUE(l.EMPTY());
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.NACTIVEINDEX, 1);
    EXPECT_EQ(l.ADDNODE("c", Value(3)), 4);
}

TEST(BitmapList, NodeInsertedOnTopStaysLastInNodeListAndIsFound) {
    BITMAPLISTBOX l;
    fill(l, 2);
    const auto id = l.ADDNODE("top", Value("T"), {}, {}, 0, {}, 0);
    EXPECT_EQ(rowIds(l), (std::vector<std::int32_t>{4, 2, 3}));
    EXPECT_EQ(nodeIds(l), (std::vector<std::int32_t>{2, 3, 4}));
    l.NACTIVEINDEX = 0;
    EXPECT_EQ(l.GETACTIVEID(), id);
    EXPECT_EQ(l.GETACTIVEVALUE().text(), "T");
    l.SETACTIVETEXT("new").SETACTIVEVALUE(Value(7));
    EXPECT_EQ(l.ALISTBOX().back().text, "new");
    EXPECT_EQ(l.ALISTBOX().back().value.number(), 7);
    l.NDROPINDEX = 2;
    EXPECT_EQ(l.GETDROPPEDID(), 3);
    EXPECT_EQ(l.GETDROPPEDVALUE().number(), 20);
}

TEST(BitmapList, ActiveRowPastTheEndFindsNothing) {
    BITMAPLISTBOX l;
    fill(l, 2);
    l.NACTIVEINDEX = 5;
    EXPECT_EQ(l.GETACTIVEID(), -1);
    EXPECT_TRUE(l.GETACTIVEVALUE().isText());
    EXPECT_EQ(l.GETACTIVEVALUE().text(), "");
    l.SETACTIVETEXT("x");
    EXPECT_EQ(l.ALISTBOX()[0].text, "N1");
    EXPECT_EQ(l.ALISTBOX()[1].text, "N2");
}

TEST(BitmapList, VetoKeepsTheNodeAndItsRow) {
    BITMAPLISTBOX l;
    fill(l, 3);
    int asked = 0;
    l.BONDELETE = [&](BITMAPLISTBOX&) { return ++asked, true; };
    l.NACTIVEINDEX = 1;
    l.REMOVENODE();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rowIds(l), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(nodeIds(l), (std::vector<std::int32_t>{2, 3, 4}));
}

TEST(BitmapList, DeleteKeyRemovesTheActiveNodeAndKeepsTheIndex) {
    BITMAPLISTBOX l;
    fill(l, 3);
    int asked = 0;
    l.BONDELETE = [&](BITMAPLISTBOX&) { return ++asked, false; };
    l.NACTIVEINDEX = 1;
    QTest::keyClick(&l, Qt::Key_Delete);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rowIds(l), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(nodeIds(l), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(l.NACTIVEINDEX, 1);
    // Past the last row: the callback is still asked, nothing goes.
    l.NACTIVEINDEX = 2;
    QTest::keyClick(&l, Qt::Key_Delete);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(nodeIds(l), (std::vector<std::int32_t>{2, 4}));
    EXPECT_EQ(l.count(), 2);
}

TEST(BitmapList, DeleteKeysOnAFocusedListKeepTheActiveIndex) {
    // The user walks to a row with Down and presses Delete twice; the list
    // moves its own caret while a row goes, which must not move the active
    // index.
    struct Case {
        int caret;
        std::vector<std::int32_t> left;  // node IDs after both Deletes (N1 is ID 2)
    } cases[] = {
        {0, {4, 5, 6, 7}},
        {1, {2, 5, 6, 7}},
        {3, {2, 3, 4, 7}},
        {4, {2, 3, 4, 5}},
        {5, {2, 3, 4, 5, 6}},  // the second Delete stands past the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        BITMAPLISTBOX l;
        fill(l, 6);
        int asked = 0;
        l.BONDELETE = [&](BITMAPLISTBOX&) { return ++asked, false; };
        l.show();
        QApplication::setActiveWindow(&l);
        l.setFocus();
        ASSERT_TRUE(l.hasFocus());
        l.setCurrentRow(0);
        for (int i = 0; i < c.caret; ++i) QTest::keyClick(&l, Qt::Key_Down);
        ASSERT_EQ(l.NACTIVEINDEX, c.caret);
        QTest::keyClick(&l, Qt::Key_Delete);
        EXPECT_EQ(l.NACTIVEINDEX, c.caret);
        QTest::keyClick(&l, Qt::Key_Delete);
        EXPECT_EQ(l.NACTIVEINDEX, c.caret);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(nodeIds(l), c.left);
        EXPECT_EQ(rowIds(l), c.left);
    }
}

TEST(BitmapList, DeleteOnAnEmptyListCallsNothing) {
    BITMAPLISTBOX l;
    int asked = 0;
    l.BONDELETE = [&](BITMAPLISTBOX&) { return ++asked, false; };
    QTest::keyClick(&l, Qt::Key_Delete);
    l.REMOVENODE(2);
    EXPECT_EQ(asked, 0);
}

TEST(BitmapList, RemovingAnotherNodeByIdRemovesItsOwnRow) {
    BITMAPLISTBOX l;
    fill(l, 4);
    l.ADDNODE("top", Value(0), {}, {}, 0, {}, 0);  // ID 6 on row 0
    l.NACTIVEINDEX = 0;
    l.REMOVENODE(4);
    EXPECT_EQ(rowIds(l), (std::vector<std::int32_t>{6, 2, 3, 5}));
    EXPECT_EQ(nodeIds(l), (std::vector<std::int32_t>{2, 3, 5, 6}));
    EXPECT_EQ(l.GETACTIVEID(), 6);
    // An unknown ID changes nothing.
    l.REMOVENODE(99);
    EXPECT_EQ(nodeIds(l), (std::vector<std::int32_t>{2, 3, 5, 6}));
    EXPECT_EQ(l.count(), 4);
}

TEST(BitmapList, UpAndDownStayWithinTheRows) {
    struct Case { int from; Qt::Key key; int to; };
    for (const Case c : {Case{0, Qt::Key_Down, 1}, {2, Qt::Key_Down, 2}, {1, Qt::Key_Up, 0}, {0, Qt::Key_Up, 0}}) {
        BITMAPLISTBOX l;
        fill(l, 3);
        l.setCurrentRow(c.from);
        QTest::keyClick(&l, c.key);
        EXPECT_EQ(l.currentRow(), c.to) << c.from << " key " << c.key;
    }
}

TEST(BitmapList, FocusedSelectedRowBecomesActiveOnlyWithFocus) {
    BITMAPLISTBOX l;
    fill(l, 3);
    l.setCurrentRow(2);
    EXPECT_EQ(l.NACTIVEINDEX, 0);
    giveFocus(l);
    l.setCurrentRow(1);
    EXPECT_EQ(l.NACTIVEINDEX, 1);
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(l.NACTIVEINDEX, 2);
}

TEST(BitmapList, DoubleClickHandsOverTheCaretNodesValue) {
    BITMAPLISTBOX l;
    fill(l, 3);
    l.resize(200, 100);
    std::vector<double> got;
    l.BONMOUSEDBLCLK = [&](BITMAPLISTBOX& self, const Value& v) {
        EXPECT_EQ(&self, &l);
        got.push_back(v.number());
    };
    const QRect r = l.visualItemRect(l.item(1));
    QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(got, std::vector<double>{20});
}

TEST(BitmapList, IconIsCentredAs32By32OnTheCell) {
    BITMAPLISTBOX l;
    QPixmap red(32, 32);
    red.fill(Qt::red);
    l.ADDNODE("", Value(), {}, QIcon(red), NodeIcon);
    l.NACTIVEINDEX = 9;  // no highlight
    const QImage img = render(l);
    // Default cell 20 x 16: the icon starts at (-6, -8) and so ends at x 25.
    EXPECT_EQ(img.pixelColor(0, 4), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(25, 4), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(26, 4), QColor(Qt::white));
}

TEST(BitmapList, BitmapAndFileAreCutToTheCell) {
    QPixmap green(40, 40);
    green.fill(Qt::green);
    const QString path = QDir::temp().filePath("bitmap_list_cell.bmp");
    ASSERT_TRUE(green.save(path, "BMP"));
    for (int kind : {int(NodeBitmap), int(NodeBitmapFile)}) {
        BITMAPLISTBOX l;
        l.ADDNODE("", Value(), green, {}, kind, gui::pathFromQ(path));
        l.NACTIVEINDEX = 9;
        const QImage img = render(l);
        EXPECT_EQ(img.pixelColor(19, 15), QColor(Qt::green)) << kind;
        EXPECT_EQ(img.pixelColor(20, 5), QColor(Qt::white)) << kind;
        EXPECT_EQ(img.pixelColor(5, 16), QColor(Qt::white)) << kind;
    }
    QFile::remove(path);
    BITMAPLISTBOX missing;
    missing.ADDNODE("", Value(), {}, {}, NodeBitmapFile, paths::Path("/nonexistent/x.bmp"));
    missing.NACTIVEINDEX = 0;
    EXPECT_EQ(render(missing).pixelColor(5, 5), QColor(Qt::blue));  // the row's fill stays
}

TEST(BitmapList, ActiveRowStaysHighlightedWithoutFocus) {
    BITMAPLISTBOX l;
    fill(l, 3);
    l.NACTIVEINDEX = 1;
    const QImage img = render(l);
    EXPECT_EQ(img.pixelColor(190, 8), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(190, 16 + 8), QColor(Qt::blue));
    EXPECT_EQ(img.pixelColor(190, 32 + 8), QColor(Qt::white));
}

TEST(BitmapList, SemicolonsBreakTheTextIntoCentredLines) {
    auto inkRuns = [](bool multi) {
        BITMAPLISTBOX l;
        l.NBITMAPHEIGHT = 60;
        l.MULTILINE = multi;
        l.ADDNODE("Abc;Def", Value());
        l.NACTIVEINDEX = 9;
        const QImage img = render(l);
        std::vector<std::pair<int, int>> runs;  // first and last row of each band of ink
        bool inRun = false;
        for (int y = 0; y < 60; ++y) {
            bool ink = false;
            for (int x = 22; x < 190 && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
            if (ink && !inRun) runs.push_back({y, y});
            if (ink) runs.back().second = y;
            inRun = ink;
        }
        return runs;
    };
    const auto multi = inkRuns(true);
    ASSERT_EQ(multi.size(), 2u);
    // The block sits in the middle: about as much room above as below.
    EXPECT_NEAR(multi.front().first, 59 - multi.back().second, 6);
    const auto single = inkRuns(false);
    ASSERT_EQ(single.size(), 1u);
}
