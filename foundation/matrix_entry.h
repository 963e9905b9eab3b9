#pragma once
// The rules of the ingredient x nutrient matrix window, as plain functions.
//
// The window shows GAAMAT with one row per nutrient and one column per
// ingredient, each row led by the nutrient's code and its name with the
// unit. Rows and columns are never added, removed or reordered there: the
// whole matrix goes back at once, in grid order, without its two lead cells.
//
// The nutrient interpolation gives one nutrient of an ingredient (the macro
// nutrient) a new value and scales the nutrients the user picks by the same
// proportion, new / old. An old value of 0 or blank gives no proportion, so
// the interpolation refuses it rather than set every pick to 0.
#include <optional>
#include <string>
#include <vector>

#include "foundation/computed_values.h"
#include "foundation/problem_model.h"

namespace tarvo::matrix {

// The caption of an ingredient's column: the name cut into words at
// " .,;:" and spread over two lines (each line trimmed, so that it
// centres); a one-word name stands on the second
// line below an empty first one, as "Cod" and "Nutrients" do.
std::string ingredientCaption(const std::string& name);

// The lead text of a nutrient row: the trimmed name, then ", " and the
// trimmed unit when there is one.
std::string nutrientLabel(const std::string& name, const std::string& unit);

// The grid rows from the model: row j is {code of GABM row j, label of
// nutrient j, GAAMAT row j}. A nutrient without a matrix row shows blanks
// under every ingredient.
std::vector<ModelRow> matrixRows();

// The grid rows back into GAAMAT without their two lead cells; sets
// GLAMATCHANGED.
void writeBackMatrix(const std::vector<ModelRow>& rows);

// The decimals of each nutrient row (GETAOFDECS): the nutrient definition's
// by exact short name, 4 without one.
std::vector<int> rowDecimals();

// The names offered as macro nutrients: GABMNAMES without WEIGHT, whose
// content is 1 by definition.
std::vector<std::string> macroChoices();

// "Barley->ME Value Enter:"
std::string interpolationPrompt(const std::string& ingredient, const std::string& nutrient);

// The new values of the affiliated cells: each value z (blank counts 0)
// becomes z / old * new in its own nutrient's `decimals` (one per cell),
// rounded to them as computed_values.h says; no text for a value that would
// not fit or that the cells' `sign` rule refuses (the cell keeps its own).
// Nothing at all when the old value is 0 or blank.
std::optional<std::vector<ComputedNumber>> scaleAffiliated(const std::string& oldText, const std::string& newText,
                                                           const std::vector<std::string>& affiliated,
                                                           const std::vector<int>& decimals, text::NumberSign sign);

}  // namespace tarvo::matrix
