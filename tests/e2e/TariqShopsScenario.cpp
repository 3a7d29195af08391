// The stalls of the Tariq market: a word with a keeper opens his shop on the
// pause menu with the stock of the point the story has reached, and one
// keeper of each stall stands there at a time; he greets in his own words.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class TariqShopsScenario : public e2e::Scenario {};

TEST_F(TariqShopsScenario, AKeeperOpensTheStockOfTheStorysPoint) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const Json greetings = Json::parse(std::ifstream(e2e::fs::path(MIRAGE_SOURCE_DIR) / "data/Text/EN/ShopList-Localized-en.json"));
    const struct {
        const char* started; // beyond the first djinn, each story point with those before it
        const char* keeper;
        double x, y; // beside him
        std::vector<std::string> stock;
    } cases[] = {
        {"", "tariq-potion1", 560, 585, {"red-pot1", "blue-pot1"}},
        {R"(, "Armadillo-Meeting-End-2": true, "Ghost-End": true)", "tariq-potion2", 560, 585, {"antidote", "red-pot1", "blue-pot1", "red-pot2", "blue-pot2"}},
        {"", "tariq-armor1", 1190, 565, {"dirty-clothes", "plain-shirt", "worn-out-shoes", "sandal-shoes"}},
        {R"(, "Armadillo-Meeting-End-2": true, "Ghost-End": true, "Scarf-Back": true, "Quake-Meet-End": true, "BM-Tutorial": true)",
         "tariq-weapon6", 1350, 330,
         {"kitchen-knife", "cutlass", "kukri", "poison-knife"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keeper);
        const std::string t = "30 event displayHUD {\"mode\": \"default\"}\n"
                              "40 event testPlacePlayer {\"x\": " + std::to_string(c.x) + ", \"y\": " + std::to_string(c.y) + "}\n"
                              "70 event playerAction {\"data\": {\"phase\": \"ended\"}}\n"
                              "90 tap 240 290\n100 tap 240 290\n"; // the keeper's line shown whole, then closed
        auto d = playDumping(t, std::vector<long>{35, 95, 120},
                             {"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                              "--set", "sceneCurrent=tariq-market", "--set", "sceneType=City", "--set",
                              std::string(R"(startedEvent={"default": {"Tutorial-Djinn": true)") + c.started + "}}",
                              "--frames", "121"},
                             "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.HUD.PauseMenu,scene.HUD.Dialog");
        ASSERT_TRUE(e2e::gameLoaded(d[35], "tariq-market"));
        const std::string stall = std::string(c.keeper).substr(0, std::string(c.keeper).size() - 1);
        std::vector<std::string> keepers;
        for (auto& n : d[35]["scene"]["field"]["npcs"]) {
            const std::string alias = n["alias"];
            if (alias.rfind(stall, 0) == 0) {
                keepers.push_back(alias);
                EXPECT_EQ(n["sensor"]["state"], "shop") << alias;
            }
        }
        EXPECT_EQ(keepers, std::vector<std::string>{c.keeper}) << "one keeper of the stall at a time";
        // His own greeting, not the default "......".
        const Json& said = d[95]["scene"]["HUD"]["Dialog"];
        EXPECT_EQ(said["npc"], c.keeper);
        std::string shown = said.value("text", "");
        std::erase(shown, '\n'); // the box wraps long lines
        EXPECT_EQ(shown, greetings[c.keeper]["beforeShop"][0].get<std::string>());
        const Json& menu = d[120]["scene"]["HUD"]["PauseMenu"];
        ASSERT_EQ(menu["currentTab"], "ItemShop") << menu.dump().substr(0, 400);
        std::vector<std::string> sold;
        for (auto& s : menu["shopSlot"]["slots"])
            if (s["item"].is_object()) sold.push_back(s["item"]["name"]);
        EXPECT_EQ(sold, c.stock);
    }
}

} // namespace
