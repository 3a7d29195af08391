#!/usr/bin/env python3
"""The map atlas for review: every section of every map as the camera shows it
when the hero comes in, headless, one PNG per map (its sections side by side)
and a contact sheet of them all.

    scripts/maps/atlas.py [--bin build/mirage] [--out build/maps/atlas] [--period noon] [--jobs 4] [--only MAP ...]

Writes OUT/<map>.png (a battle map and a town map of one name: OUT/Battle-<map>.png)
and OUT/contact-sheet.png (a row a map, a picture a section, in the order of the
maps' names). Needs only python3 and the built game; a run of every map takes a minute
or two.
"""
import argparse, glob, json, os, shutil, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

from pngfile import read_png, write_png

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
SCREEN = (568, 320)
STAY, SETTLE = 120, 100  # frames on a section; its entrance has played by then


def shrink(pic, k):
    w, h, rows = pic
    out = [b''.join(rows[y][x * 3:x * 3 + 3] for x in range(0, w, k)) for y in range(0, h, k)]
    return (len(out[0]) // 3, len(out), out)


def sheet(pics, cols, gap=4, back=(40, 36, 32)):
    """Pictures in a grid of `cols` columns (None leaves its cell empty)."""
    cw = max(p[0] for p in pics if p)
    ch = max(p[1] for p in pics if p)
    n = len(pics)
    rows_n = (n + cols - 1) // cols
    W, H = cols * cw + (cols + 1) * gap, rows_n * ch + (rows_n + 1) * gap
    fill = bytes(back)
    canvas = [bytearray(fill * W) for _ in range(H)]
    for k, p in enumerate(pics):
        if not p:
            continue
        x0, y0 = gap + (k % cols) * (cw + gap), gap + (k // cols) * (ch + gap)
        for y in range(p[1]):
            canvas[y0 + y][x0 * 3:(x0 + p[0]) * 3] = p[2][y]
    return W, H, [bytes(r) for r in canvas]


def maps_of(only):
    out = []
    for type_ in ('City', 'Battle'):
        for f in sorted(glob.glob(os.path.join(ROOT, 'data/Image', type_, '*', '*.json'))):
            name = os.path.basename(f)[:-5]
            if os.path.basename(os.path.dirname(f)) != name or (only and name not in only):
                continue
            m = json.load(open(f, encoding='utf-8'))
            if isinstance(m, dict) and 'section' in m:
                out.append((type_, name, sorted(m['section'], key=int)))
    return out


def shoot(binary, visits, work, period):
    """One run of the game through the given (type, map, section) visits; the screenshot of each."""
    os.makedirs(os.path.join(work, 'docs'), exist_ok=True)
    open(os.path.join(work, 'docs', 'EulaVersion.txt'), 'w').write('20260101')
    open(os.path.join(work, 'docs', 'appSave'), 'w').write('{"EulaManager": {"Agree": true}}')
    timeline, args, shots, at = '', [], [], 60
    for type_, name, sec in visits:
        timeline += '%d event changeMap {"target": "%s", "type": "%s", "section": "%s", "lastScene": "tariq"}\n' % (at, name, type_, sec)
        png = os.path.join(work, '%s-%s-%s.png' % (type_, name, sec))
        args += ['--screenshot', '%d:%s' % (at + SETTLE, png)]
        shots.append(png)
        at += STAY
    open(os.path.join(work, 'in.txt'), 'w').write(timeline)
    cmd = [binary, '--documents', os.path.join(work, 'docs'), '--headless', '--seed', '7', '--screen', '%dx%d' % SCREEN,
           '--set', 'isSplashScreen=false', '--set', 'gameMode=default', '--set', 'sceneCurrent=tariq', '--set', 'sceneType=City',
           '--set', 'period=' + period, '--input', os.path.join(work, 'in.txt'), '--frames', str(at)] + args
    subprocess.run(cmd, capture_output=True)
    return shots


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--bin', default=os.path.join(ROOT, 'build/mirage'))
    ap.add_argument('--out', default=os.path.join(ROOT, 'build/maps/atlas'))
    ap.add_argument('--period', default='noon', choices=['noon', 'night'])
    ap.add_argument('--jobs', type=int, default=4)
    ap.add_argument('--only', nargs='*')
    a = ap.parse_args()
    maps = maps_of(set(a.only or []))
    visits = [(t, n, s) for t, n, secs in maps for s in secs]
    work = os.path.join(a.out, 'work')
    shutil.rmtree(work, ignore_errors=True)
    shards = [visits[i::a.jobs] for i in range(a.jobs)]
    with ThreadPoolExecutor(a.jobs) as ex:
        list(ex.map(lambda k: shoot(a.bin, shards[k], '%s/%d' % (work, k), a.period), range(a.jobs)))
    names = [n for _, n, _ in maps]
    rows = []
    for type_, name, secs in maps:
        pics = []
        for s in secs:
            png = os.path.join(work, '%d' % (visits.index((type_, name, s)) % a.jobs), '%s-%s-%s.png' % (type_, name, s))
            pics.append(read_png(png) if os.path.exists(png) else None)
        if not any(pics):
            print('no picture of', name, file=sys.stderr)
            continue
        own = ('Battle-' if type_ == 'Battle' and names.count(name) > 1 else '') + name
        write_png(os.path.join(a.out, own + '.png'), *sheet(pics, min(4, len(pics))))
        rows.append([shrink(p, 4) if p else None for p in pics])
    cols = max(len(r) for r in rows)
    cells = [c for r in rows for c in r + [None] * (cols - len(r))]
    write_png(os.path.join(a.out, 'contact-sheet.png'), *sheet(cells, cols, gap=2))
    shutil.rmtree(work, ignore_errors=True)
    print('atlas of %d maps, %d sections in %s' % (len(rows), len(visits), a.out))


if __name__ == '__main__':
    main()
