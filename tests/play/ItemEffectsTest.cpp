// The pick-up effects in the game scene of area 1 stage 1, against the real weapon manager: what each
// kind of item gives (stock, weapons into free slots, hit points, stamina, key items), the message it
// queues, the floating text and flash it shows, the peach's draws summed by weapon, and an item kind
// without an effect that changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "play/GetItemEffects.h"
#include "play/PopItemEffects.h"
#include "player/WeaponManager.h"
#include "tests/play/GameSceneHarness.h"

namespace {

using I = ConstValue::PopItem;

// The members are set up in this order: the scene first, then references into it. The casts are
// dereferenced at once, so the scene must already have a real WeaponManager and its effects
// display.
struct ItemScene {
    play_test::GameScene game{1, 1};
    GameController& gc = game.controller();
    WeaponManager& weapons = *dynamic_cast<WeaponManager*>(gc.WeaponMgr.get());
    GetItemEffects& display = *GetItemEffects::Of(gc);
    SaveData& save = game.app().SaveData();

    // Stock is kept in the save data under the weapon's id, apart from whether that weapon is
    // equipped.
    int stock(int id) { return save.GetPossessionBullet(id); }
    // Looks in the weapon slots and the portion slots alike; empty slots are skipped.
    bool equipped(int id) const {
        return std::any_of(weapons.EquipWeapon.begin(), weapons.EquipWeapon.end(),
                           [id](const auto& w) { return w && w->weapon->WeaponId == id; }) ||
               std::any_of(weapons.EquipPortion.begin(), weapons.EquipPortion.end(),
                           [id](const auto& w) { return w && w->weapon->WeaponId == id; });
    }
    /// Every row of the queued text blocks.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        if (gc.textController)
            for (const auto& block : gc.textController->TextDataList)
                for (const auto& row : block->TextRowDataList) out.push_back(row.TextData);
        return out;
    }
    // Compares the whole row, line break included, so a message of two lines must be given as one
    // string.
    bool said(const std::string& text) const {
        auto r = rows();
        return std::find(r.begin(), r.end(), text) != r.end();
    }
    // The newest floating text is last in the list, and its label is on the first child. Gives an
    // empty string when there is none.
    std::string lastFloating() const {
        const auto& list = display.getHealList;
        if (list.empty() || !list.back()) return "";
        auto* text = list.back()->transform().GetChild(0)->gameObject().GetComponent<eng::Text>();
        return text ? text->text : "";
    }
    bool anyFlash() const {
        return std::any_of(display.getItemEffects.begin(), display.getItemEffects.end(), [](const auto& a) {
            return a && a->GetCurrentAnimatorStateInfo(0).IsName("GetItemEffect");
        });
    }
};

// Collects each weapon id a player can get, then strikes its kind off the list of kinds that
// exist. What remains cannot be had in these areas.
TEST(ItemEffects, EveryWeaponAndConsumableKindLiesInAStageOfTheFirstFourAreas) {
    ItemScene s;
    auto& db = s.game.app().Db();
    // What a new player holds, and every weapon an item in a stage of areas 1 to 4 gives.
    std::set<int> obtainable;
    // The first number of a filled slot is the weapon's id.
    for (const auto& slot : s.save.EquipWeapon())
        if (slot) obtainable.insert((*slot)[0]);
    for (int area = 1; area <= 4; ++area)
        for (int stage = 0; stage <= 4; ++stage) {
            // Section 0 is put in by hand so that its items are counted even when the scene list
            // has no row for it.
            std::set<int> sections{0};
            for (const auto& [scene, row] : db.GetSceneListByAreaIdAndStageIdAndPatternId(area, stage, 1))
                sections.insert(scene);
            for (int scene : sections)
                for (const PopItemEntity& item :
                     db.GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(area, stage, scene, 1))
                    for (int id : item.PopItemId)
                        if (const auto* row = pop_item_effects::Find(static_cast<I>(id));
                            row && row->weaponId)
                            obtainable.insert(row->weaponId);
        }
    // Every kind (script type) but the broken form, which only a worn weapon becomes.
    std::map<int, std::string> missing;
    // Keyed by kind, so one weapon stands for its whole kind and only the first name is kept for
    // the failure message.
    for (const auto& [id, weapon] : db.WeaponList())
        if (weapon.ScriptType > 0 && weapon.ScriptType != 8)
            missing.emplace(weapon.ScriptType, weapon.Name.value_or(""));
    // One obtainable weapon is enough to clear its kind, whatever other weapons share it.
    for (int id : obtainable)
        if (const WeaponEntity* weapon = db.WeaponList().Find(id)) missing.erase(weapon->ScriptType);
    // Names each missing kind in a failure of its own, which the bare count below would not tell.
    for (const auto& [kind, name] : missing)
        ADD_FAILURE() << "no " << name << " (kind " << kind << ") in areas 1-4";
    EXPECT_EQ(missing.size(), 0u);
}

TEST(ItemEffects, EveryItemKindHasItsEffectAndTheWeaponsItNamesExist) {
    ItemScene s;
    auto& db = s.game.app().Db();
    // Runs over the ids from 1 up to the count, which is itself not an item. A missing row stops
    // the test, since the row is read right after.
    for (int id = 1; id < ConstValue::POP_ITEM_COUNT; ++id) {
        const auto* row = pop_item_effects::Find(static_cast<I>(id));
        ASSERT_NE(row, nullptr) << ConstValue::Name(static_cast<I>(id));
        // A weapon id of 0 marks an item that gives no weapon. Any other must be in both the
        // weapon and the bullet list, which share the id.
        if (row->weaponId) {
            EXPECT_NE(db.WeaponList().Find(row->weaponId), nullptr) << id;
            EXPECT_NE(db.BulletList().Find(row->weaponId), nullptr) << id;
        }
    }
    EXPECT_EQ(pop_item_effects::Find(I::Bag), nullptr);
}

// The order of the pick-ups matters: each new weapon takes a free slot, and the later checks count
// on all of them being taken.
TEST(ItemEffects, StockAndWeaponsGoThroughTheWeaponManagerWithTheirMessages) {
    ItemScene s;
    const int stones = s.stock(1);
    s.gc.PopItemTriggerAction(true, I::SlingshotBullet5, nullptr);
    EXPECT_EQ(s.stock(1), stones + 5);
    // The equipped weapon carries a stock number of its own, so the pick-up has to reach both it
    // and the save data.
    EXPECT_EQ(s.weapons.SelectedWeapon()->bulletStock, stones + 5);  // the equipped slingshot itself
    EXPECT_TRUE(s.said("パチンコの石を5個入手した。"));
    EXPECT_TRUE(s.anyFlash());

    EXPECT_FALSE(s.equipped(27));
    s.gc.PopItemTriggerAction(true, I::Bomb, nullptr);
    EXPECT_EQ(s.stock(27), 5);
    EXPECT_TRUE(s.equipped(27));
    EXPECT_TRUE(s.said("爆弾を5個を入手した。\n控え装備にセットした｡"));

    s.gc.PopItemTriggerAction(true, I::MachineGun, nullptr);
    EXPECT_EQ(s.stock(16), 100);
    EXPECT_TRUE(s.equipped(16));
    EXPECT_TRUE(s.said("マシンガンとマシンガンの弾100発を入手した。\n控え装備にセットした｡"));

    s.gc.PopItemTriggerAction(true, I::LaserGun, nullptr);
    EXPECT_TRUE(s.equipped(29));
    EXPECT_TRUE(s.said("レーザーガンを入手した。\n控え装備にセットした｡"));
    s.gc.PopItemTriggerAction(true, I::ShockWaveSword, nullptr);  // the fifth slot is gone by now
    EXPECT_TRUE(s.said("ショックウェーブソードを入手した。\nこれ以上装備することができない..."));
    // The sword is still reported as received, but without a free slot it must not turn up among
    // the equipped ones.
    EXPECT_FALSE(s.equipped(19));

    s.gc.PopItemTriggerAction(true, I::Portion3, nullptr);
    EXPECT_TRUE(s.said("回復薬を3個を入手した。"));

    // Sets the mines to their limit directly, so the pick-up meets a full stock and the message
    // has to give both refusals.
    s.save.SetPossessionBullet(28, 30);  // full: nothing more is taken
    s.gc.PopItemTriggerAction(true, I::Mine, nullptr);
    EXPECT_EQ(s.stock(28), 30);
    EXPECT_TRUE(
        s.said("地雷はこれ以上持てない...\nこれ以上装備することができない..."));  // and no slot is free
}

TEST(ItemEffects, FoodHealsRotHurtsAndKeyItemsCount) {
    ItemScene s;
    Player& player = *s.gc.PlayerData;
    // Makes room below the maximum, so the strawberry's full 15 can show.
    player.ChangeHp(-40);
    const float hp = player.NowHp;
    s.gc.PopItemTriggerAction(true, I::Strawberry, nullptr);
    EXPECT_FLOAT_EQ(player.NowHp, hp + 15);
    EXPECT_EQ(s.lastFloating(), "+15");
    EXPECT_TRUE(s.said("苺を食べた。\nHPが15回復した。"));
    s.gc.PopItemTriggerAction(false, I::RotApple, nullptr);
    // Both effects add up from the same start: 15 gained and 20 lost leaves 5 less.
    EXPECT_FLOAT_EQ(player.NowHp, hp - 5);
    EXPECT_EQ(s.lastFloating(), "-20");
    EXPECT_TRUE(s.display.rotAnime && s.display.rotAnime->GetCurrentAnimatorStateInfo(0).IsName("Rot"));
    // Brings the player to full hit points, where the apple has nothing to heal and its message
    // says only that it tasted good.
    player.ChangeHp(static_cast<float>(player.MaxHp()));
    s.gc.PopItemTriggerAction(true, I::Apple, nullptr);
    EXPECT_TRUE(s.said("林檎を食べた。\n美味しかった。"));

    const int keys = s.gc.KeyCount;
    s.gc.PopItemTriggerAction(true, I::Key, nullptr);
    s.gc.PopItemTriggerAction(false, I::Lizard, nullptr);
    // The lizard raises the same counter as the key, hence two more.
    EXPECT_EQ(s.gc.KeyCount, keys + 2);
    const int drinks = s.save.EnergyDrink();
    s.gc.PopItemTriggerAction(true, I::Drink, nullptr);
    EXPECT_EQ(s.save.EnergyDrink(), drinks + 1);
    for (int i = 0; i < 40; ++i) s.game.harness.Frames(1);
    EXPECT_TRUE(s.display.getHealList.empty());  // the floating texts go when their animation ends
}

// Each key item held gives one draw. A draw of slingshot stones gives a quarter of 30, 7.5,
// rounded up to 8, so three draws give 24.
TEST(ItemEffects, ThePeachDrawsOncePerKeyItemAndSumsByWeapon) {
    ItemScene s;
    s.gc.KeyCount = 0;
    const size_t before = s.rows().size();
    s.gc.PopItemTriggerAction(true, I::MomotaroPeach, nullptr);
    EXPECT_EQ(s.rows().size(), before);  // nothing drawn, nothing said
    s.gc.KeyCount = 3;
    const int stones = s.stock(1);
    s.gc.PopItemTriggerAction(true, I::MomotaroPeach, nullptr);
    EXPECT_EQ(s.stock(1), stones + 24);  // the slingshot is the only counted weapon: 3 x ceil(30 x 0.25)
    // One row with the total is expected, not three rows of 8.
    EXPECT_TRUE(s.said("パチンコの石を24個入手した。"));
    EXPECT_EQ(s.gc.KeyCount, 3);  // not spent
}

TEST(ItemEffects, AnItemKindWithoutAnEffectChangesNothing) {
    ItemScene s;
    const int stones = s.stock(1);
    const float hp = s.gc.PlayerData->NowHp;
    const size_t rows = s.rows().size();
    // Covers zero, the first number past the last item, one far above and a negative one.
    for (int bad : {0, ConstValue::POP_ITEM_COUNT, 999, -3})
        s.gc.PopItemTriggerAction(true, static_cast<I>(bad), nullptr);
    EXPECT_EQ(s.stock(1), stones);
    EXPECT_FLOAT_EQ(s.gc.PlayerData->NowHp, hp);
    EXPECT_EQ(s.rows().size(), rows);
    // Lets the play run on for two frames, so that trouble left behind by a bad kind would show
    // before the last check.
    s.game.harness.Frames(2);
    EXPECT_TRUE(s.gc.startFlag);  // the play goes on
}

}  // namespace
