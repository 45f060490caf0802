#pragma once
// Base of every enemy and boss of a stage: the behaviour component of one enemy object, on the object tagged
// "Script" below the enemy's root (the root carries the rigid body and is tagged "Parent"). The registry
// (EnemyManager) makes the object from its template and calls EnemyOption once; from then on the enemy
// sleeps by its before-awake pattern, wakes when its search area finds the player, runs its ordered decision
// list once per decision step, moves through an IEnemyMove pattern, attacks through its kind's hooks, takes
// weapon hits, dies with score and sound, drops an item and reports its death to the registry.
//
// The operations are defined by topic:
//   AbstractEnemy.cpp         set-up, floors, the frame, sleeping and waking, pause
//   AbstractEnemyMove.cpp     the decision list's own steps, movement patterns, the target, shake, dance
//   AbstractEnemyCombat.cpp   attack-area states, hit intake, damage to humans, death, drops, sounds
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CharacterRows.h"
#include "core/ConstValue.h"
#include "core/StageRows.h"
#include "core/Timer.h"
#include "core/VariableElseIf.h"
#include "enemies/move/IEnemyMove.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/weapons/IAimTarget.h"
#include "screens/Guage.h"
#include "stage/GamePause.h"
#include "stage/WeaponTypes.h"

class EnemySearchArea;

class AbstractEnemy : public GamePause, public IAimTarget {
public:
    enum class state { beforeAwake = 0, searched = 1, animation = 2, moving = 3, dead = 4 };
    enum class beforeAwake { awakeingStart = 0, hide = 1, stop = 2, wander = 3, shake = 4 };
    enum class awakingAct { move = 0, timeDash = 1, speedDash = 2, mustDash = 3, animation = 4 };
    enum class SeIndex {
        Attack = 0,
        Awake = 1,
        Dead = 2,
        StartAnimation = 3,
        Hit = 4,
        StartDash = 5,
        HitCar = 999
    };
    enum class AttackColliderState { Preparation = 0, Interval = 1, Radio = 2, Wait = 3, Miss = 4 };

    /// The death report: keys {section, sequence number}, who killed (0 the player), the row's score, the
    /// boss flag and whether the kill raises the combo.
    using DeadActionDelegate = std::function<void(std::array<int, 2> keys, int killedChara, int scorePoint,
                                                  bool bossFlag, bool comboUpFlag)>;
    /// The delayed death work: the root, the gauge holder (or null), the item to drop (-1 none), where and
    /// from which height it drops, and the floor.
    using DeadDelayActionDelegate =
        std::function<void(eng::Transform* parent, eng::Transform* hpGuageParent, int popItemId,
                           eng::Vec3 popPos, float hight, int floorId)>;

    /// Seconds between the death report and the removal.
    static constexpr float WAIT_DEAD_TIME = 1.0f;
    /// The dance beat to the radio cassette, ms.
    static constexpr float DANCE_TIME = 500;
    inline static const std::string IMAGE_PATH = "Sprites/S5/Enemys/Enemy_";

    // ---- template ----
    eng::Handle<eng::CircleCollider2D> SearchCollider;
    std::vector<eng::Handle<eng::CircleCollider2D>> AttackColliderList;
    eng::Handle<eng::PolygonCollider2D> bodyCollider;
    std::vector<eng::Handle<eng::CircleCollider2D>> HitColliderList;
    eng::Handle<eng::BoxCollider2D> TouchArea;
    eng::Handle<eng::Rigidbody2D> ParentRigidBody;
    eng::Handle<eng::Image> ThisImage;
    eng::Handle<eng::Image> ThisImageBase;
    eng::Handle<eng::Image> HideImage;
    eng::Handle<Guage> HpGuage;
    eng::Handle<eng::RectTransform> EnemyCanvasRect;
    std::vector<eng::Handle<eng::AudioSource>> SeList;
    std::vector<eng::Handle<eng::Animator>> StartAnimationList;
    std::vector<eng::Handle<eng::Animator>> HitEffectList;
    float ShakeInterval = 10;
    float MaxRotation = 10;
    eng::Handle<eng::Image> ShadowImage;
    eng::Handle<eng::Image> WaterImage;
    eng::Handle<eng::RectTransform> AttackColliderRect;
    eng::Handle<eng::Transform> targetCursorPos;
    /// The burst played where the enemy dies (its images are hidden at once; the burst outlives them until
    /// the body is removed).
    eng::Handle<eng::ParticleSystem> ParticleValue;

    AbstractEnemy() { pausableTimers.Add(hitStopTimer, attackIntervalTimer, pitfallsTimer, danceTimer); }

    /// The template fields, for the kinds' own Fields.
    template <class T>
    static void AddFields(eng::Schema<T>& s) {
        s("SearchCollider", &AbstractEnemy::SearchCollider);
        s("AttackColliderList", &AbstractEnemy::AttackColliderList);
        s("bodyCollider", &AbstractEnemy::bodyCollider);
        s("HitColliderList", &AbstractEnemy::HitColliderList);
        s("TouchArea", &AbstractEnemy::TouchArea);
        s("ParentRigidBody", &AbstractEnemy::ParentRigidBody);
        s("ThisImage", &AbstractEnemy::ThisImage);
        s("ThisImageBase", &AbstractEnemy::ThisImageBase);
        s("HideImage", &AbstractEnemy::HideImage);
        s("HpGuage", &AbstractEnemy::HpGuage);
        s("EnemyCanvasRect", &AbstractEnemy::EnemyCanvasRect);
        s("SeList", &AbstractEnemy::SeList);
        s("StartAnimationList", &AbstractEnemy::StartAnimationList);
        s("HitEffectList", &AbstractEnemy::HitEffectList);
        s("ShakeInterval", &AbstractEnemy::ShakeInterval);
        s("MaxRotation", &AbstractEnemy::MaxRotation);
        s("ShadowImage", &AbstractEnemy::ShadowImage);
        s("WaterImage", &AbstractEnemy::WaterImage);
        s("AttackColliderRect", &AbstractEnemy::AttackColliderRect);
        s("targetCursorPos", &AbstractEnemy::targetCursorPos);
        s("ParticleValue", &AbstractEnemy::ParticleValue);
    }

    /// Set-up, once, right after the registry made and placed the object.
    virtual void EnemyOption(const EnemyEntity& enemyData, const PopEnemyEntity& popData, int sceneId,
                             int sequenceNo, float speed, float scale, IStage& gameController,
                             DeadActionDelegate deadAction, DeadDelayActionDelegate deadActionDelay,
                             float maxDistance);

    // ---- read by other parts ----
    bool IsActive() const { return isActive; }
    void SetIsActive(bool value);
    const EnemyEntity& EnemyData() const { return enemyData; }
    const PopEnemyEntity& GetPopData() const { return popData; }
    int SceneId() const { return sceneId; }
    int SequenceNo() const { return sequenceNo; }
    IStage* SceneController() const { return gameController.Get(); }
    eng::GameObject& GetGameObj() const { return gameObject(); }
    const std::vector<eng::Handle<eng::CircleCollider2D>>& GetAttackColliderList() const {
        return AttackColliderList;
    }
    eng::Collider2D* BodyCollider() const { return bodyCollider.Get(); }
    eng::Transform* bodyAreaRect() const;
    eng::Vec3 BodyAreaPos() const override;
    eng::Vec3 TargetCursorPos() const;
    /// The root (the rigid body's transform).
    eng::Transform* parent() const;
    eng::Vec3 LocalPos() const;
    int NowFloor() const { return nowFloor; }
    // What a touch attack reads of the enemy it strikes.
    int AimFloor() const override { return nowFloor; }
    int AimSceneId() const override { return sceneId; }
    int AimSequenceNo() const override { return sequenceNo; }
    const eng::Transform* AimBody() const override { return parent(); }
    void SetNowFloor(int value);
    /// speed x the swamp factor.
    float nowSpeed() const;
    bool isDashZombie() const;
    state NowState() const { return nowState; }
    float Hp() const { return hp; }
    bool MoveFlag() const { return moveFlag; }
    bool BeforeDance() const { return beforeDance; }
    const std::string& ImagePath() const { return imagePath; }
    /// A pitfall caught the enemy for that many ms (unless one already holds it).
    void PitfallsAction(int effectMilliseconds);
    void ChangeWaterImage(ConstValue::SwampPattern nextSwampPattern, bool exitFlag, eng::Color swampColor);

    // ---- sensors (AbstractEnemyCombat.cpp) ----
    /// Wakes (the search area found the player, or play began for an enemy awake at once).
    void SearchedAction();
    /// A human's holder is in an attack area.
    virtual void AttackTriggerAction(eng::Transform* hitTarget) = 0;
    /// Something touches a hit area.
    virtual void HitTriggerAction(eng::GameObject& obj);
    /// A human left a hit area.
    void HitTriggerExitAction() { moveFlag = true; }
    AttackColliderState nowAttackColloderScale() const { return attackColliderState; }
    /// Sets the attack-area state: the areas are enabled only in Preparation.
    void ChangeAttackCollider(AttackColliderState next);
    /// Only from before to next; false (and no change) in any other state.
    bool ChangeAttackCollider(AttackColliderState before, AttackColliderState next);
    /// Whether that weapon use of that attacker is new to this enemy (and records it).
    bool checkWeaponHit(WeaponType type, int attackChara, long nowHitCount);
    /// Damage taken: the gauge, the hit sound, the hit stop and shake, or death.
    virtual void hpCheck(float damage, int attackChara);
    /// The item to drop: a ConstValue::PopItem id or -1. r is the draw 0..100 (drawn when none is given).
    virtual int dropItemValue(std::optional<float> r = std::nullopt) const;
    /// The drop choice for a draw r in 0..100 and the stage's bonus percentage b.
    static int ChooseDropItem(const EnemyEntity& row, float r, float b);

    // ---- the decision list ----
    const std::vector<::VariableElseIf>& UpdateFlagAndActionList() const { return updateFlagAndActionList; }
    /// Runs the first entry whose condition holds; the index that ran, or -1.
    virtual int updateValue();
    IEnemyMove* MoveAction() const { return moveAction.get(); }
    /// The human to go for: a follower or the player in clear sight, else one seen through walls, else the
    /// player's node.
    eng::Transform* targetHuman() const;

    std::optional<Timer> hitStopTimer;
    std::optional<Timer> attackIntervalTimer;
    std::optional<Timer> pitfallsTimer;

protected:
    void OnStart() override;
    void OnGamePause(bool pause) override;
    void OnRemoved() override;
    void Update() override { OnFrame(); }

    virtual void initHpGuage();
    virtual void setUpdateFlagAndActionList();
    virtual void setUpdateFlagAndActionListLast();
    virtual void setMoveAction(int movePattern);
    void setMoveAction() { setMoveAction(enemyData.MovePattern); }
    /// Begin an attack after wait ms of wind-up (0: at once).
    virtual void startAttack(float wait) = 0;
    virtual void OnFrame();
    virtual void updateShadow();
    /// The death routine, started once when the hit points run out.
    virtual eng::Routine dead(int killedChara);
    virtual void deadValue_Stop();
    virtual void deadValue_Must();
    virtual void deadValue_Particle();
    /// How far above (the first) and below (the second) the centre a pair of attack areas sits: half the
    /// attack range.
    virtual float pairedAttackAreaOffset() const { return 0.5f * enemyData.AttackRange; }
    virtual void deadValue_Se();
    virtual void deadValue_Action(int killedChara);
    virtual void deadValue_DelayAction1();
    virtual void deadValue_Destroy();
    virtual void addHpGuage(float value);
    virtual void move();
    /// The enemy's part of a pause of play and its resume (the registered timers, the gauge, the body, the
    /// move); kinds extend them with what is not a timer (tweens, particles).
    virtual void pauseValue();
    virtual void pauseRestart();
    virtual void shakeBody(float magnification = 1);
    virtual bool func_2_UseRadio();
    virtual void action_2_UseRadio();
    virtual bool func_3_BeforeDance() { return beforeDance; }
    virtual void action_3_BeforeDance();
    virtual bool func_4_Pitfalls() { return pitfallsTimer.has_value(); }
    virtual void action_4_Pitfalls();
    virtual bool func_999_Move();
    virtual void action_999_Move();
    virtual void damageToHumanValue(float impactDamage, float slipDps, int strength, int time,
                                    eng::Transform* toDamageTarget);
    void damageToHuman(float impactDamage, float slipDps, int strength, int time, eng::Transform* target,
                       std::optional<eng::Vec3> attackPos = std::nullopt);
    /// The row's blow on a human: its impact and slip damage, then the attack sound in place of the wake cry.
    void rowBlow(eng::Transform* target);
    /// An attack begins: the colour picture upright and the attack interval running.
    void beginAttack();
    /// The wind-up is over: the attack colour (yellow), and a hit shake still running stops with its hit
    /// stop.
    void endWindUp();
    /// A dance to the radio begins or ends: the dance-frozen timers stop or go on.
    void pauseTimerRadio() { radioTimers.Pause(); }
    void restartTimerRadio() { radioTimers.Resume(); }
    virtual eng::Routine playStartAnime();
    virtual void initStartTimer() {}
    virtual void beforeAwakeInit();
    virtual bool waitGameStartFlag() const;

    void enemyStop();
    void changeSprite(const std::string& image, const std::string& base);
    /// Both pictures face that way: x scale 1 faces left, -1 right (the colour picture's other scales kept).
    void faceImages(float x);
    void changeParentScale(eng::Vec3 scale);
    void changeHpGuageScale(eng::Vec3 scale);
    void onShowHpGuage(bool flag);
    void completeAwake();
    void endStartAnime();
    void sePlay(SeIndex index);
    void seStopOtherAttack();
    void loadSe();
    bool isPlaying() const;
    bool isRadio() const;
    void setIsHideImage(bool value);
    void changeNowFloor(int value);
    void waitGameStart();
    /// The start animation the row keeps (null for none or once destroyed).
    eng::Animator* keptStartAnimation() const;

    EnemyEntity enemyData;
    PopEnemyEntity popData;
    bool isActive = false;
    bool moveFlag = false;
    bool beforeDance = false;
    float hp = 0;
    float speed = 0;
    DeadActionDelegate deadAction;
    DeadDelayActionDelegate deadActionDelay;
    std::optional<Timer> showHpGuageTimer;
    std::unique_ptr<IEnemyMove> moveAction;
    int leftRotationFlag = 1;
    int hitEffectIndex = 0;
    float shakeDamage = 0;
    ConstValue::SwampPattern swampPattern = ConstValue::SwampPattern::None;
    std::string imagePath;
    std::vector<::VariableElseIf> updateFlagAndActionList;
    bool bossGuageFlag = false;
    std::map<WeaponType, std::map<int, std::vector<long>>> hitWeaponList;
    long updateCount = 0;
    float defaultHpGuagePosY = 0;
    int nowFloor = 0;
    bool shouldShake = false;
    std::optional<eng::Vec2> pauseVelocity;
    std::optional<Timer> danceTimer;
    /// Timers that stop with play and also while the enemy dances to the radio (a kind registers them here
    /// instead of in pausableTimers): the resume of play leaves them to the end of a running dance.
    PausableTimers radioTimers;
    int sceneId = 0;
    int sequenceNo = 0;
    state nowState = state::beforeAwake;
    bool awakeStartFlag = false;
    AttackColliderState attackColliderState = AttackColliderState::Wait;
    eng::Handle<EnemySearchArea> searchArea;
    eng::Handle<eng::Transform> hpGuageHolder;
    eng::Handle<eng::Transform> shadowObj;
    eng::Handle<eng::Transform> rootObj;
    bool deadStarted = false;
};
