// Every story step with a helper is marked where the player must go to start it: on its
// helper standing on a map, or, where the helper stands only inside the step's scene, on what
// starts the scene (its event spot or door, on the field as on the minimap); a scene that ends a
// fight is led to by the spot of the scene that brings the fight, or, once that has played, by
// the fight's foes standing in its room. The state is the one the story brings at the step: the
// events that lead to it started, its quest under way at that task. Each place is entered by the
// game's change of map.
// After the last fight no quest of the story is under way: the panel names the palace door, and
// the door wears the mark.
// Left out: the way between maps (the door sweeps), the scenes themselves.
#include "StoryStates.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/DayTime.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Game/Fields/OpenTriggers.h"
#include "Script/Game/Fields/QuestManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Text/Dictionary.h"
#include "Text/Quests.h"
#include "platform/Display.h"

namespace {

using Script::scene;
using nlohmann::json;
namespace fs = std::filesystem;

// A place that may lead to a step: a map's section, what stands there, and the events its
// record waits for.
struct Place {
    std::string map, type, section, what, appearOn, disappearOn, period;
    std::string event;  // the scene its spot or door starts; empty for a helper
    bool fight = false; // a spot of the scene that brings the fight the step ends
};

struct Step {
    std::string quest, event; // the scene the step waits for; empty for a step of another kind
    int task = 0;             // from 1
    std::set<std::string> opening; // the events seen when the step opens
    std::vector<std::string> helpers;
    std::vector<Place> places;
};

std::string text(const json& j, const char* key) { return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : ""; }

// Every map's records, by folder kind.
std::vector<std::pair<Place, json>> maps() {
    std::vector<std::pair<Place, json>> out;
    for (const auto& [folder, type] : {std::pair{"City", "City"}, {"Battle", "Battle"}})
        for (const auto& e : fs::directory_iterator(fs::path(MIRAGE_DATA_DIR) / "Image" / folder)) {
            const std::string map = e.path().filename().string();
            auto j = sweeps::readJson(e.path() / (map + ".json"));
            if (!j.is_object()) continue;
            Place p;
            p.map = map;
            p.type = type;
            out.push_back({p, std::move(j)});
        }
    return out;
}

Place at(const Place& map, const json& r, const std::string& what) {
    Place p = map;
    p.section = text(r, "section");
    p.what = what;
    p.appearOn = text(r, "appearOn");
    p.disappearOn = text(r, "disappearOn");
    p.period = text(r, "dayPreference");
    return p;
}

// The places that start `event`: its spots and doors.
void startsOf(const std::string& event, const std::vector<std::pair<Place, json>>& all, bool fight, std::vector<Place>& out) {
    for (const auto& [map, j] : all) {
        for (const auto& t : j.value("eventTrigger", json::array()))
            if (text(t, "eventTrigger") == event && !t.contains("enemyRemainder") && text(t, "type") != "clear") {
                out.push_back(at(map, t, "the spot of " + event));
                out.back().event = event;
                out.back().fight = fight;
            }
        const auto doorsOf = j.value("portal", json::object());
        for (const auto& [from, targets] : doorsOf.items())
            for (const auto& [to, doors] : targets.items())
                for (const auto& [id, d] : doors.items()) {
                    const auto& starts = d.value("eventTrigger", json());
                    const bool hit = starts == event || (starts.is_array() && std::find(starts.begin(), starts.end(), event) != starts.end());
                    if (!hit) continue;
                    json r = d;
                    r["section"] = from;
                    out.push_back(at(map, r, "the door " + id + " of " + event));
                    out.back().event = event;
                    out.back().fight = fight;
                }
    }
}

std::vector<Step> steps() {
    const auto all = maps();
    std::vector<Step> out;
    for (const auto& [id, row] : Text::Quests::rows().items()) {
        if (!row.value("isMainQuest", false) || !row.contains("tasks")) continue;
        for (size_t i = 0; i < row["tasks"].size(); ++i) {
            const auto& t = row["tasks"][i];
            Step s;
            s.quest = id;
            s.event = text(t, "eventName");
            s.task = static_cast<int>(i) + 1;
            for (const auto& h : t.value("helper", json::array()))
                if (h.is_string()) s.helpers.push_back(h.get<std::string>());
            if (s.helpers.empty()) continue;
            // The step opens with the scene of the task before it, or with the quest's own gate.
            const std::string before = i > 0 ? text(row["tasks"][i - 1], "eventName")
                                             : text(row.value("availableTrigger", json::object()), "event");
            if (!before.empty()) {
                s.opening = sweeps::leadingTo(before);
                s.opening.insert(before);
            } else if (!s.event.empty()) {
                s.opening = sweeps::leadingTo(s.event);
            }
            for (const auto& [map, j] : all)
                for (const auto& n : j.value("npc", json::array()))
                    if (std::find(s.helpers.begin(), s.helpers.end(), text(n, "alias")) != s.helpers.end())
                        s.places.push_back(at(map, n, "the helper " + text(n, "alias")));
            if (!s.event.empty()) {
                startsOf(s.event, all, false, s.places);
                // A scene that ends a fight: the fight's room, brought by another scene.
                for (const auto& [map, j] : all)
                    for (const auto& r : j.value("eventTrigger", json::array()))
                        if (text(r, "eventTrigger") == s.event && r.contains("enemyRemainder") && !text(r, "appearOn").empty())
                            startsOf(text(r, "appearOn"), all, true, s.places);
            }
            out.push_back(std::move(s));
        }
    }
    return out;
}

bool drawn(const platform::DisplayObject& o) {
    for (auto* p = &o; p; p = p->parent())
        if (!p->isVisible || p->alpha <= 0) return false;
    return true;
}

// A quest mark on the field's ground at (x, y).
bool groundMarkAt(const platform::DisplayObject& node, double x, double y) {
    if (const auto* img = dynamic_cast<const platform::Image*>(&node);
        img && img->name == "storyMark" && std::abs(img->x - x) < 1 && std::abs(img->y - y) < 1 && drawn(*img))
        return true;
    if (const auto* g = dynamic_cast<const platform::Group*>(&node))
        for (const auto& c : g->children())
            if (groundMarkAt(*c, x, y)) return true;
    return false;
}

class StoryStepMarks : public sweeps::StoryGame {
protected:
    // The story at the step: the events that lead to it (and to the place's own gate) seen,
    // the step's quest under way at its task. Empty when the place does not stand then.
    std::optional<std::set<std::string>> storyAt(const Step& s, const Place& p) {
        std::set<std::string> seen = s.opening;
        if (!p.appearOn.empty() && !seen.count(p.appearOn)) {
            auto more = sweeps::leadingTo(p.appearOn);
            more.insert(p.appearOn);
            if (!s.event.empty() && more.count(s.event)) return std::nullopt; // it comes after the step
            seen.insert(more.begin(), more.end());
        }
        if (!p.disappearOn.empty() && seen.count(p.disappearOn)) return std::nullopt;
        if (!p.event.empty() && p.event != s.event && !p.fight) return std::nullopt;
        return seen;
    }

    void underWay(const Step& s) {
        auto& qm = *scene.Field->QuestManager;
        Script::Game::Fields::QuestManager::QuestPtr q;
        for (auto* set : {&qm.locked, &qm.available, &qm.active, &qm.finished, &qm.completed})
            if (auto it = set->find(s.quest); it != set->end()) {
                q = q ? q : it->second;
                set->erase(it);
            }
        ASSERT_TRUE(q) << s.quest << " is in no set";
        if (q->status != "active") q->take(false);
        q->currentTaskIndex = s.task;
        q->activeTimeStamp = 1;
        qm.active[s.quest] = q;
        qm.notifyRecentTaskHUD();
    }

    // What is wrong at one place; empty when the step is marked there.
    std::string visit(const Step& s, const Place& p, const std::set<std::string>& seen) {
        scene.Field->EventManager->startedEvent = seen;
        underWay(s);
        scene.Field->DayTime->changePeriod(p.period.empty() ? "noon" : p.period, true);
        scene.dispatchEvent("changeMap", {{"target", p.map}, {"type", p.type}, {"section", p.section}});
        if (!runUntil([&] { return settledOn(p.map) && scene.section == p.section; }, 900))
            return "section " + p.section + " of " + p.map + " was never shown (on " + scene.current + " " + scene.section + ")";
        for (int i = 0; i < 12; ++i) frame();
        auto& field = *scene.Field;
        if (p.event.empty()) {
            for (const auto& n : field.NPCManager->npcs)
                if (n && std::find(s.helpers.begin(), s.helpers.end(), n->alias) != s.helpers.end() && n->questMarkName &&
                    n->questMark && n->questMark->group && drawn(*n->questMark->group))
                    return "";
            return p.what + " on " + p.map + " " + p.section + " wears no mark";
        }
        std::vector<Script::Game::Fields::StorySpot> spots;
        Script::Game::Fields::openStorySpots(*field.EventManager, field.NPCManager.get(), field.FieldObjectManager.get(),
                                             field.BuildingManager.get(), field.world(), spots);
        for (const auto& t : spots)
            if (t.event == p.event && groundMarkAt(platform::composer().stage(), t.x, t.y)) return "";
        return p.what + " on " + p.map + " " + p.section + " is " +
               (std::any_of(spots.begin(), spots.end(), [&](const auto& t) { return t.event == p.event; }) ? "unmarked on the field"
                                                                                                         : "no open story spot");
    }

    // The fight the step ends is on: its foes stand in the room its scene brought.
    std::string fightOn(const Step& s, const Place& p) {
        scene.Field->EventManager->startedEvent = s.opening;
        underWay(s);
        scene.Field->DayTime->changePeriod(p.period.empty() ? "noon" : p.period, true);
        scene.dispatchEvent("changeMap", {{"target", p.map}, {"type", p.type}, {"section", p.section}});
        if (!runUntil([&] { return settledOn(p.map) && scene.section == p.section; }, 900))
            return "section " + p.section + " of " + p.map + " was never shown";
        if (runUntil([] { return scene.Field->EnemyManager->countEnemies() > 0; }, 300)) return "";
        return "no foe of the fight stands in " + p.map + " " + p.section;
    }
};

TEST_F(StoryStepMarks, EveryStoryStepWithAHelperIsMarkedWhereThePlayerStartsIt) {
    ASSERT_TRUE(start("tariq", "City")) << "the game did not start on Tariq";
    std::vector<std::string> failures;
    int stepsChecked = 0, places = 0;
    for (const auto& s : steps()) {
        ++stepsChecked;
        std::vector<std::string> faults;
        bool marked = false;
        for (const auto& p : s.places) {
            if (p.fight && s.opening.count(p.event)) {
                // The scene that brings the fight has played by the step: the fight is what leads.
                ++places;
                const auto f = fightOn(s, p);
                if (f.empty()) marked = true;
                else faults.push_back(f);
                continue;
            }
            const auto seen = storyAt(s, p);
            if (!seen) continue;
            ++places;
            const auto f = visit(s, p, *seen);
            if (f.empty()) marked = true;
            else faults.push_back(f);
        }
        if (marked) continue;
        std::string why;
        for (const auto& f : faults) why += "; " + f;
        failures.push_back(s.quest + " step " + std::to_string(s.task) + " (" + (s.helpers.empty() ? "" : s.helpers.front()) + "): " +
                           (faults.empty() ? "no place on any map stands at the step" : why.substr(2)));
    }
    std::string all;
    for (const auto& f : failures) all += "\n  " + f;
    EXPECT_GT(stepsChecked, 10);
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << stepsChecked << " steps (" << places << " places) unmarked:" << all;
}

// After the last fight the hero stands in the palace park with no quest of the story under
// way: the panel names the palace door, and the door wears the mark on the field.
TEST_F(StoryStepMarks, AfterTheLastFightThePanelNamesThePalaceDoorAndTheDoorIsMarked) {
    ASSERT_TRUE(start("tariq", "City")) << "the game did not start on Tariq";
    auto state = states.before("Ending-Credit-Recurrent");
    ASSERT_TRUE(state && loadState(*state));
    auto& qm = *scene.Field->QuestManager;
    for (auto it = qm.active.begin(); it != qm.active.end();)
        if (it->second->isMainQuest) {
            qm.finished[it->first] = it->second;
            it = qm.active.erase(it);
        } else
            ++it;
    qm.notifyRecentTaskHUD();
    scene.dispatchEvent("changeMap", {{"target", "palace-park-noon"}, {"type", "City"}, {"section", "1"}});
    ASSERT_TRUE(runUntil([] { return settledOn("palace-park-noon"); }, 900)) << "the park was never shown";
    scene.Field->Player->setPosition(2400, 595);
    for (int i = 0; i < 30; ++i) frame();
    const auto& panel = *scene.HUD->RecentTask;
    EXPECT_TRUE(panel.isVisible && panel.isAnyActiveTask) << "no task on the panel";
    EXPECT_EQ(panel.taskdescriptionText, Text::D().longText("StoryStep-Ending-Credit-Recurrent"));
    EXPECT_TRUE(groundMarkAt(platform::composer().stage(), 2500, 598)) << "the palace door wears no mark";
}

} // namespace
