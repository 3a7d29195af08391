// The licence agreement at start-up, against a local HTTP server of the
// test's own: the preset at a first start, newer, equal and older versions,
// pages that cannot be trusted, slow and refused connections, and bad files.
#include "MirageRun.h"

#include "LocalHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A script line needs a frame number in front, so callers write "30 " + kTapAgree to get "30 tap
// 508 160".
constexpr const char* kTapAgree = "tap 508 160"; // the footer of the agreement page

// Carries one version mark and two language marks, each language's text beginning on the line
// after its mark. The text holds the version too, so a stored file shows which download it came
// from.
std::string page(const std::string& version) {
    return "<html><!-- eulaver=" + version + " --><div>eulalang=en\n<p>English " + version +
           "</p></div><div>eulalang=ja\n<p>日本語 " + version + "</p></div></html>";
}

class EulaStart : public e2e::Scenario {
protected:
    // A port of 0 stands for the fixture's own server; any other value, such as a refusing port,
    // replaces it. "--headless" has to stay the first element, because the test with the
    // unwritable folder erases the first one and adds it back itself.
    std::vector<std::string> args(int frames, int port = 0) {
        return {"--headless",  "--set", "isSplashScreen=false", "--set", "gameMode=default", "--frames", std::to_string(frames),
                "--set", "eulaScheme=http", "--set", "eulaHost=127.0.0.1", "--set",
                "eulaPort=" + std::to_string(port ? port : server.port()), "--set", "remoteAssetStateTimeOut=1"};
    }
    // Runs the game for that many frames and dumps its state at the last one: frames count from 0,
    // so start(60) dumps frame 59. Each call writes the same d.json, so a test must read it before
    // it starts the game again.
    e2e::RunResult start(int frames, const std::string& input = "", int port = 0, std::vector<std::string> more = {}) {
        auto a = args(frames, port);
        if (!input.empty()) {
            writeFile(file("in.txt"), input);
            a.insert(a.end(), {"--input", file("in.txt").string()});
        }
        a.insert(a.end(), {"--dump", dumpArg(frames - 1, "d.json")});
        a.insert(a.end(), more.begin(), more.end());
        auto r = run(a);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    // Replaces the whole appSave. The second field, finishedGame, is there so that a test can tell
    // clearing the agreement from losing the record.
    void agreed() { writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true, "finishedGame": true}})"); }
    void serve(const std::string& body, int delayMs = 0) { server.set("/eula/get_eula.php", {body, 200, delayMs}); }
    // Counts log lines that hold the text, not occurrences: a line with the text twice still adds
    // 1.
    int count(const Json& d, const std::string& text) {
        int n = 0;
        for (auto& l : d["log"]) n += l["message"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
    // On a failure it prints the whole log. Tests call it even after a refused connection, so a
    // failed download may be logged, but not as an error.
    void noErrors(const Json& d) { EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1); }
    // Lists just the names that begin with "Eula". The raw download, downloadedEula.html, falls
    // outside that, so two lists can be equal although a page was fetched in between.
    std::vector<std::string> docNames() {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(docs()))
            if (e.path().filename().string().rfind("Eula", 0) == 0) n.push_back(e.path().filename().string());
        // A directory iterator gives no set order, and the lists are compared element by element.
        std::sort(n.begin(), n.end());
        return n;
    }
    Json appSave() { return Json::parse(e2e::slurp(docs() / "appSave")); }

    // GoogleTest builds a new fixture for each test, so the hit counts start afresh with each one.
    testsupport::LocalHttpServer server;
};

TEST_F(EulaStart, AFirstStartWithoutNetworkInstallsThePresetAndAsks) {
    // With no stored version the game has to fall back on its preset, and the refusing port makes
    // sure nothing newer can arrive.
    fs::remove(docs() / "EulaVersion.txt");
    start(60, "", testsupport::LocalHttpServer::refusingPort());
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(d["scene"]["EulaManager"]["pageShown"], true);
    EXPECT_EQ(d["scene"]["isGameLoaded"], false);
    EXPECT_EQ(count(d, "EULA NOT FOUND"), 1);
    EXPECT_EQ(count(d, "Network error: "), 1);
    EXPECT_EQ(e2e::slurp(docs() / "EulaVersion.txt"), "20260101");
    EXPECT_NE(e2e::slurp(docs() / "Eula-en-20260101.html").find("End User License Agreement"), std::string::npos);
    EXPECT_NE(e2e::slurp(docs() / "Eula-ja-20260101.html").find("利用規約"), std::string::npos);
    // Nobody has tapped yet, so the refusal must already be on disk as an explicit false.
    EXPECT_EQ(appSave()["EulaManager"]["Agree"], false);

    // Accepting offline builds the game and remembers it.
    start(120, std::string("30 ") + kTapAgree + "\n", testsupport::LocalHttpServer::refusingPort());
    auto after = json("d.json");
    noErrors(after);
    EXPECT_EQ(after["scene"]["isGameLoaded"], true);
    EXPECT_EQ(appSave()["EulaManager"]["Agree"], true);
}

TEST_F(EulaStart, ANewerVersionClearsTheAgreementAndThePageShowsAgainAtTheNextStart) {
    // The agreement is in place beforehand, so if the page shows, the new version is what caused
    // it.
    agreed();
    serve(page("20260301"));
    start(30);
    auto d = json("d.json");
    noErrors(d);
    EXPECT_EQ(e2e::slurp(docs() / "EulaVersion.txt"), "20260301");
    // The English text is cut at the "=" of the next mark, so the closing tags and the word
    // eulalang stay at its end.
    EXPECT_EQ(e2e::slurp(docs() / "Eula-en-20260301.html"), "<p>English 20260301</p></div><div>eulalang");
    // The last text has no mark after it and runs to the end of the page, with a newline that
    // page() does not put there.
    EXPECT_EQ(e2e::slurp(docs() / "Eula-ja-20260301.html"), "<p>日本語 20260301</p></div></html>\n");
    EXPECT_EQ(appSave()["EulaManager"]["Agree"], false);
    EXPECT_EQ(appSave()["EulaManager"]["finishedGame"], true) << "only the agreement is cleared";
    EXPECT_EQ(d["scene"]["EulaManager"]["pageShown"], true);
    EXPECT_EQ(d["scene"]["isGameLoaded"], false);

    auto files = docNames();
    // The server still offers 20260301, which is now the stored version. This start therefore
    // finds nothing newer, and the page shows only because Agree was left false.
    start(30);
    auto next = json("d.json");
    noErrors(next);
    EXPECT_EQ(next["scene"]["EulaManager"]["pageShown"], true) << "asked again at the next start";
    EXPECT_EQ(next["scene"]["EulaManager"]["storedVersion"], 20260301);
    EXPECT_EQ(docNames(), files);
    EXPECT_EQ(server.hits("/eula/get_eula.php"), 2) << "one download per start";
}

TEST_F(EulaStart, AnEqualOrOlderVersionChangesNothing) {
    agreed();
    // The first is equal to the stored 20260101, the second is a smaller number.
    for (const char* v : {"20260101", "20251201"}) {
        serve(page(v));
        auto files = docNames();
        start(30);
        auto d = json("d.json");
        noErrors(d);
        EXPECT_EQ(d["scene"]["isGameLoaded"], true) << v;
        EXPECT_EQ(e2e::slurp(docs() / "EulaVersion.txt"), "20260101") << v;
        EXPECT_EQ(docNames(), files) << v;
        EXPECT_EQ(appSave()["EulaManager"]["Agree"], true) << v;
        // The page is kept as it came even when its version is not taken up.
        EXPECT_EQ(e2e::slurp(docs() / "downloadedEula.html"), page(v)) << v;
    }
}

TEST_F(EulaStart, AMalformedPageATimeOutAndARefusedConnectionEachEndOnceWithTheStoredAgreementDeciding) {
    // Each case gives what the server answers and the log line that must appear once. The page of
    // the time-out case has a valid, much newer version: had it been accepted, EulaVersion.txt
    // would read 20990101.
    struct Case {
        const char* what;
        std::string body;
        int delayMs;
        bool refused;
        const char* logLine;
    } cases[] = {{"malformed", "<html>no marks at all</html>", 0, false, "no version mark"},
                 {"bad version", "eulaver=2026-03x eulalang=en\nx", 0, false, "is not eight digits"},
                 {"time-out", page("20990101"), 3000, false, "Network error: "},
                 {"refused", "", 0, true, "Network error: "}};
    for (auto& c : cases) {
        // Each failure is tried with and without a stored agreement, eight starts in all. A
        // missing appSave counts as not agreed.
        for (bool agree : {true, false}) {
            if (agree) agreed();
            else fs::remove(docs() / "appSave");
            serve(c.body, c.delayMs);
            // For the cases that are not refused, port 0 leads back to the fixture's server.
            start(40, "", c.refused ? testsupport::LocalHttpServer::refusingPort() : 0);
            auto d = json("d.json");
            noErrors(d);
            EXPECT_EQ(count(d, c.logLine), 1) << c.what;
            EXPECT_EQ(e2e::slurp(docs() / "EulaVersion.txt"), "20260101") << c.what;
            if (agree) {
                EXPECT_EQ(d["scene"]["isGameLoaded"], true) << c.what;
                EXPECT_EQ(count(d, "gameLoad, Mode, default"), 1) << c.what << ": the start goes on once";
                EXPECT_EQ(d["scene"]["EulaManager"]["pageShown"], false) << c.what;
            } else {
                EXPECT_EQ(d["scene"]["isGameLoaded"], false) << c.what;
                EXPECT_EQ(count(d, "Analytics screen, Show EULA"), 1) << c.what << ": the page is built once";
                EXPECT_EQ(d["scene"]["EulaManager"]["pageShown"], true) << c.what;
            }
        }
    }
}

TEST_F(EulaStart, LanguageCodesThatAreNotTwoLettersWriteNothingOutsideTheirOwnFiles) {
    agreed();
    fs::create_directories(dir / "outside");
    // The version is newer than the stored one, so the page itself is accepted, and just the codes
    // "/." and ".." are turned down. The good "en" comes last to show that bad sections do not
    // stop the ones after them.
    serve("eulaver=20260501 eulalang=/.\nslash eulalang=..\ndots eulalang=en\nkept");
    start(30);
    auto d = json("d.json");
    noErrors(d);
    // One log line covers all the refused codes: it names the first and gives the number of the
    // others.
    EXPECT_EQ(count(d, "language code \"/.\""), 1);
    EXPECT_EQ(count(d, "(and 1 more); not stored"), 1) << "the second is counted on the same line";
    EXPECT_EQ(e2e::slurp(docs() / "Eula-en-20260501.html"), "kept\n");
    // Searches the whole test folder, not just the documents, for file names with the new version,
    // so a text written elsewhere under that name would be found.
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().find("20260501") != std::string::npos) {
            EXPECT_EQ(e.path(), docs() / "Eula-en-20260501.html");
        }
    EXPECT_TRUE(fs::is_empty(dir / "outside"));
}

TEST_F(EulaStart, BadFilesAskForTheAgreementAgainAndTheGameStillStarts) {
    // prepare spoils one file, more holds extra arguments for both starts, and logLine is the
    // complaint expected once in the first start.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> more;
        const char* logLine;
    } cases[] = {
        {"missing preset", [&] { fs::remove(docs() / "EulaVersion.txt"); fs::create_directories(dir / "noResources"); },
         {"--resources", (dir / "noResources").string()}, "preset Setting/presetEula.txt is missing"},
        {"unreadable version file", [&] { writeFile(docs() / "EulaVersion.txt", "not a version"); }, {},
         "cannot be read as a version"},
        {"wrong types in the record", [&] { writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": "yes"}})"); }, {},
         "EulaManager.Agree"},
        {"record not an object", [&] { writeFile(docs() / "appSave", R"({"EulaManager": [true]})"); }, {},
         "EulaManager record is not an object"},
    };
    for (auto& c : cases) {
        // Each case begins with a fresh folder, or files left by the case before would hide what
        // this one does.
        fs::remove_all(docs());
        fs::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        agreed();
        // Must come after agreed(), since two of the cases overwrite the appSave that it writes.
        c.prepare();
        start(40, "", testsupport::LocalHttpServer::refusingPort(), c.more);
        auto d = json("d.json");
        noErrors(d);
        EXPECT_EQ(count(d, c.logLine), 1) << c.what;
        EXPECT_EQ(d["scene"]["EulaManager"]["pageShown"], true) << c.what << ": asked again";
        // Starts again on the files the first run left behind. The tap at frame 40 leaves 50
        // frames for the game to load.
        start(90, std::string("40 ") + kTapAgree + "\n", testsupport::LocalHttpServer::refusingPort(), c.more);
        EXPECT_EQ(json("d.json")["scene"]["isGameLoaded"], true) << c.what;
    }
}

TEST_F(EulaStart, ADocumentsFolderThatCannotBeWrittenStillAsksAndStarts) {
    // Nothing can be made under /proc, not even by root.
    auto a = args(90, testsupport::LocalHttpServer::refusingPort());
    // The command line is put together by hand here, so that --documents can name a folder that
    // cannot exist.
    a.erase(a.begin()); // --headless goes back in below with the folder
    writeFile(file("in.txt"), std::string("40 ") + kTapAgree + "\n");
    std::string cmd = e2e::shellQuote(MIRAGE_BINARY) + " --headless --documents /proc/mirage-unwritable";
    for (auto& x : a) cmd += " " + e2e::shellQuote(x);
    // One run gives both states: frame 30 is before the tap at 40, and frame 89 is the last of the
    // 90.
    cmd += " --input " + e2e::shellQuote(file("in.txt").string()) + " --dump " + e2e::shellQuote(dumpArg(30, "a.json")) +
           " --dump " + e2e::shellQuote(dumpArg(89, "b.json")) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto before = json("a.json"), after = json("b.json");
    noErrors(after);
    EXPECT_EQ(before["scene"]["EulaManager"]["pageShown"], true);
    EXPECT_EQ(count(before, "Cannot write file /proc/mirage-unwritable/EulaVersion.txt"), 1);
    EXPECT_EQ(after["scene"]["isGameLoaded"], true);
}

} // namespace
