/*
 * Runs one dungeon from its start to its result: reads the record, gathers damage, time and rooms,
 * decides when the goal is met, and turns the figures into a rank and a prize. load() starts the
 * run. Progress events ask isFinishDungeon(), and a met goal or a time dungeon's timer leads to
 * clearDungeon(), which sweeps the field and shows the banner. After a delay displayResult()
 * scores the run, resets it and sends the result out. clearDungeonTimer serves both the time limit
 * and that delay, so only one of them can be pending.
 */
#include "Script/Game/Fields/DungeonManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/OpenTriggers.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "Text/TownList.h"

namespace Script::Game::Fields {

namespace {
// The sections in which a dungeon cannot be cleared and the revive is free.
const std::map<std::pair<std::string, std::string>, std::string>& tutorialSections() {
    static const std::map<std::pair<std::string, std::string>, std::string> table{
        {{"Tutorial", "2"}, "Tutorial-Attack"},
        {{"Tutorial", "3"}, "Tutorial-Potion"},
        {{"Tutorial", "5"}, "Tutorial-Split-Tutorial-Dagger"},
        {{"Tutorial-soul", "1"}, "Tutorial-Wanted"}};
    return table;
}

// The goals isFinishDungeon() can judge. A new one needs a branch there as well, since a type
// without a branch counts as met.
const char* kRequisites[] = {"kill", "boss", "section", "time"};

// Gives nothing for a missing key, a value that is not a number or one that is not finite, so each
// caller picks its own fallback with value_or.
std::optional<double> numberOf(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return std::nullopt;
    const double v = j[key].get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::string textOf(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Only a real boolean true counts; 1 or "true" reads as false.
bool flagOf(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_boolean() && j[key].get<bool>();
}

// Asks the question by event: listeners write their number into the event's count, and the
// dispatched event is read back at once.
int countOf(const char* event, const nlohmann::json& payload) {
    nlohmann::json e = scene.dispatchEvent(event, payload);
    // Nobody counting (no gates on this build) counts none.
    return e.contains("count") && e["count"].is_number() ? e["count"].get<int>() : 0;
}
} // namespace

// ---- records -------------------------------------------------------------------------------------

ChestTable DungeonRecord::chestFrom(const std::string& where, const nlohmann::json& j) {
    ChestTable t;
    if (!j.is_array()) {
        platform::log().warning("Text.Dungeons: " + where + " has no chest table; no prize is given");
        return t;
    }
    // List 0 holds the prizes of rank 1 and list 4 those of rank 5. Further lists are ignored, and
    // a missing one leaves its rank without a prize.
    for (size_t r = 0; r < 5 && r < j.size(); ++r) {
        if (!j[r].is_array()) continue;
        for (auto& e : j[r]) {
            const std::string item = textOf(e, "name");
            // An entry without num means one piece. A num of 0.5 is refused, 2.7 becomes 2 and 150
            // becomes 99.
            const double num = numberOf(e, "num").value_or(1);
            if (item.empty() || !Text::ItemList::instance().row(item) || !(num >= 1)) {
                platform::log().warning("Text.Dungeons: " + where + " rank " + std::to_string(r + 1) +
                                        " names no item of the item table (\"" + item + "\"); the entry is left out");
                continue;
            }
            t[r].push_back({item, static_cast<int>(std::min(num, 99.0))});
        }
    }
    return t;
}

// Only a value that is not an object is refused outright. Wrong or missing fields fall back to
// defaults, so a damaged record still gives a playable run.
std::optional<DungeonRecord> DungeonRecord::fromJson(const std::string& id, const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    DungeonRecord d;
    d.maxScore = numberOf(j, "maxScore").value_or(0);
    d.expBonus = numberOf(j, "expBonus").value_or(0);
    // A random dungeon's prize comes from the story stage's table at load, not from its record.
    if (id.find("Random") == std::string::npos || j.contains("itemChest"))
        d.itemChest = chestFrom(id, j.contains("itemChest") ? j["itemChest"] : nlohmann::json());
    d.requisiteType = textOf(j, "requisiteType");
    if (!d.requisiteType.empty() &&
        std::none_of(std::begin(kRequisites), std::end(kRequisites), [&](const char* k) { return d.requisiteType == k; })) {
        platform::log().warning("Text.Dungeons: " + id + " has the unknown requisite \"" + d.requisiteType +
                                "\"; the run clears at its first check");
        // An empty type takes the last branch of isFinishDungeon(), which counts as met; left as
        // it was, the type would end there too, but every reader of the record would see a goal
        // that does not exist.
        d.requisiteType.clear();
    }
    const auto& req = j.contains("requisite") && j["requisite"].is_object() ? j["requisite"] : nlohmann::json::object();
    d.boss = textOf(req, "boss");
    // The last section may be written as a number or as text; 5 becomes "5", because sections are
    // compared as text.
    d.last = req.contains("last") && req["last"].is_number() ? std::to_string(req["last"].get<int>()) : textOf(req, "last");
    d.time = numberOf(req, "time");
    if (req.contains("party") && req["party"].is_object())
        for (auto& [n, on] : req["party"].items())
            if (on.is_boolean() && on.get<bool>()) d.party.insert(n);
    // A time goal is met only by the timer load() starts, and that needs a time. Without one the
    // run could never end, so the type is cleared.
    if (d.requisiteType == "time" && !d.time) {
        platform::log().warning("Text.Dungeons: " + id + " is a time dungeon without a time; it clears at its first check");
        d.requisiteType.clear();
    }
    const auto& ss = j.contains("scoreStats") && j["scoreStats"].is_object() ? j["scoreStats"] : nlohmann::json::object();
    d.scoreStats.baseTime = numberOf(ss, "baseTime");
    // Clamped before the cast, since converting a double that does not fit an int is undefined.
    if (auto r = numberOf(ss, "baseRoom")) d.scoreStats.baseRoom = static_cast<int>(std::clamp(*r, 0.0, 1000.0));
    d.isRandomDungeon = flagOf(j, "isRandomDungeon");
    d.repeatable = flagOf(j, "repeatable");
    return d;
}

nlohmann::json ScoreRecord::scoreJson() const {
    return {{"score", score}, {"rank", rank}, {"bonusExp", bonusExp}, {"timeRank", timeRank}, {"damageRank", damageRank}, {"roomRank", roomRank}};
}
nlohmann::json ScoreRecord::calculationJson() const { return {{"time", time}, {"damage", damage}, {"room", room}}; }

// ---- life ----------------------------------------------------------------------------------------

DungeonManager::DungeonManager(Field* field) : field_(field) {
    // Each registration is kept with its event name, because the destructor needs both to remove
    // handlers that capture this object.
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("addDungeonScore", [this](nlohmann::json& e) { addDungeonScore(e); });
    on("checkDungeonProgress", [this](nlohmann::json& e) { checkDungeonProgress(e); });
    // Test tooling: a scenario about something else ends the run so that no clear interrupts it.
    on("debugDungeon", [this](nlohmann::json& e) {
        if (flagOf(e, "cancel")) cancel();
    });
    startTime = pausedTime = now();
}

DungeonManager::~DungeonManager() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
    // The callbacks use this object, so neither timer may outlive it.
    for (auto* t : {&clearDungeonTimer, &failSafeTimer})
        if (*t) platform::timers().cancel(*t);
}

double DungeonManager::now() const { return platform::frameClock().nowMs(); }

// Ends whatever run there is without telling anyone. Timers and banner go first, so that nothing
// left from the old run can fire into the next one.
void DungeonManager::reset() {
    for (auto* t : {&clearDungeonTimer, &failSafeTimer}) {
        if (*t) platform::timers().cancel(*t);
        t->reset();
    }
    removeBanner();
    isActive = isFinished = checking = false;
    damage = soulUsed = overkill = 0;
    startTime = pausedTime = now();
    lastSection.clear();
    rooms.clear();
    record.reset();
    tmpGroup_.reset();
}

void DungeonManager::cancel() {
    // The quests are told before the reset, while the run's state is still there.
    if (!name.empty()) scene.dispatchEvent("taskQuestOnDungeon", {{"dungeon", name}, {"result", "cancelled"}});
    reset();
}

// Starts a run if the map has a record. The reset comes before the lookup, so a map without a
// record also ends the previous run and leaves isActive false.
void DungeonManager::load(const std::string& dungeonName) {
    reset();
    auto table = platform::data().get("Text.Dungeons");
    if (!table || !table->is_object() || !table->contains(dungeonName)) {
        platform::log().info("DungeonManager: the battle map \"" + dungeonName + "\" has no dungeon record; no run");
        return;
    }
    auto rec = DungeonRecord::fromJson(dungeonName, nlohmann::json((*table)[dungeonName]));
    if (!rec) {
        platform::log().warning("Text.Dungeons: the record of " + dungeonName + " is not a record; no run");
        return;
    }
    record = rec;
    name = dungeonName;
    soulUsed = 0;
    rooms.clear();
    startTime = now();
    isActive = true;
    isFinished = false;
    // Chosen at load and kept in the record, so story events that start during the run do not
    // change its prize.
    if (dungeonName.find("Random") != std::string::npos) record->itemChest = dynamicChest();
    lastSection = record->last;
    // The timer calls clearDungeon() directly, since isFinishDungeon() answers false for this
    // type. The callback empties the handle first, because clearDungeon() cancels whatever the
    // handle holds and then uses it for its own delay.
    if (record->requisiteType == "time" && record->time) {
        auto life = std::weak_ptr<int>(alive_);
        clearDungeonTimer = platform::timers().performWithDelay(
            *record->time, [this](const platform::TimerEvent&) {
                clearDungeonTimer.reset();
                clearDungeon();
            }, 1, alive_);
    }
    scene.dispatchEvent("trackDungeonProgress", {{"dungeonName", name}, {"completed", false}});
    scene.dispatchEvent("taskQuestOnDungeon", {{"dungeon", name}, {"result", "started"}});
}

// The first event in the list that has started and has a table wins, so the order decides: with
// both Hadjara-End and Tutorial-Djinn started, Hadjara-End's chest is used. A started event
// without a table is passed over, and default serves when none fits.
ChestTable DungeonManager::dynamicChest() const {
    auto table = platform::data().get("Text.Dungeons");
    const nlohmann::json random =
        table && table->is_object() && table->contains("RandomDungeon") ? nlohmann::json((*table)["RandomDungeon"]) : nlohmann::json::object();
    for (const char* ev : {"Hadjara-End", "Hadjara-Start", "Golem-End", "Mayor-End", "BM-Found", "EvilShaman-Meeting",
                           "Armadillo-Meeting-End-2", "Tutorial-Djinn"})
        if (field_ && field_->hasStarted(ev) && random.contains(ev)) return DungeonRecord::chestFrom(std::string("RandomDungeon.") + ev, random[ev]);
    return DungeonRecord::chestFrom("RandomDungeon.default", random.contains("default") ? random["default"] : nlohmann::json());
}

void DungeonManager::addDungeonScore(const nlohmann::json& e) {
    // Damage outside a run is not counted, so it cannot spoil the rank of the next one.
    if (!isActive) return;
    damage += numberOf(e, "damage").value_or(0);
    overkill += numberOf(e, "overkill").value_or(0);
}

// Looks up the current scene and section; both must match. clearDungeon() uses only whether there
// is an answer, not its text.
std::optional<std::string> DungeonManager::isOnTutorial() const {
    auto it = tutorialSections().find({scene.current, scene.section});
    if (it == tutorialSections().end()) return std::nullopt;
    return it->second;
}

// ---- progress ------------------------------------------------------------------------------------

void DungeonManager::checkDungeonProgress(const nlohmann::json& e) {
    // The repeated event carries failSafe again, so the check renews itself every FAILSAFE_DELAY
    // until clearDungeon() or reset() cancels the timer. A newer request replaces the waiting one.
    // The enemy's name is copied because the event is gone when the timer fires.
    if (flagOf(e, "failSafe")) {
        if (failSafeTimer) platform::timers().cancel(failSafeTimer);
        const std::string killed = textOf(e, "killedEnemy");
        failSafeTimer = platform::timers().performWithDelay(
            FAILSAFE_DELAY, [this, killed](const platform::TimerEvent&) {
                failSafeTimer.reset();
                scene.dispatchEvent("checkDungeonProgress", {{"killedEnemy", killed}, {"failSafe", true}});
            }, 1, alive_);
    }
    const bool playerDead = flagOf(e, "playerIsDead");
    // Every death on a battle map is offered the revive, with a record or without.
    if (playerDead && !isRevive && scene.type == SceneKind::Battle) {
        // A death seen again from the pause menu was counted when it happened.
        if (!flagOf(e, "fromPause")) scene.dispatchEvent("trackDeath", {{"dungeonName", name}});
        // Set before the offer opens, so that another death report meanwhile does not open a
        // second one.
        isRevive = true;
        reviveConfirmation(flagOf(e, "fromPause"), false);
        return;
    }
    if (!isActive) return;
    const std::string fallen = textOf(e, "partyIsDead");
    // Only the fall of a companion named in the record's party brings the offer. For any other the
    // report ends here too, without testing for a clear.
    if (!fallen.empty() && !isRevive) {
        if (record && record->party.count(fallen)) {
            isRevive = true;
            scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
            reviveConfirmation(flagOf(e, "fromPause"), true);
        }
        return;
    }
    const bool heroDying = field_ && field_->Player && field_->Player->isState("die");
    // A dying hero holds the clear back, checking stops a count event from leading into a second
    // check, and isFinished stops a second clear while the result is still waiting.
    if (!heroDying && !checking && !isFinished && isFinishDungeon(e)) clearDungeon();
}

bool DungeonManager::isFinishDungeon(const nlohmann::json& e) {
    if (!record) return false;
    // The story's step on this map is still to come: the run ends with its scene, not before.
    if (field_ && field_->EventManager)
        if (auto step = heldStoryStep(*field_->EventManager, field_->world())) {
            platform::log().once(platform::LogLevel::Info, "dungeon-held:" + name + ":" + step->event,
                                 "DungeonManager: " + name + " is not cleared while its step \"" + step->event + "\" is to come");
            return false;
        }
    // Set only around the count events below. The returns above come earlier, so they cannot leave
    // it set and block later checks.
    checking = true;
    auto noneLeft = [](const nlohmann::json& payload) {
        // Enemies are asked first; gates are asked only when no enemy is left, since an open gate
        // may still matter then.
        return countOf("noEnemiesLeft", payload) == 0 && countOf("noGatesLeft", payload) == 0;
    };
    bool met = false;
    const std::string& type = record->requisiteType;
    if (type == "kill") met = noneLeft(nlohmann::json::object());
    else if (type == "boss") met = textOf(e, "killedEnemy") == record->boss || (!isFinished && noneLeft(nlohmann::json::object()));
    else if (type == "section") met = noneLeft({{"section", lastSection}});
    else if (type == "time") met = false;
    else met = true;
    checking = false;
    return met;
}

// ---- ranking ---------------------------------------------------------------------------------------

std::string DungeonManager::rankLetter(int r) {
    // Rank 1 is D and rank 5 is S; values outside that range take the nearest letter.
    static const char* letters[] = {"D", "C", "B", "A", "S"};
    return letters[std::clamp(r, 1, 5) - 1];
}

// Works only from the figures handed in, without touching the run. Time, rooms and damage each
// gain one step for every limit they meet, and the three are then averaged.
ScoreRecord DungeonManager::rank(const RunFigures& f, double maxScore) {
    ScoreRecord s;
    if (f.scoreStats.baseTime) {
        const double base = *f.scoreStats.baseTime;
        s.time = std::to_string(static_cast<long long>(std::ceil(f.elapsedMs / 1000))) + "/" +
                 std::to_string(static_cast<long long>(base));
        // With a base of 100 seconds the limits are 160, 140, 120 and 100. A run of 130 seconds
        // meets the first two and gains two steps. Without a baseTime the time rank keeps its
        // starting value.
        for (double factor : {1.6, 1.4, 1.2, 1.0})
            if (f.elapsedMs <= base * 1000 * factor) ++s.timeRank;
    }
    if (f.scoreStats.baseRoom) {
        const int base = *f.scoreStats.baseRoom;
        int n = f.rooms + (f.map == "DungeonOasis3" ? 3 : 0);
        // Capped so that the credit of 3 rooms cannot show more rooms than the base.
        n = std::min(n, base);
        s.room = std::to_string(n) + "/" + std::to_string(base);
        // The limits are the last four counts up to the base: for 10 rooms they are 7, 8, 9 and
        // 10, so 8 visited rooms gain two steps.
        for (int i = 1; i <= 4; ++i)
            if (base - 4 + i <= n) ++s.roomRank;
    }
    const double d = std::ceil(f.damage);
    // The figure after the slash is the strictest limit, a fifth of full HP. With 200 HP the
    // limits are 300, 200, 100 and 40, so 90 damage reads "90/40" and gains three steps.
    s.damage = std::to_string(static_cast<long long>(d)) + "/" + std::to_string(static_cast<long long>(std::ceil(f.fullHP * 0.2)));
    for (double factor : {1.5, 1.0, 0.5, 0.2})
        if (d <= std::ceil(f.fullHP * factor)) ++s.damageRank;
    // The average is rounded up: 4, 3 and 3 make 10 / 3 = 3.33 and so rank 4. With a maxScore of
    // 100 that scores 400.
    s.rank = static_cast<int>(std::ceil((s.timeRank + s.damageRank + s.roomRank) / 3.0));
    s.score = s.rank * maxScore;
    return s;
}

// Must run before reset(), which clears the damage, rooms, start time and record it reads. It does
// more than count: it stores the rank and lets the summon button, hidden by clearDungeon(), show
// again.
ScoreRecord DungeonManager::countScore() {
    RunFigures f;
    f.elapsedMs = std::abs(now() - startTime);
    f.damage = damage;
    f.fullHP = field_ && field_->Player ? field_->Player->stats->getFullHP() : 0;
    f.rooms = static_cast<int>(std::count_if(rooms.begin(), rooms.end(), [](auto& r) { return r.second; }));
    f.scoreStats = record ? record->scoreStats : ScoreStats{};
    f.map = name;
    ScoreRecord s = rank(f, record ? record->maxScore : 0);
    s.bonusExp = record ? record->expBonus : 0;
    // The best rank only rises.
    if (field_ && field_->PlaceManager) field_->PlaceManager->keepRank(name, s.rank);
    if (scene.HUD && scene.HUD->Actions && scene.HUD->Actions->summonBtn) scene.HUD->Actions->summonBtn->shouldHidden = false;
    if (scene.IAPPManager) scene.IAPPManager->checkActualRuby();
    return s;
}

// Draws nothing itself: the first list holds the entries of the given rank, the second those of
// all ranks from the lowest up. Without a record both are empty.
std::pair<std::vector<ChestEntry>, std::vector<ChestEntry>> DungeonManager::randomItemChest(int r) const {
    std::vector<ChestEntry> all;
    if (!record) return {};
    for (auto& list : record->itemChest) all.insert(all.end(), list.begin(), list.end());
    return {record->itemChest[static_cast<size_t>(std::clamp(r, 1, 5) - 1)], all};
}

// ---- the clear ---------------------------------------------------------------------------------------

void DungeonManager::clearDungeon() {
    // The repeating check is stopped before the tutorial return below, so it ends in every case.
    if (failSafeTimer) platform::timers().cancel(failSafeTimer);
    failSafeTimer.reset();
    nlohmann::json djinns = nlohmann::json::array();
    if (field_ && field_->Player && field_->Player->DjinnHandler)
        for (const auto& id : field_->Player->DjinnHandler->getActiveDjinns())
            if (!id.empty()) djinns.push_back(id);
    scene.dispatchEvent("trackDungeonProgress", {{"dungeonName", name}, {"completed", true}, {"djinns", djinns}});
    // In a tutorial section the completion is reported, but isFinished stays false and neither
    // banner, sweep nor result follows.
    if (isOnTutorial()) return;
    // Set before the enemies are swept away, so a progress check caused by their deaths cannot
    // clear the dungeon again.
    isFinished = true;
    if (clearDungeonTimer) platform::timers().cancel(clearDungeonTimer);
    clearDungeonTimer = platform::timers().performWithDelay(
        CLEAR_DELAY, [this](const platform::TimerEvent&) {
            clearDungeonTimer.reset();
            displayResult();
        }, 1, alive_);
    if (field_ && field_->MediaManager) {
        field_->MediaManager->stopBGM();
        field_->MediaManager->playSound("something-clear");
        field_->MediaManager->playSound("dungeon-clear");
    }
    showBanner();
    if (field_) {
        if (field_->EnemyManager) {
            field_->EnemyManager->removeAllTriggers();
            // Swept away: no experience, no loot, and no kill for the quests.
            field_->EnemyManager->killAll({{"withoutExp", true}, {"withoutItem", true}, {"withoutReport", true}});
        }
        // Living allies get the same status reset as the hero; fallen ones are left alone.
        if (field_->FieldObjectManager) field_->FieldObjectManager->disarmAll();
        if (field_->Player && field_->Player->status) field_->Player->status->reset(true);
        if (field_->AllyManager)
            for (auto& a : field_->AllyManager->allies)
                if (!a->isDead() && a->status) a->status->reset(true);
    }
    if (scene.HUD && scene.HUD->Actions && scene.HUD->Actions->summonBtn) {
        auto& b = *scene.HUD->Actions->summonBtn;
        // Stays set until countScore() lifts it, so the button remains hidden through the banner.
        b.shouldHidden = true;
        b.hideSummon();
    }
    // With the hero dead the timer just started is held and the banner hidden, so the result waits
    // for resume().
    if (field_ && field_->Player && field_->Player->isDead()) pause();
}

void DungeonManager::showBanner() {
    removeBanner();
    clearGroup_ = std::make_shared<platform::Group>();
    clearGroup_->name = "dungeon-clear";
    const double cx = HUDParts::Screen::width() / 2, cy = HUDParts::Screen::height() / 2;
    // The group sits at the centre of the screen and its children at 0,0, so the zoom closes in on
    // the middle.
    clearGroup_->x = cx;
    clearGroup_->y = cy;
    auto backdrop = platform::newRect(clearGroup_.get(), 0, 0, 1000, 1000);
    backdrop->fill = platform::Color{0, 0, 0, 1};
    backdrop->alpha = 0;
    // The raw dungeon name stands in when the town list has no row for it.
    std::string place = name;
    if (const auto* row = Text::TownList::instance().row(name)) place = row->displayName;
    auto text = platform::newText(clearGroup_.get(), Text::D().longText("AlertMessage2", {Text::SentenceArg(place)}), 0, 0, "", 28);
    text->name = "dungeon-clear-text";
    clearPanel_ = text;
    // Starts at thirty times its size and shrinks to normal, while the black backdrop fades in to
    // 0.2.
    clearGroup_->xScale = clearGroup_->yScale = 30;
    if (scene.frontScene && scene.frontScene->parent()) scene.frontScene->parent()->insert(clearGroup_);
    platform::TransitionParams zoom;
    zoom.to = {{"xScale", 1}, {"yScale", 1}};
    zoom.time = 200;
    zoom.easing = "inQuad";
    bannerZoom_ = platform::transitions().to(clearGroup_, zoom);
    platform::TransitionParams dim;
    dim.to = {{"alpha", 0.2}};
    dim.time = 200;
    platform::transitions().to(backdrop, dim);
}

void DungeonManager::removeBanner() {
    // The zoom is cancelled before its group is removed, so it does not go on driving a group
    // taken off the screen. Without a banner the whole call does nothing.
    if (bannerZoom_) platform::transitions().cancel(bannerZoom_);
    bannerZoom_.reset();
    if (clearGroup_) clearGroup_->removeSelf();
    clearGroup_.reset();
    clearPanel_.reset();
}

void DungeonManager::displayResult() {
    removeBanner();
    // Score and prize are taken before reset() drops the record. The reset in turn comes before
    // the events, so any progress check they cause finds no active run.
    ScoreRecord s = countScore();
    auto [prize, all] = randomItemChest(s.rank);
    const std::string dungeon = name;
    reset();
    auto list = [](const std::vector<ChestEntry>& v) {
        nlohmann::json j = nlohmann::json::array();
        for (auto& e : v) j.push_back({{"name", e.name}, {"num", e.num}});
        return j;
    };
    // Kept after the run has ended, for probe().
    lastResult = {{"dungeon", dungeon}, {"score", s.scoreJson()}, {"calculation", s.calculationJson()},
                  {"randomItem", list(prize)}, {"allItem", list(all)}};
    scene.dispatchEvent("pause", nlohmann::json::object());
    scene.dispatchEvent("hideAlertMessage", {{"time", 0}});
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    scene.dispatchEvent("displayClearDungeon", {{"isCleared", true},
                                                {"score", s.scoreJson()},
                                                {"calculation", s.calculationJson()},
                                                {"randomItem", list(prize)},
                                                {"allItem", list(all)}});
    // The quests hear of the clear only after the result screen has been asked for.
    scene.dispatchEvent("taskQuestTrigger", {{"category", "clear"}, {"dungeon", dungeon}});
    scene.dispatchEvent("taskQuestOnDungeon", {{"dungeon", dungeon}, {"result", "finished"}});
}

// ---- pause and parking ----------------------------------------------------------------------------

void DungeonManager::setOnEvent(bool flag) { flag ? pause() : resume(); }

// Holds both timers, hides the banner and notes the moment, which resume() needs to leave the
// pause out of the elapsed time.
void DungeonManager::pause() {
    FieldManager::pause();
    for (auto* t : {&clearDungeonTimer, &failSafeTimer})
        if (*t) platform::timers().pause(*t);
    if (clearGroup_) clearGroup_->isVisible = false;
    pausedTime = now();
    if (scene.type == SceneKind::Battle && !isPaused) {
        parked_ = {true, damage, startTime, pausedTime, lastSection, rooms};
        isPaused = true;
    }
}

// Undoes pause(): timers run on from where they were held and a hidden banner comes back.
void DungeonManager::resume() {
    FieldManager::resume();
    for (auto* t : {&clearDungeonTimer, &failSafeTimer})
        if (*t) platform::timers().resume(*t);
    if (clearGroup_) clearGroup_->isVisible = true;
    if (isPaused) {
        if (scene.type == SceneKind::Battle) {
            if (parked_.haveData) {
                damage = parked_.damage;
                startTime = parked_.startTime;
                pausedTime = parked_.pausedTime;
                lastSection = parked_.lastSection;
                rooms = parked_.rooms;
                // A parked copy is used once, so a later resume cannot bring back old figures.
                parked_.haveData = false;
                rooms[scene.section] = true;
                // The rooms before the one a scene leaves the hero in are no longer his to
                // visit: one the story carried him past is not held against the run.
                if (scene.mapTable)
                    for (const auto& [id, sec] : scene.mapTable->section)
                        if (sectionBefore(id, scene.section)) rooms[id] = true;
            }
            // Moves the start on by the length of the pause. Started at 1000, paused at 5000 and
            // resumed at 8000, it becomes 4000, and the elapsed time is still 4000.
            startTime += now() - pausedTime;
            pausedTime = 0;
        }
        isPaused = false;
    }
}

nlohmann::json DungeonManager::probe() const {
    // Only rooms marked true are listed, the same ones countScore() counts.
    nlohmann::json visited = nlohmann::json::array();
    for (auto& [r, on] : rooms)
        if (on) visited.push_back(r);
    // While paused, timeMs is measured to the moment of the pause and so stands still.
    // clearPending is also true during a time dungeon's countdown, because that shares
    // clearDungeonTimer.
    nlohmann::json j{{"name", name},
                     {"isActive", isActive},
                     {"isFinished", isFinished},
                     {"isPaused", isPaused},
                     {"isRevive", isRevive},
                     {"damage", damage},
                     {"rooms", visited},
                     {"timeMs", isActive ? (isPaused ? pausedTime : now()) - startTime : 0},
                     {"requisiteType", record ? nlohmann::json(record->requisiteType) : nlohmann::json(nullptr)},
                     {"bannerShown", clearGroup_ != nullptr && clearGroup_->isVisible},
                     {"clearPending", clearDungeonTimer != nullptr},
                     {"result", lastResult}};
    j["revive"] = {{"state", offerState}, {"ally", allyOffer}, {"cost", offerCost}};
    if (field_ && field_->PlaceManager) j["bestRanks"] = field_->PlaceManager->ranks;
    return j;
}

} // namespace Script::Game::Fields
