// A dump of some paths holds, path by path, what the whole probe holds on the
// same frame: the HUD and the field build only the keys a dump asks of them,
// and leaving the rest out must change nothing of what is asked.
#include "MirageRun.h"
#include "PlayerSight.h"

namespace {

namespace fs = std::filesystem;

class ProbeParts : public e2e::Scenario {};

// The value at a dotted path, or null where the dump has none.
nlohmann::json atPath(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* at = &dump;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t dot = std::min(path.find('.', from), path.size());
        const std::string key = path.substr(from, dot - from);
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
        from = dot + 1;
    }
    return *at;
}

TEST_F(ProbeParts, EachAskedPathHoldsWhatTheWholeProbeHoldsOnTheSameFrame) {
    struct Scene {
        const char *map, *kind;
    };
    // Paths of the sight dumps, more of the HUD and the field, a path under a part
    // that is absent and a key the game does not have.
    std::string paths = std::string(e2e::kSightParts) +
                        ",scene.HUD.panels,scene.HUD.PauseMenu.pages.System,scene.HUD.PauseMenu.tabs,scene.HUD.PauseMenu.itemSlot,"
                        "scene.HUD.Actions.attackBtn,scene.field.player,scene.QuestManager.locked,"
                        "scene.field.objects,scene.field.layers,scene.field.bodies,scene.field.portals,scene.field.noSuchKey,"
                        "scene.HUD.noSuchPart.visible,scene.isGameLoaded";
    // A part asked whole beside a path below it gives the whole part.
    const std::string wholeParts = "scene.field,scene.field.enemies,scene.HUD.PauseMenu,scene.HUD.PauseMenu.open";
    auto split = [](const std::string& list) {
        std::vector<std::string> each;
        for (size_t from = 0; from <= list.size();) {
            const size_t comma = std::min(list.find(',', from), list.size());
            each.push_back(list.substr(from, comma - from));
            from = comma + 1;
        }
        return each;
    };
    for (const Scene& s : {Scene{"tariq", "City"}, Scene{"Tutorial", "Battle"}}) {
        fs::remove_all(docs());
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        auto r = run({"--headless", "--seed", "7", "--frames", "300", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", std::string("sceneCurrent=") + s.map, "--set", std::string("sceneType=") + s.kind,
                      "--dump", dumpArg(240, "whole.json"), "--dump", dumpArg(240, "some.json", paths),
                      "--dump", dumpArg(240, "wholeParts.json", wholeParts)});
        ASSERT_EQ(r.exitCode, 0) << s.map << ": " << r.err;
        const auto whole = json("whole.json");
        const auto some = json("some.json");
        const auto parts = json("wholeParts.json");
        ASSERT_TRUE(e2e::gameLoaded(whole, s.map)) << s.map;
        ASSERT_FALSE(atPath(whole, "scene.field.enemies").is_null()) << s.map;
        EXPECT_EQ(some["frame"], whole["frame"]);
        for (const auto& p : split(paths))
            EXPECT_EQ(atPath(some, p), atPath(whole, p)) << s.map << ": " << p;
        for (const auto& p : split(wholeParts))
            EXPECT_EQ(atPath(parts, p), atPath(whole, p)) << s.map << ": " << p << ", asked beside its part";
    }
}

} // namespace
