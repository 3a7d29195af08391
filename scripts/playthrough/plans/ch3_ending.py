"""The ending (draft chain "Ending"): from the park by day (slot 2), the walk to the companions
plays the farewell, marks the game finished, rolls the credits, shows the cast's picture and
the last words; the world map comes without its save and offers only the load of a slot: the
park's slot 2 is loaded from the load page. The chain's end is that loaded slot."""
import json
import os

from ch3draft import PARTS, chain, idle_on, keep, running

t = chain('Ending', 2)
t.c('from the palace door to the companions: the ending')
t.frame = 420
t.keys('Left', 250)
t.until(running('Ending-Credit-Recurrent'), step=20, limit=600, parts=PARTS)
t.mark('ending')
t.until(lambda d: (d['scene'].get('EventManager', {}).get('running') or {}).get('beat') == 7, step=100, limit=8000,
        parts=PARTS)
t.frame += 300
t.mark('roll')
prompt = 'scene.HUD.PopUp,' + PARTS
t.until(lambda d: d['scene'].get('HUD', {}).get('PopUp', {}).get('kind') == 'confirmation-ending', step=200, limit=30000,
        parts=prompt)
t.mark('prompt')
t.c('"Load" on the prompt, slot 2\'s card on the load page, "yes"')
t.at(t.frame + 100, 'tap 284 182')
t.at(t.frame + 200, 'tap 383 201')
t.at(t.frame + 230, 'tap 329 182')
t.frame += 260
t.until(idle_on('palace-park-noon', '1'), step=50, limit=1500, parts=PARTS)
t.end(t.frame + 30, 2)
end = keep(t)
print('marks', json.dumps(t.marks))
app = json.load(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'build', 'playthrough',
                                  'work-1', 'docs', 'appSave')))
print('finishedGame', app['EulaManager'].get('finishedGame'))
