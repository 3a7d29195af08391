import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
HB={'x':-25,'y':-50,'width':55,'height':60}
def person(name,w,h,n,seqs,rel,hb=HB,extra=None,speed=70):
    npc(name,w,h,n,seqs,rel,hb,extra)
    stats(name,speed)
    physics(name,hb)
person('algojo',512,512,18,[('idle',4,800,'bounce'),('walk',6,1200),('stand',4,800,'bounce'),('push',4,800,'once')],
    {'idle':(0,-34),'walk':(0,-34),'stand':(0,-34),'push':(5,-34)})
person('champion',256,512,15,[('idle',3,666,'bounce'),('angry',3,666,'bounce'),('laugh',2,250),('serious',3,666,'bounce'),('talk',14,2800)],
    {'idle':(2,-35),'angry':(4,-35),'laugh':(-2,-33),'serious':(-2,-35),'talk':(-2,-35)})
person('circus-event',344,80,4,[('idle',2,400),('scared',2,400)],(-5,-18))
person('duniaxlila',512,128,6,[('idle',3,375),('hold',3,667)],(-5,-16),hb={'x':-40,'y':-75,'width':95,'height':90})
person('zared-camel',1024,256,10,[('idle',5,650),('lick',5,650)],(-9,-20))
# exotic idle: a b c d c b a b c e c b over five drawings; pull shows the other three
person('exotic',512,512,18,[('talk',6,1200),('idle',[7,8,9,10,9,8,7,8,9,11,9,8],2400),('pull',[12,13,14],375,'once'),('angry',[15,16,17,18],500,'bounce')],
    {'talk':(2,-25),'idle':(2,-25),'pull':(2,-25),'angry':(2,-30)})
person('jareth',256,512,8,[('idle',4,667,'bounce'),('talk',4,667,'bounce')],{'idle':(-3,-35),'talk':(-1.5,-35)})
person('kareem',256,512,10,[('idle',4,500,'bounce'),('walk',6,1000)],(2,-30))
person('lila-behran',256,512,7,[('idle-before',[1,2],333),('idle',[3,4,5,5],667,'once'),('idle-after',[6,7],333)],(20,-23))
person('magdalene',116,470,11,[('idle',2,400),('talk',4,700,'bounce'),('shoo',2,400),('scared',3,500,'once'),('scared-loop',[10,11],333)],
    {'idle':(0,-15),'talk':(0,-19),'shoo':(0,-19),'scared':(-4,-13),'scared-loop':(-4,-13)},
    extra={'moveOnSequence':{'scared':{'2':{'dx':-20,'dy':-20}}}})
person('minister',512,512,18,[('idle',[9,9],250),('die-dead',[4,5,6,7,9,9],750,'once'),('die-beg',[2,3],250),('die-start',[1,1],250),
    ('stand',[10,11,12,13],500,'bounce'),('bow-up',[14,14],250),('bow-down',[15,15],250),('point-loop',[16,17],375),('point-start',[18,18],250)],
    {'idle':(-2,-32),'die-dead':(-2,-32),'die-beg':(-2,-32),'die-start':(-2,-32),'stand':(-2,-32),'bow-up':(6,-15),'bow-down':(6,-15),'point-loop':(6,-32),'point-start':(6,-32)},speed=80)
person('misha',128,256,14,[('idle',[1,2,3,4,3,2,1,2,3,5,3,2],2000),('sleep',[6,7,8,9],1000,'bounce'),('sob',[10,11],333),('cry',[12,13,14],500,'bounce')],
    {'idle':(-1,-14),'sleep':(7,-10),'sob':(0,-10),'cry':(0,-10)},hb={'x':-15,'y':-40,'width':30,'height':45})
person('priest',256,512,11,[('pre-stand',[1,2,3,3],667,'once'),('stand',[4,5],333),('idle',[6,7,8,9,10,11],1000)],
    {'pre-stand':(-2,-32),'stand':(-2,-32),'idle':(-2,-30)})
person('qabul',256,512,18,[('idle',[1,2,3,4,3,2,1,2,3,5,3,2],1500),('apologize',[6,7],400),('turn',[8,9,9,10,10],625,'once'),('run',[11,12,13,14,15,16,17,18],800)],(0,-34))
sultan_move=[2+min(7,(i*8)//65) for i in range(65)]+[9]
person('sultan',512,512,9,[('idle',[9,9],1000),('move',sultan_move,2167,'once'),('sit',[1,1],1000)],(-15,-35))
