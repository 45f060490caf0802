/*
 * Runs a tree whose hidden figure peeks out in a repeating cycle until the first shake, then
 * slides down and leaves as a follower row passed to a callback. Init looks the figure up, adds
 * one to the follower count and starts the wait clock. Update picks the phase from shared state: a
 * live fall clock means falling, otherwise a clear executeFlag means peeking. shake switches from
 * peeking to falling, and the last fall step emits the row, takes the count back and turns the
 * figure's images off.
 */
#include "gimmicks/ZadovaTree.h"

#include <algorithm>
#include <cmath>

#include "core/AppData.h"
#include "core/DbListParsers.h"
#include "core/MyLibrary.h"
#include "core/MyMath.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "player/ZadovaManager.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ZadovaTree);

bool ZadovaTree::Init(IStage& controller, int floor, std::function<void(const GimmickEntity&)> create,
                      int areaSequence) {
    Tree::Init(controller, floor);
    createZadova = std::move(create);
    areaSequenceNo = areaSequence;
    AppData* app = AppData::Instance();
    const ZadovaEntity* row = app ? app->GetZadova(areaSequence) : nullptr;
    if (!row) {
        eng::LogError("ZadovaTree ", gameObject().name, ": SequanceNo ", areaSequence,
                      " names no m_zadova row; the tree holds nobody");
        if (auto* group = zadovaImageParent.Get()) group->gameObject().SetActive(false);
        // Marks the tree as already shaken: Update then skips the peek and shake stops after the
        // base class's part, so no follower comes out.
        executeFlag = true;
        return false;
    }
    if (controller.Followers()) controller.Followers()->ChangeGimmickCreateZadovaCount(1);
    // Remembers that this tree added one to the count, so that fall takes it back once.
    counted = true;
    imageId = row->ImageId;
    hair = row->HairColor();
    if (auto* group = zadovaImageParent.Get())
        group->SetLocalEulerAngles({0, 0, eng::Random::Range(-20.0f, 20.0f)});
    auto* followers = dynamic_cast<ZadovaManager*>(controller.Followers());
    using P = ZadovaManager::ImagePattern;
    const std::pair<eng::Image*, P> layers[] = {
        {bodyImage.Get(), P::Body}, {hairImage.Get(), P::Hair}, {clothesImage.Get(), P::Clothes}};
    for (auto [image, pattern] : layers) {
        if (!image) continue;
        if (followers) image->sprite = followers->GetDefaultImage(pattern, imageId, 2);
        image->SetEnabled(true);
    }
    if (auto* h = hairImage.Get()) h->color = row->HairColor();
    if (auto* c = clothesImage.Get()) c->color = row->ClothesColor();
    waitTimer.emplace(WAIT_TIME);
    return true;
}

// The three ranges join end to end as the count runs from 0 to 50: hide goes from -50 to 0, appear
// from 0 to 50, perfectHide from 50 back to -50. Changing one without its neighbours makes the
// figure jump when the status changes.
float ZadovaTree::PeekDistance() const {
    const float c = static_cast<float>(moveCount);
    switch (status) {
        case hideStatus::hide:
            return c - MOVE_STEPS;
        case hideStatus::appear:
            return c;
        case hideStatus::perfectHide:
            return MOVE_STEPS - 2 * c;
    }
    return 0;
}

void ZadovaTree::peek() {
    if (moveTimer) {
        const int64_t n = moveTimer->ResetCount();
        if (n <= 0) return;
        moveCount += static_cast<int>(n);
        // Strictly greater, so a count of exactly 50 draws the end position and leaves the clock
        // running; the next step is cut back to 50 and ends the move.
        if (moveCount > MOVE_STEPS) {
            moveCount = MOVE_STEPS;
            moveTimer.reset();
            waitTimer.emplace(WAIT_TIME);
        }
        if (auto* group = zadovaImageParent.Get())
            group->anchoredPosition =
                MyMath::AngleAndDistanceToPos({0, 0}, group->localEulerAngles().z, PeekDistance());
        return;
    }
    if (waitTimer && waitTimer->CheckElapd()) {
        waitTimer.reset();
        moveTimer.emplace(MOVE_STEP);
        moveCount = 0;
        // The status advances when a move starts, not when it ends, so the first move after Init
        // is appear.
        status = static_cast<hideStatus>((static_cast<int>(status) + 1) % 3);
    }
}

void ZadovaTree::shake() {
    Tree::shake();
    if (executeFlag) return;
    executeFlag = true;
    if (auto* group = zadovaImageParent.Get()) {
        group->SetSiblingIndex(1);
        group->anchoredPosition = {0, 0};
        group->SetLocalEulerAngles({0, 0, 0});
        // fall scales this height down to 0, so it has to be stored before the first fall step.
        startAnchor = group->anchorMin.y;
    }
    if (auto* m = mask.Get()) m->SetActive(false);
    moveTimer.reset();
    waitTimer.reset();
    if (auto* area = touchCollider.Get()) eng::GameObject::Destroy(area);
    touchCollider.Reset();
    fallTimer.emplace(FALL_STEP);
    fallCount = 0;
}

GimmickEntity ZadovaTree::FollowerRow() const {
    IStage* gc = gameController.Get();
    GimmickEntity row;
    if (!gc) return row;
    eng::GameObject* holder =
        MyLibrary::SelectParentByTag(const_cast<eng::GameObject*>(&gameObject()), "Parent");
    const eng::Vec3 local = holder ? holder->transform().localPosition() : transform().localPosition();
    const float sceneY = gc->SceneSizeY();
    row.SceneId = gc->GetNowPosSceneId(local);
    row.FloorId = 1;
    row.GimmickId = static_cast<int>(ConstValue::GimmickId::Zadova);
    row.TemplateIndex = ZADOVA_TEMPLATE_INDEX;
    float x = local.x / gc->CanvasWidth();
    float y = std::fmod((local.y - IStage::SCENE_OFFSET_Y) / sceneY, 1.0f) - 0.1f;
    // The follower stands inside the stage: not beyond its sides, not below its first section.
    x = std::clamp(x, 0.05f, 0.95f);
    // Taking off 0.1 can cross the section's lower edge: 0.05 becomes -0.05, which in section 3
    // turns into 0.95 of section 2. Section 1 has nothing below it, so the height there becomes
    // 0.02.
    if (y < 0) {
        if (row.SceneId > 1) {
            row.SceneId -= 1;
            y += 1;
        } else {
            y = 0.02f;
        }
    }
    if (row.SceneId < 1) row.SceneId = 1;
    row.SceneAnchorMinX = row.SceneAnchorMaxX = x;
    row.SceneAnchorMinY = row.SceneAnchorMaxY = y;
    // Writes a colour channel as a whole number, 0.5 giving 128. The three entries with key 18
    // differ only by their order: red, green, blue.
    auto c = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255))); };
    row.TargetPatternAndIdList = db_lists::ParseTargetList(
        "3/0,4/" + std::to_string(SERIF_ID) + ",5/" + std::to_string(imageId) + ",16/" +
        std::to_string(areaSequenceNo) + ",18/" + c(hair.r) + ",18/" + c(hair.g) + ",18/" + c(hair.b));
    row.CanvasPattern = ConstValue::CanvasPattern::World;
    if (AppData* app = AppData::Instance()) {
        row.AreaId = app->AreaId;
        row.StageId = app->StageId;
    }
    return row;
}

void ZadovaTree::fall() {
    const int64_t n = fallTimer->ResetCount();
    if (n <= 0) return;
    fallCount = std::min(FALL_STEPS, fallCount + static_cast<int>(n));
    if (auto* group = zadovaImageParent.Get()) {
        // The anchor sinks in a straight line to 0: starting at 0.4, step 25 of 100 gives 0.3.
        group->anchorMin = {group->anchorMin.x, (FALL_STEPS - fallCount) * startAnchor / FALL_STEPS};
        group->anchorMax = group->anchorMin;
    }
    if (fallCount < FALL_STEPS) return;
    // With this clock gone and executeFlag set, Update has nothing left to do, so the row is
    // emitted once.
    fallTimer.reset();
    const GimmickEntity row = FollowerRow();
    if (createZadova) createZadova(row);
    if (IStage* gc = gameController.Get(); gc && gc->Followers() && counted)
        gc->Followers()->ChangeGimmickCreateZadovaCount(-1);
    counted = false;
    for (auto* image : {bodyImage.Get(), hairImage.Get(), clothesImage.Get()})
        if (image) image->SetEnabled(false);
}

void ZadovaTree::Update() {
    if (fallTimer) return fall();
    if (!executeFlag) peek();
}

void ZadovaTree::OnApplicationPause(bool paused) {
    if (!paused) return;
    for (auto* t : {&moveTimer, &waitTimer, &fallTimer})
        if (*t) (*t)->Pause();
    if (IStage* gc = gameController.Get()) {
        // The restart action can outlive the tree, so it holds a handle and checks it instead of
        // capturing the bare pointer.
        eng::Handle<ZadovaTree> self(this);
        gc->PauseRestartAction.Add([self] {
            if (ZadovaTree* t = self.Get()) t->restart();
        });
    }
}

void ZadovaTree::restart() {
    for (auto* t : {&moveTimer, &waitTimer, &fallTimer})
        if (*t) (*t)->Restart();
}
