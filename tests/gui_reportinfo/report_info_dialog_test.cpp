// The "Report Information" dialog offscreen: its controls, its defaults, the
// capacity rule, Ok and the ways to cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "dialogs/controls.h"
#include "dialogs/kyparmgir_win.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "platform/gui/qtext.h"
#include "support/number_fields.h"
#include "support/scripted_ui.h"
#include "support/table_names.h"

using namespace tarvo;

namespace {

// Sends a key press and its release straight to the widget with sendEvent, so focus and the window
// system play no part. Key 0 with a text delivers only those characters, which the edit inserts as
// typed input. Both events can live on the stack because sendEvent returns only after they have
// been handled.
void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// Types as the user does: the edit emits textEdited.
void type(QLineEdit* e, const QString& text) {
    // Select-all followed by Delete clears the old text as a user edit, so the clearing itself
    // emits textEdited, which setText would not. With an empty text the loop below never runs, and
    // the field is left empty and edited; the capacity test's "" case needs exactly that.
    e->selectAll();
    press(e, Qt::Key_Delete);
    // A sign beyond the first 65536 comes in one key as its two halves.
    for (const char32_t cp : text.toUcs4()) press(e, 0, QString::fromUcs4(&cp, 1));
}

// Runs `act` on the modal dialog once its exec() has started.
void onModal(std::function<void(QWidget*)> act) {
    // The timer has no parent because it must outlive this function; it is freed only through
    // deleteLater. A zero interval fires on every pass of the event loop, so it keeps polling
    // until exec() has made the dialog the active modal widget.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopping before act runs means act fires once, even if act spins the event loop
            // itself. Because of this, onModal must be called before the blocking call that runs
            // exec(), whose own loop drives the timer.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// Sends only a FocusOut event, without moving focus anywhere. The capacity field reacts to this
// event the way it reacts when the user leaves it: it normalises or refuses the text.
void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Every test starts from a reset model and reset settings, with eight GAPRM entries. The tests
// read these by position: 1 capacity, 2 currency unit, 3 weight unit, and 4, 5 and 6 the company,
// mixed feed and preparer names. TearDown resets again so no changed value leaks into another
// suite.
class ReportInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        resetSettingValues();
        model().GAPRM.assign({"K", "750.00", "Cent", "Ton", "Old Co", "Old Feed", "Old Hand", "       0.000"});
    }
    void TearDown() override {
        resetProblemModel();
        resetSettingValues();
    }

    // Looks a child up by object name. A missing name records a non-fatal failure naming it and
    // then returns null. The control loop in the first test skips nulls; the other callers use the
    // result directly.
    template <class T>
    static T* child(QWidget& d, const char* name) {
        T* w = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

}  // namespace

TEST_F(ReportInfoTest, ControlsCarryTheirNamesTextsAndTips) {
    KYPARMGIR_WIN d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Report Information");
    EXPECT_FALSE(d.windowIcon().isNull());
    const struct {
        const char* name;
        const char* text;
        const char* tip;
    } controls[] = {
        {"MIXCAPA", nullptr, "Enter mixer capacity"},
        {"FIXEDTEXT1", "Mixer capacity:", nullptr},
        {"FIXEDTEXT2", "Currency unit:", nullptr},
        {"FIXEDTEXT3", "Weight unit:", nullptr},
        {"FIXEDTEXT4", "Company name:", nullptr},
        {"SLE_SKADI", nullptr, "Enter company name"},
        {"SLE_KYADI", nullptr, "Enter mixed feed name"},
        {"FIXEDTEXT5", "Mixed feed name:", nullptr},
        {"FIXEDTEXT6", "Prepared  by:", nullptr},
        {"SLE_HAZIR", nullptr, "Enter the preparer tecnican"},
        {"RBG_RTIPI", nullptr, nullptr},
        {"PBTAMAM", nullptr, "Ok"},
        {"PBIPTAL", nullptr, "Cancel"},
        {"RB_DETAY", "Detail", "Get detailed report"},
        {"RB_OZET", "Summary", "Get summary report"},
        {"CB_PARBIR", nullptr, nullptr},
        {"CB_AGRBIR", nullptr, nullptr},
        {"FT_RAP_ARACI", nullptr, nullptr},
    };
    // The tooltip is compared only where the table gives one. A text is checked only on labels and
    // radio buttons; any other class given a text in the table counts as a failure.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = child<QWidget>(d, c.name);
        if (!w) continue;
        if (c.tip) {
            EXPECT_EQ(w->toolTip(), QString::fromLatin1(c.tip));
        }
        if (!c.text) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), QString::fromLatin1(c.text));
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            EXPECT_EQ(r->text(), QString::fromLatin1(c.text));
        } else {
            ADD_FAILURE() << "no text control";
        }
    }
    EXPECT_EQ(child<QGroupBox>(d, "RBG_RTIPI")->title(), "Report Type:");
    EXPECT_TRUE(child<QRadioButton>(d, "RB_DETAY")->isChecked());
    EXPECT_FALSE(child<QRadioButton>(d, "RB_OZET")->isChecked());
    // The capacity field must be the QOSLE class, not merely some QLineEdit.
    EXPECT_NE(qobject_cast<QOSLE*>(child<QWidget>(d, "MIXCAPA")), nullptr);
    EXPECT_EQ(child<QLabel>(d, "FT_RAP_ARACI")->text(),
              "\n   Determine the report viewing/printing tool from Maintenance->Settings,\n"
              "   taking into account the tools on your computer (TARVO Editor, Windows\n"
              "   Notepad/WordPad, Html, PDF, Excel). The TARVO Editor is selected as\n"
              "   default maner.");
    // The dialog, its labels and radio buttons share the lilac; the group
    // box and the note each have their own.
    const QColor lilac(204, 204, 255);
    // Lilac is RGB 204, 204, 255. One label and one radio button stand for their kinds, while the
    // group box and the note must each differ from lilac and from each other.
    EXPECT_EQ(d.palette().color(QPalette::Window), lilac);
    EXPECT_EQ(child<QWidget>(d, "FIXEDTEXT6")->palette().color(QPalette::Window), lilac);
    EXPECT_EQ(child<QWidget>(d, "RB_OZET")->palette().color(QPalette::Window), lilac);
    const QColor box = child<QWidget>(d, "RBG_RTIPI")->palette().color(QPalette::Window);
    const QColor note = child<QWidget>(d, "FT_RAP_ARACI")->palette().color(QPalette::Window);
    EXPECT_NE(box, lilac);
    EXPECT_NE(note, lilac);
    EXPECT_NE(box, note);
    // Item 0 is what the dialog falls back to when neither the setting nor the problem's unit
    // matches an item, as the defaults test shows.
    QComboBox* currency = child<QComboBox>(d, "CB_PARBIR");
    ASSERT_EQ(currency->count(), 4);
    EXPECT_EQ(gui::fromQ(currency->itemText(0)), "Kr\xFE");
    EXPECT_EQ(child<QComboBox>(d, "CB_AGRBIR")->count(), 2);

    // Tab order: capacity, the three names, Ok, Cancel, the two lists.
    const char* order[] = {"MIXCAPA", "SLE_SKADI", "SLE_KYADI", "SLE_HAZIR", "PBTAMAM", "PBIPTAL", "CB_PARBIR",
                           "CB_AGRBIR"};
    // Starts at the capacity field and walks the focus chain, skipping widgets without tab focus
    // such as labels and the group box. Each next tab stop must then carry the next name in the
    // list. Running off the chain aborts the test.
    QWidget* w = child<QWidget>(d, order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        while (w && !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(order[i]));
    }
}

// A fresh dialog is built for each case, so only the constructor's choice is tested. The order is
// the setting, then the problem's unit in GAPRM[2], then item 0. The comparison is exact: "tl"
// does not match "TL", so the problem's "Cent" is shown.
TEST_F(ReportInfoTest, DefaultsComeFromTheSettingsThenTheProblem) {
    const struct {
        const char* setting;
        const char* problem;
        const char* shown;
    } currencies[] = {
        {"", "Cent", "Cent"},    // no setting: the problem's unit
        {"TL", "Cent", "TL"},    // the setting wins
        {"tl", "Cent", "Cent"},  // exact comparison: "tl" is no item
        {"", "Euro", "Kr\xFE"},  // neither: the first item
    };
    for (const auto& c : currencies) {
        SCOPED_TRACE(c.setting);
        settingValues().GCCURRENCY = c.setting;
        model().GAPRM.make()[2] = c.problem;
        KYPARMGIR_WIN d(nullptr);
        EXPECT_EQ(d.GETPARBIR(), c.shown);
    }
    // Empty settings fall back to the problem's "Ton" and "750.00" from SetUp. Non-empty settings,
    // set further down, win over them.
    settingValues().GCWEIGHTUNIT = "";
    settingValues().GCMIXCAPA = "";
    {
        KYPARMGIR_WIN d(nullptr);
        EXPECT_EQ(d.GETAGIRBIR(), "Ton");
        EXPECT_EQ(child<QLineEdit>(d, "MIXCAPA")->text(), "750.00");
        EXPECT_EQ(child<QLineEdit>(d, "SLE_SKADI")->text(), "Old Co");
        EXPECT_EQ(child<QLineEdit>(d, "SLE_HAZIR")->text(), "Old Hand");
    }
    settingValues().GCWEIGHTUNIT = "Kg";
    settingValues().GCMIXCAPA = "2000";
    // The setting "2000" is shown unpadded; padding happens only once the user has edited the
    // field and left it.
    KYPARMGIR_WIN d(nullptr);
    EXPECT_EQ(d.GETAGIRBIR(), "Kg");
    EXPECT_EQ(child<QLineEdit>(d, "MIXCAPA")->text(), "2000");  // shown as it stands
}

// Accepted text is shown right-aligned in 11 characters with two decimals. For example, "2,5" is
// taken with the comma as the decimal sign and becomes 7 blanks plus "2.50". An empty field
// becomes 1000.00. Refused text brings back the text shown before, here the unpadded "750.00".
TEST_F(ReportInfoTest, CapacityIsNormalisedWhenTheUserLeavesIt) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"2,5", "       2.50"},
        {"", "    1000.00"},
        {"abc", "750.00"},  // refused: the value before it stays
        {"1250.456", "750.00"},  // more decimals than it keeps: refused, not cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        KYPARMGIR_WIN d(nullptr);
        QLineEdit* capa = child<QLineEdit>(d, "MIXCAPA");
        type(capa, QString::fromLatin1(c.typed));
        leave(capa);
        EXPECT_EQ(capa->text(), QString::fromLatin1(c.shown));
    }
    // Leaving without a change leaves the text as it was shown.
    KYPARMGIR_WIN d(nullptr);
    // Without an edit, leaving the field does nothing, so the SetUp text stays unpadded.
    QLineEdit* capa = child<QLineEdit>(d, "MIXCAPA");
    leave(capa);
    EXPECT_EQ(capa->text(), "750.00");
}

// Every text is taken as one number whole or refused with the grids' message
// (a real box), the capacity before it kept; Ok with a refused text still in
// the field stores nothing and the dialog stays.
TEST_F(ReportInfoTest, CapacityTakesOneNumberWholeOrKeepsTheOldOne) {
    // The dialog is shown so that focus can actually move between the capacity field and the next
    // field.
    KYPARMGIR_WIN d(nullptr);
    d.show();
    QLineEdit* capa = child<QLineEdit>(d, "MIXCAPA");
    QWidget* next = child<QWidget>(d, "SLE_SKADI");
    // Each input comes from the shared number-field table, built for the capacity's decimal count.
    // Before each input the field is reset to 2000, so that a refusal can be seen keeping "
    // 2000.00".
    for (const test::FieldInput& c : test::numberFieldInputs(false, report_information::kCapacityDecimals)) {
        SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
        ASSERT_TRUE(test::enterNumberField(capa, next, "2000", test::Entry::Typed).isEmpty());
        ASSERT_EQ(capa->text(), "    2000.00");
        const QStringList boxes = test::enterNumberField(capa, next, c.text, c.how);
        if (c.taken) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            // A taken input raises no box, and the field shows the same text normalisedCapacity
            // makes from the value.
            EXPECT_EQ(capa->text(), gui::toQ(report_information::normalisedCapacity(*c.taken)));
        } else {
            EXPECT_EQ(boxes, QStringList{c.shownRefusal()});
            EXPECT_EQ(capa->text(), "    2000.00");
        }
    }
    // A number SDAYA cannot keep whole in 11 characters is refused too,
    // naming the largest capacity the field holds.
    ASSERT_TRUE(test::enterNumberField(capa, next, "2000", test::Entry::Typed).isEmpty());
    // Both texts are 12 characters, one over the 11-character field, so both are refused even
    // though each is a valid number.
    for (const char* wide : {"123456789012", "123456789.12"})
        EXPECT_EQ(test::enterNumberField(capa, next, wide, test::Entry::Typed),
                  QStringList{gui::displayText(text::widthRefusal(kNumberTextWidth, 2))})
            << wide;
    EXPECT_EQ(capa->text(), "    2000.00");
    // Ctrl+V puts two lines into the edit. That text is refused only when Ok is pressed, with the
    // signed-number entry refusal. ShownBoxes collects the boxes shown while it lives, and
    // settleEvents lets the queued box appear.
    capa->setFocus();
    QGuiApplication::clipboard()->setText("2000\n3000\n");
    capa->selectAll();
    QTest::keyClick(capa, Qt::Key_V, Qt::ControlModifier);
    {
        test::ShownBoxes boxes;
        child<QPushButton>(d, "PBTAMAM")->click();
        test::settleEvents();
        EXPECT_EQ(boxes.texts(), QStringList{gui::displayText(text::entryRefusal("2000\n3000\n", text::NumberSign::Signed))});
    }
    // The refusal keeps the dialog open and puts the earlier capacity back. GAPRM[1] still holds
    // 750.00, because 2000 was only ever entered and never stored by an Ok.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(capa->text(), "    2000.00");
    EXPECT_EQ(model().GAPRM.get()[1], "750.00");
}

TEST_F(ReportInfoTest, OkHandsOnTheValuesAndStoresMarkedParameters) {
    KYPARMGIR_WIN d(nullptr);
    // Ok normalises even without leaving the field: "2,5" reaches the information as "2.50", with
    // no display padding.
    type(child<QLineEdit>(d, "MIXCAPA"), "2,5");  // Ok before leaving the field
    type(child<QLineEdit>(d, "SLE_SKADI"), "  Acme  Feed  ");
    child<QRadioButton>(d, "RB_OZET")->click();
    child<QPushButton>(d, "PBTAMAM")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const ReportInformation info = d.information();
    EXPECT_EQ(info.CMCAPAX, "2.50");
    EXPECT_EQ(info.CSKADIX, "Acme  Feed");  // trimmed, the blanks inside kept
    EXPECT_EQ(info.CKYADIX, "Old Feed");
    EXPECT_EQ(info.GETPARBIR, "Cent");
    // The summary radio button gives report type 2; detail, the default, gives 1.
    EXPECT_EQ(info.NRTIPI, 2);
    EXPECT_TRUE(model().GLPRMCHANGED);
    const std::vector<std::string> prm = {"K", "2.50", "Cent", "Ton", "Acme  Feed", "Old Feed", "Old Hand",
                                          "       0.000"};
    // An edit sets GLPRMCHANGED, and Ok rewrites only the entries the dialog covers: capacity at 1
    // and company at 4. The other entries stay as SetUp left them.
    EXPECT_EQ(model().GAPRM.get(), prm);
}

// The names are kept in the problem file: one it cannot keep is refused
// whole, the field named, and nothing is stored.
TEST_F(ReportInfoTest, ANameTheProblemFileCannotKeepIsRefusedWhole) {
    const std::pair<const char*, const char*> fields[] = {
        {"SLE_SKADI", "company name"}, {"SLE_KYADI", "mixed feed name"}, {"SLE_HAZIR", "preparer's name"}};
    const std::vector<std::string> before = model().GAPRM.get();
    // GAPRM is restored before each case, because a name that was kept would otherwise carry over
    // into the next one. ScopedScriptedUi records messages instead of showing boxes.
    for (const auto& [field, what] : fields) {
        for (const test::TableName& name : test::kTableNames) {
            SCOPED_TRACE(std::string(field) + " " + name.typed);
            test::ScopedScriptedUi ui;
            model().GAPRM.assign(before);
            KYPARMGIR_WIN d(nullptr);
            type(child<QLineEdit>(d, field), QString::fromUtf8(name.typed));
            child<QPushButton>(d, "PBTAMAM")->click();
            if (!name.kept) {
                ASSERT_EQ(ui->messages().size(), 1u);
                EXPECT_EQ(ui->messages()[0].text, *paths::tableNameRefusal(name.typed, what));
                EXPECT_NE(d.result(), QDialog::Accepted);
                EXPECT_EQ(model().GAPRM.get(), before);
                continue;
            }
            EXPECT_TRUE(ui->messages().empty());
            EXPECT_EQ(d.result(), QDialog::Accepted);
            const std::size_t at = std::string(field) == "SLE_SKADI" ? 4 : std::string(field) == "SLE_KYADI" ? 5 : 6;
            // A kept name is compared in its stored form, which the table gives apart from the
            // typed form.
            EXPECT_EQ(model().GAPRM[at], name.kept);
        }
    }
}

// The problem file parts its report information with commas: a name with a
// comma is refused with the reason, the dialog stays open, nothing is
// stored, and the name without it goes in as typed.
TEST_F(ReportInfoTest, ANameWithACommaIsRefusedWithTheReason) {
    const std::pair<const char*, const char*> fields[] = {
        {"SLE_SKADI", "company name"}, {"SLE_KYADI", "mixed feed name"}, {"SLE_HAZIR", "preparer's name"}};
    const std::vector<std::string> before = model().GAPRM.get();
    for (const auto& [field, what] : fields) {
        SCOPED_TRACE(field);
        test::ScopedScriptedUi ui;
        // The same recorder covers both Oks in this loop, so its message count stays at 1 after
        // the accepted second attempt.
        model().GAPRM.assign(before);
        KYPARMGIR_WIN d(nullptr);
        QLineEdit* e = child<QLineEdit>(d, field);
        type(e, QString::fromUtf8("Öztürk Yem, Gıda A.Ş."));
        child<QPushButton>(d, "PBTAMAM")->click();
        ASSERT_EQ(ui->messages().size(), 1u);
        EXPECT_EQ(ui->messages()[0].text, "The " + std::string(what) +
                                              " holds a comma: the problem file keeps the report information in "
                                              "one line parted by commas, where it would cut the " +
                                              what + " in two.\n\nPlease change this " + what + "...");
        EXPECT_NE(d.result(), QDialog::Accepted);
        // The refused text stays in the field so it can be mended, and GAPRM stays untouched.
        EXPECT_EQ(e->text(), QString::fromUtf8("Öztürk Yem, Gıda A.Ş."));  // kept to mend
        EXPECT_EQ(model().GAPRM.get(), before);

        type(e, QString::fromUtf8("Öztürk Yem Gıda A.Ş."));
        child<QPushButton>(d, "PBTAMAM")->click();
        EXPECT_EQ(ui->messages().size(), 1u);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const std::size_t at = std::string(field) == "SLE_SKADI" ? 4 : std::string(field) == "SLE_KYADI" ? 5 : 6;
        // The stored entry is compared with the byte escapes shown, not with the UTF-8 text that
        // was typed.
        EXPECT_EQ(model().GAPRM[at], "\xD6zt\xFCrk Yem G\xFD" "da A.\xDE.");
    }
}

// One spreadsheet cell pasted into a name brings its line end: dropped, as
// the name cells of the grids drop it; a line break inside is refused, and
// so is a name longer than the forty characters the problem file keeps,
// never cut to them.
TEST_F(ReportInfoTest, APastedNameIsOneLineNoLongerThanItsFieldOrRefusedWithAWord) {
    const std::pair<const char*, const char*> fields[] = {
        {"SLE_SKADI", "company name"}, {"SLE_KYADI", "mixed feed name"}, {"SLE_HAZIR", "preparer's name"}};
    // Forty characters is the longest name kept. The cases show what happens to a paste: one
    // trailing "\n" or "\r\n" is dropped; a break inside the name or a second line end is refused;
    // forty characters plus a newline are kept; forty-one characters are refused rather than cut.
    const std::string forty(KYPARMGIR_WIN::kNameMaxLength, 'a');
    struct Case {
        std::string clip;
        std::optional<std::string> kept;  // nothing: refused
    } cases[] = {{"Acme Feed\n", "Acme Feed"}, {"Acme Feed\r\n", "Acme Feed"}, {"Acme\nFeed", std::nullopt},
                 {"Acme Feed\n\n", std::nullopt}, {forty + "\n", forty},            {forty + "b", std::nullopt}};
    const std::vector<std::string> before = model().GAPRM.get();
    for (const auto& [field, what] : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field) + " \"" + c.clip + "\"");
            test::ScopedScriptedUi ui;
            model().GAPRM.assign(before);
            KYPARMGIR_WIN d(nullptr);
            QLineEdit* e = child<QLineEdit>(d, field);
            e->selectAll();
            QGuiApplication::clipboard()->setText(QString::fromStdString(c.clip));
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(e, &paste);
            // Unlike typing, which stops at forty characters, the paste lands whole, line ends and
            // any forty-first character included. So every check on these cases happens at Ok.
            ASSERT_EQ(e->text(), QString::fromStdString(c.clip));  // the field holds the paste as it came, uncut
            child<QPushButton>(d, "PBTAMAM")->click();
            const std::size_t at = std::string(field) == "SLE_SKADI" ? 4 : std::string(field) == "SLE_KYADI" ? 5 : 6;
            if (c.kept) {
                EXPECT_TRUE(ui->messages().empty());
                EXPECT_EQ(d.result(), QDialog::Accepted);
                // On acceptance the field is also rewritten to the kept value, without the line
                // end.
                EXPECT_EQ(e->text(), QString::fromStdString(*c.kept));
                EXPECT_EQ(model().GAPRM[at], *c.kept);
            } else {
                ASSERT_EQ(ui->messages().size(), 1u);
                EXPECT_EQ(ui->messages()[0].text,
                          *paths::tableNameRefusal(c.clip, what, KYPARMGIR_WIN::kNameMaxLength));
                EXPECT_NE(d.result(), QDialog::Accepted);
                EXPECT_EQ(model().GAPRM.get(), before);
            }
        }
    }
}

// With no edit, GLPRMCHANGED stays false, and GAPRM[2] keeps "Cent" even though "TL" was shown and
// handed to the solver.
TEST_F(ReportInfoTest, OkWithoutChangesStoresNothing) {
    settingValues().GCCURRENCY = "TL";
    KYPARMGIR_WIN d(nullptr);
    child<QPushButton>(d, "PBTAMAM")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.information().NRTIPI, 1);
    EXPECT_EQ(d.information().GETPARBIR, "TL");  // the solver gets what was shown
    EXPECT_FALSE(model().GLPRMCHANGED);
    EXPECT_EQ(model().GAPRM[2], "Cent");
}

// A flag already set by an earlier rewrite makes Ok store the shown values, so the currency "$"
// from the settings reaches GAPRM[2].
TEST_F(ReportInfoTest, AnEarlierRewriteStoresTheShownValues) {
    model().GLPRMCHANGED = true;
    settingValues().GCCURRENCY = "$";
    KYPARMGIR_WIN d(nullptr);
    child<QPushButton>(d, "PBTAMAM")->click();
    EXPECT_EQ(model().GAPRM[2], "$");
}

TEST_F(ReportInfoTest, EveryCancelRestoresTheChangedFlag) {
    const struct {
        const char* how;
        bool changedBefore;
    } cases[] = {{"escape in capacity", false}, {"escape in capacity", true}, {"cancel", true},
                 {"close box", true},           {"escape in a name", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.changedBefore ? " after a marked rewrite" : ""));
        // Typing a name sets the flag at once, as the assertion below checks. Each way of
        // cancelling must then put back the flag value the dialog found when it was built, and
        // leave GAPRM[5] unchanged.
        model().GLPRMCHANGED = c.changedBefore;
        KYPARMGIR_WIN d(nullptr);
        d.show();
        type(child<QLineEdit>(d, "SLE_KYADI"), "New Feed");  // marks the parameters
        ASSERT_TRUE(model().GLPRMCHANGED);
        const std::string how = c.how;
        if (how == "escape in capacity") press(child<QLineEdit>(d, "MIXCAPA"), Qt::Key_Escape);
        if (how == "escape in a name") press(child<QLineEdit>(d, "SLE_HAZIR"), Qt::Key_Escape);
        if (how == "cancel") child<QPushButton>(d, "PBIPTAL")->click();
        if (how == "close box") d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(model().GLPRMCHANGED, c.changedBefore);
        EXPECT_EQ(model().GAPRM[5], "Old Feed");
    }
}

TEST_F(ReportInfoTest, EnterMovesOnAndNamesKeepForty) {
    KYPARMGIR_WIN d(nullptr);
    d.show();
    // The window is made active so that focusWidget reports the move that Return makes.
    QApplication::setActiveWindow(&d);
    QLineEdit* company = child<QLineEdit>(d, "SLE_SKADI");
    company->setFocus();
    press(company, Qt::Key_Return);
    // Result 0 is also its value before any accept or reject, so the visibility check below is
    // what shows that no button was pressed.
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.isVisible());  // Enter pressed no button
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>(d, "SLE_KYADI"));
    // Forty-five typed characters end at forty: the field's own cap is kNameMaxLength.
    type(company, QString(45, 'x'));
    EXPECT_EQ(company->text().size(), KYPARMGIR_WIN::kNameMaxLength);
    d.grab().save("/tmp/report_information.png");
}

// A new problem reserves 40 blanks for each name: the fields show nothing,
// and a key typed where the cursor stands (no selection) is taken.
TEST_F(ReportInfoTest, ReservedBlanksLeaveRoomForTyping) {
    // Each name entry is forty characters: blanks, or "  Grower " padded with 31 more blanks. The
    // fields show these names trimmed, as empty and as "Grower", so there is room left to type
    // without first selecting anything.
    model().GAPRM.assign({"K", "1000.00", "TL", "Kg", std::string(40, ' '), "  Grower " + std::string(31, ' '),
                          std::string(40, ' '), "       0.000"});
    KYPARMGIR_WIN d(nullptr);
    d.show();
    for (const char* name : {"SLE_SKADI", "SLE_KYADI", "SLE_HAZIR"}) {
        SCOPED_TRACE(name);
        QLineEdit* e = child<QLineEdit>(d, name);
        // End with no selection puts the cursor after the shown text, so "Ay" is appended to what
        // the field shows.
        press(e, Qt::Key_End);
        for (QChar c : QStringLiteral("Ay")) press(e, 0, QString(c));
        EXPECT_TRUE(e->text().endsWith(QStringLiteral("Ay"))) << e->text().toStdString();
    }
    EXPECT_EQ(child<QLineEdit>(d, "SLE_SKADI")->text(), QStringLiteral("Ay"));
    EXPECT_EQ(child<QLineEdit>(d, "SLE_KYADI")->text(), QStringLiteral("GrowerAy"));
    child<QPushButton>(d, "PBTAMAM")->click();
    // The names are stored trimmed, with none of the reserved blanks left.
    EXPECT_EQ(model().GAPRM[4], "Ay");
    EXPECT_EQ(model().GAPRM[5], "GrowerAy");
    EXPECT_EQ(model().GAPRM[6], "Ay");
}

// What the solver calls: the confirmed information, or nothing on Cancel.
TEST_F(ReportInfoTest, AskRunsTheDialogModally) {
    // The Ok click is queued before ask, because ask blocks inside exec() until the dialog closes.
    // With no edits, the information carries the SetUp values, the capacity unpadded, and detail
    // as report type 1.
    onModal([](QWidget* w) { w->findChild<QPushButton*>("PBTAMAM")->click(); });
    const std::optional<ReportInformation> info = KYPARMGIR_WIN::ask(nullptr);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->CMCAPAX, "750.00");
    EXPECT_EQ(info->GETAGIRBIR, "Ton");
    EXPECT_EQ(info->CHAZIRX, "Old Hand");
    EXPECT_EQ(info->NRTIPI, 1);
    // Escape in the capacity field rejects the dialog, so ask returns no information.
    onModal([](QWidget* w) { press(w->findChild<QLineEdit*>("MIXCAPA"), Qt::Key_Escape); });
    EXPECT_FALSE(KYPARMGIR_WIN::ask(nullptr).has_value());
}
