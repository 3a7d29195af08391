// On the riverside the wife, her son and her sister thank the hero; after a
// fade the family is whole again in the rebels' hall, with no word spoken.
#include "Script/Game/Creature.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Where the hero stands in the hall, below the family, and where the scene leaves him.
constexpr double kHallX = 480, kHallY = 500;

class LetterQuestEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Letter-Quest", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        setBackground("new-rabab-riverside", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 988, 1037);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(1000, 1068);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "by the river");
        getNPC("woman-2", cast("Wife", "return", 947, 1053, nlohmann::json{"right", "back"}));
        getNPC("man-2", cast("Boy", "return", 992, 1080, nlohmann::json{"left", "back"}));
        getNPC("woman-6", cast("young-woman", "return", 1034, 920, nlohmann::json{"right", "back"}));
        for (const char* k : {"wife4", "wife5", "wife6", "wife7"})
            showDialog(nullptr, Text::D().name("young-woman"), line(k), "left", true);
        stage.fadeOutToBlack(1000, true);

        setBeat(2, "the family whole");
        setBackground("rebellion-HQ", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, stage.noonOrNightPeriod());
        getNPC("rebel-5", cast("Father", "return", 440, 420, nlohmann::json{"right", "front"}));
        getNPC("woman-2", cast("Wife", "return", 500, 420, nlohmann::json{"left", "front"}));
        getNPC("man-2", cast("Boy", "return", 500, 450, nlohmann::json{"left", "back"}));
        getNPC("woman-6", cast("young-woman", "return", 390, 470, nlohmann::json{"right", "back"}));
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(470, 390);
        setPosition(player(), kHallX, kHallY);
        wait(1000);
        stage.fadeInFromBlack(1000, true);
        wait(5000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "1", kHallX, kHallY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule LetterQuestEnd{"Letter-Quest-End", true, nullptr, &makeEvent<LetterQuestEndEvent>};

} // namespace Script::Game::Events
