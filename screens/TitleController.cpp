/*
 * Runs the title screen from the stored agreement to the change of scene. Start either begins the
 * title at once or opens the terms panel, and agreeing there joins the same path through
 * startTitle. Later taps read the playing animation state to choose the next step, so no step
 * counter is kept here.
 */
#include "screens/TitleController.h"

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "screens/LinkOpener.h"
#include "screens/LinkSettings.h"

ENG_REGISTER_COMPONENT(TitleController);

void TitleController::Fields(eng::Schema<TitleController>& s) {
    s("titleAnime", &TitleController::titleAnime);
    s("termsPanel", &TitleController::termsPanel);
    s("termsToggle", &TitleController::termsToggle);
    s("agreeButton", &TitleController::agreeButton);
    s("termsUrl", &TitleController::termsUrl);
    s.Method("OnClick_MenuButton", &TitleController::OnClick_MenuButton);
    s.Method("OnValueChanged_TermsToggle", &TitleController::OnValueChanged_TermsToggle);
    s.Method("OnClick_AgreeButton", &TitleController::OnClick_AgreeButton);
    s.Method("OnClick_OpenTerms", &TitleController::OnClick_OpenTerms);
}

void TitleController::Start() {
    eng::Application::SetTargetFrameRate(30);
    // Matches the frame rate, giving one physics step per frame at full speed.
    eng::Time::SetFixedDeltaTime(1.0f / 30.0f);
    AppData* app = AppData::Instance();
    if (!app) return;
    // Comes before the first read of a saved value in this class.
    app->SaveData().CheckVersion();
    if (app->SaveData().AgreeConditions()) {
        startTitle();
        return;
    }
    if (eng::GameObject* panel = termsPanel.Get()) panel->SetActive(true);
    // Called by hand so that the agree button fits the toggle before the player touches it.
    OnValueChanged_TermsToggle();
}

// Both callers have already checked that AppData exists, so it is used here without a test.
void TitleController::startTitle() {
    AppData* app = AppData::Instance();
    if (SoundManager* sound = SoundManager::Instance()) {
        // Stored volumes are played at 80 percent: a setting of 0.5 becomes 0.4. This is set
        // before the music starts.
        sound->ChangeBGMVolume(app->SaveData().BgmVolume() * 0.8f);
        sound->ChangeSeVolume(app->SaveData().SeVolume() * 0.8f);
    }
    app->BgmPlay(ConstValue::BgmIndex::Title, false, 1.0f, "S2");
    if (eng::Animator* a = titleAnime.Get()) a->Play("Title1");
}

void TitleController::OnValueChanged_TermsToggle() {
    eng::Toggle* toggle = termsToggle.Get();
    // Without a toggle the button stays disabled, so the terms cannot be agreed to by accident.
    if (eng::Button* agree = agreeButton.Get()) agree->SetInteractable(toggle && toggle->isOn());
}

// The panel must close, because OnClick_MenuButton ignores taps while it is active. The agreement
// is flushed before the title starts, so it is not asked for again after a kill.
void TitleController::OnClick_AgreeButton() {
    AppData* app = AppData::Instance();
    if (!app) return;
    if (eng::GameObject* panel = termsPanel.Get()) panel->SetActive(false);
    app->SaveData().SetAgreeConditions(true);
    eng::Prefs::Instance().Save();
    startTitle();
}

void TitleController::OnClick_OpenTerms() {
    std::string url = termsUrl.empty() ? LinkSettings::Get("termsUrl") : termsUrl;
    LinkOpener::Open(url);
}

void TitleController::OnClick_MenuButton() {
    AppData* app = AppData::Instance();
    if (!app) return;
    // Nothing leaves the title before the terms are agreed to.
    if (eng::GameObject* panel = termsPanel.Get(); panel && panel->activeSelf()) return;
    eng::Animator* anime = titleAnime.Get();
    // Without an animator both state tests fail and the first tap leaves the title directly.
    if (anime && AnimatorUtil::IsPlay(*anime, "Title1")) {
        anime->Play("Title2");
        return;
    }
    if (anime && AnimatorUtil::IsPlay(*anime, "Title2")) {
        anime->Play("Title3");
        return;
    }
    SelectableController::IsPress = true;
    if (app->SaveData().NextCirclingFlag())
        MySceneController::ChangeScene(ConstValue::SceneId::NextCircling, true);
    else
        MySceneController::ChangeScene(ConstValue::SceneId::Menu, false, std::nullopt, false, "", true);
}
