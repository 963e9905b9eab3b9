#pragma once
// The rules of the nutrient-ratio list (GABMO) that every ratio window
// shares: which nutrients a new ratio may use, when a ratio exists already,
// what a new ratio row holds, and which rows a deleted nutrient takes along.
//
// A ratio row is {code, numerator, denominator, fixed, lower, upper, six
// result cells}. Its code is its row number: adds give the row count and
// every removal renumbers the rows after it, so a later add never repeats a
// code the list still holds.
//
// A ratio is its (numerator, denominator) pair. Each name is compared
// trimmed and Turkish upper-cased (TRUPPERQO), the two separately: joining
// them into one text would make CA/P and C/AP the same ratio. The reverse
// pair is another ratio.
//
// Plain functions of texts and rows; nothing here shows anything.
#include <string>
#include <vector>

#include "foundation/problem_model.h"

namespace tarvo::ratios {

// Width of the two name cells; a new row's names are padded (or cut) to it.
inline constexpr std::size_t kRatioNameWidth = 15;

// The nutrients a numerator may be chosen from: `names` in their order
// without the entries equal (exactly) to one of `leftOut` (WEIGHT).
std::vector<std::string> numeratorChoices(const std::vector<std::string>& names,
                                          const std::vector<std::string>& leftOut);
// The denominator's choices: the numerator's list without the entry at the
// chosen 1-based position, so no nutrient is its own denominator.
std::vector<std::string> denominatorChoices(const std::vector<std::string>& numeratorChoices, unsigned chosen);

// True when both pairs name the same two nutrients in the same order,
// names trimmed and compared after TRUPPERQO.
bool sameRatio(const std::string& numeratorA, const std::string& denominatorA, const std::string& numeratorB,
               const std::string& denominatorB);
// ISBMOEXIST: true when a row of `rows` holds the pair.
bool ISBMOEXIST(const std::vector<ModelRow>& rows, const std::string& numerator, const std::string& denominator);

// A new ratio row: the code, the trimmed names padded to 15, every other
// cell 11 blanks (no value).
ModelRow newRatioRow(long code, const std::string& numerator, const std::string& denominator);

// The 1-based positions of the rows whose trimmed numerator or denominator
// is `nutrient` exactly (case counts: the name comes from GABMNAMES).
std::vector<int> ratiosNaming(const std::vector<ModelRow>& rows, const std::string& nutrient);
// Removes those rows and gives every row from the first removed one on its
// row number as code. Answers how many went.
int removeRatiosNaming(std::vector<ModelRow>& rows, const std::string& nutrient);

}  // namespace tarvo::ratios
