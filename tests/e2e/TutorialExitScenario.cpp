// The tutorial's third street after its fight, played as the story's first chain plays it: the
// arrow on the door back to the second street, which the story has shut (the street is rebuilt
// without the streets behind the hero), is drawn shut; the arrow of the way on is drawn open; and
// the hero leaves by that drawn exit, into the scene of the split.
#include <sstream>

#include "e2e/MirageRun.h"
#include "e2e/Playthrough.h"

namespace {

using Json = nlohmann::json;

class TutorialExit : public e2e::Scenario {};

// The alpha the field draws the arrow picture with, or -1 when it draws none.
double arrowAlpha(const Json& dump, const std::string& name) {
    const Json* n = e2e::findNode(dump["display"], [&](const Json& o) { return o.value("name", "") == name && o.value("visible", false); });
    return n ? n->value("alpha", 1.0) : -1;
}

bool started(const Json& d, const std::string& event) {
    for (const auto& e : d["scene"]["EventManager"]["eventLog"])
        if (e["event"] == event && e["phase"] == "start") return true;
    return false;
}

TEST_F(TutorialExit, TheThirdStreetShowsItsShutWayBackShutAndIsLeftByItsDrawnExit) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_FALSE(chains.empty());
    ASSERT_EQ(chains.front().name, "Tutorial-To-Tariq");
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // After the street's fight the hero walks east and up to the way on; by 7280 its scene plays.
    const long street = 7005, left = 7455;
    std::string timeline;
    std::istringstream lines(chains.front().timeline("1"));
    for (std::string line; std::getline(lines, line);)
        if (std::stol(line) <= left) timeline += line + "\n";
    const auto d = playDumping(timeline, std::vector<long>{street, left},
                               {"--headless", "--frames", std::to_string(left + 1), "--set", "isSplashScreen=false", "--set",
                                "gameMode=menu", "--set", "lang=1"},
                               "display,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.portals,scene.EventManager,log");
    const Json& s = d.at(street);
    ASSERT_TRUE(e2e::gameLoaded(s, "Tutorial"));
    ASSERT_EQ(s["scene"]["field"]["section"], "3");
    for (const auto& p : s["scene"]["field"]["portals"])
        EXPECT_FALSE(p["section"] == "3" && p["target"] == "2") << "the story shut the way back: no door is made there";
    const double back = arrowAlpha(s, "decor-desert-arrow-left"), on = arrowAlpha(s, "decor-desert-arrow-right");
    ASSERT_GE(back, 0) << "the arrow on the shut door is drawn";
    EXPECT_LT(back, 0.8) << "the arrow on the shut door back to the second street looks open";
    EXPECT_DOUBLE_EQ(on, 1) << "the arrow of the way on does not look open";
    ASSERT_TRUE(e2e::gameLoaded(d.at(left)));
    EXPECT_TRUE(started(d.at(left), "Tutorial-Split-Tutorial-Dagger")) << "the hero did not leave the street by its drawn exit";
}

} // namespace
