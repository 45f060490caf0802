#pragma once
// The whiteout boss of area 5. A white overlay over the play grows slowly while the player stays near it and
// fades while the player keeps away; every third hit on it sends out a ring of light whose touch, like every
// hit of its shots, flashes the screen white (a 100 ms rise, a hold, a fast and then a slow decay). While the
// screen is at least 60 % white the player's automatic attack is off. It fires a cross of four slow shots
// every 4 s, an aimed fast shot at a player who kept out of six rings in a row, and sheds drifting motes. It
// has no half-hit-point change. In area 7 it is one of the last boss's summons.
#include <string>
#include <vector>

#include "enemies/BlindnessTrigger.h"
#include "enemies/Boss.h"
#include "enemies/DriftParticle.h"

class Boss5 : public Boss {
public:
    enum class AlwaysBlindnessStatus { Regenerate = 0, Small = 1, Big = 2 };

    eng::Handle<BlindnessTrigger> _BlindnessTrigger;
    std::string AlwaysBlindnessTemplate;
    std::string DriftParticleTemplate;
    std::vector<std::string> LeftShotImageTemplateList;
    std::vector<std::string> RightShotImageTemplateList;
    eng::Handle<eng::Transform> ShotPos;
    float shotParticleInterval = 2000;

    static constexpr float alwaysBlindnessMax = 0.5f;
    static constexpr float spikeCount = 20;
    /// The overlay never covers the play completely.
    static constexpr float MAX_ALPHA = 0.95f;
    /// From this whiteness on the automatic attack is off.
    static constexpr float STOP_AUTO_ALPHA = 0.6f;
    static constexpr float SHOT_DAMAGE = 30;
    static constexpr float ANGER_SHOT_DAMAGE = 60;
    static constexpr int ANGER_AFTER = 5;

    Boss5() {
        pausableTimers.Add(alwaysBlindnessTimer, shotParticleTimer, driftParticleTimer, triggerLastTimer,
                           spikeTimer, swoopTimer, gentleTimer);
    }
    static void Fields(eng::Schema<Boss5>& s) {
        AddFields(s);
        s("_BlindnessTrigger", &Boss5::_BlindnessTrigger);
        s("AlwaysBlindnessTemplate", &Boss5::AlwaysBlindnessTemplate);
        s("DriftParticleTemplate", &Boss5::DriftParticleTemplate);
        s("LeftShotImageTemplateList", &Boss5::LeftShotImageTemplateList);
        s("RightShotImageTemplateList", &Boss5::RightShotImageTemplateList);
        s("ShotPos", &Boss5::ShotPos);
        s("shotParticleInterval", &Boss5::shotParticleInterval);
    }

    // ---- the rules ----
    /// The player's distance class at d (canvas units, unscaled): Big below 150, Small below 250.
    static AlwaysBlindnessStatus DistanceClass(float d);
    /// The slow whiteness after k whole seconds in a class: +0.03 / s very near, +0.01 / s near (to 0.5),
    /// -0.02 / s far (to 0).
    static float SlowWhiteness(float base, AlwaysBlindnessStatus status, int64_t k);
    /// The flash whiteness after one more flash: +0.8 below 0.8, else up to 1.
    static float FlashAfter(float trigger);

    /// A flash of white: the ring's touch or a shot's hit.
    void displayBlindnessAction();
    float OverlayAlpha() const;
    float BaseWhiteness() const { return alwaysBlindnessBaseA; }
    float FlashWhiteness() const { return alwaysBlindnessTriggerA; }
    AlwaysBlindnessStatus NowStatus() const { return NowAlwaysBlindnessStatus; }
    int AngerCount() const { return angerCount; }
    int HitState() const { return hitState; }
    int AngerShots() const { return angerShots; }
    int CrossShots() const { return crossShots; }
    /// The hold of the running flash, ms (none when no flash holds).
    std::optional<float> HoldMs() const;
    bool IsRising() const { return spikeTimer.has_value(); }
    bool IsHolding() const { return triggerLastTimer.has_value(); }
    bool IsDecaying() const { return swoopTimer.has_value() || gentleTimer.has_value(); }
    size_t DriftCount() const { return driftParticleList.size(); }
    /// Sets the slow whiteness (a test's or a tool's start state); the overlay is redrawn.
    void SetBaseWhiteness(float value);

protected:
    void OnFrame() override;
    void deadValue_Must() override;
    void hpCheck(float damage, int attackChara) override;
    void pauseValue() override;
    void pauseRestart() override;
    void initStartTimer() override;
    void beforeAwakeInit() override;
    void attackValue() override;
    bool func_995_StartHpHerf() override { return false; }

private:
    void createAlwaysBlindness();
    void alwaysBlindnessClear(float time);
    void hitShot(float baseDamage, eng::Vec3 position);
    void angerShot();
    void crossShot();
    void createDriftParticle();
    void stepWhiteness();
    void redraw();
    void setOverlayAlpha(float alpha);
    EnemyThrowItem* shotFrom(const std::vector<std::string>& list, int index);
    /// Starts a seed shot from `from` at angle degrees (counter-clockwise from up), speed canvas units a
    /// second; its touch hits the player for damage and flashes the screen.
    void launchShot(EnemyThrowItem& item, float damage, float destroyTime, float speed, float angle,
                    eng::Vec3 from);

    eng::Handle<eng::Image> alwaysBlindness;
    std::optional<Timer> alwaysBlindnessTimer;
    std::optional<Timer> shotParticleTimer;
    std::optional<Timer> driftParticleTimer;
    std::vector<eng::Handle<DriftParticle>> driftParticleList;
    AlwaysBlindnessStatus NowAlwaysBlindnessStatus = AlwaysBlindnessStatus::Regenerate;
    float alwaysBlindnessBaseA = 0;
    float alwaysBlindnessTriggerA = 0;
    std::optional<Timer> triggerLastTimer;
    std::optional<Timer> spikeTimer;
    std::optional<Timer> swoopTimer;
    std::optional<Timer> gentleTimer;
    float alwaysBlindnessSpikeStart = 0;
    bool alwaysBlindnessClearFlag = false;
    int hitState = 0;
    int angerCount = 0;
    int angerShots = 0;
    int crossShots = 0;
};
