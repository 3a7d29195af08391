#!/usr/bin/env python3
"""The Hadjara chains of the story playthrough as closed-loop plans, from the circus's end to the
cardinal's fall, each ending where a player saves (the HUD's save, or the world map's).

    scripts/playthrough/plans/hadjara/plan.py [--lang 1] [--from Inventor] [--upto Capture-And-Cardinal]

Each plan walks, fights and taps as a player does, probing the game between its steps (drive.py):
it takes the rewards waiting on the quest page and spends the points they bring where a player
would. Its chain is written into build/playthrough/hadjara.txt after the chains before it (at
first the repository's playthrough, up to the first plan played) and played once more to keep its
documents for the next plan; the chains' lines can then be appended to tests/e2e/Playthrough.txt
as they stand. All nine are in the playthrough. Each plan prints what the hero has at its end
(level, blade, gold, quests) and the frames it marked for its checks, as entries of the table
`StoryPlaythrough::chainChecks`.
"""
import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..'))
from chains import Runner, parse_text  # noqa: E402
from drive import Drive  # noqa: E402

EVENTS = 'scene.field.current,scene.field.section,scene.field.player,scene.EventManager'


class HDrive(Drive):
    def __init__(s, *args, **kw):
        super().__init__(*args, **kw)
        s.heal_key = '3'  # the circus left the hero's red potions on the ring's third quick slot

    def walk(s, f, *legs, act=True):
        """From frame f (or on from the current one, when f is negative: that many frames later),
        each (key, frames) leg held in turn, then the action key: a door, a spot to talk at."""
        s.frame = f if f >= 0 else s.frame - f
        for key, n in legs:
            s.keys(key, n)
        if act:
            s.frame += 3
            s.act()

    def door_at(s, key, n=12):
        """A step of n frames onto a door, stepped off and on again while it is not yet offered (its
        room's last foe still falling when he first stood on it), then the action key held."""
        back = {'Left': 'Right', 'Right': 'Left', 'Up': 'Down', 'Down': 'Up'}[key]
        s.keys(key, n)
        for _ in range(3):
            if s.probe(s.frame + 2, 'scene.field.player')['scene']['field']['player']['actionSensors']:
                break
            s.frame += 60
            s.keys(back, 6)
            s.keys(key, 8)
        s.door()

    def goto(s, x, y, tol=6, step=5.0, tries=6, first='x'):
        """Walks to (x, y) by keys (5 units a frame), probing after each leg."""
        for _ in range(tries):
            d = s.probe(s.frame, 'scene.field.current,scene.field.section,scene.field.player')
            p = d['scene']['field']['player']
            dx, dy = x - p['x'], y - p['y']
            if abs(dx) <= tol and abs(dy) <= tol:
                return d
            for axis, v in ([('x', dx), ('y', dy)] if first == 'x' else [('y', dy), ('x', dx)]):
                n = int(round(abs(v) / step))
                if n:
                    s.keys(('Right' if v > 0 else 'Left') if axis == 'x' else ('Down' if v > 0 else 'Up'), n)
                    s.frame += 4
        print('   goto (%d, %d) ended at' % (x, y), s.where(d), flush=True)
        return d

    def until_end(s, event, step=200, limit=9000):
        """The frame by which the event's end is in the log: found in coarse steps, narrowed to 25 frames."""
        ended = lambda d: any(e['event'] == event and e['phase'] == 'end' for e in d['scene'].get('EventManager', {}).get('eventLog', []))
        d = s.until(ended, step, limit, parts=EVENTS)
        lo, hi = s.frame - step, s.frame
        while hi - lo > 25:
            mid = (lo + hi) // 2
            if ended(s.probe(mid, EVENTS)):
                hi = mid
            else:
                lo = mid
        s.frame = hi
        return d

    def fight_until_clear(s, limit=30000, prefer=None):
        """Fights wave after wave until the dungeon's clear screen is up."""
        start = s.frame
        while s.frame - start < limit:
            d = s.fight_all(limit=limit, prefer=prefer)
            if d['scene'].get('HUD', {}).get('ClearDungeon', {}).get('visible'):
                return d
            s.fight(200)
            if s.probe(s.frame)['scene'].get('HUD', {}).get('ClearDungeon', {}).get('visible'):
                return d
        raise RuntimeError('no clear screen by %d' % s.frame)

    def mark_when(s, name, pred, step=100, limit=6000, parts=EVENTS + ',scene.HUD.ClearDungeon.visible', later=3):
        """Names for the chain's checks a frame a few on from the first (found in coarse steps, narrowed
        to 10 frames) at which the probe satisfies pred; the plan goes on from where it was."""
        f = s.frame
        s.until(pred, step, limit, parts)
        lo, hi = max(f, s.frame - step), s.frame
        while hi - lo > 10 and hi > f:
            mid = (lo + hi) // 2
            if pred(s.probe(mid, parts)):
                hi = mid
            else:
                lo = mid
        s.mark(name, hi + later)
        s.frame = f

    @staticmethod
    def on(map_, section=None):
        return lambda d: d['scene'].get('field', {}).get('current') == map_ and (
            section is None or d['scene']['field'].get('section') == section)

    @staticmethod
    def running(event):
        return lambda d: (d['scene'].get('EventManager', {}).get('running') or {}).get('name') == event

    def claim_all(s, f, n, gap=12):
        """The quest page: the second entry's waiting reward taken n times (each claim lifts the next
        one up into its place), the pop-up's OK each time, the menu closed."""
        s.at(f, 'tap 33 28')
        s.at(f + 40, 'tap 400 19')
        f += 70
        for _ in range(n):
            s.at(f, 'tap 116 104')
            s.at(f + gap, 'tap 389 263')
            s.at(f + 2 * gap, 'tap 284 182')
            f += 3 * gap
        s.at(f + 10, 'tap 18 17')
        return f + 10

    def claim_and_spend(s, f):
        """Every reward waiting on the quest page taken, and the points a level brought given to
        strength and vitality on the status page; the frame by which the menu is closed."""
        f = s.claim_all(f, s.waiting(f))
        points = s.probe(f + 20, 'scene.field.player')['scene']['field']['player']['statPoint']
        return s.stats(f + 40, points - points // 2, points // 2) if points else f

    def waiting(s, f):
        """How many rewards wait on the quest page at frame f."""
        return len(s.probe(f, 'scene.QuestManager')['scene']['QuestManager'].get('completed', {}))

    def buy(s, item, count=1):
        """In an open shop: the item dragged onto the bag's first empty slot; for a stack the slider set
        to `count` or as many as the purse pays for; "Buy"."""
        f = s.frame
        d = s.probe(f, 'scene.HUD.PauseMenu,scene.ItemManager')['scene']
        menu = d['HUD']['PauseMenu']
        sold = next(x for x in menu['shopSlot']['slots'] if isinstance(x.get('item'), dict) and x['item']['name'] == item)
        empty = next(x for x in menu['itemSlot']['slots'] if not isinstance(x.get('item'), dict))
        s.at(f + 2, 'touch-began %d %d' % (sold['x'], sold['y']))
        s.at(f + 5, 'touch-moved %d %d' % (empty['x'], empty['y']))
        s.at(f + 7, 'touch-ended %d %d' % (empty['x'], empty['y']))
        pop = s.probe(f + 14, 'scene.HUD.PopUp')['scene']['HUD']['PopUp']
        if 'slider' in pop:
            count = min(count, int(d['ItemManager']['gold'] // sold['price']) - 1)  # the knob lands on the nearest step
            sl = pop['slider']
            x = sl['x'] - sl['halfTrack'] + 2 * sl['halfTrack'] * (count - sl['min']) / (sl['max'] - sl['min'])
            s.at(f + 16, 'touch-began %d %d' % (round(x), sl['y']))
            s.at(f + 18, 'touch-ended %d %d' % (round(x), sl['y']))
        ok = next(b for b in pop['buttons'] if b['id'] in ('ok', 'yes'))
        s.at(f + 24, 'tap %d %d' % (ok['x'], ok['y']))
        s.frame = f + 44

    def equip(s, item, cell):
        """The equipment page: the bag's `item` drawn onto its cell (x, y), the menu closed."""
        s.at(s.frame, 'tap 33 28')
        s.at(s.frame + 40, 'tap 204 19')
        slots = s.probe(s.frame + 60, 'scene.HUD.PauseMenu')['scene']['HUD']['PauseMenu']['itemSlot']['slots']
        held = next(x for x in slots if isinstance(x.get('item'), dict) and x['item']['name'] == item)
        f = s.frame + 70
        s.at(f, 'touch-began %d %d' % (held['x'], held['y']))
        for i in range(1, 7):
            s.at(f + 2 * i, 'touch-moved %d %d' % (held['x'] + (cell[0] - held['x']) * i // 6, held['y'] + (cell[1] - held['y']) * i // 6))
        s.at(f + 14, 'touch-ended %d %d' % cell)
        s.at(f + 34, 'tap 18 17')
        s.frame = f + 64

    def talk_shop(s):
        """A word with the keeper the hero faces: his line shown whole and closed, his shop open."""
        s.act()
        s.at(s.frame + 70, 'tap 240 290')
        s.at(s.frame + 85, 'tap 240 290')
        s.frame += 115

    def quick_item(s, item):
        """The item page: the bag's first stack of `item` drawn onto the ring's first quick slot, the menu closed."""
        s.at(s.frame, 'tap 33 28')
        s.at(s.frame + 40, 'tap 139 19')
        slots = s.probe(s.frame + 60, 'scene.HUD.PauseMenu')['scene']['HUD']['PauseMenu']['itemSlot']['slots']
        held = next(x for x in slots if isinstance(x.get('item'), dict) and x['item']['name'] == item)
        del s.out[-2:]  # the page opened only to be read: quick() opens it again
        s.frame = s.quick(s.frame, held['x'], held['y'])

    def close_shop(s):
        """The menu closed, the keeper's farewell read."""
        s.at(s.frame, 'tap 18 17')
        s.at(s.frame + 60, 'tap 240 290')
        s.at(s.frame + 75, 'tap 240 290')
        s.frame += 100


def night_road(t):
    t.c("the quest page: the circus's waiting rewards taken; the status page: the points to strength and vitality")
    f = t.claim_and_spend(400)
    t.mark('claimed', f + 20)
    t.c("out of the headquarters' hall down to the town's square")
    t.frame = f + 60
    t.goto(687, 480)
    t.keys('Down', 200)
    t.frame += 360
    t.c("across the square to Lila's waiting spot by the town's edge; its second answer, \"Wait for Lila\": the night road")
    t.goto(1705, 1005, first='y')
    t.mark('rabab')
    t.frame += 10
    t.second_answer()
    t.until_end('Hadjara-Start')
    t.mark('valley', t.frame + 5)
    t.c("the valley at noon: down to its wall and onto the way up, facing it; the foot of the ledge: the climb")
    t.frame += 10
    t.keys('Left', 72); t.frame += 8
    t.keys('Down', 60); t.frame += 5
    t.keys('Up', 8); t.frame += 7
    t.keys('Down', 4); t.frame += 4
    t.act()
    t.frame += 332
    t.keys('Down', 15)
    t.until_end('Hadjara-Start-2')
    t.mark('ledge', t.frame + 5)
    t.c("along the ledge's top into the temple; inside its gate: the teacher")
    t.frame += 10
    t.keys('Right', 40)
    t.frame += 380
    t.keys('Up', 35)
    t.until_end('Hadjara-Teacher')
    t.mark('temple', t.frame + 5)
    t.c("up to the teacher to ask for a bed; \"Rest\": the first night")
    t.frame += 10
    t.keys('Up', 30); t.frame += 5
    t.keys('Left', 30); t.frame += 5
    t.act(); t.frame += 15
    t.at(t.frame, 'tap 240 290'); t.at(t.frame + 6, 'tap 240 290'); t.at(t.frame + 15, 'tap 350 96')
    t.frame += 30
    t.until_end('Hadjara-First-Sleep')
    return 'hud'


def lila_task(t):
    t.c("out of the temple's gate, down the countryside's path and along it to the town's door; a step in: Lila's task")
    t.walk(450, ('Right', 29), ('Down', 81), act=False)
    t.walk(900, ('Left', 50), ('Down', 19))
    t.walk(1360, ('Up', 66), ('Right', 176))
    t.mark('town', 1955)
    t.walk(1960, ('Left', 30), act=False)
    t.until_end('Hadjara-Task')
    return 'hud'


def silent_ruins(t):
    t.c("the quest page: the rewards of the road and of the temple's first days taken")
    o = t.claim_and_spend(400) + 50 - 450
    t.mark('claimed', o + 430)
    t.c("down the square to its lower half, down to the town's gate and out onto the world map; the ruins tapped, entered on arrival")
    t.walk(450 + o, ('Down', 40), ('Left', 130))
    t.walk(1000 + o, ('Down', 36), ('Left', 186))
    t.at(1600 + o, 'tap 504 22'); t.at(2150 + o, 'tap 113 297')
    t.mark('map', 2140 + o)
    t.mark('entrance', 2240 + o)
    t.c("hall by hall behind the entrance, each pack met in the hall it waits in, each far door walked into")
    t.frame = 2250 + o; t.keys('Right', 110); t.door()
    t.frame = 2800 + o; t.keys('Right', 40)
    t.fight_all()
    t.goto(1350, 1250); t.door_at('Down'); t.goto(1350, 1600); t.fight_all()
    t.goto(1660, 1650); t.door_at('Right'); t.goto(2100, 1650); t.fight_all()
    t.c("back the same way to the fallen trunk by the entrance: the way down")
    t.goto(1840, 1650); t.door_at('Left'); t.goto(1350, 1440, first='y'); t.door_at('Up')
    t.goto(1040, 1100); t.door_at('Left'); t.goto(645, 995, first='y')
    t.mark('trunk', t.frame + 60)
    t.until_end('Silence-Recurrent')
    t.mark('below', t.frame + 5)
    t.c("in the hall below, a step to the right: the talk, and the world map again")
    t.walk(-20, ('Right', 12), act=False)
    t.until_end('Hadjara-Temple-Silence')
    t.frame += 80
    return 'map'


def ceremony(t):
    t.c("from the ruins on the world map back to the town and into its upper half: Lila")
    t.at(460, 'tap 128 247'); t.at(805, 'tap 113 297')
    t.walk(900, ('Down', 22), ('Right', 177))
    t.walk(1460, ('Right', 12), act=False)
    t.until_end('Hadjara-Temple-Clue')
    t.mark('met', t.frame + 5)
    t.c("out by the countryside's door, down its path, up to the temple, through its hall to the grounds' door")
    t.walk(-20, ('Up', 20), ('Right', 120))
    t.walk(-377, ('Left', 176), ('Down', 66))
    t.walk(-395, ('Up', 19), ('Right', 44))
    t.walk(-434, ('Up', 173), ('Left', 213))
    t.c("up to the foot of the aisle: the ceremony")
    t.mark('grounds', t.frame + 420)
    t.walk(-431, ('Left', 20), ('Up', 25), act=False)
    t.frame += 1300
    t.until_end('Hadjara-Temple-Clue-2')
    return 'hud'


def dark_cave(t):
    t.c("from the grounds back through the temple, down the countryside and through the town to its gate")
    t.walk(450, ('Right', 59), ('Down', 72))
    t.walk(880, ('Right', 213), ('Down', 173))
    t.walk(1560, ('Left', 42), ('Down', 19))
    t.walk(2000, ('Up', 66), ('Right', 176))
    t.walk(2600, ('Down', 40), ('Left', 172))
    t.walk(3200, ('Down', 36), ('Left', 186))
    t.c("on the world map the cave, off the screen's left edge, dragged into view, tapped and entered on arrival")
    t.drag(3760, 240, 200, 440, 200); t.at(3790, 'tap 184 88'); t.at(4100, 'tap 113 297')
    t.mark('map', 4090)
    t.mark('cave', 4150)
    t.c("the first hall crossed to the drowned hall, its pack fought, and up to the window: the swim")
    t.frame = 4200; t.keys('Right', 125); t.door(); t.keys('Right', 40); t.fight_all()
    t.goto(2490, 1790); t.keys('Up', 10)
    t.mark('swimming', t.frame + 150)
    t.until_end('Hadjara-Swim-Recurrent')
    t.mark('farBank', t.frame + 5)
    t.c("on the far bank its pack fought, then its door at the right wall, and a step down: the talk")
    t.frame += 20; t.fight_all()
    t.goto(3760, 1000); t.door_at('Right'); t.mark('bottom', t.frame + 20); t.frame += 40; t.keys('Down', 20)
    t.until_end('Hadjara-Enlightment')
    t.frame += 200  # the world map's save answers once its walker stands
    return 'map'


def inventor(t):
    t.mark('map', 450)
    t.c("from the cave on the world map the town dragged into view, tapped and entered on arrival")
    t.drag(470, 400, 200, 200, 200); t.at(520, 'tap 384 180'); t.at(920, 'tap 113 297')
    t.c("up from the square's foot to the residential quarter's door, along its street to the inventor's house and in")
    t.walk(1100, ('Right', 44), ('Up', 46))
    t.mark_when('quarter', t.on('hadjara-residential'))
    t.walk(1600, ('Left', 298), ('Up', 72))
    t.mark_when('house', t.on('hadjara-inventor', '1'))
    t.c("behind the shelf the hidden button, \"Press it\"")
    t.frame = 2300; t.keys('Up', 12); t.frame = 2320; t.second_answer()
    t.mark_when('pressing', t.running('Button-Inventor'))
    t.until_end('Button-Inventor')
    t.mark('pressed', t.frame + 5)
    t.c("round the shelf onto the secret door, and through it the workshop; a step toward the bench: the old man's talk")
    t.walk(-20, ('Left', 5), ('Up', 12))
    t.mark_when('workshop', t.on('hadjara-inventor', '3'))
    t.walk(-380, ('Down', 12), ('Right', 20), act=False)
    t.mark_when('talk', t.running('Hadjara-Inventor'))
    t.until_end('Hadjara-Inventor')
    return 'hud'


def valley_of_death(t):
    t.c("from the residential quarter's street out to the town, down to its gate and onto the world map")
    t.walk(450, ('Down', 25), ('Right', 290))
    t.walk(1150, ('Down', 106), ('Left', 50))
    t.mark_when('map', t.on('Dulshara'), later=100)
    t.c("the valley dragged into view and tapped; entered on arrival")
    t.drag(1700, 300, 300, 300, 50); t.drag(1730, 300, 300, 300, 50); t.at(1780, 'tap 384 160'); t.at(2700, 'tap 113 297')
    t.frame = 2700
    t.mark_when('inside', t.on('DungeonDeath', '1'))
    t.c("down into the long hall, its stone mummies woken one by one")
    t.frame = 2830; t.goto(550, 1320); t.door_at('Down'); t.goto(700, 1900); t.fight_all()
    t.c("the handle lying there taken: \"Take it\"")
    t.goto(1360, 1900, first='y'); t.goto(1360, 1870); t.frame += 4; t.second_answer()
    t.until_end('DungeonDeath3-Pick')
    t.mark('handle', t.frame + 5)
    t.c("in the hall the pick-up leaves him in, its pack, and on into the vent room")
    t.frame += 20; t.goto(2300, 1750, first='y'); t.fight_all()
    t.goto(2870, 1750); t.door_at('Right')
    t.c("the third vent's valve turned, \"Turn it\": the pipe")
    t.goto(3663, 2140, first='y'); t.frame += 4
    t.mark('ventRoom', t.frame)
    t.second_answer()
    t.until_end('DungeonDeath3-Recurrent')
    t.mark('beyond', t.frame + 5)
    t.c("beyond it the hall's pack, down to the long passage and up into the last hall")
    t.frame += 20; t.fight_all()
    t.goto(4800, 2270); t.door_at('Down')
    t.goto(1967, 3860); t.door_at('Up')
    t.mark_when('lastHall', t.on('DungeonDeath', '11'))
    t.c("the last hall's pack, and the tank")
    t.goto(1967, 3400, first='y'); t.fight_all()
    t.goto(2060, 3560, first='x'); t.keys('Up', 8)
    t.until_end('Hadjara-Gas')
    t.frame += 200
    return 'map'


def temple_payment(t):
    t.mark('map', 450)
    t.c("from the valley on the world map the town dragged into view and tapped")
    t.drag(470, 300, 100, 300, 300); t.drag(500, 300, 100, 300, 300); t.drag(530, 300, 100, 300, 300); t.at(600, 'tap 184 210')
    t.c("on the way the soldier on the walker's heels catches him: his squad fought in the ambush's yard, its clear screen tapped through")
    t.until(lambda d: d['scene'].get('field', {}).get('current', '').startswith('RandomSoldierDungeon'), 100)
    t.frame += 100
    t.mark('ambush')
    t.keys('Right', 40); t.fight_until_clear(); t.clear_screen()
    t.mark_when('back', t.on('Dulshara'))
    t.c("the town, where the walker stands, entered; down the square to its upper half, along it to the countryside's door, down its path and up to the temple's door")
    o = t.frame - 3340
    t.at(3350 + o, 'tap 284 130'); t.at(3500 + o, 'tap 113 297')
    t.frame = 3500 + o
    t.mark_when('town', t.on('hadjara'))
    t.walk(3700 + o, ('Down', 22), ('Right', 177))
    t.walk(4400 + o, ('Up', 40), ('Right', 172))
    t.walk(5100 + o, ('Left', 176), ('Down', 66))
    t.walk(5740 + o, ('Up', 19), ('Right', 44))
    t.mark_when('gate', t.on('hadjara-temple', '1'))
    t.c("a step inside the gate: the teacher's talk")
    t.walk(6300 + o, ('Up', 40), act=False)
    t.mark_when('talk', lambda d: t.running('Hadjara-Temple-Payment')(d) and t.on('hadjara-temple', '3')(d))
    t.until_end('Hadjara-Temple-Payment')
    return 'hud'


def capture(t):
    t.mark('hall', 450)
    t.c("the quest page: every waiting reward taken; the status page: the points to strength and vitality")
    f = t.claim_and_spend(450)
    t.mark('claimed', f + 10)
    o = f + 40 - 450
    t.c("from the temple's hall out by its gate, down the countryside to the town, across its upper square to the lower one")
    t.walk(450 + o, ('Right', 115), ('Down', 75))
    t.walk(985 + o, ('Left', 50), ('Down', 19))
    t.walk(1445 + o, ('Up', 66), ('Right', 176))
    t.walk(2060 + o, ('Down', 40), ('Left', 172))
    t.frame = 2620 + o
    gold = t.probe(t.frame, 'scene.ItemManager')['scene']['ItemManager']['gold']
    if gold >= 4800 + 1000:
        t.c("the market's armourer by the quarter's door: the seal of Geb, put on at the neck")
        t.goto(1100, 2060, first='y'); t.keys('Right', 2); t.frame += 5
        t.talk_shop()
        t.buy('Seal-of-Geb')
        t.close_shop()
        t.equip('Seal-of-Geb', (67, 96))
    t.c("the grocer beside him: grand red potions, drawn onto the ring's first quick slot")
    t.goto(850, 1925, first='y'); t.keys('Up', 2); t.frame += 5
    t.talk_shop()
    t.buy('red-pot5', 40)
    t.close_shop()
    t.quick_item('red-pot5')
    t.heal_key = '1'  # the grocer's potions, drunk from now on
    t.mark('bought')
    t.c("the residential quarter's door; along its street toward the inventor's door: the talk with Lila")
    t.frame += 20; t.goto(405, 1877, first='x'); t.frame += 3; t.act()
    t.walk(-400, ('Left', 298), ('Up', 62), act=False)
    t.mark_when('talk', t.running('Hadjara-Into-Capture'))
    t.until_end('Hadjara-Into-Capture')
    t.mark('talked', t.frame + 5)
    t.c("in by the inventor's door; a step inside, the cardinal is there first")
    t.walk(-20, ('Up', 16))
    t.mark_when('house', t.on('hadjara-inventor', '1'))
    t.walk(-290, ('Up', 12), act=False)
    t.mark_when('caught', t.running('Hadjara-Capture'))
    t.mark_when('summit', t.on('hadjara-summit', '2'), step=50)
    t.mark_when('flight', t.on('balloon-inventor'), step=50)
    t.until_end('Hadjara-Capture')
    t.mark('foot', t.frame + 5)
    t.c("the foot of the temple top: its guard comes down, fought where it comes at him")
    t.frame += 20; t.keys('Up', 40); t.fight_all()
    # No save until the chapter's end: the temple top and the cardinal's room are battle maps.
    t.c("up the right wall to the hall's door, and a step into the hall: the cardinal's scene")
    t.goto(1100, 800); t.door_at('Right')
    t.mark_when('hallTop', t.on('hadjara-top', '2'))
    t.frame += 40; t.keys('Up', 30)
    t.mark_when('inHall', t.running('Hadjara-Fight'))
    t.until_end('Hadjara-Fight')
    t.mark('fight', t.frame + 30)
    t.c("the cardinal fought down, his gargoyles struck where they stand in the way; the clear screen's steps")
    t.frame += 20; t.fight_until_clear(prefer='kardinal')
    t.mark_when('cleared', lambda d: d['scene'].get('HUD', {}).get('ClearDungeon', {}).get('visible'))
    t.clear_screen()
    t.c("the cardinal's fall, the square and the rebels' council at the inventor's house")
    t.mark_when('top', lambda d: t.running('Hadjara-End')(d) and t.on('hadjara-top')(d), step=50)
    t.until_end('Hadjara-End', limit=20000)
    return 'hud'


# Each chain continues the slot the one before it saved, and saves the next of the three in turn.
PLANS = [('Night-Road', night_road, 3, 1), ('Lila-Task', lila_task, 1, 2), ('Silent-Ruins', silent_ruins, 2, 3),
         ('Ceremony', ceremony, 3, 1), ('Dark-Cave', dark_cave, 1, 2), ('Inventor', inventor, 2, 3),
         ('Valley-Of-Death', valley_of_death, 3, 1), ('Temple-Payment', temple_payment, 1, 2),
         ('Capture-And-Cardinal', capture, 2, 3)]


def plans_file(root, first):
    """The plans' playthrough file: at first the repository's, up to the chain of the first plan played."""
    path = os.path.join(root, 'build/playthrough/hadjara.txt')
    if not os.path.exists(path):
        text = open(os.path.join(root, 'tests/e2e/Playthrough.txt'), encoding='utf-8').read()
        cut = text.find('chain %s\n' % first)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, 'w', encoding='utf-8').write(text if cut < 0 else text[:cut])
    return path


def hero(d):
    s = d['scene']
    p = s['field']['player']
    return 'level %s, %s, gold %s, at %s; quests %s' % (p['level'], p['equipments'].get('weapon', {}).get('name'), s['ItemManager']['gold'],
                                                     s['field'].get('current'), {k: v.get('currentTask') for k, v in s['QuestManager']['active'].items()})


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--lang', default='1', choices=['0', '1', '2'])
    ap.add_argument('--from', dest='start')
    ap.add_argument('--upto')
    a = ap.parse_args()
    names = [n for n, _, _, _ in PLANS]
    start = names.index(a.start) if a.start else 0
    path = plans_file(Runner(a.lang).root, names[start])
    for name, plan, slot_from, slot in PLANS[start:]:
        text = open(path, encoding='utf-8').read()
        if 'chain %s\n' % name in text:  # written before: played again from here on
            text = text[:text.index('chain %s\n' % name)]
            open(path, 'w', encoding='utf-8').write(text)
        t = HDrive(name, slot_from, a.lang, base=path)
        how = plan(t)
        t.c("the HUD's save button, slot %d's card, \"Save\", OK, the menu closed" % slot if how == 'hud' else
            "the world map's save, slot %d's card, \"Save\", OK, the menu closed" % slot)
        t.save(t.frame, slot, hud=how == 'hud')
        t.end(t.frame + 200, slot)
        open(path, 'a', encoding='utf-8').write(t.text())
        r = Runner(a.lang, file=path)
        i = r.index(name)
        d = r.play(i, ['%d:scene.field.current,scene.field.player,scene.ItemManager,scene.QuestManager' % (t.frame + 199)])[t.frame + 199]
        saved = json.load(open(os.path.join(r.kept(i), 'docs', 'saveSlot%d' % slot)))
        print('%s: %s; saved at %s' % (name, hero(d), saved['Player']['lastPosition'].get('map')), flush=True)
        print('   marks: ' + ', '.join('{"%s", %d}' % m for m in t.marks.items()), flush=True)
        if name == a.upto:
            break


if __name__ == '__main__':
    main()
