#!/usr/bin/env python3
"""Turns the level sources Holbrax/Levels/<Name>.txt into the tile maps
Holbrax/Resources/Tilemaps/<Name>.tilemap (the format is described in Holbrax/Levels/README.md).

    make_levels.py              write every tile map (run after changing a source, commit both)
    make_levels.py --check      exit 1 when a source is wrong or a tile map differs from its source
    make_levels.py --list       print every tile map made
    make_levels.py --report N   level N's objects with their cells, and for each object the cells a
                                character can walk to from its start that have it within skill reach

Python standard library only; runs by hand and in the tests.
"""

import os
import re
import sys

sys.dont_write_bytecode = True

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCES = os.path.join(ROOT, "Holbrax", "Levels")
MAPS = os.path.join(ROOT, "Holbrax", "Resources", "Tilemaps")
SHEETS = os.path.join(ROOT, "Holbrax", "Art", "Tilemaps")

TILE_PIXELS = 32
# Cells of a tile or props sheet: 8 columns of 32 pixels by 5 rows.
SHEET_CELLS = 40
PROPS_CELLS = 16
MAX_SIDE = 64

SOLID = 1
CLIMB = 2
EVENT_DOOR = 11
EVENT_STAIRS = 21
EVENT_SPAWN = 60

# Skill reach of the characters in cells: columns either side, rows up and down.
REACH_COLUMNS = 5
REACH_ROWS = 6
# A use (door, lift, vent, stairs, target) reaches one column; doors one more.
USE_COLUMNS = 1


class Cell:
    """One legend entry: what a map character puts into its cell."""

    def __init__(self, image, collision=0, event=0, prop=-1, markers=()):
        self.image = image
        self.collision = collision
        self.event = event
        self.prop = prop
        self.markers = tuple(markers)

    def with_extras(self, prop, markers):
        return Cell(self.image, self.collision, self.event, self.prop if prop is None else prop,
                    self.markers + tuple(markers))


# The characters every level knows; a level's legend adds its own and its object markers.
DEFAULT_LEGEND = {
    # Solid cells: the collision bit set.
    "#": Cell(3, SOLID),            # solid block: borders, ceilings, thick walls
    "%": Cell(21, SOLID),           # solid block, second pattern
    "=": Cell(2, SOLID),            # floor
    "<": Cell(8, SOLID),            # floor ending on the left
    ">": Cell(9, SOLID),            # floor ending on the right
    "g": Cell(20, SOLID),           # floor with a grate
    "~": Cell(1, SOLID),            # floor drawn wet (a look only: no water status)
    "$": Cell(4, SOLID),            # floor drawn oily (a look only)
    "-": Cell(16, SOLID),           # block with a duct across
    "I": Cell(17, SOLID),           # block with a duct upwards
    "H": Cell(15, SOLID | CLIMB, EVENT_STAIRS),  # hatch under the upper end of stairs
    "_": Cell(2, SOLID, EVENT_STAIRS),           # floor under the lower end of stairs
    "!": Cell(2, SOLID, EVENT_SPAWN),            # floor under the guards' spawn point
    "B": Cell(2, SOLID),            # bridge pivot: always solid
    "^": Cell(0, SOLID),            # above a bridge pivot while the bridge is up
    # Open cells: the room's back wall.
    ".": Cell(0),                   # wall
    "p": Cell(5),                   # wall with a pipe
    "w": Cell(6),                   # wall with a window
    "v": Cell(10),                  # wall with a vent grille
    "o": Cell(11),                  # dark doorway
    "k": Cell(12),                  # wall with a skirting board
    "s": Cell(13),                  # wall with a stripe
    "e": Cell(19),                  # wall with the mission's emblem
    "|": Cell(22),                  # pillar
    "E": Cell(23),                  # lift shaft
    ":": Cell(18),                  # dark pit
    "x": Cell(37),                  # floor already broken
    "b": Cell(18),                  # bridge deck cell while the bridge is up
    "/": Cell(7),                   # stairs rising to the right
    "\\": Cell(14),                 # stairs rising to the left
    "L": Cell(7, CLIMB),            # lower end of stairs rising to the right
    "J": Cell(14, CLIMB),           # lower end of stairs rising to the left
    "D": Cell(11, 0, EVENT_DOOR),   # door cell: where the door object stands
    "d": Cell(11),                  # the doorway above a door cell
}

# Object types: item type (None for units) and size in cells (width, height).
OBJECT_TYPES = {
    "Firey": (None, 1, 1), "Sparky": (None, 1, 1), "Windy": (None, 1, 1),
    "Enemy": (None, 1, 1), "MeleeGuard": (None, 1, 1), "Prisoner": (None, 1, 1),
    "Door": ("DOOR", 1, 2), "Door_Locked": ("LOCKED_DOOR", 1, 2), "Door_Keypad": ("KEYPAD_DOOR", 1, 2),
    "OilBarrel": ("OILBARREL", 1, 1), "WaterBarrel": ("WATERBARREL", 1, 1), "TNT": ("TNT", 1, 1),
    "Generator": ("GENERATOR", 1, 1), "Mains": ("GENERATOR", 1, 1), "Target": ("TARGET", 1, 2),
    "Laser": ("LASER_TRAP", 1, 2), "Vent": ("VENTILATION_SHAFT", 1, 1), "Elevator": ("ELEVATOR", 1, 2),
    "Stairs": ("STAIRS", 1, 1), "Bridge": ("BRIDGE", 3, 3), "Bridge_Left": ("BRIDGE", 3, 3),
    "GuardSpawner": ("GUARD_SPAWNER", 1, 2), "Cell": ("PRISONER_SPAWNER", 1, 2),
}
CHARACTERS = ("Firey", "Sparky", "Windy")
STATES = ("ACTIVATED", "DEACTIVATED", "BROKEN")
FACINGS = ("left", "right")

POINT = re.compile(r"^(-?\d+),(-?\d+)$")


class LevelError(Exception):
    pass


def parse_point(text, where):
    match = POINT.match(text)
    if not match:
        raise LevelError("%s: '%s' is not a cell 'x,y'" % (where, text))
    return int(match.group(1)), int(match.group(2))


def strip_comment(line):
    return line.split(";", 1)[0].strip()


class Level:
    def __init__(self, name, text):
        self.name = name
        self.settings = {}
        self.notes = []
        self.legend = dict(DEFAULT_LEGEND)
        self.rows = []
        self.objects = {}   # key -> (type, x, y, {property: value})
        self.order = []     # object keys in source order
        self.wires = []     # (name, [object keys], [corner points], [expanded points])
        self.route = []     # ("walk", who, [points]) or ("open"/"close", [points])
        self.parse(text)
        self.validate()

    # --- reading ---------------------------------------------------------------------------------
    def parse(self, text):
        section = None
        for number, raw in enumerate(text.splitlines(), 1):
            where = "%s.txt line %d" % (self.name, number)
            header = re.match(r"^\[(\w+)\]\s*$", raw)
            if header:
                section = header.group(1)
                if section not in ("level", "notes", "legend", "map", "objects", "wires", "route"):
                    raise LevelError("%s: unknown section [%s]" % (where, section))
                continue
            if section == "notes":
                self.notes.append(raw)
                continue
            if section == "map":
                if raw.strip():
                    self.rows.append(raw.rstrip())
                continue
            line = strip_comment(raw)
            if not line:
                continue
            if section == "level":
                key, _, value = line.partition("=")
                self.settings[key.strip()] = value.strip()
            elif section == "legend":
                self.parse_legend(line, where)
            elif section == "objects":
                self.parse_object(line, where)
            elif section == "wires":
                self.parse_wire(line, where)
            elif section == "route":
                self.parse_route(line, where)
            else:
                raise LevelError("%s: text outside a section" % where)

    def parse_legend(self, line, where):
        if len(line) < 3 or line[1:].lstrip()[:1] != "=":
            raise LevelError("%s: a legend line is '<char> = <definition>'" % where)
        char = line[0]
        words = line[1:].lstrip()[1:].split()
        if not words:
            raise LevelError("%s: '%s' has no definition" % (where, char))
        prop = None
        markers = []
        if words[0] == "image":
            values = {"image": None, "collision": 0, "event": 0}
            i = 0
            while i < len(words) and words[i] in values:
                if i + 1 >= len(words) or not words[i + 1].isdigit():
                    raise LevelError("%s: '%s' needs a number" % (where, words[i]))
                values[words[i]] = int(words[i + 1])
                i += 2
            base = Cell(values["image"], values["collision"], values["event"])
            rest = words[i:]
        else:
            if len(words[0]) != 1 or words[0] not in self.legend:
                raise LevelError("%s: '%s' is not a known map character" % (where, words[0]))
            base = self.legend[words[0]]
            rest = words[1:]
        i = 0
        while i < len(rest):
            if rest[i] == "prop":
                if i + 1 >= len(rest) or not rest[i + 1].isdigit():
                    raise LevelError("%s: 'prop' needs a number" % where)
                prop = int(rest[i + 1])
                i += 2
            else:
                markers.append(rest[i])
                i += 1
        if char in self.legend and char in DEFAULT_LEGEND:
            raise LevelError("%s: '%s' is a default map character" % (where, char))
        self.legend[char] = base.with_extras(prop, markers)

    def parse_object(self, line, where):
        comment = ""
        if "--" in line:
            line, comment = line.split("--", 1)
        words = line.split()
        if len(words) < 3:
            raise LevelError("%s: an object line is '<key> <Type> x,y [property=value ...]'" % where)
        key, kind = words[0], words[1]
        if kind not in OBJECT_TYPES:
            raise LevelError("%s: unknown object type '%s'" % (where, kind))
        if key in self.objects:
            raise LevelError("%s: object '%s' twice" % (where, key))
        x, y = parse_point(words[2], where)
        properties = {}
        for word in words[3:]:
            name, sep, value = word.partition("=")
            if not sep:
                raise LevelError("%s: '%s' is not property=value" % (where, word))
            properties[name] = value
        if "state" in properties and properties["state"] not in STATES:
            raise LevelError("%s: state '%s' is none of %s" % (where, properties["state"], ", ".join(STATES)))
        if "face" in properties and properties["face"] not in FACINGS:
            raise LevelError("%s: face '%s' is none of left, right" % (where, properties["face"]))
        properties["comment"] = comment.strip()
        self.objects[key] = (kind, x, y, properties)
        self.order.append(key)

    def parse_wire(self, line, where):
        parts = line.split(":")
        if len(parts) != 3:
            raise LevelError("%s: a wire line is '<name>: <object> -> <object> ...: x,y x,y ...'" % where)
        name = parts[0].strip()
        ends = [w.strip() for w in parts[1].split("->")]
        corners = [parse_point(p, where) for p in parts[2].split()]
        if len(corners) < 1 or not all(ends):
            raise LevelError("%s: wire '%s' needs objects and points" % (where, name))
        points = [corners[0]]
        for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
            if x0 != x1 and y0 != y1:
                raise LevelError("%s: wire '%s' turns off the grid lines between (%d,%d) and (%d,%d)"
                                 % (where, name, x0, y0, x1, y1))
            dx = (x1 > x0) - (x1 < x0)
            dy = (y1 > y0) - (y1 < y0)
            x, y = x0, y0
            while (x, y) != (x1, y1):
                x, y = x + dx, y + dy
                points.append((x, y))
        self.wires.append((name, ends, corners, points))

    def parse_route(self, line, where):
        words = line.split(None, 1)
        if words[0] == "walk":
            who, sep, rest = words[1].partition(":") if len(words) > 1 else ("", "", "")
            points = [parse_point(p.strip(), where) for p in rest.split("->")] if sep else []
            if len(points) < 2:
                raise LevelError("%s: a walk is 'walk <Who>: x,y -> x,y [-> x,y ...]'" % where)
            self.route.append(("walk", who.strip(), points))
        elif words[0] in ("open", "close"):
            points = [parse_point(p, where) for p in words[1].split()] if len(words) > 1 else []
            if not points:
                raise LevelError("%s: '%s' needs cells" % (where, words[0]))
            self.route.append((words[0], points))
        else:
            raise LevelError("%s: a route line begins with walk, open or close" % where)

    # --- checking --------------------------------------------------------------------------------
    def cell(self, x, y):
        return self.legend[self.rows[y][x]]

    def on_grid(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def solid(self, x, y):
        return bool(self.cell(x, y).collision & SOLID)

    def supports(self, x, y):
        return self.on_grid(x, y + 1) and bool(self.cell(x, y + 1).collision & (SOLID | CLIMB))

    def validate(self):
        name = self.name
        for key in ("sheet", "props"):
            if key not in self.settings:
                raise LevelError("%s: [level] names no %s" % (name, key))
        for key, count in (("sheet", SHEET_CELLS), ("props", PROPS_CELLS)):
            if not os.path.exists(os.path.join(SHEETS, self.settings[key] + ".svg")):
                raise LevelError("%s: no sheet Holbrax/Art/Tilemaps/%s.svg" % (name, self.settings[key]))
        if not self.rows:
            raise LevelError("%s: no [map]" % name)
        self.width, self.height = len(self.rows[0]), len(self.rows)
        if not (3 <= self.width <= MAX_SIDE and 3 <= self.height <= MAX_SIDE):
            raise LevelError("%s: a map of %d x %d cells" % (name, self.width, self.height))
        for y, row in enumerate(self.rows):
            if len(row) != self.width:
                raise LevelError("%s: map row %d has %d cells, the first has %d" % (name, y, len(row), self.width))
            for x, char in enumerate(row):
                if char not in self.legend:
                    raise LevelError("%s: map cell %d,%d: '%s' is not in the legend" % (name, x, y, char))
                entry = self.legend[char]
                if not 0 <= entry.image < SHEET_CELLS or entry.prop >= PROPS_CELLS:
                    raise LevelError("%s: map cell %d,%d: image or prop beyond its sheet" % (name, x, y))
        for x in range(self.width):
            for y in (0, self.height - 1):
                if not self.solid(x, y):
                    raise LevelError("%s: border cell %d,%d is not solid" % (name, x, y))
        for y in range(self.height):
            for x in (0, self.width - 1):
                if not self.solid(x, y):
                    raise LevelError("%s: border cell %d,%d is not solid" % (name, x, y))
        self.check_markers()
        self.check_stairs()
        self.check_objects()
        self.check_wires()
        self.check_route()

    def check_markers(self):
        seen = {}
        for y, row in enumerate(self.rows):
            for x, char in enumerate(row):
                for key in self.legend[char].markers:
                    if key in seen:
                        raise LevelError("%s: marker of '%s' at %d,%d and %d,%d" % ((self.name, key) + seen[key] + (x, y)))
                    seen[key] = (x, y)
        for key, cell in seen.items():
            if key not in self.objects:
                raise LevelError("%s: the map marks '%s', which [objects] does not list" % (self.name, key))
            kind, x, y, _ = self.objects[key]
            if (x, y) != cell:
                raise LevelError("%s: '%s' is listed at %d,%d but marked at %d,%d" % ((self.name, key, x, y) + cell))
        for key in self.order:
            if key not in seen:
                raise LevelError("%s: '%s' is not marked on the map" % (self.name, key))

    def check_stairs(self):
        for y, row in enumerate(self.rows):
            for x, char in enumerate(row):
                entry = self.legend[char]
                if entry.event == EVENT_STAIRS and entry.collision & CLIMB:
                    # An upper end's hatch: open cells below it down to a lower end on its marker.
                    if not self.on_grid(x, y - 1) or self.solid(x, y - 1):
                        raise LevelError("%s: stairs hatch %d,%d has no room above it" % (self.name, x, y))
                    below = y + 1
                    while self.on_grid(x, below) and not self.solid(x, below) and not self.cell(x, below).collision & CLIMB:
                        below += 1
                    if not (self.on_grid(x, below + 1) and self.cell(x, below).collision == CLIMB
                            and self.cell(x, below + 1).event == EVENT_STAIRS
                            and not self.cell(x, below + 1).collision & CLIMB):
                        raise LevelError("%s: stairs hatch %d,%d has no lower end below it" % (self.name, x, y))
                elif entry.collision == CLIMB:
                    if not self.on_grid(x, y + 1) or self.cell(x, y + 1).event != EVENT_STAIRS:
                        raise LevelError("%s: lower stairs end %d,%d stands on no stairs floor" % (self.name, x, y))

    def check_objects(self):
        for key in self.order:
            kind, x, y, properties = self.objects[key]
            item, w, h = OBJECT_TYPES[kind]
            where = "%s: %s (%s) at %d,%d" % (self.name, key, kind, x, y)
            if not self.on_grid(x, y) or x in (0, self.width - 1) or y in (0, self.height - 1):
                raise LevelError(where + " is not inside the border")
            if kind in ("Bridge", "Bridge_Left"):
                if not self.solid(x, y):
                    raise LevelError(where + ": a bridge pivot is a solid cell")
                if properties.get("extra", "") != ("Right" if kind == "Bridge" else "Left"):
                    raise LevelError(where + ": a bridge's extra is Right (Bridge) or Left (Bridge_Left)")
                continue
            if self.solid(x, y) or not self.supports(x, y):
                raise LevelError(where + " does not stand on a floor")
            for up in range(1, h):
                if not self.on_grid(x, y - up) or self.solid(x, y - up):
                    raise LevelError(where + " has no room above it")
            if item and item.endswith("DOOR") and self.cell(x, y).event != EVENT_DOOR:
                raise LevelError(where + ": a door stands on a door cell")
            if item is None and "face" not in properties and kind not in CHARACTERS:
                raise LevelError(where + ": a guard or prisoner names the way it faces (face=left|right)")

    def check_wires(self):
        items_at = {}
        for key in self.order:
            kind, x, y, _ = self.objects[key]
            if OBJECT_TYPES[kind][0] and kind not in ("Stairs",):
                items_at.setdefault((x, y), []).append(key)
        for name, ends, corners, points in self.wires:
            for x, y in points:
                if not self.on_grid(x, y):
                    raise LevelError("%s: wire '%s' leaves the map at %d,%d" % (self.name, name, x, y))
            for key in ends:
                if key not in self.objects:
                    raise LevelError("%s: wire '%s' names '%s', which [objects] does not list" % (self.name, name, key))
                kind, x, y, _ = self.objects[key]
                if (x, y) not in points:
                    raise LevelError("%s: wire '%s' misses %s's cell %d,%d" % (self.name, name, key, x, y))
            for point in set(points):
                for key in items_at.get(point, []):
                    if key not in ends:
                        raise LevelError("%s: wire '%s' passes under %s without naming it" % (self.name, name, key))

    def check_route(self):
        for step in self.route:
            if step[0] == "walk":
                if step[1] not in self.objects or self.objects[step[1]][0] not in CHARACTERS:
                    raise LevelError("%s: route walks '%s', who is not a character of the level" % (self.name, step[1]))
                for x, y in step[2]:
                    if not self.on_grid(x, y):
                        raise LevelError("%s: route cell %d,%d is off the map" % (self.name, x, y))
            else:
                for x, y in step[1]:
                    if not self.on_grid(x, y) or x in (0, self.width - 1) or y in (0, self.height - 1):
                        raise LevelError("%s: route changes cell %d,%d, which is not inside the border" % (self.name, x, y))

    # --- writing ---------------------------------------------------------------------------------
    def tilemap(self):
        out = ["<Map>",
               "  <!-- Made by scripts/levels/make_levels.py from Holbrax/Levels/%s.txt; edit that file, not this one. -->"
               % self.name,
               '  <Properties XTiles="%d" YTiles="%d" XTileSize="%d" YTileSize="%d" ImageSheet="%s" BackgroundSheet="%s" '
               'ObjectsFile="%s"/>' % (self.width, self.height, TILE_PIXELS, TILE_PIXELS, self.settings["sheet"],
                                       self.settings["props"], self.name),
               "  <Tiles>"]
        for y, row in enumerate(self.rows):
            out.append("    <R%d>" % y)
            for x, char in enumerate(row):
                c = self.legend[char]
                out.append('      <Tile X="%d" Y="%d" ImageID="%d" BackID="%d" CollisionID="%d" EventID="%d"/>'
                           % (x, y, c.image, c.prop, c.collision, c.event))
            out.append("    </R%d>" % y)
        out.append("  </Tiles>")
        out.append("  <Wires>")
        for name, ends, corners, points in self.wires:
            elems = "".join("<Elem%d>(%d,%d)</Elem%d>" % (i, x, y, i) for i, (x, y) in enumerate(points))
            out.append('    <W Size="%d">%s</W>' % (len(points), elems))
        out.append("  </Wires>")
        out.append("</Map>")
        return "\n".join(out) + "\n"

    # --- report ----------------------------------------------------------------------------------
    def neighbours(self, x, y, climbs):
        """Where the path search's rules lead from a standing cell (doors count as open)."""
        found = []
        here = self.cell(x, y)
        if climbs and self.on_grid(x, y - 1):
            up = self.cell(x, y - 1)
            if (here.collision & CLIMB and not here.collision & SOLID) or (up.collision & (SOLID | CLIMB)) == SOLID | CLIMB:
                uy = y - 1
                while self.on_grid(x, uy) and not self.solid(x, uy):
                    uy -= 1
                if self.on_grid(x, uy) and self.cell(x, uy).collision & CLIMB and self.on_grid(x, uy - 1):
                    found.append((x, uy - 1))
        if self.on_grid(x, y + 2):
            d, dd = self.cell(x, y + 1), self.cell(x, y + 2)
            if (dd.collision & (SOLID | CLIMB)) == CLIMB or (d.collision & (SOLID | CLIMB)) == SOLID | CLIMB:
                dy = y + 2
                while self.on_grid(x, dy) and not self.cell(x, dy).collision & CLIMB:
                    dy += 1
                if self.on_grid(x, dy):
                    found.append((x, dy))
        for nx in (x + 1, x - 1):
            if self.on_grid(nx, y + 1) and (not self.solid(nx, y) or self.cell(nx, y).event == EVENT_DOOR):
                found.append((nx, y))
        return found

    def land(self, x, y):
        while self.on_grid(x, y + 1) and not self.solid(x, y + 1):
            y += 1
        return x, y

    def reachable(self, start, climbs):
        seen = {start}
        todo = [start]
        while todo:
            x, y = todo.pop()
            for n in self.neighbours(x, y, climbs):
                n = self.land(*n)
                if n not in seen and not self.solid(*n):
                    seen.add(n)
                    todo.append(n)
        return seen

    def reach_of(self, x, y):
        for k in range(1, REACH_COLUMNS + 1):
            if not self.on_grid(x + k, y) or self.solid(x + k, y):
                return k
        return REACH_COLUMNS

    def report(self):
        lines = ["%s: %d x %d cells, sheets %s and %s" % (self.name, self.width, self.height,
                                                          self.settings["sheet"], self.settings["props"])]
        for key in self.order:
            kind, x, y, properties = self.objects[key]
            extras = " ".join("%s=%s" % (k, v) for k, v in properties.items() if k != "comment" and v)
            lines.append("  %-12s %-12s %2d,%-2d %s" % (key, kind, x, y, extras))
        groups = []  # (names, cells): characters that reach the same cells are listed once
        for who in [k for k in self.order if self.objects[k][0] in CHARACTERS]:
            kind, sx, sy, _ = self.objects[who]
            cells = self.reachable((sx, sy), kind != "Firey")
            for names, seen in groups:
                if seen == cells:
                    names.append(who)
                    break
            else:
                groups.append(([who], cells))
        for names, cells in groups:
            lines.append("%s can walk to %d cells (map as drawn, every door open)" % (" and ".join(names), len(cells)))
            for key in self.order:
                if self.objects[key][0] in CHARACTERS:
                    continue
                okind, ox, oy = self.objects[key][:3]
                use = USE_COLUMNS + (1 if okind.startswith("Door") else 0)
                for label, columns in (("skill", REACH_COLUMNS), ("use", use)):
                    near = sorted((cx, cy) for cx, cy in cells
                                  if abs(ox - cx) <= min(columns, self.reach_of(cx, cy)) and abs(oy - cy) <= REACH_ROWS)
                    if near:
                        lines.append("  %-12s %-5s from %2d cells: %s" % (
                            key, label, len(near), " ".join("%d,%d" % c for c in near)))
        return "\n".join(lines)


def load(name):
    with open(os.path.join(SOURCES, name + ".txt"), encoding="utf-8") as handle:
        return Level(name, handle.read())


def level_names():
    return sorted(f[:-4] for f in os.listdir(SOURCES) if f.endswith(".txt"))


def main(argv):
    if "--report" in argv:
        print(load(argv[argv.index("--report") + 1]).report())
        return 0
    failed = []
    stale = []
    for name in level_names():
        try:
            level = load(name)
        except LevelError as error:
            failed.append(str(error))
            continue
        relative = os.path.join("Holbrax", "Resources", "Tilemaps", name + ".tilemap")
        if "--list" in argv:
            print(relative)
            continue
        content = level.tilemap()
        target = os.path.join(ROOT, relative)
        current = None
        if os.path.exists(target):
            with open(target, encoding="utf-8") as handle:
                current = handle.read()
        if current == content:
            continue
        if "--check" in argv:
            stale.append(relative)
            continue
        with open(target, "w", encoding="utf-8", newline="\n") as handle:
            handle.write(content)
        print("wrote", relative)
    for error in failed:
        print(error)
    if stale:
        print("Out of date with Holbrax/Levels (run scripts/levels/make_levels.py):")
        for relative in stale:
            print("  " + relative)
    return 1 if failed or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
