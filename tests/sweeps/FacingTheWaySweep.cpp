// Everyone a scene or the field moves faces the way he walks: while a person, foe, ally or
// the hero plays a walk or a run and goes sideways, his picture faces that way. The art is
// drawn facing left (a walk up or down faces neither side), so a figure going right is drawn
// mirrored and one going left is not; the mirror read is that of his group, his animated
// group and his sprite as drawn.
// Two sweeps, each listing every place that breaks the rule:
// - every story event, started by the game's event manager with the events before it by the
//   story's order seen, and played on the stage it sets (its lines skipped), every frame of
//   it: everyone who walks, where and which way;
// - every person's sheet, cast on a town by the field as a scene casts him, facing the way
//   he is sent, then sent each way by a walk the game turns him for, and by a drag under his
//   walk loop from the facing he was cast with (as the temple's climbers are sent).
// Left out: the djinn souls that float beside their heroes (no walk of their own); the hero
// moved by a player; scenes whose quest is not at their step in that record (mostly the side
// quests'), which do not start: each run counts them.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "StoryStates.h"
#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Fields/AllyManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "platform/Display.h"

namespace {

using Script::scene;
using Script::Game::Creature;
namespace fs = std::filesystem;

constexpr int kWindow = 6;        // frames between the two places a step is read from
constexpr double kSideways = 3;   // units sideways over the window that make a step
constexpr double kLongestStep = 20; // units a frame: a run at twice the fastest walk, and a little
constexpr int kMostFrames = 5400; // a scene that waits longer (a fight) is left there

// A walk or a run: a name part that begins so ("walk", "city-walk-down", "run-left", "running").
bool walking(const std::string& sequence) {
    std::istringstream parts(sequence);
    for (std::string p; std::getline(parts, p, '-');)
        if (p.rfind("walk", 0) == 0 || p.rfind("run", 0) == 0) return true;
    return false;
}
// A walk up or down is drawn from behind or before: it faces neither side. Every other is
// drawn facing left, whatever its name says ("walk-right" is a side walk the mirror turns).
bool drawnSideways(const std::string& sequence) {
    const auto dash = sequence.rfind('-');
    const std::string last = dash == std::string::npos ? sequence : sequence.substr(dash + 1);
    return last != "up" && last != "down";
}
// Drawn facing right: the art faces left, so mirrored an odd number of times.
bool drawnFacingRight(const Creature& c) {
    double s = (c.group ? c.group->xScale : 1) * (c.animated ? c.animated->xScale : 1);
    if (c.sprite) s *= c.sprite->xScale;
    return s < 0;
}

struct Step {
    double x, y;
    std::string sequence;
    bool right; // drawn facing right
};

// Who walks which way, and where he faced the other way.
struct Watch {
    std::set<std::string> checked;
    std::map<std::string, std::string> failed; // place -> what was seen first
    std::map<const Creature*, std::pair<int, std::vector<Step>>> seen; // by creature, with its id

    void look(const Creature& c, const std::string& who, const std::string& where) {
        auto& [id, steps] = seen[&c];
        if (id != c.id) steps.clear();
        id = c.id;
        const std::string seq = c.getState();
        steps.push_back({c.getX(), c.getY(), seq, drawnFacingRight(c)});
        if (steps.size() > kWindow + 1) steps.erase(steps.begin());
        if (steps.size() <= kWindow) return;
        const Step &from = steps.front(), &to = steps.back();
        if (!walking(from.sequence) || !walking(to.sequence) || !drawnSideways(to.sequence)) return;
        const double dx = to.x - from.x, dy = to.y - from.y;
        // A scene that puts him somewhere else in one frame does not walk him there, and one
        // who stops or turns back within the window has not gone one way over it.
        for (size_t i = 1; i < steps.size(); ++i) {
            const double sx = steps[i].x - steps[i - 1].x, sy = steps[i].y - steps[i - 1].y;
            if (std::hypot(sx, sy) > kLongestStep || sx * dx <= 0) return;
        }
        if (std::abs(dx) < kSideways || std::abs(dx) < 0.3 * std::abs(dy)) return;
        const bool goesRight = dx > 0;
        const std::string place = where + ": " + who + " going " + (goesRight ? "right" : "left");
        checked.insert(place);
        // Facing away all the window long: a turn drawn a frame before the step it turns for is none.
        const bool away = std::all_of(steps.begin(), steps.end(), [&](const Step& st) { return st.right != goesRight; });
        if (away && !failed.count(place)) {
            std::ostringstream o;
            o << "faces " << (to.right ? "right" : "left") << " in \"" << to.sequence << "\" from (" << std::lround(from.x)
              << ", " << std::lround(from.y) << ") to (" << std::lround(to.x) << ", " << std::lround(to.y) << "), at "
              << std::lround(c.velocity.x) << " units/s sideways" << (c.persistHeading ? ", his heading held" : "");
            failed[place] = o.str();
        }
    }
    // Everyone on the field now.
    void lookAtAll(const std::string& where) {
        auto& f = *scene.Field;
        if (f.NPCManager)
            for (auto& n : f.NPCManager->npcs) look(*n, "the person " + n->name + " (" + n->alias + ")", where);
        if (f.EnemyManager)
            for (auto* e : f.EnemyManager->enemies) look(*e, "the foe " + e->name, where);
        if (f.AllyManager)
            for (auto& a : f.AllyManager->allies) look(*a, "the ally " + a->name, where);
        if (f.Player) look(*f.Player, "the hero", where);
    }
    // The places that face away, but for those still known to: a known one that no longer
    // does is listed too, to be taken out of the list.
    std::string report(const std::set<std::string>& still = {}) const {
        std::ostringstream o;
        size_t news = 0;
        for (const auto& [place, what] : failed)
            if (!still.count(place)) {
                o << "  " << place << " " << what << "\n";
                ++news;
            }
        for (const auto& place : still)
            if (!failed.count(place)) o << "  " << place << ": no longer faces away; take it out of the list\n";
        const std::string text = o.str();
        return text.empty() ? "" : std::to_string(news) + " of " + std::to_string(checked.size()) + " places face away from their walk:\n" + text;
    }
};

// ---- every story event ---------------------------------------------------------------------

// The events in story order, in four runs of about equal length.
constexpr int kRuns = 4;
std::vector<std::string> eventsOfRun(int run) {
    const auto& all = Script::Game::Events::eventModules();
    std::vector<std::string> out;
    for (size_t i = 0; i < all.size(); ++i)
        if (int(i * kRuns / all.size()) == run) out.push_back(all[i]->name);
    return out;
}

// Where a scene still turns a walker before his walk is done, left as it is because a mend
// would move the story's timing: the guard who steps up beside his captain in the park is
// turned to him as he sets out, and the rider sent down the hall is dragged back while his
// walk down it goes on, when the lines between are skipped.
const std::set<std::string> kStill = {
    "After-Battle-Recurrent: the person swordman (Guard) going right",
    "Shammas-Invasion-10-Recurrent: the foe rider going left",
};

class EveryScene : public ingame::InProcessGame, public ::testing::WithParamInterface<int> {
protected:
    void configure() override { ::Text::NewGameState::set("skipDialogs", true); }
};

TEST_P(EveryScene, EveryoneItWalksFacesTheWayHeGoes) {
    ASSERT_TRUE(start("tariq", "City")) << "the game did not start on Tariq";
    Watch watch;
    std::vector<std::string> notStarted;
    int played = 0;
    for (const auto& event : eventsOfRun(GetParam())) {
        auto& events = *scene.Field->EventManager;
        for (const auto& e : sweeps::leadingTo(event)) events.startedEvent.insert(e);
        events.startedEvent.erase(event);
        if (!events.startEvent(event)) {
            notStarted.push_back(event);
            continue;
        }
        ++played;
        for (int f = 0; f < kMostFrames && scene.Field && scene.Field->EventManager->running(); ++f) {
            frame();
            if (scene.Field) watch.lookAtAll(event);
        }
        // A scene left waiting ends before the next begins.
        if (scene.Field && scene.Field->EventManager->running()) scene.Field->EventManager->quitEvent();
        runUntil([] { return scene.Field && scene.Field->ready && !scene.LoadingScreen->isShown(); }, 900);
    }
    std::cout << "[ sweep ] run " << GetParam() << ": " << played << " scenes played, " << notStarted.size()
              << " would not start (" << ::testing::PrintToString(notStarted) << "); " << watch.checked.size() << " places checked, " << watch.failed.size() << " failed\n";
    EXPECT_GT(played, 0) << "no scene of the run started";
    std::set<std::string> still;
    for (const auto& place : kStill)
        if (watch.checked.count(place)) still.insert(place);
    EXPECT_EQ(watch.report(still), "");
}

INSTANTIATE_TEST_SUITE_P(StoryOrder, EveryScene, ::testing::Range(0, kRuns));

// ---- every person's sheet ------------------------------------------------------------------

std::vector<std::string> npcKinds() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Image" / "NPC"))
        if (fs::exists(e.path() / "sprite.json")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class EverySheet : public ingame::InProcessGame {};

TEST_F(EverySheet, EveryPersonSentEitherWayBySceneMovesFacesTheWayHeGoes) {
    ASSERT_TRUE(start("tariq", "City")) << "the game did not start on Tariq";
    auto& npcs = *scene.Field->NPCManager;
    // The town as a scene's stage: its people step each frame as a scene's do.
    scene.type = Script::Game::Fields::SceneKind::Event;
    npcs.setOnEvent(true);
    const double x0 = scene.Field->Player->getX(), y0 = scene.Field->Player->getY();
    Watch watch;
    for (const auto& kind : npcKinds())
        for (const bool dragged : {false, true})
            for (const bool right : {true, false}) {
                // As a scene casts him: an alias, his heading pair, held in it, and his place.
                const nlohmann::json cast{{"alias", "Walker"}, {"heading", {right ? "right" : "left", "front"}},
                                          {"flip", "freeze"}, {"x", x0}, {"y", y0 + 40}};
                auto* n = npcs.addNPC(kind, cast);
                ASSERT_NE(n, nullptr) << kind;
                const double toX = x0 + (right ? 200 : -200);
                if (dragged) {
                    n->setState("walk");
                    n->dragOnEvent(toX, y0 + 40, nullptr, 80);
                } else {
                    n->walkOnEvent(toX, y0 + 40, nullptr);
                }
                const std::string where = kind + (dragged ? " dragged under his walk" : " walking");
                for (int f = 0; f < 40; ++f) {
                    frame();
                    watch.look(*n, "the person " + kind, where);
                }
                n->stopMove();
                npcs.removeNPC(n->group.get());
                watch.seen.clear();
            }
    std::cout << "[ sweep ] " << watch.checked.size() << " places checked, " << watch.failed.size() << " failed\n";
    EXPECT_GT(watch.checked.size(), 0u) << "nobody walked";
    EXPECT_EQ(watch.report(), "");
}

} // namespace
