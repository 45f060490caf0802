#pragma once
// The phone's screen facts the game asks for: density in dots per inch (160 unless a setting says otherwise)
// and orientation (the video ad stand-in turns it to landscape while a video plays; the game turns it back).
// Settable from the platform settings ("device": {"dpi", "orientation"}) and by tests. Thread-safe.
#include <string>

namespace eng {

class DeviceScreen {
public:
    enum class Orientation {
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeLeft = 3,
        LandscapeRight = 4,
        AutoRotation = 5
    };

    static float dpi();
    static void SetDpi(float dpi);
    static Orientation orientation();
    static void SetOrientation(Orientation o);

    /// "Portrait", "LandscapeLeft", ...; false for an unknown name.
    static bool ParseOrientation(const std::string& name, Orientation& out);
    static const char* OrientationName(Orientation o);
};

}  // namespace eng
