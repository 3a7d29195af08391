// The developers' global-save download speaks plain HTTP to this machine only.
#include "Script/Game/HUD/PauseMenus/DebugGlobalSave.h"

#include "LocalHttpServer.h"
#include "PlainHttpCases.h"
#include "Script/ShellFixture.h"
#include "Setting/NetworkSetting.h"
#include "platform/Http.h"

namespace {

using Script::Game::HUDParts::PauseMenus::GlobalSaveDownload;

class GlobalSaveAddress : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        platform::http().setWaitForCompletion(true);
        Setting::NetworkSetting::set("remoteAssetStateTimeOut", 1);
    }
    void TearDown() override {
        platform::http().reset();
        platform::http().setWaitForCompletion(false);
        Setting::NetworkSetting::resetOverrides();
        Shell::TearDown();
    }
    testsupport::LocalHttpServer server;
};

TEST_F(GlobalSaveAddress, PlainHttpReachesOnlyALoopbackHost) {
    server.set("/appSave", {R"({"IAPPManager": {"ruby": 5}})"});
    for (const auto& c : testsupport::plainHttpCases(server.port())) {
        // For a url ending in ":8080/x" the folder ends in ":8080", with no slash after it.
        const std::string folder = c.url.substr(0, c.url.size() - 2); // the case's "/x" is the file's place
        Setting::NetworkSetting::set("globalSaveURL", folder);
        std::string why;
        // urlFor must come back empty exactly for the cases that are not loopback; the text in why
        // is printed only on a mismatch.
        EXPECT_EQ(GlobalSaveDownload::urlFor("appSave", &why).empty(), !c.loopback) << c.url << ": " << why;
        // The server's count runs on through the whole loop, so each case is judged by the
        // difference it makes, 0 or 1.
        const int before = server.hits("/appSave");
        GlobalSaveDownload download;
        int calls = 0;
        // start must return true even for an address urlFor refuses, so a refusal shows as a
        // missing hit and not in this result.
        ASSERT_TRUE(download.start([&](int) { ++calls; }));
        for (int i = 0; i < 5 && download.running(); ++i) platform::http().poll();
        EXPECT_EQ(server.hits("/appSave") - before, c.reachesServer ? 1 : 0) << c.url;
    }
}

} // namespace
