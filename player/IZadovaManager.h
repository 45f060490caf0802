#pragma once
// What the play controller asks of the followers of a play. The follower registry of the player subsystem
// implements it; until then the play controller uses a stand-in without followers (play/PlaySeams.h).
#include <vector>

namespace eng {
class Transform;
}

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
};
