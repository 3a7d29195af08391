// The agreement page's touches: a press on the link that stays within 4 units
// opens the full text, one that moves 5 scrolls instead; a footer press that
// slides off does nothing; accepting stores the agreement and calls on once.
#include "Script/Downloader/EulaManager.h"

#include "../ShellFixture.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "platform/Composer.h"
#include "platform/Renderer.h"
#include "platform/Timers.h"

namespace {

using Script::scene;
using namespace platform;

// Builds a manager with its agreement page loaded over the test shell and feeds it touches through
// the runtime, as a finger would. The tests find display objects by name, so renaming one on the
// page makes find return null here.
class EulaPages : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        renderer().setContent(568, 320);
        scene.IndependentSave = Script::PlatformSpecific::IndependentSave::get();
        scene.IndependentSave->init();
        eula = std::make_shared<Script::Downloader::EulaManager>();
        scene.EulaManager = eula;
        eula->init();
        // Counts the calls instead of setting a flag, so a second call would show.
        eula->loadEula([this] { ++agreed; });
    }
    void TearDown() override {
        // The manager and the composer go before the base tears down, the reverse of SetUp, where
        // the base comes first.
        eula.reset();
        composer().reset();
        Shell::TearDown();
    }
    // Searches depth first and returns the first match, or null when no name fits. The pointer is
    // still owned by the tree.
    DisplayObject* find(Group& g, const std::string& name) {
        for (auto& c : g.children()) {
            if (c->name == name) return c.get();
            if (auto* sub = dynamic_cast<Group*>(c.get()))
                if (auto* hit = find(*sub, name)) return hit;
        }
        return nullptr;
    }
    // Content bounds are used so that the point fits the object's place on the stage, whatever
    // groups it sits in.
    Point centre(DisplayObject& o) {
        auto b = o.contentBounds();
        return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    // Every phase carries the same id and the point of the first press, from which a listener can
    // measure how far the finger has moved.
    void touch(const std::string& phase, Point p, Point start) {
        TouchEvent e;
        e.phase = phase;
        e.x = p.x;
        e.y = p.y;
        e.xStart = start.x;
        e.yStart = start.y;
        e.id = 1;
        runtime().touch(composer().stage(), e);
    }
    // Sends one whole touch. Without moves it goes from "began" straight to "ended", even if the
    // release is elsewhere.
    void press(Point at, Point releaseAt, std::vector<Point> moves = {}) {
        touch("began", at, at);
        for (auto& m : moves) touch("moved", m, at);
        touch("ended", releaseAt, at);
    }

    std::shared_ptr<Script::Downloader::EulaManager> eula;
    int agreed = 0;
};

TEST_F(EulaPages, ALinkPressWithinFourUnitsOpensTheFullTextAndFiveScrollsInstead) {
    auto* scroll = static_cast<ScrollView*>(find(*eula->page, "eulaScroll"));
    ASSERT_NE(scroll, nullptr);
    scroll->scrollTo(scroll->maxScroll()); // the link in view
    // Measured after the scroll, since scrolling changes where the link is on the stage.
    Point link = centre(*find(*eula->page, "eulaLinkBox"));
    // Exactly 4 units, both in the move and at the release: the largest drift that still counts as
    // a press.
    press(link, {link.x, link.y - 4}, {{link.x, link.y - 4}});
    EXPECT_TRUE(eula->webPage->isVisible);
    EXPECT_FALSE(eula->page->isVisible);

    // Brings the agreement page back, so the second press starts from the same view as the first.
    eula->hideWebEula();
    eula->showEula();
    double before = scroll->scrollY();
    press(link, {link.x, link.y + 25}, {{link.x, link.y + 5}, {link.x, link.y + 25}});
    EXPECT_FALSE(eula->webPage->isVisible);
    EXPECT_TRUE(eula->page->isVisible);
    // The move to 5 only hands the touch to the scroll view. The further move from 5 to 25 scrolls
    // by 20.
    EXPECT_NEAR(scroll->scrollY(), before - 20, 1e-9) << "the page follows the finger from the hand-over on";
}

TEST_F(EulaPages, AFooterPressThatSlidesOffDoesNothingAndAcceptingCallsOnAgreeOnce) {
    auto* footer = static_cast<Group*>(find(*eula->page, "footer"));
    ASSERT_NE(footer, nullptr);
    auto* label = static_cast<platform::Text*>(find(*footer, "footerLabel"));
    EXPECT_EQ(label->text, "I Agree");
    Point at = centre(*footer->children().front()); // the touch box
    touch("began", at, at);
    EXPECT_EQ(label->fontSize, 25);
    // Begins a second touch over the one still held, then releases 100 units to the left. The
    // label must shrink from 25 back to 15 and nothing be agreed.
    press(at, {at.x - 100, at.y});
    EXPECT_EQ(label->fontSize, 15);
    EXPECT_FALSE(eula->Agree);

    press(at, at);
    EXPECT_TRUE(eula->Agree);
    EXPECT_FALSE(eula->page->isVisible);
    // Read back from the saved file, so the agreement is known to be stored and not just set in
    // memory.
    EXPECT_EQ(nlohmann::json::parse(read("appSave"))["EulaManager"]["Agree"], true);
    EXPECT_EQ(agreed, 0) << "a millisecond later";
    // A time far ahead makes the short delay due. The second, later update shows that the timer
    // does not repeat.
    timers().update(1e9);
    EXPECT_EQ(agreed, 1);
    timers().update(2e9);
    EXPECT_EQ(agreed, 1);
}

} // namespace
