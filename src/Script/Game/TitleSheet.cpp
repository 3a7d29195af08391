/*
 * Reads a sheet's descriptor module once, in the constructor, into two parallel lists of frame
 * names and rectangles plus its sequences. Every lookup by name goes through getFrameIndex, and
 * image cuts its picture with the rectangle that frame returns. Without the module the lists stay
 * empty and each lookup misses.
 */
#include "Script/Game/TitleSheet.h"

#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Script::Game {

TitleSheet::TitleSheet(std::string module, std::string imagePath)
    : module_(std::move(module)), imagePath_(std::move(imagePath)) {
    auto m = platform::data().get(module_);
    if (!m) return; // the loader has logged it
    // A field that is absent or not a number reads as 0 instead of throwing.
    auto num = [](const nlohmann::ordered_json& o, const char* k) {
        auto it = o.find(k);
        return it != o.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    if (auto fr = m->find("frames"); fr != m->end() && fr->is_array())
        for (auto& f : *fr) {
            // A skipped entry goes into neither list, which keeps names_ and frames_ in step.
            if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) continue;
            names_.push_back(f["name"].get<std::string>());
            frames_.push_back({num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height")});
        }
    if (auto sq = m->find("sequences"); sq != m->end() && sq->is_array())
        for (auto& s : *sq) {
            if (!s.is_object()) continue;
            platform::SpriteSequence seq;
            seq.name = s.value("name", "");
            seq.time = s.value("time", 1000.0);
            seq.loopCount = s.value("loopCount", 0);
            if (auto f = s.find("frames"); f != s.end() && f->is_array())
                for (auto& i : *f)
                    if (i.is_number_integer()) seq.frames.push_back(i.get<int>());
            sequences_.push_back(std::move(seq));
        }
}

// The first match wins when a name repeats. Position 0 answers 1, which leaves 0 free to mean
// missing.
int TitleSheet::getFrameIndex(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

bool TitleSheet::isFrameAvailable(const std::string& name) const { return getFrameIndex(name) != 0; }

platform::Frame TitleSheet::frame(const std::string& name) const {
    int i = getFrameIndex(name);
    if (i) return frames_[i - 1];
    platform::log().once(platform::LogLevel::Warning, module_ + ":" + name,
                         "Sheet " + module_ + " has no frame \"" + name + "\"; a stand-in is drawn");
    // 40 by 40 before scaling; at image's default scale of 0.5 it shows as 20 by 20.
    return {0, 0, 40, 40};
}

std::vector<platform::SpriteSequence> TitleSheet::getSequenceData() const { return sequences_; }

std::shared_ptr<platform::Image> TitleSheet::image(platform::Group* parent, const std::string& frameName, double scale,
                                                   const std::string& standInKind) const {
    auto img = platform::newImageRect(parent, imagePath_, frame(frameName));
    img->xScale = img->yScale = scale;
    img->label = frameName;
    img->standInKind = standInKind;
    img->name = frameName;
    return img;
}

} // namespace Script::Game
