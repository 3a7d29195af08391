#pragma once
// Runs the game on the tutorial's battle map or in a town with the pause
// menu's pages to hand: the probe's system page, its cards and the pop-up's
// buttons, and taps on what a dump showed.
#include "MirageRun.h"

#include <map>
#include <sstream>

namespace e2e {

class JournalRun : public Scenario {
protected:
    using Json = nlohmann::json;

    // `fresh`: an app-wide save that holds only the agreement; else the one the last run left.
    std::vector<std::string> onTutorialMap(long frames, const std::string& lang = "1", bool fresh = true) {
        if (fresh) writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        return {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial",
                "--set", "sceneType=Battle", "--set", "lang=" + lang, "--frames", std::to_string(frames)};
    }
    // Runs the timeline with a dump of `parts` at each frame given.
    std::map<long, Json> play(const std::string& timeline, const std::vector<long>& at, std::vector<std::string> args,
                              const std::string& parts) {
        return playDumping(timeline, at, std::move(args), parts);
    }
    static const Json& questPage(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["Quest"]; }
    static std::vector<std::string> listed(const Json& d) {
        std::vector<std::string> out;
        for (auto& e : questPage(d)["entries"]) out.push_back(e["name"].get<std::string>() + (e["isCompleted"] == true ? "*" : ""));
        return out;
    }
    static std::string tap(long f, const Json& xy) {
        std::ostringstream s;
        s << f << " tap " << xy["x"].get<double>() << " " << xy["y"].get<double>() << "\n";
        return s.str();
    }
    static const Json& systemPage(const Json& d) { return d["scene"]["HUD"]["PauseMenu"]["pages"]["System"]; }
    static const Json& card(const Json& d, const char* page, int slot) { return systemPage(d)[page]["cards"][slot]; }
    static std::string popUpButton(const Json& d, const std::string& id, long f) {
        for (auto& b : d["scene"]["HUD"]["PopUp"]["buttons"])
            if (b["id"] == id) return tap(f, b);
        ADD_FAILURE() << "no pop-up button " << id << " in " << d["scene"]["HUD"]["PopUp"].dump();
        return "";
    }
    static std::string popUpText(const Json& d) {
        const auto& t = d["scene"]["HUD"]["PopUp"]["text"];
        std::string s = t.is_string() ? t.get<std::string>() : "";
        for (size_t at; (at = s.find(" \n")) != std::string::npos;) s.replace(at, 2, " ");
        return s;
    }
    std::vector<std::string> inTown(long frames, bool fresh = true) {
        auto a = onTutorialMap(frames, "1", fresh);
        for (auto& v : a) {
            if (v == "sceneCurrent=Tutorial") v = "sceneCurrent=tariq-market";
            if (v == "sceneType=Battle") v = "sceneType=City";
        }
        return a;
    }
    static constexpr const char* SYSTEM_PARTS = "scene.isGameLoaded,scene.field.current,scene.HUD.PauseMenu.open,"
                                                "scene.HUD.PauseMenu.pages.System,scene.HUD.PopUp,scene.ItemManager,log";
    static constexpr const char* OPEN_SAVE = "30 event displayHUD {\"mode\":\"default\"}\n"
                                             "40 event displayPauseMenu {\"tab\":\"System\",\"page\":\"save\"}\n";
    static constexpr const char* PARTS = "scene.isGameLoaded,scene.field.current,scene.HUD.PauseMenu.pages.Quest,"
                                         "scene.HUD.PopUp,scene.ItemManager,log";
};

} // namespace e2e
