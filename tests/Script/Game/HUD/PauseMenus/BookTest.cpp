// The encyclopedia's record: what the unlock events add, in which order,
// when the book's notification rises, and what a slot brings back.
#include "PauseMenuFixture.h"

#include "Script/Game/HUD/PauseMenus/Book.h"
#include "Script/Game/HUD/PlayerHUD.h"

namespace pausetest {
namespace {

using ojson = nlohmann::ordered_json;

// Feeds unlock events and saved slots to the pause menu's book and checks the record it keeps.
// Events sent through scene end up in one list for each kind and in newIconTracker, which holds
// the marks of unseen entries and of the menus; new entries also raise the book's badge through
// updatePlayerHUD. The tests watch that event in sent, read the badge from the player panel, and
// look for refused data in the platform's log. Saving and loading go through hud, as a real slot
// does, except where a test calls the record directly.
class BookTest : public PauseMenuTest {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // book without a null check. The recording asked for here is what bookRaised relies on.
    void SetUp() override {
        PauseMenuTest::SetUp();
        book = menu->pageAs<PM::Book>("Book");
        ASSERT_NE(book, nullptr);
        recordEvents({"updatePlayerHUD"});
    }
    // Counts the updatePlayerHUD events in sent whose notifications set book to true. The name is
    // tested first, so other events need no notifications; an updatePlayerHUD must carry them as
    // an object, since value() throws on anything else. Clearing sent starts the count again.
    int bookRaised() const {
        int n = 0;
        for (auto& [k, e] : sent)
            n += k == "updatePlayerHUD" && e["notifications"].value("book", false);
        return n;
    }
    // ordered_json keeps its keys in the order they were added, so comparing this vector also
    // checks the order of entries. A plain json would sort them.
    static std::vector<std::string> ids(const ojson& list) {
        std::vector<std::string> out;
        for (auto& [id, e] : list.items()) out.push_back(id);
        return out;
    }
    // count() comes before at(), which would throw while no book notification has been set.
    bool badgeBook() const {
        const auto& a = hud->PlayerHUD->getActiveNotification();
        return a.count("book") && a.at("book");
    }
    // Matches a part of the message, so a test need not know what the log puts around it. It
    // searches the whole log, not just the lines since the test began.
    size_t logLines(const std::string& part) const {
        size_t n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(part) != std::string::npos;
        return n;
    }
    PM::Book* book = nullptr;
};

TEST_F(BookTest, EachKindEntersOnceInTheOrderMetAndOnlyANewEntryRaisesTheBook) {
    struct Case {
        const char* event;
        json first, second;
        // A pointer to the member lets one loop check three different lists of the record.
        ojson PM::BookRecord::*list;
        const char* menuMark;
    };
    const Case cases[] = {
        {"unlockChar", {{"charName", "zared"}}, {{"charName", "jafar"}}, &PM::BookRecord::bookListChar, "character"},
        {"unlockTown", {{"townName", "tariq-market"}}, {{"townName", "tariq"}}, &PM::BookRecord::bookListTown, "town"},
        {"unlockLog", {{"questName", "nightjar"}, {"quest", {{"status", "finished"}}}}, {{"questName", "1stTutorial"}},
         &PM::BookRecord::bookListLog, "log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Without this the second kind would start with the two raises of the first, and the count
        // of 2 below would fail.
        sent.clear();
        scene.dispatchEvent(c.event, c.first);
        scene.dispatchEvent(c.event, c.second);
        scene.dispatchEvent(c.event, c.first); // met again: nothing changes
        const auto& list = book->record.*c.list;
        // Each event names its subject under a different key. The nested defaults give whichever
        // of the three is there: for unlockTown the missing charName falls through to townName.
        const std::string a = c.first.value("charName", c.first.value("townName", c.first.value("questName", ""))),
                          b = c.second.value("charName", c.second.value("townName", c.second.value("questName", "")));
        EXPECT_EQ(ids(list), (std::vector<std::string>{a, b}));
        EXPECT_EQ(bookRaised(), 2);
        // Menus and entries are marked alike: a new entry marks both its own id and the menu it
        // stands under.
        EXPECT_TRUE(book->record.isNew(c.menuMark));
        EXPECT_TRUE(book->record.isNew(a));
        EXPECT_TRUE(book->record.isNew(b));
    }
    // The rows are the tables' own: the town under its book name, the quest as the manager handed it.
    EXPECT_EQ(book->record.bookListTown["tariq"]["displayName"], "Tariq");
    EXPECT_EQ(book->record.bookListChar["jafar"]["name"], "jafar");
    EXPECT_TRUE(book->record.bookListChar["jafar"]["displayName"].is_string());
    EXPECT_EQ(book->record.bookListLog["nightjar"]["status"], "finished");
    EXPECT_TRUE(badgeBook());
}

TEST_F(BookTest, ADjinnRaisesTheBookEveryTimeAndABossFormIsAnEntryOfItsOwn) {
    book->record.unlockDjinn("ziv");
    // Clearing the mark by hand stands for the player having looked at the entry, so the check
    // below proves that the second meeting sets it again.
    book->record.newIconTracker["ziv"] = false; // seen
    book->record.unlockDjinn("ziv");
    EXPECT_EQ(bookRaised(), 2);
    EXPECT_TRUE(book->record.isNew("ziv"));

    sent.clear();
    scene.dispatchEvent("unlockEnemy", {{"enemyName", "armadillo"}, {"isDungeonBoss", true}});
    // The boss form is kept under a key and name with "Boss" added, so the plain enemy met later
    // finds no entry yet and gets its own.
    EXPECT_EQ(ids(book->record.bookListEnemy), std::vector<std::string>{"armadilloBoss"});
    EXPECT_EQ(book->record.bookListEnemy["armadilloBoss"]["name"], "armadilloBoss");
    scene.dispatchEvent("unlockEnemy", {{"enemyName", "armadillo"}, {"isDungeonBoss", false}});
    scene.dispatchEvent("unlockEnemy", {{"enemyName", "armadillo"}, {"isDungeonBoss", false}});
    scene.dispatchEvent("unlockEnemy", {{"enemyName", "armadillo"}, {"isDungeonBoss", true}}); // every boss kill counts
    EXPECT_EQ(ids(book->record.bookListEnemy), (std::vector<std::string>{"armadilloBoss", "armadillo"}));
    // The first boss, the first plain armadillo and the second boss raise the book; the second
    // plain one does not, which makes 3. The repeated boss neither adds an entry nor changes the
    // order.
    EXPECT_EQ(bookRaised(), 3);
    EXPECT_TRUE(book->record.isNew("enemy"));
}

TEST_F(BookTest, OpeningTheBookClearsItsNotification) {
    scene.dispatchEvent("unlockChar", {{"charName", "jafar"}});
    ASSERT_TRUE(badgeBook());
    book->show();
    EXPECT_FALSE(badgeBook());
    EXPECT_EQ(menu->probe()["tabs"]["Book"]["dot"], false);
}

TEST_F(BookTest, TheSlotKeepsTheEntriesInTheirOrderAndALoadReplacesTheBookWhole) {
    scene.dispatchEvent("unlockChar", {{"charName", "zared"}});
    scene.dispatchEvent("unlockChar", {{"charName", "jafar"}});
    scene.dispatchEvent("unlockTown", {{"townName", "tariq"}});
    scene.dispatchEvent("unlockLog", {{"questName", "nightjar"}, {"quest", {{"status", "finished"}}}});
    // One mark is set to seen so that the slot holds a false as well; otherwise the load could not
    // be told from one that marks everything new.
    book->record.newIconTracker["jafar"] = false;
    ojson slot = ojson::object();
    hud->save(slot);
    const auto& saved = slot["HUD"];
    EXPECT_EQ(ids(saved["unlockedChar"]), (std::vector<std::string>{"zared", "jafar"}));
    EXPECT_EQ(saved["newIconTracker"]["jafar"], false);

    // Play goes on, then the slot is loaded: what was met since is gone, the rest is back.
    scene.dispatchEvent("unlockChar", {{"charName", "raees"}});
    scene.dispatchEvent("unlockTown", {{"townName", "tariq-market"}});
    // The load has to replace and not merge: raees and tariq-market were added after the save and
    // must be gone, while the entries from the slot return in their old order.
    hud->load(slot);
    EXPECT_EQ(ids(book->record.bookListChar), (std::vector<std::string>{"zared", "jafar"}));
    EXPECT_EQ(ids(book->record.bookListTown), std::vector<std::string>{"tariq"});
    EXPECT_EQ(ids(book->record.bookListLog), std::vector<std::string>{"nightjar"});
    EXPECT_FALSE(book->record.isNew("jafar"));
    EXPECT_TRUE(book->record.isNew("zared"));
    // An id without a mark counts as not new, so this also shows that the mark of raees left with
    // its entry.
    EXPECT_FALSE(book->record.isNew("raees"));

    // A slot of a game that met nothing yet (empty lists as older saves wrote them, or no keys) empties the book.
    for (ojson hudRecord : {ojson::object(), ojson{{"unlockedChar", ojson::array()}, {"unlockedTown", ojson::array()},
                                                     {"unlockedEnemy", ojson::array()}, {"unlockedLog", ojson::array()},
                                                     {"newIconTracker", ojson::array()}}}) {
        // An entry is added before each load so that there is something to empty. The second
        // record has arrays where a filled slot has objects, and these must pass without a log
        // line.
        scene.dispatchEvent("unlockChar", {{"charName", "jafar"}});
        size_t before = platform::log().lines().size();
        hud->load(ojson{{"HUD", hudRecord}});
        EXPECT_TRUE(book->record.bookListChar.empty());
        EXPECT_TRUE(book->record.bookListTown.empty());
        EXPECT_TRUE(book->record.newIconTracker.empty());
        EXPECT_EQ(platform::log().lines().size(), before) << "an empty book is no fault";
    }
}

TEST_F(BookTest, ABadEntryInASlotIsOneLogLineAndDroppedTheOthersKept) {
    ojson hudRecord{
        {"unlockedChar", {{"jafar", {{"name", "jafar"}}}, {"ghost", {{"name", "no-such-person"}}}, {"five", 5}}},
        {"unlockedTown", {{"tariq", {{"name", "tariq"}, {"displayName", "Tariq"}}}, {"broken", "tariq"}}},
        {"unlockedEnemy", {{"armadillo", {{"name", "armadillo"}}}}},
        {"unlockedLog", {{"nightjar", {{"status", "finished"}}}, {"oops", nullptr}, {"../../tmp/x", ojson::object()}}},
        {"newIconTracker", {{"jafar", true}, {"town", "yes"}, {"../y", true}}},
    };
    hud->load(ojson{{"HUD", hudRecord}});
    EXPECT_EQ(ids(book->record.bookListChar), std::vector<std::string>{"jafar"});
    EXPECT_EQ(ids(book->record.bookListTown), std::vector<std::string>{"tariq"});
    EXPECT_TRUE(book->record.bookListEnemy.empty());
    // The nightjar entry has no name of its own, so a log entry is known by its key. An unknown
    // key is dropped even when its value is a proper object.
    EXPECT_EQ(ids(book->record.bookListLog), std::vector<std::string>{"nightjar"});
    EXPECT_TRUE(book->record.isNew("jafar"));
    // The menu mark "town" is a valid name and is dropped for its value, a string where a boolean
    // belongs. "../y" has a proper value and is dropped for its name.
    EXPECT_FALSE(book->record.newIconTracker.contains("town"));
    EXPECT_FALSE(book->record.newIconTracker.contains("../y"));
    // Each kind of bad entry is one line for its list.
    for (const char* line : {"\"unlockedChar\": 1 entry that names no character dropped (\"ghost\")",
                             "\"unlockedChar\": 1 entry that is not a record dropped (\"five\")",
                             "\"unlockedTown\": 1 entry that is not a record dropped (\"broken\")",
                             "\"unlockedEnemy\": 1 entry that names nothing the book knows dropped (\"armadillo\")"})
        EXPECT_EQ(logLines(line), 1u) << line;
    // The log and the marks name the game's tables only: what else they hold is one line each.
    EXPECT_EQ(logLines("\"unlockedLog\": 2 log entries that name no quest dropped (\"oops\", \"../../tmp/x\")"), 1u);
    EXPECT_EQ(logLines("\"newIconTracker\": 2 marks that name nothing of the book dropped (\"town\", \"../y\")"), 1u);
    // A saved character comes back as the table's row of today, not as the slot wrote it.
    EXPECT_TRUE(book->record.bookListChar["jafar"]["displayName"].is_string());
}

// A number out of range in a log entry is refused alone: the entry and its other values stay.
TEST_F(BookTest, AValueOutOfRangeInALogEntryIsRefusedAloneAndNotWrittenBack) {
    const ojson golem{{"status", "finished"}, {"name", "golem"}, {"finishedProgress", 1e308}, {"counter", 3},
                      {"activeTimeStamp", 1.7e12}, {"tasks", {{{"index", 1}, {"elapsedTime", -1e300}, {"progress", 4}}}}};
    // The counter is the largest unsigned 64-bit number, 2^64 - 1, which no signed 64-bit integer
    // can hold.
    const ojson nightjar{{"status", "finished"}, {"finishedProgress", {{"npc", "jafar"}}}, {"counter", 18446744073709551615ull}};
    hud->load(ojson{{"HUD", {{"unlockedLog", {{"golem", golem}, {"nightjar", nightjar}}}}}});
    auto& log = book->record.bookListLog;
    EXPECT_EQ(ids(log), (std::vector<std::string>{"golem", "nightjar"}));
    // What a refused value leaves behind differs: finishedProgress becomes an empty object, while
    // the elapsed time and the counter become null.
    EXPECT_EQ(log["golem"]["finishedProgress"], ojson::object());
    EXPECT_TRUE(log["golem"]["tasks"][0]["elapsedTime"].is_null());
    EXPECT_TRUE(log["nightjar"]["counter"].is_null());
    for (auto& [key, value] : std::initializer_list<std::pair<const char*, ojson>>{
             {"status", "finished"}, {"counter", 3}, {"activeTimeStamp", 1.7e12}})
        EXPECT_EQ(log["golem"][key], value) << key;
    EXPECT_EQ(log["golem"]["tasks"][0]["progress"], 4);
    EXPECT_EQ(log["nightjar"]["finishedProgress"], (ojson{{"npc", "jafar"}}));
    // The three refusals share one line although they come from two entries. Each is named by its
    // path, with the index for an array: golem.tasks.0.elapsedTime is in golem's first task.
    EXPECT_EQ(logLines("\"unlockedLog\": 3 values out of range or of the wrong kind refused (\"golem.finishedProgress\", "
                       "\"golem.tasks.0.elapsedTime\", \"nightjar.counter\")"),
              1u);
    ojson saved;
    book->record.save(saved);
    // The library writes 1e308 as 1e+308 but 1.7e12 in plain digits, so an "e+" in the text could
    // come only from a refused number that was saved after all.
    EXPECT_EQ(saved["unlockedLog"].dump().find("e+"), std::string::npos) << saved["unlockedLog"].dump();
}

} // namespace
} // namespace pausetest
