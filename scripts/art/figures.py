"""The six people of the game, drawn facing left in 48 x 48 frames, standing on the frame's bottom.

Firey (fire: red robe, pointed hood), Sparky (electricity: yellow suit, cyan spiky crest), Windy
(wind: teal tunic, long white scarf), Enemy (navy guard with cap and pistol), MeleeGuard (broad
navy guard with cap and baton) and Prisoner (orange overalls, bald).

A figure is built from a pose: a few angles and offsets. Limbs are outlined strokes; the body
parts of one layer share a single outer outline.
"""

import math

from svgkit import (Recolour, circle, ellipse, flash_map, group, layer, line, n, path, poly,
                    polyline, rect, star, stroke_path, zigzag, flame_body_d)
from sheets import CLAMP, LOOP, AnimationFile, Sheet, anim_frames

W, H = 48, 48
GROUND = 46.0
LEG = 11.0
ARM = 8.5

PEOPLE = ["Firey", "Sparky", "Windy", "Enemy", "MeleeGuard", "Prisoner"]


def dir_vec(deg):
    """Unit vector of a limb: 0 hangs down, 90 points forward (left), 180 up."""
    a = math.radians(deg)
    return -math.sin(a), math.cos(a)


class Pose(dict):
    def __getattr__(self, key):
        defaults = {"up": 0, "lean": 0, "legF": 0, "legB": 0, "armF": 6, "armB": -6, "eyes": "open",
                    "mouth": "flat", "phase": 0, "liftF": 0, "liftB": 0, "grounded": True,
                    "bodyW": 12, "hold": None}
        return self.get(key, defaults.get(key))


class Figure:
    """Collects the parts of one frame in layers drawn back to front."""

    def __init__(self, pose):
        self.p = pose
        self.fx_back = []    # raw svg behind everything
        self.back = []       # far limbs, scarf tails
        self.main = []       # legs, body, head
        self.front = []      # near arm and what it holds
        self.detail = []     # face and trims, no outline
        self.fx_front = []   # raw svg over everything
        up = pose.up
        self.hip = (24.0, 35.0 - up)
        self.head = (23.0, 15.0 - up)
        self.shoulderF = (22.0, 26.0 - up)
        self.shoulderB = (27.0, 26.0 - up)
        self.tf = "rotate(%s %s %s)" % (n(-pose.lean), n(self.hip[0]), n(self.hip[1])) if pose.lean else None

    # Where a point of the upper body ends up after the lean.
    def lean_pt(self, x, y):
        if not self.p.lean:
            return x, y
        a = math.radians(-self.p.lean)
        hx, hy = self.hip
        dx, dy = x - hx, y - hy
        return hx + dx * math.cos(a) - dy * math.sin(a), hy + dx * math.sin(a) + dy * math.cos(a)

    def hand(self, front=True):
        sx, sy = self.shoulderF if front else self.shoulderB
        dx, dy = dir_vec(self.p.armF if front else self.p.armB)
        return self.lean_pt(sx + dx * ARM, sy + dy * ARM)

    def leg(self, front, colour, boot, width=4.6, hip_dx=0.0):
        angle = self.p.legF if front else self.p.legB
        lift = self.p.liftF if front else self.p.liftB
        hx, hy = self.hip[0] + hip_dx, self.hip[1]
        dx, dy = dir_vec(angle)
        if self.p.grounded:
            length = (GROUND - 1.5 - lift - hy) / max(dy, 0.3)
        else:
            length = LEG
        fx, fy = hx + dx * length, hy + dy * length
        target = self.main if front else self.back
        target.append(line(hx, hy, fx, fy, colour, width))
        # Boot: a rounded toe pointing forward.
        target.append(path("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z" % (
            n(fx + 2.2), n(fy - 1.6), n(fx - 1), n(fy - 2.4), n(fx - 4.2), n(fy + 0.2),
            n(fx - 4.4), n(fy + 1.6), n(fx - 1), n(fy + 1.9), n(fx + 2.4), n(fy + 1.6)), boot))
        return fx, fy

    def arm(self, front, sleeve, hand_colour, width=4.0, hand_r=2.2, cuff=None):
        sx, sy = self.shoulderF if front else self.shoulderB
        dx, dy = dir_vec(self.p.armF if front else self.p.armB)
        ex, ey = sx + dx * ARM, sy + dy * ARM
        target = self.front if front else self.back
        target.append(line(sx, sy, ex - dx * 1.5, ey - dy * 1.5, sleeve, width, tf=self.tf))
        if cuff:
            target.append(line(ex - dx * 2.6, ey - dy * 2.6, ex - dx * 1.4, ey - dy * 1.4, cuff, width + 0.6,
                               outline=False, tf=self.tf))
        target.append(circle(ex, ey, hand_r, hand_colour, tf=self.tf))
        return ex, ey

    def torso(self, fill, shade, width=None, top=23.0, bottom=36.0):
        w = width or self.p.bodyW
        up = self.p.up
        x0 = 24.0 - w / 2.0
        self.main.append(rect(x0, top - up, w, bottom - top, fill, rx=3.2, tf=self.tf))
        self.main.append(rect(x0 + w - 3.2, top - up + 1.5, 2.4, bottom - top - 3, shade, rx=1.2, outline=False,
                              tf=self.tf))

    def skull(self, skin="skin", r=8.0):
        hx, hy = self.head
        self.main.append(circle(hx, hy, r, skin, tf=self.tf))

    def face(self, dx=0.0, dy=0.0, brows=None):
        hx, hy = self.head
        hx += dx
        hy += dy
        eyes = self.p.eyes
        parts = []
        for ex in (hx - 4.6, hx + 0.4):
            ey = hy + 0.8
            if eyes == "open":
                parts.append(ellipse(ex, ey, 1.05, 1.7, "ink", outline=False, tf=self.tf))
                parts.append(circle(ex - 0.35, ey - 0.7, 0.45, "white", outline=False, tf=self.tf))
            elif eyes == "wide":
                parts.append(circle(ex, ey, 1.8, "white", outline=False, tf=self.tf))
                parts.append(circle(ex - 0.3, ey, 0.9, "ink", outline=False, tf=self.tf))
            elif eyes == "closed":
                parts.append(stroke_path("M %s %s Q %s %s %s %s" % (n(ex - 1.4), n(ey), n(ex), n(ey + 1.2),
                                                                    n(ex + 1.4), n(ey)), "ink", 0.9,
                                         outline=False, tf=self.tf))
            elif eyes == "x":
                parts.append(line(ex - 1.3, ey - 1.3, ex + 1.3, ey + 1.3, "ink", 0.9, outline=False, tf=self.tf))
                parts.append(line(ex - 1.3, ey + 1.3, ex + 1.3, ey - 1.3, "ink", 0.9, outline=False, tf=self.tf))
            elif eyes == "squint":
                parts.append(line(ex - 1.3, ey, ex + 1.3, ey, "ink", 1.1, outline=False, tf=self.tf))
        if brows:
            for ex in (hx - 4.6, hx + 0.4):
                parts.append(line(ex - 1.5, hy - 2.2 + brows, ex + 1.5, hy - 2.2 - brows, "ink", 0.9,
                                  outline=False, tf=self.tf))
        mx, my = hx - 3.2, hy + 4.6
        mouth = self.p.mouth
        if mouth == "smile":
            parts.append(stroke_path("M %s %s Q %s %s %s %s" % (n(mx - 1.5), n(my - 0.4), n(mx), n(my + 1),
                                                                n(mx + 1.5), n(my - 0.4)), "ink", 0.8,
                                     outline=False, tf=self.tf))
        elif mouth == "o":
            parts.append(ellipse(mx, my, 1.0, 1.3, "ink", outline=False, tf=self.tf))
        elif mouth == "grit":
            parts.append(rect(mx - 1.8, my - 0.7, 3.6, 1.6, "white", outline=False, tf=self.tf))
            parts.append(line(mx - 1.8, my + 0.1, mx + 1.8, my + 0.1, "ink", 0.5, outline=False, tf=self.tf))
        else:
            parts.append(line(mx - 1.1, my, mx + 1.1, my, "ink", 0.8, outline=False, tf=self.tf))
        self.detail.extend(parts)

    def svg(self):
        return "".join(self.fx_back) + layer(self.back) + layer(self.main) + layer(self.front) + \
            layer(self.detail) + "".join(self.fx_front)


# Element effects held or thrown from a hand -----------------------------------------------------

def fireball(x, y, r, phase):
    wob = [0.0, 0.8, -0.5, 0.4][phase % 4]
    parts = [
        path(flame_body_d(x, y + r * 0.8, r * 2.0, r * 2.6 + wob, lean=wob), "fire_orange"),
        path(flame_body_d(x, y + r * 0.8, r * 1.3, r * 1.8 - wob * 0.5, lean=-wob), "fire_yellow", outline=False),
        circle(x, y + r * 0.2, r * 0.35, "fire_pale", outline=False),
    ]
    return layer(parts, ow=1.0)


def fire_jet(x, y, length, phase):
    """Flames thrown to the left from (x, y)."""
    out = []
    for i, (t, size) in enumerate([(0.0, 1.0), (0.45, 0.8), (0.8, 0.6)]):
        wob = [0, 1, -1, 0.5][(phase + i) % 4]
        cx = x - length * t
        h = 7.5 * size
        out.append(group(layer([path(flame_body_d(0, 0, 5.5 * size, h, lean=wob), "fire_orange"),
                                path(flame_body_d(0, 0, 3.2 * size, h * 0.6, lean=wob * 0.5), "fire_yellow",
                                     outline=False)], ow=1.0),
                         "translate(%s %s) rotate(-90)" % (n(cx), n(y + wob * 0.4))))
    return "".join(reversed(out))


def sparks_at(x, y, r, phase):
    parts = []
    for k in range(3):
        a = (phase * 50 + k * 120) % 360
        x1, y1 = x + math.cos(math.radians(a)) * r * 0.3, y + math.sin(math.radians(a)) * r * 0.3
        x2, y2 = x + math.cos(math.radians(a + 25)) * r, y + math.sin(math.radians(a + 25)) * r
        parts.append(polyline(zigzag(x1, y1, x2, y2, 3, 1.2, phase), "volt_cyan", 1.3))
    parts.append(circle(x, y, r * 0.35, "volt_ice"))
    return layer(parts, ow=0.8)


def bolt(x1, y1, x2, y2, phase, width=2.2):
    points = zigzag(x1, y1, x2, y2, 5, 2.2, phase)
    return layer([polyline(points, "volt_cyan", width), polyline(points, "volt_ice", width * 0.4, outline=False)],
                 ow=1.0)


def swirl(x, y, r, phase):
    a = phase * 45
    parts = []
    for k in range(2):
        start = a + k * 180
        d = "M %s %s A %s %s 0 0 1 %s %s" % (
            n(x + math.cos(math.radians(start)) * r), n(y + math.sin(math.radians(start)) * r), n(r), n(r),
            n(x + math.cos(math.radians(start + 120)) * r), n(y + math.sin(math.radians(start + 120)) * r))
        parts.append(stroke_path(d, "wind_white", 1.4))
    parts.append(circle(x, y, 1.2, "wind_mint"))
    return layer(parts, ow=0.8)


def gust(x, y, length, phase):
    """Pale curved streaks blowing to the left."""
    parts = []
    for k, dy in enumerate((-4.0, 0.0, 4.0)):
        shift = ((phase + k) % 3) * 2.0
        x0 = x - shift
        x1 = x0 - length * (0.7 + 0.15 * ((k + phase) % 2))
        bend = 2.0 if k != 1 else -1.5
        d = "M %s %s Q %s %s %s %s" % (n(x0), n(y + dy), n((x0 + x1) / 2), n(y + dy - bend), n(x1), n(y + dy))
        parts.append(stroke_path(d, "wind_white" if k != 1 else "wind_mint", 1.5))
    return layer(parts, ow=0.8)


def muzzle(x, y, phase):
    r = 3.6 if phase % 2 == 0 else 2.6
    return layer([poly(star(x, y, r, r * 0.45, 6, phase * 15), "fire_yellow"),
                  circle(x, y, r * 0.35, "fire_pale", outline=False)], ow=0.8)


def impact(x, y, phase):
    r = 4.0 if phase % 2 == 0 else 3.0
    return layer([poly(star(x, y, r, r * 0.5, 5, phase * 20), "paper"),
                  circle(x, y, r * 0.3, "fire_yellow", outline=False)], ow=0.8)


def shock_bolts(phase):
    out = []
    spots = [(11, 14, 16, 24), (36, 12, 32, 22), (12, 34, 17, 42), (37, 30, 31, 40)]
    for i, (x1, y1, x2, y2) in enumerate(spots):
        if (i + phase) % 2 == 0:
            out.append(bolt(x1, y1, x2, y2, phase + i, width=1.6))
    return "".join(out)


# The six people ---------------------------------------------------------------------------------

def _legs(f, front, back, boot_front, boot_back, width=4.6):
    f.leg(False, back, boot_back, width, hip_dx=1.5)
    f.leg(True, front, boot_front, width, hip_dx=-1.5)


def draw_firey(p):
    f = Figure(p)
    hx, hy = f.head
    f.arm(False, "fire_dark", "skin_shade", cuff="fire_orange")
    _legs(f, "grey_900", "night", "night", "night")
    up = p.up
    # Robe: wide at the hem, over the legs.
    f.main.append(path("M 18.5 %s L 29.5 %s L 33 %s Q 24 %s 15 %s Z" % (
        n(22.5 - up), n(22.5 - up), n(40.5 - up), n(42.5 - up), n(40.5 - up)), "fire_red", tf=f.tf))
    f.main.append(path("M 27 %s L 29.5 %s L 33 %s Q 30.5 %s 28.5 %s Z" % (
        n(24 - up), n(24 - up), n(40.5 - up), n(41.6 - up), n(41.8 - up)), "fire_dark", outline=False, tf=f.tf))
    f.main.append(stroke_path("M 15.6 %s Q 24 %s 32.4 %s" % (n(39.8 - up), n(41.8 - up), n(39.8 - up)),
                              "fire_orange", 1.6, outline=False, tf=f.tf))
    f.main.append(line(19, 31.5 - up, 29.5, 31.5 - up, "fire_dark", 1.4, outline=False, tf=f.tf))
    # Hood: round over the head, rising to a point that leans back.
    hood = ("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s "
            "C %s %s %s %s %s %s C %s %s %s %s %s %s Z") % (
        n(hx - 9.5), n(hy + 2),
        n(hx - 9.5), n(hy - 7), n(hx - 3), n(hy - 10.5), n(hx + 2.5), n(hy - 10.5),
        n(hx + 6), n(hy - 10.5), n(hx + 9), n(hy - 12), n(hx + 11.5), n(hy - 14),
        n(hx + 10.5), n(hy - 9), n(hx + 10.5), n(hy - 5), n(hx + 10), n(hy + 1),
        n(hx + 9.5), n(hy + 7), n(hx + 5), n(hy + 9.5), n(hx), n(hy + 9.5),
        n(hx - 6), n(hy + 9.5), n(hx - 9.5), n(hy + 7), n(hx - 9.5), n(hy + 2))
    f.main.append(path(hood, "fire_red", tf=f.tf))
    f.main.append(path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        n(hx + 4), n(hy - 9.8), n(hx + 7), n(hy - 10.8), n(hx + 9.5), n(hy - 12.5), n(hx + 11.5), n(hy - 14),
        n(hx + 10.5), n(hy - 9), n(hx + 10.5), n(hy - 4), n(hx + 9.8), n(hy + 2),
        n(hx + 8.5), n(hy + 6), n(hx + 7), n(hy - 3), n(hx + 4), n(hy - 9.8)), "fire_dark", outline=False, tf=f.tf))
    # Face in the hood's opening, with an orange rim.
    f.main.append(circle(hx - 3, hy + 1.8, 6.2, "skin", outline=False, tf=f.tf))
    f.main.append(circle(hx - 3, hy + 1.8, 6.6, "none", outline=False, tf=f.tf))
    f.detail.append(stroke_path("M %s %s A 6.9 6.9 0 1 1 %s %s" % (n(hx - 3 + 1.5), n(hy + 1.8 - 6.7),
                                                                   n(hx - 3 + 1.5), n(hy + 1.8 + 6.7)),
                                "fire_orange", 1.5, outline=False, tf=f.tf))
    f.face(dx=-0.8, dy=1.8)
    # A small flame badge on the chest.
    f.detail.append(path(flame_body_d(21.5, 30.5 - up, 3.2, 4.6), "fire_yellow", outline=False, tf=f.tf))
    f.arm(True, "fire_red", "skin", cuff="fire_orange")
    return f


def draw_sparky(p):
    f = Figure(p)
    hx, hy = f.head
    up = p.up
    f.arm(False, "volt_gold", "skin_shade", cuff="volt_teal")
    _legs(f, "volt_yellow", "volt_gold", "steel_dark", "grey_900")
    f.torso("volt_yellow", "volt_gold")
    f.main.append(line(18.5, 33 - up, 29.5, 33 - up, "volt_teal", 2.0, outline=False, tf=f.tf))
    # Crest: cyan spikes over the head, swept back.
    spikes = []
    for i, a in enumerate([196, 222, 247, 272, 298, 326]):
        base1 = a - 13
        tip_r = [11.5, 13.5, 14.5, 14.5, 13.5, 11.5][i]
        spikes.append((hx + 7.2 * math.cos(math.radians(base1)), hy + 7.2 * math.sin(math.radians(base1))))
        tip_a = math.radians(a + 16)
        spikes.append((hx + tip_r * math.cos(tip_a), hy + tip_r * math.sin(tip_a)))
    spikes.append((hx + 7.4 * math.cos(math.radians(339)), hy + 7.4 * math.sin(math.radians(339))))
    spikes.append((hx + 6.5, hy + 4))
    spikes.append((hx, hy))
    f.main.append(poly(spikes, "volt_cyan", tf=f.tf))
    f.skull()
    f.main.append(path("M %s %s A 8 8 0 0 1 %s %s L %s %s Q %s %s %s %s Z" % (
        n(hx - 7.6), n(hy - 2.2), n(hx + 7.8), n(hy + 1.5), n(hx + 7.8), n(hy + 4.5),
        n(hx + 4), n(hy - 3.5), n(hx - 7.6), n(hy - 2.2)), "volt_cyan", outline=False, tf=f.tf))
    f.main.append(path("M %s %s A 8 8 0 0 1 %s %s L %s %s Q %s %s %s %s Z" % (
        n(hx + 2), n(hy - 7.5), n(hx + 7.8), n(hy + 1.5), n(hx + 7.8), n(hy + 4.5),
        n(hx + 5), n(hy - 2), n(hx + 2), n(hy - 7.5)), "volt_teal", outline=False, tf=f.tf))
    f.face(dy=1.0)
    f.detail.append(polyline([(22.5, 25 - up), (20.5, 28.5 - up), (23, 28.5 - up), (21, 32 - up)],
                             "volt_teal", 1.3, outline=False, tf=f.tf))
    if p.phase % 2 == 1 and p.get("crackle", True):
        tip_x, tip_y = hx + 8, hy - 10
        f.fx_front.append(layer([polyline(zigzag(tip_x, tip_y, tip_x + 4, tip_y - 2.5, 2, 1.0), "volt_ice", 1.0)],
                                ow=0.6))
    f.arm(True, "volt_yellow", "skin", cuff="volt_teal")
    return f


def draw_windy(p):
    f = Figure(p)
    hx, hy = f.head
    up = p.up
    ph = p.phase
    # Scarf tails stream out behind, waving with the phase (left out of head-and-shoulders pictures).
    tails = [(0.0, 18.0, 1.8), (3.0, 13.0, 1.5)] if p.get("tails", True) else []
    for k, (dy, length, amp) in enumerate(tails):
        pts = []
        for i in range(7):
            t = i / 6.0
            x = hx + 5 + length * t
            wave = math.sin(t * math.pi * 1.6 + ph * math.pi / 2 + k) * amp * t
            y = 22.5 - up + dy + wave + t * (3.5 if p.grounded else -4.0)
            pts.append((x, y))
        f.back.append(polyline(pts, "wind_white" if k == 0 else "paper", 3.4 - k * 0.6, tf=f.tf))
    f.arm(False, "wind_deep", "skin_shade", cuff="wind_mint")
    _legs(f, "wind_deep", "slate_dark", "wood_dark", "wood_dark")
    # Tunic flaring a little below the belt.
    f.main.append(path("M 18.5 %s L 29.5 %s L 31.5 %s Q 24 %s 16.5 %s Z" % (
        n(22.8 - up), n(22.8 - up), n(38.5 - up), n(40 - up), n(38.5 - up)), "wind_teal", tf=f.tf))
    f.main.append(path("M 26.8 %s L 29.5 %s L 31.5 %s Q 29.5 %s 27.5 %s Z" % (
        n(24.5 - up), n(24.5 - up), n(38.5 - up), n(39.3 - up), n(39.5 - up)), "wind_deep", outline=False, tf=f.tf))
    f.main.append(line(18.8, 32 - up, 29.8, 32 - up, "wind_mint", 1.6, outline=False, tf=f.tf))
    f.skull()
    # Hair: dark, swept back from the brow.
    f.main.append(path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z" % (
        n(hx - 8.2), n(hy - 1), n(hx - 8.5), n(hy - 8), n(hx + 2), n(hy - 11), n(hx + 7.5), n(hy - 6),
        n(hx + 10.5), n(hy - 3), n(hx + 9.5), n(hy + 2), n(hx + 8.5), n(hy + 5),
        n(hx + 4), n(hy - 2), n(hx - 2), n(hy - 4.5), n(hx - 5), n(hy - 1.5), n(hx - 8.2), n(hy - 1)),
        "wood_dark", tf=f.tf))
    f.face(dy=0.8)
    # Scarf wrapped round the neck, over the collar.
    f.main.append(rect(hx - 5.5, 21.2 - up, 12.5, 4.2, "wind_white", rx=2.1, tf=f.tf))
    f.main.append(rect(hx + 2.5, 22.2 - up, 4, 2.6, "paper", rx=1.2, outline=False, tf=f.tf))
    f.arm(True, "wind_teal", "skin", cuff="wind_mint")
    return f


def _cap(f, big=False):
    hx, hy = f.head
    s = 1.1 if big else 1.0
    f.main.append(path("M %s %s L %s %s Q %s %s %s %s L %s %s Z" % (
        n(hx - 8 * s), n(hy - 2.5), n(hx - 8.8 * s), n(hy - 8.5), n(hx), n(hy - 12 * s), n(hx + 8.5 * s),
        n(hy - 8.5), n(hx + 8 * s), n(hy - 2.5)), "navy", tf=f.tf))
    f.main.append(path("M %s %s L %s %s L %s %s Z" % (n(hx - 7.5), n(hy - 3.4), n(hx - 14 * s), n(hy - 1.2),
                                                    n(hx - 7), n(hy - 0.8)), "ink", tf=f.tf))
    f.detail.append(rect(hx - 8 * s, hy - 4.6, 16 * s, 2.0, "navy_dark", outline=False, tf=f.tf))
    f.detail.append(circle(hx - 4.5, hy - 7.5, 1.5, "gold", outline=False, tf=f.tf))


def _gun(f):
    x, y = f.hand(True)
    a = f.p.armF + f.p.lean
    gun = layer([rect(-1.2, -1.5, 2.6, 7.5, "steel_dark"), rect(0.4, -0.5, 3.2, 2.6, "grey_900")], ow=0.9)
    f.front.append(group(gun, "translate(%s %s) rotate(%s)" % (n(x), n(y), n(a))))
    return x, y


def _baton(f):
    x, y = f.hand(True)
    a = f.p.armF + f.p.lean
    stick = layer([rect(-1.3, -3, 2.6, 13.5, "steel", rx=1.2), rect(-1.3, -3, 2.6, 4, "grey_900", rx=1.0,
                                                                  outline=False),
                   line(0.4, 2, 0.4, 9.5, "steel_light", 0.8, outline=False)], ow=1.0)
    f.front.append(group(stick, "translate(%s %s) rotate(%s)" % (n(x), n(y), n(a))))


def draw_enemy(p):
    f = Figure(p)
    up = p.up
    f.arm(False, "navy_dark", "skin_shade")
    _legs(f, "navy_dark", "night", "ink", "ink")
    f.torso("navy", "navy_dark")
    f.main.append(line(18.4, 33 - up, 29.6, 33 - up, "grey_900", 2.0, outline=False, tf=f.tf))
    f.main.append(rect(20, 32 - up, 2.4, 2.0, "gold", outline=False, tf=f.tf))
    f.detail.append(path("M 21.5 %s l 1.4 1 l -0.3 1.8 l -1.1 0.6 l -1.1 -0.6 l -0.3 -1.8 Z" % n(25.5 - up),
                         "gold", outline=False, tf=f.tf))
    f.skull()
    _cap(f)
    f.face(dy=1.0, brows=0.6)
    f.arm(True, "navy", "skin")
    if p.hold != "none":
        _gun(f)
    return f


def draw_melee(p):
    f = Figure(p)
    up = p.up
    f.shoulderF = (21.0, 26.0 - up)
    f.shoulderB = (28.0, 26.0 - up)
    f.arm(False, "navy_dark", "skin_shade", width=5.0, hand_r=2.6)
    _legs(f, "navy_dark", "night", "ink", "ink", width=5.4)
    f.torso("navy", "navy_dark", width=15, top=22.5)
    f.main.append(line(17.2, 33 - up, 30.8, 33 - up, "grey_900", 2.2, outline=False, tf=f.tf))
    # Shoulder pads and chin strap make him broader than the other guard.
    f.main.append(ellipse(19.5, 24.5 - up, 3.4, 2.2, "navy_light", tf=f.tf))
    f.skull()
    _cap(f, big=True)
    hx, hy = f.head
    f.detail.append(stroke_path("M %s %s Q %s %s %s %s" % (n(hx - 7.5), n(hy - 1), n(hx - 5), n(hy + 8.5),
                                                          n(hx + 3), n(hy + 7)), "grey_900", 1.0,
                                outline=False, tf=f.tf))
    f.face(dy=0.8, brows=1.0)
    if p.hold != "none":
        _baton(f)
    f.arm(True, "navy", "skin", width=5.0, hand_r=2.6)
    return f


def draw_prisoner(p):
    f = Figure(p)
    up = p.up
    hx, hy = f.head
    f.arm(False, "skin_shade", "skin_shade", width=3.6)
    _legs(f, "prison_orange", "prison_dark", "grey_900", "grey_900")
    f.torso("paper", "grey_100")
    # Overall bib and straps over a white shirt.
    f.main.append(rect(18.6, 28 - up, 10.8, 8.2, "prison_orange", rx=1.5, outline=False, tf=f.tf))
    f.main.append(rect(26.2, 28.5 - up, 3.0, 7.5, "prison_dark", outline=False, tf=f.tf))
    f.main.append(line(20.2, 23.2 - up, 20.2, 28.5 - up, "prison_orange", 1.6, outline=False, tf=f.tf))
    f.main.append(line(27.8, 23.2 - up, 27.8, 28.5 - up, "prison_orange", 1.6, outline=False, tf=f.tf))
    f.main.append(rect(20.8, 29.5 - up, 4.6, 2.6, "paper", outline=False, tf=f.tf))
    f.main.append(line(21.6, 30.8 - up, 24.6, 30.8 - up, "ink", 0.7, outline=False, tf=f.tf))
    f.skull()
    f.main.append(path("M %s %s A 8 8 0 0 1 %s %s Q %s %s %s %s Z" % (
        n(hx - 6), n(hy - 5.3), n(hx + 7.9), n(hy + 1), n(hx + 2), n(hy - 5), n(hx - 6), n(hy - 5.3)),
        "skin_shade", outline=False, tf=f.tf))
    f.main.append(ellipse(hx + 4.8, hy + 1.8, 1.6, 2.2, "skin_shade", outline=False, tf=f.tf))
    f.face(dy=0.8, brows=-0.4)
    f.arm(True, "paper", "skin", width=3.8, cuff="skin")
    return f


DRAWERS = {"Firey": draw_firey, "Sparky": draw_sparky, "Windy": draw_windy, "Enemy": draw_enemy,
           "MeleeGuard": draw_melee, "Prisoner": draw_prisoner}


def draw(kind, pose, recolour=None):
    with Recolour(recolour):
        body = DRAWERS[kind](Pose(pose)).svg()
    return body


# Poses of each animation ------------------------------------------------------------------------

def idle_poses():
    return [dict(phase=i, up=[0, 0, 1, 1][i], armF=[6, 6, 8, 8][i], armB=[-6, -6, -8, -8][i]) for i in range(4)]


def move_poses():
    return [
        dict(phase=0, legF=24, legB=-22, armF=-22, armB=24, lean=5),
        dict(phase=1, up=1, legF=4, legB=-4, liftB=3, armF=0, armB=0, lean=5),
        dict(phase=2, legF=-22, legB=24, armF=24, armB=-22, lean=5),
        dict(phase=3, up=1, legF=-4, legB=4, liftF=3, armF=0, armB=0, lean=5),
    ]


def fall_poses():
    return [dict(phase=i, grounded=False, up=1, legF=[22, 14][i], legB=[-14, -22][i], armF=[115, 130][i],
                 armB=[-150, -135][i], eyes="wide", mouth="o") for i in range(2)]


def electrified_poses():
    return [dict(phase=i, legF=14, legB=-14, armF=[125, 135][i % 2], armB=[-125, -135][i % 2],
                 eyes="x", mouth="grit", flash=(i % 2 == 1)) for i in range(4)]


def dead_poses():
    return [
        dict(rot=(18, -3, 0), armF=40, armB=-30, eyes="closed", mouth="o"),
        dict(rot=(50, -13, -2), armF=80, armB=-60, eyes="closed", mouth="o"),
        dict(rot=(82, -20, -5), armF=150, armB=-110, eyes="x", mouth="flat"),
        dict(rot=(90, -21, -7), armF=170, armB=-140, legF=6, legB=-6, eyes="x", mouth="flat"),
    ]


def cast_poses(kind):
    if kind == "Enemy":
        return [dict(phase=i, armF=[55, 70, 80, 85][i], armB=-10, lean=-2) for i in range(4)]
    if kind == "MeleeGuard":
        return [dict(phase=i, armF=[175, 195, 205, 205][i], armB=-20, lean=-5) for i in range(4)]
    if kind == "Prisoner":
        return [dict(phase=i, armF=[-30, -45, -55, -55][i], armB=40, lean=-4, mouth="grit") for i in range(4)]
    # The characters' wind-up: lean back with the casting arm raised high, then bring it forward
    # as the charge in the hand grows, so the pose reads within the short cast.
    return [dict(phase=i, armF=[140, 125, 105, 95][i], armB=[40, 50, 60, 60][i], lean=[-7, -8, -6, -4][i],
                 up=[0, 1, 1, 1][i]) for i in range(4)]


def casted_poses(kind):
    if kind == "MeleeGuard":
        return [dict(phase=i, armF=[110, 75, 60, 60][i], armB=-30, lean=[4, 8, 8, 6][i], mouth="grit")
                for i in range(4)]
    if kind == "Prisoner":
        return [dict(phase=i, armF=[80, 90, 90, 88][i], armB=-35, lean=[6, 8, 8, 7][i], mouth="grit")
                for i in range(4)]
    return [dict(phase=i, armF=90, armB=-35, lean=[6, 7, 7, 6][i], mouth="o" if kind != "Enemy" else "flat")
            for i in range(4)]


def frame(kind, pose):
    """One finished frame: the figure with its effects, recolouring and whole-body turn."""
    pose = dict(pose)
    flash = pose.pop("flash", False)
    rot = pose.pop("rot", None)
    if flash:
        with Recolour(flash_map):
            body = DRAWERS[kind](Pose(pose)).svg()
    else:
        body = DRAWERS[kind](Pose(pose)).svg()
    if rot:
        angle, dx, dy = rot
        body = group(body, "translate(%s %s) rotate(%s 24 46)" % (n(dx), n(dy), n(angle)))
    return body


def cast_frame(kind, pose):
    body = frame(kind, pose)
    fig = DRAWERS[kind](Pose(pose))
    hx, hy = fig.hand(True)
    ph = pose["phase"]
    if kind == "Firey":
        body += fireball(hx - 2.5, hy - 2.5, [3.0, 3.8, 4.6, 5.0][ph], ph)
    elif kind == "Sparky":
        body += sparks_at(hx - 2.5, hy - 1.5, [5.0, 6.0, 7.0, 7.5][ph], ph)
    elif kind == "Windy":
        body += swirl(hx - 3, hy - 1, [4.0, 4.8, 5.6, 6.0][ph], ph)
    return body


def casted_frame(kind, pose):
    fig = DRAWERS[kind](Pose(pose))
    hx, hy = fig.hand(True)
    ph = pose["phase"]
    body = frame(kind, pose)
    if kind == "Firey":
        body = fire_jet(hx - 3.5, hy, hx - 6, ph) + body
    elif kind == "Sparky":
        body += bolt(hx - 1.5, hy, 1.5, hy + [-3, 2, -1, 3][ph], ph)
    elif kind == "Windy":
        body += gust(hx - 2, hy, hx - 3, ph)
    elif kind == "Enemy":
        a = math.radians(pose["armF"] + pose.get("lean", 0))
        tip = (hx - math.sin(a) * 7.5, hy + math.cos(a) * 7.5)
        if ph < 2:
            body += muzzle(tip[0] - 2, tip[1], ph)
    elif kind == "MeleeGuard":
        if ph < 2:
            body += layer([stroke_path("M 8 14 Q 4 26 10 36", "paper", 1.4)], ow=0.6)
    elif kind == "Prisoner":
        if ph in (1, 2):
            body += impact(hx - 3.5, hy, ph)
    return body


def electrified_frame(kind, pose):
    return frame(kind, pose) + shock_bolts(pose["phase"])


TIMES = {"Idle": 0.2, "Moving": 0.1, "Cast": 0.12, "Casted": 0.08, "Falling": 0.1, "Dead": 0.1,
         "Electrified": 0.05}

ANIMS = ["Idle", "Moving", "Cast", "Casted", "Falling", "Dead", "Electrified"]


def animation_frames(kind):
    """Animation name -> list of frame drawings."""
    return {
        "Idle": [frame(kind, p) for p in idle_poses()],
        "Moving": [frame(kind, p) for p in move_poses()],
        "Cast": [cast_frame(kind, p) for p in cast_poses(kind)],
        "Casted": [casted_frame(kind, p) for p in casted_poses(kind)],
        "Falling": [frame(kind, p) for p in fall_poses()],
        "Dead": [frame(kind, p) for p in dead_poses()],
        "Electrified": [electrified_frame(kind, p) for p in electrified_poses()],
    }


def portrait(kind, size, recolour=None, pose=None, crop="head"):
    """The figure scaled into a square and cut to it: its head and shoulders, or the whole body."""
    pose = dict(pose or dict(mouth="smile"))
    if crop == "head":
        # Arms held back keep the bust clear of the near arm.
        pose.setdefault("tails", False)
        pose.setdefault("armF", -16)
        pose.setdefault("armB", -16)
    with Recolour(recolour):
        body = frame(kind, pose)
    box = "9 0 28 28" if crop == "head" else "0 0 48 48"
    return '<svg x="0" y="0" width="%s" height="%s" viewBox="%s">%s</svg>' % (n(size), n(size), box, body)


def build(out):
    for kind in PEOPLE:
        frames = animation_frames(kind)
        sheet = Sheet("SS_" + kind, kind, "Characters")
        anim = AnimationFile("Anim_" + kind)
        entries = []
        for name in ANIMS:
            key = "%s_%s" % (kind, name)
            sheet.row(anim_frames(key, frames[name], W, H))
            entries.append((name, CLAMP if name == "Dead" else LOOP, key, TIMES[name]))
        anim.add_set("Default", "Default", entries)
        out.sheet(sheet)
        out.animation(anim)
