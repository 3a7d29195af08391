"""Closed-loop chain writing: play the chain written so far to a frame, read the
probe there, choose the next keys. A plan is a short python file:

    import sys; sys.path.insert(0, 'scripts/playthrough')
    from drive import Drive
    t = Drive('Town-Talks', 2)            # the chain's name, the slot it starts from
    t.frame = 400; t.keys('Down', 40); t.act()
    d = t.fight_all()                     # fights until no foe stands, following and healing
    t.save(t.frame + 100, 3); t.end(t.frame + 300, 3)
    t.save_chain('build/playthrough/tt.txt')   # then chains.py's --replace or by hand

The chain starts from the kept documents of the chain before it (chains.py plays
and keeps them): the chain of that name in the file, or, for a new chain, the
file's last one. `base` is another playthrough file to stand in for the
repository's; the other keywords are chains.py's (lang, root, binary, cache).
"""
import math

from chains import Runner, parse_text
from tl import TL

FIELD = ('scene.type,scene.field.current,scene.field.section,scene.field.player,scene.field.enemies,'
         'scene.HUD.ClearDungeon.visible,scene.EventManager.running,scene.EventManager.eventLog')


class Drive(TL):
    def __init__(s, name, slot_from, lang='1', base=None, **paths):
        super().__init__()
        s.marks = {}
        s.heal = True
        s.heal_key = '1'  # the quick slot drunk from
        s.name = name
        s.runner = Runner(lang, file=base, **paths)
        names = [c['name'] for c in s.runner.chains]
        s.index = names.index(name) if name in names else len(names)
        s.out.append((None, 'chain ' + name))
        s.cont(slot_from)
        s.out.append((None, 'loaded 390'))

    def probe(s, frame, parts=FIELD):
        """The probe at `frame` of the chain written so far (parts as README "The probe", None for all)."""
        chain = parse_text(s.text())[0]
        timeline = ''.join(l + '\n' for g, l in chain['lines'] if g in ('', s.runner.lang))
        return s.runner.run(s.index, timeline, frame + 1, ['%d:%s' % (frame, parts) if parts else str(frame)])[frame]

    @staticmethod
    def alive(d):
        return [e for e in d['scene'].get('field', {}).get('enemies', []) if e.get('hp', 0) > 0]

    @staticmethod
    def where(d):
        f = d['scene'].get('field', {})
        p = f.get('player', {})
        return f.get('current'), f.get('section'), p.get('x'), p.get('y'), p.get('hp')

    @staticmethod
    def events(d):
        return [e['event'] + ' ' + e['phase'] for e in d['scene'].get('EventManager', {}).get('eventLog', [])]

    def fight_all(s, block=300, limit=20000, step=4.8, log=True, heal_below=0.55, prefer=None):
        """Fights until no foe is alive in the room, walking to the nearest one that stays out of
        reach (or to the foe of kind `prefer` while it stands: a boss who calls his guards back),
        or closer to it when a whole block of blows left it as it stood, drinking from quick slot
        `heal_key` below `heal_below` of the hero's life (when `heal`)."""
        start = s.frame
        hp_before = {}
        while s.frame - start < limit:
            s.fight(block)
            d = s.probe(s.frame)
            a = s.alive(d)
            if log:
                print('  ', s.frame, s.where(d), [(e['kind'], int(e['hp']), int(e['x']), int(e['y'])) for e in a][:5], flush=True)
            if not a:
                return d
            p = d['scene']['field']['player']
            if s.heal and p['hp'] < heal_below * p['fullHp']:
                s.at(s.frame, 'key ' + s.heal_key)
                s.frame += 20
                if log:
                    print('   heal at', s.frame)
            n = min([e for e in a if e['kind'] == prefer] or a, key=lambda e: math.hypot(e['x'] - p['x'], e['y'] - p['y']))
            dx, dy = n['x'] - p['x'], n['y'] - p['y']
            # Blows that miss a foe standing just off the hero's line: stepped onto it.
            missed = hp_before.get(n.get('id', n['kind'])) == n['hp']
            hp_before = {e.get('id', e['kind']): e['hp'] for e in a}
            if math.hypot(dx, dy) > 70:
                if abs(dx) > 40:
                    s.keys('Right' if dx > 0 else 'Left', max(3, int((abs(dx) - 30) / step)))
                if abs(dy) > 30:
                    s.keys('Down' if dy > 0 else 'Up', max(3, int((abs(dy) - 10) / step)))
            elif missed:
                if abs(dy) > 12:
                    s.keys('Down' if dy > 0 else 'Up', max(2, int((abs(dy) - 6) / step)))
                if abs(dx) > 45:
                    s.keys('Right' if dx > 0 else 'Left', max(2, int((abs(dx) - 35) / step)))
                s.keys('Right' if dx > 0 else 'Left', 1)  # face it
        raise RuntimeError('fight did not end by %d' % s.frame)

    def through(s, steps):
        """Walks (key, frames) steps and goes through the door there."""
        for k, n in steps:
            s.keys(k, n)
        s.door()

    def stats(s, f, strength, vitality):
        """The status page: points given to strength and vitality, confirmed, the menu closed."""
        s.at(f, 'tap 33 28')
        f += 40
        for _ in range(strength):
            s.at(f, 'tap 479 82')
            f += 6
        for _ in range(vitality):
            s.at(f, 'tap 479 136')
            f += 6
        s.at(f, 'tap 374 264')
        s.at(f + 20, 'tap 18 17')
        return f + 20

    def quick(s, f, x, y, slot=(156, 74)):
        """The item page: the bag item at (x, y) drawn onto a quick slot of the ring, the menu closed."""
        s.at(f, 'tap 33 28')
        s.at(f + 40, 'tap 139 19')
        f += 70
        s.at(f, 'touch-began %d %d' % (x, y))
        for i in range(1, 8):
            s.at(f + 3 * i, 'touch-moved %d %d' % (x + (slot[0] - x) * i // 7, y + (slot[1] - y) * i // 7))
        s.at(f + 24, 'touch-ended %d %d' % slot)
        s.at(f + 50, 'tap 18 17')
        return f + 50

    def until(s, pred, step=100, limit=5000, parts=FIELD):
        """Lets frames pass until the probe satisfies pred; the frame is then the first one found."""
        start = s.frame
        while s.frame - start < limit:
            d = s.probe(s.frame, parts)
            if pred(d):
                return d
            s.frame += step
        raise RuntimeError('not reached by %d' % s.frame)

    def clear_screen(s):
        """Waits for the dungeon's clear screen and steps through it."""
        s.until(lambda d: d['scene'].get('HUD', {}).get('ClearDungeon', {}).get('visible'), 50)
        s.frame += 600
        s.clear(s.frame)
        s.frame += 290

    def mark(s, name, frame=None):
        """A named frame for the chain's checks (StoryPlaythrough::chainChecks' dumps)."""
        s.marks[name] = s.frame if frame is None else frame

    def save_chain(s, path):
        open(path, 'w', encoding='utf-8').write(s.text())
