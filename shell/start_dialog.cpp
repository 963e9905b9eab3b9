/*
 * Builds the login dialog that picks the formulation or maintenance application, the user and the
 * password, and the splash screen shown at start. The constructor lays out the controls, wires the
 * signals and ends in POSTINIT, which fills the user list from the UserDirectory and decides
 * whether the last login is shown again. positioned_ holds the user that the padlock and the first
 * password check compare with: LISTBOXSELECT sets it, EDITCHANGE reads it after a typing pause,
 * and PBTAMAMCLICK checks the password against the user shown, counts wrong tries and ends the
 * dialog with 1 or 2. After kMaxWrongPasswords wrong tries only Cancel, which ends with 0, is
 * still enabled.
 */
#include "shell/start_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"

namespace tarvo {

namespace {

// The trimmed text passed through TRUPPERQO, the form in which names and passwords are handed to
// the user directory.
std::string normalized(const QString& typed) {
    return TRUPPERQO(gui::fromQ(typed.trimmed()));
}

QPushButton* iconButton(const char* name, const char* image, const char* tip, QSize size, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(gui::loadIcon(image));
    // The icon is 10 pixels smaller than the button each way, so a 66 by 60 button holds a 56 by
    // 50 icon.
    b->setIconSize(size - QSize(10, 10));
    b->setFixedSize(size);
    b->setToolTip(tip);
    // With auto-default off, a button does not become the dialog's default on focus, and Return in
    // the password field is left to its returnPressed connection.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TOP_DLG_WIND::TOP_DLG_WIND(UserDirectory& users, const std::string& lastUser, const std::string& lastPassword,
                           QWidget* parent)
    : QDialog(parent), users_(users) {
    setObjectName("TOP_DLG_WIND");
    setWindowTitle("TARVO_Lun 2.7E - Application Selection Dialog");
    setWindowIcon(gui::loadIcon("KRVLU27"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(202, 202, 255));
    setPalette(pal);

    pbProgram_ = iconButton("PBPROGRAM", "KRVLU27", "TARVO_Lun 2.7E program", QSize(66, 60), this);
    pbBakim_ = iconButton("PBBAKIM", "MAYMUNCUK", "TARVO_Lun 2.7E maintenance application", QSize(66, 58), this);
    cbProgram_ = new QCheckBox("Feed Formulation", this);
    cbProgram_->setObjectName("CBPROGRAM");
    cbProgram_->setToolTip("Entrance to the formulation application");
    cbBakim_ = new QCheckBox("Maintenance App", this);
    cbBakim_->setObjectName("CBBAKIM");
    cbBakim_->setToolTip("Entrance to maintenance application");

    gbKimlik_ = new QGroupBox("Authenticationi:", this);
    gbKimlik_->setObjectName("GBKIMLIK");
    auto* ftUser = new QLabel("User Name:", gbKimlik_);
    ftUser->setObjectName("FTUSER");
    cbUser_ = new QComboBox(gbKimlik_);
    cbUser_->setObjectName("CBUSER");
    cbUser_->setEditable(false);
    cbUser_->setToolTip("User name selection");
    cbUser_->setMinimumWidth(130);
    auto* ftParola = new QLabel("Pasword:", gbKimlik_);
    ftParola->setObjectName("FTPAROLA");
    slePassword_ = new QLineEdit(gbKimlik_);
    slePassword_->setObjectName("SLEPASWORD");
    slePassword_->setEchoMode(QLineEdit::Password);
    slePassword_->setToolTip("Enter pasword ");
    // The filter shows the "Input pasword!" tip whenever the empty field gets focus.
    slePassword_->installEventFilter(this);
    locked_ = new QLabel(gbKimlik_);
    locked_->setObjectName("LOCKEDBMP");
    locked_->setPixmap(gui::loadPixmap("LOCKEDBITMAP"));
    unlocked_ = new QLabel(gbKimlik_);
    unlocked_->setObjectName("UNLOCKEDBMP");
    unlocked_->setPixmap(gui::loadPixmap("UNLOCKEDBITMAP"));
    pbTamam_ = iconButton("PBTAMAM", "KRVOK2", "Okey", QSize(44, 36), this);
    pbExit_ = iconButton("PBEXIT", "KRVIPTAL2", "Cancel", QSize(44, 36), this);

    // Layout: application choice on the left, authentication and buttons
    // on the right.
    auto* choice = new QGridLayout;
    choice->addWidget(pbProgram_, 0, 0);
    choice->addWidget(cbProgram_, 0, 1);
    choice->addWidget(pbBakim_, 1, 0);
    choice->addWidget(cbBakim_, 1, 1);
    choice->setRowStretch(2, 1);

    auto* auth = new QGridLayout(gbKimlik_);
    auth->addWidget(ftUser, 0, 0, Qt::AlignRight);
    auth->addWidget(cbUser_, 0, 1);
    auth->addWidget(ftParola, 1, 0, Qt::AlignRight);
    auth->addWidget(slePassword_, 1, 1);
    auto* lockStack = new QHBoxLayout;
    lockStack->addWidget(locked_);
    lockStack->addWidget(unlocked_);
    // Both padlock pictures share one cell across the two rows; showLock keeps exactly one of them
    // visible.
    auth->addLayout(lockStack, 0, 2, 2, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pbTamam_);
    buttons->addWidget(pbExit_);

    auto* right = new QHBoxLayout;
    auto* authColumn = new QVBoxLayout;
    authColumn->addStretch(1);
    authColumn->addWidget(gbKimlik_);
    right->addLayout(authColumn, 1);
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addLayout(choice);
    top->addSpacing(16);
    top->addLayout(right, 1);
    resize(600, 300);

    // The picture button and the check box of an application both call chooseApplication, so
    // clicking a checked box re-checks it and one of the two always stays checked.
    connect(pbProgram_, &QPushButton::clicked, this, [this] { chooseApplication(true); });
    connect(cbProgram_, &QCheckBox::clicked, this, [this] { chooseApplication(true); });
    connect(pbBakim_, &QPushButton::clicked, this, [this] { chooseApplication(false); });
    connect(cbBakim_, &QCheckBox::clicked, this, [this] { chooseApplication(false); });
    connect(cbUser_, &QComboBox::activated, this, [this] { LISTBOXSELECT(); });
    // The password check is a slow hash (a fraction of a second): the
    // padlock follows when typing pauses, never on the key itself.
    lockCheck_ = new QTimer(this);
    lockCheck_->setObjectName("LOCKCHECK");
    lockCheck_->setSingleShot(true);
    lockCheck_->setInterval(kLockCheckPauseMs);
    connect(lockCheck_, &QTimer::timeout, this, [this] { EDITCHANGE(); });
    // Each edit restarts the single-shot timer, so EDITCHANGE runs once, 350 ms after the last
    // key, rather than hashing on every keystroke.
    connect(slePassword_, &QLineEdit::textEdited, this, [this] { lockCheck_->start(); });
    // Return reaches the same check as Ok; the pending padlock check is stopped there.
    connect(slePassword_, &QLineEdit::returnPressed, this, [this] { PBTAMAMCLICK(); });
    connect(pbTamam_, &QPushButton::clicked, this, [this] { PBTAMAMCLICK(); });
    connect(pbExit_, &QPushButton::clicked, this, [this] { PBEXITCLICK(); });

    POSTINIT(lastUser, lastPassword);
}

void TOP_DLG_WIND::POSTINIT(const std::string& lastUser, const std::string& lastPassword) {
    showLock(false);
    cbProgram_->setChecked(true);
    cbBakim_->setChecked(false);
    for (const std::string& name : users_.userNames())
        if (!name.empty()) cbUser_->addItem(gui::toQ(name));

    // A later pass shows the last login only while it still holds: after the
    // user was renamed or given a new password it would only count a wrong
    // try toward the lock-out.
    const bool lastUserThere = !lastUser.empty() && users_.hasUser(lastUser);
    // The last user is still listed but the saved password is empty or no longer matches: select
    // that user, keep the field empty and the padlock closed, and wait for the password.
    if (lastUserThere && (lastPassword.empty() || !users_.passwordMatches(lastUser, lastPassword))) {
        cbUser_->setCurrentIndex(cbUser_->findText(gui::toQ(lastUser), Qt::MatchExactly));
        positioned_ = lastUser;
        slePassword_->setFocus();
        return;
    }
    // The last user is gone or none was given: fall back to the first listed name; with no names
    // the index is -1, the text is empty, nothing is positioned and a warning is shown.
    if (!lastUserThere) {
        cbUser_->setCurrentIndex(cbUser_->count() > 0 ? 0 : -1);
        const std::string first = normalized(cbUser_->currentText());
        if (first.empty() || !users_.hasUser(first)) {
            positioned_.clear();
            ui::Message m;
            m.caption = "Warning...";
            m.text = "User not found!";
            m.icon = ui::Icon::Information;
            m.owner = this;
            ui::current().message(m);
        } else {
            positioned_ = first;
            slePassword_->setFocus();
        }
        return;
    }
    // Both still hold: the login is filled in with the padlock open, so Ok alone logs in again;
    // PBTAMAMCLICK then finds positioned_ empty and looks the shown user up itself.
    cbUser_->setCurrentIndex(cbUser_->findText(gui::toQ(lastUser), Qt::MatchExactly));
    slePassword_->setText(gui::toQ(lastPassword));
    showLock(true);
    // The table is not positioned on a later pass.
    positioned_.clear();
}

void TOP_DLG_WIND::chooseApplication(bool formulation) {
    cbProgram_->setChecked(formulation);
    cbBakim_->setChecked(!formulation);
    // Focus moves to the password only while it is empty, so a typed password is not interrupted.
    if (slePassword_->text().trimmed().isEmpty()) slePassword_->setFocus();
}

void TOP_DLG_WIND::LISTBOXSELECT() {
    const std::string name = normalized(cbUser_->currentText());
    // A name the directory does not know leaves nothing positioned, and the padlock then stays
    // closed.
    positioned_ = users_.hasUser(name) ? name : std::string();
    if (!positioned_.empty() && slePassword_->text().trimmed().isEmpty()) slePassword_->setFocus();
}

void TOP_DLG_WIND::EDITCHANGE() {
    const QString text = slePassword_->text().trimmed();
    // An empty field leaves the padlock showing whatever it showed before.
    if (text.isEmpty()) return;
    // The comparison is with positioned_, not with the text now in the user box.
    showLock(!positioned_.empty() && users_.passwordMatches(positioned_, normalized(text)));
}

void TOP_DLG_WIND::showLock(bool open) {
    locked_->setVisible(!open);
    unlocked_->setVisible(open);
}

bool TOP_DLG_WIND::eventFilter(QObject* watched, QEvent* e) {
    if (watched == slePassword_ && e->type() == QEvent::FocusIn && slePassword_->text().trimmed().isEmpty() &&
        slePassword_->isVisible())
        QToolTip::showText(slePassword_->mapToGlobal(QPoint(0, slePassword_->height())), "Input pasword!",
                           slePassword_);
    // The event is never consumed; the field still receives its focus.
    return QDialog::eventFilter(watched, e);
}

void TOP_DLG_WIND::PBTAMAMCLICK() {
    lockCheck_->stop();  // Ok checks the password itself
    // Once locked out, Return or a direct call does nothing.
    if (lockedOut_) return;
    if (slePassword_->text().trimmed().isEmpty()) {
        slePassword_->setFocus();
        return;
    }
    const std::string user = normalized(cbUser_->currentText());
    const std::string typed = normalized(slePassword_->text());

    // Example: positioned_ is user A, the box shows user B and the password is A's; this test
    // passes, but positioned_ differs from the shown user, so B's password decides and the login
    // fails.
    bool ok = !positioned_.empty() && users_.passwordMatches(positioned_, typed);
    if (!ok) {
        // Look the chosen user up again.
        ok = !user.empty() && users_.hasUser(user) && users_.passwordMatches(user, typed);
        // After a failed first test positioned_ follows the shown user, or is cleared when the
        // directory does not know it, so the padlock and the next Ok compare with that user.
        positioned_ = users_.hasUser(user) ? user : std::string();
    } else if (positioned_ != user) {
        // The password is checked for the user shown, never another one.
        ok = !user.empty() && users_.passwordMatches(user, typed);
    }
    logonOk_ = ok;
    if (!ok) {
        ++wrong_;
        ERRMESS(this, std::string("Error..."), "Invalid pasword!");
        slePassword_->clear();
        showLock(false);
        // Example: the third wrong try makes wrong_ 3, equal to kMaxWrongPasswords, so lockOut
        // runs; the count is never reset while the dialog lives.
        if (wrong_ >= kMaxWrongPasswords) {
            lockOut();
            return;
        }
        slePassword_->setFocus();
        return;
    }
    logonId_ = user;
    // The password is kept in normalized form, trimmed and converted, not as typed.
    password_ = typed;
    // When neither box is checked the dialog stays open although logonOk_ is already true.
    if (cbProgram_->isChecked())
        done(1);
    else if (cbBakim_->isChecked())
        done(2);
}

void TOP_DLG_WIND::lockOut() {
    // No more tries in this run: only Cancel is left.
    lockedOut_ = true;
    // The user list, both application choices, the password field and Ok are disabled; only Cancel
    // stays usable.
    for (QWidget* w : std::initializer_list<QWidget*>{pbTamam_, slePassword_, cbUser_, pbProgram_, pbBakim_,
                                                      cbProgram_, cbBakim_})
        w->setEnabled(false);
    pbExit_->setFocus();
}

void TOP_DLG_WIND::PBEXITCLICK() { done(0); }

// Escape and other rejections end with 0, the same result as Cancel.
void TOP_DLG_WIND::reject() { done(0); }

void TOP_DLG_WIND::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    // Any accepted close that did not come through done(1) or done(2) leaves the result 0, so
    // RESULT() reads as cancelled.
    if (e->isAccepted() && result() != 1 && result() != 2) setResult(0);
}

// --- Splash screen ------------------------------------------------------------

SPLASHSCREEN::SPLASHSCREEN(QWidget* owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("SPLASHSCREEN");
    setWindowTitle(QString());
    // It deletes itself when the timer closes it, so a caller's pointer to it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("SPLASHSCREEN { border: 1px solid #303030; }");
    auto* picture = new QLabel(this);
    picture->setObjectName("SPLASHBMP");
    picture->setPixmap(gui::loadPixmap("SPLASH_BMP"));
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel("TARVO_Lun 2.7E - Least Cost Mixed Feed Formulation Program", this);
    text->setObjectName("SPLASHTEXT");
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFont(QFont("Comic Sans MS", 14));
    text->setAutoFillBackground(true);
    QPalette pal = text->palette();
    pal.setColor(QPalette::Window, QColor(61, 118, 118));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 74));
    text->setPalette(pal);
    text->setMinimumHeight(42);
    text->setMargin(6);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->addWidget(picture, 1);
    lay->addWidget(text);
    adjustSize();
}

void SPLASHSCREEN::SHOW() {
    // Centred on the primary screen's available area; with no screen it opens where the window
    // system puts it.
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    // The three seconds count from here, including the half-second wait below.
    QTimer::singleShot(3000, this, &QDialog::close);
    // Lets the splash paint before the calling thread is put to sleep.
    QApplication::processEvents();
    // Blocks the calling thread, so no events are handled during this half second.
    clock::current().sleepMs(500);
}

}  // namespace tarvo
