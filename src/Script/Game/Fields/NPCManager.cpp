/*
 * Owns the NPCs of a field in one vector and drives them from creation to removal. addNPC builds,
 * shows, tints and draws an NPC; enterFrame ticks the held ones and then takes out those that
 * asked to go. The scene's events come in through two listeners, and callNPCFunction finds the
 * target by id, by alias or as the whole crowd before call runs the named method. The tick and
 * these calls walk copies of the pointers, since an NPC's own code may change the vector.
 */
#include "Script/Game/Fields/NPCManager.h"

#include <algorithm>

#include <boost/container/small_vector.hpp>

#include "platform/Composer.h"
#include "platform/PaintedOver.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/NPCParted.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

using json = nlohmann::json;
using Creatures::NPC;

NPCManager::NPCManager(World& world) : world_(world) {
    // The answer travels back inside the event, under "result", because a listener has no return
    // value to give.
    listener_ = scene.addEventListener("callNPCFunction", [this](json& e) { e["result"] = callNPCFunction(e); });
    // On a town map the hero's attack box touching an NPC starts a talk.
    talkListener_ = scene.addEventListener("talkToNPC", [this](json& e) {
        // The NPC must be one held here, while the speaker may be any creature with that id. If
        // either is missing or its id is not an integer, the event is dropped.
        NPC* npc = nullptr;
        if (e.contains("npc") && e["npc"].is_number_integer())
            for (auto& n : npcs)
                if (n->id == e["npc"].get<int>()) npc = n.get();
        Creature* source = e.contains("source") && e["source"].is_number_integer() ? Creature::byId(e["source"].get<int>()) : nullptr;
        if (npc && source) npc->talk(source->name, source->getX(), source->getY());
    });
}

// Both listeners capture this, so they go first: an event sent afterwards would otherwise call
// into a destroyed manager.
NPCManager::~NPCManager() {
    if (listener_) scene.removeEventListener("callNPCFunction", listener_);
    if (talkListener_) scene.removeEventListener("talkToNPC", talkListener_);
    removeAll();
}

// The name must be a key of the list with an object as its value. Without the data module no kind
// is parted, and addNPC builds a plain NPC.
bool NPCManager::isParted(const std::string& name) {
    if (!platform::data().exists("Image.NPC.Parts.NPCList")) return false;
    auto list = platform::data().get("Image.NPC.Parts.NPCList");
    return list && list->is_object() && list->contains(name) && (*list)[name].is_object();
}

bool NPCManager::isKnownKind(const std::string& name) { return NPC::hasDescriptor(name) || isParted(name); }

// The two json types store objects differently, so the config crosses over as text and its keys
// lose their original order.
Creatures::NPC* NPCManager::addNPC(const std::string& name, const nlohmann::ordered_json& config) {
    return addNPC(name, json::parse(config.dump()));
}

// The manager keeps ownership; the returned pointer is good until removeNPC or removeAll takes the
// NPC out.
Creatures::NPC* NPCManager::addNPC(const std::string& name, const json& config) {
    std::unique_ptr<NPC> npc;
    if (isParted(name)) npc = std::make_unique<Creatures::NPCParted>(name, world_);
    else npc = std::make_unique<NPC>(name, world_);
    // A config that is not an object, such as null, counts as an empty one.
    npc->show(config.is_object() ? config : json::object());
    tint(*npc);
    npc->setOnEvent(isOnEvent);
    // Taken before the move, which leaves npc empty.
    NPC* raw = npc.get();
    npcs.push_back(std::move(npc));
    // Sent once the NPC is in the vector, so a listener that looks the id up here finds it.
    scene.dispatchEvent("addMiniNPC", {{"target", raw->id}});
    if (auto* layer = world_.layer("sorted")) {
        raw->insertTo(*layer);
        world_.somethingAdded("sorted", raw->group);
    }
    return raw;
}

// A parted NPC with a modifier set is finished after its parts are coloured; a plain one, or a
// parted one while no modifier is set, goes on to applyTint.
void NPCManager::tint(NPC& npc) {
    // A parted NPC colours its parts with the modifier as well.
    if (colorModifier)
        if (auto* p = dynamic_cast<Creatures::NPCParted*>(&npc)) return p->setColorModifierParts(colorModifier);
    applyTint(npc);
}

// Walks the vector itself, so fn must not add or remove NPCs.
void NPCManager::forEachHeld(const std::function<void(Creature&)>& fn) {
    for (auto& n : npcs) fn(*n);
}

// Nothing keeps aliases unique: of several NPCs with the same one, the first added is returned.
NPC* NPCManager::getNPCByAlias(const std::string& alias) const {
    for (auto& n : npcs)
        if (n->alias == alias) return n.get();
    return nullptr;
}

// NPCs are told apart by the address of their display group; a group that belongs to none of them
// changes nothing.
void NPCManager::removeNPC(const platform::DisplayObject* group) {
    auto it = std::find_if(npcs.begin(), npcs.end(), [&](auto& n) { return n->group.get() == group; });
    if (it == npcs.end()) return;
    // Goes out while the NPC is still held, so its id can still be resolved. Listeners must leave
    // npcs as it is, because the iterator is used again below.
    scene.dispatchEvent("removeMiniNPC", {{"target", (*it)->id}});
    // Moved out before the erase, so the NPC lives through remove() while the vector no longer
    // shows it.
    auto npc = std::move(*it);
    npcs.erase(it);
    npc->remove();
}

void NPCManager::removeAll() {
    NPC::counter = NPC::COUNTER_START;
    // The vector is emptied before the first remove(), so code reached from there sees no
    // half-removed crowd. No "removeMiniNPC" is sent on this path, unlike in removeNPC.
    auto all = std::move(npcs);
    npcs.clear();
    for (auto& n : all) n->remove();
    // Dropped last, so that NPCs added after the clear do not take on the old modifier.
    colorModifier.reset();
}

// After the base class has done its part, parted NPCs get the modifier for their parts too. A null
// modifier skips that step.
void NPCManager::setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier) {
    CreatureManager::setColorModifier(modifier);
    if (modifier)
        for (auto& n : npcs)
            if (auto* p = dynamic_cast<Creatures::NPCParted*>(n.get())) p->setColorModifierParts(modifier);
}

void NPCManager::enterFrame(platform::FrameEvent& event) {
    FieldManager::enterFrame(event);
    const bool story = world_.sceneKind() == SceneKind::Event;
    const std::string current = world_.battle().section();
    // A behaviour may remove its NPC (the lizard runs off): walk a copy of the
    // pointers, on the stack for a town's crowd (this runs every frame).
    boost::container::small_vector<NPC*, 64> now;
    for (auto& n : npcs) now.push_back(n.get());
    for (NPC* n : now) {
        // Compares addresses without touching n, which may be gone already. With A, B and C held,
        // if A's tick removes B, the copy still lists B and this test skips it. An NPC added
        // during the walk waits for the next frame.
        if (std::none_of(npcs.begin(), npcs.end(), [n](auto& p) { return p.get() == n; })) continue;
        // A story scene ticks everyone in full. Elsewhere an NPC needs a section equal to the
        // current one; one without a section, or in another, just has its quest mark hidden.
        if (story) n->enterFrame(event);
        else if (n->section && *n->section == current) n->staticEnterFrame(event);
        else if (n->questMark) n->hideQuestMark();
    }
    // Marked for removal by their behaviour or a story scene.
    for (NPC* n : now) {
        // Looked up afresh for each pointer, since every removeNPC shifts the vector and ends
        // earlier iterators.
        auto it = std::find_if(npcs.begin(), npcs.end(), [n](auto& p) { return p.get() == n; });
        if (it != npcs.end() && (*it)->willRemoved()) removeNPC((*it)->group.get());
    }
}

void NPCManager::pause() {
    FieldManager::pause();
    for (auto& n : npcs) n->pause();
}

void NPCManager::resume() {
    FieldManager::resume();
    for (auto& n : npcs) n->resume();
}

// Turns a function name from an event into a method call. The result is null except for
// "setState", which hands back what setState returns. A known name with a parameter of the wrong
// type, such as "setState" with a number, ends in the warning like an unknown one.
json NPCManager::call(NPC& npc, const std::string& func, const json& params) {
    // A parameter that is not there reads as null, so the branches can test its type without
    // checking the array's length.
    auto param = [&](size_t i) -> const json& {
        static const json none;
        return params.is_array() && params.size() > i ? params[i] : none;
    };
    if (func == "updateQuestMark") {
        const json& m = param(0);
        // A missing or non-string parameter is passed on as no name at all.
        npc.updateQuestMark(m.is_string() ? std::optional<std::string>(m.get<std::string>()) : std::nullopt);
    } else if (func == "hideQuestMark") {
        npc.hideQuestMark();
    } else if (func == "afterTalk") {
        npc.afterTalk();
    } else if (func == "headingLeft") {
        npc.headingLeft();
    } else if (func == "headingRight") {
        npc.headingRight();
    } else if (func == "setState" && param(0).is_string()) {
        return npc.setState(param(0).get<std::string>());
    } else if (func == "setHeads" && param(0).is_object()) {
        // On an NPC that is not parted this does nothing and logs nothing.
        if (auto* p = dynamic_cast<Creatures::NPCParted*>(&npc)) p->setHeads(param(0));
    } else {
        platform::log().warning("callNPCFunction: NPC " + npc.alias + " has no function \"" + platform::clipped(func) + "\"");
    }
    return nullptr;
}

json NPCManager::callNPCFunction(json& e) {
    NPC* object = nullptr;
    if (e.contains("object") && e["object"].is_number_integer())
        if (auto* c = Creature::byId(e["object"].get<int>()))
            for (auto& n : npcs)
                if (n.get() == c) object = n.get();
    // Without a function name the event is a question: the answer is the object's id if it is held
    // here, otherwise null.
    if (!e.contains("func") || !e["func"].is_string()) return object ? json(object->id) : json();
    const std::string func = e["func"].get<std::string>();
    const json params = e.value("params", json::array());
    if (object) return call(*object, func, params);
    if (e.contains("npc") && e["npc"].is_string()) {
        const std::string alias = e["npc"].get<std::string>();
        // With three NPCs sharing an alias, the call reaches the first added, or all three when
        // "multiple" is true. An alias nobody has reaches no one; it does not widen to the whole
        // crowd.
        const bool multiple = e.contains("multiple") && e["multiple"].is_boolean() && e["multiple"].get<bool>();
        std::vector<NPC*> found;
        for (auto& n : npcs)
            if (n->alias == alias) found.push_back(n.get());
        for (NPC* n : found) {
            call(*n, func, params);
            if (!multiple) break;
        }
        return nullptr;
    }
    // Reached with neither a held object nor an alias string: the call goes to everyone, and the
    // single results are dropped.
    std::vector<NPC*> all;
    for (auto& n : npcs) all.push_back(n.get());
    for (NPC* n : all) call(*n, func, params);
    return nullptr;
}

namespace {
// Where a display object is drawn on the screen, in content units, or none while it is not.
json boxOf(const platform::Bounds& b) {
    if (b.empty) return json();
    return {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
}
json drawnBox(const platform::DisplayObject* o) { return o && o->visibleInTree() ? boxOf(o->contentBounds()) : json(); }
} // namespace

// What an NPC lacks, such as a section or a quest mark, is written as null, so its key is still
// there; "parts" is the exception and appears for parted NPCs alone.
json NPCManager::probe() const {
    json list = json::array();
    for (auto& n : npcs) {
        json j{{"id", n->id},
               {"kind", n->name},
               {"alias", n->alias},
               {"x", n->getX()},
               {"y", n->getY()},
               {"heading", n->isHeadingLeft ? "right" : "left"},
               {"state", n->getState()},
               {"drawn", platform::hangsIn(n->sprite.get(), platform::composer().stage())},
               {"behaviour", n->fsm ? json(n->fsm->current()) : json()},
               {"flip", n->flip},
               {"defaultHeads", {n->defaultHeads[0], n->defaultHeads[1]}},
               {"section", n->section ? json(*n->section) : json()},
               {"questMark", n->questMarkName ? json(*n->questMarkName) : json()},
               {"questMarkVisible", n->questMark && n->questMark->group && n->questMark->group->isVisible},
               {"drawnAt", drawnBox(n->animated.get())},
               {"headDrawnAt", n->animated && n->animated->visibleInTree() ? boxOf(n->headDrawnAt()) : json()},
               {"questMarkDrawnAt", drawnBox(n->questMark ? n->questMark->group.get() : nullptr)},
               {"sensor", {{"state", n->actionSensor->state}, {"x", n->actionSensor->x}, {"y", n->actionSensor->y},
                           {"radius", n->actionSensor->radius()}}},
               {"groupIndex", n->groupIndex},
               {"parted", dynamic_cast<const Creatures::NPCParted*>(n.get()) != nullptr}};
        if (auto* p = dynamic_cast<const Creatures::NPCParted*>(n.get())) j["parts"] = p->probe();
        list.push_back(j);
    }
    return {{"npcs", list}, {"frameSteps", frameSteps}};
}

} // namespace Script::Game::Fields
