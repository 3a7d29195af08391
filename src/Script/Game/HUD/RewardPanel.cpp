/*
 * Builds and refills a quest's reward block. The constructor lays out the fixed first line once
 * and leaves an empty group beneath it; fill rewrites the two texts and rebuilds that group from
 * nothing, so it can be called again for another reward. Positions are relative to the block's own
 * group, which the caller may move. The texts shown are also what probe reports.
 */
#include "Script/Game/HUD/RewardPanel.h"

#include <algorithm>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/QuestSystem/Quest.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"

namespace Script::Game::HUDParts {

using namespace platform;

namespace {
std::string font() { return Tools::Utils::getFontName("Humanist521BT-Roman"); }
} // namespace

RewardPanel::RewardPanel(HUD& root, Group& parent, double width, double iconScale, Color textColor)
    : root_(root), half_(width / 2), iconScale_(iconScale), color_(textColor) {
    group = newGroup(&parent);
    group->name = "reward";
    exp = newText(group.get(), "", 0, 0, font(), 12);
    exp->fill = color_;
    exp->anchorX = 0;
    auto icon = root_.sheet->newImage(group.get(), "gold");
    icon->x = half_ + icon->width() / 2;
    // With anchorX 0 the text's x is its left edge. For a width of 200 and an icon 20 wide, the
    // icon centres on 110 and the number starts at 124.
    gold = newText(group.get(), "", half_ + icon->width() + 4, 0, font(), 12);
    gold->fill = color_;
    gold->anchorX = 0;
    rows = newGroup(group.get());
    // The panel's top is its first line's top, so a heading stacked over it stays clear.
    const double top = std::max(exp->height(), icon->height()) / 2;
    exp->y = gold->y = icon->y = top;
    rows->y = top + 1.1 * icon->height();
}

void RewardPanel::fill(const QuestSystem::Reward& r) {
    rows->removeAll();
    exp->text = "EXP " + std::to_string(r.exp);
    gold->text = std::to_string(r.gold);
    int n = 0;
    // The running index n picks the cell: n % 2 is the column, n / 2 the row. The third entry (n =
    // 2) lands at the left of the second row. Row pitch comes from the entry's own icon height, so
    // rows line up when the icons share one height.
    auto entry = [&](const std::string& iconName, bool fromItems, const std::string& text, bool rare) {
        // Item icons fall back to the HUD's own sheet while no item sheet is set.
        const auto& sheet = fromItems && root_.itemSheet ? *root_.itemSheet : *root_.sheet;
        auto icon = sheet.newImage(rows.get(), iconName);
        icon->xScale = icon->yScale = iconScale_;
        const double iw = iconScale_ * icon->width(), ih = iconScale_ * icon->height();
        icon->x = (n % 2) * half_ + iw / 2;
        icon->y = (n / 2) * ih * 1.1 + ih / 2;
        if (rare) {
            auto badge = root_.sheet->newImage(rows.get(), "item-pack-rare");
            badge->x = icon->x - 0.3 * iw;
            badge->y = icon->y - 0.225 * ih;
        }
        auto t = newText(rows.get(), text, icon->x + iw / 2 + 4, icon->y, font(), 12);
        t->fill = color_;
        t->anchorX = 0;
        t->name = "rewardRow";
        ++n;
    };
    if (r.ruby > 0) entry("ruby", false, std::to_string(r.ruby), false);
    for (auto& [item, count] : r.items) {
        const auto* row = ::Text::ItemList::instance().row(item);
        // An item without a row in the list shows its raw key.
        std::string text = row ? row->displayName : item;
        if (count > 1) text = ::Text::D().longText("ItemTimes", {text, count});
        const bool rare = scene.Field && scene.Field->ItemManager && scene.Field->ItemManager->isRare(item);
        entry(item, true, text, rare);
    }
}

// Rows are found by type: icons and badges are not Text, so the list holds one string per entry,
// in the order fill added them.
nlohmann::json RewardPanel::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& c : rows->children())
        if (auto* t = dynamic_cast<const platform::Text*>(c.get())) list.push_back(t->text);
    return {{"exp", exp->text}, {"gold", gold->text}, {"rows", list}};
}

} // namespace Script::Game::HUDParts
