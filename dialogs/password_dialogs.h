#pragma once
// The users dialogs over the users table (foundation/users.h):
// NEWPASSWORDDIALOG changes the logged-in user's name and password or adds a
// user; LOGONDIALOG is a small three-attempt login.
//
// Both take the program folder from paths::folders().GCPROGDIR; the password
// dialog seeks the logged-in user sessionUser().GCUSERID and changes neither
// GCUSERID nor GCUSERPW. Escape in any of their edits is their Cancel.
#include <QDialog>
#include <QString>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class KSERVER;
class QOSLE;

class NEWPASSWORDDIALOG : public QDialog {
    Q_OBJECT
public:
    // Change mode ("User Name and Pasword Change", false) rewrites the
    // logged-in user's record; new-user mode ("Add New User", true) appends.
    NEWPASSWORDDIALOG(QWidget* owner, const std::string& caption, bool newUser);
    ~NEWPASSWORDDIALOG() override;

    // The balloon tip shown last ("" before any).
    const QString& lastTip() const { return lastTip_; }

public slots:
    void PBTAMAM();
    void PBIPTAL();

public:
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EDITFOCUSCHANGE(QLineEdit* edit);
    void EDITCHANGE();
    void showTip(QLineEdit* edit, const char* text);
    void setLocked(bool locked);
    void closeUsers();

    std::unique_ptr<KSERVER> OUSERS;
    bool LNEWUSER = false;
    QString lastTip_;

    QLabel* THEFIXEDTEXT1 = nullptr;
    QOSLE* CURRENTPASSWORDSLE = nullptr;
    QLabel* THEFIXEDTEXT2 = nullptr;
    QOSLE* NEWPASSWORDSLE = nullptr;
    QLabel* THEFIXEDTEXT3 = nullptr;
    QOSLE* RETYPEPASSWORDSLE = nullptr;
    QOSLE* SLENEWUSER = nullptr;
    QLabel* FIXEDTEXT3 = nullptr;
    QPushButton* PBTAMAM_ = nullptr;
    QPushButton* PBIPTAL_ = nullptr;
    QLabel* UNLOCKEDBMP = nullptr;
    QLabel* LOCKEDBMP = nullptr;
};

class LOGONDIALOG : public QDialog {
    Q_OBJECT
public:
    // A non-empty caption replaces "Entrence".
    LOGONDIALOG(QWidget* owner, const std::string& caption = {});

    // After the dialog: whether the login succeeded and the user's KULL_ID.
    bool LOGONOK() const { return logonOk_; }
    const std::string& LOGONID() const { return logonId_; }
    int NATTEMPTS() const { return attempts_; }
    const QString& lastTip() const { return lastTip_; }

public slots:
    void PBTAMAM();
    void PBIPTAL();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTip(QLineEdit* edit, const char* text);

    bool logonOk_ = false;
    std::string logonId_;
    int attempts_ = 1;
    QString lastTip_;

    QOSLE* NAME = nullptr;
    QOSLE* PASSWORD = nullptr;
    QPushButton* PBTAMAM_ = nullptr;
    QPushButton* PBIPTAL_ = nullptr;
};

}  // namespace tarvo
