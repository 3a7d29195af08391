// The quest marks of every story slot: each stands over its owner's head, where the
// player walks to, not over the ground the owner's map position names in another
// layer's coordinates. A mark whose head stands under one of the HUD's top panels
// (the task panel, the minimap, the save button under it) comes down whole below
// it, never half hidden behind it.
#include "MirageRun.h"
#include "StorySlots.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

using Json = nlohmann::json;

struct Box {
    double xMin, yMin, xMax, yMax;
};

Box boxOf(const Json& b) { return {b.at("xMin"), b.at("yMin"), b.at("xMax"), b.at("yMax")}; }

bool overlap(const Box& a, const Box& b) { return a.xMin < b.xMax && a.xMax > b.xMin && a.yMin < b.yMax && a.yMax > b.yMin; }

std::string str(const Box& b) {
    return "[" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + " .. " + std::to_string(b.xMax) + ", " + std::to_string(b.yMax) + "]";
}

// The HUD's panels along the top edge that are shown, by name: the task panel, the
// minimap and the save button under it.
std::map<std::string, Box> topPanels(const Json& dump) {
    std::map<std::string, Box> out;
    std::function<void(const Json&, bool, bool)> walk = [&](const Json& n, bool shown, bool inTask) {
        shown = shown && n.value("visible", true) && n.value("alpha", 1.0) > 0;
        const std::string name = n.value("name", "");
        const bool task = inTask || name == "RecentTask";
        if (shown && n.contains("bounds") &&
            ((task && name == "main-quest-panel") || name == "mini-map/panel-mini-map" || name == "saveButton"))
            out.emplace(name, boxOf(n["bounds"]));
        if (n.contains("children"))
            for (const auto& c : n["children"]) walk(c, shown, task);
    };
    walk(dump["display"], true, false);
    return out;
}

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
                                             "log,display,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.npcs");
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
                const auto panels = topPanels(d);
                for (const auto& [name, p] : panels) EXPECT_FALSE(overlap(boxOf(mark), p)) << "the mark " << mark << " under " << name << " " << str(p);
                // Above the head, its foot on it or a little over it; or, the head under a panel, just below that panel.
                const double headY = body["yMin"];
                bool below = false;
                for (const auto& [name, p] : panels) below = below || std::abs(mark["yMin"].get<double>() - (p.yMax + 2)) < 0.5;
                if (!below) {
                    EXPECT_LE(mark["yMax"].get<double>(), headY + 12) << "the mark " << mark << " is not above " << body;
                    EXPECT_GE(mark["yMax"].get<double>(), headY - 40) << "the mark " << mark << " floats far above " << body;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0) << "no story slot showed a quest mark";
}

TEST_F(QuestMarks, AMarkUnderATopPanelComesDownWholeBelowItAndOneInTheOpenStaysOnTheHead) {
    struct Spot {
        const char* where;
        double heroX, heroY; // the hero set down there puts the armourer's head where `where` says
        const char* panel;   // the panel his head stands under, none in the open
    };
    const Spot spots[] = {
        {"in the open", 1000, 1000, nullptr},
        {"under the task panel", 884, 970, "main-quest-panel"},
        {"under the minimap", 774, 970, "mini-map/panel-mini-map"},
    };
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const Json task{{"questName", "recruitment"}, {"questDisplayName", "Bagian dari Pemberontak"},
                    {"taskDescription", "Raih kepercayaan Rabab Baru, lalu lapor ke markas"}, {"taskName", "recruitment"}};
    const Json mark{{"npc", "side-quest-27-1"}, {"func", "updateQuestMark"}, {"params", {"quest-available"}}};
    std::string in = "30 event displayHUD {\"mode\":\"default\"}\n40 event callNPCFunction " + mark.dump() +
                     "\n45 event updateRecentTask " + task.dump() + "\n";
    std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "lang=0",
                                  "--set", "sceneCurrent=rebellion-HQ", "--set", "sceneType=City"};
    int frame = 60;
    std::vector<int> dumps;
    for (const auto& s : spots) {
        in += std::to_string(frame) + " event testPlacePlayer " + Json{{"x", s.heroX}, {"y", s.heroY}}.dump() + "\n";
        dumps.push_back(frame += 60); // the camera has come to rest on him
        args.insert(args.end(), {"--dump", dumpArg(frame, "d" + std::to_string(frame) + ".json", "log,scene,display")});
        frame += 10;
    }
    writeFile(file("in.txt"), in);
    args.insert(args.end(), {"--frames", std::to_string(frame), "--input", file("in.txt").string()});
    auto r = run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    for (size_t i = 0; i < std::size(spots); ++i) {
        const Spot& s = spots[i];
        SCOPED_TRACE(s.where);
        auto d = json("d" + std::to_string(dumps[i]) + ".json");
        ASSERT_TRUE(d["scene"]["isGameLoaded"].get<bool>());
        ASSERT_EQ(d["scene"]["current"], "rebellion-HQ");
        ASSERT_EQ(d["scene"]["HUD"]["RecentTask"]["visible"], true) << "the task panel is up";
        const Json* armourer = nullptr;
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == "side-quest-27-1") armourer = &n;
        ASSERT_TRUE(armourer);
        ASSERT_EQ((*armourer)["questMark"], "quest-available");
        ASSERT_TRUE((*armourer)["questMarkVisible"].get<bool>());
        const Box body = boxOf((*armourer)["drawnAt"]), drawn = boxOf((*armourer)["questMarkDrawnAt"]);
        // Over his own column either way.
        EXPECT_LT(drawn.xMin, body.xMax);
        EXPECT_GT(drawn.xMax, body.xMin);
        const auto panels = topPanels(d);
        ASSERT_EQ(panels.size(), 3u) << "the task panel, the minimap and the save button show";
        for (const auto& [name, p] : panels) EXPECT_FALSE(overlap(drawn, p)) << "the mark " << str(drawn) << " under " << name << " " << str(p);
        if (!s.panel) {
            // On the head: its foot at the top of his figure.
            EXPECT_NEAR(drawn.yMax, body.yMin + (drawn.yMax - drawn.yMin) / 4, drawn.yMax - drawn.yMin) << str(drawn) << " over " << str(body);
            continue;
        }
        ASSERT_TRUE(panels.count(s.panel)) << s.panel;
        const Box panel = panels.at(s.panel);
        EXPECT_TRUE(overlap(Box{body.xMin, body.yMin, body.xMax, body.yMin + 1}, panel)) << "his head " << str(body) << " is under " << s.panel;
        EXPECT_GE(drawn.yMin, panel.yMax) << "the mark " << str(drawn) << " below " << str(panel);
    }
}

} // namespace
