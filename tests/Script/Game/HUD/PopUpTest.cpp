// The modal pop-up: the back key and the next pop-up answer the open one,
// buttons press, hold and release, every show owns its screen, the loading
// circle gives up in the end.
#include "HUDFixture.h"

#include "Script/Game/HUD/PopUp.h"
#include "Script/PlatformSpecific/BackButton.h"
#include "Text/Dictionary.h"
#include "platform/Device.h"

namespace {

using hudtest::HUDTest;
using Script::scene;
using Script::Game::HUDParts::PopUp;
namespace Utils = Script::Tools::Utils;

// Shared ground for the pop-up tests: they show a pop-up, press its buttons by id or send the back
// key, and read the result from `answers`, the scene's flags and probe().
class PopUpTest : public HUDTest {
public:
    // The HUD is built first, because popup() reaches through it. The back key is one object
    // shared by the whole program, so it is initialised for each test.
    void SetUp() override {
        HUDTest::SetUp();
        Script::PlatformSpecific::BackButton::get()->init();
    }
    PopUp& popup() const { return *hud->PopUp; }
    // A callback that releases its signal and records the answer.
    PopUp::OnClick answer(const char* signal) {
        // The name has to match the kind of pop-up shown, since releasing that signal is what lets
        // the waiting pop-up finish. The returned function keeps `this`, so it must not be called
        // after the fixture is gone.
        return [this, signal](const std::string& id) {
            Utils::checkSignal(signal);
            answers.push_back(id);
        };
    }
    // Looked up afresh at each call, because the buttons and their places change with every show.
    // An id that the open pop-up lacks throws instead of tapping a wrong spot.
    platform::Point button(const std::string& id) const { return centreOf(*popup().buttons.at(id)); }
    void press(const std::string& id) {
        auto p = button(id);
        tap(p.x, p.y);
    }
    // Gives "id=label" in the order the probe lists the buttons, which need not be their order on
    // screen; tests of the places compare x instead.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        auto probe = popup().probe();
        for (auto& b : probe["buttons"]) out.push_back(b["id"].get<std::string>() + "=" + b["label"].get<std::string>());
        return out;
    }
    std::vector<std::string> answers;
};

TEST_F(PopUpTest, TheBackKeyAnswersAConfirmationNoExactlyOnce) {
    popup().showConfirmation("Sure?", answer(PopUp::CONFIRMATION));
    // PopUpScene holds the answer that the back key will give for the open pop-up; it is an
    // optional and is empty again once the pop-up has closed.
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("no"));
    EXPECT_TRUE(scene.forbidCloseButton);
    EXPECT_EQ(Script::PlatformSpecific::BackButton::get()->route(), "popup");
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    EXPECT_FALSE(popup().isOpen());
    EXPECT_FALSE(scene.PopUpScene);
    EXPECT_FALSE(scene.forbidCloseButton);
    // A second press finds no pop-up entry to answer, so the callback must not run again.
    Script::PlatformSpecific::BackButton::get()->route();
    EXPECT_EQ(answers.size(), 1u) << "the next press acts behind the closed pop-up";
}

TEST_F(PopUpTest, ConfirmationLabelsAndPlacesFollowTheMethod) {
    struct Case {
        std::string method;
        std::vector<std::string> labels;
        bool yesOnTheRight;
    };
    const auto& d = Text::D();
    // The method picks both the words and the sides. "cancel" and "exitSpShop" move yes to the
    // left; the plain form and "sell" keep it on the right. The labels are listed yes first in all
    // four rows.
    for (auto& c : std::vector<Case>{{"", {"yes=" + d.words("yes"), "no=" + d.words("no")}, true},
                                     {"cancel", {"yes=" + d.words("throw"), "no=" + d.words("cancel")}, false},
                                     {"exitSpShop", {"yes=" + d.words("exit"), "no=" + d.words("cancel")}, false},
                                     {"sell", {"yes=" + d.words("sell"), "no=" + d.words("cancel")}, true}}) {
        popup().showConfirmation("?", answer(PopUp::CONFIRMATION), 0, c.method);
        EXPECT_EQ(labels(), c.labels) << c.method;
        EXPECT_EQ(button("yes").x > button("no").x, c.yesOnTheRight) << c.method;
        // Answering closes the pop-up before the next row's show, which would otherwise answer it
        // "no" and add a stray entry to `answers`.
        press("yes");
        EXPECT_EQ(answers.back(), "yes");
        EXPECT_FALSE(popup().isOpen());
    }
}

TEST_F(PopUpTest, AnInfoOverAConfirmationAnswersItNoFirst) {
    popup().showConfirmation("?", answer(PopUp::CONFIRMATION));
    popup().showInfo("Saved.", answer(PopUp::INFO));
    // The confirmation's callback has already run by the time showInfo() returns, and the info's
    // own has not, so the list holds just the "no".
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    EXPECT_TRUE(popup().isOpen());
    EXPECT_EQ(popup().popUpKind(), "info");
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("ok"));
    EXPECT_EQ(labels(), std::vector<std::string>{"ok=" + Text::D().words("ok")});
    press("ok");
    EXPECT_EQ(answers.back(), "ok");
    EXPECT_FALSE(popup().isOpen());
}

TEST_F(PopUpTest, AStaleReleaseNeverClosesThePopUpOpenNow) {
    // A pop-up without a back answer stays waiting when another replaces it.
    popup().showLoadingCircle();
    // The loading circle gives no answer when it is replaced, so its wait outlives it. What
    // follows that wait must notice that another show owns the screen by then.
    popup().showInfo("Now", answer(PopUp::INFO));
    Utils::checkSignal(PopUp::LOADING); // the first one's late release
    EXPECT_TRUE(popup().isOpen());
    EXPECT_EQ(popup().popUpKind(), "info");
    press("ok");
    EXPECT_FALSE(popup().isOpen());
}

TEST_F(PopUpTest, AMapReadClosesAPopUpWhoseTaskItDropped) {
    // The callback is empty because nothing here presses the button: the info is to be closed by
    // the map read alone.
    popup().showInfo("Across the map", [](const std::string&) {});
    Utils::clearSignalTable();
    // With the signal table emptied, no release can reach the info's waiting task, so the pop-up
    // would stand for ever. afterMapRead() closes it and empties the back answer too.
    popup().afterMapRead();
    EXPECT_FALSE(popup().isOpen());
    EXPECT_FALSE(scene.PopUpScene);
    // A confirmation keeps its task across the read, and stays.
    popup().showConfirmation("?", answer(PopUp::CONFIRMATION));
    Utils::clearSignalTable();
    popup().afterMapRead();
    EXPECT_TRUE(popup().isOpen());
    // Still being open is not enough: the kept confirmation must also answer its callback and
    // close, as it would without a map read.
    press("no");
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
}

TEST_F(PopUpTest, TheErrorInfoHeldRunsTheHoldAndNoClick) {
    int holds = 0;
    // The last argument is the hold time in milliseconds. The two waits straddle it: 9900 is just
    // short, and 200 more make 10100.
    popup().showErrorInfo("Broken", answer(PopUp::ERROR_INFO), Text::D().words("dismiss"), [&] { ++holds; }, 10000);
    auto p = button("ok");
    touch("began", p.x, p.y);
    wait(9900);
    EXPECT_EQ(holds, 0);
    wait(200);
    // The hold fires while the finger is still down, not at the release, and it leaves the pop-up
    // open: the second touch below uses the same button without a new show.
    EXPECT_EQ(holds, 1);
    touch("ended", p.x, p.y);
    EXPECT_TRUE(answers.empty()) << "a successful hold ends without a click";
    // Released before the hold time, it clicks.
    touch("began", p.x, p.y);
    wait(500);
    touch("ended", p.x, p.y);
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});
    EXPECT_EQ(holds, 1);
}

TEST_F(PopUpTest, ATouchThatLeavesTheButtonClicksNothingAndNothingBelowIsTouched) {
    popup().showConfirmation("?", answer(PopUp::CONFIRMATION));
    auto p = button("yes");
    touch("began", p.x, p.y);
    // The finger lifts 200 to the right of and 100 below the button's centre, well off it. A press
    // counts only when it also ends on the button.
    touch("ended", p.x + 200, p.y + 100);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(popup().isOpen());
    // Clears what was recorded so far, so the count at the end speaks only of the drag that
    // follows.
    clearEvents();
    // The stick's corner under the dimmed screen.
    touch("began", 60, 260, 2);
    touch("moved", 90, 260, 2);
    touch("ended", 90, 260, 2);
    // A drag that reached the stick would send movePlayer. None may arrive while the pop-up covers
    // the screen.
    EXPECT_EQ(count("movePlayer"), 0);
}

TEST_F(PopUpTest, TheReviveConfirmationShowsTheAdvertOnlyWhenOneIsThere) {
    // The 3 is the price in rubies, shown on the ruby button, and the last argument says whether
    // an advert can be offered.
    popup().showReviveConfirmation("Revive?", answer(PopUp::REVIVE), 0, 3, false);
    auto l = labels();
    EXPECT_EQ(l.size(), 2u);
    EXPECT_LT(button("load").x, button("ruby").x);
    EXPECT_EQ(popup().buttons.at("ruby")->label->text, "3 " + Text::D().words("ruby"));
    // The back key stands for loading, the answer that spends no ruby.
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("load"));
    // The first pop-up is answered before the second is shown, so the second one's three buttons
    // are read from a fresh screen.
    press("ruby");
    popup().showReviveConfirmation("Revive?", answer(PopUp::REVIVE), 0, 3, true);
    EXPECT_EQ(labels().size(), 3u);
    EXPECT_LT(button("load").x, button("ruby").x);
    // Together with the line above this fixes the order from left to right: load, ruby, watch-ad.
    // The advert is added at the end and the other two keep their order.
    EXPECT_LT(button("ruby").x, button("watch-ad").x);
}

TEST_F(PopUpTest, TheLoadingCircleSurvivesTheBackKeyAndGivesUpInTheEnd) {
    popup().showLoadingCircle();
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("loading"));
    // Several presses in a row, since the first could use up a back entry and let a second one
    // close the circle.
    for (int i = 0; i < 3; ++i) Script::PlatformSpecific::BackButton::get()->route();
    EXPECT_TRUE(popup().isOpen());
    EXPECT_TRUE(popup().probe()["loadingCircle"]);
    // A tenth of a second past the limit, so the check does not hang on the exact frame at which
    // the time runs out.
    wait(PopUp::LOADING_TIMEOUT + 100);
    EXPECT_EQ(popup().popUpKind(), "error-info") << "a wait without end turns into an error";
    press("ok");
    EXPECT_FALSE(popup().isOpen());
    // The limit has already ended this wait, so a release that comes afterwards finds nothing to
    // do.
    Utils::checkSignal(PopUp::LOADING); // the caller's late release closes nothing
    EXPECT_FALSE(popup().isOpen());
}

} // namespace

// ---- the slider and the text input

class PopUpInputsTest : public PopUpTest {
public:
    // The keyboard is shared by all tests and may still point at the pop-up's field, so it is
    // reset while the HUD that owns the field is alive.
    void TearDown() override {
        platform::keyboard().reset();
        PopUpTest::TearDown();
    }
    // A touch on the slider at a fraction (0 left end, 1 right end) of the knob's run.
    void slideTo(double fraction, const std::string& phase = "began") {
        auto& s = popup().slider;
        // The knob runs from -tw to +tw around the middle of the slider's group: fraction 0 gives
        // -tw, 0.5 gives 0 and 1 gives +tw. The point is then turned into screen coordinates,
        // which is what a touch needs.
        auto at = s.group->localToContent(-s.tw + 2 * s.tw * fraction, 0);
        touch(phase, at.x, at.y, 3);
        // A "began" is completed into a whole tap; any other phase is sent alone, so a caller can
        // build a drag from single steps.
        if (phase == "began") touch("ended", at.x, at.y, 3);
    }
    int sliderValue() const { return popup().probe()["slider"]["current"].get<int>(); }
    nlohmann::json input() const { return popup().probe()["inputField"]; }
    // Types into the field as the keyboard does, after a tap on the entry.
    void typeName(const std::string& text) {
        auto p = centreOf(*popup().inputField.bg);
        tap(p.x, p.y);
        auto& f = popup().inputField.field->text;
        // Erases whatever is there, one step at a time. The limit of 64 keeps a field that refuses
        // to empty from looping for ever.
        for (int i = 0; i < 64 && !f.empty(); ++i) platform::keyboard().erase();
        platform::keyboard().type(text);
        // Submitting puts the keyboard away and lets the box go back to its place before the
        // caller presses a button.
        platform::keyboard().submit();
    }
};

TEST_F(PopUpInputsTest, TheSliderMapsTheTouchOnItsRangeAndStartsAtOneWithinIt) {
    struct Case {
        int min, max;
        // The start is 1 pulled into the range: 5..20 starts at 5, -5..0 at 0 and 3..3 at 3.
        int start;      // the value at the show
        double at;      // where the touch lands
        // Whole numbers only: the middle of -5..0 is -2.5 and gives -2.
        int value;      // what it gives
    };
    for (const Case& c : {Case{0, 10, 1, 0, 0}, Case{0, 10, 1, 1, 10}, Case{0, 10, 1, 0.5, 5}, Case{5, 20, 5, 1, 20},
                          Case{-5, 0, 0, 0.5, -2}, Case{3, 3, 3, 1, 3}}) {
        std::vector<int> got;
        popup().showSlider("How many?", c.min, c.max, [&](int v) {
            Utils::checkSignal(PopUp::SLIDER);
            got.push_back(v);
        });
        auto& s = popup().slider;
        EXPECT_EQ(sliderValue(), c.start) << c.min << ".." << c.max;
        // A range of one value has no length to divide by, so its ratio is 0 and the knob stands
        // at the left end. For 0..10 starting at 1 the ratio is 0.1, which puts the knob at -0.8
        // tw.
        const double ratio = c.max > c.min ? double(c.start - c.min) / (c.max - c.min) : 0;
        EXPECT_NEAR(s.knob->x, 2 * s.tw * (ratio - 0.5), 1e-9) << "the knob stands where the value lies on the range";
        slideTo(c.at);
        EXPECT_EQ(sliderValue(), c.value) << c.min << ".." << c.max << " at " << c.at;
        press("ok");
        EXPECT_EQ(got, std::vector<int>{c.value});
        EXPECT_FALSE(popup().isOpen());
    }
}

TEST_F(PopUpInputsTest, APricedSliderShowsThePriceOfTheValueAndCancellingCallsNothing) {
    bool called = false;
    // 25 is the price of one piece. The slider starts at 1 and shows 25; its middle is 5 and shows
    // 125.
    popup().showSlider("Buy?", 0, 10, [&](int) { called = true; }, "", 25);
    const std::string dima = Text::D().words("dima-symbol");
    EXPECT_EQ(popup().probe()["slider"]["price"], dima + " 25");
    slideTo(0.5);
    EXPECT_EQ(popup().probe()["slider"]["price"], dima + " 125");
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("no"));
    Script::PlatformSpecific::BackButton::get()->route();
    // Unlike a confirmation, which passes "no" to its callback, a cancelled slider closes without
    // calling back, so the caller never has to tell a cancel from a number.
    EXPECT_FALSE(called);
    EXPECT_FALSE(popup().isOpen());
    EXPECT_FALSE(scene.PopUpScene);

    std::vector<int> sold;
    popup().showSellSlider("Sell?", 1, 7, [&](int v) {
        Utils::checkSignal(PopUp::SLIDER);
        sold.push_back(v);
    }, 3);
    EXPECT_EQ(labels(), (std::vector<std::string>{"no=" + Text::D().words("cancel"), "sell=" + Text::D().words("sell"),
                                                  "sell-all=" + Text::D().words("sell-all")}));
    press("sell-all");
    // The knob was not touched: "sell-all" passes the top of the range, 7, and not the slider's
    // current value.
    EXPECT_EQ(sold, std::vector<int>{7}) << "whatever the knob shows";
}

TEST_F(PopUpInputsTest, ANameOfOneToEightCharactersIsAcceptedAndAnotherAskedAgain) {
    struct Case {
        std::string typed;
        // The expected entry is the trimmed one: "  Nadia " arrives as "Nadia". A slash is refused
        // although "a/b" is short enough.
        std::optional<std::string> accepted; // none: refused
        bool empty = false;                  // refused as empty
    };
    // Eight characters but 24 bytes in UTF-8, so a limit counted in bytes would wrongly refuse it.
    const std::string jp8 = "ザレドザレドザレ";
    // A ninth character is refused with the caller's message, never cut off.
    for (const Case& c : {Case{"  Nadia ", "Nadia"}, Case{jp8, jp8}, Case{jp8 + "ド", {}}, Case{"Abcdefghi", {}},
                          Case{"a/b", {}}, Case{"   ", {}, true}, Case{"Zaïd", "Zaïd"}}) {
        std::vector<std::string> got;
        PopUp::InputFieldConfig config;
        config.preEntered = "Zared";
        // Shown for any refusal except an empty entry, which has a text of its own. That is why
        // "a/b" also expects this message.
        config.info = "Too long!";
        // Runs for an accepted entry only; a refused one leaves `got` empty and leads to the
        // notice instead.
        config.onClick = [&](const std::string& e) {
            Utils::checkSignal(PopUp::INPUT);
            got.push_back(e);
        };
        popup().showInputField("Your name?", config);
        EXPECT_EQ(scene.PopUpScene, std::optional<std::string>(""));
        EXPECT_EQ(input()["shown"], "Zared");
        Script::PlatformSpecific::BackButton::get()->route();
        EXPECT_EQ(popup().popUpKind(), "input-field") << "the back key does not close the input";
        typeName(c.typed);
        press("ok");
        if (c.accepted) {
            EXPECT_EQ(got, std::vector<std::string>{*c.accepted}) << c.typed;
            EXPECT_FALSE(popup().isOpen());
            continue;
        }
        EXPECT_TRUE(got.empty()) << c.typed;
        EXPECT_EQ(popup().popUpKind(), "info");
        EXPECT_EQ(popup().probe()["text"], c.empty ? Text::D().longText("PopUp2") : "Too long!") << c.typed;
        // Closing the notice brings the input back with the name offered at the start, not with
        // the text just refused.
        press("ok");
        EXPECT_EQ(popup().popUpKind(), "input-field") << "asked again";
        EXPECT_EQ(input()["shown"], "Zared") << "from the entry offered first";
        // The second try is accepted, which shows that the caller's callback survived the refusal,
        // and it closes the input before the next case.
        typeName("Nadia");
        press("ok");
        EXPECT_EQ(got, std::vector<std::string>{"Nadia"});
    }
    // The ï takes two bytes, so the five bytes of this name count as four characters.
    EXPECT_EQ(PopUp::characterCount("Zaïd"), 4u);
    EXPECT_EQ(PopUp::characterCount("ab\xC3"), 3u) << "a lead byte cut off counts once";
}

TEST_F(PopUpInputsTest, TheBoxMakesRoomForTheKeyboardAndComesBack) {
    PopUp::InputFieldConfig config;
    config.isCanBeCancelled = true;
    bool cancelled = false;
    config.onCancelClick = [&] { cancelled = true; };
    popup().showInputField("Name the camel", config);
    // Both heights are taken before the keyboard comes, as the marks that the later positions are
    // measured against.
    const double home = input()["boxY"].get<double>();
    const double okY = button("ok").y;
    auto p = centreOf(*popup().inputField.bg);
    tap(p.x, p.y);
    EXPECT_TRUE(input()["hasKeyboard"]);
    const double up = input()["boxY"].get<double>();
    // y grows downwards on the screen, so a smaller value means that the box has moved up.
    EXPECT_LT(up, home);
    EXPECT_NEAR(button("ok").y - okY, up - home, 1e-6) << "the buttons keep their place on the box";
    platform::keyboard().type("Ku");
    EXPECT_EQ(input()["field"], "Ku") << "the offered name was selected";
    EXPECT_EQ(input()["shown"], "") << "the field shows the entry while editing";
    platform::keyboard().submit();
    EXPECT_FALSE(input()["hasKeyboard"]);
    EXPECT_DOUBLE_EQ(input()["boxY"].get<double>(), home);
    press("no");
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(popup().isOpen());
    // The closed input must not stay the keyboard's target, or later typing would go to a field
    // that is no longer shown.
    EXPECT_EQ(platform::keyboard().focus(), nullptr);
}

// The entry behaves as players expect of a name field: the offered name is
// selected when the keyboard comes, so typing replaces it and a backspace
// clears it; later backspaces take one character (a Japanese one whole); a
// name too long is kept as typed, for the refusal to name it.
TEST_F(PopUpInputsTest, TheOfferedNameIsReplacedBackspaceDeletesAndALongNameIsRefusedNotCut) {
    struct Step {
        // Refocus submits and then taps the entry, so the keyboard goes and comes back. TapEntry
        // taps it while the keyboard is still up.
        enum Kind { Type, Erase, Refocus, TapEntry } kind;
        std::string typed;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
        // What the entry holds after all steps, before it is submitted, and whether that text is
        // then selected.
        std::string field;
        bool selected;
    };
    const auto type = [](std::string t) { return Step{Step::Type, std::move(t)}; };
    const Step erase{Step::Erase, ""}, refocus{Step::Refocus, ""}, tapEntry{Step::TapEntry, ""};
    // Selection follows from comparing the entry with the offer when the keyboard comes: "Ali"
    // after a refocus is not selected, but "Zared" typed by hand is. A tap while typing is no new
    // arrival, so "Al", a tap and "i" make "Ali" and not "i".
    const std::vector<Case> cases{
        {"nothing typed: the offer stays, selected", {}, "Zared", true},
        {"typing replaces the offer", {type("Al")}, "Al", false},
        {"a backspace clears the selected offer", {erase}, "", false},
        {"then typing starts afresh", {erase, type("Ku")}, "Ku", false},
        {"a later backspace takes the last character", {type("Alix"), erase}, "Ali", false},
        {"a Japanese character goes whole", {type("ザレド"), erase}, "ザレ", false},
        {"a backspace on an empty entry does nothing", {erase, erase}, "", false},
        {"typing past eight characters is kept", {type("Abcdefghij")}, "Abcdefghij", false},
        {"nine Japanese characters are kept", {type("ザレドザレドザレド")}, "ザレドザレドザレド", false},
        {"eight characters and one more", {type("Abcdefgh"), type("x")}, "Abcdefghx", false},
        {"an edited entry is not selected when the keyboard comes back", {type("Ali"), refocus}, "Ali", false},
        {"the offer typed again is selected again", {erase, type("Zared"), refocus}, "Zared", true},
        // The box stands over the keyboard by then: the tap finds the entry where it went.
        {"a tap on the entry while typing keeps what was typed", {type("Ali"), tapEntry}, "Ali", false},
        {"and typing goes on after it", {type("Al"), tapEntry, type("i")}, "Ali", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        PopUp::InputFieldConfig config;
        config.preEntered = "Zared";
        config.onClick = [&](const std::string& e) {
            Utils::checkSignal(PopUp::INPUT);
            got.push_back(e);
        };
        popup().showInputField("Your name?", config);
        // Taken while the box is in its resting place. It serves again after a submit, when the
        // box has come back down, but not while the keyboard is up.
        auto p = centreOf(*popup().inputField.bg);
        tap(p.x, p.y);
        ASSERT_TRUE(input()["hasKeyboard"]);
        for (const auto& s : c.steps) {
            if (s.kind == Step::Type) platform::keyboard().type(s.typed);
            else if (s.kind == Step::Erase) platform::keyboard().erase();
            else if (s.kind == Step::TapEntry) {
                const auto at = centreOf(*popup().inputField.bg);
                tap(at.x, at.y);
            } else {
                platform::keyboard().submit();
                tap(p.x, p.y);
            }
        }
        EXPECT_EQ(input()["field"], c.field);
        EXPECT_EQ(input()["selected"], c.selected);
        EXPECT_EQ(popup().inputField.selection->isVisible, c.selected) << "the selection is drawn while it holds";
        platform::keyboard().submit();
        press("ok");
        // The same rule the pop-up applies: one to MAX_NAME characters, counted as characters.
        // "Abcdefghx" has nine and takes the other branch.
        if (!c.field.empty() && PopUp::characterCount(c.field) <= PopUp::MAX_NAME) {
            EXPECT_EQ(got, std::vector<std::string>{c.field});
        } else {
            // An empty or long name is refused; close the notice and the entry asked again.
            EXPECT_TRUE(got.empty());
            EXPECT_EQ(popup().popUpKind(), "info");
            press("ok");
            // The second press accepts the offered name in the reopened input, so `got` is checked
            // before it and not after.
            press("ok");
        }
        // The callback refers to this pass's `got`, so no pop-up may stay open into the next case.
        popup().hide();
    }
}
