// After the ending, the newest save a player has is the park's automatic slot, which the
// aftermath of the final battle wrote and the ending's load page takes back (the ending and
// the arrival after it write none). Loaded there, the hero walks east out by the palace
// door, which plays the throne room's talk below Hamid's old house once and leaves him on
// the world map with a fresh save that has it behind him (in which the park's door starts
// nothing more). Played as the playthrough plays the story to the ending, in Indonesian,
// from the cardinal's slot.
#include <algorithm>

#include "SlotPlay.h"
#include "StoryLog.h"

namespace {

using Json = nlohmann::json;

class PostEndingSlot : public e2e::SlotPlay {};

std::vector<std::string> eventsStarted(const Json& d) {
    std::vector<std::string> out;
    for (const auto& e : d["scene"]["EventManager"]["eventLog"])
        if (e.value("phase", "") == "start") out.push_back(e.value("event", ""));
    return out;
}

std::string running(const Json& d) {
    const auto& r = d["scene"]["EventManager"]["running"];
    return r.is_object() ? r.value("name", "") : "";
}

TEST_F(PostEndingSlot, WalkedOutOfTheParkByItsDoorItPlaysTheThroneRoomsTalkOnceAndSavesItBehind) {
    const std::string lang = "0";
    playFrom("Capture-And-Cardinal", {"Hadjara-Again", "Siege", "Ending"}, lang);
    if (HasFatalFailure()) return;
    const auto park = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot0"));
    ASSERT_EQ(park["Player"]["lastPosition"]["map"], "palace-park-noon") << "the ending wrote no slot";
    ASSERT_FALSE(park["EventManager"]["startedEvent"].contains("The-Throne"));

    // "Continue", the automatic slot's card, "yes"; east to the palace door, which acts once
    // the hero stands in it.
    const std::string timeline = "60 tap 448 220\n140 tap 244 98\n160 tap 329 182\n"
                                 "420 key-down Right\n480 key-up Right\n";
    constexpr long kLoaded = 400, kTalk = 760, kMap = 1360;
    const auto d = playDumping<long>(timeline, {kLoaded, kTalk, kMap},
                                     {"--headless", "--frames", std::to_string(kMap + 1), "--set", "isSplashScreen=false", "--set",
                                      "gameMode=menu", "--set", "lang=" + lang, "--set", "skipDialogs=true"},
                                     "log,scene.isGameLoaded,scene.field.current,scene.field.player,scene.EventManager");
    const Json &loaded = d.at(kLoaded), &talk = d.at(kTalk), &map = d.at(kMap);
    ASSERT_TRUE(e2e::gameLoaded(loaded, "palace-park-noon"));
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 2400);

    EXPECT_EQ(running(talk), "The-Throne");
    EXPECT_EQ(talk["scene"]["field"]["current"], "DungeonHamid");

    ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
    EXPECT_EQ(running(map), "");
    EXPECT_EQ(eventsStarted(map), std::vector<std::string>{"The-Throne"}) << "once, and nothing after it";
    EXPECT_EQ(e2e::beatsOf(map, "The-Throne"), e2e::upTo(1));
    EXPECT_EQ(e2e::brokenTexts(map), std::vector<std::string>{});
    const auto saved = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot0"));
    EXPECT_EQ(saved["Player"]["lastPosition"]["map"], "Dulshara") << "the arrival saves";
    EXPECT_TRUE(saved["EventManager"]["startedEvent"].contains("The-Throne"));
}

} // namespace
