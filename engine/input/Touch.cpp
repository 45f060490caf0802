/*
 * Converts touch phases to and from their names through one table, whose order must match the
 * TouchPhase enum because the enum value is the index.
 */
#include "engine/input/Touch.h"

#include <cctype>

namespace eng {
namespace {
const char* const kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both strings must end together, so a prefix such as "Move" does not match "Moved".
    return i == a.size() && !b[i];
}
}  // namespace

bool ParseTouchPhase(const std::string& name, TouchPhase& out) {
    for (int i = 0; i < 5; ++i)
        if (equalsIgnoreCase(name, kNames[i])) {
            out = static_cast<TouchPhase>(i);
            return true;
        }
    // The double-l spelling is accepted as well, but TouchPhaseName gives it back as "Canceled".
    if (equalsIgnoreCase(name, "Cancelled")) {
        out = TouchPhase::Canceled;
        return true;
    }
    return false;
}

const char* TouchPhaseName(TouchPhase phase) {
    int i = static_cast<int>(phase);
    return i >= 0 && i < 5 ? kNames[i] : "?";
}

}  // namespace eng
