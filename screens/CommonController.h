#pragma once
// The screen frame: base of the menu, stage-selection, options, synthesis, equipment and story-list
// controllers. Every such screen runs StartCheck first when it starts, then builds itself from SaveData,
// AppData and DbData, shows or hides the banners and closes the loading scene
// (MySceneController::CloseScene(NowLoading)).
#include "engine/scene/Component.h"

class CommonController : public eng::Component {
public:
    /// Catches up stamina, then idle hit points (AppData::CheckHealStamina, CheckHealNoPlayHp); true.
    bool StartCheck();

    /// Used on its own (a screen without a controller of its own yet): the start check, then the loading
    /// scene is closed. Derived controllers replace it with their own start.
    void Start() override;
};
