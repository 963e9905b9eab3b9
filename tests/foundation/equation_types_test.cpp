#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/equation_types.h"

using namespace tarvo;

TEST(EquationTypes, TypeListIsDistinctTrimmedInFirstAppearanceOrder) {
    EXPECT_EQ(ingredientTypeList(std::vector<std::string>{"Cereal", "Oilseed meal", "Cereal", ""}),
              (std::vector<std::string>{"Cereal", "Oilseed meal", ""}));
    // Blanks at the ends do not make a new type; letter case does.
    EXPECT_EQ(ingredientTypeList(std::vector<std::string>{"  ", "Cereal   ", " Cereal", "CEREAL", "   "}),
              (std::vector<std::string>{"", "Cereal", "CEREAL"}));
    EXPECT_TRUE(ingredientTypeList(std::vector<std::string>{}).empty());
}

TEST(EquationTypes, RunOrderFollowsTheFirstRecordsBaseTypeOneStep) {
    // As stored: fixed-width fields with trailing blanks.
    const std::vector<TypeEquationRow> rows = {
        {"Cereal    ", "ME  ", "[DM]*1", ""},           // 0
        {"Wheat", "ME", "[CP]*2", "Cereal  "},           // 1 Wheat derives from Cereal
        {"Cereal", "NE", "[ME]*0.5", ""},                // 2
        {"Wheat", "CP", "[DM]*3", "Oilseed"},            // 3 a later BASE_ING has no effect
        {" Cereal", "DE", "[ME]+1", "Other"},            // 4 not the first Cereal record
        {"Odd", "ME", "1", "Nowhere"},                   // 5 base type that no record carries
        {"Durum", "NE", "2", "Wheat"},                   // 6 base of a derived type: not followed
        {"Cereal", "ME", "[DM]*9", ""},                  // 7 a second ME of the base type
        {"Self", "ME", "1", "Self"},                     // 8 names itself as its base
        {"Self", "CP", "2", ""},                         // 9
    };
    struct Case {
        const char* type;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {"Cereal", {0, 2, 4, 7}},   // a base type runs all its records in order
        {"  Cereal ", {0, 2, 4, 7}},
        {"Wheat", {1, 2, 4}},       // its ME first, then Cereal's equations but ME
        {"wheat", {}},
        {"Odd", {5}},
        {"Durum", {6, 1, 3}},       // Wheat's records but NE; Wheat's own base is ignored
        {"Self", {8, 9}},
        {"Nothing", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typeRunOrder(rows, c.type), c.order) << "[" << c.type << "]";
    }
    EXPECT_EQ(ingredientTypeList(rows),
              (std::vector<std::string>{"Cereal", "Wheat", "Odd", "Durum", "Self"}));
}
