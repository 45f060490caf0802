/*
 * Turns the numeric values of the game's enumerations into names and holds small rules for frame
 * rate, stamina and floor layers. The Name overloads use dense where the values form an unbroken
 * run, lookup where they have gaps, and a switch for SortingLayerFloor. A value without a name
 * gives an empty view instead of an error, and IsGimmickId is built on that. The tables are
 * constant and the views point at string literals, so calls may come in any order and results stay
 * valid as long as the program runs.
 */
#include "core/ConstValue.h"

#include <array>
#include <utility>

#include "engine/core/Time.h"

namespace {

// Looks a value up in a table of (value, name) pairs.
template <class E, size_t N>
std::string_view lookup(const std::array<std::pair<int, std::string_view>, N>& table, E v) {
    int key = static_cast<int>(v);
    // A plain search from the front, so if a value were listed twice the first entry would win.
    // The tables need no particular order.
    for (const auto& [value, name] : table)
        if (value == key) return name;
    // An empty view is the sign for an unknown value; callers can test it with empty().
    return {};
}

// Names of an enumeration whose members run from 0 (or 1) without gaps.
template <class E, size_t N>
std::string_view dense(const std::array<std::string_view, N>& names, int first, E v) {
    // Shifts the value so that the first member lands on index 0: with first = 1, value 1 reads
    // names[0] and value 0 becomes -1.
    int i = static_cast<int>(v) - first;
    // The range check must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (i < 0 || i >= static_cast<int>(N)) return {};
    return names[static_cast<size_t>(i)];
}

// Position is the value: Logo is 0, Game is 4 and Debug is 15. A scene added in the middle of the
// enumeration needs its name at the same place here, or every later scene gets its neighbour's
// name.
constexpr std::array<std::string_view, 16> kSceneNames = {
    "Logo",       "Title",        "Menu",      "Stage",  "Game",
    "Story",      "Option",       "Synthesis", "Equip",  "StoryList",
    "NowLoading", "NextCircling", "EndRoll",   "Review", "StartPuniConCheck",
    "Debug"};

// Counted from 1, so GameClear is 1 and BeforeStart is 10. A status of 0 has no name.
constexpr std::array<std::string_view, 10> kGameStatusNames = {
    "GameClear", "Hp0",   "TimeOver", "Retire",    "Playing",
    "Stop",      "Pause", "Default",  "BossAnime", "BeforeStart"};

// Sized by the enumeration's count. Too many names fail to compile, but too few compile and leave
// empty views at the end, so raising the count calls for a new name here. Common is 0 and Momotaro
// is 15.
constexpr std::array<std::string_view, ConstValue::BGM_INDEX_COUNT> kBgmNames = {
    "Common",       "Game",     "RadioCassette",    "Boss",    "MachineGun", "Title",
    "PlayerSelect", "Synopsis", "KingZombieCastle", "Clear",   "BossClear",  "LastBoss",
    "BossDead",     "Ending",   "LastBoss2",        "Momotaro"};

// Follows the same sizing rule as kBgmNames. Six names stand on each row, so a row starts at a
// multiple of six: UseItem is 6, DeadGameOver is 18 and Pistol is 35.
constexpr std::array<std::string_view, ConstValue::SE_INDEX_COUNT> kSeNames = {
    "Hammer",        "ShotingMachineGun", "Slingshot",   "GetItem",           "GetMeat",   "DropItem",
    "UseItem",       "SwingWaveSword",    "Wood",        "SwingHammer",       "WaveSword", "FewTime",
    "Fall",          "Extinguisher",      "ButtonPress", "CancelButtonPress", "LvUp",      "Shocking",
    "DeadGameOver",  "AtherGameOver",     "Scroll",      "SelectStage",       "LaserGun",  "HariboteSword",
    "SwingChainSaw", "EnemyBoice",        "Clear",       "BossClear",         "BossDead",  "LastBoss",
    "DamageTesla",   "SpecialDamage",     "RaidCar",     "ChainSaw",          "Katana",    "Pistol"};

// Counted from 1, unlike the sound effects above: OpenDoor is 1 and OpenSlideDoor is 4.
constexpr std::array<std::string_view, 4> kGimmickSeNames = {"OpenDoor", "OpenLocker", "OpenTrash",
                                                             "OpenSlideDoor"};

// Values are written out because the numbers have gaps: 5 is followed by 8. Names ending in 1F and
// 2F are the two floors of one kind, and GetFloorLayer holds the same pairs as bare numbers, so a
// renumbered layer has to change in both places.
constexpr std::array<std::pair<int, std::string_view>, 25> kLayerNames = {{
    {5, "UI"},
    {8, "Player1F"},
    {9, "Enemy1F"},
    {10, "Weapon"},
    {11, "Player2F"},
    {12, "Enemy2F"},
    {13, "Zadova2F"},
    {14, "SoftGimmick"},
    {15, "SideWall1F"},
    {16, "Wall1F"},
    {17, "SideWall2F"},
    {18, "Wall2F"},
    {19, "HitToCharacterOnly"},
    {20, "Zadova1F"},
    {21, "HitToPlayerOnly"},
    {22, "Swamp"},
    {23, "HitToHumanOnly"},
    {24, "HitToEnemyOnly"},
    {25, "CharaSwamp"},
    {26, "HitToBulletOnly"},
    {27, "BGWall2F"},
    {28, "HardGimmick2F"},
    {29, "HardGimmick1F"},
    {30, "TouchArea"},
    {31, "BGWall1F"},
}};

// Counted from 1: Enemy is 1, Bgm is 5 and EndRoll is 7. The strings are handed out exactly as
// spelled here.
constexpr std::array<std::string_view, 7> kResourcesPathNames = {"Enemy", "Gimmcik", "Parts",  "Item",
                                                                 "Bgm",   "GameSe",  "EndRoll"};

// Counted from 1 without gaps: DarkMask is 1, GetItem is 13 and CirclingRank is 22. Removing a
// name from the middle would rename every target after it.
constexpr std::array<std::string_view, 22> kGimmickTargetNames = {"DarkMask",
                                                                  "EnemyAwake",
                                                                  "CreateEnemy",
                                                                  "Serif",
                                                                  "ImageId",
                                                                  "CheckPattern",
                                                                  "DissolutionZadova",
                                                                  "ExecuteTimeCount",
                                                                  "Direction",
                                                                  "Position",
                                                                  "Rotation",
                                                                  "Speed",
                                                                  "GetItem",
                                                                  "CreateZadova",
                                                                  "Flag",
                                                                  "SequanceNo",
                                                                  "Scale",
                                                                  "Color",
                                                                  "Weight",
                                                                  "Count",
                                                                  "Sound",
                                                                  "CirclingRank"};

// The numbers 22, 37 and 42 are not used, which is why each id stands beside its name. This table
// also decides which ids IsGimmickId accepts, so a new gimmick needs an entry here and a larger
// array size; without the larger size the extra entry does not compile.
constexpr std::array<std::pair<int, std::string_view>, 48> kGimmickIdNames = {{
    {1, "Door"},
    {2, "Zadova"},
    {3, "Pitfalls"},
    {4, "ChangeMask"},
    {5, "SerifArea"},
    {6, "GimmickTree"},
    {7, "FallTree"},
    {8, "Swamp"},
    {9, "PikiminTree"},
    {10, "MovingFloor"},
    {11, "Boss4Before"},
    {12, "Locker"},
    {13, "SlideDoor"},
    {14, "DarkMask"},
    {15, "Servant"},
    {16, "OneWayBulletWall"},
    {17, "DanjoArea"},
    {18, "ObstacleFire"},
    {19, "ObstacleFireRescueZadova"},
    {20, "LockDoor"},
    {21, "Escalator"},
    {23, "DamageCar"},
    {24, "BGZombies"},
    {25, "DontCloseLocker"},
    {26, "Goal"},
    {27, "TalkInfinite"},
    {28, "RaidCar"},
    {29, "ChangeScale"},
    {30, "Boss2Wall"},
    {31, "SafetyZoneDoor"},
    {32, "StopTimeLine"},
    {33, "Food"},
    {34, "DeliveryFood"},
    {35, "FootPrint"},
    {36, "TeslaCoil"},
    {38, "Signboard"},
    {39, "CreateMachineGunEnemy"},
    {40, "NormalCar"},
    {41, "SwitchDarkMask"},
    {43, "GetKey"},
    {44, "DummyOtariidae"},
    {45, "KeyLine"},
    {46, "KnockBackLine"},
    {47, "MomotaroStart"},
    {48, "Statue"},
    {49, "ControllTeslaCoil"},
    {50, "ControllTeslaCoilLine"},
    {51, "StartSerif"},
}};

// Counted from 0: Bag is 0, Key is 13 and Syrup is 54. This numbering is separate from the weapon
// ids, even where names agree: RadioCassette is 35 here but weapon 30. The negative DropItem of an
// enemy without a drop falls outside the table and gives an empty name.
constexpr std::array<std::string_view, ConstValue::POP_ITEM_COUNT> kPopItemNames = {"Bag",
                                                                                    "SlingshotBullet",
                                                                                    "SlingshotBullet5",
                                                                                    "Wood",
                                                                                    "Hammer",
                                                                                    "Apple",
                                                                                    "Meat",
                                                                                    "MachineGun",
                                                                                    "PictureBook",
                                                                                    "Portion",
                                                                                    "CrossBowArrow",
                                                                                    "CrossBowArrow10",
                                                                                    "Extinguisher",
                                                                                    "Key",
                                                                                    "Pistol",
                                                                                    "PistolBullet5",
                                                                                    "ArrowAndBullet10",
                                                                                    "ArrowBullet10",
                                                                                    "IronPipe",
                                                                                    "ArrowBullet",
                                                                                    "Strawberry",
                                                                                    "Orange",
                                                                                    "Peach",
                                                                                    "Melon",
                                                                                    "Lemon",
                                                                                    "Grape",
                                                                                    "Dorian",
                                                                                    "PistolBullet25",
                                                                                    "RotApple",
                                                                                    "RotLemon",
                                                                                    "RotOrange",
                                                                                    "RotPeach",
                                                                                    "RotGrape",
                                                                                    "EquipBullet",
                                                                                    "Drink",
                                                                                    "RadioCassette",
                                                                                    "Lizard",
                                                                                    "Bomb",
                                                                                    "Star",
                                                                                    "BrokeWood",
                                                                                    "Portion1",
                                                                                    "Portion3",
                                                                                    "BrokeIronPipe",
                                                                                    "MasterPortion",
                                                                                    "Kibidango",
                                                                                    "BalloonSword",
                                                                                    "MomotaroPeach",
                                                                                    "LaserGun",
                                                                                    "ShockWaveSword",
                                                                                    "Mine",
                                                                                    "Chainsaw",
                                                                                    "BattlePortion",
                                                                                    "Fabizombil",
                                                                                    "Elixir",
                                                                                    "Syrup"};

}  // namespace

// Whole-number division of the current target rate: 60 gives 2, 30 gives 1 and 45 also gives 1,
// while a rate from 0 to 29 gives 0. The rate is read at every call, so a changed setting takes
// effect at once.
int ConstValue::EXECUTE_PAR_FRAME() { return eng::Application::targetFrameRate() / 30; }

// Stage 0 is the boss stage and gets the same higher share as stage 4, with which it also shares a
// cell in the per-stage tables. Every other id gives 0.5.
float ConstValue::GainStaminaShowMovie(int stageId) { return (stageId == 0 || stageId == 4) ? 0.7f : 0.5f; }

// Moves a layer to its counterpart on the given floor. Either member of a pair is accepted, so the
// caller need not know which floor the layer is on now: 9 with floor 2 gives 12, 12 with floor 1
// gives 9, and 12 with floor 2 stays 12.
int ConstValue::GetFloorLayer(int baseLayer, int floor) {
    // (first floor, second floor)
    static constexpr std::array<std::pair<int, int>, 7> kPairs = {
        {{8, 11}, {9, 12}, {20, 13}, {15, 17}, {16, 18}, {31, 27}, {29, 28}}};
    // No layer stands in two pairs, so the first match is the only one. Any floor other than 1
    // counts as the second.
    for (const auto& [first, second] : kPairs)
        if (baseLayer == first || baseLayer == second) return floor == 1 ? first : second;
    // A layer without a counterpart, such as 22 (Swamp), is the same on both floors.
    return baseLayer;
}

// The number passed to dense in these overloads is the value of the first name in the table, 0 or
// 1. A wrong one would shift every name of that enumeration by one place.
std::string_view ConstValue::Name(SceneId v) { return dense(kSceneNames, 0, v); }
std::string_view ConstValue::Name(GameStatus v) { return dense(kGameStatusNames, 1, v); }
std::string_view ConstValue::Name(BgmIndex v) { return dense(kBgmNames, 0, v); }
std::string_view ConstValue::Name(SeIndex v) { return dense(kSeNames, 0, v); }
std::string_view ConstValue::Name(GimmickSe v) { return dense(kGimmickSeNames, 1, v); }
// Layers have gaps, so they need the search; dense would give wrong names after the first gap.
std::string_view ConstValue::Name(GameLayer v) { return lookup(kLayerNames, v); }
std::string_view ConstValue::Name(SortingLayerFloor v) {
    switch (v) {
        case SortingLayerFloor::ObjUnder:
            return "ObjUnder";
        case SortingLayerFloor::ObjTop:
            return "ObjTop";
    }
    // Reached only by a number cast to the type that matches neither member; it gives the same
    // empty view as the tables.
    return {};
}
std::string_view ConstValue::Name(ResourcesPath v) { return dense(kResourcesPathNames, 1, v); }
std::string_view ConstValue::Name(GimmickTarget v) { return dense(kGimmickTargetNames, 1, v); }
std::string_view ConstValue::Name(GimmickId v) { return lookup(kGimmickIdNames, v); }
std::string_view ConstValue::Name(PopItem v) { return dense(kPopItemNames, 0, v); }

// Tells whether a raw number is a known gimmick before it is used as one: 21 and 23 are accepted,
// 22 and 0 are not. This relies on every entry of kGimmickIdNames having a name that is not empty.
bool ConstValue::IsGimmickId(int value) { return !Name(static_cast<GimmickId>(value)).empty(); }
