#pragma once
// Implemented by the components that show a sprite (sprite renderers, UI images), so that the
// animator's sprite frames can change the picture without knowing the drawing module.
#include <string>

namespace eng {

class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    /// Shows the sprite at this resource path (extension-less); a missing one is the
    /// implementer's to report.
    virtual void SetSpriteByPath(const std::string& path) = 0;
};

}  // namespace eng
