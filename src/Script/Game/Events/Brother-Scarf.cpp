// Deep in the snake den the hero looks for Masha's brother and finds a
// shaman instead, who comes out to fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The state shared between the methods is the shaman handle: initializeEvent fills it, and onEvent
// pans to him, chases him and walks him forward. finishEvent then rebuilds the same battle scene
// for play. Each of the three overrides calls its Event counterpart last, after its own work.
class BrotherScarfEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle shaman;

    void initializeEvent() override {
        setCurrentEvent("Brother-Scarf");
        setBackground("DungeonSnake", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "Battle");
        setPosition(player(), 1150, 3718);
        setHeading(player(), "left");
        stage.cameraSetPosition(1150, 3718);
        setPosition(stage.avatar(), 1175, 3718);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_light", 2000);
        // He is placed at x 377, 773 to the left of the hero's start at 1150, and so is already in
        // the den long before his voice is heard in beat 5.
        shaman = addEnemy("7", "shaman", 377, 3560, 5, 5);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }
    // A pause of 0 turns the hero without waiting, so the last turn of a list can run straight
    // into the next line. The call in beat 2 waits 100 twice and then leaves him at downright.
    void lookAbout(const std::vector<std::pair<const char*, double>>& turns) {
        for (const auto& [heading, pause] : turns) {
            setHeading(player(), heading);
            if (pause > 0) wait(pause);
        }
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the den");
        stage.cameraChase(nullptr);
        wait(1000);
        setHeading(avatar, "left");
        setHeading(player(), "downleft");
        sheatheWeapon(player());
        setHeading(player(), "upleft");

        setBeat(2, "a look about");
        // Ziv is kept 30 below the hero and a little behind him on the way left: 975 against 950
        // here, then 930 against 890.
        dragTo(avatar, 975, 3588, 100, false);
        walkTo(player(), 950, 3558);
        wait(10);
        setHeading(player(), "left");
        dragTo(avatar, 930, 3588, 100, false);
        walkTo(player(), 890, 3558);
        lookAbout({{"downleft", 100}, {"down", 100}, {"downright", 0}});

        setBeat(3, "nobody here");
        armed("zared1", "confuse");
        ziv("ziv1", "annoyed");
        setHeading(avatar, "right");
        dragTo(avatar, 1000, 3588, 100, false);
        wait(200);
        // This puts him on Ziv's own line, y 3588, 70 to the left of where Ziv was dragged, so
        // that right and left turn the two to face each other.
        runTo(player(), 930, 3588);
        setHeading(player(), "right");
        armed("zared2", "annoyed");
        setHeading(avatar, "left");
        ziv("ziv2", "annoyed");
        armed("zared3", "serious");

        setBeat(4, "the scarf");
        setHeading(player(), "upleft");
        wait(2000);
        armed("zared4", "shock");
        walkTo(player(), 846, 3547);
        setHeading(player(), "up");
        armed("zared5", "shock");
        dragTo(avatar, 893, 3568, 100, false);
        ziv("ziv3", "laugh");
        armed("zared6");

        setBeat(5, "a voice");
        named("???", "shaman1");
        armed("zared7", "serious");
        ziv("ziv4", "confuse");
        named("shaman", "shaman2");

        setBeat(6, "the shaman");
        setHeading(player(), "left");
        wait(1000);
        // The pan reads the shaman's coordinates through the handle, so an empty handle has to
        // skip it. It goes to where he stands now; the chase in beat 7 is given the shaman
        // himself, because he then walks.
        if (shaman) stage.cameraPan(shaman->getX(), shaman->getY(), 50, false);
        stage.fadeOutMusic(2000);
        armed("zared8", "shock");
        wait(2500);

        setBeat(7, "he comes forward");
        stage.cameraChase(shaman);
        walkTo(shaman, 508, 3630);
        ziv("ziv5", "laugh");
        ziv("ziv6", "confuse");
        startAnimation(shaman, "spawn-event-up");
        wait(10);
        startAnimation(shaman, "spawn-event");
        wait(100);

        setBeat(8, "the end");
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero's last walk ended at 846, 3547, so play resumes 56 further left.
        rebuildAt("DungeonSnake", Fields::SceneKind::Battle, "7", 790, 3543, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule BrotherScarf{"Brother-Scarf", true, nullptr, &makeEvent<BrotherScarfEvent>};

} // namespace Script::Game::Events
