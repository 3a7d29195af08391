#!/usr/bin/env python3
"""Puts a chain written by a plan (drive.py) into the repository.

    scripts/playthrough/edit.py replace NAME CHAIN.txt   # in place of chain NAME, or appended
    scripts/playthrough/edit.py marks NAME MARKS.json    # the frames of NAME's named dumps

`marks` sets, in the chain's entry of StoryPlaythrough::chainChecks
(tests/e2e/TutorialScenario.cpp), the frame of each named dump the JSON
({"name": frame}) gives. --root is the repository (by default the one holding
this script).
"""
import argparse
import json
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


def replace(path, name, new):
    new = new.rstrip('\n')
    lines = open(path, encoding='utf-8').read().split('\n')
    out, i, done = [], 0, False
    while i < len(lines):
        if lines[i] == 'chain ' + name:
            j = i + 1
            while j < len(lines) and not lines[j].startswith('chain '):
                j += 1
            out += [new, '']
            i, done = j, True
            continue
        out.append(lines[i])
        i += 1
    text = '\n'.join(out).rstrip('\n') + '\n'
    if not done:
        text += '\n' + new + '\n'
    open(path, 'w', encoding='utf-8').write(text)


def marks(path, name, frames):
    s = open(path, encoding='utf-8').read()
    i = s.index('{"%s",' % name)
    j = s.index('&StoryPlaythrough::', i)
    block = s[i:j]
    for k, v in frames.items():
        block, n = re.subn(r'\{"%s", \d+,' % re.escape(k), '{"%s", %d,' % (k, v), block)
        if not n:
            print('no dump named', k, 'in', name)
    open(path, 'w', encoding='utf-8').write(s[:i] + block + s[j:])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('what', choices=['replace', 'marks'])
    ap.add_argument('name')
    ap.add_argument('file')
    ap.add_argument('--root', default=ROOT)
    a = ap.parse_args()
    if a.what == 'replace':
        replace(os.path.join(a.root, 'tests/e2e/Playthrough.txt'), a.name, open(a.file, encoding='utf-8').read())
    else:
        marks(os.path.join(a.root, 'tests/e2e/TutorialScenario.cpp'), a.name, json.load(open(a.file)))


if __name__ == '__main__':
    main()
