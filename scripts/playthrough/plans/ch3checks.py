#!/usr/bin/env python3
"""The checks of chapter 3's draft chains at their ends, as the story playthrough will run them
(StoryPlaythrough::chainChecks): the event log in turn, the quests, the djinn, the place, the
next step. Each plan runs its chain's check when it keeps the chain; run alone, this plays
every chain of the draft again from its kept slot and checks it:

    python3 scripts/playthrough/plans/ch3checks.py
"""
import json
import os

from ch3draft import BASE, PARTS, WORK, Runner, check, played_in_turn

SIEGE = (['Shammas-Invasion-Recurrent'] + ['Shammas-Invasion-%d-Recurrent' % n for n in range(1, 8)] +
         ['Shammas-Invasion-Zima-Recurrent', 'Shammas-Invasion-8-Recurrent', 'Shammas-Invasion-9-Recurrent',
          'Shammas-Invasion-10-Recurrent', 'After-Battle-Recurrent'])


def djinns(d):
    return d['scene']['field']['player'].get('djinn', {}).get('djinns', [])


def hadjara_again(d):
    played_in_turn(d, ['Hadjara-Again'])
    s = d['scene']
    check('in the quarter at night', s['field']['current'] == 'hadjara-residential' and s['DayTime']['lastPeriod'] == 'night')
    check('the siege taken on', list(s['QuestManager']['active']) == ['shammas'])
    check('its first task on the panel', s['HUD']['RecentTask']['taskName'] == 'shammas1' and s['HUD']['RecentTask']['visible'])


def siege(d):
    played_in_turn(d, SIEGE)
    s = d['scene']
    check('in the park by day', s['field']['current'] == 'palace-park-noon' and s['DayTime']['lastPeriod'] == 'noon')
    check('no quest left under way', not s['QuestManager']['active'])
    check('the hero before the palace door', abs(s['field']['player']['x'] - 2400) < 1 and abs(s['field']['player']['y'] - 595) < 1)


def ending(d, docs):
    played_in_turn(d, ['Ending-Credit-Recurrent'])
    check('back in the park from the loaded slot', d['scene']['field']['current'] == 'palace-park-noon')
    app = json.load(open(os.path.join(docs, 'appSave'), encoding='utf-8'))
    check('the game marked finished in the app-wide save', app['EulaManager'].get('finishedGame') is True)


def the_throne(d):
    played_in_turn(d, ['The-Throne'])
    check('on the world map', d['scene']['field']['current'] == 'Dulshara')
    check('at Hamid\'s Fort', d['scene']['HUD']['PlaceHUD']['panel'].get('place') == 'DungeonHamid')
    check('zelen joined', 'zelen' in djinns(d))


def outside_the_palace(d):
    played_in_turn(d, ['After-Credits', 'Outside-the-Palace'])
    check('on the world map at Hamid\'s Fort', d['scene']['field']['current'] == 'Dulshara' and
          d['scene']['HUD']['PlaceHUD']['panel'].get('place') == 'DungeonHamid')
    check('zelen and ziv the hero\'s', {'zelen', 'ziv'} <= set(djinns(d)))


CHECKS = {'Hadjara-Again': hadjara_again, 'Siege': siege, 'Ending': ending, 'The-Throne': the_throne,
          'Outside-The-Palace': outside_the_palace}


def check_chain(r, i, d):
    name = r.chains[i]['name']
    if name == 'Ending':
        ending(d, os.path.join(r.work, 'docs'))
    elif name in CHECKS:
        CHECKS[name](d)


def main():
    r = Runner('1', file=BASE, work=WORK)
    for i, c in enumerate(r.chains):
        if i == 0:
            continue
        d = r.play(i, ['%d:%s' % (c['end'] - 1, PARTS)])[c['end'] - 1]
        check_chain(r, i, d)
        print(c['name'], 'checked', flush=True)


if __name__ == '__main__':
    main()
