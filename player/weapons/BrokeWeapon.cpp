/*
 * Replaces the stock display of a weapon button with a broken mark. Creation and a weapon change
 * both run the base class first and then call showBrokeMark(), so the mark goes on after the base
 * class has done its work.
 */
#include "player/weapons/BrokeWeapon.h"

#include "core/AppData.h"
#include "core/MyLibrary.h"
#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "stage/IStage.h"

namespace {
/// Shows the image tagged "Broke" under button, mirrored for the left-handed controller.
void showBrokeMark(eng::Transform* button) {
    eng::Transform* mark = button ? my_library::SelectChildByTag(button, "Broke") : nullptr;
    auto* image = mark ? mark->gameObject().GetComponent<eng::Image>() : nullptr;
    if (!image) return;
    image->SetEnabled(true);
    AppData* app = AppData::Instance();
    // Without AppData the mark keeps its right-handed form; the negative x scale below flips it.
    const bool left = app && app->SaveData().ControllerPosition() == 1;
    mark->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
}
}  // namespace

void BrokeWeapon::InitAfterCreate(eng::Transform* weaponButton, ChangeWeaponHandler changeWeapon, int index,
                                  std::optional<int> selectIndex) {
    Weapon::InitAfterCreate(weaponButton, std::move(changeWeapon), index, selectIndex);
    // Hiding the text's parent takes away the whole stock display, not just the number.
    if (auto* text = bulletStockText.Get())
        if (eng::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(false);
    showBrokeMark(weaponButton);
}

void BrokeWeapon::ChangeWeapon(int index, const ChangeWeaponHandler& changeWeapon) {
    Weapon::ChangeWeapon(index, changeWeapon);
    WeaponHud* hud = gameController ? WeaponHud::Of(*gameController) : nullptr;
    // An index outside the button array leaves the marks as they are.
    if (!hud || index < 0 || index >= static_cast<int>(hud->SelectWeaponButtonArray.size())) return;
    showBrokeMark(hud->SelectWeaponButtonArray[static_cast<size_t>(index)].Get());
}
