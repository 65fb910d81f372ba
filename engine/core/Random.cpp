/*
 * Produces repeatable random numbers with xoshiro128**, its four state words filled from one seed
 * by SplitMix64. The range and fraction methods all draw from NextU32, so every call moves the
 * same sequence on.
 */
#include "engine/core/Random.h"

namespace engine {

static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    for (int i = 0; i < 4; i += 2) {
        uint64_t v = SplitMix(seed);
        s_[i] = uint32_t(v);
        s_[i + 1] = uint32_t(v >> 32);
    }
    // An all-zero state would yield zeros for ever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0)
        s_[0] = 1;
}

static inline uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

// A whole number from min over span values (1 to 2^32); rejection keeps every value equally likely.
static int DrawSpan(Random& r, int min, uint64_t span) {
    // The largest multiple of span within 2^32. For span 6 the remainder is 4, so the limit is
    // 4294967292 and the top four draws are repeated.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    uint64_t v;
    do {
        v = r.NextU32();
    } while (v >= limit);
    return int(int64_t(min) + int64_t(v % span));
}

int Random::RangeExclusive(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    return DrawSpan(*this, min, uint64_t(int64_t(maxExclusive) - int64_t(min)));
}

int Random::RangeInclusive(int min, int max) {
    if (max < min)
        return min;
    return DrawSpan(*this, min, uint64_t(int64_t(max) - int64_t(min) + 1));
}

float Random::Value01() {
    // Keeps 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return float(NextU32() >> 8) / float((1u << 24) - 1);
}

} // namespace engine
