/*
 * Runs the play scene's frame: Update derives the status from a fresh snapshot of flags, runs the
 * one step that fits it, then the upkeep shared by all statuses. The snapshot draws on the
 * managers, the player, the timers and the cover panel, so changing one of those is enough to
 * change the status. Until startFlag is set, or while the cover panel shows, only the button
 * upkeep and, once started, the memory upkeep run. While play is stopped, touches go to the
 * TouchController, or without one to the per-finger records in touchActionDict.
 */
#include "play/GameController.h"

#include <algorithm>

#include "core/AppData.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "enemies/Boss3Panel.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "gimmicks/DarkMaskManager.h"
#include "gimmicks/GimmickManager.h"
#include "gimmicks/PartsManager.h"
#include "gimmicks/PopItemManager.h"
#include "play/GameStatusRule.h"
#include "play/InfoPanel.h"
#include "play/PlaySeams.h"
#include "play/TouchController.h"
#include "player/Player.h"
#include "screens/ExpGuage.h"
#include "screens/Guage.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(GameController);

GameController::GameController() : standInPlayerView(std::make_unique<StandInPlayerView>()) {
    playerView = standInPlayerView.get();
}

// Defined here because the header only forward-declares several managers held by unique_ptr;
// destroying them needs their complete types, which this file includes.
GameController::~GameController() = default;

// Each string is a key of its own, separate from the C++ name. Renaming a member leaves its key
// unchanged, and keys with uneven spelling, such as "confrimEnergyDrinkFormat" and "pleaseThouch",
// have to stay as they are for data that uses them.
void GameController::Fields(eng::Schema<GameController>& s) {
    s("BlockPanel", &GameController::BlockPanel);
    s("pausePanel", &GameController::pausePanel);
    s("retirePanel", &GameController::retirePanel);
    s("timeText", &GameController::timeText);
    s("fewTimeColor", &GameController::fewTimeColor);
    s("hurryAnime", &GameController::hurryAnime);
    s("StaminaText", &GameController::StaminaText);
    s("StaminaGuage", &GameController::StaminaGuage);
    s("comboText", &GameController::comboText);
    s("comboGuage", &GameController::comboGuage);
    s("PlayerHpGuage", &GameController::PlayerHpGuage);
    s("RadioGuage", &GameController::RadioGuage);
    s("RadioGuageSoundEffect", &GameController::RadioGuageSoundEffect);
    s("BossHpGuage", &GameController::BossHpGuage);
    s("bossName", &GameController::bossName);
    s("BigBossNemeText", &GameController::BigBossNemeText);
    s("BossAnimeAnimator", &GameController::BossAnimeAnimator);
    s("boss3Panel", &GameController::boss3Panel);
    s("teslaEffect", &GameController::teslaEffect);
    s("uiContainerArray", &GameController::uiContainerArray);
    s("startInfoAnime", &GameController::startInfoAnime);
    s("startInfoText", &GameController::startInfoText);
    s("AutoAttackButton", &GameController::AutoAttackButton);
    s("retryButtonList", &GameController::retryButtonList);
    s("CanvasRect", &GameController::CanvasRect);
    s("StageRectWorldList", &GameController::StageRectWorldList);
    s("stageRectBackGroundList", &GameController::stageRectBackGroundList);
    s("stageRectWorldOverLay", &GameController::stageRectWorldOverLay);
    s("BgPartsContainerList", &GameController::BgPartsContainerList);
    s("BgBeforeItemContainerList", &GameController::BgBeforeItemContainerList);
    s("BgBeforeShadowContainerList", &GameController::BgBeforeShadowContainerList);
    s("BgItemContainerList", &GameController::BgItemContainerList);
    s("ShadowContainerList", &GameController::ShadowContainerList);
    s("BgBeforeItemBeforeContainer", &GameController::BgBeforeItemBeforeContainer);
    s("OverLayObjContainer", &GameController::OverLayObjContainer);
    s("HpGuageContainer", &GameController::HpGuageContainer);
    s("OverLayEffectContainer", &GameController::OverLayEffectContainer);
    s("PlayerEffectContainer", &GameController::PlayerEffectContainer);
    s("BeforeAllEffectContainer", &GameController::BeforeAllEffectContainer);
    s("BeforeUiContainer", &GameController::BeforeUiContainer);
    s("backGroundImage", &GameController::backGroundImage);
    s("PlayerRect", &GameController::PlayerRect);
    s("PlayerCanvas", &GameController::PlayerCanvas);
    s("StarItemEffect", &GameController::StarItemEffect);
    s("playerShadowImage", &GameController::playerShadowImage);
    s("textWindowValue", &GameController::textWindowValue);
    s("displayTextAnime", &GameController::displayTextAnime);
    s("faceWindows", &GameController::faceWindows);
    s("zeroStaminaPanel", &GameController::zeroStaminaPanel);
    s("zeroStaminaDialog", &GameController::zeroStaminaDialog);
    s("rejectionMovieButton", &GameController::rejectionMovieButton);
    s("showMovieButton", &GameController::showMovieButton);
    s("descriptionShowMovieText", &GameController::descriptionShowMovieText);
    s("confirmEnergyDrinkButtonArray", &GameController::confirmEnergyDrinkButtonArray);
    s("confirmEnergyDrinkButtonText", &GameController::confirmEnergyDrinkButtonText);
    s("confirmEnergyDrinkButtonTextFormat", &GameController::confirmEnergyDrinkButtonTextFormat);
    s("confirmEnergyDrinkPanel", &GameController::confirmEnergyDrinkPanel);
    s("confirmEnergyDrinkText", &GameController::confirmEnergyDrinkText);
    s("confrimEnergyDrinkFormat", &GameController::confrimEnergyDrinkFormat);
    s("zeroStaminaPanelBeforePlay", &GameController::zeroStaminaPanelBeforePlay);
    s("showMovieButtonBeforePlay", &GameController::showMovieButtonBeforePlay);
    s("descriptionShowMovieTextBeforePlay", &GameController::descriptionShowMovieTextBeforePlay);
    s("confirmEnergyDrinkButtonTextBeforePlay", &GameController::confirmEnergyDrinkButtonTextBeforePlay);
    s("confirmGetPortionPanel", &GameController::confirmGetPortionPanel);
    s("getPortionText", &GameController::getPortionText);
    s("closeGetPortionButton", &GameController::closeGetPortionButton);
    s("getPortionButton", &GameController::getPortionButton);
    s("clearPanel", &GameController::clearPanel);
    s("gameClearText", &GameController::gameClearText);
    s("gameClearAnime", &GameController::gameClearAnime);
    s("resultTime", &GameController::resultTime);
    s("resultTimeValueText", &GameController::resultTimeValueText);
    s("resultKillCount", &GameController::resultKillCount);
    s("resultKillCountValueText", &GameController::resultKillCountValueText);
    s("resultRescueCount", &GameController::resultRescueCount);
    s("resultRescueCountValueText", &GameController::resultRescueCountValueText);
    s("evaluation", &GameController::evaluation);
    s("evaluationEffectList", &GameController::evaluationEffectList);
    s("expGuage", &GameController::expGuage);
    s("infoPanel", &GameController::infoPanel);
    s("pleaseThouch", &GameController::pleaseThouch);
    s("endpanel", &GameController::endpanel);
    s("gameOverAnime", &GameController::gameOverAnime);
    s("timeOverPanel", &GameController::timeOverPanel);
    s("timeOverText", &GameController::timeOverText);

    // Methods registered by name take the same care as the fields. Besides the button handlers,
    // the list holds the tween steps of the combo text and the end of the gauge's shake.
    s.Method("OnClick_PauseButton", &GameController::OnClick_PauseButton);
    s.Method("OnClick_RestartButton", &GameController::OnClick_RestartButton);
    s.Method("OnClick_RejectionMovieButton", &GameController::OnClick_RejectionMovieButton);
    s.Method("OnClick_ShowMovieButton", &GameController::OnClick_ShowMovieButton);
    s.Method("OnClick_ConfirmEnergyDrinkButton", &GameController::OnClick_ConfirmEnergyDrinkButton);
    s.Method("OnClick_UseEnergyDrinkButton", &GameController::OnClick_UseEnergyDrinkButton);
    s.Method("OnClick_CloseZeroStaminaButton", &GameController::OnClick_CloseZeroStaminaButton);
    s.Method("OnClick_ConfirmGetPortionPanelButton", &GameController::OnClick_ConfirmGetPortionPanelButton);
    s.Method("OnClick_GetPortionButton", &GameController::OnClick_GetPortionButton);
    s.Method("OnClick_CloseGetPortionButton", &GameController::OnClick_CloseGetPortionButton);
    s.Method("OnClick_NextTextButton", &GameController::OnClick_NextTextButton);
    s.Method("OnClick_ClosePuniConCheck", &GameController::OnClick_ClosePuniConCheck);
    s.Method("OnClick_NextButton", &GameController::OnClick_NextButton);
    s.Method("OnClick_CloseLvUpWindowButton", &GameController::OnClick_CloseLvUpWindowButton);
    s.Method("OnClick_CloseGetBonusWindowButton", &GameController::OnClick_CloseGetBonusWindowButton);
    s.Method("OnClick_ConfirmRetireButton", &GameController::OnClick_ConfirmRetireButton);
    s.Method("OnClick_CloseRetireButton", &GameController::OnClick_CloseRetireButton);
    s.Method("OnClick_RetireButton", &GameController::OnClick_RetireButton);
    s.Method("OnClick_RetryButton", &GameController::OnClick_RetryButton);
    s.Method("OnClick_MenuButton", &GameController::OnClick_MenuButton);
    s.Method("OnClick_StageButton", &GameController::OnClick_StageButton);
    s.Method("updatecomboTextA", &GameController::updatecomboTextA);
    s.Method("updatecomboHashScale", &GameController::updatecomboHashScale);
    s.Method("completecomboHashScale", &GameController::completecomboHashScale);
    s.Method("hpGuageOnCompleteAction", &GameController::hpGuageOnCompleteAction);
}

// ---- status ---------------------------------------------------------------------------------------------

float GameController::PlayerLocalY() const {
    auto* rect = PlayerRect.Get();
    return rect ? rect->localPosition().y : 0;
}

// Gathers what the status rule needs into plain values, so the rule itself touches no scene
// object. Absent objects get neutral values: no cover panel counts as not shown, no enemy manager
// as no boss killed.
GameStatusFlags GameController::statusFlags() const {
    GameStatusFlags f;
    auto* block = BlockPanel.Get();
    f.blockPanelShown = block && block->activeSelf();
    f.bossAnimeCount = bossAnimeCount;
    f.startFlag = startFlag;
    f.bossStage = IsBossStage();
    f.playerY = PlayerLocalY();
    // The upper end of the section stack. With a canvas 1500 high a section is 1200, so 5 sections
    // give 6000 plus SCENE_OFFSET_Y.
    f.stageTop = SceneSizeY() * static_cast<float>(sceneDataList.size()) + SCENE_OFFSET_Y;
    f.killBossFlag = EnemyMgr && EnemyMgr->KillBossFlag;
    f.goalFlag = GoalFlag;
    f.retireFlag = retireFlag;
    f.hasPlayer = PlayerData != nullptr;
    // A missing player also reads as 0 hit points; hasPlayer is what tells it from a dead one.
    f.nowHp = PlayerData ? PlayerData->NowHp : 0;
    // The existence of the timer is the mark of a running game over, whatever its count.
    f.dying = gameOverProcessTimer.has_value();
    f.hasTimeLimit = TimeLimitTimer.has_value();
    // Without a timer the count is 0 as well, so it means something only together with
    // hasTimeLimit.
    f.timeCount = TimeLimitTimer ? TimeLimitTimer->Count() : 0;
    f.timeLimit = timeLimit;
    f.stopFlag = StopFlag;
    f.saveFlag = saveFlag;
    return f;
}

// Two calls in one frame can differ if a flag changed between them. Code that compares against
// several statuses should read it once, as IsGameEnd does.
ConstValue::GameStatus GameController::NowGameStatus() const { return GameStatusRule(statusFlags()); }

ConstValue::GameStatus GameController::statusBeneathCover() const {
    GameStatusFlags f = statusFlags();
    // Only the local copy is changed; the panel stays shown and NowGameStatus still sees it.
    f.blockPanelShown = false;
    return GameStatusRule(f);
}

bool GameController::IsGameEnd() const {
    using S = ConstValue::GameStatus;
    auto s = NowGameStatus();
    // Retire is not among these, although Update sends it to the same gameOverProcess as Hp0 and
    // TimeOver.
    return s == S::GameClear || s == S::Hp0 || s == S::TimeOver || s == S::BossAnime;
}

ConstValue::ScrollType GameController::StageScrollType() const {
    // Before the stage data is set, the stage counts as a scrolling one.
    return stageData ? stageData->ScrollType : ConstValue::ScrollType::Scroll;
}

int GameController::UseFloor() const {
    if (!stageData) return 1;
    // Keeps the floor count within what the per-floor lists expect: a row with 0 gives 1, a row
    // with 5 gives 2.
    return std::clamp(stageData->UseFloor, 1, 2);
}

void GameController::AddScore(float value, bool combo) {
    // With a multiplier of 1.5, a value of 100 adds 150 as a combo and 100 otherwise. Without a
    // weapon manager the factor is 1.
    score += value * (combo && WeaponMgr ? WeaponMgr->comboScoreMagnification() : 1.0f);
}

void GameController::updatecomboTextA(float value) {
    if (auto* t = comboText.Get()) t->color.a = value;
}

void GameController::updatecomboHashScale(float value) {
    if (auto* t = comboText.Get()) t->transform().SetLocalScale({value, value, 1});
}

// Makes the combo text jump to double size and shrink back to 1. EaseInCirc starts slowly, so the
// text stays large for most of the time and drops quickly at the end.
void GameController::completecomboHashScale() {
    eng::TweenArgs args;
    args.from = 2;
    args.to = 1;
    args.time = ConstValue::combo_TEXT_LOOP_TIME;
    args.easetype = eng::EaseType::EaseInCirc;
    args.onUpdateAction = [this](float v) { updatecomboHashScale(v); };
    eng::Tween::ValueTo(&gameObject(), args);
}

void GameController::hpGuageOnCompleteAction() {
    // Restores the world position, not the local one, so hpGuagePos must hold a world position
    // too.
    if (auto* g = PlayerHpGuage.Get()) g->transform().SetPosition(hpGuagePos);
}

// ---- frame dispatch --------------------------------------------------------------------------------------

void GameController::Start() { StartCoroutine(waitStart()); }

void GameController::OnEnable() {
    // An action already held means the callback is registered; the check keeps a repeated enable
    // from adding it twice. Without AppData nothing is registered.
    if (!AppData::Instance() || adPrepared) return;
    adPrepared = AdAction<>([this] { adPrepareSuccess(); });
    // The action is kept in the member because OnDisable needs the same one to remove the
    // registration.
    AdManager::SetDelegate(MovieCallBack::onLoadResult, adPrepared);
}

void GameController::OnDisable() {
    if (adPrepared) AdManager::RemoveDelegate(MovieCallBack::onLoadResult, adPrepared);
    // Emptied so that the next OnEnable registers again instead of returning early.
    adPrepared = {};
}

void GameController::Update() {
    using S = ConstValue::GameStatus;
    if (!eng::SceneManager::IsLoaded(static_cast<int>(ConstValue::SceneId::Game))) return;

    // Each step on its own: a step that fails (a master-data row missing, say) is logged once and counted,
    // and the frame's other steps still run.
    RepeatedErrors& errors = frameErrors_;
    auto* block = BlockPanel.Get();
    // Missing panel counts as uncovered, as in statusFlags. Both conditions are needed: the stage
    // is still being built before startFlag, and the cover hides play afterwards.
    if ((!block || !block->activeSelf()) && startFlag) {
        errors.Run("status step", [&] {
            switch (NowGameStatus()) {
                case S::GameClear:
                    gameClearProcess();
                    break;
                // The three ways to lose share one sequence, which tells them apart by itself.
                case S::Hp0:
                case S::TimeOver:
                case S::Retire:
                    gameOverProcess();
                    break;
                case S::Playing:
                    playingStep();
                    break;
                case S::Stop:
                    stoppedStep();
                    break;
                case S::BossAnime:
                    // A presentation also runs at a boss's entrance; only after the kill are these
                    // weapon sounds cut. It is repeated in each frame of the presentation, so one
                    // that starts late is silenced in the next frame.
                    if (EnemyMgr && EnemyMgr->KillBossFlag) {
                        if (auto* sound = SoundManager::Instance()) {
                            sound->StopSe(
                                std::string(ConstValue::Name(ConstValue::SeIndex::ShotingMachineGun)));
                            sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::LaserGun)));
                            sound->StopSe(std::string(ConstValue::Name(ConstValue::SeIndex::SwingChainSaw)));
                        }
                    }
                    break;
                default:
                    break;
            }
        });
        // From here on the steps run in whichever status the frame has, including stopped and
        // ended play. They follow the status step, so they work on what it changed in this frame.
        errors.Run("scene change check", [&] { changeSceneCheck(); });
        // The target circle (automatic attack) and the floating heal texts come with the weapon HUD and
        // the item effects.
        errors.Run("active objects", [&] { controlObjActiveSelf(); });
        errors.Run("drawing order", [&] { controlDrawingOrder(); });
        errors.Run("player view", [&] { playerView->UpdateValue(); });
        errors.Run("weapon view", [&] {
            if (WeaponMgr) WeaponMgr->UpdateValue();
        });
        errors.Run("text window", [&] { checkDisplayText(); });
    }
    // Outside the cover and start check, because the stamina dialog shown before play has a video
    // button that must be kept up to date too.
    errors.Run("buttons", [&] { buttonUpkeep(); });
    // Needs only a started play, so it goes on under the cover panel.
    if (startFlag)
        errors.Run("memory upkeep", [&] {
            if (AppData* app = AppData::Instance()) app->UnLoadMemoryInUpdate();
        });
}

void GameController::playingStep() {
    // The order of the tests matters: while the time is halted or there is no limit, the timer is
    // not asked at all. Otherwise the display advances only when a tick has elapsed.
    if (!stopTimeFlag_ && TimeLimitTimer && TimeLimitTimer->CheckElapd()) displayTime();
    playerView->ChangeImage();
    // Enemies come from the row of the section the player is in; a section number without a row
    // brings none in this frame.
    if (EnemyMgr)
        if (const SceneEntity* scene = sceneDataList.Find(NowScene)) EnemyMgr->SetPopEnemy(*scene);
    // Stick placement and the touch dispatch (the player's side).
    if (TouchController* touch = TouchController::Of(*this)) {
        touch->changeContriollerPostion();
        touch->playingAther();
    }
}

// Keeps track of fingers while play is stopped, so that a steering finger lifted during the stop
// does not leave the character walking.
void GameController::stoppedStep() {
    if (TouchController* touch = TouchController::Of(*this)) {
        // The touch controller keeps its own records, so the code below serves only a scene
        // without one.
        touch->StoppedTouches();
        return;
    }
    int count = eng::Input::touchCount();
    if (count == 0) {
        // With no finger down, records whose end was never reported would otherwise remain.
        notTouch();
        return;
    }
    for (int i = 0; i < std::min(count, ConstValue::MAX_TOUCH_COUNT); ++i) {
        eng::Touch touch = eng::Input::GetTouch(i);
        // Records are kept per finger, so that a lifted finger never hands its role to another.
        if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) {
            auto it = touchActionDict.find(touch.fingerId);
            if (it != touchActionDict.end()) {
                // The role is read before the record is erased. If finger 3 steers and finger 5
                // has no role, lifting 5 changes nothing, while lifting 3 stops the character.
                if (it->second == TouchAction::Move) restController();
                touchActionDict.erase(it);
            }
        } else if (touch.phase == eng::TouchPhase::Began) {
            // A finger put down during the stop starts without a role, and a reused finger id
            // loses its old one. Moving or resting fingers keep their record.
            touchActionDict[touch.fingerId] = TouchAction::None;
        }
    }
}

void GameController::notTouch() {
    // Without a touch every steering record is released (the stick itself comes with the touch input).
    bool steering = std::any_of(touchActionDict.begin(), touchActionDict.end(),
                                [](auto& kv) { return kv.second == TouchAction::Move; });
    // Cleared only after the search above, which needs the records to know whether a finger was
    // steering.
    touchActionDict.clear();
    if (steering) restController();
}

void GameController::restController() {
    // The stick's rest position comes with the touch input; the character stops.
    playerView->StopBody();
}

// Sets the video buttons afresh from whether a video is ready, so a video that has been used up
// disables them without an event.
void GameController::buttonUpkeep() {
    bool prepared = AdManager::IsPreparedMovie();
    if (auto* b = showMovieButton.Get()) b->SetInteractable(prepared);
    // Asks for the whole hierarchy, so the button is left alone while a parent hides the panel.
    if (auto* panel = zeroStaminaPanelBeforePlay.Get(); panel && panel->activeInHierarchy())
        if (auto* b = showMovieButtonBeforePlay.Get()) b->SetInteractable(prepared);
    auto* portion = getPortionButton.Get();
    AppData* app = AppData::Instance();
    // While IsPress is set the button keeps its state, so it does not change in the middle of a
    // press.
    if (portion && app && !SelectableController::IsPress) {
        // Stays false unless a video is ready, an item is on offer, its bullet row exists and
        // there is room for more. With a MaxCount of 10, holding 9 enables the button and holding
        // 10 disables it, so no video is watched for a potion that cannot be stored.
        bool can = false;
        if (prepared) {
            const auto& item = app->LvData().AdGetItem(app->Db());
            if (item) {
                const BulletEntity* bullet = app->Db().BulletList().Find(item->WeaponId);
                int have = app->SaveData().GetPossessionBullet(item->WeaponId);
                can = bullet && have < bullet->MaxCount;
            }
        }
        portion->SetInteractable(can);
    }
}
