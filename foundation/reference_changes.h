#pragma once
// The notice of what the reference data replaced when a saved ration was
// opened with the reference matrix as its source.
//
// A changed unit changes what every number of the nutrient means: its own
// limits, and also each ratio that divides by it or into it and each
// nutrient equation that reads or gives it. So a unit's line is followed by
// one line for each such ratio and equation: a ratio of CALCIUM/APHOSPOR
// 2.0-2.4 that stays as it was after CALCIUM moved from % to g/kg makes the
// ration infeasible with no other hint where to look.
//
// The box has room for a screenful: it shows the first lines and keeps the
// whole list in its details, and the whole list goes to the program's log,
// so that a mill whose prices change weekly can read every one of them.
#include <optional>
#include <string>
#include <vector>

#include "foundation/equation_store.h"
#include "foundation/problem_model.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// A value the reference data replaced while a problem was read with the
// reference matrix as its source: the ingredient or nutrient, what changed
// ("price", "in stock", "unit", or the nutrient of an analysis), the value
// the file saved and the one the problem now holds.
struct ReferenceChange {
    std::string item;
    std::string field;
    std::string saved;
    std::string reference;
};

// Lines of the notice the box shows before it says how many more there are.
inline constexpr std::size_t kReferenceLinesShown = 20;

// The notice's lines, one per change in the order given (the reader puts
// the units first), each unit's asking to check the nutrient's limits. After
// the changes of unit come the ratios of `ratios` (GABMO rows) that name a
// nutrient whose unit changed, then the equations that read it or give it
// (names as written between the brackets, compared exactly, as the
// composition forms bind them); each names the changed nutrients it holds.
// No `equations`: they could not be read, and a line says to check them.
std::vector<std::string> referenceChangeLines(const std::vector<ReferenceChange>& changes,
                                              const std::vector<ModelRow>& ratios,
                                              const std::optional<std::vector<StoredEquation>>& equations);

// The box's text: what happened, the first kReferenceLinesShown lines, then
// how many more and where they are, and what Save and Close do.
std::string referenceChangesText(const std::vector<std::string>& lines);

// Tells the changes of the problem just opened from `file`: the "Warning..."
// box with every line in its details when they are more than it shows, and
// every line in the program's log. The ratios are the open problem's; the
// equations are read from the reference folder only when a unit changed.
void tellReferenceChanges(ui::Owner owner, const std::vector<ReferenceChange>& changes, const paths::Path& file);

}  // namespace tarvo
