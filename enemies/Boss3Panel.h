#pragma once
// The panel over the boss gauge of area 3: when the gauge first shows, its images flash (alpha from 1 to To
// and back, Time seconds a pass) for 2 x MaxPingPongCount half-cycles, and the completion action runs at
// the end of the CompleteAnimeCount + 1-th half-cycle. Set up by the play controller (InitBossHpGuage).
#include <functional>
#include <vector>

#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Boss3Panel : public eng::Component {
public:
    std::vector<eng::Handle<eng::Image>> TargetAnimeList;
    int MaxPingPongCount = 3;
    int CompleteAnimeCount = 9;
    float Time = 0.3f;
    float To = 0.5f;

    static void Fields(eng::Schema<Boss3Panel>& s) {
        s("TargetAnimeList", &Boss3Panel::TargetAnimeList);
        s("MaxPingPongCount", &Boss3Panel::MaxPingPongCount);
        s("CompleteAnimeCount", &Boss3Panel::CompleteAnimeCount);
        s("Time", &Boss3Panel::Time);
        s("To", &Boss3Panel::To);
    }

    /// Shows the panel and starts the flashing; completeAction runs once at its end.
    void Init(std::function<void()> completeAction);
    /// A step of the flash.
    void updateAnime(float value);
    /// The end of a half-cycle.
    void completeAnime();
    int PingPongCount() const { return pingPongCount; }

private:
    int pingPongCount = 0;
    std::function<void()> completeAction;
};
