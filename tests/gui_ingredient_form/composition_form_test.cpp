#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/composition_equations.h"
#include "form_fixture.h"
#include "foundation/numbers.h"
#include "support/number_fields.h"
#include "support/refused_edit.h"

namespace tarvo::formtest {
namespace {

TEST_F(FormTest, TypedValuesAreNormalisedAndHandedBackIntoTheRow) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(2);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        EXPECT_EQ(f->windowTitle(), "Write the Selected Feed Ingredient in the Form/Save As...");
        EXPECT_EQ(f->codeField()->text(), "  2");
        EXPECT_EQ(f->nameField()->text().trimmed(), "Wheat");
        EXPECT_EQ(f->groupList()->currentText(), "CEREAL");
        EXPECT_EQ(f->groupList()->count(), 2);  // each group once
        // The nutrients show at once, before the header has been passed.
        EXPECT_TRUE(f->browser()->isVisible());
        EXPECT_EQ(f->rows()->recCount(), 5);
        EXPECT_FALSE(f->YYCHANGE());
        f->enterGrid();
        EXPECT_TRUE(f->browser()->isVisible());
        EXPECT_EQ(f->browser()->currentColumn(), 6);
        // The stored "90.0000" typed again is the same value at DM's own
        // decimals: it does not stand out as changed.
        typeValue(f, 2, "90");
        EXPECT_EQ(f->rows()->get(2, 6), "      90.00");
        EXPECT_FALSE(f->browser()->cellLook(2, 6).textColour.has_value());
        struct Case {
            int rec;  // 1 WEIGHT, 2 DM (2 decimals), 4 AA (6 decimals)
            QString typed;
            std::string kept;
        } cases[] = {{2, "2,5", "       2.50"},      // DM's own two decimals, not "2.5000"
                     {2, "2.34", "       2.34"},
                     {4, "2.3457", "     2.3457"},  // 6 defined, 4 kept
                     {1, "7", "     1.0000"},       // WEIGHT stays 1
                     // More decimals than the row keeps would be stored cut
                     // or rounded: refused whole, the value kept.
                     {2, "2.345", "       2.34"},
                     {4, "2.345678", "     2.3457"}};
        for (const auto& c : cases) {
            typeValue(f, c.rec, c.typed);
            EXPECT_EQ(f->rows()->get(c.rec, 6), c.kept) << gui::fromQ(c.typed);
        }
        EXPECT_TRUE(f->YYCHANGE());
        // A changed stored value stands out; a value entered into an empty
        // row does not; an unchanged one neither.
        EXPECT_TRUE(f->browser()->cellLook(2, 6).textColour.has_value());
        EXPECT_FALSE(f->browser()->cellLook(4, 6).textColour.has_value());
        EXPECT_FALSE(f->browser()->cellLook(3, 6).textColour.has_value());
        f->PBKAYDET();
    });
    EXPECT_EQ(w->matrix()->get(2, "DM"), "       2.34");
    EXPECT_EQ(w->matrix()->get(2, "AA"), "     2.3457");
    EXPECT_EQ(w->matrix()->get(2, "CP"), "    10.0000");
    EXPECT_EQ(w->browser()->currentRecNo(), 2);
    EXPECT_TRUE(w->RMCHANGE());
    EXPECT_FALSE(matrixHandOff().GCRMYMNAME.has_value());
    EXPECT_TRUE(matrixHandOff().GARMYMVALUES.empty());
    EXPECT_EQ(texts(), (std::vector<std::string>{"Error...|" + text::decimalsRefusal(2),
                                                 "Error...|" + text::decimalsRefusal(4)}));
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// A value keeps its nutrient's decimals, four of AA's six.
TEST_F(FormTest, AValueTakesANumberWholeOrRefusesItAtTheRowsDecimals) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(2);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        f->enterGrid();
        settle();
        test::expectNumberCellTable(*f->browser(), 4, f->valueColumn(), true, 4, "3",
                                    [f] { return f->rows()->get(4, f->valueColumn()); });
        ui_->answer(ui::Answer::No);  // the changes are not saved
        f->PBIPTAL();
    });
    closeEditor(w);
}

// A nutrient kept in whole numbers (IU/kg) beside the others.
class WholeNumberFormTest : public FormTest {
protected:
    WholeNumberFormTest() { nutrients_.push_back({"VITA", 0}); }
};

// "12.0" typed or pasted into a row that keeps no decimals is 12 (it was
// stored 120, "12,00" 1200), and a number wider than the value's 11
// characters is refused naming the largest one, in every row.
TEST_F(WholeNumberFormTest, AWholeNumberRowTakesItsNumberWithAMarkAsThatNumber) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(2);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        f->enterGrid();
        settle();
        int vita = 0;
        for (int r = 1; r <= f->rows()->recCount(); ++r)
            if (gui::ArrayServer::trimmed(f->rows()->get(r, 3)) == "VITA") vita = r;
        ASSERT_GT(vita, 0);
        test::expectNumberCellTable(*f->browser(), vita, f->valueColumn(), true, 0, "3",
                                    [f, vita] { return f->rows()->get(vita, f->valueColumn()); });
        typeValue(f, vita, "12.0");
        EXPECT_EQ(f->rows()->get(vita, f->valueColumn()), "         12");
        ui_->answer(ui::Answer::No);  // the changes are not saved
        f->PBIPTAL();
    });
    closeEditor(w);
}

TEST_F(FormTest, JunkTypedOrPastedIntoAValueIsRefusedAndTheValueKept) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(2);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        f->enterGrid();
        settle();
        // A value may be below zero, as in the matrix ("5-" stands for the
        // misplaced minus).
        test::expectNumberJunkRefused(*f->browser(), 2, f->valueColumn(), true,
                                      [f] { return f->rows()->get(2, f->valueColumn()); });
        EXPECT_FALSE(f->YYCHANGE());
        f->PBIPTAL();
    });
    closeEditor(w);
}

TEST_F(FormTest, AnIngredientWithoutValuesHasNoInterpolationNorSaveAsAndSaveUnchangedHandsNothing) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    const gui::Row before = w->matrix()->data()[4];
    w->browser()->gotoRecord(5);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        EXPECT_EQ(f->interpolationSwitch(), nullptr);
        EXPECT_EQ(f->saveAsButton(), nullptr);
        EXPECT_EQ(f->findChild<QCheckBox*>("FORMUL_ON"), nullptr);
        f->PBKAYDET();
        EXPECT_FALSE(f->RESULT);
    });
    EXPECT_EQ(w->matrix()->data()[4], before);
    EXPECT_FALSE(w->RMCHANGE());
    EXPECT_TRUE(texts().empty());
    closeEditor(w);
}

TEST_F(FormTest, CancelAfterAChangeAsksAndYesHandsTheValuesOver) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    const char* question = "Warning...|The content of the selected feed item has changed!\r\n\r\nDoyo wat to save it?";
    struct Case {
        ui::Answer answer;
        std::string name;
    } cases[] = {{ui::Answer::No, "Barley"}, {ui::Answer::Yes, "Barley malt"}};
    for (const auto& c : cases) {
        ui_->clear();
        w->browser()->gotoRecord(1);
        ui_->answer(c.answer);
        withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
            f->nameField()->setFocus();
            settle();
            f->nameField()->setText("Barley malt");
            f->priceField()->setFocus();  // leaving the name marks the change
            settle();
            EXPECT_TRUE(f->YYCHANGE());
            f->PBIPTAL();
        });
        EXPECT_EQ(texts(), std::vector<std::string>{question});
        EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(1, "YM_ADI")), c.name);
    }
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// Escape or the close box at the question (Cancel) keep the form open with
// the name typed; nothing is handed over until the form is left.
TEST_F(FormTest, CancelAtTheSaveQuestionKeepsTheFormAndItsChange) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    ui_->answer(ui::Answer::Cancel);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        f->nameField()->setFocus();
        settle();
        f->nameField()->setText("Barley malt");
        f->priceField()->setFocus();
        settle();
        f->PBIPTAL();
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->YYCHANGE());
        EXPECT_EQ(f->nameField()->text(), "Barley malt");
        ui_->answer(ui::Answer::No);  // then left without saving
    });
    const std::string question = "Warning...|The content of the selected feed item has changed!\r\n\r\nDoyo wat to save it?";
    EXPECT_EQ(texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(1, "YM_ADI")), "Barley");
    EXPECT_FALSE(w->RMCHANGE());
    closeEditor(w);
}

TEST_F(FormTest, SaveAsPutsTheCopyAfterItsRowWithACutName) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    const std::string longName = "Soybean meal 48 percent protei";  // 30 characters
    ASSERT_EQ(longName.size(), 30u);
    // The last row (Oats) gets a value and the long name first.
    w->matrix()->put(5, "YM_ADI", longName);
    w->matrix()->put(5, "CP", "    44.0000");
    struct Case {
        int row;
        std::string name, copyName;
        int rows;
    } cases[] = {{2, "Wheat", "Wheat-2", 6},  // a middle row: the copy is inserted after it
                 {6, longName, longName.substr(0, 28) + "-2", 7}};  // the last row: appended
    for (const auto& c : cases) {
        w->browser()->gotoRecord(c.row);
        ui_->answer(ui::Answer::Yes);
        withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
            f->PBFKAYDET();  // grid not gone through yet: only the focus moves
            EXPECT_FALSE(f->RESULT);
            f->enterGrid();
            typeValue(f, 3, "12");
            f->PBFKAYDET();
            EXPECT_TRUE(f->RESULT);
            EXPECT_TRUE(f->ISFKAYDET());
        });
        EXPECT_EQ(texts().back(),
                  "Warning...|Feed ingredient content will be recorded differently...\r\n\r\nDo you confirm it...");
        ASSERT_EQ(w->matrix()->recCount(), c.rows);
        EXPECT_EQ(w->browser()->currentRecNo(), c.row + 1);
        EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(c.row + 1, "YM_ADI")), c.copyName);
        EXPECT_EQ(w->matrix()->get(c.row + 1, "CP"), "    12.0000");
        EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(c.row, "YM_ADI")), c.name);
        EXPECT_NE(w->matrix()->get(c.row, "CP"), "    12.0000");  // the edited row keeps its own
        for (int r = 1; r <= w->matrix()->recCount(); ++r)
            EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(r, "KOD")), std::to_string(r));
    }
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(FormTest, AnAnimalTypeNarrowsTheRowsAndSaveWritesOnlyItsColumns) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        ASSERT_EQ(f->animalTypeList()->count(), 3);
        EXPECT_EQ(f->animalTypeList()->itemText(0), "All Nutrients");
        f->enterGrid();
        typeValue(f, 2, "50");  // DM, dropped by the filter
        f->chooseAnimalType(1);  // Broiler: ARGININ and CP, in the lists' order
        ASSERT_EQ(f->rows()->recCount(), 2);
        EXPECT_EQ(gui::ArrayServer::trimmed(f->rows()->get(1, 3)), "ARGININ");
        EXPECT_EQ(f->rows()->get(1, 6), "     0.6000");
        EXPECT_EQ(f->decimals(), (std::vector<int>{4, 4}));
        EXPECT_EQ(matrixHandOff().GAHTBMKODS, (std::vector<int>{5, 3}));
        typeValue(f, 2, "20");
        f->PBKAYDET();
    });
    EXPECT_EQ(w->matrix()->get(1, "CP"), "    20.0000");
    EXPECT_EQ(w->matrix()->get(1, "DM"), "    90.0000");
    EXPECT_EQ(w->matrix()->get(1, "ARGININ"), "     0.6000");

    // All Nutrients reloads the whole form from the row; the grid stays.
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        f->enterGrid();
        f->chooseAnimalType(2);
        EXPECT_EQ(f->rows()->recCount(), 1);
        f->nameField()->setText("Changed");
        f->chooseAnimalType(0);
        EXPECT_EQ(f->rows()->recCount(), 5);
        EXPECT_TRUE(f->browser()->isVisible());
        EXPECT_EQ(f->nameField()->text().trimmed(), "Barley");
        EXPECT_FALSE(matrixHandOff().GAHTBMKODS.has_value());
        EXPECT_TRUE(f->YYCHANGE());  // choosing a type marked it; the reload keeps it
        f->PBKAYDET();
    });
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(FormTest, DryMatterChangeRescalesThenCalculateRunsTheGeneralEquations) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    w->browser()->setCurrentColumn(2);
    ui_->answer(ui::Answer::Yes);  // apply interpolation
    test::onModal([this](QWidget* d) {
        auto* f = qobject_cast<YM_YAZ_WIND*>(d);
        ASSERT_NE(f, nullptr);
        f->enterGrid();
        f->interpolationSwitch()->click();
        EXPECT_EQ(f->interpolationSwitch()->text(), "Interpolation on");
        typeValue(f, 2, "45");
        settle();
        EXPECT_EQ(valueOf(f, "DM"), "      45.00");
        EXPECT_EQ(valueOf(f, "CP"), "     5.0000");
        EXPECT_EQ(valueOf(f, "ARGININ"), "     0.3000");
        EXPECT_EQ(valueOf(f, "WEIGHT"), "     1.0000");
        EXPECT_EQ(valueOf(f, "AA"), kBlank);
        f->PB_CALC_FRML();
        EXPECT_FALSE(f->interpolationSwitch()->isChecked());
        EXPECT_EQ(f->interpolationSwitch()->text(), "Interpolation off");
        EXPECT_EQ(valueOf(f, "AA"), "     0.5000");  // [CP]/10
        f->PBFKAYDET();
    });
    ui_->answer(ui::Answer::Yes);  // save as
    key(w->browser(), Qt::Key_Return, "\r");  // Enter on the name opens the form
    settle();
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "Warning...|Dry Matter changed!\n\nApply interpolation?",
                           "Warning...|Feed ingredient content will be recorded differently...\r\n\r\nDo you confirm it..."}));
    EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(2, "YM_ADI")), "Barley-2");
    EXPECT_EQ(w->matrix()->get(2, "AA"), "     0.5000");
    EXPECT_EQ(w->matrix()->get(1, "DM"), "    90.0000");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// ED and DCAD (meq/kg, one decimal) are below zero in many feeds: the
// shipped matrix holds such values and its feed-analysis tools write them.
class NegativeValuesFormTest : public FormTest {
protected:
    NegativeValuesFormTest() {
        nutrients_.push_back({"ED", 1});
        nutrients_.push_back({"DCAD", 1});
    }
    std::string stored(const char* field) {
        dbf::Table t;
        EXPECT_TRUE(t.open(matrixPath(), dbf::Share::Shared, dbf::Access::ReadOnly));
        t.go(1);
        return t.get(field);
    }
};

// A value below zero is the form's as it is the matrix's: a dry-matter
// rescale scales ED and DCAD with the other values (they were left at
// -5352.1 with a false reason), a negative ED is typed as in the matrix, and
// the table gets what the form shows.
TEST_F(NegativeValuesFormTest, ValuesBelowZeroAreRescaledTypedAndStoredAsTheMatrixTakesThem) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->matrix()->put(1, "ED", "    -5352.1");
    w->matrix()->put(1, "DCAD", "    -5352.1");
    w->browser()->gotoRecord(1);
    ui_->answer(ui::Answer::Yes);  // apply interpolation
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        f->enterGrid();
        f->interpolationSwitch()->click();
        typeValue(f, 2, "85");  // DM 90 -> 85
        settle();
        // -5352.1 / 90 * 85 = -5054.7611..., at ED's one decimal.
        EXPECT_EQ(gui::ArrayServer::trimmed(valueOf(f, "ED")), "-5054.8000");
        EXPECT_EQ(gui::ArrayServer::trimmed(valueOf(f, "DCAD")), "-5054.8000");
        EXPECT_EQ(gui::ArrayServer::trimmed(valueOf(f, "CP")), "9.4444");
        for (const std::string& t : texts()) EXPECT_EQ(t.find(kResultsBelowZero), std::string::npos) << t;
        // Typed as the matrix's cell takes it.
        int dcad = 0;
        for (int r = 1; r <= f->rows()->recCount(); ++r)
            if (gui::ArrayServer::trimmed(f->rows()->get(r, 3)) == "DCAD") dcad = r;
        typeValue(f, dcad, "-5000.5");
        EXPECT_EQ(valueOf(f, "DCAD"), "    -5000.5");
        f->PBKAYDET();
    });
    w->runCommand("KAYDET");
    EXPECT_EQ(stored("DM"), "      85.00");
    EXPECT_EQ(gui::ArrayServer::trimmed(stored("ED")), "-5054.8000");
    EXPECT_EQ(stored("DCAD"), "    -5000.5");
    ui_->answer(ui::Answer::No);  // no backup
    closeEditor(w);
}

TEST_F(FormTest, TheFirstValueIntoAnEmptyDryMatterAsksNothing) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->matrix()->put(1, "DM", kBlank);
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        f->enterGrid();
        f->interpolationSwitch()->click();
        typeValue(f, 2, "45");
        settle();
        EXPECT_EQ(valueOf(f, "CP"), "    10.0000");
        f->PBKAYDET();
    });
    EXPECT_TRUE(texts().empty());
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(FormTest, TheNewFormStartsEmptyAndRefusesCalculateWithoutData) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(3);
    withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", [](YM_YAZ_YENI_WIND* f) {
        EXPECT_EQ(f->windowTitle(), "Write Feed Ingredient Composition and Add to Matrix");
        EXPECT_EQ(f->codeField()->text(), "  6");
        EXPECT_TRUE(f->nameField()->text().isEmpty());
        EXPECT_EQ(f->groupList()->currentText(), "CEREAL");
        EXPECT_EQ(f->saveAsButton(), nullptr);
        EXPECT_NE(f->interpolationSwitch(), nullptr);
        EXPECT_EQ(f->browser()->columnCount(), 5);
        EXPECT_TRUE(f->VERILERBOSMU());
        f->interpolationSwitch()->click();
        f->PB_CALC_FRML();
        EXPECT_TRUE(f->interpolationSwitch()->isChecked());  // nothing ran
        EXPECT_EQ(valueOf(f, "AA"), kBlank);
    });
    EXPECT_EQ(texts(), std::vector<std::string>{"Error...|Data entry has not been done yet!"});
    EXPECT_EQ(w->matrix()->recCount(), 5);
    EXPECT_EQ(w->browser()->currentRecNo(), 3);
    withForm<YM_YAZ_YENI_WIND>(w, "YM_INS", [](YM_YAZ_YENI_WIND* f) {
        EXPECT_EQ(f->windowTitle(), "Write Feed Ing. Composition and Insert to Matrix");
        EXPECT_EQ(f->codeField()->text(), "  3");
        // A type and back to all nutrients: blank values again, the typed
        // name and price stay, the group list is back on its first entry.
        f->nameField()->setText("Rye");
        f->priceField()->setText("      4.000");
        f->groupList()->setCurrentText("PROTEIN");
        f->enterGrid();
        typeValue(f, 2, "88");
        f->chooseAnimalType(2);  // Layer: DM only, blank
        ASSERT_EQ(f->rows()->recCount(), 1);
        EXPECT_EQ(f->rows()->get(1, 5), kBlank);
        f->chooseAnimalType(0);
        EXPECT_EQ(f->rows()->recCount(), 5);
        EXPECT_TRUE(f->VERILERBOSMU());
        EXPECT_EQ(f->nameField()->text(), "Rye");
        EXPECT_EQ(f->priceField()->text(), "      4.000");
        EXPECT_EQ(f->groupList()->currentText(), "CEREAL");
        EXPECT_EQ(f->codeField()->text(), "  3");
        f->PBKAYDET();
    });
    EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(3, "YM_ADI")), "Rye");
    EXPECT_EQ(w->matrix()->recCount(), 6);
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}


TEST_F(FormTest, CalculateWithNoEquationTickedSaysSoAndChangesNothing) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(equationTablePath(EquationTableKind::General), dbf::Share::Exclusive));
        ASSERT_TRUE(t.go(1));
        ASSERT_TRUE(t.putLogical("CHK", false));
    }
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        f->PB_CALC_FRML();
        EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|" + noEquationToRunText(EquationRun::General)});
        EXPECT_EQ(valueOf(f, "AA"), kBlank);
        EXPECT_FALSE(f->YYCHANGE());
    });
    closeEditor(w);
}

TEST_F(FormTest, TheTypeRunNeedsAChosenTypeAndThenRunsItsEquations) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(equationTablePath(EquationTableKind::IngredientType), dbf::Share::Exclusive));
        ASSERT_TRUE(t.append());
        t.put("INGTIP", "CEREAL");
        t.put("CEV_BM", "AA");
        t.put("FORMUL", "[CP]*[DM]/100");
    }
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        ASSERT_EQ(f->ingredientTypeList()->count(), 2);
        EXPECT_FALSE(f->ingredientTypeList()->isEnabled());
        f->specificButton()->click();
        EXPECT_TRUE(f->ingredientTypeList()->isEnabled());
        f->PB_CALC_FRML();
        EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|Feed Ing. type not selected..."});
        EXPECT_EQ(valueOf(f, "AA"), kBlank);
        f->ingredientTypeList()->setCurrentIndex(1);
        f->PB_CALC_FRML();
        EXPECT_EQ(valueOf(f, "AA"), "     9.0000");
        EXPECT_TRUE(f->YYCHANGE());
        f->generalButton()->click();
        EXPECT_EQ(f->ingredientTypeList()->currentIndex(), 0);
        f->PBKAYDET();
    });
    EXPECT_EQ(w->matrix()->get(1, "AA"), "     9.0000");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(FormTest, ThePriceIsTakenWholeOrRefusedAndNormalisedWhenLeft) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [this](YM_YAZ_WIND* f) {
        f->priceField()->setFocus();
        settle();
        const QString before = f->priceField()->text();
        // What the price cannot take whole is refused when the field is
        // left, never made into another price; the field keeps the focus.
        for (const QString junk : {"1a2,5x", "-5", "1.2.3", "12345678901234"}) {
            SCOPED_TRACE(junk.toStdString());
            f->priceField()->clear();
            for (QChar ch : junk) key(f->priceField(), ch.toUpper().unicode(), QString(ch));
            EXPECT_EQ(f->priceField()->text(), junk);
            key(f->priceField(), Qt::Key_Return, "\r");
            settle();
            EXPECT_EQ(f->priceField()->text(), before);
            EXPECT_TRUE(f->priceField()->hasFocus());
            EXPECT_FALSE(f->YYCHANGE());
        }
        EXPECT_EQ(texts(), (std::vector<std::string>{"Error...|" + text::entryRefusal("1a2,5x", text::NumberSign::Unsigned),
                                                     "Error...|" + text::entryRefusal("-5", text::NumberSign::Unsigned),
                                                     "Error...|" + text::entryRefusal("1.2.3", text::NumberSign::Unsigned),
                                                     "Error...|" + text::widthRefusal(11, 3)}));
        f->priceField()->clear();
        for (QChar ch : QString("12,5")) key(f->priceField(), ch.toUpper().unicode(), QString(ch));
        EXPECT_EQ(f->priceField()->text(), "12,5");
        EXPECT_FALSE(f->YYCHANGE());
        // Enter moves on through the header; leaving the animal-type list
        // opens the grid on the value column.
        key(f->priceField(), Qt::Key_Return, "\r");
        settle();
        EXPECT_EQ(f->priceField()->text(), "     12.500");
        EXPECT_TRUE(f->YYCHANGE());
        f->animalTypeList()->setFocus();
        settle();
        EXPECT_FALSE(f->browser()->hasFocus());
        f->nameField()->setFocus();
        settle();
        EXPECT_TRUE(f->browser()->isVisible());
        EXPECT_TRUE(f->browser()->hasFocus());
        EXPECT_FALSE(f->clipperKeys());
        f->PBKAYDET();
    });
    EXPECT_EQ(w->matrix()->get(1, "FIATI"), "     12.500");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

// The price goes the one road of a typed or pasted number: one spreadsheet
// cell with its line end is a price (it was refused), a column or a text of
// several numbers is refused whole with the price before it kept.
TEST_F(FormTest, ThePriceTakesOnePastedSpreadsheetCellAndRefusesTheRest) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        QLineEdit* price = f->priceField();
        for (const test::FieldInput& c : test::numberFieldInputs(false, 3)) {
            SCOPED_TRACE(std::string(test::entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
            ASSERT_TRUE(test::enterNumberField(price, f->nameField(), "3", test::Entry::Typed).isEmpty());
            ASSERT_EQ(price->text(), "      3.000");
            const QStringList boxes = test::enterNumberField(price, f->nameField(), c.text, c.how);
            if (c.taken) {
                EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
                EXPECT_EQ(price->text(), c.taken->empty() ? QString("   ") : gui::toQ(SDAYA(*c.taken, 3)));
            } else {
                EXPECT_EQ(boxes, QStringList{c.shownRefusal()});
                EXPECT_EQ(price->text(), "      3.000");
            }
        }
        EXPECT_TRUE(test::enterNumberField(price, f->nameField(), "7.75\n", test::Entry::Pasted).isEmpty());
        f->PBKAYDET();
    });
    EXPECT_EQ(w->matrix()->get(1, "FIATI"), "      7.750");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}

TEST_F(FormTest, ASaveRightAfterADryMatterEditAsksBeforeHandingOver) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->gotoRecord(3);
    ui_->answer(ui::Answer::Yes);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        f->enterGrid();
        f->interpolationSwitch()->click();
        f->browser()->gotoRecord(2);
        f->browser()->setCurrentColumn(6);
        typeText(*f->browser(), "30");
        f->PBKAYDET();  // stores the open edit, then asks
    });
    EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|Dry Matter changed!\n\nApply interpolation?"});
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);  // Enter keeps the other contents
    EXPECT_EQ(w->matrix()->get(3, "DM"), "      30.00");
    EXPECT_EQ(w->matrix()->get(3, "CP"), "     3.3333");
    ui_->answer(ui::Answer::No);
    closeEditor(w);
}


TEST_F(FormTest, WithoutTheDefinitionsTheFormSaysSoAndHandsNothingOver) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    const gui::Row before = w->matrix()->data()[0];
    fs::remove((dir_ / "KRVBMDESC.DBF").fs());
    w->browser()->gotoRecord(1);
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [](YM_YAZ_WIND* f) {
        EXPECT_EQ(f->rows(), nullptr);
        f->nameField()->setText("Something else");
        f->YYCHANGE(true);
        f->PBKAYDET();
        EXPECT_FALSE(f->RESULT);
    });
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|No KRVBMDESC.DBF file exist..!",
                                                  "Warning...|Could not retrieve data...\r\nTry again later!"}));
    EXPECT_EQ(w->matrix()->data()[0], before);
    EXPECT_FALSE(w->RMCHANGE());
    closeEditor(w);
}

}  // namespace
}  // namespace tarvo::formtest
