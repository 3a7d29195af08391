/*
 * Keeps the hero's companions in three places: `allies` holds those on the field, `joined` the
 * roster, and `parked_` one ally per name that is off the field. joinAlly() builds an ally into
 * the roster, addAlly() shows it and registers it with the world and the HUD, and removeAlly()
 * undoes that and parks it. The lists share ownership through shared_ptr, so an ally is taken
 * apart with remove() only once the lists that matter no longer hold it. Loops that run ally code
 * which may change the lists walk a copy.
 */
#include "Script/Game/Fields/AllyManager.h"

#include <algorithm>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Allies/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Scene.h"

namespace Script::Game::Fields {

using Creatures::Ally;
using Creatures::AllyShowConfig;

// A member that is missing or of the wrong type stays unset, and addAlly() then chooses the value.
// Anything but an object gives all defaults.
AllyParams AllyParams::fromJson(const nlohmann::json& j) {
    AllyParams p;
    if (!j.is_object()) return p;
    auto num = [&](const char* k) -> std::optional<double> {
        if (j.contains(k) && j[k].is_number()) return j[k].get<double>();
        return std::nullopt;
    };
    p.x = num("x");
    p.y = num("y");
    // Clamped before the cast, because converting a double that does not fit an int is undefined.
    // 2.7 becomes 2, 0 becomes 1 and 20000 becomes 9999.
    if (auto l = num("level")) p.level = static_cast<int>(std::clamp(*l, 1.0, 9999.0));
    p.mirageDuration = num("mirageDuration");
    if (j.contains("isHeadingLeft") && j["isHeadingLeft"].is_boolean()) p.isHeadingLeft = j["isHeadingLeft"].get<bool>();
    if (j.contains("stats") && j["stats"].is_object()) p.stats = j["stats"];
    return p;
}

AllyManager::AllyManager(World& world) : world_(world) {
    // These listeners come and go with pause() and resume(); the two added below stay until the
    // destructor.
    listen();
    // The quest manager's companions for the map being entered, paused or not.
    joinListener_ = scene.addEventListener("joinAlly", [this](nlohmann::json& e) {
        if (!(e.contains("allyName") && e["allyName"].is_string())) return;
        const std::string n = e["allyName"].get<std::string>();
        // A companion already in the roster is left alone, so a repeated event does not add a
        // second one.
        if (!getJoinedAlly(n)) {
            loadAlly(n);
            joinAlly(n);
        }
    });
    // Test tooling: a party member put on the field from an input timeline, as a story scene does.
    testListener_ = scene.addEventListener("testAddParty", [this](nlohmann::json& e) {
        if (!(e.contains("ally") && e["ally"].is_string())) return;
        const std::string n = e["ally"].get<std::string>();
        Ally* a = getJoinedAlly(n);
        if (!a) {
            loadAlly(n);
            a = joinAlly(n);
        }
        // The event itself serves as the parameters, so x, y, level and the rest stand beside
        // "ally". The new ally's id goes back to the sender in "result".
        addAlly(*a, AllyParams::fromJson(e));
        e["result"] = a->id;
    });
}

AllyManager::~AllyManager() {
    unlisten();
    scene.removeEventListener("joinAlly", joinListener_);
    scene.removeEventListener("testAddParty", testListener_);
    // The callback holds this manager, and an ally may outlive it through another shared_ptr;
    // cleared, it can no longer call into a destroyed object.
    for (auto& a : allies) a->removeFromField = nullptr;
}

// ---- registry --------------------------------------------------------------------------------

Ally* AllyManager::allyOf(const platform::DisplayObject* group) const {
    for (auto& a : allies)
        if (a->group.get() == group) return a.get();
    return nullptr;
}

// Finds the shared_ptr that already owns this ally, looking at the field, the roster and then the
// pool. A second shared_ptr made from the reference would delete the ally twice. Null means this
// manager does not hold it.
AllyManager::AllyPtr AllyManager::owned(const Ally& ally) const {
    for (auto* list : {&allies, &joined})
        for (auto& a : *list)
            if (a.get() == &ally) return a;
    for (auto& [n, a] : parked_)
        if (a.get() == &ally) return a;
    return nullptr;
}

AllyManager::AllyPtr AllyManager::build(const std::string& name) {
    auto a = std::make_shared<Ally>(name, world_);
    // The ally comes in as an argument and is not captured, since a shared_ptr to itself inside
    // its own callback would keep it alive forever.
    a->removeFromField = [this](Ally& self) { removeAlly(self.group.get()); };
    return a;
}

void AllyManager::park(const AllyPtr& ally) {
    // One parked ally per name: an older one leaves the pool and goes.
    auto& slot = parked_[ally->name];
    // Parking the same ally again changes nothing. An older one still in the roster only loses its
    // place in the pool; otherwise it is removed here, as the pool would no longer know it.
    if (slot && slot != ally) {
        const bool inUse = std::any_of(joined.begin(), joined.end(), [&](auto& j) { return j == slot; });
        if (!inUse) slot->remove();
    }
    slot = ally;
}

// The returned pointer belongs to the pool. It may dangle once another ally of that name is
// parked, joinAlly() is called for the name or the pool is emptied.
Ally* AllyManager::loadAlly(const std::string& name) {
    auto a = build(name);
    a->dispose();
    park(a);
    return a.get();
}

Ally* AllyManager::joinAlly(const std::string& name) {
    // Always a fresh ally: one of that name waiting in the pool leaves it.
    if (auto it = parked_.find(name); it != parked_.end()) {
        // This copy keeps the ally alive after erase(), which may drop the last other owner, so
        // that remove() can still be called on it.
        auto old = it->second;
        parked_.erase(it);
        // Being on the field counts as use here too, since an ally can stand there without being
        // in the roster.
        const bool inUse = std::any_of(joined.begin(), joined.end(), [&](auto& j) { return j == old; }) ||
                           std::any_of(allies.begin(), allies.end(), [&](auto& j) { return j == old; });
        if (!inUse) old->remove();
    }
    auto a = build(name);
    // No check for the same name is made here, so callers that want one ally per name ask
    // getJoinedAlly() first.
    joined.push_back(a);
    return a.get();
}

Ally* AllyManager::getJoinedAlly(const std::string& name) const {
    for (auto& a : joined)
        if (a->name == name) return a.get();
    return nullptr;
}

std::vector<AllyManager::AllyPtr> AllyManager::removeJoinedAlly(const std::string& name) {
    // Takes out every member of that name and returns a copy of the remaining roster. Allies on
    // the field stay there.
    joined.erase(std::remove_if(joined.begin(), joined.end(), [&](auto& a) { return a->name == name; }), joined.end());
    return joined;
}

void AllyManager::addJoinedAlly(const AllyPtr& ally) {
    if (ally) joined.push_back(ally);
}

std::pair<double, double> AllyManager::playerPosition() const {
    // Without a player, allies are placed at the origin.
    if (auto* p = world_.player()) return {p->getX(), p->getY()};
    return {0, 0};
}

int AllyManager::playerLevel() const {
    // The player's base level comes first and the battle's value stands in without a player;
    // either way the result is at least 1.
    if (auto* p = world_.player()) return std::max(1, static_cast<int>(p->stats->getBase(Creatures::Component::StatId::Level)));
    return std::max(1, world_.battle().playerLevel());
}

void AllyManager::addAlly(Ally& ally, const AllyParams& params) {
    AllyPtr a = owned(ally);
    if (!a) return;
    // Taken before the ally is registered, because afterwards the answer would be yes for every
    // ally. It decides both the HUD events and the layers below.
    const bool onField = allyOf(ally.group.get()) != nullptr;
    // One ally, one panel: an ally already on the field is only placed again.
    if (!onField) {
        // Registered before the events go out, so a handler that calls back with the id finds the
        // ally.
        allies.push_back(a);
        scene.dispatchEvent("addMiniAlly", {{"target", a->id}});
        scene.dispatchEvent("addAllyHUD", {{"object", a->id}});
    }
    auto [px, py] = playerPosition();
    AllyShowConfig c;
    // Values left out of the parameters fall back to the player's position and level, so a plain
    // addAlly(ally) puts it beside the hero.
    c.x = params.x.value_or(px);
    c.y = params.y.value_or(py);
    c.level = params.level.value_or(playerLevel());
    c.isHeadingLeft = params.isHeadingLeft;
    c.mirageDuration = params.mirageDuration;
    c.stats = params.stats;
    // The manager's resume() reaches only allies on the field, so one that comes on from elsewhere
    // is resumed here.
    a->resume();
    a->show(c);
    applyTint(*a);
    // Hands on the manager's present flag, which an ally arriving during an event would otherwise
    // miss.
    a->setOnEvent(isOnEvent);
    // An ally that was already standing is in its layers, so only a newcomer is handed to the
    // world.
    if (!onField) {
        world_.somethingAdded("sorted", a->group);
        world_.somethingAdded("bottom", a->body);
    }
}

void AllyManager::removeAlly(const platform::DisplayObject* group) {
    auto it = std::find_if(allies.begin(), allies.end(), [&](auto& a) { return a->group.get() == group; });
    if (it == allies.end()) return;
    // Holds the ally through the rest of the method; erasing it from the lists could otherwise
    // destroy it before it is parked. A group that is not registered has already returned, so a
    // second removal does nothing.
    AllyPtr a = *it;
    scene.dispatchEvent("removeMiniAlly", {{"target", a->id}});
    scene.dispatchEvent("removeAllyHUD", {{"object", a->id}});
    allies.erase(it);
    a->dispose();
    if (a->group) a->group->removeSelf();
    if (a->body) a->body->removeSelf();
    // The roster is cleared of the name before parking, so park() finds no older ally of that name
    // still in use and removes it from the pool for good.
    removeJoinedAlly(a->name);
    park(a);
}

void AllyManager::resetAlly(const ResetData& data) {
    // With an empty roster the mode switch at the end is skipped as well.
    if (joined.empty()) return;
    auto [px, py] = playerPosition();
    const int level = playerLevel();
    // Walks a copy, so the loop does not depend on the roster staying unchanged during the calls
    // below.
    const auto roster = joined;
    for (auto& a : roster) {
        // Without isOnSection everyone is placed, the dead included. With true only the living are
        // placed, and with false nobody is.
        const bool place = !data.isOnSection || (*data.isOnSection && !a->isDead());
        if (!place) continue;
        if (allyOf(a->group.get())) {
            a->reset(px, py, level);
            // HP and SP are topped up by their full amounts only on a reset without isOnSection;
            // in a section the allies keep what they have.
            if (!data.isOnSection) {
                a->updateStats({{"category", "var"}, {"value", {{"hp", {{"add", a->stats->getFullHP()}}}}}});
                a->updateStats({{"category", "var"}, {"value", {{"sp", {{"add", a->stats->getFullSP()}}}}}});
            }
            scene.dispatchEvent("addMiniAlly", {{"target", a->id}});
        } else {
            // A roster member not yet on the field goes through the whole of addAlly(), with the
            // player's position and level as defaults.
            addAlly(*a);
        }
    }
    // Only the presence of isActive matters, not its value: left out, the allies go to "idle";
    // given, they go to "waiting".
    switchAllyMode({{"active", !data.isActive.has_value()}});
}

void AllyManager::reviveAlly() {
    auto [px, py] = playerPosition();
    const int level = playerLevel();
    for (auto& a : allies) {
        if (!a->dead || a->isMirage) continue;
        // Hidden while it is moved and reset, and shown again once it is back in its layer with HP
        // and SP restored.
        if (a->sprite) a->sprite->isVisible = false;
        a->reset(px, py, level);
        a->stats->gain(Creatures::Component::StatId::HP, {0, 1});
        a->stats->gain(Creatures::Component::StatId::SP, {0, 1});
        world_.somethingAdded("sorted", a->group);
        if (a->shadow) a->shadow->alpha = 1;
        if (a->sprite) a->sprite->isVisible = true;
        a->dead = false;
        a->updateHUD();
    }
}

int AllyManager::reviveDead() {
    int n = 0;
    // Walks a copy in case a revival changes the field list. The count covers allies whose
    // revive() returned true; mirages are passed over.
    const auto list = allies;
    for (auto& a : list)
        if (!a->isMirage && a->revive()) ++n;
    return n;
}

void AllyManager::killMirage() {
    for (auto& a : allies)
        if (!a->isDead()) {
            a->changeAtNextFrame("die");
            a->setState("die");
        }
}

Ally* AllyManager::addMirage(const nlohmann::json& params) {
    // A mirage passes through the roster like any companion, under one fixed name. addAlly() needs
    // that, because it accepts only allies this manager owns.
    Ally* a = joinAlly("mirage");
    addAlly(*a, AllyParams::fromJson(params));
    return a;
}

void AllyManager::setScale(double scale) {
    for (auto& a : allies) {
        a->group->xScale = a->group->yScale = scale;
        // Where movementSpeed is set it is the base, so repeated calls do not add up: 200 at a
        // scale of 0.5 gives 100 each time.
        a->maxSpeed = a->stats->movementSpeed.value_or(a->maxSpeed) * scale;
    }
}

// ---- holds and tint ---------------------------------------------------------------------------

void AllyManager::forEachHeld(const std::function<void(Creature&)>& fn) {
    // The callback may take an ally off the field, which would break a loop over the list itself.
    const auto list = allies;
    for (auto& a : list) fn(*a);
}

void AllyManager::setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier) {
    colorModifier = modifier;
    // Null clears the stored modifier and nothing else; the overlay and the allies' own modifiers
    // stay as they are.
    if (!modifier) return;
    FieldManager::setColorOverlay(modifier->rgba.r, modifier->rgba.g, modifier->rgba.b, modifier->rgba.a);
    for (auto& a : allies) a->setColorModifierOf(modifier);
}

void AllyManager::setOnSummon(bool flag) {
    isOnSummon = flag;
    for (auto& a : allies) a->setOnSummon(flag);
}

// `fight` chooses the change made at the next frame; the state is "idle" in both cases, and
// movement stops.
void AllyManager::switchOne(Ally& a, bool fight) {
    a.changeAtNextFrame(fight ? "idle" : "waiting");
    a.setState("idle");
    a.stopMove(true);
}

void AllyManager::switchAllyMode(const nlohmann::json& event) {
    platform::JsonReader r(event, "switchAllyMode");
    // A boolean "summon" takes precedence over "active" and leaves dead allies alone.
    if (event.contains("summon") && event["summon"].is_boolean()) {
        const bool fight = event["summon"].get<bool>();
        for (auto& a : allies)
            if (!a->isDead()) switchOne(*a, fight);
        return;
    }
    // A missing "active", or one that is no boolean, counts as false and sends the allies to
    // "waiting".
    const bool fight = event.contains("active") && event["active"].is_boolean() && event["active"].get<bool>();
    for (auto& a : allies) switchOne(*a, fight);
}

void AllyManager::addAllyLevel(int level) {
    for (auto& a : allies) {
        // Raised to at least 1 here for direct callers; the event listener has already clamped its
        // value to 1 to 9999.
        a->allyStats().gainLevel(std::max(1, level));
        a->updateHUD();
    }
}

nlohmann::json AllyManager::callAllyFunction(const nlohmann::json& e) {
    Ally* found = nullptr;
    if (e.contains("object") && e["object"].is_number_integer()) {
        const int id = e["object"].get<int>();
        for (auto& a : allies)
            if (a->id == id) found = a.get();
    }
    // Without a function name the call is a lookup: it returns the id if the ally is on the field,
    // else null.
    if (!(e.contains("func") && e["func"].is_string())) return found ? nlohmann::json(found->id) : nlohmann::json(nullptr);
    const std::string func = e["func"].get<std::string>();
    // The two arms differ in kind, so the result is a temporary copy whose life the const
    // reference extends to the end of the method.
    const auto& params = e.contains("params") && e["params"].is_array() ? e["params"] : nlohmann::json::array();
    // Each operation checks its own arguments. A known name with missing or mistyped arguments
    // therefore falls through to the warning, like an unknown one.
    auto call = [&](Ally& a) -> nlohmann::json {
        if (func == "revive") return a.revive();
        if (func == "drawWeapon") {
            a.drawWeapon();
            return nullptr;
        }
        if (func == "isDead") return a.isDead();
        if (func == "getState") return a.getState();
        if (func == "setState" && !params.empty() && params[0].is_string()) return a.setState(params[0].get<std::string>());
        if (func == "setHeading" && !params.empty() && params[0].is_string()) {
            a.setHeading(params[0].get<std::string>());
            return nullptr;
        }
        if (func == "setPosition" && params.size() >= 2 && params[0].is_number() && params[1].is_number()) {
            a.setPosition(params[0].get<double>(), params[1].get<double>());
            return nullptr;
        }
        platform::log().warning("AllyManager: callAllyFunction names no ally operation \"" + func + "\"");
        return nullptr;
    };
    if (found) return call(*found);
    if (e.contains("object")) return nullptr; // a group that is not registered: nobody answers
    // Without "object" the call goes to all allies on the field and their answers are dropped. The
    // copy keeps the loop valid if a call takes one off.
    const auto list = allies;
    for (auto& a : list) call(*a);
    return nullptr;
}

// ---- frame, pause, clear -------------------------------------------------------------------------

void AllyManager::enterFrame(platform::FrameEvent& event) {
    FieldManager::enterFrame(event);
    // An ally can leave the field during its own frame through removeFromField, so the loop must
    // not run over `allies` itself.
    const auto list = allies;
    for (auto& a : list) a->enterFrame(event.time);
}

void AllyManager::pause() {
    FieldManager::pause();
    for (auto& a : allies) a->pause();
    // While paused, level, function and mode events go unheard; "joinAlly" and "testAddParty" are
    // still answered.
    unlisten();
}

void AllyManager::resume() {
    FieldManager::resume();
    for (auto& a : allies) a->resume();
    listen();
}

// Parked allies that left the roster are gone for good.
void AllyManager::dropParked() {
    for (auto& [n, a] : parked_) {
        // The capture `a = a` is needed because a lambda cannot capture a structured binding
        // directly before C++20. An ally still in the roster leaves the pool but is not removed.
        const bool inUse = std::any_of(joined.begin(), joined.end(), [a = a](auto& j) { return j == a; });
        if (!inUse) a->remove();
    }
    parked_.clear();
}

void AllyManager::removeAll() {
    dropParked();
    // removeAlly() erases from `allies`, so a copy is walked. Roster members that are not on the
    // field stay joined, unless they share a name with one that was.
    const auto list = allies;
    for (auto& a : list) removeAlly(a->group.get());
    // What removeAlly parked goes too: the pool is emptied for good.
    dropParked();
    colorModifier.reset();
}

std::vector<Creature*> AllyManager::creatures() const {
    // The pointers are not owning and hold only as long as the allies stay alive in this manager's
    // lists.
    std::vector<Creature*> out;
    out.reserve(allies.size());
    creaturesInto(out);
    return out;
}

void AllyManager::creaturesInto(std::vector<Creature*>& out) const {
    // Appends without clearing, so a caller can gather several sources in one vector.
    for (auto& a : allies) out.push_back(a.get());
}

nlohmann::json AllyManager::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& a : allies) list.push_back(a->probe());
    nlohmann::json roster = nlohmann::json::array();
    for (auto& a : joined) roster.push_back(a->name);
    return {{"allies", list}, {"joined", roster}, {"isOnEvent", isOnEvent}, {"isOnSummon", isOnSummon}, {"isPaused", isPaused}};
}

// ---- scene events ------------------------------------------------------------------------------------

void AllyManager::listen() {
    // Makes a second call harmless: resume() without a pause before it would otherwise register
    // each listener twice and run every handler twice.
    if (!listeners_.empty()) return;
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        // The event name is kept beside the id because removal needs both.
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("addAllyLevel", [this](nlohmann::json& e) {
        if (e.contains("level") && e["level"].is_number()) addAllyLevel(static_cast<int>(std::clamp(e["level"].get<double>(), 1.0, 9999.0)));
    });
    // The answer is written into the event, where the sender reads it after the dispatch.
    on("callAllyFunction", [this](nlohmann::json& e) { e["result"] = callAllyFunction(e); });
    on("switchAllyMode", [this](nlohmann::json& e) { switchAllyMode(e); });
}

void AllyManager::unlisten() {
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
    // Cleared so that the next listen() sees an empty list and registers again.
    listeners_.clear();
}

} // namespace Script::Game::Fields
