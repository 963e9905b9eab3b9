#pragma once
// A report side for solver tests: confirms the report dialog with a full
// report and keeps what the full report reads of the solve, instead of
// writing it.
#include <optional>
#include <vector>

#include "engine/optimizer.h"
#include "reports/solver_input.h"

namespace tarvo::test {

class ReportCapture final : public SolveReports {
public:
    reports::SolutionReportInput in;
    std::vector<int> steps;  // the entry-price search's basis changes per column
    bool written = false;
    std::optional<ReportInformation> reportInformation(ui::Owner) override {
        return ReportInformation{"1000", "TL", "Kg", "", "", "", 1};
    }
    bool SONUCDOSYA(const KY_OPTIMIZER& s) override {
        in = reports::fromSolver(s);
        steps = s.entrySearchSteps();
        written = true;
        return true;
    }
    bool SONUCOZET(const KY_OPTIMIZER&) override { return false; }
};

}  // namespace tarvo::test
