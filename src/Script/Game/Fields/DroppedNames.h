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
    // `what` names one dropped thing ("unknown name"), `whats` more of them
    // (`what` with an "s" when not given); the line counts them and says what
    // became of them (`done`).
    explicit DroppedNames(std::string where, std::string what = "unknown name", std::string whats = {},
                          std::string done = "dropped")
        : where_(std::move(where)), what_(std::move(what)), whats_(whats.empty() ? what_ + "s" : std::move(whats)),
          done_(std::move(done)) {}
    void add(const std::string& name) {
        if (shown_.size() < kShown) shown_.push_back(platform::clipped(platform::validUtf8(name), 40));
        ++count_;
    }
    // The one line, when anything was dropped.
    size_t count() const { return count_; }
    void report() const {
        if (count_ == 0) return;
        std::string list;
        for (const auto& n : shown_) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        if (count_ > shown_.size()) list += ", ...";
        platform::log().warning(where_ + ": " + std::to_string(count_) + " " + (count_ == 1 ? what_ : whats_) +
                                " " + done_ + " (" + list + ")");
    }

private:
    static constexpr size_t kShown = 3;
    std::string where_, what_, whats_, done_;
    std::vector<std::string> shown_;
    size_t count_ = 0;
};

} // namespace Script::Game::Fields
