#include "shell/shell_settings.h"

namespace tarvo::shell {

SettingValues& settings() { return settingValues(); }

void resetSettings() { resetSettingValues(); }

}  // namespace tarvo::shell
