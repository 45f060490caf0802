#pragma once
// Shared math of the game. Angles are degrees, 0 points up the screen (+y) and grow counter-clockwise
// (90 left, 180 down, 270 right). Ten-key directions are numbered like a numeric keypad: 8 up, 2 down,
// 4 left, 6 right, 7 / 9 / 1 / 3 the diagonals; 5 and anything outside 1..9 is not a direction.
// Errors are std::runtime_error carrying the game's message.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class MyMath {
public:
    MyMath() = delete;

    /// Digits above 9 in base-N text.
    enum class DecimalNumber {
        A = 10,
        B,
        C,
        D,
        E,
        F,
        G,
        H,
        I,
        J,
        K,
        L,
        M,
        N,
        O,
        P,
        Q,
        R,
        S,
        T,
        U,
        V,
        W,
        X,
        Y,
        Z,
    };

    /// Angle of the direction from start to end in the x-y plane: up 0, left 90, down 180, right -90;
    /// 0 when both points share x and y. Results lie in -90 .. 270.
    static float GetRotateZ(eng::Vec3 startPos, eng::Vec3 endPos);
    static float GetRotateZByDirection(eng::Vec3 direction);
    static float GetRotateZByDirection(eng::Vec3 startPos, eng::Vec3 direction);

    static eng::Vec2 AngleAndDistanceToPos(eng::Vec2 startPos, float angle, float distance);
    static eng::Vec2 AngleAndDistanceToPos(float angle, float distance);

    static int AngleToTenKey(float angle);
    /// The ten-key direction of a vector; the zero vector gives 8.
    static int AngleToTenKey(eng::Vec2 direction);
    /// Throws for 5 and values outside 1..9.
    static float TenkeyToAngle(int tenKey);
    /// The ninth of the rectangle the position lies in, numbered like the keypad (bottom row 1..3).
    static int PosisonToTenKey(eng::Vec2 pos, float minX, float maxX, float minY, float maxY);
    static int PosisonToTenKey(eng::Vec2 pos, eng::Vec2 sizeDelta);

    /// Shortest absolute difference of two angles, 0..180.
    static float TwoAngleToInterval(float angle1, float angle2);
    /// Angle at cPos between the directions to sPos and to tPos.
    static float ThreePosToAngle(eng::Vec2 cPos, eng::Vec2 sPos, eng::Vec2 tPos);
    /// Whether the two angles differ by at most intervalAngle; an interval of 180 or more logs and is true.
    static bool IsBelowInterval(float angle1, float angle2, float intervalAngle);
    static bool IsBelowInterval(eng::Vec2 cPos, eng::Vec2 sPos, eng::Vec2 tPos, float intervalAngle);
    /// Adds or subtracts 360 until 0 <= angle <= 360.
    static float CorrectionAngle(float angle);

    static eng::Vec3 MultiplyVector(eng::Vec3 value1, eng::Vec3 value2);
    static eng::Vec3 DivisionVector(eng::Vec3 value1, eng::Vec3 value2);
    /// Componentwise product of all entries, from (1, 1, 1); an empty list logs and gives the zero vector.
    static eng::Vec3 MultiplyVector(const std::vector<eng::Vec3>& values);
    /// (1, 1, 1) divided componentwise by each entry in turn; an empty list logs and gives the zero vector.
    static eng::Vec3 DivisionVector(const std::vector<eng::Vec3>& values);

    /// A random point around the origin at a distance in [minDistance, radius].
    static eng::Vec2 InsideCirclePos(float minDistance, float radius);
    static eng::Vec2 InsideCirclePos(float radius);
    /// A random point at the given distance from startPos that lies inside the bounds (bounds included).
    /// Gives up after CLAMP_RANDOM_POS_TRIES draws (bounds the circle never reaches) and then returns the
    /// last draw moved into the bounds, with a warning.
    static eng::Vec2 GetClampRandomPos(eng::Vec2 startPos, float distance, float minX, float maxX, float minY,
                                       float maxY);
    static constexpr int CLAMP_RANDOM_POS_TRIES = 1000;

    /// value written in base decimalNumber (2..36); bases 2, 8 and 16 write negatives in two's complement.
    static std::string ConvertToStr(int64_t value, int decimalNumber);
    /// The text read in base decimalNumber; throws the game's messages on bad text.
    static int64_t ConvertToLong(const std::string& value, int decimalNumber);
};
