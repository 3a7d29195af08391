// A townsperson and a bed through the game, in each language: on the test
// town a rebel of New Rabab speaks his three lines from the dialog table (the
// hero's answer under the player's name, "/p" filled in), and the bed's
// question answered with "sleep" wakes the hero at night in the residential
// quarter of Tariq, where the bed's row puts him, with the HUD back.
#include "MirageRun.h"

#include <algorithm>
#include <fstream>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class TownTalkScenario : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        // The game's data, with a rebel and a bed put on the test town.
        data_ = copyData();
        editJson(data_ / "Image" / "City" / "Test-Town" / "Test-Town.json", [](Json& map) {
            for (auto& n : map["npc"])
                if (n["alias"] == "Townsman") n["alias"] = "NPC-NR27";
            map["object"].push_back({{"type", "hidden-dialog"}, {"name", "hidden-sleep-tariq"}, {"x", 700}, {"y", 120},
                                     {"width", 60}, {"height", 40}, {"ballon", {{"x", 700}, {"y", 90}}},
                                     {"order", "sorted"}, {"section", "1"}});
        });
    }
    // The texts of a language as the table's modules hold them.
    Json texts(const std::string& lang) const {
        static const std::map<std::string, std::string> files = {
            {"0", "ID/Dialogs-Localized-id.json"}, {"1", "EN/Dialogs-Localized-en.json"}, {"2", "JP/Dialogs-Localized-jp.json"}};
        return Json::parse(std::ifstream(data_ / "Text" / files.at(lang)))["default"];
    }
    std::map<int, Json> play(const std::string& lang, const std::string& timeline, const std::vector<int>& dumps) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "SettingManager": {"dialogSpeed": 3}})");
        std::vector<std::string> args{"--headless", "--seed", "7", "--screen", "960x640", "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=Test-Town", "--set",
                                      "sceneType=City", "--set", "period=noon", "--set", "lang=" + lang, "--frames", std::to_string(dumps.back() + 1)};
        return playDumping(timeline, dumps, std::move(args), "log,scene.isGameLoaded,scene.field,scene.HUD,scene.DayTime", dataPrefix());
    }
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
    static std::string tap(int frame, double x, double y) {
        return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static const Json& dialog(const Json& d) { return d["scene"]["HUD"]["Dialog"]; }
    // A line as the box shows it: the player's name for "/p", a character's name for its markup.
    std::string shown(std::string text, const std::string& lang, const std::string& name) const {
        static const std::map<std::string, std::string> files = {
            {"0", "ID/CharacterList-Localized-id.json"}, {"1", "EN/CharacterList-Localized-en.json"}, {"2", "JP/CharacterList-Localized-jp.json"}};
        const Json people = Json::parse(std::ifstream(data_ / "Text" / files.at(lang)));
        for (size_t at; (at = text.find("/p")) != std::string::npos;) text.replace(at, 2, name);
        for (size_t at; (at = text.find("/a[")) != std::string::npos;) {
            const size_t end = text.find(']', at);
            text.replace(at, end - at + 1, people[text.substr(at + 3, end - at - 3)]["displayName"].get<std::string>());
        }
        return text;
    }
    // The box's text without the breaks its wrapping put in.
    static std::string unwrapped(const Json& dialog) {
        std::string t = dialog["text"];
        t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
        return t;
    }
    fs::path data_;
};

// The talk and the bed's question; the bed's options are read at frame 190.
const std::string kTalk = [] {
    std::string t;
    auto ev = [&](int f, const std::string& n, const Json& j) { t += std::to_string(f) + " event " + n + " " + j.dump() + "\n"; };
    ev(30, "displayHUD", {{"mode", "default"}});
    ev(40, "testPlacePlayer", {{"x", 425}, {"y", 220}});
    ev(70, "playerAction", {{"data", {{"phase", "ended"}}}});
    // A tap shows a typing line whole, the next goes on: three lines, then the box closes.
    for (int f : {90, 100, 105, 115, 120, 130}) t += std::to_string(f) + " tap 240 290\n";
    ev(140, "testPlacePlayer", {{"x", 700}, {"y", 125}});
    ev(170, "playerAction", {{"data", {{"phase", "ended"}}}});
    t += "180 tap 240 290\n185 tap 240 290\n"; // typed whole, then the options
    return t;
}();

TEST_F(TownTalkScenario, ARebelTalksAndTheBedWakesTheHeroInTariqAtNightInEachLanguage) {
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const Json words = texts(lang);
        auto d = play(lang, kTalk, {20, 95, 110, 125, 135, 190});
        ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
        EXPECT_EQ(d[20]["scene"]["DayTime"]["lastPeriod"], "noon");

        // The rebel's three lines: his, the hero's under the player's name, his with the name.
        const Json& first = dialog(d[95]);
        ASSERT_EQ(first["shown"], true) << first.dump();
        EXPECT_EQ(first["npc"], "NPC-NR27");
        const std::string hero = dialog(d[110])["speaker"];
        EXPECT_FALSE(hero.empty());
        EXPECT_NE(first["speaker"], hero);
        EXPECT_EQ(unwrapped(first), shown(words["NPC-NR1-27"], lang, hero));
        EXPECT_EQ(unwrapped(dialog(d[110])), shown(words["NPC-NR2-27"], lang, hero));
        EXPECT_EQ(dialog(d[110])["bust"]["body"], "zared");
        const std::string third = unwrapped(dialog(d[125]));
        EXPECT_EQ(third, shown(words["NPC-NR3-27"], lang, hero));
        EXPECT_NE(third.find(hero), std::string::npos) << "the player's name stands where /p is";
        EXPECT_EQ(dialog(d[135])["shown"], false);

        // The bed asks; "sleep" is the second option.
        const Json& ask = dialog(d[190]);
        ASSERT_EQ(ask["shown"], true) << ask.dump();
        EXPECT_EQ(ask["npc"], "hidden-sleep-tariq");
        EXPECT_EQ(unwrapped(ask), shown(words["hidden-sleep-tariq1"], lang, hero));
        const Json& options = ask["choices"]["options"];
        ASSERT_EQ(options.size(), 2u) << ask.dump();
        EXPECT_EQ(options[1]["text"], words["hidden-sleep-tariq1-option2"]);

        // Answered: the night falls behind black and the hero wakes in Tariq.
        const int answered = 200;
        d = play(lang, kTalk + tap(answered, options[1]["x"], options[1]["y"]), {20, answered + 10, answered + 300});
        ASSERT_TRUE(e2e::gameLoaded(d[20], "Test-Town"));
        EXPECT_EQ(dialog(d[answered + 10])["shown"], false) << "the box closes at once";
        EXPECT_EQ(d[answered + 10]["scene"]["HUD"]["visible"], false) << "the HUD stays hidden while he sleeps";
        const Json& woke = d[answered + 300];
        ASSERT_TRUE(e2e::gameLoaded(woke, "tariq-residential"));
        EXPECT_EQ(woke["scene"]["field"]["section"], "2");
        EXPECT_EQ(woke["scene"]["DayTime"]["lastPeriod"], "night");
        EXPECT_DOUBLE_EQ(woke["scene"]["field"]["player"]["x"].get<double>(), 1363);
        EXPECT_DOUBLE_EQ(woke["scene"]["field"]["player"]["y"].get<double>(), 216);
        EXPECT_EQ(woke["scene"]["HUD"]["mode"], "default");
        EXPECT_EQ(woke["scene"]["HUD"]["visible"], true);
    }
}

} // namespace
