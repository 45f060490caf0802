// The boss presentations: a nestable count of running presentations (above 0 the status is BossAnime and
// play is halted), the boss gauge's first fill, the zoom on the boss and back, the large name, and the end
// of the presentations that brings the HUD back and resumes play.
//
// The zoom scales the stage containers (the floors' stage rectangles and the overlay) about the boss and
// moves them so that the boss comes to the middle of the screen, the same way the death zoom frames the
// player; the overlay (floating gauges, shots) is hidden while zoomed.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "core/AppData.h"
#include "enemies/Boss3Panel.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "gimmicks/Boss4BeforeGimmick2.h"
#include "play/GameController.h"
#include "screens/Guage.h"

namespace {
constexpr float GUAGE_FILL_TIME = 2.5f;
constexpr float ZOOM_OUT_TIME = 1.0f;
constexpr float NAME_IN_TIME = 0.25f;
constexpr float NAME_SHAKE_TIME = 3.0f;
constexpr float NAME_SHAKE = 10.0f;
constexpr float NAME_OUT_TIME = 0.4f;
}  // namespace

void GameController::BossAnimeStart() {
    if (bossAnimeCount == 0) {
        if (startFlag) pause(true);
        StopFlag = true;
        for (auto& h : uiContainerArray)
            if (eng::GameObject* g = h.Get()) g->SetActive(false);
    }
    ++bossAnimeCount;
}

void GameController::BossAnimeEnd() { --bossAnimeCount; }

Guage* GameController::InitBossHpGuage(float maxHp) {
    Guage* gauge = BossHpGuage.Get();
    if (!gauge) return nullptr;
    if (gauge->gameObject().activeSelf()) return gauge;
    BossAnimeStart();
    gauge->gameObject().SetActive(true);
    gauge->ChangedAnimation = true;
    gauge->AnimationTime = GUAGE_FILL_TIME;
    gauge->OnShadow = false;
    gauge->Init(0.0f, maxHp);
    eng::Handle<GameController> self(this);
    bossGuageCompleteId = gauge->OnComplete.Add([self](int, float) {
        GameController* gc = self.Get();
        Guage* g = gc ? gc->BossHpGuage.Get() : nullptr;
        if (!gc || !g) return;
        gc->BossAnimeEnd();
        g->OnComplete.Remove(gc->bossGuageCompleteId);
        g->AnimationTime = 1;
        g->OnShadow = true;
        g->GuageDefaultValue = g->GuageMaxValue;
        g->GuageReset();
    });
    AppData* app = AppData::Instance();
    if (app && app->AreaId == 3)
        if (Boss3Panel* panel = boss3Panel.Get()) {
            BossAnimeStart();
            eng::Handle<Boss3Panel> p(panel);
            panel->Init([self, p] {
                if (GameController* gc = self.Get()) gc->BossAnimeEnd();
                if (Boss3Panel* shown = p.Get()) shown->gameObject().SetActive(false);
            });
        }
    return gauge;
}

void GameController::applyBossZoom(float v) {
    if (!bossZoom) return;
    const BossZoom& z = *bossZoom;
    const float t = std::fabs(z.magnification - 1) > 1e-6f ? (v - 1) / (z.magnification - 1) : 1.0f;
    // The boss's point moves from where it is to the middle while the containers scale about themselves.
    const eng::Vec3 boss = z.target + (z.centre - z.target) * t;
    for (const BossZoom::Start& s : z.starts)
        if (eng::Transform* tr = s.t.Get()) {
            tr->SetLocalScale({v, v, 1});
            tr->SetPosition(boss - (z.target - s.position) * v);
        }
}

namespace {
/// The world box of a rectangle's corners.
struct Box {
    eng::Vec2 min, max;
};
std::optional<Box> worldBox(const eng::RectTransform* rt) {
    if (!rt) return std::nullopt;
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    Box b{eng::Vec2(c[0]), eng::Vec2(c[0])};
    for (const eng::Vec3& p : c) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}
}  // namespace

void GameController::keepZoomInsideStage(BossZoom& zoom) const {
    // The drawn stage (its background), else the floor's world; the screen is the canvas.
    std::optional<Box> stage =
        worldBox(backGroundImage ? backGroundImage->gameObject().rectTransform() : nullptr);
    if (!stage && !StageRectWorldList.empty()) stage = worldBox(StageRectWorldList[0].Get());
    const std::optional<Box> screen = worldBox(CanvasRect.Get());
    if (!stage || !screen) return;
    // A point p at rest comes to centre + (p - target) x z: the zoomed stage must still cover the screen, so
    // the boss comes to the middle only as far as the stage's edges allow.
    const float z = zoom.magnification;
    auto clampAxis = [z](float& centre, float target, float stageMin, float stageMax, float screenMin,
                         float screenMax) {
        const float lo = screenMax - (stageMax - target) * z;
        const float hi = screenMin - (stageMin - target) * z;
        if (lo <= hi) centre = std::clamp(centre, lo, hi);
    };
    clampAxis(zoom.centre.x, zoom.target.x, stage->min.x, stage->max.x, screen->min.x, screen->max.x);
    clampAxis(zoom.centre.y, zoom.target.y, stage->min.y, stage->max.y, screen->min.y, screen->max.y);
}

void GameController::BossZoomAnime(eng::Transform* pos, eng::Vec3 bossScale, std::optional<float> time) {
    BossAnimeStart();
    // A second zoom starts from the view at rest: the containers and the boss are measured there.
    if (bossZoom) applyBossZoom(1);
    const float sx = bossScale.x != 0 ? bossScale.x : 1.0f;
    const float z = bossZoomMagnification() / sx;
    BossZoom zoom;
    std::set<eng::Transform*> seen;
    auto add = [&](eng::Transform* t) {
        if (t && seen.insert(t).second)
            zoom.starts.push_back({eng::Handle<eng::Transform>(t), t->position()});
    };
    for (auto& h : StageRectWorldList)
        if (auto* rt = h.Get()) add(rt->parent());
    for (auto& h : stageRectBackGroundList)
        if (auto* rt = h.Get()) add(rt->parent());
    zoom.target = pos ? pos->position() : eng::Vec3{};
    zoom.centre = zoom.target;
    if (eng::Camera* camera = eng::Camera::main())
        zoom.centre = {camera->transform().position().x, camera->transform().position().y, zoom.target.z};
    zoom.magnification = z;
    keepZoomInsideStage(zoom);
    bossZoom = zoom;
    if (auto* overlay = stageRectWorldOverLay.Get()) overlay->SetLocalScale({0, 0, 1});
    if (!startFlag || !time) {
        applyBossZoom(z);
        BossAnimeEnd();
        return;
    }
    tweenBossZoom(1, z, *time, [](GameController& gc) { gc.BossAnimeEnd(); });
}

void GameController::tweenBossZoom(float from, float to, float time,
                                   std::function<void(GameController&)> done) {
    eng::TweenArgs args;
    args.from = from;
    args.to = to;
    args.time = time;
    eng::Handle<GameController> self(this);
    args.onUpdateAction = [self](float v) {
        if (GameController* gc = self.Get()) gc->applyBossZoom(v);
    };
    args.onCompleteAction = [self, done = std::move(done)] {
        if (GameController* gc = self.Get()) done(*gc);
    };
    eng::Tween::ValueTo(&gameObject(), args);
}

void GameController::bossZoomOut() {
    BossAnimeStart();
    if (!bossZoom) {
        BossAnimeEnd();
        return;
    }
    tweenBossZoom(bossZoom->magnification, 1, ZOOM_OUT_TIME, [](GameController& gc) {
        gc.applyBossZoom(1);
        gc.bossZoom.reset();
        gc.BossAnimeEnd();
    });
}

eng::Routine GameController::WaitBossZoomOut() {
    co_await eng::Wait::Until([this] { return bossAnimeCount <= 0; });
    bossZoomOut();
    co_await eng::Wait::Until([this] { return bossAnimeCount <= 0; });
    StopFlag = false;
    for (auto& h : uiContainerArray)
        if (eng::GameObject* g = h.Get()) g->SetActive(true);
    if (auto* overlay = stageRectWorldOverLay.Get()) overlay->SetLocalScale({1, 1, 1});
    if (startFlag) restart();
    if (!BossAnimeAction.empty()) {
        BossAnimeAction.Invoke();
        BossAnimeAction.Clear();
    }
}

void GameController::DisplayBossName() {
    eng::Text* big = BigBossNemeText.Get();
    if (!big) return;
    if (eng::Text* name = bossName.Get()) big->text = name->text;
    big->SetEnabled(true);
    big->transform().SetLocalScale({0, 0, 1});
    StartCoroutine(displayBossName());
}

eng::Routine GameController::displayBossName() {
    eng::Handle<eng::Text> big(BigBossNemeText.Get());
    if (!big) co_return;
    eng::TweenArgs grow;
    grow.scale = eng::Vec3{1, 1, 1};
    grow.time = NAME_IN_TIME;
    eng::Tween::ScaleTo(&big->gameObject(), grow);
    co_await eng::Wait::Seconds(NAME_IN_TIME);
    if (!big) co_return;
    eng::TweenArgs shake;
    shake.amount = eng::Vec3{NAME_SHAKE, NAME_SHAKE, 0};
    shake.time = NAME_SHAKE_TIME;
    shake.islocal = true;
    eng::Tween::ShakePosition(&big->gameObject(), shake);
    co_await eng::Wait::Seconds(NAME_SHAKE_TIME);
    if (!big) co_return;
    if (auto* rt = big->gameObject().rectTransform()) rt->anchoredPosition = {0, 0};
    eng::TweenArgs shrink;
    shrink.scale = eng::Vec3{0, 0, 1};
    shrink.time = NAME_OUT_TIME;
    eng::Tween::ScaleTo(&big->gameObject(), shrink);
    co_await eng::Wait::Seconds(NAME_OUT_TIME);
    if (!big) co_return;
    big->transform().SetLocalScale({0, 0, 1});
    big->SetEnabled(false);
}

void GameController::Boss4Start() {
    SpecialBgmFlag = false;
    bgmPlay(true);
}

bool GameController::BossStageHasBoss() const {
    if (auto* registry = EnemyManager::Of(this))
        for (auto& [section, table] : registry->EnemyList)
            for (auto& [seq, enemy] : table)
                if (AbstractEnemy* e = enemy.Get(); e && e->GetPopData().BossFlag) return true;
    AppData* app = AppData::Instance();
    if (!app || !eng::GameObject::FindObjectOfType<Boss4BeforeGimmick2>()) return false;
    return app->GetPopEnemyByKey(0, 0).BossFlag;
}

void GameController::checkBossStage() {
    if (!IsBossStage() || BossStageHasBoss()) return;
    eng::LogError(
        "GameController: boss stage ", stageData->AreaId, "-", stageData->StageId,
        " has no boss (no m_pop_enemy row with boss_flag 1 whose enemy could be created); the stage "
        "cannot be cleared and ends as a retire");
    eng::Handle<GameController> self(this);
    DisplayTextWindow(
        {"このステージのボスが見つかりません。\nメニューにもどります。"},
        [self] {
            if (GameController* gc = self.Get()) gc->retireFlag = true;
        },
        false);
}
