#pragma once
// A line that, touched by the player on its floor, pushes (an impulse) or drives (a fixed velocity) the
// player in a fixed direction for a time, optionally with a spoken line; it re-arms once the player can be
// operated again. Its trigger sits on the player-only layer, so nothing but the player's colliders reach it.
#include <memory>
#include <string>
#include <vector>

#include "engine//physics/BoxCollider2D.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class IStage;

class KnockBackLine : public eng::Component {
public:
    eng::Handle<eng::BoxCollider2D> thisCollider;
    eng::Handle<IStage> gameController;
    int floorId = 1;
    /// 1 up, 2 down, 3 right, 4 left; another never fires.
    int direction = 2;
    float force = 0;
    /// Milliseconds the player stays knocked back or driven.
    float time = 0;
    bool executeFlag = false;
    eng::Handle<eng::Image> image;
    /// [0] armed, [1] fired.
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    bool isImpulse = false;
    bool IsPlayerColliderOff = false;
    std::string serif;

    void Init(IStage& stage, int floor, int directionValue, float forceValue, float timeValue, bool impulse);
    void OnTriggerStay2D(eng::Collider2D& other) override;

    static void Fields(eng::Schema<KnockBackLine>& s) {
        s("thisCollider", &KnockBackLine::thisCollider);
        s("image", &KnockBackLine::image);
        s("sprites", &KnockBackLine::sprites);
        s("IsPlayerColliderOff", &KnockBackLine::IsPlayerColliderOff);
        s("serif", &KnockBackLine::serif);
    }

private:
    eng::Routine waitAction();
    void showSprite(size_t index);
};
