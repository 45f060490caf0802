// SaveData: the store's mechanics and the property of every key but the per-stage tables.
#include "core/SaveData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/DbData.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

using namespace save_codec;

namespace {
eng::Prefs& store() { return eng::Prefs::Instance(); }

// Limits what a log line quotes: up to 60 characters are shown whole, a longer text as its first
// 57 and "...".
std::string shortText(const std::string& s) { return s.size() <= 60 ? s : s.substr(0, 57) + "..."; }

// Fills a short list with empty slots so that at least count slots can be indexed. A longer list
// is not cut.
std::vector<Slot> padSlots(std::vector<Slot> slots, size_t count) {
    if (slots.size() < count) slots.resize(count);
    return slots;
}

// Parse with a check on every value.
template <class T, class Parse, class Valid>
auto checked(Parse parse, Valid valid) {
    // parse and valid are captured by value because the returned function outlives this call;
    // rankParse below is kept in a variable. A text that does not parse and a value that fails the
    // check both give nullopt, so loadText reports them alike.
    return [parse, valid](std::string_view s) -> std::optional<T> {
        std::optional<T> v = parse(s);
        if (v && !valid(*v)) return std::nullopt;
        return v;
    };
}
}  // namespace

// The body reads no key. A cached property fills its optional member on the first call of its
// getter, and a setter called earlier fills it instead.
SaveData::SaveData(DbData& db, IAppDataView& app) : db_(db), app_(app) {}

// ---- store access ----

SaveData::Read SaveData::readInt(const std::string& key, int& out) const {
    // Absent is kept apart from Bad because a new store takes its defaults quietly, while Bad is
    // reported. out is changed only on Ok.
    if (!store().HasKey(key)) return Read::Absent;
    // For example, a stored 7 gives 7 twice, while a key holding a text gives 0 and 1.
    int a = store().GetInt(key, 0), b = store().GetInt(key, 1);  // differ only when the key holds no int
    if (a != b) return Read::Bad;
    out = a;
    return Read::Ok;
}

SaveData::Read SaveData::readFloat(const std::string& key, float& out) const {
    if (!store().HasKey(key)) return Read::Absent;
    // The same test with two defaults as in readInt. It is written as !(a == b) so that NaN, which
    // equals nothing, is Bad; isfinite then turns away infinity.
    float a = store().GetFloat(key, 0.0f), b = store().GetFloat(key, 1.0f);
    if (!(a == b) || !std::isfinite(a)) return Read::Bad;
    out = a;
    return Read::Ok;
}

SaveData::Read SaveData::readString(const std::string& key, std::string& out) const {
    if (!store().HasKey(key)) return Read::Absent;
    // The two defaults differ, so a stored text comes back the same twice, even an empty one.
    std::string a = store().GetString(key, ""), b = store().GetString(key, "-");
    if (a != b) return Read::Bad;
    out = std::move(a);
    return Read::Ok;
}

void SaveData::reportBad(const std::string& key, const std::string& why) {
    // insert fails for a key already in reported_, so a key is logged once however many faults its
    // value has; a second message about the same key is dropped.
    if (!reported_.insert(key).second) return;
    store().KeepAsideBeforeSaving("the key \"" + key + "\" does not read whole");
    eng::LogWarning(
        "save data: the stored value of the key \"", key, "\" ", why,
        "; what cannot be read takes the key's default, and the stored value stays until the game "
        "changes the key");
}

// A value out of range takes the fallback, not the nearest bound: TextSpeed allows 0 to 100 with
// fallback 50, so a stored 120 reads as 50. The store is not changed here.
int SaveData::loadInt(const std::string& key, int fallback, int min, int max) {
    int v = 0;
    switch (readInt(key, v)) {
        case Read::Absent:
            return fallback;
        case Read::Bad:
            reportBad(key, "is not an integer");
            return fallback;
        case Read::Ok:
            break;
    }
    if (v < min || v > max) {
        reportBad(key, "(" + std::to_string(v) + ") is out of range");
        return fallback;
    }
    return v;
}

// The full int range is allowed, so no stored integer is reported. The two bool loaders differ on
// other numbers: a stored 2 is true here and false in loadBoolEquals1, so swapping them changes
// how a key reads.
bool SaveData::loadBoolAbove0(const std::string& key, bool fallback) {
    return loadInt(key, fallback ? 1 : 0, INT_MIN, INT_MAX) > 0;
}

bool SaveData::loadBoolEquals1(const std::string& key, bool fallback) {
    return loadInt(key, fallback ? 1 : 0, INT_MIN, INT_MAX) == 1;
}

float SaveData::loadVolume(const std::string& key, float fallback) {
    float v = 0;
    switch (readFloat(key, v)) {
        case Read::Absent:
            return fallback;
        case Read::Bad:
            reportBad(key, "is not a number");
            return fallback;
        case Read::Ok:
            break;
    }
    // Both ends are allowed. As in loadInt, a value outside gives the fallback and is not clamped.
    if (v < 0.0f || v > 1.0f) {
        reportBad(key, "(" + FormatFloat(v) + ") is outside 0 to 1");
        return fallback;
    }
    return v;
}

// nullopt stands for an absent key as well as an unreadable one, and only the second is reported.
// A caller that must treat them differently looks at the store itself first, as OpenRecipe and
// StaminaHealTime do.
template <class T, class Parse>
std::optional<T> SaveData::loadText(const std::string& key, Parse parse) {
    std::string s;
    switch (readString(key, s)) {
        case Read::Absent:
            return std::nullopt;
        case Read::Bad:
            reportBad(key, "is not a text");
            return std::nullopt;
        case Read::Ok:
            break;
    }
    std::optional<T> v = parse(std::string_view(s));
    if (!v) reportBad(key, "\"" + shortText(s) + "\" is not a value of this key");
    return v;
}

template <class T, class Parse>
std::optional<T> SaveData::loadItems(const std::string& key, Parse parse) {
    // A text with no readable item is refused as a whole (reported by loadText); one with some reports
    // how many it left out.
    return loadText<T>(key, [&](std::string_view s) -> std::optional<T> {
        int bad = 0;
        T v = parse(s, bad);
        // An empty result without bad items is a real value and is returned as such. With
        // ParseIntListItems "4,x,7" gives 4 and 7 and one bad item, while "x" gives nullopt, so
        // the caller's default applies.
        if (bad == 0) return v;
        if (v.empty()) return std::nullopt;
        reportBad(key, "\"" + shortText(std::string(s)) + "\" has " + std::to_string(bad) +
                           " unreadable items, left out");
        return v;
    });
}

std::optional<SaveData::DateTime> SaveData::loadDate(const std::string& key) {
    return loadText<DateTime>(key, [](std::string_view s) { return SaveDateTime::Parse(s); });
}

// Written as 1 or 0, which both bool loaders read back the same way.
void SaveData::writeBool(const std::string& key, bool v) { store().SetInt(key, v ? 1 : 0); }
void SaveData::writeDate(const std::string& key, DateTime v) {
    store().SetString(key, SaveDateTime::Format(v));
}
// The setters in these sections write to store() without this call; CheckVersion and the first
// OpenRecipe of a new store make it at once.
void SaveData::flush() { store().Save(); }

// Built from the master data on the first call and reused after that.
const AreaStageShape& SaveData::TableShape() {
    if (!shape_) shape_ = AreaStageShape::FromDb(db_);
    return *shape_;
}

// A failure to find the maximum becomes nullopt, so PlayerHp leaves out that one player and still
// fills in the others.
std::optional<int> SaveData::maxPlayerHp(int playerId) {
    try {
        return app_.GetMaxHp(playerId);
    } catch (const std::exception& e) {
        eng::LogWarning("save data: no maximum hit points for player ", playerId, ": ", e.what());
        return std::nullopt;
    }
}

void SaveData::CheckVersion() {
    nowVersion = loadInt(KEY_NOW_VERSION, 0, INT_MIN, INT_MAX);
    // An absent, unreadable, zero or negative version counts as none: the latest one is stored and
    // saved at once. nowVersion itself keeps the number that was read, so it is still 0 or below
    // after this call.
    if (nowVersion <= 0) {
        store().SetInt(KEY_NOW_VERSION, ConstValue::LATEST_VERSION);
        flush();
    }
}

// ---- player characters ----

const std::vector<int>& SaveData::HavePlayerId() {
    if (havePlayerId) return *havePlayerId;
    // The character at index i is player i + 1, with '1' for owned: "101" gives players 1 and 3,
    // in ascending order. Any other character refuses the whole text.
    auto parse = [](std::string_view s) -> std::optional<std::vector<int>> {
        std::vector<int> ids;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '1')
                ids.push_back(static_cast<int>(i) + 1);
            else if (s[i] != '0')
                return std::nullopt;
        }
        return ids;
    };
    std::optional<std::vector<int>> v = loadText<std::vector<int>>(KEY_HAVE_PLAYER_ID, parse);
    if (!v) {
        std::string text;
        // The default is built as a text of the same form, one character per row, so it goes
        // through the same parse. Position and id agree only while the rows are ids 1, 2, 3 and so
        // on in order. The text holds only '0' and '1', so this parse gives a value.
        for (const auto& [id, row] : db_.PlayerList()) text += row.DefaultFlag ? '1' : '0';
        v = parse(text);
    }
    // The starter characters are always owned: without one no stage can start.
    for (const auto& [id, row] : db_.PlayerList()) {
        if (!row.DefaultFlag || std::find(v->begin(), v->end(), id) != v->end()) continue;
        reportBad(KEY_HAVE_PLAYER_ID,
                  "does not own the starter player " + std::to_string(id) + ", which is owned again");
        // upper_bound puts the id in its sorted place; push_back would break the ascending order
        // that this search relies on for the next starter.
        v->insert(std::upper_bound(v->begin(), v->end(), id), id);
    }
    // A character the master data does not have (a longer text than it has rows) cannot be played.
    std::erase_if(*v, [this](int id) {
        if (db_.PlayerList().Contains(id)) return false;
        eng::LogWarning("save data: \"", KEY_HAVE_PLAYER_ID, "\" owns player ", id,
                        ", which has no m_player row; left out");
        return true;
    });
    havePlayerId = std::move(*v);
    return *havePlayerId;
}

void SaveData::SetHavePlayerId(std::vector<int> value) {
    std::string text;
    // Writes one character per player row, so an id in value without a row stays in memory but
    // does not reach the store. The text is built before value is moved away.
    for (const auto& [id, row] : db_.PlayerList())
        text += std::find(value.begin(), value.end(), id) != value.end() ? '1' : '0';
    havePlayerId = std::move(value);
    store().SetString(KEY_HAVE_PLAYER_ID, text);
}

const std::map<int, float>& SaveData::PlayerHp() {
    if (playerHp) return *playerHp;
    // Item k is the value of player k + 1, and the exact text "0" means no entry, not an error:
    // "50,0,30.5" gives 50 for player 1 and 30.5 for player 3. Negative values count as bad.
    auto parse = [](std::string_view s, int& bad) {
        std::map<int, float> hp;
        std::vector<std::string_view> items = Split(s, ',');
        for (size_t k = 0; k < items.size(); ++k) {
            if (items[k] == "0") continue;
            std::optional<float> v = ParseFloat(items[k]);
            if (!v || *v < 0)
                ++bad;
            else
                hp[static_cast<int>(k) + 1] = *v;
        }
        return hp;
    };
    std::string raw;
    // Split turns an empty text into one empty item, which would be reported as unreadable;
    // testing for it here lets it take the defaults without a report.
    bool empty = readString(KEY_PLAYER_HP, raw) == Read::Ok && raw.empty();  // read like an absent key
    std::optional<std::map<int, float>> v;
    if (!empty) v = loadItems<std::map<int, float>>(KEY_PLAYER_HP, parse);
    // Reached for an absent, empty or unreadable value: every owned player starts with full hit
    // points. A text of zeros alone does not come here, since it reads as a valid empty map.
    if (!v) {
        v.emplace();
        for (int id : HavePlayerId())
            if (std::optional<int> max = maxPlayerHp(id)) (*v)[id] = static_cast<float>(*max);
    }
    playerHp = std::move(*v);
    return *playerHp;
}

void SaveData::SetPlayerHp(std::map<int, float> value) {
    std::string text;
    // The map is ordered, so its last key is the highest id. Gaps are written as "0" to keep each
    // item at its position: players 1 and 3 with 50 and 30.5 give "50,0,30.5". A value of 0 has
    // the same text as no entry, and ids below 1 are not written.
    int maxId = value.empty() ? 0 : value.rbegin()->first;
    for (int k = 1; k <= maxId; ++k) {
        if (k > 1) text += ',';
        auto it = value.find(k);
        text += it == value.end() ? "0" : FormatFloat(it->second);
    }
    playerHp = std::move(value);
    store().SetString(KEY_PLAYER_HP, text);
}

SaveData::DateTime SaveData::NoPlayHpHealTime() {
    // The current time used as default is kept in memory only; the store gets a time when
    // SetNoPlayHpHealTime is called.
    if (!noPlayHpHealTime) noPlayHpHealTime = loadDate(KEY_NO_PLAY_HP_HEAL_TIME).value_or(Timer::Now());
    return *noPlayHpHealTime;
}

void SaveData::SetNoPlayHpHealTime(DateTime value) {
    noPlayHpHealTime = value;
    writeDate(KEY_NO_PLAY_HP_HEAL_TIME, value);
}

// ---- in-stage values (held while AutoSaveFlag is off) ----

const std::vector<Slot>& SaveData::EquipWeapon() {
    // The default text has three commas after "2-1", so it gives five slots, the last three empty.
    // padSlots then lengthens a shorter stored list to EQUIP_WEAPON_COUNT. The literal parses, so
    // ParseSlots can be dereferenced directly.
    if (!equipWeapon) {
        auto v = loadItems<std::vector<Slot>>(KEY_EQUIP_WEAPON, ParseSlotItems);
        equipWeapon = padSlots(v ? std::move(*v) : *ParseSlots("1-1,2-1,,,"), EQUIP_WEAPON_COUNT);
    }
    return *equipWeapon;
}
void SaveData::SetEquipWeapon(std::vector<Slot> value) {
    equipWeapon = std::move(value);
    writeEquipWeapon();
}
// The in-stage values share this pattern. With AutoSaveFlag off the key is only noted in held_ and
// the store keeps its old value; with it on the value in memory is written. If nothing has been
// loaded or set, the call does nothing, so it cannot put a default into the store.
void SaveData::writeEquipWeapon() {
    if (equipWeapon && !AutoSaveFlag) held_.insert(KEY_EQUIP_WEAPON);
    if (AutoSaveFlag && equipWeapon) store().SetString(KEY_EQUIP_WEAPON, FormatSlots(*equipWeapon));
}

const std::vector<Slot>& SaveData::EquipPortion() {
    if (!equipPortion) {
        auto v = loadItems<std::vector<Slot>>(KEY_EQUIP_PORTION, ParseSlotItems);
        // Four slots by default, the first holding weapon 32 at level 1.
        equipPortion = padSlots(v ? std::move(*v) : *ParseSlots("32-1,,,"), EQUIP_PORTION_COUNT);
    }
    return *equipPortion;
}
void SaveData::SetEquipPortion(std::vector<Slot> value) {
    equipPortion = std::move(value);
    writeEquipPortion();
}
void SaveData::writeEquipPortion() {
    if (equipPortion && !AutoSaveFlag) held_.insert(KEY_EQUIP_PORTION);
    if (AutoSaveFlag && equipPortion) store().SetString(KEY_EQUIP_PORTION, FormatSlots(*equipPortion));
}

std::vector<int> SaveData::weaponDisplayOrder() {
    // Pairs compare by display order first and then by id, so weapons that share a display order
    // are sorted by id.
    std::vector<std::pair<int, int>> order;  // (display_order, weapon id)
    for (const auto& [id, row] : db_.WeaponList()) order.emplace_back(row.DisplayOrder, id);
    std::stable_sort(order.begin(), order.end());
    std::vector<int> ids;
    for (const auto& [o, id] : order) ids.push_back(id);
    return ids;
}

const LevelCounts& SaveData::PossessionWeapons() {
    if (!possessionWeapons) {
        auto v = loadItems<LevelCounts>(KEY_POSSESSION_WEAPONS, ParseLevelCountItems);
        // Each default item is id, level and count: one each of weapons 1, 2 and 32, at level 1.
        possessionWeapons = v ? std::move(*v) : *ParseLevelCounts("1-1-1,2-1-1,32-1-1");
    }
    return *possessionWeapons;
}
void SaveData::SetPossessionWeapons(LevelCounts value) {
    possessionWeapons = std::move(value);
    writePossessionWeapons();
}
void SaveData::writePossessionWeapons() {
    if (possessionWeapons && !AutoSaveFlag) held_.insert(KEY_POSSESSION_WEAPONS);
    // The items are written in display order, so the weapon table is read and sorted on every
    // write. The order matters only in the text, since the map read back is sorted by id.
    if (AutoSaveFlag && possessionWeapons)
        store().SetString(KEY_POSSESSION_WEAPONS,
                          FormatLevelCounts(*possessionWeapons, weaponDisplayOrder()));
}

const LevelCounts& SaveData::UseWeaponCounts() {
    if (!useWeaponCounts)
        useWeaponCounts =
            loadItems<LevelCounts>(KEY_USE_WEAPON_COUNTS, ParseLevelCountItems).value_or(LevelCounts{});
    return *useWeaponCounts;
}
void SaveData::SetUseWeaponCounts(LevelCounts value) {
    useWeaponCounts = std::move(value);
    writeUseWeaponCounts();
}
void SaveData::writeUseWeaponCounts() {
    if (useWeaponCounts && !AutoSaveFlag) held_.insert(KEY_USE_WEAPON_COUNTS);
    // The empty order makes FormatLevelCounts fall back to ascending ids.
    if (AutoSaveFlag && useWeaponCounts)
        store().SetString(KEY_USE_WEAPON_COUNTS, FormatLevelCounts(*useWeaponCounts, {}));
}

const std::map<int, int>& SaveData::PossessionBullets() {
    if (!possessionBullets) {
        // Item i is the stock of id i + 1; a stock above the bullet's maximum reads as the maximum, and
        // "unlimited" (-1) only for a bullet without one.
        auto parse = [this](std::string_view s, int& bad) {
            std::map<int, int> out;
            std::vector<std::string_view> items = Split(s, ',');
            for (size_t i = 0; i < items.size(); ++i) {
                const int id = static_cast<int>(i) + 1;
                std::optional<int> v = ParseInt(items[i]);
                // -1 passes this test because it means unlimited; anything lower is bad. The id
                // comes from the position, so a skipped item does not shift those after it.
                if (!v || *v < -1) {
                    ++bad;
                    continue;
                }
                const BulletEntity* bullet = db_.BulletList().Find(id);
                // A bullet without a row is treated like one without a maximum, and its stock is
                // taken as stored. With a maximum of 99, a stored 250 becomes 99 and a stored -1
                // becomes 0.
                int max = bullet ? bullet->MaxCount : -1;
                int clamped = max == -1 ? *v : std::clamp(*v, 0, max);
                if (clamped != *v)
                    reportBad(KEY_POSSESSION_BULLETS, "holds " + std::to_string(*v) + " for bullet " +
                                                          std::to_string(id) + ", read as " +
                                                          std::to_string(clamped));
                out[id] = clamped;
            }
            return out;
        };
        auto v = loadItems<std::map<int, int>>(KEY_POSSESSION_BULLETS, parse);
        // Every id up to WEAPON_TYPE_COUNT gets an entry of 0 before the three starting stocks are
        // set over it, so the default map has no gaps in that range.
        if (!v) {
            v.emplace();
            for (int id = 1; id <= WEAPON_TYPE_COUNT; ++id) (*v)[id] = 0;
            (*v)[1] = 20;
            (*v)[2] = -1;
            (*v)[32] = 1;
        }
        possessionBullets = std::move(*v);
    }
    return *possessionBullets;
}
void SaveData::SetPossessionBullets(std::map<int, int> value) {
    possessionBullets = std::move(value);
    writePossessionBullets();
}
void SaveData::writePossessionBullets() {
    // The same hold rule as writeEquipWeapon, written as early returns so that the text is built
    // only when it is stored.
    if (!possessionBullets) return;
    if (!AutoSaveFlag) {
        held_.insert(KEY_POSSESSION_BULLETS);
        return;
    }
    int count = WEAPON_TYPE_COUNT;
    // The text covers at least WEAPON_TYPE_COUNT ids and goes on to the highest id in the map if
    // that is larger. An id without an entry is written as 0 to keep the positions right.
    if (!possessionBullets->empty()) count = std::max(count, possessionBullets->rbegin()->first);
    std::string text;
    for (int id = 1; id <= count; ++id) {
        if (id > 1) text += ',';
        auto it = possessionBullets->find(id);
        text += std::to_string(it == possessionBullets->end() ? 0 : it->second);
    }
    store().SetString(KEY_POSSESSION_BULLETS, text);
}

SaveData::IntPair SaveData::SpecialWeapon() {
    if (!specialWeapon)
        specialWeapon = loadText<IntPair>(KEY_SPECIAL_WEAPON, ParsePair).value_or(IntPair{0, 0});
    return *specialWeapon;
}
void SaveData::SetSpecialWeapon(IntPair value) {
    specialWeapon = value;
    writeSpecialWeapon();
}
void SaveData::writeSpecialWeapon() {
    // Holds or writes like writeEquipWeapon. The pair 0 and 0 is the getter's value when nothing
    // readable is stored.
    if (specialWeapon && !AutoSaveFlag) held_.insert(KEY_SPECIAL_WEAPON);
    if (AutoSaveFlag && specialWeapon) store().SetString(KEY_SPECIAL_WEAPON, FormatPair(*specialWeapon));
}

bool SaveData::IsBrokenAlert() {
    // Only a stored 1 counts as true here; any other integer reads as false.
    if (!isBrokenAlert) isBrokenAlert = loadBoolEquals1(KEY_IS_BROKEN_ALERT, false);
    return *isBrokenAlert;
}
void SaveData::SetIsBrokenAlert(bool value) {
    isBrokenAlert = value;
    writeIsBrokenAlert();
}
void SaveData::writeIsBrokenAlert() {
    if (isBrokenAlert && !AutoSaveFlag) held_.insert(KEY_IS_BROKEN_ALERT);
    if (AutoSaveFlag && isBrokenAlert) writeBool(KEY_IS_BROKEN_ALERT, *isBrokenAlert);
}

int SaveData::EnergyDrink() {
    // A negative count is out of range and reads as 0.
    if (!energyDrink) energyDrink = loadInt(KEY_ENERGY_DRINK, 0, 0, INT_MAX);
    return *energyDrink;
}

// During play the count found in the stage is held, but a drink spent stays spent: a lower value takes the
// spent drinks off the count in the store at once, so a lost stage keeps the spend and drops the gain.
void SaveData::SetEnergyDrink(int value) {
    // With 5 in the store and 5 in memory, a rise to 8 is only held. A drop to 7 then spends one,
    // so the store goes to 4 while memory holds 7. Setting the same value again changes nothing.
    if (AutoSaveFlag) {
        store().SetInt(KEY_ENERGY_DRINK, value);
    } else if (!energyDrink || value > *energyDrink) {
        held_.insert(KEY_ENERGY_DRINK);
    } else if (value < *energyDrink) {
        // Read from the store, not from memory, because memory may include drinks gained in the
        // stage. The 64-bit subtraction cannot overflow, and the result stops at 0 when more was
        // spent than the store holds.
        int64_t stored = loadInt(KEY_ENERGY_DRINK, 0, 0, INT_MAX);
        int64_t spent = static_cast<int64_t>(*energyDrink) - value;
        store().SetInt(KEY_ENERGY_DRINK, static_cast<int>(std::max<int64_t>(0, stored - spent)));
    }
    // Assigned last, since the branches above compare with the previous count.
    energyDrink = value;
}

// ---- stamina ----

int SaveData::StaminaPoint() {
    if (!staminaPoint) staminaPoint = loadInt(KEY_STAMINA_POINT, 300, 0, INT_MAX);
    return *staminaPoint;
}
void SaveData::SetStaminaPoint(int value) {
    // The cap is the current level's stamina and applies only when setting; the getter returns a
    // stored value above it as it is. There is no lower limit here, but a negative value would
    // read as 300 on the next load.
    value = std::min(value, app_.LvData().Stamina);
    staminaPoint = value;
    store().SetInt(KEY_STAMINA_POINT, value);
}

SaveData::DateTime SaveData::StaminaHealTime() {
    if (staminaHealTime) return *staminaHealTime;
    std::string raw;
    Read r = readString(KEY_STAMINA_HEAL_TIME, raw);
    // An absent or empty time is written to the store at once, so the next run counts from this
    // same moment. An unreadable text takes the else branch: the current time is used in memory
    // only and the stored text stays.
    if (r == Read::Absent || (r == Read::Ok && raw.empty()))
        SetStaminaHealTime(Timer::Now());
    else
        staminaHealTime = loadDate(KEY_STAMINA_HEAL_TIME).value_or(Timer::Now());
    return *staminaHealTime;
}
void SaveData::SetStaminaHealTime(DateTime value) {
    staminaHealTime = value;
    writeDate(KEY_STAMINA_HEAL_TIME, value);
}

// ---- records ----

SaveData::IntPair SaveData::OpenStage() {
    if (!openStage) {
        int v = loadInt(KEY_OPEN_STAGE, 11, 10, INT_MAX);
        // The last digit is the stage and the digits before it the area: 11 is area 1, stage 1,
        // and 123 is area 12, stage 3.
        openStage = IntPair{v / 10, v % 10};
        // The furthest stage open lies within the table: an area of it (or the one after the last), and a
        // numbered stage of that area or the one after its last.
        const int areas = static_cast<int>(TableShape().RowSizes().size());
        IntPair clamped = *openStage;
        clamped[0] = std::clamp(clamped[0], 1, std::max(1, areas));
        int stages = 0;
        // Only ids above 0 count as numbered stages. If area 1 has five of them, a stored 19
        // becomes area 1, stage 6, and is reported as read as 16. An area without rows leaves the
        // count at 0, so stage 1 is the only one allowed.
        if (const auto* area = db_.StageList().Find(clamped[0]))
            for (const auto& [stageId, row] : *area) stages += stageId > 0 ? 1 : 0;
        clamped[1] = std::clamp(clamped[1], 1, std::max(1, stages + 1));
        if (clamped != *openStage) {
            reportBad(KEY_OPEN_STAGE, "(" + std::to_string(v) + ") is outside the stages, read as " +
                                          std::to_string(clamped[0] * 10 + clamped[1]));
            openStage = clamped;
        }
    }
    return *openStage;
}
void SaveData::SetOpenStage(IntPair value) {
    openStage = value;
    // The stage must stay within one digit: area 1, stage 10 would be stored as 20, which reads
    // back as area 2, stage 0.
    store().SetInt(KEY_OPEN_STAGE, value[0] * 10 + value[1]);
}

// ---- progression ----

const TutorialStates& SaveData::TutorialState() {
    if (!tutorialState)
        tutorialState =
            loadText<TutorialStates>(KEY_TUTORIAL_STATE, ParseTutorialState).value_or(TutorialStates{});
    return *tutorialState;
}
void SaveData::SetTutorialState(TutorialStates value) {
    tutorialState = value;
    store().SetString(KEY_TUTORIAL_STATE, FormatTutorialState(value));
}

int64_t SaveData::UserExp() {
    if (!userExp) {
        // Sixteen hex digits starting with 8 or higher parse as a negative number, so the sign is
        // checked after parsing; such a text is reported and reads as 0.
        auto parse = checked<int64_t>(ParseHex64, [](int64_t v) { return v >= 0; });
        userExp = loadText<int64_t>(KEY_USER_EXP, parse).value_or(0);
    }
    return *userExp;
}
void SaveData::SetUserExp(int64_t value) {
    userExp = value;
    store().SetString(KEY_USER_EXP, FormatHex64(value));
}

const std::vector<int>& SaveData::OpenStroy() {
    if (!openStory)
        openStory =
            loadItems<std::vector<int>>(KEY_OPEN_STROY, ParseIntListItems).value_or(std::vector<int>{});
    return *openStory;
}
void SaveData::SetOpenStroy(std::vector<int> value) {
    // Sorted here, so the list in memory and the stored text are both ascending. The getter keeps
    // the order of the stored text.
    std::sort(value.begin(), value.end());
    openStory = std::move(value);
    store().SetString(KEY_OPEN_STROY, FormatIntList(*openStory));
}

const std::vector<int>& SaveData::OpenRecipe() {
    if (openRecipe) return *openRecipe;
    // One state per recipe: as many as the table has rows, and up to its highest recipe id.
    size_t count = db_.SynthesisList().size();
    // The highest id can be above the number of rows when ids have gaps, so the larger of the two
    // is used. max(id, 0) keeps a negative id from turning into a huge size_t.
    for (const auto& [id, row] : db_.SynthesisList())
        count = std::max(count, static_cast<size_t>(std::max(id, 0)));
    // The states of a new store: all 0 except elements 0 and 29. The size test skips an element
    // that a smaller table does not have.
    std::vector<int> fresh(count, 0);
    for (size_t i : {size_t{0}, size_t{29}})
        if (i < fresh.size()) fresh[i] = 1;
    // Asked separately because loadText gives nullopt for an absent and an unreadable key alike.
    // Only the absent one is written and saved at once; for an unreadable one the fresh states are
    // used in memory and the stored text is kept.
    if (!store().HasKey(KEY_OPEN_RECIPE)) {
        SetOpenRecipe(std::move(fresh));
        flush();
        return *openRecipe;
    }
    std::optional<std::vector<int>> v = loadText<std::vector<int>>(KEY_OPEN_RECIPE, ParseDigits);
    if (!v) v = std::move(fresh);
    // Only lengthens: a stored string with more states than the table needs keeps them all.
    if (v->size() < count) v->resize(count, 0);  // recipes added since the string was written start hidden
    openRecipe = std::move(*v);
    return *openRecipe;
}
void SaveData::SetOpenRecipe(std::vector<int> value) {
    openRecipe = std::move(value);
    store().SetString(KEY_OPEN_RECIPE, FormatDigits(*openRecipe));
}

int SaveData::UseEvaluationCount() {
    if (!useEvaluationCount) useEvaluationCount = loadInt(KEY_USE_EVALUATION_COUNT, 0, 0, INT_MAX);
    return *useEvaluationCount;
}
void SaveData::SetUseEvaluationCount(int value) {
    useEvaluationCount = value;
    store().SetInt(KEY_USE_EVALUATION_COUNT, value);
}

int SaveData::EvaluationStock() {
    if (!evaluationStock) evaluationStock = loadInt(KEY_EVALUATION_STOCK, 0, 0, INT_MAX);
    return *evaluationStock;
}
void SaveData::SetEvaluationStock(int value) {
    evaluationStock = value;
    store().SetInt(KEY_EVALUATION_STOCK, value);
}

namespace {
// "ffffffff" parses as -1, so ranks below 1 are refused after parsing, and loadRank then gives
// rank 1.
auto rankParse = checked<int32_t>(ParseHex32, [](int32_t v) { return v >= 1; });
}

int SaveData::loadRank(const std::string& key) {
    int rank = loadText<int32_t>(key, rankParse).value_or(1);
    // A rank that is too high becomes the last rank, unlike the fallback in loadInt, which would
    // throw the player back to rank 1.
    if (rank > MAX_CIRCLING_RANK) {
        reportBad(key, "(" + std::to_string(rank) + ") is above the last rank (" +
                           std::to_string(MAX_CIRCLING_RANK) + "), read as that");
        rank = MAX_CIRCLING_RANK;
    }
    return rank;
}

int SaveData::CirclingRank() {
    if (!circlingRank) {
        circlingRank = loadRank(KEY_CIRCLING_RANK);
    }
    return *circlingRank;
}
void SaveData::SetCirclingRank(int value) {
    circlingRank = value;
    store().SetString(KEY_CIRCLING_RANK, FormatHex32(value));
}

int SaveData::MaxCirclingRank() {
    if (!maxCirclingRank) {
        int rank = loadRank(KEY_MAX_CIRCLING_RANK);
        // The options only lower the current rank: a highest rank below it was lost, and the current one
        // is the highest known (no progress is taken back).
        if (rank < CirclingRank()) {
            reportBad(KEY_MAX_CIRCLING_RANK, "(" + std::to_string(rank) + ") is below the current rank (" +
                                                 std::to_string(CirclingRank()) + "), read as that");
            // For example, a stored maximum of 3 with a current rank of 5 reads as 5. Only memory
            // is raised; the store keeps its text until SetMaxCirclingRank is called.
            rank = CirclingRank();
        }
        maxCirclingRank = rank;
    }
    return *maxCirclingRank;
}
void SaveData::SetMaxCirclingRank(int value) {
    maxCirclingRank = value;
    store().SetString(KEY_MAX_CIRCLING_RANK, FormatHex32(value));
}

bool SaveData::NextCirclingFlag() {
    if (!nextCirclingFlag) nextCirclingFlag = loadBoolAbove0(KEY_NEXT_CIRCLING_FLAG, false);
    return *nextCirclingFlag;
}
void SaveData::SetNextCirclingFlag(bool value) {
    nextCirclingFlag = value;
    writeBool(KEY_NEXT_CIRCLING_FLAG, value);
}

const SaveData::RescueTable& SaveData::RescueZadova() {
    if (rescueZadova) return *rescueZadova;
    RescueTable t{};
    for (int a = 0; a < RESCUE_AREA_COUNT; ++a) {
        // One integer per area, with key suffixes starting at 1, so index a = 0 uses suffix 1.
        // SetRescueZadova must build the same keys.
        std::string key = KEY_RESCUE_ZADOVA + std::to_string(a + 1);
        int v = loadInt(key, 0, INT_MIN, INT_MAX);
        // A value with bits above RESCUE_ZADOVA_COUNT gives a row of zeros for that area; the
        // other areas are not affected.
        std::vector<bool> flags =
            UnpackFlags(v, RESCUE_ZADOVA_COUNT).value_or(std::vector<bool>(RESCUE_ZADOVA_COUNT));
        for (int i = 0; i < RESCUE_ZADOVA_COUNT; ++i) t[a][i] = flags[i] ? 1 : 0;
    }
    rescueZadova = t;
    return *rescueZadova;
}
void SaveData::SetRescueZadova(const RescueTable& value) {
    rescueZadova = value;
    for (int a = 0; a < RESCUE_AREA_COUNT; ++a) {
        std::vector<bool> flags(RESCUE_ZADOVA_COUNT);
        // Only an exact 1 is stored as set, while the table in memory keeps whatever number was
        // passed.
        for (int i = 0; i < RESCUE_ZADOVA_COUNT; ++i) flags[i] = value[a][i] == 1;
        store().SetInt(KEY_RESCUE_ZADOVA + std::to_string(a + 1), PackFlags(flags));
    }
}

SaveData::DateTime SaveData::LastMomotaro() {
    // With no readable date the earliest possible one is used, so no real date lies before it.
    if (!lastMomotaro) lastMomotaro = loadDate(KEY_LAST_MOMOTARO).value_or(SaveDateTime::MinValue);
    return *lastMomotaro;
}
void SaveData::SetLastMomotaro(DateTime value) {
    lastMomotaro = value;
    writeDate(KEY_LAST_MOMOTARO, value);
}

// ---- login bonus ----

int SaveData::CumulativeLogin() { return loadInt(KEY_CUMULATIVE_LOGIN, 0, 0, INT_MAX); }
// This count has no cached member: the getter reads the store on every call, so there is nothing
// else to update here.
void SaveData::SetCumulativeLogin(int value) { store().SetInt(KEY_CUMULATIVE_LOGIN, value); }

const SaveData::LoginBonusRows& SaveData::LoginBonusTable() {
    if (loginBonusTable) return *loginBonusTable;
    LoginBonusRows rows{IntPair{1, 200}, IntPair{32, 20}, IntPair{12, 120}, IntPair{16, 100}};
    auto parse = [](std::string_view s) { return ParsePairs(s, LOGIN_BONUS_TABLE_COUNT); };
    // The copy replaces every default row. ParsePairs accepts only exactly LOGIN_BONUS_TABLE_COUNT
    // rows, which keeps the copy within the array; that constant must match the size of
    // LoginBonusRows.
    if (auto v = loadText<std::vector<IntPair>>(KEY_LOGIN_BONUS_TABLE, parse))
        std::copy(v->begin(), v->end(), rows.begin());
    loginBonusTable = rows;
    return *loginBonusTable;
}
void SaveData::SetLoginBonusTable(const LoginBonusRows& value) {
    loginBonusTable = value;
    store().SetString(KEY_LOGIN_BONUS_TABLE, FormatPairs(std::vector<IntPair>(value.begin(), value.end())));
}

SaveData::DateTime SaveData::LastLoginBonusDay() {
    if (lastLoginBonusDay) return *lastLoginBonusDay;
    std::string raw;
    Read r = readString(KEY_LAST_LOGIN_BONUS_DAY, raw);
    // The day is counted as the login-bonus screen counts it: Japan's calendar day.
    DateTime today = SaveDateTime::LocalDate(SaveDateTime::JapanCivil(app_.NetworkTime()));
    // Handled like StaminaHealTime: an absent or empty day is stored as today right away, while an
    // unreadable one counts as today in memory and leaves the stored text alone.
    if (r == Read::Absent || (r == Read::Ok && raw.empty()))
        SetLastLoginBonusDay(today);
    else
        lastLoginBonusDay = loadDate(KEY_LAST_LOGIN_BONUS_DAY).value_or(today);
    return *lastLoginBonusDay;
}
void SaveData::SetLastLoginBonusDay(DateTime value) {
    lastLoginBonusDay = value;
    writeDate(KEY_LAST_LOGIN_BONUS_DAY, value);
}

// ---- settings and one-time flags ----

bool SaveData::AgreeConditions() { return loadBoolAbove0(AGREE_CONDITIONS, false); }
// Not cached either, so the next read sees the stored value directly.
void SaveData::SetAgreeConditions(bool value) { writeBool(AGREE_CONDITIONS, value); }

bool SaveData::IsConfirmReview() {
    // The default is true, so a new store reads as on until SetIsConfirmReview stores false.
    if (!isConfirmReview) isConfirmReview = loadBoolAbove0(KEY_IS_CONFIRM_REVIEW, true);
    return *isConfirmReview;
}
void SaveData::SetIsConfirmReview(bool value) {
    isConfirmReview = value;
    writeBool(KEY_IS_CONFIRM_REVIEW, value);
}

bool SaveData::PlayBgmFlag() {
    // On by default, but a stored integer other than 1 reads as off.
    if (!playBgmFlag) playBgmFlag = loadBoolEquals1(KEY_PLAY_BGM_FLAG, true);
    return *playBgmFlag;
}
void SaveData::SetPlayBgmFlag(bool value) {
    playBgmFlag = value;
    writeBool(KEY_PLAY_BGM_FLAG, value);
}

float SaveData::BgmVolume() {
    if (!bgmVolume) bgmVolume = loadVolume(KEY_BGM_VOLUME, 1.0f);
    return *bgmVolume;
}
// The range is not checked here. A value outside 0 to 1 is used for the rest of the run, but the
// next load reports it and gives 1.0.
void SaveData::SetBgmVolume(float value) {
    bgmVolume = value;
    store().SetFloat(KEY_BGM_VOLUME, value);
}

bool SaveData::PlaySeFlag() {
    if (!playSeFlag) playSeFlag = loadBoolEquals1(KEY_PLAY_SE_FLAG, true);
    return *playSeFlag;
}
void SaveData::SetPlaySeFlag(bool value) {
    playSeFlag = value;
    writeBool(KEY_PLAY_SE_FLAG, value);
}

float SaveData::SeVolume() {
    // Same 0 to 1 rule as BgmVolume, but the fallback is 0.8.
    if (!seVolume) seVolume = loadVolume(KEY_SE_VOLUME, 0.8f);
    return *seVolume;
}
void SaveData::SetSeVolume(float value) {
    seVolume = value;
    store().SetFloat(KEY_SE_VOLUME, value);
}

int SaveData::TextSpeed() {
    if (!textSpeed) textSpeed = loadInt(KEY_TEXT_SPEED, 50, 0, 100);
    return *textSpeed;
}
void SaveData::SetTextSpeed(int value) {
    textSpeed = value;
    store().SetInt(KEY_TEXT_SPEED, value);
}

int SaveData::ControllerPosition() {
    // Any integer is accepted, so callers must handle values they do not know.
    if (!controllerPosition) controllerPosition = loadInt(KEY_CONTROLLER_POSITION, 0, INT_MIN, INT_MAX);
    return *controllerPosition;
}
void SaveData::SetControllerPosition(int value) {
    controllerPosition = value;
    store().SetInt(KEY_CONTROLLER_POSITION, value);
}

bool SaveData::MustTutorial() {
    if (!mustTutorial) mustTutorial = loadBoolAbove0(KEY_MUST_TUTORIAL, false);
    return *mustTutorial;
}
void SaveData::SetMustTutorial(bool value) {
    mustTutorial = value;
    writeBool(KEY_MUST_TUTORIAL, value);
}

bool SaveData::MustStory() {
    if (!mustStory) mustStory = loadBoolAbove0(KEY_MUST_STORY, false);
    return *mustStory;
}
void SaveData::SetMustStory(bool value) {
    mustStory = value;
    writeBool(KEY_MUST_STORY, value);
}

bool SaveData::IsPuniCon() {
    if (!isPuniCon) isPuniCon = loadBoolAbove0(KEY_IS_PUNI_CON, false);
    return *isPuniCon;
}
void SaveData::SetIsPuniCon(bool value) {
    // Returns early only when the value is already in memory and equal. If the getter has not run
    // yet, the value is written and confirmed even when the store already holds the same one.
    if (isPuniCon && *isPuniCon == value) return;
    isPuniCon = value;
    writeBool(KEY_IS_PUNI_CON, value);
    // A change also sets the confirm flag, in memory and in the store; setting the value it
    // already has leaves that flag as it was.
    SetConfirmPuniCon(true);
}

bool SaveData::ConfirmPuniCon() {
    if (!confirmPuniCon) confirmPuniCon = loadBoolAbove0(KEY_CONFIRM_PUNI_CON, false);
    return *confirmPuniCon;
}
void SaveData::SetConfirmPuniCon(bool value) {
    confirmPuniCon = value;
    writeBool(KEY_CONFIRM_PUNI_CON, value);
}

int SaveData::AutoPriorityWeapon() {
    // Allows 0, 1 and 2; anything else is reported and reads as 2.
    if (!autoPriorityWeapon) autoPriorityWeapon = loadInt(KEY_AUTO_PRIORITY_WEAPON, 2, 0, 2);
    return *autoPriorityWeapon;
}
void SaveData::SetAutoPriorityWeapon(int value) {
    autoPriorityWeapon = value;
    store().SetInt(KEY_AUTO_PRIORITY_WEAPON, value);
}
