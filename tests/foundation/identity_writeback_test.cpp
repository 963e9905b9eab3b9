// The write-back by identity of the member lists: every grid row goes into
// the model row of its own name (name pair for ratios), which keeps its own
// result and history cells, whatever rows moved in the grid.
#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"

namespace tarvo::rules {
namespace {

struct SectionCase {
    Section section;
    int width;
    bool pair;  // the row is named by two cells (ratios)
};

// A row named `name` whose every number cell holds `mark` (its own history).
ModelRow markedRow(const SectionCase& s, long code, const std::string& name, const std::string& mark) {
    ModelRow r;
    r.code = code;
    r.texts.assign(static_cast<std::size_t>(s.width - 1), mark);
    r.cell(2) = name;
    if (s.pair) r.cell(3) = "DM";
    return r;
}

// The grid copy: the leading cells the compact panes show.
ModelRow gridRow(const SectionCase& s, const ModelRow& model) {
    ModelRow g = model;
    g.texts.resize(static_cast<std::size_t>(s.pair ? 7 : 6));
    return g;
}

TEST(IdentityWriteBack, ARowThatMovedUpKeepsItsOwnResults) {
    const SectionCase cases[] = {
        {Section::Groups, kYmgCells, false},
        {Section::Ratios, kBmoCells, true},
        {Section::Combinations, kYmkCells, false},
    };
    for (const SectionCase& s : cases) {
        SCOPED_TRACE(static_cast<int>(s.section));
        resetProblemModel();
        ModelList<ModelRow>& rows = sectionRows(s.section);
        const ModelRow a = markedRow(s, 1, "A", "      1.000");
        const ModelRow b = markedRow(s, 2, "B", "      2.000");
        const ModelRow c = markedRow(s, 3, "C", "      3.000");
        rows.assign({a, b, c});
        // B went from the grid, C moved up and took code 2, a limit of C
        // was typed, and the model still holds B (the delete came later).
        ModelRow shownC = gridRow(s, c);
        shownC.code = 2;
        const int lower = s.pair ? 5 : 4;
        shownC.cell(lower) = "      9.000";
        EXPECT_EQ(writeBackByIdentity(s.section, {gridRow(s, a), shownC}), flagFor(s.section));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].texts, a.texts);
        EXPECT_EQ(rows[1].code, 2);
        EXPECT_EQ(trimBlanks(rows[1].cell(2)), "C");
        EXPECT_EQ(rows[1].cell(lower), "      9.000");
        // Every result and history cell is C's own, none is B's.
        const ResultCells& r = resultCells(s.section);
        for (int cell : {r.solution, r.second, r.previous, r.diffPrevious, r.saved, r.diffSaved})
            EXPECT_EQ(rows[1].cell(cell), "      3.000") << cell;
    }
    resetProblemModel();
}

TEST(IdentityWriteBack, NewRowsAndPairs) {
    resetProblemModel();
    const SectionCase ratios{Section::Ratios, kBmoCells, true};
    ModelRow caP = markedRow(ratios, 1, "CA", "      1.000");
    caP.cell(3) = "P";
    ModelRow caDm = markedRow(ratios, 2, "CA", "      2.000");
    model().GABMO.assign({caP, caDm});
    // The grid lists the pairs the other way round and a row the model
    // does not hold yet: each finds its own pair, the new one starts empty.
    ModelRow fresh;
    fresh.code = 3;
    fresh.texts.assign(7, blankNumberText());
    fresh.cell(2) = "LYS";
    fresh.cell(3) = "MET";
    fresh.cell(4) = "      1.500";
    writeBackByIdentity(Section::Ratios, {gridRow(ratios, caDm), gridRow(ratios, caP), fresh});
    const auto& rows = model().GABMO.get();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts, caDm.texts);
    EXPECT_EQ(rows[1].texts, caP.texts);
    EXPECT_EQ(rows[2].cellCount(), kBmoCells);
    EXPECT_EQ(rows[2].cell(4), "      1.500");
    EXPECT_EQ(rows[2].cell(11), blankNumberText());
    resetProblemModel();
}

}  // namespace
}  // namespace tarvo::rules
