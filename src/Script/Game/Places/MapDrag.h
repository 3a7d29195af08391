#pragma once
// The world-map drag: a drag on the background or on a place icon pans the
// camera inside the box of the opened places and stops it following the
// marker; lifting the finger then shows the back-to-player button.
#include <functional>
#include <memory>
#include <utility>

#include "platform/Display.h"

namespace Script::Game::Fields {
class PlaceManager;
}

namespace Script::Game::Places {

class MapDrag {
public:
    explicit MapDrag(Fields::PlaceManager& manager) : manager_(manager) {}
    // The transparent panel over the whole map that takes drags on the background.
    std::shared_ptr<platform::Rect> mapPanel;
    double nearX = 999999, nearY = 999999, farX = 0, farY = 0;
    double posCameraX = 0, posCameraY = 0, nowX = 0, nowY = 0;
    bool exists() const { return static_cast<bool>(mapPanel); }
    void build(platform::Group& layer, double w, double h);
    void calculate();
    void began(const platform::TouchEvent& e);
    void moved(const platform::TouchEvent& e);
    void ended(const platform::TouchEvent& e);
    void remove();

private:
    bool touch(platform::TouchEvent& e);
    std::pair<double, double> viewPosition() const;
    Fields::PlaceManager& manager_;
    bool retakeAtFirstMove_ = false;
    double w_ = 0, h_ = 0;
};

} // namespace Script::Game::Places
