#pragma once
// The settings values the shell reads (GLSAVEONEXIT, GLUPDATEATSTART...),
// reached through one accessor so that start-up fills them and tests reset
// them.
#include "foundation/settings_store.h"

namespace tarvo::shell {

SettingValues& settings();
void resetSettings();

}  // namespace tarvo::shell
