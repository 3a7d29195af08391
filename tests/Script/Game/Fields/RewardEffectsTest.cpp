// What the hero shows when he is rewarded, read from his probe: a soul drawn
// in glows where it lands, a potion glows over him at the row's place, a
// level gained plays its burst once for a second; and a townsperson who
// offers a quest wears the quest mark while the quest waits, and changes it
// when the quest is taken.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/AvatarManager.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Fields/OrbManager.h"
#include "Script/Scene.h"
#include "platform/DataModules.h"

namespace {

using nlohmann::json;

class RewardEffectsTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_TRUE(enter("Tutorial"));
        Script::scene.type = Script::Game::Fields::SceneKind::Battle;
    }
    void runMs(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000))); }
    // The hero's effects of a name as the probe gives them.
    std::vector<json> shown(const std::string& name) const {
        std::vector<json> out;
        const json probe = field->Player->probe(); // kept: the loop reads inside it
        for (const auto& e : probe["effects"])
            if (e["name"] == name && e["visible"] == true) out.push_back(e);
        return out;
    }
};

TEST_F(RewardEffectsTest, ASoulDrawnInGlowsWhereItLandsUntilItsDelayRunsOut) {
    auto& hero = *field->Player;
    hero.DjinnHandler->setAvailable("ziv");
    Script::scene.dispatchEvent("addOrb", {{"config", {{"x", hero.getX() + 30}, {"y", hero.getY()}}}});
    runMs(1100);
    ASSERT_TRUE(shown("get-soul").empty());
    const double soul = hero.playerStats->soul;
    field->OrbManager->startSuckOrbs({{"targetX", hero.getX()}, {"targetY", hero.getY()}});
    runMs(300);
    ASSERT_EQ(hero.playerStats->soul, soul + 1);
    // It lands in the soul avatar when one travels with him, else in him.
    auto* avatar = field->AvatarManager->onFieldAvatarOf(&hero);
    const json effects = avatar ? avatar->effectsProbe() : hero.probe()["effects"];
    ASSERT_EQ(effects.size(), 1u) << effects.dump();
    EXPECT_EQ(effects[0]["name"], "get-soul");
    EXPECT_EQ(effects[0]["sequence"], "get-soul");
    runMs(450);
    const json later = avatar ? avatar->effectsProbe() : hero.probe()["effects"];
    EXPECT_TRUE(later.empty()) << "hidden by its 416 ms delay: " << later.dump();
}

TEST_F(RewardEffectsTest, APotionGlowsOverTheHeroAtItsRowsPlace) {
    struct Case {
        const char* item;
        const char* effect;
    };
    for (const auto& c : {Case{"red-pot1", "heal-hp"}, Case{"blue-pot1", "heal-sp"}, Case{"elixir1", "purple-potion"}}) {
        SCOPED_TRACE(c.item);
        auto& hero = *field->Player;
        hero.stats->variableStats["hp"] = 1;
        hero.stats->variableStats["sp"] = 0;
        field->ItemManager->finishAllCoolDown();
        auto pot = Script::Game::Fields::SlotRecord::item(c.item, 1, 0);
        ASSERT_TRUE(field->ItemManager->useItem(*pot, true));
        auto glow = shown(c.effect);
        ASSERT_EQ(glow.size(), 1u) << hero.probe()["effects"].dump();
        EXPECT_EQ(glow[0]["sequence"], c.effect);
        for (const auto& [key, e] : hero.effects)
            if (e->name == c.effect) {
                EXPECT_DOUBLE_EQ(e->group->x, 0);
                EXPECT_DOUBLE_EQ(e->group->y, -35) << "the row's place above his feet";
            }
        runMs(700);
        EXPECT_TRUE(shown(c.effect).empty()) << "hidden by its 630 ms delay";
    }
}

TEST_F(RewardEffectsTest, ALevelGainedPlaysItsBurstOnceForASecond) {
    auto& stats = *field->Player->playerStats;
    ASSERT_TRUE(shown("level-up").empty());
    stats.gainEXP({stats.expAt(stats.level() + 2) - stats.exp + 1, 0}); // two levels from one gain
    ASSERT_EQ(shown("level-up").size(), 1u) << "one burst for the gain";
    runMs(950);
    EXPECT_EQ(shown("level-up").size(), 1u);
    runMs(100);
    EXPECT_TRUE(shown("level-up").empty()) << "hidden as its first pass ends";
}

// The quest mark as the quest manager asks for it, on a town where the
// armadillo quest's giver stands: he shows the quest under way while he helps
// with its task or when it comes back to him, and wears none
// once it is taken when it is handed in to another townsperson.
class QuestMarkTest : public fieldtest::FieldTest {
protected:
    Script::Game::Creatures::NPC* npc(const std::string& alias) const { return field->NPCManager->getNPCByAlias(alias); }
    static std::optional<std::string> markOf(Script::Game::Creatures::NPC* n) {
        if (!n) return std::string("no such NPC");
        return n->questMarkName;
    }
};

TEST_F(QuestMarkTest, TheGiverWearsTheMarkWhileTheQuestWaitsAndChangesItWhenTaken) {
    struct Case {
        const char* what;
        const char* finisher;
        bool helps; // the giver is the helper of its task, as the quest is written
        std::optional<std::string> giverAfter;
    };
    const Case cases[] = {{"he helps with its task", "Yaqin", true, "quest-progress"},
                          {"he takes it back himself", "Yaqin", false, "quest-progress"},
                          {"another takes it back", "Townswoman", false, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        field.reset();
        testsupport::resetWorld();
        auto town = *platform::data().get("Image.City.Test-Town.Test-Town");
        for (auto& n : town["npc"])
            if (n["alias"] == "Townsman") n["alias"] = "Yaqin";
        platform::data().put("Image.City.Test-Town.Test-Town", town);
        auto quests = *platform::data().get("Text.Quests");
        quests["armadillo"]["finishedTrigger"]["npc"] = c.finisher;
        if (!c.helps) quests["armadillo"]["tasks"][0].erase("helper");
        platform::data().put("Text.Quests", quests);
        Script::scene.view = platform::newGroup();
        field = Script::Game::Field::load(); // reads the quest table
        ASSERT_TRUE(enter("Test-Town", "City", "1"));
        Script::scene.type = Script::Game::Fields::SceneKind::City;
        frames(2);

        auto* giver = npc("Yaqin");
        ASSERT_TRUE(giver);
        EXPECT_EQ(markOf(giver), std::optional<std::string>("quest-available")) << "the quest waits for him";
        ASSERT_TRUE(giver->questMark && giver->questMark->group);
        EXPECT_TRUE(giver->questMark->group->isVisible);
        EXPECT_EQ(giver->questMark->sprite->sequence(), "quest-available");

        // What the offer's "yes" sends.
        auto taken = Script::scene.dispatchEvent("activeQuestTrigger", {{"npc", "Yaqin"}, {"boast", false}});
        ASSERT_EQ(taken.value("result", ""), "armadillo");
        frames(1);
        EXPECT_EQ(markOf(giver), c.giverAfter);
        if (!c.giverAfter) {
            EXPECT_FALSE(giver->questMark) << "the mark is taken off";
            EXPECT_EQ(markOf(npc(c.finisher)), std::optional<std::string>("quest-progress"));
        } else {
            EXPECT_EQ(giver->questMark->sprite->sequence(), *c.giverAfter);
        }
    }
}

} // namespace
