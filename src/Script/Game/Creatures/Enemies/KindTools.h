#pragma once
// What several enemy kinds do alike: place an effect in field coordinates by
// the enemy's facing, call an enemy of another kind beside them, build a
// sprite of their own from a sheet, and keep timers and transitions they own.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creatures/Enemy.h"

namespace Script::Game::Creatures::Component {
class DisplayEffect;
}
namespace Script::Game::Creatures {
class SpriteDescriptor;
}

namespace Script::Game::Creatures::Enemies {

// A whole number from lo to hi, both included, from the game's one generator.
long roll(long lo, long hi);

// dx forward by the creature's facing (negated when `isHeadingLeft` is clear).
inline double forwardX(const Creature& creature, double dx) { return creature.isHeadingLeft ? dx : -dx; }

// An effect at the creature's place plus (dx forward, dy), scaled, put into the
// field layer `mode`; mirrored when the creature faces decreasing x unless told not.
std::shared_ptr<Component::DisplayEffect> fieldEffect(Creature& creature, const std::string& effect,
                                                      const std::string& sequence, double dx, double dy,
                                                      std::optional<double> relativeY = std::nullopt,
                                                      bool mirrored = true, double scale = 1,
                                                      const std::string& mode = "sorted");

// A ground effect of a heavy blow ("crack", "shard") at (x, y) in field
// coordinates, scaled and tinted, put into the field layer `mode`; a shard is
// sorted by its foot.
void groundEffect(Creature& creature, const std::string& name, double x, double y, const std::string& mode,
                  double scale, std::optional<platform::Color> tint = std::nullopt);

// An enemy of `kind` at (x, y) in the current section, facing as the caller,
// put into the field; null when the field refuses it.
Creature* callEnemy(Enemy& caller, const std::string& kind, double x, double y, int minLevel, int maxLevel,
                    bool isDungeonBoss);

// A sprite of a sheet and image of a kind's own, stand-in size when the art is missing.
std::shared_ptr<platform::Sprite> ownSprite(const SpriteDescriptor& sheet, const std::string& image);

// A sprite of the kind's own sheet at the back of the enemy's figure (the djinn
// behind a boss), made on first use and kept; scaled as the figure and playing `sequence`.
void behindFigure(Enemy& enemy, std::shared_ptr<platform::Sprite>& sprite, const SpriteDescriptor& sheet,
                  const std::string& image, const std::string& sequence);

// Both physics bodies of the enemy (shadow and hit) on or off; a removed one is left alone.
void setBodiesActive(Enemy& enemy, bool on);

// The field's colour for enemies (white when there is no field).
platform::Color enemyTint();
// A number of the kind's own stats; one missing is said once in the log and `def` taken.
double ownStat(const Enemy& enemy, const std::string& key, double def);
// Whether the enemy's sprite has every sequence of a move; a missing one is said
// once in the log, and the kind fights on without that move.
bool hasMove(const Enemy& enemy, std::initializer_list<const char*> sequences, const std::string& move);

// The background's colour overlay of the moment (white when there is no field).
platform::Color backgroundOverlay();

// Timers and transitions a kind starts itself: they die with the behaviour
// object and pause, resume and cancel with it.
class OwnClock {
public:
    platform::TimerHandle after(double ms, std::function<void()> fn);
    // Every `ms` until cancelled.
    platform::TimerHandle every(double ms, std::function<void()> fn);
    platform::TransitionHandle to(const std::shared_ptr<platform::DisplayObject>& target,
                                  platform::TransitionParams params);
    // The target's alpha to `alpha` over `ms`, in place of the fade `handle` held; `done` at its end.
    void fade(platform::TransitionHandle& handle, const std::shared_ptr<platform::DisplayObject>& target, double alpha,
              double ms, const std::string& easing = "linear", std::function<void()> done = nullptr);
    static void cancel(platform::TimerHandle& t);
    static void cancel(platform::TransitionHandle& t);
    static void pause(platform::TimerHandle& t);
    static void pause(platform::TransitionHandle& t);
    static void resume(platform::TimerHandle& t);
    static void resume(platform::TransitionHandle& t);
    std::weak_ptr<int> life() const { return life_; }

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Enemies
