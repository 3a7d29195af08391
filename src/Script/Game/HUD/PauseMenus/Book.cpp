#include "Script/Game/HUD/PauseMenus/Book.h"

#include "Script/Scene.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
void bookNotification(bool on) { scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"book", on}}}}); }

std::string text(const nlohmann::json& e, const char* key) {
    return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : "";
}
} // namespace

Book::~Book() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
}

// An event's "name" is the event's own, so each names its entry by kind.
void Book::initialize() {
    TitlePage::initialize();
    record.raise = [] { bookNotification(true); };
    auto on = [this](const char* name, std::function<void(const nlohmann::json&)> fn) {
        listeners_.emplace_back(name, scene.addEventListener(name, [fn](nlohmann::json& e) { fn(e); }));
    };
    on("unlockChar", [this](const nlohmann::json& e) {
        if (auto n = text(e, "charName"); !n.empty()) record.unlockChar(n);
    });
    on("unlockTown", [this](const nlohmann::json& e) {
        if (auto n = text(e, "townName"); !n.empty()) record.unlockTown(n);
    });
    on("unlockDjinn", [this](const nlohmann::json& e) {
        if (auto n = text(e, "djinnName"); !n.empty()) record.unlockDjinn(n);
    });
    on("unlockEnemy", [this](const nlohmann::json& e) {
        if (auto n = text(e, "enemyName"); !n.empty())
            record.unlockEnemy(n, e.contains("isDungeonBoss") && e["isDungeonBoss"].is_boolean() && e["isDungeonBoss"].get<bool>());
    });
    on("unlockLog", [this](const nlohmann::json& e) {
        if (auto n = text(e, "questName"); !n.empty()) record.unlockLog(n, e.contains("quest") ? e["quest"] : nlohmann::json::object());
    });
}

void Book::show() {
    TitlePage::show();
    // Opening the book is seeing what is new in it.
    bookNotification(false);
}

nlohmann::json Book::probe() const {
    auto j = TitlePage::probe();
    j["record"] = record.probe();
    return j;
}

} // namespace Script::Game::HUDParts::PauseMenus
