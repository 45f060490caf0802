/*
 * Checks the master-data file against what the game expects of it and prints one line for each
 * problem it counts, then a summary. A run first tests the raw cells of each table against a
 * specification, then loads the rows through the game's own readers and builds indexes from them,
 * and finally compares the tables with one another through those indexes. The later checks need
 * the loaded rows, so their order after loading is fixed. Resource paths are collected along the
 * way and looked up on disk at the end, if the caller asked for that. A faulty row does not stop
 * the run; it is reported and left out of the later comparisons.
 */
#include "core/DataCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/ConstValue.h"
#include "core/DbQuery.h"
#include "core/DbRowReaders.h"
#include "core/MasterDataError.h"

namespace fs = std::filesystem;

namespace {

// ---- what the file must hold ----

/// FloatValue: a float column that reads NULL as 0 like any other, but whose NULL is a missing value worth
/// reporting (a stage's grading criterion).
enum class Kind { Int, Float, FloatValue, FloatFromInt, Text, Flag, IntOrText };

// One expected column. The name is handed to the query as it is written here, odd spellings
// included, so it has to match the database and not correct English.
struct Column {
    const char* name;
    Kind kind;
};

// The keys serve two purposes: they form the text that identifies a row in messages, and that same
// text is used to detect two rows with one key. They must therefore be the columns that together
// make a row unique.
struct TableSpec {
    const char* name;
    std::vector<std::string_view> keys;
    std::vector<Column> columns;
};

// Short names to keep the specification below readable. IntOrText has none and is written in full
// at its single use.
constexpr Kind I = Kind::Int, F = Kind::Float, FV = Kind::FloatValue, FI = Kind::FloatFromInt, T = Kind::Text,
               FL = Kind::Flag;

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A column that the game starts to read has to be added here too, or its absence from
// a database is not reported by the cell check.
const std::vector<TableSpec>& tableSpecs() {
    static const std::vector<TableSpec> specs = {
        {"m_area",
         {"area_id"},
         {{"area_id", I}, {"sprite_path", T}, {"bgm_index", I}, {"name", T}, {"zadova_score", I}}},
        {"m_stage",
         {"area_id", "stage_id"},
         {{"area_id", I},
          {"stage_id", I},
          {"stage_name", T},
          {"image_name", T},
          {"start_position_x", F},
          {"start_position_y", F},
          {"darkness_pattern", I},
          {"chara_scale", F},
          {"scroll_type", I},
          {"clear_bonus_type_first", I},
          {"clear_bonus_id_first", I},
          {"clear_bonus_value_first", I},
          {"clear_bonus_type_second", I},
          {"clear_bonus_id_second", I},
          {"clear_bonus_value_second", I},
          {"clear_bonus_type_third", I},
          {"clear_bonus_id_third", I},
          {"clear_bonus_value_third", I},
          {"clear_bonus_type_always", I},
          {"clear_bonus_id_always", I},
          {"clear_bonus_value_always", I},
          {"evaluation_time", I},
          {"evaluation_kill_count", I},
          {"evaluation_rescue_count", I},
          {"evaluation_damage", FV},
          {"consumption_stamina_per_min", F},
          {"pattern_count", I},
          {"shadow_flag", FL},
          {"use_floor", I},
          {"score_per_time_count", I},
          {"start_info", T},
          {"display_tutorial", I}}},
        {"m_scene",
         {"area_id", "stage_id", "scene_id", "pattern_id"},
         {{"area_id", I},
          {"stage_id", I},
          {"scene_id", I},
          {"pattern_id", I},
          {"bgm_index", I},
          {"enemy_pop_interval", I},
          {"max_enemy", I},
          {"max_pop", I}}},
        {"m_parts",
         {"area_id", "stage_id", "scene_id", "pattern_id", "sequence_no"},
         {{"area_id", I},
          {"stage_id", I},
          {"scene_id", I},
          {"floor_id", I},
          {"pattern_id", I},
          {"sequence_no", I},
          {"prefub_index", I},
          {"rotation", F},
          {"scene_anchor_min_x", F},
          {"scene_anchor_min_y", F},
          {"scene_anchor_max_x", F},
          {"scene_anchor_max_y", F},
          {"canvas_pattern", I},
          {"image_path", T},
          {"shadow_flag", FL},
          {"create_start_rank", I},
          {"create_end_rank", I}}},
        {"m_pop_enemy",
         {"area_id", "stage_id", "scene_id", "pattern_id", "sequence_no"},
         {{"area_id", I},
          {"stage_id", I},
          {"scene_id", I},
          {"floor_id", I},
          {"pattern_id", I},
          {"sequence_no", I},
          {"enemy_id", I},
          {"pop_position_x", F},
          {"pop_position_y", F},
          {"scale", F},
          {"color_r", I},
          {"color_g", I},
          {"color_b", I},
          {"image_path", T},
          {"lv", I},
          {"pop_probability", F},
          {"boss_flag", FL},
          {"penalty_pop_flag", FL}}},
        {"m_pop_item",
         {"area_id", "stage_id", "scene_id", "pattern_id", "sequence_no"},
         {{"area_id", I},
          {"stage_id", I},
          {"scene_id", I},
          {"floor_id", I},
          {"pattern_id", I},
          {"sequence_no", I},
          {"pop_item_id", T},
          {"mask_flag", FL},
          {"display_text_flag", FL},
          {"pop_position_x", F},
          {"pop_position_y", F},
          {"effect_flag", FL},
          {"probability", T}}},
        {"m_gimmick",
         {"area_id", "stage_id", "scene_id", "pattern_id", "sequence_no"},
         {{"area_id", I},
          {"stage_id", I},
          {"scene_id", I},
          {"floor_id", I},
          {"pattern_id", I},
          {"sequence_no", I},
          {"gimmick_id", I},
          {"prefub_index", I},
          {"scene_anchor_min_x", F},
          {"scene_anchor_min_y", F},
          {"scene_anchor_max_x", F},
          {"scene_anchor_max_y", F},
          {"target_pattern_and_id_list", T},
          {"canvas_pattern", I},
          {"shadow_flag", FL}}},
        {"m_detouring_pos",
         {"area_id", "stage_id", "scene_id", "pattern_id", "sequence_no"},
         {{"area_id", I},
          {"stage_id", I},
          {"scene_id", I},
          {"floor_id", I},
          {"pattern_id", I},
          {"sequence_no", I},
          {"pos_x", F},
          {"pos_y", F},
          {"adjoin_target_list", Kind::IntOrText}}},
        {"m_player",
         {"player_id"},
         {{"player_id", I},
          {"image_path_profile", T},
          {"image_path_play", T},
          {"default_flag", FL},
          {"hp_magnification", F},
          {"speed_magnification", F},
          {"weapon_skilled_magnification", F}}},
        {"m_lv",
         {"lv"},
         {{"lv", I},
          {"lv_up_exp", I},
          {"hp", I},
          {"spped", I},
          {"stamina", I},
          {"combo_time", I},
          {"auto_target_time", I},
          {"login_bonus_magnification", F}}},
        {"m_enemy",
         {"enemy_id"},
         {{"enemy_id", I},
          {"prefub_index", I},
          {"hp", FI},
          {"search_range", F},
          {"attack_interval", I},
          {"attack_range", F},
          {"speed", F},
          {"hardness", I},
          {"impact_damage", I},
          {"slip_dps", F},
          {"slip_damage_pattern", I},
          {"slip_damage_time_count", I},
          {"start_animation_index", I},
          {"enemy_search_flag", FL},
          {"score_point", I},
          {"drop_item", I},
          {"drop_probability", I},
          {"move_pattern", I},
          {"hit_stop_max_time", I},
          {"enter_swamp_flag", FL},
          {"exit_search_flag", FL},
          {"before_awake_pattern", I},
          {"awaking_pattern", I}}},
        {"m_zadova",
         {"area_id", "sequence_no"},
         {{"area_id", I},
          {"sequence_no", I},
          {"image_id", I},
          {"hair_color_r", I},
          {"hair_color_g", I},
          {"hair_color_b", I},
          {"clothes_color_r", I},
          {"clothes_color_g", I},
          {"clothes_color_b", I},
          {"hint_text", T},
          {"open_recipe", T}}},
        {"m_weapon",
         {"weapon_id"},
         {{"weapon_id", I},
          {"name", T},
          {"display_order", I},
          {"base_effect_value", I},
          {"lv_up_effect_coefficient", F},
          {"base_interval", I},
          {"lv_up_interval_coefficient", F},
          {"min_interval", I},
          {"max_count", I},
          {"exp", I},
          {"weapon_has_lv_flag", FL},
          {"type", I},
          {"base_range", I},
          {"range_coefficient", F},
          {"script_type", I},
          {"option_type", I},
          {"option_type_2", I},
          {"description", T}}},
        {"m_bullet",
         {"weapon_id"},
         {{"weapon_id", I}, {"name", T}, {"max_count", I}, {"exp", I}, {"unit", T}, {"ad_count", I}}},
        {"m_weapon_broke_probability",
         {"weapon_id", "use_count"},
         {{"weapon_id", I}, {"use_count", I}, {"broke_probability", I}, {"broked_after_weapon_id", I}}},
        {"m_synthesis",
         {"recipe_id"},
         {{"recipe_id", I},
          {"display_order", I},
          {"type_1", I},
          {"id_1", I},
          {"count_1", I},
          {"type_2", I},
          {"id_2", I},
          {"count_2", I},
          {"true_create_type", I},
          {"true_create_id", I},
          {"false_create_type", I},
          {"false_create_id", I},
          {"recipe_bonus_type", I},
          {"recipe_bonus_id", I},
          {"recipe_bonus_count", I},
          {"info", T}}},
        {"m_ad_get_item", {"user_lv", "weapon_id"}, {{"user_lv", I}, {"weapon_id", I}, {"count", I}}},
        {"m_login_bonus",
         {"login_after_day", "weapon_id"},
         {{"weapon_id", I},
          {"login_after_day", I},
          {"login_bonus_probability", I},
          {"login_bonus_base_count", I}}},
        {"m_story",
         {"story_id"},
         {{"story_id", I},
          {"area_id", I},
          {"stage_id", I},
          {"story_type", I},
          {"name", T},
          {"bgm_index", I},
          {"sprite_path", T}}},
        {"m_story_detail",
         {"story_id", "sequence_no"},
         {{"story_id", I},
          {"sequence_no", I},
          {"story_text", T},
          {"display_type", I},
          {"image_path", T},
          {"se_path", T},
          {"effect_type", I},
          {"auto_next_time", F}}},
        {"m_serif",
         {"serif_id"},
         {{"serif_id", I}, {"font_size", I}, {"serif_list", T}, {"loop_flag", FL}, {"stop_game_flag", FL}}},
        {"m_boss_7_serif",
         {"serif_index", "circling_rank"},
         {{"serif_index", I}, {"circling_rank", I}, {"serif", T}}},
        {"m_credit_type", {"type"}, {{"type", I}, {"type_name", T}, {"display_type", I}}},
        {"m_credit_name",
         {"type", "sequance_no"},
         {{"type", I}, {"sequance_no", I}, {"credit_name", T}, {"display_time", I}}},
        {"m_scroll_enemy",
         {"id"},
         {{"id", I}, {"image_id", I}, {"color_r", I}, {"color_g", I}, {"color_b", I}, {"front_space", F}}},
        {"m_resources_path", {"type", "id"}, {{"type", I}, {"id", I}, {"path", T}}},
    };
    // Run walks this list in order, so cell problems are printed in the order of the tables above.
    return specs;
}

// Builds the text that identifies a row in messages. With area_id 1 and stage_id 2 the result is
// "area_id=1, stage_id=2"; the separator is added only once something stands before it.
std::string key(std::initializer_list<std::pair<const char*, long long>> parts) {
    std::string s;
    for (const auto& [name, value] : parts) {
        if (!s.empty()) s += ", ";
        s += std::string(name) + "=" + std::to_string(value);
    }
    return s;
}

// The five columns shared by the placement tables, in the order of their keys in the
// specification. The floor is not part of the key, so two rows that differ only in floor_id count
// as duplicates.
std::string placementKey(int area, int stage, int scene, int pattern, int seq) {
    return key({{"area_id", area},
                {"stage_id", stage},
                {"scene_id", scene},
                {"pattern_id", pattern},
                {"sequence_no", seq}});
}

// The weapons the player owns from the start and never loses: the login bonus must offer one every day.
const std::set<int> kAlwaysOwnedWeapons = {1, 2, 32};
// Weapon ids run from 1 to this number, and checkWeapons demands both an m_weapon and an m_bullet
// row for each.
constexpr int kWeaponTypeCount = 40;
constexpr int kMaxScriptType = 17;
// The saved tutorial state is indexed from 0, so 9 is the highest number a stage may name.
constexpr int kTutorialCount = 10;
/// The last boss's statues are numbered 1 to 6, one per summon threshold.
constexpr int kLastBossSummons = 6;
// Inclusive upper limit: 0 to 9 are accepted. The message in checkCharacters spells the range out
// and has to follow a change made here.
constexpr int kMaxMovePattern = 9;
constexpr int kZeroStaminaEnemyId = 35;
// The recipe ids must also run without gaps, so reaching this count means that recipe 30 exists.
constexpr int kLeastRecipes = 30;

// Holds the state of one run: the loaded rows, the indexes over them, the problems already
// reported and the resource paths still to be looked up. The check methods return nothing; they
// report through problem() and resource(), which keeps counting and duplicate handling in one
// place.
class Checker {
public:
    // Stores the arguments and leaves the checking to Run. The stream is kept by reference, so it
    // has to outlive the object.
    Checker(const fs::path& dbFile, const fs::path& resourcesDir, std::ostream& out, bool checkResources,
            GimmickKeyCheck missingTarget)
        : db_(dbFile),
          resourcesDir_(resourcesDir),
          out_(out),
          checkResources_(checkResources),
          missingTarget_(missingTarget) {}

    // The order matters. checkCells comes first so that a wrong cell is described before a reader
    // trips over it, readRows fills what the later checks look up, and checkResourceFiles has to
    // be last because the checks before it are still adding paths.
    DataCheckResult Run() {
        // Without a file no table can be examined, so the run ends with this one problem and its
        // summary. A folder under that name is reported in the same way, since it is not a regular
        // file.
        if (!fs::is_regular_file(db_.File())) {
            problem("", "", "", "the master-data file " + db_.File().string() + " is missing");
            return finish();
        }
        // The handle is requested before the first table so that a failure is reported once for
        // the file and ends the run, instead of being repeated for each table.
        try {
            db_.Handle();
        } catch (const SqliteException& e) {
            problem("", "", "", e.what());
            return finish();
        }
        for (const TableSpec& spec : tableSpecs()) checkCells(spec);
        readRows();
        checkKeys();
        checkStages();
        checkPlacements();
        checkCharacters();
        checkWeapons();
        checkTexts();
        checkResourcesPaths();
        if (checkResources_) checkResourceFiles();
        return finish();
    }

private:
    // ---- reporting ----

    void problem(const std::string& table, const std::string& k, const std::string& column,
                 const std::string& message) {
        // Two filters keep one fault from being counted twice. The first drops an exact repeat.
        // The second keeps one problem per table, row and column, so a cell that fails in
        // checkCells and again in a reader counts once, whatever the second message says. With an
        // empty column the second filter does not apply, and a row may then collect several
        // different problems. File-level problems have an empty table and pass through the first
        // filter only.
        if (!reported_.insert({table, k, column, message}).second) return;
        if (!table.empty() && !reportedCells_.insert({table, k, column}).second && !column.empty()) return;
        ++result_.problems;
        out_ << "problem: "
             << MasterDataError::Describe(table.empty() ? "master data" : table, k, column, message) << "\n";
    }

    // Only queues the path, together with the cell it came from. Checks call this whether or not
    // files are to be examined, so they need not know about that choice. Pass folder as true where
    // the path names a directory of pictures instead of one file.
    void resource(const std::string& table, const std::string& k, const std::string& column,
                  const std::string& path, bool folder = false) {
        resources_.push_back({table, k, column, path, folder});
    }

    // Writes the summary and returns the counts. Each way out of Run goes through here, so the
    // summary line also appears when the file is missing or cannot be opened.
    DataCheckResult finish() {
        out_ << "master data check: " << result_.problems << " problem" << (result_.problems == 1 ? "" : "s");
        // When the files were not examined the line says so, because a count of 0 would look as if
        // nothing was missing.
        if (checkResources_)
            out_ << ", " << result_.missingResources << " missing resource"
                 << (result_.missingResources == 1 ? "" : "s");
        else
            out_ << " (resource paths not checked)";
        out_ << "\n";
        return result_;
    }

    // ---- tables, columns, cells ----

    // Every table and column present, every cell of the kind its column needs.
    void checkCells(const TableSpec& spec) {
        try {
            // Selecting all columns instead of naming them means that an absent column does not
            // make the whole statement fail. It can then be reported by name while the remaining
            // columns are still checked.
            DbQuery q(db_, std::string("SELECT * FROM ") + spec.name,
                      spec.name);  // constant table names only
            // Only the columns that exist are read in the loop below. An absent column thus gives
            // one problem for the table and not one for each row.
            std::vector<const Column*> present;
            for (const Column& c : spec.columns) {
                if (q.HasColumn(c.name))
                    present.push_back(&c);
                else
                    problem(spec.name, "", c.name, "the column is missing");
            }
            // Uniqueness is tested only if the key is complete. With a key column absent, the
            // shortened key would make different rows look the same.
            bool keysPresent = true;
            for (std::string_view k : spec.keys) keysPresent = keysPresent && q.HasColumn(k);
            std::set<std::string> keys;
            while (q.Step()) {
                // The key is set before the cells are read, so that an exception from a read
                // carries the row it belongs to.
                q.SetKey(q.KeyOf(spec.keys));
                for (const Column* c : present) {
                    // The exception is caught for each cell, so one bad cell does not hide others
                    // in the same row or stop the rows after it.
                    try {
                        readCell(q, *c);
                    } catch (const MasterDataError& e) {
                        problem(e.Table, e.Key, e.Column, e.Problem);
                    }
                }
                // insert returns false in second if the key text was already there, so the second
                // and later rows with a key are reported and the first is not.
                if (keysPresent && !keys.insert(q.Key()).second)
                    problem(spec.name, q.Key(), "", "the key is not unique");
            }
        } catch (const SqliteException& e) {
            // Reached when the statement fails, for instance because the table does not exist.
            // Problems found in rows before the failure stay reported.
            problem(spec.name, "", "", std::string("the table cannot be read: ") + e.what());
        }
    }

    // Reads one cell for the sake of the test the read performs and throws the value away. A
    // mismatch leaves as a MasterDataError, which checkCells turns into a problem. The switch has
    // no default, so a new Kind needs its own case here or its cells pass unread.
    static void readCell(const DbQuery& q, const Column& c) {
        switch (c.kind) {
            case Kind::Int:
                (void)q.Int(c.name);
                break;
            case Kind::Float:
                (void)q.Float(c.name);
                break;
            case Kind::FloatValue:
                if (q.IsNull(c.name)) q.Fail(c.name, "no value: the result grades the stage as if it were 0");
                (void)q.Float(c.name);
                break;
            // Kept apart from Float because the column goes through a different read; among the
            // specified columns this applies to the enemy's hp.
            case Kind::FloatFromInt:
                (void)q.FloatFromInt(c.name);
                break;
            case Kind::Text:
                (void)q.Text(c.name);
                break;
            case Kind::Flag:
                (void)q.Int64(c.name);
                break;
            case Kind::IntOrText:
                (void)q.IntegerOrText(c.name);
                break;
        }
    }

    // ---- rows, through the game's readers (lists parsed as the game parses them) ----

    template <class Row, class Reader>
    std::vector<Row> read(const char* table, Reader reader) {
        // Collects the rows that the reader accepts. A row for which it throws is reported and
        // left out, which is why later messages speak of "no readable row": the row may exist and
        // still be unusable. The rows keep the order in which the query delivers them, and the
        // checks of players, levels and recipes compare ids in that order. Rows 1, 3, 2 are
        // therefore reported although no number is absent.
        std::vector<Row> rows;
        try {
            DbQuery q(db_, std::string("SELECT * FROM ") + table, table);
            while (q.Step()) {
                // Caught inside the loop so that reading goes on with the next row.
                try {
                    rows.push_back(reader(q));
                } catch (const MasterDataError& e) {
                    problem(e.Table, e.Key, e.Column, e.Problem);
                }
            }
        } catch (const SqliteException&) {
            // reported by checkCells
        }
        return rows;
    }

    // This and the two structs below hold just the columns the checks need from tables that are
    // read with small functions in readRows instead of readers from db_rows.
    struct ResourcePathRow {
        int type = 0, id = 0;
        std::string path;
    };
    struct CreditTypeRow {
        int type = 0, displayType = 0;
    };
    struct CreditNameRow {
        int type = 0, sequanceNo = 0;
    };

    // Loads the tables first and builds the indexes afterwards. Two of the indexes hold pointers
    // into the stages_ and weapons_ vectors, so nothing may be added to or removed from those
    // vectors once this method is done.
    void readRows() {
        areas_ = read<AreaEntity>("m_area", db_rows::ReadArea);
        stages_ = read<StageEntity>("m_stage", db_rows::ReadStage);
        scenes_ = read<SceneEntity>("m_scene", db_rows::ReadScene);
        parts_ = read<PartsEntity>("m_parts", db_rows::ReadParts);
        popEnemies_ = read<PopEnemyEntity>("m_pop_enemy", db_rows::ReadPopEnemy);
        popItems_ = read<PopItemEntity>("m_pop_item", db_rows::ReadPopItem);
        gimmicks_ = read<GimmickEntity>("m_gimmick", db_rows::ReadGimmick);
        detours_ = read<DetouringPosEntity>("m_detouring_pos", db_rows::ReadDetouringPos);
        players_ = read<PlayerEntity>("m_player", db_rows::ReadPlayer);
        levels_ = read<LvEntity>("m_lv", db_rows::ReadLv);
        enemies_ = read<EnemyEntity>("m_enemy", db_rows::ReadEnemy);
        zadovas_ = read<ZadovaEntity>("m_zadova", db_rows::ReadZadova);
        weapons_ = read<WeaponEntity>("m_weapon", db_rows::ReadWeapon);
        bullets_ = read<BulletEntity>("m_bullet", db_rows::ReadBullet);
        brokes_ = read<WeaponBrokeProbabilityEntity>("m_weapon_broke_probability",
                                                     db_rows::ReadWeaponBrokeProbability);
        recipes_ = read<SynthesisEntity>("m_synthesis", db_rows::ReadSynthesis);
        adItems_ = read<AdGetItemEntity>("m_ad_get_item", db_rows::ReadAdGetItem);
        loginBonuses_ = read<LoginBonusEntity>("m_login_bonus", db_rows::ReadLoginBonus);
        stories_ = read<StoryEntity>("m_story", db_rows::ReadStory);
        storyPages_ = read<StoryDetailEntity>("m_story_detail", db_rows::ReadStoryDetail);
        serifs_ = read<SerifEntity>("m_serif", db_rows::ReadSerif);
        scrollEnemies_ = read<ScrollEnemyEntity>("m_scroll_enemy", db_rows::ReadScrollEnemy);
        // Keeps a single number per line, because checkLastBossRows merely asks whether the speech
        // has any lines. The key is set by hand here, as in the functions below, so that a failing
        // cell names its row.
        boss7Serifs_ = read<int>("m_boss_7_serif", [](DbQuery& q) {
            q.SetKey(q.KeyOf({"serif_index", "circling_rank"}));
            return q.Int("serif_index");
        });
        resourcePaths_ = read<ResourcePathRow>("m_resources_path", [](DbQuery& q) {
            q.SetKey(q.KeyOf({"type", "id"}));
            // A NULL path becomes an empty string and the row is kept. checkResourcesPaths then
            // reports it as empty, while lookups by type and id still find the row and do not
            // complain a second time.
            return ResourcePathRow{q.Int("type"), q.Int("id"), q.Text("path").value_or("")};
        });
        creditTypes_ = read<CreditTypeRow>("m_credit_type", [](DbQuery& q) {
            q.SetKey(q.KeyOf({"type"}));
            return CreditTypeRow{q.Int("type"), q.Int("display_type")};
        });
        creditNames_ = read<CreditNameRow>("m_credit_name", [](DbQuery& q) {
            q.SetKey(q.KeyOf({"type", "sequance_no"}));
            return CreditNameRow{q.Int("type"), q.Int("sequance_no")};
        });

        for (const auto& a : areas_) areaIds_.insert(a.AreaId);
        // If two rows share a key, the later one replaces the earlier in this map; the duplicate
        // itself has been reported by checkCells.
        for (const auto& s : stages_) stageById_[{s.AreaId, s.StageId}] = &s;
        // A section is counted by its pattern-1 row; rows of other patterns are variants of it.
        // The set sorts the numbers and removes duplicates, which the walk in checkStages relies
        // on.
        for (const auto& s : scenes_)
            if (s.PatternId == 1) sectionsOf_[{s.AreaId, s.StageId}].insert(s.SceneId);
        for (const auto& w : weapons_) weaponById_[w.WeaponId] = &w;
        for (const auto& b : bullets_) bulletIds_.insert(b.WeaponId);
        for (const auto& e : enemies_) enemyIds_.insert(e.EnemyId);
        for (const auto& r : recipes_) recipeIds_.insert(r.RecipeId);
        for (const auto& s : stories_) storyIds_.insert(s.StoryId);
        // Rows with an empty path are entered too, so this index answers whether a row exists and
        // not whether its path is usable.
        for (const auto& r : resourcePaths_) pathOf_[{r.type, r.id}] = r.path;
    }

    // The keys under which the game keys its maps: a second row under one key fails the game's load.
    void checkKeys() {
        // m_scene: at most one pattern-1 row per section (the others are the primary key of the table)
        // are covered by checkCells' uniqueness; here the keys the caches use that are not primary keys.
        std::map<std::tuple<int, int, int, int>, int> seen;
        // The pattern is left out of this key on purpose, while the table's own key includes it.
        // Rows of area 1, stage 2, section 1 with sequence 3 in pattern 1 and again in pattern 2
        // are distinct for checkCells but collide here.
        for (const auto& p : popEnemies_) {
            auto k = std::make_tuple(p.AreaId, p.StageId, p.SceneId, p.SequenceNo);
            // Comparing with exactly 2 reports a shared number once, at the second row, even if a
            // third row uses it as well.
            if (++seen[k] == 2)
                problem("m_pop_enemy",
                        placementKey(p.AreaId, p.StageId, p.SceneId, p.PatternId, p.SequenceNo),
                        "sequence_no",
                        "two rows of one section share the sequence number (the lookup by key "
                        "takes either)");
        }
    }

    // ---- stages and sections ----

    std::string stageKey(int area, int stage) { return key({{"area_id", area}, {"stage_id", stage}}); }

    // Answers from the readable rows, so a stage whose row was rejected counts as absent.
    bool stageExists(int area, int stage) { return stageById_.count({area, stage}) != 0; }

    // Checks the target of one of the four clear bonuses. Type 1 names a weapon and type 2 a
    // stock; other types are not looked up. The suffix completes the column name, so "first" leads
    // to clear_bonus_id_first in the message.
    void checkBonus(const StageEntity& s, const char* which, int type, int id) {
        std::string column = std::string("clear_bonus_id_") + which;
        if (type == 1 && !weaponById_.count(id))
            problem("m_stage", stageKey(s.AreaId, s.StageId), column,
                    "no readable m_weapon row " + std::to_string(id));
        if (type == 2 && !bulletIds_.count(id))
            problem("m_stage", stageKey(s.AreaId, s.StageId), column,
                    "no readable m_bullet row " + std::to_string(id));
    }

    void checkStages() {
        if (areas_.empty()) problem("m_area", "", "", "the table has no rows");
        // The number of distinct areas also fixes the number of the bonus area, which is one
        // higher and has no m_area row. With areas 1 to 3, stages of area 4 are accepted and
        // stages of area 5 are reported.
        int areaCount = static_cast<int>(areaIds_.size());
        int expected = 1;
        for (int id : areaIds_) {
            if (id != expected)
                problem("m_area", key({{"area_id", id}}), "area_id", "area ids must run from 1 without gaps");
            // Continues from the id found and not from the one expected, so one gap gives one
            // problem. For the ids 1, 2, 4, 5 the 4 is reported and the 5 is not.
            expected = id + 1;
        }
        // Each normal area: the numbered stages 1 to 4 and the boss stage 0 (the save records keep four cells
        // per area and give the boss stage the cell of stage 4).
        for (int area : areaIds_)
            for (int stage = 0; stage <= 4; ++stage)
                if (!stageExists(area, stage))
                    problem("m_stage", stageKey(area, stage), "",
                            "a normal area needs the stages 1 to 4 and the boss stage 0");
        for (const auto& s : stages_) {
            std::string k = stageKey(s.AreaId, s.StageId);
            // Only an area number that is neither listed nor the bonus area is wrong. The next
            // test then refuses a boss stage, numbered 0, outside the listed areas.
            if (!areaIds_.count(s.AreaId) && s.AreaId != areaCount + 1)
                problem("m_stage", k, "area_id",
                        "neither an m_area row nor the bonus area " + std::to_string(areaCount + 1));
            if (!areaIds_.count(s.AreaId) && s.StageId <= 0)
                problem("m_stage", k, "stage_id", "the bonus area has numbered stages only");
            if (s.PatternCount < 1)
                problem("m_stage", k, "pattern_count", "at least one layout pattern is needed");
            if (s.UseFloor < 1 || s.UseFloor > 2) problem("m_stage", k, "use_floor", "1 or 2 floors");
            int scroll = static_cast<int>(s.ScrollType);
            if (scroll != 1 && scroll != 3)
                problem("m_stage", k, "scroll_type", "the view follows only types 1 and 3");
            if (s.CharaScale <= 0) problem("m_stage", k, "chara_scale", "must be above 0");
            // A negative number means that the stage shows no tutorial, so only the upper end is a
            // fault.
            if (s.DisplayTutroial >= kTutorialCount)
                problem("m_stage", k, "display_tutorial", "the tutorial state has 10 elements");
            checkBonus(s, "first", s.ClearBonusTypeFirst, s.ClearBonusIdFirst);
            checkBonus(s, "second", s.ClearBonusTypeSecond, s.ClearBonusIdSecond);
            checkBonus(s, "third", s.ClearBonusTypeThird, s.ClearBonusIdThird);
            checkBonus(s, "always", s.ClearBonusTypeAlways, s.ClearBonusIdAlways);
            // NULL and an empty string are treated alike, as no picture. Unlike most image columns
            // this one is required, hence the problem in the other branch.
            if (s.ImageName && !s.ImageName->empty())
                resource("m_stage", k, "image_name", ConstValue::BACKGROUND_IMAGE_PATH + *s.ImageName);
            else
                problem("m_stage", k, "image_name", "the stage has no background");
            if (s.DisplayTutroial >= 0) {
                resource("m_stage", k, "display_tutorial",
                         ConstValue::TUTORIAL_IMAGE_PATH + std::to_string(s.DisplayTutroial));
                // Tutorial 0 consists of two pictures, so the second is queued in addition to
                // tutorial_0.
                if (s.DisplayTutroial == 0)
                    resource("m_stage", k, "display_tutorial", ConstValue::TUTORIAL_IMAGE_PATH + "0_2");
            }
            // A boss stage ends with its boss's death: without a boss row it could never end.
            if (s.StageId == 0 && s.AreaId <= areaCount &&
                std::none_of(popEnemies_.begin(), popEnemies_.end(), [&](const PopEnemyEntity& p) {
                    // A boss row in any section or pattern of the stage is enough, the section-0
                    // pool included.
                    return p.AreaId == s.AreaId && p.StageId == 0 && p.BossFlag;
                }))
                problem("m_pop_enemy", k, "boss_flag", "the boss stage has no boss row (boss_flag 1)");
            // Sections: pattern-1 rows for the sections 1 to N.
            auto sections = sectionsOf_.find({s.AreaId, s.StageId});
            if (sections == sectionsOf_.end() || sections->second.empty()) {
                problem("m_scene", k, "", "the stage has no sections (pattern-1 rows)");
                // Without sections there is nothing to number, so the walk below is skipped for
                // this stage.
                continue;
            }
            int n = 0;
            // The set is sorted, so the nth entry has to equal n. For sections 1, 2, 4 the counter
            // reaches 3 at the entry 4, which is reported; the loop then stops because the entries
            // after a gap would differ as well.
            for (int scene : sections->second)
                if (scene != ++n) {
                    problem("m_scene", k, "scene_id", "the sections must run from 1 without gaps");
                    break;
                }
        }
        // An area picture is optional: a missing name is passed over, but one that is given is
        // queued for the file check.
        for (const auto& a : areas_)
            if (a.SpritePath && !a.SpritePath->empty())
                resource("m_area", key({{"area_id", a.AreaId}}), "sprite_path", *a.SpritePath);
        for (const auto& sc : scenes_) {
            std::string k = key({{"area_id", sc.AreaId},
                                 {"stage_id", sc.StageId},
                                 {"scene_id", sc.SceneId},
                                 {"pattern_id", sc.PatternId}});
            auto stage = stageById_.find({sc.AreaId, sc.StageId});
            if (stage == stageById_.end()) {
                problem("m_scene", k, "", "no readable m_stage row");
                // The pattern limit comes from the stage row, so the remaining tests are left out
                // when that row is unavailable.
                continue;
            }
            if (sc.SceneId < 1) problem("m_scene", k, "scene_id", "sections are numbered from 1");
            // Patterns are numbered from 1 to the stage's pattern_count. With a count of 2, a row
            // for pattern 3 is reported.
            if (sc.PatternId < 1 || sc.PatternId > stage->second->PatternCount)
                problem("m_scene", k, "pattern_id", "outside the stage's pattern_count");
            if (sc.EnemyPopInterval <= 0)
                problem("m_scene", k, "enemy_pop_interval", "the pop timer needs a period above 0");
        }
    }

    // A placement row: its stage exists, its section is 0 (the pool) or a section of the stage, its floor in
    // use.
    void checkPlacement(const char* table, int area, int stage, int scene, int floor, int pattern, int seq) {
        std::string k = placementKey(area, stage, scene, pattern, seq);
        auto s = stageById_.find({area, stage});
        if (s == stageById_.end()) {
            problem(table, k, "", "no readable m_stage row");
            // The limits tested below belong to the stage, so a row without one gets this single
            // problem.
            return;
        }
        // The number of sections serves as the highest section number. That holds because
        // checkStages demands numbering from 1 without gaps. The lookup creates an empty set for a
        // stage without sections, which leaves 0 as the only accepted section.
        int sections = static_cast<int>(sectionsOf_[{area, stage}].size());
        if (scene < 0 || scene > sections)
            problem(table, k, "scene_id", "the stage has sections 1 to " + std::to_string(sections));
        if (floor < 1 || floor > s->second->UseFloor)
            problem(table, k, "floor_id",
                    "the stage uses " + std::to_string(s->second->UseFloor) + " floor(s)");
        if (pattern < 1 || pattern > s->second->PatternCount)
            problem(table, k, "pattern_id", "outside the stage's pattern_count");
    }

    // Relies on the item numbers having no gaps, so a range test is enough.
    bool isPopItem(int id) { return id >= 0 && id < ConstValue::POP_ITEM_COUNT; }

    // Reports a cell whose number has no path row of the given type. Whether the path is filled in
    // and its file exists is left to checkResourcesPaths and checkResourceFiles.
    void needsPath(const char* table, const std::string& k, const char* column,
                   ConstValue::ResourcesPath type, int id) {
        if (!pathOf_.count({static_cast<int>(type), id}))
            problem(table, k, column,
                    "no m_resources_path row of type " + std::to_string(static_cast<int>(type)) + " for " +
                        std::to_string(id));
    }

    // A follower row names its zombie, its speech and its m_zadova row (the first two are checked with
    // every row).
    void checkFollowerRow(const GimmickEntity& g, const std::string& k) {
        using T = ConstValue::GimmickTarget;
        // A key that is absent and a key with an empty list both count as missing.
        auto has = [&](T key) {
            auto v = g.ConvertTargetIdList(key);
            return v && !v->empty();
        };
        auto seq = g.ConvertTargetIdList(T::SequanceNo);
        if (!has(T::CreateEnemy) || !has(T::Serif) || !seq || seq->empty()) {
            problem("m_gimmick", k, "target_pattern_and_id_list",
                    "a follower needs CreateEnemy (3), Serif (4) and SequanceNo (16)");
            // Leaving here protects the lookup below, which takes the first entry of the list and
            // would have none to take.
            return;
        }
        // The area has to match as well as the number, because follower numbers start again in
        // each area. Only the first number in the list is used.
        bool zadovaRow = false;
        for (const auto& z : zadovas_)
            zadovaRow = zadovaRow || (z.AreaId == g.AreaId && z.SequenceNo == seq->front());
        if (!zadovaRow)
            problem("m_gimmick", k, "target_pattern_and_id_list",
                    "SequanceNo " + std::to_string(seq->front()) + ": no m_zadova row of the area");
    }

    // Goes through the placement tables one after another. Each row gets the shared stage,
    // section, floor and pattern test and then the tests of its own table. The enemy pool and the
    // set of speeches are gathered before the gimmicks, whose parameters refer to them.
    void checkPlacements() {
        using RP = ConstValue::ResourcesPath;
        for (const auto& p : parts_) {
            std::string k = placementKey(p.AreaId, p.StageId, p.SceneId, p.PatternId, p.SequenceNo);
            checkPlacement("m_parts", p.AreaId, p.StageId, p.SceneId, p.FloorId, p.PatternId, p.SequenceNo);
            needsPath("m_parts", k, "prefub_index", RP::Parts, p.TemplateIndex);
            // The picture is optional for a part, so an empty name is no problem here.
            if (p.ImagePath && !p.ImagePath->empty())
                resource("m_parts", k, "image_path", ConstValue::PARTS_IMAGE_PATH + *p.ImagePath);
        }
        for (const auto& p : popEnemies_) {
            std::string k = placementKey(p.AreaId, p.StageId, p.SceneId, p.PatternId, p.SequenceNo);
            checkPlacement("m_pop_enemy", p.AreaId, p.StageId, p.SceneId, p.FloorId, p.PatternId,
                           p.SequenceNo);
            if (!enemyIds_.count(p.EnemyId))
                problem("m_pop_enemy", k, "enemy_id", "no readable m_enemy row " + std::to_string(p.EnemyId));
            // The column holds a list of image sets. A row without a list passes, but an empty
            // name inside a list is a fault, as it would give the path Enemy_/default.
            if (p.ImagePath)
                for (const std::string& image : *p.ImagePath) {
                    if (image.empty())
                        problem("m_pop_enemy", k, "image_path", "an empty image set name");
                    else
                        resource("m_pop_enemy", k, "image_path",
                                 ConstValue::ENEMY_PARENT_PATH + image + ConstValue::ENEMY_DEFAULT_PATH);
                }
        }
        for (const auto& p : popItems_) {
            std::string k = placementKey(p.AreaId, p.StageId, p.SceneId, p.PatternId, p.SequenceNo);
            checkPlacement("m_pop_item", p.AreaId, p.StageId, p.SceneId, p.FloorId, p.PatternId,
                           p.SequenceNo);
            // Fewer probabilities than items are accepted. A surplus probability belongs to no
            // item and is reported.
            if (p.Probability.size() > p.PopItemId.size())
                problem("m_pop_item", k, "probability", "more probabilities than candidate items");
            for (int id : p.PopItemId) {
                if (!isPopItem(id))
                    problem("m_pop_item", k, "pop_item_id", "no item kind " + std::to_string(id));
                else
                    needsPath("m_pop_item", k, "pop_item_id", RP::Item, id);
            }
            // A masked item additionally depends on the path row of item 0, whatever items the row
            // itself offers.
            if (p.MaskFlag) needsPath("m_pop_item", k, "mask_flag", RP::Item, 0);
        }
        // The pool of a stage: its section-0 enemy rows, by sequence number.
        std::set<std::tuple<int, int, int>> enemyPool;
        // The pool is keyed without the pattern, so a gimmick finds a pool enemy regardless of
        // which pattern either row belongs to.
        for (const auto& p : popEnemies_)
            if (p.SceneId == 0) enemyPool.insert({p.AreaId, p.StageId, p.SequenceNo});
        std::set<int> serifIds;
        for (const auto& s : serifs_) serifIds.insert(s.SerifId);
        for (const auto& g : gimmicks_) {
            std::string k = placementKey(g.AreaId, g.StageId, g.SceneId, g.PatternId, g.SequenceNo);
            checkPlacement("m_gimmick", g.AreaId, g.StageId, g.SceneId, g.FloorId, g.PatternId, g.SequenceNo);
            if (!ConstValue::IsGimmickId(g.GimmickId))
                problem("m_gimmick", k, "gimmick_id", "no gimmick kind " + std::to_string(g.GimmickId));
            needsPath("m_gimmick", k, "prefub_index", RP::Gimmcik, g.TemplateIndex);
            // The caller supplies the function that knows which key each gimmick kind requires. It
            // gives back the missing key, or nothing if the row is complete, so that knowledge
            // does not have to be repeated here.
            if (auto missing = missingTarget_(g))
                problem("m_gimmick", k, "target_pattern_and_id_list",
                        "the kind needs the key " + std::to_string(static_cast<int>(*missing)) + " (" +
                            std::string(ConstValue::Name(*missing)) + ")");
            // What the parameters point at: the speeches it shows and the pool enemies it creates.
            if (auto ids = g.ConvertTargetIdList(ConstValue::GimmickTarget::Serif))
                for (int id : *ids)
                    if (!serifIds.count(id))
                        problem("m_gimmick", k, "target_pattern_and_id_list",
                                "Serif: no m_serif row " + std::to_string(id));
            // The numbers are matched within the gimmick's own area and stage. Sequence 5 in the
            // pool of another stage does not help.
            if (auto seqs = g.ConvertTargetIdList(ConstValue::GimmickTarget::CreateEnemy))
                for (int seq : *seqs)
                    if (!enemyPool.count({g.AreaId, g.StageId, seq}))
                        problem("m_gimmick", k, "target_pattern_and_id_list",
                                "CreateEnemy: no section-0 m_pop_enemy row of the stage with sequence_no " +
                                    std::to_string(seq));
            // This runs after the general tests and reports in the same column. If the list
            // already has a problem, the one found here is not printed until the earlier one is
            // gone.
            if (g.GimmickId == static_cast<int>(ConstValue::GimmickId::Zadova)) checkFollowerRow(g, k);
        }
        // Needs the complete enemy pool and so comes after the loops that build it.
        checkLastBossRows(enemyPool);
        // The waypoints are gathered in a first pass and the links tested in a second, because a
        // waypoint may link to one that comes later in the table. Numbers are compared within one
        // section and pattern; the floor does not matter, so a link may join two floors.
        std::map<std::tuple<int, int, int, int>, std::set<int>> waypoints;
        for (const auto& d : detours_)
            waypoints[{d.AreaId, d.StageId, d.SceneId, d.PatternId}].insert(d.SequenceNo);
        for (const auto& d : detours_) {
            std::string k = placementKey(d.AreaId, d.StageId, d.SceneId, d.PatternId, d.SequenceNo);
            checkPlacement("m_detouring_pos", d.AreaId, d.StageId, d.SceneId, d.FloorId, d.PatternId,
                           d.SequenceNo);
            const auto& same = waypoints[{d.AreaId, d.StageId, d.SceneId, d.PatternId}];
            for (int target : d.AdjoinTargetList)
                if (!same.count(target))
                    problem("m_detouring_pos", k, "adjoin_target_list",
                            "no waypoint " + std::to_string(target) + " in the section");
        }
    }

    /// A last boss (its enemy's template is the last boss's) summons through the statues 1 to 6 of its stage,
    /// each turning into the section-0 row of its number, and says farewell with m_boss_7_serif: without
    /// them it fights alone or dies silent.
    void checkLastBossRows(const std::set<std::tuple<int, int, int>>& enemyPool) {
        // Maps an enemy id to its template number. It is the first of two steps from a placed
        // enemy to its template path, the second being the path row of type Enemy.
        std::map<int, int> templateOf;
        for (const auto& e : enemies_) templateOf[e.EnemyId] = e.TemplateIndex;
        const int statueKind = static_cast<int>(ConstValue::GimmickId::Statue);
        for (const auto& p : popEnemies_) {
            auto t = templateOf.find(p.EnemyId);
            // Rows of the section-0 pool are passed over, as are enemies without a readable row,
            // which checkPlacements has already reported.
            if (!p.BossFlag || p.SceneId == 0 || t == templateOf.end()) continue;
            auto path = pathOf_.find({static_cast<int>(ConstValue::ResourcesPath::Enemy), t->second});
            // The last boss is recognised by its exact template path. If that template is moved or
            // renamed, this text has to change with it; otherwise no row matches and the tests
            // below are silently skipped.
            if (path == pathOf_.end() || path->second != "Templates/S5/Enemies/Boss7") continue;
            std::string k = placementKey(p.AreaId, p.StageId, p.SceneId, p.PatternId, p.SequenceNo);
            // Statues are gathered from the whole stage, whatever their section or pattern, and a
            // single gimmick may contribute several numbers.
            std::set<int> statues;
            for (const auto& g : gimmicks_)
                if (g.AreaId == p.AreaId && g.StageId == p.StageId && g.GimmickId == statueKind)
                    if (auto ids = g.ConvertTargetIdList(ConstValue::GimmickTarget::SequanceNo))
                        statues.insert(ids->begin(), ids->end());
            // Each number is tested twice: a statue must carry it, and the pool must hold an enemy
            // row with it. The problems are reported without a column, so that several missing
            // numbers for one boss are printed one by one.
            for (int n = 1; n <= kLastBossSummons; ++n) {
                if (!statues.count(n))
                    problem("m_pop_enemy", k, "",
                            "the last boss's stage has no statue " + std::to_string(n) + " (m_gimmick " +
                                std::to_string(statueKind) + ")");
                if (!enemyPool.count({p.AreaId, p.StageId, n}))
                    problem("m_pop_enemy", k, "",
                            "statue " + std::to_string(n) +
                                " summons nothing: no section-0 m_pop_enemy row with sequence_no " +
                                std::to_string(n));
            }
            // Reached once for each last-boss row, but the text is the same each time, so
            // problem() prints it once.
            if (boss7Serifs_.empty())
                problem("m_boss_7_serif", "", "", "the last boss's farewell speech has no lines");
        }
    }

    // ---- characters ----

    void checkCharacters() {
        using RP = ConstValue::ResourcesPath;
        bool anyDefault = false;
        int expected = 1;
        for (const auto& p : players_) {
            std::string k = key({{"player_id", p.PlayerId}});
            anyDefault = anyDefault || p.DefaultFlag;
            if (p.PlayerId != expected)
                problem("m_player", k, "player_id", "player ids must run from 1 without gaps");
            // Continues from the id just read, so that one gap is reported at one row and does not
            // spread to those after it.
            expected = p.PlayerId + 1;
            if (p.HpMagnification <= 0) problem("m_player", k, "hp_magnification", "must be above 0");
            // This picture is named after the player id and has no column of its own, so the id
            // column stands in the message.
            resource("m_player", k, "player_id",
                     ConstValue::PLAYER_PROFILE_IMAGE_PATH + std::to_string(p.PlayerId));
            if (p.ImagePathProfile && !p.ImagePathProfile->empty())
                resource("m_player", k, "image_path_profile",
                         ConstValue::PLAYER_BACKGROUND_IMAGE_PATH + *p.ImagePathProfile);
            // The value names a folder of play pictures, so it is queued as a folder and its
            // individual pictures are not examined.
            if (p.ImagePathPlay && !p.ImagePathPlay->empty())
                resource("m_player", k, "image_path_play",
                         ConstValue::PLAYER_PLAY_IMAGE_PATH_1 + *p.ImagePathPlay, true);
            else
                problem("m_player", k, "image_path_play", "the character has no play pictures");
        }
        // An empty table gets one problem; the missing default character would only follow from
        // it.
        if (players_.empty())
            problem("m_player", "", "", "the table has no rows");
        else if (!anyDefault)
            problem("m_player", "", "default_flag", "no character is owned from the start");

        if (levels_.empty()) problem("m_lv", "", "", "the table has no rows");
        expected = 1;
        // An index is used because the last level follows a different rule, and the loop has to
        // know when it has reached it.
        for (size_t i = 0; i < levels_.size(); ++i) {
            const auto& l = levels_[i];
            std::string k = key({{"lv", l.Lv}});
            if (l.Lv != expected) problem("m_lv", k, "lv", "levels must run from 1 without gaps");
            expected = l.Lv + 1;
            bool last = i + 1 == levels_.size();
            // Zero experience marks the end of the levels. On an earlier level it would end the
            // climb there, so those need a value above 0.
            if (last && l.LvUpExp != 0) problem("m_lv", k, "lv_up_exp", "the last level needs 0");
            if (!last && l.LvUpExp <= 0)
                problem("m_lv", k, "lv_up_exp",
                        "only the last level may have 0 (later levels are out of reach)");
            if (l.Stamina <= 0) problem("m_lv", k, "stamina", "must be above 0");
            // The division is in whole numbers: 59 / 60 gives 0 and is refused, 60 / 60 gives 1
            // and passes.
            if (l.AutoTargetTime / 60 <= 0)
                problem("m_lv", k, "auto_target_time", "the aim timer needs at least 60 ms");
        }

        if (!enemyIds_.count(kZeroStaminaEnemyId))
            problem("m_enemy", key({{"enemy_id", kZeroStaminaEnemyId}}), "",
                    "the zero-stamina penalty enemy is missing");
        for (const auto& e : enemies_) {
            std::string k = key({{"enemy_id", e.EnemyId}});
            needsPath("m_enemy", k, "prefub_index", RP::Enemy, e.TemplateIndex);
            // A negative number means no drop. Zero is the item Bag and is checked like any other.
            if (e.DropItem >= 0) {
                if (!isPopItem(e.DropItem))
                    problem("m_enemy", k, "drop_item", "no item kind " + std::to_string(e.DropItem));
                else
                    needsPath("m_enemy", k, "drop_item", RP::Item, e.DropItem);
            }
            if (e.MovePattern < 0 || e.MovePattern > kMaxMovePattern)
                problem("m_enemy", k, "move_pattern", "patterns are 0 to 9");
            if (e.Hp <= 0) problem("m_enemy", k, "hp", "must be above 0");
        }

        for (const auto& z : zadovas_) {
            std::string k = key({{"area_id", z.AreaId}, {"sequence_no", z.SequenceNo}});
            if (!areaIds_.count(z.AreaId)) problem("m_zadova", k, "area_id", "no readable m_area row");
            if (z.SequenceNo < 1 || z.SequenceNo > 32)
                problem("m_zadova", k, "sequence_no", "the rescue records hold 32 followers per area");
            // Each recipe number in the list is looked up separately; an empty list passes.
            for (int r : z.OpenRecipe)
                if (!recipeIds_.count(r))
                    problem("m_zadova", k, "open_recipe", "no readable m_synthesis row " + std::to_string(r));
        }
    }

    // ---- weapons, recipes, rewards ----

    bool isWeapon(int id) { return weaponById_.count(id) != 0; }

    /// The synthesis screen offers weapons (consumables included, by their stock) as materials and looks
    /// the pair up in either slot order; a recipe that lookup never finds, or whose result the screen does
    /// not make, is refused.
    void checkRecipeLookup(const SynthesisEntity& r, const std::string& k) {
        // Runs the same tests on both ingredient slots, with the column name carried along so that
        // a message points at the right one.
        for (auto [type, id, count, column] :
             {std::tuple{r.Type1, r.Id1, r.Count1, "id_1"}, std::tuple{r.Type2, r.Id2, r.Count2, "id_2"}}) {
            if (type == 2)
                problem("m_synthesis", k, column,
                        "a stock is never a material on the synthesis screen (only weapons and consumables "
                        "are): the recipe is never found");
            auto w = weaponById_.find(id);
            // Only weapons have an amount to compare. Other kinds and unknown weapons are reported
            // elsewhere and would have no row to read the limit from.
            if (type != 1 || w == weaponById_.end()) continue;
            // The largest amount a player can hold. For a consumable the limit comes from its
            // m_bullet row instead, and a missing row counts as 0, which refuses any amount. If
            // weapon 7 can be owned three times, a recipe needing 4 gets the message that 1..3 can
            // be owned. A limit of -1 or 0 makes the message say that it is never a material.
            int most = w->second->MaxCount;
            if (w->second->IsExpendables()) {
                auto b = std::find_if(bullets_.begin(), bullets_.end(),
                                      [&](const BulletEntity& e) { return e.WeaponId == id; });
                most = b == bullets_.end() ? 0 : b->MaxCount;
            }
            // An unlimited stock (-1) is never offered as a material either.
            if (count < 1 || count > most)
                problem("m_synthesis", k, column,
                        "needs " + std::to_string(count) + " of weapon " + std::to_string(id) +
                            (most < 1 ? ", which is never a material"
                                      : ", but 1.." + std::to_string(most) + " can be owned") +
                            ": the recipe is never found");
        }
        const auto pair = std::tuple{r.Type1, r.Id1, r.Count1, r.Type2, r.Id2, r.Count2};
        // emplace leaves an existing entry alone, so the map keeps the first recipe with these
        // ingredients and the message can name it. The later recipe is the one reported.
        if (auto [it, fresh] = recipeByPair_.emplace(pair, r.RecipeId); !fresh)
            problem("m_synthesis", k, "id_1",
                    "the same ingredients as recipe " + std::to_string(it->second) +
                        ", which the lookup finds first: the recipe is never found");
        // Kind 2 lies inside the accepted range but gets its own message, since it is a known kind
        // that the screen does not make. Numbers outside the range get the general one.
        if (r.TrueCreateType < 1 || r.TrueCreateType > 3)
            problem("m_synthesis", k, "true_create_type", "result kinds are 1 (a weapon) and 3 (experience)");
        else if (r.TrueCreateType == 2)
            problem("m_synthesis", k, "true_create_type",
                    "stock results are not made by the synthesis screen");
        // The same split for the failed result, whose range reaches to 4.
        if (r.FalseCreateType < 1 || r.FalseCreateType > 4)
            problem("m_synthesis", k, "false_create_type", "failure kinds are 1, 3 and 4");
        else if (r.FalseCreateType == 2)
            problem("m_synthesis", k, "false_create_type",
                    "stock results are not made by the synthesis screen");
    }

    void checkWeapons() {
        // Counts through the ids instead of the rows, since a row that is absent can only be
        // noticed this way.
        for (int id = 1; id <= kWeaponTypeCount; ++id) {
            if (!isWeapon(id))
                problem("m_weapon", key({{"weapon_id", id}}), "", "every weapon type needs a readable row");
            if (!bulletIds_.count(id))
                problem("m_bullet", key({{"weapon_id", id}}), "",
                        "every weapon type needs a readable stock row");
        }
        for (const auto& w : weapons_) {
            std::string k = key({{"weapon_id", w.WeaponId}});
            if (w.ScriptType < 0 || w.ScriptType > kMaxScriptType)
                problem("m_weapon", k, "script_type", "no weapon behaviour " + std::to_string(w.ScriptType));
            int type = static_cast<int>(w.Type);
            if (type < 1 || type > 7) problem("m_weapon", k, "type", "types are 1 to 7");
            // Weapons of script type 0 are exempt from having a picture.
            if (w.ScriptType != 0)
                resource("m_weapon", k, "weapon_id",
                         ConstValue::WEAPON_IMAGE_PATH + std::to_string(w.WeaponId));
        }
        for (const auto& b : bullets_) {
            std::string k = key({{"weapon_id", b.WeaponId}});
            if (!isWeapon(b.WeaponId)) problem("m_bullet", k, "weapon_id", "no readable m_weapon row");
            // A stock with a limit of 0 or an unlimited one, marked -1, is not asked for a bullet
            // picture.
            if (b.MaxCount > 0)
                resource("m_bullet", k, "weapon_id",
                         ConstValue::BULLET_IMAGE_PATH + std::to_string(b.WeaponId));
        }
        for (const auto& b : brokes_) {
            std::string k = key({{"weapon_id", b.WeaponId}, {"use_count", b.UseCount}});
            if (!isWeapon(b.WeaponId))
                problem("m_weapon_broke_probability", k, "weapon_id", "no readable m_weapon row");
            // The weapon left after breaking must exist and must itself be a broken one. The
            // second test reads the weapon's row, so it is made only if the row was found.
            auto after = weaponById_.find(b.BrokedAfterWeaponId);
            if (after == weaponById_.end())
                problem("m_weapon_broke_probability", k, "broked_after_weapon_id",
                        "no readable m_weapon row");
            else if (!after->second->IsBroken())
                problem("m_weapon_broke_probability", k, "broked_after_weapon_id",
                        "not a broken weapon (script type 8)");
        }

        // The size is cast to int so that both sides of the comparison are signed.
        if (static_cast<int>(recipes_.size()) < kLeastRecipes)
            problem("m_synthesis", "", "",
                    "at least 30 recipes are needed (recipe 30 is known from the start)");
        int expected = 1;
        for (const auto& r : recipes_) {
            std::string k = key({{"recipe_id", r.RecipeId}});
            // Compared in reading order, because the recipe marks are stored by position: a gap
            // would shift the marks of the recipes behind it.
            if (r.RecipeId != expected)
                problem("m_synthesis", k, "recipe_id",
                        "recipe ids must run from 1 without gaps (the recipe marks are kept by position)");
            expected = r.RecipeId + 1;
            // Tests that an ingredient exists, in the table that its kind selects. Amounts and the
            // chance of being found are left to checkRecipeLookup, called after it.
            auto material = [&](int type, int id, const char* column) {
                if (type == 1 && !isWeapon(id))
                    problem("m_synthesis", k, column, "no readable m_weapon row " + std::to_string(id));
                else if (type == 2 && !bulletIds_.count(id))
                    problem("m_synthesis", k, column, "no readable m_bullet row " + std::to_string(id));
                else if (type != 1 && type != 2)
                    problem("m_synthesis", k, column, "ingredient kinds are 1 and 2");
            };
            material(r.Type1, r.Id1, "id_1");
            material(r.Type2, r.Id2, "id_2");
            checkRecipeLookup(r, k);
            // Materials of two kinds are looked up by the count of the material of the larger kind: a recipe
            // whose counts differ is never found.
            if (r.Type1 != r.Type2 && r.Count1 != r.Count2)
                problem("m_synthesis", k, "count_1",
                        "a weapon and a stock must have equal counts (" + std::to_string(r.Count1) + " and " +
                            std::to_string(r.Count2) + "), or the recipe is never found");
            // Both result kinds refer to a weapon row: kind 1 creates the weapon, and kind 3 also
            // uses the id as a weapon.
            if ((r.TrueCreateType == 1 || r.TrueCreateType == 3) && !isWeapon(r.TrueCreateId))
                problem("m_synthesis", k, "true_create_id",
                        "no readable m_weapon row " + std::to_string(r.TrueCreateId));
            // Failure kinds 3 and 4 are not looked up, so their id may hold anything.
            if (r.FalseCreateType == 1 && !isWeapon(r.FalseCreateId))
                problem("m_synthesis", k, "false_create_id",
                        "no readable m_weapon row " + std::to_string(r.FalseCreateId));
            if (r.RecipeBonusType == 1 && !isWeapon(r.RecipeBonusId))
                problem("m_synthesis", k, "recipe_bonus_id", "no readable m_weapon row");
            if (r.RecipeBonusType == 2 && !bulletIds_.count(r.RecipeBonusId))
                problem("m_synthesis", k, "recipe_bonus_id", "no readable m_bullet row");
            // Zero stands for a recipe without a bonus and needs no lookup.
            if (r.RecipeBonusType > 2)
                problem("m_synthesis", k, "recipe_bonus_type", "bonus kinds are 0, 1 and 2");
        }

        // Taken from the last row read, which is the highest level as long as the levels run
        // upwards; checkCharacters reports it if they do not.
        int topLevel = levels_.empty() ? 0 : levels_.back().Lv;
        int topAdLevel = 0;
        for (const auto& a : adItems_) {
            std::string k = key({{"user_lv", a.UserLv}, {"weapon_id", a.WeaponId}});
            if (!bulletIds_.count(a.WeaponId))
                problem("m_ad_get_item", k, "weapon_id", "no readable m_bullet row");
            topAdLevel = std::max(topAdLevel, a.UserLv);
        }
        // Compares the highest user_lv in the table with the top level. If levels go up to 50 and
        // the rows stop at 40, a player above 40 would have no row, and this is reported.
        if (topAdLevel < topLevel)
            problem("m_ad_get_item", "", "user_lv",
                    "no row reaches the top level " + std::to_string(topLevel));

        // One suitable offer is enough for each day. A row with probability 0 does not count,
        // because it can never be drawn.
        for (int day = 1; day <= 4; ++day) {
            bool offered = false;
            for (const auto& l : loginBonuses_)
                if (l.LoginAfterDay == day && kAlwaysOwnedWeapons.count(l.WeaponId) &&
                    l.LoginBonusProbability > 0)
                    offered = true;
            if (!offered)
                problem("m_login_bonus", key({{"login_after_day", day}}), "weapon_id",
                        "the day offers no weapon the player always owns (1, 2 or 32)");
        }
        for (const auto& l : loginBonuses_) {
            std::string k = key({{"login_after_day", l.LoginAfterDay}, {"weapon_id", l.WeaponId}});
            if (l.LoginAfterDay < 1 || l.LoginAfterDay > 4)
                problem("m_login_bonus", k, "login_after_day", "days are 1 to 4");
            if (!bulletIds_.count(l.WeaponId))
                problem("m_login_bonus", k, "weapon_id", "no readable m_bullet row");
        }
    }

    // ---- stories, texts, credits ----

    void checkTexts() {
        // Pages are counted before the stories are visited, so that a story without pages can be
        // recognised in the loop below.
        std::map<int, int> pages;
        for (const auto& d : storyPages_) {
            std::string k = key({{"story_id", d.StoryId}, {"sequence_no", d.SequenceNo}});
            ++pages[d.StoryId];
            if (!storyIds_.count(d.StoryId))
                problem("m_story_detail", k, "story_id", "no readable m_story row");
            // A picture is looked for only on pages that display one. The stored name is relative
            // to Sprites/S6/.
            if ((d.DisplayType == 2 || d.DisplayType == 3) && d.ImagePath && !d.ImagePath->empty())
                resource("m_story_detail", k, "image_path", "Sprites/S6/" + *d.ImagePath);
            if (d.SePath && !d.SePath->empty())
                resource("m_story_detail", k, "se_path", "Sounds/SE/" + *d.SePath);
        }
        bool prologue = false, epilogue = false;
        // The set is sorted, so its last entry is the highest area number. The bonus area has no
        // m_area row and therefore is not taken for the last area.
        int lastArea = areaIds_.empty() ? 0 : *areaIds_.rbegin();
        for (const auto& s : stories_) {
            std::string k = key({{"story_id", s.StoryId}});
            if (!stageExists(s.AreaId, s.StageId))
                problem("m_story", k, "stage_id", "no readable m_stage row");
            if (s.StoryType != 1 && s.StoryType != 2)
                problem("m_story", k, "story_type", "1 before, 2 after");
            if (!pages.count(s.StoryId)) problem("m_story", k, "", "the story has no pages");
            // Two stories are required by position: one before stage 1 of area 1, and one after
            // the boss stage of the last area. Their ids do not matter.
            if (s.AreaId == 1 && s.StageId == 1 && s.StoryType == 1) prologue = true;
            if (s.AreaId == lastArea && s.StageId == 0 && s.StoryType == 2) epilogue = true;
            if (s.SpritePath && !s.SpritePath->empty())
                resource("m_story", k, "sprite_path", "Sprites/S11/" + *s.SpritePath);
        }
        if (!prologue) problem("m_story", "", "", "no story before area 1 stage 1");
        if (!epilogue)
            problem("m_story", "", "", "no story after the last area's boss (it leads to the ending)");
        for (const auto& s : serifs_)
            if (s.SerifList.empty())
                problem("m_serif", key({{"serif_id", s.SerifId}}), "serif_list",
                        "a speaker needs at least one speech");
        // Gathered first so that each credited name can be matched with its type.
        std::set<int> creditTypes;
        for (const auto& c : creditTypes_) creditTypes.insert(c.type);
        for (const auto& c : creditNames_)
            if (!creditTypes.count(c.type))
                problem("m_credit_name", key({{"type", c.type}, {"sequance_no", c.sequanceNo}}), "type",
                        "no m_credit_type row (the credits leave it out)");
        // Here the image set is named by a number: image_id 5 leads to Enemy_5/default.
        for (const auto& e : scrollEnemies_)
            resource(
                "m_scroll_enemy", key({{"id", e.Id}}), "image_id",
                ConstValue::ENEMY_PARENT_PATH + std::to_string(e.ImageId) + ConstValue::ENEMY_DEFAULT_PATH);
    }

    void checkResourcesPaths() {
        std::set<std::string> music;
        for (const auto& r : resourcePaths_) {
            std::string k = key({{"type", r.type}, {"id", r.id}});
            if (r.type < 1 || r.type > 7) {
                problem("m_resources_path", k, "type", "types are 1 to 7");
                // A row of an unknown type has no meaning for the file check, so its path is not
                // queued.
                continue;
            }
            if (r.path.empty()) {
                problem("m_resources_path", k, "path", "the path is empty");
                continue;
            }
            // Keeps the part after the last slash, so "A/B/Boss" gives "Boss". Without a slash
            // rfind returns npos, and adding 1 wraps it to 0, so the whole text is kept.
            if (r.type == 5) music.insert(r.path.substr(r.path.rfind('/') + 1));
            // Ending pictures are stored relative to their own folder, so the prefix is added
            // before the file is looked for.
            resource("m_resources_path", k, "path", r.type == 7 ? "Sprites/S14/" + r.path : r.path);
        }
        // Goes through the music numbers and not the rows, since the game asks for a clip by
        // number. A clip is found by its file name, whatever id its row has.
        for (int i = 0; i < ConstValue::BGM_INDEX_COUNT; ++i) {
            std::string name(ConstValue::Name(static_cast<ConstValue::BgmIndex>(i)));
            if (!music.count(name))
                problem("m_resources_path", key({{"type", 5}}), "path", "no music named " + name);
        }
    }

    // ---- resource files ----

    bool resourceExists(const std::string& path, bool folder) {
        // The lookups below receive this error object, so a path that cannot be examined counts as
        // missing and does not end the run with an exception.
        std::error_code ec;
        fs::path base = resourcesDir_ / path;
        if (folder) return fs::is_directory(base, ec);
        // Paths in the data have no extension, so each known one is tried in turn. A resource of a
        // new file type is reported as missing until its extension is added here.
        static const char* kExtensions[] = {".png", ".jpg", ".json", ".wav", ".ogg", ".mp3", ".txt", ".xml"};
        for (const char* ext : kExtensions) {
            fs::path candidate = base;
            // += adds the text straight to the file name, whereas / would start a new path
            // segment. A dot already in the name stays untouched, which replacing the extension
            // would not guarantee.
            candidate += ext;
            if (fs::is_regular_file(candidate, ec)) return true;
        }
        return false;
    }

    void checkResourceFiles() {
        std::set<std::string> seen;
        for (const auto& r : resources_) {
            if (resourceExists(r.path, r.folder)) continue;
            // The same cell asking for the same path is reported once. Two rows that need one
            // absent file are both reported, because each of them has to be looked at.
            if (!seen.insert(r.table + "|" + r.key + "|" + r.column + "|" + r.path).second) continue;
            ++result_.missingResources;
            out_ << "missing resource: " << MasterDataError::Describe(r.table, r.key, r.column, r.path)
                 << (r.folder ? " (folder)" : "") << "\n";
        }
    }

    // A path waiting for the file check, with the table, row and column it came from so that the
    // message can name its source.
    struct ResourceRef {
        std::string table, key, column, path;
        bool folder;
    };

    // One connection serves the whole run; the queries of the cell check and of the readers both
    // go through it.
    MasterDatabase db_;
    fs::path resourcesDir_;
    std::ostream& out_;
    bool checkResources_;
    // Called once for each readable gimmick row, so it has to be callable for the whole run.
    GimmickKeyCheck missingTarget_;
    DataCheckResult result_;
    // The four parts are table, key, column and message; the set below leaves out the message to
    // recognise a cell that already has a problem.
    std::set<std::tuple<std::string, std::string, std::string, std::string>> reported_;
    std::set<std::tuple<std::string, std::string, std::string>> reportedCells_;
    std::vector<ResourceRef> resources_;

    std::vector<AreaEntity> areas_;
    std::vector<StageEntity> stages_;
    std::vector<SceneEntity> scenes_;
    std::vector<PartsEntity> parts_;
    std::vector<PopEnemyEntity> popEnemies_;
    std::vector<PopItemEntity> popItems_;
    std::vector<GimmickEntity> gimmicks_;
    std::vector<DetouringPosEntity> detours_;
    std::vector<PlayerEntity> players_;
    std::vector<LvEntity> levels_;
    std::vector<EnemyEntity> enemies_;
    std::vector<ZadovaEntity> zadovas_;
    std::vector<WeaponEntity> weapons_;
    std::vector<BulletEntity> bullets_;
    std::vector<WeaponBrokeProbabilityEntity> brokes_;
    std::vector<SynthesisEntity> recipes_;
    // Filled while checkWeapons goes through the recipes, not by readRows. It maps the six
    // ingredient values to the first recipe that used them.
    std::map<std::tuple<int, int, int, int, int, int>, int> recipeByPair_;
    std::vector<AdGetItemEntity> adItems_;
    std::vector<LoginBonusEntity> loginBonuses_;
    std::vector<StoryEntity> stories_;
    std::vector<StoryDetailEntity> storyPages_;
    std::vector<SerifEntity> serifs_;
    std::vector<ScrollEnemyEntity> scrollEnemies_;
    std::vector<int> boss7Serifs_;
    std::vector<ResourcePathRow> resourcePaths_;
    std::vector<CreditTypeRow> creditTypes_;
    std::vector<CreditNameRow> creditNames_;

    // Ids taken from readable rows only, so a reference to a rejected row is reported just like a
    // reference to an absent one.
    std::set<int> areaIds_, bulletIds_, enemyIds_, recipeIds_, storyIds_;
    // Points into stages_ and is valid as long as that vector is left unchanged; weaponById_
    // depends on weapons_ in the same way.
    std::map<std::pair<int, int>, const StageEntity*> stageById_;
    std::map<std::pair<int, int>, std::set<int>> sectionsOf_;
    std::map<int, const WeaponEntity*> weaponById_;
    std::map<std::pair<int, int>, std::string> pathOf_;
};

}  // namespace

// Creates a fresh Checker for each call, so counts and remembered problems do not carry over from
// one run to the next.
DataCheckResult CheckMasterData(const fs::path& dbFile, const fs::path& resourcesDir, std::ostream& out,
                                bool checkResources, GimmickKeyCheck missingTarget) {
    return Checker(dbFile, resourcesDir, out, checkResources, missingTarget).Run();
}

// A shorter form for callers that need just a number. It returns the problems alone; missing
// resources are printed and counted in the summary but do not affect the result. Note that the
// last two parameters are in the opposite order to those of CheckMasterData.
int RunDataCheck(const fs::path& dbFile, const fs::path& resourcesDir, std::ostream& out,
                 GimmickKeyCheck missingTarget, bool checkResources) {
    return CheckMasterData(dbFile, resourcesDir, out, checkResources, missingTarget).problems;
}
