#pragma once
#include <cstdint>

namespace engine {

/// The one seedable source of every random draw in the game (xoshiro128**; same sequence on every platform).
class Random {
public:
    /// A source started at this seed.
    explicit Random(uint64_t seed = 0x5eed) { Seed(seed); }
    /// Starts the sequence of this seed over.
    void Seed(uint64_t seed);
    /// A whole number from min up to, not including, maxExclusive (min when the range is empty).
    int RangeExclusive(int min, int maxExclusive);
    /// A whole number from min to max, both included.
    int RangeInclusive(int min, int max);
    /// A float in [0, 1], both ends included.
    float Value01();
    /// A float from min to max, both included.
    float Range(float min, float max) { return min + (max - min) * Value01(); }
    /// 32 random bits.
    uint32_t NextU32();

private:
    uint32_t s_[4];
};

} // namespace engine
