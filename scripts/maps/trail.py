#!/usr/bin/env python3
"""Where the story playthrough walks: plays every chain of tests/e2e/Playthrough.txt
from the kept story slots (pieces side by side) and writes, per map and section,
the points the hero, the allies and the foes stood on, sampled every few frames.
Furniture is laid clear of these points, so it moves no step of the story.

    scripts/maps/trail.py [--lang 1] [--every 4] [--jobs 6] [--out build/maps/trail.json] [--chains NAME ...]

With --chains, only the pieces that hold those chains are played (a trail of the maps
they walk, for a furnishing of those maps alone).
"""
import argparse, json, os, shutil, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'scripts', 'playthrough'))
from chains import parse, EULA_VERSION  # noqa: E402

LANGS = {'0': 'Indonesian', '1': 'English', '2': 'Japanese'}
PARTS = 'scene.type,scene.field.current,scene.field.section,scene.field.player,scene.field.enemies,scene.field.allies'


def run_piece(chains, first, last, lang, every, binary, work):
    shutil.rmtree(work, ignore_errors=True)
    docs = os.path.join(work, 'docs')
    if first == 0:
        os.makedirs(docs)
        open(os.path.join(docs, 'EulaVersion.txt'), 'w').write(EULA_VERSION)
        open(os.path.join(docs, 'appSave'), 'w').write('{"EulaManager": {"Agree": true}}')
    else:
        shutil.copytree(os.path.join(ROOT, 'tests/e2e/story-slots', chains[first - 1]['name'], LANGS[lang]), docs)
        open(os.path.join(docs, 'EulaVersion.txt'), 'w').write(EULA_VERSION)
    points = []
    for i in range(first, last + 1):
        c = chains[i]
        tl = os.path.join(work, 'in.txt')
        open(tl, 'w', encoding='utf-8').write(''.join(l + '\n' for g, l in c['lines'] if g in ('', lang)))
        dd = os.path.join(work, 'd')
        shutil.rmtree(dd, ignore_errors=True)
        os.makedirs(dd)
        args = [binary, '--documents', docs, '--headless', '--frames', str(c['end'] + 1), '--set', 'isSplashScreen=false',
                '--set', 'gameMode=menu', '--set', 'lang=' + lang, '--input', tl]
        # A chain played with its lines shown was timed with them: skipping them would walk elsewhere.
        if not c['dialogs']:
            args += ['--set', 'skipDialogs=true']
        for f in range(every, c['end'] + 1, every):
            args += ['--dump', '%d:%s/%d.json:%s' % (f, dd, f, PARTS)]
        r = subprocess.run(args, capture_output=True, text=True)
        if r.returncode:
            print('chain', c['name'], 'failed', r.stderr[-500:], file=sys.stderr)
        for f in range(every, c['end'] + 1, every):
            try:
                d = json.load(open('%s/%d.json' % (dd, f)))
            except (OSError, ValueError):
                continue
            s = d.get('scene', {})
            fl = s.get('field', {})
            m, sec = fl.get('current'), fl.get('section')
            if not m or s.get('type') == 'Places':
                continue
            allies = fl.get('allies') or {}
            who = [fl.get('player') or {}] + list(fl.get('enemies') or []) + list(allies.get('allies', []) if isinstance(allies, dict) else allies)
            for k, p in enumerate(who):
                if isinstance(p, dict) and isinstance(p.get('x'), (int, float)) and isinstance(p.get('y'), (int, float)):
                    points.append((m, str(sec), round(p['x']), round(p['y']), 'hero' if k == 0 else 'other', s.get('type')))
        print('played', c['name'], len(points), flush=True)
    return points


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--lang', default='1')
    ap.add_argument('--every', type=int, default=6)
    ap.add_argument('--jobs', type=int, default=6)
    ap.add_argument('--bin', default=os.path.join(ROOT, 'build/mirage'))
    ap.add_argument('--out', default=os.path.join(ROOT, 'build/maps/trail.json'))
    ap.add_argument('--chains', nargs='*', help='play only the pieces holding these chains')
    ap.add_argument('--work', default=os.path.join(ROOT, 'build/maps/trail-work'), help='where the pieces play')
    a = ap.parse_args()
    chains = parse(os.path.join(ROOT, 'tests/e2e/Playthrough.txt'))
    kept = [i for i, c in enumerate(chains) if c['kept']]
    pieces, start = [], 0
    for k in kept + [len(chains) - 1]:
        if k >= start:
            pieces.append((start, k))
            start = k + 1
    if a.chains:
        names = [c['name'] for c in chains]
        unknown = [n for n in a.chains if n not in names]
        if unknown:
            sys.exit('no chain %s in Playthrough.txt' % ', '.join(unknown))
        pieces = [p for p in pieces if any(p[0] <= names.index(n) <= p[1] for n in a.chains)]
    work = a.work
    with ThreadPoolExecutor(a.jobs) as ex:
        res = list(ex.map(lambda p: run_piece(chains, p[0], p[1], a.lang, a.every, a.bin, '%s/%d' % (work, p[0])), pieces))
    trail = {}
    for pts in res:
        for m, sec, x, y, who, typ in pts:
            key = '%s|%s' % (m, sec)
            trail.setdefault(key, {'hero': set(), 'other': set(), 'event': set()})
            trail[key]['event' if typ == 'Event' else who].add((x, y))
    os.makedirs(os.path.dirname(a.out), exist_ok=True)
    json.dump({k: {w: sorted(v) for w, v in d.items()} for k, d in trail.items()}, open(a.out, 'w'))
    print('trail of', len(trail), 'sections in', a.out)


if __name__ == '__main__':
    main()
