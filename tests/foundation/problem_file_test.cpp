/*
 * Tests the problem file. PROBDBFUPDATE writes the global problem model into a DBF table,
 * APRODIZOLUSTUR reads one back, and convertOldProblemFile upgrades a 12-field older file in
 * place. Lists go into per-record fields, while the YMBMAT column carries the matrix lines, a
 * group marker and its lines, a combination marker and its lines, a parameter marker and the
 * parameter line. Tests build a model with smallProblem, mark every part changed, save, and then
 * inspect the records or read them into a fresh model. Some tests read with the reference matrix
 * and nutrient definitions as the source.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/files/file_io.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// Pads with blanks or cuts to n characters, the fixed width of a text field.
std::string pad(const std::string& s, std::size_t n) {
    std::string out = s;
    out.resize(n, ' ');
    return out;
}

// Expected cell texts are built with the same numberText the code uses, so widths are not
// hard-coded; 3 decimals unless given.
std::string num(double v, int d = 3) { return numberText(v, d); }

// An ingredient row: code, name padded to 30 in cell 2 and price in cell 3.
ModelRow ingredient(long code, const std::string& name, double price) {
    ModelRow r(kYmCells);
    r.code = code;
    r.cell(2) = pad(name, 30);
    r.cell(3) = num(price);
    return r;
}

// A nutrient row: name padded to 15 in cell 2 and unit padded to 11 in cell 3.
ModelRow nutrient(long code, const std::string& name, const std::string& unit) {
    ModelRow r(kBmCells);
    r.code = code;
    r.cell(2) = pad(name, 15);
    r.cell(3) = pad(unit, 11);
    return r;
}

ModelRow named(int cells, long code, const std::string& name, std::size_t width) {
    ModelRow r(cells);
    r.code = code;
    r.cell(2) = pad(name, width);
    return r;
}

// Raises the ten changed flags, so a save has every part marked to write.
void setAllChanged() {
    ProblemModel& m = model();
    m.GLYMCHANGED = m.GLSTOKCHANGED = m.GLBMCHANGED = m.GLBMOCHANGED = m.GLYMGCHANGED =
        m.GLYMKCHANGED = m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED =
            m.GLPRMCHANGED = true;
}

// True while any of the ten flags is set; a successful save leaves it false.
bool anyChanged() {
    const ProblemModel& m = model();
    return m.GLYMCHANGED || m.GLSTOKCHANGED || m.GLBMCHANGED || m.GLBMOCHANGED || m.GLYMGCHANGED ||
           m.GLYMKCHANGED || m.GLAMATCHANGED || m.GLYMGMATCHANGED || m.GLYMKMATCHANGED ||
           m.GLPRMCHANGED;
}

// Three ingredients, two nutrients, one group: the smallest problem that
// shows every part of the matrix column.
void smallProblem() {
    resetProblemModel();
    ProblemModel& m = model();
    // GLRMSOURCE false makes the file's own values the ones kept on reading.
    m.GLRMSOURCE = false;
    m.GAYM.assign({ingredient(1, "CORN", 0.25), ingredient(2, "SOYBEAN MEAL", 0.45),
                   ingredient(3, "LIMESTONE", 0.05)});
    m.GAYMNAMES.assign({"CORN", "SOYBEAN MEAL", "LIMESTONE"});
    // SOYBEAN MEAL is out of stock, so a stock field of false can be seen in record 2.
    m.GAYMSTOK.assign({true, false, true});
    m.GABM.assign({nutrient(1, "WEIGHT", "Kg/Kg"), nutrient(2, "CP", "%")});
    // WEIGHT's cell 4 and CP's cell 5 carry values, so they show in the written nutrient fields.
    m.GABM[0].cell(4) = num(1.0, 4);
    m.GABM[1].cell(5) = num(20.0, 4);
    m.GABMNAMES.assign({"WEIGHT", "CP"});
    m.GABMUNITS.assign({"Kg/Kg", "%"});
    // Two matrix rows, one per nutrient, each with three cells, one per ingredient.
    m.GAAMAT.assign({{num(1, 4), num(1, 4), num(1, 4)}, {num(8.5, 4), num(44, 4), num(0, 4)}});
    m.GAYMG.assign({named(kYmgCells, 1, "GRAINS", 25)});
    m.GAYMG[0].cell(4) = num(10.0);
    m.GAYMGNAMES.assign({"GRAINS"});
    // One group row over the three ingredients; only CORN is in it.
    m.GAYMGMAT.assign({{"1.0000", "0.0000", "0.0000"}});
    // Ratio and combination lists are assigned empty, so they are present with no rows.
    m.GABMO.assign({});
    m.GAYMK.assign({});
    m.GAYMKNAMES.assign({});
    m.GAYMKMAT.assign({});
    // Fills GAPRM with the new-file parameter line, which is checked as the last matrix-column
    // line.
    setNewProblemParameters("", "", "");
    setAllChanged();
}

class ProblemFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process and test name keeps parallel runs apart; remove_all clears
        // whatever an earlier crash left.
        dir_ = fs::temp_directory_path() /
               ("tarvo_pf_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = paths::Path(dir_ / "TEST.VQD");
        resetProblemModel();
    }
    void TearDown() override {
        table_.close();
        fs::remove_all(dir_);
        resetProblemModel();
    }

    dbf::Table& createAndOpen() {
        // EXPECT rather than ASSERT, because the function has to return the table reference.
        EXPECT_TRUE(DATAFILECREATE(path_));
        EXPECT_TRUE(table_.open(path_, dbf::Share::Shared));
        return table_;
    }

    // YMBMAT of every record from first to last.
    std::vector<std::string> matrixColumn() {
        std::vector<std::string> lines;
        for (table_.goTop(); !table_.eof(); table_.skip()) lines.push_back(table_.get("YMBMAT"));
        return lines;
    }

    // Reads the file into a fresh model without the reference matrix.
    int readBack(dbf::Table& refMatrix, dbf::Table& defs) {
        resetProblemModel();
        model().GLRMSOURCE = false;
        APRODIZOLUSTUR reader(nullptr, table_, refMatrix, defs);
        return reader.RESULT;
    }

    // Empty reference tables with the fields the reader looks at.
    void makeRefTables(const std::vector<std::string>& nutrients,
                       const std::vector<std::pair<std::string, std::vector<std::string>>>& rows) {
        // Only the fields the reader looks at are given, plus one 11-character column per
        // nutrient.
        std::vector<dbf::FieldDef> f = {{"KOD", 'N', 5, 0},
                                        {"YM_ADI", 'C', 30, 0},
                                        {"FIATI", 'C', 11, 0},
                                        {"STOKDA", 'L', 1, 0},
                                        {"GRUP", 'C', 10, 0}};
        for (const auto& n : nutrients) f.push_back({n, 'C', 11, 0});
        ASSERT_TRUE(dbf::Table::create(paths::Path(dir_ / "KRVREFMAT.DBF"), f));
        ASSERT_TRUE(refMatrix_.open(paths::Path(dir_ / "KRVREFMAT.DBF"), dbf::Share::Exclusive));
        // KOD counts up from 101, so the third record has code 103.
        long code = 100;
        for (const auto& [name, values] : rows) {
            ASSERT_TRUE(refMatrix_.append());
            refMatrix_.putNumber("KOD", static_cast<double>(++code));
            refMatrix_.put("YM_ADI", name);
            refMatrix_.put("FIATI", num(0.5));
            // Every record has price 0.500 and is in stock; the tests that compare against the
            // saved problem rely on both.
            refMatrix_.putLogical("STOKDA", true);
            for (std::size_t k = 0; k < values.size(); ++k) refMatrix_.put(nutrients[k], values[k]);
        }
        ASSERT_TRUE(dbf::Table::create(paths::Path(dir_ / "KRVBMDESC.DBF"),
                                       {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0}, {"UNIT", 'C', 11, 0}}));
        ASSERT_TRUE(defs_.open(paths::Path(dir_ / "KRVBMDESC.DBF"), dbf::Share::Exclusive));
        long kod = 0;
        for (const auto& n : nutrients) {
            ASSERT_TRUE(defs_.append());
            defs_.putNumber("KOD", static_cast<double>(++kod));
            defs_.put("ABRRE", n);
            // Unit "%" only for CP and "Kg/Kg" for every other definition; the matching test
            // expects "Kg/Kg" for PROTEIN.
            defs_.put("UNIT", n == "CP" ? "%" : "Kg/Kg");
        }
    }

    fs::path dir_;
    paths::Path path_;
    dbf::Table table_;
    dbf::Table refMatrix_;
    dbf::Table defs_;
};

TEST_F(ProblemFileTest, SmallProblemGivesTheSevenMatrixLines) {
    smallProblem();
    dbf::Table& t = createAndOpen();
    // Writing with an explicit table; a successful save clears all ten flags.
    PROBDBFUPDATE writer(t);
    ASSERT_TRUE(writer.RESULT);
    EXPECT_FALSE(anyChanged());

    // The expected lines are: two matrix lines (three cells each, one per nutrient), the group
    // marker, the one group line, the combination marker with no lines after it, the parameter
    // marker and the parameter line.
    const std::string one = num(1, 4) + ",";
    const std::vector<std::string> expected = {
        one + one + one,
        num(8.5, 4) + "," + num(44, 4) + "," + num(0, 4) + ",",
        "Grup_Bilgileri_Kaydi",
        "1.0000,0.0000,0.0000,",
        "Komb_Bilgileri_Kaydi",
        "Prm_Bilgileri_Kaydi",
        "K,1000.00,TL,Kg," + std::string(40, ' ') + "," + std::string(40, ' ') + "," +
            std::string(40, ' ') + "," + std::string(11, ' ') + ",",
    };
    // Each stored line is padded to kMatrixLineWidth, so comparisons pad the expected text.
    const auto lines = matrixColumn();
    ASSERT_EQ(lines.size(), expected.size());
    // 16 characters of "K,1000.00,TL,Kg," + three 40-blank items with commas (123) + 11 blanks and
    // a comma (12) = 151.
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k], pad(expected[k], kMatrixLineWidth)) << "record " << k + 1;
    // The new-file parameter line is 151 characters.
    EXPECT_EQ(expected.back().size(), 151u);

    // List fields: ingredients in records 1-3, nutrients 1-2, the group in 1.
    t.go(3);
    // Record 3 holds the last ingredient but no nutrient, since there are only two.
    EXPECT_EQ(t.get("YMADI"), pad("LIMESTONE", 30));
    EXPECT_EQ(t.get("BMADI"), pad("", 15));
    // Record 4 is past the three ingredients, so its ingredient fields are blank.
    t.go(4);
    EXPECT_EQ(t.get("YMADI"), pad("", 30));
    EXPECT_EQ(t.get("YMFIAT"), pad("", 11));
    t.go(1);
    // The single group is in record 1; its cell 4 lands in GALTLIM.
    EXPECT_EQ(t.get("GADI"), pad("GRAINS", 25));
    EXPECT_EQ(t.get("GALTLIM"), num(10.0));
    t.go(2);
    // Record 2's stock field is false, as set for SOYBEAN MEAL.
    EXPECT_FALSE(t.getLogical("YMSTOKVY"));
}

// A model whose nutrient list went out of step with its names and matrix
// (a stale window wrote an old nutrient back) is not written: saved, every
// later nutrient would read back with the contents of the one above.
TEST_F(ProblemFileTest, AModelOutOfStepIsNotSaved) {
    smallProblem();
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    const std::vector<std::string> written = matrixColumn();
    t.go(2);
    const std::string cp = t.get("BMADI");

    ProblemModel& m = model();
    // Inserts CF into GABM only, so it has 3 rows while the names and matrix still have 2.
    m.GABM.make().insert(m.GABM.make().begin() + 1, nutrient(3, "CF", "%"));
    m.GABM[2].cell(5) = num(21.0, 4);
    setAllChanged();
    test::ScopedScriptedUi ui;
    PROBDBFUPDATE writer(t);
    // The length check runs before anything is written, so the save fails as a whole.
    EXPECT_FALSE(writer.RESULT);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_NE(ui->messages()[0].text.find("was not saved"), std::string::npos);
    // Nothing was written; the flags stay for a later save.
    EXPECT_EQ(matrixColumn(), written);
    // Both nutrient fields are as the first save left them; record 3 gained no CF.
    t.go(2);
    EXPECT_EQ(t.get("BMADI"), cp);
    t.go(3);
    EXPECT_EQ(t.get("BMADI"), pad("", 15));
    EXPECT_TRUE(m.GLBMCHANGED);
    EXPECT_TRUE(m.GLAMATCHANGED);
}

// Saves a problem that uses every section, reads it back and compares. After one more save the
// bytes no longer change from one save-and-read round to the next.
TEST_F(ProblemFileTest, FullProblemRoundTripsAndRewritesByteStable) {
    smallProblem();
    ProblemModel& m = model();
    // Ratios, a combination, saved solution cells and report texts too.
    ModelRow ratio(kBmoCells);
    ratio.code = 1;
    ratio.cell(2) = pad("CP", 15);
    ratio.cell(3) = pad("WEIGHT", 15);
    ratio.cell(5) = num(0.1, 4);
    m.GABMO.assign({ratio});
    m.GAYMK.assign({named(kYmkCells, 1, "CORN-SOY", 25)});
    m.GAYMKNAMES.assign({"CORN-SOY"});
    // Stores a combination row between CORN and SOYBEAN MEAL, with shares "30" and "70", under
    // combination 1.
    YKKAYDET(1, "CORN", "SOYBEAN MEAL", "30", "70");
    m.GAYM[0].cell(11) = num(61.5);
    m.GABM[1].cell(12) = num(20.0, 4);
    // GAPRM item 7 holds the cost text; reading puts it into GFSAVEDCOST, checked as 312.25.
    m.GAPRM.make()[4] = pad("ACME FEEDS", 40);
    m.GAPRM.make()[7] = num(312.25);
    setAllChanged();
    // A copy to compare with after readBack replaces the global model.
    const ProblemModel before = m;

    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);

    ASSERT_EQ(readBack(refMatrix_, defs_), 1);
    ProblemModel& r = model();
    ASSERT_EQ(r.GAYM.size(), 3u);
    EXPECT_EQ(r.GAYM[1].cell(2), before.GAYM[1].cell(2));
    EXPECT_EQ(r.GAYM[1].cell(3), before.GAYM[1].cell(3));
    // Cell 11 (the saved solution) is written and read back as stored.
    EXPECT_EQ(r.GAYM[0].cell(11), num(61.5));  // saved cell read back
    EXPECT_EQ(r.GAYMSTOK.get(), before.GAYMSTOK.get());
    EXPECT_EQ(r.GABMNAMES.get(), before.GABMNAMES.get());
    EXPECT_EQ(r.GABMUNITS.get(), before.GABMUNITS.get());
    EXPECT_EQ(r.GABM[1].cell(12), num(20.0, 4));
    ASSERT_EQ(r.GABMO.size(), 1u);
    EXPECT_EQ(r.GABMO[0].cell(5), num(0.1, 4));
    EXPECT_EQ(r.GAYMGNAMES.get(), before.GAYMGNAMES.get());
    EXPECT_EQ(r.GAYMGMAT.get(), before.GAYMGMAT.get());
    EXPECT_EQ(r.GAYMKNAMES.get(), before.GAYMKNAMES.get());
    EXPECT_EQ(r.GAYMKMAT.get(), before.GAYMKMAT.get());
    EXPECT_EQ(r.GAPRM.get(), before.GAPRM.get());
    EXPECT_DOUBLE_EQ(r.GFSAVEDCOST, 312.25);
    // The first cell of each matrix line lost its leading blanks; the rest
    // are as stored, and every cell reads as the same number.
    ASSERT_EQ(r.GAAMAT.size(), 2u);
    // splitMatrixLine drops the leading blanks of a line's first cell, so num(8.5, 4) comes back
    // as "8.5000".
    EXPECT_EQ(r.GAAMAT[1][0], "8.5000");
    EXPECT_EQ(r.GAAMAT[1][1], before.GAAMAT[1][1]);

    // From here on a read and a write give the file back byte for byte
    // (the first write still held the first cells' leading blanks).
    auto saveAndRead = [&] {
        setAllChanged();
        EXPECT_TRUE(PROBDBFUPDATE(t).RESULT);
        std::ifstream in(path_.fs(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(readBack(refMatrix_, defs_), 1);
        return bytes;
    };
    // The first save still carried the padded first cells; from the second save on, read and write
    // are inverse, so bytes1 equals bytes2.
    const std::string bytes1 = saveAndRead();
    const std::string bytes2 = saveAndRead();
    EXPECT_EQ(bytes1, bytes2);
}

// A file that still keeps ME_PO in kcal is converted on reading; whichever
// part the formulator then changes and saves, the unit, the limits and the
// matrix must stay in one scale on disk.
TEST_F(ProblemFileTest, UnitConversionOnReadingIsSavedWithEveryLaterSave) {
    // Each case raises a single flag before the second save, to show the converted unit and values
    // are written whichever part is saved.
    struct Case {
        const char* what;
        bool ProblemModel::*flag;
    };
    const std::vector<Case> cases = {
        {"nutrient list only", &ProblemModel::GLBMCHANGED},
        {"matrix only", &ProblemModel::GLAMATCHANGED},
        {"parameters only", &ProblemModel::GLPRMCHANGED},
    };
    // Each case removes the file and builds the problem again, so no case reads another's output.
    for (const Case& c : cases) {
        table_.close();
        fs::remove(path_.fs());
        smallProblem();
        ProblemModel& m = model();
        // ME_PO is stored in kcal/kg, with 2850 in cell 5 and 3300, 2400 in the matrix.
        m.GABM[1] = nutrient(2, "ME_PO", "kcal/kg");
        m.GABM[1].cell(5) = num(2850.0, 4);
        m.GABMNAMES.make()[1] = "ME_PO";
        m.GABMUNITS.make()[1] = "kcal/kg";
        m.GAAMAT.make()[1] = {num(3300, 4), num(2400, 4), num(0, 4)};
        dbf::Table& t = createAndOpen();
        ASSERT_TRUE(PROBDBFUPDATE(t).RESULT) << c.what;

        ASSERT_EQ(readBack(refMatrix_, defs_), 1) << c.what;
        // With the reference tables unopened, reading converts kcal/kg to MCal/Kg by dividing by
        // 1000: 3300 becomes 3.3.
        ASSERT_EQ(model().GABMUNITS[1], "MCal/Kg") << c.what;
        ASSERT_EQ(model().GAAMAT[1][0], num(3.3, 4)) << c.what;
        // The formulator changes one part and saves.
        model().*c.flag = true;
        // Saves again after the conversion.
        ASSERT_TRUE(PROBDBFUPDATE(t).RESULT) << c.what;

        ASSERT_EQ(readBack(refMatrix_, defs_), 1) << c.what;
        const ProblemModel& r = model();
        EXPECT_EQ(r.GABMUNITS[1], "MCal/Kg") << c.what;
        // After the second read the values are 2.85, 3.3 and 2.4, not divided a second time,
        // because the unit on disk is already MCal/Kg.
        EXPECT_EQ(r.GABM[1].cell(5), num(2.85, 4)) << c.what;
        EXPECT_DOUBLE_EQ(numberTextValue(r.GAAMAT[1][0]), 3.3) << c.what;
        EXPECT_DOUBLE_EQ(numberTextValue(r.GAAMAT[1][1]), 2.4) << c.what;
    }
}

TEST_F(ProblemFileTest, ShorterListBlanksTheTailAndKeepsStockFlags) {
    smallProblem();
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    ProblemModel& m = model();
    // Keep only the first ingredient (and its matrix column).
    m.GAYM.make().resize(1);
    m.GAYMNAMES.make().resize(1);
    m.GAYMSTOK.make().resize(1);
    // Columns are 1-based, and the higher one is deleted first so that 2 still names the original
    // second column.
    for (int column : {3, 2}) {
        DELMATCOL(column);
        DELGMATCOL(column);
    }
    m.GLYMCHANGED = true;
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    // The two freed records keep their place; their ingredient fields are blanked and YMKOD
    // becomes 0.
    EXPECT_EQ(t.recCount(), 7u);  // records are never removed
    for (std::uint32_t rec = 2; rec <= 3; ++rec) {
        t.go(rec);
        EXPECT_EQ(t.get("YMADI"), pad("", 30));
        EXPECT_EQ(t.get("YMFIAT"), pad("", 11));
        EXPECT_EQ(t.get("YMKCOZUM"), pad("", 11));
        EXPECT_DOUBLE_EQ(t.getNumber("YMKOD"), 0.0);
    }
    t.go(2);
    // The stock field is not blanked, and the nutrient field in the same record keeps CP.
    EXPECT_FALSE(t.getLogical("YMSTOKVY"));  // left as it was
    EXPECT_EQ(t.get("BMADI"), pad("CP", 15));  // other sections untouched
}

// Saved solutions live in ingredient cell 11 and are written to YMKCOZUM. With no solve made yet,
// deleting CORN must move LIMESTONE's saved 1.5 to record 2, not leave CORN's 60 there.
TEST_F(ProblemFileTest, SavedSolutionStaysWithItsEntryWhenRowsMoveBeforeAnySolve) {
    smallProblem();
    ProblemModel& m = model();
    m.GAYM[0].cell(11) = num(60.0);
    m.GAYM[2].cell(11) = num(1.5);
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    // Delete the first ingredient, no solve made.
    m.GAYM.make().erase(m.GAYM.make().begin());
    m.GAYMNAMES.make().erase(m.GAYMNAMES.make().begin());
    m.GAYMSTOK.make().erase(m.GAYMSTOK.make().begin());
    DELMATCOL(1);
    DELGMATCOL(1);
    m.GLYMCHANGED = true;
    // GNSOLCOUNT 0 means no solve yet, so cell 11 is written as it stands.
    ASSERT_EQ(m.GNSOLCOUNT, 0);
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    t.go(2);
    EXPECT_EQ(trimBlanks(t.get("YMADI")), "LIMESTONE");
    EXPECT_EQ(t.get("YMKCOZUM"), num(1.5));
    t.go(1);
    // SOYBEAN MEAL now sits in record 1 and never had a saved solution, so the field is blank.
    EXPECT_EQ(t.get("YMKCOZUM"), pad("", 11));

    // After a solve the current shares become the saved ones.
    m.GNSOLCOUNT = 1;
    // After a solve, cell 7, the current share, becomes the saved value written to YMKCOZUM.
    m.GAYM[0].cell(7) = num(40.0);
    m.GARESYM.assign(m.GAYM.size(), {num(40.0), ""});
    // GFCOST becomes item 7 of the parameter line, text 0.123.
    m.GFCOST = 0.123;
    m.GLYMCHANGED = m.GLPRMCHANGED = true;
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    t.go(1);
    EXPECT_EQ(t.get("YMKCOZUM"), num(40.0));
    EXPECT_EQ(model().GAPRM[7], num(0.123));
}

// A save writes every section whole. After a solve the sections it gave
// results take the current solution as their saved one; a section it gave
// none (a ratio naming no nutrient of the problem) keeps the saved solution
// it was read with, as the file held it.
TEST_F(ProblemFileTest, ASectionTheSolveGaveNoResultsKeepsItsSavedSolution) {
    smallProblem();
    ProblemModel& m = model();
    ModelRow ratio(kBmoCells);
    ratio.code = 1;
    // Neither name is a nutrient of this problem, so the solve gives the ratio no result.
    ratio.cell(2) = pad("CALCIUM", 15);
    ratio.cell(3) = pad("APHOSPOR", 15);
    // Cell 11 holds the ratio's saved solution from the file; with no ratio results present it is
    // written as is to OKCOZUM.
    ratio.cell(11) = num(2.2, 4);
    m.GABMO.assign({ratio});
    m.GAYM[0].cell(11) = num(61.5);
    m.GNSOLCOUNT = 1;
    m.GAYM[0].cell(7) = num(40.0);
    m.GARESYM.assign(m.GAYM.size(), {num(40.0), ""});
    // Results exist for ingredients, nutrients and groups, but none for ratios.
    m.GARESBM.assign(m.GABM.size(), {num(1.0, 4), ""});
    m.GARESYMG.assign(m.GAYMG.size(), {num(40.0), ""});
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    t.go(1);
    EXPECT_EQ(t.get("YMKCOZUM"), num(40.0));
    EXPECT_EQ(t.get("OKCOZUM"), num(2.2, 4));
}

TEST_F(ProblemFileTest, RefusedAppendFailsTheSaveAndKeepsTheFlags) {
    smallProblem();
    dbf::Table& t = createAndOpen();
    test::ScopedScriptedUi ui;
    // The second argument is called to append records; returning false makes the save fail.
    PROBDBFUPDATE writer(t, [](dbf::Table&) { return false; });
    EXPECT_FALSE(writer.RESULT);
    EXPECT_TRUE(model().GLYMCHANGED);
    EXPECT_TRUE(model().GLAMATCHANGED);
    ASSERT_FALSE(ui->messages().empty());
    // The error box has the caption "Error...", and every changed flag is kept.
    EXPECT_EQ(ui->messages().back().caption, "Error...");
}

TEST_F(ProblemFileTest, MatrixLineThatDoesNotFitIsRefusedNotCut) {
    smallProblem();
    ProblemModel& m = model();
    // 86 ingredients: 86 x 12 characters exceed the 1020-character column.
    m.GAAMAT.make()[1].assign(86, num(1.0, 4));
    dbf::Table& t = createAndOpen();
    test::ScopedScriptedUi ui;
    // 86 cells at 12 characters each is 1032 characters, more than the 1020 the column holds, so
    // the save is refused rather than cutting the line.
    EXPECT_FALSE(PROBDBFUPDATE(t).RESULT);
    EXPECT_TRUE(m.GLAMATCHANGED);
    // No record receives a matrix line, and the matrix flag stays raised.
    for (t.goTop(); !t.eof(); t.skip()) EXPECT_EQ(trimBlanks(t.get("YMBMAT")), "");
    ASSERT_FALSE(ui->messages().empty());
}

TEST_F(ProblemFileTest, ReaderRulesForOlderAndOddFiles) {
    // An older file: no stock, code, saved, ratio, group or combination
    // fields; a repeated ingredient, an empty name between rows, old units,
    // a Turkish weight row and a short parameter line.
    const std::vector<dbf::FieldDef> old = {
        {"YMKOD", 'N', 3, 0},   {"YMADI", 'C', 30, 0},   {"YMFIAT", 'C', 11, 0},
        {"YMSABIT", 'C', 11, 0}, {"YMALTLIM", 'C', 11, 0}, {"YMUSTLIM", 'C', 11, 0},
        {"BMADI", 'C', 15, 0},  {"BMBIRIM", 'C', 11, 0}, {"BMSABIT", 'C', 11, 0},
        {"BMALTLIM", 'C', 11, 0}, {"BMUSTLIM", 'C', 11, 0}, {"YMBMAT", 'C', 1020, 0},
    };
    ASSERT_TRUE(dbf::Table::create(path_, old));
    ASSERT_TRUE(table_.open(path_));
    struct Rec {
        const char* ym;
        const char* price;
        const char* bm;
        const char* unit;
        const char* lower;
        std::string line;
    };
    // Five records: the first nutrient name and "agirlik" are weight variants, ME_PO has a kcal/kg
    // limit, CORN is repeated in record 4 and record 2 has no ingredient name.
    const std::vector<Rec> recs = {
        {"CORN", "      0.250", "A\xF0\xFDrl\xFDk", "Kg/Kg", "", "1.0000,     1.0000,"},
        {"", "", "ME_PO", "kcal/kg", "   2850.000", "3300.0000,  2400.0000,"},
        {"BARLEY", "      0.200", "agirlik", "Kg/Kg", "", "Grup_Bilgileri_Kaydi"},
        {"CORN", "      9.999", "KMO", "%", "", "Prm_Bilgileri_Kaydi"},
        {"", "", "", "", "", "K,1000.00,TL,Kg,"},
    };
    for (const auto& r : recs) {
        ASSERT_TRUE(table_.append());
        table_.put("YMADI", r.ym);
        table_.put("YMFIAT", r.price);
        table_.put("BMADI", r.bm);
        table_.put("BMBIRIM", r.unit);
        table_.put("BMALTLIM", r.lower);
        table_.put("YMBMAT", r.line);
    }
    // Only two definitions, WEIGHT and ME_PO, so ME_PO gets code 2.
    makeRefTables({"WEIGHT", "ME_PO"}, {});
    // Four nutrient names but only two lines before the group marker; the reader reports the file
    // as damaged with RESULT 0.
    ASSERT_EQ(readBack(refMatrix_, defs_), 0);  // 4 nutrients but only 2 matrix lines: damaged

    // Same file with a matching matrix.
    table_.go(3);
    // Turns records 3 and 4 into the third and fourth matrix lines, then moves the markers and the
    // parameter line down into records 5 to 7.
    table_.put("YMBMAT", "1.0000,1.0000,");
    table_.go(4);
    table_.put("YMBMAT", "50,60,");
    table_.go(5);
    table_.put("YMBMAT", "Grup_Bilgileri_Kaydi");
    ASSERT_TRUE(table_.append());
    table_.put("YMBMAT", "Prm_Bilgileri_Kaydi");
    ASSERT_TRUE(table_.append());
    table_.put("YMBMAT", "K,1000.00,TL,Kg,");
    test::ScopedScriptedUi ui;
    ASSERT_EQ(readBack(refMatrix_, defs_), 1);
    const ProblemModel& m = model();
    // The empty name is skipped and the second CORN is dropped, leaving two ingredients.
    EXPECT_EQ(m.GAYMNAMES.get(), (std::vector<std::string>{"CORN", "BARLEY"}));
    EXPECT_EQ(m.GAYM[0].cell(3), "      0.250");  // first CORN wins
    // The older file has no stock field, so every ingredient counts as in stock.
    EXPECT_EQ(m.GAYMSTOK.get(), (std::vector<bool>{true, true}));
    // The first weight variant in search order becomes WEIGHT; KMO becomes DM.
    EXPECT_EQ(m.GABMNAMES.get(),
              (std::vector<std::string>{"WEIGHT", "ME_PO", "agirlik", "DM"}));
    EXPECT_EQ(m.GABM[0].cell(2), pad("WEIGHT", 15));
    // Codes of a file without BMKOD come from the nutrient definitions, looked
    // up by the name as stored (before the weight row was renamed).
    EXPECT_EQ(m.GABM[0].code, 0);
    // The stored first name matches no definition, so its code is 0; ME_PO finds definition 2.
    EXPECT_EQ(m.GABM[1].code, 2);
    EXPECT_EQ(m.GABMUNITS[1], "MCal/Kg");
    // kcal/kg values are divided by 1000: 2850 becomes 2.85, and 3300 and 2400 become 3.3 and 2.4.
    EXPECT_EQ(m.GABM[1].cell(5), num(2.85, 4));
    EXPECT_EQ(m.GAAMAT[1][0], num(3.3, 4));
    EXPECT_EQ(m.GAAMAT[1][1], num(2.4, 4));
    // The ratio list is present but empty; the group list has no rows.
    EXPECT_TRUE(m.GABMO.present() && m.GABMO.empty());
    EXPECT_TRUE(m.GAYMG.empty());
    // A four-item parameter line is replaced by the reader's default.
    EXPECT_EQ(m.GAPRM.size(), 8u);
    EXPECT_EQ(m.GAPRM[2], "Kr\xFE");
    EXPECT_FALSE(m.GLPRMCHANGED);
}

// Reading with the reference matrix as the source: CP is not a reference column, so the user is
// asked once to match it. Cancel fails the read, Skip drops CP and the ratio that names it, and a
// match takes the chosen column's values.
TEST_F(ProblemFileTest, ReferenceMatrixAsSourceWithMatchingAnswers) {
    smallProblem();
    ProblemModel& m = model();
    // A ratio that uses CP, which the reference matrix does not know.
    ModelRow ratio(kBmoCells);
    ratio.code = 1;
    ratio.cell(2) = pad("CP", 15);
    ratio.cell(3) = pad("WEIGHT", 15);
    m.GABMO.assign({ratio});
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    makeRefTables({"WEIGHT", "PROTEIN", "CA"},
                  {{"CORN", {num(1, 4), num(8.8, 4), num(0.02, 4)}},
                   {"SOYBEAN MEAL", {num(1, 4), num(46, 4), num(0.3, 4)}},
                   {"LIMESTONE", {num(1, 4), num(0, 4), num(38, 4)}}});

    struct Case {
        const char* what;
        int endValue;
        int selected;
        int result;
    };
    // The choose arguments are the ending button and the 1-based index; index 1 of {PROTEIN, CA}
    // is PROTEIN.
    for (const Case c : {Case{"cancel", 0, 0, 0}, Case{"skip", 2, 0, 1}, Case{"match", 1, 1, 1}}) {
        SCOPED_TRACE(c.what);
        test::ScopedScriptedUi ui;
        ui->choose(c.endValue, c.selected);
        resetProblemModel();
        model().GLRMSOURCE = true;
        APRODIZOLUSTUR reader(nullptr, t, refMatrix_, defs_);
        EXPECT_EQ(reader.RESULT, c.result);
        ASSERT_EQ(ui->choiceCalls().size(), 1u);
        const auto& call = ui->choiceCalls()[0];
        EXPECT_EQ(call.caption, "Match Nutrients");
        EXPECT_EQ(call.name, "CP");
        // WEIGHT is already in the problem: it is no candidate.
        EXPECT_EQ(call.items, (std::vector<std::string>{"PROTEIN", "CA"}));
        // A cancelled read leaves no model to check.
        if (c.result == 0) continue;
        const ProblemModel& r = model();
        // Ingredient codes and prices come from the reference: LIMESTONE is the third record, so
        // its code is 103, and its price is 0.500.
        EXPECT_EQ(r.GAYM[2].code, 103);  // codes from the reference matrix
        EXPECT_EQ(r.GAYM[2].cell(3), num(0.5));
        if (c.endValue == 2) {
            // With CP skipped, only WEIGHT remains, with one matrix row, and the CP/WEIGHT ratio
            // goes with CP.
            EXPECT_EQ(r.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT"}));
            EXPECT_TRUE(r.GABMO.empty());  // the ratio went with its nutrient
            EXPECT_EQ(r.GAAMAT.size(), 1u);
        } else {
            // The match renames CP to PROTEIN in the nutrient list and in the ratio; SOYBEAN
            // MEAL's cell becomes the reference value 46, and the unit becomes PROTEIN's "Kg/Kg"
            // from the definitions.
            EXPECT_EQ(r.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "PROTEIN"}));
            EXPECT_EQ(r.GABMO[0].cell(2), pad("PROTEIN", 15));
            EXPECT_EQ(r.GAAMAT[1][1], num(46, 4));
            EXPECT_EQ(r.GABMUNITS[1], "Kg/Kg");
        }
    }
}

// Reads the written file with Python's dbfread and cp1254 strict decoding, so any byte outside
// that code page fails the script.
TEST_F(ProblemFileTest, AnotherDbaseReaderSeesEveryField) {
    smallProblem();
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    t.close();
    const std::string script =
        "import dbfread,sys\n"
        "t=dbfread.DBF(sys.argv[1],encoding='cp1254',char_decode_errors='strict')\n"
        "print(len(t.fields),[f.length for f in t.fields if f.name=='YMBMAT'][0])\n"
        "r=list(t)\n"
        "print(r[0]['YMKOD'],r[0]['YMADI'],r[1]['YMSTOKVY'],r[1]['BMADI'],r[2]['YMBMAT'])\n";
    const paths::Path scriptPath(dir_ / "read.py");
    std::ofstream(scriptPath.fs()) << script;
    const std::string cmd = std::string(TARVO_PYTHON) + " " + scriptPath.native() + " " + path_.native();
    // Reads the script's output until end of file; pclose gives 0 only if the script exited
    // cleanly.
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    std::string out;
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(::pclose(p), 0);
    // 35 fields, with YMBMAT 1020 characters wide. Record 3's YMBMAT is the group marker, because
    // records 1 and 2 hold the two matrix lines.
    EXPECT_EQ(out, "35 1020\n1 CORN False CP Grup_Bilgileri_Kaydi\n");
}

TEST(ProblemFileLines, SplitAndJoin) {
    // Each cell ends at a comma. Only the first cell loses its leading blanks; "  2.0000" keeps
    // them.
    EXPECT_EQ(splitMatrixLine("  1.0000,  2.0000,"), (std::vector<std::string>{"1.0000", "  2.0000"}));
    // Text after the last comma is not a cell, so "3" is lost.
    EXPECT_EQ(splitMatrixLine("1,2,3"), (std::vector<std::string>{"1", "2"}));  // no comma: lost
    // A marker line contains no comma and gives no cells.
    EXPECT_TRUE(splitMatrixLine("Grup_Bilgileri_Kaydi").empty());
    // Joining puts a comma after every cell, the last one included, which is the form
    // splitMatrixLine expects.
    EXPECT_EQ(joinMatrixLine({"a", "b"}), "a,b,");
}

TEST(ProblemFileParameters, ArrangeToEightItems) {
    resetProblemModel();
    // An empty list becomes the eight-item default, and the parameter flag is raised.
    QOPARMARRANGE();
    EXPECT_EQ(model().GAPRM.size(), 8u);
    EXPECT_TRUE(model().GLPRMCHANGED);
    model().GAPRM.assign({"K", "1", "TL", "Kg", "a", "b", "c"});
    QOPARMARRANGE();
    // Seven items get an eighth of 11 blanks.
    EXPECT_EQ(model().GAPRM[7], std::string(11, ' '));
    model().GAPRM.assign({"K", "1", "TL", "Kg", "a"});
    QOPARMARRANGE();
    // Lists of any other length are left as they are.
    EXPECT_EQ(model().GAPRM.size(), 5u);  // other lengths stay
}

}  // namespace

namespace {

// An older file: 12 fields, one ingredient, one nutrient.
void writeOlderFile(const paths::Path& path) {
    // The twelve fields of the older layout, with no stock, ratio, group or combination fields.
    const std::vector<dbf::FieldDef> old = {
        {"YMKOD", 'N', 3, 0},   {"YMADI", 'C', 30, 0},   {"YMFIAT", 'C', 11, 0},
        {"YMSABIT", 'C', 11, 0}, {"YMALTLIM", 'C', 11, 0}, {"YMUSTLIM", 'C', 11, 0},
        {"BMADI", 'C', 15, 0},  {"BMBIRIM", 'C', 11, 0}, {"BMSABIT", 'C', 11, 0},
        {"BMALTLIM", 'C', 11, 0}, {"BMUSTLIM", 'C', 11, 0}, {"YMBMAT", 'C', 1020, 0},
    };
    ASSERT_TRUE(dbf::Table::create(path, old));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path));
        // Four matrix-column lines: one matrix cell, the group marker, the parameter marker, and a
        // parameter line of eight items.
        const char* lines[] = {"1.0000,", "Grup_Bilgileri_Kaydi", "Prm_Bilgileri_Kaydi",
                               "K,500.00,TL,Kg,A,B,C,     12.500,"};
        for (const char* line : lines) {
            ASSERT_TRUE(t.append());
            t.put("YMBMAT", line);
        }
        // CORN and WEIGHT go into record 1, which the appends above created.
        t.go(1);
        t.put("YMADI", "CORN");
        t.put("YMFIAT", numberText(0.25, 3));
        t.put("BMADI", "WEIGHT");
        t.put("BMSABIT", numberText(1, 4));
    }
}

TEST_F(ProblemFileTest, OlderFileIsConvertedInPlaceAndSurvivesACancelledRead) {
    writeOlderFile(path_);
    // The reference has only WHEAT, so CORN is unknown when the reference is the source.
    makeRefTables({"WEIGHT"}, {{"WHEAT", {numberText(1, 4)}}});
    std::ifstream in(path_.fs(), std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});

    // With the reference matrix as source CORN is unknown; Cancel stops.
    {
        test::ScopedScriptedUi ui;
        // Ending 0 is Cancel, which stops the conversion.
        ui->choose(0, 0);
        resetProblemModel();
        // A cancelled conversion leaves the file byte for byte as it was, and no ".converting"
        // file remains beside it.
        EXPECT_FALSE(convertOldProblemFile(path_, refMatrix_, defs_));
        std::ifstream again(path_.fs(), std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
        EXPECT_FALSE(fs::exists(path_.withSuffix(".converting").fs()));
    }

    resetProblemModel();
    model().GLRMSOURCE = false;
    // With the file as the source no question is asked and the conversion succeeds.
    ASSERT_TRUE(convertOldProblemFile(path_, refMatrix_, defs_));
    dbf::Table t;
    ASSERT_TRUE(t.open(path_));
    // The converted file has the current 35-field layout, and the older file's CORN counts as in
    // stock.
    EXPECT_EQ(t.fieldCount(), 35);
    t.go(1);
    EXPECT_EQ(trimBlanks(t.get("YMADI")), "CORN");
    EXPECT_TRUE(t.getLogical("YMSTOKVY"));
    std::vector<std::string> column;
    for (t.goTop(); !t.eof(); t.skip()) column.push_back(trimBlanks(t.get("YMBMAT")));
    ASSERT_GE(column.size(), 5u);
    EXPECT_EQ(column[0], "1.0000,");
    EXPECT_EQ(column[1], "Grup_Bilgileri_Kaydi");
    EXPECT_EQ(column[2], "Komb_Bilgileri_Kaydi");
    // A combination marker is inserted after the group marker, and the eight-item parameter line
    // keeps its place after the parameter marker.
    EXPECT_EQ(column[4], "K,500.00,TL,Kg,A,B,C,     12.500,");
}

}  // namespace

// The converted file goes the one save road: a version saved over the old
// file while it was converted (here, as the save lock is taken) is asked
// about, and No leaves that version in place.
TEST_F(ProblemFileTest, AConversionAsksAboutAVersionSavedMeanwhile) {
    writeOlderFile(path_);
    makeRefTables({"WEIGHT"}, {{"WHEAT", {numberText(1, 4)}}});
    // On the first Lock disk call, the hook overwrites the file, so a different version is on disk
    // by the time the conversion saves; done keeps it from firing again.
    files::setDiskCallHook([this, done = false](files::DiskCall call) mutable {
        if (call != files::DiskCall::Lock || done) return;
        done = true;
        EXPECT_TRUE(test::writeFile(path_, "saved meanwhile"));
    });
    test::ScopedScriptedUi ui;
    // No to the question about the version saved meanwhile.
    ui->answer(ui::Answer::No);
    resetProblemModel();
    model().GLRMSOURCE = false;
    EXPECT_FALSE(convertOldProblemFile(path_, refMatrix_, defs_));
    // The hook is program-wide, so it is cleared before later tests run.
    files::setDiskCallHook({});
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_NE(ui->messages()[0].text.find("has been changed by another program or computer"), std::string::npos);
    // The other version stays in place, untouched by the conversion.
    EXPECT_EQ(test::readFile(path_), "saved meanwhile");
}

namespace {

// The calls without table arguments use program-wide state: PROBDBFUPDATE() writes through
// GOPROBSERVER, and APRODIZOLUSTUR(nullptr) opens the reference tables from the folder that
// setReferenceFolderSource names.
TEST_F(ProblemFileTest, ProgramWideServersAndOpeners) {
    smallProblem();
    ASSERT_TRUE(DATAFILECREATE(path_));
    makeRefTables({"WEIGHT", "CP"}, {{"CORN", {numberText(1, 4), numberText(8.5, 4)}}});
    refMatrix_.close();
    defs_.close();
    // The reference tables are closed above, so the reader has to open them itself from this
    // folder.
    setReferenceFolderSource([this] { return paths::Path(dir_); });
    auto& servers = tableServers();
    // Opens the problem file as the program-wide problem table that PROBDBFUPDATE() writes to.
    servers.GOPROBSERVER = std::make_unique<DBSERVERR>(path_, true, false);
    ASSERT_TRUE(servers.GOPROBSERVER->isOpen());
    EXPECT_TRUE(PROBDBFUPDATE().RESULT);

    resetProblemModel();
    model().GLRMSOURCE = false;
    {
        APRODIZOLUSTUR reader(nullptr);
        EXPECT_EQ(reader.RESULT, 1);
    }
    // The three ingredients of smallProblem were read back.
    EXPECT_EQ(model().GAYMNAMES.size(), 3u);
    // The reference tables are closed again: another open succeeds.
    EXPECT_FALSE(servers.GORMSERVER);
    dbf::Table again;
    // An exclusive open succeeds only because the reader closed its handle to the reference
    // matrix.
    EXPECT_TRUE(again.open(paths::Path(dir_ / "KRVREFMAT.DBF"), dbf::Share::Exclusive));
    again.close();

    // A missing reference matrix: the opener's message, RESULT 0.
    fs::remove(dir_ / "KRVREFMAT.DBF");
    test::ScopedScriptedUi ui;
    // With KRVREFMAT.DBF gone, the reader stops at opening it and shows the opener's message.
    APRODIZOLUSTUR failed(nullptr);
    EXPECT_EQ(failed.RESULT, 0);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].text, "No KRVREFMAT.DBF file exist..!");
    // Clears the program-wide servers and folder source so later tests start without them.
    resetTableServers();
    setReferenceFolderSource({});
}

}  // namespace

namespace {

// One "item|field|saved|reference" line per change, so the whole change list compares in one
// expectation.
std::vector<std::string> changeLines(const std::vector<ReferenceChange>& changes) {
    std::vector<std::string> out;
    for (const auto& c : changes) out.push_back(c.item + "|" + c.field + "|" + c.saved + "|" + c.reference);
    return out;
}

}  // namespace

// With the reference matrix as the source, whatever it replaces of a saved
// problem is listed and its part marked changed; a problem that agrees with
// the reference opens unchanged.
TEST_F(ProblemFileTest, ValuesTheReferenceReplacesAreListedAndMarkChanged) {
    // A problem that agrees with the reference produces no change lines and no flags. A differing
    // one produces one line per replaced value, and each changed part has its flag raised.
    struct Case {
        const char* what;
        bool agreeing;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {"agreeing", true, {}},
        {"differing", false,
         {"CP|unit|%|g/Kg", "CORN|price|0.250|0.500", "SOYBEAN MEAL|price|0.450|0.500", "SOYBEAN MEAL|in stock|no|yes",
          "SOYBEAN MEAL|CP|44.0000|46.0000", "LIMESTONE|price|0.050|0.500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table_.close();
        refMatrix_.close();
        defs_.close();
        // Each case starts with no files in the folder, so DATAFILECREATE and makeRefTables build
        // them fresh.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        smallProblem();
        ProblemModel& m = model();
        // Agreeing means the same price (0.500), stock (true) and CP value (46 for SOYBEAN MEAL)
        // as the reference.
        if (c.agreeing) {
            for (auto& row : m.GAYM) row.cell(3) = num(0.5);
            m.GAYMSTOK.assign({true, true, true});
            m.GAAMAT.make()[1][1] = num(46, 4);
        }
        dbf::Table& t = createAndOpen();
        ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
        makeRefTables({"WEIGHT", "CP"}, {{"CORN", {num(1, 4), num(8.5, 4)}},
                                         {"SOYBEAN MEAL", {num(1, 4), num(46, 4)}},
                                         {"LIMESTONE", {num(1, 4), num(0, 4)}}});
        // Gives CP a different unit in the definitions, so the unit change is listed first.
        if (!c.agreeing) {
            ASSERT_TRUE(defs_.go(2));
            ASSERT_TRUE(defs_.put("UNIT", "g/Kg"));
        }
        resetProblemModel();
        model().GLRMSOURCE = true;
        APRODIZOLUSTUR reader(nullptr, t, refMatrix_, defs_);
        ASSERT_EQ(reader.RESULT, 1);
        // Lines come in this order: the unit, then each ingredient in turn with its price, stock
        // and nutrient values.
        EXPECT_EQ(changeLines(reader._ACHANGES), c.changes);
        const ProblemModel& r = model();
        EXPECT_EQ(r.GLYMCHANGED, !c.agreeing);
        EXPECT_EQ(r.GLSTOKCHANGED, !c.agreeing);
        EXPECT_EQ(r.GLAMATCHANGED, !c.agreeing);
        EXPECT_EQ(r.GLBMCHANGED, !c.agreeing);
        // Whether or not it differed, the reference's value is the one the model ends up with.
        EXPECT_EQ(r.GAYM[0].cell(3), num(0.5));  // the reference's value is the one used
        EXPECT_EQ(r.GABMUNITS[1], c.agreeing ? "%" : "g/Kg");
    }
}

// A mill that keeps an energy in kcal/kg in its own definitions has current
// files: their kcal/kg limits are not divided as an older file's are.
TEST_F(ProblemFileTest, AUnitTheDefinitionsKeepIsNoOlderFilesUnit) {
    smallProblem();
    ProblemModel& m = model();
    // A third nutrient ME_PO in kcal/kg, with 3200 in cell 5 and 3350, 2440 in the matrix.
    m.GABM.make().push_back(nutrient(3, "ME_PO", "kcal/kg"));
    m.GABM[2].cell(5) = num(3200.0, 4);
    m.GABMNAMES.make().push_back("ME_PO");
    m.GABMUNITS.make().push_back("kcal/kg");
    m.GAAMAT.make().push_back({num(3350, 4), num(2440, 4), num(0, 4)});
    dbf::Table& t = createAndOpen();
    ASSERT_TRUE(PROBDBFUPDATE(t).RESULT);
    makeRefTables({"WEIGHT", "CP", "ME_PO"}, {});
    // Reads the same file twice, changing only the unit that definition 3 gives ME_PO.
    for (const char* unit : {"kcal/kg", "MCal/Kg"}) {
        SCOPED_TRACE(unit);
        ASSERT_TRUE(defs_.go(3));
        ASSERT_TRUE(defs_.put("UNIT", unit));
        ASSERT_EQ(readBack(refMatrix_, defs_), 1);
        // Definitions that keep kcal/kg mark the file as current, so nothing is divided.
        // Definitions in MCal/Kg make it an older file's unit, so 3200 becomes 3.2 and 2440
        // becomes 2.44.
        const bool older = std::string(unit) == "MCal/Kg";
        EXPECT_EQ(model().GABMUNITS[2], unit);
        EXPECT_EQ(model().GABM[2].cell(5), num(older ? 3.2 : 3200.0, 4));
        EXPECT_EQ(model().GAAMAT[2][1], num(older ? 2.44 : 2440, 4));  // the first cell of a line is kept trimmed
    }
}
