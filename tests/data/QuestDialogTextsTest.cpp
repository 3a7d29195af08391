// The quest table's dialog lines: a section switch inside a list makes the
// texts after it keys of that chapter section, speaker keys become the
// dictionary's names, lines before any switch keep their own words, and the
// build leaves the chapter selector on the section a running event chose.
#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Text/Localized.h"
#include "Text/Quests.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Json = nlohmann::ordered_json;

class QuestDialogTexts : public ::testing::Test {
protected:
    void SetUp() override {
        Json line = Json::parse(R"({"name": {"name": "yaqin"}, "text": "yaqin1"})");
        Json row = Json::parse(R"({"tasks": [{"name": "t", "category": "event", "eventName": "E"}]})");
        row["dialogs"] = Json::array({{{"start", Json::array({{{"text", "......"}}, {{"Chapter1", "Fields"}}, line})},
                                       {"active", Json::array({{{"Chapter1", "Fields"}}, {{"text", "missing"}}})},
                                       {"finished", Json::array({{{"name", "/d[ziv]"}, {"text", "......"}}})},
                                       {"accepted", Json::array({{{"Chapter1", "Fields"}},
                                                                 {{"text", "yaqin1"}, {"options", {"one", "all"}}}})}}});
        platform::data().put("Text.Quests", {{"q", row}});
        for (auto [code, suffix] : {std::pair{"ID", "id"}, {"EN", "en"}, {"JP", "jp"}}) {
            const std::string tag = code;
            platform::data().put("Text." + tag + ".Chapter1-" + suffix,
                                 {{"Fields", {{"yaqin1", tag + ": the fields"}, {"one", tag + ": one"}, {"all", tag + ": all"}}},
                                  {"Running", {{"a", "b"}}}});
            platform::data().put("Text." + tag + ".Quests-Localized-" + suffix, {{"q", {{"displayName", "Q"}, {"tasks", {Json::object()}}}}});
        }
        Script::lang = "2";
        Text::resetTextSelectors();
        platform::log().clear();
    }
    void TearDown() override {
        Script::lang = "1";
        platform::data().clearCache();
        Text::resetTextSelectors();
    }
    static const Json& list(const char* key) { return Text::Quests::rows()["q"]["dialogs"][0][key]; }
};

TEST_F(QuestDialogTexts, ASwitchMakesTheLinesAfterItKeysOfThatSection) {
    const auto& start = list("start");
    ASSERT_EQ(start.size(), 2u) << start.dump() << ": the switch is no line";
    EXPECT_EQ(start[0]["text"], "......") << "before the switch the words stand";
    EXPECT_EQ(start[1]["text"], "JP: the fields");
    EXPECT_EQ(start[1]["name"], "ヤキーン");
    EXPECT_EQ(list("finished")[0]["text"], "......") << "a switch holds for its own list only";
    EXPECT_EQ(list("finished")[0]["name"], "/d[ziv]");
}

// The boast is asked as a choice in the accepted lines: its answers are keys of the section too.
TEST_F(QuestDialogTexts, AChoicesAnswersAreKeysOfTheSectionLikeItsLine) {
    const auto& accepted = list("accepted");
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0]["text"], "JP: the fields");
    EXPECT_EQ(accepted[0]["options"], Json::array({"JP: one", "JP: all"}));
}

TEST_F(QuestDialogTexts, AKeyTheSectionLacksIsAnEmptyLineAndOneWarning) {
    EXPECT_EQ(list("active")[0]["text"], "");
    size_t warned = 0;
    for (const auto& l : platform::log().lines())
        if (l.message.find("\"missing\"") != std::string::npos && l.message.find("Fields") != std::string::npos) ++warned;
    EXPECT_EQ(warned, 1u);
}

TEST_F(QuestDialogTexts, BuildingTheTableLeavesTheRunningEventsSection) {
    Text::Chapter1::instance().setCurrentEvent("Running");
    ASSERT_FALSE(Text::Quests::rows().empty());
    EXPECT_EQ(Text::Chapter1::instance().event, "Running");
    EXPECT_EQ(Text::Chapter1::instance().getDialog("a"), std::optional<std::string>("b"));
}

} // namespace
