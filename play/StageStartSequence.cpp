/*
 * Runs the player's half of a stage start, from the character choice to the handover to the play
 * controller. PlayerHalfAtStart either shows the choice and ends, leaving the decision button to
 * start setPlayer, or runs setPlayer directly. setPlayer then installs the character and begins
 * the play if the controller's other half is ready. Objects can disappear during a wait, so the
 * controller is fetched again after the waits instead of being kept. The broken-weapon alert, the
 * shadow, the boss name and the tutorial page are smaller steps around that path.
 */
#include "play/StageStartSequence.h"

#include <iterator>

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/SelectableController.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Text.h"
#include "engine/ui/ToggleGroup.h"  // before the controller: Toggle.h needs the group complete
#include "play/ConfirmSelectPlayerPanel.h"
#include "play/GameController.h"
#include "play/SelectPlayerDialog.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(StageStartSequence);

void StageStartSequence::Fields(eng::Schema<StageStartSequence>& s) {
    s("selectPlayerDialog", &StageStartSequence::selectPlayerDialog);
    s("confirmSelectPlayerPanel", &StageStartSequence::confirmSelectPlayerPanel);
    s("brokenAlertPanel", &StageStartSequence::brokenAlertPanel);
    s("tutorialPanelButton", &StageStartSequence::tutorialPanelButton);
    s.Method("OnClick_DecisionPlayerButton", &StageStartSequence::OnClick_DecisionPlayerButton);
    s.Method("OnClick_CloseBrokenAlertButton", &StageStartSequence::OnClick_CloseBrokenAlertButton);
    s.Method("OnClick_TutorialPanelButton", &StageStartSequence::OnClick_TutorialPanelButton);
}

// The component on the controller's own object wins over one found elsewhere in the scene; the
// result may be nullptr.
StageStartSequence* StageStartSequence::Of(const GameController& gc) {
    if (auto* s = gc.gameObject().GetComponent<StageStartSequence>()) return s;
    return eng::GameObject::FindObjectOfType<StageStartSequence>();
}

GameController* StageStartSequence::controller() const { return gameController.Get(); }

void StageStartSequence::Start() {
    if (auto* gc = gameObject().GetComponent<GameController>())
        gameController.Reset(gc);
    else
        gameController.Reset(eng::GameObject::FindObjectOfType<GameController>());
    if (auto* panel = confirmSelectPlayerPanel.Get())
        if (auto* button = panel->decisionButton.Get()) {
            // The listener holds a handle instead of this, so a click that comes after the
            // component is gone does nothing.
            eng::Handle<StageStartSequence> self(this);
            button->onClick.AddListener([self] {
                if (auto* s = self.Get()) s->OnClick_DecisionPlayerButton();
            });
        }
}

void StageStartSequence::Update() {
    // The choice's upkeep while it is shown: the video buttons, and the stamina that comes back meanwhile.
    SelectPlayerDialog* dialog = selectPlayerDialog.Get();
    GameController* gc = controller();
    if (dialog && dialog->IsShown()) {
        dialog->UpdateValue();
        if (gc) gc->checkHealStamina();
    }
    if (ConfirmSelectPlayerPanel* panel = confirmSelectPlayerPanel.Get(); panel && panel->IsShown()) {
        panel->UpdateInteractable();
        AppData* app = AppData::Instance();
        // The panel's stamina is redrawn only when the value differs from the last one seen, not
        // on every frame.
        if (app && app->Stamina != lastStamina) {
            lastStamina = app->Stamina;
            panel->UpdateStamina();
        }
    }
}

Player* StageStartSequence::ChosenPlayer() {
    AppData* app = AppData::Instance();
    return app ? PlayingPlayer(*app) : nullptr;
}

eng::Routine StageStartSequence::PlayerHalfAtStart() {
    GameController* gc = controller();
    AppData* app = AppData::Instance();
    if (!gc || !app) co_return;
    // The choice is skipped for stage id 0, for a retry and when the scene has no dialog; those
    // cases go straight to setPlayer.
    const bool choice = app->StageId != 0 && !app->RetryFlag && selectPlayerDialog;
    if (choice) {
        // The label's own text serves as the format and is overwritten by the result, so it can be
        // filled only once.
        if (auto* t = gc->descriptionShowMovieTextBeforePlay.Get())
            t->text = Format(t->text, app->ShowMovieGainStamina());
        SelectPlayerDialog* dialog = selectPlayerDialog.Get();
        co_await dialog->Init();
        showBrokenAlert();
        co_return;
    }
    co_await setPlayer();
    // Cleared only now because setPlayer reads RetryFlag to decide whether it must wait for the
    // templates.
    app->RetryFlag = false;
    SelectableController::IsPress = true;
    co_await eng::Wait::NextFrame();
}

void StageStartSequence::showBrokenAlert() {
    AppData* app = AppData::Instance();
    if (!app || !app->SaveData().IsBrokenAlert()) return;
    // A weapon id without a table row counts as not broken.
    auto isBroken = [&](int weaponId) {
        const WeaponEntity* row = app->Db().WeaponList().Find(weaponId);
        return row && row->ScriptType == BROKEN_WEAPON_SCRIPT;
    };
    bool broken = false;
    for (const auto& slot : app->SaveData().EquipWeapon())
        if (slot && isBroken((*slot)[0])) broken = true;
    const auto special = app->SaveData().SpecialWeapon();
    if (special[0] > 0 && isBroken(special[0])) broken = true;
    // While the alert is shown the saved flag stays set, and the close button clears it. With
    // nothing broken, or no panel to show, the flag is cleared and stored here, so the check is
    // not repeated at the next start.
    if (broken && brokenAlertPanel) {
        brokenAlertPanel->SetActive(true);
        return;
    }
    app->SaveData().SetIsBrokenAlert(false);
    eng::Prefs::Instance().Save();
}

void StageStartSequence::OnClick_CloseBrokenAlertButton() {
    if (auto* panel = brokenAlertPanel.Get()) panel->SetActive(false);
    if (AppData* app = AppData::Instance()) {
        app->SaveData().SetIsBrokenAlert(false);
        eng::Prefs::Instance().Save();
    }
}

// With stamina above 0 the start goes ahead; otherwise the player is offered a video or an energy
// drink, each button enabled only when it can be used.
void StageStartSequence::OnClick_DecisionPlayerButton() {
    AppData* app = AppData::Instance();
    GameController* gc = controller();
    if (!app || !gc) return;
    if (app->Stamina > 0) {
        SelectableController::IsPress = true;
        StartCoroutine(setPlayer());
        return;
    }
    // No stamina: the before-play zero-stamina panel instead.
    if (auto* panel = gc->zeroStaminaPanelBeforePlay.Get()) panel->SetActive(true);
    if (auto* b = gc->showMovieButtonBeforePlay.Get()) b->SetInteractable(AdManager::IsPreparedMovie());
    if (auto* label = gc->confirmEnergyDrinkButtonTextBeforePlay.Get()) {
        // The format is kept apart from the label, so the count can be filled in again on each
        // press.
        label->text = Format(gc->confirmEnergyDrinkButtonTextFormat, app->SaveData().EnergyDrink());
        if (auto* button = label->gameObject().GetComponentInParent<eng::Button>())
            button->SetInteractable(app->SaveData().EnergyDrink() > 0);
    }
    SelectableController::IsPress = false;
}

// Needs the controller and AppData. It returns quietly when the controller has gone during a wait
// or no character is found, and in those cases setPlayerFlag is not raised.
eng::Routine StageStartSequence::setPlayer() {
    GameController* gc = controller();
    AppData* app = AppData::Instance();
    if (!gc || !app) co_return;
    // Once only: the choice goes with the first start.
    if (playerHalfStarted) co_return;
    // Set before the first wait, so a second tap while this routine is suspended leaves at the
    // check above.
    playerHalfStarted = true;
    if (auto* dialog = selectPlayerDialog.Get()) dialog->Destroy();
    if (auto* panel = confirmSelectPlayerPanel.Get()) panel->Destroy();
    // A normal first start waits for the controller's templates. The condition also holds once the
    // controller is gone, so the routine cannot wait forever on a closed scene; the check after it
    // then ends the start.
    if (app->StageId != 0 && !app->RetryFlag)
        co_await eng::Wait::Until([this] {
            GameController* c = controller();
            return !c || c->isTemplateLoadComplete;
        });
    gc = controller();
    if (!gc) co_return;
    if (auto* before = gc->zeroStaminaPanelBeforePlay.Get()) eng::GameObject::Destroy(before);
    co_await eng::Wait::NextFrame();
    if (AppData* a = AppData::Instance()) a->GCColect();
    co_await eng::Wait::NextFrame();
    gc = controller();
    if (!gc) co_return;
    Player* player = ChosenPlayer();
    if (!player) co_return;
    // The controller gets the character as data and as view before InitPlay, which receives that
    // same controller.
    gc->PlayerData = player;
    gc->SetPlayerView(player);
    player->InitPlay(*gc);
    // Raised only once InitPlay has returned. If setAtherFlag is already set, this half came
    // second and begins the play itself; if not, it ends here with its own flag up.
    gc->setPlayerFlag = true;
    if (gc->setAtherFlag) co_await gc->beginStart();
}

// Moves the player's shadow to the container of the current floor. It does nothing when shadows
// are off or a piece is absent.
void StageStartSequence::PlaceOnFloor() {
    GameController* gc = controller();
    Player* player = gc ? gc->PlayerData : nullptr;
    if (!gc || !player || !gc->ShadowFlag()) return;
    auto* shadow = gc->playerShadowImage.Get();
    auto* rect = gc->PlayerRect.Get();
    const int floor = player->NowFloor();
    // Floors count from 1, so floor 2 uses container index 1; a floor outside the list leaves the
    // shadow where it was.
    if (!shadow || !rect || floor < 1 || floor > static_cast<int>(gc->ShadowContainerList.size())) return;
    if (auto* holder = gc->ShadowContainerList[static_cast<size_t>(floor - 1)].Get())
        shadow->transform().SetParent(holder, true);
    // Position and scale are set after the change of parent, so the shadow ends up at the player's
    // place whatever the new container did to it.
    shadow->transform().SetPosition(rect->position());
    shadow->transform().SetLocalScale(rect->localScale());
}

void StageStartSequence::SetBossName(eng::Text* text, int areaId, int stageId) {
    if (!text) return;
    static const char* const kBosses[] = {"ウォーキングテッド", "校長ゾンビー", "スライムゾンビー",
                                          "クイーンゾンビー",   "ドリアン大王", "スペースゾンビーJr",
                                          "スペースゾンビー"};
    // Stage id 0 picks the name by area, counted from 1: area 3 takes index 2. An area outside the
    // list keeps the text the scene gave it. Any other stage, save stage 1 of area 4, has its
    // label switched off.
    if (stageId == 0) {
        if (areaId >= 1 && areaId <= static_cast<int>(std::size(kBosses))) text->text = kBosses[areaId - 1];
    } else if (areaId == 4 && stageId == 1) {
        text->text = "軽トラ";
    } else {
        text->SetEnabled(false);
    }
}

// False when AppData or the controller is missing, else the answer of StartPuniConCheck.
bool StageStartSequence::AskPuniConCheck() {
    AppData* app = AppData::Instance();
    GameController* gc = controller();
    if (!app || !gc) return false;
    // The question's close goes on with the start (the tutorial check), while the play controller lives.
    eng::Handle<GameController> waiting(gc);
    return app->StartPuniConCheck([waiting] {
        if (GameController* controller = waiting.Get()) controller->OnClick_ClosePuniConCheck();
    });
}

eng::Routine StageStartSequence::tutorialCheck() {
    AppData* app = AppData::Instance();
    GameController* gc = controller();
    if (!app || !gc || !gc->stageData) co_return;
    // A negative index means no tutorial is due. IsPress is released before that test, so it
    // happens whether or not a page follows.
    const int index = app->SaveData().CheckTutorialByGame(*gc->stageData);
    SelectableController::IsPress = false;
    eng::Button* button = tutorialPanelButton.Get();
    if (index < 0 || !button) co_return;
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    std::string path = ConstValue::TUTORIAL_IMAGE_PATH + std::to_string(index);
    // Only page 0 has a second picture: with IsPuniCon the path ends in "0_2", while page 3 ends
    // in "3" either way.
    if (index == 0 && app->SaveData().IsPuniCon()) path += "_2";
    if (auto* image = button->gameObject().GetComponent<eng::Image>()) image->SetSpriteByPath(path);
    // Reset before the page appears, since a page closed earlier leaves it true and the wait below
    // would end at once.
    tutorialClosed = false;
    // The page is locked for the minimum time, so a tap carried over from play cannot dismiss it
    // unread; the click handler tests the same state.
    button->SetInteractable(false);
    button->gameObject().SetActive(true);
    co_await eng::Wait::Seconds(TUTORIAL_MIN_DISPLAY_TIME);
    if (auto* b = tutorialPanelButton.Get()) b->SetInteractable(true);
    // Ends on the close tap, or when the button itself is gone and no tap can come.
    co_await eng::Wait::Until([this] { return tutorialClosed || !tutorialPanelButton; });
}

// Brings back the banner that tutorialCheck hid, then sets tutorialClosed, which lets that routine
// finish.
void StageStartSequence::OnClick_TutorialPanelButton() {
    eng::Button* button = tutorialPanelButton.Get();
    if (!button || !button->IsInteractable()) return;
    button->gameObject().SetActive(false);
    AdManager::ShowBanner(AdManager::BannerPosition::Top);
    tutorialClosed = true;
}
