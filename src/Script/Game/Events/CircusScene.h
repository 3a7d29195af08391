#pragma once
// What the circus's scenes share: the master as an actor of the scene, with the
// djinn behind him held as the scene wants it, his voice and Magdalene's, and her
// seat in the performers' yard, where the hero comes in at its left. The chain is
// the rebels' errand and ends in their hall, so it speaks as the hall's scenes do.
#include <string>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Events/RebelsHall.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

class CircusScene : public RebelsHallScene {
public:
    using RebelsHallScene::RebelsHallScene;

    // The base test with `after` started, and with `period` ("" for either) the last one set.
    static bool startsAfter(EventClass& cls, Fields::World& world, const char* after, const std::string& period = "") {
        cls.dependencies = {after};
        return cls.baseCheck(world) && (period.empty() || world.stage().noonOrNightPeriod() == period);
    }

protected:
    // Magdalene's seat, and where the hero stands as he comes into the yard.
    static constexpr double kSeatX = 2455, kSeatY = 1008;
    static constexpr double kYardX = 2253, kYardY = 1113;

    CreatureHandle master;

    // The master at level 5; `djinn` is how Siraj shows behind him ("invisible",
    // "appear", "disappear"; null keeps the kind's own "visible").
    void addMaster(const std::string& section, double x, double y, const char* djinn) {
        master = addEnemy(section, "circus", x, y, 5, 5);
        if (djinn) siraj(djinn);
        if (master) stage.moveToLayer(*master, "sorted");
    }
    void siraj(const char* how) {
        if (master && master->stats) master->stats->setOther("sirajOnEvent", how);
    }
    void masterSays(const std::string& key) { named("master", key); }
    void ladySays(const std::string& key) { showDialog(nullptr, Text::D().name("circus-lady"), line(key), "left", true); }

    // The yard at the period the scene asks, the hero at its left in his town clothes,
    // alone, and the view held on the seat's side of the yard.
    void stageTheYard(const std::string& lines, const std::string& period) {
        setCurrentEvent(lines, 2);
        stage.changePeriod(period, true);
        setBackground("carnival", Fields::SceneKind::City, "2");
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        setPosition(player(), kYardX, kYardY);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kYardX + 227, kYardY - 56);
    }
    Creature* seatMagdalene() { return getNPC("magdalene", cast("circus-lady", "sit", kSeatX, kSeatY)); }
};

} // namespace Script::Game::Events
