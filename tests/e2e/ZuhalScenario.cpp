// Chapter 1's end in Zuhal, played from the slot the game saved on the world
// map at the journey's start, with taps and keys only: Enter on Zuhal's place,
// the first walk into town, the market and back into the square (Dunia's rest),
// the restaurant's meal, the eating contest won by taps, and the flashback.
// Each event is named in the log as it starts and ends, the quests move task by
// task with the next step on the task panel, the book opens the town and the
// champion, and the slot saved through the HUD loads back where the chain ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "MirageRun.h"
#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using Json = nlohmann::json;

class Zuhal : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        // Tariq's story behind the hero (the mayor's end opens the road to Zuhal), the
        // world map reached with the walker at Zuhal's place, and slot 1 saved there.
        journeySlot = saveChapterOneSlot("Mayor-End", {}, "zuhal", {"to-zuhal"});
    }
    std::string journeySlot; // each language's run starts from it again

    // The chain as a player plays it, from the world map to the flashback's end.
    void playTheChain() {
        continueSlot1();
        at(470, "tap 113 403"); // "Enter" on Zuhal's panel: the first walk plays at the gate
        hold(1480, {{"Right", 1610}});
        hold(1620, {{"Up", 1700}}); // to the market's door
        act(1705);
        hold(2030, {{"Down", 2045}});
        hold(2050, {{"Up", 2070}}); // back to the door into the square: Dunia's rest
        act(2075);
        hold(2700, {{"Left", 2748}});
        hold(2750, {{"Down", 2820}}); // to the restaurant's door
        act(2825);
        hold(3200, {{"Up", 3220}}); // to the tables: the meal and the champion
        for (long f = 5400; f < 8090; f += 12) at(f, "tap 480 320"); // the contest's round, eaten at a steady pace
    }
    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps,
                           const std::vector<std::string>& more = {}) {
        writeFile(file("in.txt"), in.str());
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=menu", "--set", "skipDialogs=true", "--set", "lang=" + lang,
                                      "--input", file("in.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        for (long f : dumps)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json",
                                                       "log,scene.isGameLoaded,scene.field.current,scene.field.section,"
                                                       "scene.field.type,scene.field.player,scene.EventManager,"
                                                       "scene.QuestManager,scene.DayTime,scene.HUD.RecentTask,"
                                                       "scene.HUD.PlaceHUD,scene.HUD.MiniGame,scene.field.worldMap.marker,scene.field.enemies,"
                                                       "scene.HUD.PauseMenu.pages.Book.record")});
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> out;
        for (long f : dumps) out.push_back(json("d" + std::to_string(f) + ".json"));
        return out;
    }

    static const Json& active(const Json& d) { return d["scene"]["QuestManager"]["active"]; }
    static const Json& contest(const Json& d) { return d["scene"]["HUD"]["MiniGame"]["EatingContest"]["screen"]; }
    static void expectAt(const Json& d, const std::string& map, double x, double y) {
        ASSERT_TRUE(e2e::gameLoaded(d, map));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], "1");
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), y);
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "noon");
    }
};

TEST_F(Zuhal, TheArrivalTheMealTheContestAndTheFlashbackPlayFromTheJourneysSlotInEachLanguage) {
    playTheChain();
    saveToSlot1(10200);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", journeySlot);
        const auto d = play(lang, 10400, {450, 1470, 2680, 5280, 8100, 10390});
        const Json &map = d[0], &gate = d[1], &square = d[2], &table = d[3], &won = d[4], &after = d[5];

        // The world map at Zuhal's place, the journey's quest on its panel.
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& panel = map["scene"]["HUD"]["PlaceHUD"]["panel"];
        EXPECT_EQ(panel["place"], "zuhal");
        EXPECT_EQ(panel["button"], "enter");
        EXPECT_EQ(active(map)["to-zuhal"]["currentTask"], "to-zuhal1");

        // The first walk: the square at noon, the town's page open, Dunia's rest next.
        expectAt(gate, "zuhal", 252, 688);
        EXPECT_EQ(eventLog(gate), (std::vector<std::string>{"Zuhal-Start start", "Zuhal-Start end"}));
        EXPECT_EQ(bookIds(gate, "bookListTown"), std::vector<std::string>{"zuhal"});
        EXPECT_EQ(active(gate)["to-zuhal"]["currentTask"], "to-zuhal2");

        // Back from the market, Dunia wants a meal: the journey's quest done, the champion's next.
        expectAt(square, "zuhal", 1539, 561);
        EXPECT_EQ(eventLog(square).back(), "Dunia-Tired end");
        EXPECT_FALSE(active(square).contains("to-zuhal"));
        EXPECT_EQ(active(square)["eat-minigame"]["currentTask"], "eat-minigame1");
        EXPECT_EQ(task(square)["taskName"], "eat-minigame1") << "the restaurant is the step the panel shows";

        // The meal hands over to the contest over the rebuilt restaurant.
        ASSERT_TRUE(e2e::gameLoaded(table, "restaurant"));
        EXPECT_EQ(eventLog(table).back(), "Restaurant-Champ end");
        EXPECT_EQ(active(table)["eat-minigame"]["currentTask"], "eat-minigame2");
        EXPECT_EQ(contest(table)["phase"], "countdown");
        EXPECT_DOUBLE_EQ(contest(table)["metabolism"].get<double>(), 1.2) << "the first contest drains faster";
        EXPECT_DOUBLE_EQ(table["scene"]["field"]["player"]["x"].get<double>(), 810);
        EXPECT_DOUBLE_EQ(table["scene"]["field"]["player"]["y"].get<double>(), 512);

        // Won by taps; the flashback follows and leaves the hero at the table, Hamid's search next.
        EXPECT_EQ(contest(won)["result"], "win");
        expectAt(after, "restaurant", 790, 502);
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"Zuhal-Start start", "Zuhal-Start end", "Dunia-Tired start",
                                                              "Dunia-Tired end", "Restaurant-Champ start",
                                                              "Restaurant-Champ end", "Restaurant-Flashback start",
                                                              "Restaurant-Flashback end"}));
        EXPECT_EQ(beatsOf(after, "Zuhal-Start"), upTo(6));
        EXPECT_EQ(beatsOf(after, "Dunia-Tired"), upTo(4));
        EXPECT_EQ(beatsOf(after, "Restaurant-Champ"), upTo(11));
        EXPECT_EQ(beatsOf(after, "Restaurant-Flashback"), upTo(8));
        EXPECT_FALSE(active(after).contains("eat-minigame"));
        EXPECT_EQ(active(after)["hamid-search"]["currentTask"], "hamid-search");
        EXPECT_EQ(task(after)["taskName"], "hamid-search");
        EXPECT_EQ(bookIds(after, "bookListChar"), std::vector<std::string>{"champion"});
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
    }

    // The slot saved at the chain's end loads back at the table with the same story.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "restaurant", 790, 502);
    std::vector<std::string> started;
    for (auto& e : d[0]["scene"]["EventManager"]["startedEvent"]) started.push_back(e);
    for (const char* e : {"Zuhal-Start", "Dunia-Tired", "Restaurant-Champ", "Restaurant-Flashback"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
    EXPECT_EQ(active(d[0])["hamid-search"]["currentTask"], "hamid-search");
    EXPECT_EQ(bookIds(d[0], "bookListChar"), std::vector<std::string>{"champion"});
}

} // namespace

namespace {

// Hamid's search and the inn's clue, played from the slot the arrival chain saved
// at the restaurant's table: out to the world map, over the new road to Hamid's cave,
// back to the oasis by the residential quarter, the inn, a save from the HUD; then,
// from that slot's Continue, out again and over the road east to the wolves' den,
// Farzin's voice, the door down to the pack's hollow, the pack fought, the couple's
// return and its cut-aways, and a save from the HUD back in the inn's quarter.
class ZuhalInn : public Zuhal {
protected:
    // A finger laid on a place's icon and drawn across the map.
    void drag(long frame, double x0, double y0, double x1, double y1) {
        at(frame, "touch-began " + std::to_string(x0) + " " + std::to_string(y0));
        at(frame + 2, "touch-moved " + std::to_string((x0 + x1) / 2) + " " + std::to_string((y0 + y1) / 2));
        at(frame + 4, "touch-moved " + std::to_string(x1) + " " + std::to_string(y1));
        at(frame + 6, "touch-ended " + std::to_string(x1) + " " + std::to_string(y1));
    }
    // The place panel's Enter once the marker has arrived.
    void enter(long frame) { at(frame, "tap 113 297"); }

    // The arrival chain played and saved at the table, as its own scenario does.
    void saveAtTheTable() {
        playTheChain();
        saveToSlot1(10200);
        putSlot("saveSlot1", journeySlot);
        play("1", 10400, {});
        auto rec = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(rec["Player"]["lastPosition"]["map"], "restaurant");
        tableSlot = e2e::slurp(docs() / "saveSlot1");
    }
    std::string tableSlot;

    // From the table: out of the restaurant and the town, two drags up the map to the
    // cave, the cave's first room to Hamid; back over the road to Zuhal, through the
    // residential quarter into the oasis, to the inn's door; saved from the HUD there.
    void playTheSearch() {
        continueSlot1();
        hold(460, {{"Down", 520}});                // to the restaurant's door
        hold(900, {{"Up", 975}});
        hold(980, {{"Left", 1300}});               // along the square to the road out
        drag(1650, 284, 128, 284, 310);            // from Zuhal's icon
        drag(1660, 64, 110, 64, 310);              // from the lair's
        drag(1670, 214, 10, 214, 160);             // from the cave's
        at(1690, "tap 214 160");                   // the cave: the journey north
        enter(2560);
        hold(2800, {{"Left", 2860}});              // into the first room: Hamid
        drag(3560, 284, 137, 284, 10);             // back on the map, from the cave's icon
        drag(3570, 534, 310, 534, 10);             // from the quake cave's
        at(3590, "tap 354 210");                   // Zuhal
        enter(4210);
        hold(4500, {{"Right", 4821}});
        hold(4830, {{"Up", 4930}});                // to the residential quarter's door
        hold(5210, {{"Up", 5240}});
        hold(5245, {{"Right", 5400}});             // to the oasis's
        hold(5800, {{"Up", 5824}});
        hold(5830, {{"Left", 5990}});              // to the inn's guarded door
        saveToSlot1(7000);
    }
    // From the oasis slot: back through the quarter to the square, out, two drags east
    // to the den, and its first room: Farzin's voice.
    void playTheDen() {
        continueSlot1();
        hold(460, {{"Down", 486}});
        hold(490, {{"Right", 590}});               // to the residential quarter's door
        hold(960, {{"Down", 990}});
        hold(995, {{"Left", 1135}});
        act(1150);                                 // the door into the square
        hold(1570, {{"Down", 1620}});
        hold(1625, {{"Left", 1980}});              // along the square to the road out
        drag(2270, 284, 128, 10, 300);             // from Zuhal's icon
        drag(2280, 190, 100, 10, 200);             // from the quake cave's
        at(2300, "tap 410 220");                   // the den: the journey east
        enter(3270);
        hold(3510, {{"Right", 3545}});             // into the first room: Farzin's voice
        hold(4400, {{"Left", 4433}});
        hold(4435, {{"Down", 4481}});
        act(4490);                                 // the door down to the far room: the pack
        for (long f = 6450; f < 6840; f += 8) act(f); // the pack fought where it wakes: the couple's return
        saveToSlot1(9450);                         // back in the inn's quarter at noon
    }
    static const Json& finished(const Json& d) { return d["scene"]["QuestManager"]["finished"]; }
    // The inn's quarter at noon after the den: Munnah's search done, Jameel's the step the panel shows.
    static void expectBackAtTheInn(const Json& d) {
        ASSERT_TRUE(e2e::gameLoaded(d, "zuhal-oasis"));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], "2");
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), 1010);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), 1602);
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_TRUE(finished(d).contains("owner-search"));
        EXPECT_EQ(active(d)["jameel-found"]["currentTask"], "jameel-found");
        EXPECT_EQ(task(d)["taskName"], "jameel-found");
    }
    static void expectOnTheMapAt(const Json& d, const std::string& place) {
        ASSERT_TRUE(e2e::gameLoaded(d, "Dulshara"));
        EXPECT_EQ(d["scene"]["field"]["worldMap"]["marker"]["lastPlace"], place);
    }
    // Arrived over the road: the place's panel is up and names the quest that leads there.
    static void expectArrivedAt(const Json& d, const std::string& place, const std::string& questTitle) {
        expectOnTheMapAt(d, place);
        const auto& panel = d["scene"]["HUD"]["PlaceHUD"]["panel"];
        EXPECT_EQ(panel["place"], place);
        EXPECT_EQ(panel["state"], "select");
        EXPECT_NE(std::find(panel["quests"].begin(), panel["quests"].end(), questTitle), panel["quests"].end())
            << "the panel names the quest that leads there: " << panel.dump();
    }
};

TEST_F(ZuhalInn, HamidsSearchTheInnTheDenAndTheReturnPlayByKeysFromTheSlotSavedAtTheTable) {
    saveAtTheTable();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        putSlot("saveSlot1", tableSlot);
        in.str("");
        playTheSearch();
        const auto s = play(lang, 7200, {450, 2550, 3550, 6990}, {"--seed", "1"});
        const Json &table = s[0], &cave = s[1], &after = s[2], &inn = s[3];

        // At the table, Hamid's search is the step the panel shows.
        expectAt(table, "restaurant", 790, 502);
        EXPECT_EQ(task(table)["taskName"], "hamid-search");
        // The road north ends at the cave, whose panel names the search.
        expectArrivedAt(cave, "DungeonHamid", task(table)["title"]);
        // Hamid found: the world map at the cave, the inn next.
        expectOnTheMapAt(after, "DungeonHamid");
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"Hamid-Search start", "Hamid-Search end"}));
        EXPECT_EQ(beatsOf(after, "Hamid-Search"), upTo(5));
        EXPECT_TRUE(finished(after).contains("hamid-search"));
        EXPECT_EQ(active(after)["inn-search"]["currentTask"], "inn-search1");
        EXPECT_EQ(task(after)["taskName"], "inn-search1");
        // The inn's clue leaves the hero at its door at noon, the den next.
        expectAt(inn, "zuhal-oasis", 1530, 632);
        EXPECT_EQ(eventLog(inn).back(), "Inn-Clue end");
        EXPECT_EQ(beatsOf(inn, "Inn-Clue"), upTo(11));
        EXPECT_EQ(active(inn)["inn-search"]["currentTask"], "inn-search2");
        EXPECT_EQ(task(inn)["taskName"], "inn-search2");
        EXPECT_TRUE(e2e::errorLines(inn).empty()) << inn["log"].dump(1);
        EXPECT_EQ(brokenTexts(inn), std::vector<std::string>{});

        // The slot saved at the inn's door loads there with the same story; the den follows.
        in.str("");
        playTheDen();
        const auto d = play(lang, 9600, {450, 3260, 4390, 6400, 9440}, {"--seed", "1"});
        const Json &loaded = d[0], &den = d[1], &farzin = d[2], &pack = d[3], &back = d[4];
        expectAt(loaded, "zuhal-oasis", 1530, 632);
        std::vector<std::string> started;
        for (auto& e : loaded["scene"]["EventManager"]["startedEvent"]) started.push_back(e);
        for (const char* e : {"Restaurant-Flashback", "Hamid-Search", "Inn-Clue"})
            EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
        EXPECT_TRUE(finished(loaded).contains("hamid-search"));
        EXPECT_EQ(task(loaded)["taskName"], "inn-search2");
        expectArrivedAt(den, "DungeonWolf", task(loaded)["title"]);
        // Farzin's voice in the den's first room hands over to its fourth, the search for Munnah next.
        ASSERT_TRUE(e2e::gameLoaded(farzin, "DungeonWolf"));
        EXPECT_EQ(farzin["scene"]["field"]["section"], "4");
        EXPECT_EQ(farzin["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(farzin["scene"]["field"]["player"]["x"].get<double>(), 4666);
        EXPECT_DOUBLE_EQ(farzin["scene"]["field"]["player"]["y"].get<double>(), 2160);
        EXPECT_EQ(eventLog(farzin), (std::vector<std::string>{"Inn-Found start", "Inn-Found end"}));
        EXPECT_EQ(beatsOf(farzin, "Inn-Found"), upTo(5));
        EXPECT_TRUE(finished(farzin).contains("inn-search"));
        EXPECT_EQ(active(farzin)["owner-search"]["currentTask"], "owner-search");
        EXPECT_EQ(task(farzin)["taskName"], "owner-search");

        // Through the door the pack's hollow: Munnah's fall wakes the five wolves, and the
        // hollow is handed over at noon with its own pack of the hero's level on him.
        ASSERT_TRUE(e2e::gameLoaded(pack, "DungeonWolf"));
        EXPECT_EQ(pack["scene"]["field"]["type"], "Battle");
        EXPECT_EQ(pack["scene"]["field"]["section"], "7");
        EXPECT_EQ(pack["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(pack["scene"]["field"]["player"]["x"].get<double>(), 4444);
        EXPECT_DOUBLE_EQ(pack["scene"]["field"]["player"]["y"].get<double>(), 3850);
        EXPECT_EQ(pack["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(eventLog(pack).back(), "Inn-Fight end");
        EXPECT_EQ(beatsOf(pack, "Inn-Fight"), upTo(10));
        int wolves = 0;
        for (auto& e : pack["scene"]["field"]["enemies"])
            if (e["kind"] == "wolf" && e["section"] == "7") ++wolves;
        EXPECT_EQ(wolves, 5);
        EXPECT_EQ(task(pack)["taskName"], "owner-search");

        // The pack beaten, the couple's return, the caves and the night by the water; the
        // hero wakes in the inn's quarter at noon with the highland next.
        expectBackAtTheInn(back);
        EXPECT_EQ(eventLog(back).back(), "Inn-Back end");
        EXPECT_EQ(beatsOf(back, "Inn-Back"), upTo(10));
        EXPECT_TRUE(e2e::errorLines(back).empty()) << back["log"].dump(1);
        EXPECT_EQ(brokenTexts(back), std::vector<std::string>{});

        // The slot saved there loads back with the same story.
        in.str("");
        continueSlot1();
        const auto l = play(lang, 460, {450});
        expectBackAtTheInn(l[0]);
        std::vector<std::string> story;
        for (auto& e : l[0]["scene"]["EventManager"]["startedEvent"]) story.push_back(e);
        for (const char* e : {"Inn-Found", "Inn-Fight", "Inn-Back"})
            EXPECT_NE(std::find(story.begin(), story.end(), e), story.end()) << e;
    }
}

} // namespace

namespace {

// The highland, played from the slot the inn's chain saved back in the inn's quarter:
// through the oasis and the residential quarter into the square and out, two drags up
// the world map to the highland and "Enter"; its rooms walked and their packs fought by
// keys, the rockslide that parts the hero from the trail, the djinn's roar in the last
// hollow, arxa fought down, and on the world map Jameel's trail done with the way home
// to Tariq next and arxa in the roster; a save from the HUD there and its Continue.
class ZuhalHighland : public ZuhalInn {
protected:
    // The inn's chain played and saved as its own scenario does it.
    void saveBackAtTheInn() {
        saveAtTheTable();
        putSlot("saveSlot1", tableSlot);
        in.str("");
        playTheSearch();
        play("1", 7200, {}, {"--seed", "1"});
        in.str("");
        playTheDen();
        play("1", 9600, {}, {"--seed", "1"});
        auto rec = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(rec["Player"]["lastPosition"]["map"], "zuhal-oasis");
        innSlot = e2e::slurp(docs() / "saveSlot1");
    }
    std::string innSlot;

    // The walk is laid out leg by leg from frame `t` on.
    long t = 0;
    void go(const char* key, long frames) {
        hold(t, {{key, t + frames}});
        t += frames + 2;
    }
    void rest(long frames) { t += frames; }
    // A door's fade and the room's hand-over before the stick answers again.
    void throughTheDoor() { rest(420); }
    // The attack every `gap` frames; in a long fight a potion of the first quick slot every 400.
    void fight(long frames, long gap = 8, bool potions = false) {
        for (long f = t; f < t + frames; f += gap) act(f);
        if (potions)
            for (long f = t + 400; f < t + frames; f += 400) at(f + 3, "key 1");
        t += frames;
    }

    struct Marks {
        long split, djinn, map, saved;
    };
    // The first frame, of the walk laid out so far and up to `within` frames on, at which the hero
    // stands in `section` (read from a run of it): a door that waits for a fight's end.
    long cameInto(const std::string& section, const std::string& lang, long within) {
        std::vector<long> at;
        for (long f = t; f <= t + within; f += 10) at.push_back(f);
        const auto d = play(lang, at.back() + 1, at, {"--seed", "1"});
        for (size_t i = 0; i < d.size(); ++i)
            if (d[i]["scene"]["field"]["section"] == section) return at[i];
        ADD_FAILURE() << "not in section " << section << " by frame " << at.back();
        return at.back();
    }
    Marks playTheHighland(const std::string& lang) {
        continueSlot1();
        hold(460, {{"Right", 538}});
        hold(540, {{"Down", 585}});                // the door up to the oasis
        hold(1000, {{"Down", 1048}});
        hold(1050, {{"Right", 1180}});             // to the residential quarter's
        hold(1550, {{"Down", 1580}});
        hold(1585, {{"Left", 1725}});
        act(1740);                                 // the door into the square
        hold(2160, {{"Down", 2210}});
        hold(2215, {{"Left", 2570}});              // along the square to the road out
        drag(3000, 380, 10, 380, 310);             // two drags on the open map, north
        drag(3010, 380, 10, 380, 200);
        at(3030, "tap 444 178");                   // the highland
        enter(3750);
        t = 3950;
        go("Right", 220);                          // the first room
        throughTheDoor();
        go("Right", 100);
        fight(600);                                // the second room's wolves
        go("Right", 200);
        throughTheDoor();
        go("Right", 250);                          // the third room
        throughTheDoor();
        fight(500);                                // the fourth room's snakes
        go("Right", 120);
        go("Down", 45);
        throughTheDoor();
        go("Down", 35);
        go("Left", 125);                           // the fifth room
        throughTheDoor();
        go("Down", 30);                            // into the sixth: the rockslide
        rest(1550);
        Marks m{t, 0, 0, 0};
        go("Left", 3);
        go("Down", 40);
        throughTheDoor();
        fight(500);                                // the eighth room's pack
        go("Down", 45);
        go("Left", 125);
        throughTheDoor();
        go("Left", 255);                           // the ninth room
        throughTheDoor();
        fight(500);                                // the tenth room's snake, then its wolf
        rest(10);
        go("Left", 105);
        fight(400);
        go("Down", 50);                            // onto its door
        throughTheDoor();
        go("Down", 95);                            // the eleventh room, off its door at once
        rest(520);
        fight(500);                                // the twelfth room's wolves
        go("Down", 80);
        go("Right", 130);
        fight(450);                                // at its door, the wolf that follows him there
        t = cameInto("13", lang, 900) + 150;       // the door opens with the pack gone: the hollow, the HUD back
        go("Right", 25);                           // into the hollow: the djinn's roar
        rest(600);
        m.djinn = t;
        fight(3600, 12, true);                     // arxa and the wolves it calls
        rest(3000);
        m.map = t;
        // The HUD's save button stands lower on the world map; slot 1's card, "Save", OK.
        at(t + 50, "tap 504 138");
        at(t + 80, "tap 383 141");
        at(t + 100, "tap 329 182");
        at(t + 150, "tap 284 182");
        at(t + 180, "tap 18 17");
        m.saved = t + 320;
        return m;
    }
    // On the world map at the highland: Jameel's trail done, the way home next, arxa in the roster.
    static void expectTheTrailDone(const Json& d) {
        expectOnTheMapAt(d, "DungeonArxa");
        EXPECT_TRUE(finished(d).contains("jameel-found"));
        EXPECT_EQ(active(d)["back-to-tariq"]["currentTask"], "back-to-tariq");
        EXPECT_EQ(task(d)["taskName"], "back-to-tariq");
        const auto& djinns = d["scene"]["field"]["player"]["djinn"]["djinns"];
        EXPECT_NE(std::find(djinns.begin(), djinns.end(), "arxa"), djinns.end()) << djinns.dump();
    }
};

TEST_F(ZuhalHighland, TheHighlandsRoomsTheRockslideTheDjinnAndJameelsLeavingPlayByKeysFromTheInnsSlot) {
    saveBackAtTheInn();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        putSlot("saveSlot1", innSlot);
        in.str("");
        t = 0;
        const Marks m = playTheHighland(lang);
        const auto d = play(lang, m.saved + 10, {450, 3740, m.split, m.djinn, m.map}, {"--seed", "1"});
        const Json &inn = d[0], &arrived = d[1], &split = d[2], &hollow = d[3], &map = d[4];

        // Back in the inn's quarter, Jameel's trail is the step the panel shows.
        expectBackAtTheInn(inn);
        // The road north ends at the highland, whose panel names the trail.
        expectArrivedAt(arrived, "DungeonArxa", task(inn)["title"]);

        // The rockslide leaves the hero beside Dunia in the room below, the trail on.
        ASSERT_TRUE(e2e::gameLoaded(split, "DungeonArxa"));
        EXPECT_EQ(split["scene"]["field"]["section"], "7");
        EXPECT_EQ(split["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(split["scene"]["field"]["player"]["x"].get<double>(), 4650);
        EXPECT_DOUBLE_EQ(split["scene"]["field"]["player"]["y"].get<double>(), 1870);
        EXPECT_EQ(eventLog(split), (std::vector<std::string>{"Highland-Split start", "Highland-Split end"}));
        EXPECT_EQ(beatsOf(split, "Highland-Split"), upTo(6));

        // In the hollow the roar has felled Jameel's wolves and left the djinn to be fought.
        ASSERT_TRUE(e2e::gameLoaded(hollow, "DungeonArxa"));
        EXPECT_EQ(hollow["scene"]["field"]["section"], "13");
        EXPECT_EQ(hollow["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(hollow).back(), "Highland-Djinn end");
        EXPECT_EQ(beatsOf(hollow, "Highland-Djinn"), upTo(3));
        int djinn = 0;
        for (auto& e : hollow["scene"]["field"]["enemies"]) djinn += e["kind"] == "arxa" && e["section"] == "13";
        EXPECT_EQ(djinn, 1);

        // Arxa beaten and bound, Jameel gone with Goltas and Dunia after him: the world map.
        expectTheTrailDone(map);
        EXPECT_EQ(eventLog(map), (std::vector<std::string>{"Highland-Split start", "Highland-Split end",
                                                            "Highland-Djinn start", "Highland-Djinn end",
                                                            "Highland-Fight start", "Highland-Fight end"}));
        EXPECT_EQ(beatsOf(map, "Highland-Fight"), upTo(12));
        EXPECT_TRUE(e2e::errorLines(map).empty()) << map["log"].dump(1);
        EXPECT_EQ(brokenTexts(map), std::vector<std::string>{});

        // The slot saved there loads back on the world map with the same story.
        in.str("");
        continueSlot1();
        const auto l = play(lang, 460, {450});
        expectTheTrailDone(l[0]);
        std::vector<std::string> story;
        for (auto& e : l[0]["scene"]["EventManager"]["startedEvent"]) story.push_back(e);
        for (const char* e : {"Inn-Back", "Highland-Split", "Highland-Djinn", "Highland-Fight"})
            EXPECT_NE(std::find(story.begin(), story.end(), e), story.end()) << e;
    }
}

} // namespace

namespace {

// The theft of Ziv, played from the slot the game saved on the world map by the hunter's
// caves after the queen of the flies: over the map to Tariq and in, where Sanaz's talk
// ends with Ziv gone and the hero left in Zuhal's restaurant with no djinn; through its
// rooms and the cupboard's door into the hideout, its hall and far end, where Behran's
// men take Ziv back; a save there with the djinn stolen, and from its Continue down to
// the storeroom, where Behran gives Ziv back for good and the lion's cave opens.

class ZuhalTheft : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        // Chapter 1 up to the queen's end, the world map reached by the hunter's caves, slot 1 saved there.
        queenSlot = saveChapterOneSlot("QueenFlies-End", e2e::zuhalScenesToTheQueen(), "DungeonFlies", {});
    }

    std::string queenSlot;

    struct Marks {
        long restaurant, infiltrated, found, saved;
    };
    // From the queen's slot: Tariq, the theft, the restaurant's rooms, the hideout to Behran's men; saved there.
    Marks playTheTheft() {
        continueSlot1();
        for (long f : {600L, 620L, 640L}) drag(f, 200, 160, 400, 160); // the map drawn east until Tariq shows
        drag(660, 200, 160, 300, 160);
        at(690, "tap 314 177");                                        // Tariq: the road from the caves
        at(1800, "tap 113 297");                                       // "Enter"
        frame = 1900;
        go("Up", 30);                                                  // a step in from the gate: Sanaz
        rest(2370);
        Marks m{frame, 0, 0, 0};
        go("Up", 35);
        go("Right", 125);                                              // to the dining hall's east door
        rest(380);
        go("Right", 68);
        go("Down", 60);                                                // the kitchen's door down
        rest(380);
        go("Down", 40);
        go("Right", 70);                                               // the storeroom's
        rest(380);
        go("Up", 6);
        go("Right", 19);
        keys("J", 60);                                                 // the cupboard pushed aside: the hideout
        rest(402);
        go("Up", 20);
        go("Right", 140);                                              // to the hall's door
        rest(450);
        go("Right", 20);                                               // into the hall: the hero's first steps
        rest(700);
        m.infiltrated = frame;
        go("Right", 60);
        go("Down", 16);                                                // to its far end: Ziv, and Behran's men
        rest(2400);
        m.found = frame;
        saveToSlot1(frame + 50);
        m.saved = frame + 320;
        return m;
    }
    struct EndMarks {
        long storeroom, end, saved;
    };
    // From the far end's slot: down the hideout's rooms to the storeroom, Behran and the informant; saved.
    EndMarks playTheStoreroom() {
        continueSlot1();
        frame = 460;
        go("Left", 140);
        go("Down", 115);                                               // the hall's door down
        rest(380);
        go("Down", 58);
        go("Right", 30);                                               // the passage's
        rest(380);
        go("Right", 98);
        go("Down", 58);                                                // the stair to the storeroom
        rest(380);
        EndMarks m{frame, 0, 0};
        go("Up", 12);                                                  // in: Behran waits
        rest(1500);
        m.end = frame;
        saveToSlot1(frame + 50);
        m.saved = frame + 320;
        return m;
    }

    static constexpr const char* kParts =
        "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,scene.field.player,"
        "scene.field.avatars,scene.EventManager,scene.QuestManager,scene.DayTime,scene.HUD.RecentTask,"
        "scene.HUD.PauseMenu.pages.Book.record";
    static std::vector<std::string> slots(const Json& d) {
        std::vector<std::string> out;
        for (auto& s : d["scene"]["field"]["player"]["djinn"]["slots"]) out.push_back(s["djinn"]);
        return out;
    }
    static void expectIn(const Json& d, const std::string& map, const std::string& section, double x, double y) {
        ASSERT_TRUE(e2e::gameLoaded(d, map));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], section);
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), y);
    }
    // Behran's men have Ziv: no djinn in a slot, the stolen list holding him, no avatar beside the hero.
    static void expectStolen(const Json& d, bool avatarReported = true) {
        EXPECT_EQ(slots(d), std::vector<std::string>(6, ""));
        EXPECT_EQ(d["scene"]["field"]["player"]["djinn"]["stolenDjinns"][0], "ziv");
        if (avatarReported) {
            EXPECT_TRUE(d["scene"]["field"]["avatars"].empty()) << d["scene"]["field"]["avatars"].dump();
        }
    }
    static const Json& quests(const Json& d, const char* list) { return d["scene"]["QuestManager"][list]; }
};

TEST_F(ZuhalTheft, ZivIsStolenInTariqAndWonBackInTheHideoutByKeysFromTheQueensSlotInEachLanguage) {
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", queenSlot);
        in.str("");
        const Marks m = playTheTheft();
        const auto d = playFromTitle(lang, m.saved + 10, {450, m.restaurant, m.infiltrated, m.found}, kParts);
        const Json &map = d[0], &restaurant = d[1], &hall = d[2], &found = d[3];
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        EXPECT_EQ(slots(map)[0], "ziv");

        // Sanaz's talk ends with Ziv gone: the restaurant at noon, no djinn, the hideout the step the panel shows.
        expectIn(restaurant, "restaurant", "1", 815, 573.5);
        EXPECT_EQ(restaurant["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(eventLog(restaurant), (std::vector<std::string>{"Ziv-Stolen start", "Ziv-Stolen end"}));
        EXPECT_EQ(e2e::beatsOf(restaurant, "Ziv-Stolen"), e2e::upTo(12));
        expectStolen(restaurant);
        EXPECT_EQ(quests(restaurant, "active")["ziv-search"]["currentTask"], "ziv-search1");
        EXPECT_EQ(task(restaurant)["taskName"], "ziv-search1");
        const auto chars = bookIds(restaurant, "bookListChar");
        EXPECT_NE(std::find(chars.begin(), chars.end(), "expert-hunter"), chars.end()) << "the huntsman's page";

        // Behind the cupboard the hideout's hall, and at its far end Behran's men keep Ziv.
        expectIn(hall, "hideout", "2", 1900, 250);
        EXPECT_EQ(eventLog(hall).back(), "Ziv-Infiltrate end");
        expectIn(found, "hideout", "2", 2100, 330);
        EXPECT_EQ(eventLog(found), (std::vector<std::string>{"Ziv-Stolen start", "Ziv-Stolen end", "Ziv-Infiltrate start",
                                                             "Ziv-Infiltrate end", "Ziv-Found start", "Ziv-Found end"}));
        EXPECT_EQ(e2e::beatsOf(found, "Ziv-Found"), e2e::upTo(10));
        expectStolen(found);
        EXPECT_EQ(task(found)["taskName"], "ziv-search2") << "the storeroom is the next step";
        EXPECT_TRUE(e2e::errorLines(found).empty()) << found["log"].dump(1);
        EXPECT_EQ(e2e::brokenTexts(found), std::vector<std::string>{});

        // The slot saved there loads with the djinn still stolen; the storeroom gives them back.
        in.str("");
        frame = 0;
        const EndMarks e = playTheStoreroom();
        const auto s = playFromTitle(lang, e.saved + 10, {450, e.storeroom, e.end}, kParts);
        const Json &loaded = s[0], &storeroom = s[1], &end = s[2];
        expectIn(loaded, "hideout", "2", 2100, 330);
        expectStolen(loaded, false);
        ASSERT_TRUE(e2e::gameLoaded(storeroom, "hideout"));
        EXPECT_EQ(storeroom["scene"]["field"]["section"], "8");
        expectIn(end, "hideout", "2", 1870, 230);
        EXPECT_EQ(eventLog(end), (std::vector<std::string>{"Ziv-End start", "Ziv-End end"}));
        EXPECT_EQ(e2e::beatsOf(end, "Ziv-End"), e2e::upTo(10));
        EXPECT_EQ(slots(end)[0], "ziv") << "Ziv is back in his slot";
        ASSERT_EQ(end["scene"]["field"]["avatars"].size(), 1u) << "and beside the hero again";
        EXPECT_TRUE(end["scene"]["field"]["avatars"][0]["onField"].get<bool>());
        EXPECT_TRUE(quests(end, "finished").contains("ziv-search"));
        EXPECT_EQ(quests(end, "active")["aslan-get"]["currentTask"], "aslan-get");
        EXPECT_EQ(task(end)["taskName"], "aslan-get") << "the lion's cave is the next step";
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(e2e::brokenTexts(end), std::vector<std::string>{});

        // Saved there: the lion's cave open on the map, and the slot loads back with Ziv in his slot.
        auto rec = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        const auto& opened = rec["PlaceManager"]["openedPlaces"];
        EXPECT_TRUE(opened.dump().find("DungeonAslan") != std::string::npos) << opened.dump();
        in.str("");
        continueSlot1();
        const auto l = playFromTitle(lang, 460, {450}, kParts);
        expectIn(l[0], "hideout", "2", 1870, 230);
        EXPECT_EQ(slots(l[0])[0], "ziv");
        std::vector<std::string> story;
        for (auto& ev : l[0]["scene"]["EventManager"]["startedEvent"]) story.push_back(ev);
        for (const char* ev : {"Ziv-Stolen", "Ziv-Infiltrate", "Ziv-Found", "Ziv-End"})
            EXPECT_NE(std::find(story.begin(), story.end(), ev), story.end()) << ev;
    }
}

} // namespace
