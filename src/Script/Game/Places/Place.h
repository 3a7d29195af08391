#pragma once
// A place icon of the world map: its shadow, picture, selection outline, name
// plate, rank stamp and, for four towns, a small endless animation. A tap
// sends the marker there or opens the place panel; a drag pans the map.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/Sorter.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game::Fields {
class PlaceManager;
}

namespace Script::Game::Places {

// One record of the world map table's `place` list, as read.
struct PlaceRecord {
    std::string name, icon, type;
    double x = 0, y = 0, width = 64, height = 52;
    std::vector<std::string> eventTrigger; // tried in turn; a single one is a list of one
};

class Place {
public:
    static constexpr const char* FOLDER = "Image/Places/Icons/";

    Place(Fields::PlaceManager& manager, const PlaceRecord& data);
    ~Place();

    std::string name, type;
    std::vector<std::string> eventTrigger;
    std::shared_ptr<Fields::FieldDisplay<platform::Group>> group;
    std::shared_ptr<platform::Image> shadow, icon, outline, panel, stamp;
    std::shared_ptr<platform::Text> label;
    std::shared_ptr<platform::Image> anim; // the town's extra animation, if any
    std::shared_ptr<platform::Image> taskMark; // over the icon while an open task names the place
    std::optional<int> rank;

    void showOutline(bool isShow);
    void showTaskMark(bool isShow);
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt);
    void insertTo(platform::Group& parent);
    void pause();
    void resume();
    void remove();
    bool touch(platform::TouchEvent& e);
    bool isShown() const { return group && group->isVisible; }
    bool isListening() const { return listening_; }
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    nlohmann::json probe() const;

private:
    void buildAnimation(const PlaceRecord& data);
    void cycle(size_t step);
    Fields::PlaceManager& manager_;
    platform::OwnedClock clock_;
    struct Step {
        std::string name;
        platform::PropertyTargets to;
        double time;
    };
    std::vector<Step> steps_;
    std::map<std::string, double> startPose_;
    std::string runningStep_;
    bool listening_ = true, isDrag_ = false, removed_ = false;
    std::optional<int> touchId_;
};

} // namespace Script::Game::Places
