#!/usr/bin/env python3
"""Writes the object templates of the tropical garden's gimmicks and companions (run by hand after a
change; the JSON is committed): Templates/S5/Gimmicks/{Servant,ServantBird,ServantDog,GimmickTree,
PikiminTree,ObstacleFireRescueZadova,TalkInfinite,DummyOtariidae,BGZombies,MomotaroStart}.json."""
import copy
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "resources", "Templates", "S5", "Gimmicks")


def rect(amin, amax, size, pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(sprite=None, **kw):
    c = {"type": "Image", "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    c.update(kw)
    return c


def node(name, comps, children=(), tag=None, layer=None, active=None):
    n = {"name": name, "components": comps}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if children:
        n["children"] = list(children)
    return n


def hp_bar():
    return node("HpBar", [rect((0, 0), (0, 0), (80, 12), (0, -8))], [
        node("Guage", [rect((0, 0), (1, 1), (0, 0)),
                       {"type": "Guage", "GuageValueImage": "HpBar/Guage/Value", "GuageBGImage": "HpBar/Guage/BG",
                        "OnShadow": False, "guageValueColor": "#F2C14E", "guageBGColor": "#202020",
                        "AnimationTime": 0.3}], [
            node("BG", [rect((0, 0), (1, 1), (0, 0)), image("Sprites/Common/White", color="#202020")]),
            node("Value", [rect((0, 0), (1, 1), (-4, -4)),
                           image("Sprites/Common/White", color="#F2C14E", imageType="Filled",
                                 fillMethod="Horizontal", fillOrigin=0)])])])


SWING = json.load(open(os.path.join(HERE, "..", "..", "assets", "resources", "Templates", "Game", "Weapons",
                                    "Swing.json")))


def servant(kind, name, extra, kinematic=False):
    base = "ServantCanvas/Script"
    comp = {"type": kind, "thisImage": base + "/Body#Image", "parentRigid": ".#Rigidbody2D",
            "hpGuage": "HpBar/Guage#Guage", "bodyCollider": base + "/BodyArea#BoxCollider2D",
            "touchArea": base + "/TouchArea#BoxCollider2D", "jumpPosX": 0.5, "jumpPosY": 4.75}
    comp.update(extra)
    children = [
        node("Body", [rect((0, 0), (1, 1), (0, 0)), image()], [
            node("EffectHolder", [rect((0.5, 0.5), (0.5, 0.5), (0, 0))], [
                node("JoinEffect", [rect((0.5, 0.5), (0.5, 0.5), (160, 160)),
                                    image("Sprites/S5/Servants/JoinEffect")], active=False)])], tag="Image"),
        node("BodyArea", [rect((0.5, 0), (0.5, 0), (70, 90), (0, 48)),
                          {"type": "BoxCollider2D", "size": [64, 84], "isTrigger": True}], layer=20),
        node("TouchArea", [rect((0.5, 0), (0.5, 0), (130, 140), (0, 60)),
                           {"type": "BoxCollider2D", "size": [130, 140], "isTrigger": True}], layer=14),
    ]
    audio = []
    if kind == "HammerServant":
        swing = copy.deepcopy(SWING)
        for c in swing["components"]:
            if c["type"] == "PlayerSwingHammer":
                c["type"] = "ServantSwingHammer"
                c.pop("thisImage", None)
                # References are read from the template's root.
                at = "ServantCanvas/Script/Hammer"
                for k, v in list(c.items()):
                    if isinstance(v, str) and "#" in v:
                        c[k] = at + v[1:] if v.startswith(".") else at + "/" + v
        swing["name"] = "Hammer"
        children.append(swing)
        audio = [{"type": "AudioSource", "clip": "Sounds/SE/S5/SwingHammer", "playOnAwake": False},
                 {"type": "AudioSource", "clip": "Sounds/SE/S5/Hammer", "playOnAwake": False}]
        comp["swingHammer"] = base + "/Hammer#ServantSwingHammer"
        comp["canvas"] = "ServantCanvas#Canvas"
    canvas = node("ServantCanvas", [rect((0.5, 0), (0.5, 0), (110, 110), pivot=(0.5, 0)),
                                   {"type": "Canvas", "overrideSorting": True,
                                    "sortingLayerName": "ObjTop" if kinematic else "ObjUnder"}],
                  [node("Script", [rect((0, 0), (1, 1), (0, 0), pivot=(0.5, 0))] + audio + [comp], children,
                        tag="Script")], tag="Canvas")
    return {"name": name, "layer": 20,
            "components": [rect((0, 0), (0, 0), (110, 110), pivot=(0.5, 0)),
                           {"type": "Rigidbody2D", "bodyType": "Kinematic" if kinematic else "Dynamic",
                            "gravityScale": 0, "freezeRotation": True, "drag": 8, "mass": 1,
                            "useAutoMass": False},
                           {"type": "BoxCollider2D", "offset": [0, 12], "size": [44, 24]}],
            "children": [canvas, hp_bar()]}


def tree_root(name, script, children, size=(220, 280), poly=None):
    poly = poly or [[-100, 90], [100, 90], [100, 270], [-100, 270]]
    return node(name, [rect((0, 0), (0, 0), size, pivot=(0.5, 0))], [
        node("TreeCanvas", [rect((0.5, 0), (0.5, 0), size, pivot=(0.5, 0)),
                            {"type": "Canvas", "overrideSorting": True, "sortingLayerName": "ObjUnder"}], [
            node("Body", [rect((0, 0), (1, 1), (0, 0), pivot=(0.5, 0))], [
                node("Trunk", [rect((0.5, 0), (0.5, 0), (60, 40), (0, 20)),
                               {"type": "BoxCollider2D", "size": [60, 40]}], layer=29),
                node("Shadow", [rect((0.5, 0), (0.5, 0), (180, 50), (0, 0)),
                                image("Sprites/S5/Parts/shadow", enabled=False)], tag="Shadow"),
                node("Script", [rect((0, 0), (1, 1), (0, 0), pivot=(0.5, 0)), script], list(children) + [
                    node("TapArea", [rect((0.5, 0), (0.5, 0), (0, 0)),
                                     {"type": "PolygonCollider2D", "points": poly, "isTrigger": True}], layer=14)],
                     tag="Script", layer=14)])])], tag="Parent")


def write(name, obj):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


write("Servant", servant("MachineGunServant", "Servant", {}))
write("ServantBird", servant("BombServant", "ServantBird", {
                                                             "shadowTemplate": "Templates/S5/Gimmicks/BombShadow"},
                             kinematic=True))
write("ServantDog", servant("HammerServant", "ServantDog", {}))
write("BombShadow", node("BombShadow", [rect((0, 0), (0, 0), (50, 18), pivot=(0.5, 0.5)),
                                        image("Sprites/S5/Parts/shadow")]))

fruit_images = [node("Fruit%d" % i, [rect((0.5, 0.7), (0.5, 0.7), (36, 36)), image()]) for i in range(6)]
crown = node("Crown", [rect((0, 0), (1, 1), (0, 0)), image("Sprites/S5/Gimmick/GimmickTree/tree")], fruit_images)
write("GimmickTree", tree_root("GimmickTree", {
    "type": "GimmickTree", "ShakeTargetList": ["TreeCanvas/Body/Script/Crown"], "touchCollider": "TreeCanvas/Body/Script/TapArea#PolygonCollider2D",
    "fruitImageList": ["TreeCanvas/Body/Script/Crown/Fruit%d#Image" % i for i in range(6)]}, [crown]))

hide = node("Hiding", [rect((0.5, 0.45), (0.5, 0.45), (110, 150), pivot=(0.5, 0)),
                       {"type": "Canvas", "overrideSorting": False}], [
    node("Clothes", [rect((0, 0), (1, 1), (0, 0)), image(enabled=False)]),
    node("Body", [rect((0, 0), (1, 1), (0, 0)), image(enabled=False)]),
    node("Hair", [rect((0, 0), (1, 1), (0, 0)), image(enabled=False)])])
leaves = node("Leaves", [rect((0, 0), (1, 1), (0, 0)), image("Sprites/S5/Gimmick/GimmickTree/zadovaTree")])
mask = node("Mask", [rect((0, 0.55), (1, 1), (0, 0)), image("Sprites/S5/Gimmick/GimmickTree/zadovaTreeTop")])
write("PikiminTree", tree_root("PikiminTree", {
    "type": "ZadovaTree", "ShakeTargetList": ["TreeCanvas/Body/Script/Leaves", "TreeCanvas/Body/Script/Mask"],
    "zadovaImageParent": "TreeCanvas/Body/Script/Hiding#RectTransform", "mask": "TreeCanvas/Body/Script/Mask",
    "bodyImage": "TreeCanvas/Body/Script/Hiding/Body#Image", "hairImage": "TreeCanvas/Body/Script/Hiding/Hair#Image",
    "clothesImage": "TreeCanvas/Body/Script/Hiding/Clothes#Image",
    "touchCollider": "TreeCanvas/Body/Script/TapArea#PolygonCollider2D"}, [hide, leaves, mask]))


def figure(prefix, with_balloon_text, serif_field):
    kids = [node("Clothes", [rect((0, 0), (1, 1), (0, 0)), image()]),
            node("Body", [rect((0, 0), (1, 1), (0, 0)), image()]),
            node("Hair", [rect((0, 0), (1, 1), (0, 0)), image()])]
    balloon = node("Balloon", [rect((0.5, 1), (0.5, 1), (320, 64), (0, 4), pivot=(0.5, 0)),
                               image("Sprites/S5/Zadovas/Balloon", imageType="Sliced")], [
        node(serif_field, [rect((0, 0), (1, 1), (-20, -8)),
                           {"type": "Text", "text": "", "fontSize": 22, "alignment": "MiddleCenter",
                            "color": "#2B2433", "raycastTarget": False}])], active=False)
    return kids, balloon


kids, balloon = figure("", True, "HelpText")
write("ObstacleFireRescueZadova", node("ObstacleFireRescueZadova", [
    rect((0.5, 0.5), (0.5, 0.5), (260, 160), pivot=(0.5, 0)), {"type": "BoxCollider2D", "size": [260, 120],
                                                                "offset": [0, 60]},
    {"type": "Canvas", "overrideSorting": True, "sortingLayerName": "ObjUnder"},
    {"type": "ObstacleFireRescueZadova", "flame": "Flame#RectTransform", "canvas": ".#Canvas",
     "zadovaAnime": "After/Human#Animator", "hairImageList": ["After/Human/Hair#Image"],
     "clothesImageList": ["After/Human/Clothes#Image"], "afterParent": "After#RectTransform",
     "helpText": "After/Human/Balloon/HelpText#Text"}], [
    node("After", [rect((0, 0), (1, 1), (0, 0))], [
        node("Human", [rect((0.5, 0), (0.5, 0), (100, 140), (0, 130), pivot=(0.5, 0)),
                       {"type": "Animator", "controller": {"defaultState": "Default", "states": [
                           {"name": "Default", "length": 0.1, "loop": True},
                           {"name": "Move", "length": 0.8, "loop": False,
                            "tracks": [{"property": "position", "keys": [[0, [0, 130]], [0.8, [140, 130]]]}]}]}}],
             kids + [balloon])]),
    node("Flame", [rect((0, 0), (1, 1), (0, 0)), image("Sprites/S5/Gimmick/fire")])], tag="Script", layer=29))

kids, balloon = figure("", True, "Text")
write("TalkInfinite", node("TalkInfinite", [
    rect((0.5, 0.5), (0.5, 0.5), (100, 140), pivot=(0.5, 0)), {"type": "BoxCollider2D", "size": [120, 150],
                                                                "offset": [0, 70], "isTrigger": True},
    {"type": "Canvas", "overrideSorting": True, "sortingLayerName": "ObjUnder"},
    {"type": "TalkInfinite", "bodyImage": "Body#Image", "hairImage": "Hair#Image", "clothesImage": "Clothes#Image",
     "massageText": "Balloon/Text#Text"}], kids + [balloon], tag="Script", layer=14))

write("DummyOtariidae", node("DummyOtariidae", [
    rect((0.5, 0.5), (0.5, 0.5), (140, 120), pivot=(0.5, 0)), {"type": "BoxCollider2D", "size": [140, 110],
                                                                "offset": [0, 55], "isTrigger": True},
    {"type": "Animator", "controller": {"defaultState": "Default", "states": [
        {"name": "Default", "length": 0.1, "loop": True},
        {"name": "Ikari", "length": 0.8, "loop": False,
         "tracks": [{"target": "Image", "property": "scale",
                     "keys": [[0, [1, 1]], [0.2, [1.2, 1.2]], [0.4, [1, 1]], [0.6, [1.2, 1.2]], [0.8, [1, 1]]]}]}]}},
    {"type": "DummyOtariidae", "image": "Image#Image", "animator": ".#Animator", "force": 700, "time": 300}], [
    node("Image", [rect((0, 0), (1, 1), (0, 0)), image(),
                   {"type": "BoxCollider2D", "size": [120, 90], "offset": [0, 0], "isTrigger": True}])],
    tag="Script", layer=14))

figures = [node("Figure%d" % i, [rect((0.5, 0.5), (0.5, 0.5), (110, 140), (0, 0), pivot=(0.5, 0)), image(color="#9BBF7A")],
                [node("Shade", [rect((0, 0), (1, 1), (0, 0)), image(color="#76985A80")])]) for i in range(4)]
slots = [node("Slot%d" % i, [rect((0.125 + 0.25 * i, 0), (0.125 + 0.25 * i, 0), (180, 200), pivot=(0.5, 0))],
              [figures[i]]) for i in range(4)]
write("BGZombies", node("BGZombies", [
    rect((0.5, 0.5), (0.5, 0.5), (720, 200), pivot=(0.5, 0)),
    {"type": "BgZombies", "imageList": ["Slot%d/Figure%d#Image" % (i, i) for i in range(4)], "maxCount": 6,
     "stopInterval": 1500, "shakeInterval": 160}], slots, tag="Script"))

write("MomotaroStart", node("MomotaroStart", [
    rect((0.5, 0.5), (0.5, 0.5), (750, 600), pivot=(0.5, 0)),
    {"type": "MomoTaroStart", "peach": "Peach#RectTransform", "force": 3,
     "pointArray": [[-250, 120], [200, 260], [-150, 420], [150, 560]]}], [
    node("Peach", [rect((0.5, 0), (0.5, 0), (130, 120), (-300, 40)), image("Sprites/S5/Items/MomotaroPeach"),
                   {"type": "BoxCollider2D", "size": [120, 110], "isTrigger": True},
                   {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
                   {"type": "MomoTaroPeach", "parentScript": ".#MomoTaroStart"}], layer=14)], tag="Script"))

figures = [node("Figure%d" % i, [rect((0.5, 0), (0.5, 0), (70, 90), (0, 110 + 90 * i), pivot=(0.5, 0)),
                                 image("Sprites/S5/Enemys/Enemy_13/default_base")], active=False) for i in range(3)]
write("FallTree", node("FallTree", [
    rect((0.5, 0.5), (0.5, 0.5), (120, 380), pivot=(0.5, 0)),
    {"type": "EdgeCollider2D", "points": [[0, 0], [0, 60]]},
    {"type": "AudioSource", "clip": "Sounds/SE/S5/Hammer", "playOnAwake": False},
    {"type": "FallTree", "Collider": ".#EdgeCollider2D", "Se": ".#AudioSource", "shadow": "Shadow#RectTransform",
     "EnemyImageRectList": ["Tree/Figure%d#RectTransform" % i for i in range(3)]}], [
    node("Tree", [rect((0.5, 0), (0.5, 0), (120, 380), pivot=(0.5, 0)),
                  image("Sprites/S5/Gimmick/GimmickTree/fallTree")], figures),
    node("Shadow", [rect((0.5, 0), (0.5, 0), (160, 40)), image("Sprites/S5/Parts/shadow", enabled=False)])],
    tag="Script", layer=16))
