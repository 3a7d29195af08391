// The skeletal runtime: parsing, keyed poses, intro-then-loop tracks, mirroring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Skeleton.h"

using namespace platform;
using nlohmann::json;

namespace {

// Checks the runtime against small JSON rigs written so that each expected number can be worked
// out by hand. A document is parsed into shared, read-only data, from which a skeleton and an
// animation state are built. Time advances in the state, which then writes a pose into the
// skeleton, and a world-transform pass turns that pose into placed pictures in the group. Most
// tests run this sequence through one fixture and read the first slot's picture; one instead
// recomputes each picture from the pose by an independent route and demands exact equality.
json sample() {
    // Expected values elsewhere come from these keys: the intro lifts the arm to y -100 over 1 s,
    // while the loop lasts 2 s, showing "b" for its first second and nothing for its second.
    // Changing a key time or value here shifts those results.
    return json::parse(R"({
      "bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "y": 0} ],
      "slots": [ {"name": "s", "bone": "arm", "attachment": "a"} ],
      "attachments": { "s": { "a": {"width": 20, "height": 10}, "b": {"width": 4, "height": 4, "x": 5} } },
      "animations": {
        "intro": { "bones": { "arm": { "translate": [ {"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": -100} ] } } },
        "loop":  { "bones": { "arm": { "rotate": [ {"time": 0, "angle": 0}, {"time": 2, "angle": 90} ] } },
                   "slots": { "s": { "attachment": [ {"time": 0, "name": "b"}, {"time": 1, "name": ""} ],
                                     "alpha": [ {"time": 0, "value": 1}, {"time": 2, "value": 0} ] } } }
      } })");
}

// The image factory captures `this` to count its calls, so a Rig must stay where it was
// constructed; moving one would leave the skeleton holding a stale pointer.
struct Rig {
    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    int made = 0;
    Rig() {
        std::string err;
        data = SkeletonData::parse(sample(), err);
        // A fatal ASSERT cannot be used in a constructor because it returns from the function, so
        // a parse failure is only recorded here and construction carries on.
        EXPECT_TRUE(data) << err;
        skeleton = std::make_unique<Skeleton>(data, [this](const std::string& name, const SkeletonRegion& r) {
            ++made;
            // The image is created without a parent, leaving it to the skeleton to put it in its
            // group; the label lets a test tell which attachment is showing.
            auto img = newImage(nullptr, "", r.width, r.height);
            img->label = name;
            return img;
        });
        state = std::make_unique<AnimationState>(data);
    }
    // The order matters: the clock moves first, the pose is then written from the new time, and
    // the pictures are placed last from that pose. Without the final call the slot images would
    // still show the previous step.
    void step(double dt) {
        state->update(dt);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }
};

TEST(Skeleton, SetupPosePlacesTheAttachmentOnItsBone) {
    Rig r;
    r.skeleton->updateWorldTransform();
    auto img = r.skeleton->slotImage(0);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->label, "a");
    // No animation has been applied, so the 10 is the arm's own offset from the root; region "a"
    // adds no offset.
    EXPECT_DOUBLE_EQ(img->x, 10);
    EXPECT_EQ(r.skeleton->group->numChildren(), 1u);
}

TEST(Skeleton, IntroPlaysOnceThenTheLoopRepeats) {
    Rig r;
    ASSERT_TRUE(r.state->setAnimation(1, "intro", false));
    ASSERT_TRUE(r.state->addAnimation(1, "loop", true));
    r.step(0.5);
    EXPECT_EQ(r.state->current(1), "intro");
    // Halfway through the 1 s intro, the arm is halfway from 0 to -100.
    EXPECT_NEAR(r.skeleton->slotImage(0)->y, -50, 1e-9);
    // Past the intro's end the rest of the step runs into the loop.
    r.step(0.75);
    EXPECT_EQ(r.state->current(1), "loop");
    // 0.5 + 0.75 = 1.25 s played; the intro uses up 1 s and the remaining 0.25 s is carried into
    // the loop rather than dropped.
    EXPECT_NEAR(r.state->trackTime(1), 0.25, 1e-9);
    EXPECT_EQ(r.skeleton->slotImage(0)->label, "b");
    // The loop wraps: 4.25 s into it is 0.25 s into a pass.
    r.step(4.0);
    EXPECT_EQ(r.state->current(1), "loop");
    EXPECT_EQ(r.skeleton->slotImage(0)->label, "b");
    // Alpha falls from 1 to 0 over the 2 s pass, so 0.25 s in it is 0.875.
    EXPECT_NEAR(r.skeleton->slotImage(0)->alpha, 1 - 0.25 / 2, 1e-9);
    // In the second half of a pass the slot is keyed empty.
    r.step(1.0);
    EXPECT_FALSE(r.skeleton->slotImage(0));
    EXPECT_EQ(r.skeleton->group->numChildren(), 0u);
}

// What was queued behind an entry goes with it: a one-shot set afresh, or
// set after the tracks were cleared, holds its last pose instead of running
// into the old loop.
TEST(Skeleton, ATrackSetAfreshOrClearedForgetsWhatWasQueued) {
    // Both ways of dropping the queue must end the same, so the intro is set again after either
    // path.
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "set afresh");
        Rig r;
        ASSERT_TRUE(r.state->setAnimation(1, "intro", false));
        ASSERT_TRUE(r.state->addAnimation(1, "loop", true));
        if (clear) r.state->clearTracks();
        ASSERT_TRUE(r.state->setAnimation(1, "intro", false));
        // Three seconds is well past the 1 s intro, so a surviving queue entry would have made
        // "loop" current by now.
        r.step(3);
        EXPECT_EQ(r.state->current(1), "intro");
        EXPECT_NEAR(r.skeleton->slotImage(0)->y, -100, 1e-9);
    }
}

TEST(Skeleton, OneShotHoldsItsLastPoseAndReportsCompletionOnce) {
    Rig r;
    int completed = 0;
    // Adds 1 only when the finished animation is "intro"; the track number is ignored.
    r.state->onComplete = [&](int, const std::string& n) { completed += n == "intro"; };
    r.state->setAnimation(1, "intro", false);
    r.step(3);
    // The track is already past its end here, so this second step would raise the count to 2 if
    // completion were reported on every update.
    r.step(3);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(r.skeleton->slotImage(0)->y, -100, 1e-9);
}

TEST(Skeleton, TimeScaleAndMirroring) {
    Rig r;
    r.state->timeScale = 0.5;
    r.state->setAnimation(1, "intro", false);
    // At half speed, 1 s of stepping is 0.5 s of animation, hence the halfway value of -50.
    r.step(1.0);
    EXPECT_NEAR(r.skeleton->slotImage(0)->y, -50, 1e-9);
    r.skeleton->flipX = true;
    // Mirroring takes effect in the world-transform pass alone; the pose is not applied again, and
    // the arm's x goes from 10 to -10.
    r.skeleton->updateWorldTransform();
    auto img = r.skeleton->slotImage(0);
    EXPECT_NEAR(img->x, -10, 1e-9);
    // A mirror shows as a negative scale once composed, whatever the split.
    EXPECT_LT(img->xScale * img->yScale, 0);
}

TEST(Skeleton, AttachmentImagesAreMadeOncePerSlotAndName) {
    Rig r;
    r.state->setAnimation(1, "loop", true);
    // 20 steps of 0.3 s make 6 s, or three passes, so "b" is hidden and shown again several times
    // and must be reused each time. The setup pose's "a" is not counted either, since a picture is
    // made only once a world-transform pass needs it.
    for (int i = 0; i < 20; ++i) r.step(0.3);
    EXPECT_EQ(r.made, 1); // only "b" is ever shown by the loop
}

// Two slots whose attachments share names: each slot shows its own picture of
// its own region, in draw order, and changing one slot's picture leaves the other's.
TEST(Skeleton, EachSlotShowsItsOwnPictureWhenItsAttachmentsShareAnotherSlotsNames) {
    std::string err;
    // Every region has a different x, so a picture's position reveals which slot's region it was
    // built from even where the names match.
    auto data = SkeletonData::parse(json::parse(R"({
      "bones": [ {"name": "root"} ],
      "slots": [ {"name": "back", "bone": "root", "attachment": "a"}, {"name": "front", "bone": "root", "attachment": "b"} ],
      "attachments": { "back": { "a": {"width": 1, "x": 1}, "b": {"width": 2, "x": 2} },
                       "front": { "a": {"width": 3, "x": 3}, "b": {"width": 4, "x": 4} } },
      "animations": { "swap": { "slots": { "front": { "attachment": [ {"time": 0, "name": "a"} ] } } } } })"), err);
    ASSERT_TRUE(data) << err;
    Skeleton skeleton(data, [](const std::string& name, const SkeletonRegion& r) {
        auto img = newImage(nullptr, "", r.width, 1);
        img->label = name;
        return img;
    });
    skeleton.updateWorldTransform();
    auto back = skeleton.slotImage(0), front = skeleton.slotImage(1);
    ASSERT_TRUE(back && front);
    EXPECT_DOUBLE_EQ(back->x, 1);
    EXPECT_DOUBLE_EQ(front->x, 4);
    ASSERT_EQ(skeleton.group->numChildren(), 2u);
    EXPECT_EQ(skeleton.group->children()[0], back);
    EXPECT_EQ(skeleton.group->children()[1], front);

    AnimationState state(data);
    ASSERT_TRUE(state.setAnimation(0, "swap", false));
    // The only key is at time 0, so this step goes past the end of the one-shot, which must still
    // hold the swapped attachment.
    state.update(0.1);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    auto swapped = skeleton.slotImage(1);
    ASSERT_TRUE(swapped);
    EXPECT_NE(swapped, back); // the front's own "a", not the back's
    EXPECT_DOUBLE_EQ(swapped->x, 3);
    EXPECT_EQ(skeleton.slotImage(0), back);
    ASSERT_EQ(skeleton.group->numChildren(), 2u);
    EXPECT_EQ(skeleton.group->children()[0], back);
    EXPECT_EQ(skeleton.group->children()[1], swapped);
    // The local handle keeps the replaced picture alive, so its removed mark can still be read.
    EXPECT_TRUE(front->isRemoved());
}

// What a slot's picture draws, composed the long way from the pose each step:
// the group must hold the shown pictures in slot order, each placed exactly so,
// whatever the skeleton keeps between steps.
struct Drawn {
    double x, y, rotation, xScale, yScale, alpha;
    // Compares the doubles exactly, with no tolerance, though 0.0 and -0.0 count as equal.
    bool operator==(const Drawn&) const = default;
};

// Scale acts first, then rotation, then translation. The exact comparison depends on this
// grouping, as regrouping the products may change their last bits.
Affine composed(double x, double y, double rotation, double sx, double sy) {
    return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(sx, sy);
}

// The slot must have an attachment: a negative index would be cast to a huge one, so the caller
// skips hidden slots first.
Drawn drawnFromPose(const Skeleton& sk, int slot) {
    const auto& d = sk.data();
    std::vector<Affine> world(sk.bones.size());
    for (size_t i = 0; i < sk.bones.size(); ++i) {
        const auto& p = sk.bones[i];
        const int parent = d.bones[i].parent;
        // Parents must come before their children in the bone list, as a parent's matrix is read
        // here already composed. The mirror enters only at bones without a parent and reaches the
        // rest through them.
        world[i] = (parent >= 0 ? world[static_cast<size_t>(parent)] : Affine::scale(sk.flipX ? -1 : 1, 1)) *
                   composed(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    }
    const auto& sd = d.slots[static_cast<size_t>(slot)];
    const auto& r = sd.regions[static_cast<size_t>(sk.slots[static_cast<size_t>(slot)].attachment)];
    Affine m = world[static_cast<size_t>(sd.bone)] * composed(r.x, r.y, r.rotation, r.scaleX, r.scaleY);
    // The matrix is split so that xScale, the length of its x axis, is never negative, and any
    // mirror lands in yScale through the determinant. A plain mirror with a = -1 and d = 1 gives
    // xScale 1, rotation 180 and yScale -1. The threshold avoids dividing by a collapsed axis.
    double sx = std::hypot(m.a, m.b);
    return {m.tx, m.ty, std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846, sx,
            sx > 1e-12 ? (m.a * m.d - m.b * m.c) / sx : 0, std::clamp(sk.slots[static_cast<size_t>(slot)].alpha, 0.0, 1.0)};
}

TEST(Skeleton, TheGroupDrawsTheShownPicturesInSlotOrderThroughSwapsAndHiddenSlots) {
    std::string err;
    // A turned bone under a keyed one, a bone set at -0 degrees, turned and
    // scaled regions; each slot swaps, hides and shows again at its own times.
    auto data = SkeletonData::parse(json::parse(R"({
      "bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "rotation": 30, "x": 5},
                 {"name": "hand", "parent": "arm", "rotation": -0.0, "x": 7, "scaleX": 0.5} ],
      "slots": [ {"name": "back", "bone": "arm", "attachment": "a1"}, {"name": "mid", "bone": "hand", "attachment": "m1"},
                 {"name": "front", "bone": "root", "attachment": "f1"} ],
      "attachments": { "back": { "a1": {"width": 2, "rotation": 15}, "a2": {"width": 3, "x": 1, "scaleY": -1} },
                       "mid": { "m1": {"width": 4}, "m2": {"width": 5, "rotation": -90, "y": 2} },
                       "front": { "f1": {"width": 6, "x": -3, "scaleX": 2} } },
      "animations": { "play": {
        "bones": { "arm": { "rotate": [ {"time": 0, "angle": 0}, {"time": 2, "angle": 90} ] },
                   "hand": { "translate": [ {"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 3, "y": -4} ] } },
        "slots": { "back": { "attachment": [ {"time": 0, "name": "a1"}, {"time": 0.5, "name": "a2"}, {"time": 1.5, "name": "a1"} ] },
                   "mid": { "attachment": [ {"time": 0, "name": "m1"}, {"time": 1, "name": ""}, {"time": 1.4, "name": "m2"} ] },
                   "front": { "attachment": [ {"time": 0, "name": "f1"}, {"time": 0.7, "name": ""}, {"time": 1.8, "name": "f1"} ],
                              "alpha": [ {"time": 0, "value": 1}, {"time": 2, "value": 0.2} ] } } } } })"), err);
    ASSERT_TRUE(data) << err;
    std::vector<std::shared_ptr<Image>> made;
    Skeleton skeleton(data, [&](const std::string& name, const SkeletonRegion& r) {
        auto img = newImage(nullptr, "", r.width, 1);
        img->label = name;
        // Only "m2" listens for taps, so the group's listener count must rise and fall as that
        // picture enters and leaves.
        if (name == "m2") img->onTap = [](TapEvent&) { return true; };
        // Holding every picture here lets those taken out of the group be inspected as well.
        made.push_back(img);
        return img;
    });
    AnimationState state(data);
    ASSERT_TRUE(state.setAnimation(0, "play", true));
    std::set<std::string> seen; // what the group showed, as labels in order
    for (int step = 0; step < 40; ++step) {
        // Four steps unmirrored, then three mirrored, so the flip changes in the middle of the
        // animation and not in time with its passes.
        skeleton.flipX = step % 7 >= 4;
        // 40 steps of 0.13 s cover 5.2 s, over two and a half passes. The "a2 m2" stretch runs
        // only from 1.4 to 1.5 s, shorter than a step, and is met by the eleventh at 1.43 s;
        // another step size could miss it and fail the check on `seen`.
        state.update(0.13);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        std::vector<DisplayObject*> expected;
        std::string order;
        for (int slot = 0; slot < 3; ++slot) {
            auto img = skeleton.slotImage(slot);
            // A negative attachment index in the pose means the slot is hidden, and only then may
            // its image be null.
            ASSERT_EQ(img != nullptr, skeleton.slots[static_cast<size_t>(slot)].attachment >= 0) << step << " " << slot;
            if (!img) continue;
            expected.push_back(img.get());
            order += img->label + " ";
            EXPECT_EQ((Drawn{img->x, img->y, img->rotation, img->xScale, img->yScale, img->alpha}), drawnFromPose(skeleton, slot))
                << "step " << step << " slot " << slot;
            EXPECT_TRUE(img->isVisible);
        }
        seen.insert(order);
        std::vector<DisplayObject*> children;
        for (auto& c : skeleton.group->children()) children.push_back(c.get());
        EXPECT_EQ(children, expected) << "step " << step << ": " << order;
        // A picture out of the group is marked gone, as an emptied group's children are.
        unsigned listening = 0;
        for (auto& img : made) {
            const bool in = std::find(expected.begin(), expected.end(), img.get()) != expected.end();
            EXPECT_EQ(img->parent(), in ? skeleton.group.get() : nullptr) << img->label;
            EXPECT_EQ(img->isRemoved(), !in) << img->label;
            listening += in && img->onTap;
        }
        EXPECT_EQ(skeleton.group->listenersInTree(), listening) << "step " << step;
    }
    // The run went through swaps, a hidden middle, a hidden front and back again.
    for (const char* order : {"a1 m1 f1 ", "a2 m1 ", "a2 ", "a2 m2 ", "a1 m2 f1 "})
        EXPECT_TRUE(seen.count(order)) << order;
    // One picture for each attachment named in the document, however often the slots swapped back
    // to it.
    EXPECT_EQ(made.size(), 5u);
}

TEST(Skeleton, UnknownAnimationIsRefused) {
    Rig r;
    EXPECT_FALSE(r.state->setAnimation(1, "nope", false));
    // The refused call leaves the track empty, which reads as an empty name.
    EXPECT_EQ(r.state->current(1), "");
}

TEST(Skeleton, ATrackOutsideTheStateIsRefusedAndTheOthersPlayOn) {
    Rig r;
    ASSERT_TRUE(r.state->setAnimation(1, "loop", true));
    // The first index past each end of the valid range, 0 to kTracks - 1.
    for (int track : {-1, AnimationState::kTracks}) {
        EXPECT_FALSE(r.state->setAnimation(track, "intro", false)) << track;
        EXPECT_FALSE(r.state->addAnimation(track, "intro", false)) << track;
        EXPECT_EQ(r.state->current(track), "") << track;
        EXPECT_EQ(r.state->trackTime(track), 0) << track;
    }
    r.step(0.5);
    EXPECT_EQ(r.state->current(1), "loop");
    EXPECT_DOUBLE_EQ(r.state->trackTime(1), 0.5);
}

TEST(Skeleton, MalformedDocumentsAreRejectedWithAReason) {
    // Each text is valid JSON, so the refusal has to come from the skeleton parser: a non-object
    // root, no bones, an unknown parent, a slot on an unknown bone, a timeline that is not a list,
    // and keys for an undeclared slot.
    const char* bad[] = {
        R"([])",
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "ghost"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": 3}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"slots": {"nope": {}}}}})",
    };
    for (auto* text : bad) {
        // Fresh for each document, so a message left by an earlier one cannot satisfy the check
        // for a reason.
        std::string err;
        EXPECT_FALSE(SkeletonData::parse(json::parse(text), err)) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}

} // namespace
