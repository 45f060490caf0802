// The ad facade over both managers: banner visibility by the game's positions, the rectangle list, the
// video delegates and the double reward after a failed show.
#include <gtest/gtest.h>

#include "services/AdManager.h"
#include "tests/services/ServicesTestSupport.h"

using nlohmann::json;
using Pos = AdManager::BannerPosition;

namespace {
// Both pointers are plain views of components held by the scene, so they are good just as long as
// the harness and the managers' objects live.
struct Managers {
    ADGBannerManager* banners;
    ADGMovieManager* movies;
};

// Builds the two managers from JSON through svc::Make. The ids set here, 100 for the top, 200 for
// the bottom, 400 for the single rectangle and 59755 for the video, are the keys by which the
// tests look up plugin calls in svc::Count.
Managers makeBoth() {
    json b = {
        {"name", "ADGBannerManager"},
        {"components", json::array({{{"type", "ADGBannerManager"},
                                     {"AdSettings", ""},
                                     {"TopBanner", {{"AndroidLocationID", "100"}}},
                                     {"BottomBanner", {{"AndroidLocationID", "200"}}},
                                     {"RectangleBanner", json::array({{{"AndroidLocationID", "400"}}})}}})}};
    json m = {
        {"name", "ADGMovieManager"},
        {"components",
         json::array({{{"type", "ADGMovieManager"}, {"AdSettings", ""}, {"AndroidPlacementId", "59755"}}})}};
    return {svc::Make(b)->GetComponent<ADGBannerManager>(), svc::Make(m)->GetComponent<ADGMovieManager>()};
}

// Stands in for the game's music by filling AdManager's two static hooks. The lambdas capture
// this, so an instance must not be copied or moved while it is hooked up, and the destructor has
// to clear the hooks before the object is gone.
struct Music {
    int pauses = 0, resumes = 0;
    bool playing = true;
    Music() {
        AdManager::MusicPause = [this] {
            ++pauses;
            // The old state is read before the flag is cleared, because the return value tells
            // AdManager whether this pause stopped anything. A second pause in a row returns
            // false.
            bool paused = playing;
            playing = false;
            return paused;
        };
        AdManager::MusicResume = [this] {
            ++resumes;
            playing = true;
        };
    }
    ~Music() {
        AdManager::MusicPause = nullptr;
        AdManager::MusicResume = nullptr;
    }
};
}  // namespace

TEST(AdFacade, BannerVisibilityByPosition) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    svc::Script({{"banner", {{"callableAfterMs", 0}}}});
    auto [banners, movies] = makeBoth();
    AdManager::ShowBanner(Pos::Top);
    EXPECT_TRUE(AdManager::IsShowBanner(Pos::Top));
    EXPECT_TRUE(banners->TopBanner.IsVisible());  // Top is the top slot despite the swapped numbers
    EXPECT_FALSE(AdManager::IsShowBanner(Pos::Bottom));
    AdManager::ShowBanner(Pos::Top);  // already visible: not asked again
    // A slot's first show reaches the plugin as initADG and a later one as showADG. The sum of
    // both is therefore 1 only if the second request was dropped, whichever way it would have
    // gone.
    EXPECT_EQ(svc::Count("banner", "100", "initADG") + svc::Count("banner", "100", "showADG"), 1);
    AdManager::ShowBanner(Pos::Bottom);
    // Without a position the call hides both slots, which the next two checks confirm.
    AdManager::HideBanner();
    EXPECT_FALSE(AdManager::IsShowBanner(Pos::Top));
    EXPECT_FALSE(AdManager::IsShowBanner(Pos::Bottom));
    AdManager::HideBanner(Pos::Top);  // hidden already: not asked to hide
    EXPECT_EQ(svc::Count("banner", "100", "hideADG"), 1);

    // A number other than Top and Bottom must not be taken for one of them. The top slot was
    // hidden above, so a mistaken match with it would show up as a visible TopBanner.
    auto other = static_cast<Pos>(5);
    AdManager::ShowBanner(other);
    EXPECT_FALSE(AdManager::IsShowBanner(other));
    EXPECT_FALSE(banners->TopBanner.IsVisible());
    (void)movies;
}

TEST(AdFacade, RectangleListTakesOneShowAndOneHide) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    svc::Script({{"banner", {{"callableAfterMs", 0}}}});
    auto [banners, movies] = makeBoth();
    AdManager::ShowCustomSizeAd(0);
    // Index 0 is already on the list, so this call ends in the facade: the list keeps a single 0
    // and the plugin sees one initADG.
    AdManager::ShowCustomSizeAd(0);
    EXPECT_EQ(AdManager::ShowingCustomSizeAdList(), (std::vector<int>{0}));
    AdManager::HideCustomSizeAd(0);
    // The first hide took 0 off the list. This one finds no entry and does not reach the plugin,
    // hence the single hideADG below.
    AdManager::HideCustomSizeAd(0);
    EXPECT_EQ(svc::Count("banner", "400", "initADG"), 1);
    EXPECT_EQ(svc::Count("banner", "400", "hideADG"), 1);
    EXPECT_TRUE(AdManager::ShowingCustomSizeAdList().empty());

    // Listed even when the manager refuses the show; then a second show does nothing until hidden.
    AdManager::ShowCustomSizeAd(2);
    EXPECT_EQ(AdManager::ShowingCustomSizeAdList(), (std::vector<int>{2}));
    // A disabled manager refuses the show, yet the facade still adds the index, which leaves {2,
    // 0}.
    banners->SetDisable(true);
    AdManager::ShowCustomSizeAd(0);
    EXPECT_EQ(AdManager::ShowingCustomSizeAdList(), (std::vector<int>{2, 0}));
    banners->SetDisable(false);
    AdManager::ShowCustomSizeAd(0);
    // Rectangle 0 was made earlier in this test, so a show that got through would be recorded as
    // showADG. The count of 0 proves that the leftover list entry stopped the request.
    EXPECT_EQ(svc::Count("banner", "400", "showADG"), 0);
    (void)movies;
}

TEST(AdFacade, RemoveDelegateTakesOneOccurrence) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto [banners, movies] = makeBoth();
    // The two actions have equally empty bodies but count as different handlers. Removal goes by
    // the action's identity: with a subscribed twice, one removal leaves one a, and removing the
    // unsubscribed other leaves the list as it is.
    AdAction<> a([] {});
    AdAction<> other([] {});
    AdManager::SetDelegate(MovieCallBack::onLoadResult, a);
    AdManager::SetDelegate(MovieCallBack::onLoadResult, a);
    AdManager::RemoveDelegate(MovieCallBack::onLoadResult, a);
    EXPECT_EQ(movies->CallBack[MovieCallBack::onLoadResult].Count(a), 1u);
    AdManager::RemoveDelegate(MovieCallBack::onLoadResult, other);
    EXPECT_EQ(movies->CallBack[MovieCallBack::onLoadResult].size(), 1u);
    (void)banners;
}

// A failed show used to leave the caller's close handler subscribed (and the music paused), so the next
// video's close paid the reward twice.
TEST(AdFacade, FailedShowDoesNotPayTwiceAtTheNextClose) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The first show fails and the next one succeeds, so one run covers both the failure and the
    // close that could pay for it again.
    svc::Script({{"video", {{"loadDelayMs", 0}, {"failShows", 1}, {"watchMs", 100}, {"closeAfterMs", 0}}}});
    Music music;
    auto [banners, movies] = makeBoth();
    int commonCloses = 0;
    // The third argument marks the handler as common to the whole game. Such a handler outlives a
    // failed show, while those subscribed for that show are taken back.
    AdManager::SetDelegate(MovieCallBack::onClose, AdAction<>([&] { ++commonCloses; }),
                           true);  // the game-wide one
    ASSERT_TRUE(h.RunUntil([] { return AdManager::IsPreparedMovie(); }));

    int rewards = 0;
    // Makes a handler that unsubscribes itself when it runs. It needs a handle to itself for that,
    // so the action is created first and filled in afterwards. The lambda holds a weak_ptr because
    // a shared_ptr would form a cycle and leak. The caller must keep the returned pointer until
    // the close: once it is gone, lock() gives null and the handler stays subscribed.
    auto rewardHandler = [&] {
        auto handler = std::make_shared<AdAction<>>();
        *handler = AdAction<>([&rewards, weak = std::weak_ptr<AdAction<>>(handler)] {
            // This removes an entry from the onClose list while that same list is being run, so
            // the list has to bear changes during a call.
            if (auto self = weak.lock()) AdManager::RemoveDelegate(MovieCallBack::onClose, *self);
            ++rewards;
        });
        return handler;
    };
    auto first = rewardHandler();
    AdManager::SetDelegate(MovieCallBack::onClose, *first);
    AdManager::ShowMovie();
    EXPECT_EQ(music.pauses, 1);
    ASSERT_TRUE(h.RunUntil([&] { return !movies->IsShowing(); }));
    EXPECT_EQ(music.resumes, 1);
    // With the first handler still subscribed, the second video's close would run both and rewards
    // would end at 2.
    EXPECT_EQ(movies->CallBack[MovieCallBack::onClose].Count(*first), 0u);

    ASSERT_TRUE(h.RunUntil([] { return AdManager::IsPreparedMovie(); }));
    auto second = rewardHandler();
    AdManager::SetDelegate(MovieCallBack::onClose, *second);
    AdManager::ShowMovie();
    ASSERT_TRUE(h.RunUntil([&] { return rewards > 0; }));
    // The wait above stops at the first payment. These extra frames give a second one time to
    // appear before the count is checked.
    h.Frames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(commonCloses, 1);
    EXPECT_EQ(music.pauses, 2);
    EXPECT_EQ(music.resumes, 1);  // after a close the game-wide handler resumes the music
    (void)banners;
}

// Every handler subscribed for a show is taken back, also one subscribed frames before the show; the music
// is resumed only when this show paused it.
TEST(AdFacade, ShowMovieWithoutAVideoTakesBackTheHandlersAndTheMusic) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The load takes a minute of the fake clock, so no video is ready at any point of this test.
    svc::Script({{"video", {{"loadDelayMs", 60000}}}});
    Music music;
    auto [banners, movies] = makeBoth();
    AdAction<> common([] {});
    AdManager::SetDelegate(MovieCallBack::onClose, common, true);
    AdAction<> early([] {});
    AdManager::SetDelegate(MovieCallBack::onClose, early);
    h.Frames(5);
    AdAction<> reward([] {});
    AdManager::SetDelegate(MovieCallBack::onClose, reward);
    EXPECT_FALSE(AdManager::IsPreparedMovie());
    // No frame runs between this call and the checks, so the pause, the resume and the removal of
    // the handlers have to happen inside ShowMovie itself.
    AdManager::ShowMovie();
    EXPECT_EQ(music.pauses, 1);
    EXPECT_EQ(music.resumes, 1);
    // A reference, so that the checks after the second ShowMovie see the live list and not a copy.
    auto& closes = movies->CallBack[MovieCallBack::onClose];
    EXPECT_EQ(closes.Count(reward) + closes.Count(early), 0u);
    EXPECT_EQ(closes.Count(common), 1u);
    EXPECT_EQ(svc::Count("video", "59755", "show"), 0);

    // Music the player had paused stays paused.
    music.playing = false;
    AdManager::SetDelegate(MovieCallBack::onClose, reward);
    // MusicPause now returns false, so ShowMovie has nothing to give back and resumes stays at 1.
    // The handler is taken back all the same.
    AdManager::ShowMovie();
    EXPECT_EQ(music.resumes, 1);
    EXPECT_EQ(closes.Count(reward), 0u);
    (void)banners;
}

TEST(AdFacade, CallsBeforeTheManagersExistDoNothing) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    AdManager::ShowBanner(Pos::Top);
    // With no manager the index is not listed, unlike the case of a disabled manager, where it is.
    AdManager::ShowCustomSizeAd(0);
    AdManager::ShowMovie();
    EXPECT_FALSE(AdManager::IsShowBanner(Pos::Top));
    EXPECT_FALSE(AdManager::IsPreparedMovie());
    EXPECT_TRUE(AdManager::ShowingCustomSizeAdList().empty());
}
