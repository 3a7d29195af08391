// The story's data: the quest table builds every task it names and links
// only quests and places that exist, every quest has its texts in the three
// languages, and the chapter dialog sections hold the same keys in each.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/QuestSystem/Task.h"
#include "platform/DataModules.h"

namespace {

using Json = nlohmann::ordered_json;


// Builds the dotted module name from a language number: 0 is Indonesian, 1 English, 2 Japanese.
// For example module("Chapter1", 1) asks for "Text.EN.Chapter1-en". Both arrays have three
// elements, so lang must stay between 0 and 2. The result is a shared pointer that the tests
// assert on before they read through it.
std::shared_ptr<const Json> module(const std::string& table, int lang) {
    // The folder code and the file suffix are two arrays indexed by the same number, so a language
    // added to one needs its partner at the same position in the other.
    const std::string codes[3] = {"ID", "EN", "JP"}, suffix[3] = {"id", "en", "jp"};
    return platform::data().get("Text." + codes[lang] + "." + table + "-" + suffix[lang]);
}

// Goes through the quest table row by row. The shape of a row is asserted, because the reads that
// follow depend on it, while the contents are only expected, so one run can report several bad
// tasks or links. The quest id goes into the messages to say which row is meant.
TEST(StoryData, EveryQuestRowBuildsItsTasksAndLinksWhatExists) {
    auto rows = platform::data().get("Text.Quests");
    ASSERT_TRUE(rows && rows->is_object());
    for (auto& [id, row] : rows->items()) {
        ASSERT_TRUE(row.is_object()) << id;
        // A quest without a single task fails here, so the tests that read the first task of a
        // quest can count on there being one.
        ASSERT_TRUE(row["tasks"].is_array() && !row["tasks"].empty()) << id;
        for (auto& t : row["tasks"]) {
            // A task without a category is read as the empty string, so it is put to knownCategory
            // like any misspelt one, not skipped.
            EXPECT_TRUE(Script::Game::QuestSystem::Task::knownCategory(t.value("category", ""))) << id;
            EXPECT_FALSE(t.value("name", "").empty()) << id;
        }
        // The trigger's links are optional. contains answers false for a missing key and also for
        // a value that is not an object, and the is_string test passes over a link written as
        // null, so only links that name a quest are followed.
        const auto& at = row["availableTrigger"];
        for (const char* k : {"questStarted", "questFinished"})
            if (at.contains(k) && at[k].is_string()) {
                const std::string q = at[k].get<std::string>();
                // The link is looked up among the keys of the same table, so renaming a quest id
                // means changing each trigger that names it too.
                EXPECT_TRUE(rows->contains(q)) << id << " " << k;
            }
        // Dialog entries may be fewer than the tasks, but not more: a quest of three tasks may
        // have none to three of them and fails with four. A quest whose dialogs value is not an
        // array has nothing to compare.
        if (row["dialogs"].is_array()) {
            EXPECT_LE(row["dialogs"].size(), row["tasks"].size()) << id;
        }
    }
}

// The quest table leads and the localized tables are held against it, so a quest added to the
// table needs its texts in the three languages before this passes.
TEST(StoryData, EveryQuestHasItsTitleStoryAndTaskLinesInEachLanguage) {
    auto rows = platform::data().get("Text.Quests");
    ASSERT_TRUE(rows);
    for (int lang = 0; lang < 3; ++lang) {
        // Loaded once for each language and kept in loc, which owns the module while the inner
        // loop holds references into it.
        auto loc = module("Quests-Localized", lang);
        ASSERT_TRUE(loc && loc->is_object()) << lang;
        for (auto& [id, row] : rows->items()) {
            // Asserted before the lookup below: the module is const, so its operator[] cannot add
            // a missing quest and needs the key to be there.
            ASSERT_TRUE(loc->contains(id)) << id << " in language " << lang;
            const auto& q = (*loc)[id];
            // is_string comes first because get<std::string> throws on any other type. With && a
            // title of the wrong type is a plain failed expectation, and the loop goes on to the
            // next check.
            EXPECT_TRUE(q["displayName"].is_string() && !q["displayName"].get<std::string>().empty()) << id;
            EXPECT_TRUE(q["description"].is_string() && !q["description"].get<std::string>().empty()) << id;
            // The texts carry no task name here and belong to their tasks by position, so the
            // counts must match. A quest with three tasks and two text entries fails, even when
            // both entries are filled in.
            ASSERT_EQ(q["tasks"].size(), row["tasks"].size()) << id;
            // Each task's line on the quest page and the current-task panel.
            for (const auto& task : q["tasks"]) {
                // A task entry may leave out its description and is then passed over. One that is
                // written has to be a string with something in it, so an empty placeholder fails
                // where an absent key does not.
                if (!task.contains("description")) continue;
                EXPECT_TRUE(task["description"].is_string() && !task["description"].get<std::string>().empty())
                    << id << " in language " << lang << ": " << task.dump();
            }
        }
    }
}

// Has two parts that share the loaded Chapter1 modules: first the languages are compared with each
// other, then each event module is matched to a section that holds its lines. The second part
// reads English alone, since the comparison of the languages is done by the first part and by the
// test for the later chapters.
TEST(StoryData, ChapterSectionsHoldTheSameKeysInEachLanguage) {
    std::shared_ptr<const Json> langs[3];
    for (int lang = 0; lang < 3; ++lang) {
        // The three modules are loaded and asserted before any comparison, because the loops below
        // read from more than one of them at a time.
        langs[lang] = module("Chapter1", lang);
        ASSERT_TRUE(langs[lang] && langs[lang]->is_object()) << lang;
    }
    // English, number 1, is the reference. Its sections and keys are looked up in Indonesian (0)
    // and Japanese (2), and a missing section stops the test before its keys are read.
    for (auto& [section, keys] : langs[1]->items())
        for (int lang : {0, 2}) {
            ASSERT_TRUE(langs[lang]->contains(section)) << section << " " << lang;
            for (auto& [key, text] : keys.items()) {
                // The key has to exist before operator[] reads it from the const module, hence an
                // assertion here and only an expectation for the empty text after it.
                ASSERT_TRUE((*langs[lang])[section].contains(key)) << section << "/" << key << " " << lang;
                // Only the presence of words is checked, not what they say. get<std::string>
                // throws on a value that is not a string, which fails the test as well.
                EXPECT_FALSE((*langs[lang])[section][key].get<std::string>().empty()) << section << "/" << key;
            }
        }
    // Every event the game knows has its own section; these speak from another's.
    const std::map<std::string, std::string> sharedSection{{"Tutorial-Fight-End", "Tutorial-Fight"},
                                                           {"Tutorial-Potion-End", "Tutorial-Potion"},
                                                           {"Tutorial-Split-Tutorial-Dagger", "Tutorial-Split"},
                                                           {"Get-Dagger", "Tutorial-Dagger"},
                                                           {"Armadillo-Meeting-End", "Armadilo-Meeting-End"},
                                                           {"Armadillo-Finish", "Armadillo-Quest-End"},
                                                           {"Ghost-Start-2", "Ghost-Start"},
                                                           {"Scarf-Back", "Brother-Scarf"},
                                                           {"Coop-End", "Coop-Quest"},
                                                           {"Quake-Meet-End", "Quake-Meet"},
                                                           {"BM-Found", "BM-Fight"},
                                                           {"Eggs-End", "Eggs-Check"},
                                                           {"NightScorpion-Start", "Night-Scorpion"},
                                                           {"NightScorpion-Mid", "Night-Scorpion"},
                                                           {"NightScorpion-Shaman", "Night-Scorpion"},
                                                           {"NightScorpion-End", "Night-Scorpion"},
                                                           {"Azalea-Invite", "EvilShaman-End"},
                                                           {"Inn-Found", "Inn-Fight"},
                                                           {"Ziv-Infiltrate", "Ziv-Found"},
                                                           {"Open-Sesame", "Ziv-Found"},
                                                           {"Golem-Djinn-2", "Golem-Djinn"},
                                                           {"Expert-First-Meet", "Expert-Meet"},
                                                           {"Expert-First-Meet-End", "Expert-Meet"},
                                                           {"Expert-Second-Meet", "Expert-Meet"},
                                                           {"Expert-Second-Meet-End", "Expert-Meet"},
                                                           {"Expert-Third-Meet", "Expert-Meet"},
                                                           {"Expert-Third-Meet-End", "Expert-Meet"},
                                                           {"Hadjara-Start-2", "Hadjara-Start"},
                                                           {"Hadjara-First-Sleep", "Hadjara-Teacher"},
                                                           {"Hadjara-Temple-Clue-2", "Hadjara-Temple-Clue"},
                                                           {"Temple-Closeup", "Hadjara-Temple-Clue"},
                                                           {"Hadjara-Swim-Recurrent", "Hadjara-Swim"},
                                                           {"Hadjara-Enlightment", "Hadjara-Temple-Enlightenment"},
                                                           {"DungeonDeath1-Pick", "Hadjara-Gas"},
                                                           {"DungeonDeath2-Pick", "Hadjara-Gas"},
                                                           {"DungeonDeath3-Pick", "Hadjara-Gas"},
                                                           {"DungeonDeath1-Recurrent", "Hadjara-Gas"},
                                                           {"DungeonDeath2-Recurrent", "Hadjara-Gas"},
                                                           {"DungeonDeath3-Recurrent", "Hadjara-Gas"},
                                                           {"Hadjara-Into-Capture", "Hadjara-Capture"},
                                                           {"Meeting-In-Hadjara", "Meeting-in-Hadjara"},
                                                           {"Chapter2-Start", "Rebel-Join"},
                                                           {"Letter-Quest-Start", "Letter-Quest"},
                                                           {"Letter-Quest-Wife", "Letter-Quest"},
                                                           {"Letter-Quest-Husband", "Letter-Quest"},
                                                           {"Letter-Quest-End", "Letter-Quest"},
                                                           {"Tutorial-Sleep-NR", "Sleep-Tutorial"},
                                                           {"Shammas-Invasion-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-1-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-2-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-3-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-4-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-5-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-6-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-7-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-Zima-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-8-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-9-Recurrent", "Shammas-Invasion"},
                                                           {"Shammas-Invasion-10-Recurrent", "The-Throne"},
                                                           {"Meet-Jafar-At-The-Palace-Recurrent", "In-Front-of-The-Throne"},
                                                           {"After-Battle-Recurrent", "after-battle"},
                                                           {"Ending-Credit-Recurrent", "outside-the-palace"},
                                                           {"After-Credits", "after-credits"},
                                                           {"Outside-the-Palace", "outside-the-palace"},
                                                           {"The-Throne", "The-Throne"},
                                                           // a teleport speaks no line
                                                           {"Split-Recurrent", "Tutorial-Walk"},
                                                           {"BossSwarm-Start", "Mini-Boss"},
                                                           {"BossSwarm-End", "Mini-Boss"},
                                                           {"Annoying-Boy-Start", "Annoying-Boy"},
                                                           {"Annoying-Boy-End", "Annoying-Boy"},
                                                           {"Living-Desert-Start", "Living-Desert"},
                                                           {"Living-Desert-Mid", "Living-Desert"},
                                                           {"GreatSandman-Meeting", "GreatSandman-Meeting"},
                                                           {"GreatSandman-End", "GreatSandman-End"},
                                                           {"GreatSandman-End-2", "GreatSandman-End"},
                                                           {"Circus-Lady-First", "Circus-Lady-Start"},
                                                           {"Circus-Siraj", "Circus-End"},
                                                           // the text check reads every section
                                                           {"Event-Loop", "Tutorial-Walk"}};
    // The side quests' events speak from the side quests' texts.
    const std::map<std::string, std::string> sideQuestSection{{"Djinn-Cheat", "side-quest-guide"},
                                                              {"Finish-All-SideQuest", "side-quest-guide-end"},
                                                              {"Side-Quest-5", "side-quest-5"},
                                                              {"Side-Quest-5-2", "side-quest-5"},
                                                              {"Side-Quest-13", "side-quest-13"},
                                                              {"Side-Quest-17", "side-quest-17"},
                                                              {"Side-Quest-17-2", "side-quest-17"},
                                                              {"Vashti-Usta", "side-quest-15"},
                                                              {"Dungeon-Usta", "side-quest-15"},
                                                              {"Get-Usta", "side-quest-15"},
                                                              {"Side-Quest-21", "side-quest-21"},
                                                              {"Side-Quest-21-2", "side-quest-21"},
                                                              {"Side-Quest-20-1", "side-quest-20"},
                                                              {"Side-Quest-20-2", "side-quest-20"},
                                                              {"Side-Quest-20-3", "side-quest-20"},
                                                              {"Side-Quest-18", "side-quest-18"},
                                                              {"Side-Quest-18-2", "side-quest-18"},
                                                              {"Side-Quest-22", "side-quest-22"},
                                                              {"Side-Quest-22-2", "side-quest-22"},
                                                              {"Side-Quest-38", "side-quest-38"},
                                                              {"Side-Quest-38-2", "side-quest-38"},
                                                              {"Side-Quest-37-0", "side-quest-37"},
                                                              {"Side-Quest-37", "side-quest-37"},
                                                              {"Side-Quest-37-2", "side-quest-37"},
                                                              {"Side-Quest-23", "side-quest-23"},
                                                              {"Side-Quest-23-2", "side-quest-23"},
                                                              {"Side-Quest-23-3", "side-quest-23"},
                                                              {"Side-Quest-26", "side-quest-26"},
                                                              {"Side-Quest-26-2", "side-quest-26"},
                                                              {"Side-Quest-25", "side-quest-25"},
                                                              {"Side-Quest-25-2", "side-quest-25"},
                                                              {"Side-Quest-24-Silence", "side-quest-24"},
                                                              {"Side-Quest-24-Darkness", "side-quest-24"},
                                                              {"Side-Quest-24-Fixing", "side-quest-24"},
                                                              {"Side-Quest-24-Estel", "side-quest-24"}};
    // The later chapters and the side quests are needed in English only, as places where an
    // event's section may be found.
    const auto chapter2 = module("Chapter2", 1), chapter3 = module("Chapter3", 1), sideQuests = module("SideQuest", 1);
    ASSERT_TRUE(chapter2 && chapter2->is_object());
    ASSERT_TRUE(chapter3 && chapter3->is_object());
    ASSERT_TRUE(sideQuests && sideQuests->is_object());
    // Scenes of fades only, with no line to speak.
    const std::set<std::string> silent{"With-Jameel"};
    // Each event takes the first rule that fits: silent, then side quest, then a shared section,
    // then a section under its own name. A new event that has no section of its own therefore
    // needs an entry in one of the tables above, or this loop fails and prints its name.
    for (const auto* m : Script::Game::Events::eventModules()) {
        const std::string n = m->name;
        if (silent.count(n)) continue;
        // A side quest event is looked for in the SideQuest module alone and then leaves the loop,
        // so a section of the same name in a chapter would not satisfy it. "Get-Usta", for
        // example, needs "side-quest-15" there.
        if (const auto side = sideQuestSection.find(n); side != sideQuestSection.end()) {
            EXPECT_TRUE(sideQuests->contains(side->second)) << n;
            continue;
        }
        // An event that is not in the table stands for its own section: "Get-Dagger" is looked up
        // as "Tutorial-Dagger", while "Ghost-Start" is looked up as itself. The match is exact in
        // case and spelling, which is why "Meeting-In-Hadjara" has an entry that leads to
        // "Meeting-in-Hadjara".
        const auto shared = sharedSection.find(n);
        const std::string section = shared == sharedSection.end() ? n : shared->second;
        // One chapter that has the section is enough. The chapter is not fixed by the event's
        // name, so a section can move from one chapter to another without a change here.
        EXPECT_TRUE(langs[1]->contains(section) || chapter2->contains(section) || chapter3->contains(section)) << n;
    }
}

// Chapters 2 and 3 and the side quests' scenes hold every English line in
// Indonesian and in Japanese: no scene falls back to another language.
TEST(StoryData, LaterChapterSectionsHoldTheSameKeysInEachLanguage) {
    // The same comparison as for Chapter1, run over three more tables. SCOPED_TRACE adds the
    // table's name to each failure, because the messages below give only section and key.
    for (const char* chapter : {"Chapter2", "Chapter3", "SideQuest"}) {
        SCOPED_TRACE(chapter);
        // The numbers follow module: 1 is English, which leads the comparison, 0 Indonesian and 2
        // Japanese.
        const auto en = module(chapter, 1), id = module(chapter, 0), jp = module(chapter, 2);
        ASSERT_TRUE(en && id && jp);
        for (auto& [section, keys] : en->items())
            for (const auto& other : {id, jp}) {
                // other is a copy of one of the two shared pointers, so comparing it with id
                // compares addresses and tells which language to name in the message.
                ASSERT_TRUE(other->contains(section)) << section << (other == id ? " in Indonesian" : " in Japanese");
                for (auto& [key, text] : keys.items()) {
                    // Asserted so that the read after it has a key to find. The first missing key
                    // ends the whole test, while empty texts are gathered and reported together.
                    ASSERT_TRUE((*other)[section].contains(key)) << section << "/" << key;
                    EXPECT_FALSE((*other)[section][key].get<std::string>().empty()) << section << "/" << key;
                }
            }
    }
}

// The hero goes by the name the player chose: a scene's line or a quest's text
// names him by "/p", never by his default name, in any language.
TEST(StoryData, NoSceneOrQuestTextNamesTheHeroOutright) {
    // Walks a table of any depth and builds the path of each value on the way, such as "Chapter1
    // 1/Ghost-Start/" and then the key. It is a std::function because the lambda calls itself and
    // needs a named type to capture by reference.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& v, const std::string& at) {
        if (v.is_object()) {
            // Only the values are walked into. A key goes into the path but is not searched, so a
            // section may carry the hero's name in its own name.
            for (auto& [k, x] : v.items()) walk(x, at + "/" + k);
        } else if (v.is_array()) {
            // Array elements appear in the path by their position, counted from 0. Numbers,
            // booleans and nulls match none of the branches and are passed over.
            for (size_t i = 0; i < v.size(); ++i) walk(v[i], at + "/" + std::to_string(i));
        } else if (v.is_string()) {
            // The default name is searched in both spellings, Latin letters and katakana, in each
            // of the languages. find matches inside longer words and minds the case, so the name
            // with a suffix attached still fails.
            for (const char* hero : {"Zared", "\u30b6\u30ec\u30c9"})
                EXPECT_EQ(v.get<std::string>().find(hero), std::string::npos) << at << ": " << v.get<std::string>();
        }
    };
    // The quest texts go through the same walk as the scenes, since it makes no assumption about
    // how a table is nested. A new table of spoken text is covered by adding its name to this
    // list.
    for (const char* table : {"Chapter1", "Chapter2", "Chapter3", "SideQuest", "Quests-Localized"})
        for (int lang = 0; lang < 3; ++lang) {
            // m keeps the module alive while walk passes references into it.
            const auto m = module(table, lang);
            ASSERT_TRUE(m) << table << " " << lang;
            walk(*m, std::string(table) + " " + std::to_string(lang));
        }
}

} // namespace

// Hadjara's main quests hand on one to the next in the story's own order: the
// trials of silence and darkness, the inventor, who sends the hero down to the
// valley's tank (his guards stand at his door until it breaks), then the blizzard.
TEST(StoryData, HadjarasQuestsFollowTheStoryFromTheTrialsThroughTheInventorToTheValley) {
    auto rows = platform::data().get("Text.Quests");
    ASSERT_TRUE(rows);
    // The two arrays run in parallel: the quest at position i has to begin with the event at
    // position i. The loop takes its length from the first one, so a quest added here needs its
    // first event added below.
    const char* quests[] = {"dungeon-temple", "inventor-start", "inventor-gas", "stop-blizzard"};
    const char* firstEvents[] = {"Hadjara-Temple-Silence", "Button-Inventor", "Hadjara-Gas", "Hadjara-Temple-Payment"};
    // Carries the event of the latest task, across the end of one quest into the next. It is empty
    // only before the very first task, which has nothing to follow.
    std::string lastEvent;
    for (size_t i = 0; i < std::size(quests); ++i) {
        SCOPED_TRACE(quests[i]);
        ASSERT_TRUE(rows->contains(quests[i]));
        const auto& row = (*rows)[quests[i]];
        EXPECT_TRUE(row.value("isMainQuest", false));
        if (i > 0) {
            // The chain between quests: "inventor-start" must open on whatever event closes
            // "dungeon-temple", and so on down the list. Adding a task to the end of one quest
            // therefore means changing the trigger of the next. The first quest is left out, since
            // its opener lies outside this list.
            EXPECT_EQ(row["availableTrigger"]["event"], lastEvent) << "opened by the last step of the quest before";
        }
        const auto& tasks = row["tasks"];
        ASSERT_FALSE(tasks.empty());
        EXPECT_EQ(tasks[0]["eventName"], firstEvents[i]);
        for (const auto& t : tasks) {
            // Asserted before eventName is read below, since the order of the story is checked
            // through events and a task of another category would have no place in it.
            ASSERT_EQ(t["category"], "event");
            const std::string e = t["eventName"].get<std::string>();
            // Each step's story comes after the step before it.
            if (!lastEvent.empty() && Script::Game::Events::storyPredecessor(e)) {
                std::string back = e;
                // Steps back one predecessor at a time until it meets the previous task's event or
                // runs out. If the story goes A, B, C and the tasks are A then C, back goes from C
                // to B to A and stops there. Steps in between may be skipped, so tasks need not be
                // neighbours in the story.
                for (auto p = Script::Game::Events::storyPredecessor(back); back != lastEvent && p;
                     p = Script::Game::Events::storyPredecessor(back))
                    back = *p;
                // If e came earlier in the story than lastEvent, the walk reaches the start
                // without meeting it, back is left on the first event, and the two differ.
                EXPECT_EQ(back, lastEvent) << e << " comes after " << lastEvent;
            }
            // Set after the check, so that the next task, or the trigger of the next quest, is
            // measured against this one.
            lastEvent = e;
        }
    }
    // The valley opens on the world map with the inventor's errand, not with the trials.
    EXPECT_EQ((*rows)["inventor-gas"]["tasks"][0]["dungeon"], "DungeonDeath");
    // A task without a dungeon reads as the empty string and passes; only naming the valley in one
    // of the temple's tasks fails.
    for (const auto& t : (*rows)["dungeon-temple"]["tasks"]) EXPECT_NE(t.value("dungeon", ""), "DungeonDeath");
}
