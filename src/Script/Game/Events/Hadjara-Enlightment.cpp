// The bottom of the lightless cave: the hero finds the dark holds nothing he
// need fear, Ziv comes out and the way up is before them; then the world map.
#include <utility>

#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The walks, the camera pan and Ziv's place in onEvent are offsets from this point, so moving it
// shifts the scene without changing its shape.
constexpr double kHeroX = 4095, kHeroY = 1980;

class HadjaraEnlightmentEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        // The section is spelled differently from the module's name in the EventModule below. They
        // are separate strings, and a change to one does not carry over to the other.
        useSection("Hadjara-Temple-Enlightenment");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonDarkness", Fields::SceneKind::Battle, "9");
        changeSprite(player(), "City");
        setPosition(player(), kHeroX, kHeroY);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kHeroX, kHeroY);
        stage.cameraChase(player());
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "in the dark");
        walkTo(player(), kHeroX + 60, kHeroY + 60);
        wait(500);
        // The hero looks about for 3400 in all: three turns of 800 and a last one of 1000. The
        // first entry is written as std::pair so that the braced list has a type for the others to
        // take.
        for (const auto& [way, ms] : {std::pair{"left", 800}, {"right", 800}, {"downleft", 800}, {"downright", 1000}}) {
            setHeading(player(), way);
            wait(ms);
        }

        setBeat(2, "nothing there");
        armed("zared1", "tired");
        stage.cameraPan(kHeroX + 260, kHeroY + 60, 80, false);
        wait(1000);

        setBeat(3, "on to the wall");
        walkTo(player(), kHeroX + 120, kHeroY + 110);
        wait(10);
        setHeading(player(), "right");
        walkTo(player(), kHeroX + 220, kHeroY + 110);
        setHeading(player(), "upright");

        setBeat(4, "Ziv");
        // By now the hero has walked to 4315, 2090, so Ziv at 4275, 2040 appears a little up and
        // to the left of him.
        zivComesOut(kHeroX + 180, kHeroY + 60, "right");
        zivSays("ziv1", "shock");

        setBeat(5, "the climb");
        // The sprite is changed before the heading and the loop are set, and the same order brings
        // him back to "City" in the next beat.
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "right");
        loops(player(), "preclimb-a");
        armed("zared2", "confuse");

        setBeat(6, "up and out");
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        loops(player(), "stand");
        zivSays("ziv2", "happy");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonDarkness");
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraEnlightment{"Hadjara-Enlightment", true, nullptr, &makeEvent<HadjaraEnlightmentEvent>};

} // namespace Script::Game::Events
