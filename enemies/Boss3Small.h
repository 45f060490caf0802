#pragma once
// A fragment of the slime boss: a small leaping enemy; each one killed takes 1/24 of the boss's maximum off
// the boss gauge. Called to a regathering it runs 500 ms to the point (untouchable) and hands itself to the
// new slime. The last fragment alive ends the stage.
#include <optional>

#include "enemies/Enemy.h"

class Guage;

class Boss3Small : public Enemy {
public:
    static constexpr float GATHERING_TIME = 500;

    Boss3Small() { pausableTimers.Add(gatheringTimer); }
    static void Fields(eng::Schema<Boss3Small>& s) { AddFields(s); }

    /// The registry calls the fragments to the regathering point.
    void gatheringTriigerAction(eng::Vec3 position);
    bool IsRunningToGather() const { return gatheringTimer.has_value(); }

protected:
    void initHpGuage() override;
    void setUpdateFlagAndActionList() override;
    void deadValue_Must() override;
    void deadValue_Action(int killedChara) override;
    void hpCheck(float damage, int attackChara) override;
    void beforeAwakeInit() override;
    int dropItemValue(std::optional<float> = std::nullopt) const override { return -1; }
    void attackValue() override;
    void OnRemoved() override;

private:
    void action_4_5_Gathering();
    void unsubscribe();

    std::optional<Timer> gatheringTimer;
    std::optional<eng::Vec3> gatheringPos;
    eng::Handle<Guage> bossHpGuage;
    int subscription = 0;
    bool gathered = false;
};
