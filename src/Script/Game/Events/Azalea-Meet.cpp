// Among the weavers of the hidden encampment Ziba tells the hero of the djinn
// Azalea, who shows herself, speaks with him and ziv, and hides again; night falls.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a talk in the camp: initializeEvent sets the field and places the figures, onEvent runs
// eight beats in order, and finishEvent rebuilds the place for what follows. The handles ziba and
// azalea are filled in the setup and used by the beats, so the setup has to come first. Azalea
// stands on the field from the start but stays hidden until beat 3 and is hidden again in beat 7.
// Each of the three overrides ends by calling the Event method it overrides.
class AzaleaMeetEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle ziba;
    CreatureHandle azalea;

    void initializeEvent() override {
        setCurrentEvent("Azalea-Meet");
        setBackground("encampment", Fields::SceneKind::City, "6");
        changeSprite(player(), "City");
        setPosition(player(), 227, 1917);
        stage.cameraSetPosition(227, 1917);
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 165, 1830);
        setHeading(avatar, "right");
        setHeading(player(), "up");
        // No figure is given to the camera to follow, and no beat below moves it, so the view set
        // at 227, 1917 holds for the talk.
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_light", 500);
        ziba = getNPC("ziba", cast("Ziba", "freeze", 222, 1833));
        // The weavers and their cloths pick their idle by alias.
        const struct { const char *sheet, *alias; double x, y; } crowd[] = {
            {"weaver", "red", 368, 1805},       {"weaver", "blue", 448, 1800},     {"weaver", "green", 531, 1800},
            {"cloth-tenda", "cloth-1", 490, 1882}, {"cloth-tenda", "cloth-2", 460, 1930}, {"cloth-tenda", "cloth-3", 445, 1890}};
        // The handles are dropped because no beat addresses the crowd again; the first pass places
        // the weaver "red" at 368, 1805.
        for (const auto& c : crowd) getNPC(c.sheet, cast(c.alias, "freeze", c.x, c.y));
        azalea = getNPC("avatar", cast("Azalea", "freeze", 280, 1822));
        setHeading(azalea, "left");
        // Without this she would be in plain view through beats 1 and 2, before Ziba has finished
        // telling of her.
        setVisible(azalea, false);
        Event::initializeEvent();
    }

    void says(const std::string& key) { named("ziba", key); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }
    void lea(const std::string& key) { djinn("azalea", key); }
    // Used for the poses a figure rests in, with the third argument set; one-off moves such as
    // "azalea-show" call startAnimation directly.
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }

    void onEvent() override {
        setBeat(1, "the weavers");
        says("ziba1");
        armed("zared1", "serious");
        says("ziba2");
        says("ziba3");
        armed("zared2", "shock");
        armed("zared3", "shock");

        setBeat(2, "the djinn of the camp");
        shows(ziba, "idle-downright");
        setHeading(ziba, "left");
        says("ziba4");
        ziv("ziv1", "annoyed");
        shows(ziba, "idle");
        // The keys play in array order, so moving an entry moves the spoken line.
        for (const char* k : {"ziba5", "ziba6", "ziba7", "ziba8", "ziba9", "ziba10", "ziba11", "ziba12", "ziba13", "ziba14"})
            says(k);
        armed("zared4");
        armed("zared5", "light");

        setBeat(3, "Azalea shows herself");
        setHeading(ziba, "right");
        shows(ziba, "idle-downright");
        wait(400);
        // She is made visible before the showing animation starts, as it would otherwise run on a
        // hidden figure.
        setVisible(azalea, true);
        startAnimation(azalea, "azalea-show");
        shows(azalea, "azalea-idle");
        setHeading(player(), "upright");

        setBeat(4, "her voice");
        lea("lea1");
        armed("zared6", "shock");
        ziv("ziv2", "cocky");
        lea("lea2");
        ziv("ziv3", "cocky");
        shows(ziba, "idle");
        armed("zared7", "light");
        lea("lea3");
        ziv("ziv4", "cocky");
        ziv("ziv5", "cocky");

        setBeat(5, "two djinn");
        setHeading(player(), "upleft");
        armed("zared8", "annoyed");
        ziv("ziv6", "serious");
        setHeading(player(), "upright");
        armed("zared9");
        ziv("ziv7", "serious");
        lea("lea4");
        lea("lea5");

        setBeat(6, "the artefact");
        setHeading(player(), "up");
        for (const char* k : {"ziba15", "ziba16", "ziba17", "ziba18", "ziba19"}) says(k);
        shows(ziba, "idle-downright");
        says("ziba20");
        setHeading(player(), "down");
        armed("zared10", "troubled");
        armed("zared11", "troubled");
        shows(ziba, "idle");
        says("ziba21");
        setHeading(player(), "up");
        armed("zared12");
        says("ziba22");
        armed("zared13");
        says("ziba23");
        ziv("ziv8", "cocky");
        lea("lea6");

        setBeat(7, "she hides");
        // Reverse order of beat 3: the hiding animation is started first and visibility goes last.
        startAnimation(azalea, "azalea-hide");
        setVisible(azalea, false);
        setHeading(player(), "upleft");
        armed("zared14", "annoyed");

        setBeat(8, "the end");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Night is set here whichever period noonOrNightPeriod gave the setup.
        stage.changePeriod("night", true);
        // The field is rebuilt with "3" where the talk used "6"; Azalea-Quest opens on the same
        // "3", a few units away at 2637, 1676.
        rebuildAt("encampment", Fields::SceneKind::City, "3", 2643, 1686);
        setHeading(player(), "upright");
        Event::finishEvent();
    }
};

} // namespace

// The null stands where Azalea-Quest passes its check function, so this event brings no condition
// of its own. Azalea-Quest lists the name "Azalea-Meet" as its dependency, so the two strings must
// stay the same.
const EventModule AzaleaMeet{"Azalea-Meet", true, nullptr, &makeEvent<AzaleaMeetEvent>};

} // namespace Script::Game::Events
