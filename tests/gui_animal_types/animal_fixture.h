/*
 * Base fixture for the animal-type editor tests. SetUp installs a fake clock, resets shell state
 * and registrations, and points both the system data folder and the reference-table folder at a
 * fresh temporary "sys" folder. TearDown destroys the shell window first and processes events,
 * then resets registrations, state and table servers and removes the folder source and clock.
 * Helpers write the nutrient definitions, types and nutrient-list DBF tables, snapshot their raw
 * bytes, read one back through Python dbfread, list the messages the scripted UI recorded, and
 * create the main window on first use.
 */
#pragma once
// Reference tables for the animal-type editors, made by the test: nutrient
// definitions, the animal types and their nutrient lists.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo::animaltest {

namespace fs = std::filesystem;

// Right-aligns v in width characters with leading blanks: num(2) is "  2". Wider numbers are not
// cut, so num(1234) stays "1234". The check on the length keeps the size_t subtraction from
// wrapping.
inline std::string num(int v, int width = 3) {
    std::string s = std::to_string(v);
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, ' ') + s;
}

class AnimalTablesTest : public ::testing::Test {
protected:
    // The reference folder source captures this and returns dir_, so it is valid only while the
    // fixture lives; TearDown clears it.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        dir_ = folders_.path("sys");
        fs::create_directories(dir_.fs());
        paths::folders().GCSYSDATADIR = dir_;
        setReferenceFolderSource([this] { return dir_; });
    }
    // The window is destroyed and its queued events handled while registrations and shell state
    // still exist, and only then are those reset.
    void TearDown() override {
        shell_.reset();
        QApplication::processEvents();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    paths::Path path(const std::string& file) const { return dir_ / file; }

    // Nutrients DM, CP, CA (codes 1..3).
    void writeDefinitions() {
        // Creating the table gives an empty file with the definitions structure. It is then opened
        // exclusively so rows can be appended.
        ASSERT_TRUE(dbf::Table::create(path("KRVBMDESC.DBF"), BM_CREATESTRUCT()));
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVBMDESC.DBF"), dbf::Share::Exclusive));
        const char* shorts[] = {"DM", "CP", "CA"};
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(t.append());
            // Codes are three characters wide ("  1" to "  3"). The editor tests expect exactly
            // this text in the code column.
            t.put("KOD", num(i));
            t.put("NAME", std::string("Name of ") + shorts[i - 1]);
            t.put("ABRRE", shorts[i - 1]);
            t.put("UNIT", "%");
            t.put("DECIM", "  2");
        }
    }
    void writeTypes(const std::vector<std::string>& names) {
        ASSERT_TRUE(dbf::Table::create(path("KRVHATUKOD.DBF"), HTKOD_STRUCT()));
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVHATUKOD.DBF"), dbf::Share::Exclusive));
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(t.append());
            // Type codes run from 1 in the order given, so the second name is type 2.
            t.put("KOD", num(static_cast<int>(i + 1)));
            t.put("HTNAME", names[i]);
        }
    }
    // One row per definition; type t ticks nutrient t (and type 2 every
    // nutrient), so where a column went shows.
    void writeLists(int rows = 3) {
        // With rows = 0, the table has its structure but no records.
        ASSERT_TRUE(dbf::Table::create(path("KRVHTBMSPEC.DBF"), DBF_STRSTRUCT_HTBS()));
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVHTBMSPEC.DBF"), dbf::Share::Exclusive));
        const char* shorts[] = {"DM", "CP", "CA"};
        for (int i = 1; i <= rows; ++i) {
            ASSERT_TRUE(t.append());
            t.put("KOD", num(i));
            t.put("BMNAME", std::string("Name of ") + shorts[i - 1]);
            t.put("ABRRE", shorts[i - 1]);
            // The fields are named "1" to "50", one logical per type. On row i, type i and type 2
            // are true. In the default three rows, row 3 has types 2 and 3 set.
            for (int type = 1; type <= 50; ++type) t.putLogical(std::to_string(type), type == i || type == 2);
        }
    }
    // Raw contents of the three tables, so a test can show that nothing was rewritten differently.
    std::map<std::string, std::string> bytes() const {
        std::map<std::string, std::string> out;
        for (const char* f : {"KRVHATUKOD.DBF", "KRVHTBMSPEC.DBF", "KRVBMDESC.DBF"})
            out[f] = test::readFile(path(f));
        return out;
    }
    // The table as another dBASE reader sees it: one line per record, the
    // values joined by "|" (logicals as T/F).
    std::vector<std::string> readWithDbfread(const std::string& file) const {
        const paths::Path script = folders_.path("read.py");
        test::writeFile(script,
                        "import sys, dbfread\n"
                        "for r in dbfread.DBF(sys.argv[1]):\n"
                        "    print('|'.join(('T' if v else 'F') if isinstance(v, bool) else str(v).strip()"
                        " for v in r.values()))\n");
        int code = -1;
        const std::string out = test::runCapture({TARVO_PYTHON, script.native(), path(file).native()}, &code);
        EXPECT_EQ(code, 0) << out;
        std::vector<std::string> lines;
        std::size_t at = 0;
        for (std::size_t nl = out.find('\n'); nl != std::string::npos; at = nl + 1, nl = out.find('\n', at))
            lines.push_back(out.substr(at, nl - at));
        return lines;
    }
    // One "caption|text" string per recorded message, in the order they were shown.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }
    // Created on first use with the caption "Main caption", so tests can check the title returns
    // to it once a child closes. The fixture owns the window until TearDown.
    SSHELLWINDOW& shell() {
        if (!shell_) {
            shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
            shell_->setWindowTitle("Main caption");
            shell_->show();
        }
        return *shell_;
    }

    // Installed in SetUp as the current clock and removed in TearDown.
    clock::FakeClock clock_;
    test::TempFolders folders_;
    // Records the messages shown, and gives the answers queued with answer().
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

}  // namespace tarvo::animaltest
