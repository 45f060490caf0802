#pragma once
// A fire across the way. Tapped while the player holds an extinguisher (a key item) it is put out: play
// stops while the spray runs and the flame shrinks and sinks, then play resumes and the fire is gone,
// freeing the follower trapped behind it when the row names one. Without one the player is told so.
#include <functional>
#include <optional>

#include "engine/render/Canvas.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "gimmicks/PauseGimmick.h"

class ObstacleFire : public PauseGimmick {
public:
    inline static const std::string STRONG_FIRE_TEXT = "火の勢いが強くて進めない…";
    static constexpr float EXTINCTION_TIME = 1.5f;

    std::function<void()> restartAction;
    bool executeFlag = false;
    eng::Vec3 baseScale{1, 1, 1};
    std::optional<int> rescueZadovaSeequanceNo;
    eng::Handle<eng::RectTransform> flame;
    eng::Handle<eng::Canvas> canvas;

    void Init(IStage& controller, std::function<void()> restart, int floor, std::optional<int> rescueNo);
    void SwitchValue() override;
    void Update() override;
    /// The spray is running and the flame shrinking.
    bool IsExtinguishing() const { return extinguishing; }

    static void Fields(eng::Schema<ObstacleFire>& s) {
        AddFields(s);
        s("flame", &ObstacleFire::flame);
        s("canvas", &ObstacleFire::canvas);
    }

protected:
    virtual void afterExtinction();
    virtual void OnFrame() {}
    void OnGamePause(bool pause) override;

private:
    bool extinguishing = false;
    float elapsed = 0;
};
