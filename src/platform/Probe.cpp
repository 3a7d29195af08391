#include "platform/Probe.h"

#include "platform/Log.h"

namespace platform {

namespace {

// One node and its subtree, with the node's local rectangle and content bounds
// handed up: a group's are folded from its children's, as Group computes them,
// so the subtree is walked once, not again for each ancestor's width, height
// and bounds.
nlohmann::json probeNode(const DisplayObject& o, Bounds& local, Bounds& content) {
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
    auto* g = dynamic_cast<const Group*>(&o);
    nlohmann::json kids;
    if (g) {
        kids = nlohmann::json::array();
        Bounds folded, inside;
        for (auto& c : g->children()) {
            Bounds childLocal, childContent;
            kids.push_back(probeNode(*c, childLocal, childContent));
            folded.addTransformed(c->localMatrix(), childLocal);
            inside.add(childContent);
        }
        local = g->clips ? g->clipRect : folded;
        content = g->clips ? g->DisplayObject::contentBounds() : inside;
        j["width"] = local.empty ? 0 : local.xMax - local.xMin;
        j["height"] = local.empty ? 0 : local.yMax - local.yMin;
    } else {
        local = o.localRect();
        content = o.contentBounds();
        j["width"] = o.width();
        j["height"] = o.height();
    }
    if (o.xScale != 1 || o.yScale != 1) {
        j["xScale"] = o.xScale;
        j["yScale"] = o.yScale;
    }
    if (o.rotation != 0) j["rotation"] = o.rotation;
    j["alpha"] = o.alpha;
    j["visible"] = o.isVisible;
    if (o.blendMode != BlendMode::Normal) j["blendMode"] = blendModeName(o.blendMode);
    if (!content.empty) j["bounds"] = {{"xMin", content.xMin}, {"yMin", content.yMin}, {"xMax", content.xMax}, {"yMax", content.yMax}};
    if (g) j["children"] = std::move(kids);
    return j;
}

} // namespace

nlohmann::json probeDisplay(const DisplayObject& o) {
    Bounds local, content;
    return probeNode(o, local, content);
}

nlohmann::json probeLog() {
    nlohmann::json out = nlohmann::json::array();
    for (auto& l : log().lines())
        out.push_back({{"timeMs", l.timeMs}, {"level", logLevelName(l.level)}, {"message", l.message}});
    return out;
}

} // namespace platform
