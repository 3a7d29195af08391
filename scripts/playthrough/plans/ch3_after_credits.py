"""After the credits (draft chains "The-Throne" and "Outside-The-Palace").
The-Throne: from the park by day (the automatic slot the ending's load took back), the palace
door, the game finished, plays the talk before the throne below Hamid's old house; zelen joins
and the world map follows at Hamid's Fort with its save; the world map's save to slot 2.
Outside-The-Palace: from there (slot 2), "Enter", the fort's first room fought and its door to
the sixth room, where Lila waits marked: the talk after the credits, the world map and its
save; "Enter" again, the same way: the talk outside the palace, the world map and its save;
the world map's save to slot 3. The story's last chain: the end as the title shows it follows."""
from ch3draft import PARTS, chain, clear_room, idle_on, keep, scene, through_door, walk_to


def enter(t):
    """"Enter" on the place panel, where it stands now."""
    d = t.probe(t.frame, 'scene.HUD.PlaceHUD.panel')
    p = d['scene']['HUD']['PlaceHUD']['panel']
    t.at(t.frame, 'tap %d %d' % (p['buttonX'], p['buttonY']))
    t.frame += 100


def to_the_sixth_room(t, talk):
    t.c('"Enter" on Hamid\'s Fort, its first room fought, its door to the sixth room: ' + talk)
    enter(t)
    t.until(idle_on('DungeonHamid', '1'), step=50, limit=1500, parts=PARTS)
    walk_to(t, 5200, 500)
    clear_room(t)
    through_door(t, 4850, 730)
    t.until(idle_on('DungeonHamid', '6'), step=20, limit=600, parts=PARTS)
    t.mark('room6-' + talk)
    t.frame += 120  # the room fades in
    if talk == 'After-Credits':
        t.mark('room')
    t.keys('Right', 40)
    d = scene(t, talk, 'Dulshara', None, limit=6000)
    if talk == 'After-Credits':
        t.mark('withLila', t.marks[talk] + 60)
    return d


t = chain('The-Throne', 0)
t.c("from where the load leaves the hero to the palace's door: the talk before the throne")
t.frame = 420
t.keys('Right', 60)
scene(t, 'The-Throne', 'Dulshara', None, limit=6000)
t.frame += 200
t.c("the world map's save button, slot 2's card, \"Save\", OK, the menu closed")
t.save(t.frame, 2, hud=False)
t.end(t.frame + 200, 2)
keep(t)

t = chain('Outside-The-Palace', 2)
t.frame = 420
to_the_sixth_room(t, 'After-Credits')
t.frame += 200
to_the_sixth_room(t, 'Outside-the-Palace')
t.frame += 200
t.c("the world map's save button, slot 3's card, \"Save\", OK, the menu closed")
t.save(t.frame, 3, hud=False)
t.end(t.frame + 200, 3)
keep(t)
