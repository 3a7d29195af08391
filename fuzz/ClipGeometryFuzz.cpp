// The clip of shapes to the target they are drawn into: for any upright
// picture (any texture size, any part of it, any place and scale) and any
// free triangles, what comes out lies on the target, a cut end at most one
// screen pixel past its edge, and takes its texture points from the shape's own.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ClipBound.h"
#include "platform/ClipGeometry.h"

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    template <class T>
    T take() {
        T v{};
        const size_t n = std::min(sizeof v, size);
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
    // A finite float; the renderer refuses the rest before it clips.
    float place() {
        const float f = take<float>();
        return std::isfinite(f) ? f : 0.0f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    const float width = float(in.take<uint16_t>() % 4096 + 1), height = float(in.take<uint16_t>() % 4096 + 1);
    const int texW = in.take<uint16_t>() % 4097, texH = in.take<uint16_t>() % 4097;
    const uint8_t kind = in.take<uint8_t>();
    std::vector<SDL_Vertex> shape;
    std::vector<int> indices;
    if (kind % 2 == 0) {
        const float x0 = in.place(), y0 = in.place(), x1 = in.place(), y1 = in.place();
        shape = clipbound::upright(x0, y0, x1, y1, in.place(), in.place(), in.place(), in.place());
    } else {
        const int count = kind / 2 % 12 + 1;
        for (int i = 0; i < count; ++i) {
            SDL_Vertex v{};
            v.position = {in.place(), in.place()};
            v.tex_coord = {in.place(), in.place()};
            v.color = {in.take<uint8_t>(), in.take<uint8_t>(), in.take<uint8_t>(), in.take<uint8_t>()};
            shape.push_back(v);
        }
        const int corners = in.take<uint8_t>() % 5 * 3;
        for (int i = 0; i < corners; ++i) indices.push_back(in.take<uint8_t>() % count);
        if (indices.empty() && count % 3 != 0) shape.resize(count / 3 * 3);
        if (shape.empty()) return 0;
    }
    std::vector<SDL_Vertex> out;
    const int count = static_cast<int>(shape.size());
    if (!platform::clipToTarget(shape.data(), count, indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()),
                                width, height, out, texW, texH))
        return 0;
    // Only the vertices the triangles name give texture points.
    std::vector<SDL_Vertex> named;
    if (indices.empty()) named = shape;
    for (int i : indices) named.push_back(shape[i]);
    const std::string why = clipbound::fault(named.data(), static_cast<int>(named.size()), width, height, out);
    if (!why.empty()) fuzz::fail(why);
    return 0;
}
