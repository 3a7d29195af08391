#pragma once
// What the encyclopedia remembers: the characters, enemies, towns and
// finished quests met so far, in the order they were met, and which entries
// and menus the player has not looked at yet. Every new entry raises the
// book's notification through `raise`.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Script::Game::HUDParts::PauseMenus {

class BookRecord {
public:
    using ojson = nlohmann::ordered_json;
    ojson bookListChar = ojson::object(), bookListEnemy = ojson::object(), bookListTown = ojson::object(),
          bookListLog = ojson::object();
    ojson newIconTracker = ojson::object(); // menu name or entry id -> still new
    std::function<void()> raise;            // the book's notification

    void unlockChar(const std::string& name);
    void unlockEnemy(const std::string& name, bool isDungeonBoss);
    void unlockTown(const std::string& name);
    void unlockDjinn(const std::string& name);
    void unlockLog(const std::string& name, const nlohmann::json& quest);

    // The HUD save record's five keys.
    void save(ojson& savedHUD) const;
    void load(const ojson& loadedHUD);

    bool isNew(const std::string& key) const;
    nlohmann::json probe() const;

private:
    void markNew(std::initializer_list<std::string> keys);
    void notify() const {
        if (raise) raise();
    }
};

// The log lists finished quests by their place in these orders, main quests first.
extern const std::vector<std::string> MAINQUEST_ORDERS, SIDEQUEST_ORDERS;

// A character's row as the book keeps it (and a save stores it).
nlohmann::ordered_json characterEntry(const std::string& name);

} // namespace Script::Game::HUDParts::PauseMenus
