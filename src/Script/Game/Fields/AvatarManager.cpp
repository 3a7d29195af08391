/*
 * Moves soul avatars between a pool of hidden ones, keyed by name, and the owned ones that have
 * joined a parent. Joining takes an avatar from the pool or builds it and records its parent, but
 * shows nothing; resetAvatar later puts it on the field through addAvatar. Removal goes the
 * opposite way and ends in the pool. The `joined` and `avatars` lists and the parent map hold
 * plain pointers to the owned avatars, so they have to change together.
 */
#include "Script/Game/Fields/AvatarManager.h"

#include <algorithm>

#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Avatars/DefaultState.h"
#include "Script/Game/Creatures/Avatars/player/SpecialState.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Fields {

using Creatures::Avatar;
using json = nlohmann::json;

AvatarManager::AvatarManager(World& world) : world_(world) {}

AvatarManager::~AvatarManager() {
    // The hero is gone already (the field drops it first): only our own avatars are left to end.
    joined.clear();
    avatars.clear();
    owned_.clear();
    parked_.clear();
}

// Taking empties the pool's place for that name, so a second take with no load or removal in
// between builds a new avatar.
std::unique_ptr<Avatar> AvatarManager::take(const std::string& name) {
    auto it = parked_.find(name);
    if (it != parked_.end() && it->second) {
        auto a = std::move(it->second);
        parked_.erase(it);
        return a;
    }
    return std::make_unique<Avatar>(name, world_);
}

void AvatarManager::loadAvatar(const std::string& name) {
    // A second load replaces the parked one: the pool holds one per name.
    parked_[name] = std::make_unique<Avatar>(name, world_);
}

// Names are unique among the joined: joining a name again only moves that avatar to the given
// parent, and neither builds one nor touches the pool.
Avatar* AvatarManager::joinAvatar(const std::string& name, Creature* parent) {
    if (!parent) parent = world_.player();
    for (Avatar* a : joined)
        if (a->name == name) {
            link(*a, parent);
            return a;
        }
    owned_.push_back(take(name));
    Avatar* a = owned_.back().get();
    joined.push_back(a);
    link(*a, parent);
    return a;
}

// Keeps both directions in step: the avatar knows its parent, and a hero also knows his avatar.
// With no player on the field yet the parent is stored as null, and resetAvatar links it later.
void AvatarManager::link(Avatar& a, Creature* parent) {
    a.selectedTarget = parent;
    parents_[&a] = parent;
    if (auto* hero = dynamic_cast<Creatures::Player*>(parent)) hero->avatar = &a;
}

void AvatarManager::addAvatar(Avatar& avatar) {
    if (std::find(avatars.begin(), avatars.end(), &avatar) == avatars.end()) avatars.push_back(&avatar);
    if (std::find(joined.begin(), joined.end(), &avatar) == joined.end()) joined.push_back(&avatar);
    // Counting first keeps the lookup from adding a null entry to the map. With no parent and no
    // player, the avatar is shown where it already stands.
    Creature* parent = parents_.count(&avatar) ? parents_[&avatar] : world_.player();
    avatar.show({parent ? parent->getX() : avatar.getX(), parent ? parent->getY() : avatar.getY(), parent});
    // The avatar takes the overlay, never a modifier (the field gives it its own tint).
    avatar.setColorOverlay(overlay[0], overlay[1], overlay[2], overlay[3]);
    avatar.setOnEvent(isOnEvent);
    world_.somethingAdded("sorted", avatar.group);
    world_.somethingAdded("bottom", avatar.body);
}

void AvatarManager::removeAvatar(const platform::DisplayObject* group) {
    auto it = std::find_if(owned_.begin(), owned_.end(), [&](auto& a) { return a->group.get() == group; });
    if (it == owned_.end()) return;
    Avatar* a = it->get();
    // The parent entry is how the hero is found, so his pointer is cleared before the entry is
    // erased below.
    if (auto* hero = dynamic_cast<Creatures::Player*>(parents_[a]); hero && hero->avatar == a) hero->avatar = nullptr;
    std::erase(avatars, a);
    std::erase(joined, a);
    parents_.erase(a);
    // Moved out before its place is erased, or the erase would destroy the avatar. It ends in the
    // pool, replacing any parked one of the same name.
    auto parked = std::move(*it);
    owned_.erase(it);
    parked->dispose();
    if (parked->group) parked->group->removeSelf();
    if (parked->body) parked->body->removeSelf();
    parked_[parked->name] = std::move(parked);
}

void AvatarManager::resetAvatar() {
    for (Avatar* a : std::vector(joined)) {
        // Joined before the hero stood on the field: he is the parent.
        if (!parents_[a]) link(*a, world_.player());
        Creature* parent = parents_[a];
        // With neither parent nor player the avatar stays joined and waits for another reset.
        if (!parent) continue;
        if (std::find(avatars.begin(), avatars.end(), a) != avatars.end()) {
            // A reset also brings back an avatar hidden by setVisibility.
            a->group->isVisible = true;
            a->reset({parent->getX(), parent->getY(), parent});
            a->selectedTarget = parent;
        } else {
            addAvatar(*a);
        }
    }
}

void AvatarManager::setVisibility(bool isVisible) {
    for (Avatar* a : avatars) a->group->isVisible = isVisible;
}

void AvatarManager::setScale(double scale) {
    for (Avatar* a : avatars) a->group->xScale = a->group->yScale = scale;
}

void AvatarManager::forEachHeld(const std::function<void(Creature&)>& fn) {
    for (Avatar* a : avatars) fn(*a);
}

void AvatarManager::enterFrame(platform::FrameEvent& event) {
    FieldManager::enterFrame(event);
    frameWalk_.assign(avatars.begin(), avatars.end());
    // An avatar removed during the walk is parked, not destroyed, and still gets its tick from the
    // copy.
    for (Avatar* a : frameWalk_) a->enterFrame(event);
}

void AvatarManager::pause() {
    FieldManager::pause();
    for (Avatar* a : avatars) a->pause();
}

void AvatarManager::resume() {
    FieldManager::resume();
    for (Avatar* a : avatars) a->resume();
}

// If several joined avatars share a parent, the one that joined first is returned.
Avatar* AvatarManager::avatarOf(const Creature* parent) const {
    for (Avatar* a : joined) {
        auto it = parents_.find(a);
        if (it != parents_.end() && it->second == parent) return a;
    }
    return nullptr;
}

Avatar* AvatarManager::onFieldAvatarOf(const Creature* parent) const {
    Avatar* a = avatarOf(parent);
    return a && std::find(avatars.begin(), avatars.end(), a) != avatars.end() ? a : nullptr;
}

json AvatarManager::probe() const {
    json list = json::array();
    for (Avatar* a : joined) {
        const bool onField = std::find(avatars.begin(), avatars.end(), a) != avatars.end();
        json j{{"id", a->id},
               {"name", a->name},
               {"onField", onField},
               {"visible", a->group->isVisible},
               {"x", a->getX()},
               {"y", a->getY()},
               {"state", a->fsm ? json(a->fsm->current()) : json()},
               {"sequence", a->getState()},
               {"target", a->selectedTarget ? json(a->selectedTarget->id) : json()},
               {"suckX", a->getSuckX()},
               {"suckY", a->getSuckY()},
               {"bob", a->bobOffset()},
               {"alpha", a->sprite ? a->sprite->alpha : 1.0}};
        // The key is present only when the avatar's states object is a SpecialState.
        if (auto* s = dynamic_cast<Creatures::Avatars::player::SpecialState*>(a->states.get()))
            j["teleportPending"] = s->teleportPending();
        list.push_back(j);
    }
    json parked = json::array();
    for (auto& [n, a] : parked_) parked.push_back(n);
    return {{"avatars", list}, {"parked", parked}};
}

} // namespace Script::Game::Fields
