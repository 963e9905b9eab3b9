#include "dialogs/password_dialogs.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QToolTip>
#include <initializer_list>

#include "dialogs/controls.h"
#include "dialogs/enter_moves_on.h"
#include "dialogs/image_classes.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "foundation/users.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/gui/typing_width.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace {

const QColor kDialogColour(202, 202, 255);

void paintDialog(QDialog* d) {
    QPalette pal = d->palette();
    pal.setColor(QPalette::Window, kDialogColour);
    d->setPalette(pal);
    d->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QOSLE* makeEdit(QWidget* parent, const char* name, const char* description, bool hidden) {
    auto* e = new QOSLE(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setStatusTip(gui::toQ(description));
    e->setAccessibleDescription(gui::toQ(description));
    if (hidden) e->setEchoMode(QLineEdit::Password);
    return e;
}

// An edit whose text turns to Turkish upper case as it is typed.
void upperCaseAsTyped(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        // A letter 1254 lacks would come back as '?': such a text stays as
        // typed, for Ok to refuse it whole.
        if (!paths::toTable(text.toStdString())) return;
        const QString upper = gui::toQ(TRUPPERQO(gui::fromQ(text)));
        if (upper == text) return;
        const int cursor = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(cursor);
    });
}

QPushButton* makeImageButton(QWidget* parent, const char* name, const QIcon& icon,
                             const char* tip) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(icon);
    b->setIconSize(QSize(32, 32));
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

QLabel* makePicture(QWidget* parent, const char* name, const char* bitmap) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(gui::loadPixmap(bitmap));
    return l;
}

// A text of the users table as a field holds it: `what` it is, and the
// width it is typed in (the longest name or password a user may have).
struct UserText {
    QLineEdit* field;
    const char* what;
    int width;
};

// The users table keeps 1254 letters only: a password with other letters
// would be kept with '?' for each, so that every such password of the same
// length would open the account; one cut to the width would be another
// password than the one pasted. Such a text is refused whole, like a name
// (the message names the field and its width, never the text): said, the
// focus on its field, the text left there for mending. A user name is one
// line, and one pasted cell's line end is dropped from it first; a password
// is taken as it came. True when one was refused.
bool refuseUnkeptText(QWidget* owner, QLineEdit* userName, std::initializer_list<UserText> texts) {
    gui::dropCellEnd(userName);
    for (const UserText& t : texts) {
        if (const auto refusal = paths::tableNameRefusal(t.field->text().toStdString(), t.what, t.width)) {
            ERRMESS(owner, std::nullopt, *refusal);
            t.field->setFocus();
            return true;
        }
    }
    return false;
}

void balloon(QLineEdit* edit, const char* text, QString& last) {
    last = gui::toQ(text);
    if (edit->isVisible())
        QToolTip::showText(edit->mapToGlobal(QPoint(edit->width() / 2, edit->height())), last, edit);
}

}  // namespace

// ---------------------------------------------------------------------------
// NEWPASSWORDDIALOG

NEWPASSWORDDIALOG::NEWPASSWORDDIALOG(QWidget* owner, const std::string& caption, bool newUser)
    : QDialog(owner) {
    setObjectName("NewPasswordDialog");
    setWindowTitle(gui::toQ(caption.empty() ? std::string("User Name and Pasword Change") : caption));
    setWindowIcon(KRVLU27());
    paintDialog(this);

    THEFIXEDTEXT1 = makeLabel(this, "THEFIXEDTEXT1", "Enter current password.:");
    CURRENTPASSWORDSLE = makeEdit(this, "CURRENTPASSWORDSLE", "Aktif parolay\xFD gir", true);
    THEFIXEDTEXT2 = makeLabel(this, "THEFIXEDTEXT2", "Enter new password.....:");
    NEWPASSWORDSLE = makeEdit(this, "NEWPASSWORDSLE", "Yeni kullan\xFD" "c\xFD parolas\xFDn\xFD gir", true);
    THEFIXEDTEXT3 = makeLabel(this, "THEFIXEDTEXT3", "Re-enter new password:");
    RETYPEPASSWORDSLE = makeEdit(this, "RETYPEPASSWORDSLE",
                                 "Yeni kullan\xFD" "c\xFD parolas\xFDn\xFD tekrar gir", true);
    SLENEWUSER = makeEdit(this, "SLENEWUSER", "Yeni kullan\xFD" "c\xFD ad\xFDn\xFD gir", false);
    FIXEDTEXT3 = makeLabel(this, "FIXEDTEXT3", "Enter new user name....:");
    NEWPASSWORDSLE->setAccessibleName("Password:");
    RETYPEPASSWORDSLE->setAccessibleName("Password:");
    upperCaseAsTyped(NEWPASSWORDSLE);
    upperCaseAsTyped(RETYPEPASSWORDSLE);
    // Typing stops at the longest a user may have; a longer paste is
    // refused at Ok.
    for (QOSLE* e : {CURRENTPASSWORDSLE, NEWPASSWORDSLE, RETYPEPASSWORDSLE})
        gui::stopTypingAtWidth(e, kPasswordMaxLength);
    gui::stopTypingAtWidth(SLENEWUSER, kUserNameWidth);

    PBTAMAM_ = makeImageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    PBIPTAL_ = makeImageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    PBTAMAM_->setDefault(true);
    UNLOCKEDBMP = makePicture(this, "UNLOCKEDBMP", "UNLOCKEDBITMAP");
    LOCKEDBMP = makePicture(this, "LOCKEDBMP", "LOCKEDBITMAP");

    auto* grid = new QGridLayout(this);
    grid->addWidget(THEFIXEDTEXT1, 0, 0);
    grid->addWidget(CURRENTPASSWORDSLE, 0, 1);
    grid->addWidget(UNLOCKEDBMP, 0, 2, Qt::AlignCenter);
    grid->addWidget(LOCKEDBMP, 0, 2, Qt::AlignCenter);  // the same place
    grid->addWidget(THEFIXEDTEXT2, 1, 0);
    grid->addWidget(NEWPASSWORDSLE, 1, 1, 1, 2);
    grid->addWidget(THEFIXEDTEXT3, 2, 0);
    grid->addWidget(RETYPEPASSWORDSLE, 2, 1, 1, 2);
    grid->addWidget(FIXEDTEXT3, 3, 0);
    grid->addWidget(SLENEWUSER, 3, 1, 1, 2);
    grid->addWidget(PBTAMAM_, 1, 3);
    grid->addWidget(PBIPTAL_, 2, 3);

    setTabOrder(CURRENTPASSWORDSLE, NEWPASSWORDSLE);
    setTabOrder(NEWPASSWORDSLE, RETYPEPASSWORDSLE);
    setTabOrder(RETYPEPASSWORDSLE, SLENEWUSER);
    setTabOrder(SLENEWUSER, PBTAMAM_);
    setTabOrder(PBTAMAM_, PBIPTAL_);

    for (QOSLE* e : {CURRENTPASSWORDSLE, NEWPASSWORDSLE, RETYPEPASSWORDSLE, SLENEWUSER})
        e->installEventFilter(this);
    EnterMovesOn::install(this, {CURRENTPASSWORDSLE, NEWPASSWORDSLE, RETYPEPASSWORDSLE, SLENEWUSER},
                          EnterMovesOn::Keys::EnterAndArrows);
    connect(CURRENTPASSWORDSLE, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
    connect(PBTAMAM_, &QPushButton::clicked, this, &NEWPASSWORDDIALOG::PBTAMAM);
    connect(PBIPTAL_, &QPushButton::clicked, this, &NEWPASSWORDDIALOG::PBIPTAL);

    // Start: the logged-in user's record, empty password fields, locked.
    LNEWUSER = newUser;
    OUSERS = std::make_unique<KSERVER>(paths::folders().GCPROGDIR);
    OUSERS->seekUser(sessionUser().GCUSERID);
    CURRENTPASSWORDSLE->clear();
    NEWPASSWORDSLE->clear();
    RETYPEPASSWORDSLE->clear();
    setLocked(true);
    CURRENTPASSWORDSLE->setFocus();
}

NEWPASSWORDDIALOG::~NEWPASSWORDDIALOG() { closeUsers(); }

void NEWPASSWORDDIALOG::closeUsers() {
    if (OUSERS) OUSERS->close();
}

void NEWPASSWORDDIALOG::setLocked(bool locked) {
    LOCKEDBMP->setVisible(locked);
    UNLOCKEDBMP->setVisible(!locked);
}

void NEWPASSWORDDIALOG::showTip(QLineEdit* edit, const char* text) { balloon(edit, text, lastTip_); }

bool NEWPASSWORDDIALOG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) EDITFOCUSCHANGE(edit);
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void NEWPASSWORDDIALOG::EDITFOCUSCHANGE(QLineEdit* edit) {
    if (edit == CURRENTPASSWORDSLE) {
        setLocked(true);
        for (QOSLE* e : {CURRENTPASSWORDSLE, NEWPASSWORDSLE, RETYPEPASSWORDSLE, SLENEWUSER})
            e->clear();
        showTip(CURRENTPASSWORDSLE, "Enter current password!");
    } else if (edit == NEWPASSWORDSLE) {
        if (CURRENTPASSWORDSLE->text().isEmpty()) {
            CURRENTPASSWORDSLE->setFocus();
            return;
        }
        showTip(NEWPASSWORDSLE, "Enter new password!");
    } else if (edit == RETYPEPASSWORDSLE) {
        if (NEWPASSWORDSLE->text().isEmpty()) {
            NEWPASSWORDSLE->setFocus();
            return;
        }
        showTip(RETYPEPASSWORDSLE, "Re-enter the new password!");
    } else if (edit == SLENEWUSER) {
        if (RETYPEPASSWORDSLE->text().isEmpty()) {
            RETYPEPASSWORDSLE->setFocus();
            return;
        }
        showTip(SLENEWUSER, "Enter new user name!");
    }
    if (edit != CURRENTPASSWORDSLE && !LOCKEDBMP->isHidden()) CURRENTPASSWORDSLE->setFocus();
}

void NEWPASSWORDDIALOG::EDITCHANGE() {
    const std::string typed = gui::fromQ(CURRENTPASSWORDSLE->text());
    if (typed.empty() || !OUSERS || !OUSERS->isOpen()) return;
    OUSERS->seekUser(sessionUser().GCUSERID);
    if (OUSERS->checkPassword(typed)) {
        setLocked(false);
        NEWPASSWORDSLE->setFocus();
    } else {
        setLocked(true);
    }
}

void NEWPASSWORDDIALOG::PBTAMAM() {
    if (!OUSERS || !OUSERS->isOpen()) return;
    if (refuseUnkeptText(this, SLENEWUSER,
                         {{CURRENTPASSWORDSLE, "current password", kPasswordMaxLength},
                          {NEWPASSWORDSLE, "new password", kPasswordMaxLength},
                          {RETYPEPASSWORDSLE, "new password", kPasswordMaxLength},
                          {SLENEWUSER, "user name", kUserNameWidth}}))
        return;
    const UserEditResult r = applyUserEdit(
        *OUSERS, sessionUser().GCUSERID, gui::fromQ(CURRENTPASSWORDSLE->text()),
        gui::fromQ(NEWPASSWORDSLE->text()), gui::fromQ(RETYPEPASSWORDSLE->text()),
        gui::fromQ(SLENEWUSER->text()), LNEWUSER);
    switch (r) {
        case UserEditResult::Written:
            closeUsers();
            accept();
            return;
        case UserEditResult::WrongCurrentPassword:
            CURRENTPASSWORDSLE->setFocus();
            return;
        case UserEditResult::EmptyNewPassword:
        case UserEditResult::PasswordMismatch:
            NEWPASSWORDSLE->setFocus();
            return;
        case UserEditResult::EmptyUserName:
        case UserEditResult::TooLong:
            SLENEWUSER->setFocus();
            return;
        case UserEditResult::DuplicateName:
            ui::current().message({"Warning...", "There is a user with the same name!",
                                   ui::Icon::Information, ui::Buttons::Ok, this});
            SLENEWUSER->setFocus();
            return;
        case UserEditResult::WriteFailed: {
            const auto& st = OUSERS->status();
            ERRMESS(this, std::nullopt,
                    std::string("Adding record to user file failed...") +
                        (st.description.empty() ? "" : "\n" + st.description));
            return;
        }
    }
}

void NEWPASSWORDDIALOG::PBIPTAL() {
    closeUsers();
    reject();
}

void NEWPASSWORDDIALOG::done(int r) {
    // However the dialog ends (Ok, Cancel, Escape, the close box), the
    // users table is let go.
    closeUsers();
    QDialog::done(r);
}

// ---------------------------------------------------------------------------
// LOGONDIALOG

LOGONDIALOG::LOGONDIALOG(QWidget* owner, const std::string& caption) : QDialog(owner) {
    setObjectName("LogonDialog");
    setWindowTitle(gui::toQ(caption.empty() ? std::string("Entrence") : caption));
    setWindowIcon(PSWICO());
    paintDialog(this);

    auto* nameLabel = makeLabel(this, "FIXEDTEXT1", "User name:");
    NAME = makeEdit(this, "NAME", "", false);
    auto* pwLabel = makeLabel(this, "FIXEDTEXT2", "Pasword...:");
    PASSWORD = makeEdit(this, "PASSWORD", "", true);
    upperCaseAsTyped(PASSWORD);
    gui::stopTypingAtWidth(NAME, kUserNameWidth);
    gui::stopTypingAtWidth(PASSWORD, kPasswordMaxLength);
    PBTAMAM_ = makeImageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    PBIPTAL_ = makeImageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    PBTAMAM_->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(NAME, 0, 1);
    grid->addWidget(pwLabel, 1, 0);
    grid->addWidget(PASSWORD, 1, 1);
    grid->addWidget(PBTAMAM_, 0, 2);
    grid->addWidget(PBIPTAL_, 1, 2);
    setTabOrder(NAME, PASSWORD);
    setTabOrder(PASSWORD, PBTAMAM_);
    setTabOrder(PBTAMAM_, PBIPTAL_);

    NAME->installEventFilter(this);
    PASSWORD->installEventFilter(this);
    EnterMovesOn::install(this, {NAME, PASSWORD}, EnterMovesOn::Keys::EnterAndArrows);
    connect(PBTAMAM_, &QPushButton::clicked, this, &LOGONDIALOG::PBTAMAM);
    connect(PBIPTAL_, &QPushButton::clicked, this, &LOGONDIALOG::PBIPTAL);
    NAME->setFocus();
}

void LOGONDIALOG::showTip(QLineEdit* edit, const char* text) { balloon(edit, text, lastTip_); }

bool LOGONDIALOG::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == NAME && NAME->text().isEmpty()) {
            showTip(NAME, "Enter the user name!");
        } else if (watched == PASSWORD) {
            if (NAME->text().isEmpty())
                NAME->setFocus();
            else if (PASSWORD->text().isEmpty())
                showTip(PASSWORD, "Enter pasword!");
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void LOGONDIALOG::PBTAMAM() {
    // A refused text is no attempt: nothing was tried.
    if (refuseUnkeptText(this, NAME,
                         {{NAME, "user name", kUserNameWidth}, {PASSWORD, "password", kPasswordMaxLength}}))
        return;
    const std::string name = gui::fromQ(NAME->text());
    const LoginCheck r = checkLogin(paths::folders().GCPROGDIR, name, gui::fromQ(PASSWORD->text()));
    if (r.ok) {
        logonOk_ = true;
        logonId_ = r.userId;
        done(1);
        return;
    }
    // A failed attempt names no user, whatever record the name found.
    logonOk_ = false;
    logonId_.clear();
    if (attempts_ < 3) {
        if (!normalizeUserText(name).empty()) ERRMESS(this, std::nullopt, "Invalid login attempt!");
        ++attempts_;
        NAME->clear();
        PASSWORD->clear();
        NAME->setFocus();
        return;
    }
    // The third failure ends the dialog as a Cancel would: nobody logs in.
    done(0);
}

void LOGONDIALOG::PBIPTAL() {
    logonOk_ = false;
    logonId_.clear();
    done(0);
}

}  // namespace tarvo
