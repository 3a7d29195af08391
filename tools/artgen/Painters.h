#pragma once
// Painters for what is not a figure: effects, HUD controls, icons, scenery.
// Each paints one picture (or one frame of an atlas) into the given cell from
// the name it goes by.
#include <string>

#include "Canvas.h"

namespace artgen {

struct Look;

// An element's or an effect's colour from words in its name.
Rgba elementColour(const std::string& name);

// Slashes as arcs, hits as sparks, smoke, dust, fire, cyclones, glows, in the name's colour.
void paintEffect(Canvas& c, double x, double y, double w, double h, const std::string& name, int index, int count);
// A projectile in flight: arrows, axes, stones, orbs.
void paintProjectile(Canvas& c, double x, double y, double w, double h, const std::string& name, int index, int count);
// Controls a player knows: rings and knobs, round buttons with glyphs, framed bars, slots, tabs, panels, digits.
void paintHud(Canvas& c, double x, double y, double w, double h, const std::string& name);
// An item's icon from its name: blades, rings, potions, materials, special goods.
void paintItemIcon(Canvas& c, double x, double y, double w, double h, const std::string& name);
// A face for the dialog box or a menu: the character's colours (the look's when given), its expression from the name.
void paintPortrait(Canvas& c, double x, double y, double w, double h, const std::string& who, const std::string& expression,
                   const Look* look = nullptr);
// Desert town and land: houses, walls, lamps, palms, tents, rocks, stalls, grounds, clouds, night overlays.
void paintScenery(Canvas& c, double x, double y, double w, double h, const std::string& name);

} // namespace artgen
