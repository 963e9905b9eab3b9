/*
 * Tests the installers that copy reference tables, example problems and the report logo from the
 * source tree's data into a system folder. Each test works in a per-process temporary folder,
 * wiped before and after, and resets the shared problem model afterwards. The tests check the list
 * of written paths, the contents of the written tables, that a second run writes nothing and keeps
 * existing files, and that a failed write's message names both the file and the cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/sample_data.h"
#include "platform/paths/paths.h"
#include "support/full_disk.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class SampleDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test runs from sharing a folder; remove_all clears
        // leftovers from a run that ended early.
        dir_ = fs::temp_directory_path() / ("tarvo_sample_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        source_ = paths::Path(TARVO_SOURCE_DIR) / "data";
        sys_ = paths::Path(dir_ / "SysData");
        problems_ = paths::Path(dir_ / "SysData" / "Data");
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // Reading an example fills the shared model(), so it is reset here to keep it from leaking
        // into other tests.
        resetProblemModel();
    }
    fs::path dir_;
    paths::Path source_, sys_, problems_;
};

TEST_F(SampleDataTest, ReferenceTablesAndExampleProblemsAreWrittenOnce) {
    const SampleInstall ref = installReferenceData(source_, sys_);
    ASSERT_TRUE(ref.ok) << ref.message;
    EXPECT_EQ(ref.written.size(), 6u);
    // Both equation tables are there, empty, with the editors' structure.
    for (const char* name : {"GBMFORMULAS.DBF", "INGFORMULAS.DBF"}) {
        dbf::Table eq;
        ASSERT_TRUE(eq.open(sys_ / name)) << name;
        EXPECT_EQ(eq.recCount(), 0u);
        // fieldPos returns 1 or more when the field exists.
        EXPECT_GE(eq.fieldPos("FORMUL"), 1) << name;
    }

    dbf::Table defs;
    ASSERT_TRUE(defs.open(sys_ / "KRVBMDESC.DBF"));
    // 85 definitions and 90 fields: 5 + 85 = 90, so the definitions cover matrix fields 6 to 90.
    EXPECT_EQ(defs.recCount(), 85u);
    dbf::Table refmat;
    ASSERT_TRUE(refmat.open(sys_ / "KRVREFMAT.DBF"));
    EXPECT_EQ(refmat.fieldCount(), 90);
    // Record k of the definitions describes matrix field 5 + k.
    for (std::uint32_t k = 1; k <= defs.recCount(); ++k) {
        defs.go(k);
        // ABRRE is stored space-padded; cutting after the last non-space gives the bare field
        // name.
        EXPECT_EQ(refmat.field(static_cast<int>(5 + k)).name,
                  std::string(defs.get("ABRRE").c_str(), defs.get("ABRRE").find_last_not_of(' ') + 1));
    }
    refmat.goTop();
    EXPECT_EQ(refmat.get("YM_ADI").substr(0, 4), "CORN");
    // Values are compared as text, in the form numberText writes with that many decimals.
    EXPECT_EQ(refmat.get("WEIGHT"), numberText(1.0, 4));
    EXPECT_EQ(refmat.get("CP"), numberText(8.5, 2));

    const SampleInstall probs = installExampleProblems(source_, sys_, problems_);
    ASSERT_TRUE(probs.ok) << probs.message;
    ASSERT_EQ(probs.written.size(), 3u);

    // Each example reads back as a sound problem.
    for (const auto& path : probs.written) {
        SCOPED_TRACE(path.native());
        dbf::Table t;
        ASSERT_TRUE(t.open(path));
        // A reset before each read makes the checks below see only this problem.
        resetProblemModel();
        model().GLRMSOURCE = false;
        APRODIZOLUSTUR reader(nullptr, t, refmat, defs);
        // A RESULT of 1 is taken as a successful read.
        ASSERT_EQ(reader.RESULT, 1);
        const ProblemModel& m = model();
        EXPECT_GE(m.GAYM.size(), 10u);
        EXPECT_EQ(m.GABMNAMES[0], "WEIGHT");
        EXPECT_EQ(m.GAAMAT.size(), m.GABM.size());
        EXPECT_EQ(m.GAYMGMAT.size(), 1u);
    }

    // A second run keeps what is there.
    EXPECT_TRUE(installReferenceData(source_, sys_).written.empty());
    EXPECT_TRUE(installExampleProblems(source_, sys_, problems_).written.empty());
}

}  // namespace

namespace {

// The reports' logo is the program's own picture; a logo the mill put there
// itself stays.
TEST_F(SampleDataTest, TheLogoIsInstalledOnce) {
    const paths::Path images = paths::Path(TARVO_SOURCE_DIR) / "resources/images";
    const SampleInstall first = installLogo(images, sys_);
    ASSERT_TRUE(first.ok) << first.message;
    const fs::path logo = sys_.fs() / "Logo_In" / "TLogox.png";
    ASSERT_EQ(first.written, std::vector<paths::Path>{paths::Path(logo)});
    // The installed logo is a copy of KRVICO.png, so the sizes match.
    EXPECT_EQ(fs::file_size(logo), fs::file_size(images.fs() / "KRVICO.png"));
    // A 10-byte file stands for a picture the user put there; the second install must leave it at
    // 10 bytes.
    fs::resize_file(logo, 10);  // the mill's own picture
    const SampleInstall again = installLogo(images, sys_);
    EXPECT_TRUE(again.ok);
    EXPECT_TRUE(again.written.empty());
    EXPECT_EQ(fs::file_size(logo), 10u);

    // With no source images, the install fails and leaves no temporary ".new" file behind.
    const SampleInstall missing = installLogo(paths::Path(dir_ / "none"), paths::Path(dir_ / "other"));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(fs::exists(dir_ / "other" / "Logo_In" / "TLogox.png.new"));
}

// An installation that cannot write a file says which file and why: here
// the disk fills while the table, the problem or the logo is written, or a
// folder stands where the file goes.
TEST_F(SampleDataTest, AFailedWriteNamesTheFileAndTheCause) {
    test::TempFolders tmp;
    const paths::Path sys = tmp.path("SysData");
    const paths::Path data = tmp.path("SysData/Data");
    const paths::Path images = paths::Path(TARVO_SOURCE_DIR) / "resources/images";
    // The example problems read the reference data written beforehand.
    const paths::Path ready = tmp.path("Ready");
    // The example problems read reference tables, so these go into a separate folder; that lets
    // each case below wipe SysData without losing them.
    ASSERT_TRUE(installReferenceData(source_, ready).ok);
    // The alphabetically first example's .VQD is the one each problem case blocks or expects
    // named.
    const std::string firstProblem = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator((source_ / "problems").fs()))
            if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        return names.empty() ? std::string() : names.front();
    }();
    ASSERT_FALSE(firstProblem.empty());

    const struct {
        const char* what;
        // runWithFullDisk writes fail once past this many bytes.
        rlim_t limit;          // a full disk past this size; 0 for none
        std::string blocked;    // a link loop ("...@loop") or a file made where the file goes, or ""
        std::function<SampleInstall()> install;
        paths::Path file;
        std::string cause;
    } cases[] = {
        {"reference table, full disk", 1000, "", [&] { return installReferenceData(source_, sys); },
         paths::resolve(sys / "KRVBMDESC.DBF"), test::fullDiskReason()},
        {"reference table, a link loop where it goes", 0, "SysData/KRVBMDESC.DBF@loop",
         [&] { return installReferenceData(source_, sys); }, sys / "KRVBMDESC.DBF", std::strerror(ELOOP)},
        {"example problem, full disk", 2000, "", [&] { return installExampleProblems(source_, ready, data); },
         data / (firstProblem + ".VQD"), test::fullDiskReason()},
        {"example problem, a link loop where it goes", 0, "SysData/Data/" + firstProblem + ".VQD@loop",
         [&] { return installExampleProblems(source_, ready, data); }, data / (firstProblem + ".VQD"),
         std::strerror(ELOOP)},
        {"logo, full disk", 100, "", [&] { return installLogo(images, sys); }, sys / "Logo_In/TLogox.png",
         test::fullDiskReason()},
        {"logo, a file where its folder goes", 0, "SysData/Logo_In", [&] { return installLogo(images, sys); },
         sys / "Logo_In", std::strerror(ENOTDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The installers keep existing files, so each case starts from an empty SysData.
        fs::remove_all(sys.fs());
        if (c.blocked.ends_with("@loop")) {
            // Nothing may be written in a loop's place, and the message says why.
            const paths::Path at = tmp.path(c.blocked.substr(0, c.blocked.size() - 5));
            fs::create_directories(at.parent().fs());
            fs::create_symlink(at.withSuffix(".2").fs(), at.fs());
            fs::create_symlink(at.fs(), at.withSuffix(".2").fs());
        } else if (!c.blocked.empty()) {
            // A plain file where the Logo_In folder goes makes creating that folder fail with
            // ENOTDIR.
            ASSERT_TRUE(test::writeFile(tmp.path(c.blocked), "in the way"));
        }
        // Success returns "written", so the checks below fail and print it. Without a limit, the
        // same body runs directly in an immediately invoked lambda.
        const std::string message = c.limit ? test::runWithFullDisk(c.limit, [&] {
            const SampleInstall r = c.install();
            return r.ok ? std::string("written") : r.message;
        })
                                            : [&] {
                                                  const SampleInstall r = c.install();
                                                  return r.ok ? std::string("written") : r.message;
                                              }();
        // The message must hold the path as shown to the user, plus the system's reason text.
        EXPECT_NE(message.find(paths::shown(c.file)), std::string::npos) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
}

}  // namespace
