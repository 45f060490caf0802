-- Master data of the game: the schema of all 26 tables.
-- Types are checked (STRICT): an integer column holds integers only, a REAL column numbers, TEXT texts.
-- Flags are 0 or 1. Lists live in TEXT columns: items joined by ',' (and '/' or '.' inside an item where
-- the table says so).

-- ---- stages -------------------------------------------------------------------------------------------

CREATE TABLE m_area (
    area_id      INTEGER NOT NULL PRIMARY KEY,
    sprite_path  TEXT,
    bgm_index    INTEGER NOT NULL,            -- ConstValue.BgmIndex
    name         TEXT,
    zadova_score INTEGER NOT NULL             -- score per rescued follower at a clear
) STRICT;

CREATE TABLE m_stage (
    area_id                     INTEGER NOT NULL,
    stage_id                    INTEGER NOT NULL,  -- 0 = the area's boss stage
    stage_name                  TEXT,
    image_name                  TEXT,              -- background: Sprites/S5/BG/<image_name>
    start_position_x            REAL,              -- fraction of the canvas width
    start_position_y            REAL,              -- fraction of the section height
    darkness_pattern            INTEGER NOT NULL,
    chara_scale                 REAL,
    scroll_type                 INTEGER NOT NULL,  -- 1 Scroll, 2 Switching, 3 ScrollCar
    clear_bonus_type_first      INTEGER NOT NULL,  -- 1 a weapon, 2 a bullet or consumable stock
    clear_bonus_id_first        INTEGER NOT NULL,
    clear_bonus_value_first     INTEGER NOT NULL,
    clear_bonus_type_second     INTEGER NOT NULL,
    clear_bonus_id_second       INTEGER NOT NULL,
    clear_bonus_value_second    INTEGER NOT NULL,
    clear_bonus_type_third      INTEGER NOT NULL,
    clear_bonus_id_third        INTEGER NOT NULL,
    clear_bonus_value_third     INTEGER NOT NULL,
    clear_bonus_type_always     INTEGER NOT NULL,
    clear_bonus_id_always       INTEGER NOT NULL,
    clear_bonus_value_always    INTEGER NOT NULL,
    evaluation_time             INTEGER NOT NULL,  -- time counts (600 ms) left above this
    evaluation_kill_count       INTEGER NOT NULL,
    evaluation_rescue_count     INTEGER NOT NULL,  -- percent
    evaluation_damage           REAL,              -- percent of the maximum hit points
    consumption_stamina_per_min REAL,
    pattern_count               INTEGER NOT NULL,
    shadow_flag                 INTEGER NOT NULL CHECK (shadow_flag IN (0, 1)),
    use_floor                   INTEGER NOT NULL,
    score_per_time_count        INTEGER NOT NULL,
    start_info                  TEXT,
    display_tutorial            INTEGER NOT NULL,  -- tutorial image index, -1 for none
    PRIMARY KEY (area_id, stage_id)
) STRICT;

CREATE TABLE m_scene (
    area_id            INTEGER NOT NULL,
    stage_id           INTEGER NOT NULL,
    scene_id           INTEGER NOT NULL,  -- screen section, from 1
    pattern_id         INTEGER NOT NULL,  -- layout pattern; 1 is the base pattern
    bgm_index          INTEGER NOT NULL,
    enemy_pop_interval INTEGER NOT NULL CHECK (enemy_pop_interval > 0),  -- ms
    max_enemy          INTEGER NOT NULL,
    max_pop            INTEGER NOT NULL,
    PRIMARY KEY (area_id, stage_id, scene_id, pattern_id)
) STRICT;

CREATE TABLE m_parts (
    area_id            INTEGER NOT NULL,
    stage_id           INTEGER NOT NULL,
    scene_id           INTEGER NOT NULL,
    floor_id           INTEGER NOT NULL,
    pattern_id         INTEGER NOT NULL,
    sequence_no        INTEGER NOT NULL,
    prefub_index       INTEGER NOT NULL,  -- m_resources_path type 3
    rotation           REAL,
    scene_anchor_min_x REAL,
    scene_anchor_min_y REAL,
    scene_anchor_max_x REAL,
    scene_anchor_max_y REAL,
    canvas_pattern     INTEGER NOT NULL,  -- ConstValue.CanvasPattern
    image_path         TEXT,              -- Sprites/S5/Parts/S5_parts_<image_path>
    shadow_flag        INTEGER NOT NULL CHECK (shadow_flag IN (0, 1)),
    create_start_rank  INTEGER NOT NULL,
    create_end_rank    INTEGER NOT NULL,
    PRIMARY KEY (area_id, stage_id, scene_id, pattern_id, sequence_no)
) STRICT;

-- Section 0 of m_pop_enemy and m_gimmick is no screen section: its rows are the stage's pool that
-- gimmicks, bosses and the extra pops create by key (sequence_no 999: the model of the cycle's extra
-- enemies; sequence_no 1 of the bonus stage: the model of its filler enemies).
CREATE TABLE m_pop_enemy (
    area_id          INTEGER NOT NULL,
    stage_id         INTEGER NOT NULL,
    scene_id         INTEGER NOT NULL,
    floor_id         INTEGER NOT NULL,
    pattern_id       INTEGER NOT NULL,
    sequence_no      INTEGER NOT NULL,
    enemy_id         INTEGER NOT NULL,  -- m_enemy
    pop_position_x   REAL,
    pop_position_y   REAL,
    scale            REAL,
    color_r          INTEGER NOT NULL,
    color_g          INTEGER NOT NULL,
    color_b          INTEGER NOT NULL,
    image_path       TEXT NOT NULL,     -- image set names: Sprites/S5/Enemys/Enemy_<name>/default
    lv               INTEGER NOT NULL,
    pop_probability  REAL,              -- 100 placed with its section; below 100 a delayed pop
    boss_flag        INTEGER NOT NULL CHECK (boss_flag IN (0, 1)),
    penalty_pop_flag INTEGER NOT NULL CHECK (penalty_pop_flag IN (0, 1)),
    PRIMARY KEY (area_id, stage_id, scene_id, sequence_no)
) STRICT;

CREATE TABLE m_pop_item (
    area_id           INTEGER NOT NULL,
    stage_id          INTEGER NOT NULL,
    scene_id          INTEGER NOT NULL,
    floor_id          INTEGER NOT NULL,
    pattern_id        INTEGER NOT NULL,
    sequence_no       INTEGER NOT NULL,
    pop_item_id       TEXT,              -- candidate ConstValue.PopItem ids: 5,12
    mask_flag         INTEGER NOT NULL CHECK (mask_flag IN (0, 1)),
    display_text_flag INTEGER NOT NULL CHECK (display_text_flag IN (0, 1)),
    pop_position_x    REAL,
    pop_position_y    REAL,
    effect_flag       INTEGER NOT NULL CHECK (effect_flag IN (0, 1)),
    probability       TEXT,              -- percent per candidate: 30,20
    PRIMARY KEY (area_id, stage_id, scene_id, pattern_id, sequence_no)
) STRICT;

CREATE TABLE m_gimmick (
    area_id                    INTEGER NOT NULL,
    stage_id                   INTEGER NOT NULL,
    scene_id                   INTEGER NOT NULL,
    floor_id                   INTEGER NOT NULL,
    pattern_id                 INTEGER NOT NULL,
    sequence_no                INTEGER NOT NULL,
    gimmick_id                 INTEGER NOT NULL,  -- ConstValue.GimmickId
    prefub_index               INTEGER NOT NULL,  -- m_resources_path type 2
    scene_anchor_min_x         REAL,
    scene_anchor_min_y         REAL,
    scene_anchor_max_x         REAL,
    scene_anchor_max_y         REAL,
    target_pattern_and_id_list TEXT,              -- key/value pieces: 4/12,5/3,5/4 (ConstValue.GimmickTarget keys)
    canvas_pattern             INTEGER NOT NULL,
    shadow_flag                INTEGER NOT NULL CHECK (shadow_flag IN (0, 1)),
    PRIMARY KEY (area_id, stage_id, scene_id, pattern_id, sequence_no)
) STRICT;

CREATE TABLE m_detouring_pos (
    area_id            INTEGER NOT NULL,
    stage_id           INTEGER NOT NULL,
    scene_id           INTEGER NOT NULL,
    floor_id           INTEGER NOT NULL,
    pattern_id         INTEGER NOT NULL,
    sequence_no        INTEGER NOT NULL,
    pos_x              REAL,
    pos_y              REAL,
    adjoin_target_list TEXT,  -- sequence numbers of the reachable waypoints: 2,3
    PRIMARY KEY (area_id, stage_id, scene_id, pattern_id, sequence_no)
) STRICT;

-- ---- characters ---------------------------------------------------------------------------------------

CREATE TABLE m_player (
    player_id                    INTEGER NOT NULL PRIMARY KEY,
    image_path_profile           TEXT,   -- Sprites/Common/Player_BackGround/<image_path_profile>
    image_path_play              TEXT,   -- folder Sprites/S5/Players/<image_path_play>
    default_flag                 INTEGER NOT NULL CHECK (default_flag IN (0, 1)),
    hp_magnification             REAL,
    speed_magnification          REAL,
    weapon_skilled_magnification REAL
) STRICT;

CREATE TABLE m_lv (
    lv                        INTEGER NOT NULL PRIMARY KEY,
    lv_up_exp                 INTEGER NOT NULL,  -- experience to the next level; 0 on the last level
    hp                        INTEGER NOT NULL,
    spped                     INTEGER NOT NULL,
    stamina                   INTEGER NOT NULL,
    combo_time                INTEGER NOT NULL,  -- ms
    auto_target_time          INTEGER NOT NULL,  -- ms
    login_bonus_magnification REAL
) STRICT;

CREATE TABLE m_enemy (
    enemy_id               INTEGER NOT NULL PRIMARY KEY,
    prefub_index           INTEGER NOT NULL,  -- m_resources_path type 1
    hp                     INTEGER NOT NULL,
    search_range           REAL,
    attack_interval        INTEGER NOT NULL,  -- ms
    attack_range           REAL,
    speed                  REAL,
    hardness               INTEGER NOT NULL,
    impact_damage          INTEGER NOT NULL,
    slip_dps               REAL,
    slip_damage_pattern    INTEGER NOT NULL,
    slip_damage_time_count INTEGER NOT NULL,
    start_animation_index  INTEGER NOT NULL,
    enemy_search_flag      INTEGER NOT NULL CHECK (enemy_search_flag IN (0, 1)),
    score_point            INTEGER NOT NULL,
    drop_item              INTEGER NOT NULL,  -- ConstValue.PopItem, -1 for none
    drop_probability       INTEGER NOT NULL,  -- percent
    move_pattern           INTEGER NOT NULL,
    hit_stop_max_time      INTEGER NOT NULL,  -- ms
    enter_swamp_flag       INTEGER NOT NULL CHECK (enter_swamp_flag IN (0, 1)),
    exit_search_flag       INTEGER NOT NULL CHECK (exit_search_flag IN (0, 1)),
    before_awake_pattern   INTEGER NOT NULL,
    awaking_pattern        INTEGER NOT NULL
) STRICT;

CREATE TABLE m_zadova (
    area_id         INTEGER NOT NULL,
    sequence_no     INTEGER NOT NULL CHECK (sequence_no BETWEEN 1 AND 32),
    image_id        INTEGER NOT NULL,
    hair_color_r    INTEGER NOT NULL,
    hair_color_g    INTEGER NOT NULL,
    hair_color_b    INTEGER NOT NULL,
    clothes_color_r INTEGER NOT NULL,
    clothes_color_g INTEGER NOT NULL,
    clothes_color_b INTEGER NOT NULL,
    hint_text       TEXT,
    open_recipe     TEXT NOT NULL,  -- recipe ids opened by the rescue: 2,31
    PRIMARY KEY (area_id, sequence_no)
) STRICT;

-- ---- weapons, recipes, rewards --------------------------------------------------------------------------

CREATE TABLE m_weapon (
    weapon_id                  INTEGER NOT NULL PRIMARY KEY,  -- Weapon.WeaponType
    name                       TEXT,
    display_order              INTEGER NOT NULL,
    base_effect_value          INTEGER NOT NULL,
    lv_up_effect_coefficient   REAL,
    base_interval              INTEGER NOT NULL,  -- ms
    lv_up_interval_coefficient REAL,
    min_interval               INTEGER NOT NULL,  -- ms
    max_count                  INTEGER NOT NULL,
    exp                        INTEGER NOT NULL,
    weapon_has_lv_flag         INTEGER NOT NULL CHECK (weapon_has_lv_flag IN (0, 1)),
    type                       INTEGER NOT NULL,  -- WeaponEntity.TypePattern
    base_range                 INTEGER NOT NULL,
    range_coefficient          REAL,
    script_type                INTEGER NOT NULL,
    option_type                INTEGER NOT NULL,
    option_type_2              INTEGER NOT NULL,
    description                TEXT
) STRICT;

CREATE TABLE m_bullet (
    weapon_id INTEGER NOT NULL PRIMARY KEY,
    name      TEXT,
    max_count INTEGER NOT NULL,  -- -1 = unlimited
    exp       INTEGER NOT NULL,
    unit      TEXT,
    ad_count  INTEGER NOT NULL
) STRICT;

CREATE TABLE m_weapon_broke_probability (
    weapon_id              INTEGER NOT NULL,
    use_count              INTEGER NOT NULL,
    broke_probability      INTEGER NOT NULL,  -- percent per hit below this use count
    broked_after_weapon_id INTEGER NOT NULL,
    PRIMARY KEY (weapon_id, use_count)
) STRICT;

CREATE TABLE m_synthesis (
    recipe_id          INTEGER NOT NULL PRIMARY KEY,
    display_order      INTEGER NOT NULL,
    type_1             INTEGER NOT NULL,  -- 1 a weapon, 2 a stock of m_bullet
    id_1               INTEGER NOT NULL,
    count_1            INTEGER NOT NULL,
    type_2             INTEGER NOT NULL,
    id_2               INTEGER NOT NULL,
    count_2            INTEGER NOT NULL,
    true_create_type   INTEGER NOT NULL,  -- 1 a weapon, 2 a stock, 3 experience for the weapon of the id
    true_create_id     INTEGER NOT NULL,
    false_create_type  INTEGER NOT NULL,  -- 1 a weapon, 2 a stock, 3 experience for the main material, 4 nothing
    false_create_id    INTEGER NOT NULL,
    recipe_bonus_type  INTEGER NOT NULL,  -- 0 none, 1 a weapon, 2 a stock
    recipe_bonus_id    INTEGER NOT NULL,
    recipe_bonus_count INTEGER NOT NULL,
    info               TEXT
) STRICT;

CREATE TABLE m_ad_get_item (
    user_lv   INTEGER NOT NULL,
    weapon_id INTEGER NOT NULL,
    count     INTEGER NOT NULL,
    PRIMARY KEY (user_lv, weapon_id)
) STRICT;

CREATE TABLE m_login_bonus (
    weapon_id               INTEGER NOT NULL,
    login_after_day         INTEGER NOT NULL,  -- 1 to 4
    login_bonus_probability INTEGER NOT NULL,  -- weight in the day's draw
    login_bonus_base_count  INTEGER NOT NULL,
    PRIMARY KEY (login_after_day, weapon_id)
) STRICT;

-- ---- stories, texts, credits, parade, resource paths ---------------------------------------------------

CREATE TABLE m_story (
    story_id    INTEGER NOT NULL PRIMARY KEY,
    area_id     INTEGER NOT NULL,
    stage_id    INTEGER NOT NULL,
    story_type  INTEGER NOT NULL CHECK (story_type IN (1, 2)),  -- 1 before the stage, 2 after it
    name        TEXT,
    bgm_index   INTEGER NOT NULL,  -- negative for none
    sprite_path TEXT               -- Sprites/S11/<sprite_path>
) STRICT;

CREATE TABLE m_story_detail (
    story_id       INTEGER NOT NULL,
    sequence_no    INTEGER NOT NULL,
    story_text     TEXT,
    display_type   INTEGER NOT NULL CHECK (display_type IN (1, 2, 3)),  -- text, image, text and image
    image_path     TEXT,              -- Sprites/S6/<image_path>
    se_path        TEXT,              -- Sounds/SE/<se_path>
    effect_type    INTEGER NOT NULL,
    auto_next_time REAL,              -- ms; 0 for none
    PRIMARY KEY (story_id, sequence_no)
) STRICT;

CREATE TABLE m_serif (
    serif_id       INTEGER NOT NULL PRIMARY KEY,
    font_size      INTEGER NOT NULL,
    serif_list     TEXT,  -- speeches joined by ',', the lines of a speech by '.'
    loop_flag      INTEGER NOT NULL CHECK (loop_flag IN (0, 1)),
    stop_game_flag INTEGER NOT NULL CHECK (stop_game_flag IN (0, 1))
) STRICT;

CREATE TABLE m_boss_7_serif (
    serif_index   INTEGER NOT NULL,  -- the line's position
    circling_rank INTEGER NOT NULL,  -- the lowest circling rank from which the line applies
    serif         TEXT,
    PRIMARY KEY (serif_index, circling_rank)
) STRICT;

CREATE TABLE m_credit_type (
    type         INTEGER NOT NULL PRIMARY KEY,
    type_name    TEXT,
    display_type INTEGER NOT NULL CHECK (display_type IN (1, 2))  -- 1 one by one, 2 one crossing line
) STRICT;

CREATE TABLE m_credit_name (
    type         INTEGER NOT NULL,
    sequance_no  INTEGER NOT NULL,
    credit_name  TEXT,
    display_time INTEGER NOT NULL,  -- ms
    PRIMARY KEY (type, sequance_no)
) STRICT;

CREATE TABLE m_scroll_enemy (
    id          INTEGER NOT NULL PRIMARY KEY,
    image_id    INTEGER NOT NULL,  -- Sprites/S5/Enemys/Enemy_<image_id>/default
    color_r     INTEGER NOT NULL,
    color_g     INTEGER NOT NULL,
    color_b     INTEGER NOT NULL,
    front_space REAL
) STRICT;

CREATE TABLE m_resources_path (
    type INTEGER NOT NULL,  -- 1 Enemy, 2 Gimmcik, 3 Parts, 4 Item, 5 Bgm, 6 GameSe, 7 EndRoll
    id   INTEGER NOT NULL,
    path TEXT,
    PRIMARY KEY (type, id)
) STRICT;
