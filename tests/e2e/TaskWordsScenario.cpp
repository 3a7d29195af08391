// The task's words stay uncovered: on the world map neither the day dial's note nor the
// autosave's bar lies over the task panel, and in town the "quest accepted" banner stands
// below it. Read from the probe's answer to what is painted over the title and the line.
#include "e2e/MirageRun.h"
#include "e2e/StorySlots.h"

namespace {

using Json = nlohmann::json;

class TaskWords : public e2e::Scenario {
protected:
    // The run from the quake cave's story slot, in English, with `more` after it has loaded.
    std::map<long, Json> fromQuakeCave(const std::string& more, const std::vector<long>& frames) {
        for (const char* name : {"saveSlot1", "appSave"})
            std::filesystem::copy_file(e2e::storySlotFolder("Quake-Cave", "1") / name, docs() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames.back() + 1), "--set",
                                      "isSplashScreen=false", "--set", "gameMode=menu", "--set", "lang=1"};
        return playDumping(e2e::continueTimeline(1) + more, frames, args,
                           "scene.isGameLoaded,scene.field.current,scene.HUD.RecentTask,scene.HUD.AlertMessage,log");
    }
    // Each watched frame where the panel stands still shows its words with nothing over them.
    static size_t expectUncovered(const std::map<long, Json>& d, long from) {
        size_t watched = 0;
        for (const auto& [f, dump] : d) {
            if (f < from) continue;
            const Json::json_pointer at("/scene/HUD/RecentTask");
            if (!dump.contains(at) || !dump[at].is_object()) continue;
            const Json& task = dump[at];
            if (task.value("sliding", true) || task.value("visible", false) != true || !task.value("isAnyActiveTask", false)) continue;
            ++watched;
            for (const char* words : {"title", "description"})
                EXPECT_EQ(task["coveredBy"][words], "") << "frame " << f << ": the task's " << words << " \"" << task[words]
                                                        << "\" is under " << task["coveredBy"][words];
        }
        return watched;
    }
};

TEST_F(TaskWords, TheWorldMapsNotesLeaveTheTaskPanelUncovered) {
    std::vector<long> frames{380};
    for (long f = 420; f <= 1320; f += 30) frames.push_back(f);
    auto d = fromQuakeCave("400 event changeMap {\"target\": \"Dulshara\", \"type\": \"Places\", \"lastScene\": \"tariq\"}\n", frames);
    ASSERT_TRUE(e2e::gameLoaded(d[380], "tariq"));
    ASSERT_TRUE(e2e::gameLoaded(d[frames.back()], "Dulshara"));
    ASSERT_EQ(d[frames.back()]["scene"]["HUD"]["RecentTask"]["worldMap"], true) << "the task panel shows on the map";
    bool saved = false; // the autosave's bar came while the map was shown
    const Json::json_pointer upper("/scene/HUD/AlertMessage/upper/bgAlpha");
    for (const auto& [f, dump] : d)
        saved = saved || (f >= 420 && dump.contains(upper) && dump[upper].get<double>() > 0.5);
    EXPECT_TRUE(saved);
    EXPECT_GT(expectUncovered(d, 420), 20u);
}

TEST_F(TaskWords, TheQuestAcceptedBannerStandsBelowTheTaskPanel) {
    std::vector<long> frames{380};
    for (long f = 460; f <= 900; f += 40) frames.push_back(f);
    auto d = fromQuakeCave("440 event displayAlertMessage {\"mode\": \"quest\", \"subMode\": \"accepted\", \"text\": \"The Black Market\", "
                           "\"hideDelay\": 8000}\n",
                           frames);
    ASSERT_TRUE(e2e::gameLoaded(d[380], "tariq"));
    EXPECT_EQ(d[900]["scene"]["HUD"]["AlertMessage"]["upper"]["bgAlpha"], 1.0) << "the banner still shows";
    EXPECT_GT(expectUncovered(d, 460), 8u);
}

} // namespace
