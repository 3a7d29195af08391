/*
 * Covers the download state on both sides: the local record of revision, status and pending
 * packages, and the remote state file that says which versions may run. The local tests write a
 * record into the documents folder, start a LocalAssetInterface on it and compare memory with the
 * saved file. Between them sit table tests of the pure parts, version ordering and package
 * planning. The remote tests run a RemoteAssetInterface against a local HTTP server and judge it
 * by the scene events it raises.
 */
#include "Script/Downloader/AssetState.h"
#include "Script/Downloader/LocalAssetInterface.h"
#include "Script/Downloader/RemoteAssetInterface.h"
#include "Script/Downloader/RuntimeAssetManager.h"

#include "../ShellFixture.h"
#include "LocalHttpServer.h"
#include "PlainHttpCases.h"
#include "Setting/NetworkSetting.h"
#include "platform/Http.h"

namespace {

using namespace Script::Downloader;
using json = nlohmann::ordered_json;

class AssetStateFiles : public shelltest::Shell {};

TEST_F(AssetStateFiles, AFirstStartWritesANewRecordAndABrokenOneIsReplaced) {
    // The empty string stands for no file at all; the other two are invalid JSON and valid JSON of
    // the wrong shape, an array where an object is needed.
    for (const char* before : {"", "{not json", "[1, 2]"}) {
        SCOPED_TRACE(before);
        std::filesystem::remove(docs / "local_asset_state.json");
        if (*before) write("local_asset_state.json", before);
        LocalAssetInterface local;
        local.init();
        auto saved = json::parse(read("local_asset_state.json"));
        EXPECT_EQ(saved, json::parse(R"({"rev": 0, "status": "unstable", "lastRevisionTarget": 0, "packages": []})"));
        EXPECT_EQ(local.getStatus(), "unstable");
    }
    EXPECT_TRUE(logged("No Asset State File, Creating new one."));
}

TEST_F(AssetStateFiles, SettersStayInMemoryUntilSaveAndTheListEmptiesCalmly) {
    write("local_asset_state.json",
          R"({"rev": 2, "status": "todownload", "lastRevisionTarget": 3, "packages": [{"version": 3, "url": "http://127.0.0.1/3.zip"}]})");
    LocalAssetInterface local;
    local.init();
    // The record lists one package, so one call to setFirstPackageAsDownloaded empties the list
    // and the second meets the empty case.
    ASSERT_TRUE(local.getNextPackage());
    EXPECT_EQ(local.getNextPackage()->version, 3);
    local.setFirstPackageAsDownloaded();
    local.setFirstPackageAsDownloaded(); // on an empty list: nothing
    EXPECT_FALSE(local.getNextPackage());
    local.setStatus("tounzip");
    // The status set in memory is already "tounzip", but the file keeps the old one until save()
    // runs.
    EXPECT_EQ(json::parse(read("local_asset_state.json"))["status"], "todownload");
    EXPECT_TRUE(local.save());
    auto saved = json::parse(read("local_asset_state.json"));
    EXPECT_EQ(saved["status"], "tounzip");
    EXPECT_TRUE(saved["packages"].empty());
}

TEST_F(AssetStateFiles, OutsideValuesAreCheckedNotTrusted) {
    // Each bad field falls back on its own while the good ones stay: the unknown status becomes
    // "unstable" and the text target becomes 0. A package needs both a version and a url, so only
    // the third of the three is kept.
    auto s = assetStateFrom(json::parse(R"({"rev": 3, "status": "hacked", "lastRevisionTarget": "x",
        "packages": [{"version": 2}, {"url": "http://a"}, {"version": 4, "url": "http://127.0.0.1/4.zip", "dev-only": true}]})"),
                            "test");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rev, 3);
    EXPECT_EQ(s->status, "unstable");
    EXPECT_EQ(s->lastRevisionTarget, 0);
    ASSERT_EQ(s->packages.size(), 1u);
    EXPECT_TRUE(s->packages[0].devOnly);
}

// A revision no package reaches would stop every later download: such a state
// is unreadable, and the start writes a fresh one that fetches the packages again.
TEST_F(AssetStateFiles, ARevisionOutOfRangeMakesTheStateUnreadable) {
    // The cases are a revision too large for an integer, a negative one, the largest unsigned
    // 64-bit number, which a signed 64-bit revision cannot hold, and a target out of range beside
    // a good revision.
    for (const char* record : {R"({"rev": 1e308, "status": "stable"})", R"({"rev": -1, "status": "stable"})",
                               R"({"rev": 18446744073709551615, "status": "stable"})",
                               R"({"rev": 2, "lastRevisionTarget": 1e300, "status": "stable"})"}) {
        // The log is emptied for each record, so the line found below comes from this one. The
        // direct assetStateFrom call may log it as well as init().
        platform::log().clear();
        write("local_asset_state.json", record);
        EXPECT_FALSE(assetStateFrom(json::parse(record), "test")) << record;
        LocalAssetInterface local;
        local.init();
        EXPECT_EQ(local.getRevisionNumber(), 0) << record;
        EXPECT_TRUE(logged("the state is unreadable")) << record;
        EXPECT_EQ(json::parse(read("local_asset_state.json"))["rev"], 0) << record;
    }
}

TEST(AssetVersions, LowerOrdersVersionsPartByPart) {
    // Parts compare as numbers, so 1.2 is lower than 1.10 because 2 is less than 10. Missing parts
    // count as zero, which makes 1.2 and 1.2.0 equal, and a JSON number such as 1.5 reads like the
    // text "1.5".
    struct Case {
        json a, b;
        bool lower;
    } cases[] = {{1, 1, false}, {1, 2, true}, {2, 1, false}, {"1.2", "1.10", true}, {"1.10", "1.9", false},
                 {"1.2", "1.2.0", false}, {"1.2", "1.2.1", true}, {1.5, "1.5", false}, {0, "0.1", true}};
    for (auto& c : cases) {
        auto a = versionParts(c.a), b = versionParts(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(versionLower(*a, *b), c.lower) << c.a << " < " << c.b;
    }
    // An empty part, a letter, empty text, a negative number and values that are neither text nor
    // number give no version at all, rather than one that would compare as zero.
    for (json bad : {json("1..2"), json("v1"), json(""), json(-1), json::array(), json(nullptr)})
        EXPECT_FALSE(versionParts(bad)) << bad;
}

TEST(AssetPlan, NeededPackagesAndTheLatestRevision) {
    // The fields are version, url and the dev-only flag; only version 3 is for development.
    std::vector<AssetPackage> list{{1, "u1", false}, {2, "u2", false}, {3, "u3", true}, {4, "u4", false}};
    // At revision 1 without dev, the walk stops at version 3, so version 2 is needed and is also
    // the latest. Version 4 is open to everyone but comes after the dev-only entry, so it is left
    // out too.
    struct Case {
        long long rev;
        bool dev;
        std::vector<long long> needed;
        long long latest;
    } cases[] = {
        {0, false, {1, 2}, 2},  // the dev-only entry and all after it count for nothing
        {0, true, {1, 2, 3, 4}, 4},
        {1, false, {2}, 2},
        {2, false, {}, 2},
        {7, false, {}, 2},      // a device past the list needs nothing
    };
    for (auto& c : cases) {
        auto plan = RuntimeAssetManager::planPackages(list, c.rev, c.dev);
        std::vector<long long> got;
        for (auto& p : plan.needed) got.push_back(p.version);
        EXPECT_EQ(got, c.needed) << c.rev << (c.dev ? " dev" : "");
        EXPECT_EQ(plan.latest, c.latest) << c.rev;
    }
    // With no package that counts, the latest revision is the device's own; a list that begins
    // with a dev-only entry behaves like an empty one.
    EXPECT_EQ(RuntimeAssetManager::planPackages({}, 5, false).latest, 5);
    EXPECT_EQ(RuntimeAssetManager::planPackages({{1, "u", true}}, 3, false).latest, 3);
}

// The remote state against a real local server.
class RemoteAssetState : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        // Waiting for completion lets a few polls in fetch() deliver the answer, without sleeping
        // in the test.
        platform::http().setWaitForCompletion(true);
        Setting::NetworkSetting::set("remoteAssetURL", "http://127.0.0.1:" + std::to_string(server.port()) + "/assets/");
        // The name is captured by value because the loop variable is gone when the event fires;
        // the pointer itself stays valid, as it refers to a string literal.
        for (const char* e : {"syncRuntimeAsset", "failToAccessRemoteFile", "versionNotSupport"})
            Script::scene.addEventListener(e, [this, e](nlohmann::json&) { events.push_back(e); });
    }
    void TearDown() override {
        platform::http().setWaitForCompletion(false);
        Shell::TearDown();
    }
    std::vector<std::string> fetch() {
        // The interface is a local object, so the polls have to run before this function returns.
        // It returns everything in events, which is why tests with several cases clear that list
        // first.
        RemoteAssetInterface remote;
        remote.init();
        for (int i = 0; i < 3; ++i) platform::http().poll();
        return events;
    }
    testsupport::LocalHttpServer server;
    std::vector<std::string> events;
};

TEST_F(RemoteAssetState, EachAnswerEndsInItsOneEvent) {
    using V = std::vector<std::string>;
    // A minimum of 1 or 0.9 lets the game go on and 2 does not. Every answer that gives no usable
    // minimum ends in the same failure event, whether the cause is the status, the format, a
    // missing field or a body padded by 70,000 characters.
    struct Case {
        const char* what;
        int status;
        std::string body;
        V events;
    } cases[] = {
        {"the same version", 200, R"({"minimumversion": 1, "packages1": []})", V{"syncRuntimeAsset"}},
        {"an older minimum", 200, R"({"minimumversion": "0.9"})", V{"syncRuntimeAsset"}},
        {"a newer minimum", 200, R"({"minimumversion": 2})", V{"versionNotSupport"}},
        {"a 404", 404, R"({"minimumversion": 1})", V{"failToAccessRemoteFile"}},
        {"an error page", 200, "<html>503</html>", V{"failToAccessRemoteFile"}},
        {"no minimum", 200, R"({"packages1": []})", V{"failToAccessRemoteFile"}},
        {"too large", 200, R"({"minimumversion": 1, "pad": ")" + std::string(70000, 'p') + "\"}", V{"failToAccessRemoteFile"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        server.set("/assets/remote_asset_state.json", {c.body, c.status, 0});
        EXPECT_EQ(fetch(), c.events);
    }
}

TEST_F(RemoteAssetState, PlainHttpReachesOnlyALoopbackHost) {
    server.set("/remote_asset_state.json", {R"({"minimumversion": 1, "packages1": []})"});
    for (const auto& c : testsupport::plainHttpCases(server.port())) {
        // The interface appends the file name to the base URL, so the last character of the case's
        // URL is cut off first.
        Setting::NetworkSetting::set("remoteAssetURL", c.url.substr(0, c.url.size() - 1)); // "x" gives way to the file's name
        platform::log().clear();
        events.clear();
        const int before = server.hits("/remote_asset_state.json");
        fetch();
        // The server's count runs on through the loop, so each case looks at the difference.
        // Reaching the server and being a loopback host are separate columns: the refusal is
        // logged just for hosts that are not loopback.
        EXPECT_EQ(server.hits("/remote_asset_state.json") - before, c.reachesServer ? 1 : 0) << c.url;
        EXPECT_EQ(logged("plain HTTP is not allowed"), !c.loopback) << c.url;
    }
}

TEST_F(RemoteAssetState, AFailedDownloadLeavesNoEarlierStateBehind) {
    // This earlier state would pass the version check, so if it survived the failed download it
    // could be taken for a fresh answer.
    write("remote_asset_state.json", R"({"minimumversion": 1, "packages1": []})");
    Setting::NetworkSetting::set("remoteAssetURL",
                                 "http://127.0.0.1:" + std::to_string(testsupport::LocalHttpServer::refusingPort()) + "/");
    EXPECT_EQ(fetch(), std::vector<std::string>{"failToAccessRemoteFile"});
    EXPECT_FALSE(exists("remote_asset_state.json"));
}

} // namespace
