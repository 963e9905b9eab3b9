// Whole numbers read from outside text: a value within the bound, or none.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "platform/text/bounded_number.h"

namespace tarvo::text {
namespace {

TEST(BoundedNumber, ReadsDigitsWithinTheBoundAndNothingElse) {
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    struct Case {
        const char* text;
        std::uint64_t max;
        int base;
        std::optional<std::uint64_t> value;
    };
    const Case cases[] = {
        {"0", 10, 10, 0},
        {"12", 99, 10, 12},
        {"007", 9, 10, 7},
        {"99", 99, 10, 99},
        {"100", 99, 10, std::nullopt},
        // A bound below 9: a single digit above it was once let through.
        {"7", 5, 10, std::nullopt},
        {"5", 5, 10, 5},
        {"9", 0, 10, std::nullopt},
        {"0", 0, 10, 0},
        {"4294967297", kAll, 10, 4294967297ull},  // no 32-bit wrap
        {"4294967297", 0xFFFFFFFFull, 10, std::nullopt},
        {"18446744073709551615", kAll, 10, kAll},
        {"18446744073709551616", kAll, 10, std::nullopt},  // one past 64 bits
        {"99999999999999999999999999", kAll, 10, std::nullopt},
        {"", kAll, 10, std::nullopt},
        {"+5", kAll, 10, std::nullopt},
        {"-5", kAll, 10, std::nullopt},
        {" 5", kAll, 10, std::nullopt},
        {"5 ", kAll, 10, std::nullopt},
        {"5\n", kAll, 10, std::nullopt},
        {"1e6", kAll, 10, std::nullopt},
        {"1.0", kAll, 10, std::nullopt},
        {"a", kAll, 10, std::nullopt},
        {"ff", 0xFF, 16, 0xFF},
        {"Ff", 0xFF, 16, 0xFF},
        {"100", 0xFF, 16, std::nullopt},
        {"0x10", kAll, 16, std::nullopt},
        {"ffffffffffffffff", kAll, 16, kAll},
        {"10000000000000000", kAll, 16, std::nullopt},
        {"g", kAll, 16, std::nullopt},
        {"12", kAll, 8, std::nullopt},  // only bases 10 and 16
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundedNumber(c.text, c.max, c.base), c.value)
            << '"' << c.text << "\" max " << c.max << " base " << c.base;
}

}  // namespace
}  // namespace tarvo::text
