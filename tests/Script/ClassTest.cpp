/*
 * Checks how a Script::Pool hands out, takes back and destroys instances, and how a class gets a
 * pool of its own through Script::Pooled. The pool tests run on Spark, whose static counters
 * record constructions and destructions, so reuse shows as a count that does not rise. The last
 * test reaches the pool through static calls on Effect instead of a fixture member.
 */
#include <gtest/gtest.h>

#include "Script/Class.h"

namespace {

struct Spark {
    static inline int made = 0;
    static inline int destroyed = 0;
    std::string name;
    int power = 0;
    Spark() { ++made; }
    explicit Spark(std::string n, int p = 1) : name(std::move(n)), power(p) { ++made; }
    ~Spark() { ++destroyed; }
};

class PoolTest : public ::testing::Test {
protected:
    // The counters are static and outlive a test, so each test has to start them from zero.
    void SetUp() override { Spark::made = Spark::destroyed = 0; }
    Script::Pool<Spark> pool;
};

TEST_F(PoolTest, GetOnAnEmptyPoolMakesOneAndLeavesThePoolEmpty) {
    Spark* s = pool.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Spark::made, 1);
    EXPECT_EQ(pool.freeCount(), 0u);
    EXPECT_EQ(pool.inUseCount(), 1u);
}

TEST_F(PoolTest, FreeInstancesComeBackFirstInFirstOut) {
    Spark* a = pool.get();
    Spark* b = pool.get();
    pool.dispose(a);
    pool.dispose(b);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get(), b);
    EXPECT_EQ(Spark::made, 2);
}

TEST_F(PoolTest, GivenBackTwiceIsListedOnce) {
    Spark* a = pool.get();
    pool.dispose(a);
    pool.dispose(a);
    EXPECT_EQ(pool.freeCount(), 1u);
    EXPECT_EQ(pool.get(), a);
    EXPECT_NE(pool.get(), a); // not handed out to two holders
    Spark stranger;
    pool.dispose(&stranger); // not ours: ignored
    // The two are a and the instance made by the second get; the stranger is not counted.
    EXPECT_EQ(pool.size(), 2u);
}

TEST_F(PoolTest, KeyedListsAreSeparateAndMadeWithTheirName) {
    Spark* fire = pool.get("fire", 5);
    Spark* ice = pool.get("ice");
    EXPECT_EQ(fire->name, "fire");
    EXPECT_EQ(fire->power, 5);
    pool.dispose(fire);
    pool.dispose(ice);
    EXPECT_EQ(pool.freeCount("fire"), 1u);
    EXPECT_EQ(pool.get("ice"), ice);
    // The arguments after the key matter only when an instance is built, so the 9 is dropped here.
    EXPECT_EQ(pool.get("fire", 9), fire);
    EXPECT_EQ(fire->power, 5); // reused, not rebuilt
}

TEST_F(PoolTest, RemoveAllDestroysFreeAndInUse) {
    pool.get("a");
    pool.dispose(pool.get("b"));
    pool.removeAll();
    // One instance is still in use under "a" and one lies free under "b"; both must go.
    EXPECT_EQ(Spark::destroyed, 2);
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(pool.freeCount("b"), 0u);
    pool.get("b"); // usable again
    EXPECT_EQ(Spark::made, 3);
}

struct Effect : Script::Pooled<Effect> {
    std::string name;
    explicit Effect(std::string n) : name(std::move(n)) {}
    virtual ~Effect() = default;
    virtual std::string describe() const { return "effect " + name; }
};

struct Flash : Effect {
    using Effect::Effect;
    std::string describe() const override { return "flash, " + Effect::describe(); }
};

TEST(PooledClass, InstancesShareTheClassPool) {
    Effect* e = Effect::get("dust");
    e->dispose();
    EXPECT_EQ(Effect::Instances().freeCount("dust"), 1u);
    EXPECT_EQ(Effect::get("dust"), e);
    Flash f("bright");
    EXPECT_EQ(f.describe(), "flash, effect bright"); // the parent reached explicitly
    // No fixture empties this pool, which belongs to the class, so the test does it.
    Effect::removeAll();
    EXPECT_EQ(Effect::Instances().size(), 0u);
}

} // namespace
