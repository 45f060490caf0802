#pragma once
// The game's only reader of the master data (MasterData_Japanese.db, read only). Nine small tables are kept
// in memory after their first read and shared by every reader for the whole run; every other query runs
// afresh on each call and returns new rows owned by the caller.
//
// Failures: a per-call query ends with its error (SqliteException for the file or statement,
// MasterDataError for a value its column may not hold, std::out_of_range / std::invalid_argument for a
// missing or duplicate key). A cached table is loaded leniently instead: a bad or duplicate row is reported
// once to the log (table, key, column), kept in Problems() and left out, and a table that cannot be read at
// all stays empty; later reads never fail.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/CharacterRows.h"
#include "core/DbQuery.h"
#include "core/GimmickEntity.h"
#include "core/OrderedMap.h"
#include "core/StageRows.h"
#include "core/TextRows.h"
#include "core/TextSentencesData.h"
#include "core/WeaponRows.h"

class DbData {
public:
    inline static const std::string dbFileName = "MasterData_Japanese.db";

    template <class V>
    using Map = OrderedMap<int, V>;

    /// One problem of a cached table, as reported to the log.
    struct Problem {
        std::string Table, Key, Column, Message;
    };

    /// The game's file: the writable copy in Device::DataFolder(), refreshed from Device::AssetsFolder()
    /// when missing there or of other content (see PrepareWritableCopy).
    DbData();
    /// An explicit file, opened as it is (tests, tools, the data check).
    explicit DbData(const std::filesystem::path& dbFile);

    /// Copies packaged to writable when writable is missing, was copied from other content (the identity
    /// of the content copied is kept in "<writable>.id") or no longer holds it (damaged); returns the file
    /// to read: writable, or packaged when the copy failed (logged; a read-only data folder). Temporary
    /// files of a copy that was stopped midway are removed first.
    static std::filesystem::path PrepareWritableCopy(const std::filesystem::path& packaged,
                                                     const std::filesystem::path& writable);

    const std::filesystem::path& File() const { return db_.File(); }

    // Cached tables (filled on first read, never refreshed).
    Map<Map<StageEntity>>& StageList();  ///< area_id, then stage_id
    Map<WeaponEntity>& WeaponList();     ///< weapon_id, iterated in display_order, then weapon_id
    Map<BulletEntity>& BulletList();
    Map<PlayerEntity>& PlayerList();
    Map<StoryEntity>& StoryList();
    Map<AreaEntity>& AreaList();
    Map<SynthesisEntity>& SynthesisList();
    Map<Map<WeaponBrokeProbabilityEntity>>& WeaponBrokeProbabilityList();  ///< weapon_id, then use_count
    Map<Map<ZadovaEntity>>& ZadovaDict();                                  ///< area_id, then sequence_no

    /// The loader of StoryList: a new map on every call; throws like a per-call query.
    Map<StoryEntity> GetStoryList();

    // Stage composition (new rows on every call).
    std::vector<PartsEntity> GetPartsListByAreaIdAndStageIdAndSceneIdAndPatternId(int areaId, int stageId,
                                                                                  int sceneId, int patternId);
    std::vector<PopEnemyEntity> GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(
        int areaId, int stageId, int sceneId, int patternId);
    std::vector<PopEnemyEntity> GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndDelayPop(int areaId,
                                                                                       int stageId,
                                                                                       int sceneId);
    /// The first matching row, or the empty row.
    PopEnemyEntity GetPopEnemyByKey(int areaId, int stageId, int sceneId, int sequenceNo);
    std::vector<PopItemEntity> GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(int areaId, int stageId,
                                                                                      int sceneId,
                                                                                      int patternId);
    std::vector<GimmickEntity> GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(int areaId, int stageId,
                                                                                      int sceneId,
                                                                                      int patternId);
    /// sequence_no to waypoint.
    Map<DetouringPosEntity> GetDetouringPosByAreaIdAndStageId(int areaId, int stageId, int sceneId,
                                                              int patternId);
    /// scene_id to the row of patternId where the scene has one, else its pattern-1 row.
    Map<SceneEntity> GetSceneListByAreaIdAndStageIdAndPatternId(int areaId, int stageId, int patternId);

    // Characters.
    std::optional<EnemyEntity> GetEnemyByKey(int enemyId);
    std::optional<LvEntity> GetLvDataByKey(int key);
    /// The level reached with total experience exp; absent when the table ends first.
    std::optional<LvEntity> GetLvDataByExp(int64_t exp);
    /// Total experience from level 1 to level key.
    int64_t GetNecessaryExp(int key);

    // Weapons, recipes, rewards.
    /// Cached row or nullptr.
    SynthesisEntity* GetSynthesisByTypeAndIdAndCount(int type1, int id1, int count1, int type2, int id2,
                                                     int count2);
    std::optional<int> GetRecipeByTypeAndId(int type1, int id1, int count1, int type2, int id2, int count2);
    /// Throws std::out_of_range for a recipe_id without a row.
    SynthesisEntity& GetSynthesisByKey(int recipeId);
    int GetSynthesisCount();
    std::optional<AdGetItemEntity> GetAdGetItemByKeyOrMore(int userLv);
    /// The count of the weapon's row for the highest user_lv not above userLv, else of the lowest above it;
    /// 1 when the weapon has no rows.
    int GetAdGetItemByKeyOrMoreAndWeaponId(int weaponId, int userLv);
    /// The rows of that day whose weapon_id is in the list; an empty list runs no query.
    std::vector<LoginBonusEntity> GetLoginBonusEntityListByLoginAfterDayAndWeaponIdList(
        int loginAfterDay, const std::vector<int>& weaponIdList);
    /// The statement text of the login-bonus query (written to the debug log before it runs).
    static std::string LoginBonusStatement(int loginAfterDay, const std::vector<int>& weaponIdList);

    // Stories, texts, credits, parade, resource paths.
    /// The first StoryList row (in story_id order) matching all three; nullptr when none.
    StoryEntity* GetStoryByAreaIdAndStageIdAndStoryType(int areaId, int stageId, int storyType);
    std::vector<StoryDetailEntity> GetStoryDetailListByStoryId(int storyId);
    std::optional<SerifEntity> GetSerifByKey(int serifId);
    /// The last boss's lines: for each serif_index in order, the line written for the highest circling rank
    /// not above circlingRank, as dialogue rows that all carry the given speaker pictures.
    std::vector<TextRowData> GetBoss7SerifByCirclingRank(int circlingRank,
                                                         const std::vector<SpriteColor>& spriteColorArray);
    /// The same lines as plain texts.
    std::vector<std::string> GetBoss7SerifByCirclingRank(int circlingRank);
    /// Groups in ascending type; a group of display type 2 is one entry holding every name.
    Map<std::vector<CreditEntity>> GetCredit();
    std::vector<ScrollEnemyEntity> GetScrollEnemy();
    /// "" when there is no row.
    std::string GetResourcesPathByKey(int type, int id);
    std::vector<std::string> GetResourcesPathByType(int type);

    /// Problems found while loading the cached tables so far.
    const std::vector<Problem>& Problems() const { return problems_; }

private:
    Map<Map<StageEntity>> getStageList();
    Map<WeaponEntity> getWeaponList();
    Map<BulletEntity> getBulletList();
    Map<PlayerEntity> getPlayerList();
    Map<AreaEntity> getAreaList();
    Map<SynthesisEntity> getSynthesisList();
    Map<Map<WeaponBrokeProbabilityEntity>> getWeaponBrokeProbabilityList();
    Map<Map<ZadovaEntity>> getZadovaDict();

    /// Runs a lenient loader once: on a failure of the whole table, reports it and keeps an empty map.
    template <class M, class F>
    M& cached(std::optional<M>& cache, const char* table, F load);
    /// Reads every row of a cached table; a row whose reading fails is reported and skipped.
    template <class Row, class Reader, class Store>
    void readLenient(DbQuery& q, Reader read, Store store);
    void report(const std::string& table, const std::string& key, const std::string& column,
                const std::string& message);

    MasterDatabase db_;
    bool lenient_ = false;  ///< set while a cached table loads
    std::vector<Problem> problems_;

    std::optional<Map<Map<StageEntity>>> stageList;
    std::optional<Map<WeaponEntity>> weaponList;
    std::optional<Map<BulletEntity>> bulletList;
    std::optional<Map<PlayerEntity>> playerList;
    std::optional<Map<StoryEntity>> storyList;
    std::optional<Map<AreaEntity>> areaList;
    std::optional<Map<SynthesisEntity>> synthesisList;
    std::optional<Map<Map<WeaponBrokeProbabilityEntity>>> weaponBrokeProbabilityList;
    std::optional<Map<Map<ZadovaEntity>>> zadovaDict;
};
