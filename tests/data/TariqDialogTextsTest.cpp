// The dialog table's Tariq namespaces and the chapter-1 main quests' dialog
// entries, in each language: every id the maps and the story name is there,
// built in its own namespace, and every line, option and answer has its
// words (no missing-text marker, no bare key, no unresolved speaker name).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"
#include "Text/Quests.h"
#include "platform/DataModules.h"

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

struct Group {
    std::string ns;
    std::vector<std::string> ids;
};

// The namespaces in the table's order, each with its ids as the story and the maps name them.
const std::vector<Group>& tariqGroups() {
    static const std::vector<Group> groups = {
    {"Zared-Wakeup",
     {"hidden-room-tariq", "hidden-roadsign-tariq", "hidden-well-tariq", "hidden-house1-tariq", "hidden-house2-tariq",
      "hidden-house3-tariq", "hidden-house4-tariq", "hidden-house5-tariq", "hidden-house6-tariq",
      "hidden-house10-tariq", "hidden-mayor-tariq", "hidden-inventor-lock", "Maleed", "father-tariq-1", "Akeem",
      "Hanif", "Hanif-Night", "informant", "informant-noon", "GuardA", "GuardB", "gate-keeper", "BeggarA",
      "Beggar-F1", "Beggar-F2", "BeggarB", "Aqil", "Small Boy", "Small Boy Cat", "NPC-EWU-1", "NPC-EWU-2", "NPC-EWU-3"}},
    {"Jameel-Nightjar",
     {"hidden-tariq-map-gate", "hidden-tariq-map-night", "hidden-tariq-market-gate", "hidden-tariq-market-night",
      "Jameel", "NPC-JNJ-1", "NPC-JNJ-2", "NPC-JNJ-3", "NPC-JNJ-4", "NPC-JNJ-5", "NPC-JNJ-6", "NPC-JNJ-7", "NPC-JNJ-8"}},
    {"Dunia-Shaman",
     {"hidden-shelf-shaman", "hidden-skull-shaman", "hidden-stair-shaman", "Dunia", "Sanaz1", "Sanaz-Night",
      "NPC-DS-1", "NPC-DS-2", "NPC-DS-3", "NPC-DS-4", "NPC-DS-5", "NPC-DS-6", "NPC-DS-7", "NPC-DS-8", "NPC-DS-9",
      "NPC-DS-10"}},
    {"Kareem-Quest",
     {"hidden-chest-market", "Observer", "Dastan", "Lailah", "Kareem1", "Kareem-Night", "Alzeem", "Airin", "Dokin",
      "Sanaz2", "Goltas", "tariq-rare", "NPC-KQ-Kareem", "NPC-KQ-11"}},
    {"Tutorial-Djinn-End",
     {"NPC-TDE-1", "NPC-TDE-2", "NPC-TDE-3", "NPC-TDE-5", "NPC-TDE-6", "NPC-TDE-7", "NPC-KQ-2"}},
    {"Kareem-Quest-End",
     {"Kareem2", "NPC-KQE-Dunia", "NPC-KQE-8", "NPC-KQE-9"}},
    {"Armadillo-Quest",
     {"Yafah", "Yaqin-pre"}},
    {"Armadillo-Meeting-End-2",
     {"Dunia-busy", "Dunia-busy-b", "Dunia-busy-c", "Yaqin", "Kareem3", "NPC-AME2-1", "NPC-AME2-2", "NPC-AME2-3",
      "NPC-AME2-Jameel", "NPC-AME2-5", "NPC-AME2-6", "NPC-AME2-7", "NPC-AME2-8", "NPC-AME2-9", "NPC-AME2-Dunia"}},
    {"Meet-In-House",
     {"NPC-MIH-1", "NPC-MIH-2", "NPC-MIH-3", "NPC-MIH-4", "NPC-MIH-5", "NPC-MIH-6", "NPC-MIH-7", "NPC-MIH-Kareem",
      "NPC-MIH-9", "NPC-MIH-10"}},
    };
    return groups;
}

const char* const markers[] = {"$DIALOGS:", "#WORDS:", "#NAME:", "localized nil", "$QUESTS$"};

// A built text beside the key it was built from.
void expectWords(const Json& built, const OJson& key, const std::string& where) {
    ASSERT_TRUE(built.is_string()) << where;
    const auto text = built.get<std::string>();
    EXPECT_FALSE(text.empty()) << where;
    EXPECT_NE(text, key.is_string() ? key.get<std::string>() : std::string()) << where << ": the bare key";
    for (const char* m : markers) EXPECT_EQ(text.find(m), std::string::npos) << where << ": " << text;
}

void expectLines(const Json& built, const OJson& raw, const std::string& where);

void expectAnswer(const Json& built, const OJson& raw, const std::string& where) {
    if (raw.is_string()) return expectWords(built, raw, where);
    if (raw.is_array()) return expectLines(built, raw, where);
    ASSERT_TRUE(raw.is_object() && raw.contains("functionCall")) << where;
    for (const char* cb : {"successCallback", "failedCallback"})
        if (raw.contains(cb)) expectAnswer(built[cb], raw[cb], where + " " + cb);
}

void expectLine(const Json& built, const OJson& raw, const std::string& where) {
    ASSERT_TRUE(built.is_object()) << where;
    expectWords(built["text"], raw["text"], where);
    if (built.contains("name")) {
        ASSERT_TRUE(built["name"].is_string()) << where;
        const auto name = built["name"].get<std::string>();
        EXPECT_FALSE(name.empty()) << where;
        EXPECT_NE(name.rfind("#NAME:", 0), 0u) << where << ": " << name;
    }
    if (raw.contains("options")) {
        ASSERT_EQ(built["options"].size(), 2u) << where;
        ASSERT_EQ(built["answers"].size(), 2u) << where;
        for (size_t k = 0; k < 2; ++k) {
            expectWords(built["options"][k], raw["options"][k], where + " option " + std::to_string(k + 1));
            expectAnswer(built["answers"][k], raw["answers"][k], where + " answer " + std::to_string(k + 1));
        }
    }
}

void expectLines(const Json& built, const OJson& raw, const std::string& where) {
    ASSERT_TRUE(built.is_array() && !built.empty()) << where;
    ASSERT_EQ(built.size(), raw.size()) << where;
    for (size_t i = 0; i < raw.size(); ++i) expectLine(built[i], raw[i], where + " line " + std::to_string(i + 1));
}

class TariqTexts : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { use(GetParam()); }
    void TearDown() override { use("1"); }
    static void use(const std::string& code) {
        Script::lang = code;
        Text::resetTextSelectors();
    }
    // The raw entries of the table by id, the last written kept, as the table keeps it.
    static std::map<std::string, OJson> rawEntries() {
        std::map<std::string, OJson> out;
        for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"])
            if (e.contains("id")) out[e["id"].get<std::string>()] = e["script"];
        return out;
    }
};

TEST_P(TariqTexts, EveryIdIsBuiltInItsNamespaceAndNoNamespaceHoldsMore) {
    const auto& table = Text::Dialogs::instance();
    std::map<std::string, std::set<std::string>> written; // namespace -> ids the data writes in it
    std::string current;
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"]) {
        if (e.contains("namespace")) current = e["namespace"].get<std::string>();
        else written[current].insert(e["id"].get<std::string>());
    }
    for (const auto& g : tariqGroups()) {
        SCOPED_TRACE(g.ns);
        EXPECT_EQ(written[g.ns], std::set<std::string>(g.ids.begin(), g.ids.end()));
        for (const auto& id : g.ids) {
            ASSERT_NE(table.script(id), nullptr) << id;
            EXPECT_EQ(table.namespaces().at(id), g.ns) << id;
        }
    }
}

TEST_P(TariqTexts, EveryLineOptionAndAnswerHasItsWords) {
    const auto& table = Text::Dialogs::instance();
    const auto raw = rawEntries();
    for (const auto& g : tariqGroups())
        for (const auto& id : g.ids) {
            const Json* built = table.script(id);
            ASSERT_NE(built, nullptr) << id;
            expectLines(*built, raw.at(id), g.ns + " " + id);
        }
}

// The dialog entries of the chapter-1 main quests that have lines of their own.
TEST_P(TariqTexts, MainQuestDialogEntriesHaveTheirWords) {
    const auto& rows = Text::Quests::rows();
    const auto& data = *platform::data().get("Text.Quests");
    struct Want {
        std::string quest;
        size_t entry;
        std::vector<std::string> lists;
    };
    const Want wants[] = {{"find-toad-tongue", 0, {"active"}},
                          {"armadillo", 0, {"start", "accepted", "rejected", "active", "finished"}},
                          {"ghost-at-tariq", 0, {"start", "accepted", "rejected", "active", "finished"}}};
    for (const auto& w : wants)
        for (const auto& list : w.lists) {
            const std::string where = w.quest + " " + list;
            const auto& built = rows[w.quest]["dialogs"][w.entry][list];
            OJson raw = OJson::array(); // the lines, without the section switch
            for (const auto& l : data[w.quest]["dialogs"][w.entry][list])
                if (l.contains("text")) raw.push_back(l);
            expectLines(Json::parse(built.dump()), raw, where);
        }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TariqTexts, ::testing::Values("0", "1", "2"),
                         [](const auto& info) { return std::string(info.param == "0" ? "Indonesian" : info.param == "1" ? "English" : "Japanese"); });

} // namespace
