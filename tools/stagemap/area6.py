#!/usr/bin/env python3
"""Writes the numbered stages of area 6, the space centre, into assets/masterdata/64_area6_stages.sql: their
enemy pops (fixed waves, timed rows, the section-0 pool), gimmicks, followers, items and texts. Their walls
and parts are stagemap.py's (stagemaps/area6.txt).

Run by hand after changing the map or the tables below (python3 tools/stagemap/area6.py); the output is
committed and the build only reads the .sql files; `--out DIR` writes into DIR instead (a test compares a
fresh run with the committed files).
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import enemypop  # noqa: E402
import stagemap  # noqa: E402

AREA = 6

# enemy id -> (image set, colour, scale): the centre's kinds wear their own colours over the shared sets.
KINDS = {
    1: ("1", (150, 200, 120), 1.0),     # ゾンビ
    2: ("2", (220, 200, 140), 1.0),     # 足の速いゾンビ
    7: ("7", (150, 200, 165), 1.0),     # 投げゾンビ
    11: ("11", (170, 190, 170), 1.0),   # 立ちつくすゾンビ
    17: ("1", (235, 235, 245), 1.0),    # 宇宙飛行士ゾンビ: a white suit
    20: ("4", (230, 150, 110), 1.0),    # 体育会系ゾンビ: the centre's training staff
    31: ("5", (130, 150, 110), 1.0),    # 突撃ゾンビー兵
    32: ("7", (120, 140, 100), 1.0),    # 投てきゾンビー兵
    39: ("9", (110, 125, 95), 1.0),     # ゾンビー砲兵: stands and fires
    40: ("1", (185, 225, 165), 0.7),    # ちびゾンビ
}

# stage -> per section the fixed pops, bottom to top. The first two sections of each stage bring in the
# kinds met here for the first time.
WAVES = {
    1: [[17, 40], [20, 40], [40, 17], [17, 20, 40], [20, 40, 40]],
    2: [[17, 32], [40, 17], [20, 40], [32, 39, 40], [20, 17, 40]],
    3: [[31, 17], [40, 40, 31], [32, 40], [31, 17, 40], [17, 31, 20]],
    4: [[31, 40], [20, 40], [32, 40, 17], [20, 39, 40], [31, 17, 32]],
}
# Timed rows of sections 2 on: (enemy, probability %).
TIMED = [(40, 20)]
TIMED_SLOTS = [(0.5, 0.85), (0.2, 0.75)]

# Survivors of these kinds follow the player two sections up as copies.
PENALTY = {31}

# Section-0 pool: 1 what doors and a fallen follower create, 901 the follower's own fallen figure.
POOL = {1: 17, 901: 17}

# The followers: (stage, section, x, y, m_zadova sequence_no, speech).
FOLLOWERS = [
    (1, 2, 0.8, 0.45, 1, "警備室のモニターに.ゾンビーがうつってる…,来てくれたのか！.正門の外まで案内しよう"),
    (2, 3, 0.2, 0.5, 2, "こちら管制室….だれか応答してくれ,通信は後回しだ！.いっしょに行こう"),
    (3, 4, 0.8, 0.4, 3, "実験はまだ途中なのに….白衣が汚れちゃう,助手にしてください！.ついていきます"),
    (4, 1, 0.2, 0.6, 4, "エレベーターが止まった….出してくれ〜！,ふう、助かった！.発射台は上だ"),
    (4, 3, 0.8, 0.5, 5, "ロケット…かっこいいなあ.でもゾンビーがこわい,きみもロケットを見に来たの？.いっしょに行く！"),
]

# The gimmicks: (stage, section, sequence, kind, min x, min y, max x, max y, keys, canvas pattern).
# Kinds: 12 locker, 14 dark room, 18 fire, 20 locked door, 32 time-stop line, 26 goal,
# 36 Tesla coil, 38 sign, 41 light switch, 43 key, 45 key line, 5 spoken line.
GIMMICKS = [
    # 宇宙センター正門 6-1: the gate's sign, a word on entering, a sparking coil across the forecourt.
    (1, 1, 1, 38, 0.8, 0.02, 0.8, 0.02, "4/601", 1),
    (1, 1, 2, 5, 0.0, 0.3, 1.0, 0.34, "4/602", 1),
    (1, 3, 1, 36, 0.3333, 0.25, 0.6667, 0.3, "6/2,8/900", 1),
    # 管制室 6-2: the control room's key below its locked door; the hall above lies dark until its switch.
    (2, 1, 1, 43, 0.2, 0.62, 0.2, 0.62, "4/603", 1),
    (2, 1, 2, 38, 0.8, 0.02, 0.8, 0.02, "4/604", 1),
    (2, 1, 3, 20, 0.2, 0.95, 0.8, 1.0, "21/1", 1),
    (2, 2, 1, 41, 0.5, 0.4, 0.5, 0.4, "1/1,15/0,5/111", 1),
    (2, 3, 1, 14, 0.0, 0.0, 1.0, 1.0, "1/1,15/1,5/131", 3),
    # 研究棟 6-3: a locker in the laboratory, a fire in the corridor above it, a coil over the last hall.
    (3, 1, 1, 38, 0.8, 0.02, 0.8, 0.02, "4/605", 1),
    (3, 2, 1, 12, 0.07, 0.46, 0.07, 0.46, "5/101,5/102,13/1,21/2", 1),
    (3, 3, 1, 18, 0.3333, 0.7, 0.6667, 0.75, None, 1),
    (3, 4, 1, 36, 0.3, 0.45, 0.7, 0.49, "6/2,8/900", 1),
    # 発射台 6-4: two coils on the gantry, the gantry's key and the key line before the launch deck.
    (4, 1, 1, 38, 0.8, 0.02, 0.8, 0.02, "4/606", 1),
    (4, 2, 1, 36, 0.3, 0.3, 0.7, 0.34, "6/2,8/900", 1),
    (4, 3, 1, 43, 0.5, 0.35, 0.5, 0.35, "4/607", 1),
    (4, 4, 1, 36, 0.2, 0.55, 0.8, 0.6, "6/2,8/900", 1),
    (4, 4, 2, 45, 0.4, 0.95, 0.6, 1.0, "20/1,4/608", 1),
]
# Every stage's goal at the top of its last section and the time-stop line just below it.
GOAL = [(5, 901, 32, 0.0, 0.78, 1.0, 0.8, "9/1", 1), (5, 902, 26, 0.3333, 0.86, 0.6667, 0.9, "5/121", 1)]

# Items lying in the stages and in the locker's pool: (stage, section, id, x, y).
ITEMS = [(1, 3, "5", 0.5, 0.5), (2, 4, "6", 0.5, 0.45), (3, 0, "6", 0.0, 0.0), (3, 3, "12", 0.5, 0.35),
         (4, 2, "5", 0.2, 0.4), (4, 4, "6", 0.5, 0.4)]

TEXTS = [
    (601, 24, "宇宙センター"), (602, 30, "ここが宇宙センター….ゾンビーの親玉はどこだ？", 1),
    (603, 30, "管制室のカギを手に入れた！", 1), (604, 26, "管制室"), (605, 26, "研究棟"), (606, 26, "発射台"),
    (607, 30, "発射台のカギを手に入れた！", 1), (608, 30, "発射デッキはカギがかかっている…", 1),
]


def pop(stage, sid, seq, enemy, x, y, probability=100):
    image, (r, g, b), scale = KINDS[enemy]
    return (f"({AREA}, {stage}, {sid}, 1, 1, {seq}, {enemy}, {stagemap.fmt(x)}, {stagemap.fmt(y)}, "
            f"{stagemap.fmt(scale)}, {r}, {g}, {b}, '{image}', 1, {probability}, 0, {int(enemy in PENALTY)})")


def values(rows):
    return ",\n".join(rows) + ";\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=enemypop.MD, metavar="DIR",
                        help="the folder to write into (default: the committed one)")
    out = parser.parse_args().out
    maps = {s["stage"]: s["sections"] for s in stagemap.parse(os.path.join(stagemap.MAPS, "area6.txt"))}

    pops = []
    for stage, waves in WAVES.items():
        for sid, kinds in enumerate(waves, 1):
            slots = enemypop.SLOTS_FIRST if sid == 1 else enemypop.SLOTS
            for seq, (enemy, (sx, sy)) in enumerate(zip(kinds, slots), 1):
                pops.append(pop(stage, sid, seq, enemy, *enemypop.place(maps[stage][sid - 1], sx, sy)))
        for sid in range(2, enemypop.sections_of(AREA, stage) + 1):
            for seq, ((enemy, p), (sx, sy)) in enumerate(zip(TIMED, TIMED_SLOTS), 100):
                pops.append(pop(stage, sid, seq, enemy, *enemypop.place(maps[stage][sid - 1], sx, sy), p))
        for seq, enemy in POOL.items():
            pops.append(pop(stage, 0, seq, enemy, 0.5, 0.5))

    gimmicks = []
    for stage, sid, seq, kind, x0, y0, x1, y1, keys, pattern in GIMMICKS:
        gimmicks.append(gimmick(stage, sid, seq, kind, x0, y0, x1, y1, keys, pattern))
    for stage in WAVES:
        for sid, seq, kind, x0, y0, x1, y1, keys, pattern in GOAL:
            gimmicks.append(gimmick(stage, sid, seq, kind, x0, y0, x1, y1, keys, pattern))
    for n, (stage, sid, x, y, zadova, _speech) in enumerate(FOLLOWERS, 1):
        gimmicks.append(gimmick(stage, sid, 900 + n, 2, x, y, x, y, f"3/901,4/{610 + n},16/{zadova}", 2))

    items, counted = [], {}
    for stage, sid, item, x, y in ITEMS:
        n = counted[(stage, sid)] = counted.get((stage, sid), 0) + 1
        items.append(f"({AREA}, {stage}, {sid}, 1, 1, {n}, '{item}', 0, 1, {stagemap.fmt(x)}, {stagemap.fmt(y)}, 0, '100')")

    texts = [f"({t[0]}, {t[1]}, '{t[2]}', 0, {t[3] if len(t) > 3 else 0})" for t in TEXTS]
    texts += [f"({610 + n}, 22, '{f[5]}', 1, 0)" for n, f in enumerate(FOLLOWERS, 1)]

    with open(os.path.join(out, "64_area6_stages.sql"), "w", encoding="utf-8") as f:
        f.write("-- Written by tools/stagemap/area6.py: change the script and run it again.\n"
                "-- The numbered stages of area 6, the space centre: enemy pops, gimmicks, followers, items, texts.\n")
        f.write("INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,\n"
                "    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,\n"
                "    boss_flag, penalty_pop_flag) VALUES\n" + values(pops) + "\n")
        f.write("INSERT INTO m_gimmick (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, gimmick_id, "
                "prefub_index,\n    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, "
                "target_pattern_and_id_list,\n    canvas_pattern, shadow_flag) VALUES\n" + values(gimmicks) + "\n")
        f.write("INSERT INTO m_pop_item (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, pop_item_id, "
                "mask_flag,\n    display_text_flag, pop_position_x, pop_position_y, effect_flag, probability) VALUES\n"
                + values(items) + "\n")
        f.write("INSERT INTO m_serif (serif_id, font_size, serif_list, loop_flag, stop_game_flag) VALUES\n"
                + values(texts))


def gimmick(stage, sid, seq, kind, x0, y0, x1, y1, keys, pattern):
    k = "NULL" if keys is None else f"'{keys}'"
    return (f"({AREA}, {stage}, {sid}, 1, 1, {seq}, {kind}, {kind}, {stagemap.fmt(x0)}, {stagemap.fmt(y0)}, "
            f"{stagemap.fmt(x1)}, {stagemap.fmt(y1)}, {k}, {pattern}, 0)")


if __name__ == "__main__":
    main()
