// Which behaviour each enemy kind fights with: the forty modules, the kinds
// that keep the default, a kind the game does not know and a kind whose own
// data is missing or malformed.
#include "BestiaryFixture.h"

#include "Script/Game/Creatures/Enemies/KindModules.h"
#include "platform/DataModules.h"

namespace bestiarytest {
namespace {

using Script::Game::Creatures::Enemies::kindModule;
using Script::Game::Creatures::Enemies::kindModules;

// Kept by hand beside the registry. A new module needs its name here too, because the first test
// compares the size as well as each name.
const std::vector<std::string> FORTY = {
    "alev", "archer", "armadillo", "arxa", "ayn-arrow", "ayn", "baby-dillo", "bog", "cavalry", "circus",
    "djinn", "evil-shaman", "final-boss-clone", "final-boss", "flies", "gargoyle", "ghost", "golem",
    "great-sandman", "hashiba", "kardinal", "king-scorpion", "legion", "mayor", "mummy-axe", "mummy-axeshield",
    "mummy-osiris", "mummy-sword", "mummy-swordshield", "mysteryman", "night-scorpion", "old-snake", "pikeman",
    "queen-flies", "rider", "scorpion", "shaman", "swarm", "toad", "vulture"};

class KindModules : public BestiaryTest {};

// The equal size and the lookups work together: with all forty distinct names found, there is no
// room in the registry for a module this list does not know.
TEST_F(KindModules, EveryOneOfTheFortyKindsHasItsModule) {
    EXPECT_EQ(kindModules().size(), FORTY.size());
    for (const auto& k : FORTY) EXPECT_NE(kindModule(k), nullptr) << k;
    // The pits are summon gates and the five plain kinds have no module.
    for (const char* k : {"snake-pit", "scorpion-pit", "wolf", "snake", "jafar", "sandman", "swordman"})
        EXPECT_EQ(kindModule(k), nullptr) << k;
}

TEST_F(KindModules, TheEnemyManagerGivesEachOrdinaryKindItsOwnBehaviourAndTheDefaultKindsTheDefault) {
    struct Case {
        const char* kind;
        bool own;
    };
    // Having a module and having a behaviour of one's own are different things: "bog" and
    // "vulture" are among the forty, yet they are expected to run the default here, just like
    // "wolf" or "snake", which have no module.
    const Case cases[] = {
        {"archer", true},      {"cavalry", true},         {"rider", true},        {"shaman", true},
        {"evil-shaman", true}, {"flies", true},           {"queen-flies", true},  {"swarm", true},
        {"legion", true},      {"toad", true},            {"djinn", true},        {"mummy-axe", true},
        {"mummy-sword", true}, {"mummy-osiris", true},    {"gargoyle", true},     {"ghost", true},
        {"pikeman", true},     {"old-snake", true},       {"scorpion", true},     {"night-scorpion", true},
        {"king-scorpion", true}, {"mummy-axeshield", true}, {"mummy-swordshield", true},
        {"bog", false},        {"vulture", false},        {"wolf", false},        {"snake", false},
        {"jafar", false},      {"sandman", false},        {"swordman", false},
    };
    double x = 1000;
    for (const auto& c : cases) {
        // The position moves on before each spawn, so the kinds stand 200 apart, from 1200
        // onwards.
        Enemy* e = spawn(c.kind, x += 200, 300);
        ASSERT_TRUE(e) << c.kind;
        EXPECT_EQ(!runsDefault(*e), c.own) << c.kind;
    }
    // Running the default must not be reported as an unknown kind, so any such line in the log
    // fails the test, whichever kind caused it.
    for (auto& l : platform::log().lines())
        EXPECT_EQ(l.message.find("has no behaviour"), std::string::npos) << l.message;
}

TEST_F(KindModules, AnUnknownKindIsOneLogLineAndFightsWithTheDefault) {
    // The behaviour is made three times but may be reported once: the log line belongs to the
    // kind, not to each enemy of it.
    for (int i = 0; i < 3; ++i) {
        auto s = DefaultState::make("sand-kraken");
        ASSERT_TRUE(s);
        // Applied to a reference, typeid gives the type of the object itself, so a class derived
        // from the default would not pass as the default.
        const DefaultState& behaviour = *s;
        EXPECT_EQ(typeid(behaviour), typeid(DefaultState));
    }
    EXPECT_EQ(linesWith("sand-kraken"), 1);
}

TEST_F(KindModules, AKindWhoseOwnDataIsMissingOrMalformedIsOneLogLineAndFightsOn) {
    // A stone mummy without its wake box, and a toad without its croak sheet.
    auto stats = *platform::data().get("Image.Enemy.mummy-axeshield.stats");
    // A word stands where the wake box belongs. Only this entry is changed, in a copy of the real
    // stats, so the fall back to the default comes from it alone.
    stats["otherStats"]["stoneRadius"] = "wide";
    platform::data().put("Image.Enemy.mummy-axeshield.stats", stats);
    platform::data().put("Image.Enemy.toad.effect", nlohmann::ordered_json::object());
    Enemy* mummy = spawn("mummy-axeshield", 900, 300);
    Enemy* toad = spawn("toad", 1100, 300);
    // A second toad meets the same empty sheet, and the log must still hold a single line about
    // it.
    Enemy* second = spawn("toad", 1300, 300);
    ASSERT_TRUE(mummy && toad && second);
    EXPECT_TRUE(runsDefault(*mummy));
    EXPECT_TRUE(runsDefault(*toad));
    // The stone mummy would otherwise begin as a statue; without a usable box it could not be
    // woken, so it has to start in "idle" like a plain enemy.
    EXPECT_EQ(mummy->fsm->current(), "idle") << "no statue without its box";
    EXPECT_EQ(linesWith("mummy-axeshield\": its stats have no stoneRadius"), 1);
    EXPECT_EQ(linesWith("Image.Enemy.toad.effect is missing"), 1);
    // Thirty frames of ordinary play show that the enemies with broken data keep running and that
    // none of them drops out of the count.
    frames(30);
    EXPECT_EQ(manager->countEnemies(), 3);
    // Drops both altered modules from the cache, so the tests that follow read the real data.
    platform::data().clearCache();
}

} // namespace
} // namespace bestiarytest
