#pragma once
// The special shop: a page of the pause menu where rubies buy goods for the
// game in play. Five tabs of cards in a horizontal strip, the description of
// the selected card, a basket of ruby-priced entries with its buy bar, and
// the picker of the save slot that receives the goods.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/TitleSheet.h"
#include "Script/PlatformSpecific/IAPPSpecialShopItems.h"

namespace Script::Game {
struct SaveSlotList;
} // namespace Script::Game

namespace Script::Game::HUDParts {
class UIAtlas;
}

namespace Script::Game::HUDParts::PauseMenus {

class SpecialShop : public Page {
public:
    using Page::Page;
    ~SpecialShop() override;

    // A snapshot of a card's entry, as the basket keeps it.
    struct Entry {
        std::string name;
        std::string category = "ruby"; // the currency
        double num = 0;                // the price
        double itemNum = 1;
        std::string productType = "consumable";
    };
    struct Card {
        Entry entry;
        int index = 0; // from 1
        bool grey = false, rare = false, popular = false;
        std::shared_ptr<platform::Group> group, body, price;
        std::shared_ptr<platform::DisplayObject> selected, pricePressed;
    };

    std::string currentTab = "Hot";
    int currentIndex = 0, focusedIndex = 0;
    bool autoRevive = false;
    std::vector<Card> cards;
    // The card strip and its moving content.
    std::shared_ptr<platform::Group> scroll, strip;
    double stripWidth = 0, stripHeight = 0, contentWidth = 0;

    // The basket.
    std::vector<Entry> listBuy;
    std::map<std::string, int> trackBuy;
    double totalBuy = 0;
    int countBuy = 0;
    bool pickSlot = false;
    std::optional<int> futureSlot;

    void initialize() override;
    void show() override;
    void hide() override;
    void resize() override;
    void moveTab(const std::string& target);
    std::optional<int> getIndex(const std::string& itemName) const;
    void moveSelection(int index);
    void update(bool showing);
    // Opens on a tab with an item's card selected and in view (the "+" links).
    void openOn(const std::string& tab, const std::string& itemName);
    void scrollTo(double x);
    double scrollX() const;

    void activateAutoRevive() { autoRevive = true; }
    void deactivateAutoRevive() { autoRevive = false; }
    bool isAutoReviving() const { return autoRevive; }

    // Buying: a tap asks, a ruby entry goes to the basket, a basket entry is granted and paid.
    void buy(const std::optional<Entry>& entry = std::nullopt);
    std::string queryBuy();
    void buyAll();
    void resetBuy();
    void showLoad();
    void hideLoad();
    void refreshSaveSlotData();
    // A slot card released in the picker.
    void pickSlotCard(int slot);

    nlohmann::json probe() const override;

private:
    void buildHeader();
    void buildBuyBar();
    void buildPicker();
    void fillCard(Card& card, const PlatformSpecific::SpecialShopRow& row);
    Card& newCard();
    void layoutStrip();
    bool cardTouch(int index, bool onPrice, platform::TouchEvent& e);
    bool buyBarTouch(platform::TouchEvent& e);
    void listenAll(bool on);
    std::optional<std::string> capRefusal(const std::string& id) const;
    void confirmTap(const Entry& entry);
    // True when the entry was granted and paid.
    bool grantAndPay(const Entry& entry);
    // After a granted entry; `save` writes the game into the chosen slot.
    void finishPurchase(const std::string& item, bool save);
    void saveGoods();
    void refreshBuyBar();

    std::shared_ptr<platform::Group> header_, tabBar_, buyBar_, picker_;
    std::map<std::string, std::shared_ptr<platform::Group>> tabIdle_, tabActive_;
    std::shared_ptr<platform::DisplayObject> barEnabled_, barDisabled_, resetPressed_, finishPressed_;
    std::shared_ptr<platform::Group> barContent_;
    std::shared_ptr<platform::Text> totalText_, pickerTitle_;
    std::optional<TitleSheet> cardSheet_, djinnSheet_;
    std::shared_ptr<const UIAtlas> special_;
    std::unique_ptr<SaveSlotList> slots_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    bool listening_ = false;
    // The touch that holds a card or the bar: where it pressed, whether the strip took it.
    struct Hold {
        int id = 0;
        int card = 0;
        bool onPrice = false, dragging = false;
        double startX = 0, startScroll = 0;
        bool finishHalf = false;
    };
    std::optional<Hold> hold_, barHold_;
};

} // namespace Script::Game::HUDParts::PauseMenus
