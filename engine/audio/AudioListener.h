#pragma once
// The ears of the scene, normally on the camera's object: sources with a spatial blend fade with
// their distance (in the x-y plane) to the first enabled listener. Without a listener nothing fades.
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioListener : public Component {
public:
    /// Master volume 0..1 applied to every source (1 at engine start).
    static float volume();
    static void SetVolume(float v);

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
