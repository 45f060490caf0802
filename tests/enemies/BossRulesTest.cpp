// The bosses' shared rules as tables: the picture of a direction, the half-hit-point crossing, the shake, the
// stage clamp, the defeat picture's square, the growths, the slime's hit cut, regathering bonus and split.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/MyMath.h"
#include "enemies/Boss.h"
#include "enemies/Boss1.h"
#include "enemies/Boss3Big.h"
#include "enemies/Boss4.h"

namespace {

TEST(BossRules, DirectionAngleToPictureKey) {
    const struct {
        float angle;
        int key;
    } cases[] = {
        {180, 2},
        {112.5f, 2},
        {-112.5f, 2},
        {-150, 2},  // down, the boundaries included
        {-90, 4},
        {-22.5f, 4},  // left; -22.5 is still left
        {0, 8},
        {22.5f, 8},  // up; 22.5 is still up
        {90, 6},
        {60, 6},  // right (the left one mirrored unless the kind has its own)
        {std::numeric_limits<float>::quiet_NaN(), 2},  // no direction: down
    };
    for (const auto& c : cases) EXPECT_EQ(Boss::DirectionKey(c.angle), c.key) << c.angle;
}

TEST(BossRules, HalfHitPointCrossingAndShakeStrength) {
    const float max = 1000;
    const struct {
        float before, after;
        bool crosses;
    } hits[] = {
        {600, 100, true},   // 60 % to 10 %
        {600, 0, false},    // to 0: it dies instead
        {400, 300, false},  // already below half
        {500, 499, true},   // from exactly half
        {600, 500, false},  // to exactly half: not below
    };
    for (const auto& h : hits)
        EXPECT_EQ(Boss::CrossesHalf(h.before, h.after, max), h.crosses) << h.before << "->" << h.after;
    const struct {
        float hp, passed, expected;
    } shakes[] = {{200, 1, 4}, {100, 1, 4}, {500, 1, 2}, {201, 1, 2}, {501, 1, 1}, {900, 3, 3}};
    for (const auto& s : shakes)
        EXPECT_FLOAT_EQ(Boss::ShakeMagnification(s.hp, max, s.passed), s.expected) << s.hp;
}

TEST(BossRules, StageClampCountsTheSectionsFromY150) {
    const float W = 750, S = 1034, w = 60, h = 100;
    EXPECT_EQ(Boss::ClampedPos({w / 2, 500}, W, S, w, h), std::optional(eng::Vec2(w, 500)));
    EXPECT_EQ(Boss::ClampedPos({W, 500}, W, S, w, h), std::optional(eng::Vec2(W - w, 500)));
    EXPECT_EQ(Boss::ClampedPos({300, 100}, W, S, w, h), std::optional(eng::Vec2(300, 150)));
    EXPECT_EQ(Boss::ClampedPos({300, 500}, W, S, w, h), std::nullopt) << "inside: not touched";
    // The top lies 150 above the section height: a boss just below it stays where it is.
    EXPECT_EQ(Boss::ClampedPos({300, S + 150 - h - 1}, W, S, w, h), std::nullopt);
    EXPECT_EQ(Boss::ClampedPos({300, S + 150}, W, S, w, h), std::optional(eng::Vec2(300, S + 150 - h)));
}

TEST(BossRules, DefeatPictureSquare) {
    const struct {
        eng::Vec2 B, Bs, P, Ps;
        float Sw, Sh;
        eng::Rect rect;
    } cases[] = {
        // boss above the player: one square around both, as high as the two
        {{375, 600}, {1, 1}, {375, 300}, {1, 1}, 750, 1334, {75, 300, 600, 600}},
        // too far apart to share a picture: the boss alone, pushed inside the screen at the top
        {{375, 1200}, {1, 1}, {375, 100}, {1, 1}, 750, 1334, {125, 834, 500, 500}},
        // a big boss: its own size wins over 500
        {{375, 400}, {2, 2}, {375, 400}, {1, 1}, 750, 1334, {75, 400, 600, 600}},
        // a half-size screen: everything scales by its width
        {{375, 600}, {1, 1}, {375, 300}, {1, 1}, 375, 667, {0, 112.5f, 375, 375}},
    };
    for (const auto& c : cases) {
        eng::Rect r = Boss::CaptchaRect(c.B, c.Bs, c.P, c.Ps, c.Sw, c.Sh);
        EXPECT_FLOAT_EQ(r.x, c.rect.x) << c.B.x << "," << c.B.y;
        EXPECT_FLOAT_EQ(r.y, c.rect.y) << c.B.x << "," << c.B.y;
        EXPECT_FLOAT_EQ(r.width, c.rect.width);
        EXPECT_FLOAT_EQ(r.height, c.rect.height);
    }
}

TEST(BossRules, GrowthsEndAtFullSize) {
    EXPECT_FLOAT_EQ(Boss1::GrowthScale(2, 0), 1);
    EXPECT_FLOAT_EQ(Boss1::GrowthScale(2, 500), 1.5f);
    EXPECT_FLOAT_EQ(Boss1::GrowthScale(2, 1000), 2);
    EXPECT_FLOAT_EQ(Boss1::GrowthScale(2, 1400), 2) << "a late frame does not overshoot";
    EXPECT_FLOAT_EQ(Boss4::GrowthScale(1.0f / 3, 1, 0), 1.0f / 3);
    EXPECT_FLOAT_EQ(Boss4::GrowthScale(1.0f / 3, 1, 2500), 1);
}

TEST(BossRules, SlimeHitCutAndRegatheringBonus) {
    const float M = 1000;
    const struct {
        float hp, damage;
        bool changeImage;
        float left;
    } cuts[] = {
        {550, 300, false, 499},  // 30 % at 55 %: ends at half - 1
        {500, 1, false, 499},    // 1 point at exactly half: the same
        {700, 100, false, 600},  // stays above half: the whole hit
        {400, 300, true, 100},   // the hurt pictures in use: the whole hit
    };
    for (const auto& c : cuts)
        EXPECT_FLOAT_EQ(c.hp - Boss3Big::CutDamage(c.hp, M, c.damage, c.changeImage), c.left)
            << c.hp << " - " << c.damage;

    const struct {
        int c32, c33, c34;
        bool noHitRed;
        bool full;
        float add;
    } bonuses[] = {
        {0, 0, 3, false, true, 1},      // only red came back
        {2, 1, 4, true, true, 1},       // four red, all unhurt, with others
        {2, 1, 0, true, false, 0.05f},  // blue the most
        {2, 2, 0, true, false, 0.25f},  // blue and yellow level: yellow's
        {1, 3, 3, false, false, 0.5f},  // red level with the most of the others
        {2, 1, 4, false, false, 0.5f},  // four red, one of them hurt
    };
    for (const auto& b : bonuses) {
        Boss3Big::Bonus r = Boss3Big::RegatherBonus(b.c32, b.c33, b.c34, b.noHitRed);
        EXPECT_EQ(r.full, b.full) << b.c32 << "/" << b.c33 << "/" << b.c34;
        if (!b.full) {
            EXPECT_FLOAT_EQ(r.add, b.add) << b.c32 << "/" << b.c33 << "/" << b.c34;
        }
    }
}

TEST(BossRules, SplitGeometry) {
    const float W = 750, S = 1034;
    const eng::Vec2 C{W / 2, S / 2 + 150};
    // The player in the middle ninth: the three colours 120 degrees apart at D from the centre.
    const float D = std::min(W, S) * 0.8f * 0.5f - Boss3Big::MAX_SCATTERED;
    auto mid = Boss3Big::BasePoints(5, W, S, 30);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(eng::Vec2::Distance(mid[c], C), D, 0.01f);
        eng::Vec2 expected = MyMath::AngleAndDistanceToPos(C, 30 + 120.0f * c, D);
        EXPECT_NEAR(mid[c].x, expected.x, 0.01f);
        EXPECT_NEAR(mid[c].y, expected.y, 0.01f);
    }
    // The player bottom left (ninth 1): every colour lies toward the top right, red the farthest.
    const float Dtall = std::max(W, S) * 0.8f * 0.5f - Boss3Big::MAX_SCATTERED;
    auto corner = Boss3Big::BasePoints(1, W, S, 0);
    EXPECT_NEAR(eng::Vec2::Distance(corner[0], C), 25, 0.01f);
    EXPECT_NEAR(eng::Vec2::Distance(corner[1], C), Dtall * 0.5f - 25, 0.01f);
    EXPECT_NEAR(eng::Vec2::Distance(corner[2], C), Dtall - 25, 0.01f);
    for (const eng::Vec2& p : corner) {
        EXPECT_GE(p.x, C.x - 0.01f) << "away from the player";
        EXPECT_GE(p.y, C.y - 0.01f) << "away from the player";
    }
}

}  // namespace
