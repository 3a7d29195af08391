#pragma once
// An interface image sheet: its frames by name with their sizes, its
// sequences and its offset tables, over the image file it describes. Images
// made from it are drawn by the stand-in painter, at their frame's size and
// labelled with the frame's name, while the file is missing.
#include <memory>
#include <optional>
#include <string>

#include "platform/Display.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::HUDParts {

struct FrameRef {
    int index = 0; // 1-based
    double width = 0, height = 0;
};

struct Offset {
    double x = 0, y = 0;
};

class UIAtlas {
public:
    // The module (dotted name) and the image file (asset path) it describes.
    static std::shared_ptr<const UIAtlas> load(const std::string& moduleName, const std::string& imagePath);

    std::string moduleName, imagePath;
    std::shared_ptr<const Creatures::SpriteDescriptor> descriptor;

    const Creatures::SheetInfo& getSheet() const { return descriptor->getSheet(); }
    // Nothing for a name the sheet does not hold.
    std::optional<FrameRef> getFrameIndex(const std::string& name) const;
    bool isFrameAvailable(const std::string& name) const { return getFrameIndex(name).has_value(); }
    // The frame of that number (1-based) with its size, for callers that pick frames by number.
    std::optional<FrameRef> getFrameByIndex(int index) const;
    const Creatures::SequenceRecord* getSequence(const std::string& name) const { return descriptor->getSequence(name); }
    // An entry of an offset table ("positionOffset", "imgOffset", "snapOffset",
    // "thumbOffset", "position"), or nothing.
    std::optional<Offset> offset(const std::string& table, const std::string& name) const;
    Offset getPositionOffset(const std::string& name) const { return offset("positionOffset", name).value_or(Offset{}); }
    Offset getImgOffset(const std::string& name) const { return offset("imgOffset", name).value_or(Offset{}); }
    Offset getSnapOffset(const std::string& name) const { return offset("snapOffset", name).value_or(Offset{}); }
    Offset getThumbOffset(const std::string& name) const { return offset("thumbOffset", name).value_or(Offset{}); }

    // An image of the named frame at its natural size, centred. A name the
    // sheet lacks is logged once and drawn as a labelled stand-in of 20 x 20.
    std::shared_ptr<platform::Image> newImage(platform::Group* parent, const std::string& frameName) const;
    // A sprite playing the named sequence of this sheet (not started).
    std::shared_ptr<platform::Sprite> newSprite(platform::Group* parent, const std::string& sequence) const;
    // Gives a sprite of any display class this sheet's frames and sequences, on the named one.
    void fill(platform::Sprite& sprite, const std::string& sequence) const;
};

// The HUD sheets' file variant: "SD" at 30 frames a second, then "jap" in Japanese.
std::string sheetVariant(int fps, const std::string& lang);

} // namespace Script::Game::HUDParts
