#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/ClipGeometry.h"
#include "platform/Files.h"
#include "platform/Fonts.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/StandIn.h"

namespace platform {

namespace {

SDL_Color toSdl(const Color& c, double alpha) {
    auto u = [](double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    return SDL_Color{u(c.r), u(c.g), u(c.b), u(c.a * alpha)};
}

// SDL's renderers take geometry on trust: a coordinate that is not a number or
// lies far out (the software one works in fixed point from the triangle's
// bounds), or an index past the list, crashes them. Such a shape is not drawn,
// and a line says so once per kind of fault.
constexpr float kFarthest = 65536.0f; // output pixels from the origin

const char* geometryFault(const SDL_Vertex* v, int count, const int* indices, int indexCount) {
    if (!v || count <= 0) return "no vertices";
    if (indices ? indexCount <= 0 || indexCount % 3 != 0 : count % 3 != 0) return "not whole triangles";
    for (int i = 0; indices && i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= count) return "an index past the vertices";
    for (int i = 0; i < count; ++i) {
        const auto& p = v[i].position;
        const auto& t = v[i].tex_coord;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(t.x) || !std::isfinite(t.y))
            return "a coordinate that is not a number";
        if (std::abs(p.x) > kFarthest || std::abs(p.y) > kFarthest) return "a vertex far off the screen";
    }
    return nullptr;
}

// One draw of a frame drawn into the canvas, kept to be compared with the next frame's.
struct DrawCommand {
    SDL_Texture* tex = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect clip{0, 0, 0, 0};
    bool clipping = false;
    int first = 0, count = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect bounds{0, 0, 0, 0}; // the output pixels it may touch
};

// A frame's draws in order. Its lists keep their room from frame to frame.
struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void clear() {
        commands.clear();
        vertices.clear();
        indices.clear();
    }
    bool same(const DrawCommand& a, const DrawList& other, const DrawCommand& b) const {
        if (a.tex != b.tex || a.blend != b.blend || a.clipping != b.clipping || a.count != b.count || a.indexCount != b.indexCount)
            return false;
        if (a.clipping && !SDL_RectEquals(&a.clip, &b.clip)) return false;
        if (std::memcmp(&vertices[a.first], &other.vertices[b.first], sizeof(SDL_Vertex) * a.count) != 0) return false;
        return a.indexCount == 0 ||
               std::memcmp(&indices[a.firstIndex], &other.indices[b.firstIndex], sizeof(int) * a.indexCount) == 0;
    }
};

// While a frame is recorded for the canvas: where its draws go, and the blend
// and clip they are made with. Nothing reaches SDL until the frame is whole.
struct Recording {
    DrawList* list = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect clip{0, 0, 0, 0};
    bool clipping = false;
} recording;

void record(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* indices, int indexCount) {
    DrawList& l = *recording.list;
    float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    // A pixel more each side: what filtering and rounding reach.
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    SDL_Rect bounds{left, top, static_cast<int>(std::ceil(x1)) + 1 - left, static_cast<int>(std::ceil(y1)) + 1 - top};
    if (recording.clipping && !SDL_IntersectRect(&bounds, &recording.clip, &bounds)) return; // draws nothing
    DrawCommand c;
    c.tex = tex;
    c.blend = recording.blend;
    c.clip = recording.clip;
    c.clipping = recording.clipping;
    c.first = static_cast<int>(l.vertices.size());
    c.count = count;
    c.firstIndex = static_cast<int>(l.indices.size());
    c.indexCount = indices ? indexCount : 0;
    c.bounds = bounds;
    l.vertices.insert(l.vertices.end(), v, v + count);
    if (indices) l.indices.insert(l.indices.end(), indices, indices + indexCount);
    l.commands.push_back(c);
}

void drawGeometry(SDL_Renderer* r, SDL_Texture* tex, const SDL_Vertex* v, int count, const int* indices = nullptr,
                  int indexCount = 0) {
    if (const char* fault = geometryFault(v, count, indices, indexCount)) {
        log().once(LogLevel::Warning, std::string("geometry:") + fault,
                   std::string("Renderer: a shape with ") + fault + " is not drawn");
        return;
    }
    // Only what lies on the target reaches SDL: the software renderer stages a
    // textured quad through a surface of its whole size and rasterises from a
    // triangle's whole bounds, so one far past the screen asks for gigabytes or crashes it.
    static std::vector<SDL_Vertex> clipped;
    int w = 0, h = 0;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    const bool sized = target ? SDL_QueryTexture(target, nullptr, nullptr, &w, &h) == 0 : SDL_GetRendererOutputSize(r, &w, &h) == 0;
    if (sized && w > 0 && h > 0 &&
        [&] {
            int tw = 0, th = 0;
            if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            return clipToTarget(v, count, indices, indexCount, static_cast<float>(w), static_cast<float>(h), clipped, tw, th);
        }()) {
        if (clipped.empty()) return;
        v = clipped.data();
        count = static_cast<int>(clipped.size());
        indices = nullptr;
        indexCount = 0;
    }
    if (recording.list) record(tex, v, count, indices, indexCount);
    else SDL_RenderGeometry(r, tex, v, count, indices, indexCount);
}

void useBlend(SDL_Renderer* r, SDL_Texture* tex, SDL_BlendMode mode) {
    if (recording.list) recording.blend = mode;
    else if (tex) SDL_SetTextureBlendMode(tex, mode);
    else SDL_SetRenderDrawBlendMode(r, mode);
}

void useClip(SDL_Renderer* r, const SDL_Rect* clip) {
    if (!recording.list) {
        SDL_RenderSetClipRect(r, clip);
        return;
    }
    recording.clipping = clip != nullptr;
    if (clip) recording.clip = *clip;
}

SDL_Vertex vtx(Point p, SDL_Color c, float u = 0, float v = 0) {
    SDL_Vertex out;
    out.position = SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
    out.color = c;
    out.tex_coord = SDL_FPoint{u, v};
    return out;
}

// A frame's shapes are built in lists kept from the frames before: once they
// have grown, drawing takes nothing from the heap.
std::vector<Point> shapePath;
std::vector<SDL_Vertex> shapeVertices;

// A closed outline in local units, drawn as quads of the given width.
void strokePath(SDL_Renderer* r, const std::vector<Point>& pts, bool closed, const Affine& m,
                double width, SDL_Color c) {
    if (pts.size() < 2 || width <= 0 || c.a == 0) return;
    std::vector<SDL_Vertex>& v = shapeVertices;
    v.clear();
    size_t n = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        Point a = pts[i], b = pts[(i + 1) % pts.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len < 1e-9) continue;
        double nx = -dy / len * width / 2, ny = dx / len * width / 2;
        Point q[4] = {m.apply({a.x + nx, a.y + ny}), m.apply({b.x + nx, b.y + ny}),
                      m.apply({b.x - nx, b.y - ny}), m.apply({a.x - nx, a.y - ny})};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        for (int k : idx) v.push_back(vtx(q[k], c));
    }
    if (!v.empty()) drawGeometry(r, nullptr, v.data(), static_cast<int>(v.size()));
}

// Fills a star-shaped outline as a fan from its centre.
void fillPath(SDL_Renderer* r, const std::vector<Point>& pts, const Affine& m, SDL_Color c) {
    if (pts.size() < 3 || c.a == 0) return;
    Point ctr{0, 0};
    for (auto& p : pts) { ctr.x += p.x; ctr.y += p.y; }
    ctr.x /= pts.size(); ctr.y /= pts.size();
    std::vector<SDL_Vertex>& v = shapeVertices;
    v.clear();
    Point mc = m.apply(ctr);
    for (size_t i = 0; i < pts.size(); ++i) {
        v.push_back(vtx(mc, c));
        v.push_back(vtx(m.apply(pts[i]), c));
        v.push_back(vtx(m.apply(pts[(i + 1) % pts.size()]), c));
    }
    drawGeometry(r, nullptr, v.data(), static_cast<int>(v.size()));
}

// The outlines are written over `p`.
void rectPath(const Bounds& b, double radius, std::vector<Point>& p) {
    p.clear();
    if (radius <= 0) {
        p.insert(p.end(), {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}});
        return;
    }
    radius = std::min({radius, (b.xMax - b.xMin) / 2, (b.yMax - b.yMin) / 2});
    const double pi = 3.14159265358979323846;
    Point corners[4] = {{b.xMax - radius, b.yMin + radius}, {b.xMax - radius, b.yMax - radius},
                        {b.xMin + radius, b.yMax - radius}, {b.xMin + radius, b.yMin + radius}};
    double start[4] = {-pi / 2, 0, pi / 2, pi};
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= 6; ++s) {
            double a = start[k] + (pi / 2) * s / 6;
            p.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
        }
}

void ellipsePath(const Bounds& b, std::vector<Point>& p) {
    p.clear();
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    double rx = (b.xMax - b.xMin) / 2, ry = (b.yMax - b.yMin) / 2;
    for (int i = 0; i < 40; ++i) {
        double a = 2 * 3.14159265358979323846 * i / 40;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
}

} // namespace

struct Renderer::Canvas {
    SDL_Texture* target = nullptr;
    int w = 0, h = 0;
    DrawList lists[2];
    int recording = 0;  // the list the next frame is recorded into; the other holds the frame before
    bool whole = true;  // the next frame is drawn whole (first, resized, uncovered, textures gone)
    bool holds = false; // the canvas holds the last frame drawn
    bool shown = false; // the last frame drawn is new on the output: present it
    std::vector<SDL_Texture*> retired; // destroyed once the frame that may name them is drawn
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

struct Renderer::DrawState {
    Affine screen;
    double pixelScale = 1;
    bool clipping = false;
    SDL_Rect clip{0, 0, 0, 0};
};

Renderer& Renderer::instance() {
    static Renderer r;
    return r;
}

bool Renderer::openWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log().error(std::string("Cannot start video: ") + SDL_GetError());
        return false;
    }
    // A device screen larger than the display opens scaled down, same shape, inside it (room left
    // for the title bar and panels); the content is letter-boxed into whatever size the window has.
    int w = width, h = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        double k = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.9 / height});
        w = std::max(1, static_cast<int>(std::lround(width * k)));
        h = std::max(1, static_cast<int>(std::lround(height * k)));
        if (k < 1)
            log().info("Window: a " + std::to_string(width) + "x" + std::to_string(height) + " screen shown at " +
                       std::to_string(w) + "x" + std::to_string(h) + " to fit the display");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log().error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        log().error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_BlendMode screen = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    screenSupported_ = SDL_SetRenderDrawBlendMode(renderer_, screen) == 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    setCanvas(true);
    return true;
}

void Renderer::setCanvas(bool on) {
    if (on && renderer_ && !canvas_ && SDL_RenderTargetSupported(renderer_)) {
        canvas_ = std::make_unique<Canvas>();
    } else if (!on && canvas_) {
        for (SDL_Texture* t : canvas_->retired) SDL_DestroyTexture(t);
        if (canvas_->target) SDL_DestroyTexture(canvas_->target);
        canvas_.reset();
    }
}

bool Renderer::canvas() const { return canvas_ != nullptr; }

void Renderer::redrawWhole() {
    if (canvas_) canvas_->whole = true;
}

void Renderer::destroyTexture(SDL_Texture* t) {
    if (!t) return;
    if (canvas_) {
        // A new texture may take its address: the next frame is compared with nothing.
        canvas_->whole = true;
        if (recording.list) {
            canvas_->retired.push_back(t);
            return;
        }
    }
    SDL_DestroyTexture(t);
}

bool Renderer::openHeadless(int width, int height) {
    close(); // a second open must not leak the first, nor keep its textures
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log().error(std::string("Cannot create the headless surface: ") + SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log().error(std::string("Cannot create the software renderer: ") + SDL_GetError());
        return false;
    }
    screenSupported_ = false;
    return true;
}

void Renderer::decodeAhead(const std::string& path) {
    if (ahead_.count(path) || images_.count(path)) return;
    auto full = pictureFile(path);
    if (!full) return; // its first draw logs it
    // SDL_image's start and SDL's CPU check (made once, at a process's first surface) are made
    // here, not on the decoding threads: two threads making that check at once can leave it
    // without SSE2 for good, and then SDL has no sample converters and no sound decodes.
    IMG_Init(IMG_INIT_PNG);
    SDL_HasSSE2();
    ahead_.emplace(path, std::async(std::launch::async, [file = full->string()] { return IMG_Load(file.c_str()); }));
}

void Renderer::dropAhead() {
    for (auto& [path, decoding] : ahead_)
        if (SDL_Surface* s = decoding.get()) SDL_FreeSurface(s);
    ahead_.clear();
}

void Renderer::clearCache() {
    dropAhead(); // from folders that may no longer be the game's
    for (auto& [k, t] : images_) {
        destroyTexture(t.tex);
        if (t.sheet) SDL_FreeSurface(t.sheet);
    }
    for (auto& [k, t] : frames_) destroyTexture(t.tex);
    frames_.clear();
    for (auto& [k, t] : texts_) destroyTexture(t.tex);
    images_.clear();
    texts_.clear();
    textBytes_ = 0;
    prepared_.clear();
    textureBytes_ = 0;
}

void Renderer::close() {
    clearCache();
    setCanvas(false);
    pixelsRedrawn_ = 0;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
}

void Renderer::setContent(double width, double height) {
    contentW_ = width;
    contentH_ = height;
    fonts().setPixelScale(scale());
}

void Renderer::outputSize(int& w, int& h) const {
    w = h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) { w = static_cast<int>(contentW_); h = static_cast<int>(contentH_); }
}

double Renderer::scale() const {
    int w, h;
    outputSize(w, h);
    double fit = std::min(w / contentW_, h / contentH_), fill = std::max(w / contentW_, h / contentH_);
    // The content area is the screen's rounded up to whole units: scaled to fit, that rounding
    // would leave a row or two of black. Less than a unit too much is cut off instead, and a
    // pixel more, since a window scaled to fit the display rounds each side on its own.
    const double slack = fill * (1 + 1e-9) + 1;
    if (contentW_ * fill - w <= slack && contentH_ * fill - h <= slack) return fill;
    return fit;
}

Point Renderer::offset() const {
    int w, h;
    outputSize(w, h);
    double s = scale();
    return {(w - contentW_ * s) / 2, (h - contentH_ * s) / 2};
}

Point Renderer::toContent(double px, double py) const {
    double s = scale();
    Point o = offset();
    return {(px - o.x) / s, (py - o.y) / s};
}

std::optional<fs::path> Renderer::pictureFile(const std::string& path) const {
    auto full = files().pathFor(path, Folder::Resources);
    std::error_code ec;
    if (full && !imageSuffix_.empty()) {
        fs::path dense = *full;
        dense.replace_filename(full->stem().string() + imageSuffix_ + full->extension().string());
        if (fs::exists(dense, ec)) full = dense;
    }
    if (full && !fs::exists(*full, ec)) full.reset();
    return full;
}

void Renderer::prepare(const std::string& path) {
    if (prepareAhead_ && renderer_ && !path.empty() && !images_.count(path)) prepared_.push_back(path);
}

void Renderer::readPrepared() {
    bool read = false;
    for (const auto& path : prepared_) {
        int w = 0, h = 0;
        // A missing file is left to its first draw, which logs it.
        if (!images_.count(path) && pictureFile(path)) {
            textureFor(path, w, h);
            images_[path].lastDrawn = draws_ + 1; // read for the next draw: kept through it
            read = true;
        }
    }
    prepared_.clear();
    // The decoded files are freed once uploaded: a scene's loading goes on above the heap they held.
    if (read) releaseFreedMemory();
}

std::vector<std::string> Renderer::picturesRead() const {
    std::vector<std::string> out;
    for (auto& [path, t] : images_)
        if (t.tex || t.sheet) out.push_back(path);
    return out;
}

SDL_Texture* Renderer::textureFor(const std::string& path, int& w, int& h) {
    auto it = images_.find(path);
    if (it == images_.end()) {
        Tex t;
        if (auto full = pictureFile(path)) {
            SDL_Surface* s = nullptr;
            if (auto ahead = ahead_.find(path); ahead != ahead_.end()) {
                s = ahead->second.get(); // decoded beside the start, or waited for
                ahead_.erase(ahead);
            }
            if (!s) s = IMG_Load(full->c_str());
            if (s && (s->w > kLargestTexture || s->h > kLargestTexture)) {
                // Past what a renderer samples soundly (the software one reads the wrong rows,
                // then memory not its own): its frames are cut out as they are drawn.
                t.sheet = s;
                t.w = s->w;
                t.h = s->h;
            } else if (s) {
                t.tex = SDL_CreateTextureFromSurface(renderer_, s);
                t.w = s->w;
                t.h = s->h;
                SDL_FreeSurface(s);
            } else {
                log().once(LogLevel::Warning, "img:" + path, "Image unreadable, drawn as a stand-in: " + path);
            }
        } else {
            log().once(LogLevel::Debug, "img:" + path, "Image missing, drawn as a stand-in: " + path);
        }
        if (t.tex || t.sheet) textureBytes_ += static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
        it = images_.emplace(path, t).first;
    }
    it->second.lastDrawn = std::max(it->second.lastDrawn, draws_);
    w = it->second.w;
    h = it->second.h;
    return it->second.tex;
}

Renderer::Held Renderer::held() const {
    Held h;
    for (const auto& [path, t] : images_) {
        if (t.tex || t.sheet) ++h.pictures;
        if (t.sheet) {
            ++h.sheets;
            h.sheetBytes += bytesOf(t);
        }
    }
    h.frames = frames_.size();
    h.texts = texts_.size();
    return h;
}

namespace {
// The held entries not drawn in the draw `now`, the longest unseen first.
template <class Held>
std::vector<typename Held::iterator> unseenOldestFirst(Held& held, std::uint64_t now) {
    std::vector<typename Held::iterator> unseen;
    for (auto it = held.begin(); it != held.end(); ++it)
        if ((it->second.tex || it->second.sheet) && it->second.lastDrawn < now) unseen.push_back(it);
    std::stable_sort(unseen.begin(), unseen.end(), [](const auto& a, const auto& b) { return a->second.lastDrawn < b->second.lastDrawn; });
    return unseen;
}
} // namespace

void Renderer::giveBackUnseenPictures() { givePicturesBack(draws_, textureBudget_); }

void Renderer::placeLeft() {
    const std::size_t before = textureBytes_;
    // Every picture drawn so far may go: the next frame draws the new place.
    givePicturesBack(draws_ + 1, placeBudget_);
    if (textureBytes_ < before) releaseFreedMemory();
}

void Renderer::givePicturesBack(std::uint64_t before, std::size_t budget) {
    if (textureBytes_ <= budget) return;
    for (auto it : unseenOldestFirst(images_, before)) {
        if (textureBytes_ <= budget) break;
        Tex& t = it->second;
        if (t.sheet) {
            // Its frames' textures go with it.
            const std::string prefix = it->first + "#";
            for (auto f = frames_.lower_bound(prefix); f != frames_.end() && f->first.compare(0, prefix.size(), prefix) == 0;) {
                destroyTexture(f->second.tex);
                textureBytes_ -= std::min(textureBytes_, bytesOf(f->second));
                f = frames_.erase(f);
            }
            SDL_FreeSurface(t.sheet);
        }
        destroyTexture(t.tex);
        textureBytes_ -= std::min(textureBytes_, static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4);
        images_.erase(it);
    }
}

void Renderer::giveBackUnseenTexts() {
    auto over = [this] { return textBytes_ > kTextBudget || texts_.size() > kTextsHeld; };
    if (!over()) return;
    for (auto it : unseenOldestFirst(texts_, draws_)) {
        if (!over()) break;
        destroyTexture(it->second.tex);
        textBytes_ -= std::min(textBytes_, bytesOf(it->second));
        texts_.erase(it);
    }
}

SDL_Texture* Renderer::frameTextureFor(const std::string& path, const Frame& frame) {
    auto sheet = images_.find(path);
    if (sheet == images_.end() || !sheet->second.sheet) return nullptr;
    SDL_Surface* s = sheet->second.sheet;
    SDL_Rect cell{static_cast<int>(frame.x), static_cast<int>(frame.y), static_cast<int>(frame.width),
                  static_cast<int>(frame.height)};
    const SDL_Rect whole{0, 0, s->w, s->h};
    if (!SDL_IntersectRect(&cell, &whole, &cell)) return nullptr;
    const std::string key = path + "#" + std::to_string(cell.x) + "," + std::to_string(cell.y) + "," +
                            std::to_string(cell.w) + "," + std::to_string(cell.h);
    auto it = frames_.find(key);
    if (it == frames_.end()) {
        if (frames_.size() > 512) {
            for (auto& [k, old] : frames_) {
                destroyTexture(old.tex);
                textureBytes_ -= std::min(textureBytes_, bytesOf(old));
            }
            frames_.clear();
        }
        Tex t;
        const int bpp = s->format->BytesPerPixel;
        // A view of the cell's pixels in the sheet; the texture copies them.
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(s->pixels) + cell.y * s->pitch + cell.x * bpp,
                                                               cell.w, cell.h, s->format->BitsPerPixel, s->pitch,
                                                               s->format->format);
        if (part) {
            if (s->format->palette) SDL_SetSurfacePalette(part, s->format->palette);
            t.tex = SDL_CreateTextureFromSurface(renderer_, part);
            t.w = cell.w;
            t.h = cell.h;
            SDL_FreeSurface(part);
        }
        if (t.tex) textureBytes_ += bytesOf(t); // the cut frames count with the pictures
        it = frames_.emplace(key, t).first;
    }
    return it->second.tex;
}

SDL_Texture* Renderer::textTexture(const std::string& file, int px, const std::string& line, int& w, int& h) {
    // The key is built in a kept string: a line drawn again finds its texture without a new one.
    std::string& key = textKey_;
    key.assign(file);
    key += '|';
    key += std::to_string(px); // a few digits: no heap
    key += '|';
    key += line;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Tex t;
        TTF_Font* f = fonts().open(file, px);
        if (f && !line.empty()) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) {
                t.tex = SDL_CreateTextureFromSurface(renderer_, s);
                t.w = s->w;
                t.h = s->h;
                SDL_FreeSurface(s);
            }
        }
        if (t.tex) textBytes_ += bytesOf(t);
        it = texts_.emplace(key, t).first;
    }
    it->second.lastDrawn = draws_;
    w = it->second.w;
    h = it->second.h;
    return it->second.tex;
}

void Renderer::applyBlend(BlendMode m, SDL_Texture* tex) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    switch (m) {
    case BlendMode::Normal: mode = SDL_BLENDMODE_BLEND; break;
    case BlendMode::Add: mode = SDL_BLENDMODE_ADD; break;
    case BlendMode::Multiply: mode = SDL_BLENDMODE_MUL; break;
    case BlendMode::Screen:
        if (screenSupported_) {
            mode = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        } else {
            mode = SDL_BLENDMODE_ADD;
            if (!screenWarned_) {
                screenWarned_ = true;
                log().info("Renderer: this renderer cannot compose the screen blend mode; drawing it as add");
            }
        }
        break;
    }
    useBlend(renderer_, tex, mode);
}

void Renderer::draw(Group& root) {
    if (!renderer_) return;
    ++draws_;
    standInsDrawn_ = 0;
    standInImages_.clear();
    if (canvas_) {
        recording = Recording{&canvas_->lists[canvas_->recording]};
        recording.list->clear();
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
    }
    DrawState st;
    double s = scale();
    Point o = offset();
    st.screen = Affine::translate(o.x, o.y) * Affine::scale(s, s);
    st.pixelScale = s;
    // Letter-box: only the content area is drawn.
    int w, h;
    outputSize(w, h);
    st.clip = SDL_Rect{static_cast<int>(std::floor(o.x)), static_cast<int>(std::floor(o.y)),
                       static_cast<int>(std::ceil(contentW_ * s)), static_cast<int>(std::ceil(contentH_ * s))};
    st.clipping = true;
    useClip(renderer_, &st.clip);
    drawObject(root, st.screen, 1.0, st);
    useClip(renderer_, nullptr);
    if (canvas_) {
        recording = Recording{};
        paintCanvas();
    } else {
        pixelsRedrawn_ = static_cast<long long>(w) * h;
    }
    giveBackUnseenPictures();
    giveBackUnseenTexts();
}

void Renderer::paintCanvas() {
    Canvas& c = *canvas_;
    int w, h;
    outputSize(w, h);
    if (!c.target || c.w != w || c.h != h) {
        if (c.target) SDL_DestroyTexture(c.target);
        c.target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        c.w = w;
        c.h = h;
        c.whole = true;
        c.holds = false;
    }
    const DrawList& now = c.lists[c.recording];
    const DrawList& before = c.lists[1 - c.recording];
    c.recording = 1 - c.recording; // the next frame is compared with this one
    bool whole = c.whole || now.commands.size() != before.commands.size();
    SDL_Rect area{0, 0, 0, 0};
    for (size_t i = 0; !whole && i < now.commands.size(); ++i) {
        const DrawCommand &a = now.commands[i], &b = before.commands[i];
        if (now.same(a, before, b)) continue;
        for (const SDL_Rect* r : {&a.bounds, &b.bounds}) {
            if (SDL_RectEmpty(&area)) area = *r;
            else SDL_UnionRect(&area, r, &area);
        }
    }
    const SDL_Rect all{0, 0, w, h};
    const bool changed = whole || SDL_IntersectRect(&area, &all, &area);
    // Mostly changed: drawn whole, which costs no more.
    if (changed && 2LL * area.w * area.h > static_cast<long long>(w) * h) whole = true;
    if (!changed && c.holds) {
        // Nothing changed: the canvas and the window still show this frame.
        c.shown = false;
        pixelsRedrawn_ = 0;
    } else {
        // A frame drawn whole goes straight to the output, so a scene that moves all over pays
        // no copy; the canvas takes the first frame after it that changes little or nothing.
        SDL_Texture* into = whole ? nullptr : c.target;
        if (!into || !c.holds) area = all;
        if (into) SDL_SetRenderTarget(renderer_, into);
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &area);
        for (const DrawCommand& d : now.commands) {
            SDL_Rect clip;
            if (!SDL_HasIntersection(&d.bounds, &area) || !SDL_IntersectRect(d.clipping ? &d.clip : &all, &area, &clip)) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
            if (d.tex) SDL_SetTextureBlendMode(d.tex, d.blend);
            else SDL_SetRenderDrawBlendMode(renderer_, d.blend);
            SDL_RenderGeometry(renderer_, d.tex, &now.vertices[d.first], d.count, d.indexCount ? &now.indices[d.firstIndex] : nullptr,
                               d.indexCount);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (into) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetTextureBlendMode(into, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, into, nullptr, nullptr);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        c.holds = into != nullptr;
        c.shown = true;
        c.whole = false;
        pixelsRedrawn_ = static_cast<long long>(area.w) * area.h;
    }
    for (SDL_Texture* t : c.retired) SDL_DestroyTexture(t);
    if (!c.retired.empty()) c.whole = true;
    c.retired.clear();
}

void Renderer::drawObject(DisplayObject& o, const Affine& parentM, double parentAlpha, DrawState& st) {
    if (!o.isVisible) return;
    double alpha = parentAlpha * o.alpha;
    if (alpha <= 0.001) return;
    Affine m = parentM * o.localMatrix();

    if (auto* g = dynamic_cast<Group*>(&o)) {
        DrawState inner = st;
        if (g->clips) {
            Bounds b = g->clipRect;
            Point a = m.apply({b.xMin, b.yMin}), c = m.apply({b.xMax, b.yMax});
            SDL_Rect r{static_cast<int>(std::floor(std::min(a.x, c.x))), static_cast<int>(std::floor(std::min(a.y, c.y))),
                       static_cast<int>(std::ceil(std::abs(c.x - a.x))), static_cast<int>(std::ceil(std::abs(c.y - a.y)))};
            SDL_Rect out;
            if (!SDL_IntersectRect(&r, &st.clip, &out)) return;
            inner.clip = out;
            useClip(renderer_, &inner.clip);
        }
        // Drawing changes no tree: the children are walked where they are, not copied.
        for (const auto& c : g->children()) drawObject(*c, m, alpha, inner);
        if (g->clips) useClip(renderer_, &st.clip);
        return;
    }

    Bounds local = o.localRect();
    if (auto* img = dynamic_cast<Image*>(&o)) {
        // A tint at alpha 0 hides the art, so it hides the stand-in and its label too.
        if (alpha * o.fill.a <= 0.001) return;
        int tw = 0, th = 0;
        SDL_Texture* tex = img->path.empty() ? nullptr : textureFor(img->path, tw, th);
        // An oversized sheet's frame comes from a texture of its own: its coordinates span it whole.
        const bool ownFrame = !tex && img->hasFrame && (tex = frameTextureFor(img->path, img->frame)) != nullptr;
        if (tex) {
            Bounds dst = local;
            double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            if (img->hasFrame) {
                const Frame& f = img->frame;
                if (f.trimmed) {
                    // The drawn rectangle sits inside its untrimmed cell.
                    dst.xMin = local.xMin + f.sourceX;
                    dst.yMin = local.yMin + f.sourceY;
                    dst.xMax = dst.xMin + f.width * (local.xMax - local.xMin) / std::max(1.0, f.sourceWidth);
                    dst.yMax = dst.yMin + f.height * (local.yMax - local.yMin) / std::max(1.0, f.sourceHeight);
                }
                if (!ownFrame) {
                    u0 = f.x / tw; v0 = f.y / th;
                    u1 = (f.x + f.width) / tw; v1 = (f.y + f.height) / th;
                }
            }
            SDL_Color c = toSdl(o.fill, alpha);
            SDL_Vertex v[6] = {vtx(m.apply({dst.xMin, dst.yMin}), c, u0, v0), vtx(m.apply({dst.xMax, dst.yMin}), c, u1, v0),
                               vtx(m.apply({dst.xMax, dst.yMax}), c, u1, v1), vtx(m.apply({dst.xMin, dst.yMin}), c, u0, v0),
                               vtx(m.apply({dst.xMax, dst.yMax}), c, u1, v1), vtx(m.apply({dst.xMin, dst.yMax}), c, u0, v1)};
            applyBlend(o.blendMode, tex);
            drawGeometry(renderer_, tex, v, 6);
            return;
        }
        // An image that names no picture marks a place for developers (a door's area): debug builds only.
        if (img->path.empty() && !standInLabels_) return;
        // The stand-in: a coloured panel with an outline and its label.
        if (!img->path.empty()) ++standInsDrawn_;
        if (standInImages_.size() < 64 &&
            std::find(standInImages_.begin(), standInImages_.end(), img->path) == standInImages_.end())
            standInImages_.push_back(img->path);
        StandInStyle style = standInStyle(o.standInKind);
        // A tint (fill colour) shows on the stand-in as it would on the art.
        style.fill = {style.fill.r * o.fill.r, style.fill.g * o.fill.g, style.fill.b * o.fill.b, style.fill.a};
        applyBlend(o.blendMode, nullptr);
        rectPath(local, 0, shapePath);
        if (!style.outlineOnly) fillPath(renderer_, shapePath, m, toSdl(style.fill, alpha));
        // A 1.5-pixel outline drawn just inside the panel, so it never spills past the image.
        double line = 1.5 / std::max(0.01, std::hypot(m.a, m.b));
        Bounds inset{local.xMin + line / 2, local.yMin + line / 2, local.xMax - line / 2, local.yMax - line / 2, false};
        if (inset.xMax > inset.xMin && inset.yMax > inset.yMin) {
            rectPath(inset, 0, shapePath);
            strokePath(renderer_, shapePath, true, m, line, toSdl(style.outline, alpha));
        }
        std::string label = standInLabel(*img);
        if (img->hasFrame && dynamic_cast<Sprite*>(img)) {
            auto* sp = static_cast<Sprite*>(img);
            label += " " + sp->sequence() + " #" + std::to_string(sp->frameIndex());
        }
        double boxW = local.xMax - local.xMin, boxH = local.yMax - local.yMin;
        // A HUD panel carries texts of its own: its name goes small into the top-left corner, off them.
        const bool corner = o.standInKind == "hud";
        double size = std::clamp(std::min(boxH * 0.25, corner ? 6.0 : 12.0), 4.0, 12.0);
        if (standInLabels_ && boxW > 8 && boxH > 6) {
            const std::string& file = fonts().fileFor("", label);
            int px = std::max(1, static_cast<int>(std::lround(size * st.pixelScale)));
            int lw = 0, lh = 0;
            SDL_Texture* t = textTexture(file, px, label, lw, lh);
            if (t) {
                double k = size / px; // label pixels -> local units
                double w = std::min(lw * k, boxW - 2), h = lh * k * (w / std::max(1e-9, lw * k));
                double cx = (local.xMin + local.xMax) / 2, cy = (local.yMin + local.yMax) / 2;
                if (style.outlineOnly) cy = std::min(cy, local.yMin + line + h / 2);
                if (corner) {
                    cx = local.xMin + 1 + w / 2;
                    cy = local.yMin + 1 + h / 2;
                }
                Bounds d{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, false};
                Color ink = (style.fill.r + style.fill.g + style.fill.b) > 1.8 ? Color{0.1, 0.1, 0.1, 1} : Color{1, 1, 1, 1};
                SDL_Color c = toSdl(ink, alpha);
                // A mirrored stand-in (a creature facing the other way) keeps a readable label.
                double u0 = 0, u1 = 1;
                if (m.a * m.d - m.b * m.c < 0) std::swap(u0, u1);
                SDL_Vertex v[6] = {vtx(m.apply({d.xMin, d.yMin}), c, u0, 0), vtx(m.apply({d.xMax, d.yMin}), c, u1, 0),
                                   vtx(m.apply({d.xMax, d.yMax}), c, u1, 1), vtx(m.apply({d.xMin, d.yMin}), c, u0, 0),
                                   vtx(m.apply({d.xMax, d.yMax}), c, u1, 1), vtx(m.apply({d.xMin, d.yMax}), c, u0, 1)};
                useBlend(renderer_, t, SDL_BLENDMODE_BLEND);
                drawGeometry(renderer_, t, v, 6);
            }
        }
        return;
    }

    if (auto* t = dynamic_cast<Text*>(&o)) {
        // Both kept by the fonts, not copied: nothing below measures another text.
        const TextMetrics& tm = measureText(t->font, t->fontSize, t->text, t->wrapWidth);
        const std::string& file = fonts().fileFor(t->font, t->text);
        double pxScale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        // A text zoomed far past the screen (a banner flying in at 30 times its size) is drawn
        // from a raster of at most four times its screen size, stretched: one raster for all
        // those frames, not a new one of thousands of pixels on each.
        pxScale = std::min(pxScale, 4 * std::max(1.0, scale()));
        int px = std::max(1, static_cast<int>(std::lround(t->fontSize * pxScale)));
        int basePx = std::max(1, static_cast<int>(std::lround(t->fontSize)));
        double k = static_cast<double>(basePx) / px; // texture pixels -> local units
        double boxW = t->wrapWidth > 0 ? t->wrapWidth : tm.width;
        SDL_Color c = toSdl(o.fill, alpha);
        for (size_t i = 0; i < tm.lines.size(); ++i) {
            int lw = 0, lh = 0;
            SDL_Texture* tex = textTexture(file, px, tm.lines[i], lw, lh);
            if (!tex) continue;
            double w = lw * k, h = lh * k;
            double lx = local.xMin;
            double lineW = textWidth(t->font, t->fontSize, tm.lines[i]);
            if (t->align == "center") lx = local.xMin + (boxW - lineW) / 2;
            else if (t->align == "right") lx = local.xMin + boxW - lineW;
            double ly = local.yMin + i * tm.lineHeight;
            SDL_Vertex v[6] = {vtx(m.apply({lx, ly}), c, 0, 0), vtx(m.apply({lx + w, ly}), c, 1, 0),
                               vtx(m.apply({lx + w, ly + h}), c, 1, 1), vtx(m.apply({lx, ly}), c, 0, 0),
                               vtx(m.apply({lx + w, ly + h}), c, 1, 1), vtx(m.apply({lx, ly + h}), c, 0, 1)};
            applyBlend(o.blendMode, tex);
            drawGeometry(renderer_, tex, v, 6);
        }
        return;
    }

    applyBlend(o.blendMode, nullptr);
    const std::vector<Point>* path = &shapePath;
    shapePath.clear();
    bool closed = true;
    if (auto* r = dynamic_cast<Rect*>(&o)) rectPath(local, r->cornerRadius, shapePath);
    else if (dynamic_cast<Circle*>(&o)) ellipsePath(local, shapePath);
    else if (auto* p = dynamic_cast<Polygon*>(&o)) {
        Bounds b = local;
        double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
        for (auto& v : p->vertices) shapePath.push_back({v.x + cx, v.y + cy});
    } else if (auto* l = dynamic_cast<Line*>(&o)) {
        path = &l->points;
        closed = false;
    }
    if (closed && o.hasFill) fillPath(renderer_, *path, m, toSdl(o.fill, alpha));
    if (o.strokeWidth > 0) strokePath(renderer_, *path, closed, m, o.strokeWidth, toSdl(o.stroke, alpha));
}

void Renderer::present() {
    if (window_ && renderer_ && (!canvas_ || canvas_->shown)) SDL_RenderPresent(renderer_);
}

SDL_Surface* Renderer::readFrame() {
    if (!renderer_) return nullptr;
    int w, h;
    outputSize(w, h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return nullptr;
    // The canvas holds the frame whether or not it was drawn to the output again.
    SDL_Texture* from = canvas_ && canvas_->holds && canvas_->w == w && canvas_->h == h ? canvas_->target : nullptr;
    if (from) SDL_SetRenderTarget(renderer_, from);
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (from) SDL_SetRenderTarget(renderer_, nullptr);
    if (!ok) {
        SDL_FreeSurface(shot);
        return nullptr;
    }
    return shot;
}

bool Renderer::savePNG(const std::string& path) {
    SDL_Surface* shot = readFrame();
    const bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
    if (shot) SDL_FreeSurface(shot);
    if (!ok) log().error("Cannot write screenshot " + path + ": " + SDL_GetError());
    return ok;
}

FrameLook Renderer::lookAtFrame() {
    SDL_Surface* shot = readFrame();
    if (!shot) return {};
    std::vector<uint32_t> argb(static_cast<size_t>(shot->w) * static_cast<size_t>(shot->h));
    for (int y = 0; y < shot->h; ++y)
        std::memcpy(&argb[static_cast<size_t>(y) * static_cast<size_t>(shot->w)], static_cast<Uint8*>(shot->pixels) + y * shot->pitch,
                    4 * static_cast<size_t>(shot->w));
    const FrameLook look = lookAt(argb, shot->w, shot->h);
    SDL_FreeSurface(shot);
    return look;
}

} // namespace platform
