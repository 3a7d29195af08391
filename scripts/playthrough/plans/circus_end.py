"""The circus's end: from the world map at Vulture Peak back to New Rabab (a road patrol may
catch the walker at the town), up the square to the carnival, whose first steps bring the master;
his fight on the circus ground with potions from the ring, the clear screen, and the circus's end
from the carnival at night to the rebels' hall at noon."""
from circus import P, brawl, finish, log, on, running, show, start, step, travel

t = start('Circus-End')
t.c('the map drawn back east, New Rabab tapped, entered once the walker is there')
t.frame = 400
travel(t, [((500, 160), (60, 160))] * 2 + [((300, 290), (300, 90))] * 3, (184, 177), 'new-rabab')
t.c('"Enter"')
t.at(t.frame, 'tap 113 403')
d = t.until(lambda d: on('new-rabab')(d) or d['scene'].get('type') == 'Battle', 50, 3000, P)
if d['scene'].get('type') == 'Battle':
    t.c("a road patrol catches the walker at the town: fought clear, the clear screen's steps, then \"Enter\" again")
    t.frame += 300
    brawl(t)
    t.clear_screen()
    t.until(lambda d: d['scene'].get('field', {}).get('current') == 'Dulshara', 100, 4000, P)
    t.frame += 300
    t.at(t.frame, 'tap 113 403')
    d = t.until(on('new-rabab'), 50, 3000, P)
show(t, 'town', d)
t.mark('town')
t.c("up the square to the carnival, whose first steps bring the master")
step(t, 'gate', [('Right', 90), ('Up', 120)], on('carnival'))
t.frame += 50
t.keys('Up', 30)
t.frame += 20
t.mark('siraj')
d = t.until(lambda d: d['scene'].get('type') == 'Battle' and not d['scene']['EventManager'].get('running'), 100, 6000, P)
show(t, 'ground', d)
t.mark('ground', t.frame + 100)
t.c("his fight on the circus ground, a potion from the ring's slots in turn when his fire tells")
brawl(t)
t.clear_screen()
d = t.until(running('Circus-End'), 50, 3000, P)
t.mark('circusEnd', t.frame + 70)
d = t.until(lambda d: on('rebellion-HQ', '1')(d) and 'Circus-End end' in log(d), 100, 8000, P)
show(t, 'hall', d)
t.frame += 50
finish(t)
