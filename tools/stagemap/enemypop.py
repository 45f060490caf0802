#!/usr/bin/env python3
"""Writes the fixed enemy pops (m_pop_enemy) of the numbered stages of areas 1, 2 and 5, and their section-0
pool rows, into assets/masterdata/61_pop_enemy_area<N>.sql.

Run by hand after changing a stage map or the tables below (python3 tools/stagemap/enemypop.py); the output
is committed and the build only reads the .sql files. `--out DIR` writes into DIR instead (a test compares a
fresh run with the committed files); the sections are still counted from the committed m_scene.

Each section gets the enemies of its stage's line in WAVES, at the heights of SLOTS, each in the free map
cell (a '.' with a free cell above and below it) nearest to the slot's column; a stage without a map
(its area's map not drawn yet) takes the slot's column as it is. Sections are counted from m_scene.
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import stagemap  # noqa: E402

MD = os.path.join(HERE, "..", "..", "assets", "masterdata")

# enemy id -> (image set, colour)
KINDS = {
    1: ("1", (150, 200, 120)),    # ゾンビ
    2: ("2", (220, 200, 140)),    # 足の速いゾンビ
    3: ("3", (210, 160, 190)),    # 太ったゾンビ
    13: ("13", (170, 200, 240)),  # 学生ゾンビ
    16: ("16", (215, 200, 150)),  # 探検家ゾンビ (the tropical garden)
    101: ("1", (150, 200, 120)),  # 町のゾンビ (area 1's kinds: 24_enemy_area1.sql)
    102: ("2", (220, 200, 140)),  # 町の足の速いゾンビ
    103: ("3", (210, 160, 190)),  # 町の太ったゾンビ
}
# (area, stage) -> per section the enemy ids, bottom to top; the last line repeats for further sections.
WAVES = {
    # Area 1 teaches the fight with the town's weaker kinds: a starting player with the slingshot's stones
    # and the wood stick clears it.
    (1, 1): [[101, 101], [101, 101], [101, 101], [101, 101, 101]],
    (1, 2): [[101], [101, 102], [102, 101], [101, 102, 101]],
    (1, 3): [[101, 102], [103, 101], [102, 101, 103], [101, 103, 102]],
    (1, 4): [[102, 101], [103, 102, 101], [101, 103, 102], [103, 102, 101]],
    (2, 1): [[13, 13], [13, 1, 13], [13, 13, 2], [13, 2, 13, 13]],
    (2, 2): [[1], [1], [1, 13], [1]],
    (2, 3): [[13, 13, 2], [3, 13, 2], [13, 3, 13], [2, 13, 3, 13]],
    (2, 4): [[13, 2, 3], [3, 13, 2, 13], [13, 3, 2, 13], [3, 13, 3, 2]],
    # The tropical garden: the explorers, with the school's kinds among them, for the companions to fight.
    (5, 1): [[16, 13], [16, 16], [13, 16, 16], [16, 2, 16]],
    (5, 2): [[16, 16], [16, 2, 16], [3, 16, 16], [16, 13, 16, 2]],
    (5, 3): [[16, 13, 16], [16, 3, 16], [2, 16, 16], [16, 3, 16, 16]],
    # The great greenhouse's first section is the monkey's and the bird's: nothing there takes their taps.
    (5, 4): [[], [3, 16, 16, 13], [16, 16, 2, 16], [16, 3, 16, 16]],
}
# (x, y) anchors of the n-th enemy of a section; section 1 keeps its enemies above the player's start.
SLOTS = [(0.5, 0.55), (0.25, 0.8), (0.75, 0.35), (0.4, 0.95)]
SLOTS_FIRST = [(0.5, 0.7), (0.3, 0.9), (0.7, 0.95), (0.5, 0.8)]
# Section-0 pool: sequence 1 is what a fallen follower (and doors, lockers) create by key.
POOL = {1: 1, 2: 13, 5: 16}
AREAS = (1, 2, 5)


def sections_of(area, stage):
    text = open(os.path.join(MD, "12_scene.sql"), encoding="utf-8").read()
    ids = {int(m.group(1)) for m in re.finditer(rf"^\({area}, {stage}, (\d+), 1,", text, re.M)}
    return len(ids)


def free(section, col, row):
    if section is None:
        return True
    rows = [r for r in (row - 1, row, row + 1) if 0 <= r < stagemap.ROWS]
    return all(section[r][col] == "." for r in rows)


def place(section, x, y):
    """The slot moved to the nearest free cell of its row (or the rows next to it)."""
    row = min(stagemap.ROWS - 1, max(0, int((1 - y) * stagemap.ROWS)))
    col = min(stagemap.COLS - 1, int(x * stagemap.COLS))
    for dr in (0, 1, -1, 2, -2):
        for dc in sorted(range(-stagemap.COLS, stagemap.COLS), key=abs):
            r, c = row + dr, col + dc
            if 0 <= r < stagemap.ROWS and 0 <= c < stagemap.COLS and free(section, c, r):
                return (c + 0.5) / stagemap.COLS, 1 - (r + 1) / stagemap.ROWS
    return x, y


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=MD, metavar="DIR",
                        help="the folder to write into (default: the committed one)")
    out = parser.parse_args().out
    maps = {}
    for area in AREAS:
        path = os.path.join(stagemap.MAPS, f"area{area}.txt")
        if os.path.exists(path):
            for s in stagemap.parse(path):
                maps[(s["area"], s["stage"])] = s["sections"]
    for area in AREAS:
        lines = []
        for stage in (1, 2, 3, 4):
            count = sections_of(area, stage)
            drawn = maps.get((area, stage))
            waves = WAVES[(area, stage)]
            for sid in range(1, count + 1):
                section = drawn[sid - 1] if drawn and sid <= len(drawn) else None
                kinds = waves[min(sid, len(waves)) - 1]
                slots = SLOTS_FIRST if sid == 1 else SLOTS
                for seq, (enemy, (sx, sy)) in enumerate(zip(kinds, slots), 1):
                    x, y = place(section, sx, sy)
                    image, (r, g, b) = KINDS[enemy]
                    lines.append(f"({area}, {stage}, {sid}, 1, 1, {seq}, {enemy}, {stagemap.fmt(x)}, {stagemap.fmt(y)}, "
                                 f"1.0, {r}, {g}, {b}, '{image}', 1, 100, 0, 0)")
            enemy = POOL[area]
            image, (r, g, b) = KINDS[enemy]
            lines.append(f"({area}, {stage}, 0, 1, 1, 1, {enemy}, 0.5, 0.5, 1.0, {r}, {g}, {b}, '{image}', 1, 100, 0, 0)")
        target = os.path.join(out, f"61_pop_enemy_area{area}.sql")
        with open(target, "w", encoding="utf-8") as f:
            f.write("-- Written by tools/stagemap/enemypop.py: change the script and run it again.\n")
            f.write(f"-- The fixed enemy pops of area {area}'s numbered stages, and their section-0 pool row 1.\n")
            f.write("INSERT INTO m_pop_enemy (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, enemy_id,\n"
                    "    pop_position_x, pop_position_y, scale, color_r, color_g, color_b, image_path, lv, pop_probability,\n"
                    "    boss_flag, penalty_pop_flag) VALUES\n")
            f.write(",\n".join(lines) + ";\n")


if __name__ == "__main__":
    main()
