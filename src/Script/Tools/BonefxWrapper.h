#pragma once
// Our layer over the skeletal runtime: shares decoded skeletons, atlases and
// image sheets between effects, supplies the attachment images (one shared
// light image), plays an intro then an optional loop, advances by elapsed
// clock time, pauses without jumping and mirrors with its creature.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Display.h"
#include "platform/Skeleton.h"

namespace Script::Tools {

// A skeletal-effect atlas: the frames of its image and the frame of each
// attachment name.
struct SkeletalAtlas {
    std::string module;
    std::vector<platform::Frame> frames;
    std::map<std::string, int> frameIndex; // name -> 1-based frame
    const std::vector<platform::Frame>& getSheet() const { return frames; }
    // Frame number, width and height; an unknown name gives frame 1 at 1 x 1
    // (and one log line), so the skeleton plays on.
    std::tuple<int, double, double> getFrameIndex(const std::string& name) const;
    bool has(const std::string& name) const { return frameIndex.count(name) > 0; }

    // nullptr (with one log line) when the module is missing or malformed.
    static std::shared_ptr<const SkeletalAtlas> load(const std::string& module);
};

// The atlas image cut into its frames.
struct ImageSheet {
    std::string path;
    std::vector<platform::Frame> frames;
};

struct BonefxParams {
    double x = 0, y = 0;
    std::optional<double> scale, xScale, yScale;
    std::string jsonAddress, sheetLuaAddress, imgSheetAddress;
    std::optional<platform::BlendMode> blendMode;
    bool autoFlip = true;

    // The three paths of the effect folder of that name.
    static BonefxParams named(const std::string& effect);
};

struct BonefxPlayParams {
    std::string animationName = "animation";
    bool loop = false;
    std::string loopAnimationName = "loop";
    double timeScale = 1;
};

class BonefxWrapper {
    // What a step reads, together at the front.
    bool disposed_ = false;

public:
    explicit BonefxWrapper(const BonefxParams& params);
    ~BonefxWrapper();
    BonefxWrapper(const BonefxWrapper&) = delete;
    BonefxWrapper& operator=(const BonefxWrapper&) = delete;

    bool autoFlip = true;
    std::optional<double> lastTime; // seconds of the clock at the last step
    // nullptr when the skeleton file could not be read: a stand-in shows.
    std::shared_ptr<platform::Skeleton> bonefxObj;
    std::shared_ptr<platform::AnimationState> animation;
    std::shared_ptr<const ImageSheet> imgSheet;
    std::shared_ptr<const SkeletalAtlas> sheetLua;
    bool isStarted = false;
    std::string name;

    // What callers insert into a layer or a creature; nullptr once disposed.
    std::shared_ptr<platform::Group> group() const { return group_; }
    bool isDisposed() const { return disposed_; }

    void play(const BonefxPlayParams& params = {});
    // `referenceHeadingLeft`: the facing of the creature it belongs to, or none.
    void enterFrame(std::optional<bool> referenceHeadingLeft, double timeMs);
    // Asks the memory for what a step reads first; changes nothing.
    void prefetchStep() const {
        __builtin_prefetch(&disposed_);
        __builtin_prefetch(&animation);
    }
    // Then, once those have come, the skeleton and its animation state; last
    // the pictures the skeleton places.
    void prefetchRig() const {
        if (disposed_ || !bonefxObj) return;
        bonefxObj->prefetchStep();
        animation->prefetchStep();
    }
    void prefetchShown() const {
        if (!disposed_ && bonefxObj) bonefxObj->prefetchShown();
    }
    void prefetchMade() const {
        if (!disposed_ && bonefxObj) bonefxObj->prefetchMade();
    }
    // Asks the memory for what dispose reads, in steps: the wrapper, its group, the group's
    // parent, the parent's list of children.
    void prefetchDispose(int step) const;
    void pause();
    void resume();
    void dispose();

    // Forgets the atlases and image sheets and frees the rigs given back (every map read).
    static void clearPreloadBonefxStatus();
    // A disposed effect's skeleton and animation state wait off the display; the field's
    // frame frees at most `most` of them.
    static void freeGivenBack(size_t most);
    // Disposes `wrapper` (off the display now) and lets it wait with the rigs to be freed.
    static void giveBack(std::unique_ptr<BonefxWrapper> wrapper);
    static size_t givenBackCount();
    // For tests and the probe.
    static size_t skeletonMemoSize();
    static size_t atlasCacheSize();
    static std::shared_ptr<const ImageSheet> cachedImageSheet(const std::string& path);

private:
    std::shared_ptr<platform::Image> attachmentImage(const std::string& attachment,
                                                     const platform::SkeletonRegion& region);
    std::shared_ptr<platform::Group> group_;
    std::optional<platform::BlendMode> blendMode_;
};

} // namespace Script::Tools
