#pragma once
// Background enemy figures that bob up and down out of step: each bobs maxCount steps of shakeInterval ms
// (its anchor y 0.525 on odd steps, 0.5 on even ones), rests stopInterval ms, and again. They do not stop
// for the game's pause.
#include <vector>

#include "core/Timer.h"
#include "engine/render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BgZombies : public eng::Component {
public:
    inline static const std::string ImagePathFormat = "Sprites/S5/Enemys/Enemy_";

    std::vector<eng::Handle<eng::Image>> imageList;
    std::vector<Timer> timerList;
    int64_t maxCount = 4;
    float stopInterval = 2000;
    float shakeInterval = 150;

    /// Each figure shows one of the enemy images at random; an empty list is reported and the figures
    /// stay hidden.
    void Init(const std::vector<int>& imageIdList);
    void Update() override;

    static void Fields(eng::Schema<BgZombies>& s) {
        s("imageList", &BgZombies::imageList);
        s("maxCount", &BgZombies::maxCount);
        s("stopInterval", &BgZombies::stopInterval);
        s("shakeInterval", &BgZombies::shakeInterval);
    }
};
