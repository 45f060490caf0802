/*
 * Holds the constant table of pick-up effects and finds a row by item kind. A row's form decides
 * how its other columns are read: the same amount is ammunition in one row, hit points or stamina
 * in another. The table lives for the whole run, so the pointers handed out stay valid and need no
 * release.
 */
#include "play/PopItemEffects.h"

#include <iterator>

namespace pop_item_effects {
namespace {
using I = ConstValue::PopItem;
using F = Form;
constexpr auto MEAT = ConstValue::SeIndex::GetMeat;
constexpr auto ITEM = ConstValue::SeIndex::GetItem;

// Values follow the field order of Row, and a row that stops early takes the defaults there:
// {I::Wood, F::Weapon, 2} means weapon 2, amount 0, the flash and the GetItem sound. Several items
// may feed one weapon, as PistolBullet5 and PistolBullet25 both do for 14. Losses are written as
// negative amounts, such as -20 for the rotten food.
const Row rows[] = {
    {I::SlingshotBullet, F::Bullet, 1, 1},
    {I::SlingshotBullet5, F::Bullet, 1, 5},
    {I::Wood, F::Weapon, 2},
    {I::Hammer, F::Weapon, 6},
    {I::Apple, F::Food, 0, 5, Look::Flash, MEAT, "林檎"},
    {I::Meat, F::Food, 0, 0.1f, Look::Flash, MEAT, "肉"},  // a tenth of the maximum hit points
    {I::MachineGun, F::Gun, 16, 100},
    {I::PictureBook, F::PictureBook, 0, 10, Look::Sound, ITEM},
    {I::Portion, F::Stock, 32, 5},
    {I::CrossBowArrow, F::Bullet, 13, 1},
    {I::CrossBowArrow10, F::Bullet, 13, 10},
    {I::Extinguisher, F::Key, 0, 1, Look::Flash, ITEM,
     "消火器を入手した。\n炎をタッチすると1度だけ消すことができる。"},
    {I::Key, F::Key, 0, 1, Look::Flash, ITEM, "どこかの鍵を入手した。"},
    {I::Pistol, F::Weapon, 14},
    {I::PistolBullet5, F::Bullet, 14, 5},
    {I::ArrowAndBullet10, F::Gun, 12, 10},
    {I::ArrowBullet10, F::Bullet, 12, 10},
    {I::IronPipe, F::Weapon, 4},
    {I::ArrowBullet, F::Bullet, 12, 1},
    {I::Strawberry, F::Food, 0, 15, Look::Flash, MEAT, "苺"},
    {I::Orange, F::Food, 0, 15, Look::Flash, MEAT, "蜜柑"},
    {I::Peach, F::Food, 0, 20, Look::Flash, MEAT, "桃"},
    {I::Melon, F::StaminaFood, 0, 25, Look::Flash, MEAT, "メロン"},
    {I::Lemon, F::StaminaFood, 0, 15, Look::Flash, MEAT, "レモン"},
    {I::Grape, F::Food, 0, 15, Look::Flash, MEAT, "葡萄"},
    {I::Dorian, F::Food, 0, 100, Look::Flash, MEAT, "ドリアン"},
    {I::PistolBullet25, F::Bullet, 14, 25},
    {I::RotApple, F::Rot, 0, -20, Look::Flash, MEAT},
    {I::RotLemon, F::RotStamina, 0, -20, Look::Flash, MEAT},
    {I::RotOrange, F::Rot, 0, -20, Look::Flash, MEAT},
    {I::RotPeach, F::Rot, 0, -20, Look::Flash, MEAT},
    {I::RotGrape, F::Rot, 0, -20, Look::Flash, MEAT},
    {I::EquipBullet, F::RandomBullet},
    {I::Drink, F::Drink, 0, 1, Look::Sound, ITEM,
     "エナジードリンクを1本入手した。\nスタミナが切れたときに使用するとで\nスタミナを回復させることができそう"
     "だ。"},
    {I::RadioCassette, F::Stock, 30, 1},
    {I::Lizard, F::Key, 0, 1, Look::None, ITEM, "ヤモリの皮を入手した。"},
    {I::Bomb, F::Stock, 27, 5},
    {I::Star, F::Stock, 31, 1},
    {I::BrokeWood, F::Weapon, 3},
    {I::Portion1, F::Stock, 32, 1},
    {I::Portion3, F::Stock, 32, 3},
    {I::BrokeIronPipe, F::Weapon, 5},
    {I::MasterPortion, F::Stock, 36, 1},
    {I::Kibidango, F::Key, 0, 1, Look::Flash, ITEM, "きびだんごを入手した。\nお供にあげてみよう。"},
    {I::BalloonSword, F::Weapon, 17},
    {I::MomotaroPeach, F::Peach},
    {I::LaserGun, F::Weapon, 29},
    {I::ShockWaveSword, F::Weapon, 19},
    {I::Mine, F::Stock, 28, 3},
    {I::Chainsaw, F::Weapon, 25},
    {I::BattlePortion, F::Stock, 37, 1},
    {I::Fabizombil, F::Stock, 38, 1},
    {I::Elixir, F::Stock, 39, 1},
    {I::Syrup, F::Stock, 40, 1},
};
}  // namespace

// Begin and End form a half-open range: End points one past the last row and must not be read.
const Row* Begin() { return std::begin(rows); }
const Row* End() { return std::end(rows); }

// Compares row by row instead of using the item as an index, so gaps in the enum do no harm. The
// first match wins; a second row for the same item would never be reached. Callers have to test
// for nullptr.
const Row* Find(ConstValue::PopItem item) {
    for (const Row& r : rows)
        if (r.item == item) return &r;
    return nullptr;
}

}  // namespace pop_item_effects
