#pragma once
// The states the story brings a map in, for the sweeps: each kept story slot (its
// documents committed by the playthrough), and the story just before an event (the
// last kept slot without it, with the events that lead to it by the story's order
// marked started on top). Loaded into the in-process game as the load page loads a slot.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/InProcessGame.h"
#include "e2e/StorySlots.h"

namespace sweeps {

inline nlohmann::json readJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

struct StoryState {
    std::string name;
    std::string slotChain; // the kept chain whose slot is loaded
    int slot = 0;
    std::set<std::string> more; // story events started on top of the slot's
};

inline std::set<std::string> startedIn(const std::string& chain, int slot, const std::string& lang) {
    const auto j = readJson(e2e::storySlotFolder(chain, lang) / ("saveSlot" + std::to_string(slot)));
    std::set<std::string> out;
    if (j.is_object() && j.contains("EventManager") && j["EventManager"].contains("startedEvent"))
        for (const auto& [name, on] : j["EventManager"]["startedEvent"].items())
            if (on == true) out.insert(name);
    return out;
}

// The events a player has seen when `event` is about to start, by the story's order.
inline std::set<std::string> leadingTo(const std::string& event) {
    std::set<std::string> out;
    for (auto p = Script::Game::Events::storyPredecessor(event); p && !out.count(*p); p = Script::Game::Events::storyPredecessor(*p))
        out.insert(*p);
    return out;
}

class StoryStates {
public:
    explicit StoryStates(std::string lang) : lang_(std::move(lang)) {
        for (const auto& c : e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt"))
            if (c.kept) {
                kept_.push_back(c);
                records_.push_back(startedIn(c.name, c.slot, lang_));
            }
    }
    std::vector<StoryState> slots() const {
        std::vector<StoryState> out;
        for (const auto& c : kept_) out.push_back({"the slot of " + c.name, c.name, c.slot, {}});
        return out;
    }
    // Just before `event`, with `also` started too (events that bring its spot in); none when
    // every kept slot has it.
    std::optional<StoryState> before(const std::string& event, const std::set<std::string>& also = {}) const {
        auto seen = leadingTo(event);
        for (const auto& a : also) {
            seen.insert(a);
            for (const auto& e : leadingTo(a)) seen.insert(e);
        }
        seen.erase(event);
        for (size_t i = kept_.size(); i-- > 0;) {
            if (records_[i].count(event)) continue;
            StoryState s{"just before " + event + " (the slot of " + kept_[i].name + ")", kept_[i].name, kept_[i].slot, {}};
            for (const auto& e : seen)
                if (!records_[i].count(e)) s.more.insert(e);
            return s;
        }
        return std::nullopt;
    }
    const std::string& lang() const { return lang_; }

private:
    std::string lang_;
    std::vector<e2e::PlaythroughChain> kept_;
    std::vector<std::set<std::string>> records_;
};

// The in-process game, in the language of the slots it loads.
class StoryGame : public ingame::InProcessGame {
protected:
    explicit StoryGame(std::string lang = "1") : states(lang) {}
    void configure() override { ::Text::NewGameState::set("lang", states.lang()); }

    // Loads the state's slot from the documents, as the load page does, and adds its events.
    bool loadState(const StoryState& s) {
        namespace fs = std::filesystem;
        using Script::scene;
        const std::string file = "saveSlot" + std::to_string(s.slot);
        fs::copy_file(e2e::storySlotFolder(s.slotChain, states.lang()) / file, docs / file, fs::copy_options::overwrite_existing);
        for (const char* old : {".bak", ".new"}) fs::remove(docs / (file + old));
        auto reply = scene.dispatchEvent("debugLoadSlot", {{"slot", s.slot}});
        if (!reply.value("isSuccess", false)) return false;
        const bool settled = runUntil([] { return scene.Field && scene.Field->ready && !scene.LoadingScreen->isShown(); }, 900);
        for (const auto& e : s.more) scene.Field->EventManager->startedEvent.insert(e);
        return settled;
    }

    StoryStates states;
};

} // namespace sweeps
