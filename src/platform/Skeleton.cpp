/*
 * Reads a skeleton and its animations from JSON into data that is not changed afterwards, and
 * plays them on a group of images. parse checks the document and turns names into indices, so the
 * work of each frame goes by index. A frame runs in three steps: AnimationState::update moves the
 * tracks' clocks, apply writes the local pose into a Skeleton's bones and slots, and
 * updateWorldTransform carries that pose to the images. The state and the skeleton must come from
 * the same data, since apply uses the indices of one in the arrays of the other.
 */
#include "platform/Skeleton.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace platform {

using nlohmann::json;

namespace {

// A value of the wrong type counts as a missing one: it gives the fallback, not an error. str does
// the same with an empty string.
double num(const json& o, const char* key, double fallback) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string str(const json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads one timeline of one or two values a key; a null `b` leaves the second at 0. `duration` is
// only ever raised, so one variable passed through all of an animation's timelines ends at its
// latest key.
bool readKeys(const json& list, const char* a, const char* b, double fallback, std::vector<SkeletonKey>& out,
              double& duration) {
    if (!list.is_array()) return false;
    for (auto& k : list) {
        if (!k.is_object()) return false;
        SkeletonKey key{num(k, "time", 0), num(k, a, fallback), b ? num(k, b, fallback) : 0};
        duration = std::max(duration, key.time);
        out.push_back(key);
    }
    // sample needs the keys in time order. The sort is stable, so of two keys at the same time the
    // one later in the file stays later, and the value jumps to it at that time.
    std::stable_sort(out.begin(), out.end(), [](auto& l, auto& r) { return l.time < r.time; });
    return true;
}

// Linear between keys; held before the first and after the last.
void sample(const std::vector<SkeletonKey>& keys, double t, double& a, double& b) {
    // With no keys `a` and `b` stay as the caller set them, which is how an unkeyed property keeps
    // its default.
    if (keys.empty()) return;
    if (t <= keys.front().time) { a = keys.front().a; b = keys.front().b; return; }
    if (t >= keys.back().time) { a = keys.back().a; b = keys.back().b; return; }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const auto& k0 = keys[i - 1];
            const auto& k1 = keys[i];
            double span = k1.time - k0.time;
            // Keys of 0 at time 0 and 10 at time 200, sampled at 50, give p = 0.25 and the value
            // 2.5.
            double p = span > 0 ? (t - k0.time) / span : 1;
            a = k0.a + (k1.a - k0.a) * p;
            b = k0.b + (k1.b - k0.b) * p;
            return;
        }
    }
}

Affine localOf(double x, double y, const Affine& turn, double sx, double sy) {
    // The scale acts first, then the turn, then the move, so x and y are in the parent's units and
    // are not themselves scaled or turned.
    return Affine::translate(x, y) * turn * Affine::scale(sx, sy);
}

// The same angle to the bit (a -0 turns otherwise than a 0).
bool sameAngle(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

} // namespace

// The pointer leads into the `animations` list, so it lives as long as the data does; tracks keep
// such pointers, and hold the data by shared_ptr.
const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    for (auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonSlotData::findAttachment(const std::string& attachmentName) const {
    for (size_t i = 0; i < attachmentNames.size(); ++i)
        if (attachmentNames[i] == attachmentName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The sections are read in the order bones, slots, attachments, animations, because each looks up
// names from those before it. The first failure sets `error` and returns null, dropping what was
// built; on success `error` is left alone.
std::shared_ptr<const SkeletonData> SkeletonData::parse(const json& doc, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return std::shared_ptr<const SkeletonData>();
    };
    if (!doc.is_object()) return fail("not an object");
    auto d = std::make_shared<SkeletonData>();

    auto bones = doc.find("bones");
    if (bones == doc.end() || !bones->is_array() || bones->empty()) return fail("no bones");
    for (auto& b : *bones) {
        if (!b.is_object() || str(b, "name").empty()) return fail("a bone without a name");
        SkeletonBoneData bd{str(b, "name"), -1, num(b, "x", 0), num(b, "y", 0), num(b, "rotation", 0),
                            num(b, "scaleX", 1), num(b, "scaleY", 1), {}};
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            // Only the bones read so far are searched, so a parent must be listed before its
            // children, and a bone cannot be its own ancestor. updateWorldTransform relies on this
            // to work in one pass.
            bd.parent = d->findBone(parent);
            if (bd.parent < 0) return fail("bone " + bd.name + " names an unknown parent " + parent);
        }
        // The turn of the resting angle is worked out once here; updateWorldTransform uses it
        // again for bones whose angle is unchanged.
        bd.setupTurn = Affine::rotateDegrees(bd.rotation);
        d->bones.push_back(bd);
    }

    auto slots = doc.find("slots");
    if (slots != doc.end()) {
        if (!slots->is_array()) return fail("slots is not a list");
        for (auto& s : *slots) {
            if (!s.is_object() || str(s, "name").empty()) return fail("a slot without a name");
            SkeletonSlotData sd;
            sd.name = str(s, "name");
            sd.bone = d->findBone(str(s, "bone"));
            if (sd.bone < 0) return fail("slot " + sd.name + " names an unknown bone");
            sd.attachment = str(s, "attachment");
            sd.alpha = num(s, "alpha", 1);
            d->slots.push_back(sd);
        }
    }

    auto atts = doc.find("attachments");
    if (atts != doc.end()) {
        if (!atts->is_object()) return fail("attachments is not a map");
        for (auto& [slotName, regions] : atts->items()) {
            int si = d->findSlot(slotName);
            if (si < 0 || !regions.is_object()) return fail("attachments of unknown slot " + slotName);
            for (auto& [attName, r] : regions.items()) {
                if (!r.is_object()) return fail("attachment " + attName + " is not a region");
                // A region without a width or height is taken with 0 for it; the loader is handed
                // the numbers as they are.
                d->slots[si].attachments[attName] = {num(r, "x", 0),      num(r, "y", 0),     num(r, "rotation", 0),
                                                     num(r, "scaleX", 1), num(r, "scaleY", 1), num(r, "width", 0),
                                                     num(r, "height", 0)};
            }
        }
    }

    auto anims = doc.find("animations");
    if (anims != doc.end()) {
        if (!anims->is_object()) return fail("animations is not a map");
        for (auto& [animName, a] : anims->items()) {
            if (!a.is_object()) return fail("animation " + animName + " is not a map");
            SkeletonAnimation an;
            an.name = animName;
            // Both parts of an animation are optional. One that has neither is still kept, with a
            // duration of 0 unless the document gives one.
            if (auto bt = a.find("bones"); bt != a.end()) {
                if (!bt->is_object()) return fail("animation " + animName + ": bones is not a map");
                for (auto& [boneName, tl] : bt->items()) {
                    SkeletonBoneTimeline t;
                    t.bone = d->findBone(boneName);
                    if (t.bone < 0 || !tl.is_object()) return fail("animation " + animName + " keys unknown bone " + boneName);
                    if (tl.contains("translate") && !readKeys(tl["translate"], "x", "y", 0, t.translate, an.duration))
                        return fail("animation " + animName + ": bad translate keys");
                    if (tl.contains("rotate") && !readKeys(tl["rotate"], "angle", nullptr, 0, t.rotate, an.duration))
                        return fail("animation " + animName + ": bad rotate keys");
                    if (tl.contains("scale") && !readKeys(tl["scale"], "x", "y", 1, t.scale, an.duration))
                        return fail("animation " + animName + ": bad scale keys");
                    an.bones.push_back(std::move(t));
                }
            }
            if (auto st = a.find("slots"); st != a.end()) {
                if (!st->is_object()) return fail("animation " + animName + ": slots is not a map");
                for (auto& [slotName, tl] : st->items()) {
                    SkeletonSlotTimeline t;
                    t.slot = d->findSlot(slotName);
                    if (t.slot < 0 || !tl.is_object()) return fail("animation " + animName + " keys unknown slot " + slotName);
                    if (auto at = tl.find("attachment"); at != tl.end()) {
                        if (!at->is_array()) return fail("animation " + animName + ": bad attachment keys");
                        for (auto& k : *at) {
                            if (!k.is_object()) return fail("animation " + animName + ": bad attachment keys");
                            // The index stays -1 until the slots' attachment names have been
                            // listed, at the end of parse.
                            t.attachment.push_back({num(k, "time", 0), str(k, "name"), -1});
                            an.duration = std::max(an.duration, t.attachment.back().time);
                        }
                        std::stable_sort(t.attachment.begin(), t.attachment.end(),
                                         [](auto& l, auto& r) { return l.time < r.time; });
                    }
                    if (tl.contains("alpha") && !readKeys(tl["alpha"], "value", nullptr, 1, t.alpha, an.duration))
                        return fail("animation " + animName + ": bad alpha keys");
                    an.slots.push_back(std::move(t));
                }
            }
            // A duration in the document wins over the latest key's time, even when it is shorter;
            // a loop then wraps before reaching the later keys.
            an.duration = num(a, "duration", an.duration);
            d->animations.push_back(std::move(an));
        }
    }
    // Names to indices, once.
    for (auto& sd : d->slots) {
        // Names, regions and places are filled side by side, so one attachment index serves all
        // three lists.
        for (auto& [attName, region] : sd.attachments) {
            sd.attachmentNames.push_back(attName);
            sd.regions.push_back(region);
            sd.regionPlaces.push_back(
                localOf(region.x, region.y, Affine::rotateDegrees(region.rotation), region.scaleX, region.scaleY));
        }
        // -1 when the slot's attachment is not among its own: the slot then starts out showing
        // nothing.
        sd.setupAttachment = sd.findAttachment(sd.attachment);
        // Each slot gets a run of its own in one flat numbering of regions: slots with 2, 3 and 1
        // of them start at 0, 2 and 5, and regionCount ends at 6. A skeleton's image table is laid
        // out by it.
        sd.firstRegion = d->regionCount;
        d->regionCount += static_cast<int>(sd.regions.size());
    }
    // A key whose name the slot does not have gets -1, which hides the slot from that key on.
    for (auto& an : d->animations)
        for (auto& t : an.slots)
            for (auto& k : t.attachment) k.index = d->slots[static_cast<size_t>(t.slot)].findAttachment(k.name);
    return d;
}

// --- Skeleton ---------------------------------------------------------------

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, AttachmentImageLoader loader)
    : data_(std::move(data)), group(newGroup()), loader_(std::move(loader)) {
    bones.resize(data_->bones.size());
    slots.resize(data_->slots.size());
    // Empty at first: an image is loaded when its slot first shows it, then kept for the
    // skeleton's life, so swapping back and forth loads nothing again.
    images_.resize(static_cast<size_t>(data_->regionCount));
    shown_.resize(data_->slots.size());
    setToSetupPose();
}

// Resets the numbers only. The images keep their last look until updateWorldTransform runs.
void Skeleton::setToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& b = data_->bones[i];
        bones[i].x = b.x;
        bones[i].y = b.y;
        bones[i].rotation = b.rotation;
        bones[i].scaleX = b.scaleX;
        bones[i].scaleY = b.scaleY;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].attachment = data_->slots[i].setupAttachment;
        slots[i].alpha = data_->slots[i].alpha;
    }
}

// Answers for the last updateWorldTransform, not for an attachment set on the slot since. Null for
// a slot out of range or one that shows nothing.
std::shared_ptr<Image> Skeleton::slotImage(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(shown_.size())) return nullptr;
    const auto& s = shown_[static_cast<size_t>(slot)];
    if (!s.image) return nullptr;
    return images_[static_cast<size_t>(data_->slots[static_cast<size_t>(slot)].firstRegion + s.attachment)];
}

void Skeleton::updateWorldTransform() {
    // Takes the place of a parent for the root bones, so the whole figure is mirrored about its
    // origin without changing any bone's pose.
    const Affine flip = Affine::scale(flipX ? -1 : 1, 1);
    // Only this step reads the bones' world transforms: kept off the skeleton.
    boost::container::small_vector<Affine, 8> world;
    // One matrix is added for each bone in order, so world[i] belongs to bones[i] and a parent's
    // is ready before its child asks for it.
    for (size_t i = 0; i < bones.size(); ++i) {
        const auto& p = bones[i];
        const auto& setup = data_->bones[i];
        const Affine turn = sameAngle(p.rotation, setup.rotation) ? setup.setupTurn : Affine::rotateDegrees(p.rotation);
        Affine local = localOf(p.x, p.y, turn, p.scaleX, p.scaleY);
        int parent = setup.parent;
        // Parents come before their children in the file.
        world.push_back((parent >= 0 ? world[static_cast<size_t>(parent)] : flip) * local);
    }
    // Rebuild the draw order only when what is shown changed.
    bool changed = false;
    for (size_t i = 0; i < slots.size(); ++i) {
        const auto& sd = data_->slots[i];
        const int att = slots[i].attachment;
        auto& now = shown_[i];
        // The same attachment as last time: its image is the one shown (the
        // attachment table is only read when the slot changes or has none).
        if (att < 0 || now.attachment != att || !now.image) {
            const std::shared_ptr<Image>* shown = nullptr;
            if (att >= 0) {
                auto& cached = images_[static_cast<size_t>(sd.firstRegion + att)];
                // A loader that gives no image leaves the entry empty, and is asked again at the
                // next update while the slot still wants that attachment.
                if (!cached && loader_)
                    cached = loader_(sd.attachmentNames[static_cast<size_t>(att)], sd.regions[static_cast<size_t>(att)]);
                if (cached) shown = &cached;
            }
            Image* image = shown ? shown->get() : nullptr;
            if (image != now.image) {
                changed = true;
                now.image = image;
            }
            now.attachment = att;
        }
        Image* img = now.image;
        if (!img) continue;
        // `att` is a valid index here: with a negative one the image was set to null above and the
        // slot skipped.
        Affine m = world[static_cast<size_t>(sd.bone)] * sd.regionPlaces[static_cast<size_t>(att)];
        // Decompose into the display object's own terms (a shear is dropped).
        double sx = std::hypot(m.a, m.b);
        // The determinant carries the sign of a mirroring, and so does yScale, as sx is a length
        // and cannot be negative. An upright picture under flipX has a = -1 and d = 1: sx is 1,
        // the rotation a half turn and yScale -1, which together make the mirror image.
        double det = m.a * m.d - m.b * m.c;
        img->x = m.tx;
        img->y = m.ty;
        img->rotation = std::atan2(m.b, m.a) * 180.0 / 3.14159265358979323846;
        img->xScale = sx;
        // A picture squeezed to no width gets a yScale of 0 instead of a division by zero.
        img->yScale = sx > 1e-12 ? det / sx : 0;
        img->alpha = std::clamp(slots[i].alpha, 0.0, 1.0);
        img->isVisible = true;
    }
    if (changed) placeShown();
}

// Brings the group's children in line with the shown images, in slot order, so a later slot is
// drawn over an earlier one. Pictures already in place are not touched. With children A, B, C and
// slots now showing A, D, C: A stays, B is taken out, D is put in before C, and C is then found in
// its place.
void Skeleton::placeShown() {
    auto shownNow = [&](const DisplayObject* o) {
        for (const auto& s : shown_)
            if (s.image == o) return true;
        return false;
    };
    // takeOut and insert change this list while it is walked, so its size and entries are read
    // anew at each step.
    const auto& children = group->children();
    // Out of the group, and marked gone, as an emptied group's children are.
    auto takeOut = [&](size_t index) {
        DisplayPtr gone = children[index]; // the group may hold the only reference
        gone->removeSelf();
        // A child that names another group is taken out all the same.
        if (index < children.size() && children[index] == gone) group->remove(gone.get());
    };
    size_t at = 0; // the children before it are the shown pictures of the slots done
    for (size_t i = 0; i < shown_.size(); ++i) {
        Image* want = shown_[i].image;
        if (!want) continue;
        // What stands in its place and is no longer shown goes (a swapped picture).
        while (at < children.size() && children[at].get() != want && !shownNow(children[at].get()))
            takeOut(at);
        // Comes after the clearing loop, which stops at the wanted picture, at one that another
        // slot shows, or at the end of the list.
        if (at < children.size() && children[at].get() == want) {
            ++at;
            continue;
        }
        // A slot that shows again, or shows another picture: put in at its place.
        group->insert(at++, images_[static_cast<size_t>(data_->slots[i].firstRegion + shown_[i].attachment)]);
    }
    while (children.size() > at) takeOut(children.size() - 1);
}

// --- AnimationState -----------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// Stops everything without calling onComplete or onStart. The skeleton keeps its pose until the
// next apply, which then leaves it at the setup pose.
void AnimationState::clearTracks() {
    tracks_.fill(Track{});
    for (auto& q : queues_) q.clear();
    live_ = 0;
}

// Null for an index outside 0 to kTracks - 1; the callers turn that into false, an empty name or a
// time of 0.
AnimationState::Track* AnimationState::track(int index) {
    return index >= 0 && index < kTracks ? &tracks_[static_cast<size_t>(index)] : nullptr;
}

const AnimationState::Track* AnimationState::track(int index) const {
    return index >= 0 && index < kTracks ? &tracks_[static_cast<size_t>(index)] : nullptr;
}

bool AnimationState::setAnimation(int index, const std::string& name, bool loop) {
    const auto* a = data_->findAnimation(name);
    Track* tp = track(index);
    // Checked before anything is changed: an unknown name or track leaves what is playing, and its
    // queue, as they were.
    if (!a || !tp) return false;
    auto& t = *tp;
    queues_[static_cast<size_t>(index)].clear();
    t.current = {a, loop, 0};
    t.hasCurrent = true;
    // One bit for each track in use (track 2 sets 4), so that update and apply pass over the
    // others.
    live_ |= 1u << index;
    t.completed = false;
    // Called last, so the handler finds the track already on the new animation.
    if (onStart) onStart(index, name);
    return true;
}

bool AnimationState::addAnimation(int index, const std::string& name, bool loop) {
    const auto* a = data_->findAnimation(name);
    Track* tp = track(index);
    if (!a || !tp) return false;
    auto& t = *tp;
    // Nothing to wait for, so it starts at once and onStart is called from here; otherwise that
    // call comes from update, when the entry's turn arrives.
    if (!t.hasCurrent) return setAnimation(index, name, loop);
    queues_[static_cast<size_t>(index)].push_back({a, loop, 0});
    return true;
}

void AnimationState::update(double dt) {
    dt *= timeScale;
    // A stopped or negative time scale holds the tracks where they are: time never runs backwards.
    if (dt <= 0) return;
    for (int index = 0; index < kTracks; ++index) {
        if (!(live_ & (1u << index))) continue;
        auto& t = tracks_[static_cast<size_t>(index)];
        auto& queue = queues_[static_cast<size_t>(index)];
        double left = dt;
        // A long step may finish an intro and run into the queued loop.
        for (int guard = 0; guard < 64 && left > 0; ++guard) {
            auto& e = t.current;
            double dur = e.animation->duration;
            double end = e.time + left;
            // The entry keeps the track while it loops, has not reached its end, or has nothing
            // queued behind it. A loop therefore never gives way to the queue and never calls
            // onComplete; a last entry that does not loop holds its end and reports it once.
            if (e.loop || end < dur || queue.empty()) {
                if (!e.loop && end >= dur && !t.completed) {
                    t.completed = true;
                    if (onComplete) onComplete(index, e.animation->name);
                }
                // Not wrapped or cut to the duration here; apply does that when it samples.
                e.time = end;
                left = 0;
                break;
            }
            // The intro ends: carry the rest into the next entry.
            left = end - dur;
            // An entry that has been holding its end has reported it already, and does not do so
            // again when the queue moves on.
            if (onComplete && !t.completed) onComplete(index, e.animation->name);
            t.current = queue.front();
            queue.erase(queue.begin());
            t.completed = false;
            if (onStart) onStart(index, t.current.animation->name);
        }
    }
}

// Writes the pose into the skeleton's bones and slots; updateWorldTransform must follow for it to
// be seen. Tracks are laid over one another in index order, so a higher one wins where both key
// the same thing.
void AnimationState::apply(Skeleton& sk) const {
    sk.setToSetupPose();
    const auto& data = sk.data();
    for (int index = 0; index < kTracks; ++index) {
        if (!(live_ & (1u << index))) continue;
        const auto& t = tracks_[static_cast<size_t>(index)];
        const auto* a = t.current.animation;
        double time = t.current.time;
        // A loop of 800 at time 2000 is sampled at 400, and at exactly 800 it is back at 0. The
        // test for a duration above 0 keeps fmod from dividing by zero; such an animation is
        // sampled at 0.
        if (t.current.loop && a->duration > 0) time = std::fmod(time, a->duration);
        else time = std::min(time, a->duration);
        for (auto& bt : a->bones) {
            auto& p = sk.bones[bt.bone];
            const auto& setup = data.bones[bt.bone];
            // The values of an unkeyed timeline: no move, no turn, scale 1. Keys are relative to
            // the setup pose, offsets being added and scales multiplied.
            double dx = 0, dy = 0, rot = 0, unused = 0, sx = 1, sy = 1;
            sample(bt.translate, time, dx, dy);
            sample(bt.rotate, time, rot, unused);
            sample(bt.scale, time, sx, sy);
            // All five values are set from the setup pose, not from a lower track's result: a
            // track that keys only a bone's rotation also undoes the move a lower track gave it.
            p.x = setup.x + dx;
            p.y = setup.y + dy;
            p.rotation = setup.rotation + rot;
            p.scaleX = setup.scaleX * sx;
            p.scaleY = setup.scaleY * sy;
        }
        for (auto& st : a->slots) {
            auto& s = sk.slots[st.slot];
            // Before the first key the slot keeps the attachment from the setup pose or a lower
            // track. From then on the last key at or before `time` counts; attachments are
            // switched, not blended.
            if (!st.attachment.empty() && time >= st.attachment.front().time) {
                for (auto& k : st.attachment)
                    if (k.time <= time) s.attachment = k.index;
            }
            // Starts from the slot's present alpha, so without alpha keys it is written back
            // unchanged. With keys, the first one's value holds even before its time, unlike an
            // attachment's.
            double alpha = s.alpha, unused = 0;
            sample(st.alpha, time, alpha, unused);
            s.alpha = alpha;
        }
    }
}

// Still names an animation that has ended and is holding its last pose; the name is empty only for
// a bad index or a track where nothing was started since it was cleared.
std::string AnimationState::current(int index) const {
    const Track* t = track(index);
    if (!t || !t->hasCurrent) return "";
    return t->current.animation->name;
}

// The time since the entry began, scaled by timeScale: for a loop it keeps growing past the
// duration.
double AnimationState::trackTime(int index) const {
    const Track* t = track(index);
    if (!t || !t->hasCurrent) return 0;
    return t->current.time;
}

} // namespace platform
