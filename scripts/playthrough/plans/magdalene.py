"""Magdalene's night and day: the carnival by night, whose first steps play the night behind the
tents; the performers' yard, where her night plays and leaves the hero in the hall's bedroom;
asleep until noon, and back in the yard her talk by day."""
from circus import bed_to_carnival, finish, on, scene, sleep, start, step

t = start('Magdalene')
t.c('from the hall after its talk out across the square to the carnival by night')
t.frame = 350
step(t, 'square', [('Down', 195)], on('new-rabab'))
step(t, 'gate', [('Down', 81), ('Right', 343)], on('carnival'))
t.c('its first steps play the night behind the tents')
scene(t, 'tents', [('Up', 30)], 'Circus-Second', on('carnival', '1'))
t.mark('afterTents')
t.c("up to the performers' yard: Magdalene's night, ended in the hall's bedroom")
step(t, 'yard', [('Up', 45), ('Right', 90)], on('carnival', '2'))
scene(t, 'lady', [('Right', 20)], 'Circus-Lady-First', on('rebellion-HQ', '4'))
t.frame += 100
t.mark('bedroom')
sleep(t, [('Up', 21), ('Left', 50)], 'noon')
t.c('back out by the rooms and the square to the carnival and the yard')
bed_to_carnival(t)
step(t, 'yard', [('Up', 72), ('Right', 127)], on('carnival', '2'))
t.c('her talk by day')
scene(t, 'byDay', [('Right', 20)], 'Circus-Lady-Second', on('carnival', '2'))
t.frame += 20
finish(t)
