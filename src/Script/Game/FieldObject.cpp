/*
 * Keeps finished field objects for reuse. `get` hands out the oldest idle instance; when there is
 * none it takes a stocked one, or builds one through `create`, and sends it through `dispose`, so
 * that a new instance enters use by the same path as a returned one. `dispose` appends to the list
 * for the object's type and name, and `get` takes from its front. `stockUp` fills a separate stock
 * ahead of need, which `get` draws on before building.
 */
#include "Script/Game/FieldObject.h"

#include "Script/Game/Fields/Sorter.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"

namespace Script::Game {

// Looks the key up with `find`, so asking about an unused key adds no list. Stocked instances are
// not counted.
size_t FieldObjectInstances::idle(const std::string& key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? 0 : it->second.size();
}

size_t FieldObjectInstances::idleTotal() const {
    size_t n = 0;
    for (auto& [k, l] : lists_) n += l.size();
    return n;
}

void FieldObjectInstances::removeAll() {
    // Moved out first: an instance's remove() may not reach back into a list being emptied.
    auto lists = std::move(lists_);
    auto stocks = std::move(stocks_);
    // A moved-from map is valid but its contents are unspecified; clearing makes both surely
    // empty. The `made` counts go too, so a later `stockUp` starts from zero.
    lists_.clear();
    stocks_.clear();
    for (auto& [k, l] : lists)
        for (auto it = l.rbegin(); it != l.rend(); ++it) (*it)->remove();
    for (auto& [k, s] : stocks)
        for (auto it = s.ready.rbegin(); it != s.ready.rend(); ++it) (*it)->remove();
}

FieldObject::FieldObject(Fields::World& world, std::string type, std::string name)
    : world(world), type(std::move(type)), name(std::move(name)) {}

void FieldObject::dispose() {
    if (!instances_) return; // built outside a class's get: nothing to return to
    // Needs an instance owned by a shared_ptr, and one call per use: a second would list the same
    // instance twice.
    instances_->list(type, name).push_back(shared_from_this());
}

void FieldObject::show(const FieldObjectConfig&) {}

FrameUse FieldObject::enterFrame(const platform::FrameEvent*) { return FrameUse::NotUsed; }

Fields::FieldTraits* FieldObject::traits() const { return dynamic_cast<Fields::FieldTraits*>(group.get()); }

// Without traits a given flag is dropped and the answer is false.
bool FieldObject::willRemoved(std::optional<bool> flag) {
    auto* t = traits();
    if (!t) return false;
    if (flag) t->willRemoved = *flag;
    return t->willRemoved;
}

std::string FieldObject::getType() const {
    auto* t = traits();
    return t ? t->type : std::string();
}

std::shared_ptr<FieldObject> FieldObjectClass::get(FieldObjectInstances& instances, const std::string& type,
                                                   const std::string& name, const FieldObjectConfig& config) {
    auto& list = instances.list(type, name);
    if (list.empty()) {
        auto& stock = instances.stock(type, name);
        std::shared_ptr<FieldObject> made;
        if (!stock.ready.empty()) {
            made = std::move(stock.ready.back());
            stock.ready.pop_back();
        } else {
            made = create(type, name, config);
            if (!made) return nullptr;
            // Must come before `dispose`, which returns early while no pool is set.
            made->joinPool(instances);
            ++stock.made;
        }
        made->dispose();
        if (list.empty()) { // a subclass's dispose that forgot its base
            platform::log().warning("FieldObject: \"" + FieldObjectInstances::key(type, name) +
                                    "\" did not reach its pool");
            return made;
        }
    }
    auto o = std::move(list.front()); // oldest first
    // Shifts the rest down and keeps the capacity, so the order of return holds.
    list.erase(list.begin());
    return o;
}

void FieldObjectClass::stockUp(FieldObjectInstances& instances, const std::string& type, const std::string& name,
                               size_t count) {
    instances.list(type, name).reserve(count);
    auto& stock = instances.stock(type, name);
    stock.ready.reserve(count);
    static const FieldObjectConfig none = FieldObjectConfig::object();
    // `made` also counts instances built by `get` and does not fall when one is handed out: with 1
    // made and a count of 3, two are built, and a repeat call builds none.
    while (stock.made < count) {
        auto made = create(type, name, none);
        // A refusal leaves `made` unchanged, so going on could loop forever.
        if (!made) return;
        made->joinPool(instances);
        // Its pictures are read now, not on the frame it is first shown.
        if (made->group) platform::readyPictures(*made->group, platform::Pictures::All);
        stock.ready.push_back(std::move(made));
        ++stock.made;
    }
}

} // namespace Script::Game
