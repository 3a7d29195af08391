"""The siege of Shammas (draft chain "Siege"): from the quarter at night out to the world map,
the Great Wall entered and taken room by room with Jameel, over the last wall into the tower,
the tower taken, the lever dungeon to Zima's ice and the bridge's foot, the man with the watch
fought, the palace park at night and its door: the throne room and the final battle, its clear
and the aftermath in the park by day, which the game saves to the automatic slot. No save by
hand on the way: every map of the siege is a battle map, and the park by day refuses one."""
import json
import os

from ch3draft import PARTS, chain, clear_room, idle_on, keep, through_door, walk_to
from ch3draft import scene as play_scene

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..'))
t = chain('Siege', 1)
log = print


def scene(name, then_map, then_section=None, limit=5000):
    return play_scene(t, name, then_map, then_section, limit)


def trigger_area(map_, section):
    """The centre of the area whose entry calls the room's first pack (the map's data)."""
    m = json.load(open(os.path.join(ROOT, 'data/Image/Battle/%s/%s.json' % (map_, map_)), encoding='utf-8'))
    for trig in m['enemyTrigger']:
        a = trig.get('area')
        if trig['section'] == section and a:
            return a['x'] + a['width'] / 2, a['y'] + a['height'] / 2


def room(door=None, event=None, then=None):
    d = t.probe(t.frame, PARTS)
    at = trigger_area(d['scene']['field']['current'], d['scene']['field']['section'])
    if at and not t.alive(d):
        walk_to(t, *at)
    d = clear_room(t)
    p = d['scene']['field']['player']
    log('  room %s cleared at %d, hp %d/%d' % (d['scene']['field']['section'], t.frame, p['hp'], p['fullHp']), flush=True)
    if door:
        through_door(t, *door)
        if event:
            return scene(event, *then)
        return t.until(idle_on(then[0], then[1]), step=20, limit=600, parts=PARTS)
    return d


def clear_then(event, then_map, then_section=None, limit=6000):
    t.clear_screen()
    return scene(event, then_map, then_section, limit)


t.c("out of the quarter by its east door and Hadjara's west gate to the world map")
t.frame = 420
t.keys('Right', 210), t.keys('Down', 25), t.door()
t.frame = 900
t.keys('Down', 107), t.keys('Left', 55), t.door()
t.c('the map drawn right and down, the Great Wall tapped: the walker goes by the dark temple')
t.frame = 1300
t.drag(t.frame, 150, 80, 450, 300)
t.at(t.frame + 100, 'tap 184 138')
t.c('"Enter" on the wall\'s panel, a walk towards the gate: the alarm')
t.at(1850, 'tap 113 297')
t.frame = 1950
t.until(idle_on('DungeonWall', '1'), step=50, parts=PARTS)
t.keys('Right', 40)
scene('Shammas-Invasion-Recurrent', 'DungeonWall', '1')


def rooms(map_, doors):
    """The map's rooms in turn, each cleared and left by its door (the scene it plays, the
    section play goes on in); the last one cleared."""
    for door, event, section in doors:
        room(door, event, (map_, section))
    room()


t.c('the wall, room by room: each cleared, its door, the scene there')
rooms('DungeonWall', [((1600, 440), 'Shammas-Invasion-1-Recurrent', '2'), ((1800, 840), 'Shammas-Invasion-2-Recurrent', '3'),
                      ((1900, 1550), 'Shammas-Invasion-3-Recurrent', '5')])
t.c('the wall taken: its clear screen, over the last wall into the tower')
clear_then('Shammas-Invasion-4-Recurrent', 'DungeonTower', '1')
rooms('DungeonTower', [((500, 880), None, '2'), ((740, 1500), None, '3'), ((1176, 1565), 'Shammas-Invasion-5-Recurrent', '4')])
t.c('the tower taken: its fall, the rebels\' charge, on into the lever dungeon')
clear_then('Shammas-Invasion-6-Recurrent', 'DungeonLever', '1')
rooms('DungeonLever', [((700, 580), None, '2'), ((700, 1280), None, '3'), ((500, 2030), 'Shammas-Invasion-7-Recurrent', '4')])
t.c("the frozen corner's hidden talk: the hero's line, \"Take a look\": Zima's ice takes the two on")
walk_to(t, 1372, 2600)
t.second_answer()
scene('Shammas-Invasion-Zima-Recurrent', 'DungeonLever', '5')
t.c('on to the bridge\'s foot, the man with the watch fought there')
rooms('DungeonLever', [((2100, 3120), None, '6'), ((1705, 2500), 'Shammas-Invasion-8-Recurrent', '7')])
t.c('the lever dungeon taken: the burning bridge, the prince taken, alone into the palace park at night')
clear_then('Shammas-Invasion-9-Recurrent', 'palace-park', '1')
t.c("along the park to the palace's door: the throne room by day and by night, the final battle")
through_door(t, 2495, 598)
scene('Shammas-Invasion-10-Recurrent', 'Throne-Room', '1', limit=8000)
t.mark('battle')
t.c('the final boss, its clone and its snakes fought, quick slot 1 drunk when low')
d = t.fight_all(limit=9000, log=False)
p = d['scene']['field']['player']
log('  the final battle won at %d, hp %d/%d, level %s' % (t.frame, p['hp'], p['fullHp'], p.get('level')), flush=True)
t.c('its clear screen, the aftermath: the park by day')
t.frame += 30
t.until(lambda d: d['scene'].get('HUD', {}).get('ClearDungeon', {}).get('visible'), 50)
t.mark('cleared')
t.clear_screen()
scene('After-Battle-Recurrent', 'palace-park-noon', '1', limit=8000)
t.mark('park')
t.end(t.frame + 30, 0)
keep(t)
