// The special shop's rows and pictures and the achievements' settings: every
// row is sold under a tab with a picture and an item row, and every
// achievement has a rule and targets it can reach.
#include <gtest/gtest.h>

#include "Script/Game/Fields/AchievementsProgress.h"
#include "Script/Game/Fields/AchievementsProgressListeners.h"
#include "Script/Game/HUD/PauseMenus/SpecialShopCatalogue.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/IAPPSpecialShopItems.h"
#include "Setting/SettingModule.h"
#include "Text/EnemyList.h"
#include "Text/ItemList.h"
#include "platform/Log.h"

namespace {

using Script::PlatformSpecific::IAPPSpecialShopItems;
namespace Catalogue = Script::Game::HUDParts::PauseMenus::SpecialShopCatalogue;

TEST(SpecialShopData, EveryRowIsSoldUnderATabWithItsPictureAndItemRow) {
    // Remembers the log's length instead of clearing it; settingsRows() must add no line, so the
    // two calls have to stay in this order.
    const auto mark = platform::log().lines().size();
    const auto rows = IAPPSpecialShopItems::settingsRows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(platform::log().lines().size(), mark) << "no row refused";
    auto pictures = Script::Game::HUDParts::UIAtlas::load("Image.DroppedItem.ItemSpecial", "Image/DroppedItem/ItemSpecial.png");
    // The blank picture sets the size of a cell, 82 by 82, and the loop below holds every item's
    // picture to that limit. Smaller pictures are fine.
    const auto blank = pictures->getFrameIndex("blank");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width, 82);
    EXPECT_EQ(blank->height, 82);
    std::map<std::string, int> perTab;
    for (const auto& r : rows) {
        EXPECT_EQ(r.priceType, "ruby") << r.itemName;
        EXPECT_EQ(r.productType, "consumable") << r.itemName;
        EXPECT_TRUE(Text::ItemList::instance().contains(r.itemName)) << r.itemName;
        // An empty string means that the item belongs to no tab.
        const auto tab = Catalogue::category(r.itemName);
        EXPECT_FALSE(tab.empty()) << r.itemName;
        ++perTab[tab];
        const auto frame = pictures->getFrameIndex(r.itemName);
        ASSERT_TRUE(frame) << r.itemName;
        EXPECT_LE(frame->width, 82) << r.itemName;
        EXPECT_LE(frame->height, 82) << r.itemName;
    }
    // The whole map is compared, so an extra tab fails as surely as a wrong count. The four counts
    // add up to the 25 rows required above; a new row needs both places changed.
    EXPECT_EQ(perTab, (std::map<std::string, int>{{"Dima", 3}, {"Upgrade", 3}, {"Equip", 12}, {"Potion", 7}}));
    // Hot is not among the categories counted above, so its four entries are checked separately.
    EXPECT_EQ(Catalogue::entriesOf("Hot", rows).size(), 4u);
}

TEST(SpecialShopData, EveryAchievementHasARuleAndReachableTargets) {
    const auto fresh = Script::Game::Fields::AchievementsProgress::createNewAchievementsProgress();
    ASSERT_EQ(fresh.size(), 22u);
    const auto& settings = Setting::settingModule("Setting.AchievementSetting");
    for (auto& [name, entry] : fresh.items()) {
        EXPECT_TRUE(Script::Game::Fields::AchievementsProgressListeners::isAchievement(name)) << name;
        EXPECT_FALSE(entry["achievementID"].get<std::string>().empty()) << name;
        // An achievement without settings is accepted, having no targets to check.
        if (!settings.contains(name)) continue;
        for (auto& [key, value] : settings[name].items()) {
            // Settings are recognised by a part of their key: one containing TARGET must be a
            // number above zero, and one containing LIST is an object whose keys are enemy kinds.
            if (key.find("TARGET") != std::string::npos) {
                EXPECT_GT(value.get<double>(), 0) << name << " " << key;
            }
            if (key.find("LIST") != std::string::npos) {
                // Only the kind is checked, against the enemy table; the value beside it is
                // ignored.
                for (auto& [kind, on] : value.items()) {
                    EXPECT_TRUE(Text::EnemyList::instance().row(kind)) << name << " " << kind;
                }
            }
        }
    }
}

} // namespace
