#pragma once
// Headless runs of the real scenes: taps fed as touches, and waits for a scene to become the active one.
#include <string>

#include "core/MySceneController.h"
#include "core/SelectableController.h"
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
