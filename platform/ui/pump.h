#pragma once
// The message pump of long operations: runs the window events that are
// waiting and returns when none is left, so that a wait box repaints and
// the window stays live between the steps of a transfer. The application
// object's pump mode and the web update's YIELD are this one function.
#include <functional>

namespace tarvo::ui {

// Runs the installed pump, or Qt's event processing when an application
// object exists; does nothing otherwise. Always true.
bool YIELD();

// Replaces the pump (tests record or act from it); an empty function
// restores the default.
void setPump(std::function<void()> pump);

}  // namespace tarvo::ui
