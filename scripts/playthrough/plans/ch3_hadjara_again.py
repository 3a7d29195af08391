"""Chapter 3's opening (draft chain "Hadjara-Again"): from the world map at Hadjara, "Enter"
plays the morning in the residential quarter, the council in the inventor's house and the
night talk with Jameel; the hero stands in the quarter at night with the siege's quest
("shammas1" on the task panel) and saves there by the HUD."""
import os

from ch3draft import PARTS, chain, keep, on_the_playthrough

# The slot the chain before saved (CH3_FROM_SLOT: the playthrough's Hadjara end), then slot 1.
t = chain('Hadjara-Again', int(os.environ.get('CH3_FROM_SLOT', '1')))
if on_the_playthrough():
    # Hadjara's end leaves the hero in the inventor's house at noon, a reward waiting.
    t.c("the quest page: the waiting reward taken; the status page: the points to strength and vitality")
    t.frame = t.claim_and_spend(420) + 30
    t.c("out of the inventor's house by its door: the first step into the quarter plays the opening")
    t.keys('Left', 20), t.keys('Down', 200)
    t.act()
    t.frame += 300
    t.keys('Down', 30)
else:
    t.c('"Enter" on Hadjara\'s panel: the opening, to the quarter at night')
    t.at(470, 'tap 113 403')
    t.frame = 470
t.until(lambda d: d['scene'].get('field', {}).get('current') == 'hadjara-residential' and
        not d['scene']['EventManager'].get('running') and d['scene'].get('DayTime', {}).get('lastPeriod') == 'night',
        step=200, limit=8000, parts=PARTS)
t.mark('quarter')
t.c("the HUD's save button, slot 1's card, \"Save\", OK, the menu closed")
t.save(t.frame + 20, 1)
t.end(t.frame + 200, 1)

keep(t)
