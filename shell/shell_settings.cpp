#include "shell/shell_settings.h"

namespace tarvo::shell {

SettingValues& settings() {
    static SettingValues values;
    return values;
}

void resetSettings() { settings() = SettingValues{}; }

}  // namespace tarvo::shell
