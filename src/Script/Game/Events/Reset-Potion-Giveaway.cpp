// A peddler in the market gives the hero a potion that undoes his training, one
// that undoes his skills, or, if he keeps asking for both, both. A potion the bag
// has no room for is kept for him: the kind still owed is written into the
// started-event record and the peddler hands it over at the next meeting.
#include <optional>

#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"

namespace Script::Game::Events {

namespace {

constexpr const char* kStat = "stat-reset-potion";
constexpr const char* kSkill = "skill-reset-potion";
// "both" is refused this many times in a run before the peddler gives in.
constexpr int kRefusals = 10;

class ResetPotionGiveawayEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Reset-Potion-Giveaway");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the peddler");
        // What an earlier meeting could not hand over comes first, without the question.
        for (const char* kind : {"both", "stat", "skill"}) {
            const std::string owed = pendingName(kind);
            if (!world.hasStarted(owed)) continue;
            stage.forgetStarted(owed);
            givePotions(kind);
            Event::onEvent();
            return;
        }
        peddler("question1");
        setBeat(2, "the question");
        int refusals = 0;
        for (;;) {
            const int chosen = showChoices(portrait("zared", "default", {"dagger"}), "/p", line("answer1"),
                                           {line("choice1"), line("choice2"), line("choice3")});
            if (chosen == 1) {
                givePotions("stat");
                break;
            }
            if (chosen == 2) {
                givePotions("skill");
                break;
            }
            if (chosen == 3 && refusals > kRefusals) {
                peddler("bothAns2");
                givePotions("both");
                break;
            }
            peddler("bothAns1");
            ++refusals;
        }
        Event::onEvent();
    }

    void finishEvent() override {
        Event::finishEvent();
        if (!failed_) return;
        // The manager writes the run into the record once its task first yields: after that.
        wait(1);
        stage.forgetStarted(cls.name);
        stage.recordStarted(pendingName(*failed_));
    }

    // The potions of a kind ("stat", "skill" or "both") put into the bag.
    void givePotions(const std::string& kind) {
        setBeat(3, "the gift");
        if (kind == "both") {
            if (!acquire(kStat)) return showThrow("both");
            if (acquire(kSkill)) peddler("after1");
            else showThrow("skill");
            notice(kStat);
            return;
        }
        const char* item = kind == "stat" ? kStat : kSkill;
        if (!acquire(item)) return showThrow(kind);
        peddler("after1");
        notice(item);
    }

    // The bag is full: the kind is owed until the next meeting.
    void showThrow(const std::string& kind) {
        failed_ = kind;
        peddler("fullAns");
    }

private:
    static std::string pendingName(const std::string& kind) { return "Reset-Potion-" + kind; }
    void peddler(const std::string& key) { named("peddler", key); }
    static bool acquire(const char* item) {
        return scene.dispatchEvent("acquireItem", {{"item", item}, {"count", 1}, {"isNewItem", true}, {"single", true}})
            .value("result", false);
    }
    static void notice(const char* item) {
        const auto* row = Text::ItemList::instance().row(item);
        const std::string shown = row ? row->displayName : std::string(item);
        scene.dispatchEvent("displayAlertMessage", {{"text", Text::D().longOf("IndicatorHandler1", 1, shown)},
                                                    {"mode", "notification"},
                                                    {"hideDelay", 4000}});
    }
    std::optional<std::string> failed_;
};

} // namespace

const EventModule ResetPotionGiveaway{"Reset-Potion-Giveaway", false, nullptr, &makeEvent<ResetPotionGiveawayEvent>};

} // namespace Script::Game::Events
