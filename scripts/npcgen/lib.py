import json, math, os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)),'..','..','data')
def grid(w,h,n):
    cols=max(1,math.ceil(math.sqrt(n*w/h)))
    cols=min(cols,n)
    rows=math.ceil(n/cols)
    fw=w//cols; fh=h//rows
    return [{'x':(i%cols)*fw,'y':(i//cols)*fh,'width':fw,'height':fh} for i in range(n)]
def seq(name,frames,time,loop=None,bounce=False):
    s={'name':name,'frames':frames,'time':time}
    if loop is not None: s['loopCount']=loop
    if bounce: s['loopDirection']='bounce'
    return s
def spread(n,count,start=1):
    # n entries stepping through `count` atlas frames from `start`
    return [start+min(count-1,(i*count)//n) for i in range(n)]
def write(path,obj):
    p=os.path.join(ROOT,*path.split('.'))+'.json'
    os.makedirs(os.path.dirname(p),exist_ok=True)
    open(p,'w').write(json.dumps(obj,ensure_ascii=False,indent=1)+'\n')
    return p
def effect(name,w,h,n,seqs,delay=None,prefix=None):
    frames=grid(w,h,n)
    pre=prefix or name.split('/')[-1]
    d={'sheet':{'frames':frames,'sheetContentWidth':w,'sheetContentHeight':h},
       'frameIndex':{f'{pre}{i+1}':i+1 for i in range(n)},
       'sequenceData':seqs}
    if delay: d['delay']=delay
    return write('Image.DisplayEffect.'+name.replace('/','.')+'.sprite',d)

PHYS=os.path.join(ROOT,'Setting','PhysicsData.json')
def physics(name,hb,shadowHalfW=12):
    d=json.load(open(PHYS))
    x,y,w,h=hb['x'],hb['y'],hb['width'],hb['height']
    if name+'-shadow' in d['data']: return
    d['data'][name+'-shadow']=[{"pe_fixture_id":"","density":2,"friction":0,"bounce":0,"filter":{"categoryBits":2,"maskBits":65535,"groupIndex":-1},
        "shape":[-shadowHalfW,-3,shadowHalfW,-3,shadowHalfW,3,-shadowHalfW,3],"isSensor":False}]
    d['data'][name+'-body']=[{"pe_fixture_id":"","density":1,"friction":0,"bounce":0,"filter":{"categoryBits":4,"maskBits":65535,"groupIndex":-1},
        "shape":[x,y,x+w,y,x+w,y+h,x,y+h],"isSensor":True}]
    open(PHYS,'w').write(json.dumps(d,ensure_ascii=False,indent=1)+'\n')
def stats(name,speed=70,force=300,heads=('right',)):
    p=os.path.join(ROOT,'Image','NPC',name,'stats.json')
    if os.path.exists(p): return
    write('Image.NPC.'+name+'.stats',{'otherStats':{'movementSpeed':speed,'maxForce':force,'defaultHeads':list(heads)}})
def npc(name,w,h,n,seqs,rel,hb=None,extra=None,module=None):
    """seqs: list of (name, entries, time, flags) flags: 'bounce','once', int passes; rel: seq->(x,y) or (x,y) for all"""
    frames=grid(w,h,n)
    sd=[]; nxt=0
    for (sname,entries,time,*fl) in seqs:
        # entries step through the atlas in order, wrapping
        fr=[(nxt+i)%n+1 for i in range(entries)] if not isinstance(entries,list) else entries
        if not isinstance(entries,list): nxt=(nxt+min(entries,n))%n
        loop=None; bounce=False
        for f in fl:
            if f=='bounce': bounce=True
            elif f=='once': loop=1
            elif isinstance(f,int): loop=f
        sd.append(seq(sname,fr,time,loop,bounce))
    rx={}; ry={}
    for s in sd:
        r=rel[s['name']] if isinstance(rel,dict) else rel
        if r is None: continue
        rx[s['name']]=r[0]; ry[s['name']]=r[1]
    d={'sheet':{'frames':frames,'sheetContentWidth':w,'sheetContentHeight':h},
       'frameIndex':{f'{name}-{i+1}':i+1 for i in range(n)},
       'sequenceData':sd,'relativeX':rx,'relativeY':ry}
    if hb is not None: d['hitBoundary']=hb
    d.update({'attackBoundaries':{},'attackFrame':{},'throwFrame':{},'moveOnSequence':{}})
    if extra: d.update(extra)
    write(module or ('Image.NPC.'+name+'.sprite'),d)
