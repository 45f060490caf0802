#!/usr/bin/env python3
"""Writes the repetitive master-data tables as readable SQL into assets/masterdata/:

  11_stage.sql        m_stage   (areas 1-7: stages 1-4 and the boss stage 0; the bonus area 8, stage 1)
  12_scene.sql        m_scene   (a pattern-1 row for every section of every stage)
  13_pop_enemy_pool.sql  m_pop_enemy section-0 pool rows (models of the cycle's extra enemies and the
                         bonus stage's fillers)
  21_lv.sql           m_lv      (levels 1 to 99)

Run by hand after changing the tables below (python3 tools/mdbuild/generate_content.py); the output is
committed, the build itself only reads the .sql files. `--out DIR` writes into DIR instead (a test compares a
fresh run with the committed files).
"""
import argparse
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "masterdata")
HEADER = "-- Written by tools/mdbuild/generate_content.py: change the script and run it again.\n"

# ConstValue.BgmIndex
BGM_GAME, BGM_KING_ZOMBIE_CASTLE, BGM_MOMOTARO = 1, 8, 15

# area: (music, basic enemy id, its image set, tint)
AREAS = {
    1: (BGM_GAME, 1, "1", (255, 255, 255)),
    2: (BGM_GAME, 13, "13", (230, 240, 255)),
    3: (BGM_GAME, 14, "14", (255, 240, 220)),
    4: (BGM_GAME, 15, "15", (235, 255, 215)),
    5: (BGM_GAME, 16, "16", (220, 255, 225)),
    6: (BGM_GAME, 17, "1", (235, 235, 245)),  # the astronauts wear their white suits over the plain set
    7: (BGM_KING_ZOMBIE_CASTLE, 18, "18", (255, 215, 215)),
    8: (BGM_MOMOTARO, 19, "19", (255, 220, 235)),
}

# Clear bonuses per area: (first, second, third, always), each (type, id, value);
# type 1 a weapon, 2 a bullet or consumable stock. The last numbered stage gives a weapon for 3 stars.
BONUS = {
    1: ((2, 1, 10), (2, 32, 1), (2, 32, 2), (2, 1, 20), (1, 6, 1)),
    2: ((2, 1, 20), (2, 12, 20), (2, 32, 3), (2, 1, 30), (1, 12, 1)),
    3: ((2, 32, 1), (2, 27, 2), (2, 14, 20), (2, 1, 30), (1, 14, 1)),
    4: ((2, 12, 20), (2, 28, 2), (2, 33, 2), (2, 1, 40), (1, 8, 1)),
    5: ((2, 14, 20), (2, 30, 1), (2, 34, 1), (2, 1, 50), (1, 21, 1)),
    6: ((2, 16, 50), (2, 31, 1), (2, 35, 1), (2, 1, 60), (1, 16, 1)),
    7: ((2, 16, 100), (2, 37, 1), (2, 39, 1), (2, 1, 80), (1, 29, 1)),
    8: ((2, 32, 3), (2, 36, 1), (2, 39, 1), (2, 1, 100), None),
}

# (area, stage): name, background, sections, scroll type, tutorial, start text, floors, patterns
STAGES = [
    (1, 1, "住宅街", "bg_1_1", 5, 1, 0, "ゾンビをたおしながら\n上へ進もう！", 1, 1),
    (1, 2, "商店街", "bg_1_2", 5, 1, 1, None, 1, 1),
    (1, 3, "駅前通り", "bg_1_3", 5, 1, 2, "逃げおくれた人がいる！\n助けて連れていこう", 1, 1),
    (1, 4, "町はずれの公園", "bg_1_4", 5, 1, 3, None, 1, 1),
    (1, 0, "ウォーキングテッド", "bg_1_0", 1, 1, -1, "ボスがあらわれた！", 1, 1),
    (2, 1, "校門", "bg_2_1", 5, 1, 6, "ゾンビー学園に\n潜入せよ！", 1, 1),
    (2, 2, "校舎一階", "bg_2_2", 5, 1, -1, None, 1, 1),
    (2, 3, "体育館", "bg_2_3", 7, 1, -1, None, 1, 1),
    (2, 4, "屋上への階段", "bg_2_4", 5, 1, -1, None, 1, 1),
    (2, 0, "校長ゾンビー", "bg_2_0", 1, 1, -1, "ボスがあらわれた！", 2, 1),
    (3, 1, "駐車場", "bg_3_1", 5, 1, -1, "ショッピングモールも\nゾンビだらけだ！", 1, 1),
    (3, 2, "食品売り場", "bg_3_2", 5, 1, -1, None, 1, 1),
    (3, 3, "フードコート", "bg_3_3", 5, 1, -1, None, 1, 1),
    (3, 4, "燃えるバックヤード", "bg_3_4", 5, 1, 7, "火事だ！\n消火器で火を消して進もう", 2, 1),
    (3, 0, "スライムゾンビー", "bg_3_0", 1, 1, -1, "ボスがあらわれた！", 1, 1),
    (4, 1, "軽トラの追跡", "bg_4_1", 5, 3, 8, "軽トラが追ってくる！\nとにかく逃げろ！", 1, 1),
    (4, 2, "ビニールハウス", "bg_4_2", 5, 1, -1, None, 1, 1),
    (4, 3, "古い納屋", "bg_4_3", 5, 1, -1, None, 1, 1),
    (4, 4, "ひまわり畑", "bg_4_4", 5, 1, -1, None, 1, 1),
    (4, 0, "クイーンゾンビー", "bg_4_0", 1, 1, -1, "ボスがあらわれた！", 1, 1),
    (5, 1, "温室の入口", "bg_5_1", 5, 1, -1, "熱帯植物園に到着！\n蒸し暑い…", 1, 1),
    (5, 2, "ジャングルの小道", "bg_5_2", 5, 1, -1, None, 1, 1),
    (5, 3, "底なし沼", "bg_5_3", 5, 1, -1, "沼にはまると\n動きがおそくなるぞ", 1, 1),
    (5, 4, "大温室", "bg_5_4", 5, 1, -1, None, 1, 1),
    (5, 0, "ドリアン大王", "bg_5_0", 1, 1, -1, "ボスがあらわれた！", 1, 1),
    (6, 1, "宇宙センター正門", "bg_6_1", 5, 1, -1, "宇宙センターに\nゾンビーの親玉がいるらしい", 1, 1),
    (6, 2, "管制室", "bg_6_2", 5, 1, -1, None, 1, 1),
    (6, 3, "研究棟", "bg_6_3", 5, 1, -1, None, 1, 1),
    (6, 4, "発射台", "bg_6_4", 5, 1, -1, None, 1, 1),
    (6, 0, "スペースゾンビーJr", "bg_6_0", 1, 1, -1, "ボスがあらわれた！", 1, 1),
    (7, 1, "ゾンビー城 城門", "bg_7_1", 5, 1, -1, "ついにゾンビー城だ！\n気を引きしめて進もう", 1, 1),
    (7, 2, "大広間", "bg_7_2", 5, 1, -1, None, 1, 1),
    (7, 3, "地下迷宮", "bg_7_3", 5, 1, -1, "道は入るたびに\n変わるらしい…", 1, 2),
    (7, 4, "王の回廊", "bg_7_4", 5, 1, -1, None, 1, 1),
    (7, 0, "スペースゾンビー", "bg_7_0", 1, 1, -1, "最後の戦いだ！", 1, 1),
    (8, 1, "おにヶ島", "bg_8_1", 10, 1, -1, "おにゾンビを\nたおしまくれ！", 1, 1),
]

# Extra rows of the second layout of area 7 stage 3: (scene, enemy pop interval, max enemies, max pops).
PATTERN_2 = {(7, 3): [(2, 2500, 10, 14), (4, 2500, 10, 14)]}


def sql_text(v):
    if v is None:
        return "NULL"
    return "'" + v.replace("'", "''") + "'"


def write(out, name, text):
    with open(os.path.join(out, name), "w", encoding="utf-8") as f:
        f.write(text)


def stage_rows():
    cols = ("area_id, stage_id, stage_name, image_name, start_position_x, start_position_y, darkness_pattern, "
            "chara_scale, scroll_type,\n    clear_bonus_type_first, clear_bonus_id_first, clear_bonus_value_first, "
            "clear_bonus_type_second, clear_bonus_id_second, clear_bonus_value_second,\n    "
            "clear_bonus_type_third, clear_bonus_id_third, clear_bonus_value_third, "
            "clear_bonus_type_always, clear_bonus_id_always, clear_bonus_value_always,\n    "
            "evaluation_time, evaluation_kill_count, evaluation_rescue_count, evaluation_damage, "
            "consumption_stamina_per_min, pattern_count, shadow_flag, use_floor,\n    "
            "score_per_time_count, start_info, display_tutorial")
    lines = []
    for (area, stage, name, image, _sections, scroll, tutorial, info, floors, patterns) in STAGES:
        first, second, third, always, last = BONUS[area]
        if stage in (0, 4) and last:
            third = last  # the boss stage is graded with the row of stage 4
        kills = 8 + area * 2 + (stage if stage > 0 else 4)
        # Score per time tick left: about 250 ticks are left on a good run, so a first clear of area 1 (with
        # its new records) is worth about one level and later areas pay more.
        score_per_tick = 1 + area
        boss = stage == 0
        lines.append(
            "-- {} {}-{}\n({}, {}, {}, {}, 0.5, 0.15, 0, 1.0, {},\n {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},\n"
            " {}, {}, 100, 30.0, {}.0, {}, 0, {}, {}, {}, {})".format(
                name, area, stage, area, stage, sql_text(name), sql_text(image), scroll,
                *first, *second, *third, *always,
                150, kills, 10 + area, patterns, floors, score_per_tick,
                sql_text(info), tutorial))
    return (HEADER + "-- The stages: normal areas 1 to 7 with the numbered stages 1 to 4 and the boss stage 0, and the\n"
            "-- bonus area 8 (no m_area row) with its one stage. A boss stage is graded with the row of stage 4.\n"
            "INSERT INTO m_stage (" + cols + ") VALUES\n" + ",\n".join(lines) + ";\n")


def scene_rows():
    lines = []
    for (area, stage, name, _image, sections, *_rest) in STAGES:
        music = AREAS[area][0]
        boss = stage == 0
        lines.append("-- {} {}-{}".format(name, area, stage))
        for scene in range(1, sections + 1):
            interval = 6000 if boss else 5000 - 300 * min(area, 7)
            max_enemy = 4 if boss else 6 + area // 2
            max_pop = 3 if boss else 5 + area
            lines.append("({}, {}, {}, 1, {}, {}, {}, {}),".format(area, stage, scene, music, interval, max_enemy, max_pop))
        for (scene, interval, max_enemy, max_pop) in PATTERN_2.get((area, stage), []):
            lines.append("({}, {}, {}, 2, {}, {}, {}, {}),".format(area, stage, scene, music, interval, max_enemy, max_pop))
    body = "\n".join(lines).rstrip(",") + ";\n"
    return (HEADER + "-- The screen sections of every stage: one pattern-1 row per section (and the rows of further\n"
            "-- layout patterns), with the section's enemy pop timer (ms) and limits.\n"
            "INSERT INTO m_scene (area_id, stage_id, scene_id, pattern_id, bgm_index, enemy_pop_interval, max_enemy, "
            "max_pop) VALUES\n" + body)


def pool_rows():
    lines = []
    for (area, stage, name, *_rest) in STAGES:
        if stage == 0:
            continue
        _music, enemy, image, (r, g, b) = AREAS[area]
        keys = [999] + ([1] if area == 8 else [])
        for seq in keys:
            lines.append("({}, {}, 0, 1, 1, {}, {}, 0.5, 0.5, 1.0, {}, {}, {}, '{}', 1, 100, 0, 0),  -- {}".format(
                area, stage, seq, enemy, r, g, b, image, name))
    body = "\n".join(lines)
    # The last row ends the statement.
    last = body.rfind("),")
    body = body[:last] + ");" + body[last + 2:] + "\n"
    return (HEADER + "-- Section 0 pool rows of m_pop_enemy: sequence_no 999 is the model of the extra enemies of the\n"
            "-- cycles after the first; in the bonus stage sequence_no 1 is the model of its filler enemies.\n"
            "INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,\n"
            "    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,\n"
            "    boss_flag, penalty_pop_flag) VALUES\n" + body)


def lv_rows():
    lines = []
    for lv in range(1, 100):
        exp = 0 if lv == 99 else 500 + 100 * (lv - 1)
        hp = 100 + 4 * (lv - 1)
        speed = 250 + (lv - 1)
        stamina = 300 + 2 * (lv - 1)
        combo = 3000 + 10 * (lv - 1)
        auto_target = 900 - 5 * (lv - 1)
        login = 1.0 + 0.02 * (lv - 1)
        lines.append("({}, {}, {}, {}, {}, {}, {}, {:.2f})".format(lv, exp, hp, speed, stamina, combo, auto_target, login))
    return (HEADER + "-- Player levels 1 to 99: experience to the next level (0 on the last), base hit points, speed and\n"
            "-- stamina, combo window and automatic-attack aim time (ms), login-bonus factor.\n"
            "INSERT INTO m_lv (lv, lv_up_exp, hp, spped, stamina, combo_time, auto_target_time, "
            "login_bonus_magnification) VALUES\n" + ",\n".join(lines) + ";\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=OUT, metavar="DIR",
                        help="the folder to write into (default: the committed one)")
    out = parser.parse_args().out
    write(out, "11_stage.sql", stage_rows())
    write(out, "12_scene.sql", scene_rows())
    write(out, "13_pop_enemy_pool.sql", pool_rows())
    write(out, "21_lv.sql", lv_rows())


if __name__ == "__main__":
    main()
