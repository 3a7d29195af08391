// The title menu through the binary: continue lists what each slot holds and
// loads the chosen one; help and contact open and close with taps and with
// the back key; screenshots of the title and the load page in English and
// Japanese are kept under the build folder's "screenshots".
#include "MirageRun.h"

#include <chrono>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// Content 568 x 320: the menu's buttons stand at x 448, rows 30 high
// (26 in Japanese, 20 units higher); the page's back footer at the right.
// The pop-up's box stands at the centre (284, 160): "yes" right and "no" left
// of it, an information's "ok" under its middle.
constexpr const char* kConfirmYes = "tap 329 182";
constexpr const char* kConfirmNo = "tap 239 182";
constexpr const char* kInfoOk = "tap 284 182";

class TitleMenu : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    std::vector<std::string> menu(const std::string& input, int frames, std::vector<std::string> more = {}) {
        writeFile(file("in.txt"), input);
        std::vector<std::string> a{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                   "--set", "gameMode=menu", "--input", file("in.txt").string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // A new game saved into the slot by the game itself.
    void saveByTheGame(int slot) {
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": " + std::to_string(slot) + "}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // A slot the game itself saved, then given a hero worth showing.
    void saveSlot(int slot) {
        saveByTheGame(slot);
        auto path = docs() / ("saveSlot" + std::to_string(slot));
        auto rec = ordered_json::parse(e2e::slurp(path));
        rec["Player"]["displayName"] = "Rayan";
        rec["Player"]["level"] = 7;
        rec["Player"]["activeDjinns"] = {"ziv", "", "", "", "", "azalea"};
        rec["ItemManager"]["gold"] = 1234;
        rec["PlayTimer"]["totalElapsedTime"] = 4000;
        writeFile(path, rec.dump());
    }
    void noErrors(const Json& d) { EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1); }
    bool logHas(const Json& d, const std::string& text) {
        for (auto& l : d["log"])
            if (l["message"].get<std::string>().find(text) != std::string::npos) return true;
        return false;
    }
    // Continue, the card of slot 1, then "yes": the page as shown and the game it loaded.
    std::pair<Json, Json> continueFromSlot1() {
        auto r = run(menu("60 tap 448 225\n140 tap 244 165\n160 " + std::string(kConfirmYes) + "\n", 400,
                          {"--dump", dumpArg(130, "page.json"), "--dump", dumpArg(399, "game.json")}));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return {json("page.json"), json("game.json")};
    }
    fs::path kept() {
        auto k = fs::path(MIRAGE_BINARY).parent_path() / "screenshots";
        fs::create_directories(k);
        return k;
    }
};

TEST_F(TitleMenu, ContinueShowsEachSlotsSummaryAndLoadsTheChosenOne) {
    saveSlot(2);
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true, "finishedGame": true}})");
    // Not a record (a record missing keys loads with defaults and its map's start).
    writeFile(docs() / "saveSlot4", R"([{"Player": {"displayName": "Half"}}])");
    // Continue (row 2.5), then the card of slot 2, then "yes".
    auto r = run(menu("60 tap 448 225\n140 tap 244 225\n160 " + std::string(kConfirmYes) + "\n", 400,
                      {"--dump", dumpArg(130, "page.json"), "--screenshot", "130:" + (kept() / "title-load-en.png").string(),
                       "--screenshot", "50:" + (kept() / "title-en.png").string(), "--dump", dumpArg(399, "game.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto page = json("page.json"), game = json("game.json");
    noErrors(game);
    auto title = page["scene"]["TitleScreen"];
    EXPECT_EQ(page["scene"]["subScene"], "continue");
    EXPECT_EQ(title["loadShown"], true);
    EXPECT_EQ(title["continueShown"], true);
    EXPECT_EQ(title["creditShown"], true) << "the game was finished";
    ASSERT_EQ(title["cards"].size(), 6u);
    auto card = title["cards"][2];
    EXPECT_EQ(card["filled"], true);
    EXPECT_EQ(card["name"], "Rayan");
    EXPECT_EQ(card["level"], "Lv. 7");
    EXPECT_EQ(card["place"], "Misty Dunes");
    EXPECT_EQ(card["gold"], "1234");
    EXPECT_EQ(card["time"], "1h");
    EXPECT_EQ(card["djinn"], 2);
    for (int empty : {0, 1, 3, 4, 5}) EXPECT_EQ(title["cards"][empty]["filled"], false) << empty;
    EXPECT_TRUE(logHas(page, "The save slot 4 is not complete. Couldn't read it."));
    EXPECT_FALSE(fs::exists(docs() / "saveSlot2.bak")) << "showing a slot does not load or write it";

    EXPECT_EQ(game["scene"]["isGameLoaded"], true);
    EXPECT_EQ(game["scene"]["mainScene"], "main");
    EXPECT_TRUE(logHas(game, "Analytics screen, Load Game"));
    EXPECT_EQ(game["scene"]["TitleScreen"]["menuShown"], false);
}

// The title, the pause menu's pages and the load page show the same slots: a
// visit of the load page reads each slot once (a slot of megabytes costs one
// read), a damaged one is told once, and a second visit reads nothing unchanged.
TEST_F(TitleMenu, TheLoadPageReadsEachSlotOnceAndTellsADamagedOneOnce) {
    saveSlot(1);
    writeFile(docs() / "saveSlot4", R"({"Player": {"displayName": )"); // cut short
    // Continue, back from the page with the back key, Continue again.
    auto r = run(menu("60 tap 448 225\n140 key back\n220 tap 448 225\n", 300,
                      {"--dump", dumpArg(130, "first.json"), "--dump", dumpArg(299, "again.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto first = json("first.json"), again = json("again.json");
    ASSERT_EQ(first["scene"]["subScene"], "continue");
    ASSERT_EQ(first["scene"]["TitleScreen"]["cards"][1]["name"], "Rayan");
    ASSERT_EQ(again["scene"]["subScene"], "continue") << "the page was shown again";
    EXPECT_EQ(first["scene"]["TitleScreen"]["slotReads"], 6) << "each of the six slots read once";
    EXPECT_EQ(again["scene"]["TitleScreen"]["slotReads"], 6) << "nothing read again for an unchanged folder";
    int told = 0;
    for (auto& l : again["log"]) told += l["message"].get<std::string>().find("The save slot 4 is not complete") != std::string::npos;
    EXPECT_EQ(told, 1) << again["log"].dump(1);
}

// A kill mid-save can leave the slot cut short beside a whole backup: the
// title reads the slot as the game's load does, so its card shows the backup
// and Continue loads it.
TEST_F(TitleMenu, ACutShortSlotIsShownAndLoadedFromItsWholeBackup) {
    saveSlot(1);
    const auto slot = docs() / "saveSlot1";
    const std::string whole = e2e::slurp(slot);
    writeFile(docs() / "saveSlot1.bak", whole);
    writeFile(slot, whole.substr(0, whole.size() / 2));
    auto [page, game] = continueFromSlot1();
    ASSERT_EQ(page["scene"]["subScene"], "continue");
    auto card = page["scene"]["TitleScreen"]["cards"][1];
    EXPECT_EQ(card["filled"], true);
    EXPECT_EQ(card["name"], "Rayan");
    EXPECT_EQ(card["level"], "Lv. 7");
    EXPECT_TRUE(logHas(page, "The save slot 1 is shown from saveSlot1.bak")) << page["log"].dump(1);
    EXPECT_FALSE(logHas(game, "Cannot read saveSlot1"));
    EXPECT_EQ(game["scene"]["isGameLoaded"], true);
    EXPECT_EQ(game["scene"]["mainScene"], "main");
    EXPECT_TRUE(logHas(game, "The save slot 1 is loaded from saveSlot1.bak"));
    EXPECT_TRUE(logHas(game, "data is loaded"));
}

// A documents folder copied without its file times (a plain copy, a sync, a
// backup restored) can give the backup the later time: the count of saves
// inside each record still makes the newest one the slot's.
TEST_F(TitleMenu, ACopiedFolderWhoseBackupLooksNewerStillLoadsTheNewestSave) {
    saveSlot(1); // the older save: Rayan
    saveByTheGame(1);
    auto newest = ordered_json::parse(e2e::slurp(docs() / "saveSlot1"));
    ASSERT_EQ(ordered_json::parse(e2e::slurp(docs() / "saveSlot1.bak"))["Player"]["displayName"], "Rayan");
    newest["Player"]["displayName"] = "Newest";
    newest["Player"]["level"] = 9;
    writeFile(docs() / "saveSlot1", newest.dump());

    // The folder copied away and back; the copy's times make the backup look the newer file.
    const fs::path away = file("copied");
    fs::copy(docs(), away, fs::copy_options::recursive);
    fs::remove_all(docs());
    fs::copy(away, docs(), fs::copy_options::recursive);
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(docs() / "saveSlot1", now - std::chrono::hours(1));
    fs::last_write_time(docs() / "saveSlot1.bak", now);

    auto [page, game] = continueFromSlot1();
    ASSERT_EQ(page["scene"]["subScene"], "continue");
    auto card = page["scene"]["TitleScreen"]["cards"][1];
    EXPECT_EQ(card["name"], "Newest");
    EXPECT_EQ(card["level"], "Lv. 9");
    EXPECT_FALSE(logHas(page, "shown from saveSlot1.bak")) << page["log"].dump(1);
    EXPECT_EQ(game["scene"]["isGameLoaded"], true);
    EXPECT_TRUE(logHas(game, "data is loaded"));
    EXPECT_FALSE(logHas(game, "loaded from saveSlot1.bak")) << game["log"].dump(1);
    noErrors(game);
}

TEST_F(TitleMenu, HelpAndContactOpenAndCloseWithTapsAndTheBackKey) {
    // No save (a slot above 5 does not count): help / contact on row 2.5.
    // Its back footer, then the back key.
    writeFile(docs() / "saveSlot7", "{}");
    auto r = run(menu("60 tap 448 225\n140 tap 528 160\n230 tap 448 225\n310 key back\n", 400,
                      {"--dump", dumpArg(130, "open.json"), "--dump", dumpArg(220, "closed.json"), "--screenshot",
                       "130:" + (kept() / "title-contact-en.png").string(),
                       "--dump", dumpArg(300, "again.json"), "--dump", dumpArg(399, "back.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto open = json("open.json"), closed = json("closed.json"), again = json("again.json"), back = json("back.json");
    noErrors(back);
    EXPECT_EQ(open["scene"]["TitleScreen"]["continueShown"], false);
    EXPECT_EQ(open["scene"]["TitleScreen"]["creditShown"], false) << "the game was not finished";
    for (auto* d : {&open, &again}) {
        EXPECT_EQ((*d)["scene"]["subScene"], "contact");
        EXPECT_EQ((*d)["scene"]["TitleScreen"]["contactShown"], true);
        EXPECT_EQ((*d)["scene"]["TitleScreen"]["menuShown"], false);
    }
    for (auto* d : {&closed, &back}) {
        EXPECT_EQ((*d)["scene"]["subScene"], "");
        EXPECT_EQ((*d)["scene"]["TitleScreen"]["contactShown"], false);
        EXPECT_EQ((*d)["scene"]["TitleScreen"]["menuShown"], true);
        EXPECT_EQ((*d)["scene"]["mainScene"], "title");
    }
}

TEST_F(TitleMenu, TheMailLinkOpensTheSupportMailAndATenSecondPressAttachesTheLogsOnce) {
    // Help page, a short tap on "E-mail", a press held past ten seconds, a
    // short tap again, then the FAQ link.
    const std::string input = "60 tap 448 225\n130 tap 391 270\n150 touch-began 391 270\n800 touch-ended 391 270\n"
                              "820 tap 391 270\n840 tap 168 270\n";
    auto r = run(menu(input, 900, {"--dump", dumpArg(749, "held.json"), "--dump", dumpArg(751, "fired.json"),
                                   "--dump", dumpArg(899, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto held = json("held.json"), fired = json("fired.json"), d = json("d.json");
    noErrors(d);
    auto count = [&](const Json& dump, const std::string& text) {
        int n = 0;
        for (auto& l : dump["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    };
    const std::string plain = "SendEmail - isError?, forTavi, withAttachments, false, true, false";
    const std::string attached = "SendEmail - isError?, forTavi, withAttachments, false, true, true";
    EXPECT_EQ(count(held, plain), 1);
    EXPECT_EQ(count(held, attached), 0) << "not before ten seconds";
    EXPECT_EQ(count(fired, attached), 1) << "at ten seconds, with the finger still down";
    EXPECT_EQ(count(d, attached), 1) << "the release opens nothing more";
    EXPECT_EQ(count(d, plain), 2) << "the next short tap opens the plain mail again";
    EXPECT_EQ(count(d, "Device: open https://www.mirage-game.example/global/faq_A.html"), 1);
}

TEST_F(TitleMenu, NewGameAsksFirstAndCancelOrTheBackKeyKeepsTheTitle) {
    // A tap before the menu answers (its first 500 ms) does nothing.
    auto r = run(menu("10 tap 448 195\n60 tap 448 195\n80 " + std::string(kConfirmNo) + "\n100 tap 448 195\n120 key back\n140 key back\n", 160,
                      {"--dump", dumpArg(20, "early.json"), "--dump", dumpArg(70, "asked.json"), "--dump", dumpArg(90, "cancelled.json"),
                       "--dump", dumpArg(130, "backed.json"), "--dump", dumpArg(150, "cleared.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto asked = json("asked.json"), cancelled = json("cancelled.json"), backed = json("backed.json"),
         cleared = json("cleared.json");
    noErrors(cleared);
    auto early = json("early.json");
    EXPECT_EQ(early["scene"]["PopUpScene"], nullptr);
    EXPECT_EQ(early["scene"]["subScene"], "");
    EXPECT_EQ(asked["scene"]["subScene"], "newgame");
    EXPECT_EQ(asked["scene"]["PopUpScene"], "no");
    EXPECT_EQ(asked["scene"]["TitleScreen"]["menuShown"], false) << "the title is transparent under the pop-up";
    for (auto* d : {&cancelled, &backed}) {
        EXPECT_EQ((*d)["scene"]["PopUpScene"], nullptr);
        EXPECT_EQ((*d)["scene"]["TitleScreen"]["menuShown"], true);
        EXPECT_EQ((*d)["scene"]["subScene"], "newgame") << "until the next back key";
        EXPECT_EQ((*d)["scene"]["isGameLoaded"], false);
    }
    EXPECT_EQ(cleared["scene"]["subScene"], "");
}

TEST_F(TitleMenu, ThePremiumEditionsFirstNewGameGivesItsRubiesOnce) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 10, "premiumGiveAway": true}})");
    // New game, "yes", then OK on the gift's information.
    std::string input = "60 tap 448 195\n80 " + std::string(kConfirmYes) + "\n100 " + std::string(kInfoOk) + "\n";
    auto r = run(menu(input, 400, {"--set", "isPaidVersion=true", "--dump", dumpArg(90, "gift.json"), "--dump", dumpArg(399, "game.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto gift = json("gift.json"), game = json("game.json");
    noErrors(game);
    EXPECT_EQ(gift["scene"]["PopUpScene"], "ok");
    EXPECT_NE(gift["scene"]["HUD"]["PopUp"]["text"].get<std::string>().find("150 rubies"), std::string::npos)
        << gift["scene"]["HUD"]["PopUp"].dump();
    EXPECT_EQ(game["scene"]["isGameLoaded"], true);
    auto save = Json::parse(e2e::slurp(docs() / "appSave"));
    EXPECT_EQ(save["IAPPManager"]["ruby"], 160);
    EXPECT_EQ(save["IAPPManager"]["premiumGiveAway"], false);

    // The next run's new game has no gift: "yes" starts it at once.
    r = run(menu("60 tap 448 195\n80 " + std::string(kConfirmYes) + "\n", 120, {"--set", "isPaidVersion=true", "--dump", dumpArg(100, "again.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json("again.json")["scene"]["PopUpScene"], nullptr);
    EXPECT_EQ(Json::parse(e2e::slurp(docs() / "appSave"))["IAPPManager"]["ruby"], 160);
}

TEST_F(TitleMenu, TheEulaIconOpensTheAgreementItsLinkTheFullTextAndBackLeadsToTheMenu) {
    // The EULA icon, then a drag that scrolls the summary up to its link.
    const std::string open = "60 tap 40 200\n130 touch-began 150 250\n131 touch-moved 150 150\n132 touch-moved 150 40\n133 touch-ended 150 40\n";
    auto r = run(menu(open, 141, {"--dump", dumpArg(140, "scrolled.json"), "--screenshot",
                                  "140:" + (kept() / "title-eula-en.png").string()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto scrolled = json("scrolled.json");
    EXPECT_EQ(scrolled["scene"]["subScene"], "eula");
    EXPECT_EQ(scrolled["scene"]["EulaManager"]["pageShown"], true);
    EXPECT_EQ(scrolled["scene"]["EulaManager"]["webPageShown"], false) << "a drag opens nothing";
    auto* footer = e2e::findByName(scrolled, "footerLabel");
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ((*footer)["text"], "Back") << "already agreed";
    auto* box = e2e::findByName(scrolled, "eulaLinkBox");
    ASSERT_NE(box, nullptr);
    auto& b = (*box)["bounds"];
    int lx = static_cast<int>((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2);
    int ly = static_cast<int>((b["yMin"].get<double>() + b["yMax"].get<double>()) / 2);
    ASSERT_GT(ly, 40) << "the link is scrolled into view";
    ASSERT_LT(ly, 280);

    // The link, the page's "open in browser", the back key, then the footer.
    std::string more = "150 tap " + std::to_string(lx) + " " + std::to_string(ly) + "\n230 key back\n250 tap 508 160\n";
    auto web = [&](const std::string& lang, const std::string& file) {
        auto again = run(menu(open + more, 340,
                              {"--set", "lang=" + lang, "--dump", dumpArg(220, "web.json"), "--dump", dumpArg(240, "eula.json"),
                               "--dump", dumpArg(339, "menu.json"), "--screenshot",
                               "220:" + (kept() / ("title-eula-web-" + file + ".png")).string()}));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        auto w = json("web.json"), e = json("eula.json"), m = json("menu.json");
        noErrors(m);
        EXPECT_EQ(w["scene"]["subScene"], "webeula");
        EXPECT_EQ(w["scene"]["EulaManager"]["webPageShown"], true);
        EXPECT_EQ(w["scene"]["EulaManager"]["webViewFile"], "Eula-" + file + "-20260101.html");
        EXPECT_EQ(e["scene"]["subScene"], "eula");
        EXPECT_EQ(e["scene"]["EulaManager"]["pageShown"], true);
        EXPECT_EQ(e["scene"]["EulaManager"]["webPageShown"], false);
        EXPECT_EQ(m["scene"]["subScene"], "");
        EXPECT_EQ(m["scene"]["EulaManager"]["pageShown"], false);
        EXPECT_EQ(m["scene"]["TitleScreen"]["menuShown"], true);
        EXPECT_EQ(Json::parse(e2e::slurp(docs() / "appSave"))["EulaManager"]["Agree"], true);
    };
    // The preset's files, as a first start stores them; accepted there.
    fs::remove(docs() / "EulaVersion.txt");
    ASSERT_EQ(run(menu("30 tap 508 160\n", 60)).exitCode, 0);
    ASSERT_TRUE(fs::exists(docs() / "Eula-ja-20260101.html"));
    web("1", "en");
    web("2", "ja");
}

TEST_F(TitleMenu, TheTitleAndTheLoadPageInJapanese) {
    saveSlot(1);
    // Japanese rows are 26 high and 20 units higher: continue at 320 - 2.5 * 26 - 40.
    auto r = run(menu("60 tap 448 215\n", 140,
                      {"--set", "lang=2", "--screenshot", "50:" + (kept() / "title-ja.png").string(), "--screenshot",
                       "130:" + (kept() / "title-load-ja.png").string(), "--dump", dumpArg(130, "page.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto page = json("page.json");
    noErrors(page);
    EXPECT_EQ(page["scene"]["TitleScreen"]["loadShown"], true);
    EXPECT_EQ(page["scene"]["TitleScreen"]["cards"][1]["place"], "霧の砂丘");
    EXPECT_NE(e2e::findNode(page["display"], [](const Json& n) { return n.value("text", "") == "つづきから"; }), nullptr);
}

// Each row of the menu answers a tap anywhere across its height, in each
// language (Japanese rows are 26 high, others 30): the pressed look and the
// size box, hidden and larger than a row, take no touches from a neighbour.
// One start per language taps each row near its top and its bottom in turn,
// leaving each page by the back key and seeing the menu back before the next.
TEST_F(TitleMenu, EachRowTakesTheTapsAcrossItsHeightInEveryLanguage) {
    saveSlot(1);
    struct Row {
        const char* button;
        const char* page;
        double k;     // the row factor
        int backKeys; // the new game's question, then its page
    };
    const std::vector<Row> rows{{"new-game", "newgame", 3.5, 2}, {"continue", "continue", 2.5, 1}, {"contact", "contact", 1.5, 1}};
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE("language " + lang);
        const bool ja = lang == "2";
        const double h = ja ? 26 : 30, lift = ja ? 20 : 0;
        struct Tap {
            std::string what;
            long frame; // the tap; the menu is checked two frames before, the page 70 after
        };
        std::vector<Tap> taps;
        std::vector<long> at;
        std::string timeline;
        long frame = 60;
        for (const auto& row : rows)
            for (const double dy : {-10.0, 10.0}) {
                const double y = 320 - row.k * h - 20 - lift + dy;
                taps.push_back({std::string(row.button) + " " + std::to_string(dy), frame});
                timeline += std::to_string(frame) + " tap 448 " + std::to_string(y) + "\n";
                for (int k = 0; k < row.backKeys; ++k) timeline += std::to_string(frame + 72 + 8 * k) + " key back\n";
                at.insert(at.end(), {frame - 2, frame + 70});
                frame += row.backKeys == 2 ? 110 : 170; // a page takes 60 to 80 frames to give the menu back
            }
        std::vector<std::string> more{"--set", "lang=" + lang};
        for (long f : at) more.insert(more.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene.subScene,scene.TitleScreen.menuShown")});
        auto r = run(menu(timeline, static_cast<int>(frame), more));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::map<long, Json> d;
        for (long f : at) d[f] = json("d" + std::to_string(f) + ".json");
        noErrors(d[at.back()]);
        size_t i = 0;
        for (const auto& row : rows)
            for (int side = 0; side < 2; ++side, ++i) {
                const auto& tap = taps[i];
                SCOPED_TRACE(tap.what);
                const auto& before = d[tap.frame - 2]["scene"];
                ASSERT_EQ(before["TitleScreen"]["menuShown"], true) << "the menu is up before the tap";
                EXPECT_EQ(before["subScene"], "");
                EXPECT_EQ(d[tap.frame + 70]["scene"]["subScene"], row.page);
            }
    }
}

} // namespace
