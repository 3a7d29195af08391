// A shopkeeper's greeting and farewell: the lines of the player's language
// from the per-language shop tables, and the default line where one is missing.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Globals.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Script::Game::Creatures::NPCs::TalkRules::shopOf;

class ShopTalk : public ::testing::Test {
protected:
    void TearDown() override { use("1"); }
    // Changing the code alone is not enough: the data cache and the text selectors are dropped
    // with it, so that the next lookup works from the new language and not from what an earlier
    // one loaded.
    static void use(const std::string& code) {
        Script::lang = code;
        platform::data().clearCache();
        Text::resetTextSelectors();
    }
    static std::string textOf(const nlohmann::json& lines) {
        // Anything but an array of exactly one line gives an empty string, so a match with a
        // non-empty table line also proves that shopOf returned one line and not several.
        return lines.is_array() && lines.size() == 1 ? lines[0].value("text", "") : "";
    }
};

TEST_F(ShopTalk, GreetingAndFarewellAreTheTablesLinesInEachLanguage) {
    for (const char* code : {"0", "1", "2"})
        for (const char* keeper : {"tariq-potion1", "tariq-armor1", "goltas-hamid"}) {
            SCOPED_TRACE(std::string(keeper) + " in language " + code);
            use(code);
            const auto& table = Text::ShopListLocalized::instance().modules().current();
            ASSERT_TRUE(table.contains(keeper));
            auto row = shopOf(keeper);
            ASSERT_TRUE(row);
            // The expected text is read from the table itself, not written out here, so rewording
            // a greeting does not break the test.
            EXPECT_EQ(textOf(row->beforeShop), table[keeper]["beforeShop"][0].get<std::string>());
            EXPECT_EQ(textOf(row->afterShop), table[keeper]["afterShop"][0].get<std::string>());
            EXPECT_FALSE(row->shop.value("items", nlohmann::json::array()).empty()) << "the shop has goods";
        }
}

TEST_F(ShopTalk, AMissingLineIsLoggedAndLeavesTheDefaultLine) {
    use("1");
    // One keeper with a greeting only, another with no lines at all.
    platform::data().put("Text.EN.ShopList-Localized-en",
                         {{"tariq-potion1", {{"beforeShop", {"Fresh today!"}}, {"afterShop", nlohmann::json::array()}}}});
    // The order matters: use("1") clears the data cache before the table is put in, and this reset
    // comes after it, so the lookups below start from the replaced table.
    Text::resetTextSelectors();
    auto half = shopOf("tariq-potion1");
    ASSERT_TRUE(half);
    EXPECT_EQ(textOf(half->beforeShop), "Fresh today!");
    EXPECT_TRUE(half->afterShop.empty());
    auto none = shopOf("tariq-armor1");
    ASSERT_TRUE(none) << "a keeper without lines still opens his shop";
    EXPECT_TRUE(none->beforeShop.empty());
    EXPECT_TRUE(none->afterShop.empty());
    bool logged = false;
    // The log may hold lines from other lookups, so one matching line anywhere in it is enough.
    for (auto& l : platform::log().lines())
        logged = logged || l.message.find("tariq-potion1 has no afterShop line") != std::string::npos;
    EXPECT_TRUE(logged);
    // An unknown keeper gives no row at all, unlike tariq-armor1 above, who has a row with empty
    // lines.
    EXPECT_FALSE(shopOf("no-such-keeper"));
}

} // namespace
