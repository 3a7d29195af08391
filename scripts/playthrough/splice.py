#!/usr/bin/env python3
"""Plays a fight of a chain again where it went otherwise (another random patrol, a fight
that ran longer): the chain's inputs before FROM stay, the fight there is fought by
drive.py's fight_all and its clear screen stepped through, and the chain's inputs from
RESUME on follow, moved by as much as the new fight took; so do its end and the frames
its checks read (written as `mark` lines).

    scripts/playthrough/splice.py 1 Town-Talks 13050 15625          # in place
    scripts/playthrough/splice.py 1 Town-Talks 13050 15625 --dry    # printed only

RESUME is the chain's first input after the old fight's clear screen; GAP is the frames
from the clear screen's last tap to it, as in the old chain (by default RESUME less the
frame of the last "tap 284 200" before it).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chains as C  # noqa: E402
from drive import Drive  # noqa: E402
import tapthrough as T  # noqa: E402


def frame_of_line(line):
    w = line.split()
    if not w or w[0].startswith('#') or w[0] in ('chain', 'dialogs', 'keep'):
        return None
    return int(w[{'loaded': 1, 'end': 1, 'mark': 2, 'lang': 2}.get(w[0], 0)])


def moved(line, delta):
    w = line.split()
    at = {'loaded': 1, 'end': 1, 'mark': 2, 'lang': 2}.get(w[0], 0)
    w[at] = str(int(w[at]) + delta)
    return ' '.join(w)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('lang', choices=['0', '1', '2'])
    ap.add_argument('chain')
    ap.add_argument('start', type=int, help='FROM: the first input of the fight played again')
    ap.add_argument('resume', type=int, help='RESUME: the first input after the old clear screen')
    ap.add_argument('--gap', type=int)
    ap.add_argument('--no-clear', action='store_true', help='the fight ends with no clear screen')
    ap.add_argument('--dry', action='store_true')
    a = ap.parse_args()
    path = os.path.join(C.ROOT, 'tests/e2e/Playthrough.txt')
    text = open(path, encoding='utf-8').read().split('\n')
    s = next(k for k, l in enumerate(text) if l == 'chain ' + a.chain)
    e = next((k for k in range(s + 1, len(text)) if text[k].startswith('chain ')), len(text))
    while text[e - 1] == '':
        e -= 1
    block = text[s:e]
    # The comments stand with the input after them: cut them where the inputs are cut.
    first_cut = next(k for k, l in enumerate(block) if frame_of_line(l) is not None and frame_of_line(l) >= a.start
                     and l.split()[0] not in ('loaded', 'mark'))
    head = [l for l in block[1:first_cut] if l.split()[0] != 'mark']
    resume_at = next(k for k, l in enumerate(block) if k >= first_cut and frame_of_line(l) is not None
                     and frame_of_line(l) >= a.resume and l.split()[0] not in ('loaded', 'mark'))
    while resume_at > 0 and block[resume_at - 1].startswith('#'):
        resume_at -= 1
    tail = block[resume_at:]
    old_taps = [frame_of_line(l) for l in block[first_cut:resume_at] if l.endswith('tap 284 200')]
    gap = a.gap if a.gap is not None else (a.resume - old_taps[-1] if old_taps else 400)

    d = Drive(a.chain, 0, lang=a.lang)
    d.out = [(None, 'chain ' + a.chain)] + [(None, l) for l in head]
    d.frame = a.start
    d.c('fought where the patrol stands, until none is left')
    d.fight_all()
    if not a.no_clear:
        d.c('the clear screen\'s steps')
        d.clear_screen()
    delta = d.frame + gap - a.resume
    marks = dict(T.table_marks(a.chain))
    marks.update(C.parse_text('\n'.join(block))[0].get('marks', {}))
    out = d.text().rstrip('\n').split('\n')
    out = [out[0]] + ['mark %s %d' % (n, f + (delta if f >= a.start else 0)) for n, f in sorted(marks.items())] + out[1:]
    out += [moved(l, delta) if frame_of_line(l) is not None and l.split()[0] != 'mark' else l for l in tail if l.split()[0] != 'mark']
    print('%s: the fight from %d ends at %d; the rest moved by %+d' % (a.chain, a.start, d.frame, delta))
    if a.dry:
        print('\n'.join(out))
        return
    text[s:e] = out
    open(path, 'w', encoding='utf-8').write('\n'.join(text))


if __name__ == '__main__':
    main()
