// The support weapons in the game scene of area 1 stage 1: bombs picked up, chosen in the weapon menu and
// thrown from the weapon button land near the player and blow up in the stage's overlay.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "player/WeaponHud.h"
#include "player/WeaponManager.h"
#include "player/weapons/CreatedBomb.h"
#include "player/weapons/Explosion.h"
#include "player/weapons/ShockWaveBullet.h"
#include "tests/play/GameSceneHarness.h"

namespace {

TEST(ExplosivesPlay, ABombThrownInTheStageLandsByThePlayerAndBlowsUp) {
    play_test::GameScene game{1, 1};
    GameController& gc = game.controller();
    auto& weapons = *dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    gc.PopItemTriggerAction(false, ConstValue::PopItem::Bomb, nullptr);
    int slot = -1;
    for (size_t i = 0; i < weapons.EquipWeapon.size(); ++i)
        if (weapons.EquipWeapon[i] && weapons.EquipWeapon[i]->Type() == WeaponType::Bomb)
            slot = static_cast<int>(i);
    ASSERT_GE(slot, 0);
    weapons.ChangeWeapon(slot);
    game.harness.Frames(2);
    // The menu is laid again around the choice: each weapon shows its own stock on the button it moved to.
    for (const auto& w : weapons.EquipWeapon) {
        if (w && w->bulletStockText) {
            EXPECT_EQ(w->bulletStockText->text, w->StockText()) << w->weapon->WeaponId;
        }
    }
    weapons.OnClick_SelectWeaponButton();
    auto bombs = eng::GameObject::FindObjectsOfType<CreatedBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    game.harness.Frames(15);
    const eng::Vec3 player = gc.PlayerRect->position();
    const eng::Vec3 bomb = bombs[0]->transform().position();
    EXPECT_LT((eng::Vec2{bomb.x - player.x, bomb.y - player.y}).magnitude(), 300)
        << bomb.x << "," << bomb.y << " vs " << player.x << "," << player.y;
    game.harness.Frames(50);
    auto blasts = eng::GameObject::FindObjectsOfType<Explosion>();
    ASSERT_EQ(blasts.size(), 1u);
    const eng::Vec3 at = blasts[0]->transform().position();
    EXPECT_NEAR(at.x, bomb.x, 1);
    EXPECT_NEAR(at.y, bomb.y, 1);
}

}  // namespace
