// The journal and system pages of the pause menu, driven through the game:
// the quest page lists what the quest manager holds and follows a quest that
// moves on while the page is open, and a tap on the take-reward button pays;
// the system page saves into a slot and loads it back, refuses where saving
// is not allowed, never loses a slot, and keeps the options across a restart.
#include "JournalRun.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

class JournalScenario : public e2e::JournalRun {};

TEST_F(JournalScenario, TheQuestPageFollowsTheTutorialQuestToItsRewardAndPaysIt) {
    const std::string t = "30 event displayHUD {\"mode\":\"default\"}\n"
                          "40 event availableQuestTrigger {\"event\":\"Tutorial-Walk\"}\n"
                          "50 event displayPauseMenu {\"tab\":\"Quest\"}\n"
                          "70 event taskQuestTrigger {\"category\":\"event\",\"eventName\":\"Tutorial-Split-Tutorial-Dagger\"}\n"
                          "90 event taskQuestTrigger {\"category\":\"event\",\"eventName\":\"Get-Dagger\"}\n";
    auto d = play(t, {60, 80, 100}, onTutorialMap(101), PARTS);
    ASSERT_TRUE(e2e::gameLoaded(d[60], "Tutorial"));
    // Taken: the one active quest and its first task.
    EXPECT_EQ(listed(d[60]), (std::vector<std::string>{"1stTutorial"}));
    const auto& first = questPage(d[60])["details"];
    EXPECT_EQ(first["title"], "The Night Escape");
    EXPECT_EQ(first["takeReward"]["visible"], false);
    // The first task is done while the page is open: the page shows the second.
    const auto& second = questPage(d[80])["details"];
    EXPECT_EQ(second["questName"], "1stTutorial");
    EXPECT_NE(second["detail"], first["detail"]);
    EXPECT_EQ(listed(d[80]), (std::vector<std::string>{"1stTutorial"}));
    // Finished: the next main quest is active, the finished one waits to be claimed, and stays chosen.
    EXPECT_EQ(listed(d[100]), (std::vector<std::string>{"nightjar", "1stTutorial*"}));
    const auto& done = questPage(d[100])["details"];
    EXPECT_EQ(done["questName"], "1stTutorial");
    EXPECT_EQ(done["cleared"], true);
    ASSERT_EQ(done["takeReward"]["visible"], true);
    const double gold = d[100]["scene"]["ItemManager"]["gold"];

    // The same run, with a tap on the take-reward button.
    auto claimed = play(t + tap(110, done["takeReward"]), {120}, onTutorialMap(121), PARTS);
    ASSERT_TRUE(e2e::gameLoaded(claimed[120], "Tutorial"));
    EXPECT_EQ(claimed[120]["scene"]["ItemManager"]["gold"].get<double>(), gold + 22);
    EXPECT_EQ(listed(claimed[120]), (std::vector<std::string>{"nightjar"}));
    const auto& pop = claimed[120]["scene"]["HUD"]["PopUp"];
    EXPECT_EQ(pop["open"], true);
    EXPECT_EQ(pop["text"], "You received the reward!");
}

TEST_F(JournalScenario, TheSystemPageSavesIntoASlotOverwritesOnlyWhenAskedAndLoadsItBack) {
    // Where the cards and the question's buttons stand.
    auto layout = play(OPEN_SAVE, {50}, inTown(51), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(layout[50], "tariq-market"));
    ASSERT_EQ(systemPage(layout[50])["currentMenu"], "save");
    const Json slot1 = card(layout[50], "save", 1), auto0 = card(layout[50], "save", 0);
    EXPECT_EQ(slot1["filled"], false);
    auto asked = play(std::string(OPEN_SAVE) + tap(50, slot1), {60}, inTown(61), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(asked[60]), "Save the game in slot 1?");

    // Saved: the file is written, both cards show it, and the player is told.
    const std::string saved = std::string(OPEN_SAVE) + tap(50, slot1) + popUpButton(asked[60], "yes", 62);
    auto d = play(saved, {80}, inTown(81), SYSTEM_PARTS);
    ASSERT_TRUE(fs::exists(docs() / "saveSlot1"));
    EXPECT_EQ(popUpText(d[80]), "The game has been saved.");
    for (auto* page : {"save", "load"}) {
        SCOPED_TRACE(page);
        const auto& c = card(d[80], page, 1);
        EXPECT_EQ(c["filled"], true);
        EXPECT_EQ(c["place"], "Tariq Market");
        EXPECT_EQ(c["gold"], "100");
        EXPECT_EQ(c["level"], "Lv. 1");
        EXPECT_NE(c["name"], "-");
    }
    const std::string first = e2e::slurp(docs() / "saveSlot1");

    // A second save into it asks first; "no" leaves the file as it was.
    auto again = play(std::string(OPEN_SAVE) + tap(50, slot1), {60}, inTown(61), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(again[60]), "Overwrite the save in slot 1?");
    play(std::string(OPEN_SAVE) + tap(50, slot1) + popUpButton(again[60], "no", 62), {70}, inTown(71), SYSTEM_PARTS);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot1"), first);
    // The automatic slot is the game's own.
    auto autoSlot = play(std::string(OPEN_SAVE) + tap(50, auto0), {60}, inTown(61), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(autoSlot[60]), "The auto slot is kept by the game itself. Choose another slot.");
    EXPECT_FALSE(fs::exists(docs() / "saveSlot0"));

    // Loaded from a town after spending: the saved gold is back and play goes on with the menu closed.
    const std::string openLoad = "30 event displayHUD {\"mode\":\"default\"}\n"
                                 "35 event acquireGold {\"quantity\":500}\n"
                                 "40 event displayPauseMenu {\"tab\":\"System\",\"page\":\"load\"}\n";
    auto loadAsk = play(openLoad + tap(50, card(layout[50], "load", 1)), {60}, inTown(61), SYSTEM_PARTS);
    EXPECT_EQ(loadAsk[60]["scene"]["ItemManager"]["gold"], 600);
    EXPECT_EQ(popUpText(loadAsk[60]), "Load the game from slot 1?");
    auto loaded = play(openLoad + tap(50, card(layout[50], "load", 1)) + popUpButton(loadAsk[60], "yes", 62), {150},
                       inTown(151), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(loaded[150], "tariq-market"));
    EXPECT_EQ(loaded[150]["scene"]["ItemManager"]["gold"], 100);
    EXPECT_EQ(loaded[150]["scene"]["HUD"]["PauseMenu"]["open"], false);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot1"), first);
}

TEST_F(JournalScenario, NoSaveOnABattleMapAndADamagedOrUnwritableSlotIsNeverLost) {
    // On a battle map a save is refused and nothing is written.
    auto battle = play(OPEN_SAVE, {50}, onTutorialMap(51), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(battle[50], "Tutorial"));
    auto refused = play(std::string(OPEN_SAVE) + tap(50, card(battle[50], "save", 1)), {60}, onTutorialMap(61), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(refused[60]), "You cannot save in the middle of a battle.");
    EXPECT_FALSE(fs::exists(docs() / "saveSlot1"));

    // A damaged slot 2 cannot be loaded over the game: its card offers nothing and the file stays.
    writeFile(docs() / "saveSlot2", "{\"PlayTimer\": {\"totalElap");
    const std::string openLoad = "30 event displayHUD {\"mode\":\"default\"}\n"
                                 "40 event displayPauseMenu {\"tab\":\"System\",\"page\":\"load\"}\n";
    auto layout = play(openLoad, {50}, inTown(51), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(layout[50], "tariq-market"));
    EXPECT_EQ(card(layout[50], "load", 2)["filled"], false);
    EXPECT_EQ(card(layout[50], "load", 2)["empty"], "Damaged");
    EXPECT_EQ(card(layout[50], "load", 1)["empty"], "Empty");
    auto damaged = play(openLoad + tap(50, card(layout[50], "load", 2)), {60}, inTown(61), SYSTEM_PARTS);
    EXPECT_EQ(damaged[60]["scene"]["HUD"]["PopUp"]["open"], false);
    EXPECT_EQ(damaged[60]["scene"]["HUD"]["PauseMenu"]["open"], true);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot2"), "{\"PlayTimer\": {\"totalElap");
    // Saving over it asks as an overwrite.
    auto ask = play(std::string(OPEN_SAVE) + tap(50, card(layout[50], "save", 2)), {60}, inTown(61), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(ask[60]), "Overwrite the save in slot 2?");
    // Saved over, the damaged file is set aside whole, and the slot holds the new game.
    play(std::string(OPEN_SAVE) + tap(50, card(layout[50], "save", 2)) + popUpButton(ask[60], "yes", 62), {80}, inTown(81),
         SYSTEM_PARTS);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot2.unreadable-1"), "{\"PlayTimer\": {\"totalElap");
    EXPECT_TRUE(nlohmann::json::parse(e2e::slurp(docs() / "saveSlot2"), nullptr, false).is_object());
    auto after = play(openLoad, {50}, inTown(51), SYSTEM_PARTS);
    EXPECT_EQ(card(after[50], "load", 2)["filled"], true);

    // One value of the wrong kind costs that value, not the slot: the card shows it and it loads.
    auto slot = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot2"));
    slot["ItemManager"]["gold"] = nullptr;
    writeFile(docs() / "saveSlot1", slot.dump());
    auto repaired = play(openLoad, {50}, inTown(51), SYSTEM_PARTS);
    EXPECT_EQ(card(repaired[50], "load", 1)["filled"], true);
    EXPECT_EQ(card(repaired[50], "load", 1)["gold"], "0");
    auto loadAsk = play(openLoad + tap(50, card(repaired[50], "load", 1)), {60}, inTown(61), SYSTEM_PARTS);
    auto loaded = play(openLoad + tap(50, card(repaired[50], "load", 1)) + popUpButton(loadAsk[60], "yes", 62), {150},
                       inTown(151), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(loaded[150], "tariq-market"));
    int lines = 0;
    for (auto& l : loaded[150]["log"]) lines += l["message"].get<std::string>().find("ItemManager.gold is null, default used") != std::string::npos;
    EXPECT_EQ(lines, 1);

    // A write that cannot be done leaves the slot whole and says so.
    const std::string before = "{\"keep\": true}";
    writeFile(docs() / "saveSlot3", before);
    fs::create_directories(docs() / "saveSlot3.new" / "blocked"); // the new copy has nowhere to go
    auto ask3 = play(std::string(OPEN_SAVE) + tap(50, card(layout[50], "save", 3)), {60}, inTown(61), SYSTEM_PARTS);
    auto failed = play(std::string(OPEN_SAVE) + tap(50, card(layout[50], "save", 3)) + popUpButton(ask3[60], "yes", 62), {80},
                       inTown(81), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(failed[80]), "The game could not be saved. The slot still holds its earlier save.");
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot3"), before);
}

TEST_F(JournalScenario, OptionsTakeEffectAtOnceAndAreKeptAcrossARestart) {
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n"
                             "40 event displayPauseMenu {\"tab\":\"System\"}\n";
    const std::string parts = std::string(SYSTEM_PARTS) + ",scene.SettingManager,scene.MediaManager,scene.HUD.joystickOpacity";
    // Without the language row every row stands in the view unscrolled.
    auto inTown = [this](long frames, bool fresh = true) {
        auto a = JournalScenario::inTown(frames, fresh);
        a.insert(a.end(), {"--set", "isLanguageVisible=false"});
        return a;
    };
    auto layout = play(open, {50}, inTown(51), parts);
    ASSERT_TRUE(e2e::gameLoaded(layout[50], "tariq-market"));
    const auto& opt = systemPage(layout[50])["option"];
    ASSERT_EQ(systemPage(layout[50])["currentMenu"], "option");
    ASSERT_EQ(opt["visible"], true);
    EXPECT_FALSE(opt["toggles"].contains("language")) << "a build that does not let the player choose has no language row";
    const auto& sfx = opt["sliders"]["sfx"];
    const auto& dpad = opt["sliders"]["dpad"];
    auto at = [](long f, double x, double y) {
        std::ostringstream s;
        s << f << " tap " << x << " " << y << "\n";
        return s.str();
    };
    // The far left of the effects slider, the far right of the controls' one, the dialog speed once, vibration off.
    const std::string changes = open + at(50, sfx["xMin"].get<double>() + 1, sfx["y"]) +
                                at(52, dpad["xMax"].get<double>() - 1, dpad["y"]) + tap(54, opt["toggles"]["dialog"]) +
                                tap(56, opt["toggles"]["vibrate"]);
    auto d = play(changes, {60}, inTown(61), parts);
    const auto& now = systemPage(d[60])["option"];
    EXPECT_EQ(now["sliders"]["sfx"]["value"], 0);
    EXPECT_EQ(now["sliders"]["dpad"]["value"], 100);
    EXPECT_EQ(now["toggles"]["dialog"]["current"], 3);
    EXPECT_EQ(now["toggles"]["vibrate"]["current"], 0);
    // At once: the effects are silent, the controls opaque, vibration off.
    EXPECT_EQ(d[60]["scene"]["MediaManager"]["soundVolume"], 0.0);
    EXPECT_EQ(d[60]["scene"]["MediaManager"]["isVibrationEnabled"], false);
    EXPECT_EQ(d[60]["scene"]["HUD"]["joystickOpacity"], 1.0);
    EXPECT_EQ(d[60]["scene"]["SettingManager"]["dialogSpeed"], 3);

    // A new start with the same documents: the page and the game start from what was chosen.
    ASSERT_NE(e2e::slurp(docs() / "appSave").find("\"soundScale\":0.0"), std::string::npos) << e2e::slurp(docs() / "appSave");
    auto restarted = play(open, {50}, inTown(51, false), parts);
    ASSERT_TRUE(e2e::gameLoaded(restarted[50], "tariq-market"));
    const auto& kept = systemPage(restarted[50])["option"];
    EXPECT_EQ(kept["sliders"]["sfx"]["value"], 0);
    EXPECT_EQ(kept["sliders"]["dpad"]["value"], 100);
    EXPECT_EQ(kept["toggles"]["dialog"]["current"], 3);
    EXPECT_EQ(kept["toggles"]["vibrate"]["current"], 0);
    EXPECT_EQ(restarted[50]["scene"]["MediaManager"]["soundVolume"], 0.0);
    EXPECT_EQ(restarted[50]["scene"]["HUD"]["joystickOpacity"], 1.0);
}

} // namespace
