#pragma once
// The formulation main window over the shipped examples, with the problem
// files and the compact window installed, and the helpers to drive the
// five-pane window as a user does.
#include "compact/ky_compact_win.h"
#include "support/shell_window_fixture.h"

namespace tarvo::compacttest {

class CompactTest : public test::ShellWindowTest<compact::KY_COMPACT_WIN> {
protected:
    void installWindows() override { compact::installCompactWindow(); }
    const char* openCommand() const override { return "KMPKTPENCERE"; }
    const char* windowClass() const override { return "KY_COMPACT_WIN"; }
};

}  // namespace tarvo::compacttest

namespace tarvo::compacttest {

// A combination of two ingredients of the open problem, stored in the model
// as the combination flow stores one.
inline void addCombination(const std::string& name, const std::string& first, const std::string& second) {
    ProblemModel& m = model();
    ModelRow row;
    row.code = static_cast<long>(m.GAYMK.size() + 1);
    row.texts.assign(kYmkCells - 1, blankNumberText());
    row.cell(2) = name + std::string(25 - name.size(), ' ');
    m.GAYMK.make().push_back(row);
    m.GAYMKNAMES.make().push_back(name);
    YKKAYDET(static_cast<int>(m.GAYMK.size()), first, second, "2", "3");
}

}  // namespace tarvo::compacttest
