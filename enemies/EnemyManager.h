#pragma once
// The enemy registry and spawner of one stage play, created by the play controller at the start of the play
// (stage set-up) and dropped with the game scene. It loads the section's pop rows, creates enemies from their
// templates at their pop positions as the player climbs, keeps every living enemy under its key (section,
// sequence number), takes every death report (kill count, combo, score, boss flag, drop), keeps the enemies'
// sound bank and the auto-aim target of the player's weapons.
//
//   EnemyManager.cpp        loading, creation, fixed pops, creations by key, deaths, sounds, queries
//   EnemyManagerPops.cpp    the timed and extra pops: random rows on the section's timer, the bonus stage's
//                           filler, the cycle's extras, penalty copies, the zero-stamina chasers
//   EnemyManagerTarget.cpp  the auto-aim target
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/LoadController.h"
#include "enemies/AbstractEnemy.h"
#include "engine/core/Event.h"
#include "engine/scene/Handle.h"
#include "stage/IEnemyManager.h"

class Boss3Big;
class IStage;

class EnemyManager : public LoadController, public IEnemyManager {
public:
    EnemyManager(IStage& gameController, int sceneCount);

    // ---- IEnemyManager ----
    void LoadPopEnemyListFirst(int sceneId, int patternId) override;
    void LoadDelayPopEnemyList(int sceneId) override;
    eng::Routine LoadUseTemplateAndEnemyEntity() override;
    void SetCirclinPopEnemy(int sceneCount) override;
    eng::Routine SetEnemy(int sceneId) override;
    void SetEnemy(int nowScene, float playerScenePosY) override;
    eng::Routine CreateCirclingEnemy(int sceneId, int count) override;
    void CreateCirclingEnemy(int nowScene, float playerScenePosY) override;
    void PenaltyEnemyCheck(int sceneCount) override;
    void SetPopEnemy(const SceneEntity& sceneData) override;
    bool IsEnemyInSceneId(int sceneId) const override;
    void ZeroStaminaPenaltyEnemy() override;
    int CreateEnemyByKeyAndPos(int popEnemyKey, eng::Vec3 pos) override;
    eng::GameObject* DoorTargetCheck(int sceneId, int sequenceNo) override;
    bool IsActiveEnemys() const override;
    std::optional<eng::Vec3> MinDistanceEnemyPos(eng::Vec3 pos, float length) const override;
    std::shared_ptr<eng::AudioClip> GetSe(int seIndex) override;

    /// Stores a section's fixed rows as they are (the loading step and tests).
    void SetPopEnemyListFirst(int sceneId, std::vector<PopEnemyEntity> rows);
    /// The layers a new enemy must not overlap on that floor (walls, hard gimmicks, the hit-only areas).
    static int GetCreatelayer(int floorId);
    /// The body-area position of the nearest active enemy within maxDirectDistance (every section).
    std::optional<eng::Vec3> MinDistanceEnemyPos(eng::Vec3 bodyAreaPos, float maxDirectDistance,
                                                 int sceneId) const;

    // ---- timed and extra pops (EnemyManagerPops.cpp) ----
    /// Tries of a spot search before the pop is dropped.
    static constexpr int SPOT_TRIES = 30;
    /// The spot search's test box, stage units.
    static constexpr eng::Vec2 SPOT_BOX{150, 110};
    static constexpr int PENALTY_TRIES = 50;
    /// Draws of one bonus filler point before its last draw is kept.
    static constexpr int FILLER_DRAWS = 100;
    static constexpr int ZERO_STAMINA_ENEMY = 35;
    static constexpr float ZERO_STAMINA_DISTANCE = 300;
    /// The random row a draw d in 0..100 picks (each row takes its probability off d in turn); -1 for none.
    static int ChooseDelayPop(const std::vector<PopEnemyEntity>& rows, float d);
    /// A free spot near pos: pos itself, or a new random point of the section; none after SPOT_TRIES.
    std::optional<eng::Vec3> checkCirclingPopPos(eng::Vec3 pos, int sceneId, int layerMask) const;
    void penaltyEnemyValue(int targetCreateScene, int targetCopyScene);
    /// The bonus stage's generated random rows of a section.
    std::vector<PopEnemyEntity> getMomotaroDelayPop(int sceneId);
    std::map<int, bool> penaltyEnemyFlagList;
    /// The cycle's extra enemies still to come, in the order they come.
    std::vector<PopEnemyEntity> circlingPopEnemyList;

    /// Every death goes through here (the callback given to each enemy).
    void enemyDeadAction(std::array<int, 2> keys, int killedChara, int scorePoint, bool bossFlag,
                         bool comboUpFlag);
    void enemyDeadActionDelay(eng::Transform* parent, eng::Transform* hpGuageParent, int popItemId,
                              eng::Vec3 popPos, float hight, int floorId);

    // ---- auto-aim target (EnemyManagerTarget.cpp) ----
    void ChangeTargetKey(int sceneId, int sequanceNo) override { targetKey = {sceneId, sequanceNo}; }
    bool IsEqualKey(int sceneId, int sequanceNo) const override {
        return targetKey == std::array<int, 2>{sceneId, sequanceNo};
    }
    bool IsTargetEnemy() const override;
    eng::Vec3 TargetEnemyPos() const override;
    const eng::Transform* TargetEnemy() const override;
    /// Without a target it logs and answers (0, 0, 0).
    eng::Vec3 TargetCirclePos() const override;
    bool CheckAutoAttackValue(std::optional<float> continuationAngle) override;

    /// section -> sequence number -> the living enemy.
    std::map<int, std::map<int, eng::Handle<AbstractEnemy>>> EnemyList;
    std::map<int, std::vector<PopEnemyEntity>> popEnemyListFirst;
    std::map<int, std::vector<PopEnemyEntity>> delayPopEnemyList;
    std::map<int, int> popEnemyCountList;
    int newSequenceNo = 0;
    std::array<int, 2> targetKey{0, 0};
    std::map<int, EnemyEntity> EnemyEntityDict;

    /// The enemy registered under a key, or null.
    AbstractEnemy* Find(int sceneId, int sequenceNo) const;
    /// The play controller's registry (null without a controller or one).
    static EnemyManager* Of(const IStage* gc);
    /// Living enemies registered in a section (wherever they now stand).
    int CountInSection(int sceneId) const;

    // ---- the slime boss's split and regathering (EnemyManagerBoss.cpp) ----
    /// Calls the fragments to a regathering point (each fragment listens while it lives).
    eng::Event<eng::Vec3> GatheringTriigerAction;
    /// The slime's hit points and maximum while it is split (kept here in area 7, where it has no boss
    /// gauge).
    float SummonBoss3Hp = 0;
    float SummonBoss3MaxHp = 0;
    /// Once the boss's hit points are below a quarter of their maximum and fragments listen: calls them to a
    /// random point (x across the canvas, y from 150 to 0.9 of a section above it) and drops the listeners.
    void GatheringCheck();
    /// A fragment arrived: the new slime (pop key 35) is created at pos unless one is registered, and the
    /// fragment is handed to it.
    void Gathering(eng::Vec3 pos, int addEnemyImageId, bool noHitFlag);
    /// Whether a fragment of the slime is still registered.
    bool IsSmallBoss() const;
    /// The slime boss registered now (null when none).
    Boss3Big* FindBoss3Big() const;
    /// Living enemies of the last boss's stage, the last boss included: the split slime's fragments count
    /// as one enemy (together with a regathered slime, if one stands).
    int ServiveSummonBossCount() const;

protected:
    ConstValue::ResourcesPath typeKey() const override { return ConstValue::ResourcesPath::Enemy; }

private:
    /// Creates the queue's head where a spot is free (dropped otherwise) and takes it off the queue.
    void createCirclingHead();
    AbstractEnemy* createEnemy(const PopEnemyEntity& popEnemy, int sequenceNo, eng::Vec3 createPos,
                               int sceneId);
    /// The row of an enemy id (cached), its template loaded when it is not; none when master data lacks it.
    const EnemyEntity* getEnemyEntity(int enemyId);
    /// The retarget step after the target's death.
    void retarget(eng::Vec3 deadTargetPos);
    /// Reports a bad row once.
    void reportOnce(const std::string& key, const std::string& message);

    eng::Handle<IStage> gameController;
    std::map<int, std::map<int, std::shared_ptr<eng::AudioClip>>> seDict;
    std::set<std::string> reported;
};
