/*
 * Derives the ingredient-type list and the per-type run order from plain rows, both comparing
 * trimmed INGTIP texts. The row overload of ingredientTypeList only gathers INGTIP and defers to
 * the string overload. typeRunOrder finds the type's first record and, if that record names a
 * base, switches the scan to the base type while skipping the first record's response.
 */
#include "foundation/equation_types.h"

#include <algorithm>

#include "foundation/problem_model.h"

namespace tarvo {

std::vector<std::string> ingredientTypeList(const std::vector<std::string>& types) {
    std::vector<std::string> list;
    for (const std::string& raw : types) {
        std::string type = trimBlanks(raw);
        // Duplicate check is a linear search of the list built so far, so first-appearance order
        // is kept and the cost grows with rows times distinct types.
        if (std::find(list.begin(), list.end(), type) == list.end()) list.push_back(std::move(type));
    }
    return list;
}

std::vector<std::string> ingredientTypeList(const std::vector<TypeEquationRow>& rows) {
    std::vector<std::string> types;
    types.reserve(rows.size());
    for (const TypeEquationRow& row : rows) types.push_back(row.INGTIP);
    return ingredientTypeList(types);
}

std::vector<std::size_t> typeRunOrder(const std::vector<TypeEquationRow>& rows, const std::string& type) {
    const std::string chosen = trimBlanks(type);
    std::vector<std::size_t> order;
    // Only the first record in file order decides whether the type is derived; BASE_ING on later
    // records of the type is never read.
    const auto first = std::find_if(rows.begin(), rows.end(), [&](const TypeEquationRow& row) {
        return trimBlanks(row.INGTIP) == chosen;
    });
    if (first == rows.end()) return order;

    std::string working = chosen;
    std::string excludedResponse;
    bool excluding = false;
    const std::string base = trimBlanks(first->BASE_ING);
    if (!base.empty()) {
        // A derived type: its own first equation, then the base type's others.
        order.push_back(static_cast<std::size_t>(first - rows.begin()));
        working = base;
        excludedResponse = trimBlanks(first->CEV_BM);
        excluding = true;
    }
    // Without a base, working is the chosen type and nothing is excluded, so this scan also picks
    // up the first record itself.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (trimBlanks(rows[i].INGTIP) != working) continue;
        if (excluding && trimBlanks(rows[i].CEV_BM) == excludedResponse) continue;
        order.push_back(i);
    }
    return order;
}

}  // namespace tarvo
