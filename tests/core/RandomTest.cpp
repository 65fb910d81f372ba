/*
 * Exercises the seeded Random source: range bounds, extreme ranges, the unit float and repeatable
 * sequences. Fixed seeds make the statistical checks come out the same on every run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomSource, RangesStayInsideTheirBoundsAndReachBothEnds) {
    struct Case {
        int min, max;
        bool inclusive;
    };
    // Covers zero-based, offset, negative and sign-crossing ranges, and one with a single value.
    const Case cases[] = {{0, 3, false}, {70, 79, true}, {-5, 5, true}, {-3, -1, false}, {0, 1, false}};
    Random r(42);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.inclusive ? " inclusive" : " exclusive"));
        int hi = c.inclusive ? c.max : c.max - 1;
        std::set<int> seen;
        // The widest case has 11 values, so 2000 draws leave practically no chance of missing one.
        for (int i = 0; i < 2000; ++i) {
            int v = c.inclusive ? r.RangeInclusive(c.min, c.max) : r.RangeExclusive(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        EXPECT_EQ(int(seen.size()), hi - c.min + 1); // every value comes up
    }
    EXPECT_EQ(r.RangeExclusive(5, 5), 5); // an empty range gives its start
    EXPECT_EQ(r.RangeInclusive(9, 9), 9);
}

TEST(RandomSource, ExtremeRangesDoNotOverflow) {
    Random r(7);
    for (int i = 0; i < 1000; ++i) {
        // This range holds INT_MAX + 6 values, more than an int can count; the full range below
        // has 2^32, too many even for 32 unsigned bits.
        int v = r.RangeInclusive(-5, INT_MAX);
        ASSERT_GE(v, -5);
        int w = r.RangeInclusive(INT_MIN, INT_MAX);
        (void)w;
        int x = r.RangeExclusive(INT_MIN, INT_MAX);
        ASSERT_LT(x, INT_MAX);
    }
}

TEST(RandomSource, Value01IsInsideTheUnitRange) {
    Random r(3);
    // Both start at the wrong end, so the first draws replace them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    float f = r.Range(2.0f, 3.0f);
    EXPECT_GE(f, 2.0f);
    EXPECT_LE(f, 3.0f);
}

TEST(RandomSource, SameSeedSameSequence) {
    auto draw = [](uint64_t seed) {
        Random r(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(r.NextU32());
        return v;
    };
    EXPECT_EQ(draw(1234), draw(1234));
    // Even neighbouring seeds must give different sequences.
    EXPECT_NE(draw(1234), draw(1235));
    Random r(99);
    uint32_t first = r.NextU32();
    r.NextU32();
    r.Seed(99); // reseeding starts the sequence over
    EXPECT_EQ(r.NextU32(), first);
    // pinned so a seed replays the same game on every platform and build
    EXPECT_EQ(draw(0x5eed)[0], 3301592408u);
}
