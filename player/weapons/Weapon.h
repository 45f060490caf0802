#pragma once
// One usable item of a play: an equipped weapon slot, the special weapon or an equipped potion, for the
// length of one play. The base keeps the master-data row, the level, the stock of uses (negative is
// unlimited, shown "∞"), the use state and the parts of its HUD button (stock text, picture, background,
// the small fill gauge, and for the special weapon its gauge circle and button). A kind (a small leaf,
// made by the weapon manager from the row's script type) fills in what a use does through the hooks
// useValue, pointerDownValue, PointerUp, UpdateValue, Pause and Restart.
//
// Every HUD part may be missing (a test, or a button without a gauge): the weapon then skips it.
// Times are milliseconds of the device clock; gauge animation times are seconds.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/ConstValue.h"
#include "core/PausableTimers.h"
#include "core/WeaponRows.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "player/Player.h"
#include "stage/WeaponTypes.h"

class IStage;
class ChangeColorGuage;
class Guage;
class QuarterCircleButton;
namespace eng {
class Template;
}

/// A weapon id, bullet id or script type the master data lacks (table and key named).
class WeaponDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Weapon {
public:
    using WeaponType = ::WeaponType;
    using HitWeaponType = ::HitWeaponType;
    using UseWeaponPattern = Player::UseWeaponPattern;
    enum class WeaponState { CanUse = 0, Effect = 1, Interval = 2, Stop = 3 };
    /// The handler a weapon-menu button runs with the slot index it shows.
    using ChangeWeaponHandler = std::function<void(int)>;

    /// Reads the m_weapon and m_bullet rows of weaponId (WeaponDataError when either is missing) and the
    /// saved stock; Stop with a stock of 0, else CanUse.
    Weapon(int weaponId, int lv, IStage* gameController);
    virtual ~Weapon() = default;
    Weapon(const Weapon&) = delete;
    Weapon& operator=(const Weapon&) = delete;

    WeaponState nowState = WeaponState::CanUse;
    IStage* gameController = nullptr;
    /// The m_weapon row (the cached rows live for the whole run).
    const WeaponEntity* weapon = nullptr;
    int Lv = 1;
    int bulletStock = 0;
    eng::Handle<eng::Text> bulletStockText;
    eng::Handle<eng::Image> weaponImage;
    eng::Handle<eng::Image> bgImage;
    int maxBulletStock = 0;
    eng::Handle<ChangeColorGuage> guage;
    eng::Handle<Guage> specialWeaponGuage;
    eng::Handle<QuarterCircleButton> specialWeaponButton;
    eng::Color bgImageCanUseColor{1, 1, 1, 1};
    int equipIndex = 0;
    int SelectIndex = 0;
    bool IsPointerDown = false;
    /// The menu handler the weapon was laid with (kept for its broken form).
    ChangeWeaponHandler changeWeaponHandler;

    WeaponType Type() const { return static_cast<WeaponType>(weapon->WeaponId); }
    float Effect() const { return weapon->GetEffectValue(Lv); }
    float Interval() const { return weapon->GetInterval(Lv); }
    float Range() const { return weapon->GetRange(Lv); }
    bool IsAttack() const;

    /// Stock not 0, state CanUse and stamina above 0.
    virtual bool Interactable() const;
    /// Lays the weapon on its button: stock text, gauge, picture, background, the menu listener.
    virtual void InitAfterCreate(eng::Transform* weaponButton, ChangeWeaponHandler changeWeapon, int index,
                                 std::optional<int> selectIndex = std::nullopt);
    /// Every frame of play: the button's background colour and the special button's interactability.
    virtual void UpdateValue();
    /// Play pauses or resumes: the gauges and the registered timers; kinds add what is not a timer.
    virtual void Pause();
    virtual void Restart();
    /// The button (or a striking finger) was released; hold weapons stop here.
    virtual void PointerUp() {}
    /// Writes the stock to the saved possession.
    virtual void Dispose();
    /// Reaction to boarding the truck.
    virtual void RaidCar() {}
    /// Moves the weapon's picture to another weapon-menu button (after a new selection).
    virtual void ChangeWeapon(int index, const ChangeWeaponHandler& changeWeapon);
    /// The weapon broke: its broken form (the row brokedAfterWeaponId at the same level), laid on the same
    /// button with the same indices; the caller puts it in the slot. WeaponDataError for a missing row.
    virtual std::unique_ptr<Weapon> Broken(int brokedAfterWeaponId);

    /// useValue when Interactable and the game status is Playing.
    void Use(UseWeaponPattern pattern);
    /// pointerDownValue when Interactable and the game status is Playing.
    void PointerDown(UseWeaponPattern pattern);
    /// Adds (or with a negative count spends) stock: unlimited stays unlimited, limited to 0..max.
    void ChangeBulletStock(int addCount);
    bool IsEmpty() const { return bulletStock == 0; }
    /// The big selected-weapon button shows this weapon (run every frame for the selected weapon).
    void ReflectionSelect();
    /// Makes this the special weapon: its gauge circle and button.
    void InitSpecialWeapon(IStage& gameController);
    void StopGuage();
    /// The bullet template of the row's option type (1 stone, 2 gun bullet, 3 arrow; else the gun's).
    std::shared_ptr<const eng::Template> bulletTemplate() const;
    /// The stock as the button shows it: "∞" for unlimited, "" for unlimited but breakable, else the number.
    std::string StockText() const;
    /// The stock text's parent is shown.
    bool StockTextShown() const;

    /// State colours of the gauge circles.
    static eng::Color getCircleWeaponGuageColor(WeaponState state, int stock);

protected:
    virtual void initGuage();
    virtual void reflectionSelectGuage();
    /// Spends one stock when the stock is counted (maxBulletStock > 0); kinds call it first.
    virtual void useValue(UseWeaponPattern pattern);
    virtual void pointerDownValue(UseWeaponPattern) {}

    void setWeaponGuage(float value, bool animationFlag, std::optional<float> animationTime = std::nullopt);
    void setSpecialWeaponGuage(float value, bool animationFlag,
                               std::optional<float> animationTime = std::nullopt);
    void initHideGuage();
    /// Cool-down display over seconds: button gauge 0 -> 1, special gauge -> 0.
    void coolDownDisplay(float seconds);
    /// State Stop and the special gauge at 0 at once.
    void emptyDisplay();
    void displayBulletStockText();
    bool isPlaying() const;
    /// While the weapon is used: the player holds the aim of pattern (500 ms) and its picture turns to it.
    /// Returns the player (nullptr without one: nothing is held).
    Player* holdAim(UseWeaponPattern pattern);
    /// The direction the aim points: the player's held direction, else the HUD's direction of pattern,
    /// else straight up.
    eng::Vec3 aimDirection(UseWeaponPattern pattern) const;
    /// Writes "{type}のバレットプレハブ" to the debug log (an option type outside the kind's list).
    void logBulletOption() const;

    /// The kind's timers that stop with play, registered by its constructor.
    PausableTimers pausableTimers;

private:
    bool canBreak() const;
};

/// The sounds the weapons play, by effect name; a missing clip is logged, never thrown into a weapon use.
namespace weapon_sound {
void Play(ConstValue::SeIndex se, bool loop = false);
void Stop(ConstValue::SeIndex se);
void Pause(ConstValue::SeIndex se);
bool IsPlaying(ConstValue::SeIndex se);
}  // namespace weapon_sound
