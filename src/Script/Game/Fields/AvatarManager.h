#pragma once
// The soul avatars: one parked (built, hidden) per name until it joins its
// parent; the joined ones are shown beside their parent on every map load
// and section change, ticked, held, tinted and scaled with the field.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/CreatureManager.h"

namespace Script::Game {
class Creature;
}
namespace Script::Game::Creatures {
class Avatar;
}

namespace Script::Game::Fields {

class World;

class AvatarManager : public CreatureManager {
public:
    static constexpr const char* kName = "AvatarManager";
    explicit AvatarManager(World& world);
    ~AvatarManager() override;

    // Builds one of that name and parks it.
    void loadAvatar(const std::string& name);
    // The joined avatar of that name, else the parked one (or a new one), joined to `parent`
    // (the field's player when none is given).
    Creatures::Avatar* joinAvatar(const std::string& name, Creature* parent = nullptr);
    void addAvatar(Creatures::Avatar& avatar);
    void removeAvatar(const platform::DisplayObject* group);
    void resetAvatar();
    void setVisibility(bool isVisible);
    void setScale(double scale);
    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    void removeAll() override {}
    // The avatar joined to `parent` (the hero's), if any.
    Creatures::Avatar* avatarOf(const Creature* parent) const;
    // That avatar only while it is on the field (joined avatars wait for the next reset).
    Creatures::Avatar* onFieldAvatarOf(const Creature* parent) const;
    nlohmann::json probe() const;

    // Joined, in the order they joined; `avatars` are those on the field.
    std::vector<Creatures::Avatar*> joined, avatars;

protected:
    void forEachHeld(const std::function<void(Creature&)>& fn) override;

private:
    std::vector<Creatures::Avatar*> frameWalk_; // the frame walks a copy (an avatar may leave); its room is kept
    std::unique_ptr<Creatures::Avatar> take(const std::string& name);
    void link(Creatures::Avatar& avatar, Creature* parent);
    World& world_;
    std::map<std::string, std::unique_ptr<Creatures::Avatar>> parked_;
    std::vector<std::unique_ptr<Creatures::Avatar>> owned_;
    std::map<Creatures::Avatar*, Creature*> parents_;
};

} // namespace Script::Game::Fields
