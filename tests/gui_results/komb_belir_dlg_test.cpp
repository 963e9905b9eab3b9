// The combination definition dialog, driven as its three openers drive it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "dialogs/komb_belir_dlg.h"
#include "gui_dialogs/combination_pick.h"
#include "platform/gui/dialog_look.h"
#include "platform/text/number_entry.h"
#include "platform/gui/qtext.h"
#include "support/refused_edit.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"
#include "support/table_names.h"

namespace tarvo {
namespace {

using test::padTo;
using Rows = std::vector<CombinationRow>;

// Each test loads a five-ingredient model with one stored combination, K1, and records messages
// through the scripted UI.
class KombBelirTest : public ::testing::Test {
protected:
    // Ingredient codes 11 to 15. The two spellings of the fifth name let the tests check that a
    // pick matching by Turkish upper case is refused.
    void SetUp() override {
        // "mısır" and "MISIR" are one name by the Turkish upper case.
        test::loadSmallModel({{11, "BARLEY", ""}, {12, "CORN", ""}, {13, "SOY", ""}, {14, "m\xFDs\xFDr", ""},
                              {15, "MISIR", ""}},
                             {}, {});
        // K1 is the only stored name, used by the duplicate-name checks.
        model().GAYMKNAMES.assign({"K1"});
        // K1: SOY first at level 2, BARLEY second at level 3.
        YKKAYDET(1, "SOY", "BARLEY", "2", "3");
    }
    void TearDown() override { resetProblemModel(); }

    // Returns an empty list when the grid has no server yet, instead of dereferencing null.
    static Rows rows(const KOMB_BELIR_DLG& d) { return d.BROWSER->server() ? d.BROWSER->server()->data() : Rows{}; }

    // Each code point is sent as one key press. The key code is its upper-case value when it fits
    // in one UTF-16 unit, and 0 otherwise, with the event text carrying both halves.
    static void typeInto(QWidget* w, const QString& text) {
        // A sign beyond the first 65536 comes in one key as its two halves.
        for (const char32_t cp : text.toUcs4()) {
            const QString ch = QString::fromUcs4(&cp, 1);
            QKeyEvent press(QEvent::KeyPress, ch.size() == 1 ? ch.at(0).toUpper().unicode() : 0, Qt::NoModifier, ch);
            QApplication::sendEvent(w, &press);
        }
    }
    // Types a level into a row as the user does, then leaves the cell.
    static void typeLevel(KOMB_BELIR_DLG& d, int rec, const QString& text) {
        // Column 3 is Level. The editor is cleared first, so the typed text replaces the cell.
        // Deferred deletes are flushed so a later typeLevel opens a fresh editor.
        d.BROWSER->gotoRecord(rec);
        d.BROWSER->setCurrentColumn(3);
        static_cast<QAbstractItemView*>(d.BROWSER)->edit(d.BROWSER->currentIndex());
        auto* e = qobject_cast<QLineEdit*>(d.BROWSER->indexWidget(d.BROWSER->currentIndex()));
        ASSERT_NE(e, nullptr);
        e->clear();
        typeInto(e, text);
        d.BROWSER->commitEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Picks an ingredient from the name cell's drop-down.
    static void pickName(KOMB_BELIR_DLG& d, int rec, const std::string& name) {
        // Goes through the shared helper that drives the name cell's drop-down.
        test::pickCombinationIngredient(d, rec, name);
    }
    // A new combination with both rows filled in: CORN 2, SOY 3.
    static void fillNew(KOMB_BELIR_DLG& d) {
        // Leaves both rows valid, so only the name field decides what Ok does.
        pickName(d, 1, "CORN");
        typeLevel(d, 1, "2");
        pickName(d, 2, "SOY");
        typeLevel(d, 2, "3");
    }

    test::ScopedScriptedUi ui_;
};

TEST_F(KombBelirTest, ANewCombinationOpensBlank) {
    // std::nullopt opens the dialog for a new combination.
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    EXPECT_EQ(d.windowTitle(), "Combination Determination Dialog");
    // A new dialog has two blank rows: code "  0", a 40-blank name and a 5-blank level.
    EXPECT_EQ(rows(d), (Rows{{"  0", std::string(40, ' '), std::string(5, ' ')},
                             {"  0", std::string(40, ' '), std::string(5, ' ')}}));
    EXPECT_TRUE(d.SLE_KADI->isEnabled());
    EXPECT_EQ(d.BROWSER->currentColumn(), 2);
    // The code column is frozen and cannot be edited or selected, so the cursor starts on the name
    // column.
    EXPECT_EQ(d.BROWSER->frozenColumns(), 1);
    EXPECT_FALSE(d.BROWSER->column(1)->editable);
    EXPECT_FALSE(d.BROWSER->column(1)->selectable);
    EXPECT_EQ(d.BROWSER->column(1)->caption, "Cod");
    EXPECT_EQ(d.BROWSER->column(2)->caption, "Feed Ingredient Name");
    EXPECT_EQ(d.BROWSER->column(3)->caption, "Level");
    EXPECT_EQ(d.BROWSER->column(2)->choices, model().GAYMNAMES.get());
    // Six line breaks: the help text has seven lines.
    EXPECT_EQ(d.FT_ACIKLAMA->text().count('\n'), 6);
    EXPECT_TRUE(d.FT_ACIKLAMA->text().startsWith("  1.- This dialog is accessed by selecting a Comb. apply command."));
    EXPECT_EQ(d.OPBTAMAM->toolTip(), "Ok");
    EXPECT_EQ(d.OPBIPTAL->toolTip(), "Cancel");
    EXPECT_FALSE(d.changed());
}

TEST_F(KombBelirTest, AnExistingCombinationOpensWithItsStoredPair) {
    // For an existing combination, names come padded to 30 and the name field is disabled. Names
    // picked in a new dialog are padded to 40.
    KOMB_BELIR_DLG d(nullptr, CombinationRef{1, "K1"});
    EXPECT_EQ(rows(d), (Rows{{" 13", padTo("SOY", 30), "2"}, {" 11", padTo("BARLEY", 30), "3"}}));
    EXPECT_EQ(d.SLE_KADI->text(), "K1");
    EXPECT_FALSE(d.SLE_KADI->isEnabled());
    d.show();
    // Ok with no change closes with RESULT 0 and asks nothing.
    d.PBTAMAM();  // Ok without an edit
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.RESULT, 0);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(KombBelirTest, ANewLevelReturnsBothRowsAndTheCallerStoresThem) {
    KOMB_BELIR_DLG d(nullptr, CombinationRef{1, "K1"});
    d.show();
    typeLevel(d, 1, "5");
    d.PBTAMAM();
    EXPECT_FALSE(d.isVisible());
    ASSERT_EQ(d.RESULT, 1);
    EXPECT_EQ(d.AKMBDATA, (Rows{{" 13", padTo("SOY", 30), "5"}, {" 11", padTo("BARLEY", 30), "3"}}));
    EXPECT_EQ(d.CKMBNAME, "K1");
    // What the combination pane and window do with it.
    YKKAYDET(1, d.AKMBDATA[0][1], d.AKMBDATA[1][1], d.AKMBDATA[0][2], d.AKMBDATA[1][2]);
    // The dialog only returns the rows; storing them is the caller's step, done with YKKAYDET.
    EXPECT_EQ(model().GAYMKMAT[0], (std::vector<std::string>{"5", "0.0000", "-3", "0.0000", "0.0000"}));
}

TEST_F(KombBelirTest, LevelsTypedIntoTheGrid) {
    // The expected refusals come from the same text helpers, so the test follows their wording.
    const std::string whole = text::decimalsRefusal(0);
    const std::string wide = text::widthRefusal(5, 0);
    const std::string negative = text::entryRefusal("-4", text::NumberSign::Unsigned);
    const std::string letters = text::entryRefusal("abc", text::NumberSign::Unsigned);
    // A 310-digit number, beyond the range of a double, must still get the width refusal.
    const std::string digits310 = "1" + std::string(309, '0');
    struct Case {
        const char* typed;
        const char* stored;
        const char* caption;  // nullptr: taken
        const char* message;
    };
    // stored is row 1's level after leaving the cell. A refused entry leaves the stored "2" of
    // K1's first row.
    const std::vector<Case> cases = {
        {"3", "3", nullptr, nullptr}, {"03", "3", nullptr, nullptr},
        // Not a number the cell can take: refused whole, never made into
        // 4 or a blank level.
        {"-4", "2", "Error...", negative.c_str()},
        {"abc", "2", "Error...", letters.c_str()},
        {"2x", "2", "Error...", letters.c_str()},
        // A level is a whole number: the one rule of every number field
        // says so; "2.0" is 2.
        {"2.5", "2", "Error...", whole.c_str()}, {"2,5", "2", "Error...", whole.c_str()},
        {"2.0", "2", nullptr, nullptr}, {"4,00", "4", nullptr, nullptr},
        // Wider than the cell's five characters: was stored blank, the
        // level lost.
        {"123456", "2", "Error...", wide.c_str()}, {digits310.c_str(), "2", "Error...", wide.c_str()},
        // A level that is not above 0: the dialog's own word.
        {"0", "2", "Warning...", kLevelRefused},
    };
    // A fresh dialog per case, so changed() reflects only this case's typing.
    for (const Case& c : cases) {
        KOMB_BELIR_DLG d(nullptr, CombinationRef{1, "K1"});
        ui_->clear();
        typeLevel(d, 1, c.typed);
        EXPECT_EQ(rows(d)[0][2], c.stored) << c.typed;
        if (c.message) {
            ASSERT_EQ(ui_->messages().size(), 1u) << c.typed;
            EXPECT_EQ(ui_->messages()[0].caption, c.caption);
            EXPECT_EQ(ui_->messages()[0].text, c.message);
            // A refused entry must not mark the dialog as changed.
            EXPECT_FALSE(d.changed()) << c.typed;
        } else {
            EXPECT_TRUE(ui_->messages().empty()) << c.typed;
            EXPECT_TRUE(d.changed()) << c.typed;
        }
    }
}

TEST_F(KombBelirTest, ARefusedLevelLeftByEnterOrTabWarnsAndTheDialogStaysOnIt) {
    // Enter and Tab each take the same two refusals: the dialog's own level rule and the decimals
    // rule.
    for (const int leaveKey : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const auto& [typed, refusal] : {std::pair<const char*, std::string>{"0", kLevelRefused},
                                             std::pair<const char*, std::string>{"2.5", text::decimalsRefusal(0)}}) {
            // Names each failure with the typed text and the key used to leave.
            SCOPED_TRACE(std::string(typed) + (leaveKey == Qt::Key_Tab ? " Tab" : " Enter"));
            KOMB_BELIR_DLG d(nullptr, CombinationRef{1, "K1"});
            d.show();
            // LeftCell reports whether an editor opened, which boxes were shown, and whether only
            // the current cell stayed selected.
            const test::LeftCell left = test::typeAndLeave(*d.BROWSER, 1, 3, typed, leaveKey);
            ASSERT_TRUE(left.editorOpened);
            EXPECT_EQ(left.boxes, QStringList{gui::displayText(refusal)});
            EXPECT_EQ(rows(d)[0][2], "2");
            EXPECT_TRUE(d.isVisible());
            // After the refusal the cursor is still on row 1's level.
            EXPECT_EQ(d.BROWSER->currentRecNo(), 1);
            EXPECT_EQ(d.BROWSER->currentColumn(), 3);
            EXPECT_TRUE(left.onlyCurrentSelected);
            EXPECT_FALSE(d.changed());
        }
    }
}

// A pick sets the row's code from the model. A name that matches the other row's, even in other
// letters, is refused with no message.
TEST_F(KombBelirTest, AnIngredientPickedSetsItsCodeAndTheOtherRowsIsRefusedSilently) {
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    // MISIR has code 15, and its name is padded to 40.
    pickName(d, 1, "MISIR");
    EXPECT_EQ(rows(d)[0], (CombinationRow{" 15", padTo("MISIR", 40), std::string(5, ' ')}));
    EXPECT_TRUE(d.changed());
    pickName(d, 2, "m\xFDs\xFDr");  // MISIR in other letters
    EXPECT_EQ(rows(d)[1], (CombinationRow{"  0", std::string(40, ' '), std::string(5, ' ')}));
    EXPECT_TRUE(ui_->messages().empty());
    pickName(d, 2, "CORN");
    EXPECT_EQ(rows(d)[1][0], " 12");
    // CORN is now row 2's, so picking it in row 1 is refused and row 1 keeps MISIR.
    pickName(d, 1, "CORN");  // the other row's again, from row 1 this time
    EXPECT_EQ(rows(d)[0][1], padTo("MISIR", 40));
}

// Ok checks the rows first and the name last. At each fault it shows one message and moves the
// cursor there.
TEST_F(KombBelirTest, OkShowsTheFirstFaultAndStaysOpen) {
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    d.show();
    pickName(d, 1, "CORN");
    typeLevel(d, 1, "2");
    pickName(d, 2, "SOY");
    d.PBTAMAM();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "2. Feed ingredient layer not entered!");
    EXPECT_TRUE(d.isVisible());
    // The missing level of row 2 is where the cursor lands.
    EXPECT_EQ(d.BROWSER->currentRecNo(), 2);
    EXPECT_EQ(d.BROWSER->currentColumn(), 3);
    typeLevel(d, 2, "3");
    d.PBTAMAM();
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text, "No combination name entered!");
    EXPECT_TRUE(d.isVisible());
    typeInto(d.SLE_KADI, "CORN-SOY");
    d.PBTAMAM();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.RESULT, 1);
    EXPECT_EQ(d.CKMBNAME, "CORN-SOY");
    EXPECT_EQ(d.AKMBDATA[1], (CombinationRow{" 13", padTo("SOY", 40), "3"}));
}

// For each table-name sample, either a refusal built by paths::tableNameRefusal is shown and
// nothing is returned, or the dialog closes with the stored form.
TEST_F(KombBelirTest, ANameTheTablesCannotKeepIsRefusedWhole) {
    for (const test::TableName& name : test::kTableNames) {
        SCOPED_TRACE(name.typed);
        ui_->clear();
        KOMB_BELIR_DLG d(nullptr, std::nullopt);
        d.show();
        fillNew(d);
        typeInto(d.SLE_KADI, QString::fromUtf8(name.typed));
        d.PBTAMAM();
        if (!name.kept) {
            ASSERT_EQ(ui_->messages().size(), 1u);
            // The refusal is dereferenced, so for each name with no kept form it must return a
            // value.
            EXPECT_EQ(ui_->messages()[0].text, *paths::tableNameRefusal(name.typed, "combination name"));
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.RESULT, 0);
            EXPECT_TRUE(d.CKMBNAME.empty());
            continue;
        }
        EXPECT_TRUE(ui_->messages().empty());
        EXPECT_EQ(d.RESULT, 1);
        // The kept form is compared, and it may differ from what was typed.
        EXPECT_EQ(d.CKMBNAME, name.kept);
    }
}

// Cancel and the close box ask "Will the changes be saved?" only after an edit. Yes runs Ok's
// checks, No discards, and Cancel leaves everything as it was.
TEST_F(KombBelirTest, LeavingOtherThanByOk) {
    struct Case {
        const char* what;
        bool edit;           // make a valid input first
        bool blankLevel;     // then blank row 2's level
        std::optional<ui::Answer> answer;  // to "Will the changes be saved?"
        bool closeBox;       // the close box instead of Cancel
        int result;
        std::vector<std::string> messages;
        bool staysOpen = false;  // on the refused cell, nothing typed lost
    };
    const std::vector<Case> cases = {
        {"no edit: nothing asked", false, false, std::nullopt, false, 0, {}},
        {"Yes with valid input", true, false, ui::Answer::Yes, false, 1, {"Will the changes be saved?"}},
        {"Yes through the close box", true, false, ui::Answer::Yes, true, 1, {"Will the changes be saved?"}},
        {"Yes with a blank level", true, true, ui::Answer::Yes, false, 0,
         {"Will the changes be saved?", "2. Feed ingredient layer not entered!"}, true},
        {"Yes with a blank level through the close box", true, true, ui::Answer::Yes, true, 0,
         {"Will the changes be saved?", "2. Feed ingredient layer not entered!"}, true},
        {"No", true, false, ui::Answer::No, true, 0, {"Will the changes be saved?"}},
        // Escape or the close box at the question: the dialog stays as it was.
        {"Cancel", true, true, ui::Answer::Cancel, false, 0, {"Will the changes be saved?"}, true},
        {"Cancel through the close box", true, true, ui::Answer::Cancel, true, 0, {"Will the changes be saved?"}, true},
    };
    // The answer is queued before leaving. scriptDone then proves that any queued answer was used.
    for (const Case& c : cases) {
        KOMB_BELIR_DLG d(nullptr, std::nullopt);
        ui_->clear();
        d.show();
        if (c.edit) {
            fillNew(d);
            typeInto(d.SLE_KADI, "K2");
        }
        // Blanking row 2's level after a valid fill makes Yes fail Ok's check on that row.
        if (c.blankLevel) typeLevel(d, 2, "");
        if (c.answer) ui_->answer(*c.answer);
        // close() goes through the close box path; otherwise the Cancel button is clicked.
        if (c.closeBox)
            d.close();
        else
            d.OPBIPTAL->click();
        EXPECT_EQ(d.isVisible(), c.staysOpen) << c.what;
        // A dialog that stays open keeps the cursor on the faulty level and loses nothing typed.
        if (c.staysOpen) {
            EXPECT_EQ(d.BROWSER->currentRecNo(), 2) << c.what;
            EXPECT_EQ(d.BROWSER->currentColumn(), 3) << c.what;
            EXPECT_EQ(gui::fromQ(d.SLE_KADI->text()), "K2") << c.what;
            EXPECT_EQ(rows(d)[0][2], "2") << c.what;
        }
        EXPECT_EQ(d.RESULT, c.result) << c.what;
        // AKMBDATA is filled exactly when the result is 1.
        EXPECT_EQ(d.AKMBDATA.empty(), c.result == 0) << c.what;
        std::vector<std::string> shown;
        for (const auto& m : ui_->messages()) shown.push_back(m.text);
        EXPECT_EQ(shown, c.messages) << c.what;
        EXPECT_TRUE(ui_->scriptDone()) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(d.CKMBNAME, "K2") << c.what;
        }
    }
}

// Leaving the field compares the name exactly, so "k1" passes. Ok and Yes at the close box catch a
// duplicate that was never left.
TEST_F(KombBelirTest, ANewNameMustNotRepeatAnExistingOne) {
    // Leaving the field: exact comparison, so other letters pass.
    {
        KOMB_BELIR_DLG d(nullptr, std::nullopt);
        typeInto(d.SLE_KADI, "k1");
        // The dialog is not shown, so the focus loss is sent by hand.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(d.SLE_KADI, &out);
        EXPECT_TRUE(ui_->messages().empty());
        d.SLE_KADI->clear();
        typeInto(d.SLE_KADI, "K1");
        QApplication::sendEvent(d.SLE_KADI, &out);
        // Lets any queued reaction to the focus loss run before the messages are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text, "Combination available, change name...");
        EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Information);
        // The typed name stays, selected, so the next key replaces it.
        EXPECT_EQ(d.SLE_KADI->text(), "K1");
        EXPECT_EQ(d.SLE_KADI->selectedText(), "K1");
    }
    // Taken over without leaving the field: by Ok and by the close box
    // (Yes to keeping the changes); the dialog stays open on the name.
    for (bool closeBox : {false, true}) {
        // The name is typed last with focus kept in the field, so no focus-out check has run
        // before Ok or close.
        KOMB_BELIR_DLG d(nullptr, std::nullopt);
        ui_->clear();
        d.show();
        fillNew(d);
        d.SLE_KADI->setFocus();
        typeInto(d.SLE_KADI, "K1");
        if (closeBox) {
            ui_->answer(ui::Answer::Yes);
            d.close();
        } else {
            d.PBTAMAM();
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.RESULT, 0);
        // The refused name stays selected, so the next key replaces it.
        EXPECT_EQ(d.SLE_KADI->selectedText(), "K1");
        ASSERT_FALSE(ui_->messages().empty());
        EXPECT_EQ(ui_->messages().back().text, "Combination available, change name...");
    }
}

TEST_F(KombBelirTest, ARowBeyondTheStoredCombinationsOpensEmpty) {
    // Row 4 is beyond the one stored combination, so the grid has no records and Ok reports the
    // first missing selection.
    KOMB_BELIR_DLG d(nullptr, CombinationRef{4, "K4"});
    EXPECT_EQ(d.BROWSER->server()->recCount(), 0);
    d.show();
    d.PBTAMAM();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "1. No feed ingredient selection has been made!");
    EXPECT_TRUE(d.isVisible());
}

// Enter moves through the name and level cells only, since the frozen code column is skipped.
// Enter on the last level leaves the grid for the name field.
TEST_F(KombBelirTest, EnterMovesToTheNextCell) {
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    d.show();
    d.BROWSER->gotoRecord(1);
    d.BROWSER->setCurrentColumn(2);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.BROWSER, &enter);
    EXPECT_EQ(d.BROWSER->currentColumn(), 3);
    EXPECT_EQ(d.BROWSER->currentRecNo(), 1);
    QApplication::sendEvent(d.BROWSER, &enter);  // on to the next row's name; the code is skipped
    EXPECT_EQ(d.BROWSER->currentColumn(), 2);
    EXPECT_EQ(d.BROWSER->currentRecNo(), 2);
    QApplication::sendEvent(d.BROWSER, &enter);
    QApplication::sendEvent(d.BROWSER, &enter);  // from the last level out to the name
    EXPECT_EQ(d.BROWSER->currentRecNo(), 2);
    EXPECT_EQ(d.BROWSER->currentColumn(), 3);
    // The grid keeps row 2, column 3 while focus moves to the name field.
    EXPECT_EQ(d.focusWidget(), d.SLE_KADI);
}

// After Enter in the last level's editor, focus goes to the name field and the grid's editor is
// closed.
TEST_F(KombBelirTest, EnterAfterTypingTheLastLevelGoesToTheNameField) {
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    d.show();
    pickName(d, 1, "CORN");
    typeLevel(d, 1, "2");
    pickName(d, 2, "SOY");
    // Typed and left with Enter in the cell's editor, as the user does.
    const test::LeftCell left = test::typeAndLeave(*d.BROWSER, 2, 3, "3", Qt::Key_Return);
    // No boxes were shown, so "3" was accepted.
    ASSERT_TRUE(left.editorOpened);
    EXPECT_TRUE(left.boxes.isEmpty());
    EXPECT_EQ(rows(d)[1][2], "3");
    EXPECT_EQ(d.BROWSER->currentRecNo(), 2);
    EXPECT_EQ(d.BROWSER->currentColumn(), 3);
    EXPECT_FALSE(d.BROWSER->isEditing());
    EXPECT_EQ(QApplication::focusWidget(), d.SLE_KADI);
    // What is typed next is the name, and no ingredient list opened.
    typeInto(QApplication::focusWidget(), "K2");
    EXPECT_EQ(d.SLE_KADI->text(), "K2");
    // No QComboBox child exists: typing into the name field opened no ingredient drop-down.
    EXPECT_EQ(d.findChild<QComboBox*>(), nullptr);
    EXPECT_EQ(rows(d)[0][1], padTo("CORN", 40));

    // A refused last level keeps the cursor on it.
    const test::LeftCell refused = test::typeAndLeave(*d.BROWSER, 2, 3, "0", Qt::Key_Return);
    // Here the refusal is compared as toQ text, where the Enter and Tab test compared displayText.
    EXPECT_EQ(refused.boxes, QStringList{gui::toQ(kLevelRefused)});
    EXPECT_EQ(rows(d)[1][2], "3");
    EXPECT_EQ(d.BROWSER->currentRecNo(), 2);
    EXPECT_EQ(d.BROWSER->currentColumn(), 3);
}

// With focus on Ok, Enter presses it, and the filled dialog closes with RESULT 1.
TEST_F(KombBelirTest, EnterOnTheFocusedOkPressesIt) {
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    d.show();
    d.activateWindow();
    fillNew(d);
    typeInto(d.SLE_KADI, "K2");
    d.OPBTAMAM->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.OPBTAMAM, &enter);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.RESULT, 1);
    EXPECT_EQ(d.CKMBNAME, "K2");
}

// A click on Ok or Cancel while the level editor holds "0" must first show the level refusal. Ok
// then stays on the cell, while Cancel goes on to its usual question.
TEST_F(KombBelirTest, ARefusedLevelLeftByAClickOnOkShowsTheRefusalAndStays) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        KOMB_BELIR_DLG d(nullptr, std::nullopt);
        d.show();
        pickName(d, 1, "CORN");
        pickName(d, 2, "SOY");
        typeLevel(d, 2, "3");
        // ShownBoxes collects the texts of the boxes shown from here on, and settleEvents lets the
        // click's queued work finish.
        test::ShownBoxes shown;
        d.activateWindow();
        d.BROWSER->setFocus();
        d.BROWSER->gotoRecord(1);
        d.BROWSER->setCurrentColumn(3);
        static_cast<QAbstractItemView*>(d.BROWSER)->edit(d.BROWSER->currentIndex());
        auto* e = qobject_cast<QLineEdit*>(d.BROWSER->indexWidget(d.BROWSER->currentIndex()));
        ASSERT_NE(e, nullptr);
        e->setFocus();
        typeInto(e, "0");
        // A real mouse click, so the editor loses focus before the button acts.
        QTest::mouseClick(ok ? d.OPBTAMAM : d.OPBIPTAL, Qt::LeftButton);
        test::settleEvents();
        if (ok) {
            // The refusal, not the fault of the level it left blank.
            EXPECT_EQ(shown.texts(), QStringList{gui::toQ(kLevelRefused)});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.BROWSER->currentRecNo(), 1);
            EXPECT_EQ(d.BROWSER->currentColumn(), 3);
        } else {
            // Cancel says the refusal first, then asks as it always does.
            EXPECT_EQ(shown.texts(), (QStringList{gui::toQ(kLevelRefused), "Will the changes be saved?"}));
            EXPECT_FALSE(d.isVisible());
        }
        EXPECT_EQ(d.RESULT, 0);
    }
}

// Enter in the name field only moves focus to Ok; the dialog stays open.
TEST_F(KombBelirTest, EnterInTheNameFieldGoesToOk) {
    KOMB_BELIR_DLG d(nullptr, std::nullopt);
    d.show();
    d.activateWindow();
    d.SLE_KADI->setFocus();
    typeInto(d.SLE_KADI, "K2");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(d.SLE_KADI, &enter);
    EXPECT_EQ(d.focusWidget(), d.OPBTAMAM);
    EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace tarvo
