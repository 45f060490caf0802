// Scene changes through the loading scene, the menu header across them, and the scene singletons.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "core/MySceneController.h"
#include "screens/CommonHeader.h"

namespace {

using Id = ConstValue::SceneId;

// Runs scene changes on a headless engine and checks what is loaded, active or destroyed at chosen
// frames. A change is asked of MySceneController, passes through NowLoading and completes only as
// frames are stepped, so the tests alternate requests with Frames or RunUntil. The two helpers
// count loaded scenes by name and wait for a finished arrival. Later tests follow the music across
// changes, and the cached Instance() of the scene singletons when a duplicate appears or the
// object is destroyed.
int loadedCount(const std::string& name) {
    int n = 0;
    for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
        if (eng::SceneManager::GetSceneAt(i)->name() == name) ++n;
    return n;
}

/// Runs until the named scene is the active one and the loading scene is gone.
bool arriveAt(eng::HeadlessHarness& h, const std::string& name) {
    // Both conditions are needed: the name alone would accept a moment when NowLoading is still
    // loaded beside the target.
    return h.RunUntil(
        [&] {
            return GameHarness::ActiveSceneName() == name && !MySceneController::IsLoadScene(Id::NowLoading);
        },
        300);
}

TEST(SceneChange, HeaderKeptBetweenHeaderScreensAndDestroyedBehindTheLoadingScene) {
    GameHarness g(false);
    g.h.engine().StartScene(static_cast<int>(Id::Logo));
    g.h.Frames(1);

    MySceneController::ChangeScene(Id::Menu, false, std::nullopt, false, "", true);
    // The press flag is already set when ChangeScene returns, before a frame runs.
    EXPECT_TRUE(SelectableController::IsPress);
    g.h.Frames(1);
    EXPECT_EQ(GameHarness::ActiveSceneName(), "NowLoading");
    EXPECT_EQ(loadedCount("NowLoading"), 1);
    ASSERT_TRUE(arriveAt(g.h, "Menu"));
    EXPECT_FALSE(SelectableController::IsPress);  // released when the menu became the active scene
    EXPECT_EQ(MySceneController::BeforeScene, Id::Logo);

    // The handle outlives the header: Get() turns null once the object is destroyed, where a raw
    // pointer would dangle.
    eng::Handle<CommonHeader> header(CommonHeader::Instance());
    ASSERT_TRUE(header.Get());
    MySceneController::ChangeScene(Id::Stage);
    ASSERT_TRUE(arriveAt(g.h, "Stage"));
    EXPECT_EQ(CommonHeader::Instance(), header.Get());
    EXPECT_EQ(MySceneController::BeforeScene, Id::Menu);

    MySceneController::ChangeScene(Id::Game, false, std::nullopt, false, "", true);
    // The cached slot is empty as soon as the call returns, while the object itself is checked as
    // gone one frame later.
    EXPECT_FALSE(CommonHeader::HasCachedInstance());
    g.h.Frames(1);
    EXPECT_FALSE(header.Get());
    EXPECT_EQ(GameHarness::ActiveSceneName(), "NowLoading");
    EXPECT_FALSE(MySceneController::IsWaitingForLoadingScene());  // the one-shot handler has run
    ASSERT_TRUE(g.h.RunUntil([] { return MySceneController::IsLoadScene(Id::Game); }, 30));
    EXPECT_EQ(loadedCount("Game"), 1);
    EXPECT_EQ(MySceneController::BeforeScene, Id::Stage);  // the screen left, not the loading scene
    // Extra frames after the load, so that a second load of Game arriving late would raise the
    // count to 2.
    g.h.Frames(5);
    EXPECT_EQ(loadedCount("Game"), 1);

    // Back to the menu: a new header comes with that scene and fills the slot on the next read.
    MySceneController::ChangeScene(Id::Menu);
    ASSERT_TRUE(arriveAt(g.h, "Menu"));
    ASSERT_TRUE(CommonHeader::Instance());
    EXPECT_NE(CommonHeader::Instance(), header.Get());
}

TEST(SceneChange, TwoChangesInARowLoadTheTargetOnce) {
    GameHarness g(false);
    g.h.engine().StartScene(static_cast<int>(Id::Logo));
    g.h.Frames(1);
    // The count is taken as a baseline because other listeners may be registered. With n before,
    // the two requests must give n + 1, and n again after the arrival.
    size_t listeners = eng::SceneManager::Instance().activeSceneChanged.count();
    MySceneController::ChangeScene(Id::Option, false, std::nullopt, false, "", true);
    MySceneController::ChangeScene(Id::Menu, false, std::nullopt, false, "", true);
    EXPECT_EQ(eng::SceneManager::Instance().activeSceneChanged.count(), listeners + 1);
    // The later request replaces the target while the one handler stays registered, which is why
    // Option is not loaded at the arrival.
    EXPECT_EQ(MySceneController::NextScene, Id::Menu);
    ASSERT_TRUE(arriveAt(g.h, "Menu"));
    EXPECT_EQ(loadedCount("Menu"), 1);
    EXPECT_EQ(loadedCount("Option"), 0);
    EXPECT_EQ(eng::SceneManager::Instance().activeSceneChanged.count(), listeners);
}

TEST(SceneChange, MusicStopsOrChangesOnlyWhenAsked) {
    GameHarness g(false);
    g.h.engine().StartScene(static_cast<int>(Id::Logo));
    SoundManager* sound = SoundManager::Instance();
    ASSERT_TRUE(sound);
    // Common has to be loaded before PlayBGM can find it by name.
    ASSERT_TRUE(g.h.RunUntil([&] { return sound->IsContainsBgm("Common"); }, 200));
    sound->PlayBGM("Common");
    MySceneController::ChangeScene(Id::Menu);
    g.h.Frames(2);
    EXPECT_TRUE(sound->IsPlayBgm("Common"));  // no music argument: the music goes on across the change

    // The new track is checked with no frame in between, so the switch happens inside the call.
    // The same holds for the stop below, asked for by the second argument.
    MySceneController::ChangeScene(Id::Stage, false, ConstValue::BgmIndex::Title, true);
    EXPECT_TRUE(sound->IsPlayBgm("Title"));
    MySceneController::ChangeScene(Id::Option, true);
    EXPECT_FALSE(sound->IsPlayBGM());
}

TEST(SceneSingleton, ASecondCopyDestroysItselfAndTheFirstKeepsItsState) {
    GameHarness g(false);
    g.h.engine().StartScene(static_cast<int>(Id::Logo));
    g.h.Frames(1);
    eng::Handle<AppData> app(AppData::Instance());
    eng::Handle<SoundManager> sound(SoundManager::Instance());
    ASSERT_TRUE(app.Get() && sound.Get());
    // This value marks the first AppData: it must still read 7 after Logo has been opened again.
    app->AreaId = 7;

    MySceneController::ChangeScene(Id::Logo);  // the first scene opened again
    g.h.Frames(3);
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<AppData>(true).size(), 1u);
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(AppData::Instance(), app.Get());
    EXPECT_EQ(SoundManager::Instance(), sound.Get());
    EXPECT_EQ(app->AreaId, 7);
}

TEST(SceneSingleton, FoundOnFirstReadAndSearchedAgainOnceDestroyed) {
    GameHarness g(false);
    // A read that finds nothing must not be remembered, or the manager added next would stay
    // unseen.
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager* first = g.AddSoundManager();
    EXPECT_EQ(SoundManager::Instance(), first);
    eng::GameObject::Destroy(&first->gameObject());
    // The destruction is given a frame to take effect before the slot is read again.
    g.h.Frames(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager* second = g.AddSoundManager();
    EXPECT_EQ(SoundManager::Instance(), second);
}

}  // namespace
