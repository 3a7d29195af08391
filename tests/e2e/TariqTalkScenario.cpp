// Talking to Tariq's people through the game, in each language: on a street
// of ours (the test town's place, with Dastan, Jameel and Yaqin standing in
// it) the attack key beside a townsperson opens the dialog box with the
// table's line, its speaker named in that language and the player's name
// where the line holds it; Yaqin offers his quest with the quest's own lines
// while it is available, and says his own row once it is finished.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class TariqTalkScenario : public e2e::Scenario {
protected:
    struct Talk {
        std::string alias;
        double x; // the hero stands 30 left of the townsperson
        int frame;
    };
    // Plays the talks one after another; the probe at each talk's page.
    std::vector<Json> play(const std::string& lang, const std::vector<Talk>& talks, const std::vector<std::string>& sets = {}) {
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(fs::path(MIRAGE_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        fs::copy_file(fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "maps" / "TariqStreet.json",
                      data / "Image" / "City" / "Test-Town" / "Test-Town.json", fs::copy_options::overwrite_existing);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::string t = "30 event displayHUD {\"mode\":\"default\"}\n";
        for (const auto& k : talks) {
            const int f = k.frame;
            t += std::to_string(f) + " event testPlacePlayer {\"x\":" + std::to_string(k.x - 30) + ",\"y\":300}\n";
            t += std::to_string(f + 20) + " key-down J\n" + std::to_string(f + 22) + " key-up J\n";
            t += std::to_string(f + 40) + " tap 240 290\n"; // completes the page
            t += std::to_string(f + 60) + " tap 240 290\n"; // and goes on
        }
        writeFile(file("in.txt"), t);
        std::vector<std::string> args{"--headless", "--seed", "7", "--screen", "960x640", "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=Test-Town", "--set",
                                      "sceneType=City", "--set", "period=noon", "--set", "lang=" + lang, "--input",
                                      file("in.txt").string(), "--frames", std::to_string(talks.back().frame + 52)};
        for (const auto& s : sets) args.insert(args.end(), {"--set", s});
        for (const auto& k : talks)
            args.insert(args.end(), {"--dump", dumpArg(k.frame + 50, k.alias + ".json", "log,scene.isGameLoaded,scene.current,scene.HUD")});
        auto r = run(args, "MIRAGE_DATA_DIR=" + e2e::shellQuote(data.string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> out;
        for (const auto& k : talks) {
            Json d = json(k.alias + ".json");
            EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
            auto& box = d["scene"]["HUD"]["Dialog"];
            if (box["text"].is_string()) box["text"] = replaced(box["text"], "\n", ""); // as the box wrapped it
            out.push_back(d["scene"]);
        }
        return out;
    }
    // A text of the data as the run reads it.
    static Json module(const std::string& path) {
        return Json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "data" / path));
    }
    static std::string suffix(const std::string& lang) { return lang == "0" ? "ID/%-id" : lang == "1" ? "EN/%-en" : "JP/%-jp"; }
    static Json localized(const std::string& table, const std::string& lang) {
        std::string p = "Text/" + suffix(lang) + ".json";
        p.replace(p.find('%'), 1, table);
        return module(p);
    }
    static std::string replaced(std::string s, const std::string& what, const std::string& with) {
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
        return s;
    }
    static void expectStarted(const Json& s) {
        ASSERT_EQ(s["isGameLoaded"], true) << s.dump();
        ASSERT_EQ(s["current"], "Test-Town");
    }
};

TEST_F(TariqTalkScenario, TwoTownspeopleAndYaqinsQuestSpeakInEachLanguage) {
    const Json names = module("Text/Dictionary.json")["names"];
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE("language " + lang);
        const int i = std::stoi(lang);
        const Json dialogs = localized("Dialogs-Localized", lang), chapter = localized("Chapter1", lang);
        const Json characters = localized("CharacterList-Localized", lang);
        const std::string jameel = characters["jameel"]["displayName"], hero = characters["zared"]["displayName"];
        auto s = play(lang, {{"Dastan", 300, 60}, {"Jameel", 600, 160}, {"Yaqin", 900, 260}});
        ASSERT_EQ(s.size(), 3u);
        expectStarted(s[0]);
        const Json& dastan = s[0]["HUD"]["Dialog"];
        EXPECT_EQ(dastan["npc"], "Dastan") << dastan.dump();
        EXPECT_EQ(dastan["speaker"], names["dastan"][i]);
        EXPECT_EQ(dastan["text"], dialogs["Kareem-Quest"]["Dastan1"]);
        const Json& friendly = s[1]["HUD"]["Dialog"];
        EXPECT_EQ(friendly["npc"], "Jameel") << friendly.dump();
        EXPECT_EQ(friendly["speaker"], jameel);
        EXPECT_EQ(friendly["bust"]["body"], "jameel");
        EXPECT_EQ(friendly["text"], replaced(dialogs["Jameel-Nightjar"]["Jameel1"], "/p", hero)) << "the player's name stands for /p";
        // The armadillo quest is open from the start: Yaqin's first line is the quest's.
        const Json& offer = s[2]["HUD"]["Dialog"];
        EXPECT_EQ(offer["npc"], "Yaqin") << offer.dump();
        EXPECT_EQ(offer["speaker"], names["yaqin"][i]);
        EXPECT_EQ(offer["text"], chapter["Armadillo-Quest"]["yaqin1"]);
    }
}

TEST_F(TariqTalkScenario, YaqinSaysHisOwnRowOnceHisQuestIsFinished) {
    auto s = play("1", {{"Yaqin", 900, 60}}, {"questFinished={\"default\": [\"armadillo\"]}"});
    expectStarted(s[0]);
    const Json& d = s[0]["HUD"]["Dialog"];
    EXPECT_EQ(d["npc"], "Yaqin") << d.dump();
    EXPECT_EQ(d["speaker"], "Yaqin");
    EXPECT_EQ(d["text"], localized("Dialogs-Localized", "1")["Armadillo-Meeting-End-2"]["Yaqin1"]);
}

} // namespace
