/*
 * Gives each picker test a reference database of its own. Constructing a ReferenceFolder resets
 * the problem model and table servers and points the reference-folder source at a fresh temporary
 * folder, and the destructor undoes all three. The writer methods then create DBF tables in that
 * folder. referenceMatrix and nutrientDefinitions default to sample rows whose order and gaps the
 * picker tests count on, while animalTypes and feedCatalogue take their rows from the caller. ui
 * records the messages said and hands out queued answers.
 */
#pragma once
// A small reference database made by the test: the reference matrix, the
// nutrient definitions, the animal types and the formula-code catalogue in a
// temporary reference folder that the openers use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/dbf/table.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace pickertest {

using namespace tarvo;

// The fields are kept exactly as stored, blanks included. KOD is left out because the writer sets
// it to the record number.
struct RefIngredient {
    std::string name;   // 1254 bytes
    std::string group;  // GRUBU, 11 characters as stored
    std::string price;
    std::string dm;
    std::string cp;
};

// Turkish names in 1254: "İNCE KEPEK" (dotted capital I), "IRMIK" (plain I),
// "SOYA KÜSPESİ", "ŞEKER PANCARI".
inline const std::string kInceKepek = "\xDDNCE KEPEK";
inline const std::string kIrmik = "IRMIK";
inline const std::string kSoya = "SOYA K\xDCSPES\xDD";
inline const std::string kSeker = "\xDE" "EKER PANCARI";

// The rows are out of name order so sorting has work to do. The blank-named row 3 and the
// blank-group row 8 check what the pickers leave out, and "CEREALSX" shares a prefix with
// "CEREALS".
inline std::vector<RefIngredient> sampleIngredients() {
    return {
        {"MISIR", "CEREALS    ", "      9.500", "    87.0000", "     8.0000"},
        {kSoya, "PROTEINS   ", "     24.000", "    89.0000", "    44.0000"},
        {"", "CEREALS    ", "      1.000", "", ""},  // a blank name is never listed
        {kInceKepek, "BRANS      ", "      5.000", "    88.0000", "    15.0000"},
        {"ARPA", "CEREALS    ", "      8.000", "    88.0000", "    11.5000"},
        {kIrmik, "BRANS      ", "      6.000", "    88.0000", "    16.0000"},
        {"SOYA YA\xD0I", "CEREALSX   ", "     40.000", "    99.0000", "           "},
        {kSeker, "           ", "      3.000", "    22.0000", "     1.0000"},
    };
}

class ReferenceFolder {
public:
    // The lambda captures this and asks folders_ for its root on each call, so the source is only
    // valid while this object lives.
    ReferenceFolder() {
        resetProblemModel();
        resetTableServers();
        setReferenceFolderSource([this] { return folders_.root(); });
    }
    // The servers are reset before the source is cleared and before folders_ is destroyed with its
    // files.
    ~ReferenceFolder() {
        resetTableServers();
        setReferenceFolderSource(nullptr);
        resetProblemModel();
    }

    paths::Path path(const std::string& name) const { return folders_.path(name); }

    // KOD gets the record number, so codes run from 1 in row order. Every row is in stock and has
    // WEIGHT 1.0000.
    void referenceMatrix(const std::vector<RefIngredient>& rows = sampleIngredients()) {
        dbf::Table t;
        // ASSERT_TRUE in a void method returns from this method on failure, and the calling test
        // carries on.
        ASSERT_TRUE(dbf::Table::create(path("KRVREFMAT.DBF"),
                                       {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0},
                                        {"STOKDA", 'L', 1, 0}, {"GRUBU", 'C', 11, 0}, {"WEIGHT", 'C', 11, 0},
                                        {"DM", 'C', 11, 0}, {"CP", 'C', 11, 0}}));
        ASSERT_TRUE(t.open(path("KRVREFMAT.DBF")));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", t.recNo());
            t.put("YM_ADI", r.name);
            t.put("FIATI", r.price);
            t.putLogical("STOKDA", true);
            t.put("GRUBU", r.group);
            t.put("WEIGHT", "     1.0000");
            t.put("DM", r.dm);
            t.put("CP", r.cp);
        }
        t.close();
    }

    // {KOD, ABRRE, UNIT}; an empty ABRRE is never listed.
    void nutrientDefinitions(const std::vector<std::tuple<int, std::string, std::string>>& rows = {
                                 {1, "WEIGHT", "Kg/Kg"}, {2, "DM", "%"}, {3, "", "%"}, {7, "CP", "%"}}) {
        dbf::Table t;
        ASSERT_TRUE(dbf::Table::create(path("KRVBMDESC.DBF"), {{"KOD", 'N', 3, 0}, {"ABRRE", 'C', 10, 0},
                                                               {"UNIT", 'C', 11, 0}, {"DECIM", 'N', 1, 0}}));
        ASSERT_TRUE(t.open(path("KRVBMDESC.DBF")));
        for (const auto& [kod, abrre, unit] : rows) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", kod);
            t.put("ABRRE", abrre);
            t.put("UNIT", unit);
            // Every definition gets DECIM 4, whatever the row says.
            t.putNumber("DECIM", 4);
        }
        t.close();
    }

    void animalTypes(const std::vector<std::pair<int, std::string>>& rows) {
        dbf::Table t;
        ASSERT_TRUE(dbf::Table::create(path("KRVHATUKOD.DBF"), {{"KOD", 'N', 3, 0}, {"HTNAME", 'C', 30, 0}}));
        ASSERT_TRUE(t.open(path("KRVHATUKOD.DBF")));
        for (const auto& [kod, name] : rows) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", kod);
            t.put("HTNAME", name);
        }
    }

    // {FEED_KOD, DATA_FNAME}, stored as given.
    void feedCatalogue(const std::vector<std::pair<std::string, std::string>>& rows) {
        dbf::Table t;
        ASSERT_TRUE(dbf::Table::create(path("KRVFEEDKOD.DBF"), {{"FEED_KOD", 'C', 20, 0}, {"DATA_FNAME", 'C', 256, 0}}));
        ASSERT_TRUE(t.open(path("KRVFEEDKOD.DBF")));
        for (const auto& [code, file] : rows) {
            ASSERT_TRUE(t.append());
            t.put("FEED_KOD", code);
            t.put("DATA_FNAME", file);
        }
    }

    // Public so the tests can queue answers and read the logged messages.
    test::ScopedScriptedUi ui;

private:
    test::TempFolders folders_;
};

}  // namespace pickertest
