#pragma once
// The warping boss of area 6: a weapon's hit that comes while its dodge is ready is not taken; the boss
// squeezes out of sight and comes back at a free point of the stage (200 ms, untouchable meanwhile), and the
// dodge is ready again 2.5 s later. Every 7.5 s it throws a frame at the player, every fifth one big. It has
// no half-hit-point change. In area 7 it is one of the last boss's summons.
#include <functional>
#include <optional>
#include <string>

#include "enemies/Boss.h"

class Boss6 : public Boss {
public:
    /// Template path of the frame shot (its thrown item on the descendant tagged "Script").
    std::string FrameTemplate;
    eng::Handle<eng::Transform> ShotFramePos;
    float FrameSpeed = 300;
    /// Shortest time between two dodges, ms.
    float avoidInterval = 2500;
    /// Time between two frames, ms.
    float shotFrameInterval = 7500;

    static constexpr float WARP_TICK = 2;
    static constexpr int WARP_STEPS = 100;
    static constexpr float FRAME_LIFETIME = 3000;
    /// Draws of a warp target before the boss gives up and stays where it is.
    static constexpr int MAX_WARP_TRIES = 30;

    Boss6() { pausableTimers.Add(avoidIntervalTimer, warpTimer, shotFrameIntervalTimer); }
    static void Fields(eng::Schema<Boss6>& s) {
        AddFields(s);
        s("FrameTemplate", &Boss6::FrameTemplate);
        s("ShotFramePos", &Boss6::ShotFramePos);
        s("FrameSpeed", &Boss6::FrameSpeed);
        s("avoidInterval", &Boss6::avoidInterval);
        s("shotFrameInterval", &Boss6::shotFrameInterval);
    }

    // ---- the rules ----
    struct Frame {
        float scale;
        float damage;
    };
    /// The next frame after bigFrameCount normal ones (updated): every fifth is big (1.5 times, 60 damage).
    static Frame NextFrame(int& bigFrameCount);
    /// The first drawn point that is not blocked, within maxTries draws; the fallback when none is.
    static eng::Vec3 FindFreePoint(const std::function<eng::Vec3()>& draw,
                                   const std::function<bool(eng::Vec3)>& blocked, eng::Vec3 fallback,
                                   int maxTries);

    void HitTriggerAction(eng::GameObject& obj) override;
    bool IsWarping() const { return warpTimer.has_value(); }
    const std::optional<eng::Vec3>& WarpPos() const { return warpPos; }
    int BigFrameCount() const { return bigFrameCount; }
    /// A free point for the warp (stage-local), or the boss's own spot when none is found.
    eng::Vec3 nextWarpPos();
    /// Whether a body-sized box at a stage-local point overlaps a first-floor wall or the player.
    bool IsWarpBlocked(eng::Vec3 local) const;

protected:
    void setUpdateFlagAndActionList() override;
    void initStartTimer() override;
    void beforeAwakeInit() override;
    bool func_995_StartHpHerf() override { return false; }

private:
    void warp(bool endFlag);
    void action_1_5_Warp();
    void action_8_ShotFrame();
    bool busy() const;

    std::optional<Timer> avoidIntervalTimer;
    std::optional<Timer> warpTimer;
    std::optional<Timer> shotFrameIntervalTimer;
    eng::Vec3 defaultScale{1, 1, 1};
    std::optional<eng::Vec3> warpPos;
    int bigFrameCount = 0;
};
