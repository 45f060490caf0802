// A boss fought by the scripted player from its boss stage started straight, with what a player has on
// reaching it: area 1's boss from an empty data folder (the starting weapons and potion), a later boss with
// the weapons, stocks, potions and level the earlier areas' stages hand out, written into the store before
// the stage starts. The boss is beaten, in a fight of 30 to 90 seconds of play time (the fake clock's,
// presentations left out). ZOMBIE_BOSS_AREA=N fights only area N's boss (a measuring run),
// ZOMBIE_BOSS_TRACE=N prints the fight every N seconds; the play time is printed either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "core/AppData.h"
#include "core/SaveData.h"
#include "core/SelectableController.h"
#include "enemies/AbstractEnemy.h"
#include "enemies/Boss3Small.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyThrowItem.h"
#include "engine/app/HeadlessHarness.h"
#include "engine/ui/Toggle.h"
#include "play/DirectStart.h"
#include "play/GameController.h"
#include "player/Player.h"
#include "player/WeaponManager.h"
#include "player/weapons/Weapon.h"
#include "tests/playthrough/PlayWalk.h"

namespace fs = std::filesystem;
using Status = ConstValue::GameStatus;

namespace {

using Slot = SaveData::Slot;
constexpr int kSlingshot = 1, kWood = 2, kBat = 6, kBow = 12, kCrossbow = 13, kPistol = 14, kMetalBat = 8,
              kMachineGun = 16, kKatana = 21, kBomb = 27, kLaserGun = 29, kPotion = 32, kGoodPotion = 33,
              kGreatPotion = 34;

// What a player holds on reaching an area's boss: equipped weapons (stock by id), potions, level.
struct Loadout {
    int area;
    std::vector<Slot> weapons;
    std::map<int, int> bullets;
    int potions;
    int lv;
    int potion = kPotion;  ///< which potion fills the slots
};

const std::vector<Loadout>& loadouts() {
    static const std::vector<Loadout> table = {
        // The first boss: the starting weapons and potion (an empty data folder).
        {1, {}, {}, 0, 0, kPotion},
        // Area 1 handed out the bat (its boss), area 2's stages the bow, its arrows and potions.
        {2,
         {SaveData::IntPair{kBow, 1}, SaveData::IntPair{kSlingshot, 1}, SaveData::IntPair{kBat, 1}},
         {{kBow, 60}},
         3,
         5,
         kPotion},
        // Area 3's stages added the pistol, its bullets and bombs.
        {3,
         {SaveData::IntPair{kPistol, 1}, SaveData::IntPair{kBow, 1}, SaveData::IntPair{kBat, 1},
          SaveData::IntPair{kBomb, 1}},
         {{kBow, 60}, {kPistol, 60}, {kBomb, 4}},
         3,
         8,
         kPotion},
        // Area 4's stages: more arrows, the better potion, the metal bat (its last stage).
        {4,
         {SaveData::IntPair{kPistol, 1}, SaveData::IntPair{kBow, 1}, SaveData::IntPair{kMetalBat, 1},
          SaveData::IntPair{kBomb, 1}},
         {{kBow, 100}, {kPistol, 60}, {kBomb, 6}},
         4,
         11,
         kGoodPotion},
        // Area 5's stages: the crossbow in place of the bow, the sword in place of the metal bat.
        {5,
         {SaveData::IntPair{kPistol, 1}, SaveData::IntPair{kCrossbow, 1}, SaveData::IntPair{kKatana, 1},
          SaveData::IntPair{kBomb, 1}},
         {{kCrossbow, 100}, {kPistol, 80}, {kBomb, 6}},
         4,
         14,
         kGoodPotion},
        // Area 6's stages: the machine gun.
        {6,
         {SaveData::IntPair{kMachineGun, 1}, SaveData::IntPair{kCrossbow, 1}, SaveData::IntPair{kKatana, 1},
          SaveData::IntPair{kBomb, 1}},
         {{kMachineGun, 300}, {kCrossbow, 100}, {kBomb, 6}},
         4,
         17,
         kGreatPotion},
        // Area 7's stages: the laser gun (behind the machine gun, the first weapon in hand).
        {7,
         {SaveData::IntPair{kMachineGun, 1}, SaveData::IntPair{kLaserGun, 1}, SaveData::IntPair{kKatana, 1},
          SaveData::IntPair{kBomb, 1}},
         {{kLaserGun, 150}, {kMachineGun, 300}, {kBomb, 8}},
         4,
         20,
         kGreatPotion},
    };
    return table;
}

// Writes the loadout through the game's own store before the stage's first frame (area 1's is the empty one).
void store(const Loadout& l) {
    if (l.weapons.empty()) return;
    AppData& app = *AppData::Instance();
    SaveData& save = app.SaveData();
    SaveData::LevelCounts owned;
    std::vector<Slot> slots = l.weapons;
    for (const Slot& s : slots) owned[(*s)[0]][(*s)[1]] = 1;
    owned[kWood][1] = 1;
    owned[l.potion][1] = l.potions;
    slots.resize(5);
    std::vector<Slot> potions(4);
    for (int i = 0; i < l.potions && i < 4; ++i) potions[i] = SaveData::IntPair{l.potion, 1};
    std::map<int, int> bullets = save.PossessionBullets();
    for (auto [id, n] : l.bullets) bullets[id] = n;
    bullets[l.potion] = l.potions;  // the potions' stock is what the slots draw on
    save.SetPossessionWeapons(owned);
    save.SetEquipWeapon(slots);
    save.SetEquipPortion(potions);
    save.SetPossessionBullets(bullets);
    app.DebugLvUp(l.lv);
}

struct Fight {
    Status status = Status::Playing;
    double seconds = 0;
    float hitPoints = 0;
    float enemyHitPoints = 0;  ///< what the enemies had left at the end
};

// One line of a measuring run: the player's hit points, the enemies, bombs thrown, potions left, the weapon
// in hand and the automatic attack, the enemies' shots in flight (and the slime's fragments left, by colour).
void traceFight(GameController& gc, const playthrough::ScriptedPlayer& player, long long frames, int enemies,
                const Fight& fight) {
    const auto* weapons = dynamic_cast<const WeaponManager*>(gc.WeaponMgr.get());
    const Weapon* held = weapons ? weapons->SelectedWeapon() : nullptr;
    int potions = 0;
    if (weapons)
        for (const auto& w : weapons->EquipPortion)
            if (w && w->bulletStock > 0) potions = std::max(potions, w->bulletStock);
    const eng::Toggle* automatic = gc.AutoAttackButton.Get();
    std::printf(
        "  %3lld s: hit points %.0f, %d enemies with %.0f, bombs thrown %d, potions %d, in hand %d, "
        "automatic %s, shots %zu\n",
        frames / 30, static_cast<double>(fight.hitPoints), enemies, static_cast<double>(fight.enemyHitPoints),
        player.Bombs(), potions, held ? held->weapon->WeaponId : 0,
        automatic && automatic->isOn() ? "on" : "off",
        eng::GameObject::FindObjectsOfType<EnemyThrowItem>().size());
    int colours[3] = {0, 0, 0};  // the slime's fragments by colour
    for (const Boss3Small* f : eng::GameObject::FindObjectsOfType<Boss3Small>())
        if (const int key = f->GetPopData().SequenceNo; f->Hp() > 0 && key >= 32 && key <= 34)
            ++colours[key - 32];
    if (colours[0] + colours[1] + colours[2] > 0)
        std::printf("        the slime's fragments: %d blue, %d yellow, %d red\n", colours[0], colours[1],
                    colours[2]);
}

Fight fightBoss(const Loadout& loadout) {
    const int area = loadout.area;
    std::random_device rd;
    const fs::path data = fs::temp_directory_path() / ("zombie-boss-" + std::to_string(rd()));
    fs::create_directories(data);
    eng::EngineOptions options;
    options.dataDir = data;
    options.seed = playthrough::Seed();
    Fight fight;
    const char* traceVar = std::getenv("ZOMBIE_BOSS_TRACE");
    const bool trace = traceVar && *traceVar;  // every few seconds of the fight printed
    const int traceSeconds = trace ? std::max(1, std::atoi(traceVar)) : 1;
    {
        eng::HeadlessHarness h(ZOMBIE_TEST_ASSETS, options);
        SelectableController::IsPress = false;
        std::string error;
        EXPECT_TRUE(DirectStart::StartGameScene(h.engine(), area, 0, &error)) << error;
        store(loadout);  // before the stage's first frame reads it
        playthrough::PlayWalk walk(h, playthrough::Seed());
        walk.Aim(area, 0);
        long long playing = 0;
        walk.Until(
            [&] {
                GameController* gc = playthrough::PlayWalk::Play();
                if (!gc || !gc->startFlag) return false;
                fight.status = gc->NowGameStatus();
                if (fight.status == Status::Playing) ++playing;
                if (gc->PlayerData && fight.status == Status::Playing) {
                    if (trace && gc->PlayerData->NowHp < fight.hitPoints - 0.5f)
                        std::printf("  %5.1f s: hit for %.0f\n", static_cast<double>(playing) / 30,
                                    static_cast<double>(fight.hitPoints - gc->PlayerData->NowHp));
                    fight.hitPoints = gc->PlayerData->NowHp;
                }
                fight.enemyHitPoints = 0;
                int enemies = 0;
                for (const AbstractEnemy* e : eng::GameObject::FindObjectsOfType<AbstractEnemy>()) {
                    fight.enemyHitPoints += e->Hp();
                    enemies += e->Hp() > 0 ? 1 : 0;
                }
                if (trace && fight.status == Status::Playing && playing % (30 * traceSeconds) == 0)
                    traceFight(*gc, walk.Player(), playing, enemies, fight);
                return fight.status == Status::GameClear || fight.status == Status::Hp0 ||
                       fight.status == Status::TimeOver;
            },
            30 * 400);
        fight.seconds = static_cast<double>(playing) / 30.0;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return fight;
}

// The bosses balanced so far (the last boss, area 7, is long by design and not among them);
// ZOMBIE_BOSS_AREA=N fights area N's alone.
std::vector<int> areas() {
    const char* v = std::getenv("ZOMBIE_BOSS_AREA");
    if (v && *v) return {std::atoi(v)};
    return {1, 2, 3, 4, 5, 6};
}

TEST(BossBalance, TheScriptedPlayerBeatsEachBossWithItsAreasLoadoutInHalfAMinuteToAMinuteAndAHalf) {
    for (int a : areas()) {
        const Loadout* loadout = nullptr;
        for (const Loadout& l : loadouts())
            if (l.area == a) loadout = &l;
        ASSERT_NE(loadout, nullptr) << "no loadout for area " << a;
        SCOPED_TRACE("boss stage " + std::to_string(a) + "-0, seed " + std::to_string(playthrough::Seed()));
        const Fight fight = fightBoss(*loadout);
        std::printf("%d-0: %s after %.0f s of play, %.0f hit points left, the enemies %.0f\n", a,
                    fight.status == Status::GameClear ? "cleared"
                    : fight.status == Status::Hp0     ? "lost"
                                                      : "not cleared",
                    fight.seconds, fight.hitPoints, fight.enemyHitPoints);
        EXPECT_EQ(fight.status, Status::GameClear);
        EXPECT_GE(fight.seconds, 30) << "the boss falls too soon";
        EXPECT_LE(fight.seconds, 90) << "the boss holds out too long";
    }
}

}  // namespace
