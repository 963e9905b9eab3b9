#pragma once
// Notices that come of themselves, long after the action that caused them:
// a viewer started for a report that ends, seconds later, having found
// nothing to show it with. By then the user is doing something else, and a
// box that comes up in the middle of it takes the click or the key meant
// for that (a menu's Exit). Such a notice never comes up over another
// action: the GUI installs a board that puts it on the main window's status
// line at once and shows its box when the user is not in the middle of
// something. What is known while the user's own command runs is not a late
// notice: the command says it, as its answer.
#include "platform/ui/ui_service.h"

namespace tarvo::ui {

// Where late notices go.
class LateNotices {
public:
    virtual ~LateNotices() = default;
    virtual void post(const Message& m) = 0;
};

// Tells a late notice through the installed board; without one (no
// windows, the core's tests) it is a message at once, as nothing is on the
// screen for it to come over.
void lateNotice(const Message& m);
// Installs `board` (not owned); nullptr restores the message at once.
void installLateNotices(LateNotices* board);
LateNotices* lateNoticeBoard();

// Held while something whole runs that a box must not come into, though
// it may show boxes of its own (the main window's close road, which asks
// its questions and takes its windows down): late notices wait until the
// last hold ends. Holds nest.
class HoldLateNotices {
public:
    HoldLateNotices();
    ~HoldLateNotices();
    HoldLateNotices(const HoldLateNotices&) = delete;
    HoldLateNotices& operator=(const HoldLateNotices&) = delete;
};
bool lateNoticesHeld();

}  // namespace tarvo::ui
