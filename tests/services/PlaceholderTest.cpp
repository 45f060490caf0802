// The stand-ins' placeholders on screen: a banner where it was asked for, the interstitial and video
// screens closed by a tap on their close buttons through the engine's input and UI.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/AdPlaceholders.h"
#include "engine/platform/BannerAdPlugin.h"
#include "engine/platform/VideoAdPlugin.h"
#include "engine/scene/Transform.h"
#include "services/ADGBannerManager.h"
#include "services/ADGMovieManager.h"
#include "tests/services/ServicesTestSupport.h"

using nlohmann::json;

namespace {
// The path starts below the placeholders' root, with a slash between parent and child, as in
// "Video/Close". An inactive object is found too; nullptr means that the root or the object has
// not been made.
eng::GameObject* placeholder(const std::string& path) {
    auto* root = eng::Platform::Current()->placeholders().root();
    if (!root) return nullptr;
    auto* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Press and release go into separate frames, so the UI sees the pointer go down before it comes
// up. Both are at the same point, which makes it a tap and not a drag.
void tap(eng::HeadlessHarness& h, eng::Vec2 at) {
    eng::Input::FeedPointer(0, eng::TouchPhase::Began, at);
    h.Frames(1);
    eng::Input::FeedPointer(0, eng::TouchPhase::Ended, at);
    h.Frames(1);
}
}  // namespace

TEST(Placeholders, BannerStandsWhereItWasAskedFor) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // With both delays at zero the banner can be called and answered within the two frames that
    // follow.
    svc::Script({{"banner", {{"callableAfterMs", 0}, {"replyDelayMs", 0}}}});
    json b = {{"name", "ADGBannerManager"},
              {"components",
               json::array({{{"type", "ADGBannerManager"},
                             {"AdSettings", ""},
                             {"TopBanner", {{"AndroidLocationID", "100"}, {"RealSize", {320, 50}}}},
                             {"BottomBanner", {{"AndroidLocationID", "200"}, {"RealSize", {320, 50}}}}}})}};
    auto* m = svc::Make(b)->GetComponent<ADGBannerManager>();
    m->ShowADG(ADGBannerManager::ADGType::Top);
    h.Frames(2);
    auto* top = placeholder("Banner 100");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->activeSelf());
    auto* rt = top->rectTransform();
    // An anchor of x 0.5 and y 1 is the middle of the top edge, where a top banner belongs.
    EXPECT_EQ(rt->anchorMin, (eng::Vec2{0.5f, 1}));
    EXPECT_NEAR(rt->sizeDelta.x, 320 * eng::AdPlaceholders::kUnitsPerDp, 0.01);
    EXPECT_NEAR(rt->sizeDelta.y, 50 * eng::AdPlaceholders::kUnitsPerDp, 0.01);
    m->HideADG(ADGBannerManager::ADGType::Top);
    h.Frames(1);
    // Hiding switches the object off and does not destroy it, so the pointer taken earlier can
    // still be used here.
    EXPECT_FALSE(top->activeSelf());
    // The bottom banner is configured but was not asked for, so no object may exist for it.
    EXPECT_EQ(placeholder("Banner 200"), nullptr);
}

TEST(Placeholders, InterstitialAndVideoCloseByTheirButtons) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The close delays of -1 keep both screens open until they are tapped; a timed close would let
    // the test pass without the buttons working.
    svc::Script(
        {{"banner", {{"callableAfterMs", 500}, {"replyDelayMs", 100}, {"interstitialCloseAfterMs", -1}}},
         {"video", {{"loadDelayMs", 0}, {"watchMs", 1000}, {"closeAfterMs", -1}}}});
    json b = {
        {"name", "ADGBannerManager"},
        {"components", json::array({{{"type", "ADGBannerManager"},
                                     {"AdSettings", ""},
                                     {"InterstitialBanner",
                                      json::array({{{"AndroidLocationID", "500"}, {"IsShow", true}}})}}})}};
    json v = {
        {"name", "ADGMovieManager"},
        {"components",
         json::array({{{"type", "ADGMovieManager"}, {"AdSettings", ""}, {"AndroidPlacementId", "7"}}})}};
    svc::Make(b);
    auto* movie = svc::Make(v)->GetComponent<ADGMovieManager>();

    // Nothing here asks for the interstitial; the manager shows it by itself once it is ready. The
    // object may not exist in the first frames, so the pointer is tested before it is used.
    ASSERT_TRUE(h.RunUntil(
        [] { return placeholder("Interstitial 500") && placeholder("Interstitial 500")->activeSelf(); }));
    // The point works out as 607, 1049.
    const eng::Vec2 closeButton{675 - 24 - 44, 1117 - 24 - 44};  // top right of the centred card
    tap(h, closeButton);
    h.Frames(2);
    EXPECT_FALSE(placeholder("Interstitial 500")->activeSelf());
    EXPECT_EQ(svc::Count("interstitial", "500", "reply:ADGInterstitialClose"), 1);

    ASSERT_TRUE(h.RunUntil([&] { return movie->IsLoaded(); }));
    int closes = 0;
    movie->Show(AdAction<>([&] { ++closes; }));
    h.Frames(2);
    ASSERT_NE(placeholder("Video"), nullptr);
    EXPECT_TRUE(placeholder("Video")->activeSelf());
    EXPECT_FALSE(placeholder("Video/Close")->activeSelf());
    // The point works out as 682, 1266. It is used twice, before and after the button appears, so
    // the two taps differ only in time.
    const eng::Vec2 videoClose{750 - 24 - 44, 1334 - 24 - 44};
    tap(h, videoClose);  // not there yet: the video goes on
    EXPECT_TRUE(placeholder("Video")->activeSelf());
    // Goes past the 1000 ms of watchMs, after which the close button is switched on.
    h.Seconds(1.2);
    EXPECT_TRUE(placeholder("Video/Close")->activeSelf());
    tap(h, videoClose);
    // The callback need not come in the same frame as the tap, so the loop waits for it, with a
    // limit. A second close would make the count 2 and miss the condition if both came in one
    // frame.
    ASSERT_TRUE(h.RunUntil([&] { return closes == 1; }, 10));
    h.Frames(1);
    EXPECT_FALSE(placeholder("Video")->activeSelf());
}
