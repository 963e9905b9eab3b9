#include <gtest/gtest.h>

#include <QVBoxLayout>

#include <memory>

#include "dialogs/grids.h"
#include "grid_helpers.h"

using namespace gridtest;
using tarvo::GridOwner;
namespace notice = tarvo::gui::notice;

namespace {

// An owner window that records what its grid tells it.
class Owner : public QWidget, public GridOwner {
public:
    explicit Owner(QWidget* parent = nullptr) : QWidget(parent) {
        resize(480, 220);
        new QVBoxLayout(this);
    }
    bool GIRDEG(bool v) override { return girdeg = v; }
    bool CHKDEG(bool v) override { return chkdeg = v; }
    void STATUSMESSAGE(const std::string& t) override { messages.push_back(t); }
    bool girdeg = false;
    bool chkdeg = false;
    std::vector<std::string> messages;
};

template <class G>
G* placeGrid(Owner& owner, ArrayServer& server) {
    auto* g = new G(&owner);
    owner.layout()->addWidget(g);
    g->use(&server);
    owner.show();
    settle();
    return g;
}

std::vector<FieldDesc> pickFields() { return {{"CHK", 'L', 1, 0}, {"CODE", 'N', 3, 0}, {"NAME", 'C', 30, 0}}; }

std::vector<Row> pickRows(int n) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({"F", std::to_string(i), "Item " + std::to_string(i)});
    return rows;
}

// Sends a notification to a grid as its server would and reads the flags.
template <class G>
std::pair<bool, bool> flagsAfter(int code) {
    Owner owner;
    ArrayServer server(pickFields(), pickRows(3));
    G grid(&owner);
    grid.use(&server);
    grid.notify(code, {});
    return {owner.girdeg, owner.chkdeg};
}

}  // namespace

TEST(ProgramGrids, NotificationsMarkTheOwnersFlag) {
    using Probe = std::pair<bool, bool> (*)(int);
    struct Kind {
        const char* name;
        Probe probe;
        int flag;  // 0 none, 1 GIRDEG, 2 CHKDEG
    };
    const std::vector<Kind> kinds = {
        {"YM", &flagsAfter<tarvo::YM_BBROWSER>, 1},
        {"SUB_YM", &flagsAfter<tarvo::SUB_YM_BBROWSER>, 1},
        {"BM", &flagsAfter<tarvo::BM_BBROWSER>, 1},
        {"SUB_BM", &flagsAfter<tarvo::SUB_BM_BBROWSER>, 1},
        {"BMO", &flagsAfter<tarvo::BMO_BBROWSER>, 1},
        {"YMG", &flagsAfter<tarvo::YMG_BBROWSER>, 1},
        {"YMK", &flagsAfter<tarvo::YMK_BBROWSER>, 1},
        {"AMAT", &flagsAfter<tarvo::AMAT_BBROWSER>, 1},
        {"YK_DLG", &flagsAfter<tarvo::YK_DLG_BBROWSER>, 1},
        {"KGIR", &flagsAfter<tarvo::KGIR_BBROWSER>, 1},
        {"SSEARCH", &flagsAfter<tarvo::SSEARCH_BBROWSER>, 2},
        {"GRPBELIRLE", &flagsAfter<tarvo::GRPBELIRLE_BBROWSER>, 2},
        {"BMEKLE", &flagsAfter<tarvo::BMEKLE_BBROWSER>, 2},
        {"MTBOT", &flagsAfter<tarvo::MTBOT_BBROWSER>, 0},
        {"CHOICE", &flagsAfter<tarvo::CHOICE_BBROWSER>, 0},
    };
    for (const Kind& k : kinds) {
        for (int code : {notice::FieldChanged, notice::Deleted, notice::Appended, notice::DataChanged}) {
            const auto [girdeg, chkdeg] = k.probe(code);
            EXPECT_EQ(girdeg, k.flag == 1) << k.name << " code " << code;
            EXPECT_EQ(chkdeg, k.flag == 2) << k.name << " code " << code;
        }
        for (int code : {notice::Close, notice::IntentToMove, notice::RecordChanged, notice::GoBottom, notice::GoTop}) {
            const auto [girdeg, chkdeg] = k.probe(code);
            EXPECT_FALSE(girdeg || chkdeg) << k.name << " code " << code;
        }
    }
}

TEST(ProgramGrids, AnEditThroughTheServerMarksTheWindow) {
    Owner owner;
    ArrayServer server(ingredientFields(), ingredientRows());
    auto* grid = placeGrid<tarvo::BM_BBROWSER>(owner, server);
    (void)grid;
    server.goTo(2);  // a move marks nothing
    EXPECT_FALSE(owner.girdeg);
    server.fieldPut("PRICE", "1");
    EXPECT_TRUE(owner.girdeg);
}

TEST(ProgramGrids, StockHintOnALeftClickOnAnOutOfStockRow) {
    std::vector<bool> stock = {true, false, true, true};
    tarvo::setStockViewSource([&stock] { return &stock; });
    struct Case {
        int rec;
        Qt::MouseButton button;
        bool emptyView;
        bool hint;
    };
    const std::vector<Case> cases = {
        {2, Qt::LeftButton, false, true},
        {2, Qt::RightButton, false, false},
        {1, Qt::LeftButton, false, false},
        {2, Qt::LeftButton, true, false},
    };
    for (const Case& c : cases) {
        stock = c.emptyView ? std::vector<bool>{} : std::vector<bool>{true, false, true, true};
        // The feed-ingredient window owns its grid directly.
        Owner window;
        ArrayServer server(ingredientFields(), ingredientRows());
        auto* ym = placeGrid<tarvo::YM_BBROWSER>(window, server);
        clickCell(*ym, c.rec, 2, c.button);
        EXPECT_EQ(window.messages.size(), c.hint ? 1u : 0u) << c.rec << " " << c.button;
        if (c.hint) {
            EXPECT_EQ(window.messages[0], "Feed ingredient is out of stock!");
        }

        // A pane's grid tells the window the pane sits in.
        Owner host;
        auto* pane = new Owner(&host);
        host.layout()->addWidget(pane);
        ArrayServer paneServer(ingredientFields(), ingredientRows());
        auto* sub = placeGrid<tarvo::SUB_YM_BBROWSER>(*pane, paneServer);
        host.show();
        settle();
        clickCell(*sub, c.rec, 2, c.button);
        EXPECT_EQ(host.messages.size(), c.hint ? 1u : 0u) << c.rec;
        EXPECT_TRUE(pane->messages.empty());
    }
    tarvo::setStockViewSource({});
}

TEST(ProgramGrids, MultipleChoiceClicksFlipChk) {
    Owner group, marks;
    ArrayServer groupServer(pickFields(), pickRows(4));
    ArrayServer marksServer(pickFields(), pickRows(4));
    auto* g = placeGrid<tarvo::GRPBELIRLE_BBROWSER>(group, groupServer);
    auto* m = placeGrid<tarvo::MTBOT_BBROWSER>(marks, marksServer);

    clickCell(*g, 3, 3);
    EXPECT_EQ(groupServer.get(3, "CHK"), "T");
    EXPECT_TRUE(group.chkdeg);
    clickCell(*g, 3, 1);  // on the check cell itself: one flip, not two
    EXPECT_EQ(groupServer.get(3, "CHK"), "F");
    clickCell(*g, 2, 2, Qt::RightButton);
    EXPECT_EQ(groupServer.get(2, "CHK"), "F");

    clickCell(*m, 1, 3);
    EXPECT_EQ(marksServer.get(1, "CHK"), "T");
    EXPECT_FALSE(marks.chkdeg);
    EXPECT_FALSE(marks.girdeg);
}

TEST(ProgramGrids, SearchGridFlipsFieldOneAndGoesToTheNameColumn) {
    Owner dialog;
    std::vector<FieldDesc> fields = {{"CHCK", 'L', 1, 0}, {"KOD", 'N', 3, 0}, {"NAME", 'C', 30, 0}, {"GRUP", 'C', 10, 0}};
    std::vector<Row> rows = {{"F", "1", "Arpa", "Tah\xFDl"}, {"F", "2", "Tuz", "Mineral"}};
    ArrayServer server(fields, rows);
    auto* grid = placeGrid<tarvo::SSEARCH_BBROWSER>(dialog, server);
    QApplication::setActiveWindow(&dialog);

    clickCell(*grid, 2, 4);
    EXPECT_EQ(server.get(2, "CHCK"), "T");
    EXPECT_TRUE(dialog.chkdeg);
    EXPECT_EQ(grid->currentColumn(), 3);

    grid->setCurrentColumn(4);
    clickCell(*grid, 1, 4, Qt::RightButton);
    EXPECT_EQ(server.get(1, "CHCK"), "F");
    EXPECT_EQ(grid->currentColumn(), 3);
    EXPECT_TRUE(grid->isActive());
}

TEST(ProgramGrids, SingleChoiceKeepsAtMostOneMark) {
    Owner dialog;
    ArrayServer server({{"NAME", 'C', 20, 0}}, {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}});
    auto* grid = placeGrid<tarvo::CHOICE_BBROWSER>(dialog, server);
    tarvo::gui::GridColumn mark;
    mark.kind = tarvo::gui::GridColumn::Kind::Check;
    mark.name = "CHECK";
    grid->openColumn(mark, 1);
    settle();
    const int pos = grid->columnPos("CHECK");

    grid->check(pos, 5);
    clickCell(*grid, 2, 2);
    EXPECT_TRUE(grid->isChecked(pos, 2));
    EXPECT_EQ(grid->checkedCount(pos), 1);
    clickCell(*grid, 2, 1);
    EXPECT_EQ(grid->checkedCount(pos), 0);

    // The dialog's Space runs the same on the current row.
    grid->gotoRecord(4);
    grid->CELLCLICKED();
    EXPECT_TRUE(grid->isChecked(pos, 4));
    grid->CELLCLICKED();
    EXPECT_EQ(grid->checkedCount(pos), 0);
    EXPECT_FALSE(dialog.chkdeg || dialog.girdeg);
}
