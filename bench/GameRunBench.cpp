// Whole scenes as the game plays them headless: how many times faster than
// real time, the heap allocations a frame and the heap's peak. The multiples
// come from the measured frames' cost as the game's probe sums it in one run
// of the mirage binary (the probe written at the first measured frame and
// after the last), best and median of five runs; until 1 Jan 2027 they were
// the difference of two whole runs that differed only in their length, which
// under load fell within the start's noise (the empty map read 500 million
// times real time, a difference clamped at 1 us). The allocations come
// from one of this program's "--game" runs, on its counting heap (Main.cpp):
// the count at the first measured frame and at the frame after the last.
// Scenes: an empty battle map, a quiet town (tariq), the tutorial battle, and
// the busiest: the tutorial battle with three allies.
// Figures (RelWithDebInfo, taskset -c 14, machine under a load of 6 to 8 on
// 15 cores, 29 Dec 2026; fifteen pairs in three runs, multiples min / median;
// allocations a frame from the counted pair):
//                    multiples           allocations  heap peak
//   empty map        8,400 / 8,940 x     0.22 a frame  11.2 MB
//   quiet town       2,040 / 2,160 x     0.0057        10.8 MB
//   tutorial battle  3,090 / 3,260 x    16.7           11.7 MB
//   busiest scene    5,520 / 6,220 x     3.7           12.3 MB
// The quiet town took 0.11 blocks a frame, all the weather's: a cloud or gust
// built its config, its reader's log context, its pool key and its tweens'
// property maps every few seconds, and each timer came from the heap. Now a
// transition holds its properties in place, timers come from a kept pool, and
// the weather gives its placement directly: what is left (170 blocks in 30,000
// frames) is kept, not freed in its frame: a new cloud for its picture's pool
// when more of one drift at once than before, and the five-minute refresh's
// log line. Earlier figures (taskset -c 13, load 13 to 15, best / median / worst):
// empty map 15,050 / 8,680 / 8,240 x, quiet town 2,240 / 2,120 / 2,080 x,
// tutorial battle 3,390 / 3,180 / 2,970 x, busiest scene (noise) / 7,440 / 4,260 x;
// callgrind's instructions a frame (frames 300 to 2,300): quiet town 54,700,
// tutorial battle 29,900, busiest scene 38,100.
// The quiet town's fall from the 8,390 times of the first notes is its map: then
// tariq's record was a stub (two sections, no building, object, NPC or trigger);
// it now holds 3 buildings, 20 objects, 8 townspeople and 4 event triggers, and
// this build runs the stub at about 7,100 times. Of the town's 93,100
// instructions a frame 64,000 were the physics step: its sensors (the triggers,
// each NPC's) never slept, so each step re-tested their overlaps and moved
// their fixtures. Sensors now sleep like any still body (woken when moved,
// turned on or refiltered): 54,700 a frame, the step 26,000; the NPCs' quest
// marks measuring their figures' bounds are the next 10,000. The arrows of the
// pause menu's hidden book and help lists no longer blink (0.6 to 0.32
// allocations a frame); the rest are the townspeople's and the avatar's bobbing
// tweens, the title's glow pulsing behind the game and the draw order's sort.
// A creature made no longer decodes its whole sheet to learn its size (read once
// a file): the tutorial battle, where bandits keep coming, went from 2,260 to
// 3,180 times (median).
// 30 Dec 2026, 15 cores, the machine under a load of 45 to 60 (eight builds and
// their suites), this build (taskset -c 14) beside the one before (taskset -c 13),
// run at the same time; allocations a frame and heap peak, before -> now:
//   empty map        0.22 -> 0.22          10.2 -> 8.1 MB
//   quiet town       0.0057 -> 0.0057       9.8 -> 7.7 MB
//   tutorial battle 16.4 -> 2.35           10.7 -> 8.6 MB
//   busiest scene    3.7 -> 2.1            11.2 -> 9.2 MB
// The tutorial battle's 16 blocks a frame were the mini map's doors: every
// third frame each asked "noEnemiesLeft" and "noGatesLeft" with a payload built,
// copied and answered through the event bus (32 blocks a door). The doors now
// ask the two managers directly (a paused manager answers nothing, as its
// events do), and a hit's spark rows are read from the table once per kind,
// not copied cell by cell at each hit. What is left are the hits themselves:
// the hit records, the sparks' effect names, the pop-up numbers. The heap's
// peak fell by 2 MB in every scene: the texts of the two languages not in
// use are no longer read at the start. The multiples could not be read on
// this machine today: at a load of 45 to 60 on 15 cores a pair's difference
// is within its noise (medians 510 to 3,870 times, best over a million);
// the last readable ones are those above.
// A start (the tutorial battle, two frames, callgrind): 552.0 M instructions,
// 252.3 M (45.7 %) of them parsing data modules; now 477.0 M, 173.4 M (36.4 %).
// Each language's text tables are read when first read, so a start parses the
// language in use only (Chapter1, Chapter2, SideQuest and the localized lists
// in Indonesian and Japanese were 79 M); the fixture table (Setting.PhysicsData,
// 520 KB, 74.8 M, a third of the parse) is read at the first body made, so a
// start that stays on the title reads none of it. No module is parsed twice
// (one open each, 6,000 frames traced); plain json would not parse faster.
// The heap is what operator new holds; the software renderer's surfaces and
// the libraries' C heaps are not in it.
// 30 Dec 2026, morning (taskset -c 14, 15 cores under a load of 26 to 30):
// the quiet town takes nothing from the heap: allocations a frame 0.0057 -> 0
// (the counted pair: 214,739 blocks after 300 frames and after 30,300), its
// multiples 1,771 / 2,024 x (min / median). The 166 blocks of 30,000 frames
// were, found by MIRAGE_BENCH_TRACE_FROM (HeapCount.cpp): a cloud or gust made
// whenever more of one picture drifted at once than ever before (13 clouds and
// 2 gusts, about ten blocks each, and their pool's list growing), new slabs
// of transitions, the top layer's list of children growing, and the
// five-minute "timer onRefresh" entry of the log file (its path, date, line
// and stream built anew). Now the clouds and gusts that can drift at once
// are made when their class is switched on (kept apart from the idle ones,
// so the probe's "idle" count and the display tree are as before), timers and
// transitions are cut from slabs, and a log entry is written from kept
// buffers through a plain descriptor.
// BM_WholeProbe, the same morning: CPU a whole probe of the town (perf stat's
// task-clock, eight probes against none, five pairs, the build before beside
// this one): 13.6 / 18.4 ms -> 13.6 / 14.8 ms (min / median; another five
// pairs 16.5 / 19.2 -> 12.8 / 13.6 ms); callgrind: 102.5 M -> 92.0 M
// instructions a probe, of which the JSON text 30.8 M -> 23.2 M (the game's own
// writer in place of the library's serializer, byte for byte the same text)
// and the display tree 47.2 M -> 43.9 M (members put in their keys' order).
// What is left of a probe: the display tree's JSON nodes (about 2,000, each a
// map of a dozen members), 13 M of text measured for the first time, and
// the tree's destruction.
// In a window under Xvfb (the tutorial battle, 600 frames, measured by hand with
// perf and a "--game" run in the window, not run here): 85 % of the CPU is the
// software GL driver (59.8 % its generated code, 25.4 % swrast_dri), 2.1 % the
// game's own code (3 % with the C and C++ libraries it calls); peak resident
// 168 MB, of which our heap's peak is 6.7 MB, the rest the driver's and the
// libraries'. Drawing in the window allocates about 2,300 blocks a frame (the
// renderer's per-draw buffers), which the headless figures above leave out.
// 30 Dec 2026, evening (15 cores under a load of 38 to 61; callgrind, so the
// load does not count): a hideout frame once Ziv is found (13 people, 66
// bodies; frames 900 to 2,900) 68,340 -> 62,060 instructions, the physics
// step with Box2D's own work 25,390 -> 21,600. The step no longer takes a
// count on each body's display object (twice a step, the static bodies' too),
// and passes by a sleeping body once its display object holds its place.
// 30 Dec 2026, evening (load 55 to 70 on 15 cores; counts, not times): a
// window frame in the quiet town took 37.4 blocks (1,200 frames at the frame
// rate). Each text drawn copied its lines and its font file's name and built
// its texture's key; each shape built its outline and vertices anew; the mini
// map cut three strings from each door's key every third frame. Now the lines
// and the file are the fonts' own, the key and the shapes' lists are kept
// between frames, and a door's key is read through views: 0.147 a frame over
// 6,000 frames back to back. What is left are first sights, not frames: a
// picture first drawn is read, and the stand-in tally notes each picture the
// first time it sees it.
// 30 Dec 2026, evening: the heaviest furnished town (hadjara: 123 townspeople among
// its 24 pieces, their walls and its keepers' stalls) beside the quiet town,
// taskset -c 14, the machine under a load of 45 to 49 on 15 cores; three runs of
// five pairs, a frame's cost from the multiples (the runs' best, min / median of
// the runs' medians):
//   quiet town      best 8.9 us a frame, median 10.1 / 10.4 us;  2.36 allocations a frame, heap peak 10.1 MB
//   heaviest town   best 13.1 us a frame, median 13.5 / 15.5 us; 2.75 allocations a frame, heap peak 10.5 MB
// A frame of the heaviest town costs under a thousandth of its 16.7 ms.
// 31 Dec 2026, night (load 38 to 52 on 15 cores; counts, not times): a window
// frame in the quiet town takes 0 blocks over 6,000 frames, from 2.15 at the
// night's start. Two a frame were the list the save worker's delivery built
// every frame, empty or not; the rest were first sights: the stand-in tally's
// first look at the town, ten seconds in, met each of its pictures anew, and a
// cloud first drawn read its picture. Now a place's pictures are read, and
// their files looked up, while it loads, and a pool's stock when it is made.
// The GL driver compiles each drawing state it first meets and keeps it on
// disk for the next run, so the first run after a change pays for it: an
// uncounted run comes first.
// BM_WindowMemory the same night: the resident peak is 180 MB at the world
// map and 223 MB after the tenth map; with the window's canvas (a frame drawn
// only where it changed), two runs, 181 / 186 and 225 / 226 MB. Our heap's
// peak is 16.2 / 16.3 MB. The pictures are held to 96 MiB, those of the maps left
// behind given back first; the rest of the resident memory is the driver's.
// 31 Dec 2026, morning: the allocations a frame come from one run, not two
// subtracted. Under load the two runs of a window differed by more than what
// their extra frames took (the driver's threads, the timing of the window), and
// the count once read negative. Now the counting heap notes its count when the
// game's clock first reaches the first measured frame and the frame after the
// last (Main.cpp's --count). The window's quiet town, under a load of 30 on 15
// cores: 1 block in 6,000 frames (0.00017 a frame), the hero's first idle turn
// naming a sequence the name table had not met yet (a first sight, found with
// MIRAGE_BENCH_TRACE_FROM); the marked town the same 0.00017. Headless, the
// quiet town: 1 block in 30,000 frames; the tutorial battle 3.4 a frame.
// 31 Dec 2026, 09:30: a sprite sheet names its sequences when it is made, so
// the hero's first idle turn names nothing new: the window's quiet town takes 0
// blocks in 6,000 frames (main's build the same hour: 1, 0.00017 a frame).
// 1 Jan 2027, BM_WindowMemory/FortyPlaces (taskset -c 12,13, load 24 to 27): the
// resident peak 187 MB at the world map, 259 MB after the fortieth place,
// climbing about 1.8 MB a place. Read through the probe (cost.mallocInUseMB,
// render.textureBytes at each place's end): the C heap in use went 86 -> 151
// MB while the pictures' textures went 37 -> 88 MB (51 -> 361 pictures), so
// the climb was mostly the picture cache filling towards its 96 MiB, each
// picture held twice (our count and the GL driver's copy); our own heap's
// peak is 21.7 MB throughout. The cache is now held to 64 MiB, the frames cut
// from large sheets count in it, and the texts' textures are held to 8 MiB:
// 186 MB at the world map, 232 MB after the fortieth place (216 MB from the
// second place to the seventeenth; the rest are the largest maps' peaks).
// 1 Jan 2027, 20:00 (load 15 to 19 on 15 cores), BM_WindowMemory with the probe's
// counts at each place's end (resident now, the C heap in use, the pictures' and the
// texts' textures, the pictures held). FortyPlaces before: resident peak 214 MB after
// the tenth place, 232 after the fortieth; resident now 215 -> 227 (run to run up to
// 238); the C heap 116 -> 127 MB while the pictures stayed at 62-64 MiB (216 -> 318 ->
// 255 pictures) and the texts at 2-3 MiB; our heap's peak 22.1 MB. Holding the
// pictures to 150 as well as to their bytes left the climb as it was (the C heap 99 ->
// 114): what climbed was no texture but each map's data, kept twice (its text's tree
// in the data modules and its table) for every map met. A map's text is now read
// into its table and not kept, and the tables nobody holds go past the latest four.
// After: resident peak 213 MB from the second place to the nineteenth, 223 after the
// fortieth (its last steps are the largest maps' loading peaks, hadjara-summit's and
// DungeonSilence's); resident now 211 after the tenth, at most 218 after, 216 at the
// end; the C heap 114 -> 118-122 (the texts' textures 2 -> 3 MiB of it); our heap's
// peak 15.2 MB. Siege (from the cardinal's slot, the wall, the tower, the lever works,
// the palace park and the throne room twice, the first four sent the event of their
// "... cleared!" screen): before 227 MB peak, resident now 216-227; after 214 peak,
// 214-216 now, flat from the first siege map. The 568 MB of a window played through
// the siege to the final boss is not met by a tour of its maps; with the banner's
// raster unbounded again the tour's peak did not move either (so whether the cleared
// screen drew its banner in the tour is not shown here). It was a played route
// (its fights, scenes and the boss), which this tour leaves out. Left out too: sounds
// (none decoded in the tour: its hero fights nobody, decodedBytes 0), the fights'
// creatures and effects, the scenes, and the GL driver's own memory (the rest of the
// resident, about 100 MB, shown only as the difference).
// 1 Jan 2027 (taskset -c 3, load 10 to 13), the multiples from the probe's
// frame cost, best / median of five runs: empty map 18,350 / 18,210 x (0.91 us
// a frame; the pairs read 500 million times), quiet town 2,509 / 2,501 x
// (6.66 us a frame).
// 1 Jan 2027, 16:00 (taskset -c 14, load 10 to 11), with the CPU reference of the
// same run (CpuReference.h: 17.2 to 18.0 ms) and the median frame over it: the empty
// map 4.86 us a frame (x 3,430 median; 0.272 us per reference ms) -> 2.09 us (x 7,970;
// 0.120). The camera's shift that keeps the hero clear of the HUD measured the panels'
// bounds through the display tree every frame (a matrix with its sine and cosine for each
// object and each of its parents, the texts measured): 41,000 of the frame's 52,100
// instructions (callgrind, frames 300 to 2,300). The HUD now keeps each panel's bounds
// and measures again only when something they are made of changed (KeptBounds.h):
// telling that is a walk of the panels' plain fields; a part whose own fields changed
// (the hero's bars draining after a hit, a spot moving on the minimap) is measured
// again alone, and the whole only when a group above its parts changed or a part
// came or went. The empty frame: 21,500 instructions. In the battle of 20
// (BM_BattleGameFrame/20) the frame went 204,000 -> 189,000 instructions (frames 300
// to 800), the camera's share 21,600 -> 6,000; 106,000 of it is the physics step.
// 1 Jan 2027, 22:00-23:05 UTC (load 3 to 16 on 15 cores), what climbs after the tenth
// place of FortyPlaces. heaptrack of the window run, the game stopped just after the probe
// of the tenth place and of the fortieth (the heap then still held, not torn down), the
// live bytes by the first frame of ours in each allocation's stack: the pictures' driver
// copies (Renderer::textureFor) 66.1 -> 68.7 MB, the texts' (textTexture) 2.1 -> 3.9 MB,
// every other site of ours within +-0.4 MB (the data modules' parse +0.16); the driver's
// own allocations outside our calls did not climb. So what climbed were the two texture
// caches filling towards their bounds: the pictures' 64 MiB (62 at the tenth place) and
// the texts' 8 MiB, which a session with talk reaches (the siege played in a window: 0 ->
// 8 MiB and cleared at once, 918 lines held, each step of a line being typed out one of
// them). The texts' textures now give back the lines not drawn in the last frame, the
// longest unseen first, past 2 MiB (the lines on the screen are never given back, so a
// frame's lines are not rasterized anew whatever their bytes). FortyPlaces, before ->
// after: resident after the tenth place 227 -> 224 MB, most after it 235 -> 230, the C
// heap 115 -> 114 and at most 123 -> 121, the texts 1-3 -> 1-2 MiB; resident peak 242
// -> 238. TwentyPlacesTwice (the first twenty places, then the same twenty again):
// resident at the first round's end 230 MB, at most 232 over the second round; the C
// heap 117 -> at most 120; pictures 64 MiB and 273 held through the whole second round,
// texts 2 MiB. A place met again costs nothing more in our caches; what is left of the
// rise after the tenth place (224 -> 230) is the picture cache's last 2 MiB and, in the
// second round, 1 to 2 MB of the GL driver and the allocator's free room, which heaptrack
// shows in no allocation of ours.
// BM_ClearedBanner (a window, taskset -c 14, the CPU reference 17 to 31 ms): under a load
// of 15, the longest frame of the banner's flight 18.0 / 19.1 ms (min / median of three
// runs; 0.70 per reference ms), the result screen's first frames 13.5 / 14.0, the longest
// of the last four seconds it stands 12.7; under a load of 11, two runs of three: flight
// 12.1 / 12.8 and 12.6 / 13.1 ms (0.53 per reference ms), result 8.0 / 9.1 and 8.1 / 9.2,
// standing 5.5 and 6.7. The 0.7 s frame a player met is gone since the banner's text
// is rasterized at most four times its screen size.
// 2 Jan 2027, 01:40-02:00 UTC (taskset -c 4, load 6 to 15 on 15 cores, the CPU reference 14.9
// to 19.2 ms), five runs: the empty map x 5,445 to 5,712 (median; 2.92 to 3.06 us a frame,
// 0.171 to 0.200 us per reference ms), from x 4,580 (3.64 us, 0.235) at the start of the
// round on a core at load 2. Callgrind (frames 300 to 10,300): 50,900 -> 36,600 instructions a
// frame. The camera's look at the HUD's kept bounds walked each part's marks by recursion,
// asked each object its kind through a virtual call and compared its fields with a branch a
// field: 30,000 of the frame for the 200 objects of the panels and controls (153 of them the
// controls' buttons and slots). It is now one pass over the marks, each object read only once
// its group has shown it still holds it there, its fields compared bit for bit: 18,000. An
// unturned object's matrix takes no sine and cosine. What is left: that look (the controls
// 15,000, the panels 6,500), the see-through walk 3,000, the hero 2,600, the hero's bars and
// the panel behind them 2,700.
// BM_WindowMemory/FortyPlaces the same hour (taskset -c 4,5): resident after the tenth place
// 224 MB, at most 230 after it, peak 238; the C heap 114 at the tenth place, at most 121 after;
// the pictures 62 MiB at the tenth and 61 to 64 after, the texts 2 MiB; pictures held 218 at
// the tenth, up to 318 after. What the pictures keep on the CPU: beside their textures, only
// the few past 4,096 px keep their pixels, to cut the frames they draw from (the great
// sandman's sheet, 11.5 MB, on no map of this tour); no picture's decoded copy is kept once it
// is a texture. Under the software GL driver of these runs a texture's pixels are themselves
// in the C heap (heaptrack's Renderer::textureFor, 66 MB at 64 MiB counted): that is the
// picture drawn, not a copy beside it, and it lies in a card's memory on a GPU. The cap holds
// them: full from the third place, 61 to 64 MiB from the tenth on. What rises after the tenth
// (224 -> 230 MB, the C heap 114 -> 121) is the cap's last 2 MiB and, as smaller pictures take
// the room of larger ones (218 -> 318 held in the same bytes), what each texture costs the
// driver beside its pixels, which the count of bytes leaves out; the texts stay at 2 MiB.
// 2 Jan 2027, 03:20-04:00 UTC (taskset -c 12,13, load 1 to 9 on 15 cores), BM_WindowMemory,
// the build before beside this one, two to four runs each. The picture cache stood at its cap
// from the third place on: whatever the tour had met stayed until 64 MiB was full, so a
// place's level was the tour's length, not the place. Now a place left gives back the pictures
// drawn longest ago down to 32 MiB (the place just left fits: a door back reads nothing), and
// malloc_trim the memory they held. FortyPlaces, before -> after: resident after the tenth
// place 221-225 -> 197-200 MB, most after it 230-231 -> 201-205, peak 238 -> 212; the C heap
// 114 -> 89 at the tenth, at most 121 -> 96; the pictures at each place's end 61-64 -> 29-40
// MiB (218-318 -> 58-116 held). TwentyPlacesTwice, the same place met again against its first
// time: median rise 5.0-7.5 -> 1.5-4.5 MB (2.0 in the last run), most 26-30 -> 12 (the first
// place, which met a cache holding the world map only; of the others 14-17 -> 5-7). Siege: 227
// -> 190 MB after its first place, at most 230 -> 199, peak 230 -> 211; TenMaps: 221 -> 197
// at its end. What the most after the tenth place still adds (+4 to +8 MB) is the largest
// places', not the tour's: DungeonLever (the 30th), DungeonVulture (the 18th) and
// hadjara-summit (the 33rd) hold 54-55 MB of C heap beside their textures against the tenth's
// (frozen-tunnel) 49-50, the same in every run before and after, and with every picture given
// back at each change (190 against 187 MB). The map change's longest frame (the probe's last
// 240 frames 200 frames into each place): most 47-54 -> 45-48 ms (the largest maps' first
// decode), median 11-13 -> 18-20 ms (pictures of places left behind read again: towns of one
// city share their tiles); the give-back and trim take 1.5 to 5 ms of it. A texture under this
// software driver takes its pixels and 2 to 14 KB of the C heap (65 KB the largest, 1978 x
// 1469), measured at each creation: a hundred more pictures held cost half a megabyte, not the
// rise the note above puts on it; a picture given back is destroyed and its memory returned (the
// C heap falls with the cache). malloc_trim at each give-back within a place, or before each
// probe, moved the resident by at most 1 MB: the rest of the resident beside the C heap (105-111
// MB, the driver's code and the libraries) does not climb. Left out as before: sounds, fights,
// scenes.
// 2 Jan 2027, 04:00-04:30 UTC (taskset -c 10-13, load 13 to 18 on 15 cores), what the largest
// places hold over the tenth. FortyPlaces, three runs: resident 196.6-196.8 MB after the tenth
// place (frozen-tunnel), at most 200.8-201.1 after it (DungeonLever; DungeonVulture 199-200); the
// C heap 89.4 and at most 95.7, the same to 0.1 MB in every run. heaptrack of the tour stopped at
// the tenth place's end and at the thirtieth's: live bytes 87.42 -> 87.75 MB, of it the pictures'
// driver copies +1.1, the texts' +0.3, and every allocation site of ours within 0.1 (+0.15 in
// all: the map tables -0.06, creature descriptors +0.07). So the maps keep no data of ours beside
// what the tenth keeps. What the C heap adds there is a frame in flight: read at each of the last
// forty frames on DungeonLever it goes 92.3 <-> 95.6 MB, high on frames drawn whole straight to the
// window (about 90 draws, 210 triangles over 1136 x 640, the camera moving), low on those drawn
// into the canvas; frozen-tunnel stands at 89.3 (the hero idle, 3 of its 78 draws redrawn). Without
// SDL's batching the high frames are others, with the software driver's threads off the same:
// it is the GL driver's work on the frame's draws, held until the present, which a frame of the
// canvas flushes before the probe reads. Its pages stay resident between such frames. Left: the
// place's own pictures (39.8 MiB at DungeonLever's end against 37.8, each drawn), the driver's
// frame (about 3 MB while a whole frame waits for its present), ours 0.3 MB: +4.2 to +4.4 MB. Met
// straight from the world map, DungeonLever also has the software driver compile four drawing
// states (multiply and add blends on pictures of a power-of-two height), 2.9 MB of the C heap;
// in the tour they were compiled at the 16th and 17th places and none after. Left out as before.
#include <benchmark/benchmark.h>

#include "ChildRun.h"
#include "CpuReference.h"
#include "FrameFigures.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr long kLead = 300; // frames past the start, the map read and the allies' joining
constexpr int kPairs = 5;
constexpr double kFrameMs = 1000.0 / 60;

struct Scene {
    std::string map, kind;
    long frames = 0; // measured beyond the lead
    bool withAllies = false;
    bool ownMap = false; // a map of the benchmark's own, in a copy of the data
    bool window = false;  // drawn in a window under Xvfb, its frames back to back
    // A story slot of tests/e2e/story-slots (its English documents), continued
    // from the title, the hero then taken into `map`; the lead covers the load.
    std::string storySlot{};
    long lead = kLead;
    // Maps the hero is taken to in turn after the lead, `stay` frames each: {map, kind}.
    std::vector<std::pair<std::string, std::string>> tour{};
    long stay = 0;
    std::string events{}; // more lines of the input timeline, before the lead
    // With ownMap: the empty map is a dungeon too (the toad marsh's record under its name).
    bool ownDungeon = false;
};

using bench::quote;

fs::path workFolder() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("mirage-bench-gamerun-" + std::to_string(::getpid()));
}

class GameRuns {
public:
    explicit GameRuns(const Scene& scene) : scene_(scene) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (scene.ownMap) {
            fs::copy(MIRAGE_DATA_DIR, dir_ / "data", fs::copy_options::recursive);
            fs::create_directories(dir_ / "data/Image/Battle/Empty");
            std::ofstream(dir_ / "data/Image/Battle/Empty/Empty.json")
                << R"({"width": 480, "height": 320, "startPortal": "1", "startPositionX": 240, "startPositionY": 160,
                      "section": {"1": {"x": 0, "y": 0, "width": 480, "height": 320}}})";
            env_ = "MIRAGE_DATA_DIR=" + quote((dir_ / "data").string()) + " ";
            if (scene.ownDungeon) {
                const fs::path table = dir_ / "data/Text/Dungeons.json";
                auto dungeons = nlohmann::ordered_json::parse(std::ifstream(table), nullptr, false);
                if (dungeons.is_object() && dungeons.contains("DungeonToad")) {
                    dungeons["Empty"] = dungeons["DungeonToad"];
                    std::ofstream(table) << dungeons.dump(1);
                }
            }
        }
        // The hero is healed now and then, so no death ends a battle early.
        std::ofstream timeline(dir_ / "in.txt");
        timeline << scene.events;
        if (!scene.storySlot.empty())
            timeline << "60 tap 448 220\n140 tap 244 160\n160 tap 329 182\n" // "Continue", slot 1's card, "yes"
                     << "420 event changeMap {\"target\": \"" << scene.map << "\", \"type\": \"" << scene.kind
                     << "\", \"section\": \"1\"}\n";
        if (scene.withAllies)
            for (const char* ally : {"jameel", "goltas", "mirage"})
                timeline << "60 event testAddParty {\"ally\": \"" << ally << "\"}\n";
        for (size_t i = 0; i < scene.tour.size(); ++i)
            timeline << scene.lead + static_cast<long>(i) * scene.stay << " event changeMap {\"target\": \"" << scene.tour[i].first
                     << "\", \"type\": \"" << scene.tour[i].second << "\", \"section\": \"1\"}\n";
        if (scene.kind == "Battle" || !scene.tour.empty())
            for (long f = 120; f < scene.lead + scene.frames; f += 120) timeline << f << " event testSetPlayerStatus {\"hp\": 100000}\n";
    }
    ~GameRuns() { fs::remove_all(dir_); }

    // Wall milliseconds of a run of that many frames (and a whole probe written
    // after each frame of `dumpAt`); negative when it failed.
    double wallMs(const std::string& program, long frames, const std::vector<long>& dumpAt = {}, const std::string& parts = "") {
        const fs::path docs = dir_ / "docs";
        fs::remove_all(docs);
        fs::create_directories(docs);
        std::ofstream(docs / "EulaVersion.txt") << "20260101";
        std::string opening = " --set gameMode=default --set sceneCurrent=" + scene_.map + " --set sceneType=" + scene_.kind;
        if (scene_.storySlot.empty()) {
            std::ofstream(docs / "appSave") << R"({"EulaManager": {"Agree": true}})";
        } else {
            for (const auto& f : fs::directory_iterator(fs::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots" / scene_.storySlot / "English")) {
                const std::string name = f.path().filename().string();
                fs::copy_file(f.path(), docs / (name.rfind("saveSlot", 0) == 0 ? "saveSlot1" : name));
            }
            opening = " --set gameMode=menu";
        }
        // Without the wait for the display's refresh in the present; the loop still paces the frames.
        const std::string window = scene_.window ? "SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " : "";
        const std::string cmd = env_ + window + program + (scene_.window ? "" : " --headless") + " --seed 7 --documents " + quote(docs.string()) +
                                " --set isSplashScreen=false" + opening + " --input " + quote((dir_ / "in.txt").string()) +
                                " --frames " + std::to_string(frames) + (scene_.window ? " --unpaced" : "") + dumps(dumpAt, parts) + " >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(cmd.c_str());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        return rc == 0 ? ms : -1;
    }

    // allocations, held bytes, peak bytes of a counted run, and the allocations
    // counted by the start of frame marks.first and of frame marks.second (the
    // whole count where no marks are asked).
    std::vector<double> counted(long frames, const std::vector<long>& dumpAt = {}, const std::string& parts = "",
                                std::pair<long, long> marks = {-1, -1}) {
        const fs::path counts = dir_ / "counts.txt";
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string count =
            marks.first < 0 ? "" : " --count " + std::to_string(marks.first) + ":" + std::to_string(marks.second);
        if (wallMs(quote(self) + " --game " + quote(counts.string()) + count, frames, dumpAt, parts) < 0) return {};
        std::ifstream in(counts);
        std::vector<double> v(5);
        for (auto& x : v) in >> x;
        return in ? v : std::vector<double>{};
    }

    // A counted run whose marks hold the frames lead to lead + frames - 1: the
    // blocks they take are those of one run, so a loaded machine's way of
    // starting a run (threads, the driver, the timing of a window) cannot
    // pass for a frame's cost. One frame more runs past the last counted one.
    std::vector<double> countedFrames(long lead, long frames) { return counted(lead + frames + 1, {}, "", {lead, lead + frames}); }

    // The probe written after frame `f` of the last run, its parts only; null when there is none.
    nlohmann::json dumped(long f) const {
        std::ifstream in(dir_ / ("d" + std::to_string(f) + ".json"));
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }

private:
    std::string dumps(const std::vector<long>& at, const std::string& parts) const {
        std::string args;
        for (long f : at)
            args += " --dump " + std::to_string(f) + ":" + quote((dir_ / ("d" + std::to_string(f) + ".json")).string()) +
                    (parts.empty() ? "" : ":" + parts);
        return args;
    }

    Scene scene_;
    fs::path dir_ = workFolder();
    std::string env_;
};

void BM_GameRun(benchmark::State& state, Scene scene) {
    bench::CpuReference reference;
    GameRuns runs(scene);
    std::vector<double> multiples;
    std::vector<double> count;
    for (auto _ : state) {
        for (int i = 0; i < kPairs; ++i) {
            // The measured frames' own cost, as the game's probe sums it (the frame's work, its
            // waits for the file worker among it), from one run: two whole runs subtracted were
            // within their start's noise, and a clamped difference read as 500 million times.
            const long from = scene.lead, to = scene.lead + scene.frames;
            if (runs.wallMs(quote(MIRAGE_BINARY), to + 1, {from, to}, "cost") < 0) {
                state.SkipWithError("mirage failed");
                return;
            }
            const auto a = runs.dumped(from), b = runs.dumped(to);
            if (!a.is_object() || !b.is_object() || b["cost"].value("frames", 0L) - a["cost"].value("frames", 0L) != scene.frames) {
                state.SkipWithError("the probe did not count the measured frames");
                return;
            }
            auto sum = [](const nlohmann::json& d) { return d["cost"].value("meanMs", 0.0) * d["cost"].value("frames", 0.0); };
            multiples.push_back(scene.frames * kFrameMs / (sum(b) - sum(a)));
        }
        count = runs.countedFrames(scene.lead, scene.frames);
        if (count.empty()) {
            state.SkipWithError("the counted game run failed");
            return;
        }
    }
    std::sort(multiples.begin(), multiples.end());
    state.counters["xRealTime_best"] = multiples.back();
    state.counters["xRealTime_median"] = multiples[multiples.size() / 2];
    state.counters["xRealTime_min"] = multiples.front();
    // A frame's cost in the whole run's time: the best and the median pair.
    state.counters["frameUs_best"] = kFrameMs * 1000 / multiples.back();
    state.counters["frameUs_median"] = kFrameMs * 1000 / multiples[multiples.size() / 2];
    reference.report(state, {{"frameUs_median", kFrameMs * 1000 / multiples[multiples.size() / 2]}});
    state.counters["allocsPerFrame"] = (count[4] - count[3]) / static_cast<double>(scene.frames);
    state.counters["heapPeakMB"] = count[2] / (1 << 20);
    state.SetLabel(scene.map + " (" + scene.kind + (scene.withAllies ? ", three allies" : "") + "), " +
                   std::to_string(scene.frames) + " frames measured");
}

// The heap allocations a frame of a scene, headless or drawn in a window: one
// counted run, as above. In a window the frames run back to back (the timeline
// is the clock), so a picture first seen, a one-off, does not pass for a frame's cost.
void BM_FrameAllocations(benchmark::State& state, Scene scene) {
    if (scene.window && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    GameRuns runs(scene);
    std::vector<double> count;
    for (auto _ : state) {
        // The GL driver compiles a drawing state it has not met, and keeps it on disk for the next
        // run: a run first, so the counted one does not pay the driver's first sight.
        if (scene.window) runs.counted(scene.lead);
        count = runs.countedFrames(scene.lead, scene.frames);
        if (count.empty()) {
            state.SkipWithError("the counted game run failed");
            return;
        }
    }
    state.counters["allocsPerFrame"] = (count[4] - count[3]) / static_cast<double>(scene.frames);
    state.counters["heapPeakMB"] = count[2] / (1 << 20);
    state.SetLabel(scene.map + " (" + scene.kind + "), " + (scene.window ? "window under Xvfb, " : "headless, ") +
                   std::to_string(scene.frames) + " frames measured");
}

// A window's memory after a tour of places: the title, a story slot loaded,
// the world map, then each map of the tour in turn. One counted run: the
// resident peak (the GL driver's share with ours) after each place, and the
// peak of our own heap over the run; each map change's longest frame; and, on a
// tour that goes round twice, each place met again against its first time.
void BM_WindowMemory(benchmark::State& state, Scene scene) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    scene.window = true;
    scene.frames = static_cast<long>(scene.tour.size()) * scene.stay;
    GameRuns runs(scene);
    std::vector<long> ends; // the last frame on each place, the world map's first
    for (size_t i = 0; i <= scene.tour.size(); ++i) ends.push_back(scene.lead + static_cast<long>(i) * scene.stay - 2);
    // A probe 200 frames into each place: its last frames hold the map change's.
    constexpr long kChangeSeen = 200;
    std::vector<long> dumpAt = ends;
    for (size_t i = 0; i < scene.tour.size(); ++i) dumpAt.push_back(scene.lead + static_cast<long>(i) * scene.stay + kChangeSeen);
    std::sort(dumpAt.begin(), dumpAt.end());
    std::vector<double> count;
    for (auto _ : state) {
        count = runs.counted(scene.lead + scene.frames, dumpAt, "cost,render.textureBytes,render.textBytes,render.held,audio.decodedBytes,scene.isGameLoaded,scene.current");
        if (count.empty()) {
            state.SkipWithError("the counted game run failed");
            return;
        }
    }
    std::string places, held;
    double firstMB = 0, lastMB = 0, tenthNowMB = 0, mostNowMB = 0, tenthHeapMB = 0, mostHeapMB = 0;
    // A tour that goes round twice: the places of its second round against the end of its first.
    const size_t half = scene.tour.size() / 2;
    const bool twice = half > 0 && scene.tour.size() % 2 == 0 &&
                       std::equal(scene.tour.begin(), scene.tour.begin() + static_cast<long>(half), scene.tour.begin() + static_cast<long>(half));
    double firstRoundEndMB = 0, secondRoundMostMB = 0, firstRoundEndHeapMB = 0, secondRoundMostHeapMB = 0;
    std::vector<double> nowAt; // resident now after each place
    std::vector<double> changeMs; // each map change's longest frame
    for (size_t i = 0; i < scene.tour.size(); ++i) {
        const auto d = runs.dumped(scene.lead + static_cast<long>(i) * scene.stay + kChangeSeen);
        if (d.is_object()) changeMs.push_back(d["cost"]["recent"].value("maxMs", 0.0));
    }
    for (size_t i = 0; i < ends.size(); ++i) {
        const auto d = runs.dumped(ends[i]);
        const auto current = d.is_object() ? d["scene"].value("current", std::string()) : std::string();
        const std::string& place = i == 0 ? scene.map : scene.tour[i - 1].first;
        if (!d.is_object() || !d["scene"].value("isGameLoaded", false) || current != place) {
            state.SkipWithError(("the tour did not reach " + place + " (on \"" + current + "\")").c_str());
            return;
        }
        const double mb = d["cost"].value("peakResidentMB", 0.0), now = d["cost"].value("residentMB", 0.0);
        const double heap = d["cost"].value("mallocInUseMB", 0.0);
        if (i == 0) firstMB = mb;
        if (i == std::min<size_t>(10, ends.size() - 1)) tenthNowMB = now, tenthHeapMB = heap;
        if (i > 10) mostNowMB = std::max(mostNowMB, now), mostHeapMB = std::max(mostHeapMB, heap);
        if (twice && i == half) firstRoundEndMB = now, firstRoundEndHeapMB = heap;
        if (twice && i > half) secondRoundMostMB = std::max(secondRoundMostMB, now), secondRoundMostHeapMB = std::max(secondRoundMostHeapMB, heap);
        lastMB = mb;
        nowAt.push_back(now);
        auto whole = [](double x) { return std::to_string(static_cast<int>(x + 0.5)); };
        places += (i ? " " : "") + whole(mb);
        // Per place: resident now / the C heap in use / pictures' textures / texts' textures, MB; pictures held; decoded sounds, MB.
        const auto& r = d["render"];
        held += (i ? " " : "") + whole(now) + "/" + whole(d["cost"].value("mallocInUseMB", 0.0)) + "/" +
                whole(r.value("textureBytes", 0.0) / (1 << 20)) + "/" + whole(r.value("textBytes", 0.0) / (1 << 20)) + "/" +
                std::to_string(r.contains("held") ? r["held"].value("pictures", 0) : 0) + "/" +
                whole(d.contains("audio") ? d["audio"].value("decodedBytes", 0.0) / (1 << 20) : 0);
    }
    state.counters["residentMB_tenthPlace"] = tenthNowMB;
    state.counters["residentMB_mostAfterTenth"] = mostNowMB;
    state.counters["mallocMB_tenthPlace"] = tenthHeapMB;
    state.counters["mallocMB_mostAfterTenth"] = mostHeapMB;
    if (twice) {
        // The same place met again against its first time: what the tour's length added.
        std::vector<double> rise;
        for (size_t i = half + 1; i < nowAt.size(); ++i) rise.push_back(nowAt[i] - nowAt[i - half]);
        std::sort(rise.begin(), rise.end());
        state.counters["residentMB_samePlaceAgainMostRise"] = rise.back();
        state.counters["residentMB_samePlaceAgainMedianRise"] = rise[rise.size() / 2];
        state.counters["residentMB_firstRoundEnd"] = firstRoundEndMB;
        state.counters["residentMB_secondRoundMost"] = secondRoundMostMB;
        state.counters["mallocMB_firstRoundEnd"] = firstRoundEndHeapMB;
        state.counters["mallocMB_secondRoundMost"] = secondRoundMostHeapMB;
    }
    if (!changeMs.empty()) {
        std::sort(changeMs.begin(), changeMs.end());
        state.counters["mapChangeFrameMost_ms"] = changeMs.back();
        state.counters["mapChangeFrameMedian_ms"] = changeMs[changeMs.size() / 2];
    }
    state.counters["residentPeakMB_worldMap"] = firstMB;
    state.counters["residentPeakMB"] = lastMB;
    state.counters["heapPeakMB"] = count[2] / (1 << 20);
    state.SetLabel("window under Xvfb, " + std::to_string(scene.tour.size()) + " maps after the world map; resident peak MB after each: " +
                   places + "; resident now / C heap / pictures / texts MB / pictures held / sounds MB, after each: " + held);
}

// The "... cleared!" banner in a window: the hero on a dungeon with nobody left
// to fight, its progress checked at the lead, so the game clears it as after the
// last kill: the banner flies in from thirty times its size (a fifth of a second)
// and stands ten seconds, then the result screen opens. Each frame's own cost from
// the probe's frame costs summed before and after it; the frames of the banner's
// flight, the longest of the ten seconds it stands, and the result screen's first.
// Left out: the fight before (the kills, their sounds and effects), and the
// dungeon's own art (the map is empty).
void BM_ClearedBanner(benchmark::State& state) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    constexpr long kFlight = 13, kStands = 600, kResult = 6; // frames: 200 ms, the clear's 10 s, the result's first
    Scene scene{"Empty", "Battle", 0, false, true, true};
    scene.ownDungeon = true;
    scene.events = std::to_string(kLead) + " event checkDungeonProgress {}\n";
    bench::CpuReference reference;
    GameRuns runs(scene);
    std::vector<long> at;
    for (long f = kLead - 1; f <= kLead + kFlight; ++f) at.push_back(f);
    at.push_back(kLead + kStands - 2);
    for (long f = kLead + kStands - 1; f <= kLead + kStands + kResult; ++f) at.push_back(f);
    std::vector<double> flight, stands, result;
    for (auto _ : state)
        for (int run = 0; run < 3; ++run) {
            if (runs.wallMs(quote(MIRAGE_BINARY), at.back() + 1, at, "cost,scene.field.dungeon,scene.HUD.ClearDungeon") < 0) {
                state.SkipWithError("mirage failed");
                return;
            }
            auto sum = [&](long f) {
                const auto d = runs.dumped(f);
                return d.is_object() ? d["cost"].value("meanMs", 0.0) * d["cost"].value("frames", 0.0) : -1.0;
            };
            const auto shown = runs.dumped(kLead + 2), opened = runs.dumped(kLead + kStands + kResult);
            if (!shown.is_object() || !shown["scene"]["field"]["dungeon"].value("bannerShown", false)) {
                state.SkipWithError("the dungeon was not cleared: no banner");
                return;
            }
            if (!opened.is_object() || !opened["scene"]["HUD"]["ClearDungeon"].value("visible", false)) {
                state.SkipWithError("the result screen did not open");
                return;
            }
            double most = 0;
            for (long f = kLead; f <= kLead + kFlight; ++f) most = std::max(most, sum(f) - sum(f - 1));
            flight.push_back(most);
            // The banner standing: the frames between, as one mean (their longest is read by the probe's max).
            const auto before = runs.dumped(kLead + kStands - 2);
            stands.push_back(before.is_object() ? before["cost"]["recent"].value("maxMs", 0.0) : 0.0);
            most = 0;
            for (long f = kLead + kStands - 1; f <= kLead + kStands + kResult; ++f) most = std::max(most, sum(f) - sum(f - 1));
            result.push_back(most);
        }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["flightFrameMost_ms_min"] = *std::min_element(flight.begin(), flight.end());
    state.counters["flightFrameMost_ms_median"] = median(flight);
    state.counters["standingFrameMost_ms_median"] = median(stands);
    state.counters["resultFrameMost_ms_min"] = *std::min_element(result.begin(), result.end());
    state.counters["resultFrameMost_ms_median"] = median(result);
    state.counters["load1"] = bench::machineLoad();
    reference.report(state, {{"flightFrameMost_ms_median", median(flight)}, {"resultFrameMost_ms_median", median(result)}});
    state.SetLabel("window under Xvfb, an empty dungeon cleared at frame " + std::to_string(kLead) + ", three runs");
}

// A whole probe (the display tree, the world and the log, about a megabyte of
// JSON) of the quiet town: the run with eight of them against the same run
// without, in milliseconds a probe, min and median of five pairs.
void BM_WholeProbe(benchmark::State& state) {
    const Scene town{"tariq", "City", 0};
    GameRuns runs(town);
    const std::vector<long> at{300, 310, 320, 330, 340, 350, 360, 370};
    std::vector<double> each;
    for (auto _ : state)
        for (int i = 0; i < kPairs; ++i) {
            const double a = runs.wallMs(quote(MIRAGE_BINARY), 400), b = runs.wallMs(quote(MIRAGE_BINARY), 400, at);
            if (a < 0 || b < 0) {
                state.SkipWithError("mirage failed");
                return;
            }
            each.push_back((b - a) / static_cast<double>(at.size()));
        }
    std::sort(each.begin(), each.end());
    state.counters["msPerProbe_min"] = each.front();
    state.counters["msPerProbe_median"] = each[each.size() / 2];
    state.SetLabel("tariq, eight whole probes");
}

} // namespace

BENCHMARK(BM_WholeProbe)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameRun, EmptyMap, Scene{"Empty", "Battle", 30000, false, true})->Iterations(1)->Unit(benchmark::kMillisecond);
// The steady scenes are measured over 30,000 frames (a few hundred
// milliseconds of work): over fewer, the start's own spread on a loaded
// machine swamps them.
BENCHMARK_CAPTURE(BM_GameRun, QuietTown, Scene{"tariq", "City", 30000})->Iterations(1)->Unit(benchmark::kMillisecond);
// The heaviest furnished town: Hadjara's 123 townspeople among its houses, stalls, pines and their walls.
BENCHMARK_CAPTURE(BM_GameRun, HeaviestTown, Scene{"hadjara", "City", 30000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameRun, TutorialBattle, Scene{"Tutorial", "Battle", 30000})->Iterations(1)->Unit(benchmark::kMillisecond);
// The busiest scene that stays busy: the rebels' hideout once Ziv is found,
// 13 people and 65 bodies. (The tutorial battle with three allies, measured
// here before, holds no enemy from its 1,500th frame on.)
BENCHMARK_CAPTURE(BM_GameRun, BusiestScene, Scene{"hideout", "City", 30000, false, false, false, "Ziv-Found", 900})->Iterations(1)->Unit(benchmark::kMillisecond);
// Towns and dungeons of all three chapters, from a slot of chapter 2, ten seconds on each.
BENCHMARK_CAPTURE(BM_WindowMemory, TenMaps,
                  Scene{"Dulshara", "Places", 0, false, false, false, "Ziv-Found", 1000,
                        {{"tariq", "City"}, {"Tutorial", "Battle"}, {"tariq-market", "City"}, {"DungeonOasis", "Battle"},
                         {"new-rabab", "City"}, {"DungeonSnake", "Battle"}, {"hadjara", "City"}, {"palace-park", "Battle"},
                         {"zuhal", "City"}, {"frozen-tunnel", "Battle"}},
                        600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// Forty places of all three chapters, five seconds on each: a long session's memory.
BENCHMARK_CAPTURE(BM_WindowMemory, FortyPlaces,
                  Scene{"Dulshara", "Places", 0, false, false, false, "Ziv-Found", 1000,
                        {{"tariq", "City"}, {"Tutorial", "Battle"}, {"tariq-market", "City"}, {"DungeonOasis", "Battle"},
                         {"new-rabab", "City"}, {"DungeonSnake", "Battle"}, {"hadjara", "City"}, {"palace-park", "Battle"},
                         {"zuhal", "City"}, {"frozen-tunnel", "Battle"}, {"tariq-residential", "City"}, {"DungeonWolf", "Battle"},
                         {"new-rabab-market", "City"}, {"DungeonToad", "Battle"}, {"hadjara-temple", "City"}, {"DungeonTower", "Battle"},
                         {"zuhal-market", "City"}, {"DungeonVulture", "Battle"}, {"rebellion-HQ", "City"}, {"DungeonGrave", "Battle"},
                         {"hideout", "City"}, {"DungeonShaman", "Battle"}, {"carnival", "City"}, {"DungeonFlies", "Battle"},
                         {"zuhal-oasis", "City"}, {"DungeonQuake", "Battle"}, {"hadjara-rural", "City"}, {"DungeonEgg", "Battle"},
                         {"new-rabab-riverside", "City"}, {"DungeonLever", "Battle"}, {"tariq-market2", "City"}, {"DungeonDillo", "Battle"},
                         {"hadjara-summit", "City"}, {"DungeonSilence", "Battle"}, {"new-rabab-center", "City"}, {"DungeonHeal", "Battle"},
                         {"zuhal-residential", "City"}, {"Camp-Battle", "Battle"}, {"black-market", "City"}, {"DungeonAyn", "Battle"}},
                        300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The first twenty of those places, then the same twenty again: what a place costs the
// second time it is met, once the caches have met it.
BENCHMARK_CAPTURE(BM_WindowMemory, TwentyPlacesTwice,
                  Scene{"Dulshara", "Places", 0, false, false, false, "Ziv-Found", 1000,
                        [] {
                            std::vector<std::pair<std::string, std::string>> round{
                                {"tariq", "City"}, {"Tutorial", "Battle"}, {"tariq-market", "City"}, {"DungeonOasis", "Battle"},
                                {"new-rabab", "City"}, {"DungeonSnake", "Battle"}, {"hadjara", "City"}, {"palace-park", "Battle"},
                                {"zuhal", "City"}, {"frozen-tunnel", "Battle"}, {"tariq-residential", "City"}, {"DungeonWolf", "Battle"},
                                {"new-rabab-market", "City"}, {"DungeonToad", "Battle"}, {"hadjara-temple", "City"}, {"DungeonTower", "Battle"},
                                {"zuhal-market", "City"}, {"DungeonVulture", "Battle"}, {"rebellion-HQ", "City"}, {"DungeonGrave", "Battle"}};
                            auto tour = round;
                            tour.insert(tour.end(), round.begin(), round.end());
                            return tour;
                        }(),
                        300})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// The siege of Shammas from the cardinal's slot: the wall, the tower, the lever works,
// the palace park and the throne room, ten seconds on each, then the tour again.
// The first four show their "… cleared!" screen.
BENCHMARK_CAPTURE(BM_WindowMemory, Siege,
                  Scene{"hadjara", "City", 0, false, false, false, "Capture-And-Cardinal", 1000,
                        {{"DungeonWall", "Battle"}, {"DungeonTower", "Battle"}, {"DungeonLever", "Battle"}, {"palace-park", "Battle"},
                         {"Throne-Room", "Battle"}, {"DungeonWall", "Battle"}, {"DungeonTower", "Battle"}, {"DungeonLever", "Battle"},
                         {"palace-park", "Battle"}, {"Throne-Room", "Battle"}},
                        600,
                        // Each dungeon's "… cleared!" screen, five seconds into the first stay there.
                        "1300 event displayClearDungeon {\"isCleared\": true}\n1900 event displayClearDungeon {\"isCleared\": true}\n"
                        "2500 event displayClearDungeon {\"isCleared\": true}\n3100 event displayClearDungeon {\"isCleared\": true}\n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearedBanner)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FrameAllocations, WindowQuietTown, Scene{"tariq", "City", 6000, false, false, true})->Iterations(1)->Unit(benchmark::kMillisecond);
// Townspeople with quest marks in view, one under the task panel: each mark looks for
// the HUD's top panels every frame (4 blocks a frame before they were kept off the heap).
BENCHMARK_CAPTURE(BM_FrameAllocations, MarkedTown,
                  Scene{"rebellion-HQ", "City", 6000, false, false, false, "", kLead, {}, 0,
                        "30 event displayHUD {\"mode\":\"default\"}\n"
                        "40 event callNPCFunction {\"npc\":\"side-quest-27-1\",\"func\":\"updateQuestMark\",\"params\":[\"quest-available\"]}\n"
                        "45 event updateRecentTask {\"questName\":\"recruitment\",\"questDisplayName\":\"Bagian dari Pemberontak\","
                        "\"taskDescription\":\"Raih kepercayaan Rabab Baru, lalu lapor ke markas\",\"taskName\":\"recruitment\"}\n"
                        "60 event testPlacePlayer {\"x\":884,\"y\":970}\n"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
