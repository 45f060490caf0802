#pragma once
// The summoned boss of area 4: a gimmick of the stage brings it out when tapped. Its long entrance (a
// figure rides in bobbing, the camera zooms 3 s, a flash, the figure rides off, a reveal) restores the
// stage music; then it fires a pair of homing shots every shotInterval ms and grows from a third of its
// size to the full size at half hit points. In area 7 it is a summon in its half-hit-point form.
#include <string>

#include "enemies/Boss.h"

class Boss4 : public Boss {
public:
    float shotInterval = 4000;
    /// Template path of the homing shot.
    std::string shotTemplate;
    eng::Handle<eng::Transform> shotPos;
    float shotSpeed = 300;
    eng::Handle<eng::RectTransform> startAnimation1;
    eng::Handle<eng::GameObject> startAnimation2;
    eng::Handle<eng::Animator> startAnime3;
    static constexpr float START_ANIME_TIME = 3;
    /// Straight flight of a shot before it bends toward the player, ms.
    static constexpr float SHOT_HOLD_TIME = 2000;
    static constexpr float SHOT_DAMAGE = 40;

    std::optional<Timer> shotTimer;

    /// The pair of shots keeps its rhythm across a pause.
    Boss4() { pausableTimers.Add(shotTimer); }
    static void Fields(eng::Schema<Boss4>& s) {
        AddFields(s);
        s("shotInterval", &Boss4::shotInterval);
        s("shotTemplate", &Boss4::shotTemplate);
        s("shotPos", &Boss4::shotPos);
        s("shotSpeed", &Boss4::shotSpeed);
        s("startAnimation1", &Boss4::startAnimation1);
        s("startAnimation2", &Boss4::startAnimation2);
        s("startAnime3", &Boss4::startAnime3);
    }

    /// The figure of the entrance has arrived.
    void completeAnime();
    /// One homing shot at direction degrees (counter-clockwise from up).
    EnemyThrowItem* shotValue(float direction);
    /// The size c ms into the growth: from a third to the full size in 1 s.
    static float GrowthScale(float startScale, float fullScale, float c) {
        return startScale + (fullScale - startScale) * std::min(c, 1000.0f) / 1000.0f;
    }
    int StartAnimeState() const { return startAnimeState; }

protected:
    void setUpdateFlagAndActionList() override;
    eng::Routine playStartAnime() override;
    void initStartTimer() override;
    void beforeAwakeInit() override;
    void action_995_StartHpHerf() override;
    void action_Priority_ChangeImageMotion() override;
    void bossAnimeAction() override;
    void zoomAnime() override {}

private:
    eng::Vec3 startScale() const;
    int startAnimeState = 0;
};
