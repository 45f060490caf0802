/*
 * Dresses one parade figure from its row and steps it along its anchored x until the next step
 * would pass 0, where it either wraps to the tail or stays put. Move's result tells the caller
 * whether the line is still in motion.
 */
#include "enemies/ScrollEnemy.h"

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ENG_REGISTER_COMPONENT(ScrollEnemy);

void ScrollEnemy::Init(const ScrollEnemyEntity& row) {
    const std::string folder = ImageFolder(row.ImageId);
    if (eng::Image* base = baseImage.Get()) {
        if (eng::Resources::Exists(folder + "/default_base")) {
            base->SetSpriteByPath(folder + "/default_base");
            base->SetColor(row.Color());
            base->SetEnabled(true);
        } else {
            base->SetEnabled(false);
        }
    }
    if (eng::Image* image = thisImage.Get()) image->SetSpriteByPath(folder + "/default");
    isLoop = row.Id > 1;
}

bool ScrollEnemy::Move(float speed, float baseX, bool lineLoops) {
    auto* rect = dynamic_cast<eng::RectTransform*>(&transform());
    if (!rect) return false;
    const float x = rect->anchoredPosition.x + speed;
    if (x <= 0) {
        rect->anchoredPosition.x = x;
        return speed != 0;
    }
    if (!lineLoops || !isLoop) return false;
    const eng::Vec3 world = transform().position();
    // The overshoot is carried over: from -3 at speed 4, x is 1, so the figure lands one scaled
    // unit beyond baseX and the spacing holds.
    transform().SetPosition({x * transform().localScale().x + baseX, world.y, world.z});
    transform().SetAsFirstSibling();
    return true;
}
