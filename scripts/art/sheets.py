"""Sprite sheets, animation descriptions and single images, collected as text files.

A sheet is laid out row by row (one row per animation, wrapped when too wide), with a gap between
frames so that neighbouring frames never bleed into each other. The same layout gives the sheet
SVG and its sprite-sheet XML, so the rectangles always match the drawing.
"""

from svgkit import n

GAP = 2          # transparent pixels between frames and around the sheet
MAX_WIDTH = 1024  # rows wrap at this width

LOOP, CLAMP, RESET = "LOOP", "CLAMP", "RESET"

GENERATED = "Made by scripts/art/make_art.py from its drawings; edit those, not this file."


def svg_document(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            "<!-- %s -->\n%s%s\n</svg>\n") % (width, height, width, height, GENERATED,
                                               "<defs>%s</defs>\n" % defs if defs else "", body)


class Sheet:
    """Named frames of one image. image is the texture's file name without extension, folder the
    folder under Holbrax/Art (and Textures) that holds it."""

    def __init__(self, name, image, folder, max_width=MAX_WIDTH, shelves=False):
        self.name = name
        self.image = image
        self.folder = folder
        self.max_width = max_width
        # Shelves: frames sorted by height fill the first shelf with room, for sheets of many
        # unrelated images; otherwise each row starts a new line.
        self.shelves = shelves
        self.rows = []

    def row(self, frames):
        """frames: list of (sprite name, width, height, svg drawn in 0..width x 0..height)."""
        self.rows.append(list(frames))

    def frames(self):
        return [f for r in self.rows for f in r]

    def layout(self):
        """Places every frame; returns (width, height, [(name, x, y, w, h, svg)])."""
        if self.shelves:
            return self._shelf_layout()
        placed = []
        y = GAP
        width = 0
        for frames in self.rows:
            x = GAP
            row_height = 0
            for name, w, h, svg in frames:
                if x > GAP and x + w + GAP > self.max_width:
                    y += row_height + GAP
                    x, row_height = GAP, 0
                placed.append((name, x, y, w, h, svg))
                x += w + GAP
                row_height = max(row_height, h)
                width = max(width, x)
            y += row_height + GAP
        return width, y, placed

    def _shelf_layout(self):
        frames = sorted(self.frames(), key=lambda f: -f[2])
        shelves = []  # [y, height, next x]
        placed = []
        y = GAP
        width = 0
        for name, w, h, svg in frames:
            for shelf in shelves:
                if shelf[2] + w + GAP <= self.max_width and h <= shelf[1]:
                    break
            else:
                shelf = [y, h, GAP]
                shelves.append(shelf)
                y += h + GAP
            placed.append((name, shelf[2], shelf[0], w, h, svg))
            shelf[2] += w + GAP
            width = max(width, shelf[2])
        return width, y, placed

    def svg(self):
        width, height, placed = self.layout()
        sizes = sorted({(w, h) for _, _, _, w, h, _ in placed})
        defs = "".join('<clipPath id="c%dx%d"><rect width="%d" height="%d"/></clipPath>' % (w, h, w, h)
                       for w, h in sizes)
        body = "\n".join('<g transform="translate(%d,%d)"><g clip-path="url(#c%dx%d)">%s</g></g>'
                         % (x, y, w, h, svg) for name, x, y, w, h, svg in placed)
        return svg_document(width, height, body, defs)

    def xml(self):
        width, height, placed = self.layout()
        names = [p[0] for p in placed]
        if len(set(names)) != len(names):
            raise ValueError("sheet %s repeats a sprite name" % self.name)
        lines = ['<TextureAtlas imagePath="%s.png" width="%d" height="%d">' % (self.image, width, height)]
        for name, x, y, w, h, _ in placed:
            lines.append('  <sprite n="%s.png" x="%d" y="%d" w="%d" h="%d"/>' % (name, x, y, w, h))
        lines.append("</TextureAtlas>")
        return "\n".join(lines) + "\n"


def anim_frames(key, drawings, w, h):
    """Sprite entries Key0001, Key0002, ... for a list of frame drawings."""
    if "0" in key:
        raise ValueError("animation key %r holds a 0: its frames could not be found" % key)
    return [("%s%04d" % (key, i + 1), w, h, svg) for i, svg in enumerate(drawings)]


class AnimationFile:
    """An animation description: sets of (animName, type, frame key, seconds per frame)."""

    def __init__(self, name):
        self.name = name
        self.sets = []

    def add_set(self, set_name, render_target, entries):
        self.sets.append((set_name, render_target, list(entries)))

    def keys(self):
        return [e[2] for s in self.sets for e in s[2]]

    def xml(self):
        # No declaration or comment may come first: the reader takes the first node as the root.
        out = ["<A>"]
        for set_name, target, entries in self.sets:
            out.append("  <S>")
            out.append("    <animSetName>%s</animSetName>" % set_name)
            out.append("    <renderTarget>%s</renderTarget>" % target)
            out.append("    <animDataVec>")
            for anim, kind, key, seconds in entries:
                out.append("      <E><animName>%s</animName><animType>%s</animType>"
                           "<animFrameName>%s</animFrameName><animTime>%s</animTime></E>"
                           % (anim, kind, key, n(seconds)))
            out.append("    </animDataVec>")
            out.append("  </S>")
        out.append("</A>")
        return "\n".join(out) + "\n"


class Output:
    """Every file the art makes, by path relative to the repository root."""

    def __init__(self):
        self.files = {}
        self.sheets = []
        self.animations = []
        self.images = []

    def _put(self, relative, content):
        if relative in self.files:
            raise ValueError("%s is made twice" % relative)
        self.files[relative] = content

    def sheet(self, sheet):
        self._put("Holbrax/Art/%s/%s.svg" % (sheet.folder, sheet.image), sheet.svg())
        self._put("Holbrax/Resources/SpriteSheets/%s.xml" % sheet.name, sheet.xml())
        self.sheets.append(sheet)

    def animation(self, anim):
        self._put("Holbrax/Resources/Animations/%s.xml" % anim.name, anim.xml())
        self.animations.append(anim)

    def image(self, folder, name, width, height, body):
        where = "%s/%s" % (folder, name) if folder else name
        self._put("Holbrax/Art/%s.svg" % where, svg_document(width, height, body))
        self.images.append((folder, name, width, height))
