#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>

#include "animal_fixture.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "platform/gui/grid/array_server.h"
#include "refdata/bm_haytur_wind.h"
#include "refdata/hay_tur_kod_wind.h"
#include "support/refused_edit.h"

namespace tarvo::animaltest {
namespace {

class TypesEditorTest : public AnimalTablesTest {
protected:
    void SetUp() override {
        AnimalTablesTest::SetUp();
        registerAnimalTypesEditor();
        writeDefinitions();
        writeLists();
    }
    // Runs HTKODEDITWIN from the maintenance menu; `act` works the editor
    // and closes it.
    void runEditor(const std::function<void(HAY_TUR_KOD_WIND*)>& act) {
        bool ran = false;
        test::onModal([&](QWidget* w) {
            ran = true;
            auto* editor = qobject_cast<HAY_TUR_KOD_WIND*>(w);
            ASSERT_NE(editor, nullptr);
            act(editor);
            if (editor->isVisible()) {
                ADD_FAILURE() << "the editor is still open";
                editor->done(0);
            }
        });
        shell().action("HTKODEDITWIN")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(ran);
    }
    static void typeName(HAY_TUR_KOD_WIND* w, const QString& name) {
        gridtest::typeText(*w->browser(), name);
        if (QLineEdit* e = gridtest::editor(*w->browser())) gridtest::key(e, Qt::Key_Return, "\r");
        gridtest::settle();
    }
    static void click(HAY_TUR_KOD_WIND* w, const char* button) { w->findChild<QPushButton*>(button)->click(); }
    static std::vector<std::string> names(HAY_TUR_KOD_WIND* w) {
        std::vector<std::string> out;
        for (const auto& row : w->server()->data())
            out.push_back(gui::ArrayServer::trimmed(row[0]) + ":" + gui::ArrayServer::trimmed(row[1]));
        return out;
    }
};

TEST_F(TypesEditorTest, AnEmptyListTakesAnAddOnly) {
    writeTypes({});
    const auto before = bytes();
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        EXPECT_EQ(w->windowTitle(), "Animal Species Code and Name Entry");
        click(w, "PBINS");
        click(w, "PBSIL");  // no question: there is nothing to delete
        EXPECT_EQ(w->server()->recCount(), 0);
        click(w, "PBYENI");
        EXPECT_EQ(names(w), std::vector<std::string>{"1:"});
        EXPECT_EQ(w->browser()->currentColumn(), 2);
        click(w, "PBCIKIS");  // an added row alone is no change: no question
    });
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(bytes(), before);
}

TEST_F(TypesEditorTest, AMissingTypesTableIsMadeWithOneType) {
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        EXPECT_EQ(names(w), std::vector<std::string>{"1:"});
        w->close();
    });
    EXPECT_TRUE(fs::exists(path("KRVHATUKOD.DBF").fs()));
    EXPECT_EQ(readWithDbfread("KRVHATUKOD.DBF"), std::vector<std::string>{"1|"});
}

TEST_F(TypesEditorTest, ClosingWithoutSavingLeavesBothTablesAlone) {
    // Cancel after a named insertion asks and No drops it; the close box
    // after an unnamed insertion drops the row and asks nothing.
    struct Case {
        const char* what;
        bool name;
        bool closeBox;
    };
    for (const Case c : {Case{"named, Cancel, No", true, false}, Case{"unnamed, close box", false, true}}) {
        writeTypes({"Broiler", "Layer", "Dairy", "Beef", "Sheep"});
        const auto before = bytes();
        ui_->clear();
        if (c.name) ui_->answer(ui::Answer::No);
        runEditor([&](HAY_TUR_KOD_WIND* w) {
            w->browser()->gotoRecord(2);
            click(w, "PBINS");
            EXPECT_EQ(names(w)[1], "2:") << c.what;
            EXPECT_EQ(names(w)[2], "3:Layer") << c.what;
            EXPECT_TRUE(w->BOSKAYIT() && w->HTBSCHANGE()) << c.what;
            if (c.name) typeName(w, "Turkey");
            EXPECT_EQ(w->HTKCHANGE(), c.name) << c.what;
            if (c.closeBox) w->close();
            else click(w, "PBCIKIS");
        });
        if (c.name)
            EXPECT_EQ(texts(), std::vector<std::string>{
                                   "Warning...|Animal type and code defination changed!\n\nDo you want to save?"});
        else
            EXPECT_TRUE(ui_->messages().empty());
        EXPECT_EQ(bytes(), before) << c.what;
    }
}

// Escape or the close box at the save question (Cancel) keep the editor
// open with the type typed, by Exit or the close box.
TEST_F(TypesEditorTest, CancelAtTheSaveQuestionKeepsTheEditorAndItsTypes) {
    writeTypes({"Broiler", "Layer", "Dairy"});
    const auto before = bytes();
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        w->browser()->gotoRecord(2);
        click(w, "PBINS");
        typeName(w, "Turkey");
        for (bool closeBox : {false, true}) {
            SCOPED_TRACE(closeBox);
            ui_->clear();
            ui_->answer(ui::Answer::Cancel);
            if (closeBox) w->close();
            else click(w, "PBCIKIS");
            EXPECT_EQ(texts(), std::vector<std::string>{
                                   "Warning...|Animal type and code defination changed!\n\nDo you want to save?"});
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->HTKCHANGE());
            EXPECT_EQ(names(w)[1], "2:Turkey");
            EXPECT_EQ(bytes(), before);
        }
        ui_->answer(ui::Answer::No);
        click(w, "PBCIKIS");
    });
    EXPECT_EQ(bytes(), before);
}

// Cells copied side by side from a spreadsheet come joined by a tab: pasted
// into a type's name, in its editor or onto the cell, the text is refused
// whole in the number cells' words, the name and the tables kept. One
// spreadsheet cell with its line end is still taken.
TEST_F(TypesEditorTest, ATabJoinedPasteIntoANameIsRefusedAsMoreThanOneCell) {
    writeTypes({"Broiler", "Layer"});
    const auto before = bytes();
    const QString refusal = gui::displayText(*paths::tableNameRefusal("a\tb", "entry"));
    ASSERT_TRUE(refusal.contains(text::kMoreThanOneCellText));
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        gui::Grid& g = *w->browser();
        for (const QString& clip : {QStringLiteral("a\tb"), QStringLiteral("Turkey\t12"), QStringLiteral("\tTurkey")}) {
            SCOPED_TRACE(clip.toStdString());
            const test::LeftCell left = test::pasteAndLeave(g, 2, 2, clip, Qt::Key_Return);
            ASSERT_TRUE(left.editorOpened);
            EXPECT_EQ(left.boxes.join('|').toStdString(), refusal.toStdString());
            test::ShownBoxes shown;
            g.gotoRecord(2);
            g.setCurrentColumn(2);
            g.setFocus();
            QGuiApplication::clipboard()->setText(clip);
            QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
            test::settleEvents();
            EXPECT_EQ(shown.texts().join('|').toStdString(), refusal.toStdString());
            EXPECT_EQ(names(w), (std::vector<std::string>{"1:Broiler", "2:Layer"}));
            EXPECT_FALSE(w->HTKCHANGE());
        }
        const test::LeftCell cell = test::pasteAndLeave(g, 2, 2, "Turkey\n", Qt::Key_Return);
        EXPECT_TRUE(cell.boxes.isEmpty()) << cell.boxes.join('|').toStdString();
        EXPECT_EQ(names(w), (std::vector<std::string>{"1:Broiler", "2:Turkey"}));
        ui_->answer(ui::Answer::No);
        click(w, "PBCIKIS");
    });
    EXPECT_EQ(bytes(), before);
}

TEST_F(TypesEditorTest, SaveAndExitWritesTheTypesWithTheirTicksMoved) {
    writeTypes({"Broiler", "Layer", "Dairy"});
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        w->browser()->gotoRecord(2);
        click(w, "PBINS");
        typeName(w, "Turkey");
        click(w, "PBKAYDET");
    });
    EXPECT_EQ(texts(), std::vector<std::string>{"Info...|The changes saved..."});
    EXPECT_EQ(readWithDbfread("KRVHATUKOD.DBF"),
              (std::vector<std::string>{"1|Broiler", "2|Turkey", "3|Layer", "4|Dairy"}));
    // Type t ticked nutrient t and Layer (type 2) every nutrient; Layer's
    // ticks now stand under code 3 and the new type 2 has none.
    const std::vector<std::string> lists = readWithDbfread("KRVHTBMSPEC.DBF");
    ASSERT_EQ(lists.size(), 3u);
    const std::string noMore = [] {
        std::string s;
        for (int t = 6; t <= 50; ++t) s += "|F";
        return s;
    }();
    EXPECT_EQ(lists[0], "1|Name of DM|DM|T|F|T|F|F" + noMore);
    EXPECT_EQ(lists[1], "2|Name of CP|CP|F|F|T|F|F" + noMore);
    EXPECT_EQ(lists[2], "3|Name of CA|CA|F|F|T|T|F" + noMore);
}

TEST_F(TypesEditorTest, DeletingAsksFirstAndRenumbers) {
    writeTypes({"Broiler", "Layer", "Dairy"});
    ui_->answer(ui::Answer::No);
    ui_->answer(ui::Answer::Yes);
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        w->browser()->gotoRecord(2);
        click(w, "PBSIL");
        EXPECT_EQ(w->server()->recCount(), 3);
        EXPECT_FALSE(w->HTKCHANGE());
        // The context menu reaches the same command.
        QAction* del = w->contextMenu()->findChild<QAction*>("PBSIL");
        ASSERT_NE(del, nullptr);
        EXPECT_EQ(del->text(), "&Delete Animal Type");
        del->trigger();
        EXPECT_EQ(names(w), (std::vector<std::string>{"1:Broiler", "2:Dairy"}));
        EXPECT_TRUE(w->HTKCHANGE() && w->HTBSCHANGE());
        click(w, "PBKAYDET");
    });
    EXPECT_EQ(texts(), (std::vector<std::string>{"Warning...|Selected animal type is deleting!",
                                                 "Warning...|Selected animal type is deleting!",
                                                 "Info...|The changes saved..."}));
    for (int i : {0, 1}) EXPECT_EQ(ui_->messages()[i].defaultAnswer, ui::Answer::No);  // Enter keeps the type
    EXPECT_EQ(readWithDbfread("KRVHATUKOD.DBF"), (std::vector<std::string>{"1|Broiler", "2|Dairy"}));
    // Dairy's tick on CA moved from column 3 to column 2; column 3 is free.
    EXPECT_EQ(readWithDbfread("KRVHTBMSPEC.DBF")[2].substr(0, 22), "3|Name of CA|CA|F|T|F|");
}

TEST_F(TypesEditorTest, ASaveRefusedByAnotherProgramWritesNeitherTable) {
    writeTypes({"Broiler", "Layer", "Dairy"});
    const auto before = bytes();
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::No);
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        w->browser()->gotoRecord(2);
        click(w, "PBINS");
        typeName(w, "Turkey");
        {
            test::ChildProcess holder(
                {test::siblingProgram("table_helper"), "hold", path("KRVHATUKOD.DBF").native(), "exclusive"});
            ASSERT_EQ(holder.readLine(), "OPEN");
            click(w, "PBCIKIS");
            holder.closeInput();
            holder.wait();
        }
        // The window stays with its rows and flags.
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->HTKCHANGE() && w->HTBSCHANGE());
        EXPECT_EQ(bytes(), before);
        click(w, "PBCIKIS");
    });
    ASSERT_EQ(ui_->messages().size(), 3u);
    EXPECT_EQ(ui_->messages()[1].caption, "Hata...");
    EXPECT_EQ(ui_->messages()[1].text.rfind("Failed to open database file KRVHATUKOD.DBF! : ", 0), 0u);
    EXPECT_EQ(bytes(), before);
}

// Another computer saves the types, or the lists this editor read to move
// their columns, between the read and the save: the save asks, No the
// default, and No writes neither table and keeps the editor open with its
// types, by Save and exit or by the close's save question; Yes writes.
TEST_F(TypesEditorTest, ATableSavedElsewhereSinceTheEditorReadItIsWrittenOverOnlyOnYes) {
    const struct {
        const char* table;
        const char* field;
        bool byClose;
    } cases[] = {
        {"KRVHATUKOD.DBF", "HTNAME", false},
        {"KRVHATUKOD.DBF", "HTNAME", true},
        {"KRVHTBMSPEC.DBF", "BMNAME", false},
        {"KRVHTBMSPEC.DBF", "BMNAME", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.byClose ? " by the close" : " by save and exit"));
        writeTypes({"Broiler", "Layer", "Dairy"});
        writeLists();
        ui_->clear();
        runEditor([&](HAY_TUR_KOD_WIND* w) {
            w->browser()->gotoRecord(2);
            click(w, "PBINS");
            typeName(w, "Turkey");
            {
                dbf::Table t;
                ASSERT_TRUE(t.open(path(c.table), dbf::Share::Shared, dbf::Access::ReadWrite));
                t.go(1);
                ASSERT_TRUE(t.put(c.field, "Theirs"));
                ASSERT_TRUE(t.commit());
            }
            const auto theirs = bytes();
            if (c.byClose) ui_->answer(ui::Answer::Yes);  // save at the close's question
            ui_->answer(ui::Answer::No);
            click(w, c.byClose ? "PBCIKIS" : "PBKAYDET");
            ASSERT_EQ(ui_->messages().size(), c.byClose ? 2u : 1u);
            const auto& asked = ui_->messages().back();
            EXPECT_EQ(asked.text.rfind(std::string(c.table) + " has been changed by another program or computer", 0),
                      0u)
                << asked.text;
            EXPECT_EQ(asked.defaultAnswer, ui::Answer::No);
            EXPECT_EQ(bytes(), theirs);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->HTKCHANGE() && w->HTBSCHANGE());
            EXPECT_EQ(names(w)[1], "2:Turkey");

            ui_->clear();
            ui_->answer(ui::Answer::Yes);
            click(w, "PBKAYDET");
            EXPECT_TRUE(ui_->scriptDone());
        });
        EXPECT_EQ(readWithDbfread("KRVHATUKOD.DBF"),
                  (std::vector<std::string>{"1|Broiler", "2|Turkey", "3|Layer", "4|Dairy"}));
    }
}

TEST_F(TypesEditorTest, AnInsertedTypeGetsItsOwnListInTheListsWindow) {
    writeTypes({"Broiler", "Layer", "Dairy"});
    registerNutrientListsEditor();
    runEditor([&](HAY_TUR_KOD_WIND* w) {
        w->browser()->gotoRecord(2);
        click(w, "PBINS");
        typeName(w, "Turkey");
        click(w, "PBKAYDET");
    });
    auto openLists = [&] {
        shell().action("HTBMSSELWIN")->trigger();
        gridtest::settle();
        return qobject_cast<BM_HAYTUR_WIND*>(shell().GETDWINDOW("BM_HAYTUR_WIND"));
    };
    BM_HAYTUR_WIND* lists = openLists();
    ASSERT_NE(lists, nullptr);
    // Layer ticked every nutrient; its ticks now stand under the third
    // type, and the new second type's column is empty.
    for (int rec = 1; rec <= 3; ++rec) {
        EXPECT_TRUE(lists->server()->logical(rec, 6)) << rec;
        EXPECT_FALSE(lists->server()->logical(rec, 5)) << rec;
    }
    EXPECT_EQ(lists->browser()->gridModel()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(), "Turkey");
    gridtest::clickCell(*lists->browser(), 2, 5);  // CP for the turkey
    EXPECT_EQ(lists->selectedType()->text(), "Turkey");
    lists->runCommand("KAYDET");
    lists->runCommand("CIKIS");
    gridtest::settle();
    lists = openLists();
    ASSERT_NE(lists, nullptr);
    EXPECT_TRUE(lists->server()->logical(2, 5));
    EXPECT_FALSE(lists->server()->logical(1, 5));
    EXPECT_EQ(texts(), std::vector<std::string>{"Info...|The changes saved..."});
}

}  // namespace
}  // namespace tarvo::animaltest
