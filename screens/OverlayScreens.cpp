// The small screens other screens open: the review prompt, the stick-mode question and the level-up card.
#include <functional>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SelectableController.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "screens/LinkOpener.h"
#include "screens/LinkSettings.h"
#include "screens/LvUpPlayerObj.h"
#include "screens/PuniConToggle.h"
#include "screens/ReviewController.h"
#include "screens/StartPuniConCheckController.h"

// Opens and closes two small overlays and fills the level-up card. Open decides whether the review
// scene loads; that screen and the stick question both close by hiding their object and then
// asking MySceneController to close the scene. AppData carries what they share with their callers:
// the network state, the review flag and the PuniConCheck callback.
ENG_REGISTER_COMPONENT(ReviewController);
ENG_REGISTER_COMPONENT(LvUpPlayerObj);
ENG_REGISTER_COMPONENT(StartPuniConCheckController);

// ---- review prompt ----

void ReviewController::Fields(eng::Schema<ReviewController>& s) {
    s("androidID", &ReviewController::androidID);
    s("iosID", &ReviewController::iosID);
    s("offlineNotice", &ReviewController::offlineNotice);
    s.Method("OnClick_ReviewButton", &ReviewController::OnClick_ReviewButton);
    s.Method("OnClick_CloseButton", &ReviewController::OnClick_CloseButton);
}

bool ReviewController::Open() {
    AppData* app = AppData::Instance();
    // Being offline leaves the review flag untouched, so a later call can still open the prompt.
    if (!app || !app->IsNetwork() || !app->SaveData().IsConfirmReview()) return false;
    // The flag is cleared and saved before the load starts, so further calls return false until
    // something sets it again.
    app->SaveData().SetIsConfirmReview(false);
    eng::Prefs::Instance().Save();
    eng::SceneManager::LoadSceneAsync(static_cast<int>(ConstValue::SceneId::Review),
                                      eng::LoadSceneMode::Additive);
    return true;
}

void ReviewController::Start() { SelectableController::IsPress = false; }

std::string ReviewController::StoreUrl() const {
    // An id set on the component wins; the link setting is the fallback.
    std::string id = androidID.empty() ? LinkSettings::Get("storeAppId") : androidID;
    return LinkSettings::Get("storeUrlPrefix") + id;
}

void ReviewController::OnClick_ReviewButton() {
    // Offline, the prompt stays open so the button can be pressed again. Without AppData the check
    // is skipped and the link is opened.
    if (AppData* app = AppData::Instance(); app && !app->IsNetwork()) {
        if (eng::GameObject* notice = offlineNotice.Get()) notice->SetActive(true);
        return;
    }
    std::string url = StoreUrl();
    LinkOpener::Open(url);
    OnClick_CloseButton();
}

void ReviewController::OnClick_CloseButton() {
    gameObject().SetActive(false);
    MySceneController::CloseScene(ConstValue::SceneId::Review);
}

// ---- stick-mode question ----

void StartPuniConCheckController::Start() { SelectableController::IsPress = false; }

// Every toggle is saved at once; closing the screen stores no choice of its own.
void StartPuniConCheckController::OnClick_PuniConToggle(bool value) {
    PuniConToggle::Apply(value, toggleText.Get());
    eng::Prefs::Instance().Save();
}

void StartPuniConCheckController::OnClick_CloseButton() {
    gameObject().SetActive(false);
    MySceneController::CloseScene(ConstValue::SceneId::StartPuniConCheck);
    if (AppData* app = AppData::Instance()) {
        // The local copy keeps the callable alive even if it replaces PuniConCheck while running.
        // Clearing the member afterwards stops a second close from running it again.
        if (std::function<void()> onClose = app->PuniConCheck) onClose();
        app->PuniConCheck = nullptr;
    }
}

// ---- level-up card ----

void LvUpPlayerObj::Init(int playerId, int beforeLv, int nextLv) {
    if (eng::Image* image = PlayerImage.Get())
        image->sprite = eng::Resources::Load<eng::Sprite>(ConstValue::PLAYER_PROFILE_IMAGE_PATH +
                                                          std::to_string(playerId));
    AppData* app = AppData::Instance();
    if (!app) return;
    const int levels[2] = {beforeLv, nextLv};
    // Hp[0] shows the maximum at beforeLv and Hp[1] the one at nextLv; a shorter list fills what
    // it has.
    for (size_t i = 0; i < Hp.size() && i < 2; ++i)
        if (eng::Text* t = Hp[i].Get()) t->text = std::to_string(app->GetMaxHp(playerId, levels[i]));
}
