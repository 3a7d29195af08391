// The dialog box: typing by code point with its pauses and pages, taps,
// options and their answers, hooks, closing and its sentinel, busts.
#include "HUDFixture.h"

#include "Script/Game/HUD/Choices.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/WorldSide.h"
#include "Script/Tools/TextArea.h"
#include "platform/Random.h"
#include "platform/Utf8.h"

namespace {

using hudtest::HUDTest;
using Script::scene;
using json = nlohmann::json;
using Script::Game::HUDParts::Dialog;

// A recording hero with a purse the test can set, so the alms test can put him one coin short of
// the price or exactly on it.
struct GoldHero : hudtest::RecordingHero {
    double goldValue = 0;
    double gold() const override { return goldValue; }
};

// Adds to the HUD fixture a log of what the dialog sends to the rest of the game, and short ways
// to open a script, tap the box and pick an option. Tests read the box through probe(), move time
// with wait(), and compare the text on screen with what should have been typed by then.
class DialogTest : public HUDTest {
public:
    void SetUp() override {
        // Runs first because it builds hud, which dialog() dereferences without a check.
        HUDTest::SetUp();
        for (const char* n : {"displayHUD", "playerConversation", "discardItem", "displayAlertMessage"})
            scene.addEventListener(n, [this, name = std::string(n)](json& e) {
                // Written down before the result is set below, so the log holds the event as it
                // was sent. A plain json object dumps its keys in alphabetical order without
                // spaces, which the prefixes passed to sentCount() rely on.
                sent.push_back(name + ":" + e.dump());
                // The event arrives by reference, so the answer is written into the very event
                // being dispatched.
                if (name == "discardItem") e["result"] = true;
            });
        // One character every 50 ms. The waits in the tests are worked out from this unless a test
        // sets another speed.
        dialog().setSpeed(1);
    }
    Dialog& dialog() const { return *hud->Dialog; }
    std::string shown() const { return dialog().probe()["text"].get<std::string>(); }
    // Opens a script spoken by Akeem with Zared as the partner. Opening while a box is already up
    // replaces that dialog, and some tests do this on purpose. A request without a partner has to
    // be built by hand, since this always sets one.
    void open(json content, Dialog::Sentinel sentinel = nullptr, bool isOnEvent = false) {
        Dialog::Request r;
        r.npc = "Akeem";
        r.partner = "Zared";
        r.content = std::move(content);
        r.sentinel = std::move(sentinel);
        r.isOnEvent = isOnEvent;
        dialog().showDialog(std::move(r));
    }
    void tapBox() { tap(240, 100); }
    // Completes the page on screen and goes on.
    void skip() {
        tapBox();
        if (dialog().probe()["typing"] == false && !dialog().optionsUp) return;
    }
    // Counts from 1, as the choice given to the sentinel does: pick(2) taps choices[1]. The
    // options must already be on screen, and i must lie between 1 and their number, because 0
    // would wrap to a huge index.
    void pick(int i) {
        auto& c = hud->Choices->choices[static_cast<size_t>(i - 1)];
        auto p = centreOf(*c.idle);
        tap(p.x, p.y);
    }
    // Counts the sent events that start with the prefix. rfind with position 0 can match only at
    // the very start, so an event name that merely appears inside a payload is not counted.
    int sentCount(const std::string& prefix) const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // In order of sending, each as the event name, a colon and the dumped payload. It grows
    // through the whole test, so a test that wants only the later events clears it first.
    std::vector<std::string> sent;
};

TEST_F(DialogTest, TypesAtTheSpeedsDelayAndPausesAtTheCodes) {
    struct Case {
        int speed;
        double perChar;
    };
    for (auto c : {Case{1, 50}, Case{2, 25}, Case{3, 1}}) {
        dialog().setSpeed(c.speed);
        open(json::array({{{"text", "ab"}}}));
        // The extra hundredth puts the clock just past the timer: at speed 1 the checks fall at
        // 50.5 and 100.5 ms, after the first and the second letter but well before a third delay
        // has run.
        wait(c.perChar * 1.01);
        EXPECT_EQ(shown(), "a") << c.speed;
        wait(c.perChar);
        EXPECT_EQ(shown(), "ab") << c.speed;
        EXPECT_TRUE(dialog().probe()["indicator"]) << "the page is complete";
        dialog().hide();
    }
    dialog().setSpeed(1);
    open(json::array({{{"text", "ab/.cd/,e"}}}));
    // The letters come at 50 and 100 ms, so at 120 ms both are out and the pause code has not been
    // reached.
    wait(120);
    EXPECT_EQ(shown(), "ab");
    wait(1000); // the code is read at 150 ms and holds the typing for 1000 ms
    EXPECT_EQ(shown(), "ab") << "the long pause holds the typing for 1000 ms";
    wait(200);
    EXPECT_EQ(shown(), "abcd");
    // The clock now stands at 120 + 1000 + 200 + 200 = 1520 ms and the last letter is still held
    // back; the next wait takes it to 1670 ms, by which time it must be out.
    wait(200);
    EXPECT_EQ(shown(), "abcd") << "the short pause lasts 250 ms";
    wait(150);
    EXPECT_EQ(shown(), "abcde");
}

TEST_F(DialogTest, ATapDuringAPauseShowsTheWholePageWithNothingBetween) {
    open(json::array({{{"text", "word/.after"}}, {{"text", "second line"}}}));
    // Four letters take 200 ms and the code is read at 250 ms, so the tap at 300 ms lands inside
    // the long pause.
    wait(300);
    EXPECT_EQ(shown(), "word");
    tapBox();
    EXPECT_EQ(shown(), "wordafter");
    // The tap only completed the page. The counter stays on the first line until a second tap
    // moves on.
    EXPECT_EQ(dialog().counter, 1);
    // Longer than the 1000 ms pause plus the five letters behind it, so a timer that outlived the
    // tap would have shown itself by now.
    wait(2000);
    EXPECT_EQ(shown(), "wordafter") << "the cancelled timers type nothing more";
    tapBox();
    EXPECT_EQ(dialog().counter, 2);
}

TEST_F(DialogTest, TypesWholeCodePointsInEveryLanguage) {
    for (std::string text : {std::string("Réza ñandú"), std::string("ザレドの剣"), std::string("Gadis Désa")}) {
        open(json::array({{{"text", text}}}));
        // Counts code points, not bytes: the Japanese text has 5 code points in 15 bytes. Typing
        // by bytes would cut a character in half and fail the validity check below.
        auto total = platform::decodeUtf8(text).size();
        for (size_t i = 1; i <= total; ++i) {
            // Exactly one delay with no margin, so the number of characters shown must equal i at
            // each step; a letter that came a frame late would fail here.
            wait(50);
            auto s = shown();
            EXPECT_TRUE(platform::isValidUtf8(s)) << s;
            EXPECT_EQ(platform::decodeUtf8(s).size(), i) << text;
        }
        EXPECT_EQ(shown(), text);
        dialog().hide();
    }
}

TEST_F(DialogTest, APageEndKeepsTheFrameAndOffersTheOptionsAfterTheLastPage) {
    // One line that becomes two pages at the /z code. The name, the bust and the options are
    // written once and have to serve both pages.
    json line{{"img", {{"body", "dunia"}, {"expression", "happy"}}},
              {"name", "Dunia"},
              {"text", "first/zsecond"},
              {"options", {"Yes", "No"}}};
    open(json::array({line}));
    // Five letters need 250 ms. The rest of the second shows that the next page does not come by
    // itself but waits for a tap.
    wait(1000);
    EXPECT_EQ(shown(), "first");
    EXPECT_FALSE(hud->Choices->isVisible);
    tapBox();
    // The script holds a single line, yet the counter moves to 2: a page counts as an entry of its
    // own.
    EXPECT_EQ(dialog().counter, 2);
    EXPECT_EQ(dialog().probe()["speaker"], "Dunia");
    EXPECT_EQ(dialog().probe()["bust"]["body"], "dunia");
    wait(1000);
    EXPECT_EQ(shown(), "second");
    EXPECT_FALSE(hud->Choices->isVisible) << "the options wait for the tap after the complete line";
    tapBox();
    EXPECT_TRUE(hud->Choices->isVisible);
    EXPECT_EQ(hud->Choices->probe()["options"].size(), 2u);
}

TEST_F(DialogTest, AnswersReplyInsertLinesOrRunAHookAndTheSentinelGetsTheLastChoice) {
    // Keeps every call of the sentinel rather than the last one, so the size check further down
    // also proves that it was called once.
    std::vector<std::optional<int>> got;
    // Covers the forms an answer can take: a string reply, a list of lines to insert, null, and a
    // record that calls a hook and names a callback for success and for failure.
    json script = json::array({
        {{"text", "Q1"}, {"options", {"A", "B"}}, {"answers", json::array({"reply A", json::array({{{"text", "L1"}}, {{"text", "L2"}}})})}},
        {{"text", "Q2"}, {"options", {"C", "D", "E"}},
         {"answers", json::array({nullptr, nullptr,
                                  {{"functionCall", {{"name", "nobodyListens"}}}, {"successCallback", "yes"}, {"failedCallback", json::object()}}})}},
    });
    open(script, [&](std::optional<int> c) { got.push_back(c); });
    tapBox(); // complete Q1
    tapBox(); // options
    pick(2);
    wait(500);
    EXPECT_EQ(shown(), "L1");
    // L1 has been complete since 100 ms, so the first tap turns to L2 and the second completes it.
    // A third tap here would already leave L2. The same pair of taps then leads from L2 to the
    // complete Q2.
    tapBox();
    tapBox();
    wait(500);
    EXPECT_EQ(shown(), "L2");
    tapBox();
    tapBox();
    wait(500);
    EXPECT_EQ(shown(), "Q2") << "after the inserted lines, the line after the option line";
    tapBox();
    ASSERT_EQ(hud->Choices->probe()["options"].size(), 3u);
    // No listener is registered for this hook, so the failed callback is taken. It is an empty
    // record and not a list, and so brings no line.
    pick(3);
    EXPECT_FALSE(dialog().isOpen()) << "a single-record callback adds no line and the script ends";
    ASSERT_EQ(got.size(), 1u);
    // The pick from Q2, not the 2 picked at Q1: a later choice replaces an earlier one.
    EXPECT_EQ(got[0], 3);
    EXPECT_FALSE(hud->Choices->isVisible);
    // The base SetUp also sends displayHUD in default mode, but before the listeners of this class
    // exist, so the one counted here comes from the closing dialog.
    EXPECT_EQ(sentCount("displayHUD:{\"mode\":\"default\""), 1) << ::testing::PrintToString(sent);
    EXPECT_EQ(sentCount("playerConversation:{\"mode\":false"), 1);

    // A string reply types in the option line's frame; the next tap goes on after it.
    open(json::array({{{"name", "Hanif"}, {"text", "Q"}, {"options", {"A", "B"}}, {"answers", {"reply A", "reply B"}}},
                      {{"text", "after"}}}));
    tapBox();
    tapBox();
    // The reply is a plain string with no name of its own, which is why the speaker checked below
    // must still be the one from the question.
    pick(1);
    wait(500);
    EXPECT_EQ(shown(), "reply A");
    EXPECT_EQ(dialog().probe()["speaker"], "Hanif");
    tapBox();
    wait(500);
    EXPECT_EQ(shown(), "after");
}

TEST_F(DialogTest, AStoryDialogClosesWithoutGivingTheHudBack) {
    bool done = false;
    // The callback sets done only when it receives no choice, so this checks the empty value as
    // well as the call. The last argument marks the dialog as part of a story event.
    open(json::array({{{"text", "x"}}}), [&](std::optional<int> c) { done = !c; }, true);
    wait(100);
    // Leaves out whatever opening sent, so the zero counts below speak only of closing.
    sent.clear();
    tapBox();
    EXPECT_TRUE(done);
    EXPECT_EQ(sentCount("displayHUD"), 0);
    EXPECT_EQ(sentCount("playerConversation"), 0);
}

TEST_F(DialogTest, AReplacedDialogStillReleasesItsWaiter) {
    int first = 0, second = 0;
    open(json::array({{{"text", "one"}}}), [&](std::optional<int>) { ++first; });
    // Opened while the first box is still up, with no tap or hide in between.
    open(json::array({{{"text", "two"}}}), [&](std::optional<int>) { ++second; });
    EXPECT_EQ(first, 1) << "the earlier sentinel is called when another dialog takes the box";
    EXPECT_EQ(second, 0);
    wait(500);
    EXPECT_EQ(shown(), "two");
    tapBox();
    EXPECT_EQ(second, 1);
    // Closing the second dialog must not call the first sentinel again.
    EXPECT_EQ(first, 1);
}

// The story speaks through the world: its lines open the box, the pick comes back
// 1-based (0 without options), and a story line replaced by another still releases its waiter.
TEST_F(DialogTest, StoryLinesThroughTheWorldOpenTheBoxAndGiveThePickBack) {
    Script::Game::HUDParts::WorldSide world(*hud);
    Script::Game::Fields::DialogLine asked;
    asked.img = {{"body", "zared"}, {"expression", "default"}};
    asked.text = "Which way?";
    asked.side = "right";
    asked.options = {"North", "South"};
    asked.answers = json::array({"North it is.", "South it is."});
    std::vector<int> got;
    // The speaker is given as a name code, which the box has to resolve before it shows a name.
    world.showDialog("/p", {asked}, true, [&](int c) { got.push_back(c); });
    ASSERT_TRUE(dialog().isOpen());
    EXPECT_EQ(dialog().side, "right");
    EXPECT_TRUE(dialog().bust) << "the line's portrait is shown";
    EXPECT_EQ(dialog().probe()["speaker"], "Zared") << "the hero's name code";
    // The first tap completes the question and the second brings up the options.
    tapBox();
    tapBox();
    ASSERT_TRUE(dialog().optionsUp);
    pick(2);
    // The reply has 12 characters and needs 600 ms, so after 800 ms the page is complete and a
    // single tap closes the box.
    wait(800);
    EXPECT_EQ(shown(), "South it is.");
    tapBox();
    // The pick arrives only once the reply has been tapped away. ASSERT is used because the
    // comparisons below build on this one entry.
    ASSERT_EQ(got, std::vector<int>{2});

    Script::Game::Fields::DialogLine said;
    said.text = "Hello.";
    world.showDialog("Akeem", {said}, true, [&](int c) { got.push_back(c); });
    // Adding 10 tells the two waiters apart: the replaced line gives 0, and this one gives 10 + 0
    // when it is closed without options.
    world.showDialog("Akeem", {said}, true, [&](int c) { got.push_back(10 + c); });
    EXPECT_EQ(got, (std::vector<int>{2, 0})) << "the replaced line's waiter is released with no pick";
    wait(500);
    tapBox();
    EXPECT_EQ(got, (std::vector<int>{2, 0, 10}));
    EXPECT_FALSE(dialog().isOpen());
}

TEST_F(DialogTest, ShowingTheHudKeepsTheDialogOnScreen) {
    open(json::array({{{"text", "still here"}}}));
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    EXPECT_TRUE(dialog().probe()["shown"]);
    EXPECT_TRUE(dialog().visibleInTree());
    // No time has passed since opening, so the first tap completes the text and the second closes
    // the box.
    tapBox();
    tapBox();
    EXPECT_FALSE(dialog().isOpen()) << "and a tap still reaches it, not the controls";
}

TEST_F(DialogTest, GiveAlmTakesTheGoldOnlyWhenThereIsEnough) {
    auto goldHero = std::make_shared<GoldHero>();
    // Replaces the hero set by the base fixture. The hero member still points to the old one, so
    // its calls list records nothing of this test.
    hud->setHeroLink(goldHero);
    json alms = {{"functionCall", {{"name", "give-alm"}, {"params", {"gold", 10}}}},
                 {"successCallback", "Bless you"},
                 {"failedCallback", "Never mind"}};
    // One below the price and exactly the price: having just enough counts as enough.
    for (double gold : {9.0, 10.0}) {
        goldHero->goldValue = gold;
        sent.clear();
        open(json::array({{{"name", "/a[beggar]"}, {"text", "Alms?"}, {"options", {"Give", "Leave"}}, {"answers", {alms, "Bye"}}}}));
        tapBox();
        tapBox();
        pick(1);
        // The longer reply has 10 characters and is typed in 500 ms, so both are complete by the
        // time they are read.
        wait(1000);
        bool given = gold >= 10;
        EXPECT_EQ(shown(), given ? "Bless you" : "Never mind") << gold;
        EXPECT_EQ(sentCount("discardItem"), given ? 1 : 0);
        EXPECT_EQ(sentCount("displayAlertMessage"), given ? 1 : 0);
        if (given) {
            auto alert = *std::find_if(sent.begin(), sent.end(), [](auto& s) { return s.rfind("displayAlertMessage", 0) == 0; });
            EXPECT_NE(alert.find("\"hideDelay\":4000"), std::string::npos) << alert;
            EXPECT_NE(alert.find("notification"), std::string::npos);
        }
        // Closes the box so that the second round opens afresh and not as a replacement.
        dialog().hide();
    }
}

TEST_F(DialogTest, TheTypeSoundPlaysOnEverySecondLetterAcrossLines) {
    dialog().setSpeed(3);
    auto sounds = [&] { return std::count(hero->calls.begin(), hero->calls.end(), "sound:type"); };
    // Read instead of assumed to be zero, because the parity of the starting value decides which
    // letters sound.
    long before = dialog().charCounter;
    hero->calls.clear();
    open(json::array({{{"text", "a b c"}}, {{"text", "de"}}}));
    wait(200); // a 1 ms tick fires once a frame
    // 3 letters typed: counted values before, before+1, before+2; plus one sound at the page's end.
    long typedSounds = 0;
    // A letter sounds when its count is even. Starting from 0 the values 0, 1, 2 give two sounds;
    // starting from 1 the values 1, 2, 3 give one. The comparison binds tighter than the addition,
    // so each step adds 0 or 1.
    for (long k = before; k < before + 3; ++k) typedSounds += k % 2 == 0;
    EXPECT_EQ(sounds(), typedSounds + 1);
    EXPECT_EQ(dialog().charCounter, before + 3) << "blanks are not counted";
    tapBox();
    wait(200);
    // Two more letters on top of the three: a new line carries the count on and does not restart
    // it.
    EXPECT_EQ(dialog().charCounter, before + 5);
}

TEST_F(DialogTest, BadScriptsLogOnceAndNeverHoldTheScreen) {
    // Each case names a faulty script and a piece of the log message it must cause. A null message
    // asks only that the dialog can be tapped through to its end.
    struct Case {
        const char* what;
        json content;
        const char* logged;
        bool withPartner = true;
    };
    std::vector<Case> cases = {
        {"not a list", json{{"text", "x"}}, "is not a list of lines"},
        {"no text", json::array({{{"name", "x"}}}), "has no text"},
        {"an empty text", json::array({{{"name", "x"}, {"text", " "}}}), "line 1 of \"Akeem\" has no text"},
        {"an empty reply", json::array({{{"text", "x"}, {"options", {"1", "2"}}, {"answers", {"", "b"}}}}), "has no text"},
        {"a key the language lacks", json::array({{{"text", "ok"}}, {{"text", "$DIALOGS:NPC-X$"}}}), "line 2 of \"Akeem\" shows $DIALOGS:"},
        {"a name the language lacks", json::array({{{"text", "#WORDS:Gate"}}}), "shows #WORDS:"},
        {"a speaker the dictionary lacks", json::array({{{"name", "#NAME:nobody"}, {"text", "x"}}}), "in place of its speaker"},
        {"the hero's line with no one to speak it", json::array({{{"isPartner", true}, {"text", "x"}}}), "has no name for him", false},
        {"zero options", json::array({{{"text", "x"}, {"options", json::array()}}}), "offers 0 options"},
        {"five options", json::array({{{"text", "x"}, {"options", {"1", "2", "3", "4", "5"}}}}), "the first four are offered"},
        {"unknown hook",
         json::array({{{"text", "x"}, {"options", {"1", "2"}}, {"answers", {{{"functionCall", {{"name", "noSuchHook"}}}}, "b"}}}}),
         "nobody answers the hook"},
        {"missing bust", json::array({{{"img", {{"body", "nobody"}, {"expression", "default"}}}, {"text", "x"}}}), "no bust frame"},
        {"open rich-text code", json::array({{{"text", "x /c[1 y /m[a]z"}}}), nullptr},
    };
    for (auto& c : cases) {
        // Cleared for each case, so a message left by an earlier script cannot be counted for this
        // one.
        platform::log().clear();
        bool closed = false;
        if (c.withPartner) {
            open(c.content, [&](std::optional<int>) { closed = true; });
        } else {
            // Built by hand because open() always names a partner, and this case needs a hero's
            // line without one.
            Dialog::Request r;
            r.npc = "Akeem";
            r.content = c.content;
            r.sentinel = [&](std::optional<int>) { closed = true; };
            dialog().showDialog(std::move(r));
        }
        // Plays the script as a player would, picking the first option whenever there are any. The
        // limit of eight rounds ends the loop if a script holds the box open; closed then stays
        // false and the check below reports the case.
        for (int i = 0; i < 8 && dialog().isOpen(); ++i) {
            wait(300);
            if (hud->Choices->isVisible) pick(1);
            else tapBox();
        }
        EXPECT_TRUE(closed) << c.what;
        if (c.logged) {
            int n = 0;
            for (auto& l : platform::log().lines()) n += l.message.find(c.logged) != std::string::npos;
            // Exactly one, so a fault that is met again while the same script plays may not fill
            // the log.
            EXPECT_EQ(n, 1) << c.what;
        }
    }
}

TEST_F(DialogTest, ATableIdPlaysItsScriptAndAnUnknownOneTheDefaultUnderItsOwnName) {
    // Names only the speaker and the partner and brings no lines, so the script has to be looked
    // up by that name.
    scene.dispatchEvent("showDialog", {{"npc", "Nobody-Here"}, {"partner", "Zared"}});
    wait(5000);
    EXPECT_EQ(dialog().probe()["speaker"], "Nobody-Here");
    EXPECT_FALSE(shown().empty());
    // A language key left in the text would mean that the line was shown without being looked up.
    EXPECT_EQ(shown().find("$DIALOGS"), std::string::npos);
}

TEST_F(DialogTest, BustsTakeTheirAccessoriesAndStandOnTheirSide) {
    struct Case {
        json img;
        std::string side;
        // Compared as a list, so the order of the layers matters as well as their names.
        std::vector<std::string> frames;
    };
    // Without a list of accessories a body wears its own, as zared does the small dagger-kecil
    // frame and manasseh his hat. A list takes their place: naming manasseh-hair leaves the hat
    // out.
    std::vector<Case> cases = {
        {{{"body", "zared"}, {"expression", "tired"}, {"accessories", {"dagger"}}}, "left",
         {"zared-tired-body", "zared-tired-face", "zared-tired-blink", "dagger-besar-tired"}},
        {{{"body", "zared"}, {"expression", "shock"}}, "left",
         {"zared-shock-body", "zared-shock-face", "zared-shock-blink", "dagger-kecil-shock"}},
        {{{"body", "manasseh"}, {"expression", "serious"}}, "right",
         {"manasseh-serious-body", "manasseh-serious-face", "manasseh-serious-blink", "manasseh-hat-serious"}},
        {{{"body", "manasseh"}, {"expression", "serious"}, {"accessories", {"manasseh-hair"}}}, "left",
         {"manasseh-serious-body", "manasseh-serious-face", "manasseh-serious-blink", "manasseh-hair-serious"}},
        // The djinn whose sheet came last: a body and a face, no blink layer.
        {{{"body", "azalea"}, {"expression", "troubled"}}, "left", {"azalea-troubled-body", "azalea-troubled-face"}},
        {{{"body", "siraj"}, {"expression", "default"}}, "right", {"siraj-default-body", "siraj-default-face"}},
        {{{"body", "ayn"}, {"expression", "serious"}}, "left", {"ayn-serious-body", "ayn-serious-face"}},
    };
    for (auto& c : cases) {
        open(json::array({{{"img", c.img}, {"side", c.side}, {"name", "N"}, {"text", "x"}}}));
        auto b = dialog().probe()["bust"];
        EXPECT_EQ(b["frames"].get<std::vector<std::string>>(), c.frames);
        EXPECT_EQ(b["side"], c.side);
        // The side is not the screen edge the bust stands at: a bust on the "left" ends near x
        // 470, and one on the "right" starts near x 10.
        auto bounds = dialog().bust->contentBounds();
        EXPECT_NEAR(bounds.yMax, 320, 1) << "the body frame stands on the bottom of the screen";
        // The untrimmed body frame touches the edge; its drawn part starts 20 units in (10 at half size).
        if (c.side == "left") EXPECT_NEAR(bounds.xMax, 470, 1);
        else EXPECT_NEAR(bounds.xMin, 10, 1);
        EXPECT_LT(dialog().bust->xScale * (c.side == "left" ? 1 : -1), 1) << "half size, mirrored on the right";
        // An equality between two conditions, so it fails both when a right-hand frame is not
        // mirrored and when a left-hand one is.
        EXPECT_EQ(dialog().frame->xScale < 0, c.side == "right");
        dialog().hide();
    }
}

TEST_F(DialogTest, TheBlinkShowsForOneTickEveryThreeToSixSeconds) {
    open(json::array({{{"img", {{"body", "dunia"}, {"expression", "default"}}}, {"text", "x"}}}));
    // The third layer, after the body and the face. Only a bust that has a blink layer can be used
    // here, since at() throws when the index is missing.
    auto blink = dialog().bust->children().at(2);
    double last = -1, shownFor = 0;
    std::vector<double> gaps;
    // Covers 20 seconds. Even at the longest spacing allowed below, blinks would start near 6.1,
    // 12.2 and 18.3 seconds, which still gives the two gaps asked for.
    for (int i = 0; i < 400; ++i) {
        wait(50);
        if (blink->isVisible) {
            shownFor += 50;
            // A blink counts as new only at its first sighting, when shownFor is exactly 50, so
            // one that spans several samples adds one gap. The gap is taken before last moves on,
            // and the first blink gives none because last is still -1.
            if (last >= 0 && shownFor == 50) gaps.push_back(now - last);
            if (shownFor == 50) last = now;
        } else {
            shownFor = 0;
        }
    }
    ASSERT_GE(gaps.size(), 2u);
    for (double g : gaps) {
        // Sampling every 50 ms can see a start up to 50 ms late, which shifts a gap by as much
        // either way; the 60 covers it.
        EXPECT_GE(g, 3000 - 60);
        EXPECT_LE(g, 6100 + 60);
    }
}

// A blink draws its wait from the game's one generator, so a bust with a blink layer moves every
// draw after its line (the fights, the road's patrols); one without it leaves them as they were.
TEST_F(DialogTest, OnlyABustThatBlinksDrawsFromTheRandomGenerator) {
    struct Case {
        const char* body;
        bool draws;
    };
    for (const Case& c : {Case{"dunia", true}, Case{"azalea", false}, Case{"ayn", false}}) {
        // Notes the first number that follows this seed, then seeds again so the dialog starts
        // from the same state. If nothing is drawn while the box is open, the next number equals
        // the noted one.
        platform::rng().seed(7);
        const double untouched = platform::rng().random();
        platform::rng().seed(7);
        open(json::array({{{"img", {{"body", c.body}, {"expression", "default"}}}, {"text", "x"}}}));
        // Long enough for at least one blink to come and go, as the waits end at about six
        // seconds.
        wait(8000);
        dialog().hide();
        EXPECT_EQ(platform::rng().random() != untouched, c.draws) << c.body;
    }
}

TEST_F(DialogTest, TheNameFitsBetweenTwelveAndEighteenPoints) {
    open(json::array({{{"name", "Al"}, {"text", "x"}}}));
    EXPECT_EQ(dialog().nameSize, 18);
    // Taken over without closing the first box, so the size must be worked out anew for each line.
    // This name is too long even at the smallest size and stops at the lower limit.
    open(json::array({{{"name", "An Extremely Long Speaker Name Indeed"}, {"text", "x"}}}));
    EXPECT_EQ(dialog().nameSize, 12);
}

// The speaker the probe reads is the name its field shows: a djinn's or an
// enemy's name code is laid out as the player sees it, never left blank.
TEST_F(DialogTest, TheSpeakerIsTheNameItsFieldShowsForEveryNameCode) {
    // The last pair shows the escape: a doubled slash stands for one literal slash and does not
    // start a code.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"Hanif", "Hanif"}, {"/d[ziv]", "Ziv"}, {"/d[azalea]", "Azalea"}, {"//Hanif", "/Hanif"}};
    for (const auto& c : cases) {
        open(json::array({{{"name", c.name}, {"text", "x"}}}));
        EXPECT_EQ(dialog().probe()["speaker"], c.shown) << c.name;
        EXPECT_EQ(dialog().probe()["speaker"], dialog().nameArea->plainText()) << c.name;
    }
}

} // namespace
