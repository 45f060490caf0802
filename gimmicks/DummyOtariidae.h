#pragma once
// A decoy that looks worth tapping: a tap makes it angry ("Ikari"), holds the player, then hurts and throws
// back the player with a message; it can be tapped again once the message closes. The player's body
// collider, switched off for the throw-back, comes back on when the throw-back ends.
#include <optional>

#include "core/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "gimmicks/Gimmick.h"

class IStage;

class DummyOtariidae : public Gimmick {
public:
    inline static const std::string ImagePath = "Sprites/S5/Gimmick/DummyOtariidae/";
    inline static const std::string AngryText = "違ったようだ...\n怒られてしまった...";
    static constexpr float DAMAGE = 10;

    eng::Handle<eng::Image> image;
    eng::Handle<eng::Animator> animator;
    float force = 600;
    float time = 300;
    eng::Handle<IStage> gameController;
    bool isExecute = false;

    void Init(IStage& controller, int floor, int imageId);
    void SwitchValue() override;
    /// The end of the anger animation (its event).
    void EndAnime();
    void Update() override;

    static void Fields(eng::Schema<DummyOtariidae>& s) {
        AddFields(s);
        s("image", &DummyOtariidae::image);
        s("animator", &DummyOtariidae::animator);
        s("force", &DummyOtariidae::force);
        s("time", &DummyOtariidae::time);
        s.Method("EndAnime", &DummyOtariidae::EndAnime);
    }

private:
    void setColliders(bool on);
    /// Runs until the throw-back ends, then gives the player's body collider back.
    std::optional<Timer> throwBackTimer;
    bool waitingAnime = false;
};
