// The falling pillar: the hero's touch sets off its fall; at 100 ms the world
// is held and the camera shakes, at 1100 ms the cover whitens, at 1600 ms the
// pillar lies fallen and the cover clears, at 1900 ms the world goes on. A map
// cleared in the middle of the fall still ends its holds.
#include <gtest/gtest.h>

#include "Script/Game/FieldObjects/InteractiveObjects/FallingPillar.h"
#include "TrapFixture.h"

namespace {

using Script::Game::FieldObjectConfig;
using Script::Game::FieldObjects::FallingPillar;

// What the pillar asks of the field, each with the clock time it was asked.
struct RecordedHolds : Script::Game::FieldObjects::FieldHolds {
    std::vector<std::pair<double, std::string>> calls;
    void note(const std::string& c) { calls.push_back({platform::frameClock().nowMs(), c}); }
    void setFallingPillar(bool on) override { note(on ? "pillar on" : "pillar off"); }
    void holdWorld(bool on) override { note(on ? "hold" : "release"); }
    void stopPlayer() override { note("stop"); }
    void shakeCamera(double ms) override { note("shake " + std::to_string(int(ms))); }
    void fadeFront(const std::string& color, bool cover, double ms) override {
        note("fade " + color + (cover ? " cover " : " clear ") + std::to_string(int(ms)));
    }
};

class FallingPillarTest : public traptest::TrapTest {
protected:
    std::unique_ptr<FallingPillar> build() {
        Script::Game::FieldObjects::FamilyContext ctx{sides, *objects, *obstacles, &holds};
        const FieldObjectConfig config = {
            {"section", "1"}, {"mapName", "Tutorial"},
            {"config",
             {{"triggerID", "7"}, {"trigger", {{"x", 480}, {"y", 480}, {"width", 40}, {"height", 40}}},
              {"before", {{"type", "random-object"}, {"name", "pillar-up"}, {"x", 500}, {"y", 300}, {"width", 40}, {"height", 160}}},
              {"after", {{"type", "random-object"}, {"name", "pillar-down"}, {"x", 500}, {"y", 480}, {"width", 160}, {"height", 40}}}}}};
        auto p = std::make_unique<FallingPillar>(ctx, "interactiveObject", "falling-pillar", config);
        p->show(config);
        return p;
    }
    // The offset from the fall's start of each call, as "<ms> <call>".
    std::vector<std::string> timeline(double start) const {
        std::vector<std::string> out;
        for (auto& [t, c] : holds.calls) out.push_back(std::to_string(static_cast<int>(std::round((t - start) / 50) * 50)) + " " + c);
        return out;
    }
    RecordedHolds holds;
};

TEST_F(FallingPillarTest, TheFallHoldsShakesWhitensTurnsAndLetsGoOnTime) {
    sides.battleSide.sec = "1";
    Script::scene.section = "1";
    moveTo(*player, 900, 900);
    auto pillar = build();
    trapMs(50);
    ASSERT_TRUE(holds.calls.empty());
    moveTo(*player, 500, 500);
    while (holds.calls.empty() && now() < 1000) trapFrame();
    ASSERT_FALSE(holds.calls.empty()) << "the hero's touch sets it off";
    const double start = holds.calls[0].first;
    trapMs(2100);
    EXPECT_EQ(timeline(start), (std::vector<std::string>{"0 pillar on", "100 stop", "100 hold", "100 shake 1000",
                                                         "1100 fade white cover 200", "1600 fade white clear 200",
                                                         "1900 release", "1900 pillar off"}));
    EXPECT_FALSE(pillar->before->group->isVisible);
    EXPECT_TRUE(pillar->after->group->isVisible);
    moveTo(*player, 900, 900);
    trapMs(100);
    moveTo(*player, 500, 500);
    trapMs(2100);
    EXPECT_EQ(holds.calls.size(), 8u) << "it falls once";
    pillar->remove();
}

TEST_F(FallingPillarTest, AMapClearedInTheMiddleOfTheFallEndsItsHolds) {
    sides.battleSide.sec = "1";
    Script::scene.section = "1";
    moveTo(*player, 900, 900);
    auto pillar = build();
    moveTo(*player, 500, 500);
    trapMs(600);
    ASSERT_TRUE(pillar->isFalling);
    pillar->remove();
    ASSERT_GE(holds.calls.size(), 2u);
    EXPECT_EQ(holds.calls[holds.calls.size() - 2].second, "release");
    EXPECT_EQ(holds.calls.back().second, "pillar off");
    const size_t n = holds.calls.size();
    trapMs(2000);
    EXPECT_EQ(holds.calls.size(), n) << "nothing of the fall runs after the clear";
}

} // namespace
