/*
 * Keeps the phone's screen density and orientation in two independent atomics, so they can be read
 * and set from several threads without a lock, and translates orientations to and from their names
 * through one table.
 */
#include "engine/platform/DeviceScreen.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<float> g_dpi{160.0f};
std::atomic<DeviceScreen::Orientation> g_orientation{DeviceScreen::Orientation::Portrait};

struct Named {
    const char* name;
    DeviceScreen::Orientation value;
};
// Both lookups scan this table, so an orientation without a row here parses as unknown and prints
// as "?".
constexpr Named kNames[] = {{"Portrait", DeviceScreen::Orientation::Portrait},
                            {"PortraitUpsideDown", DeviceScreen::Orientation::PortraitUpsideDown},
                            {"LandscapeLeft", DeviceScreen::Orientation::LandscapeLeft},
                            {"LandscapeRight", DeviceScreen::Orientation::LandscapeRight},
                            {"AutoRotation", DeviceScreen::Orientation::AutoRotation}};
}  // namespace

float DeviceScreen::dpi() { return g_dpi.load(); }
void DeviceScreen::SetDpi(float dpi) { g_dpi.store(dpi); }
DeviceScreen::Orientation DeviceScreen::orientation() { return g_orientation.load(); }
void DeviceScreen::SetOrientation(Orientation o) { g_orientation.store(o); }

// The match is exact and case-sensitive; for an unknown name, out keeps the value it had.
bool DeviceScreen::ParseOrientation(const std::string& name, Orientation& out) {
    for (auto& n : kNames)
        if (name == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

const char* DeviceScreen::OrientationName(Orientation o) {
    for (auto& n : kNames)
        if (n.value == o) return n.name;
    return "?";
}

}  // namespace eng
