// The side quests in play: what a new game makes available, and a slot that
// names side quests the table does not have or tasks they do not have.
#include <gtest/gtest.h>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class SideQuests : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
};

// Three quests need nothing: the armadillo, the co-op and the boy's soup.
TEST_F(SideQuests, ANewGameMakesAvailableTheThreeQuestsThatNeedNothing) {
    auto r = run({"--headless", "--frames", "120", "--set", "isSplashScreen=false", "--set", "gameMode=new-game", "--set",
                  "skipDialogs=true", "--dump", dumpArg(119, "new.json", "log,scene.isGameLoaded,scene.field.current,scene.QuestManager")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto d = json("new.json");
    ASSERT_TRUE(e2e::gameLoaded(d));
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    std::vector<std::string> available;
    for (const auto& [id, q] : d["scene"]["QuestManager"]["available"].items()) available.push_back(id);
    EXPECT_EQ(available, (std::vector<std::string>{"armadillo", "coop-jameel", "side-quest-33"}));
    EXPECT_TRUE(d["scene"]["QuestManager"]["locked"].contains("side-quest-1"));
    EXPECT_TRUE(d["scene"]["QuestManager"]["locked"].contains("RandomQuest1"));
}

} // namespace
