// Talking to Tariq's people through the game, in each language, on the town's
// own maps: the attack key beside a townsperson opens the dialog box with the
// table's line, the speaker named in that language and the player's name where
// the line holds it. A quest's NPC speaks the quest's lines while the quest asks
// for them and its own row otherwise: Yaqin offers the armadillo quest until
// it is finished, Kareem at the market names the toad tongue only while that
// quest runs.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class TariqTalkScenario : public e2e::Scenario {
protected:
    struct Run {
        std::string map, lang;
        std::vector<std::string> talks; // aliases, talked to one after another
        std::vector<std::string> sets;  // more build settings
    };
    static constexpr int kFirst = 100, kEach = 100; // the first talk's frame, and the frames each takes
    static Json module(const std::string& path) { return Json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "data" / path)); }
    static Json localized(const std::string& table, const std::string& lang) {
        const std::string code = lang == "0" ? "ID" : lang == "1" ? "EN" : "JP", suffix = lang == "0" ? "id" : lang == "1" ? "en" : "jp";
        return module("Text/" + code + "/" + table + "-" + suffix + ".json");
    }
    static std::string replaced(std::string s, const std::string& what, const std::string& with) {
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
        return s;
    }
    // Where the map's record stands the townsperson.
    static std::pair<double, double> placeOf(const std::string& map, const std::string& alias) {
        const Json m = module("Image/City/" + map + "/" + map + ".json"); // kept: a temporary's member would dangle
        for (const auto& n : m["npc"])
            if (n.value("alias", "") == alias) return {n["x"].get<double>(), n["y"].get<double>()};
        ADD_FAILURE() << alias << " stands nowhere on " << map;
        return {0, 0};
    }
    // The dialog box at each talk's page, once the game has loaded on the map.
    std::vector<Json> play(const Run& r) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::string t = "30 event displayHUD {\"mode\":\"default\"}\n";
        for (size_t i = 0; i < r.talks.size(); ++i) {
            const int f = kFirst + int(i) * kEach;
            auto [x, y] = placeOf(r.map, r.talks[i]);
            t += std::to_string(f) + " event testPlacePlayer " + Json{{"x", x - 30}, {"y", y}}.dump() + "\n";
            t += std::to_string(f + 20) + " key-down J\n" + std::to_string(f + 22) + " key-up J\n";
            t += std::to_string(f + 40) + " tap 240 290\n"; // completes the page
            t += std::to_string(f + 60) + " tap 240 290\n"; // and goes on, to the box's end
        }
        writeFile(file("in.txt"), t);
        const int last = kFirst + int(r.talks.size() - 1) * kEach + 50;
        std::vector<std::string> args{"--headless", "--seed", "7", "--screen", "960x640", "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=" + r.map, "--set",
                                      "sceneType=City", "--set", "period=noon", "--set", "lang=" + r.lang, "--input",
                                      file("in.txt").string(), "--frames", std::to_string(last + 1)};
        for (const auto& s : r.sets) args.insert(args.end(), {"--set", s});
        args.insert(args.end(), {"--dump", dumpArg(kFirst - 10, "loaded.json", "log,scene.isGameLoaded,scene.field")});
        for (size_t i = 0; i < r.talks.size(); ++i)
            args.insert(args.end(), {"--dump", dumpArg(kFirst + int(i) * kEach + 50, "talk" + std::to_string(i) + ".json", "log,scene.HUD")});
        auto res = run(args);
        EXPECT_EQ(res.exitCode, 0) << res.err;
        std::vector<Json> out;
        Json loaded = json("loaded.json");
        EXPECT_TRUE(e2e::gameLoaded(loaded, r.map));
        if (!e2e::gameLoaded(loaded, r.map)) return out;
        for (size_t i = 0; i < r.talks.size(); ++i) {
            Json d = json("talk" + std::to_string(i) + ".json");
            EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
            Json box = d["scene"]["HUD"]["Dialog"];
            if (box["text"].is_string()) box["text"] = replaced(box["text"], "\n", ""); // as the box wrapped it
            out.push_back(box);
        }
        return out;
    }
};

TEST_F(TariqTalkScenario, TheMarketsPeopleSpeakInEachLanguage) {
    const Json names = module("Text/Dictionary.json")["names"];
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE("language " + lang);
        const size_t i = std::stoul(lang);
        const Json dialogs = localized("Dialogs-Localized", lang);
        auto box = play({"tariq-market", lang, {"Dastan", "Goltas", "Kareem1"}, {}});
        ASSERT_EQ(box.size(), 3u);
        EXPECT_EQ(box[0]["npc"], "Dastan") << box[0].dump();
        EXPECT_EQ(box[0]["speaker"], names["dastan"][i]);
        EXPECT_EQ(box[0]["text"], dialogs["Kareem-Quest"]["Dastan1"]);
        EXPECT_EQ(box[1]["npc"], "Goltas") << box[1].dump();
        EXPECT_EQ(box[1]["speaker"], names["goltas"][i]);
        EXPECT_EQ(box[1]["text"], dialogs["Kareem-Quest"]["Goltas1"]);
        // No toad-tongue quest yet: Kareem says his own row, with his bust.
        EXPECT_EQ(box[2]["npc"], "Kareem1") << box[2].dump();
        EXPECT_EQ(box[2]["speaker"], names["kareem"][i]);
        EXPECT_EQ(box[2]["bust"]["body"], "kareem");
        EXPECT_EQ(box[2]["text"], dialogs["Kareem-Quest"]["Kareem11"]);
    }
}

TEST_F(TariqTalkScenario, KareemNamesTheToadTongueWhileItsQuestRuns) {
    auto box = play({"tariq-market", "1", {"Kareem1"}, {R"(startedEvent={"default": {"Kareem-Quest": true}})"}});
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0]["npc"], "Kareem1") << box[0].dump();
    EXPECT_EQ(box[0]["text"], localized("Chapter1", "1")["Get-Tongue"]["kareem1"]);
}

// Jameel, who offers his bet from the start, calls the hero by the player's name.
TEST_F(TariqTalkScenario, JameelCallsTheHeroByName) {
    for (const std::string lang : {"0", "2"}) {
        SCOPED_TRACE("language " + lang);
        const Json characters = localized("CharacterList-Localized", lang);
        const std::string jameel = characters["jameel"]["displayName"], hero = characters["zared"]["displayName"];
        auto box = play({"tariq", lang, {"Jameel-Coop"}, {R"(startedEvent={"default": {"Dunia-Shaman": true}})"}}); // he comes with Dunia
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0]["speaker"], jameel) << box[0].dump();
        EXPECT_EQ(box[0]["bust"]["body"], "jameel");
        const std::string said = localized("Dialogs-Localized", lang)["Coop-Quest"]["Jameel-Coop1"];
        ASSERT_EQ(said.rfind("/p", 0), 0u) << said;
        EXPECT_EQ(box[0]["text"], replaced(said, "/p", hero));
    }
}

TEST_F(TariqTalkScenario, YaqinOffersHisQuestUntilItIsFinished) {
    for (const std::string lang : {"1", "2"}) {
        SCOPED_TRACE("language " + lang);
        const Json yaqin = module("Text/Dictionary.json")["names"]["yaqin"];
        auto open = play({"tariq", lang, {"Yaqin"}, {}});
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]["npc"], "Yaqin") << open[0].dump();
        EXPECT_EQ(open[0]["speaker"], yaqin[std::stoul(lang)]);
        EXPECT_EQ(open[0]["text"], localized("Chapter1", lang)["Armadillo-Quest"]["yaqin1"]) << "the offer's first line";
    }
    auto done = play({"tariq", "1", {"Yaqin"}, {R"(questFinished={"default": ["armadillo"]})"}});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["text"], localized("Dialogs-Localized", "1")["Armadillo-Meeting-End-2"]["Yaqin1"]);
}

} // namespace
