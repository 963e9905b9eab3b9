#pragma once
// FILTERBLOCK: a condition bound to the server it works on, so the pair can
// be passed around as one object and evaluated on demand.
#include "classlib/core/value.h"

namespace tarvo::classlib {

class FILTERBLOCK {
public:
    FILTERBLOCK(Value server, Value block) : ODB(std::move(server)), BEXPR(std::move(block)) {}
    ~FILTERBLOCK() { AXIT(); }
    FILTERBLOCK(const FILTERBLOCK&) = default;
    FILTERBLOCK& operator=(const FILTERBLOCK&) = default;

    // Calls the block with the very server given; nil once destroyed.
    Value EVAL() const {
        const Value args[] = {ODB};
        return BEXPR.call(args);
    }
    void AXIT() { DESTROY(); }
    // Drops both references; harmless when repeated.
    void DESTROY() {
        ODB = Value();
        BEXPR = Value();
    }

    Value ODB;    // the data server (any object)
    Value BEXPR;  // the condition, called with ODB
};

}  // namespace tarvo::classlib
