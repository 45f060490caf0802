/*
 * Answers layer name and number queries from the current physics world's table, or from a default
 * table while there is no world.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
const LayerMatrix& names() {
    static const LayerMatrix defaults;
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->layers() : defaults;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    uint32_t mask = 0;
    // Each known name sets one bit: layers 2 and 4 give 4 + 16 = 20.
    for (const std::string& n : layerNames) {
        int layer = names().NameToLayer(n);
        if (layer < 0)
            LogWarning("LayerMask: no layer is named \"", n, "\"");
        else
            mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

int LayerMask::NameToLayer(const std::string& name) { return names().NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return names().LayerName(layer); }

}  // namespace eng
