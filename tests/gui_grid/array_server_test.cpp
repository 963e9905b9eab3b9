#include <gtest/gtest.h>

#include "grid_helpers.h"

using namespace gridtest;
namespace notice = tarvo::gui::notice;

namespace {

struct Heard {
    std::vector<std::pair<int, std::string>> notes;
    bool answer = true;
    ArrayServer::Client client() {
        return [this](int code, const std::string& d) {
            notes.emplace_back(code, d);
            return answer;
        };
    }
    std::vector<int> codes() const {
        std::vector<int> c;
        for (const auto& n : notes) c.push_back(n.first);
        return c;
    }
};

// Counts the emissions of one signal (Qt's own spy lives in a module the
// tests do not link).
struct Count {
    int n = 0;
    template <typename Signal>
    Count(ArrayServer* s, Signal sig) {
        QObject::connect(s, sig, s, [this] { ++n; });
    }
    int count() const { return n; }
};

}  // namespace

TEST(ArrayServer, OrderKeepsRecordNumbersWithTheirRows) {
    ArrayServer s(ingredientFields(), ingredientRows());
    ASSERT_TRUE(s.setOrder("price", false, true));
    // Cheapest first: maize (3), barley (1), wheat (2), soybean meal (4).
    EXPECT_EQ(s.order(), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(s.get(3, "NAME"), "M\xFDs\xFDr");
    EXPECT_EQ(s.recordOfRow(0), 3);
    EXPECT_EQ(s.rowOfRecord(4), 3);
    EXPECT_EQ(s.data(s.index(0, 1)).toString(), QString::fromUtf8("Mısır"));
    EXPECT_EQ(s.headerData(0, Qt::Vertical).toInt(), 3);

    // Walking follows the order; the pointer names records.
    s.goTop();
    std::vector<int> walked;
    while (!s.eof()) {
        walked.push_back(s.recNo());
        s.skip(1);
    }
    EXPECT_EQ(walked, (std::vector<int>{3, 1, 2, 4}));

    // Descending text order, stable among equals.
    s.put(4, "NAME", "Arpa");
    s.setOrder("NAME", true);
    EXPECT_EQ(s.order(), (std::vector<int>{3, 2, 1, 4}));
    s.clearOrder();
    EXPECT_EQ(s.order(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(ArrayServer, SuspendedChangesArriveAsOneResetOnResume) {
    ArrayServer s(ingredientFields(), ingredientRows());
    Heard heard;
    s.addClient(heard.client());
    Count resets(&s, &QAbstractItemModel::modelReset);
    Count inserted(&s, &QAbstractItemModel::rowsInserted);
    Count changed(&s, &QAbstractItemModel::dataChanged);

    s.suspendNotification();
    s.suspendNotification();  // nested, as bulk operations do
    s.append();
    s.fieldPut("NAME", "Kepek");
    s.appendRow({"  6", "Mermer tozu", "      0.900", "", "T"});
    s.goTo(2);
    s.deleteRecord();
    s.pack();
    s.resetNotification();
    EXPECT_EQ(resets.count(), 0);  // still suspended once
    s.resetNotification();

    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(heard.notes.empty());
    EXPECT_EQ(s.recCount(), 5);
    EXPECT_EQ(s.rowCount(), 5);
    EXPECT_EQ(s.get(4, "NAME"), "Kepek");

    // Without changes a resume resets nothing.
    s.suspendNotification();
    s.resetNotification();
    EXPECT_EQ(resets.count(), 1);

    // Outside a suspension a single write is a single cell-row change.
    s.put(1, "PRICE", "      7.300");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count(), 1);
}

TEST(ArrayServer, NotificationCodesOfEachOperation) {
    struct Case {
        const char* what;
        std::function<void(ArrayServer&)> op;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"put", [](ArrayServer& s) { s.fieldPut("PRICE", "1"); }, {notice::FieldChanged}},
        {"append", [](ArrayServer& s) { s.append(); }, {notice::IntentToMove, notice::Appended}},
        {"goto", [](ArrayServer& s) { s.goTo(3); }, {notice::IntentToMove, notice::RecordChanged}},
        {"skip0", [](ArrayServer& s) { s.skip(0); }, {notice::IntentToMove, notice::RecordChanged}},
        {"top", [](ArrayServer& s) { s.goTop(); }, {notice::IntentToMove, notice::GoTop}},
        {"bottom", [](ArrayServer& s) { s.goBottom(); }, {notice::IntentToMove, notice::GoBottom}},
        {"delete", [](ArrayServer& s) { s.deleteRecord(); }, {notice::Deleted}},
        {"pack", [](ArrayServer& s) { s.deleteRecord(); s.pack(); },
         {notice::Deleted, notice::RecordChanged, notice::DataChanged}},
        {"close", [](ArrayServer& s) { s.close(); }, {notice::Close}},
    };
    for (const Case& c : cases) {
        ArrayServer s(ingredientFields(), ingredientRows());
        Heard heard;
        s.addClient(heard.client());
        c.op(s);
        EXPECT_EQ(heard.codes(), c.codes) << c.what;
    }
    ArrayServer s(ingredientFields(), ingredientRows());
    Heard heard;
    s.addClient(heard.client());
    s.put(2, "SHARE", "5");
    ASSERT_EQ(heard.notes.size(), 1u);
    EXPECT_EQ(heard.notes[0].second, "SHARE");
}

TEST(ArrayServer, ClientMayRefuseAMove) {
    ArrayServer s(ingredientFields(), ingredientRows());
    Heard heard;
    heard.answer = false;
    s.addClient(heard.client());
    EXPECT_FALSE(s.goTo(3));
    EXPECT_FALSE(s.append());
    EXPECT_EQ(s.recNo(), 1);
    EXPECT_EQ(s.recCount(), 4);
}

TEST(ArrayServer, TypedFieldsAreStoredInTheirForm) {
    ArrayServer s({{"N", 'N', 11, 3}, {"L", 'L', 1, 0}, {"C", 'C', 5, 0}}, {});
    EXPECT_TRUE(s.eof());
    EXPECT_TRUE(s.append());
    EXPECT_EQ(s.fieldGet("N"), std::string(11, ' '));
    EXPECT_EQ(s.fieldGet("L"), "F");
    s.fieldPut("N", "12,5");
    s.fieldPut("L", "y");
    s.fieldPut("C", "AB");
    EXPECT_EQ(s.fieldGet("n"), "     12.500");
    EXPECT_TRUE(s.logical(1, 2));
    EXPECT_EQ(s.fieldGet(3), "AB");
    EXPECT_DOUBLE_EQ(s.number(1, 1), 12.5);
    EXPECT_EQ(s.data(s.index(0, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(s.fieldPut("MISSING", "x"));
    EXPECT_EQ(ArrayServer::numberValue("  *12.5"), 0.0);
    EXPECT_EQ(ArrayServer::numberValue("   -3.25xyz"), -3.25);
}

TEST(ArrayServer, DeletePackAndInsertRenumber) {
    ArrayServer s(ingredientFields(), ingredientRows());
    s.setHideDeleted(true);
    Count removed(&s, &QAbstractItemModel::rowsRemoved);
    s.goTo(2);
    EXPECT_TRUE(s.deleteRecord());
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(s.isDeleted(2));
    EXPECT_EQ(s.order(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(s.recCount(), 4);
    s.pack();
    EXPECT_EQ(s.recCount(), 3);
    EXPECT_EQ(s.recNo(), 2);  // the record that followed the packed one
    EXPECT_EQ(s.fieldGet("NAME"), "M\xFDs\xFDr");

    EXPECT_TRUE(s.insert(1));
    EXPECT_EQ(s.recNo(), 1);
    EXPECT_EQ(s.get(2, "NAME"), "Arpa");
    EXPECT_EQ(s.recCount(), 4);
}

TEST(ArrayServer, SkipFromAHiddenDeletedRecordFollowsTheOrder) {
    struct Case {
        const char* what;
        bool ordered;
        int deleted;
        int step;
        int expected;  // 0: end of file
    };
    // Descending by price the records stand 4, 2, 1, 3.
    const std::vector<Case> cases = {
        {"ordered, forward from the middle", true, 2, 1, 1},
        {"ordered, back from the middle", true, 1, -1, 2},
        {"ordered, forward from the first", true, 4, 1, 2},
        {"ordered, back from the first", true, 4, -1, 2},
        {"ordered, forward from the last", true, 3, 1, 0},
        {"ordered, two forward", true, 4, 2, 1},
        {"record order, forward", false, 2, 1, 3},
        {"record order, back", false, 2, -1, 1},
    };
    for (const Case& c : cases) {
        ArrayServer s(ingredientFields(), ingredientRows());
        s.setHideDeleted(true);
        if (c.ordered) s.setOrder("PRICE", true, true);
        s.goTo(c.deleted);
        ASSERT_TRUE(s.deleteRecord()) << c.what;
        s.skip(c.step);
        if (c.expected) {
            EXPECT_FALSE(s.eof()) << c.what;
            EXPECT_EQ(s.recNo(), c.expected) << c.what;
        } else {
            EXPECT_TRUE(s.eof()) << c.what;
        }
    }
}
