import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lib import *
effect('alzirr-soul',1024,2048,59,[seq('alzirr-soul',[19]*6+list(range(20,36)),2400)],{'alzirr-soul':2400})
effect('behran-sit',128,64,1,[seq('behran-sit',[1,1,1],375,bounce=True)])
effect('circus-fire',128,256,9,[seq('circus-fire',[1,1,1,2,2,2,2,3,3,3,4,4,4,5,5,6,6,7,7,7,7,7,8,8,8,9],867)])
effect('crying-npc-effect',64,128,3,[seq('hand',[1,2,3],375,bounce=True)])
effect('dunia-sit',47,65,1,[seq('dunia-sit',[1,1,1],375,bounce=True)])
effect('jameel-event',524,126,10,[seq('jameel-event',[8,8,9,9,9,10,10],700,1)],{'jameel-event':700})
effect('magdalene-shoo',32,75,2,[seq('magdalene-shoo',[1,2],400,bounce=True)])
effect('raees-effect',256,512,14,[seq('raees-summon-top',[9,10,11,12],333,1),seq('raees-summon-bottom1',[5,6,7,8],333,1),
   seq('raees-summon-bottom2',[5,5,6,7,8],417,1),seq('raees-hitted',[1,2,3,4],400,1)],
   {'raees-summon-top':750,'raees-summon-bottom1':750,'raees-summon-bottom2':850,'raees-hitted':400})
effect('whistle-effect',16,32,4,[seq('idle',[1,2,3,4],667,1)],{'idle':667})
