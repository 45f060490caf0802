/*
 * Drives a boss whose size and impact damage follow its hit points, and which splits near half of
 * them and can be put together again. hpCheck cuts the blow that crosses half and starts division,
 * which sends small enemies out through createSmall and removes this object when enough have
 * landed. On the way back Gathering sets the hit points and counts the returning kinds, and
 * OnFrame starts finichGathering once no small boss is left. EnemyManager carries the hit points
 * and their maximum across the split. A separate entrance coroutine merges flying pieces into the
 * boss.
 */
#include "enemies/Boss3Big.h"

#include <cmath>

#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "screens/Guage.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss3Big);

using GS = ConstValue::GameStatus;

namespace {
// Milliseconds per count in the entrance; a flying piece comes a tenth of its distance nearer with
// each count.
constexpr float PIECE_TICK = 50;
// 100 counts of 5 ms make a small enemy's flight last 500 ms.
constexpr float SPLIT_TICK = 5;
// 100 counts of 3 ms make the settling after a regathering last 300 ms.
constexpr float SETTLE_TICK = 3;
}  // namespace

// ---- the rules ----

float Boss3Big::CutDamage(float hp, float maxHp, float damage, bool changeImageFlag) {
    // Until changeImageFlag is set, a blow that would pass half is cut to end one point below it,
    // so the split starts from a known value. With a maximum of 1000, 600 hit points and a damage
    // of 300, the result is 600 - 500 + 1 = 101, which leaves 499.
    if (!changeImageFlag && hp - damage < maxHp * 0.5f) return hp - maxHp * 0.5f + 1;
    return damage;
}

Boss3Big::Bonus Boss3Big::RegatherBonus(int c32, int c33, int c34, bool noHitToRed) {
    // The full refill needs either only pieces of kind 34, at least one, or four of them that were
    // not hit.
    if ((c34 >= 1 && c32 == 0 && c33 == 0) || (c34 == 4 && noHitToRed)) return {true, 1, {1, 0, 0, 1}};
    // Kind 34 wins a tie with the others, and 33 wins a tie with 32: counts of 4, 4 and 3 give
    // 0.25, counts of 4, 3 and 4 give 0.5, and counts of 3, 2 and 2 give 0.05.
    if (c32 > c34 || c33 > c34) {
        if (c32 > c33) return {false, 0.05f, {0, 0, 1, 1}};
        return {false, 0.25f, {1, 1, 0, 1}};
    }
    return {false, 0.5f, {1, 0.25f, 0.25f, 1}};
}

std::array<eng::Vec2, 3> Boss3Big::BasePoints(int t, float W, float S, float r) {
    const eng::Vec2 C{W * 0.5f, S * 0.5f + IStage::SCENE_OFFSET_Y};
    // The middle row, 4 to 6, measures by the shorter side and the other rows by the longer one.
    // createSmall later scatters each landing by up to MAX_SCATTERED, so that much is taken off
    // the 40 % reach here.
    const float A = (t < 4 || t > 6) ? std::max(W, S) : std::min(W, S);
    const float D = A * 0.8f * 0.5f - MAX_SCATTERED;
    std::array<eng::Vec2, 3> out{};
    if (t == 5) {
        // With the player in the centre there is no far side, so the three colours lie 120 degrees
        // apart on a circle, turned by r.
        for (int c = 0; c < 3; ++c) out[c] = MyMath::AngleAndDistanceToPos(C, r + 120.0f * c, D);
        return out;
    }
    // Away from the player: all three colours lie toward the ninth opposite the player's.
    const float away = MyMath::TenkeyToAngle(MyLibrary::FripTenKey(t));
    // The colours line up at growing distances: with D at 300 they lie 25, 125 and 275 from the
    // centre.
    out[0] = MyMath::AngleAndDistanceToPos(C, away, 25);
    out[1] = MyMath::AngleAndDistanceToPos(C, away, D * 0.5f - 25);
    out[2] = MyMath::AngleAndDistanceToPos(C, away, D - 25);
    return out;
}

float Boss3Big::scaleProportionalHp() const {
    const float S = fullScale();
    // The smallest size has 30 % of the full area, about 0.55 of the full side. The side then
    // grows linearly with hit points: at half of them and a full scale of 1 it is about 0.77.
    const float s0 = std::sqrt(0.3f * S * S);
    const float maxHp = enemyData.Hp > 0 ? static_cast<float>(enemyData.Hp) : 1.0f;
    return s0 + hp * (S - s0) / maxHp;
}

// ---- the frame ----

void Boss3Big::OnFrame() {
    Boss::OnFrame();
    IStage* gc = gameController.Get();
    if (!gc || gc->NowGameStatus() != GS::Playing || nowState == state::dead) return;
    if (gatheringFlag && startGatharingFlag)
        if (EnemyManager* registry = EnemyManager::Of(gc); registry && !registry->IsSmallBoss()) {
            // Cleared before the coroutine starts, so later frames do not start it again;
            // startGatharingFlag stays set until the coroutine is done.
            gatheringFlag = false;
            StartCoroutine(finichGathering());
        }
    if (finishGatharingScale && finishGatharingTimer) {
        // While the settling lasts, each frame puts the attack collider on Wait and returns early;
        // at count 100 both optionals are cleared and the normal sizing below takes over.
        ChangeAttackCollider(AttackColliderState::Wait);
        finishGatharingTimer->ResetCount();
        const float n = static_cast<float>(std::min<int64_t>(finishGatharingTimer->Count(), 100));
        const float v = *finishGatharingScale + (scaleProportionalHp() - *finishGatharingScale) * n / 100;
        changeParentScale({v, v, 1});
        if (n >= 100) {
            ChangeAttackCollider(AttackColliderState::Wait, AttackColliderState::Preparation);
            finishGatharingScale.reset();
            finishGatharingTimer.reset();
        }
        return;
    }
    const float v = scaleProportionalHp();
    changeParentScale({v, v, 1});
}

void Boss3Big::damageToHumanValue(float impactDamage, float slipDps, int strength, int time,
                                  eng::Transform* toDamageTarget) {
    const float maxHp = enemyData.Hp > 0 ? static_cast<float>(enemyData.Hp) : 1.0f;
    // Only the impact weakens with lost hit points, down to 30 %: an impact of 40 at half hit
    // points becomes 40 * 0.65 = 26. The slip damage is passed on unchanged.
    Boss::damageToHumanValue(impactDamage * (0.3f + 0.7f * hp / maxHp), slipDps, strength, time,
                             toDamageTarget);
}

void Boss3Big::zoomAnime() { zoomOnBoss(1.5f, std::nullopt); }

// ---- the split ----

void Boss3Big::hpCheck(float damage, int attackChara) {
    // Blows are dropped during a regathering, while the hit points are being set anew, and after
    // the split has begun.
    if (startGatharingFlag || hpHerfFlag) return;
    damage = CutDamage(hp, static_cast<float>(enemyData.Hp), damage, changeImageFlag);
    Boss::hpCheck(damage, attackChara);
    if (EnemyManager* registry = EnemyManager::Of(gameController.Get())) registry->SummonBoss3Hp = hp;
    // The flag was clear on entry, so finding it set here means this very blow reached the split,
    // and division starts once.
    if (hpHerfFlag) action_995_StartHpHerf();
}

void Boss3Big::action_995_StartHpHerf() {
    Boss::action_995_StartHpHerf();
    StartCoroutine(division());
    // It stands still until it is removed.
    changeImageMotionTimer.emplace(1e12f);
}

eng::Routine Boss3Big::division() {
    deadValue_Must();
    deadValue_Stop();
    if (deadAction) deadAction({sceneId, sequenceNo}, -1, 0, false, false);
    deadValue_DelayAction1();
    IStage* gc = gameController.Get();
    EnemyManager* registry = EnemyManager::Of(gc);
    if (registry) {
        // Stored before this object goes; Gathering reads the maximum back from here in a summon
        // area.
        registry->SummonBoss3Hp = hp;
        registry->SummonBoss3MaxHp = static_cast<float>(enemyData.Hp);
    }
    if (!gc) co_return;
    const float W = gc->CanvasWidth();
    const float S = gc->SceneSizeY();
    eng::Vec3 player = gc->PlayerRect ? gc->PlayerRect->localPosition() : eng::Vec3{};
    const int t = MyMath::PosisonToTenKey({player.x, player.y}, 0, W, IStage::SCENE_OFFSET_Y,
                                          S + IStage::SCENE_OFFSET_Y);
    // One random turn serves all three base points, which keeps their even spacing.
    const std::array<eng::Vec2, 3> bases = BasePoints(t, W, S, eng::Random::Range(0.0f, 360.0f));
    for (int i = 0; i < SmallCount; ++i)
        StartCoroutine(createSmall(i % 3, bases[static_cast<size_t>(i % 3)]));
    // The createSmall coroutines run on this component, so it is removed only after SmallCount of
    // them have reported their landing.
    co_await eng::Wait::Until([this] { return createdChildCount >= SmallCount; });
    deadValue_Destroy();
}

eng::Routine Boss3Big::createSmall(int colorPattern, eng::Vec2 basePoint) {
    eng::Handle<IStage> gc(gameController.Get());
    eng::Transform* root = parent();
    if (!gc || !root) co_return;
    // Patterns 0 to 2 become the enemy keys 32 to 34, the same ids that Gathering maps back to
    // slots 0 to 2.
    const int key = 32 + colorPattern;
    const eng::Vec3 start = root->localPosition() + eng::Vec3{0, root->localScale().y * 150, 0};
    eng::Handle<eng::GameObject> picture;
    std::shared_ptr<eng::Template> templ = ChildAnimeImageTemplate.empty()
                                               ? nullptr
                                               : eng::Resources::Load<eng::Template>(ChildAnimeImageTemplate);
    // Floors count from 1, so a smaller id is raised to 1; a floor beyond the list leaves the
    // picture without a stage parent.
    const int floor = std::max(1, popData.FloorId);
    eng::Transform* stage = floor <= static_cast<int>(gc->StageRectWorldList.size())
                                ? gc->StageRectWorldList[static_cast<size_t>(floor - 1)].Get()
                                : nullptr;
    // The picture only shows the flight. If the template is missing, the wait and the creation of
    // the enemy go on without it.
    if (templ)
        if (eng::GameObject* obj = templ->Instantiate(stage)) {
            picture = eng::Handle<eng::GameObject>(obj);
            obj->transform().SetLocalPosition(start);
            obj->transform().SetLocalScale({gc->StageScale.x * 0.59f, gc->StageScale.y * 0.59f, 1});
            eng::Image* image = obj->GetComponent<eng::Image>();
            if (!image) image = obj->GetComponentInChildren<eng::Image>();
            if (image) image->SetSpriteByPath(IMAGE_PATH + std::to_string(key) + "/default");
        }
    const eng::Vec2 landing = MyMath::AngleAndDistanceToPos(basePoint, eng::Random::Range(0.0f, 360.0f),
                                                            eng::Random::Range(10.0f, MAX_SCATTERED));
    Timer ticks(SPLIT_TICK);
    while (true) {
        co_await eng::Wait::NextFrame();
        ticks.ResetCount();
        // The count is capped, so a late frame cannot carry the picture past its landing; count 40
        // puts it 40 % of the way.
        const float n = static_cast<float>(std::min<int64_t>(ticks.Count(), 100));
        if (picture) {
            eng::Vec3 to{landing.x, landing.y, start.z};
            picture->transform().SetLocalPosition(start + (to - start) * (n / 100));
        }
        if (ticks.Count() >= 100) break;
    }
    if (picture) eng::GameObject::Destroy(picture.Get());
    if (gc && gc->Enemies()) gc->Enemies()->CreateEnemyByKeyAndPos(key, {landing.x, landing.y, 0});
    // Counted even when no enemy manager was there to create the enemy, because division waits for
    // this number.
    ++createdChildCount;
}

// ---- the regathering ----

void Boss3Big::Gathering(int addEnemyImageId, float bossHp, bool noHitFlag) {
    IStage* gc = gameController.Get();
    // Only the first call of a round sets hit points and maximum; later calls just add to the
    // counts. In a summon area the values come from the caller and EnemyManager and are written to
    // the boss's own gauge, elsewhere they are read from the stage's boss gauge.
    if (!startGatharingFlag) {
        startGatharingFlag = true;
        gatheringFlag = true;
        EnemyManager* registry = EnemyManager::Of(gc);
        if (IsSummonArea() && registry) {
            hp = bossHp;
            enemyData.Hp = static_cast<int>(registry->SummonBoss3MaxHp);
            if (Guage* g = HpGuage.Get()) {
                g->GuageDefaultValue = hp;
                g->GuageMaxValue = static_cast<float>(enemyData.Hp);
                g->GuageReset();
            }
        } else if (Guage* g = gc ? gc->BossHpGuage.Get() : nullptr) {
            hp = g->GetValue();
            enemyData.Hp = static_cast<int>(g->GuageMaxValue);
        }
    }
    // Other ids still take part in the set-up above but add to no count.
    if (addEnemyImageId >= 32 && addEnemyImageId <= 34)
        ++addEnemyIdList[static_cast<size_t>(addEnemyImageId - 32)];
    // One returning 34 that was hit is enough to lose the refill for four of them.
    if (addEnemyImageId == 34 && !noHitFlag) noHitToRedFlag = false;
    changeImageFlag = hp < enemyData.Hp * 0.5f;
}

eng::Routine Boss3Big::finichGathering() {
    // Gathering calls made during these two frames still enter the counts, which are read only
    // afterwards.
    co_await eng::Wait::NextFrame();
    co_await eng::Wait::NextFrame();
    IStage* gc = gameController.Get();
    const float M = static_cast<float>(enemyData.Hp);
    if (IsSummonArea())
        if (eng::Transform* holder = hpGuageHolder.Get()) holder->gameObject().SetActive(true);
    Bonus bonus = RegatherBonus(addEnemyIdList[0], addEnemyIdList[1], addEnemyIdList[2], noHitToRedFlag);
    const float before = hp;
    // The sum is capped at the maximum and the gauge receives just the difference: with a maximum
    // of 1000 and 400 hit points, a bonus of 0.25 gives 650 and adds 250 to the gauge.
    hp = bonus.full ? M : std::min(M, hp + bonus.add * M);
    Guage* gauge = IsSummonArea() ? HpGuage.Get() : (gc ? gc->BossHpGuage.Get() : nullptr);
    if (gauge) gauge->AddValue(hp - before);
    finishGatharingScale = scaleProportionalHp();
    finishGatharingTimer.emplace(SETTLE_TICK);
    changeParentScale({*finishGatharingScale, *finishGatharingScale, 1});
    // Back at half or more, the flag is clear again and CutDamage limits the next blow that would
    // cross half.
    changeImageFlag = hp < M * 0.5f;
    if (eng::ParticleSystem* particle = GatheringParticle.Get()) {
        particle->colorOverLifetimeEnabled = true;
        // The particles start in the colour of the bonus and fade to transparent, so the player
        // can see which result was reached.
        particle->colorOverLifetime = {{0, bonus.color},
                                       {1, {bonus.color.r, bonus.color.g, bonus.color.b, 0}}};
        particle->Play();
    }
    // Comes last because it reopens hpCheck, and because the next Gathering call will then count
    // as the first of a new round.
    startGatharingFlag = false;
}

// ---- the entrance: pieces fly in and merge ----

eng::Routine Boss3Big::playStartAnime() {
    if (popData.SequenceNo != 1) co_return;
    eng::Handle<IStage> gc(gameController.Get());
    if (!gc) co_return;
    // The real picture stays hidden until the pieces have merged in its place.
    if (auto* i = ThisImage.Get()) i->SetEnabled(false);
    co_await holdEntrance();
    eng::Handle<eng::Animator> anime(keptStartAnimation());
    struct Piece {
        eng::Handle<eng::Transform> t;
        float angle;
        float distance;
    };
    std::vector<Piece> pieces;
    eng::Handle<eng::Transform> core;
    // Without the kept animator no pieces are made; the flight loop then ends at once and the
    // entrance goes on to the name.
    if (anime) {
        anime->gameObject().SetActive(true);
        eng::Transform& holder = anime->transform();
        if (holder.childCount() > 0) core = eng::Handle<eng::Transform>(holder.GetChild(0));
        // The core and the 11 pieces each get a twelfth of the full area, so that together they
        // make up a scale of 1.
        const float s = 1.0f / std::sqrt(12.0f);
        if (core) core->SetLocalScale({s, s, 1});
        eng::Vec2 size{150, 150};
        if (auto* rt = core ? core->gameObject().rectTransform() : nullptr) size = rt->sizeDelta;
        for (int k = 0; k < 11; ++k) {
            eng::GameObject* piece = eng::GameObject::Create("Piece" + std::to_string(k), &holder, true);
            if (auto* rt = piece->rectTransform()) {
                rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
                rt->sizeDelta = size;
            }
            piece->transform().SetLocalScale({s, s, 1});
            eng::GameObject* look = eng::GameObject::Create("Image", &piece->transform(), true);
            if (auto* rt = look->rectTransform()) {
                rt->anchorMin = {0, 0};
                rt->anchorMax = {1, 1};
                rt->sizeDelta = {0, 0};
            }
            // The 11 pieces are split 4, 4 and 3 over the pictures 32, 33 and 34.
            const int image = k < 4 ? 32 : k < 8 ? 33 : 34;
            look->AddComponent<eng::Image>()->SetSpriteByPath(IMAGE_PATH + std::to_string(image) +
                                                              "/default");
            Piece p{eng::Handle<eng::Transform>(&piece->transform()), eng::Random::Range(0.0f, 360.0f),
                    eng::Random::Range(10.0f, 250.0f)};
            eng::Vec2 at = MyMath::AngleAndDistanceToPos(p.angle, p.distance);
            piece->transform().SetLocalPosition({at.x, at.y, 0});
            pieces.push_back(p);
        }
    }
    while (gc && gc->IsBossEntranceHeld()) co_await eng::Wait::NextFrame();
    co_await eng::Wait::Seconds(1.0f);
    // The timer starts one tick in the past, so the first count is due immediately.
    Timer ticks(Timer::Now() - static_cast<Timer::TimePoint>(PIECE_TICK), PIECE_TICK);
    int64_t last = -1;
    auto flying = [&] {
        for (auto& p : pieces)
            if (p.t) return true;
        return false;
    };
    while (flying()) {
        ticks.ResetCount();
        const int64_t n = ticks.Count();
        // Frames within the same count change nothing. Positions are worked out from the count
        // itself, so a slow frame that skips counts still places the pieces correctly.
        if (n != last) {
            last = n;
            for (size_t k = 0; k < pieces.size(); ++k) {
                Piece& p = pieces[k];
                // Piece k sets off at count k + 1, one tick after the piece before it.
                if (!p.t || static_cast<int64_t>(k) >= n) continue;
                const int64_t step = n - static_cast<int64_t>(k);
                if (step <= 9) {
                    // A piece that began 200 away is at 180 on step 1 and at 20 on step 9; on step
                    // 10 it merges, so the last piece, k = 10, arrives at count 20.
                    eng::Vec2 at = MyMath::AngleAndDistanceToPos(p.angle, p.distance * (10 - step) / 10.0f);
                    p.t->SetLocalPosition({at.x, at.y, 0});
                } else {
                    if (core) {
                        eng::Vec3 c = core->localScale(), q = p.t->localScale();
                        // Adding the squares adds the areas: the first merge takes the core from
                        // 0.289 to 0.408, and the eleventh brings it to 1.
                        core->SetLocalScale(
                            {std::sqrt(c.x * c.x + q.x * q.x), std::sqrt(c.y * c.y + q.y * q.y), 1});
                    }
                    eng::GameObject::Destroy(&p.t->gameObject());
                    // Emptied by hand so that flying() stops counting this piece at once, whenever
                    // the destruction itself takes effect.
                    p.t = nullptr;
                }
            }
        }
        if (flying()) co_await eng::Wait::NextFrame();
    }
    co_await eng::Wait::Seconds(0.5f);
    if (anime) eng::GameObject::Destroy(&anime->gameObject());
    if (auto* i = ThisImage.Get()) i->SetEnabled(true);
    co_await showName();
    if (!gc) co_return;
    gc->BossAnimeEnd();
    completeAwake();
}

// ---- pause ----

void Boss3Big::pauseValue() {
    Boss::pauseValue();
    // Tweens bound to this object are paused along with the base and go on from the same point in
    // pauseRestart.
    eng::Tween::Pause(&gameObject());
}

void Boss3Big::pauseRestart() {
    Boss::pauseRestart();
    eng::Tween::Resume(&gameObject());
}
