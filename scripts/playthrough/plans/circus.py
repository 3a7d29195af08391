"""What the circus chains' plans share (the rebels' briefing to the circus's end): where the
hero stands, the steps between town sections, the pause menu readied before a hard road,
the fight with potions in turn, and writing the chain out. A plan is run from the repository:

    python3 scripts/playthrough/plans/rebels_briefing.py FROM TO     # slot loaded, slot saved
    scripts/playthrough/edit.py replace Rebels-Briefing build/playthrough/Rebels-Briefing.txt
    scripts/playthrough/edit.py marks Rebels-Briefing build/playthrough/Rebels-Briefing.marks.json
    scripts/playthrough/chains.py 1 --upto Rebels-Briefing          # played and kept for the next plan

`--base FILE` drafts against another playthrough file (its last chain's kept saves).
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from drive import Drive  # noqa: E402

P = ('scene.type,scene.field.current,scene.field.section,scene.field.player,scene.field.enemies,scene.EventManager.running,'
     'scene.EventManager.eventLog,scene.HUD.RecentTask,scene.DayTime,scene.HUD.ClearDungeon.visible')
MENU = ('scene.HUD.PauseMenu.pages.Quest.entries,scene.HUD.PauseMenu.quickSlot,scene.HUD.PauseMenu.itemSlot,'
        'scene.field.player,scene.ItemManager.gold')
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'build', 'playthrough')


def start(name):
    ap = argparse.ArgumentParser()
    ap.add_argument('slot_from', type=int)
    ap.add_argument('slot_to', type=int)
    ap.add_argument('--base')
    ap.add_argument('--lang', default='1')
    a = ap.parse_args()
    t = Drive(name, a.slot_from, lang=a.lang, base=a.base)
    t.slot_to = a.slot_to
    return t


def log(d):
    return Drive.events(d)


def show(t, tag, d):
    running = (d['scene'].get('EventManager', {}).get('running') or {}).get('name')
    print(tag, t.frame, t.where(d), running, log(d), (d['scene'].get('DayTime') or {}).get('noonOrNight'), flush=True)


def on(m, section=None):
    """The hero standing on map m (in section), no scene running."""
    def p(d):
        f = d['scene'].get('field', {})
        return (f.get('current') == m and bool(f.get('player')) and not d['scene'].get('EventManager', {}).get('running')
                and (section is None or f.get('section') == section))
    return p


def running(name):
    return lambda d: (d['scene'].get('EventManager', {}).get('running') or {}).get('name') == name


def step(t, tag, moves, pred, act=True, limit=2500):
    """Keys walked (and the door or talk key), then frames let pass until pred holds."""
    t.frame += 50
    for k, n in moves:
        t.keys(k, n)
    if act:
        t.act()
    d = t.until(pred, 50, limit, P)
    show(t, tag, d)
    return d


def scene(t, tag, moves, name, after, limit=6000, settle=20):
    """Steps that start a story event (marked `tag` as it runs, `settle` frames after them), played
    until it has ended where `after` holds."""
    t.frame += 50
    for k, n in moves:
        t.keys(k, n)
    t.frame += settle
    d = t.probe(t.frame, P)
    show(t, tag, d)
    t.mark(tag)
    d = t.until(lambda d: after(d) and name + ' end' in log(d), 100, limit, P)
    show(t, 'after ' + tag, d)
    return d


def sleep(t, moves, period, x=2730):
    """Steps to the hall's bed, its second answer, and the night or day waited out until the hero
    stands up beside it at `period`."""
    t.c('the bed: the second answer, asleep until ' + ('dark' if period == 'night' else period))
    t.frame += 50
    for k, n in moves:
        t.keys(k, n)
    t.second_answer()
    d = t.until(lambda d: on('rebellion-HQ', '4')(d) and d['scene']['DayTime']['noonOrNight'] == period
                and d['scene']['field']['player']['x'] == x, 50, 2500, P)
    show(t, 'woken', d)
    t.frame += 100
    t.mark('woken')


def bed_to_carnival(t):
    """From beside the hall's bed out by the room behind the hall, the hall and the square to the carnival's gate."""
    step(t, 'room', [('Right', 12), ('Down', 40)], on('rebellion-HQ', '2'))
    step(t, 'hall', [('Up', 87), ('Left', 107)], on('rebellion-HQ', '1'))
    step(t, 'square', [('Left', 102), ('Down', 210)], on('new-rabab'))
    step(t, 'gate', [('Down', 81), ('Right', 350)], on('carnival'))


def travel(t, drags, tap, place):
    """The world map dragged (each drag: from, to), the place tapped, and frames let pass until the walker is there."""
    for i, (a, b) in enumerate(drags):
        t.drag(t.frame + 50 * i, a[0], a[1], b[0], b[1])
    t.frame += 50 * len(drags) + 50
    t.at(t.frame, 'tap %d %d' % tap)

    def arrived(d):
        m = (d['scene'].get('field', {}).get('worldMap') or {}).get('marker') or {}
        return m.get('lastPlace') == place and not m.get('onJourney')
    t.until(arrived, 100, 8000, 'scene.type,scene.field.current,scene.field.worldMap.marker')
    t.frame += 200


def ready(t, f, split=0.5):
    """The pause menu as a player readies the hero: each reward waiting on the quest page taken, the stat points spent."""
    t.c("the quest page: each reward waiting taken; the status page: the points spent")
    t.at(f, 'tap 33 28')
    t.at(f + 40, 'tap 400 19')
    f += 70
    d = t.probe(f, MENU)
    rows = [e for e in d['scene']['HUD']['PauseMenu']['pages']['Quest']['entries'] if e['isCompleted']]
    for _ in rows:
        t.at(f, 'tap 116 %d' % rows[0]['y'])
        t.at(f + 8, 'tap 389 262')
        t.at(f + 16, 'tap 284 182')
        f += 24
    t.at(f + 10, 'tap 18 17')
    f += 60
    p = t.probe(f, MENU)['scene']['field']['player']
    print('rewards taken', len(rows), 'level', p['level'], 'points', p['statPoint'], flush=True)
    if p['statPoint']:
        f = t.stats(f, int(p['statPoint'] * split), p['statPoint'] - int(p['statPoint'] * split)) + 40
    return f


def potions(t, f, names, first=1):
    """The item page: the named potions drawn onto quick slots first, first + 1, ... in turn, the menu closed."""
    t.c("the item page: " + ", ".join(names) + " drawn onto the ring's quick slots from slot %d" % first)
    t.at(f, 'tap 33 28')
    t.at(f + 40, 'tap 139 19')
    f += 80
    for i, name in enumerate(names):
        pm = t.probe(f, MENU)['scene']['HUD']['PauseMenu']
        slot = next((s for s in pm['itemSlot']['slots'] if s['item'] and s['item']['name'] == name), None)
        if not slot:
            print('no', name, 'in the bag', flush=True)
            continue
        q = next(s for s in pm['quickSlot']['slots'] if s['index'] == i + first)
        x, y, X, Y = int(slot['x']), int(slot['y']), int(q['x']), int(q['y'])
        t.at(f, 'touch-began %d %d' % (x, y))
        for k in range(1, 8):
            t.at(f + 3 * k, 'touch-moved %d %d' % (x + (X - x) * k // 7, y + (Y - y) * k // 7))
        t.at(f + 24, 'touch-ended %d %d' % (X, Y))
        f += 60
    t.at(f, 'tap 18 17')
    f += 40
    slots = t.probe(f, MENU)['scene']['HUD']['PauseMenu']['quickSlot']['slots']
    print('quick slots', [(s['index'], s['item'] and (s['item']['name'], s['item']['num'])) for s in slots if s['item']], flush=True)
    return f


def goto(t, x, y, tol=4, tries=5, step=4.8):
    """Walks the hero to (x, y), a leg along each axis at a time, probing where he got to."""
    for _ in range(tries):
        p = t.probe(t.frame, P)['scene']['field']['player']
        dx, dy = x - p['x'], y - p['y']
        if abs(dx) <= tol and abs(dy) <= tol:
            return
        if abs(dx) > tol:
            t.keys('Right' if dx > 0 else 'Left', max(1, round(abs(dx) / step)))
        if abs(dy) > tol:
            t.keys('Down' if dy > 0 else 'Up', max(1, round(abs(dy) / step)))
        t.frame += 4


def brawl(t, block=300, limit=12000, heal=0.55, step=4.8, cooldown=620):
    """Fights until no foe stands, walking to the nearest one out of reach; below `heal` of his life the
    hero drinks from the first quick slot that holds a potion and has not been used for `cooldown` frames."""
    start, last = t.frame, {}
    while t.frame - start < limit:
        t.fight(block)
        d = t.probe(t.frame, P + ',scene.HUD.PauseMenu.quickSlot')
        a = Drive.alive(d)
        p = d['scene']['field']['player']
        print('  ', t.frame, int(p['x']), int(p['y']), int(p['hp']), [(e['kind'], int(e['hp'])) for e in a][:4], flush=True)
        if not a:
            return d
        if p['hp'] <= 0:
            raise RuntimeError('the hero fell at %d' % t.frame)
        if p['hp'] < heal * p['fullHp']:
            for s in d['scene']['HUD']['PauseMenu']['quickSlot']['slots']:
                k = str(s['index'])
                if s['item'] and s['item'].get('num', 0) > 0 and t.frame - last.get(k, -10 ** 9) > cooldown:
                    t.at(t.frame, 'key ' + k)
                    last[k] = t.frame
                    t.frame += 20
                    print('   drank', s['item']['name'], 'from slot', k, flush=True)
                    break
        n = min(a, key=lambda e: math.hypot(e['x'] - p['x'], e['y'] - p['y']))
        dx, dy = n['x'] - p['x'], n['y'] - p['y']
        if math.hypot(dx, dy) > 70:
            if abs(dx) > 40:
                t.keys('Right' if dx > 0 else 'Left', max(3, int((abs(dx) - 30) / step)))
            if abs(dy) > 30:
                t.keys('Down' if dy > 0 else 'Up', max(3, int((abs(dy) - 10) / step)))
    raise RuntimeError('fight did not end by %d' % t.frame)


def finish(t, hud=True):
    """Saved in the chain's slot (the HUD's save button, or the world map's), the chain and its marks written out."""
    t.c('saved through the HUD' if hud else "saved through the world map's save")
    t.save(t.frame, t.slot_to, hud)
    t.frame += 200
    t.end(t.frame, t.slot_to)
    os.makedirs(OUT, exist_ok=True)
    t.save_chain(os.path.join(OUT, t.name + '.txt'))
    json.dump(t.marks, open(os.path.join(OUT, t.name + '.marks.json'), 'w'))
    print(t.name, 'ends at', t.frame, t.marks, flush=True)
