"""Small SVG toolkit for the game's art: the palette, outlined shapes and a few stock outlines.

Colours are always given by palette name; the hex value is looked up when the SVG text is made,
so a drawing can be recoloured (greyed, flashed) by a name-to-name map.
"""

import math
import os

ART_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Holbrax", "Art")
PALETTE_FILE = os.path.join(ART_DIR, "palette.txt")

FONT = "Liberation Sans"


def load_palette(path=PALETTE_FILE):
    colours = {}
    with open(path, encoding="utf-8") as handle:
        for raw in handle:
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            name, value = text.split()[:2]
            if not (value.startswith("#") and len(value) == 7):
                raise ValueError("palette: bad colour for %s: %s" % (name, value))
            colours[name] = value
    return colours


PALETTE = load_palette()

# Set while a drawing is being recoloured: palette name -> palette name.
_remap = [None]


class Recolour:
    """Within the block every colour name passes through the map (names missing from it stay)."""

    def __init__(self, mapping):
        self.mapping = mapping

    def __enter__(self):
        self.saved = _remap[0]
        _remap[0] = self.mapping
        return self

    def __exit__(self, *args):
        _remap[0] = self.saved


def C(name):
    if name == "none":
        return "none"
    if _remap[0] is not None:
        mapping = _remap[0]
        if callable(mapping):
            name = mapping(name)
        else:
            name = mapping.get(name, name)
    if name not in PALETTE:
        raise KeyError("colour %r is not in the palette" % name)
    return PALETTE[name]


def n(value):
    """A number as short SVG text: at most two decimals, no trailing zeros."""
    text = "%.2f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def pts(points):
    return " ".join("%s,%s" % (n(x), n(y)) for x, y in points)


OUTLINE = 1.5  # outline width outside a shape, in px at 1280x720


class Part:
    """One shape of a layer. The layer draws the outlines of all its parts first, then the fills,
    so touching parts share one outer outline. Parts with outline=False only fill."""

    def __init__(self, tag, attrs, fill=None, stroke=None, width=0.0, outline=True, tf=None,
                 opacity=None):
        self.tag = tag
        self.attrs = attrs
        self.fill = fill
        self.stroke = stroke  # a line's colour (lines have no fill)
        self.width = width
        self.outline = outline
        self.tf = tf
        self.opacity = opacity

    def _wrap(self, body):
        if self.tf:
            return '<g transform="%s">%s</g>' % (self.tf, body)
        return body

    def _attrs(self):
        return " ".join('%s="%s"' % (k.replace("_", "-"), n(v) if isinstance(v, (int, float)) else v)
                        for k, v in self.attrs.items())

    def outline_svg(self, ow, ink):
        if not self.outline:
            return ""
        if self.stroke is not None:
            body = '<%s %s fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" ' \
                   'stroke-linejoin="round"/>' % (self.tag, self._attrs(), C(ink), n(self.width + 2 * ow))
        else:
            body = '<%s %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (
                self.tag, self._attrs(), C(ink), C(ink), n(2 * ow))
        return self._wrap(body)

    def fill_svg(self):
        extra = ' opacity="%s"' % n(self.opacity) if self.opacity is not None else ""
        if self.stroke is not None:
            body = '<%s %s fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" ' \
                   'stroke-linejoin="round"%s/>' % (self.tag, self._attrs(), C(self.stroke),
                                                     n(self.width), extra)
        else:
            body = '<%s %s fill="%s"%s/>' % (self.tag, self._attrs(), C(self.fill), extra)
        return self._wrap(body)


# Shape makers. Lines take a colour and a width; closed shapes a fill.
def circle(cx, cy, r, fill, **kw):
    return Part("circle", {"cx": cx, "cy": cy, "r": r}, fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return Part("ellipse", {"cx": cx, "cy": cy, "rx": rx, "ry": ry}, fill=fill, **kw)


def rect(x, y, w, h, fill, rx=0, **kw):
    attrs = {"x": x, "y": y, "width": w, "height": h}
    if rx:
        attrs["rx"] = rx
    return Part("rect", attrs, fill=fill, **kw)


def poly(points, fill, **kw):
    return Part("polygon", {"points": pts(points)}, fill=fill, **kw)


def path(d, fill, **kw):
    return Part("path", {"d": d}, fill=fill, **kw)


def line(x1, y1, x2, y2, colour, width, **kw):
    return Part("line", {"x1": x1, "y1": y1, "x2": x2, "y2": y2}, stroke=colour, width=width, **kw)


def polyline(points, colour, width, **kw):
    return Part("polyline", {"points": pts(points)}, stroke=colour, width=width, **kw)


def stroke_path(d, colour, width, **kw):
    return Part("path", {"d": d}, stroke=colour, width=width, **kw)


def layer(parts, ow=OUTLINE, ink="ink"):
    """Outlines of every part, then every fill; strings pass through in the fill pass."""
    outlines = "".join(p.outline_svg(ow, ink) for p in parts if isinstance(p, Part))
    fills = "".join(p.fill_svg() if isinstance(p, Part) else p for p in parts)
    return outlines + fills


_ids = [0]


def clipped(body, shape_d):
    """body cut to the closed outline shape_d. Ids count up in drawing order, so output is stable."""
    _ids[0] += 1
    cid = "k%d" % _ids[0]
    return '<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">%s</g>' % (cid, shape_d, cid, body)


def group(body, transform=None, opacity=None):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if opacity is not None:
        attrs += ' opacity="%s"' % n(opacity)
    return "<g%s>%s</g>" % (attrs, body)


def text(x, y, s, size, fill, anchor="middle", weight="bold", outline=None, ow=3, spacing=None):
    """Text in the interface font; an outline colour draws a stroke behind the letters."""
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    common = 'x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s"' % (
        n(x), n(y), FONT, n(size), weight, anchor)
    if spacing is not None:
        common += ' letter-spacing="%s"' % n(spacing)
    out = ""
    if outline:
        out += '<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>' % (
            common, C(outline), C(outline), n(2 * ow), s)
    out += '<text %s fill="%s">%s</text>' % (common, C(fill), s)
    return out


# Stock outlines -------------------------------------------------------------------------------

def flame_body_d(cx, base, w, h, lean=0.0):
    """A flame as one closed outline: belly arc at the bottom and a curved tip."""
    r = w / 2.0
    tx, ty = cx + lean, base - h
    return "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        n(cx), n(base),
        n(cx - r * 1.25), n(base), n(cx - r * 1.05), n(base - h * 0.55), n(tx), n(ty),
        n(cx + r * 0.55 + lean * 0.2), n(base - h * 0.6), n(cx + r * 1.25), n(base - h * 0.2),
        n(cx + r * 0.9), n(base - h * 0.05),
        n(cx + r * 0.6), n(base), n(cx + r * 0.3), n(base), n(cx), n(base))


def zigzag(x1, y1, x2, y2, segments, amplitude, phase=0):
    """Points of a lightning line from (x1, y1) to (x2, y2), alternating sides."""
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length, dx / length
    points = [(x1, y1)]
    for i in range(1, segments):
        t = i / float(segments)
        side = amplitude if (i + phase) % 2 else -amplitude
        points.append((x1 + dx * t + nx * side, y1 + dy * t + ny * side))
    points.append((x2, y2))
    return points


def star(cx, cy, r_out, r_in, count, rotation=-90.0):
    points = []
    for i in range(count * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / count)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rounded_rect_d(x, y, w, h, r):
    return ("M %s %s H %s A %s %s 0 0 1 %s %s V %s A %s %s 0 0 1 %s %s H %s A %s %s 0 0 1 %s %s "
            "V %s A %s %s 0 0 1 %s %s Z") % (
        n(x + r), n(y), n(x + w - r), n(r), n(r), n(x + w), n(y + r), n(y + h - r), n(r), n(r),
        n(x + w - r), n(y + h), n(x + r), n(r), n(r), n(x), n(y + h - r), n(y + r), n(r), n(r),
        n(x + r), n(y))


def grey_map(name):
    """Recolouring for dead or disabled pictures: every colour to a grey of similar lightness."""
    if name in ("ink", "none", "black", "white"):
        return name
    value = PALETTE[name]
    r, g, b = int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16)
    light = 0.3 * r + 0.59 * g + 0.11 * b
    greys = [("night", 0x25), ("grey_900", 0x32), ("grey_700", 0x4e), ("grey_500", 0x78),
             ("grey_300", 0xa8), ("grey_100", 0xd7), ("paper", 0xf0)]
    return min(greys, key=lambda item: abs(item[1] - light))[0]


def flash_map(name):
    """Recolouring for an electric shock: light fills turn pale yellow, dark ones cyan."""
    if name in ("ink", "none"):
        return name
    value = PALETTE[name]
    r, g, b = int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16)
    light = 0.3 * r + 0.59 * g + 0.11 * b
    return "volt_pale" if light > 120 else "volt_cyan"
