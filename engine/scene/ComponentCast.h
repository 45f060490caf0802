#pragma once
// The cast behind GetComponent<T> and its kin, without a dynamic_cast (and its string compares) per
// component tried: each concrete component type gets a small number once, and each asked-for type
// keeps, per number, where its T sits inside such a component (or that it has none). Scenes are
// only used from the frame loop's thread, and so are these tables.
#include <cstdint>
#include <limits>
#include <vector>

namespace eng {

class Component;

namespace component_cast {

constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();
constexpr int32_t kNone = kUnknown + 1;

/// The number of c's concrete type (1, 2, ...), given the first time that type is seen.
uint32_t TypeSlotOf(const Component& c);

/// Per asked-for type: the offset of its T in a component of each type number.
template <class T>
struct Table {
    static inline std::vector<int32_t> offsets;
};

/// Per type number: a bit per physics callback, set once the type was seen not to override it
/// (Component's own empty one ran). The physics world then stops calling it.
struct CallbackDeaf {
    static inline std::vector<uint8_t> bits;
    static bool Known(uint32_t slot, uint8_t bit) { return slot < bits.size() && (bits[slot] & bit); }
    static void Note(uint32_t slot, uint8_t bit) {
        if (bits.size() <= slot) bits.resize(slot + 1, 0);
        bits[slot] |= bit;
    }
};
constexpr uint8_t kTriggerStay = 1, kCollisionStay = 2, kTriggerEnter = 4, kTriggerExit = 8,
                  kCollisionEnter = 16, kCollisionExit = 32;

/// c as a T, or null when it is none.
template <class T>
T* Cast(Component* c);

}  // namespace component_cast
}  // namespace eng
