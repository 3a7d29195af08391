"""The rebels' briefing: from the world map at New Rabab (or the camp's fire, east out of the camp to
it) into the town and up to the rebels' hall, whose first steps play the briefing through to the
back room."""
from circus import P, finish, on, scene, show, start, step

t = start('Rebels-Briefing')
t.frame = 350
if t.probe(t.frame, P)['scene']['field'].get('current') != 'Dulshara':
    t.c('from the fire east out of the camp to the world map, the walker at New Rabab')
    step(t, 'map', [('Right', 300)], lambda d: d['scene'].get('field', {}).get('current') == 'Dulshara', limit=3000)
t.frame += 100
t.c('"Enter"')
t.at(t.frame, 'tap 113 403')
d = t.until(on('new-rabab'), 50, 3000, P)
show(t, 'town', d)
t.c("up the square and left to the rebels' door")
step(t, 'hall', [('Up', 197), ('Left', 265)], on('rebellion-HQ', '1'))
t.mark('hall')
t.c("a few steps into the hall: the briefing, through the room behind it to the back room")
scene(t, 'briefing', [('Up', 40)], 'Hadjara-Clue', on('rebellion-HQ', '3'), limit=8000, settle=60)
t.frame += 20
finish(t)
