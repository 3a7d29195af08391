// The language selectors: the current language's module, shared current
// keys, and the markers and warnings of every gap.
#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using Text::Json;

// The selectors run against small made-up modules, put into the shared data store under the names
// they ask for. Nearly every text starts with its language code, so a result shows which module it
// came from.
class TextSelectors : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& [lang, code] : {std::pair{"id", "ID"}, {"en", "EN"}, {"jp", "JP"}}) {
            std::string tag = std::string(code) + ":";
            // Builds the module name, such as "Text.EN.ItemList-Localized-en". The two names are
            // copied into new captures because C++17 does not let a lambda capture structured
            // bindings directly.
            auto mod = [lang = lang, code = code](const std::string& table) { return "Text." + std::string(code) + "." + table + "-" + lang; };
            platform::data().put(mod("ItemList-Localized"),
                                 {{"potion", {{"displayName", tag + "Potion"}, {"description", tag + "Heals"}}}});
            platform::data().put(mod("CharacterList-Localized"), {{"sanaz", {{"displayName", tag + "Sanaz"}}}});
            platform::data().put(mod("DjinnList-Localized"),
                                 {{"fuj", {{"displayName", tag + "Fuj"}, {"skillsName", {"a", "b", "c"}}}}});
            platform::data().put(mod("EnemyList-Localized"), {{"scorpion", {{"displayName", tag + "Scorpion"}}}});
            platform::data().put(mod("Quests-Localized"),
                                 {{"q1", {{"displayName", tag + "Q"}, {"tasks", {{{"description", tag + "t1"}}}}}}});
            // "/n" is a slash and a letter, not a line break. The English and Japanese tests
            // expect it to be treated differently, so it has to stay in this name.
            platform::data().put(mod("SkillList-Localized"),
                                 {{"x-slash", {{"displayName", tag + "X/nSlash"}}}, {"dash", {{"displayName", "Dash"}}}});
            platform::data().put(mod("TownList-Localized"), {{"dulshara", {{"displayName", tag + "Dulshara"}}}});
            platform::data().put(mod("AuctionList-Localized"),
                                 {{"npc", {{"man1", {{"displayName", {tag + "A", tag + "B", tag + "C"}}}}}}});
            platform::data().put(mod("Chapter1"), {{"Tutorial-Walk", {{"walk1", tag + "Walk!"}}}});
            platform::data().put(mod("SideQuest"), {{"side-quest-1", {{"hello", tag + "Hi"}}}});
            platform::data().put(mod("Dialogs-Localized"), {{"default", {{"d1", tag + "Dialog"}}}});
            platform::data().put(mod("MiniGameList-Localized"), {{"auction", {{"start1", tag + "Begin"}}}});
            platform::data().put(mod("ShopList-Localized"),
                                 {{"merchant", {{"beforeShop", {tag + "Welcome"}}, {"afterShop", {tag + "Bye"}}}},
                                  {"half", {{"beforeShop", {tag + "Only before"}}}}});
            // Get-Camel and ending are left out of the Indonesian modules on purpose, so that
            // reading them has to fall back to English.
            if (std::string(lang) != "id") {
                platform::data().put(mod("Chapter2"), {{"Get-Camel", {{"camel1", tag + "A camel!"}}},
                                                       {"Rebel-Join", {{"balir1", tag + "Bring them in."}}}});
                platform::data().put(mod("Chapter3"), {{"ending", {{"end1", tag + "The end."}}}});
            } else {
                platform::data().put(mod("Chapter2"), {{"Rebel-Join", {{"balir1", tag + "Bawa mereka masuk."}}}});
                // The English chapter has no "credit", so finding it proves that the Indonesian
                // module itself was read.
                platform::data().put(mod("Chapter3"), {{"credit", {{"tDirector", tag + "Sutradara"}}}});
            }
            Json hints = Json::object();
            // The first hint line is one string and the second a list of pieces, with a word to be
            // looked up between two texts. Both forms have to be read.
            hints["Status"] = {"Tap a stat.", Json::array({"Use ", {{"word", "ok"}}, " to agree."})};
            // One line of three pieces; spelled out, as clang reads "= {one array}" as that array itself.
            if (std::string(lang) != "jp")
                hints["Book"] = Json::array({Json::array({"See ", {{"place", "dulshara"}}, "."})});
            platform::data().put(mod("HintList-Localized"), hints);
        }
        // The selectors are reset only after every module is in place, so they start from these
        // texts, in English.
        use("1");
    }
    // The store outlives the fixture, so the made-up modules must not stay for tests that read the
    // real data.
    void TearDown() override {
        use("1");
        platform::data().clearCache();
    }
    // A selector keeps the language it started with, so changing Script::lang alone is not enough.
    // Tests call instance() again after use() instead of keeping an earlier reference.
    static void use(const std::string& code) {
        Script::lang = code;
        Text::resetTextSelectors();
    }
    // The whole message must match, and the whole log is searched, as nothing here empties it. A
    // check that a warning is absent therefore needs a name that no other test makes the selectors
    // warn about.
    static bool logged(const std::string& line) {
        for (auto& l : platform::log().lines())
            if (l.message == line) return true;
        return false;
    }
};

TEST_F(TextSelectors, RowSelectorsReadTheCurrentLanguage) {
    auto& items = Text::ItemListLocalized::instance();
    // A row is chosen first and its fields are read afterwards; the choice stays with the shared
    // selector.
    items.setItem("potion");
    EXPECT_EQ(items.getField("displayName"), Json("EN:Potion"));
    use("2");
    auto& jp = Text::ItemListLocalized::instance();
    jp.setItem("potion");
    EXPECT_EQ(jp.getField("description"), Json("JP:Heals"));
    EXPECT_EQ(jp.lang, "2");
    // The language is copied once: a later change shows only after a reload.
    Script::lang = "0";
    EXPECT_EQ(jp.getField("description"), Json("JP:Heals"));
}

TEST_F(TextSelectors, MissingRowsGiveTheirMarkers) {
    // The result stays optional so that "no text" can be told from a marker: an empty optional
    // never equals a Json value.
    struct Case {
        std::string marker;
        std::optional<Json> got;
    };
    auto& items = Text::ItemListLocalized::instance();
    items.setItem("nothing");
    auto& chars = Text::CharacterListLocalized::instance();
    chars.setCharacter("nobody");
    auto& djinn = Text::DjinnListLocalized::instance();
    djinn.setDjinn("nobody");
    auto& enemies = Text::EnemyListLocalized::instance();
    enemies.setEnemy("nobody");
    auto& quests = Text::QuestsLocalized::instance();
    quests.setQuest("nothing");
    auto& skills = Text::SkillListLocalized::instance();
    skills.setSkill("nothing");
    auto& towns = Text::TownListLocalized::instance();
    towns.setTown("nowhere");
    // Building this list makes all the calls, so the warnings checked below are already logged.
    // The enemy marker has no dollar signs, unlike the others.
    std::vector<Case> cases = {
        {"$ITEMLIST$", items.getField("displayName")},
        {"$CHARACTERLIST$", chars.getField("displayName")},
        {"$DJINNLIST$", djinn.getField("displayName")},
        {"$DJINNLIST$", djinn.getSkillName(1)},
        {"ENEMYLIST", enemies.getField("displayName")},
        {"$QUESTS$", quests.getField("displayName")},
        {"$QUESTS$", quests.getTaskDescription(1)},
        {"$SKILL-LIST$", skills.getField("displayName")},
        {"$TOWNLIST$", towns.getField("displayName")},
        {"$AUCTIONLIST$", Text::AuctionListLocalized::instance().getAuctionNPCField("man9", "displayName")},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, Json(c.marker)) << c.marker;
    EXPECT_TRUE(logged("WARNING nothing item localized nil! LANG: 1"));
    EXPECT_TRUE(logged("WARNING nobody character localized nil! LANG: 1"));
    EXPECT_TRUE(logged("WARNING nobody enemy localized nil! LANG: 1"));
    // A missing quest or town gives its marker silently, while items, characters and enemies also
    // warn.
    EXPECT_FALSE(logged("WARNING nothing quest localized nil! LANG: 1"));
    EXPECT_FALSE(logged("WARNING nowhere town localized nil! LANG: 1"));
    // A row without the field gives no text.
    items.setItem("potion");
    // Only a missing row gives the marker. Here the row is found but has no price, so the caller
    // gets nothing at all.
    EXPECT_EQ(items.getField("price"), std::nullopt);
}

TEST_F(TextSelectors, SkillNamesAndListEntries) {
    auto& skills = Text::SkillListLocalized::instance();
    skills.setSkill("dash");
    // A second argument reads another skill's row for this one call.
    EXPECT_EQ(skills.getField("displayName", std::string("x-slash")), Json("EN:X/nSlash"));
    EXPECT_EQ(skills.skill, "dash"); // the named skill does not move the current one
    skills.getField("displayName", std::string("missing"));
    // The warning names the current skill, dash, although the row that was not found is "missing".
    EXPECT_TRUE(logged("WARNING dash skill localized nil! LANG: 1"));
    use("2");
    auto& jp = Text::SkillListLocalized::instance();
    // Japanese turns the "/n" of a skill name into a space, where English above kept it:
    // "X/nSlash" is read as "X Slash".
    EXPECT_EQ(jp.getField("displayName", std::string("x-slash")), Json("JP:X Slash"));
    auto& djinn = Text::DjinnListLocalized::instance();
    djinn.setDjinn("fuj");
    // Skill names are counted from 1, so 3 is the last of the three and 4 gives no text.
    EXPECT_EQ(djinn.getSkillName(3), Json("c"));
    EXPECT_EQ(djinn.getSkillName(4), std::nullopt);
    auto& quests = Text::QuestsLocalized::instance();
    quests.setQuest("q1");
    EXPECT_EQ(quests.getTaskDescription(1), Json("JP:t1"));
    auto names = Text::AuctionListLocalized::instance().getAuctionNPCField("man1", "displayName");
    // The test stops here if there is no value, since reading through an empty optional is
    // undefined.
    ASSERT_TRUE(names);
    // The field comes back as the whole list, indexed from 0, so [2] is the third name.
    EXPECT_EQ((*names)[2], "JP:C");
}

TEST_F(TextSelectors, SectionSelectors) {
    auto& ch1 = Text::Chapter1::instance();
    // A new selector already stands on a section, so a dialog can be read before setCurrentEvent
    // is called.
    EXPECT_EQ(ch1.event, "Tutorial-Walk");
    EXPECT_EQ(ch1.getDialog("walk1"), std::optional<std::string>("EN:Walk!"));
    // An unknown key in a known section gives no value. An unknown section, below, gives an empty
    // string and a warning, so callers can tell the two apart.
    EXPECT_EQ(ch1.getDialog("nokey"), std::nullopt);
    ch1.setCurrentEvent("Nowhere");
    EXPECT_EQ(ch1.getDialog("walk1"), std::optional<std::string>(""));
    EXPECT_TRUE(logged("WARNING Nowhere chapter1 localized nil! LANG: 1"));

    auto& sq = Text::SideQuest::instance();
    EXPECT_EQ(sq.getDialog("hello"), std::optional<std::string>("EN:Hi"));
    // Comparing the number of log lines catches a warning of any wording, which a search for one
    // text would not.
    size_t before = platform::log().lines().size();
    sq.setCurrentEvent("side-quest-99");
    EXPECT_EQ(sq.getDialog("hello"), std::optional<std::string>(""));
    EXPECT_EQ(platform::log().lines().size(), before); // no warning for side quests

    EXPECT_EQ(Text::DialogsLocalized::instance().getDialog("d1"), std::optional<std::string>("EN:Dialog"));

    auto& mini = Text::MiniGameListLocalized::instance();
    // Until a game is set the current one is "default", which the modules above lack, so the
    // marker comes back.
    EXPECT_EQ(mini.getDialog("start1"), std::optional<std::string>("$MINIGAMES-LIST$"));
    EXPECT_TRUE(logged("WARNING default minigame localized nil! LANG: 1"));
    mini.setMiniGame("auction");
    EXPECT_EQ(mini.getDialog("start1"), std::optional<std::string>("EN:Begin"));

    auto& shop = Text::ShopListLocalized::instance();
    shop.setShop("merchant");
    // Lines are counted from 1. The merchant has one line before the shop, so asking for the
    // second gives nothing.
    EXPECT_EQ(shop.getDialog("afterShop", 1), std::optional<std::string>("EN:Bye"));
    EXPECT_EQ(shop.getDialog("beforeShop", 2), std::nullopt);
    shop.setShop("half"); // no "afterShop": even a "beforeShop" line is the marker
    EXPECT_EQ(shop.getDialog("beforeShop", 1), std::optional<std::string>("$SHOP-LIST$"));
    EXPECT_TRUE(logged("WARNING half shop localized nil! LANG: 1"));
}

TEST_F(TextSelectors, IndonesianReadsChaptersTwoAndThreeInEnglishWhereNotWritten) {
    use("0");
    // The fallback goes by section, not by module: both sections below belong to the same chapter,
    // yet one comes from the English module and the other from the Indonesian.
    auto& ch2 = Text::Chapter2::instance();
    ch2.setCurrentEvent("Get-Camel");
    EXPECT_EQ(ch2.getDialog("camel1"), std::optional<std::string>("EN:A camel!"));
    // A chapter-2 section written in Indonesian is read in Indonesian.
    ch2.setCurrentEvent("Rebel-Join");
    EXPECT_EQ(ch2.getDialog("balir1"), std::optional<std::string>("ID:Bawa mereka masuk."));
    auto& ch3 = Text::Chapter3::instance();
    ch3.setCurrentEvent("ending");
    EXPECT_EQ(ch3.getDialog("end1"), std::optional<std::string>("EN:The end."));
    ch3.setCurrentEvent("credit");
    EXPECT_EQ(ch3.getDialog("tDirector"), std::optional<std::string>("ID:Sutradara"));
    // Chapter 1 has its own Indonesian texts.
    EXPECT_EQ(Text::Chapter1::instance().getDialog("walk1"), std::optional<std::string>("ID:Walk!"));
    use("2");
    // The section is chosen again because use() has reset the selector.
    Text::Chapter2::instance().setCurrentEvent("Get-Camel");
    EXPECT_EQ(Text::Chapter2::instance().getDialog("camel1"), std::optional<std::string>("JP:A camel!"));
}

TEST_F(TextSelectors, HintsJoinWordsAndPlaces) {
    auto lines = Text::HintListLocalized::instance().getHint("Status");
    ASSERT_EQ(lines.size(), 2u);
    // The expected line is built from the dictionary's own word, so a new wording there does not
    // break the test. The three pieces are joined with nothing added between them.
    EXPECT_EQ(lines[1], "Use " + Text::D().words("ok") + " to agree.");
    // The place is looked up in the town module of the same language, which gives "See " +
    // "EN:Dulshara" + ".".
    EXPECT_EQ(Text::HintListLocalized::instance().getHint("Book")[0], "See EN:Dulshara.");
    // A missing hint is still a list, holding just the marker.
    EXPECT_EQ(Text::HintListLocalized::instance().getHint("Quest"), std::vector<std::string>{"$HINTLIST$"});
    EXPECT_TRUE(logged("WARNING Quest hint localized nil! LANG: 1"));
    use("2");
    auto& list = Text::HintList::instance();
    EXPECT_EQ(list.sections.size(), 10u);
    // Hints have no fallback like that of the Indonesian chapters: the English module has this
    // one, but it is not used.
    EXPECT_EQ(list.get("Book"), std::vector<std::string>{"$HINTLIST$"}); // the Japanese module lacks it
    EXPECT_EQ(list.get("Status")[0], "Tap a stat.");
}

} // namespace
