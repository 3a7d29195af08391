/*
 * Keeps a set of small sprites in step with a gate's main sprite. The first reset() loads their
 * atlas and builds them, and later resets put the same sprites back into the gate. From then on a
 * sprite event of the gate passes through placeAll() to place(), which asks the subclass whether
 * the companion hides and otherwise looks up its position by sequence, name, index and frame.
 * remove() drops sprites, cached positions and atlas together, so a later reset() builds them
 * anew.
 */
#include "Script/Game/Creatures/SummonGates/CompanionState.h"

#include "Script/Game/Creatures/SummonGate.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"

namespace Script::Game::Creatures::SummonGates {

// Just stores the names and paths; the atlas is not loaded until the first reset().
CompanionState::CompanionState(std::string module, std::string image, std::vector<std::pair<std::string, int>> names)
    : module_(std::move(module)), image_(std::move(image)), names_(std::move(names)) {}

// Finds nothing left to do if remove() already ran, because that empties the list of companions.
CompanionState::~CompanionState() { remove(); }

void CompanionState::reset(SummonGate& gate) {
    DefaultState::reset(gate);
    // Built once per behaviour object, put back into the gate on every reset.
    if (!sheet_) {
        sheet_ = HUDParts::UIAtlas::load(module_, image_);
        for (auto& [name, count] : names_)
            for (int i = 1; i <= count; ++i) {
                // A row of six "scorpion2" shares one name and differs by index 1 to 6, with
                // labels such as "scorpion2 3"; a single companion gets index 0 and its bare name.
                auto s = sheet_->newSprite(nullptr, name + "-idle");
                s->name = name;
                s->label = count > 1 ? name + " " + std::to_string(i) : name;
                companions_.push_back({name, count > 1 ? i : 0, s});
            }
    }
    for (auto& c : companions_) {
        c.sprite->xScale = c.sprite->yScale = COMPANION_SCALE;
        if (gate.animated) gate.animated->insert(c.sprite);
    }
    // The gate's first sprite event came before its companions existed: they
    // take their places now, not at the centre until the pit's next frame.
    placeAll(gate);
}

bool CompanionState::isSequence(const std::string& name) const { return sheet_ && sheet_->getSequence(name); }

std::optional<CompanionState::Position> CompanionState::getPosition(const std::string& sequence,
                                                                    const std::string& name, int frame,
                                                                    int index) const {
    if (!sheet_ || !sheet_->descriptor->source) return std::nullopt;
    // The entry is made even when the sheet holds no usable list, so an empty result is remembered
    // as well and not read again.
    auto [at, isNew] = places_.try_emplace(PlacesKey{sequence, name, index});
    if (isNew) {
        platform::JsonReader in(*sheet_->descriptor->source, module_);
        auto all = in["position"][sequence][name];
        // A row of alike companions keeps one list of frames per member.
        auto frames = index > 0 ? all[static_cast<size_t>(index - 1)] : all;
        if (frames.isArray())
            for (size_t i = 0; i < frames.size(); ++i) {
                auto p = frames[i];
                at->second.push_back({p["x"].number(0), p["y"].number(0), p["rotation"].number(0), p["flip"].text("")});
            }
    }
    const auto& places = at->second;
    // Frames are 1-based: frame 3 returns places[2], while 0 or a frame past the list returns
    // nothing, and place() then hides the sprite.
    if (frame < 1 || static_cast<size_t>(frame) > places.size()) return std::nullopt;
    return places[static_cast<size_t>(frame - 1)];
}

void CompanionState::place(Companion& c, const std::string& sequence, int frame) {
    auto& s = *c.sprite;
    const std::string own = c.name + "-" + sequence;
    // The hiding rule comes first, so a hidden companion costs no position lookup.
    const auto p = hides(c, sequence, frame) ? std::nullopt : getPosition(sequence, c.name, frame, c.index);
    if (!p) {
        s.isVisible = false;
        return;
    }
    s.isVisible = true;
    // The sequence must be right before the frame is set, as the frame number counts within it.
    if (s.sequence() != own) s.setSequence(own);
    s.setFrame(frame);
    s.x = p->x;
    s.y = p->y;
    // Both scales are written on each placing, so a flip to -0.5 on one frame does not carry over
    // to the next.
    s.xScale = p->flip == "horizontal" ? -COMPANION_SCALE : COMPANION_SCALE;
    s.yScale = p->flip == "vertical" ? -COMPANION_SCALE : COMPANION_SCALE;
    s.rotation = p->rotation;
}

void CompanionState::spriteEvent(SummonGate& gate, const platform::SpriteEvent&) { placeAll(gate); }

void CompanionState::placeAll(SummonGate& gate) {
    if (!gate.sprite) return;
    const std::string sequence = gate.sprite->sequence();
    const int frame = gate.sprite->frameIndex();
    for (auto& c : companions_) place(c, sequence, frame);
}

void CompanionState::remove() {
    for (auto& c : companions_) c.sprite->removeSelf();
    companions_.clear();
    places_.clear();
    // reset() takes an empty sheet pointer as the sign to build, so it must be cleared along with
    // the sprites.
    sheet_.reset();
}

// Gives an empty array before the first reset() or after remove(), unlike the default behaviour's
// null.
nlohmann::json CompanionState::probe() const {
    nlohmann::json out = nlohmann::json::array();
    for (auto& c : companions_)
        out.push_back({{"name", c.name}, {"index", c.index}, {"visible", c.sprite->isVisible},
                       {"sequence", c.sprite->sequence()}, {"frame", c.sprite->frameIndex()}, {"x", c.sprite->x},
                       {"y", c.sprite->y}, {"xScale", c.sprite->xScale}, {"yScale", c.sprite->yScale},
                       {"rotation", c.sprite->rotation}});
    return out;
}

ScorpionPitState::ScorpionPitState()
    : CompanionState("Image.SummonGate.scorpion-pit.scorpio", "Image/SummonGate/scorpion-pit/scorpio.png",
                     {{"scorpion1", 1}, {"scorpion2", 6}, {"scorpion3", 1}, {"scorpion4", 1}}) {}

bool ScorpionPitState::hides(const Companion& c, const std::string& sequence, int frame) const {
    if (!isSequence(c.name + "-" + sequence)) return true;
    // While idle, scorpion3 shows on frames 1 to 3 and scorpion4 from frame 3 on, so both can be
    // seen on frame 3.
    if (sequence == "idle" && ((c.name == "scorpion3" && frame > 3) || (c.name == "scorpion4" && frame <= 2)))
        return true;
    return sequence == "die" && frame == 10;
}

SnakePitState::SnakePitState()
    : CompanionState("Image.SummonGate.snake-pit.lilsnake", "Image/SummonGate/snake-pit/lilsnake.png",
                     {{"snake1", 1}, {"snake2", 1}, {"snake3", 1}}) {}

bool SnakePitState::hides(const Companion& c, const std::string& sequence, int) const {
    // The snakes go as soon as the die sequence starts, whereas the scorpions' rule hides them on
    // its frame 10.
    return sequence == "die" || !isSequence(c.name + "-" + sequence);
}

} // namespace Script::Game::Creatures::SummonGates
