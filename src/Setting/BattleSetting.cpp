/*
 * Turns the loosely typed combat settings module into a plain struct that is cheap to ask for
 * during a fight. Each field is looked up by key, checked and replaced by the struct's default
 * when unusable, so one bad entry does not spoil the others. The finished struct is kept in static
 * storage together with the data generation it was read at. A later request compares generations
 * and reads the module again only when they differ.
 */
#include "Setting/BattleSetting.h"

#include <cmath>
#include <string>

#include "Setting/SettingModule.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace Setting {

namespace {

const std::string kModule = "Setting.BattleSetting"; // made once: every blow reads the setting

double readNumber(const nlohmann::ordered_json& r, const char* key, double fallback) {
    auto it = r.find(key);
    if (it != r.end() && it->is_number()) {
        double v = it->get<double>();
        if (std::isfinite(v)) return v;
    }
    platform::log().once(platform::LogLevel::Warning, std::string(kModule) + "." + key,
                         std::string(kModule) + ": '" + key + "' is missing or not a number, using " +
                             std::to_string(fallback));
    return fallback;
}

// Rounds to the nearest whole number, halves away from zero, so 4.5 gives 5. A number beyond a
// million either way gives the fallback, and unlike a missing key this is not logged.
int readWhole(const nlohmann::ordered_json& r, const char* key, int fallback) {
    double v = readNumber(r, key, fallback);
    // Range-checked before the conversion; a fraction is rounded.
    if (v < -1e6 || v > 1e6) return fallback;
    return static_cast<int>(std::lround(v));
}

} // namespace

const nlohmann::ordered_json& BattleSetting::get() { return settingModule(kModule); }

namespace {
BattleSettingValues read(const nlohmann::ordered_json& r) {
    // Left untouched as the source of the defaults, so the values in the struct's declaration are
    // the only place they are written down.
    BattleSettingValues d;
    BattleSettingValues v;
    v.autoCriticalAttackIndex = readWhole(r, "autoCriticalAttackIndex", d.autoCriticalAttackIndex);
    v.gainHPPercentage = readNumber(r, "gainHPPercentage", d.gainHPPercentage);
    v.gainSPPercentage = readNumber(r, "gainSPPercentage", d.gainSPPercentage);
    v.removeBodyDelay = readNumber(r, "removeBodyDelay", d.removeBodyDelay);
    v.bossRemoveBodyDelay = readNumber(r, "bossRemoveBodyDelay", d.bossRemoveBodyDelay);
    v.addOrbDelay = readNumber(r, "addOrbDelay", d.addOrbDelay);
    v.interruptedAttackDelay = readNumber(r, "interruptedAttackDelay", d.interruptedAttackDelay);
    v.retaliateNumber = readWhole(r, "retaliateNumber", d.retaliateNumber);
    v.retaliatePercentage = readNumber(r, "retaliatePercentage", d.retaliatePercentage);
    v.bonusBossHP = readNumber(r, "bonusBossHP", d.bonusBossHP);
    v.dungeonBossSize = readNumber(r, "dungeonBossSize", d.dungeonBossSize);
    v.dungeonNormalSize = readNumber(r, "dungeonNormalSize", d.dungeonNormalSize);
    v.normalHPWidth = readNumber(r, "normalHPWidth", d.normalHPWidth);
    v.minibossHPWidth = readNumber(r, "minibossHPWidth", d.minibossHPWidth);
    v.bossHPWidth = readNumber(r, "bossHPWidth", d.bossHPWidth);
    v.drawWeaponDelay = readNumber(r, "drawWeaponDelay", d.drawWeaponDelay);
    v.playerGetHitSoundMin = readWhole(r, "playerGetHitSoundMin", d.playerGetHitSoundMin);
    v.playerGetHitSoundMax = readWhole(r, "playerGetHitSoundMax", d.playerGetHitSoundMax);
    return v;
}
} // namespace

const BattleSettingValues& BattleSetting::values() {
    // Kept while the modules stay as they are (a test that puts a module moves them on).
    static BattleSettingValues kept;
    static unsigned long readAt = ~0ul; // no generation yet
    if (readAt != platform::data().generation()) {
        // The struct is overwritten in place, so a reference obtained earlier shows the new
        // numbers after a reload; copy the values to hold them steady.
        kept = read(get());
        readAt = platform::data().generation();
    }
    return kept;
}

} // namespace Setting
