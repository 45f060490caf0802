/*
 * Runs a tree from its first wobble to its fall as a chain of tweens. Update only starts the
 * chain, once the stage is playing; from then on fallCheck either wobbles and is called again when
 * the wobble ends, or starts the fall. Both tweens call changeColliderSize on each update, which
 * derives the collider, the shadow and the moment the enemies appear from the current lean. Init
 * must run first, since it records the collider's original points and the number of figures shown.
 */
#include "gimmicks/FallTree.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/tween/Tween.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(FallTree);

void FallTree::Init(IStage& controller, int executeTime, bool mirrored, std::vector<int> enemyKeys,
                    int floor) {
    gameController.Reset(&controller);
    executeTimeCount = executeTime;
    enemyKeyList = std::move(enemyKeys);
    direction = mirrored;
    floorId = floor;
    if (EnemyImageRectList.size() < 2)
        eng::LogError("FallTree ", gameObject().name, ": the template has fewer than two enemy figures");
    // The sign set here also decides the side of the fall: fallCheck reads it back from the angle.
    transform().SetLocalEulerAngles({0, 0, mirrored ? 5.0f : -5.0f});
    rotation = mirrored ? 10.0f : -10.0f;
    for (size_t i = 0; i < EnemyImageRectList.size() && i < 2; ++i)
        if (eng::RectTransform* f = EnemyImageRectList[i].Get()) {
            const eng::Vec3 e = f->eulerAngles();
            if (mirrored) {
                eng::Vec3 s = f->localScale();
                f->SetLocalScale({-s.x, s.y, s.z});
                // The flip through the x scale goes with a change of sign in the angle: an e.z of
                // 20 becomes -30 here and 30 in the other branch.
                f->SetEulerAngles({e.x, e.y, -e.z - 10});
            } else {
                f->SetEulerAngles({e.x, e.y, e.z + 10});
            }
        }
    if (eng::RectTransform* sh = shadow.Get()) {
        if (mirrored) sh->SetLocalScale({-1, 1, 1});
        sh->anchoredPosition = {0, 0};
        // Floors count from 1 and the list from 0; for a floor outside the list the shadow keeps
        // its parent.
        if (floor >= 1 && floor <= static_cast<int>(controller.ShadowContainerList.size()))
            if (eng::Transform* holder = controller.ShadowContainerList[static_cast<size_t>(floor - 1)].Get())
                sh->SetParent(holder, true);
        if (auto* image = sh->gameObject().GetComponent<eng::Image>())
            image->SetEnabled(controller.ShadowFlag());
        // Set after the change of parent, so that no tilt is carried over into the shadow.
        sh->SetEulerAngles({0, 0, 0});
    }
    if (eng::EdgeCollider2D* edge = Collider.Get()) defaultPoints = edge->points();
    // Starting from 0 means that a collider with no point above 0 ends up with 0, which
    // changeColliderSize tests before it divides.
    defaultPointsMaxY = 0;
    for (const auto& p : defaultPoints) defaultPointsMaxY = std::max(defaultPointsMaxY, p.y);
    if (transform().childCount() > 0)
        if (auto* first = dynamic_cast<eng::RectTransform*>(transform().GetChild(0)))
            PointsMaxY = first->rect().height;
    AppData* app = AppData::Instance();
    shownFigures = 0;
    // Stops at the shorter list, so shownFigures can index both lists later on.
    for (size_t i = 0; i < EnemyImageRectList.size() && i < enemyKeyList.size(); ++i)
        if (eng::RectTransform* f = EnemyImageRectList[i].Get()) {
            f->gameObject().SetActive(true);
            if (app)
                if (auto* image = f->gameObject().GetComponent<eng::Image>())
                    image->color = app->GetPopEnemyByKey(0, enemyKeyList[i]).GetColor();
            ++shownFigures;
        }
    if (eng::AudioSource* se = Se.Get()) {
        const eng::RectTransform* canvas = controller.CanvasRect.Get();
        se->maxDistance = controller.SceneSizeY() * (canvas ? canvas->localScale().y : 1.0f) * 2;
    }
}

// Folds both sides into one positive angle: a z of 5 gives 5, and a z of 355, which is 5 degrees
// the other way, gives 5 too.
float FallTree::Lean() const {
    const float z = transform().localEulerAngles().z;
    return z <= 180 ? z : 360 - z;
}

void FallTree::Update() {
    if (!waiting) return;
    IStage* gc = gameController.Get();
    if (!gc || gc->NowGameStatus() != ConstValue::GameStatus::Playing) return;
    waiting = false;
    if (transform().childCount() > 0) transform().GetChild(0)->SetLocalEulerAngles({0, 0, 0});
    fallCheck();
}

void FallTree::fallCheck() {
    IStage* gc = gameController.Get();
    if (!gc) return;
    eng::Handle<FallTree> self(this);
    // The count is looked at only between wobbles, so a limit reached during one takes effect when
    // that wobble ends, up to WOBBLE_TIME later.
    if (gc->TimeLimitCount() < executeTimeCount) {
        eng::TweenArgs wobble;
        wobble.amount = eng::Vec3{0, 0, rotation};
        wobble.time = WOBBLE_TIME;
        // The callbacks hold a handle instead of the bare pointer, so a tween that outlives the
        // tree finds nothing and does nothing.
        wobble.onUpdateAction = [self](float) {
            if (FallTree* t = self.Get()) t->changeColliderSize();
        };
        wobble.onCompleteAction = [self] {
            if (FallTree* t = self.Get()) t->fallCheck();
        };
        eng::Tween::PunchRotation(&gameObject(), wobble);
        return;
    }
    falling = true;
    AppData* app = AppData::Instance();
    if (eng::AudioSource* se = Se.Get();
        se && app && app->GetSeVolume() > 0 && app->SaveData().PlaySeFlag()) {
        se->volume = app->GetSeVolume();
        const eng::RectTransform* canvas = gc->CanvasRect.Get();
        se->maxDistance = gc->SceneSizeY() * (canvas ? canvas->localScale().y : 1.0f) * 1.2f;
        se->Play();
    }
    eng::TweenArgs fall;
    fall.z = transform().localEulerAngles().z <= 180 ? 90.0f : -90.0f;
    fall.time = FALL_TIME;
    fall.islocal = true;
    fall.easetype = eng::EaseType::EaseInQuad;
    fall.onUpdateAction = [self](float) {
        if (FallTree* t = self.Get()) t->changeColliderSize();
    };
    eng::Tween::RotateTo(&gameObject(), fall);
}

void FallTree::changeColliderSize() {
    const float lean = Lean();
    if (eng::EdgeCollider2D* edge = Collider.Get(); edge && !defaultPoints.empty()) {
        // A trunk whose collider lies at its foot (no point above 0) has no height to stretch from: it
        // keeps its shape rather than dividing by nothing.
        const float k =
            defaultPointsMaxY > 0 ? (PointsMaxY - defaultPointsMaxY) * lean / 90 / defaultPointsMaxY + 1 : 1;
        // Scales a copy of the original points each time; scaling the current ones would compound
        // from update to update.
        std::vector<eng::Vec2> points = defaultPoints;
        for (auto& p : points) p.y *= k;
        edge->SetPoints(points);
    }
    IStage* gc = gameController.Get();
    if (lean >= 45 && !createEnemyFlag && gc && gc->Enemies()) {
        // Set before the loop so that the enemies are created once, though this runs on every
        // later update of the fall as well.
        createEnemyFlag = true;
        const eng::Vec3 at = transform().localPosition();
        for (int i = 0; i < shownFigures; ++i) {
            eng::RectTransform* f = EnemyImageRectList[static_cast<size_t>(i)].Get();
            if (!f) continue;
            f->gameObject().SetActive(false);
            const eng::Vec2 p =
                MyMath::AngleAndDistanceToPos({at.x, at.y}, transform().localEulerAngles().z,
                                              f->localPosition().y * transform().localScale().y);
            // Only x follows the figure's place along the trunk; y is that of the tree itself.
            gc->Enemies()->CreateEnemyByKeyAndPos(enemyKeyList[static_cast<size_t>(i)], {p.x, at.y, 0});
        }
    }
    // Widens from 1 when upright to 1.35 at 45 degrees and 1.7 when lying, negative for a mirrored
    // tree.
    if (eng::RectTransform* sh = shadow.Get())
        sh->SetLocalScale({(lean * 0.7f / 90 + 1) * (direction ? -1.0f : 1.0f), 1, 1});
}

void FallTree::OnGamePause(bool pause) {
    GamePause::OnGamePause(pause);
    // A second pause before the restart is ignored, so restart is not registered twice.
    if (!pause || pauseFlag) return;
    pauseFlag = true;
    if (eng::Tween::IsRunning(&gameObject())) eng::Tween::Pause(&gameObject());
    if (eng::AudioSource* se = Se.Get(); se && se->isPlaying()) {
        se->Pause();
        // Remembers that the sound was cut off by the pause, so restart resumes it only in that
        // case.
        pauseSeFlag = true;
    }
    if (IStage* gc = gameController.Get()) {
        eng::Handle<FallTree> self(this);
        gc->PauseRestartAction.Add([self] {
            if (FallTree* t = self.Get()) t->restart();
        });
    }
}

void FallTree::restart() {
    if (!pauseFlag) return;
    pauseFlag = false;
    eng::Tween::Resume(&gameObject());
    if (pauseSeFlag) {
        pauseSeFlag = false;
        if (eng::AudioSource* se = Se.Get()) se->UnPause();
    }
}
