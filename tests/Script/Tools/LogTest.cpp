/*
 * Checks the rotating file logger against real files and a real SQLite index in the test's
 * document folder. The fixture opens the database and hands it to the logger; entries then go to a
 * numbered file whose index is kept in the log_params table, and the tests read both back. Some
 * tests put a copy of the logger into the shared Script::scene and log through that. The frame
 * clock, timers and platform log are shared as well, so tests move, clear or detach them by hand.
 */
#include "Script/Tools/Log.h"

#include <fstream>
#include <regex>

#include <sqlite3.h>

#include "../ShellFixture.h"
#include "Text/Dictionary.h"
#include "platform/Clock.h"
#include "platform/Timers.h"

namespace {

using Script::Tools::Log;
using Script::Tools::LogDatabase;
namespace fs = std::filesystem;

class Logger : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        std::string err;
        db = LogDatabase::open(docs / "log_index.db", err);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works with a
        // null database.
        ASSERT_TRUE(db) << err;
        logger.set(db, "support@example.test");
    }
    // The stored index rows, as the table holds them.
    std::vector<std::string> indexRows() const {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // Before the table exists the prepare fails and st stays null; the loop is then skipped,
        // finalizing null does nothing, and the result is empty.
        sqlite3_prepare_v2(db->db, "SELECT name, value FROM log_params", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
                          reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
        return out;
    }
    std::shared_ptr<LogDatabase> db;
    Log logger;
};

TEST_F(Logger, FirstEntryCreatesTheIndexAndWritesFileOneInTheEntryFormat) {
    platform::frameClock().setNow(1234.5, 74);
    logger.log({"gameLoad, Mode", "default"});
    EXPECT_EQ(indexRows(), std::vector<std::string>{"lastFileIndex=1"});
    std::string text = read("log_1.txt");
    // The date and time come from the wall clock and are matched by shape alone; 1234.5 is the
    // frame clock's value set above.
    std::regex entry(R"(^\d\d\.\d\d\.\d{4}\. \d\d:\d\d:\d\d - 1234\.5 - INFO - gameLoad, Mode, default\n$)");
    EXPECT_TRUE(std::regex_match(text, entry)) << text;
    EXPECT_TRUE(logged("gameLoad, Mode, default")); // the console copy
    platform::frameClock().reset();
}

TEST_F(Logger, ValuesAreWrittenAsTextAndAnEmptyCallWritesNothing) {
    // The scene gets a copy, so later changes to its settings leave the fixture's logger alone.
    Script::scene.logObject = std::make_shared<Log>(logger);
    // An empty optional is written as nil, and numbers keep at most 14 significant digits:
    // 16.666666666666668 becomes 16.666666666667, while 3 and 0.5 gain no zeros.
    Script::scene.log("a text", std::nullopt, 3, 0.5, true, 16.666666666666668);
    Script::scene.log();
    std::string text = read("log_1.txt");
    EXPECT_NE(text.find(" - INFO - a text, nil, 3, 0.5, true, 16.666666666667\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "the entry and its caller line";
}

int logFromANamedFunction() {
    // Both statements must share one source line, or the returned number is not the line of the
    // call.
    Script::scene.log("from a named function"); int line = __LINE__;
    return line;
}

TEST_F(Logger, TheCallerChainEndsWithTheCallingFunctionAndItsLine) {
    Script::scene.logObject = std::make_shared<Log>(logger);
    int line = logFromANamedFunction();
    std::string text = read("log_1.txt");
    std::string tail = "logFromANamedFunction (line " + std::to_string(line) + ")\n";
    EXPECT_NE(text.find(" - INFO - from a named function\n\tlog <- log <- "), std::string::npos) << text;
    EXPECT_NE(text.find(tail), std::string::npos) << text;
    // Without the chain, the line end comes right after the entry's text.
    Script::scene.logObject->debugCalls = false;
    Script::scene.log("no chain");
    EXPECT_NE(read("log_1.txt").find("no chain\n"), std::string::npos);
    // The second argument limits the chain, here to two names.
    EXPECT_EQ(Script::Tools::callerChain(platform::SourceLocation::current(), 2), "log <- log");
}

TEST_F(Logger, RollsOnTheFirstWriteAfterAFileWentAboveTheLimit) {
    // The size is checked before the write and must be above the limit to roll. At exactly 102400
    // bytes the entry still goes into file 1 and pushes it over, so the next entry opens file 2.
    write("log_1.txt", std::string(102400, 'x'));
    logger.log({"exactly at the limit"});
    EXPECT_NE(read("log_1.txt").find("exactly at the limit"), std::string::npos);
    EXPECT_EQ(indexRows(), std::vector<std::string>{"lastFileIndex=1"});

    write("log_2.txt", "left from an older ring\n");
    logger.log({"above the limit now"});
    EXPECT_EQ(indexRows(), std::vector<std::string>{"lastFileIndex=2"});
    std::string second = read("log_2.txt");
    EXPECT_EQ(second.find("older ring"), std::string::npos) << "the next file starts empty";
    EXPECT_NE(second.find("above the limit now"), std::string::npos);
}

// A log file's name held by what the game did not make: neither written through nor removed.
TEST_F(Logger, ALinkUnderALogFilesNameIsNeitherWrittenThroughNorRolledAway) {
    const fs::path outside = root / "outside.txt";
    std::ofstream(outside) << "not the game's";
    fs::create_symlink(outside, docs / "log_1.txt");
    logger.log({"first entry"});
    // Reading log_1.txt follows the link, so this shows the outside file's text unchanged.
    EXPECT_EQ(read("log_1.txt"), "not the game's");
    EXPECT_TRUE(logged("log_1.txt is a link, not a file of ours; log entries stay on the console"));

    // The ring rolls onto a name a link holds: the link stays, the file it names is untouched.
    fs::remove(docs / "log_1.txt");
    // One byte above the limit forces the next write to roll to index 2, where the link waits.
    write("log_1.txt", std::string(102401, 'x'));
    fs::create_symlink(outside, docs / "log_2.txt");
    Log next;
    next.set(db);
    next.log({"after the roll"});
    EXPECT_EQ(*next.currentFileIndex, 2);
    EXPECT_TRUE(fs::is_symlink(docs / "log_2.txt"));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the game's");
}

TEST_F(Logger, AfterTheFourthFileComesTheFirstAndANewRunGoesOnWhereTheLastStopped) {
    Log small;
    // The 4 is the number of files in the ring, and the 64 is the size limit in bytes.
    small.set(db, "", true, "log", {}, 4, true, 3, 64);
    // Entry i lands in file i % 4 + 1, so the last one, 11, lands in file 4.
    for (int i = 0; i < 12; ++i) small.log({"entry number", std::to_string(i), "padding to pass 64 bytes"});
    // Each entry is above 64 bytes, so every write after the first rolls: 1,2,3,4,1,2,...
    EXPECT_EQ(*small.currentFileIndex, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(exists("log_" + std::to_string(i) + ".txt"));
    EXPECT_FALSE(exists("log_5.txt"));

    Log nextRun;
    // The index comes from the table. File 4 is already above 64 bytes, so the larger limit is
    // needed for this run to go on in it.
    nextRun.set(db, "", true, "log", {}, 4, true, 3, 102400);
    nextRun.log({"next run"});
    EXPECT_EQ(*nextRun.currentFileIndex, 4);
    EXPECT_NE(read("log_4.txt").find("next run"), std::string::npos);
}

TEST_F(Logger, AStoredIndexOutOfRangeStartsAgainAtOne) {
    // The stored value is no plain number. The index falls back to 1 and the table ends with one
    // corrected row, not a second one beside the old.
    sqlite3_exec(db->db,
                 "CREATE TABLE log_params (id INTEGER PRIMARY KEY AUTOINCREMENT, name, value);"
                 "INSERT INTO log_params (name, value) VALUES ('lastFileIndex', '9; DROP TABLE log_params')",
                 nullptr, nullptr, nullptr);
    logger.log({"hello"});
    EXPECT_EQ(*logger.currentFileIndex, 1);
    EXPECT_EQ(indexRows(), std::vector<std::string>{"lastFileIndex=1"});
}

TEST_F(Logger, WithoutADatabaseNothingIsWrittenAndTheNextCallTriesAgain) {
    Log bare;
    bare.set(nullptr);
    bare.log({"lost"});
    EXPECT_FALSE(exists("log_1.txt"));
    EXPECT_TRUE(logged("no referece to database set"));
    // Filling the member is enough; the next call writes without another set().
    bare.db = db;
    bare.log({"kept"});
    EXPECT_NE(read("log_1.txt").find("kept"), std::string::npos);
}

TEST_F(Logger, ADatabaseThatCannotBeOpenedSaysWhy) {
    fs::create_directories(docs / "not-a-db");
    std::string err;
    EXPECT_EQ(LogDatabase::open(docs / "not-a-db", err), nullptr);
    EXPECT_FALSE(err.empty());
    // SQLite looks at a file's header on first use, not on opening, so open() has to touch the
    // content to turn this file down.
    write("garbage.db", std::string(4096, 'g'));
    EXPECT_EQ(LogDatabase::open(docs / "garbage.db", err), nullptr);
}

TEST_F(Logger, AnErrorEntryHasTheStackRightAfterTheMessage) {
    // The stack text brings its own leading line end, so nothing is put between it and the
    // message.
    logger.logError("attempt to index nil", "\nstack traceback:\n\tField.cpp:12");
    std::string text = read("log_1.txt");
    EXPECT_NE(text.find(" - ERROR - attempt to index nil\nstack traceback:\n\tField.cpp:12\n"), std::string::npos);
    EXPECT_FALSE(logged("attempt to index nil")) << "errors do not go to the console";
}

TEST_F(Logger, TheUnhandledErrorHookLogsAlertsAndKeepsTheAppRunning) {
    EXPECT_TRUE(logger.onUnhandledError("bad cast in a callback"));
    EXPECT_NE(read("log_1.txt").find(" - ERROR - bad cast in a callback\n"), std::string::npos);
    EXPECT_FALSE(logged("Native alert")) << "the alert comes 1 ms later, outside the failing call";
    // Moving the timers 2 ms on passes the 1 ms delay and fires the alert.
    platform::timers().update(platform::frameClock().nowMs() + 2);
    EXPECT_TRUE(logged("Native alert: "));
    logger.alertErrors = false;
    // The first alert's line has to go, or the last check would find it. The next update uses a
    // later time than the one before.
    platform::log().clear();
    EXPECT_TRUE(logger.onUnhandledError("quiet"));
    platform::timers().update(platform::frameClock().nowMs() + 4);
    EXPECT_FALSE(logged("Native alert"));
}

TEST_F(Logger, EngineLinesReachTheFileOnceAndTheLoggersOwnLinesAreNotDoubled) {
    logger.attachToPlatformLog();
    platform::log().warning("a missing sound");
    logger.log({"from the game"});
    std::string text = read("log_1.txt");
    EXPECT_NE(text.find(" - INFO - WARNING a missing sound\n"), std::string::npos) << text;
    // The logger also prints to the console, which it now listens to, so a second copy here would
    // be its own line coming back.
    size_t first = text.find("from the game");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("from the game", first + 1), std::string::npos);
    // The logger goes with the fixture while the platform log stays, so the listener is taken off
    // first.
    logger.detachFromPlatformLog();
}

TEST_F(Logger, TheSupportMailAttachesTheCurrentAndPreviousLogsAndTheSaves) {
    logger.log({"something"});
    // The file before number 1 is number 4, as the ring wraps.
    write("log_4.txt", "previous ring file\n");
    write("saveSlot0", "{}");
    write("saveSlot3", "{}");
    write("appSave", "{}");
    logger.sendEmail(true, true, true);
    // Each mail gets a numbered folder of its own, 1 here and 2 for the second call.
    fs::path mail = docs / "SupportMail" / "1";
    std::string body = read("SupportMail/1/mail.txt");
    for (const char* f : {"log_1.txt", "log_4.txt", "saveSlot0", "saveSlot3", "appSave"}) {
        EXPECT_TRUE(fs::exists(mail / f)) << f;
        EXPECT_NE(body.find(std::string("Attachment: ") + f), std::string::npos) << f;
    }
    // Just the part before the first "/n" is compared, since the mail turns those marks into line
    // ends; without a mark, substr takes the whole text.
    const std::string preamble = Text::D().longText("Log7");
    EXPECT_NE(body.find(preamble.substr(0, preamble.find("/n"))), std::string::npos) << "an error report opens with its preamble";
    EXPECT_EQ(body.find("/n"), std::string::npos) << "plain text has line ends, not the dictionary's marks:\n" << body;
    EXPECT_NE(body.find("\nApp: "), std::string::npos) << body;
    std::smatch field;
    ASSERT_TRUE(std::regex_search(body, field, std::regex("Android: ([^\n]*)"))) << body;
    EXPECT_FALSE(field[1].str().empty()) << "the system version is filled in";
    EXPECT_NE(read("log_1.txt").find("SendEmail - isError?, forTavi, withAttachments, true, true, true"),
              std::string::npos);

    // An ordinary mail without attachments still writes its mail.txt.
    logger.sendEmail(false, true, false);
    EXPECT_TRUE(fs::exists(docs / "SupportMail" / "2" / "mail.txt"));
    EXPECT_FALSE(fs::exists(docs / "SupportMail" / "2" / "log_1.txt"));
}

} // namespace
