"""Mouse cursors: one sheet per kind, all read against the one description Anim_Cursor.

Frames are 32 x 32 with the hot spot at the frame's top-left corner (the arrow's or finger's tip).
Each animation's first frame carries the bare animation name ("Active"), later ones a number
("Active0002"), so the interface can show the bare name as a still image and the animation still
finds every frame. Every sheet also holds "NoInteract", a red no-entry mark.
"""

from svgkit import circle, group, layer, line, n, path, poly, polyline, star, stroke_path, zigzag
from sheets import LOOP, AnimationFile, Sheet

S = 32
OW = 1.5


def L(parts, ow=OW):
    return layer(parts, ow=ow)


def arrow(fill="paper", shade="grey_300", scale=1.0):
    d = "M 2 2 L 2 20 L 6.5 15.5 L 10 23 L 13.5 21.5 L 10 14 L 16 14 Z"
    body = L([path(d, fill), path("M 2 2 L 2 20 L 6.5 15.5 L 4 7 Z", shade, outline=False)], ow=1.6)
    return group(body, "scale(%s)" % n(scale)) if scale != 1.0 else body


def badge(x, y, r, fill):
    return L([circle(x, y, r, fill)], ow=1.4)


def flame_icon(x, y, size, lit, phase=0):
    from svgkit import flame_body_d
    lean = [0, 1, -0.5][phase % 3]
    outer, inner = ("fire_orange", "fire_yellow") if lit else ("grey_500", "grey_300")
    return L([path(flame_body_d(x, y + size * 0.5, size * 0.75, size * 1.15, lean), outer),
              path(flame_body_d(x, y + size * 0.5, size * 0.42, size * 0.7, lean * 0.5), inner, outline=False)], ow=1.2)


def bolt_icon(x, y, size, lit, phase=0):
    s = size / 10.0
    pts = [(x + 1 * s, y - 6 * s), (x - 3.5 * s, y + 1 * s), (x - 0.2 * s, y + 1 * s), (x - 1.5 * s, y + 6.5 * s),
           (x + 3.8 * s, y - 1 * s), (x + 0.5 * s, y - 1 * s)]
    body = L([poly(pts, "volt_yellow" if lit else "grey_300")], ow=1.2)
    if lit and phase % 2 == 1:
        body += L([polyline(zigzag(x + 4 * s, y - 5 * s, x + 7 * s, y - 7 * s, 2, 0.8), "volt_cyan", 1.0)], ow=0.6)
    return body


def swirl_icon(x, y, size, lit, phase=0):
    """Three curved streaks of wind."""
    c1, c2 = ("wind_white", "wind_mint") if lit else ("grey_100", "grey_300")
    s = size / 10.0
    parts = []
    for k, dy in enumerate((-3.5, 0.0, 3.5)):
        shift = ((phase + k) % 3) * 0.8 * s if lit else 0
        x0, x1 = x + 5 * s - shift, x - 5 * s - shift + (k % 2) * 2 * s
        bend = 2 * s if k != 1 else -1.5 * s
        parts.append(stroke_path("M %s %s Q %s %s %s %s" % (n(x0), n(y + dy * s), n((x0 + x1) / 2), n(y + dy * s - bend),
                                                            n(x1), n(y + dy * s)), c1 if k != 1 else c2, 2.0))
    return L(parts, ow=1.0)


def hand(fill="paper", shade="grey_300"):
    # A pointing hand, the finger tip at the top-left corner.
    d = ("M 3 2.5 Q 5 1 7 2.5 L 9.5 10 Q 11 8.5 13 10 Q 14.5 8.8 16.5 10.5 Q 18.5 9.8 20 12 L 21.5 18 "
         "Q 22 24 17 27 L 11 27.5 Q 8 25 6.5 21 L 3.5 16 Q 3 13.5 5.5 14 L 7 16 Z")
    return L([path(d, fill), path("M 9.5 10 L 11 14 M 13 10 L 14 14 M 16.5 10.5 L 17 14", shade, outline=False),
              stroke_path("M 9.5 10 L 10.5 14 M 13 10 L 13.8 14 M 16.5 10.5 L 17 14", "grey_500", 0.8, outline=False)],
             ow=1.6)


def no_entry():
    return L([circle(16, 16, 11, "lamp_red"), circle(16, 16, 7.5, "paper", outline=False),
              line(10.5, 21.5, 21.5, 10.5, "lamp_red", 3.2, outline=False)], ow=1.6)


def glow(x, y, r, colour, phase):
    return L([circle(x, y, r + phase, colour, outline=False, opacity=0.35)], ow=0)


def camera_cross(lit):
    fill = "gold" if lit else "paper"
    parts = []
    for a in (0, 90, 180, 270):
        pts = [(16, 3), (21, 9), (18, 9), (18, 14), (14, 14), (14, 9), (11, 9)]
        parts.append(group(L([poly(pts, fill)], ow=1.4), "rotate(%d 16 16)" % a))
    return "".join(parts) + L([circle(16, 16, 2.5, fill)], ow=1.2)


def camera_arrow(direction, phase):
    shift = [0, 2][phase]
    pts = [(28 - shift, 16), (17 - shift, 5), (17 - shift, 11), (5 - shift, 11), (5 - shift, 21), (17 - shift, 21),
           (17 - shift, 27)]
    angle = {"Right": 0, "Down": 90, "Left": 180, "Up": 270}[direction]
    body = L([poly(pts, "gold"), poly([(28 - shift, 16), (17 - shift, 27), (17 - shift, 21), (5 - shift, 21),
                                       (5 - shift, 17)], "gold_dark", outline=False)], ow=1.6)
    return group(body, "rotate(%d 16 16)" % angle)


def still_and_numbered(key, drawings):
    frames = [(key, S, S, drawings[0])]
    frames += [("%s%04d" % (key, i + 2), S, S, d) for i, d in enumerate(drawings[1:])]
    return frames


def kind_frames(kind):
    """(inactive drawing, active drawings) of a kind."""
    if kind == "Regular":
        return arrow(), [arrow("gold_light", "gold"), arrow("gold", "gold_dark") + glow(3, 3, 3, "gold_light", 1)]
    if kind == "Interact":
        return hand(), [hand("gold_light", "gold"), hand("gold", "gold_dark") +
                        L([poly(star(25, 6, 3.5, 1.2, 4), "white")], ow=0.8)]
    if kind == "Camera":
        return camera_cross(False), [camera_cross(True)]
    icon = {"Fire": flame_icon, "Spark": bolt_icon, "Wind": swirl_icon}[kind]
    inactive = arrow(scale=0.85) + icon(21.5, 20.5, 13, False)
    active = [arrow("gold_light", "gold", scale=0.85) + icon(21.5, 20.5, 14, True, p) for p in range(3)]
    return inactive, active


def build(out):
    anim = AnimationFile("Anim_Cursor")
    anim.add_set("Default", "Default", [
        ("Inactive", LOOP, "Inactive", 0.2),
        ("Active", LOOP, "Active", 0.12),
        ("Camera_Left", LOOP, "Camera_Left", 0.15),
        ("Camera_Right", LOOP, "Camera_Right", 0.15),
        ("Camera_Up", LOOP, "Camera_Up", 0.15),
        ("Camera_Down", LOOP, "Camera_Down", 0.15),
    ])
    out.animation(anim)
    for kind in ("Regular", "Fire", "Spark", "Wind", "Camera", "Interact"):
        sheet = Sheet("SS_Cursor_" + kind, "Cursors_" + kind, "Cursors")
        inactive, active = kind_frames(kind)
        sheet.row(still_and_numbered("Inactive", [inactive]))
        sheet.row(still_and_numbered("Active", active))
        if kind == "Camera":
            for direction in ("Left", "Right", "Up", "Down"):
                sheet.row(still_and_numbered("Camera_" + direction,
                                             [camera_arrow(direction, p) for p in range(2)]))
        sheet.row([("NoInteract", S, S, no_entry())])
        out.sheet(sheet)
