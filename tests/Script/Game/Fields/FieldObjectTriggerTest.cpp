// One-time interactive objects: a trigger key is recorded once, only in the
// current section, and survives a save and a load of the slot.
#include "../FieldFixture.h"
#include "Script/Game/FieldObjects/InteractiveObjects/FallingPillar.h"
#include "Script/Game/FieldObjects/Picture.h"

namespace fieldtest {
namespace {

// Records one-time triggers as keys joined from map name, section and trigger id, here
// Tutorial-2-lever. A call for a section other than the current one returns false and stores
// nothing, which the later query for section 1 confirms. The first call for a new key returns true
// and a repeat returns false, so the return value tells a caller whether the trigger is fresh.
TEST_F(FieldTest, AnObjectTriggersOncePerKeyAndTheSetSurvivesTheSlot) {
    auto& m = *field->FieldObjectManager;
    Script::scene.section = "2";
    EXPECT_FALSE(m.TriggerInteractiveObject("Tutorial", "1", "lever")); // not the current section
    EXPECT_TRUE(m.TriggerInteractiveObject("Tutorial", "2", "lever"));
    EXPECT_FALSE(m.TriggerInteractiveObject("Tutorial", "2", "lever"));
    EXPECT_TRUE(m.isInteractiveObjectTriggered("Tutorial", "2", "lever"));
    EXPECT_FALSE(m.isInteractiveObjectTriggered("Tutorial", "1", "lever"));

    nlohmann::ordered_json slot = nlohmann::ordered_json::object();
    m.save(slot);
    EXPECT_EQ(slot["FieldObjectManager"]["triggeredObjects"]["Tutorial-2-lever"], true);
    // Emptying the set first makes the next query depend on what load reads from the slot, not on
    // what was still in memory.
    m.triggeredObjects.clear();
    m.load(slot);
    EXPECT_TRUE(m.isInteractiveObjectTriggered("Tutorial", "2", "lever"));

    // A slot without the key, or with a malformed one, loads an empty set.
    for (auto bad : {nlohmann::ordered_json::object(), nlohmann::ordered_json{{"FieldObjectManager", 5}},
                     nlohmann::ordered_json{{"FieldObjectManager", {{"triggeredObjects", {{"k", "yes"}}}}}}}) {
        // On the first pass the set still holds Tutorial-2-lever, so finding it empty shows that
        // load replaces the old set instead of merging into it.
        m.load(bad);
        EXPECT_TRUE(m.triggeredObjects.empty()) << bad.dump();
    }
}

// Two maps, each with a pillar of section 1 and id 1.
class PillarMaps : public FieldTest {
protected:
    // Both maps get the same pillar, with equal section and trigger id, so only the map name can
    // tell their keys apart: PillarA-1-1 against PillarB-1-1.
    void SetUp() override {
        FieldTest::SetUp();
        for (const char* name : {"PillarA", "PillarB"}) {
            nlohmann::ordered_json pillar = {
                {"type", "interactiveObject"}, {"name", "falling-pillar"}, {"x", 300}, {"y", 200}, {"section", "1"},
                {"config",
                 {{"triggerID", "1"}, {"trigger", {{"x", 280}, {"y", 240}, {"width", 40}, {"height", 40}}},
                  {"before", {{"type", "random-object"}, {"name", "pillar-up"}, {"x", 300}, {"y", 150}}},
                  {"after", {{"type", "random-object"}, {"name", "pillar-down"}, {"x", 300}, {"y", 260}}}}}};
            platform::data().put(std::string("Image.Battle.") + name + "." + name,
                                 {{"width", 600}, {"height", 400}, {"startPortal", "1"}, {"startPositionX", 50},
                                  {"startPositionY", 50}, {"section", {{"1", {{"x", 0}, {"y", 0}, {"width", 600}, {"height", 400}}}}},
                                  {"object", {pillar}}});
        }
        Script::Game::Fields::MapTables::instance().clear();
    }
    void TearDown() override {
        platform::data().clearCache();
        Script::Game::Fields::MapTables::instance().clear();
        FieldTest::TearDown();
    }
    // The pillar built for the map now shown.
    Script::Game::FieldObjects::FallingPillar* pillar() {
        // Returns a non-owning pointer, or null when the map has no pillar, so tests assert it
        // before use. It must be fetched again after each map change, because the manager's
        // objects belong to the map shown.
        Script::Game::FieldObjects::FallingPillar* found = nullptr;
        for (auto& o : field->FieldObjectManager->objects)
            if (auto* p = dynamic_cast<Script::Game::FieldObjects::FallingPillar*>(o.get())) found = p;
        return found;
    }
};

TEST_F(PillarMaps, AFallenPillarIsKeptUnderItsOwnMap) {
    ASSERT_TRUE(enter("PillarA"));
    ASSERT_TRUE(pillar());
    EXPECT_EQ(pillar()->mapName, "PillarA");
    // The trigger is accepted only for the current section, so this must match the pillar's
    // section 1 before the call.
    Script::scene.section = "1";
    ASSERT_TRUE(field->FieldObjectManager->TriggerInteractiveObject(pillar()->mapName, "1", "1"));
    EXPECT_EQ(field->FieldObjectManager->triggeredObjects, (std::set<std::string>{"PillarA-1-1"}));
    ASSERT_TRUE(enter("PillarB"));
    ASSERT_TRUE(pillar());
    // Guards the checks below: they mean something only if the pillar found belongs to the second
    // map.
    ASSERT_EQ(pillar()->mapName, "PillarB");
    EXPECT_TRUE(pillar()->before->group->isVisible) << "the other map's pillar stands";
    EXPECT_FALSE(pillar()->after->group->isVisible);
}

TEST_F(PillarMaps, AKeyOfAnOlderSaveWithoutMapNameIsTakenByTheFirstMapThatAsks) {
    // The key -1-1 is an empty map name followed by section 1 and trigger id 1.
    field->FieldObjectManager->load({{"FieldObjectManager", {{"triggeredObjects", {{"-1-1", true}}}}}});
    ASSERT_TRUE(enter("PillarA"));
    ASSERT_TRUE(pillar());
    EXPECT_TRUE(pillar()->after->group->isVisible) << "it fell in that save";
    // Entering the map rewrote the old key under its name. The bare key is gone, so PillarB finds
    // nothing to claim and its pillar stands.
    EXPECT_EQ(field->FieldObjectManager->triggeredObjects, (std::set<std::string>{"PillarA-1-1"}));
    ASSERT_TRUE(enter("PillarB"));
    ASSERT_EQ(pillar()->mapName, "PillarB");
    EXPECT_TRUE(pillar()->before->group->isVisible);
}

TEST_F(FieldTest, AColourWithoutAlphaKeepsTheStoredAlpha) {
    ASSERT_TRUE(enter("Tutorial"));
    auto& m = *field->FieldObjectManager;
    m.setColorOverlay(0.5, 0.5, 0.5, 0.8);
    // With three arguments the colour changes but the alpha of 0.8 from the call before stays,
    // both in the stored overlay and in the pictures' fill.
    m.setColorOverlay(0.2, 0.3, 0.4);
    EXPECT_DOUBLE_EQ(m.overlay[3], 0.8);
    for (auto& o : m.objects) {
        auto* img = dynamic_cast<Script::Game::FieldObjects::PictureImage*>(o->group.get());
        // The cast gives null for objects whose group is not a picture, and pictures marked
        // noOverlay are left out because the overlay is not expected on them.
        if (img && !img->noOverlay) {
            EXPECT_DOUBLE_EQ(img->fill.a, 0.8) << o->name;
        }
    }
    EXPECT_FALSE(m.getFieldObject("kota").empty());
    EXPECT_TRUE(m.getFieldObject("no-such-object").empty());
}

} // namespace
} // namespace fieldtest
