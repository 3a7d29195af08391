// The scene may still hold engine objects when the process exits without a
// reset; their destructors must find the engine alive (the sanitizer build
// reports any use after it is gone).
#include <gtest/gtest.h>

#include <cstdlib>

#include "Script/Globals.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Script/Scene.h"

namespace {

TEST(EngineLifetimeDeathTest, AnExitWithoutAResetDestroysTheSceneBeforeTheEngine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, made the way the game is
    EXPECT_EXIT(
        {
            Script::PlatformSpecific::IndependentSave::get()->init(); // the dispenser listens to the runtime
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
