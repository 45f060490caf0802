#pragma once
// One playable character. A plain object, not a scene component: AppData makes one per owned character at
// start-up from the saved hit points (through the maker player/OwnedPlayers.cpp registers) and keeps it for
// the whole run; the play controller binds the chosen one to a play (InitPlay), starts its timers when play
// begins, drives it every frame (UpdateValue, Move, ChangeImage), pauses and resumes it, and ends the play
// with GameClear or GameOver.
//
// The character's visible parts are scene objects owned by the game scene and only referenced here: the
// play controller's PlayerRect (whose root carries PlayerParts with the body, sprite, effects, balloons and
// two HUD labels) and its gauges. Every reference may be missing; the character skips that part then.
//
// Times are milliseconds of the device clock; angles are degrees, 0 up, counter-clockwise (MyMath).
// Directions are ten-key numbers (8 up, 2 down, 4 left, 6 right).
//
// The operations are defined by topic:
//   Player.cpp        data, outside-play hit points, start and end of a play, pause, per-frame step
//   PlayerMove.cpp    speed, movement by the stick, stamina, aim hold, goal walk
//   PlayerImage.cpp   sprites by direction and hit-point look, mirroring, walking frames
//   PlayerDamage.cpp  hit points in play, damage, damage over time, healing, balloons, knock-back
//   PlayerFloor.cpp   floors, position limits, the fall from the upper floor, the truck, death sprites
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "core/CharacterRows.h"
#include "core/ConstValue.h"
#include "core/IOwnedCharacter.h"
#include "core/PausableTimers.h"
#include "core/Timer.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "player/SlipDamageManager.h"
#include "stage/IPlayerView.h"

class IStage;
class PlayerParts;
class LvEntity;
namespace eng {
class Collider2D;
class Rigidbody2D;
class Sprite;
}  // namespace eng

class Player : public IPlayerView, public IOwnedCharacter {
public:
    /// Shares of AppData.StaminaPercent; a lookup takes the first member at or above the percentage.
    enum class staminaState { pinch = 15, few = 30, normal = 100 };
    /// Shares of NowHp / MaxHp x 100, looked up the same way.
    enum class imageHp { pinch = 15, few = 50, normal = 100 };
    /// Sprite set.
    enum class ImageState { Normal = 0, MachineGun = 1 };
    /// How a weapon use aims (Button: the facing; Touch: the touched enemy; Auto: the target).
    enum class UseWeaponPattern { Button = 0, Touch = 1, Auto = 2, FacingDirection = 3 };

    using SpriteKeyMap = std::map<int, std::shared_ptr<eng::Sprite>>;
    using ImageDict = std::map<ImageState, std::map<imageHp, SpriteKeyMap>>;

    /// Stores both; nothing else.
    Player(int playerId, float nowHp);
    ~Player() override;
    /// Not copied: the pausable timers are registered by their addresses in this object.
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // ---- data ----
    IStage* gameController = nullptr;
    std::optional<Timer> pitfallsTimer;
    std::optional<Timer> invincibleTimer;
    std::optional<Timer> switchSpeedTimer;
    std::optional<Timer> charaImageTimerSlowry;
    std::optional<Timer> charaImageTimerHaste;
    int PlayerId = 0;
    static constexpr int DEFAULT_PLAYER_DIRECTION = 8;
    /// Star item (or truck ride): no damage, doubled healing, speed x 1.2, no damage-over-time step.
    bool StarItemFlag = false;
    bool BattlePortionFlag = false;
    /// No new damage over time, no poison-swamp damage.
    bool VaccineFlag = false;
    bool EixirFlag = false;
    /// Unit direction of the last stick movement.
    eng::Vec3 DirectionVector3{};
    /// Aim held while a weapon is used (500 ms).
    std::optional<eng::Vec3> PlayerHoldDirection;
    std::optional<Timer> playerDirectionHoldTimer;
    std::optional<SlipDamageManager> SlipDamageMgr;
    std::array<std::optional<Timer>, 2> staminaSerifTimer;
    float NowHp = 0;
    std::optional<Timer> healTimer;
    static constexpr float REGENERATE_MAGNIFICATION = 0.005f;
    /// Stored facing; with the Normal set never 3, 6 or 9 (those show the mirrored key under a negative
    /// x scale of PlayerImage).
    int directionTenKey = DEFAULT_PLAYER_DIRECTION;
    /// The character's sprites, loaded once per play (none between a clear and the next play).
    std::optional<ImageDict> playerImageDict;
    /// Damage of this stage as a negative number (the boss part keeps the stage's before it).
    float TotalDamage = 0;
    ConstValue::SwampPattern SwampPattern = ConstValue::SwampPattern::None;
    bool fallFlag = false;
    bool extrudingFlag = false;
    /// The boss arena wall of area 2 (registered by the stage layout when that gimmick is made).
    eng::Handle<eng::Collider2D> Boss2Wall;
    bool danjoFlag = false;
    /// Controls blocked by a gimmick.
    bool IsNoOperation = false;
    std::optional<Timer> fallTimer;
    static constexpr int CAR_ENDURANCE = 10;
    float carEndurance = 0;
    /// True when the truck is boarded, false when it breaks.
    eng::Event<bool> RaidCarAction;
    std::optional<Timer> breakCarTimer;
    bool breakCarFlag = false;
    std::optional<Timer> knockBackTimer;
    /// The new floor whenever it changes.
    eng::Event<int> MoveFloorAction;
    /// The body and the new walking frame (1 or 2) whenever the frame changes.
    eng::Event<eng::Rigidbody2D*, long> FootChangeAction;

    static constexpr float INVINCIBLE_TIME = 1000;
    static constexpr float HEAL_INTERVAL = 5000;
    static constexpr float SWITCH_SPEED_TIME = 1000;
    static constexpr float IMAGE_TIME_SLOW = 500;
    static constexpr float IMAGE_TIME_HASTE = 250;
    static constexpr float HOLD_TIME = 500;
    static constexpr float FALL_TICK = 3;
    static constexpr int FALL_TICKS = 100;
    static constexpr float BREAK_CAR_TIME = 1000;
    static constexpr float DAMAGED_ALPHA = 0.75f;

    // ---- derived (Player.cpp, PlayerMove.cpp, PlayerImage.cpp) ----
    /// The m_player row of PlayerId (nullptr when the master data has none).
    const PlayerEntity* PlayerData() const;
    /// AppData.GetMaxHp of PlayerId at the user's level.
    int MaxHp() const;
    bool IsMaxHp() const;
    float Speed() const;
    float RealSpeed() const;
    bool IsPlayerSpeedState() const;
    bool IsPlayerMoveTime();
    /// The aim angle: of the hold direction when set, else of DirectionVector3.
    float PlayerRotate() const;
    /// The player cannot be controlled: falling, truck breaking, knock-back or a gimmick's hold.
    bool NoOperationFlag() const;
    staminaState nowStaminaState() const;
    imageHp nowImageHp() const;
    ImageState nowImagePattern() const;
    int nowPlayerImagePattern();
    /// The direction the character really faces: the stored key, mirrored when the sprite is drawn
    /// mirrored (negative x scale).
    int FacingTenKey() const;

    // ---- play (IPlayerView) ----
    void InitPlay(IStage& gameController) override;
    void StartTimer() override;
    void UpdateValue() override;
    void ChangeImage(std::optional<float> playerRotate = std::nullopt) override;
    void Pause() override;
    void Restert() override;
    void PauseSwingHammer() override {}
    void RestartSwingHammer() override {}
    void StopBody() override;
    void ChangeDisplayStaminaSerif() override;
    void GameOver() override;
    void GameClear(bool isNextBossFlag);
    /// One step of the death animation; true on the last sprite.
    bool GameOverAnime();

    // ---- movement and stamina (PlayerMove.cpp) ----
    /// One frame of steering toward inputPos (a screen point of the stick); consumptionStamina is the
    /// stamina change of that frame (negative). Returns whether stamina is now 0.
    bool Move(eng::Vec3 inputPos, float consumptionStamina);
    void ChangeStamina(float addValue);
    void SetPlayerHoldDirection(UseWeaponPattern pattern);
    /// Walking after the goal toward the first point of the play controller's GoalMovePoint.
    void GoalMove();

    // ---- hit points (PlayerDamage.cpp) ----
    /// The change applied in play (0 when healing at full or hurting at 0).
    float ChangeHp(float addValue);
    /// Outside play: with a value NowHp += value, at most MaxHp; without one NowHp = MaxHp. No gauge or
    /// text is touched.
    void NoGameChangeHp(std::optional<float> addHp = std::nullopt) override;
    /// NowHp.
    float CurrentHp() const override { return NowHp; }
    /// A blow of impactDamage travelling at angle rotate; slipDps > 0 adds damage over time of strength
    /// for time steps of 600 ms.
    void Damage(float impactDamage, float slipDps, int strength, int time, float rotate);
    /// The direction factor of a blow travelling at angle rotate: 2 from behind, 1 from the front.
    float DamageFactor(float rotate) const;
    void ClearSlipDamage(int strength);
    void KnockBack(eng::Vec2 force, float time);
    void ForcedMove(eng::Vec2 force, float time);
    void PitfallsAction(int effectMilliseconds);

    // ---- floors and the truck (PlayerFloor.cpp) ----
    /// 1 or 2 during a play, 0 between plays.
    int nowFloor() const override { return floorNow; }
    int NowFloor() const { return floorNow; }
    void SetNowFloor(int value) override;
    bool ExtrudingFlag() const { return extrudingFlag; }
    void SetExtrudingFlag(bool value);
    void SetDanjoFlag(bool value);
    void RaidCar();
    void DamageForCar(int damagePattern);
    void BreakCar();

    // ---- pure rules shared with the selection dialog and tests ----
    static staminaState StaminaStateOf(float percent);
    static imageHp ImageHpOf(float percent);
    /// The sprite key of a direction and walking frame.
    static int SpriteKey(int direction, int frame) { return direction * 10 + frame; }
    /// The key and the sign of the x scale that show angle rotate with the given sprite set.
    struct ImageTurn {
        int key;
        bool mirrored;
    };
    static ImageTurn TurnFor(float playerRotate, ImageState pattern);

    /// The scene parts found at InitPlay (nullptr outside a play or when the scene has none).
    PlayerParts* Parts() const;

private:
    // Player.cpp
    void clearVariable();
    void gameEnd();
    // PlayerImage.cpp
    void setPlayerImage();
    void loadPlayerImage(const std::string& imagePath);
    void loadPlayerImageByDirectionTenkey(int direction, const std::string& imagePath, ImageState pattern,
                                          imageHp hpPattern);
    std::shared_ptr<eng::Sprite> currentSprite(std::optional<int> direction = std::nullopt,
                                               std::optional<int> frame = std::nullopt);
    void setImageScaleX(bool negative);
    void setSprite(const std::shared_ptr<eng::Sprite>& sprite);
    void setDeadSprite(const std::string& part);
    // PlayerDamage.cpp
    void slipDamageStep();
    void healStep();
    void showStaminaSerif(int index);
    void staminaSerifStep();
    void knockBackStep();
    void setHpTexts();
    void playPoisonEffect(const char* state);
    // PlayerFloor.cpp
    void clampPlayerPos();
    void fallCheck();
    void fallStep();
    void breakCarStep();
    void goalWalkStep();

    eng::Handle<PlayerParts> parts;
    int floorNow = 0;
    /// PlayerImage is drawn mirrored (negative x scale): the stored key shows its horizontal twin.
    bool imageMirrored = false;
    /// The truck's anchored rest position, taken before its first shake.
    std::optional<eng::Vec2> carDefaultPos;
    /// The character's timers that stop with play, registered by the constructor.
    PausableTimers pausableTimers;
};
