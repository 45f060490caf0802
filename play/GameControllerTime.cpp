// The time limit in ticks of 600 ms, the zero-stamina dialog with its three ways on (give up, a rewarded
// video, an energy drink), and the rewarded video that grants an item during play.
#include <cmath>
#include <string>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/SelectableController.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "play/GameController.h"
#include "screens/Guage.h"
#include "services/AdManager.h"

namespace {
// Does nothing when the handle no longer resolves, which lets callers skip their own null checks;
// setInteractable works the same way.
void setActive(const eng::Handle<eng::GameObject>& h, bool active) {
    if (auto* g = h.Get()) g->SetActive(active);
}
void setInteractable(const eng::Handle<eng::Button>& h, bool value) {
    if (auto* b = h.Get()) b->SetInteractable(value);
}
}  // namespace

// ---- time limit -------------------------------------------------------------------------------------------

void GameController::displayTime() {
    auto* text = timeText.Get();
    if (!text) return;
    long long remaining = timeLimit - (TimeLimitTimer ? TimeLimitTimer->Count() : 0);
    text->text = std::to_string(remaining);
    // With a limit of 300, 200 used ticks leave 100 and change nothing; the 201st leaves 99 and
    // starts the warning.
    if (remaining >= 100) return;
    eng::GameObject* obj = &text->gameObject();
    // The running pulse is stopped and the scale put back to 1 before the next one, since
    // ScaleFrom returns to the scale it finds; otherwise an interrupted pulse would leave the text
    // enlarged. At 0.51 s a pulse fits inside one 600 ms tick.
    eng::Tween::Stop(obj);
    text->transform().SetLocalScale({1, 1, 1});
    eng::Tween::ScaleFrom(obj, {.scale = eng::Vec3(1.5f, 1.5f, 1), .time = 0.51f});
    // The text colour doubles as the "already warned" mark, so the sound and the "Hurry" animation
    // play once, not on every tick. Resetting the colour elsewhere would arm the warning again.
    if (!(text->color == fewTimeColor)) {
        text->color = fewTimeColor;
        if (AppData* app = AppData::Instance()) app->PlaySe(ConstValue::SeIndex::FewTime);
        if (auto* anime = hurryAnime.Get()) anime->Play("Hurry");
    }
}

// Repeating the current value returns early, so the timer sees Pause and Restart only on a real
// change. Without a timer just the flag is stored.
void GameController::SetStopTimeFlag(bool value) {
    if (value == stopTimeFlag_) return;
    stopTimeFlag_ = value;
    if (!TimeLimitTimer) return;
    if (value)
        TimeLimitTimer->Pause();
    else
        TimeLimitTimer->Restart();
}

// ---- zero stamina -----------------------------------------------------------------------------------------

void GameController::showStamina(float stamina) {
    if (auto* t = StaminaText.Get()) t->text = std::to_string(static_cast<long long>(std::ceil(stamina)));
    if (auto* g = StaminaGuage.Get()) g->SetValue(stamina);
}

// Halts the play, fades the panel in over 2 s and then hands over to waitZeroStaminaAnime, which
// opens the dialog.
void GameController::zeroStaminaAction() {
    zeroStaminaFlag = true;
    playerView->StopBody();
    StopFlag = true;
    pause(true);
    // Both buttons stay disabled through the fade and the half second after it;
    // waitZeroStaminaAnime enables them again once the dialog is visible.
    setInteractable(rejectionMovieButton, false);
    setInteractable(showMovieButton, false);
    auto* panel = zeroStaminaPanel.Get();
    if (!panel) return;
    panel->gameObject().SetActive(true);
    eng::TweenArgs args;
    args.from = 0;
    args.to = 1;
    args.time = 2;
    // The panel is fetched through its handle on each update, because it may be destroyed while
    // the tween runs.
    args.onUpdateAction = [this](float a) {
        if (auto* p = zeroStaminaPanel.Get()) p->color.a = a;
    };
    args.onCompleteAction = [this] { StartCoroutine(waitZeroStaminaAnime()); };
    eng::Tween::ValueTo(&panel->gameObject(), args);
}

eng::Routine GameController::waitZeroStaminaAnime() {
    co_await eng::Wait::Seconds(0.5);
    setActive(zeroStaminaDialog, true);
    setInteractable(rejectionMovieButton, true);
    // Without a prepared video the button stays disabled; adPrepareSuccess enables it if one
    // becomes ready while the dialog is open.
    setInteractable(showMovieButton, AdManager::IsPreparedMovie());
    if (AppData* app = AppData::Instance()) {
        int drinks = app->SaveData().EnergyDrink();
        if (!confirmEnergyDrinkButtonArray.empty())
            setInteractable(confirmEnergyDrinkButtonArray[0], drinks > 0);
        if (auto* t = confirmEnergyDrinkButtonText.Get())
            t->text = Format(confirmEnergyDrinkButtonTextFormat, drinks);
    }
}

// Giving up before play merely hides the dialog and resets the fade. During play it resumes with
// no stamina restored and applies the costs: weapon gauge stopped, auto attack off, retry buttons
// disabled and the enemy penalty. zeroStaminaFlag is not cleared here, unlike on the healing
// paths.
void GameController::OnClick_RejectionMovieButton() {
    auto* panel = zeroStaminaPanel.Get();
    if (!startFlag) {
        setActive(zeroStaminaDialog, false);
        if (panel) {
            panel->gameObject().SetActive(false);
            panel->color.a = 0;
        }
        return;
    }
    StopFlag = false;
    restart();
    if (panel) panel->gameObject().SetActive(false);
    setActive(zeroStaminaDialog, false);
    if (WeaponMgr) WeaponMgr->StopGuage();
    // The special weapon's circle gauge empties here once the weapon HUD exists.
    if (auto* toggle = AutoAttackButton.Get(); toggle && toggle->isOn()) toggle->SetIsOn(false);
    for (auto& b : retryButtonList) setInteractable(b, false);
    // A truck in use breaks here once the truck ride exists.
    if (EnemyMgr) EnemyMgr->ZeroStaminaPenaltyEnemy();
}

void GameController::OnClick_ShowMovieButton() {
    // The video may close after the play scene is gone (a scene change while it shows).
    eng::Handle<GameController> self(this);
    AdAction<> onClose([self] {
        if (GameController* gc = self.Get()) gc->onCloseMovie();
    });
    // A copy is kept so that onCloseMovie can remove the very delegate registered here.
    // Registration comes before ShowMovie, so the close event finds its handler in place.
    closeMovieAction = onClose;
    AdManager::SetDelegate(MovieCallBack::onClose, onClose);
    AdManager::ShowMovie();
}

// Pays out the video's stamina and leaves the zero-stamina state. The delegate is removed before
// anything else, so even the early return without AppData leaves none registered.
void GameController::onCloseMovie() {
    AdManager::RemoveDelegate(MovieCallBack::onClose, closeMovieAction);
    closeMovieAction = {};
    AppData* app = AppData::Instance();
    if (!app) return;
    auto& save = app->SaveData();
    save.SetStaminaPoint(save.StaminaPoint() + app->ShowMovieGainStamina());
    // The running stamina is read back from the save after the addition, so both hold the same
    // amount before it is displayed.
    app->Stamina = static_cast<float>(save.StaminaPoint());
    showStamina(app->Stamina);
    zeroStaminaFlag = false;
    // During play the player lands on the pause panel, with the block panel up, instead of
    // straight back in the action. Before play only the panel opened there needs closing.
    if (startFlag) {
        playerView->ChangeDisplayStaminaSerif();
        StopFlag = false;
        if (auto* panel = zeroStaminaPanel.Get()) panel->gameObject().SetActive(false);
        setActive(zeroStaminaDialog, false);
        app->BgmPause(NowPlayBgmIndex);
        if (auto* block = BlockPanel.Get()) block->SetActive(true);
        showPausePanel(true);
    } else if (auto* before = zeroStaminaPanelBeforePlay.Get(); before && before->activeSelf()) {
        before->SetActive(false);
    }
    // Before play the player detail panel refreshes its stamina here once the player choice exists.
    SelectableController::IsPress = false;
}

// The text is filled in at each opening, so it shows the current number of drinks; closing leaves
// it alone.
void GameController::OnClick_ConfirmEnergyDrinkButton(bool openFlag) {
    setActive(confirmEnergyDrinkPanel, openFlag);
    if (!openFlag) return;
    if (AppData* app = AppData::Instance())
        if (auto* t = confirmEnergyDrinkText.Get())
            t->text = Format(confrimEnergyDrinkFormat, app->SaveData().EnergyDrink());
}

// Expects at least one drink in the save, as the count is lowered without a test here;
// waitZeroStaminaAnime enables the confirm button only when drinks > 0.
void GameController::OnClick_UseEnergyDrinkButton() {
    AppData* app = AppData::Instance();
    if (!app) return;
    auto& save = app->SaveData();
    save.SetEnergyDrink(save.EnergyDrink() - 1);
    setActive(confirmEnergyDrinkPanel, false);
    fullHealStamina();
}

// Fills the stamina and then takes the same way back as onCloseMovie: pause panel during play,
// closed panel before it. StopFlag is cleared in both cases, while onCloseMovie clears it only
// during play.
void GameController::fullHealStamina() {
    AppData* app = AppData::Instance();
    if (!app) return;
    app->StaminaFullHeal();
    if (startFlag) {
        playerView->ChangeDisplayStaminaSerif();
        if (auto* panel = zeroStaminaPanel.Get()) panel->gameObject().SetActive(false);
        setActive(zeroStaminaDialog, false);
        app->BgmPause(NowPlayBgmIndex);
        if (auto* block = BlockPanel.Get()) block->SetActive(true);
        showPausePanel(true);
    } else if (auto* before = zeroStaminaPanelBeforePlay.Get(); before && before->activeSelf()) {
        before->SetActive(false);
    }
    if (auto* g = StaminaGuage.Get()) g->SetValue(static_cast<float>(app->LvData().Stamina));
    if (auto* t = StaminaText.Get())
        t->text = std::to_string(static_cast<long long>(std::ceil(app->Stamina)));
    zeroStaminaFlag = false;
    StopFlag = false;
}

void GameController::OnClick_CloseZeroStaminaButton() { setActive(zeroStaminaPanelBeforePlay, false); }

// The text and gauge are redrawn only when CheckHealStamina returns true.
void GameController::checkHealStamina() {
    AppData* app = AppData::Instance();
    if (app && app->CheckHealStamina()) showStamina(app->Stamina);
}

// The item button is enabled at once, the two stamina buttons only while their dialogs are
// visible. A stamina dialog opened later during play asks IsPreparedMovie for itself.
void GameController::adPrepareSuccess() {
    setInteractable(getPortionButton, true);
    if (auto* dialog = zeroStaminaDialog.Get(); dialog && dialog->activeInHierarchy())
        setInteractable(showMovieButton, true);
    if (auto* before = zeroStaminaPanelBeforePlay.Get(); before && before->activeInHierarchy())
        setInteractable(showMovieButtonBeforePlay, true);
}

// ---- the item video
// -----------------------------------------------------------------------------------------

void GameController::OnClick_ConfirmGetPortionPanelButton(bool flag) {
    setActive(confirmGetPortionPanel, flag);
}

// Shows a "processing" message and locks the close button until getPortion has run, so the panel
// cannot be closed by that button before the result is written.
void GameController::OnClick_GetPortionButton() {
    if (auto* t = getPortionText.Get()) {
        // The message box is the parent of the text, so it has to be switched on for the text to
        // be seen.
        if (auto* box = t->gameObject().parent()) box->SetActive(true);
        t->text = "処理中";
    }
    setInteractable(closeGetPortionButton, false);
    eng::Handle<GameController> self(this);
    AdAction<> onClose([self] {
        if (GameController* gc = self.Get()) gc->onCloseGetPortion();
    });
    closePortionAction = onClose;
    AdManager::SetDelegate(MovieCallBack::onClose, onClose);
    AdManager::ShowMovie();
}

// The grant runs as a coroutine because it may have to wait, while the delegate is removed right
// away and does not answer the next video.
void GameController::onCloseGetPortion() {
    StartCoroutine(getPortion());
    AdManager::RemoveDelegate(MovieCallBack::onClose, closePortionAction);
    closePortionAction = {};
}

eng::Routine GameController::getPortion() {
    // The weapon manager may be absent or still loading when the video closes, and the lines below
    // use it without a further test.
    co_await eng::Wait::Until([this] { return WeaponMgr && WeaponMgr->CompleteFlag(); });
    AppData* app = AppData::Instance();
    if (!app) co_return;
    const auto& item = app->LvData().AdGetItem(app->Db());
    if (item) {
        auto& save = app->SaveData();
        int before = save.GetPossessionBullet(item->WeaponId);
        WeaponMgr->ChangeStock(item->WeaponId, item->Count);
        // The gain is measured as a difference in the save, not taken from the item: if the stock
        // accepts only 3 of 5, the message says 3.
        int gained = save.GetPossessionBullet(item->WeaponId) - before;
        const WeaponEntity* weapon = app->Db().WeaponList().Find(item->WeaponId);
        const BulletEntity* bullet = app->Db().BulletList().Find(item->WeaponId);
        std::string text = Format("{0}を{1}{2}入手した。", weapon && weapon->Name ? *weapon->Name : "",
                                  gained, bullet && bullet->Unit ? *bullet->Unit : "");
        // Whether the weapon is missing must be settled before GetWeapon, which may add it to the
        // possessions. Result 2 reports that no more can be equipped, 1 that it went into the
        // potion slot; other results add no line.
        bool missing = save.PossessionWeapons().find(item->WeaponId) == save.PossessionWeapons().end();
        int result = WeaponMgr->GetWeapon(item->WeaponId, 1, missing);
        if (result == 2)
            text += "\nこれ以上装備することができない...";
        else if (result == 1)
            text += "\nポーション枠にセットした｡";
        if (auto* t = getPortionText.Get()) t->text = text;
        eng::Prefs::Instance().Save();
        save.Commit();
    }
    // Reached also when the level offers no item, so the close button is released then too.
    setInteractable(closeGetPortionButton, true);
    SelectableController::IsPress = false;
}

// Hides the message box along with the panel, so the old result is not on display when the panel
// is opened again.
void GameController::OnClick_CloseGetPortionButton() {
    setActive(confirmGetPortionPanel, false);
    if (auto* t = getPortionText.Get())
        if (auto* box = t->gameObject().parent()) box->SetActive(false);
}
