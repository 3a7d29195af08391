// The special shop by taps: it opens from the footer and from the gold, bag,
// skill and status "+" links only where the story allows, each on its entry;
// its tabs show their cards, a basket of gold packs is bought into a save slot
// chosen in the picker, and the rubies are taken once in the one wallet of every slot
// while the slot holds the gold; every other kind of good lands in the hero's
// records, and a cap the basket reached greys its card.
#include "MirageRun.h"
#include "Picture.h"
#include "platform/BuildPaths.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Input is scripted before a run starts, so a test usually runs twice: a first run dumps the
// layout, and a second taps the points read from that dump. The runs of one test share the docs
// folder, so a wallet or slot written before or during one run is there for the next.
class SpecialShopScenario : public e2e::Scenario {
protected:
    // Passed to each run as the starting gold, so that saved amounts can be checked as this plus
    // what was bought: 100 + 11000 = 11100.
    static constexpr long kStartGold = 100;
    // Writes the tap script to input.txt as a side effect and returns the arguments that name it.
    // Each call replaces the script, so run the arguments before calling this again.
    std::vector<std::string> town(const std::string& input, long frames, const std::vector<long>& dumps,
                                  const std::string& map = "Test-Town", const std::string& type = "City",
                                  const std::string& started = R"({"Tutorial-Djinn": true})") {
        writeFile(file("input.txt"), input);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=" + map, "--set", "sceneType=" + type,
                                      "--set", R"(startedEvent={"default":)" + started + "}",
                                      "--set", "gold=" + std::to_string(kStartGold),
                                      "--input", file("input.txt").string()};
        // The test's own settings go after the common ones.
        args.insert(args.end(), extra.begin(), extra.end());
        // Each dump is named after its frame: 45 gives d45.json. A later run that dumps the same
        // frame writes the same name, so read a dump into a Json before starting that run.
        for (long f : dumps) {
            args.push_back("--dump");
            // The dump holds just these paths. A helper that reads another part of the state needs
            // its path added to this list.
            args.push_back(dumpArg(f, "d" + std::to_string(f) + ".json", "scene.isGameLoaded,scene.field.current,scene.HUD,scene.recordedEvents,scene.IAPPManager,scene.ItemManager,display,log"));
        }
        return args;
    }
    std::vector<std::string> extra; // more settings for every run of a test
    // Must come before the run that is to spend from it. The file holds nothing but the agreement
    // and the rubies, so a test's purchases start from a known record.
    void wallet(double rubies) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": )" + std::to_string(rubies) + "}}");
    }
    // Indexing a const Json needs the key to exist, so check a key that may be absent with
    // contains() first.
    static const Json& shop(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["SpecialShop"]; }
    static const Json& popUp(const Json& d) { return d["scene"]["HUD"]["PopUp"]; }
    // One script line from an [x, y] pair: frame 40 with [120, 80] gives "40 tap 120 80". The
    // newline at its end lets taps be joined with +.
    static std::string tap(long f, const Json& xy) {
        std::ostringstream s;
        s << f << " tap " << xy[0].get<double>() << " " << xy[1].get<double>() << "\n";
        return s.str();
    }
    // A missing button records a failure and gives [0, 0]. The test carries on, so later failures
    // may just follow from that stray tap.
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
        // The middle of the node's bounds: xMin 100 and xMax 140 give x = 120.
        return Json::array({(b["xMin"].get<double>() + b["xMax"].get<double>()) / 2, (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2});
    }
    // Keeps the order of the cards on the tab, so comparisons with this list check the order too.
    static std::vector<std::string> names(const Json& d) {
        std::vector<std::string> out;
        for (auto& c : shop(d)["cards"]) out.push_back(c["name"]);
        return out;
    }
    static std::string text(const Json& d) {
        std::string t = popUp(d)["text"];
        // Line breaks are erased, not turned into spaces, so the text matches a plain sentence
        // only if the space beside a break is kept: "on a \nbattlefield" becomes "on a
        // battlefield".
        std::erase(t, '\n');
        return t;
    }
    // The confirmation's "yes" and the information's OK (they share the pop-up's middle), from a tap on a card's price.
    std::pair<Json, Json> answers(const std::string& open, const Json& price) {
        // The script in open must have the shop showing before frame 40. This is a whole run of
        // its own, which replaces input.txt and d45.json.
        EXPECT_EQ(run(town(open + tap(40, price), 50, {45})).exitCode, 0);
        const Json asking = json("d45.json");
        EXPECT_EQ(popUp(asking)["kind"], "confirmation") << popUp(asking).dump();
        const Json yes = button(asking, "yes"), no = button(asking, "no");
        // OK is worked out, not read from a pop-up: with yes at x 200 and no at x 300 it is taken
        // at 250, on the same height.
        return {yes, Json::array({(yes[0].get<double>() + no[0].get<double>()) / 2, yes[1]})};
    }
    // A finger across the card strip from right to left.
    static std::string dragStrip(long f) {
        // Takes six frames. From f = 70 the finger goes down at x 450, moves to 350, 250, 150 and
        // 50 on frames 71 to 74, and lifts on 75. The next input has to come after that.
        std::string t = std::to_string(f) + " touch-began 450 173\n";
        for (int i = 1; i <= 4; ++i) t += std::to_string(f + i) + " touch-moved " + std::to_string(450 - 100 * i) + " 173\n";
        return t + std::to_string(f + 5) + " touch-ended 50 173\n";
    }
    // The pointer leads into d, so d must outlive it; don't pass a temporary. It is null when the
    // card is missing, so assert it before use.
    static const Json* card(const Json& d, const std::string& name) {
        for (auto& c : shop(d)["cards"])
            if (c["name"] == name) return &c;
        ADD_FAILURE() << "no card " << name << " on " << shop(d)["currentTab"];
        return nullptr;
    }
    // With exceptions turned off, text that can't be parsed gives a discarded value instead of a
    // throw. Tests check is_object() before they look inside.
    Json slot(int n) const { return Json::parse(e2e::slurp(docs() / ("saveSlot" + std::to_string(n))), nullptr, false); }
    Json appSave() const { return Json::parse(e2e::slurp(docs() / "appSave"), nullptr, false); }
    // Counts messages, not matches: a message that holds the text twice adds one.
    int logCount(const Json& d, const std::string& text) const {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
};

// The sums: gold1 at 10 and gold2 at 50 make a basket of 60, which leaves 40 of the 100 rubies.
// The slot gets 11000 gold for the two packs.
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
    // Copies, so they stay good when later runs write their own dumps.
    const Json tabs = shop(first)["tabs"], cards = shop(first)["cards"], slots = shop(first)["pickerSlots"];
    // The picker's slots are keyed by their number as text, which is why slot 2 is reached as
    // slots["2"].
    ASSERT_EQ(slots.size(), 5u) << "the manual slots only";
    EXPECT_FALSE(slots.contains("0"));

    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n" + tap(40, cards[0]["priceAt"]), 50, {45})).exitCode, 0);
    const Json asking = json("d45.json");
    ASSERT_EQ(popUp(asking)["kind"], "confirmation") << popUp(asking).dump();
    const Json yes = button(asking, "yes"), no = button(asking, "no");
    const Json ok = Json::array({(yes[0].get<double>() + no[0].get<double>()) / 2, yes[1]});
    // answers() repeats the run above and must reach the same OK point as the steps written out
    // here. The other test that buys relies on it.
    EXPECT_EQ(answers("30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n", cards[0]["priceAt"]).second, ok);

    // Slot 1 saved before the purchase, to show that the wallet is not the slot's.
    std::string t = "25 event saveAll {\"slot\": 1}\n30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n" + tap(40, tabs["Dima"]);
    // Recording is turned on before the first price is tapped, so that both purchases are in the
    // recorded list.
    t += "45 event testRecordEvents {\"names\": [\"trackSpecialShop\"]}\n";
    // Each purchase takes three taps: the price, yes, and OK on the information that follows. The
    // cards were read from the Hot tab, so here they serve as positions only: the first card's
    // price on Hot is where gold1's price stands on Dima.
    t += tap(55, cards[0]["priceAt"]) + tap(60, yes) + tap(65, ok);  // gold1, 10
    t += tap(70, cards[1]["priceAt"]) + tap(75, yes) + tap(80, ok);  // gold2, 50
    // 300 is more than the whole wallet of 100, so this is refused whether or not the basket's 60
    // is set aside. The dump at 92 falls between this yes and the OK at 95, while the refusal
    // still shows.
    t += tap(85, cards[2]["priceAt"]) + tap(90, yes);                // gold3, 300: too dear
    // The refusal has to be closed before the finish button is tapped to bring up the picker.
    t += tap(95, ok) + tap(100, shop(first)["finishAt"]);
    t += tap(110, slots["2"]) + tap(115, yes) + tap(120, ok);
    // Each dump falls between two taps, to catch a state the next tap changes: 105 has the picker
    // before a slot is chosen, 112 the confirmation before yes.
    auto r = run(town(t, 140, {50, 92, 105, 112, 135}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dima = json("d50.json"), dear = json("d92.json"), picker = json("d105.json"), sure = json("d112.json"),
               done = json("d135.json");
    ASSERT_TRUE(e2e::gameLoaded(done, "Test-Town"));
    EXPECT_EQ(shop(dima)["currentTab"], "Dima");
    EXPECT_EQ(names(dima), (std::vector<std::string>{"gold1", "gold2", "gold3"}));
    EXPECT_EQ(shop(dima)["cards"][0]["rare"], false);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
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
    // The refused gold3 must log no purchase; its message would match as well and make this 3.
    EXPECT_EQ(logCount(done, "purchase gold"), 2);
    // Each purchase reported to the analytics once, the newest basket entry first.
    std::vector<std::string> reported;
    // An event without an item name adds an empty string, so an unexpected event breaks the
    // comparison below instead of passing unseen.
    for (auto& e : done["scene"]["recordedEvents"]) reported.push_back(e["payload"].value("itemName", ""));
    EXPECT_EQ(reported, (std::vector<std::string>{"gold2", "gold1"}));
    EXPECT_TRUE(e2e::errorLines(done).empty()) << done["log"].dump(1);

    // One wallet for every slot: the slot saved before the purchase loads with its own gold and the wallet as it is now.
    ASSERT_EQ(run(town("20 event debugLoadSlot {\"slot\": 1}\n40 event debugLoadSlot {\"slot\": 2}\n", 60, {35, 55})).exitCode, 0);
    // Frame 35 lies between the two loads and shows slot 1; frame 55 shows slot 2. Slot 1 was
    // saved while the wallet still held 100, so 40 there shows that loading didn't bring the old
    // rubies back.
    const Json before = json("d35.json"), after = json("d55.json");
    ASSERT_TRUE(e2e::gameLoaded(before, "Test-Town"));
    EXPECT_EQ(before["scene"]["ItemManager"]["gold"], kStartGold);
    EXPECT_EQ(after["scene"]["ItemManager"]["gold"], kStartGold + 11000);
    for (const Json* d : {&before, &after}) EXPECT_EQ((*d)["scene"]["IAPPManager"]["ruby"], 40) << (*d)["frame"];
}

TEST_F(SpecialShopScenario, TheLinksOpenTheirEntryAndABattleMapRefuses) {
    wallet(10);
    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"Status\"}\n", 40, {35})).exitCode, 0);
    const Json menu = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(menu, "Test-Town"));
    // Links are found by node name and tapped at their middle, so the test follows them if the
    // layout moves.
    const Json gold = centre(menu, "goldAdd");
    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"Status\"}\n" + tap(40, gold), 50, {45})).exitCode, 0);
    const Json opened = json("d45.json");
    EXPECT_EQ(shop(opened)["visible"], true);
    EXPECT_EQ(shop(opened)["currentTab"], "Dima");
    EXPECT_EQ(shop(opened)["cards"][0]["name"], "gold1");
    EXPECT_EQ(shop(opened)["cards"][0]["selected"], true);
    // The footer's shop button opens the shop on the tab it was last on.
    ASSERT_EQ(run(town("30 event displayPauseMenu {\"tab\": \"Status\"}\n" + tap(40, centre(menu, "specialShop")), 50, {45})).exitCode, 0);
    // This is a new run in which no tab was chosen, so the last tab is still the opening one, Hot.
    const Json footer = json("d45.json");
    EXPECT_EQ(shop(footer)["visible"], true);
    EXPECT_EQ(shop(footer)["currentTab"], "Hot");

    // Taps the point read on the town map, so the footer button has to stand in the same place on
    // the battle map.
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

TEST_F(SpecialShopScenario, TheBagSkillAndStatusLinksOpenTheUpgradeTabOnTheirEntry) {
    wallet(10);
    // The three pages in turn, to read where their links stand.
    const std::string pages = "30 event displayPauseMenu {\"tab\": \"Item\"}\n40 event displayPauseMenu {\"tab\": \"Skill\"}\n"
                              "50 event displayPauseMenu {\"tab\": \"Status\"}\n";
    ASSERT_EQ(run(town(pages, 60, {35, 45, 55})).exitCode, 0);
    const Json bag = json("d35.json"), skill = json("d45.json"), status = json("d55.json");
    ASSERT_TRUE(e2e::gameLoaded(bag, "Test-Town"));
    ASSERT_EQ(bag["scene"]["HUD"]["PauseMenu"]["itemSlot"]["plusTab"], true) << "the bag's add tab shows while tabs are locked";
    // Each row has the page to open, the point of its link, and the card that must come up
    // selected. The points are copies, taken from the dump in which that page was showing.
    const struct {
        const char* page;
        Json at;
        const char* entry;
    } links[] = {{"Item", centre(bag, "plusTab"), "unlock-bag"},
                 {"Skill", centre(skill, "abilityPointAdd"), "ability-point"},
                 {"Status", centre(status, "statPointAdd"), "stat-point"}};
    for (const auto& l : links) {
        SCOPED_TRACE(l.page);
        const std::string open = "30 event displayPauseMenu {\"tab\": \"" + std::string(l.page) + "\"}\n";
        ASSERT_EQ(run(town(open + tap(40, l.at), 60, {55})).exitCode, 0);
        const Json opened = json("d55.json");
        ASSERT_TRUE(e2e::gameLoaded(opened, "Test-Town"));
        EXPECT_EQ(shop(opened)["visible"], true);
        EXPECT_EQ(shop(opened)["currentTab"], "Upgrade");
        // Points into opened, which lives to the end of this pass of the loop.
        const Json* chosen = card(opened, l.entry);
        ASSERT_TRUE(chosen);
        EXPECT_EQ((*chosen)["selected"], true);
    }
}

// Two moments of the story with three links each make six runs. Each must leave the shop hidden
// and the Status page in place behind the message.
TEST_F(SpecialShopScenario, OutsideTheStorysSpanEveryEntryRefusesWithItsMessage) {
    wallet(10);
    const struct {
        const char* what;
        const char* started;
        const char* message;
    } cases[] = {
        {"before the first djinn", "{}", "The Special Shop opens after you meet your first djinn."},
        {"after the last battle", R"({"Tutorial-Djinn": true, "After-Battle-Recurrent": true})", "The Special Shop has closed."},
    };
    const std::string open = "30 event displayPauseMenu {\"tab\": \"Status\"}\n";
    // The layout is read with the default story events, under which the shop may open. The
    // refusing runs then tap the same points.
    ASSERT_EQ(run(town(open, 40, {35})).exitCode, 0);
    const Json menu = json("d35.json");
    ASSERT_TRUE(e2e::gameLoaded(menu, "Test-Town"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* link : {"specialShop", "goldAdd", "statPointAdd"}) {
            SCOPED_TRACE(link);
            // Map and type repeat their defaults because the started events are the last
            // parameter.
            auto r = run(town(open + tap(40, centre(menu, link)), 50, {45}, "Test-Town", "City", c.started));
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const Json refused = json("d45.json");
            ASSERT_TRUE(e2e::gameLoaded(refused, "Test-Town"));
            EXPECT_EQ(shop(refused)["visible"], false);
            EXPECT_EQ(refused["scene"]["HUD"]["PauseMenu"]["currentTab"], "Status");
            EXPECT_EQ(popUp(refused)["kind"], "info");
            EXPECT_EQ(text(refused), c.message);
        }
    }
}

TEST_F(SpecialShopScenario, EachKindOfGoodLandsInTheHerosRecordsAndAReachedCapGreysItsCard) {
    wallet(1000);
    // One short of every cap: the basket's stat point, ability pack and three bag tabs reach them.
    extra = {"--set", "statPoint=998", "--set", "abilityPoint=9980"};
    const std::string open = "30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n";
    ASSERT_EQ(run(town(open, 40, {35})).exitCode, 0);
    const Json tabs = shop(json("d35.json"))["tabs"];
    // Each tab's cards, and the rings' strip dragged to its end, where the amulet is.
    std::string look = open + tap(40, tabs["Upgrade"]) + tap(50, tabs["Potion"]) + tap(60, tabs["Equip"]);
    // The second drag starts 15 frames after the first one ends. The dump at 150 comes 55 frames
    // after the second ends, and the amulet's price is read where the strip stands then.
    look += dragStrip(70) + dragStrip(90);
    ASSERT_EQ(run(town(look, 160, {45, 55, 65, 150})).exitCode, 0);
    const Json upgrade = json("d45.json"), potion = json("d55.json"), rings = json("d65.json"), amulet = json("d150.json");
    ASSERT_TRUE(e2e::gameLoaded(upgrade, "Test-Town"));
    // The starting point for the check at the end: the same cards must go from not grey to grey
    // through the purchase alone.
    for (auto& c : shop(upgrade)["cards"]) EXPECT_EQ(c["grey"], false) << c.dump();
    // These pointers lead into the dumps above, which are kept to the end of the test because the
    // cards' prices and positions are used again later.
    const Json* statPoint = card(upgrade, "stat-point");
    const Json* abilityPack = card(upgrade, "ability-point");
    const Json* bagTab = card(upgrade, "unlock-bag");
    const Json* elixir = card(potion, "elixir2");
    const Json* ring = card(rings, "vibrant-ring");
    const Json* seal = card(amulet, "seal-of-solomon");
    ASSERT_TRUE(statPoint && abilityPack && bagTab && elixir && ring && seal);
    // One purchase from the Hot tab gives the yes and OK points for the whole test, so the pop-ups
    // must stand alike for each kind of good.
    const auto answer = answers(open, shop(json("d35.json"))["cards"][0]["priceAt"]);
    const Json yes = answer.first, ok = answer.second;
    // Buys one card in the taps f, f + 5 and f + 10. Calls in a row start 15 frames apart, so that
    // one pop-up is closed before the next price is tapped.
    auto put = [&](long f, const Json& c) { return tap(f, c["priceAt"]) + tap(f + 5, yes) + tap(f + 10, ok); };

    std::string t = open + tap(40, tabs["Upgrade"]) + put(45, *statPoint) + put(60, *abilityPack);
    t += put(75, *bagTab) + put(90, *bagTab) + put(105, *bagTab);
    t += tap(120, tabs["Potion"]) + put(125, *elixir) + tap(140, tabs["Equip"]) + put(145, *ring);
    // The same two drags as in the look run, and again 55 frames of rest before the tap: 185 to
    // 240 here, 95 to 150 there. Keep them alike, or the amulet's price may not be where it was
    // read.
    t += dragStrip(160) + dragStrip(180);
    t += put(240, *seal);
    // Stops before the finish tap, to check the basket and read where the finish button and slot 3
    // stand. The longer run below plays the same taps from the start and then goes on.
    ASSERT_EQ(run(town(t, 260, {255})).exitCode, 0);
    const Json filled = json("d255.json");
    ASSERT_TRUE(e2e::gameLoaded(filled, "Test-Town"));
    EXPECT_EQ(shop(filled)["listBuy"], (Json{"stat-point", "ability-point", "unlock-bag", "unlock-bag", "unlock-bag",
                                            "elixir2", "vibrant-ring", "seal-of-solomon"}));
    // The fixed prices come to 5 + 40 + 180 + 70 + 70 = 365, and the elixir's is read from its
    // card. The total has to stay within the 1000 rubies of the wallet.
    const double total = 5 + 40 + 3 * 60 + (*elixir)["price"].get<double>() + 70 + 70;
    EXPECT_EQ(shop(filled)["totalBuy"], total);

    t += tap(260, shop(filled)["finishAt"]) + tap(270, shop(filled)["pickerSlots"]["3"]) + tap(275, yes) + tap(280, ok);
    // Back to the Upgrade tab after the purchase, then one more try at the stat point, which now
    // stands at 999.
    t += tap(290, tabs["Upgrade"]) + tap(300, (*statPoint)["priceAt"]);
    auto r = run(town(t, 310, {295, 305}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json capped = json("d295.json"), refused = json("d305.json");
    ASSERT_TRUE(e2e::gameLoaded(capped, "Test-Town"));
    EXPECT_EQ(shop(capped)["listBuy"], Json::array()) << "the basket was bought";
    for (auto& c : shop(capped)["cards"]) EXPECT_EQ(c["grey"], true) << c.dump();
    // The refusal is an information pop-up, so the card at its cap never gets as far as asking for
    // a yes.
    EXPECT_EQ(popUp(refused)["kind"], "info");
    EXPECT_EQ(text(refused), "Your status points are at their limit.");

    const Json saved = slot(3);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["Player"]["statPoint"], 999);
    EXPECT_EQ(saved["Player"]["abilityPoint"], 9990);
    EXPECT_EQ(saved["ItemManager"]["capacity"], 60) << "three bag tabs on the first";
    // Adds up the entries of the same name, so an item split over several places is counted whole.
    // Entries that aren't objects are skipped, and an item that isn't held reads as 0 below.
    std::map<std::string, double> held;
    for (auto& s : saved["ItemManager"]["items"])
        if (s.is_object() && s.contains("name")) held[s["name"]] += s.value("num", 0.0);
    EXPECT_EQ(held["elixir2"], 1) << "a new game holds none";
    EXPECT_EQ(held["vibrant-ring"], 1);
    EXPECT_EQ(held["seal-of-solomon"], 1);
    EXPECT_EQ(appSave()["IAPPManager"]["ruby"], 1000 - total);
    EXPECT_TRUE(e2e::errorLines(refused).empty()) << refused["log"].dump(1);
}

// Each card shows its own item's picture, not a badge over it: the colour the item's frame in the
// made special-item sheet shows most covers, on the screen, about as much of the card's picture as it
// does of the frame; the badges stand clear of it.
TEST_F(SpecialShopScenario, EachCardShowsItsItemsPictureClearOfItsBadges) {
    wallet(0);
    // The frames' positions come from the source tree and the painted sheet from the built art, so
    // the art has to be built before this test.
    const Json sheetData = Json::parse(e2e::slurp(std::filesystem::path(MIRAGE_SOURCE_DIR) / "data" / "Image" / "DroppedItem" / "ItemSpecial.json"), nullptr, false);
    const e2e::Picture sheet = e2e::readPicture(std::filesystem::path(platform::builtArtDir()) / "Image" / "DroppedItem" / "ItemSpecial.png");
    ASSERT_TRUE(sheetData.is_object() && sheet.w > 0) << "the made special-item sheet";
    const std::string open = "30 event displayPauseMenu {\"tab\": \"SpecialShop\"}\n";
    ASSERT_EQ(run(town(open, 40, {35})).exitCode, 0);
    const Json tabs = shop(json("d35.json"))["tabs"];
    const std::vector<std::string> shown{"Hot", "Dima", "Equip", "Potion"};
    std::string t = open;
    // Tabs are tapped at 40, 60 and 80, each 15 frames before its dump: Hot shows at 35, Dima at
    // 55, Equip at 75 and Potion at 95.
    for (size_t i = 1; i < shown.size(); ++i) t += tap(20 + 20 * static_cast<long>(i), tabs[shown[i]]);
    auto args = town(t, 110, {35, 55, 75, 95});
    // Pictures are taken on the same frames as the dumps, so the bounds in a dump fit the pixels
    // of its picture.
    for (long f : {35, 55, 75, 95}) args.insert(args.end(), {"--screenshot", std::to_string(f) + ":" + file("s" + std::to_string(f) + ".png").string()});
    ASSERT_EQ(run(args).exitCode, 0);

    struct Colour {
        int r, g, b;
    };
    // A pixel counts if it is nearly opaque and less than 24 from the colour in RGB distance. A
    // colour step below is 16 wide and measured from its middle, so its own pixels are at most
    // about 14 away and are counted.
    auto near = [](const Uint8* px, const Colour& c) { return px[3] > 200 && std::hypot(px[0] - c.r, px[1] - c.g, px[2] - c.b) < 24; };
    std::vector<std::string> bare;
    int checked = 0;
    for (long f : {35, 55, 75, 95}) {
        const Json d = json("d" + std::to_string(f) + ".json");
        ASSERT_TRUE(e2e::gameLoaded(d, "Test-Town"));
        const e2e::Picture shot = e2e::readPicture(file("s" + std::to_string(f) + ".png"));
        ASSERT_GT(shot.w, 0);
        // Turns the dump's units into pixels, with 568 units across the picture: a picture 1136
        // pixels wide gives 2.
        const double scale = shot.w / 568.0;
        for (auto& c : shop(d)["cards"]) {
            const std::string item = c["name"];
            // The name alone isn't enough, as other nodes may carry it; the node must also be
            // visible and use the special-item sheet.
            const Json* picture = e2e::findNode(d["display"], [&](const Json& n) {
                return n.value("name", "") == item && n.value("image", "").find("ItemSpecial") != std::string::npos && n.value("visible", false);
            });
            ASSERT_TRUE(picture) << item << ": its picture is on its card";
            // Frame numbers start at 1, so 0 can stand for a missing item, and number 3 is
            // frames[2].
            const int at = sheetData["frameIndex"].value(item, 0);
            ASSERT_GT(at, 0) << item;
            const Json& fr = sheetData["sheet"]["frames"][at - 1];
            const int fx = fr["x"], fy = fr["y"], fw = fr["width"], fh = fr["height"];
            // The frame's most shown colour, and how much of the frame it covers.
            std::map<int, int> counts;
            // Colours are grouped in steps of 16 per channel and packed into one number: (200,
            // 100, 50) gives 12, 6, 3, which is 0xC63. Nearly transparent pixels are left out.
            for (int y = fy; y < fy + fh; ++y)
                for (int x = fx; x < fx + fw; ++x)
                    if (const Uint8* px = sheet.at(x, y); px[3] > 200) ++counts[(px[0] / 16) << 8 | (px[1] / 16) << 4 | (px[2] / 16)];
            ASSERT_FALSE(counts.empty()) << item << " is painted";
            const int top = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
            // Unpacks the group to its middle colour: 0xC63 gives (200, 104, 56).
            const Colour mostly{(top >> 8) * 16 + 8, ((top >> 4) & 15) * 16 + 8, (top & 15) * 16 + 8};
            // The frame is counted again with near(), not taken from the group's count, so that
            // both sides of the comparison use the same measure.
            int inFrame = 0, onScreen = 0;
            for (int y = fy; y < fy + fh; ++y)
                for (int x = fx; x < fx + fw; ++x) inFrame += near(sheet.at(x, y), mostly);
            // The frame gives the tab: (75 - 35) / 20 = 2, which is Equip.
            EXPECT_EQ(shop(d)["currentTab"], shown[static_cast<size_t>((f - 35) / 20)]);
            const auto& b = (*picture)["bounds"];
            const double bw = b["xMax"].get<double>() - b["xMin"].get<double>(), bh = b["yMax"].get<double>() - b["yMin"].get<double>();
            for (int y = static_cast<int>(b["yMin"].get<double>() * scale); y < static_cast<int>(b["yMax"].get<double>() * scale) && y < shot.h; ++y)
                for (int x = static_cast<int>(b["xMin"].get<double>() * scale); x < static_cast<int>(b["xMax"].get<double>() * scale) && x < shot.w; ++x)
                    onScreen += near(shot.at(x, y), mostly);
            // A picture that runs past the side of the screen shows fewer pixels than its frame
            // promises, so it is neither judged nor counted.
            if (b["xMax"].get<double>() * scale > shot.w || b["xMin"].get<double>() < 0) continue; // off the strip's view
            // Scales the count by the area drawn: a 40 by 40 frame shown at 60 by 60 pixels grows
            // 2.25 times, so 400 matching pixels should become 900. Fewer than 360 on the screen
            // puts the card on the list.
            const double expected = inFrame * (bw * scale / fw) * (bh * scale / fh);
            ++checked;
            if (onScreen < 0.4 * expected)
                bare.push_back(item + " on " + shop(d)["currentTab"].get<std::string>() + " (" + std::to_string(onScreen) + " of " +
                               std::to_string(static_cast<int>(expected)) + " pixels of its colour)");
        }
    }
    // Without this, a run that judged no cards would pass with an empty list.
    EXPECT_GE(checked, 10) << "the cards of four tabs";
    EXPECT_TRUE(bare.empty()) << "cards that hide their item's picture: " << ::testing::PrintToString(bare);
}

} // namespace
