// Adding reference ingredients to the open problem (the Add Feed Ingredient
// picker's Add).
#include <algorithm>
#include <string>

#include "foundation/arrays.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/picker_adds.h"

namespace tarvo {
namespace {

bool holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// An index at or past the end leaves the list as it is.
template <class T>
void eraseAt(ModelList<T>& list, std::size_t i) {
    if (i < list.size()) list.make().erase(list.make().begin() + static_cast<long>(i));
}

// Puts the new name into the ratio rows that name the old one.
void ABMOGIRCHK(const std::string& oldName, const std::string& newName) {
    ProblemModel& m = model();
    for (ModelRow& ratio : m.GABMO.make()) {
        // Cells 2 and 3 of a ratio row hold its two nutrient names; both are checked, and the new
        // name is padded to 15 like the stored ones.
        for (int cell : {2, 3}) {
            if (trimBlanks(ratio.cell(cell)) == oldName) {
                ratio.cell(cell) = padText(newName, 15);
                m.GLBMOCHANGED = true;
            }
        }
    }
}

// Deletes the ratio rows that name the nutrient.
void DELBMOGIRCHK(const std::string& name) {
    ProblemModel& m = model();
    auto& rows = m.GABMO.make();
    // remove_if then erase drops every row naming the nutrient in either cell; the change flag is
    // set only when at least one row went.
    const auto gone = std::remove_if(rows.begin(), rows.end(), [&](const ModelRow& r) {
        return trimBlanks(r.cell(2)) == name || trimBlanks(r.cell(3)) == name;
    });
    if (gone == rows.end()) return;
    rows.erase(gone, rows.end());
    m.GLBMOCHANGED = true;
}

// The refusals that must come before anything changes.
bool addIsPossible(ui::Owner owner, dbf::Table& ref, const std::vector<std::uint32_t>& recNos) {
    std::vector<std::string> fresh;
    for (std::uint32_t rec : recNos) {
        // Records the table cannot reach are skipped, here and again in AMAT_YMEKLE_KY.
        if (!ref.go(rec)) continue;
        const std::string name = trimBlanks(ref.get("YM_ADI"));
        // One record number too large for the 3-digit code refuses the whole add before the model
        // is touched.
        if (rec > kMaxIngredientRecord) {
            UYARI(owner, std::nullopt,
                  name + "\r\n\r\nThe feed ingredient's record number " + std::to_string(rec) +
                      " does not fit the 3-digit feed ingredient code.\r\nIt cannot be added...");
            return false;
        }
        // Only distinct names not yet in the problem need room: three records, one already present
        // and two sharing a new name, ask room for 1.
        if (!holds(model().GAYMNAMES.get(), name) && !holds(fresh, name)) fresh.push_back(name);
    }
    return ingredientRoomFor(owner, fresh.size());
}

// A problem nutrient without a reference column: matched, removed or the
// add cancelled (0). Returns the matching dialog's answer.
int BMKONTROL(ui::Owner owner, dbf::Table& ref, const std::vector<std::string>& columns,
              const NutrientDefinitions& definitions, std::size_t row, std::size_t column) {
    ProblemModel& m = model();
    const std::string name = m.GABMNAMES[row];
    const auto free = freeCandidates(columns, m.GABMNAMES.get());
    std::vector<std::string> candidates;
    for (auto k : free) candidates.push_back(columns[k]);
    const ui::Choice c = ui::current().matchDialog(owner, "Matching Dialog", name, candidates);
    // endValue 1 with a 1-based selection inside the offered list is a match: the row takes the
    // reference column's name, the ratio rows are renamed, and the cell gets the reference value.
    if (c.endValue == 1 && c.selected >= 1 && static_cast<std::size_t>(c.selected) <= free.size()) {
        const std::string& field = columns[free[static_cast<std::size_t>(c.selected - 1)]];
        m.GABMNAMES.make()[row] = field;
        m.GABM.make()[row].cell(2) = padText(field, 15);
        // A zero code from SEEKBMKOD leaves the row's code as it was.
        if (const long code = SEEKBMKOD(definitions, field)) m.GABM.make()[row].code = code;
        m.GLBMCHANGED = true;
        ABMOGIRCHK(name, field);
        m.GAAMAT.make()[row][column] = ref.get(field);
        m.GLAMATCHANGED = true;
        return 1;
    }
    // endValue 2 removes the nutrient everywhere: name, unit, GABM row, ratio rows and matrix row;
    // DELMATROW takes a 1-based row number.
    if (c.endValue == 2) {
        eraseAt(m.GABMNAMES, row);
        eraseAt(m.GABMUNITS, row);
        eraseAt(m.GABM, row);
        m.GLBMCHANGED = true;
        DELBMOGIRCHK(name);
        DELMATROW(static_cast<int>(row + 1));
        return 2;
    }
    // Any other answer, or a selection outside the list, counts as a cancel.
    return 0;
}

// A matrix for a problem that has none yet: one row per nutrient, or the
// reserved WEIGHT and DM rows for a problem without nutrients.
void startMatrix() {
    ProblemModel& m = model();
    const std::size_t ingredients = m.GAYMNAMES.size();
    if (m.GABMNAMES.empty()) {
        m.GABMNAMES.assign({"WEIGHT", "DM"});
        m.GABMUNITS.assign({"Kg/Kg", "%"});
        m.GABM.assign({reservedWeightRow(), reservedDmRow()});
        // The WEIGHT row gets kWeightCell under each ingredient already in the problem, and the DM
        // row gets blanks.
        m.GAAMAT.assign({TextRow(ingredients, kWeightCell), TextRow(ingredients, blankNumberText())});
        m.GLBMCHANGED = true;
        return;
    }
    // With nutrients present, every nutrient gets a row of blanks, one per existing ingredient.
    m.GAAMAT.assign(std::vector<TextRow>(m.GABMNAMES.size(), TextRow(ingredients, blankNumberText())));
}

}  // namespace

AddResult AMAT_YMEKLE_KY(ui::Owner owner, dbf::Table& ref, const std::vector<std::uint32_t>& recNos,
                         const NutrientDefinitions& definitions) {
    if (!addIsPossible(owner, ref, recNos)) return {AddResult::End::Refused};
    ProblemModel& m = model();
    // A full copy of the model: a cancelled match restores it, so nothing from this call survives,
    // including ingredients added and matches made earlier in the loop.
    const ProblemModel before = m;
    const std::vector<std::string> columns = referenceNutrientColumns(ref);

    if (m.GAAMAT.empty()) startMatrix();
    m.GAYMNAMES.make();
    m.GAYM.make();
    m.GAYMSTOK.make();
    m.GAYMSTOKVIEW.make();

    for (std::uint32_t rec : recNos) {
        if (!ref.go(rec)) continue;
        const std::string name = trimBlanks(ref.get("YM_ADI"));
        // Names already in the problem are skipped, including ones added earlier in this same
        // loop.
        if (holds(m.GAYMNAMES.get(), name)) continue;
        ModelRow row(kYmCells);
        row.code = static_cast<long>(rec);
        row.cell(2) = padText(name, 30);
        row.cell(3) = ref.get("FIATI");
        m.GAYMNAMES.make().push_back(name);
        m.GAYM.make().push_back(row);
        const std::size_t column = m.GAYMNAMES.size() - 1;

        for (std::size_t n = 0; n < m.GABMNAMES.size();) {
            TextRow& cells = m.GAAMAT.make()[n];
            // Every row is padded with blanks up to the new column, so the index below is valid
            // even for rows that were short.
            cells.resize(column + 1, blankNumberText());
            const std::string& nutrient = m.GABMNAMES[n];
            if (nutrient == "WEIGHT") {
                cells[column] = kWeightCell;
            } else if (holds(columns, nutrient)) {
                cells[column] = ref.get(nutrient);
            } else {
                const int answer = BMKONTROL(owner, ref, columns, definitions, n, column);
                if (answer == 0) {
                    m = before;
                    return {AddResult::End::Cancelled};
                }
                // The erased row's place is now held by the next nutrient, so n must not advance;
                // otherwise that nutrient would be skipped.
                if (answer == 2) continue;  // the next nutrient moved into row n
            }
            ++n;
        }
    }
    m.GLYMCHANGED = true;
    m.GLAMATCHANGED = true;
    return {};
}

}  // namespace tarvo
