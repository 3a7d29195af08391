#pragma once
// Handles to field objects that the hero points at but does not own: the
// sensors it stands in and the items under it. The field may free them at any
// time (a map rebuilt while the hero stands in a talk radius), and no contact
// end comes for a body that is gone, so each handle watches the display
// object's life and reads as empty once it is freed.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Display.h"

namespace Script::Game::Fields {

template <class T>
class Watched {
public:
    Watched() = default;
    Watched(T* p) { *this = p; }
    Watched& operator=(T* p) {
        item_ = p;
        alive_.reset();
        auto* d = dynamic_cast<const platform::DisplayObject*>(p);
        if (d) alive_ = d->weak_from_this();
        // An object no shared pointer holds (a test's own) cannot be watched; it is taken as it is.
        watched_ = d && !alive_.expired();
        return *this;
    }
    // The object, or null once it is freed.
    T* get() const { return item_ && (!watched_ || !alive_.expired()) ? item_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Compares the address only, so a freed object can still be let go of.
    bool is(const T* p) const { return item_ == p; }

private:
    T* item_ = nullptr;
    bool watched_ = false;
    std::weak_ptr<const platform::DisplayObject> alive_;
};

// The objects touched, in the order they were touched; freed ones drop out.
template <class T>
class Touching {
public:
    bool insert(T* p) {
        prune();
        if (!p || contains(p)) return false;
        entries_.emplace_back(p);
        return true;
    }
    bool erase(const T* p) {
        auto n = entries_.size();
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [p](const Watched<T>& w) { return w.is(p); }),
                       entries_.end());
        return entries_.size() != n;
    }
    void clear() { entries_.clear(); }
    // The first touched that still exists, or null.
    T* first() {
        prune();
        return entries_.empty() ? nullptr : entries_.front().get();
    }
    bool empty() { return first() == nullptr; }
    size_t size() {
        prune();
        return entries_.size();
    }
    bool contains(const T* p) const {
        return std::any_of(entries_.begin(), entries_.end(), [p](const Watched<T>& w) { return w.is(p) && w.get(); });
    }
    template <class F>
    void forEach(F&& f) {
        prune();
        auto copy = entries_; // `f` may let go of what it is given
        for (auto& w : copy)
            if (T* p = w.get()) f(p);
    }

private:
    void prune() {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Watched<T>& w) { return !w.get(); }),
                       entries_.end());
    }
    std::vector<Watched<T>> entries_;
};

} // namespace Script::Game::Fields
