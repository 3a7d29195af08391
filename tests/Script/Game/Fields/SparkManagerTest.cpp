// The sparks of a landed hit play the sequences the spark table names on their
// own atlases, and go when those end (or, for a critical hit's dust, when its
// delay runs out after holding its last picture).
#include "CombatFixture.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "platform/Display.h"

using namespace combattest;
using Script::Game::Creatures::Component::DisplayEffect;

namespace {

class SparkManagerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        DisplayEffect::removeAll();
    }
    void TearDown() override {
        DisplayEffect::removeAll();
        CombatTest::TearDown();
    }
    // The sprites play as they do in the field.
    void managersFrame(platform::FrameEvent& e) override {
        CombatTest::managersFrame(e);
        platform::advanceSprites(e.time);
    }
    // The effect of that name the victim shows, with the sequence it plays.
    static const DisplayEffect* shown(const Creature& victim, const std::string& effect) {
        for (auto& [group, e] : victim.effects)
            if (e->name == effect && e->group->isVisible) return e.get();
        return nullptr;
    }
    // A landed hit by the player, as the hit checker announces it.
    void hit(const Creature& victim, const std::string& status, bool isCritical) {
        nlohmann::json e{{"source", player->id}, {"target", victim.id}, {"isCritical", isCritical}};
        if (!status.empty()) e["buff"] = {{"name", status}};
        Script::scene.dispatchEvent("displaySpark", e);
    }
    void expectNoWarning() {
        for (const auto& l : platform::log().lines()) EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
    }
};

TEST_F(SparkManagerTest, AStatusHitPlaysItsOwnSparkOfHitSparkAndItGoesWhenThatEnds) {
    Enemy* victim = spawn("bandit", 320, 300);
    for (const auto& [status, sequence] : std::vector<std::pair<std::string, std::string>>{
             {"poisoned", "poisonous-straight"}, {"bleeded", "bleeded-straight"}, {"burned", "burned-straight"},
             {"freezed", "freezed-straight"}, {"cursed", "cursed-straight"}, {"stunned", "stunned-straight"},
             {"blinded", "blinded-straight"}}) {
        SCOPED_TRACE(status);
        platform::log().clear();
        const double from = platform::frameClock().nowMs();
        hit(*victim, status, true);
        EXPECT_EQ(sparks->lastShown(), std::vector<std::string>{"hit-spark/" + sequence}) << "no roll, no dust";
        const auto* spark = shown(*victim, "hit-spark");
        ASSERT_TRUE(spark);
        EXPECT_EQ(spark->sprite->sequence(), sequence);
        EXPECT_EQ(spark->sprite->current()->frames.size(), 6u);
        // Six entries in 600 ms: the sequence ends as its last entry begins, at 500 ms, before the delay.
        runUntil(from + 480);
        EXPECT_TRUE(shown(*victim, "hit-spark"));
        EXPECT_EQ(spark->sprite->frameIndex(), 5);
        runUntil(from + 520);
        EXPECT_FALSE(shown(*victim, "hit-spark"));
        expectNoWarning();
    }
}

TEST_F(SparkManagerTest, ACriticalHitsDustHoldsItsLastPictureUntilItsDelayWhileTheSparksGoAtTheirEnd) {
    Enemy* victim = spawn("bandit", 320, 300);
    struct Case {
        long roll;
        const char* dust;
        platform::BlendMode blend;
        double ends, hides;
    } cases[] = {
        {20, "dirt-melee", platform::BlendMode::Multiply, 600, 600},
        {50, "dirt-side", platform::BlendMode::Normal, 800, 1500},
        {90, "dirt-big", platform::BlendMode::Normal, 800, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dust);
        platform::log().clear();
        const double from = platform::frameClock().nowMs();
        platform::rng().setSequence({roll(c.roll)});
        hit(*victim, "", true);
        platform::rng().clearSequence();
        ASSERT_EQ(sparks->lastShown().size(), 3u);
        EXPECT_EQ(sparks->lastShown()[0], std::string("dirt/") + c.dust);
        const auto* dust = shown(*victim, "dirt");
        ASSERT_TRUE(dust);
        EXPECT_EQ(dust->sprite->sequence(), c.dust);
        EXPECT_EQ(dust->sprite->blendMode, c.blend);
        const int last = static_cast<int>(dust->sprite->current()->frames.size());
        runUntil(from + c.ends - 150);
        EXPECT_LT(dust->sprite->frameIndex(), last);
        EXPECT_FALSE(shown(*victim, "hit-spark-melee")) << "the weapon sparks end within 400 ms";
        runUntil(from + c.ends + 50);
        if (c.hides > c.ends) {
            ASSERT_TRUE(shown(*victim, "dirt"));
            EXPECT_EQ(dust->sprite->frameIndex(), last) << "its one pass is over: it holds the last picture";
            runUntil(from + c.hides - 50);
            EXPECT_TRUE(shown(*victim, "dirt"));
            EXPECT_EQ(dust->sprite->frameIndex(), last);
        }
        runUntil(from + c.hides + 50);
        EXPECT_FALSE(shown(*victim, "dirt"));
        expectNoWarning();
    }
}

// An ally of no entry of its own reads the default entry's rows for allies, weapon sparks each
// at its own sequence, not the default's list of "hit-spark" sequences (whose width is the same).
TEST_F(SparkManagerTest, AnAllysHitShowsTheDefaultEntrysAllySparkAtItsOwnSequence) {
    Enemy* victim = spawn("bandit", 320, 300);
    Dummy ally(sides, "ally");
    ally.show({280, 300});
    for (const auto& [r, effect] : std::vector<std::pair<long, std::string>>{{30, "hit-melee"}, {80, "hit-sword"}}) {
        platform::log().clear();
        platform::rng().setSequence({roll(r)});
        Script::scene.dispatchEvent("displaySpark", {{"source", ally.id}, {"target", victim->id}});
        platform::rng().clearSequence();
        EXPECT_EQ(sparks->lastShown(), std::vector<std::string>{effect + "/" + effect}) << "roll " << r;
        ASSERT_TRUE(shown(*victim, effect));
        EXPECT_EQ(shown(*victim, effect)->sprite->sequence(), effect);
        expectNoWarning();
    }
}

} // namespace
