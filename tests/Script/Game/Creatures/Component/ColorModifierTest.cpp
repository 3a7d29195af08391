// The colour stack: priorities, replacement by name, timed entries, pausing.
#include "Script/Game/Creatures/Component/StatusFixture.h"

using namespace statustest;
using Script::Game::Creatures::Component::ColorModifier;
using Script::Game::Creatures::Component::ColorStack;

namespace {

std::shared_ptr<ColorModifier> entry(const std::string& name, const std::string& type, platform::Color c,
                                     std::optional<double> duration = std::nullopt) {
    // Without a duration the entry is untimed and stays until it is removed or replaced by name.
    ColorModifier::Params p;
    p.name = name;
    p.type = type;
    p.rgba = c;
    p.duration = duration;
    return std::make_shared<ColorModifier>(p);
}

// Records the name of each entry the stack paints. The callback keeps a pointer to this object, so
// a Painted must not be copied or moved. The list is declared before the stack, so it is built
// first and destroyed last.
struct Painted {
    std::vector<std::string> applied;
    ColorStack stack{[this](const ColorModifier& m) { applied.push_back(m.name); }};
};

TEST_F(StatusTest, PrioritiesOfTheFiveTypes) {
    const std::vector<std::string> types = {"Field", "Status", "SummonButton", "Action", "Enemy-Die"};
    // The position in the list is the expected priority, from 0 for Field up to 4 for Enemy-Die.
    for (size_t i = 0; i < types.size(); ++i) EXPECT_EQ(ColorModifier::priority(types[i]), static_cast<int>(i));
    for (size_t i = 0; i < types.size(); ++i)
        for (size_t j = 0; j < types.size(); ++j) {
            Painted p;
            p.stack.setColorModifier(entry("a", types[i], {}));
            p.stack.setColorModifier(entry("b", types[j], {}));
            // The higher wins; among equals the later.
            EXPECT_EQ(p.stack.getColorStackTop().name, j >= i ? "b" : "a") << types[i] << " " << types[j];
        }
}

TEST_F(StatusTest, EmptyStackIsWhiteAndAnyFieldEntryBeatsIt) {
    Painted p;
    // Compares addresses: an empty stack hands out the shared default object itself, not an equal
    // copy.
    EXPECT_EQ(&p.stack.getColorStackTop(), ColorModifier::DEFAULT().get());
    p.stack.setColorModifier(entry("Field", "Field", {0.5, 0.5, 0.7, 1}));
    EXPECT_DOUBLE_EQ(p.stack.getColorStackTop().rgba.b, 0.7);
    p.stack.removeColorModifier("Field");
    EXPECT_EQ(p.applied.back(), "Field");
    EXPECT_EQ(&p.stack.getColorStackTop(), ColorModifier::DEFAULT().get());
}

TEST_F(StatusTest, HitOnAPoisonedCreatureShowsThenReturns) {
    Mob m{world};
    m.setColorModifier(entry("poisoned", "Status", {0.49, 0.77, 0.21, 1}));
    m.applyHitTint();
    EXPECT_EQ(m.getColorStackTop().name, "hit");
    EXPECT_DOUBLE_EQ(m.overlay.g, 0.4);
    // By 250 ms the hit tint has run out, and the poison's green of 0.77 is painted again without
    // being set a second time.
    runMs(250);
    EXPECT_EQ(m.getColorStackTop().name, "poisoned");
    EXPECT_DOUBLE_EQ(m.overlay.g, 0.77);
}

TEST_F(StatusTest, RemovingAnEntryThatIsNotOnTopRepaintsNothing) {
    Painted p;
    p.stack.setColorModifier(entry("poisoned", "Status", {}));
    p.stack.setColorModifier(entry("enemy-die", "Enemy-Die", {}));
    // Counted after both entries are in, so a repaint caused by the removal alone would show.
    size_t n = p.applied.size();
    p.stack.removeColorModifier("poisoned");
    EXPECT_EQ(p.applied.size(), n);
    // A new day-time tint stays under the status.
    p.stack.setColorModifier(entry("Field", "Field", {}));
    EXPECT_EQ(p.stack.getColorStackTop().name, "enemy-die");
}

TEST_F(StatusTest, ReplacingAnEntryRestartsItsTimeAndKeepsOne) {
    Painted p;
    // The first entry would end at 240 ms. Its replacement, set at 200 ms, ends at 440: still
    // there at 400, gone at 450.
    p.stack.setColorModifier(entry("hit", "Status", {}, 240));
    runMs(200);
    p.stack.setColorModifier(entry("hit", "Status", {}, 240));
    EXPECT_EQ(p.stack.size(), 1u);
    runMs(200);
    EXPECT_EQ(p.stack.size(), 1u); // the first entry's timer died with it
    runMs(50);
    EXPECT_EQ(p.stack.size(), 0u);
}

TEST_F(StatusTest, TimedEntryCountsOnlyWhileNotPaused) {
    Painted p;
    p.stack.setColorModifier(entry("hit", "Status", {}, 240));
    // 100 of the 240 ms are used up here. The pause adds nothing, so the 150 ms after it cover the
    // 140 that were left.
    runMs(100);
    p.stack.pause();
    runMs(5000);
    EXPECT_EQ(p.stack.size(), 1u);
    p.stack.resume();
    runMs(150);
    EXPECT_EQ(p.stack.size(), 0u);
}

TEST_F(StatusTest, AStackThatIsGoneIsNeverTouchedByItsTimers) {
    // Held by the test, so the entry outlives its stack and its timer can still be looked at.
    auto e = entry("hit", "Status", {}, 240);
    {
        Painted p;
        p.stack.setColorModifier(e);
    }
    runMs(500);
    EXPECT_FALSE(e->timer);
}

TEST_F(StatusTest, AnEntryWithoutAlphaKeepsTheCreaturesAlpha) {
    Mob m{world};
    m.setColorOverlay(1, 1, 1, 0.4);
    auto e = entry("Field", "Field", {0.2, 0.3, 0.4, 1});
    // The entry's own alpha of 1 is then ignored: the overlay keeps 0.4 and takes only the colour.
    e->hasAlpha = false;
    m.setColorModifier(e);
    EXPECT_DOUBLE_EQ(m.overlay.a, 0.4);
    EXPECT_DOUBLE_EQ(m.overlay.r, 0.2);
}

} // namespace
