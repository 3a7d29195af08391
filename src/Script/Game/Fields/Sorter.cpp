#include "Script/Game/Fields/Sorter.h"

#include <algorithm>

#include "Script/Boid/Boid.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"


namespace Script::Game::Fields {

using platform::DisplayObject;
using platform::Group;

namespace {
// Creature groups and pooled effect groups carry their own traits.
std::vector<DepthReader> knownReaders() {
    using Boid::BoidGroup;
    using Creatures::Component::PooledGroup;
    return {
        {[](const DisplayObject& o) -> std::optional<DepthInfo> {
             auto* b = dynamic_cast<const BoidGroup*>(&o);
             if (!b) return std::nullopt;
             return DepthInfo{!b->type.empty() && !b->willRemoved, 0, true};
         },
         nullptr},
        {[](const DisplayObject& o) -> std::optional<DepthInfo> {
             auto* p = dynamic_cast<const PooledGroup*>(&o);
             if (!p) return std::nullopt;
             return DepthInfo{!p->type.empty() && !p->willRemoved, p->relativeY.value_or(0), p->relativeY.has_value()};
         },
         [](DisplayObject& o, double v) {
             auto* p = dynamic_cast<PooledGroup*>(&o);
             if (p) p->relativeY = v;
             return p != nullptr;
         }},
    };
}

std::vector<DepthReader>& readers() {
    static std::vector<DepthReader> r = knownReaders();
    return r;
}
} // namespace

void addDepthReader(DepthReader reader) { readers().push_back(std::move(reader)); }

DepthInfo depthInfo(const DisplayObject& obj) {
    if (auto* f = dynamic_cast<const FieldTraits*>(&obj))
        return {!f->type.empty() && !f->willRemoved, f->relativeY.value_or(0), f->relativeY.has_value()};
    for (const auto& r : readers())
        if (auto d = r.read(obj)) return *d;
    return {};
}

void setRelativeY(DisplayObject& obj, double value) {
    if (auto* f = dynamic_cast<FieldTraits*>(&obj)) {
        f->relativeY = value;
        return;
    }
    for (const auto& r : readers())
        if (r.setRelativeY && r.setRelativeY(obj, value)) return;
}

double Sorter::sortValue(const DisplayObject& obj) const { return obj.y + depthInfo(obj).relativeY; }

void Sorter::calculateSortValue(DisplayObject& obj) {
    for (auto& e : list_)
        if (e.obj.lock().get() == &obj) e.value = sortValue(obj);
}

void Sorter::prepareRelativeY(Group* layer) {
    if (!layer) layer = sortedLayer_;
    if (!layer) return;
    for (auto& c : layer->children()) calculateSortValue(*c);
}

void Sorter::removeUnused() {
    list_.clear();
    if (!sortedLayer_) return;
    for (auto& c : sortedLayer_->children())
        if (depthInfo(*c).takesPart) list_.push_back({c, sortValue(*c)});
}

bool Sorter::contains(const DisplayObject* obj) const {
    return std::any_of(list_.begin(), list_.end(), [&](const Entry& e) { return e.obj.lock().get() == obj; });
}

void Sorter::append(DisplayObject& obj) { list_.push_back({obj.shared_from_this(), sortValue(obj)}); }

void Sorter::order(Group& layer, std::vector<Entry>& entries) {
    // A stable order without the scratch buffer a stable sort takes from the heap every frame.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = i;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.value < b.value || (a.value == b.value && a.rank < b.rank); });
    // Inserting each in turn leaves the others first, as they stood, then these in
    // their order: where the layer already ends so (nobody passed anybody), it stays.
    const auto& children = layer.children();
    size_t at = children.size();
    bool inPlace = true;
    for (auto e = entries.rbegin(); e != entries.rend() && inPlace; ++e) {
        const DisplayObject* o = e->obj.lock().get();
        if (!o || o->parent() != &layer) continue;
        inPlace = at > 0 && children[--at].get() == o;
    }
    if (inPlace) return;
    for (auto& e : entries) {
        auto o = e.obj.lock();
        // Inserting moves the object to the top, so the largest value ends in front.
        if (o && o->parent() == &layer) layer.insert(o);
    }
}

void Sorter::sort() {
    if (!sortedLayer_) return;
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const Entry& e) { return e.obj.expired(); }), list_.end());
    for (auto& e : list_) e.value = sortValue(*e.obj.lock());
    order(*sortedLayer_, list_);
}

void Sorter::firstTimeSorting(Group* layer) {
    if (!layer) layer = sortedLayer_;
    if (!layer) return;
    std::vector<Entry> entries;
    for (auto& c : layer->children()) {
        DepthInfo d = depthInfo(*c);
        if (!d.hasRelativeY) setRelativeY(*c, 0);
        if (d.takesPart) entries.push_back({c, sortValue(*c)});
    }
    order(*layer, entries);
    if (layer == sortedLayer_) list_ = std::move(entries);
}

} // namespace Script::Game::Fields
