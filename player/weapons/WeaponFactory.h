#pragma once
// The weapon kinds by the script type of their m_weapon row: one line per kind.
#include <memory>

class IStage;
class Weapon;

namespace WeaponFactory {
/// A new weapon of weaponId at lv. Throws WeaponDataError (table and key named) when the master data lacks
/// the weapon, its m_bullet row or a kind for its script type.
std::unique_ptr<Weapon> Create(int weaponId, int lv, IStage* gameController);
/// Whether a kind exists for the script type.
bool HasKind(int scriptType);
}  // namespace WeaponFactory
