// What the game writes it reads back unchanged: every story slot the
// playthrough saved loads through the game's owners without a line about its
// own values. One bad value in a slot or the app-wide save costs that value
// alone: it is refused or clamped, the rest of its record is kept, one line
// tells of it, and the next save does not write it back. Each row plants one
// value into a story slot and loads it through the owners.
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include <unistd.h>

#include "Script/Game/HUD/PauseMenus/PauseMenuFixture.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Text/Dictionary.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Script::scene;

// Feeds save files through the game's own loading code and judges the result by two things: the
// log lines the load left and the values the owners hold afterwards. The fixture points the
// Documents folder at a private temporary directory and keeps one committed slot in memory as the
// good record. A story slot test puts a file there, clears the log, loads it, and may then compare
// build() with the good record. The app-wide test goes through startAgain() instead, which makes
// the owners anew before loading.
class SlotValues : public pausetest::PauseMenuTest {
protected:
    void SetUp() override {
        PauseMenuTest::SetUp();
        // The process id keeps test runs that overlap out of each other's files. Ids get reused,
        // so whatever an earlier run left under the same name is removed first.
        docs = fs::temp_directory_path() / ("mirage-slot-values-" + std::to_string(::getpid()));
        fs::remove_all(docs);
        fs::create_directories(docs);
        platform::files().setFolder(platform::Folder::Documents, docs);
        // If the file can't be opened, the parse throws on the empty input, so no test goes on
        // with an empty record.
        std::ifstream in(fs::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots/Golem/English/saveSlot1");
        golem = Json::parse(in);
        field->SaveSlot->hooks.enterPosition = nullptr; // the record, not the map it enters
    }
    void TearDown() override {
        PauseMenuTest::TearDown();
        fs::remove_all(docs);
    }
    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // before a load reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(docs / name, std::ios::binary) << text; }
    // Counts log entries, not occurrences: an entry holding the text twice still adds one. It sees
    // only what was logged since the last clear().
    int lines(const std::string& part) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(part) != std::string::npos;
        return n;
    }
    // The app-wide save read as a start reads it.
    void startAgain() {
        // The order matters: the pointer emptied here is used again by load() at the end, so get()
        // has to come between the two. The new manager keeps the wallet of an earlier row from
        // passing for a loaded one.
        scene.IndependentSave.reset();
        scene.IAPPManager = std::make_shared<Script::PlatformSpecific::IAPPManager>();
        scene.IAPPManager->init();
        Script::PlatformSpecific::IndependentSave::get()->init();
        scene.IndependentSave->load();
    }
    fs::path docs;
    // The good record. Rows plant into a copy, because this one is also the `was` side of their
    // comparisons.
    Json golem;
};

TEST_F(SlotValues, EveryCommittedStorySlotLoadsWithoutALineAboutItsValues) {
    const std::regex slotName("saveSlot([0-9]+)");
    // Complaints are gathered over all slots and reported together, so one run names every slot at
    // fault, not just the first.
    std::vector<std::string> told;
    int slots = 0;
    for (auto& chain : fs::directory_iterator(fs::path(MIRAGE_SOURCE_DIR) / "tests/e2e/story-slots"))
        for (auto& language : fs::directory_iterator(chain.path()))
            for (auto& file : fs::directory_iterator(language.path())) {
                std::smatch m;
                const std::string name = file.path().filename().string();
                // The whole name has to match: "saveSlot12" gives slot 12, while "saveSlot1.bak"
                // is passed over.
                if (!std::regex_match(name, m, slotName)) continue;
                ++slots;
                const int slot = std::stoi(m[1]);
                fs::copy_file(file.path(), docs / name, fs::copy_options::overwrite_existing);
                platform::log().clear();
                const auto r = field->SaveSlot->load(slot);
                const std::string where = chain.path().filename().string() + "/" + language.path().filename().string() + "/" + name;
                if (!r.ok) told.push_back(where + ": " + r.message);
                // Two nets: anything at warning level or above, and lines that begin with "The
                // save slot" whatever their level. rfind with position 0 tests the beginning only.
                for (auto& l : platform::log().lines())
                    if (l.level >= platform::LogLevel::Warning || l.message.rfind("The save slot", 0) == 0)
                        told.push_back(where + ": " + l.message);
                fs::remove(docs / name);
            }
    // Without this a folder holding no matching files would pass, since nothing would be told.
    EXPECT_GT(slots, 30) << "the committed story slots";
    std::string all;
    for (auto& t : told) all += "\n  " + t;
    EXPECT_TRUE(told.empty()) << told.size() << " lines:" << all;
}

// Indexing a const record doesn't add missing keys as it would on a mutable one, so the path must
// exist in the slot given.
const Json& achievement(const Json& slot, const char* name) { return slot["AchievementsProgress"]["data"][name]; }
const Json& auctionRow(const Json& slot, const char* name) {
    for (auto& r : slot["HUD"]["Auction"]["item"])
        if (r["name"] == name) return r;
    // Static, so the returned reference stays valid after the call. Indexing this null by key
    // throws, so a lost row ends the test with an error instead of comparing equal to something.
    static const Json none;
    return none;
}

TEST_F(SlotValues, EachBadValueInASlotCostsItselfAloneAndIsToldOnce) {
    // A sold auction row given a price no bid can reach keeps its sale.
    auto price = [](Json p) {
        // The value is captured by copy, because the returned function runs long after this call's
        // argument is gone.
        return [p](Json& s) {
            for (auto& r : s["HUD"]["Auction"]["item"])
                if (r["name"] == "scripture") r["price"] = p;
        };
    };
    // A price of -1 stands for no bid. The row count is compared as well, so dropping the whole
    // row to get rid of its price would fail.
    auto soldWithoutBid = [](const Json& was, const Json& now) {
        return auctionRow(now, "scripture")["status"] == "sold" && auctionRow(now, "scripture")["price"] == -1 &&
               now["HUD"]["Auction"]["item"].size() == was["HUD"]["Auction"]["item"].size();
    };
    struct Row {
        const char* what;
        std::function<void(Json&)> plant;
        std::string line; // the one line that tells of it
        std::function<bool(const Json& was, const Json& now)> kept; // `now`: what the next save writes
        std::function<void(std::string&)> inText = nullptr;         // a plant the JSON cannot hold
    };
    const Row rows[] = {
        {"a share of \"NaN\" text beside the kills",
         [](Json& s) { s["AchievementsProgress"]["data"]["DUN_4_KILL_MONSTER"]["percentComplete"] = "NaN"; },
         "1 count out of range refused (\"DUN_4_KILL_MONSTER.percentComplete\")",
         [](const Json& was, const Json& now) {
             return achievement(now, "DUN_4_KILL_MONSTER")["progressData"] == achievement(was, "DUN_4_KILL_MONSTER")["progressData"] &&
                    achievement(now, "DUN_4_KILL_MONSTER")["percentComplete"] == 0;
         }},
        {"a kill total of \"NaN\" text",
         [](Json& s) { s["AchievementsProgress"]["data"]["DUN_4_KILL_MONSTER"]["progressData"]["monsterKillCounter"] = "NaN"; },
         "1 count out of range refused (\"DUN_4_KILL_MONSTER.monsterKillCounter\")",
         [](const Json& was, const Json& now) {
             // The total only has to be a number again, whatever its value; the kills beside it
             // must be unchanged.
             const auto& p = achievement(now, "DUN_4_KILL_MONSTER")["progressData"];
             return p["monsterKills"] == achievement(was, "DUN_4_KILL_MONSTER")["progressData"]["monsterKills"] &&
                    p["monsterKillCounter"].is_number();
         }},
        {"an auction price of 1e308", price(1e308), "has a price 1e+308; it has no bid", soldWithoutBid},
        {"an auction price of -1e308", price(-1e308), "has a price -1e+308; it has no bid", soldWithoutBid},
        {"an auction price of \"NaN\"", price("NaN"), "has a price \"NaN\"; it has no bid", soldWithoutBid},
        {"an auction price of 2^63", price(9223372036854775808ull), "has a price 9223372036854775808; it has no bid", soldWithoutBid},
        {"djinn written as a record", [](Json& s) { s["Player"]["djinns"] = {{"arxa", true}}; },
         "The save slot 1: Player.djinns has the wrong type, default used",
         [](const Json& was, const Json& now) {
             return now["Player"]["djinns"] == Json::array() && now["Player"]["level"] == was["Player"]["level"] &&
                    now["Player"]["skills"] == was["Player"]["skills"];
         }},
        {"20,000 repeated djinn",
         [](Json& s) {
             // The expected line tells of 20000 dropped, which holds because the good record
             // already lists "ziv" once: 20001 entries, the first stays. Were it absent, 19999
             // would be dropped and the list would differ from the old one.
             for (int i = 0; i < 20000; ++i) s["Player"]["djinns"].push_back("ziv");
         },
         "Player record: djinns: 20000 repeated entries dropped (\"ziv\", \"ziv\", \"ziv\", ...)",
         [](const Json& was, const Json& now) { return now["Player"]["djinns"] == was["Player"]["djinns"]; }},
        {"achievement counters written as a list", [](Json& s) { s["AchievementsProgress"]["data"] = Json::array({1, 2}); },
         "The save slot 1: AchievementsProgress.data has the wrong type, default used",
         [](const Json& was, const Json& now) {
             return now["AchievementsProgress"]["data"].is_object() && now["Player"]["level"] == was["Player"]["level"] &&
                    now["Player"]["djinns"] == was["Player"]["djinns"];
         }},
        {"a quest's stamp of \"NaN\" text",
         [](Json& s) { s["QuestManager"]["active"]["destroyed-tariq"]["activeTimeStamp"] = "NaN"; },
         "quest destroyed-tariq: activeTimeStamp is no number; refused",
         [](const Json&, const Json& now) {
             const auto& q = now["QuestManager"]["active"]["destroyed-tariq"];
             // A refused stamp is written back as null, not 0, and the quest stays on its task.
             return q["activeTimeStamp"].is_null() && q["currentTaskIndex"] == 1;
         }},
        {"a quest's task of \"NaN\" text",
         [](Json& s) { s["QuestManager"]["active"]["destroyed-tariq"]["currentTaskIndex"] = "NaN"; },
         "active quest \"destroyed-tariq\" has no current task; it goes on at task 1",
         [](const Json& was, const Json& now) {
             const auto& q = now["QuestManager"]["active"]["destroyed-tariq"];
             // Unlike the stamp, a refused task index gets a usable value, 1, and the stamp is
             // left alone.
             return q["currentTaskIndex"] == 1 && q["activeTimeStamp"] == was["QuestManager"]["active"]["destroyed-tariq"]["activeTimeStamp"];
         }},
        {"the journal's stamp and task of \"NaN\" text",
         [](Json& s) {
             // Two bad values in one entry, to show that they share a single line with a count of
             // 2.
             s["HUD"]["unlockedLog"]["nightjar"]["activeTimeStamp"] = "NaN";
             s["HUD"]["unlockedLog"]["nightjar"]["currentTaskIndex"] = "NaN";
         },
         "HUD record: \"unlockedLog\": 2 values out of range or of the wrong kind refused (\"nightjar.activeTimeStamp\", "
         "\"nightjar.currentTaskIndex\")",
         [](const Json& was, const Json& now) {
             const auto& entry = now["HUD"]["unlockedLog"]["nightjar"];
             // Here the task index becomes null, where an active quest would be put on task 1.
             return entry["activeTimeStamp"].is_null() && entry["currentTaskIndex"].is_null() &&
                    entry["tasks"] == was["HUD"]["unlockedLog"]["nightjar"]["tasks"];
         }},
        // The text is read with U+FFFD in its place; a name holding it is no name, so the name rule gives the default.
        {"half a character in the hero's name", [](Json&) {}, "1 escape of half a character is read as U+FFFD",
         [](const Json& was, const Json& now) {
             return now["Player"]["displayName"] == Text::D().name("default-player") && now["Player"]["level"] == was["Player"]["level"] &&
                    now["Player"]["djinns"] == was["Player"]["djinns"];
         },
         [](std::string& text) {
             const std::string name = "\"displayName\":\"Ali\"";
             text.replace(text.find(name), name.size(), "\"displayName\":\"Al\\ud800ix\"");
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Json slot = golem;
        row.plant(slot);
        std::string text = slot.dump(-1, ' ', false);
        if (row.inText) row.inText(text);
        // Empties the folder so that nothing the row before wrote or caused to be written can
        // reach this load.
        for (auto& e : fs::directory_iterator(docs)) fs::remove_all(e.path());
        write("saveSlot1", text);
        platform::log().clear();
        // A failed load stops the whole test, while the checks below let the remaining rows run.
        ASSERT_TRUE(field->SaveSlot->load(1).ok);
        // Counted before build() is called, so anything building the record might log stays out of
        // the count.
        EXPECT_EQ(lines(row.line), 1) << row.line;
        EXPECT_TRUE(row.kept(golem, field->SaveSlot->build()));
    }
}

TEST_F(SlotValues, EachBadValueInTheAppWideSaveIsToldOnceAndGivesASaneValue) {
    // The save is given as raw text because a parsed record can't hold the same key twice, which
    // the wallet row needs: 10 first, then 999999, and the later one wins.
    struct Row {
        const char* what;
        std::string appSave;
        std::string line;
        std::function<bool()> sane;
    } rows[] = {
        {"a ruby dispenser of \"NaN\" text",
         R"({"IndependentSave":{"rubyDispenserTimeLeft":100,"rubyDispenserRubyLeft":"NaN","rubyDispenserLastUpdateDays":3}})",
         "appSave: IndependentSave's ruby dispenser is not a count the game wrote; it starts afresh",
         [] { return scene.IndependentSave->rubyDispenser->getRubyLeft() == Script::PlatformSpecific::RubyDispenser::kRubiesADay; }},
        {"a wallet given twice", R"({"IAPPManager":{"ruby":10,"premiumGiveAway":false,"ruby":999999}})",
         "appSave: 1 key is repeated in its record; the last value is taken (\"ruby\")",
         [] { return scene.IAPPManager->ruby == 999999; }},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.what);
        write("appSave", row.appSave);
        platform::log().clear();
        // The owners are made anew for each row, so the second doesn't inherit the dispenser or
        // wallet of the first.
        startAgain();
        EXPECT_EQ(lines(row.line), 1) << row.line;
        EXPECT_TRUE(row.sane());
    }
}

} // namespace
