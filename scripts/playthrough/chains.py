#!/usr/bin/env python3
"""Plays the chains of tests/e2e/Playthrough.txt with the built mirage, one run per
chain as the story playthrough scenario does, keeping each chain's documents folder
(its saves) so that the next chain can start from it without replaying the story.

    scripts/playthrough/chains.py 1                       # every chain not yet kept
    scripts/playthrough/chains.py 1 --upto Lila-Table     # ... up to a chain
    scripts/playthrough/chains.py 1 --only Town-Talks --dump 2390:scene.field.player
    scripts/playthrough/chains.py 1 --only Town-Talks --frames 5000 --dump 4999
    scripts/playthrough/chains.py 1 --seed Golem          # a kept chain from its story slot

The first argument is the language ("0" Indonesian, "1" English, "2" Japanese).
A kept chain is played again when its own lines or those of a chain before it
change, or with --fresh; a new build of mirage is not noticed (use --fresh).
--dump FRAME[:PARTS] writes the probe at FRAME (PARTS as README "The probe") to
WORK/d-FRAME.json and prints the file's name. --frames ends the run early and
keeps nothing.

Paths: --root (the repository, by default the one holding this script), --bin
(ROOT/build/mirage), --file (ROOT/tests/e2e/Playthrough.txt), --cache
(ROOT/build/playthrough/cache), --work (ROOT/build/playthrough/work-LANG).
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
EULA_VERSION = '20260101'  # as tests/e2e/MirageRun.h stores it
LANGUAGE_FOLDERS = {'0': 'Indonesian', '1': 'English', '2': 'Japanese'}


def parse(path):
    return parse_text(open(path, encoding='utf-8').read())


def parse_text(text):
    """The chains of a playthrough text: name, timeline lines (language, line), loaded frame, end frame, slot, kept."""
    chains = []
    for line in text.split('\n'):
        if not line or line.startswith('#'):
            continue
        w = line.split()
        if w[0] == 'chain':
            chains.append(dict(name=w[1], lines=[], loaded=-1, end=0, slot=0, kept=False, dialogs=False))
            continue
        c = chains[-1]
        if w[0] == 'mark':
            c.setdefault('marks', {})[w[1]] = int(w[2])
        elif w[0] == 'dialogs':
            c['dialogs'] = True
        elif w[0] == 'loaded':
            c['loaded'] = int(w[1])
        elif w[0] == 'end':
            c['end'], c['slot'] = int(w[1]), int(w[2])
        elif w[0] == 'keep':
            c['kept'] = True
        elif w[0] == 'lang':
            c['lines'].append((w[1], ' '.join(w[2:])))
        else:
            c['lines'].append(('', line))
    return chains


class Runner:
    def __init__(self, lang='1', root=None, file=None, binary=None, cache=None, work=None):
        self.root = os.path.abspath(root or ROOT)
        self.lang = lang
        self.file = file or os.path.join(self.root, 'tests/e2e/Playthrough.txt')
        self.binary = binary or os.environ.get('MIRAGE') or os.path.join(self.root, 'build/mirage')
        self.cache = cache or os.environ.get('PLAYTHROUGH_CACHE') or os.path.join(self.root, 'build/playthrough/cache')
        self.work = work or os.path.join(self.root, 'build/playthrough', 'work-' + lang)
        self.chains = parse(self.file)

    def index(self, name):
        names = [c['name'] for c in self.chains]
        if name not in names:
            sys.exit('no chain %s in %s' % (name, self.file))
        return names.index(name)

    def timeline(self, i):
        return ''.join(l + '\n' for g, l in self.chains[i]['lines'] if g in ('', self.lang))

    def key(self, i):
        """What a kept chain was played from: its lines and those of every chain before it."""
        h = hashlib.sha1()
        for j in range(i + 1):
            h.update(self.timeline(j).encode())
            h.update(str(self.chains[j]['end']).encode())
        return h.hexdigest()

    def kept(self, i):
        return os.path.join(self.cache, self.lang, '%02d-%s' % (i, self.chains[i]['name']))

    def is_kept(self, i):
        try:
            return open(os.path.join(self.kept(i), 'key')).read() == self.key(i)
        except OSError:
            return False

    def run(self, i, timeline, frames, dumps=(), dialogs=None):
        """Runs chain i's timeline (text) from the documents the chain before it left; returns the probes by frame.
        The chain's lines are skipped unless it is played with its dialogs shown (its `dialogs shown` line, or `dialogs`)."""
        if i > 0 and not self.is_kept(i - 1):
            sys.exit('chain %s is not kept (or changed): play it first' % self.chains[i - 1]['name'])
        shutil.rmtree(self.work, ignore_errors=True)
        docs = os.path.join(self.work, 'docs')
        if i == 0:
            os.makedirs(docs)
            open(os.path.join(docs, 'EulaVersion.txt'), 'w').write(EULA_VERSION)
            open(os.path.join(docs, 'appSave'), 'w').write('{"EulaManager": {"Agree": true}}')
        else:
            shutil.copytree(os.path.join(self.kept(i - 1), 'docs'), docs)
        tl = os.path.join(self.work, 'in.txt')
        open(tl, 'w', encoding='utf-8').write(timeline)
        args = [self.binary, '--documents', docs, '--headless', '--frames', str(frames), '--set', 'isSplashScreen=false',
                '--set', 'gameMode=menu', '--set', 'lang=' + self.lang, '--input', tl]
        if not (self.chains[i]['dialogs'] if dialogs is None else dialogs):
            args += ['--set', 'skipDialogs=true']
        outs = {}
        for d in dumps:
            f, _, parts = str(d).partition(':')
            outs[int(f)] = os.path.join(self.work, 'd-%s.json' % f)
            args += ['--dump', '%s:%s' % (f, outs[int(f)]) + (':' + parts if parts else '')]
        r = subprocess.run(args, capture_output=True, text=True)
        if r.returncode:
            raise RuntimeError('mirage exited %d: %s' % (r.returncode, r.stderr[-2000:]))
        return {f: json.load(open(p, encoding='utf-8')) for f, p in outs.items()}

    def seed(self, i):
        """Keeps chain i from its committed story slot (a kept chain) in place of playing the story up to it."""
        c = self.chains[i]
        folder = os.path.join(self.root, 'tests/e2e/story-slots', c['name'], LANGUAGE_FOLDERS[self.lang])
        if not c['kept'] or not os.path.isdir(folder):
            sys.exit('chain %s has no story slot in language %s' % (c['name'], self.lang))
        dest = self.kept(i)
        shutil.rmtree(dest, ignore_errors=True)
        shutil.copytree(folder, os.path.join(dest, 'docs'))
        open(os.path.join(dest, 'docs', 'EulaVersion.txt'), 'w').write(EULA_VERSION)
        open(os.path.join(dest, 'key'), 'w').write(self.key(i))

    def keep(self, i):
        dest = self.kept(i)
        shutil.rmtree(dest, ignore_errors=True)
        shutil.copytree(os.path.join(self.work, 'docs'), os.path.join(dest, 'docs'))
        open(os.path.join(dest, 'key'), 'w').write(self.key(i))

    def play(self, i, dumps=()):
        """Plays chain i to its end and keeps its documents."""
        c = self.chains[i]
        probes = self.run(i, self.timeline(i), c['end'] + 1, list(dumps) + ['%d:scene.isGameLoaded,scene.field.current' % c['end']])
        self.keep(i)
        return probes

    def play_all(self, upto=None):
        for i, c in enumerate(self.chains):
            if not self.is_kept(i):
                end = self.play(i)[c['end']]
                print(c['name'], end.get('scene', {}).get('field', {}).get('current'), flush=True)
            if c['name'] == upto:
                break


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('lang', choices=['0', '1', '2'])
    ap.add_argument('--only')
    ap.add_argument('--upto')
    ap.add_argument('--fresh', action='store_true', help='forget the kept chains of the language first')
    ap.add_argument('--seed', metavar='CHAIN', help='keep a kept chain from its committed story slot, without playing up to it')
    ap.add_argument('--dump', action='append', default=[])
    ap.add_argument('--frames', type=int)
    ap.add_argument('--root')
    ap.add_argument('--file')
    ap.add_argument('--bin')
    ap.add_argument('--cache')
    ap.add_argument('--work')
    a = ap.parse_args()
    r = Runner(a.lang, a.root, a.file, a.bin, a.cache, a.work)
    if a.fresh:
        shutil.rmtree(os.path.join(r.cache, a.lang), ignore_errors=True)
    if a.seed:
        r.seed(r.index(a.seed))
        return
    if not a.only:
        r.play_all(a.upto)
        return
    i = r.index(a.only)
    if a.frames:
        r.run(i, r.timeline(i), a.frames, a.dump)
    else:
        r.play(i, a.dump)
    for d in a.dump:
        print(os.path.join(r.work, 'd-%s.json' % d.partition(':')[0]))


if __name__ == '__main__':
    main()
