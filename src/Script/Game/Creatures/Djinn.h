#pragma once
// A summoned djinn: one instance per djinn, kept by the roster and reused by
// every summon. It steps out beside the summoner in a smoke-and-light effect
// that hides the HUD and holds the world, plays the attack its state object
// scripts, and leaves through the end effect, which gives the world back at
// the smoke's eighth frame and frees the djinn when the effect ends.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures {

namespace Djinns {
class DefaultState;
class Stats;
}

// A summon-effect sheet: a sprite descriptor with a rotation per sequence and frame.
struct SummonSheet {
    std::shared_ptr<const SpriteDescriptor> sprite;
    std::map<std::string, std::map<int, double>> rotation;
    double getRotation(const std::string& sequence, int frame) const;
    static std::shared_ptr<const SummonSheet> load(const std::string& module);
    // A hidden sprite of the sheet (one stand-in frame a sequence without it); the sheet in `sheetOut`.
    static std::shared_ptr<platform::Sprite> makeSprite(const std::string& module, const std::string& image,
                                                        std::shared_ptr<const SummonSheet>& sheetOut);
};

// Where the roster hands the djinn's summon back to the world.
class Djinn;
class SummonHost {
public:
    virtual ~SummonHost() = default;
    virtual void setOnSummon(bool on) = 0;
    // The end effect reached the point where the world is given back.
    virtual void giveWorldBack() = 0;
    // The summon is over: queued level-up texts are shown.
    virtual void createLevelUpText() = 0;
    virtual std::optional<nlohmann::json> skillConfig(const std::string& djinn, int skill) const = 0;
    // The summon is over: the instance is free again.
    virtual void release(Djinn& djinn) = 0;
};

class Djinn : public Creature {
public:
    static constexpr double FADE_TIME = 250;
    static constexpr double SHADOW_TIME = 500;
    static constexpr int WORLD_BACK_FRAME = 8;
    static constexpr const char* SMOKE_SHEET = "Image.Djinn.summon-effect.smoke";
    static constexpr const char* EFFECT_SHEET = "Image.Djinn.summon-effect.effect";
    static constexpr const char* LIGHT_SHEET = "Image.Djinn.summon-effect.light";

    struct Assets {
        std::string shadow, sprite, sheet, stats;
    };
    static Assets getData(const std::string& name);

    Djinn(const std::string& name, Fields::World& world, SummonHost& host);
    ~Djinn() override;

    struct SummonAt {
        double x = 0, y = 0;
        bool isHeadingLeft = true;
    };
    // Starts a summon at the summoner.
    using Creature::show;
    void show(const SummonAt& config);
    // "start" or "end": the summon effect; "end" is how an attack finishes.
    void showEffect(const std::string& state);
    void pause() override { pause(false); }
    void pause(bool isDisposed);
    void resume() override;
    void dispose() override;
    void spriteEvent(const platform::SpriteEvent& event) override;
    void enterFrame(double timeMs) override;
    void continuousEnterFrame(double timeMs);
    bool hasContinuousEffect() const;
    void clearAdditionalMemory();
    void preloadAdditionalMemory();
    std::optional<BuffRecord> inflictBuff() override;
    // Summoned and not yet given back to the pool.
    bool isOut() const { return out_; }
    double facing() const { return isHeadingLeft ? 1 : -1; }
    nlohmann::json probe() const;

    Djinns::Stats* djinnStats = nullptr;
    std::unique_ptr<Djinns::DefaultState> states;
    SummonHost& host;
    struct SummonEffects {
        std::shared_ptr<platform::Sprite> smoke, effect, light;
        std::shared_ptr<const SummonSheet> smokeSheet, effectSheet, lightSheet;
        std::map<platform::Sprite*, bool> paused;
    } summonEffects;
    platform::TransitionHandle shadowTrans, fadeTrans;
    // A state may replace what every hit of this djinn carries.
    std::function<std::optional<BuffRecord>()> buffOverride;
    std::string afterAttack = "attack-loop";
    // The phase of the summon: "start", "attack", "end" or "" when free.
    std::string phase;
    bool worldGivenBack = false;

private:
    void effectSpriteEvent(const platform::SpriteEvent& event);
    void beforeSummon();
    void afterSummon();
    void worldBack();
    void fade(platform::TransitionHandle& handle, const platform::DisplayPtr& target, double alpha, double ms,
              std::function<void()> done = nullptr);
    bool out_ = false;
    platform::TimerHandle leaveTimer_;
};

} // namespace Script::Game::Creatures
