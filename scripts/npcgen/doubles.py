import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
def double(name,w,h,n,seqs,rel,after,summon,start,end,extra=None,hb=None):
    x={'afterAttack':after,'summonPosition':{'x':summon[0],'y':summon[1]},
       'effectPosition':{'start':{'x':start[0],'y':start[1]},'end':{'x':end[0],'y':end[1]}}}
    if extra: x.update(extra)
    npc(name,w,h,n,seqs,rel,hb,x)
    stats(name,60,300)
    physics(name,{'x':-25,'y':-50,'width':55,'height':60})
double('estel',1354,194,10,[('attack',18,2200,'once'),('attack-loop',2,200),('attack-end',20,1000,'once'),('idle',7,1000,'bounce')],(0,-80),'attack-loop',(60,5),(0,20),(0,20))
double('izliv',512,512,9,[('idle',4,600,'bounce'),('attack',12,1200,'once'),('attack-loop',4,400),('attack-end',5,500,'once')],(0,-70),'attack-loop',(40,9),(0,30),(0,20))
double('levant',512,512,6,[('attack',12,1200,'once'),('attack-loop',6,400,6),('attack-end',4,400,'once'),('idle',2,200)],(0,-80),'attack-loop',(-10,9),(0,30),(0,20))
double('odgovor',1957,242,9,[('attack',18,1500,'once'),('idle',2,1000,'once'),('attack-hold',4,383,'once'),('attack-loop',2,133),('attack-end',9,750,'once')],(0,-80),'attack-hold',(20,-10),(0,30),(0,30))
double('shiqq',248,942,12,[('attack',22,1666,'once'),('attack-loop',2,167),('idle',2,167)],(0,-60),'attack-loop',(40,9),(0,30),(0,30))
double('temiz',512,512,9,[('idle',4,600,'bounce'),('attack',12,1200,'once'),('attack-loop',4,400),('attack-end',5,500,'once')],(0,-70),'attack-loop',(40,9),(0,30),(0,20))
double('usta',1024,1024,13,[('idle',4,600,'bounce'),('attack',12,1200,'once'),('attack-loop',4,400),('attack-end',5,500,'once')],(0,-70),'attack-loop',(40,9),(0,30),(0,20))
double('vabette',256,256,10,[('idle',2,200),('attack',4,400,3),('attack-loop',4,500),('attack-end',4,500),('artefact',4,200)],
    {'idle':(0,-35),'attack':(0,-70),'attack-loop':(15,-70),'attack-end':(15,-70),'artefact':(0,-35)},'attack-loop',(40,9),(0,30),(0,20))
double('vazdiin',852,163,6,[('attack',29,1500,'once'),('attack-loop',2,200),('idle',2,200)],(0,-80),'attack-loop',(-70,40),(0,20),(0,20))
double('zelen',128,1024,7,[('idle',4,500,'bounce'),('attack',18,1500,'once'),('attack-loop',6,500),('attack-end',4,400,'once')],(0,-60),'attack-loop',(40,9),(0,30),(0,20))
double('zima',512,1024,17,[('idle',2,1000),('attack',11,1100,'once'),('attack-loop',6,300),('event',8,1000,'once')],(0,-60),'attack-loop',(50,9),(0,30),(0,20),
    extra={'attackFrame':{'attack-loop':{'6':0}},'attackBoundaries':{'attack-loop':{'x':-20,'y':-60,'width':210,'height':80}}})
HB={'x':-25,'y':-50,'width':55,'height':60}
npc('invi-ziv',512,2048,5,[('idle',5,625,'bounce')],(2,-90),HB); stats('invi-ziv',60,300); physics('invi-ziv',HB)
# the djinn that rises behind Jameel: sheet, index and sequences only
frames=grid(512,1024,11)
write('Image.NPC.jameel.djinn',{'sheet':{'frames':frames,'sheetContentWidth':512,'sheetContentHeight':1024},
   'frameIndex':{f'djinn-{i+1}':i+1 for i in range(11)},
   'sequenceData':[seq('idle',[1+min(10,(i*11)//26) for i in range(26)],2400,1)]})
# Jameel himself in story scenes
person_hb=HB
npc('jameel',256,512,34,[('idle',4,667,'bounce'),('talk',4,667,'bounce'),('walk',6,750),('djinn',2,400),('dying-fall',4,500,'once'),('dying-laydown',2,667),
    ('down',4,667,'bounce'),('walk-front-left',6,750),('idle-downleft',4,667,'bounce'),
    # his rage on the highland
    ('angry',4,500,'bounce'),('die',4,500,'once'),('attack',4,400,'once'),('uppercut',4,400,'once'),('angry-transition',6,600,'once'),
    ('angry-saiyan',4,400,'bounce'),('angry-punch',4,400,'once'),('angry-punchhold',2,400),('angry-punchback',4,400,'once'),('angry-upset',4,667,'bounce')],
    {'idle':(0,-34),'talk':(0,-34),'walk':(0,-34),'djinn':(0,-34),'dying-fall':(4,-28),'dying-laydown':(8,-12),
     'down':(0,-34),'walk-front-left':(0,-34),'idle-downleft':(0,-34),'angry':(0,-34),'die':(4,-28),'attack':(0,-34),'uppercut':(0,-34),
     'angry-transition':(0,-34),'angry-saiyan':(0,-34),'angry-punch':(0,-34),'angry-punchhold':(0,-34),'angry-punchback':(0,-34),
     'angry-upset':(0,-34)},HB)
stats('jameel',90,400); physics('jameel',HB)
