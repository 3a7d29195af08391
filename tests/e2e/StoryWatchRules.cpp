// The story watcher's rules on small made-up looks: what a player reads as fine passes (snow
// with its people in their colours, a room's result waiting for a tap, a guard's line with a
// soldier there), what he reads as broken does not (the light bleaching people to white ghosts,
// snow blowing over nobody moving, a rebel's line with no rebel in the room).
#include <gtest/gtest.h>

#include "StoryWatch.h"
#include "platform/FrameLook.h"

namespace {

using Json = nlohmann::json;

constexpr int kW = 1136, kH = 640; // the frame's pixels: two to a unit of the content area
constexpr uint32_t kSnow = 0xffeef2f6, kSnowShade = 0xffe4e8ee, kBlue = 0xff2050a0, kGhost = 0xfff4f0e8;

struct Figure {
    const char* kind;
    double x, y; // its box's top left, in units; the box is 32 by 64
    uint32_t colour;
};

Json box(const Figure& f) { return {{"xMin", f.x}, {"xMax", f.x + 32}, {"yMin", f.y}, {"yMax", f.y + 64}}; }

// A frame of `ground` (every other pixel shaded, as snow is, the shading moving each look) with each figure painted over its box,
// and the probe's record of it: the picture, the people drawn, a scene running.
Json look(uint32_t ground, const std::vector<Figure>& figures, int frame = 0) {
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px[static_cast<size_t>(y) * kW + x] = (x + y + frame) % 2 ? (ground == kSnow ? kSnowShade : ground ^ 0x00030303u) : ground;
    Json npcs = Json::array();
    for (const auto& f : figures) {
        for (int y = std::max(0, static_cast<int>(f.y * 2)); y < std::min(kH, static_cast<int>((f.y + 64) * 2)); ++y)
            for (int x = std::max(0, static_cast<int>(f.x * 2)); x < std::min(kW, static_cast<int>((f.x + 32) * 2)); ++x) px[static_cast<size_t>(y) * kW + x] = f.colour;
        npcs.push_back({{"kind", f.kind}, {"alias", f.kind}, {"drawnAt", box(f)}});
    }
    Json d;
    d["picture"] = platform::probe(platform::lookAt(px, kW, kH));
    d["scene"]["EventManager"]["running"] = {{"name", "Scene"}, {"beat", 1}};
    d["scene"]["field"]["map"]["name"] = "snowfield";
    d["scene"]["field"]["npcs"] = npcs;
    d["scene"]["HUD"]["visible"] = false;
    return d;
}

std::vector<std::string> watched(const std::vector<Json>& looks) {
    e2e::StoryWatch w;
    long f = 0;
    for (const auto& d : looks) w.add(f += e2e::kWatchEvery, d);
    w.finish(Json::object());
    return w.faults;
}

TEST(StoryWatchRules, ALightPictureFailsOnlyWhenNobodyIsOnItOrSomeoneIsBleachedToAWhiteGhost) {
    const Figure hero{"hero", 260, 120, kBlue}, guard{"swordman", 420, 140, kBlue};
    // A pop-up's paper over the scene, waiting for its button.
    auto underPopUp = [](Json d) {
        d["scene"]["HUD"]["PopUp"]["open"] = true;
        return d;
    };
    struct Case {
        const char* what;
        Json frame;
        bool fails;
    } cases[] = {
        {"snow with its people in their colours", look(kSnow, {hero, guard}), false},
        {"the light over all but a corner: the guard a white ghost", look(kSnow, {hero, {"swordman", 420, 140, kGhost}}), true},
        {"a white field with nobody on it", look(kSnow, {}), true},
        {"a dark night with nobody on it", look(0xff101820, {}), false},
        // The box of a man at the top edge: his head and body above the screen, the snow by his feet on it.
        {"snow with a man cut by the screen's top edge", look(kSnow, {hero, {"guru", 72, -40, kSnow}}), false},
        {"a pop-up's paper over a scene", underPopUp(look(kGhost, {{"hero", 260, 120, kGhost}})), false},
    };
    for (const auto& c : cases) {
        const auto faults = watched({c.frame});
        EXPECT_EQ(!faults.empty(), c.fails) << c.what << ": " << (faults.empty() ? "" : faults[0]);
    }
}

TEST(StoryWatchRules, SixSecondsOfNobodyMovingAreADeadScreenEvenWithSnowBlowingButNotWithAPanelToRead) {
    auto stretch = [](const char* panel, bool walks) {
        std::vector<Json> looks;
        for (int s = 0; s < 8; ++s) {
            Json d = look(kSnow, {{"hero", walks ? 100.0 + 20 * s : 260.0, 120, kBlue}}, s);
            if (*panel) d["scene"]["HUD"][panel] = {{"visible", true}, {"shown", true}};
            looks.push_back(d);
        }
        return watched(looks);
    };
    EXPECT_EQ(stretch("", false), std::vector<std::string>{"a dead screen in Scene beat 1 on snowfield"});
    EXPECT_EQ(stretch("", true), std::vector<std::string>{}) << "the hero walks";
    EXPECT_EQ(stretch("ClearDungeon", false), std::vector<std::string>{}) << "the room's result waits for a tap";
    EXPECT_EQ(stretch("CreditRoll", false), std::vector<std::string>{}) << "the credits roll";
    // A foe gives no box: the camera panning over soldiers who stand still moves them on the screen.
    auto pan = [](double step) {
        std::vector<Json> looks;
        for (int s = 0; s < 8; ++s) {
            Json d = look(0xff403830, {}, s);
            d["scene"]["field"]["enemies"] = Json::array({{{"kind", "swordman"}, {"drawn", true}, {"x", 600}, {"y", 500}}});
            d["scene"]["Camera"] = {{"x", 500 + step * s}, {"y", 450}};
            looks.push_back(d);
        }
        return watched(looks);
    };
    EXPECT_EQ(pan(20), std::vector<std::string>{}) << "the camera pans over the soldiers";
    EXPECT_EQ(pan(0).size(), 1u) << "the soldiers stand and the camera holds";
}

// Lines over black, each tapped away between two looks: the half-second's probe saw them.
TEST(StoryWatchRules, LinesShownAndClosedBetweenTwoLooksBreakTheDeadStretch) {
    auto overBlack = [](int lineAt) {
        e2e::StoryWatch w;
        for (int s = 0; s < 8; ++s) {
            Json between = look(0xff000000, {}, s);
            if (s == lineAt) between["scene"]["HUD"]["Dialog"] = {{"shown", true}, {"npc", "Hero"}, {"speaker", "Hero"}};
            w.add(e2e::kWatchEvery * (s + 1), look(0xff000000, {}, s), between);
        }
        w.finish(Json::object());
        return w.faults;
    };
    EXPECT_EQ(overBlack(-1).size(), 1u) << "eight seconds of black";
    EXPECT_EQ(overBlack(4), std::vector<std::string>{}) << "a line half way: four seconds and three";
    EXPECT_EQ(overBlack(1).size(), 1u) << "a line at the start, then six seconds of black";
}

TEST(StoryWatchRules, ALineIsSeenWhenItsPortraitsFigureOrAFigureOfItsRoleStandsOnTheScreen) {
    struct Case {
        const char* key;
        const char* bust;
        const char* kindOnScreen;
        bool seen;
    } cases[] = {
        {"Young Man", "jameel", "jameel", true},   // a name not yet told, the portrait tells who
        {"Young Man", "jameel", "raees", false},
        {"Guard", "", "swordman", true},           // a crowd's voice, a soldier of the crowd there
        {"Rebel", "", "swordman", false},          // no rebel in the room
        {"Thin Man", "", "thin", true},            // the figure's own short name
        {"Informant", "", "man", false},           // a name of three letters names nobody
        {"Innkeeper", "", "inn-keeper", true},     // the name the lines give, as one word
        {"???", "ziv", "raees", true},             // Ziv's face: his voice from the hero's soul
        {"/d[azalea]", "azalea", "raees", true},   // a djinn's own face: her voice from the dagger
        {"/d[azalea]", "", "raees", false},        // the same voice with no face in the box
        {"/d[ayn]", "azalea", "raees", false},     // another djinn's face tells nothing of Ayn
        {"/a[lila]", "lila", "raees", false},      // a companion's face is no figure on the screen
        {"Jamal", "", "tariq-rare", true},         // at the stall the market's map stands him at
        {"Jamal", "", "tariq-weapon", false},      // the smith's stall is not his
    };
    for (const auto& c : cases) {
        Json d = look(0xff403830, {{c.kindOnScreen, 260, 120, kBlue}});
        d["scene"]["HUD"]["Dialog"] = {{"shown", true}, {"npc", c.key}, {"speaker", c.key}};
        if (*c.bust) d["scene"]["HUD"]["Dialog"]["bust"] = {{"body", c.bust}};
        EXPECT_EQ(watched({d}).empty(), c.seen) << c.key << " with " << c.kindOnScreen << " on the screen";
    }
}

// A foe gives no box: it is seen where its place, less the camera's and with the line's framing,
// falls on the screen; a scene's voice from the dark is heard only in the scene that means it.
TEST(StoryWatchRules, AFoeSpeaksSeenOnlyInViewAndAVoiceFromTheDarkOnlyWhereItsSceneMeansIt) {
    auto line = [](const char* key, const char* event, int beat, double foeX, double shift) {
        Json d = look(0xff403830, {{"hero", 260, 120, kBlue}});
        d["scene"]["EventManager"]["running"] = {{"name", event}, {"beat", beat}};
        d["scene"]["HUD"]["Dialog"] = {{"shown", true}, {"npc", key}, {"speaker", key}};
        d["scene"]["Camera"] = {{"x", 500}, {"y", 400}};
        d["scene"]["field"]["lineFraming"] = {{"x", shift}, {"y", 0}};
        d["scene"]["field"]["enemies"] = Json::array({{{"kind", "kardinal"}, {"drawn", true}, {"x", foeX}, {"y", 420}}});
        return watched({d}).empty();
    };
    EXPECT_TRUE(line("Cardinal", "Scene", 1, 560, 0)) << "the cardinal in view";
    EXPECT_FALSE(line("Cardinal", "Scene", 1, 900, 0)) << "the cardinal past the screen's right edge";
    EXPECT_TRUE(line("Cardinal", "Scene", 1, 900, -200)) << "the line's framing brings him in";
    EXPECT_TRUE(line("Farzin", "Inn-Found", 3, 560, 0)) << "his voice out of the dark";
    EXPECT_FALSE(line("Farzin", "Scene", 3, 560, 0)) << "nobody called Farzin anywhere else";
    EXPECT_TRUE(line("???", "Hadjara-Temple-Payment", 2, 900, 0)) << "the voice above before the view finds him";
    EXPECT_FALSE(line("???", "Hadjara-Temple-Payment", 3, 2000, 0)) << "once the view has turned to him";
}

// Below Hamid's old house the talks are told by busts over the hero standing alone: a speaker
// is there in his own bust, not in another's nor without one, and nowhere else a bust alone
// stands for a figure; the guards there have no bust and are voices.
TEST(StoryWatchRules, InATalkToldByBustsASpeakerIsSeenInHisOwnBust) {
    struct Case {
        const char* event;
        const char* key;
        const char* bust;
        bool seen;
    } cases[] = {
        {"Outside-the-Palace", "/a[jafar]", "jafar", true},
        {"Outside-the-Palace", "Balir", "balir", true},           // under a name key, the bust his own
        {"The-Throne", "Prince Manasseh", "manasseh", true},      // the bust's body within the name
        {"Outside-the-Palace", "/a[jafar]", "balir", false},      // another's bust
        {"Outside-the-Palace", "/a[jafar]", "", false},           // no bust
        {"Outside-the-Palace", "Guard", "", true},                // a guard's voice
        {"After-Credits", "Guard", "", false},                    // no guard in that talk
        {"The-Throne", "Minister", "", true},                     // the minister and the djinn speak faceless
        {"Scene", "/a[jafar]", "jafar", false},                   // elsewhere a bust is no figure
    };
    for (const auto& c : cases) {
        Json d = look(0xff403830, {{"hero", 260, 120, kBlue}});
        d["scene"]["EventManager"]["running"] = {{"name", c.event}, {"beat", 1}};
        d["scene"]["HUD"]["Dialog"] = {{"shown", true}, {"npc", c.key}, {"speaker", c.key}};
        if (*c.bust) d["scene"]["HUD"]["Dialog"]["bust"] = {{"body", c.bust}};
        EXPECT_EQ(watched({d}).empty(), c.seen) << c.key << " in " << c.event << " with the bust \"" << c.bust << "\"";
    }
}

// The djinn a foe holds speaks seen while it shows at his back, and only then.
TEST(StoryWatchRules, AFoesDjinnSpeaksSeenWhileItShowsAtHisBackInView) {
    auto line = [](double alpha, double foeX) {
        Json d = look(0xff403830, {{"hero", 260, 120, kBlue}});
        d["scene"]["HUD"]["Dialog"] = {{"shown", true}, {"npc", "Siraj"}, {"speaker", "Siraj"}};
        d["scene"]["Camera"] = {{"x", 500}, {"y", 400}};
        d["scene"]["field"]["enemies"] = Json::array(
            {{{"kind", "circus"}, {"drawn", true}, {"x", foeX}, {"y", 420}, {"behaviour", {{"djinn", {{"name", "siraj"}, {"alpha", alpha}}}}}}});
        return watched({d}).empty();
    };
    EXPECT_TRUE(line(1, 560)) << "Siraj behind the master in view";
    EXPECT_FALSE(line(0, 560)) << "his djinn faded from his back";
    EXPECT_FALSE(line(1, 1200)) << "the master and his djinn off the screen";
}

// The ending's pictures: the cast is painted, not standing on the field. A painted figure speaks
// seen while it shows and has not faded out; its fade, and the blink of the lights over the last
// picture, move on the screen.
Json painting(const std::vector<std::pair<const char*, double>>& pictures, double x = 200, int frame = 0) {
    Json d = look(0xff403830, {}, frame);
    Json list = Json::array();
    for (const auto& [name, alpha] : pictures)
        list.push_back({{"name", name}, {"alpha", alpha}, {"drawnAt", {{"xMin", x}, {"xMax", x + 100}, {"yMin", 40}, {"yMax", 160}}}});
    d["scene"]["field"]["pictures"] = list;
    return d;
}

TEST(StoryWatchRules, APaintedFigureSpeaksSeenTillItFadesOut) {
    struct Case {
        const char* key;
        const char* picture;
        double alpha, x;
        bool seen;
    } cases[] = {
        {"/a[jafar]", "colored-Jafar", 1, 200, true},
        {"/a[jafar]", "colored-Jafar", 0.1, 200, false},   // faded out: he has left the picture
        {"/a[jafar]", "colored-Jafar", 1, 700, false},     // off the screen
        {"/a[balir]", "colored-Jafar", 1, 200, false},     // another's figure
        {"/p", "colored-zared", 1, 200, true},             // the hero painted, his own figure hidden
        {"/d[azalea]", "colored-djinn", 1, 200, true},     // she hides behind Ziv in the djinn's figure
        {"/a[lila]", "post-credit-bg", 1, 0, true},        // the two on the roof of the last picture
        {"/a[dunia]", "post-credit-bokeh1", 1, 0, false},  // a light shows nobody
        {"/a[jafar]", "decor-desert-palm-1", 1, 200, false},
    };
    for (const auto& c : cases) {
        Json d = painting({{c.picture, c.alpha}}, c.x);
        d["scene"]["HUD"]["Dialog"] = {{"shown", true}, {"npc", c.key}, {"speaker", c.key}};
        EXPECT_EQ(watched({d}).empty(), c.seen) << c.key << " with " << c.picture << " at alpha " << c.alpha << ", x " << c.x;
    }
}

TEST(StoryWatchRules, APaintedFiguresFadeAndALightsBlinkMoveButAStillPictureIsADeadScreen) {
    auto stretch = [](const char* picture, bool changes) {
        std::vector<Json> looks;
        for (int s = 0; s < 8; ++s) looks.push_back(painting({{"colored-dunia", 1}, {picture, changes ? (s % 4) / 3.0 : 1}}, 200, s));
        return watched(looks);
    };
    EXPECT_EQ(stretch("colored-Jafar", false), std::vector<std::string>{"a dead screen in Scene beat 1 on snowfield"});
    EXPECT_EQ(stretch("colored-Jafar", true), std::vector<std::string>{}) << "his figure fades";
    EXPECT_EQ(stretch("post-credit-bokeh2", true), std::vector<std::string>{}) << "the light blinks";
    EXPECT_EQ(stretch("decor-desert-palm-1", true).size(), 1u) << "a palm's picture is no figure";
}

} // namespace
