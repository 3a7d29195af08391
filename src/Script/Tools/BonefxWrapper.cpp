/*
 * Plays skeletal effects whose skeletons, atlases and image sheets are shared through caches, and
 * spreads the cost of freeing them over several frames. A wrapper takes its data from the caches
 * when built, play() sets the animation and the starting time, and enterFrame() advances it by the
 * time since the last call. dispose() takes the effect off the display at once but only queues its
 * rig, which freeGivenBack() releases later. The caches and queues are function statics shared by
 * all wrappers without a lock, so they belong to one thread.
 */
#include "Script/Tools/BonefxWrapper.h"

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace Script::Tools {

using platform::log;

namespace {

const char* LIGHT_ATLAS = "Image.DisplayEffect.bonefx.status-effect-light";
const char* LIGHT_IMAGE = "Image/DisplayEffect/bonefx/status-effect-light.png";
// An attachment of this name takes its picture from the shared light atlas instead of the effect's
// own, and is drawn with additive blending.
const char* LIGHT_FRAME = "light-effect";

// Skeletons live for the app; atlases and sheets until the next map read.
std::map<std::string, std::shared_ptr<const platform::SkeletonData>>& skeletonMemo() {
    static std::map<std::string, std::shared_ptr<const platform::SkeletonData>> m;
    return m;
}
std::map<std::string, std::shared_ptr<const SkeletalAtlas>>& atlasCache() {
    static std::map<std::string, std::shared_ptr<const SkeletalAtlas>> m;
    return m;
}
std::map<std::string, std::shared_ptr<const ImageSheet>>& imageCache() {
    static std::map<std::string, std::shared_ptr<const ImageSheet>> m;
    return m;
}
// Rigs of disposed effects, off the display, freed a few a frame: a crowd's statuses
// ending together would otherwise free thousands of skeletons on one frame.
std::vector<std::shared_ptr<void>>& givenBack() {
    // A shared_ptr<void> still knows how to destroy what it owns, so dropping an entry frees the
    // whole rig, skeleton and animation state together.
    static std::vector<std::shared_ptr<void>> v;
    return v;
}
// And the disposed wrappers their statuses gave back, freed after the rigs.
std::vector<std::unique_ptr<BonefxWrapper>>& givenWrappers() {
    static std::vector<std::unique_ptr<BonefxWrapper>> v;
    return v;
}

struct Light {
    std::shared_ptr<const SkeletalAtlas> atlas;
    std::shared_ptr<const ImageSheet> sheet;
};
const Light& light() {
    // Loaded once, on first need, and kept for the run; clearPreloadBonefxStatus() does not touch
    // it. If the atlas fails to load, both pointers stay null and attachmentImage() makes a plain
    // image.
    static Light l = [] {
        Light v;
        v.atlas = SkeletalAtlas::load(LIGHT_ATLAS);
        if (v.atlas) v.sheet = std::make_shared<ImageSheet>(ImageSheet{LIGHT_IMAGE, v.atlas->frames});
        return v;
    }();
    return l;
}

std::shared_ptr<const platform::SkeletonData> skeletonFor(const std::string& path) {
    auto& memo = skeletonMemo();
    if (auto it = memo.find(path); it != memo.end()) return it->second;
    std::shared_ptr<const platform::SkeletonData> data;
    auto full = platform::files().pathFor(path, platform::Folder::Resources);
    // This text stands when the path is valid but the file is missing; a read error, a parse
    // failure or a path outside the assets replaces it.
    std::string why = "no such file";
    if (full) {
        auto read = platform::readJsonFile(*full);
        if (read.value) data = platform::SkeletonData::parse(*read.value, why);
        else if (!read.missing) why = read.error;
    } else {
        why = "path leaves the asset folder";
    }
    if (!data) log().once(platform::LogLevel::Warning, "bonefx-skeleton:" + path,
                          "Bonefx skeleton " + path + " cannot be used (" + why + "); a stand-in is shown");
    // Only a decoded skeleton is kept: a file put in place later is still found.
    if (data) memo[path] = data;
    return data;
}

} // namespace

// Indices count from 1, so index 3 reads frames[2]. An unknown name or an index out of range gives
// frame 1 at size 1 x 1, which lets the caller go on drawing; the warning is logged once for each
// module and name.
std::tuple<int, double, double> SkeletalAtlas::getFrameIndex(const std::string& frameName) const {
    auto it = frameIndex.find(frameName);
    if (it == frameIndex.end() || it->second < 1 || it->second > static_cast<int>(frames.size())) {
        log().once(platform::LogLevel::Warning, "bonefx-frame:" + module + ":" + frameName,
                   "Non-existing frame: " + frameName + " (" + module + ")");
        return {1, 1, 1};
    }
    const auto& f = frames[it->second - 1];
    return {it->second, f.width, f.height};
}

// Returns null if the module is missing or malformed, and hands out an atlas only after all of it
// has been read. Frame fields that are absent count as 0. Index values are checked here for type
// only; getFrameIndex() checks their range.
std::shared_ptr<const SkeletalAtlas> SkeletalAtlas::load(const std::string& module) {
    auto doc = platform::data().get(module); // logs a missing or malformed file itself
    if (!doc) return nullptr;
    auto bad = [&](const std::string& why) {
        log().once(platform::LogLevel::Warning, "bonefx-atlas:" + module, "Bonefx atlas " + module + " is malformed: " + why);
        return std::shared_ptr<const SkeletalAtlas>();
    };
    auto a = std::make_shared<SkeletalAtlas>();
    a->module = module;
    const auto& sheet = (*doc).value("sheet", nlohmann::ordered_json::object());
    if (!sheet.contains("frames") || !sheet["frames"].is_array()) return bad("no sheet frames");
    for (auto& f : sheet["frames"]) {
        if (!f.is_object()) return bad("a frame is not a rectangle");
        platform::Frame fr;
        fr.x = f.value("x", 0.0);
        fr.y = f.value("y", 0.0);
        fr.width = f.value("width", 0.0);
        fr.height = f.value("height", 0.0);
        a->frames.push_back(fr);
    }
    const auto& index = (*doc).value("frameIndex", nlohmann::ordered_json::object());
    if (!index.is_object()) return bad("frameIndex is not a map");
    for (auto& [k, v] : index.items()) {
        if (!v.is_number_integer()) return bad("frame of " + k + " is not a number");
        a->frameIndex[k] = v.get<int>();
    }
    return a;
}

// For the effect "burn" the JSON path is Image/DisplayEffect/bonefx/burn/sprite.json. The atlas
// uses dots and no extension because it is looked up as a data module, not as a file.
BonefxParams BonefxParams::named(const std::string& effect) {
    BonefxParams p;
    p.jsonAddress = "Image/DisplayEffect/bonefx/" + effect + "/sprite.json";
    p.sheetLuaAddress = "Image.DisplayEffect.bonefx." + effect + ".sprite";
    p.imgSheetAddress = "Image/DisplayEffect/bonefx/" + effect + "/sprite.png";
    return p;
}

BonefxWrapper::BonefxWrapper(const BonefxParams& params) : autoFlip(params.autoFlip), blendMode_(params.blendMode) {
    auto data = skeletonFor(params.jsonAddress);

    // A failed load is cached as null as well, so a crowd of the same effect does not try it again
    // before the caches are cleared. The atlas and sheet must be set before the rig is built,
    // because its loader reads them.
    auto& atlases = atlasCache();
    if (auto it = atlases.find(params.sheetLuaAddress); it != atlases.end()) sheetLua = it->second;
    else sheetLua = atlases[params.sheetLuaAddress] = SkeletalAtlas::load(params.sheetLuaAddress);
    auto& sheets = imageCache();
    if (auto it = sheets.find(params.imgSheetAddress); it != sheets.end()) imgSheet = it->second;
    else if (sheetLua) imgSheet = sheets[params.imgSheetAddress] =
                           std::make_shared<ImageSheet>(ImageSheet{params.imgSheetAddress, sheetLua->frames});

    if (data) {
        // The skeleton and its animation state in one block: every frame reads both.
        struct Rig {
            Rig(std::shared_ptr<const platform::SkeletonData> d, platform::AttachmentImageLoader loader)
                : skeleton(d, std::move(loader)), state(d) {}
            platform::Skeleton skeleton;
            platform::AnimationState state;
        };
        // The loader captures this, so the skeleton may ask for images only while the wrapper
        // lives. A rig waiting in givenBack() may outlast it, but there it is only destroyed.
        auto rig = std::make_shared<Rig>(
            data, [this](const std::string& att, const platform::SkeletonRegion& r) { return attachmentImage(att, r); });
        // Both pointers point into the rig and share its ownership, so the block lives until the
        // last of them is gone.
        bonefxObj = std::shared_ptr<platform::Skeleton>(rig, &rig->skeleton);
        animation = std::shared_ptr<platform::AnimationState>(rig, &rig->state);
        group_ = bonefxObj->group;
        bonefxObj->updateWorldTransform();
    } else {
        // The skeleton cannot be read: a bright panel where the effect would be.
        group_ = platform::newGroup();
        auto img = platform::newImage(group_.get(), "", 96, 96);
        img->standInKind = "effect";
        img->label = params.jsonAddress;
        // The label is cut down to the effect's folder:
        // Image/DisplayEffect/bonefx/burn/sprite.json becomes burn.
        if (auto pos = img->label.rfind("/sprite.json"); pos != std::string::npos) img->label.erase(pos);
        if (auto pos = img->label.rfind('/'); pos != std::string::npos) img->label.erase(0, pos + 1);
    }
    group_->x = params.x;
    group_->y = params.y;
    // The common scale fills in for whichever axis has none of its own: scale 2 with xScale -2
    // gives -2 and 2.
    double s = params.scale.value_or(1);
    group_->xScale = params.xScale.value_or(s);
    group_->yScale = params.yScale.value_or(s);
}

BonefxWrapper::~BonefxWrapper() { dispose(); }

// Makes the picture for one attachment of the skeleton. The size comes from the atlas frame when
// there is an atlas and a sheet, otherwise from the skeleton's region; without a usable frame the
// image has a size but no picture.
std::shared_ptr<platform::Image> BonefxWrapper::attachmentImage(const std::string& attachment,
                                                                const platform::SkeletonRegion& region) {
    std::shared_ptr<const SkeletalAtlas> atlas = sheetLua;
    std::shared_ptr<const ImageSheet> sheet = imgSheet;
    bool isLight = attachment == LIGHT_FRAME;
    if (isLight) {
        atlas = light().atlas;
        sheet = light().sheet;
    }
    double w = region.width, h = region.height;
    platform::Frame frame;
    bool hasFrame = false;
    if (atlas && sheet) {
        auto [index, fw, fh] = atlas->getFrameIndex(attachment);
        if (index >= 1 && index <= static_cast<int>(sheet->frames.size())) {
            frame = sheet->frames[index - 1];
            hasFrame = true;
        }
        w = fw;
        h = fh;
    }
    // Absent sizes read as 0, so each side is raised to at least 1.
    if (w <= 0) w = 1;
    if (h <= 0) h = 1;
    std::shared_ptr<platform::Image> img =
        hasFrame ? platform::newImageRect(nullptr, sheet->path, frame) : platform::newImage(nullptr, "", w, h);
    img->setSize(w, h);
    img->standInKind = "effect";
    img->label = attachment;
    if (isLight) img->blendMode = platform::BlendMode::Add;
    else if (blendMode_) img->blendMode = *blendMode_;
    return img;
}

// Plays the named animation once and, if asked, queues the loop animation behind it on the same
// track. Clearing the tracks first drops a loop left from an earlier play(). If the first
// animation is missing, that is logged and the loop is still queued.
void BonefxWrapper::play(const BonefxPlayParams& params) {
    if (disposed_) return;
    lastTime = platform::frameClock().nowMs() / 1000.0;
    isStarted = true;
    if (!animation) return;
    animation->timeScale = params.timeScale;
    animation->clearTracks();
    if (!animation->setAnimation(1, params.animationName, false))
        log().once(platform::LogLevel::Warning, "bonefx-anim:" + name + ":" + params.animationName,
                   "Bonefx animation " + params.animationName + " is missing" + (name.empty() ? "" : " in " + name));
    if (params.loop) animation->addAnimation(1, params.loopAnimationName, true);
}

// Does nothing before play() or while paused, when lastTime is empty. timeMs must be on the frame
// clock, since play() and resume() take lastTime from it: play() at 5000 and a frame at 5016
// advance the animation by 0.016 s.
void BonefxWrapper::enterFrame(std::optional<bool> referenceHeadingLeft, double timeMs) {
    if (disposed_ || !lastTime) return;
    double now = timeMs / 1000.0;
    double dt = now - *lastTime;
    if (bonefxObj) {
        if (referenceHeadingLeft && autoFlip) bonefxObj->flipX = !*referenceHeadingLeft;
        // A time stamp that is equal or earlier does not move the animation; the pose is still
        // applied, so a change of flipX shows.
        if (dt > 0) animation->update(dt);
        animation->apply(*bonefxObj);
        bonefxObj->updateWorldTransform();
    }
    lastTime = now;
}

void BonefxWrapper::pause() {
    if (disposed_ || !isStarted) return;
    // An empty lastTime stops enterFrame(), and resume() sets it to the present, so the time spent
    // paused is never played.
    lastTime.reset();
}

void BonefxWrapper::resume() {
    if (disposed_ || !isStarted) return;
    lastTime = platform::frameClock().nowMs() / 1000.0;
}

// Warms the memory that dispose() will touch, without changing anything. The steps run in order
// from 0 to 3, since each follows pointers that an earlier one asked for; taking many wrappers
// through one step before the next gives the fetches time to arrive.
void BonefxWrapper::prefetchDispose(int step) const {
    // Step 0 only takes the addresses of members. It comes before the test of disposed_, because
    // that test already reads the wrapper's memory.
    if (step == 0) {
        __builtin_prefetch(&group_);
        __builtin_prefetch(&bonefxObj);
        return;
    }
    if (disposed_ || !group_) return;
    if (step == 1) {
        // The group and, before it in the same block, its count of owners.
        __builtin_prefetch(group_.get());
        __builtin_prefetch(reinterpret_cast<const char*>(group_.get()) - 16);
    } else if (const platform::Group* parent = group_->parent()) {
        if (step == 2) {
            __builtin_prefetch(&parent->children());
        } else if (step == 3 && !parent->children().empty()) {
            __builtin_prefetch(parent->children().data());
            __builtin_prefetch(&parent->children().back());
        }
    }
}

void BonefxWrapper::dispose() {
    if (disposed_) return;
    // Set first, so a second call, including the one from the destructor, returns at once and
    // queues nothing twice.
    disposed_ = true;
    lastTime.reset();
    if (group_) group_->removeSelf();
    group_.reset();
    if (bonefxObj) givenBack().push_back(std::move(bonefxObj));
    bonefxObj.reset();
    // With this second share dropped, the queue holds the wrapper's last hold on the rig, and
    // freeing happens there instead of here.
    animation.reset();
}

// Frees up to most entries, rigs before wrappers and the newest of each first. With 5 rigs and 3
// wrappers waiting, a call with 6 frees all the rigs and one wrapper.
void BonefxWrapper::freeGivenBack(size_t most) {
    auto& v = givenBack();
    auto& w = givenWrappers();
    for (size_t i = 0; i < most && !(v.empty() && w.empty()); ++i)
        if (!v.empty()) v.pop_back();
        else w.pop_back();
}

// Takes ownership of the wrapper; null is ignored. Disposing now removes the effect from the
// display at once, and the later destructor call has nothing left to do.
void BonefxWrapper::giveBack(std::unique_ptr<BonefxWrapper> wrapper) {
    if (!wrapper) return;
    wrapper->dispose();
    givenWrappers().push_back(std::move(wrapper));
}

// A returned wrapper that had a skeleton counts twice until freed, once for its rig and once for
// itself.
size_t BonefxWrapper::givenBackCount() { return givenBack().size() + givenWrappers().size(); }

// Frees everything queued in one go, without the limit of freeGivenBack(). Decoded skeletons stay,
// and wrappers still in use keep their atlas and sheet through their own pointers.
void BonefxWrapper::clearPreloadBonefxStatus() {
    atlasCache().clear();
    imageCache().clear();
    givenBack().clear();
    givenWrappers().clear();
}

size_t BonefxWrapper::skeletonMemoSize() { return skeletonMemo().size(); }
size_t BonefxWrapper::atlasCacheSize() { return atlasCache().size(); }
// Looks only in the cache and loads nothing; null means the sheet is not there now.
std::shared_ptr<const ImageSheet> BonefxWrapper::cachedImageSheet(const std::string& path) {
    auto it = imageCache().find(path);
    return it == imageCache().end() ? nullptr : it->second;
}

} // namespace Script::Tools
