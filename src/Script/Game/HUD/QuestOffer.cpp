/*
 * Fills and lays out the panel for a quest on offer. The constructor builds the stars, title, text
 * areas and reward panels once, and show reuses them for each quest. It looks the quest up by name
 * among those the quest manager has available, fills in the contents, and then stacks the blocks
 * by their measured heights, so filling must come before stacking. The stack's height in turn sets
 * how far the view can scroll.
 */
#include "Script/Game/HUD/QuestOffer.h"

#include "Script/Game/HUD/QuestLayout.h"

#include <algorithm>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "Text/Localized.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

using namespace platform;
using Tools::TextArea;
namespace Utils = Tools::Utils;

using QuestLayout::kText;

QuestOffer::QuestOffer(HUD& root, Group& parent, double bw, double bh) : root_(root) {
    const double w = Screen::width(), h = Screen::height();
    const double sw = 0.85 * bw, sh = 0.7 * bh;
    p_ = 0.025 * bh;
    group = newGroup(&parent);
    group->name = "popupQuest";
    scroll = newScrollView(group.get(), w / 2 - sw / 2, h / 2 - sh / 2, sw, sh);
    scroll->name = "popup-quest-scroll";
    for (int i = 0; i < 5; ++i) {
        auto s = root_.sheet->newImage(group.get(), "star-active");
        s->y = h / 2 - 0.22 * (bh + sh);
        stars.push_back(s);
    }
    const std::string font = Utils::getFontName("Humanist521BT-Roman");
    title = newText(group.get(), "", w / 2, h / 2 - 0.25 * (bh + sh), font, 18);
    title->fill = Color::rgb(0.25, 0.19, 0.17);
    title->align = "center";
    auto& content = *scroll->content;
    auto heading = [&](const std::string& word) { return QuestLayout::heading(content, word, 14); };
    // The areas are created empty and without a position; show fills them and places them in the
    // stack.
    auto area = [&] { return QuestLayout::area(content, sw, sh, 12); };
    storyHeading = heading("story");
    story = area();
    detailHeading = heading("detail");
    detail = area();
    rewardHeading = heading("reward");
    reward = std::make_unique<RewardPanel>(root_, *scroll->content, sw, 0.75, kText);
    boastHeading = heading("reward-boast");
    boast = std::make_unique<RewardPanel>(root_, *scroll->content, sw, 0.75, kText);
    group->isVisible = false;
}

// An entry the tables do not name yet reads as the task's own title.
std::string QuestOffer::taskSentence(const QuestSystem::Task& task) { return task.getOfferStr(task.displayName); }

// The pointer returned does not own the quest, which stays in the manager's available map. Use it
// at once and do not keep it. Null means there is no field, no quest manager or no such quest on
// offer.
const QuestSystem::Quest* QuestOffer::offered(const std::string& questName) {
    if (!scene.Field || !scene.Field->QuestManager) return nullptr;
    auto& available = scene.Field->QuestManager->available;
    auto it = available.find(questName);
    return it == available.end() ? nullptr : it->second.get();
}

bool QuestOffer::show(const std::string& questName) {
    const QuestSystem::Quest* q = offered(questName);
    if (!q) return false;
    title->text = q->displayName;
    // The difficulty is held to the five star images that exist, so an out-of-range number cannot
    // index past them.
    litStars = std::clamp(q->difficulty, 0, 5);
    const double sw = stars.empty() ? 0 : stars[0]->width();
    for (int i = 0; i < 5; ++i) {
        stars[static_cast<size_t>(i)]->isVisible = i < litStars;
        // Centres the lit stars as a row: three stand at -1, 0 and 1 star widths from the middle,
        // two at -0.5 and 0.5.
        stars[static_cast<size_t>(i)]->x = Screen::width() / 2 + (i - (litStars - 1) / 2.0) * sw;
    }
    story->clear();
    story->appendWords(q->description);
    detail->clear();
    // A quest may have no tasks, and front() on an empty list is undefined; the detail text then
    // stays empty.
    if (!q->tasks.empty()) detail->appendWords(taskSentence(*q->tasks.front()));
    reward->fill(q->reward);
    boast->fill(q->boastReward);
    // Each heading p below the block above it, each text right under its heading.
    QuestLayout::Stack stack(*scroll->content, p_);
    stack.add(*storyHeading, *story);
    stack.add(*detailHeading, *detail);
    stack.add(*rewardHeading, *reward->group);
    boastHeading->isVisible = boast->group->isVisible = q->canBoast;
    // The boast block is stacked only when it is shown, so a quest without it leaves no blank
    // space at the end of the scroll.
    if (q->canBoast) stack.add(*boastHeading, *boast->group);
    scroll->scrollHeight = stack.height();
    // The view is shared by all quests, so it goes back to the top; otherwise it would open where
    // the last quest was left.
    scroll->scrollTo(0);
    group->isVisible = true;
    return true;
}

void QuestOffer::hide() { group->isVisible = false; }

nlohmann::json QuestOffer::probe() const {
    return {{"title", title->text}, {"stars", litStars}, {"story", story->plainText()}, {"detail", detail->plainText()},
            {"reward", {{"exp", reward->exp->text}, {"gold", reward->gold->text}, {"rows", reward->rows->numChildren()}}},
            {"boast", boast->group->isVisible}, {"scrollHeight", scroll->scrollHeight}, {"scrollY", scroll->scrollY()}};
}

} // namespace Script::Game::HUDParts
