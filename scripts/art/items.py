"""Items: doors, spawner doors, cells, barrels, TNT, generators, targets, laser traps, lifts, vents
and bridges. Each kind has one animation description; variants of a kind (door kinds, oil and water
barrels, generator and mains) are separate sheets with the same frame names.

Sizes follow the 32 px tile grid: a frame fills its cells exactly and stands on its bottom edge.
"""

import math

from svgkit import (circle, ellipse, flame_body_d, group, layer, line, n, path, poly, polyline, rect,
                    star, stroke_path, zigzag)
from sheets import CLAMP, LOOP, RESET, AnimationFile, Sheet, anim_frames

OW = 1.5


def L(parts, ow=OW):
    return layer(parts, ow=ow)


def smoke(cx, cy, r, shade="grey_300"):
    return L([circle(cx - r * 0.6, cy + r * 0.2, r * 0.7, shade), circle(cx + r * 0.5, cy + r * 0.1, r * 0.8, shade),
              circle(cx, cy - r * 0.4, r * 0.85, shade),
              circle(cx - r * 0.2, cy - r * 0.5, r * 0.35, "grey_100", outline=False)], ow=1.0)


def small_flame(cx, base, w, h, lean=0.0):
    return L([path(flame_body_d(cx, base, w, h, lean), "fire_orange"),
              path(flame_body_d(cx, base, w * 0.55, h * 0.6, lean * 0.5), "fire_yellow", outline=False)], ow=1.0)


def spark(x1, y1, x2, y2, phase, width=1.4):
    pts = zigzag(x1, y1, x2, y2, 3, 1.3, phase)
    return L([polyline(pts, "volt_cyan", width), polyline(pts, "volt_ice", width * 0.4, outline=False)], ow=0.8)


# Doors (32 x 64) ----------------------------------------------------------------------------------

DW, DH = 32, 64


def jamb(style):
    frame_colour, inner = {"Regular": ("wood_dark", "night"), "Locked": ("steel_dark", "night"),
                           "Keypad": ("steel_dark", "night")}[style]
    parts = [rect(1.5, 1.5, 29, 62.5, frame_colour, rx=1),
             rect(4.5, 5, 23, 59, inner, outline=False)]
    if style == "Regular":
        parts.append(line(2.5, 3, 29.5, 3, "wood", 1.2, outline=False))
    else:
        parts.append(line(2.5, 3, 29.5, 3, "steel", 1.2, outline=False))
    return L(parts)


def door_leaf(style, width, hinge_left=True, broken=0):
    """The leaf seen at an angle: full width when shut, narrower while it swings open."""
    x0 = 4.5 if hinge_left else 27.5 - width
    x1 = x0 + width
    skew = (23 - width) * 0.18
    top_h, bot_h = 5.0, 64.0
    if hinge_left:
        outline = [(x0, top_h), (x1, top_h - skew), (x1, bot_h + skew * 0.2), (x0, bot_h)]
    else:
        outline = [(x0, top_h - skew), (x1, top_h), (x1, bot_h), (x0, bot_h + skew * 0.2)]
    if style == "Regular":
        base, shade, light = "wood", "wood_dark", "wood_light"
    else:
        base, shade, light = "steel", "steel_dark", "steel_light"
    parts = [poly(outline, base)]
    if width > 6:
        inset = max(1.5, width * 0.15)
        px0, px1 = x0 + inset, x1 - inset
        if style == "Regular":
            parts.append(rect(px0, 10, px1 - px0, 20, shade, rx=1, outline=False))
            parts.append(rect(px0, 35, px1 - px0, 23, shade, rx=1, outline=False))
            parts.append(rect(px0 + 1, 11, px1 - px0 - 2, 2, light, outline=False))
            parts.append(rect(px0 + 1, 36, px1 - px0 - 2, 2, light, outline=False))
        else:
            parts.append(rect(px0, 9, px1 - px0, 3, shade, outline=False))
            parts.append(rect(px0, 55, px1 - px0, 3, shade, outline=False))
            for y in (18, 27, 36, 45):
                parts.append(circle(px0 + 1.5, y, 0.9, "steel_light", outline=False))
                parts.append(circle(px1 - 1.5, y, 0.9, "steel_light", outline=False))
        knob_x = x1 - 3 if hinge_left else x0 + 3
        if width > 12:
            parts.append(circle(knob_x, 36, 1.7, "gold" if style == "Regular" else "steel_light"))
    return L(parts)


def padlock(x, y):
    return L([stroke_path("M %s %s v -3 a 3 3 0 0 1 6 0 v 3" % (n(x - 3), n(y)), "steel_light", 1.4),
              rect(x - 4.5, y, 9, 7, "gold", rx=1.2),
              circle(x, y + 3, 1, "ink", outline=False), line(x, y + 3, x, y + 5.5, "ink", 0.8, outline=False)])


def keypad(lit):
    return L([rect(23, 28, 6.5, 9, "grey_900", rx=1),
              circle(26.2, 30.4, 1.3, "lamp_green" if lit else "lamp_red")] +
             [rect(24 + (k % 3) * 1.8, 32.3 + (k // 3) * 1.8, 1.2, 1.2, "grey_300", outline=False) for k in range(6)])


def door_frame(style, state, phase=0):
    """state: 'closed', ('open', side, amount 0..1), ('broken', step)."""
    body = jamb(style)
    if state == "closed":
        body += door_leaf(style, 23)
        if style == "Locked":
            body += L([rect(4, 20, 24, 3.5, "rust", outline=True), rect(4, 44, 24, 3.5, "rust")])
            body += padlock(16, 30)
    elif state[0] == "open":
        _, side, amount = state
        width = 23 - 19.5 * amount
        if style == "Keypad":
            # The keypad door slides into the wall instead of swinging.
            slide = 23 * amount
            x0 = 4.5 + slide if side == "right" else 4.5
            w = 23 - slide
            if w > 0.5:
                body += L([rect(x0, 5, w, 59, "steel"), rect(x0 + 1, 9, max(0.1, w - 2), 3, "steel_dark", outline=False)])
        else:
            body += door_leaf(style, width, hinge_left=(side == "left"))
    else:
        step = state[1]
        if style == "Regular":
            # Burning, then a charred, split leaf hanging from its top hinge.
            if step == 0:
                body += door_leaf(style, 23)
                body += small_flame(11, 62, 7, 12, 1) + small_flame(20, 62, 8, 16, -1) + small_flame(15, 40, 6, 10)
            else:
                parts = [poly([(4.5, 5), (27.5, 5), (27.5, 22), (22, 26), (17, 21), (12, 30), (8, 27), (4.5, 33)],
                              "grey_900"),
                         poly([(5, 52), (9, 48), (14, 53), (18, 50), (25, 55), (27.5, 64), (4.5, 64)], "night")]
                parts.append(line(8, 8, 12, 24, "grey_700", 1, outline=False))
                parts.append(line(19, 7, 22, 20, "grey_700", 1, outline=False))
                body += L(parts)
                body += L([rect(3, 60, 8, 4, "grey_900", rx=1), rect(18, 61, 10, 3, "grey_900", rx=1)])
                if step == 1:
                    body += small_flame(10, 62, 6, 10) + small_flame(22, 62, 6, 9, 1)
                if step <= 2:
                    body += smoke(16, 14 - step * 4, 5)
        else:
            # Blown open: the leaf bent aside, scorched.
            parts = [poly([(4.5, 5), (9, 5), (12, 20), (9, 36), (11, 50), (4.5, 64)], "steel_dark"),
                     poly([(27.5, 8), (23, 14), (24, 30), (21, 44), (27.5, 60)], "steel_dark")]
            body += L(parts)
            if step == 0:
                body += smoke(16, 30, 7, "grey_500")
            elif step == 1:
                body += smoke(16, 18, 6)
    if style == "Keypad":
        open_now = state != "closed" and state[0] == "open"
        body += keypad(open_now)
    return body


def doors(out):
    anim = AnimationFile("Anim_Door")
    anim.add_set("Default", "Default", [
        ("Door_Closed", CLAMP, "Door_Closed", 0.1),
        ("Door_Open_Left", CLAMP, "Door_Open_Left", 0.06),
        ("Door_Open_Right", CLAMP, "Door_Open_Right", 0.06),
        ("Door_Destroyed", CLAMP, "Door_Destroyed", 0.15),
    ])
    out.animation(anim)
    for style, sheet_name in (("Regular", "SS_Door"), ("Locked", "SS_Door_Locked"), ("Keypad", "SS_Door_Keypad")):
        image = {"Regular": "Door", "Locked": "Door_Locked", "Keypad": "Door_Keypad"}[style]
        sheet = Sheet(sheet_name, image, "Items")
        sheet.row(anim_frames("Door_Closed", [door_frame(style, "closed")], DW, DH))
        for side, key in (("left", "Door_Open_Left"), ("right", "Door_Open_Right")):
            sheet.row(anim_frames(key, [door_frame(style, ("open", side, a)) for a in (0.3, 0.65, 1.0)], DW, DH))
        sheet.row(anim_frames("Door_Destroyed", [door_frame(style, ("broken", s)) for s in range(4)], DW, DH))
        out.sheet(sheet)


def shutter_frame(amount):
    """Guard spawner: a steel shutter under a striped lintel; amount 0 shut .. 1 rolled up."""
    body = L([rect(1.5, 1.5, 29, 62.5, "steel_dark", rx=1), rect(4.5, 10, 23, 54, "night", outline=False)])
    stripes = [rect(1.5, 1.5, 29, 7, "volt_yellow")]
    for k in range(5):
        x = 1.5 + k * 7
        stripes.append(poly([(x, 8.5), (x + 3.5, 1.5), (x + 7, 1.5), (x + 3.5, 8.5)], "ink", outline=False))
    body += L(stripes)
    body += group("", None)
    height = 54 * (1 - amount)
    if height > 0.5:
        slats = [rect(4.5, 10, 23, height, "steel")]
        y = 10 + height - 4
        while y > 10:
            slats.append(line(5, y, 27, y, "steel_dark", 1, outline=False))
            y -= 4.5
        slats.append(rect(12, 10 + height - 3.5, 8, 2, "steel_dark", outline=False))
        body += L(slats)
    body += L([circle(28, 5, 1.6, "lamp_red" if amount < 1 else "lamp_green")], ow=1.0)
    return body


def guard_spawner(out):
    anim = AnimationFile("Anim_GuardSpawner")
    anim.add_set("Default", "Default", [
        ("Door_Opening", CLAMP, "Door_Opening", 0.08),
        ("Door_Closing", CLAMP, "Door_Closing", 0.08),
    ])
    out.animation(anim)
    sheet = Sheet("SS_GuardSpawner", "GuardSpawner", "Items")
    steps = [0.0, 0.3, 0.6, 0.85, 1.0]
    sheet.row(anim_frames("Door_Opening", [shutter_frame(a) for a in steps], DW, DH))
    sheet.row(anim_frames("Door_Closing", [shutter_frame(a) for a in reversed(steps)], DW, DH))
    out.sheet(sheet)


def cell_frame(amount):
    """Prison cell gate: bars that slide to the right; amount 0 shut .. 1 open."""
    body = L([rect(1.5, 1.5, 29, 62.5, "concrete_dark", rx=1), rect(4.5, 5, 23, 59, "night", outline=False)])
    body += L([rect(5, 40, 22, 24, "grey_900", outline=False), rect(7, 52, 12, 4, "concrete", rx=1)])
    shift = 19 * amount
    bars = []
    for k in range(5):
        x = 6.5 + k * 4.8 + shift
        if x < 28:
            bars.append(rect(x, 5, 2.2, 59, "rust"))
    gate_x = 4.5 + shift
    bars.append(rect(gate_x, 7, min(23.0, 31 - gate_x), 3, "rust_dark"))
    bars.append(rect(gate_x, 55, min(23.0, 31 - gate_x), 3, "rust_dark"))
    body += L(bars)
    body += L([rect(26.5, 30, 4, 8, "steel_dark", rx=1), circle(28.5, 32, 1, "lamp_red" if amount < 0.5 else "lamp_green")],
              ow=1.0)
    return body


def cells(out):
    anim = AnimationFile("Anim_Cell")
    anim.add_set("Default", "Default", [
        ("Openable_Cell_Closed", CLAMP, "Openable_Cell_Closed", 0.07),
        ("Openable_Cell_Open", CLAMP, "Openable_Cell_Open", 0.07),
    ])
    out.animation(anim)
    sheet = Sheet("SS_Cell", "Cell", "Items")
    steps = [0.0, 0.35, 0.7, 1.0]
    sheet.row(anim_frames("Openable_Cell_Closed", [cell_frame(a) for a in reversed(steps)], DW, DH))
    sheet.row(anim_frames("Openable_Cell_Open", [cell_frame(a) for a in steps], DW, DH))
    out.sheet(sheet)


# Barrels (32 x 32) --------------------------------------------------------------------------------

def barrel_body(liquid):
    base, shade = ("oil", "grey_900") if liquid == "oil" else ("water_dark", "slate")
    parts = [rect(6, 4, 20, 27, base, rx=3),
             rect(20, 5.5, 4.5, 24, shade, rx=1.5, outline=False),
             rect(8, 6, 2.5, 23, "oil_sheen" if liquid == "oil" else "water", rx=1, outline=False),
             rect(5.5, 9, 21, 2.4, "steel", outline=False), rect(5.5, 24, 21, 2.4, "steel", outline=False),
             ellipse(16, 4.5, 9.5, 2, "steel_dark", outline=False)]
    body = L(parts)
    if liquid == "oil":
        body += L([poly([(16, 13), (21, 22), (11, 22)], "fire_orange")], ow=0.8)
        body += L([path(flame_body_d(16, 21, 3, 5.5), "fire_red")], ow=0.0)
    else:
        body += L([path("M 16 13 C 19 17 21 19 21 20.5 A 5 5 0 0 1 11 20.5 C 11 19 13 17 16 13 Z", "water_pale")],
                  ow=0.8)
    return body


def barrel_fall(liquid, angle, spill):
    """The barrel turned by angle (degrees, negative to the left) about its bottom centre, then
    shifted so that lying flat it fills the cell."""
    t = abs(angle) / 90.0
    sign = -1 if angle < 0 else 1
    dx, dy = -sign * 14 * t, -11 * t
    body = group(barrel_body(liquid), "translate(%s %s) rotate(%s 16 31)" % (n(dx), n(dy), n(angle)))
    if spill > 0:
        # Liquid pours from the open top and pools on the floor on that side.
        colour, light = ("oil", "oil_sheen") if liquid == "oil" else ("water", "water_pale")
        mouth_x = 3.0 if sign < 0 else 29.0
        reach = 3 + spill * 9
        pool_x = mouth_x + sign * 1 - sign * reach * 0.2
        pour = L([path("M %s 17 Q %s 19 %s 29 L %s 29 Q %s 21 %s 21 Z" % (
            n(mouth_x), n(mouth_x + sign * 3), n(mouth_x + sign * 1.5), n(mouth_x - sign * 1.5),
            n(mouth_x - sign * 1), n(mouth_x)), colour),
            ellipse(pool_x, 30, reach, 1.8, colour)], ow=1.0)
        body = body + pour + L([line(pool_x - reach * 0.5, 29.6, pool_x + reach * 0.3, 29.6, light, 0.9,
                                     outline=False)], ow=0)
    return body


def barrel_burst(liquid, step):
    base, shade = ("oil", "grey_900") if liquid == "oil" else ("water_dark", "slate")
    if step == 0:
        return barrel_body(liquid) + small_flame(16, 6, 10, 10) + L([poly(star(16, 12, 11, 5, 8), "fire_yellow")],
                                                                   ow=1.0)
    shell = [poly([(6, 31), (6, 16), (9, 12), (11, 17), (14, 11), (17, 18), (21, 12), (23, 17), (26, 14), (26, 31)],
                  base),
             rect(20, 18, 4.5, 12, shade, outline=False),
             rect(5.5, 24, 21, 2.4, "steel", outline=False)]
    body = L(shell)
    if step == 1:
        body += small_flame(12, 16, 6, 9) + small_flame(20, 16, 5, 7, 1) + smoke(16, 6, 4)
    elif step == 2:
        body += smoke(15, 7, 3.5, "grey_500")
    return body


def barrels(out):
    anim = AnimationFile("Anim_Barrel")
    anim.add_set("Default", "Default", [
        ("Barrel_Idle", LOOP, "Barrel_Idle", 0.2),
        ("Barrel_Fall_Left", CLAMP, "Barrel_Fall_Left", 0.06),
        ("Barrel_Fall_Right", CLAMP, "Barrel_Fall_Right", 0.06),
        ("Barrel_Destroyed", CLAMP, "Barrel_Destroyed", 0.12),
    ])
    out.animation(anim)
    for liquid, sheet_name, image in (("oil", "SS_OilBarrel", "OilBarrel"), ("water", "SS_WaterBarrel", "WaterBarrel")):
        sheet = Sheet(sheet_name, image, "Items")
        sheet.row(anim_frames("Barrel_Idle", [barrel_body(liquid)], 32, 32))
        steps = [(-20, 0), (-50, 0), (-78, 0), (-90, 0.4), (-90, 1.0)]
        sheet.row(anim_frames("Barrel_Fall_Left", [barrel_fall(liquid, a, s) for a, s in steps], 32, 32))
        sheet.row(anim_frames("Barrel_Fall_Right", [barrel_fall(liquid, -a, s) for a, s in steps], 32, 32))
        sheet.row(anim_frames("Barrel_Destroyed", [barrel_burst(liquid, s) for s in range(4)], 32, 32))
        out.sheet(sheet)


# TNT (32 x 32) ------------------------------------------------------------------------------------

def tnt_body(phase=0, rolling=False):
    parts = [rect(3.5, 7, 25, 22, "wood", rx=2),
             rect(3.5, 7, 25, 3, "wood_light", outline=False),
             rect(22, 10, 6, 18.5, "wood_dark", outline=False),
             line(4, 13, 28, 13, "wood_dark", 1, outline=False), line(4, 23, 28, 23, "wood_dark", 1, outline=False),
             rect(7, 14.5, 18, 7, "fire_red", rx=1, outline=False)]
    body = L(parts)
    # Letters as strokes so that they need no font.
    letters = [polyline([(8.5, 15.8), (12, 15.8)], "paper", 1.3), polyline([(10.25, 15.8), (10.25, 20.3)], "paper", 1.3),
               polyline([(13.5, 20.3), (13.5, 15.8), (17, 20.3), (17, 15.8)], "paper", 1.3),
               polyline([(18.5, 15.8), (22, 15.8)], "paper", 1.3), polyline([(20.25, 15.8), (20.25, 20.3)], "paper", 1.3)]
    body += layer(letters, ow=0)
    body += L([stroke_path("M 16 7 Q 17 3 21 3.5", "grey_900", 1.2)], ow=0.6)
    if rolling:
        body += L([poly(star(21.5, 3.5, 2.6 if phase % 2 else 1.8, 0.9, 5, phase * 30), "fire_yellow")], ow=0.6)
    return body


def tnt_destroyed(step):
    body = L([poly([(3, 31), (6, 24), (10, 29), (13, 22), (18, 28), (23, 23), (29, 31)], "wood_dark"),
              rect(5, 27, 9, 3, "wood", outline=False), rect(17, 28, 8, 2.5, "wood", outline=False)])
    if step == 0:
        body = L([poly(star(16, 20, 14, 6, 9), "fire_yellow"), circle(16, 20, 5, "fire_pale", outline=False)],
                 ow=1.0) + body
    elif step == 1:
        body += smoke(16, 14, 5)
    return body


def tnt(out):
    anim = AnimationFile("Anim_TNT")
    anim.add_set("Default", "Default", [
        ("TNT_Idle", LOOP, "TNT_Idle", 0.2),
        ("TNT_Rolling", LOOP, "TNT_Rolling", 0.08),
        ("TNT_Destroyed", CLAMP, "TNT_Destroyed", 0.12),
    ])
    out.animation(anim)
    sheet = Sheet("SS_TNT", "TNT", "Items")
    sheet.row(anim_frames("TNT_Idle", [tnt_body()], 32, 32))
    sheet.row(anim_frames("TNT_Rolling", [tnt_body(p, True) for p in range(2)], 32, 32))
    sheet.row(anim_frames("TNT_Destroyed", [tnt_destroyed(s) for s in range(3)], 32, 32))
    out.sheet(sheet)


# Generators (32 x 32) -------------------------------------------------------------------------------

def generator_frame(kind, state, phase=0):
    """kind: 'Generator' (a floor unit) or 'Mains' (a wall box with a lever)."""
    on = state == "on"
    if kind == "Generator":
        if state == "broken":
            body = L([poly([(3, 31), (3, 14), (8, 10), (12, 15), (17, 9), (24, 14), (29, 12), (29, 31)], "steel_dark"),
                      rect(7, 18, 9, 8, "night", outline=False), line(9, 19, 14, 25, "grey_700", 1, outline=False),
                      rect(2, 28.5, 28, 3, "grey_900", outline=False)])
            if phase == 0:
                body += L([poly(star(16, 14, 12, 5, 8), "fire_yellow")], ow=1.0) + body
            if phase <= 1:
                body += smoke(18, 7, 4.5, "grey_500" if phase == 0 else "grey_300")
            if phase == 1:
                body += spark(8, 12, 4, 6, 1)
            return body
        parts = [rect(3, 11, 26, 20, "steel", rx=2),
                 rect(22, 12.5, 5.5, 17, "steel_dark", rx=1, outline=False),
                 rect(2, 28.5, 28, 3, "grey_900"),
                 rect(6, 15, 11, 9, "grey_900", rx=1, outline=False)]
        for k in range(3):
            parts.append(line(7.5, 17 + k * 2.6, 15.5, 17 + k * 2.6, "steel_dark", 1, outline=False))
        parts += [rect(7, 6, 3, 5.5, "steel_dark"), rect(20, 6, 3, 5.5, "steel_dark"),
                  circle(8.5, 5.5, 2, "gold"), circle(21.5, 5.5, 2, "gold"),
                  circle(24.5, 19, 2.2, "lamp_green" if on else "lamp_red")]
        body = L(parts)
        body += L([polyline([(12.5, 25.2), (10.8, 27), (12.8, 27), (11, 29)], "volt_yellow" if on else "grey_500", 1)],
                  ow=0.5)
        if on:
            body += spark(10, 5, 20, 5.5, phase, 1.6)
            if phase % 2 == 0:
                body += L([circle(24.5, 19, 3.8, "lamp_green", opacity=0.35, outline=False)], ow=0)
        return body
    # Mains: a box on the wall with a lever and a lamp.
    if state == "broken":
        body = L([rect(4, 4, 24, 24, "grey_900", rx=2), poly([(4, 4), (12, 4), (9, 14), (4, 12)], "steel_dark"),
                  rect(8, 10, 12, 13, "night", outline=False)])
        if phase == 0:
            body += L([poly(star(16, 16, 12, 5, 8), "fire_yellow")], ow=1.0)
        if phase <= 1:
            body += smoke(16, 8, 4.5)
        return body
    parts = [rect(4, 4, 24, 24, "slate", rx=2), rect(22, 6, 4, 20, "slate_dark", rx=1, outline=False),
             rect(8, 8, 10, 16, "slate_dark", rx=1, outline=False),
             circle(23.5, 9, 2.2, "lamp_green" if on else "lamp_red")]
    body = L(parts)
    lever_end = (13, 10) if on else (13, 22)
    body += L([line(13, 16, lever_end[0], lever_end[1], "steel_light", 2), circle(lever_end[0], lever_end[1], 2.3, "fire_red"),
               circle(13, 16, 1.6, "grey_900")])
    body += L([poly([(21, 15), (24, 15), (22, 19), (25, 19), (20, 25), (21.5, 20), (19, 20)],
                    "volt_yellow" if on else "grey_300")], ow=0.6)
    if on and phase % 2 == 0:
        body += L([circle(23.5, 9, 3.8, "lamp_green", opacity=0.35, outline=False)], ow=0)
    return body


def generators(out):
    anim = AnimationFile("Anim_Generator")
    anim.add_set("Default", "Default", [
        ("Generator_Off", CLAMP, "Generator_Off", 0.1),
        ("Generator_Active", LOOP, "Generator_Active", 0.08),
        ("Generator_Destroyed", CLAMP, "Generator_Destroyed", 0.15),
    ])
    out.animation(anim)
    for kind in ("Generator", "Mains"):
        sheet = Sheet("SS_" + kind, kind, "Items")
        sheet.row(anim_frames("Generator_Off", [generator_frame(kind, "off")], 32, 32))
        sheet.row(anim_frames("Generator_Active", [generator_frame(kind, "on", p) for p in range(4)], 32, 32))
        sheet.row(anim_frames("Generator_Destroyed", [generator_frame(kind, "broken", p) for p in range(3)], 32, 32))
        out.sheet(sheet)


# Target (32 x 64) and its objective marker (32 x 32) ----------------------------------------------

def target_frame(active, phase=0):
    body = L([rect(1.5, 12, 29, 52, "steel_dark", rx=1), rect(4.5, 15, 23, 49, "night", outline=False)])
    # The sign above the exit: a lit green board with an arrow, dark when switched off.
    sign = "lamp_green" if active else "grey_700"
    body += L([rect(3, 1.5, 26, 9, sign, rx=1.5)])
    arrow_dx = [0, -1, -2, -1][phase % 4] if active else 0
    body += L([poly([(9 + arrow_dx, 6), (13 + arrow_dx, 3), (13 + arrow_dx, 4.8), (23 + arrow_dx, 4.8),
                     (23 + arrow_dx, 7.2), (13 + arrow_dx, 7.2), (13 + arrow_dx, 9)],
                    "white" if active else "grey_500")], ow=0)
    if active:
        # The door stands open on a bright way out.
        body += L([rect(4.5, 15, 23, 49, "wind_mint", outline=False),
                   poly([(8, 64), (11, 20), (21, 20), (24, 64)], "wind_white", outline=False, opacity=0.6)], ow=0)
        body += L([poly([(4.5, 15), (9, 13), (9, 64), (4.5, 64)], "steel")])
        for k in range(3):
            y = 24 + ((phase * 6 + k * 14) % 38)
            body += L([circle(14 + k * 3, y, 0.9, "white", outline=False)], ow=0)
    else:
        body += L([rect(4.5, 15, 23, 49, "steel"), rect(7, 19, 18, 16, "steel_dark", rx=1, outline=False),
                   rect(7, 39, 18, 20, "steel_dark", rx=1, outline=False), circle(24, 40, 1.6, "steel_light")])
    return body


def objective_frame(phase):
    dy = [0, -1, -2, -2, -1, 0][phase]
    body = L([poly(star(16, 11 + dy, 8, 3.6, 5), "gold"),
              poly(star(16, 11 + dy, 4.2, 1.9, 5), "gold_light", outline=False)])
    body += L([poly([(11, 21 + dy), (21, 21 + dy), (16, 29 + dy)], "gold")])
    if phase in (1, 2):
        body += L([poly(star(24, 5 + dy, 2.4, 0.8, 4), "white")], ow=0.6)
    return body


def targets(out):
    anim = AnimationFile("Anim_Target")
    anim.add_set("Default", "Default", [
        ("Target_Activated", LOOP, "Target_Activated", 0.12),
        ("Target_Deactivated", CLAMP, "Target_Deactivated", 0.1),
    ])
    out.animation(anim)
    sheet = Sheet("SS_Target", "Target", "Items")
    sheet.row(anim_frames("Target_Activated", [target_frame(True, p) for p in range(4)], DW, DH))
    sheet.row(anim_frames("Target_Deactivated", [target_frame(False)], DW, DH))
    out.sheet(sheet)

    anim = AnimationFile("Anim_Objective")
    anim.add_set("Default", "Default", [("Objective_Idle", LOOP, "Objective_Idle", 0.1)])
    out.animation(anim)
    sheet = Sheet("SS_Objective", "Objective", "Effects")
    sheet.row(anim_frames("Objective_Idle", [objective_frame(p) for p in range(6)], 32, 32))
    out.sheet(sheet)


# Laser trap (32 x 64): a beam from a ceiling emitter to a floor receiver ---------------------------

def laser_frame(active, phase=0):
    body = ""
    if active:
        w = [2.6, 3.2, 2.4, 3.0][phase % 4]
        body += L([rect(16 - w * 1.4, 8, w * 2.8, 50, "laser", opacity=0.35, outline=False)], ow=0)
        body += L([rect(16 - w / 2, 8, w, 50, "laser", outline=False), rect(16 - w / 6, 8, w / 3, 50, "laser_pale",
                                                                            outline=False)], ow=0)
    lens = "laser" if active else "grey_900"
    body += L([rect(8, 0.5, 16, 6, "steel_dark", rx=1), rect(11, 5.5, 10, 3.5, "steel", rx=1), circle(16, 8.5, 2.2, lens)])
    body += L([rect(8, 57.5, 16, 6, "steel_dark", rx=1), rect(11, 55, 10, 3.5, "steel", rx=1), circle(16, 55.5, 2.2, lens)])
    if active:
        body += L([circle(16, 8.5, 3.6, "laser_pale", opacity=0.5, outline=False),
                   circle(16, 55.5, 3.6, "laser_pale", opacity=0.5, outline=False)], ow=0)
    return body


def lasers(out):
    anim = AnimationFile("Anim_Laser")
    anim.add_set("Default", "Default", [
        ("Laser_Activated", LOOP, "Laser_Activated", 0.07),
        ("Laser_Deactivated", CLAMP, "Laser_Deactivated", 0.1),
    ])
    out.animation(anim)
    sheet = Sheet("SS_Laser", "Laser", "Items")
    sheet.row(anim_frames("Laser_Activated", [laser_frame(True, p) for p in range(4)], DW, DH))
    sheet.row(anim_frames("Laser_Deactivated", [laser_frame(False)], DW, DH))
    out.sheet(sheet)


# Lift (32 x 64) and vent (32 x 32) ------------------------------------------------------------------

def lift_frame(lamp, opening=0.0, powered=True):
    body = L([rect(1.5, 8, 29, 56, "steel_dark", rx=1), rect(4.5, 11, 23, 53, "night" if powered else "grey_900",
                                                              outline=False)])
    if opening > 0 and powered:
        body += L([rect(4.5, 11, 23, 53, "volt_pale", outline=False), rect(4.5, 58, 23, 6, "steel_light",
                                                                           outline=False)], ow=0)
    half = 11.5 * (1 - opening)
    leaf = "steel" if powered else "steel_dark"
    if half > 0.3:
        body += L([rect(4.5, 11, half, 53, leaf), rect(27.5 - half, 11, half, 53, leaf)])
        body += L([line(4.5 + half - 1.5, 13, 4.5 + half - 1.5, 62, "steel_light", 0.8, outline=False),
                   line(27.5 - half + 1.5, 13, 27.5 - half + 1.5, 62, "steel_dark", 0.8, outline=False)], ow=0)
    colours = {"green": "lamp_green", "amber": "fire_yellow", "off": "grey_900", "red": "lamp_red"}
    body += L([rect(9, 0.5, 14, 6.5, "grey_900", rx=1.5), circle(13, 3.8, 1.8, colours[lamp]),
               poly([(18, 5.5), (20, 2), (22, 5.5)], "grey_300" if lamp != "off" else "grey_700")])
    return body


def vent_frame(phase, powered):
    body = L([rect(2, 4, 28, 24, "steel_dark", rx=2), rect(5, 7, 22, 18, "night", outline=False)])
    if powered:
        a = phase * 30
    else:
        a = 10
    blades = []
    for k in range(3):
        ang = math.radians(a + k * 120)
        x, y = 16 + math.cos(ang) * 7, 16 + math.sin(ang) * 7
        blades.append(line(16, 16, x, y, "grey_500" if powered else "grey_700", 3.2, outline=False))
    body += layer(blades, ow=0)
    body += L([circle(16, 16, 1.8, "grey_300", outline=False)], ow=0)
    slats = []
    for k in range(4):
        slats.append(rect(5, 8.5 + k * 4.4, 22, 1.8, "steel", outline=False))
    body += layer(slats, ow=0)
    for x, y in ((5, 7), (27, 7), (5, 25), (27, 25)):
        body += L([circle(x, y, 1, "steel_light", outline=False)], ow=0)
    body += L([circle(27, 28.5, 1.8, "lamp_green" if powered else "grey_900")], ow=1.0)
    return body


def lifts(out):
    anim = AnimationFile("Anim_Elevator")
    anim.add_set("Default", "Default", [
        ("Elevator_Idle", LOOP, "Elevator_Idle", 0.5),
        ("Elevator_Off", CLAMP, "Elevator_Off", 0.1),
        ("Elevator_Active", CLAMP, "Elevator_Active", 0.12),
        ("Elevator_Using", RESET, "Elevator_Using", 0.08),
    ])
    out.animation(anim)
    sheet = Sheet("SS_Elevator", "Elevator", "Items")
    sheet.row(anim_frames("Elevator_Idle", [lift_frame("green")], DW, DH))
    sheet.row(anim_frames("Elevator_Off", [lift_frame("off", powered=False)], DW, DH))
    sheet.row(anim_frames("Elevator_Active", [lift_frame(l) for l in ("red", "amber", "off", "amber", "green")], DW, DH))
    sheet.row(anim_frames("Elevator_Using", [lift_frame("green", o) for o in (0.0, 0.4, 0.8, 1.0, 1.0, 0.6, 0.2)],
                          DW, DH))
    out.sheet(sheet)

    anim = AnimationFile("Anim_Vent")
    anim.add_set("Default", "Default", [
        ("Elevator_Idle", LOOP, "Vent_Idle", 0.06),
        ("Elevator_Off", CLAMP, "Vent_Off", 0.1),
    ])
    out.animation(anim)
    sheet = Sheet("SS_Vent", "Vent", "Items")
    sheet.row(anim_frames("Vent_Idle", [vent_frame(p, True) for p in range(4)], 32, 32))
    sheet.row(anim_frames("Vent_Off", [vent_frame(0, False)], 32, 32))
    out.sheet(sheet)


# Bridge (96 x 96): the pivot cell is the bottom-left one; the deck lies along the bottom row -------

BW = 96


def bridge_deck(angle, broken=False):
    """The deck hinged at the pivot, turned up by angle degrees (0 lowered, 90 raised)."""
    length = 93 if not broken else 46
    parts = [rect(2, 64, length, 9, "wood", rx=1.5), rect(2, 64, length, 2.5, "wood_light", outline=False),
             rect(2, 70, length, 3, "wood_dark", outline=False)]
    for k in range(1, int(length // 8) + 1):
        x = 2 + k * 8
        if x < 2 + length - 2:
            parts.append(line(x, 66.5, x, 72, "wood_dark", 0.8, outline=False))
    for x in (14, 46, 78):
        if x < 2 + length:
            parts.append(rect(x, 64, 4, 9, "steel_dark", outline=False))
    if broken:
        parts.append(poly([(2 + length, 64), (2 + length + 5, 66), (2 + length + 1, 69), (2 + length + 6, 73),
                           (2 + length, 73)], "wood"))
    deck = layer(parts, ow=OW)
    body = group(deck, "rotate(%s 6 68)" % n(-angle)) if angle else deck
    hinge = L([circle(6, 68, 5.5, "steel_dark"), circle(6, 68, 2.2, "steel_light")])
    # A chain from the deck's end to a ring in the wall above the pivot keeps it from looking loose.
    tip = (6 + 88 * math.cos(math.radians(angle)), 68 - 88 * math.sin(math.radians(angle)))
    chain = ""
    if not broken and angle < 85:
        chain = L([line(4, 4, tip[0], tip[1] - 3, "grey_700", 1.2)], ow=0.6) + L([circle(4, 4, 2.6, "steel")], ow=1.0)
    return chain + body + hinge


def bridges(out):
    anim = AnimationFile("Anim_Bridge")
    anim.add_set("Default", "Default", [
        ("Bridge_Down", CLAMP, "Bridge_Down", 0.07),
        ("Bridge_Up", CLAMP, "Bridge_Up", 0.07),
        ("Bridge_Broken", CLAMP, "Bridge_Broken", 0.1),
    ])
    out.animation(anim)
    angles = [90, 70, 45, 20, 0]
    broken = bridge_deck(-35, broken=True)
    for sheet_name, image, mirror in (("SS_Bridge", "Bridge", False), ("SS_Bridge_Left", "Bridge_Left", True)):
        def place(body):
            return group(body, "translate(%d 0) scale(-1 1)" % BW) if mirror else body
        sheet = Sheet(sheet_name, image, "Items", max_width=1024)
        sheet.row(anim_frames("Bridge_Down", [place(bridge_deck(a)) for a in angles], BW, BW))
        sheet.row(anim_frames("Bridge_Up", [place(bridge_deck(a)) for a in reversed(angles)], BW, BW))
        sheet.row(anim_frames("Bridge_Broken", [place(broken)], BW, BW))
        out.sheet(sheet)


def build(out):
    doors(out)
    guard_spawner(out)
    cells(out)
    barrels(out)
    tnt(out)
    generators(out)
    targets(out)
    lasers(out)
    lifts(out)
    bridges(out)
