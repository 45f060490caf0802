#pragma once
// What the play controller asks of the stage's enemy registry: the section rows it keeps, the per-section
// enemy pop timers, the kill count and the boss's death, and the creation of enemies as sections come near.
// Implemented by the enemy registry (enemies/EnemyManager.h), created once at the start of a play. Also
// asked by the followers (a dead follower becomes an enemy), the gimmicks (doors wake their enemies) and the
// enemies themselves (their sounds).
#include <map>
#include <memory>
#include <optional>

#include "core/StageRows.h"
#include "core/Timer.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace eng {
class AudioClip;
class GameObject;
class Transform;
}  // namespace eng

class IEnemyManager {
public:
    virtual ~IEnemyManager() = default;

    /// Section number to the Timer of that section's timed pops.
    std::map<int, Timer> PopTimerList;
    /// Enemies killed in this play (with the count handed over to a boss stage).
    int KillCount = 0;
    /// The boss of a boss stage has died.
    bool KillBossFlag = false;

    /// Stores the section's fixed pop rows (pop probability 100).
    virtual void LoadPopEnemyListFirst(int sceneId, int patternId) = 0;
    /// Stores the section's random pop rows.
    virtual void LoadDelayPopEnemyList(int sceneId) = 0;
    /// Loads the templates of every stored row (a routine over frames).
    virtual eng::Routine LoadUseTemplateAndEnemyEntity() = 0;
    /// Queues the cycle's extra enemies over sceneCount sections.
    virtual void SetCirclinPopEnemy(int sceneCount) = 0;
    /// Creates every fixed enemy of a section (the start).
    virtual eng::Routine SetEnemy(int sceneId) = 0;
    /// Per scroll: creates the rows of section nowScene + 1 whose height the player has reached.
    virtual void SetEnemy(int nowScene, float playerScenePosY) = 0;
    /// Creates the queued extra enemies up to section sceneId (the start).
    virtual eng::Routine CreateCirclingEnemy(int sceneId, int count) = 0;
    /// Per scroll: creates the queued extra enemies whose height the player has reached.
    virtual void CreateCirclingEnemy(int nowScene, float playerScenePosY) = 0;
    /// Just before the player's section number goes up.
    virtual void PenaltyEnemyCheck(int sceneCount) = 0;
    /// Once per playing frame: the timed pops of the current section.
    virtual void SetPopEnemy(const SceneEntity& sceneData) = 0;
    /// Whether an enemy stands in that section.
    virtual bool IsEnemyInSceneId(int sceneId) const = 0;
    /// Eight enemies around the player (giving up at zero stamina).
    virtual void ZeroStaminaPenaltyEnemy() = 0;

    // The auto-aim target of the player's weapons (least behaviour: never a target).
    /// Sets the target's key (section id, sequence number); (0, 0) clears it.
    virtual void ChangeTargetKey(int sceneId, int sequanceNo) { (void)sceneId, (void)sequanceNo; }
    virtual bool IsEqualKey(int sceneId, int sequanceNo) const {
        return (void)sceneId, (void)sequanceNo, false;
    }
    /// The key names a living, active enemy.
    virtual bool IsTargetEnemy() const { return false; }
    /// Body-area position of the target (valid while IsTargetEnemy).
    virtual eng::Vec3 TargetEnemyPos() const { return {}; }
    /// The target's body object (valid while IsTargetEnemy).
    virtual const eng::Transform* TargetEnemy() const { return nullptr; }
    /// Where the target circle is drawn on the target.
    virtual eng::Vec3 TargetCirclePos() const { return {}; }
    /// Picks the nearest enemy on the player's floor whose line is clear for the automatic weapon (within
    /// continuationAngle degrees of the last target's direction when given); true when one was found.
    virtual bool CheckAutoAttackValue(std::optional<float> continuationAngle) {
        return (void)continuationAngle, false;
    }
    /// Creates the enemy of the stage's section-0 row popEnemyKey at pos (a stage-local position) and
    /// returns its new run-time sequence number (-1, -2, ...); 0 when the row or its enemy is missing.
    virtual int CreateEnemyByKeyAndPos(int popEnemyKey, eng::Vec3 pos) = 0;
    /// The enemy of (sceneId, sequenceNo), creating a fixed pop row of that number at once when it is not
    /// yet created; null when neither exists.
    virtual eng::GameObject* DoorTargetCheck(int sceneId, int sequenceNo) = 0;
    /// Whether any registered enemy is active.
    virtual bool IsActiveEnemys() const = 0;
    /// The body position (world) of the active enemy nearest to pos within length (world units); none
    /// without one. Companions choose whom to strike with it.
    virtual std::optional<eng::Vec3> MinDistanceEnemyPos(eng::Vec3 pos, float length) const {
        (void)pos, (void)length;
        return std::nullopt;
    }
    /// One variant of an enemy sound (AbstractEnemy::SeIndex as a number); null when it cannot be loaded.
    virtual std::shared_ptr<eng::AudioClip> GetSe(int seIndex) = 0;
};
