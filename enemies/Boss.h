#pragma once
// Base of the stage bosses: a hit-and-away enemy with what makes it a boss. One exclusive action at a time
// runs ahead of the ordinary steps (the priority queue); its picture follows its direction and changes once
// to a second set ("/Few") when its hit points fall below half, with a 1 s stand; it uses the play
// controller's boss gauge; its entrance and its death are presentations (name, zoom; music, dissolve,
// shake), its defeat is photographed for the ending, it drops nothing and stays inside the stage.
//
// In area 7 (the last boss's stage, which summons earlier bosses) a boss of this family is a minion: the
// floating gauge, a plain enemy's death, and its death does not end the stage.
//
// Kinds override the hooks below; the pure rules at the end are the tables the bosses share.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "enemies/HitAndAwayEnemy.h"

class EnemyThrowItem;

class Boss : public HitAndAwayEnemy {
public:
    /// Seconds of the death dissolve.
    float deadAnimeTime = 5;
    /// The dissolve material's "_Height".
    static constexpr float deadAnimeHeight = -0.2f;
    /// Stand of the half-hit-point change, ms.
    static constexpr float CHANGE_IMAGE_MOTION_TIME = 1000;

    Boss() { radioTimers.Add(changeImageMotionTimer); }
    static void Fields(eng::Schema<Boss>& s) { AddFields(s); }

    /// Switches the attack areas to Wait and queues the action; it runs in every decision step while it is
    /// the head, until it removes itself (removePriorityAction) or replaces itself (replacePriorityAction).
    void addPriorityAction(std::function<void()> action);
    /// Drops the head; an emptied queue returns the attack areas from Wait to Preparation.
    void removePriorityAction();
    /// Drops the head and puts action first.
    void replacePriorityAction(std::function<void()> action);
    size_t PriorityActionCount() const { return priorityActionList.size(); }
    bool HpHerfFlag() const { return hpHerfFlag; }
    bool ChangeImageFlag() const { return changeImageFlag; }
    int BeforeDirection() const { return beforeDirection; }
    /// The sprite path shown for a direction key now.
    std::string ImageOf(int key) const;
    /// Keeps the boss inside the stage (the decision step runs it first).
    void clampPos();
    /// Whether the defeat is to be photographed: the area has no picture yet.
    virtual bool IsCaptha() const;
    /// The area played now (0 before the app data is there).
    static int NowAreaId();
    /// In area 7 (the last boss's) the bosses of this family and the slime's fragments are its summons.
    static bool IsSummonArea() { return NowAreaId() == 7; }

    // ---- the rules ----
    /// The picture key for a moving direction: angle = atan2(v.x, v.y) in degrees (0 up, positive right).
    /// 2 down, 4 left, 8 up, 6 right (shown as the left one mirrored unless the kind has its own); not a
    /// number gives 2.
    static int DirectionKey(float angle);
    /// The shake magnification: 4 at 20 % of the hit points or less, 2 at half or less, else as passed.
    static float ShakeMagnification(float hp, float maxHp, float passed);
    /// Whether a hit from before to after crosses half of maxHp (and leaves the boss alive).
    static bool CrossesHalf(float before, float after, float maxHp);
    /// The clamped position of a boss at p in a stage W wide with sections S high (starting at y = 150),
    /// for a body of half-width w and height h; none when p is inside.
    static std::optional<eng::Vec2> ClampedPos(eng::Vec2 p, float W, float S, float w, float h);
    /// The square of the defeat picture, screen pixels: around the boss (B, its scale Bs) and the player (P,
    /// Ps) when both fit, else the boss alone; at most 500 (or the screen) on a side, inside the screen.
    static eng::Rect CaptchaRect(eng::Vec2 B, eng::Vec2 Bs, eng::Vec2 P, eng::Vec2 Ps, float Sw, float Sh);

protected:
    void initHpGuage() override;
    void setUpdateFlagAndActionList() override;
    void setUpdateFlagAndActionListLast() override;
    eng::Routine dead(int killedChara) override;
    void deadValue_Action(int killedChara) override;
    void hpCheck(float damage, int attackChara) override;
    void shakeBody(float magnification = 1) override;
    int updateValue() override;
    bool func_2_UseRadio() override { return false; }
    bool func_3_BeforeDance() override { return false; }
    void action_999_Move() override;
    eng::Routine playStartAnime() override;
    void beforeAwakeInit() override;
    bool waitGameStartFlag() const override;
    int dropItemValue(std::optional<float> = std::nullopt) const override { return -1; }

    virtual void changeImage();
    /// The key of a move to the right (base: the left picture mirrored).
    virtual int changeImageRight();
    virtual bool func_995_StartHpHerf() { return hpHerfFlag && !changeImageFlag; }
    virtual void action_995_StartHpHerf();
    /// The half-hit-point pictures in place of the normal ones.
    virtual void changeHerfImage();
    /// The stand of the change: stopped until changeImageMotionTimer elapses.
    virtual void action_Priority_ChangeImageMotion();
    /// Run once when the entrance's presentations end (base: nothing).
    virtual void bossAnimeAction() {}
    /// The growing kinds' half-hit-point stand: the stand's timer counts milliseconds and the awakening
    /// sound plays (after the base's change).
    void startGrowthStand();
    /// One step of that stand: stopped, and the size scaleAt(c) for c ms into it (1 s, held at its end).
    void growthStandStep(const std::function<float(float)>& scaleAt);
    /// The entrance's name: a presentation opens, the name shows large once play may go on, and is waited
    /// for.
    eng::Routine presentName();
    /// A presentation opens and is held while play is paused or the cover is shown.
    eng::Routine holdEntrance();
    /// The name shows large and is waited for.
    eng::Routine showName();
    /// bossAnimeAction is run once when the entrance's presentations end.
    void addBossAnimeAction();
    /// The zoom on the boss at its creation (base: the play controller's, at once before play).
    virtual void zoomAnime();
    /// The play controller's zoom on the body as if the boss were factor times its size, over time seconds
    /// (at once when none).
    void zoomOnBoss(float factor, std::optional<float> time);
    /// The full size: the pop row's scale on the stage's.
    float fullScale() const;
    /// The death presentation: music off, picture, the death animator, the dissolve, the end.
    virtual eng::Routine deadBossAnime(bool stopBgmFlag);
    /// The death's start: music off (when asked), the defeat picture, the death animator back at "Default".
    eng::Routine deathFlash(bool stopBgmFlag);
    /// The death's end: once no tween runs on the boss or its root, music off, the delayed death work, the
    /// presentation closed and the boss removed.
    eng::Routine deathEnd();
    virtual void deadBossAnimeValue();
    void updateDeadAnime(float value);
    void bossInitHpGuage();
    void captchaScreen();
    /// Shows imageList[key] and remembers it.
    void showImage(int key);
    /// Loads the normal pictures of the keys into imageList.
    void loadImages(std::initializer_list<int> keys);
    static std::string keyName(int key) { return key == 2 ? "default" : std::to_string(key); }
    /// A shot of the template at path under the play controller's overlay; its thrown item (on the child
    /// tagged "Script"), or null (reported) when the template or its item is missing.
    /// rootOut, when given, receives the shot's own root object.
    EnemyThrowItem* createShot(const std::string& path, eng::GameObject** rootOut = nullptr);
    /// The touch of a damage shot: the blow on the player from where the shot is, and the damage sound.
    std::function<void(eng::Collider2D&, EnemyThrowItem&)> shotDamage(float damage);
    /// The death of a minion in area 7 (plain) unless the kind is the last boss.
    virtual bool isPlainDeath() const;

    std::map<int, std::string> imageList;
    int beforeDirection = 2;
    bool hpHerfFlag = false;
    bool changeImageFlag = false;
    std::optional<Timer> changeImageMotionTimer;
    std::vector<std::function<void()>> priorityActionList;
};
