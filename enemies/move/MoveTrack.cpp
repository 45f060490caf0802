#include "enemies/move/MoveTrack.h"

#include <algorithm>
#include <cmath>

#include "core/ConstValue.h"
#include "engine/physics/Physics2D.h"
#include "stage/IStage.h"

namespace {
using L = ConstValue::GameLayer;
constexpr auto bit = ConstValue::LayerBit;

int humanLayerOf(const eng::Transform& target) { return target.gameObject().layer(); }
}  // namespace

MoveTrack::MoveTrack(IStage& gameController, eng::Collider2D* bodyCollider, eng::Transform* parent)
    : gameController(&gameController), bodyCollider(bodyCollider), parent(parent) {}

eng::Vec2 MoveTrack::toward(eng::Vec3 from, eng::Vec3 to, float speed) const {
    return (eng::Vec2(to) - eng::Vec2(from)).normalized() * speed;
}

bool MoveTrack::checkPlayerRay(eng::Transform* target, int floor) const {
    eng::Collider2D* body = bodyCollider.Get();
    IStage* gc = gameController.Get();
    if (!body || !target || !gc) return false;
    // Only the target's own layer, the walls and the hard gimmicks can end the sweep; every other layer the
    // sweep passes through, so the nearest hit of that mask decides.
    int walls = floor == 2 ? bit(L::Wall2F) | bit(L::HardGimmick2F) : bit(L::Wall1F) | bit(L::HardGimmick1F);
    int targetLayer = humanLayerOf(*target);
    int mask = walls | (1 << targetLayer);
    eng::Vec2 origin(body->transform().position());
    eng::Vec2 dir = eng::Vec2(target->position()) - origin;
    float length = std::sqrt(gc->CanvasWidth() * gc->StopObjLength());
    eng::RaycastHit2D hit = eng::Physics2D::BoxCast(origin, body->bounds().size, 0, dir, length, mask);
    return hit && hit.collider->gameObject().layer() == targetLayer;
}

eng::Vec2 MoveTrack::Move(float speed, eng::Transform* targetHuman, std::optional<int> floorId) {
    eng::Transform* node = parent.Get();
    eng::Collider2D* body = bodyCollider.Get();
    IStage* gc = gameController.Get();
    if (!node || !body || !gc || !targetHuman) return {};
    eng::Vec3 bodyPos = body->transform().position();
    int sceneId = gc->GetNowPosSceneId(node->localPosition());
    int floor = floorId.value_or(1);
    IDetouringPosManager* detours = gc->Detours();
    if (!detours || !detours->IsDetouringPos(sceneId, floor))
        return toward(bodyPos, targetHuman->position(), speed);

    eng::Vec2 size = body->bounds().size;
    float tolerance = std::max(size.x, size.y) / 2;
    // The body is what must pass between the walls (the node is the enemy's feet, below it), so the body
    // is brought to the waypoint, as a follower's is.
    const eng::Vec3 nodePos = bodyPos;
    const int mask1 = floor == 2 ? bit(L::Wall2F) | bit(L::BGWall2F) | bit(L::HardGimmick2F)
                                 : bit(L::Wall1F) | bit(L::HardGimmick1F) | bit(L::BGWall1F);
    const int targetLayer = static_cast<int>(floor == 2 ? L::Enemy2F : L::Enemy1F);
    const int mask2 = mask1 | (1 << targetLayer);
    // The route's sweeps take part of the body's box: the whole box grazes a wall of the town's narrow lanes
    // on every sweep, and no way round would ever be found.
    auto askWaypoint = [&] {
        return detours->GetDetouringPos(sceneId, floor, targetHuman->position(), bodyPos, node, mask1, mask2,
                                        targetLayer, tolerance, size * SWEEP_SCALE);
    };
    const bool inReach = detouringPos && std::fabs(detouringPos->x - nodePos.x) <= tolerance &&
                         std::fabs(detouringPos->y - nodePos.y) <= tolerance;
    if (inReach) {
        // Within reach of the waypoint the body may still hang over the corner it leads round (a waypoint
        // close to a wall, a body wider than the lane's middle): the waypoint is left once the whole body can
        // sweep along the next leg; until then the body keeps the heading it came in on, past the waypoint.
        std::optional<eng::Vec3> next = askWaypoint();
        if (legClear(bodyPos, next ? *next : targetHuman->position(), mask1)) {
            detouringPos.reset();
            passing = false;
        } else {
            passing = true;
        }
    } else if (passing) {
        // Carried out of reach on the far side: the waypoint was passed.
        detouringPos.reset();
        passing = false;
    }
    if (checkPlayerRay(targetHuman, floor)) {
        detouringPos.reset();
        passing = false;
        return toward(bodyPos, targetHuman->position(), speed);
    }
    if (detouringPos && passing) return heading * speed;
    if (!detouringPos) detouringPos = askWaypoint();
    if (detouringPos) {
        const eng::Vec2 to = eng::Vec2(*detouringPos) - eng::Vec2(nodePos);
        if (to.magnitude() > 0) heading = to.normalized();
        return toward(nodePos, *detouringPos, speed);
    }
    return toward(bodyPos, targetHuman->position(), speed);
}

bool MoveTrack::legClear(eng::Vec3 from, eng::Vec3 to, int wallMask) const {
    eng::Collider2D* body = bodyCollider.Get();
    if (!body) return true;
    const eng::Vec2 d = eng::Vec2(to) - eng::Vec2(from);
    return !eng::Physics2D::BoxCast(eng::Vec2(from), body->bounds().size, 0, d, d.magnitude(), wallMask);
}
