#pragma once
// What the final boss and its clones wear alike: two afterimages trailing the
// figure, a smoke shadow in place of the ground shadow, and the small snakes
// of the counter-attack with its step back inside an x range.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "Script/Game/Creatures/Enemy.h"

namespace Script::Game::Creatures {
class SpriteDescriptor;
}

namespace Script::Game::Creatures::Enemies::final_boss {

class Shade {
public:
    static constexpr int HISTORY = 20;
    // The attached sheet of smoke and snakes; null (said once for `kind`) when it is missing.
    static std::shared_ptr<const SpriteDescriptor> fxSheet(const std::string& kind);

    explicit Shade(std::shared_ptr<const SpriteDescriptor> fx) : fx_(std::move(fx)) {}

    // A fresh history, the two afterimages, the smoke shadow in front of nothing and no snakes.
    void reset(Enemy& enemy);
    // Before the enemy thinks: places the afterimages from the history, then records this frame.
    void enterFrame(Enemy& enemy, double timeMs);
    // The smoke shadow follows the figure's sequence.
    void followShadow(Enemy& enemy, const platform::SpriteEvent& ev);
    // The counter-attack: a step back unless it leaves [left, right], snakes, then none.
    void counter(Enemy& enemy, const platform::SpriteEvent& ev, double left, double right);
    void setColorOverlay(double r, double g, double b, double a);
    void hidePhantoms();
    void clearSnakes();
    void pause();
    void resume();
    void remove();

    std::shared_ptr<platform::Sprite> shadow;
    std::array<std::shared_ptr<platform::Sprite>, 2> phantoms;
    std::vector<std::shared_ptr<platform::Sprite>> counterSnakes;
    nlohmann::json probe() const;

private:
    struct Record {
        bool has = false;
        double x = 0, y = 0, spriteX = 0, spriteY = 0, deltaTime = 0;
        std::string sequence;
        int frame = 1;
    };
    // Newest first: entry i of the history.
    Record& at(int i) { return history_[static_cast<size_t>((head_ + i) % HISTORY)]; }
    void placeShadow(double x);

    std::shared_ptr<const SpriteDescriptor> fx_;
    std::array<Record, HISTORY> history_;
    int head_ = 0;
    std::optional<double> lastTime_;
};

} // namespace Script::Game::Creatures::Enemies::final_boss
