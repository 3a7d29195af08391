#!/usr/bin/env python3
"""The start slot of the Hadjara chains, as near as can be made to what the story playthrough
will leave after the circus's end while its chapter-2 chains are still being written.

    scripts/playthrough/plans/hadjara/slot.py [--lang 1] [--blade damascus]

It plays the repository's playthrough (chains.py's kept chains, played first when missing),
takes the slot its last chain saved and moves only the story on to just after "Circus-End":
- the story events of chapter 2 from the New Rabab talks to "Circus-End" as started;
- the quests those events make available and move, through the game's own quest triggers
  (a run of mirage that loads the slot from the title and fires them), then the chapter's
  main quests left finished with their rewards waiting on the quest page, except "meet-lila",
  which the circus's end hands on;
- the djinn siraj and the Book's "circus-master" that the circus's end grants;
- a better blade bought in New Rabab's market (damascus unless told) when the player has not bought
  it already, its price paid from the bag's gold as far as it goes, the old blade kept in the bag;
- the place and time "Circus-End" leaves the hero in: the rebels' headquarters, section 1, noon.
The hero's level, experience, stats, skills and the rest of the bag stay as the player has them.
The slot becomes the kept documents of the first chain ("Circus-End-Slot", slot 1) of the plans'
own playthrough file, build/playthrough/hadjara.txt, from which plan.py plays the Hadjara chains.
Once the real playthrough reaches "Circus-End", drop this and start the plans from its slot."""
import argparse, json, os, shutil, subprocess, sys


def PLANS_FILE(root):
    """The plans' playthrough file: the start slot's chain, then each Hadjara chain as plan.py writes it."""
    path = os.path.join(root, 'build/playthrough/hadjara.txt')
    if not os.path.exists(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        open(path, 'w').write('chain Circus-End-Slot\nend 1 1\n')
    return path


CHAPTER2 = ["Easy-One", "Mini-Boss", "Living-Desert-Start", "Living-Desert-Mid", "GreatSandman-Meeting",
            "GreatSandman-End", "GreatSandman-End-2", "Get-Camel", "Hadjara-Clue", "Circus-Clue", "Circus-Start",
            "Circus-Solution", "Circus-Second", "Circus-Lady-First", "Circus-Lady-Second", "Circus-Lady-Fight",
            "Circus-Siraj", "Circus-End"]

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..'))
from chains import Runner  # noqa: E402

ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
ap.add_argument('--lang', default='1', choices=['0', '1', '2'])
ap.add_argument('--blade', default='damascus')
a = ap.parse_args()
real = Runner(a.lang)
real.play_all()
last = len(real.chains) - 1
a.src = os.path.join(real.kept(last), 'docs')
a.slot = real.chains[last]['slot']
a.repo = real.root
a.mirage = real.binary
plans = Runner(a.lang, file=PLANS_FILE(real.root))
a.out = os.path.join(plans.kept(0), 'docs')

shutil.rmtree(a.out, ignore_errors=True)
os.makedirs(a.out)
for f in ('appSave', 'EulaVersion.txt'):
    if os.path.exists(os.path.join(a.src, f)): shutil.copy(os.path.join(a.src, f), a.out)
rec = json.load(open(os.path.join(a.src, 'saveSlot%d' % a.slot)))

# The story behind the hero, up to the circus's end.
started = rec['EventManager']['startedEvent']
for e in CHAPTER2: started[e] = True
p = rec['Player']
p['lastPosition'] = {'x': 480.0, 'y': 500.0, 'map': 'rebellion-HQ', 'type': 'City', 'section': '1'}
rec['lastPeriod'] = 'noon'
# Siraj joins at the circus's end: owned, in a free slot of the ring when there is one.
if 'siraj' not in p['djinns']:
    p['djinns'] = sorted(p['djinns'] + ['siraj'])
    p['djinnStats']['siraj'] = {'currentSkill': 1, 'skillsExp': [0.0, 0.0, 0.0], 'skillsLevel': [1, 1, 1]}
    if '' in p['activeDjinns']: p['activeDjinns'][p['activeDjinns'].index('')] = 'siraj'
# The blade from New Rabab's market, paid for, unless the player bought it already; the old one goes to the bag.
items = json.load(open(os.path.join(a.repo, 'data/Text/ItemList.json')))
bag = rec['ItemManager']
old = p['equipments'].get('weapon')
short = 0
if not old or old.get('name') != a.blade:
    if old:
        free = next((i for i in bag['items'] if i.get('deleted')), None)
        entry = {'name': old['name'], 'num': 1.0, 'time': 0.0, 'deleted': False}
        if free is not None: bag['items'][bag['items'].index(free)] = entry
        else: bag['items'].append(entry)
    p['equipments']['weapon'] = {'name': a.blade, 'time': 0, 'num': 1}
    price = items[a.blade]['buyPrice']
    short = max(0, price - bag['gold'])
    bag['gold'] = max(0, bag['gold'] - price)
json.dump(rec, open(os.path.join(a.out, 'saveSlot1'), 'w'))

# The quests: the game's own triggers, fired in story order in a run that loads slot 1.
tl = ['60 tap 448 220', '140 tap 244 160', '160 tap 329 182']
f = 420
for e in CHAPTER2:
    tl.append('%d event availableQuestTrigger {"event": "%s"}' % (f, e))
    tl.append('%d event taskQuestTrigger {"category": "event", "eventName": "%s"}' % (f + 4, e))
    f += 8
tl.append('%d event unlockChar {"charName": "circus-master"}' % f)
tl.append('%d event saveAll {"slot": 1}' % (f + 20))
open(os.path.join(a.out, 'in.txt'), 'w').write('\n'.join(tl) + '\n')
r = subprocess.run([a.mirage, '--documents', a.out, '--headless', '--frames', str(f + 60), '--set', 'isSplashScreen=false',
                    '--set', 'gameMode=menu', '--set', 'skipDialogs=true', '--set', 'lang=' + a.lang, '--input', os.path.join(a.out, 'in.txt')],
                   capture_output=True, text=True)
if r.returncode: sys.exit('mirage failed: ' + r.stderr[-2000:])
os.remove(os.path.join(a.out, 'in.txt'))
rec = json.load(open(os.path.join(a.out, 'saveSlot1')))
q = rec['QuestManager']
if 'meet-lila' not in q['active']: sys.exit('the circus\'s end did not hand on "meet-lila"')
quests = json.load(open(os.path.join(a.repo, 'data/Text/Quests.json')))
for name in [n for n in q['active'] if n != 'meet-lila' and quests.get(n, {}).get('isMainQuest')]:
    quest = q['active'].pop(name)
    quest['status'] = 'finished'
    quest['currentTaskIndex'] = len(quest['tasks'])
    q['finished'][name] = quest
json.dump(rec, open(os.path.join(a.out, 'saveSlot1'), 'w'))
for f in os.listdir(a.out):
    if f.startswith('saveSlot') and f != 'saveSlot1': os.remove(os.path.join(a.out, f))
open(os.path.join(os.path.dirname(a.out), 'key'), 'w').write(plans.key(0))
print('slot 1: level %d, %s, gold %d%s; active %s; finished main quests waiting: %s' % (
    rec['Player']['level'], a.blade, rec['ItemManager']['gold'], ' (%d short of its price)' % short if short else '',
    list(q['active']), [n for n in q['finished'] if n in quests and quests[n]['isMainQuest'] and n not in
                        json.load(open(os.path.join(a.src, 'saveSlot%d' % a.slot)))['QuestManager']['finished']]))
