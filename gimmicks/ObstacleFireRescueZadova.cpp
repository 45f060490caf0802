/*
 * Runs a fire whose trapped human calls for help and is turned into a follower when the fire is
 * out. Init looks up the human's row, colours the images and starts the balloon text, which
 * OnFrame copies to the screen. When the base class finishes the flame, afterExtinction starts
 * walkOut, which creates the follower from a moved copy of the row and leaves the object standing
 * as a wall. Without a row the base class's ending runs instead.
 */
#include "gimmicks/ObstacleFireRescueZadova.h"

#include <cmath>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "gimmicks/GimmickParams.h"
#include "gimmicks/SpeechBalloon.h"
#include "player/Zadova.h"
#include "stage/IStage.h"

ENG_REGISTER_COMPONENT(ObstacleFireRescueZadova);

void ObstacleFireRescueZadova::setBalloon(bool show) { speech_balloon::SetShown(helpText.Get(), show); }

bool ObstacleFireRescueZadova::IsBalloonShown() const { return speech_balloon::IsShown(helpText.Get()); }

void ObstacleFireRescueZadova::Init(IStage& controller, std::function<void()> restart, int floor,
                                    const std::optional<std::vector<int>>& list,
                                    std::function<void(const GimmickEntity&)> createAction) {
    // The base gets no rescue number, because walkOut creates the follower itself.
    ObstacleFire::Init(controller, std::move(restart), floor, std::nullopt);
    createZadovaAction = std::move(createAction);
    setBalloon(false);
    zadovaSequence = list && !list->empty() ? list->front() : 0;
    zadovaRow = controller.PoolGimmickRow(zadovaSequence);
    if (!zadovaRow) return;
    // Counted up only when the row exists; walkOut takes the one off again after creating the
    // follower.
    if (controller.Followers()) controller.Followers()->ChangeGimmickCreateZadovaCount(1);
    AppData* app = AppData::Instance();
    using T = ConstValue::GimmickTarget;
    const auto seq = gimmick_params::FirstId(*zadovaRow, T::SequanceNo);
    if (const ZadovaEntity* row = app && seq ? app->GetZadova(*seq) : nullptr) {
        for (auto& h : hairImageList)
            if (auto* i = h.Get()) i->color = row->HairColor();
        for (auto& c : clothesImageList)
            if (auto* i = c.Get()) i->color = row->ClothesColor();
    }
    const auto serif = gimmick_params::FirstId(*zadovaRow, T::Serif);
    std::optional<SerifEntity> data = app && serif ? app->Db().GetSerifByKey(*serif) : std::nullopt;
    // Without a line to say, the balloon stays hidden and textController stays null, which OnFrame
    // and OnGamePause check.
    if (!data || data->SerifList.empty()) return;
    setBalloon(true);
    TextSentencesData block(data->SerifList.begin()->second, {});
    textController =
        std::make_unique<TextController>(std::vector<TextSentencesData>{block}, app->SaveData().TextSpeed(),
                                         500.0f, true, data->LoopFlag, false);
}

void ObstacleFireRescueZadova::OnFrame() {
    ObstacleFire::OnFrame();
    if (!textController) return;
    if (eng::Text* text = helpText.Get()) text->text = textController->DisplayText().value_or("");
}

void ObstacleFireRescueZadova::OnGamePause(bool pause) {
    ObstacleFire::OnGamePause(pause);
    if (!pause || !textController) return;
    textController->Pause();
    if (IStage* gc = gameController.Get()) {
        eng::Handle<ObstacleFireRescueZadova> self(this);
        gc->PauseRestartAction.Add([self] {
            // walkOut may have reset the controller, or the fire may be gone, by the time play
            // resumes, so both are checked again.
            if (auto* f = self.Get(); f && f->textController) f->textController->Restart();
        });
    }
}

void ObstacleFireRescueZadova::afterExtinction() {
    if (!zadovaRow) return ObstacleFire::afterExtinction();
    // Keeps a second call from starting another walkOut and creating a second follower.
    if (walking) return;
    walking = true;
    StartCoroutine(walkOut());
}

eng::Routine ObstacleFireRescueZadova::walkOut() {
    setBalloon(false);
    textController.reset();
    if (auto* anime = zadovaAnime.Get()) AnimatorUtil::Play(*anime, "Move");
    // A missing animator also ends the wait, so the rescue goes on without the animation.
    co_await eng::Wait::Until([this] {
        eng::Animator* anime = zadovaAnime.Get();
        return !anime || AnimatorUtil::IsEnd(*anime);
    });
    IStage* gc = gameController.Get();
    if (!gc) co_return;
    // A copy is changed, so the stored row keeps its own section and anchors.
    GimmickEntity row = *zadovaRow;
    const eng::Vec3 local = transform().localPosition();
    const eng::RectTransform* rect = gameObject().rectTransform();
    const float halfWidth = rect ? rect->rect().width / 2 : 0;
    row.SceneId = gc->GetNowPosSceneId(local);
    // The follower appears half the fire's width plus 120 units to the right: x 400, width 160 and
    // a canvas of 1000 give (400 + 80 + 120) / 1000 = 0.6.
    row.SceneAnchorMinX = row.SceneAnchorMaxX = (local.x + halfWidth + 120) / gc->CanvasWidth();
    // The remainder is the height within one section: 2500 units above the offset with sections of
    // 1000 give 2.5, so 0.5.
    row.SceneAnchorMinY = row.SceneAnchorMaxY =
        std::fmod((local.y - IStage::SCENE_OFFSET_Y) / gc->SceneSizeY(), 1.0f);
    if (createZadovaAction) createZadovaAction(row);
    if (IZadovaManager* followers = gc->Followers()) {
        followers->ChangeGimmickCreateZadovaCount(-1);
        if (Zadova* z = followers->GetNewZadova()) z->Rescue();
    }
    const auto wall = floorId == 1 ? ConstValue::GameLayer::Wall1F : ConstValue::GameLayer::Wall2F;
    // The object is not destroyed as a plain fire is. executeFlag is still set, so SwitchValue
    // does nothing on the wall.
    gameObject().SetLayer(static_cast<int>(wall));
    if (restartAction) restartAction();
    if (eng::Transform* after = afterParent.Get())
        for (int i = 0; i < after->childCount(); ++i) after->GetChild(i)->gameObject().SetActive(false);
}
