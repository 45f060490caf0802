// The rewarded video manager's state machine on the video stand-in: close, failed loads (offline and
// reachable), expiry during a show and a failed show.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "services/ADGMovieManager.h"
#include "tests/services/ServicesTestSupport.h"

using nlohmann::json;

namespace {
const char* kPlacement = "59755";

// Makes a manager with the one placement that loads() and lastLoadFrame() look up. Unless the
// device is offline, it goes on to make its plugin and start the first load by itself.
ADGMovieManager* makeMovie() {
    json tree = {
        {"name", "ADGMovieManager"},
        {"components",
         json::array(
             {{{"type", "ADGMovieManager"}, {"AdSettings", ""}, {"AndroidPlacementId", kPlacement}}})}};
    return svc::Make(tree)->GetComponent<ADGMovieManager>();
}

int loads() { return svc::Count("video", kPlacement, "load"); }
// Needs at least one recorded load, as back() on an empty list is undefined.
long long lastLoadFrame() { return svc::FramesOf("video", kPlacement, "load").back(); }
}  // namespace

TEST(MovieManager, CloseRunsCallbacksThenReloadsTwoFramesLater) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    svc::Script({{"video", {{"loadDelayMs", 0}, {"watchMs", 1000}, {"closeAfterMs", 500}}}});
    auto* m = makeMovie();
    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    // Stays at -1 until the callback runs, which is what the wait below looks for.
    long long closeFrame = -1;
    bool showingInCallback = false;
    int closes = 0;
    m->CallBack[MovieCallBack::onClose].Add([&] {
        closeFrame = eng::Time::frameCount();
        showingInCallback = m->IsShowing();
    });
    // The action passed to Show is wrapped and subscribed to onClose for this show alone, next to
    // the handler added above.
    m->Show(AdAction<>([&] { ++closes; }));
    EXPECT_TRUE(m->IsShowing());
    ASSERT_TRUE(h.RunUntil([&] { return closeFrame >= 0; }));
    EXPECT_TRUE(showingInCallback);
    EXPECT_EQ(closes, 1);
    int before = loads();
    h.Frames(1);
    // The show counts as going on through the close frame and the one after it. In the second
    // frame the flag drops and the next load starts, so a handler that asks IsShowing during the
    // close gets true.
    EXPECT_TRUE(m->IsShowing());
    EXPECT_EQ(loads(), before);
    h.Frames(1);
    EXPECT_FALSE(m->IsShowing());
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(lastLoadFrame(), closeFrame + 2);
    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    EXPECT_EQ(m->CallBack[MovieCallBack::onClose].size(),
              2u);  // the built-in hook and ours: the wrappers are gone
}

TEST(MovieManager, FailedLoadOfflineWaitsThirtySecondsAndTheNetwork) {
    struct Case {
        double reachableAgainAfter;  // seconds after the failure was taken in
        double expectedLoadAfter;
    };
    // The retry needs both 30 s since the failure and a network. Back after 10 s, it still waits
    // until 30 s, which is frame 900. Back after 40 s, the 30 s are long over and it loads at
    // once, around frame 1200.
    for (auto c : {Case{10, 30}, Case{40, 40}}) {
        SCOPED_TRACE(c.reachableAgainAfter);
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
        svc::Script({{"video", {{"loadDelayMs", 500}}}});
        auto* m = makeMovie();
        // Cut only after the manager is made. One made offline would wait for the network before
        // making its plugin, and there would be no load to fail.
        eng::Device::SetInternetReachability(eng::NetworkReachability::NotReachable);
        ASSERT_TRUE(h.RunUntil([] { return svc::Count("video", kPlacement, "event:onFailedToLoad") == 1; }));
        h.Frames(1);  // the failure is taken in
        long long failed = eng::Time::frameCount();
        ASSERT_EQ(loads(), 1);
        h.Seconds(c.reachableAgainAfter);
        EXPECT_EQ(loads(), 1);
        eng::Device::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
        // In the first case another 20 s, or 600 frames, have to pass, so the wait is given a
        // limit well above that.
        ASSERT_TRUE(h.RunUntil([] { return loads() == 2; }, 2000));
        EXPECT_NEAR(static_cast<double>(lastLoadFrame() - failed), c.expectedLoadAfter * 30, 2);
        ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    }
}

// While the network is there, failures are retried after 1, 2 and 4 s instead of the fixed 30 s
// used offline.
TEST(MovieManager, FailedLoadWhileReachableBacksOff) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    svc::Script({{"video", {{"loadDelayMs", 0}, {"failLoads", 3}}}});
    auto* m = makeMovie();
    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }, 1000));
    auto fails = svc::FramesOf("video", kPlacement, "event:onFailedToLoad");
    auto loadFrames = svc::FramesOf("video", kPlacement, "load");
    ASSERT_EQ(fails.size(), 3u);
    ASSERT_EQ(loadFrames.size(), 4u);
    // The first load is recorded as load here too, so the retry for fails[i] is loadFrames[i + 1].
    // The gap is one frame to take in the failure plus 30 for the second.
    EXPECT_NEAR(loadFrames[1] - fails[0], 31, 1);
    EXPECT_NEAR(loadFrames[2] - fails[1], 61, 1);
    EXPECT_NEAR(loadFrames[3] - fails[2], 121, 1);
}

TEST(MovieManager, ExpiryDuringAShowWaitsForTheClose) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The video is watched for 3 s and expires after 1.5 s, so the expiry falls in the middle of
    // the show.
    svc::Script(
        {{"video", {{"loadDelayMs", 0}, {"expireAfterMs", 1500}, {"watchMs", 3000}, {"closeAfterMs", 0}}}});
    auto* m = makeMovie();
    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    m->Show();
    ASSERT_TRUE(h.RunUntil([] { return svc::Count("video", kPlacement, "event:onExpired") == 1; }));
    h.Frames(1);
    // Loaded and showing are separate states: the expiry clears the first at once and leaves the
    // second to the close.
    EXPECT_FALSE(m->IsLoaded());
    EXPECT_TRUE(m->IsShowing());
    // A reload after a close takes two frames, so ten frames are enough to reveal one wrongly
    // started by the expiry.
    h.Frames(10);
    EXPECT_EQ(loads(), 1);  // no reload while the show goes on
    ASSERT_TRUE(h.RunUntil([] { return svc::Count("video", kPlacement, "event:onClose") == 1; }));
    EXPECT_EQ(loads(), 1);
    // One frame to take in the close and two more until the reload.
    h.Frames(3);
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(m->IsShowing());
}

TEST(MovieManager, FailedShowRunsItsFailureActionOnceAndDropsTheCloseAction) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    svc::Script({{"video", {{"loadDelayMs", 0}, {"failShows", 1}, {"watchMs", 100}, {"closeAfterMs", 0}}}});
    auto* m = makeMovie();
    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    std::vector<int> failures;
    int closes = 0;
    m->Show(AdAction<>([&] { ++closes; }), AdAction<int>([&](int e) { failures.push_back(e); }));
    ASSERT_TRUE(h.RunUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, (std::vector<int>{4}));
    EXPECT_FALSE(m->IsShowing());
    long long failed = eng::Time::frameCount();
    // Just the built-in hook is left. The close action has to go with the failed show, or the next
    // video's close would run it.
    EXPECT_EQ(m->CallBack[MovieCallBack::onClose].size(), 1u);
    EXPECT_TRUE(m->ErrorCallBack[MovieCallBack::onFailedToShow].empty());
    ASSERT_TRUE(h.RunUntil([] { return loads() == 2; }));
    // A failed show leads to a reload after the same two frames as a close.
    EXPECT_EQ(lastLoadFrame(), failed + 2);

    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    // Shown without actions, so whatever is counted from here on could come only from leftovers of
    // the failed show.
    m->Show();
    ASSERT_TRUE(h.RunUntil([] { return svc::Count("video", kPlacement, "event:onClose") == 1; }));
    h.Frames(1);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(failures.size(), 1u);
}

// A refused Show must not subscribe its close action, which would otherwise run at the close of
// some later video. The size of 1 is the built-in hook alone.
TEST(MovieManager, ShowWithoutALoadedVideoDoesNothing) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    svc::Script({{"video", {{"loadDelayMs", 60000}}}});
    auto* m = makeMovie();
    int closes = 0;
    m->Show(AdAction<>([&] { ++closes; }));
    EXPECT_FALSE(m->IsShowing());
    EXPECT_EQ(svc::Count("video", kPlacement, "show"), 0);
    EXPECT_EQ(m->CallBack[MovieCallBack::onClose].size(), 1u);
}

TEST(MovieManager, WaitsForTheNetworkBeforeMakingThePlugin) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    eng::Device::SetInternetReachability(eng::NetworkReachability::NotReachable);
    auto* m = makeMovie();
    // The manager keeps checking for the network frame by frame, and the plugin is not even
    // created while the device is offline.
    h.Frames(20);
    EXPECT_EQ(svc::Count("video", kPlacement, "getVampInstance"), 0);
    eng::Device::SetInternetReachability(eng::NetworkReachability::ViaCarrier);
    // A mobile connection counts as reachable just like a local one, and a single frame both makes
    // the plugin and starts the first load.
    h.Frames(1);
    EXPECT_EQ(svc::Calls("video", kPlacement),
              (std::vector<std::string>{"getVampInstance", "load", "event:onLoadStart"}));
    ASSERT_TRUE(h.RunUntil([&] { return m->IsLoaded(); }));
    EXPECT_EQ(svc::Calls("video", ""), (std::vector<std::string>{"setDebugMode", "setTestMode"}));
}
