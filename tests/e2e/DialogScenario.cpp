// The dialog box and the pop-up through the game itself: a story line typed
// at its speed with its pause, a tap that completes the page, two choices and
// the pick that gives the HUD back; Japanese and accented names typed whole;
// a confirmation answered once by the back key over a stick that stays still.
#include "MirageRun.h"
#include "Seams.h"

#include "platform/Utf8.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class DialogScenario : public e2e::Scenario {
protected:
    // Content 480 x 320 on a 960 x 640 screen, typing speed 1.
    std::vector<std::string> args(long frames, const std::string& lang = "1") {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "SettingManager": {"dialogSpeed": 1}})");
        return {"--headless", "--screen", "960x640", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "lang=" + lang, "--frames", std::to_string(frames)};
    }
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& at, std::vector<std::string> a,
                              std::vector<std::string> shots = {}) {
        for (auto& s : shots) a.insert(a.end(), {"--screenshot", s});
        return playDumping(timeline, at, std::move(a), "log,scene.HUD,scene.PopUpScene"); // what it reads
    }
    static const Json& dialog(const Json& d) { return d["scene"]["HUD"]["Dialog"]; }
    static const Json& hud(const Json& d) { return d["scene"]["HUD"]; }
    fs::path kept() {
        auto k = fs::path(MIRAGE_BINARY).parent_path() / "screenshots";
        fs::create_directories(k);
        return k;
    }
    static std::string showDialog(const Json& content) {
        return "showDialog " + Json{{"npc", "Hanif"}, {"partner", "Zared"}, {"content", content}}.dump();
    }
};

TEST_F(DialogScenario, TypesPausesCompletesOffersAndGivesTheHudBack) {
    Json content = Json::array({
        {{"img", {{"body", "zared"}, {"expression", "default"}, {"accessories", {"dagger"}}}}, {"isPartner", true}, {"text", "Hello/.there"}},
        {{"name", "Hanif"}, {"text", "Which one?"}, {"options", {"Yes", "No"}}},
    });
    // Taps on the box: low on the screen, clear of the choices.
    std::string t = "50 event displayHUD {\"mode\":\"default\"}\n60 event " + showDialog(content) +
                    "\n125 tap 240 290\n140 tap 240 290\n180 tap 240 290\n190 tap 174 96\n";
    auto d = play(t, {70, 76, 85, 124, 126, 141, 181, 192}, args(200),
                  {"84:" + (kept() / "dialog-en.png").string()});
    EXPECT_EQ(dialog(d[70])["shown"], true);
    EXPECT_EQ(dialog(d[70])["speaker"], "Zared");
    EXPECT_EQ(dialog(d[70])["bust"]["body"], "zared");
    EXPECT_EQ(dialog(d[70])["speed"], 1);
    EXPECT_EQ(hud(d[70])["visible"], false) << "the dialog hides the controls";
    // 6 frames of 16.7 ms: two characters at 50 ms each.
    EXPECT_EQ(dialog(d[76])["typedLength"].get<long>() - dialog(d[70])["typedLength"].get<long>(), 2);
    // The pause code holds the typing for 1000 ms.
    EXPECT_EQ(dialog(d[85])["text"], "Hello");
    EXPECT_EQ(dialog(d[85])["paused"], true);
    EXPECT_EQ(dialog(d[124])["text"], "Hello");
    EXPECT_EQ(dialog(d[124])["paused"], true);
    // A tap completes the page at once.
    EXPECT_EQ(dialog(d[126])["text"], "Hellothere");
    EXPECT_EQ(dialog(d[126])["typing"], false);
    EXPECT_EQ(dialog(d[126])["indicator"], true);
    EXPECT_EQ(dialog(d[141])["page"], 2);
    EXPECT_EQ(dialog(d[141])["speaker"], "Hanif");
    auto& choices = dialog(d[181])["choices"];
    ASSERT_EQ(choices["options"].size(), 2u) << dialog(d[181]).dump();
    EXPECT_NEAR(choices["options"][0]["x"].get<double>(), 174, 1);
    EXPECT_NEAR(choices["options"][0]["y"].get<double>(), 96, 1);
    EXPECT_EQ(choices["options"][1]["text"], "No");
    // The pick closes the box and gives the HUD back.
    EXPECT_EQ(dialog(d[192])["shown"], false);
    EXPECT_EQ(hud(d[192])["mode"], "default");
    EXPECT_EQ(hud(d[192])["visible"], true);
    EXPECT_EQ(hud(d[192])["sent"].value("displayHUD", 0), 2) << "hidden on opening, shown on closing";
    EXPECT_EQ(hud(d[192])["sent"].value("playerConversation", 0), 1);
}

TEST_F(DialogScenario, JapaneseAndAccentedNamesAreTypedAsWholeCharacters) {
    struct Case {
        std::string lang, name, text, shot;
    };
    for (auto& c : {Case{"2", "ドゥニア", "ザレドの剣だ。よし、行こう！", "dialog-ja.png"}, Case{"0", "Désa", "Désa datang ke pasar Zuhal.", ""}}) {
        Json content = Json::array({{{"img", {{"body", "dunia"}, {"expression", "happy"}}}, {"name", c.name}, {"text", c.text}}});
        std::vector<long> at;
        for (long f = 62; f <= 150; f += 2) at.push_back(f);
        std::vector<std::string> shots;
        if (!c.shot.empty()) shots.push_back("100:" + (kept() / c.shot).string());
        auto d = play("60 event " + showDialog(content) + "\n", at, args(155, c.lang), shots);
        auto full = platform::decodeUtf8(c.text);
        for (long f : at) {
            auto text = dialog(d[f])["text"].get<std::string>();
            ASSERT_TRUE(platform::isValidUtf8(text)) << c.lang << " frame " << f;
            auto typed = platform::decodeUtf8(text);
            ASSERT_LE(typed.size(), full.size());
            EXPECT_TRUE(std::equal(typed.begin(), typed.end(), full.begin())) << text;
            EXPECT_EQ(static_cast<long>(typed.size()), dialog(d[f])["typedLength"].get<long>()) << text;
        }
        EXPECT_EQ(dialog(d[at.back()])["speaker"], c.name);
        EXPECT_EQ(dialog(d[at.back()])["text"], c.text);
    }
}

// A name typed into the pop-up's entry reaches its caller; the map's name was
// announced by the banner when the field entered the map.
TEST_F(DialogScenario, ANameIsTypedIntoThePopUpAndTheBannerNamedTheMap) {
    const std::string open = "50 event displayHUD {\"mode\":\"default\"}\n"
                             "60 event testShowPopUp {\"kind\":\"input\",\"text\":\"Your name?\"}\n";
    auto first = play(open, {20, 65}, args(66));
    auto& banner = hud(first[20])["AreaName"];
    EXPECT_EQ(banner["visible"], true) << banner.dump();
    EXPECT_EQ(banner["name"], "Misty Dunes");
    auto& p = hud(first[65])["PopUp"];
    ASSERT_EQ(p["kind"], "input-field") << p.dump();
    EXPECT_EQ(p["inputField"]["shown"], "Zared");
    Json ok;
    for (auto& b : p["buttons"])
        if (b["id"] == "ok") ok = b;
    ASSERT_TRUE(ok.is_object()) << p.dump();
    const std::string at = " " + std::to_string(ok["x"].get<double>()) + " " + std::to_string(ok["y"].get<double>()) + "\n";
    // A tap on the entry gives it the keyboard with "Zared" selected, so the typing
    // replaces it: a name with a slash is refused, the back key closes the notice,
    // the entry is asked again.
    std::string t = open + "70 tap 240 " + std::to_string(p["inputField"]["boxY"].get<double>()) +
                    "\n72 text Na/dia\n74 key return\n80 tap" + at + "90 key back\n100 tap" + at;
    auto d = play(t, {71, 73, 76, 85, 95, 105}, args(106));
    EXPECT_EQ(hud(d[71])["PopUp"]["inputField"]["selected"], true) << hud(d[71])["PopUp"].dump();
    EXPECT_EQ(hud(d[73])["PopUp"]["inputField"]["hasKeyboard"], true) << hud(d[73])["PopUp"].dump();
    EXPECT_EQ(hud(d[76])["PopUp"]["inputField"]["entry"], "Na/dia");
    EXPECT_EQ(hud(d[76])["PopUp"]["inputField"]["hasKeyboard"], false);
    EXPECT_EQ(hud(d[85])["PopUp"]["kind"], "info");
    auto notice = hud(d[85])["PopUp"]["text"].get<std::string>();
    notice.erase(std::remove(notice.begin(), notice.end(), '\n'), notice.end()); // as wrapped
    EXPECT_EQ(notice, "A name has 1 to 8 letters and no slash.");
    EXPECT_EQ(hud(d[95])["PopUp"]["kind"], "input-field");
    EXPECT_EQ(hud(d[95])["PopUp"]["inputField"]["shown"], "Zared");
    EXPECT_EQ(hud(d[105])["PopUp"]["open"], false);
    EXPECT_EQ(hud(d[105])["PopUp"]["testAnswers"], Json::array({"Zared"}));
}

// The quest Yaqin offers on the first map: its title, five stars, the first task, the
// reward with its two items; the back key leaves it open and "yes" accepts it.
TEST_F(DialogScenario, AQuestOfferShowsItsRowAndTakesTheAnswerOnce) {
    const std::string open = "50 event displayHUD {\"mode\":\"default\"}\n"
                             "60 event testShowPopUp {\"kind\":\"quest\",\"text\":\"armadillo\"}\n70 key back\n";
    auto first = play(open, {75}, args(76), {"75:" + (kept() / "popup-quest-en.png").string()});
    auto& p = hud(first[75])["PopUp"];
    ASSERT_EQ(p["kind"], "quest") << p.dump();
    auto& q = p["quest"];
    EXPECT_EQ(q["stars"], 5);
    EXPECT_FALSE(q["title"].get<std::string>().empty());
    EXPECT_FALSE(q["detail"].get<std::string>().empty()) << q.dump();
    EXPECT_EQ(q["reward"]["rows"].get<int>() > 0, true);
    EXPECT_EQ(q["reward"]["gold"], "60");
    EXPECT_EQ(q["boast"], false);
    EXPECT_EQ(q["scrollY"], 0);
    // The card is drawn from four mirrored quarters: no line shows where they meet (the screen's middle),
    // read where the card is plain (under the reward rows; right of the reward's heading).
    const auto shot = e2e::readPicture(kept() / "popup-quest-en.png");
    ASSERT_EQ(shot.w, 960);
    for (bool vertical : {true, false}) {
        const auto n = vertical ? e2e::seamAlong(shot, true, 480, 440, 520) : e2e::seamAlong(shot, false, 320, 260, 860);
        EXPECT_GT(n.plain, 60) << "the card's middle is covered";
        EXPECT_LT(n.seamed, n.plain / 50) << (vertical ? "a vertical" : "a horizontal") << " seam through the card: " << n.seamed
                                           << " of " << n.plain << " plain points stand out";
    }
    Json yes;
    for (auto& b : p["buttons"])
        if (b["id"] == "yes") yes = b;
    ASSERT_TRUE(yes.is_object()) << p.dump();
    // The answers wait out the offer's first moments, so the tap comes after them.
    auto d = play(open + "90 tap " + std::to_string(yes["x"].get<double>()) + " " + std::to_string(yes["y"].get<double>()) + "\n",
                  {95}, args(96));
    EXPECT_EQ(hud(d[95])["PopUp"]["open"], false);
    EXPECT_EQ(hud(d[95])["PopUp"]["testAnswers"], Json::array({"yes"}));
}

// A critical hit flashes the whole screen in four mirrored quarters: one light, with no cross where they meet.
TEST_F(DialogScenario, TheCriticalHitsFlashIsOneLightWithNoCross) {
    auto d = play("50 event displayHUD {\"mode\":\"default\"}\n60 event criticalHitZoom {}\n", {63}, args(64),
                  {"63:" + (kept() / "critical-flash.png").string()});
    ASSERT_TRUE(hud(d[63]).is_object()) << "the game did not start";
    const auto shot = e2e::readPicture(kept() / "critical-flash.png");
    ASSERT_EQ(shot.w, 960);
    // Away from the HUD's corners: the middle band of each line.
    for (bool vertical : {true, false}) {
        const auto n = vertical ? e2e::seamAlong(shot, true, 480, 200, 440) : e2e::seamAlong(shot, false, 320, 260, 700);
        // The sand is grainy where the field lies under the middle: enough of it is plain to judge.
        EXPECT_GT(n.plain, 60);
        EXPECT_LT(n.seamed, n.plain / 50) << (vertical ? "a vertical" : "a horizontal") << " seam through the flash: " << n.seamed
                                           << " of " << n.plain << " plain points stand out";
    }
}

// The combo count, the map's name and the current task over the field, in both languages.
TEST_F(DialogScenario, TheComboTheAreaNameAndTheCurrentTaskShowOverTheField) {
    for (std::string lang : {"1", "2"}) {
        std::string t = "50 event displayHUD {\"mode\":\"default\"}\n"
                        "60 event displayComboInfo {}\n62 event displayComboInfo {}\n64 event displayComboInfo {}\n"
                        "66 event updateRecentTask {\"questName\":\"armadillo\",\"questDisplayName\":\"The Armadillo\","
                        "\"taskDescription\":\"Drive the /c[1]armadillo/c[0] off.\",\"taskName\":\"kill-armadillo\"}\n";
        auto d = play(t, {90}, args(95, lang), {"90:" + (kept() / (lang == "1" ? "overlays-en.png" : "overlays-ja.png")).string()});
        auto& h = hud(d[90]);
        EXPECT_EQ(h["ComboInfo"]["combo"], 3) << h["ComboInfo"].dump();
        EXPECT_EQ(h["ComboInfo"]["number1"], "3");
        EXPECT_EQ(h["ComboInfo"]["word"], lang == "1" ? "COMBO" : "コンボ") << "the word is the player's language's";
        EXPECT_EQ(h["AreaName"]["name"], lang == "1" ? "Misty Dunes" : "霧の砂丘");
        EXPECT_EQ(h["RecentTask"]["visible"], true) << h["RecentTask"].dump();
        EXPECT_EQ(h["RecentTask"]["description"], "Drive the armadillo off.");
    }
}

TEST_F(DialogScenario, AConfirmationAnswersTheBackKeyNoOnceAndHoldsTheStick) {
    std::string t = "50 event displayHUD {\"mode\":\"default\"}\n60 event testShowPopUp {\"kind\":\"confirmation\",\"text\":\"Leave the dungeon?\"}\n"
                    "70 touch-began 60 250\n72 touch-moved 100 250\n74 touch-moved 120 260\n76 touch-ended 120 260\n"
                    "90 key back\n100 key back\n";
    auto d = play(t, {65, 80, 95, 105}, args(110), {"65:" + (kept() / "popup-confirmation-en.png").string()});
    auto& p = hud(d[65])["PopUp"];
    EXPECT_EQ(p["open"], true);
    EXPECT_EQ(p["kind"], "confirmation");
    EXPECT_EQ(d[65]["scene"]["PopUpScene"], "no");
    EXPECT_EQ(p["text"], "Leave the dungeon?");
    EXPECT_EQ(hud(d[80])["sent"].value("movePlayer", 0), hud(d[65])["sent"].value("movePlayer", 0))
        << "a stick touch under the pop-up moves nothing";
    EXPECT_EQ(hud(d[80])["Stick"]["held"], false);
    EXPECT_EQ(hud(d[95])["PopUp"]["open"], false);
    EXPECT_EQ(hud(d[95])["PopUp"]["testAnswers"], Json::array({"no"}));
    EXPECT_EQ(d[95]["scene"]["PopUpScene"], nullptr);
    EXPECT_EQ(hud(d[105])["PopUp"]["testAnswers"], Json::array({"no"})) << "exactly once";
    auto ja = play("50 event displayHUD {\"mode\":\"default\"}\n60 event testShowPopUp {\"kind\":\"confirmation\",\"text\":\"ダンジョンを出ますか？\"}\n",
                   {65}, args(66, "2"), {"65:" + (kept() / "popup-confirmation-ja.png").string()});
    EXPECT_EQ(hud(ja[65])["PopUp"]["text"], "ダンジョンを出ますか？");
}

TEST_F(DialogScenario, ThePlayerPanelWithTwoStatusIconsAndAnAllyPanelInBothLanguages) {
    for (std::string lang : {"1", "2"}) {
        std::string t = "50 event displayHUD {\"mode\":\"default\"}\n"
                        "60 event testSpawnCreature {\"kind\":\"scorpion\",\"x\":520,\"y\":420,\"creatureName\":\"dunia\","
                        "\"allyHUD\":true,\"statuses\":[\"poisoned\"]}\n"
                        "62 event testSetPlayerStatus {\"statuses\":[\"poisoned\",\"hastened\"]}\n";
        std::string name = lang == "1" ? "panels-en.png" : "panels-ja.png";
        auto d = play(t, {90}, args(95, lang), {"90:" + (kept() / name).string()});
        auto& p = hud(d[90])["PlayerHUD"];
        EXPECT_EQ(p["visible"], true) << lang;
        EXPECT_EQ(p["statusIcons"].size(), 2u) << p.dump();
        EXPECT_TRUE(p["hp"]["text"].get<std::string>().rfind("HP ", 0) == 0);
        auto& allies = hud(d[90])["AllyHUD"];
        ASSERT_EQ(allies["huds"].size(), 1u) << allies.dump();
        EXPECT_EQ(allies["huds"][0]["statusIcons"].size(), 1u);
        EXPECT_EQ(allies["visible"], true);
    }
}

} // namespace
