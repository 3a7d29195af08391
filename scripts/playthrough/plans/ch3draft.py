"""What chapter 3's chain plans share: the draft file they write into (ch3.txt, in the
playthrough's form) and the step that puts a planned chain there and keeps its saves,
so that the next plan starts from the slot it saved."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..'))
from chains import Runner  # noqa: E402
from drive import Drive  # noqa: E402
from edit import marks, replace  # noqa: E402

# Another draft file for a second hero, or the repository's playthrough itself once the chapter
# before is on it (the chains are then appended there, and their named dumps' frames set in the
# table of checks).
BASE = os.environ.get('CH3_DRAFT') or os.path.join(HERE, 'ch3.txt')
REPO = os.path.abspath(os.path.join(HERE, '..', '..', '..'))
THE_PLAYTHROUGH = os.path.join(REPO, 'tests', 'e2e', 'Playthrough.txt')
# What the chains' checks read: the place, the hero, the story, the quests, the next step.
PARTS = ('scene.isGameLoaded,scene.type,scene.field.current,scene.field.section,scene.field.player,scene.field.allies,'
         'scene.field.enemies,scene.DayTime,scene.EventManager,scene.QuestManager.active,scene.HUD.RecentTask,'
         'scene.HUD.PlaceHUD.panel,scene.HUD.ClearDungeon.visible,scene.field.worldMap.openedPlaces')


# Another cache and work folder (PLAYTHROUGH_CACHE, PLAYTHROUGH_WORK) let a second draft, of
# another hero, run beside the first.
WORK = os.environ.get('PLAYTHROUGH_WORK')


def chain(name, slot_from, lang='1'):
    """The Hadjara plans' driver (quest page, shops), drinking from quick slot 1 as a player's hero
    does whose strongest potions sit there."""
    sys.path.insert(0, os.path.join(HERE, 'hadjara'))
    from plan import HDrive
    t = HDrive(name, slot_from, lang=lang, base=BASE, work=WORK)
    t.heal_key = '1'
    return t


def on_the_playthrough():
    """Whether the plans drive the repository's playthrough rather than the draft."""
    return os.path.abspath(BASE) == THE_PLAYTHROUGH


def keep(t, lang='1'):
    """The chain written into the draft, played to its end and kept; returns its end's probe,
    once the chain's checks (ch3checks.py) have passed on it."""
    replace(BASE, t.name, t.text())
    r = Runner(lang, file=BASE, work=WORK)
    i = r.index(t.name)
    c = r.chains[i]
    end = r.play(i, ['%d:%s,log' % (c['end'] - 1, PARTS)])[c['end'] - 1]
    s = end['scene']
    print(t.name, 'ends', t.where(end), 'events', t.events(end), 'quests', list(s.get('QuestManager', {}).get('active', {})),
          'task', s.get('HUD', {}).get('RecentTask', {}).get('taskName'), 'slot', c['slot'], flush=True)
    print(t.name, 'marks', t.marks, flush=True)
    if on_the_playthrough() and t.marks:
        marks(os.path.join(REPO, 'tests', 'e2e', 'TutorialScenario.cpp'), t.name, t.marks)
    import ch3checks
    ch3checks.check_chain(r, i, end)
    return end


def check(what, ok):
    if not ok:
        raise AssertionError(what)


def played_in_turn(d, events):
    """The chain's event log: each event started and ended in its turn."""
    want = [e + ' ' + phase for e in events for phase in ('start', 'end')]
    check('event log %s' % Drive.events(d), Drive.events(d) == want)


def idle_on(map_, section=None):
    """The hero on `map_` (and `section`), no scene running."""
    def pred(d):
        f = d['scene'].get('field', {})
        return (f.get('current') == map_ and not d['scene'].get('EventManager', {}).get('running') and
                (section is None or f.get('section') == section))
    return pred


def running(name):
    return lambda d: (d['scene'].get('EventManager', {}).get('running') or {}).get('name') == name


def scene(t, name, then_map, then_section=None, limit=5000):
    """Waits for a scene to start and for play to go on where it leaves the hero."""
    t.until(running(name), step=20, limit=1200, parts=PARTS)
    t.mark(name)
    d = t.until(idle_on(then_map, then_section), step=50, limit=limit, parts=PARTS)
    print('%s played, on %s at %d' % (name, t.where(d), t.frame), flush=True)
    return d


def clear_room(t, settle=150):
    """Fights the room until no foe stands and none comes after a short wait (the next pack's call)."""
    while True:
        t.fight_all(log=False)
        t.frame += settle
        d = t.probe(t.frame, PARTS)
        if not t.alive(d):
            return d


def walk_to(t, x, y, speed=5.0, near=12):
    """Straight moves to (x, y) from where the hero stands: across then along, else along
    then across, else a step aside first, until he stands there (walls cut some ways)."""
    def step(dx, dy, across_first):
        moves = [('Right' if dx > 0 else 'Left', abs(dx)), ('Down' if dy > 0 else 'Up', abs(dy))]
        for key, n in (moves if across_first else moves[::-1]):
            if n > 4:
                t.keys(key, max(2, int(n / speed)))

    tries = [(True, None), (False, None), (True, 'Right'), (True, 'Left'), (False, 'Down'), (False, 'Up')]
    for across_first, aside in tries:
        d = t.probe(t.frame, PARTS)
        p = d['scene']['field']['player']
        if abs(x - p['x']) <= near and abs(y - p['y']) <= near:
            return d
        if aside:
            t.keys(aside, 30)
            d = t.probe(t.frame, PARTS)
            p = d['scene']['field']['player']
        step(x - p['x'], y - p['y'], across_first)
    d = t.probe(t.frame, PARTS)
    p = d['scene']['field']['player']
    if abs(x - p['x']) > near or abs(y - p['y']) > near:
        raise RuntimeError('no way to (%d, %d) from (%d, %d) at %d' % (x, y, p['x'], p['y'], t.frame))
    return d


def through_door(t, x, y):
    """To a door's centre and through it (the action held)."""
    walk_to(t, x, y)
    t.door()
