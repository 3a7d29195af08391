#pragma once
// The small bar over an enemy's or a summon gate's head: frame, fill, name
// and level, shown on every hit and faded out a second after the last one.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Creatures::Component {

class HPBar {
public:
    static constexpr const char* GLYPHS = "Image.HUD.enemy-bar.enemy-name";
    static constexpr const char* GLYPH_IMAGE = "Image/HUD/enemy-bar/enemy-name.png";
    static constexpr double FADE_IN_MS = 250, SHOWN_MS = 1000, FADE_OUT_MS = 500;

    HPBar(Creature& creature, double width, double height, bool isDungeonBoss);
    ~HPBar();

    void update(Creature& creature);
    void update(double hp, double fullhp, int level);
    void show();
    void hide();
    // A boss's bar stays shown while it can be fought, until hide().
    void pin();
    // A boss that no blow can hurt yet says so under its bar, its fill dimmed.
    void setGuarded(bool guarded);
    bool pinned() const { return pinned_; }
    // The share of the bar the fill covers, 0 to 1.
    double fill() const { return bar && bar->isVisible && fillMiddle_ && w_ > 0 ? fillMiddle_->xScale / w_ : 0; }
    bool guarded() const { return guard_ && guard_->isVisible; }
    void changeNameInfo(const std::string& newName);
    void remove();
    void pause();
    void resume();

    std::shared_ptr<platform::Group> group, box, bar, name, level;
    platform::TransitionHandle trans;
    platform::TimerHandle fadeTimer;

    // What a glyph row spells (tests and the probe).
    static std::string spelled(const platform::Group& row);

private:
    void buildRow(platform::Group& row, const std::string& text);
    void addGlyph(platform::Group& row, char c);
    void placeRows();
    void cancelFades();
    void fadeTo(double alpha, double ms, const char* easing);
    std::shared_ptr<platform::Image> piece(platform::Group& parent, const std::string& file, double x, double xScale);
    Fields::World& world_; // the creature's: names of enemies, the summon tutorial
    double w_, h_;
    bool isDungeonBoss_;
    std::string category_;
    std::shared_ptr<platform::Image> fillLeft_, fillMiddle_, fillRight_;
    std::shared_ptr<platform::Text> levelTexts_[5];
    bool glyphs_ = true;
    std::string levelShown_; // the digits the level row spells, once known (only update changes them)
    bool pinned_ = false;
    std::shared_ptr<platform::Text> guard_;
};

} // namespace Script::Game::Creatures::Component
