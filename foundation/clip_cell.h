#pragma once
// GUCLIPCELL: the one-cell clipboard every data grid of the program shares
// (entry windows and maintenance editors alike): the value of the cell last
// copied or cut, empty at start. The system clipboard is not used, so a
// value keeps its exact bytes (an 11-character number text stays one).
#include <string>

namespace tarvo {

std::string& GUCLIPCELL();
void resetClipCell();

}  // namespace tarvo
