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
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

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

// Where a townsperson's shown mark stands against his drawn head: empty when its middle is
// over the head's middle (within a unit or two), its foot on the head, and in front of every
// top panel it meets; or, where the head is too near the screen's top for a mark over it,
// beside the head or pressed against the top edge over it. Else what is wrong.
std::optional<std::string> misplacedMark(const Json& npc, const Drawing& drawing) {
    const Json& bodyAt = npc["drawnAt"];
    const Json& headAt = npc["headDrawnAt"];
    const Json& markAt = npc["questMarkDrawnAt"];
    if (!bodyAt.is_object() || !headAt.is_object() || !markAt.is_object()) return "no drawn box: " + npc.dump();
    const Box body = boxOf(bodyAt), head = boxOf(headAt), mark = boxOf(markAt);
    const std::string where = "the mark " + str(mark) + " of the head " + str(head) + " on the body " + str(body);
    constexpr double kCentred = 1.5;
    const double h = mark.yMax - mark.yMin, off = (mark.xMin + mark.xMax) / 2 - (head.xMin + head.xMax) / 2;
    const bool centred = std::abs(off) <= kCentred;
    // Its foot a quarter of its height down on the top of the head.
    const bool onHead = std::abs(mark.yMax - (head.yMin + h / 4)) <= kCentred;
    // No room over the head below the screen's top: pressed against the top edge, still above
    // the body's middle, or beside the head, level with its top and clear of the body.
    const bool nearTop = head.yMin + h / 4 - h < 0;
    const bool atScreenTop = nearTop && mark.yMin <= 0.5 && mark.yMax <= (body.yMin + body.yMax) / 2 + 0.5;
    const double gap = mark.xMin >= body.xMax ? mark.xMin - body.xMax : body.xMin - mark.xMax;
    const bool beside = nearTop && gap >= 0 && gap <= 4 && std::abs(mark.yMin - std::max(0.0, head.yMin)) < 1;
    char by[64];
    std::snprintf(by, sizeof by, "%+.1f", off);
    if (!beside && !centred) return where + " stands " + by + " units to the side of the head's middle";
    if (!beside && !onHead && !atScreenTop) return where + " does not stand on the head";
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

// Every section of every town that has people, and a spot in it: beside its first person.
struct TownSection {
    std::string map, section;
    double x, y;
};

std::vector<TownSection> townSections() {
    std::vector<TownSection> out;
    for (const auto& dir : e2e::fs::directory_iterator(e2e::fs::path(MIRAGE_SOURCE_DIR) / "data/Image/City")) {
        const std::string map = dir.path().filename().string();
        const auto file = dir.path() / (map + ".json");
        if (map == "Test-Town" || !e2e::fs::exists(file)) continue;
        const Json m = Json::parse(e2e::slurp(file), nullptr, false);
        if (!m.is_object() || !m.contains("npc")) continue;
        std::map<std::string, const Json*> first;
        for (const auto& n : m["npc"])
            if (n.contains("section") && n["section"].is_string()) first.emplace(n["section"].get<std::string>(), &n);
        for (const auto& [section, n] : first) out.push_back({map, section, (*n)["x"].get<double>() + 40, (*n)["y"].get<double>() + 20});
    }
    std::sort(out.begin(), out.end(), [](const TownSection& a, const TownSection& b) { return std::tie(a.map, a.section) < std::tie(b.map, b.section); });
    return out;
}

// Each story slot continued, then every section of every town visited in turn with every
// person there marked: each shown mark, on the screen or off it, is centred over its owner's
// head. All the marks that are not are listed at once.
TEST_F(QuestMarks, InEveryTownAtEveryStorySlotEachMarkIsCentredOverItsOwnersHead) {
    const auto towns = townSections();
    ASSERT_GT(towns.size(), 30u);
    constexpr long kFirst = 420, kEach = 150;
    std::vector<std::string> wrong;
    int checked = 0, visited = 0;
    for (const auto& chain : e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt")) {
        if (!chain.kept) continue;
        e2e::fs::remove_all(docs());
        e2e::fs::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        for (const auto& name : e2e::storySlotDocuments(chain)) e2e::fs::copy_file(e2e::storySlotFolder(chain.name, "1") / name, docs() / name);
        std::string timeline = e2e::continueTimeline(chain.slot);
        std::vector<long> frames;
        for (size_t i = 0; i < towns.size(); ++i) {
            const auto& t = towns[i];
            const long at = kFirst + kEach * static_cast<long>(i);
            timeline += std::to_string(at) + " event changeMap " +
                        Json{{"target", t.map}, {"type", "City"}, {"section", t.section}, {"x", t.x}, {"y", t.y}}.dump() + "\n";
            timeline += std::to_string(at + 110) + " event callNPCFunction " +
                        Json{{"func", "updateQuestMark"}, {"params", {i % 2 ? "quest-progress" : "quest-available"}}}.dump() + "\n";
            frames.push_back(at + kEach - 1);
        }
        const auto dumps = playDumping<long>(timeline, frames,
                                             {"--headless", "--frames", std::to_string(frames.back() + 1), "--set", "isSplashScreen=false",
                                              "--set", "gameMode=menu", "--set", "lang=1"},
                                             "log,display,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.npcs");
        for (size_t i = 0; i < towns.size(); ++i) {
            const auto& t = towns[i];
            const Json& d = dumps.at(frames[i]);
            const std::string place = chain.name + ", " + t.map + " section " + t.section;
            if (!e2e::gameLoaded(d, t.map) || d["scene"]["field"]["section"] != t.section) {
                wrong.push_back(place + ": not reached (on " + d["scene"]["field"].value("current", std::string("?")) + ")");
                continue;
            }
            ++visited;
            const Drawing drawing = drawingOf(d);
            for (const auto& n : d["scene"]["field"]["npcs"]) {
                if (!n["questMarkVisible"].get<bool>()) continue;
                ++checked;
                if (const auto bad = misplacedMark(n, drawing)) wrong.push_back(place + ", " + n["alias"].get<std::string>() + ": " + *bad);
            }
        }
    }
    std::string all;
    for (const auto& w : wrong) all += w + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << checked << " marks in " << visited << " town sections:\n" << all;
    EXPECT_GT(checked, 1000);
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

// The exotic peddler of Tariq's market just under the task panel, as a player meets him
// walking up the market, with room beside his head: his mark stands centred over his head,
// in front of the panel, not off to one side of him.
TEST_F(QuestMarks, ThePeddlersMarkIsCentredOverHisHeadUnderTheTaskPanel) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    const auto golem = std::find_if(chains.begin(), chains.end(), [](const e2e::PlaythroughChain& c) { return c.name == "Golem"; });
    ASSERT_NE(golem, chains.end());
    writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
    for (const auto& name : e2e::storySlotDocuments(*golem)) e2e::fs::copy_file(e2e::storySlotFolder("Golem", "1") / name, docs() / name);
    const std::string timeline =
        e2e::continueTimeline(golem->slot) + "420 event changeMap " +
        Json{{"target", "tariq-market"}, {"type", "City"}, {"section", "1"}, {"x", 939}, {"y", 330}}.dump() + "\n530 event callNPCFunction " +
        Json{{"npc", "tariq-rare"}, {"func", "updateQuestMark"}, {"params", {"quest-available"}}}.dump() + "\n560 event testPlacePlayer " +
        Json{{"x", 939}, {"y", 330}}.dump() + "\n";
    const auto dumps = playDumping<long>(timeline, {680}, {"--headless", "--frames", "681", "--set", "isSplashScreen=false", "--set", "gameMode=menu", "--set", "lang=1"},
                                         "log,display,scene.isGameLoaded,scene.field.current,scene.field.npcs,scene.HUD.RecentTask");
    const Json& d = dumps.at(680);
    ASSERT_TRUE(e2e::gameLoaded(d, "tariq-market"));
    ASSERT_EQ(d["scene"]["HUD"]["RecentTask"]["visible"], true) << "the task panel is up";
    const Json* peddler = nullptr;
    for (const auto& n : d["scene"]["field"]["npcs"])
        if (n["alias"] == "tariq-rare") peddler = &n;
    ASSERT_TRUE(peddler) << "the exotic peddler is not in the market";
    ASSERT_TRUE((*peddler)["questMarkVisible"].get<bool>());
    const Drawing drawing = drawingOf(d);
    ASSERT_TRUE(drawing.panels.count("main-quest-panel"));
    const Box head = boxOf((*peddler)["headDrawnAt"]), mark = boxOf((*peddler)["questMarkDrawnAt"]);
    const double h = mark.yMax - mark.yMin, w = mark.xMax - mark.xMin, middle = (head.xMin + head.xMax) / 2;
    const Box over{middle - w / 2, head.yMin + h / 4 - h, middle + w / 2, head.yMin + h / 4};
    ASSERT_TRUE(overlap(over, drawing.panels.at("main-quest-panel").box)) << "a mark over his head " << str(head) << " meets the task panel";
    ASSERT_GT(over.yMin, 0) << "his head " << str(head) << " leaves room over it";
    EXPECT_NEAR((mark.xMin + mark.xMax) / 2, (head.xMin + head.xMax) / 2, 1.5) << "the mark " << str(mark) << " over the head " << str(head);
    const auto wrong = misplacedMark(*peddler, drawing);
    EXPECT_FALSE(wrong) << *wrong;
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
