#include "Setting/SettingModule.h"

#include <map>
#include <memory>

#include "platform/DataModules.h"

namespace Setting {

const nlohmann::ordered_json& settingModule(const std::string& dottedName) {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    // Held here as well, so a reference stays good if the loader's cache is cleared.
    static std::map<std::string, std::shared_ptr<const nlohmann::ordered_json>> held;
    auto m = platform::data().get(dottedName);
    if (!m || !m->is_object()) return empty;
    auto& slot = held[dottedName];
    if (slot != m) slot = m;
    return *slot;
}

} // namespace Setting
