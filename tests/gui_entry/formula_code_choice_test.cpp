/*
 * Checks how formulaCodeChoice turns a formula-code box value into an action. Bare file names
 * resolve under the given data folder and open. The mixed-codes header goes back to the open code
 * only when a problem is open. Anything with a parent step, either slash or only blanks gives
 * Nothing with an empty path.
 */
#include <gtest/gtest.h>

#include "entry/formula_code_choice.h"

namespace tarvo::entry {
namespace {

TEST(FormulaCodeChoice, OnlyBareNamesInsideTheDataFolderOpen) {
    using K = FormulaCodeChoice::Kind;
    struct Case {
        std::string value;
        bool open;
        K kind;
        std::string path;
    } cases[] = {
        {"BROILER.VQD  ", true, K::OpenFile, "/d/Data/BROILER.VQD"},
        // The box holds the table's name (1254); the file system's is UTF-8.
        {"G\xdcL\xdd\xdeIK.VQD", true, K::OpenFile, "/d/Data/G\u00dcL\u0130\u015eIK.VQD"},
        {"< Mixed feed codes >", true, K::BackToOpenCode, ""},
        {"< Mixed feed codes >", false, K::Nothing, ""},
        {"../../etc/passwd", true, K::Nothing, ""},
        {"..\\OTHER.VQD", true, K::Nothing, ""},
        {"/tmp/X.VQD", true, K::Nothing, ""},
        {"..", true, K::Nothing, ""},
        {"   ", true, K::Nothing, ""},
    };
    // Every case uses the folder "/d/Data", so a taken name's path is that folder joined with the
    // trimmed name: "BROILER.VQD  " gives "/d/Data/BROILER.VQD".
    for (const Case& c : cases) {
        const FormulaCodeChoice got = formulaCodeChoice(c.value, paths::Path("/d/Data"), c.open);
        EXPECT_EQ(got.kind, c.kind) << c.value;
        EXPECT_EQ(got.path.native(), c.path) << c.value;
    }
}

}  // namespace
}  // namespace tarvo::entry
