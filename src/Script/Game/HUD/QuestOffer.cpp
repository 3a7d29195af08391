#include "Script/Game/HUD/QuestOffer.h"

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

namespace {
const Color kText = Color::rgb(0.26, 0.19, 0.18);
const Color kHeading = Color::rgb(0.53, 0.12, 0.1);
} // namespace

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
    auto heading = [&](const std::string& word) {
        auto t = newText(scroll->content.get(), ::Text::D().words(word), 0, 0, font, 14);
        t->fill = kHeading;
        t->anchorX = t->anchorY = 0;
        return t;
    };
    auto area = [&] {
        Tools::TextAreaConfig c;
        c.width = sw;
        c.height = sh;
        c.font = font;
        c.size = 12;
        c.color = kText;
        auto a = TextArea::displayNewText(c);
        scroll->content->insert(a);
        return a;
    };
    storyHeading = heading("story");
    story = area();
    detailHeading = heading("detail");
    detail = area();
    rewardHeading = heading("reward");
    reward = makeBlock();
    boastHeading = heading("reward-boast");
    boast = makeBlock();
    group->isVisible = false;
}

QuestOffer::Block QuestOffer::makeBlock() {
    Block b;
    b.group = newGroup(scroll->content.get());
    const std::string font = Utils::getFontName("Humanist521BT-Roman");
    const double half = scroll->viewWidth / 2;
    b.exp = newText(b.group.get(), "", 0, 0, font, 12);
    b.exp->fill = kText;
    b.exp->anchorX = 0;
    auto gold = root_.sheet->newImage(b.group.get(), "gold");
    gold->x = half + gold->width() / 2;
    b.gold = newText(b.group.get(), "", half + gold->width() + 4, 0, font, 12);
    b.gold->fill = kText;
    b.gold->anchorX = 0;
    b.rows = newGroup(b.group.get());
    b.rows->y = 1.1 * gold->height();
    return b;
}

void QuestOffer::fill(Block& b, const QuestSystem::Reward& r) {
    while (b.rows->numChildren() > 0) b.rows->remove(b.rows->children().back().get());
    b.exp->text = "EXP " + std::to_string(r.exp);
    b.gold->text = std::to_string(r.gold);
    const std::string font = Utils::getFontName("Humanist521BT-Roman");
    const double half = scroll->viewWidth / 2;
    int n = 0;
    auto entry = [&](const std::string& iconName, bool fromItems, const std::string& text, bool rare) {
        const auto& sheet = fromItems && root_.itemSheet ? *root_.itemSheet : *root_.sheet;
        auto icon = sheet.newImage(b.rows.get(), iconName);
        icon->xScale = icon->yScale = 0.75;
        const double iw = 0.75 * icon->width(), ih = 0.75 * icon->height();
        icon->x = (n % 2) * half + iw / 2;
        icon->y = (n / 2) * ih * 1.1 + ih / 2;
        if (rare) {
            auto badge = root_.sheet->newImage(b.rows.get(), "item-pack-rare");
            badge->x = icon->x - 0.3 * iw;
            badge->y = icon->y - 0.225 * ih;
        }
        auto t = newText(b.rows.get(), text, icon->x + iw / 2 + 4, icon->y, font, 12);
        t->fill = kText;
        t->anchorX = 0;
        ++n;
    };
    if (r.ruby > 0) entry("ruby", false, std::to_string(r.ruby), false);
    for (auto& [item, count] : r.items) {
        const auto* row = ::Text::ItemList::instance().row(item);
        std::string text = row ? row->displayName : item;
        if (count > 1) text += " X " + std::to_string(count);
        const bool rare = scene.Field && scene.Field->ItemManager && scene.Field->ItemManager->isRare(item);
        entry(item, true, text, rare);
    }
}

std::string QuestOffer::taskSentence(const QuestSystem::Task& task) {
    if (task.description && !task.description->empty()) return *task.description;
    const auto& d = ::Text::D();
    const std::string& c = task.category;
    std::string s;
    if (c == "get") s = d.words("get") + " /c[1]";
    else if (c == "kill") s = d.words("kill") + " /c[1]";
    else if (c == "buy") s = d.words("buy") + " /c[1]";
    else if (c == "clear") s = d.words("clear") + " /c[5]";
    else if (c == "finish") s = d.words("finish") + " " + d.words("quest") + " /c[1]";
    else if (c == "goto") s = d.words("go-to") + " /c[5]";
    else if (c == "talk") s = d.words("talk-to") + " /c[2]";
    else if (c == "levelup") s = d.words("reach") + " /c[1]Lv.";
    const bool counted = c == "get" || c == "kill" || c == "buy";
    auto placeName = [](const std::string& id) {
        return ::Text::TownListLocalized::instance().placeText(id, "displayName").value_or(id);
    };
    bool first = true;
    for (const auto& e : task.getProgressData(false)) {
        if (!first) s += "/c[0],/c[1] ";
        first = false;
        // A place the table does not name yet: the task's own title says what it is.
        const std::string name = e.name.empty() ? task.displayName : e.name;
        s += counted ? ::Text::shortestNumber(e.target) + " " + name : name;
    }
    if (task.dungeon && (c == "get" || c == "kill" || c == "talk")) {
        s += " /c[0]" + d.words("in(place)") + "/c[5] " + placeName(*task.dungeon);
    }
    s += Script::lang == "2" ? "/c[0]" : "/c[0]."; // no full stop in Japanese
    return s;
}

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
    litStars = std::clamp(q->difficulty, 0, 5);
    const double sw = stars.empty() ? 0 : stars[0]->width();
    for (int i = 0; i < 5; ++i) {
        stars[static_cast<size_t>(i)]->isVisible = i < litStars;
        stars[static_cast<size_t>(i)]->x = Screen::width() / 2 + (i - (litStars - 1) / 2.0) * sw;
    }
    story->clear();
    story->appendWords(q->description);
    detail->clear();
    if (!q->tasks.empty()) detail->appendWords(taskSentence(*q->tasks.front()));
    fill(reward, q->reward);
    fill(boast, q->boastReward);
    // Each heading p below the block above it, each text right under its heading.
    double y = 0;
    auto below = [&](DisplayObject& o) {
        auto b = o.contentBounds();
        return b.empty ? 0 : b.yMax - scroll->content->localToContent(0, 0).y;
    };
    auto stack = [&](platform::Text& heading, DisplayObject& body) {
        heading.y = y;
        body.y = y + heading.height();
        y = std::max(y + heading.height(), below(body)) + p_;
    };
    stack(*storyHeading, *story);
    stack(*detailHeading, *detail);
    stack(*rewardHeading, *reward.group);
    boastHeading->isVisible = boast.group->isVisible = q->canBoast;
    if (q->canBoast) stack(*boastHeading, *boast.group);
    scroll->scrollHeight = y - p_;
    scroll->scrollTo(0);
    group->isVisible = true;
    return true;
}

void QuestOffer::hide() { group->isVisible = false; }

nlohmann::json QuestOffer::probe() const {
    return {{"title", title->text}, {"stars", litStars}, {"story", story->plainText()}, {"detail", detail->plainText()},
            {"reward", {{"exp", reward.exp->text}, {"gold", reward.gold->text}, {"rows", reward.rows->numChildren()}}},
            {"boast", boast.group->isVisible}, {"scrollHeight", scroll->scrollHeight}, {"scrollY", scroll->scrollY()}};
}

} // namespace Script::Game::HUDParts
