#pragma once
// What a synthesis does, without the screen: the recipe lookup of two materials, the three result kinds,
// experience and level, the change of possessions and equipment, the first-make bonus, the recipe marks
// and every message of the result dialog; the forecast of the result slot and the material counts of the
// screen's lists. The synthesis screen holds one and calls it; tests call it directly.
//
// A synthesis changes the store as a whole: every change is made in memory first, then the store is
// flushed once, so a kill right after it leaves either the old or the new state on disk.
#include <optional>
#include <string>

#include "core/WeaponRows.h"

class DbData;
class SaveData;

class SynthesisRules {
public:
    /// What a slot holds: type 1 a weapon (consumables included), 2 a stock of m_bullet, 0 empty.
    struct Material {
        int Type = 0, Id = 0, Lv = 0, Count = 0;
        bool IsSet() const { return Type > 0; }
    };

    enum class Outcome {
        Made,      ///< a weapon was given and the materials consumed (Result::WeaponId, Lv, Text)
        RollBack,  ///< nothing could be made: nothing consumed or given
        NotBuilt,  ///< a stock result, which the screen does not make: nothing consumed or given
        Nothing,   ///< a result kind the rules do not know: nothing consumed or given
    };

    struct Result {
        Outcome outcome = Outcome::RollBack;
        int WeaponId = 0, Lv = 0;
        /// The result dialog's message ("…を入手！" and the first-make bonus line), or what the screen says
        /// for NotBuilt.
        std::string Text;
        /// The recipe whose page changed (made for the first time or found), if any.
        std::optional<int> RecipeId;
    };

    struct Forecast {
        bool IsRecipe = false;
        int Type = 0, Id = 0, Lv = 0, Count = 0;
    };

    /// db and save must outlive the rules.
    SynthesisRules(DbData& db, SaveData& save);

    /// The recipe the two materials make, in either slot order, or none. A recipe naming a weapon or stock
    /// that does not exist is never found (the data check reports it).
    const SynthesisEntity* Find(const Material& main, const Material& sub);
    /// Whether a recipe is offered at all: its ingredients and results name existing rows.
    bool IsOffered(const SynthesisEntity& row);

    /// The forecast slot for two set materials: a known (marked) recipe shows its result; anything else
    /// shows nothing. An experience recipe shows the weapon at the level the synthesis would reach.
    Forecast GetForecast(const Material& main, const Material& sub);

    /// Runs one synthesis of the two set materials and writes the store. Made gives the result, consumes
    /// both materials and moves matching equipment to the new level; every other outcome changes no
    /// possession (an experience recipe is still marked made).
    Result Execute(const Material& main, const Material& sub);

    /// The experience a material gives: weapon Exp x Lv x Count, stock Exp x Count, else 0.
    int AddExp(const Material& m);

    /// How many of (id, lv) the player owns as a material: the stock for consumables, else the count of that
    /// level. A stored count outside 0..the row's maximum is clamped (logged once per id and level).
    int OwnedCount(int id, int lv);
    /// The most of a card (id, lv) that may go into a slot while the other slot holds other.
    int MaxIncrementCount(int id, int lv, const Material& other);

    /// "{name}を入手！", with " Lv{n}" after the name from level 2 on.
    std::string ResultText(int weaponId, int lv);

    const WeaponEntity* Weapon(int id);
    const BulletEntity* Bullet(int id);

private:
    /// Both materials are weapons (consumables included) owned in the counts the slots hold.
    bool owns(const Material& main, const Material& sub);
    int resultLevel(const SynthesisEntity& row, const Material& main, const Material& sub);
    /// Experience for weaponId from both materials; Made when the level rises above the main material's.
    Result addExp(int weaponId, const Material& main, const Material& sub);
    /// Gives (id, lv) for both materials, or rolls back when the result cannot be stored.
    Result give(int id, int lv, const Material& main, const Material& sub);
    bool canStore(int id, int lv, const Material& main, const Material& sub);
    void carryEquipment(int id, int lv, const Material& main, const Material& sub);
    void consume(const Material& m);
    /// The first-make bonus of a weapon recipe: the bonus line appended to text; an unknown bonus kind is
    /// logged and gives nothing.
    void giveBonus(const SynthesisEntity& row, std::string& text);
    Result notBuilt(int bulletId);
    Result nothing(const char* which, int kind);

    DbData& db_;
    SaveData& save_;
};
