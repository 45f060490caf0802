/*
 * Ties the owned characters to their entries in the choice and keeps the video button in step with
 * whether a video is ready. Init has to run first, as a routine, because it fills the entries and
 * then makes the dialog visible.
 */
#include "play/SelectPlayerDialog.h"

#include "core/AppData.h"
#include "play/ConfirmSelectPlayerPanel.h"
#include "play/DisplayPlayerData.h"
#include "services/AdManager.h"

ENG_REGISTER_COMPONENT(SelectPlayerDialog);

eng::Routine SelectPlayerDialog::Init() {
    AppData* app = AppData::Instance();
    if (app) {
        for (int id : app->SaveData().HavePlayerId()) {
            // Ids count from 1 and the array from 0: with 5 entries, id 5 uses index 4, while 0
            // and 6 are skipped.
            if (id < 1 || id > static_cast<int>(displayPlayerDataArray.size())) continue;
            if (auto* entry = displayPlayerDataArray[static_cast<size_t>(id - 1)].Get())
                entry->Init(id, confirmSelectPlayerPanel.Get());
        }
    }
    // The entries are filled a frame before the dialog is activated, and the button is set after
    // the wait so that it shows the current state.
    co_await eng::Wait::NextFrame();
    if (auto* b = getPortionButton.Get()) b->SetInteractable(AdManager::IsPreparedMovie());
    gameObject().SetActive(true);
}

void SelectPlayerDialog::UpdateValue() {
    if (auto* b = getPortionButton.Get()) b->SetInteractable(AdManager::IsPreparedMovie());
}

void SelectPlayerDialog::UpdateHp(int playerId) {
    if (playerId < 1 || playerId > static_cast<int>(displayPlayerDataArray.size())) return;
    if (auto* entry = displayPlayerDataArray[static_cast<size_t>(playerId - 1)].Get()) entry->UpdateHp();
}

bool SelectPlayerDialog::IsShown() const { return gameObject().activeInHierarchy(); }

void SelectPlayerDialog::Destroy() { eng::GameObject::Destroy(&gameObject()); }
