#pragma once
// A small skeletal-animation runtime: bones with keyed translation, rotation
// and scale, slots showing region attachments, animations on tracks with a
// queue (an intro, then a loop), a time scale and horizontal mirroring.
//
// Skeleton files are JSON of our own:
//   { "bones": [ {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"} ... ],
//     "slots": [ {"name", "bone", "attachment", "alpha"} ... ],          (draw order)
//     "attachments": { slot: { attachment: {"x","y","rotation","scaleX","scaleY","width","height"} } },
//     "animations": { name: {
//         "bones": { bone: { "translate": [{"time","x","y"}], "rotate": [{"time","angle"}],
//                            "scale": [{"time","x","y"}] } },
//         "slots": { slot: { "attachment": [{"time","name"}], "alpha": [{"time","value"}] } } } } }
// Times are seconds; keys are interpolated linearly. Bone keys are relative to
// the setup pose (translation and rotation added, scale multiplied). Rotations
// are degrees in the display's sense; y grows downwards.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/Display.h"

namespace platform {

struct SkeletonRegion {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // `rotation` as a matrix: a pose that keeps the setup rotation (most do)
    // turns no angle into a matrix again.
    Affine setupTurn;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment; // setup attachment, "" for none
    double alpha = 1;
    std::map<std::string, SkeletonRegion> attachments;
    // The same attachments by index (map order), so the frame never looks a name up.
    std::vector<std::string> attachmentNames;
    std::vector<SkeletonRegion> regions;
    // Each region's place on its bone as a matrix, made once.
    std::vector<Affine> regionPlaces;
    int setupAttachment = -1; // index of `attachment`, -1 for none
    // Where the slot's attachments start in a skeleton's one list of them all.
    int firstRegion = 0;

    // -1 for "" and for a name the slot has no region for.
    int findAttachment(const std::string& name) const;
};

struct SkeletonKey {
    double time = 0;
    double a = 0, b = 0;
};

struct SkeletonAttachmentKey {
    double time = 0;
    std::string name; // "" hides the slot
    int index = -1;   // of `name` in its slot; -1 hides the slot
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonKey> translate, rotate, scale;
};

struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> attachment;
    std::vector<SkeletonKey> alpha;
};

struct SkeletonAnimation {
    std::string name;
    double duration = 0; // seconds: the time of the last key
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

struct SkeletonData {
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonAnimation> animations;
    int regionCount = 0; // the attachments of every slot

    const SkeletonAnimation* findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;

    // nullptr, with the reason in `error`, when the document is not a skeleton.
    static std::shared_ptr<const SkeletonData> parse(const nlohmann::json& doc, std::string& error);
};

// Supplies the picture of a region attachment; the skeleton places it.
// May answer nullptr: the slot then shows nothing.
using AttachmentImageLoader =
    std::function<std::shared_ptr<Image>(const std::string& attachment, const SkeletonRegion& region)>;

class Skeleton {
    // What a step reads, together at the front: an aura's step reads its
    // skeleton from a few lines, and a crowd steps thousands of auras a frame.
    std::shared_ptr<const SkeletonData> data_;

public:
    Skeleton(std::shared_ptr<const SkeletonData> data, AttachmentImageLoader loader);

    bool flipX = false;

    struct BonePose {
        double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct SlotPose {
        int attachment = -1; // index into the slot's attachments, -1 for none
        double alpha = 1;
    };
    // Effects have a handful of bones and slots: kept inside the skeleton, so
    // a frame's step reads one block per effect, not three.
    boost::container::small_vector<BonePose, 4> bones;
    boost::container::small_vector<SlotPose, 3> slots;

private:
    struct Shown {
        int attachment = -1; // the attachment index `image` was found for
        // Held by `images_` for the skeleton's life: a slot changing its picture
        // touches no count.
        Image* image = nullptr;
    };
    boost::container::small_vector<Shown, 3> shown_;

public:
    // What callers insert into a layer; one child image per shown slot.
    std::shared_ptr<Group> group;

    void setToSetupPose();
    // Composes the bone transforms and places the slot images.
    void updateWorldTransform();
    const SkeletonData& data() const { return *data_; }
    // The image a slot shows now, or nullptr.
    std::shared_ptr<Image> slotImage(int slot) const;
    // Asks the memory for what a step reads (the skeleton's own lines, then
    // once they have come, the pictures it places); changes nothing.
    void prefetchStep() const {
        const char* p = reinterpret_cast<const char*>(this);
        const auto hot = static_cast<size_t>(reinterpret_cast<const char*>(&group) - p);
        for (size_t at = 0; at < hot; at += 64) __builtin_prefetch(p + at);
    }
    void prefetchShown() const {
        // The list a slot changing its picture reads its new one from.
        const char* list = reinterpret_cast<const char*>(images_.data());
        for (size_t at = 0; at < images_.size() * sizeof(images_[0]); at += 64) __builtin_prefetch(list + at);
        for (const auto& s : shown_)
            if (s.image) prefetchImage(*s.image);
    }
    // Last, the pictures made so far, which a slot changing its picture shows.
    void prefetchMade() const {
        for (const auto& image : images_)
            if (image) prefetchImage(*image);
    }

private:
    // The group's children made the shown pictures in draw order again, by
    // taking out and putting in only the pictures that changed.
    void placeShown();
    AttachmentImageLoader loader_;
    // Per slot and attachment index (from the slot's first region on): its
    // image, made on first use. One list, so a slot changing its picture reads
    // one block.
    std::vector<std::shared_ptr<Image>> images_;
    // The lines of a picture a step writes (its place and its showing).
    static void prefetchImage(const Image& image) {
        __builtin_prefetch(&image.isVisible);
        __builtin_prefetch(&image.alpha);
    }
};

class AnimationState {
public:
    // Tracks 0 to kTracks - 1; a track past them is refused.
    static constexpr int kTracks = 4;
    // First, with the tracks' current entries: what a step reads.
    double timeScale = 1;

private:
    struct Entry {
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        double time = 0;
    };
    struct Track {
        Entry current;
        bool hasCurrent = false;
        bool completed = false;
    };
    // A bit for each track with a current entry: the frame step reads only
    // those (an effect plays on one of the four).
    unsigned live_ = 0;
    std::array<Track, kTracks> tracks_{}; // inline: the frame step reads no node per track
    // What each track plays after its current entry, read when one ends.
    std::array<std::vector<Entry>, kTracks> queues_{};
    std::shared_ptr<const SkeletonData> data_;

public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    std::function<void(int track, const std::string& animation)> onStart, onComplete;

    void clearTracks();
    // False when the skeleton has no animation of that name.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queued to start when the track's current entry ends; a looping entry
    // never ends, so nothing queued behind it plays.
    bool addAnimation(int track, const std::string& name, bool loop);
    // Seconds of animation time; the time scale applies.
    void update(double dt);
    void apply(Skeleton& skeleton) const;

    std::string current(int track) const;
    double trackTime(int track) const;
    // Asks the memory for the lines a step reads; changes nothing.
    void prefetchStep() const {
        __builtin_prefetch(this);
        for (int i = 0; i < kTracks; ++i)
            if (live_ & (1u << i)) __builtin_prefetch(&tracks_[static_cast<size_t>(i)]);
    }

private:
    Track* track(int index);
    const Track* track(int index) const;
};

} // namespace platform
