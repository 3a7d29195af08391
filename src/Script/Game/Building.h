#pragma once
// One large still picture of a map (house, wall, roof) from a building record.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game {

class BuildingImage : public Fields::FieldDisplay<platform::Image> {
public:
    std::optional<double> movementSpeed;
    double startX = 0, startY = 0;
};

class Building : public Fields::Fadable {
public:
    static constexpr double FADE_ALPHA = 0.3;
    // Builds the picture; `parent` is where it waits until it is put into its layer.
    Building(const Fields::PictureRecord& record, platform::Group* parent);
    ~Building() override;

    std::shared_ptr<BuildingImage> img;
    std::string name, order, tag;
    bool noOverlay = false;

    std::string getType() const { return "building"; }
    void fadeOut() override { fade_.fadeOut(img); }
    void fadeIn() override { fade_.fadeIn(img); }
    int fadeCounter() const { return fade_.counter(); }
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt);
    void remove();

    // The box of a record: scale s, size w x h (swapped at 90 and 270 degrees).
    static void box(const Fields::PictureRecord& record, double& s, double& w, double& h);

private:
    Fields::CountedFade fade_{FADE_ALPHA};
};

} // namespace Script::Game
