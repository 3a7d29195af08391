#pragma once
// The base of every story event. The event manager makes one instance per
// run and calls its six steps in order inside one cooperative task:
// initialize, preEvent, initializeEvent, onEvent, finishEvent, postEvent.
// The base takes the field into story-scene mode, hides the HUD, blanks the
// screen and clears the map at the start, and hands the field back at the
// end; scripts play their scenes through the operations below, each a plain
// call that waits inside the task.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/World.h"

namespace Text {
class StorySelector;
}

namespace Script::Game {

class Creature;
class Event;

// The class of a story event: the fields a start test reads, set by the
// class's own test before the base test, and kept while the module is loaded.
struct EventClass {
    std::string name;
    std::vector<std::string> dependencies;
    std::optional<std::string> onQuest, onTask, finishQuest;
    nlohmann::json splitTele; // the start request's splitTele as it came (a record, a word); null when it had none
    bool useLoading = true;
    // The class's own start test; null: the base test alone.
    bool (*check)(EventClass& cls, Fields::World& world) = nullptr;
    std::unique_ptr<Event> (*make)(Fields::World& world, EventClass& cls) = nullptr;

    // The base test: quest active with the task asked, every dependency
    // started, the finished quest finished.
    bool baseCheck(Fields::World& world) const;
    // The base test with the quest that must be active and its current task.
    bool checkOnTask(Fields::World& world, const std::string& quest, const std::string& task);
    bool checkDependencies(Fields::World& world) { return check ? check(*this, world) : baseCheck(world); }
};

// Raised at a scene's next wait once a map change it did not ask for has
// cleared the field under it: its creatures are gone, so it stops there.
struct SceneAbandoned : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Event {
public:
    Event(Fields::World& world, EventClass& cls);
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool useLoading() const { return cls.useLoading; }
    const std::string& name() const { return cls.name; }
    // The field was cleared under the scene (see SceneAbandoned).
    void abandon() { abandoned_ = true; }

    // ---- the six steps --------------------------------------------------------------
    virtual void initialize();
    virtual void preEvent();
    virtual void initializeEvent();
    virtual void onEvent();
    virtual void finishEvent();
    virtual void postEvent();
    void reset();

    // Where a night's sleep ends: the map, its entry, the period and the
    // place the hero wakes at.
    struct SleepPlace {
        std::string target, section, portal, portalID, type = "City", period = "night";
        double x = 0, y = 0;
    };
    // The inn-sleep sequence: the time passes behind black, and the hero
    // wakes on the bed's map. Runs inside a cooperative task.
    static void sleep(Fields::World& world, const SleepPlace& place);
    // After an auction: the hero is back on the market's map at the same period.
    static void auctionFinish(Fields::World& world, const SleepPlace& place);
    // Also for the HUD's scenes that stand the hero somewhere.
    static void setPosition(Creature* c, double x, double y);
    static void setHeading(Creature* c, const std::string& heading);

    // The beat the script has reached (the probe shows it).
    int beat = 0;
    std::string beatName;
    Fields::SceneKind lastSceneType = Fields::SceneKind::None;
    // The "chapter" of setCurrentEvent whose sections are the side quests' texts.
    static constexpr int kSideQuests = 0;

protected:
    void setBeat(int n, const std::string& what = "");

    // ---- dialog and text --------------------------------------------------------------
    // The dialog section of a chapter (1 to 3, or the side quests' texts) for the lines that follow.
    void setCurrentEvent(const std::string& section, int chapter = 1);
    // The line of key in the current section.
    std::string line(const std::string& key) const;
    void showDialog(const nlohmann::json& img, const std::string& name, const std::string& dialog,
                    const std::string& side = "left", bool isFemale = false, bool wuc = true);
    // The 1-based option chosen.
    int showChoices(const nlohmann::json& img, const std::string& name, const std::string& dialog,
                    const std::vector<std::string>& options, const nlohmann::json& answers = nlohmann::json::array(),
                    const std::string& side = "left", bool isFemale = false);
    std::string showInputField(const std::string& input, int maxChar, const std::string& pattern,
                               const std::string& info, const std::string& preEntered);
    // A name asked until it passes the name rule (trimmed, 1 to 8 characters, no "/"): the
    // prompt the dictionary's sentence `promptKey`, the field filled with its name `defaultKey`.
    std::string askName(const std::string& promptKey, const std::string& defaultKey);
    // A caption on the black screen between scenes: faded in, held, faded out.
    void showTransitionText(const std::string& info, double fadeTime = 1000, double ms = 3000);
    void showAreaName(const std::optional<std::string>& areaName = std::nullopt,
                      const std::optional<std::string>& subName = std::nullopt, bool wuc = false);
    // Shorthands of the scripts: a line of the current section spoken by the
    // player ("/p", no accessory), an ally ("/a[name]") or a dictionary name.
    void hero(const std::string& key, const std::string& expression = "default", const std::string& side = "left",
              const std::vector<std::string>& accessories = {});
    void ally(const std::string& ally, const std::string& key, const std::string& expression = "default",
              const std::string& side = "right");
    void named(const std::string& dictionaryName, const std::string& key, const nlohmann::json& img = nullptr,
               const std::string& side = "left");
    // The hero's line with the dagger in his portrait, as from the hand-over on.
    void armed(const std::string& key, const std::string& expression = "default", const std::string& side = "left") {
        hero(key, expression, side, {"dagger"});
    }
    // Dunia's line ("/a[dunia]", a woman's voice), as the scenes she walks in have her.
    void duniaSays(const std::string& key, const std::string& expression = "default", const std::string& side = "left");
    // Lila's line ("/a[lila]", a woman's voice).
    void lilaSays(const std::string& key, const std::string& expression = "default", const std::string& side = "left");
    // A djinn's line ("/d[name]", the djinn's portrait).
    void djinn(const std::string& name, const std::string& key, const std::string& expression = "default",
               const std::string& side = "left");
    // The record of a scene's actor: alias, heading pair, flip and place.
    static nlohmann::json cast(const std::string& alias, const std::string& flip, double x, double y,
                               const nlohmann::json& heading = {"right", "front"});
    static nlohmann::json portrait(const std::string& body, const std::string& expression,
                                   const std::vector<std::string>& accessories = {});

    // ---- actors --------------------------------------------------------------------------
    Creature* player() const { return world.player(); }
    Creature* getNPC(const std::string& name, const nlohmann::json& data);
    Creature* getNPC(const std::string& alias);
    Creature* addEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel = 1,
                       int maxLevel = 1);
    void walkTo(Creature* c, double x, double y, bool wuc = true);
    void runTo(Creature* c, double x, double y, bool wuc = true);
    void dragTo(Creature* c, double x, double y, double speed, bool wuc = true);
    void changeSprite(Creature* c, const std::string& type);
    void startAnimation(Creature* c, const std::string& state, bool isLoop = false, bool wuc = true);
    void firstFrame(Creature* c);
    // The figure shows `state` looping; an actor who fell as an ally in the fight this
    // scene follows first lies there and gets up, so nobody who lay dead speaks as if unhurt.
    void standAs(Creature* c, const std::string& ally, const std::string& state);
    // Whether the ally of that name lay dead on the field when the scene began.
    bool fell(const std::string& ally) const;
    // The figure shown or hidden where it stands.
    void setVisible(Creature* c, bool visible);
    // The figure's alpha moved to `alpha` over ms; the scene goes on at once.
    void fadeFigure(Creature* c, double alpha, double ms);
    // The figure drawn at `scale` of its size on both axes (a far-off view).
    void setFigureScale(Creature* c, double scale);
    // The battle sprite set, "draw-weapon" once, then "stand" looping.
    void drawWeapon(Creature* c);
    // The player's soul avatar comes out at (x, y), facing heading, and idles there.
    Creature* showSoul(double x, double y, const std::string& heading);
    // ... and goes back in: "hide-event" once, then out of sight.
    void hideSoul();
    // "idle" once in the battle set, then the town set with "stand" looping.
    void sheatheWeapon(Creature* c);

    // ---- map, sections, props ----------------------------------------------------------
    void setBackground(const std::string& mapName, Fields::SceneKind type, const std::string& section,
                       const std::optional<std::string>& portal = std::nullopt,
                       const std::optional<std::string>& portalID = std::nullopt,
                       const std::optional<std::string>& period = std::nullopt);
    void changeSection(const std::string& target, const std::string& portalID);
    // The scene's close onto another map (the world map, most often): the map
    // change drops every signal a task waits on, so nothing after it waits and
    // the event still ends (its quest task is counted at the end).
    void closeOnMap(const nlohmann::json& request);
    // The scene's close out of a place onto the world map, the marker at `lastScene`, the stage reset
    // first; `onEmptyStage` runs between the two (a djinn freed, a fade begun over the empty field).
    void leaveForWorldMap(const std::string& lastScene, const std::function<void()>& onEmptyStage = {});
    // The scene's close: the field cleared and rebuilt on a playable map, the hero placed.
    void rebuildAt(const std::string& mapName, Fields::SceneKind type, const std::string& section, double x, double y,
                   const std::string& option = "");
    void wait(double ms);
    // The hero turns to each heading in turn, pausing after each for its ms.
    void lookAbout(const std::vector<std::pair<const char*, double>>& turns);

    // ---- grants --------------------------------------------------------------------------
    void unlockDjinn(const std::string& djinn);
    // The djinn-capture sequence at (x, y); the djinn is not made available.
    void captureDjinn(const std::string& djinn, double x, double y);
    // A side quest's release: the hero faces `side` ("left" or "right"), the
    // artefact breaks 80 units that way at his height, and he comes to in the
    // town sprite facing down that way.
    void releaseDjinn(const std::string& djinn, const std::string& side);
    // A side quest's scene in a dungeon's room (or a town's section): the quest's
    // lines, the field's day period kept, the place built, the hero there in the
    // town sprite with his soul hidden until it comes out.
    void sideQuestScene(const std::string& quest, const std::string& dungeon, const std::string& section, double x, double y,
                        const std::string& heading, Fields::SceneKind type = Fields::SceneKind::Battle);
    void unlockChar(const std::string& name);
    // The djinn thief's work: every slotted djinn taken, ziv's avatar off the
    // field with them (true), or the stolen ones slotted again and the avatar
    // back beside the hero from the next map build (false).
    void setMissing(bool missing);
    Creature* addParty(const std::string& ally);
    bool removeParty(const std::string& ally);

    // Dispatches an automatic save as scripts end with it.
    void autoSave();

    Fields::World& world;
    Fields::StageSide& stage;
    EventClass& cls;

private:
    void move(Creature* c, const std::string& kind, double x, double y, double speed, bool wuc);
    // Runs start(release) and waits on signal unless release came first.
    void block(const std::string& signal, const std::function<void(std::function<void()>)>& start);
    std::string section_;
    std::vector<std::string> fallen_;
    bool mapChanged_ = false;
    bool abandoned_ = false;
    int chapter_ = 1;
};

// A story event's instance of the given class, made through the class's module.
template <class E>
std::unique_ptr<Event> makeEvent(Fields::World& world, EventClass& cls) {
    return std::make_unique<E>(world, cls);
}

} // namespace Script::Game
