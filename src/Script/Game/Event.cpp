/*
 * Gives story scenes their common steps, texts, actors, map changes and grants. A scene runs as a
 * task that is held by wait or by block; block starts an action, hands it a release function and
 * parks the task on a signal until that function is called. Both throw SceneAbandoned once
 * abandoned_ is set, which ends the script at that point. The stage carries out what concerns the
 * field and the actors, world.hud() the dialogs and captions, and scene.dispatchEvent reaches the
 * rest of the interface. The fades, the reset and what is restored at the end depend on
 * useLoading.
 */
#include "Script/Game/Event.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Players/PlayerName.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/Log.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game {

namespace Utils = Tools::Utils;
using Fields::SceneKind;

namespace {
// A walk or a run: a part of the sequence's name begins so ("walk", "walk-front-left",
// "city-walk-down", "piggy-upleft-walk", "run").
bool walking(const std::string& sequence) {
    // For "piggy-upleft-walk" the parts begin at 0, 6 and 13, and the third one matches. A search
    // that finds no dash is cut to the string's length; npos itself plus one would wrap to 0 and
    // start the loop over.
    for (size_t from = 0; from <= sequence.size();) {
        const size_t dash = std::min(sequence.find('-', from), sequence.size());
        const std::string_view part(sequence.data() + from, dash - from);
        if (part.starts_with("walk") || part.starts_with("run")) return true;
        from = dash + 1;
    }
    return false;
}
// The poses of one who lies on the ground, and of his getting back on his feet.
constexpr const char* kLying = "dying-hold";
constexpr const char* kGetUp = "dying-getup";
} // namespace

// The conditions that are set must hold together; an event with none set passes. A task is looked
// at only along with a quest, and the finished quest is tested apart from the active one.
bool EventClass::baseCheck(Fields::World& world) const {
    auto& stage = world.stage();
    bool result = true;
    if (onQuest) {
        result = stage.isQuestActive(*onQuest);
        if (onTask && stage.currentTaskName(*onQuest) != onTask) result = false;
    }
    for (const auto& d : dependencies)
        if (!world.hasStarted(d)) result = false;
    if (finishQuest && !stage.isQuestFinished(*finishQuest)) result = false;
    return result;
}

// The quest and task are stored in the class, not just used for this call, so later calls of
// baseCheck test them too.
bool EventClass::checkOnTask(Fields::World& world, const std::string& quest, const std::string& task) {
    onQuest = quest;
    onTask = task;
    return baseCheck(world);
}

Event::Event(Fields::World& w, EventClass& c) : world(w), stage(w.stage()), cls(c) {}
Event::~Event() = default;

void Event::setBeat(int n, const std::string& what) {
    beat = n;
    beatName = what;
    scene.log("Event beat", cls.name, n, what);
}

// ---- the six steps ------------------------------------------------------------------------

void Event::initialize() {
    if (useLoading()) stage.fadeOutToBlack(1000, false);
    scene.dispatchEvent("hidePickupButton");
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    stage.setOnEvent(true);
    if (useLoading()) stage.resetStatuses();
    scene.dispatchEvent("switchAllyMode", {{"active", false}});
    // Taken before the reset below, because fell and standAs ask later in the scene who was lying
    // on the ground when it began.
    fallen_ = stage.fallenAllies();
    if (useLoading()) {
        // Lasts as long as the fade started above, so the field is cleared only when the screen is
        // dark.
        wait(1000);
        reset();
        stage.forgetCurrentMap();
        stage.setSceneType(SceneKind::Event);
    } else {
        // Remembered only when the scene plays without loading; finishEvent then puts the field
        // back to this type.
        lastSceneType = stage.sceneType();
        stage.setSceneType(SceneKind::Event);
    }
}

void Event::preEvent() {
    stage.resetCollisionHandler();
    scene.dispatchEvent("hidePickupButton");
}

void Event::initializeEvent() {
    // The fades of a loading scene come in pairs: initialize darkens and this step lights the
    // scene, onEvent darkens and postEvent lights again.
    if (useLoading()) stage.fadeInFromBlack(1000, false);
}

void Event::onEvent() {
    scene.dispatchEvent("hidePickupButton");
    if (useLoading()) stage.fadeOutToBlack(1000, true);
}

void Event::finishEvent() {
    stage.setOnEvent(false);
    // A hero in the middle of drawing his weapon gets neither the default HUD nor the ally mode
    // from here.
    auto handBack = [this] {
        if (stage.playerState() != "draw-weapon") {
            scene.dispatchEvent("displayHUD", {{"mode", "default"}});
            scene.dispatchEvent("switchAllyMode", {{"active", true}});
        }
    };
    if (!useLoading()) {
        stage.setSceneType(lastSceneType);
        // A scene that began in a Places field takes its own way back: the HUD goes to its
        // "places" mode and the hero's movement is resumed by event, while the camera and the
        // collision handler are left alone.
        if (lastSceneType != SceneKind::Places) {
            stage.cameraChase(nullptr);
            handBack();
            stage.resetCollisionHandler();
        } else {
            scene.dispatchEvent("displayHUD", {{"mode", "places"}});
            scene.dispatchEvent("afterIndicatorShowed");
            scene.dispatchEvent("resumePlayerMovement");
        }
        return;
    }
    handBack();
    stage.cameraChase(nullptr);
    stage.resetCollisionHandler();
}

void Event::postEvent() {
    if (useLoading()) stage.fadeInFromBlack(1000, !mapChanged_);
}

void Event::reset() { stage.reset(); }

// A pause of 0 turns the hero and goes straight on to the next heading without yielding.
void Event::lookAbout(const std::vector<std::pair<const char*, double>>& turns) {
    for (const auto& [heading, pause] : turns) {
        setHeading(player(), heading);
        if (pause > 0) wait(pause);
    }
}

// The flag is tested after the sleep, since the map can change while the task is parked. The throw
// keeps the script's next lines from acting on a field that is no longer its own.
void Event::wait(double ms) {
    Utils::wait(ms);
    if (abandoned_) throw SceneAbandoned("the map changed under " + cls.name);
}

// ---- dialog and text --------------------------------------------------------------------------

namespace {
// A chapter number other than 2, 3 or kSideQuests falls back to the first chapter's texts.
Text::StorySelector& chapterTexts(int chapter) {
    if (chapter == Event::kSideQuests) return Text::SideQuest::instance();
    if (chapter == 2) return Text::Chapter2::instance();
    if (chapter == 3) return Text::Chapter3::instance();
    return Text::Chapter1::instance();
}
} // namespace

void Event::setCurrentEvent(const std::string& section, int chapter) {
    section_ = section;
    chapter_ = chapter;
    chapterTexts(chapter).setCurrentEvent(section);
}

std::string Event::line(const std::string& key) const {
    auto& ch = chapterTexts(chapter_);
    // The selectors are shared instances and other code sets their section as well, so the scene's
    // own section is chosen again before each lookup. A missing line gives a warning and an empty
    // text, and the scene goes on.
    if (!section_.empty()) ch.setCurrentEvent(section_);
    auto text = ch.getDialog(key);
    if (!text) {
        platform::log().warning("Event " + cls.name + ": no line \"" + key + "\" in section " + section_);
        return "";
    }
    return *text;
}

// The shared flag covers both orders of events. If start releases at once, the signal has already
// gone by and waiting for it would hold the task for ever, so the wait is left out. If release is
// called again later, by a timer for instance, the call is ignored. The flag is shared because
// such a late call can come after this function has returned.
void Event::block(const std::string& signal, const std::function<void(std::function<void()>)>& start) {
    auto done = std::make_shared<bool>(false);
    start([done, signal] {
        if (*done) return;
        *done = true;
        Utils::checkSignal(signal);
    });
    if (!*done) Utils::waitSignal(signal);
    if (abandoned_) throw SceneAbandoned("the map changed under " + cls.name);
}

void Event::showDialog(const nlohmann::json& img, const std::string& name, const std::string& dialog,
                       const std::string& side, bool isFemale, bool wuc) {
    // Even a skipped line yields for a moment, which also lets wait notice an abandoned scene.
    if (stage.skipDialogs()) {
        scene.log("Skip " + cls.name + " dialog...");
        wait(1);
        return;
    }
    Fields::DialogLine l;
    l.img = img;
    l.text = dialog;
    l.side = side;
    l.isFemale = isFemale;
    const std::string signal = "ondialogfinish-showdialog-" + name;
    // The log marks where a line opens and where the scene goes on, as a skipped line's does:
    // replays line up on them.
    scene.log("Show " + cls.name + " dialog...");
    // Without waiting, the dialog gets no callback and the task goes straight on, so no "Read"
    // line is logged for it.
    if (!wuc) {
        world.hud().showDialog(name, {l}, true, nullptr);
        return;
    }
    block(signal, [&](std::function<void()> release) {
        world.hud().showDialog(name, {l}, true, [release](int) { release(); });
    });
    scene.log("Read " + cls.name + " dialog...");
}

int Event::showChoices(const nlohmann::json& img, const std::string& name, const std::string& dialog,
                       const std::vector<std::string>& options, const nlohmann::json& answers, const std::string& side,
                       bool isFemale) {
    Fields::DialogLine l;
    l.img = img;
    l.text = dialog;
    l.side = side;
    l.isFemale = isFemale;
    l.options = options;
    l.answers = answers;
    // Shared with the callback, which stores the choice before it releases: the release can let
    // the task run on, and the task reads this value next.
    auto chosen = std::make_shared<int>(0);
    block("onchoicesfinish-showchoices-" + name, [&](std::function<void()> release) {
        world.hud().showDialog(name, {l}, true, [release, chosen](int c) {
            *chosen = c;
            release();
        });
    });
    return *chosen;
}

std::string Event::showInputField(const std::string& input, int maxChar, const std::string& pattern,
                                  const std::string& info, const std::string& preEntered) {
    Fields::InputFieldOptions options;
    options.maxChar = maxChar;
    options.pattern = pattern;
    options.info = info;
    options.preEntered = preEntered;
    // Starts with the pre-entered text and is replaced by what the player confirms. The callback
    // raises the pop-up's own signal before it releases this scene.
    auto text = std::make_shared<std::string>(preEntered);
    block("oninputfinish-showinputfield", [&](std::function<void()> release) {
        world.hud().showInputField(input, options, [release, text](const std::string& t) {
            *text = t;
            Utils::checkSignal("popup-show-inputfield");
            release();
        });
    });
    return *text;
}

// Asks until the trimmed name is acceptable. From the second round on, the refusal text takes the
// place of the prompt, and the default name is offered afresh each time.
std::string Event::askName(const std::string& promptKey, const std::string& defaultKey) {
    const std::string fallback = Text::D().name(defaultKey), refused = Text::D().longText("NameInput3");
    std::string prompt = Text::D().longText(promptKey);
    for (;;) {
        std::string name = Creatures::Players::trimName(showInputField(prompt, static_cast<int>(Creatures::Players::kNameLength), "", refused, fallback));
        if (Creatures::Players::acceptableName(name)) return name;
        prompt = refused;
    }
}

void Event::showTransitionText(const std::string& info, double fadeTime, double ms) {
    world.hud().showTransitionCaption(info);
    stage.fadeOutToBlack(1, true);
    // The time on black counts the fade twice: a fadeTime of 500 and ms of 2000 hold it for 3000
    // ms. The caption is put up before the screen goes dark and taken down after the light is
    // back.
    wait(fadeTime + ms + fadeTime);
    stage.fadeInFromBlack(1, true);
    world.hud().hideTransitionCaption();
}

void Event::showAreaName(const std::optional<std::string>& areaName, const std::optional<std::string>& subName,
                         bool wuc) {
    if (!wuc) {
        world.hud().showAreaName(areaName, subName, nullptr);
        return;
    }
    block("onareanamefinish-showareaname", [&](std::function<void()> release) {
        world.hud().showAreaName(areaName, subName, [release] { release(); });
    });
}

nlohmann::json Event::portrait(const std::string& body, const std::string& expression,
                               const std::vector<std::string>& accessories) {
    // The accessories entry is left out altogether when the list is empty, instead of being passed
    // as an empty array.
    nlohmann::json img{{"body", body}, {"expression", expression}};
    if (!accessories.empty()) img["accessories"] = accessories;
    return img;
}

void Event::hero(const std::string& key, const std::string& expression, const std::string& side,
                 const std::vector<std::string>& accessories) {
    showDialog(portrait("zared", expression, accessories), "/p", line(key), side);
}

void Event::ally(const std::string& allyName, const std::string& key, const std::string& expression,
                 const std::string& side) {
    showDialog(portrait(allyName, expression), "/a[" + allyName + "]", line(key), side);
}

void Event::duniaSays(const std::string& key, const std::string& expression, const std::string& side) {
    showDialog(portrait("dunia", expression), "/a[dunia]", line(key), side, true);
}

void Event::lilaSays(const std::string& key, const std::string& expression, const std::string& side) {
    showDialog(portrait("lila", expression), "/a[lila]", line(key), side, true);
}

void Event::djinn(const std::string& name, const std::string& key, const std::string& expression,
                  const std::string& side) {
    showDialog(portrait(name, expression), "/d[" + name + "]", line(key), side);
}

nlohmann::json Event::cast(const std::string& alias, const std::string& flip, double x, double y,
                           const nlohmann::json& heading) {
    return {{"alias", alias}, {"heading", heading}, {"flip", flip}, {"x", x}, {"y", y}};
}

void Event::named(const std::string& dictionaryName, const std::string& key, const nlohmann::json& img,
                  const std::string& side) {
    showDialog(img, Text::D().name(dictionaryName), line(key), side);
}

// ---- actors ------------------------------------------------------------------------------------

Creature* Event::getNPC(const std::string& name, const nlohmann::json& data) { return stage.getNPC(name, &data); }
Creature* Event::getNPC(const std::string& alias) { return stage.getNPC(alias, nullptr); }

Creature* Event::addEnemy(const std::string& section, const std::string& kind, double x, double y, int minLevel,
                          int maxLevel) {
    return stage.addEnemy(section, kind, x, y, minLevel, maxLevel);
}

// Sends an actor to a point and, with wuc, holds the task until he arrives or a time limit runs
// out. A kind other than "walkto" and "runto" is a drag, and only a drag uses the speed. A null
// actor is logged and passed over, so the scene does not wait for him.
void Event::move(Creature* c, const std::string& kind, double x, double y, double speed, bool wuc) {
    if (!c) {
        scene.log("Event " + cls.name + ": nobody to " + kind + " to", x, y);
        return;
    }
    const std::string signal = "ontarget-" + kind + "-" + c->name;
    auto begin = [c, kind, x, y, speed](std::function<void()> arrived) {
        // Stop before the release: a move the task gives right after must stand.
        auto onTarget = [c, arrived] {
            c->stopMove();
            arrived();
        };
        if (kind == "walkto") c->walkOnEvent(x, y, onTarget);
        else if (kind == "runto") c->runOnEvent(x, y, onTarget);
        else {
            c->dragOnEvent(x, y, onTarget, speed);
            // Dragged under a walk or a run he walks there: he faces the way he goes. A drag
            // under any other pose (thrown, carried, slid) keeps the facing he had.
            if (walking(c->getState())) c->setMoveHeading();
        }
    };
    if (!wuc) {
        // Nobody waits: an arrival must not release a waited move of a namesake.
        begin([] {});
        return;
    }
    block(signal, [&](std::function<void()> release) {
        begin(release);
        // An actor held up on the way (a wall, a crowd) is put at its mark in the end:
        // the scene must go on.
        const double dist = std::hypot(x - c->getX(), y - c->getY());
        // Three seconds plus three times the straight way's travel time: 300 units at speed 100
        // give 12000 ms. The floor of 30 keeps a very low or zero speed from stretching the limit
        // without end.
        const double limit = 3000 + 3000 * dist / std::max(c->maxSpeed, 30.0);
        // The timer keeps the id and not the pointer, because the creature may be gone when it
        // fires; byId then gives null.
        const int id = c->id;
        const std::string name = cls.name;
        platform::timers().performWithDelay(limit, [id, x, y, release, name](const platform::TimerEvent&) {
            Creature* who = Creature::byId(id);
            // He is moved only if he is still under way to this same point. One who has arrived or
            // been sent elsewhere since is left alone.
            if (who && who->onTarget && who->targetX == x && who->targetY == y) {
                platform::log().warning("Event " + name + ": " + who->name + " did not reach (" +
                                        Text::shortestNumber(x) + ", " + Text::shortestNumber(y) + "); placed there");
                who->stopMove();
                who->setPosition(x, y);
                who->onTarget = nullptr;
            }
            // Called in every case. After a normal arrival block ignores it; for an actor who has
            // vanished it is what lets the scene go on.
            release();
        });
    });
}

void Event::walkTo(Creature* c, double x, double y, bool wuc) { move(c, "walkto", x, y, 0, wuc); }
void Event::runTo(Creature* c, double x, double y, bool wuc) { move(c, "runto", x, y, 0, wuc); }
void Event::dragTo(Creature* c, double x, double y, double speed, bool wuc) { move(c, "dragto", x, y, speed, wuc); }

// A move still running is stopped first, so that it does not carry the actor away from the new
// place.
void Event::setPosition(Creature* c, double x, double y) {
    if (!c) return;
    c->stopMove();
    c->setPosition(x, y);
}

void Event::setHeading(Creature* c, const std::string& heading) {
    if (!c) return;
    if (heading.find("left") != std::string::npos) c->headingRight();
    else if (heading.find("right") != std::string::npos) c->headingLeft();
    // Only the left-hand name is handed to the creature: "front-right" becomes "front-left", and
    // the side is told apart by the calls above.
    std::string h = heading;
    if (auto at = h.find("right"); at != std::string::npos) h.replace(at, 5, "left");
    c->setHeading(h);
}

void Event::changeSprite(Creature* c, const std::string& type) {
    if (c) c->changeSprite(type);
}

// Answers from the list taken in initialize, so an ally who has risen since still counts as fallen
// here.
bool Event::fell(const std::string& ally) const {
    return std::find(fallen_.begin(), fallen_.end(), ally) != fallen_.end();
}

// An ally who was on his feet simply loops the wanted state. A fallen one goes through lying and
// getting up, each started by the end of the one before, and then loops the same state.
void Event::standAs(Creature* c, const std::string& ally, const std::string& state) {
    if (!c) return;
    if (!fell(ally)) {
        startAnimation(c, state, true);
        return;
    }
    // He lies as the light comes, then rises: the scene goes on meanwhile.
    c->setState(kLying);
    c->setStateAfterFinish(kLying, std::nullopt, [c, state] {
        c->setState(kGetUp);
        c->setStateAfterFinish(kGetUp, std::nullopt, [c, state] {
            c->setState(state);
            c->nextState = NextState{state, state, false, nullptr};
        });
    });
}

// A looping state returns at once whatever wuc says, as it has no end to wait for. A state played
// once holds the task only with wuc.
void Event::startAnimation(Creature* c, const std::string& state, bool isLoop, bool wuc) {
    if (!c) return;
    c->setState(state);
    // Drops a follow-up left from before, such as the rising set by standAs, which would otherwise
    // replace the new state.
    c->cancelStateAfterFinish();
    if (isLoop) {
        // The state names itself as its successor, so it starts over each time it ends.
        c->nextState = NextState{state, state, false, nullptr};
        return;
    }
    auto begin = [c, state](std::function<void()> release) {
        c->nextState = NextState{state, std::nullopt, true, [release] { release(); }};
        // A state replaced before its end (a missing sequence's stand-in, a hold) drops the
        // follow-up without calling it: the scene goes on instead of waiting for ever.
        const int id = c->id;
        // The callback has to cancel its own timer, but the handle exists only once
        // performWithDelay has returned. So it gets an empty box that is filled afterwards, and
        // the weak pointer in it keeps the timer from holding itself alive.
        auto self = std::make_shared<std::weak_ptr<platform::Timer>>();
        *self = platform::timers().performWithDelay(
            1000.0 / 60,
            [id, state, release, self](const platform::TimerEvent&) {
                Creature* who = Creature::byId(id);
                // While the follow-up for this state is in place, the animation is still going.
                // Once it is gone, or the creature is, the timer stops itself and releases; if the
                // animation's own end released before, block ignores this one.
                if (who && who->nextState && who->nextState->before == state) return;
                if (auto t = self->lock()) platform::timers().cancel(t);
                release();
            },
            0);
    };
    if (!wuc) {
        begin([] {});
        return;
    }
    block("animation-finished", begin);
}

void Event::firstFrame(Creature* c) {
    if (!c || !c->sprite) return;
    c->sprite->setFrame(1);
    c->sprite->pause();
}

void Event::setVisible(Creature* c, bool visible) {
    if (c && c->group) c->group->isVisible = visible;
}

void Event::setFigureScale(Creature* c, double scale) {
    if (c && c->group) c->group->xScale = c->group->yScale = scale;
}

// Returns at once while the fade runs on. A scene that needs the figure fully faded has to wait
// out ms itself.
void Event::fadeFigure(Creature* c, double alpha, double ms) {
    if (!c || !c->group) return;
    platform::TransitionParams p;
    p.to = {{"alpha", alpha}};
    p.time = ms;
    platform::transitions().to(c->group, p);
}

// The sprite is changed before the pose is set, so both states are started on the battle figure.
void Event::drawWeapon(Creature* c) {
    changeSprite(c, "Battle");
    startAnimation(c, "draw-weapon");
    startAnimation(c, "stand", true);
}

// Borrows the stage's avatar as an actor. It is made visible, placed and turned before its
// appearance is started, and hideSoul undoes the visibility afterwards.
Creature* Event::showSoul(double x, double y, const std::string& heading) {
    Creature* soul = stage.avatar();
    stage.setAvatarVisible(true);
    setPosition(soul, x, y);
    setHeading(soul, heading);
    startAnimation(soul, "show-event");
    startAnimation(soul, "idle", true);
    return soul;
}

void Event::hideSoul() {
    startAnimation(stage.avatar(), "hide-event");
    stage.setAvatarVisible(false);
}

// The reverse order of drawWeapon: the idle state is started on the figure he has, and only then
// is it exchanged for the city one.
void Event::sheatheWeapon(Creature* c) {
    startAnimation(c, "idle");
    changeSprite(c, "City");
    startAnimation(c, "stand", true);
}

// ---- map, sections, props ----------------------------------------------------------------------

void Event::setBackground(const std::string& mapName, SceneKind type, const std::string& section,
                          const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                          const std::optional<std::string>& period) {
    const std::string p = period.value_or(stage.noonOrNightPeriod());
    // Another section of the map already on stage is reached by a section change, through "pintu1"
    // if no portal is named. A different map, or the same map with the same section, is cleared
    // and staged anew. If staging fails, a warning is logged and the steps below still run.
    if (mapName == stage.currentMap() && section != stage.currentSection()) {
        changeSection(section, portalID.value_or("pintu1"));
    } else {
        reset();
        if (!stage.stageMap(mapName, type, section, portal, portalID, p))
            platform::log().warning("Event " + cls.name + ": the map " + mapName + " cannot be staged");
    }
    stage.changePeriod(p, true);
    // Staging was given the map's own type, so the scene's type has to be set again afterwards.
    stage.setSceneType(SceneKind::Event);
    stage.markReady();
}

void Event::rebuildAt(const std::string& mapName, SceneKind type, const std::string& section, double x, double y,
                      const std::string& option) {
    // The old field is cleared first and the hero placed last, because his position belongs to the
    // rebuilt field.
    reset();
    stage.rebuildField({mapName, type, section, option});
    setPosition(player(), x, y);
}

void Event::closeOnMap(const nlohmann::json& request) {
    // Noted for postEvent, which passes it on to the final fade of a loading scene.
    mapChanged_ = true;
    stage.changeMap(request);
}

// The callback runs between the clearing of the stage and the request for the world map, so it can
// still change things while the field is empty.
void Event::leaveForWorldMap(const std::string& lastScene, const std::function<void()>& onEmptyStage) {
    reset();
    if (onEmptyStage) onEmptyStage();
    closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", lastScene}});
}

void Event::changeSection(const std::string& target, const std::string& portalID) {
    // The task goes on only when the stage calls release, so the lines after this one find the new
    // section in place.
    block("event-change-section", [&](std::function<void()> release) { stage.changeSection(target, portalID, release); });
}

// ---- grants ----------------------------------------------------------------------------------------

void Event::unlockDjinn(const std::string& djinn) {
    // The stage records the djinn first; the events after it light the notifications and tell
    // their listeners.
    stage.unlockDjinn(djinn);
    scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"djinn", true}}}});
    scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"book", true}}}});
    scene.dispatchEvent("unlockDjinn", {{"djinnName", djinn}});
    scene.dispatchEvent("trackDjinnAcquisition", {{"djinnName", djinn}});
}

void Event::unlockChar(const std::string& name) { stage.unlockChar(name); }

void Event::setMissing(bool missing) {
    scene.log("setMissing", cls.name, missing);
    stage.setDjinnMissing(missing);
}

Creature* Event::addParty(const std::string& allyName) {
    scene.log("addParty", allyName);
    return stage.addParty(allyName);
}

bool Event::removeParty(const std::string& allyName) {
    scene.log("RemoveParty", allyName);
    return stage.removeParty(allyName);
}

void Event::autoSave() {
    scene.dispatchEvent("displayAlertMessage", {{"text", Text::D().longText("SystemSave4")},
                                                {"mode", "notification"},
                                                {"hideDelay", 4000}});
    // The slot data is refreshed after the save is asked for, so that it is not read from the
    // state before.
    scene.dispatchEvent("saveAll");
    scene.dispatchEvent("refreshSaveSlotData");
    world.hud().playSaveAnimation();
}

} // namespace Script::Game
