#pragma once
// The one crossing between the program's 1254 bytes and Qt's UTF-16 text.
#include <QString>
#include <string>

#include "platform/text/codec.h"

namespace tarvo::gui {

inline QString toQ(const std::string& cp1254) {
    return QString::fromStdString(text::cp1254ToUtf8(cp1254));
}

inline std::string fromQ(const QString& s) { return text::utf8ToCp1254(s.toStdString()); }

}  // namespace tarvo::gui
