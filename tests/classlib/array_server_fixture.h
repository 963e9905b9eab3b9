#pragma once
// Small servers and a recording client for the array server tests.
#include <utility>
#include <vector>

#include "classlib/core/array_server.h"

namespace tarvo::classlib::testing {

struct RecordingClient : DataClient {
    std::vector<std::pair<int, Value>> seen;
    Value answerToMove;  // nil: no opinion
    Value NOTIFY(int code, const Value& description) override {
        seen.emplace_back(code, description);
        return code == NOTIFYINTENTTOMOVE ? answerToMove : Value();
    }
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const auto& [c, d] : seen) out.push_back(c);
        return out;
    }
};

inline Value descriptor(const char* name, const char* type, int length, int decimals = 0) {
    return Value::list({Value(name), Value(type), Value(length), Value(decimals)});
}

// NAME C 5, QTY N 6.2
inline ListRef nameQtyStructure() {
    return Value::list({descriptor("NAME", "C", 5), descriptor("QTY", "N", 6, 2)}).listRef();
}

inline ListRef rowsOf(std::vector<std::pair<const char*, double>> items) {
    auto rows = std::make_shared<ValueList>();
    for (const auto& [name, qty] : items) rows->push_back(Value::list({Value(name), Value(qty)}));
    return rows;
}

inline std::string nameAt(const ListRef& rows, size_t i) { return (*rows)[i].items()[0].text(); }

}  // namespace tarvo::classlib::testing
