#pragma once
// The trap family: field objects that hurt, push or hinder creatures. The
// family class builds the trap a name chooses (the trap table) and pools it
// per name; every trap owns its timers and transitions on one clock, so a
// pause freezes them and a dispose or remove ends them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/FieldObject.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/JsonReader.h"
#include "platform/OwnedClock.h"

namespace Script::Game {
class Creature;
}
namespace Script::Game::Fields {
class FieldObjectManager;
class FieldObstacleManager;
}
namespace Script::Game::HUDParts {
class UIAtlas;
}

namespace Script::Game::FieldObjects {

// The display group of a field object: the field's traits (type, removal mark).
using ObjectGroup = Fields::FieldDisplay<platform::Group>;

// What a falling pillar asks of the field while it comes down.
class FieldHolds {
public:
    virtual ~FieldHolds() = default;
    // The field's flag; the HUD's player icon, task panel and save button wait while it is set.
    virtual void setFallingPillar(bool on) = 0;
    // The enemies, the field objects and the steering obstacles stand still (or go on).
    virtual void holdWorld(bool on) = 0;
    virtual void stopPlayer() = 0;
    virtual void shakeCamera(double ms) = 0;
    // The front cover to the colour (cover) or back to clear, without waiting.
    virtual void fadeFront(const std::string& color, bool cover, double ms) = 0;
};

// What every member of a family is made with.
struct FamilyContext {
    Fields::World& world;
    Fields::FieldObjectManager& manager;
    Fields::FieldObstacleManager& obstacles; // the steering obstacles creatures go round
    FieldHolds* holds = nullptr;             // null: nothing is held (tests without a field)
};

// A sheet of a field object: descriptor module and image (stand-ins while the art is missing).
std::shared_ptr<const HUDParts::UIAtlas> sheetOf(const std::string& module, const std::string& image);

// A trap's damage range {lowest, highest}: whole numbers (fractions cut off),
// turned round when given upside down.
struct DamageRange {
    long lo = 0, hi = 0;
    // The record's pair of numbers; none when it gives no such pair.
    static std::optional<DamageRange> read(const platform::JsonReader<FieldObjectConfig>& field);
    // A whole number drawn evenly from the range.
    double draw() const;
};

// The pace of a trap that hits on its own clock: at most one hit per `delay`
// ms, counted from the last hit or the last restart (a show or a resume).
class HitPace {
public:
    // True, and counted as a hit, when more than `delay` ms have passed.
    bool due(double now, double delay);
    void restart();

private:
    double last_ = 0;
};

// What the members of the trap and interactive-object families share: their
// display group, their clock, the steering obstacle, and the ways they hurt.
class FamilyMember : public FieldObject {
public:
    FamilyMember(const FamilyContext& context, const std::string& type, const std::string& name);
    ~FamilyMember() override;

    Fields::FieldObjectManager& manager;
    Fields::FieldObstacleManager& obstacles;
    FieldHolds* holds;
    std::shared_ptr<ObjectGroup> objectGroup; // `group`, with its traits
    platform::OwnedClock clock;

    // The resource folder and descriptor module of a trap name.
    static std::string folderOf(const std::string& name) { return "Image/FieldObject/obstacle/" + name; }
    static std::string moduleOf(const std::string& name) { return "Image.FieldObject.obstacle." + name; }
    // The trap's animated sheet: "<module>.sprite" over "<folder>/sprite.png".
    static std::shared_ptr<const HUDParts::UIAtlas> trapSheet(const std::string& name);

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override { clock.pause(); }
    void resume() override { clock.resume(); }
    // Where a creature the trap hits is thrown away from.
    virtual platform::Point throwPoint(Creature& target);

    // ---- hurting through the hit checker --------------------------------------------------
    std::optional<Creatures::Box> attackBoundary;
    double atk = 0;
    std::optional<double> dashVal;
    // Asks the hit checker to hit everyone in the attack box (with a status when given).
    void checkObstacleCollision(const std::optional<std::string>& applyStatus = std::nullopt);
    // ---- hurting directly -----------------------------------------------------------------
    // The default hit spark on the target, or the status's spark.
    void displaySpark(Creature& target, const std::optional<std::string>& status = std::nullopt);
    // The creature's own defence-reduced damage of `value` (never critical) through `getHit`.
    static void hurtBy(Creature& creature, double value);
    // `fraction` of the creature's full HP, to the nearest whole number.
    static double shareOfFullHp(Creature& creature, double fraction);

    // ---- the steering obstacle creatures go round ---------------------------------------------
    void addSteering(const nlohmann::ordered_json& params);
    void removeSteering();

protected:
    // A fresh display group of the given type at the origin, hidden.
    void makeGroup(const std::string& displayType);

private:
    const platform::DisplayObject* steering_ = nullptr;
};

// A trap ("obstacle").
class Obstacle : public FamilyMember {
public:
    using FamilyMember::FamilyMember;
};

// Builds the member a name chooses; null refuses the name.
using FamilyMaker =
    std::function<std::shared_ptr<FieldObject>(const FamilyContext&, const std::string& type, const std::string& name,
                                               const FieldObjectConfig& config)>;

// A family class: its table of members by name, pools per type and name.
class FamilyClass : public FieldObjectClass {
public:
    FamilyClass(const FamilyContext& context, std::string family, std::map<std::string, FamilyMaker> table)
        : FieldObjectClass(context.world), context_(context), family_(std::move(family)), table_(std::move(table)) {}
    bool knows(const std::string& name) const { return table_.count(name) != 0; }

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override;

private:
    FamilyContext context_;
    std::string family_;
    std::map<std::string, FamilyMaker> table_;
};

// The trap table ("obstacle").
std::unique_ptr<FamilyClass> makeObstacleClass(const FamilyContext& context);

template <class T>
FamilyMaker makerOf() {
    return [](const FamilyContext& c, const std::string& type, const std::string& name, const FieldObjectConfig& config) {
        return std::make_shared<T>(c, type, name, config);
    };
}

} // namespace Script::Game::FieldObjects
