#pragma once
// The one crossing between the program's 1254 bytes and Qt's UTF-16 text.
#include <QString>
#include <string>

#include "platform/paths/paths.h"
#include "platform/text/codec.h"

namespace tarvo::gui {

inline QString toQ(const std::string& cp1254) {
    return QString::fromStdString(text::cp1254ToUtf8(cp1254));
}

inline std::string fromQ(const QString& s) { return text::utf8ToCp1254(s.toStdString()); }

// Paths cross as the file system names them (UTF-8), never through 1254.
inline QString pathToQ(const paths::Path& path) { return QString::fromStdString(paths::decodedName(path.native())); }
inline paths::Path pathFromQ(const QString& s) { return paths::Path(s.toStdString()); }

}  // namespace tarvo::gui
