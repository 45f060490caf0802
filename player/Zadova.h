#pragma once
// A follower: a trapped human placed by a follower gimmick row. Waiting, it stands still, calls for help in
// a speech balloon and can be hurt by the player's weapons; a tap near the player (or a gimmick) rescues
// it. Rescued, it walks after the player: straight while it sees the player, over the section's detour
// waypoints where it has them, else along the trail the player left; it dodges the player's weapons.
// Enemies hurt it through Character::Damage; dead, it turns into its zombie enemy one second later unless
// the player's weapon killed it. A speech event can make every rescued follower walk away sideways.
//
// Made by ZadovaManager::CreateZadova, which calls ZadovaOption right after the object is made.
//
// The operations are defined by topic:
//   Zadova.cpp        set-up, rescue, disbanding, pause, death, sprites
//   ZadovaSpeech.cpp  the speech balloon
//   ZadovaMove.cpp    the rescued follower's movement (sight, waypoints, trail)
//   ZadovaHit.cpp     the player's weapons touching it
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "core/TextRows.h"
#include "core/TextSentencesData.h"
#include "core/Timer.h"
#include "engine/render/Text.h"
#include "player/GimmickCharacter.h"

class ZadovaManager;
class IWeaponHit;

class Zadova : public GimmickCharacter {
public:
    static constexpr int DEFAULT_HP = 5;
    static constexpr float MAX_HP = 15;
    static constexpr float INVINCIBLE_TIME = 500;
    static constexpr float TEXT_INTERVAL_TIME = 500;
    static constexpr float AVOID_TIME = 300;
    static constexpr float DEAD_TO_ENEMY_SECONDS = 1;

    // ---- set on the object template ----
    eng::Handle<eng::Text> helpText;
    /// The balloon frame; hiding it hides the balloon.
    eng::Handle<eng::Image> helpTextFrame;
    eng::Handle<eng::Image> hairImage;
    eng::Handle<eng::Image> clothesImage;

    // ---- state ----
    std::optional<SerifEntity> serifData;
    /// The speech group shown: 0 before rescue, 1 after.
    int textDisplayTimingPattern = 0;
    std::optional<Timer> displayTextTimer;
    std::optional<Timer> displayTextIntervalTimer;
    int defaultHp = DEFAULT_HP;
    std::optional<eng::Vec3> detouringPos;
    int popEnemyKey = 0;
    /// Arrival tolerance in canvas units.
    float errorToleranceLocal = 0;
    std::optional<Timer> pitfallsTimer;
    /// A blow of the player's weapon is being applied (a death by it creates no enemy).
    bool deadDamageForHumanFlag = false;
    float dissolutionDirection = 1;
    /// weapon type -> attacker -> use counts that already hit.
    std::map<int, std::map<int, std::vector<long>>> hitWeaponList;
    bool noDisplayTextFlag = false;
    std::optional<Timer> invincibleTimer;
    int displayCharacterCount = 0;
    int nowHelpTextIndex = 0;
    std::optional<Timer> avoidTimer;
    int AreaSequenceNo = 0;
    /// Breadcrumbs (canvas units) still to walk; created at rescue.
    std::optional<std::vector<eng::Vec2>> MoveTargetPosList;

    float maxHp() const override;
    eng::RectTransform* BodyAreaRect() const { return bodyAreaRect(); }
    /// The player's current speed (magnitude of its body's velocity).
    float speed() const;
    /// errorToleranceLocal in world units.
    float errorTolerance() const;
    /// The faces for the message window: hair, clothes, body.
    std::array<SpriteColor, 3> SpriteColors() const;
    /// The m_zadova row's image id (the body id of the sprites).
    int ImageId() const { return imageId; }

    /// Set-up, once, right after the object is made. touchFlag false: only a gimmick can make it join.
    void ZadovaOption(IStage& gameController, int popEnemyKey, std::optional<SerifEntity> serifData,
                      int zadovaKey, int areaSequenceNo, int floorId, bool touchFlag);
    /// The rescue (a tap accepted by SwitchCheck).
    void SwitchValue() override;
    /// The join made by a gimmick: the rescue without the first-frame speech check.
    void Rescue();
    /// A rescued follower stands still for that long (unless a pitfall already holds it).
    void PitfallsAction(int effectMilliseconds);
    /// Starts disbanding (true walks right); returns the sequence number.
    int Dissolution(bool direction);
    /// The player's floor changed: a rescued follower takes it.
    void complianceAction(int floor);
    /// A collider overlaps the hit area (enter and every stay).
    void HitTriggerAction(eng::Collider2D& collision);

    /// The dodge pose (avoidTimer) runs on through a pause.
    Zadova() {
        pausableTimers.Add(displayTextTimer, displayTextIntervalTimer, pitfallsTimer, invincibleTimer);
    }
    void Pause() override;

    static void Fields(eng::Schema<Zadova>& s) {
        GimmickCharacter::AddFields(s);
        s("helpText", &Zadova::helpText);
        s("helpTextFrame", &Zadova::helpTextFrame);
        s("hairImage", &Zadova::hairImage);
        s("clothesImage", &Zadova::clothesImage);
    }

protected:
    void OnStart() override;
    void OnGamePause(bool pause) override;
    void OnRemoved() override;
    void dead() override;
    void updateValue() override;
    void beforeSwitchValue() override;
    void afterSwitchValue() override;
    void dissolutionValue() override;
    void changeImage() override;
    void fripImage(eng::Vec3 scale) override;
    void changeSpriteValue() override;

private:
    // ZadovaSpeech.cpp
    void checkDisplayText();
    void displayTextValue();
    std::string balloonText() const;
    const std::vector<std::string>* currentGroup() const;
    void showBalloon(bool show);
    // ZadovaMove.cpp
    void move();
    eng::Vec2 moveBySight(bool& decided);
    eng::Vec2 moveByTrail();
    // ZadovaHit.cpp
    bool passDuplicate(int weaponType, int attacker, long useCount);
    void dodge();
    // Zadova.cpp
    eng::Routine deadRoutine();
    eng::Routine subscribeWhenPlayerExists();
    void subscribeFloor();
    void setSprites(int direction);
    eng::Vec2 setVelocity(eng::Vec2 v);
    /// The play controller's registry (nullptr without one).
    ZadovaManager* registry() const;

    int imageId = 0;
    int floorSubscription = 0;
};
