#pragma once
// What the play controller, the clear, the enemies and the stage objects ask of the followers of a play.
// Implemented by the follower registry ZadovaManager (player/), which the play controller creates at the
// start of a play.
#include <vector>

#include "core/TextSentencesData.h"
#include "engine/core/Math.h"

class IStage;
class Zadova;
struct GimmickEntity;

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

class IZadovaManager {
public:
    virtual ~IZadovaManager() = default;

    /// Freezes every follower (each adds its own resume action to the one-shot resume list).
    virtual void Pause() = 0;
    /// Followers rescued in this play.
    virtual int RescueCount() const = 0;
    /// Whether the followers leave the player when the current text closes.
    virtual void SetDissolutionFlag(bool value) = 0;
    /// The followers leave the player.
    virtual void DissolutionZadova() = 0;
    /// The player walked: every follower's trail gets the player's position when it is more than 15 units
    /// from the last point recorded (followers trace it where they cannot see the player).
    virtual void SetMoveTargetPos() {}
    /// The body areas of the followers, in the follower list's order (enemies choose whom to chase).
    virtual std::vector<eng::Transform*> ZadovaBodyAreaList() const { return {}; }
    /// Followers still to come out of gimmicks (a locker holding someone adds, its opening takes one back).
    virtual void ChangeGimmickCreateZadovaCount(int /*delta*/) {}
    /// The follower created last is rescued at once (let out of a locker).
    virtual void RescueNewZadova() {}
    /// The follower of that area sequence number starts following (freed from behind a fire).
    virtual void CreatedRescue(int /*sequenceNo*/) {}

    /// Registers a follower object freshly made from a follower gimmick row (the gimmick factory).
    virtual void CreateZadova(eng::GameObject& /*realZadova*/, eng::Vec3 /*stageScale*/, IStage& /*gc*/,
                              const GimmickEntity& /*gimmick*/) {}
    /// The follower created last (lockers and fires make it join at once); nullptr when none.
    virtual Zadova* GetNewZadova() { return nullptr; }
    /// Followers the stage holds: those created plus those gimmicks still hold.
    virtual int GetRescueMaxCount() const { return 0; }
    /// Area numbers of the rescued followers in rescue order (stored at the clear, handed to a boss stage).
    virtual std::vector<int> RescueSequenceNoList() const { return {}; }
    /// Followers that died in this play.
    virtual int DeadCount() const { return 0; }
    /// The follower score of a clear (called once by the clear).
    virtual int AddScore() { return 0; }
    /// The placement object of the first follower under escort (the one a shelter door is opened for);
    /// none by default.
    virtual eng::Transform* FirstEscortedZadova() const { return nullptr; }
    /// The face sprites and colours of that follower for the text window; none by default.
    virtual std::vector<SpriteColor> FirstEscortedZadovaFaces() const { return {}; }
    /// Switches every follower's body collider off (the stage has ended; least behaviour: nothing).
    virtual void DisableBodies() {}
};
