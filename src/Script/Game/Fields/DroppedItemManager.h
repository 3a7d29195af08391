#pragma once
// Loot on the ground: rolls what a dying enemy or a steal leaves, shows
// drops from chests, breakables and search spots, and keeps every drop lying
// on the field until it is picked up or expires. Answers "requestItem",
// "releaseItem" and "dropChestItems" inside the sender's dispatch.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game { class DroppedItem; }

namespace Script::Game::Fields {

class DroppedItemManager : public FieldManager {
public:
    using json = nlohmann::json;
    static constexpr const char* kName = "DroppedItemManager";
    static constexpr int GOLD_DROP_LIMIT = 6;

    DroppedItemManager();
    ~DroppedItemManager() override;
    void listen();
    void unlisten();

    struct Request {
        std::string object;
        double x = 0, y = 0;
        int level = 1;
        bool isSteal = false;
        std::vector<std::string> stolenItems;
        double goldMultiplier = 1, chanceMultiplier = 1;
        bool goldOnly = false;
    };
    // {gold, drop}: the amount dropped and the item ids dropped.
    json requestItem(const Request& request);
    void dropChestItems(const json& items, double x, double y, double radius);
    // A drop shown at a point; it joins the drops lying on the field.
    DroppedItem* drop(const std::string& name, double quantity, double x, double y, double radius);
    bool releaseItem(const DroppedItem* drop);

    long randomGold(int level, double chanceMultiplier, double goldMultiplier, bool goldOnly) const;
    std::vector<std::string> randomEnemyDropItem(const std::string& name, bool isSteal,
                                                 const std::vector<std::string>& stolenItems, double chanceMultiplier) const;

    void remove();
    void removeAll() override;
    void pause() override;
    void resume() override;
    void setOnEvent(bool flag);
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;
    nlohmann::ordered_json probe() const;

    std::vector<DroppedItem*> usedItems() const;

private:
    std::vector<std::unique_ptr<DroppedItem>> used_;
    std::map<std::string, std::deque<std::unique_ptr<DroppedItem>>> pools_;
    std::vector<std::pair<std::string, int>> listeners_;
    bool onEvent_ = false;
};

} // namespace Script::Game::Fields
