// The synthesis screen: slots, material list, counts, forecast, confirm, result and tutorial panel.
#include "screens/SynthesisController.h"

#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/MySceneController.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "screens/CommonHeader.h"
#include "screens/RecipeCard.h"
#include "screens/RecipeController.h"
#include "services/AdManager.h"

// Runs the synthesis screen from picking materials to showing the outcome. Opening the list for a
// slot records which slot is being filled, a tapped card opens the count panel, and accepting
// writes the material and count into that slot and renews the forecast. Confirming hands both
// materials to the rules object, whose outcome picks either the animation and result or a message
// dialog; then the slots are emptied and the list is rebuilt. The selected slot and card are
// handles shared by these handlers and reset whenever the dialogs close. Coroutines fill the list,
// repeat a held count button and build the recipe books.
ENG_REGISTER_COMPONENT(SynthesisController);

namespace {

// Takes the raw result of a handle's Get(), so callers can pass an object that is unassigned or
// already destroyed and the call does nothing.
void setActive(eng::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

void setInteractable(const eng::Handle<eng::Button>& b, bool on) {
    if (eng::Button* button = b.Get()) button->SetInteractable(on);
}

}  // namespace

// Binds members and handlers to string keys. The keys are separate from the C++ names, so renaming
// a member here does not rename what the scene refers to; a key has to change together with the
// scene data that uses it, exact spelling included.
void SynthesisController::Fields(eng::Schema<SynthesisController>& s) {
    s("dialogPanel", &SynthesisController::dialogPanel);
    s("weaponCardTemplate", &SynthesisController::weaponCardTemplate);
    s("confirmDialog", &SynthesisController::confirmDialog);
    s("resultDialog", &SynthesisController::resultDialog);
    s("rollBackDialog", &SynthesisController::rollBackDialog);
    s("weaponCardParentRect", &SynthesisController::weaponCardParentRect);
    s("mainMaterial", &SynthesisController::mainMaterial);
    s("subMaterial", &SynthesisController::subMaterial);
    s("forecast", &SynthesisController::forecast);
    s("synthesisButton", &SynthesisController::synthesisButton);
    s("confirmImage", &SynthesisController::confirmImage);
    s("confirmNameText", &SynthesisController::confirmNameText);
    s("confirmLvText", &SynthesisController::confirmLvText);
    s("confirmCountText", &SynthesisController::confirmCountText);
    s("confirmMain", &SynthesisController::confirmMain);
    s("confirmSub", &SynthesisController::confirmSub);
    s("resultImage", &SynthesisController::resultImage);
    s("resultText", &SynthesisController::resultText);
    s("rollBackText", &SynthesisController::rollBackText);
    s("synthesisAnimePanel", &SynthesisController::synthesisAnimePanel);
    s("animeMain", &SynthesisController::animeMain);
    s("animeSub", &SynthesisController::animeSub);
    s("animeResult", &SynthesisController::animeResult);
    s("tutorialPanelButton", &SynthesisController::tutorialPanelButton);
    s("hintController", &SynthesisController::hintController);
    s("MainCanvas", &SynthesisController::MainCanvas);
    s("selectMaterialDialog", &SynthesisController::selectMaterialDialog);
    s("selectCountPanel", &SynthesisController::selectCountPanel);
    s("countText", &SynthesisController::countText);
    s("weaponScrollRect", &SynthesisController::weaponScrollRect);
    s("unknownSprite", &SynthesisController::unknownSprite);
    s("decrementButton", &SynthesisController::decrementButton);
    s("incrementButton", &SynthesisController::incrementButton);
    s("countWeaponParent", &SynthesisController::countWeaponParent);
    s("weaponRecipe", &SynthesisController::weaponRecipe);
    s("portionRecipe", &SynthesisController::portionRecipe);
    s("recipePanel", &SynthesisController::recipePanel);
    s("RecipeCardTemplate", &SynthesisController::RecipeCardTemplate);
    s("RecipeCardParentTemplate", &SynthesisController::RecipeCardParentTemplate);
    s("SwitchWeaponToggle", &SynthesisController::SwitchWeaponToggle);
    s("SwitchPortionToggle", &SynthesisController::SwitchPortionToggle);
    s.Method("OnClick_MenuButton", &SynthesisController::OnClick_MenuButton);
    s.Method("OnClick_CloseDialogButton", &SynthesisController::OnClick_CloseDialogButton);
    s.Method("OnClick_SelectMaterialButton", &SynthesisController::OnClick_SelectMaterialButton);
    s.Method("OnClick_SetMatrerialButton", &SynthesisController::OnClick_SetMatrerialButton);
    s.Method("OnClick_CloseSelectCountButton", &SynthesisController::OnClick_CloseSelectCountButton);
    s.Method("OnClick_SynthesisButton", &SynthesisController::OnClick_SynthesisButton);
    s.Method("OnClick_ExecuteSynthesisButton", &SynthesisController::OnClick_ExecuteSynthesisButton);
    s.Method("OnClick_SkipAnimeButton", &SynthesisController::OnClick_SkipAnimeButton);
    s.Method("OnClick_TutorialPanelButton", &SynthesisController::OnClick_TutorialPanelButton);
    s.Method("OnClick_RecipeButton", &SynthesisController::OnClick_RecipeButton);
    s.Method("PointerDown_ChangeCountButton", &SynthesisController::PointerDown_ChangeCountButton);
    s.Method("PointerUp_ChangeCountButton", &SynthesisController::PointerUp_ChangeCountButton);
    s.Method("ChangeSwitchWeaponToggle", &SynthesisController::ChangeSwitchWeaponToggle);
    s.Method("ChangeSwitchPortionToggle", &SynthesisController::ChangeSwitchPortionToggle);
}

// ---- start ----

void SynthesisController::Start() {
    // Nothing is set up when the inherited check fails or the game-wide state is absent: rules
    // stays null, and the handlers that need it test for that.
    if (!StartCheck()) return;
    AppData* app = AppData::Instance();
    if (!app) return;
    // Has to exist before createWeaponCard starts, because that routine gives up at once without
    // rules.
    rules = std::make_unique<SynthesisRules>(app->Db(), app->SaveData());
    // The label's scene text is saved now because setRollBack later overwrites the same label with
    // other messages; without the copy, a roll back after such a message could not show its own
    // text.
    if (eng::Text* t = rollBackText.Get()) rollBackMessage = t->text;
    // Brings the screen to a known state whatever was left active in the scene: all dialogs
    // hidden, no slot or card selected.
    OnClick_CloseDialogButton();
    spriteDict.clear();
    materialCardDict.clear();
    for (SynthesisCard* slot :
         {static_cast<SynthesisCard*>(mainMaterial.Get()), static_cast<SynthesisCard*>(subMaterial.Get()),
          static_cast<SynthesisCard*>(forecast.Get())})
        if (slot) {
            // Init gives the slot its controller before Clear empties it, and both come before the
            // material cards are made, since those receive the main and sub slots in their own
            // Init.
            slot->Init(*this);
            slot->Clear();
        }
    setInteractable(synthesisButton, false);
    // With the tutorial, the bottom banner is hidden and the hints are held back; both come on in
    // OnClick_TutorialPanelButton when the panel is dismissed. Without it, the hints start right
    // away.
    if (app->SaveData().CheckTutorial(ConstValue::Tutorial::Synthesis)) {
        AdManager::HideBanner(AdManager::BannerPosition::Bottom);
        if (eng::Button* b = tutorialPanelButton.Get()) {
            b->gameObject().SetActive(true);
            b->SetInteractable(false);
        }
        StartCoroutine(waitDisplayTutorial());
    } else {
        if (HintController* hints = hintController.Get()) hints->Show();
    }
    // The handle is kept so that cleanUp can stop a fill that is still spread over frames.
    cardRoutine = StartCoroutine(createWeaponCard());
    setRecipe();
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);
}

// Hides the header and leaves the panel's button dead for one second, so a tap carried over from
// the previous screen cannot dismiss the tutorial unseen. The header stays hidden until
// OnClick_TutorialPanelButton.
eng::Routine SynthesisController::waitDisplayTutorial() {
    if (CommonHeader* header = CommonHeader::Instance()) header->gameObject().SetActive(false);
    co_await eng::Wait::Seconds(1);
    setInteractable(tutorialPanelButton, true);
}

// Undoes what Start and waitDisplayTutorial did for the tutorial: the header and the banner
// return, and the hints that Start skipped are shown.
void SynthesisController::OnClick_TutorialPanelButton() {
    if (eng::Button* b = tutorialPanelButton.Get()) b->gameObject().SetActive(false);
    if (HintController* hints = hintController.Get()) hints->Show();
    if (CommonHeader* header = CommonHeader::Instance()) header->gameObject().SetActive(true);
    AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
}

// Only type 1 gets past the two checks, to be looked up in the cache and then loaded by id.
// Whatever the load returns is cached, so a null result would be handed out again without another
// attempt. Callers pass the result to ShowSprite, which turns the image off for null.
std::shared_ptr<eng::Sprite> SynthesisController::GetSprite(int type, int id) {
    auto& byId = spriteDict[type];
    if (type == 2) {
        eng::LogDebug(Format("弾丸合成未実装 : {0} : {1}", type, id));
        return nullptr;
    }
    if (type != 1) {
        eng::LogDebug(Format("未設定の合成Type : {0} : {1}", type, id));
        return nullptr;
    }
    if (auto it = byId.find(id); it != byId.end()) return it->second;
    auto sprite = eng::Resources::Load<eng::Sprite>("Sprites/Common/Weapons/weapon_" + std::to_string(id));
    byId[id] = sprite;
    return sprite;
}

// ---- the material list ----

eng::Routine SynthesisController::createWeaponCard() {
    materialCardDict.clear();
    cardsReady = false;
    AppData* app = AppData::Instance();
    eng::RectTransform* parent = weaponCardParentRect.Get();
    SynthesisCard* main = mainMaterial.Get();
    SynthesisCard* sub = subMaterial.Get();
    if (!app || !rules || !parent || !main || !sub) co_return;
    auto tmpl = eng::Resources::Load<eng::Template>(weaponCardTemplate);
    if (!tmpl) {
        eng::LogError("synthesis screen: the card template '", weaponCardTemplate, "' cannot be loaded");
        co_return;
    }
    int i = 0;
    for (const auto& [id, levels] : app->SaveData().SortPossessionWeapons()) {
        const WeaponEntity* w = rules->Weapon(id);
        if (!w) continue;
        // Levels are gathered first so that a weapon without cards is skipped before
        // materialCardDict[id] would create an empty entry for it.
        std::vector<int> cardLevels;
        if (!w->IsExpendables())
            for (const auto& [lv, count] : levels) cardLevels.push_back(lv);
        else if (rules->OwnedCount(id, 1) > 0)
            cardLevels.push_back(1);
        if (cardLevels.empty()) continue;
        auto& byLevel = materialCardDict[id];
        for (int lv : cardLevels) {
            eng::GameObject* obj = tmpl->Instantiate(parent);
            obj->transform().SetLocalScale({1, 1, 1});
            if (auto* card = obj->GetComponent<WeaponCardS8>()) {
                byLevel[lv] = eng::Handle<WeaponCardS8>(card);
                card->Init(1, id, lv, *this, *main, *sub);
            } else {
                eng::LogError("synthesis screen: the card template '", weaponCardTemplate,
                              "' has no WeaponCardS8");
            }
            // The test runs before the increment and skips i = 0, so the first pause comes after
            // the tenth card (i = 9) and later ones after nine more (i = 18, 27). For example, 25
            // cards are made as 10, 9 and 6 over three frames.
            if (i > 0 && i % displayCount == 0) co_await eng::Wait::NextFrame();
            ++i;
            // The slots may have gone with the scene while this routine waited.
            main = mainMaterial.Get();
            sub = subMaterial.Get();
            // The list parent is tested too, because the next pass instantiates under the pointer
            // taken before the loop.
            if (!main || !sub || !weaponCardParentRect.Get()) co_return;
        }
    }
    cardsReady = true;
}

// Gives the slot that is not being filled, whose share has to be left out of what can still be
// chosen. It is null when no slot is selected, which makes SelectCount do nothing once the dialogs
// are closed.
SynthesisCard* SynthesisController::otherSlot() {
    SynthesisCard* filling = selectMaterial.Get();
    if (!filling) return nullptr;
    return filling == mainMaterial.Get() ? static_cast<SynthesisCard*>(subMaterial.Get())
                                         : static_cast<SynthesisCard*>(mainMaterial.Get());
}

// Opens the material list for one slot: an index above 0 fills the sub slot, anything else the
// main slot. The selection made here is what SelectCount and OnClick_SetMatrerialButton work on
// later.
void SynthesisController::OnClick_SelectMaterialButton(int index) {
    SynthesisCard* main = mainMaterial.Get();
    SynthesisCard* sub = subMaterial.Get();
    if (!main || !sub) return;
    setActive(dialogPanel.Get(), true);
    setActive(selectMaterialDialog.Get(), true);
    // Must be set before otherSlot() is called, since that derives its answer from selectMaterial.
    selectMaterial = eng::Handle<SynthesisCard>(index > 0 ? sub : main);
    SynthesisCard* filling = selectMaterial.Get();
    SynthesisCard* other = otherSlot();
    // A filled slot scrolls the list to its own card. If that card is not in the dictionary, for
    // instance because the list is still being filled, the scroll position stays as it was.
    if (filling->IsSet()) {
        auto it = materialCardDict.find(filling->Id);
        WeaponCardS8* card = nullptr;
        if (it != materialCardDict.end())
            if (auto l = it->second.find(filling->Lv); l != it->second.end()) card = l->second.Get();
        eng::RectTransform* parent = weaponCardParentRect.Get();
        eng::ScrollRect* scroll = weaponScrollRect.Get();
        if (card && parent && scroll && parent->childCount() > 0)
            scroll->SetVerticalNormalizedPosition(1.0f -
                                                  static_cast<float>(card->transform().GetSiblingIndex()) /
                                                      static_cast<float>(parent->childCount()));
    }
    // Refreshed on each opening, because the amount left on a card depends on the other slot,
    // which may be a different slot or hold a different material than last time.
    for (auto& [id, levels] : materialCardDict)
        for (auto& [lv, card] : levels)
            if (WeaponCardS8* c = card.Get()) c->UpdateDisplay(*main, *sub, other);
}

// Opens the count panel for a tapped card. It sets the starting count, swaps the preview card, and
// works out the upper limit before changeCount uses it for the buttons.
void SynthesisController::SelectCount(WeaponCardS8& card) {
    SynthesisCard* slot = selectMaterial.Get();
    SynthesisCard* other = otherSlot();
    if (!slot || !other || !rules) return;
    selectMaterialCard = eng::Handle<WeaponCardS8>(&card);
    const bool same = slot->Type == card.Type && slot->Id == card.Id && slot->Lv == card.Lv;
    // Tapping the material already in the slot resumes its count; a different type, id or level
    // starts at 1. With level 3 of a weapon set four times, its level 3 card opens at 4 and its
    // level 2 card at 1.
    selectCount = same ? slot->Count : 1;
    // The preview: a fresh card of the same material, without its button.
    if (eng::Transform* holder = countWeaponParent.Get()) {
        // The holder keeps one preview at a time, so the one from the previous opening is removed
        // before the new one is made.
        if (holder->childCount() > 0) eng::GameObject::Destroy(&holder->GetChild(0)->gameObject());
        if (auto tmpl = eng::Resources::Load<eng::Template>(weaponCardTemplate)) {
            eng::GameObject* copy = tmpl->Instantiate(holder);
            copy->transform().SetLocalScale({1, 1, 1});
            if (auto* preview = copy->GetComponent<WeaponCardS8>()) {
                if (SynthesisCard* main = mainMaterial.Get(); main && subMaterial.Get())
                    preview->Init(card.Type, card.Id, card.Lv, *this, *main, *subMaterial.Get());
                // Both slots are alive here: the early return established that the selected slot
                // and the other one exist, and those two are the main and the sub slot.
                preview->UpdateDisplay(*mainMaterial.Get(), *subMaterial.Get(), other);
                // Without its button the copy is display only; a tap on it cannot call SelectCount
                // again from inside the panel.
                if (eng::Button* b = preview->button.Get()) eng::GameObject::Destroy(b);
            }
        }
    }
    // The limit takes the other slot's material into account, so it is computed anew for each card
    // rather than kept from the last one.
    maxIncrementCount = rules->MaxIncrementCount(card.Id, card.Lv, other->Material());
    // A step of 0 leaves a count of 1 or more unchanged and serves to refresh the number and both
    // buttons against the new limit.
    changeCount(0, true);
    setActive(selectCountPanel.Get(), true);
}

// Moves the count and stops it at 1 going down or at maxIncrementCount going up, so a large step
// lands on the bound instead of being refused. With a limit of 7, a step of 10 up from 4 gives 7
// and turns the increment button off; a step of 10 down from there gives 1 and turns the decrement
// button off.
void SynthesisController::changeCount(int step, bool downwards) {
    if (downwards)
        selectCount = std::max(selectCount - step, 1);
    else
        selectCount = std::min(selectCount + step, maxIncrementCount);
    setInteractable(decrementButton, selectCount > 1);
    setInteractable(incrementButton, selectCount < maxIncrementCount);
    synthesis_ui::SetText(countText, std::to_string(selectCount));
}

// Starts a hold: state 1 counts down, 2 counts up, other values are ignored. While one button is
// held, a press on the other is refused, so a single direction is active at a time.
void SynthesisController::PointerDown_ChangeCountButton(int state) {
    if (executeState != ChangeCountState::None) return;
    if (state != 1 && state != 2) return;
    changeCountCount = 0;
    executeState = static_cast<ChangeCountState>(state);
    // An earlier routine may still be in its wait after a quick release. It would wake to find
    // executeState set again by this press and go on counting beside the new routine.
    StopCoroutine(countRoutine);
    countRoutine = StartCoroutine(changeCountRoutine());
}

void SynthesisController::PointerUp_ChangeCountButton(int state) {
    // Releasing a button ends only its own hold; the release of a press that was refused does not
    // interrupt the active one. The routine notices the change after its current wait.
    if (state == static_cast<int>(executeState)) executeState = ChangeCountState::None;
}

// Repeats the step while the button is held, and speeds up: the first ten steps are 1, later ones
// 10, with 0.2 s after each of the first five and 0.1 s after that. The steps of 10 therefore
// begin about 1.5 s into the hold. From 1 with a limit of 50 the count reaches 11, then 21, 31, 41
// and 50.
eng::Routine SynthesisController::changeCountRoutine() {
    // Checks the button of the current direction. changeCount turns it off at the bound, which
    // ends the repeat even while the finger is still down.
    auto pressedOn = [this] {
        const eng::Button* b =
            (executeState == ChangeCountState::Derement ? decrementButton : incrementButton).Get();
        return b && b->IsInteractable();
    };
    // The body runs before the first check, so a short tap still makes one step even if the button
    // is released during the wait.
    do {
        ++changeCountCount;
        const bool down = executeState == ChangeCountState::Derement;
        changeCount(changeCountCount <= 10 ? 1 : 10, down);
        co_await eng::Wait::Seconds(changeCountCount <= 5 ? 0.2 : 0.1);
    } while (executeState != ChangeCountState::None && pressedOn());
}

// Commits the chosen card and count to the selected slot. The forecast and the synthesis button
// follow the slots, so they are updated after Set; the button comes on once both slots hold a
// material.
void SynthesisController::OnClick_SetMatrerialButton() {
    SynthesisCard* slot = selectMaterial.Get();
    WeaponCardS8* card = selectMaterialCard.Get();
    SynthesisCard* main = mainMaterial.Get();
    SynthesisCard* sub = subMaterial.Get();
    if (slot && card) slot->Set(card->Type, card->Id, card->Lv, selectCount);
    if (ForecastCard* f = forecast.Get(); f && main && sub) f->Set(*main, *sub);
    setInteractable(synthesisButton, main && sub && main->IsSet() && sub->IsSet());
    // Comes last because it resets selectMaterial and selectMaterialCard.
    OnClick_CloseDialogButton();
}

void SynthesisController::OnClick_CloseSelectCountButton() {
    // Only the card is forgotten. selectMaterial stays, so the list keeps filling the same slot
    // and another card can be tapped.
    selectMaterialCard = {};
    setActive(selectCountPanel.Get(), false);
}

void SynthesisController::OnClick_CloseDialogButton() {
    if (eng::GameObject* panel = dialogPanel.Get()) {
        // The children are switched off one by one as well as the panel, so the next handler that
        // activates the panel shows just the dialog it turns on, not one left from before.
        for (auto& child : panel->children()) child->SetActive(false);
        panel->SetActive(false);
    }
    selectMaterial = {};
    selectMaterialCard = {};
}

// ---- confirm and result ----

void SynthesisController::OnClick_SynthesisButton() {
    SynthesisCard* main = mainMaterial.Get();
    SynthesisCard* sub = subMaterial.Get();
    ForecastCard* f = forecast.Get();
    if (!main || !sub || !f || !main->IsSet() || !sub->IsSet()) return;
    setActive(dialogPanel.Get(), true);
    setActive(confirmDialog.Get(), true);
    if (ConfirmSyntesis* c = confirmMain.Get()) c->Set(*main);
    if (ConfirmSyntesis* c = confirmSub.Get()) c->Set(*sub);
    synthesis_ui::SetText(confirmNameText, f->NameText());
    eng::Text* lv = confirmLvText.Get();
    // For a combination that is not a known recipe, the picture, name and count stay unknown and
    // the level is hidden, so the dialog does not give the result away.
    if (!f->IsRecipe) {
        synthesis_ui::ShowSprite(confirmImage, eng::Resources::Load<eng::Sprite>(unknownSprite));
        if (lv) lv->gameObject().SetActive(false);
        synthesis_ui::SetText(confirmCountText, "？？？");
        return;
    }
    synthesis_ui::ShowSprite(confirmImage, GetSprite(f->Type, f->Id));
    const WeaponEntity* w = rules ? rules->Weapon(f->Id) : nullptr;
    const bool hasLv = f->Type == 1 && w && w->WeaponHasLvFlag;
    if (lv) {
        // Set in both directions, because an earlier unknown result or a weapon without levels may
        // have left the label hidden.
        lv->gameObject().SetActive(hasLv);
        if (hasLv) lv->text = " Lv" + std::to_string(f->Lv);
    }
    synthesis_ui::SetText(confirmCountText, std::to_string(f->Count));
}

// Carries out the confirmed synthesis. The dialog panel stays active behind the confirm dialog for
// whichever outcome is shown next; if a slot has been lost or emptied, everything is closed and
// the rules are not called.
void SynthesisController::OnClick_ExecuteSynthesisButton() {
    setActive(confirmDialog.Get(), false);
    SynthesisCard* main = mainMaterial.Get();
    SynthesisCard* sub = subMaterial.Get();
    if (!rules || !main || !sub || !main->IsSet() || !sub->IsSet()) {
        OnClick_CloseDialogButton();
        return;
    }
    const SynthesisRules::Result result = rules->Execute(main->Material(), sub->Material());
    switch (result.outcome) {
        case SynthesisRules::Outcome::Made:
            setResult(result, *main, *sub);
            break;
        case SynthesisRules::Outcome::RollBack:
            // A roll back shows the text saved in Start, while the two outcomes below show the
            // text supplied by the rules.
            setRollBack(rollBackMessage);
            break;
        case SynthesisRules::Outcome::NotBuilt:
        case SynthesisRules::Outcome::Nothing:
            setRollBack(result.Text);
            break;
    }
    refreshRecipePages(result.RecipeId);
    // Runs after setResult, which still needs the ids in the material slots for the animation
    // pictures; cleanUp empties those slots.
    cleanUp();
}

// Prepares the animation and the result dialog together but shows the animation alone;
// OnClick_SkipAnimeButton opens the dialog. The hints are paused here and restarted there, so the
// two calls belong together.
void SynthesisController::setResult(const SynthesisRules::Result& result, const SynthesisCard& main,
                                    const SynthesisCard& sub) {
    synthesis_ui::ShowSprite(resultImage, GetSprite(1, result.WeaponId));
    synthesis_ui::SetText(resultText, result.Text);
    synthesis_ui::ShowSprite(animeMain, GetSprite(1, main.Id));
    synthesis_ui::ShowSprite(animeSub, GetSprite(1, sub.Id));
    synthesis_ui::ShowSprite(animeResult, GetSprite(1, result.WeaponId));
    setActive(synthesisAnimePanel.Get(), true);
    if (HintController* hints = hintController.Get()) hints->Pause();
}

void SynthesisController::setRollBack(const std::string& message) {
    synthesis_ui::SetText(rollBackText, message);
    setActive(rollBackDialog.Get(), true);
}

void SynthesisController::OnClick_SkipAnimeButton() {
    setActive(synthesisAnimePanel.Get(), false);
    setActive(resultDialog.Get(), true);
    if (HintController* hints = hintController.Get()) hints->Restart();
}

// Returns the screen to its starting state after an attempt, whatever the outcome, and builds the
// list anew because the owned amounts may have changed.
void SynthesisController::cleanUp() {
    for (SynthesisCard* slot :
         {static_cast<SynthesisCard*>(mainMaterial.Get()), static_cast<SynthesisCard*>(subMaterial.Get()),
          static_cast<SynthesisCard*>(forecast.Get())})
        if (slot) slot->Clear();
    setInteractable(synthesisButton, false);
    // The old fill may be waiting for its next frame. It is stopped before the children are
    // destroyed, as it would otherwise resume and add cards beside those of the new fill.
    StopCoroutine(cardRoutine);
    if (eng::RectTransform* parent = weaponCardParentRect.Get())
        for (int i = 0; i < parent->childCount(); ++i)
            eng::GameObject::Destroy(&parent->GetChild(i)->gameObject());
    cardRoutine = StartCoroutine(createWeaponCard());
}

// ---- the recipe book ----

void SynthesisController::OnClick_RecipeButton() {
    setActive(dialogPanel.Get(), true);
    setActive(recipePanel.Get(), true);
}

// Shows one book and hides the other. The active toggle is made non-interactable, so tapping it
// again cannot switch it off and leave no book chosen. A value of true here sets the same state as
// false in ChangeSwitchPortionToggle, so the two handlers agree in whichever order they fire.
void SynthesisController::ChangeSwitchWeaponToggle(bool value) {
    if (eng::Toggle* t = SwitchWeaponToggle.Get()) t->SetInteractable(!value);
    if (eng::Toggle* t = SwitchPortionToggle.Get()) t->SetInteractable(value);
    if (RecipeController* r = weaponRecipe.Get()) r->gameObject().SetActive(value);
    if (RecipeController* r = portionRecipe.Get()) r->gameObject().SetActive(!value);
}

void SynthesisController::ChangeSwitchPortionToggle(bool value) {
    if (eng::Toggle* t = SwitchWeaponToggle.Get()) t->SetInteractable(value);
    if (eng::Toggle* t = SwitchPortionToggle.Get()) t->SetInteractable(!value);
    if (RecipeController* r = weaponRecipe.Get()) r->gameObject().SetActive(!value);
    if (RecipeController* r = portionRecipe.Get()) r->gameObject().SetActive(value);
}

// Empties the page dictionary before the books are initialised, so no handles to earlier pages
// remain, then leaves the building of the pages to a routine.
void SynthesisController::setRecipe() {
    recipeCardDict.clear();
    if (RecipeController* r = weaponRecipe.Get()) r->Initialize();
    if (RecipeController* r = portionRecipe.Get()) r->Initialize();
    StartCoroutine(delayCreateRecipe());
}

// Builds the books one after the other: the second starts once the first has finished, and its
// handle is looked up only then, so a book that has gone in the meantime is skipped.
eng::Routine SynthesisController::delayCreateRecipe() {
    if (RecipeController* r = weaponRecipe.Get()) co_await r->Create();
    if (RecipeController* r = portionRecipe.Get()) co_await r->Create();
}

// Shows the page of the recipe involved, if the result names one and its page exists, and then
// updates the counts on all live pages, since the materials just used may appear in other recipes
// too.
void SynthesisController::refreshRecipePages(std::optional<int> recipeId) {
    if (recipeId)
        if (auto it = recipeCardDict.find(*recipeId); it != recipeCardDict.end())
            if (RecipeCard* page = it->second.Get()) page->Show(*this);
    for (auto& [id, page] : recipeCardDict)
        if (RecipeCard* p = page.Get()) p->ChangeHaveCount();
}

// ---- leaving ----

void SynthesisController::OnClick_MenuButton() { MySceneController::ChangeScene(ConstValue::SceneId::Menu); }
