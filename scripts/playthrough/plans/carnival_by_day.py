"""Dunia's talk again at the carnival by day: from the back room out through the hall and the
square to the carnival's gate, and a few steps in."""
from circus import finish, on, scene, start, step

t = start('Carnival-By-Day')
t.c('from the back room out through the room behind the hall and the hall to the square')
t.frame = 350
step(t, 'room', [('Right', 115)], on('rebellion-HQ', '2'))
step(t, 'hall', [('Up', 87), ('Left', 75)], on('rebellion-HQ', '1'))
step(t, 'square', [('Left', 102), ('Down', 210)], on('new-rabab'))
t.c("down and along the square to the carnival's gate")
step(t, 'gate', [('Down', 81), ('Right', 350)], on('carnival'))
t.mark('gate')
t.c("a few steps in: Dunia's talk comes back")
scene(t, 'talk', [('Up', 30)], 'Circus-Clue', on('carnival'), limit=3000)
t.frame += 20
finish(t)
