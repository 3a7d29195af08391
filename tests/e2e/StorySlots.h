// The story slots: the documents a chain of tests/e2e/Playthrough.txt left at its
// end ("keep" after its "end" line), committed under tests/e2e/story-slots/CHAIN/
// in each language. The playthrough runs in pieces, each from the story slot
// before its first chain to the next; the piece that plays a kept chain checks
// it left the committed documents, which is what joins the pieces into one play
// from New Game. scripts/playthrough/rewrite-slots plays the file and writes them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Playthrough.h"

namespace e2e {

inline std::string languageName(const std::string& lang) {
    return lang == "0" ? "Indonesian" : lang == "1" ? "English" : "Japanese";
}

inline constexpr const char* kRewriteSlots = "scripts/playthrough/rewrite-slots";

inline std::filesystem::path storySlotsFolder() { return std::filesystem::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots"; }
inline std::filesystem::path storySlotFolder(const std::string& chain, const std::string& lang) {
    return storySlotsFolder() / chain / languageName(lang);
}

// What the next chain reads of the documents: the slot it loads from "Continue" and the
// app-wide save (the agreement, the settings).
inline std::vector<std::string> storySlotDocuments(const PlaythroughChain& chain) {
    return {"saveSlot" + std::to_string(chain.slot), "appSave"};
}

// On the title: "Continue", the slot's card, "yes"; the cards stand 62 units apart from the automatic slot's.
inline std::string continueTimeline(int slot) {
    return "60 tap 448 220\n140 tap 244 " + std::to_string(98 + 62 * slot) + "\n160 tap 329 182\n";
}

// Fields the game fills from the wall clock (quest stamps, play time, when an item was
// taken, the day the ruby dispenser last counted), which no two runs share, and the
// slot's count of saves, which counts how the slot was reached, not the story.
inline bool wallClockField(const std::string& pointer) {
    static const std::regex clock(R"((/activeTimeStamp|^/saveCounter|^/PlayTimer/(timeStamp|totalElapsedTime)|^/ItemManager/.*/time|)"
                                  R"(^/(Player/(equipments|quicks)|HUD/slotsItem)/[^/]+/time|)"
                                  R"(^/IndependentSave/rubyDispenserLastUpdateDays)$)");
    return std::regex_search(pointer, clock);
}

// Where a written document differs from the kept one, field by field (JSON pointers), but
// for the wall clock's fields.
inline void documentDifferences(const nlohmann::json& kept, const nlohmann::json& written, const std::string& at,
                                std::vector<std::string>& out) {
    if (wallClockField(at)) return;
    if (kept.is_object() && written.is_object()) {
        for (const auto& [key, value] : kept.items())
            if (written.contains(key)) documentDifferences(value, written[key], at + "/" + key, out);
            else if (!wallClockField(at + "/" + key)) out.push_back(at + "/" + key + ": kept " + value.dump() + ", not written");
        for (const auto& [key, value] : written.items())
            if (!kept.contains(key) && !wallClockField(at + "/" + key))
                out.push_back(at + "/" + key + ": not kept, written " + value.dump());
        return;
    }
    if (kept.is_array() && written.is_array()) {
        const size_t n = std::min(kept.size(), written.size());
        for (size_t i = 0; i < n; ++i) documentDifferences(kept[i], written[i], at + "/" + std::to_string(i), out);
        if (kept.size() != written.size())
            out.push_back(at + ": kept " + std::to_string(kept.size()) + " entries, written " + std::to_string(written.size()));
        return;
    }
    if (kept != written) out.push_back(at + ": kept " + kept.dump() + ", written " + written.dump());
}

inline std::vector<std::string> documentDifferences(const nlohmann::json& kept, const nlohmann::json& written) {
    std::vector<std::string> out;
    documentDifferences(kept, written, "", out);
    return out;
}

// Set when scripts/playthrough/rewrite-slots plays the file: the folder that carries each
// language's documents from one piece to the next, so the slots are written by one
// unbroken play from New Game.
inline const char* rewritingStorySlots() {
    const char* carry = std::getenv("MIRAGE_REWRITE_STORY_SLOTS");
    return carry && *carry ? carry : nullptr;
}

// A documents folder copied with its files' times: a slot loads the newest whole of its
// file and its backups, by their times.
inline void copyDocuments(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& e : std::filesystem::directory_iterator(from)) {
        if (!e.is_regular_file()) continue;
        const auto target = to / e.path().filename();
        std::filesystem::copy_file(e.path(), target, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::last_write_time(target, e.last_write_time());
    }
}

// One piece of the playthrough in one language: chains `first` to `last`.
struct PlaythroughPiece {
    std::string lang;
    size_t first = 0, last = 0;
    std::string name;  // the first chain's
    std::string error; // the file could not be read
};

inline void PrintTo(const PlaythroughPiece& p, std::ostream* os) {
    *os << languageName(p.lang) << ", chains " << p.first << " to " << p.last;
}

// Each language's pieces in the file's order: a piece ends at a kept chain or the last.
inline std::vector<PlaythroughPiece> playthroughPieces() {
    std::vector<PlaythroughPiece> pieces;
    std::vector<PlaythroughChain> chains;
    try {
        chains = readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    } catch (const std::exception& e) {
        return {PlaythroughPiece{"1", 0, 0, "Unreadable", e.what()}};
    }
    for (const char* lang : {"1", "0", "2"})
        for (size_t first = 0, i = 0; i < chains.size(); ++i)
            if (chains[i].kept || i + 1 == chains.size()) {
                pieces.push_back({lang, first, i, chains[first].name, ""});
                first = i + 1;
            }
    return pieces;
}

} // namespace e2e
