// The follower hints carousel on the fake clock: the rescued followers in order and round again, back to
// the previous one from the left, dead buttons after each use, pause, and the cases with nothing to show.
#include <gtest/gtest.h>

#include "core/AppData.h"
#include "core/DbData.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "screens/HintController.h"

namespace {

// A view rests at x 375 and waits one width away: at 775 on the right or -25 on the left.
constexpr float kRestX = 375, kWidth = 400;

// A carousel built by hand, so that positions and widths are known numbers. Members initialise in
// the order declared, so the harness must stay first: the objects below it are created in its
// world.
struct HintCarousel : ::testing::Test {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    AppData* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    eng::GameObject* carousel = eng::GameObject::Create("Hint", nullptr, true);
    HintController* hints = nullptr;
    ScrollTextCustom* text = nullptr;
    ScrollImageCustom* figure = nullptr;
    eng::Button* skip = nullptr;

    // Builds a view whose child "Target" is the part that moves; the view itself stays at the rest
    // position. The target's width sets how far off it waits. DefaultStartAnimation is off so that
    // nothing moves before Show.
    template <class View>
    View* makeView(const char* name, bool autoNext) {
        auto* obj = eng::GameObject::Create(name, &carousel->transform(), true);
        obj->transform().SetPosition({kRestX, 300, 0});
        auto* target = eng::GameObject::Create("Target", &obj->transform(), true);
        target->rectTransform()->sizeDelta = {kWidth, 120};
        auto* view = obj->AddComponent<View>();
        view->DefaultStartAnimation = false;
        view->IsAutoNext = autoNext;
        view->IsLoop = false;
        view->TargetPostionList.assign(3, eng::Vec3{});
        return view;
    }

    void SetUp() override {
        // The frame counts below rely on this rate: 3 frames are 0.1 s and 40 frames about 1.3 s.
        eng::Application::SetTargetFrameRate(30);
        text = makeView<ScrollTextCustom>("Text", true);
        text->ScrollTarget = text->transform().GetChild(0)->gameObject().AddComponent<eng::Text>();
        figure = makeView<ScrollImageCustom>("Figure", false);
        // The three pictures hang under one group, so moving the group moves the whole figure and
        // figureX can read a single position.
        eng::Transform* group = figure->transform().GetChild(0);
        figure->ScrollTarget = group;
        figure->BodyImage = eng::GameObject::Create("Body", group, true)->AddComponent<eng::Image>();
        figure->HairImage = eng::GameObject::Create("Hair", group, true)->AddComponent<eng::Image>();
        figure->ClothesImage = eng::GameObject::Create("Clothes", group, true)->AddComponent<eng::Image>();
        skip = eng::GameObject::Create("Skip", &carousel->transform(), true)->AddComponent<eng::Button>();
        hints = carousel->AddComponent<HintController>();
        hints->scrollText = text;
        hints->scrollImage = figure;
        hints->scrollButtons = {skip};
        carousel->SetActive(false);  // hidden in the scene
    }
    // Keys count from 1 and the table from 0, so {3, 1} sets t[2][0]. The whole table is replaced,
    // which drops followers rescued by an earlier call.
    void rescue(std::initializer_list<SaveData::IntPair> keys) {
        SaveData::RescueTable t{};
        for (auto k : keys) t[k[0] - 1][k[1] - 1] = 1;
        app->SaveData().SetRescueZadova(t);
    }
    // Needs a row that exists and has a hint text; both lookups and the text are dereferenced
    // unchecked.
    std::string hintOf(int area, int no) { return *app->Db().ZadovaDict().Find(area)->Find(no)->HintText; }
    std::string shownText() const { return static_cast<eng::Text*>(text->ScrollTarget.Get())->text; }
    float textX() const { return text->ScrollTarget.Get()->transform().position().x; }
    float figureX() const { return figure->ScrollTarget.Get()->position().x; }
    SaveData::IntPair key() const { return hints->zadovaKey; }
};

// One turn lasts 10 s: 1 s waiting, 1 s moving in, 7 s at rest, 1 s moving out. The checks fall at
// 2.2, 8.7, 10.3 and 20.8 s, each a little after or before a change so that a frame more or less
// does not matter.
TEST_F(HintCarousel, GoesRoundTheRescuedFollowersForwards) {
    rescue({{1, 2}, {3, 1}});
    hints->Show();
    EXPECT_TRUE(carousel->activeSelf());
    EXPECT_EQ(key(), (SaveData::IntPair{1, 2}));
    EXPECT_EQ(shownText(), hintOf(1, 2));
    EXPECT_FLOAT_EQ(textX(), kRestX + kWidth);  // waits on the right
    EXPECT_NE(figure->BodyImage->sprite, nullptr);
    EXPECT_EQ(figure->HairImage->color, app->Db().ZadovaDict().Find(1)->Find(2)->HairColor());
    h.Seconds(2.2);
    EXPECT_FLOAT_EQ(textX(), kRestX);  // in after 1 s, then 1 s of move
    EXPECT_FLOAT_EQ(figureX(), kRestX);
    h.Seconds(6.5);
    EXPECT_FLOAT_EQ(textX(), kRestX);  // rests 7 s
    EXPECT_FLOAT_EQ(figureX(), kRestX);
    h.Seconds(1.6);
    EXPECT_EQ(key(), (SaveData::IntPair{3, 1}));  // left to the left: the next follower
    EXPECT_EQ(shownText(), hintOf(3, 1));
    EXPECT_FLOAT_EQ(textX(), kRestX + kWidth);
    h.Seconds(10.5);
    EXPECT_EQ(key(), (SaveData::IntPair{1, 2}));  // and round again
}

TEST_F(HintCarousel, BackBringsThePreviousFromTheLeftAndThenGoesOn) {
    rescue({{1, 2}, {3, 1}});
    hints->Show();
    // The second turn began at 10 s, so (3, 1) is in place at 12 s and the press below comes at 13
    // s, in the middle of its rest.
    h.Seconds(10.5);
    ASSERT_EQ(key(), (SaveData::IntPair{3, 1}));
    h.Seconds(2.5);  // (3, 1) rests
    ASSERT_FLOAT_EQ(textX(), kRestX);
    EXPECT_TRUE(skip->interactable());
    hints->OnClick_BackBotton();
    EXPECT_FALSE(skip->interactable());  // dead for 1 s
    h.Frames(3);
    EXPECT_GT(textX(), kRestX);  // leaves to the right at once
    EXPECT_GT(figureX(), kRestX);
    h.Seconds(1.2);
    EXPECT_TRUE(skip->interactable());
    EXPECT_EQ(key(), (SaveData::IntPair{1, 2}));  // the one before
    EXPECT_FLOAT_EQ(textX(), kRestX - kWidth);    // waits on the left
    EXPECT_FLOAT_EQ(figureX(), kRestX - kWidth);
    // Pressed at 13 s, the old text is gone at 14, and the previous one waits until 15 and arrives
    // at 16; this check falls at 16.3 s.
    h.Seconds(2);
    EXPECT_FLOAT_EQ(textX(), kRestX);
    // Now 24.5 s: the rest ended at 23 and the move out at 24, so the next follower is still in
    // its 1 s wait.
    h.Seconds(8.2);  // rests, leaves to the left
    EXPECT_EQ(key(), (SaveData::IntPair{3, 1}));
    EXPECT_FLOAT_EQ(textX(), kRestX + kWidth);  // the next comes from the right again
}

TEST_F(HintCarousel, BackWrapsFromTheFirstToTheLastAndSkipMovesOnAtOnce) {
    rescue({{1, 2}, {3, 1}, {7, 5}});
    hints->Show();
    h.Seconds(2.5);
    hints->OnClick_BackBotton();
    h.Seconds(1.2);
    EXPECT_EQ(key(), (SaveData::IntPair{7, 5}));  // backwards past the start: the last rescued
    EXPECT_EQ(shownText(), hintOf(7, 5));
    // Back at 2.5 s brings (7, 5) to rest at 5.5 s; skip is pressed at 6.2 s, so the text starts
    // from the rest position and the direction it leaves in can be read.
    h.Seconds(2.5);
    hints->OnClick_SkipBotton();
    h.Frames(3);
    EXPECT_LT(textX(), kRestX);  // leaves to the left at once
    h.Seconds(1.2);
    EXPECT_EQ(key(), (SaveData::IntPair{1, 2}));  // forwards past the end: the first
}

TEST_F(HintCarousel, PauseHoldsBothScrollers) {
    rescue({{2, 3}});
    hints->Show();
    // The pause falls 0.3 s into the 1 s move. If the paused 3 s counted, the text would have
    // arrived; after Restart the remaining 0.7 s fit into the next second.
    h.Seconds(1.3);  // moving in
    const float t = textX(), f = figureX();
    ASSERT_GT(t, kRestX);
    hints->Pause();
    h.Seconds(3);
    EXPECT_FLOAT_EQ(textX(), t);
    EXPECT_FLOAT_EQ(figureX(), f);
    hints->Restart();
    h.Seconds(1);
    EXPECT_FLOAT_EQ(textX(), kRestX);
    // Without the pause this is 11.3 s of running time, past the end of the first 10 s turn, so
    // the key has been chosen a second time.
    h.Seconds(9);
    EXPECT_EQ(key(), (SaveData::IntPair{2, 3}));  // the only one, again and again
    EXPECT_EQ(shownText(), hintOf(2, 3));
}

TEST_F(HintCarousel, NothingToShowLeavesTheCarouselHidden) {
    struct Case {
        const char* what;
        std::initializer_list<SaveData::IntPair> rescued;
        bool dropHint;  // (1, 2)'s row loses its hint text
    };
    const Case cases[] = {
        {"nobody rescued", {}, false},
        {"a rescued follower the master data has no row for", {{1, 32}}, false},
        {"the one rescued follower has no hint text", {{1, 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rescue(c.rescued);
        // A reference into the loaded master data: the change below reaches the carousel, and the
        // saved copy of the hint is put back at the end of each pass.
        auto& row = *app->Db().ZadovaDict().Find(1)->Find(2);
        const auto hint = row.HintText;
        if (c.dropHint) row.HintText.reset();
        hints->Show();
        // Longer than the 1 s wait before a text moves in, so a carousel that had started after
        // all would show it.
        h.Frames(40);
        EXPECT_FALSE(carousel->activeSelf());
        EXPECT_EQ(eng::Tween::Count(&text->ScrollTarget->gameObject()), 0);
        row.HintText = hint;
    }
}

TEST_F(HintCarousel, RowsWithoutAHintAreSkipped) {
    rescue({{1, 1}, {1, 2}, {1, 3}});
    // An empty text must count like a missing one. Skip and back each have to step over (1, 2), so
    // both directions of the search are covered.
    app->Db().ZadovaDict().Find(1)->Find(2)->HintText = "";
    hints->Show();
    EXPECT_EQ(key(), (SaveData::IntPair{1, 1}));
    // Pressed during the first wait, before the text has come in; the key must still move on
    // within the 1.2 s.
    hints->OnClick_SkipBotton();
    h.Seconds(1.2);
    EXPECT_EQ(key(), (SaveData::IntPair{1, 3}));
    h.Seconds(2.5);
    hints->OnClick_BackBotton();
    h.Seconds(1.2);
    EXPECT_EQ(key(), (SaveData::IntPair{1, 1}));
}

TEST(HintCarouselTemplate, TheShippedCarouselShowsTheFirstRescuedFollower) {
    eng::HeadlessHarness h{ZOMBIE_TEST_ASSETS};
    eng::Application::SetTargetFrameRate(30);
    AppData* app = eng::GameObject::Create("AppData")->AddComponent<AppData>();
    SaveData::RescueTable t{};
    // Zero-based indices: this is area 4, number 5, the row looked up below.
    t[3][4] = 1;
    app->SaveData().SetRescueZadova(t);
    auto canvas = eng::GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<eng::Canvas>();
    auto tmpl = eng::Resources::Load<eng::Template>("Templates/Common/HintCarousel");
    ASSERT_TRUE(tmpl);
    eng::GameObject* carousel = tmpl->Instantiate(&canvas->transform());
    auto* hints = carousel->GetComponent<HintController>();
    ASSERT_TRUE(hints);
    EXPECT_FALSE(carousel->activeSelf());
    h.Frames(2);
    hints->Show();
    EXPECT_TRUE(carousel->activeSelf());
    h.Seconds(2.5);
    const ZadovaEntity& row = *app->Db().ZadovaDict().Find(4)->Find(5);
    auto* text = hints->scrollText->ScrollTarget.Get();
    EXPECT_EQ(text->text, *row.HintText);
    // The template decides where the view stands, so the text is compared with its own view
    // instead of a fixed x.
    EXPECT_NEAR(text->transform().position().x, hints->scrollText->transform().position().x, 0.01f);
    EXPECT_EQ(hints->scrollImage->BodyImage->sprite,
              hints->GetImage(HintController::ImagePattern::Body, row.ImageId));
    // Without this, the comparison above would also hold if both sprites were null.
    EXPECT_NE(hints->scrollImage->BodyImage->sprite, nullptr);
    EXPECT_EQ(hints->scrollImage->HairImage->color, row.HairColor());
}

}  // namespace
