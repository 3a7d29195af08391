#pragma once
// A full-screen caption of white, centred words with its own fades: the
// transition caption story events show on a black screen between scenes,
// and the title and body captions of the ending credits. The pop-up builds
// and owns them; users move `area` into the layer where they want it.
#include <memory>
#include <string>

#include "platform/OwnedClock.h"

namespace Script::Tools { class TextArea; }
namespace platform { class Group; }

namespace Script::Game::HUDParts {

class Caption {
public:
    // left: the area's left edge as a fraction of the content width; clearOf: where its lines
    // may begin at the leftmost (content units), so that a caption beside the credits' sketches
    // stays out of their window.
    Caption(platform::Group* parent, double left, const std::string& font, double size, double fadeIn, double fadeOut,
            double clearOf = 0);
    std::shared_ptr<Tools::TextArea> area;

    // Shown centred vertically; fades in unless measuring (the alpha is left as it is).
    // Returns the laid-out height.
    double show(const std::string& text, bool measuring = false);
    // A title standing 0.1 of its height above a centred body of bodyHeight.
    void showTitle(const std::string& text, double bodyHeight);
    void hide();
    double fadeIn() const { return fadeIn_; }
    double fadeOut() const { return fadeOut_; }

private:
    double leftEdge() const;             // the area's left edge on the screen as it is now
    double width() const;                // its line width
    double layout(const std::string& text); // the laid-out height
    void place(double top);
    double left_, fadeIn_, fadeOut_, clearOf_;
    platform::OwnedClock fades_;
};

} // namespace Script::Game::HUDParts
