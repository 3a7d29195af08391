// Every djinn the guide hinted at is free: he says farewell and is gone from
// the towns, which are entered again behind black without him.
#include <cmath>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class FinishAllSideQuestEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle guide;

    // A quest whose reward is still unclaimed counts as finished.
    static bool check(EventClass& cls, Fields::World& world) {
        for (auto [quest, hint] : Creatures::NPCs::TalkRules::DJINN_QUESTS)
            if (!world.stage().isQuestFinished(quest)) return false;
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("side-quest-guide-end", kSideQuests);
        guide = getNPC("Djinn-Cheat");
        Event::initializeEvent();
    }

    // The hero turns across or in depth only past a quarter of his shadow, so
    // a guide straight ahead is not looked at sideways.
    void faceEachOther() {
        CreatureHandle hero = player();
        if (!guide || !hero) return;
        const double dx = guide->getX() - hero->getX(), dy = guide->getY() - hero->getY();
        std::string heading;
        if (std::abs(dy) > hero->shadowHeight / 4) heading = dy < 0 ? "up" : "down";
        if (std::abs(dx) > hero->shadowWidth / 4) heading += dx < 0 ? "left" : "right";
        if (!heading.empty()) setHeading(hero, heading);
        setHeading(guide, dx < 0 ? "right" : "left");
    }

    void guideAnimation(const std::string& state) {
        if (guide) startAnimation(guide, state, true, false);
    }

    void onEvent() override {
        setBeat(1, "farewell");
        faceEachOther();
        named("jareth", "jareth1");
        guideAnimation("idle");
        named("jareth", "jareth2");
        named("jareth", "jareth3");
        guideAnimation("talk");
        named("jareth", "jareth4");
        named("jareth", "jareth5");
        guideAnimation("idle");
        named("jareth", "jareth6");

        setBeat(2, "gone");
        stage.fadeOutToBlack(1000, true);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        CreatureHandle hero = player();
        const double x = hero ? hero->getX() : 0, y = hero ? hero->getY() : 0;
        // The scene kind of the map the event began on: during the event it reads "Event".
        rebuildAt(stage.currentMap(), lastSceneType, stage.currentSection(), x, y);
        stage.cameraSetPosition(x, y);
        Event::finishEvent();
    }

    void postEvent() override { stage.fadeInFromBlack(1000, false); }
};

} // namespace

const EventModule FinishAllSideQuest{"Finish-All-SideQuest", false, &FinishAllSideQuestEvent::check,
                                     &makeEvent<FinishAllSideQuestEvent>};

} // namespace Script::Game::Events
