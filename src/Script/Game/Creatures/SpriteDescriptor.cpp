#include "Script/Game/Creatures/SpriteDescriptor.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Game::Creatures {

// An absent key and a value of another type both give the fallback, so a mistyped field never
// throws.
double numberField(const nlohmann::ordered_json& j, const char* key, double fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

namespace {
double num(const nlohmann::ordered_json& j, const char* key, double fallback) { return numberField(j, key, fallback); }
} // namespace

std::shared_ptr<const SpriteDescriptor> SpriteDescriptor::load(const std::string& moduleName) {
    static platform::DataCache<std::shared_ptr<const SpriteDescriptor>> built;
    auto& cache = built.entries();
    // Missing and refused descriptors are cached as well, so a hit returns them without parsing or
    // warning again.
    if (auto it = cache.find(moduleName); it != cache.end()) return it->second;
    auto d = std::make_shared<SpriteDescriptor>();
    d->moduleName = moduleName;
    d->source = platform::data().get(moduleName);
    if (d->source && d->source->is_object()) d->parseSprite(*d->source);
    else d->missing = true;
    // Runs after parsing, since it needs both the frames and the sheet size.
    if (auto bad = d->frameOutsideSheet()) {
        // Such a table would draw pieces of other frames, or past the picture: its frames are not used.
        const auto& f = d->sheet.frames[static_cast<size_t>(*bad)];
        auto n = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", v);
            return std::string(b);
        };
        platform::log().warning("Sprite descriptor " + moduleName + ": frame " + std::to_string(*bad + 1) + " (" + n(f.x) +
                                ", " + n(f.y) + ", " + n(f.width) + " x " + n(f.height) + ") leaves its " +
                                n(d->sheet.sheetContentWidth) + " x " + n(d->sheet.sheetContentHeight) +
                                " sheet; the descriptor is refused and drawn as a stand-in");
        d->sheet.frames.clear();
        d->refused = true;
    }
    cache[moduleName] = d;
    return d;
}

void SpriteDescriptor::parseSprite(const nlohmann::ordered_json& j) {
    if (auto s = j.find("sheet"); s != j.end() && s->is_object()) {
        sheet.sheetContentWidth = num(*s, "sheetContentWidth", 0);
        sheet.sheetContentHeight = num(*s, "sheetContentHeight", 0);
        if (auto fr = s->find("frames"); fr != s->end() && fr->is_array())
            for (auto& f : *fr) {
                // An entry that is not an object is still pushed as a default frame, so the frames
                // after it keep their numbers.
                platform::Frame out;
                if (f.is_object()) {
                    out.x = num(f, "x", 0);
                    out.y = num(f, "y", 0);
                    out.width = num(f, "width", 0);
                    out.height = num(f, "height", 0);
                    // sourceWidth alone decides whether a frame counts as trimmed; the other
                    // source fields are read only with it, and missing sizes fall back to the
                    // frame's own.
                    if (f.contains("sourceWidth")) {
                        out.trimmed = true;
                        out.sourceX = num(f, "sourceX", 0);
                        out.sourceY = num(f, "sourceY", 0);
                        out.sourceWidth = num(f, "sourceWidth", out.width);
                        out.sourceHeight = num(f, "sourceHeight", out.height);
                    }
                }
                sheet.frames.push_back(out);
            }
    }
    if (auto fi = j.find("frameIndex"); fi != j.end() && fi->is_object())
        for (auto& [k, v] : fi->items())
            if (v.is_number_integer()) frameIndex[k] = v.get<int>();
    if (auto sd = j.find("sequenceData"); sd != j.end() && sd->is_array())
        for (auto& s : *sd) {
            // The name is the key for lookups, so an entry without one is dropped while the rest
            // of the list is still read.
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
                platform::log().warning("Sprite descriptor " + moduleName + ": a sequence without a name is skipped");
                continue;
            }
            SequenceRecord r;
            r.name = s["name"].get<std::string>();
            if (auto f = s.find("frames"); f != s.end() && f->is_array()) {
                for (auto& e : *f)
                    if (e.is_number_integer()) r.frames.push_back(e.get<int>());
            } else {
                // Without a frames array the sequence is a run: start 4 and count 3 give 4, 5, 6.
                // A count of 0 or less gives none and is caught below.
                int start = static_cast<int>(num(s, "start", 1));
                int count = static_cast<int>(num(s, "count", 1));
                for (int i = 0; i < count; ++i) r.frames.push_back(start + i);
            }
            r.time = num(s, "time", 1000);
            r.loopCount = static_cast<int>(num(s, "loopCount", 0));
            if (auto ld = s.find("loopDirection"); ld != s.end() && ld->is_string()) r.loopDirection = *ld;
            // Keeps the rule that each stored sequence has at least one frame, also when a frames
            // array held no integers.
            if (r.frames.empty()) {
                platform::log().warning("Sprite descriptor " + moduleName + ": sequence " + r.name +
                                        " has no frames; it shows frame 1");
                r.frames.push_back(1);
            }
            sequenceData.push_back(std::move(r));
        }
}

std::optional<int> SpriteDescriptor::getFrameIndex(const std::string& frameName) const {
    auto it = frameIndex.find(frameName);
    if (it == frameIndex.end()) return std::nullopt;
    return it->second;
}

// With duplicate names the first one wins. The pointer leads into this descriptor's own vector, so
// it must not outlive the descriptor.
const SequenceRecord* SpriteDescriptor::getSequence(const std::string& sequenceName) const {
    for (auto& s : sequenceData)
        if (s.name == sequenceName) return &s;
    return nullptr;
}

std::optional<int> SpriteDescriptor::frameOutsideSheet() const {
    const double w = sheet.sheetContentWidth, h = sheet.sheetContentHeight;
    if (w <= 0 || h <= 0) return std::nullopt; // a sheet of no stated size is checked against its picture only
    constexpr double slack = 1e-6; // the frame tables' cells are fractions of a pixel
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const auto& f = sheet.frames[i];
        // On a sheet 100 wide, a frame at x 80 with width 30 ends at 110 and is reported, while
        // one ending at 100.0000005 passes. Negative sizes get no slack.
        if (f.x < -slack || f.y < -slack || f.width < 0 || f.height < 0 || f.x + f.width > w + slack ||
            f.y + f.height > h + slack)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Without frames, the highest number named by a sequence counts: 1, 2 and 7 give 7. The result is
// never below 1, so the clamp in platformSequences has a valid range.
int SpriteDescriptor::frameCount() const {
    if (!sheet.frames.empty()) return static_cast<int>(sheet.frames.size());
    int n = 1;
    for (auto& s : sequenceData)
        for (int f : s.frames) n = std::max(n, f);
    return n;
}

std::vector<platform::Frame> SpriteDescriptor::platformFrames(double standInWidth, double standInHeight) const {
    if (!sheet.frames.empty()) return sheet.frames;
    platform::Frame f;
    f.width = standInWidth;
    f.height = standInHeight;
    return std::vector<platform::Frame>(static_cast<size_t>(frameCount()), f);
}

platform::SpriteSheetPtr SpriteDescriptor::platformSheet(double standInWidth, double standInHeight) const {
    // The stand-in size shapes only the frames of a sheet without frames.
    const bool sized = sheet.frames.empty();
    // With real frames the first stored sheet fits any request. Otherwise both sizes must match
    // exactly, and each new pair adds an entry that lives as long as the descriptor.
    for (auto& s : platformSheets_)
        if (!sized || (s.width == standInWidth && s.height == standInHeight)) return s.sheet;
    auto made = std::make_shared<const platform::SpriteSheet>(
        platform::SpriteSheet{platformFrames(standInWidth, standInHeight), platformSequences()});
    platformSheets_.push_back({standInWidth, standInHeight, made});
    return made;
}

std::vector<platform::SpriteSequence> SpriteDescriptor::platformSequences() const {
    const int n = frameCount();
    std::vector<platform::SpriteSequence> out;
    for (auto& s : sequenceData) {
        platform::SpriteSequence p;
        p.name = s.name;
        p.time = s.time;
        p.loopCount = s.loopCount;
        p.loopDirection = s.loopDirection;
        for (int f : s.frames) {
            // With 8 frames, entries 0, 3 and 12 come out as 0, 2 and 7. The log key is module
            // plus sequence, so several bad entries in one sequence give a single warning.
            if (f < 1 || f > n) {
                platform::log().once(platform::LogLevel::Warning, "frame-range:" + moduleName + ":" + s.name,
                                     "Sprite descriptor " + moduleName + ": sequence " + s.name + " names frame " +
                                         std::to_string(f) + " of " + std::to_string(n) +
                                         "; the entry shows the nearest frame");
            }
            // Clamped, not dropped, so entry numbers (attack entries) stay put.
            p.frames.push_back(std::clamp(f, 1, n) - 1);
        }
        out.push_back(std::move(p));
    }
    return out;
}

void appendSheet(std::vector<platform::Frame>& frames, std::vector<platform::SpriteSequence>& sequences,
                 const std::string& moduleName, const std::string& image, double standInWidth, double standInHeight) {
    if (!platform::data().exists(moduleName)) return;
    auto more = SpriteDescriptor::load(moduleName);
    // Must be taken before the new frames are pushed: with 10 frames present, the added sheet's
    // frame 0 becomes 10.
    const int offset = static_cast<int>(frames.size());
    for (auto& f : more->platformFrames(standInWidth, standInHeight)) frames.push_back(f);
    // These sequences are fresh copies, so shifting their numbers leaves the cached descriptor
    // untouched.
    for (auto s : more->platformSequences()) {
        for (int& f : s.frames) f += offset;
        s.sheetPath = image;
        sequences.push_back(std::move(s));
    }
}

} // namespace Script::Game::Creatures
