/*
 * Rolls road encounters, shows them as a balloon over the marker and carries out what the player
 * chooses. random() makes an Encounter for one dot of the road; showIndicatorImmediately()
 * displays it, pauses the HUD and the enemies and starts a timer. Either the timer runs out and
 * afterIndicatorShowed() sets everything going again, or a tap or the HUD calls examine() first,
 * which stops the timer once the encounter is taken up. indicatorIsShowing is the gate: without it
 * touches and examine() do nothing.
 */
#include "Script/Game/Places/IndicatorHandler.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/Places/PlaceEnemyManager.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace Script::Game::Places {

using nlohmann::json;

IndicatorHandler::IndicatorHandler(Fields::PlaceManager& manager, PlacePlayer& player, platform::Group& markerGroup)
    : manager_(manager), player_(player) {
    group = platform::newGroup(&markerGroup);
    group->name = "indicator";
    auto sheet = manager.hudSheet();
    balloon = sheet->newImage(group.get(), "world-map/panel-indikator-worldmap");
    // Negative y is above the marker. For a balloon 50 high it sits at -70 and the buttons at -75.
    balloon->y = -1.4 * balloon->height();
    const double buttonY = -1.5 * balloon->height();
    eventButton = sheet->newImage(group.get(), "world-map/NPC-button");
    dungeonButton = sheet->newImage(group.get(), "world-map/dungeon-button");
    treasureButton = sheet->newImage(group.get(), "world-map/treasure-button");
    for (auto* b : {eventButton.get(), dungeonButton.get(), treasureButton.get()}) b->y = buttonY;
    hideAllIndicators();
    group->onTouch = [this](platform::TouchEvent& e) { return touch(e); };
}

// Pending timer callbacks capture this, so none may outlive the handler.
IndicatorHandler::~IndicatorHandler() { clock_.cancelAll(); }

// With weights 25, 25, 25, 25, 0 a draw of 25 gives index 0, 26 gives 1 and 100 gives 3. The test
// for a positive weight matters for draws of 0 or less, which would otherwise pick a leading zero
// weight.
std::optional<size_t> IndicatorHandler::pickByWeight(const std::vector<int>& weights, long draw) {
    long sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (weights[i] > 0 && draw <= sum) return i;
    }
    return std::nullopt;
}

Encounter IndicatorHandler::random(int j, int m) {
    auto& rng = platform::rng();
    const auto& forced = manager_.testRolls;
    const long r = forced.roll ? *forced.roll : rng.random(1, 100);
    Encounter e;
    // Keeps both ends of the road free. With m = 20 only dots 5 to 15 can have an encounter, with
    // m = 10 only dot 5, and shorter roads have none. An unforced roll has been drawn by now, so
    // edge dots use up a random number too.
    if (j < INDICATOR_EDGE_START || j > m - INDICATOR_EDGE_END) return e;
    // The probabilities are stacked into one range: with the present constants 1 to 5 is a
    // treasure, 6 and 7 a dungeon, and 8 to 100 nothing.
    if (r <= TREASURE_PROBABILITY) {
        e.type = "treasure";
        if ((forced.subRoll ? *forced.subRoll : rng.random(1, 100)) <= RUBY_DROP_RATE) {
            e.subType = "ruby";
            e.quantity = static_cast<int>(rng.random(RUBY_RAND_START, RUBY_RAND_END));
        } else {
            e.subType = "gold";
            int level = 1;
            if (auto* hero = manager_.world.player(); hero && hero->stats)
                level = static_cast<int>(std::clamp(hero->stats->getBase(Creatures::Component::StatId::Level), 1.0, 999.0));
            // At level 10 this is 3 to 15 plus 50, so 53 to 65. Without a hero or his stats level
            // 1 is used, giving 8 to 20.
            e.quantity = static_cast<int>(rng.random(GOLD_RAND_START, GOLD_RAND_END)) + PLAYER_LVL_GOLD_MULTIPLIER * level;
        }
    } else if (r <= TREASURE_PROBABILITY + DUNGEON_PROBABILITY) {
        // When no dungeon qualifies the encounter stays empty; the roll is not turned into
        // something else.
        if (auto d = randomDungeon()) {
            e.type = "dungeon";
            e.value = *d;
        }
    } else if (r <= TREASURE_PROBABILITY + DUNGEON_PROBABILITY + EVENT_PROBABILITY) {
        std::vector<int> w(PER_EVENT_PROBABILITY, PER_EVENT_PROBABILITY + EVENT_COUNT);
        auto i = pickByWeight(w, rng.random(1, 100));
        auto* field = scene.Field.get();
        if (!i || !field) return e;
        // Quest and event names count from 1, so index 0 means RandomQuest1 and RandomEvent1.
        const std::string n = std::to_string(*i + 1);
        if (field->QuestManager->isActive("RandomQuest" + n)) return e;
        // Clears the traces of an earlier run so the event can be offered afresh. This happens at
        // the roll, before the player has seen or examined anything.
        if (field->QuestManager->finished.count("RandomQuest" + n) || field->QuestManager->available.count("RandomQuest" + n))
            field->QuestManager->lockSideQuest("RandomQuest" + n);
        field->EventManager->startedEvent.erase("RandomEvent" + n);
        e.type = "event";
        e.value = "RandomEvent" + n;
    }
    return e;
}

std::optional<std::string> IndicatorHandler::randomDungeon() const {
    auto& data = platform::data();
    if (!data.exists("Text.Dungeons")) return std::nullopt;
    auto table = data.get("Text.Dungeons");
    if (!table || !table->is_object()) return std::nullopt;
    std::vector<std::string> names;
    std::vector<int> weights;
    for (auto& [name, rec] : table->items()) {
        platform::JsonReader in(rec, "Text.Dungeons");
        if (!rec.is_object() || !in["isRandomDungeon"].isFlag() || !in["isRandomDungeon"].flag(false)) continue;
        auto after = in["afterEvent"].isText() ? in["afterEvent"].text() : "";
        auto before = in["beforeEvent"].isText() ? in["beforeEvent"].text() : "";
        // The two events bound a stretch of the story: afterEvent must have started and
        // beforeEvent must not have. An empty name sets no bound.
        if (!after.empty() && !manager_.world.hasStarted(after)) continue;
        if (!before.empty() && manager_.world.hasStarted(before)) continue;
        // Checked last because it logs a warning; dungeons already ruled out by flag or story stay
        // out of the log.
        if (!isEncounterMap(name)) continue;
        names.push_back(name);
        // names and weights must grow together, since the picked index is used on names. A record
        // without a probability weighs 2.
        weights.push_back(in["probability"].exists() ? static_cast<int>(in["probability"].integer(2, 0, 100)) : 2);
    }
    long sum = 0;
    for (int w : weights) sum += w;
    if (names.empty() || sum <= 0) return std::nullopt; // weights summing to 0 give no encounter
    // Drawing from 1 to the sum spreads the choice by weight: with 2, 2, 6 the running sums are 2,
    // 4, 10, so a draw of 5 gives the third dungeon.
    auto i = pickByWeight(weights, platform::rng().random(1, sum));
    if (!i) return std::nullopt;
    return names[*i];
}

bool IndicatorHandler::isEncounterMap(const std::string& name) {
    // Without its map there is nowhere to go; without its record the fight has no clear and no way out.
    std::string lacks;
    // If both are lacking only the map is reported.
    if (!Fields::MapTables::instance().exists("Battle", name)) lacks = "map";
    else if (auto table = platform::data().exists("Text.Dungeons") ? platform::data().get("Text.Dungeons") : nullptr;
             !table || !table->is_object() || !table->contains(name))
        lacks = "dungeon record";
    if (lacks.empty()) return true;
    platform::log().once(platform::LogLevel::Warning, "encounter-dungeon:" + name,
                         "IndicatorHandler: encounter dungeon \"" + name + "\" has no " + lacks + "; it is left out");
    return false;
}

// Expects a non-empty encounter: an empty one would show the balloon without a button and still
// pause the HUD and the enemies.
void IndicatorHandler::showIndicatorImmediately(const Encounter& content) {
    group->isVisible = true;
    balloon->isVisible = true;
    eventButton->isVisible = content.type == "event";
    dungeonButton->isVisible = content.type == "dungeon";
    treasureButton->isVisible = content.type == "treasure";
    indicatorIsShowing = true;
    manager_.hud().showExamineIndicator([this] { examine(); });
    player_.setState("idle");
    manager_.hud().pause();
    manager_.placeEnemyManager->pause();
    indicatorContent = content;
    // A timer left from an earlier balloon would otherwise take this one down too soon.
    clock_.cancel(timer_);
    timer_ = clock_.after(content.duration, [this](const platform::TimerEvent&) {
        // The handle is cleared here because afterIndicatorShowed() does not touch it, and
        // timerRunning() would go on reporting true.
        timer_.reset();
        afterIndicatorShowed();
    });
}

void IndicatorHandler::examine() {
    if (!indicatorIsShowing) return;
    // Copied because the events sent below may lead to a new indicator, which overwrites
    // indicatorContent.
    const Encounter e = indicatorContent;
    if (e.type == "treasure") {
        // Stops the countdown so the balloon's end comes from done, after the message is answered,
        // and not while the player is still reading.
        clock_.cancel(timer_);
        timer_.reset();
        player_.pausePlayerMovement();
        const bool ruby = e.subType == "ruby";
        scene.dispatchEvent(ruby ? "acquireRuby" : "acquireGold", {{"quantity", e.quantity}});
        auto& D = ::Text::Dictionary::instance();
        std::string text = D.longOf("IndicatorHandler1", e.quantity, D.words(ruby ? "ruby" : "dima"));
        // Runs as the pop-up's answer, or at once when there is no HUD to show it. The marker may
        // move again only after the indicator has been taken down.
        auto done = [this](const std::string&) {
            Tools::Utils::checkSignal(HUDParts::PopUp::INFO);
            afterIndicatorShowed();
            player_.resumePlayerMovement();
        };
        if (scene.HUD && scene.HUD->PopUp) scene.HUD->PopUp->showInfo(text, done);
        else done("");
    } else if (e.type == "dungeon") {
        // The map stops first, so nothing else (a soldier, the balloon's timer) sends a second change.
        clock_.cancel(timer_);
        timer_.reset();
        const auto& next = player_.nextPlace;
        // Remembers the place being walked to, or the last one reached when no next place is set.
        manager_.lastPlaceBeforeRandomDungeon = next && !next->empty() ? *next : player_.lastPlace;
        manager_.pause();
        scene.dispatchEvent("changeMap", {{"target", e.value}, {"type", "Battle"}});
    } else if (e.type == "event") {
        auto reply = scene.dispatchEvent("startEvent", {{"eventName", e.value}});
        // If the event does not start, or the reply has no result, the timer keeps running and the
        // balloon goes away by itself.
        if (reply.value("result", false)) {
            clock_.cancel(timer_);
            timer_.reset();
            player_.pausePlayerMovement();
        }
    }
}

// Reverses showIndicatorImmediately(). It does not cancel timer_, so a caller other than the timer
// has to do that first.
void IndicatorHandler::afterIndicatorShowed() {
    hideAllIndicators();
    player_.setCorrectSpriteForWalk();
    // A player still on a journey keeps the walking sprite set above.
    if (!player_.onJourney) player_.setState("idle");
    indicatorIsShowing = false;
    manager_.hud().resume();
    manager_.placeEnemyManager->resume();
    manager_.hud().setPlaceName(player_.lastPlace);
}

void IndicatorHandler::hideAllIndicators() {
    group->isVisible = false;
    for (auto* b : {balloon.get(), eventButton.get(), dungeonButton.get(), treasureButton.get()}) b->isVisible = false;
}

void IndicatorHandler::pause() {
    listening_ = false;
    // Paused and not cancelled, so timer_ stays set and resume() can let the same countdown go on.
    clock_.pause();
}

void IndicatorHandler::resume() {
    listening_ = true;
    clock_.resume();
}

void IndicatorHandler::remove() {
    clock_.cancelAll();
    timer_.reset();
    if (group) {
        // The touch handler captures this, and others may still hold the group after it has left
        // the display.
        group->onTouch = nullptr;
        group->removeSelf();
    }
}

bool IndicatorHandler::touch(platform::TouchEvent& e) {
    // Returning false leaves the touch to whatever lies beneath; while the balloon is up and
    // listening, every phase is taken.
    if (!listening_ || !indicatorIsShowing) return false;
    if (e.phase == "began") {
        touchId_ = e.id;
        // With the focus set, the end of this touch arrives here even if the finger has slid off
        // the group.
        platform::runtime().setFocus(group, e.id);
    } else if (e.phase == "ended" && touchId_ && *touchId_ == e.id) {
        touchId_.reset();
        platform::runtime().setFocus(nullptr, e.id);
        auto c = balloon->localToContent(0, 0);
        auto b = group->contentBounds();
        // Counts as a tap only if released near the balloon's centre, within half the size of the
        // whole group: for bounds of 60 by 50, up to 30 sideways and 25 up or down.
        if (std::abs(e.x - c.x) <= (b.xMax - b.xMin) / 2 && std::abs(e.y - c.y) <= (b.yMax - b.yMin) / 2) examine();
    } else if (e.phase == "cancelled") {
        touchId_.reset();
        platform::runtime().setFocus(nullptr, e.id);
    }
    return true;
}

// A snapshot of the state. After a balloon has gone, type and value still describe the last
// encounter, so "showing" has to be read along with them.
json IndicatorHandler::probe() const {
    auto c = balloon ? balloon->localToContent(0, 0) : platform::Point{0, 0};
    return {{"screenX", c.x},
            {"screenY", c.y},
            {"showing", indicatorIsShowing},
            {"type", indicatorContent.type},
            {"subType", indicatorContent.subType},
            {"value", indicatorContent.value},
            {"quantity", indicatorContent.quantity},
            {"timer", static_cast<bool>(timer_)},
            {"visible", group && group->isVisible}};
}

} // namespace Script::Game::Places
