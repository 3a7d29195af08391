// The task panel names the step the story waits for, from the tutorial's reward lesson
// through the first morning: the bed the hero must sleep in (marked), then Jameel, then
// Dunia. Played as the playthrough plays it, in Japanese, from New Game.
#include "SlotPlay.h"

namespace {

using Json = nlohmann::json;

class StepOnThePanel : public e2e::SlotPlay {};

TEST_F(StepOnThePanel, FromTheRewardLessonThroughTheMorningThePanelNamesTheStepTheStoryWaitsFor) {
    const std::string lang = "2";
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const auto& first = chain("Tutorial-To-Tariq");
    writeFile(file("chain.txt"), first.timeline(lang));
    const auto r = run({"--headless", "--frames", std::to_string(first.end + 1), "--set", "isSplashScreen=false", "--set", "gameMode=menu",
                        "--set", "lang=" + lang, "--input", file("chain.txt").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<long> frames{400, 2136, 4457, 6200};
    const auto d = dumpsOf("Jameel-And-Dunia", frames, lang,
                           "log,display,scene.isGameLoaded,scene.field.current,scene.HUD.RecentTask,scene.QuestManager");
    const Json& atHome = d.at(400);
    ASSERT_TRUE(e2e::gameLoaded(atHome, "tariq-residential"));
    const auto panel = [&](long f) { return d.at(f)["scene"]["HUD"]["RecentTask"]; };
    // Before the night: the bed, on the panel and on the minimap.
    EXPECT_EQ(panel(400)["visible"], true);
    EXPECT_EQ(panel(400)["description"], "家の自分のベッドで眠る");
    const Json* mark = e2e::findNode(atHome["display"], [](const Json& n) {
        return n.value("name", "") == "mini-map/quest-progress" && n.value("visible", false);
    });
    EXPECT_TRUE(mark) << "the minimap marks no story spot: the bed is unmarked";
    // From the morning on, the quest's own step, the one its page says.
    for (long f : {2136L, 4457L, 6200L}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const auto& quest = d.at(f)["scene"]["QuestManager"]["active"]["nightjar"];
        EXPECT_EQ(panel(f)["description"], quest["progress"]);
    }
    EXPECT_EQ(panel(2136)["description"], "ジャミールに会う");
    EXPECT_EQ(panel(4457)["description"], "ドゥニアと話す");
}

} // namespace
