// Back in Tariq with Achmed on his back, the hero meets Dunia, carries the
// stranger to a place to rest and hears her out.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Moves the hero and achmed as a pair without ever attaching one to the other, so each stage of
// the carry moves and turns both by hand. initializeEvent makes the two NPCs and stores their
// handles, and onEvent drives them through eight beats. finishEvent rebuilds tariq in another
// section and shows the avatar again, which stays hidden during the scene.
class ArmadilloMeetingEnd2Event final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;
    CreatureHandle achmed;

    static bool check(EventClass& cls, Fields::World& world) {
        // Written before baseCheck is called, so that the base test already finds the earlier
        // scene listed as a dependency.
        cls.dependencies = {"Armadillo-Meeting-End"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Armadillo-Meeting-End-2");
        setBackground("tariq", Fields::SceneKind::City, "2");
        changeSprite(player(), "City");
        stage.setAvatarVisible(false);
        setPosition(player(), 1887, 954);
        stage.cameraSetPosition(1887, 954);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("city_tariq_peaceful_desert", 2000);
        dunia = getNPC("dunia", cast("Dunia", "freeze", 1841, 855));
        achmed = getNPC("achmed", cast("Achmed", "freeze", 1887, 564));
        startAnimation(achmed, "piggy-up", true);
        // This replaces the place he was created at, 1887, 564. He now stands ten below the hero's
        // 954, and the carry keeps that gap at each stop: 880 to 870, 796 to 786, 753 to 743.
        setPosition(achmed, 1887, 964);
        setHeading(player(), "up");
        Event::initializeEvent();
    }

    void duniaSays(const std::string& key, const std::string& expression) { ally("dunia", key, expression, "left"); }

    void onEvent() override {
        setBeat(1, "Dunia");
        duniaSays("dunia1", "happy");

        setBeat(2, "closer");
        walkTo(player(), 1880, 870, false);
        dragTo(achmed, 1880, 880, 100);
        startAnimation(achmed, "piggy-upleft", true);
        setHeading(achmed, "left");
        setHeading(player(), "upleft");

        setBeat(3, "who is he");
        duniaSays("dunia2", "shy");
        armed("zared1");
        duniaSays("dunia3", "shock");
        armed("zared2");
        duniaSays("dunia4", "worried");

        setBeat(4, "the carry");
        startAnimation(achmed, "piggy-up", true);
        setHeading(player(), "up");
        // The drag is started without waiting and the hero's walk is waited for, so the two travel
        // together. Beat 2 does it the other way round; waiting for both would move them one after
        // the other.
        dragTo(achmed, 1880, 796, 100, false);
        walkTo(player(), 1880, 786);
        wait(10);
        // The upleft pose also serves the way to the upper right: achmed's heading is set to right
        // while the hero faces upright.
        startAnimation(achmed, "piggy-upleft-walk", true);
        setHeading(achmed, "right");
        setHeading(player(), "upright");
        dragTo(achmed, 2042, 753, 100, false);
        walkTo(player(), 2042, 743);
        startAnimation(achmed, "piggy-upleft", true);
        setHeading(achmed, "right");
        startAnimation(achmed, "piggy-left", true);
        setHeading(player(), "right");
        wait(800);
        setHeading(achmed, "left");
        setHeading(player(), "left");

        setBeat(5, "set down");
        armed("zared3", "light");
        // He is put down by a jump in position, not a drag. From here on the hero walks alone.
        setPosition(achmed, 2120, 737);
        startAnimation(achmed, "idle");

        setBeat(6, "Dunia's thanks");
        duniaSays("dunia5", "happy");
        duniaSays("dunia6", "happy");
        setHeading(player(), "downright");
        walkTo(player(), 1880, 855);
        setHeading(player(), "left");
        armed("zared3_1");
        duniaSays("dunia6_1", "happy");
        duniaSays("dunia6_2", "happy");

        setBeat(7, "her question");
        // One reply serves both choices. The first answer is the reply itself; the second calls
        // rate and gives the reply as its success and its failure, so zared4 follows however rate
        // turns out.
        const nlohmann::json reply = nlohmann::json::array(
            {{{"name", "/p"}, {"text", line("zared4")}, {"img", portrait("zared", "light", {"dagger"})}, {"side", "left"}}});
        const nlohmann::json answers = nlohmann::json::array(
            {reply, {{"functionCall", {{"name", "rate"}}}, {"successCallback", reply}, {"failedCallback", reply}}});
        showChoices(portrait("dunia", "happy"), "/a[dunia]", line("dunia6_3"), {line("zared3_3"), line("zared3_2")},
                    answers);

        setBeat(8, "until next time");
        duniaSays("dunia7", "shy");
        armed("zared5");
        setHeading(player(), "down");
        // Not waited for: dunia8 is spoken after him while he is on his way down.
        walkTo(player(), 1880, 1068, false);
        wait(800);
        duniaSays("dunia8", "troubled");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("tariq", Fields::SceneKind::City, "1", 966, 785);
        setHeading(player(), "down");
        stage.setAvatarVisible(true);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ArmadilloMeetingEnd2{"Armadillo-Meeting-End-2", true, &ArmadilloMeetingEnd2Event::check,
                                       &makeEvent<ArmadilloMeetingEnd2Event>};

} // namespace Script::Game::Events
