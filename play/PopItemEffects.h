#pragma once
// What picking an item up does, one row per item kind: the form of the effect (which decides the message
// lines), the weapon or stock it gives and how much, the food's name and gain, and the pick-up's look and
// sound. The play controller's PopItemTriggerAction applies a row (GameControllerItems.cpp); an item kind
// without a row changes nothing and is written to the debug log.
#include <optional>

#include "core/ConstValue.h"

namespace pop_item_effects {

enum class Form {
    Bullet,        ///< ammunition of a weapon
    Weapon,        ///< a weapon (no ammunition)
    Gun,           ///< a weapon with its ammunition; the music is checked again
    Stock,         ///< uses of a consumable, which is also equipped when a slot is free
    Food,          ///< hit points
    StaminaFood,   ///< stamina
    Rot,           ///< hit points lost, with the rot reaction
    RotStamina,    ///< stamina lost
    RandomBullet,  ///< ammunition of a random equipped weapon (or the level's video item)
    Peach,         ///< the random ammunition once per key item held, summed by weapon
    Key,           ///< a key item counted in KeyCount
    PictureBook,   ///< stamina, unless full
    Drink,         ///< an energy drink
};

/// How the pick-up shows: Flash = the pick-up flash with its sound (not during a clear), Sound = the sound
/// alone (always), None = nothing.
enum class Look { Flash, Sound, None };

struct Row {
    ConstValue::PopItem item;
    Form form;
    /// Weapon.WeaponType of the weapon or stock (0 when none).
    int weaponId = 0;
    /// Units of ammunition or stock, hit points or stamina (a food's gain; Meat's is a share, below).
    float amount = 0;
    Look look = Look::Flash;
    ConstValue::SeIndex se = ConstValue::SeIndex::GetItem;
    /// A food's name; a key item's message.
    const char* text = "";
};

/// The row of an item kind, or nullptr.
const Row* Find(ConstValue::PopItem item);
/// Every row, in item order.
const Row* Begin();
const Row* End();

}  // namespace pop_item_effects
