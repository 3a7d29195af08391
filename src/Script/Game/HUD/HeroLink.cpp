#include "Script/Game/HUD/HeroLink.h"

#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

std::optional<SlotEntry> SlotEntry::fromJson(const nlohmann::json& j, std::string& problem) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        problem = "a quick-slot entry without a name";
        return std::nullopt;
    }
    SlotEntry e;
    e.name = j["name"].get<std::string>();
    auto num = [&](const char* k, double& out) {
        if (!j.contains(k)) return;
        if (j[k].is_number() && std::isfinite(j[k].get<double>())) out = j[k].get<double>();
        else problem = std::string("quick-slot entry ") + e.name + ": \"" + k + "\" is not a number";
    };
    auto flag = [&](const char* k, bool& out) {
        if (!j.contains(k)) return;
        if (j[k].is_boolean()) out = j[k].get<bool>();
        else problem = std::string("quick-slot entry ") + e.name + ": \"" + k + "\" is not true or false";
    };
    num("num", e.num);
    num("time", e.time);
    flag("isSkill", e.isSkill);
    flag("deleted", e.deleted);
    flag("isNew", e.isNew);
    double q = 0;
    num("quickSlot", q);
    e.quickSlot = q >= 1 && q <= 8 ? static_cast<int>(q) : 0;
    return e;
}

nlohmann::ordered_json SlotEntry::toJson() const {
    nlohmann::ordered_json j{{"name", name}, {"num", num}};
    if (isSkill) j["isSkill"] = true;
    else {
        j["time"] = time;
        j["deleted"] = deleted;
        j["isNew"] = isNew;
    }
    if (quickSlot) j["quickSlot"] = quickSlot;
    return j;
}

namespace {
Creatures::Player* fieldHero() { return scene.Field ? scene.Field->Player.get() : nullptr; }
} // namespace

void HeroLink::suckOrbs(bool on) {
    if (auto* p = fieldHero()) p->suckOrbs(on);
}
void HeroLink::standAndRestartIdle() {
    if (auto* p = fieldHero()) p->setState("stand"); // standing starts the idle wait again
}
void HeroLink::getItem() {
    if (auto* p = fieldHero()) p->getItem();
}
void HeroLink::checkNextItem(int) {
    if (auto* p = fieldHero()) p->checkNextItem();
}

double HeroLink::soul() const {
    auto* p = fieldHero();
    return p ? p->playerStats->soul : 0;
}

namespace {
// The roster of the new-game state's mode: owned djinn in the order given,
// the first six of them in the active slots.
std::vector<std::pair<std::string, std::string>> rosterOfMode() {
    std::vector<std::pair<std::string, std::string>> out;
    const auto& djinns = Text::NewGameState::get().value("djinns", nlohmann::ordered_json::object());
    auto mode = Text::NewGameState::text("gameMode", "menu");
    if (!djinns.is_object() || !djinns.contains(mode) || !djinns[mode].is_object()) return out;
    for (auto& [name, state] : djinns[mode].items())
        out.emplace_back(name, state.is_string() ? state.get<std::string>() : "");
    return out;
}
} // namespace

std::vector<std::string> HeroLink::activeDjinns() const {
    std::vector<std::string> slots;
    for (auto& [name, state] : rosterOfMode())
        if (state == "available" && slots.size() < 6) slots.push_back(name);
    slots.resize(6);
    return slots;
}

bool HeroLink::isDjinnActive(const std::string& name) const {
    for (auto& s : activeDjinns())
        if (s == name) return true;
    return false;
}

bool HeroLink::isDjinnAvailable(const std::string& name) const {
    for (auto& [n, state] : rosterOfMode())
        if (n == name) return state == "available";
    return false;
}

// No djinn table yet: every djinn costs what the first one does.
double HeroLink::summonCost(const std::string&) const { return 40; }

std::string HeroLink::djinnDisplayName(const std::string& name) const {
    std::string s = name;
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// No item manager yet: an item is used by taking one from its entry.
bool HeroLink::useItem(SlotEntry& entry) {
    if (entry.num < 1) return false;
    entry.num -= 1;
    if (entry.num < 1) entry.deleted = true;
    scene.log("ItemManager:useItem", entry.name);
    return true;
}

void HeroLink::useSkill(const SlotEntry& entry) { scene.log("ItemManager:useSkill", entry.name); }

void HeroLink::playSound(const std::string& name) {
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->playSound(name);
}

std::string HeroLink::period() const { return scene.Field ? scene.Field->lastPeriod : "noon"; }

void HeroLink::changePeriod(const std::string& period, bool immediate, double timeMs) {
    if (scene.Field) scene.Field->changePeriod(period, immediate, timeMs);
}

} // namespace Script::Game::HUDParts
