/*
 * Places typed objects on the field and tracks them until they are removed. Each way of adding
 * ends in the overload that takes a Placement: it asks the type's class for an instance, tints and
 * shows it, puts it in a world layer and lists it. A type whose class is inactive is refused, so
 * setActiveFieldObject belongs before the adding. Objects with per-frame work are also listed in
 * activeObjects, hidden dialogs in talkSpots, and a removal has to clear all three lists. The
 * one-time trigger keys live apart from them: they are what a save holds, and removeAll leaves
 * them alone.
 */
#include "Script/Game/Fields/FieldObjectManager.h"

#include <algorithm>

#include "Script/Game/FieldObjects/HiddenDialog.h"
#include "Script/Game/FieldObjects/Picture.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"
#include "Text/TownList.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/JsonBuild.h"
#include "platform/PaintedOver.h"
#include "platform/Renderer.h"

namespace Script::Game::Fields {

namespace {
// Asked both when an object is added and when the overlay changes, so the two places agree on
// which types go untinted.
bool isOrb(const std::string& type) { return type == "orb" || type == "orb-red"; }
} // namespace

FieldObjectManager::FieldObjectManager(World& world, BuildingManager* buildings, Sorter* sorter)
    : world_(world), sorter_(sorter) {
    using FieldObjects::PictureClass;
    // The fixed order of every pass over the classes. Each type keeps the least
    // picture form until its own class takes the row (setClass).
    for (const char* type : {"cloud", "obstacle", "orb", "orb-red", "random-object", "animated-object", "hidden-dialog",
                             "sand-trail", "sand-wind", "interactiveObject"}) {
        bool flagged = std::string(type) == "sand-trail" || std::string(type) == "sand-wind";
        classObjects.push_back({type, std::make_unique<PictureClass>(world_, buildings, flagged)});
    }
    listener_ = scene.addEventListener("addFieldObject", [this](nlohmann::json& e) {
        platform::JsonReader in(e, "addFieldObject");
        std::string type = in["type"].text(""), name = in["object"].text("");
        FieldObjectConfig config = FieldObjectConfig::object();
        // Converted in the order a text of it would read, not printed and read back: footprints come every few steps.
        if (in["config"].isObject()) config = FieldObjectConfig(e["config"]);
        // The answer goes back inside the event itself. A refused object writes no "result", which
        // is how the sender can tell.
        if (auto o = addFieldObject(type, name, config)) {
            auto& result = e["result"] = nlohmann::json::object();
            result["type"] = o->type;
            result["name"] = o->name;
            result["x"] = o->getX();
            result["y"] = o->getY();
        }
    });
}

FieldObjectManager::~FieldObjectManager() {
    // The listener captured this manager's address, so it must not outlive it.
    if (listener_) scene.removeEventListener("addFieldObject", listener_);
}

FieldObjectClass* FieldObjectManager::classOf(const std::string& type) const {
    for (auto& c : classObjects)
        if (c.type == type) return c.cls.get();
    return nullptr;
}

bool FieldObjectManager::setClass(const std::string& type, std::unique_ptr<FieldObjectClass> cls) {
    for (auto& c : classObjects)
        if (c.type == type) {
            // The old class object is destroyed here, so a pointer taken earlier from classOf is
            // dead afterwards. The row keeps its place, and with it the order of the passes.
            c.cls = std::move(cls);
            return true;
        }
    return false;
}

// Two refusals look the same to the caller: an unknown type is logged, while a known type that is
// merely inactive gives null silently.
FieldObjectClass* FieldObjectManager::activeClass(const std::string& type, const std::string& name) const {
    FieldObjectClass* cls = classOf(type);
    if (!cls) {
        platform::log().warning("FieldObjectManager: no field-object type \"" + type + "\"; \"" + name + "\" not added");
        return nullptr;
    }
    return cls->isActive() ? cls : nullptr;
}

std::shared_ptr<FieldObject> FieldObjectManager::addFieldObject(const std::string& type, const std::string& name,
                                                                const FieldObjectConfig& config) {
    // Checked before the config is read, so a refused type costs no parsing. Returning here also
    // keeps the unknown-type warning from being logged again by the next overload.
    if (!activeClass(type, name)) return nullptr;
    platform::JsonReader in(config, "addFieldObject " + type + " " + name);
    Placement at;
    at.order = in["order"].text("sorted");
    // An order that is present but empty counts as absent; the overload for picture records writes
    // its order even when it is empty.
    if (at.order.empty()) at.order = "sorted";
    if (in["relativeY"].exists()) at.relativeY = in["relativeY"].number(0);
    return addFieldObject(type, name, config, at);
}

std::shared_ptr<FieldObject> FieldObjectManager::addFieldObject(const std::string& type, const std::string& name,
                                                                const FieldObjectConfig& config, const Placement& at) {
    FieldObjectClass* cls = activeClass(type, name);
    if (!cls) return nullptr;
    const std::string& order = at.order;
    // Tested before an instance is requested, so a bad layer name leaves the class and the pool
    // untouched.
    if (!world_.layer(order)) {
        platform::log().warning("FieldObjectManager: object \"" + name + "\" names no field layer \"" + order + "\"");
        return nullptr;
    }
    auto o = cls->get(instances, type, name, config);
    if (!o || !o->group) {
        if (o) platform::log().warning("FieldObjectManager: \"" + type + "\" object \"" + name + "\" has no display object");
        return nullptr;
    }
    // Later overlay changes reach only listed objects, so a new one has to be given the current
    // colour here.
    if (!isOrb(type)) o->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    // A call without an event asks whether the object has per-frame work. Only those that answer
    // other than NotUsed join the list that enterFrame walks.
    if (o->enterFrame(nullptr) != FrameUse::NotUsed) activeObjects.push_back(o);
    o->show(config);
    // The depth line lies relativeY below the top edge.
    setRelativeY(*o->group, at.relativeY ? *at.relativeY - o->group->height() / 2 : 0);
    // The depth offset must be set by now, because the "sorted" layer places the object by depth
    // at once. With a height of 100 and relativeY 80 the offset is 80 - 50 = 30; without relativeY
    // it is 0.
    world_.somethingAdded(order, o->group);
    objects.push_back(o);
    if (auto talk = std::dynamic_pointer_cast<FieldObjects::HiddenDialog>(o)) {
        talkSpots.push_back(std::move(talk));
        // The number grows whenever the list of talk spots changes, so a reader can compare it
        // with the one it last saw instead of comparing lists.
        ++talkSpotsChanged;
    }
    return o;
}

std::shared_ptr<FieldObject> FieldObjectManager::addFieldObject(const PictureRecord& r, bool tempRandomObject,
                                                                const std::string& mapName) {
    // Traps give their box beside their own settings; the record's fields win.
    FieldObjectConfig config = r.raw.is_object() ? r.raw : FieldObjectConfig::object();
    config["x"] = r.x;
    config["y"] = r.y;
    config["width"] = r.width;
    config["height"] = r.height;
    config["order"] = r.order;
    // Section and map name are written only when they hold something, so values already in the raw
    // settings survive an empty one.
    if (!r.section.empty()) config["section"] = r.section;
    if (!mapName.empty()) config["mapName"] = mapName;
    auto o = addFieldObject(r.type, r.name, config);
    if (o) o->tempRandomObject = tempRandomObject;
    return o;
}

// Unlists the object that owns this display group and does nothing else to it. The lists share
// ownership, so a caller that still needs the object must hold its own pointer first.
void FieldObjectManager::forget(const platform::DisplayObject* group) {
    auto drop = [group](auto& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [group](const auto& o) { return o->group.get() == group; }), v.end());
    };
    drop(objects);
    drop(activeObjects);
    const size_t talks = talkSpots.size();
    drop(talkSpots);
    if (talkSpots.size() != talks) ++talkSpotsChanged;
}

FieldObject* FieldObjectManager::liveObject(const platform::DisplayObject* group) const {
    for (auto& o : objects)
        if (o->group.get() == group) return o.get();
    return nullptr;
}

void FieldObjectManager::removeFieldObject(const platform::DisplayObject* group) {
    auto it = std::find_if(objects.begin(), objects.end(), [group](const auto& o) { return o->group.get() == group; });
    // This copy keeps the object alive through forget, which may drop the last other reference. It
    // is unlisted before dispose runs, so liveObject no longer finds it by then.
    std::shared_ptr<FieldObject> o = it == objects.end() ? nullptr : *it;
    forget(group);
    if (o) o->dispose();
}

void FieldObjectManager::removeAllRandomObject() {
    // Collected first, since forget erases from the list being walked. The sorter then sweeps once
    // for the whole batch, after each object has heard willRemoved and before the first is
    // removed.
    std::vector<std::shared_ptr<FieldObject>> gone;
    for (auto& o : objects)
        if (o->tempRandomObject) {
            o->willRemoved(true);
            gone.push_back(o);
        }
    if (sorter_) sorter_->removeUnused();
    for (auto& o : gone) {
        forget(o->group.get());
        o->remove();
    }
}

void FieldObjectManager::removeAll() {
    instances.removeAll();
    for (auto& c : classObjects) c.cls->classRemove();
    auto live = std::move(objects);
    // A moved-from vector has no promised content, hence the clear. With the lists emptied before
    // the loop of remove calls, a call back into the manager finds no half-removed objects.
    objects.clear();
    activeObjects.clear();
    if (!talkSpots.empty()) ++talkSpotsChanged;
    talkSpots.clear();
    for (auto& o : live) o->remove();
}

void FieldObjectManager::releaseAll() {
    // Picked by object name, not by type: "steep-sand" is no row of the class table.
    for (auto* o : getFieldObject("steep-sand")) o->releaseAll();
}

void FieldObjectManager::changeSection(const std::string& section) {
    for (auto* o : getFieldObject("steep-sand")) o->changeSection(section);
}

void FieldObjectManager::disarmAll() {
    // Walks a copy, so an object may leave the list during the call, and the copied pointers keep
    // it alive until the loop ends.
    for (auto o : std::vector(objects)) o->disarm();
}

void FieldObjectManager::showAll() {
    // Walks the list itself, so setVisible must not add or remove field objects; the same holds
    // for setInvisible below.
    for (auto& o : objects) o->setVisible();
}

void FieldObjectManager::hideAll() {
    for (auto& o : objects) o->setInvisible();
}

void FieldObjectManager::setActiveFieldObject(const std::string& map, const std::string& section) {
    // Every class is reset before any is activated, so no setting of the previous section carries
    // over. A type the section's config does not name stays as reset left it.
    for (auto& c : classObjects) c.cls->reset();
    auto config = Text::TownList::instance().getFieldObjectConfig(map, section);
    for (auto& c : classObjects)
        if (auto it = config.find(c.type); it != config.end()) c.cls->setActive(*it);
}

void FieldObjectManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    // An absent alpha keeps the stored one; orbs keep their own colour.
    FieldManager::setColorOverlay(r, g, b, a);
    // Passes on the stored overlay rather than the arguments, as the alpha may be absent; the base
    // call above has to come first.
    for (auto& o : objects)
        if (!isOrb(o->type)) o->setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
}

void FieldObjectManager::enterFrame(platform::FrameEvent& event) {
    FieldManager::enterFrame(event);
    // Classes get their frame step before the objects do.
    for (auto& c : classObjects) c.cls->classEnterFrame(&event);
    // An object may be removed, or another added, by an update of this pass.
    for (auto o : std::vector(activeObjects))
        if (o->group) o->enterFrame(&event);
}

void FieldObjectManager::pause() {
    FieldManager::pause();
    for (auto& c : classObjects) c.cls->classPause();
    for (auto o : std::vector(objects)) o->pause();
}

void FieldObjectManager::resume() {
    FieldManager::resume();
    for (auto& c : classObjects) c.cls->classResume();
    for (auto o : std::vector(objects)) o->resume();
}

void FieldObjectManager::setOnEvent(bool isEvent) {
    for (auto o : std::vector(objects)) o->setOnEvent(isEvent);
}

std::vector<FieldObject*> FieldObjectManager::getFieldObject(const std::string& objectName) const {
    std::vector<FieldObject*> out;
    for (auto& o : objects)
        if (o->name == objectName) out.push_back(o.get());
    return out;
}

// "<map>-<section>-<id>" where the map is one of ours (map names hold "-" too),
// or "-<section>-<id>" as saves wrote before keys had the map's name.
bool FieldObjectManager::isObjectKeyOfKnownMap(const std::string& key) {
    if (key.size() > 200) return false;
    if (key.size() > 1 && key[0] == '-') {
        // "-s1-4" splits at 3 into section "s1" and id "4". "--4" has no section and "-s1-" no id,
        // so neither passes.
        const size_t split = key.find('-', 1);
        if (split != std::string::npos && split > 1 && split + 1 < key.size()) return true;
    }
    // Tries each dash as the end of the map name. For "old-town-s1-4" it asks for "old", then for
    // "old-town" with "s1-4" left over; "old-town-s1" is skipped because "4" alone holds no
    // section and id.
    for (size_t dash = key.find('-'); dash != std::string::npos; dash = key.find('-', dash + 1)) {
        const std::string map = key.substr(0, dash), rest = key.substr(dash + 1);
        const size_t split = rest.find('-');
        if (split == 0 || split == std::string::npos || split + 1 == rest.size()) continue;
        if (SaveSlot::defaultIsKnownMap(map, "City") || SaveSlot::defaultIsKnownMap(map, "Battle")) return true;
    }
    return false;
}

// The one place that builds the key. An empty map gives the older form, "-s1-4", which the lookup
// below relies on.
std::string FieldObjectManager::triggerKey(const std::string& map, const std::string& section, const std::string& id) {
    return map + "-" + section + "-" + id;
}

// More than a question: when only the older key without a map is found, it is replaced by the full
// one. The map that asks first takes it over, and later calls match on the full key.
bool FieldObjectManager::isInteractiveObjectTriggered(const std::string& map, const std::string& section,
                                                      const std::string& id) {
    const std::string key = triggerKey(map, section, id);
    if (triggeredObjects.count(key)) return true;
    if (map.empty() || !triggeredObjects.erase(triggerKey("", section, id))) return false;
    platform::log().info("FieldObjectManager: the saved one-time key \"" + triggerKey("", section, id) +
                         "\" had no map name; it is now \"" + key + "\"");
    triggeredObjects.insert(key);
    return true;
}

bool FieldObjectManager::TriggerInteractiveObject(const std::string& map, const std::string& section,
                                                  const std::string& id) {
    if (section != scene.section) return false;
    // True only the first time a key is recorded, so a caller can tie a one-time effect to the
    // result. A section other than the scene's current one records nothing.
    return triggeredObjects.insert(triggerKey(map, section, id)).second;
}

void FieldObjectManager::save(nlohmann::ordered_json& savedState) const {
    savedState["FieldObjectManager"] = {{"triggeredObjects", platform::flagsOf(triggeredObjects)}};
}

void FieldObjectManager::load(const nlohmann::ordered_json& loadedState) {
    // Loading replaces the record, so keys from the game played before do not mix with those of
    // the slot.
    triggeredObjects.clear();
    platform::JsonReader in(loadedState, "saveSlot");
    DroppedNames unknown("The save slot: FieldObjectManager.triggeredObjects");
    in["FieldObjectManager"]["triggeredObjects"].forEachMember([&](const std::string& key, auto value) {
        // A key stored as false means the same as a missing one. Keys that fit no known map are
        // gathered and reported together after the loop.
        if (!value.flag(false)) return;
        if (isObjectKeyOfKnownMap(key)) triggeredObjects.insert(key);
        else unknown.add(key);
    });
    unknown.report();
}

nlohmann::json FieldObjectManager::shownPictures() const {
    nlohmann::json out = nlohmann::json::array();
    for (auto& o : objects) {
        if (!o->group || !o->group->visibleInTree()) continue;
        const platform::Bounds b = platform::shownBounds(*o->group);
        // Pictures wholly outside the content area are left out, and one that only touches an
        // edge, such as xMax 0, counts as outside.
        if (b.empty || b.xMax <= 0 || b.yMax <= 0 || b.xMin >= platform::Renderer::instance().contentWidth() ||
            b.yMin >= platform::Renderer::instance().contentHeight()) continue;
        double alpha = o->group->alpha;
        // Alpha multiplies up the tree: 0.5 inside a group at 0.5 is reported as 0.25.
        for (const platform::DisplayObject* p = o->group->parent(); p; p = p->parent()) alpha *= p->alpha;
        out.push_back({{"name", o->name}, {"alpha", alpha}, {"drawnAt", {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}}}});
    }
    return out;
}

nlohmann::json FieldObjectManager::probe() const {
    nlohmann::json live = nlohmann::json::array();
    for (auto& o : objects) {
        // Membership in activeObjects is looked up by pointer, so this shows what enterFrame will
        // really visit.
        bool perFrame = std::find(activeObjects.begin(), activeObjects.end(), o) != activeObjects.end();
        nlohmann::json entry{{"type", o->type}, {"name", o->name}, {"x", o->getX()}, {"y", o->getY()},
                             {"perFrame", perFrame}, {"tempRandomObject", o->tempRandomObject}};
        if (auto state = o->probeState(); !state.is_null()) entry["state"] = state;
        live.push_back(entry);
    }
    nlohmann::json active = nlohmann::json::object();
    for (auto& c : classObjects) active[c.type] = c.cls->isActive();
    return {{"objects", live}, {"idle", instances.idleTotal()}, {"classActive", active}};
}

} // namespace Script::Game::Fields
