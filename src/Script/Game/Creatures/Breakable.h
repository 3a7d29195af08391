#pragma once
// A barrel, basket or vase: stands still, breaks when hit, fades away and
// spills its content (nothing, gold, an item or enemies). An item
// breakable's item is given while the item manager counts it unopened.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Creature.h"
#include "platform/Physics.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game::Creatures {

class Breakable : public Creature {
public:
    using ojson = nlohmann::ordered_json;
    static constexpr int COUNTER_START = 10000;
    static int counter;

    // A breakable bound to a map record {section, name, x, y, width, height, data}.
    Breakable(Fields::World& world, const std::string& mapName, const ojson& record);
    ~Breakable() override;

    std::string id;        // item breakables: "<map>-<section>-<data.id>"
    ojson breakableData;   // the record it was built for
    ojson data;            // the content
    bool broken = false;
    // Marks the map's record broken for the rest of this visit.
    std::function<void()> onBroken;

    using Creature::show;
    void show(const std::string& mapName, const ojson& record);
    bool getHit(double point, const BuffRecord* buff = nullptr, const HitConfig* config = nullptr) override;
    void die();
    void dispatchContent();
    void remove() override;
    void pause() override;
    void resume() override;

private:
    platform::TimerHandle timer_;
    platform::TransitionHandle transition_;
    platform::BodyPtr shadowBody_, hitBody_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures
