#pragma once
// A play of area 1 stage 1 without its scene: the game-wide state, a play controller, the player's object
// tree from its template, the two HUD gauges, and the chosen character bound to the play with its timers
// started. The controller is not in the game scene, so it dispatches nothing itself: a driver component
// runs the character's per-frame step, as the controller does each frame of play.
#include <gtest/gtest.h>

#include <string>

#include "core/AppData.h"
#include "core/SelectableController.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ToggleGroup.h"
#include "play/GameController.h"
#include "player/OwnedPlayers.h"
#include "player/Player.h"
#include "player/PlayerParts.h"
#include "screens/Guage.h"

namespace player_test {

/// Runs the bound character's per-frame step while it is enabled.
class PlayerDriver : public eng::Component {
public:
    Player* player = nullptr;
    void Update() override {
        if (player) player->UpdateValue();
    }
};

struct PlayFixture {
    explicit PlayFixture(int playerId = 1, int areaId = 1, int stageId = 1) {
        SelectableController::IsPress = false;
        app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
        app->SaveData().SetHavePlayerId({1, 2, 3});
        h.Frames(1);  // AppData builds the owned characters
        app->AreaId = areaId;
        app->StageId = stageId;
        app->SelectPlayerId = playerId;

        gc = eng::GameObject::Create("GameController")->AddComponent<GameController>();
        if (StageEntity* row = app->GetNowStage()) gc->stageData = *row;
        gc->sceneDataList = app->Db().GetSceneListByAreaIdAndStageIdAndPatternId(areaId, stageId, 1);
        gc->StageScale = {1, 1, 1};
        auto tmpl = eng::Resources::Load<eng::Template>("Templates/Player/Player");
        EXPECT_TRUE(tmpl) << "Templates/Player/Player";
        eng::GameObject* root = tmpl ? tmpl->Instantiate() : eng::GameObject::Create("Player");
        gc->PlayerRect = root->rectTransform();
        hp = eng::GameObject::Create("PlayerHpGuage")->AddComponent<Guage>();
        hp->ChangedAnimation = false;
        stamina = eng::GameObject::Create("StaminaGuage")->AddComponent<Guage>();
        stamina->ChangedAnimation = false;
        gc->PlayerHpGuage = hp;
        gc->StaminaGuage = stamina;
        gc->PlayerData = SelectedPlayer(*app);
        player = gc->PlayerData;
        EXPECT_NE(player, nullptr);
        parts = root->GetComponent<PlayerParts>();
        root->rectTransform()->SetLocalPosition({375, 400, 0});
    }

    /// Binds the character and starts play (status Playing).
    void Begin(float hitPoints = -1) {
        if (hitPoints >= 0) player->NowHp = hitPoints;
        player->InitPlay(*gc);
        gc->SetPlayerView(player);
        player->SetNowFloor(1);
        gc->startFlag = true;
        player->StartTimer();
        driver = eng::GameObject::Create("Driver")->AddComponent<PlayerDriver>();
        driver->player = player;
    }

    void AdvanceMs(double ms) { h.clock().AdvanceMs(ms); }
    eng::Rigidbody2D* Body() const { return parts ? parts->PlayerRigidbody.Get() : nullptr; }
    eng::Image* Image() const { return parts ? parts->PlayerImage.Get() : nullptr; }

    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = nullptr;
    GameController* gc = nullptr;
    Player* player = nullptr;
    PlayerParts* parts = nullptr;
    Guage* hp = nullptr;
    Guage* stamina = nullptr;
    PlayerDriver* driver = nullptr;
};

}  // namespace player_test
