// Creatures and their parts reach the world only through the context they
// are made with: none can be made without one, and no static hook is left
// for a neighbour to fill.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "Script/Boid/Obstacle.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Component/StatusList/Poisoned.h"

namespace {

using Script::Game::Creature;
using Script::Game::Creatures::Component::Projectile;
using Script::Game::Creatures::Component::Status;
using Script::Game::Creatures::Component::StatusList::Poisoned;
using Script::Game::Fields::World;
using S = const std::string&;

// These rules are checked while compiling, so breaking one stops the test program from building.
// Where a refusal is paired with an accepted form that differs by the World&, the pair shows that
// the missing world is the reason for the refusal.
static_assert(!std::is_constructible_v<Creature, S, S, S, S>);
static_assert(std::is_constructible_v<Creature, World&, S, S, S, S>);
static_assert(!std::is_default_constructible_v<Status>);
static_assert(std::is_constructible_v<Status, World&>);
static_assert(!std::is_default_constructible_v<Poisoned>);
static_assert(!std::is_constructible_v<Projectile, S>);
static_assert(std::is_constructible_v<Projectile, World&, S>);
static_assert(!std::is_constructible_v<Script::Boid::CircleObstacle, const Script::Boid::ObstacleSettings&>);

TEST(WorldContext, NoStaticFunctionHookIsLeftInTheGame) {
    // The sources are looked for beside the data folder. The assertion ends the test when they are
    // not there, before the directory iterator would throw on a missing path.
    const auto src = std::filesystem::path(MIRAGE_DATA_DIR).parent_path() / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src));
    std::vector<std::string> found;
    for (auto& e : std::filesystem::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        std::string line;
        // A plain text search, one line at a time, counted from 1 as editors do. A mention inside
        // a comment counts as a hook too.
        for (int n = 1; std::getline(in, line); ++n)
            if (line.find("static std::function") != std::string::npos)
                found.push_back(e.path().lexically_relative(src).string() + ":" + std::to_string(n) + ": " + line);
    }
    // Joined into one message, so a single failing run names every place found.
    std::ostringstream all;
    for (auto& f : found) all << f << "\n";
    EXPECT_TRUE(found.empty()) << all.str();
}

} // namespace
