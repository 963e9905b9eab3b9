/*
 * A function-local static holds the shared cell; resetClipCell clears it.
 */
#include "foundation/clip_cell.h"

namespace tarvo {

std::string& GUCLIPCELL() {
    static std::string value;
    return value;
}

void resetClipCell() { GUCLIPCELL().clear(); }

}  // namespace tarvo
