#pragma once
// The special shop's own tables: which tab lists an item, the popular badge,
// the picture scale on a card, and the entries a tab shows.
#include <string>
#include <vector>

#include "Script/PlatformSpecific/IAPPSpecialShopItems.h"

namespace Script::Game::HUDParts::PauseMenus::SpecialShopCatalogue {

// The five tabs, left to right.
const std::vector<std::string>& tabs();
// The icon frame of a tab's button.
std::string tabIcon(const std::string& tab);
// The tab an item belongs to; "" for an item listed only under "Hot".
std::string category(const std::string& itemName);
bool isHot(const std::string& itemName);
bool isPopular(const std::string& itemName);
// The picture's scale on a card; a strip 184 units high or less draws it 0.15 smaller.
double pictureScale(const std::string& itemName, bool shortStrip);
// The entries of `tab`, in the catalogue's order.
std::vector<PlatformSpecific::SpecialShopRow> entriesOf(const std::string& tab,
                                                        const std::vector<PlatformSpecific::SpecialShopRow>& catalogue);

} // namespace Script::Game::HUDParts::PauseMenus::SpecialShopCatalogue
