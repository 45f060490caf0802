// The enemy base: the decision list's own steps, movement patterns, the human to chase, the body shake and
// the dance to the radio cassette.
#include <cmath>

#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "enemies/AbstractEnemy.h"
#include "enemies/move/MoveEight.h"
#include "enemies/move/MoveEscape.h"
#include "enemies/move/MoveHorizontal.h"
#include "enemies/move/MoveRandom.h"
#include "enemies/move/MoveTrack.h"
#include "enemies/move/MoveTrackFool.h"
#include "enemies/move/MoveVertical.h"
#include "enemies/move/MoveZigzag.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "stage/IStage.h"

using GS = ConstValue::GameStatus;

// ---- the decision list ----

void AbstractEnemy::setUpdateFlagAndActionList() {
    // Clearing first lets the list be built again without doubled steps. Order is priority, as
    // only the first entry whose condition holds runs; entries added between this and
    // setUpdateFlagAndActionListLast rank above hit stop, cool-down and movement.
    updateFlagAndActionList.clear();
    updateFlagAndActionList.emplace_back([this] { return func_2_UseRadio(); },
                                         [this] { action_2_UseRadio(); });
    // While the radio plays, the entry above wins and this one waits. On the first step after it
    // ends, this one runs once to undo the dance and clears its own condition.
    updateFlagAndActionList.emplace_back([this] { return func_3_BeforeDance(); },
                                         [this] { action_3_BeforeDance(); });
    updateFlagAndActionList.emplace_back([this] { return func_4_Pitfalls(); },
                                         [this] { action_4_Pitfalls(); });
}

void AbstractEnemy::setUpdateFlagAndActionListLast() {
    // 997 hit stop
    updateFlagAndActionList.emplace_back([this] { return hitStopTimer.has_value(); },
                                         [this] {
                                             // The enemy is halted on every step of the hit stop,
                                             // including the one that clears the timer. Movement
                                             // can resume on the next step at the earliest.
                                             enemyStop();
                                             if (hitStopTimer && hitStopTimer->CheckElapd())
                                                 hitStopTimer.reset();
                                         });
    // 998 attack cool-down
    updateFlagAndActionList.emplace_back(
        [this] {
            // While the interval is still running this is false and the list goes on to the move
            // step, so the enemy keeps walking during its cool-down.
            return nowAttackColloderScale() == AttackColliderState::Interval && attackIntervalTimer &&
                   attackIntervalTimer->CheckElapd();
        },
        [this] {
            // Enabling the areas takes up this whole step; the move step is not reached until the
            // next one.
            ChangeAttackCollider(AttackColliderState::Preparation);
            attackIntervalTimer.reset();
        });
    // 999 move
    updateFlagAndActionList.emplace_back([this] { return func_999_Move(); }, [this] { action_999_Move(); });
}

int AbstractEnemy::updateValue() { return MyLibrary::VariableElseIf(updateFlagAndActionList); }

// moveFlag is false while a human is touched, and moveAction is null for pattern 8, which stands
// still.
bool AbstractEnemy::func_999_Move() { return moveFlag && isPlaying() && moveAction != nullptr; }

void AbstractEnemy::action_999_Move() { move(); }

void AbstractEnemy::move() {
    if (!moveAction) return;
    // The pattern only returns a velocity; the body is driven here. The target is looked up anew
    // on each call, so the chase can switch between humans from step to step.
    eng::Vec2 v = moveAction->Move(nowSpeed(), targetHuman(), nowFloor);
    if (auto* body = ParentRigidBody.Get()) body->SetVelocity(v);
    shakeBody(1);
}

// ---- movement patterns ----

void AbstractEnemy::setMoveAction(int movePattern) {
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    eng::Transform* body = bodyAreaRect();
    eng::Vec2 bodySize{};
    // Without a rect the size stays zero, and the patterns below receive that zero.
    if (auto* rect = body ? body->gameObject().rectTransform() : nullptr) bodySize = rect->rect().size();
    std::optional<float> sceneSizeY;
    if (gc) sceneSizeY = gc->SceneSizeY();
    // The integer range leaves out its upper end, so the draw is 0 or 1: an even choice between
    // tracking and random movement. It is made once per call, not per step.
    if (movePattern == 7) movePattern = eng::Random::Range(0, 2) == 0 ? 0 : 4;
    switch (movePattern) {
        case 0:
            // Patterns that need the stage keep the current move when there is none.
            if (gc) moveAction = std::make_unique<MoveTrack>(*gc, bodyCollider.Get(), root);
            break;
        case 1:
            moveAction = std::make_unique<MoveZigzag>();
            break;
        case 2: {
            // Half the height of the body's world bounds: a body 80 high gives 40.
            float tolerance = bodyCollider ? bodyCollider->bounds().size.y * 0.5f : 0;
            moveAction = std::make_unique<MoveVertical>(body, tolerance);
            break;
        }
        case 3:
            moveAction = std::make_unique<MoveRandom>(root, bodySize, sceneSizeY, true, 1000.0f);
            break;
        case 4:
            // Same as pattern 3 but without the last value.
            moveAction = std::make_unique<MoveRandom>(root, bodySize, sceneSizeY, true, std::nullopt);
            break;
        case 5:
            moveAction =
                std::make_unique<MoveRandom>(nullptr, std::nullopt, std::nullopt, false, std::nullopt);
            break;
        case 6:
            // Unlike patterns 3 and 4, the flag is left unset instead of true.
            moveAction = std::make_unique<MoveRandom>(root, bodySize, sceneSizeY, std::nullopt, std::nullopt);
            break;
        case 8:
            // No move object makes the move step's condition false, and the kinematic body is not
            // pushed around by others either.
            moveAction.reset();
            if (auto* rb = ParentRigidBody.Get()) rb->SetIsKinematic(true);
            break;
        case 9:
            // Like pattern 4, but without the scene height.
            moveAction = std::make_unique<MoveRandom>(root, bodySize, std::nullopt, true, std::nullopt);
            break;
        case 10:
            if (gc) moveAction = std::make_unique<MoveEight>(*gc, root);
            break;
        case 11:
            if (gc) moveAction = std::make_unique<MoveEscape>(*gc, root, bodySize, 600.0f);
            break;
        case 12: {
            // The rect size is unscaled, so the half width is brought to world size: a width of
            // 100 at scale 0.5 gives 25. Without a body area the scale counts as 1.
            float scaleX = body ? body->lossyScale().x : 1;
            moveAction = std::make_unique<MoveHorizontal>(root, bodySize.x * 0.5f * scaleX);
            break;
        }
        case 13:
            moveAction = std::make_unique<MoveTrackFool>(body);
            break;
        default:
            break;  // unknown patterns keep the current one
    }
}

// ---- the human to chase ----

eng::Transform* AbstractEnemy::targetHuman() const {
    IStage* gc = gameController.Get();
    if (!gc) return nullptr;
    // A negative distance means that no candidate of that sort has been found yet.
    struct Candidate {
        eng::Transform* t = nullptr;
        float d = -1;
    } clear, wall;
    using L = ConstValue::GameLayer;
    // Floor 2 uses the second floor's layers and any other value the first floor's, so humans and
    // walls of the other floor are not seen by the casts.
    const bool second = nowFloor == 2;
    constexpr auto bit = ConstValue::LayerBit;
    const int humans = second ? bit(L::Player2F) | bit(L::Zadova2F) : bit(L::Player1F) | bit(L::Zadova1F);
    const int walls = second
                          ? bit(L::Wall2F) | bit(L::BGWall2F) | bit(L::HardGimmick2F) | bit(L::HardGimmick2F)
                          : bit(L::Wall1F) | bit(L::BGWall1F) | bit(L::HardGimmick1F);
    const eng::Vec2 from(BodyAreaPos());

    // The walk of the hits nearest first ends at the first human; a wall before it marks the sight as
    // blocked. So the nearest hit of humans and walls tells which, and for a wall the nearest human hit
    // behind it is the one met.
    auto test = [&](eng::Vec2 to, int testedLayer) {
        float d = eng::Vec2::Distance(from, to);
        // Casting is skipped when the human is no nearer than both candidates, since it could
        // replace neither. With clear at 100 and wall at 80, a human at 120 is skipped; one at 90
        // is cast, as it could still become the clear one.
        if (clear.d >= 0 && d >= clear.d && wall.d >= 0 && d >= wall.d) return;
        eng::Vec2 dir = to - from;
        // The ray ends at the tested human, so walls behind it do not matter.
        eng::RaycastHit2D hit = eng::Physics2D::Raycast(from, dir, d, humans | walls);
        if (!hit) return;
        bool behindWall = false;
        if ((walls >> hit.collider->gameObject().layer()) & 1) {
            behindWall = true;
            // Behind a wall only a nearer human than the present wall candidate is of interest,
            // which saves the second cast.
            if (wall.d >= 0 && d >= wall.d) return;
            hit = eng::Physics2D::Raycast(from, dir, d, humans);
            if (!hit) return;
        }
        // The first human met must be on the layer of the one being tested. A follower standing in
        // front of the player therefore does not count as the player.
        if (hit.collider->gameObject().layer() != testedLayer) return;
        // The transform kept is that of the collider hit, while the distance is the one to the
        // tested human.
        eng::Transform* t = &hit.collider->transform();
        if (behindWall)
            wall = {t, d};
        else if (clear.d < 0 || d < clear.d)
            clear = {t, d};
    };
    // A stage without followers gives an empty list and takes the short path below.
    const std::vector<eng::Transform*> followers =
        gc->Followers() ? gc->Followers()->ZadovaBodyAreaList() : std::vector<eng::Transform*>{};
    eng::Transform* playerBody = gc->PlayerBodyAreaRect();
    const int playerLayer = static_cast<int>(second ? L::Player2F : L::Player1F);
    if (followers.empty()) {
        // Only the player to choose: in sight or behind a wall the line meets the player, and the player's
        // body stands on the enemy's floor exactly when its layer is the floor's; no cast can change that.
        if (playerBody && playerBody->gameObject().layer() == playerLayer) return playerBody;
        return gc->PlayerRect.Get();
    }
    const int followerLayer = static_cast<int>(second ? L::Zadova2F : L::Zadova1F);
    // Followers are tested before the player, and a candidate is replaced only by a nearer one, so
    // a follower wins at equal distance.
    for (eng::Transform* follower : followers)
        if (follower) test(eng::Vec2(follower->position()), followerLayer);
    if (playerBody) test(eng::Vec2(playerBody->position()), playerLayer);
    // Clear sight outranks distance: a human in sight at 300 is chosen over one behind a wall at
    // 50.
    if (clear.d > 0) return clear.t;
    if (wall.d > 0) return wall.t;
    return gc->PlayerRect.Get();
}

// ---- shake, dance, pitfall ----

void AbstractEnemy::shakeBody(float magnification) {
    eng::Image* base = ThisImageBase.Get();
    // The interval is a divisor below, so zero switches the sway off.
    if (!base || ShakeInterval == 0) return;
    eng::Transform& t = base->transform();
    // The full swing of twice MaxRotation is spread over ShakeInterval frames. With 10 and 10 that
    // is 2 degrees per frame, multiplied by the frames that one decision step covers, and at least
    // by one.
    float step = MaxRotation * 2 / ShakeInterval *
                 static_cast<float>(std::max(1, ConstValue::EXECUTE_PAR_FRAME())) *
                 static_cast<float>(leftRotationFlag) * magnification;
    eng::Vec3 e = t.localEulerAngles();
    e.z = MyMath::CorrectionAngle(e.z + step);
    t.SetLocalEulerAngles(e);
    float a = e.z;
    // Angles below zero show up as values near 360. With a maximum of 10, the swing turns back
    // between 10 and 180 one way and between 180 and 350 the other. Without the bound at 180, an
    // angle of 352 on its way up would count as past 10 and reverse at once.
    if (leftRotationFlag == 1) {
        if (a >= MaxRotation && a <= 180) leftRotationFlag = -1;
    } else if (a <= 360 - MaxRotation && a >= 180) {
        leftRotationFlag = 1;
    }
}

bool AbstractEnemy::isRadio() const {
    IStage* gc = gameController.Get();
    return gc && gc->Weapons() && gc->Weapons()->IsRadio();
}

bool AbstractEnemy::func_2_UseRadio() { return isRadio(); }

void AbstractEnemy::action_2_UseRadio() {
    enemyStop();
    if (auto* base = ThisImageBase.Get()) base->transform().SetLocalEulerAngles({});
    // This block runs only on the first step of a dance, so the timers are paused once and not
    // again on every step.
    if (!beforeDance) {
        ChangeAttackCollider(AttackColliderState::Preparation, AttackColliderState::Radio);
        if (auto* i = ThisImage.Get()) i->color = eng::Color::white();
        pauseTimerRadio();
    }
    // Left set when the radio stops, this is what lets the next entry of the list end the dance.
    beforeDance = true;
    if (!danceTimer) {
        danceTimer.emplace(DANCE_TIME);
        // The dance pictures are loaded only when the timer is created, not on every beat.
        changeSprite("/DanceAnimation", "/DanceAnimation_base");
    }
    if (danceTimer->CheckElapd())
        if (auto* base = ThisImageBase.Get()) {
            // Each beat mirrors the colour picture by flipping the sign of its x scale, from 1 to
            // -1 and back.
            eng::Vec3 s = base->transform().localScale();
            base->transform().SetLocalScale({-s.x, s.y, s.z});
        }
}

void AbstractEnemy::faceImages(float x) {
    eng::Image* base = ThisImageBase.Get();
    if (!base) return;
    eng::Vec3 s = base->transform().localScale();
    if (s.x != x) base->transform().SetLocalScale({x, s.y, s.z});
    // The other picture takes its y and z scale from the colour picture, so the two keep matching.
    // Without a colour picture neither is turned.
    if (auto* line = ThisImage.Get()) line->transform().SetLocalScale({x, s.y, s.z});
}

void AbstractEnemy::action_3_BeforeDance() {
    // Clearing the flag ends this entry's condition, so the clean-up runs once per dance.
    beforeDance = false;
    // With the timer gone, the next dance loads its pictures again.
    danceTimer.reset();
    changeSprite("/default", "/default_base");
    if (auto* base = ThisImageBase.Get()) {
        eng::Vec3 s = base->transform().localScale();
        // The dance may have stopped on a mirrored beat; the absolute value turns -1 back into 1,
        // so the picture faces left until something turns it again.
        base->transform().SetLocalScale({std::fabs(s.x), s.y, s.z});
    }
    if (!attackIntervalTimer)
        ChangeAttackCollider(AttackColliderState::Radio, AttackColliderState::Preparation);
    // This pairs with the pause made on the first step of the dance.
    restartTimerRadio();
}

void AbstractEnemy::action_4_Pitfalls() {
    // This entry ranks above hit stop and movement, so neither is run while the pitfall holds the
    // enemy.
    enemyStop();
    if (pitfallsTimer && pitfallsTimer->CheckElapd()) pitfallsTimer.reset();
}
