#pragma once
// How the hero looks and walks: the sprite set of each kind of map, the
// sprite heading, stick movement, footprints and footsteps, and the report
// of the end of the death animation.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class SpriteHandler {
public:
    static constexpr const char* HEADINGS[] = {"up", "upleft", "left", "downleft", "down"};
    static bool isHeading(const std::string& h);

    // The sprite heading; set first when one is given (unknown names are ignored).
    const std::string& heading(const std::string& h = "");
    // Puts on the sprite set of a map kind: "Battle", "City", "Event", "Event-NewRabab".
    void change(Player& player, const std::string& type);
    // Reads the set's sheets of moves ahead of their first draw (not its scene poses).
    void prepareMoves() const;
    // A sequence of the set's sheets of scene poses (the dagger shown, the prayer, a look about).
    bool isScenePose(const std::string& sequence) const;
    void sprite(Player& player, const platform::SpriteEvent& event);
    bool isEnableToMove(Player& player) const;
    double getMovementSpeed(Player& player, bool run) const;
    // Stick movement: "movePlayer" with deltaX, deltaY, run and heading.
    void move(Player& player, const nlohmann::json& event);
    void setScale(Player& player, double scale);
    // Leaving and entering a land-type (water) zone.
    void setTrailOn(Player& player);
    void setTrailOff(Player& player);
    void pause() {}
    void resume() {}

    std::string heads = "left";
    std::string trail = "sandtrail";
    int counter = 0; // minus the number of water zones the hero stands in

private:
    std::set<std::string> scenePoses;
    std::vector<std::string> moveSheets; // the set's pictures past its first, poses left out
};

} // namespace Script::Game::Creatures::Players
