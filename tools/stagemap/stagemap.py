#!/usr/bin/env python3
"""Turns the readable stage maps of assets/masterdata/stagemaps/*.txt into the decorative-part rows (m_parts)
of those stages: assets/masterdata/60_area<N>_layout.sql for a map file area<N>.txt.

Run by hand after changing a map (python3 tools/stagemap/stagemap.py); the output is committed and the
build only reads the .sql files. `--out DIR` writes into DIR instead (a test compares a fresh run with the
committed files).

A map file holds stages; a stage holds its sections from the bottom of the stage (section 1) up:

    stage 1 1            area and stage id
    floors 1 2           (optional, after the stage line) the floors that get the parts and walls; 1 by default
    section              the next section; its rows follow, the top row of the section first
    #####.........#####  15 characters a row (one column is 1/15 of the canvas width),
    ...                  20 rows a section (one row is 1/20 of the section height)

Legend: see LEGEND below. A run of equal area characters becomes one part spanning the rectangle they
cover (merged right first, then down); a point character becomes one part standing at the bottom middle
of its cell. Every section also gets an invisible side wall beyond each edge of the screen, and section 1
a wall below the stage's bottom.
"""
import argparse
import glob
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
MAPS = os.path.join(HERE, "..", "..", "assets", "masterdata", "stagemaps")
OUT = os.path.join(HERE, "..", "..", "assets", "masterdata")
COLS, ROWS = 15, 20

# Template indexes (m_resources_path type 3) and canvas patterns (ConstValue.CanvasPattern).
IMAGE, WALL, SIDE_WALL, BG_WALL, TREE, DESK, SHELF, POND = 1, 2, 3, 4, 5, 6, 7, 8
BACKGROUND, WORLD = 1, 2

# char: (kind, template index, canvas pattern, image path or None, shadow, first circling rank)
LEGEND = {
    "#": ("area", WALL, BACKGROUND, "wall", 0, 1),
    "H": ("area", WALL, BACKGROUND, "house", 0, 1),
    "M": ("area", WALL, BACKGROUND, "shop", 0, 1),
    "P": ("area", WALL, BACKGROUND, "station", 0, 1),
    "X": ("area", WALL, BACKGROUND, "crate", 0, 2),  # from the second cycle on
    "F": ("area", BG_WALL, BACKGROUND, "fence", 0, 1),
    "W": ("area", POND, BACKGROUND, "pond", 0, 1),
    "g": ("area", IMAGE, BACKGROUND, "flowerbed", 0, 1),
    "=": ("area", IMAGE, BACKGROUND, "crossing", 0, 1),
    "T": ("point", TREE, WORLD, None, 1, 1),
    "D": ("point", DESK, WORLD, None, 1, 1),
    "S": ("point", SHELF, WORLD, None, 1, 1),
    "K": ("area", WALL, BACKGROUND, "school", 0, 1),
    "R": ("area", WALL, BACKGROUND, "mat", 0, 1),
    "-": ("area", IMAGE, BACKGROUND, "courtline", 0, 1),
    "L": ("area", IMAGE, BACKGROUND, "stairs", 0, 1),
    "C": ("area", WALL, BACKGROUND, "panel", 0, 1),
    "Y": ("area", IMAGE, BACKGROUND, "hazard", 0, 1),
}


def parse(path):
    stages, stage, section = [], None, None
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith(";"):
                continue
            m = re.fullmatch(r"stage (\d+) (\d+)(?:\s+(.*))?", line.strip())
            if m:
                stage = {"area": int(m.group(1)), "stage": int(m.group(2)), "name": m.group(3) or "", "sections": [],
                         "floors": [1]}
                stages.append(stage)
                continue
            m = re.fullmatch(r"floors((?: [12])+)", line.strip())
            if m:
                if stage is None or stage["sections"]:
                    raise SystemExit(f"{path}:{n}: floors belongs right after its stage line")
                stage["floors"] = sorted({int(v) for v in m.group(1).split()})
                continue
            if line.strip() == "section":
                if stage is None:
                    raise SystemExit(f"{path}:{n}: section before any stage")
                section = []
                stage["sections"].append(section)
                continue
            if section is None:
                raise SystemExit(f"{path}:{n}: map row outside a section")
            if len(line) != COLS:
                raise SystemExit(f"{path}:{n}: a row has {COLS} characters, this one {len(line)}")
            for c in line:
                if c != "." and c not in LEGEND:
                    raise SystemExit(f"{path}:{n}: unknown character '{c}'")
            section.append(line)
            if len(section) > ROWS:
                raise SystemExit(f"{path}:{n}: a section has {ROWS} rows")
    for s in stages:
        for i, sec in enumerate(s["sections"]):
            if len(sec) != ROWS:
                raise SystemExit(f"{path}: stage {s['area']}-{s['stage']} section {i + 1} has {len(sec)} rows")
    return stages


def parts_of(section):
    """(kind char, min x, min y, max x, max y) of every part of a section, anchors as fractions."""
    used = [[False] * COLS for _ in range(ROWS)]
    out = []
    for r in range(ROWS):
        for c in range(COLS):
            ch = section[r][c]
            if ch == "." or used[r][c]:
                continue
            if LEGEND[ch][0] == "point":
                used[r][c] = True
                x, y = (c + 0.5) / COLS, 1 - (r + 1) / ROWS
                out.append((ch, x, y, x, y))
                continue
            w = 1
            while c + w < COLS and section[r][c + w] == ch and not used[r][c + w]:
                w += 1
            h = 1
            while r + h < ROWS and all(section[r + h][c + i] == ch and not used[r + h][c + i] for i in range(w)):
                h += 1
            for rr in range(r, r + h):
                for cc in range(c, c + w):
                    used[rr][cc] = True
            out.append((ch, c / COLS, 1 - (r + h) / ROWS, (c + w) / COLS, 1 - r / ROWS))
    return out


def fmt(v):
    return f"{v:.4f}".rstrip("0").rstrip(".") if v != int(v) else f"{int(v)}.0"


def rows_of(stage):
    lines = []
    for sid, section in enumerate(stage["sections"], 1):
        entries = []
        for ch, x0, y0, x1, y1 in parts_of(section):
            _kind, tpl, pattern, image, shadow, rank = LEGEND[ch]
            entries.append((y0, x0, tpl, x0, y0, x1, y1, pattern, image, shadow, rank))
        # Invisible side walls beyond the screen's edges, and a floor under the stage's start.
        entries.append((0.0, -0.1, SIDE_WALL, -0.1, 0.0, 0.0, 1.0, BACKGROUND, None, 0, 1))
        entries.append((0.0, 1.0, SIDE_WALL, 1.0, 0.0, 1.1, 1.0, BACKGROUND, None, 0, 1))
        if sid == 1:
            entries.append((-0.1, 0.0, SIDE_WALL, 0.0, -0.1, 1.0, 0.0, BACKGROUND, None, 0, 1))
        entries.sort(key=lambda e: (e[0], e[1]))
        floored = [(floor, e) for floor in stage["floors"] for e in entries]
        for seq, (floor, (_y, _x, tpl, x0, y0, x1, y1, pattern, image, shadow, rank)) in enumerate(floored, 1):
            img = "NULL" if image is None else f"'{image}'"
            lines.append(f"({stage['area']}, {stage['stage']}, {sid}, {floor}, 1, {seq}, {tpl}, 0.0, {fmt(x0)}, {fmt(y0)}, "
                         f"{fmt(x1)}, {fmt(y1)}, {pattern}, {img}, {shadow}, {rank}, 0)")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=OUT, metavar="DIR",
                        help="the folder to write into (default: the committed one)")
    out = parser.parse_args().out
    for path in sorted(glob.glob(os.path.join(MAPS, "area*.txt"))):
        # area<N>.txt writes 60_area<N>_layout.sql; area<N>_<what>.txt (more stages of the area) 60_area<N>_<what>.sql.
        m = re.search(r"area(\d+)(_\w+)?\.txt$", path)
        area, suffix = m.group(1), m.group(2) or "_layout"
        stages = parse(path)
        body = []
        for s in stages:
            body.append(f"-- {s['name']} {s['area']}-{s['stage']}".rstrip())
            body.append(",\n".join(rows_of(s)) + ("," if s is not stages[-1] else ";"))
        text = ("-- Written by tools/stagemap/stagemap.py from stagemaps/" + os.path.basename(path)
                + ": change the map and run it again.\n"
                "-- The decorative parts and walls of area " + area + ": one row per part, anchors as fractions of the\n"
                "-- canvas width and of the section height.\n"
                "INSERT INTO m_parts (area_id, stage_id, scene_id, floor_id, pattern_id, sequence_no, prefub_index, "
                "rotation,\n    scene_anchor_min_x, scene_anchor_min_y, scene_anchor_max_x, scene_anchor_max_y, "
                "canvas_pattern, image_path,\n    shadow_flag, create_start_rank, create_end_rank) VALUES\n"
                + "\n".join(body) + "\n")
        with open(os.path.join(out, f"60_area{area}{suffix}.sql"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
