// Releases what the engine's singletons hold once all unit tests have run,
// so the leak checker sees only real leaks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/Audio.h"
#include "platform/Fonts.h"
#include "platform/Renderer.h"

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        platform::audio().close();
        platform::renderer().close();
        platform::fonts().shutdown();
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace
