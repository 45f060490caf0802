#pragma once
// A hidden pit: it shows itself at its first contact and traps whoever falls in for EffectMilliSeconds
// (the player through PitfallsAction, an enemy or a follower through their own).
#include <functional>

#include "engine//render/Image.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Pitfalls : public eng::Component {
public:
    eng::Handle<eng::Image> hideImage;
    eng::Handle<eng::Image> PitfallsImage;
    int EffectMilliSeconds = 1500;
    /// The player's trap (set by the factory to the player's PitfallsAction).
    std::function<void(int)> PitfallsAction;
    bool changeImageFlag = false;

    void OnTriggerEnter2D(eng::Collider2D& other) override;
    static void Fields(eng::Schema<Pitfalls>& s) {
        s("hideImage", &Pitfalls::hideImage);
        s("PitfallsImage", &Pitfalls::PitfallsImage);
        s("EffectMilliSeconds", &Pitfalls::EffectMilliSeconds);
    }
};
