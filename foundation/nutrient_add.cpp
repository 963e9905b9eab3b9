// Adding nutrient definitions to the open problem (the Nutrient Addition
// picker's Add).
#include <algorithm>
#include <string>

#include "foundation/numbers.h"
#include "foundation/picker_adds.h"

namespace tarvo {
namespace {

int positionIn(const std::vector<std::string>& list, const std::string& name) {
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

class NutrientAdd {
public:
    NutrientAdd(ui::Owner owner, dbf::Table& ref, const ReferenceIngredients& ingredients)
        : owner_(owner), ref_(ref), ingredients_(ingredients) {}

    // Fills cell `i` of matrix row `row` for nutrient `column` from the
    // reference matrix, matching the ingredient first when the reference
    // matrix does not know it. 1 filled, 2 the ingredient was removed,
    // 0 the add is cancelled.
    int fill(std::size_t row, const std::string& column, std::size_t i) {
        const int p = positionIn(ingredients_.names, model().GAYMNAMES[i]);
        if (p == 0) return YMKONTROL(row, column, i);
        ref_.go(ingredients_.recNos[static_cast<std::size_t>(p - 1)]);
        model().GAAMAT.make()[row][i] = cellOf(column);
        return 1;
    }

    // Fills a whole new matrix row; false when the add was cancelled.
    bool fillRow(std::size_t row, const std::string& column) {
        for (std::size_t i = 0; i < model().GAYMNAMES.size();) {
            const int answer = fill(row, column, i);
            if (answer == 0) return false;
            if (answer == 1) ++i;  // after a removal the next ingredient is at i
        }
        return true;
    }

    AddResult result;

private:
    // The current reference record's cell of a nutrient; every ingredient
    // weighs 1, and a nutrient without a reference column has no value.
    std::string cellOf(const std::string& column) const {
        if (column == "WEIGHT") return kWeightCell;
        return ref_.fieldPos(column) > 0 ? ref_.get(column) : blankNumberText();
    }

    int YMKONTROL(std::size_t row, const std::string& column, std::size_t i) {
        ProblemModel& m = model();
        const auto free = freeCandidates(ingredients_.names, m.GAYMNAMES.get());
        std::vector<std::string> candidates;
        for (auto k : free) candidates.push_back(ingredients_.names[k]);
        const ui::Choice c =
            ui::current().matchDialog(owner_, "Feed Ingredients Matching", m.GAYMNAMES[i], candidates);
        if (c.endValue == 1 && c.selected >= 1 && static_cast<std::size_t>(c.selected) <= free.size()) {
            const std::size_t k = free[static_cast<std::size_t>(c.selected - 1)];
            m.GAYMNAMES.make()[i] = ingredients_.names[k];
            m.GAYM.make()[i].cell(2) = padText(ingredients_.names[k], 30);
            ref_.go(ingredients_.recNos[k]);
            m.GAYM.make()[i].code = static_cast<long>(ref_.getNumber("KOD"));
            m.GLYMCHANGED = true;
            m.GAAMAT.make()[row][i] = cellOf(column);
            m.GLAMATCHANGED = true;
            result.ingredientsRelinked = true;
            return 1;
        }
        if (c.endValue != 2) return 0;
        // Removing an ingredient takes its combinations along, as deleting it
        // in a window does; No to that question stops the add.
        const int position = static_cast<int>(i + 1);
        if (!KDATADUZENLE(owner_, position)) return 0;
        auto erase = [i](auto& list) {
            if (i < list.size()) list.make().erase(list.make().begin() + static_cast<long>(i));
        };
        erase(m.GAYMNAMES);
        erase(m.GAYM);
        erase(m.GAYMSTOK);
        m.GLYMCHANGED = m.GLSTOKCHANGED = true;
        DELMATCOL(position);
        DELGMATCOL(position);
        DELKMATCOL(position);
        result.ingredientsRemoved = true;
        return 2;
    }

    ui::Owner owner_;
    dbf::Table& ref_;
    const ReferenceIngredients& ingredients_;
};

void appendNutrient(ModelRow row, const std::string& name, const std::string& unit) {
    ProblemModel& m = model();
    m.GABMNAMES.make().push_back(name);
    m.GABMUNITS.make().push_back(unit);
    m.GABM.make().push_back(std::move(row));
    m.GAAMAT.make().emplace_back(m.GAYMNAMES.size(), blankNumberText());
}

}  // namespace

AddResult BESINMADDESIEKLE(ui::Owner owner, dbf::Table& ref, const std::vector<int>& selectedIn,
                           const NutrientDefinitions& definitions, const ReferenceIngredients& ingredients) {
    ProblemModel& m = model();
    const ProblemModel before = m;
    NutrientAdd add(owner, ref, ingredients);
    auto cancelled = [&] {
        m = before;
        AddResult r;
        r.end = AddResult::End::Cancelled;
        return r;
    };
    std::vector<int> selected = selectedIn;

    if (m.GAAMAT.empty() && m.GABMNAMES.empty()) {
        m.GABMNAMES.make().clear();
        m.GABMUNITS.make().clear();
        m.GABM.make().clear();
        appendNutrient(reservedWeightRow(), "WEIGHT", "Kg/Kg");
        std::fill(m.GAAMAT.make()[0].begin(), m.GAAMAT.make()[0].end(), std::string(kWeightCell));
        const int dm = positionIn(definitions.names, "DM");
        if (!m.GAYMNAMES.empty() || dm == 0) {
            // Without ingredients and without a DM definition the reserved
            // row still comes: DM is the basis of the dry-matter values.
            appendNutrient(reservedDmRow(), "DM", "%");
            if (!add.fillRow(1, "DM")) return cancelled();
        } else if (std::find(selected.begin(), selected.end(), dm) == selected.end()) {
            selected.insert(selected.begin(), dm);
        }
    } else if (m.GAAMAT.empty()) {
        // Nutrients without their matrix rows: give each row its cells.
        m.GAAMAT.assign(std::vector<TextRow>(m.GABMNAMES.size(), TextRow(m.GAYMNAMES.size(), blankNumberText())));
    }

    for (int s : selected) {
        if (s < 1 || static_cast<std::size_t>(s) > definitions.names.size()) continue;
        const auto k = static_cast<std::size_t>(s - 1);
        const std::string& name = definitions.names[k];
        if (positionIn(m.GABMNAMES.get(), name) != 0) continue;
        ModelRow row(kBmCells);
        row.code = definitions.codes[k];
        row.cell(2) = padText(name, 15);
        row.cell(3) = padText(definitions.units[k], 11);
        appendNutrient(row, name, definitions.units[k]);
        if (!add.fillRow(m.GABMNAMES.size() - 1, name)) return cancelled();
    }
    m.GLAMATCHANGED = true;
    m.GLBMCHANGED = true;
    AddResult r = add.result;
    r.end = AddResult::End::Done;
    return r;
}

}  // namespace tarvo
