// Achmed in the armadillo's den, played with the real NPC: afraid and shocked as
// the beast rolls in, struck, and fallen only where the scene lays him down.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "../Creatures/NPCs/NPCFixture.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"

namespace {

using npctest::Creature;
using npctest::NPC;
using Script::Game::Fields::EventManager;

class ArmadilloMeetingTest : public npctest::SceneNPCTest {
protected:
    void SetUp() override {
        SceneNPCTest::SetUp();
        storytest::resetStory();
        storytest::useLanguage("1");
        // The hero's runs have no field to end on here.
        world.thePlayer = nullptr;
        world.stageSide.npcs = [this](const std::string& name, const npctest::json* data) -> Creature* {
            if (!data) return manager->getNPCByAlias(name);
            npctest::json record = *data;
            if (!record.contains("section")) record["section"] = "6";
            return manager->addNPC(name, record);
        };
        events = std::make_unique<EventManager>(world);
        events->startedEvent.clear();
    }
    void dropManagers() override {
        events.reset();
        storytest::endStory();
        SceneNPCTest::dropManagers();
    }
    // The last beat the scene logged, 0 before its first.
    static int beatNow() {
        const auto beats = storytest::beatsOf("Armadillo-Meeting");
        return beats.empty() ? 0 : beats.back();
    }
    // What a player sees him in: a pose is his state.
    static std::string shown(const Creature& c) { return c.getState(); }

    std::unique_ptr<EventManager> events;
};

TEST_F(ArmadilloMeetingTest, AchmedCowersUntilTheBlowAndFallsOnlyWhereTheSceneLaysHimDown) {
    ASSERT_TRUE(events->startEvent("Armadillo-Meeting"));
    // What he shows frame by frame, each change once, with the beat it came in.
    std::vector<std::pair<int, std::string>> seen;
    NPC* achmed = nullptr;
    for (int i = 0; i < 60 * 120 && events->running(); ++i) {
        play();
        if (!achmed) achmed = manager->getNPCByAlias("pale-guy");
        if (achmed && (seen.empty() || seen.back().second != shown(*achmed))) seen.emplace_back(beatNow(), shown(*achmed));
    }
    ASSERT_NE(achmed, nullptr) << "the scene casts Achmed, as the pale guy its lines call him";
    EXPECT_EQ(events->running(), nullptr) << "the scene has ended";
    // Afraid as the beast rolls in, shocked when cornered, afraid again, struck by the
    // blow, and fallen two seconds after it, to the scene's end (first seen in beat 7,
    // as the lines of beat 6 pass at once here).
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "afraid"}, {4, "shock"}, {5, "afraid"}, {5, "hit"}, {7, "die"}};
    EXPECT_EQ(seen, expected);
}

// The town's people freed while the scene waits on its second beat (a field
// replaced under it): the scene finds Achmed gone, skips his two steps into the
// corner with a line each, and plays on to its end without touching the freed
// figure. (The beast and its young are not on this fake field in either run.)
TEST_F(ArmadilloMeetingTest, AchmedFreedWhileTheSceneWaitsIsGoneToItAndTheSceneStillEnds) {
    auto playScene = [this](bool freeAtTheStranger) {
        SCOPED_TRACE(freeAtTheStranger ? "freed" : "kept");
        platform::log().clear();
        storytest::resetStory();
        events->startedEvent.clear();
        manager->removeAll();
        EXPECT_TRUE(events->startEvent("Armadillo-Meeting"));
        for (int i = 0; i < 60 * 30 && events->running() && beatNow() < 2; ++i) play();
        EXPECT_EQ(beatNow(), 2) << "the scene waits with Achmed cast";
        EXPECT_NE(manager->getNPCByAlias("pale-guy"), nullptr);
        if (freeAtTheStranger) manager->removeAll();
        for (int i = 0; i < 60 * 120 && events->running(); ++i) play();
        EXPECT_EQ(events->running(), nullptr) << "the scene has ended";
        EXPECT_EQ(beatNow(), 10) << "every beat played";
        size_t skipped = 0;
        for (const auto& l : platform::log().lines())
            if (l.message.find("Event Armadillo-Meeting: nobody to dragto to") != std::string::npos) ++skipped;
        return skipped;
    };
    const size_t kept = playScene(false);
    EXPECT_EQ(playScene(true), kept + 2);
}

} // namespace
