// The town of Tariq and a dungeon near it, each entered as a headless run: the
// map is built on its start section, its doors are out, and the townspeople of
// the story's moment stand there (after the hero's first morning, at noon).
#include "MirageRun.h"

#include <fstream>
#include <set>

namespace {

using Json = nlohmann::json;

struct Visit {
    const char *map, *type;
    std::set<std::string> doors;  // section/target of the doors the start state shows
    std::set<std::string> people; // aliases this moment of the story shows
};

// Townspeople wait on the map until their lines are written; the run shows
// those the map places.
std::set<std::string> placedOnMap(const Visit& v) {
    std::ifstream in(std::string(MIRAGE_SOURCE_DIR) + "/data/Image/" + v.type + "/" + v.map + "/" + v.map + ".json");
    Json m = Json::parse(in, nullptr, false);
    std::set<std::string> out;
    if (m.is_object() && m.contains("npc"))
        for (auto& n : m["npc"]) out.insert(n.value("alias", ""));
    return out;
}

class TariqMaps : public e2e::Scenario {};

TEST_F(TariqMaps, EachTownMapAndADungeonOpensOnItsStartWithItsDoorsAndPeople) {
    const Visit visits[] = {
        {"tariq", "City", {"1/2", "2/1", "1/tariq-residential", "1/tariq-market", "1/Dulshara"}, {"Yaqin", "Sanaz2", "vabette-1", "Hethie"}},
        {"tariq-market", "City", {"1/tariq"}, {"Kareem2", "Dastan", "tariq-rare", "auction-guard3", "Goltas"}},
        {"tariq-residential", "City", {"1/2", "2/1", "1/tariq"}, {}},
        {"black-market", "City", {"1/2", "2/1", "1/tariq-market"}, {"bm-4", "Ankaa"}},
        {"tariq2", "City", {"1/tariq-market2"}, {"Cat", "side-quest-25-1"}},
        {"tariq-market2", "City", {"1/tariq2", "1/black-market"}, {}},
        {"DungeonToad", "Battle", {"1/2", "2/1", "2/3", "3/2", "3/4", "4/3"}, {}},
    };
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(docs() / "EulaVersion.txt", "20260101");
    for (const auto& v : visits) {
        SCOPED_TRACE(v.map);
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      std::string("sceneCurrent=") + v.map, "--set", std::string("sceneType=") + v.type, "--set", "period=noon",
                      "--set", R"(startedEvent={"default": {"Get-Dagger": true, "Zared-Wakeup": true, "Tutorial-Djinn": true}})",
                      "--frames", "91", "--dump", dumpArg(90, "d.json", "log,scene.isGameLoaded,scene.field")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json("d.json");
        ASSERT_TRUE(e2e::gameLoaded(d, v.map));
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        for (auto& l : d["log"]) EXPECT_NE(l["level"], "WARNING") << l["message"];
        const Json& f = d["scene"]["field"];
        EXPECT_EQ(f["type"], v.type);
        EXPECT_EQ(f["section"], "1");
        EXPECT_TRUE(f["ready"].get<bool>());
        std::set<std::string> doors;
        for (auto& p : f["portals"]) doors.insert(p["section"].get<std::string>() + "/" + p["target"].get<std::string>());
        EXPECT_EQ(doors, v.doors);
        const auto onMap = placedOnMap(v);
        std::set<std::string> want, shown;
        for (const auto& a : v.people)
            if (onMap.count(a)) want.insert(a);
        for (auto& n : f["npcs"]) shown.insert(n["alias"].get<std::string>());
        EXPECT_EQ(shown, want);
    }
}

} // namespace
