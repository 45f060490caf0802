#pragma once
// The radio cassette: a decoy set down at the player's feet that plays its music on the field for
// Effect(lv) ms of play (enemies stop to dance to it), with the radio music in place of the stage's.
// The decoy goes and the stage music comes back when the effect ends; an effect that runs out while the
// game is not playing (a pause, the stage's end sequence) ends on the first frame of play after it, so the
// decoy is never left on the field for good. No cool-down.
#include <optional>
#include <vector>

#include "core/Timer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/weapons/Weapon.h"

class RadioCasette : public Weapon {
public:
    /// The sound marks of the decoy on the field (its direct children); empty while no radio plays.
    inline static std::vector<eng::Handle<eng::Transform>> RadioSoundEffectList;
    /// A decoy is on the field.
    static bool IsRadio();

    std::optional<Timer> effectTimer;
    /// The effect ran out while the game was not playing; it ends on the next frame of play.
    bool endPending = false;

    RadioCasette(int weaponId, int lv, IStage* gameController);
    void UpdateValue() override;
    void Pause() override;
    void Restart() override;
    void Dispose() override;

protected:
    void useValue(UseWeaponPattern pattern) override;
    void reflectionSelectGuage() override;

private:
    void endEffect();
    eng::Handle<eng::GameObject> decoyObject;
    void removeDecoy();
};
