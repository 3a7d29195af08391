#!/usr/bin/env python3
"""Lays a chest to search in a room of each dungeon: a closed chest that opens
when the hero searches it, holding gold and a potion. It stands clear of where
the story and the tests walk and fight (the trail of scripts/maps/furnish.py),
of the doors, people, triggers, foes and traps, and of every wall and solid
piece, so standing at it (which turns the action button to a search) never
happens on the way. Deterministic: the same maps and trail lay the same chests.
Run again after furnish.py; it replaces the chests it laid before.

    scripts/maps/searchables.py [--trail build/maps/trail.json] [--steps build/maps/e2e-trail.txt]
"""
import argparse, glob, hashlib, json, math, os

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ID_PREFIX = 'chest-'
# Where a chest would stand in a fight or a lesson the story times to the frame.
SKIP = {'Tutorial', 'Tutorial-soul', 'Camp-Battle', 'Mayor-Mansion', 'Throne-Room', 'palace-front', 'palace-park',
        'palace-park-noon', 'DungeonWall', 'DungeonTower', 'DungeonLever', 'frozen-tunnel'}
CLEAR = 170      # from any step of the trail, door, person or trigger
WALL_GAP = 40    # from any wall or solid piece
SIZE = (64, 52)  # the chest's picture


def seed(*parts):
    return int(hashlib.md5('|'.join(parts).encode()).hexdigest()[:8], 16)


def boxes_of(m, key):
    """What a chest keeps away from in a section: doors, people, triggers, foes, traps, by box."""
    out = []
    for target, ids in m.get('portal', {}).get(key, {}).items():
        for p in ids.values():
            out.append((p['centerX'] - p.get('width', 0) / 2, p['centerY'] - p.get('height', 0) / 2,
                        p['centerX'] + p.get('width', 0) / 2, p['centerY'] + p.get('height', 0) / 2))
    for lst in ('npc', 'enemy', 'gate', 'breakable', 'trap', 'obstacle', 'eventTrigger', 'questTrigger', 'enemyTrigger',
                'gateTrigger', 'searchable'):
        for r in m.get(lst, []) or []:
            if not isinstance(r, dict) or str(r.get('section', '1')) != key:
                continue
            a = r['area'] if isinstance(r.get('area'), dict) else r
            if 'x' not in a:
                continue
            w, h = a.get('width', 0), a.get('height', 0)
            out.append((a['x'], a['y'], a['x'] + w, a['y'] + h))
    if str(m.get('startPortal')) == key:
        out.append((m['startPositionX'], m['startPositionY'], m['startPositionX'], m['startPositionY']))
    return out


def solids_of(m, key, walls):
    out = [tuple(b) for b in walls]
    for b in m.get('building', []):
        if str(b.get('section')) == key and b.get('order') != 'bottom':
            out.append((b['x'], b['y'], b['x'] + b['width'], b['y'] + b['height']))
    return out


def far(x, y, box, d):
    dx = max(box[0] - x, 0, x - box[2])
    dy = max(box[1] - y, 0, y - box[3])
    return dx * dx + dy * dy >= d * d


def place(m, name, key, sec, steps, walls):
    avoid = boxes_of(m, key)
    solid = solids_of(m, key, walls)
    x0, y0 = sec['x'] + 90, sec['y'] + 110
    x1, y1 = sec['x'] + sec['width'] - 90, sec['y'] + sec['height'] - 60
    best = None
    for gy in range(int(y0), int(y1), 24):
        for gx in range(int(x0), int(x1), 24):
            if not all(far(gx, gy, b, CLEAR) for b in avoid):
                continue
            if not all(far(gx, gy, (sx, sy, sx, sy), CLEAR) for sx, sy in steps):
                continue
            foot = (gx - SIZE[0] / 2, gy - SIZE[1], gx + SIZE[0] / 2, gy)
            if not all(far(gx, gy - SIZE[1] / 2, s, WALL_GAP + SIZE[0] / 2) for s in solid):
                continue
            # The quietest corner: farthest from the trail and the doors, ties broken the same way each run.
            d = min([math.hypot(gx - sx, gy - sy) for sx, sy in steps] or [1e9])
            score = (round(d / 40), -((gx * 7 + gy * 13 + seed(name, key)) % 97))
            if best is None or score > best[0]:
                best = (score, gx, gy, foot)
    return best


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--trail', default=os.path.join(ROOT, 'build/maps/trail.json'))
    ap.add_argument('--steps', default=os.path.join(ROOT, 'build/maps/e2e-trail.txt'))
    a = ap.parse_args()
    trail = json.load(open(a.trail))
    steps = {}
    for k, d in trail.items():
        steps.setdefault(k, set()).update((x // 8 * 8, y // 8 * 8) for v in d.values() for x, y in v)
    if os.path.exists(a.steps):
        for line in open(a.steps, encoding='utf-8', errors='replace'):
            w = line.split()
            if len(w) == 6:
                steps.setdefault('%s|%s' % (w[0], w[1]), set()).add((int(w[4]) // 8 * 8, int(w[5]) // 8 * 8))
    phys = json.load(open(os.path.join(ROOT, 'data/Setting/PhysicsData.json'), encoding='utf-8'))['data']
    for f in sorted(glob.glob(os.path.join(ROOT, 'data/Image/Battle/*/*.json'))):
        name = os.path.basename(f)[:-5]
        if os.path.basename(os.path.dirname(f)) != name or name in SKIP or name.startswith('Random'):
            continue
        raw = open(f, encoding='utf-8').read()
        m = json.loads(raw)
        if not isinstance(m, dict) or 'section' not in m:
            continue
        m['searchable'] = [s for s in m.get('searchable', []) if not str(s.get('id', '')).startswith(ID_PREFIX)]
        walls = []
        for fx in phys.get(name, []):
            sh = fx.get('shape', [])
            if not fx.get('isSensor') and len(sh) >= 6:
                walls.append((min(sh[0::2]), min(sh[1::2]), max(sh[0::2]), max(sh[1::2])))
        # One chest a dungeon, in its quietest room past the first.
        best = None
        for key, sec in sorted(m['section'].items()):
            if key == str(m.get('startPortal', '1')) and len(m['section']) > 1:
                continue
            found = place(m, name, key, sec, sorted(steps.get('%s|%s' % (name, key), ())), walls)
            if found and (best is None or found[0] > best[0]):
                best = found + (key,)
        if best:
            _, x, y, foot, key = best
            gold = 40 + seed(name) % 9 * 10
            pic = lambda state: {'type': 'random-object', 'name': 'chest-' + state, 'folder': 'searchable', 'x': round(foot[0]),
                                 'y': round(foot[1]), 'width': SIZE[0], 'height': SIZE[1], 'order': 'sorted', 'section': key}
            m['searchable'].append({'id': ID_PREFIX + '1', 'section': key, 'x': x, 'y': round(y - SIZE[1] / 2),
                                    'items': [{'name': 'gold', 'num': gold}, {'name': 'red-pot1', 'num': 1}],
                                    'close': pic('closed'), 'open': pic('open')})
        out = json.dumps(m, indent=1, ensure_ascii=False) + ('\n' if raw.endswith('\n') else '')
        if out != raw:
            open(f, 'w', encoding='utf-8').write(out)
            print(name, 'chest' if best else 'no room')


if __name__ == '__main__':
    main()
