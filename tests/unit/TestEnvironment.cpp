// Every unit test starts and ends on a fresh world, and the engine's
// singletons are released once all have run, so the leak checker sees only
// real leaks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "WorldReset.h"
#include "platform/Audio.h"
#include "platform/Fonts.h"
#include "platform/Renderer.h"

namespace {

class FreshWorld : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { testsupport::rememberStartOfWorld(); }
    void OnTestStart(const ::testing::TestInfo&) override { testsupport::resetWorld(); }
    void OnTestEnd(const ::testing::TestInfo&) override { testsupport::resetWorld(); }
};

class EngineEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        testsupport::resetWorld();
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
