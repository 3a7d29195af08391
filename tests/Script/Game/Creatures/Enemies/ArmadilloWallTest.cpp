// The armadillo's rolls in its own den, its walls and bodies as the game has
// them: a roll toward the west wall ends at the wall, inside the room.
#include "../../FieldFixture.h"

#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "platform/Random.h"

namespace fieldtest {
namespace {

using Script::Game::Creatures::Enemy;

// The den's last room: its west wall's face.
constexpr double kWestFace = 1705;

double roll(long value, long lo, long hi) { return (static_cast<double>(value - lo) + 0.5) / static_cast<double>(hi - lo + 1); }

// The move, and the roll that chooses it: the leap (not the roar), the roll (not the slash).
struct RollMove {
    const char* move;
    double choice;
};
void PrintTo(const RollMove& m, std::ostream* os) { *os << m.move; }

class ArmadilloByTheWall : public FieldTest, public ::testing::WithParamInterface<RollMove> {};

TEST_P(ArmadilloByTheWall, ItsRollTowardTheWestWallStopsThereInsideTheRoomAndEnds) {
    const RollMove& m = GetParam();
    ASSERT_TRUE(enter("DungeonDillo", "Battle", "6"));
    auto& hero = *field->Player;
    hero.setPosition(1800, 3680);
    Enemy* e = field->EnemyManager->addEnemy("6", "armadillo", 2000, 3680, 5, 5);
    ASSERT_TRUE(e);
    e->immediateAppear();
    e->selectedTarget = &hero;
    frames(2);
    platform::rng().setSequence({m.choice});
    e->fsm->changeAtNextFrame(m.move);
    double westmost = e->getX();
    for (int n = 0; n < 600 && (n < 5 || e->fsm->current() == m.move); ++n) {
        frame();
        hero.setPosition(1800, 3680);
        if (e->group->alpha > 0) westmost = std::min(westmost, e->getX());
    }
    EXPECT_NE(e->fsm->current(), m.move) << "the move never ends; it shows " << e->getState();
    EXPECT_LT(westmost, 1800) << "it rolled on past the hero";
    EXPECT_GT(westmost, kWestFace) << "carried into the wall or through it";
}

INSTANTIATE_TEST_SUITE_P(Moves, ArmadilloByTheWall,
                         ::testing::Values(RollMove{"roarorjump", roll(2, 1, 2)}, RollMove{"spinattack", roll(3, 1, 3)}),
                         [](const ::testing::TestParamInfo<RollMove>& i) { return std::string(i.param.move); });

} // namespace
} // namespace fieldtest
