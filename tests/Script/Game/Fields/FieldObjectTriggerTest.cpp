// One-time interactive objects: a trigger key is recorded once, only in the
// current section, and survives a save and a load of the slot.
#include "../FieldFixture.h"
#include "Script/Game/FieldObjects/Picture.h"

namespace fieldtest {
namespace {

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
    m.triggeredObjects.clear();
    m.load(slot);
    EXPECT_TRUE(m.isInteractiveObjectTriggered("Tutorial", "2", "lever"));

    // A slot without the key, or with a malformed one, loads an empty set.
    for (auto bad : {nlohmann::ordered_json::object(), nlohmann::ordered_json{{"FieldObjectManager", 5}},
                     nlohmann::ordered_json{{"FieldObjectManager", {{"triggeredObjects", {{"k", "yes"}}}}}}}) {
        m.load(bad);
        EXPECT_TRUE(m.triggeredObjects.empty()) << bad.dump();
    }
}

TEST_F(FieldTest, AColourWithoutAlphaKeepsTheStoredAlpha) {
    ASSERT_TRUE(enter("Tutorial"));
    auto& m = *field->FieldObjectManager;
    m.setColorOverlay(0.5, 0.5, 0.5, 0.8);
    m.setColorOverlay(0.2, 0.3, 0.4);
    EXPECT_DOUBLE_EQ(m.overlay[3], 0.8);
    for (auto& o : m.objects) {
        auto* img = dynamic_cast<Script::Game::FieldObjects::PictureImage*>(o->group.get());
        if (img && !img->noOverlay) {
            EXPECT_DOUBLE_EQ(img->fill.a, 0.8) << o->name;
        }
    }
    EXPECT_FALSE(m.getFieldObject("kota").empty());
    EXPECT_TRUE(m.getFieldObject("no-such-object").empty());
}

} // namespace
} // namespace fieldtest
