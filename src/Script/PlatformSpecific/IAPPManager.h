#pragma once
// The ruby wallet. Least form: the balance and the premium grant flag kept in
// the app-wide save, the ruby-find record, and the settlement of spending.
#include <memory>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class IAPPManager : public std::enable_shared_from_this<IAPPManager> {
public:
    // A balance read from a save is at most this; more is a broken file.
    static constexpr long MAX_RUBY = 999'999'999;
    // Half rubies are kept: an ally's revive costs 3.5.
    double ruby = 0;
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
