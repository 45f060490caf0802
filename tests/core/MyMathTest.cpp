/*
 * Pins the conventions of MyMath: angles in degrees with 0 pointing up and growing
 * counter-clockwise, keypad digits as directions, and numbers as text in bases up to 36. The angle
 * functions share one convention, so a key turned into an angle and back must give the same key.
 * Misuse either throws with a message or logs an error and still returns a value. The random draws
 * are seeded so that a failure can be repeated.
 */
#include "core/MyMath.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using eng::Vec2;
using eng::Vec3;

TEST(MyMath, GetRotateZCountsCounterClockwiseFromUp) {
    struct Case {
        Vec3 from, to;
        float angle;
    };
    // The results do not keep to 0 to 360: straight right is -90, while right and down is 225. Two
    // equal points give 0, and z is ignored, as the last case with a z of 7 shows.
    const Case cases[] = {
        {{0, 0}, {0, 1}, 0},    {{0, 0}, {-1, 0}, 90}, {{0, 0}, {0, -1}, 180},
        {{0, 0}, {1, 0}, -90},  {{0, 0}, {1, 1}, -45}, {{0, 0}, {-1, -1}, 135},
        {{0, 0}, {1, -1}, 225}, {{2, 3}, {2, 3}, 0},   {{5, 5}, {5, 9, 7}, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MyMath::GetRotateZ(c.from, c.to), c.angle, 1e-3) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(MyMath::GetRotateZByDirection(Vec3{-1, 0}), 90, 1e-3);
    // The second argument is a direction, not a target: (0, -2) is straight down, although the way
    // from (10, 10) to that point would slope.
    EXPECT_NEAR(MyMath::GetRotateZByDirection(Vec3{10, 10}, Vec3{0, -2}), 180, 1e-3);
}

TEST(MyMath, AngleAndDistanceToPosMovesAlongTheGameAngle) {
    // The expected values are offsets from the start, hence the + 1 below: 90 degrees and a
    // distance of 10 lead from (1, 1) to (-9, 1).
    const std::pair<float, Vec2> cases[] = {{0, {0, 10}}, {90, {-10, 0}}, {180, {0, -10}}, {270, {10, 0}}};
    for (auto [angle, expected] : cases) {
        Vec2 p = MyMath::AngleAndDistanceToPos(Vec2{1, 1}, angle, 10);
        EXPECT_NEAR(p.x, expected.x + 1, 1e-4) << angle;
        EXPECT_NEAR(p.y, expected.y + 1, 1e-4) << angle;
    }
}

TEST(MyMath, AngleToTenKeyBoundaries) {
    // A key owns 45 degrees centred on its direction, and a boundary belongs to the lower angle's
    // side: 22.5 is still 8, 22.6 is 7. Angles wrap round, so -90 counts as 270 and gives 6.
    const std::pair<float, int> cases[] = {
        {0, 8},   {22.5f, 8}, {22.6f, 7}, {67.5f, 7},  {90, 4},     {135, 1}, {180, 2}, {225, 3},
        {270, 6}, {-90, 6},   {315, 9},   {337.5f, 9}, {337.6f, 8}, {360, 8}, {720, 8}, {-45, 9},
    };
    for (auto [angle, key] : cases) EXPECT_EQ(MyMath::AngleToTenKey(angle), key) << angle;
    EXPECT_EQ(MyMath::AngleToTenKey(Vec2{0, 0}), 8);
    EXPECT_EQ(MyMath::AngleToTenKey(Vec2{-3, -3}), 1);
    EXPECT_EQ(MyMath::AngleToTenKey(Vec2{5, 0}), 6);
}

TEST(MyMath, TenkeyToAngleAndItsErrors) {
    const std::pair<int, float> cases[] = {{8, 0},   {7, 45},  {4, 90},  {1, 135},
                                           {2, 180}, {3, 225}, {6, 270}, {9, 315}};
    for (auto [key, angle] : cases) {
        EXPECT_EQ(MyMath::TenkeyToAngle(key), angle);
        EXPECT_EQ(MyMath::AngleToTenKey(angle), key);
    }
    for (int bad : {5, 10, 0, -1}) {
        try {
            MyMath::TenkeyToAngle(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "8方向以外の数字が渡されています。 tenKey : " + std::to_string(bad));
        }
    }
}

TEST(MyMath, PosisonToTenKeyLikeAKeypad) {
    struct Case {
        Vec2 pos;
        int key;
    };
    // Both sides are cut in thirds of 100 with y growing upwards. An x of 100 still belongs to the
    // first column, 101 to the second.
    const Case cases[] = {{{10, 10}, 1},   {{100, 10}, 1},  {{101, 10}, 2}, {{250, 10}, 3}, {{10, 150}, 4},
                          {{150, 150}, 5}, {{290, 299}, 9}, {{0, 300}, 7},  {{200, 200}, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(MyMath::PosisonToTenKey(c.pos, Vec2{300, 300}), c.key) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(MyMath::PosisonToTenKey(Vec2{-50, 40}, -60, 0, 0, 60),
              4);  // a boundary belongs to the lower third
    EXPECT_EQ(MyMath::PosisonToTenKey(Vec2{-50, 41}, -60, 0, 0, 60), 7);
}

TEST(MyMath, AnglesBetweenDirections) {
    EXPECT_FLOAT_EQ(MyMath::TwoAngleToInterval(0, 350), 10);
    EXPECT_FLOAT_EQ(MyMath::TwoAngleToInterval(-90, 90), 180);
    EXPECT_FLOAT_EQ(MyMath::TwoAngleToInterval(45, 100), 55);
    // The first point is the vertex. With the second one as the vertex the result would be 45.
    EXPECT_NEAR(MyMath::ThreePosToAngle({0, 0}, {1, 0}, {0, 1}), 90, 1e-4);
    EXPECT_NEAR(MyMath::ThreePosToAngle({1, 1}, {2, 2}, {0, 0}), 180, 1e-4);

    EXPECT_TRUE(MyMath::IsBelowInterval(0, 350, 30));
    EXPECT_FALSE(MyMath::IsBelowInterval(0, 300, 30));
    EXPECT_TRUE(MyMath::IsBelowInterval(Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 0.1f}, 10));
    int errors = eng::Log::ErrorCount();
    EXPECT_TRUE(MyMath::IsBelowInterval(0, 180, 200));  // logs: an interval of 180 or more always holds
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 1);
}

TEST(MyMath, CorrectionAngleBringsAnglesIntoZeroTo360) {
    // Both ends of the range occur: 720 comes down to 360, and -360 goes up to 0. At 1e30 a float
    // is too coarse for a step of 360 to change it, so that case checks the range alone.
    const std::pair<float, float> cases[] = {{-30, 330}, {370, 10}, {720, 360},    {360, 360},
                                             {0, 0},     {-360, 0}, {1e30f, 1e30f}};
    for (auto [in, out] : cases) {
        float r = MyMath::CorrectionAngle(in);
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 360);
        if (in != 1e30f) {
            EXPECT_NEAR(r, out, 1e-3) << in;
        }
    }
}

TEST(MyMath, VectorProductsAndQuotients) {
    EXPECT_EQ(MyMath::MultiplyVector(Vec3{1, 2, 3}, Vec3{2, 3, 4}), (Vec3{2, 6, 12}));
    EXPECT_EQ(MyMath::DivisionVector(Vec3{2, 6, 12}, Vec3{2, 3, 4}), (Vec3{1, 2, 3}));
    EXPECT_EQ(MyMath::MultiplyVector(std::vector<Vec3>{{1, 2, 3}, {2, 2, 2}}), (Vec3{2, 4, 6}));
    // The division starts from one, not from the first vector: x is 1 / 2 / 2 = 0.25 and y is 1 /
    // 4 / 1 = 0.25.
    EXPECT_EQ(MyMath::DivisionVector(std::vector<Vec3>{{2, 4, 1}, {2, 1, 1}}), (Vec3{0.25f, 0.25f, 1}));
    int errors = eng::Log::ErrorCount();
    EXPECT_EQ(MyMath::MultiplyVector(std::vector<Vec3>{}), Vec3{});
    EXPECT_EQ(MyMath::DivisionVector(std::vector<Vec3>{}), Vec3{});
    EXPECT_EQ(eng::Log::ErrorCount(), errors + 2);
}

TEST(MyMath, RandomPositionsStayInTheirRanges) {
    eng::Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        float d = MyMath::InsideCirclePos(20, 50).magnitude();
        EXPECT_GE(d, 20 - 1e-3f);
        EXPECT_LE(d, 50 + 1e-3f);
        // The length stays 10 while x stays at 0 or more, so a point outside the bounds is drawn
        // again; pushing it inside would take it off the circle.
        Vec2 p = MyMath::GetClampRandomPos(Vec2{0, 0}, 10, 0, 100, -100, 100);
        EXPECT_NEAR(p.magnitude(), 10, 1e-3);
        EXPECT_GE(p.x, 0);
    }
}

TEST(MyMath, ClampRandomPosGivesUpOnBoundsTheCircleNeverReaches) {
    // The game's loop would draw forever here; the draw is capped and the last point clamped.
    eng::Random::Seed(3);
    Vec2 p = MyMath::GetClampRandomPos(Vec2{0, 0}, 10, 50, 60, 50, 60);
    EXPECT_GE(p.x, 50);
    EXPECT_LE(p.x, 60);
    EXPECT_GE(p.y, 50);
    EXPECT_LE(p.y, 60);
}

TEST(MyMath, ConvertToStrInEveryBase) {
    struct Case {
        int64_t value;
        int base;
        std::string text;
    };
    // Bases 2 and 16 write the 64-bit two's complement, so -1 has no sign there, while base 10
    // keeps the sign. Base 16 gives small letters, bases 11 and 36 give capitals.
    const Case cases[] = {
        {5, 2, "101"},
        {0, 2, "0"},
        {255, 16, "ff"},
        {8, 8, "10"},
        {-1, 2, std::string(64, '1')},
        {-1, 16, "ffffffffffffffff"},
        {35, 36, "Z"},
        {36, 36, "10"},
        {0, 3, "0"},
        {5, 3, "12"},
        {-42, 10, "-42"},
        {123456789, 10, "123456789"},
        {10, 11, "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyMath::ConvertToStr(c.value, c.base), c.text) << c.value << " base " << c.base;
}

TEST(MyMath, ConvertToLongInEveryBase) {
    struct Case {
        const char* text;
        int base;
        int64_t value;
    };
    const Case cases[] = {
        {"101", 2, 5}, {"ff", 16, 255},  {"FF", 16, 255}, {"0x1f", 16, 31}, {"ffffffffffffffff", 16, -1},
        {"17", 8, 15}, {"-42", 10, -42}, {"Z", 36, 35},   {"10", 36, 36},   {"12", 3, 5},
        {"", 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MyMath::ConvertToLong(c.text, c.base), c.value) << c.text << " base " << c.base;
}

TEST(MyMath, BaseConversionErrorsCarryTheGamesMessages) {
    auto message = [](auto f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { MyMath::ConvertToStr(5, 37); }),
              "現状対応可能なのは36進数までです。37進数は変換できません。");
    EXPECT_EQ(message([] { MyMath::ConvertToStr(5, 1); }), "1進数は変換できません。");
    EXPECT_EQ(message([] { MyMath::ConvertToLong("1", 0); }), "0進数は変換できません。");
    // The digit in these messages counts from the right, starting at 1. In the overflow case the
    // leading 1 is digit 16 and stands for 36 to the power 15, about 2.2e23, while int64_t ends
    // near 9.2e18.
    EXPECT_EQ(message([] { MyMath::ConvertToLong("z", 36); }),
              "非対応の文字が含まれています。value : z, decimalNumber : 36, digit : 1");
    EXPECT_EQ(message([] { MyMath::ConvertToLong("13", 3); }),
              "3進数ですが3が使われています。value : 13, digit : 1");
    EXPECT_EQ(message([] { MyMath::ConvertToLong("1000000000000000", 36); }),
              "long.MaxValueを超えました。value : 1000000000000000, digit : 16");
    EXPECT_NE(message([] { MyMath::ConvertToLong("12", 2); }), "no error");
    EXPECT_NE(message([] { MyMath::ConvertToLong("1x", 10); }), "no error");
}

}  // namespace
