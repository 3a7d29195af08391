// The dialog table's Hadjara groups: each holds its ids, read in its own
// namespace, every line with words of its own in each language.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DialogsInLanguage.h"

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"

namespace {

struct Group {
    std::string ns;
    std::vector<std::string> ids;
    bool whole = true; // false: the namespace also holds rows of others (the side quests' givers)
};

std::vector<Group> hadjaraGroups() {
    Group start{"Hadjara-Start", {"hidden-lila-wait", "hidden-hadjara-task-map"}};
    for (int n = 1; n <= 3; ++n) start.ids.push_back("NPC-Hadjara" + std::to_string(n));
    for (int n = 1; n <= 27; ++n) start.ids.push_back("NPC-HdjStart" + std::to_string(n));
    Group trials{"Hadjara-Temple-Enlightment",
                 {"hidden-button1-inventor", "hidden-button2-inventor", "hidden-hadjara1-top", "hidden-hadjara2-top",
                  "hidden-block-portal-darkness", "hidden-riddle-darkness"}};
    for (const char* kind : {"hidden-Death%-valve", "hidden-valve%-laying", "hidden-Death%-slot"})
        for (char n : {'1', '2', '3'}) {
            std::string id = kind;
            id[id.find('%')] = n;
            trials.ids.push_back(id);
        }
    for (const char* id : {"side-quest-22-1", "side-quest-23-1", "side-quest-23-2", "side-quest-25-1", "side-quest-26-1",
                           "side-quest-28-1", "side-quest-30", "side-quest-33-2", "side-quest-38-1"})
        trials.ids.push_back(id);
    for (int n = 1; n <= 27; ++n) trials.ids.push_back("NPC-HE" + std::to_string(n));
    Group gas{"Hadjara-Gas", {}};
    for (int n = 1; n <= 27; ++n) gas.ids.push_back("NPC-HG" + std::to_string(n));
    Group end{"Hadjara-End",
              {"Hethie-3", "Hethie-4", "NPC-HE", "Jameel-HE", "Dunia-HE", "downleft-HE", "downleft-HE2", "Manasseh-HE2",
               "Balir-HE2", "Dunia-HE2", "NPC-HE-Torbar", "side-quest-24-1", "side-quest-36-1"},
              false};
    for (int n = 1; n <= 27; ++n) end.ids.push_back("NPC-HEnd" + std::to_string(n));
    return {start, {"Hadjara-Teacher", {"Guru1", "Guru2", "lila-uplefthoody-1"}}, trials, {"Hadjara-Inventor", {"Guard-Inventor"}}, gas, end};
}

class HadjaraDialogs : public DialogsInLanguage {};

TEST_P(HadjaraDialogs, EachGroupHoldsItsIdsInItsNamespaceWithWordsForEveryLine) {
    std::map<std::string, std::set<std::string>> written;
    std::set<std::string> keys; // a text equal to one of these is a key shown bare
    std::string current;
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"]) {
        if (e.contains("namespace")) current = e["namespace"].get<std::string>();
        else written[current].insert(e["id"].get<std::string>());
        if (e.contains("script"))
            for (const auto& l : e["script"]) keys.insert(l.value("text", ""));
    }
    const auto& table = Text::Dialogs::instance();
    for (const auto& g : hadjaraGroups()) {
        SCOPED_TRACE(g.ns);
        if (g.whole) {
            EXPECT_EQ(written[g.ns], std::set<std::string>(g.ids.begin(), g.ids.end()));
        }
        for (const auto& id : g.ids) EXPECT_EQ(written[g.ns].count(id), 1u) << id;
        for (const auto& id : g.ids) {
            const auto* script = table.script(id);
            ASSERT_NE(script, nullptr) << id;
            EXPECT_EQ(table.namespaces().at(id), g.ns) << id;
            for (const auto& line : *script) {
                const std::string text = line.value("text", "");
                EXPECT_FALSE(text.empty()) << id;
                EXPECT_EQ(keys.count(text), 0u) << id << " shows its key";
                EXPECT_EQ(text.find("$DIALOGS"), std::string::npos) << id;
            }
        }
    }
}

// The teacher's first talk asks for the first night's scene; his later one is the temple's plain sleep.
TEST_P(HadjaraDialogs, TheTeachersTalksLeadToTheFirstNightAndThenToTheTemplesBed) {
    const auto& table = Text::Dialogs::instance();
    const auto* first = table.script("Guru1");
    const auto* later = table.script("Guru2");
    ASSERT_TRUE(first && later);
    const auto& ask = (*first)[0]["answers"];
    ASSERT_EQ(ask.size(), 2u);
    EXPECT_TRUE(ask[0].is_array()) << "the first option only answers";
    EXPECT_EQ(ask[1]["functionCall"]["name"], "sleepTutorial");
    EXPECT_EQ(ask[1]["functionCall"]["eventTrigger"], "Hadjara-First-Sleep");
    const auto& bed = (*later)[0]["answers"][1]["functionCall"];
    EXPECT_EQ(bed["name"], "sleep");
    EXPECT_EQ(bed["target"], "hadjara-temple");
    EXPECT_EQ(bed["section"], "3");
    EXPECT_EQ(bed["x"], 5514);
    EXPECT_EQ(bed["y"], 504);
}

// The inventor's first button and the death dungeon's valves and handles ask before
// they start their scene: the first answer only replies, the second asks for the
// scene; the second button asks the same and starts nothing.
TEST_P(HadjaraDialogs, TheButtonsValvesAndHandlesStartTheirScenesOnlyOnTheSecondAnswer) {
    const struct {
        const char *id, *event;
    } asks[] = {{"hidden-button1-inventor", "Button-Inventor"},  {"hidden-button2-inventor", ""},
                {"hidden-Death1-valve", "DungeonDeath1-Recurrent"}, {"hidden-Death2-valve", "DungeonDeath2-Recurrent"},
                {"hidden-Death3-valve", "DungeonDeath3-Recurrent"}, {"hidden-valve1-laying", "DungeonDeath1-Pick"},
                {"hidden-valve2-laying", "DungeonDeath2-Pick"},     {"hidden-valve3-laying", "DungeonDeath3-Pick"}};
    const auto& table = Text::Dialogs::instance();
    for (const auto& a : asks) {
        SCOPED_TRACE(a.id);
        const auto* script = table.script(a.id);
        ASSERT_TRUE(script && script->size() == 1);
        const auto& answers = (*script)[0]["answers"];
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_TRUE(answers[0].is_string() || answers[0].is_array()) << "the first answer only replies";
        if (*a.event) {
            EXPECT_EQ(answers[1]["functionCall"]["name"], "sleepTutorial");
            EXPECT_EQ(answers[1]["functionCall"]["eventTrigger"], a.event);
        } else {
            EXPECT_FALSE(answers[1].is_object() && answers[1].contains("functionCall"));
        }
    }
}

// The town after the valley's quiet and after the cardinal's fall speaks through
// its rebels and its young folk, each as the one he or she is; the guards at the
// inventor's door speak as guards.
TEST(HadjaraDialogRows, TheValleysQuietTownsfolkAndTheInventorsGuardsSpeakAsWhoTheyAre) {
    std::map<std::string, std::pair<std::string, bool>> speaker;
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"])
        if (e.contains("script") && e["script"].size() == 1)
            speaker[e["id"].get<std::string>()] = {e["script"][0].value("name", ""), e["script"][0].value("isFemale", false)};
    const struct {
        const char* name;
        bool female;
        std::vector<int> slots;
    } kinds[] = {{"rebel", true, {1, 2, 4, 17, 23, 24, 26}},
                 {"rebel", false, {3, 5, 10, 11, 13, 14, 15}},
                 {"young-man", false, {6, 8, 12, 18, 19, 21, 22, 25}},
                 {"young-woman", true, {7, 9, 16, 20, 27}}};
    size_t slots = 0;
    for (const auto& k : kinds)
        for (int n : k.slots) {
            ++slots;
            EXPECT_EQ(speaker["NPC-HG" + std::to_string(n)], std::pair(std::string(k.name), k.female)) << n;
        }
    EXPECT_EQ(slots, 27u);
    EXPECT_EQ(speaker["Guard-Inventor"], std::pair(std::string("guard"), false));
    const struct {
        const char* name;
        bool female;
        std::vector<int> slots;
    } after[] = {{"rebel", true, {1, 4, 8, 11, 17, 18, 19}},
                 {"rebel", false, {3, 7, 13, 15, 22, 25, 27}},
                 {"young-woman", true, {2, 5, 14, 16, 20, 21}},
                 {"young-man", false, {6, 9, 10, 12, 23, 24, 26}}};
    slots = 0;
    for (const auto& k : after)
        for (int n : k.slots) {
            ++slots;
            EXPECT_EQ(speaker["NPC-HEnd" + std::to_string(n)], std::pair(std::string(k.name), k.female)) << n;
        }
    EXPECT_EQ(slots, 27u);
}

// The rebel of the town after the cardinal's fall reads the same key as the one of the
// enlightenment's days, each in its own namespace: two different lines.
TEST_P(HadjaraDialogs, TheRebelsOfTheTwoStagesShareAKeyButNotTheirWords) {
    const auto& table = Text::Dialogs::instance();
    const auto *after = table.script("NPC-HE"), *before = table.script("NPC-HE1");
    ASSERT_TRUE(after && before);
    ASSERT_FALSE((*after)[0].value("text", "").empty());
    EXPECT_NE((*after)[0].value("text", ""), (*before)[0].value("text", ""));
}

INSTANTIATE_TEST_SUITE_P(Languages, HadjaraDialogs, ::testing::Values("0", "1", "2"));

} // namespace
