#pragma once
// Short one-sprite effects (sparks, slashes, heals, dust ...) made from effect
// atlases and parked in a pool per effect name, so the frequent ones are
// loaded once per map and reused. A holder shows one and gives it back.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::Component {

// The group of a pooled object, as the field layers and the depth sorter see it.
class PooledGroup : public platform::Group {
public:
    explicit PooledGroup(std::string t) : type(std::move(t)) {}
    std::string type;
    std::optional<double> relativeY;
    bool willRemoved = false;
};

// An effect atlas: a sprite descriptor with release delays per sequence.
struct EffectAtlas {
    std::shared_ptr<const SpriteDescriptor> sprite;
    std::map<std::string, double> delay;
    bool notFlipped = false;
    bool standIn = true; // no descriptor: one stand-in frame
    std::optional<double> getDelay(const std::string& sequence) const;
    static std::shared_ptr<const EffectAtlas> load(const std::string& effectName);
};

struct EffectConfig {
    double x = 0, y = 0;
    std::optional<double> relativeY;
    double alpha = 1;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    std::function<void(const platform::SpriteEvent&)> listener;
    std::optional<std::string> sequence;
    int frame = 1;
    platform::BlendMode blendMode = platform::BlendMode::Normal;
    std::optional<double> delay;
    bool check = false;
    std::function<void()> sentinel;
    std::optional<int> index; // where a creature inserts it into its animated group (1-based)
};

class DisplayEffect : public std::enable_shared_from_this<DisplayEffect> {
public:
    // How the effect asks its holder to take it back ("removeEffect" of the holder).
    using Release = std::function<void(DisplayEffect&)>;

    explicit DisplayEffect(const std::string& name);
    ~DisplayEffect();

    // An effect ready to show: the oldest parked one, or a new one.
    static std::shared_ptr<DisplayEffect> get(const std::string& name);
    // Destroys every effect of every pool; effects still in use are released too.
    static void removeAll();
    static size_t parkedCount(const std::string& name);
    static bool hasPool(const std::string& name);

    // `owner`, when given, is the holder's life: nothing is released to a holder that is gone.
    void show(Release release, const EffectConfig& config = {}, std::weak_ptr<void> owner = {});
    void dispose();
    void remove();
    void setState(const std::string& sequence);
    void setColorOverlay(double r, double g, double b, double a = 1);
    void pause();
    void resume();
    std::string getType() const { return "effect"; }
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    bool isParked() const { return parked_; }
    bool isRemoved() const { return removed_; }

    std::string name;
    std::shared_ptr<const EffectAtlas> sheet;
    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<PooledGroup> group;
    platform::TimerHandle timer;
    std::function<void(const platform::SpriteEvent&)> listener;

private:
    void releaseNow();
    void cancelTimer();
    Release release_;
    std::weak_ptr<void> owner_;
    bool hasOwner_ = false;
    bool parked_ = false;
    bool removed_ = false;
    bool releaseAtEnd_ = false; // released when its pass has ended
    std::function<void()> delaySentinel_; // called when the atlas's delay has run out
    // The sprite's events reach the effect through this, set once for the effect's
    // life: a parked effect's sprite stays paused, and what it would pass on is cleared.
    struct SpriteRelay {
        std::weak_ptr<DisplayEffect> self;
        void operator()(const platform::SpriteEvent& ev) const;
    };
};

} // namespace Script::Game::Creatures::Component
