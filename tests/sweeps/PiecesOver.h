#pragma once
// What the field draws over a figure: the pieces of the map (houses, walls, gates, trees)
// that come after it in the drawing order and cover a point of it, as the sorted layer
// and the layers over it stand now.
#include <set>
#include <string>
#include <vector>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Game/FieldObjects/Decor.h"

namespace sweeps {

inline bool isPiece(const platform::DisplayObject& o) {
    static const std::set<std::string> kinds{"building", "random-object", "animated-object", "obstacle", "interactiveObject"};
    const auto* traits = dynamic_cast<const Script::Game::Fields::FieldTraits*>(&o);
    return traits && kinds.count(traits->type) && o.visibleInTree() && o.alpha >= 0.5 &&
           o.blendMode == platform::BlendMode::Normal;
}

// The pieces drawn after `figure` (a child of one of the field's layers) over the point
// (cx, cy) in content units, as "name (layer)", a pine as much as a house. A piece the game
// turns see-through over the hero hides nothing; nor, unless `fading` counts, does one that
// a tag of its own fades as he walks in (a roof over a street).
inline std::vector<std::string> piecesOver(const Script::Game::Field& field, const platform::DisplayObject* figure, double cx,
                                           double cy, bool fading = false) {
    std::vector<std::string> out;
    bool after = false;
    auto look = [&](const std::string& layer) {
        for (const auto& c : field.layers.at(layer)->children()) {
            if (c.get() == figure) {
                after = true;
                continue;
            }
            if (!after || !isPiece(*c) || field.seeThrough.clears(c.get())) continue;
            if (auto b = field.BuildingManager->buildings.find(c.get());
                !fading && b != field.BuildingManager->buildings.end() && !b->second->tag.empty())
                continue;
            const auto* decor = dynamic_cast<const Script::Game::FieldObjects::DecorInfo*>(c.get());
            if (!fading && decor && !decor->tag.empty()) continue;
            const std::string name = c->name + (decor && !decor->sequence.empty() ? "/" + decor->sequence : "");
            const auto box = c->contentBounds();
            if (cx > box.xMin && cx < box.xMax && cy > box.yMin && cy < box.yMax) out.push_back(name + " (" + layer + ")");
        }
    };
    for (const char* layer : {"sorted", "upper", "top", "topPar"}) look(layer);
    return out;
}

// The same over the middle of the hero as drawn.
inline std::vector<std::string> piecesOverTheHero(const Script::Game::Field& field) {
    const auto hero = field.Player->sprite->contentBounds();
    return piecesOver(field, field.Player->group.get(), (hero.xMin + hero.xMax) / 2, (hero.yMin + hero.yMax) / 2);
}

} // namespace sweeps
