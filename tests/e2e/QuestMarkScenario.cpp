// The quest marks of every story slot: each stands over its owner's head, where the
// player walks to, not over the ground the owner's map position names in another
// layer's coordinates.
#include "MirageRun.h"
#include "StorySlots.h"

namespace {

using Json = nlohmann::json;

class QuestMarks : public e2e::Scenario {};

TEST_F(QuestMarks, OnEveryStorySlotEachShownMarkStandsOverItsOwnersHead) {
    int checked = 0;
    for (const auto& chain : e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt")) {
        if (!chain.kept) continue;
        SCOPED_TRACE("the story slot " + chain.name);
        e2e::fs::remove_all(docs());
        e2e::fs::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        for (const auto& name : e2e::storySlotDocuments(chain))
            e2e::fs::copy_file(e2e::storySlotFolder(chain.name, "1") / name, docs() / name);
        // Two looks a second apart: the camera has settled and follows the hero between them.
        const auto dumps = playDumping<long>(e2e::continueTimeline(chain.slot), {400, 460},
                                             {"--headless", "--frames", "461", "--set", "isSplashScreen=false", "--set",
                                              "gameMode=menu", "--set", "lang=1"},
                                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.npcs");
        for (const auto& [frame, d] : dumps) {
            ASSERT_TRUE(e2e::gameLoaded(d)) << chain.name;
            for (const auto& n : d["scene"]["field"]["npcs"]) {
                if (!n["questMarkVisible"].get<bool>()) continue;
                SCOPED_TRACE(n["alias"].get<std::string>() + " at frame " + std::to_string(frame));
                const Json& body = n["drawnAt"];
                const Json& mark = n["questMarkDrawnAt"];
                ASSERT_TRUE(body.is_object() && mark.is_object()) << n.dump();
                const double markX = (mark["xMin"].get<double>() + mark["xMax"].get<double>()) / 2;
                EXPECT_GE(markX, body["xMin"].get<double>()) << "the mark " << mark << " is not over " << body;
                EXPECT_LE(markX, body["xMax"].get<double>()) << "the mark " << mark << " is not over " << body;
                // Above the head, its foot on it or a little over it.
                const double headY = body["yMin"];
                EXPECT_LE(mark["yMax"].get<double>(), headY + 12) << "the mark " << mark << " is not above " << body;
                EXPECT_GE(mark["yMax"].get<double>(), headY - 40) << "the mark " << mark << " floats far above " << body;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no story slot showed a quest mark";
}

} // namespace
