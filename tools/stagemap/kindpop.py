#!/usr/bin/env python3
"""Writes the enemy pops of the kinds beyond the plain zombies (m_pop_enemy) into
assets/masterdata/63_pop_enemy_kinds.sql: a few of them among the fixed pops of areas 1 and 2, the fixed
pops of area 3's numbered stages, the timed pops (pop_probability below 100) of areas 2 and 3, and the
section-0 pool rows the nests, spawners and fallen followers create by key.

Run by hand after changing a stage map or the tables below (python3 tools/stagemap/kindpop.py); the output
is committed and the build only reads the .sql files; `--out DIR` writes into DIR instead (a test compares a
fresh run with the committed files). Areas 1 and 2's plain waves are enemypop.py's; the
sequence numbers here start at 50 (fixed) and 100 (timed) so the two never meet.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import enemypop  # noqa: E402
import stagemap  # noqa: E402

MD = enemypop.MD

# enemy id -> (image set, colour): the plain waves' kinds and these
KINDS = {
    **enemypop.KINDS,
    4: ("4", (170, 200, 150)),     # ひっかきゾンビ: strikes and backs off
    5: ("5", (150, 190, 130)),     # 体当たりゾンビ: tackles
    6: ("6", (165, 185, 125)),     # 地中ゾンビ: under the floor
    7: ("7", (150, 200, 165)),     # 投げゾンビ: throws stones
    8: ("8", (140, 200, 150)),     # ポンプゾンビ: blasts water
    9: ("9", (150, 180, 120)),     # マシンガンゾンビ: runs the spawner's route
    10: ("10", (200, 150, 160)),   # ゾンビの巣: brings out zombies
    11: ("11", (170, 190, 170)),   # 立ちつくすゾンビ: only stands
    12: ("12", (180, 205, 120)),   # ふらふらゾンビ: leaves fruit
    14: ("14", (160, 205, 140)),   # 買い物客ゾンビ
}

# (area, stage) -> section -> the kinds placed in it (at the slots after the plain waves' own).
EXTRAS = {
    (1, 2): {3: [11]},  # area 1 is balanced for a scripted player with the starting weapons: only a harmless one
    (2, 1): {3: [6]},
    (2, 3): {2: [12], 3: [4], 4: [10]},
    (2, 4): {2: [8], 3: [5], 4: [7]},
}
EXTRA_SLOTS = [(0.6, 0.65), (0.3, 0.45)]

# Area 3's first three stages: per section the fixed pops, bottom to top (the spawners are gimmicks). Each
# stage shows its own kinds in its first two sections, where a newcomer meets them.
AREA3 = {
    1: [[14, 8], [5, 14], [14, 2, 14], [7, 14, 2], [7, 14, 14, 2]],
    2: [[12, 14], [10, 6], [14, 2, 14], [14, 2, 14], [4, 11, 14, 14]],
    3: [[7, 4], [11, 14, 2], [14, 2, 14], [5, 14, 8], [14, 10, 2, 14]],
    # The burning backyard: the shoppers trapped by the fires, a thrower and a pump behind them.
    4: [[14, 14], [14, 2, 14], [7, 14, 2], [14, 8, 14], [5, 14, 2, 14]],
}

# (area, stage) -> the timed rows of every section: (enemy, probability %).
# (2-2 is left as it is: a scripted player walks it to its goal with the starting slingshot.)
TIMED = {(2, s): [(13, 30), (2, 15)] for s in (1, 3, 4)}
TIMED.update({(3, s): [(14, 20), (4, 10)] for s in (1, 2, 3, 4)})
TIMED_SLOTS = [(0.5, 0.85), (0.2, 0.75), (0.8, 0.9)]

# Section-0 pool: 0 what a nest brings out, 1 what a fallen follower and the doors create, 2 the spawners'
# soldier.
POOL = {(2, 3): {0: 13}, (3, 1): {1: 14, 2: 9}, (3, 2): {0: 14, 1: 14, 2: 9}, (3, 3): {0: 14, 1: 14, 2: 9}}


# Kinds of area 3 whose survivors follow the player: left alive two sections below, they come again as copies.
PENALTY = {2}


def row(area, stage, sid, seq, enemy, x, y, probability=100, penalty=False):
    image, (r, g, b) = KINDS[enemy]
    return (f"({area}, {stage}, {sid}, 1, 1, {seq}, {enemy}, {stagemap.fmt(x)}, {stagemap.fmt(y)}, 1.0, "
            f"{r}, {g}, {b}, '{image}', 1, {probability}, 0, {int(penalty)})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=MD, metavar="DIR",
                        help="the folder to write into (default: the committed one)")
    out = parser.parse_args().out
    maps = {}
    for name in ("area1.txt", "area2.txt", "area3.txt", "area3_stages.txt"):
        path = os.path.join(stagemap.MAPS, name)
        if os.path.exists(path):
            for s in stagemap.parse(path):
                maps[(s["area"], s["stage"])] = s["sections"]

    def section_of(area, stage, sid):
        drawn = maps.get((area, stage))
        return drawn[sid - 1] if drawn and sid <= len(drawn) else None

    lines = ["-- A few of the kinds among the plain waves of areas 1 and 2."]
    for (area, stage), sections in EXTRAS.items():
        for sid, kinds in sections.items():
            for seq, (enemy, (sx, sy)) in enumerate(zip(kinds, EXTRA_SLOTS), 50):
                x, y = enemypop.place(section_of(area, stage, sid), sx, sy)
                lines.append(row(area, stage, sid, seq, enemy, x, y) + ",")
    lines.append("-- Area 3's car park, food hall, food court and burning backyard.")
    for stage, waves in AREA3.items():
        for sid, kinds in enumerate(waves, 1):
            slots = enemypop.SLOTS_FIRST if sid == 1 else enemypop.SLOTS
            for seq, (enemy, (sx, sy)) in enumerate(zip(kinds, slots), 1):
                x, y = enemypop.place(section_of(3, stage, sid), sx, sy)
                lines.append(row(3, stage, sid, seq, enemy, x, y, penalty=enemy in PENALTY) + ",")
    lines.append("-- Timed pops: each tick of a section's pop timer rolls for one of its rows.")
    for (area, stage), rows in TIMED.items():
        for sid in range(2, enemypop.sections_of(area, stage) + 1):
            for seq, ((enemy, p), (sx, sy)) in enumerate(zip(rows, TIMED_SLOTS), 100):
                x, y = enemypop.place(section_of(area, stage, sid), sx, sy)
                lines.append(row(area, stage, sid, seq, enemy, x, y, p) + ",")
    lines.append("-- Section-0 pool rows created by key.")
    for (area, stage), keys in POOL.items():
        for seq, enemy in keys.items():
            lines.append(row(area, stage, 0, seq, enemy, 0.5, 0.5) + ",")
    lines[-1] = lines[-1].rstrip(",") + ";"
    with open(os.path.join(out, "63_pop_enemy_kinds.sql"), "w", encoding="utf-8") as f:
        f.write("-- Written by tools/stagemap/kindpop.py: change the script and run it again.\n"
                "-- The pops of the enemy kinds, area 3's first stages, the timed pops and the pools they create by key.\n"
                "INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,\n"
                "    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,\n"
                "    boss_flag, penalty_pop_flag) VALUES\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
