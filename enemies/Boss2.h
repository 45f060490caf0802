#pragma once
// The throwing boss of area 2: every ThrowingAttackInterval ms it stops, aims at the player for
// ThrowingAttackWait ms, throws a damage shot or a push shot (even odds) and stands ThrowingAttackAfterWait
// ms. It has no half-hit-point change, and says a last line before its death presentation.
#include <string>

#include "enemies/Boss.h"

class EnemyThrowItem;

class Boss2 : public Boss {
public:
    float ThrowingAttackInterval = 10000;
    float ThrowingAttackWait = 750;
    float ThrowingAttackAfterWait = 500;
    int ThrowItemDamage = 35;
    float ThrowItemSpeed = 400;
    float ThrowItemSpeedDamage = 450;
    /// Template paths of the two shots (the push shot's child 1 carries a Boss2ExtrudedShot).
    std::string ShotTemplateDamage;
    std::string ShotTemplateExtruded;
    eng::Handle<eng::RectTransform> ShotPosRect;
    eng::Handle<eng::Animator> deadSerif;

    std::optional<Timer> throwingAttackIntervalTimer;
    std::optional<Timer> throwingAttackWaitTimer;
    std::optional<Timer> throwingAttackAfterWaitTimer;

    Boss2() {
        pausableTimers.Add(throwingAttackIntervalTimer, throwingAttackAfterWaitTimer);
        radioTimers.Add(throwingAttackWaitTimer);
    }
    static void Fields(eng::Schema<Boss2>& s) {
        AddFields(s);
        s("ThrowingAttackInterval", &Boss2::ThrowingAttackInterval);
        s("ThrowingAttackWait", &Boss2::ThrowingAttackWait);
        s("ThrowingAttackAfterWait", &Boss2::ThrowingAttackAfterWait);
        s("ThrowItemDamage", &Boss2::ThrowItemDamage);
        s("ThrowItemSpeed", &Boss2::ThrowItemSpeed);
        s("ThrowItemSpeedDamage", &Boss2::ThrowItemSpeedDamage);
        s("ShotTemplateDamage", &Boss2::ShotTemplateDamage);
        s("ShotTemplateExtruded", &Boss2::ShotTemplateExtruded);
        s("ShotPosRect", &Boss2::ShotPosRect);
        s("deadSerif", &Boss2::deadSerif);
    }

    /// Throws a shot now: the damage shot when damage is set, else the push shot (null when it cannot).
    EnemyThrowItem* Throw(bool damage);
    /// Whether the throwing picture is mirrored to face a player dx to its right.
    static bool FacesRight(float dx) { return dx > 0; }

protected:
    void setUpdateFlagAndActionList() override;
    void pauseValue() override;
    void pauseRestart() override;
    eng::Routine playStartAnime() override;
    void initStartTimer() override;
    void beforeAwakeInit() override;
    void attackValue() override;
    void changeImage() override;
    bool func_995_StartHpHerf() override { return false; }
    /// The player's step-area flag, set for the fight, is given back at the boss's death.
    void deadValue_Must() override;
    eng::Routine deadBossAnime(bool stopBgmFlag) override;

private:
    void action_8_StartThrowingAttack();
    void action_Priority_WaitThrowingAttack();
    void action_Priority_AfterWaitThrowingAttack();
    /// The player's body area lies to the right of the boss.
    float playerDx() const;
};
