#pragma once
// A spot on a map the hero can search once, such as a chest: standing in its
// circle offers the "eye" action; searching scatters its contents around the
// hero, opens its picture and records it as opened in the save, so it stays
// empty from then on.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Physics.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game {

class Searchable;

class SearchableSensor : public Fields::FieldDisplay<platform::Circle>, public Fields::ActionSensor {
public:
    Searchable* owner = nullptr;
    std::string sensorState() const override { return "eye"; }
    std::string sensorId() const override;
    bool isActive() override;
    Fields::IndicatorPosition getPosition() const override;
    void action(Creature& player) override;
};

class Searchable {
public:
    using ojson = nlohmann::ordered_json;
    static constexpr double COLLISION_RADIUS = 50;
    static constexpr double DROP_RADIUS = 25;
    static constexpr double ACTION_OFFSET_X = 10;

    Searchable(const std::string& mapName, const ojson& data, bool isEvent);
    ~Searchable();
    Searchable(const Searchable&) = delete;
    Searchable& operator=(const Searchable&) = delete;

    std::shared_ptr<SearchableSensor> group;
    platform::BodyPtr body;
    ojson items = ojson::array();
    std::string id, adID;
    platform::DisplayPtr open, close;

    bool isActive() const;
    void action(Creature& player);
    void setColorOverlay(double r, double g, double b, double a = 1);
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    void remove();

private:
    void showPictures();
};

} // namespace Script::Game
