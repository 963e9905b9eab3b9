/*
 * Builds the tip dialog's fixed layout and steps through a tip source that is either a list of
 * rows or an array server. NEXTTIP and PREVIOUSTIP move LASTTIP; for a server they move its record
 * pointer and read the record number back. LOADTIP then reads the tip at that position into the
 * heading, text and More button, and enables Previous and Next according to where it stands. SHOW
 * moves to the next tip before the modal run, and done closes a server source on the way out.
 */
#include "classlib/tip_of_day.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "classlib/core/array_server.h"
#include "dialogs/image_classes.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/grid.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"

namespace tarvo::classlib {

namespace {

const char* const kHeading = "Biliyor muydunuz?";

QPushButton* button(QWidget* owner, const char* name, const char* caption, const char* tip, QRect at) {
    auto* b = new QPushButton(gui::toQ(caption), owner);
    b->setObjectName(name);
    b->setToolTip(gui::toQ(tip));
    b->setGeometry(at);
    return b;
}

// Both background roles take the same predefined colour, so the labels and the text edit share one
// backdrop; autofill makes a label paint that background at all.
void colour(QWidget* w, QColor text) {
    QPalette pal = w->palette();
    for (auto role : {QPalette::Window, QPalette::Base}) pal.setColor(role, gui::predefinedColour(7));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

WINTIPOFDAY::WINTIPOFDAY(QWidget* owner, const Value& extra) : QDialog(owner) {
    // PREINIT runs before any control exists and POSTINIT after all of them are built and
    // connected, so a derived POSTINIT can change any control.
    PREINIT(owner, extra);
    setModal(true);
    setFixedSize(gui::dluSize(240, 172));
    const QFont small("MS Sans Serif", 8);
    QFont heading("Arial", 12);
    heading.setBold(true);
    const QFont body("MS Sans Serif", 10);

    ODCBACKDROP = new QLabel(this);
    ODCBACKDROP->setObjectName("BACKDROP");
    ODCBACKDROP->setGeometry(gui::dluRect(7, 8, 226, 128));
    ODCBACKDROP->setFont(small);
    colour(ODCBACKDROP, gui::predefinedColour(0));

    OCCPBPREVIOUS = button(this, "PBPREVIOUS", "< &\xD6nceki", "\xD6nceki t\xFCyoyu g\xF6r", gui::dluRect(73, 153, 48, 13));
    OCCPBNEXT = button(this, "PBNEXT", "&Sonraki >", "Sonraki t\xFCyoyu g\xF6r", gui::dluRect(122, 153, 46, 13));
    OCCPBCLOSE = button(this, "PBCLOSE", "&Kapat", "G\xFCn\xFCn t\xFCyosunu kapat", gui::dluRect(186, 153, 47, 13));
    // Close is the default button, so Enter closes the dialog.
    OCCPBCLOSE->setDefault(true);
    OCCPBMORE = button(this, "PBMORE", "&Daha fazla bilgi", "Bu t\xFCyo hakk\xFDnda daha fazla bilgi",
                       gui::dluRect(90, 119, 60, 12));
    for (QPushButton* b : {OCCPBPREVIOUS, OCCPBNEXT, OCCPBCLOSE, OCCPBMORE}) b->setFont(small);

    ODCSHOWONSTARTUP = new QCheckBox(gui::toQ("Ba\xFElarken g\xF6ster"), this);
    ODCSHOWONSTARTUP->setObjectName("SHOWONSTARTUP");
    ODCSHOWONSTARTUP->setToolTip(gui::toQ("Program ba\xFEla" "d\xFD\xF0\xFDnda g\xFCn\xFCn t\xFCyosunu g\xF6ster"));
    ODCSHOWONSTARTUP->setGeometry(gui::dluRect(6, 141, 67, 11));
    ODCSHOWONSTARTUP->setFont(small);

    ODCTIPHEADING = new QLabel(gui::toQ(kHeading), this);
    ODCTIPHEADING->setObjectName("TIPHEADING");
    ODCTIPHEADING->setGeometry(gui::dluRect(46, 18, 186, 12));
    ODCTIPHEADING->setFont(heading);
    colour(ODCTIPHEADING, gui::predefinedColour(4));

    lightBulb = new QLabel(this);
    lightBulb->setObjectName("LIGHTBULB");
    lightBulb->setGeometry(gui::dluRect(13, 12, 32, 29));
    lightBulb->setPixmap(LIGHTBULB());
    lightBulb->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    colour(lightBulb, gui::predefinedColour(0));

    ODCTIPTEXT = new QPlainTextEdit(this);
    ODCTIPTEXT->setObjectName("TIPTEXT");
    ODCTIPTEXT->setGeometry(gui::dluRect(13, 43, 217, 74));
    ODCTIPTEXT->setReadOnly(true);
    ODCTIPTEXT->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ODCTIPTEXT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ODCTIPTEXT->setFrameShape(QFrame::NoFrame);
    ODCTIPTEXT->setFont(body);
    colour(ODCTIPTEXT, gui::predefinedColour(1));
    OCCPBMORE->raise();

    connect(OCCPBPREVIOUS, &QPushButton::clicked, this, [this] { PBPREVIOUS(); });
    connect(OCCPBNEXT, &QPushButton::clicked, this, [this] { PBNEXT(); });
    connect(OCCPBCLOSE, &QPushButton::clicked, this, [this] { PBCLOSE(); });
    connect(OCCPBMORE, &QPushButton::clicked, this, [this] { PBMORE(); });

    setWindowTitle(gui::toQ("G\xFCn\xFCn T\xFCyosu"));
    setObjectName("WINTIPOFDAY");
    setWindowIcon(KRVTOD());
    POSTINIT(owner, extra);
}

bool WINTIPOFDAY::SHOWONSTARTUP() const { return ODCSHOWONSTARTUP->isChecked(); }
void WINTIPOFDAY::setSHOWONSTARTUP(bool on) { ODCSHOWONSTARTUP->setChecked(on); }

// A source that holds no server, or a server of another class, gives null.
ARRAYSERVER* WINTIPOFDAY::tipServer() const { return dynamic_cast<ARRAYSERVER*>(tip_.server()); }

std::uint32_t WINTIPOFDAY::tipCount() const {
    if (tip_.isList()) return std::uint32_t(tip_.items().size());
    if (ARRAYSERVER* s = tipServer()) return s->RECCOUNT();
    return 0;
}

bool WINTIPOFDAY::tipAt(std::uint32_t n, std::string& heading, std::string& text, bool& more) const {
    if (tip_.isList()) {
        const ValueList& rows = tip_.items();
        // Rows are numbered from 1, so an n of 0, one past the last row, or a row that is not a
        // list gives no tip. Missing columns give an empty heading or text and a false flag, so a
        // row holding only a heading loads with an empty body and More hidden.
        if (n < 1 || n > rows.size() || !rows[n - 1].isList()) return false;
        const ValueList& row = rows[n - 1].items();
        heading = row.size() > 0 ? row[0].text() : std::string();
        text = row.size() > 1 ? row[1].text() : std::string();
        more = row.size() > 2 && row[2].logical();
        return true;
    }
    // For a server, n is not used: the fields come from the current record, which NEXTTIP or
    // PREVIOUSTIP has just positioned.
    if (ARRAYSERVER* s = tipServer()) {
        heading = s->FIELDGET(Value("HEADING")).text();
        text = s->FIELDGET(Value("TIPTEXT")).text();
        more = s->FIELDGET(Value("SHOWMORE")).logical();
        return true;
    }
    return false;
}

void WINTIPOFDAY::NEXTTIP() {
    if (tip_.isList()) {
        ++LASTTIP;
        // Wraps from the last tip to the first: with three tips, 3 becomes 4 and then 1. A LASTTIP
        // of 0 gives the first tip.
        if (LASTTIP > tipCount()) LASTTIP = 1;
    } else if (ARRAYSERVER* s = tipServer()) {
        // A LASTTIP of 0 starts the server at its top; otherwise the server moves to the record
        // after LASTTIP and wraps to the top at end of file.
        if (LASTTIP != 0) {
            s->GOTO(LASTTIP);
            s->SKIP(1);
            if (s->EOF_()) s->GOTOP();
        } else {
            s->GOTOP();
        }
        LASTTIP = s->RECNO();
    } else {
        return;
    }
    LOADTIP();
}

void WINTIPOFDAY::PREVIOUSTIP() {
    if (tip_.isList()) {
        // Stops at the first tip instead of wrapping: 1 becomes 0 and then 1 again.
        if (LASTTIP > 0) --LASTTIP;
        if (LASTTIP == 0) LASTTIP = 1;
    } else if (ARRAYSERVER* s = tipServer()) {
        // Steps back from the server's current record, not from LASTTIP.
        s->SKIP(-1);
        LASTTIP = s->RECNO();
    } else {
        return;
    }
    LOADTIP();
}

void WINTIPOFDAY::LOADTIP() {
    std::string heading, text;
    bool more = false;
    // A position that holds no tip leaves every control as it was.
    if (!tipAt(LASTTIP, heading, text, more)) return;
    ODCTIPHEADING->setText(gui::toQ(heading));
    ODCTIPTEXT->setPlainText(gui::toQ(text));
    OCCPBMORE->setVisible(more);
    // For a server source, the record number is compared with the record count.
    if (LASTTIP == tipCount()) {
        OCCPBNEXT->setEnabled(false);
        OCCPBPREVIOUS->setFocus();
    } else {
        OCCPBNEXT->setEnabled(true);
    }
    if (LASTTIP == 1) {
        OCCPBPREVIOUS->setEnabled(false);
        OCCPBNEXT->setFocus();
    } else {
        OCCPBPREVIOUS->setEnabled(true);
    }
}

void WINTIPOFDAY::prepareShow() {
    // Advances past LASTTIP, so the dialog opens on the tip after the one shown last. Focus then
    // goes to Close, overriding the focus LOADTIP set.
    NEXTTIP();
    OCCPBCLOSE->setFocus();
}

int WINTIPOFDAY::SHOW() {
    prepareShow();
    return exec();
}

void WINTIPOFDAY::done(int result) {
    // Runs for accept and reject alike; with a list source there is no server, so CLOSESERVER does
    // nothing.
    if (CLOSESERVER)
        if (ARRAYSERVER* s = tipServer()) s->CLOSE();
    QDialog::done(result);
}

LIGHTBULB::LIGHTBULB() : QPixmap(gui::loadPixmap("LIGHTBULB")) {}

UFBITMAPFROMDISK::UFBITMAPFROMDISK(const Value&, const paths::Path& fileName) {
    load(gui::pathToQ(fileName));
}

}  // namespace tarvo::classlib
