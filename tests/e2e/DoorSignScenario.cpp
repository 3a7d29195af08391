// A way out of a map names where it leads by its arrow, as the area card there will, in
// each language: New Rabab's two exits side by side at its bottom right (to the world map
// and to the camel gate) read apart, and every way out of the square has its sign.
#include <set>

#include "e2e/MirageRun.h"

namespace {

using Json = nlohmann::json;

struct Language {
    const char* code;
    const char* file; // its place names
};
const Language kLanguages[] = {{"0", "ID/TownList-Localized-id"}, {"1", "EN/TownList-Localized-en"}, {"2", "JP/TownList-Localized-jp"}};

class DoorSign : public e2e::Scenario {};

TEST_F(DoorSign, NewRababsWaysOutNameWhereTheyLeadInEachLanguage) {
    const Json map = Json::parse(e2e::slurp(std::string(MIRAGE_SOURCE_DIR) + "/data/Image/City/new-rabab/new-rabab.json"));
    for (const auto& l : kLanguages) {
        SCOPED_TRACE(std::string("language ") + l.code);
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        const Json names = Json::parse(e2e::slurp(std::string(MIRAGE_SOURCE_DIR) + "/data/Text/" + l.file + ".json"));
        // Near the two exits at the bottom right.
        auto d = playDumping(std::string("150 event testPlacePlayer {\"x\": 2060, \"y\": 1150}\n"), std::vector<long>{280},
                             {"--headless", "--frames", "281", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                              "--set", "sceneCurrent=new-rabab", "--set", "sceneType=City", "--set", "lang=" + std::string(l.code)},
                             "display,scene.isGameLoaded,scene.field.current,log");
        ASSERT_TRUE(e2e::gameLoaded(d[280], "new-rabab"));
        std::multiset<std::string> shown, seen;
        e2e::findNode(d[280]["display"], [&](const Json& n) {
            if (n.value("name", "") == "doorSignText" && n.value("visible", false)) {
                shown.insert(n.value("text", ""));
                const Json& b = n["bounds"];
                if (b["xMin"] >= 0 && b["xMax"] <= 568 && b["yMin"] >= 0 && b["yMax"] <= 320) seen.insert(n.value("text", ""));
            }
            return false;
        });
        // Every way out of the square, by the name of the place it leads to.
        std::multiset<std::string> wanted;
        for (const auto& [section, targets] : map["portal"].items())
            for (const auto& [target, doors] : targets.items())
                for (const auto& [id, door] : doors.items())
                    if (door.value("type", "") != "section") wanted.insert(names.at(door.value("target", "")).at("displayName").get<std::string>());
        EXPECT_EQ(shown, wanted);
        // The two side by side, both on the screen, each its own.
        const std::string gate = names.at("camel-gate").at("displayName"), desert = names.at("Dulshara").at("displayName");
        EXPECT_NE(gate, desert);
        EXPECT_EQ(seen.count(gate), 1u) << "the camel gate's way out is not named on the screen";
        EXPECT_EQ(seen.count(desert), 1u) << "the world map's way out is not named on the screen";
    }
}

} // namespace
