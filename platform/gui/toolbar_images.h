#pragma once
// Pictures of the toolbars' standard image numbers.
//
// The toolbar tables give each button an image number of the classic
// toolbar image set; every toolbar of the program (the main window's and
// the child windows') shows one number with one picture. A number without
// a picture of its own falls back to a picture of the style.
#include <QIcon>

class QStyle;

namespace tarvo::gui {

QIcon toolbarIcon(QStyle* style, int image);

}  // namespace tarvo::gui
