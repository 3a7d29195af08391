// The special shop's buying half: the basket and its buy bar, the purchase
// of one entry, and the picker of the save slot that receives the goods.
#include "Script/Game/HUD/PauseMenus/SpecialShop.h"

#include <algorithm>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/SlotRecord.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/SaveSlotCard.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace Utils = Tools::Utils;

namespace {
constexpr double kResetHalf = 74; // the bar's part this far left of its centre empties the basket
constexpr int kLockedTabsAtStart = 4;
// Ability points are granted ten at a time, so the last count that may still grow is 9989, giving
// 9999; stat points are granted singly and stop at 999.
constexpr int kMaxStatPoint = 999, kMaxAbilityPoint = 9989;

Fields::ItemManager* items() { return scene.Field ? scene.Field->ItemManager.get() : nullptr; }
Creatures::Players::Stats* stats() {
    return scene.Field && scene.Field->Player ? scene.Field->Player->playerStats : nullptr;
}
std::string symbol(const std::string& currency) { return currency == "ruby" ? "/s[@]" : "/s[$]"; }
std::string displayName(const std::string& id) {
    const auto* row = ::Text::ItemList::instance().row(id);
    return row ? row->displayName : id;
}
} // namespace

// ---- the buy bar

void SpecialShop::buildBuyBar() {
    buyBar_ = platform::newGroup(this);
    buyBar_->name = "buyBar";
    barEnabled_ = special_->newImage(buyBar_.get(), "fnish-reset-button");
    barDisabled_ = special_->newImage(buyBar_.get(), "fnish-reset-button-dead");
    resetPressed_ = special_->newImage(buyBar_.get(), "reset-selected");
    finishPressed_ = special_->newImage(buyBar_.get(), "finish-selected");
    resetPressed_->isVisible = finishPressed_->isVisible = false;
    barContent_ = platform::newGroup(buyBar_.get());
    menu_.root().sheet->newImage(barContent_.get(), "special-shop/ruby")->x = -20;
    totalText_ = platform::newText(barContent_.get(), "0", 4, 0, Utils::getFontName("Humanist521BT-Bold"), 14);
    totalText_->anchorX = 0;
    totalText_->name = "total";
    // Must stay the bar's last child, because buyBarTouch() finds it with children().back().
    auto hit = platform::newRect(buyBar_.get(), 0, 0, std::max(200.0, barEnabled_->width()), std::max(40.0, barEnabled_->height()));
    hit->isVisible = false;
    hit->isHitTestable = true;
    hit->name = "hit";
    hit->onTouch = [this](platform::TouchEvent& e) { return buyBarTouch(e); };
}

void SpecialShop::refreshBuyBar() {
    // initialize() calls resetBuy() before the bar is built.
    if (!buyBar_) return;
    totalText_->text = Utils::comma(totalBuy);
    const bool enabled = totalBuy > 0;
    barEnabled_->isVisible = enabled;
    barDisabled_->isVisible = !enabled;
    barContent_->alpha = enabled ? 1 : 0.2;
}

// Acts on release, and only if the finger is still in the part where it pressed. The left end
// empties the basket; the rest opens the slot picker.
bool SpecialShop::buyBarTouch(platform::TouchEvent& e) {
    auto hit = buyBar_->children().back();
    if (e.phase == "began") {
        if (!listening_ || barHold_ || totalBuy <= 0) return true;
        platform::runtime().setFocus(hit, e.id);
        Hold h;
        h.id = e.id;
        // The dividing line lies 74 left of the bar's centre: with the centre at 370, a press at
        // 296 or further right means finish, further left means reset.
        h.finishHalf = e.x >= buyBar_->localToContent(0, 0).x - kResetHalf;
        barHold_ = h;
        (h.finishHalf ? finishPressed_ : resetPressed_)->isVisible = true;
        return true;
    }
    if (!barHold_ || barHold_->id != e.id || e.phase == "moved") return true;
    platform::runtime().setFocus(nullptr, e.id);
    const bool finish = barHold_->finishHalf;
    barHold_.reset();
    resetPressed_->isVisible = finishPressed_->isVisible = false;
    const bool inside = hit->contentBounds().contains({e.x, e.y});
    const bool sameHalf = (e.x >= buyBar_->localToContent(0, 0).x - kResetHalf) == finish;
    if (e.phase != "ended" || !inside || !sameHalf || !listening_) return true;
    menu_.playSound("button-click");
    if (!finish) {
        resetBuy();
        return true;
    }
    // hide() comes first because it also closes the picker and clears pickSlot, so it would undo
    // showLoad(). The slot cards are brought up to date before they are seen.
    hide();
    refreshSaveSlotData();
    showLoad();
    return true;
}

// These fields belong together: totalBuy is the sum of the prices in listBuy, countBuy the bag
// places the basket will take, and trackBuy the counts per name that queryBuy() uses for stacks
// and bag tabs.
void SpecialShop::resetBuy() {
    listBuy.clear();
    trackBuy.clear();
    totalBuy = 0;
    countBuy = 0;
    pickSlot = false;
    refreshBuyBar();
}

// ---- a tap on a card

std::optional<std::string> SpecialShop::capRefusal(const std::string& id) const {
    // Gives the text key of the refusal, or nothing if no cap is reached. fillCard() uses it to
    // grey a card, buy() before asking and grantAndPay() again before granting. Without stats or
    // itemSlot the matching cap isn't applied.
    auto* s = stats();
    if (id == "unlock-bag" && menu_.itemSlot && menu_.itemSlot->unlockedTabs() >= kLockedTabsAtStart) return "SpecialShop4";
    if (id == "stat-point" && s && s->statPoint >= kMaxStatPoint) return "SpecialShop5";
    if (id == "ability-point" && s && s->abilityPoint > kMaxAbilityPoint) return "SpecialShop6";
    return std::nullopt;
}

// With an entry it grants, charges and saves at once; without one it asks about the selected card,
// and nothing is taken before the player answers yes.
void SpecialShop::buy(const std::optional<Entry>& entry) {
    if (entry) {
        if (grantAndPay(*entry)) saveGoods();
        return;
    }
    if (currentIndex < 1 || currentIndex > static_cast<int>(cards.size())) return;
    const Entry chosen = cards[static_cast<std::size_t>(currentIndex - 1)].entry;
    if (auto refusal = capRefusal(chosen.name)) return menu_.showInfo(::Text::D().longText(*refusal));
    confirmTap(chosen);
}

void SpecialShop::confirmTap(const Entry& entry) {
    auto* popUp = menu_.root().PopUp.get();
    if (!popUp) return;
    // The answer comes later, when the page may be gone. life_ is owned by the page alone, so a
    // failed lock() tells the callback not to touch it. The entry is captured as a copy, since the
    // cards may be rebuilt meanwhile.
    std::weak_ptr<int> alive = life_;
    const auto& d = ::Text::D();
    popUp->showConfirmation(d.longOf("SpecialShop2", displayName(entry.name), symbol(entry.category), Utils::comma(entry.num)),
                            [this, alive, entry](const std::string& answer) {
                                Utils::checkSignal(PopUp::CONFIRMATION);
                                if (answer != "yes" || !alive.lock()) return;
                                const auto& dict = ::Text::D();
                                if (entry.category == "ruby") {
                                    const std::string r = queryBuy();
                                    if (r == "success") menu_.showInfo(dict.longText("SpecialShop11"));
                                    else if (r == "full") menu_.showInfo(dict.longOf("SpecialShop13", symbol("ruby")));
                                    else if (r == "insufficient") menu_.showInfo(dict.longOf("SpecialShop1", symbol("ruby")));
                                    else menu_.showInfo(dict.longText("SpecialShop4"));
                                    return;
                                }
                                // Priced in gold: bought at once, as an item.
                                auto* im = items();
                                if (!im || im->getGold() < entry.num) return menu_.showInfo(dict.longOf("SpecialShop1", symbol("gold")));
                                // Gold is checked first but taken after the item was accepted, so
                                // a refused item costs nothing.
                                auto answerOf = scene.dispatchEvent("acquireItem", {{"item", entry.name}, {"isNewItem", true}, {"single", true}});
                                if (!answerOf.value("result", false)) return menu_.showInfo(dict.longText("Equip1"));
                                im->acquireGold(-entry.num);
                                if (scene.IAPPManager) scene.IAPPManager->purchase(entry.name, "gold");
                                finishPurchase(entry.name, true);
                            },
                            0, "buy");
}

// Puts the selected card's entry in the basket if the rubies and the bag have room for it together
// with what is already there; nothing is granted or paid yet. Returns success, insufficient, full
// or empty, which confirmTap() turns into a message. Without a field or a selection it returns
// insufficient.
std::string SpecialShop::queryBuy() {
    auto* im = items();
    if (!im || currentIndex < 1 || currentIndex > static_cast<int>(cards.size())) return "insufficient";
    const Entry entry = cards[static_cast<std::size_t>(currentIndex - 1)].entry;
    const double price = entry.num;
    std::string result;
    auto append = [&] {
        listBuy.push_back(entry);
        totalBuy += price;
        result = "success";
    };
    const auto behaviour = im->is(*Fields::SlotRecord::item(entry.name, 1, 0));
    // Counts the whole basket: with 100 rubies and 80 already in it, an entry of 30 would make 110
    // and is refused.
    if (im->getRuby() < totalBuy + price) {
        result = "insufficient";
    } else if (behaviour == "equipment") {
        if (im->countSpace() > countBuy) {
            append();
            ++countBuy;
        } else {
            result = "full";
        }
    } else if (behaviour == "usable") {
        auto held = trackBuy.find(entry.name);
        // More of a name already in the basket joins its stack and needs no new place. At
        // MAX_STACK the next branch reserves another place, if there is one, and the count starts
        // again at 1.
        if (held != trackBuy.end() && held->second < Fields::ItemManager::MAX_STACK) {
            ++held->second;
            append();
        } else if (im->countSpace() > countBuy) {
            trackBuy[entry.name] = 1;
            append();
            ++countBuy;
        } else {
            result = "full";
        }
    } else if (entry.name == "unlock-bag") {
        // Tabs still locked, at 15 places a tab: a capacity of 30 leaves 4 - 2 = 2, so a third one
        // in the basket gives empty.
        const int locked = kLockedTabsAtStart - im->capacity / 15;
        const int inBasket = trackBuy.count(entry.name) ? trackBuy[entry.name] : 0;
        if (locked > inBasket) {
            trackBuy[entry.name] = inBasket + 1;
            append();
        } else {
            result = "empty";
        }
    } else {
        trackBuy.emplace(entry.name, 1);
        append();
    }
    refreshBuyBar();
    return result;
}

// ---- buying a basket entry

bool SpecialShop::grantAndPay(const Entry& entry) {
    // Checks the caps and the price again, because entries bought just before this one may have
    // changed them: with 998 stat points and two more in the basket, the first brings 999 and the
    // second is refused unpaid. Saving is left to the caller.
    const auto& d = ::Text::D();
    auto refuse = [this](const std::string& text) {
        menu_.showInfo(text);
        return false;
    };
    if (auto refusal = capRefusal(entry.name)) return refuse(d.longText(*refusal));
    auto* im = items();
    auto* s = stats();
    if (!im || !scene.IAPPManager) return false;
    if (im->getRuby() < entry.num) return refuse(d.longOf("SpecialShop1", symbol("ruby")));
    bool granted = true;
    // Matches gold anywhere in the name, and so goes before the exact names. itemNum is the
    // amount; the other branches don't read it.
    if (entry.name.find("gold") != std::string::npos) {
        im->acquireGold(entry.itemNum);
    } else if (entry.name == "stat-point" && s) {
        s->statPoint += 1;
    } else if (entry.name == "ability-point" && s) {
        s->abilityPoint += 10;
    } else if (entry.name == "unlock-bag" && menu_.itemSlot) {
        menu_.itemSlot->unlockTab();
    } else {
        auto answer = scene.dispatchEvent("acquireItem", {{"item", entry.name}, {"isNewItem", true}, {"single", true}});
        granted = answer.value("result", false);
    }
    if (!granted) return refuse(d.longText("Equip1"));
    // Paid after the grant, so a refused item costs no rubies.
    im->acquireRuby(-entry.num);
    scene.IAPPManager->purchase(entry.name, "ruby");
    finishPurchase(entry.name, false);
    return true;
}

void SpecialShop::finishPurchase(const std::string& item, bool save) {
    menu_.updateCurrency();
    menu_.playSound("purchase-item");
    // Refills the cards with the selection kept, so a card whose cap was just reached turns grey.
    update(false);
    if (save) saveGoods();
    scene.dispatchEvent("trackSpecialShop", {{"itemName", item}});
}

void SpecialShop::saveGoods() {
    if (scene.type == Fields::SceneKind::Battle) return; // on a battle map the rubies wait for the next save
    nlohmann::json save = nlohmann::json::object();
    // The slot is named only when the picker set one; otherwise the event carries an empty object.
    if (futureSlot) save["slot"] = *futureSlot;
    scene.dispatchEvent("saveAll", save);
    scene.dispatchEvent("refreshSaveSlotData");
}

void SpecialShop::buyAll() {
    // Newest first. The slot is written once, with the whole basket: a kill
    // then leaves the basket either bought whole or not at all.
    bool granted = false;
    while (!listBuy.empty()) {
        // Taken out before the attempt, so a refused entry leaves the basket too and the loop
        // comes to an end.
        const Entry entry = listBuy.back();
        listBuy.pop_back();
        // grantAndPay() stands on the left of ||: with the operands swapped, one success would
        // skip the call for the remaining entries.
        granted = grantAndPay(entry) || granted;
    }
    // Must come before futureSlot.reset(), because saveGoods() reads the slot from it. If nothing
    // was granted, nothing is written.
    if (granted) saveGoods();
    trackBuy.clear();
    totalBuy = 0;
    countBuy = 0;
    futureSlot.reset();
    refreshBuyBar();
}

// ---- the slot picker

void SpecialShop::buildPicker() {
    // Hung on the menu's root, not on this page, so it can be seen while the page is hidden.
    picker_ = platform::newGroup(&menu_.root());
    picker_->name = "specialShopPicker";
    const double w = Screen::width(), h = Screen::height();
    picker_->x = 0;
    picker_->y = 0;
    auto bg = platform::newRect(picker_.get(), w / 2, h / 2, w, h);
    bg->fill = platform::Color::rgb(0.16, 0.11, 0.07);
    bg->isHitTestable = true;
    bg->onTouch = [](platform::TouchEvent&) { return true; };
    // One corner image is mirrored into four quarters that meet at the centre. With the centre at
    // 240 and an image 200 wide, tile 0 is centred at x 140 and tile 1, flipped, at 340.
    for (int i = 0; i < 4; ++i) {
        auto page = menu_.root().sheet2 ? menu_.root().sheet2->newImage(picker_.get(), "page-bg") : nullptr;
        if (!page) continue;
        page->xScale = i % 2 ? -1 : 1;
        page->yScale = i / 2 ? -1 : 1;
        page->x = w / 2 + (i % 2 ? 1 : -1) * page->width() / 2;
        page->y = h / 2 + (i / 2 ? 1 : -1) * page->height() / 2;
    }
    pickerTitle_ = platform::newText(picker_.get(), ::Text::D().longText("SpecialShop10"), w / 2, 22,
                                     Utils::getFontName("HermeneusOne-Regular"), 20);
    pickerTitle_->name = "title";
    cardSheet_.emplace("Title.HUD", "Title/HUD.png");
    djinnSheet_.emplace("Title.djinn", "Title/djinn.png");
    const double listW = std::min(440.0, w - 40);
    slots_ = std::make_unique<SaveSlotList>(*picker_, "special-shop-slots", w / 2 - listW / 2, 48, listW,
                                            h - 48 - menu_.footerHeight(), *cardSheet_, *djinnSheet_);
    // The automatic slot is not offered.
    if (auto it = slots_->slots.find(0); it != slots_->slots.end()) {
        it->second.group->removeSelf();
        // Erasing the entry as well keeps refreshSaveSlotData() and probe() from visiting the
        // removed card.
        slots_->slots.erase(it);
    }
    slots_->scroll->scrollHeight = 350;
    slots_->listen([this](int slot) { pickSlotCard(slot); }, [this] { return pickSlot; });
    picker_->isVisible = false;
}

void SpecialShop::refreshSaveSlotData() {
    if (!slots_) return;
    // A slot without a whole game keeps what its card showed (the reader logs it).
    for (auto& [i, card] : slots_->slots)
        if (auto summary = SaveSlotCard::readSummary(i)) card.update(*summary);
}

void SpecialShop::showLoad() {
    if (!picker_) return;
    // Right above the pause menu (pop-ups stay above both).
    if (auto* layer = menu_.parent()) layer->insert(picker_);
    picker_->isVisible = true;
    // The gate that lets pickSlotCard() act; hideLoad() closes it, brings the footer back and
    // hides the header.
    pickSlot = true;
    menu_.hideFooter();
    if (menu_.header) menu_.header->isVisible = true;
}

void SpecialShop::hideLoad() {
    // hide() calls this even when the picker was not open; the early return then leaves the footer
    // and header alone.
    if (!picker_ || !picker_->isVisible) {
        pickSlot = false;
        return;
    }
    picker_->isVisible = false;
    pickSlot = false;
    menu_.showFooter(true);
    if (menu_.header) menu_.header->isVisible = false;
}

void SpecialShop::pickSlotCard(int slot) {
    auto* popUp = menu_.root().PopUp.get();
    if (!popUp || !pickSlot) return;
    const bool exists = scene.Field && scene.Field->isSavedFileExists(Fields::SaveSlot::fileName(slot));
    std::weak_ptr<int> alive = life_;
    popUp->showConfirmation(::Text::D().longText(exists ? "SystemSave1" : "SystemSave5", {slot}),
                            [this, alive, slot](const std::string& answer) {
                                Utils::checkSignal(PopUp::CONFIRMATION);
                                if (answer != "yes" || !alive.lock()) return;
                                // Set before buyAll(), which reads it through saveGoods() and then
                                // clears it.
                                futureSlot = slot;
                                buyAll();
                                // A coroutine, because waitSignal() has to pause until the info
                                // pop-up is answered. The menu closes after that, and alive is
                                // tested again since the page may have gone during the wait.
                                Utils::runCoroutine([this, alive] {
                                    if (auto* p = menu_.root().PopUp.get())
                                        p->showInfo(::Text::D().longText("SpecialShop12"), [](const std::string&) {
                                            Utils::checkSignal(PopUp::INFO);
                                            Utils::checkSignal("popup-show-info-special");
                                        });
                                    Utils::waitSignal("popup-show-info-special");
                                    if (alive.lock()) menu_.onCloseClick();
                                });
                            },
                            0, "save");
}

} // namespace Script::Game::HUDParts::PauseMenus
