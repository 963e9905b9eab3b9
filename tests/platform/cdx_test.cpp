#include <gtest/gtest.h>

#include "platform/dbf/cdx.h"

using namespace tarvo::dbf;

namespace {

IndexTagDef charDef(std::string name, int keyLength, bool unique = false) {
    IndexTagDef d;
    d.name = name;
    d.expression = name;
    d.keyLength = keyLength;
    d.unique = unique;
    return d;
}

}  // namespace

TEST(CdxKeys, NumericKeysSortLikeNumbers) {
    const double values[] = {-1e300, -12345.5, -1.0, -0.25, 0.0, 1e-9, 0.25, 1.0, 2.5, 1e300};
    for (std::size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(encodeNumericKey(values[i - 1]), encodeNumericKey(values[i])) << values[i];
    EXPECT_EQ(encodeNumericKey(-0.0), encodeNumericKey(0.0));
}

TEST(CdxTagMemory, UniqueFirstRecordWins) {
    CdxTag tag(charDef("CODE", 4, true));
    EXPECT_TRUE(tag.insert("AB", 5));
    EXPECT_FALSE(tag.insert("AB", 7));
    EXPECT_TRUE(tag.insert("AB", 2));
    ASSERT_EQ(tag.entries().size(), 1u);
    EXPECT_EQ(tag.entries()[0].key, "AB  ");
    EXPECT_EQ(tag.entries()[0].recno, 2u);
}
