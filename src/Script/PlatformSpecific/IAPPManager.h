#pragma once
// The ruby wallet: the balance and the premium gift kept in the app-wide save,
// the ruby-find record, the spending not yet settled, the special-shop rows of
// the game in play, and the journal that ties a purchase's rubies to the save
// slot that receives its goods.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/PlatformSpecific/IAPPSpecialShopItems.h"

namespace Script::PlatformSpecific {

class IAPPManager : public std::enable_shared_from_this<IAPPManager> {
public:
    // A balance read from a save is at most this; more is a broken file.
    static constexpr long MAX_RUBY = 999'999'999;
    // Half rubies are kept: an ally's revive costs 3.5.
    double ruby = 0;
    bool premiumGiveAway = false;
    nlohmann::ordered_json rubyIDs = nlohmann::ordered_json::object(); // ruby-find name -> taken
    IAPPSpecialShopItems specialShopItems;

    // Spending being saved into a slot. The rubies leave the wallet only once
    // the slot holds what they paid for; a start that finds it open looks at
    // the slot and either finishes the payment or gives it back.
    struct PendingPurchase {
        int slot = 0;
        long long receipt = 0; // 0: the save carries no spending
        double spend = 0;      // all not yet paid when that save began
    };
    // The slot saves under way, oldest first: a save may begin before the one
    // before it is written, and a kill may leave either one's record.
    std::deque<PendingPurchase> pending;
    long long lastReceipt = 0;

    // Registers in the scene; the balance starts at the build's `ruby`.
    void init();
    // The balance shown and spent from: the wallet less the spending not yet settled.
    double shownRuby() const;
    // A gain goes to the wallet at once; a spending waits in scene.usedRuby.
    // False, changing nothing, when the shown balance cannot pay it.
    bool acquireRuby(double quantity);
    // Settles the pending spending (scene.usedRuby) and writes the app-wide save.
    void checkActualRuby();

    // The rows the game in play still offers, in the settings' order.
    std::vector<SpecialShopRow> getSpecialShopItems() const;
    // Records a purchase of a row ("ruby" or "gold"): a non-consumable row is then no longer offered.
    void purchase(const std::string& productName, const std::string& productPriceType);
    void saveDependent(nlohmann::ordered_json& savedTable) const;
    void loadDependent(const nlohmann::ordered_json& loadedTable);

    // Around every write of a save slot: opens the journal for the spending
    // not yet settled, then, once the slot is written (or not), settles it or
    // keeps it pending, and writes the app-wide save.
    void beginSlotSave(int slot);
    void endSlotSave(bool saved);

    void saveIndependent(nlohmann::ordered_json& record) const;
    // A missing key gives 0 rubies; a count that is no number, below 0 or
    // beyond MAX_RUBY is refused (0, one log line). An open journal is settled
    // against the slot it names.
    void loadIndependent(const nlohmann::ordered_json& record);

private:
    // `open`: newest first.
    void settleJournal(const std::vector<PendingPurchase>& open);
};

} // namespace Script::PlatformSpecific
