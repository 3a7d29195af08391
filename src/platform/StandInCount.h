#pragma once
// The stand-ins a display tree shows, counted without drawing it (a headless run
// draws only the frames it shoots): every visible image whose picture file is
// missing, and every plain shape put where a picture belongs (a shape that names
// a stand-in kind). Kept as a running tally over the frames it is taken on.
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace platform {

class StandInTally {
public:
    // The stand-ins `root` shows now, added to the tally; returns how many.
    int take(const DisplayObject& root);
    // Whether the picture's file is there, found before a look needs it.
    void learn(const std::string& path);
    int total() const { return total_; }
    int looks() const { return looks_; }
    nlohmann::json probe() const;

private:
    int total_ = 0, looks_ = 0;
    std::set<std::string> what_; // the pictures they stand for, at most a few dozen kept
};

StandInTally& standInTally();

} // namespace platform
