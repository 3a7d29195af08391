#pragma once
// A save slot's card as the title's load page and the pause menu's save and
// load pages show it: name, level, place, play time, gold, time stamp and the
// active djinn, read from the slot file without loading it; and the list of
// cards, one per slot, in a scroll view.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/ScrollView.h"

namespace Script::Game {

class TitleSheet;

// What a save slot holds, for its card.
struct SaveSlotSummary {
    double totalElapsedTime = 0; // seconds
    std::string timeStamp;
    double gold = 0;
    std::string displayName;
    std::string place; // the place row's display name
    long level = 1;
    std::vector<std::string> activeDjinns;
};

class SaveSlotCard {
public:
    static constexpr size_t kDjinnSlots = 6; // the hero's djinn slots, one icon each
    int slot = 0;
    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::Image> panel, panelSelected;
    std::shared_ptr<platform::Text> label, nameText, levelText, placeText, goldText, timeText, stampText, emptyText;
    std::shared_ptr<platform::Image> goldIcon, timeIcon;
    std::shared_ptr<platform::Group> djinnGroup;
    const TitleSheet* hud = nullptr;   // the card's pictures
    const TitleSheet* djinns = nullptr; // the djinn avatars
    bool filled = false;
    double halfWidth() const; // of the panel, in the card's units

    void setActive(bool isActive);
    void update(const SaveSlotSummary& record);
    void clear() {}
    nlohmann::json probe() const;

    // The card record of a complete slot record (nullopt when incomplete).
    static std::optional<SaveSlotSummary> summaryOf(const nlohmann::ordered_json& record);
    static bool isNotCompleteState(const nlohmann::ordered_json& record) { return !summaryOf(record); }
    // The play-time text of a card: "99+", "<h>h" or "<m>m".
    static std::string playTimeText(double seconds);
    // What a slot shows now, as a load would take it; nothing (logged) for a slot without a whole game.
    // `present`: whether a file is there at all (a damaged one too).
    static std::optional<SaveSlotSummary> readSummary(int slot, bool* present = nullptr);
    // A slot file that is there but holds no whole game: the card says so until it is filled.
    void markDamaged();
};

// The cards 0 to the highest slot in a scroll view of `parent`; a press on a
// card shows its pressed look, a drag scrolls the list, a release inside it
// calls `onRelease(slot)`.
struct SaveSlotList {
    std::shared_ptr<platform::ScrollView> scroll;
    std::map<int, SaveSlotCard> slots;

    SaveSlotList(platform::Group& parent, const std::string& id, double left, double top, double width, double height,
                 const TitleSheet& hud, const TitleSheet& djinns);
    void listen(std::function<void(int slot)> onRelease, std::function<bool()> enabled = nullptr);
    void unlisten();
    // Every card from its slot file again; a slot without a whole game keeps its card.
    void refresh();
    nlohmann::json probe() const;
};

} // namespace Script::Game
