// The platform's own clients that may speak plain HTTP (the analytics
// collector, the cloud back-end) reach this machine only.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "PlainHttpCases.h"
#include "platform/Analytics.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/ParseRest.h"

namespace {

using platform::http;

// Runs each address from the shared plain HTTP cases through a real client against a local server,
// then checks two traces: a refusal in the log, and the server's hit count. The HTTP client, the
// analytics and the log are shared by all tests here, so they are cleared between cases or in the
// teardown.
class PlainHttpClients : public ::testing::Test {
protected:
    void SetUp() override { http().setWaitForCompletion(true); }
    void TearDown() override {
        // Reached through global accessors, these outlive the fixture, so the waiting mode must be
        // put back for later tests.
        platform::analytics().reset();
        http().reset();
        http().setWaitForCompletion(false);
    }
    static bool logged(const std::string& part) {
        for (auto& l : platform::log().lines())
            if (l.message.find(part) != std::string::npos) return true;
        return false;
    }
    testsupport::LocalHttpServer server;
};

TEST_F(PlainHttpClients, TheAnalyticsCollectorIsOnThisMachineOrRefused) {
    server.set("/x", {"{}"});
    for (const auto& c : testsupport::plainHttpCases(server.port())) {
        platform::log().clear();
        platform::analytics().reset();
        // The server lives through the whole loop and its count adds up, so each case compares
        // against its own start.
        const int before = server.hits("/x");
        platform::analytics().start("mirage", "tid", c.url);
        platform::analytics().logScreenName("Title screen");
        // Reports are background requests: a headless poll does not wait for them.
        for (int i = 0; i < 200 && http().pending(); ++i) {
            http().poll();
            // 200 rounds of 5 ms give a report about a second to finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(logged("is refused"), !c.loopback) << c.url;
        // Separate from the refusal check: an address may be allowed and still not lead to this
        // server.
        EXPECT_EQ(server.hits("/x") - before, c.reachesServer ? 1 : 0) << c.url;
    }
}

TEST_F(PlainHttpClients, TheCloudBackEndIsOnThisMachineOrRefused) {
    server.set("/x/users/me", {"{}"});
    for (const auto& c : testsupport::plainHttpCases(server.port())) {
        platform::log().clear();
        const int before = server.hits("/x/users/me");
        platform::ParseRestConfig config;
        config.serverUrl = c.url;
        config.timeoutSeconds = 1;
        platform::ParseRestClient client(config);
        bool answered = false;
        client.setSessionToken("t");
        // The callback writes to a local of this iteration, so it has to run before the iteration
        // ends.
        client.currentUser([&](const platform::ParseReply&) { answered = true; });
        http().poll();
        // A refused address must still be answered, or a caller would wait forever.
        EXPECT_TRUE(answered) << c.url;
        EXPECT_EQ(logged("is refused"), !c.loopback) << c.url;
        EXPECT_EQ(server.hits("/x/users/me") - before, c.reachesServer ? 1 : 0) << c.url;
    }
}

} // namespace
