/*
 * Moves a figure with two tweens on the same game object: a quick bob in y that repeats without
 * end, and a single linear ride in x. The callback at the end of the ride is what stops the bob,
 * through the boss on the way in and through this component on the way out.
 */
#include "enemies/Boss4Animation.h"

#include "enemies/Boss4.h"
#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(Boss4Animation);

namespace {
eng::RectTransform* rectOf(eng::Component& c) { return c.gameObject().rectTransform(); }
}  // namespace

void Boss4Animation::updateAnimeX(float value) {
    if (auto* rt = rectOf(*this)) rt->anchoredPosition.x = value;
}

void Boss4Animation::updateAnimeY(float value) {
    if (auto* rt = rectOf(*this)) rt->anchoredPosition.y = value;
}

void Boss4Animation::completeAnime() { eng::Tween::Stop(&gameObject()); }

// A ride of 3 s spans 21 bob passes of 1/7 s, so y is usually not back at its start when the ride
// stops.
void Boss4Animation::ride(float y, float fromX, float toX, std::function<void()> done) {
    eng::Handle<Boss4Animation> self(this);
    eng::TweenArgs bob;
    bob.from = y;
    bob.to = y + BOB_HEIGHT;
    bob.time = BOB_TIME;
    bob.easetype = eng::EaseType::EaseOutCubic;
    bob.looptype = eng::LoopType::PingPong;
    bob.onUpdateAction = [self](float v) {
        if (Boss4Animation* a = self.Get()) a->updateAnimeY(v);
    };
    eng::Tween::ValueTo(&gameObject(), bob);
    eng::TweenArgs move;
    move.from = fromX;
    move.to = toX;
    move.time = RIDE_TIME;
    move.easetype = eng::EaseType::Linear;
    move.onUpdateAction = [self](float v) {
        if (Boss4Animation* a = self.Get()) a->updateAnimeX(v);
    };
    move.onCompleteAction = std::move(done);
    eng::Tween::ValueTo(&gameObject(), move);
}

void Boss4Animation::AnimationStart(Boss4& boss) {
    eng::Handle<Boss4> target(&boss);
    ride(0, rectOf(*this) ? rectOf(*this)->anchoredPosition.x : 0, 60, [target] {
        if (Boss4* b = target.Get()) b->completeAnime();
    });
}

void Boss4Animation::Reverce() {
    eng::RectTransform* rt = rectOf(*this);
    // Starts from wherever the figure stands, so it does not jump; from x = 60 it would ride to
    // 435.
    const eng::Vec2 at = rt ? rt->anchoredPosition : eng::Vec2{};
    eng::Handle<Boss4Animation> self(this);
    ride(at.y, at.x, at.x + 375, [self] {
        if (Boss4Animation* a = self.Get()) a->completeAnime();
    });
}
