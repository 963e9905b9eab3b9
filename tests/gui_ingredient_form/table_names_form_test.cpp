// The name and the group typed into the ingredient form go into the
// reference matrix: a letter the tables have no byte for refuses the text
// whole on every road that saves, the form staying open on the field.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>

#include <fstream>
#include <optional>
#include <iterator>

#include "form_fixture.h"
#include "support/refused_edit.h"
#include "support/table_names.h"

namespace tarvo::formtest {
namespace {

const std::string kChangedQuestion =
    "Warning...|The content of the selected feed item has changed!\r\n\r\nDoyo wat to save it?";

enum class Road { Save, SaveAs, CancelYes };
const char* roadName(Road r) { return r == Road::Save ? "Save" : r == Road::SaveAs ? "Save as" : "Cancel, Yes"; }

std::string bytesOf(const paths::Path& p) {
    std::ifstream in(p.fs(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One key per character; a sign beyond the first 65536 comes as one key
// with its two halves, as the keyboard sends it.
void typeInto(QWidget* w, const QString& text) {
    for (const char32_t cp : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&cp, 1);
        key(w, ch.size() == 1 ? ch.at(0).toUpper().unicode() : 0, ch);
    }
}

class TableNamesFormTest : public FormTest {
protected:
    // The field typed into: the name, or the edit line of the group list.
    static QWidget* fieldOf(YM_YAZ_WIND* f, bool group) {
        return group ? static_cast<QWidget*>(f->groupList()) : f->nameField();
    }
    static void typeOver(YM_YAZ_WIND* f, bool group, const QString& text) {
        QLineEdit* e = group ? f->groupList()->lineEdit() : f->nameField();
        e->setFocus();
        settle();
        e->selectAll();
        typeInto(e, text);
        f->priceField()->setFocus();  // leaving the field marks the change
        settle();
    }
    std::string onDisk(int rec, const char* field) const {
        dbf::Table t;
        if (!t.open(matrixPath(), dbf::Share::Shared) || !t.go(static_cast<std::uint32_t>(rec))) return "(none)";
        return gui::ArrayServer::trimmed(t.get(field));
    }
};

TEST_F(TableNamesFormTest, ANameOrGroupTheTablesCannotKeepIsRefusedOnEverySave) {
    for (const test::TableName& name : test::kTableNames) {
        // The group's roads first: after the name's Save as, a copy of the
        // renamed row holds the name a second Save as would give its copy,
        // which the matrix refuses.
        for (const bool group : {true, false}) {
            for (const Road road : {Road::Save, Road::SaveAs, Road::CancelYes}) {
                SCOPED_TRACE(std::string(name.typed) + (group ? " group " : " name ") + roadName(road));
                ui_->clear();
                const std::string diskBefore = bytesOf(matrixPath());
                RM_EDIT_WINDOW* w = open();
                ASSERT_NE(w, nullptr);
                const auto rowsBefore = w->matrix()->data();
                w->browser()->gotoRecord(1);
                const std::string refusal =
                    "Error...|" + paths::tableNameRefusal(name.typed, group ? "group name" : "feed ingredient name")
                                      .value_or("(kept)");
                bool refusedStaysOpen = false;
                std::vector<std::string> shownAtRefusal;
                withForm<YM_YAZ_WIND>(w, "RMEDIT", [&](YM_YAZ_WIND* f) {
                    typeOver(f, group, QString::fromUtf8(name.typed));
                    EXPECT_TRUE(f->YYCHANGE());
                    if (road == Road::SaveAs) {
                        f->enterGrid();
                        settle();
                        if (name.kept) ui_->answer(ui::Answer::Yes);
                        f->PBFKAYDET();
                    } else if (road == Road::CancelYes) {
                        ui_->answer(ui::Answer::Yes);
                        f->PBIPTAL();
                    } else {
                        f->PBKAYDET();
                    }
                    settle();
                    if (!name.kept) {
                        refusedStaysOpen = f->isVisible();
                        shownAtRefusal = texts();
                        EXPECT_FALSE(f->RESULT);
                        EXPECT_TRUE(fieldOf(f, group)->hasFocus());
                        ui_->answer(ui::Answer::No);  // then cancelled without saving
                    }
                });
                if (!name.kept) {
                    EXPECT_TRUE(refusedStaysOpen);
                    std::vector<std::string> expected{refusal};
                    if (road == Road::CancelYes) expected.insert(expected.begin(), kChangedQuestion);
                    EXPECT_EQ(shownAtRefusal, expected);
                    EXPECT_EQ(w->matrix()->data(), rowsBefore);
                    EXPECT_FALSE(w->RMCHANGE());
                    closeEditor(w);
                    EXPECT_EQ(bytesOf(matrixPath()), diskBefore);
                    continue;
                }
                for (const std::string& m : texts()) EXPECT_NE(m.rfind("Error...", 0), 0u) << m;
                const int rec = road == Road::SaveAs ? 2 : 1;
                const char* field = group ? "GRUBU" : "YM_ADI";
                // A copy takes its name with "-2".
                const std::string kept = std::string(name.kept) + (road == Road::SaveAs && !group ? "-2" : "");
                EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(rec, field)), kept);
                ui_->answer(ui::Answer::Yes);  // the editor saves when closed,
                ui_->answer(ui::Answer::No);   // without a backup
                closeEditor(w);
                EXPECT_EQ(onDisk(rec, field), kept);
            }
        }
    }
}

// One spreadsheet cell pasted into the name or the group brings its line
// end: dropped, as the name cells of the grids drop it; a line break inside
// is refused with a word, and so is a name longer than the matrix field that
// keeps it (30 characters, 11 for a group), never cut to the width.
TEST_F(TableNamesFormTest, APastedNameIsOneLineNoLongerThanItsFieldOrRefusedWithAWord) {
    const std::string name30(30, 'n'), group11(11, 'g');
    struct Case {
        bool group;
        std::string clip;
        std::optional<std::string> kept;  // nothing: refused
    } cases[] = {{false, "Oat hulls\n", "Oat hulls"}, {false, "Oat hulls\r\n", "Oat hulls"},
                 {false, "Oat\nhulls", std::nullopt}, {false, "Oat hulls\n\n", std::nullopt},
                 {true, "OATS\n", "OATS"},            {true, "OA\nTS", std::nullopt},
                 {false, name30 + "\n", name30},       {false, name30 + "x", std::nullopt},
                 {true, group11 + "\r\n", group11},    {true, group11 + "x", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group ? "group " : "name ") + "\"" + c.clip + "\"");
        ui_->clear();
        RM_EDIT_WINDOW* w = open();
        ASSERT_NE(w, nullptr);
        w->browser()->gotoRecord(1);
        bool stayedOpen = false;
        withForm<YM_YAZ_WIND>(w, "RMEDIT", [&](YM_YAZ_WIND* f) {
            QLineEdit* e = c.group ? f->groupList()->lineEdit() : f->nameField();
            e->setFocus();
            settle();
            e->selectAll();
            QGuiApplication::clipboard()->setText(QString::fromStdString(c.clip));
            key(e, Qt::Key_V, {}, Qt::ControlModifier);
            EXPECT_EQ(e->text(), QString::fromStdString(c.clip));  // taken as it came, uncut
            f->priceField()->setFocus();
            settle();
            f->PBKAYDET();
            settle();
            stayedOpen = f->isVisible();
            if (stayedOpen) ui_->answer(ui::Answer::No);  // then cancelled without saving
        });
        const char* field = c.group ? "GRUBU" : "YM_ADI";
        if (c.kept) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(texts().empty()) << ::testing::PrintToString(texts());
            EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(1, field)), *c.kept);
            ui_->answer(ui::Answer::No);  // the editor closes without saving
        } else {
            EXPECT_TRUE(stayedOpen);
            ASSERT_FALSE(texts().empty());
            EXPECT_EQ(texts()[0], "Error...|" + *paths::tableNameRefusal(c.clip, c.group ? "group name" : "feed ingredient name",
                                                                         c.group ? 11 : 30));
            EXPECT_EQ(gui::ArrayServer::trimmed(w->matrix()->get(1, field)), c.group ? "CEREAL" : "Barley");
        }
        closeEditor(w);
    }
}

// The same refusal through the program's real message box, closed by a
// timer: the form stays open, and cancelling it saves nothing.
TEST_F(TableNamesFormTest, TheRefusalIsARealMessageBox) {
    const char* typed = test::kTableNames[0].typed;
    const std::string diskBefore = bytesOf(matrixPath());
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    const auto rowsBefore = w->matrix()->data();
    w->browser()->gotoRecord(1);
    test::ShownBoxes boxes;  // a question is answered No
    bool stayed = false;
    withForm<YM_YAZ_WIND>(w, "RMEDIT", [&](YM_YAZ_WIND* f) {
        typeOver(f, false, QString::fromUtf8(typed));
        f->PBKAYDET();
        settle();
        stayed = f->isVisible();
        EXPECT_EQ(boxes.texts(), QStringList{gui::toQ(*paths::tableNameRefusal(typed, "feed ingredient name"))});
        // The form's own focus: the window comes back active only later.
        EXPECT_EQ(f->focusWidget(), f->nameField());
        EXPECT_EQ(f->nameField()->text(), QString::fromUtf8(typed));
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(w->matrix()->data(), rowsBefore);
    EXPECT_FALSE(w->RMCHANGE());
    closeEditor(w);
    EXPECT_EQ(bytesOf(matrixPath()), diskBefore);
}

// The picker adds a feed ingredient to a ration by its name: a second row of
// a name the matrix holds would never reach one. Every road that names a
// row (Add, Save, Save as, Cancel's Yes) refuses a name another row holds,
// compared trimmed and upper-cased the Turkish way, naming the row's name;
// the form stays on the name with nothing handed over. The steps run in
// order on one editor over Barley, Wheat, Maize, Soybean meal and Oats.
TEST_F(TableNamesFormTest, ANameAnotherRowHoldsIsRefusedNamingIt) {
    enum class How { Add, Save, SaveAs, CancelYes };
    struct Step {
        How how;
        int row;             // the row the editor is on
        const char* typed;   // the name typed into the form
        const char* refusedAs;  // the name the refusal gives; nullptr: taken
    } steps[] = {
        {How::Add, 1, "maize ", "Maize"},
        {How::Save, 1, "WHEAT", "Wheat"},
        {How::CancelYes, 1, "oats", "Oats"},
        {How::Save, 1, "BARLEY", nullptr},  // its own name in other letters
        {How::Save, 5, "Wheat-2", nullptr},
        {How::SaveAs, 2, "wheat", "Wheat-2"},  // the copy's name is held
        {How::Add, 1, "Rye", nullptr},
    };
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + " on row " + std::to_string(step.row));
        ui_->clear();
        const auto rowsBefore = w->matrix()->data();
        w->browser()->gotoRecord(step.row);
        std::vector<std::string> shown;
        bool stayed = false;
        auto act = [&](YM_YAZ_WIND* f) {
            typeOver(f, false, QString::fromUtf8(step.typed));
            if (step.how == How::SaveAs) {
                f->enterGrid();
                settle();
                f->PBFKAYDET();
            } else if (step.how == How::CancelYes) {
                ui_->answer(ui::Answer::Yes);
                f->PBIPTAL();
            } else {
                f->PBKAYDET();
            }
            settle();
            if (!step.refusedAs) return;
            stayed = f->isVisible();
            shown = texts();
            EXPECT_FALSE(f->RESULT);
            EXPECT_TRUE(f->nameField()->hasFocus());
            ui_->answer(ui::Answer::No);  // then cancelled without saving
        };
        if (step.how == How::Add) withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", act);
        else withForm<YM_YAZ_WIND>(w, "RMEDIT", act);
        if (step.refusedAs) {
            std::vector<std::string> expected{"Warning...|" + std::string(step.refusedAs) +
                                              " is in the reference matrix already!\r\n\r\nEnter another name..."};
            if (step.how == How::CancelYes) expected.insert(expected.begin(), kChangedQuestion);
            EXPECT_TRUE(stayed);
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(w->matrix()->data(), rowsBefore);
            continue;
        }
        const std::vector<std::string> now = names(w);
        EXPECT_NE(std::find_if(now.begin(), now.end(),
                               [&](const std::string& n) { return n.ends_with(" " + std::string(step.typed)); }),
                  now.end());
    }
    ui_->answer(ui::Answer::No);  // the editor not saved as it closes
    closeEditor(w);
}

}  // namespace
}  // namespace tarvo::formtest
