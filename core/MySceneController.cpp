/*
 * Moves the game from one scene to another, either with a direct load or in two stages through
 * NowLoading. In the staged route ChangeScene stores the target in NextScene, registers
 * changeScene on the engine's active-scene event and loads NowLoading; the event then runs
 * changeScene, which starts the load of the target. The static handlerId links the two stages and
 * is 0 while none is pending.
 */
#include "core/MySceneController.h"

#include "core/AppData.h"
#include "core/SelectableController.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

using SceneId = ConstValue::SceneId;

namespace {
// Scene ids double as engine build indexes, here and in the cast back for BeforeScene, so the enum
// values must match the build order.
int buildIndex(SceneId id) { return static_cast<int>(id); }
}  // namespace

bool MySceneController::IsHeaderScene(SceneId scene) {
    switch (scene) {
        case SceneId::Menu:
        case SceneId::Stage:
        case SceneId::Option:
        case SceneId::Synthesis:
        case SceneId::Equip:
        case SceneId::StoryList:
            return true;
        default:
            return false;
    }
}

void MySceneController::ChangeScene(SceneId nextScene, bool stopBgmFlag,
                                    std::optional<ConstValue::BgmIndex> nextBgm, bool restartFlag,
                                    const std::string& path, bool openNowLoadingSceneFlag) {
    SelectableController::IsPress = true;
    if (stopBgmFlag) {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(true);
    }
    if (nextBgm) {
        if (AppData* app = AppData::Instance()) app->BgmPlay(*nextBgm, restartFlag, 1.0f, path);
    }
    auto& scenes = eng::SceneManager::Instance();
    // Read before either load below, while the scene being left is still the active one.
    BeforeScene = static_cast<SceneId>(eng::SceneManager::GetActiveScene()->buildIndex());
    if (openNowLoadingSceneFlag) {
        // One handler per change: a second change before the loading scene is up only moves the target.
        if (!IsWaitingForLoadingScene())
            handlerId = scenes.activeSceneChanged.Add(&MySceneController::changeScene);
        // The handler reads this only when it runs: a change to Stage followed at once by one to
        // Menu loads Menu.
        NextScene = nextScene;
        eng::SceneManager::LoadScene(buildIndex(SceneId::NowLoading), eng::LoadSceneMode::Single);
    } else {
        eng::SceneManager::LoadScene(buildIndex(nextScene), eng::LoadSceneMode::Single);
    }
    if (!IsHeaderScene(nextScene) && LeaveHeaderScreens) LeaveHeaderScreens();
}

bool MySceneController::IsWaitingForLoadingScene() {
    return handlerId != 0 && eng::SceneManager::Instance().activeSceneChanged.Contains(handlerId);
}

void MySceneController::changeScene(eng::Scene*, eng::Scene*) {
    // Removed before the target load, so later changes of the active scene don't start it again.
    eng::SceneManager::Instance().activeSceneChanged.Remove(handlerId);
    handlerId = 0;
    eng::SceneManager::LoadSceneAsync(buildIndex(NextScene), eng::LoadSceneMode::Additive);
}

// The loaded check lets callers close a scene without knowing whether it is open.
void MySceneController::CloseScene(SceneId closeScene) {
    if (IsLoadScene(closeScene)) eng::SceneManager::UnloadSceneAsync(buildIndex(closeScene));
}

bool MySceneController::IsLoadScene(SceneId nowScene) {
    return eng::SceneManager::IsLoaded(buildIndex(nowScene));
}
