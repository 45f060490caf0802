// The value tween wrapper: the image's alpha follows the tween, the caller's actions run, and every
// misuse is refused with its message.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "core/MyTween.h"
#include "engine/render/Image.h"

namespace {

using T = MyTween::TweenType;

struct TweenFixture : ::testing::Test {
    // Comes first because the members below create objects in their initialisers, which run in
    // declaration order. The image and the tween sit on one object, which is where the fade looks
    // for its image.
    GameHarness g{false};
    eng::GameObject* obj = eng::GameObject::Create("Faded", nullptr, true);
    eng::Image* image = obj->AddComponent<eng::Image>();
    MyTween* tween = obj->AddComponent<MyTween>();

    // Runs a tween from 1 to 0 over one second with the given lists and returns the message of the
    // refusal, or an empty string when the call is accepted.
    std::string errorOf(const std::vector<T>& update,
                        const std::vector<std::function<void(float)>>& originalUpdate,
                        const std::vector<T>& complete,
                        const std::vector<std::function<void()>>& originalComplete) {
        try {
            tween->ValueTo(1, 0, 1, 0, eng::EaseType::Linear, eng::LoopType::None, update, originalUpdate,
                           complete, originalComplete);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TweenFixture, AlphaFollowsAndTheEndRuns) {
    float last = -1;
    int ended = 0;
    tween->ValueTo(1, 0, 1, 0, eng::EaseType::Linear, eng::LoopType::None, {T::ColorA, T::Original},
                   {[&](float v) { last = v; }}, {T::Original}, {[&] { ++ended; }});
    g.h.Seconds(0.5);
    // The margin is there because a frame need not land exactly on the half second. The caller's
    // action receives the same value as the alpha, so those two are compared closely.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(image->color.a, last);
    EXPECT_FLOAT_EQ(image->color.r, 1.0f);
    // Now 1.1 seconds have passed, beyond the end, and the frames after it must not run the
    // completion again.
    g.h.Seconds(0.6);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(ended, 1);
    // A second ColorA on the same component is a duplicate.
    EXPECT_EQ(errorOf({T::ColorA}, {}, {}, {}), "ColorAが重複しています。");
}

TEST_F(TweenFixture, MisusesAreRefused) {
    struct Case {
        std::vector<T> update;
        std::vector<std::function<void(float)>> originalUpdate;
        std::vector<T> complete;
        std::vector<std::function<void()>> originalComplete;
        std::string message;
    };
    auto f = [](float) {};
    // The bracketed index is the zero-based place of the bad entry: in the last case Original at 0
    // has its action, so Null at 1 is reported.
    const Case cases[] = {
        {{}, {}, {}, {}, "updateTypeもcompleteTypeも指定がありません。"},
        {{T::Null}, {}, {}, {}, "updateType[0]がNullです。"},
        {{T::Original}, {}, {}, {}, "originalUpdateがありません。"},
        {{T::Original, T::Original}, {f}, {}, {}, "Originalが重複しています。"},
        {{T::Original}, {f, nullptr}, {}, {}, "originalUpdate[1]がNullです。"},
        {{}, {}, {T::ColorA}, {}, "ColorAのonCompleteは未実装です"},
        {{}, {}, {T::Original}, {}, "originalCompleteがありません。"},
        {{}, {}, {T::Original, T::Null}, {[] {}}, "completeType[1]がNullです。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.update, c.originalUpdate, c.complete, c.originalComplete), c.message);
}

TEST_F(TweenFixture, AnObjectWithoutAnImageCannotFade) {
    auto* plain = eng::GameObject::Create("Plain")->AddComponent<MyTween>();
    try {
        plain->ValueTo(1, 0, 1, 0, eng::EaseType::Linear, eng::LoopType::None, {T::ColorA}, {}, {}, {});
        // FAIL() returns from the test instead of throwing, so the handler below cannot swallow
        // it.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ImageComponentがありません。");
    }
}

}  // namespace
