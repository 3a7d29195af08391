#pragma once
// Triangles cut to the rectangle they are drawn into. SDL's software renderer
// rasterises a triangle from its whole bounds in fixed point and reads its
// texture along the way: one that reaches far past the target (a text drawn
// five times its size across the screen's edges) crashes it. What lies inside
// the target is the same; colours and texture coordinates are interpolated
// along each cut edge.
#include <vector>

#include <SDL.h>

namespace platform {

// The triangles of `v` (by `indices` when given) inside 0..width x 0..height,
// as a plain list in `out`; an upright quad of two triangles stays one quad, its
// cut ends on whole texels of a texture of texW x texH (when given). False, and `out` untouched, when every vertex lies
// inside already: the shape is drawn as it came.
bool clipToTarget(const SDL_Vertex* v, int count, const int* indices, int indexCount, float width, float height,
                  std::vector<SDL_Vertex>& out, int texW = 0, int texH = 0);

} // namespace platform
