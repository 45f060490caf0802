// The rescued follower's way after the player: straight while it sees the player; in a section with
// detour waypoints on its floor, to the waypoint the route search answers; elsewhere along the trail of
// positions the player left (breadcrumbs every 15 canvas units).
#include <cmath>

#include "core/ConstValue.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "player/Zadova.h"
#include "stage/IDetouringPosManager.h"
#include "stage/IStage.h"

namespace {
using L = ConstValue::GameLayer;
// Layer values are bit positions, while the physics masks want one bit per layer: layer 3 becomes
// 8.
constexpr int bit(L l) { return static_cast<int>(1u << static_cast<unsigned>(l)); }

/// What a follower's sight ray stops at on its floor: the player and the walls.
int sightMask(int floor) {
    // The player's layer is part of the mask so that a clear view ends on the player, while a wall
    // in between is hit first. Any floor other than 1 takes the second set.
    return floor == 1 ? bit(L::Player1F) | bit(L::SideWall1F) | bit(L::Wall1F) | bit(L::HardGimmick1F) |
                            bit(L::BGWall1F)
                      : bit(L::Player2F) | bit(L::SideWall2F) | bit(L::Wall2F) | bit(L::BGWall2F) |
                            bit(L::HardGimmick2F);
}
int wallMask(int floor) {
    return floor == 1 ? bit(L::SideWall1F) | bit(L::Wall1F) | bit(L::HardGimmick1F) | bit(L::BGWall1F)
                      : bit(L::SideWall2F) | bit(L::Wall2F) | bit(L::BGWall2F) | bit(L::HardGimmick2F);
}
L followerLayer(int floor) { return floor == 1 ? L::Zadova1F : L::Zadova2F; }

// Gives a velocity of length speed: from (0, 0) to (3, 4) at speed 10, m is 5 and the result (6,
// 8). Equal points give zero instead of a division by zero.
eng::Vec2 towards(eng::Vec2 from, eng::Vec2 to, float speed) {
    const eng::Vec2 d = to - from;
    const float m = d.magnitude();
    return m > 0 ? d * (speed / m) : eng::Vec2{0, 0};
}
}  // namespace

void Zadova::move() {
    // The follower is held still while this timer runs. The call that finds it elapsed still
    // returns, so walking resumes on the next one.
    if (pitfallsTimer) {
        setVelocity({0, 0});
        if (pitfallsTimer->CheckElapd()) pitfallsTimer.reset();
        return;
    }
    IStage* gc = gameController.Get();
    eng::Transform* p = parent();
    if (!gc || !p) return;
    const int section = gc->GetNowPosSceneId(p->localPosition());
    IDetouringPosManager* detour = gc->Detours();
    // Tells a chosen standstill from no answer: moveBySight may return zero velocity on purpose,
    // and only a false value here hands over to the trail.
    bool decided = false;
    eng::Vec2 v{0, 0};
    if (detour && detour->IsDetouringPos(section, nowFloor)) v = moveBySight(decided);
    if (!decided) v = moveByTrail();
    setVelocity(v);
    changeImage();
}

eng::Vec2 Zadova::moveBySight(bool& decided) {
    decided = true;
    // Old breadcrumbs are dropped while sight steers, so a later return to moveByTrail does not
    // lead back along an outdated path.
    if (MoveTargetPosList) MoveTargetPosList->clear();
    IStage* gc = gameController.Get();
    eng::Transform* p = parent();
    Player* player = gc->PlayerData;
    PlayerParts* parts = player ? player->Parts() : nullptr;
    eng::RectTransform* playerBody = parts ? parts->PlayerBodyAreaRect.Get() : nullptr;
    eng::RectTransform* playerRect = gc->PlayerRect.Get();
    eng::RectTransform* body = bodyAreaRect();
    if (!playerBody || !playerRect || !body) {
        decided = false;
        return {0, 0};
    }
    const eng::Vec2 bodyPos(body->position());
    const eng::Vec2 playerPos(playerBody->position());
    const float tol = errorTolerance();
    // A waypoint counts as reached when both axis distances are within tol, which is a square
    // around it, not a circle. Dropping it lets the search below choose the next one.
    if (detouringPos && std::fabs(detouringPos->x - bodyPos.x) <= tol &&
        std::fabs(detouringPos->y - bodyPos.y) <= tol)
        detouringPos.reset();

    const float w = gc->CanvasWidth(), h = gc->SceneSizeY();
    // The ray is as long as the diagonal of a w by h rectangle, enough to join any two points
    // inside it.
    const eng::RaycastHit2D hit =
        eng::Physics2D::Raycast(bodyPos, playerPos - bodyPos, std::sqrt(w * w + h * h), sightMask(nowFloor));
    const int hitLayer = hit ? hit.collider->gameObject().layer() : -1;
    if (hitLayer == static_cast<int>(L::Player1F) || hitLayer == static_cast<int>(L::Player2F)) {
        // With the player in view the waypoint has served its purpose; kept, it would pull the
        // follower aside once the view is blocked again.
        detouringPos.reset();
        if (eng::Vec2::Distance(playerPos, bodyPos) > tol)
            return towards(eng::Vec2(p->localPosition()), eng::Vec2(playerRect->localPosition()), speed());
        return {0, 0};
    }
    // A waypoint is kept between calls until it is reached or the player is seen, so the route
    // search runs only when there is none.
    if (!detouringPos) {
        eng::Vec2 size{0, 0};
        if (auto* c = bodyCollider.Get()) size = c->bounds().size;
        detouringPos = gc->Detours()->GetDetouringPos(
            gc->GetNowPosSceneId(p->localPosition()), nowFloor, playerBody->position(), body->position(), p,
            wallMask(nowFloor), wallMask(nowFloor) | bit(followerLayer(nowFloor)),
            static_cast<int>(followerLayer(nowFloor)), tol, size);
    }
    // Both points given to towards must be in the same space: world positions here, local ones in
    // the straight walk above.
    if (detouringPos) return towards(eng::Vec2(p->position()), eng::Vec2(*detouringPos), speed());
    if (eng::Vec2::Distance(playerPos, bodyPos) > tol)
        return towards(bodyPos, eng::Vec2(playerRect->position()), speed());
    return {0, 0};
}

eng::Vec2 Zadova::moveByTrail() {
    IStage* gc = gameController.Get();
    eng::Transform* p = parent();
    eng::RectTransform* playerRect = gc ? gc->PlayerRect.Get() : nullptr;
    if (!p || !playerRect) return {0, 0};
    const eng::Vec2 here(p->localPosition());
    const eng::Vec2 player(playerRect->localPosition());
    // Close to the player the trail no longer matters, so it is cleared and the rest of the way is
    // walked at half speed.
    if (eng::Vec2::Distance(here, player) < errorToleranceLocal) {
        if (MoveTargetPosList) MoveTargetPosList->clear();
        return towards(here, player, speed() / 2);
    }
    // The player's own position is the goal unless an unreached trail point remains.
    eng::Vec2 target = player;
    if (MoveTargetPosList) {
        auto& trail = *MoveTargetPosList;
        // Points are dropped only from the front, up to the first one out of reach, which keeps
        // the order of the path. With distances 4, 8, 30, 5 and a tolerance of 10, two go and the
        // one at 30 becomes the target.
        size_t reached = 0;
        while (reached < trail.size() && eng::Vec2::Distance(trail[reached], here) <= errorToleranceLocal)
            ++reached;
        trail.erase(trail.begin(), trail.begin() + static_cast<std::ptrdiff_t>(reached));
        if (!trail.empty()) target = trail.front();
    }
    return towards(here, target, speed());
}
