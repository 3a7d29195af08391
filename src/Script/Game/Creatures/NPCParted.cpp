/*
 * Builds an NPC's figure from separate part frames and swaps it for the creature sprite while a
 * scene pose is shown. The constructor reads the atlas, stacks the front and back parts and starts
 * with no pose, so the parts are visible. From then on setHeads chooses the body side and head,
 * showPose chooses between parts and sprite, and startBob moves an undrawn driver whose y drawStep
 * copies onto the moving parts. The bob list points into the part vectors, so these must not grow
 * or shrink while it is in use.
 */
#include "Script/Game/Creatures/NPCParted.h"

#include <cmath>

#include "platform/DataModules.h"
#include "platform/Log.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"

namespace Script::Game::Creatures {

using json = nlohmann::json;

namespace {
// The dump and parse give the caller a copy of its own. A missing list or name gives an empty
// object, from which textOf returns its fallback.
json listEntry(const std::string& name) {
    auto list = platform::data().get("Image.NPC.Parts.NPCList");
    if (!list || !list->is_object() || !list->contains(name)) return json::object();
    return json::parse((*list)[name].dump());
}

std::string textOf(const json& j, const char* key, const std::string& fallback = "") {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}
} // namespace

// Shadow and stats stay as NPC::getData chose them. Sprite and sheet are replaced even when the
// kind is not listed, and are then empty.
NPCAssets NPCParted::getData(const std::string& name) {
    NPCAssets a = NPC::getData(name);
    const json e = listEntry(name);
    a.sprite = textOf(e, "sprite");
    a.sheet = textOf(e, "sheet");
    return a;
}

NPCParted::NPCParted(const std::string& kind, Fields::World& w) : NPC(kind, getData(kind), w, kind) {
    if (auto src = platform::data().get(getData(kind).sheet)) atlas_ = json::parse(src->dump());
    stats->reset();
    const std::string poses = "Image.NPC." + kind + ".poses";
    wearScenePoses(poses, "Image/NPC/" + kind + "/poses.png");
    // Without a pose module poses_ stays null, and showPose then leaves the sprite where it
    // stands.
    if (platform::data().exists(poses)) poses_ = CreatureDescriptor::load(poses);
    loadParts();
    showPose("", {});
}

// Within a destructor this resolves to NPCParted::remove, not to a further override. An earlier
// remove may already have run, so anything added there must bear a second call.
NPCParted::~NPCParted() { remove(); }

void NPCParted::loadParts() {
    const json& p = stats->other("parts");
    type_ = textOf(p, "type");
    parts = platform::newGroup(animated.get());
    front = platform::newGroup(parts.get());
    back = platform::newGroup(parts.get());
    // The driver has no parent and is not drawn; it only lends the bob's tween a y to move.
    driver = platform::newRect(nullptr, 0, 0, 1, 1);
    driver->alpha = 0;
    driver->isVisible = false;
    if (p.is_object() && p.contains("front")) loadSide(p["front"], front, frontParts);
    if (p.is_object() && p.contains("back")) loadSide(p["back"], back, backParts);
    setHeads({{"parts", "default"}, {"heads", "default"}});
}

// Adds one Part for every name, known or not, since the head lists address parts by number. Names
// a, b, c are stacked as c, b, a, so number 1 means c.
void NPCParted::loadSide(const json& names, std::shared_ptr<platform::Group>& side, std::vector<Part>& out) {
    if (!names.is_array()) return;
    const json& index = atlas_.is_object() ? atlas_.value("frameIndex", json::object()) : json::object();
    const json& frames = atlas_.is_object() && atlas_.contains("sheet") ? atlas_["sheet"].value("frames", json::array())
                                                                       : json::array();
    const json& positions = atlas_.is_object() && atlas_.contains("relativePosition") &&
                                    atlas_["relativePosition"].contains(type_)
                                ? atlas_["relativePosition"][type_]
                                : json::object();
    const std::string image = getData(name).sprite;
    // From the last name (drawn lowest) to the first (on top).
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const std::string frameName = it->is_string() ? it->get<std::string>() : "empty";
        const json pos = positions.is_object() && positions.contains(frameName) ? positions[frameName] : json();
        if (pos.is_null() && frameName != "empty")
            platform::log().info("NPCParted doesn't have " + type_ + " type for " + frameName);
        Part part;
        part.frameName = frameName;
        const bool known = index.is_object() && index.contains(frameName) && index[frameName].is_number_integer();
        const int n = known ? index[frameName].get<int>() : 0;
        // The frame index counts from 1: with 12 frames, 1 reads frames[0], 12 reads frames[11],
        // and 0 or 13 gets the placeholder.
        if (!known || n < 1 || static_cast<size_t>(n) > frames.size()) {
            // A placeholder keeps the head positions aligned.
            auto r = platform::newRect(side.get(), 0, 0, 1, 1);
            r->alpha = 0;
            part.image = r;
        } else {
            const json& f = frames[static_cast<size_t>(n - 1)];
            platform::Frame frame;
            frame.x = f.value("x", 0.0);
            frame.y = f.value("y", 0.0);
            frame.width = f.value("width", 1.0);
            frame.height = f.value("height", 1.0);
            auto img = platform::newImageRect(side.get(), image, frame);
            img->setSize(frame.width, frame.height);
            img->xScale = img->yScale = SPRITE_SCALE;
            img->standInKind = "npc";
            img->label = frameName;
            if (pos.is_object()) {
                img->x = pos.value("x", 0.0);
                img->y = pos.value("y", 0.0);
            }
            // A part without a position entry moves too; only the mode "not-moving" keeps a real
            // frame still. Placeholders keep the default, false.
            part.moving = !(pos.is_object() && pos.value("mode", std::string()) == "not-moving");
            part.image = img;
        }
        out.push_back(part);
    }
}

void NPCParted::setHeads(const json& data) {
    const json& p = stats->other("parts");
    const std::string partsWord = textOf(data, "parts");
    // A kind that lists no front shows its back, whatever word is asked for. Otherwise a word that
    // matches no branch, or an absent one, leaves the side as it was.
    if (frontParts.empty() && !(p.is_object() && p.contains("front"))) {
        front->isVisible = false;
    } else if (partsWord == "front" || (partsWord == "default" && textOf(p, "default") == "front")) {
        front->isVisible = true;
    } else if (partsWord == "back") {
        front->isVisible = false;
    }
    back->isVisible = !front->isVisible;
    const std::string headsWord = textOf(data, "heads");
    if (headsWord.empty()) return;
    const std::string head = headsWord == "default" ? textOf(stats->other("heads"), "default", "side") : headsWord;
    showHeadParts(head);
}

// Shows one head and hides the other on both body sides, so a later change of side finds the right
// head. With side [3] and face [4], "face" shows list[3] and hides list[2]. Parts in neither list
// are untouched, and numbers outside the list are skipped.
void NPCParted::showHeadParts(const std::string& head) {
    const json& heads = stats->other("heads");
    const std::string hidden = head == "side" ? "face" : "side";
    headShown = head;
    auto apply = [&](const char* sideName, std::vector<Part>& list) {
        if (list.empty()) return;
        auto positionsOf = [&](const std::string& h) {
            std::vector<int> out;
            if (heads.is_object() && heads.contains(h) && heads[h].contains(sideName) && heads[h][sideName].is_array())
                for (auto& v : heads[h][sideName])
                    if (v.is_number_integer()) out.push_back(v.get<int>());
            return out;
        };
        // Position 1 is the lowest-drawn part, the first one stacked.
        for (int k : positionsOf(head))
            if (k >= 1 && static_cast<size_t>(k) <= list.size()) list[static_cast<size_t>(k - 1)].image->isVisible = true;
        // Hiding comes second, so a part listed under both heads ends up hidden.
        for (int k : positionsOf(hidden))
            if (k >= 1 && static_cast<size_t>(k) <= list.size()) list[static_cast<size_t>(k - 1)].image->isVisible = false;
    };
    apply("front", frontParts);
    apply("back", backParts);
}

void NPCParted::show(const json& config) {
    NPC::show(config);
    showPose(pose_, {});
    setHeads({{"parts", defaultHeads[1]}});
    startBob();
}

// The base goes first so that showPose has the last word on the sprite's alpha and place. Parts
// and pose are switched even when the base returns false.
bool NPCParted::setState(const std::string& stateName, const StateConfig& config) {
    const bool set = NPC::setState(stateName, config);
    showPose(isScenePose(stateName) ? stateName : "", config);
    return set;
}

void NPCParted::showPose(const std::string& pose, const StateConfig& config) {
    pose_ = pose;
    const bool posed = !pose.empty();
    if (sprite) {
        sprite->alpha = posed ? 1 : 0;
        sprite->isVisible = posed;
        // The pose stands on the feet as drawn in its own sheet, not at the hidden idle's place.
        if (posed && poses_) {
            // An x or y in the config wins over the pose's own offset, each independently of the
            // other.
            sprite->x = config.x.value_or(poses_->offsetX(pose));
            sprite->y = config.y.value_or(poses_->offsetY(pose));
        }
    }
    if (parts) parts->isVisible = !posed;
}

// Stops the running leg before the list is rebuilt, and notes each moving part's present y as the
// rest height for drawStep.
void NPCParted::startBob() {
    clock_.cancelAll();
    moving_.clear();
    // Front side first, each side from its top-most part down.
    for (auto* list : {&frontParts, &backParts})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->moving) {
                it->restY = it->image->y;
                moving_.push_back(&*it);
            }
    driver->y = 0;
    if (moving_.empty()) return;
    // One unit up in a second, back down in a second, for ever: each leg runs
    // the same transition again, so the bob takes nothing from the heap.
    bobUp_ = true;
    auto leg = [this] { return driver->y + (bobUp_ ? 1 : -1); };
    bobTween_ = clock_.tween(driver, {{"y", leg()}}, 1000, 0, "linear", [this, leg](platform::DisplayObject*) {
        // The flip must precede leg(), which reads it: at y = 1 bobUp_ turns false and the next
        // target is 0; at 0 it turns true and the target is 1.
        bobUp_ = !bobUp_;
        clock_.again(bobTween_, leg(), 1000);
    });
}

void NPCParted::drawStep() {
    // Setting y from the rest height, not adding to the current y, keeps rounding from piling up:
    // rest -40 with the driver at 0.5 gives -39.5.
    for (Part* p : moving_) p->image->y = p->restY + driver->y;
}

// Ignores the caller's flip permission and passes on its own: only an NPC that neither sits nor is
// frozen may be flipped by the base.
void NPCParted::talk(const std::string& talkWith, double posX, double posY, std::optional<bool>) {
    bool canFlip = false;
    if (flip == "sit") {
        // A sitter shows its face only to a talker on the side it is heading: at x 100 heading
        // left, a talker at 80 gets the face, one at 130 or exactly 100 the side head.
        const bool face = (posX < getX() && isHeadingLeft) || (posX > getX() && !isHeadingLeft);
        setHeads({{"heads", face ? "face" : "side"}});
    } else if (flip != "freeze") {
        // A talker at a smaller y is shown the back. At x 100, a talker at 110 still gets the
        // face, one at 111 the side head.
        setHeads({{"parts", posY < getY() ? "back" : "front"}, {"heads", std::abs(getX() - posX) <= 10 ? "face" : "side"}});
        canFlip = true;
    }
    NPC::talk(talkWith, posX, posY, canFlip);
}

// The head returns to its default for every flip word, the body side only for "return".
void NPCParted::afterTalk() {
    NPC::afterTalk();
    setHeads({{"heads", "default"}});
    if (flip == "return") setHeads({{"parts", defaultHeads[1]}});
}

// Hidden parts are tinted as well, so a later turn of head or body shows the same colour.
void NPCParted::setColorOverlay(double r, double g, double b, double a) {
    for (auto* list : {&frontParts, &backParts})
        for (auto& p : *list) p.image->fill = {r, g, b, a};
    NPC::setColorOverlay(r, g, b, a);
}

void NPCParted::setColorModifierParts(const std::shared_ptr<Component::ColorModifier>& modifier) {
    if (!modifier) return;
    for (auto* list : {&frontParts, &backParts})
        for (auto& p : *list) p.image->fill = modifier->rgba;
    setColorModifier(modifier);
}

// The bob runs on this class's private clock, which the base cannot reach, so it is paused here.
void NPCParted::pause() {
    clock_.pause();
    NPC::pause();
}

void NPCParted::resume() {
    clock_.resume();
    NPC::resume();
}

void NPCParted::remove() {
    clock_.cancelAll();
    // The pointers go before the vectors they point into.
    moving_.clear();
    frontParts.clear();
    backParts.clear();
    if (parts) parts->removeSelf();
    NPC::remove();
}

// Needs actionSensor to be set. With y 300 and parts 120 high the balloon point is at y 180.
Fields::IndicatorPosition NPCParted::balloonPoint() const {
    return {nullptr, getX() + actionSensor->offsetX, getY() - (parts ? parts->height() : 0)};
}

// Measures parts whose names begin with "head" or "hair" and that are visible through all their
// parents, so the hidden body side does not count. During a scene pose nothing is added and the
// base answers.
platform::Bounds NPCParted::headDrawnAt() const {
    platform::Bounds head;
    if (parts && parts->isVisible)
        for (auto* list : {&frontParts, &backParts})
            for (auto& p : *list)
                if ((p.frameName.rfind("head", 0) == 0 || p.frameName.rfind("hair", 0) == 0) && p.image->visibleInTree())
                    head.add(p.image->contentBounds());
    return head.empty ? NPC::headDrawnAt() : head;
}

// The name lists read each part's own flag, not its group's, so both sides can report names while
// only one is drawn.
json NPCParted::probe() const {
    auto visibleNames = [](const std::vector<Part>& list) {
        json names = json::array();
        for (auto& p : list)
            if (p.image->isVisible) names.push_back(p.frameName);
        return names;
    };
    return {{"side", front && front->isVisible ? "front" : "back"}, {"head", headShown}, {"pose", pose_},
            {"front", visibleNames(frontParts)}, {"back", visibleNames(backParts)}, {"bob", driver ? driver->y : 0},
            {"moving", moving_.size()}};
}

} // namespace Script::Game::Creatures
