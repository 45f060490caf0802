// Plugin replies from many threads at once while the main loop drains: each is delivered exactly once, on
// the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/PlatformMessenger.h"
#include "services/ADGBannerManager.h"
#include "services/ADGMovieManager.h"
#include "tests/services/ServicesTestSupport.h"

using nlohmann::json;

TEST(ReplyThreads, EveryReplyIsDeliveredOnceOnTheMainThread) {
    eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS);
    // The ids matter: the messages sent below carry 12345 or 678 in their text, and that is what
    // leads each one to the top or the bottom banner.
    json b = {{"name", "ADGBannerManager"},
              {"components", json::array({{{"type", "ADGBannerManager"},
                                           {"AdSettings", ""},
                                           {"TopBanner", {{"AndroidLocationID", "12345"}}},
                                           {"BottomBanner", {{"AndroidLocationID", "678"}}}}})}};
    json m = {
        {"name", "ADGMovieManager"},
        {"components",
         json::array({{{"type", "ADGMovieManager"}, {"AdSettings", ""}, {"AndroidPlacementId", "1"}}})}};
    auto* banners = svc::Make(b)->GetComponent<ADGBannerManager>();
    auto* movies = svc::Make(m)->GetComponent<ADGMovieManager>();

    const auto mainThread = std::this_thread::get_id();
    // Plain variables are enough as long as the callbacks run on the main thread, which is the
    // very rule under test; offMain records a breach of it.
    int top = 0, bottom = 0, completes = 0;
    bool offMain = false;
    banners->TopBanner.CallBack[BannerCallBack::OnExceedErrorLimit].Add([&] {
        ++top;
        offMain |= std::this_thread::get_id() != mainThread;
    });
    banners->BottomBanner.CallBack[BannerCallBack::OnNeedConnection].Add([&] { ++bottom; });
    movies->CallBack[MovieCallBack::onComplete].Add([&] {
        ++completes;
        offMain |= std::this_thread::get_id() != mainThread;
    });

    // This makes 6 * 3000 = 18000 turns. Threads 0, 2 and 4 send 9000 replies for the top banner,
    // threads 1, 3 and 5 send 9000 for the bottom one, and each turn also sends one completed
    // video, 18000 in all.
    constexpr int kThreads = 6, kEach = 3000;
    // These two are written by the sending threads, so unlike the counters above they have to be
    // atomic.
    std::atomic<int> sent{0};
    std::atomic<bool> unanswered{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                bool ok = (t % 2 == 0) ? eng::PlatformMessenger::Send("ADGBannerManager",
                                                                      "ADGExceedErrorLimit", "limit 12345")
                                       : eng::PlatformMessenger::Send("ADGBannerManager", "ADGNeedConnection",
                                                                      "offline 678");
                if (!ok) unanswered = true;
                movies->listener().OnComplete();
                // Counted after both sends, so when the total is reached every reply has been
                // handed over and the main loop may stop waiting.
                ++sent;
            }
        });
    // The main loop drains while the threads send.
    while (sent.load() < kThreads * kEach) h.Frames(1);
    for (auto& th : threads) th.join();
    // The last replies may have come in after the final drain of the loop above, so more frames
    // are needed before the totals are exact.
    h.Frames(2);

    EXPECT_FALSE(unanswered.load());
    EXPECT_FALSE(offMain);
    EXPECT_EQ(top, kThreads / 2 * kEach);
    EXPECT_EQ(bottom, kThreads / 2 * kEach);
    EXPECT_EQ(completes, kThreads * kEach);
    // Equal totals show that nothing was lost or doubled; an empty queue shows that nothing is
    // left to arrive later.
    EXPECT_EQ(banners->pendingReplies(), 0u);
}
