// The engineer's machine, mended: at the inventor's house a rebel tells the
// hero the engineer has taken the parts to the residential quarter, where the
// young man, half mad with it, tells him what the storm inside said. The hero
// is left in the quarter.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays one conversation in two places. initializeEvent puts the hero and a first rebel at the
// inventor's house, onEvent swaps to the residential quarter, and finishEvent rebuilds that
// quarter around the spot where the hero stood. The changes of picture sit between black() and
// light(), so figures are placed and removed out of sight. The three overrides do their own work
// first and call the Event version last, an order to keep when adding steps.
class SideQuest24FixingEvent final : public Event {
public:
    using Event::Event;
    // Empty until beat 2 casts him after setBackground; beats 3 and 4 animate him through this
    // handle.
    CreatureHandle youngMan;
    CreatureHandle secondRebel;

    static bool check(EventClass& cls, Fields::World& world) {
        return cls.checkOnTask(world, "side-quest-24", "side-quest-24-2");
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-24", "hadjara-inventor", "1", 492, 373, "upright", Fields::SceneKind::City);
        stage.cameraSetPosition(492, 373);
        CreatureHandle rebel = getNPC("rebel-11", cast("Rebel", "freeze", 510, 355));
        setHeading(rebel, "left");
        wait(1000);
        Event::initializeEvent();
    }

    // The speaker is fixed, so the keys man1 to man8 go out under "rebel" just as rebel6 does.
    void says(const std::string& key) { named("rebel", key); }
    void manSays(std::initializer_list<const char*> keys) {
        for (const char* k : keys) says(k);
    }
    // The fade cover under the HUD, so the box stays over the black.
    void black() { stage.fadeOut("black", 1500, true); }
    void light() { stage.fadeIn("black", 1000, true); }

    void onEvent() override {
        setBeat(1, "at the inventor's");
        armed("zared8", "default");
        says("rebel6");

        setBeat(2, "the residential quarter");
        black();
        setBackground("hadjara-residential", Fields::SceneKind::City, "1");
        youngMan = getNPC("blacksmith-1", cast("Young-Man", "freeze", 1597, 451, "left"));
        startAnimation(youngMan, "idle", true, false);
        secondRebel = getNPC("rebel-11", cast("Rebel", "freeze", 1650, 469));
        setHeading(secondRebel, "left");
        setPosition(player(), 1617, 486);
        setHeading(player(), "upright");
        stage.cameraSetPosition(1620, 480);
        light();
        manSays({"rebel7", "rebel7a"});
        armed("zared8a", "confuse");
        black();
        // Hidden while the screen is black, so he is simply gone when the picture returns instead
        // of vanishing in view.
        setVisible(secondRebel, false);
        light();

        setBeat(3, "the young man");
        setHeading(player(), "upleft");
        startAnimation(youngMan, "talk-event", true, false);
        // The first letter of the key picks the speaker: man1 goes to says(), zared9 to armed()
        // with "confuse", zared10 to armed() with "light". A new key must keep to that prefix. The
        // std::string in the comparison makes it compare text, where two plain char pointers would
        // compare addresses.
        for (const char* key : {"man1", "zared9", "man2", "zared10", "man3", "zared11", "man4"}) {
            if (key[0] == 'm') says(key);
            else armed(key, key == std::string("zared10") ? "light" : "confuse");
        }
        startAnimation(youngMan, "idle", true, false);

        setBeat(4, "what the storm said");
        black();
        // Spoken over the black: light() comes after the last of the five lines.
        manSays({"man4a", "man4b", "man4c", "man4d", "man4e"});
        light();
        wait(1000);
        startAnimation(youngMan, "talk-event", true, false);
        for (const char* key : {"man5", "zared12", "man6", "zared13", "man7", "zared14", "man8", "zared15"}) {
            if (key[0] == 'm') says(key);
            else armed(key, key == std::string("zared15") ? "serious" : "troubled");
        }
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The same 1617, 486 that beat 2 gave the hero, so he does not jump when the quarter is
        // rebuilt; change both together.
        rebuildAt("hadjara-residential", Fields::SceneKind::City, "1", 1617, 486, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest24Fixing{"Side-Quest-24-Fixing", true, &SideQuest24FixingEvent::check,
                                    &makeEvent<SideQuest24FixingEvent>};

} // namespace Script::Game::Events
