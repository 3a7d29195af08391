#!/usr/bin/env python3
"""Re-drives one chain of tests/e2e/Playthrough.txt after a change moved its scenes: the
chains before it are kept in the three languages, from the nearest story slot before it
on, and tapthrough.py plays the chain again and writes it back.

    scripts/playthrough/redrive.py Town-Talks                  # in place, the three languages
    scripts/playthrough/redrive.py Town-Talks --dry            # a copy under build/playthrough/
    scripts/playthrough/redrive.py Gorge-And-Clue --reference OLD/mirage --skipped
    scripts/playthrough/redrive.py Town-Talks --keep-only      # the chains before kept, no more

The chain itself is its plan: its input lines, its `mark` lines and its `dialogs shown`
line (the file's header gives the form). Options after the chain's name that this script
does not know go to tapthrough.py as they stand. With --from-new-game the chains before it
are played from New Game, not from the story slot (after a change that moved a kept chain,
before its story slot is written again). At the end it names the piece to run.
"""
import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import chains as C  # noqa: E402

LANGS = ('0', '1', '2')


def kept_before(runner, i):
    """The last chain before chain i that leaves a committed story slot in the runner's language."""
    for k in range(i - 1, -1, -1):
        c = runner.chains[k]
        if c['kept'] and os.path.isdir(os.path.join(runner.root, 'tests/e2e/story-slots', c['name'], C.LANGUAGE_FOLDERS[runner.lang])):
            return k
    return None


def keep_chains_before(lang, name, from_new_game):
    """Keeps every chain before `name` in language `lang`; returns the first chain of its piece."""
    r = C.Runner(lang)
    i = r.index(name)
    slot = kept_before(r, i)
    k = None if from_new_game else slot
    if k is not None and not r.is_kept(k):
        r.seed(k)
    for j in range((k + 1) if k is not None else 0, i):
        if not r.is_kept(j):
            end = r.play(j)[r.chains[j]['end']]
            print(lang, r.chains[j]['name'], 'kept, on', end.get('scene', {}).get('field', {}).get('current'), flush=True)
    return r.chains[slot + 1 if slot is not None else 0]['name']


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('chain')
    ap.add_argument('--from-new-game', action='store_true', help='play the chains before it from New Game')
    ap.add_argument('--keep-only', action='store_true', help='keep the chains before it and stop')
    a, rest = ap.parse_known_args()
    with ThreadPoolExecutor(len(LANGS)) as pool:
        firsts = list(pool.map(lambda l: keep_chains_before(l, a.chain, a.from_new_game), LANGS))
    if not a.keep_only:
        r = subprocess.run([sys.executable, os.path.join(HERE, 'tapthrough.py'), a.chain] + rest)
        if r.returncode:
            sys.exit(r.returncode)
    piece = firsts[0].replace('-', '_')
    print("its piece: build/e2e_tests --gtest_filter='EveryLanguage/StoryPlaythroughPiece.*/*_%s'" % piece)
    print('and, if it moved what a kept chain leaves: scripts/playthrough/rewrite-slots')


if __name__ == '__main__':
    main()
