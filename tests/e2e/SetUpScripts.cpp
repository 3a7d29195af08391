// What a new user meets first: scripts/play without a display, the files a run leaves in the
// clone, and the README's examples and list of build settings.
#include "MirageRun.h"

#include <regex>

namespace {

namespace fs = std::filesystem;

class FirstSteps : public e2e::Scenario {};

TEST_F(FirstSteps, WithoutADisplayItStopsBeforeBuilding) {
    // Stand-ins for the tools the script would run first: each leaves a mark.
    fs::path bin = file("bin");
    for (const char* tool : {"cmake", "apt-get", "dpkg-query", "sudo"})
        writeFile(bin / tool, "#!/bin/sh\ntouch " + e2e::shellQuote(file(std::string("ran-") + tool).string()) + "\n");
    fs::permissions(bin, fs::perms::owner_all, fs::perm_options::add);
    for (auto& f : fs::directory_iterator(bin)) fs::permissions(f, fs::perms::owner_exec, fs::perm_options::add);
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY PATH=" + e2e::shellQuote(bin.string()) + ":/usr/bin:/bin " +
                      e2e::shellQuote(std::string(MIRAGE_SOURCE_DIR) + "/scripts/play") + " 2>" +
                      e2e::shellQuote(file("err.txt").string());
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string err = e2e::slurp(file("err.txt"));
    EXPECT_NE(err.find("No display found"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_NE(err.find("build/shot.png"), std::string::npos) << err; // the suggestion writes under build/
    for (const char* tool : {"cmake", "apt-get", "dpkg-query", "sudo"})
        EXPECT_FALSE(fs::exists(file(std::string("ran-") + tool))) << tool << " ran before the display check";
}

// What a headless run writes by default where it runs (a screenshot or probe named without a
// folder) never shows as a change of the clone.
TEST_F(FirstSteps, WhatTheGameWritesInTheCloneIsIgnored) {
    std::string git = "git -C " + e2e::shellQuote(MIRAGE_SOURCE_DIR);
    if (std::system((git + " rev-parse >/dev/null 2>&1").c_str()) != 0) GTEST_SKIP() << "not a git checkout";
    for (const char* name : {"shot.png", "dump.json", "build/shot.png"})
        EXPECT_EQ(std::system((git + " check-ignore -q " + name).c_str()), 0) << name << " is not ignored";
    for (const char* kept : {"README.md", "data/Text/NewGameState.json", "assets/Title/White.png"})
        EXPECT_NE(std::system((git + " check-ignore -q " + kept).c_str()), 0) << kept << " would be ignored";
}

// The README lists every build setting, and its examples write under build/ or a temporary folder.
TEST_F(FirstSteps, TheReadmeListsEveryBuildSettingAndWritesOutsideTheClone) {
    std::string readme = e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "README.md");
    auto settings = nlohmann::json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "data/Text/NewGameState.json"));
    ASSERT_TRUE(settings.is_object());
    for (auto& [key, value] : settings.items())
        EXPECT_NE(readme.find("`" + key + "`"), std::string::npos) << "the README does not list " << key;
    std::regex written(R"(--(screenshot|dump) (\w+):(\S+))");
    int examples = 0;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), written); it != std::sregex_iterator(); ++it) {
        std::string frame = (*it)[2], path = (*it)[3];
        if (frame == "FRAME") continue; // the option's own description
        ++examples;
        EXPECT_TRUE(path.rfind("build/", 0) == 0 || path.rfind("/tmp/", 0) == 0) << (*it)[0] << " writes into the clone";
    }
    EXPECT_GT(examples, 0);
}

} // namespace
