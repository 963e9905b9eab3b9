/*
 * Keeps one shared MatrixHandOff; reset assigns a default one, emptying every field.
 */
#include "foundation/matrix_handoff.h"

namespace tarvo {

MatrixHandOff& matrixHandOff() {
    static MatrixHandOff values;
    return values;
}

void resetMatrixHandOff() { matrixHandOff() = MatrixHandOff{}; }

}  // namespace tarvo
