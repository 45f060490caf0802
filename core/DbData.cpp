/*
 * Turns the rows of one master-data file into entity objects, after the default constructor has
 * settled which copy of that file to open. The list accessors load a whole table on first use
 * through cached() and keep it, so pointers and references handed out from them lead into this
 * object and last no longer than it does. The other lookups search those cached tables or run a
 * new query per call. While cached() loads, lenient_ makes readLenient record a bad row in
 * problems_ and go on. Per-call queries either log and skip such a row or let the exception reach
 * the caller.
 */
#include "core/DbData.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "core/DbRowReaders.h"
#include "core/MasterDataError.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace fs = std::filesystem;

// The copy is prepared inside the initializer because db_ needs its final path when it is
// constructed. That path can be the packaged file itself when copying fails.
DbData::DbData()
    : db_(PrepareWritableCopy(eng::Device::AssetsFolder() / dbFileName,
                              eng::Device::DataFolder() / dbFileName)) {}

// Opens the given file where it lies: no copy is made and no identity file is read or written.
DbData::DbData(const fs::path& dbFile) : db_(dbFile) {}

namespace {
/// The content identity of the master data: 64-bit FNV-1a of its bytes, in hex.
std::string contentId(const std::string& bytes) {
    // The two constants are the standard FNV-1a 64-bit offset basis and prime. Empty input skips
    // the loop and gives the basis itself, cbf29ce484222325.
    uint64_t h = 14695981039346656037ull;
    // The bytes must be taken as unsigned: a negative char would be sign-extended and flip the
    // upper bits of the hash, giving a different identity on platforms where char is signed.
    for (unsigned char c : bytes) {
        h ^= c;
        // Unsigned multiplication wraps modulo 2^64, which the algorithm relies on.
        h *= 1099511628211ull;
    }
    // Sixteen hex digits plus the terminating zero. The zero padding in the format keeps every
    // identity the same length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
}  // namespace

// Returns the path the database is to be opened from and reports trouble only through the log. The
// package is read and hashed on each call that finds it. The copy is hashed only when its identity
// file already agrees, and written only when one of the two checks fails.
fs::path DbData::PrepareWritableCopy(const fs::path& packaged, const fs::path& writable) {
    fs::path idFile = writable;
    // Appends to the file name without a path separator, so "x.db" gets "x.db.id" beside it.
    idFile += ".id";
    eng::Device::RemoveStaleTemporaries(writable);
    eng::Device::RemoveStaleTemporaries(idFile);
    const bool haveCopy = eng::Device::FileExists(writable);
    // Without a package there is nothing to compare against, so an existing copy is used as it is.
    // The same path is returned when there is no copy either, after the error is logged.
    if (!eng::Device::FileExists(packaged)) {
        if (!haveCopy)
            eng::LogError("the master data ", packaged.string(), " is missing, and there is no copy at ",
                          writable.string());
        return writable;
    }
    std::optional<std::string> bytes = eng::Device::ReadFile(packaged);
    if (!bytes) {
        eng::LogError("cannot read the master data ", packaged.string());
        return writable;
    }
    // The copy is the package's when the identity stored beside it is the package's and its bytes still
    // are: write times say nothing (an update can carry a time older than the moment of the last copy),
    // and a copy damaged since (a disk error, a hand edit) keeps its identity file.
    const std::string id = contentId(*bytes);
    // The short identity file is compared first. If it differs, the copy is known to be of another
    // package and is replaced without being read.
    if (haveCopy && eng::Device::ReadFile(idFile).value_or("") == id) {
        std::optional<std::string> copy = eng::Device::ReadFile(writable);
        if (copy && contentId(*copy) == id) return writable;
        eng::LogWarning("the master data copy ", writable.string(), " is damaged; it is copied again");
    }
    std::error_code ec;
    // The error code form is used so that a failure does not throw. The code is not examined here,
    // since a directory that could not be made shows up as a failed write below.
    fs::create_directories(writable.parent_path(), ec);
    std::string error;
    // The data goes first and the identity second, so a new identity is noted only after its data
    // was written. If only the identity fails, this run still uses the new copy, and the next
    // start sees the mismatch and copies again.
    bool copied = eng::Device::WriteFileAtomic(writable, *bytes, &error);
    if (!copied)
        eng::LogError("cannot copy the master data to ", writable.string(), ": ", error,
                      "; the game reads the shipped file ", packaged.string(), " instead");
    else if (!eng::Device::WriteFileAtomic(idFile, id, &error))
        eng::LogError("cannot note the master data copied to ", writable.string(), ": ", error);
    // The shipped file serves (read-only, as every read is) when no good copy could be made.
    return copied ? writable : packaged;
}

// Keeps the problem in problems_ and logs it. An empty key stands for a failure of the whole
// table, as cached() reports it, and selects the other ending of the log message.
void DbData::report(const std::string& table, const std::string& key, const std::string& column,
                    const std::string& message) {
    problems_.push_back({table, key, column, message});
    eng::LogError("master data ", db_.File().string(), ": ",
                  MasterDataError::Describe(table, key, column, message),
                  key.empty() ? " (the table stays empty)" : " (the row is left out)");
}

// Returns the table from the cache, or fills the cache with load() first. A failure that
// readLenient does not absorb, such as one of the query itself, drops the rows read so far and
// leaves an empty table. That empty table counts as loaded, so the load is not tried again and the
// problem is reported once.
template <class M, class F>
M& DbData::cached(std::optional<M>& cache, const char* table, F load) {
    if (cache) return *cache;
    // Holds only for the duration of load(). A loader must not call another cached accessor,
    // because that inner call would set the flag back to false and the rest of the outer load
    // would stop at the first bad row.
    lenient_ = true;
    try {
        cache = load();
    } catch (const std::exception& e) {
        report(table, "", "", e.what());
        // Gives the optional an empty map, so that the dereference below is valid after a failure
        // too.
        cache.emplace();
    }
    lenient_ = false;
    return *cache;
}

// Passes each row through read and then store. In lenient mode a row that fails in either is
// reported and the loop goes on. Outside cached() the first failure leaves the loop as an
// exception. Step() stands outside the try block, so a failing query ends the load in both modes.
template <class Row, class Reader, class Store>
void DbData::readLenient(DbQuery& q, Reader read, Store store) {
    while (q.Step()) {
        if (!lenient_) {
            store(read(q));
            continue;
        }
        try {
            store(read(q));
        } catch (const MasterDataError& e) {
            report(e.Table, e.Key, e.Column, e.Problem);
        } catch (const std::invalid_argument& e) {  // a duplicate key
            // This exception carries only a message, so the table and key are taken from the
            // query, which still stands on the rejected row.
            report(q.Table(), q.Key(), "", e.what());
        }
    }
}

// ---- cached tables ----

DbData::Map<DbData::Map<StageEntity>>& DbData::StageList() {
    return cached(stageList, "m_stage", [this] { return getStageList(); });
}
DbData::Map<WeaponEntity>& DbData::WeaponList() {
    return cached(weaponList, "m_weapon", [this] { return getWeaponList(); });
}
DbData::Map<BulletEntity>& DbData::BulletList() {
    return cached(bulletList, "m_bullet", [this] { return getBulletList(); });
}
DbData::Map<PlayerEntity>& DbData::PlayerList() {
    return cached(playerList, "m_player", [this] { return getPlayerList(); });
}
DbData::Map<StoryEntity>& DbData::StoryList() {
    return cached(storyList, "m_story", [this] { return GetStoryList(); });
}
DbData::Map<AreaEntity>& DbData::AreaList() {
    return cached(areaList, "m_area", [this] { return getAreaList(); });
}
DbData::Map<SynthesisEntity>& DbData::SynthesisList() {
    return cached(synthesisList, "m_synthesis", [this] { return getSynthesisList(); });
}
DbData::Map<DbData::Map<WeaponBrokeProbabilityEntity>>& DbData::WeaponBrokeProbabilityList() {
    return cached(weaponBrokeProbabilityList, "m_weapon_broke_probability",
                  [this] { return getWeaponBrokeProbabilityList(); });
}
DbData::Map<DbData::Map<ZadovaEntity>>& DbData::ZadovaDict() {
    return cached(zadovaDict, "m_zadova", [this] { return getZadovaDict(); });
}

// Groups the stages by area. Only the pair of area and stage must be unique: stage 1 may occur in
// areas 1 and 2, but a second stage 1 in area 1 is rejected by Add as a duplicate.
DbData::Map<DbData::Map<StageEntity>> DbData::getStageList() {
    Map<Map<StageEntity>> out;
    DbQuery q(db_, "SELECT * FROM m_stage ORDER BY area_id, stage_id", "m_stage");
    readLenient<StageEntity>(q, db_rows::ReadStage, [&](StageEntity e) {
        // The area's map is created by its first readable row, so an area without one has no entry
        // at all.
        auto& inner = out.GetOrAdd(e.AreaId);
        inner.Add(e.StageId, std::move(e));
    });
    return out;
}

DbData::Map<WeaponEntity> DbData::getWeaponList() {
    Map<WeaponEntity> out;
    // Rows arrive in display order, with the weapon id settling ties, although the map is keyed by
    // weapon id.
    DbQuery q(db_, "SELECT * FROM m_weapon ORDER BY display_order, weapon_id", "m_weapon");
    readLenient<WeaponEntity>(q, db_rows::ReadWeapon,
                              [&](WeaponEntity e) { out.Add(e.WeaponId, std::move(e)); });
    return out;
}

// Keyed by weapon, so a weapon can have one bullet row. A second row for the same weapon is a
// duplicate and, in a lenient load, is reported and left out.
DbData::Map<BulletEntity> DbData::getBulletList() {
    Map<BulletEntity> out;
    DbQuery q(db_, "SELECT * FROM m_bullet ORDER BY weapon_id", "m_bullet");
    readLenient<BulletEntity>(q, db_rows::ReadBullet,
                              [&](BulletEntity e) { out.Add(e.WeaponId, std::move(e)); });
    return out;
}

DbData::Map<PlayerEntity> DbData::getPlayerList() {
    Map<PlayerEntity> out;
    DbQuery q(db_, "SELECT * FROM m_player ORDER BY player_id", "m_player");
    readLenient<PlayerEntity>(q, db_rows::ReadPlayer,
                              [&](PlayerEntity e) { out.Add(e.PlayerId, std::move(e)); });
    return out;
}

DbData::Map<StoryEntity> DbData::GetStoryList() {
    Map<StoryEntity> out;
    DbQuery q(db_, "SELECT * FROM m_story ORDER BY story_id", "m_story");
    readLenient<StoryEntity>(q, db_rows::ReadStory, [&](StoryEntity e) { out.Add(e.StoryId, std::move(e)); });
    return out;
}

DbData::Map<AreaEntity> DbData::getAreaList() {
    Map<AreaEntity> out;
    DbQuery q(db_, "SELECT * FROM m_area ORDER BY area_id", "m_area");
    readLenient<AreaEntity>(q, db_rows::ReadArea, [&](AreaEntity e) { out.Add(e.AreaId, std::move(e)); });
    return out;
}

DbData::Map<SynthesisEntity> DbData::getSynthesisList() {
    Map<SynthesisEntity> out;
    // The recipe id alone is the key. The ingredient columns in the ordering only decide which of
    // several rows with one recipe id comes first, and that is the one kept in a lenient load.
    DbQuery q(db_, "SELECT * FROM m_synthesis ORDER BY recipe_id, type_1, id_1, type_2, id_2", "m_synthesis");
    readLenient<SynthesisEntity>(q, db_rows::ReadSynthesis,
                                 [&](SynthesisEntity e) { out.Add(e.RecipeId, std::move(e)); });
    return out;
}

// Two-level table: weapon first, then use count. The use count must be unique within its weapon,
// not across the table.
DbData::Map<DbData::Map<WeaponBrokeProbabilityEntity>> DbData::getWeaponBrokeProbabilityList() {
    Map<Map<WeaponBrokeProbabilityEntity>> out;
    DbQuery q(db_, "SELECT * FROM m_weapon_broke_probability ORDER BY weapon_id, use_count",
              "m_weapon_broke_probability");
    readLenient<WeaponBrokeProbabilityEntity>(q, db_rows::ReadWeaponBrokeProbability,
                                              [&](WeaponBrokeProbabilityEntity e) {
                                                  auto& inner = out.GetOrAdd(e.WeaponId);
                                                  inner.Add(e.UseCount, std::move(e));
                                              });
    return out;
}

DbData::Map<DbData::Map<ZadovaEntity>> DbData::getZadovaDict() {
    Map<Map<ZadovaEntity>> out;
    DbQuery q(db_, "SELECT * FROM m_zadova ORDER BY area_id, sequence_no", "m_zadova");
    readLenient<ZadovaEntity>(q, db_rows::ReadZadova, [&](ZadovaEntity e) {
        auto& inner = out.GetOrAdd(e.AreaId);
        inner.Add(e.SequenceNo, std::move(e));
    });
    return out;
}

// ---- per-call queries ----

namespace {

/// Every row of the query; a row whose values cannot be read (a float beyond range, a text where a number
/// belongs) is logged and left out, the others stay.
template <class Row, class Reader>
std::vector<Row> readAll(DbQuery& q, Reader read) {
    std::vector<Row> out;
    while (q.Step()) {
        try {
            out.push_back(read(q));
        } catch (const MasterDataError& e) {
            eng::LogError("master data: ", e.what(), "; the row is skipped");
        }
    }
    return out;
}

}  // namespace

// Returns the rows of exactly this pattern. There is no fallback to pattern 1 as in
// GetSceneListByAreaIdAndStageIdAndPatternId, so a pattern without rows gives an empty list.
std::vector<PartsEntity> DbData::GetPartsListByAreaIdAndStageIdAndSceneIdAndPatternId(int areaId, int stageId,
                                                                                      int sceneId,
                                                                                      int patternId) {
    DbQuery q(
        db_,
        "SELECT * FROM m_parts WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 AND pattern_id = ?4 "
        "ORDER BY scene_anchor_min_y, sequence_no",
        "m_parts");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId).Bind(4, patternId);
    return readAll<PartsEntity>(q, db_rows::ReadParts);
}

// Takes only rows whose probability is exactly 100; those below 100 belong to the delayed query
// that follows, so no row appears in both lists.
std::vector<PopEnemyEntity> DbData::GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndPatternIdAndFirstPop(
    int areaId, int stageId, int sceneId, int patternId) {
    DbQuery q(db_,
              "SELECT * FROM m_pop_enemy WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 AND "
              "pattern_id = ?4 "
              "AND pop_probability = 100 ORDER BY pop_position_y, sequence_no",
              "m_pop_enemy");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId).Bind(4, patternId);
    return readAll<PopEnemyEntity>(q, db_rows::ReadPopEnemy);
}

// Ignores the pattern: the delayed enemies of all patterns of the scene come back together,
// ordered by sequence number alone.
std::vector<PopEnemyEntity> DbData::GetPopEnemyListByAreaIdAndStageIdAndSceneIdAndDelayPop(int areaId,
                                                                                           int stageId,
                                                                                           int sceneId) {
    DbQuery q(db_,
              "SELECT * FROM m_pop_enemy WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 "
              "AND pop_probability < 100 ORDER BY sequence_no",
              "m_pop_enemy");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId);
    return readAll<PopEnemyEntity>(q, db_rows::ReadPopEnemy);
}

// A missing row and an unreadable row both give a default-constructed entity, and only the
// unreadable one is logged. The caller cannot tell the two apart from the result.
PopEnemyEntity DbData::GetPopEnemyByKey(int areaId, int stageId, int sceneId, int sequenceNo) {
    DbQuery q(db_,
              "SELECT * FROM m_pop_enemy WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 AND "
              "sequence_no = ?4",
              "m_pop_enemy");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId).Bind(4, sequenceNo);
    if (!q.Step()) return PopEnemyEntity{};
    try {
        return db_rows::ReadPopEnemy(q);
    } catch (const MasterDataError& e) {
        eng::LogError("master data: ", e.what(), "; the row is skipped");
        return PopEnemyEntity{};
    }
}

std::vector<PopItemEntity> DbData::GetPopItemListByAreaIdAndStageIdAndSceneIdAndPatternId(int areaId,
                                                                                          int stageId,
                                                                                          int sceneId,
                                                                                          int patternId) {
    DbQuery q(
        db_,
        "SELECT * FROM m_pop_item WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 AND pattern_id = ?4 "
        "ORDER BY pop_position_y, sequence_no",
        "m_pop_item");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId).Bind(4, patternId);
    return readAll<PopItemEntity>(q, db_rows::ReadPopItem);
}

std::vector<GimmickEntity> DbData::GetGimmickListByAreaIdAndStageIdAndSceneIdAndPatternId(int areaId,
                                                                                          int stageId,
                                                                                          int sceneId,
                                                                                          int patternId) {
    DbQuery q(
        db_,
        "SELECT * FROM m_gimmick WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 AND pattern_id = ?4 "
        "ORDER BY scene_anchor_min_y, sequence_no",
        "m_gimmick");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId).Bind(4, patternId);
    // A row whose values cannot be read is reported and left out; the stage's other gimmicks stay.
    std::vector<GimmickEntity> out;
    while (q.Step()) {
        try {
            out.push_back(db_rows::ReadGimmick(q));
        } catch (const MasterDataError& e) {
            eng::LogError(e.what(), "; the gimmick is skipped");
        }
    }
    return out;
}

// Rows are not guarded one by one here: an unreadable row or a repeated sequence number ends the
// call with an exception, so the caller gets the complete map or none.
DbData::Map<DetouringPosEntity> DbData::GetDetouringPosByAreaIdAndStageId(int areaId, int stageId,
                                                                          int sceneId, int patternId) {
    DbQuery q(db_,
              "SELECT * FROM m_detouring_pos WHERE area_id = ?1 AND stage_id = ?2 AND scene_id = ?3 "
              "AND pattern_id = ?4 ORDER BY sequence_no",
              "m_detouring_pos");
    q.Bind(1, areaId).Bind(2, stageId).Bind(3, sceneId).Bind(4, patternId);
    Map<DetouringPosEntity> out;
    while (q.Step()) {
        DetouringPosEntity e = db_rows::ReadDetouringPos(q);
        out.Add(e.SequenceNo, std::move(e));
    }
    return out;
}

// Builds the scene map from pattern 1 as the base and lets rows of the requested pattern replace
// it scene by scene. With pattern 3 requested, a scene that has rows for patterns 1 and 3 ends
// with row 3, while a scene that has only pattern 1 keeps that row. Rows of other patterns are
// passed over.
DbData::Map<SceneEntity> DbData::GetSceneListByAreaIdAndStageIdAndPatternId(int areaId, int stageId,
                                                                            int patternId) {
    // The order within a scene matters: the pattern 1 row must be stored before a higher pattern
    // replaces it, because Add rejects a key that is already there while Set overwrites it.
    DbQuery q(db_, "SELECT * FROM m_scene WHERE area_id = ?1 AND stage_id = ?2 ORDER BY scene_id, pattern_id",
              "m_scene");
    q.Bind(1, areaId).Bind(2, stageId);
    Map<SceneEntity> out;
    while (q.Step()) {
        SceneEntity e = db_rows::ReadScene(q);
        // Tested first, so a request for pattern 1 itself goes through Add and gives just the base
        // rows.
        if (e.PatternId == 1)
            out.Add(e.SceneId, std::move(e));
        else if (e.PatternId == patternId)
            out.Set(e.SceneId, std::move(e));
    }
    return out;
}

// An empty result means that no such enemy exists. A row that exists but cannot be read throws
// instead.
std::optional<EnemyEntity> DbData::GetEnemyByKey(int enemyId) {
    DbQuery q(db_, "SELECT * FROM m_enemy WHERE enemy_id = ?1", "m_enemy");
    q.Bind(1, enemyId);
    if (!q.Step()) return std::nullopt;
    return db_rows::ReadEnemy(q);
}

std::optional<LvEntity> DbData::GetLvDataByKey(int key) {
    DbQuery q(db_, "SELECT * FROM m_lv WHERE lv = ?1", "m_lv");
    q.Bind(1, key);
    if (!q.Step()) return std::nullopt;
    return db_rows::ReadLv(q);
}

// Finds the level that a total amount of experience reaches, by taking off each level's LvUpExp in
// turn. With 10, 20 and 0 for levels 1 to 3, a total of 25 leaves 15 after level 1, which is less
// than 20, so level 2 is returned. The result is empty when the experience outlasts every row.
std::optional<LvEntity> DbData::GetLvDataByExp(int64_t exp) {
    DbQuery q(db_, "SELECT * FROM m_lv ORDER BY lv", "m_lv");
    std::vector<LvEntity> rows = readAll<LvEntity>(q, db_rows::ReadLv);
    for (LvEntity& row : rows) {
        int64_t a = row.LvUpExp;
        // A requirement of zero marks a level that cannot be left, so its row is returned however
        // much experience remains.
        if (a == 0) return row;
        int64_t rest = exp - a;
        // Strictly below zero: a total that exactly meets the requirement has completed the level,
        // so with a requirement of 10 a total of 10 moves on to the next row.
        if (rest < 0) return row;
        exp = rest;
    }
    return std::nullopt;
}

// The counterpart of GetLvDataByExp: the total experience at which level key begins, summed over
// the levels below it. With 10, 20 and 0 for levels 1 to 3, level 3 gives 30 and level 1 gives 0.
// An unreadable row throws here rather than being skipped.
int64_t DbData::GetNecessaryExp(int key) {
    DbQuery q(db_, "SELECT * FROM m_lv WHERE lv < ?1 ORDER BY lv", "m_lv");
    q.Bind(1, key);
    int64_t sum = 0;
    while (q.Step()) sum += db_rows::ReadLv(q).LvUpExp;
    return sum;
}

SynthesisEntity* DbData::GetSynthesisByTypeAndIdAndCount(int type1, int id1, int count1, int type2, int id2,
                                                         int count2) {
    struct Ingredient {
        int type, id, count;
    };
    Ingredient first, second;
    // Puts the material with the lower type first, and with equal types the one with the lower id,
    // so (5, 2) and (3, 7) are looked up as (3, 7) then (5, 2). A table row can match only if it
    // lists its materials in that order.
    if (type2 < type1 || (type1 == type2 && id2 < id1)) {
        first = {type2, id2, count2};
        second = {type1, id1, count1};
    } else if (type1 == type2) {
        first = {type1, id1, count1};
        second = {type2, id2, count2};
    } else {  // type1 < type2: the count of material A is not used
        first = {type1, id1, count2};
        second = {type2, id2, count2};
    }
    // A linear search of the cached table. The pointer returned leads into the cache, so a change
    // made through it is seen by later lookups.
    for (auto& [recipeId, row] : SynthesisList()) {
        if (row.Type1 == first.type && row.Id1 == first.id && row.Count1 == first.count &&
            row.Type2 == second.type && row.Id2 == second.id && row.Count2 == second.count)
            return &row;
    }
    return nullptr;
}

std::optional<int> DbData::GetRecipeByTypeAndId(int type1, int id1, int count1, int type2, int id2,
                                                int count2) {
    SynthesisEntity* row;
    if (type2 < type1 || (type1 == type2 && id2 < id1))
        row = GetSynthesisByTypeAndIdAndCount(type2, id2, count2, type1, id1, count1);
    else if (type1 == type2)
        row = GetSynthesisByTypeAndIdAndCount(type1, id1, count1, type2, id2, count2);
    else
        row = GetSynthesisByTypeAndIdAndCount(type1, id1, count2, type2, id2, count2);
    if (!row) return std::nullopt;
    return row->RecipeId;
}

// A reference cannot express a missing recipe, so the caller must pass an id that is in the table.
SynthesisEntity& DbData::GetSynthesisByKey(int recipeId) { return SynthesisList().At(recipeId); }

// Counts in the database, not in the cached list, so rows that SynthesisList() left out as bad are
// included.
int DbData::GetSynthesisCount() {
    DbQuery q(db_, "SELECT COUNT(*) AS row_count FROM m_synthesis", "m_synthesis");
    if (!q.Step()) return 0;
    return q.Int("row_count");
}

// Takes the row with the lowest user_lv that is not below the given level. With rows for 10, 20
// and 30, level 12 gives the row for 20, level 20 gives that same row, and level 31 gives an empty
// result.
std::optional<AdGetItemEntity> DbData::GetAdGetItemByKeyOrMore(int userLv) {
    DbQuery q(db_, "SELECT * FROM m_ad_get_item WHERE user_lv >= ?1 ORDER BY user_lv", "m_ad_get_item");
    q.Bind(1, userLv);
    if (!q.Step()) return std::nullopt;
    return db_rows::ReadAdGetItem(q);
}

// Looks downwards first, unlike GetAdGetItemByKeyOrMore: the row with the highest level not above
// userLv wins, and only when there is none does the lowest row above it serve. With rows for 10,
// 20 and 30, level 25 uses the row for 20 and level 5 the row for 10. A weapon without rows gives
// 1.
int DbData::GetAdGetItemByKeyOrMoreAndWeaponId(int weaponId, int userLv) {
    DbQuery q(db_, "SELECT * FROM m_ad_get_item WHERE weapon_id = ?1 ORDER BY user_lv", "m_ad_get_item");
    q.Bind(1, weaponId);
    std::optional<AdGetItemEntity> below, above;
    bool any = false;
    while (q.Step()) {
        any = true;
        AdGetItemEntity row = db_rows::ReadAdGetItem(q);
        if (row.UserLv <= userLv) {
            if (!below || row.UserLv > below->UserLv) below = row;
        } else if (!above || row.UserLv < above->UserLv) {
            above = row;
        }
    }
    if (!any) return 1;
    // Each row read sets below or above if both are still empty, so once there was a row, above
    // holds a value whenever below does not.
    return below ? below->Count : above->Count;
}

// For day 3 and weapons 7 and 9 the condition ends in "login_after_day = 3 AND weapon_id IN ( 7 ,
// 9 )". The list should not be empty, since the brackets would then hold nothing.
std::string DbData::LoginBonusStatement(int loginAfterDay, const std::vector<int>& weaponIdList) {
    std::string sql = "SELECT * FROM m_login_bonus WHERE login_after_day = " + std::to_string(loginAfterDay) +
                      " AND weapon_id IN ( ";
    for (size_t i = 0; i < weaponIdList.size(); ++i) {
        if (i > 0) sql += " , ";
        sql += std::to_string(weaponIdList[i]);
    }
    return sql + " )";
}

std::vector<LoginBonusEntity> DbData::GetLoginBonusEntityListByLoginAfterDayAndWeaponIdList(
    int loginAfterDay, const std::vector<int>& weaponIdList) {
    // With no weapon ids no row can match, so the query is not built at all.
    if (weaponIdList.empty()) return {};
    // Built from integers only: no outside text reaches the statement.
    std::string sql = LoginBonusStatement(loginAfterDay, weaponIdList);
    eng::LogDebug(sql);
    DbQuery q(db_, sql, "m_login_bonus");
    return readAll<LoginBonusEntity>(q, db_rows::ReadLoginBonus);
}

// Returns the first match in the cached story table, or null. The pointer stays owned by the
// cache.
StoryEntity* DbData::GetStoryByAreaIdAndStageIdAndStoryType(int areaId, int stageId, int storyType) {
    for (auto& [id, story] : StoryList())
        if (story.AreaId == areaId && story.StageId == stageId && story.StoryType == storyType) return &story;
    return nullptr;
}

std::vector<StoryDetailEntity> DbData::GetStoryDetailListByStoryId(int storyId) {
    DbQuery q(db_, "SELECT * FROM m_story_detail WHERE story_id = ?1 ORDER BY sequence_no", "m_story_detail");
    q.Bind(1, storyId);
    return readAll<StoryDetailEntity>(q, db_rows::ReadStoryDetail);
}

std::optional<SerifEntity> DbData::GetSerifByKey(int serifId) {
    DbQuery q(db_, "SELECT * FROM m_serif WHERE serif_id = ?1", "m_serif");
    q.Bind(1, serifId);
    if (!q.Step()) return std::nullopt;
    return db_rows::ReadSerif(q);
}

// Picks, for each serif_index, the line with the highest circling_rank not above the given one.
// This relies on SQLite taking the plain serif column from the row that supplied max(). If an
// index has lines for ranks 1 and 5, rank 3 gives the first and rank 6 the second. An index whose
// lines all lie above the rank is absent.
std::vector<std::string> DbData::GetBoss7SerifByCirclingRank(int circlingRank) {
    DbQuery q(db_,
              " SELECT serif_index, max(circling_rank), serif FROM m_boss_7_serif WHERE circling_rank <= ?1 "
              "GROUP BY serif_index ORDER BY serif_index;",
              "m_boss_7_serif");
    q.Bind(1, circlingRank);
    std::vector<std::string> out;
    while (q.Step()) {
        // Names the row by its index before the text is read, so that an error in reading can say
        // which row it was.
        q.SetKey(q.KeyOf({"serif_index"}));
        out.push_back(q.Text("serif").value_or(""));
    }
    return out;
}

std::vector<TextRowData> DbData::GetBoss7SerifByCirclingRank(
    int circlingRank, const std::vector<SpriteColor>& spriteColorArray) {
    std::vector<TextRowData> rows;
    // The returned vector is a temporary that lives until the loop ends, so its strings can be
    // moved out. Each row gets the same colour array.
    for (std::string& line : GetBoss7SerifByCirclingRank(circlingRank))
        rows.emplace_back(std::move(line), spriteColorArray);
    return rows;
}

// Groups the credits by type, in sequence order within a type. The inner join drops a name whose
// type has no row in m_credit_type. An unreadable row ends the call with an exception.
DbData::Map<std::vector<CreditEntity>> DbData::GetCredit() {
    DbQuery q(
        db_,
        "SELECT m_credit_name.type, m_credit_type.type_name, m_credit_name.sequance_no, "
        "m_credit_name.credit_name, m_credit_type.display_type, m_credit_name.display_time FROM "
        "m_credit_name "
        "INNER JOIN m_credit_type on m_credit_name.type = m_credit_type.type ORDER BY m_credit_name.type, "
        "m_credit_name.sequance_no",
        "m_credit_name");
    Map<std::vector<CreditEntity>> out;
    while (q.Step()) {
        CreditEntity e = db_rows::ReadCredit(q);
        std::vector<CreditEntity>& group = out.GetOrAdd(e.Type);
        // Display type 2 folds a whole group into its first entry. The first row finds the group
        // empty and is stored normally; each later one adds its name after eight spaces and its
        // time to the total. Names A and B with times 2 and 3 become one entry, A and B on one
        // line, shown for 5.
        if (e.DisplayType == 2 && !group.empty()) {
            CreditEntity& first = group.front();
            first.CreditName = first.CreditName.value_or("") + "        " + e.CreditName.value_or("");
            first.DisplayTime += e.DisplayTime;
        } else {
            group.push_back(std::move(e));
        }
    }
    return out;
}

std::vector<ScrollEnemyEntity> DbData::GetScrollEnemy() {
    DbQuery q(db_, "SELECT * FROM m_scroll_enemy ORDER BY id", "m_scroll_enemy");
    return readAll<ScrollEnemyEntity>(q, db_rows::ReadScrollEnemy);
}

// Gives an empty string both when there is no such row and when its path is NULL.
std::string DbData::GetResourcesPathByKey(int type, int id) {
    DbQuery q(db_, "SELECT path FROM m_resources_path WHERE type = ?1 AND id = ?2", "m_resources_path");
    q.Bind(1, type).Bind(2, id);
    if (!q.Step()) return "";
    // The query selects only the path, so the key is put together from the arguments. It must be
    // set before the text is read in order to appear in an error.
    q.SetKey("type=" + std::to_string(type) + ", id=" + std::to_string(id));
    return q.Text("path").value_or("");
}

// A NULL path stays in the list as an empty string, so each position still stands for one row in
// id order. Positions are not ids: ids 1, 2 and 5 fill positions 0, 1 and 2.
std::vector<std::string> DbData::GetResourcesPathByType(int type) {
    DbQuery q(db_, "SELECT path FROM m_resources_path WHERE type = ?1 ORDER BY id", "m_resources_path");
    q.Bind(1, type);
    std::vector<std::string> out;
    while (q.Step()) out.push_back(q.Text("path").value_or(""));
    return out;
}
