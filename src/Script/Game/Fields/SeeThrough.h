#pragma once
// A piece of the map drawn over the hero (a house he stands behind, a door frame he
// arrives in, a cliff's edge or a canopy in the layers over the walk) turns see-through
// while it covers his middle, and comes back once he has left it; the depth order stays
// as it is. Pieces whose tag fades them by a sensor of their own are left to it.
#include <array>
#include <memory>
#include <vector>

#include "platform/Display.h"

namespace Script::Game {
class Field;
}

namespace Script::Game::Fields {

class SeeThrough {
public:
    static constexpr double ALPHA = 0.25; // below what hides a figure
    static constexpr double STEP = 0.12;  // of alpha, each frame

    void step(Field& field);
    // Every piece back as it was (a section or map left).
    void reset();
    // The piece turns or has turned see-through over the hero.
    bool clears(const platform::DisplayObject* piece) const;
private:
    // The layers drawn over the walk, in their order, found by name the first time: the
    // field makes them with itself and keeps them, and this is a part of it.
    using OverLayers = std::array<const platform::Group*, 4>;
    const OverLayers& overLayers(const Field& field);
    // The map's pieces drawn after `figure` over the point (content units).
    static std::vector<platform::DisplayObject*> piecesOver(const Field& field, const OverLayers& layers,
                                                            const platform::DisplayObject* figure, double x, double y);
    struct Held {
        std::weak_ptr<platform::DisplayObject> piece;
        const platform::DisplayObject* at = nullptr;
        double alpha = 1; // its own, given back
        bool over = true;
    };
    std::vector<Held> held_;
    std::vector<platform::DisplayObject*> over_; // kept room
    const Field* layersOf_ = nullptr;
    OverLayers overLayers_{};
};

} // namespace Script::Game::Fields
