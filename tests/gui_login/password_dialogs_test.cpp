/*
 * Tests for the password-change dialog and the logon dialog, driven through key events sent
 * straight to their line edits. Each test runs against a users table that the fixture creates in a
 * fresh temporary folder, holding one account, BQWX, whose password is stored as the hash of PM63.
 * Message boxes go to a scripted UI that records caption and text, so tests can count and read
 * them. The checks cover how each dialog looks, how its fields hand the focus on or back, and
 * whether the table is written and released.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <random>

#include "dialogs/controls.h"
#include "dialogs/image_classes.h"
#include "platform/gui/images.h"
#include "dialogs/password_dialogs.h"
#include "foundation/settings_store.h"
#include "foundation/users.h"
#include "platform/dbf/table.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, table and session user, and TearDown undoes all three so no state
// passes to the next test.
class LoginDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // A random suffix gives a fresh folder name for each test. The folder is removed again in
        // TearDown.
        dir_ = fs::temp_directory_path() / ("tarvo_login_" + std::to_string(rd()));
        fs::create_directories(dir_);
        // Folders are reset first, so only the program folder points at the temporary one, which
        // is where tablePath puts the users table.
        paths::resetFolders();
        paths::folders().GCPROGDIR = paths::Path(dir_);
        // The session user is the account written below; OkWritesTheChangeAndEndsTheDialog checks
        // that it stays BQWX after a change.
        resetSessionUser();
        sessionUser().GCUSERID = "BQWX";
        // The users table with the default account.
        ASSERT_TRUE(dbf::Table::create(tablePath(), {{"KULL_ID", 'C', kUserNameWidth, 0},
                                                     {"PASSWORD", 'C', kPasswordFieldWidth, 0}}));
        // The table is opened exclusively to add the one record, then closed. Without the close,
        // tableIsFree and the dialogs, which open the same table, would find it held.
        dbf::Table t;
        ASSERT_TRUE(t.open(tablePath(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.append());
        t.put("KULL_ID", "BQWX");
        // Only the hash is stored, so tests type PM63, in any case, as the current password.
        t.put("PASSWORD", hashPassword("PM63"));
        t.close();
    }
    // remove_all takes an error_code, so a folder that cannot be removed does not throw during
    // teardown.
    void TearDown() override {
        paths::resetFolders();
        resetSessionUser();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    paths::Path tablePath() const { return paths::Path(dir_ / "KULLANICIID.DBF"); }

    // The dialog is shown, activated and its events processed before any key is sent, so focus
    // changes land on a live window.
    static void show(QDialog& d) {
        d.show();
        d.activateWindow();
        QApplication::processEvents();
    }
    // Sends one KeyPress per character, with key code 0 and the character as its text, and no
    // release. sendEvent delivers it at once, so the edit's own handling (upper-casing, length
    // limit, unlocking) runs after each character.
    static void type(QWidget* w, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
    // A key with no text, for Return, the arrows and Escape.
    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // Events are processed after setFocus, so the dialog's focus-in handling runs and may move the
    // focus elsewhere, which the tests then check with focusWidget.
    static void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // True only when an exclusive open succeeds, that is, when no dialog holds the table.
    bool tableIsFree() const {
        dbf::Table t;
        return t.open(tablePath(), dbf::Share::Exclusive);
    }

    fs::path dir_;
    // Records the message boxes the code asks for and supplies their answers, so nothing modal
    // blocks a test.
    test::ScopedScriptedUi ui_;
};

template <class T>
T* child(QWidget& d, const char* name) {
    // Searches all descendants by object name. A missing child is reported with its name and
    // returned as null.
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// ---- NEWPASSWORDDIALOG ----

TEST_F(LoginDialogsTest, PasswordDialogStartsLockedWithItsControls) {
    NEWPASSWORDDIALOG d(nullptr, "User Name and Pasword Change", false);
    EXPECT_EQ(d.windowTitle(), "User Name and Pasword Change");
    EXPECT_FALSE(d.windowIcon().isNull());

    auto* locked = child<QLabel>(d, "LOCKEDBMP");
    auto* unlocked = child<QLabel>(d, "UNLOCKEDBMP");
    EXPECT_FALSE(locked->isHidden());
    EXPECT_TRUE(unlocked->isHidden());
    EXPECT_FALSE(locked->pixmap().isNull());
    EXPECT_FALSE(unlocked->pixmap().isNull());
    EXPECT_EQ(locked->pixmap().toImage(), gui::loadPixmap("LOCKEDBITMAP").toImage());
    EXPECT_EQ(unlocked->pixmap().toImage(), gui::loadPixmap("UNLOCKEDBITMAP").toImage());
    EXPECT_NE(locked->pixmap().toImage(), unlocked->pixmap().toImage());
    // The password dialog's icon is KRVLU27; the logon dialog is checked against PSWICO and found
    // to differ from it.
    EXPECT_EQ(d.windowIcon().pixmap(32).toImage(), KRVLU27().pixmap(32).toImage());
    EXPECT_EQ(d.palette().color(QPalette::Window), QColor(202, 202, 255));

    const struct {
        const char* name;
        QLineEdit::EchoMode echo;
        const char* label;
        const char* labelText;
    } edits[] = {
        {"CURRENTPASSWORDSLE", QLineEdit::Password, "THEFIXEDTEXT1", "Enter current password.:"},
        {"NEWPASSWORDSLE", QLineEdit::Password, "THEFIXEDTEXT2", "Enter new password.....:"},
        {"RETYPEPASSWORDSLE", QLineEdit::Password, "THEFIXEDTEXT3", "Re-enter new password:"},
        {"SLENEWUSER", QLineEdit::Normal, "FIXEDTEXT3", "Enter new user name....:"},
    };
    // The three password fields are masked and the user-name field is not. All four are QOSLE
    // edits and start empty.
    for (const auto& e : edits) {
        auto* edit = child<QLineEdit>(d, e.name);
        EXPECT_NE(qobject_cast<QOSLE*>(edit), nullptr) << e.name;
        EXPECT_EQ(edit->echoMode(), e.echo) << e.name;
        EXPECT_TRUE(edit->text().isEmpty()) << e.name;
        EXPECT_EQ(child<QLabel>(d, e.label)->text(), e.labelText);
    }
    const struct {
        const char* name;
        const char* tip;
        bool isDefault;
    } buttons[] = {{"PBTAMAM", "Ok", true}, {"PBIPTAL", "Cancel", false}};
    EXPECT_EQ(child<QPushButton>(d, "PBTAMAM")->icon().pixmap(32).toImage(),
              KRVOK2().pixmap(32).toImage());
    EXPECT_EQ(child<QPushButton>(d, "PBIPTAL")->icon().pixmap(32).toImage(),
              KRVIPTAL2().pixmap(32).toImage());
    for (const auto& b : buttons) {
        auto* button = child<QPushButton>(d, b.name);
        EXPECT_EQ(button->toolTip(), b.tip);
        EXPECT_EQ(button->isDefault(), b.isDefault);
    }
}

// The current password is compared after each character. "pm6" leaves the dialog locked, and the
// "3" that completes PM63 unlocks it and moves the focus on.
TEST_F(LoginDialogsTest, RightCurrentPasswordUnlocksAndMovesOnReturningLocksAndEmpties) {
    NEWPASSWORDDIALOG d(nullptr, "User Name and Pasword Change", false);
    show(d);
    auto* current = child<QLineEdit>(d, "CURRENTPASSWORDSLE");
    auto* fresh = child<QLineEdit>(d, "NEWPASSWORDSLE");
    auto* locked = child<QLabel>(d, "LOCKEDBMP");
    auto* unlocked = child<QLabel>(d, "UNLOCKEDBMP");
    focus(current);
    ASSERT_EQ(QApplication::focusWidget(), current);
    EXPECT_EQ(d.lastTip(), "Enter current password!");

    type(current, "pm6");
    EXPECT_FALSE(locked->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), current);
    type(current, "3");  // lower case typed: compared upper-cased
    EXPECT_TRUE(locked->isHidden());
    EXPECT_FALSE(unlocked->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), fresh);
    EXPECT_EQ(d.lastTip(), "Enter new password!");

    type(fresh, "yeni");
    EXPECT_EQ(fresh->text(), gui::toQ("YEN\xDD"));  // upper-cased as typed, Turkish i
    child<QLineEdit>(d, "SLENEWUSER")->setText("x");

    // Going back to the current password relocks the dialog and empties all four fields, including
    // the user name set directly with setText.
    focus(current);
    EXPECT_FALSE(locked->isHidden());
    EXPECT_TRUE(unlocked->isHidden());
    for (const char* name : {"CURRENTPASSWORDSLE", "NEWPASSWORDSLE", "RETYPEPASSWORDSLE", "SLENEWUSER"})
        EXPECT_TRUE(child<QLineEdit>(d, name)->text().isEmpty()) << name;
}

TEST_F(LoginDialogsTest, LaterFieldsSendTheFocusBackWhileLocked) {
    NEWPASSWORDDIALOG d(nullptr, "User Name and Pasword Change", false);
    show(d);
    auto* current = child<QLineEdit>(d, "CURRENTPASSWORDSLE");
    // Nothing typed: the user-name field hands the focus back step by step.
    focus(child<QLineEdit>(d, "SLENEWUSER"));
    EXPECT_EQ(QApplication::focusWidget(), current);

    // A wrong current password keeps the dialog locked.
    type(current, "WRONG");
    // Leaving a wrong current password empties it and takes the focus back to it.
    focus(child<QLineEdit>(d, "NEWPASSWORDSLE"));
    EXPECT_EQ(QApplication::focusWidget(), current);
    EXPECT_TRUE(current->text().isEmpty());
    EXPECT_FALSE(child<QLabel>(d, "LOCKEDBMP")->isHidden());
}

TEST_F(LoginDialogsTest, EnterAndArrowsMoveBetweenFieldsAndLongTextIsRefused) {
    NEWPASSWORDDIALOG d(nullptr, "User Name and Pasword Change", false);
    show(d);
    auto* current = child<QLineEdit>(d, "CURRENTPASSWORDSLE");
    auto* fresh = child<QLineEdit>(d, "NEWPASSWORDSLE");
    auto* retype = child<QLineEdit>(d, "RETYPEPASSWORDSLE");
    focus(current);
    type(current, "PM63");
    ASSERT_EQ(QApplication::focusWidget(), fresh);
    // Typing 25 characters keeps only 20: characters past the limit are dropped as they are typed.
    type(fresh, QString(25, QChar('A')));
    EXPECT_EQ(fresh->text(), QString(20, QChar('A')));  // nothing past the 20th character
    // Return moves to the next field, Up to the previous one and Down to the next.
    key(fresh, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), retype);
    key(retype, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), fresh);
    key(fresh, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), retype);
    EXPECT_TRUE(d.isVisible());  // Enter in a field is no Ok
    d.reject();
}

// The new password and its retyping differ in case and in their i letters. Ok accepts them, so
// they are compared after the upper-casing applied as they are typed.
TEST_F(LoginDialogsTest, OkWritesTheChangeAndEndsTheDialog) {
    NEWPASSWORDDIALOG d(nullptr, "User Name and Pasword Change", false);
    show(d);
    focus(child<QLineEdit>(d, "CURRENTPASSWORDSLE"));
    type(child<QLineEdit>(d, "CURRENTPASSWORDSLE"), "PM63");
    type(child<QLineEdit>(d, "NEWPASSWORDSLE"), "kilit");
    focus(child<QLineEdit>(d, "RETYPEPASSWORDSLE"));
    type(child<QLineEdit>(d, "RETYPEPASSWORDSLE"), "K\xC4\xB0LiT");  // "KİLiT"
    focus(child<QLineEdit>(d, "SLENEWUSER"));
    type(child<QLineEdit>(d, "SLENEWUSER"), "mert");
    // The click goes through the button, so Ok's own handler writes the change.
    child<QPushButton>(d, "PBTAMAM")->click();

    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
    // After Ok the dialog no longer holds the table.
    EXPECT_TRUE(tableIsFree());
    EXPECT_TRUE(checkLogin(paths::Path(dir_), "MERT", "k\xDDl\xDDt").ok);
    // The old name no longer logs in: the change renames the account rather than adding a second
    // one.
    EXPECT_FALSE(checkLogin(paths::Path(dir_), "BQWX", "PM63").found);
    EXPECT_EQ(sessionUser().GCUSERID, "BQWX");  // changed only at the next login
}

TEST_F(LoginDialogsTest, DuplicateNameIsRefusedWithTheWarning) {
    {
        // MERT is written first, inside a block, so the KSERVER is gone before the dialog opens
        // the table.
        KSERVER users{paths::Path(dir_)};
        ASSERT_EQ(applyUserEdit(users, "BQWX", "PM63", "A", "A", "MERT", true), UserEditResult::Written);
    }
    NEWPASSWORDDIALOG d(nullptr, "Add New User", true);
    show(d);
    auto* name = child<QLineEdit>(d, "SLENEWUSER");
    focus(child<QLineEdit>(d, "CURRENTPASSWORDSLE"));
    type(child<QLineEdit>(d, "CURRENTPASSWORDSLE"), "PM63");
    type(child<QLineEdit>(d, "NEWPASSWORDSLE"), "B");
    focus(child<QLineEdit>(d, "RETYPEPASSWORDSLE"));
    type(child<QLineEdit>(d, "RETYPEPASSWORDSLE"), "B");
    focus(name);
    // "Mert" in mixed case still clashes with MERT.
    type(name, "Mert");
    child<QPushButton>(d, "PBTAMAM")->click();

    // One warning box is shown; the dialog stays open and the focus returns to the name field.
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "There is a user with the same name!");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), name);
    d.reject();
}

// A password the users table cannot keep letter for letter would be kept
// with '?' for each letter, and any such password of its length would open
// the account: it is refused, and nothing is written.
TEST_F(LoginDialogsTest, APasswordOrNameTheTableCannotKeepIsRefused) {
    const struct {
        const char* password;
        const char* name;
    } cases[] = {
        {"\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C", "mert"},  // "пароль"
        {"kilit", "\xD0\xB4\xD0\xBE\xD0\xBC"},                              // "дом"
    };
    // Each case opens a new dialog, and ui_ is cleared, so the count of one message applies to
    // that case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        ui_->clear();
        NEWPASSWORDDIALOG d(nullptr, "Add New User", true);
        show(d);
        focus(child<QLineEdit>(d, "CURRENTPASSWORDSLE"));
        type(child<QLineEdit>(d, "CURRENTPASSWORDSLE"), "PM63");
        type(child<QLineEdit>(d, "NEWPASSWORDSLE"), QString::fromUtf8(c.password));
        focus(child<QLineEdit>(d, "RETYPEPASSWORDSLE"));
        type(child<QLineEdit>(d, "RETYPEPASSWORDSLE"), QString::fromUtf8(c.password));
        focus(child<QLineEdit>(d, "SLENEWUSER"));
        type(child<QLineEdit>(d, "SLENEWUSER"), QString::fromUtf8(c.name));
        child<QPushButton>(d, "PBTAMAM")->click();

        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_NE(ui_->messages()[0].text.find("cannot keep"), std::string::npos);
        EXPECT_TRUE(d.isVisible());
        d.reject();
        EXPECT_TRUE(tableIsFree());
        // The '?' forms are checked for both cases: six for the six-letter password, three for the
        // three-letter name. Neither may be able to log in.
        EXPECT_FALSE(checkLogin(paths::Path(dir_), "MERT", "??????").found);
        EXPECT_FALSE(checkLogin(paths::Path(dir_), "???", "KILIT").found);
    }
}

TEST_F(LoginDialogsTest, EscapeInAnyEditCancelsThePasswordDialog) {
    // For each of the four edits, a new dialog is opened and then closed with Escape. No box may
    // appear, and the table must be held while the dialog is open and released after.
    for (const char* edit : {"CURRENTPASSWORDSLE", "NEWPASSWORDSLE", "RETYPEPASSWORDSLE", "SLENEWUSER"}) {
        NEWPASSWORDDIALOG d(nullptr, "Add New User", true);
        show(d);
        EXPECT_FALSE(tableIsFree()) << edit;  // the dialog holds the table while open
        auto* e = child<QLineEdit>(d, edit);
        key(e, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected) << edit;
        EXPECT_FALSE(d.isVisible()) << edit;
        EXPECT_TRUE(tableIsFree()) << edit;
    }
    EXPECT_TRUE(ui_->messages().empty());
}

// ---- LOGONDIALOG ----

TEST_F(LoginDialogsTest, LogonDialogLooksAsDefined) {
    // Built without a title, the logon dialog uses its own. The attempt counter starts at 1 and
    // nothing is logged on yet.
    LOGONDIALOG d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Entrence");
    EXPECT_EQ(d.windowIcon().pixmap(32).toImage(), PSWICO().pixmap(32).toImage());
    EXPECT_NE(d.windowIcon().pixmap(32).toImage(), KRVLU27().pixmap(32).toImage());
    EXPECT_EQ(child<QLineEdit>(d, "NAME")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(child<QLineEdit>(d, "PASSWORD")->echoMode(), QLineEdit::Password);
    EXPECT_NE(qobject_cast<QOSLE*>(child<QLineEdit>(d, "NAME")), nullptr);
    EXPECT_NE(qobject_cast<QOSLE*>(child<QLineEdit>(d, "PASSWORD")), nullptr);
    EXPECT_TRUE(child<QPushButton>(d, "PBTAMAM")->isDefault());
    EXPECT_FALSE(d.LOGONOK());
    EXPECT_EQ(d.NATTEMPTS(), 1);
    LOGONDIALOG named(nullptr, "Login");
    EXPECT_EQ(named.windowTitle(), "Login");
}

TEST_F(LoginDialogsTest, LogonSucceedsAfterFailedAttempts) {
    LOGONDIALOG d(nullptr);
    show(d);
    auto* name = child<QLineEdit>(d, "NAME");
    auto* pw = child<QLineEdit>(d, "PASSWORD");
    // Focusing the password while the name is empty sends the focus back to the name.
    focus(pw);  // no name yet: back to the name
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(d.lastTip(), "Enter the user name!");

    type(name, "bqwx");
    focus(pw);
    EXPECT_EQ(d.lastTip(), "Enter pasword!");
    type(pw, "pm64");
    // A failed attempt raises NATTEMPTS from 1 to 2, empties both fields, puts the focus on the
    // name and shows one error box.
    d.PBTAMAM();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NATTEMPTS(), 2);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(pw->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), name);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Invalid login attempt!");
    EXPECT_EQ(ui_->messages()[0].caption, "Error...");

    // An empty attempt raises the count to 3 without a box.
    d.PBTAMAM();  // nothing typed: counts, but no message
    EXPECT_EQ(d.NATTEMPTS(), 3);
    EXPECT_EQ(ui_->messages().size(), 1u);

    // Blanks around the name and mixed case do not matter: the name is taken as BQWX and the
    // password matches, so the dialog accepts.
    type(name, " Bqwx ");
    type(pw, "pM63");
    d.PBTAMAM();
    EXPECT_EQ(d.result(), 1);
    EXPECT_TRUE(d.LOGONOK());
    EXPECT_EQ(d.LOGONID(), "BQWX");
}

TEST_F(LoginDialogsTest, ThirdFailureEndsTheLogonWithNobodyLoggedIn) {
    LOGONDIALOG d(nullptr);
    show(d);
    // Attempts counted 1 → 2 and 2 → 3 each show a box. The third failure, at count 3, ends the
    // dialog without a third box, so two messages are expected and nobody is logged on.
    for (int i = 0; i < 3; ++i) {
        type(child<QLineEdit>(d, "NAME"), "BQWX");
        type(child<QLineEdit>(d, "PASSWORD"), "NOPE");
        d.PBTAMAM();
    }
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    EXPECT_FALSE(d.LOGONOK());
    EXPECT_EQ(d.LOGONID(), "");
    EXPECT_EQ(ui_->messages().size(), 2u);
}

TEST_F(LoginDialogsTest, EscapeCancelsTheLogon) {
    // Escape in either edit rejects the dialog and leaves nobody logged on.
    for (const char* edit : {"NAME", "PASSWORD"}) {
        LOGONDIALOG d(nullptr);
        show(d);
        key(child<QLineEdit>(d, edit), Qt::Key_Escape);
        EXPECT_EQ(d.result(), 0) << edit;
        EXPECT_FALSE(d.isVisible()) << edit;
        EXPECT_FALSE(d.LOGONOK());
    }
}

}  // namespace
