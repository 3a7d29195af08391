#include "platform/PicturesAhead.h"

#include "platform/Renderer.h"
#include "platform/StandInCount.h"

namespace platform {

void readyPicture(const std::string& path) {
    if (path.empty()) return;
    renderer().prepare(path);
    standInTally().learn(path);
}

void readyPictures(const DisplayObject& root, Pictures which) {
    // A hidden group drops its whole subtree; alpha here is the object's own, not multiplied down
    // as in drawing.
    if (which == Pictures::Shown && (!root.isVisible || root.alpha <= 0.001)) return;
    if (auto* g = dynamic_cast<const Group*>(&root)) {
        for (const auto& c : g->children()) readyPictures(*c, which);
    } else if (auto* img = dynamic_cast<const Image*>(&root)) {
        readyPicture(img->path);
    }
}

} // namespace platform
