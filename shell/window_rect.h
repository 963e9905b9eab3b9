#pragma once
// The main window rectangle as the setting VQScrPos keeps it: "left,top,
// width,height" in screen pixels.
#include <QRect>
#include <optional>
#include <string>

namespace tarvo::shell {

// The smallest main window a stored rectangle gives.
inline constexpr int kMinShellWidth = 400;
inline constexpr int kMinShellHeight = 300;

// Reads the four numbers; a text without a number reads as 0. Empty values
// and values with fewer than three commas give nothing.
std::optional<QRect> parseScreenPosition(const std::string& value);

// left and top are never below 0 when written.
std::string formatScreenPosition(const QRect& outer);

// Brings a stored rectangle onto the available screen area: at least the
// minimum size, at most the area's size, and wholly inside the area.
QRect clampToScreen(const QRect& stored, const QRect& area);

}  // namespace tarvo::shell
