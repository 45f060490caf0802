#pragma once
// One figure of the ending parade: a tinted base under the enemy's picture. The parade controller moves it
// one step a frame towards its anchor (anchored x 0); a figure that may loop re-enters at the tail of the
// line instead of stopping there.
#include <string>

#include "core/TextRows.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ScrollEnemy : public eng::Component {
public:
    eng::Handle<eng::Image> baseImage;
    eng::Handle<eng::Image> thisImage;
    bool isLoop = false;

    static void Fields(eng::Schema<ScrollEnemy>& s) {
        s("baseImage", &ScrollEnemy::baseImage);
        s("thisImage", &ScrollEnemy::thisImage);
    }

    /// The sprite folder of an enemy image id.
    static std::string ImageFolder(int imageId) {
        return "Sprites/S5/Enemys/Enemy_" + std::to_string(imageId);
    }

    /// Shows the row's figure; without a "/default_base" sprite the base is switched off, else tinted with
    /// the row's colour. Only figures after the first row may loop.
    void Init(const ScrollEnemyEntity& row);
    /// One step of speed towards the anchor. Past it, a figure re-enters at world x = x * its x scale + baseX
    /// (drawn behind the others) when both the line (lineLoops) and the figure loop, else it stays put.
    /// Whether it moved.
    bool Move(float speed, float baseX, bool lineLoops);
};
