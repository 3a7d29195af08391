// The process around the game: a termination signal ends it as its own exit
// does, and a run leaves no temporary folder behind.
#include "MirageRun.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class Process : public e2e::Scenario {
protected:
    std::vector<std::string> game() {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        return {"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle"};
    }
};

TEST_F(Process, ATerminationSignalEndsTheGameAtOnceSavingAsItsExitDoes) {
    auto args = game();
    args.insert(args.end(), {"--documents", docs().string(), "--dump", dumpArg(120, "up.json")});
    // Made before the fork: the child only opens, duplicates and executes.
    std::vector<char*> argv{const_cast<char*>(MIRAGE_BINARY)};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outName = file("out.txt").string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execv(MIRAGE_BINARY, argv.data());
        ::_exit(127);
    }
    // No frame limit: the game runs until something ends it.
    auto waitFor = [&](auto done, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    int status = 0;
    bool ended = false;
    auto hasEnded = [&] { return ended || (ended = ::waitpid(pid, &status, WNOHANG) == pid); };
    bool up = waitFor([&] { return hasEnded() || fs::exists(file("up.json")); }, 120);
    if (up && !ended) ::kill(pid, SIGTERM); // the dump is renamed into place whole
    bool stopped = waitFor(hasEnded, 10);
    if (!stopped) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(up) << e2e::slurp(file("out.txt"));
    ASSERT_EQ(json("up.json")["scene"]["isGameLoaded"], true);
    ASSERT_TRUE(stopped) << "the game went on after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "the game died of the signal instead of ending";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The exit wrote the app-wide save whole, as a normal exit does.
    auto save = Json::parse(e2e::slurp(docs() / "appSave"), nullptr, false);
    ASSERT_TRUE(save.is_object());
    EXPECT_TRUE(save.contains("IndependentSave")) << save.dump();
    for (auto& e : fs::directory_iterator(docs())) EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(Process, ARunLeavesNoTemporaryFolder) {
    fs::create_directories(file("tmp"));
    auto args = game();
    args.insert(args.end(), {"--frames", "30", "--dump", dumpArg(29, "d.json")});
    auto r = run(args, "TMPDIR=" + e2e::shellQuote(file("tmp").string()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(fs::exists(file("d.json"))) << "the game ran";
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(file("tmp"))) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
}

} // namespace
