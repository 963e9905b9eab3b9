#pragma once
// The pictures of the toolbar tables' image numbers (command_table.h): each
// number keeps one picture in every toolbar (the two main toolbars and the
// reference-matrix editor's); a number without a drawing of its own takes a
// standard picture of the style.
#include <QIcon>

class QStyle;

namespace tarvo::shell {

QIcon toolbarIcon(QStyle* style, int image);

}  // namespace tarvo::shell
