// A write that fails names the user's file (or the folder that refused) in
// the user's letters, and the cause, never the hidden temporary it was
// written through nor a folder that did not refuse. Each road runs in a
// folder with Turkish letters and hands back the message as the ui
// service got it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/price_writer.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/ref_tables.h"
#include "foundation/reference_import.h"
#include "foundation/sample_data.h"
#include "foundation/table_rewrite.h"
#include "foundation/table_set.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "support/full_disk.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "support/without_write_access.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class NamedFileMessage : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(data_.installed()); }
    void TearDown() override {
        resetTableServers();
        resetProblemModel();
    }
    std::string lastMessage() { return ui_->messages().empty() ? std::string() : ui_->messages().back().text; }
    paths::Path home(const std::string& name) const { return data_.folders().path(name); }
    // A copy of a shipped problem under `path`, open as the program opens
    // it; `retype` (when given) is run on the file first.
    void openCopy(const paths::Path& path, const std::function<void()>& retype = {}) {
        fs::create_directories(path.parent().fs());
        if (path != data_.problem("BROILER_STARTER.VQD"))
            fs::copy_file(data_.problem("BROILER_STARTER.VQD").fs(), path.fs(), fs::copy_options::overwrite_existing);
        if (retype) retype();
        ASSERT_TRUE(DATAFOPEN(path));
        APRODIZOLUSTUR reader(nullptr);
        ASSERT_EQ(reader.RESULT, 1);
    }
    std::string withoutWriteAccess(const paths::Path& folder, const std::function<std::string()>& run) {
        return test::runWithoutWriteAccess(data_.folders().root(), folder, run);
    }
    std::string withoutSearchAccess(const paths::Path& folder, const std::function<std::string()>& run) {
        return test::runWithoutSearchAccess(data_.folders().root(), folder, run);
    }

    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
};

// The problem file's solution column of another type (a field type this
// program does not write), as another program may leave it.
void retypeSolutionField(const paths::Path& path, const char* field, char type) {
    int position = 0;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly));
        position = t.fieldPos(field);
    }
    ASSERT_GT(position, 0);
    std::fstream file(path.fs(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(32 + 32 * (position - 1) + 11);
    file.put(type);
}

struct RefusedWrite {
    const char* what;
    // Runs the road; gives the message, and what it must name and must not.
    std::function<std::string(NamedFileMessage&)> run;
    std::vector<std::string> named;
    std::vector<std::string> notNamed;
};

// Runs each road and checks what its message names and must not name.
void expectRoads(NamedFileMessage& test, const std::vector<RefusedWrite>& roads) {
    for (const RefusedWrite& road : roads) {
        SCOPED_TRACE(road.what);
        test.ui_->clear();
        const std::string message = road.run(test);
        resetTableServers();
        ASSERT_FALSE(message.empty());
        for (const std::string& part : road.named) EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
        for (const std::string& part : road.notNamed)
            EXPECT_EQ(message.find(part), std::string::npos) << part << "\n" << message;
    }
}

TEST_F(NamedFileMessage, EveryRefusedWriteNamesTheUsersFile) {
    const paths::Path saveAs = home("Belgeler/Yeni \u015fubat/YEN\u0130 \u015eUBAT.VQD");
    const paths::Path dataRoot = paths::dataRoot();
    const paths::Path matrix = data_.sysData() / "KRVREFMAT.DBF";
    const paths::Path setup = home("Kurulum \u00e7\u00f6z\u00fcm");
    const paths::Path retyped = home("Rasyon/BR\u00d6YLER B\u00dcY\u00dcTME.VQD");
    const std::vector<RefusedWrite> roads = {
        {"save as, full disk",
         [&](NamedFileMessage& t) {
             t.openCopy(data_.problem("BROILER_STARTER.VQD"));
             fs::create_directories(saveAs.parent().fs());
             // Not even the new file's header fits.
             return test::runWithFullDisk(100, [&] {
                 copyProblemTo(saveAs);
                 return t.lastMessage();
             });
         },
         {paths::shown(saveAs.name()), paths::shown(saveAs.parent()), test::fullDiskReason()},
         {".copy"}},
        {"save as, folder not writable",
         [&](NamedFileMessage& t) {
             t.openCopy(data_.problem("BROILER_STARTER.VQD"));
             fs::create_directories(saveAs.parent().fs());
             return t.withoutWriteAccess(saveAs.parent(), [&] {
                 copyProblemTo(saveAs);
                 return t.lastMessage();
             });
         },
         {paths::shown(saveAs.name()), paths::shown(saveAs.parent())},
         {".copy"}},
        {"get from the backup, the journal's folder owned by another user",
         [&](NamedFileMessage& t) {
             fs::create_directories(dataRoot.fs());
             TableStage stage;
             stage.live = matrix;
             stage.build = [&](FileSteps& s, const paths::Path& staged, std::string&) {
                 return s.copyTable(matrix, staged);
             };
             stage.failureMessage = "not taken";
             TableSetOptions options;
             options.rollbackFolder = importBackupFolder();
             return t.withoutWriteAccess(dataRoot, [&] { return replaceTableSet({stage}, options).message; });
         },
         {"The folder " + paths::shown(dataRoot) + " is not writable"},
         {paths::shown(importBackupFolder())}},
        {"price write-back, reference folder not writable",
         [&](NamedFileMessage& t) {
             std::string name;
             {
                 dbf::Table m;
                 EXPECT_TRUE(m.open(matrix, dbf::Share::Shared, dbf::Access::ReadOnly));
                 m.goTop();
                 name = trimBlanks(m.get("YM_ADI"));
             }
             return t.withoutWriteAccess(data_.sysData(), [&] {
                 WRITEREFPRICES({{1, name, "   1234.500"}});
                 return t.lastMessage();
             });
         },
         {paths::shown(matrix)},
         {".tmp"}},
        {"set-up, full disk",
         [&](NamedFileMessage&) {
             return test::runWithFullDisk(600, [&] {
                 const SampleInstall r = installReferenceData(paths::Path(TARVO_SOURCE_DIR) / "data", setup);
                 return r.ok ? std::string("written") : r.message;
             });
         },
         {paths::shown(setup) + "/KRV", test::fullDiskReason()},
         {".tmp"}},
        {"problem writer, a solution column of an unknown type",
         [&](NamedFileMessage& t) {
             t.openCopy(retyped, [&] { retypeSolutionField(retyped, "YMKCOZUM", 'X'); });
             model().GNSOLCOUNT = 1;
             model().GLYMCHANGED = true;
             PROBDBFUPDATE writer;
             return t.lastMessage();
         },
         {paths::shown(retyped), "YMKCOZUM", "of type X"},
         {".saving"}},
        {"problem writer, a solution column of type byte 0x13",
         [&](NamedFileMessage& t) {
             t.openCopy(retyped, [&] { retypeSolutionField(retyped, "YMKCOZUM", '\x13'); });
             model().GNSOLCOUNT = 1;
             model().GLYMCHANGED = true;
             PROBDBFUPDATE writer;
             return t.lastMessage();
         },
         {paths::shown(retyped), "YMKCOZUM", "of type 0x13"},
         {".saving", "\x13"}},
    };
    expectRoads(*this, roads);
}

// A save writes the problem whole into a file of its own making, never into
// the fields of the file it read: a problem whose solution column another
// program left of a type this program does not write is saved, and the file
// has the program's own layout again.
TEST_F(NamedFileMessage, ASaveWritesAFileOfTheProgramsOwnLayout) {
    const paths::Path retyped = home("Rasyon/BR\u00d6YLER B\u00dcY\u00dcTME.VQD");
    for (const char type : {'X', '\x13'}) {
        SCOPED_TRACE(static_cast<int>(type));
        ui_->clear();
        openCopy(retyped, [&] { retypeSolutionField(retyped, "YMKCOZUM", type); });
        model().GLYMCHANGED = true;
        EXPECT_EQ(saveProblemThroughCopy(nullptr), SaveFailure::None);
        EXPECT_TRUE(ui_->messages().empty()) << lastMessage();
        dbf::Table t;
        ASSERT_TRUE(t.open(retyped, dbf::Share::Shared, dbf::Access::ReadOnly));
        EXPECT_EQ(t.field(t.fieldPos("YMKCOZUM")).type, 'C');
        resetTableServers();
    }
}

// A path through a folder the user may not search is refused by every
// writer with the system's own reason, "Permission denied", never a fixed
// one (a link loop's). What each writes into was opened before the folder
// was closed.
TEST_F(NamedFileMessage, APathThroughAFolderNotSearchableGivesTheSystemsReason) {
    const paths::Path closed = home("Kapalı");
    const paths::Path inside = closed / "Rasyon";
    const paths::Path table = inside / "TABLO.DBF";
    const paths::Path problem = inside / "KİNDEK.VQD";
    const paths::Path matrix = inside / "KRVREFMAT.DBF";
    fs::create_directories(inside.fs());
    const std::string denied = std::strerror(EACCES), loop = std::strerror(ELOOP);
    const std::vector<RefusedWrite> roads = {
        {"a new table",
         [&](NamedFileMessage& t) {
             return t.withoutSearchAccess(closed, [&] {
                 dbf::Status status;
                 dbf::Table::create(table, {{"NAME", 'C', 10, 0}}, &status);
                 return status.description;
             });
         },
         {"TABLO.DBF", denied}, {loop}},
        {"save as",
         [&](NamedFileMessage& t) {
             t.openCopy(data_.problem("BROILER_STARTER.VQD"));
             return t.withoutSearchAccess(closed, [&] {
                 copyProblemTo(problem);
                 return t.lastMessage();
             });
         },
         {paths::shown(problem.name()), "Folder: " + paths::shown(inside), denied}, {loop}},
        {"save",
         [&](NamedFileMessage& t) {
             t.openCopy(problem);
             return t.withoutSearchAccess(closed, [&] {
                 model().GLYMCHANGED = true;
                 saveProblemThroughCopy(nullptr);
                 return t.lastMessage();
             });
         },
         {paths::shown(problem.name()), denied}, {loop}},
        {"a table rewritten",
         [&](NamedFileMessage& t) {
             EXPECT_TRUE(dbf::Table::create(table, {{"NAME", 'C', 10, 0}}));
             auto live = std::make_unique<DBSERVERR>(table, false, false);
             EXPECT_TRUE(live->isOpen());
             // The opener hands over the table it opened before.
             return t.withoutSearchAccess(closed, [&] {
                 return rewriteTable([&] { return live != nullptr; }, live, {{"x"}}).status.description;
             });
         },
         {denied}, {loop}},
        {"a set of tables",
         [&](NamedFileMessage& t) {
             TableStage stage;
             stage.live = matrix;
             stage.build = stageRows({{"NAME", 'C', 10, 0}}, {{"x"}});
             stage.failureMessage = "not taken";
             return t.withoutSearchAccess(closed, [&] { return replaceTableSet({stage}).message; });
         },
         {"not taken", "KRVREFMAT.DBF", denied}, {loop}},
    };
    expectRoads(*this, roads);
}

}  // namespace
