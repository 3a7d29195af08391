// Deep in the armadillo burrows the young stampede round the hero and knock
// each other out; the peddler's lost lamp lies there, and vabette, sealed in
// it, begs to be let out before the old armadillo wakes. Freed at once, she
// joins the hero; the section is then rebuilt for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Moves eight young armadillos by table: a figure's index gives its starting end, and the same
// table gives the end it rolls to. They are created hidden in initializeEvent, cross the room in
// beat 2 and roll back in beat 3, where two are taken out to collide. vabette is also present from
// the start but transparent until beat 4. After her release, finishEvent grants her and rebuilds
// the section for battle.
constexpr double kVabetteX = 2210, kVabetteY = 3600;

class SideQuest5Event final : public Event {
public:
    using Event::Event;
    // Index matches kEnds: 0 to 3 start on the left, 4 to 7 on the right.
    CreatureHandle young[8];
    CreatureHandle armadillo;
    CreatureHandle vabette;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-5";
        return cls.baseCheck(world);
    }

    // Four at each end of the room, each to roll across to the other end.
    static constexpr double kEnds[8][2] = {{1760, 3470}, {1760, 3580}, {1760, 3700}, {1760, 3820},
                                           {2560, 3470}, {2560, 3580}, {2560, 3700}, {2560, 3820}};

    void initializeEvent() override {
        sideQuestScene("side-quest-5", "DungeonDillo", "6", 1412, 3680, "right");
        stage.cameraChase(nullptr);
        for (int i = 0; i < 8; ++i) {
            young[i] = addEnemy("6", "baby-dillo", kEnds[i][0], kEnds[i][1], 5, 5);
            setHeading(young[i], i < 4 ? "right" : "left");
            setVisible(young[i], false);
        }
        vabette = getNPC("vabette", cast("Vabette", "freeze", kVabetteX, kVabetteY));
        fadeFigure(vabette, 0, 0);
        Event::initializeEvent();
    }

    void heroSays(const std::string& key, const std::string& expression) { armed(key, expression); }
    void zivSays(const std::string& key, const std::string& expression = "cocky") { djinn("ziv", key, expression, "right"); }
    void vabetteSays(const std::string& key) { showDialog(nullptr, Text::D().name("vabette"), line(key), "left", true); }
    // Three turns of half a second each, 1500 in all, ending with the hero facing right.
    void lookAbout() {
        for (const char* side : {"right", "left", "right"}) {
            setHeading(player(), side);
            wait(500);
        }
    }

    void onEvent() override {
        wait(1000);
        setBeat(1, "arrival");
        walkTo(player(), 1900, 3680);
        showSoul(1860, 3630, "right");
        zivSays("ziv3");
        lookAbout();
        heroSays("zared4", "confuse");

        setBeat(2, "the stampede");
        for (int i = 0; i < 8; ++i) {
            setVisible(young[i], true);
            startAnimation(young[i], "rolling", true);
            // The partner in the same row at the other end: 1 goes to 5, from 1760, 3580 to 2560,
            // 3580, and 6 wraps round to 2. Rows share their y, so they roll level.
            const int across = (i + 4) % 8;
            // Does not wait for arrival, so with the 150 below the last one sets off 1050 after
            // the first.
            dragTo(young[i], kEnds[across][0], kEnds[across][1], 500, false);
            wait(150);
        }
        wait(2000);
        zivSays("ziv4", "happy");
        heroSays("zared5", "shock");
        zivSays("ziv5", "happy");
        heroSays("zared6", "serious");
        zivSays("ziv6");

        setBeat(3, "the collision");
        drawWeapon(player());
        for (int i = 0; i < 8; ++i) {
            // These two are left out because they meet in the middle; the others roll back to the
            // end they came from.
            if (i == 1 || i == 5) continue;
            dragTo(young[i], kEnds[i][0], kEnds[i][1], 1000, false);
        }
        dragTo(young[1], 2010, 3680, 1000, false);
        // This drag holds the script, unlike the one before, so the falls below start once 5 has
        // arrived. The two end 40 apart on the hero's own line, y 3680.
        dragTo(young[5], 2050, 3680, 1000);
        // Started without waiting, so both fall at the same time.
        startAnimation(young[1], "die", false, false);
        startAnimation(young[5], "die");
        lookAbout();

        setBeat(4, "vabette");
        fadeFigure(vabette, 1, 1000);
        armadillo = addEnemy("6", "armadillo", 2450, 3680, 5, 5);
        // Its back is to the hero at 1900 while vabette pleads; beat 5 turns it round and walks it
        // 150 closer.
        setHeading(armadillo, "right");
        wait(1000);
        zivSays("ziv7", "serious");
        vabetteSays("vabette1");
        // Put away for the talk with vabette and drawn again in beat 5 when the armadillo comes.
        sheatheWeapon(player());
        zivSays("ziv8");
        vabetteSays("vabette2");

        setBeat(5, "the armadillo");
        setHeading(armadillo, "left");
        stage.cameraShake(500);
        walkTo(armadillo, 2300, 3680);
        startAnimation(armadillo, "idle", true);
        drawWeapon(player());
        wait(1000);
        stage.cameraShake(500);
        startAnimation(armadillo, "roar2");
        startAnimation(armadillo, "idle", true);
        heroSays("zared7", "shock");

        setBeat(6, "the lamp");
        vabetteSays("vabette3");
        heroSays("zared8", "serious");
        zivSays("ziv9", "serious");
        heroSays("zared9", "serious");

        setBeat(7, "the release");
        releaseDjinn("vabette", "left");
        fadeFigure(vabette, 0, 1000);
        wait(500);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Granted before the section is rebuilt for the fight.
        unlockDjinn("vabette");
        rebuildAt("DungeonDillo", Fields::SceneKind::Battle, "6", 1842, 3690, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest5{"Side-Quest-5", true, &SideQuest5Event::check, &makeEvent<SideQuest5Event>};

} // namespace Script::Game::Events
