"""The interface: one sheet "SS_GUI" (image GUI.png) with every image the menus, the HUD, the settings
panel, the stage select and the end screens show, laid out for a 1280 x 720 screen.

One button style: a rounded slate face with a dark outline and a 4 px lip; the hover image is
lighter, the click or active image is pressed down by 2 px. Primary actions have a gold face.
Images named X, X_Hover and X_Click are picked up by the interface's automatic state images.
"""

import cursors
import effects
import figures
from svgkit import (circle, clipped, flame_body_d, grey_map, group, layer, line, n, path, poly, polyline, rect,
                    rounded_rect_d, star, stroke_path, text, zigzag)
from sheets import Sheet

OW = 2.0
INK = "ink"

CHAR_COLOURS = {
    "Firey": ("fire_red", "fire_dark", "fire_orange"),
    "Sparky": ("volt_yellow", "volt_gold", "volt_cyan"),
    "Windy": ("wind_teal", "wind_deep", "wind_mint"),
}
CHARS = ["Firey", "Sparky", "Windy"]


def L(parts, ow=OW):
    return layer(parts, ow=ow)


def label(x, y, s, size, fill="paper", shadow="ink"):
    return text(x, y, s, size, fill, outline=shadow, ow=2.2)


# Buttons ------------------------------------------------------------------------------------------

FACES = {
    "slate": {"normal": ("slate", "slate_light"), "hover": ("slate_light", "grey_300"), "lip": "slate_dark",
              "text": "paper"},
    "gold": {"normal": ("gold", "gold_light"), "hover": ("gold_light", "white"), "lip": "gold_dark", "text": "ink"},
    "teal": {"normal": ("wind_teal", "wind_mint"), "hover": ("wind_mint", "wind_white"), "lip": "wind_deep",
             "text": "ink"},
    "grey": {"normal": ("grey_700", "grey_500"), "hover": ("grey_500", "grey_300"), "lip": "grey_900",
             "text": "grey_300"},
}


def button_base(w, h, state, face="slate", r=12):
    """Face and lip of a button; returns (svg, how far the face is pressed down)."""
    style = FACES[face]
    press = 2 if state in ("click", "active") else 0
    fill, band = style["hover"] if state == "hover" else style["normal"]
    if state in ("click", "active"):
        band = fill
    lip = 4 - press
    x, y, fw, fh = 2, 2 + press, w - 4, h - 8
    parts = [path(rounded_rect_d(x, y + lip, fw, fh, r), style["lip"]),
             path(rounded_rect_d(x, y, fw, fh, r), fill),
             path(rounded_rect_d(x + 4, y + 3, fw - 8, fh * 0.38, max(2, r - 4)), band, outline=False)]
    if state == "active":
        parts.append(path(rounded_rect_d(x + 2, y + 2, fw - 4, fh - 4, max(2, r - 2)), "none", outline=False))
    svg = L(parts)
    if state == "active":
        svg += L([stroke_path(rounded_rect_d(x + 3, y + 3, fw - 6, fh - 6, max(2, r - 3)), "gold_light", 2.5,
                              outline=False)], ow=0)
    return svg, press


def text_button(w, h, s, state, face="slate", size=26):
    svg, press = button_base(w, h, state, face)
    colour = FACES[face]["text"]
    shadow = "ink" if colour != "ink" else None
    if shadow:
        svg += label(w / 2, (h - 4) / 2 + size * 0.36 + press + 2, s, size, colour)
    else:
        svg += text(w / 2, (h - 4) / 2 + size * 0.36 + press + 2, s, size, colour)
    return svg


def icon_button(w, h, icon, state, face="slate"):
    svg, press = button_base(w, h, state, face, r=10)
    return svg + group(icon, "translate(0 %d)" % press)


def arrow_icon(w, h, direction):
    cx, cy = w / 2, (h - 4) / 2 + 2
    pts = [(cx + 10, cy - 12), (cx + 10, cy + 12), (cx - 10, cy)]
    if direction == "right":
        pts = [(cx - 10, cy - 12), (cx - 10, cy + 12), (cx + 10, cy)]
    return L([poly(pts, "paper")])


def plus_minus_icon(w, h, plus):
    cx, cy = w / 2, (h - 4) / 2 + 2
    parts = [rect(cx - 12, cy - 3.5, 24, 7, "paper", rx=2)]
    if plus:
        parts.append(rect(cx - 3.5, cy - 12, 7, 24, "paper", rx=2))
    return L(parts)


def glyph_icon(w, h, s, size=34):
    return label(w / 2, (h - 4) / 2 + size * 0.36 + 2, s, size)


def pause_icon(w, h):
    cx, cy = w / 2, (h - 4) / 2 + 2
    return L([rect(cx - 10, cy - 11, 7, 22, "paper", rx=1.5), rect(cx + 3, cy - 11, 7, 22, "paper", rx=1.5)])


def close_icon(w, h):
    cx, cy = w / 2, (h - 4) / 2 + 2
    return L([line(cx - 9, cy - 9, cx + 9, cy + 9, "paper", 5), line(cx - 9, cy + 9, cx + 9, cy - 9, "paper", 5)])


def speaker_icon(w, h, muted):
    cx, cy = w / 2 - 6, (h - 4) / 2 + 2
    parts = [poly([(cx - 10, cy - 6), (cx - 4, cy - 6), (cx + 4, cy - 13), (cx + 4, cy + 13), (cx - 4, cy + 6),
                   (cx - 10, cy + 6)], "paper")]
    body = L(parts)
    if muted:
        body += L([line(cx + 10, cy - 7, cx + 22, cy + 7, "lamp_red", 4), line(cx + 10, cy + 7, cx + 22, cy - 7,
                                                                               "lamp_red", 4)])
    else:
        body += L([stroke_path("M %s %s q 5 6 0 12" % (n(cx + 9), n(cy - 6)), "paper", 3),
                   stroke_path("M %s %s q 9 11 0 22" % (n(cx + 14), n(cy - 11)), "paper", 3)])
    return body


def check_box(w, h, state):
    """Auto save: a tick box; active holds a tick."""
    svg, press = button_base(w, h, "click" if state == "active" else state, "slate", r=8)
    cx, cy = w / 2, (h - 4) / 2 + 2 + press
    svg += L([rect(cx - 14, cy - 14, 28, 28, "night", rx=4)])
    if state == "active":
        svg += L([polyline([(cx - 9, cy), (cx - 3, cy + 7), (cx + 10, cy - 9)], "lamp_green", 5)])
    return svg


def toggle(w, h, s, state):
    face = "gold" if state == "active" else "slate"
    return text_button(w, h, s, "active" if state == "active" else state, face, size=24)


# Bars -----------------------------------------------------------------------------------------------

def level_bar(w, h, filled, colour, light, rising=True):
    """Ten steps; the first `filled` lit."""
    body = L([path(rounded_rect_d(2, 2, w - 4, h - 4, 8), "night")])
    step_w = (w - 24) / 10.0
    parts = []
    for k in range(10):
        x = 12 + k * step_w
        bar_h = (h - 16) * (0.35 + 0.65 * (k + 1) / 10.0) if rising else h - 16
        y = h - 8 - bar_h
        lit = k < filled
        parts.append(rect(x + 1.5, y, step_w - 3, bar_h, colour if lit else "grey_700", rx=2))
        if lit:
            parts.append(rect(x + 3, y + 2, step_w - 6, 3, light, outline=False))
    return body + L(parts, ow=1.2)


# Panels ---------------------------------------------------------------------------------------------

def panel(w, h, header=None, header_colour="slate_light", title=None, fill="slate_dark"):
    parts = [path(rounded_rect_d(3, 3, w - 6, h - 6, 18), fill),
             path(rounded_rect_d(12, 12, w - 24, h - 24, 12), "night", outline=False, opacity=0.35)]
    body = L(parts, ow=2.5)
    if header:
        body += L([path(rounded_rect_d(12, 12, w - 24, header, 12), header_colour)], ow=2.0)
        if title:
            body += label(w / 2, 12 + header / 2 + 10, title, 28)
    return body


def confirmation(w, h, lines):
    body = panel(w, h, header=56, header_colour="fire_red" if "cannot" in " ".join(lines) else "slate_light",
                 title="ARE YOU SURE?")
    y = 56 + 12 + 62
    for k, s in enumerate(lines):
        size = 30 if k == 0 else 22
        body += label(w / 2, y, s, size, "paper" if k == 0 else "grey_300")
        y += 40
    return body


def speech_bubble(w, h):
    d = ("M 40 4 H %s Q %s 4 %s 20 V %s Q %s %s %s %s H 60 L 30 %s L 38 %s H 40 Q 22 %s 22 %s V 20 Q 22 4 40 4 Z" % (
        n(w - 20), n(w - 4), n(w - 4), n(h - 30), n(w - 4), n(h - 14), n(w - 20), n(h - 14), n(h - 2), n(h - 14),
        n(h - 14), n(h - 30)))
    return L([path(d, "paper")], ow=2.5)


# Character pictures ---------------------------------------------------------------------------------

def head(kind, size, recolour=None, pose=None):
    return figures.portrait(kind, size, recolour, pose)


def char_icon(kind, state, size=96):
    base, dark, accent = CHAR_COLOURS[kind]
    if state == "Dead":
        frame_fill, ring = "grey_700", "grey_900"
    elif state == "Selected":
        frame_fill, ring = base, "gold"
    else:
        frame_fill, ring = "slate", "slate_dark"
    body = L([path(rounded_rect_d(3, 3, size - 6, size - 6, 16), ring),
              path(rounded_rect_d(8, 8, size - 16, size - 16, 12), frame_fill, outline=False)], ow=2.5)
    pose = dict(mouth="smile") if state != "Dead" else dict(eyes="x", mouth="flat")
    pic = group(head(kind, size - 16, grey_map if state == "Dead" else None, pose), "translate(8 8)")
    body += clipped(pic, rounded_rect_d(8, 8, size - 16, size - 16, 12))
    if state == "Selected":
        body += L([stroke_path(rounded_rect_d(6, 6, size - 12, size - 12, 14), "gold_light", 3, outline=False)], ow=0)
    return body


def dead_overlay(size=96):
    return L([line(18, 18, size - 18, size - 18, "lamp_red", 9), line(18, size - 18, size - 18, 18, "lamp_red", 9)],
             ow=2.5)


def body_badge(kind, alive, size=128):
    """End-screen picture: the hero's head on a disc, gold when alive, grey with a cross when dead."""
    base, dark, accent = CHAR_COLOURS[kind]
    ring = "gold" if alive else "grey_700"
    inner = base if alive else "grey_500"
    body = L([circle(size / 2, size / 2, size / 2 - 4, ring), circle(size / 2, size / 2, size / 2 - 11, inner,
                                                                        outline=False)], ow=2.5)
    if alive:
        pic = head(kind, size - 28, None, dict(mouth="smile"))
    else:
        pic = head(kind, size - 28, grey_map, dict(eyes="x", mouth="flat"))
    r = size / 2 - 11
    disc = "M %s %s a %s %s 0 1 0 %s 0 a %s %s 0 1 0 %s 0 Z" % (n(size / 2 - r), n(size / 2), n(r), n(r), n(2 * r),
                                                               n(r), n(r), n(-2 * r))
    body += clipped(group(pic, "translate(14 14)"), disc)
    if not alive:
        body += group(dead_overlay(96), "translate(%s %s) scale(0.5)" % (n(size - 56), n(size - 56)))
    return body


def skill_icon(kind, size):
    c = size / 2.0
    if kind == "Firey":
        return L([path(flame_body_d(c, c + size * 0.3, size * 0.42, size * 0.62), "fire_orange"),
                  path(flame_body_d(c, c + size * 0.3, size * 0.24, size * 0.38), "fire_yellow", outline=False)])
    if kind == "Sparky":
        s = size / 40.0
        pts = [(c + 4 * s, c - 15 * s), (c - 9 * s, c + 2 * s), (c - 1 * s, c + 2 * s), (c - 5 * s, c + 16 * s),
               (c + 10 * s, c - 3 * s), (c + 2 * s, c - 3 * s)]
        return L([poly(pts, "volt_yellow")]) + L([polyline(zigzag(c + 9 * s, c - 12 * s, c + 15 * s, c - 15 * s, 2, 1.2),
                                                           "volt_cyan", 2)], ow=1.0)
    parts = []
    s = size / 40.0
    for k, dy in enumerate((-9, 0, 9)):
        x0, x1 = c + 14 * s, c - 14 * s + (k % 2) * 5 * s
        bend = 5 * s if k != 1 else -4 * s
        parts.append(stroke_path("M %s %s Q %s %s %s %s" % (n(x0), n(c + dy * s), n(c), n(c + dy * s - bend), n(x1),
                                                            n(c + dy * s)), "wind_white" if k != 1 else "wind_mint",
                                 4.5 * s))
    return L(parts)


def hand_icon(size, fill="paper"):
    return group(cursors.hand(fill, "grey_300"), "translate(%s %s) scale(%s)" % (n(size * 0.16), n(size * 0.14),
                                                                                n(size / 34.0)))


def stop_icon(size):
    c = size / 2.0
    return L([poly([(c - 9, c - 20), (c + 9, c - 20), (c + 20, c - 9), (c + 20, c + 9), (c + 9, c + 20), (c - 9, c + 20),
                    (c - 20, c + 9), (c - 20, c - 9)], "lamp_red"),
              rect(c - 10, c - 3, 20, 6, "paper", rx=1.5, outline=False)])


def command_button(size, icon, state, face="slate"):
    svg, press = button_base(size, size, state, face, r=14)
    return svg + group(icon, "translate(%s %s)" % (n(0), n(press - 2)))


def badge_icon(size, fill, icon):
    return L([circle(size / 2, size / 2, size / 2 - 3, fill)]) + icon


def pointer(colour, shade, size=32):
    return L([poly([(4, 6), (28, 6), (16, 28)], colour), poly([(16, 6), (28, 6), (16, 28)], shade, outline=False)])


def hud_bar(kind, w=360, h=120):
    base, dark, accent = CHAR_COLOURS[kind]
    body = panel(w, h, fill="slate_dark")
    body += L([path(rounded_rect_d(10, h - 26, w - 20, 14, 7), base)], ow=2.0)
    return body


def popup_back(kind, w=420, h=200):
    if kind == "Others":
        colour = "slate_light"
    else:
        colour = CHAR_COLOURS[kind][0]
    return panel(w, h, header=40, header_colour=colour)


# Stage select and end screens -----------------------------------------------------------------------

def stage_button(kind, state, size=96):
    faces = {"Played": "gold", "NextStage": "teal", "UnPlayed": "grey", "UnPlayedFinal": "grey"}
    svg, press = button_base(size, size, state, faces[kind], r=20)
    c = size / 2.0
    cy = (size - 4) / 2 + 2 + press
    if kind == "Played":
        svg += L([polyline([(c - 16, cy), (c - 5, cy + 12), (c + 17, cy - 12)], "lamp_green", 8)])
    elif kind == "NextStage":
        svg += L([poly([(c - 11, cy - 16), (c - 11, cy + 16), (c + 16, cy)], "paper")])
    else:
        svg += L([stroke_path("M %s %s v -8 a 9 9 0 0 1 18 0 v 8" % (n(c - 9), n(cy - 2)), "grey_300", 4),
                  rect(c - 14, cy - 3, 28, 21, "grey_300", rx=3), circle(c, cy + 6, 3, "grey_900", outline=False)])
        if kind == "UnPlayedFinal":
            svg += L([poly(star(size - 20, 20, 13, 6, 5), "gold")])
    return svg


def grade_letter(letter, colours, size=128):
    """A large letter in the grade's metal with a dark outline and a lighter top edge."""
    light, base, dark = colours
    body = L([circle(size / 2, size / 2, size / 2 - 6, dark), circle(size / 2, size / 2, size / 2 - 13, "night",
                                                                      outline=False)], ow=2.5)
    body += text(size / 2 + 2, size / 2 + 37, letter, 104, dark, outline="ink", ow=4)
    body += text(size / 2, size / 2 + 35, letter, 104, base)
    body += group(text(size / 2, size / 2 + 35, letter, 104, light), None, opacity=0.55)
    body += L([poly(star(size - 30, 28, 9, 3, 4), "white")], ow=1.0)
    return body


def passport(size=160):
    body = L([path(rounded_rect_d(30, 14, 100, 132, 8), "wine"), rect(30, 14, 12, 132, "wine_dark", outline=False)])
    body += L([circle(86, 62, 22, "gold"), circle(86, 62, 15, "wine", outline=False),
               poly(star(86, 62, 11, 5, 5), "gold", outline=False)], ow=1.5)
    body += text(86, 112, "PASSPORT", 15, "gold")
    body += L([rect(52, 122, 68, 3, "gold", outline=False)], ow=0)
    return body


def forged_card(size=160):
    body = L([path(rounded_rect_d(10, 34, 140, 92, 8), "paper"), rect(10, 34, 140, 20, "slate", outline=False)])
    body += text(80, 49, "IDENTITY", 14, "paper")
    body += L([rect(20, 62, 44, 52, "grey_100"), circle(42, 80, 10, "skin"), path("M 26 114 Q 42 92 58 114 Z",
                                                                                    "prison_orange")], ow=1.5)
    for k in range(4):
        body += L([rect(74, 66 + k * 12, 62 - k * 8, 5, "grey_300", rx=2, outline=False)], ow=0)
    return body


def forger_frame(step, size=160):
    """The forger's stamp coming down on a card: up, lowering, stamped, lifted with the mark."""
    body = forged_card(size)
    stamp_y = [0, 14, 24, 6][step]
    if step >= 2:
        body += L([circle(112, 104, 15, "lamp_red", opacity=0.75, outline=False)], ow=0)
        body += text(112, 109, "OK", 14, "paper")
    body += group(L([rect(98, 40, 28, 12, "wood_dark", rx=3), rect(106, 14, 12, 28, "wood", rx=4),
                     circle(112, 12, 9, "wood_light")], ow=2.0), "translate(0 %d)" % (stamp_y + 28))
    if step == 2:
        body += L([line(90, 92, 82, 88, "paper", 2), line(134, 92, 142, 88, "paper", 2)], ow=1.0)
    return body


def money(size=160):
    body = ""
    for k in range(3):
        y = 104 - k * 16
        body += L([path(rounded_rect_d(20 + k * 4, y, 112, 40, 5), "lamp_green_dark"),
                   rect(26 + k * 4, y + 5, 100, 30, "lamp_green", rx=3, outline=False),
                   circle(76 + k * 4, y + 20, 10, "lamp_green_dark", outline=False)], ow=2.0)
        body += text(76 + k * 4, y + 26, "$", 17, "paper")
    body += L([path("M 112 40 Q 98 58 104 78 Q 122 98 142 78 Q 148 58 134 40 Z", "gold"),
               rect(114, 30, 18, 12, "gold_dark", rx=3)], ow=2.0)
    body += text(123, 76, "$", 22, "gold_dark")
    return body


def stage_complete(size=160):
    c = size / 2
    body = L([poly([(c - 34, c + 20), (c - 50, c + 74), (c - 30, c + 64), (c - 18, c + 80), (c - 8, c + 30)], "fire_red"),
              poly([(c + 34, c + 20), (c + 50, c + 74), (c + 30, c + 64), (c + 18, c + 80), (c + 8, c + 30)], "fire_red"),
              poly(star(c, c - 6, 62, 52, 16), "gold_dark"), circle(c, c - 6, 48, "gold", outline=False)], ow=2.5)
    body += L([polyline([(c - 24, c - 6), (c - 6, c + 12), (c + 26, c - 22)], "paper", 12)], ow=2.5)
    return body


def logo(w=640, h=170):
    body = L([path(rounded_rect_d(6, 20, w - 12, h - 40, 30), "slate_dark")], ow=3)
    letters = "QUORVANE"
    colours = ["fire_orange", "fire_yellow", "volt_yellow", "volt_cyan", "wind_mint", "wind_teal", "fire_orange",
               "volt_yellow"]
    step = (w - 100) / len(letters)
    for k, ch in enumerate(letters):
        x = 50 + step * (k + 0.5)
        y = h / 2 + 30 + (k % 2) * 4 - 2
        body += text(x, y, ch, 84, colours[k], outline="ink", ow=5)
    return body


def mission_banner(title, colour, w=480, h=80):
    return L([path(rounded_rect_d(3, 3, w - 6, h - 6, 16), colour)], ow=2.5) + label(w / 2, h / 2 + 13, title, 36)


def health_back(w=128, h=18):
    return L([path(rounded_rect_d(2, 2, w - 4, h - 4, 6), "night")])


def health_fill(w=120, h=10):
    return L([rect(0, 0, w, h, "lamp_green", outline=False), rect(0, 0, w, 3, "white", outline=False, opacity=0.4)],
             ow=0)


def desc_back(w=256, h=40):
    return L([path(rounded_rect_d(2, 2, w - 4, h - 4, 12), "night")], ow=2.0)


def build(out):
    sheet = Sheet("SS_GUI", "GUI", "GUI", max_width=2048, shelves=True)

    # Text buttons: name, label, face.
    wide = [("Btn_Start", "START", "gold"), ("Btn_HowTo", "HOW TO PLAY", "slate"), ("Btn_Options", "OPTIONS", "slate"),
            ("Btn_Credits", "CREDITS", "slate"), ("Btn_Quit", "QUIT", "slate"), ("Btn_Back", "BACK", "slate"),
            ("Btn_Resume", "RESUME", "gold"), ("Btn_Settings", "SETTINGS", "slate"),
            ("Btn_Restart", "RESTART", "slate"), ("Btn_Title", "TITLE", "slate"),
            ("Btn_StageSelect", "STAGES", "slate"), ("Btn_Retry", "RETRY", "gold"),
            ("Btn_NextStage", "NEXT STAGE", "gold"), ("Btn_Yes", "YES", "gold"), ("Btn_No", "NO", "slate"),
            ("Btn_Default", "DEFAULTS", "slate"), ("Btn_Reset", "RESET DATA", "slate"),
            ("Btn_Blank", "", "slate")]
    for name, s, face in wide:
        sheet.row([(name, 240, 64, text_button(240, 64, s, "normal", face)),
                   (name + "_Hover", 240, 64, text_button(240, 64, s, "hover", face)),
                   (name + "_Click", 240, 64, text_button(240, 64, s, "click", face))])

    small = [("Btn_Prev", lambda: arrow_icon(64, 64, "left")), ("Btn_Next", lambda: arrow_icon(64, 64, "right")),
             ("Btn_VolDown", lambda: plus_minus_icon(64, 64, False)), ("Btn_VolUp", lambda: plus_minus_icon(64, 64, True)),
             ("Btn_SenDown", lambda: plus_minus_icon(64, 64, False)), ("Btn_SenUp", lambda: plus_minus_icon(64, 64, True)),
             ("Btn_Hint", lambda: glyph_icon(64, 64, "?")), ("Btn_Pause", lambda: pause_icon(64, 64)),
             ("Btn_Close", lambda: close_icon(64, 64))]
    for name, icon in small:
        sheet.row([(name, 64, 64, icon_button(64, 64, icon(), "normal")),
                   (name + "_Hover", 64, 64, icon_button(64, 64, icon(), "hover")),
                   (name + "_Click", 64, 64, icon_button(64, 64, icon(), "click"))])

    # Settings panel widgets.
    sheet.row([("Btn_Mute_Off", 64, 64, icon_button(64, 64, speaker_icon(64, 64, False), "normal")),
               ("Btn_Mute_On", 64, 64, icon_button(64, 64, speaker_icon(64, 64, True), "active"))])
    sheet.row([("Volume_%03d" % k, 256, 40, level_bar(256, 40, k, "gold", "gold_light")) for k in range(11)])
    sheet.row([("Sensitivity_%03d" % k, 256, 40, level_bar(256, 40, k, "wind_teal", "wind_mint", rising=False))
               for k in range(1, 11)])
    for name, s in (("Btn_Fullscreen_On", "ON"), ("Btn_Fullscreen_Off", "OFF")):
        sheet.row([(name, 128, 56, toggle(128, 56, s, "normal")), (name + "_Hover", 128, 56, toggle(128, 56, s, "hover")),
                   (name + "_Active", 128, 56, toggle(128, 56, s, "active"))])
    sheet.row([("Btn_AutoSave", 64, 64, check_box(64, 64, "normal")),
               ("Btn_AutoSave_Hover", 64, 64, check_box(64, 64, "hover")),
               ("Btn_AutoSave_Active", 64, 64, check_box(64, 64, "active"))])

    # Confirmation backgrounds, by kind.
    questions = [("Quit", ["Quit the game?"]),
                 ("Default", ["Restore default settings?"]),
                 ("Restart", ["Restart this stage?", "Progress in this stage is lost."]),
                 ("Title", ["Return to the title screen?", "Progress in this stage is lost."]),
                 ("StageSelect", ["Return to stage select?", "Progress in this stage is lost."]),
                 ("ClearSave", ["Delete all saved progress?", "This cannot be undone."]),
                 ("", [""])]
    sheet.row([("Confirmation_Background_" + kind, 480, 260, confirmation(480, 260, lines))
               for kind, lines in questions])

    # Panels and titles.
    sheet.row([("Panel", 640, 440, panel(640, 440, header=60, title=None)),
               ("Panel_Small", 400, 260, panel(400, 260)),
               ("SparkyBubble", 420, 140, speech_bubble(420, 140)),
               ("Logo", 640, 170, logo())])
    sheet.row([("Title_Options", 480, 80, mission_banner("OPTIONS", "slate_light")),
               ("Title_Paused", 480, 80, mission_banner("PAUSED", "slate_light")),
               ("Title_HowTo", 480, 80, mission_banner("HOW TO PLAY", "slate_light")),
               ("Title_Credits", 480, 80, mission_banner("CREDITS", "slate_light")),
               ("Title_StageClear", 480, 80, mission_banner("STAGE CLEAR!", "gold_dark")),
               ("Title_MissionClear", 480, 80, mission_banner("MISSION CLEAR!", "gold_dark")),
               ("Title_Failed", 480, 80, mission_banner("MISSION FAILED", "fire_red"))])

    # Character bar, pop-up and commands.
    for kind in CHARS:
        sheet.row([("Icon_%s_%s" % (kind, state), 96, 96, char_icon(kind, state)) for state in ("Idle", "Selected", "Dead")]
                  + [("Selected_BG_" + kind, 360, 120, hud_bar(kind))])
    sheet.row([("Icon_Dead_Overlay", 96, 96, dead_overlay())] +
              [("HUD_Selected_" + kind, 420, 200, popup_back(kind)) for kind in ("Firey", "Sparky", "Windy", "Others")])
    for kind in CHARS:
        icon = skill_icon(kind, 80)
        sheet.row([("SelChar_%s_Ability" % kind, 80, 80, command_button(80, icon, "normal")),
                   ("SelChar_%s_Ability_Hover" % kind, 80, 80, command_button(80, icon, "hover")),
                   ("SelChar_%s_Ability_Active" % kind, 80, 80, command_button(80, icon, "active", "gold"))])
    hand = hand_icon(80)
    sheet.row([("SelChar_All_Interact", 80, 80, command_button(80, hand, "normal")),
               ("SelChar_All_Interact_Hover", 80, 80, command_button(80, hand, "hover")),
               ("SelChar_All_Interact_Click", 80, 80, command_button(80, hand, "click")),
               ("SelChar_All_Interact_Active", 80, 80, command_button(80, hand, "active", "gold")),
               ("SelChar_All_Stop", 80, 80, command_button(80, stop_icon(80), "normal")),
               ("SelChar_All_Stop_Hover", 80, 80, command_button(80, stop_icon(80), "hover")),
               ("SelChar_All_Stop_Click", 80, 80, command_button(80, stop_icon(80), "click"))])
    sheet.row([("HUD_FireEffect", 32, 32, badge_icon(32, "fire_dark", group(skill_icon("Firey", 32), None))),
               ("HUD_ElectricEffect", 32, 32, badge_icon(32, "volt_teal", skill_icon("Sparky", 32))),
               ("HUD_HealthbarBack", 128, 18, health_back()),
               ("HUD_Healthbar", 120, 10, health_fill()),
               ("DescBack", 256, 40, desc_back()),
               # A character's button while its dropped order's sign shows and it is off screen:
               # the sign itself, small.
               ("HUD_Refused", 32, 32, effects.refused_sign())])
    sheet.row([("Interact_Regular", 48, 48, badge_icon(48, "slate", group(hand_icon(48), None))),
               ("Interact_Firey", 48, 48, badge_icon(48, "fire_red", group(head("Firey", 36), "translate(6 6)"))),
               ("Interact_Sparky", 48, 48, badge_icon(48, "volt_yellow", group(head("Sparky", 36), "translate(6 6)"))),
               ("Interact_Windy", 48, 48, badge_icon(48, "wind_teal", group(head("Windy", 36), "translate(6 6)"))),
               ("Interact_Generator", 48, 48, badge_icon(48, "volt_teal", skill_icon("Sparky", 48))),
               ("SelectedPointer", 32, 32, pointer("paper", "grey_300")),
               ("RedPointer", 32, 32, pointer("fire_red", "fire_dark")),
               ("YellowPointer", 32, 32, pointer("volt_yellow", "volt_gold")),
               ("BluePointer", 32, 32, pointer("wind_teal", "wind_deep")),
               ("ObjectiveArrow", 48, 48, L([poly([(6, 16), (28, 16), (28, 6), (44, 24), (28, 42), (28, 32), (6, 32)],
                                                  "gold")]))])

    # End screens.
    sheet.row([("%s_%s" % (kind, state), 128, 128, body_badge(kind, state == "Alive"))
               for kind in CHARS for state in ("Alive", "Dead")])
    sheet.row([("Scoring_A", 128, 128, grade_letter("A", ("gold_light", "gold", "gold_dark"))),
               ("Scoring_B", 128, 128, grade_letter("B", ("silver_light", "silver", "silver_dark"))),
               ("Scoring_C", 128, 128, grade_letter("C", ("bronze_light", "bronze", "bronze_dark"))),
               ("StageCompleteIcon", 160, 160, stage_complete())])
    sheet.row([("Passport", 160, 160, passport()), ("Photoshop", 160, 160, forged_card()),
               ("Money", 160, 160, money()), ("Forger_01", 160, 160, forger_frame(3))] +
              [("Forger%04d" % (k + 1), 160, 160, forger_frame(k)) for k in range(4)])

    # Stage select.
    for kind in ("Played", "UnPlayed", "UnPlayedFinal"):
        sheet.row([("Btn_StageSel_" + kind, 96, 96, stage_button(kind, "normal"))] +
                  ([("Btn_StageSel_%s_Hover" % kind, 96, 96, stage_button(kind, "hover"))] if kind == "Played" else []))
    sheet.row([("Btn_StageSel_UnPlayed_NextStage", 96, 96, stage_button("NextStage", "normal")),
               ("Btn_StageSel_UnPlayed_NextStage_Hover", 96, 96, stage_button("NextStage", "hover")),
               ("StageSelect_Popup_Played", 320, 280, panel(320, 280, header=44, header_colour="gold")),
               ("StageSelect_Popup_Unplayed", 320, 280, panel(320, 280, header=44, header_colour="slate_light"))])
    sheet.row([("Mission_Tutorial", 480, 80, mission_banner("TRAINING", "slate_light")),
               ("Mission_Prison", 480, 80, mission_banner("THE PRISON", "rust")),
               ("Mission_Mansion", 480, 80, mission_banner("THE MANSION", "wine"))])
    out.sheet(sheet)
