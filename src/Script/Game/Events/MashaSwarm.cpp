// Masha, lent the sealed djinn's strikes, cuts down the swarm's first wave on
// either side of her; the second closes in and the hero draws. The hall is
// rebuilt for its own pack, the scene's swarm gone with it.
#include "Script/Game/Events/MashaSwarm.h"

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Component/StatusList/Assured.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Events {

namespace {

constexpr double kMashaX = 2290, kMashaY = 1380;

class MashaSwarmEvent final : public Event {
public:
    MashaSwarmEvent(Fields::World& world, EventClass& cls, const MashaSwarmStart& start) : Event(world, cls), start_(start) {}

    void initializeEvent() override {
        sideQuestScene("side-quest-20", "DungeonBigSwarm", "5", start_.heroX, start_.heroY, start_.heroHeading);
        masha = getNPC("masha", cast("Masha", "freeze", kMashaX, kMashaY));
        // A first wave close to her on each side, a second 200 further out.
        for (int wave = 0; wave < 2; ++wave)
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < 3; ++i) {
                    const double dx = (side ? 1 : -1) * (120 + 200 * wave), dy = -60 + 60 * i;
                    CreatureHandle s = addEnemy("5", "swarm", kMashaX + dx, kMashaY + dy, 5, 5);
                    setHeading(s, side ? "left" : "right");
                    setVisible(s, wave == 0);
                    swarms[wave][side][i] = s;
                }
        wait(1000);
        Event::initializeEvent();
    }

    // Side 1 is east of her, 0 west: odgovor's blow shows on that side as the flash clears.
    void mashaStrikes(int side) {
        if (masha) Creatures::Component::StatusList::Assured::showStrike(*masha, side ? -1 : 1);
        stage.fadeOut("white", 0, false);
        stage.fadeIn("white", 200, false);
        for (Creature* s : swarms[0][side]) startAnimation(s, "die", false, false);
        wait(600);
        for (CreatureHandle& s : swarms[0][side])
            if (s) {
                stage.kill(*s);
                s = nullptr;
            }
    }

    void onEvent() override {
        setBeat(1, "the first wave");
        djinn("ziv", "ziv2", "serious", "right");
        for (int side = 0; side < 2; ++side)
            for (Creature* s : swarms[0][side])
                if (s) walkTo(s, s->getX() + (side ? -40 : 40), s->getY(), false);
        wait(1000);

        setBeat(2, "Masha strikes");
        armed("zared3", "shock");
        setHeading(masha, "right");
        mashaStrikes(1);
        armed("zared4", "confuse");
        setHeading(masha, "left");
        mashaStrikes(0);

        setBeat(3, "the second wave");
        djinn("ziv", "ziv3", "cocky", "right");
        for (int side = 0; side < 2; ++side)
            for (Creature* s : swarms[1][side]) {
                setVisible(s, true);
                if (s) walkTo(s, s->getX() + (side ? -140 : 140), s->getY(), false);
            }
        wait(1500);
        if (Creature* hero = player()) stage.cameraPan(hero->getX(), hero->getY(), 100, false);
        wait(1000);
        drawWeapon(player());
        armed("zared5", "serious", start_.lastLineSide);
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonBigSwarm", Fields::SceneKind::Battle, "5", start_.heroX, start_.heroY, "exclude-prior");
        Event::finishEvent();
    }

private:
    MashaSwarmStart start_;
    CreatureHandle masha;
    CreatureHandle swarms[2][2][3];
};

} // namespace

bool mashaSwarmCheck(EventClass& cls, Fields::World& world) {
    cls.onQuest = "side-quest-20";
    return cls.baseCheck(world);
}

std::unique_ptr<Event> makeMashaSwarm(Fields::World& world, EventClass& cls, const MashaSwarmStart& start) {
    return std::make_unique<MashaSwarmEvent>(world, cls, start);
}

} // namespace Script::Game::Events
