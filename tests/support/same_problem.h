#pragma once
// Whether two problems are the same as a problem file keeps them: every
// section row (code and every cell), the names, the three matrices, the
// report parameters and the stock flags.
#include <gtest/gtest.h>

#include "foundation/problem_model.h"

namespace tarvo::test {

inline void expectSameProblem(const ProblemModel& read, const ProblemModel& held) {
    const auto sameRows = [](const ModelList<ModelRow>& a, const ModelList<ModelRow>& b, const char* section) {
        ASSERT_EQ(a.size(), b.size()) << section;
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].code, b[i].code) << section << " " << i;
            EXPECT_EQ(a[i].texts, b[i].texts) << section << " " << i;
        }
    };
    sameRows(read.GAYM, held.GAYM, "ingredients");
    sameRows(read.GABM, held.GABM, "nutrients");
    sameRows(read.GABMO, held.GABMO, "ratios");
    sameRows(read.GAYMG, held.GAYMG, "groups");
    sameRows(read.GAYMK, held.GAYMK, "combinations");
    EXPECT_EQ(read.GAYMNAMES.get(), held.GAYMNAMES.get());
    EXPECT_EQ(read.GAAMAT.get(), held.GAAMAT.get());
    EXPECT_EQ(read.GAYMGMAT.get(), held.GAYMGMAT.get());
    EXPECT_EQ(read.GAYMKMAT.get(), held.GAYMKMAT.get());
    EXPECT_EQ(read.GAPRM.get(), held.GAPRM.get());
    EXPECT_EQ(read.GAYMSTOK.get(), held.GAYMSTOK.get());
}

}  // namespace tarvo::test
