#pragma once
// Sorting layers by name, back to front, from Settings/SortingLayers.json:
//   { "layers": ["Background", "Default", "ObjUnder", "ObjTop", "Effect", "UI"] }
// A renderer or canvas on a later layer draws over one on an earlier layer whatever their orders.
#include <string>
#include <vector>

namespace eng {

class SortingLayers {
public:
    /// Position of the layer back to front; an unknown name counts as "Default" (warned once per name).
    static int IndexOf(const std::string& name);
    /// Whether the name is one of the layers.
    static bool Exists(const std::string& name);
    /// The layer names, back to front (read from the resource tree on first use after the root changed).
    static const std::vector<std::string>& Names();
};

}  // namespace eng
