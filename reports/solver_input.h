#pragma once
// Fills the plain report input from a finished solve.
#include "reports/report_input.h"

namespace tarvo::reports {

// What the reports read of the solver, taken while it still holds its final
// state (inside SONUCDOSYA / SONUCOZET), with GABMNAMES and GABMUNITS of the
// problem model.
SolutionReportInput fromSolver(const KY_OPTIMIZER& solver);

}  // namespace tarvo::reports
