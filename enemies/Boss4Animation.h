#pragma once
// The riding figure of the area-4 boss's entrance: it bobs up and down while it rides in from the right over
// 3 s (then tells the boss), and rides off the same way.
#include <functional>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Boss4;

class Boss4Animation : public eng::Component {
public:
    static constexpr float BOB_HEIGHT = 140;
    static constexpr float BOB_TIME = 1.0f / 7.0f;
    static constexpr float RIDE_TIME = 3;

    static void Fields(eng::Schema<Boss4Animation>&) {}

    /// Rides in to x = 60; the boss's completeAnime runs at the end.
    void AnimationStart(Boss4& boss);
    /// Rides off 375 to the right.
    void Reverce();
    void updateAnimeX(float value);
    void updateAnimeY(float value);
    void completeAnime();

private:
    /// Bobs from y up by BOB_HEIGHT and back while it rides from fromX to toX; done at the end of the ride.
    void ride(float y, float fromX, float toX, std::function<void()> done);
};
