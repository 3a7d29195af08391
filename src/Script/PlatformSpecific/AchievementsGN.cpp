/*
 * Turns the scene's achievement events into unlock requests for the store's game network. The two
 * events registered through init() lead to offer(), which looks a name up in the record under
 * `scene.Field` and hands a positive percentage to unlockAchievement(). That method applies the
 * last gates (login, store rule, on switch) and appends the request to `sent`. init() sets
 * `loggedIntoGN` to false, so no request gets through until onLogin() reports true.
 */
#include "Script/PlatformSpecific/AchievementsGN.h"

#include "Script/Game/Field.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "Setting/SettingModule.h"
#include "platform/Log.h"

namespace Script::PlatformSpecific {

namespace {
Game::Fields::AchievementsProgress* record() {
    return scene.Field && scene.Field->AchievementsProgress ? scene.Field->AchievementsProgress.get() : nullptr;
}
} // namespace

// A repeated call reads the switch and the store again and drops the login state, but keeps the
// counts in `offers` and the list in `sent`.
void AchievementsGN::init() {
    platform::log().info("AchievementsGN:init");
    const auto& settings = Setting::settingModule("Setting.AchievementSetting");
    // Needs the JSON boolean true: a missing key, a 1 or a string leaves it off.
    isOn = settings.contains("IS_ON") && settings["IS_ON"] == true;
    store = Setting::NetworkSetting::text("targetAppStore");
    loggedIntoGN = false;
    if (isOn && (store == "apple" || store == "google"))
        // This build carries no client of either network: the login fails at once.
        platform::log().info(std::string(store == "apple" ? "Game Center" : "Google Play Games") +
                             ": no game network on this device; achievements stay on the slot");
    addListeners();
}

void AchievementsGN::addListeners() {
    // The first registration's id guards both listeners; without it a second init() would have
    // each event handled and counted twice.
    if (one_) return;
    one_ = scene.addEventListener("tryToUnlockAchievement", [this](nlohmann::json& e) { e["result"] = tryToUnlockAchievement(e); });
    all_ = scene.addEventListener("tryToUnlockAllAchievements", [this](nlohmann::json& e) { e["result"] = tryToUnlockAllAchievements(); });
}

void AchievementsGN::onLogin(bool connected) {
    loggedIntoGN = connected;
    platform::log().info(connected ? "Game network: Success Login" : "Game network: Failed to Login");
}

// True means that a record and a login were there, not that a request was made, since offer()'s
// answer is ignored. These offers do not raise the counts in `offers`.
bool AchievementsGN::tryToUnlockAllAchievements() {
    auto* progress = record();
    if (!progress || !loggedIntoGN) return false;
    for (auto& [name, entry] : progress->data.items()) offer(name);
    return true;
}

bool AchievementsGN::tryToUnlockAchievement(const nlohmann::json& event) {
    // Read where it stands: every listed kill offers one.
    static const std::string noName;
    // Expects {"params": {"achievementName": "x"}}. A wrong type or missing key at either level
    // leaves the pointer null, and the call goes on with `noName` instead of throwing.
    const nlohmann::json* params = event.is_object() ? &event : nullptr;
    if (params) {
        const auto p = params->find("params");
        params = p != params->end() && p->is_object() ? &*p : nullptr;
    }
    const nlohmann::json* named = nullptr;
    if (params)
        if (const auto n = params->find("achievementName"); n != params->end() && n->is_string()) named = &*n;
    const std::string& name = named ? named->get_ref<const std::string&>() : noName;
    // Counted before the record and login are looked at, so refused offers show up in the probe
    // too.
    ++offers[name];
    return offer(name);
}

bool AchievementsGN::offer(const std::string& name) {
    auto* progress = record();
    if (!progress) {
        scene.log("tryToUnlockAchievement", name, "scene.Field.AchievementsProgress == nil");
        return false;
    }
    // False is kept for a missing record; an unknown name or one still at 0 percent gives true
    // without a request.
    if (!progress->data.contains(name)) return true;
    const auto& entry = progress->data[name];
    const double pct = entry.value("percentComplete", 0.0);
    if (pct > 0) unlockAchievement(name, entry.value("achievementID", std::string()), pct);
    return true;
}

bool AchievementsGN::unlockAchievement(const std::string& name, const std::string& id, double percentComplete) {
    if (!loggedIntoGN) return false;
    // With "google" a partial value stops here: 40 sends nothing, 100 goes on. With "apple" 40
    // goes out as it is, in the `percentComplete` field added below.
    if (store == "google" && percentComplete < 100) return false;
    if (!isOn) {
        scene.log("unlockAchievement AchievementSetting.IS_ON", isOn ? "true" : "false");
        return false;
    }
    scene.log(name, id, std::to_string(percentComplete));
    nlohmann::json request = {{"identifier", id}};
    if (store == "apple") {
        request["percentComplete"] = percentComplete;
        request["showsCompletionBanner"] = true;
    }
    sent.push_back(request);
    return true;
}

nlohmann::json AchievementsGN::probe() const {
    return {{"loggedIntoGN", loggedIntoGN}, {"isOn", isOn}, {"offers", offers}, {"sent", sent.size()}};
}

} // namespace Script::PlatformSpecific
