// The quest marks of every story slot, of either kind, in each language, read from the
// boxes the renderer drew: each stands over its owner's head as drawn (or beside it
// where a top panel covers the head), never lower down at his feet. A mark that still
// meets one of the HUD's top panels (the hero's panel, the task panel, the minimap,
// the save button under it) is drawn in front of it, never half hidden behind it.
#include "MirageRun.h"
#include "Picture.h"
#include "SlotPlay.h"
#include "StorySlots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace {

using Json = nlohmann::json;

constexpr double kScreenW = 568, kScreenH = 320; // the content area of the default screen

struct Box {
    double xMin, yMin, xMax, yMax;
};

Box boxOf(const Json& b) { return {b.at("xMin"), b.at("yMin"), b.at("xMax"), b.at("yMax")}; }

bool overlap(const Box& a, const Box& b) { return a.xMin < b.xMax && a.xMax > b.xMin && a.yMin < b.yMax && a.yMax > b.yMin; }
bool sameBox(const Box& a, const Box& b) {
    return std::abs(a.xMin - b.xMin) < 0.01 && std::abs(a.yMin - b.yMin) < 0.01 && std::abs(a.xMax - b.xMax) < 0.01 &&
           std::abs(a.yMax - b.yMax) < 0.01;
}

std::string str(const Box& b) {
    return "[" + std::to_string(b.xMin) + ", " + std::to_string(b.yMin) + " .. " + std::to_string(b.xMax) + ", " + std::to_string(b.yMax) + "]";
}

// A panel of the HUD along the top edge as drawn: its box and its place in the drawing order.
struct Panel {
    Box box;
    long order;
};

// What the display tree draws, in order: the HUD's top panels that show, by name, and the
// last-drawn node of each box (a mark's box finds the mark).
struct Drawing {
    std::map<std::string, Panel> panels;
    std::vector<std::pair<Box, long>> shown;

    long orderOf(const Box& b) const {
        long at = -1;
        for (const auto& [box, order] : shown)
            if (sameBox(box, b)) at = order;
        return at;
    }
};

Drawing drawingOf(const Json& dump) {
    Drawing out;
    long order = 0;
    std::function<void(const Json&, bool, bool)> walk = [&](const Json& n, bool shown, bool inTask) {
        shown = shown && n.value("visible", true) && n.value("alpha", 1.0) > 0;
        const std::string name = n.value("name", "");
        const bool task = inTask || name == "RecentTask";
        ++order;
        if (shown && n.contains("bounds")) {
            const Box b = boxOf(n["bounds"]);
            out.shown.emplace_back(b, order);
            if ((task && name == "main-quest-panel") || name == "mini-map/panel-mini-map" || name == "saveButton" || name == "PlayerHUD")
                out.panels.emplace(name, Panel{b, order});
        }
        if (n.contains("children"))
            for (const auto& c : n["children"]) walk(c, shown, task);
    };
    walk(dump["display"], true, false);
    return out;
}

// Where a townsperson's shown mark stands against his drawn body: empty when it is over
// his head or beside it and in front of every top panel it meets, else what is wrong.
std::optional<std::string> misplacedMark(const Json& npc, const Drawing& drawing) {
    const Json& bodyAt = npc["drawnAt"];
    const Json& markAt = npc["questMarkDrawnAt"];
    if (!bodyAt.is_object() || !markAt.is_object()) return "no drawn box: " + npc.dump();
    const Box body = boxOf(bodyAt), mark = boxOf(markAt);
    const std::string where = "the mark " + str(mark) + " of the body " + str(body);
    const double h = mark.yMax - mark.yMin, middleX = (mark.xMin + mark.xMax) / 2;
    const double bodyMiddleY = (body.yMin + body.yMax) / 2;
    // Over the head: its column, its foot on the head or a little over it (at the screen's top
    // edge, still above the body's middle).
    const bool overColumn = middleX >= body.xMin && middleX <= body.xMax;
    const bool onHead = mark.yMax <= body.yMin + std::max(12.0, h / 2) && mark.yMax >= body.yMin - 40;
    const bool atScreenTop = mark.yMin <= 0.5 && mark.yMax <= bodyMiddleY;
    // Beside the head: next to the body, level with the top of it.
    const double gap = mark.xMin >= body.xMax ? mark.xMin - body.xMax : body.xMin - mark.xMax;
    const bool beside = gap >= 0 && gap <= 4 && std::abs(mark.yMin - std::max(0.0, body.yMin)) < 1;
    if (!(overColumn && (onHead || atScreenTop)) && !beside) return where + " stands neither over nor beside the head";
    const long markOrder = drawing.orderOf(mark);
    for (const auto& [name, p] : drawing.panels)
        if (overlap(mark, p.box) && markOrder < p.order)
            return where + " is drawn under " + name + " " + str(p.box);
    return std::nullopt;
}

bool inView(const Json& box) {
    if (!box.is_object()) return false;
    const Box b = boxOf(box);
    return b.xMax > 0 && b.xMin < kScreenW && b.yMax > 0 && b.yMin < kScreenH;
}

class QuestMarks : public e2e::Scenario {};

TEST_F(QuestMarks, OnEveryStorySlotEveryKindOfMarkStandsOverItsOwnersDrawnHead) {
    // The marks the slot gives, then every townsperson of the map wearing each kind in turn.
    auto everyone = [](const char* kind) {
        return "event callNPCFunction " + Json{{"func", "updateQuestMark"}, {"params", {kind}}}.dump() + "\n";
    };
    const std::vector<long> frames{400, 460, 500, 540};
    int checked = 0;
    std::map<std::string, int> kinds;
    for (const auto& chain : e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt")) {
        if (!chain.kept) continue;
        for (const std::string lang : {"0", "1", "2"}) {
            SCOPED_TRACE("the story slot " + chain.name + " in " + e2e::languageName(lang));
            e2e::fs::remove_all(docs());
            e2e::fs::create_directories(docs());
            writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
            for (const auto& name : e2e::storySlotDocuments(chain))
                e2e::fs::copy_file(e2e::storySlotFolder(chain.name, lang) / name, docs() / name);
            // The camera has settled by the first look and follows the hero between the looks.
            const std::string timeline = e2e::continueTimeline(chain.slot) + "470 " + everyone("quest-progress") + "510 " +
                                         everyone("quest-available");
            const auto dumps = playDumping<long>(timeline, frames,
                                                 {"--headless", "--frames", "541", "--set", "isSplashScreen=false", "--set",
                                                  "gameMode=menu", "--set", "lang=" + lang},
                                                 "log,display,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.npcs");
            for (const auto& [frame, d] : dumps) {
                ASSERT_TRUE(e2e::gameLoaded(d)) << chain.name;
                const Drawing drawing = drawingOf(d);
                for (const auto& n : d["scene"]["field"]["npcs"]) {
                    if (!n["questMarkVisible"].get<bool>() || !(inView(n["drawnAt"]) || inView(n["questMarkDrawnAt"]))) continue;
                    SCOPED_TRACE(n["alias"].get<std::string>() + " wearing " + n["questMark"].dump() + " at frame " + std::to_string(frame));
                    const auto wrong = misplacedMark(n, drawing);
                    EXPECT_FALSE(wrong) << *wrong;
                    ++checked;
                    ++kinds[n["questMark"].get<std::string>()];
                }
            }
        }
    }
    EXPECT_GT(checked, 0) << "no story slot showed a quest mark";
    EXPECT_GT(kinds["quest-available"], 0);
    EXPECT_GT(kinds["quest-progress"], 0);
}

TEST_F(QuestMarks, AHeadUnderATopPanelHasItsMarkBesideItOrInFrontAndOneInTheOpenOnIt) {
    struct Spot {
        const char* where;
        double heroX, heroY; // the hero set down there puts the armourer's head where `where` says
        const char* panel;   // the panel his head stands under, none in the open
    };
    const Spot spots[] = {
        {"in the open", 1000, 940, nullptr},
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
        const Drawing drawing = drawingOf(d);
        ASSERT_EQ(drawing.panels.size(), 4u) << "the hero's panel, the task panel, the minimap and the save button show";
        const auto wrong = misplacedMark(*armourer, drawing);
        EXPECT_FALSE(wrong) << *wrong;
        if (!s.panel) {
            // On the head: its foot a little down on the top of his figure.
            EXPECT_NEAR(drawn.yMax, body.yMin + (drawn.yMax - drawn.yMin) / 4, 1) << str(drawn) << " over " << str(body);
            continue;
        }
        ASSERT_TRUE(drawing.panels.count(s.panel)) << s.panel;
        const Box panel = drawing.panels.at(s.panel).box;
        EXPECT_TRUE(overlap(Box{body.xMin, body.yMin, body.xMax, body.yMin + 1}, panel)) << "his head " << str(body) << " is under " << s.panel;
        EXPECT_LT(drawn.yMax, body.yMin + (body.yMax - body.yMin) / 2) << "the mark " << str(drawn) << " stands level with his head";
    }
}

// The letter's steps in New Rabab, as the playthrough plays them: the rebel who hands the
// letter is marked; the wife and then the friend, steps of a quest under way, wear the mark
// of a quest under way (drawn unlike the "!" of a quest to take, which the armourer wears
// beside the friend) and lose it once their step is done.
class QuestMarkSteps : public e2e::SlotPlay {};

TEST_F(QuestMarkSteps, EachStepOfTheLetterWearsTheMarkOfItsStateAndLosesItWhenTheStepIsDone) {
    for (const std::string lang : {"0", "1", "2"}) {
        SCOPED_TRACE(e2e::languageName(lang));
        e2e::fs::remove_all(docs());
        e2e::fs::create_directories(docs());
        playFrom("Golem", {"New-Rabab-Opening"}, lang);
        if (HasFatalFailure()) return;
        const auto& letter = chain("Letter-To-The-Cave");
        const long river = letter.frameOf("river", 2757), read = letter.frameOf("read", 3246), friendAt = letter.frameOf("friend", 4696),
                   told = letter.frameOf("told", 5046);
        const auto dumps = dumpsOf("Letter-To-The-Cave", {400, river, read, friendAt, told}, lang,
                                   "log,scene.isGameLoaded,scene.field.current,scene.field.npcs",
                                   {"--screenshot", std::to_string(friendAt) + ":" + file("friend.png").string()});
        auto markOf = [&](long frame, const std::string& alias) -> std::optional<Json> {
            for (const auto& n : dumps.at(frame)["scene"]["field"]["npcs"])
                if (n["alias"] == alias) return n;
            return std::nullopt;
        };
        auto wears = [&](long frame, const std::string& alias) -> std::string {
            const auto n = markOf(frame, alias);
            return n && (*n)["questMarkVisible"].get<bool>() ? (*n)["questMark"].get<std::string>() : std::string("none");
        };
        ASSERT_TRUE(e2e::gameLoaded(dumps.at(400), "rebellion-HQ"));
        EXPECT_NE(wears(400, "Rebel-Husband"), "none") << "the rebel who hands the letter is not marked";
        ASSERT_TRUE(e2e::gameLoaded(dumps.at(river), "new-rabab-riverside"));
        EXPECT_EQ(wears(river, "Letter-Wife"), "quest-progress");
        EXPECT_EQ(wears(read, "Letter-Wife"), "none") << "the wife keeps her mark once she has read the letter";
        ASSERT_TRUE(e2e::gameLoaded(dumps.at(friendAt), "rebellion-HQ"));
        EXPECT_EQ(wears(friendAt, "Letter-Friend"), "quest-progress");
        EXPECT_EQ(wears(friendAt, "side-quest-27-1"), "quest-available") << "the armourer's quest to take";
        EXPECT_EQ(wears(told, "Letter-Friend"), "none") << "the friend keeps his mark once he has told where the husband went";
        // The two kinds as drawn: the middle of each mark on the screen, far apart in colour.
        const auto shot = e2e::readPicture(file("friend.png"));
        ASSERT_GT(shot.w, 0);
        auto middle = [&](const std::string& alias) {
            const Box b = boxOf((*markOf(friendAt, alias))["questMarkDrawnAt"]);
            const double scale = shot.w / kScreenW;
            const int x = static_cast<int>((b.xMin + b.xMax) / 2 * scale), y = static_cast<int>((b.yMin + (b.yMax - b.yMin) * 0.35) * scale);
            const auto* p = shot.at(std::clamp(x, 0, shot.w - 1), std::clamp(y, 0, shot.h - 1));
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        const auto step = middle("Letter-Friend"), offer = middle("side-quest-27-1");
        const int apart = std::abs(step[0] - offer[0]) + std::abs(step[1] - offer[1]) + std::abs(step[2] - offer[2]);
        EXPECT_GT(apart, 120) << "the step's mark and the offer's are drawn alike";
    }
}

} // namespace
