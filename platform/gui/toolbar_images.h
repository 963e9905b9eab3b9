#pragma once
// Pictures of the toolbars' standard image numbers.
//
// The toolbar tables give each button an image number of the classic
// toolbar image set; every toolbar of the program (the main window's and
// the child windows') shows one number with one picture. Every picture is
// one of our own images, never one of the desktop's icon theme or of the
// widget style, so a button shows the same thing on every desktop.
#include <QIcon>

namespace tarvo::gui {

// The name of the image shown for a number; nullptr for a number no
// toolbar uses.
const char* toolbarImageName(int image);
// The picture for a number, at toolbar size; null for an unknown number.
QIcon toolbarIcon(int image);

}  // namespace tarvo::gui
