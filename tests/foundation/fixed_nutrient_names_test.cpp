// Every list of nutrient names fixed in the program or shipped beside it
// must name nutrients the shipped definitions define: a name that matches no
// column is a rescale, calculator or conversion that silently does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "foundation/column_tools.h"
#include "foundation/composition_rules.h"
#include "foundation/ref_tables.h"

// From foundation/problem_file.h, whose model header cannot share a unit
// with composition_rules.h (each has its own ingredient limit).
namespace tarvo {
const std::vector<std::string>& nutrientsKeptInThousandths();
}

using namespace tarvo;

namespace {

const std::string kData = std::string(TARVO_SOURCE_DIR) + "/data/";

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = line.find(';', start);
        out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

std::vector<std::string> dataLines(const std::string& file) {
    std::ifstream in(kData + file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    }
    return lines;
}

std::set<std::string> shippedDefinitions() {
    std::set<std::string> names;
    for (const auto& line : dataLines("nutrients.csv")) names.insert(fieldsOf(line)[0]);
    return names;
}

// The nutrient names of the example problems' [NUTRIENTS] sections.
std::vector<std::string> exampleProblemNutrients() {
    std::vector<std::string> names;
    for (const char* file : {"problems/BROILER_STARTER.txt", "problems/LAYING_HEN.txt", "problems/PIG_GROWER.txt"}) {
        bool inside = false;
        for (const auto& line : dataLines(file)) {
            if (line[0] == '[') {
                inside = line == "[NUTRIENTS]";
                continue;
            }
            if (inside) names.push_back(fieldsOf(line)[0]);
        }
    }
    return names;
}

std::vector<std::string> animalTypeNutrients() {
    std::vector<std::string> names;
    for (const auto& line : dataLines("animal_types.csv")) {
        const auto f = fieldsOf(line);
        names.insert(names.end(), f.begin() + 1, f.end());
    }
    return names;
}

std::vector<std::string> standardMatrixNutrients() {
    std::vector<std::string> names;
    const auto fields = HKM_STRCREATE();
    for (std::size_t i = 5; i < fields.size(); ++i) names.push_back(fields[i].name);
    return names;
}

std::vector<std::string> calculatorColumns(FeedAnalysis kind) {
    std::vector<std::string> names = feedAnalysisInputs(kind);
    names.push_back(feedAnalysisColumn(kind));
    return names;
}

TEST(FixedNutrientNames, EveryListNamesShippedDefinitions) {
    const std::set<std::string> defined = shippedDefinitions();
    ASSERT_GT(defined.size(), 80u);
    struct List {
        const char* what;
        std::vector<std::string> names;
    };
    const List lists[] = {
        {"crude-protein rescale", AA18()},
        {"standard reference matrix", standardMatrixNutrients()},
        {"DCAD calculator", calculatorColumns(FeedAnalysis::DCAD)},
        {"ED calculator", calculatorColumns(FeedAnalysis::ED)},
        {"older files' thousandths", nutrientsKeptInThousandths()},
        {"animal types", animalTypeNutrients()},
        {"example problems", exampleProblemNutrients()},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.what);
        EXPECT_FALSE(list.names.empty());
        for (const std::string& name : list.names) EXPECT_TRUE(defined.count(name)) << name << " is not defined";
    }
}

// The main amino acids of a ration are the ones a protein change must move.
TEST(FixedNutrientNames, TheRescaleHoldsTheMainAminoAcids) {
    const auto list = AA18();
    for (const char* name : {"LYSINE", "METHIONINE", "METICYSTIN", "TRIONIN", "TRYPTOPHAN"})
        EXPECT_NE(std::find(list.begin(), list.end(), name), list.end()) << name;
}

}  // namespace
