/*
 * Each reader fills a fresh record from the row that DbQuery::Step last made current and returns
 * it by value; none of them steps or binds, so the caller drives the loop. The row's name is set
 * first, then typed reads copy one column after another into fields, and list columns go on
 * through the db_lists parsers. The chosen read method decides what NULL does: Int and the flags
 * reject it, Float turns it into 0, Text leaves the field absent. The first failure ends the
 * reader by exception, so no half-filled record is returned.
 */
#include "core/DbRowReaders.h"

#include <stdexcept>

#include "core/DbListParsers.h"

namespace db_rows {
namespace {

// Runs a list parser on a text, turning its complaint into a failure of the column.
template <class F>
auto parseColumn(const DbQuery& q, std::string_view column, std::string_view text, F parse) {
    // The exception carries only the parser's own message; Fail adds table, key and column. Fail
    // does not return, which is why the catch branch yields no value. Exceptions of other kinds,
    // such as std::out_of_range, pass through unchanged.
    try {
        return parse(text);
    } catch (const std::invalid_argument& e) {
        q.Fail(column, e.what());
    }
}

// Shared by the readers of parts, enemies, items, detour positions and gimmicks. They also read
// floor_id, but it is not part of the name: a message shows "area_id=1, stage_id=2, scene_id=1,
// pattern_id=0, sequence_no=4".
void placementKeys(DbQuery& q) {
    q.SetKey(q.KeyOf({"area_id", "stage_id", "scene_id", "pattern_id", "sequence_no"}));
}

}  // namespace

AreaEntity ReadArea(DbQuery& q) {
    // KeyOf takes raw values without converting them, so the name can be set before the key column
    // itself is checked: a NULL gives "area_id=NULL", and the Int below then fails under that
    // name. The query keeps its key until the next SetKey, so a read placed before this line would
    // report the previous row's key.
    q.SetKey(q.KeyOf({"area_id"}));
    AreaEntity e;
    e.AreaId = q.Int("area_id");
    e.SpritePath = q.Text("sprite_path");
    e.BgmIndex = q.Int("bgm_index");
    e.Name = q.Text("name");
    e.ZadovaScore = q.Int("zadova_score");
    return e;
}

StageEntity ReadStage(DbQuery& q) {
    q.SetKey(q.KeyOf({"area_id", "stage_id"}));
    StageEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.StageName = q.Text("stage_name");
    e.ImageName = q.Text("image_name");
    // Float gives 0 for NULL and also for a missing column, so a mistyped column name in a Float
    // read shows up as 0 and not as an error.
    e.StartPostionX = q.Float("start_position_x");
    e.StartPostionY = q.Float("start_position_y");
    e.DarknessPattern = q.Int("darkness_pattern");
    e.CharaScale = q.Float("chara_scale");
    // The cast only changes the type: Int has checked for an INTEGER within 32 bits, not for a
    // number that ScrollType names.
    e.ScrollType = static_cast<ConstValue::ScrollType>(q.Int("scroll_type"));
    // Four groups of type, id and value follow. They are all read with Int, so a stage without one
    // of the bonuses still needs numbers in its columns; NULL there fails the whole row.
    e.ClearBonusTypeFirst = q.Int("clear_bonus_type_first");
    e.ClearBonusIdFirst = q.Int("clear_bonus_id_first");
    e.ClearBonusValueFirst = q.Int("clear_bonus_value_first");
    e.ClearBonusTypeSecond = q.Int("clear_bonus_type_second");
    e.ClearBonusIdSecond = q.Int("clear_bonus_id_second");
    e.ClearBonusValueSecond = q.Int("clear_bonus_value_second");
    e.ClearBonusTypeThird = q.Int("clear_bonus_type_third");
    e.ClearBonusIdThird = q.Int("clear_bonus_id_third");
    e.ClearBonusValueThird = q.Int("clear_bonus_value_third");
    e.ClearBonusTypeAlways = q.Int("clear_bonus_type_always");
    e.ClearBonusIdAlways = q.Int("clear_bonus_id_always");
    e.ClearBonusValueAlways = q.Int("clear_bonus_value_always");
    e.EvaluationTime = q.Int("evaluation_time");
    e.EvaluationKillCount = q.Int("evaluation_kill_count");
    e.EvaluationRescueCount = q.Int("evaluation_rescue_count");
    e.EvaluationDamage = q.Float("evaluation_damage");
    e.ConsumptionStaminaPerMin = q.Float("consumption_stamina_per_min");
    e.PatternCount = q.Int("pattern_count");
    // Exactly 1 sets the flag here, while ReadParts and ReadGimmick test shadow_flag for > 0: a
    // stored 2 is false for a stage but true for a part or a gimmick.
    e.ShadowFlag = q.FlagEquals1("shadow_flag");
    e.UseFloor = q.Int("use_floor");
    e.ScorePerTimeCount = q.Int("score_per_time_count");
    e.StartInfo = q.Text("start_info");
    e.DisplayTutroial = q.Int("display_tutorial");
    return e;
}

SceneEntity ReadScene(DbQuery& q) {
    // Scene rows have no sequence_no among the columns read, so the name is built here and not by
    // placementKeys.
    q.SetKey(q.KeyOf({"area_id", "stage_id", "scene_id", "pattern_id"}));
    SceneEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.SceneId = q.Int("scene_id");
    e.PatternId = q.Int("pattern_id");
    e.BgmIndex = q.Int("bgm_index");
    e.EnemyPopInterval = q.Int("enemy_pop_interval");
    e.MaxEnemy = q.Int("max_enemy");
    e.MaxPop = q.Int("max_pop");
    return e;
}

PartsEntity ReadParts(DbQuery& q) {
    placementKeys(q);
    PartsEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.SceneId = q.Int("scene_id");
    e.FloorId = q.Int("floor_id");
    e.PatternId = q.Int("pattern_id");
    e.SequenceNo = q.Int("sequence_no");
    // The string is the column's name in the table and differs from the field's; renaming the
    // field must leave it alone.
    e.TemplateIndex = q.Int("prefub_index");
    e.Rotation = q.Float("rotation");
    e.SceneAnchorMinX = q.Float("scene_anchor_min_x");
    e.SceneAnchorMinY = q.Float("scene_anchor_min_y");
    e.SceneAnchorMaxX = q.Float("scene_anchor_max_x");
    e.SceneAnchorMaxY = q.Float("scene_anchor_max_y");
    e.CanvasPattern = static_cast<ConstValue::CanvasPattern>(q.Int("canvas_pattern"));
    e.ImagePath = q.Text("image_path");
    e.ShadowFlag = q.FlagAbove0("shadow_flag");
    e.CreateStartRank = q.Int("create_start_rank");
    e.CreateEndRank = q.Int("create_end_rank");
    return e;
}

PopEnemyEntity ReadPopEnemy(DbQuery& q) {
    placementKeys(q);
    PopEnemyEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.SceneId = q.Int("scene_id");
    e.FloorId = q.Int("floor_id");
    e.PatternId = q.Int("pattern_id");
    e.SequenceNo = q.Int("sequence_no");
    e.EnemyId = q.Int("enemy_id");
    e.PopPositionX = q.Float("pop_position_x");
    e.PopPositionY = q.Float("pop_position_y");
    e.Scale = q.Float("scale");
    e.ColorR = q.Int("color_r");
    e.ColorG = q.Int("color_g");
    e.ColorB = q.Int("color_b");
    std::optional<std::string> images = q.Text("image_path");
    // Absent covers NULL and a missing column alike. Since Fail never returns, the dereference
    // below is reached only with a value. An empty text counts as present and goes on to Split.
    if (!images) q.Fail("image_path", "a text is required, found NULL");
    e.ImagePath = db_lists::Split(*images, ',');
    e.Lv = q.Int("lv");
    e.PopProbability = q.Float("pop_probability");
    e.BossFlag = q.FlagEquals1("boss_flag");
    e.PenaltyPopFlag = q.FlagEquals1("penalty_pop_flag");
    return e;
}

PopItemEntity ReadPopItem(DbQuery& q) {
    placementKeys(q);
    PopItemEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.SceneId = q.Int("scene_id");
    e.FloorId = q.Int("floor_id");
    e.PatternId = q.Int("pattern_id");
    e.SequenceNo = q.Int("sequence_no");
    // NULL, a missing column and an empty text all leave the list as the record's constructor made
    // it; only a non-empty text reaches the parser.
    if (auto t = q.Text("pop_item_id"); t && !t->empty())
        e.PopItemId = parseColumn(q, "pop_item_id", *t, db_lists::ParseIntList);
    e.MaskFlag = q.FlagEquals1("mask_flag");
    e.DisplayTextFlag = q.FlagEquals1("display_text_flag");
    e.PopPositionX = q.Float("pop_position_x");
    e.PopPositionY = q.Float("pop_position_y");
    e.EffectFlag = q.FlagEquals1("effect_flag");
    // Same rule as pop_item_id. The two lists are parsed independently and their lengths are not
    // compared here.
    if (auto t = q.Text("probability"); t && !t->empty())
        e.Probability = parseColumn(q, "probability", *t, db_lists::ParseIntList);
    return e;
}

DetouringPosEntity ReadDetouringPos(DbQuery& q) {
    placementKeys(q);
    DetouringPosEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.SceneId = q.Int("scene_id");
    e.FloorId = q.Int("floor_id");
    e.PatternId = q.Int("pattern_id");
    e.SequenceNo = q.Int("sequence_no");
    e.PosX = q.Float("pos_x");
    e.PosY = q.Float("pos_y");
    // The column may hold a plain integer: 7 arrives as "7" and is parsed like any list text.
    // Reading it with Text would reject such a row. Unlike pop_item_id, an empty text is handed to
    // the parser.
    if (auto t = q.IntegerOrText("adjoin_target_list"))
        e.AdjoinTargetList = parseColumn(q, "adjoin_target_list", *t, db_lists::ParseIntList);
    return e;
}

GimmickEntity ReadGimmick(DbQuery& q) {
    placementKeys(q);
    GimmickEntity e;
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.SceneId = q.Int("scene_id");
    e.FloorId = q.Int("floor_id");
    e.PatternId = q.Int("pattern_id");
    e.SequenceNo = q.Int("sequence_no");
    e.GimmickId = q.Int("gimmick_id");
    e.TemplateIndex = q.Int("prefub_index");
    e.SceneAnchorMinX = q.Float("scene_anchor_min_x");
    e.SceneAnchorMinY = q.Float("scene_anchor_min_y");
    e.SceneAnchorMaxX = q.Float("scene_anchor_max_x");
    e.SceneAnchorMaxY = q.Float("scene_anchor_max_y");
    // NULL becomes an empty map, not an absent one. That keeps ConvertTargetIdList from throwing
    // its "no parameter list" error on a row that was read, and lets MissingTarget report the
    // first required key instead of returning early for want of a map.
    std::optional<std::string> list = q.Text("target_pattern_and_id_list");
    e.TargetPatternAndIdList =
        list ? parseColumn(q, "target_pattern_and_id_list", *list, db_lists::ParseTargetList)
             : GimmickEntity::TargetList{};
    e.CanvasPattern = static_cast<ConstValue::CanvasPattern>(q.Int("canvas_pattern"));
    e.ShadowFlag = q.FlagAbove0("shadow_flag");
    return e;
}

PlayerEntity ReadPlayer(DbQuery& q) {
    q.SetKey(q.KeyOf({"player_id"}));
    PlayerEntity e;
    e.PlayerId = q.Int("player_id");
    e.ImagePathProfile = q.Text("image_path_profile");
    e.ImagePathPlay = q.Text("image_path_play");
    // Any nonzero integer sets this flag, so 2 and -1 are both true; with FlagEquals1 both would
    // be false.
    e.DefaultFlag = q.FlagNot0("default_flag");
    e.HpMagnification = q.Float("hp_magnification");
    e.SpeedMagnification = q.Float("speed_magnification");
    e.WeaponSkilledMagnification = q.Float("weapon_skilled_magnification");
    return e;
}

LvEntity ReadLv(DbQuery& q) {
    q.SetKey(q.KeyOf({"lv"}));
    LvEntity e;
    e.Lv = q.Int("lv");
    e.LvUpExp = q.Int("lv_up_exp");
    e.Hp = q.Int("hp");
    e.Speed = q.Int("spped");
    e.Stamina = q.Int("stamina");
    e.comboTime = q.Int("combo_time");
    e.AutoTargetTime = q.Int("auto_target_time");
    e.LoginBonusMagnification = q.Float("login_bonus_magnification");
    return e;
}

EnemyEntity ReadEnemy(DbQuery& q) {
    q.SetKey(q.KeyOf({"enemy_id"}));
    EnemyEntity e;
    e.EnemyId = q.Int("enemy_id");
    e.TemplateIndex = q.Int("prefub_index");
    // The field is a float but the column must hold an INTEGER: 100 is read as 100.0, while a
    // REAL, a TEXT or NULL, which Float would accept, fails here.
    e.Hp = q.FloatFromInt("hp");
    e.SearchRange = q.Float("search_range");
    e.AttackInterval = q.Int("attack_interval");
    e.AttackRange = q.Float("attack_range");
    e.Speed = q.Float("speed");
    e.Hardness = q.Int("hardness");
    e.ImpactDamage = q.Int("impact_damage");
    e.SlipDps = q.Float("slip_dps");
    e.SlipDamagePattern = q.Int("slip_damage_pattern");
    e.SlipDamageTimeCount = q.Int("slip_damage_time_count");
    e.StartAnimationIndex = q.Int("start_animation_index");
    e.EnemySearchFlag = q.FlagEquals1("enemy_search_flag");
    e.ScorePoint = q.Int("score_point");
    e.DropItem = q.Int("drop_item");
    // A whole number, unlike pop_probability in ReadPopEnemy, which is read as a float: a REAL 0.5
    // in this column fails the row.
    e.DropProbability = q.Int("drop_probability");
    e.MovePattern = q.Int("move_pattern");
    e.HitStopMaxTime = q.Int("hit_stop_max_time");
    e.EnterSwampFlag = q.FlagEquals1("enter_swamp_flag");
    e.ExitSearchFlag = q.FlagEquals1("exit_search_flag");
    e.BeforeAwakePattern = q.Int("before_awake_pattern");
    e.AwakingPattern = q.Int("awaking_pattern");
    return e;
}

ZadovaEntity ReadZadova(DbQuery& q) {
    q.SetKey(q.KeyOf({"area_id", "sequence_no"}));
    ZadovaEntity e;
    e.AreaId = q.Int("area_id");
    e.SequenceNo = q.Int("sequence_no");
    e.ImageId = q.Int("image_id");
    e.HairColorR = q.Int("hair_color_r");
    e.HairColorG = q.Int("hair_color_g");
    e.HairColorB = q.Int("hair_color_b");
    e.ClothesColorR = q.Int("clothes_color_r");
    e.ClothesColorG = q.Int("clothes_color_g");
    e.ClothesColorB = q.Int("clothes_color_b");
    e.HintText = q.Text("hint_text");
    std::optional<std::string> recipes = q.Text("open_recipe");
    // The recipe list is mandatory: NULL stops the row here, before the dereference below. An
    // empty text passes this test and is left for the parser to judge.
    if (!recipes) q.Fail("open_recipe", "a list of recipe ids is required, found NULL");
    e.OpenRecipe = parseColumn(q, "open_recipe", *recipes, db_lists::ParseIntList);
    return e;
}

WeaponEntity ReadWeapon(DbQuery& q) {
    q.SetKey(q.KeyOf({"weapon_id"}));
    WeaponEntity e;
    e.WeaponId = q.Int("weapon_id");
    e.Name = q.Text("name");
    e.DisplayOrder = q.Int("display_order");
    e.BaseEffectValue = q.Int("base_effect_value");
    // Base values are read with Int and coefficients with Float, so a NULL base value fails the
    // row while a NULL coefficient is read as 0.
    e.LvUpEffectCoefficient = q.Float("lv_up_effect_coefficient");
    e.BaseInterval = q.Int("base_interval");
    e.LvUpIntervalCoefficient = q.Float("lv_up_interval_coefficient");
    e.MinInterval = q.Int("min_interval");
    e.MaxCount = q.Int("max_count");
    e.Exp = q.Int("exp");
    e.WeaponHasLvFlag = q.FlagEquals1("weapon_has_lv_flag");
    e.Type = static_cast<WeaponEntity::TypePattern>(q.Int("type"));
    e.BaseRange = q.Int("base_range");
    e.RangeCoefficient = q.Float("range_coefficient");
    e.ScriptType = q.Int("script_type");
    e.OptionType = q.Int("option_type");
    e.OptionType2 = q.Int("option_type_2");
    e.Description = q.Text("description");
    return e;
}

BulletEntity ReadBullet(DbQuery& q) {
    // ReadWeapon names its rows by the same column; in a message only the table name tells the two
    // apart.
    q.SetKey(q.KeyOf({"weapon_id"}));
    BulletEntity e;
    e.WeaponId = q.Int("weapon_id");
    e.Name = q.Text("name");
    e.MaxCount = q.Int("max_count");
    e.Exp = q.Int("exp");
    e.Unit = q.Text("unit");
    e.AdCount = q.Int("ad_count");
    return e;
}

WeaponBrokeProbabilityEntity ReadWeaponBrokeProbability(DbQuery& q) {
    q.SetKey(q.KeyOf({"weapon_id", "use_count"}));
    WeaponBrokeProbabilityEntity e;
    e.WeaponId = q.Int("weapon_id");
    e.UseCount = q.Int("use_count");
    e.BrokeProbability = q.Int("broke_probability");
    e.BrokedAfterWeaponId = q.Int("broked_after_weapon_id");
    return e;
}

SynthesisEntity ReadSynthesis(DbQuery& q) {
    q.SetKey(q.KeyOf({"recipe_id"}));
    SynthesisEntity e;
    e.RecipeId = q.Int("recipe_id");
    e.DisplayOrder = q.Int("display_order");
    // Both ingredients are read in full before any field is set, because the comparison below
    // decides which slot each one goes to.
    int type1 = q.Int("type_1"), id1 = q.Int("id_1"), count1 = q.Int("count_1");
    int type2 = q.Int("type_2"), id2 = q.Int("id_2"), count2 = q.Int("count_2");
    // Compares the pairs (type, id). Types 1 and 2 keep the row's order whatever the ids; within
    // one type, ids 4 and 7 keep it and 7 and 4 swap. Two equal pairs also stay as stored. A
    // lookup that orders its own two ingredients the same way needs to test only one arrangement.
    if (type1 < type2 || (type1 == type2 && id2 >= id1)) {
        e.Type1 = type1, e.Id1 = id1, e.Count1 = count1;
        e.Type2 = type2, e.Id2 = id2, e.Count2 = count2;
    } else {
        // The count must move with its type and id. Stored as (type 2, id 5, count 3) and (type 1,
        // id 9, count 1), the record gets Type1=1, Id1=9, Count1=1 and Type2=2, Id2=5, Count2=3.
        e.Type1 = type2, e.Id1 = id2, e.Count1 = count2;
        e.Type2 = type1, e.Id2 = id1, e.Count2 = count1;
    }
    e.TrueCreateType = q.Int("true_create_type");
    e.TrueCreateId = q.Int("true_create_id");
    e.FalseCreateType = q.Int("false_create_type");
    e.FalseCreateId = q.Int("false_create_id");
    e.RecipeBonusType = q.Int("recipe_bonus_type");
    e.RecipeBonusId = q.Int("recipe_bonus_id");
    e.RecipeBonusCount = q.Int("recipe_bonus_count");
    e.Info = q.Text("info");
    return e;
}

AdGetItemEntity ReadAdGetItem(DbQuery& q) {
    q.SetKey(q.KeyOf({"user_lv", "weapon_id"}));
    AdGetItemEntity e;
    e.UserLv = q.Int("user_lv");
    e.WeaponId = q.Int("weapon_id");
    e.Count = q.Int("count");
    return e;
}

LoginBonusEntity ReadLoginBonus(DbQuery& q) {
    q.SetKey(q.KeyOf({"login_after_day", "weapon_id"}));
    LoginBonusEntity e;
    e.WeaponId = q.Int("weapon_id");
    e.LoginAfterDay = q.Int("login_after_day");
    e.LoginBonusProbability = q.Int("login_bonus_probability");
    // The column holds the base count; it is stored unscaled, with no level magnification applied
    // at this point.
    e.LoginBonusCount = q.Int("login_bonus_base_count");
    return e;
}

StoryEntity ReadStory(DbQuery& q) {
    q.SetKey(q.KeyOf({"story_id"}));
    StoryEntity e;
    e.StoryId = q.Int("story_id");
    e.AreaId = q.Int("area_id");
    e.StageId = q.Int("stage_id");
    e.StoryType = q.Int("story_type");
    e.Name = q.Text("name");
    e.BgmIndex = q.Int("bgm_index");
    e.SpritePath = q.Text("sprite_path");
    return e;
}

StoryDetailEntity ReadStoryDetail(DbQuery& q) {
    q.SetKey(q.KeyOf({"story_id", "sequence_no"}));
    StoryDetailEntity e;
    e.StoryId = q.Int("story_id");
    e.SequenceNo = q.Int("sequence_no");
    // Story text, image path and sound path may each be NULL and stay absent, whereas the display
    // and effect types need a number.
    e.StoryText = q.Text("story_text");
    e.DisplayType = q.Int("display_type");
    e.ImagePath = q.Text("image_path");
    e.SePath = q.Text("se_path");
    e.EffectType = q.Int("effect_type");
    // NULL is read as 0, so the record cannot tell an unset time from a stored 0.
    e.AutoNextTime = q.Float("auto_next_time");
    return e;
}

SerifEntity ReadSerif(DbQuery& q) {
    q.SetKey(q.KeyOf({"serif_id"}));
    SerifEntity e;
    e.SerifId = q.Int("serif_id");
    e.FontSize = q.Int("font_size");
    // NULL leaves SerifList as constructed; an empty text still goes to the parser. The call does
    // not pass through parseColumn, so an exception from the parser leaves this reader in its own
    // type.
    if (auto t = q.Text("serif_list")) e.SerifList = db_lists::ParseSerifList(*t);
    e.LoopFlag = q.FlagEquals1("loop_flag");
    e.StopGameFlag = q.FlagEquals1("stop_game_flag");
    return e;
}

CreditEntity ReadCredit(DbQuery& q) {
    q.SetKey(q.KeyOf({"type", "sequance_no"}));
    CreditEntity e;
    e.Type = q.Int("type");
    // The query must deliver this column under exactly this name: Text treats a missing column as
    // absent, so a wrong alias in the join would lose the names without an error.
    e.TypeName = q.Text("type_name");
    e.SequanceNo = q.Int("sequance_no");
    e.CreditName = q.Text("credit_name");
    e.DisplayType = q.Int("display_type");
    e.DisplayTime = q.Int("display_time");
    return e;
}

ScrollEnemyEntity ReadScrollEnemy(DbQuery& q) {
    q.SetKey(q.KeyOf({"id"}));
    ScrollEnemyEntity e;
    e.Id = q.Int("id");
    e.ImageId = q.Int("image_id");
    e.ColorR = q.Int("color_r");
    e.ColorG = q.Int("color_g");
    e.ColorB = q.Int("color_b");
    // The one column here that tolerates NULL, read as 0; the id, image and colour columns must
    // all hold integers.
    e.FrontSpace = q.Float("front_space");
    return e;
}

}  // namespace db_rows
