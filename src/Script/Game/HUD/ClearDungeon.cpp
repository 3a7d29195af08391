/*
 * Runs the result screen of a cleared dungeon as a chain of steps, with the step's name held in
 * current. The displayClearDungeon event loads the data and starts the chain; timers, the stamp's
 * transition and taps then push it on. A counting step has a start method that animates towards a
 * value and a finish method that stops the timer, writes the final value and enters the next step,
 * so a tap can cut the animation short without changing the result. Wanted points and experience
 * are paid in those finish methods. initialize has to run before a showing, since it builds the
 * widgets the steps write to.
 */
#include "Script/Game/HUD/ClearDungeon.h"

#include <algorithm>
#include <cmath>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/DungeonManager.h"
#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"

namespace Script::Game::HUDParts {

namespace {
// These three lists run in parallel, indexed by rankIndex_: dictionary word and widget name, key
// in score, key in calculation. Index 1 gives damage-rank, damageRank and damage. startRank and
// tap spell out the kRankKeys names again as step names, so a renamed rank must be changed there
// too.
const char* kRows[] = {"time-rank", "damage-rank", "room-rank"};
const char* kRankKeys[] = {"timeRank", "damageRank", "roomRank"};
const char* kCalcKeys[] = {"time", "damage", "room"};

// Clamped before the cast because converting a double that int can't hold is undefined. The
// fraction is cut, so 2.7 gives 2.
int intOf(const nlohmann::json& j, const char* key, int fallback) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? static_cast<int>(std::clamp(j[key].get<double>(), -1e9, 1e9)) : fallback;
}
double numberOf(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0;
}
// Null without a field or a player, so callers test it before use.
Creatures::Player* hero() { return scene.Field ? scene.Field->Player.get() : nullptr; }
void sound(const std::string& n) {
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->playSound(n);
}
} // namespace

ClearDungeon::ClearDungeon(HUD& root) : root_(root) {
    name = "ClearDungeon";
    isVisible = false;
}

// The listener and the stamp's transition hold a raw this, so both are taken down with the object.
ClearDungeon::~ClearDungeon() {
    if (listener_) scene.removeEventListener("displayClearDungeon", listener_);
    stopTimer();
    if (stampTrans_) platform::transitions().cancel(stampTrans_);
}

void ClearDungeon::initialize() {
    // listener_ is set at the very end, so a non-zero value means the widgets exist. Building
    // twice would append three more rows to labels_ and values_.
    if (listener_) return;
    const double w = Screen::width(), h = Screen::height();
    touchArea_ = platform::newRect(this, w / 2, h / 2, w, h);
    touchArea_->fill = platform::Color{0.08, 0.06, 0.04, 1};
    touchArea_->alpha = 0.6;
    touchArea_->name = "clear-bg";
    touchArea_->isHitTestable = true;
    touchArea_->onTouch = [this](platform::TouchEvent& e) {
        if (e.phase == "ended") tap();
        return true;
    };
    title_ = platform::newText(this, Text::D().longText("ClearDungeon2"), w / 2, 20, "", 20);
    title_->name = "clear-title";
    wanted_ = platform::newText(this, "", w * 0.25, h * 0.45, "", 18);
    wanted_->name = "wanted-value";
    // What the number is: the hero's bounty, under the poster's words, and the score heading the rows.
    platform::newText(this, Text::D().words("dead-or-alive"), w * 0.25, h * 0.45 - 26, "", 13)->name = "wanted-label";
    platform::newText(this, Text::D().words("score"), w * 0.72, h * 0.22 - 28, "", 16)->name = "score-label";
    // labels_ and values_ grow together, so one index serves both, and reset relies on their equal
    // length. Rows stand 28 apart; the bonus lines take places 4 and 5 of the same grid.
    for (int i = 0; i < 3; ++i) {
        labels_.push_back(platform::newText(this, Text::D().words(kRows[i]), w * 0.62, h * 0.22 + 28 * i, "", 14));
        values_.push_back(platform::newText(this, "", w * 0.88, h * 0.22 + 28 * i, "", 16));
        labels_.back()->name = std::string("rank-label-") + kRows[i];
        values_.back()->name = std::string("rank-value-") + kRows[i];
    }
    bonusItemText_ = platform::newText(this, "", w * 0.72, h * 0.22 + 28 * 4, "", 14);
    bonusItemText_->name = "bonus-item";
    bonusExpText_ = platform::newText(this, "", w * 0.72, h * 0.22 + 28 * 5, "", 14);
    bonusExpText_->name = "bonus-exp";
    // Below the rows it ranks, clear of the bonus it is followed by.
    stampText_ = platform::newText(this, "", w * 0.75, h * 0.22 + 28 * 5 + 52, "", 40);
    stampText_->name = "rank-stamp";
    stampText_->rotation = 22.5;
    // Added after the rows, so its shade is drawn over them. Hiding this group hides the shade,
    // the chest and both prize texts at once.
    prizePanel_ = platform::newGroup(this);
    prizeShade_ = platform::newRect(prizePanel_.get(), w / 2, h / 2, w, h);
    prizeShade_->fill = platform::Color{0, 0, 0, 1};
    prizeShade_->alpha = 0.75;
    // Its own line under the title, never touching it.
    chooseText_ = platform::newText(prizePanel_.get(), Text::D().words("choose-prize"), w / 2, 62, "", 20);
    chooseText_->name = "choose-prize";
    // The chest the player taps: a box, its lid and its lock.
    chest_ = platform::newGroup(prizePanel_.get());
    chest_->name = "prize-chest";
    chest_->x = w / 2;
    chest_->y = h / 2 + 48; // its opened lid stays under the room rank's row
    // Offsets are relative to the chest group: the box spans -14 to 38 and the lid -37 to -11, so
    // the closed lid overlaps the box by 3. closeChest repeats the lid's -24 and has to change
    // with it.
    auto box = platform::newRoundedRect(chest_.get(), 0, 12, 96, 52, 6);
    box->fill = platform::Color{0.55, 0.33, 0.14, 1};
    box->stroke = platform::Color{0.93, 0.72, 0.25, 1};
    box->strokeWidth = 3;
    auto lid = platform::newRoundedRect(chest_.get(), 0, -24, 104, 26, 10);
    lid->fill = platform::Color{0.45, 0.26, 0.1, 1};
    lid->stroke = box->stroke;
    lid->strokeWidth = 3;
    lid->name = "prize-chest-lid";
    chestLid_ = lid;
    auto lock = platform::newCircle(chest_.get(), 0, -10, 9);
    lock->fill = platform::Color{0.98, 0.8, 0.3, 1};
    chestLock_ = lock;
    // Under the chest, where the rank rows above and the stamp to the right leave it room.
    prizeText_ = platform::newText(prizePanel_.get(), "", w / 2, chest_->y + 62, "", 18);
    prizeText_->name = "prize";
    prizePanel_->isVisible = false;
    listener_ = scene.addEventListener("displayClearDungeon", [this](nlohmann::json& e) { displayClearDungeon(e); });
}

// The player reads an item's name in his language, never its key.
std::string ClearDungeon::itemName(const std::string& id) {
    const auto* row = Text::ItemList::instance().row(id);
    return row ? row->displayName : id;
}

// timer_ holds one count or pause at a time. The running one is stopped before a new one is
// stored, or its handle would be lost and the old count would go on.
void ClearDungeon::stopTimer() {
    if (timer_) platform::timers().cancel(timer_);
    timer_.reset();
}

double ClearDungeon::heroWanted() const {
    auto* p = hero();
    return p && p->playerStats ? p->playerStats->wantedPoint : 0;
}

// ---- display and counts -----------------------------------------------------------------------

void ClearDungeon::displayClearDungeon(const nlohmann::json& e) {
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->clearPausedSFX();
    // Both are forced to objects because the JSON library's value() throws on other types. With an
    // empty score the ranks fall back to 1, the score and bonus to 0.
    score = e.contains("score") && e["score"].is_object() ? e["score"] : nlohmann::json::object();
    calculation = e.contains("calculation") && e["calculation"].is_object() ? e["calculation"] : nlohmann::json::object();
    itemChest.clear();
    allItem.clear();
    if (e.contains("randomItem") && e["randomItem"].is_array())
        for (auto& i : e["randomItem"]) itemChest.push_back(i);
    if (e.contains("allItem") && e["allItem"].is_array())
        for (auto& i : e["allItem"]) allItem.push_back(i);
    bonusItem.reset();
    prize = nullptr;
    // Taken before finishScore pays the score: the display counts up from here, and the final
    // total is this amount plus the score.
    wantedBefore_ = heroWanted();
    scoreShown_ = 0;
    wanted_->text = std::to_string(static_cast<long long>(wantedBefore_));
    bonusItemText_->isVisible = bonusExpText_->isVisible = false;
    stampText_->isVisible = false;
    isVisible = true;
    startRank(0);
}

void ClearDungeon::startRank(int index) {
    rankIndex_ = index;
    current = index == 0 ? "timeRank" : index == 1 ? "damageRank" : "roomRank";
    shown_ = 0;
    // The count starts at 0 and shows one letter per tick, so a rank of 4 takes four ticks of 50
    // ms, about 200 ms.
    const int target = std::clamp(intOf(score, kRankKeys[index], 1), 1, 5);
    stopTimer();
    timer_ = platform::timers().performWithDelay(
        SUBSCORE_INCREASE_TIME, [this, target](const platform::TimerEvent&) {
            ++shown_;
            values_[static_cast<size_t>(rankIndex_)]->text = Fields::DungeonManager::rankLetter(shown_);
            sound("type");
            // finishRank cancels this timer and starts the next step's, so it is the last thing
            // the tick does.
            if (shown_ >= target) finishRank();
        }, 0, alive_);
}

// Reached from the last tick or from a tap, so it writes the final letter itself: a tap on the
// first of four ticks still shows the letter for 4.
void ClearDungeon::finishRank() {
    stopTimer();
    const size_t i = static_cast<size_t>(rankIndex_);
    values_[i]->text = Fields::DungeonManager::rankLetter(intOf(score, kRankKeys[i], 1));
    // The figure has to be text. A missing key gives the default, but value() throws on an entry
    // of another type.
    const std::string calc = calculation.value(kCalcKeys[i], std::string("--/--"));
    labels_[i]->text = Text::D().words(kRows[i]) + " (" + calc + ")";
    if (rankIndex_ < 2) startRank(rankIndex_ + 1);
    else startScore();
}

void ClearDungeon::startScore() {
    current = "score";
    const double s = std::max(0.0, numberOf(score, "score"));
    stopTimer();
    timer_ = platform::timers().performWithDelay(
        SCORE_INCREASE_TIME, [this, s](const platform::TimerEvent&) {
            // A tick adds about 1 to 2 percent of the score, and at least 1. A score of 5000 grows
            // by 50 to 100 a tick; for 30 both bounds become 1, so it takes 30 ticks. The cap
            // makes the last tick land on the score, and a score of 0 ends on the first.
            const long lo = std::max(1L, static_cast<long>(std::floor(s / 100))), hi = std::max(1L, static_cast<long>(std::floor(s / 50)));
            scoreShown_ = std::min(s, scoreShown_ + static_cast<double>(platform::rng().random(lo, hi)));
            sound("type");
            wanted_->text = std::to_string(static_cast<long long>(wantedBefore_ + scoreShown_));
            if (scoreShown_ >= s) finishScore();
        }, 0, alive_);
}

// The one place the score is paid. Stopping the timer and leaving the score step through stamp
// keep a later tick or tap from paying it again.
void ClearDungeon::finishScore() {
    stopTimer();
    const double s = std::max(0.0, numberOf(score, "score"));
    if (auto* p = hero(); p && p->playerStats) p->playerStats->gainWanted(s);
    const double total = wantedBefore_ + s;
    wanted_->text = std::to_string(static_cast<long long>(total));
    scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STA_2_WANTED_POINT"}, {"wantedPoint", total}}}});
    stamp();
}

// The letter shrinks from double size while it fades in. During these 300 ms the step is
// rank-start, which tap has no branch for, so the stamp can't be skipped.
void ClearDungeon::stamp() {
    current = "rank-start";
    const int rank = std::clamp(intOf(score, "rank", 1), 1, 5);
    stampText_->text = Fields::DungeonManager::rankLetter(rank);
    stampText_->isVisible = true;
    stampText_->alpha = 0;
    stampText_->xScale = stampText_->yScale = 2;
    platform::TransitionParams p;
    p.to = {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}};
    p.time = 300;
    p.easing = "inExpo";
    // alive_ dies with this object, so an expired weak pointer makes the callback leave before it
    // touches a member.
    p.onComplete = [this, rank, life = std::weak_ptr<int>(alive_)](platform::DisplayObject*) {
        if (!life.lock()) return;
        stampTrans_.reset();
        current = "rank-complete";
        sound("rank");
        if (rank == 5) {
            scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "DUN_1_ONE_S_RANK"}}}});
            auto table = platform::data().get("Text.Dungeons");
            // The second achievement also needs a dungeon whose row has repeatable set; a missing
            // row or key counts as not repeatable.
            if (table && table->is_object() && table->contains(scene.current) && (*table)[scene.current].value("repeatable", false))
                scene.dispatchEvent("achievementEvent",
                                    {{"params", {{"achievementName", "DUN_2_ALL_S_RANK"}, {"dungeonName", scene.current}}}});
        }
        // The panel opens by itself after a second. A tap within that second opens it at once, and
        // openPrizePanel stops this timer so it doesn't open again.
        timer_ = platform::timers().performWithDelay(1000, [this](const platform::TimerEvent&) { openPrizePanel(); }, 1, alive_);
    };
    stampTrans_ = platform::transitions().to(stampText_, p);
}

// ---- the prize -----------------------------------------------------------------------------------

void ClearDungeon::openPrizePanel() {
    stopTimer();
    current = "prize-start";
    prizePanel_->isVisible = true;
    chooseText_->alpha = 1;
    prizeText_->text = "";
    closeChest();
}

void ClearDungeon::closeChest() {
    chestLid_->y = -24;
    chestLid_->rotation = 0;
    chestLock_->isVisible = true;
}

void ClearDungeon::openChest() {
    current = "prize-opening";
    sound("chest");
    chooseText_->alpha = 0;
    chestLock_->isVisible = false;
    chestLid_->y = -40;
    chestLid_->rotation = -12;
    // prize is still null from displayClearDungeon here, so prizeRisen goes straight to
    // prize-complete.
    if (itemChest.empty()) {
        platform::log().warning("ClearDungeon: the rank's prize list is empty; no prize");
        prizeRisen();
        return;
    }
    // The roll counts from 1, so 1 is taken off to get an index: four entries give 0 to 3.
    prize = itemChest[static_cast<size_t>(platform::rng().random(1, static_cast<long>(itemChest.size())) - 1)];
    // The roll shows the entries in turn, then the prize when the item has risen.
    auto step = std::make_shared<int>(0);
    // Ten names at 80 ms fill 800 ms, and the tenth stands until the prize replaces it at 2500 ms.
    // The counter wraps: with three entries the fourth tick shows the first again.
    timer_ = platform::timers().performWithDelay(
        80, [this, step](const platform::TimerEvent&) {
            if (allItem.empty()) return;
            const auto& e = allItem[static_cast<size_t>((*step)++) % allItem.size()];
            prizeText_->text = itemName(e.value("name", std::string()));
            sound("type");
        }, 10, alive_);
    platform::timers().performWithDelay(2500, [this](const platform::TimerEvent&) { prizeRisen(); }, 1, alive_);
}

void ClearDungeon::prizeRisen() {
    stopTimer();
    // An entry that isn't an object counts as no prize; bonusItem stays empty and the bonus step
    // shows a dash.
    if (!prize.is_object()) {
        current = "prize-complete";
        return;
    }
    const std::string item = prize.value("name", std::string());
    prizeNum = std::max(1, intOf(prize, "num", 1));
    prizeStored = 0;
    prizeText_->text = prizeNum > 1 ? Text::D().longText("ItemTimes", {itemName(item), prizeNum}) : itemName(item);
    // Stacks of the same item fill first, then an empty slot.
    nlohmann::json e{{"item", item}, {"count", prizeNum}, {"isNewItem", true}};
    // The answer comes back in the event: result for a full take, stored for a part. Of 5 pieces
    // with 2 stored, prizeStored becomes 2 and the step prize-confirm, so the next tap asks the
    // player about the rest.
    e = scene.dispatchEvent("acquireItem", e);
    sound("open-skill");
    // What the bag took is kept; a second try asks only for the rest.
    prizeStored = e.value("result", false) ? prizeNum : prizeStored + static_cast<int>(e.value("stored", 0.0));
    if (e.value("result", false)) {
        bonusItem = prize;
        current = "prize-complete";
    } else {
        current = "prize-confirm";
    }
}

void ClearDungeon::startBonus() {
    current = "bonus-start";
    prizePanel_->isVisible = false;
    bonusItemText_->isVisible = bonusExpText_->isVisible = true;
    std::string itemText = "-";
    if (bonusItem) {
        itemText = Text::D().longText("ItemTimes", {itemName(bonusItem->value("name", std::string())), prizeNum});
    }
    bonusItemText_->text = Text::D().words("bonus-item") + "  " + itemText;
    // A long item name shrinks to stay inside the screen's right edge.
    Tools::Utils::fitTextWidth(*bonusItemText_, 2 * (Screen::width() * 0.28 - 12), 14, 9);
    expShown_ = 0;
    const double bonus = std::max(0.0, numberOf(score, "bonusExp"));
    stopTimer();
    timer_ = platform::timers().performWithDelay(
        SUBSCORE_INCREASE_TIME, [this, bonus](const platform::TimerEvent&) {
            // The cap keeps a fractional bonus from being passed: 2.5 goes 1, 2, 2.5 and shows as
            // 2.
            expShown_ = std::min(bonus, expShown_ + 1);
            bonusExpText_->text = Text::D().words("bonus-exp") + "  +" + std::to_string(static_cast<long long>(expShown_));
            if (expShown_ >= bonus) finishBonus();
        }, 0, alive_);
}

// Pays the whole bonus even when a tap cut the count short; moving to bonus-complete keeps a
// further tap from paying again. The healing doesn't depend on the bonus, so it also happens at 0.
void ClearDungeon::finishBonus() {
    stopTimer();
    const double bonus = std::max(0.0, numberOf(score, "bonusExp"));
    expShown_ = bonus;
    bonusExpText_->text = Text::D().words("bonus-exp") + "  +" + std::to_string(static_cast<long long>(bonus));
    if (auto* p = hero()) {
        if (bonus > 0) p->updateStats({{"category", "exp"}, {"exp", {{"add", bonus}}}, {"immediate", true}});
        if (p->status) p->status->healOnDungeonClear();
    }
    current = "bonus-complete";
}

// ---- taps --------------------------------------------------------------------------------------------

void ClearDungeon::tap() {
    // Steps without a branch below ignore taps: rank-start, prize-opening and prize-delete wait
    // for a transition, a timer or the player's answer.
    if (!isVisible) return;
    if (current == "timeRank" || current == "damageRank" || current == "roomRank") finishRank();
    else if (current == "score") finishScore();
    else if (current == "rank-complete") openPrizePanel();
    else if (current == "prize-start") openChest();
    else if (current == "prize-confirm") {
        // Set before the pop-up is shown, so further taps can't ask for a second one.
        current = "prize-delete";
        auto* popUp = root_.PopUp.get();
        if (!popUp) {
            current = "prize-complete";
            return;
        }
        Tools::Utils::runCoroutine([this, popUp] {
            popUp->showConfirmation(Text::D().longText("ClearDungeon3"), [this](const std::string& id) {
                Tools::Utils::checkSignal(PopUp::CONFIRMATION);
                // The take-items view needs the pause menu's grids; without them a "yes" tries the bag once more.
                if (id == "yes") {
                    // Asks for what is still outside the bag: 3 when 2 of 5 are stored.
                    nlohmann::json e{{"item", prize.value("name", std::string())}, {"count", prizeNum - prizeStored}, {"isNewItem", true}};
                    e = scene.dispatchEvent("acquireItem", e);
                    prizeStored = e.value("result", false) ? prizeNum : prizeStored + static_cast<int>(e.value("stored", 0.0));
                    if (e.value("result", false)) bonusItem = prize;
                }
                // Reached for either answer and whatever the bag took, so the screen can move on
                // to the bonus.
                current = "prize-complete";
            });
        });
    } else if (current == "prize-complete") startBonus();
    else if (current == "bonus-start") finishBonus();
    else if (current == "bonus-complete") backToMap(true);
}

namespace {
// The place of the journey the encounter interrupted; tariq when none was stored.
std::string placeBeforeRandomDungeon() {
    const auto* places = scene.Field ? scene.Field->PlaceManager.get() : nullptr;
    return places && places->lastPlaceBeforeRandomDungeon ? *places->lastPlaceBeforeRandomDungeon
                                                          : Fields::PlaceManager::DEFAULT_PLACE;
}
} // namespace

void ClearDungeon::backToMap(bool) {
    reset();
    scene.dispatchEvent("resume", nlohmann::json::object());
    // A listener that takes over sets isSuccess in the returned event, and then no map change is
    // sent.
    nlohmann::json e{{"dungeonName", scene.current}, {"isSuccess", false}};
    e = scene.dispatchEvent("triggerClearDungeonEvent", e);
    if (e.value("isSuccess", false)) return;
    nlohmann::json change{{"target", "Dulshara"}, {"type", "Places"}};
    auto table = platform::data().get("Text.Dungeons");
    if (table && table->is_object() && table->contains(scene.current) && (*table)[scene.current].value("isRandomDungeon", false))
        change["lastScene"] = placeBeforeRandomDungeon();
    scene.dispatchEvent("changeMap", change);
}

// Hides the screen and empties its texts. score, calculation and prize keep their values until
// displayClearDungeon replaces them.
void ClearDungeon::reset() {
    stopTimer();
    if (stampTrans_) platform::transitions().cancel(stampTrans_);
    stampTrans_.reset();
    itemChest.clear();
    allItem.clear();
    for (size_t i = 0; i < values_.size(); ++i) {
        values_[i]->text = "";
        // finishRank put the figure in brackets behind the word, so the plain word is restored.
        labels_[i]->text = Text::D().words(kRows[i]);
    }
    stampText_->isVisible = false;
    bonusItemText_->text = "";
    bonusExpText_->text = "";
    prizeText_->text = "";
    prizePanel_->isVisible = false;
    isVisible = false;
    current.clear();
}

// Null tests on the stamp and wanted texts let this run before initialize, when ranks is an empty
// list.
nlohmann::json ClearDungeon::probe() const {
    nlohmann::json ranks = nlohmann::json::array();
    for (auto& v : values_) ranks.push_back(v->text);
    return {{"visible", isVisible},
            {"step", current},
            {"ranks", ranks},
            {"stamp", stampText_ && stampText_->isVisible ? stampText_->text : ""},
            {"score", score},
            {"calculation", calculation},
            {"wanted", wanted_ ? wanted_->text : ""},
            {"prize", prize},
            {"prizeNum", prizeNum},
            {"prizeStored", prizeStored},
            {"bonusItem", bonusItem ? *bonusItem : nlohmann::json(nullptr)},
            {"bonusExpShown", expShown_}};
}

} // namespace Script::Game::HUDParts
