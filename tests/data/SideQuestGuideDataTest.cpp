// The side-quest guide in the data: where he stands in each stretch of the story
// (Tariq's street from Kareem's errand, where he first meets the hero, and Zuhal's
// square until the lion's meeting; Zuhal's again from the golem's end, and Hadjara's
// square), each stand starting the farewell, and a hint for each of his quests that
// is a quest of the table, spoken by him with words of its own in each language.
#include <gtest/gtest.h>

#include "DialogsInLanguage.h"

#include <filesystem>
#include <set>

#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Game/Fields/MapTable.h"
#include "Text/Quests.h"
#include "platform/DataModules.h"

namespace {

using namespace Script::Game::Fields;
using Script::Game::Creatures::NPCs::TalkRules::DJINN_QUESTS;
using nlohmann::json;

TEST(SideQuestGuideData, TheGuideStandsInTariqZuhalAndHadjaraInTheirStretchesOfTheStory) {
    const struct {
        const char* map;
        double x, y;
        const char* facing;
        const char *appearOn, *disappearOn;
    } stands[] = {{"tariq", 250, 1130, "front", "Kareem-Quest-End", "Aslan-Meet"},
                  {"zuhal", 260, 670, "back", "", "Aslan-Meet"},
                  {"zuhal", 260, 670, "back", "Golem-End", "Finish-All-SideQuest"},
                  {"hadjara", 660, 2122, "front", "", "Finish-All-SideQuest"}};
    std::multiset<std::string> found, expected;
    for (const auto& s : stands)
        expected.insert(std::string(s.map) + " " + s.appearOn + ".." + s.disappearOn);
    const auto root = platform::data().root() / "Image" / "City";
    for (const auto& dir : std::filesystem::directory_iterator(root)) {
        const std::string map = dir.path().filename().string();
        auto t = MapTables::instance().get("City", map);
        if (!t) continue;
        for (const auto& n : t->npc) {
            if (n.raw.value("alias", "") != "Djinn-Cheat") continue;
            SCOPED_TRACE(map);
            found.insert(map + " " + n.gate.appearOn.value_or("") + ".." + n.gate.disappearOn.value_or(""));
            EXPECT_EQ(n.raw.value("name", ""), "jareth");
            EXPECT_EQ(n.raw.value("eventTrigger", ""), "Finish-All-SideQuest") << "talking to him can play the farewell";
            EXPECT_EQ(n.raw.value("flip", ""), "return");
            EXPECT_EQ(n.section, "1");
            for (const auto& s : stands)
                if (map == s.map && n.gate.appearOn.value_or("") == s.appearOn) {
                    EXPECT_EQ(n.raw.value("x", 0.0), s.x);
                    EXPECT_EQ(n.raw.value("y", 0.0), s.y);
                    EXPECT_EQ(n.raw["heading"], (nlohmann::ordered_json{"left", s.facing}));
                }
        }
    }
    EXPECT_EQ(found, expected);
}

class SideQuestGuideHints : public DialogsInLanguage {};

TEST_P(SideQuestGuideHints, EachHintIsAQuestOfTheTableSpokenByTheGuideInWordsOfItsOwn) {
    const json& rows = Text::Quests::rows();
    const auto& table = Text::Dialogs::instance();
    std::set<std::string> quests, said;
    std::vector<std::pair<std::string, std::string>> talks{{"Djinn-Cheat", "Djinn-Cheat1"}}; // the guide's own line
    for (auto [quest, hint] : DJINN_QUESTS) {
        EXPECT_TRUE(rows.contains(quest)) << quest;
        EXPECT_TRUE(quests.insert(quest).second) << quest << " twice";
        talks.emplace_back(hint, hint);
    }
    EXPECT_FALSE(quests.count("side-quest-25")) << "the trickster's quest is not his";
    std::map<std::string, std::string> rawKey;
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"])
        if (e.contains("id") && e["script"].size() == 1) rawKey[e["id"]] = e["script"][0].value("text", "");
    for (const auto& [alias, key] : talks) {
        SCOPED_TRACE(alias);
        EXPECT_EQ(rawKey[alias], key);
        const json* script = table.script(alias);
        ASSERT_TRUE(script && script->size() == 1u);
        const std::string text = (*script)[0].value("text", "");
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text, key) << "the key shows bare";
        EXPECT_TRUE(said.insert(text).second) << "the same words as another hint";
        EXPECT_EQ((*script)[0].value("name", ""), (*table.script("Djinn-Cheat"))[0].value("name", "")) << "spoken by the guide";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SideQuestGuideHints, ::testing::Values("0", "1", "2"));

} // namespace
