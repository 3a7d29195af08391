/*
 * Lets scene events spawn creatures, change the hero's HP and statuses and move him, for scripted
 * scenarios. Spawned creatures are owned by this object, which also advances them each frame and
 * reports them through a scene probe. The event handlers and the frame listener capture this
 * object, so the destructor detaches them before it removes the creatures.
 */
#include "Script/Game/Fields/TestCreatures.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "Script/Game/Creature.h"
#include "Script/Game/CreatureFrames.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

namespace {

// A kind names data modules: only lower-case letters, digits and dashes.
bool plainKind(const std::string& kind) {
    // The kind becomes part of a module name and of image paths, so a dot or slash would change
    // which module or folder is meant: "slime-2" passes, "Slime" and "a.b" don't. Up to 40
    // characters are accepted.
    if (kind.empty() || kind.size() > 40) return false;
    for (char c : kind)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

nlohmann::json colorJson(const platform::Color& c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

} // namespace

TestCreatures::TestCreatures(World& world) : world_(world) {
    listener_ = scene.addEventListener("testSpawnCreature", [this](nlohmann::json& e) { e["spawned"] = spawn(e); });
    // Statuses put on the hero, as a status effect of the map would.
    playerListener_ = scene.addEventListener("testSetPlayerStatus", [this](nlohmann::json& e) {
        // Without a hero the event is dropped. HP is kept between 1 and his full value, so 0
        // leaves him with 1 and this event can't bring him to none.
        auto* hero = world_.player();
        if (!hero) return;
        // An HP of the hero's, as a blow would leave it.
        if (e.contains("hp") && e["hp"].is_number() && hero->stats)
            hero->stats->variableStats["hp"] = std::clamp(e["hp"].get<double>(), 1.0, hero->stats->getFullHP());
        // Checked after the HP, so an event that carries only hp still takes effect.
        if (!e.contains("statuses") || !e["statuses"].is_array()) return;
        for (auto& name : e["statuses"])
            if (name.is_string()) hero->setStatus(name.get<std::string>());
    });
    // The hero put somewhere at once, as a scenario needs him.
    placeListener_ = scene.addEventListener("testPlacePlayer", [this](nlohmann::json& e) {
        // The cast gives null both for no hero and for one that isn't a Player, so one test covers
        // both.
        auto* hero = dynamic_cast<Creatures::Player*>(world_.player());
        if (!hero || !e.is_object() || !e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number()) return;
        hero->placeAt(e["x"].get<double>(), e["y"].get<double>());
    });
    frameListener_ = platform::runtime().addEnterFrame([this](platform::FrameEvent& e) {
        staticEnterFrameAll(creatures_, e.time);
    });
    // The probe isn't removed in the destructor and may be called later; the expired token then
    // makes it answer null instead of touching a destroyed object.
    std::weak_ptr<int> alive = life_;
    scene.addProbe("testCreatures", [this, alive] { return alive.expired() ? nlohmann::json() : probe(); });
}

TestCreatures::~TestCreatures() {
    scene.removeEventListener("testSpawnCreature", listener_);
    scene.removeEventListener("testSetPlayerStatus", playerListener_);
    scene.removeEventListener("testPlacePlayer", placeListener_);
    platform::runtime().removeEnterFrame(frameListener_);
    removeAll();
}

bool TestCreatures::spawn(const nlohmann::json& e) {
    // A missing or non-string kind becomes empty, which plainKind refuses, so the caller gets
    // false and a log line.
    const std::string kind = e.is_object() && e.contains("kind") && e["kind"].is_string() ? e["kind"].get<std::string>() : "";
    const std::string base = "Image.Enemy." + kind;
    if (!plainKind(kind) || !platform::data().exists(base + ".sprite")) {
        platform::log().warning("testSpawnCreature: no creature kind \"" + kind + "\"; nothing is spawned");
        return false;
    }
    // A missing or non-numeric coordinate counts as 0, so an event without x and y spawns at (0,
    // 0).
    auto number = [&](const char* key) { return e.contains(key) && e[key].is_number() ? e[key].get<double>() : 0.0; };
    const std::string folder = "Image/Enemy/" + kind + "/";
    auto c = std::make_unique<Creature>(world_, folder + kind + "-shadow.png", folder + "sprite.png", base + ".sprite",
                                        base + ".stats");
    c->name = e.contains("creatureName") && e["creatureName"].is_string() ? e["creatureName"].get<std::string>() : kind;
    // Only the boolean true makes an ally; the string "true" leaves an enemy.
    const bool ally = e.contains("allyHUD") && e["allyHUD"] == true;
    c->setType(ally ? "ally" : "enemy");
    c->stats->reset(1);
    // Without a sorted layer the creature is still shown, updated and probed, only not inserted
    // into a layer.
    if (auto* layer = world_.layer("sorted")) c->insertTo(*layer);
    c->show({number("x"), number("y"), "idle"});
    // An ally's panel on the HUD, before its statuses so that their icons show there.
    if (ally) scene.dispatchEvent("addAllyHUD", {{"object", c->id}});
    if (auto s = e.find("statuses"); s != e.end() && s->is_array())
        for (auto& name : *s)
            if (name.is_string()) c->setStatus(name.get<std::string>());
    // Ownership passes to the list last; from here on c is empty and must not be used.
    creatures_.push_back(std::move(c));
    return true;
}

void TestCreatures::removeAll() {
    // Each creature is told to leave the field before the list destroys it.
    for (auto& c : creatures_) c->remove();
    creatures_.clear();
}

// Creatures appear in spawn order. One without a status component reports an empty list, and one
// without stats reports 0 HP.
nlohmann::json TestCreatures::probe() const {
    auto out = nlohmann::json::array();
    for (auto& c : creatures_) {
        const auto& top = c->getColorStackTop();
        out.push_back({{"id", c->id},
                       {"name", c->name},
                       {"x", c->getX()},
                       {"y", c->getY()},
                       {"state", c->getState()},
                       {"statuses", c->status ? c->status->activeNames() : std::vector<std::string>{}},
                       {"colorTop", top.name},
                       {"tint", colorJson(c->overlay)},
                       {"hp", c->stats ? c->stats->getHP() : 0}});
    }
    return out;
}

} // namespace Script::Game::Fields
