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
reach: drive that stretch again by hand (drive.py). A fight fought on goes for the nearest foe;
--prefer KIND sends it after one kind first (a boss hurt only through what it plants), and
--fight-limit gives a long one more frames. The chain gets its "dialogs shown" line and
is written back in place; then run its piece, and rewrite-slots if a kept chain moved.
"""
import argparse
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chains as C  # noqa: E402
import drive as D  # noqa: E402
from tl import TL  # noqa: E402

SKIPPED = re.compile(r'^(Event beat|Dalam method startEvent|Skip (\S+) dialog)')
SHOWN = re.compile(r'^(Event beat|Dalam method startEvent|Show (\S+) dialog|Read (\S+) dialog)')
TAP = 'tap 284 295'  # on the dialog box
LANGS = ('0', '1', '2')
MAX_FIGHTS = 6  # fights fought on for one anchor (rooms walked one after another)
MAX_LAGGING_TAPS = 3  # taps given to a language whose longer line keeps it behind the others
FIGHT_PAUSE = 180  # frames between two blows that part two fights


def frame_of(ms):
    return int(round(ms * 60 / 1000))


def anchors_of(log, pattern, once=False):
    """The log's anchors; with `once`, an event's later starts are left out (a room cleared
    again starts its event once more, which plays nothing and comes when the fight ends)."""
    out, started = [], set()
    for l in log:
        m = l['message']
        if not pattern.match(m):
            continue
        if once and m.startswith('Dalam method startEvent'):
            if m in started:
                continue
            started.add(m)
        out.append((frame_of(l['timeMs']), m))
    return out


def anchors_of_all(logs, once=False):
    return {l: anchors_of(logs[l], SHOWN, once) for l in LANGS}


def read_inputs(chain):
    """(frame, language or '', words, its place in the chain) of a chain's input lines."""
    out = []
    for n, (lang, line) in enumerate(chain['lines']):
        w = line.split(None, 1)
        out.append((int(w[0]), lang, w[1], n))
    return out


class Converter:
    def __init__(s, name, beat, gap, work, reference=None, skipped=False, prefer=None, fight_limit=6000, once=False, block=300):
        s.runners = {l: C.Runner(l) for l in LANGS}
        s.i = s.runners['1'].index(name)
        s.chain = s.runners['1'].chains[s.i]
        s.beat, s.gap, s.work = beat, gap, work
        s.reference, s.skipped = reference, skipped  # the build the chain was timed for; lines left skipped
        s.prefer = prefer  # the kind of foe a fight fought on goes for first while it stands
        s.fight_limit = fight_limit  # the frames a fight fought on may take
        s.once, s.block = once, block  # an event's later starts no anchors; frames of blows between two looks
        s.shifts = []  # (anchor, frame of its last blow, frames its fight went on), as fight_on moved them
        s.fought_after = set()  # the fights (their last blow with the lines skipped) already fought on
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

    def keep_failure(s, placed, logs):
        """What a failed conversion had placed, and the shown run's log, for drive.py or a look."""
        os.makedirs(s.work, exist_ok=True)
        with open(os.path.join(s.work, 'placed.txt'), 'w', encoding='utf-8') as f:
            for x in sorted(placed, key=lambda x: x[0]):
                f.write(('lang %s %d %s\n' % (x[1], x[0], x[2])) if x[1] else '%d %s\n' % (x[0], x[2]))
        if logs:
            with open(os.path.join(s.work, 'shown-log.txt'), 'w', encoding='utf-8') as f:
                for l in logs['1']:
                    f.write('%d %s\n' % (frame_of(l['timeMs']), l['message']))
        print('what was placed: %s/placed.txt; the shown run\'s log: shown-log.txt' % s.work, flush=True)

    def convert(s, marks=()):
        """The chain's lines at their frames with its lines shown, its end, and `marks` (name,
        frame of the run with the lines skipped) moved as the inputs are."""
        inputs = read_inputs(s.chain)
        s.inputs = inputs
        s.original = {n: f for f, _, _, n in inputs}  # each input's frame in the run with the lines skipped
        end = s.chain['end']
        if s.reference:
            ref = C.Runner('1', binary=s.reference, cache=s.runners['1'].cache, work=os.path.join(s.work, 'reference'))
            tl = ''.join('%d %s\n' % (x[0], x[2]) for x in inputs if x[1] in ('', '1'))
            skipped = anchors_of(ref.run(s.i, tl, end + 1, ['%d:log' % end], dialogs=False)[end]['log'], SKIPPED, s.once)
        else:
            skipped = anchors_of(s.play(inputs, end, False)['1'], SKIPPED, s.once)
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
        played_for = None  # the anchor that run was played to reach
        fought = {}  # the anchors fights were fought on for, and how many
        lagged = {}  # the anchors some languages reached late, and the taps given them
        while True:
            k = len(resolved) - 1  # the first anchor not yet placed
            placed = [(resolved[a] + f - start[a], g, w, n) for a, f, g, w, n in anchored if a in resolved] + taps
            last = max([x[0] for x in placed] + [0])
            if k >= len(skipped):
                moved = {name: resolved[anchor_of(f)] + f - start[anchor_of(f)] +
                         sum(d for a, lf, d in s.shifts if d and a == anchor_of(f) and f > lf) for name, f in marks}
                return placed, max(resolved[k - 1] + end - start[k - 1], last + 30), moved
            frame, message = skipped[k]
            if shown is None:
                horizon = max(last, resolved[k - 1] + frame - start[k - 1]) + 1200
                logs = s.play(placed, horizon, not s.skipped)
                shown = {l: anchors_of(logs[l], SKIPPED if s.skipped else SHOWN, s.once) for l in LANGS}
                played_for = k
            if s.skipped or not message.startswith('Skip'):
                at = [s.nth(shown[l], k, skipped, message) for l in LANGS]
                if None in at and played_for != k:
                    shown = None  # the run was played for an anchor before this one: play on further
                    continue
                if None in at and any(at) and lagged.get(k, 0) < MAX_LAGGING_TAPS:
                    # Other languages got there: a longer line in this one still waits for a tap.
                    lagged[k] = lagged.get(k, 0) + 1
                    taps += s.lagging_taps(placed, at)
                    shown = None
                    continue
                if None in at and fought.get(k, 0) < MAX_FIGHTS and s.fight_on(k - 1, anchored, resolved, start, taps):
                    fought[k] = fought.get(k, 0) + 1
                    shown = None
                    continue
                if None in at:
                    s.keep_failure(placed, logs)
                    raise RuntimeError('anchor %d "%s" (frame %d) not reached in every language: %s' % (k, message, frame, at))
                resolved[k] = max(f for f, _ in at)
                if any(x[0] == k for x in anchored):
                    shown = None
                continue
            event = message.split()[1]
            opened = [s.nth(shown[l], k, skipped, 'Show ' + event) for l in LANGS]
            if None in opened and played_for != k:
                shown = None
                continue
            if None in opened and fought.get(k, 0) < MAX_FIGHTS and s.fight_on(k - 1, anchored, resolved, start, taps):
                fought[k] = fought.get(k, 0) + 1
                shown = None
                continue
            if None in opened:
                s.keep_failure(placed, logs)
                raise RuntimeError('line %d of %s (frame %d) not shown in every language: %s' % (k, event, frame, opened))
            first = max(f for f, _ in opened) + s.gap
            burst = [(first + j * s.beat, '', TAP, None) for j in range(60)]
            logs = s.play(placed + burst, first + 60 * s.beat + 2, True)
            read = [s.nth(anchors_of(logs[l], SHOWN, s.once), k, skipped, 'Read ' + event) for l in LANGS]
            if None in read:
                s.keep_failure(placed + burst, logs)
                raise RuntimeError('line %d of %s (frame %d) still open after %d taps: %s' % (k, event, frame, len(burst), read))
            closed = max(f for f, _ in read)
            resolved[k] = closed
            print('  %s line %d: shown at %s, read at %s' % (event, k, [f for f, _ in opened], [f for f, _ in read]), flush=True)
            closed = s.follow(k, closed, burst, anchors_of_all(logs, s.once), skipped, anchored, resolved)
            taps += [t for t in burst if t[0] <= closed]
            shown = None

    def lagging_taps(s, placed, at):
        """One more tap on the box, a beat after the last tap, for each language that did not reach
        the anchor the others reached (at: each language's frame of it, or None)."""
        reached = max(f for f, _ in filter(None, at))
        out = []
        for l, a in zip(LANGS, at):
            if a is None:
                last = max([f for f, g, w, _ in placed if w == TAP and g in ('', l) and f <= reached] + [0])
                out.append((last + s.beat, l, TAP, None))
                print('  language %s lags behind at frame %d: a tap at %d' % (l, reached, last + s.beat), flush=True)
        return out

    def fight_on(s, a, anchored, resolved, start, taps):
        """A fight the chain's blows no longer win with its lines shown (the foes stand otherwise):
        after the last blow of the inputs anchored to anchor `a`, fought on by drive.py's
        fight_all until no foe stands, and the inputs of `a` after it moved by as long. False
        when those inputs are no fight or it is already won."""
        at = lambda x: resolved[x[0]] + x[1] - start[x[0]]
        group = [x for x in anchored if x[0] == a]
        blows = [at(x) for x in group if x[3] == 'key J']
        if len(blows) < 8:
            print('  anchor %d holds %d blows: no fight to go on with' % (a, len(blows)), flush=True)
            return False
        placed = [(at(x), x[2], x[3], x[4]) for x in anchored if x[0] in resolved] + taps
        last, last_original = s.first_fight_lost(group, at, placed)
        if last is None:
            last, last_original = max(blows), max(s.original[x[4]] for x in group if x[3] == 'key J')
        s.shifts.append((a, last_original, None))
        after = [j for j, x in enumerate(anchored) if x[0] == a and at(x) > last]
        before = [(at(x), x[2], x[3], x[4]) for j, x in enumerate(anchored)
                  if x[0] in resolved and j not in after] + taps
        conv = s
        back = s.stood(min((anchored[j] for j in after), key=at, default=None))

        class Fighter(D.Drive):
            def __init__(f, lang):
                TL.__init__(f)
                f.marks, f.heal, f.heal_key, f.lang = {}, True, '1', lang

            def probe(f, frame, parts=D.FIELD):
                lines = before + [(g, '', w, None) for g, w in f.out if g is not None]
                tl = ''.join('%d %s\n' % (x[0], x[2]) for x in sorted(lines, key=lambda x: x[0]) if x[1] in ('', f.lang))
                return conv.runners[f.lang].run(conv.i, tl, frame + 1, ['%d:%s' % (frame, parts)], dialogs=not conv.skipped)[frame]

        # Each language fights its own way (the foes need not fall alike in each), and what follows
        # waits for the slowest.
        ends, won = [], []
        for lang in LANGS:
            f = Fighter(lang)
            # Foes may still come (a boss's guards): looked for a while after the last blow.
            standing = next((g for g in range(last + 30, last + 631, 150) if f.alive(f.probe(g))), None)
            if standing is None:
                continue
            f.frame = standing
            print('  the fight after anchor %d goes on from frame %d in language %s' % (a, f.frame, lang), flush=True)
            try:
                f.fight_all(conv.block, log=False, prefer=conv.prefer, limit=conv.fight_limit)
            except RuntimeError as e:
                print('  ' + str(e), flush=True)
                return False
            if back:
                s.walk_back(f, back)
            ends.append(f.frame)
            won += [(g, lang, w, None) for g, w in f.out if g is not None]
        if not ends:
            print('  no foe stands after the last blow of anchor %d (frame %d)' % (a, last), flush=True)
            return False
        delta = max(ends) - last
        s.shifts[-1] = s.shifts[-1][:2] + (delta,)
        taps += won
        for j in after:
            x = anchored[j]
            anchored[j] = (x[0], x[1] + delta, x[2], x[3], x[4])
        print('  won by frame %d: the inputs after it moved by %+d' % (max(ends), delta), flush=True)
        return True

    def stood(s, x):
        """Where the hero stood, with the lines skipped, as input `x` came: the chain goes on
        from there after a fight fought on."""
        if x is None:
            return None
        o = s.original[x[4]]
        tl = ''.join('%d %s\n' % (y[0], y[2]) for y in s.inputs if y[1] in ('', '1') and y[0] < o)
        p = s.runners['1'].run(s.i, tl, o + 1, ['%d:%s' % (o, D.FIELD)], dialogs=False)[o]['scene'].get('field', {}).get('player')
        return (p['x'], p['y']) if p else None

    @staticmethod
    def walk_back(f, to, step=4.8):
        """The fighter walks to `to`, across and then up or down, as fight_all walks."""
        for _ in range(3):  # a step's length is a guess: looked at again, and mended
            p = f.probe(f.frame)['scene']['field']['player']
            dx, dy = to[0] - p['x'], to[1] - p['y']
            if abs(dx) <= 10 and abs(dy) <= 10:
                break
            if abs(dx) > 10:
                f.keys('Right' if dx > 0 else 'Left', max(2, int(abs(dx) / step)))
            if abs(dy) > 10:
                f.keys('Down' if dy > 0 else 'Up', max(2, int(abs(dy) / step)))
            f.frame += 10

    def first_fight_lost(s, group, at, placed):
        """Of the fights among the inputs `group` of one anchor (runs of blows), the first after
        which a foe stands in some language with the lines shown but none with them skipped:
        the frame of its last blow in the shown run and in the skipped one. (None, None) when
        every fight but the last goes as it went."""
        blows = sorted(((at(x), s.original[x[4]]) for x in group if x[3] == 'key J'))
        fights = [[blows[0]]]
        for b in blows[1:]:
            if b[0] - fights[-1][-1][0] > FIGHT_PAUSE:
                fights.append([b])
            else:
                fights[-1].append(b)
        ends = [f[-1] for f in fights[:-1] if len(f) >= 4 and f[-1][1] not in s.fought_after]
        if not ends:
            return None, None
        later = 150
        skipped = s.runners['1'].run(s.i, ''.join('%d %s\n' % (x[0], x[2]) for x in s.inputs if x[1] in ('', '1')),
                                     max(o for _, o in ends) + later + 1, ['%d:%s' % (o + later, D.FIELD) for _, o in ends],
                                     dialogs=False)

        def shown(l):
            tl = ''.join('%d %s\n' % (x[0], x[2]) for x in sorted(placed, key=lambda x: x[0]) if x[1] in ('', l))
            return s.runners[l].run(s.i, tl, max(f for f, _ in ends) + later + 1,
                                    ['%d:%s' % (f + later, D.FIELD) for f, _ in ends], dialogs=not s.skipped)
        with ThreadPoolExecutor(len(LANGS)) as pool:
            runs = list(pool.map(shown, LANGS))
        for f, o in ends:
            if o in s.fought_after or D.Drive.alive(skipped[o + later]):
                continue
            if any(D.Drive.alive(r[f + later]) for r in runs):
                print('  the fight ending at frame %d (%d with the lines skipped) left a foe standing' % (f, o), flush=True)
                s.fought_after.add(o)
                return f, o
        return None, None

    def follow(s, k, closed, burst, shown, skipped, anchored, resolved):
        """The lines after line k that the same burst of taps read, taken from its run: each one
        opened as the one before it closed, with no input of the chain between them, at the same
        frames in every language, so no tap of the burst fell on the field. The frame the last
        one taken closed."""
        j = k + 1
        while j < len(skipped) and skipped[j][1].startswith('Skip') and not any(x[0] == j - 1 for x in anchored):
            event = skipped[j][1].split()[1]
            opened = [s.nth(shown[l], j, skipped, 'Show ' + event) for l in LANGS]
            read = [s.nth(shown[l], j, skipped, 'Read ' + event) for l in LANGS]
            if None in opened or None in read or len({f for f, _ in opened}) > 1 or len({f for f, _ in read}) > 1:
                break
            if any(closed < t[0] < opened[0][0] for t in burst):
                break
            closed = resolved[j] = read[0][0]
            print('  %s line %d: shown at %d, read at %d (same taps)' % (event, j, opened[0][0], closed), flush=True)
            j += 1
        return closed

    def position(s, shown, k, skipped):
        """Where in the shown run's anchors the k-th skipped anchor's turn comes: the count of
        shown anchors standing for the anchors before it (a skipped line stands for its Show and Read)."""
        n = 0
        for f, m in skipped[:k]:
            n += 2 if m.startswith('Skip') and not s.skipped else 1
        return n

    def nth(s, shown, k, skipped, message):
        at = s.position(shown, k, skipped)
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
    for mark, expr in re.findall(r'\{"(\w+)", ([^,]+), ', entry):
        out.append((mark, eval(expr, {}, consts)))
    return out


def write_chain(path, name, lines, end, chain, marks, shown=True):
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
    out = ['chain ' + name] + (['dialogs shown'] if shown else []) + ['mark %s %d' % m for m in sorted(marks.items())]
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
    ap.add_argument('--reference', metavar='BIN', help='the build the chain was timed for: its run with the lines skipped is followed')
    ap.add_argument('--skipped', action='store_true', help='the lines stay skipped (with --reference: the chain mended for this build)')
    ap.add_argument('--prefer', metavar='KIND', help='a fight fought on goes for this kind of foe first while it stands '
                    '(what must fall before the boss can be hurt: the ayn\'s great arrow)')
    ap.add_argument('--fight-limit', type=int, default=6000, help='the frames a fight fought on may take')
    ap.add_argument('--mark', action='append', default=[], metavar='NAME=FRAME',
                    help="a frame a check of the chain reads (StoryPlaythrough::chainChecks), moved with the chain")
    ap.add_argument('--once', action='store_true',
                    help="an event's later starts (its room cleared again: nothing plays) are no anchors, so the walk on after a fight keeps to the fight")
    ap.add_argument('--fight-block', type=int, default=300, metavar='FRAMES',
                    help='frames of blows between two looks when a fight is fought on (shorter: it stops sooner after the last foe falls)')
    a = ap.parse_args()
    conv = Converter(a.chain, a.beat, a.gap, a.work, a.reference, a.skipped, a.prefer, a.fight_limit, a.once, a.fight_block)
    if conv.chain['dialogs'] and not a.skipped:
        sys.exit('%s is played with its lines shown already' % a.chain)
    marks = [(m.split('=')[0], int(m.split('=')[1])) for m in a.mark] or table_marks(a.chain)
    print('marks moved with the chain:', marks)
    lines, end, moved = conv.convert(marks)
    path = conv.runners['1'].file
    if a.dry:
        path = os.path.join(a.work, 'Playthrough.txt')
        open(path, 'w', encoding='utf-8').write(open(conv.runners['1'].file, encoding='utf-8').read())
    write_chain(path, a.chain, lines, end, conv.chain, moved, not a.skipped)
    print('%s: %d lines, ends at %d (was %d); written to %s' % (a.chain, len(lines), end, conv.chain['end'], path))


if __name__ == '__main__':
    main()
