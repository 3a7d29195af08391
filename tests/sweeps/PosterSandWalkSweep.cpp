// Where the first fight after the poster plays, the sand is open: the game is
// started in this process on the poster's map, its foes and story triggers
// taken away, the hero put in the sand's middle, and each of the stick's eight
// headings held walks him through the game's own step until he stops; he must
// stop at the section's rim (a wall where nothing is drawn stops him short).
// Left out: the fight itself and ways that do not start from the middle.
#include "Script/Game/InProcessGame.h"

#include <cmath>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Stick.h"

namespace {

using Script::scene;

class PosterSand : public ingame::InProcessGame {};

TEST_F(PosterSand, TheHeroWalksFromItsMiddleToItsRimEveryWay) {
    auto t = Script::Game::Fields::MapTables::instance().get("Battle", "Tutorial-soul");
    ASSERT_TRUE(t);
    const auto* s = t->sectionRecord("1");
    ASSERT_TRUE(s);
    const double mx = s->x + s->width / 2, my = s->y + s->height / 2;
    static const char* const kKeys[8][2] = {{"right", ""}, {"right", "down"}, {"down", ""}, {"down", "left"},
                                            {"left", ""},  {"left", "up"},    {"up", ""},   {"up", "right"}};
    ASSERT_TRUE(start("Tutorial-soul", "Battle")) << "the game did not start on the poster's map";
    auto& f = *scene.Field;
    f.EventManager->collisionTriggers.clear();
    f.EnemyManager->removeAllTriggers();
    f.EnemyManager->removeAll();
    f.SummonGateManager->removeAllTriggers();
    f.SummonGateManager->removeAll();
    ASSERT_TRUE(runUntil([] { return scene.HUD->Stick->listening; }, 600)) << "the stick never listens";
    auto& hero = *f.Player;
    for (const auto& keys : kKeys) {
        SCOPED_TRACE(std::string("holding ") + keys[0] + " " + keys[1]);
        hero.teleport("", "", mx, my);
        for (int i = 0; i < 4; ++i) frame();
        for (const char* k : keys)
            if (*k) key(k, true);
        double lx = 0, ly = 0;
        int still = 0;
        for (int i = 0; i < 900 && still < 20; ++i) {
            frame();
            still = std::hypot(hero.getX() - lx, hero.getY() - ly) < 0.1 ? still + 1 : 0;
            lx = hero.getX();
            ly = hero.getY();
        }
        for (const char* k : keys)
            if (*k) key(k, false);
        for (int i = 0; i < 10; ++i) frame();
        const double rim = std::min({hero.getX() - s->x, s->x + s->width - hero.getX(), hero.getY() - s->y,
                                     s->y + s->height - hero.getY()});
        EXPECT_LT(rim, 60) << "the hero stops at " << hero.getX() << ", " << hero.getY() << " in the open sand";
    }
}

} // namespace
