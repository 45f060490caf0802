// The text window of play: rows shown whole for (text speed + 50) ms per character, the tap, the insertion
// of urgent blocks, the closing during a game over, and the stage text areas.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "engine/anim/Animator.h"
#include "engine/render/Text.h"
#include "play/PlaySeams.h"
#include "player/Player.h"
#include "player/ZadovaManager.h"
#include "tests/play/PlayTestSupport.h"

namespace {
struct WindowStage : play_test::BareStage {
    eng::Text* value = nullptr;
    eng::Animator* anime = nullptr;
    Player player{0, 100};

    WindowStage() {
        auto* window = play_test::makeRect("TextWindow", canvas, {700, 190}, {0.5f, 0.5f});
        window->SetLocalScale({0, 0, 1});
        anime = window->gameObject().AddComponent<eng::Animator>();
        auto controller = std::make_shared<eng::AnimatorController>();
        auto state = [](const char* name, float from, float to) {
            eng::AnimatorState s;
            s.name = name;
            s.length = 0.1f;
            eng::AnimTrack t;
            t.property = eng::AnimProperty::Scale;
            t.keys = {{0, {from, from, 1, 0}}, {0.1f, {to, to, 1, 0}}};
            s.tracks.push_back(t);
            return s;
        };
        controller->states = {state("Default", 0, 0), state("Start", 0.9f, 1), state("End", 1, 0)};
        controller->defaultState = 0;
        anime->SetController(controller);
        value = play_test::makeRect("Value", window, {600, 150})->gameObject().AddComponent<eng::Text>();
        gc->displayTextAnime = anime;
        gc->textWindowValue = value;
        gc->textController = std::make_unique<TextController>();
        gc->PlayerData = &player;
        gc->startFlag = true;
        playerAt(400);
    }
    /// Frames with the controller's per-frame text step, as the frame dispatch runs it.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.Frames(1);
            gc->checkDisplayText();
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }
};
}  // namespace

TEST(TextWindow, RowsStayTheirTimeOrUntilATap) {
    WindowStage w;
    GameController& gc = *w.gc;
    // 20 characters (Japanese counts per character, not per byte) at text speed 50: 2000 ms.
    const std::string row = "あいうえおかきくけこさしすせそたちつてと";
    gc.DisplayTextWindow({row, "つぎ"}, {}, false);
    EXPECT_EQ(w.value->text, row);
    EXPECT_FALSE(gc.IsTextWindowOpen());
    gc.OnClick_NextTextButton();  // still opening: nothing
    EXPECT_EQ(w.value->text, row);
    w.seconds(1.9);
    EXPECT_TRUE(gc.IsTextWindowOpen());
    EXPECT_EQ(w.value->text, row);
    w.seconds(0.2);
    EXPECT_EQ(w.value->text, "つぎ");
    // The open window's tap goes on at once; past the last row the window closes and runs the close action.
    w.frames(5);
    int closed = 0;
    gc.DisplayTextWindow(
        {"ひとつ"}, [&] { ++closed; }, false);
    gc.OnClick_NextTextButton();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(w.value->text, "ひとつ");
    w.frames(5);
    gc.OnClick_NextTextButton();
    EXPECT_EQ(closed, 1);
    w.frames(5);
    EXPECT_TRUE(gc.IsTextWindowClosed());
    EXPECT_FALSE(gc.textController->IsDisplay());
}

TEST(TextWindow, InsertedBlocksGoSecondWhenTwoAreQueued) {
    WindowStage w;
    GameController& gc = *w.gc;
    auto texts = [&] {
        std::vector<std::string> out;
        for (auto& b : gc.textController->TextDataList) out.push_back(b->TextRowDataList.front().TextData);
        return out;
    };
    gc.DisplayTextWindow({"A"}, {}, true);  // nothing queued: shown at once
    EXPECT_EQ(w.value->text, "A");
    gc.DisplayTextWindow({"B"}, {}, true);  // one queued: appended
    EXPECT_EQ(texts(), (std::vector<std::string>{"A", "B"}));
    gc.DisplayTextWindow({"C"}, {}, false);
    gc.DisplayTextWindow({"item"}, {}, true);  // more than one queued: next after the one shown
    EXPECT_EQ(texts(), (std::vector<std::string>{"A", "item", "B", "C"}));
    EXPECT_EQ(w.value->text, "A");
}

TEST(TextWindow, GameOverClosesTheWindowAndKeepsTheQueue) {
    WindowStage w;
    GameController& gc = *w.gc;
    gc.DisplayTextWindow({"いち", "に"}, {}, false);
    w.frames(5);
    ASSERT_TRUE(gc.IsTextWindowOpen());
    w.player.NowHp = 0;
    w.frames(6);
    EXPECT_TRUE(gc.IsTextWindowClosed());
    w.seconds(3);
    EXPECT_TRUE(gc.IsTextWindowClosed());
    EXPECT_TRUE(gc.textController->IsDisplay());
    EXPECT_EQ(w.value->text, "いち");
}

TEST(TextWindow, StageTextAreas) {
    WindowStage w;
    GameController& gc = *w.gc;
    auto* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    (void)app;
    auto zadova = std::make_unique<ZadovaManager>(gc, false);
    ZadovaManager* followers = zadova.get();
    gc.ZadovaMgr = std::move(zadova);
    using T = ConstValue::GimmickTarget;
    GimmickEntity::TargetList targets;
    targets.Add(static_cast<int>(T::Serif), {5});  // "この先 ゾンビ多数" / "注意されたし"
    EXPECT_TRUE(gc.serifAreaAction(targets, false));
    EXPECT_EQ(w.value->text, "この先 ゾンビ多数");
    ASSERT_EQ(gc.textController->TextDataList.size(), 1u);
    EXPECT_EQ(gc.textController->DisplayData().TextRowDataList.size(), 2u);
    EXPECT_FALSE(followers->DissolutionFlag);

    // A missing speech, or a pattern that needs a rescued follower, does nothing.
    GimmickEntity::TargetList missing;
    missing.Add(static_cast<int>(T::Serif), {9999});
    EXPECT_FALSE(gc.serifAreaAction(missing, false));
    GimmickEntity::TargetList needsFollower = targets;
    needsFollower.Add(static_cast<int>(T::CheckPattern), {0, 1});
    EXPECT_FALSE(gc.serifAreaAction(needsFollower, true));
    EXPECT_EQ(gc.textController->TextDataList.size(), 1u);

    // With dismissal: one row, the first line, and the followers leave when it closes.
    EXPECT_TRUE(gc.serifAreaAction(targets, true));
    EXPECT_TRUE(followers->DissolutionFlag);
    ASSERT_EQ(gc.textController->TextDataList.size(), 2u);
    auto& block = *gc.textController->TextDataList[1];
    ASSERT_EQ(block.TextRowDataList.size(), 1u);
    EXPECT_EQ(block.TextRowDataList[0].TextData, "この先 ゾンビ多数");
    EXPECT_TRUE(static_cast<bool>(block.TextWindowCloseAction));
}
