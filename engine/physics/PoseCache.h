#pragma once
// World placements of transforms computed once per physics pass: each entry reuses its parent's
// placement and rectangle, so a container holding hundreds of bodies is walked once. Cleared
// whenever transforms may have changed (before and after the solver step). Internal to the
// physics module. It repeats Transform's and RectTransform's local placement (the test of the
// pose cache holds the two together).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Transform;

struct WorldPose {
    Matrix2D world;
    Vec2 position;
    /// Sum of the z angles up the hierarchy, degrees.
    float angle = 0;
    /// Product of the local scales up the hierarchy (x, y).
    Vec2 scale{1, 1};
    /// Identifies the chain of objects from this one up to its root; changes on re-parenting.
    uint64_t chain = 0;
    int depth = 0;
    /// The transform's own rectangle (RectTransforms only), for its children's anchors.
    Rect rect;
    bool isRect = false;
};

class PoseCache {
public:
    PoseCache();
    /// The pose of t, kept for the rest of the pass (the reference lasts until the next call).
    const WorldPose& Get(const Transform& t);
    /// The pose of t from its parent's kept pose, without keeping (or looking for) t's own: for
    /// transforms that nothing asks about again in this pass.
    WorldPose Peek(const Transform& t);
    /// Forgets every entry (O(1)).
    void Clear();

private:
    struct Slot {
        const Transform* key = nullptr;
        uint32_t stamp = 0;
        WorldPose pose;
    };
    WorldPose compute(const Transform& t);
    Slot* find(const Transform* t);
    Slot& insert(const Transform* t, const WorldPose& p);
    void grow();

    std::vector<Slot> slots_;
    uint32_t stamp_ = 1;
    size_t used_ = 0;
};

}  // namespace eng
