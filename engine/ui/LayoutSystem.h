#pragma once
// Lays out every enabled layout group and size fitter once a frame, after LateUpdate and before
// the drawing service draws (its order is lower than the drawing service's), headless too.
#include "engine/app/EngineSystem.h"

namespace eng {

class LayoutSystem : public EngineSystem {
public:
    /// Before the drawing service (-100).
    static constexpr int kOrder = -110;
    void Draw() override;
};

}  // namespace eng
