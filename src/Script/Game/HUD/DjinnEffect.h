#pragma once
// The finger trail layer: a brush stroke along a moving touch, faded away when
// the touch ends. Each stroke belongs to an id, so several can draw at once.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class DjinnEffect : public platform::Group {
public:
    static constexpr double TRANSITION_TIME = 100;

    explicit DjinnEffect(HUD& root);
    std::shared_ptr<platform::Group> track;
    std::map<std::string, std::shared_ptr<platform::Group>> strokes;
    std::map<std::string, platform::TransitionHandle> trans;

    void initialize();
    void createTrailCanvas(double left, double width, double height);
    // A touch record {id, phase, x, y}; the id may be any value that tells strokes apart.
    void trail(const nlohmann::json& event);

private:
    HUD& root_;
};

} // namespace Script::Game::HUDParts
