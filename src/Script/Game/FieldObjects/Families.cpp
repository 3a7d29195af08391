// The member tables of the two families: which class a name builds.
#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/InteractiveObjects/FallingPillar.h"
#include "Script/Game/FieldObjects/InteractiveObjects/FleeingAnimal.h"
#include "Script/Game/FieldObjects/InteractiveObjects/InteractiveAnimal.h"
#include "Script/Game/FieldObjects/InteractiveObjects/SteepSand.h"
#include "Script/Game/FieldObjects/InteractiveObjects/TriggeredAnimatedObject.h"
#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/Obstacles/FallingStalagmite.h"
#include "Script/Game/FieldObjects/Obstacles/FireBall.h"
#include "Script/Game/FieldObjects/Obstacles/FireBurst.h"
#include "Script/Game/FieldObjects/Obstacles/Oil.h"
#include "Script/Game/FieldObjects/Obstacles/PoisonBurst.h"
#include "Script/Game/FieldObjects/Obstacles/PoisonedGround.h"
#include "Script/Game/FieldObjects/Obstacles/Quicksand.h"
#include "Script/Game/FieldObjects/Obstacles/SandSpike.h"
#include "Script/Game/FieldObjects/Obstacles/Sandstorm.h"
#include "Script/Game/FieldObjects/Obstacles/SoulFountain.h"
#include "Script/Game/FieldObjects/Obstacles/Spike.h"

namespace Script::Game::FieldObjects {

// Hands the caller a new family whose table pairs each obstacle name with a maker; no obstacle is
// built here. Names are compared exactly, case and hyphens included, so a key must match the map
// data's spelling. Two names, "cursed-statue" and "poisoned-puddle", lead to the same class, so a
// change to PoisonedPuddle reaches both. To add an obstacle, include its header and add one entry.
// The order of entries has no effect, because the map sorts its keys.
std::unique_ptr<FamilyClass> makeObstacleClass(const FamilyContext& context) {
    // "trap" is the label given to the family, not a key of the table. A key written twice would
    // raise no error: the map would keep one of the two entries.
    return std::make_unique<FamilyClass>(context, "trap",
                                         std::map<std::string, FamilyMaker>{
                                             {"fireball", makerOf<FireBall>()},
                                             {"fireburst", makerOf<FireBurst>()},
                                             {"geyser", makerOf<Geyser>()},
                                             {"cursed-statue", makerOf<PoisonedPuddle>()},
                                             {"oil", makerOf<Oil>()},
                                             {"poisoned-land", makerOf<PoisonedLand>()},
                                             {"poisoned-puddle", makerOf<PoisonedPuddle>()},
                                             {"poisoned-tree", makerOf<PoisonedTree>()},
                                             {"quicksand", makerOf<Quicksand>()},
                                             {"sandspike", makerOf<SandSpike>()},
                                             {"sandstorm", makerOf<Sandstorm>()},
                                             {"soul-fountain", makerOf<SoulFountain>()},
                                             {"spike", makerOf<Spike>()},
                                             {"stalagmite", makerOf<FallingStalagmite>()},
                                         });
}

// Works as makeObstacleClass does, with the members that react to a touch. The key is what a map
// record's name must equal, and it need not resemble the class: "fleeing" builds FleeingAnimal
// while "animal" builds InteractiveAnimal. "triggerAnim" is the one key with a capital letter, and
// the lookup is case-sensitive.
std::unique_ptr<FamilyClass> makeInteractiveObjectClass(const FamilyContext& context) {
    return std::make_unique<FamilyClass>(context, "interactive object",
                                         std::map<std::string, FamilyMaker>{
                                             {"animal", makerOf<InteractiveAnimal>()},
                                             {"falling-pillar", makerOf<FallingPillar>()},
                                             {"fleeing", makerOf<FleeingAnimal>()},
                                             {"steep-sand", makerOf<SteepSand>()},
                                             {"triggerAnim", makerOf<TriggeredAnimatedObject>()},
                                         });
}

} // namespace Script::Game::FieldObjects
