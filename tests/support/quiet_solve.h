#pragma once
// One automatic solve of the problem model under a scripted ui: what the
// solver object gives (the verdict, the unrounded cost and shares, its
// passes) and the text of every message it showed.
#include <string>
#include <vector>

#include "engine/optimizer.h"
#include "scripted_ui.h"

namespace tarvo::test {

struct QuietSolve {
    bool optimum = false;
    double cost = 0.0;
    std::vector<double> shares;
    long passes = 0;
    int exactSettlements = 0;
    std::vector<std::string> messages;
};

// Stop is pressed at pass `stopAt` when given.
inline QuietSolve solveQuietly(long stopAt = -1) {
    ScopedScriptedUi ui;
    ui->stopAtPass(stopAt);
    QuietSolve s;
    {
        KY_OPTIMIZER solver(nullptr, true);
        s.optimum = solver._LOPTI;
        s.cost = solver.unitCost();
        s.shares = solver.shares();
        s.passes = solver.passes();
        s.exactSettlements = solver.exactSettlements();
    }
    for (const auto& m : ui->messages()) s.messages.push_back(m.text);
    return s;
}

}  // namespace tarvo::test
