// The banner manager: show rules, reply parsing and routing, the plugin calls of set-up, the interstitial
// routine, refused slot ids, the back-off after failures and the singleton rules.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/BannerAdPlugin.h"
#include "engine/scene/Transform.h"
#include "services/ADGBannerManager.h"
#include "tests/services/ServicesTestSupport.h"

using nlohmann::json;

namespace {

// Lays the given fields over a default component by JSON merge patch. Objects merge key by key, so
// a TopBanner with just an AndroidLocationID keeps the default RealSize of 320 by 50. Arrays are
// replaced whole and a null value deletes its key.
json managerTree(const json& fields, const std::string& name = "ADGBannerManager") {
    json c = {{"type", "ADGBannerManager"},
              {"AdSettings", ""},
              {"TopBanner", {{"AndroidLocationID", "100"}, {"RealSize", {320, 50}}}},
              {"BottomBanner", {{"AndroidLocationID", "200"}, {"RealSize", {320, 50}}}}};
    c.merge_patch(fields);
    return {{"name", name}, {"components", json::array({c})}};
}

// The scene owns the manager and the caller gets a plain pointer, which must not be used once the
// object has been destroyed and a frame has run.
ADGBannerManager* makeManager(const json& fields = json::object()) {
    return svc::Make(managerTree(fields))->GetComponent<ADGBannerManager>();
}

struct Request {
    double advanceSeconds;  // fake clock moved before the request
    bool expected;
};

}  // namespace

TEST(AdSlotShowRules, TableOfRequestSequences) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    struct Case {
        const char* name;
        int interval;
        IntVector2 span;
        std::vector<Request> requests;
    };
    // The advances add up within a case, and the limit itself is still refused: 30.0 s after a
    // show fails and 30.5 s passes. In the last case the shows at 1 s and 2 s are refused by the
    // interval and leave the count at 0, so the request at 11 s is the first of two and fails, and
    // the next one shows. Had the refusals counted, the request at 11 s would have shown already.
    const std::vector<Case> cases = {
        {"no rules: every request", 0, {0, 0}, {{0, true}, {0, true}, {0, true}}},
        {"interval 30 s: 30 s refused, 30.5 s passes", 30, {0, 0}, {{0, true}, {30.0, false}, {0.5, true}}},
        {"interval counts from the last show", 30, {0, 0}, {{0, true}, {31, true}, {29, false}, {2, true}}},
        {"span (3, 3): every third request",
         0,
         {3, 3},
         {{0, false}, {0, false}, {0, true}, {0, false}, {0, false}, {0, true}}},
        {"span x of 0: no span rule", 0, {0, 4}, {{0, true}, {0, true}}},
        {"interval refusals are not counted",
         10,
         {2, 2},
         {{0, false}, {0, true}, {1, false}, {1, false}, {9, false}, {0, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ADGBannerProperties p;
        p.IntervalSeconds = c.interval;
        p.Span = c.span;
        // Draws the first count from Span, so it has to come after Span is set.
        p.SetSpan();
        for (size_t i = 0; i < c.requests.size(); ++i) {
            h.clock().AdvanceMs(c.requests[i].advanceSeconds * 1000);
            bool shown = p.CheckShow();
            EXPECT_EQ(shown, c.requests[i].expected) << "request " << i + 1;
            // Stamped for granted requests alone. If the refusal at 30.0 s were stamped too, the
            // request at 30.5 s would come just 0.5 s after it and fail.
            if (shown) p.UpdateLastShowTime();
        }
    }
}

// A request for a slot that is already visible leaves the span count alone. With a span of two,
// the first request brings NowSpan to 1, the visible one keeps it there, and the next one
// completes the span, shows and resets it to 0.
TEST(AdSlotShowRules, VisibleSlotIsRefusedWithoutCounting) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    ADGBannerProperties p;
    p.Span = {2, 2};
    p.SetSpan();
    EXPECT_FALSE(p.CheckShow());
    EXPECT_EQ(p.NowSpan(), 1);
    p.SetIsVisible(true);
    EXPECT_FALSE(p.CheckShow());
    EXPECT_EQ(p.NowSpan(), 1);
    p.SetIsVisible(false);
    EXPECT_TRUE(p.CheckShow());
    EXPECT_EQ(p.NowSpan(), 0);
}

TEST(AdSlotShowRules, RandomSpanShowsOnTheSecondToFourthRequest) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // A fixed seed makes the draws repeatable, so the check that 2, 3 and 4 all turn up cannot
    // fail by chance from run to run.
    eng::Random::Seed(7);
    ADGBannerProperties p;
    // The upper end is exclusive: (2, 5) draws 2, 3 or 4.
    p.Span = {2, 5};
    p.SetSpan();
    std::set<int> seen;
    for (int show = 0; show < 200; ++show) {
        // Starts from 1 because the request that passes ends the loop without running its body.
        int requests = 1;
        while (!p.CheckShow()) ++requests;
        ASSERT_GE(requests, 2);
        ASSERT_LE(requests, 4);
        seen.insert(requests);
        EXPECT_EQ(p.NowSpan(), 0);  // a new count is drawn at each show
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

// An interstitial counts requests whether or not an ad has arrived. The second request completes
// the span of two and resets the count, but is refused for want of an ad. The wait then starts
// over, so after the ad arrives it again takes two requests, not one.
TEST(AdSlotShowRules, InterstitialCountsTheRequestEvenWithoutAnAd) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    ADGISProperties p;
    p.Span = {2, 2};
    p.SetSpan();
    EXPECT_FALSE(p.CheckShow());  // first of two, no ad
    EXPECT_FALSE(p.CheckShow());  // the span is reached, but no ad has arrived
    EXPECT_EQ(p.NowSpan(), 0);
    p.SetIsLoaded(true);
    EXPECT_FALSE(p.CheckShow());
    EXPECT_TRUE(p.CheckShow());
}

// The id is what follows the last space, and the whole of it has to be a decimal number that fits
// in 32 signed bits: 2147483647 passes and 2147483648 does not. A sign is allowed if digits follow
// it, and it stays in the result, so +7 comes back as +7. A trailing space leaves nothing to read
// and gives no id.
TEST(AdSlotReplies, LocationIdParseTable) {
    struct Case {
        const char* text;
        std::optional<std::string> id;
    };
    const Case cases[] = {
        {"received an ad 12345", "12345"},
        {"12345", "12345"},
        {"failed to receive x12", std::nullopt},
        {"", std::nullopt},
        {"closed -7", "-7"},
        {"closed +7", "+7"},
        {"over 2147483647", "2147483647"},
        {"over 2147483648", std::nullopt},
        {"under -2147483648", "-2147483648"},
        {"trailing space 12345 ", std::nullopt},
        {"two  spaces 12 34", "34"},
        {"sign only -", std::nullopt},
        {"hex 0x1F", std::nullopt},
        {"decimal point 12.5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(ADGBannerManager::MessageToLocationID(c.text), c.id);
    }
}

TEST(AdSlotReplies, RepliesReachTheirSlotsInTheNextFrame) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The top banner and the rectangle share an id on purpose, to show that a reply does not stop
    // at the first slot that matches.
    auto* m = makeManager({{"TopBanner", {{"AndroidLocationID", "12345"}}},
                           {"RectangleBanner", json::array({{{"AndroidLocationID", "12345"}}})},
                           {"InterstitialBanner",
                            json::array({{{"AndroidLocationID", "300"}}, {{"AndroidLocationID", "301"}}})}});
    int top = 0, rect = 0;
    m->TopBanner.CallBack[BannerCallBack::OnExceedErrorLimit].Add([&] { ++top; });
    m->RectangleBanner[0].CallBack[BannerCallBack::OnExceedErrorLimit].Add([&] { ++rect; });

    // Replies are queued here and handed out in the next frame, which is why the counter is still
    // 0 right after the call.
    m->ADGExceedErrorLimit("limit 12345");
    EXPECT_EQ(top, 0);
    h.Frames(1);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(rect, 1);  // every slot with the id runs its callback

    // A text without a readable id and one with an id that no slot has are both queued. They are
    // dropped when the queue is drained, without running a callback.
    m->ADGExceedErrorLimit("limit x12");
    m->ADGExceedErrorLimit("limit 999");
    EXPECT_EQ(m->pendingReplies(), 2u);
    m->ADGExceedErrorLimit("");
    EXPECT_EQ(m->pendingReplies(), 2u);  // an empty text is not queued
    h.Frames(1);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(m->pendingReplies(), 0u);

    // Only the interstitial with the matching id is marked as loaded, its neighbour with 301 is
    // not.
    m->ADGReceiveAd("received 300");
    h.Frames(1);
    EXPECT_TRUE(m->InterstitialBanner[0].IsLoaded());
    EXPECT_FALSE(m->InterstitialBanner[1].IsLoaded());

    // A callback that causes a reply on the main thread: no lock is held while it runs, and the new reply
    // is drained in the same frame.
    int bottom = 0;
    m->TopBanner.CallBack[BannerCallBack::OnNeedConnection].Add([&] { m->ADGNeedConnection("again 200"); });
    m->BottomBanner.CallBack[BannerCallBack::OnNeedConnection].Add([&] { ++bottom; });
    // One frame takes this reply to the top banner, whose callback queues a reply for 200. The
    // drain picks that up as well and runs the bottom banner's callback.
    m->ADGNeedConnection("offline 12345");
    h.Frames(1);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(m->pendingReplies(), 0u);
}

TEST(AdSlotSetUp, PluginCallsOfEverySlot) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // A density of 240 dpi is 1.5 times Android's base of 160, the same factor as the canvas scale
    // below. Sizes divide by one factor and multiply by the other, so they come out unchanged,
    // while margins are just multiplied.
    svc::Script({{"device", {{"dpi", 240}}}, {"banner", {{"callableAfterMs", 0}}}});
    json tree =
        managerTree({{"Canvas", "Canvas"},
                     {"TopBanner", {{"AndroidLocationID", "100"}, {"RealSize", {321, 51}}, {"Scale", 1.5}}},
                     {"RectangleBanner", json::array({{{"AndroidLocationID", "400"},
                                                       {"RealSize", {300, 250}},
                                                       {"Horizontal", "RIGHT"},
                                                       {"Vertical", "BOTTOM"},
                                                       {"MarginLeft", 3},
                                                       {"MarginTop", 5},
                                                       {"MarginRight", -3},
                                                       {"MarginBottom", 7}}})},
                     {"InterstitialBanner", json::array({{{"AndroidLocationID", "500"},
                                                          {"Background", "Black"},
                                                          {"CloseButton", "English"},
                                                          {"IsFullScreen", true}}})}});
    // The Canvas field names this child. Its localScale is where CanvasScale comes from.
    tree["children"] = json::array(
        {{{"name", "Canvas"},
          {"components", json::array({{{"type", "Transform"}, {"localScale", {1.5, 1.5, 1}}}})}}});
    auto* m = svc::Make(tree)->GetComponent<ADGBannerManager>();
    EXPECT_FLOAT_EQ(m->Scale, 1.5f);
    EXPECT_FLOAT_EQ(m->CanvasScale, 1.5f);
    EXPECT_FALSE(m->Canvas);  // dropped after set-up
    EXPECT_FALSE(m->Disable());

    // Set-up makes only the interstitial; banners and rectangles are made by their first show.
    EXPECT_EQ(svc::Count("banner", "*", "initADG"), 0);
    // The order matters: the settings have to reach the plugin before initInterADG, which makes
    // the ad from them.
    EXPECT_EQ(svc::Calls("interstitial", "500"),
              (std::vector<std::string>{"setAdid", "setGameName", "setBackgroundType", "setCloseButtonType",
                                        "setSpan", "setIsPercentage", "setIsPreventAccidentClick",
                                        "setIsFullScreen", "setEnableTest", "initInterADG"}));
    // Entries come in the order of the calls listed above, so index 2 is setBackgroundType and
    // index 7 is setIsFullScreen. A call added or moved in the set-up shifts these numbers.
    auto inter = svc::Entries("interstitial", "500");
    EXPECT_EQ(inter[1]["args"][0], "ADGBannerManager");
    EXPECT_EQ(inter[2]["args"][0], 102);  // Black, sent with 100 added
    EXPECT_EQ(inter[3]["args"][0], 101);  // English
    EXPECT_EQ(inter[4]["args"][0], 0);
    EXPECT_EQ(inter[7]["args"][0], true);

    // The first show makes the slot: thirteen settings go out, then initADG. No showADG follows,
    // as the slot appears by being made.
    m->ShowADG(ADGBannerManager::ADGType::Top);
    EXPECT_EQ(
        svc::Calls("banner", "100"),
        (std::vector<std::string>{"setAdId", "setAdType", "setHorizontal", "setVertical", "setGameObjName",
                                  "setWidth", "setHight", "setScale", "setMargin", "setDpMarginEnable",
                                  "setHidden", "setExpandFrame", "setEnableTest", "initADG"}));
    // The indices follow the list of calls above: 3 is setVertical, 8 is setMargin and 10 is
    // setHidden.
    auto top = svc::Entries("banner", "100");
    EXPECT_EQ(top[1]["args"][0], "FREE");
    EXPECT_EQ(top[2]["args"][0], "CENTER");
    EXPECT_EQ(top[3]["args"][0], "TOP");
    EXPECT_EQ(top[4]["args"][0], "ADGBannerManager");
    EXPECT_EQ(top[5]["args"][0], 321);  // 321 / 1.5 * 1.5
    EXPECT_EQ(top[6]["args"][0], 51);
    EXPECT_NEAR(top[7]["args"][0].get<double>(), 1.5, 1e-6);  // 1.5 / 1.5 * 1.5
    EXPECT_EQ(top[8]["args"][0], json({0, 0, 0, 0}));
    EXPECT_EQ(top[10]["args"][0], false);
    EXPECT_TRUE(m->TopBanner.IsVisible());

    m->ShowRectangle(0);
    auto rect = svc::Entries("banner", "400");
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(rect.size(), 14u);
    EXPECT_EQ(rect[2]["args"][0], "RIGHT");
    EXPECT_EQ(rect[3]["args"][0], "BOTTOM");
    EXPECT_EQ(rect[5]["args"][0], 300);
    EXPECT_EQ(rect[6]["args"][0], 250);
    // The order is left, top, right, bottom. 3 becomes 4.5 and is cut to 4, 5 becomes 7, 7 becomes
    // 10, and -3 becomes -4.5 and is cut to -4, where rounding down would give -5.
    EXPECT_EQ(rect[8]["args"][0], json({4, 7, -4, 10}));  // margins times 1.5, toward zero

    // A later show of a made slot resumes and shows it; a hide hides and pauses it.
    m->HideADG(ADGBannerManager::ADGType::Top);
    m->ShowADG(ADGBannerManager::ADGType::Top);
    auto calls = svc::Calls("banner", "100");
    // (the slot's "can call" answer stays true: asked again, it is not recorded again)
    EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
              (std::vector<std::string>{"hideADG", "pauseADG", "resumeADG", "showADG"}));
}

TEST(AdSlotSetUp, InterstitialRoutineLoadsAndShowsWhenLoadedInTime) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The plugin accepts calls after 1 s, answers a load after 0.3 s, and the ad closes 2 s into
    // its show. The four seconds run below cover all of this plus the reload after the close and
    // its reply.
    svc::Script(
        {{"banner", {{"callableAfterMs", 1000}, {"replyDelayMs", 300}, {"interstitialCloseAfterMs", 2000}}}});
    auto* m = makeManager(
        {{"InterstitialBanner", json::array({{{"AndroidLocationID", "500"}, {"IsShow", true}},
                                             {{"AndroidLocationID", "501"}, {"IsShow", false}}})}});
    h.Seconds(4);
    auto calls = svc::Calls("interstitial", "500");
    // Returns the calls from the first match to the end, or an empty list if the call was not
    // made.
    auto after = [&](const std::string& call) {
        auto it = std::find(calls.begin(), calls.end(), call);
        return std::vector<std::string>(it, calls.end());
    };
    // Made at set-up (which fetches the first ad), then, once callable: load, dismiss, load, show.
    std::vector<std::string> routine;
    // The canCallADG polls are left out because their number depends on the frame rate. They get a
    // check of their own further down.
    for (auto& c : after("initInterADG"))
        if (c != "canCallADG") routine.push_back(c);
    EXPECT_EQ(routine, (std::vector<std::string>{
                           "initInterADG", "reply:ADGReceiveAd", "loadInterADG", "dismissInterADG",
                           "loadInterADG", "showInterADG", "reply:ADGReceiveAd", "reply:ADGReceiveAd",
                           "reply:ADGInterstitialClose", "loadInterADG", "reply:ADGReceiveAd"}));
    EXPECT_GE(svc::Count("interstitial", "500", "canCallADG"), 2);  // waited frame by frame
    EXPECT_EQ(svc::Count("interstitial", "501", "showInterADG"), 0);
    // A slot with IsShow off goes through the same load, dismiss and load, but stops before the
    // show. With no show there is no close, and so no third load.
    EXPECT_EQ(svc::Count("interstitial", "501", "loadInterADG"), 2);
    (void)m;
}

TEST(AdSlotSetUp, NonDecimalSlotIdIsRefusedWithAMessage) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The error count is a running total, so the check compares it with its value before the
    // managers were made.
    int errors = eng::Log::ErrorCount();
    auto* m = makeManager({{"TopBanner", {{"AndroidLocationID", "top-slot"}}},
                           {"InterstitialBanner", json::array({{{"AndroidLocationID", ""}}})}});
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 2);
    m->ShowADG(ADGBannerManager::ADGType::Top);
    // A refused slot must not hold up the others: the bottom banner, with its decimal id, is made
    // and shown as usual.
    m->ShowADG(ADGBannerManager::ADGType::Bottom);
    // Gives the interstitial routine time to run, so that the empty list of calls means a refusal
    // and not just an early look.
    h.Seconds(2);
    EXPECT_FALSE(m->TopBanner.IsVisible());
    EXPECT_TRUE(m->BottomBanner.IsVisible());
    EXPECT_EQ(svc::Count("banner", "top-slot", "initADG"), 0);
    EXPECT_EQ(svc::Count("banner", "200", "initADG"), 1);
    EXPECT_TRUE(svc::Calls("interstitial").empty());
}

TEST(AdSlotFailures, ReloadBacksOffAndStartsOverAfterAnAd) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // With four failures the waits are 1, 2, 4 and 8 s, 15 s together, which fits into the 20 s
    // run below.
    svc::Script({{"banner", {{"failLoads", 4}, {"replyDelayMs", 0}}}});
    auto* m = makeManager();
    m->ShowADG(ADGBannerManager::ADGType::Top);
    h.Seconds(20);
    auto fails = svc::FramesOf("banner", "100", "reply:ADGFailedToReceiveAd");
    auto loads = svc::FramesOf("banner", "100", "loadADG");
    ASSERT_EQ(fails.size(), 4u);
    // The first load comes from initADG and is not recorded as loadADG. The loadADG calls are
    // therefore just the retries, and loads[i] is the answer to fails[i].
    ASSERT_EQ(loads.size(), 4u);  // one retry per failure, then the fifth load succeeds
    EXPECT_EQ(svc::Count("banner", "100", "reply:ADGReceiveAd"), 1);
    // The reply is drained the frame after it came; the retry follows 1 s, 2 s, 4 s, 8 s later.
    std::vector<long long> gaps;
    for (size_t i = 0; i < 4; ++i) gaps.push_back(loads[i] - fails[i]);
    // The game runs at 30 frames a second: one frame to drain the reply plus 30 for the first
    // second makes 31, and the later gaps are 60, 120 and 240 plus that one frame.
    EXPECT_NEAR(gaps[0], 31, 1);
    EXPECT_NEAR(gaps[1], 61, 1);
    EXPECT_NEAR(gaps[2], 121, 1);
    EXPECT_NEAR(gaps[3], 241, 1);
}

TEST(AdSlotSingleton, LaterManagerDestroysItselfAndTheFirstFinishesAdsWhenDestroyed) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* first = makeManager();
    first->ShowADG(ADGBannerManager::ADGType::Top);
    auto* second = makeManager({{"TopBanner", {{"AndroidLocationID", "900"}}}});
    EXPECT_EQ(ADGBannerManager::Instance(), first);
    // The second manager is marked at once but removed in the next frame, so its pointer can still
    // be read here and not after Frames(1).
    EXPECT_TRUE(second->gameObject().isDestroyRequested());
    h.Frames(1);
    // Tearing down the second manager must neither clear Instance nor finish the ads of the first,
    // whose top banner is still up.
    EXPECT_EQ(ADGBannerManager::Instance(), first);
    EXPECT_EQ(svc::Count("banner", "100", "finishADG"), 0);
    EXPECT_TRUE(svc::Calls("banner", "900").empty());

    eng::GameObject::Destroy(&first->gameObject());
    h.Frames(1);
    EXPECT_EQ(ADGBannerManager::Instance(), nullptr);
    // Destroying the manager that holds Instance releases it and finishes the banner that was
    // made.
    EXPECT_EQ(svc::Count("banner", "100", "finishADG"), 1);
}

TEST(AdSlotHide, RectangleIndicesAndDisabledShows) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    auto* one = makeManager({{"RectangleBanner", json::array({{{"AndroidLocationID", "400"}}})}});
    one->HideRectangle(1);  // beyond the list: nothing
    one->ShowRectangle(0);
    one->SetDisable(true);
    one->HideRectangle(0);  // hiding is not refused while disabled
    EXPECT_FALSE(one->RectangleBanner[0].IsVisible());
    // Refused while disabled, so the flag that the hide has just cleared stays off.
    one->ShowRectangle(0);
    EXPECT_FALSE(one->RectangleBanner[0].IsVisible());
    EXPECT_EQ(svc::Count("banner", "400", "initADG"), 1);
    one->SetDisable(false);

    // Growing the list may move its elements, so slots are reached by index afterwards and not
    // through a kept reference.
    one->RectangleBanner.push_back({});
    // Sets the flag by hand, since this slot has no plugin object behind it and was not shown.
    one->RectangleBanner[1].SetIsVisible(true);
    one->HideRectangle(1);  // never shown through a bridge, but its flag is cleared
    EXPECT_FALSE(one->RectangleBanner[1].IsVisible());
}
