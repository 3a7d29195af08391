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

class PopUpTest : public HUDTest {
public:
    void SetUp() override {
        HUDTest::SetUp();
        Script::PlatformSpecific::BackButton::get()->init();
    }
    PopUp& popup() const { return *hud->PopUp; }
    // A callback that releases its signal and records the answer.
    PopUp::OnClick answer(const char* signal) {
        return [this, signal](const std::string& id) {
            Utils::checkSignal(signal);
            answers.push_back(id);
        };
    }
    platform::Point button(const std::string& id) const { return centreOf(*popup().buttons.at(id)); }
    void press(const std::string& id) {
        auto p = button(id);
        tap(p.x, p.y);
    }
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
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("no"));
    EXPECT_TRUE(scene.forbidCloseButton);
    EXPECT_EQ(Script::PlatformSpecific::BackButton::get()->route(), "popup");
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
    EXPECT_FALSE(popup().isOpen());
    EXPECT_FALSE(scene.PopUpScene);
    EXPECT_FALSE(scene.forbidCloseButton);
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
    for (auto& c : std::vector<Case>{{"", {"yes=" + d.words("yes"), "no=" + d.words("no")}, true},
                                     {"cancel", {"yes=" + d.words("throw"), "no=" + d.words("cancel")}, false},
                                     {"exitSpShop", {"yes=" + d.words("exit"), "no=" + d.words("cancel")}, false},
                                     {"sell", {"yes=" + d.words("sell"), "no=" + d.words("cancel")}, true}}) {
        popup().showConfirmation("?", answer(PopUp::CONFIRMATION), 0, c.method);
        EXPECT_EQ(labels(), c.labels) << c.method;
        EXPECT_EQ(button("yes").x > button("no").x, c.yesOnTheRight) << c.method;
        press("yes");
        EXPECT_EQ(answers.back(), "yes");
        EXPECT_FALSE(popup().isOpen());
    }
}

TEST_F(PopUpTest, AnInfoOverAConfirmationAnswersItNoFirst) {
    popup().showConfirmation("?", answer(PopUp::CONFIRMATION));
    popup().showInfo("Saved.", answer(PopUp::INFO));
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
    popup().showInfo("Now", answer(PopUp::INFO));
    Utils::checkSignal(PopUp::LOADING); // the first one's late release
    EXPECT_TRUE(popup().isOpen());
    EXPECT_EQ(popup().popUpKind(), "info");
    press("ok");
    EXPECT_FALSE(popup().isOpen());
}

TEST_F(PopUpTest, AMapReadClosesAPopUpWhoseTaskItDropped) {
    popup().showInfo("Across the map", [](const std::string&) {});
    Utils::clearSignalTable();
    popup().afterMapRead();
    EXPECT_FALSE(popup().isOpen());
    EXPECT_FALSE(scene.PopUpScene);
    // A confirmation keeps its task across the read, and stays.
    popup().showConfirmation("?", answer(PopUp::CONFIRMATION));
    Utils::clearSignalTable();
    popup().afterMapRead();
    EXPECT_TRUE(popup().isOpen());
    press("no");
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
}

TEST_F(PopUpTest, TheErrorInfoHeldRunsTheHoldAndNoClick) {
    int holds = 0;
    popup().showErrorInfo("Broken", answer(PopUp::ERROR_INFO), Text::D().words("dismiss"), [&] { ++holds; }, 10000);
    auto p = button("ok");
    touch("began", p.x, p.y);
    wait(9900);
    EXPECT_EQ(holds, 0);
    wait(200);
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
    touch("ended", p.x + 200, p.y + 100);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(popup().isOpen());
    clearEvents();
    // The stick's corner under the dimmed screen.
    touch("began", 60, 260, 2);
    touch("moved", 90, 260, 2);
    touch("ended", 90, 260, 2);
    EXPECT_EQ(count("movePlayer"), 0);
}

TEST_F(PopUpTest, TheReviveConfirmationShowsTheAdvertOnlyWhenOneIsThere) {
    popup().showReviveConfirmation("Revive?", answer(PopUp::REVIVE), 0, 3, false);
    auto l = labels();
    EXPECT_EQ(l.size(), 2u);
    EXPECT_LT(button("load").x, button("ruby").x);
    EXPECT_EQ(popup().buttons.at("ruby")->label->text, "3 " + Text::D().words("ruby"));
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("load"));
    press("ruby");
    popup().showReviveConfirmation("Revive?", answer(PopUp::REVIVE), 0, 3, true);
    EXPECT_EQ(labels().size(), 3u);
    EXPECT_LT(button("load").x, button("ruby").x);
    EXPECT_LT(button("ruby").x, button("watch-ad").x);
}

TEST_F(PopUpTest, TheLoadingCircleSurvivesTheBackKeyAndGivesUpInTheEnd) {
    popup().showLoadingCircle();
    EXPECT_EQ(scene.PopUpScene, std::optional<std::string>("loading"));
    for (int i = 0; i < 3; ++i) Script::PlatformSpecific::BackButton::get()->route();
    EXPECT_TRUE(popup().isOpen());
    EXPECT_TRUE(popup().probe()["loadingCircle"]);
    wait(PopUp::LOADING_TIMEOUT + 100);
    EXPECT_EQ(popup().popUpKind(), "error-info") << "a wait without end turns into an error";
    press("ok");
    EXPECT_FALSE(popup().isOpen());
    Utils::checkSignal(PopUp::LOADING); // the caller's late release closes nothing
    EXPECT_FALSE(popup().isOpen());
}

} // namespace
