#pragma once
// Weather-like decor switched on per section: cloud shadows drifting right to
// left and fog laid once over a section (Cloud), the hero's sand or water
// footprints (SandTrail) and gusts of sand sweeping across (SandWind).
#include <memory>
#include <set>
#include <string>

#include "Script/Game/FieldObject.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/OwnedClock.h"
#include "platform/Random.h"

namespace Script::Game::Fields {
class FieldObjectManager;
}

namespace Script::Game::FieldObjects {

using WeatherGroup = Fields::FieldDisplay<platform::Group>;

// The field box a cloud or gust crosses: the current section's.
struct SectionBox {
    double x = 0, y = 0, width = 0, height = 0;
};

class CloudClass;

class Cloud : public FieldObject {
public:
    Cloud(CloudClass& cls, const std::string& type, const std::string& name, const FieldObjectConfig& config);
    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override { clock_.pause(); }
    void resume() override { clock_.resume(); }
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    nlohmann::json probeState() const override { return {{"kind", kind}, {"targetX", targetX}}; }
    void setPosition(double x, double y);

    std::string kind; // "cloud" or "fog"
    std::shared_ptr<WeatherGroup> groupOf;
    std::shared_ptr<platform::Image> img;
    double targetX = 0, time = 0;

private:
    CloudClass& cls_;
    platform::OwnedClock clock_;
};

class CloudClass : public FieldObjectClass {
public:
    enum Status { INACTIVE = 0, ACTIVE = 1, DISPATCH = 2 };
    static constexpr long CLOUD_RATE = 40, DELAY_MIN = 5000, DELAY_MAX = 10000;
    // A cloud fades in and drifts for at most DRIFT_MAX, then fades out.
    static constexpr long DRIFT_MIN = 30000, DRIFT_MAX = 40000, FADE = 999;
    // One cloud at most every DELAY_MIN: the most of one picture drifting at once.
    static constexpr size_t MOST_AT_ONCE = (DRIFT_MAX + 2 * FADE) / DELAY_MIN + 1;
    CloudClass(Fields::World& world, Fields::FieldObjectManager& manager) : FieldObjectClass(world), manager(manager) {}

    void reset() override;
    void setActive(const nlohmann::ordered_json& kinds) override;
    void classEnterFrame(const platform::FrameEvent* event) override;
    void classPause() override { clock_.pause(); }
    void classResume() override { clock_.resume(); }
    void classRemove() override;
    // The current section's box; none on the world map or without a map.
    static std::optional<SectionBox> sectionBox();
    // During a scene the clouds draw from a stream of their own: a scene lasts as many
    // frames as its lines take in the language played, and draws of the game's stream
    // there would carry the language into the drops and fights after it.
    platform::Random& draws();

    Fields::FieldObjectManager& manager;
    // Each kind's state, asked every frame: fields, not a map found by name.
    Status cloud = INACTIVE, noonFog = INACTIVE, nightFog = INACTIVE;
    double lastX = 0;
    std::set<std::string> visitedSection;
    std::string lastSection;

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override {
        return std::make_shared<Cloud>(*this, type, name, config);
    }

private:
    platform::OwnedClock clock_;
    platform::Random sceneDraws_;
};

class SandTrail : public FieldObject {
public:
    SandTrail(Fields::World& world, const std::string& type, const std::string& name, const FieldObjectConfig& config);
    void show(const FieldObjectConfig& config) override;
    FrameUse enterFrame(const platform::FrameEvent*) override { return FrameUse::Used; }
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;

    std::shared_ptr<WeatherGroup> groupOf;
    std::shared_ptr<platform::Sprite> sprite;
    // Set by the class: where a finished trail goes back to its pool.
    Fields::FieldObjectManager* manager = nullptr;
};

class SandTrailClass : public FieldObjectClass {
public:
    SandTrailClass(Fields::World& world, Fields::FieldObjectManager& manager) : FieldObjectClass(world), manager(manager) {}
    void reset() override { active = false; }
    void setActive(const nlohmann::ordered_json&) override { active = true; }
    bool isActive() const override { return active; }
    Fields::FieldObjectManager& manager;
    bool active = false;

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override;
};

class SandWind : public FieldObject {
public:
    SandWind(Fields::World& world, const std::string& type, const std::string& name, const FieldObjectConfig& config);
    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override { clock_.pause(); }
    void resume() override { clock_.resume(); }
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    nlohmann::json probeState() const override { return {{"targetX", targetX}}; }

    std::shared_ptr<WeatherGroup> groupOf;
    std::shared_ptr<platform::Image> img;
    double targetX = 0;
    Fields::FieldObjectManager* manager = nullptr;

private:
    platform::OwnedClock clock_;
};

class SandWindClass : public FieldObjectClass {
public:
    static constexpr long WIND_RATE = 20, DELAY_MIN = 5000, DELAY_MAX = 10000;
    // A gust of up to three, each gone well before the next gust may come.
    static constexpr size_t MOST_AT_ONCE = 3;
    SandWindClass(Fields::World& world, Fields::FieldObjectManager& manager) : FieldObjectClass(world), manager(manager) {}
    void reset() override;
    void setActive(const nlohmann::ordered_json&) override;
    bool isActive() const override { return delayed.has_value(); }
    void classEnterFrame(const platform::FrameEvent* event) override;
    void classPause() override { clock_.pause(); }
    void classResume() override { clock_.resume(); }
    void classRemove() override;
    Fields::FieldObjectManager& manager;
    // None: inactive; false: ready to blow; true: waiting.
    std::optional<bool> delayed;

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override;

private:
    platform::OwnedClock clock_;
};

} // namespace Script::Game::FieldObjects
