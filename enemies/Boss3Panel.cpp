/*
 * Flashes a list of images with a ping-pong tween, holds them still for a while, and then runs a
 * one-time action. One counter, raised at the end of each half-cycle, first freezes the flash and
 * later ends the tween.
 */
#include "enemies/Boss3Panel.h"

#include "engine/tween/Tween.h"

ENG_REGISTER_COMPONENT(Boss3Panel);

void Boss3Panel::Init(std::function<void()> action) {
    completeAction = std::move(action);
    pingPongCount = 0;
    gameObject().SetActive(true);
    eng::TweenArgs args;
    args.from = 1;
    args.to = To;
    args.time = Time;
    args.looptype = eng::LoopType::PingPong;
    args.easetype = eng::EaseType::EaseInOutQuart;
    eng::Handle<Boss3Panel> self(this);
    args.onUpdateAction = [self](float v) {
        if (Boss3Panel* p = self.Get()) p->updateAnime(v);
    };
    args.onCompleteAction = [self] {
        if (Boss3Panel* p = self.Get()) p->completeAnime();
    };
    eng::Tween::ValueTo(&gameObject(), args);
}

void Boss3Panel::updateAnime(float value) {
    if (pingPongCount >= 2 * MaxPingPongCount) return;
    for (auto& h : TargetAnimeList)
        if (eng::Image* i = h.Get()) i->color = {1, 1, 1, value};
}

void Boss3Panel::completeAnime() {
    // With the defaults the alpha freezes after 6 half-cycles and this branch is reached at the
    // tenth, so the images hold for 4 x 0.3 = 1.2 s.
    if (pingPongCount >= CompleteAnimeCount) {
        eng::Tween::Stop(&gameObject());
        if (auto action = std::move(completeAction)) action();
        completeAction = nullptr;
        return;
    }
    ++pingPongCount;
}
