/*
 * Tests the shared HTTP client against a loopback server: bodies saved to a file, progress
 * reports, background requests, and the rules on plain HTTP and redirects. The fixture switches
 * the client to waiting for completion, so that one poll sees a foreground request to its end and
 * results can be read right after it. to() prepares a request that saves into the test's folder,
 * fetch() sends it and gathers its answers, and files() lists what is left on disk. The client
 * outlives the tests, so each one must reset it and put the mode back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "LocalHttpServer.h"
#include "PlainHttpCases.h"
#include "platform/Files.h"
#include "platform/Http.h"

namespace {

namespace fs = std::filesystem;
using platform::http;
using platform::HttpRequest;
using platform::HttpResponse;

class HttpDownload : public ::testing::Test {
protected:
    void SetUp() override {
        http().setWaitForCompletion(true);
        // The process id keeps test runs going on side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("mirage-http-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The reset comes while the folder and the server still exist; the fixture's members are
        // destroyed only after TearDown.
        http().reset();
        http().setWaitForCompletion(false);
        fs::remove_all(dir);
    }
    // A bound of 0 sets no limit: the 300000-byte body is kept with it.
    HttpRequest to(const std::string& path, std::size_t maxBytes = 0) {
        HttpRequest r;
        r.url = "http://127.0.0.1:" + std::to_string(server.port()) + path;
        r.timeoutSeconds = 5;
        r.allowPlainHttp = true;
        r.maxBytes = maxBytes;
        r.saveTo = dir / "package.zip";
        return r;
    }
    std::vector<HttpResponse> fetch(HttpRequest req) {
        std::vector<HttpResponse> got;
        http().request(req, [&](const HttpResponse& r) { got.push_back(r); });
        // The first poll already waits for the end; the other two would bring out a callback made
        // twice, which the callers' count of one then catches.
        for (int i = 0; i < 3; ++i) http().poll();
        return got;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }
    testsupport::LocalHttpServer server;
    fs::path dir;
};

TEST_F(HttpDownload, OnlyAWholeBodyIsKeptUnderItsName) {
    const std::string body(300000, 'z');
    server.set("/whole", {body, 200, 0});
    // Sends 1000 bytes but announces 300000, so the connection ends short of the promised length
    // although the status is 200.
    server.set("/cut", {body.substr(0, 1000), 200, 0, body.size()});
    server.set("/error", {"oops", 500, 0});
    struct Case {
        const char* path;
        std::size_t maxBytes;
        bool kept;
    } cases[] = {{"/whole", 0, true}, {"/cut", 0, false}, {"/error", 0, false}, {"/missing", 0, false},
                 {"/whole", 1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " bound " + std::to_string(c.maxBytes));
        // The first case leaves package.zip behind, which would pass for a file saved by a later
        // case.
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto got = fetch(to(c.path, c.maxBytes));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].isError, !c.kept) << got[0].error;
        EXPECT_TRUE(got[0].body.empty());
        if (c.kept) {
            EXPECT_EQ(files(), std::vector<std::string>{"package.zip"});
            std::ifstream in(dir / "package.zip", std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            EXPECT_EQ(ss.str(), body);
        } else {
            // The whole folder is listed, so a leftover under a temporary name is caught as well.
            EXPECT_TRUE(files().empty()) << "a partial file stays behind";
        }
    }
}

TEST_F(HttpDownload, ProgressCountsUpToTheAnnouncedSizeBeforeTheEnd) {
    server.set("/p", {std::string(200000, 'p'), 200, 0});
    auto req = to("/p");
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    bool endedAfterProgress = false;
    req.onProgress = [&](std::size_t got, std::size_t expected) { seen.push_back({got, expected}); };
    // Notes the order at the moment of the answer; looking at the list after the polls could not
    // tell which came first.
    http().request(req, [&](const HttpResponse&) { endedAfterProgress = !seen.empty(); });
    for (int i = 0; i < 3; ++i) http().poll();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (std::pair<std::size_t, std::size_t>{200000, 200000}));
    EXPECT_TRUE(endedAfterProgress);
}

TEST_F(HttpDownload, ABackgroundRequestNeverHoldsAHeadlessPoll) {
    server.set("/slow", {"late", 200, 1500});
    HttpRequest req = to("/slow");
    // Two of these requests are alive at once, and with saveTo left set both would name the same
    // file.
    req.saveTo.clear();
    req.background = true;
    int answers = 0;
    http().request(req, [&](const HttpResponse&) { ++answers; });
    http().poll(); // waits for completion of everything but background requests
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(http().pending(), 1u);
    // The second request takes the same 1500 ms and starts later, so waiting for it gives the
    // first time to end: one poll takes the count from 0 to 2.
    req.background = false;
    http().request(req, [&](const HttpResponse&) { ++answers; });
    http().poll();
    EXPECT_EQ(answers, 2) << "a foreground request is waited for, and the slow one ended meanwhile";
}

// Each address is judged by the host libcurl parses out of it, and a request
// connects to that host or to none.
TEST_F(HttpDownload, PlainHttpReachesOnlyAParsedLoopbackHost) {
    server.set("/x", {"here"});
    for (const auto& c : testsupport::plainHttpCases(server.port())) {
        EXPECT_EQ(platform::isLoopbackUrl(c.url), c.loopback) << c.url;
        HttpRequest req;
        req.url = c.url;
        req.timeoutSeconds = 1;
        req.allowPlainHttp = true; // even a caller that allows it reaches no other host
        HttpResponse answer;
        // The server's count runs on over the cases, so each looks only at its own difference.
        const int before = server.hits("/x");
        http().request(req, [&](const HttpResponse& r) { answer = r; });
        http().poll();
        // The message tells a refusal from a connection that was allowed and then failed, since
        // both are errors.
        const bool refused = answer.error.find("plain HTTP is not allowed") != std::string::npos;
        EXPECT_EQ(refused, !c.loopback) << c.url << ": " << answer.error;
        EXPECT_EQ(server.hits("/x") - before, c.reachesServer ? 1 : 0) << c.url;
    }
    EXPECT_FALSE(platform::isLoopbackUrl("https://127.0.0.1/x")) << "not plain HTTP";
}

TEST_F(HttpDownload, PlainHttpIsRefusedUnlessTheCallerAllowsIt) {
    server.set("/x", {"here"});
    HttpRequest req = to("/x");
    req.allowPlainHttp = false;
    HttpResponse answer;
    http().request(req, [&](const HttpResponse& r) { answer = r; });
    http().poll();
    EXPECT_NE(answer.error.find("plain HTTP is not allowed"), std::string::npos) << answer.error;
    EXPECT_EQ(server.hits("/x"), 0);
}

TEST_F(HttpDownload, ARedirectIsNeverFollowed) {
    server.set("/x", {"here"});
    const std::string port = std::to_string(server.port());
    // The second target is this very server, which a followed redirect would reach: it shows that
    // redirects are refused as such, and not for their host.
    const std::vector<std::string> targets = {"http://10.0.0.1/x", "http://127.0.0.1:" + port + "/x"};
    for (const std::string& target : targets) {
        server.set("/moved", {"", 302});
        server.setHeaders("/moved", "Location: " + target + "\r\n");
        HttpRequest req = to("/moved");
        req.saveTo.clear();
        req.timeoutSeconds = 1;
        HttpResponse answer;
        http().request(req, [&](const HttpResponse& r) { answer = r; });
        http().poll();
        EXPECT_TRUE(answer.isError) << target;
        EXPECT_EQ(answer.status, 302) << target;
    }
    EXPECT_EQ(server.hits("/x"), 0) << "not even towards this machine";
}

} // namespace
