"""Effects: explosion, fire, the small timed effects, puddles, the status overlays, move flags,
particles and the win spinner."""

import math

from svgkit import (circle, ellipse, flame_body_d, layer, line, n, path, poly, polyline, rect,
                    star, stroke_path, zigzag)
from sheets import CLAMP, LOOP, AnimationFile, Sheet, anim_frames

OW = 1.5


def L(parts, ow=OW):
    return layer(parts, ow=ow)


def flame(cx, base, w, h, lean=0.0, ow=1.2):
    return L([path(flame_body_d(cx, base, w, h, lean), "fire_orange"),
              path(flame_body_d(cx, base, w * 0.62, h * 0.66, lean * 0.6), "fire_yellow", outline=False),
              path(flame_body_d(cx, base, w * 0.28, h * 0.3, lean * 0.3), "fire_pale", outline=False)], ow=ow)


def red_flame(cx, base, w, h, lean=0.0, ow=1.2):
    return L([path(flame_body_d(cx, base, w, h, lean), "fire_red"),
              path(flame_body_d(cx, base, w * 0.7, h * 0.75, lean * 0.7), "fire_orange", outline=False),
              path(flame_body_d(cx, base, w * 0.35, h * 0.4, lean * 0.4), "fire_yellow", outline=False)], ow=ow)


def bolt(points, width=1.8, ow=0.9):
    return L([polyline(points, "volt_cyan", width), polyline(points, "volt_ice", width * 0.4, outline=False)], ow=ow)


def puffs(cx, cy, r, colour, count=6, seed=0, light=None):
    parts = []
    for k in range(count):
        a = math.radians(k * 360.0 / count + seed * 17)
        rr = r * (0.55 + 0.15 * ((k + seed) % 3))
        parts.append(circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.5, rr, colour))
    parts.append(circle(cx, cy, r * 0.7, colour))
    if light:
        parts.append(circle(cx - r * 0.3, cy - r * 0.35, r * 0.3, light, outline=False))
    return L(parts, ow=1.2)


# Explosion (64 x 64) --------------------------------------------------------------------------------

def explosion_frame(step):
    c = 32
    if step == 0:
        return L([poly(star(c, c, 16, 6, 8), "fire_yellow"), circle(c, c, 6, "white", outline=False)])
    if step == 1:
        return L([poly(star(c, c, 26, 16, 11, 10), "fire_orange"), circle(c, c, 15, "fire_yellow", outline=False),
                  circle(c - 3, c - 3, 7, "fire_pale", outline=False)])
    if step == 2:
        return puffs(c, c, 22, "fire_red", 7, 1) + puffs(c, c - 1, 16, "fire_orange", 6, 2) + \
            L([circle(c - 2, c - 3, 8, "fire_yellow", outline=False)], ow=0)
    if step == 3:
        return puffs(c, c - 4, 20, "grey_700", 7, 3) + puffs(c, c + 2, 17, "fire_red", 6, 4) + \
            L([circle(c, c + 2, 8, "fire_orange", outline=False)], ow=0)
    if step == 4:
        embers = L([circle(c + dx, c + dy, 1.6, "fire_orange") for dx, dy in ((-20, 14), (18, 10), (-8, 22), (22, -6))],
                   ow=0.8)
        return puffs(c, c - 8, 20, "grey_500", 7, 5, "grey_300") + embers
    if step == 5:
        return puffs(c, c - 12, 18, "grey_300", 6, 6, "grey_100")
    return L([circle(c - 12, c - 18, 6, "grey_100"), circle(c + 10, c - 22, 5, "grey_100"),
              circle(c, c - 26, 4, "paper")], ow=1.0)


# Fire and the small effects (32 x 32) ----------------------------------------------------------------

def fire_frame(phase):
    sway = [0, 1.5, 2.5, 1, -1, -2][phase]
    tall = [0, 2, 1, -1, 1, -2][phase]
    body = flame(9, 31, 9, 15 + tall * 0.5, -sway * 0.6)
    body += flame(23, 31, 9, 17 - tall * 0.5, sway * 0.7)
    body += flame(16, 31, 12, 25 + tall, sway)
    if phase in (1, 4):
        body += L([circle(12 + sway, 4, 1.2, "fire_yellow")], ow=0.6)
    return body


def minifire_frame(phase):
    sway = [0, 1.5, 0, -1.5][phase]
    return flame(16, 26, 10, 16 + [0, 1, 2, 1][phase], sway)


def minielectric_frame(phase):
    out = ""
    for k in range(3):
        a = phase * 47 + k * 120
        x2, y2 = 16 + math.cos(math.radians(a)) * 13, 16 + math.sin(math.radians(a)) * 13
        out += bolt(zigzag(16, 16, x2, y2, 4, 2.0, phase + k))
    out += L([circle(16, 16, 3.2 if phase % 2 else 2.4, "volt_ice")], ow=0.9)
    return out


def miniwind_frame(phase):
    parts = []
    for k, y in enumerate((9, 16, 23)):
        shift = ((phase + k) % 4) * 3
        x0 = 28 - shift
        x1 = x0 - 14
        bend = [-3, 2.5, -2][k]
        parts.append(stroke_path("M %s %s Q %s %s %s %s" % (n(x0), n(y), n((x0 + x1) / 2), n(y + bend), n(x1), n(y)),
                                 "wind_white" if k != 1 else "wind_mint", 1.8))
    parts.append(stroke_path("M %s 16 a 3.5 3.5 0 1 1 3.5 3.5" % n(10 - (phase % 4) * 1.5), "wind_white", 1.4))
    return L(parts, ow=0.8)


def miniinteract_frame(phase):
    r = 5 + phase * 2.6
    body = L([stroke_path("M %s 16 a %s %s 0 1 1 0 0.01" % (n(16 - r), n(r), n(r)), "gold", 1.8 - phase * 0.25)],
             ow=0.8)
    for k in range(4):
        a = math.radians(45 + k * 90 + phase * 10)
        x, y = 16 + math.cos(a) * (r + 2), 16 + math.sin(a) * (r + 2)
        if phase < 3:
            body += L([poly(star(x, y, 2.4, 0.8, 4), "gold_light")], ow=0.6)
    body += L([circle(16, 16, 2.4 - phase * 0.4, "white")], ow=0.8)
    return body


def puddle_frame(liquid, phase):
    """A liquid film along the top edge of the floor cells it covers, with a few drips."""
    colour, dark, light = (("oil", "oil", "oil_sheen") if liquid == "oil" else ("water", "water_dark", "water_pale"))
    edge = "M -2 0 H 34 V 5 Q 30 7.5 26 5.5 Q 21 8 17 6 Q 12 8.5 8 6 Q 3 7.5 -2 5.5 Z"
    body = L([path(edge, colour), rect(-2, 3.8, 36, 1.6, dark, outline=False)], ow=1.0)
    drip_y = [8.5, 10, 11.5][phase]
    body += L([ellipse(21, drip_y, 1.2, 1.6, colour)], ow=0.8)
    x = [6, 14, 22][phase]
    body += L([line(x, 1.8, x + 5, 1.8, light, 1.2, outline=False), line(x + 13, 2.6, x + 16, 2.6, light, 0.9,
                                                                         outline=False)], ow=0)
    return body


# Status overlays (48 x 48, drawn over a person's frame) ---------------------------------------------

def status_fire(phase):
    sway = [0, 1.5, 2, 0.5, -1, -2][phase]
    grow = [0, 1.5, 3, 2, 0.5, -1][phase]
    out = ""
    out += red_flame(14, 46, 8, 13 + grow, -sway)
    out += red_flame(34, 46, 8, 12 - grow * 0.5, sway)
    out += flame(31, 30, 6, 11 + grow * 0.6, sway)
    out += flame(16, 33, 6, 10 - grow * 0.4, -sway)
    out += flame(27, 12, 7, 12 + grow * 0.7, sway * 1.2)
    out += flame(24, 46, 9, 9 + grow * 0.5, sway * 0.5)
    return out


def status_electric(phase):
    out = ""
    paths = [[(12, 12), (16, 20), (11, 26), (15, 34)], [(36, 10), (31, 18), (36, 25), (32, 32)],
             [(14, 40), (20, 36), (26, 41), (33, 37)], [(20, 4), (25, 9), (29, 3)]]
    for i, pts in enumerate(paths):
        if (i + phase) % 4 != 3:
            jitter = [(x + ((k + phase) % 2) * 1.2 - 0.6, y) for k, (x, y) in enumerate(pts)]
            out += bolt(jitter, 1.8)
    for k in range(3):
        a = math.radians(phase * 70 + k * 120)
        out += L([poly(star(24 + math.cos(a) * 14, 26 + math.sin(a) * 16, 2.4, 0.8, 4), "volt_ice")], ow=0.6)
    return out


# Single images ----------------------------------------------------------------------------------

def move_flag(colour, shade):
    body = L([ellipse(16, 28.5, 9, 2.6, "grey_700"), ellipse(16, 28.5, 5.5, 1.4, shade, outline=False)], ow=1.0)
    body += L([rect(14.8, 4, 2.4, 24.5, "steel_light", rx=1),
               path("M 17 5 L 29 8.5 Q 25 11 29 14 L 17 16 Z", colour),
               path("M 17 11 L 29 14 L 17 16 Z", shade, outline=False),
               circle(16, 4, 2, "gold")])
    return body


def particle_smoke():
    return L([circle(8, 8, 6.5, "grey_300", outline=False), circle(6.5, 6.5, 3, "grey_100", outline=False)], ow=0)


def particle_spark():
    return L([poly(star(8, 8, 7.5, 2, 4), "volt_ice", outline=False), circle(8, 8, 2, "white", outline=False)], ow=0)


def particle_ember():
    return L([circle(4, 4, 3.6, "fire_orange", outline=False), circle(3.5, 3.5, 1.8, "fire_yellow", outline=False)], ow=0)


def particle_dust():
    return L([circle(8, 8, 6, "concrete_light", outline=False, opacity=0.8)], ow=0)


def win_spinner():
    parts = []
    for k in range(16):
        a0 = math.radians(k * 22.5 - 5)
        a1 = math.radians(k * 22.5 + 5)
        colour = "gold_light" if k % 2 else "gold"
        parts.append(poly([(128, 128), (128 + math.cos(a0) * 126, 128 + math.sin(a0) * 126),
                           (128 + math.cos(a1) * 126, 128 + math.sin(a1) * 126)], colour, outline=False, opacity=0.55))
    parts.append(circle(128, 128, 40, "gold_light", outline=False, opacity=0.5))
    return L(parts, ow=0)


# The sign over a character whose order came to nothing: the cursor's no-entry mark, drawn bolder
# to read over the level (32 x 32).

def refused_sign():
    return L([circle(16, 16, 13, "lamp_red"), circle(16, 16, 8.8, "paper", outline=False),
              line(9.5, 22.5, 22.5, 9.5, "lamp_red", 4, outline=False)], ow=2)


def build(out):
    sheet = Sheet("SS_Explosion", "Explosion", "Effects")
    sheet.row(anim_frames("Explosion", [explosion_frame(s) for s in range(7)], 64, 64))
    out.sheet(sheet)
    anim = AnimationFile("Anim_Explosion")
    anim.add_set("Default", "Default", [("Explosion", CLAMP, "Explosion", 0.07)])
    out.animation(anim)

    small = [
        ("Fire", "Fire_Burn", [fire_frame(p) for p in range(6)], 0.08),
        ("MiniFire", "MiniFire_Burn", [minifire_frame(p) for p in range(4)], 0.08),
        ("MiniElectric", "MiniElectric_Spark", [minielectric_frame(p) for p in range(4)], 0.05),
        ("MiniWind", "MiniWind_Blow", [miniwind_frame(p) for p in range(4)], 0.08),
        ("MiniInteract", "MiniInteract_Pulse", [miniinteract_frame(p) for p in range(4)], 0.1),
        ("OilArea", "OilArea_Idle", [puddle_frame("oil", p) for p in range(3)], 0.25),
        ("WaterArea", "WaterArea_Idle", [puddle_frame("water", p) for p in range(3)], 0.25),
    ]
    for image, key, frames, seconds in small:
        sheet = Sheet("SS_" + image, image, "Effects")
        sheet.row(anim_frames(key, frames, 32, 32))
        out.sheet(sheet)
        anim = AnimationFile("Anim_" + image)
        anim.add_set("Default", "Default", [(key, LOOP, key, seconds)])
        out.animation(anim)

    # Status overlays: frames are found by animation name, one set and one layer per effect.
    sheet = Sheet("SS_Effect_Statuses", "Effect_Statuses", "Effects")
    sheet.row(anim_frames("StatusFire", [status_fire(p) for p in range(6)], 48, 48))
    sheet.row(anim_frames("StatusElectric", [status_electric(p) for p in range(4)], 48, 48))
    out.sheet(sheet)
    anim = AnimationFile("Anim_Effect_Statuses")
    anim.add_set("StatusFire", "StatusFire", [("StatusFire", LOOP, "StatusFire", 0.07)])
    anim.add_set("StatusElectric", "StatusElectric", [("StatusElectric", LOOP, "StatusElectric", 0.05)])
    out.animation(anim)

    for name, colour, shade in (("Red", "fire_red", "fire_dark"), ("Yellow", "volt_yellow", "volt_gold"),
                                ("Blue", "wind_teal", "wind_deep")):
        out.image("Effects", "Effect_MoveFlag_" + name, 32, 32, move_flag(colour, shade))
    out.image("Effects", "Effect_Refused", 32, 32, refused_sign())
    out.image("Effects", "Particle_Smoke", 16, 16, particle_smoke())
    out.image("Effects", "Particle_Spark", 16, 16, particle_spark())
    out.image("Effects", "Particle_Ember", 8, 8, particle_ember())
    out.image("Effects", "Particle_Dust", 16, 16, particle_dust())
    out.image("Effects", "WinSpinner", 256, 256, win_spinner())
