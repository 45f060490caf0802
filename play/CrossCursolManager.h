#pragma once
// The four arrows around the stick: the arrow of each axis lights while the steering direction has a
// component of at least THRESHOLD along it. Plain object owned by the touch dispatch.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/scene/Handle.h"

class CrossCursolManager {
public:
    /// Images: index 0 up, 1 left, 2 right, 3 down.
    explicit CrossCursolManager(std::vector<eng::Handle<eng::Image>> images, bool floatingStick = false);

    static constexpr float THRESHOLD = 0.5f;
    static constexpr eng::Color MAX_INPUT_COLOR{1, 1, 0.25f, 0.8f};
    static constexpr eng::Color DEFAULT_COLOR{0.25f, 0.25f, 0.25f, 0.8f};

    /// Every arrow back to DEFAULT_COLOR; the arrows' parent at scale 0 with the floating stick, else 1.
    void ControllerImageInitColor();
    /// Lights the arrows of the steering direction; the arrows' parent at scale 0.5 in both modes.
    void InputChangeColor(eng::Vec3 direction);
    /// MAX_INPUT_COLOR when |m| >= THRESHOLD, else DEFAULT_COLOR.
    static eng::Color changeControllerColor(float m);

    void SetFloatingStick(bool floating) { floatingStick = floating; }
    const std::vector<eng::Handle<eng::Image>>& Images() const { return crossCursolImageList; }

private:
    void setColor(int index, eng::Color color);
    void setParentScale(eng::Vec3 scale);

    std::vector<eng::Handle<eng::Image>> crossCursolImageList;
    bool floatingStick = false;
};
