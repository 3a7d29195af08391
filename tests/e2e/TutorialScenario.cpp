// The story played from the title's "New Game" with taps, keys and stick
// touches only, chain by chain as tests/e2e/Playthrough.txt gives it: each event
// starts at its trigger and plays its beats in order, the lessons show the hand
// where they teach, the main quests move task by task, and each chain's save
// loads from the title's "Continue".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "Picture.h"
#include "StoryPlaythrough.h"

namespace {

using e2e::beatsOf;
using e2e::upTo;
using e2e::kNewGame;
using e2e::kYes;
using e2e::kNameShift;
using e2e::StoryPlaythrough;
using e2e::TutorialChain;
using Json = nlohmann::json;

// One piece of the story in one language a test: each plays from the story slot
// before its first chain (the first from New Game) in a folder of its own, so the
// suite runs them side by side and a fault in one leaves the others checked. The
// kept slots join them: the piece that plays a kept chain checks it left the slot
// the next piece starts from.
class StoryPlaythroughPiece : public StoryPlaythrough, public ::testing::WithParamInterface<e2e::PlaythroughPiece> {};

TEST_P(StoryPlaythroughPiece, EachChainPlaysFromTheSlotBeforeItToItsEndSavesAndLoadsFromContinue) {
    const auto& piece = GetParam();
    ASSERT_EQ(piece.error, "");
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_GE(chains.size(), 2u);
    ASSERT_LT(piece.last, chains.size());
    const std::string l = piece.lang;
    SCOPED_TRACE("language " + l);
    // Each language starts a game of its own: no slot yet.
    std::filesystem::remove_all(docs());
    writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const char* carry = e2e::rewritingStorySlots();
    const auto carried = carry ? std::filesystem::path(carry) / e2e::languageName(l) : std::filesystem::path();
    const Checks* before = nullptr;
    if (piece.first > 0) {
        const auto& last = chains[piece.first - 1];
        SCOPED_TRACE("from the story slot of " + last.name);
        ASSERT_TRUE(last.kept);
        if (carry) {
            ASSERT_TRUE(std::filesystem::is_directory(carried)) << "the piece before was not played into " << carried;
            e2e::copyDocuments(carried, docs());
        } else {
            startFromStorySlot(last, l);
            if (HasFatalFailure()) return;
        }
        auto found = chainChecks().find(last.name);
        ASSERT_NE(found, chainChecks().end());
        before = &found->second;
    }
    for (size_t i = piece.first; i <= piece.last; ++i) {
        const auto& chain = chains[i];
        SCOPED_TRACE("chain " + chain.name);
        auto found = chainChecks().find(chain.name);
        ASSERT_NE(found, chainChecks().end()) << "the chain has no checks in the scenario";
        const Checks& checks = found->second;
        ASSERT_EQ(chain.loaded >= 0, before != nullptr) << "every chain but the first loads the slot of the one before";
        writeFile(file("in.txt"), chain.timeline(l));
        auto args = baseArgs(chain.end + 1, l, file("in.txt").string());
        const std::string tag = chain.name + l;
        watchSight(args, chain, tag, l);
        auto dumpTo = [&](const std::string& name, long frame, const std::string& parts) {
            args.insert(args.end(), {"--dump", parts.empty() ? dumpArg(frame, name + tag + ".json") : dumpArg(frame, name + tag + ".json", parts)});
        };
        dumpTo("end", chain.end, "");
        if (chain.loaded >= 0) dumpTo("loaded", chain.loaded, "");
        for (const auto& [name, frame, parts] : checks.dumps) dumpTo(name, chain.frameOf(name, frame), parts);
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Dumps dumps;
        dumps["end"] = json("end" + tag + ".json");
        ASSERT_EQ(dumps["end"]["scene"]["isGameLoaded"], true);
        if (chain.loaded >= 0) {
            const Json loaded = json("loaded" + tag + ".json");
            SCOPED_TRACE("loaded from Continue");
            ASSERT_EQ(loaded["scene"]["isGameLoaded"], true);
            EXPECT_TRUE(e2e::errorLines(loaded).empty()) << loaded["log"].dump(1);
            (this->*before->afterLoad)(loaded, l);
            e2e::expectWayfinding(chain.name, loaded);
        }
        for (const auto& [name, frame, parts] : checks.dumps) dumps[name] = json(name + tag + ".json");
        EXPECT_TRUE(e2e::errorLines(dumps["end"]).empty()) << dumps["end"]["log"].dump(1);
        EXPECT_EQ(missingTexts(dumps["end"]), std::vector<std::string>{});
        expectSight(chain, l, tag, dumps["end"]);
        if (watched(l)) expectWatched(chain, tag, dumps["end"]);
        auto steps = e2e::storyQuestSteps();
        for (long f = kSightEvery; f < chain.end; f += kSightEvery) steps.add(f, json("sight" + std::to_string(f) + tag + ".json"));
        steps.finish();
        EXPECT_EQ(steps.faults, std::vector<std::string>{}) << "what keeps a player from finding the quests' next steps";
        ASSERT_TRUE(std::filesystem::exists(docs() / ("saveSlot" + std::to_string(chain.slot)))) << "the chain's slot";
        (this->*checks.atEnd)(dumps, l);
        if (chain.kept) expectStorySlot(chain, l);
        before = &checks;
    }
    if (carry) {
        std::filesystem::remove_all(carried);
        e2e::copyDocuments(docs(), carried);
    }
    if (piece.last + 1 < chains.size()) return;
    // The last chain's slot from "Continue".
    SCOPED_TRACE("the last chain loaded from Continue");
    writeFile(file("continue.txt"), continueTo(chains.back().slot));
    auto r = run({"--headless", "--frames", "451", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set",
                  "lang=" + l, "--input", file("continue.txt").string(), "--dump", dumpArg(450, "loaded" + l + ".json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto loaded = json("loaded" + l + ".json");
    ASSERT_EQ(loaded["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(e2e::errorLines(loaded).empty()) << loaded["log"].dump(1);
    (this->*before->afterLoad)(loaded, l);
    if (chains.back().name == kTheStorysLastChain) expectTheEndOfTheStory(l);
}

// Named by the language and the piece's first chain ("English_Kareem_Errand").
INSTANTIATE_TEST_SUITE_P(EveryLanguage, StoryPlaythroughPiece, ::testing::ValuesIn(e2e::playthroughPieces()),
                         [](const ::testing::TestParamInfo<e2e::PlaythroughPiece>& i) {
                             std::string name = e2e::languageName(i.param.lang) + "_" + i.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// The morning after the flight with its lines shown, each closed by a tap on the box, in Japanese: every
// line of the scene is on the screen in its turn, written, with its speaker, the hero by the name the player
// typed where the line names him.
TEST_F(StoryPlaythrough, TheMorningInTheHouseShowsEveryLineWrittenWithTheHerosName) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_GE(chains.size(), 2u);
    const std::string l = "2";
    writeFile(file("in.txt"), chains[0].timeline(l));
    auto r = run(baseArgs(chains[0].end + 1, l, file("in.txt").string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The second chain to the bed's "Sleep", then a tap on the box now and then.
    constexpr long kAsleep = 700, kUp = 1948, kEvery = 4; // kUp on the dumps' grid
    std::istringstream second(chains[1].timeline(l));
    std::string line, input;
    while (std::getline(second, line))
        if (std::stol(line) < kAsleep) input += line + "\n";
    for (long f = kAsleep; f <= kUp; f += 16) input += std::to_string(f) + " tap 284 295\n";
    writeFile(file("lines.txt"), input);
    std::vector<std::string> args{"--headless", "--frames", std::to_string(kUp + 1), "--set", "isSplashScreen=false",
                                  "--set", "gameMode=menu", "--set", "skipDialogs=false", "--set", "lang=" + l,
                                  "--input", file("lines.txt").string()};
    for (long f = kAsleep; f <= kUp; f += kEvery)
        args.insert(args.end(), {"--dump", dumpArg(f, "l" + std::to_string(f) + ".json", "scene.isGameLoaded,scene.HUD.Dialog,scene.EventManager.running,log")});
    r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto first = json("l" + std::to_string(kAsleep) + ".json");
    ASSERT_EQ(first["scene"]["isGameLoaded"], true);
    ASSERT_EQ(first["scene"]["EventManager"]["running"]["name"], "Zared-Wakeup");
    std::vector<std::pair<std::string, std::string>> lines; // speaker and text, each line once
    for (long f = kAsleep; f <= kUp; f += kEvery) {
        auto d = json("l" + std::to_string(f) + ".json");
        const auto& box = d["scene"]["HUD"]["Dialog"];
        if (box["visible"] != true || box["typing"] == true) continue;
        const std::string speaker = box["speaker"].is_string() ? box["speaker"].get<std::string>() : "";
        const std::string text = box["text"].is_string() ? box["text"].get<std::string>() : "";
        SCOPED_TRACE("frame " + std::to_string(f) + ": " + speaker + ": " + text);
        EXPECT_FALSE(text.empty()) << "an empty box";
        EXPECT_FALSE(speaker.empty());
        for (const auto& t : {speaker, text})
            for (const char* raw : {"/p", "/a[", "#WORDS:", "localized nil", "zared", "kareem"}) EXPECT_EQ(t.find(raw), std::string::npos) << raw;
        if (lines.empty() || lines.back() != std::make_pair(speaker, text)) lines.emplace_back(speaker, text);
    }
    // The dark line, Kareem's seven of the exchange and the hero's eleven after it.
    ASSERT_EQ(lines.size(), 19u);
    int hero = 0;
    for (const auto& [speaker, text] : lines) hero += speaker == "Ali";
    EXPECT_EQ(hero, 14) << "the hero speaks by the name typed";
    EXPECT_EQ(beatsOf(json("l" + std::to_string(kUp) + ".json"), "Zared-Wakeup"), upTo(8));
}

// The slot the second chain saved, edited as an older or later build might leave it: the main quest in a
// state the story does not know, or the flag of a later chain's scene. It loads with one line telling so,
// and the third chain plays on from it as from the slot the game wrote: Kareem's scene at its trigger.
TEST_F(StoryPlaythrough, AChainSlotWithAnUnknownQuestStateOrALaterFlagGoesOnFromTheLastStateItKnows) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_GE(chains.size(), 3u);
    const std::string l = "1";
    playChains(chains, 2, l);
    if (HasFatalFailure()) return;
    const auto slot = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot1"));
    ASSERT_EQ(slot["QuestManager"]["active"]["nightjar"]["currentTaskIndex"], 3) << "the slot as the game wrote it";
    const SlotEdit cases[] = {
        {"the quest past its last task", [](auto& s) { s["QuestManager"]["active"]["nightjar"]["currentTaskIndex"] = 9; },
         "quest \"nightjar\""},
        {"the quest waiting on Jameel, met already", [](auto& s) { s["QuestManager"]["active"]["nightjar"]["currentTaskIndex"] = 1; },
         "quest \"nightjar\""},
        {"the talk in the house, of a later chain", [](auto& s) { s["EventManager"]["startedEvent"]["Meet-In-House"] = true; },
         "ahead of the story"},
    };
    const auto& third = chains[2];
    writeFile(file("in.txt"), third.timeline(l));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEdited(slot, c, 1);
        std::filesystem::remove(docs() / "saveSlot2");
        auto args = baseArgs(third.end + 1, l, file("in.txt").string());
        args.insert(args.end(), {"--dump", dumpArg(third.loaded, "loaded.json", "scene.isGameLoaded,scene.QuestManager.active,log"),
                                 "--dump", dumpArg(third.end, "end.json", "scene.EventManager,scene.QuestManager.active,log")});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto loaded = json("loaded.json"), end = json("end.json");
        ASSERT_EQ(loaded["scene"]["isGameLoaded"], true);
        EXPECT_EQ(linesWith(loaded, c.told), 1) << loaded["log"].dump(1);
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(loaded["scene"]["QuestManager"]["active"]["nightjar"]["currentTask"], "nightjar3");
        EXPECT_EQ(eventLog(end), startedAndEnded({"Kareem-Quest"}));
        EXPECT_EQ(end["scene"]["QuestManager"]["active"]["nightjar"]["currentTask"], "nightjar4");
        EXPECT_EQ(end["scene"]["QuestManager"]["active"]["find-toad-tongue"]["currentTask"], "find-toad-tongue");
    }
}

// The same for the slot Kareem's scene left: the room quest past its last task, or the ghost's flag of a
// later chain. It loads with one line telling so, and the armadillo chain goes on from it: Yaqin's quest
// taken beside the room quest still on its armadillo task.
TEST_F(StoryPlaythrough, TheSlotBeforeTheArmadilloWithAnUnknownQuestStateOrALaterFlagGoesOn) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    const auto armadillo = std::find_if(chains.begin(), chains.end(), [](const auto& c) { return c.name == "Armadillo-And-Meeting"; });
    ASSERT_NE(armadillo, chains.end());
    const std::string l = "1";
    playChains(chains, static_cast<size_t>(armadillo - chains.begin()), l);
    if (HasFatalFailure()) return;
    const auto slot = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot1"));
    ASSERT_EQ(slot["QuestManager"]["active"]["to-room"]["currentTaskIndex"], 2) << "the slot as the game wrote it";
    const SlotEdit cases[] = {
        {"the room quest past its last task", [](auto& s) { s["QuestManager"]["active"]["to-room"]["currentTaskIndex"] = 9; },
         "quest \"to-room\""},
        {"the ghost's scene, of a later chain", [](auto& s) { s["EventManager"]["startedEvent"]["Ghost-Start"] = true; },
         "ahead of the story"},
    };
    constexpr long kTaken = 1300; // Yaqin's quest accepted
    writeFile(file("in.txt"), armadillo->timeline(l));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeEdited(slot, c, 1);
        auto args = baseArgs(kTaken + 1, l, file("in.txt").string());
        args.insert(args.end(), {"--dump", dumpArg(armadillo->loaded, "loaded.json", "scene.isGameLoaded,log"),
                                 "--dump", dumpArg(kTaken, "taken.json", "scene.QuestManager.active,log")});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto loaded = json("loaded.json"), taken = json("taken.json");
        ASSERT_EQ(loaded["scene"]["isGameLoaded"], true);
        EXPECT_EQ(linesWith(loaded, c.told), 1) << loaded["log"].dump(1);
        EXPECT_TRUE(e2e::errorLines(taken).empty()) << taken["log"].dump(1);
        const auto& active = taken["scene"]["QuestManager"]["active"];
        EXPECT_EQ(active["to-room"]["currentTask"], "djinn-check2") << active.dump();
        EXPECT_EQ(active["armadillo"]["currentTask"], "kill-armadillo");
    }
}

} // namespace

namespace e2e {

const std::map<std::string, StoryPlaythrough::Checks>& StoryPlaythrough::chainChecks() {
    // Frames of the first chain's lessons, which come kNameShift later for the name the player types.
    // The parts the Zuhal chains read: the world map's marker and place panel; the hero where he stands and the story.
    const std::string kOnTheMap = "scene.isGameLoaded,scene.field.current,scene.field.worldMap.marker,scene.HUD.PlaceHUD.panel";
    const std::string kOnTheField = "scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,scene.EventManager,"
                                    "scene.QuestManager,scene.DayTime,scene.HUD.RecentTask";
    // The purse, the quest page's waiting rewards and the status page, before and after a claim.
    const std::string kPurse = "scene.field.player,scene.QuestManager,scene.ItemManager.gold,scene.HUD.PauseMenu.pages.Status";
    static const std::map<std::string, Checks> table{
        {"Tutorial-To-Tariq",
         {{{"action", 1890 + kNameShift, ""}, {"roulette", 4390 + kNameShift, ""}, {"drawing", 2450 + kNameShift, ""},
           {"drawn", 2478 + kNameShift, ""}, {"held", 2620 + kNameShift, ""}, {"stillHeld", kFirstBlow - 10 + kNameShift, ""},
           {"afterFight", 3880 + kNameShift, ""}, {"healed", 4600 + kNameShift, ""}, {"item", 4500 + kNameShift, ""},
           {"dagger", 9290, ""}, {"tariq", kArrival, ""},
           {"claim", kClaim + kNameShift - 5, "scene.HUD.Tutorial,scene.HUD.PauseMenu.isTutorial"}},
          &StoryPlaythrough::tutorialToTariqEnd, &StoryPlaythrough::tutorialToTariqLoaded}},
        {"Jameel-And-Dunia",
         {{{"asleep", 700, "scene.EventManager,scene.HUD.Dialog"},
           {"awake", 1650, "scene.field,scene.QuestManager,scene.HUD.RecentTask,scene.DayTime"},
           {"metJameel", 3380, "scene.field,scene.QuestManager,scene.HUD.RecentTask,scene.EventManager"}},
          &StoryPlaythrough::jameelAndDuniaEnd, &StoryPlaythrough::jameelAndDuniaLoaded}},
        {"Kareem-Errand", {{}, &StoryPlaythrough::kareemErrandEnd, &StoryPlaythrough::kareemErrandLoaded}},
        {"Toad-Marsh",
         {{{"cleared", 10800, "scene.HUD.ClearDungeon,scene.QuestManager.active,scene.field.map"}},
          &StoryPlaythrough::toadMarshEnd, &StoryPlaythrough::toadMarshLoaded}},
        {"Tutorial-Wanted-To-Kareem",
         {{{"guards", 1100, "scene.isGameLoaded,scene.field.map,scene.EventManager.running"},
           {"orbs", 4000, "scene.HUD.Tutorial,scene.OrbManager,scene.field.player"}},
          &StoryPlaythrough::wantedToKareemEnd, &StoryPlaythrough::wantedToKareemLoaded}},
        {"Armadillo-And-Meeting",
         {{{"taken", 1300, "scene.QuestManager.active"},
           {"road", 1470, "scene.type,scene.field.worldMap.openedPlaces"},
           {"levelUp", 3195, "display,scene.field.player.level"},
           {"fight", 10300, "scene.field.map,scene.field.enemies,scene.EventManager.running"},
           {"cleared", 12000, "scene.HUD.ClearDungeon,scene.QuestManager.active"},
           {"handIn", 13700, "scene.QuestManager.active,scene.HUD.RecentTask,scene.field.npcs"}},
          &StoryPlaythrough::armadilloAndMeetingEnd, &StoryPlaythrough::armadilloAndMeetingLoaded}},
        {"Ghost-And-Masha",
         {{{"lane", 2890, "scene.field.map,scene.field.enemies,scene.field.player,scene.DayTime,scene.QuestManager.active"},
           {"back", 4495, "scene.field.map,scene.field.npcs,scene.DayTime,scene.QuestManager.active"},
           {"thanked", 5390, "scene.QuestManager"},
           {"square", 8390, "scene.HUD.RecentTask"}},
          &StoryPlaythrough::ghostAndMashaEnd, &StoryPlaythrough::ghostAndMashaLoaded}},
        {"Gorge-And-Clue",
         {{{"den", 14640, "scene.field.map,scene.field.section,scene.field.enemies,scene.EventManager.running"},
           {"cleared", 15990, "scene.HUD.ClearDungeon,scene.HUD.RecentTask,scene.QuestManager.active"},
           {"asked", 19890, "scene.field.npcs,scene.HUD.RecentTask,scene.QuestManager.active"},
           {"quarter", 21140, "scene.field.map,scene.field.npcs"}},
          &StoryPlaythrough::gorgeAndClueEnd, &StoryPlaythrough::gorgeAndClueLoaded}},
        {"Lair-And-Invite",
         {{{"fight", 15850, "scene.field.map,scene.field.enemies,scene.EventManager.running,scene.QuestManager"},
           {"cleared", 18860, "scene.HUD.ClearDungeon,scene.HUD.RecentTask,scene.QuestManager"}},
          &StoryPlaythrough::lairAndInviteEnd, &StoryPlaythrough::lairAndInviteLoaded}},
        {"Azalea-And-Camp",
         {{{"night", 4250, "scene.field.map,scene.field.section,scene.DayTime,scene.QuestManager,scene.HUD.RecentTask"},
           {"raid", 5890, "scene.field.map,scene.field.enemies,scene.DayTime,scene.HUD.RecentTask"},
           {"held", 14830, "scene.field.map,scene.field.section,scene.EventManager.startedEvent"}},
          &StoryPlaythrough::azaleaAndCampEnd, &StoryPlaythrough::azaleaAndCampLoaded}},
        {"Quake-Talk",
         {{{"talk", 4950, "scene.field.map,scene.EventManager.running"}},
          &StoryPlaythrough::quakeTalkEnd, &StoryPlaythrough::quakeTalkLoaded}},
        {"Quake-Cave",
         {{{"spent", 700, "scene.HUD.PauseMenu.pages.Status.baseStats,scene.HUD.PauseMenu.pages.Status.statPoints"},
           {"cave", 12400, "scene.field.map,scene.field.enemies,scene.field.worldMap.openedPlaces"},
           {"stranger", 31000, "scene.field.map,scene.field.section,scene.EventManager.running"}},
          &StoryPlaythrough::quakeCaveEnd, &StoryPlaythrough::quakeCaveLoaded}},
        {"Misha-Clue",
         {{{"clue", 600, "scene.field.map,scene.EventManager.running"},
           {"lesson", 1820, "scene.HUD.Tutorial,scene.EventManager.running,scene.field.player.djinn"}},
          &StoryPlaythrough::mishaClueEnd, &StoryPlaythrough::mishaClueLoaded}},
        {"Black-Market-Spring",
         {{{"quest", 2800, "scene.field.map,scene.EventManager.running,scene.HUD.RecentTask"},
           {"spring", 6000, "scene.field.map,scene.field.section,scene.field.worldMap.openedPlaces"},
           {"found", 20450, "scene.field.worldMap.marker,scene.field.player.djinn"}},
          &StoryPlaythrough::blackMarketSpringEnd, &StoryPlaythrough::blackMarketSpringLoaded}},
        {"Auction-And-Eggs",
         {{{"start", 290, "scene.ItemManager"},
           {"night", 2300, "scene.field.map,scene.ItemManager,scene.HUD.RecentTask"},
           {"binder", 5750, "scene.field.map,scene.ItemManager,scene.HUD.PauseMenu.pages.Book.record"},
           {"clue", 7000, "scene.field.map,scene.HUD.RecentTask"}},
          &StoryPlaythrough::auctionAndEggsEnd, &StoryPlaythrough::auctionAndEggsLoaded}},
        {"Rocs-Nest",
         {{{"mouth", 4250, "scene.field.map,scene.field.section,scene.EventManager.running"},
           {"hatched", 13100, "scene.field.worldMap.marker,scene.QuestManager,scene.HUD.RecentTask"}},
          &StoryPlaythrough::rocsNestEnd, &StoryPlaythrough::rocsNestLoaded}},
        {"Shaman-Night-And-Mayor",
         {{{"yard", 1400, "scene.field.map,scene.DayTime"},
           {"home", 5450, "scene.field.map,scene.DayTime,scene.QuestManager,scene.HUD.RecentTask"},
           {"talked", 7450, "scene.field.map,scene.HUD.RecentTask"}},
          &StoryPlaythrough::shamanNightAndMayorEnd, &StoryPlaythrough::shamanNightAndMayorLoaded}},
        {"Mayor-Mansion",
         {{{"freed", 7890, "scene.field.map,scene.field.section,scene.field.enemies,scene.EventManager.running"},
           {"top", 13550, "scene.field.section,scene.field.enemies,scene.EventManager.running"}},
          &StoryPlaythrough::mayorMansionEnd, &StoryPlaythrough::mayorMansionLoaded}},
        {"Zuhal-Arrival",
         {{{"start", 390, "scene.ItemManager"},
           {"map", 2150, kOnTheMap + ",scene.QuestManager.active"},
           {"gate", 3130, "scene.field.map,scene.field.player,scene.EventManager.running,scene.HUD.RecentTask,scene.HUD.PauseMenu.pages.Book.record"},
           {"square", 4300, "scene.field.map,scene.QuestManager.active,scene.HUD.RecentTask"},
           {"table", 6960, "scene.field.map,scene.HUD.MiniGame,scene.HUD.RecentTask"},
           {"won", 9880, "scene.HUD.MiniGame"}},
          &StoryPlaythrough::zuhalArrivalEnd, &StoryPlaythrough::zuhalArrivalLoaded}},
        {"Hamid-And-Inn",
         {{{"cave", 2550, kOnTheMap},
           {"found", 3550, kOnTheMap + ",scene.QuestManager,scene.HUD.RecentTask"}},
          &StoryPlaythrough::hamidAndInnEnd, &StoryPlaythrough::hamidAndInnLoaded}},
        {"Wolf-Den",
         {{{"den", 3260, kOnTheMap},
           {"farzin", 4390, kOnTheField},
           {"pack", 6100, kOnTheField + ",scene.field.enemies"}},
          &StoryPlaythrough::wolfDenEnd, &StoryPlaythrough::wolfDenLoaded}},
        {"Highland",
         {{{"arrived", 3740, kOnTheMap},
           {"split", 9843, kOnTheField},
           {"hollow", 16875, kOnTheField + ",scene.field.enemies"}},
          &StoryPlaythrough::highlandEnd, &StoryPlaythrough::highlandLoaded}},
        {"Back-To-Tariq",
         {{{"square", 1990, kOnTheField + ",scene.field.map"},
           {"kareem", 3390, kOnTheField}},
          &StoryPlaythrough::backToTariqEnd, &StoryPlaythrough::backToTariqLoaded}},
        {"Scorpion-Bet",
         {{{"square", 580, StoryPlaythrough::kScorpionBetParts},
           {"offer", 740, StoryPlaythrough::kScorpionBetParts},
           {"taken", 950, StoryPlaythrough::kScorpionBetParts},
           {"nest", 1300, StoryPlaythrough::kScorpionBetParts},
           {"brood", 3650, StoryPlaythrough::kScorpionBetParts},
           {"cleared", 5900, StoryPlaythrough::kScorpionBetParts}},
          &StoryPlaythrough::scorpionBetEnd, &StoryPlaythrough::scorpionBetLoaded}},
        {"Dungeon-Flies",
         {{{"arrived", 1440, kOnTheMap},
           {"first", 2175, kOnTheField},
           {"second", 4950, kOnTheField},
           {"third", 8885, kOnTheField},
           {"talked", 10235, kOnTheField},
           {"room", 13860, kOnTheField + ",scene.field.dungeon,scene.HUD.ClearDungeon"},
           {"queen", 14760, kOnTheField + ",scene.field.enemies"}},
          &StoryPlaythrough::dungeonFliesEnd, &StoryPlaythrough::dungeonFliesLoaded}},
        {"Ziv-Stolen",
         {{{"tariq", 4250, kOnTheField}},
          &StoryPlaythrough::zivStolenEnd, &StoryPlaythrough::zivStolenLoaded}},
        {"Ziv-Found",
         {{{"hideout", 1570, kOnTheField},
           {"infiltrated", 2365, kOnTheField},
           {"found", 4890, kOnTheField}},
          &StoryPlaythrough::zivFoundEnd, &StoryPlaythrough::zivFoundLoaded}},
        {"Aslan-Den",
         {{{"arrived", 3650, kOnTheMap},
           {"fight", 5260, kOnTheField + ",scene.field.enemies"},
           {"trail", 7045, kOnTheField}},
          &StoryPlaythrough::aslanDenEnd, &StoryPlaythrough::aslanDenLoaded}},
        {"Golem",
         {{{"panel", 3490, kOnTheMap + ",scene.HUD.RecentTask"},
           {"oasis", 5650, kOnTheField},
           {"second", 9640, kOnTheField},
           {"golem", 16150, kOnTheField + ",scene.field.enemies"}},
          &StoryPlaythrough::golemEnd, &StoryPlaythrough::golemLoaded}},
        {"New-Rabab-Opening",
         {{{"ruins", 1240, kOnTheField}},
          &StoryPlaythrough::newRababOpeningEnd, &StoryPlaythrough::newRababOpeningLoaded}},
        {"Letter-To-The-Cave",
         {{{"river", 2600, kOnTheField + ",scene.field.npcs"},
           {"read", 2990, kOnTheField},
           {"friend", 4440, kOnTheField + ",scene.field.npcs"},
           {"told", 4790, kOnTheField}},
          &StoryPlaythrough::letterToTheCaveEnd, &StoryPlaythrough::letterToTheCaveLoaded}},
        {"Letter-Cave",
         {{{"cave", 600, kOnTheField + ",scene.ItemManager"},
           {"leader", 16500, kOnTheField + ",scene.field.enemies"},
           {"cleared", 19960, kOnTheField + ",scene.HUD.ClearDungeon"}},
          &StoryPlaythrough::letterCaveEnd, &StoryPlaythrough::letterCaveLoaded}},
        {"Letter-Home",
         {{{"patrol", 2700, kOnTheField + ",scene.field.enemies"},
           {"cleared", 5635, kOnTheField + ",scene.HUD.ClearDungeon"},
           {"town", 6335, kOnTheMap},
           {"river", 7625, kOnTheField + ",scene.field.npcs"},
           {"reunion", 7935, kOnTheField}},
          &StoryPlaythrough::letterHomeEnd, &StoryPlaythrough::letterHomeLoaded}},
        {"Town-Talks",
         {{{"start", 395, "scene.isGameLoaded,scene.field.current,scene.field.player.level,scene.QuestManager.completed,scene.ItemManager.gold"},
           {"claimed", 1599, "scene.field.player.level,scene.QuestManager.completed,scene.ItemManager.gold"},
           {"spent", 1835, "scene.HUD.PauseMenu.pages.Status"},
           {"shop", 5045, "scene.isGameLoaded,scene.field.current,scene.field.section,scene.HUD.Dialog,scene.HUD.PauseMenu.currentTab,scene.HUD.PauseMenu.shopSlot"},
           {"equipped", 5590, "scene.HUD.PauseMenu.pages.Equip,scene.ItemManager.gold"},
           {"square", 3490, kOnTheField},
           {"bar", 8167, kOnTheField + ",scene.field.npcs"},
           {"map", 10767, kOnTheMap + ",scene.field.worldMap.openedPlaces,scene.QuestManager.active"},
           {"hollow", 16075, kOnTheField},
           {"leader", 26599, kOnTheField + ",scene.field.enemies"},
           {"cleared", 29733, kOnTheField + ",scene.HUD.ClearDungeon"},
           {"backRoom", 38859, kOnTheField + ",scene.field.npcs"}},
          &StoryPlaythrough::townTalksEnd, &StoryPlaythrough::townTalksLoaded}},
        {"Lila-Table",
         {{{"hall", 3400, kOnTheField}, {"talk", 4000, kOnTheField}},
          &StoryPlaythrough::lilaTableEnd, &StoryPlaythrough::lilaTableLoaded}},
        {"Living-Desert",
         {{{"map", 2890, kOnTheMap + ",scene.field.worldMap.openedPlaces"},
           {"arrived", 4050, kOnTheMap},
           {"desert", 4300, kOnTheField},
           {"talked", 6946, kOnTheField + ",log"},
           {"risen", 14656, kOnTheField + ",scene.field.enemies"},
           {"fight", 20000, kOnTheField + ",scene.field.enemies"},
           {"cleared", 25346, "scene.HUD.ClearDungeon"},
           {"woken", 26536, kOnTheField + ",log"},
           {"storm", 27036, kOnTheField}},
          &StoryPlaythrough::livingDesertEnd, &StoryPlaythrough::livingDesertLoaded}},
        {"Sandstorm-Camel",
         {{{"asked", 950, kOnTheField + ",scene.HUD.PopUp"}, {"named", 1300, kOnTheField + ",log"}},
          &StoryPlaythrough::sandstormCamelEnd, &StoryPlaythrough::sandstormCamelLoaded}},
        {"Rebels-Briefing",
         {{{"hall", 1312, kOnTheField}, {"briefing", 1462, kOnTheField}},
          &StoryPlaythrough::rebelsBriefingEnd, &StoryPlaythrough::rebelsBriefingLoaded}},
        {"Carnival-By-Day",
         {{{"gate", 2770, kOnTheField}, {"inside", 2900, kOnTheField}},
          &StoryPlaythrough::carnivalByDayEnd, &StoryPlaythrough::carnivalByDayLoaded}},
        {"Carnival-Night",
         {{{"bedroom", 2692, kOnTheField}, {"woken", 3253, kOnTheField}, {"gate", 5642, kOnTheField},
           {"night", 5742, kOnTheField}, {"afterNight", 7342, kOnTheField + ",scene.field.npcs"},
           {"hall", 8539, kOnTheField}, {"talk", 8649, kOnTheField}},
          &StoryPlaythrough::carnivalNightEnd, &StoryPlaythrough::carnivalNightLoaded}},
        {"Magdalene",
         {{{"tents", 1769, kOnTheField}, {"afterTents", 2469, kOnTheField}, {"lady", 3044, kOnTheField},
           {"bedroom", 3944, kOnTheField}, {"woken", 4460, kOnTheField}, {"byDay", 7488, kOnTheField}},
          &StoryPlaythrough::magdaleneEnd, &StoryPlaythrough::magdaleneLoaded}},
        {"Vulture-Nest",
         {{{"peak", 3972, kOnTheField}, {"nest", 16656, kOnTheField + ",scene.field.enemies"},
           {"cleared", 18360, kOnTheField + ",scene.HUD.ClearDungeon"}, {"edge", 19200, kOnTheField}},
          &StoryPlaythrough::vultureNestEnd, &StoryPlaythrough::vultureNestLoaded}},
        {"Circus-End",
         {{{"town", 4917, kOnTheField}, {"siraj", 5577, kOnTheField}, {"ground", 6177, kOnTheField + ",scene.type,scene.field.enemies"},
           {"circusEnd", 12322, kOnTheField}},
          &StoryPlaythrough::circusEndEnd, &StoryPlaythrough::circusEndLoaded}},
        {"Night-Road",
         {{{"start", 395, kPurse}, {"claimed", 762, kPurse}, {"rabab", 1753, kOnTheField}, {"valley", 7188, kOnTheField},
           {"ledge", 8938, kOnTheField}, {"temple", 9878, kOnTheField}},
          &StoryPlaythrough::nightRoadEnd, &StoryPlaythrough::nightRoadLoaded}},
        {"Lila-Task",
         {{{"town", 1955, kOnTheField + ",scene.field.worldMap.openedPlaces"}},
          &StoryPlaythrough::lilaTaskEnd, &StoryPlaythrough::lilaTaskLoaded}},
        {"Silent-Ruins",
         {{{"start", 395, kPurse}, {"claimed", 582, kPurse}, {"map", 2292, kOnTheMap + ",scene.field.worldMap.openedPlaces,scene.EventManager,scene.HUD.RecentTask"},
           {"entrance", 2392, kOnTheField}, {"trunk", 6112, kOnTheField + ",scene.field.enemies"}, {"below", 7507, kOnTheField}},
          &StoryPlaythrough::silentRuinsEnd, &StoryPlaythrough::silentRuinsLoaded}},
        {"Ceremony",
         {{{"met", 2027, kOnTheField}, {"grounds", 4511, kOnTheField}},
          &StoryPlaythrough::ceremonyEnd, &StoryPlaythrough::ceremonyLoaded}},
        {"Dark-Cave",
         {{{"map", 4090, kOnTheMap + ",scene.field.worldMap.openedPlaces,scene.EventManager,scene.HUD.RecentTask"},
           {"cave", 4150, kOnTheField}, {"swimming", 5482, kOnTheField}, {"farBank", 6437, kOnTheField}, {"bottom", 7117, kOnTheField}},
          &StoryPlaythrough::darkCaveEnd, &StoryPlaythrough::darkCaveLoaded}},
        {"Inventor",
         {{{"quarter", 1471, kOnTheField + ",scene.field.npcs"}, {"house", 2251, kOnTheField + ",display"}, {"pressing", 2368, kOnTheField},
           {"pressed", 2795, kOnTheField + ",log"}, {"workshop", 3101, kOnTheField}, {"talk", 3245, kOnTheField}},
          &StoryPlaythrough::inventorEnd, &StoryPlaythrough::inventorLoaded}},
        {"Valley-Of-Death",
         {{{"map", 1677, kOnTheMap + ",scene.field.worldMap.openedPlaces,scene.HUD.RecentTask,scene.QuestManager"},
           {"inside", 2709, kOnTheField}, {"handle", 5128, kOnTheField + ",log"}, {"ventRoom", 6379, kOnTheField},
           {"beyond", 9554, kOnTheField + ",log"}, {"lastHall", 10908, kOnTheField}},
          &StoryPlaythrough::valleyOfDeathEnd, &StoryPlaythrough::valleyOfDeathLoaded}},
        {"Temple-Payment",
         {{{"ambush", 2100, kOnTheField + ",scene.field.enemies"}, {"back", 4530, kOnTheMap}, {"town", 4696, kOnTheField},
           {"gate", 7264, kOnTheField}, {"talk", 7580, kOnTheField}},
          &StoryPlaythrough::templePaymentEnd, &StoryPlaythrough::templePaymentLoaded}},
        {"Capture-And-Cardinal",
         {{{"hall", 450, kOnTheField + ",scene.ItemManager"}, {"claimed", 766, kOnTheField + ",scene.ItemManager"},
           {"bought", 3884, kOnTheField + ",scene.ItemManager,scene.HUD.Actions"}, {"talk", 4775, kOnTheField + ",scene.Camera"},
           {"talked", 4877, kOnTheField + ",scene.field.npcs"}, {"house", 5189, kOnTheField}, {"caught", 5216, kOnTheField},
           {"summit", 6641, kOnTheField}, {"flight", 7866, kOnTheField},
           {"foot", 8343, kOnTheField + ",log,scene.HUD.PauseMenu.pages.Book.record"}, {"hallTop", 9507, kOnTheField},
           {"inHall", 9577, kOnTheField}, {"fight", 12254, kOnTheField + ",log,scene.field.enemies"},
           {"cleared", 16858, kOnTheField + ",scene.field.enemies,scene.HUD.ClearDungeon"}, {"top", 17785, kOnTheField}},
          &StoryPlaythrough::captureAndCardinalEnd, &StoryPlaythrough::captureAndCardinalLoaded}},
        // Chapter 3 and the end (ShammasChains.cpp).
        {"Hadjara-Again", {{}, &StoryPlaythrough::hadjaraAgainEnd, &StoryPlaythrough::hadjaraAgainLoaded}},
        {"Siege",
         {{{"battle", 39975, kOnTheField + ",scene.field.enemies"}, {"cleared", 42809, kOnTheField + ",scene.HUD.ClearDungeon"}},
          &StoryPlaythrough::siegeEnd, &StoryPlaythrough::siegeLoaded}},
        {"Ending",
         {{{"farewell", 660, kOnTheField}, {"prompt", 27360, kOnTheField + ",scene.HUD.PopUp,scene.alreadyEnding"}},
          &StoryPlaythrough::endingEnd, &StoryPlaythrough::endingLoaded}},
        {"The-Throne", {{}, &StoryPlaythrough::theThroneEnd, &StoryPlaythrough::theThroneLoaded}},
        {"Outside-The-Palace",
         {{{"room", 1649, kOnTheField + ",scene.field.npcs"}, {"withLila", 1749, kOnTheField}},
          &StoryPlaythrough::outsideThePalaceEnd, &StoryPlaythrough::outsideThePalaceLoaded}},
    };
    return table;
}

void StoryPlaythrough::tutorialToTariqEnd(const Dumps& d, const std::string& l) {
    const Json &action = d.at("action"), &roulette = d.at("roulette"), &item = d.at("item"), &end = d.at("dagger");
    EXPECT_EQ(eventLog(d.at("end")), startedAndEnded({"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion",
                                                      "Tutorial-Potion-End", "Tutorial-Split-Tutorial-Dagger", "Get-Dagger"}));
    ASSERT_EQ(action["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
    // The attack button lesson: the button shown with the hand on it, the stick gone,
    // and no bars nor soul counter before their lessons.
    const auto& hud = action["scene"]["HUD"];
    EXPECT_EQ(hud["Actions"]["attackBtn"]["visible"], true);
    EXPECT_EQ(hud["Stick"]["visible"], false);
    const auto& button = hud["Actions"]["attackBtn"]["bounds"];
    const auto& hand = hud["Tutorial"]["hand"];
    EXPECT_TRUE(hand["x"] >= button["left"] && hand["x"] <= button["right"] && hand["y"] >= button["top"] &&
                hand["y"] <= button["bottom"])
        << hand.dump() << " on " << button.dump();
    EXPECT_EQ(hud["PlayerHUD"]["onScreen"], false);
    EXPECT_EQ(hud["PlayerHUD"]["soulOnScreen"], false);

    // Back on the battle map the field stands still, the HUD hidden, while the hero draws his weapon.
    const Json &drawing = d.at("drawing"), &drawn = d.at("drawn");
    EXPECT_EQ(drawing["scene"]["field"]["player"]["state"], "draw-weapon-left");
    EXPECT_EQ(drawn["scene"]["field"]["player"]["state"], "draw-weapon-left");
    EXPECT_EQ(drawn["scene"]["frameLoop"]["running"], false);
    EXPECT_EQ(drawn["scene"]["frameLoop"]["fieldSteps"], drawing["scene"]["frameLoop"]["fieldSteps"]);
    EXPECT_EQ(drawn["scene"]["HUD"]["visible"], false);

    // The fight lesson holds the bandits and Jameel where they stand until the hero's first blow.
    const Json &held = d.at("held"), &stillHeld = d.at("stillHeld");
    const auto& before = held["scene"]["field"], after = stillHeld["scene"]["field"];
    ASSERT_EQ(before["enemies"].size(), 2u) << "the lesson's wave is out";
    ASSERT_EQ(after["enemies"].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after["enemies"][i]["state"], "waiting");
        EXPECT_EQ(after["enemies"][i]["x"], before["enemies"][i]["x"]);
        EXPECT_EQ(after["enemies"][i]["hp"], after["enemies"][i]["fullhp"]);
    }
    // The hero faces the two he must strike (a mirrored sprite, isHeadingLeft, faces right), so his first blows land.
    for (const auto& e : before["enemies"]) EXPECT_GT(e["x"].get<double>(), before["player"]["x"].get<double>());
    EXPECT_EQ(before["player"]["isHeadingLeft"], true) << "the hero turns his back on the soldiers of his lesson";
    EXPECT_EQ(after["allies"]["allies"][0]["x"], before["allies"]["allies"][0]["x"]) << "Jameel waits too";
    EXPECT_EQ(after["allies"]["allies"][0]["state"], "waiting");
    EXPECT_EQ(stillHeld["scene"]["HUD"]["RecentTask"]["visible"], false) << "the lesson keeps the current task out of the way";
    EXPECT_EQ(stillHeld["scene"]["HUD"]["Stick"]["visible"], false);

    // The blows' flashes went with their blows; the bars wait for their lesson.
    const Json& afterFight = d.at("afterFight");
    EXPECT_EQ(blowEffectsShown(afterFight), 0);
    EXPECT_EQ(afterFight["scene"]["HUD"]["PlayerHUD"]["onScreen"], false);
    EXPECT_EQ(roulette["scene"]["HUD"]["PlayerHUD"]["onScreen"], true) << "the bars in their lesson";

    // The lesson's potion heals, and the slot shows what it holds.
    const Json& healed = d.at("healed");
    const auto& hero = healed["scene"]["field"]["player"];
    EXPECT_GT(hero["hp"].get<double>(), 0.4 * hero["fullHp"].get<double>()) << "the potion of quick slot 1 healed";
    const auto& slot1 = healed["scene"]["HUD"]["Actions"]["slotBtns"]["slots"][0];
    EXPECT_EQ(slot1["item"]["num"], 2);
    EXPECT_EQ(slot1["shownNum"], "2");

    // Each event started once, at its trigger, in the story's order, and has ended.
    const auto& events = end["scene"]["EventManager"];
    EXPECT_EQ(events["startedThisRun"], Json::array({"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End",
                                                     "Tutorial-Potion", "Tutorial-Potion-End",
                                                     "Tutorial-Split-Tutorial-Dagger"}));
    EXPECT_EQ(events["running"], nullptr);
    const std::map<std::string, int> beats{{"Tutorial-Walk", 8},   {"Tutorial-Fight", 4},
                                           {"Tutorial-Fight-End", 1}, {"Tutorial-Potion", 4},
                                           {"Tutorial-Potion-End", 1}, {"Tutorial-Split-Tutorial-Dagger", 15}};
    for (const auto& [event, n] : beats) EXPECT_EQ(beatsOf(end, event), upTo(n)) << event;

    // The lessons in their order, each hand where the lesson teaches.
    const Json steps = end["scene"]["HUD"]["Tutorial"]["steps"];
    std::vector<std::string> taught;
    for (const auto& s : steps) taught.push_back(s.get<std::string>());
    const std::vector<std::string> order{"start move",  "end move",    "start action",   "end action",
                                         "start attack", "end attack", "start stats",    "end stats",
                                         "start roulette", "start item", "end roulette"};
    size_t at = 0;
    for (const auto& s : taught)
        if (at < order.size() && s == order[at]) ++at;
    EXPECT_EQ(at, order.size()) << steps.dump();
    EXPECT_EQ(action["scene"]["HUD"]["Tutorial"]["step"], "action");
    EXPECT_EQ(action["scene"]["HUD"]["Tutorial"]["hand"]["gesture"], "hold");
    EXPECT_EQ(roulette["scene"]["HUD"]["Tutorial"]["step"], "roulette");
    EXPECT_EQ(roulette["scene"]["HUD"]["Tutorial"]["hand"]["gesture"], "drag");
    EXPECT_LT(roulette["scene"]["field"]["player"]["hp"].get<double>(),
              0.06 * roulette["scene"]["field"]["player"]["fullHp"].get<double>())
        << "the bars lesson leaves the hero at 5 % of his HP";
    EXPECT_EQ(item["scene"]["HUD"]["Tutorial"]["step"], "item");
    EXPECT_EQ(item["scene"]["HUD"]["Tutorial"]["hand"]["gesture"], "click");
    EXPECT_EQ(item["scene"]["HUD"]["Actions"]["slotBtns"]["rotation"], 205) << "the swipe turned the roulette";

    // The dagger scene leaves the hero alone at night in the last section,
    // and the first main quest on its second task.
    EXPECT_EQ(end["scene"]["field"]["player"]["x"], 580);
    EXPECT_EQ(end["scene"]["field"]["player"]["y"], 1377);
    EXPECT_EQ(end["scene"]["field"]["enemies"].size(), 3u) << "the guards who cornered him stay to fight";
    // With the old man gone the way on is the fight: each guard is marked on the minimap, the task on its panel.
    int guardsMarked = 0;
    for (const auto& m : end["scene"]["HUD"]["MiniMap"]["markers"])
        if (m["kind"] == "enemy" && m["section"] == "5" && m["visible"] == true) ++guardsMarked;
    EXPECT_EQ(guardsMarked, 3) << end["scene"]["HUD"]["MiniMap"].dump();
    EXPECT_EQ(end["scene"]["HUD"]["RecentTask"]["visible"], true);
    EXPECT_EQ(end["scene"]["DayTime"]["noonOrNight"], "night");
    // The typing replaced the name the pop-up offers in each language; the backspace took one letter.
    EXPECT_EQ(end["scene"]["field"]["player"]["name"], "Ali") << "the name typed at the name entry";
    const auto& quest = end["scene"]["QuestManager"]["active"]["1stTutorial"];
    EXPECT_EQ(quest["currentTask"], "1stTutorial2");
    EXPECT_EQ(quest["currentTaskIndex"], 2);

    // The flight: Tariq at night with its name shown, then the house, where the
    // first main quest ends, the next one is taken and the game saves itself.
    const Json &tariq = d.at("tariq"), &home = d.at("end");
    EXPECT_TRUE(e2e::errorLines(home).empty()) << home["log"].dump(1);
    EXPECT_EQ(tariq["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(tariq["scene"]["HUD"]["AreaName"]["visible"], true);
    EXPECT_FALSE(tariq["scene"]["HUD"]["AreaName"]["name"].get<std::string>().empty());
    const auto& told = home["scene"]["EventManager"];
    EXPECT_EQ(told["startedThisRun"].back(), "Get-Dagger");
    EXPECT_EQ(told["running"], nullptr);
    EXPECT_EQ(beatsOf(home, "Get-Dagger"), upTo(17));
    // The reward lesson: the hand on the player icon with the menu in its lesson mode, then
    // each step in turn as the player taps where it points, and the menu back to normal.
    const Json& claim = d.at("claim");
    EXPECT_EQ(claim["scene"]["HUD"]["Tutorial"]["step"], "claim");
    EXPECT_EQ(claim["scene"]["HUD"]["Tutorial"]["hand"]["visible"], true);
    EXPECT_EQ(claim["scene"]["HUD"]["PauseMenu"]["isTutorial"], true);
    std::vector<std::string> lesson;
    for (const auto& s : home["scene"]["HUD"]["Tutorial"]["steps"])
        if (s.get<std::string>().find("claim") != std::string::npos || s.get<std::string>().find("close-pause") != std::string::npos)
            lesson.push_back(s);
    EXPECT_EQ(lesson, (std::vector<std::string>{"start claim", "end claim", "start claim-quest", "end claim-quest",
                                                "start claim-pick-quest", "end claim-pick-quest", "start claim-reward",
                                                "end claim-reward", "start close-pause", "end close-pause"}));
    EXPECT_EQ(home["scene"]["HUD"]["PauseMenu"]["isTutorial"], false);
    // The next step is on the current-task panel: the next main quest's first task.
    EXPECT_EQ(home["scene"]["HUD"]["RecentTask"]["questName"], "nightjar");
    EXPECT_EQ(home["scene"]["HUD"]["RecentTask"]["taskName"], "nightjar1");
    EXPECT_EQ(home["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(home["scene"]["field"]["section"], "2");
    EXPECT_EQ(home["scene"]["field"]["player"]["x"], 1470);
    EXPECT_EQ(home["scene"]["field"]["player"]["y"], 345);
    EXPECT_EQ(home["scene"]["DayTime"]["noonOrNight"], "night");
    expectFirstQuestDone(home["scene"]["QuestManager"]);
    EXPECT_EQ(home["scene"]["HUD"]["saveButton"]["saving"], true);
    ASSERT_TRUE(std::filesystem::exists(docs() / "saveSlot0")) << "the automatic slot";
    auto slot = Json::parse(e2e::slurp(docs() / "saveSlot0"));
    EXPECT_EQ(slot["EventManager"]["startedEvent"]["Get-Dagger"], true);
    EXPECT_EQ(slot["Player"]["lastPosition"]["map"], "tariq-residential");
    EXPECT_EQ(slot["Player"]["lastPosition"]["section"], "2");
    for (const auto* d : {&action, &roulette, &item, &end, &tariq, &home})
        EXPECT_EQ(missingTexts(*d), std::vector<std::string>{}) << "frame " << (*d)["frame"];
    // The town and the three met in it are in the book, in the order met, named in the game's language;
    // the book's notification is up, and the slot keeps them.
    expectFirstMeetings(home, l);
    EXPECT_EQ(home["scene"]["HUD"]["PlayerHUD"]["activeNotification"]["book"], true);
    std::vector<std::string> savedChars;
    const auto ordered = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot0"));
    for (auto& [id, e] : ordered["HUD"]["unlockedChar"].items()) savedChars.push_back(id);
    EXPECT_EQ(savedChars, (std::vector<std::string>{"zared", "jameel", "raees"}));
}

void StoryPlaythrough::tutorialToTariqLoaded(const Json& loaded, const std::string& l) {
    // The night in the house again.
    EXPECT_TRUE(e2e::errorLines(loaded).empty()) << loaded["log"].dump(1);
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "2");
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["name"], "Ali");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr) << "the flight does not play again";
    const auto& started = loaded["scene"]["EventManager"]["startedEvent"];
    EXPECT_NE(std::find(started.begin(), started.end(), "Get-Dagger"), started.end()) << started.dump();
    expectFirstQuestDone(loaded["scene"]["QuestManager"]);
    expectFirstMeetings(loaded, l);
    EXPECT_EQ(loaded["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["newIconTracker"]["zared"], true)
        << "still new after the load";
}

void StoryPlaythrough::jameelAndDuniaEnd(const Dumps& d, const std::string& l) {
    // The bed's offer started the morning, whose lines are skipped.
    const Json& asleep = d.at("asleep");
    EXPECT_EQ(asleep["scene"]["EventManager"]["running"]["name"], "Zared-Wakeup");
    EXPECT_EQ(asleep["scene"]["HUD"]["Dialog"]["isSleep"], true);
    // Morning in the house: noon, the hero by the door, the quest still at Jameel's task.
    const Json& awake = d.at("awake");
    EXPECT_EQ(awake["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(awake["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(awake["scene"]["field"]["player"]["x"], 1400);
    EXPECT_EQ(awake["scene"]["field"]["player"]["y"], 220);
    EXPECT_EQ(awake["scene"]["QuestManager"]["active"]["nightjar"]["currentTask"], "nightjar1");
    EXPECT_EQ(awake["scene"]["HUD"]["RecentTask"]["taskName"], "nightjar1") << "the panel points to Jameel";
    // Jameel met in the street: the quest's second task is next, on the panel.
    const Json& met = d.at("metJameel");
    EXPECT_EQ(met["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(met["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(met["scene"]["QuestManager"]["active"]["nightjar"]["currentTask"], "nightjar2");
    EXPECT_EQ(met["scene"]["HUD"]["RecentTask"]["taskName"], "nightjar2");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman"}));
    EXPECT_EQ(beatsOf(end, "Zared-Wakeup"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Jameel-Nightjar"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Dunia-Shaman"), upTo(12));
    jameelAndDuniaLoaded(end, l);
    EXPECT_EQ(end["scene"]["HUD"]["PauseMenu"]["open"], false) << "the save page closed";
    auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
    EXPECT_EQ(slot["EventManager"]["startedEvent"]["Dunia-Shaman"], true);
    EXPECT_EQ(slot["Player"]["lastPosition"]["map"], "tariq");
    EXPECT_EQ(slot["Player"]["lastPosition"]["section"], "2");
}

void StoryPlaythrough::jameelAndDuniaLoaded(const Json& loaded, const std::string& l) {
    // Noon in the upper streets where Dunia and Sanaz were met, neither scene again.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "2");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 1888);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 850);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["name"], "Ali");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Get-Dagger", "Zared-Wakeup", "Jameel-Nightjar", "Dunia-Shaman"}) EXPECT_TRUE(started(loaded, e)) << e;
    // The quest on Kareem's task, the next step on the panel; Dunia in the book after the three of the night.
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_EQ(quests["active"]["nightjar"]["currentTask"], "nightjar3") << quests.dump();
    EXPECT_EQ(quests["active"]["nightjar"]["currentTaskIndex"], 3);
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "nightjar3");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    EXPECT_EQ(bookChars(loaded), (std::vector<std::string>{"zared", "jameel", "raees", "dunia"}));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::kareemErrandEnd(const Dumps& d, const std::string& l) {
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Kareem-Quest"}));
    EXPECT_EQ(beatsOf(end, "Kareem-Quest"), upTo(12));
    kareemErrandLoaded(end, l);
    expectSaved(2, "Kareem-Quest", "tariq-market");
}

void StoryPlaythrough::kareemErrandLoaded(const Json& loaded, const std::string& l) {
    // In the market by Kareem at noon; his errand taken, the main quest on its last task.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 355);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 560);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(started(loaded, "Kareem-Quest"));
    EXPECT_FALSE(started(loaded, "Get-Tongue"));
    const auto& active = loaded["scene"]["QuestManager"]["active"];
    EXPECT_EQ(active["nightjar"]["currentTask"], "nightjar4") << active.dump();
    EXPECT_EQ(active["find-toad-tongue"]["currentTask"], "find-toad-tongue");
    EXPECT_EQ(active["find-toad-tongue"]["taskFinished"], false);
    // The next step: the panel names the toads' marsh, the latest main quest taken; Kareem waits with his mark.
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["questName"], "find-toad-tongue");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "find-toad-tongue");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    bool kareemMarked = false;
    for (const auto& n : loaded["scene"]["field"]["npcs"]) kareemMarked |= n["alias"] == "Kareem1" && n["questMark"] == "quest-progress";
    EXPECT_TRUE(kareemMarked) << loaded["scene"]["field"]["npcs"].dump();
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::toadMarshEnd(const Dumps& d, const std::string& l) {
    // The marsh cleared room by room: its clear screen, the errand's first task done on it.
    const Json& cleared = d.at("cleared");
    EXPECT_EQ(cleared["scene"]["field"]["map"]["name"], "DungeonToad");
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["calculation"]["room"], "4/4");
    EXPECT_EQ(cleared["scene"]["QuestManager"]["active"]["find-toad-tongue"]["currentTask"], "find-toad-tongue2");
    const Json& end = d.at("end");
    // The tongue's scene closes onto the world map and still ends.
    EXPECT_EQ(eventLog(end), (std::vector<std::pair<std::string, std::string>>{{"Get-Tongue", "start"}, {"Get-Tongue", "end"}}));
    EXPECT_EQ(beatsOf(end, "Get-Tongue").empty(), false);
    toadMarshLoaded(end, l);
    auto slot = Json::parse(e2e::slurp(docs() / "saveSlot3"));
    EXPECT_EQ(slot["EventManager"]["startedEvent"]["Get-Tongue"], true);
}

void StoryPlaythrough::toadMarshLoaded(const Json& loaded, const std::string& l) {
    // On the world map at the marsh, the tongue for Kareem the next step on the panel.
    EXPECT_EQ(loaded["scene"]["type"], "Places");
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonToad");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(started(loaded, "Get-Tongue"));
    EXPECT_FALSE(started(loaded, "Kareem-Quest-End"));
    const auto& active = loaded["scene"]["QuestManager"]["active"];
    EXPECT_EQ(active["find-toad-tongue"]["currentTask"], "find-toad-tongue2") << active.dump();
    EXPECT_EQ(active["nightjar"]["currentTask"], "nightjar4");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "find-toad-tongue2");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    const auto& opened = loaded["scene"]["field"]["worldMap"]["openedPlaces"];
    EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonToad"), opened.end()) << opened.dump();
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::wantedToKareemEnd(const Dumps& d, const std::string& l) {
    // Tariq's Enter on the world map led to the guards who know the dagger.
    const Json& guards = d.at("guards");
    ASSERT_EQ(guards["scene"]["isGameLoaded"], true);
    EXPECT_EQ(guards["scene"]["field"]["map"]["name"], "Tutorial-soul");
    EXPECT_EQ(guards["scene"]["EventManager"]["running"]["name"], "Tutorial-Wanted");
    // The held attack button drew the fallen soldiers' souls in, as the lesson's hand showed.
    const Json& orbs = d.at("orbs");
    EXPECT_EQ(orbs["scene"]["HUD"]["Tutorial"]["step"], "suck-orbs");
    EXPECT_EQ(orbs["scene"]["field"]["player"]["djinn"]["djinns"], Json::array({"ziv"}));
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End"}));
    EXPECT_EQ(beatsOf(end, "Tutorial-Wanted"), upTo(3));
    EXPECT_EQ(beatsOf(end, "Tutorial-Djinn"), upTo(18));
    EXPECT_EQ(beatsOf(end, "Kareem-Quest-End"), upTo(2));
    const auto& steps = end["scene"]["HUD"]["Tutorial"]["steps"];
    EXPECT_NE(std::find(steps.begin(), steps.end(), "end summon-djinn"), steps.end()) << steps.dump();
    wantedToKareemLoaded(end, l);
    expectSaved(1, "Kareem-Quest-End", "tariq-market");
}

void StoryPlaythrough::wantedToKareemLoaded(const Json& loaded, const std::string& l) {
    // By Kareem in the market at noon, ziv the hero's; the tongue errand and the first main quest done,
    // their rewards waiting; the next main quest on its armadillo task, named on the panel.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-market");
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Tutorial-Wanted", "Tutorial-Djinn", "Kareem-Quest-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_FALSE(started(loaded, "Armadillo-Meeting"));
    const auto& hero = loaded["scene"]["field"]["player"];
    EXPECT_EQ(hero["djinn"]["djinns"], Json::array({"ziv"}));
    EXPECT_EQ(hero["djinn"]["slots"][0]["djinn"], "ziv");
    const auto& quests = loaded["scene"]["QuestManager"];
    for (const char* q : {"nightjar", "find-toad-tongue"}) {
        EXPECT_EQ(quests["completed"][q]["taskFinished"], true) << q << " " << quests["completed"].dump();
        EXPECT_FALSE(quests["active"].contains(q)) << q;
    }
    EXPECT_EQ(quests["active"]["to-room"]["currentTask"], "djinn-check2") << quests["active"].dump();
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "djinn-check2");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    EXPECT_EQ(loaded["scene"]["ItemManager"]["gold"], 137) << "the gold the fights and chests left";
    EXPECT_EQ(bagOf(loaded), (std::map<std::string, double>{{"remedy", 3}, {"elixir1", 2}, {"blue-pot1", 1}, {"red-pot1", 1}}));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::armadilloAndMeetingEnd(const Dumps& d, const std::string& l) {
    // Yaqin's quest taken: its burrows open on the world map, the next step marked.
    const Json& taken = d.at("taken");
    EXPECT_EQ(taken["scene"]["QuestManager"]["active"]["armadillo"]["currentTask"], "kill-armadillo");
    EXPECT_EQ(d.at("road")["scene"]["type"], "Places");
    const auto& opened = d.at("road")["scene"]["field"]["worldMap"]["openedPlaces"];
    EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonDillo"), opened.end()) << opened.dump();
    // The soldiers' camp cleared, its bonus raises the hero a level: the level-up glow is drawn, added.
    const Json& levelUp = d.at("levelUp");
    EXPECT_EQ(levelUp["scene"]["field"]["player"]["level"], 4);
    const Json* glow = e2e::findNode(levelUp["display"], [](const Json& n) {
        return n.value("image", "") == "Image/DisplayEffect/level-up/sprite.png" && n.value("visible", false);
    });
    ASSERT_NE(glow, nullptr) << "the level-up effect";
    EXPECT_EQ((*glow)["sequence"], "level-up");
    EXPECT_EQ((*glow)["blendMode"], "add");
    // After the armadillo's scene the rebuilt last room fights it and its young.
    const Json& fight = d.at("fight");
    EXPECT_EQ(fight["scene"]["field"]["map"]["name"], "DungeonDillo");
    EXPECT_EQ(fight["scene"]["EventManager"]["running"], nullptr);
    std::multiset<std::string> foes;
    for (const auto& e : fight["scene"]["field"]["enemies"]) foes.insert(e.value("kind", ""));
    EXPECT_EQ(foes.count("armadillo"), 1u) << fight["scene"]["field"]["enemies"].dump();
    EXPECT_GE(foes.count("baby-dillo"), 1u);
    // The burrows cleared: the clear screen, the quest's task done on it.
    const Json& cleared = d.at("cleared");
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_EQ(cleared["scene"]["QuestManager"]["active"]["armadillo"]["taskFinished"], true);
    // Back in Tariq the panel sends the hero to Yaqin, who waits with his mark.
    const Json& handIn = d.at("handIn");
    EXPECT_EQ(handIn["scene"]["HUD"]["RecentTask"]["questName"], "armadillo");
    bool yaqinMarked = false;
    for (const auto& n : handIn["scene"]["field"]["npcs"]) yaqinMarked |= n["alias"] == "Yaqin" && n["questMark"] == "quest-available";
    EXPECT_TRUE(yaqinMarked) << handIn["scene"]["field"]["npcs"].dump();
    const Json& end = d.at("end");
    // The armadillo's end closes onto the world map and still ends.
    EXPECT_EQ(eventLog(end), (std::vector<std::pair<std::string, std::string>>{
                                 {"Armadillo-Meeting", "start"}, {"Armadillo-Meeting", "end"}, {"Armadillo-Meeting-End", "start"},
                                 {"Armadillo-Meeting-End", "end"},
                                 {"Armadillo-Meeting-End-2", "start"}, {"Armadillo-Meeting-End-2", "end"},
                                 {"Meet-In-House", "start"}, {"Meet-In-House", "end"}}));
    EXPECT_EQ(beatsOf(end, "Armadillo-Meeting"), upTo(10));
    EXPECT_EQ(beatsOf(end, "Armadillo-Meeting-End"), upTo(3));
    EXPECT_EQ(beatsOf(end, "Armadillo-Meeting-End-2"), upTo(8));
    EXPECT_EQ(beatsOf(end, "Meet-In-House"), upTo(16));
    // Dunia's question: the second answer (taken in Japanese) asks for the store's rating, the first does not.
    EXPECT_EQ(linesWith(end, "rating page"), l == "2" ? 1 : 0);
    armadilloAndMeetingLoaded(end, l);
    expectSaved(2, "Meet-In-House", "tariq-residential");
}

void StoryPlaythrough::armadilloAndMeetingLoaded(const Json& loaded, const std::string& l) {
    // In the quarter at noon where Hanif told of the ghost; the armadillo and both room quests done,
    // the ghost quest taken and Hanif marked for it.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "tariq-residential");
    EXPECT_EQ(loaded["scene"]["field"]["section"], "1");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 461);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 317);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Armadillo-Meeting", "Armadillo-Meeting-End", "Armadillo-Meeting-End-2", "Meet-In-House"})
        EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_FALSE(started(loaded, "Ghost-Start"));
    const auto& quests = loaded["scene"]["QuestManager"];
    for (const char* q : {"armadillo", "to-room", "to-room-2"})
        EXPECT_EQ(quests["completed"][q]["taskFinished"], true) << q << " " << quests["completed"].dump();
    EXPECT_EQ(quests["active"]["ghost-at-tariq"]["currentTask"], "ghost-tariq") << quests["active"].dump();
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    // The panel names the ghost the meeting handed out, not Masha's worry that waits on it.
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["questName"], "ghost-at-tariq");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "ghost-tariq");
    bool hanifMarked = false;
    for (const auto& n : loaded["scene"]["field"]["npcs"]) hanifMarked |= n["alias"] == "Hanif" && n["questMark"] == "quest-progress";
    EXPECT_TRUE(hanifMarked) << loaded["scene"]["field"]["npcs"].dump();
    EXPECT_EQ(loaded["scene"]["field"]["player"]["djinn"]["djinns"], Json::array({"ziv"}));
    EXPECT_EQ(loaded["scene"]["ItemManager"]["gold"], 147);
    EXPECT_EQ(bagOf(loaded), (std::map<std::string, double>{{"remedy", 3}, {"elixir1", 3}, {"blue-pot1", 1}, {"red-pot1", 1},
                                                  {"phoenix-down", 1}}));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e

namespace {

// The tongue errand of the first town is done (a slot the game saved, given the
// story up to it): the wanted poster and the first djinn, loaded from the
// title's "Continue" and played with taps and touches.
class FirstDjinn : public TutorialChain {
protected:
    void SetUp() override {
        TutorialChain::SetUp();
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=Tutorial-soul", "--set", "sceneType=Battle", "--input",
                      file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto path = docs() / "saveSlot1";
        auto rec = nlohmann::ordered_json::parse(e2e::slurp(path));
        auto& hero = rec["Player"];
        hero["displayName"] = "Rayan";
        hero["djinns"] = Json::array();
        hero["activeDjinns"] = {"", "", "", "", "", ""};
        hero["djinnStats"] = Json::object();
        hero["soul"] = 0;
        hero["lastPosition"] = {{"x", 641.0}, {"y", 372.5}, {"map", "Tutorial-soul"}, {"type", "Battle"}, {"section", "1"}};
        nlohmann::ordered_json started = nlohmann::ordered_json::object();
        for (const char* e : {"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion",
                              "Tutorial-Potion-End", "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup",
                              "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest", "Get-Tongue"})
            started[e] = true;
        rec["EventManager"] = {{"startedEvent", started}};
        auto& q = rec["QuestManager"];
        auto first = q["locked"]["1stTutorial"];
        q["locked"].erase("1stTutorial");
        first["status"] = "finished";
        q["finished"]["1stTutorial"] = first;
        auto nightjar = q["locked"]["nightjar"];
        q["locked"].erase("nightjar");
        nightjar["status"] = "active";
        nightjar["currentTaskIndex"] = 4;
        q["active"]["nightjar"] = nightjar;
        writeFile(path, rec.dump());
    }
    void toTheDjinn() {
        at(60, "tap 448 220");  // "Continue", inside its row in every language
        at(140, "tap 244 160"); // the card of slot 1
        at(160, kYes);
        attacks(900, 1700);     // the two guards of the poster
        stick(1800, 1946, 0, 51); // down, across the sand and up to the next section's door
        turn(1827, 51, 0);
        turn(1924, 0, -51);
    }
};

TEST_F(FirstDjinn, ThePosterStopsTheHeroThenZivAnswersTeachesTheOrbsAndTheSummonAndBeatsTheSoldiers) {
    toTheDjinn();
    at(4050, "touch-began 525 277"); // the attack button held: the souls fly in
    for (long f = 4080; f <= 4380; f += 30) at(f, "touch-moved 526 277");
    at(4400, "touch-ended 526 277");
    at(4450, "touch-began 375 291"); // the summon button
    at(4452, "touch-ended 375 291");
    // ziv's portrait dragged from its place on the wheel into the wheel's centre.
    drag(4520, {{225, 100}, {235, 110}, {250, 125}, {265, 140}, {280, 155}, {285, 160}});
    writeFile(file("in.txt"), in.str());
    for (const std::string l : {"1", "0", "2"}) {
        SCOPED_TRACE("language " + l);
        auto r = run({"--headless", "--frames", "5600", "--set", "isSplashScreen=false", "--set", "gameMode=menu",
                      "--set", "skipDialogs=true", "--set", "lang=" + l, "--input", file("in.txt").string(),
                      "--dump", dumpArg(4000, "orbs" + l + ".json"), "--dump", dumpArg(4510, "wheel" + l + ".json"),
                      "--dump", dumpArg(4540, "summoned" + l + ".json"), "--dump", dumpArg(5590, "end" + l + ".json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json("orbs" + l + ".json"), w = json("wheel" + l + ".json"), s = json("summoned" + l + ".json"),
             end = json("end" + l + ".json");
        for (const auto* dump : {&d, &w, &s, &end})
            EXPECT_EQ(missingTexts(*dump), std::vector<std::string>{}) << "frame " << (*dump)["frame"];
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(d["scene"]["EventManager"]["startedThisRun"], Json::array({"Tutorial-Wanted", "Tutorial-Djinn"}));
        EXPECT_EQ(beatsOf(d, "Tutorial-Wanted"), upTo(3));
        EXPECT_EQ(beatsOf(d, "Tutorial-Djinn"), upTo(12));
        EXPECT_EQ(d["scene"]["HUD"]["Tutorial"]["step"], "suck-orbs");
        EXPECT_EQ(d["scene"]["HUD"]["Tutorial"]["hand"]["gesture"], "hold");
        // Ziv is the hero's now, and the two fallen soldiers left their souls.
        EXPECT_EQ(d["scene"]["field"]["player"]["djinn"]["djinns"], Json::array({"ziv"}));
        EXPECT_EQ(d["scene"]["OrbManager"]["orbs"].size(), 2u);
        EXPECT_EQ(d["scene"]["field"]["player"]["soul"], 10) << "enough for ziv's first summon";

        // The held attack drew every soul in and let the hero go; the tap on the summon button opened the wheel.
        EXPECT_EQ(w["scene"]["OrbManager"]["orbs"].size(), 0u);
        EXPECT_EQ(w["scene"]["field"]["player"]["creatureState"], "stand") << "the suction ended with the lesson";
        EXPECT_EQ(beatsOf(w, "Tutorial-Djinn"), upTo(13));
        const Json steps = w["scene"]["HUD"]["Tutorial"]["steps"];
        std::vector<std::string> last;
        for (size_t i = steps.size() >= 5 ? steps.size() - 5 : 0; i < steps.size(); ++i) last.push_back(steps[i]);
        EXPECT_EQ(last, (std::vector<std::string>{"start suck-orbs", "end suck-orbs", "start summon-button",
                                                   "end summon-button", "start summon-djinn"}));
        EXPECT_EQ(w["scene"]["HUD"]["Tutorial"]["hand"]["gesture"], "drag") << "the hint toward the wheel";
        const auto& wheel = w["scene"]["HUD"]["Actions"]["summonBtn"];
        EXPECT_EQ(wheel["wheelVisible"], true);
        ASSERT_EQ(wheel["portraits"].size(), 1u);
        EXPECT_EQ(wheel["portraits"][0]["djinn"], "ziv");
        const auto* drawn = e2e::findByName(w, "portrait1");
        ASSERT_NE(drawn, nullptr) << "ziv's portrait is on the screen the player touches";

        // The drag summoned ziv, whose barrage follows the lesson's twelve targets.
        EXPECT_EQ(s["scene"]["field"]["player"]["djinn"]["summoned"]["name"], "ziv");
        EXPECT_EQ(s["scene"]["field"]["player"]["creatureState"], "summon-djinn");

        // The scene played to its end: the soldiers fell, Jafar did not, and the hero
        // stands in Tariq at noon with ziv his, the lesson over and the closing note open.
        const auto& events = end["scene"]["EventManager"];
        EXPECT_EQ(events["running"], nullptr);
        EXPECT_EQ(beatsOf(end, "Tutorial-Djinn"), upTo(18));
        EXPECT_EQ(end["scene"]["HUD"]["Tutorial"]["steps"].back(), "end summon-djinn");
        EXPECT_EQ(end["scene"]["field"]["map"]["name"], "tariq-residential");
        EXPECT_EQ(end["scene"]["field"]["player"]["x"], 1373);
        EXPECT_EQ(end["scene"]["field"]["player"]["y"], 258);
        EXPECT_EQ(end["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(end["scene"]["field"]["player"]["djinn"]["djinns"], Json::array({"ziv"}));
        EXPECT_EQ(end["scene"]["field"]["player"]["djinn"]["slots"][0]["djinn"], "ziv");
        EXPECT_EQ(end["scene"]["HUD"]["PopUp"]["open"], true);
        if (l == "1") {
            EXPECT_NE(end["scene"]["HUD"]["PopUp"]["text"].get<std::string>().find("The Special Shop is open now"),
                      std::string::npos)
                << end["scene"]["HUD"]["PopUp"]["text"];
        }
        // The djinn scene was the main quest's fourth task.
        EXPECT_EQ(end["scene"]["QuestManager"]["finished"]["nightjar"]["currentTaskIndex"], 4);
        EXPECT_EQ(end["scene"]["QuestManager"]["finished"]["nightjar"]["taskFinished"], true);
    }
}

// Back on the world map with the tongue, the way on is Tariq, where Kareem waits:
// entering it is where the guards who know the dagger stop the hero. Before the
// tongue the same Enter leads into the town as ever.
class BackToTariq : public TutorialChain {
protected:
    // The automatic slot, saved on arriving at the world map from Tariq, given the
    // story up to Kareem's errand (and the tongue, if `tongue`).
    void savedOnTheWorldMap(bool tongue) {
        writeFile(file("save.txt"), "40 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"tariq\"}\n");
        auto r = run({"--headless", "--frames", "300", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto path = docs() / "saveSlot0";
        auto rec = nlohmann::ordered_json::parse(e2e::slurp(path));
        rec["Player"]["displayName"] = "Rayan";
        nlohmann::ordered_json started = nlohmann::ordered_json::object();
        for (const char* e : {"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion",
                              "Tutorial-Potion-End", "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup",
                              "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest"})
            started[e] = true;
        if (tongue) started["Get-Tongue"] = true;
        rec["EventManager"] = {{"startedEvent", started}};
        writeFile(path, rec.dump());
    }
};

TEST_F(BackToTariq, EnteringTariqAfterTheTongueMeetsTheGuardsAndBeforeItTheTown) {
    struct Case {
        bool tongue;
        const char* map;
        std::vector<std::string> startedThisRun;
    };
    const std::vector<Case> cases{{true, "Tutorial-soul", {"Tutorial-Wanted"}}, {false, "tariq", {}}};
    // Tariq's icon where the world map opens on it, and the place panel's "Enter".
    constexpr const char* kTariqOnTheMap = "tap 284 128";
    constexpr const char* kEnter = "tap 114 297";
    std::ostringstream input;
    input << "60 tap 448 220\n140 tap 244 98\n160 " << kYes << "\n" // "Continue", the automatic slot's card, "yes"
          << "400 " << kTariqOnTheMap << "\n500 " << kEnter << "\n";
    writeFile(file("in.txt"), input.str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tongue ? "with the tongue" : "before the tongue");
        savedOnTheWorldMap(c.tongue);
        if (HasFatalFailure()) return;
        auto r = run({"--headless", "--frames", "1500", "--set", "isSplashScreen=false", "--set", "gameMode=menu",
                      "--set", "skipDialogs=true", "--set", "lang=1", "--input", file("in.txt").string(),
                      "--dump", dumpArg(390, "map.json"), "--dump", dumpArg(1490, "entered.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto before = json("map.json"), after = json("entered.json");
        ASSERT_EQ(before["scene"]["isGameLoaded"], true);
        ASSERT_EQ(before["scene"]["type"], "Places") << "the slot loads on the world map";
        std::vector<std::string> ran;
        for (const auto& e : after["scene"]["EventManager"]["startedThisRun"]) ran.push_back(e);
        EXPECT_EQ(ran, c.startedThisRun);
        EXPECT_EQ(after["scene"]["field"]["map"]["name"], c.map);
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
    }
}

} // namespace

namespace {

// The real window under Xvfb, with the same taps and touches: the night walk
// plays to its end and hands the stick over.
class TutorialWindow : public TutorialChain {};

TEST_F(TutorialWindow, TheWalkPlaysToItsEndInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_FALSE(chains.empty());
    writeFile(file("in.txt"), chains.front().timeline("1"));
    auto r = run({"--frames", "1700", "--unpaced", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set",
                  "skipDialogs=true", "--input", file("in.txt").string(), "--dump", dumpArg(1690, "w.json")},
                 "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x800x24'");
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    auto d = json("w.json");
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    // The timeline's frames are the game's moments in a window too, however busy the machine.
    EXPECT_DOUBLE_EQ(d["timeMs"].get<double>(), 1690 * 1000.0 / 60);
    EXPECT_EQ(d["scene"]["EventManager"]["startedThisRun"], Json::array({"Tutorial-Walk"}));
    EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr) << "the walk has ended";
    EXPECT_EQ(beatsOf(d, "Tutorial-Walk"), upTo(8));
    EXPECT_EQ(d["scene"]["field"]["player"]["name"], "Ali");
    EXPECT_EQ(d["scene"]["HUD"]["Tutorial"]["steps"][0], "start move");
}

} // namespace

namespace {

// The night walk with its lines shown (no skipping), each closed by a tap on the
// box: screenshots of three beats in English and one in Japanese show the line
// with its speaker, and the name entry with the offered name selected.
class TutorialDialogs : public TutorialChain {
protected:
    static std::filesystem::path kept() {
        auto k = std::filesystem::path(MIRAGE_BINARY).parent_path() / "screenshots";
        std::filesystem::create_directories(k);
        return k;
    }
    std::string walkWithLines() {
        at(60, kNewGame);
        at(80, kYes);
        for (long f = 200; f <= 830; f += 45) at(f, "tap 284 295"); // low on the box, clear of the pop-up
        at(850, "touch-began 284 160");                             // the name entry
        at(851, "touch-ended 284 160");
        at(856, "text Ali");
        at(858, "key return");
        at(865, "tap 284 205");
        for (long f = 905; f <= 1000; f += 45) at(f, "tap 284 295");
        return in.str();
    }
};

TEST_F(TutorialDialogs, ThreeBeatsInEnglishAndOneInJapaneseShowTheLineWithItsSpeaker) {
    writeFile(file("in.txt"), walkWithLines());
    struct Shot {
        std::string lang;
        long frame;
        int beat;
        std::string speaker, file;
    };
    const std::vector<Shot> shots{{"1", 320, 1, "Guard", "tutorial-dialog-guard-en.png"},
                                  {"1", 600, 3, "Young Man", "tutorial-dialog-whisper-en.png"},
                                  {"1", 1000, 5, "Jameel", "tutorial-dialog-named-en.png"},
                                  {"2", 600, 3, "ジャミール", "tutorial-dialog-whisper-ja.png"}};
    for (const std::string l : {"1", "2"}) {
        SCOPED_TRACE("language " + l);
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> a{"--headless", "--frames", "1010", "--set", "isSplashScreen=false", "--set",
                                   "gameMode=menu", "--set", "lang=" + l, "--input", file("in.txt").string(),
                                   "--dump", dumpArg(853, "entry" + l + ".json")};
        if (l == "1") a.insert(a.end(), {"--screenshot", "853:" + (kept() / "tutorial-name-entry-en.png").string()});
        for (const auto& s : shots) {
            if (s.lang != l) continue;
            a.insert(a.end(), {"--dump", dumpArg(s.frame, "d" + l + std::to_string(s.frame) + ".json"), "--screenshot",
                               std::to_string(s.frame) + ":" + (kept() / s.file).string()});
        }
        auto r = run(a);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const auto& s : shots) {
            if (s.lang != l) continue;
            SCOPED_TRACE(s.file);
            auto d = json("d" + l + std::to_string(s.frame) + ".json");
            EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
            EXPECT_EQ(missingTexts(d), std::vector<std::string>{});
            EXPECT_EQ(d["scene"]["EventManager"]["running"]["beat"], s.beat);
            const auto& box = d["scene"]["HUD"]["Dialog"];
            EXPECT_EQ(box["visible"], true);
            EXPECT_EQ(box["speaker"], s.speaker);
            EXPECT_FALSE(box["text"].get<std::string>().empty());
            EXPECT_TRUE(std::filesystem::exists(kept() / s.file));
        }
        // The name entry: the offered name selected under the keyboard.
        auto e = json("entry" + l + ".json");
        const auto& field = e["scene"]["HUD"]["PopUp"]["inputField"];
        EXPECT_EQ(field["hasKeyboard"], true) << e["scene"]["HUD"]["PopUp"].dump();
        EXPECT_EQ(field["selected"], true);
        EXPECT_EQ(field["field"], l == "2" ? "ザレド" : "Zared");
    }
}

} // namespace
namespace {

// Where a sprite of a kind's sheets stands on the screen, for each one drawn in the field's sorted layer.
std::vector<Json> spritesOf(const Json& dump, const std::string& folder) {
    std::vector<Json> out;
    const Json* sorted = e2e::findByName(dump, "sorted");
    if (!sorted) return out;
    e2e::findNode(*sorted, [&](const Json& n) {
        if (n.value("kind", "") == "sprite" && n.value("image", "").rfind(folder, 0) == 0 && n.value("visible", false) &&
            n.contains("bounds"))
            out.push_back(n["bounds"]);
        return false;
    });
    return out;
}

// The share of a screen rectangle (content units) whose pixels are not the ground's colour.
double paintedShare(const e2e::Picture& pic, const Json& content, const Json& b, const Uint8* ground) {
    const double k = pic.w / content.value("width", 1.0);
    int painted = 0, all = 0;
    for (int y = std::max(0, int(b["yMin"].get<double>() * k)); y < std::min(pic.h, int(b["yMax"].get<double>() * k)); ++y)
        for (int x = std::max(0, int(b["xMin"].get<double>() * k)); x < std::min(pic.w, int(b["xMax"].get<double>() * k)); ++x) {
            const Uint8* p = pic.at(x, y);
            ++all;
            painted += std::abs(p[0] - ground[0]) + std::abs(p[1] - ground[1]) + std::abs(p[2] - ground[2]) > 40;
        }
    return all ? double(painted) / all : 0;
}

// The men the scene brings stand drawn around the hero: Jafar and his seven
// soldiers each have a sprite in the depth-sorted layer, on the screen, and
// their figures are in the picture's pixels, not only in the probe's lists.
TEST_F(FirstDjinn, JafarAndHisSoldiersAreDrawnAroundTheHero) {
    toTheDjinn();
    writeFile(file("in.txt"), in.str());
    auto r = run({"--headless", "--frames", "3060", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set",
                  "skipDialogs=true", "--set", "lang=1", "--input", file("in.txt").string(), "--dump",
                  dumpArg(3050, "surrounded.json"), "--screenshot", "3050:" + file("surrounded.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("surrounded.json");
    ASSERT_EQ(d["scene"]["isGameLoaded"], true);
    ASSERT_EQ(d["scene"]["EventManager"]["running"]["name"], "Tutorial-Djinn");
    ASSERT_EQ(d["scene"]["EventManager"]["running"]["beat"], 5) << "Jafar has walked up to the hero";
    int swordmen = 0, jafars = 0;
    for (const auto& e : d["scene"]["field"]["enemies"]) (e["kind"] == "jafar" ? jafars : swordmen) += 1;
    ASSERT_EQ(jafars, 1);
    ASSERT_EQ(swordmen, 7);

    const auto soldiers = spritesOf(d, "Image/Enemy/swordman/");
    const auto jafar = spritesOf(d, "Image/Enemy/jafar/");
    EXPECT_EQ(soldiers.size(), 7u);
    ASSERT_EQ(jafar.size(), 1u);

    const e2e::Picture pic = e2e::readPicture(file("surrounded.png"));
    ASSERT_GT(pic.w, 0);
    const Uint8* ground = pic.at(pic.w / 2, pic.h - 4); // open sand below the hero
    std::vector<Json> everyone = soldiers;
    everyone.push_back(jafar[0]);
    for (const auto& b : everyone) {
        EXPECT_LT(b["xMin"].get<double>(), d["content"]["width"].get<double>()) << b.dump();
        EXPECT_GT(b["xMax"].get<double>(), 0) << b.dump();
        EXPECT_GT(paintedShare(pic, d["content"], b, ground), 0.05) << "a figure is painted at " << b.dump();
    }
}

} // namespace
