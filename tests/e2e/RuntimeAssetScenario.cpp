// The run-time asset build against a local HTTP server of the test's own that
// publishes a remote asset state and numbered zip packages made here from our
// own art: the first start downloads and unpacks them and draws from the
// documents folder, the next downloads nothing, and broken packages are
// refused without touching anything outside the asset folders.
#include "MirageRun.h"

#include <set>

#include "LocalHttpServer.h"
#include "ZipMaker.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::ZipEntry;

// Pictures the tutorial battle draws, one per package, from the art the build made.
const char* const kPackaged[] = {"Image/Background/tile/desert-01a.png", "Image/Building/tutorial-rumah1.png",
                                  "Image/HUD/HUD.png"};

// The server and the documents folder both last for a whole test. A second start() therefore finds
// what the first one installed, and the server's hit counts add up over the starts.
class RuntimeAssets : public e2e::Scenario {
protected:
    fs::path art() const { return fs::path(MIRAGE_BINARY).parent_path() / "art"; }
    // The port is known only from the running server, so the address is built on each call; the
    // game's setting and the package list both use it.
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server.port()) + "/assets/"; }
    // Each call writes the same made.zip and hands back its bytes, so several packages can be
    // built one after another. EXPECT is used because ASSERT cannot return from a function that
    // yields a value.
    std::string zipBytes(const std::vector<ZipEntry>& entries) {
        EXPECT_TRUE(testsupport::makeZip(file("made.zip"), entries));
        return e2e::slurp(file("made.zip"));
    }
    // Publishes packages 1..n and the state that lists them.
    void publish(const std::vector<std::string>& packages) {
        // Versions and file names count from 1 while the vector counts from 0: packages[0] is
        // served as package-1.zip with version 1.
        Json list = Json::array();
        for (std::size_t i = 0; i < packages.size(); ++i) {
            std::string name = "package-" + std::to_string(i + 1) + ".zip";
            server.set("/assets/" + name, {packages[i], 200, 0});
            list.push_back({{"version", i + 1}, {"url", base() + name}});
        }
        server.set("/assets/remote_asset_state.json",
                   {Json{{"minimumversion", 1}, {"packages1", list}}.dump(), 200, 0});
    }
    // The entry keeps the picture's path relative to the art folder, so the unpacked file is
    // expected at that same path under the documents folder.
    std::string picturePackage(const std::string& picture) {
        return zipBytes({{picture, e2e::slurp(art() / picture)}});
    }
    Json start(int frames, const std::vector<std::string>& more = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> a{"--headless", "--art", "none", "--set", "useRuntimeAsset=true", "--set",
                                   "isSplashScreen=false", "--set", "gameMode=default", "--set",
                                   "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set",
                                   "remoteAssetURL=" + base(), "--frames", std::to_string(frames), "--dump",
                                   dumpArg(frames - 1, "d.json", "log,currentScene,render,scene.isGameLoaded,scene.RuntimeAssetManager")};
        // Stand-ins are counted as a frame is drawn.
        a.insert(a.end(), {"--screenshot", std::to_string(frames - 1) + ":" + file("shot.png").string()});
        a.insert(a.end(), more.begin(), more.end());
        auto r = run(a);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json("d.json");
    }
    // Parsing is told not to throw, so text that is no JSON gives a discarded value here.
    Json localState() { return Json::parse(e2e::slurp(docs() / "local_asset_state.json"), nullptr, false); }
    // Counts log lines holding the text, so two matches within one line count once.
    static int count(const Json& d, const std::string& text) {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
    static bool standIn(const Json& d, const std::string& picture) {
        for (auto& p : d["render"]["standInImages"])
            if (p == picture) return true;
        return false;
    }
    // Every file under the test's folder outside the documents folder.
    std::vector<std::string> outsideDocs() const {
        std::vector<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(dir)) {
            auto rel = fs::relative(e.path(), dir).string();
            // rfind with position 0 matches only at the beginning of the path, so
            // "docs/Image/a.png" is left out by its prefix. The other names are files that the
            // fixture and its runs make themselves.
            if (rel.rfind("docs", 0) != 0 && rel != "made.zip" && rel != "d.json" && rel != "shot.png" && rel.rfind("std", 0) != 0)
                out.push_back(rel);
        }
        return out;
    }
    testsupport::LocalHttpServer server;
};

TEST_F(RuntimeAssets, TheFirstStartFetchesEveryPackageAndDrawsFromThemAndTheNextFetchesNothing) {
    std::vector<std::string> packages;
    for (const char* p : kPackaged) {
        ASSERT_TRUE(fs::exists(art() / p)) << p;
        packages.push_back(picturePackage(p));
    }
    publish(packages);
    auto d = start(240);
    ASSERT_TRUE(e2e::gameLoaded(d)) << d["log"].dump(1);
    EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    const auto& m = d["scene"]["RuntimeAssetManager"];
    EXPECT_EQ(m["phase"], "done");
    // The progress counts 1 of 3 to 3 of 3, each to its whole.
    std::set<std::pair<int, int>> whole;
    // A set, because the same package may be reported at 100 percent more than once; what matters
    // is that each of the three got there.
    for (auto& p : m["progress"])
        if (p["percent"] == 100) whole.insert({p["package"].get<int>(), p["of"].get<int>()});
    EXPECT_EQ(whole, (std::set<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}})) << m["progress"].dump();
    auto state = localState();
    // The local revision ends at the version of the last package installed.
    EXPECT_EQ(state["rev"], 3);
    EXPECT_EQ(state["status"], "stable");
    EXPECT_FALSE(fs::exists(docs() / "package.zip"));
    for (const char* p : kPackaged) {
        EXPECT_TRUE(fs::exists(docs() / p)) << p;
        EXPECT_FALSE(standIn(d, p)) << p << " is not drawn from the documents folder";
    }
    EXPECT_FALSE(d["render"]["standInImages"].empty()) << "the scenario's art is not limited to the packages";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(server.hits("/assets/package-" + std::to_string(i) + ".zip"), 1);

    // The documents folder is kept from the first start. The package hits must stay at 1, while
    // the state is asked for at each start and so reaches 2.
    auto again = start(120);
    ASSERT_TRUE(e2e::gameLoaded(again));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(server.hits("/assets/package-" + std::to_string(i) + ".zip"), 1);
    EXPECT_EQ(server.hits("/assets/remote_asset_state.json"), 2);
    EXPECT_EQ(localState()["rev"], 3);
    for (const char* p : kPackaged) EXPECT_FALSE(standIn(again, p)) << p;
}

// The documents folder may be the player's own: what the game did not make
// there outlasts every start, with run-time assets and without.
TEST_F(RuntimeAssets, ThePlayersOwnFilesInTheDocumentsFolderOutlastTenStarts) {
    // Among them names like the game's, and an "Image" folder of their own that a package then fills.
    const std::pair<const char*, const char*> own[] = {
        {"notes.txt", "my notes"}, {"photo.jpg", "a photo"}, {"holiday.zip", "my zip"}, {"Images/me.png", "me"},
        {"Image/mine.png", "mine"}, {"Image/Background/mine.png", "mine"}, {"package.zip.bak", "my copy"},
        {"local_asset_state.json.mine", "my notes"}, {"Audio/song.mp3", "my song"}};
    publish({picturePackage(kPackaged[0])});
    for (bool runtime : {true, false}) {
        SCOPED_TRACE(runtime ? "with run-time assets" : "without");
        // Each round begins from an empty folder, so the second cannot pass on files the first
        // left. The stored EULA version goes with the folder and has to be put back.
        fs::remove_all(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        for (auto& [name, text] : own) writeFile(docs() / name, text);
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE("start " + std::to_string(n));
            Json d;
            if (runtime) {
                // The first start needs time to download and unpack; the nine after it have
                // nothing to fetch and run for 60 frames.
                d = start(n == 1 ? 240 : 60);
            } else {
                writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
                auto r = run({"--headless", "--art", "none", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                              "--frames", "30", "--dump", dumpArg(29, "d.json", "log,currentScene,scene.isGameLoaded")});
                ASSERT_EQ(r.exitCode, 0) << r.err;
                d = json("d.json");
            }
            ASSERT_EQ(d["currentScene"], "Script.GameScene");
            if (runtime && n == 1) {
                ASSERT_TRUE(e2e::gameLoaded(d)) << "the package was never installed";
            }
            // The log must name no deletion except of the package zip or the local state, the two
            // things the game may clear away itself.
            for (auto& l : d["log"]) {
                const std::string m = l["message"];
                if (m.find("RuntimeAssetManager: deleted") == std::string::npos) continue;
                EXPECT_TRUE(m.find("package.zip") != std::string::npos || m.find("local_asset_state") != std::string::npos) << m;
            }
            // Checked after each start and stopping at once, so the trace names the start that
            // lost or changed a file.
            for (auto& [name, text] : own) ASSERT_EQ(e2e::slurp(docs() / name), text) << name;
        }
        if (runtime) {
            EXPECT_EQ(localState()["rev"], 1) << "the package was never installed";
            // The game's record of what it made names exactly that: a clean reinstall removes those alone.
            auto made = Json::parse(e2e::slurp(docs() / "runtime_asset_files.json"), nullptr, false);
            std::set<std::string> files(made["files"].begin(), made["files"].end());
            EXPECT_EQ(files, (std::set<std::string>{kPackaged[0], "local_asset_state.json"})) << "the package went once unpacked";
            // Only the innermost folder is the game's: "Image" and "Image/Background" were already
            // there, made for the player's own mine.png files.
            EXPECT_EQ(made["folders"], Json::array({"Image/Background/tile"}));
        }
    }
}

// Each case serves one bad package to a fresh documents folder and names the single log line it
// must cause. The first two send the same half of a package, but only the first also gives the
// full size, so it fails as a download and the other as a zip. In the cases with a bad second
// entry, a harmless Image/a.png comes first, to show that nothing of a refused package remains.
TEST_F(RuntimeAssets, ABrokenPackageIsRefusedInOneLineAndTheNextStartTriesAgain) {
    const std::string good = picturePackage(kPackaged[0]);
    struct Case {
        const char* what;
        testsupport::LocalHttpServer::Route route;
        const char* line;
    } cases[] = {
        {"the server stops mid-package", {good.substr(0, good.size() / 2), 200, 0, good.size()}, "Network error - download failed"},
        {"a truncated package", {good.substr(0, good.size() / 2), 200, 0}, "Unzip error"},
        {"not a zip", {"<html>Service Unavailable</html>", 200, 0}, "Unzip error"},
        {"an entry leaving the folder", {zipBytes({{"Image/a.png", "x"}, {"../escape.png", "x"}}), 200, 0}, "Unzip error"},
        {"an absolute entry", {zipBytes({{"Image/a.png", "x"}, {dir.string() + "/escape.png", "x"}}), 200, 0}, "Unzip error"},
        {"a link entry", {zipBytes({{"Image/a.png", "x"}, {"Image/escape", "/etc", true}}), 200, 0}, "Unzip error"},
        {"an entry over the player's saves", {zipBytes({{"appSave", "{}"}}), 200, 0}, "Unzip error"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        publish({"placeholder"});
        // Must follow publish(), which sets this same route to its placeholder.
        server.set("/assets/package-1.zip", c.route);
        auto d = start(30);
        ASSERT_EQ(d["currentScene"], "Script.GameScene");
        ASSERT_TRUE(d["scene"]["RuntimeAssetManager"].is_object()) << "the synchronisation never ran";
        EXPECT_FALSE(d["scene"].value("isGameLoaded", false));
        EXPECT_EQ(count(d, c.line), 1) << d["log"].dump(1);
        auto state = localState();
        // The revision stays at 0 and the package stays listed, which is what lets a later start
        // try it again.
        EXPECT_EQ(state["rev"], 0);
        EXPECT_EQ(state["status"], "todownload");
        EXPECT_EQ(state["packages"].size(), 1u) << "the package is still to come";
        EXPECT_FALSE(fs::exists(docs() / "Image" / "a.png"));
        EXPECT_FALSE(fs::exists(docs() / "package.zip")) << "a refused package is not kept";
        for (const char* folder : {"Image", "Audio", "Video"})
            EXPECT_FALSE(fs::exists(docs() / folder)) << "an empty " << folder << " folder stays behind";
        // start() wrote the agreement and the bad package carries an empty record under the same
        // name, so finding the agreement still there proves the entry was not unpacked.
        EXPECT_EQ(Json::parse(e2e::slurp(docs() / "appSave"), nullptr, false)["EulaManager"]["Agree"], true)
            << "a package wrote over the player's app-wide save";
        // The escaping entries aim inside the test's own folder, where this listing would find
        // them. front() is evaluated only when the check fails, so it never runs on an empty list.
        EXPECT_TRUE(outsideDocs().empty()) << outsideDocs().front();
    }
    // The next start, now with a whole package, plans it afresh and installs it.
    server.set("/assets/package-1.zip", {good, 200, 0});
    // The documents folder is not emptied this time: the start goes on from the state the last
    // refused package left.
    auto d = start(240);
    ASSERT_TRUE(e2e::gameLoaded(d)) << d["log"].dump(1);
    EXPECT_EQ(localState()["rev"], 1);
    EXPECT_TRUE(fs::exists(docs() / kPackaged[0]));
}

// The state asks for at least version 2 and lists no packages. The game must stop at an alert with
// one button and fetch nothing.
TEST_F(RuntimeAssets, AnAppOlderThanTheServerAllowsIsSentToTheStore) {
    server.set("/assets/remote_asset_state.json", {R"({"minimumversion": 2, "packages1": []})", 200, 0});
    auto d = start(60 * 6);
    ASSERT_EQ(d["currentScene"], "Script.GameScene");
    const auto& m = d["scene"]["RuntimeAssetManager"];
    EXPECT_EQ(m["phase"], "version blocked");
    ASSERT_TRUE(m.contains("alert")) << m.dump();
    EXPECT_EQ(m["alert"]["buttons"].size(), 1u);
    EXPECT_EQ(count(d, "timer listener 1"), 1);
    EXPECT_EQ(server.hits("/assets/package-1.zip"), 0);
}

TEST_F(RuntimeAssets, AnUnreachableServerIsRetriedEveryTenSeconds) {
    server.set("/assets/remote_asset_state.json", {"gone", 404, 0});
    // 21 seconds at 60 frames a second: tries at about 0, 10 and 20 seconds make the three counted
    // below, and a fourth would come only at 30.
    auto d = start(60 * 21);
    ASSERT_EQ(d["currentScene"], "Script.GameScene");
    EXPECT_EQ(d["scene"]["RuntimeAssetManager"]["trialCounter"], 3);
    EXPECT_EQ(server.hits("/assets/remote_asset_state.json"), 3);
    EXPECT_FALSE(d["scene"].value("isGameLoaded", false));
}

} // namespace
