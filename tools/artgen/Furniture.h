#pragma once
// The furniture of towns, camps and dungeon rooms, in the colours of its region.
#include <string>

#include <nlohmann/json.hpp>

#include "Canvas.h"

namespace artgen {

// A piece named "decor-<style>-<kind>-<variant>" ("decor-snow-pine-1", "decor-cave-cliff-0",
// "decor-desert-arrow-left"), painted in the style's colours from the table `styles`
// (style -> {wall, roof, wood, cloth, leaf, stone, ground, accent}). True when the name is one.
bool paintFurniture(Canvas& c, double x, double y, double w, double h, const std::string& name, const nlohmann::ordered_json& styles);

} // namespace artgen
