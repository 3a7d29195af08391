"""The carnival's night and the hall's talk: back to the hall's bedroom, asleep until dark, out to
the carnival, whose first steps by night play its night; across the square to the hall, whose
first steps play the talk."""
from circus import bed_to_carnival, finish, on, scene, sleep, start, step

t = start('Carnival-Night')
t.c('from the carnival by day back to the square and into the hall, through the room behind it to the bedroom')
t.frame = 350
step(t, 'square', [('Down', 16)], on('new-rabab'))
step(t, 'hall', [('Left', 343), ('Up', 81)], on('rebellion-HQ', '1'))
step(t, 'room', [('Up', 207), ('Right', 101)], on('rebellion-HQ', '2'))
step(t, 'bedroom', [('Right', 107), ('Down', 87)], on('rebellion-HQ', '4'))
t.mark('bedroom')
sleep(t, [('Up', 58), ('Left', 58)], 'night')
t.c('back out by the rooms and the square to the carnival')
bed_to_carnival(t)
t.mark('gate')
t.c("its first steps by night play the carnival's night")
scene(t, 'night', [('Up', 30)], 'Circus-Start', on('carnival'))
t.mark('afterNight')
t.c("out again and across the square to the hall, whose first steps play the talk")
step(t, 'square', [('Left', 33), ('Down', 40)], on('new-rabab'))
step(t, 'hall', [('Left', 343), ('Up', 81)], on('rebellion-HQ', '1'))
t.mark('hall')
scene(t, 'talk', [('Up', 40)], 'Circus-Solution', on('rebellion-HQ'))
t.frame += 20
finish(t)
