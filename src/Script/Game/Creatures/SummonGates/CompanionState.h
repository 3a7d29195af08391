#pragma once
// The behaviour of a pit with small companion creatures (scorpions round a
// scorpion pit, snakes in a snake pit): at each sprite event of the gate every
// companion shows the frame of its own sequence for the gate's sequence and
// frame, where the companion sheet places it, or hides.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/SummonGates/DefaultState.h"

namespace Script::Game::HUDParts {
class UIAtlas;
}

namespace Script::Game::Creatures::SummonGates {

class CompanionState : public DefaultState {
public:
    static constexpr double COMPANION_SCALE = 0.5;
    struct Companion {
        std::string name;
        int index = 0; // 1-based within a row of alike companions; 0 for a single one
        std::shared_ptr<platform::Sprite> sprite;
    };
    // Where a companion stands on one frame, inside the gate's animated group.
    struct Position {
        double x = 0, y = 0, rotation = 0;
        std::string flip; // "horizontal", "vertical" or empty
    };

    CompanionState(std::string module, std::string image, std::vector<std::pair<std::string, int>> names);
    ~CompanionState() override;

    void reset(SummonGate& gate) override;
    void spriteEvent(SummonGate& gate, const platform::SpriteEvent& event) override;
    void remove() override;
    nlohmann::json probe() const override;

    // The sheet's place for companion `name` (and `index`) on frame `frame` of the gate's `sequence`.
    std::optional<Position> getPosition(const std::string& sequence, const std::string& name, int frame,
                                        int index = 0) const;
    bool isSequence(const std::string& name) const;
    const std::vector<Companion>& companions() const { return companions_; }

protected:
    // Whether a companion hides on this frame of the gate's sequence.
    virtual bool hides(const Companion& companion, const std::string& sequence, int frame) const = 0;

private:
    void placeAll(SummonGate& gate);
    void place(Companion& companion, const std::string& sequence, int frame);
    std::string module_, image_;
    std::vector<std::pair<std::string, int>> names_; // name, how many
    std::shared_ptr<const HUDParts::UIAtlas> sheet_;
    std::vector<Companion> companions_;
    // Each companion's list of places for a gate sequence, read from the sheet once:
    // a sprite event reads no document, and a bad entry is logged once, not every frame.
    using PlacesKey = std::tuple<std::string, std::string, int>; // sequence, name, index
    mutable std::map<PlacesKey, std::vector<Position>> places_;
};

// Nine scorpions: one, a row of six, and two that come and go with the pit's breathing.
class ScorpionPitState : public CompanionState {
public:
    ScorpionPitState();

protected:
    bool hides(const Companion& companion, const std::string& sequence, int frame) const override;
};

// Three snakes that sink with the pit when it dies.
class SnakePitState : public CompanionState {
public:
    SnakePitState();

protected:
    bool hides(const Companion& companion, const std::string& sequence, int frame) const override;
};

} // namespace Script::Game::Creatures::SummonGates
