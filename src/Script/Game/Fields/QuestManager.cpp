/*
 * Files each quest of the game in sets by state (locked, available, active, finished, and
 * completed beside them) and moves it from one to the next as scene events report what happened. A
 * report comes in as a JSON payload, is offered to the quests of one set, and those that answer
 * are refiled; some handlers write their answer back into the payload. One move can set off
 * others: a finished quest is reported to the locked ones and, if it is a side quest, to the
 * active ones, so handlers re-enter each other. The sets share their Quest objects, and after most
 * moves the townspeople's marks and the recent task panel are told through scene events.
 */
#include "Script/Game/Fields/QuestManager.h"

#include <algorithm>
#include <set>

#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/JsonBuild.h"

namespace Script::Game::Fields {

using QuestSystem::Quest;
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {
// Gives "" for a key that is missing or holds no text, so callers test for an empty name instead
// of checking the record's shape.
std::string textOf(const ojson& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A saved task number that is no task of the quest: nothing of its progress can be trusted.
bool taskIndexOutside(const ojson& saved, const Quest& q) {
    // Tasks are numbered from 1: for a quest of three, 1 to 3 are inside, 0 and 4 outside. A
    // record with no number here is not counted as outside.
    auto it = saved.find("currentTaskIndex");
    if (it == saved.end() || !it->is_number()) return false;
    return !platform::integerIn(*it, 1, static_cast<long long>(q.tasks.size()));
}
} // namespace

// The layers may be null; addTriggerArea then does nothing, and the quests work without areas.
QuestManager::QuestManager(const QuestSystem::TaskContext& context, FieldLayers* layers)
    : context_(context), layers_(layers) {
    listen();
}

QuestManager::~QuestManager() {
    // The listeners hold this object's address, so each is taken off the scene before the object
    // goes.
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
    for (auto& [n, a] : triggerAreas) a->dispose();
}

void QuestManager::listen() {
    // Keeps the id the scene gives beside the event's name, since both are needed to remove the
    // listener in the destructor.
    auto on = [this](const std::string& event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("availableQuestTrigger", [this](json& e) { availableQuestTrigger(e); });
    on("activeQuestTrigger", [this](json& e) { activeQuestTrigger(e); });
    on("finishedQuestTrigger", [this](json& e) { finishedQuestTrigger(e); });
    on("taskQuestTrigger", [this](json& e) { taskQuestTrigger(e); });
    on("taskQuestOnDungeon", [this](json& e) { taskQuestOnDungeon(e); });
    on("getQuestDialog", [this](json& e) { getQuestDialog(e); });
    on("cancelSideQuest", [this](json& e) { cancelSideQuest(e); });
    on("storyStepsHere", [this](json& e) {
        // The list is replaced, not added to: a payload without an "events" array leaves no steps.
        // Order matters, since the panel shows the first step the dictionary knows.
        stepsHere_.clear();
        if (e.contains("events") && e["events"].is_array())
            for (const auto& v : e["events"])
                if (v.is_string()) stepsHere_.push_back(v.get<std::string>());
        notifyRecentTaskHUD();
    });
    on("updateQuestMark", [this](json& e) {
        // Dump and parse turn the event's json into the ordered kind updateQuestMark takes. That
        // method reads the townsperson under "alias", so a name sent as "npc" is copied there.
        ojson r = ojson::parse(e.dump());
        if (e.contains("npc") && e["npc"].is_string()) r["alias"] = e["npc"];
        updateQuestMark(r);
    });
}

// Makes a fresh quest from its row, with the row's key added as its name. Null when the id has no
// row or the row is no object, which every caller has to check.
QuestManager::QuestPtr QuestManager::build(const std::string& id) const {
    auto it = rows->find(id);
    if (it == rows->end() || !it->is_object()) return nullptr;
    ojson row = *it;
    row["name"] = id;
    return std::make_shared<Quest>(row, context_);
}

// ---- start-up, save, load ------------------------------------------------------------------

void QuestManager::initialize() {
    locked.clear();
    available.clear();
    active.clear();
    finished.clear();
    completed.clear();
    mainQuestFinished = 0;
    // Each new quest is followed by an empty report, so one that needs nothing to open leaves the
    // locked set here already. That is why the loop below erases its ids from the active and
    // available sets as well as from the locked one.
    for (auto& [id, row] : rows->items()) {
        if (auto q = build(id)) locked[id] = q;
        json empty = json::object();
        availableQuestTrigger(empty);
    }
    for (const auto& id : newGameFinished) {
        auto q = build(id);
        // An id without a row is logged and passed over; the other quests still load.
        if (!q) {
            platform::log().warning("QuestManager: the new game's finished quest \"" + id + "\" has no row; skipped");
            continue;
        }
        finished[id] = q;
        active.erase(id);
        available.erase(id);
        locked.erase(id);
        // A quest the story finished was taken first: what its taking opened is open too.
        json taken{{"questStarted", id}};
        availableQuestTrigger(taken);
        // Reported as a quest finished in play would be, so a main quest here also raises
        // mainQuestFinished, and quests waiting on it open.
        json p{{"questFinished", id}, {"isMainQuest", q->isMainQuest}};
        availableQuestTrigger(p);
    }
    if (startedEvents) {
        auto names = startedEvents();
        // Sorted, so the quests see the events in the same order whatever order the callback lists
        // them in.
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            json p{{"event", n}};
            availableQuestTrigger(p);
        }
    }
}

// Writes the five sets under their own names. A quest may stand in more than one, such as finished
// and completed, and is then written in each.
void QuestManager::save(ojson& savedState) const {
    ojson rec = platform::orderedObject(5); // room for the five: growing would copy the lists
    for (auto [key, set] : {std::pair{"locked", &locked}, std::pair{"available", &available}, std::pair{"active", &active},
                            std::pair{"finished", &finished}, std::pair{"completed", &completed}}) {
        ojson s = platform::orderedObject(set->size());
        for (auto& [id, q] : *set) platform::appendMember(s, id, q->save());
        rec[key] = std::move(s);
    }
    savedState["QuestManager"] = std::move(rec);
}

// The task after the last one whose story event has played: the story goes on there
// (the tasks before it, a dungeon's clear among them, were done for it to play).
int QuestManager::firstTaskToPlay(const QuestSystem::Quest& q) const {
    // Works in two numberings: i counts from 0, the result from 1. With five tasks and the story
    // event of the second one played, next becomes 2 and the result is task 3. If the fifth has
    // played, next is 5 and the result is held at 5. With no event played, or no tasks at all, it
    // is 1.
    const auto started = startedEvents ? startedEvents() : std::vector<std::string>{};
    size_t next = 0;
    for (size_t i = 0; i < q.tasks.size(); ++i) {
        const auto* t = dynamic_cast<const QuestSystem::NameTask*>(q.tasks[i].get());
        if (t && t->category == "event" && std::find(started.begin(), started.end(), t->wanted) != started.end()) next = i + 1;
    }
    // A last task done stays current, for its hand-in.
    return static_cast<int>(q.tasks.empty() ? 1 : std::min(next + 1, q.tasks.size()));
}

// Run once the slot's story record is in: the quests load before it.
void QuestManager::goOnFromTheStory() {
    const auto started = startedEvents ? startedEvents() : std::vector<std::string>{};
    bool moved = false;
    for (auto& [id, q] : active) {
        // A current task whose story event has played is done, or can never be: the quest goes
        // on at the first task still to play (a last task done stays, for its hand-in).
        if (const auto* t = dynamic_cast<const QuestSystem::NameTask*>(q->getCurrentTask());
            t && t->category == "event" && std::find(started.begin(), started.end(), t->wanted) != started.end()) {
            const int next = firstTaskToPlay(*q);
            // Equal only when the current task is the last one, since a played event in any other
            // place puts the result beyond it. Nothing moves then, and nothing is logged.
            if (next == *q->currentTaskIndex) continue;
            platform::log().warning("The save slot: active quest \"" + id + "\" waits on \"" + t->wanted +
                                    "\", which has played; it goes on at task " + std::to_string(next));
            q->currentTaskIndex = next;
            moved = true;
        }
        // Reached when the slot's task number gives no task, as a main quest's may after load,
        // which lets a number out of range through. From here on the quest has a valid place in
        // the story again, unless it has no tasks.
        if (!q->getCurrentTask()) {
            q->currentTaskIndex = firstTaskToPlay(*q);
            platform::log().warning("The save slot: active quest \"" + id + "\" has no current task; it goes on at task " +
                                    std::to_string(*q->currentTaskIndex));
            moved = true;
        }
    }
    // The panel was filled by the load, with the task the slot named.
    if (moved) notifyRecentTaskHUD();
}

void QuestManager::load(const ojson& loadedState) {
    // A named object, because rec below may refer to it for the rest of the function.
    const ojson none = ojson::object();
    auto it = loadedState.find("QuestManager");
    const ojson& rec = it != loadedState.end() && it->is_object() ? *it : none;
    if (it == loadedState.end() || !it->is_object())
        platform::log().warning("The save slot: QuestManager is not a record; quests start as in a new game");
    // Starts with every row's id; a quest is struck off once it is filed from the slot. What
    // remains at the end is what the slot said nothing usable about.
    std::map<std::string, bool> pending;
    for (auto& [id, row] : rows->items()) pending[id] = true;
    QuestSet sets[5];
    const char* keys[] = {"locked", "available", "active", "finished", "completed"};
    std::map<std::string, int> placed; // one of the four states per quest
    // However many a file holds, each kind of refusal is one line.
    DroppedNames noRow("The save slot: QuestManager", "quest that has no row", "quests that have no row");
    DroppedNames noRecord("The save slot: QuestManager", "quest that is no record", "quests that are no records");
    DroppedNames badProgress("The save slot: QuestManager", "quest's task progress", "quests' task progress");
    for (int k = 0; k < 5; ++k) {
        auto s = rec.find(keys[k]);
        if (s == rec.end()) continue;
        if (!s->is_object()) {
            platform::log().warning(std::string("The save slot: QuestManager.") + keys[k] + " is not a record; dropped");
            continue;
        }
        // Each record by its place in the set: a set is a list under its keys, and a look-up by name
        // walks it, which for a file of 50,000 names is a walk for each of them.
        std::vector<std::pair<std::string, const ojson*>> entries;
        // The pointers lead into the loaded state, which is not changed while they are in use, so
        // no record is copied.
        for (auto& [id, r] : s->items()) entries.push_back({id, &r});
        std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (const auto& [id, record] : entries) {
            const auto& r = *record;
            auto q = build(id);
            if (!q) {
                noRow.add(id);
                continue;
            }
            if (!r.is_object()) {
                noRecord.add(id);
                continue;
            }
            // A main quest goes on from the story (goOnFromTheStory); a side quest starts over.
            if (!q->isMainQuest && taskIndexOutside(r, *q)) {
                platform::log().warning("The save slot: side quest \"" + id + "\" is at task " + r["currentTaskIndex"].dump() +
                                        " of " + std::to_string(q->tasks.size()) + "; dropped, it starts over");
                // Not struck off pending, so unless another set holds the quest, it is built anew
                // below and put among the locked.
                continue;
            }
            // The first four sets exclude each other, with one exception: a quest already read as
            // locked, available or active may also be finished, since a repeatable one is filed as
            // available and finished at once. So available then finished passes, while locked then
            // active is refused and stays locked. The completed set is a record beside the four
            // and is not tested.
            if (k < 4 && placed.count(id) && !(k == 3 && placed[id] <= 2)) {
                platform::log().warning("The save slot: quest \"" + id + "\" is saved in two sets; the first is kept");
                continue;
            }
            q->load(r);
            // Only noted for the log: a quest with refused task progress is filed all the same.
            if (std::any_of(q->tasks.begin(), q->tasks.end(), [](auto& t) { return t->refusedOnLoad; })) badProgress.add(id);
            if (k < 4) placed[id] = k;
            sets[k][id] = q;
            pending.erase(id);
        }
    }
    noRow.report();
    noRecord.report();
    badProgress.report();
    bool added = false;
    // A quest the slot does not hold, such as one whose row is newer than the save, joins the
    // locked set as in a new game.
    for (auto& [id, v] : pending)
        if (auto q = build(id)) {
            sets[0][id] = q;
            added = true;
        }
    // The members change only now, when the whole slot has been read. It has to come before the
    // report below, which walks them.
    locked = std::move(sets[0]);
    available = std::move(sets[1]);
    active = std::move(sets[2]);
    finished = std::move(sets[3]);
    completed = std::move(sets[4]);
    // The empty report gives the quests just added a chance to open at once. When the slot held
    // every quest there is no need for it.
    if (added) {
        json empty = json::object();
        availableQuestTrigger(empty);
    }
    notifyRecentTaskHUD();
}

void QuestManager::pause() {
    FieldManager::pause();
    // A second pause keeps the first one's time; overwriting it would count the time between the
    // two as played.
    if (!pausedAt_) pausedAt_ = platform::frameClock().nowMs();
}

void QuestManager::resume() {
    FieldManager::resume();
    if (pausedAt_) pausedTotal_ += platform::frameClock().nowMs() - *pausedAt_;
    pausedAt_.reset();
}

// Time spent paused is taken out. Paused at 1000 and resumed at 4000, the clock reads 2000 when
// the frame clock reads 5000; during the pause it stood at 1000. Only differences between two
// readings mean anything.
double QuestManager::playClockMs() const {
    return (pausedAt_ ? *pausedAt_ : platform::frameClock().nowMs()) - pausedTotal_;
}

// Takes down the trigger areas only; the quests and their progress stay.
void QuestManager::removeAll() {
    for (auto& [n, a] : triggerAreas) a->dispose();
    triggerAreas.clear();
}

// ---- the scene events ------------------------------------------------------------------------

void QuestManager::availableQuestTrigger(json& payload) {
    // Counts finished main quests and puts the new count in the payload, so a locked quest can
    // wait for a number of them. The count rises once per report, before any quest is asked.
    if (payload.contains("questFinished") && payload.value("isMainQuest", false) == true) {
        ++mainQuestFinished;
        payload["mainQuestFinished"] = mainQuestFinished;
    }
    // Opens one quest per pass and then starts the walk again. Opening a quest changes the locked
    // set, and an active one can finish on the spot and come back into this method, so no iterator
    // may be kept across it. It ends because each pass takes a quest out of the locked set.
    for (;;) {
        QuestPtr found;
        for (auto& [id, q] : locked) {
            // A loaded slot can hold a quest as locked and finished at once; such a quest is not
            // opened again.
            if (finished.count(id)) continue;
            if (q->triggerAvailable(payload)) {
                found = q;
                break;
            }
        }
        if (!found) return;
        const std::string id = found->name;
        locked.erase(id);
        // An automatic quest skips the available set: it is stamped, taken and marked at its
        // finisher. Any other waits as available, with the mark on the one who gives it.
        if (found->activeTrigger.value("auto", false) == true) {
            active[id] = found;
            found->activeTimeStamp = takenStamp();
            found->take(false);
            if (found->finishedTrigger.contains("npc")) mark(textOf(found->finishedTrigger, "npc"), "quest-progress");
            json empty = json::object();
            // An empty report goes to all active quests, the new one included, so a task that is
            // already fulfilled need not wait for the next event.
            taskQuestTrigger(empty);
            scene.dispatchEvent("displayAlertMessage", {{"text", alertText(*found)},
                                                        {"mode", "quest"},
                                                        {"subMode", "accepted"},
                                                        {"hideDelay", 3000}});
        } else {
            available[id] = found;
            if (found->activeTrigger.contains("npc")) mark(textOf(found->activeTrigger, "npc"), "quest-available");
        }
        notifyRecentTaskHUD();
    }
}

void QuestManager::activeQuestTrigger(json& payload) {
    QuestPtr taken;
    // One report takes one quest at most, the first that accepts it; the others stay available
    // even if they would accept it too.
    for (auto& [id, q] : available)
        if (q->triggerActive(payload)) {
            taken = q;
            break;
        }
    if (!taken) return;
    const std::string id = taken->name;
    taken->activeTimeStamp = takenStamp();
    available.erase(id);
    active[id] = taken;
    // These two quests first send a cancelled dungeon result to all active quests. The quest just
    // taken is already among them and receives it as well.
    if (id == "side-quest-21" || id == "side-quest-37") taskQuestOnDungeon({{"result", "cancelled"}});
    scene.dispatchEvent("trackQuestProgress", {{"questName", id}, {"completed", false}});
    const std::string giver = textOf(taken->activeTrigger, "npc"), finisher = textOf(taken->finishedTrigger, "npc");
    // If the giver is also the one to return to, his mark turns to progress. Otherwise it is taken
    // from him and the finisher gets the progress mark.
    if (!giver.empty()) mark(giver, giver == finisher ? std::optional<std::string>("quest-progress") : std::nullopt);
    if (!finisher.empty()) mark(finisher, "quest-progress");
    json empty = json::object();
    taskQuestTrigger(empty);
    scene.dispatchEvent("displayAlertMessage",
                        {{"text", alertText(*taken)}, {"mode", "quest"}, {"subMode", "accepted"}, {"hideDelay", 8000}});
    notifyRecentTaskHUD();
    // The payload belongs to the event, so this is how the sender learns which quest was taken.
    payload["result"] = id;
}

namespace {
bool countedOnThePanel(const std::string& category) { return category == "event" || category == "kill" || category == "get"; }
} // namespace

void QuestManager::taskQuestTrigger(json& payload) {
    // Every quest sees the payload; the ones that end are filed after the walk.
    std::vector<std::string> ended;
    for (auto& [id, q] : active) {
        // A task already done and waiting for its hand-in is left alone; otherwise every later
        // report would mark and announce it again.
        if (q->isCurrentTaskFinished()) continue;
        q->triggerTask(payload);
        if (!q->isCurrentTaskFinished()) continue;
        q->isNew = true;
        scene.log("current task is finished", id);
        if (q->finishedTrigger.value("auto", false) == true) {
            // The quest is asked to end only if its status does not say so already. When
            // finished() answers no, the quest stays active and only the panel is refreshed.
            if (q->status != "finished" && q->finished()) {
                ended.push_back(id);
                continue;
            }
        } else if (q->finishedTrigger.contains("npc")) {
            mark(textOf(q->finishedTrigger, "npc"), "quest-available");
        }
        notifyRecentTaskHUD();
    }
    // One sound, however many quests ended on this report.
    if (!ended.empty() && playSound) playSound("lvl-up");
    // Filing erases from the active set and can call this method again, which would upset the walk
    // above if done inside it. onQuestFinished looks each id up anew, so one that a nested call
    // has filed is passed over.
    for (const auto& id : ended) onQuestFinished(id);
    if (!ended.empty()) {
        notifyRecentTaskHUD();
        payload["result"] = ended.front();
    } else if (payload.is_object() && countedOnThePanel(payload.value("category", std::string()))) {
        // A scene played may be the step the panel named before a task's own; a kill or a
        // find moves the count the panel shows.
        notifyRecentTaskHUD();
    }
}

// Like taskQuestTrigger, but quests whose task is already done are given the result too, and no
// sound is played and no answer written to the payload.
void QuestManager::taskQuestOnDungeon(const json& payload) {
    std::vector<std::string> ended;
    for (auto& [id, q] : active) {
        q->triggerTaskOnDungeon(payload);
        if (!q->isCurrentTaskFinished()) continue;
        if (q->finishedTrigger.value("auto", false) == true) {
            if (q->finished()) {
                ended.push_back(id);
                continue;
            }
        } else if (q->finishedTrigger.contains("npc")) {
            mark(textOf(q->finishedTrigger, "npc"), "quest-available");
        }
        notifyRecentTaskHUD();
    }
    for (const auto& id : ended) onQuestFinished(id);
}

// Takes the task's items from the hero by event, one for each kind with its number. Both tests are
// needed: the category says that the targets are items, the class gives access to them. Targets of
// zero or less ask for nothing.
void QuestManager::handInItems(const QuestSystem::Task* task) {
    if (!task || (task->category != "get" && task->category != "buy")) return;
    if (const auto* c = dynamic_cast<const QuestSystem::CountTask*>(task))
        for (const auto& [item, n] : c->targets)
            if (n > 0) scene.dispatchEvent("discardItem", {{"itemName", item}, {"num", n}});
}

void QuestManager::finishedQuestTrigger(json& payload) {
    std::vector<std::string> ended;
    for (auto& [id, q] : active) {
        // Both are read before triggerFinished, which may move the quest on to its next task.
        // Afterwards the state would be that of the new task, and the one handed in could not be
        // told.
        const bool wasFinished = q->isCurrentTaskFinished();
        const QuestSystem::Task* handed = q->getCurrentTask();
        const bool over = q->triggerFinished(payload);
        if (wasFinished) notifyRecentTaskHUD();
        if (wasFinished && over) {
            // Its items are not taken here: onQuestFinished does that for the last task, and doing
            // both would take them twice.
            ended.push_back(id);
            continue;
        }
        // A task handed in on the way to the next one leaves its items too.
        if (wasFinished && q->getCurrentTask() != handed) handInItems(handed);
        const std::string npc = payload.value("npc", std::string());
        // The quest goes on, so the one just spoken to shows it as under way, where a mark for a
        // finished task may have stood.
        if (!npc.empty() && npc == textOf(q->finishedTrigger, "npc")) mark(npc, "quest-progress");
    }
    for (const auto& id : ended) onQuestFinished(id);
    if (!ended.empty()) payload["result"] = ended.front();
}

// A quest's lines as the hero may hear them: a djinn he has not met yet says nothing
// (the armadillo handed in before the dagger's djinn has woken).
json QuestManager::linesHeard(const json& lines) const {
    if (!lines.is_array()) return lines;
    json out = json::array();
    for (const auto& line : lines) {
        const auto at = line.is_object() ? line.find("name") : line.end();
        const std::string name = at != line.end() && at->is_string() ? at->get<std::string>() : std::string();
        // A djinn's name is written as "/d[" + name + "]". For "/d[abc]", seven characters long,
        // substr(3, 3) gives "abc". The length test leaves out "/d[]", which names nobody; such a
        // line is kept.
        if (name.size() > 4 && name.rfind("/d[", 0) == 0 && name.back() == ']' &&
            !context_.knowsDjinn(name.substr(3, name.size() - 4)))
            continue;
        out.push_back(line);
    }
    return out;
}

void QuestManager::getQuestDialog(json& payload) {
    const std::string npc = payload.value("npc", std::string());
    const std::string state = payload.value("state", std::string("start"));
    // Three walks in order of weight: a quest this townsperson offers, then one he takes back,
    // then a talk task that names him. The first to yield a dialog ends the search, so an offer
    // hides the talk he owes another quest.
    for (auto& [id, q] : available) {
        if (textOf(q->activeTrigger, "npc") != npc) continue;
        payload["questName"] = id;
        payload["activeTrigger"] = true;
        auto d = q->getDialog(state, 1);
        if (!d.is_null()) {
            payload["dialog"] = linesHeard(json::parse(d.dump()));
            return;
        }
        // Only the first quest he offers is looked at; if it has no words for this state, the
        // active quests get their turn.
        break;
    }
    for (auto& [id, q] : active) {
        if (textOf(q->finishedTrigger, "npc") != npc) continue;
        json d;
        if (q->isCurrentTaskFinished()) {
            payload["finishedTrigger"] = true;
            d = json::parse(q->getDialog("finished").dump());
        } else {
            d = json::parse(q->getDialog("active").dump());
        }
        if (!d.is_null()) {
            payload["dialog"] = linesHeard(d);
            return;
        }
        break;
    }
    for (auto& [id, q] : active) {
        auto* talk = dynamic_cast<QuestSystem::TalkTask*>(q->getCurrentTask());
        if (!talk || !talk->talkto.count(npc)) continue;
        if (talk->dialogs.contains(npc)) payload["dialog"] = linesHeard(json::parse(talk->dialogs[npc].dump()));
        // Set even when the task has no words for him, so the sender still learns that talking to
        // him counts for a task.
        payload["taskTrigger"] = true;
        return;
    }
}

void QuestManager::cancelSideQuest(const json& payload) {
    const std::string id = payload.value("sideQuest", std::string());
    auto it = active.find(id);
    if (it == active.end()) return;
    // A copy of the shared pointer, since erasing the entry would otherwise leave the quest
    // without this owner before it is filed again.
    auto q = it->second;
    active.erase(it);
    available[id] = q;
    const std::string giver = textOf(q->activeTrigger, "npc"), finisher = textOf(q->finishedTrigger, "npc");
    // The finisher loses his mark unless he is the giver too; the giver then shows the quest as
    // open to take again.
    if (!finisher.empty()) mark(finisher, finisher == giver ? std::optional<std::string>("quest-available") : std::nullopt);
    if (!giver.empty()) mark(giver, "quest-available");
}

// ---- filing, marks, panel ------------------------------------------------------------------------

void QuestManager::onQuestFinished(const std::string& id) {
    auto it = active.find(id);
    // An id that is no longer active has been filed already, so a quest named twice is rewarded
    // and announced once.
    if (it == active.end()) return;
    auto q = it->second;
    // Must come before reset(), while the last task is still current and can tell which items and
    // helpers were its own.
    handInItems(q->getCurrentTask());
    if (auto* t = q->getCurrentTask(); t && t->helper.is_array())
        for (auto& h : t->helper)
            if (h.is_string()) mark(h.get<std::string>(), std::nullopt, true);
    const std::string giver = textOf(q->activeTrigger, "npc"), finisher = textOf(q->finishedTrigger, "npc");
    // Out of the active set before the reports below, which walk that set and would otherwise meet
    // this quest again.
    active.erase(id);
    if (q->isRepeatable) {
        available[id] = q;
        // The first time, the quest itself is filed as completed. After that only the counter
        // moves: an unset one stands for one completion, so the second makes it 2.
        if (auto c = completed.find(id); c != completed.end()) c->second->counter = c->second->counter.value_or(1) + 1;
        else completed[id] = q;
        // emplace leaves an earlier entry as it is. The repeatable quest is now both available and
        // finished, the pair that load lets through.
        finished.emplace(id, q);
        if (!finisher.empty() && finisher != giver) mark(finisher, std::nullopt);
        if (!giver.empty()) mark(giver, "quest-available");
        q->reset();
    } else {
        if (!finisher.empty()) mark(finisher, std::nullopt);
        finished[id] = q;
        completed[id] = q;
    }
    scene.dispatchEvent("unlockLog", {{"questName", id}, {"quest", q->save()}});
    scene.dispatchEvent("trackQuestProgress", {{"questName", id}, {"completed", true}});
    scene.dispatchEvent("displayAlertMessage",
                        {{"text", alertText(*q)}, {"mode", "quest"}, {"subMode", "cleared"}, {"hideDelay", 3000},
                         {"rewardWaits", !q->isMainQuest}});
    // Sent after the filing, so quests that wait on this one see it as finished. For a main quest
    // this report also raises mainQuestFinished.
    json p{{"questFinished", id}, {"isMainQuest", q->isMainQuest}};
    availableQuestTrigger(p);
    if (!q->isMainQuest) {
        // A finished side quest can itself be what another quest's task waits for, so it is
        // reported to the active ones. This may end further quests, nested in this call; each one
        // leaves the active set first, so the nesting comes to an end.
        json f{{"category", "finish"}, {"sideQuest", id}};
        taskQuestTrigger(f);
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STA_3_SIDEQUEST"}, {"questName", id}}}});
    } else {
        notifyRecentTaskHUD();
    }
}

// Sends a mark to a townsperson as a function call by event. No mark means an empty parameter
// list, which is how callers take one away. An empty name is dropped, and "multiple" is present
// only when it is true.
void QuestManager::mark(const std::string& npc, const std::optional<std::string>& m, bool multiple) {
    if (npc.empty()) return;
    json params = m ? json::array({*m}) : json::array();
    json e{{"npc", npc}, {"func", "updateQuestMark"}, {"params", params}};
    if (multiple) e["multiple"] = true;
    scene.dispatchEvent("callNPCFunction", e);
}

namespace {
bool isHelper(const QuestSystem::Task& t, const std::string& alias) {
    if (!t.helper.is_array()) return false;
    for (auto& h : t.helper)
        if (h.is_string() && h.get<std::string>() == alias) return true;
    return false;
}
} // namespace

// The mark a townsperson's own quests give him: one to offer, or one to take back.
std::optional<std::string> QuestManager::ownMark(const std::string& alias) const {
    // An offer comes before a quest under way: someone with a quest to give and another to take
    // back unfinished shows the offer. Among active quests, the first he finishes decides.
    for (auto& [id, q] : available)
        if (textOf(q->activeTrigger, "npc") == alias) return "quest-available";
    for (auto& [id, q] : active)
        if (textOf(q->finishedTrigger, "npc") == alias) return q->isCurrentTaskFinished() ? "quest-available" : "quest-progress";
    return std::nullopt;
}

void QuestManager::updateQuestMark(const ojson& record) {
    std::string alias = textOf(record, "alias");
    if (alias.empty()) return;
    std::optional<std::string> m;
    // A mark named in the record is used as it is. Without one it is worked out from the quests,
    // and if they give none either, the call below takes the old mark away.
    if (record.contains("mark") && record["mark"].is_string()) {
        m = record["mark"].get<std::string>();
    } else {
        m = ownMark(alias);
        // A helper of a main quest's current task keeps its mark when its map is read again.
        if (!m)
            for (auto& [id, q] : active)
                if (const auto* t = q->getCurrentTask(); q->isMainQuest && t && isHelper(*t, alias)) {
                    m = "quest-progress";
                    break;
                }
    }
    mark(alias, m);
}

double QuestManager::takenStamp() const {
    // The panel shows the newest main quest; two taken in one second would tie and leave the older shown.
    double stamp = wallClock ? wallClock() : 0;
    // Ends above every active stamp. With the clock at 100 and quests stamped 100 and 101, the
    // result is 102 in whichever order they are met. Without a wall clock the stamps simply count
    // up from 0.
    for (const auto& [id, q] : active)
        if (q->activeTimeStamp && *q->activeTimeStamp >= stamp) stamp = *q->activeTimeStamp + 1;
    return stamp;
}

void QuestManager::notifyRecentTaskHUD() {
    QuestPtr candidate;
    for (auto& [id, q] : active) {
        if (!q->isMainQuest) continue;
        // The first main quest stands until one with a later stamp is met. Where either stamp is
        // missing no comparison is made, and the one already chosen stays.
        if (!candidate || (q->activeTimeStamp && candidate->activeTimeStamp &&
                           *q->activeTimeStamp > *candidate->activeTimeStamp))
            candidate = q;
    }
    if (!candidate) {
        // No quest of the story under way: the step it waits for on this map, where the
        // dictionary names it (the palace door after the last fight).
        for (const auto& e : stepsHere_)
            if (Text::D().hasSentence("StoryStep-" + e)) {
                scene.dispatchEvent("updateRecentTask", {{"questName", ""},
                                                         {"questDisplayName", Text::D().longText("StoryStep")},
                                                         {"taskDescription", Text::D().longText("StoryStep-" + e)},
                                                         {"taskName", "StoryStep-" + e}});
                return;
            }
        // Neither a main quest nor a step with words: an empty record goes out, so the panel is
        // not left with the last task.
        scene.dispatchEvent("updateRecentTask", json::object());
        return;
    }
    auto& q = *candidate;
    auto* task = q.getCurrentTask();
    // Without a current task the panel keeps what it showed. This can happen between load and
    // goOnFromTheStory, which then calls here again.
    if (!task) return;
    markStepHelpers();
    // First choice is the scene the story still waits on, then where to hand the task in, and last
    // the task's own description. value_or takes ready values, so all three are worked out each
    // time and none of them may rely on being skipped.
    std::string text = sceneBefore(*task).value_or(finisherSentence(q).value_or(task->getDescriptionStr(q.isBoast)));
    scene.dispatchEvent("updateRecentTask", {{"questName", q.name},
                                             {"questDisplayName", q.displayName},
                                             {"taskDescription", text},
                                             {"taskName", task->name}});
}

// Every open story step marks its helpers, on the panel or not: the helpers of the step
// before lose theirs unless another open step needs them.
void QuestManager::markStepHelpers() {
    std::set<std::string> now, before;
    auto add = [](const json& helpers, std::set<std::string>& into) {
        if (helpers.is_array())
            for (auto& h : helpers)
                if (h.is_string()) into.insert(h.get<std::string>());
    };
    for (auto& [id, q] : active) {
        const auto* task = q->isMainQuest ? q->getCurrentTask() : nullptr;
        if (!task) continue;
        add(task->helper, now);
        // The index counts from 1, so the step before is two places down: at task 3 it is
        // tasks[1], the second. The first task has none before it. The index is set here, as there
        // is a current task.
        if (*q->currentTaskIndex > 1) add(q->tasks[*q->currentTaskIndex - 2]->helper, before);
    }
    // Both sets are complete before any mark is sent. A helper that one quest has left behind and
    // another needs now therefore keeps his mark, whatever order the quests come in.
    for (const auto& h : before)
        if (!now.count(h)) mark(h, ownMark(h), true);
    // A step of a quest under way: the mark of a quest under way, not the "!" of one to take,
    // unless the helper also has a quest to give or a finished task to take back.
    for (const auto& h : now) mark(h, ownMark(h).value_or("quest-progress"), true);
}

std::optional<std::string> QuestManager::sceneBefore(const QuestSystem::Task& task) const {
    // The story waits on a scene before the one this task waits for (the night's sleep before
    // the morning's talk): the words of that step, where the dictionary has them.
    const auto* waits = dynamic_cast<const QuestSystem::NameTask*>(&task);
    // Only a task that waits for a story event by name has a scene before it, and without a field
    // and its event manager nobody can say what has played.
    if (!waits || waits->key != "eventName" || !scene.Field || !scene.Field->EventManager) return std::nullopt;
    const auto before = Events::storyPredecessor(waits->wanted);
    // Once the scene before has started, the task's own words are right again.
    if (!before || scene.Field->EventManager->hasStarted(*before)) return std::nullopt;
    const std::string key = "StoryStep-" + *before;
    if (!Text::D().hasSentence(key)) return std::nullopt;
    return Text::D().longText(key);
}

std::optional<std::string> QuestManager::finisherSentence(QuestSystem::Quest& q) const {
    // Only for a task that is done and has to be handed in to somebody. A quest that ends by
    // itself needs no such sentence.
    if (!q.isCurrentTaskFinished() || !q.finishedTrigger.contains("npc") || q.finishedTrigger.value("auto", false) == true)
        return std::nullopt;
    // The name to show is preferred; the finisher's plain name stands in where the quest gives
    // none.
    std::string who = q.finishedTrigger.contains("npcName") ? textOf(q.finishedTrigger, "npcName") : textOf(q.finishedTrigger, "npc");
    return Text::D().longText("Quest2", {who, context_.placeName(textOf(q.finishedTrigger, "place"))});
}

void QuestManager::prepareAlly(const std::string& mapName) {
    // Asks for the allies that go along to this map, for quests whose current task is still open;
    // a task already done brings nobody.
    for (const auto& id : getActiveUnfinishedQuest()) {
        auto* t = active[id]->getCurrentTask();
        if (!t || !t->companions.is_array()) continue;
        for (auto& c : t->companions)
            if (c.is_object() && c.value("place", std::string()) == mapName && c.contains("allies") && c["allies"].is_array())
                for (auto& a : c["allies"])
                    if (a.is_string()) scene.dispatchEvent("joinAlly", {{"allyName", a.get<std::string>()}});
    }
}

std::vector<std::string> QuestManager::getActiveUnfinishedQuest(const std::optional<std::string>& place) {
    std::vector<std::string> out;
    for (auto& [id, q] : active) {
        if (q->isCurrentTaskFinished()) continue;
        auto* t = q->getCurrentTask();
        // With a place given, only quests whose current task belongs to that dungeon count.
        // Without one, a quest that has no current task can be listed too, so callers check the
        // task for null.
        if (place && (!t || t->dungeon != place)) continue;
        out.push_back(id);
    }
    return out;
}

// True only while the task is still open: once everything has been gathered, the item no longer
// counts as wanted, even before the hand-in. A missing task is harmless, as dynamic_cast of null
// gives null.
bool QuestManager::isActiveQuestItem(const std::string& item) {
    for (const auto& id : getActiveUnfinishedQuest())
        if (auto* c = dynamic_cast<QuestSystem::CountTask*>(active[id]->getCurrentTask()))
            if ((c->category == "get" || c->category == "buy") && c->targets.count(item)) return true;
    return false;
}

std::optional<std::string> QuestManager::getTaskName(const std::string& quest) const {
    auto it = active.find(quest);
    if (it == active.end()) return std::nullopt;
    auto* t = it->second->getCurrentTask();
    if (!t) return std::nullopt;
    return t->name;
}

// The order settles quests that stand in two sets: a repeatable one that is available and finished
// reads as "available". The completed set has no answer of its own, and an unknown quest gives "".
std::string QuestManager::getQuestPosition(const std::string& quest) const {
    if (active.count(quest)) return "active";
    if (available.count(quest)) return "available";
    if (locked.count(quest)) return "locked";
    if (finished.count(quest)) return "finished";
    return "";
}

void QuestManager::lockSideQuest(const std::string& quest) {
    QuestPtr q;
    for (auto* set : {&active, &available, &locked, &finished})
        if (auto it = set->find(quest); it != set->end()) {
            q = it->second;
            break;
        }
    if (!q) return;
    // Erased from all three, as it may be in two of them. Leaving it in finished would keep it
    // shut for good, since availableQuestTrigger passes over locked quests that are also finished.
    // The completed set keeps its record.
    active.erase(quest);
    available.erase(quest);
    finished.erase(quest);
    // Locked anew, it waits for its condition anew: the next report of anything must not reopen it.
    q->reset();
    q->status = "locked";
    q->availableProgress = json::object();
    locked[quest] = q;
}

void QuestManager::addTriggerArea(const std::string& name, double x, double y, double width, double height) {
    if (!layers_) return;
    // An area of the same name is taken down first; replacing only the entry would leave the old
    // one undisposed.
    if (auto old = triggerAreas.find(name); old != triggerAreas.end()) old->second->dispose();
    triggerAreas[name] = TriggerArea::make(*layers_, "questTrigger", name, x, y, width, height);
}

nlohmann::json QuestManager::probe(const platform::ProbeKeys& want) const {
    json j;
    for (auto [key, set] : {std::pair{"locked", &locked}, std::pair{"available", &available}, std::pair{"active", &active},
                            std::pair{"finished", &finished}, std::pair{"completed", &completed}}) {
        // Sets nobody asked for are not built, as describing each quest's progress takes work. The
        // count of main quests and the area names are given in any case.
        if (!want.wants(key)) continue;
        json s = json::object();
        for (auto& [id, q] : *set) {
            json e{{"status", q->status}, {"main", q->isMainQuest}};
            if (auto* t = q->getCurrentTask()) {
                e["currentTask"] = t->name;
                e["currentTaskIndex"] = *q->currentTaskIndex;
                e["progress"] = t->getDescriptionStr(q->isBoast, true);
                e["taskFinished"] = t->isFinished(q->isBoast).first;
            }
            s[id] = e;
        }
        j[key] = s;
    }
    j["mainQuestFinished"] = mainQuestFinished;
    j["triggerAreas"] = json::array();
    for (auto& [n, a] : triggerAreas) j["triggerAreas"].push_back(n);
    return j;
}

} // namespace Script::Game::Fields
