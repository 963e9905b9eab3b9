#pragma once
// The start dialog: choice of the application, user and password.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tarvo {

// The users as the start dialog sees them.
class UserDirectory {
public:
    virtual ~UserDirectory() = default;
    // The user names, trimmed, in index order.
    virtual std::vector<std::string> userNames() = 0;
    // True when a user of that name (Turkish upper case) exists.
    virtual bool hasUser(const std::string& name) = 0;
    // True when the typed password (Turkish upper case, trimmed) is the
    // user's.
    virtual bool passwordMatches(const std::string& name, const std::string& typed) = 0;
};

class TOP_DLG_WIND : public QDialog {
    Q_OBJECT
public:
    // Wrong passwords allowed before the dialog takes no more tries.
    static constexpr int kMaxWrongPasswords = 3;
    // The pause in typing after which the padlock shows whether the password
    // is right.
    static constexpr int kLockCheckPauseMs = 350;

    // `lastUser` and `lastPassword` are the last login of this program run
    // (empty on the first pass); they are shown only while they still log
    // in.
    TOP_DLG_WIND(UserDirectory& users, const std::string& lastUser, const std::string& lastPassword,
                 QWidget* parent = nullptr);

    bool LOGONOK() const { return logonOk_; }
    const std::string& LOGONID() const { return logonId_; }
    const std::string& PASWORD() const { return password_; }
    // 1 formulation, 2 maintenance, 0 cancelled.
    int RESULT() const { return result(); }
    bool locked() const { return lockedOut_; }

    // The controls, by their names.
    QPushButton* PBPROGRAM() const { return pbProgram_; }
    QPushButton* PBBAKIM() const { return pbBakim_; }
    QCheckBox* CBPROGRAM() const { return cbProgram_; }
    QCheckBox* CBBAKIM() const { return cbBakim_; }
    QComboBox* CBUSER() const { return cbUser_; }
    QLineEdit* SLEPASWORD() const { return slePassword_; }
    QLabel* LOCKEDBMP() const { return locked_; }
    QLabel* UNLOCKEDBMP() const { return unlocked_; }
    QPushButton* PBTAMAM() const { return pbTamam_; }
    QPushButton* PBEXIT() const { return pbExit_; }

    void PBTAMAMCLICK();
    void PBEXITCLICK();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void POSTINIT(const std::string& lastUser, const std::string& lastPassword);
    void chooseApplication(bool formulation);
    void LISTBOXSELECT();
    void EDITCHANGE();
    void showLock(bool open);
    void lockOut();

    UserDirectory& users_;
    QPushButton* pbProgram_;
    QPushButton* pbBakim_;
    QCheckBox* cbProgram_;
    QCheckBox* cbBakim_;
    QGroupBox* gbKimlik_;
    QComboBox* cbUser_;
    QLineEdit* slePassword_;
    QLabel* locked_;
    QLabel* unlocked_;
    QPushButton* pbTamam_;
    QPushButton* pbExit_;
    QTimer* lockCheck_;

    // The user the lock picture compares with (the record the users table
    // stands on); empty when none.
    std::string positioned_;
    bool logonOk_ = false;
    std::string logonId_;
    std::string password_;
    int wrong_ = 0;
    bool lockedOut_ = false;
};

// The splash screen: picture and title, above every window, closing itself
// three seconds after it was shown.
class SPLASHSCREEN : public QDialog {
    Q_OBJECT
public:
    explicit SPLASHSCREEN(QWidget* owner = nullptr);
    // Shows it, starts its timer, lets it paint and waits half a second.
    void SHOW();

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent*) override {}
};

}  // namespace tarvo
