// The townsfolk of the circus chapter in the dialog table: the groups
// "Circus-Clue", "Hadjara-Clue" and "Circus-End" hold their ids in order, each
// one line spoken by the speaker its number gives (a woman's voice where it
// should be), and every line is written, and written once, in each language.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"

namespace {

struct Voice {
    std::string name;
    bool female;
};
using Speakers = std::map<int, Voice>;

// The numbers of each speaker; the rest of 1..100 speak as `rest`.
Speakers speakers(const std::map<std::string, std::vector<int>>& lists, const Voice& rest) {
    Speakers out;
    for (int n = 1; n <= 100; ++n) out[n] = rest;
    for (const auto& [voice, numbers] : lists)
        for (int n : numbers) out[n] = {voice.substr(0, voice.find(':')), voice.find(":f") != std::string::npos};
    return out;
}

struct Group {
    const char* ns;
    std::string idPrefix, keyPrefix;
    Speakers who;
};

std::vector<Group> groups() {
    return {
        {"Circus-Clue", "NPC-CC", "NPC-CC-",
         speakers({{"rebel", {9, 11, 16, 23, 26, 30, 32, 40, 43, 46, 48, 51, 52, 54, 59, 67, 69, 70, 72, 75, 77, 79, 94}},
                   {"rebel:f", {1, 4, 12, 28, 29, 33, 36, 37, 41, 44, 47, 50, 78, 82, 87, 91, 97, 99}},
                   {"young-man", {3,  5,  6,  7,  8,  10, 13, 15, 17, 19, 27, 38, 39, 42, 49, 53, 58,
                                  62, 63, 64, 73, 74, 81, 83, 84, 85, 88, 89, 92, 93, 95, 98, 100}}},
                  {"young-woman", true})},
        {"Circus-End", "NPC-CE", "NPC-CE-",
         speakers({{"rebel", {4, 9, 20, 25, 36, 44, 46, 47, 54, 56, 60, 64, 69, 72, 83, 84, 85, 87, 99}},
                   {"rebel:f", {1,  2,  14, 15, 16, 18, 21, 22, 26, 30, 32, 37, 38, 41,
                                43, 45, 51, 58, 59, 61, 67, 73, 76, 80, 89, 92, 93, 96}},
                   {"young-man", {3,  6,  8,  10, 11, 17, 23, 39, 40, 48, 49, 50, 52, 53,
                                  57, 62, 63, 70, 79, 81, 82, 86, 88, 91, 94, 95, 97, 100}}},
                  {"young-woman", false})},
    };
}

// The raw table's entries of a namespace, in order: id and its one line.
std::vector<std::pair<std::string, nlohmann::ordered_json>> entriesOf(const std::string& ns) {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
    std::string current;
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"]) {
        if (e.contains("namespace")) current = e["namespace"];
        else if (current == ns) out.emplace_back(e["id"], e["script"]);
    }
    return out;
}

TEST(CircusDialogGroups, EachTownspersonSpeaksOnceInTheVoiceHisNumberGives) {
    for (const auto& g : groups()) {
        SCOPED_TRACE(g.ns);
        const auto entries = entriesOf(g.ns);
        ASSERT_EQ(entries.size(), 100u);
        for (int n = 1; n <= 100; ++n) {
            const auto& [id, script] = entries[n - 1];
            EXPECT_EQ(id, g.idPrefix + std::to_string(n)) << "in numeric order";
            ASSERT_EQ(script.size(), 1u) << id;
            EXPECT_EQ(script[0]["text"], g.keyPrefix + std::to_string(n)) << id;
            EXPECT_EQ(script[0]["name"], g.who.at(n).name) << id;
            EXPECT_EQ(script[0].value("isFemale", false), g.who.at(n).female) << id;
        }
    }
    const auto blockers = entriesOf("Hadjara-Clue");
    ASSERT_EQ(blockers.size(), 4u);
    const char* voices[] = {"young-woman", "young-man", "calm-man", "rebel"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(blockers[n - 1].first, "NPC-BLOCK-" + std::to_string(n));
        EXPECT_EQ(blockers[n - 1].second[0]["text"], "NPC-HC-BLOCK-" + std::to_string(n));
        EXPECT_EQ(blockers[n - 1].second[0]["name"], voices[n - 1]);
        EXPECT_FALSE(blockers[n - 1].second[0].contains("isFemale"));
    }
}

TEST(CircusDialogGroups, EveryLineIsWrittenAndNoTwoTownspeopleSayTheSameInAnyLanguage) {
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("lang ") + lang);
        Script::lang = lang;
        Text::resetTextSelectors();
        const auto& table = Text::Dialogs::instance();
        for (const char* ns : {"Circus-Clue", "Hadjara-Clue", "Circus-End"}) {
            std::set<std::string> said;
            for (const auto& [id, raw] : entriesOf(ns)) {
                const auto* script = table.script(id);
                ASSERT_NE(script, nullptr) << id;
                EXPECT_EQ(table.namespaces().at(id), ns) << id;
                const std::string text = (*script)[0].value("text", "");
                EXPECT_FALSE(text.empty()) << id;
                EXPECT_NE(text, raw[0]["text"].get<std::string>()) << id << " shows its bare key";
                EXPECT_TRUE(said.insert(text).second) << id << " repeats another's line: " << text;
            }
        }
    }
    Script::lang = "1";
    Text::resetTextSelectors();
}

} // namespace
