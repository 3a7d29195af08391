#pragma once
// An invisible talk spot of a map: an area the hero can act on like a
// townsperson though nothing stands there (a sign, a counter). Its dialog is
// the one named after the spot, or a shopkeeper's greeting, shop and farewell.
#include <memory>
#include <string>

#include "platform/Physics.h"
#include "Script/Game/FieldObject.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game::FieldObjects {

class HiddenDialog;

class HiddenDialogSpot : public Fields::FieldDisplay<platform::Rect>, public Fields::ActionSensor {
public:
    HiddenDialog* spot = nullptr;
    std::string state = "eye";
    std::string sensorState() const override { return state; }
    std::string sensorId() const override { return name; }
    bool isHiddenDialog() const override { return true; }
    bool isActive() override;
    Fields::IndicatorPosition getPosition() const override;
    void action(Creature& player) override;
};

class HiddenDialog : public FieldObject {
public:
    HiddenDialog(Fields::World& world, const std::string& type, const std::string& name, const FieldObjectConfig& config);
    ~HiddenDialog() override;

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    // The conversation: the greeting and shop of a shopkeeper, or the spot's own dialog; then the hero turns to it.
    void action(Creature& player);

    // The quest mark over the spot while its dialog starts the story's next step (the minimap's
    // story spots say when); on the ground, so it never covers the hero.
    void showStoryMark(bool on);
    std::shared_ptr<HiddenDialogSpot> spot;
    std::shared_ptr<platform::Image> storyMark;
    platform::BodyPtr body;
    double ballonX = 0, ballonY = 0; // kept from the record the spot was built from

private:
    void dropBody();
    void turnPlayer(Creature& player);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::FieldObjects
