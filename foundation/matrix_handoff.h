#pragma once
// Values the dialogs of the reference-matrix editor hand back to it: the
// composition forms (name, price, group, nutrient rows, the nutrient codes
// of a filtered form) and the price and stock list (its rows). The dialog
// writes them when it saves; the editor reads them after the dialog ends and
// empties them. One program-wide struct, reset by tests.
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

struct MatrixHandOff {
    // Name, price text and group of the handed ingredient, trailing blanks
    // removed; no value when nothing is handed over.
    std::optional<std::string> GCRMYMNAME;
    std::optional<std::string> GCRMYMPRICE;
    std::optional<std::string> GCRMYMGROUP;
    // Rows handed over; empty when nothing is. From the price and stock
    // list: {KOD, YM_ADI, FIATI, STOKDA} per matrix row, in matrix order.
    std::vector<std::vector<std::string>> GARMYMVALUES;
    // Nutrient codes (KOD of KRVHTBMSPEC.DBF) of the rows of a form filtered
    // by an animal type; no value when the form showed every nutrient.
    std::optional<std::vector<int>> GAHTBMKODS;
};

MatrixHandOff& matrixHandOff();
void resetMatrixHandOff();

}  // namespace tarvo
