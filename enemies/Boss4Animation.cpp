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

void Boss4Animation::AnimationStart(Boss4& boss) {
    eng::Handle<Boss4Animation> self(this);
    eng::TweenArgs bob;
    bob.from = 0;
    bob.to = BOB_HEIGHT;
    bob.time = BOB_TIME;
    bob.easetype = eng::EaseType::EaseOutCubic;
    bob.looptype = eng::LoopType::PingPong;
    bob.onUpdateAction = [self](float v) {
        if (Boss4Animation* a = self.Get()) a->updateAnimeY(v);
    };
    eng::Tween::ValueTo(&gameObject(), bob);
    eng::TweenArgs ride;
    ride.from = rectOf(*this) ? rectOf(*this)->anchoredPosition.x : 0;
    ride.to = 60;
    ride.time = RIDE_TIME;
    ride.easetype = eng::EaseType::Linear;
    ride.onUpdateAction = [self](float v) {
        if (Boss4Animation* a = self.Get()) a->updateAnimeX(v);
    };
    eng::Handle<Boss4> target(&boss);
    ride.onCompleteAction = [target] {
        if (Boss4* b = target.Get()) b->completeAnime();
    };
    eng::Tween::ValueTo(&gameObject(), ride);
}

void Boss4Animation::Reverce() {
    eng::RectTransform* rt = rectOf(*this);
    const eng::Vec2 at = rt ? rt->anchoredPosition : eng::Vec2{};
    eng::Handle<Boss4Animation> self(this);
    eng::TweenArgs bob;
    bob.from = at.y;
    bob.to = at.y + BOB_HEIGHT;
    bob.time = BOB_TIME;
    bob.easetype = eng::EaseType::EaseOutCubic;
    bob.looptype = eng::LoopType::PingPong;
    bob.onUpdateAction = [self](float v) {
        if (Boss4Animation* a = self.Get()) a->updateAnimeY(v);
    };
    eng::Tween::ValueTo(&gameObject(), bob);
    eng::TweenArgs ride;
    ride.from = at.x;
    ride.to = at.x + 375;
    ride.time = RIDE_TIME;
    ride.easetype = eng::EaseType::Linear;
    ride.onUpdateAction = [self](float v) {
        if (Boss4Animation* a = self.Get()) a->updateAnimeX(v);
    };
    ride.onCompleteAction = [self] {
        if (Boss4Animation* a = self.Get()) a->completeAnime();
    };
    eng::Tween::ValueTo(&gameObject(), ride);
}
