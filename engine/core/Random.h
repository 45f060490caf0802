#pragma once
// The one engine-wide random generator, seedable from the command line (--seed).
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float value();
    static std::mt19937_64& Generator();
};

}  // namespace eng
