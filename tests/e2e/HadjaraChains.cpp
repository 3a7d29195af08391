// The story playthrough's checks for chapter 2 in Hadjara: the circus's rewards taken and
// the points spent in the rebels' hall, the night road with Lila from New Rabab's edge to
// Hadjara's valley, the climb, the temple's teacher and the first night; Lila's task in the
// town; the silent ruins fought through to the way down and the talk at their bottom; Lila
// in town and the cardinal's ceremony on the temple's grounds; the lightless cave, its swim
// and its bottom. Each chain's end and its slot loaded from "Continue".
#include "ChainState.h"
#include "StoryPlaythrough.h"

namespace e2e {

namespace {

// The slots the Hadjara chains save in, each another than the one it loaded.
constexpr int kNightRoadSlot = 1, kLilaTaskSlot = 2, kSilentRuinsSlot = 3, kCeremonySlot = 1, kDarkCaveSlot = 2;

int baseStat(const Json& d, const char* stat) {
    return std::stoi(d["scene"]["HUD"]["PauseMenu"]["pages"]["Status"]["baseStats"][stat]["text"].get<std::string>());
}
int gold(const Json& d) { return d["scene"]["ItemManager"]["gold"].get<int>(); }

// The quest page emptied of the rewards waiting at `start`, their gold in the purse.
void expectClaimed(const Json& start, const Json& claimed, const std::vector<std::string>& quests, int rewardsGold) {
    const auto& waiting = start["scene"]["QuestManager"]["completed"];
    for (const auto& q : quests) EXPECT_TRUE(waiting.contains(q)) << q << " waits on the quest page";
    EXPECT_EQ(waiting.size(), quests.size()) << waiting.dump();
    EXPECT_TRUE(claimed["scene"]["QuestManager"]["completed"].empty()) << claimed["scene"]["QuestManager"]["completed"].dump();
    for (const auto& q : quests) EXPECT_EQ(claimed["scene"]["QuestManager"]["finished"][q]["status"], "finished") << q;
    EXPECT_EQ(gold(claimed), gold(start) + rewardsGold);
}

bool opened(const Json& d, const std::string& place) {
    const auto& places = d["scene"]["field"]["worldMap"]["openedPlaces"];
    return std::find(places.begin(), places.end(), place) != places.end();
}

// On the world map, the walker standing at a dungeon's place.
void expectOnTheMapAt(const Json& d, const std::string& place) {
    ASSERT_TRUE(gameLoaded(d, "Dulshara"));
    EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(d["scene"]["field"]["worldMap"]["marker"]["lastPlace"], place);
}

} // namespace

void StoryPlaythrough::nightRoadEnd(const Dumps& d, const std::string& l) {
    // In the rebels' hall the circus's two rewards are taken and the points spent: the circus
    // left him at strength 40 and vitality 39 with nine points, the rewards' two levels bring six.
    const Json &start = d.at("start"), &claimed = d.at("claimed");
    expectClaimed(start, claimed, {"free-magdalene", "hadjara-path"}, 570 + 570);
    EXPECT_EQ(start["scene"]["field"]["player"]["level"], 27);
    EXPECT_EQ(start["scene"]["field"]["player"]["statPoint"], 9);
    EXPECT_EQ(claimed["scene"]["field"]["player"]["level"], 29);
    EXPECT_EQ(claimed["scene"]["field"]["player"]["statPoint"], 0);
    EXPECT_EQ(baseStat(claimed, "str"), 40 + 8);
    EXPECT_EQ(baseStat(claimed, "vit"), 39 + 7);
    // At Lila's waiting spot by the town's edge, waiting for her is the step on the panel.
    const Json& rabab = d.at("rabab");
    ASSERT_TRUE(standingIn(rabab, "new-rabab", "1", 1705, 1006, "noon"));
    EXPECT_EQ(eventLog(rabab), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(panelTask(rabab), "meet-lila1");
    // The night road ends in Hadjara's valley at noon, the climb the next step.
    const Json& valley = d.at("valley");
    ASSERT_TRUE(standingIn(valley, "hadjara-rural", "2", 1460, 700, "noon"));
    EXPECT_EQ(eventLog(valley), startedAndEnded({"Hadjara-Start"}));
    EXPECT_EQ(taskOf(valley, "meet-lila"), "meet-lila2");
    EXPECT_EQ(panelTask(valley), "meet-lila2");
    // Alone on the ledge's top, the temple the next step.
    const Json& ledge = d.at("ledge");
    ASSERT_TRUE(standingIn(ledge, "hadjara-rural", "1", 700, 625, "noon"));
    EXPECT_EQ(eventLog(ledge), startedAndEnded({"Hadjara-Start", "Hadjara-Start-2"}));
    EXPECT_EQ(taskOf(ledge, "meet-lila"), "not active");
    EXPECT_TRUE(ledge["scene"]["QuestManager"]["completed"].contains("meet-lila")) << "its reward waits on the quest page";
    EXPECT_EQ(taskOf(ledge, "follow-lila"), "follow-lila1");
    EXPECT_EQ(panelTask(ledge), "follow-lila1");
    // Inside the temple's gate the teacher has met him; a bed for the night is next.
    const Json& temple = d.at("temple");
    ASSERT_TRUE(standingIn(temple, "hadjara-temple", "1", 1380, 1420, "noon"));
    EXPECT_EQ(eventLog(temple), startedAndEnded({"Hadjara-Start", "Hadjara-Start-2", "Hadjara-Teacher"}));
    EXPECT_EQ(panelTask(temple), "follow-lila2");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Start", "Hadjara-Start-2", "Hadjara-Teacher", "Hadjara-First-Sleep"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Start"), upTo(16));
    EXPECT_EQ(beatsOf(end, "Hadjara-Start-2"), upTo(7));
    EXPECT_EQ(beatsOf(end, "Hadjara-Teacher"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Hadjara-First-Sleep"), upTo(6));
    nightRoadLoaded(end, l);
    expectSaved(kNightRoadSlot, "Hadjara-First-Sleep", "hadjara-temple");
}

void StoryPlaythrough::nightRoadLoaded(const Json& loaded, const std::string& l) {
    // Shooed out by the teacher at noon, inside the temple's gate: Hadjara in the Book, the town the step.
    ASSERT_TRUE(standingIn(loaded, "hadjara-temple", "1", 1300, 1300, "noon"));
    for (const char* e : {"Hadjara-Start", "Hadjara-Start-2", "Hadjara-Teacher", "Hadjara-First-Sleep"})
        EXPECT_TRUE(started(loaded, e)) << e;
    const auto& towns = loaded["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListTown"];
    EXPECT_TRUE(std::any_of(towns.begin(), towns.end(), [](const Json& e) { return e["id"] == "hadjara"; })) << towns.dump();
    EXPECT_EQ(taskOf(loaded, "follow-lila"), "follow-lila3");
    EXPECT_EQ(panelTask(loaded), "follow-lila3");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::lilaTaskEnd(const Dumps& d, const std::string& l) {
    // Through the countryside's door into the town, Lila not yet met.
    const Json& town = d.at("town");
    ASSERT_TRUE(standingIn(town, "hadjara", "2", 2380, 1100, "noon"));
    EXPECT_EQ(eventLog(town), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_FALSE(opened(town, "hadjara")) << "the town opens on the world map with her task";

    // A step in, her task: the temple's trials, the silent ruins the step on the panel.
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Task"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Task"), upTo(6));
    EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains("follow-lila")) << "its reward waits on the quest page";
    lilaTaskLoaded(end, l);
    expectSaved(kLilaTaskSlot, "Hadjara-Task", "hadjara");
}

void StoryPlaythrough::lilaTaskLoaded(const Json& loaded, const std::string& l) {
    // Where her task left him in the town at noon, the town on the world map, the ruins the step.
    ASSERT_TRUE(standingIn(loaded, "hadjara", "2", 2168, 1109, "noon"));
    EXPECT_TRUE(started(loaded, "Hadjara-Task"));
    EXPECT_TRUE(opened(loaded, "hadjara"));
    EXPECT_EQ(taskOf(loaded, "follow-lila"), "not active");
    EXPECT_EQ(taskOf(loaded, "dungeon-temple"), "dungeon-temple1");
    EXPECT_EQ(panelTask(loaded), "dungeon-temple1");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::silentRuinsEnd(const Dumps& d, const std::string& l) {
    // In the town the road's and the temple's rewards are taken.
    expectClaimed(d.at("start"), d.at("claimed"), {"follow-lila", "meet-lila"}, 260 + 280);
    // On the world map the quest has opened the ruins, the step on the panel.
    const Json& map = d.at("map");
    ASSERT_TRUE(gameLoaded(map, "Dulshara"));
    EXPECT_TRUE(opened(map, "DungeonSilence"));
    EXPECT_EQ(panelTask(map), "dungeon-temple1");
    const Json& entrance = d.at("entrance");
    ASSERT_TRUE(gameLoaded(entrance, "DungeonSilence"));
    EXPECT_EQ(entrance["scene"]["field"]["section"], "1");
    EXPECT_EQ(eventLog(entrance), (std::vector<std::pair<std::string, std::string>>{}));
    // The three halls behind the entrance fought clear, the fallen trunk takes him down.
    const Json& trunk = d.at("trunk");
    EXPECT_EQ(runningEvent(trunk), "Silence-Recurrent");
    EXPECT_TRUE(trunk["scene"]["field"]["enemies"].empty()) << trunk["scene"]["field"]["enemies"].dump();
    const Json& below = d.at("below");
    ASSERT_TRUE(standingIn(below, "DungeonSilence", "6", 2125, 2763, "noon"));
    EXPECT_EQ(eventLog(below), startedAndEnded({"Silence-Recurrent"}));
    EXPECT_EQ(panelTask(below), "dungeon-temple1");

    // The talk at the bottom ends on the world map at the ruins, which saved the game there.
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Silence-Recurrent", "Hadjara-Temple-Silence"}));
    EXPECT_EQ(beatsOf(end, "Silence-Recurrent"), upTo(10));
    EXPECT_EQ(beatsOf(end, "Hadjara-Temple-Silence"), upTo(5));
    silentRuinsLoaded(end, l);
    expectSaved(0, "Hadjara-Temple-Silence", "Dulshara");
    expectSaved(kSilentRuinsSlot, "Hadjara-Temple-Silence", "Dulshara");
}

void StoryPlaythrough::silentRuinsLoaded(const Json& loaded, const std::string& l) {
    // On the world map at the ruins, the first trial passed: finding Lila in town is the step.
    expectOnTheMapAt(loaded, "DungeonSilence");
    for (const char* e : {"Silence-Recurrent", "Hadjara-Temple-Silence"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "dungeon-temple"), "dungeon-temple2");
    EXPECT_EQ(panelTask(loaded), "dungeon-temple2");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::ceremonyEnd(const Dumps& d, const std::string& l) {
    // Lila meets him in the town's upper half; the ceremony is the step.
    const Json& met = d.at("met");
    ASSERT_TRUE(standingIn(met, "hadjara", "2", 1800, 1200, "noon"));
    EXPECT_EQ(eventLog(met), startedAndEnded({"Hadjara-Temple-Clue"}));
    EXPECT_EQ(panelTask(met), "dungeon-temple3");
    // On the temple's grounds nothing plays until the foot of the aisle.
    const Json& grounds = d.at("grounds");
    ASSERT_TRUE(gameLoaded(grounds, "hadjara-temple2"));
    EXPECT_EQ(grounds["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(eventLog(grounds), startedAndEnded({"Hadjara-Temple-Clue"}));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Temple-Clue", "Hadjara-Temple-Clue-2"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Temple-Clue"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Hadjara-Temple-Clue-2"), upTo(8));
    ceremonyLoaded(end, l);
    expectSaved(kCeremonySlot, "Hadjara-Temple-Clue-2", "hadjara-temple2");
}

void StoryPlaythrough::ceremonyLoaded(const Json& loaded, const std::string& l) {
    // Where they watched the procession, at noon: the trial of darkness is the step.
    ASSERT_TRUE(standingIn(loaded, "hadjara-temple2", "1", 2518, 1269, "noon"));
    for (const char* e : {"Hadjara-Temple-Clue", "Hadjara-Temple-Clue-2"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "dungeon-temple"), "dungeon-temple4");
    EXPECT_EQ(panelTask(loaded), "dungeon-temple4");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::darkCaveEnd(const Dumps& d, const std::string& l) {
    // On the world map the quest has opened the lightless cave, the step on the panel.
    const Json& map = d.at("map");
    ASSERT_TRUE(gameLoaded(map, "Dulshara"));
    EXPECT_TRUE(opened(map, "DungeonDarkness"));
    EXPECT_EQ(panelTask(map), "dungeon-temple4");
    EXPECT_EQ(eventLog(map), (std::vector<std::pair<std::string, std::string>>{}));
    const Json& cave = d.at("cave");
    ASSERT_TRUE(gameLoaded(cave, "DungeonDarkness"));
    EXPECT_EQ(cave["scene"]["field"]["section"], "1");
    // The drowned hall's pack fought, the window takes him across to the far bank.
    EXPECT_EQ(runningEvent(d.at("swimming")), "Hadjara-Swim-Recurrent");
    const Json& bank = d.at("farBank");
    ASSERT_TRUE(standingIn(bank, "DungeonDarkness", "5", 3540, 1050, "noon"));
    EXPECT_EQ(eventLog(bank), startedAndEnded({"Hadjara-Swim-Recurrent"}));
    EXPECT_EQ(panelTask(bank), "dungeon-temple4");
    // The bank's door takes him down to the cave's bottom.
    const Json& bottom = d.at("bottom");
    ASSERT_TRUE(gameLoaded(bottom, "DungeonDarkness"));
    EXPECT_EQ(bottom["scene"]["field"]["section"], "9");
    EXPECT_EQ(eventLog(bottom), startedAndEnded({"Hadjara-Swim-Recurrent"}));

    // Ziv's talk at the bottom ends on the world map at the cave: both trials passed, the
    // teacher's quest done with its reward waiting, the inventor's house the step.
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Swim-Recurrent", "Hadjara-Enlightment"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Swim-Recurrent"), upTo(5));
    EXPECT_EQ(beatsOf(end, "Hadjara-Enlightment"), upTo(6));
    EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains("dungeon-temple")) << "its reward waits on the quest page";
    darkCaveLoaded(end, l);
    expectSaved(0, "Hadjara-Enlightment", "Dulshara");
    expectSaved(kDarkCaveSlot, "Hadjara-Enlightment", "Dulshara");
}

void StoryPlaythrough::darkCaveLoaded(const Json& loaded, const std::string& l) {
    // On the world map at the cave; the valley of death waits for the inventor's word.
    expectOnTheMapAt(loaded, "DungeonDarkness");
    for (const char* e : {"Hadjara-Swim-Recurrent", "Hadjara-Enlightment"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "dungeon-temple"), "not active");
    EXPECT_EQ(taskOf(loaded, "inventor-start"), "inventor-start1");
    EXPECT_EQ(panelTask(loaded), "inventor-start1");
    EXPECT_FALSE(opened(loaded, "DungeonDeath"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
