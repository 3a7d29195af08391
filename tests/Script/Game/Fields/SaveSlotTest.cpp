/*
 * Runs SaveSlot against real files in a temporary folder and checks what it writes, which copy of
 * a slot it loads, and what it repairs, refuses or sets aside. The fixture holds a movable clock,
 * the day period and what the last load handed back; a World ties a SaveSlot to them through hooks
 * and owners. Tests plant a slot with its .new and .bak neighbours, load, and then often save into
 * another slot to see what the load left in memory. Files, log, timers and file work are reached
 * through shared platform accessors, so SetUp and TearDown must put them back. In the fixture that
 * writes beside the game, a save only starts the work and its outcome is told by deliver().
 */
#include "Script/Game/Fields/SaveSlot.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <regex>
#include <set>
#include <chrono>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Script/Game/Fields/MediaManager.h"
#include "Script/Game/Fields/PlayTimer.h"
#include "Script/Game/Fields/SaveCounters.h"
#include "Text/NewGameState.h"
#include "platform/Audio.h"
#include "platform/FileWork.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Timers.h"

using Script::Game::Fields::MediaManager;
using Script::Game::Fields::PlayTimer;
using Script::Game::Fields::SaveSlot;
using json = SaveSlot::json;
namespace fs = std::filesystem;

namespace {

struct SaveSlotTest : ::testing::Test {
    fs::path dir;
    // The clock the World's PlayTimer reads, in seconds. The timer holds a reference to it through
    // the test, so adding to it in the middle of a test makes play time pass without waiting.
    int64_t wall = 1'700'000'000;
    std::string period = "night";
    // What the last load gave to setLastPeriod. It starts empty, which neither "noon" nor "night"
    // equals, so a load that skips the hook is noticed.
    std::string loadedPeriod;
    // The position the last load asked to enter. Tests that loop over cases with failing loads or
    // several maps set it to null first, so that a map from an earlier case cannot pass for this
    // one's.
    json entered;

    void SetUp() override {
        // The process id and the test's name keep test programs that run at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() / ("mirage-saveslot-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder of the same name may be left from a run that
        // was cut off.
        fs::remove_all(dir);
        fs::create_directories(dir);
        platform::files().setFolder(platform::Folder::Documents, dir);
        // countLog looks through every line held, so lines from an earlier test would upset the
        // exact counts.
        platform::log().clear();
    }
    void TearDown() override {
        platform::timers().cancelAll();
        platform::audio().reset();
        // Emptying a folder needs the owner's rights on it, so they are given back before the
        // removal.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    // A slot wired as the field wires it, with the owners that exist.
    struct World {
        // The slot is declared last and so destroyed first, while the timer and media its owners
        // call are still alive. Those owners capture this World's address, so a World must stay
        // where it was built and not be copied or moved.
        PlayTimer timer;
        MediaManager media;
        SaveSlot slot;
        explicit World(SaveSlotTest& t) : timer([&t] { return t.wall; }) {
            slot.hooks.noonOrNightPeriod = [&t] { return t.period; };
            slot.hooks.setLastPeriod = [&t](const std::string& p) { t.loadedPeriod = p; };
            // Looks at the map's name alone and takes any type with it. Tests that depend on the
            // type, or on no map being known, replace this hook after the World is built.
            slot.hooks.isKnownMap = [](const std::string& map, const std::string&) {
                return map == "tariq" || map == "Tutorial" || map == "world";
            };
            // The record is const here, and reading a missing key of a const json is not allowed.
            // The load must therefore have put a lastPosition in place before it calls this, even
            // when the file had none.
            slot.hooks.enterPosition = [&t](const json& record, bool) { t.entered = record["Player"]["lastPosition"]; };
            // An owner is a pair: first the function that writes its part into the record, then
            // the one that reads it back.
            slot.setOwner("PlayTimer", {[this](json& s) { timer.save(s); }, [this](const json& s) { timer.load(s); }});
            slot.setOwner("MediaManager", {[this](json& s) { media.save(s); }, [this](const json& s) { media.load(s); }});
        }
    };
    // Gives an empty string for a file that does not exist, which lets a case use "" for no file
    // and still compare it with what is on disk.
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // the next line can read it or set its time. Binary mode keeps the bytes exact for comparison.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Counts lines that contain the text, not how often it occurs. "data is not saved" does not
    // contain "data is saved", so the success and failure messages can be counted apart.
    int countLog(const std::string& text) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(text) != std::string::npos;
        return n;
    }
};

// Goes from a planted slot 2 through a load to slot 3, then through a second World to slot 4.
// Whatever the load drops or the save reorders shows up as a difference between slots 3 and 4 or
// in the key list.
TEST_F(SaveSlotTest, TheRecordHasTheTwelveKeysInOrderAndRoundTripsThroughAFreshWorld) {
    json saved;
    {
        World w(*this);
        // Stand-in owners keep what they were given by a load, so feed them a played state.
        json played = w.slot.build();
        played["Player"]["level"] = 7;
        played["Player"]["lastPosition"] = {{"map", "tariq"}, {"type", "City"}, {"section", "3"},
                                            {"portal", "tariq-market"}, {"portalID", "1"}, {"x", 120}, {"y", 88}};
        played["ItemManager"]["gold"] = 1234;
        played["EventManager"]["startedEvent"] = {{"Tutorial-Walk", true}};
        played["PlayTimer"] = {{"totalElapsedTime", 100}, {"timeStamp", "2024/03/07 09:05:00"}};
        write("saveSlot2", played.dump());
        ASSERT_TRUE(w.slot.load(2).ok);
        // The loaded total is 100 seconds, so the save that follows must write 100 + 45 = 145.
        wall += 45;
        ASSERT_TRUE(w.slot.save(3).ok);
        saved = json::parse(read("saveSlot3"));
    }
    std::vector<std::string> keys;
    for (auto& [k, _] : saved.items()) keys.push_back(k);
    std::vector<std::string> expected = SaveSlot::KEYS();
    expected.push_back("saveCounter"); // after the owners' keys
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(saved["lastPeriod"], "night");
    EXPECT_EQ(saved["MediaManager"], json::object());
    EXPECT_EQ(saved["PlayTimer"]["totalElapsedTime"], 145);
    EXPECT_TRUE(std::regex_match(saved["PlayTimer"]["timeStamp"].get<std::string>(),
                                 std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_EQ(countLog("data is saved"), 1);

    // A fresh world loads it and saves the same record again.
    World fresh(*this);
    ASSERT_TRUE(fresh.slot.load(3).ok);
    EXPECT_EQ(loadedPeriod, "night");
    EXPECT_EQ(entered["map"], "tariq");
    EXPECT_EQ(fresh.timer.timeStamp, saved["PlayTimer"]["timeStamp"]);
    ASSERT_TRUE(fresh.slot.save(4).ok);
    json again = json::parse(read("saveSlot4"));
    for (auto& key : SaveSlot::KEYS()) {
        // The timer's part is left out of the key by key comparison and its total is checked alone
        // below. The clock has not moved since the fresh load, so the total stays at 145 and
        // loading adds no time of its own.
        if (key == "PlayTimer") continue;
        EXPECT_EQ(again[key], saved[key]) << key;
    }
    EXPECT_EQ(again["PlayTimer"]["totalElapsedTime"], 145);
}

TEST_F(SaveSlotTest, ALoadFallsBackToTheNewestWholeCopy) {
    World reference(*this);
    auto at = [&](const char* map) {
        // A record from build() carries no save count, so in this test the file times alone order
        // the copies.
        json r = reference.slot.build();
        r["Player"]["lastPosition"]["map"] = map;
        r["Player"]["lastPosition"]["type"] = "City";
        return r.dump();
    };
    // The first 40 characters leave the outer object unclosed, so this copy cannot be parsed,
    // however new its file is.
    const std::string cut = at("world").substr(0, 40);
    // name -> (content, age in seconds); "" is no file.
    struct Case {
        const char* what;
        std::string slot, fresh, backup;
        int slotAge, freshAge, backupAge;
        const char* loads; // the map entered, or nullptr when the load must fail
        const char* from;  // the copy named in the one fallback line, or nullptr for none
    } cases[] = {
        {"killed between the two renames of a save", "", at("tariq"), at("world"), 0, 5, 60, "tariq", "saveSlot1.new"},
        {"killed before the new record took its place", at("world"), at("tariq"), "", 60, 5, 0, "tariq",
         "saveSlot1.new"},
        {"the slot cut short", cut, "", at("world"), 5, 0, 60, "world", "saveSlot1.bak"},
        {"an old record left beside a newer slot", at("tariq"), at("world"), at("Tutorial"), 5, 60, 90, "tariq",
         nullptr},
        {"only the backup", "", "", at("world"), 0, 0, 60, "world", "saveSlot1.bak"},
        {"no whole copy", cut, "", cut, 5, 0, 60, nullptr, nullptr},
    };
    // Taken once, so that the ages of all copies are measured from the same moment and their order
    // does not depend on how fast the loop runs.
    auto now = fs::file_time_type::clock::now();
    for (auto& c : cases) {
        platform::log().clear();
        entered = nullptr;
        for (const char* n : {"saveSlot1", "saveSlot1.new", "saveSlot1.bak"}) fs::remove(dir / n);
        auto put = [&](const char* n, const std::string& text, int age) {
            if (text.empty()) return;
            write(n, text);
            // Writing stamps the file with the present time, so the age has to be set afterwards.
            fs::last_write_time(dir / n, now - std::chrono::seconds(age));
        };
        put("saveSlot1", c.slot, c.slotAge);
        put("saveSlot1.new", c.fresh, c.freshAge);
        put("saveSlot1.bak", c.backup, c.backupAge);
        World w(*this);
        auto r = w.slot.load(1);
        EXPECT_EQ(r.ok, c.loads != nullptr) << c.what << ": " << r.message;
        if (c.loads) {
            EXPECT_EQ(entered["map"], c.loads) << c.what;
        } else {
            EXPECT_NE(r.message.find("cannot be loaded"), std::string::npos) << c.what;
        }
        EXPECT_EQ(countLog("is loaded from"), c.from ? 1 : 0) << c.what;
        if (c.from) {
            EXPECT_EQ(countLog(std::string("loaded from ") + c.from), 1) << c.what;
        }
        // With no slot file both sides are "", so this also shows that a load from .new or .bak
        // does not put the slot back in place.
        EXPECT_EQ(read("saveSlot1"), c.slot) << c.what << ": a load rewrites nothing";
        // The slot counts as existing when any whole copy can stand in for it: true with only the
        // backup there, false when slot and backup are both cut short.
        EXPECT_TRUE(SaveSlot::isSavedFileExists("saveSlot1") == (c.loads != nullptr)) << c.what;
    }
}

// The copies of a slot that count their saves are ordered by those counts, so
// a folder copied without its file times still loads the newest record; a
// copy without a count is placed by its file time.
TEST_F(SaveSlotTest, TheCountOfSavesInsideEachCopyDecidesWhichIsNewest) {
    World reference(*this);
    // Asks at() to leave saveCounter out of the record altogether, as in a save that was never
    // counted; the value itself is not written.
    constexpr long long kNone = -1;
    auto at = [&](const char* map, long long counter) {
        json r = reference.slot.build();
        r["Player"]["lastPosition"]["map"] = map;
        r["Player"]["lastPosition"]["type"] = "City";
        if (counter != kNone) r["saveCounter"] = counter;
        return r.dump();
    };
    struct Copy {
        std::string text; // "" is no file
        int age = 0;      // seconds before now
    };
    // In the first row the slot counts 5 but is 60 seconds old, while the backup counts 4 and is
    // brand new. 5 beats 4, so "tariq" loads from the slot and no fallback line is logged. With
    // equal counts, 3 and 3, the newer backup wins instead.
    struct Case {
        const char* what;
        Copy slot, fresh, backup;
        const char* loads;
        const char* from; // the copy named in the one fallback line, or nullptr for the slot itself
    } cases[] = {
        {"a copied folder gave the backup the later time", {at("tariq", 5), 60}, {}, {at("world", 4), 0}, "tariq", nullptr},
        {"a kill left the new record, older by its time", {at("world", 5), 0}, {at("tariq", 6), 90}, {}, "tariq", "saveSlot1.new"},
        {"a counted slot beside a newer backup without a count: the times decide", {at("world", 1), 60}, {},
         {at("tariq", kNone), 0}, "tariq", "saveSlot1.bak"},
        {"a slot restored without its count, newer than its counted backup", {at("tariq", kNone), 0}, {},
         {at("world", 4), 60}, "tariq", nullptr},
        {"old saves only: their times decide", {at("world", kNone), 60}, {}, {at("tariq", kNone), 0}, "tariq", "saveSlot1.bak"},
        {"the newest counted copy cut short", {at("tariq", 7).substr(0, 50), 0}, {}, {at("world", 6), 60}, "world", "saveSlot1.bak"},
        {"a count that is no count: the times decide", {at("world", kNone).replace(1, 0, "\"saveCounter\": \"x\", "), 60}, {},
         {at("tariq", 2), 0}, "tariq", "saveSlot1.bak"},
        {"three copies, two counted: the counts order those two", {at("world", 5), 0}, {at("tariq", kNone), 30},
         {at("world", 9), 60}, "world", "saveSlot1.bak"},
        {"equal counts: the file times decide", {at("tariq", 3), 60}, {}, {at("world", 3), 0}, "world", "saveSlot1.bak"},
    };
    auto now = fs::file_time_type::clock::now();
    // The row with three copies shows why comparing them two at a time is not enough. The backup's
    // 9 beats the slot's 5, the slot is newer than the uncounted .new, and .new is newer than the
    // backup, which runs in a circle. The counted pair is settled first, so the backup must win.
    for (auto& c : cases) {
        platform::log().clear();
        entered = nullptr;
        for (const char* n : {"saveSlot1", "saveSlot1.new", "saveSlot1.bak"}) fs::remove(dir / n);
        for (auto [n, copy] : {std::pair{"saveSlot1", &c.slot}, std::pair{"saveSlot1.new", &c.fresh},
                               std::pair{"saveSlot1.bak", &c.backup}}) {
            if (copy->text.empty()) continue;
            write(n, copy->text);
            fs::last_write_time(dir / n, now - std::chrono::seconds(copy->age));
        }
        World w(*this);
        ASSERT_TRUE(w.slot.load(1).ok) << c.what;
        EXPECT_EQ(entered["map"], c.loads) << c.what;
        EXPECT_EQ(countLog("is loaded from"), c.from ? 1 : 0) << c.what;
        if (c.from) {
            EXPECT_EQ(countLog(std::string("loaded from ") + c.from), 1) << c.what;
        }
        // The next save counts one above every copy.
        long long highest = 0;
        for (auto* copy : {&c.slot, &c.fresh, &c.backup}) {
            // Parsing without exceptions gives a discarded value for a cut or empty text, which is
            // no object and adds nothing. The count "x" is no integer and is passed over too, so
            // that row's highest is the backup's 2 and the next save writes 3. With no counts at
            // all the next save writes 1.
            json r = json::parse(copy->text, nullptr, false);
            if (r.is_object() && r.contains("saveCounter") && r["saveCounter"].is_number_integer())
                highest = std::max(highest, r["saveCounter"].get<long long>());
        }
        ASSERT_TRUE(w.slot.save(1).ok) << c.what;
        EXPECT_EQ(json::parse(read("saveSlot1"))["saveCounter"], highest + 1) << c.what;
    }
}

// A slot file that cannot be read at all is the player's: the next save sets
// it aside instead of writing over it.
TEST_F(SaveSlotTest, AnUnreadableSlotIsKeptAsideBeforeASaveWritesOverIt) {
    // Three kinds of unreadable slot: an object cut short, valid JSON that is no record, and a
    // file of no bytes.
    for (const std::string& bad : {std::string("{\"Player\": {\"level\": 3"), std::string("[1]"), std::string("")}) {
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        platform::log().clear();
        write("saveSlot1", bad);
        // The number 1 is already taken, so the bad slot must go to the next free one, 2, and the
        // older kept file must stay as it was.
        write("saveSlot1.unreadable-1", "an earlier one");
        World w(*this);
        EXPECT_FALSE(w.slot.load(1).ok);
        EXPECT_EQ(read("saveSlot1"), bad) << "a load writes nothing";
        ASSERT_TRUE(w.slot.save(1).ok);
        EXPECT_EQ(read("saveSlot1.unreadable-2"), bad);
        EXPECT_EQ(read("saveSlot1.unreadable-1"), "an earlier one");
        EXPECT_TRUE(json::parse(read("saveSlot1")).is_object());
        EXPECT_EQ(countLog("it is kept as saveSlot1.unreadable-2"), 1);
    }
}

// Follows three saves into one slot: the first has nothing to back up, the second moves the first
// into .bak, and the third finds a broken slot and leaves that .bak alone.
TEST_F(SaveSlotTest, TheBackupIsThePreviousSlotAndNoNewRecordIsLeftBehind) {
    World w(*this);
    ASSERT_TRUE(w.slot.save(1).ok);
    EXPECT_FALSE(fs::exists(dir / "saveSlot1.bak")); // nothing to keep yet
    std::string first = read("saveSlot1");
    // Moves the play time on so the second record differs from the first; otherwise the backup
    // check could not tell the two apart.
    wall += 10;
    ASSERT_TRUE(w.slot.save(1).ok);
    EXPECT_EQ(read("saveSlot1.bak"), first);
    for (const char* left : {"saveSlot1.new", "saveSlot1.new.tmp", "saveSlot1.bak.tmp"})
        EXPECT_FALSE(fs::exists(dir / left)) << left;
    // A broken slot is not kept as the backup over a good one.
    write("saveSlot1", "{\"cut");
    ASSERT_TRUE(w.slot.save(1).ok);
    EXPECT_EQ(read("saveSlot1.bak"), first);
    EXPECT_EQ(read("saveSlot1.unreadable-1"), "{\"cut");
}

// A save counts on from the count this run last read or wrote, without
// reading the copies again; a copy changed from outside since then is read.
TEST_F(SaveSlotTest, ASaveCountsOnFromMemoryUnlessACopyChangedFromOutside) {
    World reference(*this);
    auto record = [&](long long counter) {
        json r = reference.slot.build();
        r["Player"]["lastPosition"]["map"] = "tariq";
        r["Player"]["lastPosition"]["type"] = "City";
        r["saveCounter"] = counter;
        return r.dump();
    };
    auto counter = [&] { return json::parse(read("saveSlot1"))["saveCounter"].get<long long>(); };
    // SaveCounters::reads() is a running total for the whole program, so only the difference
    // across one save says whether that save looked at the files.
    auto readsOfSave = [&](World& w) {
        const auto before = Script::Game::Fields::SaveCounters::reads();
        EXPECT_TRUE(w.slot.save(1).ok);
        return Script::Game::Fields::SaveCounters::reads() - before;
    };
    {
        write("saveSlot1", record(7));
        World w(*this);
        ASSERT_TRUE(w.slot.load(1).ok);
        // The load leaves 7 in memory, and each save adds one to what the last one wrote.
        for (long long expected : {8, 9, 10}) {
            EXPECT_EQ(readsOfSave(w), 0u) << "the load and the saves before left the count";
            EXPECT_EQ(counter(), expected);
        }
    }
    struct Case {
        const char* what;
        // Run after a load of count 5 and one save, so at that moment the slot counts 6 and the
        // backup, which is the former slot, counts 5. Rewriting the slot with its own bytes
        // therefore leads to 7, and an unreadable slot falls back to the backup's 5 and leads to
        // 6.
        std::function<void()> change;
        long long next;
    } cases[] = {
        {"a backup with a higher count copied in", [&] { write("saveSlot1.bak", record(40)); }, 41},
        {"a slot with a higher count copied in", [&] { write("saveSlot1", record(60)); }, 61},
        {"a new record left beside the slot", [&] { write("saveSlot1.new", record(80)); }, 81},
        {"the slot rewritten with the same bytes", [&] { write("saveSlot1", read("saveSlot1")); }, 7},
        // Kept aside: the backup's 5 is the highest count left.
        {"an unreadable slot put in place", [&] { write("saveSlot1", "{\"cut"); }, 6},
    };
    for (auto& c : cases) {
        for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        write("saveSlot1", record(5));
        World w(*this);
        ASSERT_TRUE(w.slot.load(1).ok) << c.what;
        EXPECT_EQ(readsOfSave(w), 0u) << c.what;
        c.change();
        // One look is counted whether two or three copies lie in the folder. Identical bytes also
        // cause it, so a change is noticed from the file and not from its content.
        EXPECT_EQ(readsOfSave(w), 1u) << c.what;
        EXPECT_EQ(counter(), c.next) << c.what;
        // The log is not cleared between these cases, so the unreadable slot has to stay last: its
        // line would be counted again in any case placed after it.
        EXPECT_EQ(countLog("it is kept as saveSlot1.unreadable-1"), std::string(c.what).find("unreadable") != std::string::npos)
            << c.what;
        EXPECT_EQ(readsOfSave(w), 0u) << c.what << ": the copies as the save left them";
    }
}

TEST_F(SaveSlotTest, AFailedWriteIsReportedAsAFailure) {
    World w(*this);
    // A folder with something in it cannot be replaced by renaming a file onto it, so the save
    // fails at its last step whatever rights the test runs with.
    fs::create_directories(dir / "saveSlot1" / "in-the-way"); // the slot cannot be put in place
    auto r = w.slot.save(1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(countLog("data is saved"), 0);
    EXPECT_EQ(countLog("data is not saved"), 1);
}

TEST_F(SaveSlotTest, TheReadableCopyIsWrittenOnlyWhereTheDebugMenuIsOn) {
    for (bool debugMenu : {false, true}) {
        // Takes away any copy from the pass before, so its presence afterwards speaks for this
        // save alone.
        fs::remove(dir / SaveSlot::DEBUG_COPY);
        Text::NewGameState::set("showDebugMenu", debugMenu);
        World w(*this);
        ASSERT_TRUE(w.slot.save(1).ok);
        // The setting is shared by the whole program, so it is put back as soon as the save is
        // done.
        Text::NewGameState::set("showDebugMenu", false);
        EXPECT_EQ(fs::exists(dir / SaveSlot::DEBUG_COPY), debugMenu);
        if (debugMenu) {
            EXPECT_NE(read(SaveSlot::DEBUG_COPY).find("[ItemManager]"), std::string::npos);
        }
    }
}

// Saves written beside the game, as a run of the game writes them.
struct SaveSlotBesideTest : SaveSlotTest {
    // The base fixture comes first because it points the Documents folder at the test's own
    // folder, where the writes will go.
    void SetUp() override {
        SaveSlotTest::SetUp();
        platform::fileWork().setBeside(true);
    }
    void TearDown() override {
        // The mode outlasts the fixture, so it is switched off here for the tests that follow,
        // which expect a save to be finished when it returns.
        platform::fileWork().setBeside(false);
        SaveSlotTest::TearDown();
    }
};

TEST_F(SaveSlotBesideTest, TheOutcomeComesAtTheNextDeliveryAndALoadRightAfterReadsTheSave) {
    World w(*this);
    std::vector<bool> written, told;
    w.slot.hooks.slotWritten = [&](bool ok) { written.push_back(ok); };
    period = "noon";
    // An ok result here only means that the save was taken on; the callback brings the real
    // outcome. The period changes between the two saves so that the load can tell which record it
    // got.
    ASSERT_TRUE(w.slot.save(1, [&](const SaveSlot::Result& r) { told.push_back(r.ok); }).ok);
    period = "night";
    ASSERT_TRUE(w.slot.save(1).ok);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(countLog("data is saved"), 0);
    // The second save is the one a load finds, though nothing was delivered yet.
    ASSERT_TRUE(w.slot.load(1).ok);
    EXPECT_EQ(loadedPeriod, "night");
    EXPECT_EQ(json::parse(read("saveSlot1"))["saveCounter"], 2);
    EXPECT_TRUE(written.empty());
    platform::fileWork().deliver();
    // The hook hears of both writes, while the callback list has one entry because the second save
    // was given no callback.
    EXPECT_EQ(written, (std::vector<bool>{true, true}));
    EXPECT_EQ(told, (std::vector<bool>{true}));
    EXPECT_EQ(countLog("data is saved"), 2);
}

TEST_F(SaveSlotBesideTest, AWriteThatFailsBesideTheGameIsToldAsAFailure) {
    World w(*this);
    std::vector<bool> written;
    // Stays empty until the callback runs, so a callback that never came is told apart from one
    // that reported a failure.
    std::optional<SaveSlot::Result> told;
    w.slot.hooks.slotWritten = [&](bool ok) { written.push_back(ok); };
    fs::create_directories(dir / "saveSlot1" / "in-the-way");
    EXPECT_TRUE(w.slot.save(1, [&](const SaveSlot::Result& r) { told = r; }).ok); // under way
    platform::fileWork().deliver();
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->ok);
    EXPECT_NE(told->message.find("data is not saved"), std::string::npos);
    EXPECT_EQ(written, (std::vector<bool>{false}));
    EXPECT_EQ(countLog("data is saved"), 0);
    EXPECT_EQ(countLog("data is not saved"), 1);
}

TEST_F(SaveSlotTest, BadSlotsAreRepairedOrRefusedAndNothingElseIsTouched) {
    World reference(*this);
    json good = reference.slot.build();
    good["Player"]["lastPosition"]["map"] = "tariq";
    good["Player"]["lastPosition"]["type"] = "City";
    // Each edit works on a fresh copy of the good record, so the cases do not build on each other.
    auto with = [&](auto edit) {
        json r = good;
        edit(r);
        return r.dump();
    };
    struct Case {
        const char* what;
        std::string text;
        bool loads;
    } cases[] = {
        {"truncated", good.dump().substr(0, good.dump().size() / 2), false},
        {"empty", "", false},
        {"a list", "[1,2,3]", false},
        {"wrong types", with([](json& r) {
             r["ItemManager"]["gold"] = "lots";
             r["PlayTimer"] = "yesterday";
             r["lastPeriod"] = 7;
         }), true},
        {"a null gold", with([](json& r) { r["ItemManager"]["gold"] = nullptr; }), true},
        {"unknown keys", with([](json& r) { r["Cheats"] = {{"god", true}}; }), true},
        {"missing keys", with([](json& r) {
             r.erase("QuestManager");
             r.erase("AchievementsProgress");
             r["ItemManager"].erase("capacity");
         }), true},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']'), false},
        {"too deep inside a record", with([](json& r) {
             json deep = json::array();
             // Wraps the list in one more list on each pass. The result is well-formed and sits in
             // an otherwise whole record, yet the load must refuse the slot and not merely default
             // this one field.
             for (int i = 0; i < 200; ++i) deep = json::array({deep});
             r["ItemManager"]["items"] = deep;
         }), false},
    };
    // Slot 1 and appSave are bystanders: only slot 2 is loaded, and both must keep their bytes in
    // every case.
    write("saveSlot1", good.dump());
    write("appSave", R"({"SettingManager":{"musicScale":0.4}})");
    for (auto& c : cases) {
        platform::log().clear();
        write("saveSlot2", c.text);
        World w(*this);
        auto r = w.slot.load(2);
        EXPECT_EQ(r.ok, c.loads) << c.what << ": " << r.message;
        if (!c.loads) {
            EXPECT_NE(r.message.find("cannot be loaded"), std::string::npos) << c.what;
        }
        EXPECT_EQ(read("saveSlot2"), c.text) << c.what;
        EXPECT_EQ(read("saveSlot1"), good.dump()) << c.what;
        EXPECT_EQ(read("appSave"), R"({"SettingManager":{"musicScale":0.4}})") << c.what;
        // A damaged slot is an expected input, so neither refusing nor repairing it may be logged
        // as an error.
        EXPECT_EQ(platform::log().errorCount(), 0u) << c.what;
        if (c.loads) {
            // Defaults fill what was missing or mistyped; a later save is whole.
            ASSERT_TRUE(w.slot.save(5).ok);
            json after = json::parse(read("saveSlot5"));
            EXPECT_FALSE(after.contains("Cheats"));
            EXPECT_TRUE(after["ItemManager"]["gold"].is_number());
            EXPECT_EQ(after["ItemManager"]["capacity"], 15);
            EXPECT_TRUE(after["QuestManager"].contains("completed"));
            // The record was built with "night". Only the case that replaces lastPeriod with the
            // number 7 loses it and gets the default, "noon".
            EXPECT_EQ(loadedPeriod, std::string(c.what) == "wrong types" ? "noon" : "night");
            if (std::string(c.what) == "a null gold") {
                EXPECT_EQ(countLog("ItemManager.gold is null, default used"), 1);
                EXPECT_EQ(after["ItemManager"]["gold"], 0);
            }
        }
    }
}

TEST_F(SaveSlotTest, ABadSavedPositionAloneFallsBackToAMapsStartAndKeepsTheRest) {
    World reference(*this);
    json good = reference.slot.build();
    good["Player"]["level"] = 13;
    // Section, x and y are filled in so that the checks below can see them dropped along with a
    // bad map or type.
    good["Player"]["lastPosition"] = {{"map", "tariq"}, {"type", "City"}, {"section", "2"}, {"x", 40}, {"y", 50}};
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* map; // where the load enters, at its start
        const char* type;
    } cases[] = {
        {"no position", [](json& p) { p["Player"].erase("lastPosition"); }, "Tutorial", "Battle"},
        {"a position that is a list", [](json& p) { p["Player"]["lastPosition"] = json::array({1}); }, "Tutorial", "Battle"},
        {"a path as map", [](json& p) { p["Player"]["lastPosition"]["map"] = "../../etc/passwd"; }, "Tutorial", "Battle"},
        {"an unknown map", [](json& p) { p["Player"]["lastPosition"]["map"] = "atlantis"; }, "Tutorial", "Battle"},
        {"a map that is a number", [](json& p) { p["Player"]["lastPosition"]["map"] = 5; }, "Tutorial", "Battle"},
        {"an unknown map once places are open",
         [](json& p) {
             // With an opened place in the record the fallback is no longer Tutorial but the
             // Places map Dulshara.
             p["Player"]["lastPosition"]["map"] = "atlantis";
             p["PlaceManager"]["openedPlaces"] = {{"tariq", true}};
         },
         "Dulshara", "Places"},
        // A known map keeps its map under the kind it has.
        {"an unknown type", [](json& p) { p["Player"]["lastPosition"]["type"] = "Moon"; }, "tariq", "City"},
        {"a type that is a number", [](json& p) { p["Player"]["lastPosition"]["type"] = 5; }, "tariq", "City"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::log().clear();
        json r = good;
        c.edit(r);
        write("saveSlot1", r.dump());
        World w(*this);
        // This hook checks the type as well, unlike the World's own. With "Moon" as the type,
        // tariq is refused as written but known as a City, so the map is kept and only its type is
        // corrected.
        w.slot.hooks.isKnownMap = [](const std::string& map, const std::string& type) {
            return (map == "tariq" && type == "City") || (map == "Tutorial" && type == "Battle") ||
                   (map == "Dulshara" && type == "Places");
        };
        ASSERT_TRUE(w.slot.load(1).ok);
        EXPECT_EQ(entered["map"], c.map);
        EXPECT_EQ(entered["type"], c.type);
        // Reading a missing key here gives null, so a section that is absent and one that is null
        // both pass. For x the test asks whether the key is there at all.
        EXPECT_TRUE(entered["section"].is_null()) << "the map's start";
        EXPECT_FALSE(entered.contains("x")) << "no saved coordinates to place the hero at";
        EXPECT_EQ(countLog("Player.lastPosition"), 1) << "one line says so";
        EXPECT_EQ(countLog("the start of " + std::string(c.map) + " is used"), 1);
        // The rest of the record is kept, and nothing was written.
        ASSERT_TRUE(w.slot.save(2).ok);
        // Level 13 shows that only the position was replaced, not the whole player record.
        EXPECT_EQ(json::parse(read("saveSlot2"))["Player"]["level"], 13);
        EXPECT_EQ(read("saveSlot1"), r.dump());
    }
}

TEST_F(SaveSlotTest, ASlotThatReadsButCannotBeLoadedIsKeptAsideBeforeASaveWritesOverIt) {
    World reference(*this);
    const std::string damaged = reference.slot.build().dump();
    write("saveSlot1", damaged);
    World w(*this);
    // Even the fallback start is unknown now, so the load fails although the file parses without
    // trouble.
    w.slot.hooks.isKnownMap = [](const std::string&, const std::string&) { return false; }; // no map to enter
    EXPECT_FALSE(w.slot.load(1).ok);
    ASSERT_TRUE(w.slot.save(1).ok);
    // By now the slot holds the record of the save before, which is good, so nothing more may be
    // set aside and the number 2 stays unused.
    ASSERT_TRUE(w.slot.save(1).ok); // a second save over the card
    EXPECT_EQ(read("saveSlot1.unreadable-1"), damaged);
    EXPECT_EQ(countLog("it is kept as saveSlot1.unreadable-1"), 1);
    EXPECT_FALSE(fs::exists(dir / "saveSlot1.unreadable-2"));
}

TEST_F(SaveSlotTest, ASavedSectionOrDoorTheMapLacksIsDroppedAndNotSavedAgain) {
    struct Case {
        const char* what;
        json section, portal, portalID;
        json keptSection, keptPortal; // what the next save writes
        // How many log lines refuse a part of the position. A bad section with no door saved gives
        // one; a bad section and a bad door give two, since each is refused by itself.
        int refusals;
    } cases[] = {
        {"a section and door the map has", "1", "2", "tutorial", "1", "2", 0},
        {"no such section", "99", nullptr, nullptr, nullptr, nullptr, 1},
        {"no such door", "1", "2", "cellar", "1", nullptr, 1},
        {"neither", "99", "2", "cellar", nullptr, nullptr, 2}, // the door is looked for at the map's start
    };
    World reference(*this);
    for (auto& c : cases) {
        platform::log().clear();
        json r = reference.slot.build();
        r["Player"]["lastPosition"] = {{"map", "Tutorial"}, {"type", "Battle"}, {"section", c.section},
                                       {"portal", c.portal}, {"portalID", c.portalID}, {"x", 1}, {"y", 2}};
        write("saveSlot1", r.dump());
        World w(*this);
        ASSERT_TRUE(w.slot.load(1).ok) << c.what;
        EXPECT_EQ(entered["section"], c.keptSection) << c.what;
        EXPECT_EQ(countLog("refused: Player.lastPosition"), c.refusals) << c.what;
        ASSERT_TRUE(w.slot.save(2).ok);
        json saved = json::parse(read("saveSlot2"))["Player"]["lastPosition"];
        // The second file is written from what the load left in memory, so a refused section or
        // door must already be gone there and cannot come back with the next load.
        EXPECT_EQ(saved["section"], c.keptSection) << c.what;
        EXPECT_EQ(saved["portal"], c.keptPortal) << c.what;
    }
}

TEST_F(SaveSlotTest, SlotFilesThatExistAndRead) {
    EXPECT_FALSE(SaveSlot::isSavedFileExists(std::nullopt));
    EXPECT_FALSE(SaveSlot::isSavedFileExists("saveSlot1"));
    write("saveSlot1", "{\"broken\"");
    EXPECT_FALSE(SaveSlot::isSavedFileExists("saveSlot1"));
    // An empty object is enough for the slot to count as existing; the check asks for a whole
    // record that parses, not for its keys.
    write("saveSlot1", "{}");
    EXPECT_TRUE(SaveSlot::isSavedFileExists("saveSlot1"));
    World w(*this);
    // Slot numbers outside the range give a failed result and do not throw.
    EXPECT_FALSE(w.slot.save(99).ok);
    EXPECT_FALSE(w.slot.load(-1).ok);
    EXPECT_FALSE(w.slot.load(4).ok); // no file
}

// The stamp a slot's card keeps its last read by: any change to any file the read
// looks at gives another, a rewrite of the same size in the same instant included.
TEST_F(SaveSlotTest, TheSlotsFilesStampChangesWithAnyOfItsFiles) {
    write("saveSlot2", R"({"name": "Rayan"})");
    write("saveSlot2.bak", "{}");
    const std::string first = SaveSlot::filesStamp(2);
    // Asking twice with nothing changed must give the same stamp, or a card could never keep what
    // it read.
    EXPECT_EQ(SaveSlot::filesStamp(2), first);
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the slot rewritten, same size", [&] { write("saveSlot2", R"({"name": "Rayam"})"); }},
        {"a new record beside it", [&] { write("saveSlot2.new", "{}"); }},
        {"the previous one gone", [&] { fs::remove(dir / "saveSlot2.bak"); }},
    };
    // Holds every stamp seen so far, so each change must differ from all earlier states and not
    // only from the one just before it.
    std::set<std::string> seen{first};
    for (auto& c : cases) {
        c.change();
        EXPECT_TRUE(seen.insert(SaveSlot::filesStamp(2)).second) << c.what;
    }
}

} // namespace
