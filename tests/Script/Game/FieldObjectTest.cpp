// The field-object pools and the manager that drives them: first-in first-out
// reuse, what stays with an instance, the per-frame list, class activation by
// section, depth offsets, colours, and the steering-obstacle registry.
#include <gtest/gtest.h>

#include "FakeWorld.h"
#include "Script/Game/FieldObject.h"
#include "Script/Game/FieldObjects/Picture.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/FieldObstacleManager.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/Log.h"

namespace {

using Script::Game::FieldObject;
using Script::Game::FieldObjectClass;
using Script::Game::FieldObjectConfig;
using Script::Game::FieldObjectInstances;
using Script::Game::FrameUse;
using Script::Game::FieldObjects::PictureImage;
using Script::Game::Fields::FieldObjectManager;
using Script::Game::Fields::FieldObstacleManager;

// A class that counts what is done to its instances and, when asked, updates per frame.
struct Journal {
    // built goes up in Probe's constructor and removed in its remove(), so a reuse from a pool
    // leaves both as they were. frames and eventless split the enterFrame calls by whether an
    // event came with them.
    int built = 0, removed = 0, frames = 0, eventless = 0;
    std::vector<std::string> calls;
};

// Stands in for a real field object and writes what is done to it into a journal held by
// reference, so the journal must outlive the probes, pooled ones included.
class Probe : public FieldObject {
public:
    Probe(Script::Game::Fields::World& w, const std::string& type, const std::string& name,
          const FieldObjectConfig& config, Journal& j, bool perFrame)
        : FieldObject(w, type, name), journal(j), perFrame(perFrame) {
        ++journal.built;
        auto g = std::make_shared<Script::Game::Fields::FieldDisplay<platform::Rect>>();
        g->type = type;
        g->setSize(10, config.value("height", 10.0));
        // Read here and not in show(), so a pooled probe keeps the sequence of the record that
        // first built it.
        sequence = config.value("sequence", "");
        group = g;
    }
    Journal& journal;
    bool perFrame;
    std::string sequence; // chosen at construction
    double shownAt = 0;
    // Runs again when a pooled probe is reused, so x follows the newest record; a record without
    // an x puts it at 0 and does not keep the old place.
    void show(const FieldObjectConfig& c) override { shownAt = c.value("x", 0.0); group->x = shownAt; }
    // Takes the group off the display, then leaves the rest to the base class, whose dispose()
    // puts the instance back in its pool. Without that call it would not be handed out again.
    void dispose() override {
        group->removeSelf();
        FieldObject::dispose();
    }
    // Counts the instances destroyed for good, as against those disposed for reuse.
    void remove() override { ++journal.removed; }
    FrameUse enterFrame(const platform::FrameEvent* e) override {
        // A probe that does not want frames gives the base class's answer and counts nothing, so
        // frames and eventless speak for per-frame probes alone.
        if (!perFrame) return FieldObject::enterFrame(e);
        // A null event is the manager's trial call when an object is added; the answer Used is
        // what puts the object on the per-frame list.
        e ? ++journal.frames : ++journal.eventless;
        return FrameUse::Used;
    }
    void pause() override { journal.calls.push_back("pause " + name); }
    void setColorOverlay(double r, double, double, double) override {
        journal.calls.push_back("colour " + name + " " + std::to_string(r));
    }
};

class ProbeClass : public FieldObjectClass {
public:
    ProbeClass(Script::Game::Fields::World& w, Journal& j, bool perFrame = false)
        : FieldObjectClass(w), journal(j), perFrame(perFrame) {}
    Journal& journal;
    bool perFrame;
    void classPause() override { journal.calls.push_back("classPause"); }

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override {
        return std::make_shared<Probe>(world, type, name, config, journal, perFrame);
    }
};

// Members are destroyed last to first, so the manager goes before the journal and the world that
// its objects and classes refer to. Keep this order.
struct FieldObjects : ::testing::Test {
    testworld::FakeWorld world;
    Journal journal;
    FieldObjectManager manager{world, nullptr, nullptr};
    void SetUp() override { platform::log().clear(); }
    void TearDown() override { manager.removeAll(); }
    // The cast is unchecked: use it for types that the test has given a ProbeClass through
    // setClass(). The raw pointer does not own the probe and is good while the manager holds it,
    // live or pooled.
    Probe* add(const std::string& type, const std::string& name, FieldObjectConfig config = FieldObjectConfig::object()) {
        return static_cast<Probe*>(manager.addFieldObject(type, name, config).get());
    }
};

TEST_F(FieldObjects, PoolsHandIdleInstancesBackOldestFirst) {
    FieldObjectInstances pools;
    ProbeClass cls(world, journal);
    // A key never used builds exactly one instance and leaves its list empty.
    auto a = cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object());
    EXPECT_EQ(journal.built, 1);
    EXPECT_EQ(pools.idle("cloud-cloud3"), 0u);
    auto b = cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object());
    EXPECT_EQ(journal.built, 2);
    // The order of these two calls sets the order in which the pool hands the instances back: a
    // first, then b.
    a->dispose();
    b->dispose();
    EXPECT_EQ(pools.idle("cloud-cloud3"), 2u);
    EXPECT_EQ(cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object()), a);
    EXPECT_EQ(cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object()), b);
    // Another name is another pool.
    cls.get(pools, "cloud", "cloud4", FieldObjectConfig::object())->dispose();
    EXPECT_EQ(journal.built, 3);
    EXPECT_EQ(pools.idle("cloud-cloud4"), 1u);
}

TEST_F(FieldObjects, AStockMadeAheadStandsInForMakingAndNeverForTheIdle) {
    FieldObjectInstances pools;
    ProbeClass cls(world, journal);
    cls.stockUp(pools, "cloud", "cloud3", 3);
    EXPECT_EQ(journal.built, 3);
    EXPECT_EQ(pools.idleTotal(), 0u) << "a stocked instance is not idle: the field never held it";
    cls.stockUp(pools, "cloud", "cloud3", 3); // topping up to as many made: nothing more
    EXPECT_EQ(journal.built, 3);
    auto a = cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object());
    auto b = cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object());
    EXPECT_EQ(journal.built, 3) << "taken from the stock, not made";
    EXPECT_NE(a, b);
    // An idle one still comes back first, before what waits in stock.
    a->dispose();
    EXPECT_EQ(cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object()), a);
    cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object()); // the last in stock
    cls.get(pools, "cloud", "cloud3", FieldObjectConfig::object());
    EXPECT_EQ(journal.built, 4) << "past the stock, made as before";
    // stockUp() counts the instances made under the key and not those waiting: the stock is empty
    // here, yet 4 asked against 4 made builds none.
    cls.stockUp(pools, "cloud", "cloud3", 4);
    EXPECT_EQ(journal.built, 4) << "four made under the key already";
    // Clearing the pools removes what waits in stock too.
    cls.stockUp(pools, "cloud", "cloud4", 2);
    pools.removeAll();
    EXPECT_EQ(journal.removed, 2);
}

TEST_F(FieldObjects, AReusedInstanceKeepsItsMakingAndTakesEachUsesPlace) {
    manager.setClass("random-object", std::make_unique<ProbeClass>(world, journal));
    auto* first = add("random-object", "rock", {{"sequence", "moss"}, {"x", 5}});
    ASSERT_NE(first, nullptr);
    manager.removeFieldObject(first->group.get());
    EXPECT_TRUE(manager.objects.empty());
    auto* again = add("random-object", "rock", {{"sequence", "sand"}, {"x", 40}});
    EXPECT_EQ(again, first);
    EXPECT_EQ(journal.built, 1);
    // The second record asks for sand, but the constructor does not run again, while show() does
    // and moves x from 5 to 40.
    EXPECT_EQ(again->sequence, "moss");
    EXPECT_DOUBLE_EQ(again->group->x, 40);
}

TEST_F(FieldObjects, OnlyObjectsThatAskGetAFrameEveryFrame) {
    manager.setClass("animated-object", std::make_unique<ProbeClass>(world, journal, true));
    manager.setClass("random-object", std::make_unique<ProbeClass>(world, journal, false));
    add("animated-object", "bird");
    add("random-object", "rock");
    EXPECT_EQ(journal.eventless, 1); // the probe before show
    platform::FrameEvent e{};
    for (int i = 0; i < 3; ++i) manager.enterFrame(e);
    EXPECT_EQ(journal.frames, 3); // the bird only; the rock answered not-used
    // The frame count cannot show that the rock was left out, because a probe without perFrame
    // does not count its calls. The size of the active list does.
    EXPECT_EQ(manager.activeObjects.size(), 1u);
}

TEST_F(FieldObjects, ClearingTheMapEmptiesPoolsAndRemovesLiveObjects) {
    manager.setClass("random-object", std::make_unique<ProbeClass>(world, journal));
    auto* live = add("random-object", "rock");
    auto* idle = add("random-object", "tree");
    manager.removeFieldObject(idle->group.get());
    // Emptying the pools alone destroys the idle one; the live one stays.
    manager.instances.removeAll();
    EXPECT_EQ(journal.removed, 1);
    EXPECT_EQ(manager.liveObject(live->group.get()), live);
    // Takes the live rock as well, so removed goes from 1 to 2. Do not use live after this, nor
    // idle once the pool was emptied.
    manager.removeAll();
    EXPECT_EQ(journal.removed, 2);
    EXPECT_TRUE(manager.objects.empty());
    EXPECT_EQ(manager.instances.idleTotal(), 0u);
    add("random-object", "rock");
    EXPECT_EQ(journal.built, 3); // the next map builds afresh
}

TEST_F(FieldObjects, OnlyInactiveClassesRefuseAdds) {
    // Tutorial activates sand wind everywhere and clouds in section 2 only.
    struct Case {
        std::string section, type;
        bool added;
    } cases[] = {{"1", "sand-wind", true}, {"1", "sand-trail", false}, {"1", "cloud", true},
                 {"2", "cloud", true},     {"2", "sand-wind", true}};
    // No probe class is set here, so the adds meet the manager's own classes. One manager serves
    // the whole loop, so a later row starts from the state left by the one before.
    for (const auto& c : cases) {
        manager.setActiveFieldObject("Tutorial", c.section);
        auto o = manager.addFieldObject(c.type, c.type, {{"x", 1}, {"y", 2}});
        EXPECT_EQ(o != nullptr, c.added) << c.section << " " << c.type;
    }
    // A map without a row resets every class: no sand trail or wind.
    manager.setActiveFieldObject("no-such-map", "1");
    EXPECT_EQ(manager.addFieldObject("sand-wind", "sand-wind", {{"x", 1}, {"y", 2}}), nullptr);
    EXPECT_EQ(manager.addFieldObject("sand-trail", "sand-trail", {{"x", 1}, {"y", 2}}), nullptr);
    // A type outside the table adds nothing and says so.
    platform::log().clear();
    // The log line tells an unknown type from an inactive class; the log is cleared just before so
    // that the line counted is this one.
    EXPECT_EQ(manager.addFieldObject("no-such-type", "x", {}), nullptr);
    EXPECT_EQ(platform::log().lines().size(), 1u);
}

TEST_F(FieldObjects, DepthOffsetIsRelativeYLessHalfTheHeight) {
    manager.setClass("random-object", std::make_unique<ProbeClass>(world, journal));
    auto* with = add("random-object", "a", {{"relativeY", 20}, {"height", 100}});
    auto* without = add("random-object", "b", {{"height", 100}});
    auto depth = [](FieldObject* o) { return Script::Game::Fields::depthInfo(*o->group).relativeY; };
    // 20 less half of 100 is -30. Without a relativeY the offset is 0 and not -50: the height
    // counts only together with that field.
    EXPECT_DOUBLE_EQ(depth(with), -30);
    EXPECT_DOUBLE_EQ(depth(without), 0);
}

TEST_F(FieldObjects, OrbsKeepTheirColourAndClassesHearBeforeObjects) {
    manager.setClass("orb", std::make_unique<ProbeClass>(world, journal));
    manager.setClass("random-object", std::make_unique<ProbeClass>(world, journal));
    // Set before the adds, so the rock must be given the current colour as it joins, and the orb
    // must not.
    manager.setColorOverlay(0.5, 0.5, 0.5);
    add("orb", "orb");
    add("random-object", "rock");
    manager.setColorOverlay(0.25, 0.5, 0.5);
    manager.pause();
    // The two classPause entries come from the two probe classes; the objects then follow in the
    // order they were added.
    std::vector<std::string> expected{"colour rock 0.500000", "colour rock 0.250000", "classPause", "classPause",
                                      "pause orb", "pause rock"};
    EXPECT_EQ(journal.calls, expected);
}

TEST_F(FieldObjects, PicturesKeepTheirFolderBlendAcrossUses) {
    auto lamp = manager.addFieldObject("random-object", "lamp1",
                                       {{"x", 0}, {"y", 0}, {"width", 40}, {"height", 20}, {"folder", "lampu"}});
    ASSERT_NE(lamp, nullptr);
    auto* img = dynamic_cast<PictureImage*>(lamp->group.get());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->blendMode, platform::BlendMode::Add);
    EXPECT_DOUBLE_EQ(img->x, 20); // the record gives the top-left corner
    // Hidden and pooled rather than destroyed, so img stays valid and can be watched through the
    // next use.
    manager.removeFieldObject(img);
    EXPECT_FALSE(img->isVisible);
    // This record names no folder, yet the Add blend and noOverlay stay. The place is worked out
    // anew: 100 plus half of 40 is 120.
    auto again = manager.addFieldObject("random-object", "lamp1", {{"x", 100}, {"y", 50}, {"width", 40}, {"height", 20}});
    EXPECT_EQ(again, lamp);
    EXPECT_EQ(img->blendMode, platform::BlendMode::Add);
    EXPECT_TRUE(img->noOverlay);
    EXPECT_DOUBLE_EQ(img->x, 120);
    EXPECT_TRUE(img->isVisible);
    // A config the picture cannot read refuses the add with one line.
    platform::log().clear();
    EXPECT_EQ(manager.addFieldObject("random-object", "bad", {{"x", "left"}, {"y", 0}}), nullptr);
    EXPECT_EQ(platform::log().lines().size(), 1u);
}

TEST(FieldObstacles, TheRegistryKeepsObstaclesByDisplayObject) {
    testworld::FakeWorld world;
    FieldObstacleManager m(world);
    platform::log().clear();
    auto* circle = m.addFieldObstacle({{"shape", "circle"}, {"x", 340}, {"y", 300}, {"radius", 30}});
    auto* rect = m.addFieldObstacle({{"shape", "rectangle"}, {"x", 10}, {"y", 20}, {"width", 300}, {"height", 60}});
    // Both bad values are logged, one line for each, and the obstacle is still added, as the count
    // of 3 below shows.
    auto* odd = m.addFieldObstacle({{"shape", "hexagon"}, {"x", 1e300}});
    EXPECT_EQ(circle->shape, "circle");
    EXPECT_DOUBLE_EQ(circle->radius, 30);
    EXPECT_EQ(rect->shape, "rectangle");
    // Half of 300, the longer side.
    EXPECT_DOUBLE_EQ(rect->radius, 150);
    EXPECT_EQ(odd->shape, "circle"); // an unknown shape is read as a circle
    EXPECT_EQ(platform::log().lines().size(), 2u); // the shape and the out-of-range x
    m.removeFieldObstacle(nullptr);
    EXPECT_EQ(m.obstacles.size(), 3u);
    m.removeFieldObstacle(rect->group.get());
    EXPECT_EQ(m.obstacles.size(), 2u);
    EXPECT_EQ(m.probe()[0]["radius"], 30);
    m.removeAll();
    EXPECT_TRUE(m.obstacles.empty());
}

} // namespace
