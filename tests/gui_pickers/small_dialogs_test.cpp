/*
 * Tests three small dialogs by driving their widgets as a user would: the new-file dialog, the
 * single-value entry dialog and the column arithmetic dialog. Moving focus between widgets, with
 * events settled in between, triggers each field's check on leaving; buttons are then called or
 * clicked and the dialog's public result fields compared. Messages are read back from the
 * ReferenceFolder's recorded UI or from ShownBoxes, which must exist before the action that shows
 * a box. Number cases come from the shared test::numberFieldInputs table, each entered after a
 * known value of 3, so a refusal can be seen keeping it.
 */
#include "dialogs/small_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/controls.h"
#include "foundation/numbers.h"
#include "platform/gui/qtext.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "reference_data.h"
#include "support/number_fields.h"

using namespace tarvo;
using pickertest::ReferenceFolder;

namespace {

// Moves the focus from `from` to `to` as a user's Tab would.
void leave(QWidget* from, QWidget* to) {
    // Focus is put on `from` and events are settled first, so that moving to `to` is a real focus
    // change that runs the leave check of `from`.
    from->setFocus();
    gridtest::settle();
    to->setFocus();
    gridtest::settle();
}

class NewFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Animal type codes 1 and 4; the dialog lists them after a placeholder.
        ref_.animalTypes({{1, "BROILER"}, {4, "DAIRY CATTLE"}});
        // Feed codes and file names already in use, which the dialog refuses when they are typed
        // again.
        ref_.feedCatalogue({{"lamb 1", "LAMB.VQD"}, {"EXAMPLE1", "FEED.VQD"}});
    }
    ReferenceFolder ref_;
};

TEST_F(NewFileDialogTest, AnimalTypesFollowThePlaceholder) {
    YENIDOSYADLG d(nullptr);
    // The placeholder plus the two types.
    ASSERT_EQ(d.CB_HTURU->count(), 3);
    EXPECT_EQ(d.CB_HTURU->itemText(0), "< Select animal type >");
    // Item texts may carry padding, so they are trimmed before comparing.
    EXPECT_EQ(d.CB_HTURU->itemText(2).trimmed(), "DAIRY CATTLE");
    d.CB_HTURU->setCurrentIndex(2);
    // The selected item yields the type's code, 4, not its index.
    EXPECT_EQ(d.IHAYTURU, 4);
    d.CB_HTURU->setCurrentIndex(0);  // back to the placeholder: none
    EXPECT_EQ(d.IHAYTURU, 0);
    EXPECT_FALSE(tableServers().GOHTKODSERVER);
}

TEST_F(NewFileDialogTest, UsedCodesAndFileNamesAreRefusedWhenLeft) {
    YENIDOSYADLG d(nullptr);
    // Shown and activated so that setFocus moves real focus and the leave checks fire.
    d.show();
    d.activateWindow();
    // A code stored in another case is the same code.
    d.SLE_KYKODU->setText("LAMB 1");
    leave(d.SLE_KYKODU, d.SLE_DADI);
    ASSERT_EQ(ref_.ui->messages().size(), 1u);
    EXPECT_EQ(ref_.ui->messages()[0].text, "The entered code is available!\r\n\r\nPlease change the code...");
    // A refused code is replaced by fifteen blanks, the field's width, rather than left as typed.
    EXPECT_EQ(d.SLE_KYKODU->text(), QString(15, ' '));
    // "Feed.VQD" is looked up as the New command names it: FEED.VQD.
    d.SLE_DADI->setText("Feed.VQD");
    leave(d.SLE_DADI, d.SLE_KYKODU);
    ASSERT_EQ(ref_.ui->messages().size(), 2u);
    EXPECT_EQ(ref_.ui->messages()[1].text, "The entered file name exists...\r\n\r\nPlease change the file name...");
    // The refused file name is blanked to the field's twenty-five characters.
    EXPECT_EQ(d.SLE_DADI->text(), QString(25, ' '));
    // Free ones pass; Ok hands them back trimmed.
    d.SLE_KYKODU->setText(" lamb 2 ");
    d.SLE_DADI->setText(" Feed 2.vqd ");
    leave(d.SLE_KYKODU, d.SLE_DADI);
    leave(d.SLE_DADI, d.SLE_KYKODU);
    // Still two messages: neither free value produced one.
    EXPECT_EQ(ref_.ui->messages().size(), 2u);
    // PBTAMAM is called directly; a result of 1 is the accepted close.
    d.PBTAMAM();
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.CFEEDKOD, "lamb 2");
    EXPECT_EQ(d.CDOSYA, "Feed 2.vqd");
    // No type was chosen, and Ok does not require one.
    EXPECT_EQ(d.IHAYTURU, 0);
}

TEST_F(NewFileDialogTest, OkWantsACodeAndANameFirst) {
    YENIDOSYADLG d(nullptr);
    d.show();
    // With a blank name and no code, Ok leaves the dialog open.
    d.SLE_DADI->setText("   ");
    d.PBTAMAM();
    EXPECT_TRUE(d.isVisible());
    d.SLE_KYKODU->setText("NEW");
    d.PBTAMAM();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(ref_.ui->messages().empty());  // blanks are not looked up
    d.SLE_DADI->setText("x");
    d.PBTAMAM();
    // With both a code and a name, Ok closes the dialog.
    EXPECT_FALSE(d.isVisible());
}

void typeInto(QWidget* w, const QString& text) {
    // Qt key codes for letters are the upper-case ones, while the event text keeps the typed case;
    // a comma stays a comma.
    for (QChar ch : text) gridtest::key(w, ch.toUpper().unicode(), QString(ch));
}

TEST(ValueEntryDialog, EnterConfirmsTheNormalisedValueAndCancelKeepsTheOldOne) {
    struct Case {
        const char* why;
        int finalKey;
        // The expected exec result: 1 when accepted, 0 when rejected.
        int end;
        std::string value;
    };
    const Case cases[] = {
        {"Enter confirms, normalised as leaving the edit does", Qt::Key_Return, 1, "    12.5000"},
        {"Escape keeps the value given", Qt::Key_Escape, 0, "     8.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Starts with a value already in the dialog's normalised form: eleven characters wide with
        // four decimals.
        MBM_WIND d(nullptr, "CORN->CP Value Enter:", "     8.0000");
        // The callback runs once the modal loop shows the dialog, so the typing happens inside
        // exec.
        test::onModal([&c](QWidget* w) {
            auto* dlg = static_cast<MBM_WIND*>(w);
            dlg->MBM_EDIT->clear();
            typeInto(dlg->MBM_EDIT, "12,5");
            gridtest::key(dlg->MBM_EDIT, c.finalKey);
        });
        EXPECT_EQ(d.exec(), c.end);
        // On Enter the stored value is 12,5 read with a decimal comma and written at four
        // decimals; on Escape it is the given text, untouched.
        EXPECT_EQ(d.CTXTVAL, c.value);
    }
    // Leaving the edit shows the normalised number at once.
    MBM_WIND d(nullptr, "CORN->CP Value Enter:", "     8.0000");
    d.show();
    d.activateWindow();
    d.MBM_EDIT->setFocus();
    gridtest::settle();
    d.MBM_EDIT->clear();
    typeInto(d.MBM_EDIT, "12,5");
    // Moving focus to Cancel leaves the edit without closing the dialog.
    d.OPBIPTAL->setFocus();
    gridtest::settle();
    EXPECT_EQ(d.MBM_EDIT->text(), "    12.5000");
    // Leaving only rewrites the edit; CTXTVAL does not change until the dialog is confirmed.
    EXPECT_EQ(d.CTXTVAL, "     8.0000");
}

// A new value is one number taken whole (a minus too: nutrient values may be
// below zero) or refused with the grids' message, the value before it kept.
TEST(ValueEntryDialog, ANewValueIsOneNumberTakenWholeOrTheOldOneKept) {
    MBM_WIND d(nullptr, "CORN->CP Value Enter:", "     8.0000");
    d.show();
    d.activateWindow();
    gridtest::settle();
    // Cases at four decimals. Each is entered after a 3 that must be taken, so a refusal can be
    // seen to keep 3.0000.
    for (const test::FieldInput& c : test::numberFieldInputs(true, 4)) {
        SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
        ASSERT_TRUE(test::enterNumberField(d.MBM_EDIT, d.OPBIPTAL, "3", test::Entry::Typed).isEmpty());
        ASSERT_EQ(d.MBM_EDIT->text(), "     3.0000");
        const QStringList boxes = test::enterNumberField(d.MBM_EDIT, d.OPBIPTAL, c.text, c.how);
        if (c.taken) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            // A taken value is shown as SDAYA formats it at four decimals.
            EXPECT_EQ(d.MBM_EDIT->text(), gui::toQ(SDAYA(*c.taken, 4)));
        } else {
            // A refusal shows exactly one box, holding the case's own refusal text.
            EXPECT_EQ(boxes, QStringList{c.shownRefusal()});
            EXPECT_EQ(d.MBM_EDIT->text(), "     3.0000");
        }
    }
    // Ok with a refused text not yet left: the dialog stays, the value given kept.
    d.MBM_EDIT->setFocus();
    // A two-line clipboard text, pasted over the whole selection with Ctrl+V.
    QGuiApplication::clipboard()->setText("7.75\n8.25\n");
    d.MBM_EDIT->selectAll();
    QTest::keyClick(d.MBM_EDIT, Qt::Key_V, Qt::ControlModifier);
    // Created before the click so that it records the box the click shows.
    test::ShownBoxes boxes;
    d.OPBTAMAM->click();
    test::settleEvents();
    // Ok applies the same check as leaving the edit, with the signed refusal wording for the
    // pasted text.
    EXPECT_EQ(boxes.texts(), QStringList{gui::displayText(text::entryRefusal("7.75\n8.25\n", text::NumberSign::Signed))});
    EXPECT_TRUE(d.isVisible());
    // The value given at construction is kept: nothing from the refused text reaches CTXTVAL.
    EXPECT_EQ(d.CTXTVAL, "     8.0000");
}

TEST(ColumnArithmetic, OperandClasses) {
    // Names that an operand may match exactly.
    const std::vector<std::string> fields = {"DM", "CP", "ME"};
    const std::pair<const char*, const char*> cases[] = {
        {"5", "N"}, {" 12.50 ", "N"}, {"2,5", "L"},
        {"-3", "L"},  // the minus sign does not count
        {"CP", "A"}, {"cp", "U"},  // field names are exact
        {"abc", "U"}, {"", ""}, {"   ", ""},
    };
    // The classes the cases expect: N for a plain number with or without blanks, L for 2,5 and -3,
    // A for an exact field name, U for other text, and empty for blank text.
    for (const auto& [text, cls] : cases) EXPECT_EQ(operandClass(text, fields), cls) << text;
}

TEST(ColumnArithmetic, OperandsAreCleanedWhenLeftAndCheckedByEveryButton) {
    struct Case {
        const char* why;
        std::vector<const char*> typed;  // texts typed one after another, the field left after each
        const char* button;
        int end;  // -1: the dialog stays open
        std::string oper, value, type;
    };
    const Case cases[] = {
        {"a number", {"5"}, "PBARTI", 1, "+", "5.0000", "N"},
        {"2,5 is cleaned, then accepted", {"2,5"}, "PBEKSI", 1, "-", "2.5000", "N"},
        {"-3 is refused, nothing kept: as Cancel", {"-3"}, "PBCARPI", 0, "", "", "U"},
        {"a column pasted with its pieces joined is refused", {"2000\n3000\n"}, "PBARTI", 0, "", "", "U"},
        {"a spreadsheet cell", {"7.75\n"}, "PBARTI", 1, "+", "7.7500", "N"},
        {"a column", {"CP"}, "PBBOLU", 1, "/", "CP", "A"},
        {"a column in another case is none", {"cp"}, "PBARTI", 0, "", "", "U"},
        {"abc after an accepted operand keeps it", {"5", "abc"}, "PBARTI", 1, "+", "5.0000", "N"},
        {"copy classifies as well", {"abc"}, "PBKOP", -1, "", "", "U"},
        {"copy of a column", {"ME"}, "PBKOP", 1, "K", "ME", "A"},
        {"nothing typed: as Cancel", {}, "PBARTI", 0, "", "", "U"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The dialog is given all the grid columns; offered() is expected to hold only DM, CP and
        // ME.
        COLONMATHS d(nullptr, {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU", "WEIGHT", "DM", "CP", "ME"});
        EXPECT_EQ(d.offered(), (std::vector<std::string>{"DM", "CP", "ME"}));
        d.show();
        d.activateWindow();
        test::ShownBoxes boxes;
        for (const char* t : c.typed) {
            // Each text is set while the combo has focus. Focus then goes to Cancel, so the leave
            // check cleans or refuses it before the next text.
            d.CBVALAP->setFocus();
            gridtest::settle();
            d.CBVALAP->setEditText(t);
            d.OPBIPTAL->setFocus();
            gridtest::settle();
        }
        // The shown text is checked only after a plain 5: it is rewritten eleven characters wide
        // with four decimals.
        if (!c.typed.empty() && std::string(c.typed.back()) == "5") {
            EXPECT_EQ(d.CBVALAP->currentText(), "     5.0000");
        }
        // Buttons are found by object name, so the table can name any of them.
        d.findChild<QPushButton*>(c.button)->click();
        // An end below zero means the button refused and the dialog stays open; otherwise its
        // result is compared.
        EXPECT_EQ(d.isVisible(), c.end < 0);
        if (c.end >= 0) {
            EXPECT_EQ(d.result(), c.end);
        }
        // For example, PBEKSI after 2,5 gives operator -, value 2.5000 and type N. Refused cases
        // leave the operator and value empty with type U.
        EXPECT_EQ(d.COPERAT, c.oper);
        EXPECT_EQ(d.CVALUEX, c.value);
        EXPECT_EQ(d.CVTYPE, c.type);
    }
}

// The operand of Column Arithmetic is one number taken whole at four
// decimals or refused with a word, the operand before it kept: 0.004184 was
// applied to a whole column as 0.0041.
TEST(ColumnArithmetic, TheOperandIsOneNumberTakenWholeAtFourDecimals) {
    COLONMATHS d(nullptr, {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU", "WEIGHT", "DM", "CP", "ME"});
    d.show();
    d.activateWindow();
    gridtest::settle();
    // Numbers are entered into the combo's own line edit.
    QLineEdit* operand = d.CBVALAP->lineEdit();
    // Each case starts from an accepted 3, so a refusal can be seen to keep 3.0000.
    for (const test::FieldInput& c : test::numberFieldInputs(false, 4)) {
        SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
        ASSERT_TRUE(test::enterNumberField(operand, d.OPBIPTAL, "3", test::Entry::Typed).isEmpty());
        ASSERT_EQ(d.CBVALAP->currentText(), "     3.0000");
        const QStringList boxes = test::enterNumberField(operand, d.OPBIPTAL, c.text, c.how);
        if (c.taken) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
            // A taken case with an empty value has no shown text to compare.
            if (!c.taken->empty()) {
                EXPECT_EQ(d.CBVALAP->currentText(), gui::toQ(SDAYA(*c.taken, 4)));
            }
        } else {
            EXPECT_EQ(boxes, QStringList{c.shownRefusal()});
            EXPECT_EQ(d.CBVALAP->currentText(), "     3.0000");
        }
    }
}

}  // namespace
