/*
 * Carries a boss from its entrance through its decision steps to its death. updateValue clamps the
 * position before the inherited steps; an inserted step then runs the head of priorityActionList
 * until that action removes or replaces itself. A hit only raises hpHerfFlag, and a later step
 * makes the half-hit-point change and queues its stand, timed by changeImageMotionTimer. Entrance
 * and death are coroutines that wait frame by frame, reach the stage through handles and close
 * with BossAnimeEnd what BossAnimeStart opened.
 */
#include "enemies/Boss.h"

#include <algorithm>
#include <cmath>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/SoundManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "screens/Guage.h"
#include "services/ScreenShotUtil.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(Boss);

// ---- the rules ----

int Boss::DirectionKey(float a) {
    // Comparisons with NaN are false, so without this line it would fall through to 6.
    if (std::isnan(a)) return 2;
    // A shared edge belongs to the earlier test: 112.5 and -112.5 give 2, -22.5 gives 4, 22.5
    // gives 8. What is left, such as 45, gives 6.
    if (a >= 112.5f || a <= -112.5f) return 2;
    if (a >= -112.5f && a <= -22.5f) return 4;
    if (a >= -22.5f && a <= 22.5f) return 8;
    return 6;
}

float Boss::ShakeMagnification(float hp, float maxHp, float passed) {
    // The smaller share is tested first, since 20 % or less also passes the test for half. Of 1000
    // points, 150 gives 4, 400 gives 2 and 600 the passed value.
    if (hp <= maxHp * 0.2f) return 4;
    if (hp <= maxHp * 0.5f) return 2;
    return passed;
}

bool Boss::CrossesHalf(float before, float after, float maxHp) {
    // Exactly half still counts as above: of 100 points, 60 to 50 does not cross, and the next hit
    // from 50 to 49 does. A killing hit never crosses.
    return before >= maxHp * 0.5f && after > 0 && after < maxHp * 0.5f;
}

std::optional<eng::Vec2> Boss::ClampedPos(eng::Vec2 p, float W, float S, float w, float h) {
    const float bottom = IStage::SCENE_OFFSET_Y;
    // The top of the stage lies S above its bottom, which is 150 above the canvas origin.
    const float top = S + IStage::SCENE_OFFSET_Y - h;
    // x is the body's middle and y its lower edge, so the height counts only at the top. With W =
    // 750 and w = 100, x = 700 becomes 650; with S = 1000 and h = 300, y stops at 850.
    eng::Vec2 q = p;
    if (p.x < w)
        q.x = w;
    else if (p.x > W - w)
        q.x = W - w;
    if (p.y < bottom)
        q.y = bottom;
    else if (p.y > top)
        q.y = top;
    if (q == p) return std::nullopt;
    return q;
}

eng::Rect Boss::CaptchaRect(eng::Vec2 B, eng::Vec2 Bs, eng::Vec2 P, eng::Vec2 Ps, float Sw, float Sh) {
    // Pixels for one canvas unit: a screen 1500 wide gives 2. B and P come in canvas units and
    // leave this function as pixels.
    const float k = Sw / 750.0f;
    // Both figures are boxes standing on their points: the boss 300 wide and 300 high, the player
    // 120 by 200, each times its scale. The four edges enclose the two.
    float left = std::min(B.x - 150 * Bs.x, P.x - 60 * Ps.x) * k;
    float right = std::max(B.x + 150 * Bs.x, P.x + 60 * Ps.x) * k;
    float bottom = std::min(B.y, P.y) * k;
    float top = std::max(B.y + 300 * Bs.y, P.y + 200 * Ps.y) * k;
    const float big = std::max(right - left, top - bottom);
    // Too far apart for the screen: the box is taken again from the boss alone.
    if (big >= Sw || big >= Sh) {
        left = (B.x - 150 * Bs.x) * k;
        right = (B.x + 150 * Bs.x) * k;
        bottom = B.y * k;
        top = (B.y + 300 * Bs.y) * k;
    }
    float side = std::min({500.0f, Sw, Sh});
    // The usual side grows when the box is larger: a box of 620 by 400 gives 620.
    if (side < right - left || side < top - bottom) side = std::max(right - left, top - bottom);
    const float half = side / 2;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. On a screen 750 wide a side of 500 keeps the centre between 250 and 500.
    const float cx = std::clamp((left + right) / 2, half, std::max(half, Sw - half));
    const float cy = std::clamp((bottom + top) / 2, half, std::max(half, Sh - half));
    return {cx - half, cy - half, side, side};
}

// ---- the priority queue ----

void Boss::addPriorityAction(std::function<void()> action) {
    ChangeAttackCollider(AttackColliderState::Wait);
    priorityActionList.push_back(std::move(action));
}

void Boss::removePriorityAction() {
    if (!priorityActionList.empty()) priorityActionList.erase(priorityActionList.begin());
    if (priorityActionList.empty())
        ChangeAttackCollider(AttackColliderState::Wait, AttackColliderState::Preparation);
}

void Boss::replacePriorityAction(std::function<void()> action) {
    // Erasing and inserting directly, without removePriorityAction, keeps the attack areas in Wait
    // between two linked actions. On an empty queue the action is just inserted, with no switch to
    // Wait.
    if (!priorityActionList.empty()) priorityActionList.erase(priorityActionList.begin());
    priorityActionList.insert(priorityActionList.begin(), std::move(action));
}

// ---- the decision list ----

void Boss::setUpdateFlagAndActionList() {
    HitAndAwayEnemy::setUpdateFlagAndActionList();
    // The priority step goes after the leap and before the stand after a hit.
    auto at = updateFlagAndActionList.begin() + std::min<size_t>(5, updateFlagAndActionList.size());
    // Five base steps stay ahead of this one; the min keeps the insert position valid when the
    // list is shorter.
    updateFlagAndActionList.insert(at, ::VariableElseIf([this] { return !priorityActionList.empty(); },
                                                        [this] {
                                                            // The head may remove itself while it runs.
                                                            std::function<void()> head =
                                                                priorityActionList.front();
                                                            // The call goes to the copy because erasing the
                                                            // head, or a push_back that reallocates, would
                                                            // destroy the stored function in the middle of its
                                                            // own run.
                                                            head();
                                                        }));
    priorityActionList.clear();
}

void Boss::setUpdateFlagAndActionListLast() {
    // Appended before the base's call, so this step stands ahead of whatever that call adds.
    updateFlagAndActionList.emplace_back([this] { return func_995_StartHpHerf(); },
                                         [this] { action_995_StartHpHerf(); });
    HitAndAwayEnemy::setUpdateFlagAndActionListLast();
}

int Boss::updateValue() {
    // Comes first, so that the steps decide from a position inside the stage.
    clampPos();
    return HitAndAwayEnemy::updateValue();
}

void Boss::clampPos() {
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    eng::Transform* body = bodyAreaRect();
    if (!gc || !root) return;
    eng::Vec2 size{};
    // Without a body rect the size stays zero and only the root's point is kept inside.
    if (auto* rect = body ? body->gameObject().rectTransform() : nullptr) size = rect->rect().size();
    // The rect's size holds for a root scale of 3. At 1.5, a rect of 200 by 300 is passed on as w
    // = 100 and h = 150.
    const float scale = root->localScale().x / 3;
    const eng::Vec3 p = root->localPosition();
    // The position is written only when it lies outside, and z is then set to 1.
    if (auto q = ClampedPos({p.x, p.y}, gc->CanvasWidth(), gc->SceneSizeY(), size.x * scale, size.y * scale))
        root->SetLocalPosition({q->x, q->y, 1});
}

void Boss::action_999_Move() {
    HitAndAwayEnemy::action_999_Move();
    changeImage();
}

void Boss::changeImage() {
    eng::Rigidbody2D* body = ParentRigidBody.Get();
    if (!body) return;
    eng::Vec2 v = body->velocity();
    // Standing still has no direction, so the last picture stays.
    if (v.x == 0 && v.y == 0) return;
    v = v.normalized();
    // With x as the first argument the angle starts at up and grows clockwise: a move to the right
    // gives 90 and key 6, straight down gives 180 and key 2.
    const float a = std::atan2(v.x, v.y) * 180.0f / eng::kPi;
    int key = DirectionKey(a);
    if (std::isnan(a)) eng::LogError("Boss: the direction angle is not a number: ", a);
    eng::Transform* image = ThisImage ? &ThisImage->transform() : nullptr;
    // A move to the right takes its key from changeImageRight. The base mirrors the picture and
    // returns 4, so turning from left to right changes the scale without setting a sprite; the
    // other directions undo the mirroring.
    if (key == 6) {
        key = changeImageRight();
    } else if (image) {
        image->SetLocalScale({1, 1, 1});
    }
    if (key != beforeDirection) showImage(key);
}

int Boss::changeImageRight() {
    if (ThisImage) ThisImage->transform().SetLocalScale({-1, 1, 1});
    return 4;
}

void Boss::showImage(int key) {
    // Remembered even if no picture is found for the key, so changeImage does not try again until
    // the direction changes.
    beforeDirection = key;
    if (auto* i = ThisImage.Get())
        if (auto it = imageList.find(key); it != imageList.end()) i->SetSpriteByPath(it->second);
}

std::string Boss::ImageOf(int key) const {
    auto it = imageList.find(key);
    return it == imageList.end() ? std::string() : it->second;
}

void Boss::loadImages(std::initializer_list<int> keys) {
    // Key 2 loads the path ending in "/default", key 4 the one ending in "/4".
    for (int key : keys) imageList[key] = IMAGE_PATH + imagePath + "/" + keyName(key);
}

// ---- the half-hit-point change ----

void Boss::hpCheck(float damage, int attackChara) {
    // Read before the base's call, which is what changes hp; the crossing needs both values.
    const float before = hp;
    HitAndAwayEnemy::hpCheck(damage, attackChara);
    if (!hpHerfFlag && CrossesHalf(before, hp, static_cast<float>(enemyData.Hp))) hpHerfFlag = true;
}

void Boss::action_995_StartHpHerf() {
    enemyStop();
    // The new sprite has to be set before SetNativeSize, which takes its size from it. The timer
    // is started before the action that reads it is queued.
    changeHerfImage();
    if (auto* i = ThisImage.Get()) i->SetNativeSize();
    changeImageMotionTimer.emplace(CHANGE_IMAGE_MOTION_TIME);
    addPriorityAction([this] { action_Priority_ChangeImageMotion(); });
}

void Boss::changeHerfImage() {
    // Turns func_995_StartHpHerf false. An override that leaves this flag unset would let the
    // base's test start the change again.
    changeImageFlag = true;
    // Other keys that a kind has loaded keep their paths. Key 2 now ends in "/Few/2", not in
    // "/Few/default".
    for (auto& [key, path] : imageList)
        if (key == 2 || key == 4 || key == 8) path = IMAGE_PATH + imagePath + "/Few/" + std::to_string(key);
    // Called directly, because changeImage skips a key that has not changed and would leave the
    // old picture up.
    showImage(beforeDirection);
}

void Boss::action_Priority_ChangeImageMotion() {
    enemyStop();
    if (changeImageMotionTimer && changeImageMotionTimer->CheckElapd()) {
        changeImageMotionTimer.reset();
        removePriorityAction();
    }
}

void Boss::startGrowthStand() {
    // Replaces the timer of 1000 set by the base's change: with an interval of 1, Count gives the
    // milliseconds passed, which growthStandStep compares with CHANGE_IMAGE_MOTION_TIME.
    changeImageMotionTimer.emplace(1.0f);
    sePlay(SeIndex::Awake);
}

void Boss::growthStandStep(const std::function<float(float)>& scaleAt) {
    enemyStop();
    if (!changeImageMotionTimer || changeImageMotionTimer->ResetCount() <= 0) return;
    float c = static_cast<float>(changeImageMotionTimer->Count());
    // The last step still sets the size: a count of 1016 is cut to 1000, so the stand ends exactly
    // on scaleAt(1000) however long the frame was.
    if (c >= CHANGE_IMAGE_MOTION_TIME) {
        changeImageMotionTimer.reset();
        removePriorityAction();
        c = CHANGE_IMAGE_MOTION_TIME;
    }
    const float v = scaleAt(c);
    changeParentScale({v, v, 1});
}

void Boss::shakeBody(float magnification) {
    HitAndAwayEnemy::shakeBody(ShakeMagnification(hp, static_cast<float>(enemyData.Hp), magnification));
}

// ---- gauge, entrance ----

void Boss::initHpGuage() {
    if (IsSummonArea())
        HitAndAwayEnemy::initHpGuage();
    else
        bossInitHpGuage();
}

void Boss::bossInitHpGuage() {
    bossGuageFlag = true;
    if (IStage* gc = gameController.Get()) HpGuage = eng::Handle<Guage>(gc->InitBossHpGuage(hp));
}

void Boss::beforeAwakeInit() {
    // Only a gauge that reads 0 is filled; one that holds a value keeps it.
    if (Guage* g = HpGuage.Get(); g && g->GetValue() == 0) g->SetValue(g->GuageMaxValue);
    beforeDirection = 2;
    imageList.clear();
    loadImages({2, 4, 8});
    HitAndAwayEnemy::beforeAwakeInit();
    if (auto* base = ThisImageBase.Get()) base->SetEnabled(false);
    if (static_cast<awakingAct>(enemyData.AwakingPattern) == awakingAct::animation) zoomAnime();
}

void Boss::zoomAnime() { zoomOnBoss(1, std::nullopt); }

void Boss::zoomOnBoss(float factor, std::optional<float> time) {
    IStage* gc = gameController.Get();
    eng::Transform* body = bodyAreaRect();
    if (gc && body && parent()) gc->BossZoomAnime(body->parent(), parent()->localScale() * factor, time);
}

float Boss::fullScale() const {
    IStage* gc = gameController.Get();
    return popData.Scale * (gc ? gc->StageScale.x : 1.0f);
}

bool Boss::waitGameStartFlag() const {
    IStage* gc = gameController.Get();
    eng::GameObject* block = gc ? gc->BlockPanel.Get() : nullptr;
    // A missing panel does not block; an active one holds the start back.
    return awakeStartFlag && !(block && block->activeSelf());
}

eng::Routine Boss::presentName() {
    co_await holdEntrance();
    co_await showName();
}

eng::Routine Boss::holdEntrance() {
    // The handle is tested again after each frame, so the wait ends if the stage goes away
    // meanwhile. showName waits in the same way.
    eng::Handle<IStage> gc(gameController.Get());
    if (!gc) co_return;
    gc->BossAnimeStart();
    while (gc && gc->IsBossEntranceHeld()) co_await eng::Wait::NextFrame();
}

eng::Routine Boss::showName() {
    eng::Handle<IStage> gc(gameController.Get());
    if (!gc) co_return;
    gc->DisplayBossName();
    while (gc && gc->IsBossNameShowing()) co_await eng::Wait::NextFrame();
}

void Boss::addBossAnimeAction() {
    IStage* gc = gameController.Get();
    if (!gc) return;
    // The stage keeps this action in its own list, so it must not rely on the boss still being
    // there.
    eng::Handle<Boss> self(this);
    gc->BossAnimeAction.Add([self] {
        if (Boss* b = self.Get()) b->bossAnimeAction();
    });
}

eng::Routine Boss::playStartAnime() {
    co_await presentName();
    // Looked up only after the wait, since a plain pointer taken earlier might no longer be valid.
    IStage* gc = gameController.Get();
    if (!gc) co_return;
    // Has to be registered before BossAnimeEnd closes the presentation, or it would miss that end.
    addBossAnimeAction();
    gc->BossAnimeEnd();
    completeAwake();
}

// ---- death ----

int Boss::NowAreaId() {
    AppData* app = AppData::Instance();
    return app ? app->AreaId : 0;
}

bool Boss::isPlainDeath() const { return IsSummonArea(); }

bool Boss::IsCaptha() const {
    // Must be the name that captchaScreen writes, Boss_3.png for area 3; otherwise each defeat
    // would be photographed again.
    return !eng::Device::FileExists(eng::Device::DataFolder() /
                                    ("Boss_" + std::to_string(NowAreaId()) + ".png"));
}

void Boss::deadValue_Action(int killedChara) {
    // The fourth argument is true only outside area 7 and with BossFlag in the pop row; a minion
    // passes false even when its row has the flag.
    if (deadAction)
        deadAction({sceneId, sequenceNo}, killedChara, enemyData.ScorePoint,
                   !IsSummonArea() && popData.BossFlag, true);
}

eng::Routine Boss::dead(int killedChara) {
    if (isPlainDeath()) {
        co_await HitAndAwayEnemy::dead(killedChara);
        co_return;
    }
    deadValue_Stop();
    deadValue_Must();
    // Entry 0 is not stopped here. An empty list passes through untouched.
    for (size_t i = 1; i < SeList.size(); ++i)
        if (auto* s = SeList[i].Get()) s->Stop();
    deadValue_Action(killedChara);
    // The picture may have been switched off, and both the photograph and the dissolve need it
    // visible.
    if (auto* i = ThisImage.Get()) i->SetEnabled(true);
    eng::Handle<IStage> gc(gameController.Get());
    if (!gc) co_return;
    gc->BossAnimeStart();
    co_await deadBossAnime(true);
}

eng::Routine Boss::deadBossAnime(bool stopBgmFlag) {
    co_await deathFlash(stopBgmFlag);
    deadValue_Se();
    deadBossAnimeValue();
    co_await deathEnd();
}

eng::Routine Boss::deathFlash(bool stopBgmFlag) {
    eng::Handle<IStage> gc(gameController.Get());
    if (stopBgmFlag)
        if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(true);
    // Asked for before the death animator is activated and before the dissolve changes the
    // picture.
    captchaScreen();
    eng::Handle<eng::Animator> anime(gc ? gc->BossAnimeAnimator.Get() : nullptr);
    if (anime) {
        anime->gameObject().SetActive(true);
        // An animator without a "Flash" state goes straight to "Default", which the wait below
        // ends on.
        anime->Play(anime->HasState("Flash") ? "Flash" : "Default");
    }
    // Gives Play a frame to take effect; asked at once, the animator could still report the
    // earlier "Default" and end the wait too soon.
    co_await eng::Wait::NextFrame();
    while (anime && !AnimatorUtil::IsPlay(*anime, "Default")) co_await eng::Wait::NextFrame();
}

eng::Routine Boss::deathEnd() {
    eng::Handle<IStage> gc(gameController.Get());
    eng::Handle<eng::GameObject> self(&gameObject());
    eng::Handle<eng::GameObject> root(parent() ? &parent()->gameObject() : nullptr);
    // deadBossAnimeValue puts the dissolve on the boss's own object and the shake on the root, so
    // both are watched. A tween of another kind on either one prolongs the wait too.
    while ((self && eng::Tween::IsRunning(self.Get())) || (root && eng::Tween::IsRunning(root.Get())))
        co_await eng::Wait::NextFrame();
    // deathFlash stopped the stage's music; this stops the piece that deadBossAnimeValue started.
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(true);
    deadValue_DelayAction1();
    if (gc) {
        // The play is over: the halt of the presentation gives way to the clear sequence.
        gc->StopFlag = false;
        gc->BossAnimeEnd();
    }
    // Comes last, because it removes the boss that the steps above still use.
    deadValue_Destroy();
}

void Boss::deadBossAnimeValue() {
    if (AppData* app = AppData::Instance()) app->BgmPlay(ConstValue::BgmIndex::BossDead, false, 1.0f);
    eng::Image* image = ThisImage.Get();
    if (image) {
        std::shared_ptr<eng::Material> shared = eng::Resources::Load<eng::Material>("Materials/Goast");
        // A private copy, since the tween rewrites its values at each step and would otherwise
        // alter the loaded material for its other users. If loading fails, a new one is made by
        // name.
        auto material =
            shared ? std::make_shared<eng::Material>(*shared) : std::make_shared<eng::Material>("Goast");
        material->renderQueue = 3001;
        // Equals the first value updateDeadAnime sets, 0 + 0.2, so the dissolve starts without a
        // jump.
        material->SetFloat("_TransmissionLine", 0.2f);
        material->SetFloat("_Height", deadAnimeHeight);
        // The picture keeps its sprite: the material's dissolve works on it as it is.
        image->material = material;
    }
    eng::TweenArgs dissolve;
    dissolve.from = 0;
    dissolve.to = 1;
    dissolve.time = deadAnimeTime;
    dissolve.easetype = eng::EaseType::Linear;
    eng::Handle<Boss> self(this);
    dissolve.onUpdateAction = [self](float v) {
        if (Boss* b = self.Get()) b->updateDeadAnime(v);
    };
    eng::Tween::ValueTo(&gameObject(), dissolve);
    // The root shakes while updateDeadAnime moves the picture itself, so the two movements do not
    // overwrite each other. Both last deadAnimeTime.
    if (eng::Transform* root = parent()) {
        eng::TweenArgs shake;
        shake.x = 30;
        shake.time = deadAnimeTime;
        shake.easetype = eng::EaseType::Linear;
        shake.islocal = true;
        eng::Tween::ShakePosition(&root->gameObject(), shake);
    }
}

void Boss::updateDeadAnime(float value) {
    eng::Image* image = ThisImage.Get();
    if (!image) return;
    // The line runs from 0.2 to 1.2 while the picture sinks: at value 0.5 it stands at 0.7 and the
    // picture at y = -150.
    if (image->material) image->material->SetFloat("_TransmissionLine", value + 0.2f);
    if (auto* rt = image->gameObject().rectTransform()) rt->anchoredPosition = {0, -300 * value};
}

void Boss::captchaScreen() {
    if (!IsCaptha()) return;
    IStage* gc = gameController.Get();
    eng::Transform* root = parent();
    eng::RectTransform* player = gc ? gc->PlayerRect.Get() : nullptr;
    if (!root || !player) return;
    eng::Camera* camera = eng::Camera::main();
    const float Sw = static_cast<float>(eng::Screen::width());
    const float Sh = static_cast<float>(eng::Screen::height());
    const float k = Sw / 750.0f;
    // Screen points in canvas units of the reference width (the rule scales them by k).
    auto screen = [&](eng::Transform* t) {
        // Without a camera the world position itself serves as the screen point. Dividing by k
        // cancels the factor in CaptchaRect: at k = 2, pixel 300 becomes 150 here and 300 again
        // there.
        eng::Vec3 p = camera ? camera->WorldToScreenPoint(t->position()) : t->position();
        return eng::Vec2{p.x / k, p.y / k};
    };
    const eng::Vec3 bs = root->lossyScale();
    const eng::Vec3 ps = player->lossyScale();
    const eng::Rect rect = CaptchaRect(screen(root), {bs.x, bs.y}, screen(player), {ps.x, ps.y}, Sw, Sh);
    ScreenShotUtil::CaptchaScreen(camera, "Boss_" + std::to_string(NowAreaId()) + ".png", rect);
}

EnemyThrowItem* Boss::createShot(const std::string& path, eng::GameObject** rootOut) {
    IStage* gc = gameController.Get();
    if (!gc) return nullptr;
    // An empty path is treated like a template that fails to load: reported, with null returned.
    std::shared_ptr<eng::Template> shot = path.empty() ? nullptr : eng::Resources::Load<eng::Template>(path);
    if (!shot) {
        eng::LogError("Boss: the shot template '", path, "' cannot be loaded; nothing is thrown");
        return nullptr;
    }
    eng::GameObject* obj = shot->Instantiate(gc->OverLayObjContainer.Get());
    if (!obj) return nullptr;
    // The tag may sit on the shot's root itself; only otherwise are the children searched.
    eng::GameObject* script = obj->CompareTag("Script") ? obj : MyLibrary::SelectChildByTag(*obj, "Script");
    EnemyThrowItem* item = script ? script->GetComponent<EnemyThrowItem>() : nullptr;
    if (!item) {
        eng::LogError("Boss: the shot template '", path, "' has no thrown item on an object tagged Script");
        // The instance already hangs in the overlay container, so it is destroyed rather than left
        // there without its item.
        eng::GameObject::Destroy(obj);
        return nullptr;
    }
    // Written only on success; after a null return the caller's variable is unchanged.
    if (rootOut) *rootOut = obj;
    return item;
}

std::function<void(eng::Collider2D&, EnemyThrowItem&)> Boss::shotDamage(float damage) {
    // A shot can still be flying when its boss is gone; its touch then neither hurts nor sounds.
    // The damage is fixed at the moment this function is called.
    eng::Handle<Boss> self(this);
    return [self, damage](eng::Collider2D&, EnemyThrowItem& shot) {
        Boss* b = self.Get();
        if (!b) return;
        b->damageToHuman(damage, 0, 0, 0, nullptr, shot.transform().position());
        if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::SpecialDamage);
    };
}
