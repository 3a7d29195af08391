// What a story scene hands back with the field: in the lever dungeon the siege's scene builds
// the map anew, which fills the hero's bars; when it ends, the bars stay as the scene left
// them, not dropped back to what they were when it began. Played as the playthrough plays it,
// in English, from the cardinal's slot.
#include "SlotPlay.h"

namespace {

using Json = nlohmann::json;

class SceneHandBack : public e2e::SlotPlay {};

TEST_F(SceneHandBack, TheBarsTheScenesMapFilledStayFullWhenItHandsTheFieldBack) {
    const std::string lang = "1";
    playFrom("Capture-And-Cardinal", {"Hadjara-Again"}, lang);
    if (HasFatalFailure()) return;
    std::vector<long> frames;
    for (long f = 34300; f <= 35400; f += 10) frames.push_back(f);
    const auto dumps = dumpsOf("Siege", frames, lang,
                               "scene.isGameLoaded,scene.type,scene.field.map.name,scene.field.player,scene.EventManager.running,log");
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    const std::string scene = "Shammas-Invasion-8-Recurrent";
    const Json* lastInScene = nullptr;
    const Json* handedBack = nullptr;
    for (const auto& [frame, d] : dumps) {
        const Json& running = d["scene"]["EventManager"]["running"];
        const bool in = running.is_object() && running.value("name", "") == scene;
        if (in && d["scene"]["type"] == "Battle") lastInScene = &d;
        if (!in && lastInScene && !handedBack) handedBack = &d;
    }
    ASSERT_TRUE(lastInScene) << scene << " never stood on a battle map in these frames";
    ASSERT_TRUE(handedBack) << scene << " never handed the field back in these frames";
    const Json &before = (*lastInScene)["scene"]["field"]["player"], &after = (*handedBack)["scene"]["field"]["player"];
    ASSERT_EQ((*handedBack)["scene"]["field"]["map"]["name"], "DungeonLever");
    EXPECT_EQ(before["hp"], before["fullHp"]) << "the map the scene built fills the bars";
    EXPECT_EQ(after["hp"], before["hp"]) << "the hero's HP dropped as the scene handed the field back, with no blow struck";
    EXPECT_EQ(after["sp"], before["sp"]);
}

} // namespace
