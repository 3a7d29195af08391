// The story playthrough's checks for chapter 1's second half in Tariq: the ghost and
// the mayor's kick, the gorge and Dunia's request, the evil shaman's lair, Azalea and
// the raid on the encampment; the scorpion bet with Jameel. Each chain's end and its slot
// loaded from "Continue".
#include "StoryPlaythrough.h"

namespace e2e {

void StoryPlaythrough::ghostAndMashaEnd(const Dumps& d, const std::string& l) {
    // The bed's night opens the lane: the west start has played and its ghosts are out.
    const Json& lane = d.at("lane");
    EXPECT_EQ(lane["scene"]["field"]["map"]["name"], "Dungeon-Tariq-Ghost");
    EXPECT_EQ(lane["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(lane["scene"]["field"]["player"]["x"], 267);
    EXPECT_EQ(lane["scene"]["field"]["player"]["y"], 307);
    int ghosts = 0;
    for (const auto& e : lane["scene"]["field"]["enemies"]) ghosts += e["kind"] == "ghost";
    EXPECT_EQ(ghosts, 3) << lane["scene"]["field"]["enemies"].dump();
    EXPECT_EQ(lane["scene"]["QuestManager"]["active"]["ghost-at-tariq"]["taskFinished"], false);
    // The girl gone, the quarter at noon: the ghost's task done, Hanif marked to hand it in.
    const Json& back = d.at("back");
    EXPECT_EQ(back["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(back["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(back["scene"]["QuestManager"]["active"]["ghost-at-tariq"]["taskFinished"], true);
    EXPECT_EQ(markOf(back, "Hanif"), "quest-available");
    // His thanks finish the quest, whose reward waits on the quest page.
    const auto& thanked = d.at("thanked")["scene"]["QuestManager"];
    EXPECT_TRUE(thanked["completed"].contains("ghost-at-tariq")) << thanked.dump();
    EXPECT_FALSE(thanked["active"].contains("ghost-at-tariq"));

    // Masha's talk over, the panel sends the hero to the gorge.
    EXPECT_EQ(d.at("square")["scene"]["HUD"]["RecentTask"]["taskName"], "find-brother-1");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Ghost-Start", "Ghost-End", "Masha-Kick"}));
    EXPECT_EQ(beatsOf(end, "Ghost-Start"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Ghost-End"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Masha-Kick"), upTo(11));
    // The reward taken from the quest page: the gold and the antidotes are the hero's.
    EXPECT_FALSE(end["scene"]["QuestManager"]["completed"].contains("ghost-at-tariq")) << "claimed";
    ghostAndMashaLoaded(end, l);
    expectSaved(1, "Masha-Kick", "tariq");
}

void StoryPlaythrough::ghostAndMashaLoaded(const Json& loaded, const std::string& l) {
    // On the square at noon where Masha told of her brother, who waits there; the gorge is next.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "2");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 1926);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 865);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Ghost-Start", "Ghost-Start-2", "Ghost-End", "Masha-Kick"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["finished"].contains("ghost-at-tariq")) << quests.dump();
    EXPECT_EQ(quests["active"]["abnormality"]["currentTask"], "abnormality2");
    EXPECT_EQ(quests["active"]["find-brother"]["currentTask"], "find-brother-1");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["actionIndicator"], "masha-wait") << "Masha waits where she talked";
    // The ghost's reward and what the chain's foes dropped: 243 gold, three antidotes.
    EXPECT_EQ(loaded["scene"]["ItemManager"]["gold"], 243);
    EXPECT_EQ(bagOf(loaded)["antidote"], 3);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["djinn"]["djinns"], Json::array({"ziv"}));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::gorgeAndClueEnd(const Dumps& d, const std::string& l) {
    // The shaman's scene over, the gorge's last room holds his three snakes.
    const Json& den = d.at("den");
    EXPECT_EQ(den["scene"]["field"]["map"]["name"], "DungeonSnake");
    EXPECT_EQ(den["scene"]["field"]["section"], "7");
    EXPECT_EQ(den["scene"]["EventManager"]["running"], nullptr);
    ASSERT_EQ(den["scene"]["field"]["enemies"].size(), 3u) << den["scene"]["field"]["enemies"].dump();
    for (const auto& e : den["scene"]["field"]["enemies"]) EXPECT_EQ(e["kind"], "snake");
    // Beaten, they clear the gorge: its task done on the clear screen, Dunia's the next.
    const Json& cleared = d.at("cleared");
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_EQ(cleared["scene"]["QuestManager"]["active"]["find-brother"]["currentTask"], "find-brother-2");
    EXPECT_EQ(cleared["scene"]["HUD"]["RecentTask"]["taskName"], "find-brother-2");
    // Her request taken: the brother's quest waits on the lair, hers on Majeed, who is marked in the quarter.
    const Json& asked = d.at("asked");
    EXPECT_EQ(asked["scene"]["QuestManager"]["active"]["find-brother"]["currentTask"], "find-brother-3");
    EXPECT_EQ(asked["scene"]["QuestManager"]["active"]["dunia-request"]["currentTask"], "dunia-request");
    EXPECT_EQ(asked["scene"]["HUD"]["RecentTask"]["taskName"], "dunia-request");
    EXPECT_EQ(d.at("quarter")["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(markOf(d.at("quarter"), "father-tariq-2"), "quest-progress");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Brother-Scarf", "Scarf-Back", "Dunia-Request", "EvilShaman-Clue"}));
    EXPECT_EQ(beatsOf(end, "Brother-Scarf"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Scarf-Back"), upTo(4));
    EXPECT_EQ(beatsOf(end, "Dunia-Request"), upTo(7));
    EXPECT_EQ(beatsOf(end, "EvilShaman-Clue"), upTo(11));
    gorgeAndClueLoaded(end, l);
    expectSaved(2, "EvilShaman-Clue", "tariq-residential");
}

void StoryPlaythrough::gorgeAndClueLoaded(const Json& loaded, const std::string& l) {
    // By Majeed in the quarter at noon: Dunia's request done, its reward waiting, the lair the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 710);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 425);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Brother-Scarf", "Scarf-Back", "Dunia-Request", "EvilShaman-Clue"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("dunia-request")) << quests.dump();
    EXPECT_EQ(quests["active"]["find-brother"]["currentTask"], "find-brother-3");
    EXPECT_EQ(quests["active"]["evil-shaman"]["currentTask"], "evil-shaman");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "evil-shaman");
    // The gorge's chest and drops went to the bag; the ghost's gold is still there.
    EXPECT_EQ(bagOf(loaded)["elixir1"], 5);
    EXPECT_EQ(loaded["scene"]["ItemManager"]["gold"], 243);
    EXPECT_GE(loaded["scene"]["field"]["player"]["level"], 6) << "the gorge's foes raised the hero";
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::lairAndInviteEnd(const Dumps& d, const std::string& l) {
    // The shaman's scene over, his own fight in the hall; the children found end the brother's quest.
    const Json& fight = d.at("fight");
    EXPECT_EQ(fight["scene"]["field"]["map"]["name"], "DungeonEvilShaman");
    EXPECT_EQ(fight["scene"]["EventManager"]["running"], nullptr);
    // He alone, or with the snakes he conjures.
    int shamans = 0;
    for (const auto& e : fight["scene"]["field"]["enemies"]) {
        if (e["kind"] == "evil-shaman") ++shamans;
        else EXPECT_EQ(e["kind"], "old-snake") << fight["scene"]["field"]["enemies"].dump();
    }
    EXPECT_EQ(shamans, 1) << fight["scene"]["field"]["enemies"].dump();
    EXPECT_TRUE(fight["scene"]["QuestManager"]["completed"].contains("find-brother"));
    // His defeat clears the lair before the invitation plays; Masha's worry is the step left.
    const Json& cleared = d.at("cleared");
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_TRUE(cleared["scene"]["QuestManager"]["completed"].contains("evil-shaman"));
    EXPECT_EQ(cleared["scene"]["HUD"]["RecentTask"]["taskName"], "abnormality2");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"EvilShaman-Meeting", "Azalea-Invite"}));
    EXPECT_EQ(beatsOf(end, "EvilShaman-Meeting"), upTo(17));
    EXPECT_EQ(beatsOf(end, "Azalea-Invite"), upTo(25));
    lairAndInviteLoaded(end, l);
    expectSaved(3, "Azalea-Invite", "encampment");
}

void StoryPlaythrough::lairAndInviteLoaded(const Json& loaded, const std::string& l) {
    // The next morning in the hidden encampment, Ziba's invitation the next step.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "encampment");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "1");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 2400);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 483);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"EvilShaman-Meeting", "Azalea-Invite"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    for (const char* q : {"find-brother", "evil-shaman", "abnormality", "dunia-request"})
        EXPECT_TRUE(quests["completed"].contains(q)) << q << " " << quests["completed"].dump();
    EXPECT_EQ(quests["active"]["to-encampment"]["currentTask"], "to-encampment");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "to-encampment");
    const auto& opened = loaded["scene"]["field"]["worldMap"]["openedPlaces"];
    for (const char* place : {"DungeonSnake", "DungeonEvilShaman"})
        EXPECT_NE(std::find(opened.begin(), opened.end(), place), opened.end()) << place << " " << opened.dump();
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::azaleaAndCampEnd(const Dumps& d, const std::string& l) {
    // Azalea met among the weavers: night by the tent, the rest in it the next step.
    const Json& night = d.at("night");
    EXPECT_EQ(night["scene"]["field"]["map"]["name"], "encampment");
    EXPECT_EQ(night["scene"]["field"]["section"], "3");
    EXPECT_EQ(night["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_TRUE(night["scene"]["QuestManager"]["completed"].contains("to-encampment"));
    EXPECT_EQ(night["scene"]["HUD"]["RecentTask"]["taskName"], "azalea-owner1");
    // The raid: the attacked camp's battle map at night, its wave out against the hero.
    const Json& raid = d.at("raid");
    EXPECT_EQ(raid["scene"]["field"]["map"]["name"], "Camp-Battle");
    EXPECT_EQ(raid["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_FALSE(raid["scene"]["field"]["enemies"].empty());
    EXPECT_EQ(raid["scene"]["HUD"]["RecentTask"]["taskName"], "azalea-owner2");
    // The camp cleared, Ziba's captors in its last room.
    const Json& held = d.at("held");
    EXPECT_EQ(held["scene"]["field"]["map"]["name"], "Camp-Battle");
    EXPECT_EQ(held["scene"]["field"]["section"], "5");
    EXPECT_TRUE(started(held, "Azalea-Fight"));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Azalea-Meet", "Azalea-Quest", "Azalea-Fight", "Azalea-End"}));
    EXPECT_EQ(beatsOf(end, "Azalea-Meet"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Azalea-Quest"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Azalea-Fight"), upTo(7));
    EXPECT_EQ(beatsOf(end, "Azalea-End"), upTo(15));
    azaleaAndCampLoaded(end, l);
    auto saved = Json::parse(slurp(docs() / "saveSlot1"));
    EXPECT_EQ(saved["EventManager"]["startedEvent"]["Azalea-End"], true);
    EXPECT_EQ(saved["Player"]["lastPosition"]["map"], "Dulshara");
}

void StoryPlaythrough::azaleaAndCampLoaded(const Json& loaded, const std::string& l) {
    // On the world map with Azalea freed among the hero's djinn; her keeper's quest done, Tariq the next step.
    EXPECT_EQ(loaded["scene"]["type"], "Places");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Azalea-Meet", "Azalea-Quest", "Azalea-Fight", "Azalea-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(loaded["scene"]["field"]["player"]["djinn"]["djinns"], Json::array({"azalea", "ziv"}));
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("azalea-owner")) << quests.dump();
    EXPECT_EQ(quests["active"]["second-djinn"]["currentTask"], "second-djinn");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "second-djinn");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::quakeTalkEnd(const Dumps& d, const std::string& l) {
    // A step into the market after Azalea's release: the town's talk of the quake.
    const Json& talk = d.at("talk");
    EXPECT_EQ(talk["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_EQ(talk["scene"]["EventManager"]["running"]["name"], "Quake-Clue");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Quake-Clue"}));
    EXPECT_EQ(beatsOf(end, "Quake-Clue"), upTo(6));
    quakeTalkLoaded(end, l);
    expectSaved(2, "Quake-Clue", "tariq-market");
}

void StoryPlaythrough::quakeTalkLoaded(const Json& loaded, const std::string& l) {
    // In the market where the townsmen told of the stranger: the quake cave the next step on the panel.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 384);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 612.5);
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(started(loaded, "Quake-Clue"));
    EXPECT_FALSE(started(loaded, "Quake-Meet-End"));
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_EQ(quests["active"]["quake-cave"]["currentTask"], "quake-cave") << quests.dump();
    EXPECT_EQ(quests["active"]["second-djinn"]["currentTask"], "second-djinn") << "Misha's scene is still to come";
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "quake-cave");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::quakeCaveEnd(const Dumps& d, const std::string& l) {
    // The points of nine levels spent on the status page before the cave.
    const auto& status = d.at("spent")["scene"]["HUD"]["PauseMenu"]["pages"]["Status"];
    EXPECT_EQ(status["statPoints"], "0");
    EXPECT_EQ(status["baseStats"]["str"]["text"], "17");
    EXPECT_EQ(status["baseStats"]["vit"]["text"], "17");
    // The cave, opened on the world map by the market's talk, wakes its first hall's foes.
    const Json& cave = d.at("cave");
    EXPECT_EQ(cave["scene"]["field"]["map"]["name"], "DungeonQuake");
    EXPECT_EQ(cave["scene"]["field"]["enemies"].size(), 3u);
    const auto& opened = cave["scene"]["field"]["worldMap"]["openedPlaces"];
    EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonQuake"), opened.end()) << opened.dump();
    // Past the seventh hall the stranger's scene: the hero runs after him into the eighth.
    const Json& stranger = d.at("stranger");
    EXPECT_EQ(stranger["scene"]["field"]["map"]["name"], "DungeonQuake");
    EXPECT_EQ(stranger["scene"]["field"]["section"], "8");
    EXPECT_EQ(stranger["scene"]["EventManager"]["running"]["name"], "Quake-Meet-End");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Quake-Meet-End"}));
    EXPECT_EQ(beatsOf(end, "Quake-Meet-End"), upTo(7));
    quakeCaveLoaded(end, l);
    expectSaved(1, "Quake-Meet-End", "tariq");
}

void StoryPlaythrough::quakeCaveLoaded(const Json& loaded, const std::string& l) {
    // In the square of Tariq by its south gate at noon: the cave's quest done, the black market next.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "1");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 1047);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 974);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Quake-Clue", "Quake-Meet-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("quake-cave")) << quests.dump();
    EXPECT_EQ(quests["active"]["black-market"]["currentTask"], "black-market1");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "black-market1");
    EXPECT_GE(loaded["scene"]["field"]["player"]["level"], 10);
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::mishaClueEnd(const Dumps& d, const std::string& l) {
    // A step inside the south gate: the children's homecoming plays in the square.
    const Json& clue = d.at("clue");
    EXPECT_EQ(clue["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(clue["scene"]["EventManager"]["running"]["name"], "Misha-Clue");
    // The lesson's first step in the quarter: the hand on the player icon, Azalea out of her slot.
    const Json& lesson = d.at("lesson");
    EXPECT_EQ(lesson["scene"]["EventManager"]["running"]["beat"], 8);
    const auto& tutorial = lesson["scene"]["HUD"]["Tutorial"];
    EXPECT_EQ(tutorial["step"], "train-djinn");
    EXPECT_EQ(tutorial["hand"]["visible"], true);
    EXPECT_EQ(lesson["scene"]["field"]["player"]["djinn"]["slots"][1]["djinn"], "") << "Azalea wakes in the lesson";

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Misha-Clue"}));
    EXPECT_EQ(beatsOf(end, "Misha-Clue"), upTo(11));
    // Every step of the lesson started and ended in its turn, each by the tap it teaches.
    std::vector<std::string> steps;
    for (const char* s : {"train-djinn", "menu-djinn", "activate-djinn", "djinn-ziv", "skill-djinn-ziv", "djinn-ziv", "close-pause"})
        for (const char* phase : {"start ", "end "}) steps.push_back(phase + std::string(s));
    EXPECT_EQ(end["scene"]["HUD"]["Tutorial"]["steps"], Json(steps));
    mishaClueLoaded(end, l);
    expectSaved(2, "Misha-Clue", "tariq-residential");
}

void StoryPlaythrough::mishaClueLoaded(const Json& loaded, const std::string& l) {
    // In the quarter at noon where Azalea went into her card: she rides in the second slot
    // training the skill picked in the lesson; her quest is done, the black market next.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "2");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 1375);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 220);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(started(loaded, "Misha-Clue"));
    const auto& slots = loaded["scene"]["field"]["player"]["djinn"]["slots"];
    EXPECT_EQ(slots[0]["djinn"], "ziv");
    EXPECT_EQ(slots[1]["djinn"], "azalea");
    EXPECT_EQ(slots[1]["currentSkill"], 2);
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("second-djinn")) << quests.dump();
    EXPECT_FALSE(quests["active"].contains("second-djinn"));
    EXPECT_EQ(quests["active"]["black-market"]["currentTask"], "black-market1");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "black-market1");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::expectScorpionBet(const Dumps& d) {
    ASSERT_EQ(d.at("square")["scene"]["isGameLoaded"], true);
    ASSERT_EQ(d.at("square")["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(markOf(d.at("square"), "Jameel-Coop"), "quest-available");
    // The first word offers the bet and leads nowhere yet.
    EXPECT_EQ(d.at("offer")["scene"]["HUD"]["PopUp"]["kind"], "quest");
    EXPECT_EQ(d.at("offer")["scene"]["EventManager"]["eventLog"], Json::array());
    EXPECT_EQ(d.at("taken")["scene"]["QuestManager"]["active"]["coop-jameel"]["currentTask"], "scorpion-exterminator");
    // The second word: the nest's mouth with Jameel in the party.
    const Json& nest = d.at("nest");
    EXPECT_EQ(nest["scene"]["field"]["map"]["name"], "DungeonCoop");
    EXPECT_EQ(nest["scene"]["field"]["section"], "1");
    EXPECT_EQ(nest["scene"]["field"]["allies"]["joined"], Json::array({"jameel"}));
    EXPECT_EQ(eventLog(nest), startedAndEnded({"With-Jameel"}));
    // The third room's brood is out against the two of them.
    const Json& brood = d.at("brood");
    EXPECT_EQ(brood["scene"]["field"]["section"], "3");
    int scorpions = 0;
    for (const auto& e : brood["scene"]["field"]["enemies"]) scorpions += e["kind"] == "scorpion";
    EXPECT_EQ(scorpions, 9) << brood["scene"]["field"]["enemies"].dump();
    // The nest cleared: the clear screen, and the hunt counted with the run.
    const Json& cleared = d.at("cleared");
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_TRUE(cleared["scene"]["QuestManager"]["completed"].contains("coop-jameel")) << cleared["scene"]["QuestManager"].dump();
    // The parting over black leaves the hero on the world map without Jameel.
    const Json& end = d.at("end");
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
    EXPECT_EQ(end["scene"]["type"], "Places");
    EXPECT_EQ(eventLog(end), startedAndEnded({"With-Jameel", "Coop-End"}));
    EXPECT_EQ(e2e::beatsOf(end, "Coop-End"), e2e::upTo(1));
    EXPECT_EQ(end["scene"]["field"]["allies"]["joined"], Json::array());
    EXPECT_EQ(missingTexts(end), std::vector<std::string>{});
}

void StoryPlaythrough::scorpionBetEnd(const Dumps& d, const std::string& l) {
    // Back home from the highland Jameel still stands in the square with his bet, and it plays as it did before.
    expectScorpionBet(d);
    if (HasFatalFailure()) return;
    scorpionBetLoaded(d.at("end"), l);
    expectSaved(3, "Coop-End", "Dulshara");
}

void StoryPlaythrough::scorpionBetLoaded(const Json& loaded, const std::string& l) {
    // On the world map, the bet won, the queen of the flies next and her caves open.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Shaman-Mayor", "With-Jameel", "Coop-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_TRUE(quests["completed"].contains("coop-jameel") || quests["finished"].contains("coop-jameel")) << quests.dump();
    EXPECT_EQ(quests["active"]["queen-flies"]["currentTask"], "queen-flies");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "queen-flies");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonFlies"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e

namespace {

using e2e::StoryPlaythrough;
using Json = nlohmann::json;

// The slot Azalea's release left on the world map, edited as an older or later build might
// leave it: Misha's quest past its last task, or the flag of the quake cave's end, of a later
// chain. It loads with one line telling so, and the quake's chain goes on from it: the market's
// talk plays at its trigger and the cave's quest is taken.
TEST_F(StoryPlaythrough, TheSlotAfterAzaleaWithAnUnknownQuestStateOrALaterFlagGoesOn) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    const auto talk = std::find_if(chains.begin(), chains.end(), [](const auto& c) { return c.name == "Quake-Talk"; });
    ASSERT_NE(talk, chains.end());
    const std::string l = "1";
    playChains(chains, static_cast<size_t>(talk - chains.begin()), l);
    if (HasFatalFailure()) return;
    const auto slot = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot1"));
    ASSERT_EQ(slot["QuestManager"]["active"]["second-djinn"]["currentTaskIndex"], 1) << "the slot as the game wrote it";
    const SlotEdit cases[] = {
        {"Misha's quest past its last task", [](auto& s) { s["QuestManager"]["active"]["second-djinn"]["currentTaskIndex"] = 9; },
         "quest \"second-djinn\""},
        {"the cave's end, of a later chain", [](auto& s) { s["EventManager"]["startedEvent"]["Quake-Meet-End"] = true; },
         "ahead of the story"},
    };
    writeFile(file("in.txt"), talk->timeline(l));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEdited(slot, c, 1);
        auto args = baseArgs(talk->end + 1, l, file("in.txt").string());
        args.insert(args.end(), {"--dump", dumpArg(talk->loaded, "loaded.json", "scene.isGameLoaded,log"),
                                 "--dump", dumpArg(talk->end, "end.json", "scene.EventManager,scene.QuestManager.active,log")});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto loaded = json("loaded.json"), end = json("end.json");
        ASSERT_EQ(loaded["scene"]["isGameLoaded"], true);
        EXPECT_EQ(linesWith(loaded, c.told), 1) << loaded["log"].dump(1);
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(eventLog(end), startedAndEnded({"Quake-Clue"}));
        const auto& active = end["scene"]["QuestManager"]["active"];
        EXPECT_EQ(active["quake-cave"]["currentTask"], "quake-cave") << active.dump();
        EXPECT_EQ(active["second-djinn"]["currentTask"], "second-djinn");
    }
}

// The scorpion bet by keys from the slot the quake cave's end saved in the square: a word
// with Jameel before the bet offers it and leads nowhere yet; taken, a second word takes the
// two of them into the nest, whose three rooms are fought with Jameel beside the hero; the
// nest cleared counts the hunt, and the parting over black leaves the hero on the world map
// without Jameel. Its save loads from "Continue".
TEST_F(StoryPlaythrough, TheScorpionBetIsTakenInTheSquareAndHuntedWithJameelByKeys) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    const auto misha = std::find_if(chains.begin(), chains.end(), [](const auto& c) { return c.name == "Misha-Clue"; });
    ASSERT_NE(misha, chains.end());
    const std::string l = "1";
    playChains(chains, static_cast<size_t>(misha - chains.begin()), l);
    if (HasFatalFailure()) return;

    in << continueTo(1);
    auto hold = [&](const char* key, long from, long until) {
        at(from, std::string("key-down ") + key);
        at(until, std::string("key-up ") + key);
    };
    auto blows = [&](long from, long until) {
        for (long f = from; f < until; f += 12) at(f, "key J");
    };
    // Up the square to Jameel; his line, the offer's "Accept", his dare and its first answer
    // (one scorpion); a second word.
    hold("Up", 400, 510);
    hold("Left", 510, 575);
    at(600, "key J");
    for (long f : {640, 670, 700}) at(f, "tap 284 295");
    at(760, "tap 329 278");
    for (long f : {820, 850}) at(f, "tap 284 295");
    at(880, "tap 133 96");
    at(1000, "key J");
    // The mouth's three, then east through its door.
    hold("Right", 1400, 1460);
    blows(1460, 1700);
    hold("Down", 1700, 1730);
    blows(1730, 1900);
    hold("Up", 1900, 1930);
    hold("Right", 1930, 2030);
    hold("Right", 2100, 2160);
    // The tunnels' six, then down through the south door.
    hold("Right", 2400, 2460);
    blows(2460, 2850);
    hold("Down", 2850, 2890);
    blows(2890, 3150);
    hold("Down", 3150, 3250);
    hold("Down", 3300, 3340);
    // The brood's nine and the big one among them.
    hold("Down", 3620, 3680);
    blows(3680, 4420);
    hold("Left", 4420, 4470);
    hold("Up", 4470, 4500);
    blows(4500, 4600);
    hold("Left", 4600, 4640);
    blows(4640, 4800);
    // The clear screen tapped through; on the world map its save button, slot 3, "Save", OK, close.
    for (long f = 5500; f < 5500 + 18 * 30; f += 30) at(f, "tap 284 160");
    for (auto [f, tap] : std::initializer_list<std::pair<long, const char*>>{
             {6600, "tap 504 138"}, {6620, "tap 383 261"}, {6630, "tap 329 182"}, {6660, "tap 284 182"}, {6680, "tap 18 17"}})
        at(f, tap);
    writeFile(file("in.txt"), in.str());
    auto args = baseArgs(6751, l, file("in.txt").string());
    // The bet's own keys are timed with the lines skipped, as this scenario was written.
    args.insert(args.end(), {"--set", "skipDialogs=true"});
    const std::vector<std::pair<const char*, long>> dumps{{"square", 580}, {"offer", 740}, {"taken", 950},
                                                          {"nest", 1300}, {"brood", 3650}, {"cleared", 5450}, {"end", 6750}};
    for (const auto& [name, f] : dumps) args.insert(args.end(), {"--dump", dumpArg(f, std::string(name) + ".json", kScorpionBetParts)});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Dumps d;
    for (const auto& [name, f] : dumps) d[name] = json(std::string(name) + ".json");
    expectScorpionBet(d);
    if (HasFatalFailure()) return;
    // Jameel gone home, the black market next.
    EXPECT_EQ(d["end"]["scene"]["HUD"]["RecentTask"]["taskName"], "black-market1");
    expectSaved(3, "Coop-End", "Dulshara");

    writeFile(file("continue.txt"), continueTo(3));
    r = run({"--headless", "--frames", "451", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set", "lang=" + l,
             "--input", file("continue.txt").string(), "--dump", dumpArg(450, "loaded.json", "scene.isGameLoaded,scene.type,scene.QuestManager,scene.EventManager,log")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json loaded = json("loaded.json");
    ASSERT_EQ(loaded["scene"]["isGameLoaded"], true);
    EXPECT_EQ(loaded["scene"]["type"], "Places");
    EXPECT_TRUE(loaded["scene"]["QuestManager"]["completed"].contains("coop-jameel"));
    for (const char* e : {"With-Jameel", "Coop-End"}) EXPECT_TRUE(started(loaded, e)) << e;
}

} // namespace
