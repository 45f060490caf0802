#pragma once
// Headless runs of the real scenes: taps fed as touches, and waits for a scene to become the active one.
#include <string>

#include "core/AppData.h"
#include "core/MySceneController.h"
#include "core/SaveData.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/platform/AdPlaceholders.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

inline std::string ActiveSceneName() { return eng::SceneManager::GetActiveScene()->name(); }

/// A finger down and up at a screen point (canvas units), one frame apart.
inline void Tap(eng::HeadlessHarness& h, eng::Vec2 at) {
    eng::Input::FeedPointer(0, eng::TouchPhase::Began, at);
    h.Frames(1);
    eng::Input::FeedPointer(0, eng::TouchPhase::Ended, at);
    h.Frames(1);
}

/// Whether the named scene is the active one and the loading scene is gone.
inline bool IsAt(const std::string& name) {
    return ActiveSceneName() == name && !MySceneController::IsLoadScene(ConstValue::SceneId::NowLoading);
}

/// Runs until the named scene is active and the loading scene is gone.
inline bool ArriveAt(eng::HeadlessHarness& h, const std::string& name, long long maxFrames = 600) {
    return h.RunUntil([&] { return IsAt(name); }, maxFrames);
}

/// From the logo until the game-wide state is up (the terms agreed to) and the music is loaded, which the
/// screens after a story or the ending play; the game-wide state, or nullptr when it never came.
inline AppData* StartUntilTheMusicIsLoaded(eng::HeadlessHarness& h) {
    SelectableController::IsPress = false;
    h.engine().StartScene(static_cast<int>(ConstValue::SceneId::Logo));
    if (!h.RunUntil([] { return AppData::Instance() != nullptr; }, 30)) return nullptr;
    AppData::Instance()->SaveData().SetAgreeConditions(true);
    if (!h.RunUntil(
            [] { return SoundManager::Instance() && SoundManager::Instance()->IsContainsBgm("Ending"); },
            300))
        return nullptr;
    return AppData::Instance();
}

/// Runs until no full-screen interstitial of the ad stand-in covers the game (it takes the touches).
inline bool WaitForInterstitials(eng::HeadlessHarness& h) {
    return h.RunUntil(
        [] {
            eng::Platform* p = eng::Platform::Current();
            eng::GameObject* root = p ? p->placeholders().root() : nullptr;
            if (!root) return true;
            for (auto& child : root->children())
                if (child->activeInHierarchy() && child->name.rfind("Interstitial", 0) == 0) return false;
            return true;
        },
        600);
}
