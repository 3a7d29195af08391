// The system page beyond saving in town: a slot loads from a battle map as
// from a town; the developers' page exists only where the build shows it,
// and its global-save download, against a local server of the test's own,
// replaces a local file only by a whole one.
#include "JournalRun.h"

#include "LocalHttpServer.h"

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// The tests work by replay: one run opens a page and dumps its layout at some frame, and the next
// plays the same script with a tap appended at the place the layout gave. The shared beginning
// must stay identical between runs, or the places read from the first no longer fit the second.
class SystemPageScenario : public e2e::JournalRun {
protected:
    // The HUD comes up at frame 30 and the load page at 40, so tests may read the layout at 50 and
    // tap from there on.
    static constexpr const char* OPEN_LOAD = "30 event displayHUD {\"mode\":\"default\"}\n"
                                             "40 event displayPauseMenu {\"tab\":\"System\",\"page\":\"load\"}\n";
};

TEST_F(SystemPageScenario, ASlotSavedInTownLoadsFromTheTutorialBattleMap) {
    // This run only makes the slot's file. The later runs start on the battle map and must find it
    // still in the documents folder.
    play("30 event saveAll {\"slot\": 1}\n", {40}, inTown(41), "scene.isGameLoaded,scene.field.current,log");
    ASSERT_TRUE(fs::exists(docs() / "saveSlot1"));
    // The slot's exact bytes are kept, to compare with once the load is done.
    const std::string saved = e2e::slurp(docs() / "saveSlot1");

    auto layout = play(OPEN_LOAD, {50}, onTutorialMap(51, "1", false), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(layout[50], "Tutorial"));
    ASSERT_EQ(systemPage(layout[50])["currentMenu"], "load");
    // A copy, not a reference: the card's place serves two later runs.
    const Json slot1 = card(layout[50], "load", 1);
    ASSERT_EQ(slot1["filled"], true);
    EXPECT_EQ(slot1["place"], "Tariq Market");

    // A damaged slot is refused here as in town: its card opens nothing.
    writeFile(docs() / "saveSlot2", "{\"PlayTimer\": {\"totalElap");
    // Card 2's place comes from the layout read before the damaged file was written, so a card
    // must stand at the same spot whether its slot is empty or damaged.
    auto damaged = play(std::string(OPEN_LOAD) + tap(50, card(layout[50], "load", 2)), {60}, onTutorialMap(61, "1", false), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(damaged[60], "Tutorial"));
    // Both checks are needed: no question opened, and the menu still open shows that the tap did
    // not start a load either.
    EXPECT_EQ(damaged[60]["scene"]["HUD"]["PopUp"]["open"], false);
    EXPECT_EQ(damaged[60]["scene"]["HUD"]["PauseMenu"]["open"], true);
    // This run stops at the question, because the place of its "yes" button can only be read while
    // the pop-up is open.
    auto asked = play(std::string(OPEN_LOAD) + tap(50, slot1), {60}, onTutorialMap(61, "1", false), SYSTEM_PARTS);
    EXPECT_EQ(popUpText(asked[60]), "Load the game from slot 1?");
    // The card is tapped at 50 and "yes" at 62, after the pop-up was seen open at 60. The look at
    // 150 leaves 88 frames for the change of map.
    auto loaded = play(std::string(OPEN_LOAD) + tap(50, slot1) + popUpButton(asked[60], "yes", 62), {150},
                       onTutorialMap(151, "1", false), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(loaded[150], "tariq-market")) << "the battle map gave way to the saved town";
    EXPECT_EQ(loaded[150]["scene"]["HUD"]["PauseMenu"]["open"], false);
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot1"), saved) << "a load writes nothing into its slot";
}

// The menu column's buttons by name.
const Json* menuButton(const Json& system, const std::string& name) {
    // The pointer leads into the caller's document, so that document must outlive it; a button
    // taken from a temporary would dangle.
    for (auto& m : system["menus"])
        if (m["name"] == name) return &m;
    return nullptr;
}

TEST_F(SystemPageScenario, TheDebugMenuIsThereOnlyWhereTheBuildShowsIt) {
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n40 event displayPauseMenu {\"tab\":\"System\"}\n";
    // Each value gets a full start of its own, since the flag is handed over on the command line.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        auto args = inTown(51);
        args.insert(args.end(), {"--set", std::string("showDebugMenu=") + (shown ? "true" : "false")});
        auto d = play(open, {50}, args, SYSTEM_PARTS);
        ASSERT_TRUE(e2e::gameLoaded(d[50], "tariq-market"));
        const Json& system = systemPage(d[50]);
        std::vector<std::string> names;
        for (auto& m : system["menus"]) names.push_back(m["name"]);
        // Comparing whole lists pins the order as well as the names: the debug button comes last
        // and the other four keep their places.
        EXPECT_EQ(names, shown ? std::vector<std::string>({"option", "save", "load", "help", "debugPage"})
                               : std::vector<std::string>({"option", "save", "load", "help"}));
        // Checked with the flag off too, so the page has to be in the dump even where no button
        // leads to it.
        EXPECT_EQ(system["debugPage"]["visible"], false) << "built, but shown by its menu only";
    }
}

// Adds a local server, three local slots and a known app-wide save, so a test can tell from the
// file contents what a download replaced. The test framework builds a new fixture for each test,
// so the server's answers and hit counts start afresh every time.
class GlobalSaveDownload : public SystemPageScenario {
protected:
    // Valid JSON that resembles no real save: finding it in a slot afterwards proves that the slot
    // was left alone.
    static constexpr const char* LOCAL_SLOT = R"({"keep": "local"})";
    static constexpr const char* OPEN = "30 event displayHUD {\"mode\":\"default\"}\n40 event displayPauseMenu {\"tab\":\"System\"}\n";
    // The false keeps the documents folder as the test prepared it. The address takes the port
    // from the running server, so it has to be put together here and cannot be a constant.
    std::vector<std::string> args(long frames) {
        auto a = inTown(frames, false);
        a.insert(a.end(), {"--set", "showDebugMenu=true", "--set",
                           "globalSaveURL=http://127.0.0.1:" + std::to_string(server.port()) + "/save/"});
        return a;
    }
    // Puts the app-wide save and slots 1 to 3 back to their known state. The scale is written with
    // six decimals, so 0.7 becomes 0.700000, which parses back to the same number and can be
    // compared exactly.
    void localFiles(double soundScale) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "SettingManager": {"soundScale": )" +
                                          std::to_string(soundScale) + "}}");
        for (int slot : {1, 2, 3}) writeFile(docs() / ("saveSlot" + std::to_string(slot)), LOCAL_SLOT);
    }
    // The taps from the menu to the download's button, found in two runs.
    std::string toDownload() {
        // The files must be there before the first run, because args keeps whatever the folder
        // holds.
        localFiles(0.7);
        auto layout = play(OPEN, {50}, args(51), SYSTEM_PARTS);
        EXPECT_TRUE(e2e::gameLoaded(layout[50], "tariq-market"));
        const Json* debug = menuButton(systemPage(layout[50]), "debugPage");
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded and
        // an empty script returned, and each caller stops on that.
        if (!debug) {
            ADD_FAILURE() << "no debug menu: " << systemPage(layout[50])["menus"].dump();
            return "";
        }
        const std::string menu = std::string(OPEN) + tap(50, *debug);
        auto page = play(menu, {60}, args(61), SYSTEM_PARTS);
        const Json& shown = systemPage(page[60]);
        EXPECT_EQ(shown["currentMenu"], "debugPage");
        EXPECT_EQ(shown["debugPage"]["visible"], true);
        // The last tap is only returned, not played, so nothing has been downloaded yet. Tests
        // that want the debug page alone cut the script at its last "60 tap", so this tap must
        // stay the final line and keep its frame.
        return menu + tap(60, shown["debugPage"]["buttons"]["overwrite-locals"]);
    }
    // Reads the file on disk, not the running game, so it shows what the next start would find.
    double soundScale() { return Json::parse(e2e::slurp(docs() / "appSave"))["SettingManager"]["soundScale"]; }
    testsupport::LocalHttpServer server;
};

TEST_F(GlobalSaveDownload, WholeFilesReplaceTheLocalOnesAndBrokenOnesLeaveThemUntouched) {
    const std::string slot1 = R"({"PlayTimer": {"totalElapsedTime": 60, "timeStamp": "2026/12/01 10:00:00"}})";
    server.set("/save/appSave", {R"({"EulaManager": {"Agree": true}, "SettingManager": {"soundScale": 0.3}})"});
    server.set("/save/local_asset_state.json", {R"({"version": 3})"});
    server.set("/save/saveSlot1", {slot1});
    // An answer that arrives in full but is no JSON, as opposed to slot 3's, which begins like a
    // save and breaks off.
    server.set("/save/saveSlot2", {"<html>gateway error</html>"});
    server.set("/save/saveSlot3", {R"({"PlayTimer": {"totalEl)"}); // cut short
    const std::string download = toDownload();
    ASSERT_FALSE(download.empty());
    localFiles(0.7);
    // The button is tapped at 60, so all requests and the closing message have to be done by 70.
    auto d = play(download, {70}, args(71), SYSTEM_PARTS);
    // Six slot requests, and one each of the side files.
    for (int slot = 0; slot <= 5; ++slot) EXPECT_EQ(server.hits("/save/saveSlot" + std::to_string(slot)), 1) << slot;
    EXPECT_EQ(server.hits("/save/appSave"), 1);
    // The count takes in slots only: slot 1 is the one file, slots 2 and 3 are refused, and 0, 4
    // and 5 have no answer set. The app-wide save and the asset state are replaced as well but not
    // counted.
    EXPECT_EQ(popUpText(d[70]), "Notification Finish Downloading 1 files. Please restart the Game. (This may appear as error, "
                                "please ignore it and open the game again.)");
    // The downloaded record, counted as the slot's newest save so that it is the one loaded.
    auto downloaded = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot1"));
    EXPECT_EQ(downloaded["saveCounter"], 1);
    // The counter is added on arrival, so it is taken out before comparing. Ordered JSON compares
    // the order of members too, so the rest must match the served text member by member.
    downloaded.erase("saveCounter");
    EXPECT_EQ(downloaded, nlohmann::ordered_json::parse(slot1));
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot1.bak"), LOCAL_SLOT) << "the replaced slot stays beside it";
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot2"), LOCAL_SLOT) << "not a save";
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot3"), LOCAL_SLOT) << "a partial save";
    EXPECT_FALSE(fs::exists(docs() / "saveSlot4")) << "answered 404";
    EXPECT_EQ(e2e::slurp(docs() / "local_asset_state.json"), R"({"version": 3})");
    EXPECT_EQ(soundScale(), 0.3);
    // The button must come back up after the work, not stay drawn as pressed.
    EXPECT_EQ(systemPage(d[70])["debugPage"]["buttons"]["overwrite-locals"]["pressed"], false);

    // "OK" ends the game at once, and the app-wide save it leaves is the downloaded one.
    localFiles(0.7);
    // Run directly instead of through play, because this test needs the exit code and expects its
    // dump not to appear. "OK" is tapped at 72, where the previous run showed it.
    writeFile(file("input.txt"), download + popUpButton(d[70], "ok", 72));
    auto a = args(200);
    // Frame 150 lies between the tap at 72 and the limit of 200, so a game that went on would have
    // written late.json.
    a.insert(a.end(), {"--input", file("input.txt").string(), "--dump", dumpArg(150, "late.json", "scene.isGameLoaded")});
    auto r = run(a);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(file("late.json"))) << "the game ran on after OK";
    // The local file was set back to 0.7 before this run, so 0.3 must come from this run's
    // download and must have outlasted whatever the game saves on closing.
    EXPECT_EQ(soundScale(), 0.3);
}

TEST_F(GlobalSaveDownload, ABrokenAppWideSaveLeavesTheLocalOne) {
    // Both closing braces are cut off, though the 0.3 can be read: a lenient reader would take it,
    // and the local 0.7 would be lost.
    server.set("/save/appSave", {R"({"SettingManager": {"soundScale": 0.3)"});
    const std::string download = toDownload();
    ASSERT_FALSE(download.empty());
    localFiles(0.7);
    auto d = play(download, {70}, args(71), SYSTEM_PARTS);
    // No slot has an answer here, so the count is 0, and the message appears all the same.
    EXPECT_EQ(popUpText(d[70]), "Notification Finish Downloading 0 files. Please restart the Game. (This may appear as error, "
                                "please ignore it and open the game again.)");
    EXPECT_EQ(soundScale(), 0.7);
    for (int slot : {1, 2, 3}) EXPECT_EQ(e2e::slurp(docs() / ("saveSlot" + std::to_string(slot))), LOCAL_SLOT) << slot;
}

// The menu column's labels, top to bottom.
std::vector<std::string> menuLabels(const Json& system) {
    std::vector<std::string> out;
    // The label is the text as drawn and changes with the language, while the name used by
    // menuButton does not.
    for (auto& m : system["menus"]) out.push_back(m["label"]);
    return out;
}

TEST_F(SystemPageScenario, TheLanguageSwitchIsKeptAndTheNextStartDrawsThePagesInIt) {
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n40 event displayPauseMenu {\"tab\":\"System\"}\n";
    const std::string parts = std::string(SYSTEM_PARTS) + ",scene.SettingManager";
    // Gives an empty string when no language was kept. The SettingManager object itself must be in
    // the file, or the lookup throws.
    auto savedLanguage = [&] { return Json::parse(e2e::slurp(docs() / "appSave"))["SettingManager"].value("language", ""); };
    auto layout = play(open, {50}, inTown(51), parts);
    ASSERT_TRUE(e2e::gameLoaded(layout[50], "tariq-market"));
    const Json& option = systemPage(layout[50])["option"];
    ASSERT_TRUE(option["toggles"].contains("language")) << "this build lets the player choose";
    EXPECT_EQ(option["toggles"]["language"]["current"], 1) << "English";
    EXPECT_EQ(option["toggles"]["language"]["look"], 1);
    EXPECT_EQ(menuLabels(systemPage(layout[50])), (std::vector<std::string>{"Settings", "Save", "Load", "Help"}));
    // One script serves both directions, as the same tap flips the switch each time.
    const std::string toggle = open + tap(50, option["toggles"]["language"]);

    // Japanese: chosen and kept, told it comes with the next start.
    auto chosen = play(toggle, {60}, inTown(61, false), parts);
    // The switch's position and the kept code are different numbers: position 0 is kept as "2" for
    // Japanese, position 1 as "1" for English.
    EXPECT_EQ(systemPage(chosen[60])["option"]["toggles"]["language"]["current"], 0);
    EXPECT_EQ(chosen[60]["scene"]["SettingManager"]["language"], "2");
    EXPECT_EQ(popUpText(chosen[60]), "Language (after a restart)");
    EXPECT_EQ(savedLanguage(), "2");
    // A new start on the same documents, without a tap: the language can only come from the
    // app-wide save.
    auto japanese = play(open, {50}, inTown(51, false), parts);
    ASSERT_TRUE(e2e::gameLoaded(japanese[50], "tariq-market"));
    EXPECT_EQ(menuLabels(systemPage(japanese[50])), (std::vector<std::string>{"設定", "セーブ", "ロード", "ヘルプ"}));
    EXPECT_EQ(systemPage(japanese[50])["option"]["toggles"]["language"]["current"], 0);

    // And back to English the same way.
    play(toggle, {60}, inTown(61, false), parts);
    EXPECT_EQ(savedLanguage(), "1");
    auto english = play(open, {50}, inTown(51, false), parts);
    EXPECT_EQ(menuLabels(systemPage(english[50])), (std::vector<std::string>{"Settings", "Save", "Load", "Help"}));
}

TEST_F(SystemPageScenario, AnIndonesianGameStaysIndonesianWhenTheOptionsAreOpened) {
    // The switch knows English and Japanese only; opening the page must not choose for the player.
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n40 event displayPauseMenu {\"tab\":\"System\"}\n"
                             "45 event displayPauseMenu {\"tab\":\"System\",\"page\":\"save\"}\n";
    // The usual arguments with the language swapped. Only an argument reading exactly "lang=1" is
    // changed, so this depends on how inTown spells it.
    auto indonesian = [&](bool fresh) {
        auto args = inTown(51, fresh);
        for (auto& a : args)
            if (a == "lang=1") a = "lang=0";
        return args;
    };
    auto d = play(open, {50}, indonesian(true), SYSTEM_PARTS);
    ASSERT_TRUE(e2e::gameLoaded(d[50], "tariq-market"));
    EXPECT_EQ(menuLabels(systemPage(d[50])), (std::vector<std::string>{"Pengaturan", "Simpan", "Muat", "Info"}));
    // It shows the language the game speaks, not the Japanese of its off state.
    EXPECT_EQ(systemPage(d[50])["option"]["toggles"]["language"]["look"], 2);
    // The script opens the system page at 40 and moves on to the save page at 45, so neither
    // showing the switch nor leaving it may write Japanese into the settings.
    EXPECT_NE(Json::parse(e2e::slurp(docs() / "appSave"))["SettingManager"].value("language", ""), "2");
    // The second start keeps the first one's documents, which would bring out a language written
    // behind the player's back.
    auto again = play(open, {50}, indonesian(false), SYSTEM_PARTS);
    EXPECT_EQ(menuLabels(systemPage(again[50])), (std::vector<std::string>{"Pengaturan", "Simpan", "Muat", "Info"}));
}

TEST_F(SystemPageScenario, TheMusicPlaysAtAFifthWhileTheMenuIsOpen) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "SettingManager": {"musicScale": 0.5}})");
    // As the HUD's menu button opens it, "pause" then the menu, once the town's music has faded in.
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n99 event pause {}\n"
                             "100 event displayPauseMenu {\"tab\":\"System\"}\n";
    const std::string parts = "scene.isGameLoaded,scene.field.current,scene.HUD.PauseMenu.open,scene.HUD.PauseMenu.pages.System,audio,log";
    // The level the channel really plays at, after the menu's lowering, unlike the slider's value,
    // which is the player's setting.
    auto volume = [](const Json& d) { return d["audio"]["channels"]["1"]["volume"].get<double>(); };
    // Frame 98 is the last look before "pause" at 99, and 110 comes ten frames after the menu
    // opens: 0.5 before, and a fifth of it, 0.1, after.
    auto layout = play(open, {98, 110}, inTown(111, false), parts);
    ASSERT_TRUE(e2e::gameLoaded(layout[110], "tariq-market"));
    ASSERT_EQ(layout[98]["audio"]["channels"]["1"]["playing"], true) << "the town's music plays";
    EXPECT_DOUBLE_EQ(volume(layout[98]), 0.5);
    EXPECT_DOUBLE_EQ(volume(layout[110]), 0.1);
    const Json& bgm = systemPage(layout[110])["option"]["sliders"]["bgm"];
    std::ostringstream full;
    // One unit inside the slider's right end, so the tap still lands on it and yet rounds to 100.
    // The back key at 120 closes the menu between the looks at 115 and 130.
    full << "110 tap " << bgm["xMax"].get<double>() - 1 << " " << bgm["y"].get<double>() << "\n120 key back\n";
    auto d = play(open + full.str(), {115, 130}, inTown(131, false), parts);
    EXPECT_EQ(systemPage(d[115])["option"]["sliders"]["bgm"]["value"], 100);
    EXPECT_DOUBLE_EQ(volume(d[115]), 0.2) << "a fifth of the new level while the menu is open";
    EXPECT_EQ(d[130]["scene"]["HUD"]["PauseMenu"]["open"], false);
    EXPECT_DOUBLE_EQ(volume(d[130]), 1.0) << "the whole level once it closes";
}

TEST_F(SystemPageScenario, LargeAmountsShowInDigitsAndTheCardsCapTheirGold) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 150000}})");
    // Values around the card's limit: 99999999 is the largest amount shown in full, and 123456789
    // lies beyond it and is shown as that limit with a plus sign.
    const std::map<int, long long> golds = {{1, 100000}, {2, 99999999}, {3, 123456789}};
    for (auto& [slot, gold] : golds)
        writeFile(docs() / ("saveSlot" + std::to_string(slot)),
                  R"({"PlayTimer": {"totalElapsedTime": 4000, "timeStamp": "2026/12/27 18:00:00"}, "ItemManager": {"gold": )" +
                      std::to_string(gold) + R"(}, "Player": {"displayName": "Rayan", "level": 7, "lastPosition": {"map": "tariq-market", "type": "City"},
                         "activeDjinns": ["", "", "", "", "", ""]}})");
    const std::string open = "30 event displayHUD {\"mode\":\"default\"}\n35 event acquireGold {\"quantity\": 99900}\n"
                             "40 event displayPauseMenu {\"tab\":\"System\",\"page\":\"load\"}\n";
    auto d = play(open, {50}, inTown(51, false), std::string(SYSTEM_PARTS) + ",scene.HUD.PauseMenu.gold,scene.HUD.PauseMenu.ruby");
    ASSERT_TRUE(e2e::gameLoaded(d[50], "tariq-market"));
    // The script adds 99900 and the menu shows 100000, so this relies on a new game starting with
    // 100 gold. The menu's own figure has six digits and no shortening.
    EXPECT_EQ(d[50]["scene"]["HUD"]["PauseMenu"]["gold"], "100000");
    EXPECT_EQ(d[50]["scene"]["HUD"]["PauseMenu"]["ruby"], "150000");
    EXPECT_EQ(card(d[50], "load", 1)["gold"], "100000");
    EXPECT_EQ(card(d[50], "load", 2)["gold"], "99999999");
    EXPECT_EQ(card(d[50], "load", 3)["gold"], "99999999+");
}

class AchievementPage : public GlobalSaveDownload {
protected:
    static const Json& page(const Json& d) { return systemPage(d)["achievementPage"]; }
    // Finds a counter by its row's name, or null. The pointer leads into the dump passed in, which
    // must be kept as long as the pointer is used.
    static const Json* counter(const Json& d, const std::string& row) {
        for (auto& c : page(d)["counters"])
            if (c["row"] == row) return &c;
        return nullptr;
    }
    // Turns a stat computed as a double into the plain digits the page shows, dropping any
    // fraction: 9.0 becomes "9".
    static std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }
};

TEST_F(AchievementPage, OpensFromTheDebugPageAndItsCountersMoveTheHerosStatsWithinTheirLimits) {
    const std::string toDebug = toDownload();
    ASSERT_FALSE(toDebug.empty());
    // The taps up to the debug page, without the download's.
    const std::string debug = toDebug.substr(0, toDebug.rfind("60 tap"));
    auto shown = play(debug, {60}, args(61), SYSTEM_PARTS);
    const std::string open = debug + tap(60, systemPage(shown[60])["debugPage"]["buttons"]["achievement"]);
    // The stat rows stand far down the page: a drag brings them up.
    const std::string drag = "70 touch-began 300 250\n71 touch-moved 300 150\n72 touch-moved 300 50\n73 touch-ended 300 50\n"
                             "80 touch-began 300 250\n81 touch-moved 300 150\n82 touch-moved 300 50\n83 touch-ended 300 50\n";
    // Frame 65 shows the page before the drags begin at 70. Frame 110 shows it after both, and
    // only its places are right for tapping the stat rows.
    auto d = play(open + drag, {65, 110}, args(111), SYSTEM_PARTS + std::string(",scene.field.player"));
    ASSERT_TRUE(e2e::gameLoaded(d[65], "tariq-market"));
    const Json& system = systemPage(d[65]);
    EXPECT_EQ(system["currentMenu"], "achievementPage");
    EXPECT_EQ(system["debugPage"]["visible"], false);
    // The page is opened from the debug page and has no button in the column, so none may be lit.
    for (auto& m : system["menus"]) EXPECT_EQ(m["lit"], false) << m.dump();
    const Json& rows = page(d[65])["rows"];
    ASSERT_EQ(page(d[65])["visible"], true);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[15]["title"], "Finish tutorial");
    for (auto& r : rows) {
        // The djinn who joined on the way here already count towards collecting them all.
        if (r["id"] == "STA_4_GET_ALL_DJINN") EXPECT_NE(r["completion"], "0.00%");
        else EXPECT_EQ(r["completion"], "0.00%") << r["id"];
        if (r.contains("toggle")) {
            EXPECT_EQ(r["completionVisible"], false) << r["id"];
            EXPECT_EQ(r["toggle"]["current"], false) << r["id"];
        }
    }
    const Json* str = counter(d[110], "str");
    const Json* wanted = counter(d[110], "Wanted");
    // The test stops here if a row is absent, as both pointers are followed below.
    ASSERT_TRUE(str && wanted) << page(d[110])["counters"].dump();
    const double strength = std::stod((*str)["value"].get<std::string>());
    const int points = d[110]["scene"]["field"]["player"]["statPoint"];
    EXPECT_EQ((*wanted)["value"], "0");

    // ">" on "str", "<<" under "Wanted", then "<<" on "str"; then the menu "option" leaves the page.
    const Json menus = systemPage(d[110])["menus"];
    // The drags are replayed so that the rows stand where they were read. The taps at 110 and 112
    // are both judged at 115, the one at 120 at 125, and the way out at 130 is judged at 140.
    const std::string taps = open + drag + tap(110, (*str)["buttons"][">"]) + tap(112, (*wanted)["buttons"]["<<"]) +
                             tap(120, (*str)["buttons"]["<<"]) + tap(130, *menuButton(systemPage(d[110]), "option"));
    auto after = play(taps, {115, 125, 140}, args(141), SYSTEM_PARTS + std::string(",scene.field.player"));
    EXPECT_EQ((*counter(after[115], "str"))["value"], whole(strength + 1));
    EXPECT_EQ(after[115]["scene"]["field"]["player"]["statPoint"], points) << "the unspent points end where they were";
    EXPECT_EQ((*counter(after[115], "Wanted"))["value"], "0") << "never below 0";
    // "<<" takes ten but stops at 1. From a strength of 15, ">" gives 16 and "<<" gives 6; from 8
    // it would be 9 and then 1, not -1.
    EXPECT_EQ((*counter(after[125], "str"))["value"], whole(std::max(1.0, strength + 1 - 10)));
    EXPECT_EQ(after[125]["scene"]["field"]["player"]["statPoint"], points);
    EXPECT_EQ(page(after[140])["visible"], false);
    EXPECT_EQ(systemPage(after[140])["currentMenu"], "option");
    EXPECT_EQ(systemPage(after[140])["option"]["visible"], true);
}

TEST_F(GlobalSaveDownload, TheCheatSwitchShowsTheMinimapsPanelForThisRunOnly) {
    const std::string download = toDownload();
    ASSERT_FALSE(download.empty());
    // The search runs from the end, so it cuts off the download's tap and keeps the "50 tap" that
    // opens the debug page.
    const std::string debug = download.substr(0, download.rfind("60 tap"));
    const std::string parts = std::string(SYSTEM_PARTS) + ",scene.HUD.MiniMap";
    auto shown = play(debug, {60}, args(61), parts);
    const Json& cheat = systemPage(shown[60])["debugPage"]["switches"]["cheat"];
    EXPECT_EQ(cheat["current"], false) << "as the build starts it";
    EXPECT_EQ(shown[60]["scene"]["HUD"]["MiniMap"]["cheat"], false);
    auto on = play(debug + tap(60, cheat), {70}, args(71), parts);
    EXPECT_EQ(systemPage(on[70])["debugPage"]["switches"]["cheat"]["current"], true);
    EXPECT_EQ(on[70]["scene"]["HUD"]["MiniMap"]["cheat"], true);
    // Same documents and same script as the first run, without the tap on the switch: had the
    // choice been saved, it would show here.
    auto next = play(debug, {60}, args(61), parts);
    EXPECT_EQ(systemPage(next[60])["debugPage"]["switches"]["cheat"]["current"], false) << "not kept across a start";
}

TEST_F(GlobalSaveDownload, TheSupportMailGoesWithTheSavesAttached) {
    const std::string download = toDownload();
    ASSERT_FALSE(download.empty());
    const std::string debug = download.substr(0, download.rfind("60 tap"));
    auto shown = play(debug, {60}, args(61), SYSTEM_PARTS);
    // The dump is not used; what counts is the mail the run leaves on disk.
    play(debug + tap(60, systemPage(shown[60])["debugPage"]["buttons"]["send-log-file"]), {70}, args(71), SYSTEM_PARTS);
    ASSERT_TRUE(fs::is_directory(docs() / "SupportMail"));
    std::string mail;
    // The search goes through all subfolders, so the test does not depend on how the mail's folder
    // is named. With no mail.txt the text stays empty and each check below fails.
    for (auto& e : fs::recursive_directory_iterator(docs() / "SupportMail"))
        if (e.path().filename() == "mail.txt") mail = e2e::slurp(e.path());
    for (const char* f : {"saveSlot1", "saveSlot2", "appSave"})
        EXPECT_NE(mail.find(std::string("Attachment: ") + f + " "), std::string::npos) << f << " in " << mail;
}

} // namespace
