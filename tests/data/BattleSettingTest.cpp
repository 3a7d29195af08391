// The combat tuning numbers: the shipped module holds all eighteen as numbers
// in ranges the readers can use, and a broken module still gives usable values.
#include <gtest/gtest.h>

#include "Setting/BattleSetting.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

const char* kKeys[] = {"autoCriticalAttackIndex", "gainHPPercentage", "gainSPPercentage",
                       "removeBodyDelay",         "bossRemoveBodyDelay", "addOrbDelay",
                       "interruptedAttackDelay",  "retaliateNumber",  "retaliatePercentage",
                       "bonusBossHP",             "dungeonBossSize",  "dungeonNormalSize",
                       "normalHPWidth",           "minibossHPWidth",  "bossHPWidth",
                       "drawWeaponDelay",         "playerGetHitSoundMin", "playerGetHitSoundMax"};

class BattleSettingData : public ::testing::Test {
protected:
    void SetUp() override {
        platform::data().clearCache();
        platform::log().clear();
    }
    void TearDown() override { platform::data().clearCache(); }
};

TEST_F(BattleSettingData, ShippedModuleHoldsEveryKeyAsAUsableNumber) {
    const auto& r = Setting::BattleSetting::get();
    EXPECT_EQ(r.size(), std::size(kKeys)) << "a key the readers do not know";
    for (const char* key : kKeys) {
        ASSERT_TRUE(r.contains(key)) << key;
        EXPECT_TRUE(r[key].is_number()) << key;
        EXPECT_GE(r[key].get<double>(), 0) << key;
    }
    auto v = Setting::BattleSetting::values();
    EXPECT_TRUE(platform::log().lines().empty()) << "a shipped value fell back to its default";
    // A combo step that exists, so one step is always critical and 0 (no combo) is not.
    EXPECT_GE(v.autoCriticalAttackIndex, 1);
    EXPECT_LE(v.autoCriticalAttackIndex, 4);
    // The battle sounds are "hit1" to "hit5".
    EXPECT_GE(v.playerGetHitSoundMin, 1);
    EXPECT_LE(v.playerGetHitSoundMin, v.playerGetHitSoundMax);
    EXPECT_LE(v.playerGetHitSoundMax, 5);
    EXPECT_GT(v.gainHPPercentage, 0);
    EXPECT_LT(v.gainHPPercentage, 1);
    EXPECT_GT(v.gainSPPercentage, 0);
    EXPECT_LT(v.gainSPPercentage, 1);
    EXPECT_GE(v.retaliateNumber, 1);
    EXPECT_LE(v.retaliatePercentage, 100);
    EXPECT_GE(v.bonusBossHP, 1);
    EXPECT_GT(v.dungeonBossSize, 0);
    EXPECT_GT(v.dungeonNormalSize, 0);
    EXPECT_LE(v.normalHPWidth, v.minibossHPWidth);
    EXPECT_LE(v.minibossHPWidth, v.bossHPWidth);
    EXPECT_LE(v.removeBodyDelay, v.bossRemoveBodyDelay);
}

TEST_F(BattleSettingData, MissingOrMistypedKeysKeepDefaultsAndLogOnce) {
    platform::data().put("Setting.BattleSetting",
                         {{"drawWeaponDelay", "soon"}, {"retaliateNumber", 2}, {"bonusBossHP", nullptr}});
    Setting::BattleSettingValues defaults;
    auto v = Setting::BattleSetting::values();
    EXPECT_EQ(v.retaliateNumber, 2);
    EXPECT_EQ(v.drawWeaponDelay, defaults.drawWeaponDelay);
    EXPECT_EQ(v.bonusBossHP, defaults.bonusBossHP);
    size_t first = platform::log().lines().size();
    EXPECT_EQ(first, std::size(kKeys) - 1); // every key but retaliateNumber
    Setting::BattleSetting::values();
    EXPECT_EQ(platform::log().lines().size(), first) << "a second read logged again";
    // The values are kept between reads, and read again once the module changes.
    platform::data().put("Setting.BattleSetting", {{"retaliateNumber", 3}});
    EXPECT_EQ(Setting::BattleSetting::values().retaliateNumber, 3);
}

} // namespace
