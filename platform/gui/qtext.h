#pragma once
// The one crossing between the program's 1254 bytes and Qt's UTF-16 text.
#include <QString>
#include <string>

#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "platform/text/one_line_entry.h"

namespace tarvo::gui {

inline QString toQ(const std::string& cp1254) {
    return QString::fromStdString(text::cp1254ToUtf8(cp1254));
}

inline std::string fromQ(const QString& s) { return text::utf8ToCp1254(s.toStdString()); }

// What a one-line field holds as the user meant it: one pasted cell's line
// end at its end dropped (text::withoutLineEnd). Name fields read through
// it, and what it gives is judged by paths::tableNameRefusal and stored.
inline QString lineOf(const QString& typed) {
    const std::string utf8 = typed.toStdString();
    return QString::fromStdString(std::string(text::withoutLineEnd(utf8)));
}

// Paths cross as the file system names them (UTF-8), never through 1254.
inline QString pathToQ(const paths::Path& path) { return QString::fromStdString(paths::decodedName(path.native())); }
inline paths::Path pathFromQ(const QString& s) { return paths::Path(s.toStdString()); }

}  // namespace tarvo::gui
