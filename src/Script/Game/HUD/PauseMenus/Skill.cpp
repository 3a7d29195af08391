/*
 * Builds and runs the skill page: a tree of icons laid out from the skill list, with levels read
 * from the player's skill handler. Touching an icon fills the description panel and readies the
 * upgrade button, dropping an active skill on a quick slot assigns it, and a confirmed upgrade
 * redraws the icons, the points and the slot. Levels and slot numbers are kept on the icons'
 * records, which are handed on by reference. initialize() has to run first, since show(), hide()
 * and resize() use what it builds.
 */
#include "Script/Game/HUD/PauseMenus/Skill.h"

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"
#include "Script/Game/HUD/PauseMenus/QuickSlot.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/SkillList.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts::PauseMenus {

using json = nlohmann::json;
using Fields::SlotRef;
namespace Utils = Tools::Utils;

namespace {
// Looked up afresh on each call and null without a field or a player, so callers test the result.
Creatures::Player* player() { return scene.Field ? scene.Field->Player.get() : nullptr; }
// Without a player or skill handler the level reads -1, which the page treats as locked. Level 0
// is unlocked: it can be upgraded but not yet dragged to a quick slot.
int levelOf(const std::string& skill) {
    auto* p = player();
    return p && p->SkillHandler ? p->SkillHandler->getLevel(skill) : -1;
}
constexpr double ICON = 34;
} // namespace

// byBehaviour is false, so the background stays the frame chosen here instead of following an item
// type.
SkillIcon::SkillIcon(std::string s, bool p)
    : SlotView(Frames{p ? "item-pack" : "active-skill-pack", false, p ? "item-pack-active" : "active-skill-pack-selected",
                      "item-pack-cooldown", ""}),
      skill(std::move(s)), passive(p) {
    name = "skill-" + skill;
}

// Writes the level into the record itself, so any slot holding the same record sees the new
// number, but only this icon is redrawn. Does nothing until the icon has its record.
void SkillIcon::setNum(int level) {
    if (!item) return;
    item->num = level;
    itemPic->removeAll();
    const auto& sheet = *scene.HUD->sheet;
    if (level >= 0) {
        // The count 0 suppresses the ordinary badge; the level gets its own at the right edge,
        // where even 0 is written out.
        drawItemPicture(*itemPic, skill, 0, false);
        sheet.newImage(itemPic.get(), "item-num")->x = 10;
        auto t = platform::newText(itemPic.get(), std::to_string(level), 10, 0, Utils::getFontName("Humanist521BT-Bold"), 9);
        t->y = 0;
    } else {
        sheet.newImage(itemPic.get(), "skill inactive/" + skill);
        sheet.newImage(itemPic.get(), "item-num-lock")->x = 10;
    }
}

void Skill::initialize() {
    const auto& sheet = *menu_.root().sheet;
    const double w = Screen::width(), h = Screen::height();
    // The ability points, the "+" to the special shop.
    ap = platform::newGroup(this);
    ap->name = "ap";
    auto apLabel = platform::newText(ap.get(), "AP:", -30, 0, Utils::getFontName("Humanist521BT-Bold"), 13);
    apLabel->anchorX = 0;
    apText = platform::newText(ap.get(), "0", 0, 0, Utils::getFontName("Humanist521BT-Bold"), 13);
    apText->anchorX = 0;
    apAdd = std::make_shared<PressButton>();
    apAdd->name = "abilityPointAdd";
    ap->insert(apAdd);
    apAdd->setLooks(sheet.newImage(apAdd.get(), "add"), sheet.newImage(apAdd.get(), "add-click"));
    auto hit = platform::newRect(apAdd.get(), 0, 0, 24, 24);
    hit->isVisible = false;
    hit->isHitTestable = true;
    apAdd->x = 50;
    // Opens the special shop with the ability point item named, so the player need not look for
    // it.
    apAdd->onRelease = [this] { menu_.openSpecialShopOn("Upgrade", "ability-point"); };
    // The tree.
    const double viewW = 0.5 * w * 0.8, top = menu_.headerHeight() + 30, viewH = h - top - menu_.footerHeight();
    // The view takes the middle 80% of the right half of the screen: at a width of 480 it starts
    // at 264 and is 192 wide, leaving 24 on each side.
    scroll = platform::newScrollView(this, 0.5 * w + 0.1 * 0.5 * w, top, viewW, viewH);
    scroll->scrollHeight = 6 * 2 * ICON + 20;
    const auto& list = ::Text::SkillList::instance();
    const bool ja = Script::lang == "2";
    for (auto& id : list.ids()) {
        const auto* row = list.row(id);
        auto icon = std::make_shared<SkillIcon>(id, row->isPassive);
        // Column 2 is the centre and columns are 45.9 apart (1.35 x 34). Rows are 68 apart: row 1
        // lies at y 21, row 2 at 89.
        icon->x = viewW / 2 + (row->px - 2) * 1.35 * ICON;
        icon->y = ICON / 2 + 4 + (row->py - 1) * 2 * ICON;
        icon->item = Fields::SlotRecord::item(id, -1, 0);
        // Marks the record as a skill, so that drawing it ignores its number as a stack count and
        // skips the rarity lookup.
        icon->item->isSkill = true;
        // The name on two lines: its first word, then its second.
        std::string n = row->displayName, first = n, second;
        if (auto sp = n.find(' '); sp != std::string::npos) {
            first = n.substr(0, sp);
            second = n.substr(sp + 1);
            // A third word is dropped: "A B C" becomes "A" over "B".
            if (auto sp2 = second.find(' '); sp2 != std::string::npos) second = second.substr(0, sp2);
        }
        icon->nameLines = platform::newText(icon.get(), first + (second.empty() ? "" : "\n" + second), 0, ICON / 2 + 10,
                                            Utils::getFontName("Humanist521BT-Bold"), ja ? 7 : 8);
        icon->nameLines->align = "center";
        scroll->content->insert(icon);
        // Draws the locked look until show() reads the real levels. It must follow the creation of
        // the record, or setNum() would return without drawing.
        icon->setNum(-1);
        skills[id] = icon;
    }
    // The arrows need a second pass, because a skill may be listed before the one it depends on,
    // and both icons must be placed by then. Skills without a dependency, or whose dependency has
    // no icon, get no arrow.
    for (auto& id : list.ids()) {
        const auto* row = list.row(id);
        if (!row->dependency || !skills.count(*row->dependency)) continue;
        auto& from = skills[*row->dependency];
        auto& to = skills[id];
        auto bar = sheet.newImage(scroll->content.get(), "skill-arrow-bar");
        bar->x = to->x;
        // The bar spans the gap between the upper icon's name and the lower icon. From y 21 to y
        // 89 the gap runs from 56 to 72, so the bar is centred at 64.
        bar->y = (from->y + ICON / 2 + 18 + to->y - ICON / 2) / 2;
        // Scales the bar to the gap, 16 in that example. The two lower limits prevent a division
        // by zero and a bar with no or negative length.
        bar->yScale = std::max(0.1, (to->y - from->y - ICON - 18) / std::max(1.0, bar->height()));
        auto head = sheet.newImage(scroll->content.get(), "skill-arrow");
        head->x = to->x;
        head->y = to->y - ICON / 2 - 3;
    }
    // The upgrade button over the description panel.
    upgradeButton = std::make_shared<PressButton>();
    upgradeButton->name = "upgrade";
    insert(upgradeButton);
    upgradeButton->setLooks(sheet.newImage(upgradeButton.get(), "popup-button"), nullptr);
    darkenLook(upgradeButton->idle.get());
    std::string word = Text::D().words("upgrade");
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    for (auto& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    platform::newText(upgradeButton.get(), word, 0, -4, Utils::getFontName("HermeneusOne-Regular"), 10);
    upgradeCost = platform::newText(upgradeButton.get(), "", 0, 7, Utils::getFontName("Humanist521BT-Bold"), 8);
    upgradeButton->onRelease = [this] {
        menu_.playSound("item");
        if (upgradeItem) upgradeSkill(upgradeItem);
    };
    upgradeButton->isVisible = false;
    // The drag image has no parent until a touch begins; iconTouch() fills it and attaches it to
    // the menu.
    dragCopy_ = platform::newGroup(nullptr);
    dragCopy_->name = "skillDragImage";
    // Placed after the points group and the upgrade button exist, as resize() moves both without a
    // check.
    resize();
    isVisible = false;
}

void Skill::resize() {
    ap->x = 0.5 * Screen::width() + 0.25 * Screen::width();
    ap->y = menu_.headerHeight() + 14 - Screen::originY();
    if (menu_.descriptionPanel) {
        upgradeButton->x = menu_.descriptionPanel->x + DescriptionPanel::WIDTH / 2 - 40;
        upgradeButton->y = menu_.descriptionPanel->y + DescriptionPanel::HEIGHT / 2 - 14;
    }
}

// Uses find rather than the map's index operator, which would add a null icon for an unknown id.
SlotRef Skill::recordOf(const std::string& s) const {
    auto it = skills.find(s);
    return it == skills.end() ? nullptr : it->second->item;
}

void Skill::refreshLevels() {
    for (auto& [id, icon] : skills) icon->setNum(levelOf(id));
}

// Reads levels and points anew on each opening, so changes made while the page was closed show up.
// The touch handlers live only from here to hide().
void Skill::show() {
    if (menu_.quickSlot) menu_.quickSlot->show(*this);
    if (menu_.descriptionPanel) menu_.descriptionPanel->show(*this, 1);
    refreshLevels();
    for (auto& [id, icon] : skills) {
        // The raw pointer stays good because the map owns the icon and hide() removes the handler.
        auto* raw = icon.get();
        icon->testHit->onTouch = [this, raw](platform::TouchEvent& e) {
            iconTouch(*raw, e);
            return true;
        };
    }
    // The count test keeps the index operator from adding an empty entry when the default skill
    // has no icon.
    showDescription(recordOf(DEFAULT_DESCRIPTION), skills.count(DEFAULT_DESCRIPTION) ? skills[DEFAULT_DESCRIPTION].get() : nullptr);
    upgradeButton->listen(true);
    apAdd->setGrey(PauseMenu::specialShopRefusal().has_value());
    apAdd->listen(true);
    auto* p = player();
    const int points = p && p->playerStats ? p->playerStats->abilityPoint : 0;
    apText->text = points > 9999 ? "9999" : std::to_string(points);
    scroll->scrollTo(0);
    isVisible = true;
    // The page is now open, so the HUD's notice about ability points is switched off.
    menu_.root().send("updatePlayerHUD", {{"notifications", {{"ability-point", false}}}});
}

// Undoes show(), and also ends a drag in progress: the drag image is detached and each held touch
// is released, so no finger stays bound to a hidden icon.
void Skill::hide() {
    if (menu_.quickSlot) menu_.quickSlot->hide();
    if (menu_.descriptionPanel) menu_.descriptionPanel->hide();
    dragCopy_->removeSelf();
    dragCopy_->removeAll();
    for (auto& [id, icon] : skills) {
        if (icon->isFocused) platform::runtime().setFocus(nullptr, *icon->isFocused);
        icon->isFocused.reset();
        icon->testHit->onTouch = nullptr;
    }
    upgradeButton->listen(false);
    apAdd->listen(false);
    isVisible = false;
}

void Skill::hideUpgrade() { updateValue(std::nullopt, nullptr); }

// Record and button go together: without a cost the record is dropped, so a release has nothing to
// upgrade. The old cost text stays but is hidden with the button.
void Skill::updateValue(std::optional<int> cost, const SlotRef& record) {
    upgradeItem = cost ? record : nullptr;
    upgradeButton->isVisible = cost.has_value() && isVisible;
    if (cost) upgradeCost->text = "(" + std::to_string(*cost) + " AP)";
}

// The item may come from an icon or a quick slot, and the slot only decides what is highlighted.
// An item with no skill row clears the panel and withdraws the upgrade.
void Skill::showDescription(const SlotRef& item, SlotView* slot) {
    auto* panel = menu_.descriptionPanel.get();
    const auto* row = item ? ::Text::SkillList::instance().row(item->name) : nullptr;
    if (!row) {
        if (panel) panel->update();
        return hideUpgrade();
    }
    const int level = levelOf(item->name);
    std::string effect;
    if (level < 0) {
        hideUpgrade();
        // A locked skill shows the effect text of level 0 and offers no upgrade.
        effect = row->effectDesc.count(0) ? row->effectDesc.at(0) : "";
    } else {
        // The cost is that of the next level: at level 2 it asks for level 3. No cost means there
        // is nothing to buy, and the button stays hidden.
        auto cost = row->apCostOf(level + 1);
        // The page's own record carries the upgrade, whichever copy was touched.
        updateValue(cost, recordOf(item->name));
        // Set again because updateValue() also requires a visible page, and show() calls this
        // method before it makes the page visible.
        upgradeButton->isVisible = cost.has_value();
        effect = row->effectDesc.count(level) ? row->effectDesc.at(level) : "";
    }
    auto light = highlightOf(slot);
    if (panel) panel->update(row->displayName, row->description, effect, light);
}

// One finger owns an icon from its start to its end: a second touch on it is ignored, and events
// with another id are dropped.
void Skill::iconTouch(SkillIcon& icon, platform::TouchEvent& e) {
    if (e.phase == "began") {
        if (icon.isFocused) return;
        platform::runtime().setFocus(icon.testHit, e.id);
        icon.isFocused = e.id;
        showDescription(icon.item, &icon);
        dragCopy_->removeAll();
        dragCopy_->insert(icon.copyPicture());
        menu_.insert(dragCopy_);
        dragCopy_->x = e.x;
        dragCopy_->y = e.y;
        // Stays hidden until the finger moves, so a plain tap shows the description without a drag
        // image.
        dragCopy_->isVisible = false;
        return;
    }
    if (!icon.isFocused || *icon.isFocused != e.id) return;
    const int level = levelOf(icon.skill);
    if (e.phase == "moved") {
        if (icon.passive) return;
        dragCopy_->x = e.x;
        dragCopy_->y = e.y;
        // Only skills of level 1 or more show a drag image, matching the test made at the drop.
        // Passive ones have already returned.
        dragCopy_->isVisible = level > 0;
        dragCopy_->alpha = 0.5;
        // A drag scrolls the tree until it leaves the view.
        return;
    }
    // From here the touch is over. Focus and drag image are cleared before the cancel test, so a
    // cancelled drag leaves nothing behind but assigns no slot.
    platform::runtime().setFocus(nullptr, e.id);
    icon.isFocused.reset();
    dragCopy_->isVisible = false;
    dragCopy_->removeSelf();
    if (e.phase == "cancelled") return;
    auto* qs = menu_.quickSlot.get();
    if (!icon.passive && level > 0 && qs)
        if (int q = qs->slotIndexAt(e.x, e.y); q > 0) {
            assignQuickSlot(icon.item, q);
            menu_.playSound("item");
        }
    if (qs) qs->syncQuickSlotToSkill();
}

// Quick slots count from 1, while their array counts from 0, hence the subtraction. A record with
// quickSlot of 1 or more is already placed and goes straight to updateSlot(); otherwise the target
// slot's content must first go back to the bag.
void Skill::assignQuickSlot(const SlotRef& item, int slotIndex) {
    auto* qs = menu_.quickSlot.get();
    if (!qs || !item) return;
    if (item->quickSlot >= 1) {
        qs->updateSlot(slotIndex, item);
        showDescription(item, qs->slots[static_cast<size_t>(slotIndex - 1)].get());
        return;
    }
    auto answer = qs->returnToBag(slotIndex, item);
    // The answer holds either a string or a bool. A string or true counts as success; only false
    // stops the assignment with a message, leaving the slot untouched here.
    const bool ok = std::holds_alternative<std::string>(answer) || std::get<bool>(answer);
    if (!ok) return menu_.showInfo(Text::D().longText("Equip1"));
    qs->updateSlot(slotIndex, item);
    showDescription(item, qs->slots[static_cast<size_t>(slotIndex - 1)].get());
}

// Checks and asks first, and spends nothing until the player confirms. A next level whose SP cost
// exceeds the hero's full SP is refused before the question.
void Skill::upgradeSkill(const SlotRef& item) {
    const auto* row = item ? ::Text::SkillList::instance().row(item->name) : nullptr;
    auto* p = player();
    if (!row || !p) return;
    const int level = levelOf(item->name);
    auto sp = row->spCostAt(level + 1);
    if (sp && *sp > p->stats->getFullSP()) return menu_.showInfo(Text::D().longText("Skill3"));
    const std::string text = Text::D().longOf("Skill2", row->displayName, "/c[6]" + std::to_string(level + 1) + "/c[0]",
                                              row->levelUpDesc.count(level + 1) ? row->levelUpDesc.at(level + 1) : "");
    // The callback keeps the id and looks up hero and record again, since time passes before the
    // answer and the hero may be gone by then.
    const std::string id = item->name;
    menu_.root().PopUp->showConfirmation(text, [this, id](const std::string& a) {
        Utils::checkSignal(PopUp::CONFIRMATION);
        auto* hero = player();
        if (a != "yes" || !hero) return;
        // The hero has the last word: on refusal the page shows a message and nothing is redrawn.
        if (!hero->upgradeSkill(id)) return menu_.showInfo(Text::D().longText("Skill1"));
        refreshLevels();
        apText->text = std::to_string(std::min(9999, hero->playerStats ? hero->playerStats->abilityPoint : 0));
        auto rec = recordOf(id);
        // A placed skill is drawn in its quick slot too, so that slot is refilled after
        // refreshLevels() has put the new level on the record.
        if (rec && rec->quickSlot >= 1 && menu_.quickSlot) menu_.quickSlot->fillSlot(rec->quickSlot, rec);
        SlotView* marked = nullptr;
        if (rec && rec->quickSlot >= 1 && menu_.quickSlot) marked = menu_.quickSlot->slots[static_cast<size_t>(rec->quickSlot - 1)].get();
        else if (skills.count(id)) marked = skills[id].get();
        showDescription(rec, marked);
    }, 0, "upgrade");
}

// Resets only the numbers on the records; the quick slots themselves are not redrawn here.
void Skill::clearAllSkillQuickslot() {
    for (auto& [id, icon] : skills)
        if (icon->item) icon->item->quickSlot = 0;
}

json Skill::probe() const {
    json s = json::object();
    for (auto& [id, icon] : skills)
        s[id] = {{"num", icon->item ? icon->item->num : -1}, {"quickSlot", icon->item ? icon->item->quickSlot : 0},
                 {"x", icon->testHit->contentBounds().xMin + 16}, {"y", icon->testHit->contentBounds().yMin + 16}};
    return {{"visible", isVisible}, {"skills", s}, {"ap", apText ? apText->text : ""},
            {"upgrade", upgradeButton && upgradeButton->isVisible ? json(upgradeCost->text) : json()}};
}

} // namespace Script::Game::HUDParts::PauseMenus
