// The dialog table as the dialog box gets it, built in each language: every
// line, option and answer has a text of its own (no missing-text marker, no
// bare key, no empty line), every name markup names a row that exists, the
// hero is named by "/p" and never by his default name, and the "default"
// group holds every talk spot, townsperson and guide line the game places.
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"
#include "Text/MissingTextMarkers.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

namespace {

using nlohmann::json;

class DialogTable : public ::testing::Test {
protected:
    void TearDown() override {
        Script::lang = "1";
        Text::resetTextSelectors();
    }
    // Every text key the raw table names, so a text that is one of them shows as a bare key.
    static std::set<std::string> rawKeys() {
        std::set<std::string> keys;
        std::function<void(const Text::Json&)> walk = [&](const Text::Json& v) {
            if (v.is_object()) {
                for (auto& [k, x] : v.items()) {
                    if (k == "functionCall") continue;
                    if ((k == "text" || k == "successCallback" || k == "failedCallback") && x.is_string()) keys.insert(x.get<std::string>());
                    else if ((k == "options" || k == "answers") && x.is_array()) {
                        for (auto& o : x)
                            if (o.is_string()) keys.insert(o.get<std::string>());
                            else walk(o);
                    } else walk(x);
                }
            } else if (v.is_array()) {
                for (auto& x : v) walk(x);
            }
        };
        walk(*platform::data().get("Text.Dialogs"));
        return keys;
    }
};

// What a player would see in place of a line: a marker, a key, nothing.
std::string fault(const std::string& text, const std::set<std::string>& keys) {
    if (text.empty()) return "empty";
    for (const char* marker : Text::kMissingTextMarkers)
        if (text.find(marker) != std::string::npos) return std::string("marker ") + marker;
    if (text.find("#ERROR") != std::string::npos) return "marker #ERROR";
    if (keys.count(text)) return "bare key";
    // The hero's own name changes with the player's choice.
    for (const char* hero : {"Zared", "ザレド"})
        if (text.find(hero) != std::string::npos) return "the hero named outright, not by /p";
    // Markup names a row of its table.
    static const std::regex markup(R"(/([ade])\[([^\]]*)\])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), markup); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1], id = (*it)[2];
        const Text::Json* row = kind == "a"   ? Text::CharacterListLocalized::instance().rowOf(id)
                                : kind == "d" ? Text::DjinnListLocalized::instance().rowOf(id)
                                              : Text::EnemyListLocalized::instance().rowOf(id);
        if (!row) return "markup names no row: " + it->str();
    }
    return "";
}

TEST_F(DialogTable, EveryLineOptionAndAnswerHasItsOwnTextInEachLanguage) {
    const auto keys = rawKeys();
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("lang ") + lang);
        Script::lang = lang;
        Text::resetTextSelectors();
        platform::log().clear();
        const auto& table = Text::Dialogs::instance();
        for (const auto& l : platform::log().lines())
            EXPECT_LT(l.level, platform::LogLevel::Warning) << l.message;
        size_t lines = 0;
        std::function<void(const std::string&, const json&)> check = [&](const std::string& id, const json& script) {
            ASSERT_TRUE(script.is_array()) << id;
            for (const auto& line : script) {
                ++lines;
                EXPECT_EQ(fault(line.value("text", ""), keys), "") << id << ": " << line.dump();
                if (line.contains("name")) {
                    const std::string name = line["name"];
                    EXPECT_FALSE(name.empty()) << id;
                    EXPECT_EQ(name.find("#NAME:"), std::string::npos) << id << ": " << name;
                }
                if (!line.contains("options")) continue;
                ASSERT_EQ(line["options"].size(), line["answers"].size()) << id;
                for (const auto& o : line["options"]) EXPECT_EQ(fault(o, keys), "") << id << ": " << o;
                for (const auto& a : line["answers"]) {
                    if (a.is_string()) EXPECT_EQ(fault(a, keys), "") << id << ": " << a;
                    else if (a.is_array()) check(id, a);
                    else
                        for (const char* cb : {"successCallback", "failedCallback"}) {
                            if (a[cb].is_string()) EXPECT_EQ(fault(a[cb], keys), "") << id << " " << cb;
                            else check(id, a[cb]);
                        }
                }
            }
        };
        for (const auto& [id, script] : table.table()) check(id, script);
        EXPECT_GT(lines, table.size());
    }
}

// The ids of the "default" group: the spots the maps place, the townspeople
// of the later towns, the lines story events give the actors they place.
std::vector<std::string> defaultIds() {
    std::vector<std::string> ids = {
        "hidden-sleep-tariq", "hidden-sleep-shaman", "hidden-sleep-tariq2", "hidden-sleep-tariq3", "hidden-sleep-tariq4",
        "hidden-sleep-tutorial", "hidden-sleep-eggs", "hidden-sleep-scorpion", "hidden-sleep-nr", "hidden-door-tutorial",
        "hidden-camel-statue",
        "hidden-statue-NRgate", "hidden-gold-statue", "hidden-bar-food", "hidden-bar-statue", "hidden-bar-poster",
        "hidden-bar1-drink", "hidden-bar1-noneed", "hidden-bar1-meja", "hidden-bar2-painting", "hidden-bar2-stage",
        "hidden-temple-moon", "hidden-temple-fish", "hidden-temple-cloud", "hidden-inventor-sign", "hidden-house-tutorial",
        "hidden-camel-locket-day", "hidden-camel-locket-day1", "hidden-camel-locket-night", "hidden-magdalene", "default",
        "Stranger", "Hamid", "Wolf", "lila-uplefthoody", "minister-dead", "jafar-dead", "balir-dead", "manasseh-dead",
        "ziba-tied", "Jameel-die", "Rebel-Husband", "Rebel-Sleep", "Reset-Potion-Peddler", "Cat", "Cry-Kid", "Cry-Girl", "misha-cry", "Camel", "magdalene",
        "Dunia-sleep", "GUARD-NR1", "GUARD-NR2", "restaurant-1", "restaurant-2", "restaurant-3", "restaurant-4",
        "NPC-CP", "Djinn-Cheat"};
    auto numbered = [&](const std::string& prefix, std::initializer_list<std::pair<int, int>> runs) {
        for (auto [from, to] : runs)
            for (int k = from; k <= to; ++k) ids.push_back(prefix + std::to_string(k));
    };
    numbered("hidden-inventor-", {{1, 7}});
    numbered("NPC-NR", {{1, 10}, {18, 18}, {23, 23}, {26, 27}, {29, 29}, {31, 31}, {34, 45}, {48, 50}, {52, 52}, {55, 88}});
    numbered("NPC-Zuhal", {{1, 7}});
    numbered("NPC-C", {{1, 14}});
    numbered("NPC-HDJ", {{1, 15}});
    numbered("Djinn-Cheat-Tariq", {{1, 3}});
    numbered("Djinn-Cheat-Zuhal", {{1, 3}});
    numbered("Djinn-Cheat-Rabab", {{1, 4}});
    numbered("Djinn-Cheat-Hadjara", {{1, 2}});
    return ids;
}

// A line's portrait names a bust the box can draw: its body in the expression the
// line asks for is on one of the bust sheets (a missing one shows a bare box).
TEST_F(DialogTable, EveryPortraitALineNamesIsOnTheBustSheets) {
    std::set<std::string> frames;
    for (int n = 1; n <= 7; ++n) {
        const auto sheet = platform::data().get("Image.HUD.bust.sprite" + std::to_string(n));
        ASSERT_TRUE(sheet && sheet->contains("frameIndex")) << "bust sheet " << n;
        for (const auto& [name, index] : (*sheet)["frameIndex"].items()) frames.insert(name);
    }
    std::set<std::string> missing;
    size_t portraits = 0;
    std::function<void(const Text::Json&)> walk = [&](const Text::Json& v) {
        if (v.is_object()) {
            if (auto img = v.find("img"); img != v.end() && img->is_object() && img->contains("body")) {
                ++portraits;
                const std::string body = (*img)["body"].get<std::string>() + "-" + img->value("expression", "default") + "-body";
                if (!frames.count(body)) missing.insert(body);
            }
            for (const auto& [k, x] : v.items()) walk(x);
        } else if (v.is_array()) {
            for (const auto& x : v) walk(x);
        }
    };
    walk(*platform::data().get("Text.Dialogs"));
    EXPECT_GT(portraits, 100u) << "the table's portraits were not found";
    EXPECT_EQ(missing, std::set<std::string>{});
}

TEST_F(DialogTable, TheDefaultGroupHoldsEveryTalkSpotTownspersonAndGuideLine) {
    const auto ids = defaultIds();
    ASSERT_EQ(ids.size(), 180u);
    const auto& table = Text::Dialogs::instance();
    for (const auto& id : ids) {
        ASSERT_NE(table.script(id), nullptr) << id;
        EXPECT_EQ(table.namespaces().at(id), "default") << id;
    }
    size_t inDefault = 0;
    for (const auto& [id, ns] : table.namespaces()) inDefault += ns == "default";
    EXPECT_EQ(inDefault, ids.size()) << "an id in the group that the game does not place";
}

// Each sleep spot asks, and its second answer either sleeps until the other
// half of the day where the hero wakes, or asks for its story event.
TEST_F(DialogTable, EverySleepSpotSendsTheHeroWhereHeWakesOrToItsEvent) {
    struct Spot {
        const char* id;
        const char* target; // "" for a spot that starts an event
        const char* section;
        double x, y;
        const char* event;
    };
    const Spot spots[] = {{"hidden-sleep-tariq", "tariq-residential", "2", 1363, 216, ""},
                          {"hidden-sleep-tariq2", "tariq-residential", "2", 1363, 216, ""},
                          {"hidden-sleep-tariq3", "tariq-residential", "2", 1363, 216, ""},
                          {"hidden-sleep-tariq4", "tariq-residential", "2", 1363, 216, ""},
                          {"hidden-sleep-shaman", "tariq", "2", 2009, 721, ""},
                          {"hidden-sleep-nr", "rebellion-HQ", "4", 2730, 1800, ""},
                          {"hidden-sleep-tutorial", "", "", 0, 0, "Zared-Wakeup"},
                          {"hidden-sleep-eggs", "", "", 0, 0, "Eggs-Room"},
                          {"hidden-sleep-scorpion", "", "", 0, 0, "Scorpion-Clue"},
                          {"hidden-lila-wait", "", "", 0, 0, "Hadjara-Start"}};
    const auto& table = Text::Dialogs::instance();
    for (const auto& s : spots) {
        SCOPED_TRACE(s.id);
        const json* script = table.script(s.id);
        ASSERT_TRUE(script && script->size() == 1u);
        const json& line = (*script)[0];
        EXPECT_EQ(line["isPartner"], true);
        ASSERT_EQ(line["options"].size(), 2u);
        EXPECT_TRUE(line["answers"][0].is_string()) << "the first option declines";
        const json& call = line["answers"][1]["functionCall"];
        if (*s.target) {
            EXPECT_EQ(call["name"], "sleep");
            EXPECT_EQ(call["target"], s.target);
            EXPECT_EQ(call["section"], s.section);
            EXPECT_EQ(call["portalID"], "pintu1");
            EXPECT_EQ(call["type"], "City");
            EXPECT_EQ(call["x"], s.x);
            EXPECT_EQ(call["y"], s.y);
            EXPECT_EQ(line["answers"][1]["successCallback"], json::array()) << "the box closes at once";
        } else {
            EXPECT_EQ(call["name"], "sleepTutorial");
            EXPECT_EQ(call["eventTrigger"], s.event);
        }
    }
}

// The siege's hidden spots and fallen fighters: the frozen corner asks, and its
// second answer starts Zima's scene without a word more; the dying rebel ends on
// the dead body's silence, spoken under his own name.
TEST_F(DialogTable, TheSiegeOfShammasHasItsHiddenSpotsAndItsFallen) {
    const auto& table = Text::Dialogs::instance();
    size_t inSiege = 0;
    for (const auto& [id, ns] : table.namespaces()) inSiege += ns == "Shammas-Invasion";
    EXPECT_EQ(inSiege, 19u);
    for (const char* id : {"hidden-archer-ladder", "hidden-park-alzirr", "hidden-shammas-zima", "corpse-1", "corpse-7"}) {
        ASSERT_NE(table.script(id), nullptr) << id;
        EXPECT_EQ(table.namespaces().at(id), "Shammas-Invasion") << id;
    }
    const json& zima = (*table.script("hidden-shammas-zima"))[0];
    ASSERT_EQ(zima["answers"].size(), 2u);
    EXPECT_TRUE(zima["answers"][0].is_array()) << "Jameel refuses";
    EXPECT_EQ(zima["answers"][1]["functionCall"]["name"], "sleepTutorial");
    EXPECT_EQ(zima["answers"][1]["functionCall"]["eventTrigger"], "Shammas-Invasion-Zima-Recurrent");
    EXPECT_EQ(zima["answers"][1]["successCallback"], json::array());
    const json& before = *table.script("hidden-park-alqadim-before");
    const json& after = *table.script("hidden-park-alqadim");
    EXPECT_EQ(before[0]["text"], after[0]["text"]);
    EXPECT_EQ(before.size(), 2u);
    EXPECT_EQ(after.size(), 1u);
    const json& dying = *table.script("corpse-5");
    ASSERT_EQ(dying.size(), 3u);
    EXPECT_EQ(dying[2]["text"], (*table.script("corpse-1"))[0]["text"]);
    EXPECT_EQ(dying[2]["name"], dying[0]["name"]);
    EXPECT_NE(dying[2]["name"], (*table.script("corpse-1"))[0]["name"]);
}

} // namespace
