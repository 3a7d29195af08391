// The current-task panel follows the story: the talk that finishes a task shows the
// next task on the panel the moment the field is handed back, never the one it
// finished. Played as the playthrough plays it, in Japanese, from the quake cave's
// slot through the clock man's clue to the black market's talk in the market.
#include "SlotPlay.h"

#include <algorithm>
#include <functional>

namespace {

using Json = nlohmann::json;

// The panel's drawn texts, while it shows.
std::vector<std::string> drawnPanelTexts(const Json& dump) {
    std::vector<std::string> out;
    std::function<void(const Json&, bool, bool)> walk = [&](const Json& n, bool shown, bool inPanel) {
        shown = shown && n.value("visible", true) && n.value("alpha", 1.0) > 0;
        inPanel = inPanel || n.value("name", "") == "RecentTask";
        if (!shown) return;
        if (inPanel && n.contains("text") && n["text"].is_string()) out.push_back(n["text"]);
        if (n.contains("children"))
            for (const auto& c : n["children"]) walk(c, shown, inPanel);
    };
    walk(dump["display"], true, false);
    return out;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class TaskPanel : public e2e::SlotPlay {};

TEST_F(TaskPanel, TheBlackMarketTalksEndChangesTheTaskPanelAtOnce) {
    const std::string lang = "2";
    playFrom("Quake-Cave", {"Misha-Clue"}, lang);
    if (HasFatalFailure()) return;

    // The two tasks of the black market's quest, as the dictionary of the run gives them.
    const Json quests = Json::parse(e2e::slurp(std::string(MIRAGE_SOURCE_DIR) + "/data/Text/JP/Quests-Localized-jp.json"));
    const std::string meet = quests["black-market"]["tasks"][0]["description"], next = quests["black-market"]["tasks"][1]["description"];

    const long checked = chain("Black-Market-Spring").frameOf("quest", 3688);
    std::vector<long> frames;
    for (long f = 400; f <= checked; f += 6) frames.push_back(f);
    const auto dumps = dumpsOf("Black-Market-Spring", frames, lang,
                               "log,display,scene.isGameLoaded,scene.type,scene.field.current,scene.HUD.RecentTask");
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    bool talked = false, shownAfter = false;
    for (const auto& [frame, d] : dumps) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (d["scene"]["type"] == "Event") talked = true;
        const auto texts = drawnPanelTexts(d);
        if (!talked) {
            if (!texts.empty() && d["scene"]["field"]["current"] == "tariq-market") {
                EXPECT_TRUE(has(texts, meet));
            }
            continue;
        }
        if (texts.empty()) continue;
        EXPECT_FALSE(has(texts, meet)) << "the panel still reads the finished task " << meet;
        EXPECT_TRUE(has(texts, next)) << "the panel reads " << Json(texts).dump();
        shownAfter = true;
    }
    EXPECT_TRUE(talked) << "the black market's talk never played";
    EXPECT_TRUE(shownAfter) << "the task panel never showed after the talk";
    const auto& last = dumps.rbegin()->second;
    EXPECT_EQ(last["scene"]["field"]["current"], "tariq-market");
    EXPECT_EQ(last["scene"]["HUD"]["RecentTask"]["taskName"], "black-market2");
}

} // namespace
