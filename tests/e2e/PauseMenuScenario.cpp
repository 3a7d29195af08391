// The pause menu on the tutorial battle map, driven by input only: the back
// key opens it on the status page with play stopped, the bag equips and uses
// by double tap, a stack dragged to quick slot 3 is what the roulette shows,
// the back key closes it; a save keeps what was worn and slotted. A test
// stand opens a merchant, where selling and buying move gold and items.
#include "MirageRun.h"

#include <algorithm>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Scenarios here write the input as a text timeline, one "frame verb arguments" line per input,
// run the game on it and check the JSON dumps taken at chosen frames. Positions to tap come from
// an earlier run's dump, so a scenario grows by appending lines and playing the longer timeline
// from its start again. That works only if the same input leads to the same state in every run.
class PauseMenuScenario : public e2e::Scenario {
protected:
    std::vector<std::string> baseArgs(long frames, const std::string& screen = "960x640", const std::string& lang = "1") {
        // Building the arguments also writes the accepted agreement into the documents folder, so
        // every run that takes its arguments from here finds it there.
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        return {"--headless", "--screen", screen, "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "lang=" + lang, "--frames", std::to_string(frames)};
    }
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& at, std::vector<std::string> args,
                              std::vector<std::string> shots = {}) {
        // Each shot is one "frame:path" string and gets its own --screenshot flag. The arguments
        // were taken by value, so the caller's list stays as it was.
        for (auto& s : shots) args.insert(args.end(), {"--screenshot", s});
        return playDumping(timeline, at, std::move(args));
    }
    // Returns a reference into the dump, which must outlive whatever is read through it.
    static const Json& menu(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]; }
    // The leading space and the closing newline are part of the format: callers put the frame and
    // the verb in front and can then append the next line directly.
    static std::string at(double x, double y) {
        std::ostringstream s;
        s << " " << x << " " << y << "\n";
        return s.str();
    }
    static std::string tap(long f, const Json& xy) { return std::to_string(f) + " tap" + at(xy[0].get<double>(), xy[1].get<double>()); }
    static std::string tapXY(long f, double x, double y) { return std::to_string(f) + " tap" + at(x, y); }
    // Takes frames f and f + 1, so the next input belongs at f + 2 or later.
    static std::string doubleTap(long f, double x, double y) { return tapXY(f, x, y) + tapXY(f + 1, x, y); }
    // Takes five frames: press at f, three moves, release at f + 4. From x 100 to 400 the moves go
    // to 200, 300 and 400, so the touch is already on the target one frame before it is released
    // there.
    static std::string drag(long f, double x0, double y0, double x1, double y1) {
        std::string t = std::to_string(f) + " touch-began" + at(x0, y0);
        for (int i = 1; i <= 3; ++i)
            t += std::to_string(f + i) + " touch-moved" + at(x0 + (x1 - x0) * i / 3, y0 + (y1 - y0) * i / 3);
        return t + std::to_string(f + 4) + " touch-ended" + at(x1, y1);
    }
    // The bag slot showing an item, as the dump places it.
    static const Json* bagSlotOf(const Json& d, const std::string& item) {
        // An empty slot holds null instead of an object, and value() throws on null, hence the
        // is_object() test first. The first match wins; the pointer leads into the dump and is
        // null when no slot shows the item.
        for (auto& s : menu(d)["itemSlot"]["slots"])
            if (s["item"].is_object() && s["item"].value("name", "") == item) return &s;
        return nullptr;
    }
    // Taps the pop-up's button `id` (as the dump places it).
    static std::string popUpButton(const Json& d, const std::string& id, long f) {
        for (auto& b : d["scene"]["HUD"]["PopUp"]["buttons"])
            if (b["id"] == id) return tapXY(f, b["x"].get<double>(), b["y"].get<double>());
        // A missing button fails the test without stopping it: the empty string adds no tap, and
        // the scenario plays on with the pop-up unanswered.
        ADD_FAILURE() << "no pop-up button " << id << " in " << d["scene"]["HUD"]["PopUp"].dump();
        return "";
    }
    // Its last input is at frame 60, so appended lines start after that. The events come before
    // the back key so that the bag is already filled when the menu opens.
    static constexpr const char* START = "30 event displayHUD {\"mode\":\"default\"}\n"
                                         "40 event acquireItem {\"item\":\"dirk\",\"count\":1}\n"
                                         "41 event acquireItem {\"item\":\"red-pot1\",\"count\":5}\n"
                                         "60 key back\n";
    // The layout, read from a run that opens the menu and the bag.
    Json layout() {
        // Two runs are needed because the tab's position can be read only once the menu is open:
        // the first dumps it at frame 70, the second taps it at 80 and dumps the bag at 90. The
        // frame count is one more than the last frame dumped.
        auto first = play(START, {70}, baseArgs(71));
        auto itemTab = menu(first[70])["tabs"]["Item"];
        auto second = play(std::string(START) + tapXY(80, itemTab["x"], itemTab["y"]), {90}, baseArgs(91));
        return second[90];
    }
};

// Three growing timelines t, t2 and t3 each replay all the input before them, because the OK
// buttons can be located only in a dump of the pop-up that shows them. A changed frame number in
// an early part therefore shifts every later stage too.
TEST_F(PauseMenuScenario, TheBagEquipsUsesAndFillsTheRouletteWhilePlayStandsStill) {
    auto lay = layout();
    const auto& tabs = menu(lay)["tabs"];
    // These pointers lead into lay, which has to stay alive and unchanged while they are used.
    auto* dirk = bagSlotOf(lay, "dirk");
    auto* pot = bagSlotOf(lay, "red-pot1");
    ASSERT_TRUE(dirk && pot) << menu(lay)["itemSlot"].dump();
    // The potion's position is reused in all later stages, so the test relies on the stack keeping
    // its slot after the dirk has left the bag.
    const double dx = (*dirk)["x"], dy = (*dirk)["y"], px = (*pot)["x"], py = (*pot)["y"];
    // Index 2 is quick slot 3, as the array counts from zero.
    const auto& q3 = menu(lay)["quickSlot"]["slots"][2];

    // 60 back: open on Status. 80: the Item tab. 90: double tap the dirk (equips, moves to Equip).
    // 100: double tap the potion at full HP (refused). The OK of the refusal is read from the dump.
    std::string t = std::string(START) + tapXY(80, tabs["Item"]["x"], tabs["Item"]["y"]) + doubleTap(90, dx, dy) +
                    doubleTap(100, px, py);
    // Frame 58 lies just before the back key at 60 and serves as the comparison for 70; 95 and 105
    // each follow a double tap by a few frames.
    auto step1 = play(t, {58, 70, 95, 105}, baseArgs(106));
    const auto& open = step1[70];
    EXPECT_TRUE(menu(open)["open"]);
    EXPECT_EQ(menu(open)["currentTab"], "Status");
    EXPECT_EQ(open["scene"]["HUD"]["PauseMenu"]["mainScene"], "pause");
    EXPECT_FALSE(open["scene"]["frameLoop"]["running"]) << "the field keeps running under the menu";
    // Shows that the loop was running before the key, so the stop seen at frame 70 comes from
    // opening the menu.
    EXPECT_EQ(step1[58]["scene"]["frameLoop"]["running"], true);

    const auto& equipped = step1[95];
    EXPECT_EQ(menu(equipped)["currentTab"], "Equip");
    EXPECT_EQ(menu(equipped)["pages"]["Equip"]["slots"]["weapon"]["item"]["name"], "dirk");
    const auto& wearer = equipped["scene"]["field"]["player"];
    EXPECT_TRUE(std::find(wearer["modifiers"].begin(), wearer["modifiers"].end(), "weapon-dirk") != wearer["modifiers"].end())
        << "no stats modifier of the worn dirk on the hero: " << wearer["modifiers"].dump();

    const auto& refused = step1[105];
    EXPECT_EQ(refused["scene"]["HUD"]["PopUp"]["kind"], "info");
    auto* stillFive = bagSlotOf(refused, "red-pot1");
    ASSERT_TRUE(stillFive);
    // The refusal must not cost a potion: all five granted are still there.
    EXPECT_EQ((*stillFive)["item"]["num"], 5);

    // 106: OK; 110 hurt the hero; 120 double tap the potion (used, moves to Item); then OK of its message;
    // 140: drag the stack to quick slot 3; 160 back closes.
    std::string t2 = t + popUpButton(refused, "ok", 106) + "110 event testSetPlayerStatus {\"hp\": 40}\n" +
                     doubleTap(120, px, py);
    // Frame 115 falls between the damage at 110 and the potion at 120, so it gives the lowered hit
    // points that the healing is measured against.
    auto step2 = play(t2, {115, 125}, baseArgs(126));
    const double hpBefore = step2[115]["scene"]["field"]["player"]["hp"];
    const auto& used = step2[125];
    EXPECT_GT(used["scene"]["field"]["player"]["hp"].get<double>(), hpBefore);
    EXPECT_EQ(menu(used)["currentTab"], "Item");
    auto* four = bagSlotOf(used, "red-pot1");
    ASSERT_TRUE(four) << menu(used)["itemSlot"].dump();
    EXPECT_EQ((*four)["item"]["num"], 4);

    // The OK at 126 has to close the message before the drag starts at 140. The last dump is at
    // 170, but the run goes on to 210 so that the save at 200 is still played.
    std::string t3 = t2 + popUpButton(used, "ok", 126) + drag(140, px, py, q3["x"], q3["y"]) + "160 key back\n" +
                     "200 event saveAll {\"slot\": 1}\n";
    auto step3 = play(t3, {150, 170}, baseArgs(210));
    const auto& slotted = step3[150];
    const auto& ring = menu(slotted)["quickSlot"]["slots"][2]["item"];
    const auto& roulette = slotted["scene"]["HUD"]["Actions"]["slotBtns"]["slots"][2]["item"];
    EXPECT_EQ(ring["name"], "red-pot1");
    // Compares the whole item object, so the count has to agree as well as the name.
    EXPECT_EQ(ring, roulette);
    EXPECT_EQ(bagSlotOf(slotted, "red-pot1"), nullptr) << "the stack left the bag";
    const auto& closed = step3[170];
    EXPECT_FALSE(menu(closed)["open"]);
    EXPECT_EQ(closed["scene"]["frameLoop"]["running"], true);
    EXPECT_EQ(closed["scene"]["HUD"]["mode"], "default");

    // A fresh run loads slot 1: the dirk is worn and quick slot 3 holds the potions.
    auto loaded = play("20 event debugLoadSlot {\"slot\": 1}\n60 event displayHUD {\"mode\":\"default\"}\n70 key back\n",
                       {80}, baseArgs(81));
    // This timeline grants no items, so the dirk and the potions can come only from the loaded
    // slot.
    EXPECT_EQ(menu(loaded[80])["pages"]["Equip"]["slots"]["weapon"]["item"]["name"], "dirk");
    const auto& q = loaded[80]["scene"]["HUD"]["Actions"]["slotBtns"]["slots"][2]["item"];
    EXPECT_EQ(q["name"], "red-pot1");
    // Five granted less the one used.
    EXPECT_EQ(q["num"], 4);
}

// A potion dragged from the merchant's stock onto an empty bag slot asks how many, by the
// potion's name in the player's language, never its id.
TEST_F(PauseMenuScenario, TheBuyPopUpNamesTheItemInEachLanguage) {
    const std::map<std::string, std::string> redPotion{{"0", "Ramuan Merah"}, {"1", "Red Potion"}, {"2", "赤のポーション"}};
    for (const auto& [lang, name] : redPotion) {
        SCOPED_TRACE("language " + lang);
        std::string t = "30 event displayHUD {\"mode\":\"default\"}\n50 event testOpenShop {\"shop\":\"merchant-encampment\"}\n";
        auto shop = play(t, {25, 60}, baseArgs(61, "960x640", lang));
        // Frame 25 comes before the first event at 30, so a game that did not load fails here and
        // not as a puzzling shop error. A failed ASSERT also ends the loop, leaving the remaining
        // languages unplayed.
        ASSERT_TRUE(e2e::gameLoaded(shop[25], "Tutorial"));
        const auto& stock = menu(shop[60])["shopSlot"]["slots"][0];
        // The expected names and the price below hold for this item only, so a reordered stock
        // must stop the test here.
        ASSERT_EQ(stock["item"]["name"], "red-pot2");
        const Json* empty = nullptr;
        for (auto& s : menu(shop[60])["itemSlot"]["slots"])
            if (s["item"].is_null()) {
                empty = &s;
                break;
            }
        ASSERT_TRUE(empty);
        // The drag ends at frame 74, which leaves time for the pop-up before the dump at 90.
        t += drag(70, stock["x"], stock["y"], (*empty)["x"], (*empty)["y"]);
        auto asked = play(t, {90}, baseArgs(91, "960x640", lang));
        const auto& popUp = asked[90]["scene"]["HUD"]["PopUp"];
        ASSERT_EQ(popUp["kind"], "slider") << popUp.dump();
        const std::string text = popUp["text"];
        EXPECT_NE(text.find(name), std::string::npos) << text;
        // The shared beginning of the potion ids is enough to catch any of them shown raw in the
        // text.
        EXPECT_EQ(text.find("red-pot"), std::string::npos) << text;
        // No djinn is slotted in this run, so the full price applies; with torbar slotted the same
        // item costs 13 in the selling scenario below.
        EXPECT_EQ(popUp["slider"]["price"], "D 15");
    }
}

} // namespace

namespace {

namespace fs = std::filesystem;

// Every visible text of the menu, with its bounds, for the clipping check.
void visibleTexts(const nlohmann::json& node, std::vector<const nlohmann::json*>& out) {
    // A hidden or fully transparent node drops its whole subtree. Fields absent from the dump
    // count as visible and opaque.
    if (node.value("visible", true) == false || node.value("alpha", 1.0) <= 0) return;
    // The hint strip scrolls through its clipping window: the window is what must fit.
    if (node.value("name", "") == "hintWindow" || node.value("kind", "") == "scrollView") {
        out.push_back(&node);
        return;
    }
    if (node.contains("text") && node["text"].is_string() && !node["text"].get<std::string>().empty() && node.contains("bounds") &&
        node.value("name", "") != "hintWindow" && node.value("kind", "") != "scrollView")
        out.push_back(&node);
    // Children are visited even when the node itself was collected, so a label nested in another
    // label is checked separately.
    if (node.contains("children"))
        for (auto& c : node["children"]) visibleTexts(c, out);
}

// The parameter pair is the screen size, then the language number, both as the strings the command
// line takes.
class PauseMenuShots : public PauseMenuScenario,
                       public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

// One run visits all ten pages, 20 frames apart, and dumps and photographs each 8 frames after it
// was opened. The first page opens at 60 and is read at 68, the last opens at 240 and is read at
// 248, and the run lasts 260 frames.
TEST_P(PauseMenuShots, EveryPageIsLegibleAndUnclippedInBothLanguagesAndSizes) {
    const auto [screen, lang] = GetParam();
    const char* pages[] = {"Status", "Item", "Equip", "Skill", "Djinn", "Quest", "Book", "System", "SpecialShop", "ItemShop"};
    std::string t = "30 event displayHUD {\"mode\":\"default\"}\n"
                    "35 event debugDjinn {\"grant\":[\"ziv\",\"azalea\",\"torbar\"],\"slots\":[\"ziv\",\"azalea\",\"torbar\"]}\n"
                    "40 event acquireItem {\"item\":\"dirk\",\"count\":1}\n"
                    "41 event acquireItem {\"item\":\"red-pot1\",\"count\":5}\n"
                    "42 event acquireItem {\"item\":\"blue-pot1\",\"count\":2}\n"
                    "50 event pause {}\n";
    std::vector<long> at;
    std::vector<std::string> shots;
    const auto kept = fs::path(MIRAGE_BINARY).parent_path() / "screenshots";
    fs::create_directories(kept);
    // The conversion to std::string makes this a comparison of text; two const char* would compare
    // addresses.
    const std::string tag = std::string(lang) == "2" ? "ja" : "en";
    long f = 60;
    for (auto* p : pages) {
        // The item shop is reached by opening a shop, not by choosing a tab, yet currentTab must
        // still report "ItemShop" afterwards.
        if (std::string(p) == "ItemShop") t += std::to_string(f) + " event testOpenShop {\"shop\":\"goltas-Armadillo\"}\n";
        else t += std::to_string(f) + " event displayPauseMenu {\"tab\":\"" + p + "\"}\n";
        at.push_back(f + 8);
        // Page, language and size all go into the file name, so the parameter sets do not
        // overwrite each other's pictures.
        shots.push_back(std::to_string(f + 8) + ":" + (kept / ("pause-" + std::string(p) + "-" + tag + "-" + screen + ".png")).string());
        f += 20;
    }
    auto d = play(t, at, baseArgs(f, screen, lang), shots);
    for (size_t i = 0; i < at.size(); ++i) {
        const auto& dump = d[at[i]];
        EXPECT_EQ(menu(dump)["currentTab"], pages[i]);
        // The limits come from the dumped content size, not from the screen argument, so that they
        // are in the same units as the bounds.
        const double w = dump["content"]["width"], h = dump["content"]["height"];
        auto* pm = e2e::findByName(dump, "PauseMenu");
        ASSERT_TRUE(pm) << pages[i];
        std::vector<const nlohmann::json*> texts;
        visibleTexts(*pm, texts);
        // Without this, a page that yielded no text at all would pass, since the loop below would
        // have nothing to check.
        EXPECT_FALSE(texts.empty());
        for (auto* tx : texts) {
            const auto& b = (*tx)["bounds"];
            // Half a unit of slack on each side absorbs rounding: an xMin of -0.4 passes, -0.6
            // fails.
            EXPECT_GE(b["xMin"].get<double>(), -0.5) << pages[i] << ": " << (*tx)["text"];
            EXPECT_LE(b["xMax"].get<double>(), w + 0.5) << pages[i] << ": " << (*tx)["text"];
            EXPECT_GE(b["yMin"].get<double>(), -0.5) << pages[i] << ": " << (*tx)["text"];
            EXPECT_LE(b["yMax"].get<double>(), h + 0.5) << pages[i] << ": " << (*tx)["text"];
        }
        EXPECT_TRUE(fs::exists(kept / ("pause-" + std::string(pages[i]) + "-" + tag + "-" + screen + ".png")));
    }
}

// Two sizes times two languages give four runs.
INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, PauseMenuShots,
                         ::testing::Combine(::testing::Values("1136x640", "2048x1536"), ::testing::Values("1", "2")));

// Selling passes through two pop-ups, the slider with its "sell-all" button and then a question
// answered with "yes". Each button is located in the dump of one run and tapped in the next, so
// the four runs share an ever longer timeline. Recording starts at 45, before the shop opens, so
// that the payment is caught.
TEST_F(PauseMenuScenario, AtTheTestStandSellingPaysAndTorbarLowersPrices) {
    // Torbar slotted at level 1; the 3 potions of buyPrice 15 sold with "sell all".
    std::string t = "30 event displayHUD {\"mode\":\"default\"}\n"
                    "35 event debugDjinn {\"grant\":[\"ziv\",\"torbar\"],\"slots\":[\"ziv\",\"torbar\"]}\n"
                    "40 event acquireItem {\"item\":\"red-pot2\",\"count\":3}\n"
                    "45 event testRecordEvents {\"names\":[\"acquireGold\"]}\n"
                    "50 event testOpenShop {\"shop\":\"merchant-encampment\"}\n";
    auto first = play(t, {60}, baseArgs(61));
    const auto& shop = menu(first[60])["shopSlot"];
    ASSERT_EQ(shop["slots"][0]["item"]["name"], "red-pot2");
    // The product is 13.95, so rounding to nearest would give 14; 13 proves that the price is cut
    // down.
    EXPECT_EQ(shop["slots"][0]["price"], 13) << "floor(15 x 0.93) with torbar at level 1";
    auto* pot = bagSlotOf(first[60], "red-pot2");
    ASSERT_TRUE(pot);
    t += doubleTap(70, (*pot)["x"], (*pot)["y"]);
    auto second = play(t, {75}, baseArgs(76));
    const auto& slider = second[75]["scene"]["HUD"]["PopUp"]["slider"];
    ASSERT_TRUE(slider.is_object()) << second[75]["scene"]["HUD"]["PopUp"].dump();
    // The slider reaches exactly as far as the stack held.
    EXPECT_EQ(slider["max"], 3);
    t += popUpButton(second[75], "sell-all", 80);
    auto third = play(t, {85}, baseArgs(86));
    t += popUpButton(third[85], "yes", 90);
    auto done = play(t, {100}, baseArgs(101));
    const auto& events = done[100]["scene"]["recordedEvents"];
    // The sale is paid in a single event for the whole stack, not one per potion.
    ASSERT_EQ(events.size(), 1u) << events.dump();
    // Three potions bring 3 each.
    EXPECT_EQ(events[0]["payload"]["quantity"], 9);
    EXPECT_EQ(bagSlotOf(done[100], "red-pot2"), nullptr) << "the sold potions are still in the bag";
    // The menu dumps its gold as text, so the expected sum is turned into the string "109".
    EXPECT_EQ(menu(done[100])["gold"], std::to_string(100 + 9)) << "a new game's 100 and the sale";
}

} // namespace
