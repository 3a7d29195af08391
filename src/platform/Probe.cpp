#include "platform/Probe.h"

#include "platform/Log.h"

namespace platform {

namespace {

// One node and its subtree, with the node's local rectangle and content bounds
// handed up: a group's are folded from its children's, as Group computes them,
// so the subtree is walked once, not again for each ancestor's width, height
// and bounds.
nlohmann::json probeNode(const DisplayObject& o, Bounds& local, Bounds& content) {
    const auto* img = dynamic_cast<const Image*>(&o);
    const auto* sp = img ? dynamic_cast<const Sprite*>(&o) : nullptr;
    const auto* t = dynamic_cast<const Text*>(&o);
    const auto* g = dynamic_cast<const Group*>(&o);
    nlohmann::json kids;
    double width = 0, height = 0;
    if (g) {
        kids = nlohmann::json::array();
        kids.get_ref<nlohmann::json::array_t&>().reserve(g->numChildren());
        Bounds folded, inside;
        for (auto& c : g->children()) {
            Bounds childLocal, childContent;
            kids.push_back(probeNode(*c, childLocal, childContent));
            folded.addTransformed(c->localMatrix(), childLocal);
            inside.add(childContent);
        }
        local = g->clips ? g->clipRect : folded;
        content = g->clips ? g->DisplayObject::contentBounds() : inside;
        width = local.empty ? 0 : local.xMax - local.xMin;
        height = local.empty ? 0 : local.yMax - local.yMin;
    } else {
        local = o.localRect();
        content = o.contentBounds();
        width = o.width();
        height = o.height();
    }
    // Members go in in their keys' order, each at the end: no key is looked for.
    nlohmann::json j(nlohmann::json::value_t::object);
    auto& members = j.get_ref<nlohmann::json::object_t&>();
    auto put = [&members](const char* key, nlohmann::json value) { members.emplace_hint(members.end(), key, std::move(value)); };
    const bool scaled = o.xScale != 1 || o.yScale != 1;
    put("alpha", o.alpha);
    if (o.blendMode != BlendMode::Normal) put("blendMode", blendModeName(o.blendMode));
    if (!content.empty) put("bounds", {{"xMin", content.xMin}, {"yMin", content.yMin}, {"xMax", content.xMax}, {"yMax", content.yMax}});
    if (g) put("children", std::move(kids));
    // What a clipping group shows of its children is within its bounds.
    if (g && g->clips) put("clips", true);
    // A text's colour, for the checks that it reads against what is drawn behind it.
    if (t) put("color", {o.fill.r, o.fill.g, o.fill.b, o.fill.a});
    if (t) put("fontSize", t->fontSize);
    if (sp) put("frame", sp->frameIndex());
    put("height", height);
    if (img) put("image", img->path);
    put("kind", o.kind());
    if (!o.name.empty()) put("name", o.name);
    if (o.rotation != 0) put("rotation", o.rotation);
    if (sp) put("sequence", sp->sequence());
    if (t) put("text", t->text);
    put("visible", o.isVisible);
    put("width", width);
    put("x", o.x);
    if (scaled) put("xScale", o.xScale);
    put("y", o.y);
    if (scaled) put("yScale", o.yScale);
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
