#include "Script/PlatformSpecific/IAPPManager.h"

#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "Setting/SettingModule.h"
#include "Text/NewGameState.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Script::PlatformSpecific {

using json = nlohmann::ordered_json;

void IAPPManager::init() {
    IndependentSave::get()->own("IAPPManager", weak_from_this());
    ruby = std::clamp(Text::NewGameState::number("ruby", 0), 0.0, static_cast<double>(MAX_RUBY));
    premiumGiveAway = Text::NewGameState::flag("isPaidVersion");
    rubyIDs = json::object();
    specialShopItems.init();
    pending.clear();
    lastReceipt = 0;
}

double IAPPManager::shownRuby() const { return ruby + std::min(0.0, scene.usedRuby); }

bool IAPPManager::acquireRuby(double quantity) {
    if (!std::isfinite(quantity)) return false;
    if (quantity > 0) {
        ruby = std::min(ruby + quantity, static_cast<double>(MAX_RUBY));
        return true;
    }
    if (shownRuby() + quantity < 0) return false;
    scene.usedRuby += quantity;
    return true;
}

void IAPPManager::checkActualRuby() {
    if (scene.usedRuby == 0) return;
    ruby = std::max(0.0, ruby + scene.usedRuby);
    scene.usedRuby = 0;
    if (scene.IndependentSave) scene.IndependentSave->save();
}

std::vector<SpecialShopRow> IAPPManager::getSpecialShopItems() const {
    std::vector<SpecialShopRow> out;
    for (auto& row : IAPPSpecialShopItems::settingsRows()) {
        bool offered = true;
        for (auto& own : specialShopItems.items)
            if (own.itemName == row.itemName) {
                offered = own.available;
                break;
            }
        if (offered) out.push_back(row);
    }
    return out;
}

void IAPPManager::purchase(const std::string& productName, const std::string& productPriceType) {
    if (productPriceType != "ruby" && productPriceType != "gold") return;
    platform::log().info("purchase " + productName);
    // A row the slot lacks (saved before the row existed) is still sold; there is nothing to mark.
    specialShopItems.purchase(productName);
}

void IAPPManager::saveDependent(json& savedTable) const {
    IAPPSpecialShopItems own = specialShopItems;
    // The slot being written carries the open purchase's receipt: the proof that it holds the goods.
    if (!pending.empty() && pending.back().receipt) own.receipt = pending.back().receipt;
    own.save(savedTable);
}

void IAPPManager::loadDependent(const json& loadedTable) { specialShopItems.load(loadedTable); }

void IAPPManager::beginSlotSave(int slot) {
    // Every save opens one entry, so each end closes its own.
    if (scene.usedRuby >= 0) pending.push_back({slot, 0, 0});
    else pending.push_back({slot, ++lastReceipt, -scene.usedRuby});
}

void IAPPManager::endSlotSave(bool saved) {
    if (pending.empty()) return;
    const PendingPurchase done = pending.front();
    pending.pop_front();
    if (!done.receipt) return;
    if (saved) {
        ruby = std::max(0.0, ruby - done.spend);
        scene.usedRuby = std::min(0.0, scene.usedRuby + done.spend);
        specialShopItems.receipt = done.receipt;
        // The saves after it carry these goods too, now paid for.
        for (auto& later : pending) later.spend = std::max(0.0, later.spend - done.spend);
    }
    if (scene.IndependentSave) scene.IndependentSave->save();
}

void IAPPManager::saveIndependent(json& record) const {
    record["IAPPRubyDrop"] = {{"rubyIDs", rubyIDs}};
    // A whole balance is written as a whole number, as saves always held it.
    const json balance = ruby == std::floor(ruby) ? json(static_cast<long long>(ruby)) : json(ruby);
    json own = {{"ruby", balance}, {"premiumGiveAway", premiumGiveAway}};
    if (lastReceipt > 0) own["lastReceipt"] = lastReceipt;
    // The newest open purchase, and those of saves still under way before it.
    std::vector<const PendingPurchase*> open;
    for (auto& p : pending)
        if (p.receipt && p.spend > 0) open.push_back(&p);
    auto entry = [](const PendingPurchase& p) { return json{{"slot", p.slot}, {"receipt", p.receipt}, {"spend", p.spend}}; };
    if (!open.empty()) own["pending"] = entry(*open.back());
    if (open.size() > 1) {
        json before = json::array();
        for (std::size_t i = 0; i + 1 < open.size(); ++i) before.push_back(entry(*open[i]));
        own["pendingBefore"] = std::move(before);
    }
    record["IAPPManager"] = own;
}

void IAPPManager::loadIndependent(const json& record) {
    // Ruby drops are the ones the settings name; anything else a file holds is dropped in one line.
    const json& initial = Setting::settingModule("Setting.IAPPSetting").value("INITIAL_RUBY_FLAGS", json::object());
    auto drop = record.find("IAPPRubyDrop");
    if (drop == record.end() || !drop->is_object() || !drop->contains("rubyIDs") || !(*drop)["rubyIDs"].is_object()) {
        // A first start, or a file without the set: the installation's drops, none taken yet.
        scene.log("Create new IAPPRubyDrop");
        rubyIDs = json::object();
        if (initial.is_object())
            for (auto& [id, taken] : initial.items())
                if (taken.is_boolean()) rubyIDs[id] = taken;
    } else {
        rubyIDs = json::object();
        Game::Fields::DroppedNames unknown("appSave: IAPPRubyDrop.rubyIDs", "entry that is no ruby drop",
                                           "entries that are no ruby drops");
        for (auto& [id, taken] : (*drop)["rubyIDs"].items()) {
            if (initial.is_object() && initial.contains(id) && taken.is_boolean()) rubyIDs[id] = taken;
            else unknown.add(id);
        }
        unknown.report();
        if (unknown.count()) IndependentSave::get()->writeAfterLoad = true; // told once: the file is written clean
    }
    pending.clear();
    platform::JsonReader own = platform::JsonReader(record, "appSave")["IAPPManager"];
    auto count = own["ruby"];
    // Only a count the game could have written is taken: a broken or edited one never gives rubies.
    const bool sound = count.isNumber() && count.json().template get<double>() >= 0 &&
                       count.json().template get<double>() <= static_cast<double>(MAX_RUBY);
    if (!sound) {
        if (count.exists())
            scene.log("appSave: IAPPManager ruby " +
                      count.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).substr(0, 40) +
                      " is refused; the wallet starts at 0");
        else
            scene.log(std::string("appSave: IAPPManager ") + (own.exists() ? "has no ruby" : "is missing") +
                      "; the wallet starts at 0");
        ruby = 0;
        return;
    }
    // The wallet moves by halves at most (an ally's revive): anything finer is cut to a half.
    ruby = std::floor(count.json().template get<double>() * 2) / 2;
    premiumGiveAway = own["premiumGiveAway"].flag(premiumGiveAway);
    lastReceipt = own["lastReceipt"].integer<long long>(0, 0, std::numeric_limits<long long>::max());
    if (!own["pending"].exists()) return;
    // Newest first: the open purchase, then those of the saves under way before it.
    std::vector<platform::JsonReader<json>> entries{own["pending"]};
    const auto before = own["pendingBefore"];
    for (std::size_t i = before.size(); i-- > 0;) entries.push_back(before[i]);
    std::vector<PendingPurchase> open;
    for (auto& p : entries) {
        const auto slot = platform::integerIn(p["slot"].json(), 0, Setting::NetworkSetting::maxSaveSlotNumber());
        const auto receipt = platform::integerIn(p["receipt"].json(), 1, lastReceipt);
        const double spend = p["spend"].isNumber() ? p["spend"].json().template get<double>() : -1;
        if (!slot || !receipt || !(spend > 0) || spend > ruby) {
            scene.log("appSave: the open purchase is not one the game wrote; it is dropped and the wallet kept");
            IndependentSave::get()->writeAfterLoad = true;
            return;
        }
        open.push_back({static_cast<int>(*slot), *receipt, spend});
    }
    settleJournal(open);
}

void IAPPManager::settleJournal(const std::vector<PendingPurchase>& open) {
    // The slot as a load would take it: the goods are the game's if and only if it holds the receipt.
    // A copy a kill left beside the slot file becomes the slot first, so no later save drops what was paid for.
    // The newest save found in its slot holds every purchase before it too.
    const PendingPurchase* paid = nullptr;
    for (auto& p : open) {
        Game::Fields::SaveSlot::keepNewestCopy(p.slot);
        auto read = Game::Fields::SaveSlot::read(p.slot);
        IAPPSpecialShopItems onSlot;
        if (read.record) onSlot.load(*read.record);
        if (read.record && onSlot.receipt == p.receipt) {
            paid = &p;
            break;
        }
    }
    if (paid) {
        ruby = std::max(0.0, ruby - paid->spend);
        scene.log("appSave: the purchase saved into slot " + std::to_string(paid->slot) + " is paid now");
    } else {
        scene.log("appSave: the purchase meant for slot " + std::to_string(open.front().slot) +
                  " never reached it; its rubies stay in the wallet");
    }
    IndependentSave::get()->writeAfterLoad = true;
}

} // namespace Script::PlatformSpecific
