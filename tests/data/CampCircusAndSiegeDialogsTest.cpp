// The dialog groups of the camel's camp, the carnival's blocked spot and the
// siege's hidden spots and fallen: each holds its ids in order, and in each
// language every line, option and answer has words of its own; the hero's
// lines are spoken under the player's name.
#include <gtest/gtest.h>

#include "DialogsInLanguage.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Script/Globals.h"
#include "Text/Dialogs.h"
#include "Text/Localized.h"
#include "platform/DataModules.h"

namespace {

using nlohmann::json;

struct Group {
    std::string ns;
    std::vector<std::string> ids;
};

std::vector<Group> groups() {
    Group camp{"Get-Camel", {"hidden-camp-camel-get"}};
    for (int n = 1; n <= 8; ++n) camp.ids.push_back("NPC-CAM-" + std::to_string(n));
    camp.ids.insert(camp.ids.end(), {"Lila-downleft-CAM", "Camel-Zared"});
    Group siege{"Shammas-Invasion",
                {"hidden-archer-ladder", "hidden-park-before", "hidden-park-gate", "hidden-park-fish", "hidden-park-ziv",
                 "hidden-park-wisteria", "hidden-park-alqadim-before", "hidden-park-alqadim", "hidden-park-bog",
                 "hidden-park-aslan", "hidden-park-alzirr", "hidden-shammas-zima"}};
    for (int n = 1; n <= 7; ++n) siege.ids.push_back("corpse-" + std::to_string(n));
    return {camp, {"Circus-Start", {"NPC-BLOCKCS-NOON", "NPC-BLOCKCS-NIGHT"}}, {"Circus-Lady-First", {"NPC-BLOCKCLF-NIGHT"}}, siege};
}

// The raw table's ids of a namespace in order, and every text key the table names.
std::vector<std::string> idsOf(const std::string& ns, std::set<std::string>& keys) {
    std::vector<std::string> out;
    std::string current;
    std::function<void(const json&)> collect = [&](const json& v) {
        if (v.is_string()) keys.insert(v.get<std::string>());
        else if (v.is_array())
            for (const auto& x : v) collect(x);
        else if (v.is_object())
            for (const char* k : {"text", "options", "answers", "successCallback", "failedCallback"})
                if (v.contains(k)) collect(v[k]);
    };
    for (const auto& e : (*platform::data().get("Text.Dialogs"))["entries"]) {
        if (e.contains("namespace")) current = e["namespace"].get<std::string>();
        else {
            if (current == ns) out.push_back(e["id"]);
            if (e.contains("script")) collect(e["script"]);
        }
    }
    return out;
}

class CampCircusAndSiegeDialogs : public DialogsInLanguage {};

TEST_P(CampCircusAndSiegeDialogs, EachGroupHoldsItsIdsInOrderWithWordsForEveryLineUnderItsSpeaker) {
    const auto& table = Text::Dialogs::instance();
    for (const auto& g : groups()) {
        SCOPED_TRACE(g.ns);
        std::set<std::string> keys;
        EXPECT_EQ(idsOf(g.ns, keys), g.ids);
        for (const auto& id : g.ids) {
            SCOPED_TRACE(id);
            const json* script = table.script(id);
            ASSERT_NE(script, nullptr);
            EXPECT_EQ(table.namespaces().at(id), g.ns);
            std::function<void(const json&)> check = [&](const json& lines) {
                ASSERT_TRUE(lines.is_array());
                for (const auto& line : lines) {
                    const std::string text = line.value("text", "");
                    EXPECT_FALSE(text.empty()) << line.dump();
                    EXPECT_EQ(keys.count(text), 0u) << "the key shows bare: " << text;
                    // The hero's line carries no name: the plate shows the one the player chose.
                    if (line.value("isPartner", false)) EXPECT_FALSE(line.contains("name")) << line.dump();
                    else EXPECT_FALSE(line.value("name", "").empty()) << line.dump();
                    for (const auto& o : line.value("options", json::array())) {
                        EXPECT_FALSE(o.get<std::string>().empty());
                        EXPECT_EQ(keys.count(o.get<std::string>()), 0u) << o;
                    }
                    for (const auto& a : line.value("answers", json::array()))
                        if (a.is_array()) check(a);
                        else if (a.is_object() && a["failedCallback"].is_array()) check(a["failedCallback"]);
                }
            };
            check(*script);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CampCircusAndSiegeDialogs, ::testing::Values("0", "1", "2"));

} // namespace
