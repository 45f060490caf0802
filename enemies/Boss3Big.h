#pragma once
// The slime boss of area 3: its size follows its hit points; a hit that takes it below half is cut so that
// it ends at half - 1, and it splits into 12 fragments of three colours (pop keys 32, 33, 34) that fight as
// small enemies. When the boss gauge has fallen below a quarter the survivors run together and merge into a
// new slime (pop key 35), which gets hit points back by the colours that came. Its entrance is a merge of
// flying pieces. In area 7 it is a summon and keeps its hit points in the registry.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "enemies/Boss.h"
#include "engine/render/ParticleSystem.h"

class Boss3Big : public Boss {
public:
    static constexpr int SmallCount = 12;
    static constexpr float MAX_SCATTERED = 125;
    float DivisionInterval = 10000;
    float DivisionWait = 750;
    /// Template path of the picture of a flying fragment at the split.
    std::string ChildAnimeImageTemplate;
    /// Played when a regathering completes (its colour tells the bonus).
    eng::Handle<eng::ParticleSystem> GatheringParticle;

    Boss3Big() { pausableTimers.Add(finishGatharingTimer); }
    static void Fields(eng::Schema<Boss3Big>& s) {
        AddFields(s);
        s("ChildAnimeImageTemplate", &Boss3Big::ChildAnimeImageTemplate);
        s("GatheringParticle", &Boss3Big::GatheringParticle);
    }

    /// Per arriving fragment of a regathering (the first call starts it).
    void Gathering(int addEnemyImageId, float bossHp, bool noHitFlag);
    float scaleProportionalHp() const;
    bool IsGathering() const { return startGatharingFlag; }
    int CreatedChildCount() const { return createdChildCount; }
    const std::array<int, 3>& AddEnemyIdList() const { return addEnemyIdList; }

    // ---- the rules ----
    /// The damage a hit really does: while the half-hit-point pictures are not in use, a hit that would
    /// leave it below half is cut so that it ends at half - 1.
    static float CutDamage(float hp, float maxHp, float damage, bool changeImageFlag);
    struct Bonus {
        bool full = false;
        float add = 0;  ///< fraction of the maximum added (when not full)
        eng::Color color;
    };
    /// What a regathering gives for the counts of keys 32, 33, 34 that came back.
    static Bonus RegatherBonus(int c32, int c33, int c34, bool noHitToRed);
    /// The base points of the three colours (index = colour) of a split with the player in ninth t, in a
    /// stage W wide and S high (sections from y = 150), r the random angle of the middle case.
    static std::array<eng::Vec2, 3> BasePoints(int t, float W, float S, float r);

protected:
    void OnFrame() override;
    void hpCheck(float damage, int attackChara) override;
    void pauseValue() override;
    void pauseRestart() override;
    void damageToHumanValue(float impactDamage, float slipDps, int strength, int time,
                            eng::Transform* toDamageTarget) override;
    eng::Routine playStartAnime() override;
    bool func_995_StartHpHerf() override { return false; }
    void action_995_StartHpHerf() override;
    void zoomAnime() override;

private:
    eng::Routine division();
    eng::Routine createSmall(int colorPattern, eng::Vec2 basePoint);
    eng::Routine finichGathering();

    std::optional<Timer> finishGatharingTimer;
    int createdChildCount = 0;
    std::optional<float> finishGatharingScale;
    std::array<int, 3> addEnemyIdList{0, 0, 0};
    bool startGatharingFlag = false;
    bool gatheringFlag = false;
    bool noHitToRedFlag = true;
};
