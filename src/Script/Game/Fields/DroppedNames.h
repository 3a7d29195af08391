#pragma once
// Names of a saved set that the game does not know (a story event, a place,
// a used object of no map of ours, a path): dropped on load so the next save
// does not write them back, and told in one line however many there are.
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace Script::Game::Fields {

class DroppedNames {
public:
    explicit DroppedNames(std::string where) : where_(std::move(where)) {}
    void add(const std::string& name) {
        if (shown_.size() < kShown) shown_.push_back(platform::clipped(platform::validUtf8(name), 40));
        ++count_;
    }
    // The one line, when anything was dropped.
    void report() const {
        if (count_ == 0) return;
        std::string list;
        for (const auto& n : shown_) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        if (count_ > shown_.size()) list += ", ...";
        platform::log().warning(where_ + ": " + std::to_string(count_) + (count_ == 1 ? " unknown name" : " unknown names") +
                                " dropped (" + list + ")");
    }

private:
    static constexpr size_t kShown = 3;
    std::string where_;
    std::vector<std::string> shown_;
    size_t count_ = 0;
};

} // namespace Script::Game::Fields
