/*
 * Tests how requests through the shared HTTP client end: with one answer that tells success,
 * time-out, excess size or another failure, or with none after a cancel. It also checks that proxy
 * settings in the environment are passed over for loopback addresses. The fixture makes polls wait
 * for completion, and fetch() returns the answers gathered by then, so a test can count them.
 * TearDown resets the client and ends the waiting mode, since that state is shared with later
 * tests.
 */
#include "platform/Http.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LocalHttpServer.h"

namespace {

using platform::http;
using platform::HttpRequest;
using platform::HttpResponse;

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { http().setWaitForCompletion(true); }
    void TearDown() override {
        http().reset();
        http().setWaitForCompletion(false);
    }
    // Port 0 means the fixture's own server; another number lets a case aim at a port where
    // nothing listens.
    std::string url(const std::string& path, int port = 0) {
        return "http://127.0.0.1:" + std::to_string(port ? port : server.port()) + path;
    }
    // Every answer a request got, after polling it to its end.
    std::vector<HttpResponse> fetch(HttpRequest req) {
        std::vector<HttpResponse> got;
        http().request(req, [&](const HttpResponse& r) { got.push_back(r); });
        for (int i = 0; i < 3; ++i) http().poll();
        return got;
    }
    testsupport::LocalHttpServer server;
};

TEST_F(HttpTest, EveryRequestEndsExactlyOnceWithWhatHappened) {
    server.set("/page", {"hello", 200, 0});
    server.set("/slow", {"late", 200, 2000});
    server.set("/big", {std::string(5000, 'x'), 200, 0});
    server.set("/giant-header", {"hello", 200, 0});
    server.setHeaders("/giant-header", "X-Giant: " + std::string(1 << 20, 'h') + "\r\n");
    server.set("/many-headers", {"hello", 200, 0});
    std::string many;
    // About 149,000 bytes in 2000 lines of at most 75 bytes each: no single line is large, so it
    // takes a limit across the lines to refuse them.
    for (int i = 0; i < 2000; ++i) many += "X-Many-" + std::to_string(i) + ": " + std::string(60, 'm') + "\r\n";
    server.setHeaders("/many-headers", many);
    // A request is written as address, time-out in seconds, leave for plain HTTP, and size limit.
    // The 5000-byte body fails under a limit of 4096 and passes under 5000, so the limit itself is
    // still allowed.
    struct Case {
        const char* what;
        HttpRequest req;
        bool isError, timedOut, tooLarge;
        std::string body;
        std::string errorHas;
    } cases[] = {
        {"a page", {url("/page"), 5, true, 0}, false, false, false, "hello", ""},
        {"a missing page", {url("/missing"), 5, true, 0}, true, false, false, "", ""},
        {"past the time-out", {url("/slow"), 0.3, true, 0}, true, true, false, "", ""},
        {"a refused connection", {url("/page", testsupport::LocalHttpServer::refusingPort()), 5, true, 0}, true, false, false, "", ""},
        {"over the size limit", {url("/big"), 5, true, 4096}, true, false, true, "", ""},
        {"at the size limit", {url("/big"), 5, true, 5000}, false, false, false, std::string(5000, 'x'), ""},
        {"plain HTTP not allowed", {url("/page"), 5, false, 0}, true, false, false, "", ""},
        {"not an HTTP address", {"file:///etc/passwd", 5, true, 0}, true, false, false, "", ""},
        {"a header of 1 MB", {url("/giant-header"), 5, true, 0}, true, false, false, "", "headers are refused"},
        {"headers of 130 KB", {url("/many-headers"), 5, true, 0}, true, false, false, "", "headers are refused"},
    };
    for (auto& c : cases) {
        auto got = fetch(c.req);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].isError, c.isError) << c.what << ": " << got[0].error;
        EXPECT_EQ(got[0].timedOut, c.timedOut) << c.what;
        EXPECT_EQ(got[0].tooLarge, c.tooLarge) << c.what;
        EXPECT_EQ(got[0].body, c.body) << c.what;
        if (c.isError) {
            EXPECT_FALSE(got[0].error.empty()) << c.what;
            // An empty errorHas is found in any text, so those cases ask only that some message is
            // there.
            EXPECT_NE(got[0].error.find(c.errorHas), std::string::npos) << c.what << ": " << got[0].error;
        }
    }
    // Three cases name /page and only the first may arrive: one goes to a refusing port, and one
    // is turned down before it connects.
    EXPECT_EQ(server.hits("/page"), 1) << "refused addresses never reach the network";
    EXPECT_EQ(http().pending(), 0u);
}

TEST_F(HttpTest, ACancelledRequestNeverCallsBack) {
    // The answer is held back 200 ms, so the request is still under way when it is cancelled.
    server.set("/page", {"hello", 200, 200});
    int calls = 0;
    int id = http().request({url("/page"), 5, true, 0}, [&](const HttpResponse&) { ++calls; });
    // A request refused for its scheme gets an id too, and its error waits for a poll: told at
    // once, it would have raised the count before the cancel.
    int refused = http().request({"gopher://x", 5, true, 0}, [&](const HttpResponse&) { ++calls; });
    http().cancel(id);
    http().cancel(refused);
    http().poll();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(http().pending(), 0u);
}

// Sets environment variables for a test's length; each is put back after it.
class Environment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, because the pointer from getenv may not
        // outlive it. No value means the variable was not set, which differs from set but empty.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Environment() {
        // Goes backwards because a name can be set twice: http_proxy is first removed and then
        // given the proxy, and its oldest value must be the last one written.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(HttpTest, AProxyOfTheEnvironmentNeverCarriesARequestToThisMachine) {
    server.set("/page", {"hello", 200, 0});
    testsupport::LocalHttpServer proxy; // a stand-in that records every connection it is offered
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    const std::string port = std::to_string(server.port());
    struct Case {
        const char* variable;
        std::string url;
        bool answered; // a plain server cannot answer TLS: only its connection counts
    } cases[] = {
        {"http_proxy", "http://127.0.0.1:" + port + "/page", true},
        {"http_proxy", "http://localhost:" + port + "/page", true},
        {"ALL_PROXY", "http://127.0.0.1:" + port + "/page", true},
        {"all_proxy", "http://127.0.0.2:" + port + "/page", false},
        {"HTTPS_PROXY", "https://127.0.0.1:" + port + "/page", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " for " + c.url);
        Environment env;
        // Clears them all first, so that neither a proxy of this machine nor a no_proxy entry that
        // exempts loopback decides the outcome.
        for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
            env.set(v, nullptr);
        env.set(c.variable, proxyUrl.c_str());
        const int before = server.connections();
        auto got = fetch({c.url, 5, true, 0});
        ASSERT_EQ(got.size(), 1u);
        if (c.answered) {
            EXPECT_FALSE(got[0].isError) << got[0].error;
            EXPECT_EQ(got[0].body, "hello");
        }
        // The proxy lives through all the cases and its count is not reset, so one stray
        // connection fails the later cases too.
        EXPECT_EQ(proxy.connections(), 0) << "the request went through the proxy";
        if (c.answered || c.url.rfind("https", 0) == 0) {
            EXPECT_GT(server.connections(), before) << "the request reached nothing";
        }
    }
}

} // namespace
