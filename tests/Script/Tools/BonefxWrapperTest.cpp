// The wrapper over the skeletal runtime: shared caches, intro and loop,
// pausing without a jump, mirroring, the light image and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "Script/Tools/BonefxWrapper.h"

using namespace Script::Tools;
using platform::frameClock;

namespace {

// Caches and the frame clock are shared by the whole process, so each test starts by clearing the
// sheets and setting the clock to frame 0 at 60 frames a second.
class Bonefx : public ::testing::Test {
protected:
    void SetUp() override {
        platform::files().setFolder(platform::Folder::Resources, MIRAGE_ASSETS_DIR);
        platform::data().setRoot(MIRAGE_DATA_DIR);
        frameClock().setFps(60);
        frameClock().setFrame(0);
        BonefxWrapper::clearPreloadBonefxStatus();
    }
    static BonefxParams vfx(const std::string& pair) { return BonefxParams::named(pair); }
    // Steps the wrapper once per frame for `ms`.
    void run(BonefxWrapper& w, double ms, std::optional<bool> heading = std::nullopt) {
        // Adding 0.5 rounds to the nearest whole frame: 300 ms is 18 frames, and 20 ms is 1.2, so
        // a single frame.
        long frames = static_cast<long>(ms * 60 / 1000 + 0.5);
        for (long i = 0; i < frames; ++i) {
            // The clock moves before the wrapper is stepped, so every step sees a later time than
            // the last one.
            frameClock().setFrame(frameClock().frame() + 1);
            w.enterFrame(heading, frameClock().nowMs());
        }
    }
};

TEST_F(Bonefx, TwoEffectsShareOneSkeletonAndOneImageSheet) {
    BonefxWrapper a(vfx("vfx1")), b(vfx("vfx1"));
    ASSERT_TRUE(a.bonefxObj && b.bonefxObj);
    // The addresses are compared, not the contents: both effects must point at the very same
    // skeleton data. Their display groups must differ, or moving one effect would move the other.
    EXPECT_EQ(&a.bonefxObj->data(), &b.bonefxObj->data());
    EXPECT_EQ(a.imgSheet, b.imgSheet);
    EXPECT_EQ(a.sheetLua, b.sheetLua);
    EXPECT_NE(a.group(), b.group());
}

TEST_F(Bonefx, LoopingEffectPlaysTheIntroThenTheLoopForEver) {
    BonefxWrapper w(vfx("vfx1"));
    // With the flag set, the first name is played as an intro and the third as the loop that
    // follows. The checks place the change between 300 and 500 ms of play.
    w.play({"pre_burn", true, "burn_loop", 1});
    EXPECT_EQ(w.animation->current(1), "pre_burn");
    run(w, 300);
    EXPECT_EQ(w.animation->current(1), "pre_burn");
    run(w, 200);
    EXPECT_EQ(w.animation->current(1), "burn_loop");
    run(w, 10000);
    EXPECT_EQ(w.animation->current(1), "burn_loop");

    BonefxWrapper once(vfx("vfx1"));
    // Without the flag the loop name is not used, so "freeze" is still current after three
    // seconds.
    once.play({"freeze", false, "loop", 1});
    run(once, 3000);
    EXPECT_EQ(once.animation->current(1), "freeze");
}

TEST_F(Bonefx, TimeScaleSlowsTheAnimation) {
    BonefxWrapper w(vfx("vfx1"));
    w.play({"burn_loop", false, "loop", 0.5});
    run(w, 500);
    // Half speed for 500 ms gives 0.25 s of track time. The tolerance is a little more than one
    // frame, which lasts about 0.017 s.
    EXPECT_NEAR(w.animation->trackTime(1), 0.25, 0.02);
}

TEST_F(Bonefx, PausedEffectResumesFromItsPose) {
    BonefxWrapper w(vfx("vfx2"));
    w.play({"resist", false, "loop", 1});
    run(w, 200);
    double before = w.animation->trackTime(1);
    w.pause();
    // The clock runs on for ten seconds during the pause. If resuming counted that time, the track
    // would jump far ahead; instead the next 100 ms add only about 0.1 s.
    run(w, 10000);
    EXPECT_DOUBLE_EQ(w.animation->trackTime(1), before);
    w.resume();
    run(w, 100);
    EXPECT_NEAR(w.animation->trackTime(1), before + 0.1, 0.02);
}

TEST_F(Bonefx, PauseAndResumeBeforePlayDoNothing) {
    BonefxWrapper w(vfx("vfx2"));
    w.resume();
    // Resuming must not set a last time when nothing was played, and a frame step must not start
    // the effect by itself.
    EXPECT_FALSE(w.lastTime);
    w.enterFrame(std::nullopt, 1000);
    EXPECT_FALSE(w.isStarted);
}

TEST_F(Bonefx, MirrorsWithTheCreatureUnlessAutoFlipIsOff) {
    BonefxWrapper w(vfx("vfx1"));
    w.play({"burn_loop", false, "loop", 1});
    // The heading takes effect in a frame step, so one frame is run for each direction. A heading
    // of true leaves the skeleton as drawn and false mirrors it.
    run(w, 20, true);
    EXPECT_FALSE(w.bonefxObj->flipX);
    run(w, 20, false);
    EXPECT_TRUE(w.bonefxObj->flipX);

    auto p = vfx("vfx1");
    // With autoFlip off, the heading of false that mirrored the first effect has to leave this one
    // alone.
    p.autoFlip = false;
    BonefxWrapper bleed(p);
    bleed.play({"bleed", false, "loop", 1});
    run(bleed, 20, false);
    EXPECT_FALSE(bleed.bonefxObj->flipX);
}

TEST_F(Bonefx, LightAttachmentComesFromTheLightAtlasAdditively) {
    auto p = vfx("vfx2");
    // The effect is given a blend mode other than Add, so Add on the light image can only come
    // from the rule for the light.
    p.blendMode = platform::BlendMode::Multiply;
    BonefxWrapper w(p);
    w.play({"resist", false, "loop", 1});
    run(w, 50);
    // Both flags are needed because the loop alone would pass on an empty group, or on one that
    // holds just one kind of image.
    bool sawLight = false, sawOwn = false;
    for (auto& c : w.group()->children()) {
        auto* img = dynamic_cast<platform::Image*>(c.get());
        ASSERT_TRUE(img);
        EXPECT_EQ(img->standInKind, "effect");
        if (img->label == "light-effect") {
            sawLight = true;
            EXPECT_EQ(img->blendMode, platform::BlendMode::Add);
            EXPECT_EQ(img->path, "Image/DisplayEffect/bonefx/status-effect-light.png");
        } else {
            sawOwn = true;
            EXPECT_EQ(img->blendMode, platform::BlendMode::Multiply);
            EXPECT_EQ(img->path, "Image/DisplayEffect/bonefx/vfx2/sprite.png");
        }
    }
    EXPECT_TRUE(sawLight);
    EXPECT_TRUE(sawOwn);
}

TEST_F(Bonefx, AMapReadForgetsTheSheetsButKeepsTheSkeletons) {
    auto first = std::make_unique<BonefxWrapper>(vfx("vfx1"));
    auto sheet = first->imgSheet;
    size_t skeletons = BonefxWrapper::skeletonMemoSize();
    // The first wrapper is still alive here, so the clear has to work while its sheet is in use.
    // The next wrapper then loads a new sheet but finds the parsed skeleton still kept.
    BonefxWrapper::clearPreloadBonefxStatus();
    EXPECT_EQ(BonefxWrapper::atlasCacheSize(), 0u);
    BonefxWrapper again(vfx("vfx1"));
    EXPECT_NE(again.imgSheet, sheet);
    EXPECT_EQ(BonefxWrapper::skeletonMemoSize(), skeletons);
}

TEST_F(Bonefx, VfxTwoAnswersTheClockAliasAndUnknownNames) {
    BonefxWrapper w(vfx("vfx2"));
    ASSERT_TRUE(w.sheetLua);
    auto [clock, cw, ch] = w.sheetLua->getFrameIndex("clock");
    // "clock3" is another name for the same region, so index and size must both agree with
    // "clock".
    auto [alias, aw, ah] = w.sheetLua->getFrameIndex("clock3");
    EXPECT_EQ(clock, 13);
    EXPECT_EQ(alias, 13);
    EXPECT_EQ(cw, aw);
    EXPECT_EQ(ch, ah);
    auto [none, nw, nh] = w.sheetLua->getFrameIndex("no such region");
    // An unknown name gets frame 1 and a size of 1 by 1, so callers still have a usable index and
    // no zero size.
    EXPECT_EQ(none, 1);
    EXPECT_EQ(nw, 1);
    EXPECT_EQ(nh, 1);
    BonefxWrapper v1(vfx("vfx1"));
    EXPECT_EQ(std::get<0>(v1.sheetLua->getFrameIndex("poison area")), 32);
    EXPECT_EQ(std::get<0>(v1.sheetLua->getFrameIndex("poison")), 33);
}

TEST_F(Bonefx, DisposedWrapperIgnoresEverything) {
    auto parent = platform::newGroup();
    BonefxWrapper w(vfx("vfx1"));
    parent->insert(w.group());
    w.play({"stun", true, "stun", 1});
    w.dispose();
    // Disposing also takes the group out of its parent. The calls after it, a second dispose
    // included, must do nothing.
    EXPECT_EQ(parent->numChildren(), 0u);
    w.enterFrame(true, 5000);
    w.pause();
    w.resume();
    w.dispose();
    EXPECT_TRUE(w.isDisposed());
}

// A missing or malformed skeleton shows a stand-in, says so once, and plays nothing.
TEST_F(Bonefx, BadSkeletonFilesShowAStandIn) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "mirage-bonefx-test";
    fs::create_directories(dir / "Image/DisplayEffect/bonefx/broken");
    // The JSON breaks off in the middle of a value, so parsing fails. The other name, "absent",
    // has no file at all, and both must end the same way.
    std::ofstream(dir / "Image/DisplayEffect/bonefx/broken/sprite.json") << "{ \"bones\": [ {\"name\": ";
    platform::files().setFolder(platform::Folder::Resources, dir);
    for (const char* name : {"broken", "absent"}) {
        // The log may hold lines from before, so only those after this mark are searched.
        size_t before = platform::log().lines().size();
        for (int i = 0; i < 2; ++i) {
            BonefxWrapper w(BonefxParams::named(name));
            EXPECT_FALSE(w.bonefxObj);
            ASSERT_TRUE(w.group());
            ASSERT_EQ(w.group()->numChildren(), 1u);
            auto* img = dynamic_cast<platform::Image*>(w.group()->children()[0].get());
            ASSERT_TRUE(img);
            EXPECT_EQ(img->standInKind, "effect");
            EXPECT_EQ(img->label, name);
            w.play();
            w.enterFrame(true, 100);
        }
        size_t said = 0;
        for (size_t i = before; i < platform::log().lines().size(); ++i)
            said += platform::log().lines()[i].message.find(std::string("skeleton Image/DisplayEffect/bonefx/") + name) != std::string::npos;
        EXPECT_EQ(said, 1u) << name;
    }
    fs::remove_all(dir);
}

// Every pair's skeleton only names regions of its own atlas or the light,
// and holds the animations the statuses and the weather ask for.
TEST_F(Bonefx, EveryPairMatchesItsAtlasAndHasItsAnimations) {
    // Animations are looked up by name, so one renamed or dropped in the assets is caught here,
    // with its pair named in the failure.
    const std::map<std::string, std::vector<std::string>> wanted = {
        {"vfx1", {"bleed", "blood_thirst", "buffed", "pre_burn", "burn_loop", "freeze", "pre_poisoned", "poisoned_loop", "stun"}},
        {"vfx2", {"assured", "blessed", "blind", "pre_firefly", "blind_firefly", "concealed", "pre_curse", "curse_loop",
                  "focused", "hasten", "protected", "pumped", "venom", "resist"}},
        {"bloodthirsted-add1", {"animation"}}, {"expdoubled", {"animation"}}, {"focused", {"animation"}},
        {"honed", {"animation"}}, {"immunized", {"full2"}}, {"particle", {"snowstorm", "sandstorm"}},
        {"bloodthirsted", {"animation"}},
    };
    for (auto& [pair, anims] : wanted) {
        BonefxWrapper w(vfx(pair));
        ASSERT_TRUE(w.bonefxObj) << pair;
        ASSERT_TRUE(w.sheetLua) << pair;
        const auto& d = w.bonefxObj->data();
        for (auto& a : anims) EXPECT_TRUE(d.findAnimation(a)) << pair << " " << a;
        for (auto& slot : d.slots)
            for (auto& [att, region] : slot.attachments)
                EXPECT_TRUE(att == "light-effect" || w.sheetLua->has(att)) << pair << " " << att;
    }
    // The loop lets "light-effect" pass without looking it up, because it belongs to this shared
    // atlas. Its presence is therefore checked here.
    auto lightAtlas = SkeletalAtlas::load("Image.DisplayEffect.bonefx.status-effect-light");
    ASSERT_TRUE(lightAtlas);
    EXPECT_TRUE(lightAtlas->has("light-effect"));
}

} // namespace
