// The cardinal is at the inventor's house before the hero and Lila can get the
// old man out: he takes the inventor and sends word that the teacher hangs on
// the summit at midnight. Up the snowed-in way to the summit, the crowd, the
// teacher's last words; then the inventor's flying machine carries the hero,
// Lila and the old man away through the clouds, to the temple top.
#include <vector>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"
#include "Script/Game/Events/InlineTalk.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// The inventor's front room: the hero, the old man at his bench, Lila and the
// cardinal by the back wall, the cardinal's stop before the hero, Lila's corner.
constexpr double kHeroX = 330, kHeroY = 420;
// The inventor's place also fixes where the hero walks in beat 1: 60 to the left and 20 above, at
// 370, 430.
constexpr double kInventorX = 430, kInventorY = 450;
// The camera in beat 2 aims midway between these two points, at 225, 225, so moving either one
// moves the view.
constexpr double kLilaX = 200, kLilaY = 250, kCardinalX = 250, kCardinalY = 200;
// When the cardinal stops, the hero has already walked to 370, 430, so the stop lies 70 to the
// left of him and 70 above. The two soldiers are placed 40 to either side of the corner.
constexpr double kCardinalStopX = 300, kCardinalStopY = 360, kCornerX = 110, kCornerY = 260;
// The way up to the summit: its foot, the two executioners, its top.
constexpr double kFootX = 2600, kFootY = 1080, kTopX = 2080, kTopY = 480;
// Both stand close to the straight line from foot to top, about 30 below it, so the hero passes
// just above them on his climb. Move them along if the ends of the path change.
constexpr double kAlgojo1X = 2420, kAlgojo1Y = 900, kAlgojo2X = 2260, kAlgojo2Y = 720;
// The execution ground: the crowd to the right of the teacher, the hero at its
// edge with Lila, the executioner at the teacher's side.
constexpr double kEdgeX = 800, kEdgeY = 860, kGuruX = 560, kGuruY = 640, kAlgojoX = 610, kAlgojoY = 650;
// The crowd point is the first place of a grid that grows to the right and down, not its centre.
constexpr double kCrowdX = 700, kCrowdY = 620, kViewX = 650, kViewY = 720;
// The flying machine.
constexpr double kBasketX = 420, kBasketY = 330;

// Three acts run one after the other, and each hands a black screen to the next: the house and the
// summit end on a fade out, and the following act builds its set before it fades in. The flight
// ends black as well, and finishEvent lifts it over the temple top. useSection changes the
// dialogue section between acts, since keys such as zared3 and lila4 come back in each.
class HadjaraCaptureEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    // Cast in the house and again for the flight; he has no part on the summit.
    CreatureHandle inventor;
    // Cast afresh in each of the three acts, so the handle belongs to the latest set.
    CreatureHandle lila;
    CreatureHandle cardinal;
    // The teacher and the executioner beside him are cast in beat 5. The two executioners along
    // the way up are not kept in a handle.
    CreatureHandle guru;
    CreatureHandle algojo;

    void initializeEvent() override {
        // The hero's start is passed twice to stageTown, so a change to his constants moves both
        // pairs together.
        stageTown("Hadjara-Capture", "hadjara-inventor", "1", kHeroX, kHeroY, "downright", kHeroX, kHeroY);
        Event::initializeEvent();
    }

    void says(const std::string& key) { named("inventor", key); }
    void cardinalSays(const std::string& key) { named("cardinal", key); }
    // The heading is set before the loop starts, so the new state begins with the creature already
    // turned.
    void turnLoop(Creature* c, const std::string& heading, const std::string& state) {
        setHeading(c, heading);
        loops(c, state);
    }
    // Every summit actor is drawn at the ground's half scale, as the hero is.
    void halfScale(const std::vector<CreatureHandle>& actors) {
        // This reaches just the actors in the list at the time of the call; anyone cast on the
        // summit later would stand at full size.
        for (Creature* c : actors) setFigureScale(c, 0.5);
    }

    // The order is fixed by the black screens between the acts and by the beat numbers, which run
    // on from 1 to 9 across the three methods.
    void onEvent() override {
        theHouse();
        theSummit();
        theFlight();
        Event::onEvent();
    }

    void theHouse() {
        setBeat(1, "the cardinal is there first");
        inventor = getNPC("inventor", cast("Inventor", "freeze", kInventorX, kInventorY));
        lila = getNPC("lila", cast("Lila", "freeze", kLilaX, kLilaY));
        cardinal = addEnemy("1", "kardinal", kCardinalX, kCardinalY, 5, 5);
        // The enemy handle and its stats are tested in turn before the value is set, so the scene
        // goes on without it if either is null.
        if (cardinal && cardinal->stats) cardinal->stats->setOther("zimaOnEvent", "invisible");
        loops(inventor, "idle");
        loops(lila, "stand-downlefthoody");
        walkTo(player(), kInventorX - 60, kInventorY - 20, false);
        armed("zared3");
        turnLoop(inventor, "left", "stand-upleft");
        wait(800);
        stage.cameraShake(200);
        says("invent1");
        cardinalSays("cardinal1");

        setBeat(2, "Lila cornered");
        setHeading(player(), "upleft");
        stage.cameraPan((kCardinalX + kLilaX) / 2, (kCardinalY + kLilaY) / 2, 100, false);
        wait(800);
        setHeading(lila, "left");
        cardinalSays("cardinal2");
        // dragTo is wrapped in loops: the walking state is started first and "stand" set after, or
        // he would keep walking on the spot. Lila's run below and the executioner's first walk
        // follow the same pattern.
        loops(cardinal, "city-walk");
        dragTo(cardinal, kCardinalStopX, kCardinalStopY, 100);
        loops(cardinal, "stand");
        cardinalSays("cardinal3");
        loops(lila, "run-lefthoody");
        dragTo(lila, kCornerX, kCornerY, 120);
        turnLoop(lila, "right", "stand-downlefthoody");
        // The soldiers close in on Lila's corner at 70, 280 and 150, 280. Their handles are
        // dropped because nothing moves them again.
        getNPC("swordman", cast("Man1", "freeze", kCornerX - 40, kCornerY + 20));
        getNPC("swordman", cast("Man2", "freeze", kCornerX + 40, kCornerY + 20));
        wait(2000);

        setBeat(3, "the old man taken");
        lilaSays("lila4", "mad");
        // Back to the hero, with Lila and the two soldiers in her corner still in sight.
        stage.cameraPan(kHeroX - 90, kHeroY - 60, 100, false);
        wait(300);
        setHeading(player(), "downright");
        armed("zared4", "shout");
        turnLoop(inventor, "right", "idle-downleft");
        says("invent2");
        setHeading(cardinal, "left");
        cardinalSays("cardinal4");
        // The screen goes black here and stays so: the cardinal's last four lines and both of the
        // guard's are heard over black.
        stage.fadeOut("black", 1000, true);
        cardinalSays("cardinal5");
        named("guard", "guard1");
        for (const char* key : {"cardinal6", "cardinal7", "cardinal8"}) cardinalSays(key);
        named("guard", "guard2");
        wait(1000);
    }

    void theSummit() {
        setBeat(4, "the way up");
        // Must come before the first line of this act. zared3 and lila4 were already spoken in the
        // house and are spoken again on the summit as other lines.
        useSection("Hadjara-Execution");
        showTransitionText(Text::D().longText("TransitionText14"), 1000, 3000);
        stage.changePeriod("night", true);
        setBackground("hadjara-summit", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, std::string("night"));
        stage.weather(std::string("snowstorm"));
        getNPC("algojo", cast("Algojo", "freeze", kAlgojo1X, kAlgojo1Y));
        getNPC("algojo", cast("Algojo", "freeze", kAlgojo2X, kAlgojo2Y));
        setPosition(player(), kFootX, kFootY);
        setHeading(player(), "upleft");
        // The camera starts just above the foot, at 2560, 1020, and pans slowly to 2180, 580 while
        // the hero climbs.
        stage.cameraSetPosition(kFootX - 40, kFootY - 60);
        wait(1000);
        stage.cameraPan(kTopX + 100, kTopY + 100, 20, false);
        stage.fadeIn("black", 1000, false);
        wait(500);
        // Pan, fade and walk are all given false, so they overlap; the length of the climb on
        // screen comes from the 5000 ms wait. A longer path or a slower walk needs a longer wait,
        // or the fade falls before he reaches the top.
        walkTo(player(), kTopX, kTopY, false);
        wait(5000);
        stage.fadeOut("black", 1000, true);
        wait(1000);

        setBeat(5, "the crowd on the summit");
        stage.changePeriod("night", true);
        setBackground("hadjara-summit", Fields::SceneKind::City, "2", std::nullopt, std::string("pintu1"),
                      std::string("night"));
        // The ground is set to half scale here and the cast separately through halfScale below;
        // the flight sets the scale back to 1.
        sectionScale(0.5);
        setPosition(player(), kEdgeX, kEdgeY);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        // The camera starts 300 below the view point and drifts up to it. The four pans share one
        // target and raise the third argument from 5 through 15 and 25 to 35 as the talk goes on.
        stage.cameraSetPosition(kViewX, kViewY + 300);
        std::vector<CreatureHandle> actors;
        // Ten people in two rows of five, by integer division: i = 1 stands at 700, 620, i = 5 at
        // 860, 620, i = 6 opens the second row at 700, 665 and i = 10 ends it at 860, 665. The
        // same i picks the sprite, man-1 to man-10.
        for (int i = 1; i <= 10; ++i)
            actors.push_back(getNPC("man-" + std::to_string(i),
                                    cast("NPC", "freeze", kCrowdX + 40 * ((i - 1) % 5), kCrowdY + 45 * ((i - 1) / 5),
                                         nlohmann::json{"left", "front"})));
        guru = getNPC("guru", cast("teacher", "freeze", kGuruX, kGuruY, nlohmann::json{"right", "back"}));
        lila = getNPC("lila", cast("Lila", "freeze", kEdgeX - 30, kEdgeY + 10, nlohmann::json{"left", "front"}));
        algojo = getNPC("algojo", cast("Algojo", "freeze", kAlgojoX, kAlgojoY));
        // The three named actors join the crowd in the list before halfScale, which then covers
        // all thirteen. The members remain the handles used in the beats below.
        actors.insert(actors.end(), {guru, lila, algojo});
        halfScale(actors);
        loops(lila, "stand-downlefthoody");
        loops(guru, "stand-upleft");
        stage.fadeIn("black", 1000, false);
        stage.cameraPan(kViewX, kViewY, 5, false);
        wait(3000);
        armed("zared1", "troubled");
        stage.cameraPan(kViewX, kViewY, 15, false);
        wait(3000);
        lilaSays("lila1", "serious");
        lilaSays("lila2", "serious");
        stage.cameraPan(kViewX, kViewY, 25, false);
        wait(3000);
        armed("zared2", "serious");
        stage.cameraPan(kViewX, kViewY, 35, false);
        wait(1000);

        setBeat(6, "the teacher's last words");
        lilaSays("lila3", "mad");
        armed("zared3", "shock");
        wait(2000);
        armed("zared4");
        lilaSays("lila4", "worried");
        wait(1000);
        armed("zared5");
        setHeading(player(), "upright");
        setHeading(lila, "right");
        // The teacher turns to the crowd's edge and keeps an idle loop through his four lines,
        // then goes back to standing.
        turnLoop(guru, "left", "idle-downleft");
        for (const char* key : {"guru1", "guru2", "guru3", "guru4"}) named("teacher", key);
        loops(guru, "stand-downleft");

        setBeat(7, "the executioner walks");
        setHeading(algojo, "left");
        setHeading(player(), "downleft");
        setHeading(lila, "left");
        wait(1000);
        loops(algojo, "walk");
        // The executioner walks in two stretches: to 670, 710, a pause of a second, then on to
        // 680, 1060.
        dragTo(algojo, kAlgojoX + 60, kAlgojoY + 60, 25);
        loops(algojo, "stand");
        wait(1000);
        loops(algojo, "walk");
        // This drag passes false, so the hero can set off 400 ms later towards 640, 1080, close to
        // where the executioner is heading. The fade falls over both walks.
        dragTo(algojo, kEdgeX - 120, kEdgeY + 200, 25, false);
        wait(400);
        loops(player(), "walk");
        dragTo(player(), kEdgeX - 160, kEdgeY + 220, 25, false);
        stage.fadeOut("black", 1000, true);
    }

    void theFlight() {
        setBeat(8, "the flying machine");
        useSection("Hadjara-Balloon");
        wait(1000);
        // The video plays before the balloon set exists, with the summit's fade out still in force
        // and no fade in between.
        loadAndPlayVideo("elmirxlila.mp4");
        setBackground("balloon-inventor", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, std::string("night"));
        // Undoes the summit's half scale; without it the flight would keep 0.5.
        sectionScale(1);
        // The hero's "balloon" loop is played on this sheet, so the swap comes before the loop.
        // Lila and the inventor loop it on their own sprites.
        changeSprite(player(), "Event-NewRabab");
        setPosition(player(), kBasketX, kBasketY);
        setHeading(player(), "right");
        loops(player(), "balloon");
        // Lila sits 40 to the right of the hero and the inventor 40 to the left, both 10 higher.
        // All three are in place before the fade in.
        lila = getNPC("lila", cast("Lila", "freeze", kBasketX + 40, kBasketY - 10));
        inventor = getNPC("inventor", cast("Inventor", "freeze", kBasketX - 40, kBasketY - 10));
        loops(lila, "balloon");
        loops(inventor, "balloon");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kBasketX, kBasketY);
        wait(1000);
        stage.fadeIn("black", 1000, true);

        setBeat(9, "above the clouds");
        // Lines are spoken in table order. The third field is the portrait's expression; where it
        // is left out, the default of TalkLine applies, and the inventor's entries need none
        // because say() does not pass it on.
        const TalkLine talk[] = {{"zared1", "hero", "serious"},  {"invent1", "inventor"},         {"lila1", "lila", "mad"},
                                 {"invent2", "inventor"},         {"invent3", "inventor"},         {"lila2", "lila", "serious"},
                                 {"invent4", "inventor"},         {"invent5", "inventor"},         {"lila3", "lila", "serious"},
                                 {"zared2", "hero", "troubled"},  {"invent6", "inventor"},         {"lila4", "lila", "worried"},
                                 {"zared3", "hero", "troubled"},  {"lila5", "lila", "mad"},        {"zared4", "hero", "troubled"},
                                 {"lila6", "lila", "serious"},    {"invent7", "inventor"},         {"zared5", "hero", "serious"},
                                 {"invent8", "inventor"},         {"invent9", "inventor"},         {"zared6", "hero", "confuse"},
                                 {"invent10", "inventor"},        {"invent11", "inventor"},        {"lila7", "lila"},
                                 {"invent12", "inventor"},        {"invent13", "inventor"},        {"zared7", "hero"},
                                 {"invent14", "inventor"}};
        for (const auto& l : talk) say(l);
        wait(1000);
        stage.fadeOut("black", 1000, true);
        wait(1000);
        // The last four lines are spoken over black. The braced list is kept alive for the whole
        // loop, so the reference to its entries stays valid.
        for (const TalkLine& l : {TalkLine{"invent15", "inventor"}, TalkLine{"zared8", "hero", "serious"},
                                  TalkLine{"lila8", "lila", "serious"}, TalkLine{"zared9", "hero"}})
            say(l);
        wait(100);
    }

    // Picks the speaker by text: "hero" and "lila" have their own branch, and any other name falls
    // to the inventor without an expression. A misspelt name in the table would therefore be
    // spoken by him. Copying l.who into a string makes == compare characters.
    void say(const TalkLine& l) {
        const std::string who = l.who;
        if (who == "hero") armed(l.key, l.expression);
        else if (who == "lila") lilaSays(l.key, l.expression);
        else says(l.key);
    }

    void finishEvent() override {
        // The inventor is unlocked and the temple top built while the flight's black still covers
        // the screen; the fade in follows the rebuild so that the change of place is not seen.
        unlockChar("inventor");
        rebuildAt("hadjara-top", Fields::SceneKind::Battle, "1", kEntryX, kEntryY);
        stage.fadeIn("black", 1000, false);
        Event::finishEvent();
    }
    // Where the machine sets them down: the foot of the temple top.
    static constexpr double kEntryX = 543, kEntryY = 1408;
};

} // namespace

// No check function is given, unlike the other two events here, which each name a dependency.
const EventModule HadjaraCapture{"Hadjara-Capture", true, nullptr, &makeEvent<HadjaraCaptureEvent>};

} // namespace Script::Game::Events
