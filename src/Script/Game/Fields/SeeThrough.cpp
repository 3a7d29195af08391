/*
 * Each frame, step() finds the map pieces drawn after the hero whose bounds contain the centre of
 * his sprite, and lowers their alpha. held_ carries the work between frames: an entry keeps a
 * piece's own alpha from before the fade and whether it covers him now, and stays until that alpha
 * is restored. reset() restores them all at once, and clears() answers from the flags the last
 * step() left.
 */
#include "Script/Game/Fields/SeeThrough.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "Script/Game/Building.h"
#include "Script/Game/Field.h"
#include "Script/Game/FieldObjects/Decor.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/KnownCast.h"

namespace Script::Game::Fields {

namespace {
// The map's still and animated pieces, as the field types them.
bool isPiece(const platform::DisplayObject& o) {
    if (!o.isVisible || o.blendMode != platform::BlendMode::Normal) return false;
    const auto* t = knownCast<FieldTraits>(o);
    if (!t) return false;
    // As views with their lengths known, so a kind of another length is passed by on its length.
    static constexpr std::string_view kPieces[] = {"building", "random-object", "animated-object", "obstacle",
                                                   "interactiveObject"};
    // The first letter first: the crowd's kind is as long as some pieces'.
    const std::string_view type = t->type;
    // The length is compared first, so an empty type never reaches front().
    for (std::string_view kind : kPieces)
        if (type.size() == kind.size() && type.front() == kind.front() && type == kind) return true;
    return false;
}
bool fadesByTag(const Field& field, const platform::DisplayObject& o) {
    // For a building its own tag settles the answer, and the decor record is not consulted.
    if (auto b = field.BuildingManager->buildings.find(&o); b != field.BuildingManager->buildings.end())
        return !b->second->tag.empty();
    const auto* decor = knownCast<FieldObjects::DecorInfo>(o);
    return decor && !decor->tag.empty();
}
} // namespace

const SeeThrough::OverLayers& SeeThrough::overLayers(const Field& field) {
    if (layersOf_ == &field) return overLayers_;
    static const std::string kOver[] = {"sorted", "upper", "top", "topPar"};
    static_assert(std::size(kOver) == std::tuple_size_v<OverLayers>);
    layersOf_ = &field;
    for (size_t k = 0; k < overLayers_.size(); ++k) {
        const auto it = field.layers.find(kOver[k]);
        // A layer the field lacks stays null here, and piecesOver skips it.
        overLayers_[k] = it != field.layers.end() ? it->second.get() : nullptr;
    }
    return overLayers_;
}

std::vector<platform::DisplayObject*> SeeThrough::piecesOver(const Field& field, const OverLayers& layers,
                                                             const platform::DisplayObject* figure, double x, double y) {
    std::vector<platform::DisplayObject*> out;
    // Kept across layers: once the figure is met, every later layer counts as over it. If it is in
    // none of them, nothing is returned.
    bool after = false;
    for (const auto* layer : layers) {
        if (!layer) continue;
        for (const auto& c : layer->children()) {
            if (c.get() == figure) {
                after = true;
                continue;
            }
            if (!after || !isPiece(*c) || fadesByTag(field, *c)) continue;
            const auto box = c->contentBounds();
            // The comparisons are strict, so a point exactly on the box's edge is not covered.
            if (!box.empty && x > box.xMin && x < box.xMax && y > box.yMin && y < box.yMax) out.push_back(c.get());
        }
    }
    return out;
}

void SeeThrough::step(Field& field) {
    // Cleared before the search, so a piece not found again, or a hero gone or hidden, lets the
    // fade run back.
    for (auto& h : held_) h.over = false;
    const auto* hero = field.Player ? field.Player.get() : nullptr;
    if (hero && hero->group && hero->sprite && hero->group->isVisible) {
        const auto b = hero->sprite->contentBounds();
        if (!b.empty)
            for (auto* piece :
                 piecesOver(field, overLayers(field), hero->group.get(), (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2)) {
                auto h = std::find_if(held_.begin(), held_.end(), [&](const Held& k) { return k.at == piece; });
                if (h == held_.end()) {
                    // The alpha is taken only on first cover, before any easing; taken again
                    // mid-fade, the faded value would pass for the piece's own.
                    held_.push_back({piece->weak_from_this(), piece, piece->alpha, true});
                    continue;
                }
                h->over = true;
            }
    }
    // Each eases towards see-through while it covers him, and back to its own alpha after.
    for (auto& h : held_) {
        auto piece = h.piece.lock();
        if (!piece) continue;
        // A piece already fainter than ALPHA keeps its own alpha rather than being brightened.
        const double goal = h.over ? std::min(ALPHA, h.alpha) : h.alpha;
        // Clamped so it lands exactly on the goal: from 1 it goes 0.88, 0.76 and so on to 0.28,
        // then 0.25 in the seventh frame.
        piece->alpha = piece->alpha < goal ? std::min(goal, piece->alpha + STEP) : std::max(goal, piece->alpha - STEP);
    }
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [](const Held& h) {
                                   auto p = h.piece.lock();
                                   // The exact comparison relies on that clamp. A piece still
                                   // covering him stays, even when its goal equals its own alpha.
                                   return !p || (!h.over && p->alpha == h.alpha);
                               }),
                held_.end());
}

void SeeThrough::reset() {
    for (auto& h : held_)
        if (auto p = h.piece.lock()) p->alpha = h.alpha;
    held_.clear();
}

bool SeeThrough::clears(const platform::DisplayObject* piece) const {
    // A piece that is easing back is still held but no longer counts.
    return std::any_of(held_.begin(), held_.end(), [&](const Held& h) { return h.at == piece && h.over; });
}

} // namespace Script::Game::Fields
