/*
 * Sets up the menu in one coroutine and sends each button to its screen. Start registers for
 * leaderboard changes and launches startRoutine, which waits for the scene, sets figures and
 * buttons, checks the login bonus, switches banners and closes the loading scene. Coming from the
 * title, it also signs in at the beginning and starts the music at the end. The ranking button is
 * set by both the coroutine and the listener, through checkRankingButton.
 */
#include "screens/MenuController.h"

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/core/Random.h"
#include "screens/CommonHeader.h"
#include "screens/LoginBonusController.h"
#include "services/AdManager.h"
#include "services/SocialUtil.h"

ENG_REGISTER_COMPONENT(MenuController);

void MenuController::Fields(eng::Schema<MenuController>& s) {
    s("storyListButton", &MenuController::storyListButton);
    s("rankingButton", &MenuController::rankingButton);
    s("stageZombieImage", &MenuController::stageZombieImage);
    s("synthesisZombieImage", &MenuController::synthesisZombieImage);
    s("rankingZombieImage", &MenuController::rankingZombieImage);
    s("storyZombieImage", &MenuController::storyZombieImage);
    s("atherZombieImageArray", &MenuController::atherZombieImageArray);
    s("stageZombiePosArray", &MenuController::stageZombiePosArray);
    s("hideObjArray", &MenuController::hideObjArray);
    s("loginBonusController", &MenuController::loginBonusController);
    s("debugButton", &MenuController::debugButton);
    s("alertGameCenterDialog", &MenuController::alertGameCenterDialog);
    s.Method("OnClick_StageButton", &MenuController::OnClick_StageButton);
    s.Method("OnClick_SynthesisButton", &MenuController::OnClick_SynthesisButton);
    s.Method("OnClick_EquipButton", &MenuController::OnClick_EquipButton);
    s.Method("OnClick_OptionButton", &MenuController::OnClick_OptionButton);
    s.Method("OnClick_StoryListButton", &MenuController::OnClick_StoryListButton);
    s.Method("OnClick_RankingButton", &MenuController::OnClick_RankingButton);
    s.Method("OnClick_DebugButton", &MenuController::OnClick_DebugButton);
    s.Method("OnClick_CloseGameCeneterPanel", &MenuController::OnClick_CloseGameCeneterPanel);
    s.Method("TODO", &MenuController::TODO);
}

void MenuController::Start() {
    // The lambda captures this directly, so the listener must not outlive the object; passing this
    // as owner lets OnDestroy remove it without the id.
    if (AppData* app = AppData::Instance())
        leaderboardListener =
            app->IsShowLeaderboardAction.Add([this](bool flag) { checkRankingButton(flag); }, this);
    StartCoroutine(startRoutine());
}

void MenuController::OnDestroy() {
    if (AppData* app = AppData::Instance()) app->IsShowLeaderboardAction.RemoveOwner(this);
}

eng::Routine MenuController::startRoutine() {
    // The AppData test ends the wait when there is no AppData, in which case the routine stops at
    // the null check below instead of polling forever.
    while (AppData::Instance() && !MySceneController::IsLoadScene(ConstValue::SceneId::Menu))
        co_await eng::Wait::NextFrame();
    if (MySceneController::IsLoadScene(ConstValue::SceneId::NowLoading)) co_await eng::Wait::Seconds(1);
    StartCheck();
    AppData* app = AppData::Instance();
    if (!app) co_return;
    const bool fromTitle = MySceneController::BeforeScene == ConstValue::SceneId::Title;
    // The sign-in is started only on arrival from the title, not on each return from another
    // screen. A change of the leaderboard flag after this point reaches the button through the
    // listener.
    if (fromTitle) app->Authentication();

    // Range leaves out its upper bound, so the array size gives a valid index. With no positions
    // the figure stays where the scene put it.
    if (eng::Image* figure = stageZombieImage.Get(); figure && !stageZombiePosArray.empty())
        if (eng::RectTransform* rect = figure->gameObject().rectTransform())
            rect->anchoredPosition = stageZombiePosArray[static_cast<size_t>(
                eng::Random::Range(0, static_cast<int>(stageZombiePosArray.size())))];
    changeZombieImage(synthesisZombieImage.Get());
    changeZombieImage(rankingZombieImage.Get());
    // Applies the flag as it stands now, since the listener reports only changes. It must follow
    // the random draw for the ranking figure, which could otherwise show the figure beside a
    // disabled button.
    checkRankingButton(app->IsShowLeaderboard);
    // With no open story the figure is hidden outright and skips the draw, so it never stands
    // beside a disabled button.
    if (app->SaveData().OpenStroy().empty()) {
        if (eng::Button* b = storyListButton.Get()) b->SetInteractable(false);
        if (eng::Image* figure = storyZombieImage.Get()) figure->gameObject().SetActive(false);
    } else {
        changeZombieImage(storyZombieImage.Get());
    }
    for (auto& figure : atherZombieImageArray) changeZombieImage(figure.Get());

    if (LoginBonusController* login = loginBonusController.Get()) login->CheckLoginBonus();
    AdManager::HideBanner(AdManager::BannerPosition::Top);
    AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    // The loading scene closes only after figures, buttons and banner are set, and before the
    // music wait below, so a slow music load doesn't hold up the menu.
    MySceneController::CloseScene(ConstValue::SceneId::NowLoading);

    if (fromTitle) {
        const std::string common(ConstValue::Name(ConstValue::BgmIndex::Common));
        for (;;) {
            SoundManager* sound = SoundManager::Instance();
            // The wait ends when the music is held or when there is no sound manager. The managers
            // are looked up again after it, since they may change between frames.
            if (!sound || sound->IsContainsBgm(common)) break;
            co_await eng::Wait::NextFrame();
        }
        if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(true);
        if (AppData* a = AppData::Instance()) a->BgmPlay(ConstValue::BgmIndex::Common, false, 1.0f, "");
    }
    // This flag is shared by all users of the class and is cleared only here, which on arrival
    // from the title means after the wait for the music.
    SelectableController::IsPress = false;
    if (eng::GameObject* debug = debugButton.Get()) debug->SetActive(false);
}

void MenuController::checkRankingButton(bool flag) {
    if (eng::Button* b = rankingButton.Get()) b->SetInteractable(flag);
    if (eng::Image* figure = rankingZombieImage.Get()) figure->gameObject().SetActive(flag);
}

// Only the mirrored case writes the scale; otherwise the figure keeps the one it has. A null image
// is ignored, so callers can pass an empty handle's result.
void MenuController::changeZombieImage(eng::Image* image) {
    if (!image) return;
    const int r = eng::Random::Range(0, 100);
    if (r > 70) {
        image->gameObject().SetActive(false);
        return;
    }
    image->gameObject().SetActive(true);
    if (eng::Random::Range(0, 2) == 1) image->transform().SetLocalScale({-1, 1, 1});
}

void MenuController::OnClick_StageButton() { StartCoroutine(toStage()); }

// The listed objects and the common header vanish at once, and the scene changes 0.75 s later,
// leaving the rest of the menu in view meanwhile. The other scene buttons change without this
// pause.
eng::Routine MenuController::toStage() {
    auto hidden = hideObjArray;
    for (auto& h : hidden)
        if (eng::GameObject* g = h.Get()) g->SetActive(false);
    if (CommonHeader* header = CommonHeader::Instance()) header->gameObject().SetActive(false);
    co_await eng::Wait::Seconds(0.75f);
    MySceneController::ChangeScene(ConstValue::SceneId::Stage);
}

void MenuController::OnClick_SynthesisButton() {
    MySceneController::ChangeScene(ConstValue::SceneId::Synthesis);
}
void MenuController::OnClick_EquipButton() { MySceneController::ChangeScene(ConstValue::SceneId::Equip); }
void MenuController::OnClick_OptionButton() { MySceneController::ChangeScene(ConstValue::SceneId::Option); }
void MenuController::OnClick_StoryListButton() {
    MySceneController::ChangeScene(ConstValue::SceneId::StoryList);
}
// Unlike the scene buttons, this one leaves the menu loaded and asks SocialUtil for the
// leaderboard.
void MenuController::OnClick_RankingButton() { SocialUtil::ShowLeaderboad(); }
void MenuController::OnClick_DebugButton() { MySceneController::ChangeScene(ConstValue::SceneId::Debug); }

// Fields registers this name with the same spelling, so a rename has to cover that string and the
// data that refers to it.
void MenuController::OnClick_CloseGameCeneterPanel() {
    if (eng::GameObject* dialog = alertGameCenterDialog.Get()) dialog->SetActive(false);
}

void MenuController::TODO() {
    MySceneController::ChangeScene(ConstValue::SceneId::EndRoll, true, ConstValue::BgmIndex::Ending, false,
                                   "S6");
}
