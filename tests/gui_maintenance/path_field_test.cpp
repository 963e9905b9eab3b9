/*
 * Tests the path field PBFILESLE and its browse button FILEPB. It covers how a chosen folder is
 * joined with a file name, how the field's rectangle is split between the edit and the button,
 * which dialog a double click or button click asks for, and how the button face is drawn. The
 * dialog tests install FileDialogRecorder through ui::ScopedService, so every request is recorded
 * and answered from its queue. NDIALOGTYPE picks the dialog: the default 1 asks to open a file, 2
 * asks for a folder, and the tests use 7 for save.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "dialogs/path_field.h"
#include "file_dialog_recorder.h"
#include "platform/gui/images.h"

using namespace tarvo;

namespace {

// A '/' is added only when the folder does not already end in one. An empty name returns the
// folder unchanged.
TEST(PathField, ABrowsedFolderGetsTheFileNameWithOneSeparator) {
    const struct {
        const char* folder;
        const char* name;
        const char* text;
    } cases[] = {
        {"/media/Old", "KRVREFMAT.DBF", "/media/Old/KRVREFMAT.DBF"},
        {"/", "KRVREFMAT.DBF", "/KRVREFMAT.DBF"},  // a root: no second separator
        {"/media/Old/", "KRVREFMAT.DBF", "/media/Old/KRVREFMAT.DBF"},
        // A backslash is a letter of a Linux folder's name, not a separator.
        {"/media/Old\\", "KRVREFMAT.DBF", "/media/Old\\/KRVREFMAT.DBF"},
        {"/media/Old", "", "/media/Old"},  // no name: the folder as chosen
    };
    for (const auto& c : cases)
        EXPECT_EQ(joinBrowsedFolder(paths::Path(c.folder), c.name).native(), c.text) << c.folder;
}

// For a rectangle at x 10 and 250 wide, the edit keeps 250-30=220. The button starts 2 pixels past
// the edit's end (10+220+2=232), is 30 wide, and sits one pixel higher and one pixel taller.
TEST(PathField, TheButtonTakesThirtyPixelsOfTheField) {
    const PathFieldGeometry g = pathFieldGeometry(QRect(10, 40, 250, 20));
    EXPECT_EQ(g.field, QRect(10, 40, 220, 20));
    EXPECT_EQ(g.button, QRect(232, 39, 30, 21));  // 222 from the field's left edge

    QDialog owner;
    // The button is made a sibling under the same parent rather than a child of the field, and it
    // is stored as the companion.
    auto* field = new PBFILESLE(&owner, QRect(10, 40, 250, 20));
    EXPECT_EQ(field->geometry(), g.field);
    ASSERT_NE(field->button(), nullptr);
    EXPECT_EQ(field->button()->parentWidget(), &owner);
    EXPECT_EQ(field->companion, field->button());
    EXPECT_EQ(field->button()->geometry(), g.button);
    EXPECT_EQ(field->NDIALOGTYPE, 1);
}

class PathFieldDialogs : public ::testing::Test {
protected:
    // Members are built in declaration order, so guard_ installs the recorder before the field
    // exists and before any dialog can be requested.
    PathFieldDialogs() : guard_(ui_) {
        field_ = new PBFILESLE(&owner_, QRect(10, 10, 250, 20));
        owner_.resize(300, 60);
        owner_.show();
        QApplication::processEvents();
    }
    void doubleClick() {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), field_->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field_, &e);
    }
    void clickButton() {
        FILEPB* b = field_->button();
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(b, &press);
        // LDOWN is read between the press and the release to catch the sunken state that the
        // release clears.
        pressedDown_ = b->LDOWN;
        QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(b, &release);
    }

    test::FileDialogRecorder ui_;
    ui::ScopedService guard_;
    QDialog owner_;
    // Owned and deleted by owner_.
    PBFILESLE* field_;
    bool pressedDown_ = false;
};

// Three queued answers are used in order: a folder, Cancel, then the root. The root gets only one
// separator before the file name.
TEST_F(PathFieldDialogs, FolderModeWritesTheChosenFolderWithTheFileName) {
    field_->NDIALOGTYPE = 2;
    field_->SFDIALOGCAPTION = "Select Database Backed Up Directory";
    field_->SDBFNAME = "KRVREFMAT.DBF";
    field_->TEXTVALUE(paths::Path("typed"));
    ui_.answers = {paths::Path("/media/Old"), std::nullopt, paths::Path("/")};
    doubleClick();
    EXPECT_EQ(field_->TEXTVALUE().native(), "/media/Old/KRVREFMAT.DBF");
    clickButton();  // cancelled: the text stays
    EXPECT_EQ(field_->TEXTVALUE().native(), "/media/Old/KRVREFMAT.DBF");
    EXPECT_TRUE(pressedDown_);  // the sunken face while pressed
    EXPECT_FALSE(field_->button()->LDOWN);
    clickButton();
    EXPECT_EQ(field_->TEXTVALUE().native(), "/KRVREFMAT.DBF");
    ASSERT_EQ(ui_.calls.size(), 3u);
    for (const auto& c : ui_.calls) {
        EXPECT_EQ(c.kind, "folder");
        EXPECT_EQ(c.caption, "Select Database Backed Up Directory");
    }
}

// The default mode opens a file starting from the current text and offers one all-files filter.
// With filters set, the save dialog offers them in their given order.
TEST_F(PathFieldDialogs, FileModesOfferTheFiltersOrAllFiles) {
    field_->TEXTVALUE(paths::Path("/data/FEED.VQD"));
    ui_.answers = {paths::Path("/data/OTHER.VQD"), paths::Path("/data/NEW.VQD")};
    doubleClick();
    EXPECT_EQ(field_->TEXTVALUE().native(), "/data/OTHER.VQD");
    field_->NDIALOGTYPE = 7;  // any other value: save-as
    field_->XFILTER = {"*.DBF", "*.*"};
    field_->XFILTERDESC = {"Database Files", "All Files"};
    clickButton();
    EXPECT_EQ(field_->TEXTVALUE().native(), "/data/NEW.VQD");
    ASSERT_EQ(ui_.calls.size(), 2u);
    EXPECT_EQ(ui_.calls[0].kind, "open");
    EXPECT_EQ(ui_.calls[0].start.native(), "/data/FEED.VQD");
    ASSERT_EQ(ui_.calls[0].filters.size(), 1u);
    EXPECT_EQ(ui_.calls[0].filters[0].description, "All FIles");
    EXPECT_EQ(ui_.calls[0].filters[0].pattern, "*.*");
    EXPECT_EQ(ui_.calls[1].kind, "save");
    ASSERT_EQ(ui_.calls[1].filters.size(), 2u);
    EXPECT_EQ(ui_.calls[1].filters[1].description, "All Files");
    EXPECT_EQ(ui_.calls[1].filters[0].pattern, "*.DBF");
}

// A read-only field ignores both the double click and the button, so the recorder sees no call.
TEST_F(PathFieldDialogs, AReadOnlyFieldAsksNothing) {
    field_->setReadOnly(true);
    field_->TEXTVALUE(paths::Path("kept"));
    doubleClick();
    clickButton();
    EXPECT_TRUE(ui_.calls.empty());
    EXPECT_EQ(field_->TEXTVALUE().native(), "kept");
}

// The face is the bitmap at its own 22x21 size: IBM_MAGNIFUP normally and IBM_MAGNIFDN while LDOWN
// is set. Both sides are painted over magenta so transparent pixels compare equal.
TEST_F(PathFieldDialogs, TheFaceIsTheBitmapUnscaled) {
    FILEPB* b = field_->button();
    // Both the button and the bitmap drawn on the same plain ground.
    auto faceOf = [b] {
        QImage img(b->size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        b->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
        // Only the top-left 22x21 area is compared, because the button is 30 wide.
        return img.copy(0, 0, 22, 21);
    };
    auto bitmap = [](const char* name) {
        const QPixmap pm = gui::loadPixmap(name);
        QImage img(pm.size(), QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        p.drawPixmap(0, 0, pm);
        return img;
    };
    const QImage up = bitmap("IBM_MAGNIFUP");
    const QImage down = bitmap("IBM_MAGNIFDN");
    ASSERT_EQ(up.size(), QSize(22, 21));
    EXPECT_NE(up, down);
    EXPECT_EQ(faceOf(), up);
    b->LDOWN = true;
    EXPECT_EQ(faceOf(), down);
}

}  // namespace
