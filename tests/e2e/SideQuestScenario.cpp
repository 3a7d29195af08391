// The side quests in play: what a new game makes available, the offer cycle
// of the townspeople's quests in their towns by keys and taps (the mark, the
// offer taken, the task done, the hand-in and the reward paid on the quest
// page), the djinn quests from their offer to the djinn freed, and their
// guide: his first meeting, his hints and his farewell.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "ChapterThreeRun.h"
#include "MirageRun.h"
#include "StoryRun.h"
#include "StorySlots.h"

namespace {

using Json = nlohmann::json;

// A quest id as a test's name: "side-quest-9" is side_quest_9.
std::string testName(std::string quest) {
    std::replace(quest.begin(), quest.end(), '-', '_');
    return quest;
}

class SideQuests : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
};

// Three quests need nothing: the armadillo, the co-op and the boy's soup.
TEST_F(SideQuests, ANewGameMakesAvailableTheThreeQuestsThatNeedNothing) {
    auto r = run({"--headless", "--frames", "120", "--set", "isSplashScreen=false", "--set", "gameMode=new-game", "--set",
                  "skipDialogs=true", "--dump", dumpArg(119, "new.json", "log,scene.isGameLoaded,scene.field.current,scene.QuestManager")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = json("new.json");
    ASSERT_TRUE(e2e::gameLoaded(d));
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    std::vector<std::string> available;
    for (const auto& [id, q] : d["scene"]["QuestManager"]["available"].items()) available.push_back(id);
    EXPECT_EQ(available, (std::vector<std::string>{"armadillo", "coop-jameel", "side-quest-33"}));
    EXPECT_TRUE(d["scene"]["QuestManager"]["locked"].contains("side-quest-1"));
    EXPECT_TRUE(d["scene"]["QuestManager"]["locked"].contains("RandomQuest1"));
}

// A side quest played on the story's way: once the chain `after` has saved its slot, `play` runs
// mirage once to continue that slot (its number given), do the quest and save it there again.
struct OnTheWay {
    std::string after;
    std::function<void(int slot)> play;
};

// Slot 1 and the app-wide save of `docs` as the story playthrough left them (in English) at the end of `chain`:
// a kept chain's from its story slot; another's from the story slot kept before it, the chains
// since played in turn by `run` (mirage with the test's documents). With side quests `onTheWay`,
// the story is played from the slot kept at or before the first of their chains, each quest
// played once its chain has saved.
void useStorySlot(const e2e::fs::path& docs, const std::string& chain,
                  const std::function<e2e::RunResult(const std::vector<std::string>&)>& run, const std::vector<OnTheWay>& onTheWay = {}) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    auto named = [&](const std::string& name) {
        return std::find_if(chains.begin(), chains.end(), [&](const e2e::PlaythroughChain& c) { return c.name == name; });
    };
    const auto end = named(chain);
    ASSERT_NE(end, chains.end()) << chain << " is no chain of the playthrough";
    auto kept = end;
    for (const auto& o : onTheWay) {
        const auto after = named(o.after);
        ASSERT_TRUE(after <= end) << o.after << " is no chain of the playthrough up to " << chain;
        kept = std::min(kept, after);
    }
    while (!kept->kept && kept != chains.begin()) --kept;
    ASSERT_TRUE(kept->kept) << "no story slot is kept before " << chain;
    const auto folder = e2e::storySlotFolder(kept->name, "1");
    for (const auto& name : e2e::storySlotDocuments(*kept))
        e2e::fs::copy_file(folder / name, docs / name, e2e::fs::copy_options::overwrite_existing);
    for (auto c = kept; c <= end; ++c) {
        if (c != kept) {
            const auto input = docs.parent_path() / "chain.txt";
            std::ofstream(input) << c->timeline("1");
            // Each chain as the playthrough plays it, its lines shown.
            const auto r = run({"--headless", "--frames", std::to_string(c->end + 1), "--set", "isSplashScreen=false", "--set", "gameMode=menu",
                                "--set", "lang=1", "--input", input.string()});
            ASSERT_EQ(r.exitCode, 0) << c->name << ": " << r.err;
        }
        for (const auto& o : onTheWay)
            if (o.after == c->name) {
                o.play(c->slot);
                if (::testing::Test::HasFatalFailure()) return;
            }
    }
    const auto own = docs / ("saveSlot" + std::to_string(end->slot));
    ASSERT_TRUE(e2e::fs::exists(own)) << chain << " saved no slot " << end->slot;
    if (end->slot != 1) e2e::fs::rename(own, docs / "saveSlot1");
}

// The slot the playthrough kept at the end of `chain`, in English.
Json keptStorySlot(const std::string& chain) {
    for (const auto& c : e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt"))
        if (c.name == chain && c.kept) return Json::parse(e2e::slurp(e2e::storySlotFolder(chain, "1") / ("saveSlot" + std::to_string(c.slot))));
    throw std::invalid_argument(chain + " is no kept chain of the playthrough");
}

// A timeline written step by step from `frame` on, and `dumpAt`: the dump's `parts` at a
// frame of the timeline written so far, played from the title.
struct Steps {
    std::ostringstream& in;
    long& frame;
    std::function<Json(long, const std::string&)> dumpAt;
    void at(long f, const std::string& what) const { in << f << " " << what << "\n"; }
    // Each line: a tap shows it whole, the next goes on.
    void lines(int n) const {
        for (int i = 0; i < 2 * n; ++i) at(frame += 6, "tap 240 290");
        frame += 8;
    }
};

// The camp's lower part, where the fisherman and the shopkeeper stand.
// Frames from a quest offer's coming up to the tap on its "yes": its answers take no tap for
// their first moments, so the tap that closed the line before cannot answer it.
constexpr long kOfferSettles = 26;
constexpr double kFisherX = 2300, kFisherY = 1800, kShopX = 2250, kShopY = 1650;
const Json kCampDoor = {{"section", "3"}, {"portal", "1"}, {"portalID", "pintu1"}};
std::string touch(long f, const std::string& what, const Json& xy) {
    std::ostringstream s;
    s << f << " " << what << " " << xy["x"].get<double>() << " " << xy["y"].get<double>() << "\n";
    return s.str();
}
const Json* firstOf(const Json& slots, const std::function<bool(const Json&)>& pick) {
    for (const auto& s : slots)
        if (pick(s)) return &s;
    return nullptr;
}
struct Pebbles {
    long offered, taken, bought, handedIn;
};
// Side quest 6 in the camp's lower part, by keys and taps: the fisherman's offer, five
// pebbles bought at the shopkeeper's stall and handed in. The stall's slots and the
// count's slider are read from runs up to them.
void pebblesForTheFisherman(const Steps& t, Pebbles& p) {
    std::ostringstream& in = t.in;
    long& frame = t.frame;
    t.at(frame, "event testPlacePlayer " + Json{{"x", kFisherX + 60}, {"y", kFisherY + 4}}.dump());
    p.offered = frame += 10;
    t.at(frame += 10, "key J");
    t.lines(3);
    t.at(frame += kOfferSettles, "tap 329 278"); // "yes"
    frame += 4;
    t.lines(1);
    p.taken = frame += 10;
    t.at(frame, "event testPlacePlayer " + Json{{"x", kShopX - 40}, {"y", kShopY + 4}}.dump());
    t.at(frame += 20, "key J");
    t.lines(1);
    const long shop = frame += 20;
    const std::string parts = "log,scene.isGameLoaded,scene.HUD.PopUp,scene.HUD.PauseMenu";
    const Json d = t.dumpAt(shop, parts);
    const Json& menu = d["scene"]["HUD"]["PauseMenu"];
    ASSERT_EQ(menu["currentTab"], "ItemShop") << "the shopkeeper opens his stall";
    const Json* pebbles = firstOf(menu["shopSlot"]["slots"], [](const Json& s) { return s["item"].is_object() && s["item"]["name"] == "Pebbles"; });
    const Json* empty = firstOf(menu["itemSlot"]["slots"], [](const Json& s) { return !s["item"].is_object(); });
    ASSERT_TRUE(pebbles && empty) << menu.dump().substr(0, 600);
    // The pebbles dragged onto an empty bag slot; the count slid to five and bought.
    in << touch(shop + 2, "touch-began", *pebbles) << touch(shop + 5, "touch-moved", *empty) << touch(shop + 7, "touch-ended", *empty);
    const long asked = shop + 14;
    const Json a = t.dumpAt(asked, parts);
    const Json& slider = a["scene"]["HUD"]["PopUp"]["slider"];
    ASSERT_TRUE(slider.is_object()) << a["scene"]["HUD"]["PopUp"].dump();
    const double span = slider["max"].get<double>() - slider["min"].get<double>();
    const double half = slider["halfTrack"].get<double>();
    const Json five = {{"x", slider["x"].get<double>() - half + 2 * half * (5 - slider["min"].get<double>()) / span}, {"y", slider["y"]}};
    in << touch(asked + 2, "touch-began", five) << touch(asked + 4, "touch-ended", five);
    const long counted = asked + 8;
    const Json c = t.dumpAt(counted, parts);
    const Json& popUp = c["scene"]["HUD"]["PopUp"];
    ASSERT_EQ(popUp["slider"]["current"], 5) << popUp.dump();
    const Json* ok = firstOf(popUp["buttons"], [](const Json& b) { return b["id"] == "ok"; });
    ASSERT_TRUE(ok) << popUp.dump();
    in << touch(counted + 2, "tap", *ok);
    p.bought = frame = counted + 20;
    t.at(frame += 10, "tap 18 17"); // the menu closed, the keeper's farewell after it
    for (int i = 0; i < 2; ++i) t.at(frame += 8, "tap 240 290");
    frame += 20;
    t.at(frame, "event testPlacePlayer " + Json{{"x", kFisherX + 60}, {"y", kFisherY + 4}}.dump());
    t.at(frame += 20, "key J");
    for (int i = 0; i < 16; ++i) t.at(frame += 6, "tap 240 290");
    p.handedIn = frame += 30;
}
// What a quest's row pays once it is done: the gold, the experience and every item with its count.
struct Reward {
    double gold, exp;
    std::vector<std::pair<const char*, int>> items;
    bool repeatable;
};

// A row's first task: named after the row, the first of side quest 1's its own name.
std::string firstTaskOf(const std::string& quest) { return quest == "side-quest-1" ? quest : quest + "-1"; }

// A quest a townsperson offers, and what the story must have reached for it.
struct Offer {
    const char* quest;
    const char* map;
    const char* npc;
    double x, y;             // where the townsperson stands
    std::vector<const char*> played, finished; // story events played, quests finished
    std::vector<std::pair<const char*, int>> items; // what its get task asks for
    const char* dungeon;     // or the dungeon its clear task asks for
    int startLines, acceptedLines, finishedLines;
    Reward reward;           // the row's own figures
    // The story slot the playthrough kept at the end of this chain, continued from the
    // title instead, the hero taken into the town (set-up); null: the story record above.
    const char* storySlot = nullptr;
    // A side quest its condition needs done, played first by keys from the slot.
    const char* first = nullptr;
};

const std::vector<const char*> kFirstQuests{"1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo", "to-room-2"};
const std::vector<const char*> kAtHome{"Armadillo-Meeting", "Meet-In-House"};

const Offer kOffers[] = {
    // Kareem stands in the market from the armadillo's meeting until his anger on the way back to Tariq.
    {"side-quest-1", "tariq-market", "Kareem3", 300, 556, {"Armadillo-Meeting"}, {}, {{"toad-tongue", 30}}, nullptr, 2, 1, 2, {54, 12, {{"red-pot1", 5}}, true}, "Mayor-Mansion"},
    {"side-quest-2", "tariq", "Sanaz2", 330, 1010, kAtHome, kFirstQuests, {{"hard-skin", 10}}, nullptr, 3, 2, 1, {96, 25, {}, true}, "Ziv-Found"},
    {"side-quest-3", "tariq-market", "Dastan", 700, 300, kAtHome, kFirstQuests, {}, "DungeonToad", 4, 1, 1, {88, 17, {}, false}, "Ziv-Found"},
    {"side-quest-7", "tariq", "Hethie", 430, 1030, {"Azalea-End"}, {}, {{"snake-skin", 50}}, nullptr, 4, 1, 3, {175, 55, {}, true}, "Ziv-Found"},
    // The peddler's second errand once his first is done: side quest 4 played first.
    {"side-quest-8", "tariq-market", "tariq-rare", 1000, 320, {"Armadillo-Meeting", "Meet-In-House", "Azalea-End"},
     {"1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo", "to-room-2", "side-quest-4"},
     {{"stinger", 20}, {"small-scale", 20}, {"fang", 15}}, nullptr, 3, 2, 1, {220, 70, {{"elixir2", 1}, {"vibrant-light", 3}}, false}, "Mayor-Mansion", "side-quest-4"},
    // The guard by the mayor's house: his offer needs the black market found, whose
    // hidden line stands at his east side until then.
    {"side-quest-9", "tariq-market", "auction-guard3", 1300, 700, {"Armadillo-Meeting", "BM-Found", "Eggs-End"}, {"look-egg"}, {},
     "DungeonEvilShaman", 2, 2, 1, {230, 100, {{"gold-ring", 1}}, false}, "Ziv-Found"},
    {"side-quest-10", "black-market", "bm-4", 520, 300, {"Armadillo-Meeting"}, {"look-egg"}, {{"carpace", 70}}, nullptr, 3, 1, 1, {270, 120, {}, true}, "Ziv-Found"},
    {"side-quest-16", "hideout", "Rebel-Zuhal12", 520, 420, {"Ziv-End"}, {}, {}, "DungeonFlies", 1, 1, 1, {390, 145, {{"red-pot3", 5}}, false}, "Ziv-Found"},
    // Hamid's own errand once zelen is freed: side quest 13 played first.
    {"side-quest-14", "zuhal-residential", "Hamid", 460, 470, {"Hamid-Search", "Ziv-End"}, {"side-quest-13"}, {}, "DungeonHamid", 1, 1, 1,
     {340, 160, {}, true}, "Ziv-Found", "side-quest-13"},
    {"side-quest-35", "tariq-market2", "sq35", 468, 714, {"Hadjara-End"}, {}, {{"Hard-Skull", 30}}, nullptr, 1, 1, 1, {590, 550, {}, true}, "Capture-And-Cardinal"},
    // The rebels' armourer in their hall and the soldier at his post in the market, from the slot
    // the story kept once the camel brought the hero to New Rabab.
    {"side-quest-27", "rebellion-HQ", "side-quest-27-1", 1000, 900, {"Chapter2-Start"}, {"destroyed-tariq"}, {{"small-scale", 70}}, nullptr,
     1, 1, 1, {420, 270, {{"chain-mail", 1}}, true}, "Sandstorm-Camel"},
    {"side-quest-28", "new-rabab-market", "side-quest-28-1", 760, 420, {"Chapter2-Start"}, {"destroyed-tariq"}, {{"Ladys-picture", 30}},
     nullptr, 1, 2, 2, {440, 305, {}, true}, "Sandstorm-Camel"},
    {"side-quest-11", "restaurant", "Parisa", 500, 600, {"Hamid-Search"}, {"hamid-search"}, {}, "DungeonEvilShaman", 5, 1, 1, {250, 140, {{"red-pot3", 5}, {"blue-pot3", 5}}, true}, "Ziv-Found"},
    // Hethie again in Zuhal once her snake skins are brought in Tariq: side quest 7 played first.
    {"side-quest-12", "zuhal-market", "Hethie-2", 700, 720, {"Inn-Back"}, {"side-quest-7"}, {{"Fur", 40}}, nullptr, 4, 1, 3, {340, 125, {}, true}, "Ziv-Found", "side-quest-7"},
    // The young man's sand once the fisherman has his pebbles: side quest 6 played first.
    {"side-quest-19", "new-rabab-center", "side-quest-19-1", 700, 690, {"Hadjara-Clue"}, {"side-quest-6"}, {{"White-sand", 10}}, nullptr, 4,
     1, 7, {500, 270, {}, false}, "Circus-End", "side-quest-6"},
    {"side-quest-29", "zuhal-market", "side-quest-29", 236, 577, {"Circus-Lady-First"}, {}, {}, "DungeonAslan", 1, 1, 1, {510, 315, {}, true}, "Circus-End"},
    // The one-line errands, each from its townsperson: 31 from the circus's end, the rest
    // of chapter 2's from the slot the story kept after the cardinal's fall, at the
    // rebels' council; 30 from the slot the story leaves once chapter 3 opens in Hadjara.
    {"side-quest-30", "new-rabab-market", "side-quest-30", 520, 300, {"Hadjara-Again"}, {},
     {{"eyedrops", 30}, {"fang", 10}, {"hard-skin", 5}}, nullptr, 1, 1, 1, {450, 360, {{"Pale-ring", 1}}, true}, "Hadjara-Again"},
    {"side-quest-31", "zuhal", "side-quest-31", 860, 760, {"Hadjara-Clue"}, {}, {{"cold-water", 30}, {"Pebbles", 20}, {"Roasted-Meat", 5}},
     nullptr, 1, 1, 1, {540, 350, {}, true}, "Circus-End"},
    {"side-quest-32", "hadjara-temple", "side-quest-32-1", 1000, 1400, {"Hadjara-Capture"}, {}, {{"Gargoyle-statue", 15}}, nullptr, 1, 1, 1,
     {550, 425, {}, true}, "Capture-And-Cardinal"},
    // Open from the start; offered once the hero reaches Hadjara: from the slot the story kept at the lightless cave's end.
    {"side-quest-33", "hadjara-residential", "side-quest-33-1", 1400, 700, {}, {}, {{"hot-water", 30}, {"Sour-fruitX", 10}}, nullptr, 1, 1,
     1, {570, 430, {}, true}, "Dark-Cave"},
    {"side-quest-34", "zuhal", "side-quest-34-1", 1580, 820, {"Hadjara-End"}, {}, {}, "DungeonArxa", 1, 1, 1, {580, 460, {}, true},
     "Capture-And-Cardinal"},
    {"side-quest-36", "hadjara-temple2", "side-quest-36-1", 2840, 1188, {"Hadjara-End"}, {}, {{"Dark-Matter", 30}}, nullptr, 1, 1, 1, {610, 540, {}, true}, "Capture-And-Cardinal"},
    {"side-quest-39", "rebellion-HQ", "side-quest-39-1", 600, 1000, {"Hadjara-End"}, {}, {{"feather", 40}}, nullptr, 1, 1, 1, {650, 850, {}, true}, "Capture-And-Cardinal"},
};

// A town entered at noon from a story record and a list of quests done (set-up), played by keys and taps.
// The parts of a dump the quest page's reward is read from and checked in.
const char* const kRewardParts = "log,scene.isGameLoaded,scene.field.player,scene.ItemManager,scene.QuestManager,scene.HUD.PauseMenu.pages.Quest";

// The reward waiting for `quest` on the quest page, open at `t.frame` (`shown` its dump
// there), claimed by taps written on: the quest's entry, then "take reward". Below the list's
// fold (a story slot's finished quests stand above it) the list is dragged up first until the
// entry shows below its top row, the finger held still before it lifts; a drag of 200 moves
// the list by 160, its first step only starts the drag. `paid` is the dump once the reward is
// taken, at `t.frame`.
void takeReward(const Steps& t, const Json& shown, const std::string& quest, Json& paid) {
    auto entryOf = [&](const Json& d) -> const Json* {
        for (const auto& e : d["scene"]["HUD"]["PauseMenu"]["pages"]["Quest"]["entries"])
            if (e["name"] == quest) return &e;
        return nullptr;
    };
    auto tapAt = [&](long f, const Json& xy) {
        std::ostringstream s;
        s << "tap " << xy["x"].get<double>() << " " << xy["y"].get<double>();
        t.at(f, s.str());
    };
    const Json* entry = entryOf(shown);
    ASSERT_TRUE(entry) << shown["scene"]["HUD"]["PauseMenu"].dump();
    const long page = t.frame;
    long start = page + 2;
    for (double below = (*entry)["y"].get<double>() - 220; below > 0; below -= 160, start += 26) {
        t.at(start, "touch-began 116 260");
        for (int i = 1; i <= 5; ++i) t.at(start + 2 * i, "touch-moved 116 " + std::to_string(260 - 40 * i));
        t.at(start + 16, "touch-moved 116 60");
        t.at(start + 18, "touch-ended 116 60");
    }
    Json scrolled;
    if (start != page + 2) {
        scrolled = t.dumpAt(start, kRewardParts);
        entry = entryOf(scrolled);
        ASSERT_TRUE(entry);
        ASSERT_GT((*entry)["y"].get<double>(), 56) << "scrolled into the list";
        ASSERT_LT((*entry)["y"].get<double>(), 300) << "scrolled into the list";
    }
    tapAt(start, *entry);
    const long chosen = start + 8;
    const Json c = t.dumpAt(chosen, kRewardParts);
    const auto& details = c["scene"]["HUD"]["PauseMenu"]["pages"]["Quest"]["details"];
    ASSERT_EQ(details["questName"], quest);
    ASSERT_EQ(details["takeReward"]["visible"], true);
    tapAt(chosen + 2, details["takeReward"]);
    paid = t.dumpAt(t.frame = chosen + 12, kRewardParts);
}

double held(const Json& d, const std::string& item) {
    double n = 0;
    for (const auto& i : d["scene"]["ItemManager"]["items"])
        if (i["name"] == item) n += i["num"].get<double>();
    return n;
}

// The page paid the reward once, from `before` (the page open) to `after` (taken): the gold,
// the experience (or a level gained by it), the items; a quest that repeats is offered again.
void expectPaid(const Json& before, const Json& after, const std::string& quest, const Reward& r) {
    EXPECT_EQ(after["scene"]["ItemManager"]["gold"].get<double>(), before["scene"]["ItemManager"]["gold"].get<double>() + r.gold);
    const Json &was = before["scene"]["field"]["player"], &is = after["scene"]["field"]["player"];
    if (is["level"] == was["level"]) {
        EXPECT_EQ(is["exp"].get<double>() - was["exp"].get<double>(), r.exp);
    } else {
        EXPECT_GT(is["level"].get<int>(), was["level"].get<int>()) << "the experience raised a level";
    }
    // Each item of the row, by its count, and nothing else.
    std::map<std::string, double> given;
    for (const Json* d : {&before, &after})
        for (const auto& i : (*d)["scene"]["ItemManager"]["items"])
            if (i["name"].is_string()) given[i["name"].get<std::string>()] = 0;
    for (auto& [item, n] : given) n = held(after, item) - held(before, item);
    std::erase_if(given, [](const auto& g) { return g.second == 0; });
    std::map<std::string, double> expected;
    for (const auto& [item, n] : r.items) expected[item] = n;
    EXPECT_EQ(given, expected) << after["scene"]["ItemManager"].dump();
    const auto& quests = after["scene"]["QuestManager"];
    EXPECT_FALSE(quests["completed"].contains(quest)) << "paid once";
    EXPECT_EQ(quests["available"].contains(quest), r.repeatable) << "offered again only when it repeats";
}

// The reward waiting for `quest` on the quest page, open at `t.frame`, claimed by taps and checked against its row.
void claimAndCheck(const Steps& t, const std::string& quest, const Reward& r) {
    const Json shown = t.dumpAt(t.frame, kRewardParts);
    Json paid;
    takeReward(t, shown, quest, paid);
    if (::testing::Test::HasFatalFailure()) return;
    expectPaid(shown, paid, quest, r);
}

// A road encounter's quest, and what the hero does once its scene is over: Akeem talked to in
// Tariq's quarter, the toad cave run to its clear (set-up) and back to Tariq, or Tariq arrived in.
struct RoadQuest {
    int n;
    const char* done; // "talk", "clear" or "arrive"
    bool finishes;    // false: the row's task asks for what the hero never finds
    Reward reward;
};

const RoadQuest kRoadQuests[] = {
    {1, "talk", true, {100, 10, {}, true}},
    {2, "clear", true, {50, 30, {}, true}},
    {3, "arrive", true, {50, 5, {{"red-pot1", 3}, {"blue-pot1", 3}}, true}},
    // Its task is the clear of a dungeon no map holds: taken, never done.
    {4, "clear", false, {100, 20, {}, true}},
    {5, "arrive", true, {200, 10, {{"red-pot1", 5}, {"blue-pot1", 5}}, true}},
};

class RoadQuests : public SideQuests, public ::testing::WithParamInterface<RoadQuest> {};

// The road's random quests, each started as its encounter on the world map starts it
// (set-up: the road gives them no chance in play): taken at once, with no one to
// offer it; done by its own task, paid on the quest page and, repeatable, waiting for
// its encounter again; the fourth's dungeon is nowhere, so it stays taken.
TEST_P(RoadQuests, ARoadEncountersQuestIsTakenAtOnceDoneByItsTaskAndWaitsForItsEncounterAgain) {
    const RoadQuest& q = GetParam();
    const std::string id = "RandomQuest" + std::to_string(q.n);
    std::ostringstream in;
    in << "40 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"tariq\"}\n";
    in << "400 event startEvent {\"eventName\": \"RandomEvent" << q.n << "\"}\n";
    for (long f = 430; f < 700; f += 30) in << f << " tap 284 295\n";
    const std::string done = q.done;
    const Json tariq{{"target", "tariq"}, {"type", "City"}, {"section", "1"}};
    if (done == "talk") {
        in << "760 event changeMap "
           << Json{{"target", "tariq-residential"}, {"type", "City"}, {"section", "1"}, {"portal", "tariq"}, {"portalID", "pintu1"}}.dump() << "\n";
        in << "1010 event testPlacePlayer " << Json{{"x", 990}, {"y", 114}}.dump() << "\n1030 key J\n";
        for (long f = 1040; f < 1100; f += 6) in << f << " tap 240 290\n";
    } else if (done == "clear") {
        in << "760 event changeMap " << Json{{"target", "DungeonToad"}, {"type", "Battle"}}.dump() << "\n";
        in << "1010 event taskQuestOnDungeon " << Json{{"dungeon", "DungeonToad"}, {"result", "started"}}.dump() << "\n";
        in << "1012 event taskQuestTrigger " << Json{{"category", "clear"}, {"dungeon", "DungeonToad"}}.dump() << "\n";
        in << "1014 event taskQuestOnDungeon " << Json{{"dungeon", "DungeonToad"}, {"result", "finished"}}.dump() << "\n";
        in << "1020 event changeMap " << tariq.dump() << "\n";
    } else {
        in << "760 event changeMap " << tariq.dump() << "\n";
    }
    const long end = done == "arrive" ? 1100 : 1300;
    const std::vector<std::string> args = {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                                           "sceneCurrent=Tutorial", "--set", "sceneType=Battle"};
    auto argsTo = [&](long f) {
        auto a = args;
        a.insert(a.end(), {"--frames", std::to_string(f + 1)});
        return a;
    };
    const std::string parts = "log,scene.isGameLoaded,scene.type,scene.field.current,scene.EventManager.running,scene.QuestManager";
    auto d = playDumping(in.str(), std::vector<long>{390, 740, end}, argsTo(end), parts);
    const Json &map = d[390], &road = d[740], &back = d[end];
    ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
    EXPECT_TRUE(map["scene"]["QuestManager"]["locked"].contains(id)) << "nothing opens it before its encounter";
    EXPECT_EQ(road["scene"]["EventManager"]["running"], nullptr) << "the encounter's scene has ended";
    ASSERT_TRUE(road["scene"]["QuestManager"]["active"].contains(id)) << road["scene"]["QuestManager"].dump();
    EXPECT_EQ(road["scene"]["QuestManager"]["active"][id]["taskFinished"], false);
    ASSERT_TRUE(e2e::gameLoaded(back, done == "talk" ? "tariq-residential" : "tariq"));
    EXPECT_TRUE(e2e::errorLines(back).empty()) << back["log"].dump(1);
    const auto& quests = back["scene"]["QuestManager"];
    if (!q.finishes) {
        ASSERT_TRUE(quests["active"].contains(id)) << "still taken";
        EXPECT_EQ(quests["active"][id]["taskFinished"], false) << "another dungeon's clear does not count";
        EXPECT_FALSE(quests["completed"].contains(id));
        return;
    }
    EXPECT_FALSE(quests["active"].contains(id));
    EXPECT_TRUE(quests["completed"].contains(id)) << "its reward waits on the quest page";
    EXPECT_TRUE(quests["available"].contains(id)) << "repeatable: it waits for its encounter again";
    in << end + 2 << " event displayPauseMenu {\"tab\":\"Quest\"}\n";
    long frame = end + 22;
    claimAndCheck({in, frame, [&](long f, const std::string& p) { return playDumping(in.str(), std::vector<long>{f}, argsTo(f), p)[f]; }}, id,
                  q.reward);
}

INSTANTIATE_TEST_SUITE_P(Road, RoadQuests, ::testing::ValuesIn(kRoadQuests),
                         [](const auto& info) { return "RandomQuest" + std::to_string(info.param.n); });

struct Taken {
    long offered, popUp, taken; // the frames before the talk, with the offer shown, and after the answer
};

// The hero set down beside the townsperson (set-up); the talk by the action key, its
// lines by taps and "yes" on the offer.
Taken takeOffer(const Steps& t, double x, double y, int startLines, int acceptedLines) {
    t.at(t.frame - 10, "event testPlacePlayer " + Json{{"x", x + 60}, {"y", y + 4}}.dump());
    Taken k{};
    k.offered = t.frame;
    t.at(t.frame += 20, "key J");
    t.lines(startLines);
    k.popUp = t.frame;
    t.at(t.frame += kOfferSettles, "tap 329 278"); // "yes"
    t.frame += 4;
    t.lines(acceptedLines);
    k.taken = t.frame += 10;
    return k;
}

struct Cycle {
    long offered, popUp, taken, done, handedIn; // the frames before the talk, with the offer shown, after the answer, task done, handed in
};

// The offer taken by keys and taps; the task's items come into the bag, or its dungeon
// is run and cleared (set-up); then handed in to the townsperson, who waits for the hero.
Cycle offerToHandIn(const Steps& t, const Offer& o) {
    long& frame = t.frame;
    const auto [offered, popUp, taken] = takeOffer(t, o.x, o.y, o.startLines, o.acceptedLines);
    for (const auto& [item, count] : o.items) t.at(frame += 2, "event acquireItem " + Json{{"item", item}, {"count", count}}.dump());
    if (o.dungeon) {
        t.at(frame += 2, "event changeMap " + Json{{"target", o.dungeon}, {"type", "Battle"}}.dump());
        frame += 250;
        t.at(frame += 2, "event taskQuestOnDungeon " + Json{{"dungeon", o.dungeon}, {"result", "started"}}.dump());
        t.at(frame += 2, "event taskQuestTrigger " + Json{{"category", "clear"}, {"dungeon", o.dungeon}}.dump());
        t.at(frame += 2, "event taskQuestOnDungeon " + Json{{"dungeon", o.dungeon}, {"result", "finished"}}.dump());
        t.at(frame += 2, "event changeMap " + Json{{"target", o.map}, {"type", "City"}}.dump());
        frame += 250;
        t.at(frame += 2, "event testPlacePlayer " + Json{{"x", o.x + 60}, {"y", o.y + 4}}.dump());
    }
    const long done = frame += 10;
    t.at(frame += 2, "key J");
    t.lines(o.finishedLines);
    return {offered, popUp, taken, done, frame += 10};
}

const Offer& offerOf(const std::string& quest) {
    const auto row = std::find_if(std::begin(kOffers), std::end(kOffers), [&](const Offer& r) { return quest == r.quest; });
    if (row == std::end(kOffers)) throw std::invalid_argument(quest + " is no row of the offers");
    return *row;
}

// A timeline played from the title up to a frame: the dump of `parts` there.
using PlayTo = std::function<Json(const std::string& timeline, long frame, const std::string& parts)>;

// Hethie's snake skins (side quest 7), which her later errands wait on, brought on the story's way
// while she still stands in Tariq (the golem's fall leaves the town in ruins): the slot the story
// saved once Ziv was found continued from the title, the town entered, the offer taken, the skins
// brought (set-up) and handed in, its reward taken at once on the quest page by taps; then the hero
// set down where the story left him (set-up) and the slot saved again there by the HUD's save button.
// A reward left waiting would be taken by the story's next visit to the page, which takes a set number
// from the top, in place of one of the story's own, and the hero would come short of gold later on.
OnTheWay hethiesSnakeSkins(const e2e::fs::path& docs, const PlayTo& playTo) {
    return {"Ziv-Found", [docs, playTo](int slot) {
        const auto saved = docs / ("saveSlot" + std::to_string(slot));
        const Json before = Json::parse(e2e::slurp(saved));
        std::ostringstream in;
        long frame = 0;
        const Steps t{in, frame, [&](long f, const std::string& parts) { return playTo(in.str(), f, parts); }};
        t.at(60, "tap 448 220");
        t.at(140, "tap 244 " + std::to_string(98 + 62 * slot));
        t.at(160, "tap 329 182");
        const Offer& o = offerOf("side-quest-7");
        t.at(420, "event changeMap " + Json{{"target", o.map}, {"type", "City"}, {"section", "1"}}.dump());
        frame = 670;
        offerToHandIn(t, o);
        t.at(frame += 2, "tap 33 28"); // the hero's icon, the quest tab
        t.at(frame += 40, "tap 400 19");
        frame += 30;
        claimAndCheck(t, o.quest, o.reward);
        if (::testing::Test::HasFatalFailure()) return;
        t.at(frame += 2, "tap 284 182"); // the reward's OK, the menu closed
        t.at(frame += 20, "tap 18 17");
        frame += 20;
        const Json& left = before["Player"]["lastPosition"];
        t.at(frame += 2, "event changeMap " + Json{{"target", left["map"]}, {"type", left["type"]}, {"section", left["section"]}}.dump());
        t.at(frame += 250, "event testPlacePlayer " + Json{{"x", left["x"]}, {"y", left["y"]}}.dump());
        frame += 30;
        t.at(frame, "tap 542 110"); // the HUD's save button, the slot's card, "Save", OK, the menu closed
        t.at(frame + 30, "tap 383 " + std::to_string(81 + 60 * slot));
        t.at(frame + 50, "tap 329 182");
        t.at(frame + 100, "tap 284 182");
        t.at(frame + 130, "tap 18 17");
        const Json d = t.dumpAt(frame += 200, "log,scene.isGameLoaded,scene.field.current");
        ASSERT_TRUE(e2e::gameLoaded(d, left["map"].get<std::string>()));
        const Json after = Json::parse(e2e::slurp(saved));
        EXPECT_EQ(after["Player"]["lastPosition"], left) << "saved where the story left the hero";
        EXPECT_EQ(after["EventManager"], before["EventManager"]) << "the story no further on";
        ASSERT_TRUE(after["QuestManager"]["finished"].contains(o.quest)) << "handed in and saved";
        EXPECT_FALSE(after["QuestManager"]["completed"].contains(o.quest)) << "its reward taken, none left waiting";
        EXPECT_EQ(after["ItemManager"]["gold"].get<double>(), before["ItemManager"]["gold"].get<double>() + o.reward.gold);
    }};
}

// One of the townspeople side quest 4 asks about, and where he is talked to.
struct Asked {
    const char* alias;
    nlohmann::json map; // the map change that brings the hero there, or null
    double x, y;        // where the hero stands to talk
    // The frames of side quest 4's run: its offer taken, each talk over, back in the market, the peddler told.
    struct Talks {
        long taken;
        std::vector<long> after;
        long back, told;
    };
};

// Each on the side he can stand, the maps changed between them as set-up.
const Asked kAskedBySideQuestFour[] = {
    {"GuardA", nullptr, 1500, 194}, // by the market's east wall: only his west side is free
    {"Akeem", {{"target", "tariq-residential"}, {"type", "City"}, {"section", "1"}, {"portal", "tariq"}, {"portalID", "pintu1"}}, 990, 114},
    {"Alzeem", nullptr, 160, 124},
    {"Lailah", {{"target", "tariq-residential"}, {"type", "City"}, {"section", "2"}, {"portal", "1"}, {"portalID", "pintu1"}}, 1500, 384},
};

class TownRun : public SideQuests {
protected:
    std::ostringstream in;
    long frame = 60;
    void at(long f, const std::string& what) { in << f << " " << what << "\n"; }
    // The story slot the playthrough kept at the end of `chain`, continued from the title
    // ("Continue", slot 1's card, "yes"), and the hero taken into `map` (set-up), at its
    // section 1 or where `door` says; side quests `onTheWay` played on the story's way there.
    void fromStorySlot(const std::string& chain, const std::string& map, const Json& door = {{"section", "1"}},
                       const std::vector<OnTheWay>& onTheWay = {}) {
        useStorySlot(docs(), chain, [this](const std::vector<std::string>& a) { return run(a); }, onTheWay);
        at(60, "tap 448 220");
        at(140, "tap 244 160");
        at(160, "tap 329 182");
        Json change{{"target", map}, {"type", "City"}};
        change.update(door);
        at(420, "event changeMap " + change.dump());
        frame = 680;
    }
    static std::vector<std::string> slotArgs(long frames) {
        return {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--frames", std::to_string(frames)};
    }
    // A talk by the action key, the hero set down at (x, y) first (set-up).
    void talkAt(double x, double y, int n) {
        at(frame, "event testPlacePlayer " + Json{{"x", x}, {"y", y}}.dump());
        at(frame += 20, "key J");
        frame += 10;
        lines(n);
        frame += 20;
    }
    // Side quest 4 from the market: the peddler's offer taken, each of the four asked,
    // and the peddler told back in the market.
    Asked::Talks askTheFourForThePeddler() {
        Asked::Talks t{};
        talkAt(1060, 324, 3); // the peddler's offer
        at(frame += kOfferSettles, "tap 329 278"); // "yes"
        frame += 4;
        lines(2);
        t.taken = frame += 10;
        for (const Asked& a : kAskedBySideQuestFour) {
            if (!a.map.is_null()) {
                at(frame, "event changeMap " + a.map.dump());
                frame += 250;
            }
            talkAt(a.x, a.y, 3);
            t.after.push_back(frame);
        }
        at(frame, "event changeMap " +
                      Json{{"target", "tariq-market"}, {"type", "City"}, {"section", "1"}, {"portal", "tariq"}, {"portalID", "pintu1"}}.dump());
        t.back = frame += 250;
        talkAt(1060, 324, 1); // the peddler hears them
        t.told = frame += 10;
        return t;
    }
    // Into `map` at its section 1 or where `door` says (set-up).
    void enterTown(const std::string& map, const Json& door = {{"section", "1"}}) {
        Json change{{"target", map}, {"type", "City"}};
        change.update(door);
        at(frame, "event changeMap " + change.dump());
        frame += 250;
    }
    // The timeline written so far, on from `frame`; a stall, a slider or the quest page is read from a run of the slot up to it.
    // At the end of the run from a story slot, the quest page opened (set-up) and the reward claimed.
    void claimTheReward(const std::string& quest, const Reward& r) {
        at(frame += 2, "event displayPauseMenu {\"tab\":\"Quest\"}");
        frame += 20;
        claimAndCheck(steps(), quest, r);
    }
    Steps steps() {
        return {in, frame, [this](long f, const std::string& parts) { return playDumping(in.str(), std::vector<long>{f}, slotArgs(f + 1), parts)[f]; }};
    }
    // Side quest 13 from Zuhal's quarter: Hamid's offer taken, the hero set down at the
    // door of the hall below (set-up), the scene's lines by taps, zelen freed and the
    // quest done, on the world map.
    void freeZelenForHamid() {
        talkAt(520, 474, 3);
        at(frame += kOfferSettles, "tap 329 278"); // "yes"
        frame += 4;
        lines(1);
        at(frame += 10, "event changeMap " +
                            Json{{"target", "DungeonHamid"}, {"type", "Battle"}, {"section", "6"}, {"portal", "1"}, {"portalID", "pintu1"}}.dump());
        frame += 300;
        for (const long end = frame + 1200; frame < end;) at(frame += 12, "tap 240 290");
        frame += 1500;
    }
    // Each line: a tap shows it whole, the next goes on.
    void lines(int n) {
        for (int i = 0; i < 2 * n; ++i) at(frame += 6, "tap 240 290");
        frame += 8;
    }
    static std::vector<std::string> args(const std::string& map, const std::vector<const char*>& events,
                                         const std::vector<const char*>& quests, long frames) {
        Json played = Json::object(), done = Json::array();
        for (const char* e : {"Tutorial-Walk", "Get-Dagger", "Zared-Wakeup", "Tutorial-Djinn", "Kareem-Quest-End"}) played[e] = true;
        for (const char* e : events) played[e] = true;
        for (const char* q : quests) done.push_back(q);
        return {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=" + map,
                "--set", "sceneType=City", "--set", "period=noon", "--set", "startedEvent=" + Json{{"default", played}}.dump(),
                "--set", "questFinished=" + Json{{"default", done}}.dump(), "--frames", std::to_string(frames)};
    }
    static const Json* npc(const Json& d, const std::string& alias) {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == alias) return &n;
        return nullptr;
    }
};

class SideQuestOffers : public TownRun, public ::testing::WithParamInterface<Offer> {
protected:
    static std::vector<std::string> args(const Offer& o, long frames) {
        return o.storySlot ? slotArgs(frames) : TownRun::args(o.map, o.played, o.finished, frames);
    }
    // The side quest the row's condition needs done, played first: another row of the
    // table in its own town, side quest 4 in the market, 6 in the camp or 13 in Zuhal's quarter.
    void playFirst(const Offer& o) {
        const std::string first = o.first;
        if (first == "side-quest-4") {
            askTheFourForThePeddler();
            return;
        }
        if (first == "side-quest-13") {
            freeZelenForHamid();
            enterTown(o.map);
            return;
        }
        if (first == "side-quest-6") {
            enterTown("encampment", kCampDoor);
            Pebbles p{};
            pebblesForTheFisherman(steps(), p);
            enterTown(o.map);
            return;
        }
        const auto row = std::find_if(std::begin(kOffers), std::end(kOffers), [&](const Offer& r) { return first == r.quest; });
        ASSERT_NE(row, std::end(kOffers)) << first;
        enterTown(row->map);
        offerToHandIn(steps(), *row);
        enterTown(o.map);
    }
};

TEST_P(SideQuestOffers, TheTownspersonOffersTheQuestTakesItBackAndThePagePaysItsReward) {
    const Offer& o = GetParam();
    if (o.storySlot) fromStorySlot(o.storySlot, o.map);
    if (o.first) {
        playFirst(o);
        if (HasFatalFailure()) return;
    }
    const auto [offered, popUp, taken, done, handedIn] = offerToHandIn(steps(), o);
    at(frame += 2, "event displayPauseMenu {\"tab\":\"Quest\"}");
    const long page = frame += 20;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.QuestManager,scene.HUD.PopUp,"
                              "scene.HUD.PauseMenu.pages.Quest,scene.ItemManager,scene.field.player";
    const std::string played = in.str();
    auto d = playDumping(played, std::vector<long>{offered, popUp, taken, done, handedIn, page}, args(o, page + 1), parts);
    ASSERT_TRUE(e2e::gameLoaded(d[offered], o.map));
    EXPECT_TRUE(e2e::errorLines(d[page]).empty()) << d[page]["log"].dump(1);
    const Json* giver = npc(d[offered], o.npc);
    ASSERT_TRUE(giver) << "on the map";
    EXPECT_EQ((*giver)["questMark"], "quest-available");
    EXPECT_TRUE(d[offered]["scene"]["QuestManager"]["available"].contains(o.quest));
    EXPECT_EQ(d[popUp]["scene"]["HUD"]["PopUp"]["kind"], "quest");
    EXPECT_EQ(d[taken]["scene"]["QuestManager"]["active"][o.quest]["currentTask"], firstTaskOf(o.quest));
    EXPECT_EQ(d[taken]["scene"]["QuestManager"]["active"][o.quest]["taskFinished"], false);
    EXPECT_EQ((*npc(d[taken], o.npc))["questMark"], "quest-progress");
    EXPECT_EQ(d[done]["scene"]["QuestManager"]["active"][o.quest]["taskFinished"], true);
    EXPECT_EQ((*npc(d[done], o.npc))["questMark"], "quest-available") << "the task done waits for its townsperson";
    // Handed in: finished, its items taken, and offered again by the same townsperson.
    const auto& quests = d[handedIn]["scene"]["QuestManager"];
    EXPECT_FALSE(quests["active"].contains(o.quest));
    EXPECT_TRUE(quests["completed"].contains(o.quest)) << quests.dump();
    for (const auto& [item, count] : o.items) EXPECT_EQ(held(d[handedIn], item), 0) << item << ": the items go to the townsperson";
    EXPECT_EQ((*npc(d[handedIn], o.npc))["questMark"], o.reward.repeatable ? Json("quest-available") : Json())
        << "marked again only when it repeats";

    Json paid;
    takeReward({in, frame, [&](long f, const std::string& p) { return playDumping(in.str(), std::vector<long>{f}, args(o, f + 1), p)[f]; }}, d[page],
               o.quest, paid);
    if (HasFatalFailure()) return;
    expectPaid(d[page], paid, o.quest, o.reward);
}

INSTANTIATE_TEST_SUITE_P(Towns, SideQuestOffers, ::testing::ValuesIn(kOffers), [](const auto& info) { return testName(info.param.quest); });

// Side quest 6 from the slot the story kept at the mayor's mansion, the hero
// taken to the camp; he has nothing more to give once the stones are his, and
// none is left in the bag.
TEST_F(TownRun, SideQuestSixThePebblesBoughtInTheCampAreHandedInAndTheFishermanHasNoMoreToOffer) {
    fromStorySlot("Mayor-Mansion", "encampment", kCampDoor);
    Pebbles p{};
    pebblesForTheFisherman(steps(), p);
    if (HasFatalFailure()) return;
    frame += 2;
    enterTown("encampment", kCampDoor);
    const long reentered = frame += 30;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.QuestManager,scene.ItemManager";
    auto e = playDumping(in.str(), std::vector<long>{p.offered, p.taken, p.bought, p.handedIn, reentered}, slotArgs(reentered + 1), parts);
    ASSERT_TRUE(e2e::gameLoaded(e[p.offered], "encampment"));
    const Json* fisher = npc(e[p.offered], "fisherman-camp");
    ASSERT_TRUE(fisher);
    EXPECT_EQ((*fisher)["questMark"], "quest-available");
    ASSERT_TRUE(e[p.taken]["scene"]["QuestManager"]["active"].contains("side-quest-6")) << e[p.taken]["scene"]["QuestManager"].dump();
    EXPECT_EQ((*npc(e[p.taken], "fisherman-camp"))["questMark"], "quest-progress");
    const auto& before = e[p.bought]["scene"];
    EXPECT_EQ(before["ItemManager"]["gold"].get<double>(), e[p.offered]["scene"]["ItemManager"]["gold"].get<double>() - 5 * 15)
        << "five at the camp's price";
    EXPECT_EQ(before["QuestManager"]["active"]["side-quest-6"]["taskFinished"], true);
    EXPECT_EQ((*npc(e[p.bought], "fisherman-camp"))["questMark"], "quest-available") << "the stones wait for him";
    for (const long f : {p.handedIn, reentered}) {
        SCOPED_TRACE(f == p.handedIn ? "handed in" : "the camp entered again");
        ASSERT_TRUE(e2e::gameLoaded(e[f], "encampment"));
        const auto& quests = e[f]["scene"]["QuestManager"];
        EXPECT_FALSE(quests["active"].contains("side-quest-6"));
        EXPECT_TRUE(quests["completed"].contains("side-quest-6")) << quests.dump();
        EXPECT_EQ((*npc(e[f], "fisherman-camp"))["questMark"], nullptr) << "nothing more to give";
        for (const auto& i : e[f]["scene"]["ItemManager"]["items"]) EXPECT_NE(i["name"], "Pebbles") << "the stones are his";
    }
    claimTheReward("side-quest-6", {170, 50, {}, false});
}

// A giver who stands in the town the quest names, with the story at the point
// that opens it: the mark, the offer and the quest taken at its first task.
struct Giver {
    const char* quest;
    const char* map;
    const char* npc;
    double x, y;
    std::vector<const char*> played, finished;
    int startLines;
    const char* firstTask;
    // The story slot the playthrough kept at the end of this chain, to start from instead
    // (the hero taken into the town); null: the story record above.
    const char* storySlot = nullptr;
    // Hethie's two errands done first: her snake skins on the story's way, her furs from the slot.
    bool afterHethiesErrands = false;
    // The quest goes back to the giver (his progress mark once taken); else it moves on by itself.
    bool handedBack = false;
};

const Giver kGivers[] = {
    {"side-quest-15", "hideout", "Payam", 300, 160, {"Ziv-End"}, {}, 3, "side-quest-15-1", "Ziv-Found"},
    {"side-quest-20", "new-rabab", "side-quest-20-1", 900, 800, {"Hadjara-Clue"}, {}, 3, "side-quest-20-1", "Circus-End"},
    {"side-quest-21", "new-rabab-bar", "sidequest-21-sp", 478, 512, {"Hadjara-Clue"}, {}, 13, "side-quest-21-1", "Circus-End"},
    // Hethie again in Hadjara from the slot the story kept after the cardinal's fall: her snake skins
    // brought in Tariq on the story's way, her furs in Zuhal's market from the slot.
    {"side-quest-37", "hadjara", "Hethie-3", 925, 2193, {"Hadjara-End"}, {"side-quest-12"}, 3, "side-quest-37-1", "Capture-And-Cardinal", true, true},
    // The camel race's man has no quest lines: his own line, then the offer. Nothing
    // in the story sends its task's event, so the quest stays at its one task.
    {"side-quest-40", "camel-gate", "Test", 600, 1400, {"Hadjara-Clue"}, {}, 1, "side-quest-40-1", "Circus-End", false, true},
};

class SideQuestGivers : public TownRun, public ::testing::WithParamInterface<Giver> {};

TEST_P(SideQuestGivers, TheGiverStandsInHisTownMarkedAndHisOfferTakenStartsTheFirstTask) {
    const Giver& g = GetParam();
    if (g.afterHethiesErrands) {
        fromStorySlot(g.storySlot, "zuhal-market", {{"section", "1"}},
                      {hethiesSnakeSkins(docs(), [this](const std::string& t, long f, const std::string& parts) {
                          return playDumping(t, std::vector<long>{f}, slotArgs(f + 1), parts)[f];
                      })});
        if (HasFatalFailure()) return;
        offerToHandIn(steps(), offerOf("side-quest-12"));
        enterTown(g.map);
    } else if (g.storySlot) {
        fromStorySlot(g.storySlot, g.map);
    }
    const auto [offered, popUp, taken] = takeOffer(steps(), g.x, g.y, g.startLines, 3);
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.QuestManager,scene.HUD.PopUp";
    auto d = playDumping(in.str(), std::vector<long>{offered, popUp, taken},
                         g.storySlot ? slotArgs(taken + 1) : args(g.map, g.played, g.finished, taken + 1), parts);
    ASSERT_TRUE(e2e::gameLoaded(d[offered], g.map));
    const Json* giver = npc(d[offered], g.npc);
    ASSERT_TRUE(giver) << "on the map";
    EXPECT_EQ((*giver)["questMark"], "quest-available");
    EXPECT_TRUE(d[offered]["scene"]["QuestManager"]["available"].contains(g.quest));
    EXPECT_EQ(d[popUp]["scene"]["HUD"]["PopUp"]["kind"], "quest") << "the offer follows its lines";
    const auto& active = d[taken]["scene"]["QuestManager"]["active"];
    ASSERT_TRUE(active.contains(g.quest)) << d[taken]["scene"]["QuestManager"].dump();
    EXPECT_EQ(active[g.quest]["currentTask"], g.firstTask);
    EXPECT_EQ(active[g.quest]["taskFinished"], false);
    const Json* after = npc(d[taken], g.npc);
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["questMark"], g.handedBack ? Json("quest-progress") : Json()) << "the offer's mark is gone";
}

INSTANTIATE_TEST_SUITE_P(Towns, SideQuestGivers, ::testing::ValuesIn(kGivers), [](const auto& info) { return testName(info.param.quest); });

// The guide's talk on Zuhal's square, late in the story, by the number of his
// djinn quests done: a hint while one is left, the farewell once all are.
struct GuideTalk {
    const char* name;
    bool allDone;
};

// Runs on a town from a story record and a list of quests done (set-up), and what they read.
class SideQuestRuns : public SideQuests {
protected:
    static std::vector<std::string> djinnQuests() {
        return {"side-quest-5",  "side-quest-13", "side-quest-15", "side-quest-17", "side-quest-18", "side-quest-20",
                "side-quest-21", "side-quest-22", "side-quest-23", "side-quest-26", "side-quest-24"};
    }
    std::vector<std::string> args(const std::string& map, const Json& played, const Json& done, long frames) const {
        return {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=" + map,
                "--set", "sceneType=City", "--set", "period=noon", "--set", "startedEvent=" + Json{{"default", played}}.dump(),
                "--set", "questFinished=" + Json{{"default", done}}.dump(), "--frames", std::to_string(frames)};
    }
    static bool onMap(const Json& d, const std::string& alias) {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == alias) return true;
        return false;
    }
    // The line the box shows, whole and without the breaks it was wrapped at.
    static std::string shownText(const Json& d) {
        std::string t;
        for (const char* part : {"text", "remaining"})
            if (d["scene"]["HUD"]["Dialog"][part].is_string()) t += d["scene"]["HUD"]["Dialog"][part].get<std::string>();
        std::erase(t, '\n');
        return t;
    }
    static bool has(const Json& list, const std::string& name) { return std::find(list.begin(), list.end(), name) != list.end(); }
    static bool hasStarted(const Json& d, const std::string& event) {
        const auto& started = d["scene"]["EventManager"]["startedEvent"];
        return std::find(started.begin(), started.end(), event) != started.end();
    }
    static std::string englishLine(const std::string& file, const std::string& section, const std::string& key) {
        const Json texts = Json::parse(std::ifstream(std::string(MIRAGE_SOURCE_DIR) + "/data/Text/EN/" + file));
        return section.empty() ? texts["default"][key].get<std::string>() : texts[section][key].get<std::string>();
    }
};

class SideQuestGuide : public SideQuestRuns, public ::testing::WithParamInterface<GuideTalk> {};

const GuideTalk kGuideTalks[] = {{"TenOfElevenDone", false}, {"AllElevenDone", true}};

TEST_P(SideQuestGuide, TheGuideHintsWhileADjinnQuestIsLeftAndSaysFarewellAndLeavesOnceAllAreDone) {
    const GuideTalk& c = GetParam();
    Json done = Json::array();
    for (const auto& q : djinnQuests())
        if (c.allDone || q != "side-quest-24") done.push_back(q);
    done.push_back("side-quest-25"); // not one of his
    const Json played = {{"Tutorial-Walk", true}, {"Kareem-Quest-End", true}, {"Aslan-Meet", true}, {"Golem-End", true}};
    std::ostringstream in;
    in << "50 event testPlacePlayer " << Json{{"x", 320}, {"y", 674}}.dump() << "\n80 key J\n96 tap 240 290\n";
    long f = 96;
    for (int i = 0; i < 11; ++i) in << (f += 6) << " tap 240 290\n";
    const long before = 40, firstLine = 100, after = 400;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.HUD.Dialog,scene.EventManager";
    auto d = playDumping(in.str(), std::vector<long>{before, firstLine, after}, args("zuhal", played, done, after + 1), parts);
    ASSERT_TRUE(e2e::gameLoaded(d[before], "zuhal"));
    ASSERT_TRUE(onMap(d[before], "Djinn-Cheat")) << "the guide stands on the square";
    if (!c.allDone) {
        EXPECT_EQ(shownText(d[firstLine]), englishLine("Dialogs-Localized-en.json", "", "Djinn-Cheat1"))
            << "no open quest of his is left to hint at";
        EXPECT_FALSE(hasStarted(d[after], "Finish-All-SideQuest"));
        EXPECT_TRUE(onMap(d[after], "Djinn-Cheat"));
        return;
    }
    EXPECT_EQ(d[firstLine]["scene"]["EventManager"]["running"]["name"], "Finish-All-SideQuest");
    EXPECT_EQ(shownText(d[firstLine]), englishLine("SideQuest-en.json", "side-quest-guide-end", "jareth1"));
    EXPECT_TRUE(hasStarted(d[after], "Finish-All-SideQuest"));
    EXPECT_EQ(d[after]["scene"]["EventManager"]["running"], nullptr) << "the farewell has ended";
    EXPECT_FALSE(onMap(d[after], "Djinn-Cheat")) << "the square is entered again without him";
    EXPECT_TRUE(onMap(d[after], "zuhal-1")) << "and with its townspeople";
}

INSTANTIATE_TEST_SUITE_P(Zuhal, SideQuestGuide, ::testing::ValuesIn(kGuideTalks), [](const auto& info) { return std::string(info.param.name); });

// Side quest 4 from the slot the story kept at the mayor's mansion, in Tariq: the
// peddler of rare goods in the market asks what four townspeople need; each is
// talked to by the action key where he stands in his quiet corner, and the
// peddler is told.
TEST_F(TownRun, SideQuestFourCountsEachOfItsFourTownspeopleAndThePeddlerHearsTheirNeeds) {
    fromStorySlot("Mayor-Mansion", "tariq-market");
    const long entered = frame - 20;
    const Asked::Talks talks = askTheFourForThePeddler();
    std::vector<long> dumps{entered, talks.taken};
    dumps.insert(dumps.end(), talks.after.begin(), talks.after.end());
    dumps.insert(dumps.end(), {talks.back, talks.told});
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.QuestManager";
    auto d = playDumping(in.str(), dumps, slotArgs(talks.told + 1), parts);
    ASSERT_TRUE(e2e::gameLoaded(d[entered], "tariq-market"));
    EXPECT_EQ((*npc(d[entered], "tariq-rare"))["questMark"], "quest-available");
    ASSERT_TRUE(d[talks.taken]["scene"]["QuestManager"]["active"].contains("side-quest-4")) << d[talks.taken]["scene"]["QuestManager"].dump();
    EXPECT_EQ((*npc(d[talks.taken], "tariq-rare"))["questMark"], "quest-progress");
    for (size_t i = 0; i < talks.after.size(); ++i) {
        SCOPED_TRACE(kAskedBySideQuestFour[i].alias);
        EXPECT_TRUE(npc(d[talks.after[i]], kAskedBySideQuestFour[i].alias));
        EXPECT_EQ(d[talks.after[i]]["scene"]["QuestManager"]["active"]["side-quest-4"]["taskFinished"], i + 1 == talks.after.size())
            << "done once all four are asked";
    }
    EXPECT_TRUE(e2e::gameLoaded(d[talks.back], "tariq-market"));
    const auto& quests = d[talks.told]["scene"]["QuestManager"];
    EXPECT_FALSE(quests["active"].contains("side-quest-4"));
    EXPECT_TRUE(quests["completed"].contains("side-quest-4")) << quests.dump();
    EXPECT_TRUE(quests["available"].contains("side-quest-8")) << "his second errand opens with the first done";
    EXPECT_EQ((*npc(d[talks.told], "tariq-rare"))["questMark"], "quest-available");
    claimTheReward("side-quest-4", {120, 28, {}, false});
}

// After Kareem's errand the guide waits in a corner of Tariq's street: from the slot
// the story kept once the wanted poster sent the hero to Kareem, the hero taken into
// the street. A step beside him plays the meeting, and he stays to give his hints.
TEST_F(TownRun, TheGuideMeetsTheHeroInTariqAfterKareemsErrand) {
    fromStorySlot("Tutorial-Wanted-To-Kareem", "tariq");
    const long before = frame - 10;
    at(frame, "event testPlacePlayer " + Json{{"x", 150}, {"y", 1180}}.dump());
    const long meeting = frame + 100;
    frame += 150;
    for (int i = 0; i < 8; ++i) at(frame += 6, "tap 240 290");
    const long after = frame + 72;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.HUD.Dialog,scene.EventManager";
    auto d = playDumping(in.str(), std::vector<long>{before, meeting, after}, slotArgs(after + 1), parts);
    ASSERT_TRUE(e2e::gameLoaded(d[before], "tariq"));
    ASSERT_TRUE(npc(d[before], "Djinn-Cheat"));
    EXPECT_EQ(d[meeting]["scene"]["EventManager"]["running"]["name"], "Djinn-Cheat");
    EXPECT_EQ(d[meeting]["scene"]["HUD"]["Dialog"]["speaker"], "Informant") << "he has not given his name yet";
    const auto& started = d[after]["scene"]["EventManager"]["startedEvent"];
    EXPECT_NE(std::find(started.begin(), started.end(), "Djinn-Cheat"), started.end());
    EXPECT_EQ(d[after]["scene"]["EventManager"]["running"], nullptr) << "the meeting has ended";
    EXPECT_TRUE(npc(d[after], "Djinn-Cheat")) << "he stays to give his hints";
}

// A djinn quest (or a quest of the same shape) played from its offer to the freed djinn in the roster, from
// a slot the game saved in the quest's town at the story's point that opens
// it: the hero takes it from its townsperson by keys and taps and is set down
// at a door of the quest's dungeon (set-up); from there the dungeon is played
// as its route says, by keys (walks and the attack key), the scenes' lines
// and the clear screen by taps.
struct Step {
    enum Kind { Walk, Fight, FightAround, Wait, Lines, ClearScreen, Place, Door, Answer, Tap } kind; // FightAround turns now and then
    long frames;
    const char* key = nullptr; // the walk's
    const char* mark = nullptr; // what the step's first frame is looked at for
    double x = 0, y = 0;       // where Place sets the hero down (set-up), or where Tap taps
    int option = 0;            // the answer tapped, counted from 1, where the question shows it
};

struct DjinnQuest {
    const char* quest;
    const char* map;
    const char* npc;
    double x, y;             // where the hero is set down beside the townsperson
    const char* storyUpTo;   // the last story event the slot has played
    int startLines, acceptedLines;
    const char* dungeon;
    const char* section;     // the door the hero is set down at: its section
    const char* portal;      // and the section it leads to
    std::vector<Step> route; // marks: "scene", "room", "cleared", "release"
    const char* event;       // the scene the room's way in plays
    const char* guardian = nullptr; // the beast that scene spawns, gone once it ends
    const char* release = nullptr; // the scene the clear plays, or null
    const char* djinn = nullptr; // the one freed, or null
    bool freedBeforeFight = false; // the djinn joins in the first scene
    bool atOnce = false;   // the quest ends with its task; else at its townsperson
    // A chapter-3 quest: the slot is saved on the world map, and the hero comes
    // into the giver's town at this section (set-up); null: saved in the town.
    const char* townSection = nullptr;
    // Reported in the town after the release: to whom, with how many lines; null: not played.
    const char* reportTo = nullptr;
    int reportLines = 0;
    // A slot saved after the whole of chapter 1: the story's events since, the quests
    // done, and a hero strong enough for chapter 2's halls.
    std::vector<const char*> later = {};
    std::vector<const char*> done = {};
    bool strong = false;
    // What the first task asks, brought (set-up) and handed over in a talk of so many lines; the task it moves to.
    std::vector<std::pair<const char*, int>> brought = {};
    int handOverLines = 0;
    const char* nextTask = nullptr;
    // The hall's own pack as the scene hands the hall back, and who is gone from it by then.
    const char* packKind = nullptr;
    int packCount = 0;
    const char* goneAtRoom = nullptr;
    // After the report, the way out of the giver's room (set-up and keys): the scene it
    // plays and where it brings the hero.
    std::vector<Step> leave = {};
    const char* leaveScene = nullptr;
    const char* leftSection = nullptr;
    double leftX = 0, leftY = 0;
    // The story slot the playthrough kept at the end of this chain, to start from instead:
    // the hero comes into the giver's town at section 1, or at townSection (set-up).
    const char* storySlot = nullptr;
    // What the player does first, once the slot is loaded (the points he has saved up spent).
    std::vector<Step> prepare = {};
    // What the quest page pays once the quest is finished (at once or reported); gold 0: not looked at.
    Reward reward = {0, 0, {}, false};
};

using S = Step;

// The status points a story slot has saved up, spent on the pause menu's status page by
// taps: so many to strength, so many to vitality, confirmed, and the menu closed.
std::vector<Step> spendStatusPoints(int strength, int vitality) {
    std::vector<Step> taps{{S::Tap, 40, nullptr, nullptr, 33, 28}};
    for (int i = 0; i < strength; ++i) taps.push_back({S::Tap, 6, nullptr, nullptr, 479, 82});
    for (int i = 0; i < vitality; ++i) taps.push_back({S::Tap, 6, nullptr, nullptr, 479, 136});
    taps.push_back({S::Tap, 20, nullptr, nullptr, 374, 264});
    taps.push_back({S::Tap, 40, nullptr, nullptr, 18, 17});
    return taps;
}

// A skill of the pause menu's skill page: where its icon stands, and the levels bought.
struct SkillBought {
    double x, y;
    int levels;
};

// The ability points a story slot has saved up, spent on the pause menu's skill page by
// taps: each skill's icon, "upgrade" and "yes" for every level, and the menu closed.
std::vector<Step> spendAbilityPoints(const std::vector<SkillBought>& skills) {
    std::vector<Step> taps{{S::Tap, 40, nullptr, nullptr, 33, 28}, {S::Tap, 30, nullptr, nullptr, 270, 19}};
    for (const auto& s : skills) {
        taps.push_back({S::Tap, 10, nullptr, nullptr, s.x, s.y});
        for (int i = 0; i < s.levels; ++i) {
            taps.push_back({S::Tap, 20, nullptr, nullptr, 197, 270});
            taps.push_back({S::Tap, 20, nullptr, nullptr, 329, 182});
        }
    }
    taps.push_back({S::Tap, 40, nullptr, nullptr, 18, 17});
    return taps;
}

// A long fight with the foe kept in front: a step toward him and a round of blows, over and
// over, and after every so many rounds a potion from quick slot 1.
std::vector<Step> pressOn(const char* toward, int drinks, int roundsBetween) {
    std::vector<Step> steps;
    for (int d = 0; d < drinks; ++d) {
        for (int r = 0; r < roundsBetween; ++r) {
            steps.push_back({S::Walk, 10, toward});
            steps.push_back({S::Fight, 150});
        }
        steps.insert(steps.end(), {{S::Walk, 2, "1"}, {S::Wait, 18}});
    }
    return steps;
}

// A fight with foes on both sides of the hero and one that strikes from out of reach: a few
// blows, a step the other way, and every fourth round a drink from the first quick slot (key 1).
std::vector<Step> fightToAndFro(int rounds) {
    std::vector<Step> steps;
    for (int k = 1; k <= rounds; ++k) {
        if (k % 4 == 0) steps.insert(steps.end(), {{S::Walk, 2, "1"}, {S::Wait, 18}});
        steps.push_back({S::Fight, 72});
        steps.push_back({S::Walk, 12, k % 2 ? "Left" : "Right"});
    }
    return steps;
}

// A route of several parts, in turn.
std::vector<Step> joined(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const DjinnQuest kDjinnQuests[] = {
    // From the slot the story kept once Ziv was found, in the hideout.
    {.quest = "side-quest-13", .map = "zuhal-residential", .npc = "Hamid", .x = 520, .y = 474, .storyUpTo = "", .startLines = 3,
     .acceptedLines = 1, .dungeon = "DungeonHamid", .section = "6", .portal = "1",
     .route = {{S::Wait, 300}, {S::Lines, 1200, nullptr, "scene"}, {S::Wait, 1500}}, .event = "Side-Quest-13", .djinn = "zelen",
     .freedBeforeFight = true, .atOnce = true, .storySlot = "Ziv-Found", .reward = {380, 120, {}, false}},
    // From the slot the story kept after the quake cave, in Tariq.
    {.quest = "side-quest-5", .map = "tariq", .npc = "vabette-1", .x = 1360, .y = 884, .storyUpTo = "", .startLines = 9,
     .acceptedLines = 3, .dungeon = "DungeonDillo", .section = "6", .portal = "5",
     .route = {{S::Wait, 200},
               {S::Walk, 20, "Right"},
               {S::Wait, 100},
               {S::Lines, 3000, nullptr, "scene"},
               {S::Wait, 300, nullptr, "room"},
               {S::Walk, 40, "Right"},
               {S::Fight, 2400},
               {S::Wait, 150, nullptr, "cleared"},
               {S::ClearScreen, 450},
               {S::Lines, 600, nullptr, "release"},
               {S::Wait, 600}},
     // The armadillo the scene woke is the room's to fight, its young about it.
     .event = "Side-Quest-5", .release = "Side-Quest-5-2", .djinn = "vabette", .freedBeforeFight = true,
     .reportTo = "vabette-1", .reportLines = 3, .packKind = "armadillo", .packCount = 1, .storySlot = "Quake-Cave",
     .reward = {150, 35, {}, false}},
    // From the slot the story kept once Ziv was found: the quake cave's sixth hall, set
    // down west of its first pack, a step on to Goltas's rock; after the scene the hall's
    // sandman, then its golem, who follows the hero to the shut door down and falls
    // there; through it into the seventh for its own pack, which the clear waits for.
    {.quest = "side-quest-17", .map = "tariq-market", .npc = "Goltas", .x = 1392, .y = 552, .storyUpTo = "", .startLines = 2,
     .acceptedLines = 2, .dungeon = "DungeonQuake", .section = "6", .portal = "5",
     .route = {{S::Wait, 200},
               {S::Place, 10, nullptr, nullptr, 2790, 2400},
               {S::Walk, 20, "Left"},
               {S::Wait, 100},
               {S::Lines, 1700, nullptr, "scene"},
               {S::Wait, 100, nullptr, "room"},
               {S::Walk, 15, "Left"},
               {S::Fight, 1500},
               {S::Wait, 100},
               {S::Walk, 55, "Left"},
               {S::Walk, 80, "Down"},
               {S::Wait, 400},
               {S::Walk, 25, "Down"},
               {S::FightAround, 2500},
               {S::Wait, 150, nullptr, "cleared"},
               {S::ClearScreen, 450},
               {S::Lines, 3000, nullptr, "release"},
               {S::Wait, 600}},
     .event = "Side-Quest-17", .guardian = "king-scorpion", .release = "Side-Quest-17-2", .djinn = "temiz", .reportTo = "Goltas",
     .reportLines = 3, .storySlot = "Ziv-Found", .prepare = spendStatusPoints(6, 6), .reward = {430, 210, {{"remedy", 1}, {"elixir1", 2}}, false}},
    // From the slot the story leaves once chapter 3 opens in Hadjara: jameel's plea in the rebels'
    // back room, then the wolf den's last hall from the seventh's door. The scene leaves the hero
    // among alev and the wolves, so he fights as soon as its last line is gone.
    {.quest = "side-quest-23", .map = "rebellion-HQ", .npc = "side-quest-23-1", .x = 2626, .y = 1910, .storyUpTo = "",
     .startLines = 8, .acceptedLines = 3, .dungeon = "DungeonWolf", .section = "9", .portal = "7",
     .route = joined({{{S::Wait, 300}, {S::Lines, 1300, nullptr, "scene"}, {S::Wait, 0, nullptr, "room"}},
                      fightToAndFro(36),
                      {{S::Wait, 150, nullptr, "cleared"}, {S::ClearScreen, 450}, {S::Lines, 1500, nullptr, "release"}, {S::Wait, 600}}}),
     .event = "Side-Quest-23", .guardian = "rider", .release = "Side-Quest-23-2", .djinn = "alev", .freedBeforeFight = false,
     .atOnce = false, .townSection = "4", .reportTo = "side-quest-23-2", .reportLines = 5,
     // Reported, the back room's door out to the hall: set down two steps above it, clear of its arrow, and down through it.
     .leave = {{S::Place, 10, nullptr, nullptr, 2788, 1900}, {S::Walk, 30, "Down"}, {S::Wait, 600}},
     .leaveScene = "Side-Quest-23-3", .leftSection = "2", .leftX = 2355, .leftY = 457, .storySlot = "Hadjara-Again",
     .reward = {520, 350, {{"elixir2", 1}, {"Ogre-ring", 1}}, false}},
    // The sand dungeon's deepest hall from the seventh's door: hashiba waits a step west of where
    // the scene leaves the hero. Its storm blinds him and pushes him west onto the ninth's door, so
    // he steps back at it between rounds; its body gone, he takes that door to the ninth's pack,
    // which the dungeon's clear waits for.
    {.quest = "side-quest-26", .map = "new-rabab", .npc = "side-quest-26-1", .x = 1240, .y = 904, .storyUpTo = "Hadjara-Again", .startLines = 6,
     .acceptedLines = 3, .dungeon = "DungeonSandman", .section = "8", .portal = "7",
     .route = joined({{{S::Wait, 300}, {S::Lines, 2200, nullptr, "scene"}, {S::Wait, 300, nullptr, "room"}, {S::Walk, 25, "Left"}},
                      pressOn("Right", 4, 16),
                      {{S::Walk, 200, "Left"},
                       {S::Door, 40},
                       {S::Walk, 60, "Left"},
                       {S::FightAround, 1500},
                       {S::Wait, 150, nullptr, "cleared"},
                       {S::ClearScreen, 450},
                       {S::Lines, 1500, nullptr, "release"},
                       {S::Wait, 600}}}),
     .event = "Side-Quest-26", .guardian = "hashiba", .release = "Side-Quest-26-2", .djinn = "hashiba",
     .reportTo = "side-quest-26-1", .reportLines = 3, .storySlot = "Hadjara-Again",
     // The arm master's every blow harder, and the back stab's twice as hard from behind.
     .prepare = spendAbilityPoints({{472, 85, 10}, {472, 153, 10}}), .reward = {640, 550, {}, false}},
    // From the slot the story kept once the camel brought the hero to New Rabab: the devotee's
    // thirty toad tongues handed over at the oasis, then the snake cave's deepest hollow: the old
    // guardian's strike on the way in is the hollow's boss.
    {.quest = "side-quest-18", .map = "zuhal-oasis", .npc = "sidequest-18-1", .x = 1660, .y = 704, .storyUpTo = "",
     .startLines = 2, .acceptedLines = 3, .dungeon = "DungeonSnake", .section = "7", .portal = "6",
     .route = {{S::Wait, 250},
               {S::Walk, 20, "Left"},
               {S::Wait, 60},
               {S::Lines, 1300, nullptr, "scene"},
               {S::Wait, 200},
               {S::Walk, 20, "Left", "room"},
               {S::Fight, 2500},
               {S::Wait, 400},
               {S::ClearScreen, 450, nullptr, "cleared"},
               {S::Wait, 150},
               {S::Lines, 2400, nullptr, "release"},
               {S::Wait, 400}},
     .event = "Side-Quest-18", .release = "Side-Quest-18-2", .djinn = "vazdiin", .townSection = nullptr,
     .reportTo = "sidequest-18-1", .reportLines = 3, .brought = {{"toad-tongue", 30}}, .handOverLines = 5,
     .nextTask = "side-quest-18-2", .packKind = "old-snake", .packCount = 1, .storySlot = "Sandstorm-Camel",
     .reward = {500, 125, {}, false}},
    // From the slot the story kept after the cardinal's fall, at the rebels' council: the
    // old lady's plea in Hadjara, then the dark cave's deepest hall: its two ghosts seen from
    // the way in, and the hall's own two wardens fought clear.
    {.quest = "side-quest-22", .map = "hadjara", .npc = "side-quest-22-1", .x = 560, .y = 2004, .storyUpTo = "", .startLines = 4,
     .acceptedLines = 6, .dungeon = "DungeonDarkness", .section = "9", .portal = "5",
     .route = {{S::Wait, 250},
               {S::Walk, 10, "Down"},
               {S::Wait, 50},
               {S::Lines, 700, nullptr, "scene"},
               {S::Wait, 200},
               {S::Walk, 20, "Down", "room"},
               {S::Fight, 2500},
               {S::Wait, 400},
               {S::ClearScreen, 450, nullptr, "cleared"},
               {S::Wait, 150},
               {S::Lines, 3200, nullptr, "release"},
               {S::Wait, 400}},
     .event = "Side-Quest-22", .release = "Side-Quest-22-2", .djinn = "izliv", .reportTo = "side-quest-22-1", .reportLines = 5,
     .packKind = "ghost", .packCount = 2, .storySlot = "Capture-And-Cardinal", .reward = {560, 350, {}, false}},
    // From the same slot, the rebel's errand, no djinn: the vulture cliffs' last hall from
    // the north, the huntsman's question answered by its third answer, the hall's flock
    // fought clear, and the rebel told.
    {.quest = "side-quest-38", .map = "rebellion-HQ", .npc = "side-quest-38-1", .x = 960, .y = 604, .storyUpTo = "", .startLines = 3,
     .acceptedLines = 1, .dungeon = "DungeonVulture", .section = "12", .portal = "11",
     .route = {{S::Wait, 240},
               {S::Walk, 10, "Down"},
               {S::Wait, 50},
               {S::Lines, 1800, nullptr, "scene"},
               {S::Answer, 20, nullptr, nullptr, 0, 0, 3},
               {S::Lines, 900},
               {S::Wait, 200},
               {S::FightAround, 3500, nullptr, "room"},
               {S::Wait, 400},
               {S::ClearScreen, 450, nullptr, "cleared"},
               {S::Wait, 400}},
     .event = "Side-Quest-38", .reportTo = "side-quest-38-1", .reportLines = 2, .goneAtRoom = "Hunter", .storySlot = "Capture-And-Cardinal",
     .reward = {640, 750, {}, true}},
};

// Djinn quests played from a slot the game saved in the giver's town, or on
// the world map in chapter 3.
class DjinnQuestRuns : public e2e::ChapterThreeRun {
protected:
    void SetUp() override {
        e2e::ChapterThreeRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    // The game saves slot 1 in the quest's town at noon, the story up to the quest's point behind it.
    // A hero strong enough for chapter 2's halls.
    static constexpr const char* kStrong = R"({"level": 40, "str": 90, "dex": 40, "int": 20, "vit": 90})";
    // A later chapter's events come after the whole of chapter 1.
    static constexpr const char* kChapterOneHero = R"({"level": 20, "str": 40, "dex": 20, "int": 20, "vit": 40})";
    void saveInTown(const std::string& map, const std::string& storyUpTo, const std::vector<const char*>& later = {},
                    const std::string& stats = kChapterOneHero, const Json& done = Json::array()) {
        Json started = Json::object();
        for (const char* e : e2e::chapterOneStory()) {
            started[e] = true;
            if (later.empty() && e == storyUpTo) break;
        }
        for (const char* e : later) started[e] = true;
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=" + map, "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + Json{{"default", started}}.dump(),
                      "--set", "questFinished=" + Json{{"default", done}}.dump(),
                      "--set", "baseStats=" + stats, "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(e2e::fs::exists(docs() / "saveSlot1"));
    }
    // The slot the story playthrough kept at the end of `chain`, continued from the title, and
    // the hero taken into `map` at its section 1 (set-up); the frame he is there. Side quests
    // `onTheWay` are played on the story's way there.
    long continueStorySlotInto(const std::string& chain, const std::string& map, const std::vector<OnTheWay>& onTheWay = {}) {
        useStorySlot(docs(), chain, [this](const std::vector<std::string>& a) { return run(a); }, onTheWay);
        continueSlot1();
        frame = kLoaded + 20;
        at(frame, "event changeMap " + Json{{"target", map}, {"type", "City"}, {"section", "1"}}.dump());
        return frame += 250;
    }
    // Side quest 6 on the story's way, the one time the story brings the hero to the camp: the slot
    // saved the morning after Ziba's invitation continued, down through the door as the story
    // goes on, the pebbles bought and handed in, back up through it to where he woke (set-up),
    // and saved there again.
    void pebblesInTheCamp(int slot) {
        at(60, "tap 448 220");
        at(140, "tap 244 " + std::to_string(98 + 62 * slot));
        at(160, "tap 329 182");
        frame = kLoaded;
        keys("Right", 30);
        keys("Down", 45);
        frame += 400; // the HUD back after the change of section
        const std::vector<std::string> args{"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set", "lang=1"};
        auto upTo = [&](long f) {
            auto a = args;
            a.insert(a.end(), {"--frames", std::to_string(f + 1)});
            return a;
        };
        auto dumpAt = [&](const std::string& timeline, long f, const std::string& parts) {
            return playDumping(timeline, std::vector<long>{f}, upTo(f), parts)[f];
        };
        Pebbles p{};
        pebblesForTheFisherman({in, frame, [&](long f, const std::string& parts) { return dumpAt(in.str(), f, parts); }}, p);
        if (HasFatalFailure()) return;
        // Its reward taken at once on the quest page, as the story takes each reward it leaves waiting.
        at(frame += 10, "tap 33 28");
        at(frame += 40, "tap 400 19");
        frame += 30;
        const Steps page{in, frame, [&](long f, const std::string& parts) { return dumpAt(in.str(), f, parts); }};
        Json paid;
        takeReward(page, page.dumpAt(frame, kRewardParts), "side-quest-6", paid);
        if (HasFatalFailure()) return;
        at(frame += 2, "tap 284 182");
        at(frame += 20, "tap 18 17");
        at(frame += 20, "event testPlacePlayer " + Json{{"x", 2550}, {"y", 1450}}.dump());
        keys("Up", 20);
        frame += 300;
        at(frame, "event testPlacePlayer " + Json{{"x", 2400}, {"y", 483}}.dump());
        frame += 30;
        at(frame, "tap 542 110");
        at(frame + 30, "tap 383 " + std::to_string(81 + 60 * slot));
        at(frame + 50, "tap 329 182");
        at(frame + 100, "tap 284 182");
        at(frame + 130, "tap 18 17");
        const long saved = frame + 200;
        const auto d = playDumping(in.str(), std::vector<long>{saved}, upTo(saved), "log,scene.isGameLoaded,scene.field.current,scene.field.section");
        ASSERT_TRUE(e2e::gameLoaded(d.at(saved), "encampment"));
        EXPECT_EQ(d.at(saved)["scene"]["field"]["section"], "1") << "back where he woke";
        const auto quests = OJson::parse(e2e::slurp(docs() / ("saveSlot" + std::to_string(slot))))["QuestManager"];
        ASSERT_TRUE(quests["finished"].contains("side-quest-6")) << "the pebbles handed in, saved";
        ASSERT_FALSE(quests["completed"].contains("side-quest-6")) << "and paid";
        in.str("");
        frame = 0;
    }
    // From the world map after chapter 1: the shaman's lair entered, its first six rooms
    // each stepped into, its wave fought and its wall followed to the next door, and the
    // camp entered by the map's door of the sixth, held. The frames each room is entered
    // and the hero stands at the camp's door.
    std::vector<long> throughTheLairIntoTheCamp() {
        std::vector<long> entered;
        journeyTo("DungeonEvilShaman");
        if (::testing::Test::HasFatalFailure()) return entered;
        const struct {
            const char* in;
            std::vector<std::pair<const char*, long>> toDoor;
        } rooms[] = {
            {"Right", {{"Up", 150}, {"Down", 69}, {"Right", 200}}},   {"Right", {{"Up", 150}, {"Down", 69}, {"Right", 260}}},
            {"Right", {{"Left", 250}, {"Right", 112}, {"Down", 200}}}, {"Down", {{"Up", 150}, {"Down", 72}, {"Left", 250}}},
            {"Left", {{"Right", 200}, {"Left", 112}, {"Down", 200}}},  {"Down", {{"Left", 250}, {"Down", 200}, {"Right", 110}}},
        };
        for (const auto& r : rooms) {
            if (!entered.empty()) {
                act(frame);
                frame += 405;
            }
            entered.push_back(frame);
            keys(r.in, 30);
            for (const long end = frame + 708; frame < end; frame += 12) act(frame);
            for (const auto& [key, frames] : r.toDoor) keys(key, frames);
        }
        entered.push_back(frame);
        throughTheDoor();
        frame += 250;
        return entered;
    }
    // From the camp's gate down to its lower part, beside the fisherman.
    void downToTheFisherman() {
        keys("Down", 95);
        act(frame);
        frame += 405;
        keys("Down", 77);
        keys("Left", 39);
        frame += 10;
    }
    // From beside the fisherman up to the gate and out by it to the lair's sixth room; the frame he is back at the gate.
    long upAndOutByTheCampsGate() {
        keys("Right", 39);
        keys("Up", 98);
        act(frame);
        frame += 405;
        const long gate = frame;
        keys("Up", 120);
        throughTheDoor();
        frame += 250;
        return gate;
    }
    // On the world map from `frame` on: dragged until `place` shows near the screen's middle, the
    // place tapped, and "Enter" once the hero has come there and its panel is up, each read from a
    // run up to it.
    void journeyTo(const std::string& place) {
        const std::string parts = "scene.type,scene.field.worldMap.places,scene.field.worldMap.marker,scene.HUD.PlaceHUD.panel";
        auto look = [&](long f) { return playFromTitle("1", f + 1, {f}, parts, false)[0]["scene"]; };
        auto shown = [&](const Json& s) {
            for (const auto& p : s["field"]["worldMap"]["places"])
                if (p["name"] == place) return p;
            return Json();
        };
        Json p;
        for (int drags = 0;; ++drags) {
            const Json s = look(frame);
            ASSERT_EQ(s["type"], "Places") << "on the world map";
            p = shown(s);
            ASSERT_TRUE(p.is_object()) << place << " is no place of the world map";
            const double dx = 284 - p["screenX"].get<double>(), dy = 160 - p["screenY"].get<double>();
            if (std::abs(dx) < 200 && std::abs(dy) < 100) break;
            ASSERT_LT(drags, 4) << "dragged, " << place << " still stands at " << p.dump();
            // From the middle, at most 200 across and 150 up or down at a time.
            const int mx = static_cast<int>(std::clamp(dx, -200.0, 200.0) / 2), my = static_cast<int>(std::clamp(dy, -150.0, 150.0) / 2);
            drag(frame, 284 - mx, 160 - my, 284 + mx, 160 + my);
            frame += 40;
        }
        std::ostringstream tap;
        tap << "tap " << p["screenX"].get<double>() << " " << p["screenY"].get<double>();
        at(frame, tap.str());
        const Json tapped = look(frame += 5);
        const Json& marker = tapped["field"]["worldMap"]["marker"];
        ASSERT_EQ(marker["lastTarget"], place) << "the journey planned: " << marker.dump();
        frame += static_cast<long>(marker["plannedTime"].get<double>() * 60 / 1000) + 150;
        const Json there = look(frame);
        const Json& panel = there["HUD"]["PlaceHUD"]["panel"];
        ASSERT_EQ(panel["place"], place) << "the hero has come to " << place;
        ASSERT_EQ(panel["state"], "select") << panel.dump();
        std::ostringstream enter;
        enter << "tap " << panel["buttonX"].get<double>() << " " << panel["buttonY"].get<double>();
        at(frame, enter.str());
        frame += 250;
    }
    // Chapter 3 opened: the story up to the chapter's opening behind the hero, slot 1 saved on the world map at Hadjara.
    void saveInChapterThree(const std::vector<const char*>& alsoFinished = {}) {
        std::vector<const char*> started = e2e::chapterOneStory();
        for (const char* e : {"Chapter2-Start", "Rebel-Join", "Hadjara-Clue", "Hadjara-Start", "Hadjara-End", "Hadjara-Again"})
            started.push_back(e);
        // A hero who can stand up to chapter 3's guardians, alev's fire among them.
        saveOnTheWorldMapBeforeTheSiege("hadjara", started, alsoFinished, R"({"level": 60, "str": 140, "dex": 60, "int": 45, "vit": 160})");
    }
    // Each line: a tap shows it whole, the next goes on.
    void lines(int n) {
        for (int i = 0; i < 2 * n; ++i) at(frame += 6, "tap 240 290");
        frame += 8;
    }
    void tapsFor(long frames, const std::string& where, long gap) {
        for (const long end = frame + frames; frame < end;) at(frame += gap, "tap " + where);
    }
    // The route's steps from `frame` on; the frame of each mark. A question's answer is
    // tapped where `answers` shows it ("asked" and "answered" marked); without them it is left unanswered.
    std::map<std::string, long> play(const std::vector<Step>& route, const Json& answers = Json()) {
        std::map<std::string, long> marks;
        for (const Step& s : route) {
            if (s.mark) marks[s.mark] = frame;
            switch (s.kind) {
            case Step::Answer:
                marks["asked"] = frame;
                if (answers.is_array() && static_cast<int>(answers.size()) >= s.option) {
                    const Json& a = answers[s.option - 1];
                    std::ostringstream tap;
                    tap << "tap " << a["x"].get<double>() << " " << a["y"].get<double>();
                    at(frame += 4, tap.str());
                }
                marks["answered"] = frame += s.frames;
                break;
            case Step::Walk: keys(s.key, s.frames); break;
            case Step::Fight:
                for (const long end = frame + s.frames; frame < end;) act(frame += 10);
                break;
            case Step::FightAround: fight(s.frames); break;
            case Step::Wait: frame += s.frames; break;
            case Step::Lines: tapsFor(s.frames, "240 290", 12); break;
            case Step::ClearScreen: tapsFor(s.frames, "284 160", 30); break;
            case Step::Place:
                at(frame, "event testPlacePlayer " + Json{{"x", s.x}, {"y", s.y}}.dump());
                frame += s.frames;
                break;
            case Step::Door:
                throughTheDoor();
                frame += s.frames;
                break;
            case Step::Tap: {
                std::ostringstream tap;
                tap << "tap " << s.x << " " << s.y;
                at(frame, tap.str());
                frame += s.frames;
                break;
            }
            }
        }
        return marks;
    }
    static const Json* npc(const Json& d, const std::string& alias) {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == alias) return &n;
        return nullptr;
    }
    static bool has(const Json& list, const std::string& name) { return std::find(list.begin(), list.end(), name) != list.end(); }
    static const Json& djinns(const Json& d) { return d["scene"]["field"]["player"]["djinn"]["djinns"]; }
    static int enemiesLeft(const Json& d, const std::string& kind = "") {
        int n = 0;
        for (const auto& e : d["scene"]["field"]["enemies"]) n += e["willRemoved"] != true && (kind.empty() || e["kind"] == kind);
        return n;
    }
    static const Json& questsOf(const Json& d) { return d["scene"]["QuestManager"]; }
    static std::string runningEvent(const Json& d) {
        const Json& r = d["scene"]["EventManager"]["running"];
        return r.is_object() ? r["name"].get<std::string>() : "";
    }
    // The talk by the action key at `frame`, its lines by taps and "yes" on the offer.
    void takeTheOffer(int startLines, int acceptedLines) {
        at(frame, "key J");
        lines(startLines);
        at(frame += kOfferSettles, "tap 329 278"); // "yes"
        frame += 4;
        lines(acceptedLines);
        frame += 10;
    }
    // The hero set down beside the giver (set-up), and the offer taken.
    void takeFrom(double x, double y, int startLines, int acceptedLines) {
        at(frame, "event testPlacePlayer " + Json{{"x", x}, {"y", y}}.dump());
        frame += 20;
        takeTheOffer(startLines, acceptedLines);
    }
    static constexpr long kLoaded = 400;
    // The last scene over on the world map, the djinn in the roster.
    static void expectFreedOnTheWorldMap(const Json& end, const std::string& djinn) {
        ASSERT_TRUE(e2e::gameLoaded(end, "Dulshara")) << "the last scene ends on the world map";
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(runningEvent(end), "");
        EXPECT_TRUE(has(djinns(end), djinn)) << end["scene"]["field"]["player"]["djinn"].dump();
    }
    // The dungeon run through to its clear (set-up): the run's start and end, the clear's task, and its clear triggers.
    void clearedBySetUp(const std::string& dungeon) {
        for (const char* result : {"started", "finished"}) {
            at(frame += 2, "event taskQuestOnDungeon " + Json{{"dungeon", dungeon}, {"result", result}}.dump());
            if (result == std::string("started"))
                at(frame += 2, "event taskQuestTrigger " + Json{{"category", "clear"}, {"dungeon", dungeon}}.dump());
        }
        at(frame += 2, "event triggerClearDungeonEvent " + Json{{"dungeonName", dungeon}}.dump());
    }
    // What a row's timeline is looked at for, in the order playRow gives their frames.
    enum Mark { Loaded, Offered, Taken, HandedOver, Scene, Asked, Answered, Room, Cleared, Release, Freed, Reported, Left };
    // The row's timeline from the slot to the way out after its report: the frame of each
    // mark, the freeing's for a mark the row does not have.
    std::vector<long> playRow(const DjinnQuest& q, const Json& answers = Json()) {
        if (q.storySlot) useStorySlot(docs(), q.storySlot, [this](const std::vector<std::string>& a) { return run(a); });
        else if (q.townSection) saveInChapterThree();
        else saveInTown(q.map, q.storyUpTo, q.later, q.strong ? kStrong : kChapterOneHero, Json(q.done));
        continueSlot1();
        long loaded = kLoaded;
        frame = loaded + 20;
        play(q.prepare);
        if (q.storySlot || q.townSection) {
            at(frame, "event changeMap " + Json{{"target", q.map}, {"type", "City"}, {"section", q.townSection ? q.townSection : "1"}}.dump());
            loaded = frame += 250;
        }
        at(frame, "event testPlacePlayer " + Json{{"x", q.x}, {"y", q.y}}.dump());
        const long offered = frame += 10;
        frame += 10;
        takeTheOffer(q.startLines, q.acceptedLines);
        const long taken = frame;
        long handedOver = taken;
        if (!q.brought.empty()) {
            for (const auto& [item, count] : q.brought) at(frame += 2, "event acquireItem " + Json{{"item", item}, {"count", count}}.dump());
            at(frame += 10, "key J");
            lines(q.handOverLines);
            handedOver = frame += 10;
        }
        at(frame += 2, "event changeMap " +
                           Json{{"target", q.dungeon}, {"type", "Battle"}, {"section", q.section}, {"portal", q.portal}, {"portalID", "pintu1"}}
                               .dump());
        auto marks = play(q.route, answers);
        const long freed = frame;
        if (q.reportTo) {
            at(frame, "event changeMap " + Json{{"target", q.map}, {"type", "City"}, {"section", q.townSection ? q.townSection : "1"}}.dump());
            frame += 250;
            at(frame, "event testPlacePlayer " + Json{{"x", q.x}, {"y", q.y}}.dump());
            at(frame += 20, "key J");
            lines(q.reportLines);
            frame += 10;
        }
        const long reported = frame;
        play(q.leave);
        std::vector<long> frames{loaded, offered, taken, handedOver};
        for (const char* m : {"scene", "asked", "answered", "room", "cleared", "release"}) frames.push_back(marks.count(m) ? marks[m] : freed);
        frames.insert(frames.end(), {freed, reported, frame});
        return frames;
    }
    // At the end of the run, the quest page opened (set-up) and the reward waiting for `quest`
    // claimed by taps, checked against its row.
    void claimTheReward(const std::string& quest, const Reward& r) {
        at(frame += 2, "event displayPauseMenu {\"tab\":\"Quest\"}");
        frame += 20;
        claimAndCheck({in, frame, [this](long f, const std::string& parts) { return playTo()(in.str(), f, parts); }}, quest, r);
    }
    // A timeline played from the title in English up to a frame, its dialogs shown.
    PlayTo playTo() {
        return [this](const std::string& t, long f, const std::string& parts) {
            return playDumping(t, std::vector<long>{f},
                               {"--headless", "--frames", std::to_string(f + 1), "--set", "isSplashScreen=false", "--set", "gameMode=menu",
                                "--set", "skipDialogs=false", "--set", "lang=1"},
                               parts)[f];
        };
    }
    // Set down at a door of another map (set-up).
    void enter(const std::string& map, const std::string& type, const std::string& section, const std::string& from) {
        at(frame += 2, "event changeMap " +
                           Json{{"target", map}, {"type", type}, {"section", section}, {"portal", from}, {"portalID", "pintu1"}}.dump());
    }
};

class DjinnQuests : public DjinnQuestRuns, public ::testing::WithParamInterface<DjinnQuest> {};

TEST_P(DjinnQuests, TheQuestIsTakenFromItsTownspersonAndItsScenesFreeTheDjinnIntoTheRoster) {
    const DjinnQuest& q = GetParam();
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.npcs,scene.field.player,"
                              "scene.field.enemies,scene.EventManager.running,scene.EventManager.startedEvent,scene.QuestManager,"
                              "scene.ItemManager,scene.HUD.Dialog";
    // A question in the route: where its answers stand is read from a run up to it.
    Json answers;
    if (std::any_of(q.route.begin(), q.route.end(), [](const Step& s) { return s.kind == Step::Answer; })) {
        const long asked = playRow(q)[Asked];
        const auto a = playFromTitle("1", asked + 1, {asked}, parts, false);
        answers = a[0]["scene"]["HUD"]["Dialog"]["choices"]["options"];
        ASSERT_EQ(answers.size(), 3u) << a[0]["scene"]["HUD"]["Dialog"].dump();
        in.str("");
    }
    const std::vector<long> at = playRow(q, answers);
    auto d = playFromTitle("1", at[Left] + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[Loaded], q.map)) << "the slot is loaded in the quest's town";
    const Json* giver = npc(d[Loaded], q.npc);
    ASSERT_TRUE(giver) << "on the map";
    EXPECT_EQ((*giver)["questMark"], "quest-available");
    EXPECT_TRUE(questsOf(d[Offered])["available"].contains(q.quest));
    EXPECT_TRUE(questsOf(d[Taken])["active"].contains(q.quest)) << questsOf(d[Taken]).dump();
    EXPECT_EQ(questsOf(d[Taken])["active"][q.quest]["currentTask"], std::string(q.quest) + "-1");
    const bool handedBack = q.reportTo && std::string(q.reportTo) == q.npc;
    ASSERT_TRUE(npc(d[Taken], q.npc));
    EXPECT_EQ((*npc(d[Taken], q.npc))["questMark"], handedBack ? Json("quest-progress") : Json()) << "the offer's mark is gone";
    if (q.nextTask) {
        EXPECT_EQ(questsOf(d[HandedOver])["active"][q.quest]["currentTask"], q.nextTask) << "handed over: the next task";
        for (const auto& [item, count] : q.brought) EXPECT_EQ(held(d[HandedOver], item), 0) << item << ": the giver took them";
    }

    ASSERT_TRUE(e2e::gameLoaded(d[Scene], q.dungeon));
    EXPECT_EQ(runningEvent(d[Scene]), q.event) << "the room's way in plays the scene";
    if (q.djinn) {
        EXPECT_FALSE(has(djinns(d[Scene]), q.djinn)) << "not free before the scene's end";
    }
    if (!answers.is_null()) {
        EXPECT_EQ(runningEvent(d[Answered]), q.event) << "the scene goes on after the answer";
        EXPECT_EQ(d[Answered]["scene"]["HUD"]["Dialog"]["optionsUp"], false);
    }
    if (at[Room] != at[Freed]) {
        const Json& room = d[Room];
        ASSERT_TRUE(e2e::gameLoaded(room, q.dungeon)) << "the scene hands the room back for its fight";
        EXPECT_EQ(runningEvent(room), "");
        if (q.guardian) {
            EXPECT_EQ(enemiesLeft(room, q.guardian), 0) << "the scene's own beast is gone; the room's pack is fought";
        }
        if (q.packKind) {
            EXPECT_EQ(enemiesLeft(room, q.packKind), q.packCount) << "the hall's own pack";
        }
        if (q.goneAtRoom) {
            EXPECT_FALSE(npc(room, q.goneAtRoom)) << q.goneAtRoom << " has gone";
        }
        if (q.djinn) {
            EXPECT_EQ(has(djinns(room), q.djinn), q.freedBeforeFight);
        }
    }
    if (at[Cleared] != at[Freed]) {
        EXPECT_EQ(enemiesLeft(d[Cleared]), 0) << "the packs are beaten: " << d[Cleared]["scene"]["field"]["enemies"].dump() << d[Cleared]["scene"]["field"]["player"].dump();
        EXPECT_EQ(questsOf(d[Cleared])["active"][q.quest]["taskFinished"], true) << "the clear is the quest's task";
    }
    if (q.release) {
        EXPECT_EQ(runningEvent(d[Release]), q.release) << "the clear plays the last scene";
        if (!q.freedBeforeFight) {
            EXPECT_FALSE(has(djinns(d[Release]), q.djinn));
        }
    }

    const Json& end = d[Freed];
    ASSERT_TRUE(e2e::gameLoaded(end, "Dulshara")) << "the last scene ends on the world map";
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
    EXPECT_EQ(runningEvent(end), "");
    if (q.djinn) {
        EXPECT_TRUE(has(djinns(end), q.djinn)) << end["scene"]["field"]["player"]["djinn"].dump();
    }
    const auto& quests = questsOf(end);
    if (q.atOnce) {
        EXPECT_FALSE(quests["active"].contains(q.quest));
        EXPECT_TRUE(quests["completed"].contains(q.quest)) << "finished, its reward waiting on the quest page";
    } else {
        EXPECT_EQ(quests["active"][q.quest]["taskFinished"], true) << "done, to be reported to its townsperson";
    }
    if (q.reportTo) {
        const Json& back = d[Reported];
        ASSERT_TRUE(e2e::gameLoaded(back, q.map));
        EXPECT_TRUE(e2e::errorLines(back).empty()) << back["log"].dump(1);
        EXPECT_FALSE(questsOf(back)["active"].contains(q.quest));
        EXPECT_TRUE(questsOf(back)["completed"].contains(q.quest)) << "reported: its reward waits on the quest page";
        const Json* told = npc(back, q.reportTo);
        ASSERT_TRUE(told);
        EXPECT_EQ((*told)["questMark"], q.reward.repeatable ? Json("quest-available") : Json()) << "marked again only when it repeats";
    }
    if (q.leaveScene) {
        const Json& out = d[Left];
        ASSERT_TRUE(e2e::gameLoaded(out, q.map)) << out["scene"]["EventManager"].dump() << out["log"].dump(1);
        EXPECT_TRUE(has(out["scene"]["EventManager"]["startedEvent"], q.leaveScene)) << "the way out played its scene";
        EXPECT_EQ(runningEvent(out), "");
        EXPECT_EQ(out["scene"]["field"]["section"], q.leftSection);
        EXPECT_NEAR(out["scene"]["field"]["player"]["x"].get<double>(), q.leftX, 2);
        EXPECT_NEAR(out["scene"]["field"]["player"]["y"].get<double>(), q.leftY, 2);
        EXPECT_FALSE(npc(out, q.reportTo)) << "the one it was reported to has gone";
    }
    if (q.reward.gold > 0) claimTheReward(q.quest, q.reward);
}

INSTANTIATE_TEST_SUITE_P(Djinn, DjinnQuests, ::testing::ValuesIn(kDjinnQuests), [](const auto& info) { return testName(info.param.quest); });

// Side quest 15 is three scenes, no fight: Vashti at the oasis inn when the hero
// comes in, Vashti again in the rocs' old nest (out to the world map), and usta
// freed by the oasis's water on the next visit, each scene a task of the quest.
TEST_F(DjinnQuestRuns, SideQuestFifteenFreesUstaByTheOasisAfterVashtisTwoScenes) {
    // The slot the story kept once Ziv was found, in the hideout's back room; Payam stands in its hall (set-up).
    const long loaded = continueStorySlotInto("Ziv-Found", "hideout");
    takeFrom(360, 164, 3, 2);
    const long taken = frame;
    enter("zuhal-oasis", "City", "2", "1");
    const long inn = frame += 250;
    tapsFor(900, "240 290", 12);
    const long afterInn = frame += 200;
    enter("DungeonEgg", "Battle", "6", "4");
    const long nest = frame += 250;
    tapsFor(900, "240 290", 12);
    const long onMap = frame += 400;
    enter("zuhal-oasis", "City", "2", "1");
    const long oasis = frame += 250;
    tapsFor(1200, "240 290", 12);
    const long freed = frame += 300;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.field.player.djinn,"
                              "scene.EventManager.running,scene.QuestManager";
    const std::vector<long> at{loaded, taken, inn, afterInn, nest, onMap, oasis, freed};
    auto d = playFromTitle("1", freed + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[0], "hideout")) << "the slot is loaded in the rebels' hideout";
    const Json* payam = npc(d[0], "Payam");
    ASSERT_TRUE(payam);
    EXPECT_EQ((*payam)["questMark"], "quest-available");
    ASSERT_TRUE(questsOf(d[1])["active"].contains("side-quest-15")) << questsOf(d[1]).dump();
    EXPECT_EQ(questsOf(d[1])["active"]["side-quest-15"]["currentTask"], "side-quest-15-1");

    EXPECT_EQ(runningEvent(d[2]), "Vashti-Usta") << "coming into the inn plays Vashti's talk";
    ASSERT_TRUE(e2e::gameLoaded(d[3], "zuhal-oasis"));
    EXPECT_EQ(runningEvent(d[3]), "") << "the talk has ended in the inn";
    EXPECT_EQ(questsOf(d[3])["active"]["side-quest-15"]["currentTask"], "side-quest-15-2");

    EXPECT_EQ(runningEvent(d[4]), "Dungeon-Usta") << "the nest's hall plays Vashti's second scene";
    ASSERT_TRUE(e2e::gameLoaded(d[5], "Dulshara")) << "no fight: the scene ends on the world map";
    EXPECT_EQ(questsOf(d[5])["active"]["side-quest-15"]["currentTask"], "side-quest-15-3");
    EXPECT_FALSE(has(djinns(d[5]), "usta"));

    EXPECT_EQ(runningEvent(d[6]), "Get-Usta") << "back at the inn usta shows himself";
    const Json& end = d[7];
    ASSERT_TRUE(e2e::gameLoaded(end, "zuhal-oasis")) << "the release ends in the town it played in";
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
    EXPECT_EQ(runningEvent(end), "");
    EXPECT_TRUE(has(djinns(end), "usta")) << end["scene"]["field"]["player"]["djinn"].dump();
    EXPECT_FALSE(questsOf(end)["active"].contains("side-quest-15"));
    EXPECT_TRUE(questsOf(end)["completed"].contains("side-quest-15")) << "finished at once, its reward on the quest page";
    claimTheReward("side-quest-15", {440, 280, {}, false});
}

// Side quest 25 from the slot the story leaves once chapter 3 opens: ziba's
// skins and fangs brought to her in ruined Tariq and her charm woven, then the
// toad cave's last hall: the young armadillo turned into a toad on the way in,
// the toads fought, and after the clear the trickster shiqq freed; back in
// Tariq ziba pays for it.
TEST_F(DjinnQuestRuns, SideQuestTwentyFiveFreesShiqqInTheToadCaveAfterZibasCharm) {
    const long loaded = continueStorySlotInto("Hadjara-Again", "tariq2");
    takeFrom(660, 804, 3, 3);
    const long taken = frame;
    for (const auto& [item, n] : {std::pair{"snake-skin", 50}, {"fang", 20}})
        at(frame += 2, "event acquireItem " + Json{{"item", item}, {"count", n}}.dump());
    const long brought = frame += 10;
    at(frame += 2, "key J");
    lines(11);
    const long woven = frame += 10;
    enter("DungeonToad", "Battle", "4", "3");
    const long scene = frame += 300;
    tapsFor(900, "240 290", 12);
    const long room = frame += 200;
    fight(1500);
    // A hurt toad hops off to the hall's east end.
    keys("Right", 500);
    fight(800);
    const long cleared = frame += 300;
    tapsFor(450, "284 160", 30);
    const long release = frame += 150;
    tapsFor(2400, "240 290", 12);
    const long freed = frame += 400;
    at(frame, "event changeMap " + Json{{"target", "tariq2"}, {"type", "City"}, {"section", "1"}}.dump());
    frame += 250;
    at(frame, "event testPlacePlayer " + Json{{"x", 660}, {"y", 804}}.dump());
    at(frame += 20, "key J");
    lines(5);
    const long paid = frame += 10;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.field.player,scene.field.enemies,"
                              "scene.EventManager.running,scene.QuestManager,scene.ItemManager";
    const std::vector<long> at{loaded, taken, brought, woven, scene, room, cleared, release, freed, paid};
    auto d = playFromTitle("1", paid + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[0], "tariq2")) << "the chapter-3 slot, and the hero in ruined Tariq";
    const Json* ziba = npc(d[0], "side-quest-25-1");
    ASSERT_TRUE(ziba);
    EXPECT_EQ((*ziba)["questMark"], "quest-available");
    ASSERT_TRUE(questsOf(d[1])["active"].contains("side-quest-25")) << questsOf(d[1]).dump();
    EXPECT_EQ(questsOf(d[1])["active"]["side-quest-25"]["taskFinished"], false);
    EXPECT_EQ((*npc(d[1], "side-quest-25-1"))["questMark"], "quest-progress") << "the quest goes back to her";
    EXPECT_EQ(questsOf(d[2])["active"]["side-quest-25"]["taskFinished"], true) << "the skins and fangs in the bag";
    EXPECT_EQ(questsOf(d[3])["active"]["side-quest-25"]["currentTask"], "side-quest-25-2") << "the charm woven, the cave is next";
    EXPECT_EQ(held(d[3], "snake-skin"), 0) << "she took them for the charm";

    EXPECT_EQ(runningEvent(d[4]), "Side-Quest-25") << "the last hall's way in plays the armadillo's swap";
    ASSERT_TRUE(e2e::gameLoaded(d[5], "DungeonToad")) << "the scene hands the hall back for its fight";
    EXPECT_EQ(runningEvent(d[5]), "");
    EXPECT_EQ(enemiesLeft(d[5], "baby-dillo"), 0) << "the scene's armadillo is gone";
    EXPECT_GT(enemiesLeft(d[5], "toad"), 0) << "the trickster's toads wait in the hall";
    EXPECT_EQ(enemiesLeft(d[6]), 0) << "the toads are beaten";
    EXPECT_EQ(questsOf(d[6])["active"]["side-quest-25"]["taskFinished"], true) << "the clear is the quest's task";
    EXPECT_EQ(runningEvent(d[7]), "Side-Quest-25-2") << "the clear plays shiqq's scene";
    EXPECT_FALSE(has(djinns(d[7]), "shiqq"));

    expectFreedOnTheWorldMap(d[8], "shiqq");
    EXPECT_EQ(questsOf(d[8])["active"]["side-quest-25"]["taskFinished"], true) << "done, to be reported to ziba";
    EXPECT_FALSE(questsOf(d[9])["active"].contains("side-quest-25"));
    EXPECT_TRUE(questsOf(d[9])["completed"].contains("side-quest-25")) << "reported: its reward waits on the quest page";
    EXPECT_EQ((*npc(d[9], "side-quest-25-1"))["questMark"], nullptr) << "done once: nothing more to give";
    claimTheReward("side-quest-25", {600, 340, {}, false});
}

// The slot the story leaves once chapter 3 opens offers what the story opened on its way there: the quests
// each main quest opened when it was taken, or when it ended, and those of the
// story's scenes; a quest that waits on a side quest not done stays locked.
TEST_F(DjinnQuestRuns, TheChapterThreeSlotOffersTheQuestsTheStoryOpenedOnItsWay) {
    useStorySlot(docs(), "Hadjara-Again", [this](const std::vector<std::string>& a) { return run(a); });
    if (HasFatalFailure()) return;
    const auto quests = OJson::parse(e2e::slurp(docs() / "saveSlot1"))["QuestManager"];
    const struct {
        const char* quest;
        const char* openedBy;
    } offers[] = {
        {"side-quest-13", "Ziv-End"},          {"side-quest-15", "Ziv-End"},     {"side-quest-17", "ask-sanaz taken"},
        {"side-quest-18", "recruitment taken"}, {"side-quest-27", "recruitment taken"},
        {"side-quest-28", "recruitment taken"}, {"side-quest-20", "hadjara-path taken"},
        {"side-quest-21", "hadjara-path taken"}, {"side-quest-31", "hadjara-path taken"},
        {"side-quest-22", "inventor-gas taken"}, {"side-quest-23", "shammas taken"}, {"side-quest-25", "shammas taken"},
        {"side-quest-26", "shammas taken"},      {"side-quest-30", "shammas taken"}, {"side-quest-35", "Hadjara-End"},
        {"side-quest-38", "Hadjara-End"},        {"side-quest-9", "look-egg done"},  {"side-quest-33", "nothing"},
    };
    for (const auto& o : offers) EXPECT_TRUE(quests["available"].contains(o.quest)) << o.quest << ", opened by " << o.openedBy;
    for (const char* waits : {"side-quest-19", "side-quest-24", "side-quest-37"})
        EXPECT_TRUE(quests["locked"].contains(waits)) << waits << " waits on a side quest not done";
}

// After chapter 1 the camp is no dead end: from the slot the story keeps at its
// close, the world map to the shaman's lair, its rooms fought through to his
// hall, the camp by the door beyond it, where the fisherman still offers his
// quest, and back out by the camp's gate to the hall, all by keys.
TEST_F(DjinnQuestRuns, AfterChapterOneTheCampIsReachedThroughTheLairAndLeftByItsGate) {
    useStorySlot(docs(), "Golem", [this](const std::vector<std::string>& a) { return run(a); });
    if (HasFatalFailure()) return;
    continueSlot1();
    frame = kLoaded + 20;
    const std::vector<long> entered = throughTheLairIntoTheCamp();
    if (HasFatalFailure()) return;
    const long camp = frame;
    downToTheFisherman();
    const long byFisher = frame;
    takeTheOffer(3, 1);
    const long taken = frame;
    const long upper = upAndOutByTheCampsGate();
    const long out = frame;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.npcs,"
                              "scene.EventManager,scene.QuestManager";
    std::vector<long> at = entered;
    for (long f : {camp, byFisher, taken, upper, out}) at.push_back(f);
    auto d = playFromTitle("1", out + 1, at, parts, false);
    const auto section = [](const Json& x) { return x["scene"]["field"]["section"].get<std::string>(); };
    ASSERT_TRUE(e2e::gameLoaded(d[0], "DungeonEvilShaman")) << "the lair entered from the world map";
    EXPECT_TRUE(has(d[0]["scene"]["EventManager"]["startedEvent"], "Azalea-End")) << "the camp's story behind the hero";
    EXPECT_TRUE(questsOf(d[0])["available"].contains("side-quest-6")) << "the pebbles not brought in chapter 1";
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(section(d[i]), std::to_string(i + 1)) << "room by room";
    const Json &door = d[6], &camped = d[7], &fisher = d[8], &asked = d[9], &up = d[10], &back = d[11];
    EXPECT_EQ(section(door), "6") << "the camp's door stands in the room before the hall";
    ASSERT_TRUE(e2e::gameLoaded(camped, "encampment")) << "through it, the camp";
    EXPECT_EQ(section(camped), "1") << "in at its gate";
    EXPECT_EQ(section(fisher), "3");
    const Json* fisherman = npc(fisher, "fisherman-camp");
    ASSERT_TRUE(fisherman) << "the fisherman stays after the story";
    EXPECT_EQ((*fisherman)["questMark"], "quest-available");
    EXPECT_TRUE(npc(fisher, "merchant-encampment")) << "and the shopkeeper";
    ASSERT_TRUE(questsOf(asked)["active"].contains("side-quest-6")) << questsOf(asked).dump();
    EXPECT_EQ((*npc(asked, "fisherman-camp"))["questMark"], "quest-progress");
    EXPECT_EQ(section(up), "1");
    ASSERT_TRUE(e2e::gameLoaded(back, "DungeonEvilShaman")) << "out by the gate, back in the lair";
    EXPECT_EQ(section(back), "6");
    EXPECT_TRUE(e2e::errorLines(back).empty()) << back["log"].dump(1);
    for (const auto& e : eventLog(back)) EXPECT_EQ(e.find("Azalea"), std::string::npos) << "no story scene plays again: " << e;
}

// Side quest 24 from chapter 3, once the young man's sand is brought (side
// quest 19), which waits for the fisherman's pebbles (side quest 6): the story
// played from chapter 1 to chapter 3's opening with 6 done on its way through
// the camp, the only time the story brings the hero there; 19 in New Rabab by
// the world map and back; the rebel's word in Hadjara, the silent ruins cleared
// (set-up) and searched, the engineer's machine mended at the inventor's house
// a step in from the street, and the swamp cave cleared (set-up), whose last
// hall the storm estel comes down to and is freed in. Each task leads on by itself.
TEST_F(DjinnQuestRuns, SideQuestTwentyFourFreesEstelInTheSwampCaveOnceTheEngineersMachineIsMended) {
    useStorySlot(docs(), "Hadjara-Again", [this](const std::vector<std::string>& a) { return run(a); },
                 {{"Lair-And-Invite", [this](int slot) { pebblesInTheCamp(slot); }}});
    if (HasFatalFailure()) return;
    continueSlot1();
    frame = kLoaded + 20;
    // Out of Hadjara's quarter and the town to the world map, New Rabab, and up across the town to its centre.
    hold(frame, {{"Down", frame + 20}, {"Right", frame + 240}});
    frame += 580;
    hold(frame, {{"Down", frame + 110}, {"Left", frame + 170}});
    frame += 500;
    journeyTo("new-rabab");
    if (HasFatalFailure()) return;
    hold(frame, {{"Up", frame + 200}, {"Left", frame + 350}});
    frame += 700;
    const long centre = frame;
    // Side quest 19 there, from the young man's offer to his sand brought (set-up) and handed in, as its row in the towns' table plays it.
    const Offer& sand = *std::find_if(std::begin(kOffers), std::end(kOffers), [](const Offer& o) { return o.quest == std::string("side-quest-19"); });
    hold(frame, {{"Up", frame + 86}, {"Left", frame + 98}});
    frame += 120;
    takeTheOffer(sand.startLines, sand.acceptedLines);
    const long sandAsked = frame;
    for (const auto& [item, count] : sand.items) at(frame += 2, "event acquireItem " + Json{{"item", item}, {"count", count}}.dump());
    at(frame += 10, "key J");
    lines(sand.finishedLines);
    const long sandBrought = frame += 10;
    // Back down out of the centre, across New Rabab to its gate, the world map to Hadjara, and along its lower street to the rebel.
    hold(frame + 20, {{"Down", frame + 110}});
    frame += 460;
    hold(frame, {{"Right", frame + 145}, {"Down", frame + 345}, {"Right", frame + 390}, {"Down", frame + 420}});
    frame += 820;
    journeyTo("hadjara");
    if (HasFatalFailure()) return;
    const long loaded = frame;
    hold(frame, {{"Down", frame + 9}, {"Right", frame + 180}});
    frame += 200;
    takeTheOffer(5, 6);
    const long taken = frame;
    enter("DungeonSilence", "Battle", "9", "4");
    frame += 250;
    clearedBySetUp("DungeonSilence");
    const long ruins = frame += 150;
    tapsFor(700, "240 290", 12);
    const long searched = frame += 300;
    enter("hadjara-inventor", "City", "1", "hadjara-residential");
    frame += 250;
    keys("Up", 90);
    const long inventor = frame += 100;
    tapsFor(1500, "240 290", 12);
    const long mended = frame += 300;
    // The swamp cave run through to its end (set-up): its clear finishes the last task.
    enter("DungeonFlies", "Battle", "12", "11");
    const long hall = frame += 250;
    clearedBySetUp("DungeonFlies");
    const long cleared = frame += 2;
    const long storm = frame += 150;
    tapsFor(3800, "240 290", 12);
    const long freed = frame += 400;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.field.player,scene.field.enemies,"
                              "scene.EventManager.running,scene.QuestManager";
    const std::vector<long> at{loaded, taken, ruins, searched, inventor, mended, hall, cleared, storm, freed, centre, sandAsked, sandBrought};
    auto d = playFromTitle("1", freed + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[10], sand.map)) << "the chapter-3 slot, and the hero in New Rabab";
    EXPECT_TRUE(questsOf(d[10])["active"].contains("shammas")) << "the story has opened chapter 3";
    EXPECT_TRUE(questsOf(d[10])["locked"].contains("side-quest-24")) << "it waits for the young man's sand";
    EXPECT_TRUE(questsOf(d[10])["available"].contains("side-quest-19")) << "the fisherman's pebbles were brought in chapter 1";
    EXPECT_TRUE(questsOf(d[11])["active"].contains("side-quest-19")) << questsOf(d[11]).dump();
    EXPECT_TRUE(questsOf(d[12])["completed"].contains("side-quest-19")) << questsOf(d[12]).dump();
    ASSERT_TRUE(e2e::gameLoaded(d[0], "hadjara")) << "the chapter-3 slot, and the hero in Hadjara";
    const Json* rebel = npc(d[0], "side-quest-24-1");
    ASSERT_TRUE(rebel);
    EXPECT_EQ((*rebel)["questMark"], "quest-available");
    ASSERT_TRUE(questsOf(d[1])["active"].contains("side-quest-24")) << questsOf(d[1]).dump();
    EXPECT_EQ(questsOf(d[1])["active"]["side-quest-24"]["currentTask"], "side-quest-24-1");
    EXPECT_EQ((*npc(d[1], "side-quest-24-1"))["questMark"], nullptr) << "it moves on by itself: the offer's mark is gone";

    EXPECT_EQ(runningEvent(d[2]), "Side-Quest-24-Silence") << "the ruins' clear plays the search";
    EXPECT_EQ(questsOf(d[2])["active"]["side-quest-24"]["currentTask"], "side-quest-24-2") << "the clear was the first task";
    ASSERT_TRUE(e2e::gameLoaded(d[3], "Dulshara")) << "the search ends on the world map";
    EXPECT_EQ(runningEvent(d[3]), "");

    EXPECT_EQ(runningEvent(d[4]), "Side-Quest-24-Fixing") << "the inventor's house plays the engineer's talk";
    ASSERT_TRUE(e2e::gameLoaded(d[5], "hadjara-residential")) << "the talk leaves the hero in the quarter";
    EXPECT_EQ(runningEvent(d[5]), "");
    EXPECT_EQ(questsOf(d[5])["active"]["side-quest-24"]["currentTask"], "side-quest-24-3") << "the talk was the second task";

    ASSERT_TRUE(e2e::gameLoaded(d[6], "DungeonFlies"));
    EXPECT_EQ(questsOf(d[6])["active"]["side-quest-24"]["currentTask"], "side-quest-24-3");
    EXPECT_TRUE(questsOf(d[7])["completed"].contains("side-quest-24")) << "the last clear ends the quest at once";
    EXPECT_EQ(runningEvent(d[8]), "Side-Quest-24-Estel") << "the clear plays the storm's scene";
    EXPECT_FALSE(has(djinns(d[8]), "estel"));

    expectFreedOnTheWorldMap(d[9], "estel");
    claimTheReward("side-quest-24", {540, 420, {{"Tiamats", 1}}, false});
}

// Side quest 21 from the slot the story kept at the circus's end, the hero taken
// into New Rabab's bar: the peddler's potions brought and his story heard, then
// the letter cave's deep hall: the Huntsman's scene on the way in, its pack
// fought, and after the clear the peddler shows himself as levant.
TEST_F(DjinnQuestRuns, SideQuestTwentyOneFreesLevantInTheLetterCavesDeepHall) {
    const long loaded = continueStorySlotInto("Circus-End", "new-rabab-bar");
    takeFrom(538, 516, 13, 2);
    const long taken = frame;
    for (const auto& [potion, n] : {std::pair{"blue-pot1", 20}, {"blue-pot2", 10}, {"blue-pot3", 5}, {"blue-pot4", 3}})
        at(frame += 2, "event acquireItem " + Json{{"item", potion}, {"count", n}}.dump());
    const long brought = frame += 10;
    at(frame += 2, "key J");
    lines(7);
    const long told = frame += 10;
    enter("DungeonLetter", "Battle", "8", "7");
    const long scene = frame += 300;
    tapsFor(1400, "240 290", 12);
    const long room = frame += 200;
    keys("Right", 30);
    const long pack = frame += 30;
    fight(1000);
    // The pack's leader keeps to the hall's east end.
    keys("Right", 100);
    keys("Up", 8);
    fight(1000);
    const long cleared = frame += 400;
    tapsFor(450, "284 160", 30);
    const long release = frame += 150;
    tapsFor(2400, "240 290", 12);
    const long freed = frame += 400;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.field.player,scene.field.enemies,"
                              "scene.EventManager.running,scene.QuestManager";
    const std::vector<long> at{loaded, taken, brought, told, scene, room, pack, cleared, release, freed};
    auto d = playFromTitle("1", freed + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[0], "new-rabab-bar")) << "the slot is loaded in New Rabab's bar";
    const Json* peddler = npc(d[0], "sidequest-21-sp");
    ASSERT_TRUE(peddler);
    EXPECT_EQ((*peddler)["questMark"], "quest-available");
    ASSERT_TRUE(questsOf(d[1])["active"].contains("side-quest-21")) << questsOf(d[1]).dump();
    EXPECT_EQ(questsOf(d[2])["active"]["side-quest-21"]["currentTask"], "side-quest-21-2") << "the potions are his first task";
    EXPECT_EQ(questsOf(d[3])["active"]["side-quest-21"]["currentTask"], "side-quest-21-3") << "his story heard, the cave is next";

    EXPECT_EQ(runningEvent(d[4]), "Side-Quest-21") << "the deep hall's way in plays the Huntsman's scene";
    ASSERT_TRUE(e2e::gameLoaded(d[5], "DungeonLetter")) << "the scene hands the hall back for its fight";
    EXPECT_EQ(runningEvent(d[5]), "");
    EXPECT_EQ(enemiesLeft(d[5]), 0) << "the scene's swarm is gone";
    EXPECT_EQ(enemiesLeft(d[6], "swarm") + enemiesLeft(d[6], "wolf"), 3) << "a step in, the hall's own pack";
    EXPECT_EQ(enemiesLeft(d[7]), 0) << "the pack is beaten";
    EXPECT_TRUE(questsOf(d[7])["completed"].contains("side-quest-21")) << "the clear ends the quest at once";
    EXPECT_EQ(runningEvent(d[8]), "Side-Quest-21-2") << "the clear plays the peddler's scene";
    EXPECT_FALSE(has(djinns(d[8]), "levant"));

    expectFreedOnTheWorldMap(d[9], "levant");
    claimTheReward("side-quest-21", {540, 250, {}, false});
}

// Side quest 20 from the slot the story kept at the circus's end: the young
// woman's plea in New Rabab, then the swarm nest's middle hall from its west way
// in: Masha's stand against the swarm, the hall's own pack fought, and with the
// last of it down Masha wakes and odgovor shows himself.
TEST_F(DjinnQuestRuns, SideQuestTwentyFreesOdgovorOnceTheSwarmsHallIsBeaten) {
    const long loaded = continueStorySlotInto("Circus-End", "new-rabab");
    takeFrom(960, 804, 3, 2);
    const long taken = frame;
    enter("DungeonBigSwarm", "Battle", "5", "6");
    const long scene = frame += 300;
    tapsFor(700, "240 290", 12);
    const long hall = frame += 200;
    keys("Right", 30);
    const long pack = frame += 30;
    fight(1500);
    const long beaten = frame;
    tapsFor(2600, "240 290", 12);
    const long freed = frame += 400;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.field.player,scene.field.enemies,"
                              "scene.EventManager.running,scene.QuestManager";
    const std::vector<long> at{loaded, taken, scene, hall, pack, beaten, freed};
    auto d = playFromTitle("1", freed + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[0], "new-rabab")) << "the slot is loaded in New Rabab";
    const Json* woman = npc(d[0], "side-quest-20-1");
    ASSERT_TRUE(woman);
    EXPECT_EQ((*woman)["questMark"], "quest-available");
    ASSERT_TRUE(questsOf(d[1])["active"].contains("side-quest-20")) << questsOf(d[1]).dump();

    EXPECT_EQ(runningEvent(d[2]), "Side-Quest-20-1") << "the west way in plays Masha's stand";
    ASSERT_TRUE(e2e::gameLoaded(d[3], "DungeonBigSwarm")) << "the scene hands the hall back for its fight";
    EXPECT_EQ(runningEvent(d[3]), "");
    EXPECT_EQ(enemiesLeft(d[3]), 0) << "the scene's swarm is gone";
    EXPECT_EQ(enemiesLeft(d[4], "swarm"), 3) << "a step in, the hall's own pack";
    EXPECT_TRUE(questsOf(d[4])["active"].contains("side-quest-20"));
    EXPECT_EQ(runningEvent(d[5]), "Side-Quest-20-3") << "the last of the pack down, Masha wakes";
    EXPECT_FALSE(has(djinns(d[5]), "odgovor"));

    expectFreedOnTheWorldMap(d[6], "odgovor");
    const Json& end = d[6];
    EXPECT_FALSE(questsOf(end)["active"].contains("side-quest-20"));
    EXPECT_TRUE(questsOf(end)["completed"].contains("side-quest-20")) << "finished with the scene, its reward on the quest page";

    // Masha's strikes show the sealed djinn's swing and ox, each for a moment: looked for through her scene.
    std::vector<long> during;
    for (long f = scene; f < hall; f += 10) during.push_back(f);
    std::set<std::string> seen;
    std::function<void(const Json&)> look = [&](const Json& n) {
        const std::string image = n.value("image", "");
        for (const char* fx : {"odgovor-swing", "odgovor-ox"})
            if (image.find(std::string("DisplayEffect/") + fx + "/") != std::string::npos && n.value("visible", false)) seen.insert(fx);
        if (n.contains("children"))
            for (const auto& c : n["children"]) look(c);
    };
    for (const auto& dump : playFromTitle("1", hall + 1, during, "display,scene.EventManager.running", false)) look(dump["display"]);
    EXPECT_EQ(seen, (std::set<std::string>{"odgovor-ox", "odgovor-swing"}));

    // The seal broken, the words say who has joined while the scene's HUD is away, and Masha
    // has the last word before the world map.
    std::vector<long> release;
    for (long f = beaten; f < freed; f += 30) release.push_back(f);
    bool joined = false, lastWord = false;
    std::string words; // the words shown, a word to a text where the text is laid out word by word
    std::function<void(const Json&, bool)> shown = [&](const Json& n, bool visible) {
        visible = visible && n.value("visible", true) && n.value("alpha", 1.0) > 0;
        if (visible && n.contains("text")) words += n.value("text", "") + " ";
        if (n.contains("children"))
            for (const auto& c : n["children"]) shown(c, visible);
    };
    for (const auto& dump : playFromTitle("1", freed + 1, release, "display,scene.HUD.Dialog", false)) {
        words.clear();
        shown(dump["display"], true);
        joined = joined || words.find("ODGOVOR joins your party!") != std::string::npos;
        lastWord = lastWord || dump["scene"]["HUD"]["Dialog"].value("text", "") == "...Mm. And this time I'll walk back with you.";
    }
    EXPECT_TRUE(joined) << "the djinn's joining shown";
    EXPECT_TRUE(lastWord) << "the quest's last words";
    claimTheReward("side-quest-20", {460, 250, {{"Seal-of-Geb", 1}}, false});
}

// Side quest 37: Hethie's bandages brought in Hadjara and handed over in her
// talk, then the death valley's deep hall: her scene with the mummies on the
// way in, and once the valley is cleared (set-up) her thanks, out to the world map.
TEST_F(DjinnQuestRuns, SideQuestThirtySevenHandsHethieHerBandagesAndMeetsHerInTheDeathValley) {
    // Her snake skins brought on the story's way while she still stood in Tariq, her furs in Zuhal's market
    // from the slot the story kept after the cardinal's fall (set-up as their rows play them), the hero taken on to Hadjara.
    continueStorySlotInto("Capture-And-Cardinal", "zuhal-market", {hethiesSnakeSkins(docs(), playTo())});
    if (HasFatalFailure()) return;
    offerToHandIn({in, frame, nullptr}, offerOf("side-quest-12"));
    at(frame, "event changeMap " + Json{{"target", "hadjara"}, {"type", "City"}, {"section", "1"}}.dump());
    const long loaded = frame += 250;
    EXPECT_EQ(Json::parse(e2e::slurp(docs() / "saveSlot1"))["EventManager"], keptStorySlot("Capture-And-Cardinal")["EventManager"])
        << "the story played on to the cardinal's fall as the playthrough kept it, the errands done";
    takeFrom(985, 2197, 3, 2);
    const long taken = frame;
    at(frame += 2, "event acquireItem " + Json{{"item", "Bandage"}, {"count", 30}}.dump());
    const long brought = frame += 10;
    at(frame += 2, "key J");
    const long talk = frame += 60;
    tapsFor(400, "240 290", 12);
    const long handed = frame += 150;
    enter("DungeonDeath", "Battle", "11", "10");
    const long scene = frame += 300;
    tapsFor(900, "240 290", 12);
    const long hall = frame += 200;
    clearedBySetUp("DungeonDeath");
    const long thanks = frame += 150;
    tapsFor(500, "240 290", 12);
    const long out = frame += 400;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.field.player,scene.field.enemies,"
                              "scene.EventManager.running,scene.QuestManager,scene.ItemManager";
    const std::vector<long> at{loaded, taken, brought, talk, handed, scene, hall, thanks, out};
    auto d = playFromTitle("1", out + 1, at, parts, false);
    ASSERT_TRUE(e2e::gameLoaded(d[0], "hadjara")) << "the slot is loaded in Hadjara";
    EXPECT_TRUE(questsOf(d[0])["finished"].contains("side-quest-12")) << "her furs brought, the errand offered again";
    EXPECT_TRUE(questsOf(d[0])["available"].contains("side-quest-12"));
    const Json* hethie = npc(d[0], "Hethie-3");
    ASSERT_TRUE(hethie);
    EXPECT_EQ((*hethie)["questMark"], "quest-available");
    ASSERT_TRUE(questsOf(d[1])["active"].contains("side-quest-37")) << questsOf(d[1]).dump();
    EXPECT_EQ(questsOf(d[2])["active"]["side-quest-37"]["currentTask"], "side-quest-37-2") << "the bandages are the first task";
    EXPECT_EQ(runningEvent(d[3]), "Side-Quest-37-0") << "a word with her now plays her talk";
    ASSERT_TRUE(e2e::gameLoaded(d[4], "hadjara")) << "the talk ends in the town it played in";
    EXPECT_EQ(runningEvent(d[4]), "");
    EXPECT_FALSE(npc(d[4], "Hethie-3")) << "she has gone to the valley";
    EXPECT_EQ(questsOf(d[4])["active"]["side-quest-37"]["currentTask"], "side-quest-37-3");
    EXPECT_EQ(held(d[4], "Bandage"), 0) << "she took the thirty";

    EXPECT_EQ(runningEvent(d[5]), "Side-Quest-37") << "the deep hall's way in plays her scene";
    ASSERT_TRUE(e2e::gameLoaded(d[6], "DungeonDeath")) << "the scene hands the hall back for its fight";
    EXPECT_EQ(runningEvent(d[6]), "");
    EXPECT_EQ(enemiesLeft(d[6]), 0) << "the scene's mummies are gone";
    EXPECT_TRUE(npc(d[6], "Hethie-4")) << "she stands by in the hall";
    EXPECT_EQ(runningEvent(d[7]), "Side-Quest-37-2") << "the clear plays her thanks";
    EXPECT_TRUE(questsOf(d[7])["completed"].contains("side-quest-37")) << "the clear ends the quest at once";

    const Json& end = d[8];
    ASSERT_TRUE(e2e::gameLoaded(end, "Dulshara")) << "her thanks end on the world map";
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
    EXPECT_EQ(runningEvent(end), "");
    EXPECT_TRUE(questsOf(end)["available"].contains("side-quest-37")) << "offered again, as it repeats";
    claimTheReward("side-quest-37", {620, 650, {}, true});
}

} // namespace
