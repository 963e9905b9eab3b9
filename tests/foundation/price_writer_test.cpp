#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "foundation/price_writer.h"
#include "foundation/ref_tables.h"
#include "foundation/replace_journal.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/files/save_lock.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// Steps that fail at one point of the write.
class FailingPriceSteps : public PriceWriteSteps {
public:
    enum class At { Copy, Write, Commit, Replace };
    explicit FailingPriceSteps(At at) : at_(at) {}
    bool copyFile(const paths::Path& from, int toFd, std::string* error) override {
        if (at_ == At::Copy) return *error = "disk full", false;
        return PriceWriteSteps::copyFile(from, toFd, error);
    }
    bool writePrice(dbf::Table& copy, std::uint32_t rec, const std::string& price) override {
        // The first write goes through: the failure is in the middle.
        if (at_ == At::Write && ++writes_ == 2) return false;
        return PriceWriteSteps::writePrice(copy, rec, price);
    }
    bool commit(dbf::Table& copy) override { return at_ != At::Commit && PriceWriteSteps::commit(copy); }
    bool replace(files::StagedFile& staged, std::string* error) override {
        if (at_ == At::Replace) return *error = "device busy", false;
        return PriceWriteSteps::replace(staged, error);
    }

private:
    At at_;
    int writes_ = 0;
};

ModelRow ingredient(long code, const std::string& name, const std::string& price) {
    ModelRow r(kYmCells);
    r.code = code;
    r.cell(2) = name + std::string(30 - name.size(), ' ');
    r.cell(3) = price;
    return r;
}

class PriceWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        kept_ = model();
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
        path_ = dir_ / "KRVREFMAT.DBF";
        // Records: 1 CORN 10, 2 BARLEY 5, 3 WHEAT blank, 4 OATS 7, 5 CORN 99 (a second CORN).
        ASSERT_TRUE(dbf::Table::create(path_, matrixFieldList({"CP"})));
        dbf::Table t;
        ASSERT_TRUE(t.open(path_, dbf::Share::Exclusive));
        const std::pair<const char*, const char*> recs[] = {
            {"CORN", "     10.000"}, {"BARLEY", "      5"}, {"WHEAT", ""}, {"OATS", "      7.000"}, {"CORN", "     99.000"}};
        int kod = 1;
        for (const auto& [name, price] : recs) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", kod++);
            t.put("YM_ADI", name);
            t.put("FIATI", price);
        }
        t.close();
        before_ = test::readFile(path_);
        model().GLRMSOURCE = true;
    }
    void TearDown() override {
        resetTableServers();
        setReferenceFolderSource(nullptr);
        model() = kept_;
    }
    // name|FIATI of every record, read by another program's reader.
    std::string dump() {
        const paths::Path script = tmp_.path("dump.py");
        std::ofstream(script.fs()) << "import sys, dbfread\n"
                                 "for r in dbfread.DBF(sys.argv[1], raw=True):\n"
                                 "    print(r['YM_ADI'].decode('cp1254').strip() + '|' + "
                                 "r['FIATI'].decode('cp1254'))\n";
        int code = -1;
        const std::string out = test::runCapture({TARVO_PYTHON, script.native(), path_.native()}, &code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    std::vector<std::string> folderNames() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.fs())) out.push_back(e.path().filename().string());
        return out;
    }

    ProblemModel kept_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_, path_;
    std::string before_;
};

TEST_F(PriceWriterTest, FindsRecordsByCodeThenNameAndWritesOnlyDifferingValues) {
    const std::vector<TypedPrice> prices = {
        {5, "CORN", "     12.500"},    // code 5 is the second CORN: that one
        {1, "BARLEY", "      5.000"},  // code points at CORN: found by name; 5 = 5, untouched
        {4, "WHEAT", "      3.000"},   // code points at OATS: the WHEAT record by name
        {0, "RYE", "      8.000"},     // not in the table: skipped
        {4, "OATS", "           "},    // a blank is never written
    };
    const PriceWriteResult r = WRITEREFPRICES(prices);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.written, 2);
    EXPECT_EQ(dump(),
              "CORN|     10.000\nBARLEY|      5    \nWHEAT|      3.000\nOATS|      7.000\nCORN|     12.500\n");
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(folderNames(), std::vector<std::string>{"KRVREFMAT.DBF"});
}

TEST_F(PriceWriterTest, OnlyTypedPricesAreOfferedAndNoLeavesTheTableAlone) {
    const std::vector<ModelRow> rows = {ingredient(1, "CORN", "     11.000"), ingredient(2, "BARLEY", "      6.000"),
                                        ingredient(3, "WHEAT", "           ")};
    PendingPrices pending;
    pending.typed("CORN");
    pending.typed("WHEAT");  // emptied again afterwards: not offered
    const auto offered = pending.offer(rows);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].name, "CORN");
    EXPECT_EQ(offered[0].code, 1);

    ui_->answer(ui::Answer::No);
    EXPECT_EQ(YMFIAKAYDISOR(nullptr, pending, rows), PriceSave::Declined);
    EXPECT_FALSE(pending.changed());
    EXPECT_EQ(test::readFile(path_), before_);
    // Nothing pending: no second question.
    EXPECT_EQ(YMFIAKAYDISOR(nullptr, pending, rows), PriceSave::NotOffered);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Feed ingredient prices have changed!\n\nSave to base matrix?");

    pending.typed("CORN");
    ui_->answer(ui::Answer::Yes);
    EXPECT_EQ(YMFIAKAYDISOR(nullptr, pending, rows), PriceSave::Written);
    EXPECT_FALSE(pending.changed());
    EXPECT_EQ(ui_->waits(), std::vector<std::string>{"Transactions are being carried out..!"});
    EXPECT_EQ(dump(), "CORN|     11.000\nBARLEY|      5    \nWHEAT|           \nOATS|      7.000\nCORN|     99.000\n");
}

// Another computer saves the matrix after this program read the prices:
// the write-back takes the table as it stands then and changes only the
// prices typed here, so the other's prices and values stay, and nothing is
// asked beyond the offer itself.
TEST_F(PriceWriterTest, WhatAnotherComputerSavedInTheMatrixMeanwhileStays) {
    const std::vector<ModelRow> rows = {ingredient(1, "CORN", "     11.000"), ingredient(2, "BARLEY", "      5    ")};
    PendingPrices pending;
    pending.typed("CORN");
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path_, dbf::Share::Shared, dbf::Access::ReadWrite));
        t.go(2);
        ASSERT_TRUE(t.put("FIATI", "      6.250"));
        t.go(1);
        ASSERT_TRUE(t.put("CP", "     8.5000"));
        ASSERT_TRUE(t.commit());
    }
    ui_->answer(ui::Answer::Yes);
    EXPECT_EQ(YMFIAKAYDISOR(nullptr, pending, rows), PriceSave::Written);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Feed ingredient prices have changed!\n\nSave to base matrix?");
    EXPECT_EQ(dump(), "CORN|     11.000\nBARLEY|      6.250\nWHEAT|           \nOATS|      7.000\nCORN|     99.000\n");
    dbf::Table t;
    ASSERT_TRUE(t.open(path_, dbf::Share::Shared, dbf::Access::ReadOnly));
    t.go(1);
    EXPECT_EQ(t.get("CP"), "     8.5000");
}

// Another computer's save of the matrix is under way when the write-back
// begins: it holds the table's save lock (on a share served by one
// process the tables' own locks never meet another computer's). The
// write-back waits for that save to end and writes its price into the
// version that save put in place, so nothing of it is undone by a copy
// taken before it.
TEST_F(PriceWriterTest, AnotherSaveOfTheMatrixUnderWayIsWaitedForAndKept) {
    files::SaveLock other = files::SaveLock::take(path_, 0);
    ASSERT_EQ(other.state(), files::SaveLock::State::Held);
    // At the write-back's first pause the other save renames its version
    // (BARLEY at 6.250) over the table and ends.
    struct OtherSaveEnds final : clock::Clock {
        std::function<void()> end;
        std::int64_t now = 0;
        std::int64_t nowMs() override { return now; }
        std::chrono::system_clock::time_point wallNow() override { return {}; }
        void sleepMs(std::int64_t ms) override {
            now += ms;
            if (end) std::exchange(end, nullptr)();
        }
    } clock;
    clock.end = [&] {
        const paths::Path theirs = tmp_.path("THEIRS.DBF");
        fs::copy_file(path_.fs(), theirs.fs());
        dbf::Table t;
        ASSERT_TRUE(t.open(theirs, dbf::Share::Exclusive));
        t.go(2);
        ASSERT_TRUE(t.put("FIATI", "      6.250"));
        t.close();
        fs::rename(theirs.fs(), path_.fs());
        other.release();
    };
    clock::install(&clock);
    const PriceWriteResult r = WRITEREFPRICES({{1, "CORN", "     11.000"}});
    clock::install(nullptr);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(clock.end);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(dump(), "CORN|     11.000\nBARLEY|      6.250\nWHEAT|           \nOATS|      7.000\nCORN|     99.000\n");
}

TEST_F(PriceWriterTest, PricesOfTheProblemFileAreNeverOffered) {
    model().GLRMSOURCE = false;
    PendingPrices pending;
    pending.typed("CORN");
    EXPECT_EQ(YMFIAKAYDISOR(nullptr, pending, {ingredient(1, "CORN", "     11.000")}), PriceSave::NotOffered);
    EXPECT_TRUE(pending.changed());
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(test::readFile(path_), before_);
}

TEST_F(PriceWriterTest, AnyFailureLeavesTheTableAsItWasAndThePricesPending) {
    using At = FailingPriceSteps::At;
    const struct {
        At at;
        const char* said;  // part of the error box's text
    } cases[] = {{At::Copy, "disk full"},
                 {At::Write, "A field could not be written."},
                 {At::Commit, "The table could not be written."},
                 {At::Replace, "device busy"}};
    const std::vector<ModelRow> rows = {ingredient(1, "CORN", "     11.000"), ingredient(4, "OATS", "      8.000")};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        ui_->clear();
        PendingPrices pending;
        pending.typed("CORN");
        pending.typed("OATS");
        FailingPriceSteps steps(c.at);
        ui_->answer(ui::Answer::Yes);
        EXPECT_EQ(YMFIAKAYDET(nullptr, pending, rows, steps), PriceSave::Failed);
        EXPECT_TRUE(pending.changed());
        EXPECT_EQ(test::readFile(path_), before_);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"KRVREFMAT.DBF"});
        ASSERT_EQ(ui_->messages().size(), 2u);
        EXPECT_EQ(ui_->messages()[1].caption, "Hata...");
        EXPECT_NE(ui_->messages()[1].text.find(c.said), std::string::npos) << ui_->messages()[1].text;
        EXPECT_FALSE(ui_->waitShown());
        EXPECT_FALSE(tableServers().GORMSERVER);
    }
}

TEST_F(PriceWriterTest, ATableHeldByAnotherOpenIsNotTouched) {
    dbf::Table other;
    ASSERT_TRUE(other.open(path_, dbf::Share::Shared));
    PendingPrices pending;
    pending.typed("CORN");
    ui_->answer(ui::Answer::Yes);
    EXPECT_EQ(YMFIAKAYDET(nullptr, pending, {ingredient(1, "CORN", "     11.000")}), PriceSave::Failed);
    other.close();
    EXPECT_TRUE(pending.changed());
    EXPECT_EQ(test::readFile(path_), before_);
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u)
        << ui_->messages()[1].text;
}

// A write-back killed half way leaves its temporary copy of the whole
// matrix beside it; the next start removes it (its writer is gone), and
// the table is as it was.
TEST_F(PriceWriterTest, AKilledWriteBackLeavesNoCopyAfterTheNextStart) {
    class KilledInTheMiddle : public PriceWriteSteps {
    public:
        bool writePrice(dbf::Table& copy, std::uint32_t rec, const std::string& price) override {
            PriceWriteSteps::writePrice(copy, rec, price);
            ::raise(SIGKILL);
            return false;
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dbf::Table live;
        if (!live.open(path_, dbf::Share::Exclusive)) ::_exit(3);
        KilledInTheMiddle steps;
        writePricesInto(live, {{1, "CORN", "     12.000"}}, steps);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(folderNames().size(), 1u);  // the copy is there
    finishInterruptedReplaces({dir_});
    EXPECT_EQ(folderNames(), std::vector<std::string>{"KRVREFMAT.DBF"});
    EXPECT_EQ(test::readFile(path_), before_);
}

}  // namespace
