/*
 * Draws every number from a single generator, seeded from random_device on first use; after Seed,
 * the same calls in the same order repeat their results.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) { gen().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both its ends, so hi - 1 keeps hi out.
    return std::uniform_int_distribution<int>(lo, hi - 1)(gen());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(gen());
}

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen()); }

std::mt19937_64& Random::Generator() { return gen(); }

}  // namespace eng
