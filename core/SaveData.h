#pragma once
// SaveData: the only owner of the player's persisted progress and settings, on the engine's key-value store
// (eng::Prefs::Instance()). Every value lives under one named key; a property loads its key on first read
// into a cache and answers from the cache afterwards; its setter updates the cache and writes the key at
// once. The in-stage values (equipment, possessions, bullets, use counts, rare items, the broken-weapon
// notice, energy drinks) are written only while AutoSaveFlag is on, so that a stage's gains can be committed
// (Commit) or dropped (RollBack) as a whole.
//
// Writing changes the store in memory; the store reaches the disk when it is flushed (CheckVersion, the
// first read of "OpenRecipe", ChangeRareItem, EntrancesStage, UpCirclingRank, and the callers' own flushes).
//
// A stored value that cannot be read (a damaged or hand-edited store: a text that does not parse, a value
// of the wrong type, a negative count) reads as the key's default with one warning naming the key; the
// stored value stays untouched until the game writes that key. Nothing here throws for stored data.
//
// Built by AppData after the master data; reaches AppData only through IAppDataView. Main thread only.
// The operations are defined by topic: SaveData.cpp (store and keys), SaveDataTables.cpp (per-stage tables,
// best records, rare items), SaveDataStageGains.cpp (equipment, possessions, commit and roll-back),
// SaveDataProgress.cpp (cycles, tutorials, stories, recipes, followers) and SaveDataBonus.cpp (item bonus,
// login bonus, event-area timer).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/AreaStageTable.h"
#include "core/ConstValue.h"
#include "core/IAppDataView.h"
#include "core/SaveCodec.h"
#include "core/SaveDateTime.h"

class DbData;
struct StageEntity;

class SaveData {
public:
    using IntPair = save_codec::IntPair;
    using Slot = save_codec::Slot;
    using LevelCounts = save_codec::LevelCounts;
    using TutorialStates = save_codec::TutorialStates;
    using DateTime = SaveDateTime::Ms;
    using RescueTable = std::array<std::array<int, 32>, 7>;
    using LoginBonusRows = std::array<IntPair, 4>;

    static constexpr int TutorialCount = save_codec::TutorialCount;
    static constexpr int LOGIN_BONUS_TABLE_COUNT = 4;
    /// Values of Weapon.WeaponType: the items of "PossessionBullets" (ids 1..40, more when stocks of
    /// higher ids exist).
    static constexpr int WEAPON_TYPE_COUNT = 40;
    static constexpr int EQUIP_WEAPON_COUNT = 5;
    static constexpr int EQUIP_PORTION_COUNT = 4;
    /// The highest circling rank: a new cycle at it keeps it (the rank never wraps).
    static constexpr int MAX_CIRCLING_RANK = 9999;
    static constexpr int RESCUE_AREA_COUNT = 7;
    static constexpr int RESCUE_ZADOVA_COUNT = 32;

    inline static const std::string KEY_NOW_VERSION = "NowVersion";
    inline static const std::string KEY_HAVE_PLAYER_ID = "HavePlayerId";
    inline static const std::string KEY_PLAYER_HP = "PlayerHp";
    inline static const std::string KEY_NO_PLAY_HP_HEAL_TIME = "NoPlayHpHealTime";
    inline static const std::string KEY_EQUIP_WEAPON = "EquipWeapon";
    inline static const std::string KEY_EQUIP_PORTION = "EquipPortion";
    inline static const std::string KEY_POSSESSION_WEAPONS = "PossessionWeapons";
    inline static const std::string KEY_USE_WEAPON_COUNTS = "UseWeaponCounts";
    inline static const std::string KEY_POSSESSION_BULLETS = "PossessionBullets";
    inline static const std::string KEY_STAMINA_POINT = "StaminaPoint";
    inline static const std::string KEY_STAMINA_HEAL_TIME = "StaminaHealTime";
    inline static const std::string KEY_OPEN_STAGE = "OpenStage";
    inline static const std::string KEY_HIGH_SCORES = "HighScores";
    inline static const std::string KEY_HIGH_EVALUATIONS = "HighEvaluations";
    inline static const std::string KEY_HIGH_KILL_COUNT = "HighKillCount";
    inline static const std::string KEY_HIGH_CLEAR_TIME = "HighClearTime";
    inline static const std::string KEY_TUTORIAL_STATE = "TutorialState";
    inline static const std::string KEY_USER_EXP = "UserExp";
    inline static const std::string KEY_OPEN_STROY = "OpenStroy";
    inline static const std::string KEY_GET_RARE_ITEM = "GetRareItem";
    /// Flags of "GetRareItem" beyond the first 32: "GetRareItem_2" holds flags 32..63, and so on.
    inline static const std::string KEY_GET_RARE_ITEM_PART = "GetRareItem_";
    /// The number of rare-item flags when they were written, so that a table grown since reads back right.
    inline static const std::string KEY_GET_RARE_ITEM_COUNT = "GetRareItemCount";
    inline static const std::string KEY_USE_EVALUATION_COUNT = "UseEvaluationCount";
    inline static const std::string KEY_EVALUATION_STOCK = "EvaluationStock";
    inline static const std::string KEY_CIRCLING_RANK = "CirclingRank";
    inline static const std::string KEY_MAX_CIRCLING_RANK = "MaxCirclingRank";
    inline static const std::string KEY_ENTRANCES_COUNTS = "EntrancesCounts";
    /// Followed by the area id 1 to 7.
    inline static const std::string KEY_RESCUE_ZADOVA = "RescueZadova_";
    /// The empty key.
    inline static const std::string KEY_LAST_MOMOTARO = "";
    inline static const std::string KEY_CUMULATIVE_LOGIN = "CumulativeLogin";
    inline static const std::string KEY_LOGIN_BONUS_TABLE = "LoginBonusTable";
    inline static const std::string KEY_LAST_LOGIN_BONUS_DAY = "LastLoginBonusDay";
    inline static const std::string KEY_ENERGY_DRINK = "EnergyDrink";
    inline static const std::string AGREE_CONDITIONS = "AgreeConditions";
    inline static const std::string KEY_NEXT_CIRCLING_FLAG = "NextCirclingFlag";
    inline static const std::string KEY_IS_CONFIRM_REVIEW = "IsConfirmReview";
    inline static const std::string KEY_HOLD_MAP_PATTERN = "HoldMapPattern";
    inline static const std::string KEY_OPEN_RECIPE = "OpenRecipe";
    inline static const std::string KEY_IS_BROKEN_ALERT = "IsBrokenAlert";
    inline static const std::string KEY_PLAY_BGM_FLAG = "PlayBGMFlag";
    inline static const std::string KEY_BGM_VOLUME = "BGMVolume";
    inline static const std::string KEY_PLAY_SE_FLAG = "PlaySEFlag";
    inline static const std::string KEY_SE_VOLUME = "SEVolume";
    inline static const std::string KEY_TEXT_SPEED = "TextSpeed";
    inline static const std::string KEY_CONTROLLER_POSITION = "ControllerPosition";
    inline static const std::string KEY_MUST_TUTORIAL = "MustTutorial";
    inline static const std::string KEY_MUST_STORY = "MustStory";
    inline static const std::string KEY_IS_PUNI_CON = "IsPuniCon";
    inline static const std::string KEY_CONFIRM_PUNI_CON = "ConfirmPuniCon";
    inline static const std::string KEY_SPECIAL_WEAPON = "SpecialWeapon";
    inline static const std::string KEY_AUTO_PRIORITY_WEAPON = "AutoPriorityWeapon";

    /// db and app must outlive the store.
    SaveData(DbData& db, IAppDataView& app);
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    /// On from construction; the play controller turns it off while a stage is played.
    bool AutoSaveFlag = true;
    /// The version read by CheckVersion.
    int nowVersion = 0;

    /// Stores version 1 (and flushes) when no version is stored; a stored 1 or more stays.
    void CheckVersion();

    // ---- the keys (setters write at once unless noted "held": written only while AutoSaveFlag is on) ----

    /// Owned player ids, ascending.
    const std::vector<int>& HavePlayerId();
    void SetHavePlayerId(std::vector<int> value);
    /// Current hit points by player id.
    const std::map<int, float>& PlayerHp();
    void SetPlayerHp(std::map<int, float> value);
    DateTime NoPlayHpHealTime();
    void SetNoPlayHpHealTime(DateTime value);

    /// Five weapon slots (held).
    const std::vector<Slot>& EquipWeapon();
    void SetEquipWeapon(std::vector<Slot> value);
    /// Four potion slots (held).
    const std::vector<Slot>& EquipPortion();
    void SetEquipPortion(std::vector<Slot> value);
    /// weapon id -> level -> count (held).
    const LevelCounts& PossessionWeapons();
    void SetPossessionWeapons(LevelCounts value);
    /// weapon id -> level -> uses since it last broke (held).
    const LevelCounts& UseWeaponCounts();
    void SetUseWeaponCounts(LevelCounts value);
    /// Stock by id (a Weapon.WeaponType value); -1 is unlimited (held).
    const std::map<int, int>& PossessionBullets();
    void SetPossessionBullets(std::map<int, int> value);
    /// The special-weapon slot (weapon id, level); (0, 0) is empty (held).
    IntPair SpecialWeapon();
    void SetSpecialWeapon(IntPair value);
    /// Rare item taken, per stage (held).
    const AreaStageTable<bool>& GetRareItem();
    void SetGetRareItem(AreaStageTable<bool> value);
    /// A weapon broke and the player has not seen the notice yet (held).
    bool IsBrokenAlert();
    void SetIsBrokenAlert(bool value);
    /// Written while AutoSaveFlag is on; during play a spend is written at once (see SetEnergyDrink).
    int EnergyDrink();
    void SetEnergyDrink(int value);

    int StaminaPoint();
    /// Lowered to the level's stamina first.
    void SetStaminaPoint(int value);
    /// Written on the first read when nothing is stored.
    DateTime StaminaHealTime();
    void SetStaminaHealTime(DateTime value);

    /// (area, stage) of the furthest unlocked stage.
    IntPair OpenStage();
    void SetOpenStage(IntPair value);
    const AreaStageTable<int64_t>& HighScores();
    void SetHighScores(AreaStageTable<int64_t> value);
    /// 0 to 3 stars per stage.
    const AreaStageTable<int>& HighEvaluations();
    void SetHighEvaluations(AreaStageTable<int> value);
    const AreaStageTable<int>& HighKillCount();
    void SetHighKillCount(AreaStageTable<int> value);
    /// Time counts (600 ms) left at the best clear.
    const AreaStageTable<int>& HighClearTime();
    void SetHighClearTime(AreaStageTable<int> value);
    /// Clears counted in the current cycle (from the second cycle on).
    const AreaStageTable<int>& EntrancesCounts();
    void SetEntrancesCounts(AreaStageTable<int> value);

    /// 1 = shown, by ConstValue::Tutorial value or a stage's tutorial index.
    const TutorialStates& TutorialState();
    void SetTutorialState(TutorialStates value);
    int64_t UserExp();
    void SetUserExp(int64_t value);
    /// Story ids already shown, ascending.
    const std::vector<int>& OpenStroy();
    /// Sorted ascending first.
    void SetOpenStroy(std::vector<int> value);
    /// One state per recipe at index recipe id - 1: 0 hidden, 1 revealed, 2 made. Written and flushed on the
    /// first read when nothing is stored.
    const std::vector<int>& OpenRecipe();
    void SetOpenRecipe(std::vector<int> value);

    int UseEvaluationCount();
    void SetUseEvaluationCount(int value);
    int EvaluationStock();
    void SetEvaluationStock(int value);
    int CirclingRank();
    void SetCirclingRank(int value);
    int MaxCirclingRank();
    void SetMaxCirclingRank(int value);
    bool NextCirclingFlag();
    void SetNextCirclingFlag(bool value);

    /// [area - 1][sequence number - 1]: 1 = rescued at least once. The setter writes all seven keys.
    const RescueTable& RescueZadova();
    void SetRescueZadova(const RescueTable& value);
    /// When a stage of the event area was last cleared; MinValue when never.
    DateTime LastMomotaro();
    void SetLastMomotaro(DateTime value);

    /// Login rewards given so far (no cache).
    int CumulativeLogin();
    void SetCumulativeLogin(int value);
    /// Four rows (bullet id, count).
    const LoginBonusRows& LoginBonusTable();
    void SetLoginBonusTable(const LoginBonusRows& value);
    /// Midnight of the day of the last login reward; written on the first read when nothing is stored.
    DateTime LastLoginBonusDay();
    void SetLastLoginBonusDay(DateTime value);

    /// Terms of use accepted (no cache).
    bool AgreeConditions();
    void SetAgreeConditions(bool value);
    bool IsConfirmReview();
    void SetIsConfirmReview(bool value);
    bool PlayBgmFlag();
    void SetPlayBgmFlag(bool value);
    float BgmVolume();
    void SetBgmVolume(float value);
    bool PlaySeFlag();
    void SetPlaySeFlag(bool value);
    float SeVolume();
    void SetSeVolume(float value);
    int TextSpeed();
    void SetTextSpeed(int value);
    int ControllerPosition();
    void SetControllerPosition(int value);
    bool MustTutorial();
    void SetMustTutorial(bool value);
    bool MustStory();
    void SetMustStory(bool value);
    bool IsPuniCon();
    /// Nothing when the value equals the cached one; else written, and ConfirmPuniCon set true.
    void SetIsPuniCon(bool value);
    bool ConfirmPuniCon();
    void SetConfirmPuniCon(bool value);
    int AutoPriorityWeapon();
    void SetAutoPriorityWeapon(int value);

    // ---- possessions and stage gains ----

    /// The owned weapons ordered by m_weapon.display_order (equal orders by weapon id).
    std::vector<std::pair<int, std::map<int, int>>> SortPossessionWeapons();
    /// The stock of that id, 0 when none (-1 is unlimited).
    int GetPossessionBullet(int bulletId);
    /// Adds value to the count of (weaponId, lv) within 0 and the weapon's MaxCount; what drops to 0 is
    /// unequipped.
    void ChangePossessionWeapon(int weaponId, int lv, int value);
    /// Sets the stock within the bullet's limit; an expendable becomes owned. Returns the change applied.
    int SetPossessionBullet(int bulletId, int value);
    int AddPossessionBullet(int bulletId, int value);
    /// Counts one use; returns the id of the broken weapon that replaced it, or -1.
    int AddUseWeaponCounts(int weaponId, int lv);
    /// Marks the stage's rare item as taken and flushes.
    void ChangeRareItem(int areaId, int stageId);
    bool IsGetRareItem(int areaId, int stageId);
    /// Writes every loaded in-stage value (values never read stay untouched).
    void Commit();
    /// Forgets every in-stage value not yet written; the next read loads the last written state.
    void RollBack();

    // ---- records and progression ----

    /// Each stores a better value in the stage's cell and returns true; false (nothing written) otherwise.
    bool ChangeHighScore(int areaId, int stageId, int64_t score);
    bool ChangeHighKillCount(int areaId, int stageId, int killCount);
    bool ChangeHighClearTime(int areaId, int stageId, int timeCount);
    bool ChangeHighEvaluations(int areaId, int stageId, int evaluation);
    /// Counts a clear from the second cycle on (flushes); in the event area stamps LastMomotaro.
    void EntrancesStage(int areaId, int stageId);
    /// EvaluationStock plus every HighEvaluations cell.
    int GetEvaluationSum();
    /// Starts the next cycle with useCount of the evaluation points (flushes and reports the rank).
    void UpCirclingRank(int useCount);
    /// "" below rank 2, else "周回Rank\n" and the rank.
    std::string GetCirclingRankText();
    /// Whether to show the tutorial now; marks it shown.
    bool CheckTutorial(int index);
    bool CheckTutorial(ConstValue::Tutorial index);
    /// The stage's tutorial index to show, or -1.
    int CheckTutorialByGame(const StageEntity& stageData);
    void ChangeTutorial(ConstValue::Tutorial pattern);
    void CheckOpenStory(int storyId);
    /// Raises a recipe's state; whether it changed.
    bool CheckAndAddRecipe(int recipeId, int state);
    /// Any follower of any area rescued.
    bool IsRescueZadova();
    /// The next / previous rescued follower (area id, sequence number), or the given pair when none.
    IntPair GetNextZadovaKey(int areaId, int sequenceNo);
    IntPair GetBeforeZadovaKey(int areaId, int sequenceNo);
    /// The map pattern 1..patternCount; area 7 stage 3 keeps one pattern per cycle.
    int GetHoldMapPattern(int areaId, int stageId, int patternCount);
    /// Every PlayerHp entry at the maximum of its id (written).
    void AllHpFullHeal();
    void ChangeAutoPriorityWeapon(int autoPriorityWeapon);

    // ---- item bonus, login bonus and the event-area timer ----

    /// The drop bonus in percent bought with count evaluation points.
    float GetBonusProbability(int count);
    /// The same in thousandths of a percent, exact: 75 points give 7250 (a sum of per-point floats
    /// drifts below the true value, and a display rounded down then shows a tenth less).
    static int64_t GetBonusProbabilityThousandths(int count);
    /// The drop bonus of a stage in the current cycle, 0 to 100.
    float GetBonusProbability(int areaId, int stageId);
    /// Draws a new table of four rewards and writes it.
    void SetLoginBonusTable();
    /// Gives today's reward once per calendar day (local time): the row given, or nothing.
    std::optional<IntPair> CheckLoginBonus(DateTime loginDay);
    /// The event-area fill factor: minutes since LastMomotaro / 720, at most 1.
    float MomotaroMagnification();

    /// The shape of the per-stage tables (from the master data, fixed for the run).
    const AreaStageShape& TableShape();

private:
    enum class Read { Absent, Bad, Ok };

    // Store access; a value of another type than asked is Bad.
    Read readInt(const std::string& key, int& out) const;
    Read readFloat(const std::string& key, float& out) const;
    Read readString(const std::string& key, std::string& out) const;
    /// One warning per key and run.
    void reportBad(const std::string& key, const std::string& why);
    /// An int key: absent gives fallback; a value outside min..max is reported and gives fallback.
    int loadInt(const std::string& key, int fallback, int min, int max);
    bool loadBoolAbove0(const std::string& key, bool fallback);
    bool loadBoolEquals1(const std::string& key, bool fallback);
    float loadVolume(const std::string& key, float fallback);
    /// A text key: absent gives nothing (the caller's default), a text that parse refuses is reported.
    template <class T, class Parse>
    std::optional<T> loadText(const std::string& key, Parse parse);
    /// A stored circling rank: 1 when absent or unreadable, the last rank when above it (with a warning).
    int loadRank(const std::string& key);
    /// A text key read item by item: parse(text, bad) keeps the items that read and counts the others, which
    /// are reported. Nothing (the caller's default) when the key is absent or no item read.
    template <class T, class Parse>
    std::optional<T> loadItems(const std::string& key, Parse parse);
    std::optional<DateTime> loadDate(const std::string& key);
    void writeBool(const std::string& key, bool v);
    void writeDate(const std::string& key, DateTime v);
    static void flush();

    // Per-stage tables.
    template <class T>
    AreaStageTable<T> loadTable(const std::string& key, bool hex, bool digits);
    template <class T>
    void writeTable(const std::string& key, const AreaStageTable<T>& table, bool hex, bool digits);
    template <class T>
    bool raiseCell(std::optional<AreaStageTable<T>>& cache, const std::string& key, int areaId, int stageId,
                   T v, bool hex, bool digits);
    AreaStageTable<bool> loadRareItems();
    void writeRareItems(const AreaStageTable<bool>& table);
    void deleteRareItems();

    // In-stage writes (through the AutoSaveFlag gate).
    void writeEquipWeapon();
    void writeEquipPortion();
    void writePossessionWeapons();
    void writeUseWeaponCounts();
    void writePossessionBullets();
    void writeSpecialWeapon();
    void writeIsBrokenAlert();

    void unequip(std::vector<Slot>& slots, int weaponId, std::optional<int> lv);
    void breakWeapon(int weaponId, int lv, int newId);
    IntPair walkZadova(int areaId, int sequenceNo, int step);
    std::vector<int> weaponDisplayOrder();
    /// AppData's maximum; nothing (logged) when it has none for the id.
    std::optional<int> maxPlayerHp(int playerId);

    DbData& db_;
    IAppDataView& app_;
    std::optional<AreaStageShape> shape_;
    std::set<std::string> reported_;
    /// In-stage keys changed while AutoSaveFlag was off: Commit writes these and nothing else, so a value
    /// only read (a damaged one read as its default included) is never written back.
    std::set<std::string> held_;

    // Caches, empty until loaded.
    std::optional<std::vector<int>> havePlayerId;
    std::optional<std::map<int, float>> playerHp;
    std::optional<DateTime> noPlayHpHealTime;
    std::optional<std::vector<Slot>> equipWeapon, equipPortion;
    std::optional<LevelCounts> possessionWeapons, useWeaponCounts;
    std::optional<std::map<int, int>> possessionBullets;
    std::optional<int> staminaPoint;
    std::optional<DateTime> staminaHealTime;
    std::optional<IntPair> openStage;
    std::optional<AreaStageTable<int64_t>> highScores;
    std::optional<AreaStageTable<int>> highEvaluations, highKillCount, highClearTime;
    std::optional<TutorialStates> tutorialState;
    std::optional<int64_t> userExp;
    std::optional<std::vector<int>> openStory;
    std::optional<AreaStageTable<bool>> getRareItem;
    std::optional<int> useEvaluationCount, evaluationStock, circlingRank, maxCirclingRank;
    std::optional<AreaStageTable<int>> entrancesCounts;
    std::optional<RescueTable> rescueZadova;
    std::optional<DateTime> lastMomotaro;
    std::optional<LoginBonusRows> loginBonusTable;
    std::optional<DateTime> lastLoginBonusDay;
    std::optional<int> energyDrink;
    std::optional<bool> nextCirclingFlag, isConfirmReview;
    std::optional<int> holdMapPattern;
    std::optional<std::vector<int>> openRecipe;
    std::optional<bool> isBrokenAlert, playBgmFlag;
    std::optional<float> bgmVolume;
    std::optional<bool> playSeFlag;
    std::optional<float> seVolume;
    std::optional<int> textSpeed, controllerPosition;
    std::optional<bool> mustTutorial, mustStory, isPuniCon, confirmPuniCon;
    std::optional<IntPair> specialWeapon;
    std::optional<int> autoPriorityWeapon;
};
