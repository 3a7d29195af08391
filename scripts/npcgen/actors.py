import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
HB={'x':-25,'y':-50,'width':55,'height':60}
def actor(name,seqs,rel=(0,-34),w=256,h=512,speed=70):
    n=sum(min(e,6) if not isinstance(e,list) else 0 for (_,e,*_) in seqs) or 1
    # each sequence gets its own strip of drawings (at most six), entries cycle through it
    frames=0; out=[]
    for (sname,entries,time,*fl) in seqs:
        k=min(entries,6)
        out.append((sname,[frames+1+(i%k) for i in range(entries)],time,*fl)); frames+=k
    npc(name,w,h,frames,out,rel,HB)
    stats(name,speed); physics(name,HB)
actor('aslan',[('idle',4,800,'bounce')],(0,-60))
actor('ayn',[('idle',4,800,'bounce')],(0,-60))
actor('avatar',[('idle',2,400)]+[(f'{d}-{s}',e,t,*f) for d in ['azalea','alzirr','siraj','ayn'] for (s,e,t,*f) in [('show',6,600,'once'),('idle',4,800,'bounce'),('hide',6,600,'once')]],(0,-60))
actor('achmed',[('idle',4,667,'bounce'),('die',6,900,'once'),('dead',1,1000)])
actor('balir-sword',[('idle',4,667,'bounce'),('talk',4,667,'bounce'),('walk',6,750),('dead',1,1000)])
actor('behran',[('idle',4,667,'bounce'),('talk',4,667,'bounce'),('walk',6,750),('sit',2,1000)]
      +[('idle-'+p,4,667,'bounce') for p in ['down','right','up']])
actor('cloth-tenda',[('idle',2,600),('idle-1',4,800),('idle-2',4,800),('idle-3',4,800)],(0,-40))
actor('dunia-city',[('idle',4,667,'bounce'),('talk',4,667,'bounce'),('walk',6,750),('idle-upright',4,667,'bounce'),('walk-right',6,750),('walk-up',6,750)])
actor('dunia',[('idle',4,667,'bounce'),('talk',4,667,'bounce'),('walk',6,750),('idle-upright',4,667,'bounce'),('walk-right',6,750),('walk-up',6,750),
                ('battle-run',6,600),('battle-stand',4,667,'bounce')])
actor('farzin',[('idle',4,667,'bounce'),('walk',6,750),('run',6,600),('wave',4,600,'bounce'),('idle-right',4,667,'bounce'),('idle-up',4,667,'bounce')])
actor('final-boss',[('idle',4,800,'bounce'),('float',4,800,'bounce')],(0,-70))
actor('goltas',[('idle',4,800,'once'),('idle2',6,900,'once'),('walk',6,750)])
actor('guru',[('idle',4,800,'bounce'),('stand',4,800,'bounce'),('mad',4,500,'bounce'),('payment',4,800,'once')]
      +[('stand-'+p,4,800,'bounce') for p in ['downleft','upleft']]+[('walk-down',6,750)]
      +[('mad-'+p,4,500,'bounce') for p in ['hold','shooing','angry']]+[('idle-downleft',4,800,'bounce')])
actor('kardinal',[('idle',4,800,'bounce'),('pre-idle-down',6,600,'once'),('idle-down',4,800,'bounce')],(0,-40))
actor('hunter',[('idle',4,667,'bounce'),('talk',4,667,'bounce'),('cry',4,667,'bounce'),('attack',6,600),('hit',4,400,'once'),('angry',4,500,'bounce'),
                 ('run',6,600),('run-fast',6,400)])
actor('jafar',[('idle',4,667,'bounce'),('walk',6,750),('dead',1,1000)])
actor('lila',[('idle',4,667,'bounce'),('walk',6,750)]+[('stand-'+p,4,800,'bounce') for p in ['downlefthoody','uplefthoody','upleft','downleft','left','downhoody']]
      +[('idle-downlefthoody1',6,600,'once'),('idle-downlefthoody2',4,800,'bounce'),('walk-uplefthoody',6,750),('walk-downlefthoody',6,750)]
      +[('idle-downleft1',6,600,'once'),('idle-downleft2',4,800,'bounce'),('run-lefthoody',6,500),('balloon',4,800,'bounce')])
# the boy who held the cardinal's djinn for the storm engine
actor('sacrifice-kid',[('idle',4,800,'bounce'),('stand',4,800,'bounce'),('break',6,900,'once'),('shock',4,400,'bounce'),('dying',4,1000,'bounce'),('die',6,900,'once')],
      (0,-20),w=128,h=256)
actor('manasseh',[('idle',4,667,'bounce'),('dead',1,1000),('laying',2,1000)])
actor('munnah',[('idle',4,667,'bounce'),('walk',6,750),('run',6,600),('cry',4,667,'bounce'),('shout',4,500,'bounce'),('angry',4,500,'bounce'),('fall',6,600,'once')])
actor('raees',[('idle',4,667,'bounce'),('walk',6,750),('hitted',10,1000,'once'),('summon',8,1000,'once')])
actor('rebel-army',[('idle',4,667,'bounce'),('walk',6,750)]+[('corpse-%d'%i,1,1000) for i in range(1,6)])
actor('sanaz',[('idle',4,667,'bounce'),('tied-idle',4,800),('tied-alter',4,600,'once'),('open-idle',4,800,'bounce')])
actor('spy',[('idle',6,1000),('walk',6,750)])
actor('veiled-man',[('idle',4,667,'bounce'),('walk',6,750)])
actor('weaver',[('idle',2,600),('idle-red',4,800),('idle-blue',4,800),('idle-green',4,800)],(0,-30))
actor('ziba',[('idle',4,667,'bounce'),('tied-tired',4,1000,'bounce')])
