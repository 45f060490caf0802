#pragma once
// A headless engine on the built assets with the game-wide state object in an empty scene: what the
// core tests need to run game code on the fake clock.
#include <string>

#include "core/AppData.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

struct GameHarness {
    explicit GameHarness(bool withAppData = true) {
        SelectableController::IsPress = false;
        if (withAppData) app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    }
    SoundManager* AddSoundManager() {
        return eng::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    static std::string ActiveSceneName() { return eng::SceneManager::GetActiveScene()->name(); }

    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;
};
