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
    if (detouringPos && std::fabs(detouringPos->x - nodePos.x) <= tolerance &&
        std::fabs(detouringPos->y - nodePos.y) <= tolerance)
        detouringPos.reset();
    if (checkPlayerRay(targetHuman, floor)) {
        detouringPos.reset();
        return toward(bodyPos, targetHuman->position(), speed);
    }
    if (detouringPos) return toward(nodePos, *detouringPos, speed);
    int mask1 = floor == 2 ? bit(L::Wall2F) | bit(L::BGWall2F) | bit(L::HardGimmick2F)
                           : bit(L::Wall1F) | bit(L::HardGimmick1F) | bit(L::BGWall1F);
    int targetLayer = static_cast<int>(floor == 2 ? L::Enemy2F : L::Enemy1F);
    int mask2 = mask1 | (1 << targetLayer);
    // The route's sweeps take half the body's box: the whole box grazes a wall of the town's narrow lanes on
    // every sweep, and no way round would ever be found.
    detouringPos = detours->GetDetouringPos(sceneId, floor, targetHuman->position(), bodyPos, node, mask1,
                                            mask2, targetLayer, tolerance, size * SWEEP_SCALE);
    if (detouringPos) return toward(nodePos, *detouringPos, speed);
    return toward(bodyPos, targetHuman->position(), speed);
}
