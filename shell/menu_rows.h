#pragma once
// Builders for the lines of a menu table, so each table reads as the menu
// it describes. `item` carries a shortcut text; `contextItem` is the same
// line in a context menu, where no shortcut is shown.
#include "shell/command_table.h"

namespace tarvo::shell::rows {

inline MenuEntry popup(int id, const char* caption, const char* name, const char* status = "",
                       const char* help = "") {
    return {EntryKind::Popup, id, caption, "", name, status, true, help};
}

inline MenuEntry item(int id, const char* caption, const char* shortcut, const char* name, const char* status,
                      const char* help = "", bool enabled = true) {
    return {EntryKind::Item, id, caption, shortcut, name, status, enabled, help};
}
inline MenuEntry item(int id, const char* caption, const char* shortcut, const char* name, const char* status,
                      bool enabled) {
    return item(id, caption, shortcut, name, status, "", enabled);
}

inline MenuEntry contextItem(int id, const char* caption, const char* name, const char* status,
                             const char* help = "", bool enabled = true) {
    return item(id, caption, "", name, status, help, enabled);
}
inline MenuEntry contextItem(int id, const char* caption, const char* name, const char* status, bool enabled) {
    return item(id, caption, "", name, status, "", enabled);
}

inline MenuEntry separator() { return {EntryKind::Separator, 0, "", "", "", "", true, ""}; }

}  // namespace tarvo::shell::rows
