/*
 * Keeps a layer's children in the order of y plus relativeY, so that a larger sum is drawn later.
 * Depth data comes from FieldTraits or, failing that, from the first reader that knows the object.
 * The list of weak entries is filled by append, removeUnused or firstTimeSorting; sort drops the
 * dead ones, refreshes the values and hands the list to order, which works out the child order in
 * buffers kept between calls. Those buffers are shared, so order must not be entered again while
 * it runs.
 */
#include "Script/Game/Fields/Sorter.h"

#include <algorithm>
#include <cstdint>

#include "Script/Boid/Boid.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Fields/KnownCast.h"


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
             auto* b = knownCast<BoidGroup>(o);
             if (!b) return std::nullopt;
             // Creature groups report a relativeY of 0 as already set, so firstTimeSorting does
             // not try to set one; setRelativeY skips their null setter.
             return DepthInfo{!b->type.empty() && !b->willRemoved, 0, true};
         },
         nullptr},
        {[](const DisplayObject& o) -> std::optional<DepthInfo> {
             auto* p = knownCast<PooledGroup>(o);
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

// Built on first use, so a reader can be added even from another file's static initialiser. Added
// readers come after the built-in ones, and the first to answer wins.
std::vector<DepthReader>& readers() {
    static std::vector<DepthReader> r = knownReaders();
    return r;
}
} // namespace

void addDepthReader(DepthReader reader) { readers().push_back(std::move(reader)); }

// Asked of every child of the sorted layer each frame.
DepthInfo depthInfo(const DisplayObject& obj) {
    if (auto* f = knownCast<FieldTraits>(obj))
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
    // Every entry of the layer's children, in one walk of the list.
    for (auto& e : list_)
        if (auto o = e.obj.lock(); o && o->parent() == layer) e.value = sortValue(*o);
}

// Refills the list from the layer's present children, so it also picks up those that were never
// appended.
void Sorter::removeUnused() {
    list_.clear();
    if (!sortedLayer_) return;
    for (auto& c : sortedLayer_->children())
        if (const DepthInfo d = depthInfo(*c); d.takesPart) list_.push_back({c, c->y + d.relativeY});
}

bool Sorter::contains(const DisplayObject* obj) const {
    return std::any_of(list_.begin(), list_.end(), [&](const Entry& e) { return e.obj.lock().get() == obj; });
}

// The object must already be owned by a shared_ptr, or shared_from_this throws. Duplicates are not
// checked; order goes by an object's last entry.
void Sorter::append(DisplayObject& obj) { list_.push_back({obj.shared_from_this(), sortValue(obj)}); }

// Linear probing in a table whose size is a power of two, so a mask does for the modulo. The probe
// ends because order keeps at least half the places free.
Sorter::Listed* Sorter::listed(const DisplayObject* obj, bool add) {
    const size_t mask = listed_.size() - 1;
    for (size_t at = (reinterpret_cast<std::uintptr_t>(obj) >> 4) * 0x9E3779B97F4A7C15ull & mask;; at = (at + 1) & mask) {
        Listed& l = listed_[at];
        if (l.obj == obj) return &l;
        if (!l.obj) {
            if (!add) return nullptr;
            l.obj = obj;
            return &l;
        }
    }
}

void Sorter::order(Group& layer, std::vector<Entry>& entries) {
    // A stable order without the scratch buffer a stable sort takes from the heap every frame.
    for (size_t i = 0; i < entries.size(); ++i) entries[i].rank = i;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.value < b.value || (a.value == b.value && a.rank < b.rank); });
    // The layer ends as if each entry were inserted in turn: the children no entry
    // names first, as they stood, then the listed ones in their order, each where its
    // last entry puts it.
    size_t room = 16;
    while (room < 2 * entries.size()) room *= 2;
    // 9 entries need 18 places, so room has gone from 16 to 32.
    listed_.assign(room, Listed{});
    live_.clear();
    // Entries whose object is gone or sits in another layer get null and move nothing.
    for (auto& e : entries) {
        auto o = e.obj.lock();
        const DisplayObject* child = o && o->parent() == &layer ? o.get() : nullptr;
        live_.push_back(child);
        if (child) listed(child, true);
    }
    wanted_.clear();
    const auto& children = layer.children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (Listed* l = listed(children[i].get(), false)) l->child = i;
        else wanted_.push_back(children[i]);
    }
    const size_t unlisted = wanted_.size();
    // Walked from the back so that an object's last entry counts: sorted entries A, B, A give A, B
    // here and B, A after the reversal.
    for (size_t i = entries.size(); i-- > 0;) {
        if (!live_[i]) continue;
        Listed* l = listed(live_[i], false);
        if (l->placed) continue;
        l->placed = true;
        wanted_.push_back(children[l->child]);
    }
    std::reverse(wanted_.begin() + static_cast<std::ptrdiff_t>(unlisted), wanted_.end());
    // Where nobody passed anybody the layer stays as it is.
    if (!std::equal(wanted_.begin(), wanted_.end(), children.begin(), children.end())) layer.reorderChildren(wanted_);
    // Lets go of the shared pointers, so a removed child is not kept alive until the next sort;
    // the capacity stays.
    wanted_.clear();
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
    // The sorted layer's entries are kept for the coming frames; those of another layer are
    // dropped after this one ordering.
    if (layer == sortedLayer_) list_ = std::move(entries);
}

} // namespace Script::Game::Fields
