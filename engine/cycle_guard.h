#pragma once
// The set of bases the guard against cycling has met in a phase
// (cycle_guard.cpp), each as an order-free hash of its basic columns: open
// addressing over plain words, so that the copies of the solver that the
// searches for entry prices make stay cheap. A hash of 0 is kept as 1.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo::engine {

struct BasisSet {
    std::vector<std::uint64_t> slots;
    std::size_t count = 0;
    // False when the hash was there already.
    bool insert(std::uint64_t h);
    void clear();
};

}  // namespace tarvo::engine
