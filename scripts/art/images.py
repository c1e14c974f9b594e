"""Whole images: level backgrounds, the fade image, the menu background, loading screens, the
how-to pages and the prison hints. Screens are 1280 x 720."""

import cursors
import effects
import figures
import gui
import items
from svgkit import circle, group, layer, n, path, rect, rounded_rect_d, text

SW, SH = 1280, 720


def L(parts, ow=2.0):
    return layer(parts, ow=ow)


def label(x, y, s, size, fill="paper", anchor="middle"):
    return text(x, y, s, size, fill, anchor=anchor, outline="ink", ow=2.5)


def person(kind, x, y, scale, pose=None, mirror=False):
    """A person standing with the frame's bottom centre at (x, y)."""
    body = figures.frame(kind, pose or {})
    sx = -scale if mirror else scale
    return group(body, "translate(%s %s) scale(%s %s) translate(-24 -48)" % (n(x), n(y), n(sx), n(scale)))


def sprite(body, x, y, scale, w, h):
    return group(body, "translate(%s %s) scale(%s) translate(%s %s)" % (n(x), n(y), n(scale), n(-w / 2.0), n(-h)))


# Level backgrounds ----------------------------------------------------------------------------------
# Drawn at a quarter of the screen on whole pixels and stretched by the game: the atlas samples the
# nearest texel, so the flat shapes stay sharp at a sixteenth of the memory.

BW, BH = 320, 180


def crisp(body):
    return '<g shape-rendering="crispEdges">%s</g>' % body


def background_default():
    parts = [rect(0, 0, BW, BH, "night", outline=False)]
    for k in range(9):
        x = k * 38 - 10
        h = 60 + (k * 23) % 55
        parts.append(rect(x, BH - h, 30, h, "grey_900", outline=False))
        for wy in range(BH - h + 8, BH - 10, 15):
            parts.append(rect(x + 6, wy, 5, 7, "slate_dark", outline=False))
            parts.append(rect(x + 18, wy, 5, 7, "slate_dark", outline=False))
    return crisp(L(parts, 0))


def background_tutorial():
    parts = [rect(0, 0, BW, BH, "grey_700", outline=False)]
    for x in range(0, BW, 20):
        parts.append(rect(x, 0, 1, BH, "grey_500", outline=False))
    for y in range(0, BH, 20):
        parts.append(rect(0, y, BW, 1, "grey_500", outline=False))
    parts.append(rect(0, BH - 30, BW, 30, "grey_900", outline=False))
    for x in (40, 140, 240):
        parts.append(rect(x, 30, 40, 25, "slate_dark", outline=False))
        parts.append(rect(x + 3, 33, 34, 19, "slate", outline=False))
    return crisp(L(parts, 0))


def background_prison():
    parts = [rect(0, 0, BW, BH, "concrete_dark", outline=False)]
    for row, y in enumerate(range(0, BH, 12)):
        offset = 0 if row % 2 == 0 else 12
        for x in range(-offset, BW, 24):
            parts.append(rect(x + 1, y + 1, 22, 10, "concrete", outline=False, opacity=0.22))
    for x in (50, 160, 270):
        parts.append(rect(x - 18, 22, 36, 30, "night", outline=False))
        for k in range(5):
            parts.append(rect(x - 16 + k * 8, 22, 2, 30, "rust_dark", outline=False))
    parts.append(rect(0, BH - 22, BW, 22, "grey_900", outline=False))
    parts.append(rect(0, BH - 25, BW, 3, "rust_dark", outline=False))
    return crisp(L(parts, 0))


def background_mansion():
    parts = [rect(0, 0, BW, BH, "wine_dark", outline=False)]
    for x in range(0, BW, 16):
        parts.append(rect(x + 7, 0, 2, BH - 60, "wine", outline=False))
    parts.append(rect(0, BH - 60, BW, 60, "wood_dark", outline=False))
    parts.append(rect(0, BH - 63, BW, 4, "wood", outline=False))
    for x in range(5, BW, 40):
        parts.append(rect(x, BH - 52, 30, 42, "wood", outline=False, opacity=0.25))
    for x in (80, 240):
        parts.append(rect(x - 20, 20, 40, 50, "gold_dark", outline=False))
        parts.append(rect(x - 16, 24, 32, 42, "slate_dark", outline=False))
    return crisp(L(parts, 0))


# Menu background --------------------------------------------------------------------------------

def menu_background():
    body = group(background_default(), "scale(4)")
    body += L([rect(0, SH - 150, SW, 150, "slate_dark"), rect(0, SH - 150, SW, 12, "slate")], 2.5)
    body += person("Windy", 420, SH - 150, 5.5, dict(mouth="smile", armF=30, phase=1))
    body += person("Firey", 640, SH - 150, 6.0, dict(mouth="smile", armF=60, armB=50))
    body += person("Sparky", 860, SH - 150, 5.5, dict(mouth="smile", armF=140, armB=-20, phase=1), mirror=True)
    return body


# Loading screens ----------------------------------------------------------------------------------

def loading(kind):
    body = L([rect(0, 0, SW, SH, "night", outline=False)], 0)
    body += L([rect(0, SH - 200, SW, 10, "slate_dark", outline=False)], 0)
    poses = figures.move_poses()
    for k, pose in enumerate(poses):
        body += group(person(kind, 420 + k * 150, SH - 200, 3.0, pose), None, opacity=0.25 + 0.25 * k)
    body += label(SW / 2, 200, "LOADING", 72)
    for k in range(3):
        body += L([circle(SW / 2 - 40 + k * 40, 260, 9, ["fire_orange", "volt_yellow", "wind_mint"][k])], 2.0)
    tips = {"Firey": "Fire burns through locked doors.",
            "Sparky": "Electricity switches generators on and off.",
            "Windy": "Wind tips barrels over and lowers bridges."}
    body += label(SW / 2, SH - 100, tips[kind], 30, "grey_100")
    return body


# How-to pages and hints ---------------------------------------------------------------------------

def page(title, number, rows):
    body = L([rect(0, 0, SW, SH, "slate_dark", outline=False)], 0)
    body += L([path(rounded_rect_d(40, 30, SW - 80, SH - 60, 24), "night")], 3)
    body += label(SW / 2, 92, title, 48)
    body += label(SW - 80, 86, number, 24, "grey_300", anchor="end")
    y = 124
    for picture, lines in rows:
        body += L([path(rounded_rect_d(80, y, 200, 104, 16), "slate")], 2.5)
        body += '<svg x="80" y="%d" width="200" height="104" viewBox="0 8 200 104">%s</svg>' % (y, picture)
        for k, s in enumerate(lines):
            body += label(320, y + 44 + k * 36, s, 30 if k == 0 else 24, "paper" if k == 0 else "grey_300",
                          anchor="start")
        y += 112
    return body


def tile_bar(y, w=200):
    return L([rect(10, y, w - 20, 12, "grey_500")], 1.5)


def how_to_1():
    # In the order of their keys and of the character bar: 1 Firey, 2 Windy, 3 Sparky.
    pick = "".join(group(gui.char_icon(k, "Idle" if k != "Firey" else "Selected"), "translate(%d 22) scale(0.7)" % (4 + i * 64))
                   for i, k in enumerate(("Firey", "Windy", "Sparky")))
    walk = tile_bar(100) + person("Windy", 60, 100, 1.6, figures.move_poses()[0]) + \
        sprite(effects.move_flag("wind_teal", "wind_deep"), 150, 100, 1.8, 32, 32)
    skill = "".join(group(gui.command_button(80, gui.skill_icon(k, 80), "normal"), "translate(%d 30) scale(0.72)" % (
        12 + i * 62)) for i, k in enumerate(gui.CHARS))
    look = group(cursors.camera_cross(True), "translate(30 20) scale(2.5)") + \
        group(cursors.arrow(), "translate(120 24) scale(2.3)")
    exit_ = tile_bar(112) + sprite(items.target_frame(True, 0), 70, 112, 1.5, 32, 64) + \
        person("Sparky", 140, 112, 1.9, dict(mouth="smile", armF=150, armB=-150))
    return page("THE CONTROLS", "1 / 2", [
        (pick, ["Pick a hero: click a portrait,", "or press 1 (Firey), 2 (Windy), 3 (Sparky)."]),
        (walk, ["Right-click the floor to walk there.", "Right-click a door or lift to use it."]),
        (skill, ["Q: use the hero's element, E: use a thing,", "then click a target, or a hero's portrait (any range).   S: stop."]),
        (look, ["Drag to look around.", "Z: plan in slow motion.   Esc: pause."]),
        (exit_, ["Bring any hero to the lit exit", "to clear the stage."]),
    ])


def how_to_2():
    fire = group(figures.casted_frame("Firey", figures.casted_poses("Firey")[0]),
                 "translate(60 112) scale(1.9) translate(-24 -48)") + \
        sprite(items.door_frame("Locked", "closed"), 150, 112, 1.5, 32, 64)
    spark = person("Sparky", 60, 112, 1.9) + sprite(items.generator_frame("Generator", "on", 0), 150, 112, 2.2, 32, 32)
    wind = person("Windy", 60, 112, 1.9) + sprite(items.barrel_fall("oil", -50, 0), 150, 112, 2.2, 32, 32)
    guard = person("Enemy", 60, 112, 1.9, mirror=True) + person("Prisoner", 150, 112, 1.9)
    score = group(gui.grade_letter("A", ("gold_light", "gold", "gold_dark")), "translate(20 18) scale(0.72)") + \
        group(gui.grade_letter("C", ("bronze_light", "bronze", "bronze_dark")), "translate(110 18) scale(0.72)")
    return page("THE THREE ELEMENTS", "2 / 2", [
        (fire, ["Firey - fire", "Burns doors, lights oil, sets off TNT, breaks generators."]),
        (spark, ["Sparky - electricity", "Switches generators, shocks guards and water. Fits in vents."]),
        (wind, ["Windy - wind", "Opens doors, tips barrels, pushes TNT, lowers bridges."]),
        (guard, ["Guards chase heroes; lasers sound the alarm.", "Free the prisoners: they fight the guards."]),
        (score, ["The stage is lost when all three heroes are down.",
                 "Clear it fast, with everyone alive, for an A."]),
    ])


def scene(frame_body, x, y, scale, mirror=False, w=48, h=48):
    sx = -scale if mirror else scale
    return group(frame_body, "translate(%s %s) scale(%s %s) translate(%s %s)" % (
        n(x), n(y), n(sx), n(scale), n(-w / 2.0), n(-h)))


def hint_pictures(index):
    floor = 420
    if index == 0:
        # The cell's mains both open its keypad door and arm the corridor's laser: Sparky switches
        # it on, the team steps between door and beam, he switches it off again.
        return (scene(items.generator_frame("Mains", "on"), 170, floor - 120, 3.4, w=32, h=32) +
                scene(figures.casted_frame("Sparky", figures.casted_poses("Sparky")[1]), 300, floor, 4.4,
                      mirror=True) +
                scene(items.door_frame("Keypad", ("open", "right", 1.0)), 430, floor, 3.4, w=32, h=64) +
                scene(figures.frame("Firey", figures.move_poses()[0]), 560, floor, 4.4) +
                scene(figures.frame("Windy", figures.move_poses()[1]), 670, floor, 4.4) +
                scene(items.laser_frame(True), 820, floor, 3.4, w=32, h=64))
    if index == 1:
        # Firey never climbs stairs: he rides the lift, which Sparky powers from the plant room
        # he reaches through the vent.
        return (scene(items.vent_frame(1, True), 170, floor - 10, 4, w=32, h=32) +
                scene(figures.casted_frame("Sparky", figures.casted_poses("Sparky")[1]), 330, floor, 4.4) +
                scene(items.generator_frame("Generator", "on", 0), 480, floor, 4, w=32, h=32) +
                scene(items.lift_frame("green", 1.0), 700, floor, 3.4, w=32, h=64) +
                scene(figures.frame("Firey", dict(mouth="smile", armF=120)), 820, floor, 4.4, mirror=True))
    if index == 2:
        # Windy has tipped the oil under the laser; Firey lights the puddle and the beam goes dark.
        oil = "".join(scene(effects.puddle_frame("oil", k % 3), 440 + k * 96, floor + 16, 3, w=32, h=16)
                      for k in range(5))
        return (scene(items.barrel_fall("oil", 90, 1.0), 330, floor, 3.4, w=32, h=32) + oil +
                scene(effects.fire_frame(1), 560, floor, 3.4, w=32, h=32) +
                scene(effects.fire_frame(2), 650, floor, 3.4, w=32, h=32) +
                scene(items.laser_frame(False), 740, floor, 3.2, w=32, h=64) +
                scene(figures.cast_frame("Firey", figures.cast_poses("Firey")[2]), 200, floor, 5))
    # A lit oil barrel on the floor below: the blast takes the guard and the floor; Windy floats down.
    return (scene(figures.cast_frame("Firey", figures.cast_poses("Firey")[2]), 250, floor - 200, 3.6) +
            L([rect(160, floor - 200, 260, 12, "concrete")], 2) +
            scene(effects.explosion_frame(1), 470, floor, 4.5, w=64, h=64) +
            scene(figures.frame("Enemy", figures.dead_poses()[2]), 640, floor, 4, mirror=True) +
            scene(figures.frame("Windy", figures.fall_poses()[0]), 820, floor - 60, 4))


HINTS = [
    ("The mains open the cell, and arm the laser.", "Step between door and beam, then switch it off."),
    ("Firey never climbs stairs: he rides the lift.", "Sparky powers it from beyond the vent."),
    ("Fire alone won't stop a laser.", "Let Windy tip the oil under it, then have Firey light it."),
    ("A lit oil barrel blows up.", "Light it from the floor above: guard and floor go. Windy floats down."),
]


def hint(index):
    w, h = 1024, 576
    first, second = HINTS[index]
    body = L([path(rounded_rect_d(4, 4, w - 8, h - 8, 28), "slate_dark")], 3)
    body += L([path(rounded_rect_d(24, 24, w - 48, 70, 18), "rust")], 2.5)
    body += label(w / 2, 72, "HINT %d" % (index + 1), 40)
    body += L([rect(60, 420, w - 120, 14, "concrete")], 2)
    body += hint_pictures(index)
    body += label(w / 2, 490, first, 34)
    body += label(w / 2, 534, second, 26, "grey_100")
    return body


def build(out):
    out.image("", "Background", BW, BH, background_default())
    out.image("Backgrounds", "Background_Tutorial", BW, BH, background_tutorial())
    out.image("Backgrounds", "Background_Prison", BW, BH, background_prison())
    out.image("Backgrounds", "Background_Mansion", BW, BH, background_mansion())
    out.image("", "DefaultBlack", 32, 32, L([rect(0, 0, 32, 32, "black", outline=False)], 0))
    out.image("GUI", "MenuBackground", SW, SH, menu_background())
    for k, kind in enumerate(("Firey", "Sparky", "Windy")):
        out.image("Images", "Loading%d" % (k + 1), SW, SH, loading(kind))
    out.image("Images", "Tutorial1", SW, SH, how_to_1())
    out.image("Images", "Tutorial2", SW, SH, how_to_2())
    for k in range(4):
        out.image("Images", "Prison_Hint_%02d" % (k + 1), 800, 450, group(hint(k), "scale(0.78125)"))
