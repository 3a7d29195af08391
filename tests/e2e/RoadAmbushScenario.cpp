// The soldiers' ambush on the road back from the toad marsh, before the djinn's lesson, in
// Japanese as a new player met it: played from the slot the toad marsh's chain saved on the
// world map, the ambush is entered by the change of map a catching soldier asks for
// (RandomSoldierDungeon3, the map it came up empty on), the hero fights with the attack key,
// and the clear screen, tapped through, hands him back to the world map.
#include "SlotPlay.h"

#include <algorithm>

namespace {

using Json = nlohmann::json;

class RoadAmbush : public e2e::SlotPlay {};

TEST_F(RoadAmbush, TheAmbushAfterTheToadMarshHoldsSoldiersAndEndsOnTheWorldMap) {
    const std::string lang = "2";
    playFrom("Jameel-And-Dunia", {"Kareem-Errand", "Toad-Marsh"}, lang);
    if (HasFatalFailure()) return;

    // "Continue", slot 3's card, "yes": the world map after the marsh; then the ambush.
    std::string t = e2e::continueTimeline(3);
    t += "450 event changeMap {\"target\": \"RandomSoldierDungeon3\", \"type\": \"Battle\"}\n";
    constexpr long kFight = 700, kFightEnd = 3700, kEnd = 4600;
    for (long f = kFight; f < kFightEnd; f += 16) t += std::to_string(f) + " key-down J\n" + std::to_string(f + 4) + " key-up J\n";
    for (long f = kFightEnd; f < kEnd - 200; f += 30) t += std::to_string(f) + " tap 284 160\n";
    std::vector<long> frames{400, kFight};
    for (long f = kFight + 300; f <= kFightEnd; f += 300) frames.push_back(f);
    frames.push_back(kEnd - 1);
    const auto d = playDumping<long>(t, frames,
                                     {"--headless", "--frames", std::to_string(kEnd), "--set", "isSplashScreen=false", "--set",
                                      "gameMode=menu", "--set", "lang=" + lang},
                                     "log,scene.isGameLoaded,scene.field.current,scene.field.enemies,scene.field.player,"
                                     "scene.EventManager,scene.HUD.ClearDungeon");
    ASSERT_TRUE(e2e::gameLoaded(d.at(400), "Dulshara")) << "the slot of the toad marsh did not load on the world map";
    const auto& started = d.at(400)["scene"]["EventManager"]["startedEvent"];
    ASSERT_TRUE(std::find(started.begin(), started.end(), "Get-Tongue") != started.end()) << started.dump();
    ASSERT_TRUE(std::find(started.begin(), started.end(), "Tutorial-Djinn") == started.end())
        << "the djinn's lesson has already come: not the state the ambush came up empty in";

    ASSERT_TRUE(e2e::gameLoaded(d.at(kFight), "RandomSoldierDungeon3"));
    EXPECT_FALSE(d.at(kFight)["scene"]["field"]["enemies"].empty()) << "the ambush holds no soldier";
    bool cleared = false;
    for (long f = kFight + 300; f <= kFightEnd; f += 300) {
        const auto& field = d.at(f)["scene"]["field"];
        if (field.value("current", "") != "RandomSoldierDungeon3" || field["enemies"].empty()) cleared = true;
    }
    EXPECT_TRUE(cleared) << "the hero's blows never cleared the ambush: "
                         << d.at(kFightEnd)["scene"]["field"]["enemies"].dump().substr(0, 600);
    EXPECT_TRUE(e2e::gameLoaded(d.at(kEnd - 1), "Dulshara")) << "the clear screen did not hand him back to the world map";
}

} // namespace
