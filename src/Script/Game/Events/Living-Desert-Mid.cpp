// Deep in the living desert ziv comes out of the hero's soul to talk: the sand
// here is awake, and something big is listening under it.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Where the hero enters the third dune and where he stops to talk.
constexpr double kStartX = 2567, kStartY = 528;
// The walk has two legs, 237 and then 529 to the right, the second also rising 78: 2567 + 237 +
// 529 = 3333 and 528 - 78 = 450. Later positions are offsets from this point, so moving it shifts
// the whole talk.
constexpr double kTalkX = kStartX + 237 + 529, kTalkY = kStartY - 78;

// The setup puts the hero at the start of the walk, the beats bring him to the talking point and
// let ziv out beside him, and the finish rebuilds the same dune close to where he then stands.
class LivingDesertMidEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        // The name and number match those in Living-Desert-Start, and the hero's line keys run on
        // from there: that scene ends with zared9, this one begins with zared10. Keep new keys
        // distinct across both.
        setCurrentEvent("Living-Desert", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        setBackground("DungeonSandman", Fields::SceneKind::Battle, "3");
        changeSprite(player(), "City");
        setPosition(player(), kStartX, kStartY);
        setHeading(player(), "right");
        // The camera waits at the end of the first leg, so the hero walks up to it before the
        // second leg begins.
        stage.cameraSetPosition(kStartX + 237, kStartY);
        stage.setAvatarVisible(false);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "across the dune");
        walkTo(player(), kStartX + 237, kStartY);
        wait(10);
        stage.cameraChase(nullptr);
        walkTo(player(), kTalkX, kTalkY);
        wait(800);

        setBeat(2, "ziv comes out");
        // Aims between the two speakers: the hero is at 3333, ziv will appear at 3380, and the
        // view centres on 3350.
        stage.cameraPan(kTalkX + 17, kTalkY, 50, false);
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true);
        CreatureHandle ziv = showSoul(kTalkX + 47, kTalkY, "left");
        djinn("ziv", "ziv1", "tease");
        armed("zared10", "annoyed");
        djinn("ziv", "ziv2", "tease");
        wait(800);
        setHeading(player(), "left");
        wait(800);
        setHeading(player(), "right");
        armed("zared11", "serious");

        setBeat(3, "the sand is awake");
        setHeading(ziv, "right");
        djinn("ziv", "ziv3", "serious");
        djinn("ziv", "ziv4", "serious");
        setHeading(ziv, "left");
        armed("zared12", "annoyed");
        djinn("ziv", "ziv5", "cocky");
        stage.cameraShake(100);
        armed("zared13", "annoyed");
        armed("zared14", "annoyed");
        setHeading(player(), "downright");
        armed("zared15", "serious");

        setBeat(4, "backs to each other");
        setHeading(ziv, "right");
        // Ziv faces right but is dragged 30 to the left, from 3380 to 3350, so he moves backwards.
        // The hero then does the same from 3333 to 3300, which keeps a gap of 50 between them.
        dragTo(ziv, kTalkX + 17, kTalkY, 50, false);
        djinn("ziv", "ziv6", "cocky");
        setHeading(player(), "right");
        dragTo(player(), kTalkX - 33, kTalkY, 100, false);
        armed("zared16", "serious");
        setHeading(ziv, "left");
        djinn("ziv", "ziv7", "lila");
        djinn("ziv", "ziv8", "lila");
        armed("zared17", "tired");
        setHeading(player(), "downright");
        armed("zared18", "tired");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Play resumes at 3310, 450, only 10 to the right of where the last drag left the hero.
        rebuildAt("DungeonSandman", Fields::SceneKind::Battle, "3", kTalkX - 23, kTalkY, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule LivingDesertMid{"Living-Desert-Mid", true, nullptr, &makeEvent<LivingDesertMidEvent>};

} // namespace Script::Game::Events
