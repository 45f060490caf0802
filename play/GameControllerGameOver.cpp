// A play that ends without a clear: the character's hit points at 0 (Hp0), the time limit used up
// (TimeOver) or a retire from the pause panel (Retire). The first frame stops the stage and ends it as a
// game over (the held gains dropped); a death then shows the character falling, one sprite a second,
// keeps a picture of it (Dead.png), zooms in on the body and brings up the game-over panel. The panels
// offer a retry, the menu or the stage selection.
#include <algorithm>
#include <set>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SceneRoute.h"
#include "core/SoundManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "gimmicks/DarkMaskManager.h"
#include "play/DeathCrop.h"
#include "play/GameController.h"
#include "play/TouchController.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "services/AdManager.h"
#include "services/ScreenShotUtil.h"

using S = ConstValue::GameStatus;
using Death = GameController::deadProcess;

namespace {
constexpr float DEATH_SPRITE_TIME = 1000;  // ms per death sprite
constexpr float ZOOM_TIME = 2;             // s
const std::string DEAD_PICTURE = "Dead.png";
}  // namespace

// After the first frame only a death has further steps here. The time-over fade runs on its own
// tween, and a retire shows its panel straight away.
void GameController::gameOverProcess() {
    if (!saveFlag) {
        gameOverFirstFrame(NowGameStatus());
        return;
    }
    if (NowGameStatus() == S::Hp0) deathStep();
}

void GameController::gameOverFirstFrame(ConstValue::GameStatus status) {
    AppData* app = AppData::Instance();
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(true);
    if (status == S::Retire) {
        if (auto* panel = endpanel.Get()) panel->SetActive(true);
        if (app) app->PlaySe(ConstValue::SeIndex::AtherGameOver);
        if (auto* anime = gameOverAnime.Get()) anime->Play("Play");
    } else if (status == S::TimeOver) {
        if (auto* panel = timeOverPanel.Get()) {
            panel->gameObject().SetActive(true);
            // Sets panel and text to fully transparent before the tween starts, so they do not
            // flash up at their old alpha for a frame.
            timeOverAnime(0);
            eng::TweenArgs fade;
            fade.from = 0;
            // Runs past 1 because the text fades in half a unit after the panel: the panel is full
            // at 1, the text at 1.5.
            fade.to = 1.5f;
            fade.time = 5;
            eng::Handle<GameController> self(this);
            fade.onUpdateAction = [self](float v) {
                if (GameController* gc = self.Get()) gc->timeOverAnime(v);
            };
            fade.onCompleteAction = [self] {
                if (GameController* gc = self.Get()) gc->completeTimeOverAnime();
            };
            eng::Tween::ValueTo(&panel->gameObject(), fade);
        }
        if (app) app->PlaySe(ConstValue::SeIndex::AtherGameOver);
    } else if (status == S::Hp0) {
        gameOverProcessTimer.emplace(DEATH_SPRITE_TIME);
        if (PlayerData)
            if (PlayerParts* parts = PlayerData->Parts(); parts && parts->PlayerImage)
                parts->PlayerImage->color = eng::Color::white();
    }
    // Every way: the stage stops and ends as lost.
    if (DarkMaskMgr) DarkMaskMgr->ProcessingFlag = false;
    // Scaling x and y to 0 hides the text window without deactivating its object.
    if (auto* window = displayTextAnime.Get()) window->transform().SetLocalScale({0, 0, 1});
    if (textController) textController->End();
    if (ZadovaMgr) ZadovaMgr->DisableBodies();
    playerView->GameOver();
    if (WeaponMgr) {
        WeaponMgr->GameOver();
        WeaponMgr->CloseWeaponMenu();
    }
    if (TouchController* touch = TouchController::Of(*this))
        if (touch->crossCursolMgr) touch->crossCursolMgr->ControllerImageInitColor();
    eng::Toggle* autoToggle = AutoAttackButton.Get();
    // The toggle is read before it is switched off on the next line. In the other order GameEnd
    // would always be told that auto attack was off.
    if (app) app->GameEnd(autoToggle && autoToggle->isOn(), true);
    if (autoToggle) autoToggle->SetIsOn(false);
    // Set last, so the game over is booked once and later frames go on to deathStep alone.
    saveFlag = true;
}

void GameController::deathStep() {
    if (!gameOverProcessTimer || !gameOverProcessTimer->CheckElapd()) return;
    AppData* app = AppData::Instance();
    switch (gameOverState) {
        case Death::changeDirection:
            // GameOverAnime is called once per tick and returns false while sprites are still to
            // come, so the state stays here until the fall is finished. Without PlayerData the
            // step goes on at once.
            if (PlayerData && !PlayerData->GameOverAnime()) return;
            // The picture is taken before zoomOnBody starts, so the crop is worked out from the
            // stage at its normal scale.
            writeDeathPicture();
            gameOverState = Death::panelActive;
            // As long as the zoom itself, 2 s written as 2000 ms, so that the panel follows when
            // the zoom has run.
            gameOverProcessTimer.emplace(ZOOM_TIME * 1000);
            zoomOnBody();
            if (app) app->PlaySe(ConstValue::SeIndex::Shocking);
            return;
        case Death::panelActive:
            if (auto* panel = endpanel.Get()) panel->SetActive(true);
            gameOverState = Death::end;
            if (auto* anime = gameOverAnime.Get()) anime->Play("Play");
            if (app) app->PlaySe(ConstValue::SeIndex::AtherGameOver);
            return;
        case Death::end:
            return;
    }
}

void GameController::writeDeathPicture() {
    eng::RectTransform* player = PlayerRect.Get();
    eng::Camera* camera = eng::Camera::main();
    if (!player) return;
    const eng::Vec2 screen{static_cast<float>(eng::Screen::width()),
                           static_cast<float>(eng::Screen::height())};
    // The crop needs a screen position, so the body's world position is converted by the camera;
    // without a camera it is used as it is.
    const eng::Vec3 at = camera ? camera->WorldToScreenPoint(player->position()) : player->position();
    const eng::Rect crop = DeathCrop::Square(screen, {at.x, at.y}, player->lossyScale().x);
    ScreenShotUtil::CaptchaScreen(camera, DEAD_PICTURE, crop);
}

void GameController::zoomOnBody() {
    eng::RectTransform* player = PlayerRect.Get();
    if (!player) return;
    // With a scene height of 1000 and a stage scale of 1 this is 1000 / 200 * 1.25 = 6.25, so a
    // body 200 units high ends at 1250, or 1.25 times the scene height. A stage scale of 2 halves
    // the factor, and a scale of 0 or less is taken as 1 to avoid a division by zero.
    const float r = SceneSizeY() / 200.0f * 1.25f / (StageScale.x > 0 ? StageScale.x : 1.0f);
    // The stage containers scale up around the body, which moves to the middle of the screen as they do.
    std::vector<eng::Transform*> zoomed;
    // Several rects can share one parent; the set lets each container into the list once.
    std::set<eng::Transform*> seen;
    auto add = [&](eng::Transform* t) {
        if (t && seen.insert(t).second) zoomed.push_back(t);
    };
    for (auto& h : StageRectWorldList)
        if (auto* rt = h.Get()) add(rt->parent());
    for (auto& h : stageRectBackGroundList)
        if (auto* rt = h.Get()) add(rt->parent());
    add(stageRectWorldOverLay.Get());
    // The start values of a container. Each tween step works from these and not from the last
    // position, so no error adds up over the zoom.
    struct Start {
        eng::Handle<eng::Transform> t;
        eng::Vec3 position;
        eng::Vec3 toBody;
    };
    std::vector<Start> starts;
    const eng::Vec3 body = player->position();
    for (eng::Transform* t : zoomed)
        starts.push_back({eng::Handle<eng::Transform>(t), t->position(), body - t->position()});
    // The target takes x and y from the camera but keeps the body's z, so the stage does not shift
    // in depth. Without a camera the body stays where it is.
    eng::Vec3 centre = body;
    if (eng::Camera* camera = eng::Camera::main())
        centre = {camera->transform().position().x, camera->transform().position().y, body.z};

    eng::TweenArgs zoom;
    zoom.from = 1;
    zoom.to = r;
    zoom.time = ZOOM_TIME;
    eng::Handle<GameController> self(this);
    // Starts and positions are captured by value because the tween runs on after this method has
    // returned.
    zoom.onUpdateAction = [self, starts, body, centre, r](float v) {
        // Turns the scale into progress from 0 to 1: with r = 5, a scale of 3 gives 0.5. For r of
        // 1 or less t is 1 at once, which also avoids dividing by zero.
        const float t = r > 1 ? (v - 1) / (r - 1) : 1;
        for (const Start& s : starts)
            if (eng::Transform* tr = s.t.Get()) {
                tr->SetLocalScale({v, v, 1});
                // The first two terms keep the body in place while its container grows: with the
                // container at 0, the body at 100 and v = 3, the container moves to -200 and the
                // body lands on -200 + 3 * 100 = 100. The last term then slides it towards the
                // centre.
                tr->SetPosition(s.position + s.toBody * (1 - v) + (centre - body) * t);
            }
        if (GameController* gc = self.Get()) gc->gameOverUpdate(v);
    };
    eng::Tween::ValueTo(&gameObject(), zoom);
}

void GameController::gameOverUpdate(float value) {
    // Values of 0 or less are refused because the scale below divides by value.
    if (!PlayerData || value <= 0) return;
    PlayerParts* parts = PlayerData->Parts();
    eng::Image* image = parts ? parts->PlayerImage.Get() : nullptr;
    eng::RectTransform* rt = image ? image->gameObject().rectTransform() : nullptr;
    if (!rt) return;
    // Size and scale cancel out: at value 4 the rect is 800 wide and scaled by 0.25, which leaves
    // 200 in its container. The visible growth thus comes from the container alone.
    rt->sizeDelta = eng::Vec2{200 * value, 200 * value};
    rt->SetLocalScale({1 / value, 1 / value, 1});
}

// At 0.4 the panel has alpha 0.4 and the text 0; at 1.2 the panel is capped at 1 and the text has
// 0.7.
void GameController::timeOverAnime(float value) {
    if (auto* panel = timeOverPanel.Get()) panel->color.a = std::min(value, 1.0f);
    if (auto* text = timeOverText.Get()) text->color.a = value > 0.5f ? std::min(value - 0.5f, 1.0f) : 0.0f;
}

void GameController::completeTimeOverAnime() {
    eng::Image* panel = timeOverPanel.Get();
    if (!panel) return;
    // The buttons appear only when the fade has completed, so the player cannot leave through them
    // before that.
    if (eng::Transform* buttons = panel->transform().Find("ButtonParent"))
        buttons->gameObject().SetActive(true);
}

// ---- retire ----

void GameController::OnClick_ConfirmRetireButton() {
    if (auto* panel = retirePanel.Get()) panel->SetActive(true);
}

void GameController::OnClick_CloseRetireButton() {
    if (auto* panel = retirePanel.Get()) panel->SetActive(false);
}

void GameController::OnClick_RetireButton() {
    OnClick_RestartButton();
    OnClick_CloseRetireButton();
    // Only raises a flag; the game over itself is run by gameOverProcess.
    retireFlag = true;
}

// ---- exits ----

void GameController::OnClick_RetryButton() {
    AppData* app = AppData::Instance();
    if (!app) return;
    if (IsBossStage()) app->RetryBoss();
    // Set before the scene change so that the newly loaded game scene can find it. Without AppData
    // the button does nothing at all.
    app->RetryFlag = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSe();
    MySceneController::ChangeScene(ConstValue::SceneId::Game, true, std::nullopt, false, "", true);
}

void GameController::OnClick_MenuButton() {
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSe();
    MySceneController::ChangeScene(ConstValue::SceneId::Menu, true, ConstValue::BgmIndex::Common);
}

void GameController::OnClick_StageButton() {
    if (AppData* app = AppData::Instance()) {
        // Clears the chosen area and stage before leaving; OnClick_MenuButton keeps them.
        app->AreaId = 0;
        app->StageId = 0;
    }
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    // The stage selection, or the menu while that screen is not built.
    const bool built = SceneRoute::IsBuilt(ConstValue::SceneId::Stage);
    MySceneController::ChangeScene(built ? ConstValue::SceneId::Stage : ConstValue::SceneId::Menu, true,
                                   ConstValue::BgmIndex::Common);
}
