// In the last room of the overgrown cave the hero finds the letter's writer,
// hurt but alive among the bodies of the beasts; he will go home. The hero is
// then back on the world map at the cave.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The room's floor: where the hero comes in and where the father sits.
constexpr double kHeroX = 2510, kFloorY = 2534, kFatherX = 2810;

class LetterQuestHusbandEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle father;

    void initializeEvent() override {
        setCurrentEvent("Letter-Quest", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonLetter", Fields::SceneKind::Battle, "8");
        changeSprite(player(), "City");
        setPosition(player(), kHeroX, kFloorY);
        setHeading(player(), "right");
        stage.cameraSetPosition(kHeroX + 300, kFloorY);
        stage.setAvatarVisible(false);
        Event::initializeEvent();
    }

    void husbandSays(const std::string& key) { named("rebel", key); }

    void onEvent() override {
        setBeat(1, "the last room");
        father = getNPC("rebel-5", cast("Father", "freeze", kFatherX, kFloorY, "right"));
        wait(1000);
        walkTo(player(), kFatherX - 60, kFloorY);
        setHeading(father, "left");
        wait(1000);

        setBeat(2, "the father");
        for (const char* k : {"husband5", "husband6", "husband7"}) husbandSays(k);
        armed("zared2", "annoyed", "right");
        for (const char* k : {"husband8", "husband9", "husband10", "husband11"}) husbandSays(k);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.changeMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonLetter"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule LetterQuestHusband{"Letter-Quest-Husband", true, nullptr, &makeEvent<LetterQuestHusbandEvent>};

} // namespace Script::Game::Events
