#include "platform/Probe.h"

#include "platform/Log.h"

namespace platform {

nlohmann::json probeDisplay(const DisplayObject& o) {
    nlohmann::json j = nlohmann::json::object();
    j["kind"] = o.kind();
    if (!o.name.empty()) j["name"] = o.name;
    if (auto* img = dynamic_cast<const Image*>(&o)) {
        j["image"] = img->path;
        if (auto* sp = dynamic_cast<const Sprite*>(&o)) {
            j["sequence"] = sp->sequence();
            j["frame"] = sp->frameIndex();
        }
    }
    if (auto* t = dynamic_cast<const Text*>(&o)) j["text"] = t->text;
    j["x"] = o.x;
    j["y"] = o.y;
    j["width"] = o.width();
    j["height"] = o.height();
    if (o.xScale != 1 || o.yScale != 1) {
        j["xScale"] = o.xScale;
        j["yScale"] = o.yScale;
    }
    if (o.rotation != 0) j["rotation"] = o.rotation;
    j["alpha"] = o.alpha;
    j["visible"] = o.isVisible;
    if (o.blendMode != BlendMode::Normal) j["blendMode"] = blendModeName(o.blendMode);
    Bounds b = o.contentBounds();
    if (!b.empty) j["bounds"] = {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
    if (auto* g = dynamic_cast<const Group*>(&o)) {
        nlohmann::json kids = nlohmann::json::array();
        for (auto& c : g->children()) kids.push_back(probeDisplay(*c));
        j["children"] = kids;
    }
    return j;
}

nlohmann::json probeLog() {
    nlohmann::json out = nlohmann::json::array();
    for (auto& l : log().lines())
        out.push_back({{"timeMs", l.timeMs}, {"level", logLevelName(l.level)}, {"message", l.message}});
    return out;
}

} // namespace platform
