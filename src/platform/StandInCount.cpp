#include "platform/StandInCount.h"

#include <map>


namespace platform {

namespace {
constexpr size_t kNamesKept = 48;

bool fileFor(const std::string& path) {
    static std::map<std::string, bool> known; // the art does not change while the game runs
    auto it = known.find(path);
    int w = 0, h = 0;
    if (it == known.end()) it = known.emplace(path, imageFileSize(path, w, h)).first;
    return it->second;
}

int count(const DisplayObject& o, double parentAlpha, std::set<std::string>& what) {
    if (!o.isVisible) return 0;
    const double alpha = parentAlpha * o.alpha;
    if (alpha <= 0.001) return 0;
    if (auto* g = dynamic_cast<const Group*>(&o)) {
        int n = 0;
        for (auto& c : g->children()) n += count(*c, alpha, what);
        return n;
    }
    // Kept between looks: naming what a stand-in stands for takes nothing from the heap.
    static std::string missing;
    // The string outlives the call, so without this the last name found would be counted again for
    // the next object.
    missing.clear();
    if (auto* img = dynamic_cast<const Image*>(&o)) {
        if (alpha * o.fill.a > 0.001 && !img->path.empty() && !fileFor(img->path)) missing = img->path;
    } else if ((dynamic_cast<const Rect*>(&o) || dynamic_cast<const Circle*>(&o)) && !o.standInKind.empty()) {
        missing = "shape:";
        missing += o.name.empty() ? o.standInKind : o.name;
    }
    if (missing.empty()) return 0;
    if (what.size() < kNamesKept) what.insert(missing); // a name kept already takes no node
    return 1;
}
} // namespace

int StandInTally::take(const DisplayObject& root) {
    const int n = count(root, 1.0, what_);
    total_ += n;
    ++looks_;
    return n;
}

void StandInTally::learn(const std::string& path) { fileFor(path); }

nlohmann::json StandInTally::probe() const {
    return {{"total", total_}, {"looks", looks_}, {"pictures", std::vector<std::string>(what_.begin(), what_.end())}};
}

StandInTally& standInTally() {
    static StandInTally t;
    return t;
}

} // namespace platform
