/*
 * Follows the licence text from the bundled preset or a served page to the files in the documents
 * folder, and checks when the player's agreement stands or falls. A page carries one version mark
 * and a section for each language; EulaManager stores each section in its own file and the version
 * in EulaVersion.txt. A newer version clears the agreement, while an equal, older or unreadable
 * page leaves it. The fixture shares one manager with the scene, so saving and loading through
 * IndependentSave reach the same object the tests inspect. Every download must call its finish
 * callback exactly once, whatever the outcome.
 */
#include "Script/Downloader/EulaManager.h"
#include "Script/Downloader/EulaPage.h"

#include "../ShellFixture.h"
#include "LocalHttpServer.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Setting/NetworkSetting.h"
#include "platform/Composer.h"
#include "platform/Http.h"

namespace {

using Script::scene;
using Script::Downloader::EulaManager;
using Setting::NetworkSetting;
using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The stored form of a section shows where it is cut: the text before another mark keeps that
// mark's word "eulalang" at its end, and the last section gains a newline. The expected file
// contents below rely on both.
const std::string kPreset = "<html>eulaver=20260101 eulalang=en\nPreset English eulalang=ja\nPreset Japanese</html>";
std::string page(const std::string& version) {
    return "<p>eulaver=" + version + "</p>eulalang=en\nEnglish " + version + " eulalang=ja\nJapanese " + version;
}

class Eula : public shelltest::Shell {
protected:
    // The resources folder is swapped for one holding only the test's preset, and the old one is
    // remembered for TearDown. The manager has to be set on the scene for IndependentSave to load
    // and save its fields.
    void SetUp() override {
        Shell::SetUp();
        resources = root / "resources";
        fs::create_directories(resources / "Setting");
        oldResources = platform::files().folder(platform::Folder::Resources);
        platform::files().setFolder(platform::Folder::Resources, resources);
        std::ofstream(resources / "Setting" / "presetEula.txt", std::ios::binary) << kPreset;
        platform::http().setWaitForCompletion(true);
        useServer(server.port());
        NetworkSetting::set("remoteAssetStateTimeOut", 1);
        scene.IndependentSave = Script::PlatformSpecific::IndependentSave::get();
        scene.IndependentSave->init();
        eula = std::make_shared<EulaManager>();
        scene.EulaManager = eula;
    }
    // The settings, the HTTP layer and the folders are shared beyond one test, so all that SetUp
    // changed is put back here before the base class finishes.
    void TearDown() override {
        eula.reset();
        platform::http().reset();
        platform::http().setWaitForCompletion(false);
        NetworkSetting::resetOverrides();
        platform::files().setFolder(platform::Folder::Resources, oldResources);
        platform::composer().reset();
        Shell::TearDown();
    }
    // Plain HTTP works here because the host is a loopback address. Tests call this again with a
    // refusing port to act as an offline device.
    void useServer(int port) {
        NetworkSetting::set("eulaScheme", "http");
        NetworkSetting::set("eulaHost", "127.0.0.1");
        NetworkSetting::set("eulaPort", port);
    }
    void serve(const std::string& body, int delayMs = 0) { server.set(EulaManager::kEndpointPath, {body, 200, delayMs}); }
    // Runs a download to its end; the number of onFinish calls.
    int download() {
        int finished = 0;
        // The callback holds a reference to a local counter, so the polls that may fire it run
        // before the function returns. A result of 0 would mean a start-up that hangs, and 2 one
        // that goes on twice.
        eula->downloadEula([&] { ++finished; });
        for (int i = 0; i < 3; ++i) platform::http().poll();
        return finished;
    }
    json appSave() { return json::parse(read("appSave")); }
    std::vector<std::string> docNames() {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(docs)) n.push_back(e.path().filename().string());
        // Sorting gives two snapshots of the folder the same order, so they can be compared
        // directly.
        std::sort(n.begin(), n.end());
        return n;
    }

    testsupport::LocalHttpServer server;
    fs::path resources, oldResources;
    std::shared_ptr<EulaManager> eula;
};

TEST_F(Eula, AFirstStartInstallsThePresetAndAnOfflineDownloadKeepsIt) {
    eula->init();
    EXPECT_TRUE(logged("EULA NOT FOUND"));
    EXPECT_EQ(read("EulaVersion.txt"), "20260101");
    EXPECT_EQ(read("Eula-en-20260101.html"), "Preset English eulalang");
    EXPECT_EQ(read("Eula-ja-20260101.html"), "Preset Japanese</html>\n");
    EXPECT_EQ(appSave()["EulaManager"]["Agree"], false);
    EXPECT_EQ(eula->webViewFile, "Eula-en-20260101.html");

    // Nothing listens on this port, so the download fails at the connection and the preset
    // installed by init() has to remain.
    useServer(testsupport::LocalHttpServer::refusingPort());
    EXPECT_EQ(download(), 1);
    EXPECT_TRUE(logged("Network error: "));
    EXPECT_EQ(read("EulaVersion.txt"), "20260101");
    EXPECT_EQ(eula->lookEulaVersion(), 20260101);
}

TEST_F(Eula, ANewerServedVersionIsStoredPerLanguageAndClearsOnlyTheAgreement) {
    eula->init();
    // The record is written after init(), which saves one with no agreement, and then loaded to
    // put the manager in the agreed state. The finishedGame flag shares the manager's section and
    // must survive the new version.
    write("appSave", R"({"EulaManager": {"Agree": true, "finishedGame": true}, "IAPPManager": {"ruby": 9}})");
    scene.IndependentSave->load();
    ASSERT_TRUE(eula->Agree);
    serve(page("20260315"));
    EXPECT_EQ(download(), 1);
    EXPECT_EQ(read("EulaVersion.txt"), "20260315");
    EXPECT_EQ(read("Eula-en-20260315.html"), "English 20260315 eulalang");
    EXPECT_EQ(read("Eula-ja-20260315.html"), "Japanese 20260315\n");
    EXPECT_TRUE(exists("Eula-en-20260101.html")) << "earlier versions are kept";
    EXPECT_FALSE(eula->Agree);
    EXPECT_TRUE(eula->finishedGame);
    EXPECT_EQ(appSave()["EulaManager"]["Agree"], false);
    EXPECT_EQ(appSave()["EulaManager"]["finishedGame"], true);
    EXPECT_EQ(eula->webViewFile, "Eula-en-20260315.html") << "the full-text page opens the new version";
}

TEST_F(Eula, AnEqualOrOlderVersionOnlyReplacesTheDownloadedPage) {
    eula->init();
    eula->Agree = true;
    scene.IndependentSave->save();
    // One version equals the stored 20260101 and one is lower; neither counts as newer.
    for (const char* v : {"20260101", "20251231"}) {
        auto before = docNames();
        serve(page(v));
        EXPECT_EQ(download(), 1);
        EXPECT_EQ(read("downloadedEula.html"), page(v));
        EXPECT_EQ(read("EulaVersion.txt"), "20260101") << v;
        // The folder's names do not change although the page is written, so downloadedEula.html is
        // already there after init() and is overwritten.
        EXPECT_EQ(docNames(), before) << v;
        EXPECT_TRUE(eula->Agree) << v;
        EXPECT_EQ(appSave()["EulaManager"]["Agree"], true) << v;
    }
}

TEST_F(Eula, PagesThatCannotBeTrustedChangeNothingAndEndTheDownloadOnce) {
    eula->init();
    eula->Agree = true;
    scene.IndependentSave->save();
    // Each page fails at one point, named by its log line. The mark "02603150" has eight
    // characters but starts with zero, and "2027" ends after four. The oversized page carries a
    // well-formed newer version, 20990101, so accepting it would change EulaVersion.txt; it is
    // stopped as a network error before its version counts.
    struct Case {
        const char* what;
        std::string body;
        const char* logLine;
    } cases[] = {
        {"no version mark", "eulalang=en\nno version here", "no version mark"},
        {"version not eight digits", "eulaver=2026x315 eulalang=en\ntext", "is not eight digits"},
        {"version with a leading zero", "eulaver=02603150 eulalang=en\ntext", "is not eight digits"},
        {"too short at the end", "eulaver=2027", "is not eight digits"},
        {"larger than a megabyte", "eulaver=20990101 eulalang=en\n" + std::string(1024 * 1024 + 1, 'x'), "Network error"},
    };
    for (auto& c : cases) {
        // Without this, a log line from the case before could satisfy the check; three of the
        // cases expect the same text.
        platform::log().clear();
        auto before = docNames();
        serve(c.body);
        EXPECT_EQ(download(), 1) << c.what;
        EXPECT_TRUE(logged(c.logLine)) << c.what;
        EXPECT_EQ(read("EulaVersion.txt"), "20260101") << c.what;
        EXPECT_EQ(docNames(), before) << c.what;
        EXPECT_TRUE(eula->Agree) << c.what;
        EXPECT_EQ(appSave()["EulaManager"]["Agree"], true) << c.what;
    }
}

TEST_F(Eula, ALanguageCodeThatIsNotTwoLettersWritesNothingOutsideItsOwnFiles) {
    eula->init();
    fs::create_directories(root / "outside");
    // The codes "/." and ".." would put path characters into a file name built from them. The
    // valid English section comes last, which shows that bad sections are skipped and do not end
    // the reading.
    serve("eulaver=20260401 eulalang=/.\nescape eulalang=..\nclimb eulalang=en\nkept");
    EXPECT_EQ(download(), 1);
    EXPECT_EQ(read("Eula-en-20260401.html"), "kept\n");
    // The walk covers the whole test root, not just the documents folder, so a file that landed
    // elsewhere would be found by the version in its name.
    for (auto& e : fs::recursive_directory_iterator(root)) {
        auto name = e.path().filename().string();
        if (name.find("20260401") != std::string::npos) {
            EXPECT_EQ(e.path(), docs / "Eula-en-20260401.html");
        }
    }
    EXPECT_TRUE(fs::is_empty(root / "outside"));
    // Both bad codes share one line: the first is quoted and the other is only counted.
    EXPECT_TRUE(logged("language code \"/.\", not two letters (and 1 more); not stored"));
}

// Every two-letter code (2,704 of them) and tens of thousands of broken
// sections in one page of under 1 MB: only the game's three languages are
// stored, the last section of each, and each problem is one log line.
TEST_F(Eula, APageOfManySectionsStoresOnlyTheGamesLanguagesWithOneLineEach) {
    eula->init();
    std::string body = "eulaver=20260601 ";
    // The range from 'A' to 'z' also holds six punctuation characters; isalpha drops them and
    // leaves 52 letters, so 52 times 52 gives 2,704 codes.
    for (char a = 'A'; a <= 'z'; ++a)
        for (char b = 'A'; b <= 'z'; ++b)
            if (std::isalpha(static_cast<unsigned char>(a)) && std::isalpha(static_cast<unsigned char>(b)))
                body += std::string("eulalang=") + a + b + " " + a + b + " ";
    // A second English section follows the one from the loop, to show which of the two is kept.
    // The filler after it repeats the mark's word without an equals sign or a code.
    body += "eulalang=en last English ";
    while (body.size() < 1000 * 1000 - 20) body += "eulalang";
    // The page has to stay within the size limit, or it would be refused whole and the sections
    // never read.
    ASSERT_LE(body.size(), Script::Downloader::kMaxEulaPageBytes);
    serve(body);
    platform::log().clear();
    auto before = docNames();
    EXPECT_EQ(download(), 1);
    EXPECT_EQ(read("EulaVersion.txt"), "20260601");
    std::vector<std::string> stored;
    for (auto& n : docNames())
        if (n.find("20260601") != std::string::npos) stored.push_back(n);
    EXPECT_EQ(stored, (std::vector<std::string>{"Eula-en-20260601.html", "Eula-id-20260601.html", "Eula-ja-20260601.html"}));
    EXPECT_EQ(read("Eula-en-20260601.html").rfind("last English", 0), 0u) << "a later section of a code replaces the earlier";
    // The loop wrote the code itself as the text of its section, and the word of the next mark
    // remains at the end.
    EXPECT_EQ(read("Eula-ja-20260601.html"), "ja eulalang");
    size_t eulaLines = 0;
    // Searching backwards from position 0 can match only at the start, so this adds one for each
    // line that begins with the prefix.
    for (auto& l : platform::log().lines()) eulaLines += l.message.rfind("EULA: ", 0) == 0;
    EXPECT_LE(eulaLines, 3u) << "one line for the broken sections, one for the other languages";
    // Of the 2,704 codes three belong to the game, which leaves 2,701. The second English section
    // is not among them.
    EXPECT_TRUE(logged("2701 sections in languages the game does not have; not stored"));
}

TEST_F(Eula, SlowPagesAndRefusedConnectionsEndOnceWithTheStoredAgreementDeciding) {
    eula->init();
    eula->Agree = true;
    // The server holds its answer for 3,000 ms, longer than the time limit set in SetUp, so the
    // newer version 20270101 never arrives and the agreement stands.
    serve(page("20270101"), 3000);
    EXPECT_EQ(download(), 1);
    EXPECT_TRUE(logged("Network error: "));
    EXPECT_TRUE(eula->Agree);
    EXPECT_EQ(read("EulaVersion.txt"), "20260101");

    useServer(testsupport::LocalHttpServer::refusingPort());
    EXPECT_EQ(download(), 1);
    EXPECT_TRUE(eula->Agree);

    // A plain-HTTP endpoint is refused unless the settings name http.
    NetworkSetting::set("eulaScheme", "ftp");
    platform::log().clear();
    // An unusable scheme also has to end through the callback, as the game waits for it to go on.
    EXPECT_EQ(download(), 1);
    EXPECT_TRUE(logged("Network error: "));
}

// "eulaScheme=http" reaches this machine only: the host is judged as parsed.
TEST_F(Eula, PlainHttpReachesOnlyALoopbackHost) {
    struct Case {
        const char* host;
        bool reaches;
    } cases[] = {{"127.0.0.1", true}, {"localhost", true}, {"2130706433", true}, {"0177.0.0.1", true},
                 {"10.0.0.1", false}, {"167772161", false}, {"localhost.", false}, {"127.0.0.1.evil", false},
                 {"localhost.evil", false}};
    serve(page("20260101"));
    NetworkSetting::set("remoteAssetStateTimeOut", 1);
    for (auto& c : cases) {
        NetworkSetting::set("eulaHost", c.host);
        platform::log().clear();
        const int before = server.hits(EulaManager::kEndpointPath);
        EXPECT_EQ(download(), 1) << c.host;
        // Hits add up over the loop, so the count from before the download is subtracted.
        EXPECT_EQ(server.hits(EulaManager::kEndpointPath) - before, c.reaches ? 1 : 0) << c.host;
        EXPECT_EQ(logged("plain HTTP is not allowed"), !c.reaches) << c.host;
    }
}

TEST_F(Eula, TheBuildNamesNoHostAndAHostGivenIsReachedOverHttps) {
    // SetUp pointed the settings at the local server; dropping the overrides brings back the
    // build's own values, which name no host.
    NetworkSetting::resetOverrides();
    std::string why;
    EXPECT_EQ(EulaManager::endpointUrl(&why), "") << "the desktop build reaches for no host of its own";
    eula->init();
    platform::log().clear();
    EXPECT_EQ(download(), 1) << "the start-up goes on";
    EXPECT_TRUE(logged("no licence host is configured")) << why;
    // With no host configured the download ends before any request, so no network error may
    // appear.
    EXPECT_FALSE(logged("Network error"));
    EXPECT_EQ(read("EulaVersion.txt"), "20260101") << "the bundled licence stands";
    NetworkSetting::set("eulaHost", "eula.example");
    EXPECT_EQ(EulaManager::endpointUrl().rfind("https://", 0), 0u) << EulaManager::endpointUrl();
    // A host with slashes in it would change the path of the URL, so no URL is built and the
    // reason is handed back through the pointer.
    NetworkSetting::set("eulaHost", "evil/../host");
    why.clear();
    EXPECT_EQ(EulaManager::endpointUrl(&why), "");
    EXPECT_NE(why, "");
}

TEST_F(Eula, CompareReadsTheStoredVersion) {
    // An empty optional means no version file. Unreadable contents count as older than any served
    // version, so even 10000000 is newer than "0". A line ending after the digits is tolerated:
    // "20260101" with a newline equals the served 20260101.
    struct Case {
        std::optional<std::string> stored;
        const char* served;
        bool newer;
        const char* logLine;
    } cases[] = {
        {std::nullopt, "20260101", true, "EULA NOT FOUND"},
        {"", "10000000", true, "cannot be read as a version"},
        {"0", "10000000", true, "cannot be read as a version"},
        {"20260101", "20260101", false, nullptr},
        {"20260101\n", "20260101", false, nullptr}, // written by `echo`
        {"20260101\r\n", "20260102", true, nullptr},
        {"20260101", "20260102", true, nullptr},
        {"20260101", "20251231", false, nullptr},
        {"garbage!", "20260101", true, "cannot be read as a version"},
    };
    for (auto& c : cases) {
        fs::remove(docs / "EulaVersion.txt");
        if (c.stored) write("EulaVersion.txt", *c.stored);
        platform::log().clear();
        EXPECT_EQ(eula->compareEula(c.served), c.newer) << c.served;
        // compareEula also writes: a newer version replaces the file's contents, while otherwise
        // the file keeps its exact bytes, trailing newline included.
        EXPECT_EQ(read("EulaVersion.txt"), c.newer ? std::string(c.served) : c.stored.value_or("")) << c.served;
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine)) << c.served;
        }
    }
}

TEST_F(Eula, BadInputAsksForTheAgreementAgain) {
    // A version file that holds no version: the preset is installed again and the agreement reset, with one line.
    for (const char* stored : {"", "\n", "not a version", "0"}) {
        // The files from the round before, among them a valid version and the installed pages,
        // would hide the case under test.
        for (auto& e : fs::directory_iterator(docs)) fs::remove_all(e.path());
        eula = std::make_shared<EulaManager>();
        scene.EulaManager = eula;
        write("EulaVersion.txt", stored);
        // The old agreement is on disk before init() runs, so init() has to reset the saved record
        // itself; the load that follows would otherwise bring the agreement back.
        write("appSave", R"({"EulaManager": {"Agree": true}})");
        platform::log().clear();
        eula->init();
        scene.IndependentSave->load();
        EXPECT_EQ(eula->lookEulaVersion(), 20260101) << '"' << stored << '"';
        EXPECT_FALSE(eula->Agree) << '"' << stored << '"';
        EXPECT_EQ(read("EulaVersion.txt"), "20260101");
        EXPECT_TRUE(exists("Eula-en-20260101.html"));
        // Counting, rather than just looking for the line, shows that the unreadable file is
        // reported once although several steps deal with the version.
        int lines = 0;
        for (auto& l : platform::log().lines()) lines += l.message.find("cannot be read as a version") != std::string::npos;
        EXPECT_EQ(lines, 1) << '"' << stored << '"';
    }
}

TEST_F(Eula, AMissingPresetLeavesNoAgreementStanding) {
    fs::remove(resources / "Setting" / "presetEula.txt");
    // The record claims an agreement, but without a preset there is no text it could belong to.
    // The offline download then ends with still no version stored, and that is when the flag is
    // checked.
    write("appSave", R"({"EulaManager": {"Agree": true}})");
    eula->init();
    scene.IndependentSave->load();
    EXPECT_TRUE(logged("preset Setting/presetEula.txt is missing"));
    useServer(testsupport::LocalHttpServer::refusingPort());
    EXPECT_EQ(download(), 1);
    EXPECT_FALSE(eula->Agree) << "an agreement counts only for a stored version";
    EXPECT_FALSE(exists("EulaVersion.txt"));
}

TEST_F(Eula, TheSavedRecordIsReadWithItsTypesChecked) {
    // The flags are read separately: with the text "yes" for Agree, that flag stays false while
    // finishedGame is still taken. The number 1 is no boolean, and an array in place of the
    // section gives neither flag. Missing entries are normal and log nothing; a wrong type does.
    struct Case {
        const char* record;
        bool agree, finished, logs;
    } cases[] = {
        {R"({})", false, false, false},
        {R"({"EulaManager": {}})", false, false, false},
        {R"({"EulaManager": {"Agree": true, "finishedGame": true}})", true, true, false},
        {R"({"EulaManager": {"Agree": "yes", "finishedGame": true}})", false, true, true},
        {R"({"EulaManager": {"Agree": 1}})", false, false, true},
        {R"({"EulaManager": [true]})", false, false, true},
    };
    for (auto& c : cases) {
        platform::log().clear();
        // A new manager for each record starts with both flags false, so nothing carries over from
        // the case before.
        EulaManager e;
        e.loadIndependent(json::parse(c.record));
        EXPECT_EQ(e.Agree, c.agree) << c.record;
        EXPECT_EQ(e.finishedGame, c.finished) << c.record;
        EXPECT_EQ(logged("EulaManager"), c.logs) << c.record;
    }
}

} // namespace
