"""The ending (draft chain "Ending"): from the park by day (the automatic slot the aftermath
saved), the palace door, marked on the minimap, plays the farewell while the game is not yet
finished, marks it finished, rolls the credits, shows the cast's picture and the last words;
the world map comes without its save and offers only the load of a slot: the park's automatic
slot is loaded from the load page. The chain's end is that loaded slot."""
import json
import os

from ch3draft import PARTS, chain, idle_on, keep, running

t = chain('Ending', 0)
t.c("from where the aftermath leaves the hero to the palace's door: the ending")
t.frame = 420
t.keys('Right', 60)
t.until(running('Ending-Credit-Recurrent'), step=20, limit=600, parts=PARTS)
t.mark('farewell')
t.until(lambda d: (d['scene'].get('EventManager', {}).get('running') or {}).get('beat') == 7, step=100, limit=8000,
        parts=PARTS)
t.frame += 300
t.mark('roll')
prompt = 'scene.HUD.PopUp,' + PARTS
t.until(lambda d: d['scene'].get('HUD', {}).get('PopUp', {}).get('kind') == 'confirmation-ending', step=200, limit=30000,
        parts=prompt)
t.mark('prompt')
t.c('"Load" on the prompt, the automatic slot\'s card on the load page, "yes"')
t.at(t.frame + 100, 'tap 284 182')
t.at(t.frame + 200, 'tap 383 81')
t.at(t.frame + 230, 'tap 329 182')
t.frame += 260
t.until(idle_on('palace-park-noon', '1'), step=50, limit=1500, parts=PARTS)
t.end(t.frame + 30, 0)
end = keep(t)
print('marks', json.dumps(t.marks))
app = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'build', 'playthrough',
                                  'work-1', 'docs', 'appSave')))
print('finishedGame', app['EulaManager'].get('finishedGame'))
