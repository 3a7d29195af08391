// The tutorial's talk spots: where the hero walks into one in the yard, the streets past it or
// the split, the action button turns to "look" and a tap shows his remark, whole, in each
// language. The run is the story's first chain, paused after the yard's fight, when the hero is
// free and no foe stands in the sections; each spot is walked into from its west side.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "StoryPlaythrough.h"

namespace {

using e2e::StoryPlaythrough;
using Json = nlohmann::json;

struct Spot {
    const char* name;
    const char* section;
    const char* text; // the key of its line
};

const Spot kSpots[] = {
    {"hidden-shop-1", "2", "hidden-tutorialfight-shop-1"},     {"hidden-shop-2", "2", "hidden-tutorialfight-shop-2"},
    {"hidden-shop-3", "2", "hidden-tutorialfight-shop-3"},     {"hidden-box-1", "2", "hidden-tutorialfight-box-1"},
    {"hidden-wrongway-1", "2", "hidden-tutorialfight-wrongway-1"}, {"hidden-shop-4", "3", "hidden-tutorialfight-shop-4"},
    {"hidden-shop-5", "3", "hidden-tutorialfight-shop-5"},     {"hidden-house-1", "4", "hidden-tutorialsplit-house-1"},
    {"hidden-blockway-1", "4", "hidden-tutorialsplit-blockway-1"}, {"hidden-house-2", "5", "hidden-tutorialsplit-house-2"},
    {"hidden-blockway-2", "5", "hidden-tutorialsplit-blockway-2"},
};

// The door each section is entered by when the run goes there.
const std::map<std::string, std::pair<std::string, std::string>> kEntered{
    {"2", {"3", "pintu1"}}, {"3", {"2", "pintu1"}}, {"4", {"3", "pintu1"}}, {"5", {"4", "pintu1"}}};

class TutorialSpots : public StoryPlaythrough {
protected:
    static Json table(const std::string& file) {
        return Json::parse(std::ifstream(std::string(MIRAGE_SOURCE_DIR) + "/data/" + file));
    }
    // A spot's record on the tutorial map.
    static Json spotOnMap(const std::string& name) {
        const Json map = table("Image/Battle/Tutorial/Tutorial.json");
        for (const auto& o : map["object"])
            if (o.value("type", "") == "hidden-dialog" && o.value("name", "") == name) return o;
        return Json();
    }
};

TEST_F(TutorialSpots, WalkingIntoEachSpotOfTheTutorialAndTappingShowsTheHerosRemarkInEachLanguage) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_FALSE(chains.empty());
    // The yard's fight is over, the hero not yet at its north gate.
    const long kFree = chains[0].frameOf("free", 3300);
    constexpr long kEach = 300;   // frames a spot takes
    const std::map<std::string, std::string> texts{{"0", "Text/ID/Dialogs-Localized-id.json"},
                                                   {"1", "Text/EN/Dialogs-Localized-en.json"},
                                                   {"2", "Text/JP/Dialogs-Localized-jp.json"}};
    for (const std::string l : {"0", "1", "2"}) {
        SCOPED_TRACE("language " + l);
        std::filesystem::remove_all(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::string input;
        std::istringstream first(chains[0].timeline(l));
        for (std::string line; std::getline(first, line);)
            if (std::stol(line) < kFree) input += line + "\n";
        std::vector<long> frames{kFree};
        std::string section = "2";
        long f = kFree;
        for (const auto& s : kSpots) {
            const Json spot = spotOnMap(s.name);
            ASSERT_TRUE(spot.is_object()) << s.name << " is not on the tutorial map";
            ASSERT_EQ(spot["section"], s.section);
            if (section != s.section) {
                const auto& [from, door] = kEntered.at(s.section);
                input += std::to_string(f) + " event changeSection " +
                         Json{{"target", s.section}, {"source", from}, {"portalID", door}}.dump() + "\n";
                section = s.section;
            }
            // West of the spot, then the stick east for eight frames: about 40 units, into it.
            const double x = spot["x"].get<double>() - spot["width"].get<double>() / 2 - 20, y = spot["y"];
            input += std::to_string(f + 150) + " event testPlacePlayer " + Json{{"x", x}, {"y", y}}.dump() + "\n";
            input += std::to_string(f + 160) + " touch-began 69 261\n" + std::to_string(f + 165) + " touch-moved 109 261\n" +
                     std::to_string(f + 173) + " touch-ended 109 261\n";
            frames.push_back(f + 200); // the button says what it does here
            input += std::to_string(f + 210) + " " + e2e::kAttack + "\n";
            input += std::to_string(f + 240) + " tap 284 295\n"; // the line whole
            frames.push_back(f + 250);
            input += std::to_string(f + 260) + " tap 284 295\n"; // and closed
            frames.push_back(f + 290);
            f += kEach;
        }
        std::vector<std::string> args{"--headless", "--frames", std::to_string(f + 1), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=menu", "--set", "lang=" + l};
        auto d = playDumping(input, frames, args,
                             "scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,scene.field.enemies,"
                             "scene.HUD.Actions.attackBtn,scene.HUD.Dialog,scene.EventManager.running,log");
        ASSERT_TRUE(e2e::gameLoaded(d[kFree], "Tutorial"));
        ASSERT_EQ(d[kFree]["scene"]["EventManager"]["running"], nullptr) << "the hero is free";
        const Json words = table(texts.at(l));
        f = kFree;
        for (const auto& s : kSpots) {
            SCOPED_TRACE(s.name);
            const Json& near = d[f + 200]["scene"];
            EXPECT_EQ(near["field"]["section"], s.section);
            EXPECT_EQ(near["HUD"]["Actions"]["attackBtn"]["face"], "searchable") << near["field"]["player"].dump();
            const Json& box = d[f + 250]["scene"]["HUD"]["Dialog"];
            ASSERT_EQ(box["shown"], true) << box.dump();
            EXPECT_EQ(box["npc"], s.name);
            EXPECT_EQ(box["bust"]["body"], "zared");
            const std::string ns = std::string(s.text).find("tutorialfight") != std::string::npos ? "Tutorial-Fight" : "Tutorial-Split";
            std::string shown = box["text"];
            shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
            EXPECT_EQ(shown, words[ns][s.text].get<std::string>());
            EXPECT_EQ(e2e::sightFaults(d[f + 250]), std::vector<std::string>{});
            EXPECT_EQ(d[f + 290]["scene"]["HUD"]["Dialog"]["shown"], false) << "a tap closes it";
            f += kEach;
        }
    }
}

} // namespace
