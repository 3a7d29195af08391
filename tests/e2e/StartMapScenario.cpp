// A start map that does not exist, and a huge value in the settings: the game
// says so in one short line and starts on the build's own map. The README's
// recipe to start on a map works, as written, in a fresh folder.
#include "MirageRun.h"

#include <sstream>

namespace {

namespace fs = std::filesystem;

class StartMap : public e2e::Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }
    e2e::RunResult start(const std::string& map) {
        return run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                    "sceneCurrent=" + map, "--frames", "60", "--dump", dumpArg(59, "d.json")});
    }
    static std::vector<std::string> linesWith(const nlohmann::json& dump, const std::string& part) {
        std::vector<std::string> out;
        for (auto& l : dump["log"])
            if (l["message"].get<std::string>().find(part) != std::string::npos) out.push_back(l["message"]);
        return out;
    }
};

TEST_F(StartMap, AMapThatDoesNotExistGivesOneLineAndTheBuildsOwnStartMap) {
    auto r = start("Nowhere");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    auto said = linesWith(d, "Nowhere");
    ASSERT_EQ(said.size(), 1u) << d["log"].dump(1);
    EXPECT_NE(said[0].find("does not exist; starting on the build's own, \"Tutorial\""), std::string::npos) << said[0];
    auto& f = d["scene"]["field"];
    EXPECT_EQ(f["current"], "Tutorial");
    EXPECT_TRUE(f["ready"].get<bool>());
    EXPECT_EQ(d["scene"]["LoadingScreen"]["shown"], false); // not a black screen for ever
}

TEST_F(StartMap, AHugeValueIsCutInTheLogWithItsLength) {
    auto r = start(std::string(100000, 'x'));
    ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 500);
    EXPECT_LT(r.err.size(), 4000u) << r.err.substr(0, 500);
    auto d = json("d.json");
    auto said = linesWith(d, "xxxxxxxxxx");
    ASSERT_FALSE(said.empty());
    for (auto& line : said) {
        EXPECT_LT(line.size(), 1200u);
        EXPECT_NE(line.find("(100000 characters)"), std::string::npos) << line.substr(0, 300);
    }
    EXPECT_EQ(d["scene"]["field"]["current"], "Tutorial");
}

// The indented block after the README's "### Starting on a map", as a shell script.
std::string readmeRecipe() {
    std::istringstream in(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "README.md"));
    std::string line, script;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (line.rfind("### ", 0) == 0) inSection = line == "### Starting on a map";
        else if (inSection && line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
        else if (inSection && !script.empty() && !line.empty()) break;
    }
    return script;
}

TEST(ReadmeRecipe, StartsOnTheTutorialMapInAFreshFolderAsWritten) {
    const std::string script = readmeRecipe();
    ASSERT_NE(script.find("build/mirage"), std::string::npos) << script;
    // A fresh folder whose build/ holds the game binary, as a clone's does.
    const fs::path here = fs::temp_directory_path() / ("mirage-readme-" + std::to_string(::getpid()));
    fs::remove_all(here);
    fs::create_directories(here / "build");
    fs::create_symlink(MIRAGE_BINARY, here / "build" / "mirage");
    std::ofstream(here / "recipe.sh") << "set -e\n" << script;
    const std::string cmd = "cd " + e2e::shellQuote(here.string()) + " && bash recipe.sh >out.txt 2>err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << script << e2e::slurp(here / "err.txt");
    auto d = nlohmann::json::parse(e2e::slurp(here / "build" / "tutorial.json"), nullptr, false);
    ASSERT_FALSE(d.is_discarded()) << script;
    EXPECT_EQ(d["scene"]["isGameLoaded"], true) << "no licence page in the way";
    EXPECT_EQ(d["scene"]["field"]["current"], "Tutorial");
    EXPECT_TRUE(fs::exists(here / "build" / "tutorial.png"));
    if (!HasFailure()) fs::remove_all(here);
}

} // namespace
