/*
 * Loads interface sheets once per module and image pair and turns their frame and sequence names
 * into display objects. Name lookups end in getFrameByIndex, which checks the range, so newImage
 * can index the frame list directly. A missing name never stops the caller: it still gets an image
 * or a sprite, and the lack is logged.
 */
#include "Script/Game/HUD/UIAtlas.h"

#include <map>

#include "platform/Log.h"

namespace Script::Game::HUDParts {

std::shared_ptr<const UIAtlas> UIAtlas::load(const std::string& moduleName, const std::string& imagePath) {
    static std::map<std::string, std::weak_ptr<const UIAtlas>> cache;
    auto key = moduleName + "|" + imagePath;
    // The cache holds weak pointers, so a sheet lives only as long as someone uses it; after the
    // last user lets go, lock gives null and the sheet is loaded anew.
    if (auto hit = cache[key].lock()) return hit;
    auto a = std::make_shared<UIAtlas>();
    a->moduleName = moduleName;
    a->imagePath = imagePath;
    a->descriptor = Creatures::SpriteDescriptor::load(moduleName);
    cache[key] = a;
    return a;
}

std::optional<FrameRef> UIAtlas::getFrameIndex(const std::string& name) const {
    auto i = descriptor->getFrameIndex(name);
    return i ? getFrameByIndex(*i) : std::nullopt;
}

std::optional<FrameRef> UIAtlas::getFrameByIndex(int index) const {
    const auto& frames = descriptor->getSheet().frames;
    // Numbers start at 1: with 12 frames, 1 and 12 are valid, while 0 and 13 give nothing.
    if (index < 1 || static_cast<size_t>(index) > frames.size()) return std::nullopt;
    const auto& f = frames[static_cast<size_t>(index - 1)];
    return FrameRef{index, f.width, f.height};
}

std::optional<Offset> UIAtlas::offset(const std::string& table, const std::string& name) const {
    if (!descriptor->source || !descriptor->source->is_object()) return std::nullopt;
    auto t = descriptor->source->find(table);
    if (t == descriptor->source->end() || !t->is_object()) return std::nullopt;
    auto e = t->find(name);
    if (e == t->end() || !e->is_object()) return std::nullopt;
    // A coordinate the entry lacks counts as 0, so an entry with only x 5 gives (5, 0).
    return Offset{Creatures::numberField(*e, "x", 0), Creatures::numberField(*e, "y", 0)};
}

std::shared_ptr<platform::Image> UIAtlas::newImage(platform::Group* parent, const std::string& frameName) const {
    auto ref = getFrameIndex(frameName);
    std::shared_ptr<platform::Image> img;
    if (ref) {
        img = platform::newImageRect(parent, imagePath, descriptor->getSheet().frames[static_cast<size_t>(ref->index - 1)]);
    } else {
        platform::log().once(platform::LogLevel::Warning, "atlas:" + moduleName + ":" + frameName,
                             "UI atlas " + moduleName + " has no frame \"" + frameName + "\"");
        img = platform::newImage(parent, imagePath, 20, 20);
    }
    img->name = frameName;
    img->label = frameName;
    img->standInKind = "hud";
    return img;
}

std::shared_ptr<platform::Sprite> UIAtlas::newSprite(platform::Group* parent, const std::string& sequence) const {
    auto s = std::make_shared<platform::Sprite>();
    fill(*s, sequence);
    if (parent) parent->insert(s);
    return s;
}

void UIAtlas::fill(platform::Sprite& s, const std::string& sequence) const {
    s.path = imagePath;
    s.standInKind = "effect";
    s.label = sequence;
    s.name = sequence;
    // The sheet must be set before the sequence, which is looked up in it by name.
    s.setSheet(descriptor->platformSheet(32, 32));
    if (!s.setSequence(sequence))
        platform::log().once(platform::LogLevel::Warning, "atlas-seq:" + moduleName + ":" + sequence,
                             "UI atlas " + moduleName + " has no sequence \"" + sequence + "\"");
}

// The parts are joined in a fixed order: 30 and "2" give "SDjap", 60 and "1" give an empty string.
std::string sheetVariant(int fps, const std::string& lang) {
    return std::string(fps == 30 ? "SD" : "") + (lang == "2" ? "jap" : "");
}

} // namespace Script::Game::HUDParts
