// The item table: every row, its texts in the three languages, its effect
// texts, and every reference other tables make to it.
#include <filesystem>

#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"

namespace {

// ---- the item table and its effect texts -------------------------------------------

class ItemTextTest : public ::testing::Test {
protected:
    // The language is global state, so the old value is saved before it is overwritten. The
    // expected strings below are English and hold only with this setting; the selectors are reset
    // after the switch, in the same order wherever this fixture changes the language.
    void SetUp() override {
        saved_ = Script::lang;
        Script::lang = "1"; // English
        Text::resetTextSelectors();
    }
    // Needed even after a failed assertion: the three-language test leaves the global at "2",
    // which would otherwise carry over into later tests.
    void TearDown() override {
        Script::lang = saved_;
        Text::resetTextSelectors();
    }
    // A missing id is recorded as a failure, but the caller still gets an empty row, so a chained
    // call does not dereference null. That row is static because a reference to it is returned.
    const Text::ItemRow& row(const std::string& id) {
        const auto* r = Text::ItemList::instance().row(id);
        EXPECT_TRUE(r) << id;
        static Text::ItemRow none;
        return r ? *r : none;
    }
    std::string saved_;
};

// The map passed in holds differences per stat, not the worn item's values. An atk of 73 prints as
// [+] with 73.0, a def of -5 as [-] with 5.0, its sign carried by the mark alone.
TEST_F(ItemTextTest, EffectTextsCompareWithWhatIsWorn) {
    // kris seen from the bag while dirk is worn.
    EXPECT_EQ(row("kris").getEffectDesc({{"atk", 73}, {"acc", 2}}, "items"),
              "ATK /c[6]80 /s[+]/c[7]73.0/c[0]/nACC /c[6]5 /s[+]/c[7]2.0/c[0]");
    // A stat absent from the map counts as no difference and still gets the [=] mark with 0;
    // "equip" leaves the comparison out altogether.
    EXPECT_EQ(row("kris").getEffectDesc({}, "shop"), "ATK /c[6]80 /s[=]/c[3]0/c[0]/nACC /c[6]5 /s[=]/c[3]0/c[0]");
    EXPECT_EQ(row("kris").getEffectDesc({}, "equip"), "ATK /c[6]80/c[0]/nACC /c[6]5/c[0]");
    const std::string hassan = row("hassan_s-blade").getEffectDesc({}, "equip");
    EXPECT_NE(hassan.find("/c[6]30/c[0]%"), std::string::npos) << hassan;
    // Finding the text at position 0 makes this a prefix test: what follows the DEF part is left
    // open.
    EXPECT_EQ(row("winged-boots").getEffectDesc({{"def", -5}}, "items").rfind("DEF /c[6]-5 /s[-]/c[8]5.0/c[0]", 0), 0u);
    // A resist ring starts with its resistance, without a mark; its stats follow in display order.
    EXPECT_EQ(row("Poison-ring").getEffectDesc({}, "equip"), "Resist /c[6]Poison/c[0] by /c[6]50/c[0]%/nSTY /c[6]2/c[0].");
    EXPECT_EQ(row("Iron-ring").getEffectDesc({}, "equip"), "ATK /c[6]1/c[0]/-DEF /c[6]3/c[0]/nSTY /c[6]1/c[0]");
    // This ring's text stays the stored one even though an atk difference is passed.
    EXPECT_EQ(row("vibrant-ring").getEffectDesc({{"atk", 5}}, "items"), row("vibrant-ring").effectDesc);
    EXPECT_EQ(row("red-pot1").getEffectDesc({}, "items"), "Heals /c[6]120/c[0] HP.");
}

TEST_F(ItemTextTest, EveryRowHasItsTextsInTheThreeLanguages) {
    for (const char* lang : {"0", "1", "2"}) {
        Script::lang = lang;
        Text::resetTextSelectors();
        const auto& list = Text::ItemList::instance();
        // The exact count is pinned, so adding or removing an item means changing this number too.
        EXPECT_EQ(list.ids().size(), 167u);
        for (auto& id : list.ids()) {
            const auto* r = list.row(id);
            EXPECT_NE(r->displayName, "$ITEMLIST$") << lang << " " << id;
            EXPECT_NE(r->description, "$ITEMLIST$") << lang << " " << id;
            EXPECT_EQ(r->effectDesc.find("#LONG:"), std::string::npos) << lang << " " << id;
            EXPECT_EQ(r->effectDesc.find("%!"), std::string::npos) << lang << " " << id << ": " << r->effectDesc;
            // Equipment builds a second text when compared, so it is checked as well, with one
            // gain and one loss to cover both signs.
            if (r->isEquipment()) {
                auto text = r->getEffectDesc({{"atk", 1}, {"def", -1}}, "items");
                EXPECT_EQ(text.find("#LONG:"), std::string::npos) << lang << " " << id;
                EXPECT_EQ(text.find("%!"), std::string::npos) << lang << " " << id << ": " << text;
            }
        }
    }
}


TEST_F(ItemTextTest, EveryItemThatATableNamesExists) {
    const auto& list = Text::ItemList::instance();
    auto check = [&](const std::string& where, const std::string& id) {
        // "ruby" and "gold" are accepted without a row in the item table.
        EXPECT_TRUE(list.contains(id) || id == "ruby" || id == "gold") << where << " names \"" << id << "\"";
    };
    auto state = platform::data().get("Text.NewGameState");
    ASSERT_TRUE(state);
    for (auto& i : (*state)["items"]) check("Text.NewGameState items", i["name"].get<std::string>());
    // A slot can hold a skill, which is not looked up here; an entry without the flag counts as an
    // item.
    for (const char* key : {"equipments", "quicks"})
        for (auto& [slot, r] : (*state)[key].items())
            if (!r.value("isSkill", false)) check(std::string("Text.NewGameState ") + key, r["name"].get<std::string>());
    auto enemies = platform::data().get("Text.EnemyList");
    ASSERT_TRUE(enemies);
    int tables = 0;
    for (auto& [kind, row] : enemies->items())
        for (const char* key : {"droppedItem", "stealableItem"})
            if (row.contains(key) && row[key].is_object()) {
                ++tables;
                for (auto& [id, chance] : row[key].items()) check("Text.EnemyList " + kind + "." + key, id);
            }
    // Guards against a hollow pass: if no enemy had a drop or steal table, the loop above would
    // check nothing.
    EXPECT_GT(tables, 0);
    // What the maps' breakables and search spots give.
    int maps = 0;
    for (const char* kind : {"Battle", "City"}) {
        const auto root = std::filesystem::path(MIRAGE_DATA_DIR) / "Image" / kind;
        if (!std::filesystem::exists(root)) continue;
        for (auto& dir : std::filesystem::directory_iterator(root)) {
            const std::string name = dir.path().filename().string();
            // The folder name serves twice, as folder and as table: "Tutorial" under Battle gives
            // Image.Battle.Tutorial.Tutorial. A folder without such a table is skipped, not
            // failed.
            auto map = platform::data().get(std::string("Image.") + kind + "." + name + "." + name);
            if (!map || !map->is_object()) continue;
            ++maps;
            const std::string where = std::string("map ") + name;
            for (auto& b : map->value("breakable", nlohmann::ordered_json::array()))
                if (b.contains("data") && b["data"].contains("itemName")) check(where + " breakable", b["data"]["itemName"]);
            for (auto& s : map->value("searchable", nlohmann::ordered_json::array()))
                for (auto& i : s.value("items", nlohmann::ordered_json::array())) check(where + " searchable", i["name"]);
        }
    }
    EXPECT_GT(maps, 0);
    // What the shops sell.
    auto shops = platform::data().get("Text.ShopList");
    ASSERT_TRUE(shops && shops->contains("shops"));
    int sold = 0;
    for (auto& [shop, row] : (*shops)["shops"].items())
        for (auto& i : row.value("items", nlohmann::ordered_json::array())) {
            // An entry without a name goes to the check as an empty id instead of throwing.
            check("Text.ShopList " + shop, i.value("name", ""));
            ++sold;
        }
    EXPECT_GT(sold, 0);
    EXPECT_EQ(list.GetAllItemNameWithType("misc").size(), 26u);
    EXPECT_EQ(list.GetAllItemNameWithType("ring").size(), 30u);
}

} // namespace
