#pragma once
// A companion of the dumpling event: an animal waiting on the stage (a gimmick row of kind Servant) that
// joins for a kibidango. Tapped without one it says what it wants (once per showing); with one it joins,
// fights on its own with its weapon (the kinds: MachineGunServant, BombServant, HammerServant) and follows
// the player; near the stage's top, or at the clear, it walks to its jump point and jumps. It never dies:
// at 0 hit points it fights on.
//
// Object tree as a follower's: the moving parent (rigid body) > canvas > the script object tagged "Script"
// with this behaviour, the body image, the body area, the tap area; the join effect is the first child of
// the body image's first child.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/GimmickEntity.h"
#include "engine/anim/Animator.h"
#include "player/GimmickCharacter.h"
#include "player/weapons/ServantWeapon.h"

namespace eng {
class Sprite;
}

class Servant : public GimmickCharacter {
public:
    enum class servantType { Monkey = 0, Bird = 1, Dog = 2 };
    static constexpr float MAX_HP = 300;
    /// The walking sprite directions.
    static constexpr int SPRITE_KEYS[] = {1, 2, 4, 7, 8};
    inline static const std::string SpritePathFormat = "Sprites/S5/Servants/{0}/Default/{1}";

    servantType imageType = servantType::Monkey;
    float speed = 300;
    std::unique_ptr<ServantWeapon> equipWeapon;
    std::map<int, std::shared_ptr<eng::Sprite>> spriteDict;
    bool isExecute = false;
    eng::Handle<eng::Transform> anime;
    float jumpPosX = 0.5f;
    float jumpPosY = 4.8f;
    eng::Handle<eng::Animator> jumpAnime;
    std::string jumpSprite;
    std::optional<eng::Vec3> clearTargetPos;
    /// The join effect shows this long (ms), then goes.
    static constexpr float JOIN_EFFECT_TIME = 1000;

    ~Servant() override;
    float maxHp() const override { return MAX_HP; }
    /// 150 x the canvas's x scale (world units).
    float contactDistance() const;
    /// speed x the canvas's x scale (world units per second).
    float realSpeed() const;

    /// From the gimmick factory (the parameter list is not read). False, reported, when a walking sprite is
    /// missing: the caller drops the companion.
    bool Init(IStage& gameController, int sequanceNo, int floorId);
    void SwitchValue() override;
    void Pause() override;
    void Restart() override;
    /// Events of the jump animation.
    void Anime_DefaultImage();
    void Anime_JumpImage();

    static const char* TypeName(servantType type);
    /// What a waiting animal says to a player without a dumpling, and the body id of its face.
    static const std::string& RefusalText(servantType type);
    static int FaceBodyId(servantType type);
    /// The final walk has begun.
    bool IsFinalWalk() const { return clearTargetPos.has_value(); }

    template <class T>
    static void AddServantFields(eng::Schema<T>& s) {
        GimmickCharacter::AddFields(s);
        s("imageType", &Servant::imageType);
        s("speed", &Servant::speed);
        s("jumpPosX", &Servant::jumpPosX);
        s("jumpPosY", &Servant::jumpPosY);
        s("jumpAnime", &Servant::jumpAnime);
        s("jumpSprite", &Servant::jumpSprite);
    }

protected:
    void dead() override {}
    void OnFrame() override;
    void afterSwitchValue() override;
    void updateValue() override;
    void changeSpriteValue() override;
    /// The kind's fighting step each frame after it joined.
    virtual void moveAndUseWeaponProcess() = 0;
    /// Towards the player's body while farther than contactDistance (no climbing past the stage's top).
    void moveToPlayer();
    void setVelocity(eng::Vec2 v);
    eng::Vec3 bodyPos() const;
    /// The player's body (world); none before the player is placed.
    std::optional<eng::Vec3> playerBodyPos() const;
    float canvasScale() const;
    void showSprite(int key);

private:
    void finalWalk();
    std::optional<Timer> joinEffectTimer;
    bool finalWalkDue() const;
};
