#!/usr/bin/env python3
"""Writes the object templates of the enemy kinds (assets/resources/Templates/S5/Enemies/<Kind>.json) from the
model kind's template Enemy.json: the same body, sensors, images and sounds, with the kind's own behaviour
component, its fields and the few objects it adds (where a thrower's items start, a machine-gun enemy's charge
pictures).

Run by hand after changing Enemy.json or the table below (python3 tools/enemykinds/enemykinds.py); the output
is committed and the build only copies the .json files. `--out DIR` writes into DIR instead (a test compares a
fresh run with the committed files).
"""
import argparse
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "resources", "Templates", "S5", "Enemies")


def rect(size, pos, anchor=(0.5, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretched():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}


def marker(name, pos):
    return {"name": name, "components": [rect((10, 10), pos)]}


def charge_pictures():
    """The machine-gun enemy's charge: a colour picture turned toward its goal, with its line art."""
    line = {"name": "Attacking", "components": [stretched(), {"type": "Image", "raycastTarget": False}]}
    return {"name": "AttackingBase", "active": False,
            "components": [rect((110, 140), (0, 70)), {"type": "Image", "raycastTarget": False}], "children": [line]}


def second_attack_area(script, behaviour):
    """A second attack area beside the first, both at the centre of their holder: set-up moves them apart."""
    holder = next(c for c in script["children"] if c["name"] == "AttackAreas")
    area = copy.deepcopy(holder["children"][0])
    area["name"] = "AttackArea2"
    holder["children"].append(area)
    behaviour["AttackColliderList"].append("EnemyCanvas/Script/AttackAreas/AttackArea2#CircleCollider2D")


# kinds with two attack areas (a thrower reaches above and below itself)
TWO_ATTACK_AREAS = {"ThrowEnemy"}

# kind -> (behaviour fields, objects added under Script)
KINDS = {
    "HitAndAwayEnemy": ({}, []),
    "TackleEnemy": ({"tackleSpeedMagnification": 1.6}, []),
    "UnderFloorEnemy": ({}, []),
    "ThrowEnemy": ({"throwItem": "Templates/S5/Enemies/ThrowItems/Stone",
                    "throwPos": "EnemyCanvas/Script/ThrowPos#RectTransform",
                    "poisonSprite": "Sprites/S5/Enemys/ThrowItem/stone"}, [marker("ThrowPos", (20, 120))]),
    "PumpEnemy": ({"throwItem": "Templates/S5/Enemies/ThrowItems/WaterGust",
                   "throwPos": "EnemyCanvas/Script/ThrowPos#RectTransform"}, [marker("ThrowPos", (-95, 62))]),
    "MachineGunEnemy": ({"attackingImage": "EnemyCanvas/Script/AttackingBase/Attacking#Image",
                         "attackingImageBase": "EnemyCanvas/Script/AttackingBase#Image"}, [charge_pictures()]),
    "SpawnEnemy": ({"beforeSpawnTime": 1200}, []),
    "DontMoveEnemy": ({}, []),
    "Foe5": ({"deadCreateCount": 4, "deadDropFruitArray": [20, 21, 22, 24, 25]}, []),
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=OUT, metavar="DIR",
                        help="the folder to write into (default: the committed one)")
    out = parser.parse_args().out
    model = json.load(open(os.path.join(OUT, "Enemy.json"), encoding="utf-8"))
    for kind, (fields, added) in KINDS.items():
        t = copy.deepcopy(model)
        t["name"] = kind
        script = t["children"][0]["children"][0]
        behaviour = next(c for c in script["components"] if c["type"] == "Enemy")
        behaviour["type"] = kind
        behaviour.update(fields)
        script["children"].extend(copy.deepcopy(added))
        if kind in TWO_ATTACK_AREAS:
            second_attack_area(script, behaviour)
        with open(os.path.join(out, kind + ".json"), "w", encoding="utf-8") as f:
            json.dump(t, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
