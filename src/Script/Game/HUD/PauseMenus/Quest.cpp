/*
 * Runs the quest page: a scrolling list of active and completed quests on the left, the chosen
 * quest's story, task and rewards on the right, and buttons to claim or abandon it. initialize
 * builds the fixed parts once, update rebuilds the rows from the quest manager, and movePage marks
 * a row and has displayQuest fill the details. displayQuest also stores the quest's name in
 * questName, which claim and abandon act on. While the page is shown, a frame listener compares
 * signatures and rebuilds the list when a quest has changed; show and hide switch that listener
 * and the touch handlers on and off.
 */
#include "Script/Game/HUD/PauseMenus/Quest.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/QuestLayout.h"
#include "Script/Game/HUD/RewardPanel.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts::PauseMenus {

using namespace platform;
namespace Utils = Tools::Utils;

namespace {

using QuestLayout::kText;
const Color kLight = Color::rgb(0.95, 0.9, 0.8);
constexpr double DRAG_TO_SCROLL = 3; // units a press moves before the list scrolls instead

// Null while there is no Field, so each caller checks the result before using it.
Fields::QuestManager* questManager() { return scene.Field ? scene.Field->QuestManager.get() : nullptr; }

std::string font() { return Utils::getFontName("Humanist521BT-Roman"); }

std::string upper(std::string s) {
    // The cast matters: std::toupper is undefined for a negative value, which a non-ASCII byte
    // becomes where char is signed.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A claim pays through the bag, the purse, the ruby wallet and the hero.
class FieldRewards final : public QuestSystem::RewardSink {
public:
    explicit FieldRewards(Field& f) : field_(f) {}
    // Without an item manager the bag counts as full, and acquireItem below reports failure.
    int freeBagSlots() const override { return field_.ItemManager ? field_.ItemManager->countSpace() : 0; }
    void acquireRuby(long long n) override {
        if (n > 0 && field_.ItemManager) field_.ItemManager->acquireRuby(static_cast<double>(n));
    }
    void acquireGold(long long n) override {
        if (n > 0 && field_.ItemManager) field_.ItemManager->acquireGold(static_cast<double>(n));
    }
    void gainExp(long long n) override {
        if (n > 0 && field_.Player) field_.Player->updateStats({{"category", "exp"}, {"exp", {{"add", n}}}});
    }
    bool acquireItem(const std::string& item, int count) override {
        return field_.ItemManager && field_.ItemManager->acquireItem(item, count);
    }

private:
    Field& field_;
};

} // namespace

Quest::~Quest() {
    // The frame callback holds a bare this, so it has to be gone before the page is.
    if (frameListener_) runtime().removeEnterFrame(frameListener_);
}

void Quest::initialize() {
    const auto& root = menu_.root();
    const double w = Screen::width(), h = Screen::height();
    // With h = 320 and a header of 40 the page is 320 - 76 = 244 high and starts at 160 - 122 =
    // 38, centred on the screen.
    const double pageH = h - 1.9 * menu_.headerHeight(), top = h / 2 - pageH / 2;
    listWidth_ = 0.35 * w;
    list_ = newScrollView(this, 0.03 * w, top, listWidth_, pageH);
    list_->name = "quest-list";
    // With w = 480 the list spans 14.4 to 182.4, the details panel runs from 192 to 465.6, and cx
    // is 328.8.
    const double left = 0.03 * w + listWidth_ + 0.02 * w, right = 0.97 * w, pw = right - left, cx = (left + right) / 2;
    background_ = makePageBackground(menu_, *this, cx, h / 2, pw, pageH);
    // The details: a fixed title, then a scroll view of story, task and rewards.
    content_ = newGroup(this);
    content_->name = "quest-details";
    detailWidth_ = 0.85 * pw;
    title_ = newText(content_.get(), "", cx, top + 20, font(), 16);
    title_->name = "quest-title";
    title_->fill = kText;
    separator_ = root.sheet->newImage(content_.get(), "title-separator");
    separator_->x = cx;
    separator_->y = top + 36;
    stamp_ = root.sheet->newImage(content_.get(), "zi. cleared/cleared-cap");
    stamp_->x = right - 0.12 * pw;
    stamp_->y = top + 30;
    const double dTop = top + 44;
    // The buttons stand under the scrolled text, so they are where the finger expects them whatever its length.
    const double buttonRoom = 34, dBottom = top + pageH - 10 - buttonRoom;
    // The view runs from top + 44 to top + pageH - 44, so a page 244 high leaves 156 units for the
    // scrolled text.
    details_ = newScrollView(content_.get(), cx - detailWidth_ / 2, dTop, detailWidth_, dBottom - dTop);
    details_->name = "quest-detail-scroll";
    auto& content = *details_->content;
    auto heading = [&](const std::string& word) { return QuestLayout::heading(content, word, 13); };
    auto area = [&] { return QuestLayout::area(content, detailWidth_, 20, 11); };
    storyWord_ = heading("story");
    story_ = area();
    detailWord_ = heading("detail");
    detail_ = area();
    rewardWord_ = heading("reward");
    reward_ = std::make_unique<RewardPanel>(menu_.root(), *details_->content, detailWidth_, 0.5, kText);
    boastWord_ = heading("reward-boast");
    boastReward_ = std::make_unique<RewardPanel>(menu_.root(), *details_->content, detailWidth_, 0.5, kText);
    // Both buttons are placed on the same spot. That works because displayQuest shows at most one:
    // claiming needs a completed quest, abandoning an active one.
    auto button = [&](const std::string& name, const std::string& word, std::function<void()> act) {
        auto b = std::make_shared<PressButton>();
        b->name = name;
        content_->insert(b);
        b->setLooks(root.sheet->newImage(b.get(), "popup-button"), root.sheet->newImage(b.get(), "popup-button-click"));
        darkenLook(b->idle.get());
        darkenLook(b->pressed.get());
        auto label = newText(b.get(), upper(::Text::D().words(word)), 0, 0, Utils::getFontName("HermeneusOne-Regular"), 11);
        label->fill = kLight;
        Utils::fitTextWidth(*label, std::max(20.0, b->idle->width() - 8), 11, 7);
        b->x = cx;
        b->y = dBottom + buttonRoom / 2 + 2;
        b->onRelease = std::move(act);
        return b;
    };
    takeReward_ = button("take-reward", "take-reward", [this] { claim(); });
    abandon_ = button("abandon", "abandon", [this] { abandon(); });
    content_->isVisible = false;
    isVisible = false;
}

void Quest::resize() {}

// ---- the list

void Quest::update() {
    // Runs while the old rows still exist, because it looks up their press areas and gives back
    // the focus of a row that is being pressed.
    listenEntries(false);
    for (auto& e : entries) e.group->removeSelf();
    entries.clear();
    if (auto* qm = questManager()) {
        for (auto& [id, q] : qm->active) addEntry(q, false);
        for (auto& [id, q] : qm->completed) {
            // A quest completed several times gets one row per reward still to claim: a counter of
            // 3 gives three rows, a counter of 1 or none gives one.
            const int n = q->counter && *q->counter >= 2 ? *q->counter : 1;
            for (int i = 0; i < n; ++i) addEntry(q, true);
        }
    }
    if (current > int(entries.size())) current = 1;
    // The selection goes back to the first row, so a caller that wants another row must pick it
    // after update, as follow does.
    movePage(1);
    list_->scrollTo(0);
    menu_.updateCurrency();
    // Records what the rows were built from; follow rebuilds once the quests no longer match it.
    shownSignature_ = signature();
}

void Quest::addEntry(const std::shared_ptr<QuestSystem::Quest>& q, bool isCompleted) {
    const auto& sheet = *menu_.root().sheet;
    Entry e;
    e.data = q;
    e.name = q->name;
    e.isCompleted = isCompleted;
    // Indexes start at 1 and equal the row's position in entries plus one, which movePage and the
    // touch handlers rely on.
    e.index = int(entries.size()) + 1;
    e.group = newGroup(list_->content.get());
    e.group->name = "quest-entry";
    auto& g = *e.group;
    e.idle = sheet.newImage(&g, "quest-item");
    e.active = sheet.newImage(&g, "quest-item-active");
    const double ew = 0.96 * listWidth_;
    const double eh = std::max(36.0, e.idle->height());
    for (auto* img : {&e.idle, &e.active}) {
        (*img)->xScale = ew / std::max(1.0, (*img)->width());
        (*img)->yScale = eh / std::max(1.0, (*img)->height());
    }
    e.active->isVisible = false;
    g.x = listWidth_ / 2;
    // The row's centre: with eh = 36 the rows are 40 apart, the first at y = 20 and the second at
    // 60.
    g.y = (e.index - 0.5) * (eh + 4);
    const double x0 = -ew / 2 + 0.1 * ew;
    auto name = newText(&g, q->displayName, x0, q->expired.is_number() ? -7 : 0, font(), 12);
    name->name = "quest-name";
    name->anchorX = 0;
    name->fill = kText;
    // Room for the name: up to the stars.
    const double starsLeft = ew / 2 - 5 * 12 - 4;
    // With ew = 160 the name starts at -64 and the stars' area at 16, so the name may be 16 + 64 -
    // 18 = 62 wide. The 18 units leave space for the new mark.
    Utils::fitTextWidth(*name, starsLeft - x0 - 18, 12, 8);
    if (q->expired.is_number()) {
        const double n = q->expired.get<double>();
        auto days = newText(&g, ::Text::D().countedText("QuestDays", n, {n}), x0, 8, font(), 9);
        days->name = "quest-expired";
        days->anchorX = 0;
        days->fill = kText;
    }
    if (q->isBoast) {
        auto boast = sheet.newImage(&g, "boast");
        boast->x = x0 - 0.05 * ew;
        boast->y = -eh / 2 + 6;
        boast->xScale = boast->yScale = 0.5;
    }
    // Stars fill the row of five from its right end.
    const int stars = std::clamp(q->difficulty, 0, 5);
    // A difficulty of 3 puts stars at ew/2 - 10, -22 and -34; a value above 5 still draws five,
    // and a negative one none.
    for (int i = 0; i < stars; ++i) {
        auto s = sheet.newImage(&g, "star-active");
        s->name = "star";
        s->xScale = s->yScale = 0.5;
        s->x = ew / 2 - 10 - 12.0 * i;
    }
    e.newMark = sheet.newImage(&g, "new");
    e.newMark->name = "new";
    // The mark follows the name but stops 6 units before the stars' area, even if the name is
    // still too long at its smallest size.
    e.newMark->x = std::min(name->x + name->width() + 10, starsLeft - 6);
    e.newMark->xScale = e.newMark->yScale = 0.5;
    // This clears the flag on the quest itself, not just on the row, so a completed quest no
    // longer counts as new anywhere.
    if (isCompleted) q->isNew = false;
    e.newMark->isVisible = q->isNew && !isCompleted;
    e.clearedMark = sheet.newImage(&g, "zi. cleared/cleared-small-selected");
    e.clearedMarkSelected = sheet.newImage(&g, "zi. cleared/cleared-small");
    for (auto* m : {&e.clearedMark, &e.clearedMarkSelected}) {
        (*m)->x = -ew / 2 + 0.05 * ew;
        (*m)->xScale = (*m)->yScale = 0.5;
        (*m)->isVisible = false;
    }
    e.clearedMark->isVisible = isCompleted;
    // The press area: the row's whole rectangle.
    auto hit = newRect(&g, 0, 0, ew, eh);
    // This has to stay the last child of the row: listenEntries, entryTouch, handLocation and
    // probe all find it with children().back().
    hit->name = "quest-hit";
    // The rectangle is not drawn; isHitTestable lets it take touches all the same.
    hit->isVisible = false;
    hit->isHitTestable = true;
    entries.push_back(std::move(e));
}

void Quest::listenEntries(bool on) {
    const bool tutorial = menu_.isTutorial;
    // In the tutorial the list is locked and only the second row gets a handler, the row
    // handLocation points at. Switching off unlocks the list again.
    list_->isLocked = on && tutorial;
    for (auto& e : entries) {
        auto hit = e.group->children().back();
        if (e.focus) runtime().setFocus(nullptr, *e.focus);
        e.focus.reset();
        if (!on || (tutorial && e.index != 2)) {
            hit->onTouch = nullptr;
            continue;
        }
        // The handler keeps the index and not a reference to the Entry, because entries is cleared
        // and refilled by update and a reference would dangle.
        const int index = e.index;
        hit->onTouch = [this, index](TouchEvent& t) {
            if (index < 1 || index > int(entries.size())) return false;
            entryTouch(entries[static_cast<size_t>(index - 1)], t);
            return true;
        };
    }
}

void Quest::entryTouch(Entry& e, TouchEvent& t) {
    auto hit = e.group->children().back();
    if (t.phase == "began") {
        // A second finger on a row that is already held is ignored.
        if (e.focus) return;
        runtime().setFocus(hit, t.id);
        e.focus = t.id;
        e.startY = t.y;
        return;
    }
    if (!e.focus || *e.focus != t.id) return;
    if (t.phase == "moved") {
        // A press that began at y = 100 is still a press at 102; at 103 or 97 the row lets go of
        // the focus and the list takes over the same touch as a scroll. A locked list never takes
        // it.
        if (std::fabs(t.y - e.startY) >= DRAG_TO_SCROLL && !list_->isLocked) {
            runtime().setFocus(nullptr, t.id);
            e.focus.reset();
            list_->takeFocus(t);
        }
        return;
    }
    runtime().setFocus(nullptr, t.id);
    e.focus.reset();
    // A touch that finishes outside the row selects nothing.
    if (hit->contentBounds().contains({t.x, t.y})) {
        // Cleared on the shared quest, so the mark does not come back when the list is rebuilt.
        e.data->isNew = false;
        e.newMark->isVisible = false;
        movePage(e.index);
        menu_.playSound("button-click");
    }
    if (menu_.isTutorial) Utils::checkSignal("pick-quest");
}

void Quest::movePage(int index) {
    // With no rows there is nothing to describe, so the details are hidden. An index out of range
    // leaves the selection as it was.
    if (entries.empty()) {
        content_->isVisible = false;
        return;
    }
    if (index < 1 || index > int(entries.size())) return;
    for (auto& e : entries) {
        const bool on = e.index == index;
        e.idle->isVisible = !on;
        e.active->isVisible = on;
        e.clearedMark->isVisible = e.isCompleted && !on;
        e.clearedMarkSelected->isVisible = e.isCompleted && on;
    }
    auto& e = entries[static_cast<size_t>(index - 1)];
    displayQuest(*e.data, e.isCompleted);
    current = index;
    content_->isVisible = true;
}

void Quest::movePageByName(const std::string& name) {
    // The search runs from the end, so among rows of the same name the last one wins; a completed
    // quest is found before an active one, since update adds the completed rows last. Without a
    // match the selection stays.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name) {
            movePage(it->index);
            return;
        }
}

std::optional<platform::Point> Quest::handLocation() {
    // Rebuilds the rows first, so the point comes from the present list. With fewer than two
    // quests there is no row to point at.
    update();
    if (entries.size() < 2) return std::nullopt;
    auto b = entries[1].group->children().back()->contentBounds();
    return platform::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

std::optional<platform::Point> Quest::rewardLocation() {
    if (!content_->isVisible || !takeReward_->isVisible) return std::nullopt;
    auto b = takeReward_->contentBounds();
    return platform::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// ---- the details

void Quest::displayQuest(QuestSystem::Quest& q, bool isCompleted) {
    // claim and abandon later look this name up in the quest manager's maps, so it must be the
    // name the quest is stored under there.
    questName = q.name;
    isBoast = q.isBoast;
    const auto& d = ::Text::D();
    title_->text = q.displayName;
    Utils::fitTextWidth(*title_, detailWidth_, 16, 10);
    story_->clear();
    story_->appendWords(q.description);
    detail_->clear();
    stamp_->isVisible = isCompleted;
    if (isCompleted) {
        detail_->appendWords(d.longText("PauseMenu6"));
    } else if (auto* task = q.getCurrentTask()) {
        auto* qm = questManager();
        auto finisher = qm ? qm->finisherSentence(q) : std::nullopt;
        // A finisher sentence, if there is one, replaces the task's own description. A quest
        // without a current task leaves this block empty.
        detail_->appendWords(finisher.value_or(task->getDescriptionStr(q.isBoast)));
        if (finisher && q.isMainQuest) qm->notifyRecentTaskHUD();
    }
    reward_->fill(q.reward);
    boastWord_->isVisible = boastReward_->group->isVisible = q.isBoast;
    // For other quests the boast panel keeps its earlier content, which does no harm while the
    // panel is hidden.
    if (q.isBoast) boastReward_->fill(q.boastReward);
    takeReward_->isVisible = isCompleted;
    abandon_->isVisible = !isCompleted && !q.isMainQuest;
    // Each heading under the block above it, each body right under its heading; the button last.
    QuestLayout::Stack stack(*details_->content, 8, 2);
    // The blocks are stacked after their texts and rewards are filled in, because their sizes
    // differ from quest to quest. The order of these calls is the reading order.
    stack.add(*storyWord_, *story_);
    stack.add(*detailWord_, *detail_);
    stack.add(*rewardWord_, *reward_->group);
    if (q.isBoast) stack.add(*boastWord_, *boastReward_->group);
    details_->scrollHeight = std::max(1.0, stack.height());
    // Back to the top, or the next quest would open at the offset the last one was scrolled to.
    details_->scrollTo(0);
}

void Quest::claim() {
    auto* qm = questManager();
    if (!qm || !scene.Field) return;
    auto it = qm->completed.find(questName);
    if (it == qm->completed.end()) return;
    FieldRewards sink(*scene.Field);
    // This copy of the shared pointer keeps the quest alive after its entry is erased from
    // completed below.
    auto quest = it->second;
    // When the reward is refused the quest stays in completed, so it can be claimed again later.
    if (!quest->giveReward(sink)) {
        menu_.showInfo(::Text::D().longText("Reward"));
    } else {
        // A counter of 3 drops to 2 and leaves two rows; at 1, or without a counter, the quest
        // leaves the map.
        if (quest->counter && *quest->counter > 1) --*quest->counter;
        else qm->completed.erase(it);
        // Hiding and showing rebuilds the list without the claimed row and attaches the touch
        // handlers to the new rows.
        hide();
        show();
        menu_.showInfo(::Text::D().longText("Reward1"));
    }
    if (menu_.isTutorial) Utils::checkSignal("take-reward");
    menu_.playSound("button-click");
}

void Quest::abandon() {
    menu_.playSound("button-click");
    auto* popUp = menu_.root().PopUp.get();
    if (!popUp) return;
    // The name is copied because questName can change while the question is open: follow may
    // rebuild the list in the meantime.
    const std::string id = questName;
    std::weak_ptr<DisplayObject> self = shared_from_this();
    popUp->showConfirmation(::Text::D().longText("Quest1"), [this, self, id](const std::string& answer) {
        Utils::checkSignal(PopUp::CONFIRMATION);
        // The page may be gone by the time the player answers, so the weak pointer is tested
        // before a member is used.
        if (answer != "yes" || !self.lock()) return;
        current = 1;
        if (auto* qm = questManager())
            if (auto it = qm->active.find(id); it != qm->active.end()) it->second->cancel();
        hide();
        show();
    });
}

// ---- following the quest manager while open

std::string Quest::signature() const {
    // One line per quest. An active quest "q1" at task index 2 gives "a:q1#2:" and its task
    // description; a completed one with counter 3 gives "c:q1#3". A new task, a changed
    // description or another counter therefore alters the string.
    std::string s;
    auto* qm = questManager();
    if (!qm) return s;
    for (auto& [id, q] : qm->active) {
        s += "a:" + id + "#" + std::to_string(q->currentTaskIndex.value_or(0));
        if (auto* t = q->getCurrentTask()) s += ":" + t->getDescriptionStr(q->isBoast);
        s += '\n';
    }
    for (auto& [id, q] : qm->completed) s += "c:" + id + "#" + std::to_string(q->counter.value_or(1)) + '\n';
    return s;
}

void Quest::follow() {
    if (!isVisible || signature() == shownSignature_) return;
    // Saved before update, which selects the first row and so overwrites questName.
    const std::string shown = questName;
    update();
    movePageByName(shown);
    // The rows are new and have no handlers yet. A press under way during the rebuild is dropped.
    listenEntries(true);
}

void Quest::show() {
    // The rows must exist before listenEntries can attach handlers to them.
    update();
    isVisible = true;
    menu_.root().send("updatePlayerHUD", {{"notifications", {{"quest", false}}}});
    listenEntries(true);
    takeReward_->listen(true);
    abandon_->listen(true);
    // An id of 0 means no listener, so calling show twice does not add a second one; hide resets
    // it to 0 for the next opening.
    if (!frameListener_) frameListener_ = runtime().addEnterFrame([this](FrameEvent&) { follow(); });
}

void Quest::hide() {
    isVisible = false;
    listenEntries(false);
    takeReward_->listen(false);
    abandon_->listen(false);
    if (frameListener_) runtime().removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

nlohmann::json Quest::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& e : entries) {
        // The reported x and y are the middle of the press area, a point where a touch reaches the
        // row.
        auto b = e.group->children().back()->contentBounds();
        int stars = 0;
        std::string name, days;
        for (auto& c : e.group->children()) {
            stars += c->name == "star";
            if (auto* t = dynamic_cast<const platform::Text*>(c.get())) {
                if (t->name == "quest-name") name = t->text;
                if (t->name == "quest-expired") days = t->text;
            }
        }
        list.push_back({{"name", e.name}, {"displayName", name}, {"isCompleted", e.isCompleted}, {"index", e.index},
                        {"isNew", e.newMark->isVisible}, {"selected", e.active->isVisible}, {"stars", stars},
                        {"expired", days}, {"x", (b.xMin + b.xMax) / 2}, {"y", (b.yMin + b.yMax) / 2}});
    }
    auto button = [](const PressButton& b) {
        auto r = b.contentBounds();
        return nlohmann::json{{"visible", b.isVisible}, {"x", (r.xMin + r.xMax) / 2}, {"y", (r.yMin + r.yMax) / 2}};
    };
    nlohmann::json details = {{"visible", content_->isVisible}};
    // Hidden details may still hold the last quest's texts, so they are reported only while they
    // are visible.
    if (content_->isVisible) {
        details["questName"] = questName;
        details["isBoast"] = isBoast;
        details["title"] = title_->text;
        details["story"] = story_->plainText();
        details["detail"] = detail_->plainText();
        details["cleared"] = stamp_->isVisible;
        details["reward"] = reward_->probe();
        if (boastReward_->group->isVisible) details["boastReward"] = boastReward_->probe();
        details["takeReward"] = button(*takeReward_);
        details["abandon"] = button(*abandon_);
    }
    return {{"visible", isVisible}, {"current", current}, {"entries", list}, {"details", details}};
}

} // namespace Script::Game::HUDParts::PauseMenus
