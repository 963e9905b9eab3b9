// Every message that names a folder or file shows it in the user's own
// letters. A path is UTF-8 and a message is 1254 text: a path glued into a
// message unconverted comes out of the box as "gÃ¼l". Each road below runs
// with its files in a home named with Turkish letters and hands back the
// message as the ui service got it; the box decodes it from 1254.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "foundation/files.h"
#include "foundation/ftp_file_list.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/ref_tables.h"
#include "foundation/table_rewrite.h"
#include "foundation/table_set.h"
#include "foundation/tables.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "reports/report_commands.h"
#include "reports/report_files.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "support/without_write_access.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// Fixture shared by every road: it holds the scripted ui that collects messages, the shipped data
// the roads copy from, and a recording launcher put in place of the real one for the fixture's
// life.
class PathInMessage : public ::testing::Test {
public:
    void SetUp() override {
        // Every road copies shipped problem or table files, so the test stops here if they are
        // missing.
        ASSERT_TRUE(data_.installed());
        resetLastReport();
        launcher::resetSettings();
    }
    void TearDown() override {
        resetLastReport();
        launcher::resetSettings();
        // The matrix road points the reference folder at its own copy; this puts it back on the
        // shipped SysData so later tests read the real tables.
        setReferenceFolderSource([this] { return data_.sysData(); });
    }
    // The last message the ui service got, "" when none.
    std::string lastMessage() { return ui_->messages().empty() ? std::string() : ui_->messages().back().text; }

    // A folder the user may not write to: the save's message, from a child
    // that runs as an ordinary user.
    std::string withoutWriteAccess(const paths::Path& folder, const std::function<std::string()>& save) {
        // Only `folder` is made unwritable; `save` runs in that child, and its returned string is
        // the message the parent checks.
        return test::runWithoutWriteAccess(data_.folders().root(), folder, save);
    }

    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
    launcher::RecordingLauncher rec_;
    // Declared after `rec_` so the recorder is built before it is installed and outlives the scope
    // that installs it.
    launcher::ScopedLauncher useRec_{rec_};
};

// One way a path reaches a message, with a label for the failure trace.
struct Road {
    const char* what;
    // Runs the road with its files in `home`; gives the message and the
    // path it must name.
    std::function<std::pair<std::string, paths::Path>(PathInMessage&, const paths::Path& home)> run;
};

TEST_F(PathInMessage, EveryRoadNamesThePathInTheUsersLetters) {
    // Two homes: a short one and one with dotted and dotless capitals and small letters, so
    // several Turkish letters must survive conversion.
    const std::string homes[] = {"g\u00fcl", "\u015eim\u015fek \u0130lkiz \u0131\u015f\u0131k"};
    const Road roads[] = {
        {"report page not shown",
         [](PathInMessage& t, const paths::Path& home) {
             const paths::Path page = home / "Html_Out/Report_20240307_0905.html";
             EXPECT_TRUE(test::writeFile(page, "<html></html>"));
             // Makes the recorded launcher refuse the page, so showReportFile has to report the
             // failure instead of opening it.
             t.rec_.fail = true;
             reports::showReportFile(page);
             return std::pair{t.lastMessage(), page};
         }},
        {"text viewer finds no program",
         [](PathInMessage& t, const paths::Path& home) {
             const paths::Path report = home / "LAYER.TXT";
             EXPECT_TRUE(test::writeFile(report, "report"));
             lastReport().GCLASTREPORT = report;
             // Uses exit code 3 instead of kStillActive, the case this road needs for WWORDPAD to
             // report that no viewer ran.
             t.rec_.code = 3;
             reports::WWORDPAD();
             return std::pair{t.lastMessage(), report};
         }},
        {"problem save, folder not writable",
         [](PathInMessage& t, const paths::Path& home) {
             const paths::Path folder = home / "Data";
             fs::create_directories(folder.fs());
             const paths::Path problem = folder / "BROILER_STARTER.VQD";
             fs::copy_file(t.data_.problem("BROILER_STARTER.VQD").fs(), problem.fs(), fs::copy_options::overwrite_existing);
             // The problem must be opened before the save, and the changed parameter and both
             // changed flags give the save something to write.
             EXPECT_TRUE(DATAFOPEN(problem));
             APRODIZOLUSTUR reader(nullptr);
             model().GAPRM[1] = "2000.00";
             model().GLPRMCHANGED = model().GLYMCHANGED = true;
             const std::string message = t.withoutWriteAccess(folder, [&] {
                 saveProblemThroughCopy(nullptr);
                 return t.lastMessage();
             });
             // Frees the table servers the save left open before the next road or home reuses the
             // same names.
             resetTableServers();
             return std::pair{message, folder};
         }},
        {"matrix or equation save, folder not writable",
         [](PathInMessage& t, const paths::Path& home) {
             const paths::Path folder = home / "SysData";
             fs::create_directories(folder.fs());
             fs::copy_file((t.data_.sysData() / "KRVREFMAT.DBF").fs(), (folder / "KRVREFMAT.DBF").fs(),
                           fs::copy_options::overwrite_existing);
             setReferenceFolderSource([folder] { return folder; });
             const std::string message = t.withoutWriteAccess(folder, [&] {
                 // A successful rewrite returns the literal "saved". That text is not empty, so
                 // the emptiness check still passes. The path check then fails and shows the text.
                 const RewriteResult r = rewriteTable(RMDATAFOPEN, tableServers().GORMSERVER, {});
                 return r.ok ? std::string("saved") : r.status.description;
             });
             resetTableServers();
             return std::pair{message, folder};
         }},
        {"definitions save, folder not writable",
         [](PathInMessage& t, const paths::Path& home) {
             const paths::Path folder = home / "Definitions";
             fs::create_directories(folder.fs());
             TableStage stage;
             stage.live = folder / "KRVBESMAD.DBF";
             // An empty matrix table is staged over `live`. `failureMessage` is the text the set
             // save starts from when it cannot replace the file.
             stage.build = stageRows(matrixFieldList({}), {});
             stage.failureMessage = "not saved";
             const std::string message =
                 t.withoutWriteAccess(folder, [&] { return replaceTableSet({stage}).message; });
             return std::pair{message, folder};
         }},
        {"definitions save, roll-back copy fails",
         [](PathInMessage&, const paths::Path& home) {
             // The table's own name carries the user's letters.
             const paths::Path live = home / ("Tan\u0131m " + home.name() + ".DBF");
             EXPECT_TRUE(dbf::Table::create(live, matrixFieldList({})));
             TableStage stage;
             stage.live = live;
             stage.build = stageRows(matrixFieldList({}), {});
             stage.failureMessage = "not saved";
             FailingFileSteps steps(4);  // create, append, roll-back folder, then the copy
             const std::string message = replaceTableSet({stage}, {}, steps).message;
             // `rfind` at position 0 checks that the message starts with the backup failure text,
             // so a different failure cannot pass.
             EXPECT_EQ(message.rfind("Database backup operation failed...", 0), 0u) << message;
             // Only the table's file name is expected, since that name, not its folder, is where
             // the home's letters must appear.
             return std::pair{message, paths::Path(live.name())};
         }},
        {"setup file already downloaded",
         [](PathInMessage&, const paths::Path& home) {
             // A listed remote setup row whose stamp equals the local setup's stamp is the case
             // that should give LocalCopyCurrent. The message for that case then names the local
             // setup path.
             UpdateFacts f;
             f.localListHasRows = true;
             f.remoteRowIsSetup = true;
             f.remote = fileStamp(
                 std::chrono::year_month_day{std::chrono::year{2024}, std::chrono::May, std::chrono::day{6}}, "12:00:00");
             f.localSetup = f.remote;
             const paths::Path setup = home / "KRV-Setup/KRV_Lun27-setup.exe";
             f.localSetupPath = setup;
             const UpdateVerdict verdict = updateVerdict(f);
             EXPECT_EQ(verdict, UpdateVerdict::LocalCopyCurrent);
             const std::string message = updateMessage(verdict, f);
             return std::pair{message, setup};
         }},
    };
    for (const std::string& name : homes) {
        const paths::Path home = data_.folders().path(name);
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(road.what) + " in " + name);
            // The ui messages and the launcher's fail flag and exit code are cleared for each
            // road, so no road sees what an earlier one left.
            ui_->clear();
            rec_.fail = false;
            rec_.code = launcher::kStillActive;
            const auto [message, path] = road.run(*this, home);
            // An empty message means the road said nothing, and the later checks would then pass
            // or fail for the wrong reason.
            ASSERT_FALSE(message.empty());
            // As the box shows it: the message decoded from 1254.
            const std::string shown = text::cp1254ToUtf8(message);
            // The native path is UTF-8, so it is found only if the message was converted to 1254
            // when it was built.
            EXPECT_NE(shown.find(path.native()), std::string::npos) << shown;
            // A UTF-8 lead byte of ü or ş read as 1254 shows as Ã or Å, so either one means a path
            // went into the message unconverted.
            EXPECT_EQ(shown.find("\u00c3"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("\u00c5"), std::string::npos) << shown;
        }
    }
}

}  // namespace
