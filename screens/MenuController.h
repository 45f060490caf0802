#pragma once
// The menu (scene Menu): the hub between the title and every other screen. It waits for its scene to
// settle, signs in to the game service when it comes from the title, places the zombie figures at random,
// disables the story list while no story is open and the leaderboards until the sign-in succeeds, runs the
// daily login bonus, shows the bottom banner and starts the menu music. Buttons to screens the game does
// not have yet stay visible and disabled.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "screens/CommonController.h"

class LoginBonusController;

class MenuController : public CommonController {
public:
    eng::Handle<eng::Button> storyListButton;
    eng::Handle<eng::Button> rankingButton;
    eng::Handle<eng::Image> stageZombieImage;
    eng::Handle<eng::Image> synthesisZombieImage;
    eng::Handle<eng::Image> rankingZombieImage;
    eng::Handle<eng::Image> storyZombieImage;
    std::vector<eng::Handle<eng::Image>> atherZombieImageArray;
    std::vector<eng::Vec2> stageZombiePosArray;
    /// Hidden during the change to the stage selection.
    std::vector<eng::Handle<eng::GameObject>> hideObjArray;
    eng::Handle<LoginBonusController> loginBonusController;
    eng::Handle<eng::GameObject> debugButton;
    eng::Handle<eng::GameObject> alertGameCenterDialog;

    void OnClick_StageButton();
    void OnClick_SynthesisButton();
    void OnClick_EquipButton();
    void OnClick_OptionButton();
    void OnClick_StoryListButton();
    void OnClick_RankingButton();
    void OnClick_DebugButton();
    void OnClick_CloseGameCeneterPanel();
    void TODO();

    /// The leaderboard button and its figure follow the sign-in.
    void checkRankingButton(bool flag);
    /// Shows the figure on 71 draws in 100 (0..70), then mirrors it on one draw in two.
    static void changeZombieImage(eng::Image* image);

    static void Fields(eng::Schema<MenuController>& s);

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine startRoutine();
    eng::Routine toStage();
    int leaderboardListener = 0;
};
