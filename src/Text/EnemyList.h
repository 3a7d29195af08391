#pragma once
// The table of enemy kinds "Text.EnemyList": one row per kind the game
// spawns (and per summon-gate kind), with its size rule, loot and the names
// and encyclopedia texts of the current language, filled once at the load.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Text {

struct EnemyRow {
    std::string name;
    bool resizeable = false;
    bool isBoss = false;
    // Item id to percent, in the order the table lists them.
    std::vector<std::pair<std::string, double>> droppedItem;
    std::optional<std::vector<std::pair<std::string, double>>> stealableItem;
    // Goods a quest asks for, in the same form: rolled after the loot, and only while an
    // active quest asks for them, so a fight where none is wanted draws nothing more.
    std::vector<std::pair<std::string, double>> questGoods;
    std::string displayName;
    std::optional<std::string> bossName, bookDetails, bossBookDetails;
};

class EnemyList {
public:
    static EnemyList& instance();
    // Null for a kind the table lacks (logged once per kind).
    const EnemyRow* row(const std::string& kind);
    bool has(const std::string& kind);
    std::vector<std::string> kinds();
    void reload();

private:
    void load();
    bool loaded_ = false;
    std::map<std::string, EnemyRow> rows_;
};

} // namespace Text
