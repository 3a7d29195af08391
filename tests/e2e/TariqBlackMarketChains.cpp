// The story playthrough's checks for the rest of Tariq: the black market and Ayn's
// spring, the auction and the eggs' nights, the rocs' nest, the shaman's night with
// the scorpion's culprit and the mayor's clue, and the mayor's mansion. Each chain's
// end and its slot loaded from "Continue".
#include "StoryPlaythrough.h"

namespace e2e {

void StoryPlaythrough::blackMarketSpringEnd(const Dumps& d, const std::string& l) {
    // Jameel's talk in the market: the spring is the step the panel shows.
    const Json& quest = d.at("quest");
    EXPECT_EQ(quest["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_EQ(quest["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(quest["scene"]["HUD"]["RecentTask"]["taskName"], "black-market2");
    // The spring opened on the world map and walked to.
    const Json& spring = d.at("spring");
    EXPECT_EQ(spring["scene"]["field"]["map"]["name"], "DungeonAyn");
    EXPECT_EQ(spring["scene"]["field"]["section"], "1");
    EXPECT_TRUE(holds(spring["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonAyn"));
    // Ayn felled and taken in: the find ends on the world map at the spring.
    const Json& found = d.at("found");
    EXPECT_EQ(found["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonAyn");
    EXPECT_TRUE(holds(found["scene"]["field"]["player"]["djinn"]["djinns"], "ayn"));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"BM-Quest", "BM-Fight", "BM-Found"}));
    EXPECT_EQ(beatsOf(end, "BM-Quest"), upTo(6));
    EXPECT_EQ(beatsOf(end, "BM-Fight"), upTo(4));
    EXPECT_EQ(beatsOf(end, "BM-Found"), upTo(7));
    blackMarketSpringLoaded(end, l);
    expectSaved(3, "BM-Found", "tariq-market");
}

void StoryPlaythrough::blackMarketSpringLoaded(const Json& loaded, const std::string& l) {
    // In the market by its gate, Ayn among the djinn, the black market's auction the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_NEAR(loaded["scene"]["field"]["player"]["x"].get<double>(), 384, 1);
    EXPECT_NEAR(loaded["scene"]["field"]["player"]["y"].get<double>(), 611, 1);
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"BM-Quest", "BM-Fight", "BM-Found"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("black-market")) << quests.dump();
    EXPECT_EQ(quests["active"]["scripture-get"]["currentTask"], "scripture-get");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "scripture-get");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "ayn"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonAyn"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::auctionAndEggsEnd(const Dumps& d, const std::string& l) {
    // The first auction night: Qabul's 300 gold, Goltas the next step.
    const Json& night = d.at("night");
    EXPECT_EQ(night["scene"]["field"]["map"]["name"], "black-market");
    const double before = d.at("start")["scene"]["ItemManager"]["gold"].get<double>();
    EXPECT_EQ(night["scene"]["ItemManager"]["gold"].get<double>(), before + 300);
    EXPECT_EQ(night["scene"]["HUD"]["RecentTask"]["taskName"], "scripture-appraise");
    // Goltas keeps the scripture won at Ankaa's auction and opens his page of the Book.
    const Json& binder = d.at("binder");
    EXPECT_EQ(binder["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_TRUE(holds(bookChars(binder), "goltas"));
    EXPECT_EQ(bagOf(binder).count("scripture"), 0u) << "Goltas keeps the scripture";
    EXPECT_LT(binder["scene"]["ItemManager"]["gold"].get<double>(), before + 300) << "the scripture was paid for";
    // The regulars' talk of a stolen egg sends the hero home to rest.
    const Json& clue = d.at("clue");
    EXPECT_EQ(clue["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(clue["scene"]["HUD"]["RecentTask"]["taskName"], "see-egg1");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Room", "Eggs-Thief",
                                              "Eggs-Auction", "Eggs-Morning", "Eggs-Antique", "Eggs-Exotic"}));
    EXPECT_EQ(beatsOf(end, "Eggs-Thief"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Eggs-Exotic"), upTo(4));
    auctionAndEggsLoaded(end, l);
    expectSaved(1, "Eggs-Exotic", "tariq-market");
}

void StoryPlaythrough::auctionAndEggsLoaded(const Json& loaded, const std::string& l) {
    // By Jamal's stall at night: the egg's first quest done, the rocs' nest the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_NEAR(loaded["scene"]["field"]["player"]["x"].get<double>(), 1276, 1);
    EXPECT_NEAR(loaded["scene"]["field"]["player"]["y"].get<double>(), 308, 1);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"BM-Tutorial", "Scripture-Binder", "Eggs-Clue", "Eggs-Thief", "Eggs-Exotic"})
        EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    for (const char* q : {"scripture-get", "scripture-appraise", "see-egg"})
        EXPECT_TRUE(quests["completed"].contains(q)) << q << " " << quests.dump();
    EXPECT_EQ(quests["active"]["look-egg"]["currentTask"], "look-egg3");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "look-egg3");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::rocsNestEnd(const Dumps& d, const std::string& l) {
    // The nest's mouth: Ziv's word of the thief's djinn, the first room ahead.
    const Json& mouth = d.at("mouth");
    EXPECT_EQ(mouth["scene"]["field"]["map"]["name"], "DungeonEgg");
    EXPECT_EQ(mouth["scene"]["field"]["section"], "1");
    EXPECT_EQ(mouth["scene"]["EventManager"]["running"], nullptr);
    // The hatched egg: the world map at the nest, the egg's quest done, the shaman's night next.
    const Json& hatched = d.at("hatched");
    EXPECT_EQ(hatched["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonEgg");
    EXPECT_TRUE(hatched["scene"]["QuestManager"]["completed"].contains("look-egg"));
    EXPECT_EQ(hatched["scene"]["HUD"]["RecentTask"]["taskName"], "night-scorpion");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Eggs-Check", "Eggs-End"}));
    EXPECT_EQ(beatsOf(end, "Eggs-End"), upTo(6));
    rocsNestLoaded(end, l);
    expectSaved(2, "Eggs-End", "tariq");
}

void StoryPlaythrough::rocsNestLoaded(const Json& loaded, const std::string& l) {
    // In the square at night, back from the nest: the shaman's yard is the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 1047);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(started(loaded, "Eggs-End"));
    EXPECT_EQ(loaded["scene"]["QuestManager"]["active"]["night-scorpion"]["currentTask"], "night-scorpion");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "night-scorpion");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonEgg"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::shamanNightAndMayorEnd(const Dumps& d, const std::string& l) {
    // The yard at night, its brood to fight.
    const Json& yard = d.at("yard");
    EXPECT_EQ(yard["scene"]["field"]["map"]["name"], "DungeonShaman");
    EXPECT_EQ(yard["scene"]["DayTime"]["noonOrNight"], "night");
    // The king fallen, the hero in his room at noon; Dunia the next step.
    const Json& home = d.at("home");
    EXPECT_EQ(home["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(home["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_TRUE(home["scene"]["QuestManager"]["completed"].contains("night-scorpion"));
    EXPECT_EQ(home["scene"]["HUD"]["RecentTask"]["taskName"], "dunia-tonight1");
    // Kareem's word, Jamal taken, Dunia's talk: the night's watch the next step.
    const Json& talked = d.at("talked");
    EXPECT_EQ(talked["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(talked["scene"]["HUD"]["RecentTask"]["taskName"], "dunia-tonight2");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"NightScorpion-Start", "NightScorpion-Mid", "NightScorpion-Shaman",
                                              "NightScorpion-End", "Scorpion-Clue", "Scorpion-Catch", "Scorpion-Shaman",
                                              "Mayor-Clue"}));
    EXPECT_EQ(beatsOf(end, "Scorpion-Catch"), upTo(5));
    EXPECT_EQ(beatsOf(end, "Mayor-Clue"), upTo(16));
    shamanNightAndMayorLoaded(end, l);
    expectSaved(3, "Mayor-Clue", "tariq");
}

void StoryPlaythrough::shamanNightAndMayorLoaded(const Json& loaded, const std::string& l) {
    // Struck down and awake again: the square at night, the mansion the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 947);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 790);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"NightScorpion-End", "Scorpion-Catch", "Scorpion-Shaman", "Mayor-Clue"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("dunia-tonight")) << quests.dump();
    EXPECT_EQ(quests["active"]["rescue-dunia"]["currentTask"], "rescue-dunia1");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "rescue-dunia1");
    EXPECT_TRUE(holds(bookChars(loaded), "exo-merchant"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::mayorMansionEnd(const Dumps& d, const std::string& l) {
    // Sanaz freed: the hall again, its soldiers gone for good.
    const Json& freed = d.at("freed");
    EXPECT_EQ(freed["scene"]["field"]["map"]["name"], "Mayor-Mansion");
    EXPECT_EQ(freed["scene"]["field"]["section"], "1");
    EXPECT_EQ(freed["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(freed["scene"]["field"]["enemies"].size(), 0u);
    // The top floor: the mayor stands to be fought.
    const Json& top = d.at("top");
    EXPECT_EQ(top["scene"]["field"]["section"], "6");
    EXPECT_EQ(top["scene"]["EventManager"]["running"], nullptr);
    int mayors = 0;
    for (const auto& e : top["scene"]["field"]["enemies"]) mayors += e["kind"] == "mayor";
    EXPECT_EQ(mayors, 1) << top["scene"]["field"]["enemies"].dump();

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight", "Mayor-End"}));
    EXPECT_EQ(beatsOf(end, "Mayor-End"), upTo(14));
    EXPECT_EQ(end["scene"]["field"]["achievements"]["STY_3_CLEAR_TARIQ"], 100);
    mayorMansionLoaded(end, l);
    expectSaved(1, "Mayor-End", "tariq");
}

void StoryPlaythrough::mayorMansionLoaded(const Json& loaded, const std::string& l) {
    // By the shaman's house at noon where Dunia woke: Fuj won, Zuhal open, the road there the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "2");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 2083);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 725);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Mayor-Rescue", "Mayor-Sanaz", "Mayor-Fight", "Mayor-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("rescue-dunia")) << quests.dump();
    EXPECT_EQ(quests["active"]["to-zuhal"]["currentTask"], "to-zuhal1");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "to-zuhal1");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "fuj"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "zuhal"));
    for (const char* who : {"mayor", "sanaz"}) EXPECT_TRUE(holds(bookChars(loaded), who)) << who;
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
