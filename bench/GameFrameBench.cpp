// The game's own frame under a crowd, as the player's game runs it: the field
// its reader builds, the sorted layer and its depth sort, the Box2D bodies, the
// HUD, the managers, the pop-ups and sparks of every hit; each frame's cost is
// the one the game's loop measures and the probe reports.
//
// - BM_BattleGameFrame/N, headless: a copy of the tutorial map whose only
//   enemies are N of its own (bandits and scorpions, level 5) round the hero, at
//   the density of the fake-world battle (200 in 1,400 x 800 px); the hero
//   strikes every 20 frames and is healed every two seconds, so no death of his
//   ends the fight (his blows fell a few of the crowd).
// - BM_StatusGameFrame/N, headless: the tutorial battle with N scorpions spawned
//   on a grid round the hero, each burned, poisoned and hastened (none silenced).
// - BM_BattleDrawnFrame/N: the battle in a window under Xvfb, its frames run
//   back to back: the frame with its drawing and presenting, which a headless
//   run leaves out (headless, the game draws only the frames it shoots).
//
// Each run plays kLead frames, then kMeasured frames are measured (the probe's
// window of exact frame costs): min, median and mean are of those frames. The
// frames are played twice in a process of the benchmarks, on its counting heap
// (allocsPerFrame: the blocks over all measured frames; allocsMedianFrame: the
// median frame's), and twice in build/mirage, reading the probe as a scenario
// does. The lower median of each is compared: the benchmark fails when the two
// differ by more than kAgreeFactor. load1: the machine's one-minute load at the
// start. The scenario beside it is CrowdFrame (tests/e2e/CrowdFrameScenario.cpp).
//
// 1 Jan 2027, taskset -c 9, RelWithDebInfo, ms a frame (min / median / mean),
// before (the depth sort re-inserting the layer, every creature's hit sensor
// meeting every other's) under a load of 19-27, after under a load of 25-32:
//   battle, 50:         0.078 / 0.101 / 0.117  ->  0.039 / 0.049 / 0.063
//   battle, 1,000:      1.765 / 2.180 / 3.189  ->  1.027 / 1.244 / 1.816
//     a creature at 1,000 against 50: median 1.08x -> 1.26x, mean 1.36x -> 1.43x
//     heap blocks: 35.6 a frame over all (the deaths, their drops and their
//     achievements' events), 9 in the median frame (5 at 50); unchanged
//   statuses, 50:       0.0024 / 0.0043 / 0.011 ->  0.0023 / 0.0041 / 0.0098
//   statuses, 1,000:    0.035 / 0.068 / 0.447   ->  0.035 / 0.069 / 0.265
//     a creature at 1,000 against 50: mean 1.99x -> 1.35x (the ticks' frames,
//     whose pop-ups sent the old sort through the layer once a piece)
//   drawn in a window under Xvfb, after: 50 9.79 / 10.83, 1,000 15.50 / 20.91
// The probe read the same frames within 4 % in every run (probe_vs_bench 0.96-1.05).
//
// 1 Jan 2027, later, taskset -c 9, load 5-27 (others building), heap blocks a
// frame over the 240 measured, before -> after (the minimap's spots asked into
// kept room, the steering grid's spills given room, a kill's and a press's
// payloads built field by field, orb and footprint configs converted, not
// printed and read back):
//   battle, 1,000:  35.6 -> 25.3 a frame over all, median frame 9 -> 3;
//                   71 of the 240 frames still take 10 or more (the kills: about
//                   120 blocks a kill, in the events of score, orb, achievements,
//                   quest, drop, EXP and HUD, and the sparks and pop-ups)
//   battle, 50:     median frame 5 -> 1, 14.5 a frame over all; the frame of a
//                   blow's release takes 22 (34 before), of which 10 build the
//                   touch's payload to the hero
//   not met: fewer than 10 a frame over the run with kills, and under 10 on a
//   frame with a blow. ms a frame (min / median / mean), load 3.1: 50 0.040 /
//   0.051 / 0.057, 1,000 1.06 / 1.25 / 1.48; statuses 1,000 0.034 / 0.068 / 0.274.
// A new touch on the 1,000 crowd (27,300 display objects, 7 of them listening),
// the hit test alone timed in the game (22 touches a run, three runs): median
// 11.0-15.3 ms before, 6.5-6.7 ms after under a load of 15-25; 6.4-8.8 ms before,
// 3.6 ms after under a load of 8-14, once the field's box is no longer added up
// over every creature. What is left is the walk over every object to find the
// listeners, which a touch still pays in full: not met.
// After (1 Jan 2027, later), each object counting the listeners in its tree, the
// walk passes by every tree where nothing listens: the stage's 27,185-27,536
// objects, 75 of them listening (the HUD's and the field's), a touch visits
// only the trees that hold one. Timed in build/mirage round the walk of each
// new touch (47 a run: the hero's strike keys and 22 taps on the field; the
// 1,000 map, headless, taskset -c 14, six runs, load 19-22), with the old walk
// over every object timed on the same touches beside it, both finding the same
// objects each time:
//   new walk: median 0.012-0.018 ms, 90th percentile 0.07-0.08 ms
//   old walk: median 4.1-8.6 ms,     90th percentile 4.3-20.8 ms
// The longest new touch of a run is the same each run, the first tap on the
// field: 0.29 ms at its least, up to 5.4 ms in runs that are the same frame for
// frame, so the rest is a loaded core's stalls. Met.
//
// 1 Jan 2027, later still, taskset -c 14, load 16-22 (others building and
// testing), heap blocks over the 240 measured frames (a blow's release: the most
// on a frame that releases one, allocsReleaseFrameMost), before -> after (a
// press's touch and the stick's answer sent in records kept with their room, the
// HUD's panels asked into the camera's kept room, a blow's state and the hero's
// action read in place, a kill's experience, unlock, achievement and progress
// records built field by field or into kept room, the event's name written into
// the room of a kept record):
//   battle, 50:     16.0 -> 10.7 a frame over all; a blow's release 17-29 -> at most 7
//                   (the touch's payload was 10 of them)
//   battle, 1,000:  26.9 -> 19.8 a frame over all (25.3 in the notes above, the
//                   game has changed since), median frame 3 -> 3
//                   (the most on a blow's release 9, the frames of its kills after it)
//   ms a frame (min / median / mean), load 22, after: 50 0.043 / 0.056 / 0.084,
//   1,000 1.18 / 1.68 / 3.37 (the probe read the same within 3 %)
//   met: under 10 on a blow's release (the benchmark fails at 50 from 10 on).
//   not met: under 10 a frame over the run with kills at 1,000. What is left
//   comes on the frames a blow lands in the crowd (it hits several at once and
//   fells a few: ten fall in the run), hundreds of blocks each, spread thin: the kill's
//   own events (orb, quest, mini-map, drop; most names longer than a short
//   string, so EventBus's dispatchEvent builds a std::string for each), the
//   listeners' JsonReader (each member read copies its source's name and path),
//   the orb's pictures, the pop-ups' and sparks' sprites and groups, a sprite's
//   event copying a long sequence name (platform::SpriteEvent), the achievement
//   rules and the drop tables. Each is a change to a widely included header
//   (EventBus.h, Display.h, JsonReader.h) or a pool of the field's pictures.
//
// 1 Jan 2027, the platform layer's share, taskset -c 14, heap blocks a frame
// over the 240 measured, the old and the new build run in turns (load 17-18,
// the test suite running beside them; the ms figures under that load are too
// noisy to compare), before -> after (an event's name looked up as it is given,
// a sprite's event naming its sequence in the sheet, a JSON reader sharing its
// source's name and finding a path only for a log line, a touch's listeners
// and the sounds started kept in room of their own):
//   battle, 50:     10.6 -> 9.3 a frame over all, median frame 1 -> 0, a blow's
//                   release at most 7 -> 6
//   battle, 1,000:  19.8 -> 17.2 a frame over all, median frame 3 -> 2, a blow's
//                   release at most 9 -> 8 (of the run's 4,750 blocks: 204 the
//                   sprites' events, about 200 the listeners' readers, 41 the
//                   sounds started, 24 the touches, the rest the long names)
//   what the platform layer still takes on the kill frames: each JSON record
//   sent to a listener is given its "name" (468 blocks in the 1,000 run: a member
//   and its text, unless the sender keeps the record); the first read of an
//   effect's sheet (about 100, once a run); the pictures made for the kills (their
//   groups' lists and paths, about 200); the text measured for new numbers (36).
//   Not met by this share alone: under 10 a frame over the run at 1,000.
// 1 Jan 2027, later again, the game layer's share, taskset -c 14, load 12-14
// (others building and testing), heap blocks over the 240 measured frames,
// before (the notes above, read again the same way at the start: 10.6 and 19.8)
// -> after (a kill's records, its score, orb, achievements, quest, mini-map, drop
// and removal, and a hit's, the hero's HUD and score and the camera's and the
// combo's signals, a building's fade as the crowd pushes the hero through it,
// sent from room their sender or the battle side keeps, with a listener's answer
// left out of the next; a blow's walk over the enemies in kept room; a kill's
// achievement, its unlock and the orb it drops, and the hero's statuses a blow
// asks for a buff, read in place, not copied or indexed by long names; a grid
// cell's emptied spill taken by the next cell that spills; a kind without hit
// sounds said once a map, not logged on every hit; the pause menu's dots lit from
// the HUD's own set; the level-up's effects made with the battle map, so its first
// one parses no table in the fight):
//   battle, 50:     10.6 -> 6.3 a frame over all, median frame 1 -> 1, a blow's release at most 7 -> 7
//   battle, 1,000:  19.8 -> 10.2 a frame over all, median frame 3 -> 2
//   ms a frame (min / median / mean) after, load 12.1: 50 0.043 / 0.058 / 0.067,
//   1,000 1.18 / 1.53 / 1.59 (the probe read the same within 1 %)
//   met at 50 (under 8). Not met at 1,000: of the 2,436 blocks left in the run
//   about 870 are the platform layer's (dispatchEvent's names, JsonReader's
//   copies, a sprite's events, the physics' contacts, the tweens); in the game
//   layer, each kill's new orb (about 20 blocks: the orbs lie where they fell,
//   none goes back to its pool in the run), the pop-ups and sparks a blow shows
//   beyond what their pools hold (made once each, about 30 a pop-up), an effect's
//   entry in its creature's map, a sound's channel and callback, a hit's tint and
//   its timer and the drop's answer.
// 1 Jan 2027, 16:20 UTC, the status crowd of 1,000 (burned, poisoned, hastened, all
// set on one frame, so every tick of the crowd lands on the same frame; each tick
// frame is also the fifth frame that steps every aura), taskset -c 14, load 13 to 17,
// the CPU reference 17.9 to 18.8 ms. The longest frame of the measured window (the
// probe's recent maxMs, which holds two ticks of both statuses, 2,000 hits each, and
// one of the burn), the old build beside this one: 3.80 / 4.91 ms -> 1.71 / 2.06 ms
// (probe_max_ms_perRef 0.208 -> 0.095 / 0.111); the median frame unchanged (0.08 to
// 0.13 ms). Frame by frame (the game's own costs, traced by hand): before, the first
// burn tick 25 to 32 ms and the first poison tick 21 to 27 (a thousand new pop-ups,
// eight sprites each, their sheet read anew for each), the later ticks 1.5 to 4 ms;
// after, every tick frame 1.8 to 2.2 ms and the frames after it 1.2 to 2.7 (the
// aura frames of this crowd alone read 1.0 to 2.7 ms at this load). A hit's number
// costs 9,100 instructions of the tick's 10,000 (callgrind); now at most 200 numbers
// start in a frame and at most 32 of them new (the rest wait, in order, for the next
// frames, each placed where its creature was hit), and a kind's digit sheet is read
// once. What is left: the hits themselves (getHit, 850 instructions) and the aura
// step of the whole crowd on one frame in five, which the statuses' phase puts on
// the tick's frame; this window holds no first tick (frames 135 and 210).
// 1 Jan 2027, 17:08 UTC, taskset -c 14 under a load of 21 to 22 (the CPU reference
// 21.1 to 28.3 ms, a third slower than on a quiet core), BM_BattleGameFrame:
//   battle of 20 (14 left):  median 0.0221 ms (x 750 real time; 0.98 us per reference ms),
//                            the probe 0.0226; five-frame median 0.027. Not met: x 1,000.
//                            Callgrind, frames 300 to 800: 189,000 instructions a frame,
//                            106,000 of them the physics step (Box2D's own 92,000).
//   battle of 50:            median 0.068 ms, the probe 0.070 (goal 0.1 ms: met at this load
//                            by the median; the issue's 0.110 was the min of a quiet core)
//   battle of 1,000:         median 2.75 ms, the probe 2.85; a creature at 1,000 against 50:
//                            2.01 x by the median frame, 1.87 x by the median run of five
//                            frames (vs50five), 1.78 x by the mean. Not met: 2 ms, 1.5 x.
// The probe's physics counts of the last step (physics_*, scene.field.physics):
//   20: 98 proxies, 30 pairs, 18 touching, 23 bodies awake, 7 moved to their display object
//   50: 157 / 111 / 58 / 91 / 43;  1,000: 2,044 / 1,520 / 997 / 1,666 / 743.
// The bodies moved each step are the creatures' hit bodies, which follow their group
// (Creature::followBodyImage) and are set in place by SetTransform, re-entering their
// proxies in the tree: the next mend is for them to ride on the body the physics moves.
// 1 Jan 2027, 19:33 UTC, taskset -c 14, load 9 to 14 (the CPU reference 14.6 to 21.3 ms),
// the old build and this one in turn, three runs each, min / median of the runs. The hit
// bodies now ride on their shadow bodies (a fixture of the body the physics moves, no
// mass), and a sensor pair between two quiet bodies (the crowd's shadows and hit bodies,
// the walls, the doors and spots only the hero's shadow hears) is never made:
//   battle of 20:    median 0.01677 / 0.01736 ms -> 0.01294 / 0.01352 (x 960 -> x 1,233
//                    real time; median_ms_perRef 0.00085 -> 0.00071); in the game, frames
//                    60 to 300 while 19 of the 20 fight: x 1,053 -> x 1,355.
//   battle of 50:    0.0547 / 0.0678 -> 0.0420 / 0.0446 ms (perRef 0.0037 -> 0.0024)
//   battle of 1,000: 1.415 / 1.538 -> 1.050 / 1.198 ms (perRef 0.085 / 0.088 -> 0.061 /
//                    0.070); a creature at 1,000 against 50 by the median run of five
//                    frames 1.05 / 1.14 (goal 1.5). The longest frame (the probe's max,
//                    a blow's release with its kills) 3.3 to 3.4 ms, unchanged.
//   statuses, 1,000: the longest frame (the damage ticks) 1.56 / 1.69 ms, unchanged
//                    (perRef 0.103); the ticks themselves are what it pays.
// Callgrind, instructions a frame (the frames from 300 to 800, 600 at 1,000; a run to
// the first less a run to the second), the old build -> this one:
//   battle of 20:    189,067 -> 144,211;  battle of 50: 578,329 -> 418,794
//   battle of 1,000: 10,862,307 -> 8,197,780;  the empty map (frames 300 to 3,300):
//   21,531 -> 21,418
// The probe's counts of the last step, before -> after:
//   20:    98 proxies, 30 pairs, 18 touching, 23 awake, 7 set in place -> 98 / 9 / 2 / 12 / 0
//   50:    157 / 111 / 58 / 91 / 43 -> 155 / 69 / 31 / 45 / 0
//   1,000: 2,044 / 1,520 / 997 / 1,666 / 743 -> 2,045 / 940 / 495 / 842 / 0
// One Box2D body a creature, so the awake count halves. What is left at 1,000 (a profile of
// the game's run): Box2D 61 % of it, its broad phase and the crowd's own pairs (shadows
// against shadows, 667, and against the walls, 270, whose time of impact the step
// computes each step) the most; the steering's neighbour search 5 %.
// 1 Jan 2027, 22:20-23:00 UTC, the status crowd of 1,000, what its longest frames spend.
// In BM_StatusGameFrame's window (frames 300 to 540) the longest is a damage tick: each
// of the thousand hits (callgrind, the ticks alone: 9,000 hits to frame 540) took 2,649
// instructions, 57 % of them the pop-up's record (the event bus searched its map of every
// name for "the pop-up's" name on each hit, 16 % of the tick), 14 % the stats' modifiers
// read for the full HP. The bus now finds the name it dispatched last without a search:
// 2,263 instructions a hit (-14.6 %). Timed, taskset -c 14 under a load of 22 to 30 (the
// CPU reference 20 to 25 ms, a third over a quiet core's), main's build and this one in
// turns, three runs each: the longest frame 3.09-3.10 -> 2.57-3.03 ms, the probe's
// 2.48-2.82 -> 2.74-3.17: the load's noise, no reading. Outside the window, frames a
// player of the crowd meets: the stand-in tally's look every ten seconds (frame 600)
// walked the whole display tree, 33,000 objects, 5.6 to 8 ms (uprobes on its entry and
// return); it now looks only while a dump to come reads it, so a player's run and this
// benchmark's pay nothing. Left: the statuses' ends, every aura of the crowd given back
// on the frame its burn's last tick lands (frame 660, 11 to 15 ms: the auras' skeletons
// freed), and the first ticks' pop-ups made (frames 135 to 240, 10 to 20 ms).
// 1 Jan 2027, 23:40-23:55 UTC, the status crowd of 1,000. span_max_ms / probe_span_max_ms:
// the longest frame of 121 to 840 (three more windows of the probe's), which holds the first
// ticks and the statuses' end. At the end the auras now leave the display on their frame and
// their rigs are freed 64 a frame after: callgrind, the deactivations to frame 665,
// 5,540,000 -> 1,690,000 instructions; the end frame 8.1 M instructions against 5.3 M for
// the aura frames round it, the frames freeing rigs 1.9-2.3 M against 0.8 M. The first ticks'
// frames make no pop-up now (their pools are filled by then): callgrind frame by frame, their
// quiet frames 3.2-4.4 M (200 shows of about 4,300 instructions, 2,000 live numbers'
// transitions), their aura frames 7.7-9.6 M, the run's most. Timed, taskset -c 14, load 13:
// span_max 2.74 ms, probe_span_max 2.50 (perRef 0.165); max_ms 1.20, probe_max 1.43.
// Left: every aura of the crowd steps on one frame in five (4.4 M instructions on it), since
// all were given on one frame; a phase of its own a creature would spread them.
// 2 Jan 2027, 01:00-01:55 UTC, the status crowd of 1,000, taskset -c 5 / 7 / 10, load 5 to 15
// (the CPU reference 14.9 to 17.1 ms), the old build (main at 9c0eb3d7) and this one in turns.
// Each creature's auras now step on their own frame of the five (from its id), a pop-up's
// tweens name no property or easing, a hit copies neither its settings nor its creature's
// type, and a stat read passes the modifiers that leave it alone unread. Six rounds at load 8:
//   max_ms (the window, 300 to 540):  1.44-1.80 -> 0.91-1.36 ms; the probe's 1.15-1.76 -> 0.92-1.34
//   span_max_ms (121 to 840):         2.35-2.91 (one 4.50) -> 2.26-2.93 ms; the probe's
//                                     2.02-2.88 (two 6.4) -> 1.79-2.58 (perRef 0.134-0.179 -> 0.118-0.171)
//   median_ms:                        0.105-0.120 -> 0.157-0.273 (a fifth of the auras on each
//                                     frame now, where four frames in five had none)
//   mean_ms:                          0.21-0.28 -> 0.18-0.32 (the same work, spread)
// Frame by frame (the game's own costs, traced by hand, five runs each): the first ticks'
// frames between the ticks, 1.4-2.35 ms before on their aura frames (219, 229, 234, 264), are 0.35-0.9 ms;
// the tick frames 1.2-1.8 (135, 210, 360, 510); the longest frame is now always frame 660, where
// the burn's last tick, a poison tick and 1,339 statuses' ends fall together: 2.6-3.0 ms before,
// 2.1-2.4 after. Callgrind, that frame alone: 8.9 M instructions (auras already spread) -> 7.9 M;
// by its cache model (48 KiB L1, 1 MiB last level) 130,000 lines read from beyond the last
// level, of them 37,000 the burn's tick, the first of the frame to touch each creature (the
// poison's hits after it miss a tenth as often), and 24,000 the ends. So what is left there
// is each creature's blocks read cold: not met on that frame, 2 ms. Some runs of either build
// (one in three) have frames of 5 to 10 ms in frames 120 to 240, each with exactly one page
// fault: the first touch of a huge page of the heap the pop-ups grow into, which this
// machine's kernel compacts memory for (transparent_hugepage/defrag "madvise", no huge page
// free); with small pages (as a window runs) they go but every frame is a fifth slower.
// Not in these figures: drawing (headless), the window's small pages.
// 2 Jan 2027, 02:15-02:20 UTC, the status crowd of 1,000, frame 660 (its longest). Callgrind
// (48 KiB L1, 1 MiB last level), the statuses' ends alone (1,339 of them, 1,000 of them the
// haste's, which alone gives back a stats modifier and an effect): a modifier's removal noted
// again the stats every other modifier of its creature sets, reading each of them from afar;
// it now takes out only its own note. The ends 1.67 M -> 1.66 M instructions, 23,800 -> 20,500
// lines read from beyond the last level (the removal's own 9,900 -> 6,600). What is left of
// an end: the aura's group out of its creature's (4,000 lines), its wrapper freed (1,600),
// the removed modifier found (2,400). Timed, taskset -c 9, load 5.4 (the CPU reference 15.1 to
// 15.6 ms), the old build and this one in turns, three runs each:
//   probe_span_max_ms (121 to 840, frame 660): 2.20 / 2.28 / 2.26 -> 2.11 / 2.07 / 1.86 ms
//                                              (perRef 0.143 / 0.150 / 0.147 -> 0.139 / 0.134 / 0.122)
//   span_max_ms:                               2.37 / 2.31 / 2.01 -> 2.32 / 2.26 / 1.98
//   max_ms (300 to 540) and the median:        unchanged (1.06-1.19 / 0.96-1.13; 0.15-0.17)
//   the game alone (its probe's slowest frames), frame 660, five runs each in turns:
//                                              2.37-2.63 (median 2.49) -> 2.27-2.49 (median 2.32)
// Not met on that frame in two runs of three: 2 ms. The burn's last tick, the first of the
// frame to read each creature (37,000 lines), is the most of what is left.
// 2 Jan 2027, 03:25-04:15 UTC, the status crowd of 1,000, frame 660 again. Callgrind with a 32 MiB
// last level (the machine's L3): frame 585 (a burn and a poison tick, no end) reads 93 lines from
// memory, frame 660 17,100. Its 1,339 ends read what nothing touched since the statuses were set (the
// stats modifier's node, copied whole on its removal; the item past its front; its lists of timers
// and modifiers; the aura's group and its creature's children), about 13 lines an end, one after the
// other. Now a removal copies no modifier (17,100 -> 13,700 lines); a due timer may carry an ahead
// that asks the memory for what its callback reads a few due timers before it runs, and a status's
// end does, in five steps, each following the pointers the step before asked for; asking a status's
// modifiers makes no entry (each poison tick compared names in a map of three); a hit's pop-up names
// its creature, not an id to look up; an ended aura's wrapper waits with its rig to be freed a few a
// frame after. Instructions 7.63 M -> 8.07 M (the ahead steps); the scene's
// state at frames 661 and 840 byte for byte the same. Timed, taskset -c 9, load 8 to 10 (the CPU
// reference 14.9 to 15.6 ms), main's build (a0e4609c) and this one in turns, five runs each, frame
// 660 from the probe's sums, min / median:
//   frame 660, without the wrappers' wait:  2.74 / 2.94 -> 1.91 / 1.95 ms (perRef 0.184 / 0.191 ->
//                                           0.126 / 0.130); a minute later 2.19 / 2.49 -> 1.46 / 1.63
//   frame 660, all of it (six runs, the reference 16.2 to 16.7 ms, load 10.6):
//                                           2.39 / 2.55 -> 1.74 / 1.91 ms (perRef 0.145 / 0.156 ->
//                                           0.106 / 0.115), the slowest run 2.90 -> 2.21
//   frame 585 (ticks only):                 0.74-1.30 -> 0.73-1.17 ms, inside the noise
//   BM_StatusGameFrame/1000, three runs, load 10.6: probe_span_max_ms 1.71-1.82 (perRef 0.096-0.110),
//   span_max_ms 1.60-1.86 (a run before the wrappers' wait had one of 6.1: a frame of 120 to 240
//   taking a huge page's first touch).
// Met by the median; one run in six over 2 ms on a loaded core. An ahead for the damage ticks
// (the wearer's stats, group and picture) read no faster in turns, and was left out. Left on that
// frame: the ticks' first read of each creature (frame 585's 0.7-1.0 ms), the walk of some 5,000
// timers, the ends' own work.
// 2 Jan 2027, 01:44-02:00 UTC, taskset -c 4 under a load of 6 to 15 (the CPU reference 14.7
// to 19.5 ms), three runs (bench / probe):
//   battle of 20:    median 0.0152-0.0167 / 0.0151-0.0159 ms (perRef 0.00102); while the whole
//                    crowd fights, frames 60 to 300 (fight_ms, new): mean 0.0168-0.0196 /
//                    0.0168-0.0183 ms, x 908 to 991 real time in the game (x 991 at load 6).
//                    main's build and this one in turns (load 10): x 757-841 -> x 854-951.
//                    Not met: x 1,000, by 1 to 9 %.
//   battle of 50:    median 0.0476 / 0.0476 ms (perRef 0.0027): met. Its check of a blow's
//                    release reads 11 heap blocks (goal under 10), in main's build as well.
//   battle of 1,000: median 0.974-1.008 / 0.986-1.008 ms (perRef 0.065): met; the whole crowd
//                    fighting (frames 60 to 300) 0.737-0.788 ms.
//   physics, the probe's last step: 20: 98 proxies, 9 pairs, 2 touching, 12 awake, 0 set in
//   place; 50: 155 / 69 / 31 / 45 / 0; 1,000: 2,045 / 940 / 495 / 842 / 0.
// Callgrind, the crowd of 20, frames 60 to 300: 191,500 -> 164,900 instructions a frame. The
// see-through walk 24,300 -> 9,400: each child drawn after the hero, the crowd's creatures
// among them, was cast across to its field traits (16,700); the traits are found now where
// their class keeps them, learnt by one cast a class. The camera's foes 27,800 -> 16,800: a
// foe beyond its reach is no longer measured. The minimap's talk spots are marked only when
// the open spots change. What is left: Box2D 56,000, the enemies' steps 28,000, the camera
// 33,000 (the near foes' bounds 17,000, the HUD's kept bounds 13,000), the sprites 11,600.
// 2 Jan 2027, 02:20-02:30 UTC, the battle of 20 again. Callgrind, frames 60 to 300: 163,300 ->
// 158,000 instructions a frame (-3.2 %); the state of the scene at frame 300 is byte for byte
// the same. The bounds' walks tell a group by a virtual asGroup, not a cast (the near foes'
// bounds 16,700 -> 14,200), and the see-through walk finds a piece's decor where its class
// keeps it, as it finds the traits (7,200 -> 4,400). taskset -c 4, load 2.8, the CPU
// reference 14.2-14.5 ms, the old build and this one in turns: probe_fight_ms 0.0161-0.0162
// -> 0.0156-0.0162, x 1,026-1,035 -> x 1,027-1,065 real time while all 20 fight (met at this
// load; at load 5.5, x 990-996; at load 10 to 16 x 870-935, either build). A foe's bounds kept
// between frames (KeptShownBounds a foe) cost more, 16,700 -> 23,000: a fighting foe moves or
// changes its frame nearly every frame. What is left: Box2D 56,000, the enemies' steps 28,000
// (their avoidance's neighbour search 8,400), the camera 30,000, the sprites 11,600.
// 2 Jan 2027, 03:20-03:56 UTC, the battle of 20 while all fight. Callgrind, frames 60 to 300, the
// frame's own work (the runner's per-frame calls: the runtime's frame, sprites, timers, tweens,
// input): 156,600 -> 152,700 instructions a frame (-2.5 %; the run as a whole 158,500 -> 154,200,
// which also holds the exit's teardown); the state of the scene at frames 300 and 540 is byte for
// byte the same. The sorter and the see-through find a child's field traits by one learnt cast a
// class (the sort 1,600 -> 800), the see-through's kinds are views of known length, and the hero
// keeps his answer to "dead?" while his sequence and heading stay (each foe asks it each frame:
// 2,700 -> 1,400). taskset -c 4, load 6 to 9, the CPU reference 14.1-14.5 ms, the old build and
// this one in turns, twelve runs each: probe_fight_ms median 0.01636 -> 0.01614 (x 1,018 ->
// x 1,032; perRef 0.00116 -> 0.00114), min 0.01531 -> 0.01488; the benchmark after, three runs:
// probe_fight_ms 0.0150-0.0157, x 1,061-1,113 (perRef 0.00106-0.00112). Not met: 130,000
// instructions. What is left: Box2D 52,600 (the awake bodies' fixtures synchronized, 28 a step at
// about 620 instructions each, half of them the hit bodies' sensors riding on the shadows; the
// island solve 14,700; the pairs' tree queries 9,200), the camera's sight shift (on the frames
// with no zoom pulse, about 70,000 a call: the HUD's kept bounds 26,000, the near foes' bounds
// 32,000), the enemies' steps 25,000 (their avoidance 8,600), the sprites 11,400. A change to
// what Box2D holds (the sensors out of its tree, the walls' fixtures) moves its contacts' order
// and so every position by rounding: left for a change that re-drives the playthrough. Tried and
// dropped: the near foes measured only where a box round them meets the HUD (-800 a frame: in this
// fight half the foes stand where the HUD's controls reach). Left out: drawing (headless).
// 2 Jan 2027, 04:05-04:35 UTC, the camera's share of the same fight. Callgrind, frames 60 to 300,
// the run's instructions a frame (a run to 301 less a run to 61): 154,000, of it the camera's sight
// shift 30,500 (it runs on about 146 of the 240 frames, the others hold a zoom pulse): the near
// foes 14,100 (10 matrix products a foe, four for its feet and six for its picture, most of it),
// the HUD's kept bounds 11,400 (12 parts, about 875 a part to tell nothing changed; a part changes
// on one frame in three: the hero's bars, the ring's slot), the clearing 3,100. A parent's matrix
// cannot be kept for every foe: a content matrix is taken leaf first, parent * (... * local), and
// the other order rounds otherwise. Tried and dropped, each with the scenes at frames 300 and 540
// the same to the byte: the foe's feet, sight and bounds in one walk up the tree (the same ten
// products: -200 a frame); a part's bounds added again from the marks alone, only the changed parts
// measured (-160); the products with a parent that places nothing left out where that gives the
// same bits (no negative zero, nothing infinite): +1,400, the test costs more than the product.
// taskset -c 4, load 7.7, the CPU reference 15.2-16.6 ms: probe_fight_ms 0.0170-0.0177, x 940-982
// (perRef 0.00107-0.00116). What would halve it: the HUD's parts told of a change by the code that
// makes it (a count bumped where a part's fields are set), and the foes' pictures kept while their
// frame and place stand; neither fits the display's open fields as they are.
// 2 Jan 2027, 03:20-03:50 UTC, the heap blocks of a blow's release (this benchmark's check at
// 50 read 11, the goal under 10), traced frame by frame (MIRAGE_BENCH_TRACE_FROM): on the
// frame a blow is released the camera's sight sorted the foes near the hero in a vector grown
// anew each frame (6 blocks, 40 to 1,280 bytes), the hero's state built its sequence's name
// ("attack-downleft", longer than a short string) and the state's offsets copied it once more
// (a conditional whose other side was a string made by value), and the attack tracker took a
// map entry for each pass and a set's node for each entry fired. The near foes are now sorted
// in room the field keeps, the name is the sheet's own, the offsets read it in place and the
// trackers keep each sequence's room from pass to pass; the scene at frame 540 is the same,
// its dump byte for byte. taskset -c 12, load 7 to 9, main's build -> this one (the counts of
// one run without the probe's dumps, then the benchmark's, which count the dump at frame 300):
//   battle, 50:     a blow's release at most 11 -> 4 blocks, 7.35 -> 5.2 a frame over all
//                   (the benchmark's 6.4), median frame 1 -> 0
//   battle, 1,000:  11.8 -> 9.0 a frame over all, median frame 3 -> 0, a blow's release at most 7 -> 3
//   met: under 10 on a blow's release at 50; under 10 a frame over the run with kills at 1,000.
// 2 Jan 2027, 04:20-04:45 UTC, the figures on main with the lead's merges, seven rounds, each
// on one core (taskset -c 14 / 10 / 8 / 2 / 5 / 4 / 7), load 19 falling to 3, the CPU
// reference 14.8-17.9 ms before each; bench / probe, min / median of the rounds' medians:
//   battle of 50:      0.0434 / 0.0473 / 0.0445 / 0.0460 ms (perRef 0.0024-0.0031): met; a blow's
//                      release 4 heap blocks (under 10: met)
//   battle of 1,000:   0.951 / 1.054 / 0.942 / 1.032 ms (perRef 0.040-0.080): met; 9.0 blocks a frame
//   battle of 20, all fighting (frames 60 to 300): probe x 873 to x 1,007 real time, median
//                      x 950 (perRef 0.0011-0.0012): met in one round of seven (load 10)
//   statuses, 1,000, the longest frame of 121 to 840 (frame 660): in the five rounds before the
//                      ended auras' wrappers were freed after their frame 2.24-2.83 / 2.29-2.79 ms
//                      (perRef 0.12-0.18), in the two after it 1.75-1.83 / 1.54-1.75 (perRef 0.10)
//   physics, the probe's last step (proxies / pairs / touching / awake / set in place):
//                      20: 98 / 9 / 2 / 12 / 0; 50: 155 / 69 / 31 / 45 / 0; 1,000: 2,045 / 940 / 495 / 842 / 0
// 2 Jan 2027, 04:45-05:30 UTC, the battle of 20 while all fight, outside the camera and Box2D.
// Callgrind, frames 60 to 300 (a run to 301 less a run to 61, over 240): 157,850 -> 155,640
// instructions a frame (-1.4 %); the scenes at frames 300 and 540 the same but for the timing
// fields. The window held a one-off: the hero's first landed hit read the hit numbers' sheet (about
// 283,000 instructions in one frame, 1,180 a frame over the window); a battle's map read now reads
// the numbers' sheets with its effects (-1,020). The hero's kept answer to a state asked by id
// (each foe's "dead?") kept his heading's name and compared it on every ask; it keeps now only
// whether the shown sequence is the state's, and reads the heading only then (-1,190). Where the
// rest goes, a frame: the enemies' steps 26,600 (the chase's walk 10,700, of it the avoidance
// 8,400: the neighbours' grid walk 3,700, the obstacles' 2,500, the steering 1,700; the boids' step
// 4,500, their grid places 2,100); the sprites 11,400, nearly all their listeners (the blows' hit
// checks 5,500: a landed hit costs about 100,000 with its number, its bar and its spark); the
// timers 6,900; the see-through 4,900; the tweens 3,500; the HUD 3,600; the minimap 3,000 (every
// third frame; the open story spots 1,600). Each of these is already walked tight; what is left
// would need a wider change: the minimap's spots asked only when the story moves, the grid's walk
// over filled rows only. taskset -c 12, the old build and this one in turns, eight runs each:
//   load 8.1-8.4, the reference 17.3-18.4 ms, the hit numbers alone: probe_fight_ms median
//   0.02020 -> 0.02003, x 816 -> x 831 real time (perRef 0.00116 -> 0.00114);
//   load 11.6-12.0, the reference 16.2-17.1 ms, both: 0.01928 -> 0.01908, x 864 -> x 874
//   (perRef 0.00117 -> 0.00115). Not met at these loads (x 1,000).
// 2 Jan 2027, 06:30-07:05 UTC, the battle of 20 while all fight, outside the camera, the enemies'
// steps and Box2D. Callgrind, frames 60 to 300 (a run to 301 less a run to 61, over 240; three runs
// each, the runs differ by up to 900 a frame): main's build 154,984 / 155,717 / 155,883 -> this one
// 147,789 / 148,100 / 148,287 instructions a frame (median -7,620, -4.9 %); the battle of 50
// 370,591 -> 361,026. The scenes at frames 300 and 540 of both battles the same but for the timing
// fields. Where it went, a frame: the timers 6,800 -> 2,700 (a list of 46 timers, shorter than the
// least swept share, was read whole each frame as if every timer were due: now only the due ones
// are read so, and the rest of the share is passed between them asking only its owners); the
// clouds' state found in a map by a name built each frame (-630); the ruby dispenser's calendar
// read each frame for the day's number (-390); the hero's companion's place found three times
// (-600); the experience table found by name for the HUD's bars (-600); an empty djinn slot
// looked up (-350); the see-through finding its four layers by name (-500) and comparing the
// crowd's kind, as long as some pieces', letter by letter (-200); the known casts' first-use
// guard (-300). taskset -c 9, load 7.4, the CPU reference 13.4-13.5 ms, main's build and this one
// in turns, ten rounds: probe_fight_ms median 0.01422 -> 0.01405 (x 1,172 -> x 1,187; perRef
// 0.00106 -> 0.00104), min 0.01405 -> 0.01367 (x 1,186 -> x 1,219). Under a load of 48 to 55 an
// hour before (the reference 13.7 to 32.8 ms), fourteen rounds read no difference: median x 1,059
// -> x 1,045, min x 1,109 -> x 1,117. What is left in this share: the sprites' listeners (the hits
// that land, about 100,000 each with its number, bar and spark, the new pop-ups made while the
// pools fill among them), the tweens 3,500 (each live one eased), the see-through 3,500, the
// minimap 3,000 (the open story spots ask every scene's own test of the world, so no count of the
// story's changes covers them), a key's press or release through the touch walk about 30,000
// (2,500 a frame), the sprites' own advance 2,500.
// 2 Jan 2027, 06:30-07:10 UTC, the camera's sight shift in the battle of 20 while all fight, its
// own figures now let round otherwise. Callgrind, frames 60 to 300 (a run to 301 less a run to 61,
// over 240), main at acab4af3 -> this: 155,980 -> 141,600 instructions a frame (-9.2 %; on main
// with 53525b1d 142,380); the sight shift 30,990 -> 17,740:
//   the near foes 13,670 -> 6,030: measured from their layer's matrix, taken once an ask (a foe's
//     feet carried up from its group through the layer's whole matrix, its picture's matrix its own
//     three below the layer times the layer's, the corners' least and most plain compares, the
//     distance without hypot, whether it shows and lives asked only within reach); LayerMeasure,
//     its answer the whole walk's within 1e-9
//   the HUD's kept bounds 11,410 -> 8,370: of the twelve parts' 146 pictures and texts 93 do not
//     show (hidden or too faint: most of the slot buttons' and the summon button's), and are read
//     now only by whether they show; a part that only fades keeps its bounds
//   the clearing 3,850 -> 1,940: a shift found not to fit is passed by for the rest of the ask (what
//     is taken stays taken), and the foe that kept the last shift out is looked at first; before,
//     53 of an ask's 75 clearings were these fits
//   and, for every measure of the display, a box's least and most (Bounds::add) are plain compares
//     answering as the C library's fmin and fmax do to the bit, not its calls (-1,350 a frame)
// The scenes at frames 300 and 540 the same to the byte, of this fight, of a town walk (new-rabab)
// and of a boss fight (DungeonEnlightment); the camera's probe every third frame of 60 to 540 of
// this fight: 7 of 161 frames differ, in the sight's last bits (-37.7054285840519 ->
// -37.70542858405197, frames 117 to 135) and the hero's drawn box with it, nothing else.
// taskset -c 13, main's build and this one in turns, eight runs each, probe_fight_ms min / median:
//   load 11.4-11.7 (the reference 14.1-15.7 ms): 0.01492 / 0.01519 -> 0.01437 / 0.01493 (x 1,030-
//     1,117, median x 1,097 -> x 1,107-1,160, median x 1,116; perRef 0.00099-0.00113 -> 0.00095-
//     0.00104); the benchmark's own run of the game, fight_ms median 0.01595 -> 0.01414 (-11 %)
//   load 53-55 (the reference 13.8-19.2 ms, one 27.9), without the boxes' compares: 0.01502 /
//     0.01568 -> 0.01436 / 0.01562 (x 968-1,109 -> x 1,024-1,160)
// Not met: 10 % fewer instructions (9.2 %). What is left of the shift: the HUD's parts that show
// (about 53 pictures read whole each ask, the parts above each part read again for each, the
// hero's bars measured again as they drain), a near foe's picture (about 350 instructions: three
// matrices, a product each, four corners), the clearings of the foes that stand clear.
// 2 Jan 2027, 06:30-07:25 UTC, the enemies' steps in the battle of 20 while all fight. Callgrind,
// frames 60 to 300 (a run to 301 less a run to 61, over 240; two runs each), main at acab4af3 ->
// this one: 155,420 / 155,112 -> 152,453 / 152,656 instructions a frame (-2,700, -1.7 %); the
// battle of 50 370,280 -> 363,264; on main with the rest's share 147,789-148,287 -> 144,980. The
// scenes at frames 300 and 540 of both battles byte for byte the same. The enemies' steps 25,900 ->
// 23,200: a walking foe's look for obstacles (9.4 a frame) walked the 5 x 5 cells its reach covers
// for the map's two obstacles, far away (2,520 -> 700): a grid whose entries fill at most eight
// cells now asks each of them whether the reach meets it, by the coordinates where its column and
// row begin, in the walk's order; the foes' look for the hero compared their section's name through
// the intern table's first-use guard (notarget 3,130 -> 2,370); the hero's kept "no" to "dead?"
// paid the whole ask's saved registers (680 -> 290); a foe's statuses, none of them on, were
// stepped through an empty list and their flashes' (620 -> 80, the ask alone). The neighbours'
// look takes the few cells' path too when the crowd fills few (6 of its 9.4 a frame): neither
// cheaper nor dearer than the walk.
// taskset -c 4, load 5.7, the CPU reference 13.9-14.7 ms, main's build and this one in turns,
// twenty rounds (ten each way round): probe_fight_ms median 0.01610 -> 0.01601 (x 1,036 -> x 1,041),
// within the noise (x 974-1,088 either). Not met: 4,000 a frame. What is left in the steps: the
// neighbours' look 3,700 (8.6 entries read a look, two found, one of them itself), their steering
// 1,700, the boids' step 3,700 (its grid place 1,800), the state machine's own 1,860, the hero's
// "dead?" and the sight box 1,300, each already walked tight. On main with the camera's and the
// rest's shares, all four changes: 130,880 instructions a frame, the enemies' steps 22,550.
// 2 Jan 2027, 07:44-07:52 UTC, the figures on main with the camera's, the rest's and the steps'
// shares merged (callgrind, the battle of 20 while all fight, frames 60 to 300: 155,400 at acab4af3
// -> 130,880 instructions a frame, -15.8 %), bench / probe, the CPU reference beside each:
//   battle of 20, all fighting: load 9 (the reference 13.6-14.2 ms), nine runs on cores 4 / 12 / 8:
//     probe x 1,117 to x 1,249 real time, median x 1,178 (perRef 0.00097-0.00108); at 06:22 on
//     acab4af3, load 1.5 (reference 13.4-14.1): x 1,021 to x 1,143, median x 1,090. acab4af3's build
//     and this one in turns while the whole CTest set ran beside them (load 4 to 11, the reference
//     14.4-21.6 ms), fourteen rounds: x 724-1,074 -> x 786-1,198; perRef 0.00102-0.00128 -> 0.00088-
//     0.00112. The goal on a quiet core (x 1,000 with a reference of 13.4-14.2 ms) is a perRef of
//     0.00117-0.00124: every run of this build holds it; under that load the wall clock's x 1,000
//     does not (three runs of fourteen under it), as the reference itself reads 15-60 % slower there.
//   battle of 50: 0.0402 / 0.0396 ms (perRef 0.0030 / 0.0029); a blow's release 4 heap blocks
//   battle of 1,000: 0.910 / 0.928 ms (perRef 0.065)
//   statuses, 1,000 x 3, the longest frame of 121 to 840: taskset -c 12, load 2.2-2.5, four runs
//     each, acab4af3+the sound's mend / this build in turns: probe 1.47-1.77 / 1.63-1.74 ms, bench
//     1.55-1.82 / 1.66-1.92 (perRef 0.11-0.13); on core 4 (busier) 1.77-2.23 either build
//   empty map: x 7,904 / x 8,005 (min / median; 0.146 us per reference ms; was x 6,330 at 06:22)
//   first title frame: median 122 ms (perRef 6.9; 191 at 06:22); idle title 0.036 core (0.070)
//   window through 40 places (BM_WindowMemory/FortyPlaces): resident 185.8 MB after the tenth,
//     at most 191.2 after it, 185 after the fortieth; the peak 199.3 set at the third and never
//     passed; twenty places twice (06:28, acab4af3): 185.3 at the tenth, 186.1 at the first
//     round's end, at most 191.4 over the second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "e2e/CrowdSetUp.h"
#include "platform/FrameCost.h"
#include "CpuReference.h"
#include "FrameFigures.h"

namespace {

namespace fs = std::filesystem;

constexpr long kLead = 300;
constexpr long kMeasured = static_cast<long>(platform::FrameCost::kRecent);
constexpr double kAgreeFactor = 2.0;
constexpr int kRuns = 2;
constexpr double kBlowFrameBlocks = 10;
// The statuses' whole course, read in windows of the probe's: the spawn is frame 60, the
// first ticks come from 135, the statuses end at 660; these windows end at each frame.
constexpr std::array<long, 3> kStatusSpanEnds = {360, 600, 840};
// The battle's crowd is set round the hero by frame 60 and fights him whole until the lead ends.
constexpr long kFightFrom = 60;

enum class Crowd { MapEnemies, StatusCreatures };

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Figures {
    double minMs = 0, medianMs = 0, meanMs = 0, maxMs = 0, fiveMedianMs = 0, allocsPerFrame = -1, allocsMedianFrame = -1;
    double allocsReleaseFrameMost = -1; // the most on a frame that releases a blow
    double spanMaxMs = -1;              // the statuses' crowd: the longest frame of 121 to 840
    double fightMeanMs = -1;            // the battle's crowd: the mean frame of kFightFrom to kLead, while all of it fights
    long creatures = 0;
    nlohmann::json physics; // the probe's counts of the last step
    bool ok = false;
    std::string why;
};

class CrowdRuns {
public:
    CrowdRuns(Crowd crowd, int n, bool window) : crowd_(crowd), window_(window) {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir_ = base / ("mirage-bench-gameframe-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream timeline(dir_ / "in.txt");
        if (crowd == Crowd::MapEnemies) {
            fs::copy(MIRAGE_DATA_DIR, dir_ / "data", fs::copy_options::recursive);
            mapWritten_ = crowd::writeCrowdMap(dir_ / "data", n);
            timeline << crowd::battleTimeline(kLead + kMeasured);
        } else {
            timeline << crowd::statusCrowdTimeline(n, kStatusSpanEnds.back());
        }
    }
    ~CrowdRuns() { fs::remove_all(dir_); }

    // One run through `program` (mirage, or the benchmarks' own game run when counted).
    Figures play(bool counted) const {
        const fs::path docs = dir_ / "docs";
        fs::remove_all(docs);
        fs::create_directories(docs);
        std::ofstream(docs / "EulaVersion.txt") << "20260101";
        std::ofstream(docs / "appSave") << R"({"EulaManager": {"Agree": true}})";
        const long at = kLead + kMeasured;
        const fs::path dump = dir_ / "d.json", counts = dir_ / "counts.txt";
        fs::remove(dump);
        const bool statuses = crowd_ == Crowd::StatusCreatures;
        const long last = statuses ? std::max(at, kStatusSpanEnds.back()) : at;
        auto spanDump = [&](long end) { return dir_ / ("span" + std::to_string(end) + ".json"); };
        std::string spans;
        auto fightDump = [&](long f) { return dir_ / ("fight" + std::to_string(f) + ".json"); };
        if (!statuses)
            for (long f : {kFightFrom, kLead}) {
                fs::remove(fightDump(f));
                spans += " --dump " + std::to_string(f) + ":" + quote(fightDump(f).string()) + ":cost";
            }
        if (statuses)
            for (long end : kStatusSpanEnds) {
                fs::remove(spanDump(end));
                spans += " --dump " + std::to_string(end) + ":" + quote(spanDump(end).string()) + ":cost";
            }
        const std::string program =
            counted ? quote(fs::read_symlink("/proc/self/exe").string()) + " --game " + quote(counts.string()) + " --count " +
                          std::to_string(kLead) + ":" + std::to_string(at)
                    : quote(MIRAGE_BINARY);
        const std::string env = crowd_ == Crowd::MapEnemies ? "MIRAGE_DATA_DIR=" + quote((dir_ / "data").string()) + " " : "";
        const std::string parts = crowd_ == Crowd::MapEnemies ? "cost,scene.isGameLoaded,scene.field.enemies,scene.field.physics"
                                                              : "cost,scene.isGameLoaded,scene.testCreatures";
        // A window under Xvfb, its frames back to back: the frame as drawn and presented.
        const std::string shown = window_ ? "SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24' " : "";
        const std::string cmd = env + shown + program + (window_ ? " --unpaced" : " --headless") + " --seed 7 --documents " + quote(docs.string()) +
                                " --set isSplashScreen=false --set gameMode=default --set sceneCurrent=Tutorial"
                                " --set sceneType=Battle --input " +
                                quote((dir_ / "in.txt").string()) + " --frames " + std::to_string(last + 1) + " --dump " +
                                std::to_string(at) + ":" + quote(dump.string()) + ":" + parts + spans + " >/dev/null 2>&1";
        Figures f;
        if (!mapWritten_) {
            f.why = "the crowd's map could not be written";
            return f;
        }
        if (std::system(cmd.c_str()) != 0) {
            f.why = "the game run failed";
            return f;
        }
        std::ifstream in(dump);
        const auto d = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (!d.is_object() || !d["scene"].value("isGameLoaded", false)) {
            f.why = "the game did not load";
            return f;
        }
        const auto& crowd = crowd_ == Crowd::MapEnemies ? d["scene"]["field"]["enemies"] : d["scene"]["testCreatures"];
        f.creatures = crowd.is_array() ? static_cast<long>(crowd.size()) : 0;
        if (crowd_ == Crowd::MapEnemies) f.physics = d["scene"]["field"]["physics"];
        const auto& recent = d["cost"]["recent"];
        if (!recent.is_object() || recent.value("frames", 0L) != kMeasured) {
            f.why = "the probe reports no window of frame costs";
            return f;
        }
        f.minMs = recent.value("minMs", 0.0);
        f.medianMs = recent.value("medianMs", 0.0);
        f.meanMs = recent.value("meanMs", 0.0);
        f.maxMs = recent.value("maxMs", 0.0);
        f.fiveMedianMs = recent.value("fiveMedianMs", 0.0);
        if (statuses)
            for (long end : kStatusSpanEnds) {
                std::ifstream s(spanDump(end));
                const auto sd = s ? nlohmann::json::parse(s, nullptr, false) : nlohmann::json();
                const auto& r = sd.is_object() ? sd["cost"]["recent"] : nlohmann::json();
                if (!r.is_object() || r.value("frames", 0L) != kMeasured) {
                    f.why = "the probe reports no window of frame costs at frame " + std::to_string(end);
                    return f;
                }
                f.spanMaxMs = std::max(f.spanMaxMs, r.value("maxMs", 0.0));
            }
        if (!statuses) {
            auto summed = [&](long at) {
                std::ifstream s(fightDump(at));
                const auto sd = s ? nlohmann::json::parse(s, nullptr, false) : nlohmann::json();
                return sd.is_object() ? sd["cost"].value("meanMs", 0.0) * sd["cost"].value("frames", 0.0) : -1.0;
            };
            const double from = summed(kFightFrom), to = summed(kLead);
            if (from >= 0 && to >= 0) f.fightMeanMs = (to - from) / static_cast<double>(kLead - kFightFrom);
        }
        if (counted) {
            std::ifstream c(counts);
            double v[5] = {};
            for (double& x : v) c >> x;
            if (c) f.allocsPerFrame = (v[4] - v[3]) / static_cast<double>(kMeasured);
            std::vector<double> each;
            for (double x; c >> x;) each.push_back(x);
            if (crowd_ == Crowd::MapEnemies)
                for (size_t i = 0; i < each.size(); ++i)
                    if (crowd::isBlowRelease(kLead + static_cast<long>(i)))
                        f.allocsReleaseFrameMost = std::max(f.allocsReleaseFrameMost, each[i]);
            if (!each.empty()) {
                std::sort(each.begin(), each.end());
                f.allocsMedianFrame = each[each.size() / 2];
            }
        }
        f.ok = true;
        return f;
    }

private:
    Crowd crowd_;
    bool window_;
    fs::path dir_;
    bool mapWritten_ = true;
};

// us a creature at 50 (of the median frame, the mean one and the median run of five), by
// benchmark: the 1,000's figures are read against them.
std::array<double, 3>& smallCrowdUs(Crowd c) {
    static std::array<double, 3> us[2] = {};
    return us[static_cast<int>(c)];
}

void crowdFrame(benchmark::State& state, Crowd crowd, bool window = false) {
    const int n = static_cast<int>(state.range(0));
    if (window && std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        state.SkipWithError("xvfb-run is not installed");
        return;
    }
    const double load = bench::machineLoad();
    bench::CpuReference reference;
    CrowdRuns runs(crowd, n, window);
    std::vector<Figures> benchRuns, gameRuns;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i)
            for (bool counted : {true, false}) {
                const Figures f = runs.play(counted);
                if (!f.ok) {
                    state.SkipWithError(f.why.c_str());
                    return;
                }
                (counted ? benchRuns : gameRuns).push_back(f);
            }
    }
    // The quieter run of each: the lower median, the lowest min, the fewest blocks.
    auto quietest = [](const std::vector<Figures>& all) {
        Figures q = *std::min_element(all.begin(), all.end(), [](auto& a, auto& b) { return a.medianMs < b.medianMs; });
        for (const auto& f : all) {
            q.minMs = std::min(q.minMs, f.minMs);
            q.meanMs = std::min(q.meanMs, f.meanMs);
            q.maxMs = std::min(q.maxMs, f.maxMs);
            q.fiveMedianMs = std::min(q.fiveMedianMs, f.fiveMedianMs);
            q.allocsPerFrame = std::min(q.allocsPerFrame, f.allocsPerFrame);
            q.allocsMedianFrame = std::min(q.allocsMedianFrame, f.allocsMedianFrame);
            q.allocsReleaseFrameMost = std::min(q.allocsReleaseFrameMost, f.allocsReleaseFrameMost);
            q.spanMaxMs = std::min(q.spanMaxMs, f.spanMaxMs);
            q.fightMeanMs = std::min(q.fightMeanMs, f.fightMeanMs);
        }
        return q;
    };
    const Figures bench = quietest(benchRuns), game = quietest(gameRuns);
    // The hero's blows fell a few of the battle's crowd; the statuses' crowd stays whole.
    // (In the crowd of 20, the few round him, about six fall.)
    const long least = crowd == Crowd::MapEnemies ? (n < 50 ? n / 2 : n * 3 / 4) : n;
    if (bench.creatures < least || game.creatures < least || bench.creatures != game.creatures) {
        state.SkipWithError(("the crowd is not whole: " + std::to_string(bench.creatures) + " and " +
                             std::to_string(game.creatures) + " of " + std::to_string(n))
                                .c_str());
        return;
    }
    state.counters["min_ms"] = bench.minMs;
    state.counters["median_ms"] = bench.medianMs;
    state.counters["mean_ms"] = bench.meanMs; // the statuses' ticks and the deaths come on a few frames
    state.counters["probe_min_ms"] = game.minMs;
    state.counters["probe_median_ms"] = game.medianMs;
    // The longest frame: a status tick's, a blow's that fells many.
    state.counters["max_ms"] = bench.maxMs;
    state.counters["probe_max_ms"] = game.maxMs;
    // The statuses' first ticks, with their pop-ups' first showing, and their end, with every aura given back.
    if (crowd == Crowd::StatusCreatures) {
        state.counters["span_max_ms"] = bench.spanMaxMs;
        state.counters["probe_span_max_ms"] = game.spanMaxMs;
    }
    // The frames while the whole crowd fights (the hero's blows have felled none yet), and how
    // many times faster than real time they run.
    if (crowd == Crowd::MapEnemies && bench.fightMeanMs > 0 && game.fightMeanMs > 0) {
        state.counters["fight_ms"] = bench.fightMeanMs;
        state.counters["probe_fight_ms"] = game.fightMeanMs;
        state.counters["probe_fight_xRealTime"] = 1000.0 / 60 / game.fightMeanMs;
    }
    state.counters["allocsPerFrame"] = bench.allocsPerFrame;
    state.counters["allocsMedianFrame"] = bench.allocsMedianFrame;
    if (crowd == Crowd::MapEnemies) state.counters["allocsReleaseFrameMost"] = bench.allocsReleaseFrameMost;
    state.counters["creaturesLeft"] = static_cast<double>(bench.creatures);
    // Box2D's weight in the game's last measured step, as its probe reads it.
    if (game.physics.is_object())
        for (const char* k : {"proxies", "pairs", "touching", "awake", "teleported"})
            state.counters[std::string("physics_") + k] = game.physics.value(k, 0.0);
    state.counters["load1"] = load;
    if (crowd == Crowd::StatusCreatures)
        reference.report(state, {{"median_ms", bench.medianMs}, {"probe_max_ms", game.maxMs}, {"probe_span_max_ms", game.spanMaxMs}});
    else
        reference.report(state, {{"median_ms", bench.medianMs}, {"probe_max_ms", game.maxMs}, {"probe_fight_ms", game.fightMeanMs}});
    // A creature's share of the median frame and of the mean one, against the 50's.
    const double perCreatureUs = bench.medianMs * 1000 / n, perCreatureMeanUs = bench.meanMs * 1000 / n;
    // A frame over runs of five in a row (the probe's fiveMedianMs): work on one frame in five,
    // the crowd's auras, is in each run once, so the ratio does not flip with their phase.
    const double perCreatureFiveUs = bench.fiveMedianMs * 1000 / n;
    state.counters["perCreature_us"] = perCreatureUs;
    state.counters["perCreatureMean_us"] = perCreatureMeanUs;
    state.counters["perCreatureFive_us"] = perCreatureFiveUs;
    state.counters["probe_fiveMedian_ms"] = game.fiveMedianMs;
    auto& small = smallCrowdUs(crowd);
    if (window) {
        // The drawn frame is weighed on its own, against no headless crowd.
    } else if (n == 50) {
        small = {perCreatureUs, perCreatureMeanUs, perCreatureFiveUs};
    } else if (n > 50 && small[0] > 0) {
        state.counters["vs50"] = perCreatureUs / small[0];
        state.counters["vs50_mean"] = perCreatureMeanUs / small[1];
        if (small[2] > 0) state.counters["vs50five"] = perCreatureFiveUs / small[2];
    }
    // The benchmark and the game must read the same frame: a stand-in world here
    // would show a fraction of what the probe reads.
    const double ratio = game.medianMs / std::max(1e-6, bench.medianMs);
    state.counters["probe_vs_bench"] = ratio;
    char label[160];
    std::snprintf(label, sizeof label, "%d %s, %s, %ld frames measured after %ld", n,
                  crowd == Crowd::MapEnemies ? "of the map's enemies" : "scorpions burned, poisoned, hastened",
                  window ? "drawn in a window under Xvfb" : "headless", kMeasured, kLead);
    state.SetLabel(label);
    // A blow's release sends the hero its touch and takes his attack in kept room: in the
    // small crowd, where few fall, the frame stays under kBlowFrameBlocks.
    if (crowd == Crowd::MapEnemies && n == 50 && !window && bench.allocsReleaseFrameMost >= kBlowFrameBlocks) {
        char why[160];
        std::snprintf(why, sizeof why, "a blow's release takes %.0f heap blocks on its frame, the goal is under %.0f",
                      bench.allocsReleaseFrameMost, kBlowFrameBlocks);
        state.SkipWithError(why);
        return;
    }
    if (ratio > kAgreeFactor || ratio < 1 / kAgreeFactor) {
        char why[200];
        std::snprintf(why, sizeof why, "the probe reads %.3f ms a frame, the benchmark %.3f ms: more than x%.1f apart",
                      game.medianMs, bench.medianMs, kAgreeFactor);
        state.SkipWithError(why);
    }
}

void BM_BattleGameFrame(benchmark::State& state) { crowdFrame(state, Crowd::MapEnemies); }
void BM_StatusGameFrame(benchmark::State& state) { crowdFrame(state, Crowd::StatusCreatures); }
void BM_BattleDrawnFrame(benchmark::State& state) { crowdFrame(state, Crowd::MapEnemies, true); }

} // namespace

BENCHMARK(BM_BattleGameFrame)->Arg(20)->Arg(50)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatusGameFrame)->Arg(50)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleDrawnFrame)->Arg(50)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
