#pragma once
// Soul avatars: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class AvatarManager : public FieldManager {
public:
    static constexpr const char* kName = "AvatarManager";
    std::vector<std::string> joined;
    void loadAvatar(const std::string&) {}
    void joinAvatar(const std::string& name) { joined.push_back(name); }
    void resetAvatar() {}
    void setVisibility(bool) {}
    void setScale(double) {}
};

} // namespace Script::Game::Fields
