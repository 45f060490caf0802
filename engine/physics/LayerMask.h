#pragma once
// Layer masks from layer names, by the names of the project's physics settings.
#include <initializer_list>
#include <string>

namespace eng {

class LayerMask {
public:
    /// Mask with the bits of the named layers; unknown names add nothing (and are logged).
    static int GetMask(std::initializer_list<std::string> layerNames);
    /// -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
};

}  // namespace eng
