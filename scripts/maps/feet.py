#!/usr/bin/env python3
"""Stands every picture of a map's own records that stands on the ground (a house, a
tent, a shop, a gate, a cupboard, a rock) in the sorted layer by its foot: the line of
the lowest drawn row of its painted picture (build/art, made by build/artgen), so a
hero whose feet are below that line is drawn in front of it and one above it behind.

Left as they are: the pieces the furnisher lays (they stand by their feet already),
the pictures walked over (the bottom layers) or laid over a whole room, pictures that
already carry a depth line in the sorted layer, and what is not standing on the ground:
a machine drawn in layers (the flying machine), a lamp hung on a wall, a bed one lies in
and stairs one climbs. Deterministic: the same maps and art give the same records.

    scripts/maps/feet.py [--art build/art] [--only MAP ...]
"""
import argparse, glob, json, os, sys

from pngfile import read_pixels

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
OFF_THE_GROUND = ('balloon-', 'lampu', 'kasur', 'tangga')
STANDING = ('sorted', 'center', 'upper', 'top')


def drawn_foot(path):
    """The row under the lowest row of the picture drawn over a tenth of its width, as a fraction of its height."""
    w, h, bpp, rows = read_pixels(path)
    if bpp == 3:
        return 1.0
    for y in range(h - 1, -1, -1):
        if sum(1 for x in range(w) if rows[y][x * 4 + 3] > 100) > w * 0.1:
            return (y + 1) / h
    return None


def stands(rec, sections):
    name = rec.get('name', '')
    if name.startswith('decor-') or any(w in name for w in OFF_THE_GROUND):
        return False
    order = rec.get('order', 'sorted')
    if order not in STANDING or (order == 'sorted' and 'relativeY' in rec):
        return False
    sec = sections.get(str(rec.get('section')))
    if not sec or rec.get('rotation', 0) or rec.get('scale', 100) != 100:
        return False
    return rec['width'] * rec['height'] < 0.4 * sec['width'] * sec['height']


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--art', default=os.path.join(ROOT, 'build/art'))
    ap.add_argument('--only', nargs='*')
    a = ap.parse_args()
    changed = 0
    for f in sorted(glob.glob(os.path.join(ROOT, 'data/Image/*/*/*.json'))):
        name = os.path.basename(f)[:-5]
        if os.path.basename(os.path.dirname(f)) != name or (a.only and name not in a.only):
            continue
        m = json.load(open(f, encoding='utf-8'))
        if not isinstance(m, dict) or 'section' not in m:
            continue
        touched = False
        for rec in m.get('building', []):
            if not stands(rec, m['section']):
                continue
            pic = os.path.join(a.art, 'Image/Building', rec['name'] + '.png')
            if not os.path.exists(pic):
                sys.exit('%s: no picture %s (build artgen first)' % (name, pic))
            foot = drawn_foot(pic)
            if foot is None:
                continue
            rec['order'] = 'sorted'
            rec['relativeY'] = round(rec['height'] * foot)
            touched = True
            changed += 1
            print('%-22s %-24s foot %d of %d' % (name, rec['name'], rec['relativeY'], rec['height']))
        if touched:
            open(f, 'w', encoding='utf-8').write(json.dumps(m, indent=1, ensure_ascii=False) + '\n')
    print(changed, 'pictures stand by their feet')


if __name__ == '__main__':
    main()
