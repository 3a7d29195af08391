// Back in Tariq, Kareem's anger boils over in the street; afterwards ziv
// shows himself beside the hero.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/NPCParted.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a scripted street scene through three overrides, and each hands on to the Event base as
// its last step. The setup stages the map, the light, the camera and the cast, ten numbered beats
// then run the moves and lines, and the finish rebuilds the map for play. The kareem handle is
// filled in the setup and used in the beats, so that order has to hold. The avatar is hidden at
// the start and shown again in beat 7, where it stands for ziv.
class KareemAngerEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle kareem;

    // Works on the event's class, with no instance needed. The quest condition is written into cls
    // before baseCheck is asked, so the assignment has to stay ahead of the call.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "back-to-tariq";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Kareem-Anger");
        setBackground("tariq-residential", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 695, 330);
        stage.cameraSetPosition(695, 330);
        stage.setAvatarVisible(false);
        setHeading(player(), "left");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        kareem = getNPC("kareem", cast("Kareem", "return", 173, 300));
        // The crowd follows the same period call that set the light above. At noon six bystanders
        // are placed; in the other case only Hanif is, on the same spot 496, 385 and also facing
        // left.
        if (stage.noonOrNightPeriod() == "noon") {
            struct Person { const char *sheet, *alias; double x, y; bool turned; };
            const Person crowd[] = {{"beggar-2", "Akeem", 625, 273, true}, {"man-1", "Hanif", 496, 385, true},
                                    {"man-3", "Maleed", 420, 496, false}, {"beggar-1", "Beggar", 875, 293, true},
                                    {"man-4", "Maleed", 759, 467, true}, {"kid-6", "Son", 708, 489, false}};
            for (const auto& p : crowd) {
                CreatureHandle c = getNPC(p.sheet, cast(p.alias, "return", p.x, p.y));
                if (p.turned) setHeading(c, "left");
                // The cast yields null for a creature that is not an NPCParted, and for a null
                // handle too, so setHeads is reached only on a real parted NPC. The alias is
                // wrapped in std::string because comparing two const char pointers would compare
                // addresses, not text.
                if (auto* parted = dynamic_cast<Creatures::NPCParted*>(c.get()); parted && std::string(p.alias) == "Hanif")
                    parted->setHeads({{"parts", "back"}});
            }
        } else {
            setHeading(getNPC("man-1", cast("Hanif", "return", 496, 385)), "left");
        }
        Event::initializeEvent();
    }

    void kareemSays(const std::string& key, const std::string& expression) { ally("kareem", key, expression, "left"); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "Kareem waits");
        stage.cameraPan(300, 330, 30, false);
        walkTo(player(), 408, 320, false);
        wait(2000);
        walkTo(kareem, 258, 313);

        setBeat(2, "his anger");
        kareemSays("kareem1", "angry");
        kareemSays("kareem2", "angry");
        armed("zared1", "troubled");
        setHeading(player(), "right");
        armed("zared2", "troubled");

        setBeat(3, "closer");
        walkTo(player(), 440, 330);
        setHeading(kareem, "right");
        kareemSays("kareem3", "furious");

        setBeat(4, "the hero shouts back");
        setHeading(player(), "left");
        stage.cameraShake(200);
        armed("zared3", "shout");
        armed("zared4", "shout");
        setHeading(player(), "right");
        armed("zared5", "shout");
        wait(2000);

        setBeat(5, "Kareem's last word");
        kareemSays("kareem4", "cool");
        wait(1000);
        armed("zared6", "troubled");
        walkTo(player(), 690, 330);
        kareemSays("kareem5", "angry");
        kareemSays("kareem6", "angry");

        setBeat(6, "alone");
        // The screen goes black before the hero and camera jump to 670, 340, and comes back only
        // after the wait, so the cut is not seen.
        stage.fadeOut("black", 1000, true);
        setPosition(player(), 670, 340);
        setHeading(player(), "downright");
        stage.cameraSetPosition(670, 340);
        stage.cameraChase(nullptr);
        wait(1500);
        stage.fadeIn("black", 1000, false);
        // Ends on 760, 386, the point finishEvent hands to rebuildAt. Change both together, or the
        // hero will jump when the scene closes.
        walkTo(player(), 760, 386);

        setBeat(7, "ziv comes out");
        stage.setAvatarVisible(true);
        setHeading(avatar, "right");
        // Puts ziv 90 left of the hero and 41 above him (760 - 670, 386 - 345). That is why the
        // hero turns "upleft" to face him in the later beats and "downright" to look away.
        setPosition(avatar, 670, 345);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        wait(1000);

        setBeat(8, "ziv's view");
        ziv("ziv1", "cocky");
        armed("zared7", "troubled");
        setHeading(player(), "upleft");
        armed("zared8", "troubled");
        armed("zared9", "troubled");
        ziv("ziv2", "confuse");
        setHeading(player(), "downright");
        armed("zared10", "serious");
        armed("zared11", "serious");

        setBeat(9, "teasing");
        setHeading(avatar, "left");
        ziv("ziv3", "cocky");
        setHeading(player(), "upleft");
        stage.cameraShake(200);
        armed("zared12", "serious");
        setHeading(avatar, "right");
        ziv("ziv4", "happy");
        ziv("ziv5", "happy");

        setBeat(10, "calmer");
        setHeading(player(), "downright");
        wait(2000);
        armed("zared13");
        ziv("ziv6", "happy");
        armed("zared14");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("tariq-residential", Fields::SceneKind::City, "1", 760, 386);
        stage.fadeInMusic();
        Event::finishEvent();
    }
};

} // namespace

const EventModule KareemAnger{"Kareem-Anger", true, &KareemAngerEvent::check, &makeEvent<KareemAngerEvent>};

} // namespace Script::Game::Events
