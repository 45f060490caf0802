/*
 * Holds the player's weapons and potions for one play and turns button presses, hits, pick-ups and
 * stage events into calls on them. The constructor fills the slots from the save, ties them to
 * their HUD entries and picks the selected weapon; a slot has the same index in the save, in the
 * vectors here and in the HUD's lists. UpdateValue then drives weapons and timers, while the
 * button handlers either use a weapon or make it the automatic one. selectedWeaponIndex and
 * autoWeaponPattern are the state the rest is derived from, so code that changes either goes on to
 * call IsAutoAttackArea.
 */
#include "player/WeaponManager.h"

#include <algorithm>
#include <set>

#include "core/AnimatorUtil.h"
#include "core/AppData.h"
#include "core/GameFormat.h"
#include "core/MyLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "player/AutoAttackArea.h"
#include "player/PlayerParts.h"
#include "player/WeaponHud.h"
#include "player/weapons/HammerSeries.h"
#include "player/weapons/LaserGunBullet.h"
#include "player/weapons/PlayerSwingHammer.h"
#include "player/weapons/RadioCasette.h"
#include "player/weapons/WeaponFactory.h"
#include "screens/ChangeColorGuage.h"
#include "screens/QuarterCircleButton.h"
#include "stage/IStage.h"

namespace {
/// Each bad weapon entry is reported once per run.
void reportOnce(const std::string& message) {
    // The set is static, so it outlives a single manager: a bad row met again in a later play
    // stays silent. insert().second is true only the first time a message is seen.
    static std::set<std::string> reported;
    if (reported.insert(message).second) eng::LogWarning(message);
}

// The save may have more slots than the HUD has entries; an index past the list gives nullptr, and
// the slot then works without a button.
eng::Transform* entryOf(const std::vector<eng::Handle<eng::RectTransform>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

bool isPortionRow(const WeaponEntity& row) {
    return row.Type == WeaponEntity::TypePattern::HealPortion ||
           row.Type == WeaponEntity::TypePattern::AtherPortion;
}
}  // namespace

// Answers from the weapon's database row, not from a weapon object, so it also works for weapons
// that are not equipped. Without app data or a row the answer is false.
bool IWeaponManager::IsAttackWeapon(int weaponId) {
    AppData* app = AppData::Instance();
    const WeaponEntity* row = app ? app->Db().WeaponList().Find(weaponId) : nullptr;
    return row && (row->Type == WeaponEntity::TypePattern::ProximityWeapon ||
                   row->Type == WeaponEntity::TypePattern::ShootingWeapon);
}

WeaponHud* WeaponManager::hud() const { return gameController ? WeaponHud::Of(*gameController) : nullptr; }

// Builds the weapon for a saved pair of id and level. An unset slot and an id of 0 both count as
// empty. A data error is caught here, so one bad row costs that slot and not the whole setup;
// callers must expect nullptr for a filled slot too.
std::unique_ptr<Weapon> WeaponManager::setWeapon(const std::optional<std::array<int, 2>>& slot) {
    if (!slot || (*slot)[0] == 0) return nullptr;
    try {
        return WeaponFactory::Create((*slot)[0], (*slot)[1], gameController);
    } catch (const WeaponDataError& e) {
        reportOnce(e.what());
        return nullptr;
    }
}

// The handler keeps a handle and not a raw pointer, and resolves it at each click, so a click that
// comes after the HUD is gone does nothing.
Weapon::ChangeWeaponHandler WeaponManager::changeWeaponHandler() {
    eng::Handle<WeaponHud> h(hud());
    return [h](int i) {
        if (WeaponHud* hudNow = h.Get()) hudNow->ChangeWeapon(i);
    };
}

// Shows a list entry as usable or empty: its button (child 1) takes or refuses input, its
// background is opaque or half transparent, and its picture is shown or hidden.
void WeaponManager::changeSelectWeaponActive(eng::Transform* button, bool isActive) {
    if (!button) return;
    if (button->childCount() > 1)
        if (auto* q = button->GetChild(1)->gameObject().GetComponent<QuarterCircleButton>())
            q->SetInteractable(isActive);
    if (auto* image = button->gameObject().GetComponent<eng::Image>()) {
        eng::Color c = image->color;
        c.a = isActive ? 1.0f : 0.5f;
        image->color = c;
    }
    // The tag lookup may yield the entry itself; switching that off would hide the whole entry
    // instead of just its picture.
    if (eng::Transform* picture = my_library::SelectChildByTag(button, "Image"); picture && picture != button)
        picture->gameObject().SetActive(isActive);
}

// The order matters: slots first, then the check of the selected index against them, then the HUD
// and the automatic weapon, which both depend on the selection.
WeaponManager::WeaponManager(IStage& gc) : gameController(&gc) {
    // Pause and Restart stop and resume these timers through the group, so a timer added to the
    // class has to be added here to stand still during a pause.
    pausableTimers.Add(comboTimer, missAutoAttackTimer, AutoAttackTimer, autoAttackEndTimer,
                       autoMachinGunTimer, emptyTimer);
    AppData* app = AppData::Instance();
    WeaponHud* h = hud();
    // GameClear leaves the index behind when a boss stage follows. It is cleared once read, so it
    // serves one stage only, and being set before the slots are filled it wins over the first
    // filled slot below.
    if (app && gc.IsBossStage() && app->SelectedWeaponIndex) {
        selectedWeaponIndex = app->SelectedWeaponIndex;
        app->SelectedWeaponIndex.reset();
    }
    auto handler = changeWeaponHandler();
    if (app) {
        const auto special = app->SaveData().SpecialWeapon();
        SpecialWeapon = setWeapon(std::array<int, 2>{special[0], special[1]});
    }
    if (SpecialWeapon) {
        SpecialWeapon->InitSpecialWeapon(gc);
        // The special weapon is outside the slot list, hence the index -1.
        SpecialWeapon->InitAfterCreate(h ? h->SpecialWeaponButton.Get() : nullptr, handler, -1);
    } else if (h) {
        // Without a special weapon the button stays in place but looks empty: gauge at zero, up to
        // two children hidden, and its own picture at half its present opacity.
        if (auto* g = h->SpecialWeaponGuageCircle.Get()) g->Init(0.0f, 0.0f);
        if (eng::RectTransform* button = h->SpecialWeaponButton.Get()) {
            for (int i = 0; i < std::min(2, button->childCount()); ++i)
                button->GetChild(i)->gameObject().SetActive(false);
            if (auto* image = button->gameObject().GetComponent<eng::Image>()) image->color.a *= 0.5f;
        }
    }
    if (app) {
        const auto& slots = app->SaveData().EquipWeapon();
        EquipWeapon.resize(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            eng::Transform* button = h ? entryOf(h->SelectWeaponButtonArray, i) : nullptr;
            EquipWeapon[i] = setWeapon(slots[i]);
            if (EquipWeapon[i]) {
                EquipWeapon[i]->InitAfterCreate(button, handler, static_cast<int>(i));
                // The first slot that yields a weapon becomes the selection, unless an index was
                // carried over.
                if (!selectedWeaponIndex) selectedWeaponIndex = static_cast<int>(i);
                isEquipWeapon = true;
            }
            changeSelectWeaponActive(button, EquipWeapon[i] != nullptr);
        }
        const auto& portions = app->SaveData().EquipPortion();
        EquipPortion.resize(portions.size());
        for (size_t i = 0; i < portions.size(); ++i) {
            eng::Transform* button = h ? entryOf(h->UsePortionButtonArray, i) : nullptr;
            EquipPortion[i] = setWeapon(portions[i]);
            if (EquipPortion[i]) {
                // Potions get no change handler: tapping one uses it and does not alter the weapon
                // selection.
                EquipPortion[i]->InitAfterCreate(button, nullptr, static_cast<int>(i));
                if (button && button->childCount() > 1)
                    if (auto* q = button->GetChild(1)->gameObject().GetComponent<QuarterCircleButton>()) {
                        q->RemoveListenerAll();
                        // Captures the slot number and not the potion, so usePortion looks up
                        // whatever the slot holds at the time of the tap.
                        q->onClick.AddListener([this, i] { usePortion(static_cast<int>(i)); });
                    }
                IsEquipPortion = true;
            }
            changeSelectWeaponActive(button, EquipPortion[i] != nullptr);
        }
    }
    // A carried index may no longer fit: it can lie outside the slots, or its slot can be empty.
    // With index 2 and only slot 0 filled, it is dropped here and the search below settles on 0.
    // If no slot is filled, the selection stays unset.
    if (selectedWeaponIndex &&
        (*selectedWeaponIndex < 0 || *selectedWeaponIndex >= static_cast<int>(EquipWeapon.size()) ||
         !EquipWeapon[static_cast<size_t>(*selectedWeaponIndex)]))
        selectedWeaponIndex.reset();
    if (!selectedWeaponIndex)
        for (size_t i = 0; i < EquipWeapon.size(); ++i)
            if (EquipWeapon[i]) {
                selectedWeaponIndex = static_cast<int>(i);
                break;
            }
    if (h) {
        if (auto* menu = h->ChangeWeaponMenuButton.Get())
            menu->gameObject().SetActive(isEquipWeapon || IsEquipPortion);
        if (auto* select = h->SelectWeaponButton.Get()) {
            select->gameObject().SetActive(isEquipWeapon);
            if (eng::Transform* parent = select->transform().parent(); parent && parent->childCount() > 0)
                parent->GetChild(0)->gameObject().SetActive(isEquipWeapon);
            if (app && app->SaveData().ControllerPosition() == 1) {
                select->IsRestrictAngle = true;
                select->MinAngle = 270;
                select->MaxAngle = 315;
            }
        }
    }
    if (Weapon* selected = SelectedWeapon()) {
        // Index 0 needs no rearranging: RelayOrder would then give each filled slot its own
        // number, which InitAfterCreate has already received.
        if (*selectedWeaponIndex != 0) ChangeWeapon(*selectedWeaponIndex);
        selected->ReflectionSelect();
    }
    // Hammers want to hear of other weapons' actions. The hammer is also passed as the owner key,
    // by which Broke removes its listener before the weapon is destroyed.
    forEachWeapon([this](Weapon& w) {
        if (auto* hammer = dynamic_cast<HammerSeries*>(&w))
            AtherWeaponAction.Add(
                [hammer](WeaponType type, float time) { hammer->AtherWeaponAction(type, time); }, hammer);
    });
    setAutoWeapon();
    if (h) {
        if (auto* laser = h->RealLaserGun.Get()) {
            laser->gameController = &gc;
            laser->Init(0, gc.StageScale.x);
        }
        if (auto* swing = h->RealHammer.Get()) {
            swing->gameController = &gc;
            swing->Init(0);
        }
        if (auto* area = h->AutoAttackAreaTrigger.Get()) {
            eng::Handle<IStage> owner(&gc);
            // Holds the stage's handle and asks it for its manager on each trigger, so nothing
            // here points straight at this object. The cast skips a stage whose weapons are
            // managed by another class.
            area->TriggerAction = [owner](eng::GameObject& other) {
                IStage* c = owner.Get();
                if (auto* m = c ? dynamic_cast<WeaponManager*>(c->Weapons()) : nullptr)
                    m->checkAutoAttack(other);
            };
        }
    }
    if (auto* combo = gc.comboGuage.Get()) combo->Init(0.0f, 1.0f);
    IsAutoAttackArea();
    // Set last, once slots, selection and HUD links are all in place.
    completeFlag = true;
}

// The swing and the trigger area belong to the scene and can outlive the manager. The swing's
// weapon pointer refers to an object destroyed along with the slots, so it is cleared while the
// members still exist.
WeaponManager::~WeaponManager() {
    if (PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController)) swing->weapon = nullptr;
    if (WeaponHud* h = hud())
        if (auto* area = h->AutoAttackAreaTrigger.Get()) area->TriggerAction = nullptr;
}

// Gives nullptr for no selection, an index out of range or an empty slot, so callers need just one
// test. The slot keeps ownership: the pointer is dead once Broke has replaced the weapon.
Weapon* WeaponManager::SelectedWeapon() const {
    if (!selectedWeaponIndex || *selectedWeaponIndex < 0 ||
        *selectedWeaponIndex >= static_cast<int>(EquipWeapon.size()))
        return nullptr;
    return EquipWeapon[static_cast<size_t>(*selectedWeaponIndex)].get();
}

// Pattern 2 stands for the selected weapon and 1 for the special weapon; with another value no
// weapon is automatic. As 2 refers to the selection, the automatic weapon changes along with it.
Weapon* WeaponManager::AutoWeapon() const {
    if (autoWeaponPattern == 2) return SelectedWeapon();
    if (autoWeaponPattern == 1) return SpecialWeapon.get();
    return nullptr;
}

// Empty slots are skipped, so fn gets a real weapon. It must not add or remove slots, since the
// loops run over the vectors themselves.
void WeaponManager::forEachWeapon(const std::function<void(Weapon&)>& fn, bool withPortions) {
    for (auto& w : EquipWeapon)
        if (w) fn(*w);
    if (SpecialWeapon) fn(*SpecialWeapon);
    if (withPortions)
        for (auto& p : EquipPortion)
            if (p) fn(*p);
}

// The types that work for as long as the button is down. Only these react to the pointer-down
// handlers; the others act on the click.
bool WeaponManager::isHoldWeapon(WeaponType type) {
    return type == WeaponType::MachineGun || type == WeaponType::Chainsaw || type == WeaponType::LaserGun;
}

// ---- per frame ----

void WeaponManager::UpdateValue() {
    // Weapons and potions go first, so that the selected weapon's button is then refreshed from
    // this frame's values.
    forEachWeapon([](Weapon& w) { w.UpdateValue(); }, true);
    if (Weapon* selected = SelectedWeapon()) selected->ReflectionSelect();
    // No hit came within the combo window: the text is made invisible and the count starts again
    // from zero, which also brings ComboFactor back to 1.
    if (comboTimer && comboTimer->CheckElapd()) {
        comboTimer.reset();
        gameController->updatecomboTextA(0);
        comboCount = 0;
    }
    autoStep();
    if (emptyTimer && emptyTimer->CheckElapd()) {
        emptyTimer.reset();
        if (WeaponHud* h = hud())
            if (auto* mark = h->EmptyEffect.Get()) mark->SetActive(false);
    }
    // Chosen anew each frame of play, so the effect follows a change of weapon or stock without an
    // explicit call. The state is tested first because an animator may lack it.
    if (gameController->NowGameStatus() == ConstValue::GameStatus::Playing) {
        PlayerParts* parts = gameController->PlayerRect
                                 ? gameController->PlayerRect->gameObject().GetComponent<PlayerParts>()
                                 : nullptr;
        if (eng::Animator* effect = parts ? parts->LaserGunEffect.Get() : nullptr) {
            const std::string state = IsLaserGunEffect() ? "Laser99Effect" : "Default";
            if (effect->HasState(state)) AnimatorUtil::Play(*effect, state);
        }
    }
}

// ---- selection ----

std::vector<int> WeaponManager::RelayOrder(const std::vector<bool>& filled, int index) {
    // Gives each filled slot its place on the buttons: 0 is the main button, -1 means not placed.
    // Slots after the chosen one keep their own number; those before it move to the next filled
    // slot's number, closing the gap it leaves. With four filled slots and index 2 the result is
    // 1, 2, 0, 3. With slot 1 empty and index 3 it is 2, -1, 3, 0.
    std::vector<int> order(filled.size(), -1);
    if (index < 0 || index >= static_cast<int>(filled.size()) || !filled[static_cast<size_t>(index)])
        return order;
    order[static_cast<size_t>(index)] = 0;
    for (int s = 0; s < static_cast<int>(filled.size()); ++s) {
        if (!filled[static_cast<size_t>(s)] || s == index) continue;
        if (s > index) {
            order[static_cast<size_t>(s)] = s;
            continue;
        }
        // The search ends at the chosen slot at the latest, since that one is filled and lies
        // after s.
        int next = s + 1;
        while (next < static_cast<int>(filled.size()) && !filled[static_cast<size_t>(next)]) ++next;
        order[static_cast<size_t>(s)] = next;
    }
    return order;
}

// Makes the weapon in slot index the selected one. The weapons stay in their slots and only their
// places on the buttons move. An empty slot or an index out of range is ignored, and the menu then
// stays as it is.
void WeaponManager::ChangeWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(EquipWeapon.size()) ||
        !EquipWeapon[static_cast<size_t>(index)])
        return;
    WeaponHud* h = hud();
    if (h) h->SwitchChangeWeaponPanel(0);
    std::vector<bool> filled;
    for (auto& w : EquipWeapon) filled.push_back(w != nullptr);
    const std::vector<int> order = RelayOrder(filled, index);
    auto handler = changeWeaponHandler();
    for (size_t s = 0; s < EquipWeapon.size(); ++s)
        if (EquipWeapon[s] && order[s] >= 0) EquipWeapon[s]->ChangeWeapon(order[s], handler);
    // Must come before the calls below: changeWeaponButton reads the selection through
    // SelectedWeapon.
    selectedWeaponIndex = index;
    if (IPlayerView* view = gameController->PlayerView()) view->ChangeImage();
    changeWeaponButton();
    // The mark was raised for the previous weapon, so it goes at once and does not wait for its
    // timer.
    if (emptyTimer) {
        emptyTimer.reset();
        if (h)
            if (auto* mark = h->EmptyEffect.Get()) mark->SetActive(false);
    }
    changeBgm();
}

// Brings everything that depends on the selection up to date. Held weapons are released first, so
// that none goes on firing after losing its button; the automatic attack is stopped before a new
// automatic weapon is chosen and the area is checked again.
void WeaponManager::changeWeaponButton() {
    PointerUpAllWeapon();
    if (Weapon* selected = SelectedWeapon()) selected->ReflectionSelect();
    changeBgm();
    StopAutoAttack();
    setAutoWeapon();
    IsAutoAttackArea();
}

void WeaponManager::PointerUpAllWeapon() {
    forEachWeapon([](Weapon& w) { w.PointerUp(); });
}

void WeaponManager::SelectedWeaponPointerUp() {
    if (Weapon* selected = SelectedWeapon()) selected->PointerUp();
}

bool WeaponManager::IsSelectedAutoAttacking() const { return autoWeaponPattern == 2 && AutoAttackingFlag(); }

// ---- use by buttons ----

void WeaponManager::useWeapon(Weapon& weapon, UseWeaponPattern pattern) {
    weapon.Use(pattern);
    // An empty weapon may no longer suit the automatic attack, so the choice and the area are
    // worked out again.
    if (weapon.IsEmpty()) {
        setAutoWeapon();
        IsAutoAttackArea();
    }
}

void WeaponManager::changeAutoWeapon(int pattern) {
    // Has to happen before the pattern changes, because AutoWeapon derives its answer from it;
    // afterwards the release would reach the new weapon and the old one would go on.
    if (Weapon* current = AutoWeapon()) current->PointerUp();
    autoWeaponPattern = pattern;
    StopAutoAttack();
    changeBgm();
    IsAutoAttackArea();
}

// With the automatic switch on, the first tap on an attack weapon that is not the automatic one
// just makes it so, without firing. With pattern 1, a tap sets pattern 2 and the next tap uses the
// weapon. With the switch off, each tap uses it.
void WeaponManager::OnClick_SelectWeaponButton() {
    Weapon* selected = SelectedWeapon();
    if (!selected) return;
    if (toggleOn() && autoWeaponPattern != 2 && selected->IsAttack())
        changeAutoWeapon(2);
    else
        useWeapon(*selected, UseWeaponPattern::Button);
}

// The counterpart of OnClick_SelectWeaponButton, with pattern 1 for the special weapon.
void WeaponManager::OnClick_SpecialWeaponButton() {
    Weapon* special = SpecialWeapon.get();
    if (!special) return;
    if (toggleOn() && autoWeaponPattern != 1 && special->IsAttack())
        changeAutoWeapon(1);
    else
        useWeapon(*special, UseWeaponPattern::Button);
}

void WeaponManager::PointerDown_SelectWeapon() {
    Weapon* selected = SelectedWeapon();
    if (!selected || !isHoldWeapon(selected->Type())) return;
    // While another weapon is automatic, the press must not fire: the click that follows it makes
    // this weapon the automatic one.
    if (toggleOn() && autoWeaponPattern != 2) return;
    selected->PointerDown(UseWeaponPattern::Button);
}

void WeaponManager::PointerDown_SpecialWeapon() {
    Weapon* special = SpecialWeapon.get();
    if (!special || !isHoldWeapon(special->Type())) return;
    if (toggleOn() && autoWeaponPattern != 1) return;
    special->PointerDown(UseWeaponPattern::Button);
}

// Replaces a broken weapon by what its Broken call returns. The slot owns the weapon, so the
// assignment in replace destroys it; the name, the listener and the comparison with the automatic
// weapon are therefore dealt with beforehand, and broken must not be used after that.
void WeaponManager::Broke(Weapon& broken, int brokedAfterWeaponId) {
    gameController->DisplayTextWindow({broken.weapon->Name.value_or("") + "が折れてしまった・・・"}, nullptr,
                                      false);
    // Otherwise the next action of another weapon would call into a destroyed hammer.
    AtherWeaponAction.RemoveOwner(&broken);
    const bool wasAuto = toggleOn() && AutoWeapon() == &broken;
    auto replace = [&](std::unique_ptr<Weapon>& slot) {
        if (slot.get() != &broken) return;
        try {
            // If creating the successor throws, the assignment does not take place and the slot
            // keeps the broken weapon.
            slot = broken.Broken(brokedAfterWeaponId);
        } catch (const WeaponDataError& e) {
            reportOnce(e.what());
        }
    };
    for (auto& slot : EquipWeapon) replace(slot);
    replace(SpecialWeapon);
    if (wasAuto) {
        StopAutoAttack();
        setAutoWeapon();
        changeBgm();
        IsAutoAttackArea();
    }
    changeWeaponButton();
    if (AppData* app = AppData::Instance()) app->SaveData().SetIsBrokenAlert(true);
}

void WeaponManager::usePortion(int index) {
    if (index < 0 || index >= static_cast<int>(EquipPortion.size())) return;
    if (Weapon* portion = EquipPortion[static_cast<size_t>(index)].get())
        portion->Use(UseWeaponPattern::Button);
}

void WeaponManager::showEmpty() {
    if (WeaponHud* h = hud())
        if (auto* mark = h->EmptyEffect.Get()) mark->SetActive(true);
    // A second call while the mark is showing starts the time afresh. UpdateValue hides the mark
    // when it has run out, ChangeWeapon possibly sooner.
    emptyTimer.emplace(EMPTY_TIME);
}

// ---- pick-ups and stock ----

int WeaponManager::GetWeapon(int weaponId, int lv, bool count) {
    // Returns 1 when the item went into a slot, 2 when no slot was free, 3 for a row of ScriptType
    // 8, and 0 when nothing was placed: no app data, no row, or the item is already equipped.
    AppData* app = AppData::Instance();
    if (!app) return 0;
    SaveData& save = app->SaveData();
    // Done before the checks, so the save is told of the item even when it ends up in no slot.
    // Without count the number is changed by 0.
    save.ChangePossessionWeapon(weaponId, lv, count ? 1 : 0);
    const WeaponEntity* row = app->Db().WeaponList().Find(weaponId);
    if (!row) {
        reportOnce("m_weapon [weapon_id=" + std::to_string(weaponId) + "]: no such row (picked up)");
        return 0;
    }
    if (row->ScriptType == 8) return 3;
    const bool portion = isPortionRow(*row);
    auto& list = portion ? EquipPortion : EquipWeapon;
    // Compares ids only, so the same weapon at another level does not take a second slot.
    for (auto& w : list)
        if (w && w->weapon->WeaponId == weaponId) return 0;
    if (!portion && SpecialWeapon && SpecialWeapon->weapon->WeaponId == weaponId) return 0;
    // A copy of the saved slots: it is changed here and handed back through SetEquipPortion or
    // SetEquipWeapon below.
    std::vector<SaveData::Slot> slots = portion ? save.EquipPortion() : save.EquipWeapon();
    // The same idea of an empty slot as in setWeapon: unset, or id 0.
    auto freeSlot =
        std::find_if(slots.begin(), slots.end(), [](const SaveData::Slot& s) { return !s || (*s)[0] == 0; });
    if (freeSlot == slots.end()) return 2;
    const size_t i = static_cast<size_t>(freeSlot - slots.begin());
    *freeSlot = SaveData::IntPair{weaponId, lv};
    // The list can be shorter than the saved slots, and list[i] would then lie outside it.
    if (list.size() < slots.size()) list.resize(slots.size());
    list[i] = setWeapon(*freeSlot);
    WeaponHud* h = hud();
    eng::Transform* button =
        h ? entryOf(portion ? h->UsePortionButtonArray : h->SelectWeaponButtonArray, i) : nullptr;
    if (list[i]) {
        list[i]->InitAfterCreate(button, portion ? nullptr : changeWeaponHandler(), static_cast<int>(i));
        if (portion && button && button->childCount() > 1)
            if (auto* q = button->GetChild(1)->gameObject().GetComponent<QuarterCircleButton>())
                q->onClick.AddListener([this, i] { usePortion(static_cast<int>(i)); });
    }
    changeSelectWeaponActive(button, true);
    if (portion) {
        save.SetEquipPortion(slots);
        IsEquipPortion = true;
    } else {
        save.SetEquipWeapon(slots);
        // The first weapon picked up with empty hands becomes the selected one straight away, and
        // the automatic choice is made again because it can depend on the selection.
        if (!SelectedWeapon() && list[i]) {
            selectedWeaponIndex = static_cast<int>(i);
            setAutoWeapon();
            IsAutoAttackArea();
            list[i]->ReflectionSelect();
        }
        isEquipWeapon = true;
        if (h)
            if (auto* select = h->SelectWeaponButton.Get()) {
                select->gameObject().SetActive(true);
                if (eng::Transform* parent = select->transform().parent(); parent && parent->childCount() > 0)
                    parent->GetChild(0)->gameObject().SetActive(true);
            }
    }
    if (h)
        if (auto* menu = h->ChangeWeaponMenuButton.Get()) menu->gameObject().SetActive(true);
    return 1;
}

// An equipped item changes its own stock, so that the object in use learns of it; the search
// covers weapons, special weapon and potions and stops at the first match. Only for an item that
// is not equipped is the save changed directly.
void WeaponManager::ChangeStock(int weaponId, int count) {
    for (auto& w : EquipWeapon)
        if (w && w->weapon->WeaponId == weaponId) return w->ChangeBulletStock(count);
    if (SpecialWeapon && SpecialWeapon->weapon->WeaponId == weaponId)
        return SpecialWeapon->ChangeBulletStock(count);
    for (auto& p : EquipPortion)
        if (p && p->weapon->WeaponId == weaponId) return p->ChangeBulletStock(count);
    if (AppData* app = AppData::Instance()) app->SaveData().AddPossessionBullet(weaponId, count);
}

// Picks a type whose stock has room: its bullet row must exist with a MaxCount above 0, and the
// saved stock must be below that. When all are full or use no bullets the result is nullopt.
std::optional<WeaponType> WeaponManager::GetEquipBulletRandom() const {
    AppData* app = AppData::Instance();
    if (!app) return std::nullopt;
    std::vector<WeaponType> candidates;
    auto consider = [&](const Weapon* w) {
        if (!w) return;
        const BulletEntity* bullet = app->Db().BulletList().Find(w->weapon->WeaponId);
        if (bullet && bullet->MaxCount > 0 &&
            app->SaveData().GetPossessionBullet(w->weapon->WeaponId) < bullet->MaxCount)
            candidates.push_back(w->Type());
    };
    for (const auto& w : EquipWeapon) consider(w.get());
    consider(SpecialWeapon.get());
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
}

// ---- combo ----

float WeaponManager::ComboFactor(int count) {
    // Tested from the highest step down, so the first match is the right one: 24 hits give 1.3, 25
    // give 1.4.
    if (count >= 50) return 1.5f;
    if (count >= 25) return 1.4f;
    if (count >= 10) return 1.3f;
    if (count >= 5) return 1.2f;
    if (count >= 2) return 1.1f;
    return 1.0f;
}

float WeaponManager::DamageMagnification() const {
    // The factors multiply. A combo of 10 with both flags set gives 1.3 * 1.2 * 1.5 = 2.34.
    float factor = ComboFactor(comboCount);
    if (Player* player = gameController->PlayerData) {
        if (player->BattlePortionFlag) factor *= 1.2f;
        if (player->EixirFlag) factor *= 1.5f;
    }
    return factor;
}

void WeaponManager::comboUp() {
    // Counts a hit. The time allowed until the next one equals the gauge's AnimationTime, given in
    // seconds and turned into milliseconds, or 1000 ms without a gauge. The first hit only starts
    // the time; the text appears from the second.
    Guage* gauge = gameController->comboGuage.Get();
    const float comboMs = (gauge ? gauge->AnimationTime : 1.0f) * 1000.0f;
    auto restartTimer = [&] {
        // A running timer is restarted and not replaced, so comboMs matters only when a new combo
        // begins.
        if (comboTimer)
            comboTimer->Reset(Timer::Now());
        else
            comboTimer.emplace(comboMs);
    };
    restartTimer();
    if (gauge) {
        gauge->GuageStop();
        const bool animation = gauge->ChangedAnimation;
        // The gauge jumps to full with the animation off, then runs down to 0 with it on, so it
        // shows the time left on comboTimer.
        gauge->ChangedAnimation = false;
        gauge->SetValue(1);
        gauge->ChangedAnimation = true;
        gauge->SetValue(0);
        (void)animation;
    }
    comboCount += 1;
    if (comboCount < 2) return;
    restartTimer();
    if (eng::Text* text = gameController->comboText.Get()) {
        // Scales the number with the canvas: 32 at a height of 1334, 64 at 2668. The cast cuts off
        // the fraction, so a height of 1000 gives 23.
        const int size = static_cast<int>(gameController->CanvasHeight() * 32 / 1334);
        text->text = "<size=" + std::to_string(size) + ">" + std::to_string(comboCount) + "</size>\ncombo";
        gameController->updatecomboTextA(1);
    }
}

// ---- looks and music ----

Weapon* WeaponManager::weaponInUse() const {
    // With the automatic switch on, only the automatic weapon counts, and that may be none even
    // though a weapon is selected. With it off, it is the selected weapon.
    if (toggleOn()) {
        if (autoWeaponPattern == 1) return SpecialWeapon.get();
        if (autoWeaponPattern == 2) return SelectedWeapon();
        return nullptr;
    }
    return SelectedWeapon();
}

bool WeaponManager::IsMachineGunImage() const {
    // The sound counts as well, so the machine-gun look stays until the shots have died away, even
    // if the weapon has changed in the meantime.
    Weapon* w = weaponInUse();
    return (w && w->Type() == WeaponType::MachineGun) ||
           weapon_sound::IsPlaying(ConstValue::SeIndex::ShotingMachineGun);
}

bool WeaponManager::IsMachineGunBgm() const {
    // Unlike the image, the music depends on stock: an empty machine gun no longer counts.
    Weapon* w = weaponInUse();
    return w && w->Type() == WeaponType::MachineGun && w->bulletStock != 0;
}

bool WeaponManager::IsLaserGunEffect() const {
    Weapon* w = weaponInUse();
    AppData* app = AppData::Instance();
    return w && w->Type() == WeaponType::LaserGun && w->bulletStock != 0 && app && app->LvData().LvUpExp == 0;
}

bool WeaponManager::IsRadio() const { return RadioCasette::IsRadio(); }

void WeaponManager::changeBgm() {
    // The stage's guarded music re-check: it leaves a playing radio cassette (and the loading display)
    // alone, and otherwise brings back the stage's music (the machine gun's while that is the weapon in use).
    gameController->ChangeBgm(false);
}

// ---- pause and the end of play ----

void WeaponManager::Pause() {
    // Stops the manager's own timers, the weapons with the potions, and the swing, which is a
    // scene object and so not reached through the slots.
    pausableTimers.Pause();
    // After a cleared game, weapons are released and not paused, so that a held one ends instead
    // of waiting for a restart.
    const bool clear = gameController->NowGameStatus() == ConstValue::GameStatus::GameClear;
    // The potions too: an effect (the star, a timed potion, the radio) lasts its time of play.
    forEachWeapon([clear](Weapon& w) { clear ? w.PointerUp() : w.Pause(); }, true);
    if (PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController)) swing->Pause();
}

void WeaponManager::Restart() {
    pausableTimers.Resume();
    forEachWeapon([](Weapon& w) { w.Restart(); }, true);
    if (PlayerSwingHammer* swing = HammerSeries::RealHammer(gameController)) swing->Restrart();
    // An automatic attack still under way goes on by its own resumed timer. The area is looked at
    // again only when none of the three attack timers is set, or when the last attempt missed.
    if (!(AutoAttackTimer || autoMachinGunTimer || autoAttackEndTimer) || missAutoAttackTimer)
        IsAutoAttackArea();
}

void WeaponManager::StopGuage() {
    forEachWeapon([](Weapon& w) { w.StopGuage(); });
}

void WeaponManager::RaidCar() {
    forEachWeapon([](Weapon& w) { w.RaidCar(); });
}

void WeaponManager::gameEnd() {
    // Switched off first, so that no enemy entering the area can start an automatic attack while
    // the weapons are being shut down.
    if (WeaponHud* h = hud())
        if (auto* c = h->AutoAttackAreaCollider.Get()) c->SetEnabled(false);
    PointerUpAllWeapon();
    // Dispose leaves the weapons in their slots, which is why GameOver can still ask SlingshotLess
    // afterwards.
    forEachWeapon([](Weapon& w) { w.Dispose(); });
    StopAutoAttack();
}

void WeaponManager::GameClear(bool nextBossFlag) {
    gameEnd();
    // The constructor of the boss stage's manager reads this index, so the player goes on with the
    // same weapon.
    if (nextBossFlag)
        if (AppData* app = AppData::Instance()) app->SelectedWeaponIndex = selectedWeaponIndex;
}

void WeaponManager::GameOver() {
    gameEnd();
    if (SlingshotLess()) showSlingshotLessInfo();
}

// The text component holds its own format, and the result overwrites it, so the placeholder is
// gone after the first call. The name comes from stage 1 of area 1; without one the placeholder
// becomes empty.
void WeaponManager::showSlingshotLessInfo() {
    WeaponHud* h = hud();
    eng::Text* info = h ? h->ShowSlingshotLessInfo.Get() : nullptr;
    AppData* app = AppData::Instance();
    if (!info || !app) return;
    const auto* area1 = app->Db().StageList().Find(1);
    const StageEntity* first = area1 ? area1->Find(1) : nullptr;
    info->text = Format(info->text, first && first->StageName ? *first->StageName : std::string());
    info->gameObject().SetActive(true);
}

// True when a slingshot is equipped in any weapon slot or as the special weapon and the saved
// stock is 0. The stock is looked up with the weapon type's number as the weapon id, so the two
// have to agree for the slingshot.
bool WeaponManager::SlingshotLess() const {
    AppData* app = AppData::Instance();
    if (!app) return false;
    bool equipped = SpecialWeapon && SpecialWeapon->Type() == WeaponType::Slingshot;
    for (const auto& w : EquipWeapon) equipped = equipped || (w && w->Type() == WeaponType::Slingshot);
    return equipped && app->SaveData().GetPossessionBullet(static_cast<int>(WeaponType::Slingshot)) == 0;
}
