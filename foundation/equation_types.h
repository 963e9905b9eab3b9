#pragma once
// Ingredient types of the ingredient-type equations: which types there are
// and which equations running a type computes.
//
// There is no table of types: a type is the trimmed text of a record's
// INGTIP, compared exactly (letter case counts, blanks at the ends do not),
// and its records need not be adjacent. The first record of a type, in file
// order, may name a base type in BASE_ING whose equations the type borrows.
// Pure functions over plain rows, so the editor, the composition form and
// the tests read one rule.
#include <cstddef>
#include <string>
#include <vector>

namespace tarvo {

// The fields of one ingredient-type equation record that the rules read;
// texts as stored (they are trimmed here).
struct TypeEquationRow {
    std::string INGTIP;    // ingredient type
    std::string CEV_BM;    // response nutrient's short name
    std::string FORMUL;    // equation text
    std::string BASE_ING;  // base type, or blank
};

// Every distinct trimmed type, once, in the order of first appearance; an
// empty type counts like any other.
std::vector<std::string> ingredientTypeList(const std::vector<std::string>& types);
std::vector<std::string> ingredientTypeList(const std::vector<TypeEquationRow>& rows);

// The positions (0-based, into `rows`) of the equations that running `type`
// computes, in run order. When the type's first record has a blank BASE_ING:
// every record of the type in file order. When it names a base type: that
// first record, then every record of the base type whose response differs
// from the first record's response; the type's other records are not run
// and the base type's own BASE_ING is not followed (one step only). A type
// with no record, or a base type with none, contributes nothing. `type` is
// trimmed before it is compared.
std::vector<std::size_t> typeRunOrder(const std::vector<TypeEquationRow>& rows, const std::string& type);

}  // namespace tarvo
