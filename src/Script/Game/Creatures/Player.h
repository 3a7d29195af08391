#pragma once
// The hero: the least form the field needs until the player's own modules
// exist. A display group of type "player" drawn as the player's stand-in,
// placed, shown, hidden and stepped by the field.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Runtime.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game::Creatures {

class PlayerGroup : public Fields::FieldDisplay<platform::Group> {};

class Player {
public:
    static constexpr const char* kName = "Player";
    Player();

    std::shared_ptr<PlayerGroup> group;
    std::shared_ptr<platform::Image> sprite;
    std::string state = "stand";
    bool isOnDungeon = false;
    bool isPaused = true;
    long frameSteps = 0;

    void insertTo(platform::Group& layer) { layer.insert(group); }
    void show(double x, double y);
    void teleport(const std::string& portal, const std::string& id, double x, double y);
    void onClearMap();
    void newGame() {}
    void restartStats() {}
    void clearTakenItemText() {}
    void setState(const std::string& s) { state = s; }
    void setScale(double s);
    void enterFrame(platform::FrameEvent&) { ++frameSteps; }
    void pause() { isPaused = true; }
    void resume() { isPaused = false; }
    double getX() const { return group->x; }
    double getY() const { return group->y; }
    double spriteHeight() const { return sprite ? sprite->height() : 0; }
};

} // namespace Script::Game::Creatures
