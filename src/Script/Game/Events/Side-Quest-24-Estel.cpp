// The swamp cave's last hall cleared, the hero holds up his dagger and the
// sky answers: lightning strikes about him and estel, the storm from the
// engineer's machine, shows itself. Ayn speaks for the djinn's old pact, and
// the hero breaks estel's seal on the way to the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Events/EventList.h"
#include "platform/Renderer.h"
#include "platform/Transitions.h"

namespace Script::Game::Events {

namespace {

// Calls down the storm, lets estel and the hero argue it out, and ends with the seal broken and
// the djinn unlocked. The first two beats build up the weather with strike and darken, and a white
// flash covers the change from storm to djinn. Long exchanges run as lists of keys whose letters
// pick the speaker. dark is the one thing the event must take off the screen itself, either after
// the flash or in the destructor.
class SideQuest24EstelEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle estel;
    CreatureHandle ayn;
    // Holds the dark sheet only from darken until the white flash, and is null before and after.
    std::shared_ptr<platform::Rect> dark;

    // The sheet hangs in the HUD's layer and not in the event, so it is removed here if the event
    // ends in the middle of the storm. After a full run dark is already empty and nothing happens.
    ~SideQuest24EstelEvent() override {
        if (dark) dark->removeSelf();
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-24", "DungeonFlies", "12", 300, 4114, "right");
        stage.cameraSetPosition(445, 4114);
        wait(1000);
        Event::initializeEvent();
    }

    void estelSays(const std::string& key) { showDialog(nullptr, "/d[estel]", line(key)); }
    void aynSays(const std::string& key) { djinn("ayn", key); }
    void zivSays(const std::string& key) { djinn("ziv", key, "cocky"); }
    // Shows one estel-thunder effect on the hero, with dx and dy as its x and y and sequence
    // choosing lightning or thunder. With no player it does nothing.
    void strike(const char* sequence, double dx, double dy) {
        if (!player()) return;
        Creatures::Component::EffectConfig c;
        c.x = dx;
        c.y = dy;
        c.sequence = sequence;
        player()->displayEffect("estel-thunder", c);
    }
    // The sky darkens over the field, under the HUD, the whole screen wide.
    void darken() {
        const auto& r = platform::renderer();
        // The scale is divided by below, so zero or less is replaced with 1.
        const double scale = r.scale() > 0 ? r.scale() : 1;
        const platform::Point margin = r.offset();
        // The sheet is centred on the content area and widened by the margin on both sides, turned
        // into content units by the scale. With a content width of 1000, a margin of 50 and a
        // scale of 0.5 it is 1000 + 2 * 50 / 0.5 = 1200 wide.
        dark = platform::newRect(world.hud().behindHUD(), r.contentWidth() / 2, r.contentHeight() / 2,
                                 r.contentWidth() + 2 * margin.x / scale, r.contentHeight() + 2 * margin.y / scale);
        dark->fill = {0, 0, 0, 1};
        // Starts unseen, so that the transition can bring it to half black over a second.
        dark->alpha = 0;
        platform::TransitionParams p;
        p.to = {{"alpha", 0.5}};
        p.time = 1000;
        platform::transitions().to(dark, p);
    }

    void onEvent() override {
        setBeat(1, "the dagger held up");
        showSoul(217, 4087, "right");
        armed("zared16", "serious");
        zivSays("ziv4");
        setHeading(player(), "downright");
        startAnimation(player(), "show-dagger");
        startAnimation(player(), "hold-dagger", true, false);
        wait(1800);

        setBeat(2, "the storm");
        darken();
        strike("lightning", 300, 0);
        wait(1000);
        strike("lightning", 200, -100);
        wait(500);
        strike("lightning", 400, -50);
        wait(1000);
        strike("thunder", 200, -50);
        wait(100);
        // The screen is white before the dark sheet goes, so its removal is not seen. The reset
        // afterwards keeps the destructor from removing it a second time.
        stage.fadeOut("white", 100, true);
        if (dark) dark->removeSelf();
        dark.reset();

        setBeat(3, "estel");
        // estel is made while the screen is still white and is there when the white clears.
        estel = getNPC("estel", cast("Estel", "freeze", 500, 4114, {"left", "front"}));
        if (estel) stage.moveToLayer(*estel, "upper");
        drawWeapon(player());
        stage.fadeIn("white", 2000, false);
        armed("zared17", "shock");
        estelSays("estel1");
        stage.cameraShake(100);
        armed("zared18", "serious");
        estelSays("estel2");

        setBeat(4, "Ziv speaks up");
        hideSoul();
        CreatureHandle ziv = showSoul(400, 4087, "right");
        // The fifth character decides where Ziv turns after each line: b and d send him right, the
        // others left. For ziv5 that character is the string's closing zero, so he turns left.
        for (const char* key : {"ziv5", "ziv5a", "ziv5b", "ziv5c", "ziv5d"}) {
            zivSays(key);
            setHeading(ziv, key[4] == 'b' || key[4] == 'd' ? "right" : "left");
        }

        setBeat(5, "the storm's grudge");
        sheatheWeapon(player());
        setHeading(player(), "right");
        walkTo(player(), 340, 4114, false);
        for (const char* key : {"zared19", "estel3", "ziv6", "estel4", "ziv7", "estel5", "ziv8", "zared20", "estel6", "zared21",
                                "estel7", "ziv9", "estel8", "ziv10", "zared22", "ziv11", "zared23"}) {
            // A key starting with e is estel's, one with i as its second letter is Ziv's, and the
            // rest go to armed. So estel3, ziv6 and zared19 reach three different speakers, and
            // only zared20 and zared22 are troubled.
            if (key[0] == 'e') estelSays(key);
            else if (key[1] == 'i') zivSays(key);
            else armed(key, key == std::string("zared20") || key == std::string("zared22") ? "troubled" : "serious");
        }
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "right");
        estelSays("estel9");
        zivSays("ziv12");

        setBeat(6, "Ayn");
        ayn = getNPC("avatar", cast("Ayn", "return", 380, 4100, "left"));
        startAnimation(ayn, "ayn-show");
        startAnimation(ayn, "ayn-idle", true, false);
        for (const char* key : {"zelen1", "estel10", "zelen2", "estel11", "zelen3", "estel12", "zelen4"}) {
            // Only two voices share this list: the estel keys go to the djinn and the zelen keys
            // to Ayn.
            if (key[0] == 'e') estelSays(key);
            else aynSays(key);
        }
        armed("zared24", "light");
        zivSays("ziv13");
        estelSays("estel13");

        setBeat(7, "the seal");
        releaseDjinn("estel", "right");
        setHeading(player(), "right");
        // Only the figure fades; estel14 is still spoken afterwards, as estelSays does not use the
        // handle.
        fadeFigure(estel, 0, 1000);
        wait(500);
        aynSays("zelen5");
        estelSays("estel14");
        armed("zared25", "default");
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // The unlock is done before the map is asked for, and lastScene names the same scene as
        // initializeEvent.
        unlockDjinn("estel");
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonFlies"}});
        Event::finishEvent();
    }
};

} // namespace

// No check is handed over here, so this event sets no quest name on its EventClass.
const EventModule SideQuest24Estel{"Side-Quest-24-Estel", true, nullptr, &makeEvent<SideQuest24EstelEvent>};

} // namespace Script::Game::Events
