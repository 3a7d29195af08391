#!/usr/bin/env python3
"""Re-times the chains of tests/e2e/Playthrough.txt after a game change that makes scenes
take other times. Each chain is played with the old build and with the new one; the lines
the game logs by itself (scene beats, skipped dialog lines, event starts) are compared, and
where the first one comes at another frame, the chain's input lines (and the frames its
checks read) move by that gap: those after the line before it, or, where that does not bring
the line to its place (the gap arose after lines tapped through), those after the first of
the inputs between the two lines (or up to where the new build logs it) that does. The chain
is played again until every such line agrees. The inputs serve the three languages: run each
language on its own copy (--file) and keep, chain by chain, a version that holds in all three.

    scripts/playthrough/retime.py 1 --old-bin /work/main/build/mirage
    scripts/playthrough/retime.py 1 --old-bin OLD --from-old      # each chain from the old slot
    scripts/playthrough/retime.py 1 --old-bin OLD --only Golem --dry

Without --from-old, a chain starts from the slot the re-timed chain before it left (kept
under --cache, as chains.py keeps them), so the file's chains are mended in turn; with it,
each chain starts from the old build's slot, which shows which chains a shift alone mends.
A chain is reported "ok" (with its shifts), "diverges" (another line, or lines missing: the
story took another way, often a fight that goes otherwise), or "crosses" (no cut brings the
line to its place: a shift back would put a line before one that stays, or the inputs move it
further). The file is edited in place (--dry: a copy under --work).
Afterwards run scripts/playthrough/rewrite-slots and the story pieces: the chains' checks see
more than these lines.
"""
import argparse
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chains as C  # noqa: E402

SYNC = re.compile(r'^(Event beat|Skip .* dialog|Dalam method startEvent)')


def frame_of(ms):
    return int(round(ms * 60 / 1000))


def sync_lines(runner, i):
    end = runner.chains[i]['end']
    probe = runner.run(i, runner.timeline(i), end + 1, ['%d:log' % end])[end]
    return [(frame_of(l['timeMs']), l['message']) for l in probe['log'] if SYNC.match(l['message'])]


def frame_at(w):
    """Where a line's frame stands among its words; None for a line without one."""
    if not w or w[0].startswith('#') or w[0] in ('keep', 'dialogs'):
        return None
    return {'loaded': 1, 'end': 1, 'mark': 2, 'lang': 2}.get(w[0], 0)


def chain_frames(lines, s, e):
    """The frames of a chain's input lines, `loaded` and the checks' marks left out."""
    out = []
    for k in range(s + 1, e):
        w = lines[k].split()
        if frame_at(w) is not None and w[0] not in ('loaded', 'mark'):
            out.append(int(w[frame_at(w)]))
    return sorted(out)


def shift_chain(path, name, cut, delta):
    """Adds delta to every frame after `cut` in chain `name`. A shift back that would bring a
    line before one that stays starts later: the lines pressed while the scene still ran (a
    fight's last presses) stay where they are. False, and nothing written, when no start fits."""
    lines = open(path, encoding='utf-8').read().split('\n')
    starts = [k for k, l in enumerate(lines) if l.startswith('chain ')]
    s = next(k for k in starts if lines[k].split()[1] == name)
    e = next((k for k in starts if k > s), len(lines))
    if delta < 0:
        frames = chain_frames(lines, s, e)
        cut = next((f for f in [cut] + frames if f >= cut and all(g + delta > f for g in frames if g > f)), None)
        if cut is None:
            return False
    last_kept, first_moved = -1, None
    for k in range(s + 1, e):
        w = lines[k].split()
        at = frame_at(w)
        if at is None:
            continue
        f = int(w[at])
        if f > cut:
            w[at] = str(f + delta)
            lines[k] = ' '.join(w)
            if w[0] != 'mark':
                first_moved = f + delta if first_moved is None else min(first_moved, f + delta)
        elif w[0] not in ('loaded', 'mark'):
            last_kept = max(last_kept, f)
    if first_moved is not None and first_moved <= last_kept:
        return False
    open(path, 'w', encoding='utf-8').write('\n'.join(lines))
    return True


def try_cuts(new, i, name, path, want, k, delta):
    """Moves the chain's input after the first cut that brings line k to the old build's frame
    plus delta: the sync line before it (the gap arose there), else each input between the two
    lines in turn (the gap arose later, after lines tapped through). The cut and the lines the
    new build logs then, or None (the file as it was) when no cut brings it there."""
    text = open(path, encoding='utf-8').read()
    lines = text.split('\n')
    s = lines.index('chain ' + name)
    e = next((j for j in range(s + 1, len(lines)) if lines[j].startswith('chain ')), len(lines))
    base = want[k - 1][0] if k else 0
    cuts = [base] + [f for f in sorted(set(chain_frames(lines, s, e))) if base < f <= max(want[k][0], want[k][0] + delta)]
    moved = [(f + delta, m) for f, m in want[k:]]
    for cut in cuts:
        open(path, 'w', encoding='utf-8').write(text)
        if not shift_chain(path, name, cut, delta):
            continue
        new.chains = C.parse(path)
        got = sync_lines(new, i)
        if got[:k + 1] == want[:k] + moved[:1]:
            return cut, got
    open(path, 'w', encoding='utf-8').write(text)
    new.chains = C.parse(path)
    return None


def retime(old, new, name, path, keep, tries=40):
    i = old.index(name)
    want = sync_lines(old, i)
    shifts = []
    new.chains = C.parse(path)
    got = sync_lines(new, i)
    while True:
        k = next((k for k in range(min(len(want), len(got))) if want[k] != got[k]), None)
        if k is None and len(want) == len(got):
            verdict = 'ok, shifts %s' % (shifts or 'none')
            break
        if k is None or want[k][1] != got[k][1]:
            at = k if k is not None else min(len(want), len(got))
            verdict = 'diverges at line %d: old %s, new %s' % (
                at, want[at] if at < len(want) else 'nothing', got[at] if at < len(got) else 'nothing')
            break
        delta = got[k][0] - want[k][0]
        found = try_cuts(new, i, name, path, want, k, delta)
        if found is None:
            verdict = 'crosses: %+d for %s (old frame %d): no cut brings it there' % (delta, want[k][1], want[k][0])
            break
        cut, got = found
        shifts.append((cut, delta))
        want = want[:k] + [(f + delta, m) for f, m in want[k:]]
        if len(shifts) >= tries:
            verdict = 'still moving after %d shifts: %s' % (tries, shifts)
            break
    if keep:
        new.chains = C.parse(path)  # the last shift is in the file
        new.play(i)
    return verdict


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('lang', choices=['0', '1', '2'])
    ap.add_argument('--old-bin', required=True, help='the build the file was timed for')
    ap.add_argument('--bin', help='the new build (ROOT/build/mirage)')
    ap.add_argument('--only', action='append', default=[])
    ap.add_argument('--from-old', action='store_true')
    ap.add_argument('--dry', action='store_true')
    ap.add_argument('--root')
    ap.add_argument('--file')
    ap.add_argument('--cache', help='the new build\'s kept chains (ROOT/build/playthrough/cache)')
    ap.add_argument('--work', help='ROOT/build/playthrough/retime')
    a = ap.parse_args()
    root = os.path.abspath(a.root or C.ROOT)
    path = a.file or os.path.join(root, 'tests/e2e/Playthrough.txt')
    work = a.work or os.path.join(root, 'build/playthrough/retime')
    os.makedirs(work, exist_ok=True)
    before = os.path.join(work, 'Playthrough.before.txt')
    shutil.copy(path, before)
    if a.dry:
        path = os.path.join(work, 'Playthrough.txt')
        shutil.copy(before, path)
    old = C.Runner(a.lang, root, before, a.old_bin, os.path.join(work, 'cache-old'), os.path.join(work, 'old-' + a.lang))
    new = C.Runner(a.lang, root, path, a.bin, a.cache, os.path.join(work, 'new-' + a.lang))
    if a.from_old:
        new.cache = old.cache
        new.is_kept = lambda i: True  # the old slots, whatever the file now says
    for c in old.chains:
        if a.only and c['name'] not in a.only:
            continue
        old.play_all(upto=c['name'])
        if not a.from_old:
            i = old.index(c['name'])
            for j in range(i):
                if not new.is_kept(j):
                    new.play(j)
        print('%-28s %s' % (c['name'], retime(old, new, c['name'], path, keep=not a.from_old)), flush=True)


if __name__ == '__main__':
    main()
