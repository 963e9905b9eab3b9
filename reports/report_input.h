#pragma once
// What the text reports read of a finished solve, as plain values.
//
// The reports are pure functions of this input (solution_reports.h), so they
// are tested from hand-made solves; fromSolver() (solver_input.h) fills it
// from KY_OPTIMIZER after the report dialog was confirmed. Lists are 0-based;
// row and column numbers stored in them stay 1-based as the solver keeps
// them.
#include <optional>
#include <string>
#include <vector>

#include "engine/optimizer.h"

namespace tarvo::reports {

struct IngredientColumn {
    long code = 0;
    std::string name;
    double price = 0.0;
};

struct SolutionReportInput {
    bool optimum = false;  // _LOPTI

    // The ingredient columns 1..n of the linear program, in GAYM order.
    std::vector<IngredientColumn> columns;
    // The final basis: the 1-based column of each basis position, its value
    // (a fraction of one unit of feed) and its cost coefficient.
    std::vector<int> basis;
    std::vector<double> basisValues;
    std::vector<double> basisCosts;
    // Reduced costs of the non-basic, non-artificial columns, column order.
    std::vector<double> reducedCosts;
    // Per ingredient column, how far its price must fall before it enters
    // the mix, over every optimal basis (KY_OPTIMIZER::entryReducedCosts).
    // Left empty, the reports read the reduced costs of the final basis:
    // the q-th non-basic ingredient column has the q-th one.
    std::vector<std::optional<double>> entryReducedCosts;

    // The row list: name, type text ("Fixed", "Lower", "Upper", "No") and
    // limits of every row, in the five sections nutrients, ratios,
    // ingredient limits, groups, combinations. The rows with a value are the
    // LP rows, in the same order.
    std::vector<std::string> rowNames;
    std::vector<std::string> rowTypes;
    LimitLists limits;
    int nutrientRowCount = 0;             // N, extra Upper rows included
    std::vector<long> nutrientCodes;      // per nutrient row
    std::vector<int> ratioNumeratorRows;  // per ratio row, 1-based nutrient rows
    std::vector<int> ratioDenominatorRows;
    std::vector<std::string> ratioNames;  // distinct ratio row names, first occurrence
    std::vector<long> ratioCodes;         // parallel to ratioNames
    std::vector<std::string> groupNames;  // per group row
    std::vector<long> groupCodes;         // per group
    std::vector<std::string> combinationNames;  // per combination row
    std::vector<long> combinationCodes;         // per combination row

    // Matrices, one value per ingredient column.
    std::vector<std::vector<double>> nutrientMatrix;     // per nutrient row
    std::vector<std::vector<double>> groupMatrix;        // per group row
    std::vector<std::vector<double>> combinationMatrix;  // per combination row

    // The shadow price of each LP row as the formulator reads it.
    std::vector<double> shadowPrices;

    // GABMNAMES and GABMUNITS: the unit shown after a nutrient's name.
    std::vector<std::string> nutrientNames;
    std::vector<std::string> nutrientUnits;

    // The confirmed report information, trimmed as PARMGIR keeps it.
    ReportInformation info;
};

// The seven report sections (settings key VQRapFor "1," .. "7,").
struct ReportSections {
    bool selected = false;          // 1 GLRPTSELYM
    bool unselected = false;        // 2 GLRPTUNSELYM
    bool nutrients = false;         // 3 GLRPTBM
    bool ratios = false;            // 4 GLRPTBMO
    bool ingredientLimits = false;  // 5 GLRPTYMLIM
    bool groups = false;            // 6 GLRPTYMG
    bool combinations = false;      // 7 GLRPTYMK
};

// The heading's file names and time.
struct ReportHeading {
    std::string problemName;    // PROBFILENAME: without folder and extension
    std::string problemFolder;  // PROBFILEDIR: without the last separator
    std::string date;           // dd/mm/yyyy
    std::string time;           // hh:mm:ss
};

}  // namespace tarvo::reports
