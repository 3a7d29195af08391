#pragma once
// Sprite descriptors: the data module that describes a packed sheet (frame
// rectangles, frame names, sequences). Parsed once per module into an
// immutable record shared by everything drawn from that sheet.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game::Creatures {

// A number field of a descriptor record, or the fallback.
double numberField(const nlohmann::ordered_json& j, const char* key, double fallback);

struct SheetInfo {
    std::vector<platform::Frame> frames;
    double sheetContentWidth = 0, sheetContentHeight = 0;
};

struct SequenceRecord {
    std::string name;
    std::vector<int> frames; // 1-based indices into the sheet's frames
    double time = 1000;      // ms for one pass
    int loopCount = 0;       // 0 repeats for ever
    std::string loopDirection = "forward";
};

class SpriteDescriptor {
public:
    virtual ~SpriteDescriptor() = default;

    // Cached per module name; a missing or malformed module is logged and
    // gives an empty descriptor.
    static std::shared_ptr<const SpriteDescriptor> load(const std::string& moduleName);

    const SheetInfo& getSheet() const { return sheet; }
    std::optional<int> getFrameIndex(const std::string& frameName) const;
    const std::vector<SequenceRecord>& getSequenceData() const { return sequenceData; }
    const SequenceRecord* getSequence(const std::string& sequenceName) const;
    bool hasSequence(const std::string& sequenceName) const { return getSequence(sequenceName) != nullptr; }

    // Sequences as the platform sprite plays them (0-based frame indices).
    // Entries beyond the sheet are logged once and dropped; a sheet without
    // frames gets stand-in frames of `standInWidth` x `standInHeight`.
    std::vector<platform::SpriteSequence> platformSequences() const;
    std::vector<platform::Frame> platformFrames(double standInWidth, double standInHeight) const;
    // Both, made once per stand-in size and shared by every sprite of this sheet.
    platform::SpriteSheetPtr platformSheet(double standInWidth, double standInHeight) const;

    std::string moduleName;
    bool missing = false; // the module could not be read
    bool refused = false; // its frames leave its sheet: they are not used
    // The first frame (0-based) that leaves the sheet's stated size, if any.
    std::optional<int> frameOutsideSheet() const;
    SheetInfo sheet;
    std::map<std::string, int> frameIndex;
    std::vector<SequenceRecord> sequenceData;
    // The module as read, for readers of fields this record does not type.
    std::shared_ptr<const nlohmann::ordered_json> source;

protected:
    void parseSprite(const nlohmann::ordered_json& j);
    int frameCount() const; // frames named by the sheet or the sequences

private:
    struct SizedSheet {
        double width = 0, height = 0;
        platform::SpriteSheetPtr sheet;
    };
    mutable std::vector<SizedSheet> platformSheets_; // a filled sheet has one whatever the size
};

// A further sheet joined to a sprite's frames and sequences, its sequences
// drawing from its own image; a module that does not exist adds nothing.
void appendSheet(std::vector<platform::Frame>& frames, std::vector<platform::SpriteSequence>& sequences,
                 const std::string& moduleName, const std::string& image, double standInWidth, double standInHeight);

} // namespace Script::Game::Creatures
