"""Timeline helpers for writing a chain of tests/e2e/Playthrough.txt from python,
in the manner of tests/e2e/StoryRun.h: each helper appends input lines at the
current frame (`frame`) and moves it on. `text()` is the chain as the file holds it.

    from tl import TL
    t = TL(); t.cont(2); t.frame = 400; t.keys('Up', 96); t.act(); t.save(900, 3)
"""


class TL:
    def __init__(s):
        s.out = []  # (frame or None, line); None for a line written as it stands
        s.frame = 0

    def at(s, f, what):
        s.out.append((f, what))

    def lang_at(s, f, by_lang):
        """A line for each language ("0", "1", "2"): the same control at other points."""
        for lang, what in sorted(by_lang.items()):
            s.out.append((None, 'lang %s %d %s' % (lang, f, what)))

    def c(s, text):
        s.out.append((None, '# ' + text))

    def keys(s, key, n):
        """A key held n frames."""
        s.at(s.frame, 'key-down ' + key)
        s.frame += n
        s.at(s.frame, 'key-up ' + key)

    def act(s, f=None):
        s.at(s.frame if f is None else f, 'key J')

    def fight(s, frames):
        """Blows every 12 frames for `frames`, a short step left or right every eighth blow."""
        end = s.frame + frames
        k = 1
        while s.frame < end:
            s.act()
            s.frame += 12
            if k % 8 == 0:
                s.keys('Left' if (k // 8) % 2 else 'Right', 3)
            k += 1
        s.frame += 30

    def door(s):
        s.keys('J', 60)
        s.frame += 160

    def drag(s, f, x0, y0, x1, y1):
        s.at(f, 'touch-began %d %d' % (x0, y0))
        for i in range(1, 6):
            s.at(f + 3 * i, 'touch-moved %d %d' % (x0 + (x1 - x0) * i // 5, y0 + (y1 - y0) * i // 5))
        s.at(f + 18, 'touch-ended %d %d' % (x1, y1))

    def clear(s, f):
        """The dungeon's clear screen: the chest, its prize, the bonus counted and shown whole, back to the map."""
        for g in (f, f + 200, f + 230, f + 260, f + 290):
            s.at(g, 'tap 284 200')

    def cont(s, slot):
        """The title's "Continue", the slot's card, "yes"."""
        s.c('"Continue", slot %d\'s card, "yes"' % slot)
        s.at(60, 'tap 448 220')
        s.at(140, 'tap 244 %d' % (98 + 62 * slot))
        s.at(160, 'tap 329 182')

    def save(s, f, slot, hud=True):
        """The HUD's save button (or the world map's), the slot's card, "Save", OK, the menu closed."""
        s.at(f, 'tap 542 110' if hud else 'tap 504 138')
        s.at(f + 30, 'tap 383 %d' % (81 + 60 * slot))
        s.at(f + 50, 'tap 329 182')
        s.at(f + 100, 'tap 284 182')
        s.at(f + 130, 'tap 18 17')

    def end(s, f, slot):
        s.out.append((None, 'end %d %d' % (f, slot)))

    def second_answer(s):
        """Talks and takes a dialog's second answer."""
        s.act()
        s.frame += 15
        s.at(s.frame, 'tap 240 290')
        s.at(s.frame + 6, 'tap 240 290')
        s.at(s.frame + 15, 'tap 264 96')
        s.frame += 30

    def text(s):
        return '\n'.join(w if f is None else '%d %s' % (f, w) for f, w in s.out) + '\n'
