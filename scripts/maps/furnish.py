#!/usr/bin/env python3
"""Furnishes every map: lays the houses, stalls, tents, trees, rocks and props of
each town section and the cliffs, floors and props of each dungeon room, in the
style of its region (tools/artgen/Looks.json, "regions"), marks every door and
way out on the ground, and gives each solid piece its wall in the map's entry of
data/Setting/PhysicsData.json, the map's own old tents too (OWN_SOLIDS).

Everything stays clear of where the story walks and stands: the doors, NPCs,
hidden spots, triggers, traps, gates and start positions of the map, and the
points of build/maps/trail.json (scripts/maps/trail.py: where the hero, his
allies and his foes stood through the whole story playthrough). Deterministic:
the same data and trail lay the same furniture. The other scenarios' steps come
from a run of the tests with MIRAGE_TRAIL=build/maps/e2e-trail.txt (the game appends
where everyone stands to that file). Run again after a map or the
story changes; it replaces what it laid before ("decor-" pictures and their walls).

    scripts/maps/furnish.py [--trail build/maps/trail.json] [--only MAP ...] [--own-walls]
"""
import argparse, glob, hashlib, json, math, os, random

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
PREFIX = 'decor-'
CELL = 16


def wall(x0, y0, x1, y1):
    return {"pe_fixture_id": "", "density": 2, "friction": 0, "bounce": 0,
            "filter": {"categoryBits": 1, "maskBits": 65535, "groupIndex": 0},
            "shape": [x0, y0, x1, y0, x1, y1, x0, y1], "isSensor": False}

# Each piece: its picture sizes (variants), its solid foot inside the box as
# fractions (x0, y0, x1, y1) or None (walked over: drawn in the bottom layer).
PIECES = {
    'house':     ([(240, 210), (290, 230), (200, 200), (320, 250)], (0.04, 0.48, 0.96, 0.93)),
    'hut':       ([(170, 160), (200, 170)], (0.05, 0.5, 0.95, 0.93)),
    'doorhouse': ([(240, 210), (290, 230), (200, 200), (320, 250)], (0.04, 0.48, 0.96, 0.93)),
    'stall':     ([(170, 140), (210, 150)], (0.06, 0.58, 0.94, 0.92)),
    'shopstall': ([(170, 140), (210, 150), (120, 110)], (0.06, 0.58, 0.94, 0.92)),
    'tent':      ([(210, 170), (250, 190)], (0.08, 0.5, 0.92, 0.93)),
    'palm':      ([(120, 210), (140, 240)], (0.4, 0.9, 0.6, 0.98)),
    'pine':      ([(110, 190), (130, 220)], (0.42, 0.86, 0.58, 0.98)),
    'deadtree':  ([(120, 160)], (0.4, 0.86, 0.6, 0.98)),
    'rock':      ([(100, 76), (130, 96), (76, 60)], (0.1, 0.45, 0.9, 0.92)),
    'crate':     ([(54, 54), (64, 58)], (0.12, 0.4, 0.88, 0.95)),
    'barrel':    ([(42, 54)], (0.15, 0.45, 0.85, 0.95)),
    'jar':       ([(38, 50)], (0.15, 0.5, 0.85, 0.95)),
    'sacks':     ([(70, 50)], (0.08, 0.45, 0.92, 0.95)),
    'fence':     ([(180, 64), (140, 64)], (0.02, 0.72, 0.98, 0.95)),
    'lamp':      ([(40, 120)], (0.4, 0.9, 0.6, 0.98)),
    'well':      ([(96, 86)], (0.08, 0.45, 0.92, 0.92)),
    'column':    ([(64, 170)], (0.15, 0.86, 0.85, 0.98)),
    'statue':    ([(86, 160)], (0.12, 0.8, 0.88, 0.97)),
    'hedge':     ([(180, 74), (130, 74)], (0.04, 0.5, 0.96, 0.94)),
    'fountain':  ([(160, 124)], (0.06, 0.42, 0.94, 0.92)),
    'snowman':   ([(70, 96)], (0.2, 0.75, 0.8, 0.96)),
    'stalagmite':([(64, 120), (80, 96)], (0.2, 0.72, 0.8, 0.97)),
    'crystal':   ([(64, 84)], (0.15, 0.6, 0.85, 0.96)),
    'mound':     ([(140, 84), (110, 70)], (0.1, 0.45, 0.9, 0.92)),
    'reeds':     ([(100, 84)], (0.3, 0.78, 0.7, 0.95)),
    'ice':       ([(104, 96), (80, 110)], (0.1, 0.5, 0.9, 0.94)),
    'brazier':   ([(54, 86)], (0.3, 0.86, 0.7, 0.97)),
    'ruin':      ([(150, 110), (110, 130)], (0.06, 0.55, 0.94, 0.94)),
    'cliff':     ([(170, 130), (140, 120)], (0.0, 0.0, 1.0, 0.9)),
    'floor':     ([(280, 170), (220, 150)], None),
    'rug':       ([(150, 96)], None),
    'bones':     ([(80, 46)], None),
    'puddle':    ([(150, 80)], None),
    'door':      ([(96, 132)], None),
    'mouth':     ([(130, 100)], None),
    'arrow':     ([(90, 90)], None),
    # A room's own pieces, laid by hand where its lines place them (the inventor's workshop, the Sky Temple).
    'temple':    ([(290, 230)], (0.04, 0.48, 0.96, 0.93)),
    'shelf':     ([(120, 150)], (0.04, 0.82, 0.96, 0.97)),
    'table':     ([(90, 64), (96, 66)], (0.06, 0.45, 0.94, 0.95)),
    'chair':     ([(48, 64)], (0.12, 0.55, 0.88, 0.95)),
    'cogs':      ([(110, 60), (100, 55)], None),
    'blueprint': ([(110, 80)], None),
    'roomwall':  ([(1300, 110), (568, 64)], None),
    'window':    ([(160, 112)], None),
}

# What each style stands along a section's back, in front, and scattered over it.
TOWN, DUNGEON = 'town', 'dungeon'
# Rooms whose fights a near wall turns otherwise (the last battle's boss, his clone and his
# ultimate form; the park the siege's soldiers cross before it): their walls stand further
# back from every step.
WIDE_FIGHTS = {'Throne-Room', 'palace-park'}
# The siege's tower and its lever halls, whose fights fill every room: their pieces stand along
# the walls no foe came near, a shorter reach from each foe's steps.
CORNER_FIGHTS = {'DungeonTower', 'DungeonLever'}
OPEN_FLOOR = set()
# Rooms under a roof (the mayor's house, the palace's throne room): their pieces are the hall's own,
# no house, tree or fountain stands in them.
HALLS = {'Mayor-Mansion', 'Throne-Room'}
HALL = (['column', 'statue'], ['column', 'statue', 'lamp', 'brazier'])
STYLES = {
    'desert':   (TOWN, ['house', 'house', 'hut', 'stall'], ['palm', 'rock', 'crate', 'barrel', 'jar', 'sacks', 'lamp', 'well', 'fence']),
    'camp':     (TOWN, ['tent', 'tent', 'stall', 'hut'], ['crate', 'barrel', 'sacks', 'palm', 'rock', 'fence', 'lamp']),
    'oasis':    (TOWN, ['house', 'hut', 'stall'], ['palm', 'palm', 'reeds', 'rock', 'jar', 'crate', 'well', 'lamp']),
    'highland': (TOWN, ['house', 'house', 'hut'], ['pine', 'pine', 'rock', 'fence', 'barrel', 'crate', 'lamp', 'snowman']),
    'snow':     (TOWN, ['hut', 'house'], ['pine', 'pine', 'rock', 'ice', 'snowman', 'lamp']),
    'palace':   (TOWN, ['house', 'column', 'statue'], ['column', 'statue', 'hedge', 'fountain', 'lamp', 'palm']),
    'marsh':    (DUNGEON, ['cliff'], ['reeds', 'reeds', 'deadtree', 'rock', 'puddle', 'mound']),
    'burrow':   (DUNGEON, ['cliff'], ['mound', 'mound', 'rock', 'bones', 'deadtree']),
    'cave':     (DUNGEON, ['cliff'], ['stalagmite', 'rock', 'crystal', 'bones', 'stalagmite']),
    'oasiscave':(DUNGEON, ['cliff'], ['palm', 'reeds', 'rock', 'puddle', 'stalagmite']),
    'quake':    (DUNGEON, ['cliff'], ['rock', 'rock', 'ruin', 'stalagmite', 'crystal']),
    'frozen':   (DUNGEON, ['cliff'], ['ice', 'ice', 'rock', 'crystal', 'stalagmite']),
    'temple':   (DUNGEON, ['cliff'], ['column', 'statue', 'brazier', 'ruin', 'column']),
    'sand':     (DUNGEON, ['cliff'], ['ruin', 'rock', 'bones', 'column', 'palm']),
    'ruin':     (DUNGEON, ['cliff'], ['rock', 'ruin', 'bones', 'crate', 'barrel']),
}


def seeded(*words):
    return random.Random(int(hashlib.sha1('|'.join(map(str, words)).encode()).hexdigest()[:12], 16))


# The map's own pictures that stand solid as a piece of a kind does: a word of their name, that kind.
OWN_SOLIDS = {'tenda': 'tent'}


def own_kind(rec):
    """The kind of piece a picture of the map's own records stands as, or None."""
    if rec['name'].startswith(PREFIX):
        return None
    return next((k for w, k in OWN_SOLIDS.items() if w in rec['name']), None)


def solid(rec):
    """The wall rectangle of a laid piece (or of a solid picture of the map's own), or None."""
    kind = own_kind(rec) or rec['name'][len(PREFIX):].split('-')[1]
    foot = PIECES[kind][1]
    if foot is None:
        return None
    x, y, w, h = rec['x'], rec['y'], rec['width'], rec['height']
    return (round(x + w * foot[0]), round(y + h * foot[1]), round(x + w * foot[2]), round(y + h * foot[3]))


def piece(style, kind, variant, x, y, section, mark=None):
    w, h = PIECES[kind][0][variant]
    foot = PIECES[kind][1]
    rec = {'name': '%s%s-%s-%d%s' % (PREFIX, style, kind, variant, '-' + mark if mark else ''), 'x': round(x), 'y': round(y), 'width': w, 'height': h,
           'rotation': 0, 'flipH': False, 'flipV': False, 'order': 'sorted' if foot else 'bottom', 'noOverlay': False, 'section': section}
    if foot:
        rec['relativeY'] = round(h * foot[3])
    return rec


class Room:
    """One section: where nothing may stand, and what stands."""

    def __init__(self, name, key, sec):
        self.name, self.key = name, key
        self.x0, self.y0 = sec['x'], sec['y']
        self.x1, self.y1 = sec['x'] + sec['width'], sec['y'] + sec['height']
        self.nx = int(math.ceil(sec['width'] / CELL)) + 1
        self.ny = int(math.ceil(sec['height'] / CELL)) + 1
        self.keep = bytearray(self.nx * self.ny)   # 1: no solid here
        self.see = bytearray(self.nx * self.ny)    # 1: no picture over it (doors, people, spots)
        self.walk = bytearray(self.nx * self.ny)   # 1: the story walked near here
        self.steps = []                            # where it walked
        self.played = []                           # where it walked in play (a scene's walks pass through walls)
        self.fight = False                         # foes come here
        self.solids = []
        self.boxes = []

    def cells(self, x0, y0, x1, y1):
        i0, i1 = max(0, int((x0 - self.x0) // CELL)), min(self.nx - 1, int((x1 - self.x0) // CELL))
        j0, j1 = max(0, int((y0 - self.y0) // CELL)), min(self.ny - 1, int((y1 - self.y0) // CELL))
        for j in range(j0, j1 + 1):
            for i in range(i0, i1 + 1):
                yield j * self.nx + i

    def mark(self, grid, x0, y0, x1, y1):
        for c in self.cells(x0, y0, x1, y1):
            grid[c] = 1

    def circle(self, grid, x, y, r):
        for c in self.cells(x - r, y - r, x + r, y + r):
            cx = self.x0 + (c % self.nx + 0.5) * CELL
            cy = self.y0 + (c // self.nx + 0.5) * CELL
            if (cx - x) ** 2 + (cy - y) ** 2 <= (r + CELL) ** 2:
                grid[c] = 1

    def free(self, grid, r, but=None):
        """No marked cell under r, but those within one of the circles `but` (x, y, radius)."""
        buts = [but] if isinstance(but, tuple) else (but or [])
        for c in self.cells(*r):
            cx, cy = self.x0 + (c % self.nx + 0.5) * CELL, self.y0 + (c // self.nx + 0.5) * CELL
            if grid[c] and not any((cx - b[0]) ** 2 + (cy - b[1]) ** 2 < b[2] ** 2 for b in buts):
                return False
        return True

    def fits(self, rec, gap=44):
        w, h = rec['width'], rec['height']
        x0, y0, x1, y1 = rec['x'], rec['y'], rec['x'] + w, rec['y'] + h
        if x0 < self.x0 - 4 or x1 > self.x1 + 4 or y0 < self.y0 - h * 0.5 or y1 > self.y1 + 4:
            return False
        s = solid(rec)
        if s:
            if s[0] < self.x0 - 4 or s[2] > self.x1 + 4 or s[1] < self.y0 - 4 or s[3] > self.y1 + 4:
                return False
            # No piece reaches across the room.
            if s[2] - s[0] > (self.x1 - self.x0) - 120 or s[3] - s[1] > (self.y1 - self.y0) - 120:
                return False
            if not self.free(self.keep, s) or not self.free(self.walk, s):
                return False
            for o in self.solids:
                if s[0] < o[2] + gap and o[0] < s[2] + gap and s[1] < o[3] + gap and o[1] < s[3] + gap:
                    return False
        if not self.free(self.see, (x0, y0, x1, y1)):
            return False
        for b in self.boxes:
            # Pictures may overlap a little, never stack.
            ox = min(x1, b[2]) - max(x0, b[0])
            oy = min(y1, b[3]) - max(y0, b[1])
            if ox > 0 and oy > 0 and ox * oy > 0.15 * min(w * h, (b[2] - b[0]) * (b[3] - b[1])):
                return False
        return True

    def put(self, rec):
        s = solid(rec)
        if s:
            self.solids.append(s)
        self.boxes.append((rec['x'], rec['y'], rec['x'] + rec['width'], rec['y'] + rec['height']))


def rect_of(r):
    """A record's box: centre-given (portals, hidden spots), an area (enemy triggers) or top-left."""
    if isinstance(r.get('area'), dict):
        r = r['area']
    if 'centerX' in r:
        return (r['centerX'] - r.get('width', 0) / 2, r['centerY'] - r.get('height', 0) / 2,
                r['centerX'] + r.get('width', 0) / 2, r['centerY'] + r.get('height', 0) / 2)
    if r.get('type') == 'hidden-dialog':
        return (r['x'] - r.get('width', 0) / 2, r['y'] - r.get('height', 0) / 2, r['x'] + r.get('width', 0) / 2, r['y'] + r.get('height', 0) / 2)
    return (r.get('x', 0), r.get('y', 0), r.get('x', 0) + r.get('width', 0), r.get('y', 0) + r.get('height', 0))


def inside(room, x, y, pad=0):
    return room.x0 - pad <= x <= room.x1 + pad and room.y0 - pad <= y <= room.y1 + pad


def keep_clear(room, m, trail):
    """Marks where nothing solid may stand and what no picture may cover."""
    sec = room.key
    mine = lambda r: str(r.get('section', sec)) == sec
    for tkey, pts in trail.items():
        n, s = tkey.split('|')
        if n != room.name or s != sec:
            continue
        # Where blows fly, shots and thrown foes cross the room: walls stand well back.
        fight = room.fight
        wide = room.name in WIDE_FIGHTS
        for x, y in pts.get('hero', []):
            room.circle(room.walk, x, y, 200 if wide else 90 if fight else 52)
        far = 420 if wide else (180 if room.name in CORNER_FIGHTS else 260) if fight else 90
        for x, y in pts.get('other', []):
            room.circle(room.walk, x, y, far)
        for x, y in pts.get('event', []):
            room.circle(room.walk, x, y, 48)
        room.steps += pts.get('hero', []) + pts.get('other', []) + pts.get('event', [])
        room.played += pts.get('hero', []) + pts.get('other', [])
    if sec == str(m.get('startPortal', '1')):
        room.circle(room.keep, m.get('startPositionX', 0), m.get('startPositionY', 0), 90)
        room.circle(room.see, m.get('startPositionX', 0), m.get('startPositionY', 0), 30)
    for key, byId in m.get('portal', {}).get(sec, {}).items():
        for pid, p in byId.items():
            x0, y0, x1, y1 = rect_of(p)
            room.mark(room.keep, x0 - 70, y0 - 70, x1 + 70, y1 + 70)
            room.mark(room.see, x0 - 10, y0 - 10, x1 + 10, y1 + 10)
    # Every section's doors lead somewhere: the arrivals of doors into this section too.
    for n in m.get('npc', []):
        if mine(n):
            # Townsfolk stroll about their place: no wall in their way.
            room.circle(room.keep, n['x'], n['y'], 200)
            room.circle(room.see, n['x'], n['y'] - 30, 44)
    for o in m.get('object', []):
        if not mine(o) or o.get('type') == 'random-object':
            continue
        x0, y0, x1, y1 = rect_of(o)
        room.mark(room.keep, x0 - 50, y0 - 50, x1 + 50, y1 + 50)
        room.mark(room.see, x0, y0, x1, y1)
        if isinstance(o.get('ballon'), dict):
            room.circle(room.see, o['ballon'].get('x', 0), o['ballon'].get('y', 0), 24)
    for o in m.get('object', []):
        # Pictures already on the map keep their place (but the overlays laid over a whole room).
        if mine(o) and o.get('type') == 'random-object':
            x0, y0, x1, y1 = rect_of(o)
            if (x1 - x0) * (y1 - y0) < 0.4 * (room.x1 - room.x0) * (room.y1 - room.y0):
                room.boxes.append((x0, y0, x1, y1))
                room.mark(room.keep, x0, y0, x1, y1)
    for b in m.get('building', []):
        if mine(b) and not b['name'].startswith(PREFIX):
            x0, y0, x1, y1 = rect_of(b)
            if (x1 - x0) * (y1 - y0) < 0.4 * (room.x1 - room.x0) * (room.y1 - room.y0):
                room.boxes.append((x0, y0, x1, y1))
                room.mark(room.keep, x0, y0, x1, y1)
    for kind, pad in (('eventTrigger', 40), ('questTrigger', 40), ('enemyTrigger', 40), ('gateTrigger', 40), ('trap', 40),
                      ('breakable', 40), ('searchable', 70)):
        for r in m.get(kind, []):
            if not mine(r):
                continue
            if kind == 'searchable':
                room.circle(room.keep, r['x'], r['y'], 50 + pad)
                continue
            x0, y0, x1, y1 = rect_of(r)
            if kind == 'enemyTrigger' and room.name in CORNER_FIGHTS:
                # A fight's area filling the room: what the hero must reach is its middle; the steps
                # of its fight keep the rest clear.
                cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
                x0, y0, x1, y1 = cx - 40, cy - 40, cx + 40, cy + 40
            room.mark(room.keep, x0 - pad, y0 - pad, x1 + pad, y1 + pad)
            for e in r.get('enemies', []) if isinstance(r.get('enemies'), list) else []:
                room.circle(room.keep, e.get('x', 0), e.get('y', 0), 70)
                if isinstance(e.get('approach'), dict):
                    room.circle(room.keep, e['approach'].get('x', 0), e['approach'].get('y', 0), 70)
    for e in m.get('enemy', []) + m.get('gate', []):
        if mine(e):
            room.circle(room.keep, e.get('x', 0), e.get('y', 0), 90)


# A foot a body comes close to gives way: cut back from below or from a side, it still stands
# under the picture (fractions of the kind's foot: x0, y0, x1, y1).
GIVING = [(0, 0, 1, 1), (0, 0, 1, 0.7), (0, 0, 0.75, 1), (0.25, 0, 1, 1), (0, 0, 0.75, 0.7), (0.25, 0, 1, 0.7), (0.15, 0, 0.85, 0.6)]
# A foot's half size in play, and how far a wall stays back from it.
FOOT, BACK = (12, 6), 16


def own_walls(room, m):
    """The walls of the map's own solid pictures (its old tents) in the room, each under its
    drawn foot, clear of every step of play, door, trigger, hidden spot and person; where a
    step comes close the foot gives way (GIVING), and with no way clear it has no wall."""
    out = []
    sec = room.key
    mine = lambda r: str(r.get('section', sec)) == sec
    spots = [rect_of(p) for byId in m.get('portal', {}).get(sec, {}).values() for p in byId.values()]
    for kind in ('eventTrigger', 'questTrigger', 'enemyTrigger', 'gateTrigger', 'trap', 'breakable', 'searchable'):
        spots += [rect_of(r) for r in m.get(kind, []) if mine(r)]
    spots += [rect_of(o) for o in m.get('object', []) if mine(o) and o.get('type') == 'hidden-dialog']
    people = [(n['x'], n['y']) for n in m.get('npc', []) if mine(n)]
    if sec == str(m.get('startPortal', '1')):
        people.append((m.get('startPositionX', 0), m.get('startPositionY', 0)))
    mx, my = FOOT[0] + BACK, FOOT[1] + BACK
    for b in m.get('building', []):
        if not mine(b) or not own_kind(b):
            continue
        full, why = solid(b), set()
        for g in GIVING:
            w, h = full[2] - full[0], full[3] - full[1]
            s = (round(full[0] + w * g[0]), round(full[1] + h * g[1]), round(full[0] + w * g[2]), round(full[1] + h * g[3]))
            if any(s[0] - mx < x < s[2] + mx and s[1] - my < y < s[3] + my for x, y in room.played):
                why.add('on a step of play')
            elif any(s[0] < q[2] + 40 and q[0] - 40 < s[2] and s[1] < q[3] + 40 and q[1] - 40 < s[3] for q in spots):
                why.add('on a door, trigger or spot')
            elif any(s[0] - 24 < x < s[2] + 24 and s[1] - 24 < y < s[3] + 24 for x, y in people):
                why.add('on a person')
            else:
                room.solids.append(s)
                out.append(s)
                break
        else:
            print('  no wall for', b['name'], 'in', room.name, sec, ':', ', '.join(sorted(why)))
    return out


def door_marks(room, m, style, town):
    """A door where a portal leads in, a way-out arrow where it leads off the edge."""
    out = []
    for key, byId in sorted(m.get('portal', {}).get(room.key, {}).items()):
        for pid, p in sorted(byId.items()):
            if p.get('hidden'):
                continue
            cx, cy = p['centerX'], p['centerY']
            edge = min((cx - room.x0, 'left'), (room.x1 - cx, 'right'), (cy - room.y0, 'up'), (room.y1 - cy, 'down'))
            gate = {k: p[k] for k in ('appearOn', 'disappearOn', 'appearOrder', 'dayPreference') if k in p}
            if edge[0] < 90 or not town:
                w, h = PIECES['arrow'][0][0]
                step = {'left': (60, 0), 'right': (-60, 0), 'up': (0, 60), 'down': (0, -60)}[edge[1]] if edge[0] < 90 else (0, 0)
                kind = 'arrow' if edge[0] < 90 else 'mouth'
                rec = piece(style, kind, 0, cx + step[0] - w / 2, cy + step[1] - h / 2, room.key)
                if kind == 'arrow':
                    rec['name'] = '%s%s-arrow-%s' % (PREFIX, style, edge[1])
                rec.update(gate)
                out.append(rec)
                continue
            # A house whose door is the portal, else a door frame standing on it.
            house = None
            for variant in range(len(PIECES['doorhouse'][0])):
                w, h = PIECES['doorhouse'][0][variant]
                # Its wall ends short of the door's sensor, so the hero steps into the door as before.
                cand = piece(style, 'doorhouse', variant, cx - w / 2, cy - h * 0.93 - 30, room.key)
                s = solid(cand)
                others = [q for k2, b2 in m.get('portal', {}).get(room.key, {}).items() for q in b2.values() if q is not p]
                clear = all(not (s[0] < rect_of(q)[2] + 70 and rect_of(q)[0] - 70 < s[2] and s[1] < rect_of(q)[3] + 70 and rect_of(q)[1] - 70 < s[3])
                            for q in others)
                clear = clear and not any(s[0] - 20 < x < s[2] + 20 and s[1] - 20 < y < s[3] + 20 for x, y in room.steps)
                if clear and room.free(room.keep, s, (cx, cy, 110)) and inside(room, s[0], s[1]) and inside(room, s[2], s[3]) \
                        and not any(s[0] < o[2] + 44 and o[0] < s[2] + 44 and s[1] < o[3] + 44 and o[1] < s[3] + 44 for o in room.solids):
                    house = cand
                    break
            if house and not gate and room.name not in HALLS | OPEN_FLOOR:
                out.append(house)
                room.put(house)
            w, h = PIECES['door'][0][0]
            rec = piece(style, 'door', 0, cx - w / 2, cy - h + 14, room.key)
            rec['order'] = 'sorted'
            rec['relativeY'] = h - 4
            rec.update(gate)
            out.append(rec)
    return out


# A stall the map's own records draw (its market tents and shops): a keeper standing at one has his stall.
STALL_WORDS = ('tenda', 'tent', 'stall', 'toko', 'pasar')


def wares(shops):
    """What each keeper's board shows, from the kind of his shop."""
    out = {}
    for alias, row in shops['npcs'].items():
        sid = row['shop']
        out[alias] = ('potion' if sid.startswith('item-shop') else 'weapon' if sid.startswith('weapon-shop') else
                      'armor' if sid.startswith('armor-shop') else 'food' if sid.startswith('food') else
                      'ring' if sid.startswith('bm-shop') else 'goods')
    return out


def at_stall(x, y, box):
    """A keeper at (x, y) stands under the stall's awning, at its front or at its side."""
    return box[0] - 40 <= x <= box[2] + 40 and box[1] <= y <= box[3] + 40


def at_shop_front(x, y, box):
    """A keeper at (x, y) stands at the front of a house of the map's own (his shop)."""
    return box[0] <= x <= box[2] and box[3] - 10 <= y <= box[3] + 40


def keepers(room, m, shops):
    """Where each keeper of a shop stands in the room, once a spot, with what he sells."""
    out = {}
    for n in m.get('npc', []):
        if str(n.get('section')) == room.key and n.get('alias', n['name']) in shops:
            out.setdefault((n['x'], n['y']), shops[n.get('alias', n['name'])])
    for o in m.get('object', []):
        if str(o.get('section')) == room.key and o.get('type') == 'hidden-dialog' and o['name'] in shops:
            out.setdefault((o['x'], o['y']), shops[o['name']])
    return sorted(out.items())


def shop_stalls(room, m, style, shops, movable=()):
    """A stall with its keeper's board behind each keeper of a shop (or at his side), so
    the shop reads as one from afar; none where the map's own market tent stands at him.
    A piece of `movable` (laid before) in a stall's way makes room for it: the pieces to
    take away come back with the stalls."""
    out, gone = [], []
    spots = keepers(room, m, shops)
    # Keepers stand still: their stalls may stand in one another's way, not in a passer-by's.
    near = [(x, y, 110) for (x, y), _ in spots]
    records = [b for b in m.get('building', []) if str(b.get('section')) == room.key and not b['name'].startswith(PREFIX)]
    own = [rect_of(b) for b in records if any(w in b['name'] for w in STALL_WORDS)]
    fronts = [rect_of(b) for b in records]

    def clash(rec, o_solid, o_box, gap):
        """Its foot within `gap` of the other's, or its picture over the other's."""
        s, w, h = solid(rec), rec['width'], rec['height']
        box = (rec['x'], rec['y'], rec['x'] + w, rec['y'] + h)
        if o_solid and s[0] < o_solid[2] + gap and o_solid[0] < s[2] + gap and s[1] < o_solid[3] + gap and o_solid[1] < s[3] + gap:
            return True
        return bool(o_box) and min(box[2], o_box[2]) - max(box[0], o_box[0]) > 0 and min(box[3], o_box[3]) - max(box[1], o_box[1]) > 0

    stall_feet, stall_boxes = [], []
    for (x, y), sells in spots:
        if any(at_stall(x, y, b) for b in own) or any(at_shop_front(x, y, b) for b in fronts):
            continue
        places, why = [], set()
        # A keeper with a neighbour in his row takes the narrow counter first, so both have one.
        crowded = any(abs(ox - x) < 200 and abs(oy - y) < 40 and (ox, oy) != (x, y) for (ox, oy), _ in spots)
        for variant in ([2, 0, 1] if crowded else [0, 1, 2]):
            w, h = PIECES['shopstall'][0][variant]
            # Behind him, then at his left and at his right, his feet on its front line; its far
            # side may stand past the room's edge, where nobody walks, its near side not.
            places += [(variant, x - w / 2 + dx, y - h * 0.92 - 22, 'behind') for dx in (0, -w * 0.3, w * 0.3, -w * 0.5, w * 0.5)]
            places += [(variant, x - w - 24, y - h * 0.92 + 6, 'left'), (variant, x + 24, y - h * 0.92 + 6, 'right')]
        for variant, px0, py0, side in places:
            rec = piece(style, 'shopstall', variant, px0, py0, room.key, sells)
            s = solid(rec)
            near_side = {'behind': (((s[0] + s[2]) / 2, s[3]),), 'left': ((s[2], s[1]), (s[2], s[3])), 'right': ((s[0], s[1]), (s[0], s[3]))}[side]
            if not all(inside(room, *c) for c in near_side) or s[1] < room.y0 - 60 or s[0] < room.x0 - 80 or s[2] > room.x1 + 80:
                why.add('outside the room')
                continue
            # Clear of every step by a hero's foot and a little more.
            if any(s[0] - 16 < px < s[2] + 16 and s[1] - 10 < py < s[3] + 10 for px, py in room.steps):
                why.add('on a step')
                continue
            if not room.free(room.keep, s, near):
                why.add('on what the story needs')
                continue
            # Stalls of one market may stand side by side; other pieces keep their distance.
            if any(clash(rec, o, None, 12) for o in room.solids if o not in stall_feet) or any(clash(rec, None, b, 0) for b in room.boxes if b not in stall_boxes):
                why.add('on another piece')
                continue
            if any(clash(rec, o, None, 0) for o in stall_feet):
                why.add('on another stall')
                continue
            stall_feet.append(s)
            stall_boxes.append((rec['x'], rec['y'], rec['x'] + rec['width'], rec['y'] + rec['height']))
            for q in movable:
                if q not in gone and clash(rec, solid(q), (q['x'], q['y'], q['x'] + q['width'], q['y'] + q['height']), 44):
                    gone.append(q)
            room.put(rec)
            out.append(rec)
            break
        else:
            print('  no room for a stall at the keeper at', x, y, 'in', room.name, room.key, ':', ', '.join(sorted(why)))
    return out, gone


def furnish_room(room, m, style, market, shops):
    town = STYLES[style][0] == TOWN
    back, scatter = HALL if room.name in HALLS else (STYLES[style][1], STYLES[style][2])
    if market and town:
        back = ['stall', 'stall', 'house']
        scatter = ['stall', 'crate', 'jar', 'sacks', 'barrel'] + scatter
    rnd = seeded(room.name, room.key)
    laid = []

    def lay(rec, gap=44):
        if room.name in OPEN_FLOOR and solid(rec):
            return False
        if room.fits(rec, gap):
            room.put(rec)
            laid.append(rec)
            return True
        return False

    for rec in door_marks(room, m, style, town):
        # Door pictures stand where the story puts them; they need only not hide people.
        if rec not in laid:
            if not rec['name'].split('-')[2] == 'doorhouse':
                room.put(rec)
            laid.append(rec)
    if town:
        laid += shop_stalls(room, m, style, shops)[0]
    W, H = room.x1 - room.x0, room.y1 - room.y0
    # The back row: houses and stalls (towns) or the rock face (dungeons) along the top.
    x = room.x0 + rnd.randint(0, 40)
    while x < room.x1 - 60:
        kind = back[rnd.randrange(len(back))]
        variant = rnd.randrange(len(PIECES[kind][0]))
        w, h = PIECES[kind][0][variant]
        y = room.y0 - (h * 0.45 if kind != 'cliff' else 0) + (0 if kind == 'cliff' else rnd.randint(0, 24))
        if lay(piece(style, kind, variant, x, y, room.key), 4 if kind == 'cliff' else 44):
            x += w + (0 if kind == 'cliff' else rnd.randint(30, 110))
        else:
            x += 48
    # Scattered over the room, then a few floor patches walked over.
    tries = int(W * H / 9000) + 20
    want = max(2, int(W * H / (110000 if town else 140000)))
    n = 0
    for _ in range(tries):
        if n >= want:
            break
        kind = scatter[rnd.randrange(len(scatter))]
        variant = rnd.randrange(len(PIECES[kind][0]))
        w, h = PIECES[kind][0][variant]
        if w > W - 60 or h > H - 60:
            continue
        rec = piece(style, kind, variant, rnd.uniform(room.x0, room.x1 - w), rnd.uniform(room.y0 + 40, room.y1 - h), room.key)
        n += lay(rec)
    if room.name in CORNER_FIGHTS:
        # Its middle is fought over: the pieces stand along its walls, where nobody came.
        spots = [(x, y) for x in range(int(room.x0) + 8, int(room.x1), 40) for y in (room.y0 - 30, room.y1)] + \
                [(x, y) for y in range(int(room.y0) + 40, int(room.y1), 40) for x in (room.x0 + 8, room.x1 - 8)]
        solids = [k for k in scatter if PIECES[k][1]]
        stood = 0
        for k, (x, y) in enumerate(spots):
            if stood >= want + 1:
                break
            kind = solids[k % len(solids)]
            for variant in range(len(PIECES[kind][0])):
                w, h = PIECES[kind][0][variant]
                rec = piece(style, kind, variant, min(max(x - w / 2, room.x0), room.x1 - w), min(y, room.y1 - h), room.key)
                if lay(rec):
                    stood += 1
                    break
    floor = 'rug' if (market and town) or style == 'palace' else 'floor'
    for k in range(max(1, int(W * H / 400000))):
        for _ in range(30):
            variant = rnd.randrange(len(PIECES[floor][0]))
            w, h = PIECES[floor][0][variant]
            rec = piece(style, floor, variant, rnd.uniform(room.x0, max(room.x0, room.x1 - w)), rnd.uniform(room.y0, max(room.y0, room.y1 - h)), room.key)
            if lay(rec):
                break
        else:
            if not any(r['section'] == room.key for r in laid):
                # A room too crowded with the story for anything else still shows its floor.
                w, h = PIECES[floor][0][1]
                rec = piece(style, floor, 1, (room.x0 + room.x1 - w) / 2, (room.y0 + room.y1 - h) / 2, room.key)
                room.put(rec)
                laid.append(rec)
    return laid


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--trail', default=os.path.join(ROOT, 'build/maps/trail.json'))
    ap.add_argument('--steps', default=os.path.join(ROOT, 'build/maps/e2e-trail.txt'),
                    help="the tests' own steps: lines 'MAP SECTION TYPE WHO X Y' (MIRAGE_TRAIL=FILE ctest)")
    ap.add_argument('--only', nargs='*', help='lay these maps alone; the others keep what they hold')
    ap.add_argument('--skip', nargs='*', default=[], help='maps left bare')
    ap.add_argument('--stalls', action='store_true',
                    help="lay only the keepers' stalls into the towns as furnished, taking away the pieces in their way")
    ap.add_argument('--own-walls', action='store_true',
                    help="lay only the walls of the maps' own solid pictures (their old tents), keeping what was laid")
    a = ap.parse_args()
    trail = json.load(open(a.trail)) if os.path.exists(a.trail) else {}
    if os.path.exists(a.steps):
        for line in open(a.steps, encoding='utf-8', errors='replace'):
            w = line.split()
            if len(w) != 6:
                continue
            d = trail.setdefault('%s|%s' % (w[0], w[1]), {'hero': [], 'other': [], 'event': []})
            d['event' if w[2] == 'Event' else w[3]].append((int(w[4]), int(w[5])))
    # Steps a few units apart mark the same cells: one step per 8 units is enough.
    for d in trail.values():
        for k in d:
            d[k] = sorted({(x // 8 * 8 + 4, y // 8 * 8 + 4) for x, y in d[k]})
    shops = wares(json.load(open(os.path.join(ROOT, 'data/Text/ShopList.json'), encoding='utf-8')))
    regions = json.load(open(os.path.join(ROOT, 'tools/artgen/Looks.json')))['regions']
    phys_path = os.path.join(ROOT, 'data/Setting/PhysicsData.json')
    phys = json.load(open(phys_path, encoding='utf-8'))
    files = sorted(glob.glob(os.path.join(ROOT, 'data/Image/*/*/*.json')))
    maps = {}
    for f in files:
        m = json.load(open(f, encoding='utf-8'))
        if isinstance(m, dict) and 'section' in m and os.path.basename(os.path.dirname(f)) + '.json' == os.path.basename(f):
            maps[f] = m
    def drop_walls(name, pieces):
        """The walls the pieces carried, off the map's entry."""
        olds = {tuple(s) for s in (solid(b) for b in pieces) if s}
        ent = phys['data'].get(name, [])
        phys['data'][name] = [fx for fx in ent if not (fx.get('pe_fixture_id') == '' and not fx.get('isSensor') and len(fx.get('shape', [])) == 8
                                                       and (fx['shape'][0], fx['shape'][1], fx['shape'][4], fx['shape'][5]) in olds)]

    def drop_walls_inside(name, boxes):
        """The plain walls lying inside these boxes (the feet of the map's own solid pictures), off the map's entry."""
        def inside_one(fx):
            xs, ys = fx['shape'][0::2], fx['shape'][1::2]
            return any(b[0] <= min(xs) and max(xs) <= b[2] and b[1] <= min(ys) and max(ys) <= b[3] for b in boxes)
        phys['data'][name] = [fx for fx in phys['data'].get(name, []) if not (fx.get('pe_fixture_id') == '' and not fx.get('isSensor')
                                                                            and len(fx.get('shape', [])) == 8 and inside_one(fx))]

    def take_away(name, m, pieces):
        """The pieces off the map, with the walls they carried."""
        drop_walls(name, pieces)
        m['building'] = [b for b in m.get('building', []) if b not in pieces]
    # Pieces laid before, and the walls they (and the map's own solid pictures) carried, go first.
    for f, m in maps.items():
        name = os.path.basename(f)[:-5]
        if (a.only and name not in a.only) or a.stalls:
            continue
        drop_walls_inside(name, [rect_of(b) for b in m.get('building', []) if own_kind(b)])
        if not a.own_walls:
            take_away(name, m, [b for b in m.get('building', []) if b['name'].startswith(PREFIX)])
    # A map name read both as a town and as a battle map shares one entry of walls: lay it once, for both.
    byname = {}
    for f, m in maps.items():
        byname.setdefault(os.path.basename(f)[:-5], []).append(f)
    for name, fs in sorted(byname.items()):
        if (a.only and name not in a.only) or name in a.skip:
            continue
        style = regions.get(name)
        if style not in STYLES:
            print('no region for', name)
            continue
        if a.stalls and STYLES[style][0] != TOWN:
            continue
        m0 = maps[fs[0]]
        laid, gone, owned = [], [], []
        for key in sorted(m0['section'], key=lambda k: int(k)):
            room = Room(name, key, m0['section'][key])
            room.fight = any('/Battle/' in f for f in fs) or any(str(r.get('section')) == key for f in fs for k in ('enemy', 'enemyTrigger', 'gate', 'gateTrigger')
                             for r in maps[f].get(k, []))
            for f in fs:
                if key in maps[f]['section']:
                    keep_clear(room, maps[f], trail)
            if not a.stalls:
                owned += own_walls(room, m0)
            if a.own_walls:
                continue
            if a.stalls:
                # The doors' pictures stay; the rest of what was laid makes room for a stall.
                mine = [b for b in m0.get('building', []) if b['name'].startswith(PREFIX) and str(b.get('section')) == key]
                movable = [b for b in mine if b['name'].split('-')[2] not in ('door', 'doorhouse', 'arrow', 'mouth')]
                for b in mine:
                    if b not in movable:
                        room.put(b)
                stalls, out = shop_stalls(room, m0, style, shops, movable)
                laid += stalls
                gone += out
                continue
            market = 'market' in name or 'bazaar' in name
            laid += furnish_room(room, m0, style, market, shops)
        for f in fs:
            take_away(name, maps[f], gone)
            maps[f]['building'] = maps[f].get('building', []) + [r for r in laid if r['section'] in maps[f]['section']]
        walls = [wall(*s) for s in owned]
        for r in laid:
            s = solid(r)
            if s:
                walls.append(wall(*s))
        phys['data'][name] = phys['data'].get(name, []) + walls
        print('%-24s %-9s %3d pieces, %3d walls' % (name, style, len(laid) + len(owned), len(walls)))
    for f, m in maps.items():
        open(f, 'w', encoding='utf-8').write(json.dumps(m, indent=1, ensure_ascii=False) + '\n')
    open(phys_path, 'w', encoding='utf-8').write(json.dumps(phys, indent=1, ensure_ascii=False) + '\n')


if __name__ == '__main__':
    main()
