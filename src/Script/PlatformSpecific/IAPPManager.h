#pragma once
// The ruby wallet. Least form: the balance and the premium grant flag kept in
// the app-wide save, the ruby-find record, and the settlement of spending.
#include <memory>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class IAPPManager : public std::enable_shared_from_this<IAPPManager> {
public:
    long ruby = 0;
    bool premiumGiveAway = false;
    nlohmann::ordered_json rubyIDs = nlohmann::ordered_json::object(); // ruby-find name -> taken

    // Registers in the scene; the balance starts at the build's `ruby`.
    void init();
    // Settles the pending spending (scene.usedRuby) and writes the app-wide save.
    void checkActualRuby();
    void saveIndependent(nlohmann::ordered_json& record) const;
    // A missing key or a missing `ruby` gives 0 rubies.
    void loadIndependent(const nlohmann::ordered_json& record);
};

} // namespace Script::PlatformSpecific
