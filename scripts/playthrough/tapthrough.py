#!/usr/bin/env python3
"""Turns a chain of tests/e2e/Playthrough.txt played with its story lines skipped into
one played as a player plays it: every line shown, and tapped through.

    scripts/playthrough/tapthrough.py Tutorial-To-Tariq            # in place, the three languages
    scripts/playthrough/tapthrough.py Kareem-Errand --dry           # the chain written to --work only

The chain is played with its lines skipped, and the lines the game logs by itself where a
scene goes on (an event's start and beats, each skipped line) are the chain's anchors: each
input line keeps its distance to the last anchor before it. Then it is played with its lines
shown, one line at a time in the three languages at once: two frames after a line opens a tap
shows it whole, and every BEAT frames another follows until it is closed in every language (the
log's "Read" line), so a line takes the same time in each language; the inputs anchored to it
move to where it closed. The frames the chain's checks read (the scenario's table of chains, or
--mark) move the same way and are written as `mark` lines. The chains before it must be kept in
each language (chains.py). A chain whose play depends on the time its lines took (a fight that
goes otherwise, a trigger of the other period of the day) stops with the anchor it did not
reach: drive that stretch again by hand (drive.py). The chain gets its "dialogs shown" line and
is written back in place; then run its piece, and rewrite-slots if a kept chain moved.
"""
import argparse
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chains as C  # noqa: E402

SKIPPED = re.compile(r'^(Event beat|Dalam method startEvent|Skip (\S+) dialog)')
SHOWN = re.compile(r'^(Event beat|Dalam method startEvent|Show (\S+) dialog|Read (\S+) dialog)')
TAP = 'tap 284 295'  # on the dialog box
LANGS = ('0', '1', '2')


def frame_of(ms):
    return int(round(ms * 60 / 1000))


def anchors_of(log, pattern):
    return [(frame_of(l['timeMs']), l['message']) for l in log if pattern.match(l['message'])]


def read_inputs(chain):
    """(frame, language or '', words, its place in the chain) of a chain's input lines."""
    out = []
    for n, (lang, line) in enumerate(chain['lines']):
        w = line.split(None, 1)
        out.append((int(w[0]), lang, w[1], n))
    return out


class Converter:
    def __init__(s, name, beat, gap, work):
        s.runners = {l: C.Runner(l) for l in LANGS}
        s.i = s.runners['1'].index(name)
        s.chain = s.runners['1'].chains[s.i]
        s.beat, s.gap, s.work = beat, gap, work
        for l, r in s.runners.items():
            r.work = os.path.join(work, 'run-' + l)
            if s.i > 0 and not r.is_kept(s.i - 1):
                sys.exit('chain %s is not kept in language %s: chains.py %s --upto %s' % (r.chains[s.i - 1]['name'], l, l, r.chains[s.i - 1]['name']))

    def play(s, lines, frames, dialogs):
        """The log of each language's run of `lines` (frame, lang, words) to `frames`."""
        def one(l):
            tl = ''.join('%d %s\n' % (x[0], x[2]) for x in sorted(lines, key=lambda x: x[0]) if x[1] in ('', l))
            return l, s.runners[l].run(s.i, tl, frames + 1, ['%d:log' % frames], dialogs=dialogs)[frames]['log']
        with ThreadPoolExecutor(len(LANGS)) as pool:
            return dict(pool.map(one, LANGS))

    def convert(s, marks=()):
        """The chain's lines at their frames with its lines shown, its end, and `marks` (name,
        frame of the run with the lines skipped) moved as the inputs are."""
        inputs = read_inputs(s.chain)
        end = s.chain['end']
        skipped = anchors_of(s.play(inputs, end, False)['1'], SKIPPED)
        # Each input keeps its distance to the last anchor before its frame (-1: the run's start).
        def anchor_of(f):
            k = -1
            for j, (a, _) in enumerate(skipped):
                if a < f:
                    k = j
            return k
        anchored = [(anchor_of(f), f, g, w, n) for f, g, w, n in inputs]
        start = {j: a + (1 if m.startswith('Skip') else 0) for j, (a, m) in enumerate(skipped)}
        start[-1] = 0
        resolved = {-1: 0}  # anchor -> its frame in the shown run, the slowest language's
        taps = []
        shown = None  # the shown anchors of the last run, while it played what is placed
        while True:
            k = len(resolved) - 1  # the first anchor not yet placed
            placed = [(resolved[a] + f - start[a], g, w, n) for a, f, g, w, n in anchored if a in resolved] + taps
            last = max([x[0] for x in placed] + [0])
            if k >= len(skipped):
                moved = {name: resolved[anchor_of(f)] + f - start[anchor_of(f)] for name, f in marks}
                return placed, max(resolved[k - 1] + end - start[k - 1], last + 30), moved
            frame, message = skipped[k]
            if shown is None:
                horizon = max(last, resolved[k - 1] + frame - start[k - 1]) + 1200
                logs = s.play(placed, horizon, True)
                shown = {l: anchors_of(logs[l], SHOWN) for l in LANGS}
            if not message.startswith('Skip'):
                at = [s.nth(shown[l], k, skipped, message) for l in LANGS]
                if None in at:
                    raise RuntimeError('anchor %d "%s" (frame %d) not reached in every language: %s' % (k, message, frame, at))
                resolved[k] = max(f for f, _ in at)
                if any(x[0] == k for x in anchored):
                    shown = None
                continue
            event = message.split()[1]
            opened = [s.nth(shown[l], k, skipped, 'Show ' + event) for l in LANGS]
            if None in opened:
                raise RuntimeError('line %d of %s (frame %d) not shown in every language: %s' % (k, event, frame, opened))
            first = max(f for f, _ in opened) + s.gap
            burst = [(first + j * s.beat, '', TAP, None) for j in range(60)]
            logs = s.play(placed + burst, first + 60 * s.beat + 2, True)
            read = [s.nth(anchors_of(logs[l], SHOWN), k, skipped, 'Read ' + event) for l in LANGS]
            if None in read:
                raise RuntimeError('line %d of %s (frame %d) still open after %d taps: %s' % (k, event, frame, len(burst), read))
            closed = max(f for f, _ in read)
            taps += [t for t in burst if t[0] <= closed]
            resolved[k] = closed
            shown = None
            print('  %s line %d: shown at %s, read at %s' % (event, k, [f for f, _ in opened], [f for f, _ in read]), flush=True)

    @staticmethod
    def position(shown, k, skipped):
        """Where in the shown run's anchors the k-th skipped anchor's turn comes: the count of
        shown anchors standing for the anchors before it (a skipped line stands for its Show and Read)."""
        n = 0
        for f, m in skipped[:k]:
            n += 2 if m.startswith('Skip') else 1
        return n

    @staticmethod
    def nth(shown, k, skipped, message):
        at = Converter.position(shown, k, skipped)
        for f, m in shown[at:]:
            if m.startswith(message):
                return f, m
        return None


def table_marks(name):
    """The frames the chain's checks read, as the scenario's table of chains gives them
    (StoryPlaythrough::chainChecks in tests/e2e/TutorialScenario.cpp)."""
    text = open(os.path.join(C.ROOT, 'tests/e2e/TutorialScenario.cpp'), encoding='utf-8').read()
    header = open(os.path.join(C.ROOT, 'tests/e2e/StoryPlaythrough.h'), encoding='utf-8').read()
    consts = {k: int(v) for k, v in re.findall(r'(k[A-Z]\w*) = (\d+)', header + text)}
    at = text.find('{"%s",' % name)
    if at < 0:
        return []
    entry = text[at:text.index('&StoryPlaythrough::', at)]
    out = []
    for mark, expr in re.findall(r'\{"(\w+)", ([^,]+), "', entry):
        out.append((mark, eval(expr, {}, consts)))
    return out


def write_chain(path, name, lines, end, chain, marks):
    """The chain written back with its lines at their new frames, each after the comments that
    stood before it, and the taps on the lines between."""
    text = open(path, encoding='utf-8').read().split('\n')
    s = next(k for k, l in enumerate(text) if l == 'chain ' + name)
    e = next((k for k in range(s + 1, len(text)) if text[k].startswith('chain ')), len(text))
    comments, pending, n = {}, [], 0
    for l in text[s + 1:e]:
        w = l.split()
        if l.startswith('#'):
            pending.append(l)
        elif w and w[0] not in ('dialogs', 'loaded', 'end', 'keep', 'mark'):
            comments[n], pending, n = pending, [], n + 1
    out = ['chain ' + name, 'dialogs shown'] + ['mark %s %d' % m for m in sorted(marks.items())]
    if chain['loaded'] >= 0:
        out.append('loaded %d' % chain['loaded'])
    for f, g, w, k in sorted(lines, key=lambda x: x[0]):
        out += comments.get(k, []) if k is not None else []
        out.append(('lang %s %d %s' % (g, f, w)) if g else '%d %s' % (f, w))
    out += pending
    out.append('end %d %d' % (end, chain['slot']))
    if chain['kept']:
        out.append('keep')
    while e > s + 1 and text[e - 1] == '':
        e -= 1
    text[s:e] = out
    open(path, 'w', encoding='utf-8').write('\n'.join(text))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('chain')
    ap.add_argument('--beat', type=int, default=20, help='frames between taps on an open line')
    ap.add_argument('--gap', type=int, default=2, help='frames from a line opening to the first tap, which shows it whole')
    ap.add_argument('--work', default=os.path.join(C.ROOT, 'build/playthrough/tapthrough'))
    ap.add_argument('--dry', action='store_true')
    ap.add_argument('--mark', action='append', default=[], metavar='NAME=FRAME',
                    help="a frame a check of the chain reads (StoryPlaythrough::chainChecks), moved with the chain")
    a = ap.parse_args()
    conv = Converter(a.chain, a.beat, a.gap, a.work)
    if conv.chain['dialogs']:
        sys.exit('%s is played with its lines shown already' % a.chain)
    marks = [(m.split('=')[0], int(m.split('=')[1])) for m in a.mark] or table_marks(a.chain)
    print('marks moved with the chain:', marks)
    lines, end, moved = conv.convert(marks)
    path = conv.runners['1'].file
    if a.dry:
        path = os.path.join(a.work, 'Playthrough.txt')
        open(path, 'w', encoding='utf-8').write(open(conv.runners['1'].file, encoding='utf-8').read())
    write_chain(path, a.chain, lines, end, conv.chain, moved)
    print('%s: %d lines, ends at %d (was %d); written to %s' % (a.chain, len(lines), end, conv.chain['end'], path))


if __name__ == '__main__':
    main()
