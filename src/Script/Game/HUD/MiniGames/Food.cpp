/*
 * Builds a dish as a column of circles and counts its taps. setType picks a row of KINDS, resets
 * both counters and rebuilds the circles. tap and setCounter then change the counter and let
 * showCount hide the circles above it.
 */
#include "Script/Game/HUD/MiniGames/Food.h"

#include <algorithm>

#include "platform/Random.h"

namespace Script::Game::HUDParts::MiniGames {

namespace {

struct Kind {
    const char* name;
    double fullness;
    int taps;
    platform::Color color;
};
constexpr Kind KINDS[] = {{"small", 15, 10, {0, 1, 0, 1}}, {"medium", 30, 8, {1, 1, 0, 1}}, {"large", 50, 5, {1, 0, 0, 1}}};

double number(const nlohmann::json& data, const char* key) {
    return data.is_object() && data.contains(key) && data[key].is_number() ? data[key].get<double>() : 0;
}

} // namespace

Food::Food(const nlohmann::json& data) {
    group = platform::newGroup(nullptr);
    group->x = number(data, "x");
    group->y = number(data, "y");
    setType("random");
}

void Food::setType(const std::string& type) {
    // An unknown type stays at the first kind, "small".
    const Kind* kind = &KINDS[0];
    // The draw gives 1 to 3, while the table counts from 0.
    if (type == "random") kind = &KINDS[platform::rng().random(1, 3) - 1];
    else
        for (const auto& k : KINDS)
            if (type == k.name) kind = &k;
    type_ = kind->name;
    fullness = kind->fullness;
    tapCount = tapCounter = kind->taps;
    // The old circles leave the group first, or they would stay on screen among the new ones.
    for (auto& c : circles) c->removeSelf();
    circles.clear();
    for (int i = 0; i < tapCount; ++i) {
        auto c = platform::newCircle(group.get(), 0, -10.0 * i, 20);
        c->fill = kind->color;
        circles.push_back(c);
    }
}

bool Food::tap() {
    tapCounter = std::max(0, tapCounter - 1);
    showCount();
    return isEmpty();
}

void Food::setCounter(int n) {
    tapCounter = std::clamp(n, 0, tapCount);
    showCount();
}

void Food::showCount() {
    for (size_t i = 0; i < circles.size(); ++i) circles[i]->isVisible = static_cast<int>(i) < tapCounter;
}

} // namespace Script::Game::HUDParts::MiniGames
