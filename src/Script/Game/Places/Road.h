#pragma once
// One dot of a drawn road of the world map. It knows the two places of its
// route and is shown only while both are opened.
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/Fields/Sorter.h"
#include "platform/Display.h"

namespace Script::Game::Places {

class Road {
public:
    Road(double x, double y, std::string from, std::string to);
    std::string from, to;
    std::shared_ptr<Fields::FieldDisplay<platform::Group>> group;
    std::shared_ptr<platform::Image> dot;
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt);
    void insertTo(platform::Group& parent) { parent.insert(group); }
    void pause() {}
    void resume() {}
    void remove();
    bool isShown() const { return group && group->isVisible; }
};

} // namespace Script::Game::Places
