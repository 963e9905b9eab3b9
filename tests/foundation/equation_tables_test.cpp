/*
 * Checks that each equation table is created with its field layout, found in the reference folder
 * whatever the letter case of its file name, and that a failed creation is reported to the editor.
 * Each test gets its own folder made with mkdtemp. A Python dbfread script reads created tables
 * back, printing each field's name, type, length and decimals and then the live and deleted record
 * counts. A scripted UI records messages so the exact caption, text and icon can be compared.
 */
#include "foundation/equation_tables.h"
#include "platform/paths/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/tables.h"
#include "support/scripted_ui.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class EquationTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tarvo_eqtables_XXXXXX").string();
        // mkdtemp fills in the XXXXXX of tmpl in place, giving a unique folder per test; the
        // source lambda reads folder_ on each call, so a test can move the reference folder just
        // by assigning folder_.
        dir_ = ::mkdtemp(tmpl.data());
        folder_ = paths::Path(dir_);
        setReferenceFolderSource([this] { return folder_; });
    }
    void TearDown() override {
        setReferenceFolderSource(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Another dBASE reader's view of a table: its fields, then its record count.
    std::string readWithDbfread(const std::string& path) {
        const std::string script = (fs::path(dir_) / "read.py").string();
        std::ofstream(script) << "import sys, dbfread\n"
                                 "t = dbfread.DBF(sys.argv[1], load=True)\n"
                                 "print(','.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count)"
                                 " for f in t.fields))\n"
                                 "print(len(t.records), len(t.deleted))\n";
        const std::string cmd = std::string(TARVO_PYTHON) + " " + script + " " + path;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return {};
        char buf[512];
        std::string out;
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        // A zero from pclose means the script ran and exited normally; the output is collected
        // line by line into one string.
        EXPECT_EQ(::pclose(p), 0);
        return out;
    }

    std::string dir_;
    paths::Path folder_;
    test::ScriptedUi ui_;
    // Declared after ui_ so the scripted UI exists when this scope installs it and is destroyed
    // only after the scope ends.
    ui::ScopedService scoped_{ui_};
};

}  // namespace

TEST_F(EquationTablesTest, CreatesEmptyTablesWithTheLayouts) {
    struct Case {
        EquationTableKind kind;
        const char* file;
        const char* fields;
    };
    const Case cases[] = {
        {EquationTableKind::General, "GBMFORMULAS.DBF",
         "NO N 3 0,CHK L 1 0,CEV_BM C 12 0,UNIT C 12 0,FORMUL C 140 0,ACIKLA C 35 0\n"},
        {EquationTableKind::IngredientType, "INGFORMULAS.DBF",
         "NO N 3 0,INGTIP C 30 0,CEV_BM C 12 0,UNIT C 12 0,FORMUL C 120 0,BASE_ING C 30 0,ACIKLA C 35 0\n"},
    };
    for (const Case& c : cases) {
        // Each table must be absent before creation and present after it, with its path under the
        // exact file name; the trailing "0 0" means no live and no deleted records.
        EXPECT_FALSE(equationTableExists(c.kind));
        ASSERT_TRUE(CREATEFORMULDBF(c.kind, nullptr));
        EXPECT_TRUE(equationTableExists(c.kind));
        const std::string path = (fs::path(dir_) / c.file).string();
        EXPECT_EQ(equationTablePath(c.kind).native(), path);
        EXPECT_EQ(readWithDbfread(path), std::string(c.fields) + "0 0\n") << c.file;
    }
    EXPECT_TRUE(ui_.messages().empty());
}

TEST_F(EquationTablesTest, FoundWhateverTheLetterCaseOnDisk) {
    {
        // Only a lowercase file exists, yet it counts as the general table and its path keeps the
        // spelling on disk; the other kind stays absent.
        std::ofstream(fs::path(dir_) / "gbmformulas.dbf") << "x";
    }
    EXPECT_TRUE(equationTableExists(EquationTableKind::General));
    EXPECT_EQ(equationTablePath(EquationTableKind::General).native(), (fs::path(dir_) / "gbmformulas.dbf").string());
    EXPECT_FALSE(equationTableExists(EquationTableKind::IngredientType));
}

TEST_F(EquationTablesTest, FailedCreationIsReportedToTheEditor) {
    // The lambda returns folder_ at call time, so pointing it at a missing nested folder makes
    // both creations fail, each with one Information message; no part of that path may be created.
    folder_ = paths::Path(fs::path(dir_) / "no" / "such" / "folder");
    int editor = 0;
    struct Case {
        EquationTableKind kind;
        const char* text;
    };
    const Case cases[] = {
        {EquationTableKind::General, "Unable to create general equations database."},
        {EquationTableKind::IngredientType, "The feed ingredient equations database cannot be created."},
    };
    for (const Case& c : cases) {
        ui_.clear();
        EXPECT_FALSE(CREATEFORMULDBF(c.kind, &editor));
        ASSERT_EQ(ui_.messages().size(), 1u);
        EXPECT_EQ(ui_.messages()[0].caption, "Info...");
        EXPECT_EQ(ui_.messages()[0].text, c.text);
        EXPECT_EQ(ui_.messages()[0].icon, ui::Icon::Information);
    }
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "no"));
}
