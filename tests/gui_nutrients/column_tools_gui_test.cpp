#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <filesystem>

#include "dialogs/choice_lists.h"
#include "dialogs/controls.h"
#include "dialogs/small_dialogs.h"
#include "foundation/computed_values.h"
#include "foundation/ref_tables.h"
#include "foundation/sample_data.h"
#include "foundation/tables.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/clock/clock.h"
#include "platform/gui/grid/array_server.h"
#include "platform/paths/paths.h"
#include "platform/text/number_entry.h"
#include "refdata/rm_edit_window.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// The matrix editor over one ingredient row with the minerals of the
// feed-analysis columns and a price.
class ColumnToolsGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        registerReferenceMatrixEditor();
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        paths::folders().GCSYSDATADIR = dir_;
        setReferenceFolderSource([this] { return dir_; });
    }
    void TearDown() override {
        shell_.reset();
        QApplication::processEvents();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    void write(const std::vector<std::string>& shorts, const std::string& unit) {
        ASSERT_TRUE(BM_CREATEDATAFILE());
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
            int n = 0;
            for (const auto& s : shorts) {
                ASSERT_TRUE(t.append());
                t.putNumber("KOD", ++n);
                t.put("NAME", "Full " + s);
                t.put("ABRRE", s);
                t.put("UNIT", s == "DM" ? "%" : unit);
                t.putNumber("DECIM", 4);
            }
        }
        ASSERT_TRUE(CREATERMDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        const std::vector<std::pair<const char*, const char*>> row1 = {
            {"FIATI", "   100.0000"}, {"DM", "    90.0000"},     {"POTASIUM", "     1.0000"},
            {"SODIUM", "     0.2000"}, {"CHLORINE", "     0.3000"}, {"SULFUR", "     0.2000"}};
        ASSERT_TRUE(t.append());
        t.putNumber("KOD", 1);
        t.put("YM_ADI", "Mineral mix");
        for (const auto& [f, v] : row1) t.put(f, v);
        ASSERT_TRUE(t.append());  // no DM, no price: left alone
        t.putNumber("KOD", 2);
        t.put("YM_ADI", "Empty");
        t.put("DCAD", "     7.0000");
    }
    // Nutrient definitions (short name, decimals) and matrix rows (fields
    // and their texts, the name under YM_ADI), each numbered from 1.
    using Fields = std::vector<std::pair<std::string, std::string>>;
    void writeMatrix(const std::vector<std::pair<std::string, int>>& nutrients, const std::vector<Fields>& rows) {
        ASSERT_TRUE(BM_CREATEDATAFILE());
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
            int n = 0;
            for (const auto& [name, decimals] : nutrients) {
                ASSERT_TRUE(t.append());
                t.putNumber("KOD", ++n);
                t.put("NAME", "Full " + name);
                t.put("ABRRE", name);
                t.putNumber("DECIM", decimals);
            }
        }
        ASSERT_TRUE(CREATERMDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        int n = 0;
        for (const Fields& row : rows) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", ++n);
            for (const auto& [field, value] : row) t.put(field, value);
        }
    }
    // Column Arithmetic's dialog, when it opens, takes `operand` and the
    // operation of `button`.
    void answerArithmetic(const char* operand, QPushButton* COLONMATHS::*button) {
        test::onModal([operand, button](QWidget* d) {
            auto* dialog = qobject_cast<COLONMATHS*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->CBVALAP->setEditText(operand);
            (dialog->*button)->click();
        });
    }
    RM_EDIT_WINDOW* open() {
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
        shell_->show();
        shell_->action("RM_YAZIM")->trigger();
        QApplication::processEvents();
        return qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"));
    }
    std::string cell(RM_EDIT_WINDOW* w, int rec, const char* field) { return w->matrix()->get(rec, field); }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

const std::vector<std::string> kAll = {"WEIGHT", "DM", "POTASIUM", "SODIUM", "CHLORINE", "SULFUR", "DCAD", "ED"};

TEST_F(ColumnToolsGuiTest, FeedAnalysisFromTheToolsMenuWithUnitsByColumnName) {
    struct Case {
        const char* unit;
        const char* command;
        const char* field;
        const char* expected;
    };
    const std::vector<Case> cases = {{"%", "DCAD_CALC", "DCAD", "   133.8597"},
                                     {"%", "ED_CALC", "ED", "   258.8597"},
                                     {"g/kg", "DCAD_CALC", "DCAD", "    13.3860"},
                                     {"g/kg", "ED_CALC", "ED", "    25.8860"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.unit);
        shell_.reset();
        resetTableServers();
        ui_->clear();
        write(kAll, c.unit);
        RM_EDIT_WINDOW* w = open();
        ASSERT_NE(w, nullptr);
        ui_->answer(ui::Answer::Yes);
        EXPECT_TRUE(w->runCommand(c.command));
        EXPECT_EQ(cell(w, 1, c.field), c.expected);
        EXPECT_EQ(cell(w, 2, "DCAD"), "     7.0000");  // blank DM: untouched
        EXPECT_TRUE(w->RMCHANGE());
        w->RMCHANGE(false);
    }
}

// On the shipped reference data the electrolyte calculator asks before it
// replaces the ED column, and the swine energy, a column of its own, stays.
// The shipped ED already holds what the calculator computes, in ED's own
// decimals.
TEST_F(ColumnToolsGuiTest, TheElectrolyteCalculatorLeavesTheShippedSwineEnergyAlone) {
    ASSERT_TRUE(installReferenceData(paths::Path(TARVO_SOURCE_DIR) / "data", dir_).ok);
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    const int rows = w->matrix()->recCount();
    ASSERT_GT(rows, 10);
    std::vector<std::string> energy, balance;
    for (int rec = 1; rec <= rows; ++rec) {
        energy.push_back(cell(w, rec, "DE_SWINE"));
        balance.push_back(cell(w, rec, "ED"));
    }
    EXPECT_EQ(gui::ArrayServer::trimmed(energy[0]), "3.530");  // CORN
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(w->runCommand("ED_CALC"));
    // The question, then the rows whose balance was rounded to ED's 1 decimal.
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text.rfind(kResultsRounded, 0), 0u);
    EXPECT_NE(ui_->messages()[1].text.find("CORN: 74.3511 rounded to 74.4"), std::string::npos);
    const std::string question = ui_->messages()[0].text;
    EXPECT_NE(question.find("column ED will be replaced"), std::string::npos) << question;
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);  // Enter keeps the column
    for (int rec = 1; rec <= rows; ++rec) {
        SCOPED_TRACE(cell(w, rec, "YM_ADI"));
        EXPECT_EQ(cell(w, rec, "DE_SWINE"), energy[static_cast<std::size_t>(rec - 1)]);
        EXPECT_EQ(cell(w, rec, "ED"), balance[static_cast<std::size_t>(rec - 1)]);
    }
    w->RMCHANGE(false);
}

TEST_F(ColumnToolsGuiTest, AMissingMineralColumnIsRefusedByName) {
    write({"WEIGHT", "DM", "POTASIUM", "SODIUM", "CHLORINE", "DCAD", "ED"}, "%");
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->runCommand("DCAD_CALC"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("SULFUR"), std::string::npos);
    EXPECT_FALSE(w->RMCHANGE());
}

TEST_F(ColumnToolsGuiTest, ColumnArithmeticOnThePriceColumn) {
    write(kAll, "%");
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->setCurrentColumn(3);
    answerArithmetic("1.1", &COLONMATHS::OPBCARPI);
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(w->runCommand("COLMATHBM"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.substr(0, 40), "To the selected column (FIATI=FIATI*1.1)");
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);  // Enter keeps the column
    EXPECT_EQ(cell(w, 1, "FIATI"), "   110.0000");
    EXPECT_EQ(gui::ArrayServer::trimmed(cell(w, 2, "FIATI")), "");
    EXPECT_TRUE(w->RMCHANGE());
    w->RMCHANGE(false);

    // The name column is no target.
    ui_->clear();
    w->browser()->setCurrentColumn(2);
    EXPECT_TRUE(w->runCommand("COLMATHBM"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "At first, select a digital column for arithmetic!");
}

// A value the cell refuses, left in its editor when a column tool is asked
// for from the menu (which takes no focus), is said and the tool stops: no
// dialog, no question, no column computed from the old value.
TEST_F(ColumnToolsGuiTest, AValueRefusedInTheEditorStopsTheColumnTools) {
    write(kAll, "%");
    for (const char* command : {"COLMATHBM", "BMBAGLA", "DCAD_CALC"}) {
        SCOPED_TRACE(command);
        RM_EDIT_WINDOW* w = open();
        ASSERT_NE(w, nullptr);
        gui::Grid& g = *w->browser();
        const int dm = w->matrix()->fieldPos("DM");
        ASSERT_GT(dm, 0);
        const std::string before = cell(w, 1, "DM");
        ui_->clear();
        g.gotoRecord(1);
        g.setCurrentColumn(dm);
        g.setFocus();
        gridtest::typeText(g, "10.12345");
        ASSERT_TRUE(g.isEditing());
        // Whatever modal window the tool would open is noted and closed.
        bool dialogOpened = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&dialogOpened] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                dialogOpened = true;
                d->close();
            }
        });
        watch.start();
        EXPECT_TRUE(w->runCommand(command));
        watch.stop();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, text::decimalsRefusal(4));
        EXPECT_FALSE(dialogOpened);
        EXPECT_EQ(cell(w, 1, "DM"), before);
        EXPECT_FALSE(w->RMCHANGE());
        EXPECT_EQ(g.currentRecNo(), 1);
        EXPECT_EQ(g.currentColumn(), dm);
    }
}

// Column arithmetic writes what its column keeps: ME_PO keeps no decimals,
// so x 1.05 on 3350 and 3150 stores whole numbers and names the rows it
// rounded; a result wider than the column is not written and is named; CP
// keeps its 2 decimals. One box after the run tells them all.
TEST_F(ColumnToolsGuiTest, ColumnArithmeticKeepsTheColumnsDecimals) {
    struct Nutrient {
        const char* name;
        int decimals;
    };
    const std::vector<Nutrient> nutrients = {{"WEIGHT", 4}, {"DM", 2}, {"ME_PO", 0}, {"CP", 2}};
    ASSERT_TRUE(BM_CREATEDATAFILE());
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        int n = 0;
        for (const Nutrient& d : nutrients) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", ++n);
            t.put("NAME", std::string("Full ") + d.name);
            t.put("ABRRE", d.name);
            t.putNumber("DECIM", d.decimals);
        }
    }
    ASSERT_TRUE(CREATERMDATAFILE());
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        const std::vector<std::array<const char*, 3>> rows = {{"CORN", "  3350.0000", "    12.3400"},
                                                              {"WHEAT", "  3150.0000", "    10.0000"},
                                                              {"ROCK", "99999999999", "     1.0000"},
                                                              {"BARLEY", "  3000.0000", "           "}};
        int n = 0;
        for (const auto& [name, me, cp] : rows) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", ++n);
            t.put("YM_ADI", name);
            t.put("ME_PO", me);
            t.put("CP", cp);
        }
    }
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    auto times = [&](const char* field) {
        ui_->clear();
        w->browser()->setCurrentColumn(w->matrix()->fieldPos(field));
        answerArithmetic("1.05", &COLONMATHS::OPBCARPI);
        ui_->answer(ui::Answer::Yes);
        EXPECT_TRUE(w->runCommand("COLMATHBM"));
    };

    times("ME_PO");
    EXPECT_EQ(cell(w, 1, "ME_PO"), "  3518.0000");  // 3517.5
    EXPECT_EQ(cell(w, 2, "ME_PO"), "  3308.0000");  // 3307.5
    EXPECT_EQ(cell(w, 3, "ME_PO"), "99999999999");  // 104999999998.95 does not fit: kept
    EXPECT_EQ(cell(w, 4, "ME_PO"), "  3150.0000");  // whole: nothing to tell
    ASSERT_EQ(ui_->messages().size(), 2u);  // the question, then one box
    EXPECT_EQ(ui_->messages()[1].text, std::string(kResultsNotFitting) + "\r\n\r\nROCK\r\n\r\n" +
                                           kResultsRounded +
                                           "\r\n\r\nCORN: 3517.5000 rounded to 3518"
                                           "\r\nWHEAT: 3307.5000 rounded to 3308");

    times("CP");
    EXPECT_EQ(cell(w, 1, "CP"), "    12.9600");  // 12.957
    EXPECT_EQ(cell(w, 2, "CP"), "    10.5000");
    EXPECT_EQ(gui::ArrayServer::trimmed(cell(w, 4, "CP")), "");
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text, std::string(kResultsRounded) + "\r\n\r\nCORN: 12.9570 rounded to 12.96");
    w->RMCHANGE(false);
}

// The price is never below zero: column arithmetic that would take a price
// below zero leaves it as it was and names the row with the value refused,
// as typing -50 there is refused; the other rows are stored.
TEST_F(ColumnToolsGuiTest, ColumnArithmeticRefusesAPriceBelowZero) {
    write(kAll, "%");
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.append());
        t.putNumber("KOD", 3);
        t.put("YM_ADI", "Dear mix");
        t.put("FIATI", "   400.0000");
    }
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->setCurrentColumn(3);
    answerArithmetic("150", &COLONMATHS::OPBEKSI);
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(w->runCommand("COLMATHBM"));
    EXPECT_EQ(cell(w, 1, "FIATI"), "   100.0000");                   // -50 refused: unchanged
    EXPECT_EQ(gui::ArrayServer::trimmed(cell(w, 2, "FIATI")), "");  // blank - 150 is -150: refused
    EXPECT_EQ(cell(w, 3, "FIATI"), "   250.0000");
    ASSERT_EQ(ui_->messages().size(), 2u);  // the question, then the box naming the rows refused
    EXPECT_EQ(ui_->messages()[1].text,
              std::string(kResultsBelowZero) + "\r\n\r\nMineral mix: -50.000\r\nEmpty: -150.000");
    w->RMCHANGE(false);
}

// The box naming the rows rounded shows each value with the digits that
// decide its rounding: CORN's 8.5 / 1.17 is 7.26496, stored as 7.26, never
// shown as 7.2650, which would round to 7.27.
TEST_F(ColumnToolsGuiTest, TheRoundingBoxShowsTheDigitsThatDecide) {
    writeMatrix({{"WEIGHT", 4}, {"DM", 2}, {"CP", 2}}, {{{"YM_ADI", "CORN"}, {"CP", "     8.5000"}}});
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->setCurrentColumn(w->matrix()->fieldPos("CP"));
    answerArithmetic("1.17", &COLONMATHS::OPBBOLU);
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(w->runCommand("COLMATHBM"));
    EXPECT_EQ(cell(w, 1, "CP"), "     7.2600");
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text, std::string(kResultsRounded) + "\r\n\r\nCORN: 7.26496 rounded to 7.26");
    w->RMCHANGE(false);
}

// The macro's new value in the interpolation is read as its column reads a
// typed one: more decimals than its nutrient keeps are refused naming them,
// the dialog staying open, and a value it keeps is stored as typed, with
// its nutrient's decimals (45.12 was stored "45.1200").
TEST_F(ColumnToolsGuiTest, TheMacroValueKeepsItsNutrientsDecimals) {
    writeMatrix({{"WEIGHT", 4}, {"DM", 2}, {"CP", 2}, {"ME_PO", 0}},
                {{{"YM_ADI", "SOYBEAN MEAL"}, {"DM", "    90.0000"}, {"CP", "    44.0000"}, {"ME_PO", "  3300.0000"}}});
    struct Case {
        const char* macro;
        const char* refusedText;
        int decimals;  // named by the refusal
        const char* takenText;
        const char* stored;
    };
    const Case cases[] = {
        {"CP", "45.123", 2, "45.12", "      45.12"},
        {"CP", "13.555", 2, "13.55", "      13.55"},
        {"ME_PO", "3300.5", 0, "3350", "       3350"},
    };
    auto pick = [](QWidget* d, const std::string& name) {
        auto* list = qobject_cast<ChoiceListDialog*>(d);
        ASSERT_NE(list, nullptr);
        gui::ArrayServer* s = list->BROWSER->server();
        for (int r = 1; r <= s->recCount(); ++r)
            if (gui::ArrayServer::trimmed(s->get(r, "NAME")) == name) {
                list->BROWSER->gotoRecord(r);
                list->CHKSELECT();
                list->OPBTAMAM->click();
                return;
            }
        ADD_FAILURE() << name << " not offered";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.macro) + " " + c.refusedText);
        shell_.reset();
        resetTableServers();
        ui_->clear();
        RM_EDIT_WINDOW* w = open();
        ASSERT_NE(w, nullptr);
        bool stayedOpen = false;
        std::vector<std::string> refusals;
        int dialogs = 0;
        test::onModal([&](QWidget* macroChoice) {
            ++dialogs;
            test::onModal([&](QWidget* d) {
                ++dialogs;
                auto* entry = qobject_cast<MBM_WIND*>(d);
                ASSERT_NE(entry, nullptr);
                entry->MBM_EDIT->setText(c.refusedText);
                entry->MBM_EDIT->setModified(true);
                entry->PBTAMAM();
                stayedOpen = entry->isVisible();
                for (const auto& m : ui_->messages()) refusals.push_back(m.text);
                test::onModal([&](QWidget* marks) {
                    ++dialogs;
                    pick(marks, "DM");
                });
                entry->MBM_EDIT->setText(c.takenText);
                entry->MBM_EDIT->setModified(true);
                entry->PBTAMAM();
            });
            pick(macroChoice, c.macro);
        });
        ui_->answer(ui::Answer::Yes);
        EXPECT_TRUE(w->runCommand("BMBAGLA"));
        EXPECT_EQ(dialogs, 3);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(refusals, std::vector<std::string>{text::decimalsRefusal(c.decimals)});
        EXPECT_EQ(cell(w, 1, c.macro), c.stored);
        w->RMCHANGE(false);
    }
}

// A number copied into a column as typed is the user's own: a whole-number
// column refuses 3517.5 as typing it there does, and nothing changes.
TEST_F(ColumnToolsGuiTest, ACopiedNumberTheColumnCannotKeepIsRefused) {
    writeMatrix({{"WEIGHT", 4}, {"DM", 4}, {"ME_PO", 0}}, {{{"YM_ADI", "CORN"}, {"ME_PO", "  3350.0000"}}});
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    w->browser()->setCurrentColumn(w->matrix()->fieldPos("ME_PO"));
    answerArithmetic("3517.5", &COLONMATHS::OPBKOP);
    EXPECT_TRUE(w->runCommand("COLMATHBM"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, text::decimalsRefusal(0));
    EXPECT_EQ(cell(w, 1, "ME_PO"), "  3350.0000");
    EXPECT_FALSE(w->RMCHANGE());
}

}  // namespace
