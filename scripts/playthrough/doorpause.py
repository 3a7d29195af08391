#!/usr/bin/env python3
"""Re-times a chain after a change that makes doors act sooner (a sensor that reaches further):
where the new build changes map or section some frames before the old one, the hero stands that
many frames more where his walk into the door began, so the door acts at the old frame and what
follows (the foes of the next room, the scenes) stays as it was timed. Where he stood still on
what the door covers now, he stops short of it and walks on as much sooner. It stops where the
story goes otherwise (a fight that ends otherwise, another door taken) or a door comes late:
those stretches are driven by hand (drive.py, splice.py).

    scripts/playthrough/doorpause.py Wolf-Den --old-bin OLD/mirage --old-file OLD-Playthrough.txt

The chain is edited in place in --file (default tests/e2e/Playthrough.txt), in English; run its
piece in the three languages afterwards. A door the hero walked into while he now is taken sooner
(more than STOOD_MIN frames early, 150 by default) is taken for one he stood on; PRESHIFT=J:D moves
the old build's changes from the J-th on by D frames, for a stretch edited by hand first.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chains as C  # noqa: E402
import retime as R  # noqa: E402

DIRS = {'up', 'down', 'left', 'right', 'w', 'a', 's', 'd'}
PARTS = 'scene.field.current,scene.field.section'


def where(p):
    f = ((p.get('scene') or {}).get('field')) or {}
    return (f.get('current'), f.get('section'))
def changes(r, step=10):
    tl = r.timeline(i)
    fr = list(range(0, end, step))
    out = r.run(i, tl, end + 1, ['%d:%s' % (f, PARTS) for f in fr])
    wins = [(a, b) for a, b in zip(fr, fr[1:]) if where(out[a]) != where(out[b])]
    fine = sorted({f for a, b in wins for f in range(a + 1, b + 1)})
    out2 = r.run(i, tl, end + 1, ['%d:%s' % (f, PARTS) for f in fine]) if fine else {}
    res = []
    for a, b in wins:
        prev = where(out[a])
        for f in range(a + 1, b + 1):
            if where(out2[f]) != prev:
                res.append((f, where(out2[f]))); break
    return res
def pause(path, f, E, d):
    """The hero stands d frames more at frame f: the keys held at f let go there and are pressed
    again d later, and the chain's lines in (f, E), and key-downs at f, move d later (d < 0 takes
    back part of such a pause). Lines keep their places; the timed ones are put in frame order."""
    lines = open(path, encoding='utf-8').read().split('\n')
    s = lines.index('chain ' + name); e = next((j for j in range(s + 1, len(lines)) if lines[j].startswith('chain ')), len(lines))
    body = lines[s + 1:e]
    held = {}
    def fr(wd):
        if not wd: return None
        if wd[0].isdigit(): return 0
        if wd[0] in ('lang', 'mark'): return 2
        return None
    for l in body:
        wd = l.split()
        at = fr(wd)
        if at is None or wd[0] == 'mark': continue
        k = wd[at + 1:]
        if len(k) >= 2 and k[0] in ('key-down', 'key-up') and k[1].lower() in DIRS:
            g = int(wd[at])
            if k[0] == 'key-down' and g < f: held[k[1]] = True
            elif k[0] == 'key-up' and g <= f: held.pop(k[1], None)
    for q, l in enumerate(body):
        wd = l.split()
        at = fr(wd)
        if at is None: continue
        g = int(wd[at])
        if (f < g < E) or (g == f and 'key-up' not in wd):
            wd[at] = str(g + d); body[q] = ' '.join(wd)
    if d > 0 and held:
        extra = []
        for k in held:
            extra += ['%d key-up %s' % (f, k), '%d key-down %s' % (f + d, k)]
        pos = next((q for q, l in enumerate(body) if fr(l.split()) == 0 and int(l.split()[0]) > f), len(body))
        body[pos:pos] = extra
    slots = [q for q, l in enumerate(body) if fr(l.split()) is not None and l.split()[0] != 'mark']
    timed = sorted((body[q] for q in slots), key=lambda l: int(l.split()[fr(l.split())]))
    for q, l in zip(slots, timed): body[q] = l
    lines[s + 1:e] = body
    open(path, 'w', encoding='utf-8').write('\n'.join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('chain')
    ap.add_argument('--old-bin', required=True, help='the build the chain was timed for')
    ap.add_argument('--old-file', required=True, help='the playthrough as it was timed for that build')
    ap.add_argument('--bin', help='the new build (ROOT/build/mirage)')
    ap.add_argument('--file', default=os.path.join(C.ROOT, 'tests/e2e/Playthrough.txt'))
    ap.add_argument('--lang', default='1', choices=['0', '1', '2'])
    ap.add_argument('--work', default=os.path.join(C.ROOT, 'build/playthrough/doorpause'))
    a = ap.parse_args()
    global name, i, end
    name, lang, path = a.chain, a.lang, a.file
    w = os.path.join(a.work, '%s-%s' % (lang, name))
    old = C.Runner(lang, C.ROOT, a.old_file, a.old_bin, os.path.join(w, 'cache-old'), os.path.join(w, 'work-old'))
    new = C.Runner(lang, C.ROOT, path, a.bin, os.path.join(w, 'cache-new'), os.path.join(w, 'work-new'))
    i = old.index(name)
    k = max(j for j in range(i) if old.chains[j]['kept'] and os.path.isdir(os.path.join(C.ROOT, 'tests/e2e/story-slots', old.chains[j]['name'])))
    for r in (old, new):
        if not r.is_kept(k):
            r.seed(k)
        for j in range(k + 1, i):
            if not r.is_kept(j):
                r.play(j)
    end = old.chains[i]['end']
    want = changes(old)
    print('old', want, flush=True)
    if os.environ.get('PRESHIFT'):
        pj, pd = (int(x) for x in os.environ['PRESHIFT'].split(':'))
        want = want[:pj] + [(f + pd, m) for f, m in want[pj:]]
    applied = {}
    standoff = {}
    stood_at = {}
    late_tries = {}
    for n in range(24):
        new.chains = C.parse(path)
        got = changes(new)
        j = next((j for j in range(min(len(want), len(got))) if want[j] != got[j]), None)
        if j is None and len(want) == len(got):
            print(name, lang, 'ALL IN STEP', flush=True); break
        if j is None or want[j][1] != got[j][1]:
            print(name, lang, 'OTHERWISE at', j, want[j] if j is not None and j < len(want) else None, got[j] if j is not None and j < len(got) else None, 'got', got[-3:], 'want', want[-3:], flush=True); break
        d = want[j][0] - got[j][0]
        c = want[j][0] - 66
        if d < 0:
            if j not in applied or applied[j][1] < -d:
                # the walk into it starts sooner: out of the last still stretch before it long enough
                prev = want[j - 1][0] if j else 0
                tl = [l.split() for l in new.timeline(i).splitlines()]
                fs = sorted({int(x[0]) for x in tl if x and x[0].isdigit()} | {int(x[2]) for x in tl if x and x[0] == 'lang'})
                gaps = [(a, b) for a, b in zip(fs, fs[1:]) if b - a >= -d + 10 and a >= prev + 70 and b < c - 210]
                if not gaps or late_tries.get(j, 0) >= 2:
                    print(name, lang, 'LATE by', -d, 'at', want[j], flush=True); break
                late_tries[j] = late_tries.get(j, 0) + 1
                a0, b0 = gaps[-1]
                print('  change %d %s: %d late; the still stretch %d-%d shortened' % (j, want[j], -d, a0, b0), flush=True)
                pause(path, b0 - 1, c, d)
                continue
            f, dj = applied[j]
            print('  change %d %s: %d late; the pause at %d shortened' % (j, want[j], -d, f), flush=True)
            pause(path, f, c - dj, d)
            applied[j] = (f, dj + d)
            continue
        prev = want[j - 1][0] if j else 0
        tl = [l.split() for l in new.timeline(i).splitlines()]
        if d > int(os.environ.get('STOOD_MIN', '150')):
            # He stood on what the door's sensor covers now, waiting: he stops short of it, and the
            # walk on starts as much sooner.
            entered = got[j][0] - 66 - 210
            if j not in stood_at: stood_at[j] = entered
            ups = [int(x[0]) for x in tl if len(x) >= 3 and x[1] == 'key-up' and x[2].lower() in DIRS and stood_at[j] - 3 - standoff.get(j, 0) <= int(x[0]) < want[j][0] - 276]
            if not ups:
                print(name, lang, 'STOOD on a door at', want[j], 'with no leg to cut', flush=True); break
            u = min(ups)
            nxt = [int(x[0]) for x in tl if len(x) >= 3 and x[1] == 'key-down' and x[2].lower() in DIRS and int(x[0]) > u]
            if not nxt:
                print(name, lang, 'STOOD with no walk on', flush=True); break
            v = min(nxt)
            x = standoff.get(j, 0) + 12
            standoff[j] = x
            lines = open(path, encoding='utf-8').read().split('\n')
            s0 = lines.index('chain ' + name); e0 = next((q for q in range(s0 + 1, len(lines)) if lines[q].startswith('chain ')), len(lines))
            for q in range(s0 + 1, e0):
                wd = lines[q].split()
                if len(wd) >= 3 and wd[0].isdigit() and wd[2].lower() in DIRS and ((int(wd[0]) == u and wd[1] == 'key-up') or (int(wd[0]) == v and wd[1] == 'key-down')):
                    wd[0] = str(int(wd[0]) - 12); lines[q] = ' '.join(wd)
            open(path, 'w', encoding='utf-8').write('\n'.join(lines))
            print('  change %d %s: %d early, he stood on it: his stop at %d and walk on at %d come 12 sooner (%d in all)' % (j, want[j], d, u, v, x), flush=True)
            if x >= 60: break
            continue
        # the latest key-down there with no other direction held: he stood still before it
        heldset = set(); free = []
        for x in tl:
            if len(x) >= 3 and x[0].isdigit() and x[1] in ('key-down', 'key-up') and x[2].lower() in DIRS:
                g = int(x[0])
                if x[1] == 'key-up': heldset.discard(x[2])
                else:
                    if not heldset and prev + 70 <= g < c - 210 - d: free.append(g)
                    heldset.add(x[2])
        downs = [int(x[0]) for x in tl if len(x) >= 3 and x[1] == 'key-down' and x[2].lower() in DIRS and prev + 70 <= int(x[0]) < c - 210 - d]
        f = max(free) if free else (max(downs) if downs else prev + 70)
        print('  change %d %s: %d early; a pause at %d, lines to %d moved' % (j, want[j], d, f, c - d), flush=True)
        pause(path, f, c - d, d)
        if j in applied: applied[j] = (applied[j][0], applied[j][1] + d)
        else: applied[j] = (f, d)


if __name__ == '__main__':
    main()
