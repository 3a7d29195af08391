#pragma once
// Decor as a still picture: the one form every field-object type takes until
// its own class exists (random and animated decor, hidden dialog spots,
// interactive objects, traps, orbs, clouds, sand trails and winds). The
// picture's kind, blend mode and stand-in follow the construction config and
// stay with the instance; position, size, flips and colour follow each use.
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/FieldObject.h"
#include "Script/Game/FieldObjects/Decor.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/Display.h"

namespace Script::Game::Fields {
class BuildingManager;
}

namespace Script::Game::FieldObjects {

// The picture's display object: the field's traits, the decor fields and
// what the probe reports.
using PictureImage = DecorDisplay<platform::Image>;

class Picture : public FieldObject {
public:
    // `record` is the creation config read as a picture record.
    Picture(Fields::World& world, const Fields::PictureRecord& record, Fields::BuildingManager* buildings);
    ~Picture() override;
    std::shared_ptr<PictureImage> image;

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    void setVisible() override;
    void setInvisible() override;

    // The blend mode and the stand-in a still picture's folder gives.
    static platform::BlendMode blendForFolder(const std::string& folder, bool& noOverlay, std::string& standIn);
    // The config of one use read as a picture record of this type and name; none
    // (and `why`) when it cannot be read.
    static std::optional<Fields::PictureRecord> readConfig(const std::string& type, const std::string& name,
                                                           const FieldObjectConfig& config, std::string& why);
    // The same with one log line: a creation config read (none refuses the
    // object), or a use's (none keeps its last place).
    static std::optional<Fields::PictureRecord> readCreation(const std::string& type, const std::string& name,
                                                             const FieldObjectConfig& config);
    static std::optional<Fields::PictureRecord> readUse(const std::string& type, const std::string& name,
                                                        const FieldObjectConfig& config);

    // Names that show at a set alpha or scale (the final boss blends its throne
    // room's overlays as it loses health).
    static constexpr double COMPOSITING_SCALE = 1.002, SATURATIONS_SCALE = 40, DIM_ALPHA = 0.4;

private:
    void place(const Fields::PictureRecord& record);
    DecorTag tag_;
    bool folderNoOverlay_ = false;
};

// The class record of pictures; `flagged` classes accept adds only while a
// section's configuration names their type (sand trails and winds).
class PictureClass : public FieldObjectClass {
public:
    PictureClass(Fields::World& world, Fields::BuildingManager* buildings, bool flagged = false)
        : FieldObjectClass(world), buildings_(buildings), flagged_(flagged) {}
    void reset() override { active_ = false; }
    void setActive(const nlohmann::ordered_json& config) override;
    bool isActive() const override { return !flagged_ || active_; }

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override;

private:
    Fields::BuildingManager* buildings_;
    bool flagged_;
    bool active_ = false;
};

} // namespace Script::Game::FieldObjects
