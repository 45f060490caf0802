// The pause protocol: the controller's own parts freeze in pause and thaw in restart; every pause-aware stage
// object freezes on the broadcast (or the platform's background callback) and hands in its resume action,
// which restart runs once. A halt (StopFlag) outlives a resume: whoever sets it clears it before restart.
#include "core/AppData.h"
#include "engine/core/Log.h"
#include "play/GameController.h"
#include "player/Servant.h"
#include "screens/Guage.h"
#include "services/AdManager.h"

void GameController::pause(bool pauseActionFlag) {
    if (PauseFlag) return;
    PauseFlag = true;
    playerView->Pause();
    if (WeaponMgr) WeaponMgr->Pause();
    if (EnemyMgr)
        if (auto it = EnemyMgr->PopTimerList.find(NowScene); it != EnemyMgr->PopTimerList.end())
            it->second.Pause();
    if (TimeLimitTimer && !stopTimeFlag_) TimeLimitTimer->Pause();
    for (auto* g : {PlayerHpGuage.Get(), comboGuage.Get(), StaminaGuage.Get(), RadioGuage.Get()})
        if (g) g->GuagePause();
    if (textController) textController->Pause();
    playerView->PauseSwingHammer();
    playerView->StopBody();
    if (ZadovaMgr) ZadovaMgr->Pause();
    for (auto& servant : ServantList)
        if (Servant* s = servant.Get()) s->Pause();
    if (displayTextTimer) displayTextTimer->Pause();
    if (pauseActionFlag && !PauseButtonAction.empty()) PauseButtonAction.Invoke(true);
    // The food-carrying event pauses its bubbles here on the stage that has one.
}

void GameController::restart() {
    if (!StopFlag && PauseFlag) {
        PauseFlag = false;
        playerView->Restert();
        if (WeaponMgr) WeaponMgr->Restart();
        if (EnemyMgr) {
            auto& timers = EnemyMgr->PopTimerList;
            if (auto it = timers.find(NowScene); it != timers.end()) {
                it->second.Restart();
            } else if (const SceneEntity* scene = sceneDataList.Find(NowScene)) {
                timers.emplace(NowScene, Timer(static_cast<float>(scene->EnemyPopInterval)));
            }
        }
        if (TimeLimitTimer && !stopTimeFlag_) TimeLimitTimer->Restart();
        if (gameOverProcessTimer) gameOverProcessTimer->Restart();
        for (auto* g : {PlayerHpGuage.Get(), comboGuage.Get(), StaminaGuage.Get(), RadioGuage.Get()})
            if (g) g->GuageRestart();
        if (!PauseRestartAction.empty()) PauseRestartAction.Invoke();
        PauseRestartAction.Clear();
        playerView->RestartSwingHammer();
        if (displayTextTimer) displayTextTimer->Restart();
    }
    if (textController) textController->Restart();
}

void GameController::showPausePanel(bool flag) {
    auto* panel = pausePanel.Get();
    if (!panel) return;
    if (flag && !panel->activeSelf()) {
        panel->SetActive(true);
        AdManager::HideBanner(AdManager::BannerPosition::Top);
        AdManager::ShowCustomSizeAd(0);
    } else if (!flag && panel->activeSelf()) {
        panel->SetActive(false);
        AdManager::ShowBanner(AdManager::BannerPosition::Top);
        AdManager::HideCustomSizeAd(0);
    }
}

void GameController::OnClick_PauseButton() {
    if (NowGameStatus() != ConstValue::GameStatus::Playing) return;
    OnGamePause(true);
    PauseButtonAction.Invoke(true);
}

void GameController::OnClick_RestartButton() {
    if (auto* block = BlockPanel.Get()) block->SetActive(false);
    showPausePanel(false);
    restart();
    if (AppData* app = AppData::Instance()) app->ResumBgm();
}

void GameController::OnGamePause(bool pauseStatus) {
    using S = ConstValue::GameStatus;
    switch (NowGameStatus()) {
        case S::Playing:
            if (pauseStatus && !PauseFlag) {
                if (AppData* app = AppData::Instance()) app->BgmPause(NowPlayBgmIndex, true);
                pause(false);
                if (auto* block = BlockPanel.Get()) block->SetActive(true);
                showPausePanel(true);
            }
            break;
        case S::Stop:
            if (pauseStatus && !PauseFlag) {
                if (auto* block = BlockPanel.Get()) block->SetActive(true);
                showPausePanel(true);
            }
            break;
        case S::GameClear:
            if (clearProcessTimer) {
                if (pauseStatus)
                    clearProcessTimer->Pause();
                else
                    clearProcessTimer->Restart();
            }
            break;
        case S::Hp0:
            if (gameOverProcessTimer) {
                if (pauseStatus)
                    gameOverProcessTimer->Pause();
                else
                    gameOverProcessTimer->Restart();
            }
            break;
        default:
            break;
    }
}

void GameController::OnAppQuit() {
    using S = ConstValue::GameStatus;
    // A play frozen behind the pause panel (the background, or the pause button) is still a play: the
    // status under the cover decides, so quitting from the background ends the stage like quitting in play.
    S status = statusBeneathCover();
    if (!startFlag || saveFlag || (status != S::Playing && status != S::Stop)) return;
    playerView->GameOver();
    if (WeaponMgr) WeaponMgr->GameOver();
    saveFlag = true;
    if (AppData* app = AppData::Instance()) {
        bool autoButton = AutoAttackButton && AutoAttackButton->isOn();
        app->GameEnd(autoButton, true);
    }
}
