#pragma once
// The last boss (area 7). It starts at half size and standing. At six hit-point thresholds it lights the
// statues of its stage, which turn into the earlier bosses; below a quarter of its hit points a barrier takes
// every hit until each statue has summoned and no other enemy lives. Between summonings it fires volleys of
// 1 to 7 frames in fans 30 degrees apart. When at most one other opponent (living or still to be summoned) is
// left it grows to its full size in 1 s and chases the player to its new music. It dies after a farewell
// speech into a black hole; its defeat is photographed every time and its death ends the stage.
#include <string>
#include <vector>

#include "enemies/Boss.h"

class Boss7 : public Boss {
public:
    enum class summonStatus { still = 0, summon = 1, summoned = 2 };

    /// Template path of one volley frame (its thrown item on the descendant tagged "Script").
    std::string FrameTemplate;
    eng::Handle<eng::Transform> ShotFramePos;
    /// The barrier effect (state "BarrierBoss7").
    eng::Handle<eng::Animator> Barrier;
    float FrameSpeed = 300;
    float shotFrameCoolTime = 7500;
    float shotFrameInterval = 750;
    /// Summon thresholds, % of the maximum hit points; threshold i calls the statue of number i + 1.
    std::vector<float> conditionsSummon{87.5f, 75, 62.5f, 50, 37.5f, 25};
    /// The speech balloon (states "Default", "Effect").
    eng::Handle<eng::Animator> serifAnime;
    /// The black hole's background (states "Start", "End").
    eng::Handle<eng::Animator> blackHoleBackGround;

    static constexpr float FRAME_DAMAGE = 30;
    static constexpr float FRAME_LIFETIME = 3000;
    static constexpr float FAN_STEP = 30;
    static constexpr int VOLLEY_LAST = 7;
    static constexpr float SUMMONING_TICK = 30;
    static constexpr int SUMMON_STEPS = 100;
    static constexpr int SERIF_STEPS = 50;
    static constexpr int SUMMONING_END_STEPS = 120;
    static constexpr int LIGHT_DOWN_STEPS = 100;
    /// The black hole's "_AnimeTime" runs from 0 to this.
    static constexpr float BLACK_HOLE_ANIME_END = -75;

    Boss7() {
        pausableTimers.Add(shotFrameCoolTimeTimer, summoningTimer, lightDownTimer);
        radioTimers.Add(shotFrameTimer);
    }
    static void Fields(eng::Schema<Boss7>& s) {
        AddFields(s);
        s("FrameTemplate", &Boss7::FrameTemplate);
        s("ShotFramePos", &Boss7::ShotFramePos);
        s("Barrier", &Boss7::Barrier);
        s("FrameSpeed", &Boss7::FrameSpeed);
        s("shotFrameCoolTime", &Boss7::shotFrameCoolTime);
        s("shotFrameInterval", &Boss7::shotFrameInterval);
        s("conditionsSummon", &Boss7::conditionsSummon);
        s("serifAnime", &Boss7::serifAnime);
        s("blackHoleBackGround", &Boss7::blackHoleBackGround);
    }

    // ---- the rules ----
    struct HitCut {
        bool barrier = false;  ///< the barrier takes the hit: no damage at all
        float damage = 0;      ///< what the hit takes
    };
    /// A hit of damage at hp of maxHp with the last threshold at last %: while shielded (a statue still to
    /// summon or another enemy alive) at or below last % the barrier takes it, and a hit that would pass
    /// below last % leaves exactly last %.
    static HitCut CutHit(float hp, float maxHp, float damage, float last, bool shielded);
    /// Marks still thresholds as due, in order, while they are at or above the new hit-point share (%).
    /// Whether any was marked.
    static bool MarkThresholds(const std::vector<float>& conditions, std::vector<summonStatus>& flags,
                               float percent);
    /// Whether shot n (1..7) of a volley sequence fires: every one when the boss is alone, else the odd ones.
    static bool VolleyShoots(int n, bool othersPresent) { return !othersPresent || n % 2 == 1; }
    /// The angles of a volley of count frames around aim (degrees counter-clockwise from up), 30 apart.
    static std::vector<float> FanAngles(float aim, int count);

    const std::vector<summonStatus>& SummonFlag() const { return summonFlag; }
    bool WaitSummonFlag() const { return waitSummonFlag; }
    bool IsSummoning() const { return summoningTimer.has_value(); }
    bool IsLightingDown() const { return lightDownTimer.has_value(); }
    /// Frames fired since the boss was made.
    int FramesFired() const { return framesFired; }
    /// Fires one volley of count frames (the shots of a sequence call it).
    void shotFrame(int count);

protected:
    void initHpGuage() override;
    void setUpdateFlagAndActionList() override;
    void setUpdateFlagAndActionListLast() override;
    void deadValue_Must() override;
    void deadValue_Action(int killedChara) override;
    void hpCheck(float damage, int attackChara) override;
    int updateValue() override;
    eng::Routine playStartAnime() override;
    void initStartTimer() override;
    void beforeAwakeInit() override;
    void attackValue() override;
    void action_995_StartHpHerf() override;
    void changeHerfImage() override;
    void action_Priority_ChangeImageMotion() override;
    eng::Routine deadBossAnime(bool stopBgmFlag) override;
    void deadBossAnimeValue() override;
    bool IsCaptha() const override { return true; }
    bool isPlainDeath() const override { return false; }

private:
    eng::Vec3 startScale() const;
    bool othersPresent() const;
    bool allSummoned() const;
    void action_8_CheckSummon();
    void action_Priority_Summoning();
    void action_9_CheckFrame();
    void action_Priority_ShotFrame();
    void lightDownStep();
    void checkSecondForm();
    void complateDeadAnime();

    std::vector<summonStatus> summonFlag;
    std::optional<Timer> summoningTimer;
    bool isSerif = false;
    std::optional<Timer> lightDownTimer;
    std::optional<Timer> shotFrameCoolTimeTimer;
    std::optional<Timer> shotFrameTimer;
    bool waitSummonFlag = false;
    float beforeShotFrameAngleBase = 0;
    bool missingStatueLogged = false;
    int framesFired = 0;
};
