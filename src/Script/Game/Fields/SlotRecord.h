#pragma once
// One stack of the bag, one quick slot or one equipment slot. The record is
// shared by reference between the bag, the quick slots, the HUD roulette and
// the equipment slots: moving an item moves the record, and a count changed
// in one view is seen by all of them.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {

struct SlotRecord {
    static constexpr int MAX_STACK_EVER = 99;
    // `time` is on the play clock, which never counts further.
    static constexpr double MAX_TIME = 100'000'000'000;

    std::string name;    // item id (or skill id); an emptied slot keeps its last name
    double num = 0;      // units in the stack; a skill's level on skill entries
    double time = 0;     // play-clock seconds when the stack was made or topped up
    bool deleted = false; // an empty slot
    bool isSkill = false;
    bool isNew = false;
    int quickSlot = 0; // the quick slot holding the record, 0 for none
    bool equiped = false;

    bool isEmpty() const { return deleted || name.empty(); }
    static std::shared_ptr<SlotRecord> empty(double time = 0);
    static std::shared_ptr<SlotRecord> item(const std::string& name, double num, double time);

    // A record as a save or the new-game state holds it. Nothing for null;
    // a record that cannot be one (no name, wrong kinds) is nothing too, with
    // `problem` saying why. A `time` off the play clock is cut to it, with
    // `repaired` saying so. Counts are not range-checked here: the bag does.
    static std::shared_ptr<SlotRecord> fromJson(const nlohmann::json& j, std::string& problem, std::string& repaired);
    nlohmann::ordered_json toJson() const;
};

using SlotRef = std::shared_ptr<SlotRecord>;

} // namespace Script::Game::Fields
