#pragma once
// What the play controller asks of the stage's enemy registry: the section rows it keeps, the per-section
// enemy pop timers, the kill count and the boss's death, and the creation of enemies as sections come near.
// The enemy registry of the enemies subsystem implements it; until then the play controller uses a
// stand-in that keeps the pop timers and creates no enemies (play/PlaySeams.h).
#include <map>
#include <optional>

#include "core/StageRows.h"
#include "core/Timer.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace eng {
class Transform;
class GameObject;
}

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
    virtual bool IsEqualKey(int sceneId, int sequanceNo) const { return (void)sceneId, (void)sequanceNo, false; }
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
    virtual bool CheckAutoAttackValue(std::optional<float> continuationAngle) { return (void)continuationAngle, false; }
    /// The fixed enemy of that section and sequence number that a door holds back (kept inactive until the
    /// door opens); none by default.
    virtual eng::GameObject* DoorTargetCheck(int /*sceneId*/, int /*sequenceNo*/) { return nullptr; }
    /// Creates the section-0 enemy of that key at a local position (a locker's release); 0 by default.
    virtual int CreateEnemyByKeyAndPos(int /*key*/, eng::Vec3 /*position*/) { return 0; }
};
