// Every unit test starts and ends on a fresh world, and the engine's
// singletons are released once all have run, so the leak checker sees only
// real leaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Setting/AppSetting.h"
#include "WorldReset.h"
#include "platform/Audio.h"
#include "platform/Fonts.h"
#include "platform/Renderer.h"

namespace {

std::set<std::string> entriesOf(const std::filesystem::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.insert(e.path().filename().string());
    return out;
}

// A test writes only where it is told: a file of the game's own (a save, the app-wide save, a
// log) that it leaves in the working folder fails it, and is taken away, so the tests after it
// are judged on their own. Other new names there are other processes' (CTest runs many at once).
class FreshWorld : public ::testing::EmptyTestEventListener {
    std::filesystem::path here_;
    std::set<std::string> before_;
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        testsupport::rememberStartOfWorld();
        here_ = std::filesystem::current_path();
        before_ = entriesOf(here_);
    }
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::resetWorld(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        testsupport::resetWorld();
        std::string left;
        for (const auto& name : entriesOf(here_))
            if (!before_.count(name) && Setting::AppSetting::isInDontDeleteList(name)) {
                left += " " + name;
                std::error_code ec;
                std::filesystem::remove_all(here_ / name, ec);
            }
        if (!left.empty()) ADD_FAILURE() << "the test left in the working folder " << here_ << ":" << left;
    }
};

class EngineEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        testsupport::resetWorld();
        testsupport::removeOwnFolder();
        platform::audio().close();
        platform::renderer().close();
        platform::fonts().shutdown();
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
const bool listening = (::testing::UnitTest::GetInstance()->listeners().Append(new FreshWorld), true);

} // namespace
