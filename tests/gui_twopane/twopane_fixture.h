#pragma once
// The formulation main window over the shipped examples, with the problem
// files and the two-pane windows installed, and the helpers to drive the
// Feed Ingredient + Nutrient window as a user does.
#include "support/shell_window_fixture.h"
#include "twopane/two_pane_window.h"

namespace tarvo::twopanetest {

class TwoPaneTest : public test::ShellWindowTest<twopane::TwoPaneWindow> {
protected:
    void installWindows() override { twopane::installTwoPaneWindows(); }
    const char* openCommand() const override { return "YM_BM_BIR_GIRIS"; }
    const char* windowClass() const override { return "SPLIT_SCREEN_WIND"; }
};

}  // namespace tarvo::twopanetest
