/*
 * Converts between positions, angles in degrees and keypad directions, draws random points, and
 * writes and reads integers in various bases. GetRotateZ, AngleAndDistanceToPos and the keypad
 * functions share one convention: 0 points up and angles grow counter-clockwise, so 90 is left.
 * Angle comparisons and AngleToTenKey first pass their input through CorrectionAngle. In the
 * number conversions, bases 2, 8 and 16 use the 64-bit two's complement pattern, and the remaining
 * bases apart from 10 are built from the powers floatPower returns.
 */
#include "core/MyMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "core/GameFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

constexpr float kRad2DegGame = 57.29578f;
// 2 to the 63rd, one more than the largest int64_t and exact in a double, so a strict less-than
// decides whether a power fits.
constexpr double kTwoPow63 = 9223372036854775808.0;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

bool isStandardBase(int n) { return n == 2 || n == 8 || n == 16; }

// N^k in single precision, truncated; nullopt when it does not fit a signed 64-bit integer.
std::optional<int64_t> floatPower(int n, int k) {
    float p = std::pow(static_cast<float>(n), static_cast<float>(k));
    // The comparison is negated so that infinity is refused as well; casting a value out of range
    // to int64_t would be undefined.
    if (!(static_cast<double>(p) < kTwoPow63)) return std::nullopt;
    return static_cast<int64_t>(p);
}

std::string twosComplement(uint64_t bits, int base) {
    // Without this case the loop would produce an empty string for 0.
    if (bits == 0) return "0";
    static const char* kDigits = "0123456789abcdef";
    std::string s;
    while (bits != 0) {
        s.insert(s.begin(), kDigits[bits % static_cast<uint64_t>(base)]);
        bits /= static_cast<uint64_t>(base);
    }
    return s;
}

char digitChar(int64_t d) {
    if (d >= 0 && d <= 9) return static_cast<char>('0' + d);
    if (d >= 10 && d <= 35) return static_cast<char>('A' + (d - 10));
    return '?';
}

std::string customBase(int64_t value, int n) {
    if (value < 0) {
        // Left open by the game: write the magnitude with a sign.
        if (value == std::numeric_limits<int64_t>::min()) fail(Format("{0}進数は変換できません。", n));
        // The minimum value is refused first because its magnitude has no int64_t form and
        // negating it would overflow.
        std::string s = "-";
        s += customBase(-value, n);
        return s;
    }
    std::string s;
    // Digit k from the right is (value mod n^k) / n^(k-1). For 35 in base 3 the digits come out as
    // 2, 2, 0, 1 and give "1022". The test stands at the end so that 0 still yields one digit.
    for (int k = 1;; ++k) {
        std::optional<int64_t> pk = floatPower(n, k);
        std::optional<int64_t> pk1 = floatPower(n, k - 1);
        int64_t rest = (pk && *pk > 0) ? value % *pk : value;
        int64_t digit = (pk1 && *pk1 > 0) ? rest / *pk1 : 0;
        s.insert(s.begin(), digitChar(digit));
        std::optional<int64_t> next = floatPower(n, k);  // N^(k'-1) for the next k' = k + 1
        // A power that does not fit is larger than any value, so it ends the loop as well.
        if (!next || *next > value) break;
    }
    return s;
}

int64_t standardParse(const std::string& text, int base) {
    std::string_view v = text;
    bool negative = false;
    if (base == 10 && !v.empty() && (v[0] == '-' || v[0] == '+')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    // The prefix is optional. "0x" alone leaves nothing to read and fails as a format error.
    if (base == 16 && v.size() >= 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v.remove_prefix(2);
    if (v.empty()) fail("入力文字列の形式が正しくありません。value : " + text);
    uint64_t acc = 0;
    for (char c : v) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            d = 99;
        // The 99 given to other characters exceeds every base used here, so this one test catches
        // both them and digits too large for the base, such as 8 in octal.
        if (d >= base) fail("入力文字列の形式が正しくありません。value : " + text);
        // Tested before multiplying, since unsigned arithmetic would wrap without a sign of it.
        if (acc >
            (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
            fail("値が大きすぎます。value : " + text);
        acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    if (base == 10) {
        if (!negative && acc > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            fail("値が大きすぎます。value : " + text);
        // The negative side reaches one further than the positive. Negating in unsigned arithmetic
        // below lets the magnitude 2^63 become the minimum value without signed overflow.
        if (negative && acc > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1)
            fail("値が大きすぎます。value : " + text);
        return negative ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
    }
    return static_cast<int64_t>(acc);  // two's complement for the binary bases
}

}  // namespace

float MyMath::GetRotateZ(eng::Vec3 startPos, eng::Vec3 endPos) {
    // Equal points have no direction; without this exit 0 / 0 would give NaN. The z coordinates
    // are ignored throughout.
    if (startPos.x == endPos.x && startPos.y == endPos.y) return 0.0f;
    float dx = endPos.x - startPos.x;
    float dy = endPos.y - startPos.y;
    // dy == 0 gives an infinite quotient and so +-90.
    float a = -std::atan(dx / dy) * kRad2DegGame;
    // atan covers only -90 to 90, the upper half, so downward directions get half a turn. For (-1,
    // -1) the quotient is 1, a is -45 and the result 135, down-left. Results run from -90 to 270,
    // not 0 to 360.
    if (dy < 0) a += 180.0f;
    return a;
}

float MyMath::GetRotateZByDirection(eng::Vec3 direction) { return GetRotateZ(eng::Vec3{}, direction); }

float MyMath::GetRotateZByDirection(eng::Vec3 startPos, eng::Vec3 direction) {
    return GetRotateZ(startPos, startPos + direction);
}

eng::Vec2 MyMath::AngleAndDistanceToPos(eng::Vec2 startPos, float angle, float distance) {
    // Adding 90 moves from the convention where 0 is up to that of cos and sin, where 0 is right:
    // angle 0 at distance 5 lands 5 above startPos.
    float r = (angle + 90.0f) * eng::kDeg2Rad;
    return {startPos.x + distance * std::cos(r), startPos.y + distance * std::sin(r)};
}

eng::Vec2 MyMath::AngleAndDistanceToPos(float angle, float distance) {
    return AngleAndDistanceToPos(eng::Vec2{}, angle, distance);
}

int MyMath::AngleToTenKey(float angle) {
    float a = CorrectionAngle(angle);
    // Each direction owns 45 degrees around its centre, with the upper edge included: exactly 22.5
    // is still 8, anything just above is 7. Direction 8 straddles the wrap, so it takes what is
    // left at both ends, including 360.
    if (a > 22.5f && a <= 67.5f) return 7;
    if (a > 67.5f && a <= 112.5f) return 4;
    if (a > 112.5f && a <= 157.5f) return 1;
    if (a > 157.5f && a <= 202.5f) return 2;
    if (a > 202.5f && a <= 247.5f) return 3;
    if (a > 247.5f && a <= 292.5f) return 6;
    if (a > 292.5f && a <= 337.5f) return 9;
    return 8;
}

int MyMath::AngleToTenKey(eng::Vec2 direction) {
    return AngleToTenKey(GetRotateZ(eng::Vec3{}, eng::Vec3(direction.normalized())));
}

float MyMath::TenkeyToAngle(int tenKey) {
    switch (tenKey) {
        case 8:
            return 0.0f;
        case 7:
            return 45.0f;
        case 4:
            return 90.0f;
        case 1:
            return 135.0f;
        case 2:
            return 180.0f;
        case 3:
            return 225.0f;
        case 6:
            return 270.0f;
        case 9:
            return 315.0f;
        default:
            fail(Format("8方向以外の数字が渡されています。 tenKey : {0}", tenKey));
    }
}

int MyMath::PosisonToTenKey(eng::Vec2 pos, float minX, float maxX, float minY, float maxY) {
    // Splits a side into three cells. A border belongs to the lower cell, and positions outside
    // the area fall into the nearest edge cell.
    auto third = [](float offset, float size) {
        return offset <= size / 3.0f ? 0 : offset <= size * 2.0f / 3.0f ? 1 : 2;
    };
    // The bottom row holds 1 to 3, so y must grow upward. In a 90 x 90 area, (70, 10) gives column
    // 3 and row 0, so 3. The centre gives 5, which TenkeyToAngle refuses.
    int column = third(pos.x - minX, maxX - minX) + 1;
    int row = third(pos.y - minY, maxY - minY) * 3;
    return column + row;
}

int MyMath::PosisonToTenKey(eng::Vec2 pos, eng::Vec2 sizeDelta) {
    return PosisonToTenKey(pos, 0.0f, sizeDelta.x, 0.0f, sizeDelta.y);
}

float MyMath::TwoAngleToInterval(float angle1, float angle2) {
    float d = std::fabs(CorrectionAngle(angle1) - CorrectionAngle(angle2));
    // Takes the shorter way round: 350 and 10 differ by 340, which becomes 20. The result lies in
    // 0 to 180, and 0 and 360 count as equal.
    return d > 180.0f ? 360.0f - d : d;
}

float MyMath::ThreePosToAngle(eng::Vec2 cPos, eng::Vec2 sPos, eng::Vec2 tPos) {
    // These angles start from the x axis rather than from up, which does not matter because only
    // their difference is used.
    float a = std::atan2(sPos.y - cPos.y, sPos.x - cPos.x) * eng::kRad2Deg;
    float b = std::atan2(tPos.y - cPos.y, tPos.x - cPos.x) * eng::kRad2Deg;
    return TwoAngleToInterval(a, b);
}

bool MyMath::IsBelowInterval(float angle1, float angle2, float intervalAngle) {
    // The interval wraps too: 370 becomes 10, while -30 becomes 330 and takes the branch that
    // returns true. The comparison below includes the limit itself.
    float interval = CorrectionAngle(intervalAngle);
    if (interval >= 180.0f) {
        eng::LogError("インターバールが180度を超えていて必ずtrueを返します");
        return true;
    }
    return interval >= TwoAngleToInterval(angle1, angle2);
}

bool MyMath::IsBelowInterval(eng::Vec2 cPos, eng::Vec2 sPos, eng::Vec2 tPos, float intervalAngle) {
    float interval = CorrectionAngle(intervalAngle);
    if (interval >= 180.0f) {
        eng::LogError("インターバールが180度を超えていて必ずtrueを返します");
        return true;
    }
    return interval >= ThreePosToAngle(cPos, sPos, tPos);
}

float MyMath::CorrectionAngle(float angle) {
    // fmod of an infinity would give NaN, so values that are not finite become 0.
    if (!std::isfinite(angle)) return 0.0f;
    // The same as adding or subtracting 360 one step at a time, without looping over huge values.
    if (angle > 360.0f) {
        angle = std::fmod(angle, 360.0f);
        // Both ends of 0 to 360 are kept as they are, and larger multiples end at 360: 720 gives
        // 360, 370 gives 10 and -30 gives 330.
        if (angle == 0.0f) angle = 360.0f;
    } else if (angle < 0.0f) {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        if (angle > 360.0f) angle = 360.0f;
    }
    return angle;
}

eng::Vec3 MyMath::MultiplyVector(eng::Vec3 a, eng::Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// There is no check for zero: a zero component in b gives infinity or NaN on that axis.
eng::Vec3 MyMath::DivisionVector(eng::Vec3 a, eng::Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

eng::Vec3 MyMath::MultiplyVector(const std::vector<eng::Vec3>& values) {
    if (values.empty()) {
        eng::LogError("MultiplyVector : 値に要素なし");
        return {};
    }
    eng::Vec3 r{1, 1, 1};
    for (const auto& v : values) r = MultiplyVector(r, v);
    return r;
}

eng::Vec3 MyMath::DivisionVector(const std::vector<eng::Vec3>& values) {
    if (values.empty()) {
        eng::LogError("MultiplyVector : 値に要素なし");
        return {};
    }
    // Division starts from 1, so the first element is a divisor too: x values 2 and 4 give 1 / 2 /
    // 4 = 0.125.
    eng::Vec3 r{1, 1, 1};
    for (const auto& v : values) r = DivisionVector(r, v);
    return r;
}

eng::Vec2 MyMath::InsideCirclePos(float minDistance, float radius) {
    float angle = eng::Random::Range(0.0f, 360.0f);
    // The distance is drawn evenly, not the area, so points lie denser towards the inner edge.
    float distance = eng::Random::Range(minDistance, radius);
    return AngleAndDistanceToPos(angle, distance);
}

eng::Vec2 MyMath::InsideCirclePos(float radius) { return InsideCirclePos(0.0f, radius); }

eng::Vec2 MyMath::GetClampRandomPos(eng::Vec2 startPos, float distance, float minX, float maxX, float minY,
                                    float maxY) {
    eng::Vec2 p = startPos;
    // The number of draws is bounded because the circle may not meet the rectangle at all.
    for (int i = 0; i < CLAMP_RANDOM_POS_TRIES; ++i) {
        p = AngleAndDistanceToPos(startPos, eng::Random::Range(0.0f, 360.0f), distance);
        if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY) return p;
    }
    eng::LogWarning("GetClampRandomPos: no point at distance ", distance, " from (", startPos.x, ", ",
                    startPos.y, ") lies inside x ", minX, "..", maxX, ", y ", minY, "..", maxY,
                    "; the last draw is clamped");
    // std::clamp needs its limits in order, hence the min and max for swapped bounds. The clamped
    // point may no longer be at the requested distance.
    return {std::clamp(p.x, std::min(minX, maxX), std::max(minX, maxX)),
            std::clamp(p.y, std::min(minY, maxY), std::max(minY, maxY))};
}

std::string MyMath::ConvertToStr(int64_t value, int decimalNumber) {
    const int n = decimalNumber;
    if (n > 36) fail(Format("現状対応可能なのは{0}進数までです。{1}進数は変換できません。", 36, n));
    // Base 1 must not reach customBase: its powers stay at 1, so the loop would never end for a
    // positive value.
    if (n <= 1) fail(Format("{0}進数は変換できません。", n));
    // Negative values carry no sign here: -1 in base 16 gives sixteen times "f". The other bases
    // write a minus.
    if (isStandardBase(n)) return twosComplement(static_cast<uint64_t>(value), n);
    if (n == 10) return std::to_string(value);
    return customBase(value, n);
}

int64_t MyMath::ConvertToLong(const std::string& value, int decimalNumber) {
    const int n = decimalNumber;
    if (n == 0 || n == 1) fail(Format("{0}進数は変換できません。", n));
    if (isStandardBase(n) || n == 10) return standardParse(value, n);
    int64_t sum = 0;
    int k = 0;
    // Reads from the last character, with k counting positions from 1, so each digit weighs
    // n^(k-1): "1022" in base 3 is 2 + 6 + 0 + 27 = 35. An empty string gives 0 here, while
    // standardParse rejects it.
    for (auto it = value.rbegin(); it != value.rend(); ++it) {
        ++k;
        char c = *it;
        int digit;
        // Skipping zeros before the power is computed lets any number of leading zeros pass
        // without an overflow error.
        if (c == '0') continue;
        if (c >= '1' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'Z')
            digit = c - 'A' + 10;
        else
            fail(Format("非対応の文字が含まれています。value : {0}, decimalNumber : {1}, digit : {2}", value,
                        n, k));
        if (digit >= n)
            fail(Format("{0}進数ですが{1}が使われています。value : {2}, digit : {3}", n, std::string(1, c),
                        value, k));
        std::optional<int64_t> p = floatPower(n, k - 1);
        if (!p) fail(Format("long.MaxValueを超えました。value : {0}, digit : {1}", value, k));
        int64_t add;
        // The product and the sum are checked separately; fail does not return, so a wrapped sum
        // is never used.
        if (__builtin_mul_overflow(static_cast<int64_t>(digit), *p, &add) ||
            __builtin_add_overflow(sum, add, &sum))
            fail(Format("long.MaxValueを超えました。value : {0}, digit : {1}", value, k));
    }
    return sum;
}
