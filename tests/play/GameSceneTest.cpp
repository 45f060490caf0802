// The game scene as the game loads it: area 1 stage 1 built from master data with its walls and HUD, the
// time limit running on the fake clock, pause and resume, and a screenshot of the stage.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "core/AppData.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "gimmicks/PartsManager.h"
#include "player/Player.h"
#include "screens/Guage.h"
#include "tests/play/GameSceneHarness.h"

using S = ConstValue::GameStatus;

TEST(GameScene, AreaOneStageOneIsBuiltFromMasterData) {
    play_test::GameScene game(1, 1);
    GameController& gc = game.controller();
    ASSERT_TRUE(gc.startFlag);
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    ASSERT_TRUE(gc.stageData);
    EXPECT_EQ(gc.stageData->StageName.value_or(""), "住宅街");
    EXPECT_EQ(gc.sceneDataList.size(), 5u);
    EXPECT_EQ(gc.timeLimit, 300);
    EXPECT_EQ(gc.timeText->text, "300");
    EXPECT_FALSE(gc.BlockPanel->activeSelf());

    // Section 1's parts exist, the walls solid on floor 1; the later sections wait in the parts manager.
    int parts = 0, walls = 0;
    for (auto& child : gc.BgPartsContainerList[0]->gameObject().children()) {
        ++parts;
        EXPECT_EQ(child->name.rfind("Parts1,", 0), 0u) << child->name;
        for (auto* c : child->GetComponentsInChildren<eng::Collider2D>())
            if (c->gameObject().layer() == static_cast<int>(ConstValue::GameLayer::Wall1F)) ++walls;
    }
    EXPECT_GT(parts, 5);
    EXPECT_GT(walls, 3);
    EXPECT_EQ(gc.PartsMgr->PartsDict.count(1), 0u);
    EXPECT_EQ(gc.PartsMgr->PartsDict.count(2), 1u);
    // Trees stand in the world and take part in the drawing order (with the player).
    EXPECT_GE(gc.stageSortList[1].size(), 3u);
    EXPECT_FALSE(gc.StageRectWorldList[1]->parent()->parent()->gameObject().activeSelf());  // one floor only

    // The HUD: hit points and stamina gauges filled from the character and the game-wide state.
    ASSERT_TRUE(gc.StaminaGuage);
    EXPECT_FLOAT_EQ(gc.StaminaGuage->GetValue(), game.app().Stamina);
    ASSERT_TRUE(gc.PlayerHpGuage);
    EXPECT_GT(gc.PlayerHpGuage->GuageMaxValue, 0);
    // Beside the hit-point gauge: the number, and the full mark while the character is unhurt.
    eng::GameObject* hpText = eng::GameObject::Find("UICanvas/HUD/HpGuage/HpText");
    eng::GameObject* fullMark = eng::GameObject::Find("UICanvas/HUD/HpFullText");
    ASSERT_TRUE(hpText && fullMark);
    ASSERT_NE(gc.PlayerData, nullptr);
    EXPECT_EQ(hpText->GetComponent<eng::Text>()->text,
              std::to_string(static_cast<int>(std::ceil(gc.PlayerData->NowHp))));
    EXPECT_EQ(fullMark->activeSelf(), gc.PlayerData->IsMaxHp());
}

TEST(GameScene, TaggedTextsFollowTheScreensAspectOnceAtStart) {
    // The game canvas made 600 wide (as on a narrower screen, matching the height): the font scale is 0.8.
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    std::string error;
    ASSERT_TRUE(DirectStart::StartGameScene(h.engine(), 1, 1, &error)) << error;
    eng::GameObject* canvas = eng::GameObject::Find("GameCanvas");
    ASSERT_TRUE(canvas);
    canvas->GetComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::WorldSpace;  // keeps its size
    canvas->rectTransform()->sizeDelta = {600, 1334};
    eng::Text* time = eng::GameObject::Find("UICanvas/HUD/TimeBox/TimeText")->GetComponent<eng::Text>();
    eng::Text* combo = eng::GameObject::Find("UICanvas/HUD/ComboText")->GetComponent<eng::Text>();
    EXPECT_EQ(time->gameObject().tag, ConstValue::TEXT_CHANGE_FONT_SIZE_TAG);
    EXPECT_EQ(time->fontSize, 60);
    EXPECT_EQ(combo->fontSize, 30);
    h.Frames(60);
    EXPECT_EQ(time->fontSize, 48);
    EXPECT_EQ(combo->fontSize, 24);
}

TEST(GameScene, TimeLimitTicksEvery600msAndStops) {
    play_test::GameScene game(1, 1);
    GameController& gc = game.controller();
    int64_t start = gc.TimeLimitTimer->Count();
    game.harness.Seconds(6);
    EXPECT_EQ(gc.TimeLimitTimer->Count() - start, 10);
    EXPECT_EQ(gc.timeText->text, std::to_string(300 - gc.TimeLimitTimer->Count()));

    // Stopping twice and resuming once resumes; the stopped span is not counted.
    gc.SetStopTimeFlag(true);
    gc.SetStopTimeFlag(true);
    int64_t stopped = gc.TimeLimitTimer->Count();
    game.harness.Seconds(3);
    EXPECT_EQ(gc.TimeLimitTimer->Count(), stopped);
    // A pause while the time is stopped leaves it stopped after the resume.
    gc.OnClick_PauseButton();
    gc.OnClick_RestartButton();
    game.harness.Seconds(3);
    EXPECT_EQ(gc.TimeLimitTimer->Count(), stopped);
    gc.SetStopTimeFlag(false);
    game.harness.Seconds(1.2);
    EXPECT_EQ(gc.TimeLimitTimer->Count(), stopped + 2);
}

TEST(GameScene, WarningStartsAt99RemainingTicks) {
    play_test::GameScene game(1, 1);
    GameController& gc = game.controller();
    eng::Color normal = gc.timeText->color;
    gc.timeLimit = static_cast<int>(gc.TimeLimitTimer->Count()) + 101;
    game.harness.RunUntil([&] { return gc.timeText->text == "100"; }, 60);
    EXPECT_EQ(gc.timeText->color, normal);
    EXPECT_FALSE(gc.hurryAnime->GetCurrentAnimatorStateInfo().IsName("Hurry"));
    game.harness.RunUntil([&] { return gc.timeText->text == "99"; }, 60);
    EXPECT_EQ(gc.timeText->color, gc.fewTimeColor);
    EXPECT_TRUE(gc.hurryAnime->GetCurrentAnimatorStateInfo().IsName("Hurry"));
    // Every tick below 100 pulses the text (a scale tween from 1.5).
    game.harness.Frames(1);
    EXPECT_GT(gc.timeText->transform().localScale().x, 1.0f);
    // At the limit the status is a time-out.
    gc.timeLimit = static_cast<int>(gc.TimeLimitTimer->Count());
    EXPECT_EQ(gc.NowGameStatus(), S::TimeOver);
}

TEST(GameScene, PauseAndResumeThroughThePanel) {
    play_test::GameScene game(1, 1);
    GameController& gc = game.controller();
    gc.OnClick_PauseButton();
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    EXPECT_TRUE(gc.pausePanel->activeSelf());
    int64_t count = gc.TimeLimitTimer->Count();
    game.harness.Seconds(3);
    EXPECT_EQ(gc.TimeLimitTimer->Count(), count);
    // The platform's background and return keep it paused.
    game.harness.engine().SetApplicationPaused(true);
    game.harness.engine().SetApplicationPaused(false);
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    gc.OnClick_RestartButton();
    EXPECT_EQ(gc.NowGameStatus(), S::Playing);
    game.harness.Seconds(1.2);
    EXPECT_EQ(gc.TimeLimitTimer->Count(), count + 2);

    // The background during play pauses and shows the pause panel.
    game.harness.engine().SetApplicationPaused(true);
    EXPECT_TRUE(gc.PauseFlag);
    EXPECT_EQ(gc.NowGameStatus(), S::Pause);
    game.harness.engine().SetApplicationPaused(false);
    EXPECT_TRUE(gc.pausePanel->activeSelf());
}

TEST(GameScene, ScreenshotShowsTheStage) {
    play_test::GameScene game(1, 1);
    game.harness.Frames(2);
    auto shot = eng::ScreenCapture::CaptureFrame();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 750);
    ASSERT_EQ(shot->height(), 1334);
    // Many colours (background tiles, walls, houses, HUD), and not black in the middle of the stage.
    std::set<uint32_t> colours;
    const uint32_t* px = shot->pixels();
    ASSERT_NE(px, nullptr);
    for (int y = 0; y < 1334; y += 7)
        for (int x = 0; x < 750; x += 7) colours.insert(px[y * 750 + x]);
    EXPECT_GT(colours.size(), 8u);
    eng::Color mid = shot->GetPixel(375, 900);
    EXPECT_GT(mid.r + mid.g + mid.b, 0.1f);
    EXPECT_TRUE(eng::ScreenCapture::SaveToDataFolder(*shot, "game_area1_stage1.png"));
}
