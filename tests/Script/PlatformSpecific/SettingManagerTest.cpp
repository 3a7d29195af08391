/*
 * Checks how player settings get their values: from the build defaults at init, from setters that
 * clamp or ignore bad input, and from the stored app-wide record. Saving and loading share one
 * JSON object under the key "SettingManager", so several tests load a record and then look at the
 * fields or save them again. Loading is tolerant: a bad value costs only its own field and leaves
 * a log line naming it.
 */
#include "Script/PlatformSpecific/SettingManager.h"

#include "../ShellFixture.h"

namespace {

using Script::PlatformSpecific::SettingManager;
using json = nlohmann::ordered_json;

class Settings : public shelltest::Shell {};

// The build defaults have to be set before init, which copies them in. fps and reset are given
// values first, so that an init which touched them would show.
TEST_F(Settings, InitTakesTheBuildDefaultsAndLeavesFrameRateLanguageAndResetAlone) {
    Text::NewGameState::set("soundVolume", 0.25);
    Text::NewGameState::set("musicVolume", 1.7);
    Text::NewGameState::set("dialogSpeed", 3);
    Text::NewGameState::set("joystickOpacity", 0.4);
    Text::NewGameState::set("isVibrationEnabled", false);
    Text::NewGameState::set("isAnalyticsEnabled", false);
    auto s = SettingManager::get();
    s->fps = 30;
    s->reset = true;
    s->init();
    EXPECT_EQ(Script::scene.SettingManager, s);
    EXPECT_DOUBLE_EQ(s->getSoundScale(), 0.25);
    EXPECT_DOUBLE_EQ(s->getMusicScale(), 1); // clamped like any setter
    EXPECT_EQ(s->getDialogSpeed(), 3);
    EXPECT_DOUBLE_EQ(s->getJoyStickAlpha(), 0.4);
    EXPECT_FALSE(s->isVibrationEnabled());
    EXPECT_FALSE(s->isAnalyticsEnabled());
    EXPECT_EQ(s->fps, 30);
    EXPECT_TRUE(s->reset);
    EXPECT_EQ(s->language, "");
}

TEST_F(Settings, SettersClampAndIgnore) {
    SettingManager s;
    s.setMusicScale(1.4);
    s.setSoundScale(-0.2);
    s.setJoyStickAlpha(0.3);
    // An empty optional means no change, so the 0.3 set just before stays.
    s.setJoyStickAlpha(std::nullopt);
    EXPECT_DOUBLE_EQ(s.musicScale, 1);
    EXPECT_DOUBLE_EQ(s.soundScale, 0);
    EXPECT_DOUBLE_EQ(s.joyStickAlpha, 0.3);
    s.setDialogSpeed(1);
    // A dialog speed outside the range is ignored, not clamped: after 4, 0 and -1 the speed is
    // still the 1 set before.
    for (int bad : {4, 0, -1}) s.setDialogSpeed(bad);
    EXPECT_EQ(s.dialogSpeed, 1);
    // The setter also accepts a flag in place of a language code, and false selects "2".
    s.setLanguage(false);
    EXPECT_EQ(s.language, "2");
    s.setMaxFPS(false);
    EXPECT_EQ(s.fps, 30);
}

TEST_F(Settings, SaveWritesTheNineFieldsInOrder) {
    SettingManager s;
    json r = json::object();
    s.saveIndependent(r);
    std::vector<std::string> keys;
    for (auto& [k, v] : r["SettingManager"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"soundScale", "musicScale", "dialogSpeed", "joyStickAlpha", "vibration",
                                              "fps", "language", "reset", "analytics"}));
}

TEST_F(Settings, LoadTakesStoredValuesAndKeepsTheRest) {
    SettingManager s;
    // This field is missing from the record below, so 0.8 must survive the load.
    s.soundScale = 0.8;
    s.loadIndependent(json::parse(R"({"SettingManager": {"musicScale": 0.3, "fps": 30, "language": "2"}})"));
    EXPECT_DOUBLE_EQ(s.musicScale, 0.3);
    EXPECT_DOUBLE_EQ(s.soundScale, 0.8);
    EXPECT_EQ(s.fps, 30);
    EXPECT_EQ(s.language, "2");
    EXPECT_FALSE(logged("SettingManager values"));

    s.reset = true;
    s.loadIndependent(json::object());
    EXPECT_FALSE(s.reset) << "no record: only the reset flag changes";
    EXPECT_DOUBLE_EQ(s.musicScale, 0.3);
}

TEST_F(Settings, WrongTypesAndRangesKeepSoundValuesWithOneLogLine) {
    struct Case {
        const char* record;
        const char* field;
    };
    const Case cases[] = {
        {R"({"soundScale": "loud"})", "soundScale"}, {R"({"dialogSpeed": 9})", "dialogSpeed"},
        {R"({"dialogSpeed": 2.5})", "dialogSpeed"},  {R"({"fps": 45})", "fps"},
        {R"({"vibration": "yes"})", "vibration"},    {R"({"analytics": 1})", "analytics"},
        {R"({"reset": null})", "reset"},             {R"({"joyStickAlpha": [1]})", "joyStickAlpha"},
    };
    for (auto& c : cases) {
        // Two field names come up in more than one case, so an old log line could satisfy the
        // check if the log were not emptied.
        platform::log().clear();
        SettingManager s;
        SettingManager before;
        s.loadIndependent(json{{"SettingManager", json::parse(c.record)}});
        // Comparing the saved form of the loaded object with that of an untouched one covers all
        // nine fields at once, so a bad value may not spill into a neighbour either.
        json a = json::object(), b = json::object();
        s.saveIndependent(a);
        before.saveIndependent(b);
        EXPECT_EQ(a, b) << c.record;
        EXPECT_TRUE(logged(c.field)) << c.record;
    }
    SettingManager s;
    s.loadIndependent(json::parse(R"({"SettingManager": {"musicScale": 7}})"));
    EXPECT_DOUBLE_EQ(s.musicScale, 1) << "out of range is clamped";
}

TEST_F(Settings, AnUnknownLanguageFallsBackToTheBuildDefault) {
    Text::NewGameState::set("lang", "0");
    for (const char* bad : {R"("7")", R"(1)", R"("en")"}) {
        SettingManager s;
        // Starting from "2" shows that a bad code does not keep the current language but takes the
        // build's "0". The number 1 is bad too, because a code has to be a string.
        s.language = "2";
        s.loadIndependent(json{{"SettingManager", {{"language", json::parse(bad)}}}});
        EXPECT_EQ(s.language, "0") << bad;
    }
    SettingManager s;
    s.loadIndependent(json::parse(R"({"SettingManager": "garbage"})"));
    EXPECT_TRUE(logged("not an object"));
}

} // namespace
