// The black market in Tariq, played from slots the game saved: Jameel in the
// market starts the quest and the djinn's spring opens on the world map, where
// the hero travels and enters; on the spring's last room the djinn Ayn is met,
// fought at the great arrows it plants and taken in, and the hero is back on the
// world map with Ayn among his djinn and the scripture to win next; the first
// auction night, Goltas's book and the eggs' clue follow in the black market
// and the market. Each event is named in the log as it starts and ends, the
// quests move task by task and the next step is always on the task panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// The story up to the quake cave, as the chapters before this one leave it.
const char* const kBeforeTheMarket[] = {
    "Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion", "Tutorial-Potion-End",
    "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest",
    "Get-Tongue", "Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End", "Armadillo-Meeting", "Armadillo-Meeting-End",
    "Armadillo-Meeting-End-2", "Armadillo-Finish", "Meet-In-House", "Ghost-Start", "Ghost-Start-2", "Ghost-End",
    "Masha-Kick", "Brother-Scarf", "Scarf-Back", "Dunia-Request", "Coop-End", "EvilShaman-Clue", "EvilShaman-Meeting",
    "Azalea-Invite", "Azalea-Meet", "Azalea-Quest", "Azalea-Fight", "Azalea-End", "Misha-Clue", "Quake-Clue",
    "Quake-Meet-End"};
const char* const kQuestsBefore[] = {"1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo",
                                     "coop-jameel", "to-room-2", "abnormality", "ghost-at-tariq", "find-brother",
                                     "dunia-request", "evil-shaman", "to-encampment", "azalea-owner", "second-djinn",
                                     "quake-cave"};

class TariqBlackMarket : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }

    // The game saves slot 1 in the market (at noon unless told) with the story up to the quake
    // (and the events `more` and quests `done` after it) behind it, the places
    // of those chapters opened and the hero grown as far as they take him; the
    // main quest `next` is then under way.
    void saveInTheMarket(const std::vector<std::string>& more = {}, const std::vector<std::string>& done = {},
                         const std::string& next = "black-market", const std::string& period = "noon",
                         const std::string& where = "tariq-market") {
        OJson started = OJson::object();
        for (const char* e : kBeforeTheMarket) started[e] = true;
        for (const auto& e : more) started[e] = true;
        OJson finished = OJson::array();
        for (const char* q : kQuestsBefore) finished.push_back(q);
        for (const auto& q : done) finished.push_back(q);
        OJson places = OJson::object();
        for (const char* p : {"tariq", "DungeonToad", "DungeonDillo", "DungeonSnake", "DungeonEvilShaman", "DungeonQuake"})
            places[p] = true;
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=" + where, "--set", "sceneType=City", "--set", "period=" + period,
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(),
                      "--set", "questFinished=" + OJson{{"default", finished}}.dump(),
                      "--set", "openedPlaces=" + OJson{{"default", places}}.dump(),
                      "--set", R"(baseStats={"level": 20, "str": 40, "dex": 20, "int": 20, "vit": 40})",
                      "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rec = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(rec["QuestManager"]["active"].contains(next)) << rec["QuestManager"]["active"].dump();
    }

    void attacks(long from, long until, long gap) {
        for (long f = from; f <= until; f += gap) act(f);
    }
    // Ayn is hurt only through the great arrow it plants: from `from` the hero strikes where he
    // stands, and walks up beside an arrow planted out of his reach, read every `look` frames
    // from a run up to there; once Ayn has fallen he strikes on in place up to `until`.
    void fightAyn(long from, long until) {
        constexpr long look = 400, gap = 12;
        constexpr double reach = 40, stride = 4.5; // a blow's reach beside him; his walk a frame
        long f = from;
        for (; f < until; f += look) {
            const Json d = play("1", f + 1, {f}).at(f);
            const Json* arrow = nullptr;
            bool aynStands = false;
            for (const auto& e : d["scene"]["field"]["enemies"]) {
                if (e["hp"].get<double>() <= 0) continue;
                if (e["kind"] == "ayn") aynStands = true;
                if (e["kind"] == "ayn-arrow") arrow = &e;
            }
            if (!aynStands) break;
            long next = f + 1;
            if (arrow) {
                const Json& hero = d["scene"]["field"]["player"];
                const double dx = (*arrow)["x"].get<double>() - hero["x"].get<double>();
                const double dy = (*arrow)["y"].get<double>() - hero["y"].get<double>();
                // Level with it first, then across to a blow's reach, so that he faces it.
                auto walk = [&](const char* key, double by) {
                    const long n = std::lround(by / stride);
                    if (n <= 0) return;
                    at(next, std::string("key-down ") + key);
                    at(next += n, std::string("key-up ") + key);
                    next += 2;
                };
                if (std::abs(dx) > reach || std::abs(dy) > reach) {
                    walk(dy > 0 ? "Down" : "Up", std::abs(dy));
                    walk(dx > 0 ? "Right" : "Left", std::abs(dx) - reach / 2);
                }
            }
            attacks(next, std::min(f + look - 1, until), gap);
        }
        attacks(f, until, gap);
    }
    // The attack button every 12 frames for `frames`, then a breath before the next step.
    void fight(long frames) {
        attacks(frame, frame + frames - 12, 12);
        frame += frames + 30;
    }
    // Jameel's talk, out of town by the south gate, the world map dragged east
    // to the spring, the spring tapped and "Enter" once the hero is there.
    void toTheSpring() {
        hold(300, {{"Right", 425}});
        hold(430, {{"Down", 452}}); // beside Jameel
        act(460);
        hold(2000, {{"Down", 2046}, {"Right", 2052}, {"Down", 2100}});
        hold(2360, {{"Down", 2555}, {"Right", 2627}, {"Down", 2640}});
        dragMapLeft(3100, 100);
        dragMapLeft(3130, 146);
        at(3170, "tap 400 228");
        at(4250, "tap 114 297");
    }
    // The spring's first four rooms from frame 4600: the tilted door of the
    // first, then each room's wave met (its archer first where it keeps its
    // distance) and its door reached along the walls.
    void throughTheSpringsRooms() {
        frame = 4600;
        keys("Right", 44);
        keys("Up", 6);
        throughTheDoor();
        keys("Right", 60);
        fight(600);
        keys("Right", 250);
        throughTheDoor();
        keys("Right", 72);
        keys("Up", 14);
        fight(700);
        keys("Left", 150);
        keys("Right", 116);
        keys("Down", 150);
        throughTheDoor();
        keys("Left", 44);
        keys("Down", 66);
        fight(800);
        keys("Right", 44);
        keys("Down", 150);
        throughTheDoor();
    }
    // From the find's slot: the market's new door and a step into the black
    // market, where the first night plays; through its hall to Ankaa and the
    // scripture won at his auction; out to Goltas, back to the black market's
    // door and a step in, where the eggs' clue plays. The frames where the
    // auction is won, the hero stands beside Goltas, Goltas's scene is over and
    // the clue's is.
    struct Clue {
        long won, beside, binder, clue;
    };
    Clue toTheEggsClue() {
        saveInTheMarket({"BM-Quest", "BM-Fight", "BM-Found"}, {"black-market"}, "scripture-get");
        continueSlot1();
        hold(300, {{"Right", 500}, {"Down", 523}}); // to the new door
        act(527);
        hold(900, {{"Down", 915}}); // a step into the black market
        frame = 2995;
        keys("Down", 20); // below the regular, to the hall's door
        keys("Right", 130);
        throughTheDoor();
        frame += 60;
        keys("Down", 48); // to Ankaa
        keys("Right", 8);
        bidForTheScripture(frame + 5);
        frame = 4600;
        keys("Left", 7); // out by the black market's door, up to Goltas
        keys("Up", 70);
        throughTheDoor();
        frame += 60;
        keys("Up", 32);
        keys("Right", 14);
        const long goltas = frame + 5;
        act(goltas);
        frame = goltas + 600;
        keys("Down", 33); // back to the black market's door
        keys("Left", 6);
        const long door = frame + 3;
        act(door);
        frame = door + 458;
        keys("Down", 15);
        return {4590, goltas - 10, goltas + 590, door + 3853};
    }
    // Ankaa's talk, his lines shown whole, "Let me in", and the highest step of
    // each bidding turn until the scripture is the hero's.
    void bidForTheScripture(long from) {
        act(from);
        for (long f = from + 20; f <= from + 150; f += 10) at(f, "tap 240 290");
        at(from + 210, "tap 306 96");
        for (long f = from + 420; f <= from + 960; f += 10) at(f, "tap 378 115.5");
    }
    // A breath on a door, the button held until its bar is full, and the change of room or map.
    void throughTheDoor() {
        frame += 5;
        keys("J", 60);
        frame += 200;
    }
    // From the clue: the sleep spot, the quarter, the square and the market to
    // the dark corner, then along the stalls to the black market's building;
    // the frames where the clue's, the room's, the watch's and the watchman's
    // scenes are over.
    struct Nights {
        long clue, room, watch, auction;
    };
    Nights throughTheEggsNights() {
        const long clue = toTheEggsClue().clue;
        frame = clue;
        keys("Up", 10); // onto the sleep spot
        takeTheSecondAnswer();
        frame = clue + 455;
        keys("Right", 9); // down to the house's door, out into the quarter
        keys("Down", 40);
        throughTheDoor();
        keys("Right", 122); // across the quarter to the square
        keys("Down", 80);
        throughTheDoor();
        frame += 60;
        keys("Right", 68); // up the square to the market
        keys("Up", 84);
        throughTheDoor();
        frame += 60;
        keys("Right", 35); // into the dark corner
        keys("Up", 25);
        takeTheSecondAnswer();
        frame = clue + 3005;
        keys("Right", 188); // along the stalls to the black market's building
        return {clue, clue + 445, clue + 2995, clue + 4495};
    }
    // A drag of the world map from x 500 to `toX`, at mid height.
    void dragMapLeft(long from, int toX) {
        at(from, "touch-began 500 160");
        int x = 500, f = 3;
        for (; x - 100 > toX; f += 3) at(from + f, "touch-moved " + std::to_string(x -= 100) + " 160");
        at(from + f, "touch-moved " + std::to_string(toX) + " 160");
        at(from + f + 3, "touch-ended " + std::to_string(toX) + " 160");
    }

    std::map<long, Json> play(const std::string& lang, long frames, const std::vector<long>& dumps,
                              const std::string& more = "") {
        return playDumping(in.str(), dumps,
                           {"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false", "--set",
                            "gameMode=menu", "--set", "skipDialogs=true", "--set", "lang=" + lang},
                           "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,"
                           "scene.field.enemies,scene.field.worldMap,scene.EventManager,scene.QuestManager,"
                           "scene.HUD.RecentTask" + more);
    }

    static bool has(const Json& list, const std::string& name) {
        return std::find(list.begin(), list.end(), Json(name)) != list.end();
    }
    static Json eventLog(const std::vector<std::string>& events) {
        Json log = Json::array();
        for (const auto& e : events)
            for (const char* phase : {"start", "end"}) log.push_back({{"event", e}, {"phase", phase}});
        return log;
    }
    static const Json& quests(const Json& d) { return d["scene"]["QuestManager"]; }
    static Json place(const Json& d, const std::string& name) {
        for (auto& p : d["scene"]["field"]["worldMap"]["places"])
            if (p["name"] == name) return p;
        return Json();
    }
    static int inBag(const Json& d, const std::string& item) {
        int n = 0;
        for (auto& i : d["scene"]["ItemManager"]["items"]) n += i["name"] == item;
        return n;
    }
    static int count(const Json& d, const std::string& kind) {
        int n = 0;
        for (auto& e : d["scene"]["field"]["enemies"]) n += e["kind"] == kind;
        return n;
    }
};

TEST_F(TariqBlackMarket, JameelStartsTheQuestAndTheDjinnsSpringOpensInEachLanguage) {
    saveInTheMarket();
    continueSlot1();
    toTheSpring();

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = play(lang, 4510, {290, 1990, 3090, 4240, 4500});
        const Json &loaded = d[290], &after = d[1990], &worldMap = d[3090], &there = d[4240], &spring = d[4500];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-market"));
        EXPECT_EQ(quests(loaded)["active"]["black-market"]["currentTask"], "black-market1");
        EXPECT_EQ(task(loaded)["taskName"], "black-market1") << "Jameel is the step the panel shows";

        // Jameel's talk played the scene; the hero stands at the market's start again.
        ASSERT_TRUE(e2e::gameLoaded(after, "tariq-market"));
        EXPECT_EQ(after["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(after["scene"]["EventManager"]["startedThisRun"], Json::array({"BM-Quest"}));
        EXPECT_EQ(beatsOf(after, "BM-Quest"), upTo(6));
        EXPECT_DOUBLE_EQ(after["scene"]["field"]["player"]["x"].get<double>(), 384);
        EXPECT_DOUBLE_EQ(after["scene"]["field"]["player"]["y"].get<double>(), 612.5);
        EXPECT_EQ(quests(after)["active"]["black-market"]["currentTask"], "black-market2");
        EXPECT_EQ(task(after)["taskName"], "black-market2");
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});

        // The spring is open on the world map, and the road there is walked.
        ASSERT_TRUE(e2e::gameLoaded(worldMap, "Dulshara"));
        EXPECT_TRUE(has(worldMap["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonAyn"));
        EXPECT_EQ(place(worldMap, "DungeonAyn")["shown"], true);
        EXPECT_EQ(there["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonAyn");
        ASSERT_TRUE(e2e::gameLoaded(spring, "DungeonAyn"));
        EXPECT_EQ(spring["scene"]["field"]["section"], "1");
        EXPECT_EQ(task(spring)["taskName"], "black-market2");
    }
}

// From Jameel's talk the spring is walked room by room; on its last room the
// meeting, the fight and the capture are played.
TEST_F(TariqBlackMarket, AynFoughtAndTakenInSendsTheHeroToTheWorldMapWithAyn) {
    saveInTheMarket();
    continueSlot1();
    toTheSpring();
    throughTheSpringsRooms();
    const long lastRoom = frame;
    keys("Left", 60); // into the hollow where Ayn waits
    keys("Down", 30);
    fightAyn(lastRoom + 1100, lastRoom + 12100);

    auto d = play("1", lastRoom + 14600, {4590, lastRoom - 10, lastRoom + 1090, lastRoom + 14590});
    const Json &spring = d[4590], &start = d[lastRoom - 10], &fight = d[lastRoom + 1090], &end = d[lastRoom + 14590];
    ASSERT_TRUE(e2e::gameLoaded(spring, "DungeonAyn"));
    EXPECT_EQ(spring["scene"]["field"]["section"], "1");
    ASSERT_TRUE(e2e::gameLoaded(start, "DungeonAyn"));
    EXPECT_EQ(start["scene"]["field"]["section"], "5");
    EXPECT_EQ(count(start, "ayn"), 0) << "no djinn before the meeting";
    EXPECT_EQ(task(start)["taskName"], "black-market2");

    // The meeting played and the room was rebuilt for the fight: Ayn stands there as an enemy.
    ASSERT_TRUE(e2e::gameLoaded(fight, "DungeonAyn"));
    EXPECT_EQ(fight["scene"]["EventManager"]["startedThisRun"], Json::array({"BM-Quest", "BM-Fight"}));
    EXPECT_EQ(fight["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(beatsOf(fight, "BM-Fight"), upTo(4));
    EXPECT_EQ(count(fight, "ayn"), 1);

    // Felled, Ayn is taken in; the find ends on the world map at the spring.
    ASSERT_TRUE(e2e::gameLoaded(end, "Dulshara"));
    EXPECT_EQ(end["scene"]["EventManager"]["startedThisRun"], Json::array({"BM-Quest", "BM-Fight", "BM-Found"}));
    EXPECT_EQ(end["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(beatsOf(end, "BM-Found"), upTo(7));
    EXPECT_EQ(end["scene"]["EventManager"]["eventLog"], eventLog({"BM-Quest", "BM-Fight", "BM-Found"}))
        << "each event started and ended";
    EXPECT_TRUE(has(end["scene"]["field"]["player"]["djinn"]["djinns"], "ayn")) << end["scene"]["field"]["player"]["djinn"].dump();
    EXPECT_EQ(end["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonAyn");
    EXPECT_FALSE(quests(end)["active"].contains("black-market"));
    EXPECT_EQ(quests(end)["active"]["scripture-get"]["currentTask"], "scripture-get");
    EXPECT_EQ(task(end)["taskName"], "scripture-get") << "the auction is the next step";
    EXPECT_EQ(brokenTexts(end), std::vector<std::string>{});
}

// From the slot saved after Ayn's capture: the market's new door leads into the
// black market, where the first auction night plays and Qabul pays the hero;
// in its hall Ankaa's auction is bid through until the scripture is won; back
// in the market Goltas keeps the scripture and gives the hero his book; in the
// black market again the regulars' talk of a stolen egg opens the eggs.
TEST_F(TariqBlackMarket, TheFirstAuctionNightTheScriptureWonGoltassBookAndTheEggsClueFromTheFindsSlotInEachLanguage) {
    const Clue at = toTheEggsClue();

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = play(lang, at.clue + 5, {290, 2990, at.won, at.beside, at.binder, at.clue - 5},
                      ",scene.ItemManager,scene.HUD.PauseMenu.pages.Book.record.bookListChar,"
                      "scene.HUD.PauseMenu.tabs.Book");
        const Json &loaded = d[290], &market = d[2990], &won = d[at.won], &goltas = d[at.beside], &end = d[at.binder],
                   &eggs = d[at.clue - 5];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-market"));
        EXPECT_EQ(task(loaded)["taskName"], "scripture-get") << "the black market is the step the panel shows";
        EXPECT_EQ(loaded["scene"]["ItemManager"]["gold"], 100);

        // The first night in the black market: Qabul's 300 gold, the hero where the scene leaves him.
        ASSERT_TRUE(e2e::gameLoaded(market, "black-market"));
        EXPECT_EQ(market["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(market, "BM-Tutorial"), upTo(7));
        EXPECT_DOUBLE_EQ(market["scene"]["field"]["player"]["x"].get<double>(), 120);
        EXPECT_DOUBLE_EQ(market["scene"]["field"]["player"]["y"].get<double>(), 240);
        EXPECT_EQ(market["scene"]["ItemManager"]["gold"], 400);
        EXPECT_TRUE(quests(market)["completed"].contains("scripture-get")) << quests(market).dump();
        EXPECT_EQ(quests(market)["active"]["scripture-appraise"]["currentTask"], "scripture-appraise");
        EXPECT_EQ(task(market)["taskName"], "scripture-appraise") << "Goltas is the next step";
        EXPECT_TRUE(market["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListChar"].empty());

        // Ankaa's auction: the scripture in the bag, its price paid once.
        ASSERT_TRUE(e2e::gameLoaded(won, "black-market"));
        EXPECT_EQ(won["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(inBag(won, "scripture"), 1);
        EXPECT_LT(won["scene"]["ItemManager"]["gold"].get<double>(), 400);
        EXPECT_EQ(task(won)["taskName"], "scripture-appraise") << "Goltas is still the next step";

        // Back in the market, beside Goltas, who is there to talk to.
        ASSERT_TRUE(e2e::gameLoaded(goltas, "tariq-market"));
        EXPECT_EQ(goltas["scene"]["field"]["player"]["actionIndicator"], "Goltas");

        // Goltas's scene: his book entry opens and the Book tab calls; the quest is done.
        ASSERT_TRUE(e2e::gameLoaded(end, "tariq-market"));
        EXPECT_EQ(end["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(end["scene"]["EventManager"]["eventLog"], eventLog({"BM-Tutorial", "Scripture-Binder"}));
        EXPECT_EQ(beatsOf(end, "Scripture-Binder"), upTo(4));
        EXPECT_DOUBLE_EQ(end["scene"]["field"]["player"]["x"].get<double>(), 1411);
        EXPECT_DOUBLE_EQ(end["scene"]["field"]["player"]["y"].get<double>(), 564);
        EXPECT_EQ(end["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListChar"],
                  Json::array({{{"displayName", lang == "2" ? "\u30b4\u30eb\u30bf\u30b9" : "Goltas"}, {"id", "goltas"}}}));
        EXPECT_EQ(end["scene"]["HUD"]["PauseMenu"]["tabs"]["Book"]["dot"], true);
        EXPECT_TRUE(quests(end)["completed"].contains("scripture-appraise"));
        EXPECT_EQ(inBag(end, "scripture"), 0) << "Goltas keeps the scripture";
        EXPECT_EQ(end["scene"]["ItemManager"]["gold"], won["scene"]["ItemManager"]["gold"]);

        // The black market again: the regulars' talk of a stolen egg, and the hero sent home to rest.
        ASSERT_TRUE(e2e::gameLoaded(eggs, "tariq-residential"));
        EXPECT_EQ(eggs["scene"]["field"]["section"], "2");
        EXPECT_EQ(eggs["scene"]["EventManager"]["eventLog"], eventLog({"BM-Tutorial", "Scripture-Binder", "Eggs-Clue"}));
        EXPECT_EQ(beatsOf(eggs, "Eggs-Clue"), upTo(7));
        EXPECT_DOUBLE_EQ(eggs["scene"]["field"]["player"]["x"].get<double>(), 1286);
        EXPECT_DOUBLE_EQ(eggs["scene"]["field"]["player"]["y"].get<double>(), 200);
        EXPECT_EQ(quests(eggs)["active"]["see-egg"]["currentTask"], "see-egg1");
        EXPECT_EQ(task(eggs)["taskName"], "see-egg1") << "rest at home is the next step";
        EXPECT_EQ(brokenTexts(eggs), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// From the clue on: the night in the hero's room from its sleep spot, the walk
// through the quarter and the square to the market, the watch from its dark
// corner where the thief lands and is gone, and the paid man by the black
// market's building; the egg's quest moves task by task and the next one opens.
TEST_F(TariqBlackMarket, TheEggsThreeNightsFromTheSleepSpotToTheBlackMarketsWatchmanInEachLanguage) {
    const auto [clue, room, watch, end] = throughTheEggsNights();

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = play(lang, end + 10, {clue - 5, room, watch, end}, ",scene.DayTime.noonOrNight");
        const Json &house = d[clue - 5], &night = d[room], &market = d[watch], &square = d[end];
        ASSERT_TRUE(e2e::gameLoaded(house, "tariq-residential"));
        EXPECT_EQ(task(house)["taskName"], "see-egg1");

        // The sleepless night: the hero by his window, the watch the next step.
        ASSERT_TRUE(e2e::gameLoaded(night, "tariq-residential"));
        EXPECT_EQ(night["scene"]["field"]["section"], "2");
        EXPECT_EQ(night["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(night, "Eggs-Room"), upTo(3));
        EXPECT_DOUBLE_EQ(night["scene"]["field"]["player"]["x"].get<double>(), 1425);
        EXPECT_DOUBLE_EQ(night["scene"]["field"]["player"]["y"].get<double>(), 270);
        EXPECT_EQ(night["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_EQ(quests(night)["active"]["see-egg"]["currentTask"], "see-egg2");
        EXPECT_EQ(task(night)["taskName"], "see-egg2") << "the watch in the market is the next step";

        // The thief came and went; the hero stands where Qabul left him, the egg's quest done.
        ASSERT_TRUE(e2e::gameLoaded(market, "tariq-market"));
        EXPECT_EQ(market["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(market, "Eggs-Thief"), upTo(8));
        EXPECT_DOUBLE_EQ(market["scene"]["field"]["player"]["x"].get<double>(), 538);
        EXPECT_DOUBLE_EQ(market["scene"]["field"]["player"]["y"].get<double>(), 603);
        EXPECT_EQ(count(market, "mayor"), 0) << "the thief is gone with his scene";
        EXPECT_EQ(market["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_TRUE(quests(market)["completed"].contains("see-egg")) << quests(market).dump();

        // The watchman's word of a sale at dawn: the square at night, and Ankaa the next step.
        ASSERT_TRUE(e2e::gameLoaded(square, "tariq"));
        EXPECT_EQ(square["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(square["scene"]["EventManager"]["eventLog"],
                  eventLog({"BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Room", "Eggs-Thief", "Eggs-Auction"}));
        EXPECT_EQ(beatsOf(square, "Eggs-Auction"), upTo(4));
        EXPECT_DOUBLE_EQ(square["scene"]["field"]["player"]["x"].get<double>(), 858);
        EXPECT_DOUBLE_EQ(square["scene"]["field"]["player"]["y"].get<double>(), 350);
        EXPECT_EQ(square["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_EQ(quests(square)["active"]["look-egg"]["currentTask"], "look-egg1");
        EXPECT_EQ(task(square)["taskName"], "look-egg1") << "Ankaa in the black market is the next step";
        EXPECT_EQ(brokenTexts(square), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// The morning after: Ankaa in the black market names the two men who would buy
// such an egg, Goltas by his stall has had no offer, and Jamal the peddler tells
// of the hooded seller and the rocs' nest beyond the dunes; the egg's quest
// moves from Ankaa to Jamal to the nest, each marked on the task panel.
TEST_F(TariqBlackMarket, TheSellersFromAnkaaToJamalSendTheHeroToTheRocsNestInEachLanguage) {
    const long square = throughTheEggsNights().auction;
    frame = square + 10;
    keys("Up", 24); // from the square into the market
    throughTheDoor();
    frame += 60;
    keys("Right", 200); // to the black market's door
    keys("Up", 12);
    throughTheDoor();
    frame += 60;
    keys("Down", 37); // down to Ankaa
    keys("Left", 40);
    act(frame + 5);
    const long ankaa = square + 1500;
    frame = square + 1510;
    keys("Right", 10); // out by the black market's door, up to Goltas
    keys("Up", 16);
    throughTheDoor();
    frame += 60;
    keys("Up", 32);
    keys("Right", 14);
    act(frame + 5);
    const long goltas = square + 2400;
    frame = square + 2410;
    keys("Up", 46); // across the market to Jamal's stall
    keys("Left", 80);
    act(frame + 5);
    const long jamal = square + 3200;

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = play(lang, jamal + 10, {square, ankaa, goltas, jamal});
        const Json &night = d[square], &morning = d[ankaa], &antique = d[goltas], &exotic = d[jamal];
        ASSERT_TRUE(e2e::gameLoaded(night, "tariq"));
        EXPECT_EQ(task(night)["taskName"], "look-egg1");

        // Ankaa's word: the hero still in the black market, Jamal the next step.
        ASSERT_TRUE(e2e::gameLoaded(morning, "black-market"));
        EXPECT_EQ(morning["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(morning, "Eggs-Morning"), upTo(4));
        EXPECT_EQ(quests(morning)["active"]["look-egg"]["currentTask"], "look-egg2");
        EXPECT_EQ(task(morning)["taskName"], "look-egg2") << "Jamal is the next step";

        // Goltas has had no offer; the hero stands where his scene leaves him.
        ASSERT_TRUE(e2e::gameLoaded(antique, "tariq-market"));
        EXPECT_EQ(antique["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(antique, "Eggs-Antique"), upTo(2));
        EXPECT_DOUBLE_EQ(antique["scene"]["field"]["player"]["x"].get<double>(), 1411);
        EXPECT_DOUBLE_EQ(antique["scene"]["field"]["player"]["y"].get<double>(), 564);
        EXPECT_EQ(task(antique)["taskName"], "look-egg2");

        // Jamal's tale: the rocs' nest is the next step.
        ASSERT_TRUE(e2e::gameLoaded(exotic, "tariq-market"));
        EXPECT_EQ(exotic["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(exotic["scene"]["EventManager"]["eventLog"],
                  eventLog({"BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Room", "Eggs-Thief", "Eggs-Auction",
                            "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic"}));
        EXPECT_EQ(beatsOf(exotic, "Eggs-Exotic"), upTo(4));
        EXPECT_EQ(quests(exotic)["active"]["look-egg"]["currentTask"], "look-egg3");
        EXPECT_EQ(task(exotic)["taskName"], "look-egg3") << "the rocs' nest is the next step";
        EXPECT_EQ(brokenTexts(exotic), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// From a slot the game saved after Jamal's tale, the hero is put at the rocs'
// nest as the world map enters it (the journey there is the world map's own):
// at its mouth Ziv smells the thief's djinn, the nest is fought room by room to
// its deepest, where the hatched egg's guardians wait, and the scene there sends
// the hero to the world map at the nest with the egg's quest done.
TEST_F(TariqBlackMarket, TheRocsNestFromItsMouthToTheHatchedEggInEachLanguage) {
    saveInTheMarket({"BM-Quest", "BM-Fight", "BM-Found", "BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Room",
                     "Eggs-Thief", "Eggs-Auction", "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic"},
                    {"black-market", "scripture-get", "scripture-appraise", "see-egg"}, "look-egg");
    continueSlot1();
    at(300, R"(event changeMap {"target": "DungeonEgg", "type": "Battle"})");
    const long mouth = 790;
    frame = 800;
    keys("Right", 60); // each room's wave met, then along its walls to its door
    fight(600);
    keys("Up", 150);
    keys("Down", 50);
    keys("Right", 250);
    throughTheDoor();
    frame += 100;
    keys("Right", 60);
    fight(700);
    keys("Up", 150);
    keys("Down", 70);
    keys("Right", 250);
    throughTheDoor();
    frame += 100;
    keys("Right", 60);
    fight(700);
    keys("Right", 250);
    keys("Left", 130);
    keys("Down", 150);
    throughTheDoor();
    frame += 100;
    keys("Down", 60);
    fight(700);
    keys("Left", 250);
    keys("Right", 60);
    keys("Down", 150);
    throughTheDoor();
    const long deepest = frame;
    frame += 100;
    fight(2000);
    const long end = frame + 30;

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = play(lang, end + 10, {290, mouth, deepest, end});
        const Json &loaded = d[290], &atTheMouth = d[mouth], &room = d[deepest], &worldMap = d[end];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-market"));
        EXPECT_EQ(task(loaded)["taskName"], "look-egg3") << "the nest is the step the panel shows";

        ASSERT_TRUE(e2e::gameLoaded(atTheMouth, "DungeonEgg"));
        EXPECT_EQ(atTheMouth["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(atTheMouth, "Eggs-Check"), upTo(1));
        EXPECT_EQ(atTheMouth["scene"]["field"]["section"], "1");
        EXPECT_DOUBLE_EQ(atTheMouth["scene"]["field"]["player"]["x"].get<double>(), 130);
        EXPECT_DOUBLE_EQ(atTheMouth["scene"]["field"]["player"]["y"].get<double>(), 545);

        ASSERT_TRUE(e2e::gameLoaded(room, "DungeonEgg"));
        EXPECT_EQ(room["scene"]["field"]["section"], "6") << "the four rooms before it were fought through";

        // The hatched egg's scene: the world map at the nest, the egg's quest done and the night the next step.
        ASSERT_TRUE(e2e::gameLoaded(worldMap, "Dulshara"));
        EXPECT_EQ(worldMap["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(worldMap["scene"]["EventManager"]["eventLog"], eventLog({"Eggs-Check", "Eggs-End"}));
        EXPECT_EQ(beatsOf(worldMap, "Eggs-End"), upTo(6));
        EXPECT_EQ(worldMap["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonEgg");
        EXPECT_TRUE(quests(worldMap)["completed"].contains("look-egg")) << quests(worldMap).dump();
        EXPECT_EQ(task(worldMap)["taskName"], "night-scorpion");
        EXPECT_EQ(brokenTexts(worldMap), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// From a slot the game saved in the market at night after the rocs' nest: down
// the square to the shaman's yard, where the brood waits; the yard fought
// clear, Ziv feels the wards broken, and in the house Achmed lies dead under
// the king scorpion; the king's fight ends the night, and the hero wakes in his
// room at noon with the next quest under way. The yard's clear is not the
// house's: the run is scored once the king has fallen.
TEST_F(TariqBlackMarket, TheShamansNightFromTheYardToTheKingScorpionInEachLanguage) {
    saveInTheMarket({"BM-Quest", "BM-Fight", "BM-Found", "BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Room",
                     "Eggs-Thief", "Eggs-Auction", "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic", "Eggs-Check", "Eggs-End"},
                    {"black-market", "scripture-get", "scripture-appraise", "see-egg", "look-egg"}, "night-scorpion", "night");
    continueSlot1();
    frame = 300;
    keys("Down", 46); // out of the market, down the square to the shaman's gate
    keys("Right", 6);
    keys("Down", 48);
    frame += 260;
    keys("Down", 150);
    keys("Right", 120);
    throughTheDoor();
    const long yard = 1690;
    frame = 1700;
    fight(900); // the brood, and the last of it where it clings
    frame += 60;
    keys("Left", 10);
    fight(600);
    frame += 60;
    keys("Right", 70); // up the yard, where Ziv stops the hero
    keys("Up", 20);
    frame += 300;
    const long mid = frame - 10;
    keys("Up", 25); // on to the house's door
    keys("Right", 40);
    throughTheDoor();
    frame += 100;
    fight(1500); // the king and its brood
    const long end = frame + 600;

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = play(lang, end + 10, {290, yard, mid, end}, ",scene.DayTime.noonOrNight,scene.HUD.mode");
        const Json &loaded = d[290], &atTheYard = d[yard], &pause = d[mid], &home = d[end];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-market"));
        EXPECT_EQ(task(loaded)["taskName"], "night-scorpion");

        ASSERT_TRUE(e2e::gameLoaded(atTheYard, "DungeonShaman"));
        EXPECT_EQ(atTheYard["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(atTheYard, "NightScorpion-Start"), upTo(2));
        EXPECT_EQ(atTheYard["scene"]["field"]["section"], "1");
        EXPECT_EQ(atTheYard["scene"]["DayTime"]["noonOrNight"], "night");

        // Ziv's word in the cleared yard: play goes on, the HUD back and no clear screen.
        ASSERT_TRUE(e2e::gameLoaded(pause, "DungeonShaman"));
        EXPECT_EQ(pause["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(pause, "NightScorpion-Mid"), upTo(2));
        EXPECT_EQ(count(pause, "night-scorpion"), 0);
        EXPECT_EQ(pause["scene"]["HUD"]["mode"], "default") << "the yard's clear is not the run's";

        // The king fallen, the night over: the hero's room at noon, the chain's next quest on the panel.
        ASSERT_TRUE(e2e::gameLoaded(home, "tariq-residential"));
        EXPECT_EQ(home["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(home["scene"]["EventManager"]["eventLog"],
                  eventLog({"NightScorpion-Start", "NightScorpion-Mid", "NightScorpion-Shaman", "NightScorpion-End"}));
        EXPECT_EQ(beatsOf(home, "NightScorpion-End"), upTo(3));
        EXPECT_EQ(home["scene"]["field"]["section"], "2");
        EXPECT_DOUBLE_EQ(home["scene"]["field"]["player"]["x"].get<double>(), 1315);
        EXPECT_DOUBLE_EQ(home["scene"]["field"]["player"]["y"].get<double>(), 213);
        EXPECT_EQ(home["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_TRUE(quests(home)["completed"].contains("night-scorpion")) << quests(home).dump();
        EXPECT_EQ(task(home)["taskName"], "dunia-tonight1");
        EXPECT_EQ(brokenTexts(home), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// The story to the end of the shaman's night, as its last scene leaves it.
const std::vector<std::string> kToTheShamansNight{
    "BM-Quest", "BM-Fight", "BM-Found", "BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Room", "Eggs-Thief",
    "Eggs-Auction", "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic", "Eggs-Check", "Eggs-End", "NightScorpion-Start",
    "NightScorpion-Mid", "NightScorpion-Shaman", "NightScorpion-End"};
const std::vector<std::string> kQuestsToTheShamansNight{"black-market", "scripture-get", "scripture-appraise",
                                                        "see-egg", "look-egg", "night-scorpion"};

class TariqMayor : public TariqBlackMarket {
protected:
    // Steps from a slot the game saved in the quarter at noon after the
    // shaman's night: to the room and its sleep spot, where Kareem wakes the
    // hero; out to the square, where the crowd stands round Jamal; along the
    // square to Dunia. The frames where the hero takes the sleep, reaches the
    // crowd and speaks to Dunia.
    struct Culprit {
        long clue, catchAt, dunia;
    };
    Culprit toDunia() {
        saveInTheMarket(kToTheShamansNight, kQuestsToTheShamansNight, "dunia-tonight", "noon", "tariq-residential");
        continueSlot1();
        frame = 300;
        keys("Left", 154); // across the quarter to the house's door
        keys("Down", 39);
        throughTheDoor();
        frame += 125;
        keys("Up", 42); // onto the sleep spot
        keys("Left", 40);
        keys("Up", 10);
        takeTheSecondAnswer();
        const long clue = frame;
        frame = clue + 440;
        keys("Right", 114); // out of the quarter to the square
        keys("Down", 70);
        throughTheDoor();
        frame += 90;
        keys("Down", 25);
        const long catchAt = frame;
        frame = catchAt + 395;
        keys("Up", 14); // along the square to Dunia
        keys("Right", 106);
        const long dunia = frame;
        act(dunia);
        frame = dunia + 5;
        return {clue, catchAt, dunia};
    }
    // From Dunia's talk: the room's sleep spot for the night, out to the
    // square again, where the mayor walks; the frame where the hero steps there.
    long toTheMayorsWalk() {
        const long talk = frame;
        frame = talk + 500;
        keys("Left", 26); // back onto the sleep spot
        keys("Up", 10);
        frame += 5;
        takeTheSecondAnswer();
        frame += 280;
        keys("Right", 22); // out of the room, the quarter, to the square
        keys("Down", 42);
        throughTheDoor();
        frame += 60;
        keys("Right", 122);
        keys("Down", 70);
        throughTheDoor();
        frame += 90;
        keys("Down", 25);
        return frame;
    }
    // From a slot the game saved in the square at night after the mayor's
    // clue: up the square to the mansion's side door and in, a step to the
    // hall, where the soldiers bar the way, and the hall fought clear; the
    // frame where the hero steps into the hall.
    long intoTheHall() {
        std::vector<std::string> more = kToTheShamansNight;
        for (const char* e : {"Scorpion-Clue", "Scorpion-Catch", "Scorpion-Shaman", "Mayor-Clue"}) more.push_back(e);
        std::vector<std::string> done = kQuestsToTheShamansNight;
        done.push_back("dunia-tonight");
        saveInTheMarket(more, done, "rescue-dunia", "night", "tariq");
        continueSlot1();
        frame = 300;
        keys("Up", 101); // past Jameel's corner to the mansion's side door
        keys("Left", 188);
        throughTheDoor();
        frame += 60;
        keys("Up", 30);
        const long hall = frame;
        frame = hall + 250;
        keys("Right", 10);
        fight(1500); // both waves of the hall
        keys("Down", 60);
        keys("Left", 150);
        return hall;
    }
    // A guards' room fought from its archer's corner: to the archer, the fight.
    void archerFirst(long right, long up) {
        keys("Right", right);
        keys("Up", up);
        fight(700);
    }
    // From the hall: down to the first guards' room, across to the second, up
    // to the store room where Sanaz is tied; the frame where the hero steps in.
    long toSanaz() {
        keys("Right", 118);
        throughTheDoor();
        frame += 60;
        keys("Down", 20);
        fight(1200);
        keys("Down", 150); // along the room's foot to its far door
        keys("Right", 200);
        keys("Up", 40);
        throughTheDoor();
        frame += 60;
        archerFirst(110, 19);
        keys("Up", 150); // along the room's head to the store room's door
        keys("Left", 250);
        keys("Right", 80);
        throughTheDoor();
        keys("Up", 12);
        return frame;
    }
    // Sanaz freed, the hero is back in the hall: down through both guards'
    // rooms again, into the last and up its stairs to the top floor; the frame
    // where he steps onto it.
    long toTheTopFloor(long sanaz) {
        frame = sanaz + 900;
        keys("Down", 50);
        throughTheDoor();
        frame += 60;
        keys("Down", 20);
        fight(800);
        keys("Left", 6); // turned to the last swordman, who comes round to the hero's left
        fight(400);
        keys("Down", 150);
        keys("Right", 200);
        keys("Up", 40);
        throughTheDoor();
        frame += 60;
        archerFirst(110, 19);
        keys("Down", 150);
        keys("Right", 250);
        keys("Up", 40);
        throughTheDoor();
        frame += 60;
        archerFirst(128, 19);
        keys("Up", 150); // to the foot of the stairs
        keys("Left", 52);
        throughTheDoor();
        keys("Up", 8);
        return frame;
    }
    std::map<long, Json> playMayor(const std::string& lang, long frames, const std::vector<long>& dumps) {
        return play(lang, frames, dumps,
                    ",scene.DayTime.noonOrNight,scene.HUD.PauseMenu.pages.Book.record,scene.field.achievements");
    }
};

// From a slot the game saved after the shaman's night: Kareem's word at the
// sleep spot, Jamal taken before the crowd, Dunia's talk where he stood; the
// night's sleep, and the mayor followed across the square, Dunia taken and the
// hero struck down; he wakes in the shaman's house and is back in the square
// at night with the mansion to break into next.
TEST_F(TariqMayor, KareemsWordJamalTakenDuniasTalkAndTheMayorsNightInEachLanguage) {
    const auto c = toDunia();
    const long walk = toTheMayorsWalk();
    const long afterClue = c.clue + 430, afterCatch = c.catchAt + 390, afterTalk = c.dunia + 400,
               night = walk - 10, end = walk + 2000;
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = playMayor(lang, end + 10, {290, afterClue, afterCatch, afterTalk, night, end});
        ASSERT_TRUE(e2e::gameLoaded(d[290], "tariq-residential"));
        EXPECT_EQ(task(d[290])["taskName"], "dunia-tonight1");

        const Json& clue = d[afterClue];
        ASSERT_TRUE(e2e::gameLoaded(clue, "tariq-residential"));
        EXPECT_EQ(clue["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(clue, "Scorpion-Clue"), upTo(6));
        EXPECT_EQ(clue["scene"]["field"]["section"], "1");
        EXPECT_DOUBLE_EQ(clue["scene"]["field"]["player"]["x"].get<double>(), 191);

        // Jamal taken by day; Dunia is the one the panel points to.
        const Json& caught = d[afterCatch];
        ASSERT_TRUE(e2e::gameLoaded(caught, "tariq"));
        EXPECT_EQ(caught["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(caught, "Scorpion-Catch"), upTo(5));
        EXPECT_EQ(caught["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(task(caught)["taskName"], "dunia-tonight1");

        const Json& talked = d[afterTalk];
        ASSERT_TRUE(e2e::gameLoaded(talked, "tariq-residential"));
        EXPECT_EQ(talked["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(talked, "Scorpion-Shaman"), upTo(4));
        EXPECT_EQ(talked["scene"]["field"]["section"], "2");
        EXPECT_EQ(task(talked)["taskName"], "dunia-tonight2") << "the night's watch is the next step";

        ASSERT_TRUE(e2e::gameLoaded(d[night], "tariq"));
        EXPECT_EQ(d[night]["scene"]["DayTime"]["noonOrNight"], "night");

        // Struck down and awake again: the square at night, the rescue under way.
        const Json& home = d[end];
        ASSERT_TRUE(e2e::gameLoaded(home, "tariq"));
        EXPECT_EQ(home["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(home["scene"]["EventManager"]["eventLog"],
                  eventLog({"Scorpion-Clue", "Scorpion-Catch", "Scorpion-Shaman", "Mayor-Clue"}));
        EXPECT_EQ(beatsOf(home, "Mayor-Clue"), upTo(16));
        EXPECT_DOUBLE_EQ(home["scene"]["field"]["player"]["x"].get<double>(), 947);
        EXPECT_DOUBLE_EQ(home["scene"]["field"]["player"]["y"].get<double>(), 790);
        EXPECT_EQ(home["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_TRUE(quests(home)["completed"].contains("dunia-tonight")) << quests(home).dump();
        EXPECT_EQ(task(home)["taskName"], "rescue-dunia1");
        const auto chars = bookIds(home, "bookListChar");
        EXPECT_NE(std::find(chars.begin(), chars.end(), "exo-merchant"), chars.end()) << "the merchant in the Book";
        EXPECT_EQ(brokenTexts(home), std::vector<std::string>{});
    }
}

// From a slot the game saved in the square at night after the mayor's clue:
// into the mansion by its side door, the hall's soldiers and the guards' rooms
// fought, Sanaz cut loose in the store room, the way down again and up to the
// top floor, where the mayor calls Fuj out; the mayor fought with his own
// moves and summons, Fuj won, and days later Dunia wakes in her father's
// house at noon, Zuhal open on the world map and the town's clear sent.
TEST_F(TariqMayor, TheMansionSanazFreedAndTheMayorBeatenOpenZuhalInEachLanguage) {
    const long hall = intoTheHall();
    const long sanaz = toSanaz();
    const long top = toTheTopFloor(sanaz);
    frame = top + 800;
    keys("Right", 20);
    fight(2400); // the mayor, his scorpions and his guards
    const long fought = frame;
    const long afterRescue = hall + 230, afterSanaz = sanaz + 890, atTheTop = top + 700, end = fought + 1800;
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = playMayor(lang, end + 10, {290, afterRescue, afterSanaz, atTheTop, end});
        ASSERT_TRUE(e2e::gameLoaded(d[290], "tariq"));
        EXPECT_EQ(task(d[290])["taskName"], "rescue-dunia1");

        const Json& rescue = d[afterRescue];
        ASSERT_TRUE(e2e::gameLoaded(rescue, "Mayor-Mansion"));
        EXPECT_EQ(rescue["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(rescue, "Mayor-Rescue"), upTo(1));
        EXPECT_EQ(rescue["scene"]["field"]["section"], "1");
        EXPECT_EQ(task(rescue)["taskName"], "rescue-dunia2") << "the mayor is the next step";

        // Sanaz freed: the hall again, its soldiers gone for good.
        const Json& freed = d[afterSanaz];
        ASSERT_TRUE(e2e::gameLoaded(freed, "Mayor-Mansion"));
        EXPECT_EQ(freed["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(freed, "Mayor-Sanaz"), upTo(6));
        EXPECT_EQ(freed["scene"]["field"]["section"], "1");
        EXPECT_DOUBLE_EQ(freed["scene"]["field"]["player"]["x"].get<double>(), 687);
        EXPECT_EQ(freed["scene"]["field"]["enemies"].size(), 0u);

        // The top floor: the mayor stands to be fought, his djinn out.
        const Json& fight = d[atTheTop];
        ASSERT_TRUE(e2e::gameLoaded(fight, "Mayor-Mansion"));
        EXPECT_EQ(fight["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(beatsOf(fight, "Mayor-Fight"), upTo(5));
        EXPECT_EQ(fight["scene"]["field"]["section"], "6");
        EXPECT_EQ(count(fight, "mayor"), 1);

        const Json& home = d[end];
        ASSERT_TRUE(e2e::gameLoaded(home, "tariq"));
        EXPECT_EQ(home["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(home["scene"]["EventManager"]["eventLog"],
                  eventLog({"Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight", "Mayor-End"}));
        EXPECT_EQ(beatsOf(home, "Mayor-End"), upTo(14));
        EXPECT_EQ(home["scene"]["field"]["section"], "2");
        EXPECT_DOUBLE_EQ(home["scene"]["field"]["player"]["x"].get<double>(), 2083);
        EXPECT_DOUBLE_EQ(home["scene"]["field"]["player"]["y"].get<double>(), 725);
        EXPECT_EQ(home["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_TRUE(has(home["scene"]["field"]["player"]["djinn"]["djinns"], "fuj"));
        EXPECT_TRUE(has(home["scene"]["field"]["worldMap"]["openedPlaces"], "zuhal"));
        EXPECT_TRUE(quests(home)["completed"].contains("rescue-dunia")) << quests(home).dump();
        EXPECT_EQ(task(home)["taskName"], "to-zuhal1");
        const auto chars = bookIds(home, "bookListChar");
        for (const char* who : {"mayor", "sanaz"})
            EXPECT_NE(std::find(chars.begin(), chars.end(), who), chars.end()) << who << " in the Book";
        EXPECT_EQ(home["scene"]["field"]["achievements"]["STY_3_CLEAR_TARIQ"], 100);
        EXPECT_EQ(brokenTexts(home), std::vector<std::string>{});
    }
}

// From a slot the game saved in Tariq at noon after the highland: down the
// square, where Sanaz, now the town's mayor, stops the hero and thanks him for
// cutting her loose; the shaman's house then keeps a bed for him.
TEST_F(TariqMayor, SanazAsTheTownsMayorThanksTheHeroWhoFreedHerAfterTheHighland) {
    OJson started = OJson::object();
    for (const char* e : e2e::chapterOneStory()) {
        started[e] = true;
        if (std::string(e) == "Highland-Fight") break;
    }
    writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
    auto saved = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(), "--input", file("save.txt").string()});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    continueSlot1();
    frame = 400;
    keys("Left", 100); // across the square, then up towards the quarter's lane
    keys("Up", 50);
    const long end = 1200;
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        auto d = playMayor(lang, end + 10, {390, end});
        ASSERT_TRUE(e2e::gameLoaded(d[390], "tariq"));
        EXPECT_EQ(d[390]["scene"]["EventManager"]["running"], nullptr);
        const Json& talked = d[end];
        ASSERT_TRUE(e2e::gameLoaded(talked, "tariq"));
        EXPECT_EQ(talked["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(talked["scene"]["EventManager"]["eventLog"], eventLog({"Shaman-Mayor"}));
        EXPECT_EQ(beatsOf(talked, "Shaman-Mayor"), upTo(5));
        EXPECT_DOUBLE_EQ(talked["scene"]["field"]["player"]["x"].get<double>(), 525);
        EXPECT_DOUBLE_EQ(talked["scene"]["field"]["player"]["y"].get<double>(), 750);
        EXPECT_EQ(brokenTexts(talked), std::vector<std::string>{});
    }
}

} // namespace

