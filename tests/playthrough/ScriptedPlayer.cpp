#include "tests/playthrough/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "core/ConstValue.h"
#include "enemies/AbstractEnemy.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Toggle.h"
#include "gimmicks/PopItem.h"
#include "play/GameController.h"
#include "play/TouchController.h"
#include "player/GimmickCharacter.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "player/WeaponHud.h"
#include "player/WeaponManager.h"
#include "player/weapons/Weapon.h"
#include "screens/QuarterCircleButton.h"
#include "stage/IGimmick.h"
#include "stage/WeaponTypes.h"
#include "tests/playthrough/ScreenPoint.h"

namespace playthrough {
namespace {

using Layer = ConstValue::GameLayer;
constexpr auto bit = ConstValue::LayerBit;

constexpr int kReplanFrames = 6;
/// Taps on the weapon HUD (the menu button, then an entry) are this many frames apart.
constexpr int kHudTapFrames = 8;
constexpr int kGimmickFrames = 15;
/// Taps on one gimmick are this many frames apart.
constexpr int kTapAgainFrames = 60;
/// Followers and gimmicks are tapped from this close (canvas units; the game accepts 300).
constexpr float kTapReach = 220;
/// Items lying this near are fetched on the way.
constexpr float kItemReach = 260;
/// A player that moved less than this in kStuckFrames is stuck.
constexpr float kStuckDistance = 12;
constexpr int kStuckFrames = 45;
constexpr int kUnstickFrames = 18;
/// In a boss stage the player keeps about this far from the nearest enemy.
constexpr float kBossDistance = 380;
/// Circling the boss turns the other way when the way ahead comes this near a wall or the screen's edge.
constexpr float kBossEdgeRoom = 90;
/// A boss's shot this near and coming at the player is stepped away from.
constexpr float kDodgeDistance = 320;
/// A bomb ready: the player closes in on the boss to this distance and throws it (walking toward the boss,
/// the throw goes its way; the boss walks into the blast while the fuse burns, the player backs off).
constexpr float kBombThrowDistance = 230;
/// Bombs are thrown only above this share of the hit points (and two of the hardest blows so far).
constexpr float kBombShare = 0.6f;
/// A homing shot is stepped away from only this near (farther off it turns after the player).
constexpr float kHomingDodgeDistance = 170;
/// A way chosen to step off a shot's line is kept this long for that shot.
constexpr int kDodgeFrames = 12;
/// Below this share of its hit points the player drinks a potion in a boss stage.
constexpr float kDrinkShare = 0.55f;
/// An enemy nearer than this is backed away from; one nearer than kHoldDistance is waited for where the
/// player stands while the automatic attack strikes, for at most kHoldFrames in a row.
constexpr float kBackOffDistance = 150;
constexpr float kHoldDistance = 330;
constexpr int kHoldFrames = 30 * 4;
constexpr int kChargeFrames = 30 * 3;
/// Getting no higher than kProgressHeight for kNoProgressFrames sends the player on a detour of
/// kDetourFrames.
constexpr float kProgressHeight = 40;
constexpr int kNoProgressFrames = 30 * 10;
constexpr int kDetourFrames = 30 * 3;
/// Lining up with an enemy the weapon has no line to: a point this far from it, walked to for a while.
constexpr float kLineUpDistance = 200;
constexpr int kLineUpFrames = 30 * 2;
/// Routes keep this far from an enemy.
constexpr float kEnemyBerth = 85;
/// A boss's reach is longer: routes in a boss stage keep this far from it.
constexpr float kBossBerth = 170;

int wallsOf(int floor) {
    return floor == 2 ? bit(Layer::Wall2F) | bit(Layer::SideWall2F) | bit(Layer::BGWall2F) |
                            bit(Layer::HardGimmick2F)
                      : bit(Layer::Wall1F) | bit(Layer::SideWall1F) | bit(Layer::BGWall1F) |
                            bit(Layer::HardGimmick1F);
}

eng::Vec2 flat(eng::Vec3 v) { return {v.x, v.y}; }

/// The way from a point straight away from another (down when they meet).
eng::Vec2 awayDirection(eng::Vec2 from, eng::Vec2 danger) {
    const eng::Vec2 away = from - danger;
    return away.magnitude() < 1 ? eng::Vec2{0, -1} : away.normalized();
}

eng::Vec2 positionOf(const AbstractEnemy& e) {
    return flat((e.ParentRigidBody ? e.ParentRigidBody->transform() : e.transform()).position());
}

/// The collider the player walks with (the solid one on its body).
eng::Collider2D* feetOf(GameController& gc) {
    if (!gc.PlayerRect) return nullptr;
    for (auto* c : gc.PlayerRect->gameObject().GetComponents<eng::Collider2D>())
        if (!c->isTrigger()) return c;
    return nullptr;
}

bool isStatic(const eng::Collider2D& c) {
    const eng::Rigidbody2D* body = c.attachedRigidbody();
    return !body || body->bodyType() != eng::RigidbodyType2D::Dynamic;
}

}  // namespace

void ScriptedPlayer::Step(GameController& gc) {
    ++frame_;
    const auto status = gc.NowGameStatus();
    if (status == ConstValue::GameStatus::Stop) tapTextWindow(gc);
    if (!gc.startFlag || status != ConstValue::GameStatus::Playing || !gc.PlayerRect) {
        hand_.Lift();
        return;
    }
    eng::Collider2D* feet = feetOf(gc);
    const eng::Vec2 player = feet ? feet->bounds().center : flat(gc.PlayerRect->position());
    if (gc.IsBossStage() && drinkWhenHurt(gc)) {
    } else if (gc.IsBossStage() && throwBomb(gc, player)) {
    } else if (!keepArmed(gc)) {
        keepAutoAttackOn(gc);
    }
    if (frame_ % kGimmickFrames == 0) tapGimmicksInReach(player);

    TouchController* touch = TouchController::Of(gc);
    if (!touch || !touch->ControllerRect) return;
    const eng::Vec2 stick = flat(touch->ControllerRect->position());

    const float height = gc.PlayerRect->localPosition().y;
    // In a boss stage the progress is the hit points taken off the enemies: none for a while (the line
    // to the boss blocked where it stands) and it goes somewhere else to strike from.
    float enemyHp = 0;
    if (gc.IsBossStage())
        for (const auto& handle : enemies_)
            if (const AbstractEnemy* e = handle.Get()) enemyHp += e->Hp();
    if (gc.IsBossStage() && enemyHp < lowestEnemyHp_) {
        lowestEnemyHp_ = enemyHp;
        lastProgress_ = frame_;
    } else if (gc.IsBossStage() && frame_ - lastProgress_ > kNoProgressFrames) {
        lastProgress_ = frame_;
        exploreTarget_ = randomFreePlace();
        exploreUntil_ = frame_ + kDetourFrames;
        grid_.cols = 0;
        ++detours_;
    }
    if (height > bestHeight_ + kProgressHeight) {
        bestHeight_ = height;
        lastProgress_ = frame_;
    } else if (frame_ - lastProgress_ > kNoProgressFrames && !gc.IsBossStage()) {
        lastProgress_ = frame_;
        exploreTarget_ = randomFreePlace();
        exploreUntil_ = frame_ + kDetourFrames;
        grid_.cols = 0;  // plan again now
        ++detours_;
    }
    if (frame_ - lastCheckFrame_ >= kStuckFrames) {
        const bool moved = eng::Vec2::Distance(player, lastCheckPos_) >= kStuckDistance;
        if (!moved && hand_.Steering() && frame_ >= unstickUntil_) {
            std::uniform_real_distribution<float> angle(0, 2 * eng::kPi);
            const float a = angle(random_);
            unstickDirection_ = {std::cos(a), std::sin(a)};
            unstickUntil_ = frame_ + kUnstickFrames;
            ++unsticks_;
            // The finger lifted, to be put down afresh: a stick that took no move of it for a while (its
            // touch gone elsewhere) stirs again.
            hand_.Lift();
        }
        lastCheckPos_ = player;
        lastCheckFrame_ = frame_;
    }
    if (frame_ < unstickUntil_) {
        hand_.Steer(stick, unstickDirection_);
        return;
    }
    if (frame_ % kReplanFrames == 0 || grid_.cols == 0) plan(gc, player);
    // A shot coming at the player is seen each frame, not only at the plan.
    if (gc.IsBossStage() && grid_.cols > 0)
        if (const std::optional<eng::Vec2> dodge = dodgeShots(player)) {
            hand_.Steer(stick, *dodge - player);
            return;
        }
    auto* weapons = dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    const Weapon* automatic = weapons ? weapons->AutoWeapon() : nullptr;
    const bool shooting = automatic && automatic->weapon &&
                          automatic->weapon->Type == WeaponEntity::TypePattern::ShootingWeapon;
    const bool charging = frame_ < chargeUntil_ || frame_ < exploreUntil_;
    // A boss is not waited for where the player stands: it is circled at a distance (the plan's goal),
    // the automatic attack striking on the way.
    const bool waits = shooting && !charging && !gc.IsBossStage();
    if (auto enemy = waits ? nearestEnemy(player) : std::nullopt) {
        const float distance = eng::Vec2::Distance(*enemy, player);
        if (distance < kBackOffDistance) {
            hand_.Steer(stick, awayFrom(player, *enemy));
            ++holdFrames_;
        } else if (eng::Toggle* toggle = gc.AutoAttackButton.Get(); distance < kHoldDistance && toggle &&
                                                                    toggle->isOn() && gc.EnemyMgr &&
                                                                    gc.EnemyMgr->IsTargetEnemy()) {
            ++holdFrames_;  // the weapon has a line to strike along: wait for it
            hand_.Lift();
        } else if (distance < kHoldDistance && frame_ >= exploreUntil_) {
            // Near, but nothing to strike along: step to where the line is open.
            exploreTarget_ = lineUpWith(*enemy, player);
            exploreUntil_ = frame_ + kLineUpFrames;
            holdFrames_ = 0;
        } else {
            holdFrames_ = 0;
        }
        if (holdFrames_ >= kHoldFrames) {  // waiting strikes nothing here: walk on through
            holdFrames_ = 0;
            chargeUntil_ = frame_ + kChargeFrames;
        }
        if (holdFrames_ > 0) return;
    } else if (!charging) {
        holdFrames_ = 0;
    }
    if (auto waypoint = nextWaypoint(player)) {
        hand_.Steer(stick, *waypoint - player);
    } else {
        hand_.Lift();
    }
}

void ScriptedPlayer::keepAutoAttackOn(GameController& gc) {
    eng::Toggle* toggle = gc.AutoAttackButton.Get();
    if (!Offered(toggle) || toggle->isOn() || hand_.Tapping() || frame_ - lastAutoTap_ < 30) return;
    hand_.Tap(CentreOf(toggle->gameObject()));
    lastAutoTap_ = frame_;
}

// The menu entry a weapon's picture sits on (the entries are laid out again at each change of weapon).
eng::RectTransform* ScriptedPlayer::entryOf(WeaponHud& hud, const Weapon& weapon) {
    const auto& entries = hud.SelectWeaponButtonArray;
    if (weapon.SelectIndex < 0 || weapon.SelectIndex >= static_cast<int>(entries.size())) return nullptr;
    return entries[static_cast<size_t>(weapon.SelectIndex)].Get();
}

// One tap toward an entry of the weapon HUD's panel: the menu button while the panel shows another list
// (it goes from the weapons, state 1, to the potions, state 2), else the entry's button.
void ScriptedPlayer::tapHudEntry(WeaponHud& hud, int panelState, eng::RectTransform* entry) {
    if (hud.ChangeWeaponPanelState() != panelState) {
        if (Offered(hud.ChangeWeaponMenuButton.Get()))
            hand_.Tap(CentreOf(hud.ChangeWeaponMenuButton->gameObject()));
    } else if (entry && entry->childCount() > 1) {
        hand_.Tap(CentreOf(entry->GetChild(1)->gameObject()));
    }
    lastWeaponTap_ = frame_;
}

bool ScriptedPlayer::keepArmed(GameController& gc) {
    auto* weapons = dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    if (!hud_) hud_ = eng::Handle<WeaponHud>(eng::GameObject::FindObjectOfType<WeaponHud>());
    WeaponHud* hud = hud_.Get();
    if (!weapons || !hud) return false;
    const Weapon* selected = weapons->SelectedWeapon();
    if (selected && selected->IsAttack() && !selected->IsEmpty()) return false;
    if (hand_.Tapping() || frame_ - lastWeaponTap_ < kHudTapFrames) return true;
    for (const auto& slot : weapons->EquipWeapon) {
        const Weapon* w = slot.get();
        if (!w || w == selected || !w->IsAttack() || w->IsEmpty() || !w->Interactable()) continue;
        tapHudEntry(*hud, 1, entryOf(*hud, *w));
        return true;
    }
    return false;  // nothing else to strike with
}

bool ScriptedPlayer::drinkWhenHurt(GameController& gc) {
    auto* weapons = dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    WeaponHud* hud = hud_.Get();
    const Player* body = gc.PlayerData;
    if (!weapons || !hud || !body) return false;
    // The hardest blow taken so far is what the next one may cost.
    if (lastHitPoints_ >= 0 && body->NowHp < lastHitPoints_)
        biggestHit_ = std::max(biggestHit_, lastHitPoints_ - body->NowHp);
    lastHitPoints_ = body->NowHp;
    if (body->NowHp > std::max(static_cast<float>(body->MaxHp()) * kDrinkShare, biggestHit_ * 1.5f))
        return false;
    for (size_t i = 0; i < weapons->EquipPortion.size() && i < hud->UsePortionButtonArray.size(); ++i) {
        const Weapon* w = weapons->EquipPortion[i].get();
        if (!w || w->IsEmpty() || !w->Interactable()) continue;
        if (hand_.Tapping() || frame_ - lastWeaponTap_ < kHudTapFrames) return true;
        tapHudEntry(*hud, 2, hud->UsePortionButtonArray[i].Get());
        return true;
    }
    return false;
}

/// A point of a circular weapon button that takes a tap (its centre may sit in a corner of its rectangle).
static std::optional<eng::Vec2> pointOnButton(QuarterCircleButton& button) {
    const eng::Vec2 centre = ScreenCentreOf(button);
    for (float r : {60.0f, 100.0f, 140.0f, 180.0f, 220.0f})
        for (int i = 0; i < 16; ++i) {
            const float a = 2 * eng::kPi * static_cast<float>(i) / 16;
            const eng::Vec2 at = centre + eng::Vec2{std::cos(a), std::sin(a)} * r;
            if (button.IsRaycastLocationValid(at)) return at;
        }
    return std::nullopt;
}

bool ScriptedPlayer::throwBomb(GameController& gc, eng::Vec2 player) {
    auto* weapons = dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    WeaponHud* hud = hud_.Get();
    bombRun_ = false;
    if (!weapons || !hud) return false;
    const Weapon* ready = nullptr;
    for (const auto& slot : weapons->EquipWeapon)
        if (slot && slot->Type() == WeaponType::Bomb && slot->Interactable()) ready = slot.get();
    const std::optional<eng::Vec2> enemy = nearestEnemy(player);
    // Closing in costs a blow now and then: only in good health (a hurt player drinks first).
    const Player* body = gc.PlayerData;
    const bool healthy =
        body && body->NowHp > std::max(static_cast<float>(body->MaxHp()) * kBombShare, biggestHit_ * 2);
    if (!ready || !enemy || (!healthy && weapons->SelectedWeapon() != ready)) return false;
    bombRun_ = true;  // the plan walks toward the boss
    if (hand_.Tapping() || frame_ - lastWeaponTap_ < kHudTapFrames) return true;
    if (weapons->SelectedWeapon() != ready) {
        // Taken in hand on the way (the automatic attack pauses meanwhile).
        if (eng::Vec2::Distance(*enemy, player) < kBombThrowDistance * 1.6f)
            tapHudEntry(*hud, 1, entryOf(*hud, *ready));
        return true;
    }
    if (eng::Vec2::Distance(*enemy, player) > kBombThrowDistance) return true;
    QuarterCircleButton* button = hud->SelectWeaponButton.Get();
    if (const auto at = button && Offered(button) ? pointOnButton(*button) : std::nullopt) {
        hand_.Tap(*at);
        lastWeaponTap_ = frame_;
        ++bombs_;
    }
    return true;
}

void ScriptedPlayer::tapTextWindow(GameController& gc) {
    eng::Animator* window = gc.displayTextAnime.Get();
    if (!window || !gc.IsTextWindowOpen() || hand_.Tapping() || frame_ - lastTextTap_ < 15) return;
    hand_.Tap(CentreOf(window->gameObject()));
    lastTextTap_ = frame_;
}

void ScriptedPlayer::tapGimmicksInReach(eng::Vec2 player) {
    if (hand_.Tapping()) return;
    // A zombie not yet awake is not aimed at by the automatic attack: a tap strikes it with the weapon in
    // hand.
    for (const auto& handle : enemies_) {
        const AbstractEnemy* e = handle.Get();
        if (!e || e->Hp() <= 0 || e->IsActive() || !e->TouchArea ||
            !e->TouchArea->gameObject().activeInHierarchy())
            continue;
        if (eng::Vec2::Distance(positionOf(*e), player) > kTapReach) continue;
        hand_.Tap(CentreOf(*e->TouchArea));
        ++enemyTaps_;
        return;
    }
    for (IGimmick* gimmick : eng::GameObject::FindObjectsOfType<IGimmick>()) {
        auto* component = dynamic_cast<eng::Component*>(gimmick);
        if (!component || !component->gameObject().activeInHierarchy()) continue;
        auto last = tapped_.find(gimmick);
        if (last != tapped_.end() && frame_ - last->second < kTapAgainFrames) continue;
        eng::Collider2D* target = nullptr;
        if (auto* character = dynamic_cast<GimmickCharacter*>(gimmick)) {
            if (character->nowState != GimmickCharacter::GimmickCharaState::BeforeSwitch) continue;
            target = character->touchArea.Get();
        } else {
            for (auto* c : component->gameObject().GetComponentsInChildren<eng::Collider2D>())
                if (ConstValue::IsGimmickLayer(c->gameObject().layer()) && c->enabled()) {
                    target = c;
                    break;
                }
        }
        if (!target || !target->enabled() || !target->gameObject().activeInHierarchy()) continue;
        const eng::Vec2 at = flat(target->transform().position());
        if (eng::Vec2::Distance(at, player) > kTapReach) continue;
        hand_.Tap(CentreOf(*target));
        tapped_[gimmick] = frame_;
        ++gimmickTaps_;
        return;  // one tap at a time
    }
}

std::optional<eng::Vec2> ScriptedPlayer::errand(eng::Vec2 player) const {
    std::optional<eng::Vec2> best;
    float bestDistance = 1e9f;
    auto consider = [&](eng::Vec2 at, float reach) {
        const float d = eng::Vec2::Distance(at, player);
        if (d < reach && d < bestDistance && at.x > grid_.origin.x && at.y > grid_.origin.y &&
            at.x < grid_.origin.x + grid_.cols * grid_.cell &&
            at.y < grid_.origin.y + grid_.rows * grid_.cell) {
            best = at;
            bestDistance = d;
        }
    };
    for (GimmickCharacter* c : eng::GameObject::FindObjectsOfType<GimmickCharacter>())
        if (c->nowState == GimmickCharacter::GimmickCharaState::BeforeSwitch && c->touchArea)
            consider(flat(c->touchArea->transform().position()), 1e8f);
    if (best && bestDistance < kTapReach * 0.6f) best.reset();  // near enough to tap: go on
    if (!best)
        for (PopItem* item : eng::GameObject::FindObjectsOfType<PopItem>())
            if (!item->isExecute) consider(flat(item->transform().position()), kItemReach);
    return best;
}

std::optional<eng::Vec2> ScriptedPlayer::bossStageGoal(eng::Vec2 player) {
    const std::optional<eng::Vec2> nearest = nearestEnemy(player);
    // No boss out yet (4-0's cocoon brings it out when tapped): walk to the gimmick to tap.
    if (!nearest) return gimmickToReach(player);
    // A bomb ready: in close to throw it.
    if (bombRun_ && eng::Vec2::Distance(*nearest, player) > kBombThrowDistance * 0.8f)
        return *nearest + awayDirection(player, *nearest) * (kBombThrowDistance * 0.75f);
    // Keep the distance: circle around the enemy, backing off when too near, the way round that stays
    // clear of walls and the screen's edges (a player cornered there is hit again and again).
    const float distance = eng::Vec2::Distance(*nearest, player);
    const eng::Vec2 away = awayDirection(player, *nearest);
    const eng::Vec2 side{-away.y, away.x};
    const float push = distance < kBossDistance ? 1.0f : -0.5f;
    // Near, it runs (mostly away, a little round); far, it closes in slowly, going round.
    const float round = distance < kBossDistance ? 0.4f : 0.8f;
    auto goalFor = [&](float sign) { return player + (away * push + side * (round * sign)) * 100.0f; };
    auto room = [&](eng::Vec2 p) {
        const eng::Vec2 lo = grid_.origin;
        const eng::Vec2 hi = lo + eng::Vec2{grid_.cols * grid_.cell, grid_.rows * grid_.cell};
        const float edge = std::min({p.x - lo.x, hi.x - p.x, p.y - lo.y, hi.y - p.y});
        return clearLine(player, p) ? edge : edge - 1000;
    };
    if (room(goalFor(circleSign_)) < kBossEdgeRoom &&
        room(goalFor(-circleSign_)) > room(goalFor(circleSign_)))
        circleSign_ = -circleSign_;
    eng::Vec2 goal = goalFor(circleSign_);
    if (room(goal) < kBossEdgeRoom && distance < kBossDistance) {
        // Cornered both ways: out toward the middle of the screen, round the enemy.
        goal = grid_.origin + eng::Vec2{grid_.cols * grid_.cell, grid_.rows * grid_.cell} * 0.5f;
    }
    return goal;
}

std::optional<eng::Vec2> ScriptedPlayer::dodgeShots(eng::Vec2 player) {
    // The nearest shot coming at the player (a homing one only when it is close: it turns after a player who
    // steps aside early).
    const EnemyThrowItem* threat = nullptr;
    eng::Vec2 at, v;
    float nearest = 1e9f;
    for (EnemyThrowItem* shot : eng::GameObject::FindObjectsOfType<EnemyThrowItem>()) {
        const eng::Rigidbody2D* body = shot->Rigid.Get();
        if (!body || !shot->gameObject().activeInHierarchy()) continue;
        const eng::Vec2 p = flat(body->transform().position());
        const eng::Vec2 velocity = body->velocity();
        const eng::Vec2 to = player - p;
        const float reach =
            shot->_ItemType == EnemyThrowItem::ItemType::Homing ? kHomingDodgeDistance : kDodgeDistance;
        if (to.magnitude() > reach || to.magnitude() > nearest || velocity.magnitude() < 1 ||
            eng::Vec2::Dot(velocity, to) <= 0)
            continue;
        nearest = to.magnitude();
        threat = shot;
        at = p;
        v = velocity;
    }
    if (!threat) {
        dodging_ = nullptr;
        return std::nullopt;
    }
    // The way kept for the same shot a while (turning back and forth across its line is how it hits).
    if (threat == dodging_ && frame_ < dodgeUntil_) return player + dodgeDirection_ * 120.0f;
    // Of sixteen ways open for a few steps, the one that ends farthest off the shot's line, a little away
    // from it.
    const eng::Vec2 dir = v.normalized();
    float best = -1e9f;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * eng::kPi * static_cast<float>(i) / 16;
        const eng::Vec2 d{std::cos(a), std::sin(a)};
        const eng::Vec2 end = player + d * 100.0f;
        if (!clearLine(player, end)) continue;
        const eng::Vec2 rel = end - at;
        const float off = std::fabs(rel.x * dir.y - rel.y * dir.x);
        const float score = off + 0.3f * eng::Vec2::Dot(d, dir) * 100.0f;
        if (score > best) {
            best = score;
            dodgeDirection_ = d;
        }
    }
    if (best < -1e8f) dodgeDirection_ = awayDirection(player, at);
    dodging_ = threat;
    dodgeUntil_ = frame_ + kDodgeFrames;
    return player + dodgeDirection_ * 120.0f;
}

std::optional<eng::Vec2> ScriptedPlayer::gimmickToReach(eng::Vec2 player) const {
    std::optional<eng::Vec2> best;
    float bestDistance = 1e9f;
    for (IGimmick* gimmick : eng::GameObject::FindObjectsOfType<IGimmick>()) {
        auto* component = dynamic_cast<eng::Component*>(gimmick);
        if (!component || !component->gameObject().activeInHierarchy() ||
            dynamic_cast<GimmickCharacter*>(gimmick))
            continue;
        const eng::Vec2 at = flat(component->transform().position());
        const float d = eng::Vec2::Distance(at, player);
        if (d < bestDistance) {
            bestDistance = d;
            // Stop short of it, below: the tap reaches from there.
            best = at + eng::Vec2{0, -kTapReach * 0.6f};
        }
    }
    return best;
}

std::optional<eng::Vec2> ScriptedPlayer::nearestEnemy(eng::Vec2 player) const {
    std::optional<eng::Vec2> nearest;
    float best = 1e9f;
    for (const auto& handle : enemies_) {
        const AbstractEnemy* e = handle.Get();
        if (!e || e->Hp() <= 0) continue;
        const eng::Vec2 at = positionOf(*e);
        if (at.y < grid_.origin.y || at.y > grid_.origin.y + grid_.rows * grid_.cell)
            continue;  // off the screen
        const float d = eng::Vec2::Distance(at, player);
        if (d < best) {
            best = d;
            nearest = at;
        }
    }
    return nearest;
}

eng::Vec2 ScriptedPlayer::awayFrom(eng::Vec2 player, eng::Vec2 danger) const {
    // Of sixteen ways that are open for a few steps, the one that ends farthest from the danger.
    eng::Vec2 best = awayDirection(player, danger);
    float bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        const float a = 2 * eng::kPi * static_cast<float>(i) / 16;
        const eng::Vec2 d{std::cos(a), std::sin(a)};
        const eng::Vec2 end = player + d * (grid_.cell * 3);
        if (!clearLine(player, end)) continue;
        const float distance = eng::Vec2::Distance(end, danger);
        if (distance > bestDistance) {
            bestDistance = distance;
            best = d;
        }
    }
    return best;
}

void ScriptedPlayer::plan(GameController& gc, eng::Vec2 player) {
    const int floor = gc.PlayerData ? gc.PlayerData->nowFloor() : 1;
    enemies_.clear();
    for (AbstractEnemy* e : eng::GameObject::FindObjectsOfType<AbstractEnemy>())
        if (e->Hp() > 0 && e->NowFloor() == floor) enemies_.emplace_back(e);
    eng::Vec2 body{56, 28};
    if (eng::Collider2D* feet = feetOf(gc)) body = feet->bounds().size;
    body = body + eng::Vec2{8, 8};  // a little room to pass walls
    buildGrid(gc, body);
    // A detour (in a boss stage: the strikes took nothing off for a while) goes before the boss's circling.
    std::optional<eng::Vec2> goal = frame_ < exploreUntil_ ? exploreTarget_
                                    : gc.IsBossStage()     ? bossStageGoal(player)
                                                           : errand(player);
    route_ = route(player, goal);
}

std::optional<eng::Vec2> ScriptedPlayer::nextWaypoint(eng::Vec2 player) {
    // Drop the points already reached, then aim at the farthest one in plain sight.
    while (!route_.empty() && eng::Vec2::Distance(route_.front(), player) < grid_.cell * 0.8f)
        route_.erase(route_.begin());
    if (route_.empty()) return std::nullopt;
    size_t pick = 0;
    for (size_t i = 0; i < std::min<size_t>(route_.size(), 10); ++i)
        if (clearLine(player, route_[i])) pick = i;
    return route_[pick];
}

void ScriptedPlayer::buildGrid(GameController& gc, eng::Vec2 bodySize) {
    eng::Vec2 lo{0, 0}, hi{750, 1334};
    if (auto* rect = gc.CanvasRect.Get())
        if (auto* canvas = rect->gameObject().GetComponent<eng::Canvas>()) {
            lo = flat(canvas->ScreenToWorld({0, 0}));
            hi = flat(canvas->ScreenToWorld({750, 1334}));
        }
    grid_.origin = lo;
    grid_.cols = static_cast<int>((hi.x - lo.x) / grid_.cell);
    grid_.rows = static_cast<int>((hi.y - lo.y) / grid_.cell);
    grid_.blocked.assign(static_cast<size_t>(grid_.cols * grid_.rows), 0);
    const int floor = gc.PlayerData ? gc.PlayerData->nowFloor() : 1;
    const eng::QueryFilter walls(wallsOf(floor), false);
    // Enemies are walked around as well, at a distance their attack does not reach.
    std::vector<eng::Vec2> enemies;
    for (const auto& e : enemies_)
        if (e) enemies.push_back(positionOf(*e));
    // One box query a row finds the walls its cells' boxes can touch (each cell's box lies inside the row's);
    // each cell then asks only those, with the test a box query makes.
    std::vector<eng::Collider2D*> rowWalls;
    for (int r = 0; r < grid_.rows && grid_.cols > 0; ++r) {
        const eng::Vec2 first = grid_.Centre(0, r), last = grid_.Centre(grid_.cols - 1, r);
        rowWalls.clear();
        for (eng::Collider2D* hit : eng::Physics2D::OverlapBoxAll(
                 (first + last) * 0.5f, {last.x - first.x + bodySize.x, bodySize.y}, 0, walls))
            if (!hit->isTrigger() && isStatic(*hit)) rowWalls.push_back(hit);
        for (int c = 0; c < grid_.cols; ++c) {
            const eng::Vec2 centre = grid_.Centre(c, r);
            for (const eng::Vec2& e : enemies)
                if (eng::Vec2::Distance(e, centre) < (gc.IsBossStage() ? kBossBerth : kEnemyBerth))
                    grid_.At(c, r) = 2;
            for (eng::Collider2D* wall : rowWalls)
                if (wall->OverlapBox(centre, bodySize, 0)) {
                    grid_.At(c, r) = 1;
                    break;
                }
        }
    }
}

std::vector<eng::Vec2> ScriptedPlayer::route(eng::Vec2 from, std::optional<eng::Vec2> to) {
    // Around the enemies when that leads on; through them when nothing else does.
    grid_.avoidEnemies = frame_ >= chargeUntil_;
    std::vector<eng::Vec2> points = search(from, to);
    const bool onward = !points.empty() && (to ? eng::Vec2::Distance(points.back(), *to) < grid_.cell * 3
                                               : points.back().y > from.y + grid_.cell * 4);
    if (!onward) {
        grid_.avoidEnemies = false;
        points = search(from, to);
    }
    return points;
}

std::vector<eng::Vec2> ScriptedPlayer::search(eng::Vec2 from, std::optional<eng::Vec2> to) const {
    const Grid& g = grid_;
    auto cellOf = [&](eng::Vec2 p) {
        return std::pair<int, int>{std::clamp(static_cast<int>((p.x - g.origin.x) / g.cell), 0, g.cols - 1),
                                   std::clamp(static_cast<int>((p.y - g.origin.y) / g.cell), 0, g.rows - 1)};
    };
    auto [sc, sr] = cellOf(from);
    if (g.Blocked(sc, sr)) {  // standing against a wall: start from the nearest free cell
        int best = 1 << 30;
        for (int r = std::max(0, sr - 3); r <= std::min(g.rows - 1, sr + 3); ++r)
            for (int c = std::max(0, sc - 3); c <= std::min(g.cols - 1, sc + 3); ++c)
                if (!g.Blocked(c, r) && (c - sc) * (c - sc) + (r - sr) * (r - sr) < best) {
                    best = (c - sc) * (c - sc) + (r - sr) * (r - sr);
                    sc = c, sr = r;
                }
    }
    std::vector<int> previous(static_cast<size_t>(g.cols * g.rows), -2);
    std::deque<int> open{sr * g.cols + sc};
    previous[static_cast<size_t>(open.front())] = -1;
    int goal = open.front();
    int goalScore = -(1 << 30);
    std::optional<std::pair<int, int>> target;
    if (to) target = cellOf(*to);
    while (!open.empty()) {
        const int at = open.front();
        open.pop_front();
        const int c = at % g.cols, r = at / g.cols;
        // Without a target: the highest cell reached first (nearest among the highest).
        const int score = target ? -std::abs(c - target->first) - std::abs(r - target->second) : r;
        if (score > goalScore) {
            goalScore = score;
            goal = at;
        }
        if (target && score == 0) break;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (!dr && !dc) continue;
                const int nc = c + dc, nr = r + dr;
                if (g.Blocked(nc, nr) || (dc && dr && (g.Blocked(c + dc, r) || g.Blocked(c, r + dr))))
                    continue;
                const int next = nr * g.cols + nc;
                if (previous[static_cast<size_t>(next)] != -2) continue;
                previous[static_cast<size_t>(next)] = at;
                open.push_back(next);
            }
    }
    std::vector<eng::Vec2> points;
    for (int at = goal; at >= 0; at = previous[static_cast<size_t>(at)])
        points.push_back(g.Centre(at % g.cols, at / g.cols));
    std::reverse(points.begin(), points.end());
    if (!points.empty()) points.erase(points.begin());  // the cell the player stands in
    if (!target && !points.empty()) {
        // Past the top of the screen: keep going up from the highest cell.
        const eng::Vec2 top = points.back();
        points.push_back({top.x, top.y + g.cell * 4});
    }
    return points;
}

std::optional<eng::Vec2> ScriptedPlayer::lineUpWith(eng::Vec2 enemy, eng::Vec2 player) const {
    std::optional<eng::Vec2> best;
    float bestDistance = 1e9f;
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * eng::kPi * static_cast<float>(i) / 8;
        const eng::Vec2 at = enemy + eng::Vec2{std::cos(a), std::sin(a)} * kLineUpDistance;
        const auto [c, r] = grid_.CellAt(at);
        if (grid_.Wall(c, r) || !clearLine(at, enemy)) continue;
        const float d = eng::Vec2::Distance(at, player);
        if (d < bestDistance) {
            bestDistance = d;
            best = at;
        }
    }
    return best;
}

std::optional<eng::Vec2> ScriptedPlayer::randomFreePlace() {
    if (grid_.cols == 0) return std::nullopt;
    std::uniform_int_distribution<int> col(0, grid_.cols - 1), row(0, grid_.rows - 1);
    for (int tries = 0; tries < 200; ++tries) {
        const int c = col(random_), r = row(random_);
        if (!grid_.Blocked(c, r)) return grid_.Centre(c, r);
    }
    return std::nullopt;
}

bool ScriptedPlayer::clearLine(eng::Vec2 a, eng::Vec2 b) const {
    const float length = eng::Vec2::Distance(a, b);
    const int steps = std::max(1, static_cast<int>(length / (grid_.cell * 0.5f)));
    for (int i = 1; i <= steps; ++i) {
        const auto [c, r] = grid_.CellAt(a + (b - a) * (static_cast<float>(i) / steps));
        if (r >= grid_.rows) return true;  // above the screen
        if (grid_.Blocked(c, r)) return false;
    }
    return true;
}

}  // namespace playthrough
