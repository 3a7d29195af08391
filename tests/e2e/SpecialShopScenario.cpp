// The special shop by taps: it opens from the footer and its "+" links only
// where the story allows, its tabs show their cards, a basket of gold packs is
// bought into a save slot chosen in the picker, and the rubies are taken once
// in the app-wide save while the slot holds the gold.
#include "MirageRun.h"

#include <sstream>

namespace {

using Json = nlohmann::json;

class SpecialShopScenario : public e2e::Scenario {
protected:
    static constexpr long kStartGold = 100;
    std::vector<std::string> town(const std::string& input, long frames, const std::vector<long>& dumps,
                                  const std::string& map = "Test-Town", const std::string& type = "City") {
        writeFile(file("input.txt"), input);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=" + map, "--set", "sceneType=" + type,
                                      "--set", R"(startedEvent={"default":{"Tutorial-Djinn":true}})",
                                      "--set", "gold=" + std::to_string(kStartGold),
                                      "--input", file("input.txt").string()};
        for (long f : dumps) {
            args.push_back("--dump");
            args.push_back(dumpArg(f, "d" + std::to_string(f) + ".json", "scene.isGameLoaded,scene.field.current,scene.HUD,scene.recordedEvents,display,log"));
        }
        return args;
    }
    void wallet(double rubies) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": )" + std::to_string(rubies) + "}}");
    }
    static const Json& shop(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["SpecialShop"]; }
    static const Json& popUp(const Json& d) { return d["scene"]["HUD"]["PopUp"]; }
    static std::string tap(long f, const Json& xy) {
        std::ostringstream s;
        s << f << " tap " << xy[0].get<double>() << " " << xy[1].get<double>() << "\n";
        return s.str();
    }
    static Json button(const Json& d, const std::string& id) {
        for (auto& b : popUp(d)["buttons"])
            if (b["id"] == id) return Json::array({b["x"], b["y"]});
        ADD_FAILURE() << "no button " << id << " in " << popUp(d).dump();
        return Json::array({0, 0});
    }
    static Json centre(const Json& d, const std::string& name) {
        const Json* n = e2e::findByName(d, name);
        if (!n) {
            ADD_FAILURE() << "no " << name;
            return Json::array({0, 0});
        }
        const auto& b = (*n)["bounds"];
        return Json::array({(b["xMin"].get<double>() + b["xMax"].get<double>()) / 2, (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2});
    }
    static std::vector<std::string> names(const Json& d) {
        std::vector<std::string> out;
        for (auto& c : shop(d)["cards"]) out.push_back(c["name"]);
        return out;
    }
    Json slot(int n) const { return Json::parse(e2e::slurp(docs() / ("saveSlot" + std::to_string(n))), nullptr, false); }
    Json appSave() const { return Json::parse(e2e::slurp(docs() / "appSave"), nullptr, false); }
    int logCount(const Json& d, const std::string& text) const {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
};

TEST_F(SpecialShopScenario, ABasketOfGoldPacksIsPaidOnceAndSavedIntoThePickedSlot) {
    wallet(100);
    // Where the shop's controls and the pop-up's buttons stand: the layout of a first opening.
    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n", 40, {35})).exitCode, 0);
    const Json first = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(first, "Test-Town"));
    ASSERT_EQ(shop(first)["visible"], true);
    EXPECT_EQ(shop(first)["currentTab"], "Hot");
    EXPECT_EQ(names(first), (std::vector<std::string>{"ability-point", "unlock-bag", "vibrant-ring", "canaan-seed"}));
    for (auto& c : shop(first)["cards"]) EXPECT_EQ(c["popular"], true) << c.dump();
    EXPECT_EQ(shop(first)["cards"][0]["selected"], true);
    const Json tabs = shop(first)["tabs"], cards = shop(first)["cards"], slots = shop(first)["pickerSlots"];
    ASSERT_EQ(slots.size(), 5u) << "the manual slots only";
    EXPECT_FALSE(slots.contains("0"));

    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n" + tap(40, cards[0]["priceAt"]), 50, {45})).exitCode, 0);
    const Json asking = json("d45.json");
    ASSERT_EQ(popUp(asking)["kind"], "confirmation") << popUp(asking).dump();
    const Json yes = button(asking, "yes"), no = button(asking, "no");
    const Json ok = Json::array({(yes[0].get<double>() + no[0].get<double>()) / 2, yes[1]});

    std::string t = "30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n" + tap(40, tabs["Dima"]);
    t += "45 event testRecordEvents {\"names\": [\"trackSpecialShop\"]}\n";
    t += tap(55, cards[0]["priceAt"]) + tap(60, yes) + tap(65, ok);  // gold1, 10
    t += tap(70, cards[1]["priceAt"]) + tap(75, yes) + tap(80, ok);  // gold2, 50
    t += tap(85, cards[2]["priceAt"]) + tap(90, yes);                // gold3, 300: too dear
    t += tap(95, ok) + tap(100, shop(first)["finishAt"]);
    t += tap(110, slots["2"]) + tap(115, yes) + tap(120, ok);
    auto r = run(town(t, 140, {50, 92, 105, 112, 135}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dima = json("d50.json"), dear = json("d92.json"), picker = json("d105.json"), sure = json("d112.json"),
               done = json("d135.json");
    ASSERT_TRUE(e2e::gameLoaded(done, "Test-Town"));
    EXPECT_EQ(shop(dima)["currentTab"], "Dima");
    EXPECT_EQ(names(dima), (std::vector<std::string>{"gold1", "gold2", "gold3"}));
    EXPECT_EQ(shop(dima)["cards"][0]["rare"], false);
    EXPECT_EQ(shop(dear)["listBuy"], (Json{"gold1", "gold2"}));
    EXPECT_EQ(shop(dear)["totalBuy"], 60);
    EXPECT_NE(popUp(dear)["text"].dump().find("enough"), std::string::npos) << popUp(dear).dump();
    EXPECT_EQ(shop(picker)["pickerVisible"], true);
    EXPECT_EQ(shop(picker)["pickSlot"], true);
    ASSERT_EQ(popUp(sure)["kind"], "confirmation") << popUp(sure).dump();
    EXPECT_NE(popUp(sure)["text"].dump().find("2"), std::string::npos) << popUp(sure).dump();
    // Back on the catalogue with an empty basket, the goods in the slot, the rubies gone once.
    EXPECT_EQ(shop(done)["visible"], true);
    EXPECT_EQ(shop(done)["pickSlot"], false);
    EXPECT_EQ(shop(done)["listBuy"], Json::array());
    EXPECT_EQ(shop(done)["totalBuy"], 0);
    const Json saved = slot(2);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["ItemManager"]["gold"], kStartGold + 11000);
    EXPECT_EQ(appSave()["IAPPManager"]["ruby"], 40);
    EXPECT_FALSE(appSave()["IAPPManager"].contains("pending"));
    EXPECT_EQ(logCount(done, "purchase gold"), 2);
    // Each purchase reported to the analytics once, the newest basket entry first.
    std::vector<std::string> reported;
    for (auto& e : done["scene"]["recordedEvents"]) reported.push_back(e["payload"].value("itemName", ""));
    EXPECT_EQ(reported, (std::vector<std::string>{"gold2", "gold1"}));
    EXPECT_TRUE(e2e::errorLines(done).empty()) << done["log"].dump(1);
}

TEST_F(SpecialShopScenario, TheLinksOpenTheirEntryAndABattleMapRefuses) {
    wallet(10);
    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"Status\"}\n", 40, {35})).exitCode, 0);
    const Json menu = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(menu, "Test-Town"));
    const Json gold = centre(menu, "goldAdd");
    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"Status\"}\n" + tap(40, gold), 50, {45})).exitCode, 0);
    const Json opened = json("d45.json");
    EXPECT_EQ(shop(opened)["visible"], true);
    EXPECT_EQ(shop(opened)["currentTab"], "Dima");
    EXPECT_EQ(shop(opened)["cards"][0]["name"], "gold1");
    EXPECT_EQ(shop(opened)["cards"][0]["selected"], true);

    auto r = run(town("30 event displayPauseMenu {\"tab\": \"Status\"}\n" + tap(40, centre(menu, "specialShop")), 50, {45}, "Tutorial", "Battle"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json battle = json("d45.json");
    ASSERT_TRUE(e2e::gameLoaded(battle, "Tutorial"));
    EXPECT_EQ(shop(battle)["visible"], false);
    EXPECT_EQ(popUp(battle)["kind"], "info");
    std::string text = popUp(battle)["text"];
    std::erase(text, '\n');
    EXPECT_EQ(text, "The Special Shop cannot be opened on a battlefield.");
}

} // namespace
