#!/usr/bin/env python3
"""Writes each play level's level file Holbrax/Resources/Levels/<Name>.level and its start
cutscene Holbrax/Resources/Cutscenes/<StartCutscene>.xml from the level source
Holbrax/Levels/<Name>.txt (the [level] header and the [objects] list; the tile map comes from
make_levels.py).

    make_level_files.py          write every level file and start cutscene
    make_level_files.py --check  exit 1 when a written file differs from its source

Object keys carry a prefix that orders them as the level creates them (members are read in name
order): characters, then items in source order, then guards, then the play interface.
Python standard library only.
"""

import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_levels  # noqa: E402

ROOT = make_levels.ROOT
LEVELS = os.path.join(ROOT, "Holbrax", "Resources", "Levels")
CUTSCENES = os.path.join(ROOT, "Holbrax", "Resources", "Cutscenes")

CHARACTERS = ("Firey", "Sparky", "Windy")
GUARDS = ("Enemy", "MeleeGuard", "Prisoner")
# The play stage's interface objects every play level holds, found by name.
PLAY_UI = ("GameUI", "PlanningUI", "PauseUI", "PauseOptionsUI", "PauseHowToPlayUI", "HowToPages",
           "ConfirmationUI")
# World units per tile.
TILE_UNITS = 15 * 2
# A person's sprite size in world units; a guard facing right is mirrored.
PERSON_SCALE = 45.0


def item_state(value):
    return {"Enum": "ITEM_STATE", "Value": value}


def level_object(key, kind, x, y, props):
    components = {"TileOccupant_C": {"_start": {"Type": "IVector2D", "X": x, "Y": y}}}
    item = {}
    if "state" in props:
        item["_objectState"] = item_state(props["state"])
    if "extra" in props:
        item["_extraInfo"] = props["extra"]
    if item:
        components["Item_C"] = item
    if "face" in props:
        mirror = 1.0 if props["face"] == "left" else -1.0
        components["Transform_C"] = {"_scale": {"Type": "Vector2D", "X": mirror * PERSON_SCALE, "Y": PERSON_SCALE}}
    return {"ObjectType": kind, "ObjectName": key, "Components": components}


def level_document(level):
    settings = level.settings
    width = len(level.rows[0])
    height = len(level.rows)
    half_width = width * TILE_UNITS // 2
    half_height = height * TILE_UNITS // 2
    # Rows of empty view the camera may show below and above the map, so that an object in the
    # bottom row can be brought above the play interface's pop-up in the bottom left, and one in
    # the top rows below the character bar in the top left; and columns of it to either side, so
    # that the view of a wide level may take in more rows than the map's width alone allows.
    below = int(settings.get("camera_below", "0")) * TILE_UNITS
    above = int(settings.get("camera_above", "0")) * TILE_UNITS
    sides = int(settings.get("camera_sides", "0")) * TILE_UNITS
    header = {
        "LevelName": level.name,
        "GameName": settings["game"],
        "StartCutscene": settings["start_cutscene"],
        "BaseScore": int(settings["base_score"]),
        "BaseTimeLimit": float(settings["time_limit"]),
        "RankAScore": int(settings["rank_a"]),
        "RankBScore": int(settings["rank_b"]),
        "Background": settings["background"],
        "Limits": {"Left": -half_width - sides, "Right": half_width + sides, "Top": half_height + above, "Bottom": -half_height - below},
    }
    document = {"Level": header}
    if "camera_zoom" in settings:
        # The level's own camera zoom: a farther start view than the camera's own (its "_zoom"),
        # for a team that a closer one cannot show whole with its marks between the bars.
        document["CameraObj"] = {"Components": {"Camera_C": {"_zoom": float(settings["camera_zoom"])}}}
    for index, key in enumerate(level.order):
        kind, x, y, props = level.objects[key]
        prefix = "a" if kind in CHARACTERS else "c" if kind in GUARDS else "b"
        document["%s%02d_%s" % (prefix, index, key)] = level_object(key, kind, x, y, props)
    for name in PLAY_UI:
        document["u_" + name] = {"ObjectType": name, "ObjectName": name}
    return json.dumps(document, indent=3, sort_keys=True) + "\n"


def first_character(level):
    for key in level.order:
        kind = level.objects[key][0]
        if kind in CHARACTERS:
            return key
    return None


def start_cutscene(level):
    name = level.settings["start_cutscene"]
    selected = first_character(level)
    lines = ["<%s>" % name,
             "  <!-- %s, \"%s\": the level shows for a moment with its first character selected," % (
                 level.name, level.settings["game"]),
             "       then play begins. -->",
             "  <Step Type=\"SelectCharacter\" Character=\"%s\"/>" % selected]
    if "camera_start" in level.settings:
        # The camera centres on the given cell once its pan to the character has ended.
        x, y = (float(v) for v in level.settings["camera_start"].split(","))
        width, height = len(level.rows[0]), len(level.rows)
        at = (-width * TILE_UNITS / 2 + TILE_UNITS * (x + 0.5), height * TILE_UNITS / 2 - TILE_UNITS * (y + 0.5))
        lines += ["  <Step Type=\"Wait\" Time=\"0.5\"/>",
                  "  <Step Type=\"MoveTo\" Target=\"MainCamera\" TargetPosition=\"(%g,%g)\" Time=\"0.5\"/>" % at]
    else:
        lines += ["  <Step Type=\"Wait\" Time=\"1\"/>"]
    lines += ["</%s>" % name]
    return "\n".join(lines) + "\n"


def outputs():
    for name in make_levels.level_names():
        level = make_levels.load(name)
        yield os.path.join(LEVELS, name + ".level"), level_document(level)
        yield os.path.join(CUTSCENES, level.settings["start_cutscene"] + ".xml"), start_cutscene(level)


def main(argv):
    stale = []
    for path, content in outputs():
        current = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as handle:
                current = handle.read()
        if current == content:
            continue
        relative = os.path.relpath(path, ROOT)
        if "--check" in argv:
            stale.append(relative)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as handle:
            handle.write(content)
        print("wrote", relative)
    if stale:
        print("Out of date with Holbrax/Levels (run scripts/levels/make_level_files.py):")
        for relative in stale:
            print("  " + relative)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
