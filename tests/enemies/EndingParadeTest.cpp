// The ending's enemy parade driven on its own, without the ending screen: the line it builds, the wrap rules
// while it marches, and the run-out that ends with every figure standing, the closing figure last.
#include <gtest/gtest.h>

#include <cmath>

#include "../core/GameTestSupport.h"
#include "enemies/ScrollEnemy.h"
#include "enemies/ScrollEnemyController.h"
#include "engine/scene/GameObject.h"

namespace {

constexpr float START_X = -750;  // the line is built leftwards from here
constexpr float SPEED = 10;

struct Parade {
    GameHarness g;
    ScrollEnemyController* c = nullptr;
    int initCalls = 0;

    explicit Parade(std::optional<std::vector<ScrollEnemyEntity>> rows = std::nullopt, float waitEnd = 0.5f) {
        eng::GameObject* root = eng::GameObject::Create("Parade", nullptr, true);
        eng::GameObject* start = eng::GameObject::Create("Start", &root->transform(), true);
        start->transform().SetLocalPosition({START_X, 0, 0});
        c = root->AddComponent<ScrollEnemyController>();
        c->startCreatePos = &start->transform();
        c->speed = SPEED;
        c->waitEnd = waitEnd;
        auto done = [this] { ++initCalls; };
        if (rows)
            c->Init(done, *rows);
        else
            c->Init(done);
        g.h.RunUntil([this] { return c->IsInit; }, 200);
    }
    static float X(const ScrollEnemy* f) { return f->transform().position().x; }
    static float Anchored(const ScrollEnemy* f) {
        return dynamic_cast<const eng::RectTransform&>(f->transform()).anchoredPosition.x;
    }
    /// Every figure still on the move, the closing one included while it waits.
    std::vector<ScrollEnemy*> Figures() const {
        std::vector<ScrollEnemy*> out;
        for (const auto& h : c->EnemyList())
            if (h.Get()) out.push_back(h.Get());
        return out;
    }
};

ScrollEnemyEntity Row(int id, int image, float space) {
    ScrollEnemyEntity r;
    r.Id = id;
    r.ImageId = image;
    r.ColorR = 255;
    r.ColorG = 128;
    r.ColorB = 0;
    r.FrontSpace = space;
    return r;
}

TEST(EndingParade, BuildsTheShippedLineLeftwardsWithTheClosingFigureOffScreen) {
    Parade p;
    ASSERT_TRUE(p.c->IsInit);
    EXPECT_EQ(p.initCalls, 1);
    auto rows = p.g.app->Db().GetScrollEnemy();
    ASSERT_EQ(p.Figures().size(), rows.size());
    float x = START_X;
    for (size_t i = 0; i < rows.size(); ++i) {
        x -= rows[i].FrontSpace;
        EXPECT_FLOAT_EQ(Parade::X(p.Figures()[i]), x) << "row " << rows[i].Id;
        EXPECT_EQ(p.Figures()[i]->isLoop, rows[i].Id > 1);
    }
    // Each new figure is drawn behind the ones made before it.
    EXPECT_EQ(p.Figures().back()->transform().GetSiblingIndex(), 0);
    ASSERT_NE(p.c->EndEnemy(), nullptr);
    EXPECT_FLOAT_EQ(Parade::X(p.c->EndEnemy()), START_X - ScrollEnemyController::END_ENEMY_OFFSET);
    // The wrap-around re-entry: the tail plus the distance from the start to the anchors.
    EXPECT_FLOAT_EQ(p.c->createPos, x + (0 - START_X) + rows.front().FrontSpace);
    EXPECT_FALSE(p.c->IsMarching()) << "nothing moves before the march is started";
}

TEST(EndingParade, BaseIsTintedOnlyWhereTheImageHasOne) {
    Parade p({{Row(1, 10, 0), Row(2, 9999, 200)}});
    ASSERT_EQ(p.Figures().size(), 2u);
    const eng::Image* tinted = p.Figures()[0]->baseImage.Get();
    const eng::Image* plain = p.Figures()[1]->baseImage.Get();
    ASSERT_TRUE(tinted && plain);
    EXPECT_TRUE(tinted->enabled()) << "image 10 has a default_base sprite";
    EXPECT_NEAR(tinted->GetColor().g, 128 / 255.0f, 1e-4f);
    EXPECT_FALSE(plain->enabled()) << "image 9999 has none: shown without base";
    ASSERT_TRUE(p.Figures()[1]->thisImage.Get());
    EXPECT_EQ(p.Figures()[1]->thisImage->GetColor(), eng::Color::white()) << "and untinted";
    ASSERT_TRUE(p.Figures()[0]->thisImage.Get());
    EXPECT_NE(p.Figures()[0]->thisImage->GetSprite(), nullptr);
}

TEST(EndingParade, MarchWrapsEveryFigureButTheFirstWhileTheClosingFigureWaits) {
    Parade p({{Row(1, 1, 0), Row(2, 2, 200), Row(3, 3, 200)}});
    auto figures = p.Figures();
    ASSERT_EQ(figures.size(), 3u);
    p.c->StartEndRoll(nullptr);  // the first step at once
    p.c->StartEndRoll(nullptr);  // a second start does not double the speed
    EXPECT_FLOAT_EQ(Parade::X(figures[0]), START_X + SPEED);
    p.g.h.Frames(1);
    EXPECT_FLOAT_EQ(Parade::X(figures[0]), START_X + 2 * SPEED);
    // Far longer than the line needs to reach its anchors (750 + 400 units at 10 a frame).
    int wraps = 0;
    float last = Parade::X(figures[1]);
    for (int i = 0; i < 300; ++i) {
        p.g.h.Frames(1);
        const float now = Parade::X(figures[1]);
        if (now < last) {
            ++wraps;
            // It re-enters at the tail: one step past the anchor, moved back by the line's length.
            EXPECT_NEAR(now, p.c->createPos + (last + SPEED), 1e-3f);
            EXPECT_EQ(figures[1]->transform().GetSiblingIndex(), 0) << "drawn behind the others";
        }
        last = now;
        EXPECT_LE(Parade::Anchored(figures[1]), 0);
        EXPECT_LE(Parade::Anchored(figures[0]), 0) << "the first figure never passes its anchor";
    }
    EXPECT_GT(Parade::Anchored(figures[0]), -SPEED) << "the first figure stands at its anchor";
    EXPECT_GE(wraps, 2) << "figure 2 keeps re-entering at the tail";
    ASSERT_NE(p.c->EndEnemy(), nullptr);
    EXPECT_FLOAT_EQ(Parade::X(p.c->EndEnemy()), START_X - ScrollEnemyController::END_ENEMY_OFFSET)
        << "the closing figure waits until the run-out";
}

TEST(EndingParade, RunOutStopsTheFiguresLeftBehindAndEndsWithTheClosingFigureAtItsAnchor) {
    Parade p(std::nullopt, 0.5f);
    p.c->StartEndRoll(nullptr);
    p.g.h.Frames(40);
    p.c->CompleteAtherAnime();
    p.g.h.Seconds(0.5);
    p.g.h.Frames(1);
    ASSERT_EQ(p.c->EndEnemy(), nullptr) << "the closing figure has been sent in";
    auto moving = p.Figures();
    ASSERT_FALSE(moving.empty());
    ScrollEnemy* closing = moving.back();
    EXPECT_LT(Parade::X(closing), START_X) << "the closing figure comes from behind the start";
    // Every figure created but no longer in the list stands still from now on.
    std::vector<std::pair<ScrollEnemy*, float>> leftBehind;
    for (int i = 0; i < p.c->transform().childCount(); ++i) {
        auto* f = p.c->transform().GetChild(i)->GetComponent<ScrollEnemy>();
        if (!f) continue;
        if (std::find(moving.begin(), moving.end(), f) == moving.end())
            leftBehind.emplace_back(f, Parade::X(f));
    }
    EXPECT_FALSE(leftBehind.empty()) << "the shipped line is longer than the start's 100-unit margin";
    for (const auto& [f, x] : leftBehind) EXPECT_LE(x, START_X - ScrollEnemyController::LEFT_BEHIND);

    ASSERT_TRUE(p.g.h.RunUntil([&] { return p.c->IsFinished(); }, 2000)) << "the line runs out on its own";
    for (ScrollEnemy* f : moving) {
        EXPECT_LE(Parade::Anchored(f), 0);
        EXPECT_GT(Parade::Anchored(f), -SPEED) << "a figure on the move ends at its anchor";
    }
    for (const auto& [f, x] : leftBehind)
        EXPECT_FLOAT_EQ(Parade::X(f), x) << "left behind: never moves again";

    // A second run-out only repeats the removal: no empty entry, the list as it was.
    const size_t before = p.c->EnemyList().size();
    p.c->CompleteAtherAnime();
    p.g.h.Seconds(1);
    EXPECT_EQ(p.c->EnemyList().size(), before);
    for (const auto& h : p.c->EnemyList()) EXPECT_NE(h.Get(), nullptr);
}

TEST(EndingParade, WithoutRowsOrAStartedMarchTheClosingFigureStillWalksInAlone) {
    Parade p(std::vector<ScrollEnemyEntity>{});
    EXPECT_TRUE(p.Figures().empty());
    ASSERT_NE(p.c->EndEnemy(), nullptr);
    ScrollEnemy* closing = p.c->EndEnemy();
    // The run-out is asked for before any march was started: it starts one, so the parade still ends.
    p.c->CompleteAtherAnime();
    ASSERT_TRUE(p.g.h.RunUntil([&] { return p.c->IsFinished(); }, 2000));
    ASSERT_EQ(p.Figures().size(), 1u);
    EXPECT_EQ(p.Figures()[0], closing);
    EXPECT_GT(Parade::Anchored(closing), -SPEED);
    EXPECT_LE(Parade::Anchored(closing), 0);
}

}  // namespace
