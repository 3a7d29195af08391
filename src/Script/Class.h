#pragma once
// The pool protocol of short-lived objects (effects, projectiles, dropped
// items, field objects, pop-up numbers, pooled creatures): free instances
// are reused first in, first out, one list per kind. The pool owns every
// instance it made, free or in use; `removeAll` destroys them all, after
// which pointers handed out by `get` must not be used.
//
// Classes themselves are plain C++ classes: inheritance for `Class(Super)`,
// constructors for `initialize`, explicit calls of the base version for
// overriding.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/Log.h"

namespace Script {

template <class T, class Key = std::string>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Base form: a free instance of the unnamed list, made with T() if none is free.
    T* get() { return take(Key{}, [] { return std::make_unique<T>(); }); }

    // Keyed form: a free instance of the list `name`, made with T(name, args...)
    // if none is free. The arguments are only used to make a new one.
    template <class... Args>
    T* get(const Key& name, Args&&... args) {
        return take(name, [&] { return std::make_unique<T>(name, std::forward<Args>(args)...); });
    }

    // Gives an instance back: appended at the end of its list. An instance
    // given back twice is listed once; one this pool did not make is ignored.
    void dispose(T* instance) {
        auto it = entries_.find(instance);
        if (it == entries_.end()) {
            platform::log().warning("Pool: dispose of an object that is not in the pool");
            return;
        }
        if (it->second.free) return;
        it->second.free = true;
        free_[it->second.key].push_back(instance);
    }

    // Destroys every instance, free or in use.
    void removeAll() {
        auto entries = std::move(entries_);
        entries_.clear();
        free_.clear();
        entries.clear(); // destructors run after the pool is consistent again
    }

    std::size_t freeCount(const Key& name = Key{}) const {
        auto it = free_.find(name);
        return it == free_.end() ? 0 : it->second.size();
    }
    std::size_t size() const { return entries_.size(); }
    std::size_t inUseCount() const {
        std::size_t n = entries_.size();
        for (auto& [key, list] : free_) n -= list.size();
        return n;
    }
    bool isFree(const T* instance) const {
        auto it = entries_.find(const_cast<T*>(instance));
        return it != entries_.end() && it->second.free;
    }

private:
    struct Entry {
        std::unique_ptr<T> object;
        Key key;
        bool free = false;
    };

    template <class Make>
    T* take(const Key& name, Make&& make) {
        auto& list = free_[name];
        if (list.empty()) {
            // A new instance starts out free, at the end of its list.
            std::unique_ptr<T> made = make();
            T* raw = made.get();
            entries_.emplace(raw, Entry{std::move(made), name, true});
            free_[name].push_back(raw);
        }
        auto& fresh = free_[name];
        T* instance = fresh.front();
        fresh.pop_front();
        entries_[instance].free = false;
        return instance;
    }

    std::unordered_map<T*, Entry> entries_;
    std::map<Key, std::deque<T*>> free_;
};

// A class whose instances share one pool: `Instances()` of the class,
// `get`, `dispose` and `removeAll` as the design names them.
template <class T, class Key = std::string>
class Pooled {
public:
    // Never destroyed at exit: instances may hold display objects that are
    // gone by then. Maps free them with removeAll.
    static Pool<T, Key>& Instances() {
        static auto* pool = new Pool<T, Key>;
        return *pool;
    }
    template <class... Args>
    static T* get(Args&&... args) {
        return Instances().get(std::forward<Args>(args)...);
    }
    static void removeAll() { Instances().removeAll(); }
    void dispose() { Instances().dispose(static_cast<T*>(this)); }

protected:
    Pooled() = default;
    ~Pooled() = default;
};

} // namespace Script
