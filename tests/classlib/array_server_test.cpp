// The array server's rows, current row, write-back, notifications and moves.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <span>

#include "array_server_fixture.h"

namespace tarvo::classlib {
namespace {

using testing::nameAt;
using testing::nameQtyStructure;
using testing::RecordingClient;
using testing::rowsOf;

TEST(ArrayServerCore, EmptyServerStandsAtTheEndAndAppendMakesRowOne) {
    auto rows = std::make_shared<ValueList>();
    ARRAYSERVER s(nameQtyStructure(), rows);
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(s.FIELDGET(Value("NAME")).text(), "");
    EXPECT_EQ(s.FIELDGET(Value(2)).number(), 0);
    // At the end position FIELDPUT stores nothing and gives the default.
    Value put = s.FIELDPUT(Value("NAME"), Value("X"));
    EXPECT_TRUE(put.isText());
    EXPECT_EQ(put.text(), "");
    EXPECT_TRUE(s.FIELDPUT(Value("NOPE"), Value("X")).isNil());

    ASSERT_TRUE(s.APPEND());
    EXPECT_FALSE(s.EOF_());
    EXPECT_FALSE(s.BOF());
    EXPECT_EQ(s.RECNO(), 1u);
    ASSERT_EQ(rows->size(), 1u);
    // The appended row and the current row are one list: changes show at once.
    s.FIELDPUT(Value("NAME"), Value("NEW"));
    EXPECT_EQ(nameAt(rows, 0), "NEW");
}

TEST(ArrayServerCore, FieldPositionsAndDefaults) {
    auto structure = Value::list({testing::descriptor("NAME", "C", 4), testing::descriptor("WHEN", "D", 8),
                                  testing::descriptor("OK", "L", 1), testing::descriptor("MEMO", "M", 10),
                                  testing::descriptor("ODD", "X", 3)})
                         .listRef();
    ARRAYSERVER s(structure, std::make_shared<ValueList>());
    EXPECT_EQ(s.FIELDPOS(Value("WHEN")), 2);
    EXPECT_EQ(s.FIELDPOS(Value("when")), 0);  // texts match exactly
    EXPECT_EQ(s.FIELDPOS(Value::symbol("when")), 2);
    EXPECT_EQ(s.FIELDPOS(Value(5)), 5);
    EXPECT_EQ(s.FIELDPOS(Value(6)), 0);
    EXPECT_EQ(s.FIELDPOS(Value(true)), 0);
    EXPECT_EQ(s.FIELDNAME(Value(3)), "OK");
    EXPECT_EQ(s.FIELDLEN(Value("NAME")), 4);
    EXPECT_EQ(s.FIELDLEN(Value("NONE")), 0);

    EXPECT_EQ(s.DEFAULTVALUE(Value(1)).text(), "");
    EXPECT_TRUE(s.DEFAULTVALUE(Value(2)).isDate());
    EXPECT_TRUE(s.DEFAULTVALUE(Value(2)).date().empty());
    EXPECT_TRUE(s.DEFAULTVALUE(Value(3)).isLogical());
    EXPECT_TRUE(s.DEFAULTVALUE(Value(4)).isText());
    EXPECT_TRUE(s.DEFAULTVALUE(Value(5)).isNil());
    ListRef empty = s.EMPTYROW();
    EXPECT_EQ((*empty)[0].text(), "    ");  // blanks where DEFAULTVALUE gives ""
    EXPECT_EQ((*empty)[3].text(), "");
    EXPECT_TRUE((*empty)[4].isNil());
}

TEST(ArrayServerCore, FormattedValuesThroughTheFieldSpec) {
    setDateFormat("dd/mm/yyyy");
    auto structure = Value::list({testing::descriptor("QTY", "N", 6, 2), testing::descriptor("WHEN", "D", 8),
                                  testing::descriptor("OK", "L", 1)})
                         .listRef();
    auto rows = std::make_shared<ValueList>();
    rows->push_back(Value::list({Value(1.5), Value(Date::fromYmd(2024, 1, 31)), Value(true)}));
    ARRAYSERVER s(structure, rows);
    EXPECT_EQ(s.FIELDGETFORMATTED(Value("QTY")).text(), "  1.50");
    EXPECT_EQ(s.FIELDGETFORMATTED(Value("WHEN")).text(), "31/01/2024");
    EXPECT_EQ(s.FIELDGETFORMATTED(Value("OK")).text(), "T");
    s.GOTO(5);
    EXPECT_TRUE(s.FIELDGETFORMATTED(Value("QTY")).isNumber());  // the fallback is not formatted
    EXPECT_EQ(s.DATAFIELD(2)->FIELDSPEC().VALTYPE(), "D");
    EXPECT_EQ(s.NAMESYM().name, "ARRAYSERVER");
    EXPECT_EQ(s.CAPTION(), "ArrayServer");
}

TEST(ArrayServerCore, ChangesReachTheRowListOnlyAtTheNextMoveOrCommit) {
    auto rows = rowsOf({{"A", 1}, {"B", 2}, {"C", 3}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    RecordingClient client;
    s.RegisterClient(&client);
    s.GOTO(2);
    EXPECT_EQ(s.FIELDPUT(Value("QTY"), Value(9.5)).number(), 9.5);
    EXPECT_EQ((*rows)[1].items()[1].number(), 2);  // still in the copy
    // A value of the wrong type is refused and nothing is sent.
    client.seen.clear();
    EXPECT_EQ(s.FIELDPUT(Value("QTY"), Value("text")).number(), 0);
    EXPECT_TRUE(client.seen.empty());
    EXPECT_EQ(s.FIELDGET(Value("QTY")).number(), 9.5);

    s.COMMIT();
    EXPECT_EQ((*rows)[1].items()[1].number(), 9.5);
    s.FIELDPUT(Value("NAME"), Value("Z"));
    ASSERT_EQ(client.seen.back().first, NOTIFYFIELDCHANGE);
    EXPECT_EQ(client.seen.back().second.sym().name, "NAME");
    s.SKIP(1);  // writes back at row 2, not at row 3
    EXPECT_EQ(nameAt(rows, 1), "Z");
    EXPECT_EQ(nameAt(rows, 2), "C");
}

TEST(ArrayServerCore, AppendRefusalsSendNoAppendNotification) {
    auto rows = std::make_shared<ValueList>();
    for (int i = 0; i < 65535; ++i) rows->push_back(Value::list({Value("R"), Value(i)}));
    ARRAYSERVER full(nameQtyStructure(), rows);
    RecordingClient client;
    full.RegisterClient(&client);
    EXPECT_FALSE(full.APPEND());
    EXPECT_EQ(client.codes(), std::vector<int>{NOTIFYINTENTTOMOVE});
    EXPECT_EQ(rows->size(), 65535u);

    ARRAYSERVER small(nameQtyStructure(), rowsOf({{"A", 1}}));
    RecordingClient refuser;
    refuser.answerToMove = false;
    small.RegisterClient(&refuser);
    EXPECT_FALSE(small.APPEND());
    EXPECT_EQ(refuser.codes(), std::vector<int>{NOTIFYINTENTTOMOVE});
    EXPECT_EQ(small.RECCOUNT(), 1u);
}

TEST(ArrayServerCore, SuspensionCounterCanGoBelowZeroAndStillBlocks) {
    ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}}));
    RecordingClient client;
    client.answerToMove = false;
    s.RegisterClient(&client);
    s.SUSPENDNOTIFICATION();
    // Suspended: code 2 answers true, the others nil, and no client hears.
    EXPECT_TRUE(s.NOTIFY(NOTIFYINTENTTOMOVE).logical());
    EXPECT_TRUE(s.NOTIFY(NOTIFYRECORDCHANGE).isNil());
    s.RESETNOTIFICATION().RESETNOTIFICATION();
    EXPECT_EQ(s.suspensionCounter(), -1);
    s.DELETE();
    EXPECT_TRUE(client.seen.empty());
    s.SUSPENDNOTIFICATION();
    s.DELETE();
    EXPECT_EQ(client.codes(), std::vector<int>{NOTIFYDELETE});
    EXPECT_FALSE(s.NOTIFY(NOTIFYINTENTTOMOVE).logical());  // the client's false comes through
}

TEST(ArrayServerCore, PackRemovesTheCurrentRowWhateverItsMark) {
    auto rows = rowsOf({{"A", 1}, {"B", 2}, {"C", 3}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    RecordingClient client;
    s.RegisterClient(&client);
    s.GOTO(2);
    s.DELETE();
    s.GOTO(1);
    client.seen.clear();
    s.PACK();  // row 1 is not marked, yet it goes
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYRECORDCHANGE, NOTIFYFILECHANGE}));
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(s.FIELDGET(Value("NAME")).text(), "B");
    EXPECT_TRUE(s.DELETED());  // B's mark moved up with it
    s.GOTO(2);
    s.PACK();  // the last row: the pointer goes to the new last row
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_FALSE(s.EOF_());
    s.PACK();  // the only row
    EXPECT_EQ(s.RECNO(), 0u);
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_TRUE(rows->empty());
}

TEST(ArrayServerCore, DeleteTellsRecallDoesNot) {
    ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}}));
    RecordingClient client;
    s.RegisterClient(&client);
    s.DELETE();
    s.RECALL();
    s.DELETE();
    s.RECALLALL();
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYDELETE, NOTIFYDELETE}));
    EXPECT_FALSE(s.DELETED());
}

// --- Moves ------------------------------------------------------------------

struct MoveCase {
    const char* what;
    std::vector<int> deleted;  // rows marked deleted (hide-deleted on when any)
    bool acceptAllFilter;
    std::uint32_t start;
    std::function<void(ARRAYSERVER&)> move;
    std::uint32_t recno;
    bool eof, bof;
};

TEST(ArrayServerMoves, TableOfMoves) {
    const std::vector<MoveCase> cases = {
        {"GOTOP all hidden", {1, 2, 3, 4, 5}, false, 1, [](ARRAYSERVER& s) { s.GOTOP(); }, 6, true, false},
        {"GOBOTTOM all hidden", {1, 2, 3, 4, 5}, false, 1, [](ARRAYSERVER& s) { s.GOBOTTOM(); }, 6, true, true},
        {"GOTOP skips hidden row 1", {1}, false, 3, [](ARRAYSERVER& s) { s.GOTOP(); }, 2, false, false},
        {"GOBOTTOM skips hidden last", {5}, false, 1, [](ARRAYSERVER& s) { s.GOBOTTOM(); }, 4, false, false},
        {"SKIP past the last", {}, false, 5, [](ARRAYSERVER& s) { s.SKIP(1); }, 6, true, false},
        {"SKIP past last visible", {5}, false, 4, [](ARRAYSERVER& s) { s.SKIP(1); }, 6, true, false},
        {"SKIP(-1) on first visible", {1}, false, 2, [](ARRAYSERVER& s) { s.SKIP(-1); }, 2, false, true},
        {"SKIP(-5) from 3, nothing hidden", {}, false, 3, [](ARRAYSERVER& s) { s.SKIP(-5); }, 1, false, true},
        {"SKIP(-5) from 3, filter", {}, true, 3, [](ARRAYSERVER& s) { s.SKIP(-5); }, 3, false, true},
        {"SKIP(2) over hidden", {3}, false, 1, [](ARRAYSERVER& s) { s.SKIP(2); }, 4, false, false},
        {"SKIP(-2) over hidden", {3}, false, 4, [](ARRAYSERVER& s) { s.SKIP(-2); }, 1, false, false},
        {"GOTO(0)", {}, false, 3, [](ARRAYSERVER& s) { s.GOTO(0); }, 1, false, true},
        {"GOTO beyond", {}, false, 3, [](ARRAYSERVER& s) { s.GOTO(9); }, 6, true, false},
        {"GOTO hidden row", {4}, false, 1, [](ARRAYSERVER& s) { s.GOTO(4); }, 4, false, false},
        {"RECNO assignment", {}, false, 1, [](ARRAYSERVER& s) { s.setRECNO(2); }, 2, false, false},
        {"SKIP(LONG_MIN), nothing hidden", {}, false, 3, [](ARRAYSERVER& s) { s.SKIP(LONG_MIN); }, 1, false, true},
        {"SKIP(LONG_MIN), filter", {}, true, 3, [](ARRAYSERVER& s) { s.SKIP(LONG_MIN); }, 3, false, true},
        {"SKIP(LONG_MAX)", {2}, false, 3, [](ARRAYSERVER& s) { s.SKIP(LONG_MAX); }, 6, true, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}}));
        s.GOTO(c.start);
        for (int d : c.deleted) {
            s.GOTO(std::uint32_t(d));
            s.DELETE();
        }
        if (c.acceptAllFilter) s.SETFILTER(Value::block([](std::span<const Value>) { return Value(true); }));
        if (!c.deleted.empty()) s.SETDELETED(Value(true));
        s.GOTO(c.start);
        c.move(s);
        EXPECT_EQ(s.RECNO(), c.recno);
        EXPECT_EQ(s.EOF_(), c.eof);
        EXPECT_EQ(s.BOF(), c.bof);
        if (!s.EOF_()) {
            EXPECT_EQ(s.FIELDGET(Value(1)).text(), std::string(1, char('A' + s.RECNO() - 1)));
        }
    }
}

TEST(ArrayServerMoves, GotoZeroKeepsTheEndFlag) {
    ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}}));
    s.GOTO(5);
    s.GOTO(0);
    EXPECT_TRUE(s.EOF_());
    EXPECT_TRUE(s.BOF());
    EXPECT_EQ(s.RECNO(), 1u);
}

TEST(ArrayServerMoves, SkipOnAnEmptyServerOnlyTells) {
    ARRAYSERVER s(nameQtyStructure(), std::make_shared<ValueList>());
    RecordingClient client;
    s.RegisterClient(&client);
    s.SKIP(1);
    EXPECT_EQ(client.codes(), std::vector<int>{NOTIFYRECORDCHANGE});
    EXPECT_EQ(s.RECNO(), 1u);
}

TEST(ArrayServerMoves, RefusedSkipStillReloadsTheRow) {
    auto rows = rowsOf({{"A", 1}, {"B", 2}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    RecordingClient client;
    s.RegisterClient(&client);
    s.FIELDPUT(Value("NAME"), Value("X"));
    client.answerToMove = false;
    client.seen.clear();
    s.SKIP(1);
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(s.FIELDGET(Value("NAME")).text(), "A");  // pending change dropped
    EXPECT_EQ(nameAt(rows, 0), "A");
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYRECORDCHANGE}));
}

TEST(ArrayServerMoves, DeletingTheCurrentRowWhileHiddenKeepsThePointerUntilTheNextMove) {
    ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}, {"C", 3}}));
    s.SETDELETED(Value(true));
    s.GOTO(2);
    s.DELETE();
    EXPECT_EQ(s.RECNO(), 2u);
    s.SKIP(-1);
    EXPECT_EQ(s.RECNO(), 1u);
    s.SKIP(1);
    EXPECT_EQ(s.RECNO(), 3u);
}

TEST(ArrayServerMoves, SetDeletedOnADeletedRowGoesToTheTopAndTellsTwice) {
    ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}}));
    RecordingClient client;
    s.RegisterClient(&client);
    s.DELETE();
    client.seen.clear();
    EXPECT_TRUE(s.SETDELETED(Value(true)));
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYGOTOP, NOTIFYFILECHANGE}));
    EXPECT_TRUE(s.SETDELETED(Value("no")));  // not a logical: unchanged
}

// --- Filter, seek, sort -------------------------------------------------------

TEST(ArrayServerFilter, TextFilterOverTwoFieldsAndAnUnreadableText) {
    auto rows = rowsOf({{"AB", 1}, {"AC", 5}, {"BB", 7}, {"AD", 8}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    RecordingClient client;
    s.RegisterClient(&client);
    EXPECT_TRUE(s.setFILTER(Value("NAME = \"A\" .AND. QTY > 2")));
    EXPECT_EQ(s.FILTER(), "NAME = \"A\" .AND. QTY > 2");
    EXPECT_EQ(s.RECNO(), 2u);  // row 1 rejected: the first accepted row
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYGOTOP}));
    s.SKIP(1);
    EXPECT_EQ(s.RECNO(), 4u);
    s.SKIP(1);
    EXPECT_TRUE(s.EOF_());

    EXPECT_FALSE(s.setFILTER(Value("NAME = = 3")));
    EXPECT_EQ(s.FILTER(), "NAME = \"A\" .AND. QTY > 2");
    EXPECT_TRUE(s.filterActive());
    EXPECT_FALSE(s.setFILTER(Value()));  // nil keeps the filter
    EXPECT_TRUE(s.filterActive());

    EXPECT_TRUE(s.setFILTER(Value::block([](std::span<const Value>) { return Value(true); })));
    EXPECT_EQ(s.FILTER(), "");
    EXPECT_TRUE(s.CLEARFILTER());
    EXPECT_FALSE(s.filterActive());
}

TEST(ArrayServerFilter, FilterBlockReadsTheRowUnderTestThroughRecno) {
    auto rows = rowsOf({{"A", 1}, {"B", 2}, {"C", 3}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    std::vector<std::uint32_t> tested;
    Value block = Value::block([&](std::span<const Value> args) {
        auto* server = static_cast<ARRAYSERVER*>(args[0].server());
        tested.push_back(server->RECNO());
        const ValueList& row = args[1].items()[server->RECNO() - 1].items();
        return Value(row[1].number() >= 2);
    });
    EXPECT_TRUE(s.SETFILTER(block, "QTY >= 2"));
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_EQ(tested, (std::vector<std::uint32_t>{1, 2}));
}

TEST(ArrayServerFilter, EmptyServerGetsNoFilter) {
    ARRAYSERVER s(nameQtyStructure(), std::make_shared<ValueList>());
    EXPECT_FALSE(s.SETFILTER(Value::block([](std::span<const Value>) { return Value(true); })));
}

TEST(ArrayServerSeek, PrefixKeysHiddenMatchesAndMisses) {
    auto rows = rowsOf({{"A", 1}, {"ABC", 2}, {"B", 3}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    s.GOTO(3);
    EXPECT_TRUE(s.SEEK(Value("AB")));
    EXPECT_EQ(s.RECNO(), 2u);  // "A" does not match "AB"; the scan starts at row 1

    s.DELETE();
    s.SETDELETED(Value(true));
    EXPECT_TRUE(s.SEEK(Value("AB")));  // lands on the next visible row, which need not match
    EXPECT_EQ(s.RECNO(), 3u);
    EXPECT_EQ(s.FIELDGET(Value(1)).text(), "B");

    EXPECT_FALSE(s.SEEK(Value("Q")));
    EXPECT_TRUE(s.EOF_());
    EXPECT_EQ(s.RECNO(), 4u);
    EXPECT_TRUE(s.SEEK(Value::block([](std::span<const Value> a) { return Value(a[0].items()[1].number() == 1); })));
    EXPECT_EQ(s.RECNO(), 1u);
}

TEST(ArrayServerSort, MarksTravelWithTheirRows) {
    auto rows = rowsOf({{"C", 3}, {"A", 1}, {"B", 2}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    RecordingClient client;
    s.RegisterClient(&client);
    s.GOTO(2);
    s.DELETE();  // "A"
    s.FIELDPUT(Value("QTY"), Value(10.0));  // pending, written back before sorting
    client.seen.clear();
    EXPECT_TRUE(s.SORT(Value("NAME")));
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYGOTOP}));
    EXPECT_EQ(nameAt(rows, 0), "A");
    EXPECT_EQ(nameAt(rows, 1), "B");
    EXPECT_EQ(nameAt(rows, 2), "C");
    EXPECT_EQ((*rows)[0].items()[1].number(), 10.0);
    const bool expected[] = {true, false, false};
    for (std::uint32_t n = 1; n <= 3; ++n) {
        s.GOTO(n);
        EXPECT_EQ(s.DELETED(), expected[n - 1]) << n;
    }
    EXPECT_TRUE(s.SORT(Value(-1)));  // not a field: nothing changes
    EXPECT_TRUE(s.SORT(Value::symbol("qty")));
    EXPECT_EQ(nameAt(rows, 0), "B");
}

// --- rows and clients the caller changes under the server -------------------

TEST(ArrayServerCallerRows, FieldsARowLacksReadAsDefaultsAndTakeNothing) {
    // The caller's rows: one shorter than the structure, an empty one and
    // one that is no list at all, each visited as the current row.
    auto rows = std::make_shared<ValueList>();
    rows->push_back(Value::list({Value("A")}));
    rows->push_back(Value::list({}));
    rows->push_back(Value("not a row"));
    rows->push_back(Value::list({Value("D"), Value(4)}));
    ARRAYSERVER s(nameQtyStructure(), rows);
    struct Case {
        std::uint32_t recno;
        const char* name;  // what NAME reads
    } cases[] = {{1, "A"}, {2, ""}, {3, ""}, {4, "D"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recno);
        for (bool refreshed : {false, true}) {
            s.GOTO(c.recno);
            if (refreshed) s.REFRESH();  // the stored row itself, not a copy
            EXPECT_EQ(s.FIELDGET(Value("NAME")).text(), c.name);
            // Row 4's 7 of the first pass was written back by the move.
            const double qty = c.recno == 4 ? (refreshed ? 7 : 4) : 0;
            EXPECT_EQ(s.FIELDGET(Value("QTY")).number(), qty);
            EXPECT_EQ(s.FIELDGETFORMATTED(Value(2)).isNumber(), c.recno != 4);
            // A field the row lacks takes nothing: the default comes back.
            EXPECT_EQ(s.FIELDPUT(Value("QTY"), Value(7.0)).number(), c.recno == 4 ? 7 : 0);
            EXPECT_EQ(s.FIELDGET(Value("QTY")).number(), c.recno == 4 ? 7 : 0);
        }
    }
    s.COMMIT();
    EXPECT_EQ((*rows)[0].items().size(), 1u);
    EXPECT_TRUE((*rows)[2].isText());
}

TEST(ArrayServerCallerRows, SeekAfterTheCallerShortenedItsRowList) {
    struct Case {
        const char* what;
        Value key;
        bool found;
    } cases[] = {
        {"text past the kept rows", Value("C"), false},
        {"text in the kept rows", Value("A"), true},
        {"block", Value::block([](std::span<const Value> a) { return Value(a[0].isList() && a[0].items()[0].text() == "E"); }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rows = rowsOf({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}});
        ARRAYSERVER s(nameQtyStructure(), rows);
        s.GOTO(4);
        rows->resize(2);
        rows->shrink_to_fit();
        EXPECT_EQ(s.SEEK(c.key), c.found);
        if (c.found) {
            EXPECT_EQ(s.RECNO(), 1u);
            EXPECT_EQ(s.FIELDGET(Value("NAME")).text(), "A");
        }
        EXPECT_EQ(rows->size(), 2u);
    }
    // A key block that empties the list while the search runs.
    auto rows = rowsOf({{"A", 1}, {"B", 2}, {"C", 3}});
    ARRAYSERVER s(nameQtyStructure(), rows);
    int asked = 0;
    EXPECT_FALSE(s.SEEK(Value::block([&](std::span<const Value>) {
        ++asked;
        rows->clear();
        rows->shrink_to_fit();
        return Value(false);
    })));
    EXPECT_EQ(asked, 1);
}

// Unregisters and deletes another client when told, as a window closing a
// view it owns would.
struct ClosingClient : DataClient {
    DataServer* server = nullptr;
    std::unique_ptr<RecordingClient> other;
    int told = 0;
    Value NOTIFY(int, const Value&) override {
        ++told;
        if (other) {
            server->UnRegisterClient(other.get());
            other.reset();
        }
        return {};
    }
};

TEST(ArrayServerCallerRows, AClientDeletedByAnotherDuringANoticeIsNotTold) {
    ARRAYSERVER s(nameQtyStructure(), rowsOf({{"A", 1}, {"B", 2}}));
    ClosingClient closing;
    closing.server = &s;
    closing.other = std::make_unique<RecordingClient>();
    RecordingClient* other = closing.other.get();
    RecordingClient last;
    s.RegisterClient(&closing);
    s.RegisterClient(other);
    s.RegisterClient(&last);
    EXPECT_TRUE(s.SKIP(1));
    EXPECT_EQ(closing.told, 2);  // asked to move, then told of the move
    EXPECT_EQ(last.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYRECORDCHANGE}));
    EXPECT_EQ(s.clients().size(), 2u);
}

}  // namespace
}  // namespace tarvo::classlib
