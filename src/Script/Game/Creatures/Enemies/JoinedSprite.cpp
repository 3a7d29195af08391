#include "Script/Game/Creatures/Enemies/JoinedSprite.h"

#include "platform/DataModules.h"
#include "platform/PicturesAhead.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"

namespace Script::Game::Creatures::Enemies {

std::optional<Joined> joinSheets(const std::vector<JoinedSheet>& sheets) {
    if (sheets.empty() || !platform::data().exists(sheets.front().module)) return std::nullopt;
    auto first = CreatureDescriptor::load(sheets.front().module);
    if (first->missing) return std::nullopt;
    // Stand-in frames are as large as the hit box once drawn at the sprite scale.
    double fw = 90, fh = 120;
    if (first->hitBoundary && !first->hitBoundary->isEmpty()) {
        // Divided by the scale because drawing multiplies by it again: at a scale of 0.5, a hit
        // box 60 wide needs a frame of 120.
        fw = first->hitBoundary->width / Creature::SPRITE_SCALE;
        fh = first->hitBoundary->height / Creature::SPRITE_SCALE;
    }
    auto frames = first->platformFrames(fw, fh);
    auto sequences = first->platformSequences();
    // Must run before further sheets are appended, or their sequences would get the first sheet's
    // image too.
    for (auto& s : sequences) s.sheetPath = sheets.front().image;
    for (size_t i = 1; i < sheets.size(); ++i) {
        appendSheet(frames, sequences, sheets[i].module, sheets[i].image, fw, fh);
        platform::readyPicture(sheets[i].image); // its moves in the fight: read while it loads
    }
    auto sprite = std::make_shared<platform::Sprite>();
    sprite->path = sheets.front().image;
    sprite->standInKind = "enemy";
    sprite->setSheet(std::move(frames), std::move(sequences));
    return Joined{sprite, first};
}

} // namespace Script::Game::Creatures::Enemies
