"""The vultures' nest: the rewards waiting taken and the points spent, potions on the ring; out of
town to the world map and Vulture Peak, room by room up the canyon (each pack fought where it
meets the hero, the far door found from the walls), the nest's flock around its boss, the clear
screen, and the talk at the edge, which ends on the world map."""
from circus import P, finish, goto, log, on, potions, ready, running, show, start, step, travel

t = start('Vulture-Nest')
t.frame = potions(t, ready(t, 400), ['red-pot4', 'red-pot2'], first=2) - 50
t.c('from the yard back through the ground and the gate, down the square and out of town')
step(t, 'ground', [('Left', 145)], on('carnival', '1'))
step(t, 'square', [('Down', 72), ('Left', 127)], on('new-rabab'))
step(t, 'map', [('Left', 16), ('Down', 140)], lambda d: d['scene'].get('field', {}).get('current') == 'Dulshara')
t.frame += 100
t.c('the map drawn to its north-west corner, Vulture Peak tapped, entered once the walker is there')
travel(t, [((60, 160), (500, 160))] * 3 + [((300, 90), (300, 290))] * 4, (520, 180), 'DungeonVulture')
t.c('"Enter"')
t.at(t.frame, 'tap 113 297')
t.frame += 200
d = t.until(lambda d: d['scene'].get('type') == 'Battle' and d['scene']['field'].get('player'), 50, 3000)
t.mark('peak')
show(t, 'peak', d)
t.c('room by room up the canyon, each pack fought where it meets the hero and followed where it hangs back, '
    'then back where the far door was found from the walls')
canyon = [([], [('Right', 40), ('Up', 80)]),
          ([('Up', 20)], [('Up', 150)]),
          ([('Up', 20)], [('Up', 150)]),
          ([('Up', 20)], [('Up', 20), ('Left', 140)]),
          ([('Left', 40)], [('Left', 260)]),
          ([('Left', 40)], [('Down', 80), ('Left', 300), ('Right', 24)]),
          ([('Down', 20)], [('Left', 300), ('Right', 130), ('Down', 150)]),
          ([('Down', 20)], [('Left', 300), ('Right', 130), ('Down', 150)]),
          ([('Down', 20)], [('Down', 150), ('Up', 70), ('Right', 150)]),
          ([('Right', 40)], [('Down', 250), ('Left', 300), ('Right', 190), ('Down', 10)])]
# where the hero stood in each room when its far door was found from the walls
stood = [(4497.7, 4544.0), (4569.9, 3739.0), (4497.0, 2496.6), (4639.7, 1326.9), (3335.9, 671.8), (1771.4, 615.2),
         (1024.4, 1434.5), (885.3, 2454.2), (907.3, 3410.5), (2191.5, 3331.1)]
for i, (inn, out) in enumerate(canyon):
    for k, n in inn:
        t.keys(k, n)
    t.fight_all()
    goto(t, *stood[i])
    t.through(out)
    show(t, 'room %d' % (i + 1), t.probe(t.frame, P))
t.frame += 40
t.mark('nest')
t.c("the nest: its flock rises around its boss; fought to the last, then the clear screen's steps")
t.fight_all(limit=8000)
t.until(lambda d: d['scene'].get('HUD', {}).get('ClearDungeon', {}).get('visible'), 50, 3000, P)
t.mark('cleared', t.frame + 50)
t.frame += 600
t.clear(t.frame)
t.frame += 290
d = t.until(running('Circus-Lady-Fight'), 50, 3000, P)
show(t, 'edge', d)
t.mark('edge')
d = t.until(lambda d: d['scene'].get('field', {}).get('current') == 'Dulshara' and 'Circus-Lady-Fight end' in log(d), 100, 6000, P)
show(t, 'map', d)
t.frame += 100
finish(t, hud=False)
