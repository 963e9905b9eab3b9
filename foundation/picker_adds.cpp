#include "foundation/picker_adds.h"

#include <algorithm>

namespace tarvo {

std::string padText(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, std::min(text.size(), width));
    out.resize(width, ' ');
    return out;
}

ModelRow reservedWeightRow() {
    ModelRow row(kBmCells);
    row.code = 1;
    row.cell(2) = padText("WEIGHT", 15);
    row.cell(3) = padText("Kg/Kg", 11);
    row.cell(4) = kWeightCell;
    return row;
}

ModelRow reservedDmRow() {
    ModelRow row(kBmCells);
    row.code = 2;
    row.cell(2) = padText("DM", 15);
    row.cell(3) = padText("%", 11);
    return row;
}

void afterIngredientsAdded(ui::Owner owner) {
    ProblemModel& m = model();
    const std::size_t n = m.GAYMNAMES.size();
    auto& stock = m.GAYMSTOK.make();
    auto& view = m.GAYMSTOKVIEW.make();
    if (stock.size() < n || view.size() < n) m.GLSTOKCHANGED = true;
    if (stock.size() < n) stock.resize(n, true);
    if (view.size() < n) view.resize(n, true);
    if (!m.GAYMGMAT.empty() && m.GAYMGMAT[0].size() < n) ASKGRUPNAME(owner);
    KOMBMATDENGE();
}

}  // namespace tarvo
