/*
 * Produces wandering velocities in one of two modes fixed at construction. In straight mode Move
 * keeps straightDirection, redraws it when straightTimer completes a period and mirrors it at the
 * bounds. Otherwise each call draws a fresh direction. randomMove serves both and limits the
 * angles only when a body size and a node are stored.
 */
#include "enemies/move/MoveRandom.h"

#include "core/MyMath.h"
#include "engine/core/Random.h"

namespace {
constexpr float SECTION_OFFSET_Y = 150;
}

// An unset straightFlag is decided by a draw. An unset straightTime makes every leg draw its own
// length.
MoveRandom::MoveRandom(eng::Transform* parent, std::optional<eng::Vec2> bodySize,
                       std::optional<float> sceneSizeY, std::optional<bool> straightFlag,
                       std::optional<float> straightTime)
    : straightFlag(straightFlag ? *straightFlag : eng::Random::Range(0, 2) == 0),
      resetElapFlag(!straightTime) {
    pausableTimers.Add(straightTimer);
    // Leaving here means the body size and node are never stored, so the other mode draws from the
    // full circle.
    if (!this->straightFlag) return;
    // A straight time of 0 ms would turn at every call: a timer period is at least 1 ms (Timer), and a drawn
    // time of 0 is taken as 1 ms as well.
    straightTimer = straightTime ? Timer(*straightTime) : newRandomTimer();
    // Drawn before the bounds are stored below, so the first direction can be any; Move mirrors it
    // if it leads outwards.
    straightDirection = randomMove();
    if (bodySize && parent) {
        this->bodySize = bodySize;
        this->parent = eng::Handle<eng::Transform>(parent);
        this->sceneSizeY = sceneSizeY;
    }
}

Timer MoveRandom::newRandomTimer() {
    return Timer(static_cast<float>(std::max(1, eng::Random::Range(0, MAX_STRAIGHT_TIME))));
}

eng::Vec2 MoveRandom::randomMove() const {
    eng::Transform* node = parent.Get();
    float angle;
    if (!bodySize || !node) {
        angle = eng::Random::Range(0.0f, 360.0f);
    } else {
        eng::Vec3 p = node->localPosition();
        float w = bodySize->x, h = bodySize->y;
        // Each bit marks a side with room to go: 1 left, 2 right, 4 down, 8 up. Angles run from
        // straight up through left (90) and down (180) to right (270). With a body width of 100 at
        // x = 50, and room both ways vertically, the bits are 2 + 4 + 8 = 14, giving 180 to 360,
        // the right half.
        int bits = 0;
        if (p.x > w) bits |= 1;
        if (p.x < CANVAS_WIDTH - w) bits |= 2;
        // Without a section height both vertical bits are set. With height 1000 and a body height
        // of 100 the limits are 50 + 150 = 200 and 950 - 100 + 150 = 1000.
        if (!sceneSizeY || p.y > h * 0.5f + SECTION_OFFSET_Y) bits |= 4;
        if (!sceneSizeY || p.y < *sceneSizeY * 0.95f - h + SECTION_OFFSET_Y) bits |= 8;
        // A body too large for an axis can have room on neither side: width 400 at x = 380 is
        // neither above 400 nor below 350. The node then gets no direction and stands.
        if ((bits & 3) == 0 || (bits & 12) == 0) return {};
        switch (bits) {
            case 5:
                angle = eng::Random::Range(90.0f, 180.0f);
                break;
            case 6:
                angle = eng::Random::Range(180.0f, 270.0f);
                break;
            case 7:
                angle = eng::Random::Range(90.0f, 270.0f);
                break;
            case 9:
                angle = eng::Random::Range(0.0f, 90.0f);
                break;
            case 10:
                angle = eng::Random::Range(270.0f, 360.0f);
                break;
            case 11:
                // The upper half crosses the 0/360 seam, so one of its two quarters is chosen
                // first.
                angle = eng::Random::Range(0, 2) == 0 ? eng::Random::Range(270.0f, 360.0f)
                                                      : eng::Random::Range(0.0f, 90.0f);
                break;
            case 13:
                angle = eng::Random::Range(0.0f, 180.0f);
                break;
            case 14:
                angle = eng::Random::Range(180.0f, 360.0f);
                break;
            default:
                angle = eng::Random::Range(0.0f, 360.0f);
                break;
        }
    }
    return MyMath::AngleAndDistanceToPos(angle, 1).normalized();
}

eng::Vec2 MoveRandom::Move(float speed, eng::Transform*, std::optional<int>) {
    if (!straightFlag) return randomMove() * speed;
    if (straightTimer && straightTimer->ResetCount() >= 1) {
        straightDirection = randomMove();
        // A given straight time keeps its timer running; only drawn times are replaced for the
        // next leg.
        if (resetElapFlag) straightTimer = newRandomTimer();
    }
    eng::Transform* node = parent.Get();
    if (bodySize && node) {
        eng::Vec3 p = node->localPosition();
        float w = bodySize->x, h = bodySize->y;
        eng::Vec2 dir = straightDirection;
        // Mirrors only a direction that leads outwards. At x = 90 with width 100, -0.6 becomes
        // 0.6, and while the node is still outside at the next call it is left alone instead of
        // being flipped back.
        if ((p.x <= w && dir.x < 0) || (p.x >= CANVAS_WIDTH - w && dir.x > 0)) dir.x = -dir.x;
        if (sceneSizeY && ((p.y <= h * 0.5f + SECTION_OFFSET_Y && dir.y < 0) ||
                           (p.y >= *sceneSizeY * 0.95f - h + SECTION_OFFSET_Y && dir.y > 0)))
            dir.y = -dir.y;
        straightDirection = dir;
    }
    return straightDirection * speed;
}
