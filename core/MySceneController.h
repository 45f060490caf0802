#pragma once
// Every change of screen goes through ChangeScene: it locks the buttons, handles the music, records the
// scene that is left, loads the target directly or behind the loading scene (NowLoading), and removes the
// menu header on screens that have none (through LeaveHeaderScreens). Static members only; main thread.
#include <optional>
#include <string>

#include "core/ConstValue.h"

namespace eng {
class Scene;
}

class MySceneController {
public:
    MySceneController() = delete;

    /// The scene that was active when the last ChangeScene ran (where a screen came from).
    static inline ConstValue::SceneId BeforeScene = ConstValue::SceneId::Logo;
    /// The target of a change through the loading scene.
    static inline ConstValue::SceneId NextScene = ConstValue::SceneId::Logo;

    /// path: the sound sub-folder handed to the music call ("S5" for the play screen, "" for common ones).
    /// With openNowLoadingSceneFlag the loading scene replaces every scene first and the target is loaded
    /// additively behind it once the loading scene is active; the target's controller closes the loading
    /// scene (CloseScene(NowLoading)) when it is ready.
    static void ChangeScene(ConstValue::SceneId nextScene, bool stopBgmFlag = false,
                            std::optional<ConstValue::BgmIndex> nextBgm = std::nullopt,
                            bool restartFlag = false, const std::string& path = "",
                            bool openNowLoadingSceneFlag = false);
    /// Unloads that scene asynchronously when it is loaded; nothing otherwise.
    static void CloseScene(ConstValue::SceneId closeScene);
    static bool IsLoadScene(ConstValue::SceneId nowScene);

    /// The screens that carry the menu header: Menu, Stage, Option, Synthesis, Equip, StoryList.
    static bool IsHeaderScene(ConstValue::SceneId scene);
    /// Whether the one-shot loading handler is waiting for the loading scene (tests).
    static bool IsWaitingForLoadingScene();

    /// Run by ChangeScene, once the load is asked for, when the target is no header screen: the menu header
    /// registers its removal here (screens/CommonHeader.cpp, from a static initialiser). Nothing while unset.
    static inline void (*LeaveHeaderScreens)() = nullptr;

private:
    /// One-shot handler of the active-scene change that follows the loading scene's load.
    static void changeScene(eng::Scene* before, eng::Scene* now);
    static inline int handlerId = 0;
};
