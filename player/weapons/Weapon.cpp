/*
 * Keeps an item's stock and use state in step with its HUD button and the saved possession. The
 * constructor loads the rows and the stock, InitAfterCreate binds the parts of the button, and Use
 * and PointerDown pass the same gate before they reach a kind's hooks. Gauge colours are derived
 * from nowState and bulletStock, so a state change has to come before the gauge call that shows
 * it. InitSpecialWeapon has to run before InitAfterCreate, which attaches the menu listener only
 * while no special gauge is bound.
 */
#include "player/weapons/Weapon.h"

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "core/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "player/weapons/WeaponFactory.h"
#include "screens/ChangeColorGuage.h"
#include "screens/QuarterCircleButton.h"
#include "stage/IStage.h"

namespace {
/// The play's HUD, or nullptr (a weapon made outside a game scene).
WeaponHud* hudOf(IStage* gc) { return gc ? WeaponHud::Of(*gc) : nullptr; }

/// The quarter-circle button at child index 1 of a weapon button.
QuarterCircleButton* menuButtonOf(eng::Transform* weaponButton) {
    // The count is checked first because the button sits at index 1, which needs at least two
    // children.
    if (!weaponButton || weaponButton->childCount() < 2) return nullptr;
    return weaponButton->GetChild(1)->gameObject().GetComponent<QuarterCircleButton>();
}

template <class T>
T* childByTag(eng::Transform* t, const char* tag) {
    eng::Transform* found = my_library::SelectChildByTag(t, tag);
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}
}  // namespace

// Throws before the object exists when a row is missing, so every other method may use the weapon
// pointer without a null check.
Weapon::Weapon(int weaponId, int lv, IStage* gc) : gameController(gc), Lv(lv) {
    AppData* app = AppData::Instance();
    if (!app)
        throw WeaponDataError("m_weapon [weapon_id=" + std::to_string(weaponId) + "]: no game-wide state");
    weapon = app->Db().WeaponList().Find(weaponId);
    if (!weapon) throw WeaponDataError("m_weapon [weapon_id=" + std::to_string(weaponId) + "]: no such row");
    const BulletEntity* bullet = app->Db().BulletList().Find(weaponId);
    if (!bullet) throw WeaponDataError("m_bullet [weapon_id=" + std::to_string(weaponId) + "]: no such row");
    bulletStock = app->SaveData().GetPossessionBullet(weaponId);
    maxBulletStock = bullet->MaxCount;
    // Only exactly 0 stops the weapon; a negative, unlimited stock starts as CanUse.
    nowState = bulletStock == 0 ? WeaponState::Stop : WeaponState::CanUse;
}

bool Weapon::IsAttack() const {
    return weapon->Type == WeaponEntity::TypePattern::ProximityWeapon ||
           weapon->Type == WeaponEntity::TypePattern::ShootingWeapon;
}

bool Weapon::isPlaying() const {
    return gameController && gameController->NowGameStatus() == ConstValue::GameStatus::Playing;
}

Player* Weapon::holdAim(UseWeaponPattern pattern) {
    Player* player = gameController ? gameController->PlayerData : nullptr;
    if (!player) return nullptr;
    // The hold is set before the picture is changed, so the rotation passed to ChangeImage is read
    // with the new hold in place.
    player->SetPlayerHoldDirection(pattern);
    player->ChangeImage(player->PlayerRotate());
    return player;
}

eng::Vec3 Weapon::aimDirection(UseWeaponPattern pattern) const {
    Player* player = gameController ? gameController->PlayerData : nullptr;
    // The held direction wins over the HUD, so a use that called holdAim keeps that aim for as
    // long as the player holds it.
    if (player && player->PlayerHoldDirection) return *player->PlayerHoldDirection;
    WeaponHud* hud = gameController ? WeaponHud::Of(*gameController) : nullptr;
    return hud ? hud->GetWeaponRotate(pattern) : eng::Vec3{0, 1, 0};
}

bool Weapon::Interactable() const {
    AppData* app = AppData::Instance();
    // Tests for "not 0" rather than "above 0" so that unlimited weapons, with their negative
    // stock, pass.
    return bulletStock != 0 && nowState == WeaponState::CanUse && app && app->Stamina > 0;
}

void Weapon::Use(UseWeaponPattern pattern) {
    // The game status is tested here and not in Interactable, so buttons do not grey out merely
    // because the game is not in the Playing state.
    if (Interactable() && isPlaying()) useValue(pattern);
}

void Weapon::PointerDown(UseWeaponPattern pattern) {
    if (Interactable() && isPlaying()) pointerDownValue(pattern);
}

void Weapon::useValue(UseWeaponPattern) {
    // A row with a maximum of 0 has no counted stock, so its use spends nothing here.
    if (maxBulletStock > 0) ChangeBulletStock(-1);
}

// The result is clamped at both ends: with a maximum of 10, 8 plus 5 gives 10, and 2 minus 5 gives
// 0. Spending the last one leaves nowState as it is; Interactable already refuses a stock of 0.
void Weapon::ChangeBulletStock(int addCount) {
    if (addCount == 0) return;
    if (bulletStock < 0 && addCount < 0) return;  // an unlimited weapon is never spent
    if (bulletStock < 0) return;                  // nor turned limited by a pick-up
    // A pick-up at full stock ends here, with no redraw and no write to the save data.
    if (addCount > 0 && bulletStock >= maxBulletStock) return;
    const int before = bulletStock;
    const int sum = bulletStock + addCount;
    bulletStock = sum > maxBulletStock ? maxBulletStock : sum < 0 ? 0 : sum;
    displayBulletStockText();
    // Refilling from empty makes the weapon usable again, but only from Stop: a cool-down or an
    // effect still running keeps its state and ends in its own time.
    if (before == 0 && bulletStock > 0 && nowState == WeaponState::Stop) {
        // Set before the gauge call below, which picks its colour from nowState; with Stop still
        // in place the circle would be transparent.
        nowState = WeaponState::CanUse;
        setSpecialWeaponGuage(1, false);
        if (auto* g = guage.Get()) {
            // setWeaponGuage overwrites the flag, so it is kept and put back: the gauge jumps to
            // full once without changing how it was set to move.
            const bool animation = g->ChangedAnimation;
            setWeaponGuage(1, false);
            g->ChangedAnimation = animation;
        } else if (auto* s = specialWeaponGuage.Get()) {
            const bool animation = s->ChangedAnimation;
            setSpecialWeaponGuage(1, false);
            s->ChangedAnimation = animation;
        }
    }
    // Saved on each real change, so the stored count does not wait for Dispose.
    if (AppData* app = AppData::Instance())
        app->SaveData().SetPossessionBullet(weapon->WeaponId, bulletStock);
}

bool Weapon::canBreak() const {
    AppData* app = AppData::Instance();
    // A weapon counts as breakable when the broke-probability table has an entry for its id.
    return app && app->Db().WeaponBrokeProbabilityList().Contains(weapon->WeaponId);
}

std::string Weapon::StockText() const {
    if (bulletStock < 0) return canBreak() ? "" : "∞";
    return std::to_string(bulletStock);
}

// Hidden only for an unlimited weapon that can break, the case where StockText is empty; a counted
// stock of 0 still shows "0".
bool Weapon::StockTextShown() const { return bulletStock >= 0 || !canBreak(); }

void Weapon::displayBulletStockText() {
    eng::Text* text = bulletStockText.Get();
    if (!text) return;
    text->text = StockText();
    // The parent is switched rather than the text, so whatever else lies under it appears and
    // disappears with the number.
    if (eng::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(StockTextShown());
}

// Binds the weapon to the children of weaponButton found by tag. index is the equipment slot and
// selectIndex the menu button it is shown on; without the latter both are the same.
void Weapon::InitAfterCreate(eng::Transform* weaponButton, ChangeWeaponHandler changeWeapon, int index,
                             std::optional<int> selectIndex) {
    equipIndex = index;
    SelectIndex = selectIndex.value_or(index);
    changeWeaponHandler = changeWeapon;
    bulletStockText = childByTag<eng::Text>(weaponButton, "Text");
    if (auto* text = bulletStockText.Get()) {
        AppData* app = AppData::Instance();
        if (app && app->SaveData().ControllerPosition() == 1) text->transform().SetLocalScale({-1, 1, 1});
    }
    displayBulletStockText();
    guage = childByTag<ChangeColorGuage>(weaponButton, "Guage");
    // Has to follow the lookup above, since initGuage works on the guage handle and does nothing
    // while that is empty.
    initGuage();
    weaponImage = childByTag<eng::Image>(weaponButton, "Image");
    if (auto* image = weaponImage.Get())
        image->SetSpriteByPath("Sprites/Common/Weapons/weapon_" + std::to_string(weapon->WeaponId));
    bgImage = weaponButton ? weaponButton->gameObject().GetComponent<eng::Image>() : nullptr;
    // Takes the colour the button has right now as the usable one; UpdateValue puts it back
    // whenever the background differs.
    if (auto* bg = bgImage.Get()) bgImageCanUseColor = bg->color;
    // The special weapon is not chosen through the menu, so it gets no listener here.
    if (!specialWeaponGuage && changeWeapon) {
        if (auto* button = menuButtonOf(weaponButton)) {
            // The same button is laid again when a weapon breaks; without this a click would also
            // run the earlier listener.
            button->RemoveListenerAll();
            // Captures copies of the handler and the index, not this weapon, so the listener stays
            // valid after the weapon is destroyed.
            button->onClick.AddListener([changeWeapon, index] { changeWeapon(index); });
        }
    }
}

// Binds the circle and the button the HUD keeps for the special weapon. Without a HUD nothing is
// bound, and the weapon then behaves like an ordinary one in InitAfterCreate.
void Weapon::InitSpecialWeapon(IStage& gc) {
    WeaponHud* hud = hudOf(&gc);
    if (!hud) return;
    specialWeaponGuage = hud->SpecialWeaponGuageCircle;
    if (auto* special = hud->SpecialWeaponButton.Get()) {
        if (eng::Transform* t = my_library::SelectChildByTag(special, "Button"))
            specialWeaponButton = t->gameObject().GetComponent<QuarterCircleButton>();
    }
    AppData* app = AppData::Instance();
    if (auto* button = specialWeaponButton.Get();
        button && app && app->SaveData().ControllerPosition() == 1) {
        // With controller position 1 the button accepts only angles from 315 to 360.
        button->IsRestrictAngle = true;
        button->MinAngle = 315;
        button->MaxAngle = 360;
    }
    if (auto* g = specialWeaponGuage.Get()) {
        g->SetGuageValueColor(getCircleWeaponGuageColor(nowState, bulletStock));
        // Starts empty for a stock of 0 and full for any other, unlimited included.
        g->Init(bulletStock == 0 ? 0.0f : 1.0f, 1.0f);
    }
}

void Weapon::initGuage() {
    // Goes by Interactable rather than the stock alone, so a weapon with stock left but no stamina
    // starts with an empty gauge.
    if (auto* g = guage.Get()) g->Init(Interactable() ? 1.0f : 0.0f, 1.0f);
}

void Weapon::initHideGuage() {
    if (auto* g = guage.Get()) {
        g->Init(0.0f, 0.0f);
        if (eng::Transform* parent = g->transform().parent()) parent->gameObject().SetActive(false);
    }
}

// The flag and the time are set before SetValue so that they apply to this very change. Without
// animationTime the gauge keeps the time it had.
void Weapon::setWeaponGuage(float value, bool animationFlag, std::optional<float> animationTime) {
    auto* g = guage.Get();
    if (!g) return;
    g->ChangedAnimation = animationFlag;
    if (animationTime) g->AnimationTime = *animationTime;
    g->SetValue(value);
}

void Weapon::setSpecialWeaponGuage(float value, bool animationFlag, std::optional<float> animationTime) {
    auto* g = specialWeaponGuage.Get();
    if (!g) return;
    // Ends a running animation first, so it cannot go on moving the circle after the new value is
    // set.
    g->GuageStop();
    g->ChangedAnimation = animationFlag;
    if (animationTime) g->AnimationTime = *animationTime;
    g->SetGuageValueColor(getCircleWeaponGuageColor(nowState, bulletStock));
    g->SetValue(value);
}

// The colour of the special gauge is taken at the time of the call, so nowState should already be
// Interval when the cool-down is to show in yellow.
void Weapon::coolDownDisplay(float seconds) {
    // Jumps to 0 without animation to give the next call its starting point; otherwise the gauge
    // would fill from wherever it stood.
    setWeaponGuage(0, false);
    setWeaponGuage(1, true, seconds);
    setSpecialWeaponGuage(0, true, seconds);
}

void Weapon::emptyDisplay() {
    // Comes before the gauge call, so the circle takes the transparent colour of Stop along with
    // its value of 0.
    nowState = WeaponState::Stop;
    setSpecialWeaponGuage(0, false);
}

// Yellow for a cool-down, light blue for a running effect, green for ready. Alpha 0 hides the
// circle.
eng::Color Weapon::getCircleWeaponGuageColor(WeaponState state, int stock) {
    switch (state) {
        case WeaponState::Interval:
            return {1, 1, 0, 0.9f};
        case WeaponState::Effect:
            return {0, 0.75f, 1, 0.9f};
        case WeaponState::CanUse:
            // The state can still be CanUse after the last one was spent, so the stock is checked
            // here as well.
            return stock == 0 ? eng::Color{0, 0, 0, 0} : eng::Color{0, 1, 0, 0.9f};
        case WeaponState::Stop:
            break;
    }
    return {0, 0, 0, 0};
}

void Weapon::StopGuage() {
    // The cast gives both pointers the common base type that the initializer list needs.
    for (Guage* g : {static_cast<Guage*>(guage.Get()), specialWeaponGuage.Get()}) {
        if (!g) continue;
        g->GuageStop();
        // The animation flag is cleared before the value is set, so the gauge drops to 0 at once.
        g->ChangedAnimation = false;
        g->SetValue(0);
    }
}

// Gauges run on their own and are not part of pausableTimers, so each is paused separately;
// Restart has to resume the same three.
void Weapon::Pause() {
    if (auto* g = guage.Get()) g->GuagePause();
    if (auto* g = specialWeaponGuage.Get()) g->GuagePause();
    pausableTimers.Pause();
}

void Weapon::Restart() {
    if (auto* g = guage.Get()) g->GuageRestart();
    if (auto* g = specialWeaponGuage.Get()) g->GuageRestart();
    pausableTimers.Resume();
}

void Weapon::UpdateValue() {
    if (auto* bg = bgImage.Get(); bg && bg->color != bgImageCanUseColor) bg->color = bgImageCanUseColor;
    // Polled every frame because Interactable also depends on stamina, which changes without
    // telling the weapon.
    if (auto* button = specialWeaponButton.Get(); button && button->interactable() != Interactable())
        button->SetInteractable(Interactable());
}

// Copies this weapon's look onto the big button. It runs every frame, so each part is compared
// first and written only when it differs.
void Weapon::ReflectionSelect() {
    WeaponHud* hud = hudOf(gameController);
    if (!hud) return;
    if (auto* text = hud->SelectStockText.Get()) {
        // Takes the text from the small button, so both show the same string; StockText fills in
        // when that button has no label.
        const std::string stock = bulletStockText ? bulletStockText->text : StockText();
        if (text->text != stock) text->text = stock;
        if (text->gameObject().activeSelf() != StockTextShown())
            text->gameObject().SetActive(StockTextShown());
    }
    if (auto* button = hud->SelectWeaponButton.Get(); button && button->interactable() != Interactable())
        button->SetInteractable(Interactable());
    if (auto* image = hud->SelectWeaponButtonImage.Get()) {
        const std::string path = "Sprites/Common/Weapons/weapon_" + std::to_string(weapon->WeaponId);
        // Shares the sprite the small button already holds; the path is used only when there is
        // none and the big button is still blank.
        if (auto* mine = weaponImage.Get(); mine && mine->sprite) {
            if (image->sprite != mine->sprite) image->SetSprite(mine->sprite);
        } else if (!image->sprite) {
            image->SetSpriteByPath(path);
        }
    }
    if (auto* broken = hud->SelectedBrokenImage.Get(); broken && broken->activeSelf() != weapon->IsBroken())
        broken->SetActive(weapon->IsBroken());
    reflectionSelectGuage();
}

// Sets the circle's fill straight from the small gauge, so the circle needs no animation of its
// own and follows pauses by itself.
void Weapon::reflectionSelectGuage() {
    WeaponHud* hud = hudOf(gameController);
    ChangeColorGuage* circle = hud ? hud->SelectWeaponGuageCircle.Get() : nullptr;
    if (!circle) return;
    const eng::Color colour = getCircleWeaponGuageColor(nowState, bulletStock);
    if (circle->GuageValueColor() != colour) circle->SetGuageValueColor(colour);
    // Without a gauge the fraction counts as finished: the circle is then empty during Interval
    // and full during Effect.
    const float own = guage ? guage->FillFraction() : 1.0f;
    float fill = 0;
    switch (nowState) {
        case WeaponState::Interval:
            // The small gauge fills up during a cool-down while the circle runs down: 0.25 on the
            // gauge shows as 0.75 on the circle.
            fill = 1 - own;
            break;
        case WeaponState::Effect:
            fill = own;
            break;
        case WeaponState::CanUse:
            fill = bulletStock == 0 ? 0.0f : 1.0f;
            break;
        case WeaponState::Stop:
            fill = 0;
            break;
    }
    if (auto* image = circle->GuageValueImage.Get(); image && image->fillAmount != fill)
        image->fillAmount = fill;
}

// Also stores an unlimited stock, which ChangeBulletStock never writes because it returns early
// for negative values.
void Weapon::Dispose() {
    if (AppData* app = AppData::Instance())
        app->SaveData().SetPossessionBullet(weapon->WeaponId, bulletStock);
}

// Moves the picture, background, stock text and click handler to menu button index. SelectIndex
// changes while equipIndex stays: the weapon of slot 2 moved to button 0 still calls
// changeWeapon(2) when clicked.
void Weapon::ChangeWeapon(int index, const ChangeWeaponHandler& changeWeapon) {
    SelectIndex = index;
    WeaponHud* hud = hudOf(gameController);
    // An index outside the HUD's button array, or a missing HUD, leaves the parts where they are,
    // though SelectIndex is already updated.
    if (!hud || index < 0 || index >= static_cast<int>(hud->SelectWeaponButtonArray.size())) return;
    eng::RectTransform* button = hud->SelectWeaponButtonArray[static_cast<size_t>(index)].Get();
    if (!button) return;
    if (auto* image = weaponImage.Get(); image && button->childCount() > 0) {
        image->transform().SetParent(button->GetChild(0), false);
        image->transform().SetLocalScale(eng::Vec3::one());
        image->transform().SetAsFirstSibling();
    }
    // Broken finds its button through bgImage, so this also decides where a broken form will be
    // laid.
    bgImage = button->gameObject().GetComponent<eng::Image>();
    if (auto* bg = bgImage.Get()) bg->color = bgImageCanUseColor;
    // The stock shown is the one of the button the picture moved to.
    if (auto* text = childByTag<eng::Text>(button, "Text")) {
        bulletStockText = text;
        displayBulletStockText();
    }
    if (auto* menu = menuButtonOf(button); menu && changeWeapon) {
        menu->RemoveListenerAll();
        // Copied to a local so that the listener captures the number and not this weapon.
        const int slot = equipIndex;
        menu->onClick.AddListener([changeWeapon, slot] { changeWeapon(slot); });
    }
    if (eng::Transform* broke = my_library::SelectChildByTag(button, "Broke"))
        if (auto* img = broke->gameObject().GetComponent<eng::Image>()) img->SetEnabled(false);
}

// Builds the replacement but does not install it: this weapon stays valid, and the caller owns the
// returned one.
std::unique_ptr<Weapon> Weapon::Broken(int brokedAfterWeaponId) {
    // Ends a held use first, while this weapon still owns its parts, so nothing keeps running once
    // the slot is exchanged.
    PointerUp();
    // May throw for a missing row; at that point the button has not been touched and still belongs
    // to this weapon.
    std::unique_ptr<Weapon> broken = WeaponFactory::Create(brokedAfterWeaponId, Lv, gameController);
    eng::Transform* button = bgImage ? &bgImage->transform() : nullptr;
    // Before InitAfterCreate, so that the broken form of a special weapon is recognised as special
    // and takes no menu listener.
    if (specialWeaponGuage && gameController) broken->InitSpecialWeapon(*gameController);
    broken->InitAfterCreate(button, changeWeaponHandler, equipIndex, SelectIndex);
    return broken;
}

std::shared_ptr<const eng::Template> Weapon::bulletTemplate() const {
    const WeaponHud* hud = hudOf(gameController);
    // Starts with the gun's template, so option 2 and unknown options need no path of their own;
    // an unknown one is logged and still gets a bullet.
    std::string path = hud ? hud->MachineGunBulletTemplate : WeaponHud::DefaultMachineGunBulletTemplate;
    switch (weapon->OptionType) {
        case 1:
            path = hud ? hud->SlingshotBulletTemplate : WeaponHud::DefaultSlingshotBulletTemplate;
            break;
        case 2:
            break;
        case 3:
            path = hud ? hud->ArrowBulletTemplate : WeaponHud::DefaultArrowBulletTemplate;
            break;
        default:
            logBulletOption();
            break;
    }
    return eng::Resources::Load<eng::Template>(path);
}

void Weapon::logBulletOption() const { eng::LogDebug(weapon->WeaponId, "のバレットプレハブ"); }

namespace weapon_sound {

void Play(ConstValue::SeIndex se, bool loop) {
    AppData* app = AppData::Instance();
    if (!app) return;
    try {
        app->PlaySe(se, loop);
    } catch (const std::exception& e) {
        eng::LogWarning("weapon sound ", ConstValue::Name(se), ": ", e.what());
    }
}

void Stop(ConstValue::SeIndex se) {
    // Sounds are addressed by effect name, not by weapon, so weapons that use the same effect also
    // share its stop and pause.
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSe(std::string(ConstValue::Name(se)));
}

void Pause(ConstValue::SeIndex se) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PauseSE(std::string(ConstValue::Name(se)));
}

bool IsPlaying(ConstValue::SeIndex se) {
    SoundManager* sound = SoundManager::Instance();
    // Without a sound manager the answer is false, the same as for a sound that is not playing.
    return sound && sound->IsPlaySe(std::string(ConstValue::Name(se)));
}

}  // namespace weapon_sound
