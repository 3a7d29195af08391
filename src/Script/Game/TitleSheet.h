#pragma once
// The title's image sheets ("Title.title", "Title.title1", "Title.title2",
// "Title.HUD", "Title.djinn"): frame lists by name, read from their data
// modules, and images of their frames. A frame the sheet lacks is logged once
// and drawn as a labelled stand-in of a small size, never a crash.
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace Script::Game {

class TitleSheet {
public:
    // The descriptor module (dotted name) and the image file it describes.
    TitleSheet(std::string module, std::string imagePath);

    const std::string& module() const { return module_; }
    const std::string& imagePath() const { return imagePath_; }
    bool isFrameAvailable(const std::string& name) const;
    // 1-based index, 0 when missing.
    int getFrameIndex(const std::string& name) const;
    platform::Frame frame(const std::string& name) const;
    const std::vector<std::string>& frameNames() const { return names_; }
    // Sequences of the sheet (the particle animation).
    std::vector<platform::SpriteSequence> getSequenceData() const;
    std::vector<platform::Frame> frames() const { return frames_; }

    // An image of the frame at the given scale (stand-in kind given for missing art).
    std::shared_ptr<platform::Image> image(platform::Group* parent, const std::string& frameName, double scale = 0.5,
                                           const std::string& standInKind = "hud") const;

private:
    std::string module_, imagePath_;
    std::vector<std::string> names_;
    std::vector<platform::Frame> frames_;
    std::vector<platform::SpriteSequence> sequences_;
};

} // namespace Script::Game
