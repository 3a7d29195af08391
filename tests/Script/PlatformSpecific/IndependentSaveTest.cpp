/*
 * These tests drive the app-wide save, the JSON file appSave, from both ends. Owners such as the
 * ruby wallet, the settings and the licence agreement register with IndependentSave; save()
 * gathers their values into one record and load() hands them back. Static early readers take
 * single settings from the same file before any owner is set up. The tests share the global scene,
 * the frame clock and the device info, so they reset or put back what they change. The later ones
 * feed in damaged, out-of-range or unwritable files and check what the owners hold and what stays
 * on disk.
 */
#include "Script/PlatformSpecific/IndependentSave.h"
#include "platform/BlockedWrite.h"

#include "../ShellFixture.h"
#include "Script/Downloader/EulaManager.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/GoogleAnalytic.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Script/PlatformSpecific/SearchableAdManager.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Setting/AppSetting.h"
#include "platform/Clock.h"
#include "platform/Device.h"

namespace {

using namespace Script::PlatformSpecific;
using Script::scene;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

class AppSave : public shelltest::Shell {
protected:
    // Every owner in place, as the game scene's create leaves them.
    void owners() {
        SettingManager::get()->init();
        scene.IAPPManager = std::make_shared<IAPPManager>();
        scene.IAPPManager->init();
        scene.SearchableAdManager = std::make_shared<SearchableAdManager>();
        scene.SearchableAdManager->init();
        scene.GoogleAnalytic = std::make_shared<GoogleAnalytic>();
        scene.GoogleAnalytic->init();
        IndependentSave::get()->init();
        scene.EulaManager = std::make_shared<Script::Downloader::EulaManager>();
        scene.EulaManager->init();
    }
    // The ordered_json alias keeps keys as they stand in the text, so the result shows the file's
    // real order. The default nlohmann::json would sort them by name and hide a wrong order.
    std::vector<std::string> topKeys(const std::string& text) {
        std::vector<std::string> keys;
        // The parsed value needs a name of its own: items() only refers to it, and a temporary
        // inside the range-for could be gone before the first step of the loop.
        const json parsed = json::parse(text);
        for (auto& [k, v] : parsed.items()) keys.push_back(k);
        return keys;
    }
};

TEST_F(AppSave, SaveWritesEveryOwnersKeyInOrder) {
    owners();
    scene.IAPPManager->ruby = 42;
    scene.SearchableAdManager->deactivate("ad-chest-1"); // writes the file too
    ASSERT_TRUE(scene.IndependentSave->save());
    EXPECT_EQ(topKeys(read("appSave")),
              (std::vector<std::string>{"EulaManager", "IAPPRubyDrop", "IAPPManager", "SettingManager",
                                        "GoogleAnalytic", "SearchableAdManager", "IndependentSave"}));
    auto r = json::parse(read("appSave"));
    // The wallet is a double, since it can hold halves, and nlohmann writes the double 42 as 42.0.
    // The check asks for the integer form, so a whole balance has to be converted before it is
    // written.
    EXPECT_TRUE(r["IAPPManager"]["ruby"].is_number_integer()) << "a whole balance stays a whole number";
    EXPECT_EQ(r["IAPPManager"]["ruby"], 42);
    EXPECT_EQ(r["GoogleAnalytic"]["firstPlay"], false);
    EXPECT_EQ(r["IndependentSave"]["rubyDispenserRubyLeft"], 10);
    // The record goes through a temporary file, and a finished save leaves none behind.
    EXPECT_FALSE(exists("appSave.tmp"));
}

TEST_F(AppSave, LoadRoundTripsEveryOwner) {
    owners();
    // Each value set here differs from what a fresh owner holds (false, 0 rubies, 900 on the
    // dispenser), so the checks below cannot pass on defaults.
    scene.EulaManager->Agree = true;
    scene.IAPPManager->ruby = 7;
    scene.SettingManager->setMusicScale(0.3);
    scene.SearchableAdManager->deactivatedAds.insert("ad-1");
    scene.IndependentSave->rubyDispenser->timeLeft = 123;
    ASSERT_TRUE(scene.IndependentSave->save());
    // Dropping the whole scene and building new owners makes the file the only way the values can
    // return.
    scene.reset();
    owners();
    scene.IndependentSave->load();
    EXPECT_TRUE(scene.EulaManager->Agree);
    EXPECT_EQ(scene.IAPPManager->ruby, 7);
    EXPECT_DOUBLE_EQ(scene.SettingManager->musicScale, 0.3);
    EXPECT_TRUE(scene.SearchableAdManager->isDeactivated("ad-1"));
    EXPECT_DOUBLE_EQ(scene.IndependentSave->rubyDispenser->timeLeft, 123);
}

TEST_F(AppSave, OwnersMadeInAnyOrderAreWrittenInTheFilesOrderAndAnOwnerThatIsGoneAddsNothing) {
    // The reverse of owners(): the save exists first and the owners register afterwards, in an
    // order unlike the file's.
    IndependentSave::get()->init();
    scene.EulaManager = std::make_shared<Script::Downloader::EulaManager>();
    scene.SearchableAdManager = std::make_shared<SearchableAdManager>();
    scene.SearchableAdManager->init();
    scene.GoogleAnalytic = std::make_shared<GoogleAnalytic>();
    scene.GoogleAnalytic->init();
    scene.IAPPManager = std::make_shared<IAPPManager>();
    scene.IAPPManager->init();
    SettingManager::get()->init();
    scene.EulaManager->init();
    scene.EulaManager->init(); // a second registration replaces the first
    ASSERT_TRUE(scene.IndependentSave->save());
    using Keys = std::vector<std::string>;
    EXPECT_EQ(topKeys(read("appSave")), (Keys{"EulaManager", "IAPPRubyDrop", "IAPPManager", "SettingManager",
                                              "GoogleAnalytic", "SearchableAdManager", "IndependentSave"}));
    // Owners are registered through weak pointers, so the save does not keep this one alive. Its
    // key is then left out of the file altogether, not written with an empty value.
    scene.GoogleAnalytic.reset();
    ASSERT_TRUE(scene.IndependentSave->save());
    EXPECT_EQ(topKeys(read("appSave")), (Keys{"EulaManager", "IAPPRubyDrop", "IAPPManager", "SettingManager",
                                              "SearchableAdManager", "IndependentSave"}));
    // A key the file does not hold is refused, with a line in the log.
    auto stray = std::make_shared<GoogleAnalytic>();
    // The local shared pointer keeps the stray alive through the save, so its absence from the
    // file comes from the refused key and not from an expired owner. The refusal does not make the
    // save itself fail.
    scene.IndependentSave->own("Stray", std::weak_ptr<GoogleAnalytic>(stray));
    ASSERT_TRUE(scene.IndependentSave->save());
    EXPECT_FALSE(json::parse(read("appSave")).contains("GoogleAnalytic"));
    EXPECT_TRUE(logged("\"Stray\" is not a key of the file"));
}

TEST_F(AppSave, ThePauseBooksTheDispensersTimeBeforeTheFileIsWritten) {
    IndependentSave::pauseDispenserAndSave(); // no app-wide save yet: nothing happens
    EXPECT_FALSE(exists("appSave"));
    owners();
    // The clock starts from zero so that the first enterFrame below counts from a known moment.
    platform::frameClock().reset();
    auto& dispenser = *scene.IndependentSave->rubyDispenser;
    dispenser.lastUpdateDays = dispenser.today(); // no new day to refill on
    dispenser.enterFrame(); // counting from 0 ms
    platform::frameClock().setFrame(300); // 5 s at 60 frames a second
    IndependentSave::pauseDispenserAndSave();
    // A fresh dispenser has 900 s left. 300 frames at 60 a second are 5 s, so 900 - 5 = 895 must
    // be in the file. If the pause saved first and booked the time afterwards, it would still say
    // 900.
    EXPECT_DOUBLE_EQ(json::parse(read("appSave"))["IndependentSave"]["rubyDispenserTimeLeft"].get<double>(), 895);
    EXPECT_FALSE(dispenser.startTime) << "the count-down stops with the pause";
    // The clock is shared by the whole process, so frame 300 must not leak into the next test.
    platform::frameClock().reset();
}

TEST_F(AppSave, ADispenserRecordMissingOneValueIsSetUpAfresh) {
    // The record lacks rubyDispenserRubyLeft. The three dispenser values count as one set: the
    // stored 5 and 9 are dropped as well, giving 900, 10 and 1.
    write("appSave", R"({"IndependentSave": {"adsExplosion": true, "rubyDispenserTimeLeft": 5,
                         "rubyDispenserLastUpdateDays": 9}})");
    owners();
    scene.IndependentSave->load();
    auto& d = *scene.IndependentSave->rubyDispenser;
    EXPECT_DOUBLE_EQ(d.timeLeft, 900);
    EXPECT_EQ(d.rubyLeft, 10);
    EXPECT_EQ(d.lastUpdateDays, 1);
    // Values outside the dispenser's set are still taken from the same record. The stored flag
    // alone does not make the explosion count as activated.
    EXPECT_TRUE(scene.IndependentSave->adsExplosion);
    EXPECT_FALSE(scene.IndependentSave->isAdsExplosionActivated());
}

TEST_F(AppSave, AnUnreadableFileIsKeptAsideBeforeAnythingOverwritesIt) {
    // The text breaks off inside a key, after a complete "ruby": 250. Nothing is salvaged from the
    // readable part: the wallet below stays at 0.
    const std::string rubies = R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 250, "premiumGiv)";
    // The last text is valid JSON, but its top level is an array. A record has to be an object, so
    // it is treated as unreadable too.
    for (const std::string& bad : {rubies, std::string(""), std::string("not json at all"), std::string("[1, 2]")}) {
        // An empty folder for each text lets its copy take number 1; a copy left from the round
        // before would push it to 2.
        fs::remove_all(docs);
        fs::create_directories(docs);
        platform::log().clear();
        scene.reset();
        write("appSave", bad);
        owners();
        scene.IndependentSave->load();
        EXPECT_EQ(scene.IAPPManager->ruby, 0);
        EXPECT_FALSE(scene.EulaManager->Agree);
        EXPECT_EQ(read("appSave.unreadable-1"), bad) << "the player's file is kept as it was";
        EXPECT_TRUE(logged("appSave is unreadable")) << bad;
        // The save puts a new appSave in place of the bad one, and the copy set aside must come
        // through unchanged.
        ASSERT_TRUE(scene.IndependentSave->save());
        EXPECT_EQ(read("appSave.unreadable-1"), bad);
        EXPECT_TRUE(Setting::AppSetting::isInDontDeleteList("appSave.unreadable-1"));
    }
    // A second bad file does not replace the first one kept.
    write("appSave", "{{");
    // The folder was not cleared after the last round, so unreadable-1 is taken and the new copy
    // gets the next number.
    scene.IndependentSave->load();
    EXPECT_EQ(read("appSave.unreadable-2"), "{{");
}

TEST_F(AppSave, NumbersOutOfRangeAreRepairedWithALogLineAndSavedBackSound) {
    // Each case gives a file and the values expected after loading it. 12.7 becomes 12.5 because
    // the wallet holds halves. In the last case the day -1e300 becomes 0, not the fresh value 1: a
    // number out of range is repaired on its own, unlike a missing one, which resets the set.
    struct Case {
        const char* file;
        double ruby;
        int rubyLeft, days;
        double timeLeft;
        const char* logs; // the line that names the repair
    } cases[] = {
        // A count the game could not have written gives no rubies at all.
        {R"({"IAPPManager": {"ruby": 1e300}})", 0, 10, 1, 900, "IAPPManager ruby 1e+300 is refused"},
        {R"({"IAPPManager": {"ruby": -1e300}})", 0, 10, 1, 900, "IAPPManager ruby -1e+300 is refused"},
        {R"({"IAPPManager": {"ruby": 18446744073709551615}})", 0, 10, 1, 900, "is refused"},
        {R"({"IAPPManager": {"ruby": 12.7}})", 12.5, 10, 1, 900, nullptr},
        {R"({"IAPPManager": {"ruby": 3.5}})", 3.5, 10, 1, 900, nullptr}, // an ally's revive leaves halves
        {R"({"IndependentSave": {"rubyDispenserTimeLeft": 1e300, "rubyDispenserRubyLeft": 1e300,
             "rubyDispenserLastUpdateDays": -1e300}})",
         0, 10, 0, 900, "IndependentSave.rubyDispenserRubyLeft is out of range"},
    };
    for (auto& c : cases) {
        platform::log().clear();
        scene.reset();
        write("appSave", c.file);
        owners();
        scene.IndependentSave->load();
        auto& d = *scene.IndependentSave->rubyDispenser;
        EXPECT_EQ(scene.IAPPManager->ruby, c.ruby) << c.file;
        EXPECT_EQ(d.rubyLeft, c.rubyLeft) << c.file;
        EXPECT_EQ(d.lastUpdateDays, c.days) << c.file;
        EXPECT_DOUBLE_EQ(d.timeLeft, c.timeLeft) << c.file;
        // A null entry means only that no log line is looked for.
        if (c.logs) {
            EXPECT_TRUE(logged(c.logs)) << c.file;
        }
        ASSERT_TRUE(scene.IndependentSave->save());
        auto saved = json::parse(read("appSave"));
        // The repaired number is what gets written, so the next start does not meet the bad one
        // again. nlohmann compares numbers across types, so a stored integer 0 equals the double
        // 0.
        EXPECT_EQ(saved["IAPPManager"]["ruby"], c.ruby) << c.file;
        EXPECT_EQ(saved["IndependentSave"]["rubyDispenserRubyLeft"], c.rubyLeft) << c.file;
    }
}

TEST_F(AppSave, AFileNestedTooDeepIsUnreadableAndKeptAside) {
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // to refuse it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    write("appSave", deep);
    owners();
    scene.IndependentSave->load();
    EXPECT_TRUE(logged("nested deeper than"));
    EXPECT_EQ(read("appSave.unreadable-1"), deep);
}

TEST_F(AppSave, AFailedWriteIsReportedAndLeavesThePreviousFile) {
    owners();
    write("appSave", R"({"IAPPManager": {"ruby": 9}})");
    // The file holds 9 rubies while the wallet in memory holds 0, so a write that reached appSave
    // in spite of the block would show.
    testsupport::blockTemporaries(docs / "appSave"); // the temporary file cannot be made
    EXPECT_FALSE(scene.IndependentSave->save());
    EXPECT_EQ(read("appSave"), R"({"IAPPManager": {"ruby": 9}})");
    EXPECT_TRUE(logged("appSave could not be written"));
}

TEST_F(AppSave, EarlyReadersOnAFirstStart) {
    // With no file there is no stored language, and loadLangOnly falls back to this global. It is
    // put back at the end because other tests share it.
    Script::lang = "2";
    EXPECT_EQ(IndependentSave::loadScaleOnly(), (std::pair<double, double>{1, 1}));
    EXPECT_EQ(IndependentSave::loadFPSOnly(), 60);
    EXPECT_EQ(SettingManager::get()->fps, 60);
    EXPECT_EQ(IndependentSave::loadLangOnly(), "2");
    EXPECT_FALSE(IndependentSave::loadResetFlagOnly());
    Script::lang = "1";
}

TEST_F(AppSave, EarlyReadersTakeStoredValues) {
    write("appSave", R"({"SettingManager": {"musicScale": 0.3, "fps": 30, "language": "2", "reset": true}})");
    // The file has no second scale, so that half of the pair falls back to 1 while the stored 0.3
    // is used.
    EXPECT_EQ(IndependentSave::loadScaleOnly(), (std::pair<double, double>{0.3, 1}));
    EXPECT_EQ(IndependentSave::loadFPSOnly(), 30);
    EXPECT_EQ(IndependentSave::loadLangOnly(), "2");
    EXPECT_TRUE(IndependentSave::loadResetFlagOnly());
    // The early reader also leaves the flag in the SettingManager, although no owners were set up
    // here.
    EXPECT_TRUE(SettingManager::get()->reset);
}

// The start asks for the file five times (four early readers and the load);
// a big file is parsed once, and a changed file is read again.
TEST_F(AppSave, TheFileIsParsedOnceWhileItStaysAsItIs) {
    write("appSave", R"({"SettingManager": {"fps": 30, "language": "2"}, "IAPPManager": {"ruby": 7}})");
    owners();
    // The baseline is taken after owners(), so reads made while setting up do not count.
    const auto before = scene.IndependentSave->fileReads();
    EXPECT_EQ(IndependentSave::loadFPSOnly(), 30);
    IndependentSave::loadScaleOnly();
    EXPECT_EQ(IndependentSave::loadLangOnly(), "2");
    IndependentSave::loadResetFlagOnly();
    scene.IndependentSave->load();
    EXPECT_EQ(scene.IAPPManager->ruby, 7);
    EXPECT_EQ(scene.IndependentSave->fileReads(), before + 1);

    write("appSave", R"({"SettingManager": {"fps": 60}})"); // changed behind the game's back
    EXPECT_EQ(IndependentSave::loadFPSOnly(), 60);
    scene.IAPPManager->ruby = 9;
    ASSERT_TRUE(scene.IndependentSave->save());
    // Clearing the wallet makes sure the 9 below comes from the file.
    scene.IAPPManager->ruby = 0;
    scene.IndependentSave->load();
    EXPECT_EQ(scene.IAPPManager->ruby, 9) << "the file the game wrote is the one read";
    // One read for the first file, one after the change from outside, and one after the game's own
    // save: writing the file does not spare the next load from reading it.
    EXPECT_EQ(scene.IndependentSave->fileReads(), before + 3);
}

TEST_F(AppSave, ResetFlagDefaultsByEditionAndPlatform) {
    // The stored settings hold no reset flag, so the default decides. Edition, region and
    // expansion flag stay the same for both checks; only the platform differs.
    write("appSave", R"({"SettingManager": {"fps": 60}})");
    Text::NewGameState::set("businessModel", "premium");
    Text::NewGameState::set("region", "global");
    Text::NewGameState::set("isExpansionFiles", false);
    auto saved = platform::device().info.platform;
    platform::device().info.platform = "ios";
    EXPECT_TRUE(IndependentSave::loadResetFlagOnly());
    platform::device().info.platform = "android";
    EXPECT_FALSE(IndependentSave::loadResetFlagOnly());
    platform::device().info.platform = saved;
}

TEST_F(AppSave, TheKeepList) {
    // The list works by name: log_2.txt is kept while notes.txt below is not, so a .txt ending
    // alone does not save a file.
    for (const char* kept : {"saveSlot3", "log_2.txt", "EulaVersion.txt", "appSave", "save_attempt.txt",
                             "local_asset_state.json", "remote_asset_state.json", "log_index.db"})
        EXPECT_TRUE(Setting::AppSetting::isInDontDeleteList(kept)) << kept;
    for (const char* gone : {"package.zip", "notes.txt", "Image"})
        EXPECT_FALSE(Setting::AppSetting::isInDontDeleteList(gone)) << gone;
}

} // namespace

namespace {

// Every cut of a full record, and records with a byte changed, load without
// throwing; whatever cannot be read is kept aside byte for byte.
TEST_F(AppSave, BrokenFilesNeverThrowAndAreNeverLost) {
    owners();
    scene.IAPPManager->ruby = 250;
    scene.EulaManager->Agree = true;
    // The record is dumped straight from memory, so no appSave has to be written and read back to
    // get the text.
    const std::string full = scene.IndependentSave->buildRecord().dump();
    std::vector<std::string> corpus;
    // Cuts at 0, 5, 10 and so on stay short of the full length. The closing brace is always
    // missing, so none of these texts is a complete record.
    for (size_t cut = 0; cut < full.size(); cut += 5) corpus.push_back(full.substr(0, cut));
    for (size_t at = 0; at < full.size(); at += 11) {
        std::string flipped = full;
        // The mask turns '{' into '!' and breaks the record, but turns an 'a' inside a key into
        // ';', which still parses. The changed texts can therefore end in either branch below.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
        corpus.push_back(flipped);
    }
    for (const auto& text : corpus) {
        fs::remove_all(docs);
        fs::create_directories(docs);
        scene.reset();
        write("appSave", text);
        owners();
        ASSERT_NO_THROW(scene.IndependentSave->load()) << text;
        // An unreadable file is moved away, not copied, so whether appSave is still there tells
        // which way the load went.
        bool parsed = exists("appSave");
        if (!parsed) EXPECT_EQ(read("appSave.unreadable-1"), text);
        else EXPECT_EQ(read("appSave"), text) << "a readable file is left as it is";
        // Whatever the damage did to the wallet's key or digits, the balance must not come out
        // negative.
        EXPECT_GE(scene.IAPPManager->ruby, 0);
    }
}

} // namespace
