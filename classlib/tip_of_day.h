#pragma once
// WINTIPOFDAY shows one tip at a time, the one after the tip shown last, with
// Previous, Next, Close and More, and a "show at start" box. It keeps no
// setting: the creator sets TIP, LASTTIP and SHOWONSTARTUP, runs SHOW and
// reads LASTTIP and SHOWONSTARTUP back.
//
// The tip source (TIP) is either a list with one row per tip ({heading,
// text, more-information flag}) or a server (an ARRAYSERVER) with the fields
// HEADING, TIPTEXT and SHOWMORE, whose record number is the tip number. Any
// other value shows no tip and makes the navigation do nothing.
//
// LIGHTBULB is the dialog's light-bulb bitmap; UFBITMAPFROMDISK loads a
// bitmap file (a file it cannot read leaves a null pixmap).
#include <QDialog>
#include <QPixmap>
#include <cstdint>
#include <string>

#include "platform/paths/paths.h"
#include "classlib/core/value.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::classlib {

class ARRAYSERVER;

class WINTIPOFDAY : public QDialog {
    Q_OBJECT
public:
    explicit WINTIPOFDAY(QWidget* owner = nullptr, const Value& extra = {});

    void setTIP(const Value& source) { tip_ = source; }
    const Value& TIP() const { return tip_; }
    std::uint32_t LASTTIP = 0;
    bool CLOSESERVER = true;
    bool SHOWONSTARTUP() const;
    void setSHOWONSTARTUP(bool on);

    // The next tip, focus to Close, then the modal run; its result.
    int SHOW();
    // Steps SHOW takes before the modal run (for callers and tests that run
    // the dialog themselves).
    void prepareShow();
    void NEXTTIP();
    void PREVIOUSTIP();
    void LOADTIP();
    void PBNEXT() { NEXTTIP(); }
    void PBPREVIOUS() { PREVIOUSTIP(); }
    void PBCLOSE() { accept(); }
    void PBMORE() { MOREINFO(); }
    // Nothing here; a derived dialog gives More its action.
    virtual void MOREINFO() {}
    // The number of tips the source holds (0 for no usable source).
    std::uint32_t tipCount() const;

    // Controls, by the template's numbers.
    QLabel* ODCBACKDROP;          // 100
    QPushButton* OCCPBPREVIOUS;   // 101
    QPushButton* OCCPBNEXT;       // 102
    QPushButton* OCCPBCLOSE;      // 103
    QPushButton* OCCPBMORE;       // 104
    QCheckBox* ODCSHOWONSTARTUP;  // 105
    QLabel* ODCTIPHEADING;        // 106
    QLabel* lightBulb;            // 107
    QPlainTextEdit* ODCTIPTEXT;   // 108

protected:
    // Every way of closing passes here: a server source is closed first when
    // CLOSESERVER says so.
    void done(int result) override;
    virtual void PREINIT(QWidget*, const Value&) {}
    virtual void POSTINIT(QWidget*, const Value&) {}

private:
    ARRAYSERVER* tipServer() const;
    bool tipAt(std::uint32_t n, std::string& heading, std::string& text, bool& more) const;

    Value tip_;
};

class LIGHTBULB : public QPixmap {
public:
    LIGHTBULB();
};

class UFBITMAPFROMDISK : public QPixmap {
public:
    UFBITMAPFROMDISK(const Value& ignored, const paths::Path& fileName);
};

}  // namespace tarvo::classlib
