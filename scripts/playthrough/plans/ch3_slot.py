#!/usr/bin/env python3
"""Chapter 3's start slot for drafting its chains before the playthrough reaches it.

    scripts/playthrough/chains.py 1                      # the playthrough played and kept
    scripts/playthrough/plans/ch3_slot.py 1              # this slot, kept as the draft's chain 0
    python3 scripts/playthrough/plans/ch3_hadjara_again.py   # then the chain plans, in order

It takes the slot the playthrough's last chain saved (as chains.py keeps it) and moves
only the story forward to chapter 3's opening: every story event of chapter 2 and
Hadjara started (StoryOrder.cpp's table), the main quests before the siege finished,
the djinn chapter 2 hands out (siraj, zima), the places it opens, the time of day,
and the hero on the world map at Hadjara. The hero is the playthrough's, grown as a
player would have him after Hadjara (the assumptions below, each an option). The game
itself then loads the edited slot and saves it on the world map, so the slot is one
the game wrote; it is kept in the draft's cache as the chain "Chapter3-Start" of
scripts/playthrough/plans/ch3.txt, from which the plans' chains start.

The story playthrough's own checks (tests/e2e/ShammasChains.cpp) can be tried on the draft
before it is appended, in a worktree and never committed: append ch3.txt to
tests/e2e/Playthrough.txt with a `keep` line after Chapter3-Start's `end`, copy each
language's build/playthrough/cache/LANG/00-Chapter3-Start/docs/{saveSlot1,appSave} into
tests/e2e/story-slots/Chapter3-Start/LANGUAGE/, give "Chapter3-Start" an entry with empty
checks in StoryPlaythrough::chainChecks, build and run `e2e_tests --gtest_filter='*_Hadjara_Again'`.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..'))
from chains import Runner, EULA_VERSION  # noqa: E402

BASE = os.environ.get('CH3_DRAFT') or os.path.join(HERE, 'ch3.txt')  # another draft file for a second hero

# What a player's hero has after Hadjara (assumed, see the report of the chapter-3 drafts):
# the playthrough's hero at Dark-Cave (level 29, the damascus blade, iron boots, the stone
# ring, no armour: Hadjara's cheapest costs 22000) grown by a level through Hadjara's last
# fights, the level's three points on strength and vitality alike, and the potions a player
# buys in Hadjara's market before the siege (red-pot4 at 53 each).
HERO = dict(level=30, weapon=None, armor=None, gold=5000, bag={'red-pot4': 20})


def story_events(root):
    """Chapter 2's and Hadjara's story events: the table's entries from Chapter2-Start to
    Circus-End and from Hadjara-Start to Hadjara-End, and the two scenes it leaves out."""
    src = open(os.path.join(root, 'src/Script/Game/Events/StoryOrder.cpp'), encoding='utf-8').read()
    order = [a for a, _ in re.findall(r'\{"([^"]+)", "([^"]+)"\}', src)]
    out = []
    for first, last in (('Hadjara-Start', 'Hadjara-End'), ('Chapter2-Start', 'Circus-End')):
        out += order[order.index(first):order.index(last) + 1]
    return out + ['Rebel-Join', 'Temple-Closeup']


def world_places(root):
    src = open(os.path.join(root, 'src/Script/Game/Fields/PlaceManager.cpp'), encoding='utf-8').read()
    block = src[src.index('ALL_PLACE()'):]
    return re.findall(r'"([^"]+)"', block[block.index('{'):block.index('};')])


def finish_main_quests(slot, root):
    """The main quests before the siege finished; returns the world-map places their tasks
    named, which the game opened while each was under way."""
    rows = json.load(open(os.path.join(root, 'data/Text/Quests.json'), encoding='utf-8'))
    main = [k for k, v in rows.items() if isinstance(v, dict) and v.get('isMainQuest') and k != 'shammas']
    places = world_places(root)
    q = slot['QuestManager']
    opened = set()
    for name in main:
        for state in ('locked', 'available', 'active'):
            if name in q.get(state, {}):
                quest = q[state].pop(name)
                quest['status'] = 'finished'
                quest['currentTaskIndex'] = len(quest.get('tasks') or [])
                q.setdefault('finished', {})[name] = quest
                row = json.dumps(rows[name])
                opened |= {p for p in places if '"%s"' % p in row}
    return opened


def grow_hero(slot, root, hero):
    p = slot['Player']
    table = json.load(open(os.path.join(root, 'data/Image/Player/stats.json'), encoding='utf-8'))['expTable']
    points = 3 * (hero['level'] - p['level']) + p.get('statPoint', 0)
    p['level'], p['exp'], p['statPoint'] = hero['level'], float(table[hero['level'] - 1]), 0
    p['str'] += points - points // 2
    p['vit'] += points // 2
    for part in ('weapon', 'armor'):
        if hero[part]:
            p['equipments'][part] = {'name': hero[part], 'time': 0, 'num': 1}
    for d in ('siraj', 'zima'):
        if d not in p['djinns']:
            p['djinns'].append(d)
    bag = slot['ItemManager']
    bag['gold'] = hero['gold']
    items = bag['items']
    for name, n in hero['bag'].items():
        have = next((i for i in items if i.get('name') == name and not i.get('deleted')), None)
        if have:
            have['num'] = float(have['num'] + n)
            continue
        free = next((i for i in items if i.get('deleted')), None)
        rec = {'name': name, 'num': float(n), 'time': 0.0, 'deleted': False}
        if free is not None:
            items[items.index(free)] = rec
        else:
            items.append(rec)
    # The strongest potion on the ring's first quick slot, as the driver heals from it.
    p['quicks'] = {'1': {'name': 'red-pot4', 'num': 1, 'isSkill': False, 'time': 0}}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('lang', choices=['0', '1', '2'])
    ap.add_argument('--root')
    ap.add_argument('--bin')
    ap.add_argument('--cache')
    ap.add_argument('--level', type=int, default=HERO['level'])
    ap.add_argument('--weapon', default=HERO['weapon'])
    ap.add_argument('--armor', default=HERO['armor'])
    ap.add_argument('--gold', type=int, default=HERO['gold'])
    a = ap.parse_args()
    hero = dict(HERO, level=a.level, weapon=a.weapon, armor=a.armor, gold=a.gold)

    real = Runner(a.lang, a.root, None, a.bin, a.cache)
    last = len(real.chains) - 1
    if not real.is_kept(last):
        sys.exit('the playthrough is not kept: run scripts/playthrough/chains.py %s first' % a.lang)
    src = os.path.join(real.kept(last), 'docs')
    slot = json.load(open(os.path.join(src, 'saveSlot%d' % real.chains[last]['slot']), encoding='utf-8'))

    started = slot['EventManager']['startedEvent']
    for e in story_events(real.root):
        started[e] = True
    opened = finish_main_quests(slot, real.root)
    places = slot['PlaceManager']
    # Those the quests named, and those chapter 2's scenes open (Living-Desert-Start, Hadjara-Task, Hadjara-End).
    for place in sorted(opened | {'DungeonSandman', 'hadjara', 'frozen-tunnel'}):
        places['openedPlaces'][place] = True
    places['currentActive'] = 'hadjara'
    slot['lastPeriod'] = 'noon'
    grow_hero(slot, real.root, hero)

    # The draft's chain 0 stands for the playthrough up to here; the game loads the
    # edited slot from Continue and saves it on the world map at Hadjara.
    draft = Runner(a.lang, a.root, BASE, a.bin, a.cache, os.environ.get('PLAYTHROUGH_WORK'))
    assert draft.chains[0]['name'] == 'Chapter3-Start'
    work = os.path.join(draft.work, 'docs')
    shutil.rmtree(draft.work, ignore_errors=True)
    os.makedirs(work)
    for f in ('appSave', 'EulaVersion.txt'):
        shutil.copy(os.path.join(src, f), work)
    open(os.path.join(work, 'saveSlot1'), 'w', encoding='utf-8').write(json.dumps(slot))
    timeline = ('60 tap 448 220\n140 tap 244 160\n160 tap 329 182\n'
                '450 event changeMap {"target": "Dulshara", "type": "Places", "lastScene": "hadjara"}\n'
                '750 event saveAll {"slot": 1}\n')
    tl = os.path.join(draft.work, 'in.txt')
    open(tl, 'w').write(timeline)
    out = os.path.join(draft.work, 'made.json')
    r = subprocess.run([draft.binary, '--documents', work, '--headless', '--frames', '800', '--set', 'isSplashScreen=false',
                        '--set', 'gameMode=menu', '--set', 'lang=' + a.lang, '--input', tl, '--dump',
                        '790:%s:scene.isGameLoaded,scene.field.current,scene.HUD.PlaceHUD.panel,scene.field.player,log' % out],
                       capture_output=True, text=True)
    if r.returncode:
        sys.exit('mirage exited %d: %s' % (r.returncode, r.stderr[-2000:]))
    d = json.load(open(out))
    bad = [l['message'] for l in d['log'] if l['level'] == 'ERROR' or 'ahead of the story' in l['message']]
    if d['scene'].get('isGameLoaded') is not True or bad:
        sys.exit('the slot did not load cleanly: %s' % bad)
    print('Chapter3-Start: on', d['scene']['field']['current'], 'at', d['scene']['HUD']['PlaceHUD']['panel'].get('place'),
          'level', d['scene']['field']['player'].get('level'))
    draft.keep(0)


if __name__ == '__main__':
    main()
