/*
 * Decides what two chosen materials become and applies it to the save data. Execute checks
 * ownership, asks Find for a recipe, and compares the counts to pick the recipe's True or False
 * result; without a recipe the main weapon gains experience instead. Results that change
 * possessions end in give, which tests the room first, then moves equipment, takes the materials
 * and adds the product. GetForecast uses the same offer and level tests, but shows a recipe only
 * once it is marked.
 */
#include "screens/SynthesisRules.h"

#include <algorithm>

#include "core/DbData.h"
#include "core/GameFormat.h"
#include "core/SaveData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

constexpr const char* kResultFormat = "{0}{1}を入手！";
// Starts with a line break because giveBonus appends it to the finished result text. {1} and {2}
// are the count and the unit, and both are empty for a weapon bonus.
constexpr const char* kBonusFormat = "\n初合成ボーナス！\n{0}を{1}{2}入手！";
constexpr const char* kBonusTypeError = "{0}のRecipeBonusTypeが{1}";
constexpr const char* kBulletError = "弾丸合成未実装 : {0} : {1}";
constexpr const char* kNotBuiltFormat = "{0}の合成はまだできません。";
constexpr const char* kNothingText = "この組み合わせでは何もできませんでした。";

// Compares type, id and level but not the count: the question is whether two slots draw on the
// same owned pile.
bool sameCard(const SynthesisRules::Material& a, int type, int id, int lv) {
    return a.Type == type && a.Id == id && a.Lv == lv;
}

}  // namespace

SynthesisRules::SynthesisRules(DbData& db, SaveData& save) : db_(db), save_(save) {}

const WeaponEntity* SynthesisRules::Weapon(int id) { return db_.WeaponList().Find(id); }

const BulletEntity* SynthesisRules::Bullet(int id) { return db_.BulletList().Find(id); }

// An ingredient type other than 1 or 2 rules the recipe out. A result type outside 1 to 3 passes
// here and is reported by the default branch in Execute. The False result is not looked at.
bool SynthesisRules::IsOffered(const SynthesisEntity& row) {
    auto exists = [&](int type, int id) {
        if (type == 1) return Weapon(id) != nullptr;
        if (type == 2) return Bullet(id) != nullptr;
        return false;
    };
    if (!exists(row.Type1, row.Id1) || !exists(row.Type2, row.Id2)) return false;
    // Types 1 and 3 both end in a weapon, given directly or reached by experience, so both need
    // the weapon row.
    if ((row.TrueCreateType == 1 || row.TrueCreateType == 3) && !Weapon(row.TrueCreateId)) return false;
    if (row.TrueCreateType == 2 && !Bullet(row.TrueCreateId)) return false;
    return true;
}

// The row found here does not settle the counts: Execute still compares them with the recipe to
// choose between the True and the False result.
const SynthesisEntity* SynthesisRules::Find(const Material& main, const Material& sub) {
    SynthesisEntity* row =
        db_.GetSynthesisByTypeAndIdAndCount(main.Type, main.Id, main.Count, sub.Type, sub.Id, sub.Count);
    if (row && !IsOffered(*row)) {
        eng::LogError("synthesis: recipe ", row->RecipeId,
                      " names a weapon or stock that does not exist in the master data; not offered");
        return nullptr;
    }
    return row;
}

// A weapon with Exp 10 at Lv 3, used twice, gives 10 * 3 * 2 = 60; a stock with Exp 5, used four
// times, gives 20. An id without a row gives 0, so the sums in addExp and GetForecast stay valid.
int SynthesisRules::AddExp(const Material& m) {
    if (m.Type == 1) {
        const WeaponEntity* w = Weapon(m.Id);
        return w ? w->Exp * m.Lv * m.Count : 0;
    }
    if (m.Type == 2) {
        const BulletEntity* b = Bullet(m.Id);
        return b ? b->Exp * m.Count : 0;
    }
    return 0;
}

int SynthesisRules::OwnedCount(int id, int lv) {
    const WeaponEntity* w = Weapon(id);
    if (!w) return 0;
    int owned = 0, max = w->MaxCount;
    // A consumable is one id in two lists: the weapon row says what it is, while the count and the
    // maximum come from the stock of the same id. The level plays no part for it.
    if (w->IsExpendables()) {
        owned = save_.GetPossessionBullet(id);
        if (owned == -1) return 0;  // an unlimited stock is never a material
        const BulletEntity* b = Bullet(id);
        max = b ? b->MaxCount : 0;
    } else {
        const auto& weapons = save_.PossessionWeapons();
        // An id or level that is not in the store leaves owned at 0.
        if (auto it = weapons.find(id); it != weapons.end())
            if (auto l = it->second.find(lv); l != it->second.end()) owned = l->second;
    }
    // std::clamp needs an upper bound that is not below the lower one, hence the inner std::max.
    // With a maximum of 99, a stored 120 becomes 99 and a stored -3 becomes 0.
    const int clamped = std::clamp(owned, 0, std::max(max, 0));
    if (clamped != owned)
        eng::LogWarning("synthesis: the stored count ", owned, " of weapon ", id, " Lv", lv,
                        " is outside 0..", max, "; ", clamped, " is used");
    return clamped;
}

int SynthesisRules::MaxIncrementCount(int id, int lv, const Material& other) {
    const int owned = OwnedCount(id, lv);
    // With 5 owned and 2 of the same card in the other slot, 3 remain for this one. The floor of 0
    // covers another slot that already holds more than is owned.
    if (other.Id > 0 && sameCard(other, 1, id, lv)) return std::max(owned - other.Count, 0);
    return owned;
}

std::string SynthesisRules::ResultText(int weaponId, int lv) {
    const WeaponEntity* w = Weapon(weaponId);
    return Format(kResultFormat, w ? w->Name.value_or("") : "", lv < 2 ? "" : " Lv" + std::to_string(lv));
}

// Two copies of one weapon for which IsBroken holds keep the higher level, so Lv 4 with Lv 2 gives
// Lv 4. Other pairs give level 1.
int SynthesisRules::resultLevel(const SynthesisEntity&, const Material& main, const Material& sub) {
    const WeaponEntity* w = Weapon(main.Id);
    if (main.Type == 1 && sub.Type == 1 && main.Id == sub.Id && w && w->IsBroken())
        return std::max(main.Lv, sub.Lv);
    return 1;
}

// Each test that fails returns the empty forecast, whose IsRecipe is false.
SynthesisRules::Forecast SynthesisRules::GetForecast(const Material& main, const Material& sub) {
    Forecast f;
    if (!main.IsSet() || !sub.IsSet()) return f;
    std::optional<int> id =
        db_.GetRecipeByTypeAndId(main.Type, main.Id, main.Count, sub.Type, sub.Id, sub.Count);
    if (!id) return f;
    const std::vector<int>& marks = save_.OpenRecipe();
    // Recipe ids count from 1 and the marks from 0, so recipe 5 reads marks[4]. An id of 0 wraps
    // to a huge index, which the size test below turns away.
    const size_t index = static_cast<size_t>(*id - 1);
    if (index >= marks.size() || marks[index] <= 0) return f;
    const SynthesisEntity* row = db_.SynthesisList().Find(*id);
    if (!row || !IsOffered(*row)) return f;
    if (row->TrueCreateType == 3) {
        // The level the experience would reach; a gain that does not raise it rolls back: nothing to show.
        const WeaponEntity* w = Weapon(row->TrueCreateId);
        const int lv = w ? w->GetLv(AddExp(main) + AddExp(sub)) : 0;
        // The same test as in addExp: reaching only the main material's present level counts as no
        // gain.
        if (lv <= main.Lv) return f;
        return {true, 1, row->TrueCreateId, lv, 1};
    }
    return {true, row->TrueCreateType, row->TrueCreateId, resultLevel(*row, main, sub), 1};
}

SynthesisRules::Result SynthesisRules::Execute(const Material& main, const Material& sub) {
    // The recipe marks write themselves (and flush) on their first read: done before anything changes.
    save_.OpenRecipe();
    Result r;
    // Runs before the recipe lookup, so a refused pair neither marks a recipe nor changes a
    // possession.
    if (!owns(main, sub)) {
        eng::LogError("synthesis: the materials (", main.Type, ", ", main.Id, " Lv", main.Lv, " x",
                      main.Count, ") and (", sub.Type, ", ", sub.Id, " Lv", sub.Lv, " x", sub.Count,
                      ") are not owned as set; nothing is made");
        return r;
    }
    const SynthesisEntity* row = Find(main, sub);
    if (!row) {
        const WeaponEntity* w = Weapon(main.Id);
        // No recipe: both materials feed the main weapon, which owns has already confirmed to be
        // of type 1. A consumable has no level to raise, so it rolls back.
        if (!w || w->IsExpendables())
            r = Result{};
        else
            r = addExp(main.Id, main, sub);
    } else {
        // The slots may hold the ingredients in either order, so the counts must be compared
        // crosswise when they are swapped. For a recipe of 2 A and 1 B, main B x1 with sub A x2
        // makes first false, and 1 == Count2 and 2 == Count1 still agree.
        const bool first = main.Type == row->Type1 && main.Id == row->Id1;
        const bool agree = first ? (main.Count == row->Count1 && sub.Count == row->Count2)
                                 : (main.Count == row->Count2 && sub.Count == row->Count1);
        if (agree) {
            switch (row->TrueCreateType) {
                case 1:
                    r = give(row->TrueCreateId, resultLevel(*row, main, sub), main, sub);
                    // The order of the tests matters. A rolled-back result must not mark the
                    // recipe, and the bonus type comes last so that a recipe without a bonus is
                    // marked too.
                    if (r.outcome == Outcome::Made && save_.CheckAndAddRecipe(row->RecipeId, 2) &&
                        row->RecipeBonusType > 0)
                        giveBonus(*row, r.Text);
                    break;
                case 2:
                    r = notBuilt(row->TrueCreateId);
                    break;
                case 3:
                    // The experience goes to the weapon the recipe names, which need not be the
                    // main material. The value returned by the marking is not used, so this kind
                    // gives no bonus.
                    r = addExp(row->TrueCreateId, main, sub);
                    save_.CheckAndAddRecipe(row->RecipeId, 2);
                    break;
                default:
                    r = nothing("true_create_type", row->TrueCreateType);
                    break;
            }
        } else {
            switch (row->FalseCreateType) {
                case 1:
                    // A False result comes at level 1, with no recipe mark and no bonus. canStore
                    // turns an id without a weapon row into a rollback.
                    r = give(row->FalseCreateId, 1, main, sub);
                    break;
                case 2:
                    r = notBuilt(row->FalseCreateId);
                    break;
                case 3:
                    // Unlike the True case, the main material itself gains the experience.
                    r = addExp(main.Id, main, sub);
                    break;
                case 4:
                    r = Result{};
                    break;
                default:
                    r = nothing("false_create_type", row->FalseCreateType);
                    break;
            }
        }
        // Set for each recipe found, even when the outcome is a rollback; read outcome to learn
        // whether something was made.
        r.RecipeId = row->RecipeId;
    }
    // Rollbacks pass here too, because an experience recipe may have been marked without a gain.
    eng::Prefs::Instance().Save();
    return r;
}

bool SynthesisRules::owns(const Material& main, const Material& sub) {
    // Both slots may hold the same card: together they must not take more than is owned.
    auto need = [](const Material& m, const Material& other) {
        // Two slots with 2 and 1 of the same card each need 3 owned; different cards need only
        // their own count.
        return m.Count + (sameCard(other, m.Type, m.Id, m.Lv) ? other.Count : 0);
    };
    return main.Type == 1 && sub.Type == 1 && main.Count > 0 && sub.Count > 0 &&
           OwnedCount(main.Id, main.Lv) >= need(main, sub) && OwnedCount(sub.Id, sub.Lv) >= need(sub, main);
}

// The level must rise above the main material's, even when weaponId is another weapon. Equal
// levels roll back, so materials are not spent for no gain.
SynthesisRules::Result SynthesisRules::addExp(int weaponId, const Material& main, const Material& sub) {
    const WeaponEntity* w = Weapon(weaponId);
    if (!w) return Result{};
    const int lv = w->GetLv(AddExp(main) + AddExp(sub));
    if (lv <= main.Lv) return Result{};
    return give(weaponId, lv, main, sub);
}

bool SynthesisRules::canStore(int id, int lv, const Material& main, const Material& sub) {
    const WeaponEntity* w = Weapon(id);
    if (!w) return false;
    // What the materials free of the same thing counts as room.
    int freed = 0;
    // A consumable has one stock for all levels, so its level is ignored; another weapon frees
    // room only at the level being given.
    for (const Material* m : {&main, &sub})
        if (m->Type == 1 && m->Id == id && (w->IsExpendables() || m->Lv == lv)) freed += m->Count;
    if (w->IsExpendables()) {
        const BulletEntity* b = Bullet(id);
        if (!b) return false;
        // A maximum of -1 means no limit.
        if (b->MaxCount == -1) return true;
        return OwnedCount(id, 1) - freed + 1 <= b->MaxCount;
    }
    // With 99 owned of at most 99, using two of them gives 99 - 2 + 1 = 98, which fits; using none
    // gives 100, which does not.
    return OwnedCount(id, lv) - freed + 1 <= w->MaxCount;
}

// canStore must come first: it is the last point where nothing has changed, and it also proves
// that Weapon(id) exists for the calls below.
SynthesisRules::Result SynthesisRules::give(int id, int lv, const Material& main, const Material& sub) {
    if (!canStore(id, lv, main, sub)) {
        eng::LogWarning("synthesis: weapon ", id, " Lv", lv, " cannot be stored (none more may be owned); ",
                        "nothing is consumed");
        return Result{};
    }
    carryEquipment(id, lv, main, sub);
    // The materials go before the product is added, because canStore counted the room they free.
    // Adding first could pass the maximum for a moment.
    consume(main);
    consume(sub);
    if (Weapon(id)->IsExpendables())
        save_.AddPossessionBullet(id, 1);
    else
        save_.ChangePossessionWeapon(id, lv, 1);
    Result r;
    r.outcome = Outcome::Made;
    r.WeaponId = id;
    r.Lv = lv;
    r.Text = ResultText(id, lv);
    return r;
}

void SynthesisRules::carryEquipment(int id, int lv, const Material& main, const Material& sub) {
    // Equipment follows only when the product has the id of one of the materials.
    if (id != main.Id && id != sub.Id) return;
    // Works on its own copy of the slots and returns it only when one changed, so an unchanged
    // list is not written back. A slot with {7, 2} becomes {7, 3} when weapon 7 is made at Lv 3;
    // only the first match moves.
    auto move = [&](std::vector<save_codec::Slot> slots) -> std::optional<std::vector<save_codec::Slot>> {
        for (auto& slot : slots)
            if (slot && (*slot)[0] == id && (*slot)[1] <= lv) {
                *slot = save_codec::IntPair{id, lv};
                return slots;
            }
        return std::nullopt;
    };
    // Written with the synthesis, so the equipment on disk always names a level that is owned.
    if (Weapon(id)->IsPortion()) {
        if (auto slots = move(save_.EquipPortion())) save_.SetEquipPortion(std::move(*slots));
        return;
    }
    if (auto slots = move(save_.EquipWeapon())) {
        save_.SetEquipWeapon(std::move(*slots));
        return;
    }
    // Reached only when no normal weapon slot matched, so one synthesis moves at most one piece of
    // equipment.
    const save_codec::IntPair special = save_.SpecialWeapon();
    if (special[0] == id && special[1] <= lv) save_.SetSpecialWeapon({id, lv});
}

// Mirrors OwnedCount: consumables are taken from the stock, other weapons from the count of their
// exact level.
void SynthesisRules::consume(const Material& m) {
    if (m.Type == 1) {
        const WeaponEntity* w = Weapon(m.Id);
        if (w && w->IsExpendables())
            save_.AddPossessionBullet(m.Id, -m.Count);
        else
            save_.ChangePossessionWeapon(m.Id, m.Lv, -m.Count);
    } else if (m.Type == 2) {
        save_.AddPossessionBullet(m.Id, -m.Count);
    }
}

void SynthesisRules::giveBonus(const SynthesisEntity& row, std::string& text) {
    if (row.RecipeBonusType == 2) {
        // The message shows the number that AddPossessionBullet returns, not the count in the row,
        // and the line is left out when that number is not above 0.
        const int got = save_.AddPossessionBullet(row.RecipeBonusId, row.RecipeBonusCount);
        const BulletEntity* b = Bullet(row.RecipeBonusId);
        if (got > 0 && b) text += Format(kBonusFormat, b->Name.value_or(""), got, b->Unit.value_or(""));
    } else if (row.RecipeBonusType == 1) {
        save_.ChangePossessionWeapon(row.RecipeBonusId, 1, 1);
        const WeaponEntity* w = Weapon(row.RecipeBonusId);
        if (row.RecipeBonusCount > 0 && w) text += Format(kBonusFormat, w->Name.value_or(""), "", "");
    } else {
        // The result is already given and the materials consumed: the synthesis completes without a bonus.
        eng::LogError(Format(kBonusTypeError, row.RecipeId, row.RecipeBonusType));
    }
}

// Serves both the True and the False result of type 2. It only logs and builds the message, so the
// materials stay.
SynthesisRules::Result SynthesisRules::notBuilt(int bulletId) {
    eng::LogError(Format(kBulletError, 2, bulletId));
    const BulletEntity* b = Bullet(bulletId);
    Result r;
    r.outcome = Outcome::NotBuilt;
    r.Text = Format(kNotBuiltFormat, b ? b->Name.value_or("") : "");
    return r;
}

// which names the offending column in the log; the player sees only the fixed text.
SynthesisRules::Result SynthesisRules::nothing(const char* which, int kind) {
    eng::LogError("synthesis: unknown ", which, " ", kind, "; nothing is made");
    Result r;
    r.outcome = Outcome::Nothing;
    r.Text = kNothingText;
    return r;
}
