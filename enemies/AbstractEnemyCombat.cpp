// The enemy base: attack-area states, hit intake, damage to humans, death, drops and sounds.
#include <algorithm>

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "enemies/AbstractEnemy.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "player/Character.h"
#include "player/Player.h"
#include "player/weapons/IWeaponHit.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

using GS = ConstValue::GameStatus;
using L = ConstValue::GameLayer;

namespace {
bool isPlayerLayer(int layer) { return layer == 8 || layer == 11; }
}  // namespace

// ---- attack-area states ----

void AbstractEnemy::ChangeAttackCollider(AttackColliderState next) {
    // The state is stored even for a dead enemy, but its areas then stay off whatever state is
    // asked for.
    attackColliderState = next;
    // Only a ready area has a size to touch with. The areas are switched on and off instead of being scaled,
    // so a human already inside is not announced again by a scale change.
    const bool on = next == AttackColliderState::Preparation && nowState != state::dead;
    // Areas already in the wanted state are left untouched, so repeating a state does not toggle
    // their colliders.
    for (auto& a : AttackColliderList)
        if (auto* c = a.Get(); c && c->enabled() != on) c->SetEnabled(on);
}

// The expected state guards changes that compete with each other. For example, a dance asks for
// Preparation to Radio; an enemy in Interval refuses it, so the cool-down step still finds its
// state afterwards.
bool AbstractEnemy::ChangeAttackCollider(AttackColliderState before, AttackColliderState next) {
    if (attackColliderState != before) return false;
    ChangeAttackCollider(next);
    return true;
}

// The interval counts from the start of the attack, not its end, and a timer still running is
// replaced by a full new one. The cool-down step of the decision list reads it only once the state
// is Interval.
void AbstractEnemy::beginAttack() {
    if (auto* base = ThisImageBase.Get()) base->transform().SetLocalEulerAngles({});
    attackIntervalTimer.emplace(static_cast<float>(enemyData.AttackInterval));
}

void AbstractEnemy::endWindUp() {
    if (auto* i = ThisImage.Get()) i->color = {1, 1, 0, 1};
    // The hit stop is dropped only together with a running shake. Left in place, it would keep the
    // decision list in its hit-stop step, which halts the enemy. Without a shake the timer is not
    // touched.
    if (eng::Transform* root = parent();
        root && eng::Tween::Count(&root->gameObject(), eng::TweenType::Shake) > 0) {
        eng::Tween::Stop(&root->gameObject(), eng::TweenType::Shake);
        hitStopTimer.reset();
    }
}

// ---- hit intake ----

void AbstractEnemy::HitTriggerAction(eng::GameObject& obj) {
    IStage* gc = gameController.Get();
    // Touches count only during play, and a dead enemy takes no more of them while it waits for
    // removal.
    if (!gc || gc->NowGameStatus() != GS::Playing || nowState == state::dead) return;
    const int layer = obj.layer();
    if (isPlayerLayer(layer)) {
        Player* player = gc->PlayerData;
        if (player && player->StarItemFlag && !popData.BossFlag) {
            size_t dead = static_cast<size_t>(SeIndex::Dead);
            // The clip is swapped before the death starts, because the death routine plays
            // whatever clip the Dead source then holds.
            if (gc->IsCarObjActive() && gc->Enemies() && dead < SeList.size())
                if (auto* s = SeList[dead].Get())
                    s->clip = gc->Enemies()->GetSe(static_cast<int>(SeIndex::HitCar));
            // Damage equal to the remaining hit points always takes the death branch of hpCheck,
            // and 0 credits the player. Bosses never get here and go on to the checks below.
            hpCheck(hp, 0);
            return;
        }
    }
    if (ConstValue::IsHumanLayer(layer)) {
        // Clearing the flag makes the move step's condition false, so the enemy stands still until
        // HitTriggerExitAction sets it again.
        moveFlag = false;
        enemyStop();
        return;
    }
    if (layer != static_cast<int>(L::Weapon)) return;
    // The collider that touched may sit below the weapon's own object, so the weapon component is
    // looked up on the parent tagged "Script".
    eng::GameObject* script = MyLibrary::SelectParentByTag(obj, "Script");
    IWeaponHit* weapon = script ? script->GetComponent<IWeaponHit>() : nullptr;
    if (!weapon) return;
    // These stay empty except for the kinds that fill them below: bullets pass a position and a
    // height, lasers and chainsaws the enemy's root.
    std::optional<eng::Vec3> dropPos;
    std::optional<float> hight;
    eng::Transform* targetParent = nullptr;
    switch (weapon->HitType()) {
        case HitWeaponType::Bullet:
            dropPos = LocalPos();
            if (!HitColliderList.empty() && HitColliderList[0]) hight = HitColliderList[0]->radius();
            break;
        case HitWeaponType::Hammer:
            // One swing can touch several hit areas or touch again. The use count lets it through
            // once, and the return comes before the weapon's Hit is called. The record is kept
            // under Bat.
            if (!checkWeaponHit(WeaponType::Bat, weapon->AttackChara(), weapon->UseCount())) return;
            break;
        case HitWeaponType::Explosion:
            // Other weapon types that report an explosion are ignored. Bombs and mines keep
            // separate records, so equal use counts of the two do not block each other.
            if (weapon->Type() != WeaponType::Bomb && weapon->Type() != WeaponType::Mine) return;
            if (!checkWeaponHit(weapon->Type(), weapon->AttackChara(), weapon->UseCount())) return;
            break;
        case HitWeaponType::Laser:
        case HitWeaponType::Chainsow:
            // No use is recorded here, so the same weapon use can do damage at every touch that is
            // reported.
            targetParent = parent();
            break;
        default:
            return;
    }
    // The weapon works out the damage from the current hit points and the row's hardness. A result
    // below 1 changes nothing: no gauge, no sound, no hit stop.
    int damage = weapon->Hit(hp, enemyData.Hardness, dropPos, hight, targetParent);
    if (damage >= 1) hpCheck(static_cast<float>(damage), weapon->AttackChara());
}

bool AbstractEnemy::checkWeaponHit(WeaponType type, int attackChara, long nowHitCount) {
    // Missing entries are created on first access. Uses are kept per weapon type and attacker:
    // with attacker 0 and count 5, the first call returns true and the second false, while
    // attacker 1 with count 5 is new again. The list grows as long as the enemy exists.
    auto& uses = hitWeaponList[type][attackChara];
    if (std::find(uses.begin(), uses.end(), nowHitCount) != uses.end()) return false;
    uses.push_back(nowHitCount);
    return true;
}

void AbstractEnemy::hpCheck(float damage, int attackChara) {
    if (!bossGuageFlag) onShowHpGuage(true);
    // Damage equal to the hit points kills: with 30 left, 29 leaves 1 and 30 goes to the death
    // branch.
    if (damage < hp) {
        hp -= damage;
        addHpGuage(-damage);
        sePlay(SeIndex::Hit);
        if (!HitEffectList.empty()) {
            if (auto* a = HitEffectList[static_cast<size_t>(hitEffectIndex)].Get()) a->Play("HitEffect");
            // The effects are used in turn so that quick hits can overlap: with three of them the
            // index runs 0, 1, 2, 0.
            hitEffectIndex = (hitEffectIndex + 1) % static_cast<int>(HitEffectList.size());
        }
        if (shouldShake && enemyData.Hp > 0) {
            // The stop is the row's maximum scaled by the share of full hit points lost: a maximum
            // of 400 ms and 25 damage out of 100 give 100 ms. A new hit replaces the running timer
            // instead of adding to it. The check above also keeps the division from meeting zero.
            float ms = static_cast<float>(enemyData.HitStopMaxTime) * damage / enemyData.Hp;
            hitStopTimer.emplace(ms);
            eng::Transform* root = parent();
            if (root) {
                // A second hit during a shake starts again from the summed damage.
                if (eng::Tween::Count(&root->gameObject(), eng::TweenType::Shake) > 0) {
                    eng::Tween::Stop(&root->gameObject(), eng::TweenType::Shake);
                    shakeDamage += damage;
                } else {
                    shakeDamage = damage;
                }
                eng::Vec3 s = root->localScale();
                // Two hits of 25 on 100 hit points during one shake sum to 50, so the amplitude is
                // 0.5 * 50 * 0.5 = 12.5, times the root's scale. The duration still comes from the
                // last hit alone.
                float amplitude = shakeDamage / enemyData.Hp * 50 * 0.5f;
                eng::Tween::ShakePosition(
                    &root->gameObject(),
                    {.x = amplitude * s.x, .y = amplitude * s.y, .time = ms / 1000, .islocal = true});
            }
        }
    } else if (hp > 0) {
        // The gauge loses what was left, not the full damage, so it ends at zero on an overkill.
        // This must come before hp is cleared.
        addHpGuage(-hp);
        hp = 0;
        if (!deadStarted) {
            // Hits after this find hp at 0 and do nothing, and the flag keeps the death routine
            // from starting twice.
            deadStarted = true;
            StartCoroutine(dead(attackChara));
        }
    }
}

void AbstractEnemy::addHpGuage(float value) {
    if (auto* g = HpGuage.Get()) g->AddValue(value);
}

// ---- damage to humans ----

void AbstractEnemy::damageToHumanValue(float impactDamage, float slipDps, int strength, int time,
                                       eng::Transform* toDamageTarget) {
    // rowBlow deals its damage through this virtual, so a kind that overrides it changes the row's
    // blow without touching damageToHuman.
    damageToHuman(impactDamage, slipDps, strength, time, toDamageTarget);
}

void AbstractEnemy::damageToHuman(float impactDamage, float slipDps, int strength, int time,
                                  eng::Transform* target, std::optional<eng::Vec3> attackPos) {
    IStage* gc = gameController.Get();
    if (!gc) return;
    eng::Transform* playerRect = gc->PlayerRect.Get();
    // A missing target means the player.
    if (!target) target = playerRect;
    if (!target) return;
    // The blow's direction runs from the given attack position, or from the enemy's root when
    // there is none, to the target.
    eng::Vec3 from = attackPos ? *attackPos : (parent() ? parent()->position() : eng::Vec3{});
    float rotation = MyMath::GetRotateZ(from, target->position());
    // Any node below the player's rect counts as the player, so a body area may be passed as well.
    if (playerRect && (target == playerRect || target->IsChildOf(playerRect))) {
        if (Player* player = gc->PlayerData) player->Damage(impactDamage, slipDps, strength, time, rotation);
        return;
    }
    // A follower or a companion: its character base takes the blow (damage over time does not apply). It
    // sits on the "Script"-tagged object below the target (or below the target's holder).
    eng::GameObject& node = target->gameObject();
    // The search tries the node itself, then its children, then the children of the holder tagged
    // "Parent". If none has a character, the blow has no effect.
    eng::GameObject* script = node.CompareTag("Script") ? &node : MyLibrary::SelectChildByTag(node, "Script");
    if (!script)
        if (eng::GameObject* holder = MyLibrary::SelectParentByTag(node, "Parent"))
            script = MyLibrary::SelectChildByTag(*holder, "Script");
    if (Character* character = script ? script->GetComponent<Character>() : nullptr)
        character->Damage(impactDamage, rotation);
}

void AbstractEnemy::rowBlow(eng::Transform* target) {
    damageToHumanValue(static_cast<float>(enemyData.ImpactDamage), enemyData.SlipDps,
                       enemyData.SlipDamagePattern, enemyData.SlipDamageTimeCount, target);
    size_t awake = static_cast<size_t>(SeIndex::Awake);
    if (awake < SeList.size())
        if (auto* s = SeList[awake].Get()) s->Stop();
    // sePlay does not restart a source that is still playing, so blows in quick succession share
    // one sound.
    sePlay(SeIndex::Attack);
}

// ---- death ----

eng::Routine AbstractEnemy::dead(int killedChara) {
    deadValue_Stop();
    deadValue_Must();
    deadValue_Particle();
    deadValue_Se();
    deadValue_Action(killedChara);
    // The report has already gone out by now. The drop and the removal wait, which leaves the root
    // in place for the burst and the death sound.
    co_await eng::Wait::Seconds(WAIT_DEAD_TIME);
    // The drop must come before the removal, because it reads the root's position, the gauge
    // holder and the hit radius.
    deadValue_DelayAction1();
    deadValue_Destroy();
}

void AbstractEnemy::deadValue_Stop() {
    if (auto* base = ThisImageBase.Get()) base->transform().SetLocalEulerAngles({});
    enemyStop();
}

void AbstractEnemy::deadValue_Must() {
    SetIsActive(false);
    if (auto* touch = TouchArea.Get()) eng::GameObject::Destroy(&touch->gameObject());
    if (auto* s = SearchCollider.Get()) s->SetEnabled(false);
    // From here on hit intake returns early and ChangeAttackCollider can no longer switch an area
    // on.
    nowState = state::dead;
    for (auto& a : AttackColliderList)
        if (auto* c = a.Get()) c->SetEnabled(false);
    if (auto* i = ThisImage.Get()) i->SetEnabled(false);
    if (auto* i = ThisImageBase.Get()) i->SetEnabled(false);
    setIsHideImage(false);
    if (enemyData.StartAnimationIndex != -1)
        if (eng::Animator* anime = keptStartAnimation()) eng::GameObject::Destroy(&anime->gameObject());
    if (auto* shadow = ShadowImage.Get()) shadow->SetEnabled(false);
    if (auto* water = WaterImage.Get()) water->SetEnabled(false);
    // A kinematic body is not pushed by collisions or forces, so the position read later for the
    // drop stays put.
    if (auto* body = ParentRigidBody.Get()) body->SetIsKinematic(true);
}

void AbstractEnemy::deadValue_Particle() {
    if (auto* particle = ParticleValue.Get()) particle->Play();
}

void AbstractEnemy::deadValue_Se() {
    // This also stops the Dead source, so it has to run before the death sound is started. The
    // attack sound plays on.
    seStopOtherAttack();
    sePlay(SeIndex::Dead);
}

void AbstractEnemy::deadValue_Action(int killedChara) {
    if (deadAction)
        deadAction({sceneId, sequenceNo}, killedChara, enemyData.ScorePoint, popData.BossFlag, true);
}

void AbstractEnemy::deadValue_DelayAction1() {
    // The collider's radius is unscaled: 40 with a spawn scale of 1.5 gives a drop height of 60.
    // Without a hit area the height is 0.
    float radius = !HitColliderList.empty() && HitColliderList[0] ? HitColliderList[0]->radius() : 0;
    if (deadActionDelay)
        deadActionDelay(parent(), bossGuageFlag ? nullptr : hpGuageHolder.Get(), dropItemValue(), LocalPos(),
                        radius * popData.Scale, nowFloor);
}

void AbstractEnemy::deadValue_Destroy() {
    if (auto* shadow = ShadowImage.Get()) eng::GameObject::Destroy(&shadow->gameObject());
    // A boss gauge is left alone here, just as the delayed action above receives null for it.
    if (!bossGuageFlag)
        if (auto* holder = hpGuageHolder.Get()) eng::GameObject::Destroy(&holder->gameObject());
    // The root goes last, since it takes this component's own object with it.
    if (eng::Transform* root = parent()) eng::GameObject::Destroy(&root->gameObject());
}

// ---- drops ----

int AbstractEnemy::ChooseDropItem(const EnemyEntity& row, float r, float b) {
    const int ammunition = static_cast<int>(ConstValue::PopItem::EquipBullet);
    // With b = 10 and a drop probability of 20, a draw below 30 gives the row's item, one below 36
    // ammunition, and the rest nothing. A row without an item gives ammunition below 6. With no
    // bonus the ammunition share is 1.
    if (row.DropItem > 0) {
        if (r < b + row.DropProbability) return row.DropItem;
        if (r < b + row.DropProbability + (b * 0.5f + 1)) return ammunition;
        return -1;
    }
    return r < b * 0.5f + 1 ? ammunition : -1;
}

int AbstractEnemy::dropItemValue(std::optional<float> r) const {
    AppData* app = AppData::Instance();
    // Without application data the bonus is 0 and the row's own probability decides.
    float b = app ? app->SaveData().GetBonusProbability(app->AreaId, app->StageId) : 0;
    return ChooseDropItem(enemyData, r ? *r : eng::Random::Range(0.0f, 100.0f), b);
}

// ---- sounds ----

void AbstractEnemy::loadSe() {
    AppData* app = AppData::Instance();
    IStage* gc = gameController.Get();
    float volume = app ? app->GetSeVolume() : 0;
    // With sound off no clips are assigned; sePlay checks the volume as well.
    if (volume <= 0) return;
    for (size_t i = 0; i < SeList.size(); ++i) {
        eng::AudioSource* s = SeList[i].Get();
        if (!s) continue;
        s->volume = volume;
        // A clip set in the template wins. Otherwise the list position doubles as the clip number,
        // so the order of SeList must match SeIndex. The start animation's source is not filled
        // here.
        if (!s->clip && i != static_cast<size_t>(SeIndex::StartAnimation) && gc && gc->Enemies())
            s->clip = gc->Enemies()->GetSe(static_cast<int>(i));
    }
}

void AbstractEnemy::sePlay(SeIndex index) {
    AppData* app = AppData::Instance();
    if (!app || app->GetSeVolume() <= 0 || !gameObject().activeInHierarchy()) return;
    size_t i = static_cast<size_t>(index);
    // Lists may be shorter than the enum; a sound without a source is skipped.
    if (i >= SeList.size()) return;
    if (auto* s = SeList[i].Get(); s && !s->isPlaying()) s->Play();
}

void AbstractEnemy::seStopOtherAttack() {
    for (size_t i = 0; i < SeList.size(); ++i)
        if (i != static_cast<size_t>(SeIndex::Attack))
            if (auto* s = SeList[i].Get()) s->Stop();
}
