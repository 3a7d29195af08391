// Hostile numbers and names planted in a slot and the app-wide save: a
// started game loads the slot and saves it again, and each owner has cut or
// refused what it read, told in one log line, so nothing of it is written back.
#include "MirageRun.h"

#include <cmath>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// One row of the table: what to write into the saves, the log text expected when the game reads
// it, and the check on the saves the game writes afterwards. The rows share one slot, one appSave
// and one loading run, so a row can rely on what an earlier row planted.
struct Hostile {
    const char* what;
    // Changes the parsed documents in place, before they are written back to disk for the second
    // run. Rows for app-wide values use only the second argument.
    std::function<void(Json& slot, Json& app)> plant;
    // Matched as a substring, so a row may give only the start of a message. Where an owner
    // gathers several rows into one line, those rows look for the same message and its total
    // counts their plants together.
    const char* line; // the one log line that tells of it
    // Takes copies: a key the save lacks reads as null instead of past the end.
    std::function<bool(Json saved, Json app)> notWrittenBack;
};

// The NAN default makes each comparison false, so a missing or non-numeric value fails a check
// such as num(x) <= 60. Checks that hunt for a bad value pass 0 instead, which lets an absent
// field through.
double num(const Json& v, double otherwise = NAN) { return v.is_number() ? v.get<double>() : otherwise; }

// contains is false for a value that is not an object, so a set saved as null or as an array also
// counts as holding none of the names.
bool noneOf(const Json& set, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (set.contains(n)) return false;
    return true;
}

// Adds n members named prefix + number to an object at once: a member added
// by name is looked for first, which for tens of thousands is a long wait.
void addMany(Json& object, const std::string& prefix, int n, const Json& value) {
    // get_ref throws when the stored type differs, so a null or missing member is made an empty
    // object first. Whatever else stood there is discarded.
    if (!object.is_object()) object = Json::object();
    // The object type of ordered_json is a vector of pairs, and emplace_back goes to its end
    // without looking for the key. The caller must therefore pick names the object does not yet
    // have, or it ends up with duplicates.
    auto& members = object.get_ref<Json::object_t&>();
    // Numbers run from 0 to n - 1 in order. The expected lines that quote the first dropped names,
    // such as "s0", "s1", "s2", depend on that order.
    for (int i = 0; i < n; ++i) members.emplace_back(prefix + std::to_string(i), value);
}

// A well-formed quick slot entry. Rows put it under a bad key, or spoil only its count, so that
// one thing alone is wrong with what they plant.
const Json kQuickRemedy = {{"name", "remedy"}, {"num", 1}, {"isSkill", false}, {"time", 0}};

// The order of the rows matters, because they plant into the same documents and some totals span
// rows. Keys "99" and "-1" and the 5,000 keys from "q0" make the 5002 of the quick slot message,
// which quotes them in planting order. The row for side-quest-99 copies side-quest-33 out of the
// available set, so it must come before the row that erases side-quest-33 there.
const std::vector<Hostile>& hostiles() {
    static const std::vector<Hostile> rows{
        {"exp far past the table", [](Json& s, Json&) { s["Player"]["exp"] = 1e300; },
         "Player record: exp is out of range", [](Json s, Json) { return num(s["Player"]["exp"]) < 1e12; }},
        {"soul far past its cap", [](Json& s, Json&) { s["Player"]["soul"] = 1e300; },
         "Player record: \"soul\" 1e+300 is above the cap",
         [](Json s, Json) { return num(s["Player"]["soul"]) <= 60; }},
        {"wanted points", [](Json& s, Json&) { s["Player"]["wantedPoint"] = 1e300; },
         "Player record: wantedPoint is out of range",
         [](Json s, Json) { return num(s["Player"]["wantedPoint"]) <= 1e6; }},
        {"a bag stack's time", [](Json& s, Json&) { s["ItemManager"]["items"][0]["time"] = 1e300; },
         "items[0]: slot entry remedy: \"time\" 1e+300 is off the play clock",
         [](Json s, Json) {
             // The whole bag is searched, not just the first stack, so a changed order in the
             // saved bag cannot hide the value. A stack without a time reads as 0 and passes.
             for (auto& i : s["ItemManager"]["items"])
                 if (num(i["time"], 0) > 1e11) return false;
             return true;
         }},
        {"a worn piece's time", [](Json& s, Json&) { s["Player"]["equipments"]["weapon"]["time"] = -1e300; },
         "Player record: equipments.weapon.time is out of range",
         [](Json s, Json) { return num(s["Player"]["equipments"]["weapon"]["time"]) >= 0; }},
        {"quick slot 99", [](Json& s, Json&) { s["Player"]["quicks"]["99"] = kQuickRemedy; },
         "Player record: quicks: 5002 keys that are no quick slot (1 to 8) dropped (\"99\"",
         [](Json s, Json) { return !s["Player"]["quicks"].contains("99"); }},
        {"quick slot -1", [](Json& s, Json&) { s["Player"]["quicks"]["-1"] = kQuickRemedy; },
         "Player record: quicks: 5002 keys that are no quick slot (1 to 8) dropped (\"99\", \"-1\", \"q0\", ...)",
         [](Json s, Json) { return !s["Player"]["quicks"].contains("-1"); }},
        {"5,000 quick slots of no number", [](Json& s, Json&) { addMany(s["Player"]["quicks"], "q", 5000, kQuickRemedy); },
         "Player record: quicks: 5002 keys", [](Json s, Json) { return s["Player"]["quicks"].size() <= 8; }},
        {"5,000 arena entries that are no text", [](Json& s, Json&) { s["Player"]["arenaState"] = Json(std::vector<int>(5000, 7)); },
         "Player record: arenaState: 5000 entries that are not text dropped (\"7\", \"7\", \"7\", ...)",
         [](Json s, Json) { return s["Player"]["arenaState"].size() < 100; }},
        {"5,000 skills of no row", [](Json& s, Json&) { addMany(s["Player"]["skills"], "s", 5000, 1); },
         "Player record: skills: 5000 skills that no row has dropped (\"s0\", \"s1\", \"s2\", ...)",
         [](Json s, Json) { return !s["Player"]["skills"].contains("s0"); }},
        {"5,000 book characters that are no records",
         [](Json& s, Json&) { addMany(s["HUD"]["unlockedChar"], "../c", 5000, true); },
         "HUD record: \"unlockedChar\": 5000 entries that are not records dropped (\"../c0\", \"../c1\", \"../c2\", ...)",
         [](Json s, Json) { return !s["HUD"]["unlockedChar"].contains("../c0"); }},
        {"5,000 book enemies that name nothing",
         [](Json& s, Json&) { addMany(s["HUD"]["unlockedEnemy"], "../e", 5000, Json::object()); },
         "HUD record: \"unlockedEnemy\": 5000 entries that name nothing the book knows dropped (\"../e0\"",
         [](Json s, Json) { return !s["HUD"]["unlockedEnemy"].contains("../e0"); }},
        {"a saved quick count past 2^63",
         [](Json& s, Json&) {
             // The slot is replaced by a valid entry first, so the count set next is the only
             // thing wrong with it and the message names quicks.2.num.
             s["Player"]["quicks"]["2"] = kQuickRemedy;
             s["Player"]["quicks"]["2"]["num"] = 1e300;
         },
         "Player record: quicks.2.num is out of range",
         [](Json s, Json) {
             // Passes whether the slot was dropped or its count was cut, as long as no quick slot
             // keeps a count above 99.
             for (auto& [k, q] : s["Player"]["quicks"].items())
                 if (num(q["num"], 0) > 99) return false;
             return true;
         }},
        {"a roulette count past 2^63",
         [](Json& s, Json&) {
             // Index 1 here is the "Quick slot 2" of the expected message, which counts from one.
             s["HUD"]["slotsItem"][1] = kQuickRemedy;
             // This is 2^63, one more than a signed 64-bit integer can hold. A double holds it
             // exactly, so it reaches the game unrounded.
             s["HUD"]["slotsItem"][1]["num"] = 9223372036854775808.0;
         },
         "Quick slot 2: remedy has the count",
         [](Json s, Json) {
             // An entry may be something other than an object, and indexing a string or a number
             // by key would throw, hence the is_object test first.
             for (auto& q : s["HUD"]["slotsItem"])
                 if (q.is_object() && num(q["num"], 0) > 99) return false;
             return true;
         }},
        {"opened places of no map", [](Json& s, Json&) { s["PlaceManager"]["openedPlaces"].update({{"../x", true}, {"Nowhere", true}}); },
         "PlaceManager.openedPlaces: 2 unknown names dropped",
         [](Json s, Json) { return noneOf(s["PlaceManager"]["openedPlaces"], {"../x", "Nowhere"}); }},
        {"the place stood at", [](Json& s, Json&) { s["PlaceManager"]["currentActive"] = "../../x"; },
         "PlaceManager.currentActive: 1 unknown name dropped",
         [](Json s, Json) { return s["PlaceManager"]["currentActive"] != "../../x"; }},
        {"used objects of no map",
         [](Json& s, Json&) { s["FieldObjectManager"]["triggeredObjects"].update({{"../x", true}, {"Nowhere-1-lever", true}}); },
         "FieldObjectManager.triggeredObjects: 2 unknown names dropped",
         [](Json s, Json) { return noneOf(s["FieldObjectManager"]["triggeredObjects"], {"../x", "Nowhere-1-lever"}); }},
        {"story events of no story",
         [](Json& s, Json&) { s["EventManager"]["startedEvent"].update({{"../x", true}, {"<b>a story</b>", true}}); },
         "EventManager.startedEvent: 2 unknown names dropped",
         [](Json s, Json) { return noneOf(s["EventManager"]["startedEvent"], {"../x", "<b>a story</b>"}); }},
        {"a camel's name of 100,000 letters", [](Json& s, Json&) { s["Player"]["camelName"] = std::string(100000, 'k'); },
         "Player record: \"camelName\" is longer than 8 characters",
         [](Json s, Json) { return s["Player"]["camelName"].get<std::string>().size() <= 128; }},
        {"a hero's name with an escape sequence and a right-to-left mark",
         [](Json& s, Json&) { s["Player"]["displayName"] = "\x1b[2J\u200FAli"; },
         "Player record: \"displayName\" holds a character that is not printable; the default name is used",
         [](Json s, Json) { return s["Player"]["displayName"] == "Zared"; }},
        {"a stack of 1e308 elixirs",
         [](Json& s, Json&) { s["ItemManager"]["items"][1]["num"] = 1e308; },
         "items[1]: elixir1 has 1e+308 in one stack; 99 are kept",
         [](Json s, Json) {
             // The sum is 1 only when there is exactly one elixir1 stack and it holds exactly 99.
             // No stack gives 0, a single stack of 5 gives 100, and a stack of 99 beside one of 3
             // gives 101.
             int stacks = 0;
             for (auto& i : s["ItemManager"]["items"])
                 if (i["name"] == "elixir1") stacks += num(i["num"], 0) == 99 ? 1 : 100;
             return stacks == 1;
         }},
        {"the dialog's speed", [](Json& s, Json&) { s["HUD"]["dialogSpeed"] = 1e300; },
         "HUD record: \"dialogSpeed\" is out of range",
         [](Json s, Json) { return num(s["HUD"]["dialogSpeed"]) >= 1 && num(s["HUD"]["dialogSpeed"]) <= 3; }},
        {"the bag's pages", [](Json& s, Json&) { s["HUD"]["unlockedTabs"] = 99; },
         "HUD record: \"unlockedTabs\" is out of range", [](Json s, Json) { return num(s["HUD"]["unlockedTabs"]) <= 4; }},
        {"the stick's opacity", [](Json& s, Json&) { s["HUD"]["joystickOpacity"] = 7; },
         "HUD record: \"joystickOpacity\" is not a number from 0 to 1",
         [](Json s, Json) { return num(s["HUD"]["joystickOpacity"]) <= 1; }},
        {"a section of 1e300", [](Json& s, Json&) { s["Player"]["lastPosition"]["section"] = 1e300; },
         "Player.lastPosition.section 1e+300 is no section name",
         [](Json s, Json) { return !s["Player"]["lastPosition"]["section"].is_number(); }},
        {"a position far off the map",
         [](Json& s, Json&) {
             // The two coordinates leave the map in opposite directions. The expected message
             // covers x, while the check on the saved slot covers both.
             s["Player"]["lastPosition"]["x"] = 1e300;
             s["Player"]["lastPosition"]["y"] = -1e300;
         },
         "Player.lastPosition.x 1e+300 is outside Tutorial",
         [](Json s, Json) {
             // Comparing absolute values covers both signs, and a coordinate that is missing gives
             // NAN and fails.
             return std::abs(num(s["Player"]["lastPosition"]["x"])) < 1e5 && std::abs(num(s["Player"]["lastPosition"]["y"])) < 1e5;
         }},
        {"djinn stats that are no record",
         [](Json& s, Json&) {
             // The hero is made to own ziv, so the stats planted next belong to an owned djinn.
             // The row below also needs ziv as the one valid name in the list.
             s["Player"]["djinns"] = Json::array({"ziv"});
             s["Player"]["djinnStats"] = {{"ziv", "strong"}};
         },
         "Player record: djinnStats.ziv is not a record",
         [](Json s, Json) { return s["Player"]["djinnStats"]["ziv"].is_object(); }},
        // After the row above, which leaves ziv the one djinn owned.
        {"5,000 djinn of no row",
         [](Json& s, Json&) {
             // The invented names go behind ziv, so the list holds 5,001 names, of which 5,000 are
             // to be dropped.
             for (int i = 0; i < 5000; ++i) s["Player"]["djinns"].push_back("../d" + std::to_string(i));
             // The first slot names a djinn that is dropped from the owned list, the second one
             // that stays. The next row plants nothing and checks the outcome of this line: the
             // message calls the slot "1", and the save must hold an empty string at index 0.
             s["Player"]["activeDjinns"] = Json::array({"../d0", "ziv", "", "", "", ""});
         },
         "Player record: djinns: 5000 djinns that have no row dropped (\"../d0\", \"../d1\", \"../d2\", ...)",
         [](Json s, Json) { return s["Player"]["djinns"].size() < 100; }},
        {"a djinn slot holding a djinn not owned", [](Json&, Json&) {},
         "Player record: activeDjinns: 1 slot that holds no owned djinn left empty (\"1: ../d0\")",
         [](Json s, Json) { return s["Player"]["activeDjinns"][0] == ""; }},
        {"a quest's tasks emptied", [](Json& s, Json&) { s["QuestManager"]["locked"]["1stTutorial"]["tasks"] = Json::array(); },
         "quest 1stTutorial: tasks has 0 entries where the quest has 2",
         [](Json s, Json) { return s["QuestManager"]["locked"]["1stTutorial"]["tasks"].size() == 2; }},
        {"a quest's tasks 10,000 long",
         [](Json& s, Json&) { s["QuestManager"]["locked"]["abnormality"]["tasks"] = Json(std::vector<Json>(10000, Json::object())); },
         "quest abnormality: tasks has 10000 entries where the quest has 2",
         [](Json s, Json) { return s["QuestManager"]["locked"]["abnormality"]["tasks"].size() == 2; }},
        {"a side quest the quest table lacks",
         [](Json& s, Json&) { s["QuestManager"]["available"]["side-quest-99"] = s["QuestManager"]["available"]["side-quest-33"]; },
         // One line for the owner: this quest and the 50,000 invented ones of the row below.
         "The save slot: QuestManager: 50001 quests that have no row dropped (\"side-quest-99\", \"invented-0\"",
         [](Json s, Json) {
             // Each set a quest can be in is searched, so moving the invented quest from one set
             // to another would not pass as dropping it.
             for (const char* set : {"locked", "available", "active", "finished", "completed"})
                 if (s["QuestManager"][set].contains("side-quest-99")) return false;
             return true;
         }},
        {"a side quest past its last task",
         [](Json& s, Json&) {
             // The quest is copied before it is erased from the available set, so it ends up in
             // the active set alone, with an otherwise genuine record.
             s["QuestManager"]["active"]["side-quest-33"] = s["QuestManager"]["available"]["side-quest-33"];
             // The message reports this as task 7 of 1: the index points far beyond the quest's
             // single task.
             s["QuestManager"]["active"]["side-quest-33"]["currentTaskIndex"] = 7;
             s["QuestManager"]["available"].erase("side-quest-33");
         },
         "The save slot: side quest \"side-quest-33\" is at task 7 of 1; dropped, it starts over",
         [](Json s, Json) {
             // Both halves are needed: the quest must leave the active set and be offered again,
             // not vanish from the save.
             return !s["QuestManager"]["active"].contains("side-quest-33") && s["QuestManager"]["available"].contains("side-quest-33");
         }},
        {"achievement counters the game never wrote",
         [](Json& s, Json&) { s["AchievementsProgress"]["data"] = {{"../x", {{"percentComplete", 1e300}}}}; },
         "The save slot: AchievementsProgress: 1 entry that is no achievement dropped (\"../x\")",
         [](Json s, Json) {
             // contains is also false for a null or an array, so without the is_object test a save
             // that lost its counters altogether would pass.
             return s["AchievementsProgress"]["data"].is_object() && !s["AchievementsProgress"]["data"].contains("../x");
         }},
        {"special-shop items the game never wrote",
         [](Json& s, Json&) { s["IAPPSpecialShopItems"]["items"] = Json::array({{{"name", std::string(1000, 'x')}}}); },
         "The save slot: IAPPSpecialShopItems: 1 row the game never wrote refused (\"items[0]\")",
         [](Json s, Json) {
             // The planted list has one row with a "name" key. After the refusal the save must
             // hold a list of 25 rows keyed by "itemName" and starting with gold1, not an empty
             // list or the planted row.
             auto& items = s["IAPPSpecialShopItems"]["items"];
             return items.size() == 25 && items[0]["itemName"] == "gold1" && !items[0].contains("name");
         }},
        {"a gold of null", [](Json& s, Json&) { s["ItemManager"]["gold"] = nullptr; },
         "The save slot 1: ItemManager.gold is null, default used",
         [](Json s, Json) { return s["ItemManager"]["gold"].is_number(); }},
        {"50,000 invented quests",
         [](Json& s, Json&) {
             // These 50,000 and the earlier side-quest-99 give the 50001 of the message. They go
             // into the active set, while side-quest-99 sits in the available one.
             addMany(s["QuestManager"]["active"], "invented-", 50000, Json::object());
         },
         "The save slot: QuestManager: 50001 quests that have no row dropped",
         [](Json s, Json) {
             // rfind with position 0 can match only at the start of the id, so this asks whether
             // the id begins with the prefix.
             for (auto& [id, q] : s["QuestManager"]["active"].items())
                 if (id.rfind("invented-", 0) == 0) return false;
             return true;
         }},
        {"task progress no task can have",
         [](Json& s, Json&) {
             // The quest is changed in whichever of these sets holds it. If none does, nothing is
             // planted and the check below ends in false, so the row cannot pass by accident.
             for (const char* set : {"locked", "available", "active"})
                 if (s["QuestManager"][set].contains("find-toad-tongue")) {
                     auto& tasks = s["QuestManager"][set]["find-toad-tongue"]["tasks"];
                     // Three bad values go into two tasks of one quest: a huge text, a text shaped
                     // like a path and a huge array. The message counts quests, so it still says
                     // 1.
                     tasks[0]["progress"] = std::string(200000, 'p');
                     tasks[0]["tempProgress"] = "../../../../tmp/x";
                     tasks[1]["progress"] = Json(std::vector<Json>(100000, 1));
                 }
         },
         "The save slot: QuestManager: 1 quest's task progress dropped (\"find-toad-tongue\")",
         [](Json s, Json) {
             // The first set that holds the quest decides the result.
             for (const char* set : {"locked", "available", "active", "finished", "completed"}) {
                 if (!s["QuestManager"][set].contains("find-toad-tongue")) continue;
                 auto& tasks = s["QuestManager"][set]["find-toad-tongue"]["tasks"];
                 // Only the planted kinds are ruled out for progress, so a default of another type
                 // passes. tempProgress must be null or absent.
                 return !tasks[0]["progress"].is_string() && tasks[0]["tempProgress"].is_null() && !tasks[1]["progress"].is_array();
             }
             // Reached when no set holds the quest. Losing the whole quest counts as a failure,
             // since only its task progress is to be dropped.
             return false;
         }},
        {"the book's log: huge, deep and invented entries",
         [](Json& s, Json&) {
             auto& log = s["HUD"]["unlockedLog"];
             // Indexing by name throws on an array or a text, so the log is made an object before
             // members are set.
             if (!log.is_object()) log = Json::object();
             // This entry, the array and the path below, and the 20,000 invented names make the
             // 20003 of the message. The first two sit under names of real quests, so a known name
             // alone does not save an entry.
             log["1stTutorial"] = std::string(200000, 'l');
             log["abnormality"] = Json(std::vector<Json>(100000, 0));
             log["../../../../tmp/x"] = Json::object();
             addMany(log, "invented-quest-", 20000, Json::object());
         },
         "HUD record: \"unlockedLog\": 20003 log entries that name no quest dropped",
         [](Json s, Json) {
             auto& log = s["HUD"]["unlockedLog"];
             // The size limit catches leftover invented names in bulk. "1stTutorial" may be absent
             // or hold something else, but not the planted text.
             return log.is_object() && log.size() < 100 && !log.contains("../../../../tmp/x") && !log["1stTutorial"].is_string();
         }},
        {"a number of 1e308 in a log entry",
         [](Json& s, Json&) {
             // Added to the same log the row above filled. Only finishedProgress is wrong here,
             // and it is reported in a message of its own, outside the 20003.
             s["HUD"]["unlockedLog"]["golem"] = {{"status", "finished"}, {"name", "golem"}, {"finishedProgress", 1e308}, {"counter", 2}};
         },
         "HUD record: \"unlockedLog\": 1 value out of range or of the wrong kind refused (\"golem.finishedProgress\")",
         [](Json s, Json) {
             auto& golem = s["HUD"]["unlockedLog"]["golem"];
             // Only the bad value is replaced, by an empty object. The counter and status beside
             // it must survive, so dropping the whole entry fails the row.
             return golem["finishedProgress"] == Json::object() && golem["counter"] == 2 && golem["status"] == "finished";
         }},
        {"the book's marks on 20,000 paths",
         [](Json& s, Json&) {
             // The keys run from "../0" to "../19999"; the check looks for the first of them and
             // limits the size for the rest.
             addMany(s["HUD"]["newIconTracker"], "../", 20000, true);
         },
         "HUD record: \"newIconTracker\": 20000 marks that name nothing of the book dropped",
         [](Json s, Json) { return s["HUD"]["newIconTracker"].size() < 1000 && !s["HUD"]["newIconTracker"].contains("../0"); }},
        {"a kill total of 1e308 beside 201 kills",
         [](Json& s, Json&) {
             // This adds to the data object that the earlier "../x" row replaced as a whole, so it
             // has to come after that row.
             s["AchievementsProgress"]["data"]["DUN_4_KILL_MONSTER"] = {
                 {"achievementName", "DUN_4_KILL_MONSTER"}, {"achievementID", ""}, {"percentComplete", 40},
                 {"progressData", {{"monsterKills", {{"toad", 150}, {"wolf", 51}}}, {"monsterKillCounter", 1e308}}}};
         },
         "\"DUN_4_KILL_MONSTER.monsterKillCounter\"",
         [](Json s, Json) {
             auto& a = s["AchievementsProgress"]["data"]["DUN_4_KILL_MONSTER"];
             // The total must be rebuilt from the kills by kind, 150 + 51 = 201, not reset to 0.
             // Objects of ordered_json compare in key order, so monsterKills must also still come
             // before monsterKillCounter.
             return a["progressData"] == Json{{"monsterKills", {{"toad", 150}, {"wolf", 51}}}, {"monsterKillCounter", 201}} &&
                    a["percentComplete"] == 40;
         }},
        {"a win counter of 2^64",
         [](Json& s, Json&) {
             // The literal is 2^64 - 1, the largest unsigned 64-bit integer. Unlike the 1e308
             // above, it is written to the file as an integer with all its digits.
             s["AchievementsProgress"]["data"]["MNG_1_MINIGAME_AUCTION"] = {
                 {"achievementName", "MNG_1_MINIGAME_AUCTION"}, {"achievementID", ""}, {"percentComplete", 60},
                 {"progressData", {{"winCounter", 18446744073709551615ull}}}};
         },
         // One line for the owner: this count and the kill total of the row above.
         "The save slot: AchievementsProgress: 2 counts out of range refused (\"DUN_4_KILL_MONSTER.monsterKillCounter\", "
         "\"MNG_1_MINIGAME_AUCTION.winCounter\")",
         [](Json s, Json) {
             auto& a = s["AchievementsProgress"]["data"]["MNG_1_MINIGAME_AUCTION"];
             // With -1 as the default, a missing counter does not pass for one reset to 0. The
             // percentage beside it must be kept.
             return num(a["progressData"]["winCounter"], -1) == 0 && a["percentComplete"] == 60;
         }},
        {"20,000 copies of an auction item beside the sold scripture",
         [](Json& s, Json&) {
             auto& items = s["HUD"]["Auction"]["item"];
             // Without a genuine row there is nothing to copy. The row then plants nothing and
             // fails on its missing log line.
             if (!items.is_array() || items.empty()) return;
             // Marks one genuine row as sold, to show later that refusing the copies does not cost
             // the player a real result.
             for (auto& r : items)
                 if (r["name"] == "scripture") r["status"] = "sold";
             // Taken after the sold mark, so the copies equal the first row as it now stands.
             Json first = items[0];
             for (int i = 0; i < 20000; ++i) items.push_back(first);
         },
         "HUD record: \"Auction\": 20000 rows refused and the others kept",
         [](Json s, Json) {
             auto& items = s["HUD"]["Auction"]["item"];
             bool sold = false;
             for (auto& r : items) sold = sold || (r["name"] == "scripture" && r["status"] == "sold");
             // Few rows may remain, and the sold scripture must be among them; falling back to a
             // fresh auction list would lose the mark.
             return items.size() < 1000 && sold;
         }},
        {"30,000 ruby drops",
         [](Json&, Json& a) {
             // Goes into the app-wide save rather than the slot, so the check reads appSave as it
             // stands after the second run.
             addMany(a["IAPPRubyDrop"]["rubyIDs"], "../ruby-", 30000, true);
         },
         "appSave: IAPPRubyDrop.rubyIDs: 30000 entries that are no ruby drops dropped",
         [](Json, Json a) { return a["IAPPRubyDrop"]["rubyIDs"].size() <= 2; }},
        {"analytics counters",
         [](Json&, Json& a) {
             // Three of the four entries are bad, each in its own way: a name like a path, a count
             // of 1e300 and a count that is text. Only ziv with 2 may remain.
             a["GoogleAnalytic"] = {{"djinnUsages", {{"ziv", 2}, {"../x", 1}, {"alev", 1e300}, {"tariq", "many"}}}};
         },
         "appSave: GoogleAnalytic djinnUsages: 3 entries that are no name with a count dropped",
         [](Json, Json a) { return a["GoogleAnalytic"]["djinnUsages"] == Json{{"ziv", 2}}; }},
        {"an app-wide save without the wallet", [](Json&, Json& a) { a.erase("IAPPManager"); },
         "appSave: IAPPManager is missing; the wallet starts at 0",
         [](Json, Json a) { return a["IAPPManager"]["ruby"] == 0; }},
    };
    // The table is a function-local static, built on the first call, so the reference stays valid
    // and the planting and checking loops walk the same rows.
    return rows;
}

// Holds what both runs of the test share: the start arguments with the input script, reading a
// save back, and counting log messages.
class HostileSlotScenario : public e2e::Scenario {
protected:
    // Also writes the script to input.txt, over the one from an earlier call, so each run has to
    // finish before the arguments for the next are made.
    std::vector<std::string> game(const std::string& input, long frames, std::vector<std::string> more = {}) {
        writeFile(file("input.txt"), input);
        // Both runs start the same new game with the same seed. They differ only in script, frame
        // count and the extra arguments.
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--seed", "7",
                                      "--set", "isSplashScreen=false", "--set", "gameMode=default",
                                      "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--input", file("input.txt").string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Parsing without exceptions turns broken text into a discarded value, which is not an object,
    // so the is_object assertions in the test catch it.
    Json read(const std::string& name) const { return Json::parse(e2e::slurp(docs() / name), nullptr, false); }
    // Counts messages, not occurrences: a message that holds the text twice still adds 1.
    static int count(const nlohmann::json& dump, const std::string& text) {
        int n = 0;
        for (auto& l : dump["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
};

// The first run makes a genuine save, the rows are planted into it, and the second run loads it
// and saves again. The log of the second run and the files it leaves are then checked row by row.
TEST_F(HostileSlotScenario, EachHostileValueIsToldOnceAndNotWrittenBack) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // The save is asked for at frame 100 and the run goes on to 110, which leaves the game ten
    // frames to carry it out.
    auto r = run(game("100 event saveAll {\"slot\": 1}\n", 110));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json slot = read("saveSlot1"), app = read("appSave");
    ASSERT_TRUE(slot.is_object() && app.is_object()) << "the game saved nothing to plant into";
    // Checked before planting because indexing a missing key would quietly create it, and rows
    // would then change data that no real save has.
    ASSERT_TRUE(slot["ItemManager"]["items"][0]["name"] == "remedy" && slot["Player"]["equipments"].contains("weapon") &&
                slot["QuestManager"]["locked"].contains("1stTutorial") && slot["QuestManager"]["locked"].contains("abnormality") &&
                slot["QuestManager"]["available"].contains("side-quest-33"))
        << "the new game's bag, weapon and quests are what the rows change";
    // The rows are applied together in table order, so one loading run serves the whole table.
    for (auto& h : hostiles()) h.plant(slot, app);
    writeFile(docs() / "saveSlot1", slot.dump());
    writeFile(docs() / "appSave", app.dump());

    // The result goes to slot 2, so it is not mixed up with the planted slot 1. The load comes at
    // frame 30, the save at 200 and the dump at 210, late enough to hold the log of both.
    r = run(game("30 event debugLoadSlot {\"slot\": 1}\n200 event saveAll {\"slot\": 2}\n", 211,
                 {"--dump", dumpArg(210, "d.json")}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    ASSERT_EQ(d["scene"]["isGameLoaded"], true);
    // A second load would repeat the messages, and a missing one would leave none, so the counts
    // of 1 asked for below only mean something after exactly one load.
    ASSERT_EQ(count(d, "data is loaded"), 1) << d["log"].dump(1);
    ASSERT_EQ(count(d, "data is saved"), 1);
    // Bad values are to be refused without raising an error line.
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    const Json saved = read("saveSlot2"), appAfter = read("appSave");
    ASSERT_TRUE(saved.is_object() && appAfter.is_object());
    for (auto& h : hostiles()) {
        SCOPED_TRACE(h.what);
        // Zero would mean the value was dealt with silently, two that it was told twice. Rows that
        // share an owner's message each find that same one.
        EXPECT_EQ(count(d, h.line), 1) << h.line;
        EXPECT_TRUE(h.notWrittenBack(saved, appAfter));
    }
    // Tens of thousands of refused entries, and the warnings stay about one a row: no flood.
    size_t warnings = 0;
    for (auto& l : d["log"]) warnings += l["level"] == "WARNING";
    // The limit grows with the table and leaves ten warnings to spare. A warning for each refused
    // entry would exceed it by thousands.
    EXPECT_LE(warnings, hostiles().size() + 10) << d["log"].dump(1);
}

} // namespace
